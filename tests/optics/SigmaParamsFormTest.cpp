/*
 * Drives the two sigma-parameter dialogs through their named widgets, with key presses and clicks,
 * and compares the outcome with the global CurrentSigmaParams. The fixture loads known numbers
 * into that global before a test and puts the earlier value back afterwards. A test adjusts the
 * global or the fake window list first, opens a form, edits boxes and presses a button. Results
 * are then read from the boxes, from the global, from the calls recorded by FakeWindows and from
 * the messages and file requests recorded by FakeUserServices.
 */
#include "optics/forms/SigmaParamsForm.h"
#include "FakeWindows.h"
#include "optics/PureWater.h"
#include "support/ClickButton.h"
#include "support/FakeUserServices.h"
#include "support/ModalDriver.h"
#include "support/TestEnvironment.h"
#include "util/ConversionUtils.h"
#include "util/PathUtils.h"
#include "util/ProgramFolders.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The eight numbers all differ, so a box wired to the wrong member shows a wrong text. Tests also
// pass a fresh copy to CalcSigmaAbsorption to work out what a dialog should display.
SigmaParams NumericParams()
{
    SigmaParams params;
    params.aStarValue = 0.05;
    params.bbTildeValue = 0.015;
    params.gammay = 0.014;
    params.gammad = 0.011;
    params.C = 0.1;
    params.ad400 = 0.01;
    params.p = 0.6;
    params.awValue = 0.02;
    return params;
}

class SigmaParamsFormTest : public ::testing::Test {
protected:
    // m_saved is initialised while the fixture is constructed, which comes before SetUp, so it
    // holds the value from before this assignment. Moving the assignment into a constructor body
    // would still work, but putting it ahead of m_saved's initialisation would lose the old value.
    void SetUp() override { CurrentSigmaParams = NumericParams(); }
    void TearDown() override { CurrentSigmaParams = m_saved; }

