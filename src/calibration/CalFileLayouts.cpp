/*
 * Turns a calibration into the lines of its text file, and tells whether its free texts would
 * survive being read back. CalFileLines picks a layout by device family; the layout appends to one
 * shared list, general values ahead of channel sections, and a closing line follows. The order
 * matters because the reader files a value under the last heading it met. CalFileTextProblem tests
 * the texts that the same layout would write, so a text added to a layout needs its test there.
 * CalFileChannelHeadings serves both the layouts and the loader's search for missing sections.
 */
#include "calibration/CalFileLayouts.h"

#include "calibration/CalFileKeys.h"
#include "calibration/CalFileValueText.h"
#include "calibration/CalibrationDataClass.h"
#include "util/ConversionUtils.h"
#include "util/InstUtils.h"
#include "util/KeyValueLine.h"

namespace {

// The leading tab ends the value for the reader, so the note never becomes part of the number
// before it.
const QString SigmaNote = QStringLiteral("\t//not used by v2.7 and later");

// Image calibrations pad the label with NULs; the text file keeps the text.
QString LabelText(const CalibrationDataClass& cal)
{
    return TrimAtNull(cal.Label);
}

// A text holding a bracketed word moves the reader to that heading; the
// lines after it must still be read in the section they belong to, so the
// section is opened again.
void AddTextLine(QStringList& lines, const QString& key, const QString& text, const QString& section)
{
    // The finished line goes through the parser the reader uses, starting from the current
    // section. If the heading comes back changed, the reader would be led astray in the same way,
    // and the section's heading is written once more.
    const QString line = key + text;
    lines << line;
    QString ignoredKey, ignoredValue, heading = section;
    ParseKeyValueLine(line, ignoredKey, ignoredValue, heading);
    if (heading != section)
        lines << u'[' + section + u']';
}

void AddGeneralLines(QStringList& lines, const CalibrationDataClass& cal, bool corvoLayout,
                     bool fathraNerioLayout)
{
    // ScanCalText recognises a file written by the program by "//Saved by" on this line, and only
    // then insists on the closing [End] line. Rewording that part would let files that were cut
    // short load without complaint.
    lines << QStringLiteral("[General]          //Saved by Keldavine ") + ProgramVersionText;
    lines << "DeviceType=" + DeviceTypeName(cal.DeviceType);
    const QString general = QStringLiteral("General");
    AddTextLine(lines, QStringLiteral("Serial="), cal.SerialNum, general);
    AddTextLine(lines, QStringLiteral("Label="), LabelText(cal), general);
    AddTextLine(lines, QStringLiteral("Config="), cal.ConfigStr, general);
    // A zero depth is left out, except in the Fathra/Nerio layout, which writes the line whatever
    // the value.
    if (cal.MaxDepth != 0 || fathraNerioLayout)
        lines << "MaxDepth=" + DText(cal.MaxDepth);
    lines << "CalTime=" + CalTimeText(cal.CalTime, corvoLayout);
    if (cal.ModificationTime != 0 && !fathraNerioLayout)
        lines << "ModificationTime=" + ModificationTimeText(cal.ModificationTime);
}

// Must be followed directly by the [General] line: the reader adds each line under [Comment] to
// the comment until another heading comes, so a line put in between would become part of it.
void AddCommentLines(QStringList& lines, const CalibrationDataClass& cal)
{
    if (!cal.Comment.isEmpty())
        lines << QStringLiteral("[Comment]") << cal.Comment;
}

// Here c is the record, counted from 0, while the heading counts from 1: record 2 is written under
// "Channel 3", which SectionOfHeading turns back into 2. Gains and offsets count from 1 in both
// the key and the accessor.
void AddLumivaneChannel(QStringList& lines, const CalibrationDataClass& cal, int c, const QString& section,
                        bool offsets)
{
    lines << QString() << u'[' + section + u']';
    AddTextLine(lines, QStringLiteral("Name="), cal.name(c), section);
    for (int g = 1; g <= 5; ++g)
        lines << "Gain" + QString::number(g) + "=" + R6Text(cal.gain(c, g));
    lines << "Mu=" + R6Text(cal.Mu(c));
    lines << "Sigma1=" + R6Text(cal.OldSigmaK1(c)) + SigmaNote;
    // The key numbers run one ahead of the index: Sigma(c, 1) is Sigma2 and Sigma(c, 2) is Sigma3,
    // because Sigma1 is taken by the old value above.
    lines << "Sigma2=" + R6Text(cal.Sigma(c, 1)) << "Sigma3=" + R6Text(cal.Sigma(c, 2));
    lines << "SigmaExp=" + R6Text(cal.SigmaExp(c)) << "RNominal=" + R6Text(cal.RNominal(c));
    lines << "Beta2Bb=" + R6Text(cal.beta2bb(c)) << "MuRho=" + R6Text(cal.MuRho(c));
    lines << "TempCoeff=" + R6Text(cal.bTempCoeff(c));
    if (!offsets)
        return;
    for (int g = 1; g <= 5; ++g)
        lines << "Offset" + QString::number(g) + "=" + DText(cal.DarkOffset(c, g));
    for (int g = 1; g <= 5; ++g)
        lines << "NomOffset" + QString::number(g) + "=" + DText(cal.NomOffset(c, g));
    // FlOffset lines need both conditions: a calibration with offsets and a model with linked
    // channels.
    if (DeviceModelOf(cal.DeviceType).fluorescence != FluorescenceLayout::LinkedChannels)
        return;
    for (int g = 1; g <= 5; ++g)
        lines << "FlOffset" + QString::number(g) + "=" + DText(cal.FlOffset(c, g));
}

void AddLumivaneLayout(QStringList& lines, const CalibrationDataClass& cal)
{
    AddCommentLines(lines, cal);
    AddGeneralLines(lines, cal, false, false);
    // These values still belong to [General], so they have to come before the first channel
    // heading.
    lines << "DepthCal=" + R6Text(cal.DepthCal) << "DepthOff=" + R6Text(cal.DepthOff);
    lines << "CalTemp=" + R6Text(cal.bCalTemp);
    // Decided once for the whole calibration, so its channel sections either all carry offsets or
    // all go without.
    const bool offsets = cal.HasOffsets();
    const QStringList sections = CalFileChannelHeadings(cal.DeviceType);
    for (int c = 0; c < sections.size(); ++c)
        AddLumivaneChannel(lines, cal, c, sections[c], offsets);
}

// The number of channels is passed in because each section holds a row of the cross tables: with 3
// channels, every section gets XS1 to XS3 and XR1 to XR3, written from indices 0 to 2.
void AddNerioChannel(QStringList& lines, const CalibrationDataClass& cal, int c, const QString& section,
                     int channels)
{
    lines << u'[' + section + u']';
    AddTextLine(lines, QStringLiteral("Name="), cal.name(c), section);
    // Brace initialisation accepts only a stored type that fits int32_t without narrowing, so
    // wavelengths go out as whole numbers.
    lines << "Lambda=" + PText(int32_t{cal.lambda(c)});
    lines << "DeltaLambda=" + PText(int32_t{cal.KDeltaLambda(c)}) << "L=" + PText(cal.KL(c));
    lines << "S0=" + PText(cal.KS0(c)) << "R0=" + PText(cal.KR0(c));
    for (int j = 0; j < channels; ++j)
        lines << "XS" + QString::number(j + 1) + "=" + PText(cal.KXS(c, j));
    for (int j = 0; j < channels; ++j)
        lines << "XR" + QString::number(j + 1) + "=" + PText(cal.KXR(c, j));
    for (int i = 0; i <= 5; ++i)
        lines << "kT" + QString::number(i) + "=" + PText(cal.KkT(c, i));
    lines << "P1=" + PText(cal.KP(c, 1)) << "P2=" + PText(cal.KP(c, 2));
    lines << "kTauPX=" + PText(cal.KkTauPX(c));
    for (int i = 0; i <= 5; ++i)
        lines << "kTauP" + QString::number(i) + "=" + PText(cal.KkTauP(c, i));
    lines << "Tau0=" + PText(cal.KTau0(c)) << "TPW=" + PText(cal.KTPW(c)) << QString();
}

// This layout writes no comment, which is why CalFileTextProblem does not test the comment for
// this family.
void AddNerioLayout(QStringList& lines, const CalibrationDataClass& cal)
{
    AddGeneralLines(lines, cal, false, true);
    lines << QString() << QStringLiteral("[Depth]");
    lines << "kp1=" + PText(cal.kp1) << "kp2=" + PText(cal.kp2) << "P0=" + PText(cal.P0);
    lines << "TP0=" + PText(cal.TP0) << "kD1=" + PText(cal.kD1) << "kD2=" + PText(cal.kD2) << QString();
    const QStringList sections = CalFileChannelHeadings(cal.DeviceType);
    const int channels = int(sections.size());
    for (int c = 0; c < channels; ++c)
        AddNerioChannel(lines, cal, c, sections[c], channels);
}

// Scattering and attenuation both use record 0, and keys such as Lambda, DeltaLambda and CalTemp
// occur in both sections. Only the heading tells them apart, so a line moved across it would set
// the other section's value.
void AddCorvoScattering(QStringList& lines, const CalibrationDataClass& cal)
{
    lines << QString() << QStringLiteral("[Scattering]");
    lines << "Lambda=" + DText(cal.lambda(0)) << "DeltaLambda=" + DText(cal.bDeltaLambda(0));
    for (int g = 1; g <= 5; ++g)
        lines << "Gain" + QString::number(g) + "=" + R6Text(cal.gain(0, g));
    for (int g = 1; g <= 5; ++g)
        lines << "Offset" + QString::number(g) + "=" + DText(cal.DarkOffset(0, g));
    lines << "Mu=" + R6Text(cal.Mu(0)) << "Sigma1=" + R6Text(cal.OldSigmaK1(0)) + SigmaNote;
    lines << "Sigma2=" + R6Text(cal.Sigma(0, 1)) << "Sigma3=" + R6Text(cal.Sigma(0, 2));
    // ChiBb carries the same field that the Lumivane layout writes as Beta2Bb.
    lines << "SigmaExp=" + R6Text(cal.SigmaExp(0)) << "ChiBb=" + R6Text(cal.beta2bb(0));
    lines << "TempCoeff=" + R6Text(cal.bTempCoeff(0)) << "CalTemp=" + R6Text(cal.bCalTemp);
    lines << "MuRho=" + R6Text(cal.MuRho(0));
}

void AddCorvoAttenuation(QStringList& lines, const CalibrationDataClass& cal)
{
    lines << QString() << QStringLiteral("[Attenuation]");
    lines << "Lambda=" + DText(cal.KLambda(0)) << "DeltaLambda=" + DText(cal.KDeltaLambda(0));
    lines << "TrNought=" + DText(cal.TrNought(0)) << "TrPure=" + DText(cal.TrPure(0));
    lines << "TrAir=" + DText(cal.TrAir(0));
    // This CalTemp is the attenuation's own temperature, separate from the bCalTemp written under
    // [Scattering].
    lines << "CalTemp=" + R6Text(cal.KCalTemp(0)) << "Path=" + R6Text(cal.KPath(0));
    for (int j = 0; j <= 3; ++j)
        lines << "Chi" + QString::number(j) + "=" + R6Text(cal.KChi(0, j));
    lines << "BetaPure=" + R6Text(cal.betaPure(0));
    for (int i = 0; i <= 5; ++i)
        lines << "TempCoeff" + QString::number(i) + "=" + R6Text(cal.KTempCoeff(0, i));
    lines << "KDepthCoeff0=" + R6Text(cal.KDepthCoeff(0, 0));
    lines << "KDepthThreshold=" + R6Text(cal.KDepthThresh(0, 0));
    lines << "KDepthCoeff1=" + R6Text(cal.KDepthCoeff(0, 1));
}

void AddCorvoLayout(QStringList& lines, const CalibrationDataClass& cal)
{
    AddCommentLines(lines, cal);
    AddGeneralLines(lines, cal, true, false);
    lines << "DepthCal=" + R6Text(cal.DepthCal) << "DepthOff=" + R6Text(cal.DepthOff);
    AddCorvoScattering(lines, cal);
    AddCorvoAttenuation(lines, cal);
}

QString CommentProblem(const QString& comment)
{
    if (comment.contains(u'\r'))
        return QStringLiteral("The comment holds a carriage return, which a calibration file cannot hold.");
    // The comment is written as one line (its line breaks are bare LFs), which
    // the reader appends only while it stays under the "Comment" heading.
    QString key, value, heading = QStringLiteral("Comment");
    ParseKeyValueLine(comment, key, value, heading);
    // An opening bracket is tested by itself because ParseLineIntoCalClass never adds a line that
    // starts with one to the comment, whatever the heading is.
    if (comment.startsWith(u'[') || heading != QLatin1String("Comment"))
        return QStringLiteral("The comment cannot begin with \"[\" or hold a word in square brackets.");
    // Keys are applied under the [Comment] heading too, so a comment beginning "Serial=" would
    // also set the serial number. A key the reader does not know does no harm and passes.
    if (IsCalFileKey(key))
        return "The comment cannot begin with \"" + key + "=\", which reads as a calibration value.";
    return QString();
}

// The reader ends a value at a control character, "//" or ",".
QString ValueProblem(const QString& what, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 32)
            return what + QStringLiteral(" cannot hold tabs, line breaks or other control characters.");
    }
    // A label "A,B" would come back as "A".
    if (text.contains(u',') || text.contains(QLatin1String("//")))
        return what + QStringLiteral(" cannot hold \",\" or \"//\".");
    return QString();
}

