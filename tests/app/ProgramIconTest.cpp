// The program's icon on the application and so on its windows.

#include "app/forms/ProgramIcon.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <gtest/gtest.h>

namespace {

TEST(ProgramIconTest, EveryWindowShowsTheProgramsIcon)
{
    SetProgramIcon();
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int side : {16, 32, 48, 256}) {
        const QImage image = icon.pixmap(side, side).toImage();
        ASSERT_EQ(image.size(), QSize(side, side)) << side;
        EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255) << side; // drawn, not blank
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << side;                 // rounded corners
    }
    QDialog dialog; // a window that sets no icon of its own
    EXPECT_EQ(dialog.windowIcon().cacheKey(), icon.cacheKey());
    EXPECT_TRUE(icon.pixmap(256, 256).save(QStringLiteral(KELDAVINE_SCREENSHOT_DIR "/ProgramIcon.png")));
    QApplication::setWindowIcon(QIcon());
}

} // namespace
