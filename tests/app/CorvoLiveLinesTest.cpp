// Every live line of a Corvo window reaches the calibrated log and an open
// calibration dialog, whatever the window's chart can show: an x-Corvo's
// chart has no series at all, and its sample is only its time and depth.

#include "app/WindowTick.h"

#include "TickFixture.h"
#include "calibration/CalibrationDataClass.h"
#include "calprocedures/forms/CalMasterForm.h"
#include "datafiles/LogFile.h"
#include "datafiles/LogFileSet.h"
#include "support/DeviceTypePrinting.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "support/TestProcessingParams.h"
#include "support/instrument/QueuedLines.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// One line of the hand-made conversion fixtures and the time and depth of
// the calibrated line the conversion of the same line gives (the values after
// them follow the processing parameters).
struct CorvoLiveCase {
    DeviceType type;
    const char* stem;         // tests/data/conversion/<stem>.raw, .cal, .dat.expected
    const char* line;         // the first data line of <stem>.raw
    const char* timeAndDepth; // of the first data line of <stem>.dat.expected
    bool dialogOpen;
};

void PrintTo(const CorvoLiveCase& c, std::ostream* out)
{
    *out << c.stem << (c.dialogOpen ? " with a calibration dialog" : " alone");
}

class CorvoLiveLinesTest : public TickFixture, public ::testing::WithParamInterface<CorvoLiveCase> {
protected:
    static constexpr int Slot = 3;

    void TearDown() override
    {
        if (dialog)
            dialog->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TickFixture::TearDown();
    }

    QByteArray Logged() const
    {
        QFile file(folder.filePath("live.dat"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    FakeUserServices user;
    ScopedTestProcessingParams params;
    QPointer<CalMasterForm> dialog;
};

TEST_P(CorvoLiveLinesTest, OneLiveLineReachesTheLogAndTheDialog)
{
    const CorvoLiveCase& c = GetParam();
    ASSERT_TRUE(folder.isValid());
    OpenWindow(Slot, c.type);
    WindowContext& window = Window(Slot);
    InstrumentRecord& record = window.Record;
    MarkConnected(Slot, c.type);
    ASSERT_TRUE(EnsureCalibration(record)
                    .SetSourceFile(TestDataPath(QStringLiteral("conversion/%1.cal").arg(c.stem)))
                    .ok);
    record.CalLoaded = true;
    GiveChart(Slot);
    auto log = std::make_shared<LogFile>(folder.filePath("live.dat"));
    ASSERT_TRUE(log->Open(QIODevice::Truncate));
    AttachDatLog(record.Files, log);
    if (c.dialogOpen) {
        dialog = new CalMasterForm(window);
        // What the dialog sends the sensor as it opens is not this test's.
        window.OutgoingText.clear();
        dialog->Run().Queue.Clear();
    }

    window.Queue.Add(LineOfTheLogs(window, QString::fromLatin1(c.line)));
    RunWindowTick(Slot);

    EXPECT_EQ(window.Queue.size(), 0);
    const QByteArray logged = Logged();
    EXPECT_EQ(logged.count("\r\n"), 1) << logged.toStdString();
    EXPECT_TRUE(logged.startsWith(QByteArray(c.timeAndDepth) + ',')) << logged.toStdString();
    EXPECT_TRUE(logged.endsWith("\r\n"));
    if (c.dialogOpen) {
        ASSERT_EQ(dialog->Run().Queue.size(), 1);
        // Each fixture line was taken at 2005-08-14 12:00:00 (1124020800 s
        // after 1980) with a pressure count of 1024.
        const RawSample sample = dialog->Run().Queue.GetNext();
        EXPECT_EQ(sample.Time, 1124020800);
        EXPECT_EQ(sample.Pressure, 1024);
    }
}

// The lines and their times and depths are those of the conversion
// fixtures, worked out by hand for them.
INSTANTIATE_TEST_SUITE_P(
    CorvoFamily, CorvoLiveLinesTest,
    ::testing::Values(CorvoLiveCase{DeviceACorvo, "acorvo", "*A42FF32401908001124F80040012C0E",
                                    "42230.5000028935,1.386", false},
                      CorvoLiveCase{DeviceACorvo, "acorvo", "*A42FF32401908001124F80040012C0E",
                                    "42230.5000028935,1.386", true},
                      CorvoLiveCase{DeviceCCorvo, "ccorvo", "*C42FF32401908001124F80040012C10",
                                    "42230.5000028935,1.386", false},
                      CorvoLiveCase{DeviceCCorvo, "ccorvo", "*C42FF32401908001124F80040012C10",
                                    "42230.5000028935,1.386", true},
                      CorvoLiveCase{DeviceXCorvo, "xcorvo", "1124020800.00,2048.5,1,1200000,1024,20.5",
                                    "42230.5,1.386", false},
                      CorvoLiveCase{DeviceXCorvo, "xcorvo", "1124020800.00,2048.5,1,1200000,1024,20.5",
                                    "42230.5,1.386", true}),
    [](const ::testing::TestParamInfo<CorvoLiveCase>& info) {
        return std::string(info.param.stem) + (info.param.dialogOpen ? "WithDialog" : "Alone");
    });

} // namespace
