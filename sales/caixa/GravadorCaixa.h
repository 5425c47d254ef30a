// The one writer of the cash rows for the areas below the cash register (see LancamentosCaixa.h).
#pragma once

#include "finance/liquidacao/LancamentosCaixa.h"

namespace kiv::sales::caixa {

class GravadorCaixa final : public finance::liquidacao::LancamentosCaixa {
public:
    int lanca(platform::db::Connection& conn, const finance::liquidacao::LancamentoCaixa& l) override;
    void lancaPagamento(platform::db::Connection& conn, int idCaixa, const finance::liquidacao::PagamentoCaixa& p) override;
    void gravaTroco(platform::db::Connection& conn, int idCaixa, const QVariant& troco,
                    const QVariant& idModalidadeTroco) override;
    void fecha(platform::db::Connection& conn, int idCaixa) override;
    void apaga(platform::db::Connection& conn, int idCaixa) override;
    void apagaDoPedido(platform::db::Connection& conn, int numPedido, const std::optional<QDate>& dia,
                       int idUsuario) override;
};

} // namespace kiv::sales::caixa
