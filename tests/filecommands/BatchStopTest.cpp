// Stop in a batch whose files convert side by side: the folder is what
// converting one file after the other would leave, and the summary says so.
// Real conversions of generated casts, stopped at a chosen line (StopGate).

#include "BatchFolder.h"
#include "StopGate.h"
#include "calibration/CalibrationDataClass.h"
#include "filecommands/BatchConversion.h"
#include "filecommands/BatchRunner.h"
#include "optics/ProcessingParams.h"
#include "optics/ProcessingSettings.h"
#include "util/SettingsStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <vector>

namespace {

// A held conversion converts its first 300 raw lines.
constexpr int LinesBeforeStop = 300;
constexpr int ShortCast = 40;
constexpr int LongCast = 3000;

// The creation time differs from run to run.
QByteArray Comparable(const QByteArray& text)
{
    static const QRegularExpression varying(QStringLiteral("CreationDate=[^\r]*\r\n"));
    return QString::fromLatin1(text).replace(varying, QStringLiteral("CreationDate=*\r\n")).toLatin1();
}

enum class Left {
    Whole,    // the whole conversion of its cast
    Partial,  // its header and the lines of the first 300 raw lines
    AsBefore, // the earlier output byte for byte, or no file when there was none
};

struct StopCase {
    const char* what;
    BatchMode mode;
    int threads;
    std::vector<int> records; // each file's records
    bool earlierOutputs;
    std::set<int> held;        // files the stop finds in their line 300
    std::set<int> finishFirst; // files that end before the stop
    std::vector<Left> left;
    const char* summary;
};

class BatchStopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ClearAllSettings();
        m_sigma = CurrentSigmaParams;
        m_prefs = CurrentBbPrefs;
        LoadSigmaParams(CurrentSigmaParams);
        LoadBbPrefs(CurrentBbPrefs);
        OperationResult loaded;
        m_calibration = LoadBatchCalibration(TestDataPath("conversion/acorvo.cal"), loaded);
        ASSERT_TRUE(m_calibration);
    }
    void TearDown() override
    {
        CurrentSigmaParams = m_sigma;
        CurrentBbPrefs = m_prefs;
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The job of a case in a folder of its own, with the casts written.
    BatchJob Job(const StopCase& c, const QString& folder) const
    {
        EXPECT_TRUE(QDir(m_dir.path()).mkpath(folder + "/out"));
        BatchJob job;
        job.mode = c.mode;
        job.calibration = m_calibration.get();
        for (int i = 0; i < int(c.records.size()); ++i) {
            const QString name = QStringLiteral("cast%1").arg(i);
            const QString source = Path(folder + "/" + name + ".raw");
            WriteBytes(source, GeneratedCast(1000 * i, c.records[size_t(i)]));
            job.sources << source;
            job.outputs << BatchOutputPath(Path(folder + "/out/"), name + ".raw", c.mode);
        }
        return job;
    }

    // What converting the file alone, without a stop, writes.
    QByteArray WholeOutput(const BatchJob& job, int index) const
    {
        BatchJob alone = job;
        alone.outputs[index] = Path("alone") + BatchExtension(job.mode);
        EXPECT_EQ(ConvertBatchFile(alone, index, CancellationToken(), {}, {}).error, ConversionOk);
        const QByteArray whole = ReadBytes(alone.outputs[index]);
        QFile::remove(alone.outputs[index]);
        return whole;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CalibrationDataClass> m_calibration;

private:
    SigmaParams m_sigma;
    bbPrefs m_prefs;
};

TEST_F(BatchStopTest, TheFolderIsWhatConvertingOneFileAfterTheOtherLeaves)
{
    using enum Left;
    // clang-format off
    const StopCase cases[] = {
        {"two stopped side by side, the third not begun", BatchMode::Calibrated, 2,
         {LongCast, LongCast, ShortCast}, false, {0, 1}, {},
         {Partial, AsBefore, AsBefore},
         "0 of 3 files converted.  cast0.dat holds only the lines converted before Stop."
         "  Stop left 2 of them unconverted."},
        {"the first finished, three stopped", BatchMode::Decimal, 3,
         {ShortCast, LongCast, LongCast, LongCast}, true, {1, 2, 3}, {0},
         {Whole, Partial, AsBefore, AsBefore},
         "1 of 4 files converted.  cast1.dec holds only the lines converted before Stop."
         "  Stop left 2 of them unconverted."},
        {"a later file finished before the first was stopped", BatchMode::Calibrated, 3,
         {LongCast, ShortCast, LongCast}, true, {0, 2}, {1},
         {Partial, Whole, AsBefore},
         "1 of 3 files converted.  cast0.dat holds only the lines converted before Stop."
         "  Stop left 1 of them unconverted."},
        {"finished files on both sides of the first stopped one", BatchMode::Decimal, 4,
         {ShortCast, LongCast, ShortCast, LongCast}, false, {1, 3}, {0, 2},
         {Whole, Partial, Whole, AsBefore},
         "2 of 4 files converted.  cast1.dec holds only the lines converted before Stop."
         "  Stop left 1 of them unconverted."},
        {"one file at a time", BatchMode::Calibrated, 1,
         {ShortCast, LongCast, LongCast}, true, {1}, {0},
         {Whole, Partial, AsBefore},
         "1 of 3 files converted.  cast1.dat holds only the lines converted before Stop."
         "  Stop left 1 of them unconverted."},
    };
    // clang-format on
    int number = 0;
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.what);
        const BatchJob job = Job(c, QStringLiteral("case%1").arg(number++));
        std::vector<QByteArray> whole;
        for (int i = 0; i < int(job.sources.size()); ++i)
            whole.push_back(WholeOutput(job, i));
        QStringList expectedFiles;
        for (int i = 0; i < int(job.outputs.size()); ++i) {
            if (c.earlierOutputs)
                WriteBytes(job.outputs[i], "earlier output " + QByteArray::number(i) + "\r\n");
            if (c.earlierOutputs || c.left[size_t(i)] != AsBefore)
                expectedFiles << QFileInfo(job.outputs[i]).fileName();
        }

        const CancellationToken stop;
        StopGate gate(c.held, c.finishFirst);
        const JobFileConversion conversion = gate.Conversion();
        BatchTally tally;
        BatchEvents events;
        events.finished = [&](int index, const BatchFileOutcome& outcome) {
            tally.Add(outcome, job.sources.at(index), job.outputs.at(index));
            EXPECT_EQ(outcome.result.message, "") << index;
        };
        RunBatch(
            int(job.sources.size()), c.threads,
            [&](int index, const CancellationToken& token, const ConversionProgressSink& progress,
                const KeepStoppedOutput& keepStopped) {
                return conversion(job, index, token, progress, keepStopped);
            },
            stop, events);
        EXPECT_TRUE(gate.AllArrived());

        EXPECT_EQ(tally.Summary(), c.summary);
        // No file of the name of an output that is not kept, nor any written
        // beside one.
        QStringList files = QDir(QFileInfo(job.outputs[0]).path()).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        expectedFiles.sort();
        EXPECT_EQ(files, expectedFiles);
        for (int i = 0; i < int(job.outputs.size()); ++i) {
            SCOPED_TRACE(job.outputs[i].toStdString());
            const QByteArray written = ReadBytes(job.outputs[i]);
            // The header lines of the output: the decimal heading, or the
            // calibrated file's header up to "[Data]".
            const qsizetype headerLines =
                c.mode == BatchMode::Decimal
                    ? 1
                    : whole[size_t(i)].left(whole[size_t(i)].indexOf("[Data]")).count("\r\n") + 1;
            switch (c.left[size_t(i)]) {
            case Whole:
                EXPECT_EQ(Comparable(written), Comparable(whole[size_t(i)]));
                break;
            case Partial:
                EXPECT_EQ(Comparable(written),
                          Comparable(
                              FirstLines(whole[size_t(i)], headerLines + LinesBeforeStop - CastHeaderLines)));
                break;
            case AsBefore:
                EXPECT_EQ(written, c.earlierOutputs ? "earlier output " + QByteArray::number(i) + "\r\n"
                                                    : "<missing>");
                break;
            }
        }
    }
}

} // namespace
