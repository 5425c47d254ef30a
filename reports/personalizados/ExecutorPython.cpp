#include "reports/personalizados/ExecutorPython.h"

#include "platform/ini/LocalTextFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kiv::reports::personalizados {

namespace {

// The process reads one request at a time from its input (a line with the size, then that many bytes of
// JSON) and answers with frames on a descriptor of its own: "T<size>\n" and that many bytes of output,
// "F\n" at the end of the run. Descriptor 1 is pointed at 2, so a program the script starts cannot break
// the frames.
constexpr const char* kMotor = R"PY(
import base64, json, os, sys
_fd = os.dup(1)
os.dup2(2, 1)
_canal = os.fdopen(_fd, 'wb', buffering=0)
_entrada = sys.stdin.buffer

class _Saida:
    encoding = 'utf-8'
    errors = 'replace'
    def write(self, s):
        if not isinstance(s, str):
            s = str(s)
        if s:
            b = s.encode('utf-8', 'replace')
            _canal.write(b'T%d\n' % len(b) + b)
        return len(s)
    def flush(self):
        pass
    def isatty(self):
        return False

def _principal():
    modulo = {'__name__': '__main__', '__builtins__': __builtins__}
    saida = _Saida()
    while True:
        linha = _entrada.readline()
        if not linha:
            return
        pedido = json.loads(_entrada.read(int(linha)).decode('utf-8'))
        for chave, valor in pedido['ambiente'].items():
            os.environ[chave] = valor
        modulo['parametros'] = pedido['parametros']
        sys.stdout = sys.stderr = saida
        try:
            exec(compile('import sys\nprint("Caminhos de busca: " + str(sys.path))', '<string>', 'exec'), modulo)
            exec(compile('try:\n    import psycopg2\n    print("Sucesso! Psycopg2 localizado em: " + psycopg2.__file__)\n'
                         'except Exception as e:\n    print("Erro detalhado: " + str(e))', '<string>', 'exec'), modulo)
            exec(compile(base64.b64decode(pedido['codigo']), '<string>', 'exec'), modulo)
        except BaseException as e:
            if isinstance(e, KeyboardInterrupt):
                raise
            print('\n\n***\nErro: ' + str(e))
        finally:
            sys.stdout = sys.__stdout__
            sys.stderr = sys.__stderr__
        _canal.write(b'F\n')

_principal()
)PY";

// Where the sandbox shows the scratch folder and the bridge's socket folder.
constexpr const char* kTrabalho = "/trabalho";
constexpr const char* kSocketBanco = "/run/kiv-pg";

QString minutos(int segundos)
{
    return segundos % 60 == 0 ? QStringLiteral("%1 min").arg(segundos / 60) : QStringLiteral("%1 s").arg(segundos);
}

} // namespace

QByteArray fonteDoScript(const QString& codigo)
{
    if (codigo.contains(QLatin1String("# -*- coding:")))
        return platform::encodeLocalText(codigo, platform::TextEncoding::Windows1252);
    return QByteArrayLiteral("# -*- coding: utf-8 -*-\r\n") + codigo.toUtf8();
}

bool bubblewrapFunciona(const QString& bubblewrap)
{
    static QHash<QString, bool> vistos;
    if (auto it = vistos.constFind(bubblewrap); it != vistos.cend())
        return *it;
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(bubblewrap, {QStringLiteral("--unshare-all"), QStringLiteral("--ro-bind"), QStringLiteral("/"), QStringLiteral("/"),
                         QStringLiteral("--"), QStringLiteral("/bin/true")});
    const bool ok = p.waitForStarted(10000) && p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit
        && p.exitCode() == 0;
    vistos.insert(bubblewrap, ok);
    return ok;
}

ExecutorPython::ExecutorPython(AmbienteScript ambiente, QObject* parent) : QObject(parent), m_ambiente(std::move(ambiente))
{
    m_limite.setSingleShot(true);
    connect(&m_limite, &QTimer::timeout, this, [this] {
        interrompe(QStringLiteral("Tempo limite de %1 atingido: o script foi parado.").arg(minutos(m_ambiente.limites.segundos)));
    });
}

ExecutorPython::~ExecutorPython()
{
    m_emExecucao = false;
    mata(true);
}

