// The order counter's boletos over the finance area's boleto services.
#pragma once

#include "finance/receber/ServicosBoletos.h"
#include "sales/Recebiveis.h"

namespace kiv::sales {

class EmissorBoletosFinanceiro final : public EmissorBoletos {
public:
    explicit EmissorBoletosFinanceiro(finance::receber::TDMFinanceiro& dm) : m_boletos(dm) {}
    void geraBoleto(int idContasReceber, bool semRegistro) override { m_boletos.geraBoleto(idContasReceber, semRegistro); }
    void imprime(bool previa) override { m_boletos.imprime(previa); }

private:
    finance::receber::ServicosBoletos m_boletos;
};

} // namespace kiv::sales
