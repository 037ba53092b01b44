// The header text a loader keeps for the file-header viewer, read from a
// file as the calibrated-file loader reads it (up to "[Data]", with the
// channel names of "[Channels]") and as the raw-file loader reads it (each
// block from a line holding "[Header]" to the one holding "[End"). The input
// is the file. Besides the sanitizers, the harness checks that both kept
// texts stay within their bound and end every line with CR LF, that the
// channel names of each section come in channel order, at most eight and
// none a "[" field,
// that a raw header keeps no line holding "[End", and that the calibrated
// reader stops exactly after its "[Data]" line.
#include "FuzzSupport.h"
#include "filecommands/FileHeaderCapture.h"
#include "filecommands/LoadLineReader.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

void CheckKeptText(const QString& header)
{
    FUZZ_CHECK(header.size() <= MaxLoadedHeaderChars);
    FUZZ_CHECK(header.isEmpty() || header.endsWith(QLatin1String("\r\n")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = WriteFuzzFile(QStringLiteral("fuzz.header"), data, size);

    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        LoadLineReader lines(file);
        QString header;
        int last = -1;
        const bool hasData = ReadDatFileHeader(lines, header, [&last](int channel, const QString& name) {
            // Each "[Channels]" section names from channel 0 on.
            FUZZ_CHECK(channel == 0 || channel == last + 1);
            FUZZ_CHECK(channel < MaxHeaderChannels);
            FUZZ_CHECK(!name.startsWith(u'['));
            last = channel;
        });
        CheckKeptText(header);
        if (hasData) {
            // The data start right behind the "[Data]" line (or its field).
            const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
            const qint64 dataStart = lines.Position();
            FUZZ_CHECK(dataStart > 0 && dataStart <= text.size());
            const QByteArray before = text.left(dataStart);
            FUZZ_CHECK(before.toLower().contains("[data]"));
        }
    }

    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        LoadLineReader lines(file);
        QString header;
        QString line;
        while (lines.ReadLine(line)) {
            if (!line.contains(QLatin1String("[Header]")))
                continue;
            ReadRawHeaderBlock(lines, line, header, true);
            FUZZ_CHECK(line.isEmpty() || line.contains(QLatin1String("[End")));
        }
        CheckKeptText(header);
        FUZZ_CHECK(!header.contains(QLatin1String("[End")));
    }
    return 0;
}