QStringList ExecutorPython::comando(Isolamento isolamento) const
{
    const QStringList python {m_ambiente.interpretador, QStringLiteral("-u"), QStringLiteral("-I"), QStringLiteral("-c"),
                              QString::fromUtf8(kMotor)};
    if (isolamento == Isolamento::UsuarioDedicado)
        return QStringList {m_ambiente.sudo, QStringLiteral("-n"), QStringLiteral("-u"), QString::fromLatin1(kUsuarioScripts),
                            QStringLiteral("--")}
            + python;
    QStringList a {m_ambiente.bubblewrap, QStringLiteral("--die-with-parent"), QStringLiteral("--new-session"),
                   QStringLiteral("--unshare-all"), QStringLiteral("--clearenv"),
                   QStringLiteral("--setenv"), QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"),
                   QStringLiteral("--setenv"), QStringLiteral("HOME"), QString::fromLatin1(kTrabalho),
                   QStringLiteral("--setenv"), QStringLiteral("TMPDIR"), QStringLiteral("/tmp"),
                   QStringLiteral("--setenv"), QStringLiteral("LANG"), QStringLiteral("C.UTF-8"),
                   QStringLiteral("--ro-bind"), QStringLiteral("/usr"), QStringLiteral("/usr")};
    // The system's programs and libraries; the rest of the machine is not there.
    for (const char* raiz : {"/lib", "/lib64", "/lib32", "/bin", "/sbin"}) {
        const QFileInfo f(QString::fromLatin1(raiz));
        if (f.isSymLink())
            a << QStringLiteral("--symlink") << f.symLinkTarget().replace(QStringLiteral("/usr/"), QStringLiteral("usr/"))
              << f.filePath();
        else if (f.isDir())
            a << QStringLiteral("--ro-bind") << f.filePath() << f.filePath();
    }
    a << QStringLiteral("--ro-bind-try") << QStringLiteral("/etc/ld.so.cache") << QStringLiteral("/etc/ld.so.cache");
    // What must stay unseen even under those folders.
    for (const QString& oculto : m_ambiente.ocultos) {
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
            a << QStringLiteral("--tmpfs") << caminho;
        else
            a << QStringLiteral("--ro-bind") << QStringLiteral("/dev/null") << caminho;
    }
    a << QStringLiteral("--proc") << QStringLiteral("/proc") << QStringLiteral("--dev") << QStringLiteral("/dev")
      << QStringLiteral("--size") << QString::number(64 * 1024 * 1024) << QStringLiteral("--tmpfs") << QStringLiteral("/tmp")
      << QStringLiteral("--bind") << QDir(m_pasta->path()).filePath(QStringLiteral("trabalho")) << QString::fromLatin1(kTrabalho)
      << QStringLiteral("--ro-bind") << QDir(m_pasta->path()).filePath(QStringLiteral("pg")) << QString::fromLatin1(kSocketBanco)
      << QStringLiteral("--chdir") << QString::fromLatin1(kTrabalho) << QStringLiteral("--");
    return a + python;
}

