#include "reports/personalizados/ExecutorPython.h"

#include "platform/ini/LocalTextFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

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

} // namespace

QByteArray fonteDoScript(const QString& codigo)
{
    if (codigo.contains(QLatin1String("# -*- coding:")))
        return platform::encodeLocalText(codigo, platform::TextEncoding::Windows1252);
    return QByteArrayLiteral("# -*- coding: utf-8 -*-\r\n") + codigo.toUtf8();
}

ExecutorPython::ExecutorPython(QString interpretador) : m_interpretador(std::move(interpretador)) {}

ExecutorPython::~ExecutorPython()
{
    encerra();
}

void ExecutorPython::encerra()
{
    if (!m_processo)
        return;
    m_processo->closeWriteChannel();
    if (!m_processo->waitForFinished(2000)) {
        m_processo->kill();
        m_processo->waitForFinished(-1);
    }
    m_processo.reset();
}

bool ExecutorPython::inicia(QString& erro)
{
    if (m_processo && m_processo->state() == QProcess::Running)
        return true;
    m_processo.reset();
    auto p = std::make_unique<QProcess>();
    p->setProgram(m_interpretador);
    // -u: unbuffered; -I: the shop's folder and the user's site packages do not shadow the system's modules.
    p->setArguments({QStringLiteral("-u"), QStringLiteral("-I"), QStringLiteral("-c"), QString::fromUtf8(kMotor)});
    // What reaches the process's own error descriptor (a program the script starts) is not read: a full pipe
    // would stop the script. What Python itself prints comes back in the frames.
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start();
    if (!p->waitForStarted(-1)) {
        erro = QStringLiteral("Não foi possível iniciar o Python (%1): %2. Instale o python3 e o python3-psycopg2.")
                   .arg(m_interpretador, p->errorString());
        return false;
    }
    m_processo = std::move(p);
    return true;
}

ExecutorPython::Resultado ExecutorPython::executa(const QString& codigo, const QHash<QString, QString>& parametros,
                                                  const ConexaoScript& conexao)
{
    Resultado r;
    QString erro;
    if (!inicia(erro)) {
        r.semInterpretador = true;
        r.saida = erro;
        return r;
    }
    QJsonObject valores;
    for (auto it = parametros.begin(); it != parametros.end(); ++it)
        valores.insert(it.key(), it.value());
    QJsonObject ambiente {{QStringLiteral("PGHOST"), conexao.servidor},
                          {QStringLiteral("PGPORT"), QString::number(conexao.porta)},
                          {QStringLiteral("PGDATABASE"), conexao.banco},
                          {QStringLiteral("PGUSER"), conexao.usuario},
                          {QStringLiteral("PGPASSWORD"), conexao.senha},
                          {QStringLiteral("PGAPPNAME"), QStringLiteral("Kiv script")}};
    const QByteArray pedido = QJsonDocument(QJsonObject {{QStringLiteral("codigo"),
                                                          QString::fromLatin1(fonteDoScript(codigo).toBase64())},
                                                         {QStringLiteral("parametros"), valores},
                                                         {QStringLiteral("ambiente"), ambiente}})
                                  .toJson(QJsonDocument::Compact);
    QProcess& p = *m_processo;
    p.write(QByteArray::number(pedido.size()) + '\n' + pedido);

    QByteArray buffer;
    QByteArray saida;
    const auto perdido = [&] {
        r.saida = QString::fromUtf8(saida) + QStringLiteral("\n\n***\nErro: o Python terminou durante o script.");
        m_processo.reset();
        return r;
    };
    for (;;) {
        // Frames complete in the buffer first; then wait for more.
        const qsizetype fimLinha = buffer.indexOf('\n');
        if (fimLinha >= 0) {
            if (buffer.startsWith('F')) {
                r.executou = true;
                r.saida = QString::fromUtf8(saida);
                return r;
            }
            bool ok = false;
            const qsizetype tamanho = buffer.mid(1, fimLinha - 1).toLongLong(&ok);
            if (!buffer.startsWith('T') || !ok)
                return perdido();
            if (buffer.size() >= fimLinha + 1 + tamanho) {
                saida += buffer.mid(fimLinha + 1, tamanho);
                buffer.remove(0, fimLinha + 1 + tamanho);
                continue;
            }
        }
        if (p.state() != QProcess::Running && p.bytesAvailable() == 0)
            return perdido();
        if (p.bytesAvailable() == 0 && !p.waitForReadyRead(-1) && p.bytesAvailable() == 0)
            return perdido();
        buffer += p.readAllStandardOutput();
    }
}

} // namespace kiv::reports::personalizados
