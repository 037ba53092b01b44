#pragma once
// "Sampling Options": reads the sampling settings of one main window's
// sensor, lets the user change them and writes them back. Which controls
// show depends on the sensor's family; the dialog waits for the sensor with
// the windows' ticks running, and Close ends any wait at once.
//
// The dialog is in one of three states: loading (the boxes say " loading"
// and only Close works), ready, or applying (the texts leave, the sensor
// falls quiet, then the settings are read again). Apply works only once a
// set of settings has been read, so nothing the dialog made up ever
// overwrites the sensor's.
//
// It works for the window's own sensor when it opened (CompanionSensor.h):
// once that sensor is no longer the window's own, Apply and Reload say so
// and send nothing, and offer no connection.

#include "instdialogs/SampleOptionsEntry.h"
#include "instdialogs/SampleOptionsLoad.h"
#include "instrument/CompanionSensor.h"
#include "util/CancellationToken.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class WindowContext;

class SampleOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit SampleOptionsForm(WindowContext& window, QWidget* parent = nullptr);

    // Opens the dialog modally and reads the sensor's settings into it.
    int exec() override;
    // Reads the settings from the sensor into the controls.
    void LoadSampleParams();
    // The controls after a read: filled from the window's record when the
    // settings arrived, the fluorescence options from the modes when read.
    void ShowLoaded(const SampleLoadOutcome& outcome);
    // The loading look: " loading" in the boxes, everything but Close disabled.
    void ShowSampleParamsLoading();
    void Apply();
    // Close: ends a running wait, then the dialog.
    void reject() override;

    // What the controls hold now.
    SampleOptionsEntry Entry() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QLabel* label = nullptr;
        QLineEdit* box = nullptr;
        QLabel* unit = nullptr;
        void SetEnabled(bool on) const;
        void SetVisible(bool on) const;
    };

    void BuildControls();
    QGroupBox* BuildBasicFrame();
    QGroupBox* BuildBurstFrame();
    QGroupBox* BuildShutterFrame();
    QGroupBox* BuildFlFrame(int index);
    void ArrangeControls();
    void ShowFamily();
    void BurstModeClicked();
    void ShutterEnableClicked();
    void RateTextChanged(int index);
    void Fill(const SampleOptionsEntry& shown);
    void SelectFlOptions(int fl1, int fl2);
    void SetPeriodText(const QString& text);
    void SetBusy(bool busy);
    // After a wait: whether Close ended it (the dialog is then closed).
    bool ClosedMeanwhile();
    // Whether the dialog's sensor went (which it then says).
    bool SensorGone();

    WindowContext& m_window;
    const CompanionSensor m_sensor;
    CancellationToken m_stop;
    bool m_busy = false;
    bool m_paramsRead = false;
    bool m_rateUpdateGuard = false;

    QGroupBox* m_basicFrame = nullptr;
    QGroupBox* m_burstFrame = nullptr;
    QGroupBox* m_shutterFrame = nullptr;
    std::array<QGroupBox*, 2> m_flFrames{};
    std::array<Row, 2> m_rate{};
    Row m_delay, m_burstLength, m_burstCycle, m_warmup, m_total, m_shutterTime;
    QCheckBox* m_sleepOnMemFull = nullptr;
    QCheckBox* m_autoStart = nullptr;
    QLabel* m_dataFormatLabel = nullptr;
    std::array<QRadioButton*, 2> m_dataFormat{};
    QCheckBox* m_burstMode = nullptr;
    QCheckBox* m_shutterEnable = nullptr;
    QCheckBox* m_shutterAuto = nullptr;
    std::array<QRadioButton*, 2> m_direction{};
    std::array<std::array<QRadioButton*, 3>, 2> m_flOptions{};
    QCheckBox* m_nonvolatile = nullptr;
    QPushButton* m_reload = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_close = nullptr;
};