bool ExecutorPython::iniciaProcesso(const ConexaoScript& conexao, QString& erro)
{
    Isolamento isolamento = m_ambiente.isolamento;
    if (isolamento == Isolamento::Automatico)
        isolamento = bubblewrapFunciona(m_ambiente.bubblewrap) ? Isolamento::Bubblewrap : Isolamento::UsuarioDedicado;
    if (isolamento == Isolamento::UsuarioDedicado && !QFileInfo(m_ambiente.sudo).isExecutable()) {
        erro = QStringLiteral("Os scripts rodam isolados do programa, e aqui não há como isolá-los: instale o bubblewrap "
                              "(pacote bubblewrap) ou prepare o usuário %1 (scripts/run.sh, como root).")
                   .arg(QString::fromLatin1(kUsuarioScripts));
        return false;
    }
    if (!QFileInfo(m_ambiente.interpretador).isExecutable()) {
        erro = QStringLiteral("Não foi possível iniciar o Python (%1). Instale o python3 e o python3-psycopg2.")
                   .arg(m_ambiente.interpretador);
        return false;
    }
    m_pasta = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("kiv-script-XXXXXX")));
    const QDir pasta(m_pasta->path());
    if (!m_pasta->isValid() || !pasta.mkdir(QStringLiteral("trabalho")) || !pasta.mkdir(QStringLiteral("pg"))) {
        erro = QStringLiteral("Não foi possível criar a pasta de trabalho do script.");
        return false;
    }
    const bool dedicado = isolamento == Isolamento::UsuarioDedicado;
    if (dedicado) {
        // the other account works in the scratch folder and reaches the bridge's socket, nothing else of ours
        QFile::setPermissions(m_pasta->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                   | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        QFile::setPermissions(pasta.filePath(QStringLiteral("trabalho")), QFileDevice::Permissions(0x7777));
    }
    m_ponte = std::make_unique<PonteBanco>(DestinoBanco {conexao.servidor, conexao.porta, conexao.raizTls});
    if (!m_ponte->escuta(pasta.filePath(QStringLiteral("pg")), dedicado, erro))
        return false;

    const QStringList cmd = comando(isolamento);
    auto p = std::make_unique<QProcess>();
    p->setProgram(cmd.first());
    p->setArguments(cmd.mid(1));
    p->setWorkingDirectory(pasta.filePath(QStringLiteral("trabalho")));
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("HOME"), pasta.filePath(QStringLiteral("trabalho")));
    p->setProcessEnvironment(env);
    // What reaches the process's own error descriptor (a program the script starts) is not read: a full pipe
    // would stop the script. What Python itself prints comes back in the frames.
    p->setStandardErrorFile(QProcess::nullDevice());
    const qint64 memoria = m_ambiente.limites.memoriaMb * 1024 * 1024;
    const int segundos = m_ambiente.limites.segundos;
    p->setChildProcessModifier([memoria, segundos] {
        // a group of its own, so a stop takes everything it started; gone with the program; bounded
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const rlimit as {rlim_t(memoria), rlim_t(memoria)};
        ::setrlimit(RLIMIT_AS, &as);
        const rlimit cpu {rlim_t(segundos) + 5, rlim_t(segundos) + 5};
        ::setrlimit(RLIMIT_CPU, &cpu);
        const rlimit arquivo {rlim_t(256) * 1024 * 1024, rlim_t(256) * 1024 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &arquivo);
        const rlimit nucleo {0, 0};
        ::setrlimit(RLIMIT_CORE, &nucleo);
    });
    connect(p.get(), &QProcess::readyReadStandardOutput, this, [this] { leSaida(); });
    connect(p.get(), &QProcess::finished, this, [this] {
        if (!m_emExecucao)
            return;
        leSaida();
        if (!m_emExecucao)
            return;
        Resultado r;
        r.saida = QString::fromUtf8(m_saida) + QStringLiteral("\n\n***\nErro: o Python terminou durante o script.");
        fim(r);
        mata();
    });
    p->start();
    if (!p->waitForStarted(30000)) {
        erro = QStringLiteral("Não foi possível iniciar o Python (%1): %2. Instale o python3 e o python3-psycopg2.")
                   .arg(cmd.first(), p->errorString());
        return false;
    }
    m_processo = std::move(p);
    m_conexaoAtual = conexao;
    return true;
}

bool ExecutorPython::inicia(const QString& codigo, const QHash<QString, QString>& parametros, const ConexaoScript& conexao)
{
    if (m_emExecucao)
        return false;
    const bool mesmaConexao = m_conexaoAtual.servidor == conexao.servidor && m_conexaoAtual.porta == conexao.porta
        && m_conexaoAtual.raizTls == conexao.raizTls;
    if (m_processo && (m_processo->state() != QProcess::Running || !mesmaConexao))
        mata();
    if (!m_processo) {
        QString erro;
        if (!iniciaProcesso(conexao, erro)) {
            mata();
            Resultado r;
            r.semInterpretador = true;
            r.saida = erro;
            Q_EMIT terminou(r);
            return false;
        }
    }
    QJsonObject valores;
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        valores.insert(it.key(), it.value());
    const bool dedicado = !m_processo->program().endsWith(QLatin1String("bwrap"));
    const QString socket = dedicado ? QDir(m_pasta->path()).filePath(QStringLiteral("pg")) : QString::fromLatin1(kSocketBanco);
    QJsonObject ambiente {{QStringLiteral("PGHOST"), socket},
                          {QStringLiteral("PGPORT"), QStringLiteral("5432")},
                          {QStringLiteral("PGDATABASE"), conexao.banco},
                          {QStringLiteral("PGUSER"), conexao.usuario},
                          {QStringLiteral("PGPASSWORD"), conexao.senha},
                          {QStringLiteral("PGSSLMODE"), QStringLiteral("disable")},
                          {QStringLiteral("PGAPPNAME"), QStringLiteral("Kiv script")}};
    const QByteArray pedido = QJsonDocument(QJsonObject {{QStringLiteral("codigo"),
                                                          QString::fromLatin1(fonteDoScript(codigo).toBase64())},
                                                         {QStringLiteral("parametros"), valores},
                                                         {QStringLiteral("ambiente"), ambiente}})
                                  .toJson(QJsonDocument::Compact);
    m_buffer.clear();
    m_saida.clear();
    m_emExecucao = true;
    m_processo->write(QByteArray::number(pedido.size()) + '\n' + pedido);
    m_limite.start(m_ambiente.limites.segundos * 1000);
    return true;
}

