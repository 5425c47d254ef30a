/*
 * Keeps the goods returns of an order together with all they change elsewhere: returned quantities
 * and totals of the order, stock entries, purchase credit and voucher. A return is looked up,
 * drafted and checked by functions that only read, and gravaDevolucao then posts it in one
 * transaction. recuperaDevolucao takes the same postings back, and both modifying and deleting run
 * it first when the return is "GERADA". Posting and undoing start by locking the order's row and
 * recalculate the order only after its items are written, since the totals come from the item
 * rows.
 */
#include "purchasing/devolucao/Devolucoes.h"

#include "finance/liquidacao/ValesFinanceiro.h"
#include "invoicing/Linhas.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "registers/clientes/CreditoCompra.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"
#include "shell/uPermissoes.h"

namespace kiv::purchasing::devolucao {

using invoicing::Linha;
using invoicing::linhas;
using invoicing::primeira;
using invoicing::talvez;
using platform::db::Params;

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

// Order number and sequence together identify a return. Statements that receive this must name
// them :p and :s; callers add further values to the same Params.
Params chave(const Devolucao& d)
{
    return {{QStringLiteral("p"), d.numPedido}, {QStringLiteral("s"), d.sequencia}};
}

// The order's row lock: the returns of one order are saved and undone one after the other, each
// seeing what the one before it returned (its quantities, its sequence).
void travaPedido(Connection& conn, int numPedido)
{
    (void)conn.exec(QStringLiteral("select num_pedido from pedidos where num_pedido = :p for update"),
                    {{QStringLiteral("p"), numPedido}}, platform::db::Repeat::Never);
}

// Turns a row of pedido_devolucao into a Devolucao. gravada is set because the row exists, and it
// makes gravaDevolucao compare the stored situation with the one read here.
Devolucao daLinha(const Linha& l)
{
    Devolucao d;
    d.numPedido = l.inteiro(QStringLiteral("num_pedido"));
    d.sequencia = l.inteiro(QStringLiteral("sequencia"));
    // Expects year-month-day text; anything else, an empty text included, gives an invalid QDate.
    d.data = QDate::fromString(l.txt(QStringLiteral("data")), Qt::ISODate);
    d.modalidadeReembolso = l.inteiro(QStringLiteral("modalidade_reembolso"));
    d.usuario = l.inteiro(QStringLiteral("usuario"));
    d.total = l.dec(QStringLiteral("total"));
    d.obs = l.bruto(QStringLiteral("obs"));
    d.situacao = l.txt(QStringLiteral("situacao"));
    d.tipoNfe = l.txt(QStringLiteral("tipo_nfe"));
    d.chaveNfe = l.txt(QStringLiteral("chave_nfe"));
    d.gravada = true;
    return d;
}

// The refund modality's three settings.
struct Modalidade {
    // How the values are used below: lancaCredito "SIM" posts a purchase credit, modeloImpressao
    // "VALE" issues a voucher and "NENHUM" skips the check for open titles, and liberaMaster "SIM"
    // asks for a MASTER release before saving.
    QString lancaCredito, modeloImpressao, liberaMaster;
};
Modalidade modalidade(Connection& conn, int codigo)
{
    const Linha l = primeira(conn, QStringLiteral("select * from modalidade_reembolco where codigo = :c"),
                             {{QStringLiteral("c"), codigo}});
    return {l.txt(QStringLiteral("lanca_credito")), l.txt(QStringLiteral("modelo_impressao")),
            l.txt(QStringLiteral("libera_master"))};
}

// Tells whether goods returned for this reason go back to stock. It takes exactly "SIM"; with any
// other value the return is saved without a stock entry.
bool retorna(Connection& conn, int motivo)
{
    return primeira(conn, QStringLiteral("select retorna from motivodevolucao where codigo = :c"),
                    {{QStringLiteral("c"), motivo}})
               .txt(QStringLiteral("retorna"))
           == u"SIM";
}

// The order's totals from what is left of its items: the same rule after a save and after an undo,
// so the discounts always match the quantities still sold. Returns the freight a whole return set to 0.
Decimal recalculaPedido(Connection& conn, int numPedido, const std::optional<Decimal>& freteDevolvido = std::nullopt)
{
    // Example: 10 sold and 4 returned leave r = 6. With an original price of 12.50 and a price of
    // 10, bruto grows by 75 and descontoItens by 15. With perc_desconto 10 and freight 20,
    // desconto is 10% of 60 = 6 and liquido is 20 + 75 - 15 - 6 = 74.
    Decimal bruto, descontoItens, restante;
    for (const Linha& i : linhas(conn, QStringLiteral("select * from itens_pedido where num_pedido = :p"),
                                 {{QStringLiteral("p"), numPedido}})) {
        const Decimal r = i.dec(QStringLiteral("quantidade")) - i.dec(QStringLiteral("quantidade_devolvida"));
        const Decimal preco = i.dec(QStringLiteral("preco"));
        const Decimal original = i.dec(QStringLiteral("preco_original"));
        // An item sold above its original price counts at the price paid and brings no discount;
        // the other branch would give it a negative one.
        if (preco > original) {
            bruto += preco * r;
        } else {
            bruto += (original * r).round(2);
            descontoItens += (original - preco) * r;
        }
        restante += r;
    }
    const Linha p = primeira(conn, QStringLiteral("select perc_desconto, valor_frete from pedidos where num_pedido = :p"),
                             {{QStringLiteral("p"), numPedido}});
    // The caller's freight wins over the stored one. The undo of a whole return needs this,
    // because the order's own valor_frete is 0 by then.
    Decimal frete = freteDevolvido.value_or(p.dec(QStringLiteral("valor_frete")));
    const Decimal freteAnterior = frete;
    Decimal desconto;
    Decimal liquido;
    // Nothing is left of the order, so all its totals become zero; desconto and liquido simply
    // keep their starting value. The freight was copied to freteAnterior before this line clears
    // it.
    if (restante.isZero()) {
        bruto = descontoItens = frete = 0;
    } else {
        desconto = p.dec(QStringLiteral("perc_desconto")) / Decimal(100) * (bruto - descontoItens);
        liquido = frete + bruto - descontoItens - desconto;
    }
    conn.execSql(QStringLiteral("update pedidos set total_bruto = :b, desconto_produtos = :di, desconto = :d,"
                                " total_liquido = :l, valor_frete = :f where num_pedido = :p"),
                 {{QStringLiteral("b"), QVariant::fromValue(bruto)},
                  {QStringLiteral("di"), QVariant::fromValue(descontoItens)},
                  {QStringLiteral("d"), QVariant::fromValue(desconto)},
                  {QStringLiteral("l"), QVariant::fromValue(liquido)},
                  {QStringLiteral("f"), QVariant::fromValue(frete)},
                  {QStringLiteral("p"), numPedido}});
    // With a freight of 20, a return that empties the order gives 20 and a partial one gives 0.
    // gravaDevolucao stores the value in the return's valor_frete, where recuperaDevolucao finds
    // it.
    return restante.isZero() ? freteAnterior : Decimal(0);
}

// The NF-e of return of this return: through its warranty record, where "Gerar NFe" put it.
QString statusNfeDevolucao(Connection& conn, const Devolucao& dev, const QString& status)
{
    // Gives back the status asked for when such a sending exists, and an empty text otherwise, so
    // callers test with isEmpty. Note the join: num_pedido_devolucao of nf_saida is matched with
    // the return's id_garantia, not with its order number.
    return primeira(conn,
                    QStringLiteral("select e.status from pedido_devolucao d"
                                   " join nf_saida n on n.num_pedido_devolucao = d.id_garantia"
                                   " join nf_saida_envios e on e.id_nf_saida = n.id_nf_saida"
                                   " where d.num_pedido = :p and d.sequencia = :s and e.status = :st"),
                    {{QStringLiteral("p"), dev.numPedido}, {QStringLiteral("s"), dev.sequencia},
                     {QStringLiteral("st"), status}})
        .txt(QStringLiteral("status"));
}

} // namespace

