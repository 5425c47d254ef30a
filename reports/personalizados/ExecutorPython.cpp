/*
 * Runs scripts in one sandboxed interpreter that stays alive between runs, driven by a small
 * Python loop given on its command line. A run goes out as a size line and JSON; its output
 * returns as frames, parsed as they arrive until an end frame, a stop or the loss of the process
 * closes the run. Scratch folder, bridge and process are made together when a run finds no live
 * process, and dropped together. The running flag decides whether frames are parsed and whether
 * there is a run to end.
 */
#include "reports/personalizados/ExecutorPython.h"

#include "platform/ini/LocalTextFile.h"
#include "platform/sandbox/Sandbox.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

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
        # what the last run started was ended after it: its processes are taken here, not left holding the limit
        while True:
            try:
                if os.waitpid(-1, os.WNOHANG)[0] == 0:
                    break
            except ChildProcessError:
                break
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
// Handed to the script as PGHOST: libpq takes a host that begins with a slash as a socket folder,
// so the driver needs no network.
constexpr const char* kSocketBanco = "/run/kiv-pg";

// Whole minutes are shown as minutes and the rest in seconds: 300 gives "5 min", 90 gives "90 s".
QString minutos(int segundos)
{
    return segundos % 60 == 0 ? QStringLiteral("%1 min").arg(segundos / 60) : QStringLiteral("%1 s").arg(segundos);
}

// Holds what follows from the settings alone, so the availability check and the real start
// describe the same sandbox; iniciaProcesso adds the bridge's folder.
platform::sandbox::Spec isolamento(const AmbienteScript& ambiente)
{
    platform::sandbox::Spec s;
    s.bubblewrap = ambiente.bubblewrap;
    // -I keeps PYTHON* variables and the user's site folder out of the interpreter; -c takes the
    // loop as text, so it needs no file of its own inside the sandbox.
    s.command = {ambiente.interpretador, QStringLiteral("-u"), QStringLiteral("-I"), QStringLiteral("-c"), QString::fromUtf8(kMotor)};
    s.hidden = ambiente.ocultos;
    s.workFolder = QString::fromLatin1(kTrabalho);
    const LimitesScript& l = ambiente.limites;
    // processor time over the interpreter's life, which goes on between runs: a backstop to the run's own limit
    s.limits = {l.memoriaMb, l.processos, l.segundos + 5, l.pastaMb, 64};
    return s;
}

QString mensagemSemIsolamento(const QString& falta)
{
    return QStringLiteral("Os scripts rodam isolados do programa, sem rede, e aqui não há como isolá-los: %1.").arg(falta);
}

DestinoBanco destino(const ConexaoScript& c)
{
    // Filled by position, in another order than ConexaoScript's: raizTls stands third here and
    // last there.
    return DestinoBanco {c.servidor, c.porta, c.raizTls, c.banco, c.usuario, c.senha};
}

} // namespace

QByteArray fonteDoScript(const QString& codigo)
{
    if (codigo.contains(QLatin1String("# -*- coding:")))
        return platform::encodeLocalText(codigo, platform::TextEncoding::Windows1252);
    return QByteArrayLiteral("# -*- coding: utf-8 -*-\r\n") + codigo.toUtf8();
}

QString faltaParaScripts(const AmbienteScript& ambiente)
{
    const QString falta = platform::sandbox::missing(isolamento(ambiente));
    return falta.isEmpty() ? QString() : mensagemSemIsolamento(falta);
}

ExecutorPython::ExecutorPython(AmbienteScript ambiente, QObject* parent) : QObject(parent), m_ambiente(std::move(ambiente))
{
    // One shot per run: inicia starts it and fim stops it, so an idle interpreter does not run
    // into it.
    m_limite.setSingleShot(true);
    connect(&m_limite, &QTimer::timeout, this, [this] {
        interrompe(QStringLiteral("Tempo limite de %1 atingido: o script foi parado.").arg(minutos(m_ambiente.limites.segundos)));
    });
    // Ticks from a successful start until mata, between runs too, because names kept from earlier
    // runs still hold memory.
    m_vigia.setInterval(100);
    connect(&m_vigia, &QTimer::timeout, this, [this] { vigiaMemoria(); });
}

ExecutorPython::~ExecutorPython()
{
    // Cleared before the kill, so a run cut off here ends without terminou.
    m_emExecucao = false;
    mata(true);
}

