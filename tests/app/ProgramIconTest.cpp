// The program's icon, set by the program's start and so shown by its
// windows: the first main window and any window that sets none of its own.

#include "MainWindowFixture.h"
#include "app/InstanceRegistration.h"
#include "app/Startup.h"
#include "app/forms/ProgramStart.h"
#include "support/FormCheck.h"

#include <QDialog>
#include <QImage>

namespace {

using ProgramIconTest = MainWindowFixture;

TEST_F(ProgramIconTest, TheStartGivesEveryWindowTheProgramsIcon)
{
    SaveSetting("Sigma", "aStar", "0.05"); // no table file to ask about
    QApplication::setWindowIcon(QIcon());
    InstanceRegistration instance;
    ASSERT_EQ(StartProgram(instance), 0);

    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int side : {16, 32, 48, 256}) {
        const QImage image = icon.pixmap(side, side).toImage();
        ASSERT_EQ(image.size(), QSize(side, side)) << side;
        EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255) << side; // drawn, not blank
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << side;                 // rounded corners
    }
    EXPECT_EQ(Form(0).windowIcon().cacheKey(), icon.cacheKey());
    QDialog dialog; // a window that sets no icon of its own
    EXPECT_EQ(dialog.windowIcon().cacheKey(), icon.cacheKey());
    EXPECT_TRUE(icon.pixmap(256, 256).save(ScreenshotPath(QStringLiteral("ProgramIcon.png"))));
    ASSERT_TRUE(Form(0).close());
    QApplication::setWindowIcon(QIcon());
}

} // namespace