// Sums quantity times unit price: 2 at 45 and 1 at 10 give 100. Lines with quantity zero are
// passed over, even without a reason. A line with a quantity but no reason makes the whole result
// nullopt, which is not the same as a total of 0.
std::optional<Decimal> totalLinhas(const QList<LinhaDevolucao>& ls)
{
    Decimal total;
    for (const auto& l : ls) {
        if (l.qtdDevolvida.isZero())
            continue;
        if (l.motivo <= 0)
            return std::nullopt;
        total += l.qtdDevolvida * l.precoUnitario;
    }
    return total;
}

// The highest sequence of the order plus one, and 1 for its first return. Nothing is reserved, so
// two windows can be given the same number; gravaDevolucao settles that under the order's lock.
int proximaSequencia(Connection& conn, int numPedido)
{
    return primeira(conn, QStringLiteral("select coalesce(max(sequencia), 0) + 1 as s from pedido_devolucao where num_pedido = :p"),
                    {{QStringLiteral("p"), numPedido}})
        .inteiro(QStringLiteral("s"));
}

QList<Devolucao> listaDevolucoes(Connection& conn)
{
    QList<Devolucao> r;
    for (const Linha& l : linhas(conn, QStringLiteral("select * from pedido_devolucao order by num_pedido desc, sequencia desc")))
        r.append(daLinha(l));
    return r;
}

std::optional<Devolucao> carregaDevolucao(Connection& conn, int numPedido, int sequencia)
{
    const auto l = talvez(conn, QStringLiteral("select * from pedido_devolucao where num_pedido = :p and sequencia = :s"),
                          {{QStringLiteral("p"), numPedido}, {QStringLiteral("s"), sequencia}});
    if (!l)
        return std::nullopt;
    return daLinha(*l);
}

// Left joins keep a line in the list even when its product, brand or order item is not found. The
// order item is matched by product and brand together, the same pair used when quantities are
// written.
QList<LinhaDevolucao> carregaLinhas(Connection& conn, int numPedido, int sequencia)
{
    QList<LinhaDevolucao> r;
    for (const Linha& l : linhas(conn,
                                 QStringLiteral("select d.*, p.codigo_produto, p.descricao, m.marca, i.quantidade,"
                                                " i.quantidade_devolvida from itens_pedido_devolucao d"
                                                " left join produtos p on p.id_produto = d.id_produto"
                                                " left join marca m on m.codigo = d.codigo_marca"
                                                " left join itens_pedido i on i.num_pedido = d.num_pedido"
                                                "  and i.id_produto = d.id_produto and i.codigo_marca = d.codigo_marca"
                                                " where d.num_pedido = :p and d.sequencia = :s"
                                                " order by d.id_itens_pedido_devolucao"),
                                 {{QStringLiteral("p"), numPedido}, {QStringLiteral("s"), sequencia}})) {
        LinhaDevolucao x;
        x.id = l.inteiro(QStringLiteral("id_itens_pedido_devolucao"));
        x.idProduto = l.inteiro(QStringLiteral("id_produto"));
        x.codigoMarca = l.inteiro(QStringLiteral("codigo_marca"));
        x.codigoProduto = l.txt(QStringLiteral("codigo_produto"));
        x.descricao = l.txt(QStringLiteral("descricao"));
        x.marca = l.txt(QStringLiteral("marca"));
        x.qtdDevolvida = l.dec(QStringLiteral("qtd_devolvida"));
        x.precoUnitario = l.dec(QStringLiteral("preco_unitario"));
        x.motivo = l.inteiro(QStringLiteral("motivo_devolucao"));
        x.qtdPedido = l.dec(QStringLiteral("quantidade"));
        // This is the order item's running figure over its returns. For a return already "GERADA"
        // it includes the line's own quantity: if 4 of 10 went back with this return alone, it
        // reads 4.
        x.qtdJaDevolvida = l.dec(QStringLiteral("quantidade_devolvida"));
        r.append(x);
    }
    return r;
}

// The payment recorded in caixa goes before the one planned on the order; with several rows, one
// of the lowest id_caixa is taken. confereGravacao searches the description for "PRAZO", so the
// wording of these records matters.
QString modalidadePedido(Connection& conn, int numPedido)
{
    const auto caixa = talvez(conn,
                              QStringLiteral("select mp.descricao from caixa c"
                                             " join caixa_modalidades cm on cm.id_caixa = c.id_caixa"
                                             " join modalidadepag mp on mp.codigo = cm.id_modalidade_pagamento"
                                             " where c.num_pedido = :p order by c.id_caixa limit 1"),
                              {{QStringLiteral("p"), numPedido}});
    if (caixa)
        return caixa->txt(QStringLiteral("descricao"));
    return primeira(conn,
                    QStringLiteral("select mp.descricao from pedidos p join modalidadepag mp on mp.codigo = p.codigo_modalidade"
                                   " where p.num_pedido = :p"),
                    {{QStringLiteral("p"), numPedido}})
        .txt(QStringLiteral("descricao"));
}

