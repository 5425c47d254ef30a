#include "platform/sandbox/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>

#include <csignal>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kiv::platform::sandbox {

namespace {

constexpr const char* kPrlimit = "/usr/bin/prlimit";

bool eRoot()
{
    return ::geteuid() == 0;
}

struct Conta {
    uid_t uid = 65534;
    gid_t gid = 65534;
};

Conta ninguem()
{
    Conta c;
    if (const passwd* p = ::getpwnam("nobody")) {
        c.uid = p->pw_uid;
        c.gid = p->pw_gid;
    }
    return c;
}

// The system folders every sandbox sees read-only, as they are here (merged /usr or not).
QStringList sistema()
{
    QStringList a {QStringLiteral("--ro-bind"), QStringLiteral("/usr"), QStringLiteral("/usr")};
    for (const char* raiz : {"/lib", "/lib64", "/lib32", "/bin", "/sbin"}) {
        const QFileInfo f(QString::fromLatin1(raiz));
        if (f.isSymLink())
            a << QStringLiteral("--symlink") << f.symLinkTarget().replace(QStringLiteral("/usr/"), QStringLiteral("usr/"))
              << f.filePath();
        else if (f.isDir())
            a << QStringLiteral("--ro-bind") << f.filePath() << f.filePath();
    }
    a << QStringLiteral("--ro-bind-try") << QStringLiteral("/etc/ld.so.cache") << QStringLiteral("/etc/ld.so.cache");
    return a;
}

// The child side before bubblewrap starts: a session of its own, another account where root leaves its own, and
// death with this program.
std::function<void()> preparoDoFilho(bool trocaConta, Conta conta)
{
    return [trocaConta, conta] {
        ::setsid();
        if (trocaConta) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(conta.gid, conta.gid, conta.gid) != 0
                || ::setresuid(conta.uid, conta.uid, conta.uid) != 0)
                ::_exit(126);
        }
        // after the change of account, which clears it
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    };
}

QList<qint64> filhos(qint64 pid)
{
    QList<qint64> r;
    const QDir tarefas(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& t : tarefas.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tarefas.filePath(t + QStringLiteral("/children")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& p : f.readAll().split(' ')) {
            bool ok = false;
            const qint64 v = p.trimmed().toLongLong(&ok);
            if (ok && v > 0)
                r << v;
        }
    }
    return r;
}

qint64 paiDe(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = f.readAll();
    // "pid (name) state ppid ...": the name may hold anything but ends at the last ")"
    const qsizetype fim = s.lastIndexOf(')');
    const QList<QByteArray> campos = s.mid(fim + 2).split(' ');
    return campos.size() > 1 ? campos[1].toLongLong() : -1;
}

int abrePidfd(qint64 pid)
{
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
}

// The fields of /proc/PID/stat after the name (the state first); empty when gone.
QList<QByteArray> estado(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray s = f.readAll();
    return s.mid(s.lastIndexOf(')') + 2).split(' ');
}

// When the process started, in clock ticks since boot (the 22nd field); -1 when gone.
qint64 inicioDe(qint64 pid)
{
    const QList<QByteArray> campos = estado(pid);
    return campos.size() > 19 ? campos[19].toLongLong() : -1;
}

} // namespace

bool otherAccount(const Spec& spec, unsigned& uid, unsigned& gid)
{
    if (!eRoot() || spec.keepAccount)
        return false;
    const Conta c = ninguem();
    uid = c.uid;
    gid = c.gid;
    return true;
}

