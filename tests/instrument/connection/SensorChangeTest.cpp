// Which sensor the data a window holds belong to, and whether the sensor
// connecting now is another one: another model or another serial number;
// what is not known tells nothing.

#include "instrument/connection/SensorChange.h"

#include "instrument/InstrumentRecord.h"
#include "instrument/WindowContext.h"
#include "instrument/connection/ConnectAttempt.h"
#include "instrument/connection/ConnectView.h"
#include "support/DeviceTypePrinting.h"
#include "support/FakeSerialLink.h"

#include <gtest/gtest.h>

namespace {

InstrumentIdentity Sensor(DeviceType type, const char* serial)
{
    InstrumentIdentity sensor;
    sensor.DeviceType = type;
    sensor.Serial = QString::fromLatin1(serial);
    return sensor;
}

TEST(SensorChangeTest, AnotherModelOrSerialNumberIsAnotherSensor)
{
    const struct {
        const char* what;
        InstrumentIdentity earlier;
        InstrumentIdentity now;
        bool other;
    } cases[] = {
        {"the same sensor", Sensor(DeviceACorvo, "AV150542"), Sensor(DeviceACorvo, "AV150542"), false},
        {"another family", Sensor(DeviceACorvo, "AV150542"), Sensor(DeviceLumivane4, "L4030117"), true},
        {"another model of the family", Sensor(DeviceACorvo, "AV150542"), Sensor(DeviceCCorvo, "AV150542"),
         true},
        {"another serial number", Sensor(DeviceACorvo, "AV150542"), Sensor(DeviceACorvo, "AV160542"), true},
        {"the serial number in other letters and blanks", Sensor(DeviceNerio4, " n40918"),
         Sensor(DeviceNerio4, "N40918 "), false},
        {"no serial number known before", Sensor(DeviceACorvo, ""), Sensor(DeviceACorvo, "AV150542"), false},
        {"no serial number known now", Sensor(DeviceACorvo, "AV150542"), Sensor(DeviceACorvo, ""), false},
        {"a serial number that reads unknown", Sensor(DeviceACorvo, "unknown"), Sensor(DeviceACorvo, "AV1"),
         false},
        {"no serial number, another model", Sensor(DeviceACorvo, ""), Sensor(DeviceCCorvo, ""), true},
        {"no model known before", Sensor(DeviceUnknown, "AV150542"), Sensor(DeviceLumivane4, "L4030117"),
         false},
        {"an unmatched model name now", Sensor(DeviceACorvo, "AV150542"), Sensor(DeviceUnmatched, "X1"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsOtherSensor(c.earlier, c.now), c.other);
    }
}

// The logs' sensor speaks for the window while a log is open (the raw one,
// the calibrated one, or both), the shown file's sensor while a file is
// shown (raw or calibrated); a window with neither holds nothing.
TEST(SensorChangeTest, TheWindowsDataBelongToItsLogsSensorElseToItsShownFilesSensor)
{
    const InstrumentIdentity logged = Sensor(DeviceACorvo, "AV150542");
    const InstrumentIdentity shown = Sensor(DeviceNerio4, "N40918");
    const struct {
        const char* what;
        bool rawLog;
        bool datLog;
        const char* shownRaw;
        const char* shownDat;
        InstrumentIdentity now;
        std::optional<InstrumentIdentity> earlier;
    } cases[] = {
        {"logs of another sensor", true, true, "", "", Sensor(DeviceLumivane4, "L4030117"), logged},
        {"a raw log of another sensor", true, false, "", "", Sensor(DeviceLumivane4, "L4030117"), logged},
        {"a calibrated log of another sensor", false, true, "", "", Sensor(DeviceLumivane4, "L4030117"),
         logged},
        {"logs of this sensor", true, true, "", "", logged, std::nullopt},
        {"a calibrated file of another sensor", false, false, "", "cast.dat", logged, shown},
        {"a raw file of another sensor", false, false, "cast.raw", "", logged, shown},
        {"a file of this sensor", false, false, "", "cast.dat", shown, std::nullopt},
        {"nothing", false, false, "", "", Sensor(DeviceLumivane4, "L4030117"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstrumentRecord record;
        record.Files.LoggedInstrument = logged;
        record.Files.LoadedInstrument = shown;
        record.Files.RawFileNum = c.rawLog ? 1 : 0;
        record.Files.DatFileNum = c.datLog ? 2 : 0;
        record.Files.LoadedRawFile = QString::fromLatin1(c.shownRaw);
        record.Files.LoadedDatFile = QString::fromLatin1(c.shownDat);
        const std::optional<InstrumentIdentity> earlier = EarlierSensorOfWindowData(record, c.now);
        ASSERT_EQ(earlier.has_value(), c.earlier.has_value());
        if (earlier) {
            EXPECT_EQ(earlier->DeviceType, c.earlier->DeviceType);
            EXPECT_EQ(earlier->Serial.toStdString(), c.earlier->Serial.toStdString());
        }
    }
}

// The window's answer to closing the earlier sensor's data, and whom it was
// asked about.
struct HandOverView : WindowView {
    int CloseEarlierSensorData(const InstrumentIdentity& earlier) override
    {
        asked << DeviceTypeName(earlier.DeviceType) + u' ' + earlier.Serial;
        return answer;
    }
    int answer = AnswerYes;
    QStringList asked;
};

// The connect dialog's choices for a port opened without identifying the
// sensor.
struct ChosenModelView : ConnectView {
    QString PortText() const override { return QStringLiteral("Com 1"); }
    QString BaudText() const override { return QStringLiteral("19200"); }
    QString ModelText() const override { return model; }
    QString model;
};

// A port opened without identifying the sensor, with a model chosen, in a
// window logging an a-Corvo: another model takes the window over as an
// identified sensor does (the window keeping the logs when the user says
// so); the same model, or none, goes on with the logs.
TEST(SensorChangeTest, APortOpenedWithoutIdentificationForAnotherModelTakesTheWindowOver)
{
    const struct {
        const char* what;
        const char* model;
        int answer;
        QStringList asked;
        ConnectOutcome outcome;
        QStringList told;
        DeviceType windowModel;
    } cases[] = {
        {"another model, the window's data closed",
         "Lumivane-4",
         AnswerYes,
         {"a-Corvo AV150542"},
         ConnectOutcome::PortOpened,
         {},
         DeviceLumivane4},
        {"another model, the window's data kept",
         "Lumivane-4",
         AnswerCancel,
         {"a-Corvo AV150542"},
         ConnectOutcome::Refused,
         {"The Lumivane-4 was not connected: this window keeps the data of the a-Corvo AV150542.  Save or "
          "close "
          "them first, or connect the Lumivane-4 in a new window."},
         DeviceACorvo},
        {"the same model", "a-Corvo", AnswerCancel, {}, ConnectOutcome::PortOpened, {}, DeviceACorvo},
        {"no model chosen", "unknown", AnswerCancel, {}, ConnectOutcome::PortOpened, {}, DeviceUnknown},
    };
    constexpr int slot = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedFakeSerialLinks links;
        WindowContext& window = Window(slot);
        window.ResetForNewWindow();
        HandOverView view;
        view.answer = c.answer;
        window.SetView(&view);
        InstrumentRecord& record = window.Record;
        record.Instrument = Sensor(DeviceACorvo, "AV150542");
        record.Files.LoggedInstrument = record.Instrument;
        record.Files.RawFileNum = 1; // logging
        record.CalLoaded = true;
        ChosenModelView dialog;
        dialog.model = QString::fromLatin1(c.model);

        const ConnectResult result = ConnectToChosenPort(window, dialog, true);

        EXPECT_EQ(view.asked, c.asked);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.messages, c.told);
        EXPECT_EQ(window.OnPort.IsOwnSensor(), c.outcome == ConnectOutcome::PortOpened);
        EXPECT_EQ(window.Link().PortOpen(), c.outcome == ConnectOutcome::PortOpened);
        EXPECT_EQ(record.Instrument.DeviceType, c.windowModel);
        window.SetView(nullptr);
        window.ResetForNewWindow();
    }
}

} // namespace
