#include "sales/pdv/VendaPrazo.h"

#include "sales/caixa/BancoCaixa.h"

namespace kiv::sales::pdv {

using namespace caixa::detalhe;

std::optional<QList<int>> condicoesCliente(Connection& conn, int idCliente, const Decimal& aPagar)
{
    const auto c = umaLinha(conn, QStringLiteral("select * from clientes_valor_credito where id_cliente = :id"),
                            {{QStringLiteral("id"), idCliente}});
    const int c1 = rowInt(c, QStringLiteral("condicao1"));
    if (c1 == 0)
        return std::nullopt;
    QList<int> out;
    for (const auto& l : linhas(conn, QStringLiteral("select codigo from condicaopag where ativo = 'SIM' and coalesce(parcelas, 0) = 0")))
        out << rowInt(l, QStringLiteral("codigo"));
    out << c1;
    const int c2 = rowInt(c, QStringLiteral("condicao2"));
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
    const int inatividade = rowInt(cred, QStringLiteral("prazo_inatividade"));
    if (inatividade != 0) {
        const auto dias = conn.selectValue(QStringLiteral("select current_date - max(data_pedido) from pedidos where codigo_cliente = :id"), cli);
        if (!dias.isNull() && dias.toInt() > inatividade) {
            r.erro = QStringLiteral("Cliente com cadastro defasado");
            return r;
        }
    }
    if (cond.value(QStringLiteral("cobranca")).trimmed() != QLatin1String("NAO")) {
        const Decimal titulos = decimalOfText(
            conn.selectValue(QStringLiteral("select sum(r.valor) from contas_receber r join tipostitulo t on t.codigo = r.codigo_tipo_titulo"
                                            " where r.id_cliente = :id and r.data_pagamento is null and t.soma_credito = 'SIM'"),
                             cli)
                .toString());
        const Decimal creditos = decimalOfText(
            conn.selectValue(QStringLiteral("select sum(valor) from clientes_credito_compra where id_cliente = :id"
                                            " and data_utilizacao is null"),
                             cli)
                .toString());
        if (decimalOfText(cred.value(QStringLiteral("limite"))) < valorLinha + titulos - creditos) {
            r.erro = QStringLiteral("Valor do pedido ultrapassou limite de crédito");
            return r;
        }
    }
    const QString barra = conn.selectValue(QStringLiteral("select titulo_barra_venda from empresa limit 1")).toString().trimmed();
    if (barra != QLatin1String("SIM") && barra != QLatin1String("COM SENHA"))
        return r;
    const bool vencidos = !conn.selectValue(QStringLiteral("select 1 from contas_receber r left join localizatitulo l on l.codigo = r.localizacao"
                                                           " where r.id_cliente = :id and r.data_pagamento is null"
                                                           " and r.data_vencimento < current_date - :tol"
                                                           " and current_date >= r.data_vencimento + coalesce(l.dias, 0) limit 1"),
                                            {{QStringLiteral("id"), idCliente},
                                             {QStringLiteral("tol"), rowInt(cred, QStringLiteral("num_max_dias"))}})
                               .isNull();
    if (!vencidos)
        return r;
    if (barra == QLatin1String("SIM"))
        r.erro = kTitulosVencidos;
    else
        r.exigeLiberacao = true;
    return r;
}

} // namespace kiv::sales::pdv
