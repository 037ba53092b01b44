// Every common dialog rendered as a person sees it, at the system's font and at
// one half again as large: nothing may be cut off or overlap, and the
// pictures are kept in build/<type>/screenshots/ for a person to look at.

#include "support/FormCheck.h"
#include "util/UserServices.h"
#include "util/forms/ColorSelectForm.h"
#include "util/forms/DebugForm.h"
#include "util/forms/ErrorForm.h"
#include "util/forms/ProgressForm.h"
#include "util/forms/YesNoCancelForm.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A name, which also goes into the picture's file name, and a function that builds the form anew
// at each call. A finished form could not be kept here, as it has to be created under the font
// being tested.
struct FormCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> show;
};

// The sentence has 39 characters with its final blank, so this makes 975, enough to force a long
// text to wrap.
const QString LongText = QStringLiteral("The sensor did not answer the command. ").repeated(25);

// Setup runs before the form is shown, so its first layout already has the final texts and
// buttons.
template <typename Form, typename Setup> std::unique_ptr<QWidget> Shown(Setup setup)
{
    auto form = std::make_unique<Form>();
    setup(*form);
    form->show();
    return form;
}

std::unique_ptr<QWidget> Question(const QString& text, const QString& first, const QString& second,
                                  const QString& third)
{
    // The lambda refers to the arguments instead of copying them. This holds because Shown calls
    // it before returning.
    return Shown<YesNoCancelForm>(
        [&](YesNoCancelForm& box) { box.Prepare(text, first, second, third, AnswerYes, false, nullptr); });
}

const FormCase Forms[] = {
    {"ErrorForm",
     [] {
         return Shown<ErrorForm>(
             [](ErrorForm& box) { box.SetText("Error opening /data/cast01.raw: Permission denied."); });
     }},
    {"ErrorForm_long", [] { return Shown<ErrorForm>([](ErrorForm& box) { box.SetText(LongText); }); }},
    {"YesNoCancelForm",
     [] { return Question("Save changes to cast01.cal?", "Save As...", "Don't Save", "Cancel"); }},
    {"YesNoCancelForm_uncertainty",
     [] {
         return Question("Maximum uncertainty is still 3.7 after 1186 samples. Would you like to continue "
                         "sampling, reset the current statistics and start this step again,  or accept the "
                         "current measurements?",
                         "Continue", "Start Over", "Accept");
     }},
    {"YesNoCancelForm_one_button", [] { return Question("The calibration was stored.", "OK", "", ""); }},
    {"YesNoCancelForm_long", [] { return Question(LongText, "Yes", "No", ""); }},
    {"YesNoCancelForm_wide_captions",
     [] {
         return Question("Connect?", "Load Calibration From Instrument", "Keep the Loaded Calibration",
                         "Cancel the Connection");
     }},
    {"ProgressForm",
     [] {
         // Ten steps with none of them reported, and a token that nobody else holds, so the form
         // stays as it first appears.
         return Shown<ProgressForm>([](ProgressForm& form) {
             form.Start("Saving Calibrated Data", "/data/casts/cast01.raw", 10, CancellationToken());
         });
     }},
    {"ColorSelectForm",
     [] {
         return Shown<ColorSelectForm>([](ColorSelectForm& form) {
             form.ShowCurrentColorButton(QColor(10, 120, 30));
             form.ShowAutoButton();
         });
     }},
    {"DebugForm", [] { return Shown<DebugForm>([](DebugForm&) {}); }},
};

TEST(FormScreenshotTest, DialogsLayOutCleanlyAtTwoFontSizes)
{
    for (const FormCase& form : Forms) {
        // Kept outside the inner loop, because the larger font is compared with it. The scale 1.0
        // must therefore come first.
        QSize normalSize;
        for (const double scale : {1.0, 1.5}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x font").arg(form.name).arg(scale).toStdString());
            // Declared before the form, so the form is created under this font and destroyed while
            // it still applies.
            ScopedFontScale font(scale);
            const std::unique_ptr<QWidget> shown = form.show();
            // Faults and picture are taken only once the window is on screen, when its layout has
            // its final sizes. A window that never appears ends the whole test, including the
            // forms still to come.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
            EXPECT_EQ(LayoutFaults(shown.get()), QStringList());
            const QString picture =
                SaveFormPicture(shown.get(), QStringLiteral("%1@%2x").arg(form.name).arg(scale));
            EXPECT_FALSE(picture.isEmpty());
            // Sizes follow the font: nothing in the form is a fixed number of pixels.
            if (scale == 1.0)
                normalSize = shown->size();
            else
                EXPECT_GT(shown->width(), normalSize.width());
        }
    }
}

} // namespace
