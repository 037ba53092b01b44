#pragma once
// Number text of the data lines of calibrated (".dat") and decimal (".dec")
// files: "." as decimal point whatever the regional settings, no blanks, no
// group separators; doubles with up to 15 significant digits, singles with up
// to 7. The lines are built as Latin-1 bytes because a conversion writes
// millions of them.

#include <QByteArray>
#include <cstdint>
#include <span>

// The text written for a value that cannot be computed. The program marks such
// values with 1E+308, which no single-precision column can hold; writing the
// marker itself keeps every line complete and every column a number that
// reads back as the marker.
inline constexpr char DatNotComputedText[] = "1E+308";

// The four characters "e-XX" of a decimal exponent from -1 to -99, the first
// in the lowest byte.
constexpr uint32_t NegativeExponentText(int exponent)
{
    return uint32_t('e') | uint32_t('-') << 8 | uint32_t('0' + -exponent / 10) << 16 |
           uint32_t('0' + -exponent % 10) << 24;
}

// Room that the text of one number needs.
inline constexpr int DataNumberRoom = 40;

// Each writes one number at out and returns the position after it. Values
// that are not finite, or that lie outside the range of their column (a single
// holds about 3.4E+38), are written as DatNotComputedText.
char* WriteDouble(char* out, double value);
char* WriteSingle(char* out, double value);
char* WriteInteger(char* out, int64_t value);

// Writes the text of data lines straight into the end of the target: it makes
// room there in blocks and sets the target's size to the text written on Flush
// and at its end. Until then the target holds unwritten bytes after its text.
class DataLineBuffer {
public:
    explicit DataLineBuffer(QByteArray& target) : m_target(target) { Grow(); }
    ~DataLineBuffer() { Flush(); }
    DataLineBuffer(const DataLineBuffer&) = delete;
    DataLineBuffer& operator=(const DataLineBuffer&) = delete;

    void Double(double value) { m_end = WriteDouble(Room(), value); }
    void Single(double value) { m_end = WriteSingle(Room(), value); }
    void Integer(int64_t value) { m_end = WriteInteger(Room(), value); }
    // The same, each followed by ",".
    void DoubleField(double value) { Comma(WriteDouble(Room(), value)); }
    void SingleField(double value) { Comma(WriteSingle(Room(), value)); }
    void IntegerField(int64_t value) { Comma(WriteInteger(Room(), value)); }
    // SingleField for each value in turn: the same text, with the room for all
    // of them made at once.
    void SingleFields(std::span<const double> values);
    void Text(const char* text);
    void LineEnd();
    void Flush();

private:
    char* Room()
    {
        if (m_end + DataNumberRoom + 2 > m_limit)
            Grow();
        return m_end;
    }
    void Comma(char* end)
    {
        *end = ',';
        m_end = end + 1;
    }
    // Room for at least one more number, or for `room` characters, after the
    // text written.
    void Grow(qsizetype room = 0);

    QByteArray& m_target;
    char* m_end = nullptr;
    char* m_limit = nullptr;
};

// One number appended to a text; the Field forms add a ",".
void AppendDouble(QByteArray& line, double value);
void AppendSingle(QByteArray& line, double value);
void AppendInteger(QByteArray& line, int64_t value);
void AppendDoubleField(QByteArray& line, double value);
void AppendSingleField(QByteArray& line, double value);
void AppendIntegerField(QByteArray& line, int64_t value);

inline void AppendLineEnd(QByteArray& line)
{
    line.append("\r\n", 2);
}
