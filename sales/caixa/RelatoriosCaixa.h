// Manager reports over the cash records: the cash summary of a period across all registers and
// the audit of one register's day (full, by record kind, filtered by modality and condition).
// They only read.
#pragma once

#include "sales/caixa/RelatoriosFechamento.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace kiv::sales::caixa {

inline constexpr const char* kProgramaRelatoriosCaixa = "R4300";

// 39 columns; d1 and d2 both included.
[[nodiscard]] QStringList resumoCaixa(Connection& conn, const QDate& d1, const QDate& d2, const ContextoRelatorio& ctx);

// The registers with rows on a day: number and user, one row per pair.
struct CaixaAuditado {
    int numCaixa = 0;
    QString usuario;
    QDate data;
};
[[nodiscard]] QList<CaixaAuditado> caixasDoDia(Connection& conn, const QDate& dia);

enum class TipoAuditoria { Normal, PorTipo, Filtro };
struct FiltroAuditoria {
    QString tipoRegistro = QStringLiteral("TODOS");
    int idModalidade = 0;   // 0: any
    int idCondicao = 0;     // 0: any
};
// 78 columns.
[[nodiscard]] QStringList auditoriaCaixa(Connection& conn, int numCaixa, const QDate& dia, TipoAuditoria tipo,
                                         const FiltroAuditoria& filtro, const ContextoRelatorio& ctx);

} // namespace kiv::sales::caixa
