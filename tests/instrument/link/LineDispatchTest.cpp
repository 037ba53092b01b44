// Where each kind of line goes: every line to the terminal, data lines to the
// window's queue, and what each kind does to the time of the last data, the
// count of a downloading cast and the terminal's response text.

#include "instrument/link/LineDispatch.h"
#include "instrument/WindowContext.h"

#include "processing/LineTestLines.h"

#include <gtest/gtest.h>

using namespace testlines;

namespace {

struct Case {
    const char* kind;
    QString line;
    bool queued;
    bool marksDataTime;
    bool countsDownload;
    bool clearsResponse;
};

} // namespace

TEST(LineDispatchTest, EachLineTypeGoesWhereItBelongs)
{
    const Case cases[] = {
        {"*D", StarD, true, false, true, true},
        {"*T", StarT, true, false, true, true},
        {"*A", StarA, true, false, true, true},
        {"*C", StarC, true, false, true, true},
        {"Corvo short", CorvoShort, true, false, true, true},
        {"Nerio short", Nerio4Short, true, false, true, true},
        {"Corvo long", CorvoLong, true, true, true, true},
        {"Nerio long", Nerio4Long, true, true, true, true},
        {"*V", StarV, true, true, false, true},
        {"Lumivane decimal", LumivaneDecimal, true, true, false, true},
        {"*H", StarH, false, true, false, true},
        {"*I", StarI, false, true, false, true},
        {"Corvo with distance", CommaLine(6), false, false, false, false},
        {"Lumivane with distance", CommaLine(54), false, false, false, false},
        {"message", QStringLiteral("Ready"), false, false, false, false},
        {"record with a wrong checksum", StarD.chopped(1) + u'0', false, false, false, false},
        {"empty", QString(), false, false, false, false},
    };
    WindowContext& window = Window(1);
    // The window's sensor sends the line, or one a connection attempt is
    // probing: only the window's sensor's lines are its data.
    for (const bool windows : {true, false}) {
        for (const bool downloading : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.kind) + (windows ? "" : ", probed"));
                window.ResetForNewWindow();
                if (windows)
                    window.OnPort.SensorBecameOwn(window.Record.Instrument);
                else
                    window.OnPort.AttemptBegun();
                InstrumentRecord& record = window.Record;
                record.Downloading = downloading;
                record.ResponseText = "S>";
                DispatchInstrumentLine(Window(1), c.line);
                ASSERT_EQ(window.TerminalQueue.size(), 1);
                const TerminalLine shown = window.TerminalQueue.GetNext();
                EXPECT_EQ(shown.Text, c.line);
                EXPECT_EQ(shown.OfOwnSensor, windows);
                EXPECT_EQ(window.Queue.size(), c.queued ? 1 : 0);
                EXPECT_EQ(record.LastDataTime > 0, c.marksDataTime && windows);
                EXPECT_EQ(record.DownloadLineCount, downloading && c.countsDownload ? 1 : 0);
                EXPECT_EQ(record.ResponseText.isEmpty(), c.clearsResponse);
            }
        }
    }
    window.ResetForNewWindow();
}

TEST(LineDispatchTest, OnlyMainWindowSlotsTakeLines)
{
    EXPECT_THROW(DispatchInstrumentLine(Window(6), StarD), std::out_of_range);
    EXPECT_THROW(DispatchInstrumentLine(Window(-1), StarD), std::out_of_range);
}
