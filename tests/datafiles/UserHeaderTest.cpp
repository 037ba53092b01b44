// The user's header lines at the top of every data file: written with CR LF
// whatever lines the text box gave, and never read back as the file's own
// keys or data, by the probes or by the conversion.

#include "datafiles/UserHeader.h"
#include "calibration/CalibrationDataClass.h"
#include "datafiles/DatFileHeader.h"
#include "datafiles/DataFileProbes.h"
#include "datafiles/RawConverter.h"
#include "support/DeviceTypePrinting.h"
#include "support/FakeUserServices.h"
#include "support/TestEnvironment.h"
#include "util/SettingsStore.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every test gets a fresh fixture: gtest builds a new object for each one, so the temporary folder
// starts empty and is deleted with its files afterwards. Settings are not part of the object,
// which is why SetUp clears them; otherwise a UserHeader saved by one test could show up in
// another.
class UserHeaderTest : public ::testing::Test {
protected:
    void SetUp() override { ClearAllSettings(); }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        // The QFile closes when it goes out of scope on return, so the bytes are on disk before
        // the caller opens the path. An ASSERT cannot be used in a function that returns a value,
        // hence the EXPECT.
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    FakeUserServices user;
};

TEST_F(UserHeaderTest, TheTextBecomesOneLinePerLineWhateverEndsThem)
{
    // Empty text gives no lines at all, not even the section line, while a line end after the last
    // line gives one more, empty line. Square brackets around a section name become round ones
    // with the spaces kept, so " [header] " turns into " (header) "; a key such as Serial= stays
    // as typed.
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"Cruise 42", {"[UserHeader]", "Cruise 42"}},
        {"Cruise 42\nStation 7", {"[UserHeader]", "Cruise 42", "Station 7"}},
        {"Cruise 42\r\nStation 7", {"[UserHeader]", "Cruise 42", "Station 7"}},
        {"Cruise 42\rStation 7\n", {"[UserHeader]", "Cruise 42", "Station 7", ""}},
        {"Notes\n[Header]\n [header] \nSerial=LV6-9999",
         {"[UserHeader]", "Notes", "(Header)", " (header) ", "Serial=LV6-9999"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UserHeaderLines(QString::fromLatin1(c.text)), c.lines);
    }
}

TEST_F(UserHeaderTest, TheCalibratedHeaderEndsEveryUserLineWithCrLf)
{
    SaveSetting("App", "UserHeader", "Cruise 42\nSerial=LV6-9999");
    CalibrationDataClass calibration;
    calibration.DeviceType = DeviceCCorvo;
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteDatHeader(calibration, QString(), &file));
    const QByteArray bytes = file.data();
    EXPECT_TRUE(bytes.startsWith("[UserHeader]\r\nCruise 42\r\nSerial=LV6-9999\r\n[Header]\r\n"));
    // The pattern finds an LF whose predecessor is not CR, or a CR whose successor is not LF.
    // Latin-1 turns each byte into one character, so nothing is merged or lost before the search.
    EXPECT_FALSE(QString::fromLatin1(bytes).contains(QRegularExpression("[^\r]\n|\r[^\n]")))
        << "every line ends with CR LF";
}

TEST_F(UserHeaderTest, TheProbesNeverTakeTheUsersLinesForTheFilesOwn)
{
    // What a user might type: keys of the header, a section and a data line.
    const QByteArray userLines = "[UserHeader]\r\nSerial=FAKE-1\r\nDeviceType=Nerio-8\r\nFileType=dat\r\n"
                                 "[Data]\r\n*D55CDD84003E804B005DC070807D009C4012C0190121131210400960000\r\n";
    const QByteArray head =
        "[Header]\r\nFileType=raw\r\nDeviceType=c-Corvo\r\nSerial=CC150800007\r\n[EndHeader]\r\n";
    // Each key now stands twice with different values, the user's first: FAKE-1 before
    // CC150800007, Nerio-8 before c-Corvo. A probe that took the first match would return the
    // wrong one.
    const QString path = Write("cast.raw", userLines + head);

    QString fileType, serial;
    EXPECT_EQ(ProbeFileType(path, fileType, serial), DeviceCCorvo);
    EXPECT_EQ(fileType, "raw");
    EXPECT_EQ(serial, "CC150800007");

    InstrumentIdentity identity;
    EXPECT_TRUE(ReadFileInstrumentInfo(path, fileType, identity));
    EXPECT_EQ(identity.DeviceType, DeviceCCorvo);
    EXPECT_EQ(identity.Serial, "CC150800007");
    EXPECT_EQ(fileType, "raw");

    // Only a user header at the very top is one: further down it is the file's.
    const QString later = Write("later.raw", head + userLines);
    // The same bytes in the other order: the later DeviceType=Nerio-8 now counts and replaces the
    // c-Corvo above it.
    EXPECT_TRUE(ReadFileInstrumentInfo(later, fileType, identity));
    EXPECT_EQ(identity.DeviceType, DeviceNerio8);
}

TEST_F(UserHeaderTest, ConversionSkipsTheUsersLinesEvenWhenOneLooksLikeData)
{
    SaveSetting("Sigma", "aStar", "0.05");
    const QByteArray raw = ReadBytes(TestDataPath("conversion/lumivane6.raw"));
    QByteArray record;
    // Splitting at CR leaves the LF of a CR LF at the front of the next piece, so each piece is
    // trimmed before the test for "*D". The last record found is the one kept.
    for (const QByteArray& line : raw.split('\r')) {
        if (line.trimmed().startsWith("*D"))
            record = line.trimmed();
    }
    ASSERT_FALSE(record.isEmpty());
    const QString plain = Write("plain.raw", raw);
    // The user's line is a genuine record of this very file, so it cannot be passed over merely
    // for being malformed.
    const QString withUser = Write("user.raw", "[UserHeader]\r\n" + record + "\r\n" + raw);

    CalibrationDataClass calibration;
    calibration.SetSourceFile(TestDataPath("conversion/lumivane6.cal"));
    CancellationToken stop;
    const ConversionResult expected =
        ConvertRawToDat(plain, dir.filePath("plain.dat"), calibration, stop, false);
    const ConversionResult result =
        ConvertRawToDat(withUser, dir.filePath("user.dat"), calibration, stop, false);
    // Two conversions that both wrote nothing would also agree, so the plain one must have
    // produced samples first.
    ASSERT_GT(expected.samplesWritten, 0);
    EXPECT_EQ(result.samplesWritten, expected.samplesWritten);
    // Only the text after the last "[" is compared, which leaves out whatever the two files hold
    // before their last section.
    const QByteArray plainData = ReadBytes(dir.filePath("plain.dat")).split('[').last();
    EXPECT_EQ(ReadBytes(dir.filePath("user.dat")).split('[').last(), plainData);
}

} // namespace
