// The customer register's own datasets: the satellites and the status list that the register and its
// detail windows (delivery addresses, authorised buyers, purchase credit, credit limit, status) show
// together. One per shell data module: `de(dm)`.
#pragma once

#include "platform/db/Query.h"

namespace kiv::shell {
class Tdmgeral;
}

namespace kiv::registers::clientes {

class DadosClientes {
public:
    explicit DadosClientes(shell::Tdmgeral& dm);
    [[nodiscard]] static DadosClientes& de(shell::Tdmgeral& dm);

    platform::db::Query qryStatus_Cliente;
    platform::db::Query qryClientes_Valor_Credito;
    platform::db::Query qryClientes_entrega;
    platform::db::Query qryClientes_Autorizados;
    platform::db::Query qryClientes_Credito_Compra;
};

} // namespace kiv::registers::clientes
