// What every import routine shares: the legacy tables of the run, the log and progress lines, rows written
// under their own savepoint where a routine lets a bad row pass, the look-ups by old code, and the value
// rules the old system's fields need (the "S" flags, the phone numbers without area code).
#pragma once

#include "conf-tool/importa/ImportaKiv.h"
#include "conf-tool/importa/TabelaDbf.h"
#include "platform/db/SqlParams.h"
#include "platform/decimal/Decimal.h"

#include <QHash>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace kiv::conf_tool::importa {

using Colunas = std::vector<std::pair<QString, QVariant>>;
using platform::Decimal;

class Contexto {
public:
    Contexto(platform::db::Connection& conexao, const OpcoesImportacao& opcoes, const SaidaImportacao& saida,
             const std::function<void(Rotina, int)>& aposLinha, Rotina rotina);

    platform::db::Connection& conn;
    const OpcoesImportacao& op;
    const Rotina rotina;

    // The legacy table, read once per routine; a missing one ends the run.
    const TabelaDbf& tabela(const QString& nome);
    // Its rows of the old company (`fempre`), in file order.
    [[nodiscard]] std::vector<int> daEmpresa(const TabelaDbf& t) const;

    void log(const QString& linha) const { m_saida.log(linha); }
    void progresso(const QString& texto) const { m_saida.progresso(texto); }
    // The heading, the source total, the imported total, the rows refused since the last summary (each with its
    // table, key and reason) and an empty line.
    void resumo(const QString& titulo, qint64 total, qint64 importado);
    // A row error shown in the routine's box once its transaction has ended.
    void erroNaCaixa(const QString& texto) { m_erros << texto; }
    [[nodiscard]] const QStringList& errosNaCaixa() const { return m_erros; }

    // Runs one row under its own savepoint: on an error the row's statements are undone, the row is logged as
    // refused with the table and key it was going to and the reason (and listed again in the summary),
    // `naFalha` gets the message and the routine goes on. Returns whether the row stood.
    bool protegida(const std::function<void()>& linha, const std::function<void(const QString&)>& naFalha = {});
    // After each written row: the progress hook (tests inject faults there).
    void linhaGravada();

    // Statements on the tool's connection; names of tables and columns are the routines' own constants.
    QVariant valor(const QString& sql, const platform::db::Params& p = {});
    QVariant insere(const QString& tabela, const Colunas& colunas, const QString& chave = {});
    void atualiza(const QString& tabela, const QString& chave, const QVariant& id, const Colunas& colunas);
    qint64 conta(const QString& tabela);
    // The key of the first row of `tabela` whose old code is `cod` (in key order); null when there is none.
    QVariant porCodAnt(const QString& tabela, const QString& chave, const QString& cod);
    bool existeCodAnt(const QString& tabela, const QString& cod);
    // The numbering `sequencia` of `tabela`.`coluna` set after the highest row, never moving back (nor below
    // `minimo`).
    void avancaSequencia(const QString& sequencia, const QString& tabela, const QString& coluna, qint64 minimo = 1);

private:
    const SaidaImportacao& m_saida;
    const std::function<void(Rotina, int)>& m_aposLinha;
    QHash<QString, std::shared_ptr<TabelaDbf>> m_tabelas;
    void alvo(const QString& tabela, const Colunas& colunas, const QVariant& chave = {});
    QStringList m_erros;
    QStringList m_recusadas;
    QString m_alvoTabela;
    QString m_alvoChave;
    int m_linhas = 0;
};

// Value rules of the legacy fields.
[[nodiscard]] QString regraS(const QString& valor);          // trimmed "S" → "SIM", else "NAO"
[[nodiscard]] QString flagS(const QString& valor);           // exactly "S" → "SIM", else "NAO"
[[nodiscard]] QString telefone(const QString& valor);        // signs out; up to 8 characters get "51"
[[nodiscard]] QString semPrimeiroPonto(const QString& valor); // the CFOP "5.102" → "5102"
// The value as the legacy field holds it (a number, date, text or null), for the column to convert.
[[nodiscard]] QVariant comoEsta(const TabelaDbf& t, int linha, QStringView campo);
// The readers every routine uses on a row: the text as stored, the text trimmed, the value as the field holds it.
[[nodiscard]] inline QString s(const TabelaDbf& t, int i, QStringView campo) { return t.texto(i, campo); }
[[nodiscard]] inline QString tr(const TabelaDbf& t, int i, QStringView campo) { return t.texto(i, campo).trimmed(); }
[[nodiscard]] inline QVariant v(const TabelaDbf& t, int i, QStringView campo) { return comoEsta(t, i, campo); }
// The value as a number; none when it is blank or not a number.
[[nodiscard]] std::optional<Decimal> numero(const TabelaDbf& t, int linha, QStringView campo);
// The value as a date; null when it is blank; the text when it is not a date (the column refuses it).
[[nodiscard]] QVariant data(const TabelaDbf& t, int linha, QStringView campo);
[[nodiscard]] QVariant semNulo(const std::optional<Decimal>& d); // the number or 0
// A key looked up and not found written as 0, as these tables keep "none".
[[nodiscard]] inline QVariant zeroSeNulo(const QVariant& x) { return x.isNull() ? QVariant(0) : x; }
[[nodiscard]] Decimal centavos(const Decimal& d);            // two places, halves to the even cent
// The old tax burden split into the three shares of a classification: 47 % state, 34 % import, 19 % federal.
[[nodiscard]] Colunas parcelasDaCarga(const std::optional<Decimal>& carga);
// The brand of a product's first stock row; null when it has none.
[[nodiscard]] QVariant marcaDoEstoque(Contexto& c, const QVariant& produto);

// The routines, by group (one file each).
void impEmpresa(Contexto& c);
void impClassificacaoFiscal(Contexto& c);
void impIcmInterno(Contexto& c);
void impIcmExterno(Contexto& c);
void impMovimentoEstoque(Contexto& c);
void impMensagemNF(Contexto& c);
void impMensagemFechamento(Contexto& c);
void impMensagemServicos(Contexto& c);
void impSegmento(Contexto& c);
void impCondicao(Contexto& c);
void impLocalizacao(Contexto& c);
void impTiposTitulo(Contexto& c);
void impPlanoDespesas(Contexto& c);
void impOperacoes(Contexto& c);
void impModalidade(Contexto& c);
void impDespesas(Contexto& c);
void impBanco(Contexto& c);
void impVendedores(Contexto& c);
void impTransportadoras(Contexto& c);
void impFornecedores(Contexto& c);
void impClientes(Contexto& c);
void impCartao(Contexto& c);
void impProdutos(Contexto& c);
void impCodBarras(Contexto& c);
void impServicos(Contexto& c);
void impEstoqueMovimentacao(Contexto& c);
void impStatusOS(Contexto& c, bool protegido);
void impMensagemGarantiaOS(Contexto& c);
void impCodigoTributacaoMunicipal(Contexto& c);
void impItemListaServicos(Contexto& c, bool comCodAnt);
void impGruposServicos(Contexto& c, bool pelosAsteriscos);
void impTecnicos(Contexto& c);
void preparaOS(Contexto& c);
void impOS(Contexto& c);
void impOSServicos(Contexto& c);
void impPedidos1(Contexto& c);
void impPedidos2(Contexto& c);
void impContasReceber(Contexto& c);
void impContasPagar(Contexto& c);
void impCheques(Contexto& c);
void impVales(Contexto& c);
void impCaixa(Contexto& c);

} // namespace kiv::conf_tool::importa
