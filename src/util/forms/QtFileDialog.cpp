/*
 * Translates between the program's file dialog request and QFileDialog: ConfigureFileDialog fills
 * the dialog before it runs, and ReadFileDialogChoice takes the path and file type out afterwards.
 * File types are counted from 1 in both directions.
 */
#include "util/forms/QtFileDialog.h"

#include <QFileDialog>

namespace {

QString EitherCasePattern(const QString& pattern)
{
    QString result;
    for (const QChar c : pattern) {
        // Only letters with two cases become a pair in brackets; digits, "*", "." and letters
        // without case are copied unchanged.
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += u'[' + c.toLower() + c.toUpper() + u']';
        else
            result += c;
    }
    return result;
}

} // namespace

QString QtNameFilter(const FileDialogFilter& filter)
{
    QStringList patterns;
    for (const QString& pattern : filter.patterns)
        patterns << EitherCasePattern(pattern);
    return filter.description + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request)
{
    dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);
    QStringList filters;
    for (const FileDialogFilter& filter : request.filters)
        filters << QtNameFilter(filter);
    // The filters must be in the dialog before one can be selected. Index 2 selects filters.at(1);
    // 0 or a number past the end leaves the dialog's own selection.
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    }
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
}

FileDialogChoice ReadFileDialogChoice(const QFileDialog& dialog)
{
    FileDialogChoice choice;
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty())
        choice.path = files.constFirst();
    // With the patterns hidden, the dialog may report the filter as the user
    // reads it, without its trailing patterns.
    const QString selected = dialog.selectedNameFilter();
    const QStringList filters = dialog.nameFilters();
    for (int i = 0; i < filters.size(); ++i) {
        const QString& filter = filters.at(i);
        // Cutting at the last " (" keeps brackets that belong to the description: "Images (8 bit)
        // (*.[tT])" is compared as "Images (8 bit)". If two types read the same, the first one is
        // reported.
        if (selected == filter || selected == filter.left(filter.lastIndexOf(QStringLiteral(" (")))) {
            choice.filterIndex = i + 1;
            break;
        }
    }
    return choice;
}
