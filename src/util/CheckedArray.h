#pragma once
// A fixed array whose every access checks its index: an index outside 0..N-1
// throws std::out_of_range, which the caller's own error handling treats like
// any other run-time error. The program's per-window arrays use it, so that a
// bad window index or reply-line number never touches memory it does not own.

#include <array>
#include <cstddef>
#include <stdexcept>

template <typename T, std::size_t N> class CheckedArray {
public:
    static constexpr int Size = static_cast<int>(N);

    T& operator[](int index) { return m_items[Checked(index)]; }
    const T& operator[](int index) const { return m_items[Checked(index)]; }

    static bool IsValidIndex(int index) { return index >= 0 && index < Size; }
    static constexpr int size() { return Size; }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    bool operator==(const CheckedArray&) const = default;

private:
    static std::size_t Checked(int index)
    {
        if (!IsValidIndex(index))
            throw std::out_of_range("array index out of range");
        return static_cast<std::size_t>(index);
    }

    std::array<T, N> m_items{};
};
