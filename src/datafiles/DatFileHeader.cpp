/*
 * Builds the text that stands in front of a calibrated file's data lines and writes it to an open
 * device. DatHeaderLines puts the sections together in a fixed order and reads the shared sigma
 * and bb parameters at the moment of the call, so these must be in force before it runs.
 * DatHeaderText turns its lines into bytes, and WriteDatHeader sends them in one write, stamped
 * with the current time. The model's DatForm decides both the sigma section and the column
 * headings, which have to follow the order in which AppendDatLine writes the values.
 */
#include "datafiles/DatFileHeader.h"

#include "calibration/CalibrationDataClass.h"
#include "datafiles/UserHeader.h"
#include "optics/ProcessingParams.h"
#include "util/ConversionUtils.h"
#include "util/InstUtils.h"

#include <QIODevice>
#include <QLocale>

namespace {

// The first character of a regional format pattern that is not part of a
// field: the separator the user's dates or times are written with.
QString SeparatorOf(const QString& pattern, const QString& fallback)
{
    // "dd.MM.yyyy" gives "." and "h:mm AP" gives ":". Only the first separator counts, and a
    // pattern of letters, quotes and blanks alone ends in the fallback.
    for (const QChar c : pattern) {
        if (!c.isLetter() && c != u'\'' && !c.isSpace())
            return QString(c);
    }
    return fallback;
}

// Single-precision parameters with at most 7 significant digits, in the
// user's regional format like the dialogs that edit them.
QString SingleParamText(float value)
{
    // Seven digits hide the noise of widening to double: 0.1f prints as 0.1, not 0.10000000149.
    // Without the option 1234.5 could come out as "1,234.5".
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(value), 'g', 7).trimmed();
}

QString DoubleParamText(double value)
{
    return DoubleToText(value).trimmed();
}

QString FlagWord(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The Lumivane's sigma parameters, which a c-Corvo uses too when told to
// estimate its attenuation the Lumivane way; else the c-Corvo's fraction of c.
void AppendSigmaSection(QStringList& lines, DatForm form)
{
    const SigmaParams& sigma = SigmaParamsInUse();
    if (form == DatForm::Lumivane || (form == DatForm::CorvoAttenuation && sigma.cUseLV)) {
        lines << QStringLiteral("[SigmaParams]") << QStringLiteral("ad400=") + DoubleParamText(sigma.ad400);
        // One of the two keys is written, never both: the table's file name when UsesTableFile
        // accepts the value, else the number itself.
        if (UsesTableFile(sigma.aStarValue))
            lines << QStringLiteral("aStarFile=") + sigma.aStarFile;
        else
            lines << QStringLiteral("aStarValue=") + DoubleParamText(sigma.aStarValue);
        lines << QStringLiteral("awFile=Keldavine.exe");
        if (UsesTableFile(sigma.bbTildeValue))
            lines << QStringLiteral("bbTildeFile=") + sigma.bbTildeFile;
        else
            lines << QStringLiteral("bbTildeValue=") + DoubleParamText(sigma.bbTildeValue);
        lines << QStringLiteral("C=") + DoubleParamText(sigma.C)
              << QStringLiteral("gammad=") + DoubleParamText(sigma.gammad)
              << QStringLiteral("gammay=") + DoubleParamText(sigma.gammay);
    } else if (form == DatForm::CorvoAttenuation) {
        // Reached only when cUseLV is off. The forms that match neither branch get no
        // "[SigmaParams]" line at all.
        lines << QStringLiteral("[SigmaParams]") << QStringLiteral("p=") + DoubleParamText(sigma.p);
    }
}

QString PureWaterModelName(const bbPrefs& prefs)
{
    // The flags are tested in order and the first one set wins. With none set the name is empty,
    // and the header holds "PureWaterModel=" with nothing behind it.
    if (prefs.MorelFresh)
        return QStringLiteral("MorelFresh");
    if (prefs.MorelSalt)
        return QStringLiteral("MorelSalt");
    if (prefs.VarkonRecommended)
        return QStringLiteral("VarkonRecommended");
    if (prefs.CustomPure)
        return QStringLiteral("Custom");
    return QString();
}

void AppendBbSection(QStringList& lines, DeviceType deviceType)
{
    if (NumChannels(deviceType) < 1)
        return;
    const bbPrefs& prefs = BbPrefsInUse();
    // The value of chi is either a number or the word FromCalFile, so whoever reads the key must
    // expect both.
    lines << QStringLiteral("[bbParams]") << QStringLiteral("PureWaterModel=") + PureWaterModelName(prefs)
          << QStringLiteral("bb0=") + SingleParamText(prefs.bb0)
          << QStringLiteral("beta0=") + SingleParamText(prefs.beta0)
          << QStringLiteral("lambda0=") + SingleParamText(prefs.lambda0)
          << QStringLiteral("gammaLambda=") + SingleParamText(prefs.gammaLambda)
          << (prefs.useCalFileChi ? QStringLiteral("chi=FromCalFile")
                                  : QStringLiteral("chi=") + SingleParamText(prefs.chi));
}

QString LumivaneHeadings(const CalibrationDataClass& calibration, bool includeBeta)
{
    // Channels run innermost, then the suffix, then the prefix. Two channels named x and y give
    // ",x,y,xuncorr,yuncorr" and, with beta, ",betax,betay,betaxuncorr,betayuncorr": the order
    // bbSigma, bb, betaSigma, beta of the data lines.
    const int count = NumChannels(calibration.DeviceType);
    QString text;
    for (const QString& prefix : {QString(), QStringLiteral("beta")}) {
        for (const QString& suffix : {QString(), QStringLiteral("uncorr")}) {
            for (int i = 0; i < count; ++i)
                text += u',' + prefix + calibration.name(i) + suffix;
        }
        // Leaving after the empty prefix drops the beta half.
        if (!includeBeta)
            break;
    }
    return text;
}

QString CorvoHeadings(const CalibrationDataClass& calibration, DatForm form, bool includeBeta)
{
    const QString n0 = calibration.name(0);
    QString text = u',' + n0 + u',' + n0 + QStringLiteral("u,");
    // Name 2 stands before name 1 because the data line holds K ahead of Attenuation[13]; swapping
    // them would put each heading over the other's values.
    if (form == DatForm::CorvoAbsorption)
        text += calibration.name(2) + u',' + calibration.name(1);
    else
        text += calibration.name(1);
    if (includeBeta)
        text += QStringLiteral(",beta") + n0 + QStringLiteral(",beta") + n0 + QStringLiteral("u,");
    return text;
}

} // namespace

