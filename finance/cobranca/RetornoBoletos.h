// Bank return files of 400 columns: read into a list, applied to the receivable titles in one
// transaction that records what it changed, and undone by reversing exactly that.
#pragma once

#include "finance/liquidacao/LancamentosCaixa.h"

#include "platform/decimal/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class QTemporaryFile;

namespace kiv::platform::db {
class Connection;
}
namespace kiv::finance::boleto {
class TZUDaBoleto;
}

namespace kiv::finance::cobranca {

// One detail line of a return file.
struct LinhaRetorno {
    QString documento;       // the title's number, or the file's document number when no title was found
    QString cliente;
    QDate vencimento;
    QDate emissao;
    platform::Decimal valor;
    QString ocorrencia;      // code of columns 109-110
    QString retorno;         // its text
    QString motivo;          // the rejection text
    int id_contas_receber = 0;
    QDate data_pagamento;    // occurrence date
    QString numeroDocumento; // columns 117-126, trimmed
    bool valorInvalido = false; // columns 153-165 are no number: a settlement is refused, never read as 0,00
    // A settlement's title value as the listing read it (none when null), for the ask about settlements below it.
    bool valorTituloLido = false;
    std::optional<platform::Decimal> valorTitulo;
};

inline const QString kRetornoValorInvalido = QStringLiteral("Valor inválido no arquivo: linha recusada");
inline const QString kRetorno240 =
    QStringLiteral("Este arquivo está no layout CNAB 240, que esta tela não lê. Peça ao banco o retorno de 400 posições.");

struct ArquivoRetorno {
    QString nome;            // without its folder
    QByteArray conteudo;     // the file's bytes when they were given in memory (or no copy of them could be kept)
    QString hash;            // SHA-256 of the content, hexadecimal
    QList<LinhaRetorno> linhas;
    QString erro;            // a file this reader does not read (kRetorno240): no lines
    // The bytes as they were read from a file: a private copy kept while the list lives, so the file processed
    // is the file listed, without holding it in memory.
    std::shared_ptr<QTemporaryFile> copia;

    // The content to read again, from its start.
    [[nodiscard]] std::unique_ptr<QIODevice> abre() const;
    // The content whole, for the log of its processing.
    [[nodiscard]] QByteArray bytes() const;
};

// The file's lines in order, the header and lines without an occurrence skipped; titles looked up, many in one
// statement. The file is read once, a block at a time.
[[nodiscard]] ArquivoRetorno leRetorno(platform::db::Connection& conexao, const QString& nome, QIODevice& origem);
[[nodiscard]] ArquivoRetorno leRetorno(platform::db::Connection& conexao, const QString& nome, const QByteArray& conteudo);
// The same file listed again (its titles may have changed): its content as it was read.
[[nodiscard]] ArquivoRetorno leRetorno(platform::db::Connection& conexao, const ArquivoRetorno& arquivo);

// What the bank's own layout says of a return file, read through the boleto component configured for the chosen
// account (receber::TDMFinanceiro::configura_boleto): whether the file is of that bank and of that beneficiary (the
// agency, account or beneficiary code its header must carry), and the nosso número of each document it names.
struct ConferenciaRetorno {
    int id_banco = 0;    // the account it was read for
    QString erro;        // not this account's file: why
    // Document number (digits, without leading zeros) -> nosso número read (the same form); the first one a
    // document has in the file.
    class NossosNumeros {
    public:
        void insere(const QString& documento, const QString& nossoNumero);
        // None when the file does not name the document.
        [[nodiscard]] std::optional<QString> valor(const QString& documento) const;

    private:
        // Numbers of up to 18 digits as numbers (-1: none read), so a file of many titles takes little room: a flat
        // table by document (a number is never 0, so 0 marks a free entry), looked up once per title read.
        struct Numero {
            qint64 documento = 0, nossoNumero = 0;
        };
        [[nodiscard]] Numero& entrada(qint64 documento);
        [[nodiscard]] const Numero* acha(qint64 documento) const;
        std::vector<Numero> m_numeros;
        size_t m_usados = 0;
        QHash<QString, QString> m_textos;
    } nossoNumero;
    // The forms a title's kept nosso número may take in the file: as kept, and as the layout writes it.
    std::function<QStringList(const QString& nossoNumero)> formas;

