#pragma once
// Which raw files of a folder the batch dialog offers for conversion. A
// listing is read again only when one of its inputs changed, so activating the
// dialog again costs nothing.

#include <QString>
#include <QStringList>
#include <functional>

// What a listing depends on: the file-name pattern, the source folder, the
// calibration file, the decimal choice and the filter choice.
struct BatchListingInputs {
    QString pattern;
    QString sourceFolder;
    QString calFile;
    bool decimal = false;
    bool filter = true;

    bool operator==(const BatchListingInputs&) const = default;
};

// Whether a file name matches a pattern in any letter case: "*" stands for any
// run of characters, "?" for one character, anything else for itself. "*.*"
// and "" match every name, with or without an extension.
bool FileNameMatchesPattern(const QString& name, const QString& pattern);

// The names of the plain files of the source folder that match the pattern,
// sorted by name in any letter case; hidden files and folders are never
// listed. With the filter on in calibrated mode, only raw files (no mu-step or
// calibrated files) whose model and serial number fit the calibration file's
// are listed (a file that cannot be read is then left out); a calibration
// file that is missing or tells no model lets every raw file through. The
// listing reports nothing. added is called with each name as it joins the list.
QStringList ListEligibleFiles(const BatchListingInputs& inputs,
                              const std::function<void(const QString&)>& added = {});