// The reader trims a value of its blanks, so a text that begins or ends with
// one would come back without it; a serial number or a configuration ID that
// changed so names another sensor.
QString IdentificationProblem(const QString& what, const QString& text)
{
    // The test for empty comes first because front() and back() need at least one character; an
    // empty text is accepted.
    if (!text.isEmpty() && (text.front() == u' ' || text.back() == u' '))
        return what + QStringLiteral(" cannot begin or end with a blank.");
    return ValueProblem(what, text);
}

// A bracketed word in a name would move the name itself, and the channel's
// values after it, to another record.
QString NameProblem(const CalibrationDataClass& cal, int c)
{
    const QString what = "The name of channel " + QString::number(c + 1);
    // "Channel" merely stands in for the real section heading; what counts is whether the parser
    // changes it.
    QString key, value, heading = QStringLiteral("Channel");
    ParseKeyValueLine("Name=" + cal.name(c), key, value, heading);
    if (heading != QLatin1String("Channel"))
        return what + QStringLiteral(" cannot hold a word in square brackets.");
    return ValueProblem(what, cal.name(c));
}

// The Corvo layout writes no channel names: they follow from the wavelengths.
int WrittenNameCount(const CalibrationDataClass& cal)
{
    // The counts have to match the sections CalFileChannelHeadings lists for these two families,
    // or a name would be written without having been tested.
    switch (FamilyOf(cal.DeviceType)) {
    case DeviceFamily::Lumivane:
        return NumChannels(cal.DeviceType);
    case DeviceFamily::FathraNerio:
        return NumNerioChannels(cal.DeviceType);
    case DeviceFamily::Corvo:
    case DeviceFamily::None:
        break;
    }
    return 0;
}

} // namespace

