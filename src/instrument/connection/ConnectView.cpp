/*
 * Passes the default calibration read-out to the family reader and returns its success unchanged.
 */
#include "instrument/connection/ConnectView.h"

#include "instrument/connection/ConnectionCompletion.h"

bool ConnectView::ReadCalibrationOut(WindowContext& window)
{
    return ReadCalibrationOfFamily(window);
}
