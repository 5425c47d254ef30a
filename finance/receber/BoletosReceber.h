// The boleto services the order counter and the invoicing call, over the finance data module.
#pragma once

#include "finance/receber/TDMFinanceiro.h"
#include "invoicing/transmissao/FinalizaNFe.h"
#include "sales/Recebiveis.h"

namespace kiv::finance::receber {

class EmissorBoletosFinanceiro final : public sales::EmissorBoletos {
public:
    explicit EmissorBoletosFinanceiro(TDMFinanceiro& dm) : m_dm(dm) {}
    void geraBoleto(int idContasReceber, bool semRegistro) override;
    void imprime(bool previa) override;

private:
    TDMFinanceiro& m_dm;
};

class BoletosNotaFinanceiro final : public invoicing::transmissao::BoletosNota {
public:
    explicit BoletosNotaFinanceiro(TDMFinanceiro& dm) : m_dm(dm) {}
    void configuraBoleto(int idBanco) override;
    void geraBoleto(int idContasReceber) override;
    void gravaPDF(const QString& arquivo, bool mostrar) override;

private:
    TDMFinanceiro& m_dm;
};

} // namespace kiv::finance::receber
