// What the throwaway test servers share so that none outlives its test process: the server runs
// as a child that the kernel signals when the test process dies, and its folder names the test
// process, so the next server of its kind removes the folders of test processes that are gone.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include <cerrno>
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace kiv::testing {

inline constexpr const char* kServerOwnerFile = "owner.pid";

// Removes <temp>/kiv-<kind>-* folders whose test process has ended, then makes a new one that
// names this process. A folder without its owner file is being set up (or predates the file:
// those go once they are an hour old).
inline std::unique_ptr<QTemporaryDir> serverFolder(const QString& kind)
{
    const QString prefix = QStringLiteral("kiv-") + kind + u'-';
    const QDir temp(QDir::tempPath());
    const QFileInfoList left = temp.entryInfoList({prefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : left) {
        QFile owner(folder.filePath() + u'/' + QLatin1String(kServerOwnerFile));
        const bool recente = folder.lastModified().secsTo(QDateTime::currentDateTime()) < 3600;
        if (owner.open(QIODevice::ReadOnly)) {
            const pid_t pid = owner.readAll().trimmed().toInt();
            if (pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM))
                continue;
            // An owner file still empty is being written by the process that just made the folder.
            if (pid <= 0 && recente)
                continue;
        } else if (recente) {
            continue;
        }
        // Moved aside first: of several test processes cleaning at once, one takes it, whole.
        const QString doomed = folder.filePath() + QStringLiteral(".gone-") + QString::number(::getpid());
        if (QDir().rename(folder.filePath(), doomed))
            QDir(doomed).removeRecursively();
    }
    auto dir = std::make_unique<QTemporaryDir>(temp.filePath(prefix + QStringLiteral("XXXXXX")));
    if (dir->isValid()) {
        QFile owner(dir->filePath(QLatin1String(kServerOwnerFile)));
        if (owner.open(QIODevice::WriteOnly))
            owner.write(QByteArray::number(::getpid()));
    }
    return dir;
}

// The account a server must run under when the tests run as root (servers refuse root).
struct ServerAccount {
    uid_t uid = 0;
    gid_t gid = 0;
    bool valid = false;
};

inline ServerAccount serverAccount(const char* name)
{
    ServerAccount account;
    if (::geteuid() != 0)
        return account;
    if (const passwd* pw = ::getpwnam(name)) {
        account.uid = pw->pw_uid;
        account.gid = pw->pw_gid;
        account.valid = true;
    }
    return account;
}

// The process started next gets `signal` when the test process dies (the thread that starts it,
// strictly: start servers from the main thread). With a valid account it runs as that account.
inline void dieWithTestProcess(QProcess& process, int signal, ServerAccount account = {})
{
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent, signal, account] {
        if (account.valid) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(account.gid) != 0 || ::setuid(account.uid) != 0)
                ::_exit(126);
        }
        // After the change of account, which clears the setting.
        ::prctl(PR_SET_PDEATHSIG, signal);
        if (::getppid() != parent)
            ::_exit(1);   // the test process is already gone
    });
}

} // namespace kiv::testing
