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
#include <string>

class PermissionsBindingRoot {
public:
    PermissionsBindingRoot();
    ~PermissionsBindingRoot(); // takes the capabilities back
    PermissionsBindingRoot(const PermissionsBindingRoot&) = delete;
    PermissionsBindingRoot& operator=(const PermissionsBindingRoot&) = delete;

    // What a test that finds the permission granted after all says when it
    // skips: that, and why the capabilities are still held if they are.
    std::string NotRefusedText() const;

private:
    bool m_given = false; // up by this object, to be taken back
    QString m_problem;    // why they are still held; "" when given up or never held
};

// Whether the permissions of the file or folder at path refuse this thread
// to read it (a file) or to make a file in it (a folder): what a test checks
// before it relies on the refusal. Leaves nothing behind.
bool ReadingIsRefused(const QString& file);
bool WritingIsRefused(const QString& folder);
