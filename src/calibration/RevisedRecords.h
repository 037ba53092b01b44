#pragma once
// The channel records of a calibration with a revision that advances with
// every access that could write them, so that values derived from a
// calibration elsewhere (the constants of the sample calibration) can tell
// whether they are still current. Revisions come from one counter of the
// whole program: two calibrations never share one unless one is a copy of the
// other with the same records.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// A new revision, larger than every one handed out before.
inline uint64_t NextCalibrationRevision()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

template <typename Record, std::size_t Count> class RevisedRecords {
public:
    using Array = std::array<Record, Count>;

    uint64_t Revision() const { return m_revision; }

    // Reads.
    const Record& operator[](std::size_t i) const { return m_records[i]; }
    typename Array::const_iterator begin() const { return m_records.begin(); }
    typename Array::const_iterator end() const { return m_records.end(); }

    // Accesses that may write.
    Record& operator[](std::size_t i)
    {
        Revise();
        return m_records[i];
    }
    typename Array::iterator begin()
    {
        Revise();
        return m_records.begin();
    }
    typename Array::iterator end() { return m_records.end(); }
    void fill(const Record& record)
    {
        Revise();
        m_records.fill(record);
    }

private:
    void Revise() { m_revision = NextCalibrationRevision(); }

    Array m_records{};
    uint64_t m_revision = NextCalibrationRevision();
};
