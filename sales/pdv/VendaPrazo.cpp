/*
 * Applies the customer's record in clientes_valor_credito to a credit sale. One function turns the
 * record and the amount to pay into the list of payment conditions; the other checks a chosen
 * condition and line amount, stops at the first refusal and leaves the credit check itself to
 * confereCreditoPrazo. They share no state, so neither depends on the other having been called.
 */
#include "sales/pdv/VendaPrazo.h"

#include "sales/CreditoCliente.h"
#include "sales/caixa/BancoCaixa.h"

namespace kiv::sales::pdv {

using namespace caixa::detalhe;

std::optional<QList<int>> condicoesCliente(Connection& conn, int idCliente, const Decimal& aPagar)
{
    const auto c = umaLinha(conn, QStringLiteral("select * from clientes_valor_credito where id_cliente = :id"),
                            {{QStringLiteral("id"), idCliente}});
    const int c1 = rowInt(c, QStringLiteral("condicao1"));
    // condicao1 acts as the switch: with 0 here, condicao2 and condicao3 are not looked at.
    if (c1 == 0)
        return std::nullopt;
    QList<int> out;
    for (const auto& l : linhas(conn, QStringLiteral("select codigo from condicaopag where ativo = 'SIM' and coalesce(parcelas, 0) = 0")))
        out << rowInt(l, QStringLiteral("codigo"));
    out << c1;
    const int c2 = rowInt(c, QStringLiteral("condicao2"));
    // valor_compra1 is the minimum for condicao2, limit included: with 100 there, 100 offers it
    // and 99.99 does not.
    if (c2 != 0 && aPagar >= decimalOfText(c.value(QStringLiteral("valor_compra1"))))
        out << c2;
    const int c3 = rowInt(c, QStringLiteral("condicao3"));
    if (c3 != 0 && aPagar >= decimalOfText(c.value(QStringLiteral("valor_compra2"))))
        out << c3;
    return out;
}

ConferenciaPrazo confereVendaPrazo(Connection& conn, int idCliente, int idCondicao, const Decimal& valorLinha)
{
    ConferenciaPrazo r;
    const Params cli {{QStringLiteral("id"), idCliente}};
    const auto cond = umaLinha(conn, QStringLiteral("select * from condicaopag where codigo = :c"), {{QStringLiteral("c"), idCondicao}});
    // A condition without instalments passes with an empty erro before the credit record is read.
    if (rowInt(cond, QStringLiteral("parcelas")) == 0)
        return r;
    const auto cred = umaLinha(conn, QStringLiteral("select * from clientes_valor_credito where id_cliente = :id"), cli);
    if (cred.value(QStringLiteral("id_operacao_cobranca")).trimmed().isEmpty()) {
        r.erro = QStringLiteral("Cliente sem uma operação de cobrança padrão, altere no cadastro de clientes.");
        return r;
    }
    if (cred.value(QStringLiteral("localizacao")).trimmed().isEmpty()) {
        r.erro = QStringLiteral("Cliente sem uma localização padrão, altere no cadastro de clientes.");
        return r;
    }
    const auto c = confereCreditoPrazo(conn, idCliente, idCondicao, valorLinha);
    r.erro = c.erro;
    r.exigeLiberacao = c.exigeLiberacao;
    return r;
}

} // namespace kiv::sales::pdv