QString missing(const Spec& spec)
{
    if (!QFileInfo(spec.bubblewrap).isExecutable())
        return QStringLiteral("o bubblewrap (%1) não está instalado (pacote bubblewrap)").arg(spec.bubblewrap);
    if (!QFileInfo(QString::fromLatin1(kPrlimit)).isExecutable())
        return QStringLiteral("o prlimit (%1, pacote util-linux) não está instalado").arg(QString::fromLatin1(kPrlimit));
    unsigned uid = 0, gid = 0;
    const bool outra = otherAccount(spec, uid, gid);
    static QMutex trava;
    static QHash<QString, QString> vistos;
    const QString chave = spec.bubblewrap + (outra ? QStringLiteral("|outra") : QStringLiteral("|mesma"));
    QMutexLocker l(&trava);
    if (auto it = vistos.constFind(chave); it != vistos.cend())
        return *it;
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setChildProcessModifier(preparoDoFilho(outra, Conta {uid_t(uid), gid_t(gid)}));
    p.setWorkingDirectory(QStringLiteral("/"));
    p.start(spec.bubblewrap, QStringList {QStringLiteral("--unshare-all"), QStringLiteral("--die-with-parent"),
                                          QStringLiteral("--cap-drop"), QStringLiteral("ALL")}
                                 + sistema() + QStringList {QStringLiteral("--"), QStringLiteral("/bin/true")});
    QString falta;
    if (!p.waitForStarted(10000) || !p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString erro = QString::fromLocal8Bit(p.readAllStandardError()).trimmed().section(u'\n', 0, 0);
        falta = QStringLiteral("o bubblewrap não consegue criar seus espaços separados (de usuário, de processos e de rede) "
                               "neste sistema%1; o núcleo precisa permitir namespaces de usuário a contas comuns")
                    .arg(erro.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(erro));
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(-1);
        }
    }
    vistos.insert(chave, falta);
    return falta;
}

