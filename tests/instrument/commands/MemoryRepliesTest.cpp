// Deleting a cast, erasing the memory and the directory listing.

#include "ReplyFixture.h"
#include "instrument/WindowContext.h"
#include "support/DeviceTypePrinting.h"
#include "util/StringQueue.h"

#include <gtest/gtest.h>

namespace {

// Feeds ready-made replies to the reply dispatcher for the commands that delete a cast, erase the
// memory or list it. A test first connects the window as some model, because the model decides
// whether a prompt gets an answer. Dispatch then hands in a command name with its reply lines, and
// a direct ProcessCommandReply call plays a later tick over the same record. The outcome is read
// from the outgoing text and from the record's state, pending command and directory queue.
class MemoryRepliesTest : public ReplyFixture<5> {};

TEST_F(MemoryRepliesTest, ADeletedOrMissingCastEndsTheDeletionAndALumivanesPromptIsAnsweredOnce)
{
    MarkConnected(Slot, DeviceLumivane6);
    record().State = StateDeleteSent;
    Dispatch("DELCAST", {"Type YES to delete cast 3"});
    EXPECT_EQ(OutgoingText(Slot), "YES\r");
    // The answered line is blanked in the record. Otherwise the next tick would find the prompt
    // again and send a second YES.
    EXPECT_EQ(record().ReplyLines[0], "");
    EXPECT_EQ(record().State, StateDeleteSent);
    ProcessCommandReply(Window(Slot)); // the next tick: the prompt was answered
    EXPECT_EQ(OutgoingText(Slot), "YES\r");

    // The confirmation is appended behind the blanked line, so one deletion is read over two calls
    // on a growing reply.
    record().ReplyLines[record().ReplyCount++] = "Cast 3 Deleted";
    ProcessCommandReply(Window(Slot));
    EXPECT_EQ(record().State, StateNoData);
    EXPECT_EQ(record().DeleteReply, DeleteCastReply::Deleted);
    EXPECT_EQ(record().PendingCommand, "DELCAST"); // stays until the next command

    // "No cast" ends the deletion too, but says the cast was not deleted,
    // also when a line of the reply says "deleted".
    for (const QStringList& reply : {QStringList{"No cast 9"}, QStringList{"no cast 9 deleted"}}) {
        // The previous deletion left StateNoData behind, so without this reset the state check
        // below would pass even if the reply were ignored.
        record().State = StateDeleteSent;
        record().DeleteReply = DeleteCastReply::None;
        Dispatch("DELCAST", reply);
        EXPECT_EQ(record().State, StateNoData);
        EXPECT_EQ(record().DeleteReply, DeleteCastReply::NoCast);
    }

    // Only a Lumivane asks.
    ResetWindow(Slot);
    MarkConnected(Slot, DeviceNerio4);
    Dispatch("DELCAST", {"type yes to delete"});
    EXPECT_EQ(OutgoingText(Slot), "");
}

TEST_F(MemoryRepliesTest, TheErasePromptIsAnsweredAndTheDirectoryAskedForAgain)
{
    struct Case {
        DeviceType deviceType;
        QString inputBuffer;
        QStringList lines;
        bool answered;
    };
    const Case cases[] = {
        {DeviceLumivane4, "Type yes to erase all data: ", {}, true},
        {DeviceLumivane4, "Erase all data? ", {}, false},
        {DeviceNerio6, "Erase all data (Y/N)? ", {}, true},
        {DeviceCCorvo, "", {"Type YES TO ERASE"}, true},
        {DeviceNerio6, "", {"erase all?"}, false}, // a whole line must be the Lumivane prompt
    };
    for (const Case& c : cases) {
        ResetWindow(Slot);
        MarkConnected(Slot, c.deviceType);
        // InputBuffer holds text that has not ended in a line break yet, which is how a prompt
        // arrives; c.lines are finished lines. A prompt can be recognised in either place.
        record().InputBuffer = c.inputBuffer;
        Dispatch("CLEARLOGCOMMAND", c.lines);
        const std::string what = (c.inputBuffer + c.lines.join("|")).toStdString();
        if (!c.answered) {
            EXPECT_EQ(OutgoingText(Slot), "") << what;
            EXPECT_EQ(record().PendingCommand, "CLEARLOGCOMMAND") << what;
            continue;
        }
        // The answer and the new listing request go out together, and DIR becomes the pending
        // command so that the lines that follow are read as a listing. The buffer is emptied
        // because the prompt in it has been dealt with.
        EXPECT_EQ(OutgoingText(Slot), "YES\rDIR\r") << what;
        EXPECT_EQ(record().PendingCommand, "DIR") << what;
        EXPECT_EQ(record().InputBuffer, "") << what;
        ProcessCommandReply(Window(Slot));
        EXPECT_EQ(OutgoingText(Slot), "YES\rDIR\r") << what;
    }
}

TEST_F(MemoryRepliesTest, TheListingMovesIntoTheDirectoryQueueUntilTheDialogHasItAll)
{
    MarkConnected(Slot, DeviceLumivane6);
    Dispatch("DIR", {"Cast  Start  Duration  Lines", "   1  06/15/19 10:20:30  5  5"});
    // The lines are moved, not copied: the reply store is empty again and the two lines wait in
    // the queue.
    EXPECT_EQ(record().ReplyCount, 0);
    ASSERT_TRUE(record().DirQueue);
    EXPECT_EQ(record().DirQueue->size(), 2);
    EXPECT_EQ(record().PendingCommand, "DIR");

    StoreReply(Slot, {"Free memory: 8000000 bytes"});
    record().DirDone = true; // the download dialog read the memory line
    // DirDone ends the command, but the line stored before it must still reach the queue: 2 lines
    // from before plus 1 make 3.
    ProcessCommandReply(Window(Slot));
    EXPECT_EQ(record().DirQueue->size(), 3);
    EXPECT_EQ(record().DirQueue->GetNext(), "Cast  Start  Duration  Lines");
    EXPECT_EQ(record().PendingCommand, "");
}

} // namespace
