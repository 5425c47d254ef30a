#include "conf-tool/importa/LinhasLidas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

QByteArray bytes32(quint32 v)
{
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    return QByteArray(b, 4);
}

} // namespace

EscritaLinhas::EscritaLinhas(QIODevice& destino) : m_destino(destino)
{
    escreve(QByteArray(kMarca, kTamMarca));
}

void EscritaLinhas::escreve(const QByteArray& bytes)
{
    if (m_destino.write(bytes) != bytes.size())
        throw ErroLeitura(QStringLiteral("Não foi possível gravar o que foi lido: %1").arg(m_destino.errorString()));
}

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
    return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
}

bool LeituraLinhas::proximo(QStringList& textos)
{
    textos.clear();
    if (m_origem.atEnd())
        return false;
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

qint64 LeituraLinhas::pula()
{
    if (m_origem.atEnd())
        return -1;
    const qint64 inicio = m_origem.pos();
    const quint32 quantos = le32();
    for (quint32 i = 0; i < quantos; ++i) {
        const quint32 tamanho = le32();
        if (qint64(tamanho) > m_origem.size() - m_origem.pos() || !m_origem.seek(m_origem.pos() + tamanho))
            throw ErroLeitura(QStringLiteral("A leitura de %1 veio cortada.").arg(m_arquivo));
    }
    return inicio;
}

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
    programaDefinido() = caminho;
}

void executaLeitor(const QStringList& argumentos, const QString& saida, const QString& arquivo, const LimitesLeitor& limites)
{
    const QString nome = QFileInfo(arquivo).fileName();
    QTemporaryFile erros;
    if (!erros.open())
        throw ErroLeitura(QStringLiteral("Não foi possível criar um arquivo temporário para ler %1.").arg(nome));
    QProcess p;
    p.setProgram(programaLeitor());
    p.setArguments(QStringList {QStringLiteral("--memoria"), QString::number(limites.memoriaMb), QStringLiteral("--segundos"),
                                QString::number(limites.segundos)}
                   + argumentos);
    // Into files: a pipe would hold the reader to the program's pace, and its messages are bounded when read.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(saida);
    p.setStandardErrorFile(erros.fileName());
    p.start();
    if (!p.waitForStarted(30000))
        throw ErroLeitura(QStringLiteral("O leitor de arquivos (%1) não pôde ser iniciado para ler %2: %3")
                              .arg(p.program(), nome, p.errorString()));
    if (!p.waitForFinished(limites.segundos * 1000)) {
        p.kill();
        p.waitForFinished(-1);
        throw ErroLeitura(QStringLiteral("A leitura de %1 passou de %2 segundos e foi interrompida; o arquivo parece danificado.")
                              .arg(nome)
                              .arg(limites.segundos));
    }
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
