/*
 * Builds the window objects on first access and keeps them in one function-local static array.
 * Lookups by slot go through Window, so its range check also covers the accessors below it; the
 * two loops walk the array directly.
 */
#include "instrument/WindowRegistry.h"

#include "instrument/WindowContext.h"

#include <array>
#include <memory>
#include <stdexcept>

namespace {

using WindowArray = std::array<std::unique_ptr<WindowContext>, MainWindowSlotCount>;

WindowArray& Windows()
{
    // The lambda runs once, at the first call, and gives each object its own index as slot number.
    static WindowArray windows = [] {
        WindowArray made;
        for (int slot = 0; slot < MainWindowSlotCount; ++slot)
            made[static_cast<size_t>(slot)] = std::make_unique<WindowContext>(slot);
        return made;
    }();
    return windows;
}

} // namespace

void ForEachWindow(const std::function<void(WindowContext&)>& visit)
{
    for (auto& window : Windows())
        visit(*window);
}

void ReleaseWindowLinks()
{
    for (auto& window : Windows())
        window->ReleaseLink();
}

int CurrentWindowIndex = 0;

WindowContext& Window(int slot)
{
    // Must precede the cast: -1 as size_t becomes a huge index, which operator[] does not check.
    if (slot < 0 || slot >= MainWindowSlotCount)
        throw std::out_of_range("window slot outside 0..5");
    return *Windows()[static_cast<size_t>(slot)];
}

InstrumentRecord& InstInfo(int slot)
{
    return Window(slot).Record;
}

QString& OutgoingText(int slot)
{
    return Window(slot).OutgoingText;
}

SerialLink& WindowSerialPort(int slot)
{
    return Window(slot).Link();
}

void ResetInstrumentRecordForWindow(int slot)
{
    Window(slot).ResetForNewWindow();
}
