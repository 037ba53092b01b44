#pragma once
// The guided mu run of the mu tab, in three stages: a gain search (gain 2 for
// every channel, gain 1 for one whose signal would saturate), stepping the
// target away from the face while the main window's chart draws each
// channel's normalized ratio against the distance, and finishing, which
// evaluates the curves into the new calibration's mu and sigma exponent and
// keeps or drops the raw mu file. A raw mu file saved earlier can be loaded
// and evaluated instead.
//
// Grid: row channel + 1; columns 1 the gain and 4 rho (both edited in
// place), 2 and 3 the net signal and its peak while measuring (baseline and
// integral after an evaluation), 5 mu, 6 the sigma exponent, 7 sigma.

#include "calprocedures/ProcedureView.h"
#include "processing/RawSample.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class CalSession;

// The tab's buttons.
enum class MuControl { StartGains, FindGains, Stop, StartMu, Step, Finish };
// The tab's text boxes.
enum class MuBox { StartDistance, Step, Distance, Temperature };

class MuProcedureView : public ProcedureView {
public:
    virtual void SetHeading(int /*column*/, const QString& /*text*/) {}
    virtual void ShowControl(MuControl /*control*/, bool /*visible*/) {}
    virtual void EnableControl(MuControl /*control*/, bool /*enabled*/) {}
    virtual void FocusControl(MuControl /*control*/) {}
    virtual QString BoxText(MuBox /*box*/) const { return QString(); }
    virtual void SetBoxText(MuBox /*box*/, const QString& /*text*/) {}
    // The grid's in-place editor goes away.
    virtual void HideEditor() {}
};

class MuProcedure {
public:
    static constexpr int GainColumn = 1;
    static constexpr int RhoColumn = 4;

    MuProcedure(CalSession& session, MuProcedureView& view);

    // The grid as the tab opens: channel names, and each channel's rho as
    // last used for its name (1.1 when none).
    void Load();
    // The channel names of the new-data calibration, whose layout follows
    // the baseline. A row's rho belongs to what was measured with it: once
    // the operator typed it or an evaluation used it, a new name leaves it
    // standing. Until then it is only the rho last used for the old name,
    // and a row whose name changed shows the one last used for its new name.
    void ShowChannelNames();
    // "Start": prepares the gain search.
    void StartGains();
    // "Find Gains": the gain search, while the operator moves the target away.
    void FindGains();
    // "First Step": sets the gains, opens the raw mu file and takes the first step.
    void FirstStep();
    // "Next Step": one sample at the current distance, then the distance moves on.
    void NextStep();
    // "Stop".
    void Stop();
    // "Finish": evaluates, then asks what becomes of the raw mu file.
    void Finish();
    // "From File...": loads a raw mu file into the main window and evaluates it.
    void LoadFromFile();
    // The in-place editor changed a cell of column 1 (gain) or 4 (rho).
    void EditCell(int row, int column, const QString& text);
    // Evaluates the curves into the new calibration and the grid; false when
    // the main window's chart holds no curves, which leaves the results as
    // they were and says so.
    bool Calculate();

    QString CellText(int row, int column) const;
    int ChosenMuGain(int channel) const { return m_chosenGain.at(size_t(channel)); }

private:
    MuProcedureView& View();
    void SetMessage(const QString& text);
    void TellNoCurves();
    void SetCell(int row, int column, const QString& text);
    bool GainsUsable() const;
    // The dialog's sensor is the window's own now.
    bool Connected() const;
    void UpdateStartMu();
    void EndGainSearch();
    void SearchStep(std::array<bool, RawChannelCount>& done);
    void SendChosenGains(bool withEchoOff);
    bool StartStepping();
    void TakeStep();
    bool ReadRmuFile(const QString& file);

    CalSession& m_session;
    MuProcedureView& m_view;
    QString m_message;
    std::vector<QString> m_gainText;
    std::vector<QString> m_rhoText;
    // The row's rho was typed or evaluated with (see ShowChannelNames).
    std::vector<bool> m_rhoKept;
    std::vector<QString> m_names; // as the grid shows them
    std::array<int, RawChannelCount> m_chosenGain{};
    std::array<int, RawChannelCount> m_peak{};
    int m_steps = 0;              // steps taken since "First Step"
    double m_temperatureSum = 0;  // of those steps' samples
    bool m_prefixWritten = false; // for the current distance
};