void prepare(QProcess& process, const Spec& spec)
{
    const Limits& lim = spec.limits;
    const QString casa = spec.workFolder.isEmpty() ? QStringLiteral("/") : spec.workFolder;
    QStringList a {QStringLiteral("--die-with-parent"), QStringLiteral("--new-session"), QStringLiteral("--unshare-all"),
                   QStringLiteral("--cap-drop"), QStringLiteral("ALL"), QStringLiteral("--clearenv"),
                   QStringLiteral("--setenv"), QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"),
                   QStringLiteral("--setenv"), QStringLiteral("LANG"), QStringLiteral("C.UTF-8"),
                   QStringLiteral("--setenv"), QStringLiteral("HOME"), casa,
                   QStringLiteral("--setenv"), QStringLiteral("TMPDIR"), QStringLiteral("/tmp")};
    for (const auto& [nome, valor] : spec.environment)
        a << QStringLiteral("--setenv") << nome << valor;
    a << sistema();
    // What must stay unseen even under those folders.
    for (const QString& oculto : spec.hidden) {
        const QFileInfo f(oculto);
        if (!f.exists())
            continue;
        const QString caminho = f.absoluteFilePath();
        bool exposto = false;
        for (const char* raiz : {"/usr/", "/lib/", "/lib64/", "/lib32/", "/bin/", "/sbin/"})
            exposto = exposto || caminho.startsWith(QLatin1String(raiz));
        if (!exposto)
            continue;
        if (f.isDir())
            a << QStringLiteral("--tmpfs") << caminho << QStringLiteral("--remount-ro") << caminho;
        else
            a << QStringLiteral("--ro-bind") << QStringLiteral("/dev/null") << caminho;
    }
    const QString tmp = QString::number(lim.tmpMb * 1024 * 1024);
    // Writable only where the size is bounded: /dev and the root itself read-only.
    a << QStringLiteral("--proc") << QStringLiteral("/proc") << QStringLiteral("--dev") << QStringLiteral("/dev")
      << QStringLiteral("--size") << tmp << QStringLiteral("--tmpfs") << QStringLiteral("/dev/shm")
      << QStringLiteral("--remount-ro") << QStringLiteral("/dev")
      << QStringLiteral("--size") << tmp << QStringLiteral("--tmpfs") << QStringLiteral("/tmp");
    if (!spec.workFolder.isEmpty())
        a << QStringLiteral("--size") << QString::number(lim.folderMb * 1024 * 1024) << QStringLiteral("--perms")
          << QStringLiteral("0700") << QStringLiteral("--tmpfs") << spec.workFolder;
    // after the temporary folders, which may lie above them
    for (const auto& [fora, dentro] : spec.readOnly)
        a << QStringLiteral("--ro-bind-try") << fora << dentro;
    a << QStringLiteral("--remount-ro") << QStringLiteral("/") << QStringLiteral("--chdir") << casa << QStringLiteral("--");
    // Set inside, once the namespaces exist: the kernel then counts the processes of the sandbox alone.
    a << QString::fromLatin1(kPrlimit) << QStringLiteral("--nproc=%1").arg(lim.processes) << QStringLiteral("--core=0");
    if (lim.memoryMb > 0)
        a << QStringLiteral("--as=%1").arg(lim.memoryMb * 1024 * 1024);
    if (lim.cpuSeconds > 0)
        a << QStringLiteral("--cpu=%1").arg(lim.cpuSeconds);
    a << QStringLiteral("--") << spec.command;

    unsigned uid = 0, gid = 0;
    const bool outra = otherAccount(spec, uid, gid);
    process.setProgram(spec.bubblewrap);
    process.setArguments(a);
    process.setWorkingDirectory(QStringLiteral("/"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.setChildProcessModifier(preparoDoFilho(outra, Conta {uid_t(uid), gid_t(gid)}));
}

void endAll(QProcess& process)
{
    const qint64 pid = process.processId();
    if (pid > 0 && process.state() != QProcess::NotRunning) {
        // bubblewrap's first process inside is the namespace's init: once it has ended, so has everything else there;
        // ended before bubblewrap's outer one, which then takes it and goes (an init left to the machine's would
        // stay a zombie there as long as that one lets it)
        for (const qint64 filho : filhos(pid)) {
            const int fd = abrePidfd(filho);
            if (fd < 0)
                continue;
            if (paiDe(filho) == pid) {
                ::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);
                pollfd espera {fd, POLLIN, 0};
                while (::poll(&espera, 1, 10000) < 0 && errno == EINTR) {
                }
            }
            ::close(fd);
        }
        if (!process.waitForFinished(10000))
            ::kill(pid_t(pid), SIGKILL);
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(10000);
    }
}

void endStarted(QProcess& process)
{
    const qint64 pid = process.processId();
    if (pid <= 0 || process.state() != QProcess::Running)
        return;
    // bubblewrap outside, its init inside, and the program the init's first child; whatever else is under the init
    // was started from the program and left it
    const QList<qint64> inits = filhos(pid);
    if (inits.size() != 1)
        return;
    const qint64 init = inits.first();
    qint64 programa = -1;
    for (const qint64 f : filhos(init))
        if (programa < 0 || inicioDe(f) < inicioDe(programa))
            programa = f;
    if (programa < 0)
        return;
    // Again while anything is left: one may fork while the others go (the sandbox's process limit bounds how many).
    for (int volta = 0; volta < 200; ++volta) {
        QList<qint64> alvos;
        for (const qint64 f : filhos(init))
            if (f != programa)
                alvos << tree(f);
        for (const qint64 f : filhos(programa))
            alvos << tree(f);
        // (one that ended waits only for its parent to take it)
        alvos.removeIf([](qint64 a) {
            const QList<QByteArray> e = estado(a);
            return e.isEmpty() || e.first() == "Z";
        });
        if (alvos.isEmpty())
            return;
        for (const qint64 a : alvos) {
            const int fd = abrePidfd(a);
            if (fd < 0)
                continue;
            ::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);
            pollfd espera {fd, POLLIN, 0};
            while (::poll(&espera, 1, 1000) < 0 && errno == EINTR) {
            }
            ::close(fd);
        }
    }
}

QList<qint64> tree(qint64 pid)
{
    QList<qint64> todos;
    if (pid <= 0)
        return todos;
    todos << pid;
    for (qsizetype i = 0; i < todos.size(); ++i)
        todos << filhos(todos[i]);
    return todos;
}

qint64 treeMemoryMb(qint64 pid)
{
    qint64 kb = 0;
    for (const qint64 p : tree(pid)) {
        QFile f(QStringLiteral("/proc/%1/status").arg(p));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& linha : f.readAll().split('\n')) {
            if (linha.startsWith("RssAnon:") || linha.startsWith("RssShmem:"))
                kb += linha.mid(linha.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return kb / 1024;
}

} // namespace kiv::platform::sandbox