// Decides whether an order can be returned and how the NF-e key is handled. A refusal fills erro
// and stops; otherwise mensagem describes the sale and the flags tell whether it had an NF-e,
// whether the key may be typed and whether it is to be cleared.
PesquisaPedido pesquisaPedido(Connection& conn, int numPedido)
{
    PesquisaPedido r;
    const auto p = talvez(conn, QStringLiteral("select * from pedidos as p where p.num_pedido=:id"),
                          {{QStringLiteral("id"), numPedido}});
    if (!p) {
        r.erro = S("Pedido não encontrado");
        return r;
    }
    if (p->txt(QStringLiteral("situacao")) != u"ATENDIDO") {
        r.erro = S("Somente pedidos atendidos podem ser devolvidos");
        return r;
    }
    // Takes the newest sending that is authorised or cancelled, so a later one in another status
    // does not hide it. The condition on e.status also drops orders without any sending, despite
    // the left joins: no row then means a sale without NF-e.
    const auto nf = talvez(conn,
                           QStringLiteral("select e.status, e.nnf, c.indicador_ie from pedidos p"
                                          " left join nf_saida_pedidos np on np.num_pedido = p.num_pedido"
                                          " left join nf_saida_envios e on e.id_nf_saida = np.id_nf_saida"
                                          " left join nf_saida n on n.id_nf_saida = np.id_nf_saida"
                                          " left join clientes c on c.id_cliente = p.codigo_cliente"
                                          " where p.num_pedido = :id and e.status in ('AUTORIZADA', 'CANCELADA')"
                                          " order by e.id_nf_saida_envio desc limit 1"),
                           {{QStringLiteral("id"), numPedido}});
    if (nf && nf->txt(QStringLiteral("status")) == u"CANCELADA") {
        r.mensagem = S("Venda feita com NFe mas foi cancelada");
        r.chaveLimpa = true;
    } else if (nf && !nf->txt(QStringLiteral("nnf")).isEmpty()) {
        // The NF-e counts for every customer here, but the key field is enabled only for one
        // marked "CONTRIBUINTE". confereNovaDevolucao demands a key or a release only while that
        // field is enabled.
        r.vendaComNfe = true;
        if (nf->txt(QStringLiteral("indicador_ie")) != u"CONTRIBUINTE") {
            r.mensagem = S("Venda feita com NFe sem inscrição estadual");
        } else {
            r.mensagem = S("Venda feita com NFe");
            r.chaveHabilitada = true;
        }
    } else {
        // Also reached by an authorised sending that has no number in nnf.
        r.mensagem = S("Venda feita sem NFe");
        r.chaveLimpa = true;
    }
    return r;
}

// Returns the reason for refusing a new return, or an empty text when it may go on. The MASTER
// release comes last, so nobody is asked for it when another rule already refuses.
QString confereNovaDevolucao(Connection& conn, int numPedido, const PesquisaPedido& pesquisa, const QString& chave,
                             bool chaveHabilitada, const Interacao& ui)
{
    if (numPedido <= 0)
        return S("Campo pedido obrigatório");
    const QString geraCaixa = primeira(conn, QStringLiteral("select gera_devolucao_caixa from empresa limit 1"))
                                  .txt(QStringLiteral("gera_devolucao_caixa"));
    // Only the setting "NAO" demands that the order has a row in caixa; any other value skips the
    // query.
    if (geraCaixa == u"NAO"
        && !talvez(conn, QStringLiteral("select 1 as x from caixa where num_pedido = :p limit 1"),
                   {{QStringLiteral("p"), numPedido}}))
        return S("Pedido não passou no caixa");
    if (pesquisa.vendaComNfe && !chave.isEmpty() && chave.size() != 44)
        return S("Chave da NFe inválida");
    // Without a libera callback the release counts as refused. The key's length was tested just
    // before, so an NF-e sale passes with 44 characters, with a release, or with the key field
    // disabled.
    if (pesquisa.vendaComNfe && chave.isEmpty() && chaveHabilitada
        && !(ui.libera && ui.libera(QStringLiteral("B0100"), QStringLiteral("MASTER"),
                                    S("Este pedido saiu com nota, somente um usuário master pode liberar sem o "
                                      "preenchimento da chave"))))
        return S("Não foi possivel gerar a nota, um usuário master precisa liberar");
    return {};
}

// Prepares a return in memory and writes nothing. Its sequence is provisional and may change when
// gravaDevolucao saves it. vendaComNfe sets the "COM NFE" or "SEM NFE" that precisaNfeDevolucao
// and confereGravacao test later.
Devolucao novaDevolucao(Connection& conn, int numPedido, bool vendaComNfe, const QString& chave, const QDate& hoje)
{
    Devolucao d;
    d.numPedido = numPedido;
    d.sequencia = proximaSequencia(conn, numPedido);
    d.data = hoje;
    d.situacao = QStringLiteral("NAO GERADA");
    d.chaveNfe = chave;
    d.obs = S("Nº DO PEDIDO ORIGINAL: ") + QString::number(numPedido);
    d.tipoNfe = vendaComNfe ? QStringLiteral("COM NFE") : QStringLiteral("SEM NFE");
    return d;
}

