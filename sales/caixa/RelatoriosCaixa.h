// Manager reports over the cash records: the cash summary of a period across all registers and
// the audit of one register's day (full, by record kind, filtered by modality and condition).
// They only read.
#pragma once

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "sales/caixa/RelatoriosFechamento.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace kiv::sales::caixa {

inline constexpr const char* kProgramaRelatoriosCaixa = "R4300";

// 39 columns; d1 and d2 both included.
[[nodiscard]] QStringList resumoCaixa(Connection& conn, const QDate& d1, const QDate& d2, const ContextoRelatorio& ctx);

// The listings of the invoices authorised for the orders of a period: NFC-e (model "65") or NF-e
// ("55"), one row per authorised transmission. `de`/`ate` as typed (dd/mm/yyyy), both included.
enum class ModeloListagem { Nfce, Nfe };
struct ListagemNotas {
    std::unique_ptr<platform::report::MemoryDataSource> dados;
    platform::report::Report report;
};
// Rows: cliente, cpfcnpj, num_pedido, nnf, vnf.
[[nodiscard]] std::unique_ptr<platform::report::MemoryDataSource> notasAutorizadas(Connection& conn, ModeloListagem modelo,
                                                                                    const QDate& d1, const QDate& d2);
// Template "rel_nfce" / "rel_nfc" of "relatorios/caixa" (or "relatorios/personalizados") under the
// program folder. Throws for a date that is not one or a missing template.
[[nodiscard]] ListagemNotas listagemNotas(Connection& conn, const QString& pastaPrograma, ModeloListagem modelo,
                                          const QString& de, const QString& ate);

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
