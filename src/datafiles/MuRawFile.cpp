#include "datafiles/MuRawFile.h"

#include "processing/LineDecoder.h"

#include <QFile>

MuRawFileSamples ReadMuRawFile(const QString& path, DeviceType model)
{
    MuRawFileSamples read;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return read;
    RawSample sample{};
    while (!in.atEnd()) {
        const QString line = QString::fromLatin1(in.readLine()).trimmed();
        if (!DecodeDataLine(line, model, sample))
            continue;
        ++read.samples;
        read.temperatureSum += sample.Temp;
        for (std::size_t c = 0; c < read.gains.size(); ++c)
            read.gains[c] = sample.Gain[c] % 8;
    }
    return read;
}
