// The processing-parameter dialogs rendered as a person sees them, at the
// system's font and at one half again as large: nothing may be cut off or
// overlap, and the pictures are kept in build/<type>/screenshots/.

#include "FakeWindows.h"
#include "optics/ProcessingParams.h"
#include "optics/forms/SigmaParamsForm.h"
#include "optics/forms/TuroParamsForm.h"
#include "optics/forms/bbParamsForm.h"
#include "support/FakeUserServices.h"
#include "support/FormCheck.h"
#include "support/TestEnvironment.h"

#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Opens every parameter dialog at two font scales, checks its layout and saves a picture of it. A
// table pairs each picture name with a function that builds the dialog on the given windows,
// because the sigma dialogs also need a tab chosen. The dialogs read the global parameters, so
// these are filled with fixed values first and put back at the end.
struct FormCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(ParamsDialogWindows&)> make;
};

// The tab is chosen before the dialog is shown, so the check and the picture both see that page.
// The form must own a QTabWidget named "SigmaTabs", since the result of findChild is used at once.
template <typename Form> std::unique_ptr<QWidget> OnTab(ParamsDialogWindows& windows, int tab)
{
    auto form = std::make_unique<Form>(windows);
    form->template findChild<QTabWidget*>("SigmaTabs")->setCurrentIndex(tab);
    return form;
}

// A form with several tabs is listed once per tab. The names must differ, as they become the
// picture names.
const FormCase Forms[] = {
    {"TuroParamsForm",
     [](ParamsDialogWindows& windows) { return std::make_unique<TuroParamsForm>(windows); }},
    {"SigmaParamsFormNew",
     [](ParamsDialogWindows& windows) { return OnTab<SigmaParamsFormNew>(windows, 0); }},
    {"SigmaParamsFormNew_cCorvo",
     [](ParamsDialogWindows& windows) { return OnTab<SigmaParamsFormNew>(windows, 1); }},
    {"SigmaParamsFormNew_aCorvo",
     [](ParamsDialogWindows& windows) { return OnTab<SigmaParamsFormNew>(windows, 2); }},
    {"SigmaParamsFormOld",
     [](ParamsDialogWindows& windows) { return OnTab<SigmaParamsFormOld>(windows, 0); }},
    {"bbParamsForm", [](ParamsDialogWindows& windows) { return std::make_unique<bbParamsForm>(windows); }},
};

TEST(ParamsDialogScreenshotTest, DialogsLayOutCleanlyAtTwoFontSizes)
{
    ClearAllSettings();
    FakeUserServices user;
    FakeWindows windows;
    // Long captions in the window lists must not widen the dialog.
    windows.windows = {
        {0, "Port 12 (AC-1042) - a very long data file name of a cast.raw - Keldavine", DeviceACorvo}};
    // Copies of the values in force, for the last two lines to restore.
    const SigmaParams sigma = CurrentSigmaParams;
    const bbPrefs bb = CurrentBbPrefs;
    CurrentSigmaParams.aStarFile = "/home/someone/tables/astar.csv";
    CurrentSigmaParams.aStarValue = ValueFromTableFile;
    CurrentSigmaParams.bbTildeValue = 0.015;
    CurrentBbPrefs.beta0 = 1.7e-4f;
    CurrentBbPrefs.lambda0 = 525;
    CurrentBbPrefs.gammaLambda = 4.32f;
    CurrentBbPrefs.chi = 1.08f;

    for (const FormCase& form : Forms) {
        // Lives outside the scale loop so that the pass at 1.5 can compare with the width from the
        // pass at 1.0, which has to come first.
        QSize normalSize;
        for (const double scale : {1.0, 1.5}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x font").arg(form.name).arg(scale).toStdString());
            // The font is set before the form is made, so the form is built and laid out with it.
            ScopedFontScale font(scale);
            const std::unique_ptr<QWidget> shown = form.make(windows);
            shown->show();
            shown->activateWindow();
            // Sizes and positions are final only once the window is on the screen, so the layout
            // check waits for that.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
            EXPECT_EQ(LayoutFaults(shown.get()), QStringList());
            EXPECT_FALSE(
                SaveFormPicture(shown.get(), QStringLiteral("%1@%2x").arg(form.name).arg(scale)).isEmpty());
            if (scale == 1.0)
                normalSize = shown->size();
            else
                EXPECT_GT(shown->width(), normalSize.width());
        }
    }
    CurrentSigmaParams = sigma;
    CurrentBbPrefs = bb;
}

} // namespace
