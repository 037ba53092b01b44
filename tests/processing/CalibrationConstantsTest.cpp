// The constants a conversion or a window builds once from its calibration
// and the processing parameters must be rebuilt when either changes.

#include "processing/CalibrationConstants.h"

#include "support/TestProcessingParams.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(CalibrationConstants, FitOnlyTheCalibrationAndParametersTheyWereBuiltFrom)
{
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement, before
    // any case runs.
    const ScopedTestProcessingParams installed;
    struct Case {
        const char* change;
        std::function<void(CalibrationDataClass&, SigmaParams&, bbPrefs&)> apply;
        // False for a change to something the constants are built from, so that they must be
        // rebuilt; true for a change that leaves them usable.
        bool stillFits;
    };
    const Case cases[] = {
        {"nothing", [](CalibrationDataClass&, SigmaParams&, bbPrefs&) {}, true},
        {"a channel's mu", [](CalibrationDataClass& c, SigmaParams&, bbPrefs&) { c.SetMu(1, 1, 0.002); },
         false},
        {"a calibration loaded anew", [](CalibrationDataClass& c, SigmaParams&, bbPrefs&) { c.Clear(); },
         false},
        {"the device type",
         [](CalibrationDataClass& c, SigmaParams&, bbPrefs&) { c.DeviceType = DeviceLumivane4; }, false},
        {"chi", [](CalibrationDataClass&, SigmaParams&, bbPrefs& p) { p.chi = 1.1f; }, false},
        {"the calibration's chi in use",
         [](CalibrationDataClass&, SigmaParams&, bbPrefs& p) { p.useCalFileChi = true; }, false},
        {"the reference wavelength", [](CalibrationDataClass&, SigmaParams&, bbPrefs& p) { p.lambda0 = 500; },
         false},
        {"the reference beta", [](CalibrationDataClass&, SigmaParams&, bbPrefs& p) { p.beta0 = 6e-5f; },
         false},
        {"the reference bb", [](CalibrationDataClass&, SigmaParams&, bbPrefs& p) { p.bb0 = 5e-4f; }, false},
        {"the spectral slope", [](CalibrationDataClass&, SigmaParams&, bbPrefs& p) { p.gammaLambda = 4; },
         false},
        {"pure water in the model",
         [](CalibrationDataClass&, SigmaParams& s, bbPrefs&) { s.includePurewater = true; }, false},
        {"the c-Corvo's estimate", [](CalibrationDataClass&, SigmaParams& s, bbPrefs&) { s.cUseLV = true; },
         false},
        {"the c-Corvo's factor", [](CalibrationDataClass&, SigmaParams& s, bbPrefs&) { s.p = 0.5; }, false},
        // Read by the calibration's own derived values, or not by the
        // sample calibration at all.
        {"the chlorophyll", [](CalibrationDataClass&, SigmaParams& s, bbPrefs&) { s.C = 2; }, true},
        {"beta columns in files",
         [](CalibrationDataClass&, SigmaParams&, bbPrefs& p) {
             // Flipped instead of set, so it is a real change whatever value the test preferences
             // start with.
             p.IncludeBetaInDatFiles = !p.IncludeBetaInDatFiles;
         },
         true},
    };
    for (const Case& c : cases) {
        // Calibration and parameters are made anew for each case, so one change cannot hide or
        // cause the result of the next.
        CalibrationDataClass calibration;
        calibration.DeviceType = DeviceLumivane6;
        // Channel 1 is given a wavelength; it is also the channel whose mu one of the cases
        // changes.
        calibration.Setlambda(1, 532);
        SigmaParams sigma = TestSigmaParams();
        bbPrefs prefs = TestBbPrefs(false);
        const CalibrationConstants constants(calibration, sigma, prefs);
        // Must hold before the change. Otherwise constants that fit nothing at all would pass
        // every case that expects false.
        ASSERT_TRUE(constants.IsFor(calibration, sigma, prefs));
        c.apply(calibration, sigma, prefs);
        EXPECT_EQ(constants.IsFor(calibration, sigma, prefs), c.stillFits) << c.change;
    }
    // Constants that were never built fit nothing, not even an empty calibration, so a holder can
    // start with them and the first check leads to a build.
    EXPECT_FALSE(CalibrationConstants().IsFor(CalibrationDataClass(), TestSigmaParams(), TestBbPrefs(false)));
}

} // namespace
