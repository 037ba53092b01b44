/*
 * Checks which URL ShellTargetUrl makes from a string, and what the question, file and colour
 * calls return when no user services are installed.
 */
#include "util/UserServices.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

TEST(UserServicesTest, ShellTargetsAreWebAddressesOrLocalFiles)
{
    struct Case {
        const char* target;
        const char* url;
    };
    const Case cases[] = {
        {"https://example.org/manual", "https://example.org/manual"},
        {"mailto:support@example.org", "mailto:support@example.org"},
        {"/opt/keldavine/Help Files/Manual.pdf", "file:///opt/keldavine/Help Files/Manual.pdf"},
        {"/data/cast#1?.raw", "file:///data/cast%231%3F.raw"},
        // Anything else that looks like an address is taken as a file name,
        // so no handler other than the file's own is ever started.
        {"javascript:alert(1)", "file:javascript:alert(1)"},
        {"smb://server/share", "file:smb://server/share"},
    };
    // Both sides are fully encoded before comparison, so a plain space in the table matches %20,
    // while %23 and %3F show that # and ? stayed part of the path.
    for (const Case& c : cases)
        EXPECT_EQ(ShellTargetUrl(c.target).toString(QUrl::FullyEncoded),
                  QUrl(c.url).toString(QUrl::FullyEncoded))
            << c.target;
    EXPECT_TRUE(ShellTargetUrl("javascript:alert(1)").isLocalFile());
}

TEST(UserServicesTest, WithoutWindowsQuestionsTakeTheirDefault)
{
    ASSERT_EQ(InstallUserServices(nullptr), nullptr);
    // A leftover value set beforehand, so the check after the question shows that the default was
    // stored in DialogAnswer as well as returned.
    DialogAnswer = 99;
    EXPECT_EQ(AskYesNoCancel("Overwrite cast01.dat?", "Yes", "No", "", AnswerNo), AnswerNo);
    EXPECT_EQ(DialogAnswer, AnswerNo);
    EXPECT_EQ(BrowseForFolder("/data"), "");
    EXPECT_EQ(ChooseFileToOpen("Select file", "/data", "aStar.csv", {"All Files (*)"}), "");
    // Starts from a known colour to show that a false return leaves the caller's value untouched.
    QColor colour(Qt::red);
    EXPECT_FALSE(SelectColor({}, colour));
    EXPECT_EQ(colour, QColor(Qt::red));
}

} // namespace