// Lists the order's items at the price the customer really paid, with the order's own discount
// spread over them.
QList<ItemPedido> itensPedido(Connection& conn, int numPedido)
{
    const Decimal perc = primeira(conn, QStringLiteral("select * from pedidos where num_pedido= :num_pedido"),
                                  {{QStringLiteral("num_pedido"), numPedido}})
                             .dec(QStringLiteral("perc_desconto"));
    QList<ItemPedido> r;
    for (const Linha& l : linhas(conn,
                                 QStringLiteral("select i.*, p.codigo_produto, p.descricao, m.marca as nome_marca"
                                                " from itens_pedido as i left join produtos p on p.id_produto = i.id_produto"
                                                " left join marca m on m.codigo = i.codigo_marca"
                                                " where i.num_pedido = :num_pedido order by i.item_pedido"),
                                 {{QStringLiteral("num_pedido"), numPedido}})) {
        ItemPedido x;
        x.idProduto = l.inteiro(QStringLiteral("id_produto"));
        x.codigoMarca = l.inteiro(QStringLiteral("codigo_marca"));
        x.codigo = l.txt(QStringLiteral("codigo_produto"));
        x.descricao = l.txt(QStringLiteral("descricao")).left(40);
        x.marca = l.txt(QStringLiteral("nome_marca"));
        x.quantidade = l.dec(QStringLiteral("quantidade"));
        x.quantidadeDevolvida = l.dec(QStringLiteral("quantidade_devolvida"));
        // For display the two percentages are added: an item discount of 5 and an order discount
        // of 10 show as 15.
        x.desconto = l.dec(QStringLiteral("desconto")) + perc;
        const Decimal preco = l.dec(QStringLiteral("preco"));
        // Only the order's percentage is taken off here: a price of 50 with 10 percent becomes 45.
        // This is the unit price that later forms the refund total.
        x.preco = preco - preco * perc / Decimal(100);
        r.append(x);
    }
    return r;
}

// Marks what is left of each item for return, all with one reason: the lowest code whose
// description contains "DEV".
void devolveTodos(Connection& conn, QList<ItemPedido>& itens)
{
    const int motivo = primeira(conn, QStringLiteral("select * from motivodevolucao where descricao like :descricao order by codigo"),
                                {{QStringLiteral("descricao"), QStringLiteral("%DEV%")}})
                           .inteiro(QStringLiteral("codigo"));
    for (auto& i : itens) {
        // Sold 10 with 4 already returned leaves 6. An item returned in full gets 0, and
        // linhasDosItens then drops it.
        i.quantidadeADevolver = i.quantidade - i.quantidadeDevolvida;
        i.iidMotivo = motivo;
    }
}

// Turns the chosen items into return lines. Items with a quantity of zero or below are left out,
// and prices and quantities are carried over as itensPedido read them. No id is set, since the
// lines are not stored yet.
QList<LinhaDevolucao> linhasDosItens(const QList<ItemPedido>& itens)
{
    QList<LinhaDevolucao> r;
    for (const auto& i : itens) {
        if (!(i.quantidadeADevolver > Decimal(0)))
            continue;
        LinhaDevolucao l;
        l.idProduto = i.idProduto;
        l.codigoMarca = i.codigoMarca;
        l.codigoProduto = i.codigo;
        l.descricao = i.descricao;
        l.marca = i.marca;
        l.qtdDevolvida = i.quantidadeADevolver;
        l.precoUnitario = i.preco;
        l.motivo = i.iidMotivo;
        l.qtdPedido = i.quantidade;
        l.qtdJaDevolvida = i.quantidadeDevolvida;
        r.append(l);
    }
    return r;
}

// Runs the checks before a save and answers whether to go on; it writes nothing. The order matters
// to the user: releases and alerts appear one at a time, the first refusal ends the checks, and
// the final question comes only when all of them passed. gravaDevolucao repeats the quantity check
// itself, because the data may change while the user answers.
bool confereGravacao(Connection& conn, const Devolucao& dev, const QList<LinhaDevolucao>& ls, const Interacao& ui)
{
    const auto alerta = [&ui](const QString& m) {
        if (ui.alerta)
            ui.alerta(QStringLiteral("Alerta"), m);
    };
    const auto libera = [&ui](const char* codigo, const QString& motivo) {
        return ui.libera && ui.libera(QString::fromLatin1(codigo), QStringLiteral("MASTER"), motivo);
    };
    if (ls.isEmpty()) {
        alerta(S("Nenhum item para devolver"));
        return false;
    }
    const Modalidade m = modalidade(conn, dev.modalidadeReembolso);
    // Concerns a sale on "PRAZO" terms that still has a receivable with nothing paid on it. A
    // refund that prints something then needs a MASTER release, while a modality with "NENHUM"
    // passes without one.
    if (modalidadePedido(conn, dev.numPedido).contains(QStringLiteral("PRAZO")) && dev.modalidadeReembolso > 0
        && m.modeloImpressao != u"NENHUM"
        && talvez(conn, QStringLiteral("select 1 as x from contas_receber where num_pedido = :p"
                                       " and coalesce(valor_pago, 0) = 0 limit 1"),
                  {{QStringLiteral("p"), dev.numPedido}})) {
        alerta(S("Este pedido precisa ser devolvido sem reembolso ou com autorização de master"));
        if (!libera("B0200", S("Esse pedido possui títulos em aberto, somente um usuário master pode liberar vale/ autorização"))) {
            alerta(S("Este pedido precisa ser devolvido sem reembolso"));
            return false;
        }
    }
    if (dev.obs.trimmed().isEmpty()) {
        alerta(S("Campo OBS obrigatório"));
        return false;
    }
    if (dev.modalidadeReembolso <= 0) {
        alerta(S("Campo modalidade obrigatório"));
        return false;
    }
    // A separate release from the one for open titles, so a return that meets both conditions asks
    // twice.
    if (m.liberaMaster == u"SIM" && !libera("B0200", S("Essa modalidade de reembolso exige liberação de master")))
        return false;
    for (const auto& l : ls)
        if (const auto falha = shell::checaValor(shell::TipoValor::QuantidadeContada,
                                                 S("Qtd. devolvida do produto ") + l.codigoProduto, l.qtdDevolvida)) {
            alerta(*falha);
            return false;
        }
    // Quantities are checked against what the order item holds now, not what the grid read earlier.
    for (const auto& l : ls) {
        const Linha i = primeira(conn, QStringLiteral("select quantidade, quantidade_devolvida from itens_pedido"
                                                      " where num_pedido = :p and id_produto = :i and codigo_marca = :m"),
                                 {{QStringLiteral("p"), dev.numPedido}, {QStringLiteral("i"), l.idProduto},
                                  {QStringLiteral("m"), l.codigoMarca}});
        // With 10 sold and 7 already returned, 3 passes and 4 is refused.
        if (l.qtdDevolvida + i.dec(QStringLiteral("quantidade_devolvida")) > i.dec(QStringLiteral("quantidade"))) {
            alerta(S("Quantidade maior do que a permitida"));
            return false;
        }
        // A return of an NF-e sale without a key is one that precisaNfeDevolucao reports as
        // needing its own NF-e; its lines must share the reason of the first line.
        if (dev.tipoNfe == u"COM NFE" && dev.chaveNfe.isEmpty() && l.motivo != ls.first().motivo) {
            alerta(S("Só é possível fazer devolução de um mesmo motivo"));
            return false;
        }
    }
    // Without a confirma callback the answer is taken as yes.
    return !ui.confirma || ui.confirma(S("Deseja realmente salvar?"));
}

