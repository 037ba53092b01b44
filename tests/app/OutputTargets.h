#pragma once
// What a test puts at a name before the program writes a file there, and what
// it finds there afterwards, told in words a table can state: a file with its
// permissions and whether it holds what the program wrote, a link with where
// it leads, a device with its numbers, a named pipe with what came through it.
//
// The names live in a folder of the test's own; links that lead elsewhere
// lead into its subfolder "elsewhere". Devices are nodes of the null device
// made in that subfolder, so that a program that wrongly wrote there could
// harm nothing of the system's. Only the superuser may make one; another
// user's links lead to the system's null device instead, which such a user
// may not replace, and a row that needs a node of its own is left out.
//
// A named pipe is read from while the program runs, by a thread of the
// test's own that counts what comes through: a program that opened it to
// write would otherwise wait there for a reader for ever, and its test would
// never end. A pipe nobody reads gets its reader only after a few seconds,
// for a program that waits there: its test then ends, and tells what came
// through.
//
// New files get their permissions from the umask, which is 022 while the
// folder lives (the permissions 0644); an earlier file has 0604, so that a
// file that took another's permissions shows, and a read-only one 0444,
// which the superuser may replace: the file that takes its place is
// read-only too. A long earlier file is longer than anything the program
// writes there, so that a file written over and not emptied shows. Another
// user's file (0644, its owner the user nobody) may be written only by the
// superuser while the permissions do not bind it; only the superuser may
// make one.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <sys/types.h>

namespace output_targets {

enum class Target {
    Absent,
    File,         // an earlier file
    LongFile,     // an earlier file longer than anything written there
    ReadOnlyFile, // an earlier file that is read-only (0444)
    OthersFile,   // an earlier file of another user, which others may only read (0644)
    LinkToFile,   // a link to an earlier file elsewhere
    DanglingLink, // a link to a name elsewhere that is not there
    Device,       // a null device node
    LinkToDevice,
    Pipe,
    LinkToPipe,
    PipeNobodyReads, // read only after a few seconds, by the test's rescue
    Socket,
    Folder,
    LinkLoop,              // a link to a link elsewhere that leads back to the name
    SelfLink,              // a link to itself
    LinkIntoMissingFolder, // a link to a name in a folder that is not there
};

// What an earlier file at the name holds; a long one holds it many times.
inline constexpr char EarlierText[] = "an earlier file\r\n";
inline constexpr int LongFileCopies = 8192;

// Whether a file holds what the program wrote.
using WrittenCheck = std::function<bool(const QByteArray& text)>;

class PipeDrain;

class TargetFolder {
public:
    // The folder (made, with its subfolder "elsewhere") and the umask 022.
    explicit TargetFolder(const QString& folder);
    ~TargetFolder(); // the umask as it was
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;

    QString Path(const QString& name) const;

    // Puts the target at name. False when it cannot be made (errno says
    // why), or when this user may not make it (Unavailable says why).
    bool Make(Target target, const QString& name);
    QString Unavailable() const { return m_unavailable; }

    // What stands at name: "file 0644: written", "file 0604: earlier" (a
    // long earlier file too),
    // "link to elsewhere/*, file 0604: written" ("*" for a name like its
    // own), "link to the node, device 1,3", "named pipe, nothing came
    // through", "link to elsewhere/*, link to *", "nothing", ... Stops
    // reading the pipes first.
    QString Describe(const QString& name, const WrittenCheck& written);

    // The names in the folder and in "elsewhere", sorted.
    QStringList Entries() const;
    QStringList ElsewhereEntries() const;
    // What Make put in "elsewhere", and the name a link to nothing leads
    // to there, sorted.
    QStringList MadeElsewhere() const { return m_madeElsewhere; }

private:
    bool MakeNode();
    bool MakePipe(const QString& path, bool read = true);
    bool Elsewhere(const QString& name);
    bool Refuse(const char* why);
    QString Kind(const QString& path, const WrittenCheck& written) const;
    QString Where(const QString& linkPath) const;

    QString m_folder;
    QString m_node;
    QStringList m_madeElsewhere;
    QString m_unavailable;
    std::map<QString, std::unique_ptr<PipeDrain>> m_drains;
    mode_t m_umask;
};

} // namespace output_targets
