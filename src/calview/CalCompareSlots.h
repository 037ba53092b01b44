#pragma once
// The two calibrations the comparison holds, each a copy of its own, and
// whether each is loaded: given by the window that opened the comparison or
// read from a file the user chose. The comparison never changes the
// calibrations its callers pass, and writes no file and no setting.

#include "calibration/CalibrationDataClass.h"
#include "calview/CalCompareTable.h"
#include "util/OperationResult.h"

#include <QString>

class CalCompareSlots {
public:
    CalCompareSlots();

    // Copies the calibration into slot 1 or 2 and marks the slot loaded.
    void SetCal1(const CalibrationDataClass& calibration);
    void SetCal2(const CalibrationDataClass& calibration);
    // 1 or 2 empties that slot and marks it not loaded; another value does
    // nothing.
    void ClearCal(int slot);
    // Both slots no longer count as loaded; they keep their contents.
    void Unload();

    // Reads the calibration file into slot 1 or 2. While the other slot is
    // loaded, a file naming another model than the other slot's is refused
    // with the message for the user. A file that does not load leaves the
    // slot as it was and fails with the reason. Anything else is compared
    // freely, serial numbers included.
    OperationResult LoadFile(int slot, const QString& path);

    CalCompareTable Table() const;

    const CalibrationDataClass& Cal1Data() const { return m_cal1Data; }
    const CalibrationDataClass& Cal2Data() const { return m_cal2Data; }
    bool Cal1Loaded() const { return m_cal1Loaded; }
    bool Cal2Loaded() const { return m_cal2Loaded; }

private:
    CalibrationDataClass m_cal1Data;
    CalibrationDataClass m_cal2Data;
    bool m_cal1Loaded = false;
    bool m_cal2Loaded = false;
};