// Saves the return and posts all its effects in one transaction: header, lines, order items,
// stock, order totals, credit and voucher. On success dev and ls carry the final sequence,
// situation and line ids. On failure the result holds the message, and the sequence and the ids of
// new lines go back to what they were, so the user can try again.
ResultadoGravacao gravaDevolucao(Connection& conn, Devolucao& dev, QList<LinhaDevolucao>& ls, const QList<int>& removidas,
                                 int idUsuario)
{
    ResultadoGravacao r;
    const Modalidade m = modalidade(conn, dev.modalidadeReembolso);
    // Remembers which lines were new on entry, because an id assigned inside the transaction is
    // worthless once that is rolled back.
    QList<int> novas;
    for (int i = 0; i < ls.size(); ++i)
        if (ls[i].id <= 0)
            novas.append(i);
    r.modeloImpressao = m.modeloImpressao;
    const int sequenciaLida = dev.sequencia;
    try {
        shell::gravaEmTransacao(conn, [&] {
            // The body starts by restoring the new lines and the sequence. Should it run again
            // after a failed attempt, lines inserted by that attempt are inserted anew and not
            // updated under ids that no longer exist.
            for (int i : novas)
                ls[i].id = 0;
            dev.sequencia = sequenciaLida;
            // Taken before anything is read, so the situation, the sequence and the quantities
            // below cannot be changed by another save or undo of this order.
            travaPedido(conn, dev.numPedido);
            const auto guardada = talvez(conn, QStringLiteral("select situacao from pedido_devolucao"
                                                              " where num_pedido = :p and sequencia = :s for update"),
                                         chave(dev));
            if (dev.gravada) {
                // Saved, modified or deleted at another workstation since this window read it.
                if (!guardada || guardada->txt(QStringLiteral("situacao")) != dev.situacao)
                    throw shell::RegistroAlterado();
                // Stored as generated: its stock, order, credit and voucher are posted already, and only
                // "Modificar" (which undoes them) opens it again.
                if (guardada->txt(QStringLiteral("situacao")) == QLatin1String("GERADA"))
                    throw shell::GravacaoRecusada(S("Essa devolução já foi gravada; use Modificar para alterá-la."));
            } else if (guardada) {
                // Another workstation saved a return of this order with the sequence shown here: the next free one.
                dev.sequencia = primeira(conn, QStringLiteral("select coalesce(max(sequencia), 0) + 1 as s from pedido_devolucao"
                                                              " where num_pedido = :p"),
                                         {{QStringLiteral("p"), dev.numPedido}})
                                    .inteiro(QStringLiteral("s"));
            }
            // What the order item holds now, after every return saved before this one.
            for (const auto& l : ls) {
                // Read again under the lock: two windows may each have passed confereGravacao with
                // 6 of 10, and the second one is stopped here because 6 + 6 exceeds 10.
                const Linha i = primeira(conn, QStringLiteral("select quantidade, quantidade_devolvida from itens_pedido"
                                                              " where num_pedido = :p and id_produto = :i and codigo_marca = :m"),
                                         {{QStringLiteral("p"), dev.numPedido}, {QStringLiteral("i"), l.idProduto},
                                          {QStringLiteral("m"), l.codigoMarca}});
                if (l.qtdDevolvida + i.dec(QStringLiteral("quantidade_devolvida")) > i.dec(QStringLiteral("quantidade")))
                    throw shell::GravacaoRecusada(S("Quantidade maior do que a permitida"));
            }
            // One set of values serves both the update and the insert. It is built after the
            // sequence is settled, since chave copies the sequence at this moment.
            Params c = chave(dev);
            c.add(QStringLiteral("u")).setAsInteger(idUsuario);
            c.add(QStringLiteral("d")).setAsDate(dev.data);
            c.add(QStringLiteral("m")).setAsInteger(dev.modalidadeReembolso);
            c.add(QStringLiteral("t")).setAsDecimal(dev.total);
            c.add(QStringLiteral("o")).setAsString(dev.obs);
            c.add(QStringLiteral("tn")).setAsString(dev.tipoNfe);
            c.add(QStringLiteral("ch")).setAsString(dev.chaveNfe);
            // The update comes first and its row count decides: 0 means the return is not stored
            // yet and has to be inserted. Both ways leave it "GERADA".
            if (conn.execSql(QStringLiteral("update pedido_devolucao set situacao = 'GERADA', usuario = :u, data = :d,"
                                            " modalidade_reembolso = :m, total = :t, obs = :o, tipo_nfe = :tn, chave_nfe = :ch"
                                            " where num_pedido = :p and sequencia = :s"),
                             c)
                == 0)
                conn.execSql(QStringLiteral("insert into pedido_devolucao (num_pedido, sequencia, situacao, usuario, data,"
                                            " modalidade_reembolso, total, obs, tipo_nfe, chave_nfe)"
                                            " values (:p, :s, 'GERADA', :u, :d, :m, :t, :o, :tn, :ch)"),
                             c);
            for (int id : removidas)
                conn.execSql(QStringLiteral("delete from itens_pedido_devolucao where id_itens_pedido_devolucao = :i"),
                             {{QStringLiteral("i"), id}});
            for (auto& l : ls) {
                Params p = chave(dev);
                p.add(QStringLiteral("ip")).setAsInteger(l.idProduto);
                p.add(QStringLiteral("cm")).setAsInteger(l.codigoMarca);
                p.add(QStringLiteral("q")).setAsDecimal(l.qtdDevolvida);
                p.add(QStringLiteral("pu")).setAsDecimal(l.precoUnitario);
                p.add(QStringLiteral("mo")).setAsInteger(l.motivo);
                // A known line is updated only within this return, as the condition also names
                // order and sequence. A new one gets its id from the insert, which the stock link
                // further down needs.
                if (l.id > 0) {
                    p.add(QStringLiteral("id")).setAsInteger(l.id);
                    conn.execSql(QStringLiteral("update itens_pedido_devolucao set qtd_devolvida = :q, preco_unitario = :pu,"
                                                " motivo_devolucao = :mo, id_produto = :ip, codigo_marca = :cm"
                                                " where id_itens_pedido_devolucao = :id and num_pedido = :p and sequencia = :s"),
                                 p);
                } else {
                    l.id = primeira(conn,
                                    QStringLiteral("insert into itens_pedido_devolucao (num_pedido, sequencia, id_produto,"
                                                   " codigo_marca, qtd_devolvida, preco_unitario, motivo_devolucao)"
                                                   " values (:p, :s, :ip, :cm, :q, :pu, :mo) returning id_itens_pedido_devolucao"),
                                    p)
                               .inteiro(QStringLiteral("id_itens_pedido_devolucao"));
                }
            }
            const int cliente = primeira(conn, QStringLiteral("select codigo_cliente from pedidos where num_pedido = :p"),
                                         {{QStringLiteral("p"), dev.numPedido}})
                                    .inteiro(QStringLiteral("codigo_cliente"));
            // The entries of the lines that go back to stock, posted together once the order's lines are written.
            QList<registers::produtos::MovimentoEstoque> entradas;
            // Points into ls, so ls must not grow or shrink until the loop over these pointers is
            // done. It runs parallel to entradas: equal positions belong to the same line.
            QList<const LinhaDevolucao*> entram;
            for (auto& l : ls) {
                if (!(l.qtdDevolvida > Decimal(0)))
                    continue;
                // SQL computes both assignments from the row's old values, which is why the total
                // subtracts :q once more. At a price of 10, with 10 sold, 1 returned before and 4
                // now, the returned quantity becomes 5 and the total 10 * (10 - 1 - 4) = 50.
                conn.execSql(QStringLiteral("update itens_pedido set quantidade_devolvida = coalesce(quantidade_devolvida, 0) + :q,"
                                            " total = preco * (quantidade - coalesce(quantidade_devolvida, 0) - :q)"
                                            " where num_pedido = :p and id_produto = :i and codigo_marca = :m"),
                             {{QStringLiteral("q"), QVariant::fromValue(l.qtdDevolvida)}, {QStringLiteral("p"), dev.numPedido},
                              {QStringLiteral("i"), l.idProduto}, {QStringLiteral("m"), l.codigoMarca}});
                // Without a stock entry the line still counts as returned on the order. It gets no
                // id_estoque_movimentacao, and by that recuperaDevolucao knows there is no stock
                // to take back.
                if (!retorna(conn, l.motivo))
                    continue;
                // An entry through the one posting routine: a negative exit, under the row's lock; the
                // ledger row then reads as the entry it is.
                registers::produtos::MovimentoEstoque mv;
                mv.idProduto = l.idProduto;
                mv.codigoMarca = l.codigoMarca;
                mv.codigoMovimento = QStringLiteral("1202");
                mv.codigoCliente = cliente;
                mv.preco = l.precoUnitario;
                mv.tipoDcto = QStringLiteral("DV");
                mv.numDocumento = QString::number(dev.numPedido);
                mv.qtde = -l.qtdDevolvida;
                mv.idUsuario = idUsuario;
                mv.somenteQuantidade = true;   // a return puts back the quantity only, not offer stock
                entradas << mv;
                entram << &l;
            }
            // The ids are paired with the lines by position, so the result must follow the order
            // of entradas.
            const QList<int> idsMov = registers::produtos::movimenta_estoque(conn, entradas);
            for (qsizetype i = 0; i < entram.size(); ++i) {
                // The movement was posted with a negative quantity; this writes the positive one
                // into its ledger row.
                registers::produtos::corrigeQuantidadeMovimento(conn, idsMov.at(i), entram.at(i)->qtdDevolvida);
                conn.execSql(QStringLiteral("update itens_pedido_devolucao set id_estoque_movimentacao = :m"
                                            " where id_itens_pedido_devolucao = :id"),
                             {{QStringLiteral("m"), idsMov.at(i)}, {QStringLiteral("id"), entram.at(i)->id}});
            }
            {
                // Has to follow the loop that raised quantidade_devolvida, because recalculaPedido
                // reads the items from the database. A freight of 20 cleared by a whole return is
                // kept here for the undo; a partial return stores 0.
                Params f = chave(dev);
                f.add(QStringLiteral("f")).setAsDecimal(recalculaPedido(conn, dev.numPedido));
                conn.execSql(QStringLiteral("update pedido_devolucao set valor_frete = :f where num_pedido = :p and sequencia = :s"), f);
            }
            // The id of the credit is kept on the return, since recuperaDevolucao finds through it
            // the credit to reverse.
            if (m.lancaCredito == u"SIM") {
                const int idCredito =
                    registers::clientes::credita(conn, cliente, dev.total,
                                                 S("CREDITO POR DEVOLUÇÃO DE MERCADORIA DO PEDIDO ") + QString::number(dev.numPedido),
                                                 dev.data)
                        .id;
                Params p = chave(dev);
                p.add(QStringLiteral("c")).setAsInteger(idCredito);
                conn.execSql(QStringLiteral("update pedido_devolucao set id_cliente_credito_compra = :c"
                                            " where num_pedido = :p and sequencia = :s"),
                             p);
            }
            // The voucher is tied to the return by order number and sequence, and by these the
            // undo later marks it as deleted. Credit and voucher are separate settings, so a
            // modality may bring both.
            if (m.modeloImpressao == u"VALE") {
                Params p = chave(dev);
                p.add(QStringLiteral("cs")).setAsString(shell::gera_codigo_seguranca());
                p.add(QStringLiteral("v")).setAsDecimal(dev.total);
                r.numVale = primeira(conn,
                                     QStringLiteral("insert into vale (tipo, data, num_pedido_devolucao, sequencia, codigo_seguranca,"
                                                    " valor, deletado) values ('VALE', current_date, :p, :s, :cs, :v, 'NAO')"
                                                    " returning num_vale"),
                                     p)
                                .inteiro(QStringLiteral("num_vale"));
            }
        });
        // Changed only after the transaction has ended without an exception, so dev does not claim
        // a situation the database lacks.
        dev.situacao = QStringLiteral("GERADA");
        dev.usuario = idUsuario;
        dev.gravada = true;
        r.gravada = true;
    } catch (const std::exception& e) {
        r.erro = shell::mensagemErro(e);
        // Asks the caller to reload only when the stored return differs from the one shown. Other
        // failures, such as a refused quantity, leave the window's data valid for another try.
        r.recarregar = dynamic_cast<const shell::RegistroAlterado*>(&e) != nullptr;
        r.numVale = 0;
        dev.sequencia = sequenciaLida;
        // Lines inserted by the rolled-back transaction are new again.
        for (int i : novas)
            ls[i].id = 0;
    }
    return r;
}

