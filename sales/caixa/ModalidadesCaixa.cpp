/*
 * Reads and changes what the cash desk knows about payments, through free functions that keep no
 * state between calls and run their SQL on the connection the caller passes. Refusals travel as
 * message text, so callers test for an empty string, or for an empty erro in the order query;
 * database exceptions are not caught here. gravaCheque repeats the checks of confereCheque before
 * it hands a title to the generator, with ids that padroesCheque can supply. No transaction is
 * opened or committed here, so grouping these writes with others is up to the caller.
 */
#include "sales/caixa/ModalidadesCaixa.h"

#include "finance/receber/TitulosReceber.h"
#include "sales/caixa/BancoCaixa.h"

namespace kiv::sales::caixa {

using namespace detalhe;

CobrancaModalidade cobrancaModalidade(Connection& conn, int idModalidade)
{
    // The flag columns are coalesced to empty text, so a null reads like a blank and leaves its
    // flag false.
    const auto m = conn.exec(QStringLiteral("select coalesce(cheque, ''), coalesce(tef, ''), coalesce(tipo_modalidade, ''),"
                                            " coalesce(controla_recebiveis, ''), descricao from modalidadepag where codigo = :c"),
                             {{QStringLiteral("c"), idModalidade}}, platform::db::Repeat::IfSafe);
    CobrancaModalidade c;
    if (m.rows() == 0)
        return c;
    const QString tef = m.text(0, 1).trimmed();
    const QString tipo = m.text(0, 2).trimmed();
    c.cheque = m.text(0, 0).trimmed() == QLatin1String("SIM");
    // The tef column holds more than yes or no: any text except a blank and "NAO" means card, so
    // both "SIM" and the "PERGUNTA" that pagamento_tef handles apart set this flag.
    c.cartao = !tef.isEmpty() && tef != QLatin1String("NAO");
    // pix and vale compare the same column and so exclude each other, while cheque and cartao come
    // from columns of their own and can be true along with them.
    c.pix = tipo == QLatin1String("PIX");
    c.vale = tipo == QLatin1String("VALE");
    c.controlaRecebiveis = m.text(0, 3).trimmed() == QLatin1String("SIM");
    c.descricao = m.text(0, 4).trimmed();
    return c;
}

QList<CartaoOperadora> cartoesCredito(Connection& conn)
{
    QList<CartaoOperadora> out;
    // The id as second sort key keeps operators with the same name in a stable order.
    for (const auto& l : linhas(conn, QStringLiteral("select id_cartao_credito, cartao, id_cliente from cartao_credito"
                                                     " order by cartao, id_cartao_credito")))
        out.append({rowInt(l, QStringLiteral("id_cartao_credito")), l.value(QStringLiteral("cartao")).trimmed(),
                    rowInt(l, QStringLiteral("id_cliente"))});
    return out;
}

QList<OpcaoParcela> opcoesParcelas(Connection& conn, int idCartaoCredito, double valor)
{
    QList<OpcaoParcela> out;
    // The whole row is fetched because the column names are built from the instalment number
    // below.
    const auto l = linhas(conn, QStringLiteral("select * from cartao_credito where id_cartao_credito = :id"),
                          {{QStringLiteral("id"), idCartaoCredito}});
    if (l.isEmpty())
        return out;
    // Reads aceita_parc1 to aceita_parc12. Numbers not marked "SIM" are skipped, so the list can
    // have gaps: with 1, 2 and 4 accepted, 100 gives 100, 50 and 25.
    for (int n = 1; n <= 12; ++n)
        if (l.first().value(QStringLiteral("aceita_parc%1").arg(n)).trimmed() == QLatin1String("SIM"))
            out.append({n, valor / n});
    return out;
}

// Both lookups come before the update, so a refusal leaves the payment row untouched.
QString alteraModalidade(Connection& conn, int idCaixaModalidades, int codigoModalidade,
                         const std::function<void(const QString&, const QString&, const QString&)>& gravaLog)
{
    const auto nova = linhas(conn, QStringLiteral("select descricao, coalesce(titulos, '') as titulos from modalidadepag"
                                                  " where codigo = :c"),
                             {{QStringLiteral("c"), codigoModalidade}});
    if (nova.isEmpty())
        return QStringLiteral("Escolha uma modalidade de pagamento");
    if (nova.first().value(QStringLiteral("titulos")).trimmed() == QLatin1String("SIM"))
        return QStringLiteral("Não é possível alterar para uma modalidade que gere contas a receber");
    // Must run before the update, because the join follows the modality id that the update
    // replaces. The left join keeps the row even if its old modality is gone, so an empty result
    // means the payment row itself does not exist.
    const auto antiga = linhas(conn,
                               QStringLiteral("select m.descricao from caixa_modalidades cm"
                                              " left join modalidadepag m on m.codigo = cm.id_modalidade_pagamento"
                                              " where cm.id_caixa_modalidades = :id"),
                               {{QStringLiteral("id"), idCaixaModalidades}});
    if (antiga.isEmpty())
        return QStringLiteral("Pagamento não encontrado");
    executa(conn, QStringLiteral("update caixa_modalidades set id_modalidade_pagamento = :m where id_caixa_modalidades = :id"),
            {{QStringLiteral("m"), codigoModalidade}, {QStringLiteral("id"), idCaixaModalidades}});
    // Logging is optional: an empty function is skipped and the change still counts as done.
    if (gravaLog)
        gravaLog(QStringLiteral("CAIXA"),
                 QStringLiteral("MODIFICADO A MODALIDADE DE PAGAMENTO: ") + antiga.first().value(QStringLiteral("descricao")).trimmed()
                     + QStringLiteral(" PARA A MODALIDADE: ") + nova.first().value(QStringLiteral("descricao")).trimmed()
                     + QStringLiteral(" DO LANÇAMENTO NO CAIXA= ") + QString::number(idCaixaModalidades),
                 QStringLiteral("MODIFICAÇÃO"));
    return {};
}

QString confereCheque(const Cheque& cheque, const Decimal& restante)
{
    // A cheque may cover the rest exactly: against 100.00, a cheque of 100.00 passes and one of
    // 100.01 is refused.
    if (cheque.valor > restante)
        return QStringLiteral("Valor do cheque maior que o valor indicado no caixa");
    // Negative amounts pass the comparison above and are stopped here together with zero.
    if (cheque.valor <= Decimal())
        return QStringLiteral("Valor do cheque precisa ser maior que zero.");
    if (cheque.numero.trimmed().isEmpty())
        return QStringLiteral("Digite o número do cheque");
    if (cheque.idCliente == 0)
        return QStringLiteral("Escolha um cliente.");
    return {};
}

QString gravaCheque(Connection& conn, GeradorTitulos& titulos, const Cheque& cheque, const Decimal& restante)
{
    if (QString erro = confereCheque(cheque, restante); !erro.isEmpty())
        return erro;
    TituloReceber t;
    // The title takes at most 17 characters of the trimmed number; the cheque record below
    // receives the number as typed.
    t.titulo = cheque.numero.trimmed().left(17);
    t.idCliente = cheque.idCliente;
    t.numPedido = cheque.numPedido;
    t.tipoTitulo = cheque.tipoTitulo;
    t.operacaoCobranca = cheque.operacaoCobranca;
    t.localizacao = cheque.localizacao;
    t.valor = cheque.valor;
    t.vencimento = cheque.vencimento;
    // The title comes first because its id ties the cheque's data to it.
    const int id = titulos.geraTituloReceber(conn, t);
    finance::receber::gravaChequeTitulo(conn, id, {cheque.numero, cheque.banco, cheque.agencia, cheque.conta, cheque.documento});
    return {};
}

PadroesCheque padroesCheque(Connection& conn)
{
    // The table name goes into the SQL text, since a bound parameter cannot name a table, so pass
    // literals only. The description must be given in upper case to match the upper(trim()) on the
    // column. With duplicates the lowest codigo wins.
    const auto codigo = [&conn](const char* tabela, const char* descricao) {
        return conn
            .selectValue(QStringLiteral("select codigo from %1 where upper(trim(descricao)) = :d order by codigo limit 1")
                             .arg(QString::fromLatin1(tabela)),
                         {{QStringLiteral("d"), QString::fromLatin1(descricao)}})
            .toInt();
    };
    return {codigo("localizatitulo", "CARTEIRA"), codigo("tipostitulo", "CHEQUE"), codigo("operacaocobranca", "CARTEIRA")};
}

ConsultaPedidoCaixa consultaPedidoCaixa(Connection& conn, int numPedido)
{
    ConsultaPedidoCaixa r;
    // Yields a row per payment, with the order's own data repeated in each. The "AUTORIZADA" test
    // sits in the join and not in the where clause, so an order without an authorised note is
    // still found, with an empty note number.
    const auto l = linhas(conn,
                          QStringLiteral("select c.data, c.hora, c.total, c.troco, m.descricao, cm.valor, cl.nome, n.modelo,"
                                         " n.serie, ns.nnf from caixa c"
                                         " left join caixa_modalidades cm on c.id_caixa = cm.id_caixa"
                                         " left join modalidadepag m on cm.id_modalidade_pagamento = m.codigo"
                                         " left join nf_saida n on n.num_pedido = c.num_pedido"
                                         " left join nf_saida_envios ns on n.id_nf_saida = ns.id_nf_saida and ns.status = :status"
                                         " left join pedidos pd on pd.num_pedido = c.num_pedido"
                                         " left join clientes cl on pd.codigo_cliente = cl.id_cliente"
                                         " where c.num_pedido = :num order by c.id_caixa, cm.id_caixa_modalidades"),
                          {{QStringLiteral("status"), QStringLiteral("AUTORIZADA")}, {QStringLiteral("num"), numPedido}});
    // The left joins let a register row through without a customer, so a blank name is treated as
    // not found too.
    if (l.isEmpty() || l.first().value(QStringLiteral("nome")).trimmed().isEmpty()) {
        r.erro = QStringLiteral("Número do pedido não encontrado");
        return r;
    }
    const Linha& p = l.first();
    r.cliente = p.value(QStringLiteral("nome")).trimmed();
    r.numeroNota = p.value(QStringLiteral("nnf")).trimmed();
    const QString modelo = p.value(QStringLiteral("modelo")).trimmed();
    r.modelo = modelo == QLatin1String("55")   ? QStringLiteral("Nota Fiscal Eletrônica")
               : modelo == QLatin1String("65") ? QStringLiteral("Nota Fiscal de Consumidor Eletrônica")
                                               : QStringLiteral("Sem Nota Emitida");
    r.serie = p.value(QStringLiteral("serie")).trimmed();
    r.data = data(p.value(QStringLiteral("data")));
    r.hora = p.value(QStringLiteral("hora")).trimmed();
    r.total = rowDecimal(p, QStringLiteral("total"));
    r.troco = rowDecimal(p, QStringLiteral("troco"));
    // An order with no payment rows still yields one row from the left join, with an empty valor;
    // the test keeps it out of the list.
    for (const auto& x : l)
        if (!x.value(QStringLiteral("valor")).isEmpty())
            r.modalidades.append({x.value(QStringLiteral("descricao")).trimmed(), rowDecimal(x, QStringLiteral("valor"))});
    return r;
}

} // namespace kiv::sales::caixa
