/*
 * Lists a folder's files by two tests in turn: the name against a wildcard pattern, then, when
 * filtering, the probed type and serial number against those of the calibration file. The
 * calibration's identity and the pattern's expression are worked out before the loop and reused
 * for each name.
 */
#include "filecommands/BatchListing.h"

#include "calibration/CalFileReader.h"
#include "datafiles/DataFileProbes.h"
#include "util/PathUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QRegularExpression PatternExpression(const QString& pattern)
{
    // All characters but the two wildcards are escaped, and the anchoring makes the whole name
    // count: "run*.raw" becomes "run.*\.raw", which takes "run12.raw" but not "run12.raw.bak".
    QString expression;
    for (const QChar c : pattern) {
        if (c == u'*')
            expression += QStringLiteral(".*");
        else if (c == u'?')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

// The model and serial number the files must fit; DeviceUnknown and "" fit
// every file.
struct CalibrationIdentity {
    DeviceType type = DeviceUnknown;
    QString serial;
};

CalibrationIdentity IdentityOf(const QString& calFile)
{
    CalibrationIdentity identity;
    // An unreadable file is not probed (the probe would fail with a reason
    // nobody asked for); here it only lets every file through.
    const QFileInfo info(calFile);
    OperationResult opened;
    if (!calFile.isEmpty() && info.isFile() && info.isReadable())
        identity.type = GetCalFileDeviceType(calFile, identity.serial, opened);
    // Without a known model the serial number must not filter either, or files would be refused on
    // half an identity.
    if (identity.type == DeviceUnknown)
        identity.serial.clear();
    return identity;
}

bool FitsCalibration(const QString& path, const CalibrationIdentity& calibration)
{
    QString fileType;
    QString serial;
    const DeviceType type = ProbeFileType(path, fileType, serial);
    return DeviceTypesMatch(type, calibration.type) && fileType == QLatin1String("raw") &&
           SerialNumbersMatch(serial, calibration.serial);
}

} // namespace

bool FileNameMatchesPattern(const QString& name, const QString& pattern)
{
    // As an expression "*.*" would demand a point and so refuse a name like "README"; hence the
    // shortcut.
    if (pattern.isEmpty() || pattern == QLatin1String("*.*"))
        return true;
    return PatternExpression(pattern).match(name).hasMatch();
}

QStringList ListEligibleFiles(const BatchListingInputs& inputs,
                              const std::function<void(const QString&)>& added)
{
    QStringList listed;
    if (inputs.sourceFolder.isEmpty() || !DirExists(inputs.sourceFolder))
        return listed;
    const QString folder = AddBackslash(inputs.sourceFolder);
    const bool filtering = inputs.filter && !inputs.decimal;
    const CalibrationIdentity calibration = filtering ? IdentityOf(inputs.calFile) : CalibrationIdentity();
    // The same shortcut as in FileNameMatchesPattern, repeated here so that the expression is
    // built once rather than for each name; the two must stay in step.
    const bool matchAll = inputs.pattern.isEmpty() || inputs.pattern == QLatin1String("*.*");
    const QRegularExpression pattern = PatternExpression(inputs.pattern);

    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        // The name is tested first, which spares the files it rules out the probe in
        // FitsCalibration.
        if (!matchAll && !pattern.match(name).hasMatch())
            continue;
        if (filtering && !FitsCalibration(folder + name, calibration))
            continue;
        listed << name;
        if (added)
            added(name);
    }
    return listed;
}
