// The identification reply of every model, complete and cut short.

#include "instrument/WindowContext.h"
#include "instrument/commands/ReplyDispatcher.h"
#include "support/DeviceTypePrinting.h"
#include "support/SimulatedSensorLines.h"
#include "support/instrument/SensorWindows.h"

#include <gtest/gtest.h>

namespace {

// Stores lists of reply lines for one window, runs the reply dispatcher as if "ID" were pending,
// and checks the identity it writes into the window's record. Parse is the common path: it arms
// the record, stores the lines, processes them and returns the live record. How many lines a reply
// needs depends on the model; one that is too short leaves IDReceived false, though the model may
// already be filled in. The record outlives each test, so it is reset around them, and within a
// test wherever leftovers could hide a failure.
class IdReplyTest : public ::testing::Test {
protected:
    static constexpr int Slot = 2;

    void SetUp() override { ResetWindow(Slot); }
    // Reset again afterwards, because the record belongs to the window and not to the fixture;
    // later tests would otherwise find this identity in it.
    void TearDown() override { ResetWindow(Slot); }

    // Parses the reply as the dispatcher does while "ID" is pending.
    const InstrumentRecord& Parse(const QStringList& lines)
    {
        // A reference to the live record, not a copy: a later Parse changes what an earlier
        // caller's reference shows.
        InstrumentRecord& record = InstInfo(Slot);
        record.PendingCommand = "ID";
        // An identity already received is not read again, so without this a second Parse in the
        // same test would leave the record as it was.
        record.IDReceived = false;
        StoreReply(Slot, lines);
        ProcessCommandReply(Window(Slot));
        return record;
    }
};

TEST_F(IdReplyTest, TheExampleOfALumivaneNeedsThreeMoreLines)
{
    // Five lines, common to both attempts. Two more make seven, which is too few for this model;
    // the eighth completes it.
    const QStringList head{"Identification:", "Model: LV6", "Serial: LV6-123", "Config: T1", "ID: abc"};
    const InstrumentRecord& record = Parse(head + QStringList{"Firmware: 2.10", "Max Depth: 200"});
    EXPECT_FALSE(record.IDReceived);
    EXPECT_EQ(record.PendingCommand, "ID");
    EXPECT_EQ(record.Instrument.Model, "LV6"); // read, not yet completed

    // The whole reply is stored again from its heading, not just the missing line. The reference
    // taken above sees the result, and the model changes from the sensor's "LV6" to the full name.
    Parse(head + QStringList{"Firmware: 2.10", "Max Depth: 200", "Channels: 8"});
    EXPECT_TRUE(record.IDReceived);
    EXPECT_EQ(record.PendingCommand, "");
    EXPECT_EQ(record.Instrument.Model, "Lumivane-6");
    EXPECT_EQ(record.Instrument.Serial, "LV6-123");
    EXPECT_EQ(record.Instrument.Config, "T1");
    EXPECT_EQ(record.Instrument.ID, "abc");
    EXPECT_EQ(record.Instrument.DeviceType, DeviceUnknown); // the probe derives it
}

TEST_F(IdReplyTest, EveryModelIdentifiesFromWhatItsSensorSays)
{
    struct Case {
        DeviceType deviceType;
        QString model;
    };
    const Case cases[] = {
        {DeviceLumivane6, "Lumivane-6"}, {DeviceLumivane4, "Lumivane-4"}, {DeviceLumivane2, "Lumivane-2"},
        {DeviceACorvo, "a-Corvo"},       {DeviceCCorvo, "c-Corvo"},       {DeviceXCorvo, "x-Corvo"},
        {DeviceFathra2, "Fathra-2"},     {DeviceNerio2, "Nerio-2"},       {DeviceNerio4, "Nerio-4"},
        {DeviceNerio6, "Nerio-6"},       {DeviceNerio8, "Nerio-8"},
    };
    for (const Case& c : cases) {
        const QString serial = SensorLines::DefaultSerial(c.deviceType);
        const QStringList reply = SensorLines::IdentificationReply(c.deviceType, serial, "1", "1.05");
        // No reset comes before this, so the complete reply must also overwrite whatever the
        // previous model's round left in the record.
        const InstrumentRecord& record = Parse(reply);
        EXPECT_TRUE(record.IDReceived) << c.model.toStdString();
        EXPECT_EQ(record.Instrument.Model, c.model);
        EXPECT_EQ(record.Instrument.Serial, serial) << c.model.toStdString();
        // The stored name has to lead back to the device type it came from, which ties the
        // parser's spelling to DeviceTypeFromName.
        EXPECT_EQ(DeviceTypeFromName(record.Instrument.Model), c.deviceType);
        // One line fewer is not enough (a bare Corvo serial is one line).
        if (reply.size() > 1) {
            // Clears the complete identity first, so that the shortened reply is judged on its own
            // lines.
            ResetWindow(Slot);
            EXPECT_FALSE(Parse(reply.mid(0, reply.size() - 1)).IDReceived) << c.model.toStdString();
        }
    }
}

TEST_F(IdReplyTest, ModelTextsAreRecognisedAsTheSensorsWriteThem)
{
    struct Case {
        QString modelLine;
        int lines; // stored from the "Identification:" line on
        bool complete;
        QString model;
    };
    // A model can be recognised before its reply is complete: "C-Corvo" with five lines is already
    // stored as "c-Corvo". Case is ignored for the Corvo and Nerio names but not for "LV6": "lv6"
    // stays unrecognised with eight lines, the number that completes "LV6" above.
    const Case cases[] = {
        {"Model: A-Corvo", 6, true, "a-Corvo"},  {"Model: a-Corvo", 6, true, "a-Corvo"},
        {"Model: C-Corvo", 5, false, "c-Corvo"}, {"Model: X-Corvo", 6, true, "x-Corvo"},
        {"Model: x-corvo", 6, true, "x-Corvo"},  {"Model: NERIO-8", 6, true, "Nerio-8"},
        {"Model: nerio-8", 6, true, "Nerio-8"},  {"Model: Nerio-4", 6, false, "Nerio-4"},
        {"Model: lv6", 8, false, "lv6"},         {"Model: LV2", 7, false, "LV2"},
        {"Model: Gizmo", 9, false, "Gizmo"},
    };
    for (const Case& c : cases) {
        ResetWindow(Slot);
        QStringList reply{"Identification:", c.modelLine, "Serial: X1", "Config: 2", "ID: z"};
        // Five lines are given, so a count of 6 adds one filler and a count of 5 adds none. The
        // filler's text means nothing, which shows that completeness goes by the number of lines.
        while (reply.size() < c.lines)
            reply << "more";
        const InstrumentRecord& record = Parse(reply);
        EXPECT_EQ(record.IDReceived, c.complete) << c.modelLine.toStdString();
        EXPECT_EQ(record.Instrument.Model, c.model) << c.modelLine.toStdString();
    }
}

TEST_F(IdReplyTest, ABareCorvoSerialIdentifiesAtOnce)
{
    // The serial is found on the second line, past one that does not match, and the heading after
    // it does not hold up the identification.
    const InstrumentRecord& record = Parse({"*C1234", "AV1234", "Identification:"});
    EXPECT_TRUE(record.IDReceived);
    EXPECT_EQ(record.Instrument.Model, "a-Corvo");
    EXPECT_EQ(record.Instrument.Serial, "AV1234");
    EXPECT_EQ(record.Instrument.Config, "");

    // Near misses, one fault each: a letter among the digits, a wrong first letter, no digits,
    // lower case, and a wrong second letter.
    for (const char* notASerial : {"AVX123", "BV1234", "AV", "av1234", "CW1234"}) {
        ResetWindow(Slot);
        EXPECT_FALSE(Parse({notASerial}).IDReceived) << notASerial;
        EXPECT_EQ(InstInfo(Slot).Instrument.Model, "") << notASerial;
    }
    ResetWindow(Slot);
    EXPECT_EQ(Parse({"CV0512"}).Instrument.Model, "c-Corvo");
}

TEST_F(IdReplyTest, ValuesAreTakenAfterColonAndBlankAndTheIdEndsAtAControlCharacter)
{
    // "Serial:NR5" loses its N because the value starts two characters after the colon. "Config"
    // has no colon and loses just its first letter, as a not-found position of -1 plus two would
    // give. The blank after \x07 in the source matters: without it the 7 would be read as part of
    // the hexadecimal escape.
    const InstrumentRecord& record = Parse({"noise", "Identification:", "Model: NERIO-2", "Serial:NR5",
                                            "Config", QString("ID: unit\x07 7"), "Firmware: 1.0"});
    EXPECT_TRUE(record.IDReceived);
    EXPECT_EQ(record.Instrument.Model, "Nerio-2");
    EXPECT_EQ(record.Instrument.Serial, "R5"); // two characters after the ":"
    EXPECT_EQ(record.Instrument.Config, "onfig");
    EXPECT_EQ(record.Instrument.ID, "unit");
}

TEST_F(IdReplyTest, AnIdentityAlreadyReceivedIsNotReadAgain)
{
    InstrumentRecord& record = InstInfo(Slot);
    // The record is prepared by hand because Parse would clear this flag, the very thing under
    // test.
    record.IDReceived = true;
    record.PendingCommand = "ID";
    record.Instrument.Model = "Lumivane-4";
    StoreReply(Slot, SensorLines::IdentificationReply(DeviceNerio4, "NR1", "1", "1.05"));
    ProcessCommandReply(Window(Slot));
    EXPECT_EQ(record.Instrument.Model, "Lumivane-4");
}

} // namespace
