#pragma once
// Stands in for the main windows while it lives: installs connection hooks
// that write what the windows were asked to do into calls ("chart 2",
// "source 2", "items 2 on", "menus 2", "status 2 Searching", "identity 2
// Lumivane-6 LV1 1.2"), and answers the select-calibration command with the
// function the test gives.

#include "instrument/connection/ConnectionHooks.h"
#include "util/UserServices.h"

#include <QStringList>
#include <functional>

class RecordedConnectionHooks {
public:
    RecordedConnectionHooks()
    {
        ConnectionHooks hooks;
        hooks.updateConnectionMenus = [this](int slot) { calls << QStringLiteral("menus %1").arg(slot); };
        hooks.setUpChartForInstrument = [this](int slot) { calls << QStringLiteral("chart %1").arg(slot); };
        hooks.updateCalSourceBox = [this](int slot) { calls << QStringLiteral("source %1").arg(slot); };
        hooks.enableCalibrationItems = [this](int slot, bool on) {
            calls << QStringLiteral("items %1 %2").arg(slot).arg(on ? "on" : "off");
        };
        hooks.showConnectStatus = [this](int slot, const QString& text) {
            calls << QStringLiteral("status %1%2").arg(slot).arg(text);
        };
        hooks.selectCalibration = [this](int slot) {
            calls << QStringLiteral("select %1").arg(slot);
            return selectCalibration ? selectCalibration(slot) : static_cast<int>(AnswerCancel);
        };
        hooks.showInstrumentIdentity = [this](int slot, const InstrumentIdentity& sensor) {
            calls << QStringLiteral("identity %1 %2 %3 %4")
                         .arg(slot)
                         .arg(DeviceTypeName(sensor.DeviceType), sensor.Serial, sensor.Firmware);
        };
        hooks.instanceNumber = [] { return 3; };
        m_previous = InstallConnectionHooks(std::move(hooks));
    }
    ~RecordedConnectionHooks() { InstallConnectionHooks(m_previous); }
    RecordedConnectionHooks(const RecordedConnectionHooks&) = delete;
    RecordedConnectionHooks& operator=(const RecordedConnectionHooks&) = delete;

    // The calls that start with the given word.
    QStringList CallsOf(const QString& word) const
    {
        QStringList found;
        for (const QString& call : calls) {
            if (call.startsWith(word + u' '))
                found << call;
        }
        return found;
    }

    QStringList calls;
    std::function<int(int slot)> selectCalibration;

private:
    ConnectionHooks m_previous;
};