// Takes back what gravaDevolucao posted, in one transaction, and returns an empty text or the
// error message. It leaves the return's situation and lines in place: the caller then either
// reopens the return or deletes it. dev itself is not changed.
QString recuperaDevolucao(Connection& conn, const Devolucao& dev, const GravaLog& log)
{
    const auto grava = [&log](const shell::LogRecord& r) {
        if (log)
            log(r);
    };
    try {
        platform::db::Transaction t(conn);
        travaPedido(conn, dev.numPedido);
        // Undone or deleted at another workstation meanwhile: its stock, credit and voucher went already.
        const auto guardada = talvez(conn, QStringLiteral("select situacao from pedido_devolucao"
                                                          " where num_pedido = :p and sequencia = :s for update"),
                                     chave(dev));
        if (!guardada || guardada->txt(QStringLiteral("situacao")) != QLatin1String("GERADA"))
            throw shell::RegistroAlterado();
        const Modalidade m = modalidade(conn, dev.modalidadeReembolso);
        const QString pedido = QString::number(dev.numPedido);
        // The lines whose entry is taken back, posted together after the order's lines are written.
        QList<registers::produtos::MovimentoEstoque> desfeitas;
        QList<Linha> desfazem;
        for (const Linha& l :
             linhas(conn,
                    QStringLiteral("select d.*, p.descricao, mc.marca, mo.retorna, i.preco from itens_pedido_devolucao d"
                                   " left join produtos p on p.id_produto = d.id_produto"
                                   " left join marca mc on mc.codigo = d.codigo_marca"
                                   " left join motivodevolucao mo on mo.codigo = d.motivo_devolucao"
                                   " left join itens_pedido i on i.num_pedido = d.num_pedido and i.id_produto = d.id_produto"
                                   "  and i.codigo_marca = d.codigo_marca"
                                   " where d.num_pedido = :p and d.sequencia = :s order by d.id_itens_pedido_devolucao"),
                    chave(dev))) {
            const Decimal q = l.dec(QStringLiteral("qtd_devolvida"));
            if (!(q > Decimal(0)))
                continue;
            // Goes by the movement stored on the line, not by the reason's present setting, which
            // may have been changed since the save.
            if (l.inteiro(QStringLiteral("id_estoque_movimentacao")) > 0) {
                registers::produtos::MovimentoEstoque mv;
                mv.idProduto = l.inteiro(QStringLiteral("id_produto"));
                mv.codigoMarca = l.inteiro(QStringLiteral("codigo_marca"));
                mv.codigoMovimento = QStringLiteral("1202");
                mv.tipoDcto = QStringLiteral("DV");
                mv.numDocumento = pedido;
                // Positive here, where the save posted the same quantity as negative: the goods
                // leave the stock again.
                mv.qtde = q;
                mv.idUsuario = dev.usuario;
                mv.somenteQuantidade = true;
                desfeitas << mv;
                desfazem << l;
            }
            // The reverse of the update in gravaDevolucao. At a price of 10, a returned quantity
            // of 5 and a total of 50, undoing 4 gives 1 and 90.
            conn.execSql(QStringLiteral("update itens_pedido set quantidade_devolvida = coalesce(quantidade_devolvida, 0) - :q,"
                                        " total = coalesce(total, 0) + :q * preco"
                                        " where num_pedido = :p and id_produto = :i and codigo_marca = :m"),
                         {{QStringLiteral("q"), QVariant::fromValue(q)}, {QStringLiteral("p"), dev.numPedido},
                          {QStringLiteral("i"), l.inteiro(QStringLiteral("id_produto"))},
                          {QStringLiteral("m"), l.inteiro(QStringLiteral("codigo_marca"))}});
        }
        // Posts the exits together; the ids come back by position, matching desfazem and
        // desfeitas, and the loop below uses them to remove each pair of ledger rows.
        const QList<int> idsDesfaz = registers::produtos::movimenta_estoque(conn, desfeitas);
        for (qsizetype i = 0; i < desfazem.size(); ++i) {
            const Linha& l = desfazem.at(i);
            // Only this return's ledger rows go: its entry, and the posting that took it back.
            registers::produtos::apagaMovimentosPorId(conn, l.inteiro(QStringLiteral("id_estoque_movimentacao")),
                                                      idsDesfaz.at(i));
            conn.execSql(QStringLiteral("update itens_pedido_devolucao set id_estoque_movimentacao = null"
                                        " where id_itens_pedido_devolucao = :id"),
                         {{QStringLiteral("id"), l.inteiro(QStringLiteral("id_itens_pedido_devolucao"))}});
            grava({QStringLiteral("PEDIDO DEVOLUÇÃO"),
                   S("EXCLUSÃO DO MOVIMENTO DA DEVOLUÇÃO ") + pedido + S(" DO PRODUTO ") + l.txt(QStringLiteral("descricao"))
                       + S(" DA MARCA ") + l.txt(QStringLiteral("marca")) + S(" Qtde. ")
                       + desfeitas.at(i).qtde.normalized().toString(),
                   S("RECUPERAÇÃO DE PEDIDO"), QString()});
        }
        // Credit id and freight are read now because the statements below clear both columns.
        const Linha d = primeira(conn, QStringLiteral("select id_cliente_credito_compra, valor_frete from pedido_devolucao"
                                                      " where num_pedido = :p and sequencia = :s"),
                                 chave(dev));
        // A whole return set the freight to 0; its undo gives it back.
        const Decimal frete = d.dec(QStringLiteral("valor_frete"));
        (void)recalculaPedido(conn, dev.numPedido, frete > Decimal(0) ? std::optional<Decimal>(frete) : std::nullopt);
        // Cleared once the freight is back on the order, so the stored value is not left over for
        // a later undo.
        conn.execSql(QStringLiteral("update pedido_devolucao set valor_frete = null where num_pedido = :p and sequencia = :s"),
                     chave(dev));
        if (d.inteiro(QStringLiteral("id_cliente_credito_compra")) > 0) {
            // Spent at a till since the check before the undo: the credit stays and so does the return.
            if (!registers::clientes::estorna(conn, d.inteiro(QStringLiteral("id_cliente_credito_compra"))))
                throw shell::GravacaoRecusada(S("Crédito dessa devolução já foi utilizado"));
            conn.execSql(QStringLiteral("update pedido_devolucao set id_cliente_credito_compra = null"
                                        " where num_pedido = :p and sequencia = :s"),
                         chave(dev));
        }
        // The voucher row stays and is only marked deleted, with a note added to its obs. One
        // already marked is passed over, so its note is not added twice.
        if (m.modeloImpressao == u"VALE") {
            grava({QStringLiteral("VALE"), S("VALE DELETADO POR RECUPERAÇÃO DA DEVOLUÇÃO DO PEDIDO ") + pedido,
                   S("RECUPERAÇÃO DE PEDIDO DEVOLUCAO"), QStringLiteral("ALERTA")});
            conn.execSql(QStringLiteral("update vale set deletado = 'SIM',"
                                        " obs = coalesce(obs, '') || :o where num_pedido_devolucao = :p and sequencia = :s"
                                        " and coalesce(deletado, '') <> 'SIM'"),
                         {{QStringLiteral("o"), S(" | Vale excluído pela recuperação da devolução ")},
                          {QStringLiteral("p"), dev.numPedido}, {QStringLiteral("s"), dev.sequencia}});
        }
        grava({QStringLiteral("PEDIDO DEVOLUCAO"), S("DEVOLUÇÃO DO PEDIDO ") + pedido + S(" RECUPERADO"),
               S("RECUPERAÇÃO DE PEDIDO DEVOLUCAO"), QStringLiteral("ALERTA")});
        t.commit();
    } catch (const std::exception& e) {
        return shell::mensagemErro(e);
    }
    return {};
}

