// The line reader of calibration texts at its block boundaries. The reader
// takes its device in blocks; here the device hands out at most a few bytes
// per read (the first byte of the input picks how many), so every line end of
// the input meets a boundary somewhere. The lines must be exactly those read
// from the whole text at once: a CR LF split between two blocks must neither
// lose nor repeat a byte.
#include "FuzzSupport.h"
#include "calibration/CalTextLineReader.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringList>
#include <cstdlib>
#include <cstring>

namespace {

class TrickleDevice final : public QIODevice {
public:
    TrickleDevice(const QByteArray& bytes, qint64 chunk) : m_bytes(bytes), m_chunk(chunk)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = qMin(qMin(maxSize, m_chunk), m_bytes.size() - m_pos);
        std::memcpy(data, m_bytes.constData() + m_pos, static_cast<size_t>(count));
        m_pos += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_chunk;
    qint64 m_pos = 0;
};

QStringList ReadAllLines(QIODevice& device)
{
    CalTextLineReader reader(device);
    QStringList lines;
    QString line;
    while (reader.ReadLine(line))
        lines.append(line);
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Short texts reach every boundary case; long ones only slow the run down,
    // as every read of the reader costs a block-sized buffer.
    if (size == 0 || size > 96)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QBuffer whole;
    whole.setData(input);
    whole.open(QIODevice::ReadOnly);
    TrickleDevice trickle(input, 1 + data[0] % 64);
    if (ReadAllLines(trickle) != ReadAllLines(whole))
        std::abort();
    return 0;
}
