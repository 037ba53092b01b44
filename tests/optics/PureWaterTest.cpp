/*
 * Checks the optical formulas for pure water and for the sigma correction against worked numbers.
 * The first tests cover the scattering and absorption of the water itself; the next turn a
 * measured beta into bb with the reference values from MorelFresh(). The last ones use OpenOcean()
 * for the modelled absorption and bbTilde, each from a fixed value or from a table file. A table
 * that cannot be used gives infinity and one message to the user, and the final tests pin down
 * when that message comes again.
 */
#include "optics/PureWater.h"
#include "support/FakeUserServices.h"
#include "support/ManualSteadyClock.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(PureWaterTest, MorelScatteringAtTheReferenceWavelength)
{
    // At 90 degrees the cosine term is zero, so the plain constant comes back and can be compared
    // exactly.
    EXPECT_EQ(PureWater.beta(525, 90, false), 0.000112f);
    EXPECT_EQ(PureWater.beta(525, 90, true), 0.000146f);
    // bb is 8.03 times beta at 90 degrees: 8.03 x 0.000112 = 0.00089936.
    EXPECT_FLOAT_EQ(PureWater.bb(525, false), 0.00089936f);
    EXPECT_FLOAT_EQ(PureWater.bb(525, true), 8.03f * 0.000146f);
    // 1 + 0.835 cos^2(140 degrees) = 1.489998
    EXPECT_NEAR(PureWater.beta(525, 140, false), 0.000112 * 1.489998, 1e-10);
}

TEST(PureWaterTest, MorelScatteringFollowsTheSpectralPower)
{
    for (const double wavelength : {400.0, 470.0, 532.0, 650.0, 700.0}) {
        // Shorter waves scatter more: at 400 nm the factor is about 3.24, at 700 nm about 0.29.
        const double spectral = std::pow(525 / wavelength, 4.32);
        EXPECT_FLOAT_EQ(PureWater.beta(wavelength, 90, false), float(0.000112 * spectral)) << wavelength;
        EXPECT_FLOAT_EQ(PureWater.bb(wavelength, true), float(8.03 * 0.000146 * spectral)) << wavelength;
    }
}

TEST(PureWaterTest, NoWavelengthMeansNoScattering)
{
    // The formula divides by the wavelength, so zero needs an answer of its own instead of
    // infinity.
    EXPECT_EQ(PureWater.beta(0, 140, false), 0.0f);
    EXPECT_EQ(PureWater.beta(0, 90, true), 0.0f);
    EXPECT_EQ(PureWater.bb(0, false), 0.0f);
}