// Returns the first problem found: each later test runs only while the text is still empty, in the
// order comment, label, serial number, configuration ID, names.
QString CalFileTextProblem(const CalibrationDataClass& cal)
{
    const DeviceFamily family = FamilyOf(cal.DeviceType);
    const bool hasComment = family == DeviceFamily::Lumivane || family == DeviceFamily::Corvo;
    const bool hasGeneral = family != DeviceFamily::None;
    QString problem = hasComment && !cal.Comment.isEmpty() ? CommentProblem(cal.Comment) : QString();
    if (problem.isEmpty() && hasGeneral)
        problem = ValueProblem(QStringLiteral("The label"), LabelText(cal));
    if (problem.isEmpty() && hasGeneral)
        problem = IdentificationProblem(QStringLiteral("The serial number"), cal.SerialNum);
    if (problem.isEmpty() && hasGeneral)
        problem = IdentificationProblem(QStringLiteral("The configuration ID"), cal.ConfigStr);
    for (int c = 0; problem.isEmpty() && c < WrittenNameCount(cal); ++c)
        problem = NameProblem(cal, c);
    return problem;
}

// Each heading must lead SectionOfHeading back to the record the layout writes there: "Attenuation
// 12" gives 12 from its last two characters, hence record 11. The loader refuses a text in which
// one of these sections gives no value.
QStringList CalFileChannelHeadings(DeviceType type)
{
    QStringList headings;
    switch (FamilyOf(type)) {
    case DeviceFamily::Lumivane:
        for (int c = 1; c <= NumChannels(type); ++c)
            headings << "Channel " + QString::number(c);
        break;
    case DeviceFamily::FathraNerio:
        for (int c = 1; c <= NumNerioChannels(type); ++c)
            headings << "Attenuation " + QString::number(c);
        break;
    case DeviceFamily::Corvo:
        headings << QStringLiteral("Scattering") << QStringLiteral("Attenuation");
        break;
    case DeviceFamily::None:
        break;
    }
    return headings;
}

// Does not test the texts itself; a caller that needs them to read back unchanged has to ask
// CalFileTextProblem first.
QStringList CalFileLines(const CalibrationDataClass& cal)
{
    QStringList lines;
    switch (FamilyOf(cal.DeviceType)) {
    case DeviceFamily::Lumivane:
        AddLumivaneLayout(lines, cal);
        break;
    case DeviceFamily::FathraNerio:
        AddNerioLayout(lines, cal);
        break;
    case DeviceFamily::Corvo:
        AddCorvoLayout(lines, cal);
        break;
    case DeviceFamily::None:
        break;
    }
    // Has to stay the last line, since its presence is what shows the loader that the file is
    // whole.
    lines << QStringLiteral("[End]");
    return lines;
}