    // Focus checks such as hasFocus() hold only in the active window, hence the wait. The check is
    // EXPECT and not ASSERT because a fatal assertion needs a function that returns void. The form
    // is given m_windows, a fixture member, so a form held in a test body is destroyed before it.
    template <typename Form> std::unique_ptr<Form> Open()
    {
        auto form = std::make_unique<Form>(m_windows);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // Both the object name and the control type have to match, at any depth below the form.
    // Renaming a widget in a dialog therefore fails here, and the message carries the name that
    // was looked up.
    template <typename Control> static Control* Find(const QWidget* form, const QString& name)
    {
        auto* control = form->findChild<Control*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    static QLineEdit* Box(const QWidget* form, const QString& name) { return Find<QLineEdit>(form, name); }
    static void Type(QLineEdit* box, const QString& text)
    {
        // Selecting everything first makes the typed keys replace the old text. Empty text has no
        // key to send, so Delete has to remove the selection, or the old value would stay.
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    static void Click(const QWidget* form, const QString& name)
    {
        ClickButton(Find<QAbstractButton>(form, name));
    }
    static int CurrentTab(const QWidget* form) { return Find<QTabWidget>(form, "SigmaTabs")->currentIndex(); }

    FakeUserServices m_user;
    FakeWindows m_windows;
    const QString m_table = TestDataPath("wavelength_table_astar.csv");

private:
    const SigmaParams m_saved = CurrentSigmaParams;
};

TEST_F(SigmaParamsFormTest, BoxesShowTheParametersInForce)
{
    CurrentSigmaParams.bbTildeFile = m_table;
    // The marker in the value member goes together with the path in the file member: the box then
    // shows the path instead of a number. Without these two lines it would show 0.015 from SetUp.
    CurrentSigmaParams.bbTildeValue = ValueFromTableFile;
    CurrentSigmaParams.cUseLV = true;
    auto form = Open<SigmaParamsFormNew>();
    EXPECT_EQ(form->windowTitle(), "Sigma Correction Parameters");
    EXPECT_EQ(Box(form.get(), "bTildeBox")->text(), m_table);
    EXPECT_EQ(Box(form.get(), "aStarBox")->text(), "0.05");
    EXPECT_EQ(Box(form.get(), "cBox")->text(), "0.1");
    EXPECT_EQ(Box(form.get(), "ad400Box")->text(), "0.01");
    EXPECT_EQ(Box(form.get(), "gammaYBox")->text(), "0.014");
    EXPECT_EQ(Box(form.get(), "gammadBox")->text(), "0.011");
    EXPECT_EQ(Box(form.get(), "pBox")->text(), "0.6");
    EXPECT_TRUE(Find<QRadioButton>(form.get(), "cOption_1")->isChecked());
    // cUseLV selects the second option, and that disables the p box, which still displays its 0.6.
    EXPECT_FALSE(Box(form.get(), "pBox")->isEnabled());
    // Uses findChild directly, because Find would record a failure for the absence that is
    // expected here.
    EXPECT_EQ(form->findChild<QLineEdit*>("awBox"), nullptr);

    auto old = Open<SigmaParamsFormOld>();
    EXPECT_EQ(Box(old.get(), "awBox")->text(), "0.02");
    auto* tabs = Find<QTabWidget>(old.get(), "SigmaTabs");
    EXPECT_EQ(tabs->tabText(0), "Lumivane Sigma");
    EXPECT_FALSE(tabs->isTabVisible(2)); // "About"
}

TEST_F(SigmaParamsFormTest, OpensOnTheTabOfTheActiveWindowsSensor)
{
    // The forms differ for DeviceACorvo: the new one opens on tab 2, the old one, which hides its
    // tab 2, on tab 0. Devices without a tab of their own, DeviceUnknown included, fall to tab 0
    // in both.
    const struct {
        DeviceType type;
        int newTab;
        int oldTab;
    } cases[] = {{DeviceLumivane4, 0, 0},
                 {DeviceCCorvo, 1, 1},
                 {DeviceACorvo, 2, 0},
                 {DeviceNerio2, 0, 0},
                 {DeviceUnknown, 0, 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(DeviceTypeName(test.type).toStdString());
        m_windows.activeCalType = test.type;
        auto form = Open<SigmaParamsFormNew>();
        EXPECT_EQ(CurrentTab(form.get()), test.newTab);
        // On tab 2 of the new form there is no visible defaults button. isVisible() is true only
        // when all parents are shown as well, so the form has to be on screen for this check.
        EXPECT_EQ(Find<QWidget>(form.get(), "DefaultsButton")->isVisible(), test.newTab != 2);
        auto old = Open<SigmaParamsFormOld>();
        EXPECT_EQ(CurrentTab(old.get()), test.oldTab);
        EXPECT_TRUE(Find<QWidget>(old.get(), "DefaultsButton")->isVisible());
    }
}

// OK refuses a value outside its range, or text that is no number and (where
// a table may stand) no file, keeping the dialog open with the focus there.
TEST_F(SigmaParamsFormTest, RangesOfTheValues)
{
    const QString tableMessage =
        QStringLiteral("Please enter either a valid file name or a numeric value between ");
    const QString numberMessage = QStringLiteral("Please enter a numeric value between ");
    // Both ends of a range are accepted: 0.005 and 0.04 pass, while 0.0049 and 0.041 are refused.
    // "0.02 per sr" starts with a number in range but is refused for the text after it. The same
    // table path passes in aStarBox and fails in cBox, which takes numbers only and so has the
    // shorter message.
    const struct {
        const char* box;
        QString text;
        QString message; // empty: accepted
    } cases[] = {
        {"bTildeBox", "0.04", ""},
        {"bTildeBox", "0.005", ""},
        {"bTildeBox", "0.041", tableMessage + "0.005 and 0.04 for the backscattering probability."},
        {"bTildeBox", "0.0049", tableMessage + "0.005 and 0.04 for the backscattering probability."},
        {"bTildeBox", "0.02 per sr", tableMessage + "0.005 and 0.04 for the backscattering probability."},
        {"aStarBox", m_table, ""}, // any existing file, whatever it holds
        {"aStarBox", TestDataPath("wavelength_table_heading.csv"), ""},
        {"aStarBox", "/nowhere/aStar.csv",
         tableMessage + "0 and 1 for the chlorophyll-specific absorption coefficient."},
        {"aStarBox", "1", ""},
        {"aStarBox", "-0.1", tableMessage + "0 and 1 for the chlorophyll-specific absorption coefficient."},
        {"cBox", "1000000", ""},
        {"cBox", "0", ""},
        {"cBox", "1000001", numberMessage + "0 and 1000000 for the chlorophyll concentration."},
        {"cBox", m_table, numberMessage + "0 and 1000000 for the chlorophyll concentration."},
        {"cBox", "", numberMessage + "0 and 1000000 for the chlorophyll concentration."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.box << " = " << test.text.toStdString());
        // An accepted case stores its value, so the parameters start afresh for each case.
        // Otherwise cBox "0" would leave C at 0, and the refused "1000001" after it would fail the
        // check that C is still 0.1.
        CurrentSigmaParams = NumericParams();
        m_user.ClearRecords();
        m_windows.calls.clear();
        auto form = Open<SigmaParamsFormNew>();
        Type(Box(form.get(), test.box), test.text);
        Click(form.get(), "OKButton");
        if (test.message.isEmpty()) {
            // (A table that cannot be read is reported by the example, once.)
            EXPECT_TRUE(m_user.messages().filter("Please enter").isEmpty());
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(form->result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(m_user.messages(), QStringList{test.message});
            EXPECT_TRUE(form->isVisible());
            EXPECT_TRUE(Box(form.get(), test.box)->hasFocus());
            // The refused text is left selected as a whole, so the next key typed replaces it. For
            // the empty case both sides are empty strings.
            EXPECT_EQ(Box(form.get(), test.box)->selectedText(), test.text);
            EXPECT_DOUBLE_EQ(CurrentSigmaParams.C, 0.1); // nothing stored
            EXPECT_TRUE(m_windows.calls.isEmpty());
        }
    }
}

TEST_F(SigmaParamsFormTest, OldFormChecksThePureWaterAbsorptionToo)
{
    auto form = Open<SigmaParamsFormOld>();
    // 11 lies just above the upper end of 10. The other boxes keep valid numbers from SetUp, so
    // the single message can only come from this box.
    Type(Box(form.get(), "awBox"), "11");
    Click(form.get(), "OKButton");
    EXPECT_EQ(m_user.messages(),
              QStringList{"Please enter either a valid file name or a numeric value between "
                          "0 and 10 for the pure-water absorption."});
    EXPECT_TRUE(Box(form.get(), "awBox")->hasFocus());
}

// A box on the other tab is brought to the front with its message.
TEST_F(SigmaParamsFormTest, RefusedBoxOnAnotherTabComesToTheFront)
{
    m_windows.activeCalType = DeviceCCorvo;
    auto form = Open<SigmaParamsFormNew>();
    // Fatal on purpose: if the form had opened on tab 0, the later check for tab 0 would pass
    // without any switch having happened.
    ASSERT_EQ(CurrentTab(form.get()), 1);
    // setText fills the box while its tab is behind the other one, without bringing it to the
    // front or giving it the focus. The value is just below the lower end of 0.
    Box(form.get(), "cBox")->setText("-1");
    Click(form.get(), "OKButton");
    EXPECT_EQ(CurrentTab(form.get()), 0);
    EXPECT_TRUE(Box(form.get(), "cBox")->hasFocus());
}

TEST_F(SigmaParamsFormTest, OkStoresTheParametersAndRecalculatesEveryWindow)
{
    // The numbers 0 and 3 have a gap, so the recorded calls show that windows are addressed by
    // their own number and not by their position in the list, which would give 1 for the second.
    m_windows.windows = {{0, "Port 1 (LV-6) - Keldavine", DeviceLumivane6}, {3, "cast.raw", DeviceCCorvo}};
    CurrentSigmaParams.includePurewater = true; // the new form leaves it alone
    auto form = Open<SigmaParamsFormNew>();
    Type(Box(form.get(), "bTildeBox"), m_table);
    Type(Box(form.get(), "aStarBox"), "0.07");
    Type(Box(form.get(), "cBox"), "2.5");
    Type(Box(form.get(), "gammadBox"), "0.012");
    Click(form.get(), "cOption_1");
    Click(form.get(), "OKButton");
    EXPECT_FALSE(form->isVisible());
    const SigmaParams& params = CurrentSigmaParams;
    EXPECT_EQ(params.bbTildeValue, ValueFromTableFile);
    EXPECT_EQ(params.bbTildeFile, m_table);
    EXPECT_DOUBLE_EQ(params.aStarValue, 0.07);
    // A number typed in the box leaves no file name behind, the reverse of bbTilde above, where a
    // path sets both the file and the marker value.
    EXPECT_TRUE(params.aStarFile.isEmpty());
    EXPECT_DOUBLE_EQ(params.C, 2.5);
    EXPECT_DOUBLE_EQ(params.gammad, 0.012);
    // Boxes that were not edited are stored with the value they opened with, and awValue, which
    // has no box in the new form, keeps what it had.
    EXPECT_DOUBLE_EQ(params.gammay, 0.014);
    EXPECT_TRUE(params.cUseLV);
    EXPECT_TRUE(params.includePurewater);
    EXPECT_DOUBLE_EQ(params.awValue, 0.02);
    // Each window's calibration follows before the window recalculates.
    EXPECT_EQ(m_windows.calls,
              (QStringList{"update 0 all", "recalculate 0", "update 3 all", "recalculate 3"}));

    // The old form updates the sigma coefficients only, and takes aw.
    m_windows.calls.clear();
    auto old = Open<SigmaParamsFormOld>();
    Type(Box(old.get(), "awBox"), m_table);
    Click(old.get(), "OKButton");
    EXPECT_EQ(CurrentSigmaParams.awFile, m_table);
    EXPECT_EQ(CurrentSigmaParams.awValue, ValueFromTableFile);
    EXPECT_EQ(m_windows.calls,
              (QStringList{"update 0 sigmas", "recalculate 0", "update 3 sigmas", "recalculate 3"}));
}

TEST_F(SigmaParamsFormTest, CancelChangesNothing)
{
    m_windows.windows = {{0, "Port 1 (LV-6) - Keldavine", DeviceLumivane6}};
    auto form = Open<SigmaParamsFormNew>();
    // 9 is within the range for cBox, so OK would have stored it; only the Cancel button keeps C
    // at 0.1.
    Type(Box(form.get(), "cBox"), "9");
    Click(form.get(), "CancelButton");
    EXPECT_FALSE(form->isVisible());
    EXPECT_DOUBLE_EQ(CurrentSigmaParams.C, 0.1);
    EXPECT_TRUE(m_windows.calls.isEmpty());
}

TEST_F(SigmaParamsFormTest, ExampleFollowsTheBoxesInTheRegionalFormat)
{
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), DecimalCommaLocale()}) {
        SCOPED_TRACE(locale.name().toStdString());
        // The locale is set before the form fills its boxes. The lambda below reads the default
        // locale again at each call, so the expected text and the dialog use the same decimal
        // sign.
        ScopedLocale scoped(locale);
        auto form = Open<SigmaParamsFormNew>();
        auto* example = Find<QLabel>(form.get(), "aExampleLabel");
        // Builds the whole label text: a leading blank, then three decimals. The last argument
        // false leaves pure water out of the sum.
        auto expected = [](const SigmaParams& params, int wavelength) {
            return " " + QLocale().toString(double(CalcSigmaAbsorption(params, wavelength, false)), 'f', 3);
        };
        EXPECT_EQ(Box(form.get(), "WavelengthText")->text(), "532");
        EXPECT_EQ(example->text(), expected(NumericParams(), 532));
        // The limits are uneven: 350 gives dashes and 351 a result, while 1000 still gives a
        // result and 1001 does not. An empty box gives dashes too.
        const struct {
            const char* wavelength;
            bool shown;
        } wavelengths[] = {{"350", false}, {"1001", false}, {"351", true}, {"1000", true}, {"", false}};
        for (const auto& test : wavelengths) {
            // No button is pressed, because the label has to follow the typing by itself.
            Type(Box(form.get(), "WavelengthText"), test.wavelength);
            EXPECT_EQ(example->text(),
                      test.shown ? expected(NumericParams(), int(LeadingNumber(QString(test.wavelength))))
                                 : QString("-----"))
                << test.wavelength;
        }
        Type(Box(form.get(), "WavelengthText"), "440");
        SigmaParams changed = NumericParams();
        changed.C = 3.5;
        Type(Box(form.get(), "cBox"), "3" + QLocale().decimalPoint() + "5");
        EXPECT_EQ(example->text(), expected(changed, 440));
        // Guards the check above: if C = 3.5 and C = 0.1 gave the same three decimals, a label
        // that ignored cBox would pass as well.
        EXPECT_NE(example->text(), expected(NumericParams(), 440));
    }
}

TEST_F(SigmaParamsFormTest, OldFormCalculatesWithPureWaterOnRequest)
{
    auto form = Open<SigmaParamsFormOld>();
    EXPECT_EQ(Box(form.get(), "LambdaBox")->text(), " 500");
    Click(form.get(), "CalculateButton");
    const float expected = CalcSigmaAbsorption(NumericParams(), 500, true);
    // Four decimals through QString::number, which writes a point in any locale, unlike the
    // example label of the new form, which goes through QLocale.
    EXPECT_EQ(Box(form.get(), "aCalcBox")->text(), " " + QString::number(double(expected), 'f', 4));
    // Shows that the pure-water part really adds something at 500, so a form that left it out
    // could not match the expected text by chance.
    EXPECT_GT(expected, CalcSigmaAbsorption(NumericParams(), 500, false));

    // It checks the boxes first.
    Type(Box(form.get(), "bTildeBox"), "1");
    // The bTilde value 1 is above 0.04, so the calculation for 600 must be refused. One message
    // and the old result for 500 still in aCalcBox show that nothing was calculated.
    Type(Box(form.get(), "LambdaBox"), "600");
    Click(form.get(), "CalculateButton");
    EXPECT_EQ(m_user.messages().size(), 1);
    EXPECT_EQ(Box(form.get(), "aCalcBox")->text(), " " + QString::number(double(expected), 'f', 4));
}

TEST_F(SigmaParamsFormTest, BrowseProposesTheTableFromItsFolder)
{
    auto form = Open<SigmaParamsFormOld>();
    Type(Box(form.get(), "aStarBox"), m_table);
    // The queued answers are used in order: a path for the first request and an empty string,
    // meaning a cancelled choice, for the second. The third click matters only for the title of
    // its request.
    m_user.QueueFilesToOpen({"/data/tables/astar2.csv", ""});
    Click(form.get(), "BrowseButton_2");
    EXPECT_EQ(Box(form.get(), "aStarBox")->text(), "/data/tables/astar2.csv");
    EXPECT_EQ(Box(form.get(), "aStarBox")->cursorPosition(), QString("/data/tables/astar2.csv").size());
    // The button suffixes do not follow the order of the clicks: _0 belongs to bTildeBox, _1 to
    // the pure-water box and _2 to aStarBox.
    Click(form.get(), "BrowseButton_0"); // cancelled
    EXPECT_EQ(Box(form.get(), "bTildeBox")->text(), "0.015");
    Click(form.get(), "BrowseButton_1");

    const auto& requests = m_user.fileRequests();
    // Fatal, because the lines below index three entries.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].title, "Select chlorophyll-specific absorption file");
    EXPECT_EQ(requests[0].startFolder, GetFolder(m_table));
    EXPECT_EQ(requests[0].proposedName, m_table);
    EXPECT_EQ(requests[0].filters.value(0), "Comma-separated Values File (*.csv)");
    EXPECT_EQ(requests[1].title, "Select backscattering probability file");
    EXPECT_EQ(requests[1].startFolder, GetAppPath()); // "0.015" names no folder
    EXPECT_EQ(requests[2].title, "Select pure-water absorption file");
}

TEST_F(SigmaParamsFormTest, RestoreDefaultsActsOnTheTabInFront)
{
    auto form = Open<SigmaParamsFormOld>();
    for (const char* name :
         {"ad400Box", "aStarBox", "awBox", "bTildeBox", "cBox", "gammadBox", "gammaYBox", "pBox"})
        Type(Box(form.get(), name), "7");
    // Comes after the typing: this option disables pBox, and a disabled box takes no key presses,
    // so the 7 would not get in.
    Click(form.get(), "cOption_1");
    Click(form.get(), "DefaultsButton");
    // What the boxes hold after restoring on tab 0. pBox keeps its 7 because it belongs to tab 1,
    // as does the option checked below the loop. aStarBox and awBox go back to files in the
    // program folder, not to the numbers set by NumericParams.
    const std::pair<const char*, QString> defaults[] = {
        {"ad400Box", "0.01"},
        {"aStarBox", AddBackslash(GetAppPath()) + "aStar.csv"},
        {"awBox", AddBackslash(GetAppPath()) + "aw.csv"},
        {"bTildeBox", "0.015"},
        {"cBox", "0.1"},
        {"gammadBox", "0.011"},
        {"gammaYBox", "0.014"},
        {"pBox", "7"}};
    for (const auto& [name, text] : defaults)
        EXPECT_EQ(Box(form.get(), name)->text(), text) << name;
    EXPECT_TRUE(Find<QRadioButton>(form.get(), "cOption_1")->isChecked());

    Find<QTabWidget>(form.get(), "SigmaTabs")->setCurrentIndex(1);
    Click(form.get(), "DefaultsButton");
    EXPECT_EQ(Box(form.get(), "pBox")->text(), "0.6");
    EXPECT_TRUE(Find<QRadioButton>(form.get(), "cOption_0")->isChecked());
    // Restoring the first option also has to enable the box that cOption_1 had disabled.
    EXPECT_TRUE(Box(form.get(), "pBox")->isEnabled());
    EXPECT_EQ(Box(form.get(), "cBox")->text(), "0.1");
}

TEST_F(SigmaParamsFormTest, CommandOpensTheFormOfThePureWaterSetting)
{
    for (const bool includePurewater : {false, true}) {
        CurrentSigmaParams.includePurewater = includePurewater;
        QString shown;
        // Registered before the command runs, because the modal dialog holds up
        // ShowSigmaParamsDialog until it is closed. The handler notes which form appeared and
        // rejects it, so the command returns false.
        const ModalStep modal = OnNextModal([&shown](QDialog* dialog) {
            shown = dialog->objectName();
            dialog->reject();
        });
        EXPECT_FALSE(ShowSigmaParamsDialog(m_windows, nullptr));
        EXPECT_EQ(shown, includePurewater ? "SigmaParamsFormOld" : "SigmaParamsFormNew");
    }
}

} // namespace
