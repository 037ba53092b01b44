#include "filecommands/FileLoadGuard.h"

#include <array>
#include <optional>

namespace {

constexpr int SlotCount = 6;

std::array<std::optional<CancellationToken>, SlotCount>& Loads()
{
    static std::array<std::optional<CancellationToken>, SlotCount> loads;
    return loads;
}

bool ValidSlot(int slot)
{
    return slot >= 0 && slot < SlotCount;
}

} // namespace

bool IsLoadingFile(int slot)
{
    return ValidSlot(slot) && Loads()[std::size_t(slot)].has_value();
}

void StopFileLoad(int slot)
{
    if (IsLoadingFile(slot))
        Loads()[std::size_t(slot)]->Cancel();
}

FileLoadScope::FileLoadScope(int slot, CancellationToken stop) : m_slot(slot), m_outer(!IsLoadingFile(slot))
{
    if (ValidSlot(slot) && m_outer)
        Loads()[std::size_t(slot)] = std::move(stop);
}

FileLoadScope::~FileLoadScope()
{
    if (ValidSlot(m_slot) && m_outer)
        Loads()[std::size_t(m_slot)].reset();
}
