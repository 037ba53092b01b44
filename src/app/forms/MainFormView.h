#pragma once
// The main window as its window object's view (instrument/WindowView.h):
// what the code below asks of the window on screen. The window sets it into
// its window object when it is made and takes it out when it goes.

#include "instrument/WindowView.h"

class MainForm;

class MainFormView : public WindowView {
public:
    explicit MainFormView(MainForm& form);
    ~MainFormView() override;
    MainFormView(const MainFormView&) = delete;
    MainFormView& operator=(const MainFormView&) = delete;

    QObject* DialogOwner() override;
    bool IsInFront() override;
    int ShowConnectDialog() override;
    int SelectCalibration() override;
    bool ChartShown() override;
    bool ChannelViewShown() override;
    void ShowChannelView(bool shown) override;
    void ShowInstrumentStatus(const InstrumentStatusControls& shown, bool redrawn) override;
    void ShowConnectionMenus() override;
    void ShowFileControls(bool logsOpen, bool sigmaLocked) override;
    void ShowLoadedFileControls() override;
    bool ShowSaveFailureNotice(const QString& text) override;
    void SetUpChart() override;
    void ShowCalSource() override;
    void EnableCalibrationItems(bool enabled) override;
    void ShowConnectDialogStatus(const QString& text) override;
    int CloseEarlierSensorData(const InstrumentIdentity& earlier) override;
    std::optional<bool> ReconnectForReadBack() override;
    void ShowTerminal() override;
    bool TerminalDetecting() override;
    void ShowCalReminder(const QString& serial, const QString& message, double now) override;
    int16_t OpenLogs(const QString& rawFileType, bool withCalibratedLog) override;
    void StartTick() override;
    int CloseCalDialog() override;

private:
    MainForm& m_form;
};