// Gives the first reason why a posted return may no longer be changed, or an empty text. It has to
// be asked before modificaDevolucao or excluiDevolucao: the undo they run tests the credit again,
// but not the voucher or the NF-e.
QString bloqueioAlteracao(Connection& conn, const Devolucao& dev)
{
    // Looks for a voucher that is not deleted and does not meet the kValeAberto condition; the
    // brackets keep the negation over the whole of that condition.
    if (talvez(conn,
               QStringLiteral("select 1 as x from vale where num_pedido_devolucao = :p and sequencia = :s"
                              " and coalesce(deletado, '') <> 'SIM' and not (")
                   + QString::fromLatin1(finance::liquidacao::kValeAberto) + QStringLiteral(")"),
               chave(dev)))
        return S("Vale dessa devolução já foi utilizado");
    if (talvez(conn,
               QStringLiteral("select 1 as x from pedido_devolucao d join clientes_credito_compra c"
                              " on c.id_cliente_credito_compra = d.id_cliente_credito_compra"
                              " where d.num_pedido = :p and d.sequencia = :s and c.data_utilizacao is not null"),
               chave(dev)))
        return S("Crédito dessa devolução já foi utilizado");
    if (!statusNfeDevolucao(conn, dev, QStringLiteral("AUTORIZADA")).isEmpty())
        return S("Está devolução gerou uma NFe que deverá ser cancelada manualmente!");
    return {};
}