    // Whether the file names this nosso número for the document.
    [[nodiscard]] bool confere(const QString& numeroDocumento, const QString& nossoNumeroTitulo) const;
};
[[nodiscard]] ConferenciaRetorno confereRetorno(boleto::TZUDaBoleto& boleto, int idBanco, QIODevice& origem);
[[nodiscard]] ConferenciaRetorno confereRetorno(boleto::TZUDaBoleto& boleto, int idBanco, const QByteArray& conteudo);
[[nodiscard]] ConferenciaRetorno confereRetorno(boleto::TZUDaBoleto& boleto, int idBanco, const ArquivoRetorno& arquivo);

// Documents of the lines that would settle a title at 0,00: asked about before anything is processed.
[[nodiscard]] QStringList liquidacoesSemValor(const ArquivoRetorno& arquivo);
// The lines that would settle a title for more than 0,00 but less than its value, each as "T105 (0,01 de
// 1.000,00)": asked about too. The value is the one the listing read (processing decides again from the title
// under its lock); a line listed without it has its title looked up.
[[nodiscard]] QStringList liquidacoesAbaixoDoValor(platform::db::Connection& conexao, const ArquivoRetorno& arquivo);

// The cash registers open on a day: number, operator id and name.
struct CaixaAberto {
    int num_caixa = 0;
    int id_usuario = 0;
    QString nome;
    QString hora_abertura;
};
[[nodiscard]] QList<CaixaAberto> caixasAbertos(platform::db::Connection& conexao, const QDate& data);
// The company's "liquidacao_gera_caixa" is "SIM": settlements write cash entries.
[[nodiscard]] bool liquidacaoGeraCaixa(platform::db::Connection& conexao);

struct OpcoesRetorno {
    std::optional<int> num_caixa;  // the chosen open register; none when the grid is empty
    int id_modalidade = 0;         // the chosen payment modality
    int id_usuario = 0;
    QString usuario;               // the logged user's name, for the file's log row
    bool liquidaValorZero = false; // the operator said a settlement at 0,00 goes ahead
    bool liquidaValorMenor = false; // and one below the title's value
    // A "logs" row on the second connection (stays whatever happens here): table, description.
    std::function<void(const QString& tabela, const QString& descricao)> registraLog;
    // The cash register's rows, where a settled title is received into the register.
    liquidacao::LancamentosCaixa* caixa = nullptr;
};

enum class SituacaoRetorno {
    Processado,
    JaProcessado,     // "Este arquivo já deu entrada"
    CaixaFechado,     // "O caixa não está aberto"
    OutraConta,       // the file is not of the chosen account (ResultadoRetorno::mensagem)
};

struct ResultadoRetorno {
    SituacaoRetorno situacao = SituacaoRetorno::Processado;
    QStringList relatorio;   // lines for the report viewer
    QStringList pagos;       // "Titulo X já foi pago" messages, one per title already paid
    int id_boleto_log = 0;
    QString mensagem;
};

// Whether a file of this content was processed already.
[[nodiscard]] bool retornoJaProcessado(platform::db::Connection& conexao, const QString& hash);
// Applies every line in one transaction, writes what each title had before and after and the
// file's log row; a title already paid is never changed. A title is changed only when it is of the account
// the file was checked for and the file names its nosso número; never settled at 0,00 unless the operator
// said so. The lines left alone are reported.
[[nodiscard]] ResultadoRetorno processaRetorno(platform::db::Connection& conexao, const ArquivoRetorno& arquivo,
                                               const ConferenciaRetorno& conferencia, const OpcoesRetorno& opcoes);

enum class SituacaoDesfazer {
    Desfeito,
    NaoProcessado,    // no processing of this content is recorded
    CaixaFechado,     // a cash entry's register is closed
    TituloAlterado,   // a title changed after the processing
};
struct ResultadoDesfazer {
    SituacaoDesfazer situacao = SituacaoDesfazer::Desfeito;
    QString mensagem;
};
// Reverses exactly what the processing of this content applied (titles, cash entries, the log row),
// in one transaction; refuses when a title was changed since or a cash register was closed.
// `caixa` may be null where no cash entries are written; an entry found then is refused, not left behind.
[[nodiscard]] ResultadoDesfazer desfazRetorno(platform::db::Connection& conexao, const QString& hash,
                                             liquidacao::LancamentosCaixa* caixa);

} // namespace kiv::finance::cobranca
