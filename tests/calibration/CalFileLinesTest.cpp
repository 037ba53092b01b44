// Splitting calibration text into lines and sections.

#include "calibration/CalFileReader.h"
#include "calibration/CalTextLineReader.h"
#include "calibration/Windows1252.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QStringList>

// Checks the three steps that calibration text passes through: bytes decoded as Windows-1252, a
// stream cut into lines, and a heading turned into a record and a kind of section. Numbers in
// headings count from 1 and records from 0, so "Attenuation 12" gives 11; a heading without a
// number gives 0. A channel heading that names no record gives -1. The line tests go through
// ReadAllLines, which runs a reader over bytes held in memory until it has no more lines.
TEST(SectionOfHeading, SelectsTheRecordAndTheKindOfSection)
{
    const struct {
        const char* heading;
        int record;
        bool attenuation;
    } cases[] = {
        {"Channel 1", 0, false},      {"Channel8", 7, false},
        {"Channel 9", 8, false},      {"Channels", -1, false},
        {"Channel 10", -1, false},    {"Scattering", 0, false},
        {"Attenuation", 0, true},     {"Attenuation1", 0, true},
        {"Attenuation 3", 2, true},   {"Attenuation 12", 11, true},
        {"Attenuation 14", 13, true}, {"General", 0, false},
        {"Depth", 0, false},          {"", 0, false},
    };
    for (const auto& c : cases) {
        const CalSection section = SectionOfHeading(QString::fromLatin1(c.heading));
        EXPECT_EQ(section.record, c.record) << c.heading;
        EXPECT_EQ(section.attenuation, c.attenuation) << c.heading;
    }
}

TEST(Windows1252, EveryByteReadsAndWritesBackUnchanged)
{
    // Each byte equals its own index, so text[n] below is the decoded form of byte n, and one
    // comparison at the end covers all 256 values.
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    const QString text = DecodeWindows1252(all);
    EXPECT_EQ(text[0x80], QChar(0x20AC)); // euro sign
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(text[0x81], QChar(0x0081)); // undefined in the code page: kept as is
    EXPECT_EQ(text[0xE9], QChar(0x00E9));
    QByteArray back;
    EXPECT_TRUE(EncodeWindows1252(text, back));
    EXPECT_EQ(back, all);
}

TEST(Windows1252, CharactersOutsideTheCodePageAreReported)
{
    QByteArray bytes;
    // Encoding does not stop at a character without a byte: it writes '?' in its place, goes on,
    // and returns false.
    EXPECT_FALSE(EncodeWindows1252(QStringLiteral("a\u03A9b"), bytes));
    EXPECT_EQ(bytes, QByteArray("a?b"));
    EXPECT_EQ(FirstCharacterOutsideWindows1252(QStringLiteral("caf\u00E9 \u03A9")), QChar(0x03A9));
    EXPECT_TRUE(FirstCharacterOutsideWindows1252(QStringLiteral("caf\u00E9 \u20AC")).isNull());
}

namespace {

QStringList ReadAllLines(const QByteArray& bytes)
{
    QByteArray data = bytes;
    // QBuffer works on the array it points to, so the copy must be declared first and outlive it.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    CalTextLineReader reader(buffer);
    QStringList lines;
    QString line;
    while (reader.ReadLine(line))
        lines << line;
    return lines;
}

} // namespace

TEST(CalTextLineReader, AcceptsTheLineEndsOfEveryKindOfFile)
{
    // The fourth and fifth cases both mix line ends; the first one met is CRLF in the fourth and
    // LF in the fifth.
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},                     // a last line without an end still counts
        {"a\r\nfirst\nsecond\r\n", {"a", "first\nsecond"}}, // a bare LF belongs to the line
        {"a\nb\r\nc\n", {"a", "b", "c"}},                   // a Linux editor's file: LF ends lines
        {"", {}},
        {"\xE9t\xE9\r\n", {QStringLiteral("\u00E9t\u00E9")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadAllLines(c.bytes), c.lines) << c.bytes.toStdString();
}

TEST(CalTextLineReader, ACrLfPairSplitAcrossReadBlocksIsOneLineEnd)
{
    // With 65535 the CR is at offset 65535 and the LF at 65536, so a block boundary at 65536 parts
    // them; 131071 does the same at 131072.
    for (int length : {65535, 65534, 65536, 131071}) {
        const QByteArray first(length, 'x');
        const QStringList lines = ReadAllLines(first + "\r\nKey=1\r\n");
        // Taking CR and LF as two line ends would add an empty line and give 3.
        ASSERT_EQ(lines.size(), 2) << length;
        EXPECT_EQ(lines[0].size(), length);
        EXPECT_EQ(lines[1], QStringLiteral("Key=1"));
    }
}
