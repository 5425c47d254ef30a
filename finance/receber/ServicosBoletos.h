// The boletos of receivable titles, over the finance data module: what the order counter, the cash
// desk and the invoice finishing call (receivable -> boleto).
#pragma once

#include "finance/receber/TDMFinanceiro.h"

#include <QString>

namespace kiv::finance::receber {

class ServicosBoletos {
public:
    explicit ServicosBoletos(TDMFinanceiro& dm) : m_dm(dm) {}

    // configura_boleto: prepares the boleto component for the bank row.
    void configuraBoleto(int idBanco);
    // gera_boleto: registers and fills the boleto of a title; raises the bank's rejection text,
    // "Não veio retorno do banco" or "Título não encontrado".
    void geraBoleto(int idContasReceber, bool semRegistro);
    // Prints the boletos filled so far, or previews them.
    void imprime(bool previa);
    // Writes the boletos filled so far to `arquivo` as PDF; with `mostrar` they are also previewed and printed.
    void gravaPDF(const QString& arquivo, bool mostrar);

private:
    TDMFinanceiro& m_dm;
};

} // namespace kiv::finance::receber
