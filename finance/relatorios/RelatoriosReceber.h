// The receivables reports: the common filters of the report window, each as one clause in a
// fixed order with its value bound, and the ten reports of the window and the overdue report.
#pragma once

#include "finance/relatorios/RelatoriosFinanceiros.h"

namespace kiv::finance::relatorios {

struct Periodo {
    bool ativo = false;
    QDate inicio, fim;
};

struct FiltroReceber {
    QString situacao;                       // "TODOS", "ABERTOS", "PAGOS"
    QString tipo;                           // "RESUMO", "ANALÍTICO" (settled titles only)
    QString ordem;                          // "Data de Emissão", … or empty
    QString passouNoCaixa;                  // "TODOS", "SIM", "NAO"
    int cliente = -1, tipoTitulo = -1, localizacao = -1, operacao = -1, vendedor = -1;
    QString titulo;
    Periodo emissao, vencimento, pagamento, liquidacao;
    QString fantasia;
};

// Which filters a statement takes.
struct Clausulas {
    bool situacao = true, emissao = true, vencimento = true, pagamento = true, liquidacao = true, cliente = true,
         lookups = true, titulo = true;
};
// Appends the filters that are on, in the window's order. The seller is the seller of the title's
// order; the typed title number is a bound value matched anywhere in the number.
void clausulasReceber(Sentenca& s, const FiltroReceber& f, const Clausulas& quais = {});
// " - DATA EMISSÃO: 01/03/2026 A 31/03/2026" for the last date filter on, in the order issue, due,
// payment, settlement; "" with none.
[[nodiscard]] QString sufixoPeriodo(const FiltroReceber& f);

// The names of the report list, in order.
[[nodiscard]] QStringList relatoriosReceber();
// The report chosen by name; an empty name gives an empty report (nothing to show).
[[nodiscard]] DadosRelatorio relatorioReceber(kiv::platform::db::Connection& conn, const QString& nome, const FiltroReceber& f);

// The overdue receivables: detailed or one line per customer.
struct FiltroAtrasoReceber {
    QDate referencia;       // titles issued on or before it; days late counted to it
    QDate hoje;             // the server's date: titles due before it are overdue
    bool alfabetica = false;
    bool resumo = false;
    int cliente = -1, vendedor = -1, tipoTitulo = -1, operacao = -1, localizacao = -1;
    QString fantasia;
};
[[nodiscard]] DadosRelatorio contasReceberAtraso(kiv::platform::db::Connection& conn, const FiltroAtrasoReceber& f);
// "(51) 99876-5432" from eleven digits.
[[nodiscard]] QString formataTelefone(const QString& digitos);

} // namespace kiv::finance::relatorios
