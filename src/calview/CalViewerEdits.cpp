/*
 * Lists the editable values of typed's model that the user changed, and joins their part bits.
 */
#include "calview/CalViewerEdits.h"

#include "calibration/CalibrationDataClass.h"

std::vector<CalEditableValue> TypedChanges(const CalibrationDataClass& typed,
                                           const CalibrationDataClass& loaded)
{
    std::vector<CalEditableValue> changes;
    for (const CalEditableValue& value : CalEditableValues(typed.DeviceType)) {
        // Both tests must find a difference: a value that merely lost digits in its box fails the
        // second and stays out.
        if (!SameEditableValue(typed, loaded, value) && !SameAsShown(typed, loaded, value))
            changes.push_back(value);
    }
    return changes;
}

int32_t TypedChangeParts(const CalibrationDataClass& typed, const CalibrationDataClass& loaded)
{
    int32_t parts = 0;
    for (const CalEditableValue& value : TypedChanges(typed, loaded))
        parts |= value.part;
    return parts;
}
