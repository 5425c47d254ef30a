/*
 * Runs a pyftpdlib server as a Python child process and learns from its standard output which port
 * it got. start() launches the script and waits for its PORT line; when that does not come, m_why
 * gets the child's log. Control of the running child goes through the temporary folder, where a
 * marker file orders one lost reply.
 */
#include "platform/testing/FtpTestServer.h"

#include "platform/testing/ServerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>

namespace kiv::testing {

namespace {

// Binds port 0 and prints the port it got, so there is no race for a free port.
constexpr const char* kScript = R"(
import os, socket, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
user, password, root, pem, cut = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
auth = DummyAuthorizer()
auth.add_user(user, password, root, perm="elradfmwMT")
base = FTPHandler
if pem:
    from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
    base = TLS_FTPHandler
    # A client may start the data connection's TLS handshake as soon as it connects, before
    # STOR/LIST; the stock handler takes that early read for a hang-up and closes the connection.
    class DataHandler(TLS_DTPHandler):
        def readable(self):
            return self._ssl_accepting or super().readable()
class Handler(base):
    authorizer = auth
    auth_failed_timeout = 0   # tests of a refused login need not wait
    def respond(self, resp, *args, **kwargs):
        dc = self.data_channel
        if resp.startswith('226') and dc is not None and dc.receive and os.path.exists(cut):
            os.remove(cut)
            try:
                self.socket.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            self.ioloop.call_later(0, self.close)
            return
        return super().respond(resp, *args, **kwargs)
if pem:
    Handler.certfile = pem
    Handler.dtp_handler = DataHandler
    Handler.tls_control_required = True
    Handler.tls_data_required = True
server = FTPServer(("127.0.0.1", 0), Handler)
print("PORT", server.socket.getsockname()[1], flush=True)
server.serve_forever()
)";

} // namespace

FtpTestServer::FtpTestServer(QString user, QString password)
    : m_dir(serverFolder(QStringLiteral("ftptest"))), m_user(std::move(user)), m_password(std::move(password))
{
}

FtpTestServer::~FtpTestServer()
{
    // SIGTERM gets 5 s to work before SIGKILL. The child ends while the folder still exists, since
    // m_dir outlives this body.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString FtpTestServer::root() const
{
    // Beside the folder's owner file, which the listing must not show.
    return m_dir->path() + QStringLiteral("/root");
}

void FtpTestServer::dropNextUploadReply()
{
    // Creating the empty file is the whole message: the script looks for it at a 226 reply to an
    // upload, removes it and shuts the connection. Two calls before one upload therefore still cut
    // a single reply. The path must match the last script argument in start().
    QFile f(m_dir->path() + QStringLiteral("/cortar-resposta"));
    (void)f.open(QIODevice::WriteOnly);
}

bool FtpTestServer::start(const QString& tlsPem)
{
    if (!m_dir->isValid()) {
        m_why = QStringLiteral("no temporary folder");
        return false;
    }
    // Must come before the launch, as add_user() refuses a home folder that does not exist.
    QDir().mkpath(root());
    // The server's log goes to a file: a pipe nobody reads would fill and stall it.
    const QString log = m_dir->path() + QStringLiteral("/server.log");
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(log);
    m_process.setStandardInputFile(QProcess::nullDevice());
    dieWithTestProcess(m_process, SIGKILL);
    // Debian's interpreter, where python3-pyftpdlib is installed, before any other on the path.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                             : QStringLiteral("python3");
    // The order must match sys.argv[1] to [5] in the script. An empty tlsPem still takes its place
    // as an empty argument, which the script reads as plain FTP.
    m_process.start(python,
                    {QStringLiteral("-c"), QString::fromLatin1(kScript), m_user, m_password, root(), tlsPem,
                     m_dir->path() + QStringLiteral("/cortar-resposta")});
    if (!m_process.waitForStarted(10000)) {
        m_why = QStringLiteral("python3 did not start");
        return false;
    }
    QElapsedTimer t;
    t.start();
    QByteArray out;
    // The line can arrive in pieces, so it is parsed only once its newline is there: in "PORT
    // 40123\n" the newline is at 10, and mid(5, 5) gives 40123. A child that exits early, say on a
    // failed import, ends the loop without the full 20 s.
    while (t.elapsed() < 20000 && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(200);
        out += m_process.readAllStandardOutput();
        const qsizetype at = out.indexOf("PORT ");
        if (at >= 0 && out.indexOf('\n', at) > at) {
            m_port = out.mid(at + 5, out.indexOf('\n', at) - at - 5).trimmed().toInt();
            return m_port > 0;
        }
    }
    QFile f(log);
    f.open(QIODevice::ReadOnly);
    m_why = QStringLiteral("the FTP server did not start (python3-pyftpdlib installed?): ")
            + QString::fromLocal8Bit(f.readAll());
    return false;
}

} // namespace kiv::testing
