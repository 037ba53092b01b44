#pragma once
// The connect dialog as the connection code sees it: the choices it reads
// (port, baud rate, model, whether to read the calibration out of the
// sensor), what it writes back while it probes, searches and completes a
// connection (the status line, the port, baud rate and model it is trying,
// the refreshed state of the dialog), and the user's word where an attempt
// cannot go on by itself. The dialog implements it; the members here do
// nothing (and the attempt gives up where it would need the user), so code
// that connects without a dialog, and tests, use this class as it is or
// override what they look at. Only the calibration read-out does the real
// thing by default: the read-out of the sensor's family.

#include "util/InstUtils.h"
#include <QString>
#include <QStringList>

#include <cstdint>

class WindowContext;

// What the user makes of a sensor whose serial number differs from that of
// the window's calibration.
enum class SerialMismatchChoice {
    SelectCalibration, // choose another calibration, which is checked in turn
    UseCurrent,        // connect with this one
    Stop,              // end the attempt
};

class ConnectView {
public:
    virtual ~ConnectView() = default;

    // The choices.
    virtual QString PortText() const { return QString(); }
    virtual QString BaudText() const { return QString(); }
    virtual QString ModelText() const { return QString(); }
    virtual bool LoadCalibrationChecked() const { return true; }
    // The ports a search tries, in this order, as their names.
    virtual QStringList ListedPorts() const { return {}; }
    // Whether the dialog is on the screen (some failures are told only then).
    virtual bool IsShown() const { return false; }

    // What the connection code shows.
    virtual void SetStatusText(const QString&) {}
    virtual void ShowPort(const QString&) {}
    virtual void ShowBaud(int32_t) {}
    // Selects the model in the model list ("unknown" when it is not there).
    virtual void ShowModel(DeviceType) {}
    // Unticks "Load Calibration From Instrument".
    virtual void ClearLoadCalibration() {}
    // Shows the window's connection state and enables the controls that fit
    // it (Update_Status).
    virtual void UpdateStatus() {}
    // Gives the Connect button the focus after a failed attempt.
    virtual void FocusConnect() {}
    // The attempt succeeded: the dialog goes.
    virtual void CloseDialog() {}

    // Reads the sensor's calibration into the window's calibration (Record.
    // Calibration); true when every reply arrived. By default the read-out of
    // the sensor's family (ReadCalibrationOfFamily, ConnectionCompletion.h).
    virtual bool ReadCalibrationOut(WindowContext& window);

    // The user's word. The calibration could not be read out of the sensor:
    // whether the attempt runs again.
    virtual bool TryReadOutAgain() { return false; }
    // The sensor's serial number differs from that of the window's
    // calibration.
    virtual SerialMismatchChoice ChooseOnSerialMismatch(const QString& /*sensorSerial*/,
                                                        const QString& /*calibrationSerial*/)
    {
        return SerialMismatchChoice::Stop;
    }
    // The sensor keeps no calibration of its own (older firmware) and the
    // window holds none of its model, for the reason given: whether the user
    // chooses a calibration file now.
    virtual bool ChooseCalibrationFile(const QString& /*reason*/) { return false; }
};
