/*
 * Builds the about box's texts from the program's folders, version and process state. Nothing is
 * kept between calls, so each call shows the state of that moment, and the caller passes in the
 * instance number and whether another copy was running.
 */
#include "app/AboutBoxTexts.h"

#include "util/ConversionUtils.h"
#include "util/PathUtils.h"
#include "util/ProgramFolders.h"
#include "util/ProgramVersion.h"

#include <QCoreApplication>
#include <QDir>

const char ProgramMakerName[] = "The Keldavine developers";
const char ProgramRightsNotice[] =
    "Copyright \u00a9 2026 the Keldavine developers. Keldavine is free software: you may share and change "
    "it under the GNU General Public License, version 3 or later. It comes with no warranty.";
// A reserved example domain until the project has a web site of its own.
const char ProgramWebAddress[] = "https://keldavine.example.org/";

QString AboutVersionText()
{
    return QStringLiteral("Version ") + QString::fromLatin1(ProgramVersionText);
}

QString AboutAppDirText()
{
    return BreakablePath(GetAppPath());
}

QString AboutTempDirText(int instanceNumber)
{
    const QString folder = GetLongFolderName(GetTempFolder());
    // An empty long name falls back to the folder as GetTempFolder gave it, so the box does not
    // lose the path.
    QString text = BreakablePath(folder.isEmpty() ? GetTempFolder() : folder);
    if (instanceNumber >= 2)
        text += QStringLiteral("\nInstance ") + LeadingBlankNumberText(instanceNumber);
    return text;
}

QString AboutDiagnosticText(bool prevInstance)
{
    // The process id goes through a double, which holds whole numbers exactly up to 2^53.
    return QStringLiteral("Prev Instance: ") +
           (prevInstance ? QStringLiteral("True") : QStringLiteral("False")) +
           QStringLiteral("\nCurrent directory: ") + QDir::currentPath() + QStringLiteral("\nhandle: ") +
           LeadingBlankNumberText(double(QCoreApplication::applicationPid()));
}