ExecutorPython::Resultado ExecutorPython::executa(const QString& codigo, const QHash<QString, QString>& parametros,
                                                  const ConexaoScript& conexao)
{
    Resultado r;
    bool acabou = false;
    QEventLoop laco;
    const auto ligacao = connect(this, &ExecutorPython::terminou, &laco, [&](const Resultado& x) {
        r = x;
        acabou = true;
        laco.quit();
    });
    if (inicia(codigo, parametros, conexao) && !acabou)
        laco.exec();
    disconnect(ligacao);
    return r;
}

void ExecutorPython::leSaida()
{
    if (!m_processo)
        return;
    m_buffer += m_processo->readAllStandardOutput();
    while (m_emExecucao) {
        // Frames complete in the buffer first; then wait for more.
        const qsizetype fimLinha = m_buffer.indexOf('\n');
        if (fimLinha < 0)
            return;
        if (m_buffer.startsWith('F')) {
            m_buffer.remove(0, fimLinha + 1);
            Resultado r;
            r.executou = true;
            r.saida = QString::fromUtf8(m_saida);
            fim(r);
            return;
        }
        bool ok = false;
        const qint64 tamanho = m_buffer.mid(1, fimLinha - 1).toLongLong(&ok);
        if (!m_buffer.startsWith('T') || !ok || tamanho < 0) {
            interrompe(QStringLiteral("Erro: a saída do Python não pôde ser lida; o script foi parado."));
            return;
        }
        // Past the cap nothing more is kept, and the run ends: a flood never reaches the window whole.
        const qint64 cabe = m_ambiente.limites.saidaMaxima - m_saida.size();
        const qint64 disponivel = m_buffer.size() - (fimLinha + 1);
        if (std::min(tamanho, disponivel) > cabe) {
            const QByteArray parte = m_buffer.mid(fimLinha + 1, cabe);
            m_saida += parte;
            Q_EMIT saidaParcial(QString::fromUtf8(parte));
            interrompe(QStringLiteral("Saída cortada em %1 MB: o script foi parado.").arg(m_ambiente.limites.saidaMaxima >> 20));
            return;
        }
        if (disponivel < tamanho)
            return;
        const QByteArray parte = m_buffer.mid(fimLinha + 1, tamanho);
        m_buffer.remove(0, fimLinha + 1 + tamanho);
        m_saida += parte;
        Q_EMIT saidaParcial(QString::fromUtf8(parte));
    }
}

void ExecutorPython::fim(Resultado r)
{
    m_limite.stop();
    m_emExecucao = false;
    m_saida.clear();
    m_buffer.clear();
    Q_EMIT terminou(r);
}

void ExecutorPython::interrompe(const QString& motivo)
{
    if (!m_emExecucao)
        return;
    Resultado r;
    r.parado = true;
    r.saida = QString::fromUtf8(m_saida) + QStringLiteral("\n\n***\n") + motivo;
    mata();
    fim(r);
}

void ExecutorPython::para()
{
    interrompe(QStringLiteral("Execução interrompida pelo usuário."));
}

void ExecutorPython::mata(bool agora)
{
    if (m_processo) {
        m_processo->disconnect(this);
        const qint64 pid = m_processo->processId();
        if (pid > 0) {
            // the whole group: what the script started goes too (a sandbox's processes die with it)
            ::kill(-pid_t(pid), SIGKILL);
            ::kill(pid_t(pid), SIGTERM);
        }
        m_processo->kill();
        m_processo->waitForFinished(5000);
        // possibly inside one of its own signals: deleted once back in the event loop
        if (agora)
            m_processo.reset();
        else
            m_processo.release()->deleteLater();
    }
    if (m_ponte) {
        m_ponte->fecha();
        m_ponte.reset();
    }
    m_pasta.reset();
    m_conexaoAtual = {};
}

void ExecutorPython::encerra()
{
    if (m_emExecucao) {
        para();
        return;
    }
    if (m_processo) {
        m_processo->disconnect(this);
        m_processo->closeWriteChannel();
        if (!m_processo->waitForFinished(2000))
            mata();
    }
    mata();
}

} // namespace kiv::reports::personalizados
