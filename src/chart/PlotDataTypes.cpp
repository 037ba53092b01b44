/*
 * Maps the plot data type codes, and the window's depth unit, to axis titles. The unit stands in
 * parentheses because the coordinate read-out takes it from there.
 */
#include "chart/PlotDataTypes.h"

QString DataTypeLabel(int32_t code)
{
    switch (code) {
    // Corrected and uncorrected bb and fluorescence share one title, so the title alone does not
    // tell these codes apart.
    case PlotBb:
    case PlotBbSigma:
    case PlotFluorescence:
        return QStringLiteral("Backscattering Coefficient (/m)");
    case PlotNormalizedSignal:
        return QStringLiteral("Normalized signal");
    case PlotAttenuation:
        return QStringLiteral("Attenuation (/m)");
    case PlotAttenAbsorption:
        return QStringLiteral("Attenuation & Absorption (/m)");
    case PlotDepthM:
        return QStringLiteral("Depth (m)");
    case PlotDepthFt:
        return QStringLiteral("Depth (feet)");
    case PlotPressure:
        return QStringLiteral("Pressure (PSI)");
    case PlotDistance:
        return QStringLiteral("Distance (cm)");
    case PlotAngle:
        return QStringLiteral("Angle (degrees)");
    case PlotWavelength:
        return QStringLiteral("Wavelength (nm)");
    case PlotElapsedTime:
        return QStringLiteral("Elapsed Time (minutes)");
    case PlotTemperature:
        return QStringLiteral("Temperature (C)");
    // PlotNone ends here too, as does any number outside the enumeration.
    default:
        return QStringLiteral("Unknown data type");
    }
}

// Gives "ft" where DataTypeLabel gives "feet" for PlotDepthFt, so the two are not interchangeable.
QString DepthAxisTitle(bool inMeters)
{
    return inMeters ? QStringLiteral("Depth (m)") : QStringLiteral("Depth (ft)");
}
