// Splitting "Key=value" lines and "[Heading]" sections.

#include "util/KeyValueLine.h"

#include <gtest/gtest.h>

namespace {

// One line to split, with the heading in force before it and the one expected after it.
struct SplitCase {
    const char* line;
    const char* headingBefore;
    const char* key;
    const char* value;
    const char* headingAfter;
};

// A value ends at a comma or at "//", but a single slash stays in it. Only the first "=" splits,
// so "a=b=c" gives "b=c". Brackets are looked for in key lines too, so "Label=see [note]" yields a
// key and also changes the heading.
const SplitCase SplitCases[] = {
    {"[Channel 2]", "", "", "", "Channel 2"},
    {"[General]          //Saved by Keldavine 2.95", "Comment", "", "", "General"},
    {"x]y[z", "Depth", "", "", "Depth"}, // "]" before "[": heading stays
    {"[open", "Depth", "", "", "Depth"},
    {"Gain1 = 2", "", "Gain1 ", "2", ""}, // the key keeps its blank, so no key matches it
    {"Gain1=", "", "Gain1", "", ""},
    {"Label=Lab 3, deck", "", "Label", "Lab 3", ""},
    {"Label=Lab//3", "", "Label", "Lab", ""},
    {"Label=Lab/3", "", "Label", "Lab/3", ""},
    {"Label=ends in /", "", "Label", "ends in /", ""},
    {"Sigma1=.97\t//not used by v2.7 and later", "", "Sigma1", ".97", ""},
    {"Mu=  .5  ", "", "Mu", ".5", ""},
    {"a=b=c", "", "a", "b=c", ""},
    {"Label=see [note]", "General", "Label", "see [note]", "note"},
    {"just text", "General", "", "", "General"},
    {"", "General", "", "", "General"},
};

} // namespace

TEST(ParseKeyValueLine, SplitsHeadingsKeysAndValues)
{
    for (const SplitCase& c : SplitCases) {
        // Both start as "stale" to prove that a line without a key empties them and does not leave
        // the previous line's result.
        QString key = QStringLiteral("stale"), value = QStringLiteral("stale");
        // The heading goes in and out through one variable, since a section lasts over many lines.
        QString heading = QString::fromLatin1(c.headingBefore);
        ParseKeyValueLine(QString::fromLatin1(c.line), key, value, heading);
        EXPECT_EQ(key, QString::fromLatin1(c.key)) << c.line;
        EXPECT_EQ(value, QString::fromLatin1(c.value)) << c.line;
        EXPECT_EQ(heading, QString::fromLatin1(c.headingAfter)) << c.line;
    }
}
