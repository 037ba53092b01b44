// GetCalFileDeviceType: the type and serial number of a calibration file,
// from a Corvo image's first bytes or from the text's keys.

#include "CalFileTestSupport.h"

#include "calibration/CalFileReader.h"
#include "support/DeviceTypePrinting.h"
#include "support/FakeUserServices.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Byte 2 and everything from byte 4 on stay zero. The low four bits of byte0 are the high part of
// the unit number and byte1 is the low part: 0xC3 and 2 give 3 x 256 + 2 = 770.
QByteArray Image(uint8_t byte0, uint8_t byte1, uint8_t byte3)
{
    QByteArray image(128, '\0');
    image[0] = static_cast<char>(byte0);
    image[1] = static_cast<char>(byte1);
    image[3] = static_cast<char>(byte3);
    return image;
}

} // namespace

// Each test writes its bytes to a file in a temporary directory and asks GetCalFileDeviceType
// about it. The answer comes back in three ways, as the returned type, the serial number and the
// result of opening, so Result keeps them together.
class CalFileProbe : public ::testing::Test {
protected:
    struct Result {
        DeviceType type;
        QString serial;
        OperationResult opened;
    };

    Result Probe(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("probe.cal"));
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        // The two output arguments start as "stale", so a probe that leaves either one unset shows
        // up in the comparisons.
        Result result{DeviceLumivane6, QStringLiteral("stale"),
                      OperationResult::Failed(QStringLiteral("stale"))};
        result.type = GetCalFileDeviceType(path, result.serial, result.opened);
        return result;
    }

    QTemporaryDir m_dir;
    // Records messages to the user; the tests expect none, since the probe tells of trouble
    // through its opened argument.
    FakeUserServices m_user;
};

TEST_F(CalFileProbe, RecognisesCorvoImagesByTheirFirstByte)
{
    // The serial starts with the high four bits of the first byte as a hex digit, here "A", and
    // ends with the unit number, here 42.
    Result r = Probe(Image(0xA0, 42, 200));
    EXPECT_EQ(r.type, DeviceACorvo);
    EXPECT_EQ(r.serial, QStringLiteral("AV150842"));

    r = Probe(Image(0xC3, 2, 200));
    EXPECT_EQ(r.type, DeviceCCorvo);
    EXPECT_EQ(r.serial, QStringLiteral("CV1508770"));

    // Not a Corvo image: scanned as text, which names no type here; the
    // serial formed from the bytes stays.
    r = Probe(Image(0x53, 7, 0)); // unit number 3 x 256 + 7
    EXPECT_EQ(r.type, DeviceLumivane6);
    EXPECT_EQ(r.serial, QStringLiteral("5V9812775"));
}

TEST_F(CalFileProbe, A128ByteTextIsScannedAsText)
{
    // Padded to the length of an image, the text still starts with 'S', which marks no Corvo. The
    // serial's code N4 gives the type and ends the scan, so the Nerio-6 line after it has no
    // effect.
    QByteArray text = "Serial=N4123\r\nDeviceType=Nerio-6\r\n";
    text += QByteArray(128 - text.size(), ' ');
    const Result r = Probe(text);
    EXPECT_EQ(r.type, DeviceNerio4);
    EXPECT_EQ(r.serial, QStringLiteral("N4123"));
}

TEST_F(CalFileProbe, TextFilesGiveTheirTypeKeyOrFirstSerialCode)
{
    // Until a serial starts with a known code, the last DeviceType line counts. No type at all
    // gives Lumivane-6, while a name that matches no model gives DeviceUnmatched.
    const struct {
        QByteArray text;
        DeviceType type;
        const char* serial;
    } cases[] = {
        {"[General]\r\nDeviceType=c-Corvo\r\nSerial=XY1\r\n", DeviceCCorvo, "XY1"},
        {"[General]\r\nLabel=x\r\n", DeviceLumivane6, ""},
        {"DeviceType=Nerio-4\r\nDeviceType=Nerio-6\r\n", DeviceNerio6, ""},
        {"Serial=LV0412\r\nDeviceType=Nerio-6\r\n", DeviceLumivane6, "LV0412"}, // the scan ends at the code
        {"DeviceType=Nerio-6\r\nSerial=xLV1\r\n", DeviceNerio6, "xLV1"}, // only the first two characters
        {"Serial=F2x\r\nSerial=N8y\r\n", DeviceNerio2, "F2x"},
        {"DeviceType=Foo\r\n", DeviceUnmatched, ""},
    };
    for (const auto& c : cases) {
        const Result r = Probe(c.text);
        EXPECT_EQ(r.type, c.type) << c.text.toStdString();
        EXPECT_EQ(r.serial, QString::fromLatin1(c.serial)) << c.text.toStdString();
        // A file that opens must also clear the "stale" failure passed in.
        EXPECT_TRUE(r.opened.ok && r.opened.message.isEmpty()) << c.text.toStdString();
    }
    EXPECT_TRUE(m_user.messages().isEmpty());
}

TEST_F(CalFileProbe, AMissingFileIsOfNoType)
{
    // With no file to scan, the probe must still empty the serial and reset the result.
    QString serial = QStringLiteral("stale");
    OperationResult opened = OperationResult::Failed(QStringLiteral("stale"));
    EXPECT_EQ(GetCalFileDeviceType(m_dir.filePath(QStringLiteral("absent.cal")), serial, opened),
              DeviceUnknown);
    EXPECT_EQ(serial, QString());
    EXPECT_TRUE(opened.ok && opened.message.isEmpty()); // nothing to tell: there is no file
    EXPECT_EQ(GetCalFileDeviceType(m_dir.path(), serial, opened), DeviceUnknown); // a folder is no file
    EXPECT_TRUE(opened.ok && opened.message.isEmpty());
    EXPECT_TRUE(m_user.messages().isEmpty());
}

TEST_F(CalFileProbe, FixturesOfEveryFamilyGiveTheirType)
{
    const struct {
        const char* file;
        DeviceType type;
    } cases[] = {
        {"lumivane6.cal", DeviceLumivane6}, {"lumivane4.cal", DeviceLumivane4},
        {"lumivane2.cal", DeviceLumivane2}, {"acorvo.cal", DeviceACorvo},
        {"ccorvo.cal", DeviceCCorvo},       {"xcorvo.cal", DeviceXCorvo},
        {"fathra2.cal", DeviceFathra2},     {"nerio2.cal", DeviceNerio2},
        {"nerio8.cal", DeviceNerio8},
    };
    for (const auto& c : cases) {
        QString serial;
        OperationResult opened;
        EXPECT_EQ(GetCalFileDeviceType(CalFixture(QString::fromLatin1(c.file)), serial, opened), c.type)
            << c.file;
        // The type alone could come from a DeviceType line, so the serial is checked separately.
        EXPECT_FALSE(serial.isEmpty()) << c.file;
    }
}
