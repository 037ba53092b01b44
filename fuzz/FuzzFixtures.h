#pragma once
// What several harnesses share beyond the environment of FuzzSupport.h: a
// serial link whose input the harness sets, a sink for the sensor's messages
// that shows nothing, and the calibration fixture of every model.

#include "calibration/CalibrationDataClass.h"
#include "instrument/link/InstrumentMessages.h"
#include "util/SerialLink.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

// An open port whose next read returns `pending`; what is sent is dropped.
class FuzzSerialLink final : public SerialLink {
public:
    int16_t CommPort() const override { return 1; }
    void SetCommPort(int16_t) override {}
    QString Settings() const override { return settings; }
    void SetSettings(const QString& value) override { settings = value; }
    bool PortOpen() const override { return true; }
    void SetPortOpen(bool) override {}
    bool DeviceLost() const override { return false; }
    QString Input() override { return std::exchange(pending, QString()); }
    int InBufferCount() override { return int(pending.size()); }
    void ClearInput() override { pending.clear(); }
    void Output(const QString&) override {}
    int OutBufferCount() override { return 0; }
    bool Break() const override { return false; }
    void SetBreak(bool) override {}
    QString DevicePath() const override { return QStringLiteral("fuzz"); }

    QString pending;
    QString settings = QStringLiteral("19200,N,8,1");
};

class QuietMessageSink final : public InstrumentMessageSink {
public:
    bool MessageWindowShowing() const override { return false; }
    bool TerminalInFront(WindowContext&) const override { return false; }
    void ShowInstrumentMessage(const QString&) override {}
};

// Makes every window's link a FuzzSerialLink and sends the sensors' messages
// to a QuietMessageSink; the first call does it, later calls do nothing.
void InstallFuzzWindowLinks();

// The calibration fixture of each of the 11 models, in the order Lumivane-6,
// -4, -2, a-, c-, x-Corvo, Fathra-2, Nerio-2, -4, -6, -8. Aborts the run when
// one cannot be loaded.
std::vector<std::unique_ptr<CalibrationDataClass>> LoadFixtureCalibrations();
