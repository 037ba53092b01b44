#pragma once
// Shared set-up of the fuzz harnesses. Linking FuzzSupport.cpp gives every
// harness a libFuzzer initialiser that prepares the environment below, so a
// harness only writes LLVMFuzzerTestOneInput.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Stops the run, naming the harness's line and the condition that failed,
// when a harness's own check does not hold.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #condition);                     \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

// Bytes as the serial link and the files deliver them: one byte, one character.
QString Latin1Text(const uint8_t* data, size_t size);

// A private settings and temporary folder for the whole fuzzing run, an
// application object, and user services that never show, print or wait: every
// message is dropped and every question takes its default answer.
void PrepareFuzzEnvironment();

// The private folder of the run (on a memory file system where there is one).
QString FuzzSandbox();

// Writes the input to a file named `name` in the private folder, replacing the
// one of the previous input; returns its path.
QString WriteFuzzFile(const QString& name, const uint8_t* data, size_t size);

// Splits the input into lines at CR and LF, as a sensor's stream is split.
template <typename Visit> void ForEachLine(const QString& text, Visit visit)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\r' || text[i] == u'\n') {
            visit(QStringView(text).mid(start, i - start));
            start = i + 1;
        }
    }
}

// A file of the test fixtures (tests/data/), e.g. "cal/lumivane6.cal".
QString FuzzFixturePath(const QString& relative);
