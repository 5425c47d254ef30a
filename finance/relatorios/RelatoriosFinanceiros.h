// The finance reports' rows: each report builds its statement line by line with every value bound,
// reads the rows into datasets under the names its layout reads, and says which texts it writes.
#pragma once

#include "platform/db/SqlParams.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::platform::report {
class MemoryDataSource;
}

namespace kiv::finance::relatorios {

using kiv::platform::Decimal;

// A statement as lines, with its bound values.
struct Sentenca {
    QStringList linhas;
    kiv::platform::db::Params params;
    void linha(const QString& l) { linhas << l; }
    void valor(const QString& nome, const QVariant& v);
    void data(const QString& nome, const QDate& d);
    [[nodiscard]] QString sql() const { return linhas.join(QLatin1Char('\n')); }
};

// The rows of a statement, typed (numbers exact, dates as dates); a column name met again takes
// "_1", "_2" … as the layouts expect.
[[nodiscard]] std::shared_ptr<kiv::platform::report::MemoryDataSource> leLinhas(kiv::platform::db::Connection& conn,
                                                                              const Sentenca& s);

struct Conjunto {
    QString alias;
    std::shared_ptr<kiv::platform::report::MemoryDataSource> dados;
};
struct Ligacao {
    QString banda;   // the detail band
    QString mestre, detalhe;
};
// A bar chart drawn into a picture object of the layout: one bar per label.
struct Grafico {
    QString objeto;
    QStringList rotulos;
    QList<Decimal> valores;
};
struct DadosRelatorio {
    QString modelo;   // layout name: relatorios/personalizados/<modelo>.fr3, else relatorios/financeiro/<modelo>.fr3
    QList<Conjunto> conjuntos;
    QHash<QString, QString> textos;   // object → text, written when the layout has the object
    QHash<QString, bool> visiveis;
    QList<Ligacao> ligacoes;
    QList<Grafico> graficos;
    [[nodiscard]] std::shared_ptr<kiv::platform::report::MemoryDataSource> conjunto(const QString& alias) const;
};

// "DOMINGO" … "SABADO".
[[nodiscard]] QString diaSemana(const QDate& d);

// --- cash flow ---
struct FiltroFluxo {
    QDate inicio, fim;
    Decimal saldoInicial;
    bool analitico = false;
    QString fantasia;
};
[[nodiscard]] DadosRelatorio fluxoFinanceiro(kiv::platform::db::Connection& conn, const FiltroFluxo& f);

// --- overdue payables ---
struct FiltroAtrasoPagar {
    int fornecedor = -1, tipo = -1, localizacao = -1, operacao = -1;
    QDate referencia;        // none: every open title, whatever its due date
    bool alfabetica = false;
    QString fantasia;
};
[[nodiscard]] DadosRelatorio contasPagarAtraso(kiv::platform::db::Connection& conn, const FiltroAtrasoPagar& f);

// --- bank collection log ---
struct FiltroCobranca {
    QDate inicio, fim;
    QString tipo = QStringLiteral("REMESSA");   // "RETORNO", "TODOS"
    QString fantasia;
};
[[nodiscard]] DadosRelatorio cobrancaBanco(kiv::platform::db::Connection& conn, const FiltroCobranca& f);

// --- settlements by payment method ---
struct FiltroModalidades {
    QDate inicio, fim;
    int modalidade = -1;
    QString nomeModalidade;
    int cliente = -1;
    QString nomeCliente;
    QString fantasia;
};
[[nodiscard]] DadosRelatorio liquidacoesModalidades(kiv::platform::db::Connection& conn, const FiltroModalidades& f);

// --- financial summary of sales ---
struct FiltroResumoVendas {
    QDate inicio, fim;
    QString tipo = QStringLiteral("VENDA");   // "TODOS": every type
    QString grupo;                            // first-level group name; empty: none
    QString fantasia;
};
[[nodiscard]] DadosRelatorio resumoFinanceiroVendas(kiv::platform::db::Connection& conn, const FiltroResumoVendas& f);
// (sales ÷ cost − 1) × 100 to two places; 0 without cost.
[[nodiscard]] Decimal margem(const Decimal& venda, const Decimal& custo);

} // namespace kiv::finance::relatorios
