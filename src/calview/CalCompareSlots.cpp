/*
 * Keeps two calibrations with a loaded flag each and builds the comparison table from them.
 * LoadFile checks the file against the other slot, reads it into a local calibration and hands
 * that to SetCal1 or SetCal2, the same way in that callers with a calibration at hand use.
 * ClearCal empties a slot's data, while Unload drops just the flags, so Table still passes the old
 * contents on, marked as not loaded.
 */
#include "calview/CalCompareSlots.h"

#include "datafiles/DataFileProbes.h"
#include "util/PathUtils.h"

CalCompareSlots::CalCompareSlots()
{
    // Puts the data in the state Clear gives, the same one a later ClearCal leaves.
    ClearCal(1);
    ClearCal(2);
}

void CalCompareSlots::SetCal1(const CalibrationDataClass& calibration)
{
    m_cal1Loaded = true;
    m_cal1Data.Copy(calibration);
}

void CalCompareSlots::SetCal2(const CalibrationDataClass& calibration)
{
    m_cal2Loaded = true;
    m_cal2Data.Copy(calibration);
}

void CalCompareSlots::ClearCal(int slot)
{
    if (slot == 1) {
        m_cal1Loaded = false;
        m_cal1Data.Clear();
    } else if (slot == 2) {
        m_cal2Loaded = false;
        m_cal2Data.Clear();
    }
}

void CalCompareSlots::Unload()
{
    m_cal1Loaded = false;
    m_cal2Loaded = false;
}

OperationResult CalCompareSlots::LoadFile(int slot, const QString& path)
{
    if (slot != 1 && slot != 2)
        return {};
    const bool otherLoaded = slot == 1 ? m_cal2Loaded : m_cal1Loaded;
    const CalibrationDataClass& other = slot == 1 ? m_cal2Data : m_cal1Data;
    // Probing gives the model without a full read, so a mismatch is refused before the calibration
    // is parsed.
    if (otherLoaded) {
        QString fileType;
        QString serial;
        const DeviceType named = ProbeFileType(path, fileType, serial);
        if (named != other.DeviceType)
            return OperationResult::Failed(QStringLiteral("You selected a ") + DeviceTypeName(named) +
                                           QStringLiteral(" file, which cannot be compared to the ") +
                                           DeviceTypeName(other.DeviceType) +
                                           QStringLiteral(" file already loaded."));
    }
    if (!FileExists(path))
        return OperationResult::Failed(QStringLiteral("Could not find '") + path + u'\'');
    // Read aside, so that a file that does not load leaves the slot as it was.
    CalibrationDataClass read;
    const OperationResult loaded = read.SetSourceFile(path);
    if (!loaded)
        return loaded;
    if (slot == 1)
        SetCal1(read);
    else
        SetCal2(read);
    return loaded;
}

CalCompareTable CalCompareSlots::Table() const
{
    return BuildCalCompareTable({m_cal1Data, m_cal1Loaded}, {m_cal2Data, m_cal2Loaded});
}
