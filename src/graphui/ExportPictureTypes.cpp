/*
 * Maps picture type numbers to export settings and to positions in the save dialog's list, and
 * keeps the last chosen number in the settings. Zero stands for no known type throughout.
 */
#include "graphui/ExportPictureTypes.h"

#include "mainwindows/WindowQueries.h"
#include "util/ConversionUtils.h"
#include "util/PathUtils.h"
#include "util/RememberedFolders.h"
#include "util/SettingInteger.h"
#include "util/SettingsStore.h"

#include <array>
#include <cmath>

namespace {

// The save dialog's picture list, in order, as type numbers.
constexpr std::array<int, 5> ListedNumbers = {1, 2, 4, 5, 6};

const QString TypeKey = QStringLiteral("GraphicsExportType");

} // namespace

ExportPictureType PictureTypeOf(int number)
{
    switch (number) {
    case 1:
        return {1, true, false, 0};
    case 2:
    case 3:
        return {number, false, true, 0};
    case 4:
        return {4, false, false, 100};
    case 5:
        return {5, false, false, 50};
    case 6:
        return {6, false, false, 25};
    }
    return {};
}

int PictureListPosition(int number)
{
    if (number == 3)
        number = 2; // both metafile numbers are the one SVG entry
    // Type 4 sits at index 2 and so gives position 3; 0 or 7 is not found.
    for (std::size_t i = 0; i < ListedNumbers.size(); ++i)
        if (ListedNumbers[i] == number)
            return int(i) + 1;
    return 0;
}

int PictureNumberAt(int position)
{
    if (position < 1 || position > int(ListedNumbers.size()))
        return 0;
    return ListedNumbers[std::size_t(position - 1)];
}

int StoredPictureType()
{
    const double stored = LeadingNumber(GetSetting(AppSection, TypeKey, QStringLiteral("0")));
    // The limits are those of a 16-bit integer, not 1 to 6, so a stored 9 is left for
    // PictureTypeOf and PictureListPosition to turn into 0. Halves round to even: 2.5 becomes 2.
    return SettingInteger(std::nearbyint(stored), INT16_MIN, INT16_MAX).value_or(0);
}

void StorePictureType(int number)
{
    SaveSetting(AppSection, TypeKey, QString::number(number));
}

QString ProposedExportPath(const WindowContext& window)
{
    return AddBackslash(SavePath) + GetBaseName(WindowDataName(window));
}
