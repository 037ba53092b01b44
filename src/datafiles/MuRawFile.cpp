#include "datafiles/MuRawFile.h"

#include "datafiles/CutLineFilter.h"
#include "datafiles/RawFileReader.h"
#include "processing/LineDecoder.h"

#include <QFile>

// The file is the raw log of the stepping run: header lines ended by CR LF,
// then each step's distance and the sensor's line as it came, ended by the
// sensor's CR alone. Every line end counts, as in any raw file.
MuRawFileSamples ReadMuRawFile(const QString& path, DeviceType model)
{
    MuRawFileSamples read;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return read;
    RawFileReader reader(in);
    CutLineFilter cutLine;
    QString text;
    RawSample sample{};
    while (reader.ReadLine(text)) {
        const QString line = text.trimmed();
        if (!cutLine.Passes(line, reader.LineEnded()) || !DecodeDataLine(line, model, sample))
            continue;
        ++read.samples;
        read.temperatureSum += sample.Temp;
        for (std::size_t c = 0; c < read.gains.size(); ++c)
            read.gains[c] = sample.Gain[c] % 8;
    }
    return read;
}