TEST(PureWaterTest, AbsorptionFromItsTable)
{
    // Between entries the table is read linearly: 382 is two fifths of the way from 380 to 385, so
    // 0.01137 - 0.4 x 0.00196 = 0.010586. Outside the table the nearest end value holds, and NAN
    // gets the first value.
    const struct {
        double wavelength;
        float expected;
    } cases[] = {
        {300, 0.01137f},  {379.9, 0.01137f}, {380, 0.01137f}, {382, 0.010586f}, // 380 to 385 is linear too
        {385, 0.00941f},  {387.5, 0.00896f}, {430, 0.00495f}, {480, 0.0127f},   {525, 0.0417f},
        {550, 0.0565f},   {580, 0.0896f},    {630, 0.2916f},  {680, 0.465f},    {725, 1.489f},
        {727.5, 1.7445f}, {730, 2.0f},       {900, 2.0f},     {NAN, 0.01137f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(PureWater.a(c.wavelength), c.expected) << c.wavelength;
}

// The reference values of the Morel fresh-water model, as the backscattering
// dialog sets them.
bbPrefs MorelFresh()
{
    bbPrefs prefs;
    prefs.chi = 1.08f;
    prefs.MorelFresh = true;
    prefs.lambda0 = 525;
    // beta depends on the angle and is taken at 140 degrees; bb covers the whole backward half and
    // has no angle. Both must belong to lambda0, or the scaling to other wavelengths starts from
    // the wrong point.
    prefs.beta0 = PureWater.beta(525, 140, false);
    prefs.bb0 = PureWater.bb(525, false);
    prefs.gammaLambda = 4.32f;
    return prefs;
}

TEST(PureWaterBetaTest, ScalesTheReferenceBetaToTheWavelength)
{
    const bbPrefs prefs = MorelFresh();
    // At lambda0 the ratio is 1 and so is its power, which leaves beta0 unchanged to the last bit.
    EXPECT_EQ(CalcPurewaterBeta(prefs, 525), prefs.beta0);
    EXPECT_EQ(CalcPurewaterBeta(prefs, 0), 0.0f);
    // The preferences hold the same reference wavelength and exponent as the model, so scaling
    // beta0 must agree with asking the model directly.
    for (const double wavelength : {420.0, 470.0, 700.0})
        EXPECT_FLOAT_EQ(CalcPurewaterBeta(prefs, wavelength), PureWater.beta(wavelength, 140, false))
            << wavelength;

    bbPrefs none = prefs;
    // A zero reference value means that no water part is taken off at any wavelength.
    none.beta0 = 0;
    EXPECT_EQ(CalcPurewaterBeta(none, 470), 0.0f);
}

TEST(ConvertBetaToBbTest, WithoutWavelengthOnlyTheParticlePartIsScaled)
{
    const bbPrefs prefs = MorelFresh();
    // chi 1.08 x 6.2832 = 6.785856
    EXPECT_FLOAT_EQ(ConvertBetaToBb(prefs, 0.002, 0, 5.0f), float(0.002 * 6.785856));
    // A negative beta, as noise around zero can give, is scaled like any other and not cut off at
    // zero.
    EXPECT_FLOAT_EQ(ConvertBetaToBb(prefs, -0.0005, 0, 5.0f), float(-0.0005 * 6.785856));
}

TEST(ConvertBetaToBbTest, PureWaterBetaBecomesPureWaterBb)
{
    const bbPrefs prefs = MorelFresh();
    // The water's beta is subtracted first, the rest is scaled by 6.785856, and the water's bb is
    // added. Here nothing is left to scale, so bb0 alone remains.
    EXPECT_FLOAT_EQ(ConvertBetaToBb(prefs, prefs.beta0, 525, 1.0f), prefs.bb0);
    const double particles = 0.001;
    EXPECT_FLOAT_EQ(ConvertBetaToBb(prefs, prefs.beta0 + particles, 525, 1.0f),
                    float(particles * 6.785856 + prefs.bb0));
    // Away from 525 nm the water's beta and bb both grow by the same power, about 1.61 at 470 nm,
    // so the particle part must still come out as 0.001 x 6.785856.
    const float water470 = PureWater.beta(470, 140, false);
    EXPECT_FLOAT_EQ(ConvertBetaToBb(prefs, water470 + particles, 470, 1.0f),
                    float(particles * 6.785856 + PureWater.bb(470, false)));
}

TEST(ConvertBetaToBbTest, CalibrationFactorBelowThreeStillNeedsTwoPi)
{
    bbPrefs prefs = MorelFresh();
    prefs.useCalFileChi = true;
    const double beta = 0.003;
    // A factor below 3 is taken as chi alone and multiplied by 6.2832, so 2.9 becomes about 18.22.
    // From 3.0 upwards it is used as it stands, the limit itself included.
    EXPECT_FLOAT_EQ(ConvertBetaToBb(prefs, beta, 0, 2.9f), float(beta * float(2.9f * 6.2832)));
    EXPECT_FLOAT_EQ(ConvertBetaToBb(prefs, beta, 0, 3.0f), float(beta * 3.0));
    EXPECT_FLOAT_EQ(ConvertBetaToBb(prefs, beta, 0, 6.79f), float(beta * 6.79f));

    prefs.useCalFileChi = false; // then the channel's factor plays no part
    EXPECT_FLOAT_EQ(ConvertBetaToBb(prefs, beta, 0, 2.9f), float(beta * 6.785856));
}

// A fixed set of values on which the worked numbers below rest; changing one changes the expected
// results. Both aStar and bbTilde are plain values here, and tests that want a table override
// them.
SigmaParams OpenOcean()
{
    SigmaParams params;
    params.aStarValue = 0.05;
    params.bbTildeValue = 0.015;
    params.gammay = 0.014;
    params.gammad = 0.011;
    params.C = 0.1;
    params.ad400 = 0.01;
    return params;
}

TEST(SigmaAbsorptionTest, ModelledAbsorptionOfTheWater)
{
    const SigmaParams params = OpenOcean();
    // 0.06 x 0.05 x 0.1^0.65 x 1.2 + 0.01 x exp(-0.44)
    EXPECT_NEAR(CalcSigmaAbsorption(params, 440, false), 0.000805939 + 0.00644036, 1e-8);
    // At 400 nm: 0.06 x 0.05 x 0.1^0.65 x (1 + 0.2 exp(0.56)) + 0.01
    EXPECT_NEAR(CalcSigmaAbsorption(params, 400, false), 0.000671616 * 1.350135 + 0.01, 1e-8);
    // Pure water is added before the chlorophyll term's spectral factor.
    EXPECT_NEAR(CalcSigmaAbsorption(params, 440, true) - CalcSigmaAbsorption(params, 440, false),
                1.2 * 0.00635, 1e-8);
}

TEST(SigmaAbsorptionTest, AStarFromItsTable)
{
    SigmaParams params = OpenOcean();
    params.aStarValue = ValueFromTableFile;
    params.aStarFile = TestDataPath("wavelength_table_astar.csv"); // 0.03 at 450 nm
    SigmaParams fixed = OpenOcean();
    fixed.aStarValue = 0.03;
    // Everything but the source of aStar is equal, so equal results show that the table supplied
    // 0.03.
    EXPECT_FLOAT_EQ(CalcSigmaAbsorption(params, 450, false), CalcSigmaAbsorption(fixed, 450, false));
}

TEST(SigmaBbTildeTest, ValueOrTable)
{
    FakeUserServices user;
    SigmaParams params = OpenOcean();
    params.bbTildeFile = QStringLiteral("/no/such/table.csv"); // the value is in force
    EXPECT_FLOAT_EQ(CalcSigmaBbTilde(params, 532), 0.015f);

    params.bbTildeValue = ValueFromTableFile;
    params.bbTildeFile = TestDataPath("wavelength_table_two_pairs.csv");
    EXPECT_FLOAT_EQ(CalcSigmaBbTilde(params, 450), 0.2f);
    EXPECT_TRUE(user.messages().isEmpty());
}

// Copies a fixture to a private file, so that failure reports of other tests
// cannot mask this one's.
QString PrivateCopy(const QTemporaryDir& dir, const QString& fixture)
{
    const QString path = dir.filePath(fixture);
    // The function returns a value, so it cannot use ASSERT_TRUE, which needs a void function.
    EXPECT_TRUE(QFile::copy(TestDataPath(fixture), path));
    return path;
}

TEST(SigmaTableFailureTest, AnUnusableTableIsReportedOnceWithItsWavelength)
{
    QTemporaryDir dir;
    FakeUserServices user;
    SigmaParams params = OpenOcean();
    params.aStarValue = ValueFromTableFile;
    params.aStarFile = PrivateCopy(dir, QStringLiteral("wavelength_table_heading.csv"));
    params.bbTildeValue = ValueFromTableFile;
    params.bbTildeFile = dir.filePath(QStringLiteral("missing.csv"));

    // As a calibration derives its channels: every wavelength, both values.
    for (const int wavelength : {412, 440, 488, 510, 532, 555, 650, 676}) {
        // Infinity marks the result as unusable and runs through the sum, so the absorption cannot
        // pass for a real number.
        EXPECT_EQ(CalcSigmaAbsorption(params, wavelength, false), INFINITY);
        EXPECT_EQ(CalcSigmaBbTilde(params, wavelength), INFINITY);
    }
    // Sixteen calls fail but only two messages appear, one per file. Both name 412 nm, the
    // wavelength at which each file first failed.
    EXPECT_EQ(user.messages(),
              (QStringList{
                  "A value needed for adjustment of 412 nm backscattering values could not be loaded from " +
                      params.aStarFile +
                      ".  See 'Sigma Parameters' under the Processing menu to select a different file.",
                  "A value needed for sigma-correction of 412 nm backscattering values could not be "
                  "loaded from " +
                      params.bbTildeFile +
                      ".  See 'Sigma Parameters' under the Processing menu to select a different file."}));

    // With no chlorophyll the infinite aStar leaves no number at all.
    params.C = 0;
    EXPECT_TRUE(std::isnan(CalcSigmaAbsorption(params, 440, false)));
}

TEST(SigmaTableFailureTest, ReportedAgainAfterTheFileWasMended)
{
    QTemporaryDir dir;
    FakeUserServices user;
    // Lets the test move time forward by hand instead of waiting.
    ManualSteadyClock clock;
    SigmaParams params = OpenOcean();
    params.bbTildeValue = ValueFromTableFile;
    params.bbTildeFile = dir.filePath(QStringLiteral("bTilde.csv"));

    EXPECT_EQ(CalcSigmaBbTilde(params, 440), INFINITY);
    // A second wavelength fails on the same file, but the message count stays at one.
    EXPECT_EQ(CalcSigmaBbTilde(params, 532), INFINITY);
    EXPECT_EQ(user.messages().size(), 1);

    ASSERT_TRUE(QFile::copy(TestDataPath("wavelength_table_two_pairs.csv"), params.bbTildeFile));
    clock.Advance(400); // the file is looked at again after a short while
    // This good reading also ends the silence about the file, so the next failure counts as a new
    // one.
    EXPECT_FLOAT_EQ(CalcSigmaBbTilde(params, 450), 0.2f);

    QFile::remove(params.bbTildeFile);
    clock.Advance(400);
    EXPECT_EQ(CalcSigmaBbTilde(params, 470), INFINITY);
    // The next line reads the second message, so the test must stop here if it is not there.
    ASSERT_EQ(user.messages().size(), 2);
    // The new message names the wavelength of the new failure, not the 440 nm of the first.
    EXPECT_TRUE(user.messages()[1].contains(QStringLiteral(" 470 nm ")));
}

} // namespace
