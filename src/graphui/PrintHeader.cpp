/*
 * Builds the texts of a printed chart from the window's record and legend without changing either.
 * PrintHeaderLines puts the title first, then adds the results of PrintFileLine and
 * PrintIdentificationLine, which return an empty string when they have nothing to say.
 * PrintLegendRows works apart from these and takes no options, so honouring the legend choice is
 * up to its caller.
 */
#include "graphui/PrintHeader.h"

#include "calibration/CalibrationDataClass.h"
#include "chart/ChannelLegend.h"
#include "instrument/WindowContext.h"
#include "util/PathUtils.h"

#include <QLocale>

namespace {

QString NameOf(const QString& path)
{
    return GetBaseName(path) + u'.' + GetExtension(path);
}

} // namespace

QString PrintFileLine(const WindowContext& window, const PrintOptions& options)
{
    const LogFileSet& files = window.Record.Files;
    QString line;
    if (options.dataFile) {
        // A raw file wins when both names are set.
        if (!files.LoadedRawFile.isEmpty())
            line = QStringLiteral("File: '%1'").arg(NameOf(files.LoadedRawFile));
        else if (!files.LoadedDatFile.isEmpty())
            line = QStringLiteral("File: %1").arg(NameOf(files.LoadedDatFile));
    }
    // A calibrated file carries its calibration inside: no calibration name.
    const CalibrationDataClass* calibration = window.Record.Calibration.get();
    // A missing calibration gives an empty source, which the test below treats like a calibration
    // that came from no file.
    const QString source = calibration ? calibration->SourceFile() : QString();
    if (options.calFile && files.LoadedDatFile.isEmpty() && !source.isEmpty()) {
        // The calibration can stand alone when the data file is not asked for, so the separator
        // depends on what is already in the line.
        if (!line.isEmpty())
            line += QStringLiteral(" / ");
        line += QStringLiteral("Cal: '%1'").arg(NameOf(source));
    }
    return line;
}

QString PrintIdentificationLine(const WindowContext& window, const PrintOptions& options,
                                const QDateTime& now)
{
    const InstrumentRecord& record = window.Record;
    QString line;
    if (options.instrument) {
        const bool showsFile = !record.Files.LoadedRawFile.isEmpty() || !record.Files.LoadedDatFile.isEmpty();
        // A loaded file may come from another sensor than the window's own, so its identity goes
        // first. Only this branch drops an unknown serial; the window's own serial is printed as
        // it stands.
        if (showsFile) {
            const InstrumentIdentity& sensor = record.Files.LoadedInstrument;
            line = DeviceTypeName(sensor.DeviceType);
            if (sensor.Serial != QLatin1String("unknown"))
                line += u' ' + sensor.Serial;
        } else {
            line = DeviceTypeName(record.Instrument.DeviceType) + u' ' + record.Instrument.Serial;
        }
    }
    if (options.date) {
        if (!line.isEmpty())
            line += QStringLiteral(" / ");
        line += QLocale().toString(now.date(), QStringLiteral("dd MMM yyyy"));
        if (options.time)
            line += u' ' + now.time().toString(QStringLiteral("HH:mm:ss"));
    }
    return line;
}

QStringList PrintHeaderLines(const WindowContext& window, const PrintOptions& options, const QDateTime& now)
{
    QStringList lines;
    // Splitting keeps empty parts: an empty title still gives one blank line, and a blank line
    // inside a title keeps its place.
    if (options.title)
        lines << options.titleText.split(u'\n'); // a title of several lines, each centred
    // Empty results are dropped here because the page layout gives each line in the list a full
    // line of height.
    for (const QString& line :
         {PrintFileLine(window, options), PrintIdentificationLine(window, options, now)})
        if (!line.isEmpty())
            lines << line;
    return lines;
}

std::vector<PrintLegendRow> PrintLegendRows(const WindowContext& window)
{
    std::vector<PrintLegendRow> rows;
    const ChannelLegend* legend = window.Plot.Legend;
    if (!legend)
        return rows;
    // A row that is ticked but not enabled is left out.
    for (int row = 0; row < LegendChannelCount; ++row)
        if (legend->IsRowEnabled(row) && legend->IsChecked(row))
            rows.push_back({legend->ChannelText(row), legend->ButtonColor(row)});
    return rows;
}
