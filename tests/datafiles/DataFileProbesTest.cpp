/*
 * Checks how a data file's model, file type and serial are told from its first lines.
 * ReadFileInstrumentInfo fills an InstrumentIdentity and ProbeFileType returns the model; both use
 * header keys and can fall back on the look of data lines, but they differ in when they stop and
 * in what they report for Corvo mu-step lines. The fixture writes small files into a temporary
 * folder, and the tests pass their paths to the two functions. A separate table checks which data
 * models DeviceTypesMatch accepts for which calibration.
 */
#include "datafiles/DataFileProbes.h"
#include "support/DeviceTypePrinting.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// A Lumivane-6 "*D" record (valid checksum) and a Lumivane-6 mu-step line: a
// distance, then a 54-field decimal record whose references are all set.
const QString LumivaneRecordLine =
    QStringLiteral("*D55CDD84003E804B005DC070807D009C4012C0190121131210400960000");
QString LumivaneMuLine()
{
    // The distance and the record add up to 2 + 8 * 4 + 8 + 8 + 5 = 55 fields, that is 1 + 54. A
    // change to one of the groups has to keep this sum.
    QStringList fields{"0.5", "100"};
    for (int channel = 0; channel < 8; ++channel)
        fields << "1500"
               << "10"
               << "2000"
               << "20";
    for (int i = 0; i < 8; ++i)
        fields << "0";
    for (int i = 0; i < 8; ++i)
        fields << "1";
    fields << "150"
           << "1024"
           << "120"
           << "118"
           << "0";
    return fields.join(u',');
}
// A Corvo mu-step line: a distance, then a short decimal record.
const QString CorvoMuLine = QStringLiteral("0.25,100.25,3.5,1,1200000,1024,20");

class DataFileProbesTest : public ::testing::Test {
protected:
    QString Write(const QStringList& lines)
    {
        // The counter gives a new name at each call, so a test can write several files without
        // overwriting an earlier one.
        const QString path = m_dir.filePath(QStringLiteral("file%1.raw").arg(++m_count));
        // The file is closed when this object goes out of scope, so the text is written out before
        // a probe opens the returned path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        return path;
    }

    static QStringList Filler(int count)
    {
        QStringList lines;
        // These lines hold neither an equals sign nor a comma, so they pass for neither a header
        // key nor a data record and just take up line numbers.
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("note %1").arg(i);
        return lines;
    }

    // The folder and its files are removed with the fixture object, which GoogleTest creates anew
    // for each test.
    QTemporaryDir m_dir;
    int m_count = 0;
};

TEST_F(DataFileProbesTest, InstrumentInfoReadsTheHeaderKeys)
{
    const QString path = Write({"[Header]", "FileType=raw", "DeviceType=Lumivane-6", "Serial=LV150800123",
                                "ID=LV6 v2", "Config=T", "[EndHeader]", LumivaneRecordLine});
    QString fileType;
    InstrumentIdentity identity;
    EXPECT_TRUE(ReadFileInstrumentInfo(path, fileType, identity));
    EXPECT_EQ(fileType, "raw");
    EXPECT_EQ(identity.DeviceType, DeviceLumivane6);
    EXPECT_EQ(identity.Model, "Lumivane-6");
    EXPECT_EQ(identity.Serial, "LV150800123");
    EXPECT_EQ(identity.ID, "LV6 v2");
    EXPECT_EQ(identity.Config, "T");
}