// Order matters: the folder comes first, then the bridge listening in it, then the process, so the
// socket is there before a script looks for it. A failure can leave m_pasta and m_ponte set; the
// caller clears them with mata.
bool ExecutorPython::iniciaProcesso(const ConexaoScript& conexao, QString& erro)
{
    if (!QFileInfo(m_ambiente.interpretador).isExecutable()) {
        erro = QStringLiteral("Não foi possível iniciar o Python (%1). Instale o python3 e o python3-psycopg2.")
                   .arg(m_ambiente.interpretador);
        return false;
    }
    platform::sandbox::Spec spec = isolamento(m_ambiente);
    if (const QString falta = platform::sandbox::missing(spec); !falta.isEmpty()) {
        erro = mensagemSemIsolamento(falta);
        return false;
    }
    m_pasta = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("kiv-script-XXXXXX")));
    const QDir pasta(m_pasta->path());
    if (!m_pasta->isValid() || !pasta.mkdir(QStringLiteral("pg"))) {
        erro = QStringLiteral("Não foi possível criar a pasta da conexão do script.");
        return false;
    }
    const QString pg = pasta.filePath(QStringLiteral("pg"));
    // The path outside comes first, the path the script sees second.
    spec.readOnly = {{pg, QString::fromLatin1(kSocketBanco)}};
    unsigned uid = 0, gid = 0;
    const bool outraConta = platform::sandbox::otherAccount(spec, uid, gid);
    if (outraConta) {
        // the sandbox's account reaches the bridge's folder, and no other account does
        QFile::setPermissions(m_pasta->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                   | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        // QTemporaryDir makes its folder for the owner alone, so the other account could not pass
        // through it to pg; the mode above (0711) lets others pass but not list.
        if (::chown(QFile::encodeName(pg).constData(), uid, gid) != 0) {
            erro = QStringLiteral("Não foi possível preparar a pasta da conexão do script.");
            return false;
        }
    }
    m_ponte = std::make_unique<PonteBanco>(destino(conexao));
    if (!m_ponte->escuta(pg, outraConta, erro))
        return false;

    auto p = std::make_unique<QProcess>();
    platform::sandbox::prepare(*p, spec);
    // What reaches the process's own error descriptor (a program the script starts) is not read: a full pipe
    // would stop the script. What Python itself prints comes back in the frames.
    p->setStandardErrorFile(QProcess::nullDevice());
    connect(p.get(), &QProcess::readyReadStandardOutput, this, [this] { leSaida(); });
    connect(p.get(), &QProcess::finished, this, [this] {
        // An interpreter that ends between runs is left for inicia, which checks the state before
        // using it.
        if (!m_emExecucao)
            return;
        // The end frame may still be in the pipe when the process ends. Reading it first lets
        // leSaida close the run as a normal one, and the second check then returns.
        leSaida();
        if (!m_emExecucao)
            return;
        // Neither executou nor parado is set, which tells a lost interpreter from a finished run
        // and from a stop.
        Resultado r;
        r.saida = QString::fromUtf8(m_saida) + QStringLiteral("\n\n***\nErro: o Python terminou durante o script.");
        fim(r);
        mata();
    });
    p->start();
    if (!p->waitForStarted(30000)) {
        erro = QStringLiteral("Não foi possível iniciar o Python (%1): %2. Instale o python3 e o python3-psycopg2.")
                   .arg(p->program(), p->errorString());
        return false;
    }
    // Taken over only once started: after any failure above, m_processo stays empty.
    m_processo = std::move(p);
    m_vigia.start();
    return true;
}

bool ExecutorPython::inicia(const QString& codigo, const QHash<QString, QString>& parametros, const ConexaoScript& conexao)
{
    // A request during a run is refused without terminou, and the run under way goes on.
    if (m_emExecucao)
        return false;
    // mata also drops the dead process's bridge and folder, so the start below builds all three
    // anew.
    if (m_processo && m_processo->state() != QProcess::Running)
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
    // who and where the bridge logs in is its own; these only spare the script from naming them
    m_ponte->mudaDestino(destino(conexao));
    // With a socket folder as host, the port only picks the file name (.s.PGSQL.5432); the
    // server's real port goes to the bridge, and so does the password, which is not among these.
    QJsonObject ambiente {{QStringLiteral("PGHOST"), QString::fromLatin1(kSocketBanco)},
                          {QStringLiteral("PGPORT"), QStringLiteral("5432")},
                          {QStringLiteral("PGDATABASE"), conexao.banco},
                          {QStringLiteral("PGUSER"), conexao.usuario},
                          {QStringLiteral("PGSSLMODE"), QStringLiteral("disable")},
                          {QStringLiteral("PGAPPNAME"), QStringLiteral("Kiv script")}};
    // Base64 carries the script's bytes unchanged through JSON, which holds only Unicode text; a
    // Windows-1252 source would not survive it otherwise.
    const QByteArray pedido = QJsonDocument(QJsonObject {{QStringLiteral("codigo"),
                                                          QString::fromLatin1(fonteDoScript(codigo).toBase64())},
                                                         {QStringLiteral("parametros"), valores},
                                                         {QStringLiteral("ambiente"), ambiente}})
                                  .toJson(QJsonDocument::Compact);
    // Between runs leSaida still appends what arrives but parses nothing; such bytes would be read
    // as the first frames of this run.
    m_buffer.clear();
    m_saida.clear();
    m_emExecucao = true;
    m_processo->write(QByteArray::number(pedido.size()) + '\n' + pedido);
    // Started after the request is written, so the time the interpreter takes to start does not
    // count against the script.
    m_limite.start(m_ambiente.limites.segundos * 1000);
    return true;
}

