/*
 * Lists the windows in use for a menu and turns the key of a chosen entry back into a window. A
 * key is the slot number as text, followed by Cal, Spec or Term for a companion window, so both
 * functions must agree on these endings.
 */
#include "windowregistry/WindowMenu.h"

#include "instrument/WindowContext.h"
#include "util/ConversionUtils.h"
#include "windowregistry/MainWindowServices.h"
#include "windowregistry/MainWindowSlots.h"
#include "windowregistry/WindowTitles.h"

// Slots run upwards and each main window comes directly before its own companions; only the main
// window of ownSlot gets the true flag.
std::vector<WindowMenuEntry> WindowMenuEntries(int ownSlot)
{
    std::vector<WindowMenuEntry> entries;
    for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
        if (!WindowInUse(slot))
            continue;
        const MainWindowSlot& info = MainWindowSlotInfo(slot);
        const QString key = LeadingBlankNumberText(slot);
        entries.push_back({TitleWithoutProgramName(info.Caption), key, slot == ownSlot});
        if (info.hasCalWindow)
            entries.push_back({QStringLiteral("   Calibration"), key + QStringLiteral("Cal"), false});
        if (info.hasSpectrumWindow)
            entries.push_back({QStringLiteral("   Spectrum"), key + QStringLiteral("Spec"), false});
        if (IsTerminalVisible(slot)) {
            entries.push_back({QStringLiteral("   ") + TitleWithoutProgramName(info.TerminalCaption),
                               key + QStringLiteral("Term"), false});
        }
    }
    return entries;
}

WindowMenuChoice WindowMenuChoiceForKey(const QString& key)
{
    WindowMenuChoice choice;
    choice.Slot = IntegerFromText(key);
    // Also turns away numbers outside 0 to 5, for which MainWindowSlotInfo would throw. Target
    // then keeps its default.
    if (!WindowInUse(choice.Slot))
        return choice;
    const MainWindowSlot& info = MainWindowSlotInfo(choice.Slot);
    if (key.contains(QLatin1String("Cal"))) {
        if (info.hasCalWindow)
            choice.Target = WindowMenuTarget::CalibrationDialog;
    } else if (key.contains(QLatin1String("Term"))) {
        choice.Target = WindowMenuTarget::TerminalWindow;
    } else if (!key.contains(QLatin1String("Spec"))) {
        // A key with none of the three endings means the main window itself.
        choice.Target = WindowMenuTarget::MainWindow;
    } else if (info.hasSpectrumWindow) {
        choice.Target = WindowMenuTarget::SpectrumWindow;
    }
    return choice;
}