// The probes read no more than 301 lines: a key on line 300 counts, one on
// line 302 does not.
TEST_F(DataFileProbesTest, InstrumentInfoReadsAtMostThreeHundredAndOneLines)
{
    const QStringList head{"[Header]", "DeviceType=c-Corvo"};
    for (const auto& [line, serial] : {std::pair{300, "XYZ"}, std::pair{302, "unknown"}}) {
        // Two head lines and line - 3 fillers put the serial exactly on the wanted line: 2 + 297 +
        // 1 = 300, and 2 + 299 + 1 = 302.
        const QString path = Write(head + Filler(line - 3) + QStringList{"Serial=XYZ"});
        // The old contents show that the outputs are reset even when the file has no such key.
        // File type and ID then come back empty, while a serial that was not found reads
        // "unknown".
        QString fileType = "stale";
        InstrumentIdentity identity;
        identity.ID = "stale";
        EXPECT_TRUE(ReadFileInstrumentInfo(path, fileType, identity));
        EXPECT_EQ(identity.DeviceType, DeviceCCorvo);
        EXPECT_EQ(identity.Serial, serial) << line;
        EXPECT_EQ(fileType, "");
        EXPECT_EQ(identity.ID, "");
    }
}

TEST_F(DataFileProbesTest, InstrumentInfoStopsAtTheDataOfACalibratedFile)
{
    // The second Serial stands after [Data] and must not replace the first.
    const QString path = Write({"[Header]", "FileType=dat", "DeviceType=Nerio-4", "Serial=N4150800001",
                                "[Data]", "Serial=late", "42230.5,1,2,3,4,5,20"});
    QString fileType;
    InstrumentIdentity identity;
    EXPECT_TRUE(ReadFileInstrumentInfo(path, fileType, identity));
    EXPECT_EQ(fileType, "dat");
    EXPECT_EQ(identity.Serial, "N4150800001");
}

TEST_F(DataFileProbesTest, InstrumentInfoGuessesTheModelFromDataLines)
{
    QString fileType;
    InstrumentIdentity identity;
    // The file has no header keys, so both the model and the file type "rmu" come from the shape
    // of the second line.
    EXPECT_TRUE(ReadFileInstrumentInfo(Write({"started", LumivaneMuLine()}), fileType, identity));
    EXPECT_EQ(identity.DeviceType, DeviceLumivane6);
    EXPECT_EQ(fileType, "rmu");
    EXPECT_EQ(identity.Serial, "unknown");

    // Corvo mu-step lines tell no model and are not marked as a mu-step file
    // here; the other probe marks them.
    const QString corvo = Write({CorvoMuLine, CorvoMuLine});
    EXPECT_FALSE(ReadFileInstrumentInfo(corvo, fileType, identity));
    EXPECT_EQ(identity.DeviceType, DeviceUnknown);
    EXPECT_EQ(fileType, "");
    QString serial;
    // DeviceUnknown does not mean that nothing was found: the file type is still set, so a caller
    // has to look at it separately.
    EXPECT_EQ(ProbeFileType(corvo, fileType, serial), DeviceUnknown);
    EXPECT_EQ(fileType, "rmu");
    EXPECT_EQ(serial, "unknown");
}

TEST_F(DataFileProbesTest, ProbeStopsOnceTypeFileTypeAndSerialAreKnown)
{
    // Were the "*D" line read, it would make the file type "raw".
    QString fileType;
    QString serial;
    // The keys stand in an unusual order on purpose: probing ends once the three are known,
    // whichever comes last.
    const QString complete =
        Write({"Serial=N2150800042", "DeviceType=Nerio-2", "FileType=rmu", LumivaneRecordLine});
    EXPECT_EQ(ProbeFileType(complete, fileType, serial), DeviceNerio2);
    EXPECT_EQ(fileType, "rmu");
    EXPECT_EQ(serial, "N2150800042");

    // Without a serial it reads on, and a data line overrides the file type.
    EXPECT_EQ(
        ProbeFileType(Write({"DeviceType=Nerio-2", "FileType=rmu", LumivaneRecordLine}), fileType, serial),
        DeviceNerio2);
    EXPECT_EQ(fileType, "raw");
    EXPECT_EQ(serial, "unknown");

    // A model name that is given but not recognised yields DeviceUnmatched, which differs from
    // DeviceUnknown, the answer when nothing tells the model. DeviceTypesMatch treats the two
    // differently.
    EXPECT_EQ(ProbeFileType(Write({"DeviceType=Nerio-12"}), fileType, serial), DeviceUnmatched);

    // A calibrated file without a serial stays calibrated, whatever its data
    // lines look like.
    EXPECT_EQ(ProbeFileType(Write({"[Header]", "DeviceType=Nerio-2", "FileType=dat", "Serial=", "[Data]",
                                   LumivaneRecordLine}),
                            fileType, serial),
              DeviceNerio2);
    EXPECT_EQ(fileType, "dat");
    EXPECT_EQ(serial, "unknown");
}

