// Vouchers as payment: the one "open" condition every redemption path uses, the redemption check
// of the voucher dialog, the use of a voucher, its print and the vouchers report.
#pragma once

#include "platform/decimal/Decimal.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::finance::liquidacao {

using platform::Decimal;
using platform::db::Connection;

// A voucher may pay only while nothing spent or withdrew it: no order, no date of use, not deleted.
// Every path that takes a voucher tests this same condition (SQL over the unqualified columns of `vale`).
inline constexpr const char* kValeAberto =
    "coalesce(num_pedido_utilizado, 0) = 0 and data_utilizado is null and coalesce(deletado, '') <> 'SIM'";

struct ValeResgate {
    int numVale = 0;
    QString codigoSeguranca;
    Decimal valor;
};

// "Gravar" of the redemption dialog: the refusal text, or empty with the voucher found.
struct ConsultaResgate {
    QString erro;
    ValeResgate vale;
};
[[nodiscard]] ConsultaResgate confereResgate(Connection& conn, const QString& numero, const QString& codigo);

// Marks the voucher used, only while it is open; false when it was spent or withdrawn meanwhile
// (the caller then rolls its transaction back). `obs` is appended to the voucher's notes; an order
// number above 0 goes to `num_pedido_utilizado`.
[[nodiscard]] bool utilizaVale(Connection& conn, int numVale, const QString& codigo, const QString& obs,
                               const QDate& data, int numPedido = 0);

// A report with the rows it reads; the rows live as long as the report.
struct RelatorioMontado {
    std::unique_ptr<platform::report::MemoryDataSource> dados;
    std::unique_ptr<platform::report::MemoryDataSource> itens;
    platform::report::Report report;
};

// The voucher print (imprime_vale): template "vale.fr3" of "relatorios/personalizados", else of
// "relatorios/atendimento", under the program folder. `agora`: date and time printed.
[[nodiscard]] RelatorioMontado montaVale(Connection& conn, const QString& pastaPrograma, int numVale, int sequencia,
                                         const QDateTime& agora);

// The vouchers report's filters.
enum class SituacaoVale { Todos, Utilizados, NaoUtilizados };
struct FiltroVales {
    SituacaoVale situacao = SituacaoVale::Todos;
    int idCliente = 0;   // > 0: the order's customer
    int idVendedor = 0;  // > 0: the order's seller
    bool porEmissao = false;
    QDate emissaoDe, emissaoAte;
    bool porUtilizacao = false;
    QDate utilizacaoDe, utilizacaoAte;
    int numVale = 0;     // > 0: "Número do Vale", that voucher only
};
// Statement of "Visualizar" (every value bound) and its rows.
[[nodiscard]] QString sqlRelatorioVales(const FiltroVales& f);
[[nodiscard]] RelatorioMontado montaRelatorioVales(Connection& conn, const QString& pastaPrograma, const FiltroVales& f);

} // namespace kiv::finance::liquidacao
