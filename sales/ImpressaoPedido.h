// The order print: the order, its items still held, its titles and the company as the report
// datasets the order templates use, and the template chosen at print time.
#pragma once

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"

#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales {

class ImpressaoPedido {
public:
    // Reads the order `numPedido` (0 or an unknown number: no order row).
    ImpressaoPedido(platform::db::Connection& conn, int numPedido);

    // "relatorios/personalizados/pedido.fr3" when it exists under `pastaBase`, else
    // "relatorios/atendimento/pedido.fr3", bound to the four datasets. Throws ReportError.
    [[nodiscard]] platform::report::Report monta(const QString& pastaBase) const;

    platform::report::MemoryDataSource pedido;
    platform::report::MemoryDataSource itens;
    platform::report::MemoryDataSource receber;
    platform::report::MemoryDataSource empresa;
};

} // namespace kiv::sales