TEST_F(DataFileProbesTest, ProbeGuessesFromDataLinesBeyondTheHead)
{
    QString fileType;
    QString serial;
    QStringList records;
    // More records than the 301 lines that count for guessing, so running past that limit must not
    // undo a model already guessed.
    for (int i = 0; i < 310; ++i)
        records << LumivaneRecordLine;
    EXPECT_EQ(ProbeFileType(Write(records), fileType, serial), DeviceLumivane6);
    EXPECT_EQ(fileType, "raw");
    EXPECT_EQ(serial, "unknown");

    EXPECT_EQ(ProbeFileType(Write(Filler(400)), fileType, serial), DeviceUnknown);
    EXPECT_EQ(fileType, "");
    EXPECT_EQ(serial, "unknown");

    // A model guessed only after 301 lines is never guessed.
    EXPECT_EQ(ProbeFileType(Write(Filler(301) + records), fileType, serial), DeviceUnknown);
}

TEST_F(DataFileProbesTest, MissingFilesGiveEmptyAnswers)
{
    const QString missing = m_dir.filePath("missing.raw");
    QString fileType = "stale";
    QString serial = "stale";
    EXPECT_EQ(ProbeFileType(missing, fileType, serial), DeviceUnknown);
    EXPECT_EQ(fileType, "");
    // For a file that cannot be opened the serial is empty, not "unknown" as for a readable file
    // without one.
    EXPECT_EQ(serial, "");
    InstrumentIdentity identity;
    identity.Serial = "stale";
    EXPECT_FALSE(ReadFileInstrumentInfo(missing, fileType, identity));
    // The whole identity must equal a fresh one, so the stale serial may not survive the failure.
    EXPECT_EQ(identity, InstrumentIdentity());
    EXPECT_FALSE(ReadFileInstrumentInfo(QString(), fileType, identity));
}

TEST(DeviceTypesMatch, WhichDataFitWhichCalibration)
{
    struct Case {
        DeviceType data;
        DeviceType calibration;
        bool match;
    };
    // The relation is not symmetric: x-Corvo data fit an a-Corvo or c-Corvo calibration, but not
    // the other way round. Fathra-2 and Nerio-2 stand in for each other, and DeviceUnknown passes
    // on either side, whereas DeviceUnmatched data are refused.
    const Case cases[] = {
        {DeviceLumivane6, DeviceLumivane6, true}, {DeviceLumivane6, DeviceLumivane4, false},
        {DeviceUnknown, DeviceNerio8, true},      {DeviceACorvo, DeviceUnknown, true},
        {DeviceXCorvo, DeviceACorvo, true},       {DeviceXCorvo, DeviceCCorvo, true},
        {DeviceXCorvo, DeviceXCorvo, true},       {DeviceCCorvo, DeviceXCorvo, false},
        {DeviceACorvo, DeviceXCorvo, false},      {DeviceACorvo, DeviceCCorvo, false},
        {DeviceFathra2, DeviceNerio2, true},      {DeviceNerio2, DeviceFathra2, true},
        {DeviceFathra2, DeviceNerio4, false},     {DeviceUnmatched, DeviceLumivane6, false},
        {DeviceXCorvo, DeviceLumivane2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceTypesMatch(c.data, c.calibration), c.match) << c.data << " with " << c.calibration;
}

} // namespace
