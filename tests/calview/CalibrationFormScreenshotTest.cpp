// The calibration viewer as a person sees it, for each family and tab, at
// the system's font and at one half again as large: nothing may be cut off or
// overlap, and the pictures are kept in build/<type>/screenshots/.

#include "calview/forms/CalibrationForm.h"

#include "CalviewFixtures.h"
#include "support/FakeUserServices.h"
#include "support/FormCheck.h"
#include "util/forms/ErrorForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct ViewCase {
    const char* name;
    const char* file; // "" for an empty calibration
    int tab;
    const char* channel; // typed into the channel box; "" to leave it
    bool unlocked;
    const char* box = ""; // a box typed into, with a value its field refuses
    const char* typed = "";
};

const ViewCase Views[] = {
    {"Lumivane6_General", "lumivane6.cal", 0, "", false},
    {"Lumivane6_Backscatter", "lumivane6.cal", 1, "2", true},
    {"Lumivane6_Fluorescence", "lumivane6.cal", 1, "8", false},
    {"Lumivane6_FollowerUnlocked", "lumivane6.cal", 1, "7", true},
    {"Lumivane2_FollowerUnlocked", "lumivane2.cal", 1, "3", true},
    {"Lumivane4_Backscatter", "lumivane4.cal", 1, "", false},
    {"aCorvo_Backscatter", "acorvo.cal", 1, "", false},
    {"aCorvo_Attenuation", "acorvo.cal", 3, "", true},
    {"aCorvo_Refused", "acorvo.cal", 1, "", true, "OffsetBox_0", "40000"},
    {"aCorvo_NotANumber", "acorvo.cal", 1, "", true, "OffsetBox_0", "12O"},
    {"aCorvo_RefusedTransPure", "acorvo.cal", 3, "", true, "TrPure_box", "3000000000"},
    {"cCorvo_Attenuation", "ccorvo.cal", 3, "", false},
    {"Nerio4_General", "nerio4.cal", 0, "", false},
    {"Nerio4_File", "nerio4.cal", 4, "", false},
    {"Unknown_Depth", "", 2, "", false},
};

TEST(CalibrationFormScreenshotTest, EveryFamilyLaysOutCleanlyAtTwoFontSizes)
{
    ClearAllSettings();
    FakeUserServices user;
    for (const ViewCase& view : Views) {
        QSize normalSize;
        for (const double scale : {1.0, 1.5}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x font").arg(view.name).arg(scale).toStdString());
            ScopedFontScale font(scale);
            auto source = *view.file ? std::make_shared<CalibrationDataClass>(LoadCalFixture(view.file))
                                     : std::make_shared<CalibrationDataClass>();
            CalibrationForm form(source);
            if (*view.channel)
                form.findChild<QLineEdit*>("Channel_Num")->setText(view.channel);
            if (view.unlocked)
                form.findChild<QToolButton*>("EditCheck")->click();
            form.findChild<QTabWidget*>("SSTab")->setCurrentIndex(view.tab);
            if (*view.box)
                form.findChild<QLineEdit*>(view.box)->setText(view.typed);
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            EXPECT_EQ(LayoutFaults(&form), QStringList());
            if (*view.box) {
                EXPECT_TRUE(form.findChild<QLabel*>("RefusalNote")->isVisible());
            }
            EXPECT_FALSE(
                SaveFormPicture(&form, QStringLiteral("CalibrationForm_%1@%2x").arg(view.name).arg(scale))
                    .isEmpty());
            if (scale == 1.0)
                normalSize = form.size();
            else
                EXPECT_GT(form.width(), normalSize.width());
        }
    }
}

// A serial number and a configuration ID that a calibration file cannot hold
// come from the sensor; the viewer shows them as they are, and saving is
// refused with the reason in the message box.
TEST(CalibrationFormScreenshotTest, ASerialNumberAFileCannotHoldAndItsRefusal)
{
    ClearAllSettings();
    FakeUserServices user;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto source = std::make_shared<CalibrationDataClass>(LoadCalFixture("lumivane4.cal"));
    source->SerialNum = QStringLiteral("SN,12");
    source->ConfigStr = QStringLiteral("T0 ");
    CalibrationForm form(source);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.findChild<QLineEdit*>("SerialBox")->text(), "SN,12");
    EXPECT_EQ(LayoutFaults(&form), QStringList());
    EXPECT_FALSE(SaveFormPicture(&form, QStringLiteral("CalibrationForm_SerialRefused")).isEmpty());

    const OperationResult saved = source->SaveAsFile(dir.filePath("unit.cal"));
    ASSERT_FALSE(saved.ok);
    EXPECT_EQ(saved.message, "The calibration was not saved. The serial number cannot hold \",\" or \"//\".");
    ErrorForm box;
    box.SetText(saved.message);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(LayoutFaults(&box), QStringList());
    EXPECT_FALSE(SaveFormPicture(&box, QStringLiteral("CalibrationForm_SerialRefusedMessage")).isEmpty());
}

} // namespace
