/*
 * Turns the windows in use into Window menu entries, and an entry's key back into the window it
 * names. The key is the only link between the two directions, so both must agree on the slot
 * number and its suffix. Window state is read again when a key is looked up, so a calibration
 * dialog or spectrum window closed since the menu was built gives no target.
 */
#include "mainwindows/WindowMenu.h"

#include "instrument/WindowContext.h"
#include "mainwindows/MainWindowServices.h"
#include "mainwindows/MainWindowSlots.h"
#include "mainwindows/WindowTitles.h"
#include "util/ConversionUtils.h"

std::vector<WindowMenuEntry> WindowMenuEntries(int ownSlot, WindowMenuOwner owner)
{
    std::vector<WindowMenuEntry> entries;
    for (int slot = 0; slot < MainWindowSlotCount; ++slot) {
        if (!WindowInUse(slot))
            continue;
        const WindowContext& window = Window(slot);
        const MainWindowSlot& info = window.SlotInfo;
        const QString key = LeadingBlankNumberText(slot);
        const bool own = slot == ownSlot;
        entries.push_back(
            {TitleWithoutProgramName(info.Caption), key, own && owner == WindowMenuOwner::MainWindow});
        if (window.HasCalWindow())
            entries.push_back({QStringLiteral("   Calibration"), key + QStringLiteral("Cal"), false});
        if (window.HasSpectrumWindow())
            entries.push_back({QStringLiteral("   Spectrum"), key + QStringLiteral("Spec"), false});
        // False when no window services are installed, so the list then has no terminals.
        if (IsTerminalVisible(slot)) {
            entries.push_back({QStringLiteral("   ") + TitleWithoutProgramName(info.TerminalCaption),
                               key + QStringLiteral("Term"), own && owner == WindowMenuOwner::Terminal});
        }
    }
    return entries;
}

WindowMenuChoice WindowMenuChoiceForKey(const QString& key)
{
    WindowMenuChoice choice;
    // The key still carries its suffix here, so this relies on the conversion taking the number at
    // the front, 2 from " 2Spec".
    choice.Slot = IntegerFromText(key);
    // Slot keeps the number read even when no such window is in use; callers must go by Target,
    // which stays None.
    if (!WindowInUse(choice.Slot))
        return choice;
    const WindowContext& window = Window(choice.Slot);
    if (key.contains(QLatin1String("Cal"))) {
        if (window.HasCalWindow())
            choice.Target = WindowMenuTarget::CalibrationDialog;
    } else if (key.contains(QLatin1String("Term"))) {
        // Whether the terminal is shown is not asked here: the slot being in use is enough.
        choice.Target = WindowMenuTarget::TerminalWindow;
    } else if (!key.contains(QLatin1String("Spec"))) {
        choice.Target = WindowMenuTarget::MainWindow;
    } else if (window.HasSpectrumWindow()) {
        choice.Target = WindowMenuTarget::SpectrumWindow;
    }
    return choice;
}
