// The old sales orders and quotations with their items.
#include "conf-tool/importa/Contexto.h"
#include "platform/db/Connection.h"

namespace kiv::conf_tool::importa {

using platform::db::Params;

namespace {

// Returns the row indexes that daEmpresa selects, in order number sequence. Both passes use it, so
// they treat the orders in the same order.
std::vector<int> pedidosDaEmpresa(Contexto& c, const TabelaDbf& t)
{
    std::vector<int> linhas = c.daEmpresa(t);
    std::stable_sort(linhas.begin(), linhas.end(), [&](int a, int b) {
        const auto na = numero(t, a, u"fnumpe"), nb = numero(t, b, u"fnumpe");
        // Compared as numbers when both can be read, so that 9 comes before 10; as text, "10"
        // would be first.
        if (na && nb)
            return *na < *nb;
        return s(t, a, u"fnumpe") < s(t, b, u"fnumpe");
    });
    return linhas;
}

// Orders entered in this system from now on are numbered after every order there is, and never below
// 100000, so they can never take an imported number (even when a run stopped half-way).
void avancaNumeracao(Contexto& c)
{
    c.avancaSequencia(QStringLiteral("pedidos_num_pedido_seq"), QStringLiteral("pedidos"), QStringLiteral("num_pedido"), 100000);
}
} // namespace

// First pass over the orders: it writes a bare row for each one, with just its number and cod_ant,
// so that every order keeps its old number. impPedidos2 later finds these rows by cod_ant and
// fills them in. Orders that are already there are skipped, so the pass can be repeated.
void impPedidos1(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv350"));
    const std::vector<int> linhas = pedidosDaEmpresa(c, t);
    c.log(QStringLiteral("Total: %1").arg(linhas.size()));
    int importados = 0;
    for (int i : linhas) {
        const QString cod = s(t, i, u"fnumpe");
        if (c.existeCodAnt(QStringLiteral("pedidos"), cod))
            continue;
        bool ok = false;
        // "000123" becomes number 123, while cod_ant keeps the text as read. Inside this loop the
        // name hides the numero helper used elsewhere.
        const qlonglong numero = cod.trimmed().toLongLong(&ok);
        // This is outside protegida, so a bad number stops the whole pass instead of skipping one
        // order.
        if (!ok || numero <= 0)
            throw std::runtime_error(QStringLiteral("O pedido %1 não tem um número válido").arg(cod).toStdString());
        c.insere(QStringLiteral("pedidos"), {{QStringLiteral("num_pedido"), numero}, {QStringLiteral("cod_ant"), cod}});
        ++importados;
    }
    avancaNumeracao(c);
    c.log(QStringLiteral("pedidos:"));
    c.log(QStringLiteral("Total importado: %1").arg(importados));
    c.log(QString());
}

// Second pass: fills in the order headers, writes the items and then stores the totals worked out
// from them. Existing orders and items are updated, not doubled, so it can be run again. Products,
// customers, sellers, carriers and payment tables must be imported first, as they are looked up by
// their old codes.
void impPedidos2(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv350"));
    std::vector<int> linhas = pedidosDaEmpresa(c, t);
    // An empty start date means no filter at all. Once it is given, both dates must be valid or
    // the pass stops before writing anything.
    if (!c.op.dataInicial.isEmpty()) {
        const QDate de = QDate::fromString(c.op.dataInicial.trimmed(), Qt::ISODate);
        const QDate ate = QDate::fromString(c.op.dataFinal.trimmed(), Qt::ISODate);
        if (!de.isValid() || !ate.isValid())
            throw std::runtime_error("Informe a data inicial e a data final no formato aaaa-mm-dd.");
        // Both limits are included. An order without a valid date cannot be placed in the period
        // and is dropped.
        std::erase_if(linhas, [&](int i) {
            const QDate d = t.valor(i, u"fdatap").toDate();
            return !d.isValid() || d < de || d > ate;
        });
    }
    c.log(QStringLiteral("Total: %1").arg(linhas.size()));
    const TabelaDbf& itens = c.tabela(QStringLiteral("dkiv355"));
    // Groups the item rows by order once, in file order, which is also the order in which they are
    // numbered below.
    QHash<QString, std::vector<int>> itensDoPedido;
    for (int k = 0; k < itens.linhas(); ++k)
        itensDoPedido[s(itens, k, u"fnumpe")].push_back(k);

    const auto busca = [&](const QString& tabela, const QString& chave, const QString& cod) {
        return c.porCodAnt(tabela, chave, cod);
    };
    int escritos = 0;
    for (int i : linhas) {
        const QString cod = s(t, i, u"fnumpe");
        // Null when the first pass did not write this order. It is then inserted below without a
        // number of its own, and the one the database gave it is read back.
        QVariant num = busca(QStringLiteral("pedidos"), QStringLiteral("num_pedido"), cod);
        // This one flag decides both columns: A makes the order a fulfilled sale, anything else an
        // open quotation.
        const bool atendido = s(t, i, u"fsitua") == u"A";
        Colunas col{{QStringLiteral("ipi"), 0},
                    {QStringLiteral("st"), 0},
                    {QStringLiteral("valor_frete"), 0},
                    {QStringLiteral("origem"), QStringLiteral("BALCAO")},
                    {QStringLiteral("data_pedido"), data(t, i, u"fdatap")},
                    {QStringLiteral("perc_desconto"), v(t, i, u"fdesco")},
                    {QStringLiteral("situacao"), atendido ? QStringLiteral("ATENDIDO") : QStringLiteral("NAO ATENDIDO")},
                    {QStringLiteral("tipo_venda"), atendido ? QStringLiteral("VENDA") : QStringLiteral("ORÇAMENTO")},
                    {QStringLiteral("mensagem"), QString(s(t, i, u"fmensa") + QLatin1Char(' ') + s(t, i, u"fobser"))},
                    {QStringLiteral("obra_encerrada"), s(t, i, u"fsitu3") == u"F" ? QStringLiteral("SIM") : QStringLiteral("NAO")},
                    {QStringLiteral("data_entrega"), data(t, i, u"fdatae")},
                    {QStringLiteral("tipo_entrega"), s(t, i, u"fentre") == u"R" ? QStringLiteral("RETIRA") : QStringLiteral("ENTREGA")},
                    {QStringLiteral("cod_ant"), cod}};
        // A link that is not found is left out of the list instead of being written as null. On an
        // update the column then keeps the value it has.
        if (const QVariant x = busca(QStringLiteral("vendedores"), QStringLiteral("codigo"), s(t, i, u"fvende")); x.toInt() > 0)
            col.push_back({QStringLiteral("codigo_vendedor"), x});
        // The same old field fmodal is also looked up as a payment term, but just when the options
        // say PRAZO.
        if (c.op.modalPedidos == u"PRAZO")
            if (const QVariant x = busca(QStringLiteral("condicaopag"), QStringLiteral("codigo"), s(t, i, u"fmodal")); !x.isNull())
                col.push_back({QStringLiteral("codigo_cond_pag"), x});
        if (const QVariant x = busca(QStringLiteral("clientes"), QStringLiteral("id_cliente"), s(t, i, u"fclien")); x.toInt() > 0)
            col.push_back({QStringLiteral("codigo_cliente"), x});
        if (const QVariant x = busca(QStringLiteral("transportadoras"), QStringLiteral("codigo"), s(t, i, u"ftrans")); !x.isNull())
            col.push_back({QStringLiteral("codigo_transportadora"), x});
        // Read as a payment method whatever the list says, as the old orders kept it.
        if (const QVariant x = busca(QStringLiteral("modalidadepag"), QStringLiteral("codigo"), s(t, i, u"fmodal")); !x.isNull())
            col.push_back({QStringLiteral("codigo_modalidade"), x});
        if (num.isNull())
            num = c.insere(QStringLiteral("pedidos"), col, QStringLiteral("num_pedido"));
        else
            c.atualiza(QStringLiteral("pedidos"), QStringLiteral("num_pedido"), num, col);

        Decimal bruto(0), descontoItens(0);
        // Goes up after an item has been written, so a failed item leaves no gap in the numbering.
        int item = 1;
        for (int k : itensDoPedido.value(cod)) {
            const QString produto = s(itens, k, u"fprodu");
            // Counted before the item is written, as the old totals were.
            const Decimal qtd = numero(itens, k, u"fqtdpe").value_or(Decimal(0));
            const Decimal original = numero(itens, k, u"fpreco").value_or(Decimal(0));
            const Decimal desc = numero(itens, k, u"fdesc1").value_or(Decimal(0));
            // The unit price is rounded before it is multiplied. With original 10.00, discount 5
            // and quantity 3, preco is 9.50 and total 28.50; bruto then grows by 30.00 and
            // descontoItens by 1.50.
            const Decimal preco = centavos(original - desc / Decimal(100) * original);
            const Decimal total = centavos(qtd * preco);
            c.protegida(
                [&] {
                    const QVariant id = c.porCodAnt(QStringLiteral("produtos"), QStringLiteral("id_produto"), produto);
                    // Thrown before the sums, so an item without a product is logged and stays out
                    // of the totals. An item that fails later, at the write, has already been
                    // added to them.
                    if (id.isNull())
                        throw std::runtime_error("produto não importado");
                    bruto += centavos(qtd * original);
                    descontoItens += centavos(qtd * original) - total;
                    const QVariant marca = marcaDoEstoque(c, id);
                    Params chave{{QStringLiteral("n"), num}, {QStringLiteral("p"), id}};
                    QString onde = QStringLiteral("num_pedido = :n and id_produto = :p");
                    // The brand is part of the item's key just when the stock gives one; otherwise
                    // order and product are enough.
                    if (marca.toInt() > 0) {
                        chave.add(QStringLiteral("m")).setValue(marca);
                        onde += QStringLiteral(" and codigo_marca = :m");
                    }
                    const QVariant existente =
                        c.valor(QStringLiteral("select item_pedido from itens_pedido where %1 order by item_pedido limit 1").arg(onde), chave);
                    Colunas it{{QStringLiteral("quantidade"), QVariant::fromValue(qtd)},
                               {QStringLiteral("preco_original"), QVariant::fromValue(original)},
                               {QStringLiteral("desconto"), QVariant::fromValue(desc)},
                               {QStringLiteral("preco"), QVariant::fromValue(preco)},
                               {QStringLiteral("total"), QVariant::fromValue(total)},
                               {QStringLiteral("item_pedido"), item}};
                    if (existente.isNull()) {
                        // Product, order and brand are added for an insert alone. An update leaves
                        // them out, since they are what the row was found by.
                        it.insert(it.begin(), {{QStringLiteral("id_produto"), id}, {QStringLiteral("num_pedido"), num}});
                        if (marca.toInt() > 0)
                            it.push_back({QStringLiteral("codigo_marca"), marca});
                        c.insere(QStringLiteral("itens_pedido"), it);
                    } else {
                        QStringList sets;
                        // Each column gets its own parameter, :i0, :i1 and so on, and the value is
                        // bound to it, so no value is pasted into the SQL text.
                        for (std::size_t x = 0; x < it.size(); ++x) {
                            sets << QStringLiteral("%1 = :i%2").arg(it[x].first).arg(x);
                            chave.add(QStringLiteral("i%1").arg(x)).setValue(it[x].second);
                        }
                        // The row is addressed by the item number it has now, because the same
                        // statement may give it a new one. With two columns in the key, the update
                        // goes directly through conn, and linhaGravada is called separately.
                        chave.add(QStringLiteral("item")).setValue(existente);
                        c.conn.execSql(QStringLiteral("update itens_pedido set %1 where num_pedido = :n and item_pedido = :item")
                                           .arg(sets.join(QStringLiteral(", "))),
                                       chave);
                        c.linhaGravada();
                    }
                    ++item;
                },
                [&](const QString& e) { c.log(QStringLiteral("erro no registro: %1 - %2").arg(produto, e)); });
        }
        const Decimal perc = numero(t, i, u"fdesco").value_or(Decimal(0));
        // The order's discount applies to what is left after the item discounts. With bruto 30.00,
        // descontoItens 1.50 and 10 percent, desconto is 2.85 and total_liquido 30.00 - 2.85 -
        // 1.50 = 25.65.
        const Decimal desconto = perc / Decimal(100) * (bruto - descontoItens);
        // A second update is needed because the items need the order number first, and the totals
        // are known once the items are done.
        c.atualiza(QStringLiteral("pedidos"), QStringLiteral("num_pedido"), num,
                   {{QStringLiteral("total_bruto"), QVariant::fromValue(bruto)},
                    {QStringLiteral("desconto_produtos"), QVariant::fromValue(descontoItens)},
                    {QStringLiteral("desconto"), QVariant::fromValue(desconto)},
                    {QStringLiteral("total_liquido"), QVariant::fromValue(bruto - desconto - descontoItens)}});
        ++escritos;
    }
    avancaNumeracao(c);
    c.log(QStringLiteral("pedidos:"));
    c.log(QStringLiteral("Total importado: %1").arg(escritos));
    c.log(QString());
}

} // namespace kiv::conf_tool::importa
