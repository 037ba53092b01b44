#pragma once
// The folders of the user who runs the tests, made private to one test
// program: its settings (XDG_CONFIG_HOME), its temporary folder (TMPDIR, where
// the program keeps the files of its windows and a running copy keeps its
// own), the cache folder the program falls back on for that, and home (the
// folder a file is first saved to). Every test of the program, and every
// process a test starts, inherits them, so nothing a test does reaches the
// user's own files. They are removed when the object goes.

#include <QString>
#include <QTemporaryDir>
#include <optional>

class PrivateUserFolders {
public:
    // Must come before anything reads those variables (the settings store
    // reads its folder once per process).
    PrivateUserFolders();
    PrivateUserFolders(const PrivateUserFolders&) = delete;
    PrivateUserFolders& operator=(const PrivateUserFolders&) = delete;

    bool IsValid() const { return m_problem.isEmpty(); }
    // Which folder could not be made or used, and why; "" when all were made.
    const QString& Problem() const { return m_problem; }

private:
    QString MakeRoot();

    // Made in the temporary folder the environment names, never anywhere
    // else: a test program that cannot have one there does not run.
    std::optional<QTemporaryDir> m_root;
    QString m_problem;
};