ExecutorPython::Resultado ExecutorPython::executa(const QString& codigo, const QHash<QString, QString>& parametros,
                                                  const ConexaoScript& conexao)
{
    Resultado r;
    bool acabou = false;
    QEventLoop laco;
    // Connected before inicia, because a failed start emits terminou inside that call and its
    // message would be lost.
    const auto ligacao = connect(this, &ExecutorPython::terminou, &laco, [&](const Resultado& x) {
        r = x;
        acabou = true;
        laco.quit();
    });
    // A quit() before exec() does not stop the later loop, so acabou keeps a run that has already
    // ended from waiting forever.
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
    // The flag is tested again each round, since a slot of saidaParcial may have stopped the run
    // and emptied the buffer.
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
        // For "T5\nhello" the newline is at 2, the size is the one character between, and the text
        // starts at 3; 8 bytes are removed in all. Newlines inside the text do no harm, as it is
        // taken by size.
        const qint64 tamanho = m_buffer.mid(1, fimLinha - 1).toLongLong(&ok);
        if (!m_buffer.startsWith('T') || !ok || tamanho < 0) {
            interrompe(QStringLiteral("Erro: a saída do Python não pôde ser lida; o script foi parado."));
            return;
        }
        // Past the cap nothing more is kept, and the run ends: a flood never reaches the window whole.
        const qint64 cabe = m_ambiente.limites.saidaMaxima - m_saida.size();
        const qint64 disponivel = m_buffer.size() - (fimLinha + 1);
        // Counts what has arrived, so a huge frame is stopped before all of it is buffered. With
        // room for 8 bytes, a frame of 8 passes; of one with 20, the first 8 are kept and the run
        // stops.
        if (std::min(tamanho, disponivel) > cabe) {
            const QByteArray parte = m_buffer.mid(fimLinha + 1, cabe);
            m_saida += parte;
            Q_EMIT saidaParcial(QString::fromUtf8(parte));
            interrompe(QStringLiteral("Saída cortada em %1 MB: o script foi parado.").arg(m_ambiente.limites.saidaMaxima >> 20));
            return;
        }
        // The frame stays in the buffer, header included, and is parsed again when more bytes
        // come.
        if (disponivel < tamanho)
            return;
        // Each text frame is one write() encoded whole, so decoding it alone does not split a
        // character.
        const QByteArray parte = m_buffer.mid(fimLinha + 1, tamanho);
        m_buffer.remove(0, fimLinha + 1 + tamanho);
        m_saida += parte;
        Q_EMIT saidaParcial(QString::fromUtf8(parte));
    }
}

void ExecutorPython::fim(Resultado r)
{
    m_limite.stop();
    // The interpreter waits for the next run; nothing the script started outlives this one (a process it left would
    // go on through the next runs and hold their share of the process limit).
    if (m_processo)
        platform::sandbox::endStarted(*m_processo);
    // Flag and buffers are reset before the signal, so a slot of terminou may start the next run
    // at once.
    m_emExecucao = false;
    m_saida.clear();
    m_buffer.clear();
    Q_EMIT terminou(r);
}

void ExecutorPython::interrompe(const QString& motivo)
{
    // Only the first reason to stop counts; one that comes after the run has ended is dropped.
    if (!m_emExecucao)
        return;
    Resultado r;
    r.parado = true;
    r.saida = QString::fromUtf8(m_saida) + QStringLiteral("\n\n***\n") + motivo;
    // Killed before fim emits terminou, so a run started from that signal gets a new process.
    mata();
    fim(r);
}

void ExecutorPython::para()
{
    interrompe(QStringLiteral("Execução interrompida pelo usuário."));
}

void ExecutorPython::vigiaMemoria()
{
    // Memory exactly at the limit is still allowed.
    if (!m_processo || platform::sandbox::treeMemoryMb(m_processo->processId()) <= m_ambiente.limites.memoriaMb)
        return;
    const QString motivo = QStringLiteral("O script e o que ele iniciou passaram de %1 MB de memória: o script foi parado.")
                               .arg(m_ambiente.limites.memoriaMb);
    // Between runs there is nobody to tell: the process just goes, and the next run starts
    // another.
    if (m_emExecucao)
        interrompe(motivo);
    else
        mata();
}

qint64 ExecutorPython::pidProcesso() const
{
    return m_processo ? m_processo->processId() : 0;
}

void ExecutorPython::mata(bool agora)
{
    m_vigia.stop();
    if (m_processo) {
        // Cut off first, so the death caused here is not reported as an interpreter lost during
        // the script.
        m_processo->disconnect(this);
        // the sandbox's whole namespace, however what the script started detached
        platform::sandbox::endAll(*m_processo);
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
    // Last, because the bridge's socket lies in this folder.
    m_pasta.reset();
}

void ExecutorPython::encerra()
{
    if (m_emExecucao) {
        para();
        return;
    }
    if (m_processo) {
        m_processo->disconnect(this);
        // End of input makes the loop's readline return empty, and the interpreter leaves by
        // itself; after two seconds it is killed.
        m_processo->closeWriteChannel();
        if (!m_processo->waitForFinished(2000))
            mata();
    }
    // Needed after a normal exit too, to release process, bridge and folder; after the kill above
    // it finds them empty and does nothing more.
    mata();
}

} // namespace kiv::reports::personalizados
