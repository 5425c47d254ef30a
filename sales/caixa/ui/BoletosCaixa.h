// The cash desk's boletos over the finance data module: at the bank account of the local setting
// "BANCO_PADRAO" when one is set (numbered there and registered by finance's boleto routine, as the
// NF-e finishing does), else at the title's own account.
#pragma once

#include "finance/receber/TDMFinanceiro.h"
#include "sales/Recebiveis.h"

#include <QString>
#include <functional>

namespace kiv::sales::caixa::ui {

class BoletosCaixa final : public EmissorBoletos {
public:
    // `bancoPadrao`: the setting's bank name, read at each boleto (empty: none set).
    BoletosCaixa(platform::db::Connection& conn, finance::receber::TDMFinanceiro& financeiro, std::function<QString()> bancoPadrao);
    // Raises "Banco padrão nas configurações locais inválido" for a setting naming no bank row.
    void geraBoleto(int idContasReceber, bool semRegistro) override;
    void imprime(bool previa) override;

private:
    platform::db::Connection& m_conn;
    finance::receber::TDMFinanceiro& m_financeiro;
    std::function<QString()> m_bancoPadrao;
};

} // namespace kiv::sales::caixa::ui
