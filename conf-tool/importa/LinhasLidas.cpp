/*
 * Stores rows of text in a small binary format, and runs a separate reader program in a sandbox
 * with its output going to a file. The format is a marker followed by records, each a count and
 * then its texts as a length and UTF-8 bytes; EscritaLinhas writes it, and LeituraLinhas walks it,
 * refusing numbers that do not fit in what is left. executaLeitor turns the reader's failures into
 * ErroLeitura but does not look into the output, so damage there shows only when it is read.
 */
#include "conf-tool/importa/LinhasLidas.h"

#include "platform/sandbox/Sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QTemporaryFile>

namespace kiv::conf_tool::importa {

namespace {

constexpr char kMarca[] = "KIVL1\n";
constexpr qint64 kTamMarca = sizeof(kMarca) - 1;
// What the reader may say on its error stream: a message, not a flood.
constexpr qint64 kMaxMensagem = 4096;

QString& programaDefinido()
{
    static QString caminho;
    return caminho;
}

// The shared libraries `programa` loads from outside the system's folders (ours, beside the build), as the loader
// resolves them without running it; none for a script.
QStringList bibliotecasProprias(const QString& programa)
{
    static QMutex trava;
    static QHash<QString, QStringList> vistas;
    // The lock is held while ldd runs, so a second caller for the same program waits and then
    // finds the answer. An answer, even an empty one, is kept until the process ends.
    QMutexLocker l(&trava);
    if (auto it = vistas.constFind(programa); it != vistas.cend())
        return *it;
    QStringList r;
    QProcess ldd;
    ldd.setStandardInputFile(QProcess::nullDevice());
    ldd.start(QStringLiteral("/usr/bin/ldd"), {programa});
    if (ldd.waitForFinished(30000) && ldd.exitStatus() == QProcess::NormalExit && ldd.exitCode() == 0) {
        for (const QByteArray& linha : ldd.readAllStandardOutput().split('\n')) {
            // "name => /path (0x...)" or "/path (0x...)"
            const qsizetype seta = linha.indexOf("=> ");
            const QByteArray resto = (seta >= 0 ? linha.mid(seta + 3) : linha).trimmed();
            // Drops lines without a path, such as "linux-vdso.so.1 (0x...)" or "name => not
            // found".
            if (!resto.startsWith('/'))
                continue;
            const QString caminho = QString::fromLocal8Bit(resto.left(resto.indexOf(" (")));
            bool doSistema = false;
            for (const char* raiz : {"/usr/", "/lib/", "/lib64/", "/lib32/"})
                doSistema = doSistema || caminho.startsWith(QLatin1String(raiz));
            if (!doSistema)
                r << caminho;
        }
    } else if (ldd.state() != QProcess::NotRunning) {
        // Still running here means the 30 seconds went by; the process is ended and awaited before
        // its QProcess is destroyed.
        ldd.kill();
        ldd.waitForFinished(-1);
    }
    vistas.insert(programa, r);
    return r;
}

// Lowest byte first on every machine, as le32 reads it: 300 is 0x012C and becomes 2C 01 00 00.
QByteArray bytes32(quint32 v)
{
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    return QByteArray(b, 4);
}

} // namespace

// The marker goes out even when no record follows, so a result with no rows differs from an empty
// file. The device must outlive this object.
EscritaLinhas::EscritaLinhas(QIODevice& destino) : m_destino(destino)
{
    escreve(QByteArray(kMarca, kTamMarca));
}

void EscritaLinhas::escreve(const QByteArray& bytes)
{
    if (m_destino.write(bytes) != bytes.size())
        throw ErroLeitura(QStringLiteral("Não foi possível gravar o que foi lido: %1").arg(m_destino.errorString()));
}

// Lengths count UTF-8 bytes, not characters: "ção" is 3 characters and 5 bytes. A row of "ab" and
// an empty text takes 4 + 4 + 2 + 4 = 14 bytes.
void EscritaLinhas::registro(const QStringList& textos)
{
    QByteArray r = bytes32(quint32(textos.size()));
    for (const QString& t : textos) {
        const QByteArray u = t.toUtf8();
        r += bytes32(quint32(u.size()));
        r += u;
    }
    escreve(r);
}

LeituraLinhas::LeituraLinhas(QIODevice& origem, const QString& arquivo) : m_origem(origem), m_arquivo(arquivo)
{
    if (m_origem.read(kTamMarca) != QByteArray(kMarca, kTamMarca))
        throw ErroLeitura(QStringLiteral("A leitura de %1 não devolveu dados.").arg(m_arquivo));
}

quint32 LeituraLinhas::le32()
{
    const QByteArray b = m_origem.read(4);
    if (b.size() != 4)
        throw ErroLeitura(QStringLiteral("A leitura de %1 veio cortada.").arg(m_arquivo));
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
    // The top byte is widened first: as a promoted int, a byte of 0x80 or more shifted by 24 would
    // reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
}

// Gives false only when the data ends between two records; an end inside one throws. The device
// must know its size and position, as the checks compare with the bytes left.
bool LeituraLinhas::proximo(QStringList& textos)
{
    textos.clear();
    if (m_origem.atEnd())
        return false;
    // With 10 bytes left, a count of 2 passes (8 bytes of lengths) and 3 is refused, before any
    // memory is reserved for the texts.
    const quint32 quantos = le32();
    // each text takes at least its length: a count beyond what is left is a lie
    if (qint64(quantos) * 4 > m_origem.size() - m_origem.pos())
        throw ErroLeitura(QStringLiteral("A leitura de %1 veio cortada.").arg(m_arquivo));
    textos.reserve(qsizetype(quantos));
    for (quint32 i = 0; i < quantos; ++i) {
        const quint32 tamanho = le32();
        if (qint64(tamanho) > m_origem.size() - m_origem.pos())
            throw ErroLeitura(QStringLiteral("A leitura de %1 veio cortada.").arg(m_arquivo));
        const QByteArray u = m_origem.read(qint64(tamanho));
        if (u.size() != qsizetype(tamanho))
            throw ErroLeitura(QStringLiteral("A leitura de %1 veio cortada.").arg(m_arquivo));
        textos.append(QString::fromUtf8(u));
    }
    return true;
}

// Steps over one record without decoding it and returns where it began, or -1 at the end; vaiPara
// takes that position to come back to the record.
qint64 LeituraLinhas::pula()
{
    if (m_origem.atEnd())
        return -1;
    const qint64 inicio = m_origem.pos();
    const quint32 quantos = le32();
    for (quint32 i = 0; i < quantos; ++i) {
        const quint32 tamanho = le32();
        // The bound is tested before the seek because a file can be positioned past its end
        // without an error.
        if (qint64(tamanho) > m_origem.size() - m_origem.pos() || !m_origem.seek(m_origem.pos() + tamanho))
            throw ErroLeitura(QStringLiteral("A leitura de %1 veio cortada.").arg(m_arquivo));
    }
    return inicio;
}

// Only the range is checked, not that a record begins there, so pass a position obtained from
// pula. The first 6 bytes are the marker.
void LeituraLinhas::vaiPara(qint64 posicao)
{
    if (posicao < kTamMarca || posicao >= m_origem.size() || !m_origem.seek(posicao))
        throw ErroLeitura(QStringLiteral("A leitura de %1 veio cortada.").arg(m_arquivo));
}

QString programaLeitor()
{
    if (!programaDefinido().isEmpty())
        return programaDefinido();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kiv-leitor-arquivos"));
}

void defineProgramaLeitor(const QString& caminho)
{
    // An empty path brings back the default beside the application.
    programaDefinido() = caminho;
}

// Blocks until the reader ends. `arquivo` serves the messages alone; the files the reader is to
// open go in `entradas`. A normal return means exit code 0; after an exception `saida` may hold
// part of a result and must not be used.
void executaLeitor(const QStringList& argumentos, const QStringList& entradas, const QString& saida, const QString& arquivo,
                   const LimitesLeitor& limites)
{
    const QString nome = QFileInfo(arquivo).fileName();
    const QString programa = QFileInfo(programaLeitor()).absoluteFilePath();
    if (!QFileInfo(programa).isExecutable())
        throw ErroLeitura(QStringLiteral("O leitor de arquivos (%1) não pôde ser iniciado para ler %2: o programa não está lá "
                                         "ou não pode ser executado.")
                              .arg(programa, nome));
    // The reader sees itself, its libraries and the files it reads, nothing else, and no network. It stays the
    // program's account (without any capability), so that it may read what the program was given.
    platform::sandbox::Spec spec;
    spec.keepAccount = true;
    spec.limits.memoryMb = 0;   // its own limit, which it reports
    spec.limits.processes = 8;
    spec.limits.tmpMb = 16;
    // The real file comes first, then the path under which the reader sees it, so a symbolic link
    // keeps its name inside.
    spec.readOnly << qMakePair(QFileInfo(programa).canonicalFilePath(), programa);
    for (const QString& b : bibliotecasProprias(programa))
        spec.readOnly << qMakePair(QFileInfo(b).canonicalFilePath(), b);
    QStringList args = argumentos;
    for (const QString& e : entradas) {
        const QFileInfo f(e);
        const QString dentro = f.absoluteFilePath();
        // canonicalFilePath is empty for a file that does not exist, hence the absolute path in
        // that case. Arguments equal to the input are rewritten below, so a relative path does not
        // depend on the working directory inside.
        spec.readOnly << qMakePair(f.exists() ? f.canonicalFilePath() : dentro, dentro);
        for (QString& a : args)
            if (a == e)
                a = dentro;
    }
    spec.command = QStringList {programa, QStringLiteral("--memoria"), QString::number(limites.memoriaMb), QStringLiteral("--segundos"),
                                QString::number(limites.segundos)}
        + args;
    // Without the means to isolate it, the reader is not started at all.
    if (const QString falta = platform::sandbox::missing(spec); !falta.isEmpty())
        throw ErroLeitura(QStringLiteral("O leitor de arquivos roda isolado do programa, sem rede, e aqui não há como isolá-lo: "
                                         "%1. %2 não foi lido.")
                              .arg(falta, nome));
    QTemporaryFile erros;
    if (!erros.open())
        throw ErroLeitura(QStringLiteral("Não foi possível criar um arquivo temporário para ler %1.").arg(nome));
    QProcess p;
    platform::sandbox::prepare(p, spec);
    // Into files: a pipe would hold the reader to the program's pace, and its messages are bounded when read.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(saida);
    p.setStandardErrorFile(erros.fileName());
    p.start();
    if (!p.waitForStarted(30000))
        throw ErroLeitura(QStringLiteral("O leitor de arquivos (%1) não pôde ser iniciado para ler %2: %3")
                              .arg(programa, nome, p.errorString()));
    if (!p.waitForFinished(limites.segundos * 1000)) {
        platform::sandbox::endAll(p);
        throw ErroLeitura(QStringLiteral("A leitura de %1 passou de %2 segundos e foi interrompida; o arquivo parece danificado.")
                              .arg(nome)
                              .arg(limites.segundos));
    }
    // Two codes are expected: 0 for done, and kSaidaRecusa for a file the reader turned down with
    // a message of its own. A crash or another code gets this general message, and the error
    // stream is not consulted.
    if (p.exitStatus() != QProcess::NormalExit || (p.exitCode() != 0 && p.exitCode() != kSaidaRecusa))
        throw ErroLeitura(QStringLiteral("A leitura de %1 falhou: o leitor parou (arquivo danificado, ou acima do limite de "
                                         "%2 MB de memória). Nada foi lido.")
                              .arg(nome)
                              .arg(limites.memoriaMb));
    if (p.exitCode() == kSaidaRecusa) {
        erros.seek(0);
        const QString mensagem = QString::fromUtf8(erros.read(kMaxMensagem)).trimmed();
        throw ErroLeitura(mensagem.isEmpty() ? QStringLiteral("Não foi possível ler %1.").arg(nome) : mensagem);
    }
}

} // namespace kiv::conf_tool::importa
