#pragma once
// File permissions that bind the superuser too. The superuser reads, writes
// and lists whatever a file's or folder's permissions say, by two
// capabilities (overriding them, and reading and searching past them); a
// test of a refused permission gives these up for as long as this object
// lives, so that it runs, and refuses, when the test run is the superuser's.
// For another user it changes nothing.
//
// Capabilities belong to a thread: the thread that makes the object gives them
// up, and the threads it starts meanwhile (a batch's conversions) start
// without them; threads started earlier keep theirs. A program the test
// starts gets the superuser's capabilities again when it starts (the command
// line's tests give them up in the child instead).

#include <QString>

class PermissionsBindingRoot {
public:
    PermissionsBindingRoot();
    ~PermissionsBindingRoot(); // takes the capabilities back
    PermissionsBindingRoot(const PermissionsBindingRoot&) = delete;
    PermissionsBindingRoot& operator=(const PermissionsBindingRoot&) = delete;

    // Why the capabilities are still held; "" when they were given up or
    // never held.
    const QString& Problem() const { return m_problem; }

private:
    bool m_given = false; // up by this object, to be taken back
    QString m_problem;
};

// Whether the permissions of the file or folder at path refuse this thread
// to read it (a file) or to make a file in it (a folder): what a test checks
// before it relies on the refusal. Leaves nothing behind.
bool ReadingIsRefused(const QString& file);
bool WritingIsRefused(const QString& folder);
