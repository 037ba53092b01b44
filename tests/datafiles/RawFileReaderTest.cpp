#include "datafiles/RawFileReader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QStringList>

namespace {

QStringList ReadAll(const QByteArray& bytes, QList<qint64>* positions = nullptr)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    RawFileReader reader(buffer);
    QStringList lines;
    QString line;
    while (reader.ReadLine(line)) {
        lines << line;
        if (positions)
            *positions << reader.Position();
    }
    return lines;
}

TEST(RawFileReader, EachLineEndEndsOneLine)
{
    const std::pair<QByteArray, QStringList> cases[] = {
        {"a\rb\r\nc\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb\r", {"a", "", "b"}},
        {"\n\n", {"", ""}},
        {"\r\r\n", {"", ""}},
        {"", {}},
        {"last line without end", {"last line without end"}},
    };
    for (const auto& [bytes, lines] : cases)
        EXPECT_EQ(ReadAll(bytes), lines) << bytes.toStdString();
}

TEST(RawFileReader, EachLineKnowsWhereItBegins)
{
    // Behind a CR LF the next line begins after the LF, though the LF is
    // only consumed with that line.
    QByteArray data = "ab\r\ncd\r\ref\ng";
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    RawFileReader reader(buffer);
    QList<qint64> starts;
    QString line;
    while (reader.ReadLine(line))
        starts << reader.LineStart();
    EXPECT_EQ(starts, (QList<qint64>{0, 4, 7, 8, 11}));
}

TEST(RawFileReader, BytesAreLatin1Characters)
{
    EXPECT_EQ(ReadAll("caf\xe9\xb0\r"), QStringList{QString::fromUtf8("café°")});
}

TEST(RawFileReader, CarriageReturnAndLineFeedSplitAcrossBlocks)
{
    // The reader works in 64 KiB blocks; here the CR of "abc" is the last byte
    // of the first block and its LF the first of the next, which must not give
    // an extra empty line.
    QByteArray data = QByteArray("ab\r\n").repeated(16383) + "abc\r";
    ASSERT_EQ(data.size(), 65536);
    data += "\nnext\r\n";
    QList<qint64> positions;
    const QStringList lines = ReadAll(data, &positions);
    ASSERT_EQ(lines.size(), 16385);
    EXPECT_EQ(lines[16383], "abc");
    EXPECT_EQ(lines[16384], "next");
    EXPECT_EQ(lines.count(QString()), 0);
    // The LF of a CR LF is taken with the next line.
    EXPECT_EQ(positions[16383], 65536);
    EXPECT_EQ(positions.last(), data.size() - 1);
}

// Binary noise without line ends must not be collected into one huge line.
TEST(RawFileReader, OverlongLinesComeBackEmpty)
{
    QByteArray data(1 << 20, '\x01');
    data += "\r*D good line\r";
    EXPECT_EQ(ReadAll(data), (QStringList{"", "*D good line"}));
    EXPECT_EQ(ReadAll(QByteArray(4096, 'a') + "\r").first().size(), 4096);
}

} // namespace
