// The boletos of the invoice finishing over the finance area's boleto services.
#pragma once

#include "finance/receber/ServicosBoletos.h"
#include "invoicing/transmissao/FinalizaNFe.h"

namespace kiv::invoicing::transmissao {

class BoletosNotaFinanceiro final : public BoletosNota {
public:
    explicit BoletosNotaFinanceiro(finance::receber::TDMFinanceiro& dm) : m_boletos(dm) {}
    void configuraBoleto(int idBanco) override { m_boletos.configuraBoleto(idBanco); }
    // Registration online where the bank offers it.
    void geraBoleto(int idContasReceber) override { m_boletos.geraBoleto(idContasReceber, false); }
    void gravaPDF(const QString& arquivo, bool mostrar) override { m_boletos.gravaPDF(arquivo, mostrar); }

private:
    finance::receber::ServicosBoletos m_boletos;
};

} // namespace kiv::invoicing::transmissao
