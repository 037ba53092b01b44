#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QList>

namespace {

// A step armed for a dialog that never came ends with the scope that armed
// it, as a test's steps end with the test: the next dialog shown, in the same
// process, is acted on by its own step only, and the ended step's references
// to locals that have gone are never used.
TEST(ModalDriverTest, AStepWhoseDialogNeverCameEndsWithItsScope)
{
    int leftOverSteps = 0;
    {
        const ModalStep neverShown = OnNextModal([&leftOverSteps](QDialog* dialog) {
            ++leftOverSteps;
            dialog->reject();
        });
        EXPECT_FALSE(neverShown.Done());
    }
    QDialog later;
    const ModalStep accept = OnNextModal([](QDialog* dialog) { dialog->accept(); });
    EXPECT_EQ(later.exec(), QDialog::Accepted);
    EXPECT_TRUE(accept.Done());
    EXPECT_EQ(leftOverSteps, 0);
}

// A step acts once: a second dialog in its scope is not its own.
TEST(ModalDriverTest, AStepActsOnTheFirstDialogOnly)
{
    QList<QDialog*> answered;
    const ModalStep first = OnNextModal([&answered](QDialog* dialog) {
        answered << dialog;
        dialog->accept();
    });
    QDialog one;
    QDialog two;
    EXPECT_EQ(one.exec(), QDialog::Accepted);
    const ModalStep second = OnNextModal([](QDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(two.exec(), QDialog::Rejected);
    EXPECT_EQ(answered, QList<QDialog*>{&one});
}

} // namespace