// Opens a return for changes. A "GERADA" one is undone first, and if that fails its situation
// stays as it was. Afterwards both the row and dev read "NAO GERADA", so gravaDevolucao finds them
// equal and accepts the next save.
QString modificaDevolucao(Connection& conn, Devolucao& dev, const GravaLog& log)
{
    if (dev.situacao == u"GERADA") {
        const QString erro = recuperaDevolucao(conn, dev, log);
        if (!erro.isEmpty())
            return erro;
    }
    conn.execSql(QStringLiteral("update pedido_devolucao set situacao = 'NAO GERADA' where num_pedido = :p and sequencia = :s"),
                 chave(dev));
    dev.situacao = QStringLiteral("NAO GERADA");
    return {};
}

// Deletes a return. A "GERADA" one is undone first, because the undo reads the lines and the
// header that are deleted here; if it fails, nothing is deleted and its message is returned.
QString excluiDevolucao(Connection& conn, const Devolucao& dev, const GravaLog& log)
{
    if (dev.situacao == u"GERADA") {
        const QString erro = recuperaDevolucao(conn, dev, log);
        if (!erro.isEmpty())
            return erro;
    }
    conn.execSql(QStringLiteral("delete from itens_pedido_devolucao where num_pedido = :p and sequencia = :s"), chave(dev));
    conn.execSql(QStringLiteral("delete from pedido_devolucao where num_pedido = :p and sequencia = :s"), chave(dev));
    return {};
}

// True for an NF-e sale whose key was not given, and also when an NF-e already made for the return
// was cancelled, whatever the type or the key.
bool precisaNfeDevolucao(Connection& conn, const Devolucao& dev)
{
    return (dev.tipoNfe == u"COM NFE" && dev.chaveNfe.isEmpty())
           || !statusNfeDevolucao(conn, dev, QStringLiteral("CANCELADA")).isEmpty();
}

// Finds the invoice of the sale and its key, preferring the newest sending. "nulls last" matters
// because the left join also yields invoices without a sending, which must not come before one
// that has it. Without a key the result is empty, even if an invoice exists.
NfeVenda nfeDaVenda(Connection& conn, int numPedido)
{
    const Linha l = primeira(conn,
                             QStringLiteral("select n.id_nf_saida, e.chave from nf_saida n"
                                            " left join nf_saida_envios e on e.id_nf_saida = n.id_nf_saida"
                                            " where n.num_pedido = :p order by e.id_nf_saida_envio desc nulls last limit 1"),
                             {{QStringLiteral("p"), numPedido}});
    if (l.txt(QStringLiteral("chave")).isEmpty())
        return {};
    return {l.inteiro(QStringLiteral("id_nf_saida")), l.txt(QStringLiteral("chave"))};
}

} // namespace kiv::purchasing::devolucao