QString CreationDateText(const QDateTime& now)
{
    const QLocale locale;
    // Only the separators follow the region. The order stays month, day, year, so 31 December 2009
    // reads "12.31.09" where dates are written with dots.
    const QString dateSeparator = SeparatorOf(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
    const QString timeSeparator = SeparatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
    const QDate date = now.date();
    const QTime time = now.time();
    // The remainder shortens the year to two digits: 2009 becomes 9 and is padded to "09".
    auto two = [](int value) { return QStringLiteral("%1").arg(value % 100, 2, 10, QChar(u'0')); };
    return two(date.month()) + dateSeparator + two(date.day()) + dateSeparator + two(date.year()) + u' ' +
           two(time.hour()) + timeSeparator + two(time.minute()) + timeSeparator + two(time.second());
}

QString DatColumnHeadings(const CalibrationDataClass& calibration, bool includeBeta)
{
    const DatForm form = DeviceModelOf(calibration.DeviceType).datForm;
    QString text = QStringLiteral("Time,Depth");
    switch (form) {
    case DatForm::Lumivane:
        text += LumivaneHeadings(calibration, includeBeta);
        break;
    case DatForm::CorvoAbsorption:
    case DatForm::CorvoAttenuation:
        text += CorvoHeadings(calibration, form, includeBeta);
        break;
    case DatForm::Attenuation:
        for (int i = 0; i < NumNerioChannels(calibration.DeviceType); ++i)
            text += u',' + calibration.name(i);
        // The temperature closes the line, behind the channels, as AppendNerioColumns writes it.
        text += QStringLiteral(",IntT");
        break;
    case DatForm::None:
        break;
    }
    return text;
}

QStringList DatHeaderLines(const CalibrationDataClass& calibration, const QString& dataSource,
                           const QDateTime& now)
{
    const DeviceType type = calibration.DeviceType;
    const QString model = DeviceTypeName(type);
    QStringList lines = UserHeaderLines();
    // For a live log, or a calibration without a source file, the model's name fills the source
    // keys, so they are not left empty for want of a file.
    lines << QStringLiteral("[Header]") << QStringLiteral("KeldavineVersion=") + ProgramVersionText
          << QStringLiteral("CreationDate=") + CreationDateText(now) << QStringLiteral("FileType=dat")
          << QStringLiteral("DeviceType=") + model
          << QStringLiteral("DataSource=") + (dataSource.isEmpty() ? model : dataSource)
          << QStringLiteral("CalSource=") +
                 (calibration.SourceFile().isEmpty() ? model : calibration.SourceFile())
          << QStringLiteral("Serial=") + calibration.SerialNum
          << QStringLiteral("Config=") + calibration.ConfigStr;
    const DeviceModel& device = DeviceModelOf(type);
    AppendSigmaSection(lines, device.datForm);
    // This key has no section of its own: it falls under "[SigmaParams]" when that was written,
    // else under "[Header]". It must therefore be looked up by its key, not by its section.
    // Channel 0 speaks for the whole calibration.
    lines << QStringLiteral("ExponentialFit=") + FlagWord(calibration.UseSigmaExp(0));
    AppendBbSection(lines, type);
    lines << QStringLiteral("[Channels]");
    // The number of names comes from the model table, not from NumChannels. The quotes keep blanks
    // and commas inside a name, and SplitQuotedFields takes them off again.
    for (int i = 0; i < device.headerChannels; ++i)
        lines << u'"' + calibration.name(i) + u'"';
    lines << QStringLiteral("[ColumnHeadings]")
          << DatColumnHeadings(calibration, BbPrefsInUse().IncludeBetaInDatFiles) << QStringLiteral("[Data]");
    return lines;
}

QByteArray DatHeaderText(const CalibrationDataClass& calibration, const QString& dataSource,
                         const QDateTime& now)
{
    QByteArray text;
    // The line ends are added here alone, so the lines from DatHeaderLines must not carry any.
    for (const QString& line : DatHeaderLines(calibration, dataSource, now))
        text += line.toLatin1() + "\r\n";
    return text;
}

bool WriteDatHeader(const CalibrationDataClass& calibration, const QString& dataSource, QIODevice* file)
{
    // Having no file counts as success, so a caller that keeps no file sees no failure.
    if (!file)
        return true;
    const QByteArray text = DatHeaderText(calibration, dataSource, QDateTime::currentDateTime());
    // A partial write fails the comparison just as an error result of -1 does.
    return file->write(text) == text.size();
}
