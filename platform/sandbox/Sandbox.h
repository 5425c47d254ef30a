// Another program run apart from this one with bubblewrap: namespaces of its own (user, processes, network with
// only its loopback, IPC, mounts), no capabilities, the system's programs and libraries read-only, the few paths
// the caller names, temporary folders of a bounded size and nothing else writable. Everything it starts stays in its
// process namespace, so ending that namespace's first process ends them all, however they detached.
//
// Run by root, the sandbox is started as "nobody" unless the caller keeps the account: the kernel bounds the
// processes of an ordinary account only.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QProcess;

namespace kiv::platform::sandbox {

struct Limits {
    qint64 memoryMb = 1024;   // each process's address space; 0: none (what the whole tree holds: treeMemoryMb)
    int processes = 64;       // all of the sandbox's together, threads counted
    int cpuSeconds = 0;       // each process's processor time; 0: none
    qint64 folderMb = 0;      // the work folder
    qint64 tmpMb = 64;        // /tmp and /dev/shm, each
};

struct Spec {
    QString bubblewrap = QStringLiteral("/usr/bin/bwrap");
    QStringList command;                       // the program and its arguments, as seen inside
    QList<QPair<QString, QString>> readOnly;   // a path outside, where it is seen inside
    QStringList hidden;                        // kept out of sight where they lie under the system folders
    QString workFolder;                        // inside: an empty folder, the working directory and HOME; empty: none
    QList<QPair<QString, QString>> environment; // besides PATH, LANG, HOME and TMPDIR
    bool keepAccount = false;                  // run by root: stay root inside (without capabilities)
    Limits limits;
};

// What this machine lacks for the sandbox, as the end of a sentence for the user; empty when bubblewrap works for
// the account the sandbox runs as (asked once per program and account).
[[nodiscard]] QString missing(const Spec& spec);

// The account the sandbox runs as when it is not this program's (root's sandbox); false when it is this program's.
[[nodiscard]] bool otherAccount(const Spec& spec, unsigned& uid, unsigned& gid);

// Sets `process` to run `spec` in the sandbox: program, arguments, environment and what the child does before it.
void prepare(QProcess& process, const Spec& spec);

// Kills everything the sandbox holds and waits until its namespace is empty, then the process itself.
void endAll(QProcess& process);
// Kills everything the sandbox's program started, its children and what detached from them to the namespace's init
// (a daemon, a double fork), and leaves that program running: the end of one request of a program kept between them.
void endStarted(QProcess& process);

// The memory `pid` and everything under it hold on their own (anonymous and shared, resident), in MB; each
// process counted with all it holds.
[[nodiscard]] qint64 treeMemoryMb(qint64 pid);

// `pid` and everything under it, as they stand.
[[nodiscard]] QList<qint64> tree(qint64 pid);

} // namespace kiv::platform::sandbox
