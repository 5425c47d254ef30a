// The payables reports of the report window: the common filters as bound clauses in a fixed
// order, and the eight reports (titles entered, to pay by due day, by supplier, by location, paid,
// by expense account with the cash withdrawals, ABC of suppliers, payments by paying account).
#pragma once

#include "finance/relatorios/RelatoriosReceber.h"

namespace kiv::finance::relatorios {

struct FiltroPagar {
    QString situacao = QStringLiteral("TODOS");   // "ABERTOS", "PAGOS"
    QString origem = QStringLiteral("TODOS");     // "C. PAGAR", "CAIXA" (expense accounts only)
    int fornecedor = -1, tipoTitulo = -1, localizacao = -1, operacao = -1;
    QString plano;                                // account code; counts when greater than 0
    Periodo emissao, vencimento, pagamento, liquidacao;
    QString fantasia;
};

struct ClausulasPagar {
    bool situacao = true, plano = true, datas = true, fornecedor = true, lookups = true;
    bool abertosSemEspaco = false;   // the due-day list writes "valor_pago=0"
};
void clausulasPagar(Sentenca& s, const FiltroPagar& f, const ClausulasPagar& q = {});
[[nodiscard]] QString sufixoPeriodo(const FiltroPagar& f);

[[nodiscard]] QStringList relatoriosPagar();
[[nodiscard]] DadosRelatorio relatorioPagar(kiv::platform::db::Connection& conn, const QString& nome, const FiltroPagar& f);

} // namespace kiv::finance::relatorios
