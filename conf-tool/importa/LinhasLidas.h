// What a reader of an outside file hands back: a stream of records, each a list of texts. The readers of the
// old system's dBase tables and of spreadsheets run in a child process (a damaged file that upsets one ends
// that process, never the program) and write this; the program reads it back with nothing to trust but
// lengths it checks against what is left of the stream.
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace kiv::conf_tool::importa {

// Raised with a message for the user: the file, and what is wrong with it or with its reader.
class ErroLeitura : public std::runtime_error {
public:
    explicit ErroLeitura(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
    [[nodiscard]] QString mensagem() const { return QString::fromUtf8(what()); }
};

// "KIVL1\n", then per record: the count of texts (4 bytes, little-endian), then per text its length in bytes
// (4 bytes) and its UTF-8.
class EscritaLinhas {
public:
    explicit EscritaLinhas(QIODevice& destino);
    void registro(const QStringList& textos);

private:
    void escreve(const QByteArray& bytes);
    QIODevice& m_destino;
};

class LeituraLinhas {
public:
    // Throws ErroLeitura naming `arquivo` when the stream does not begin as written.
    LeituraLinhas(QIODevice& origem, const QString& arquivo);
    // The next record; false at the end. A record cut short or longer than the stream throws.
    bool proximo(QStringList& textos);
    // The next record skipped: where it began, or -1 at the end.
    qint64 pula();
    // To a position pula() gave.
    void vaiPara(qint64 posicao);

private:
    [[nodiscard]] quint32 le32();
    QIODevice& m_origem;
    QString m_arquivo;
};

// Bounds of a reader's child process.
struct LimitesLeitor {
    qint64 memoriaMb = 1536;   // address space
    int segundos = 600;        // wall clock, and its processor time
};

// The reader program; beside the running program unless set (the tests point at the build's).
[[nodiscard]] QString programaLeitor();
void defineProgramaLeitor(const QString& caminho);

// The reader's exit code when it refuses the file; its error stream holds the message.
inline constexpr int kSaidaRecusa = 2;

// Runs the reader with `argumentos` and the limits in a sandbox that shows it the files `entradas` (named so in
// `argumentos`), its records into the file `saida`. A refusal of the reader comes back as its message; a crash,
// the limits, a reader that cannot start or a machine where no sandbox can be made as a message naming
// `arquivo`. The wait is bounded by the time limit, and what the reader started ends with it.
void executaLeitor(const QStringList& argumentos, const QStringList& entradas, const QString& saida, const QString& arquivo,
                   const LimitesLeitor& limites = {});

} // namespace kiv::conf_tool::importa
