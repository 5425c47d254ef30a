// Receivables, payables, cheques, credit vouchers and the cash register of the old system.
#include "conf-tool/importa/Contexto.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace kiv::conf_tool::importa {

using platform::db::Params;

namespace {

// Passes a looked-up key through unchanged, or throws when it is null. The message joins what was
// sought with its old code, as in "localização 07 não importada". Only null is refused, so a key
// of 0 goes through. impContasReceber calls it while building the column list, so the throw comes
// before insere is reached and the title is not written.
QVariant obrigatorio(const QVariant& x, const QString& oque, const QString& cod)
{
    if (x.isNull())
        throw std::runtime_error(QStringLiteral("%1 %2 não importada").arg(oque, cod).toStdString());
    return x;
}
} // namespace

// Brings the old receivables into contas_receber, one protected step per title, so that a title
// that fails is logged by its number and the loop can go on to the next. Location and collection
// operation must resolve to a key; client and title type have a substitute when their old code
// finds nothing.
void impContasReceber(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv730"));
    const std::vector<int> linhas = c.daEmpresa(t);
    // Read once ahead of the loop because it does not depend on the row. It stands in for a title
    // type whose old code has no match.
    const QVariant tipoPadrao = c.valor(QStringLiteral("select tipo_titulo_default from empresa order by id_empresa limit 1"));
    int importados = 0;
    for (int i : linhas) {
        const QString titulo = s(t, i, u"fnumer");
        // The test looks at titulo, not cod_ant, so any row of contas_receber that carries this
        // number makes the title be passed over. This is what lets the import run again without
        // doubling titles.
        if (!c.valor(QStringLiteral("select 1 from contas_receber where titulo = :t"), Params{{QStringLiteral("t"), titulo}}).isNull())
            continue;
        // What protegida returns is added to the total, so titles skipped by the check above are
        // missing from importados, though they still count in linhas.size() in the summary.
        importados += c.protegida(
            [&] {
                // The fallback is applied here and not in the column list because both the found
                // type and the default may be null; in that case null is what goes to the insert.
                QVariant tipo = c.porCodAnt(QStringLiteral("tipostitulo"), QStringLiteral("codigo"), s(t, i, u"ftipot"));
                if (tipo.isNull())
                    tipo = tipoPadrao;
                c.insere(QStringLiteral("contas_receber"),
                         {{QStringLiteral("titulo"), titulo},
                          {QStringLiteral("id_cliente"),
                           zeroSeNulo(c.porCodAnt(QStringLiteral("clientes"), QStringLiteral("id_cliente"), s(t, i, u"fclien")))},
                          {QStringLiteral("data_emissao"), data(t, i, u"femiss")},
                          {QStringLiteral("cod_ant"), titulo},
                          {QStringLiteral("data_vencimento"), data(t, i, u"fvenci")},
                          {QStringLiteral("data_pagamento"), data(t, i, u"fpagto")},
                          {QStringLiteral("valor"), v(t, i, u"fvalor")},
                          {QStringLiteral("desconto_titulo"), v(t, i, u"fdesco")},
                          {QStringLiteral("juros"), v(t, i, u"facres")},
                          {QStringLiteral("valor_pago"), v(t, i, u"fvalpg")},
                          {QStringLiteral("despesa_bancaria"), v(t, i, u"fdespe")},
                          {QStringLiteral("status"), QStringLiteral("NORMAL")},
                          {QStringLiteral("multa"), 0},
                          {QStringLiteral("credito"), 0},
                          {QStringLiteral("codigo_tipo_titulo"), tipo},
                          {QStringLiteral("localizacao"),
                           obrigatorio(c.porCodAnt(QStringLiteral("localizatitulo"), QStringLiteral("codigo"), s(t, i, u"flocal")),
                                       QStringLiteral("localização"), s(t, i, u"flocal"))},
                          {QStringLiteral("operacao_cobranca"),
                           obrigatorio(c.porCodAnt(QStringLiteral("operacaocobranca"), QStringLiteral("codigo"), s(t, i, u"fopera")),
                                       QStringLiteral("operação de cobrança"), s(t, i, u"fopera"))},
                          {QStringLiteral("data_liquidacao"), data(t, i, u"fdatal")},
                          {QStringLiteral("numero_no_banco"), s(t, i, u"fnumba")}});
            },
            [&](const QString& e) { c.log(QStringLiteral("erro ao importar titulo %1 %2").arg(titulo, e)); });
    }
    c.resumo(QStringLiteral("contas_receber:"), qint64(linhas.size()), importados);
}

// Brings the old payables into contas_pagar. It follows the same steps as the receivables, but a
// title is recognised by number and supplier together, since two suppliers may use the same
// number.
void impContasPagar(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv710"));
    const std::vector<int> linhas = c.daEmpresa(t);
    for (int i : linhas) {
        const QString titulo = s(t, i, u"fnumer");
        // Resolved before the duplicate check because it is half of the key. The same value is
        // used in the check and in the insert, so a later run finds the row. Title 123 of supplier
        // 5 does not block title 123 of supplier 8.
        const QVariant fornecedor =
            zeroSeNulo(c.porCodAnt(QStringLiteral("fornecedores"), QStringLiteral("codigo"), s(t, i, u"fcredo")));
        if (!c.valor(QStringLiteral("select 1 from contas_pagar where cod_ant = :t and id_fornecedor = :f"),
                     Params{{QStringLiteral("t"), titulo}, {QStringLiteral("f"), fornecedor}})
                 .isNull())
            continue;
        c.protegida(
            [&] {
                // Type, expense plan, location and operation go in as porCodAnt gives them, with
                // neither a default nor obrigatorio. An old code without a match is therefore not
                // refused here; whether the row is accepted is left to the insert. The branch is 1
                // for each title.
                c.insere(QStringLiteral("contas_pagar"),
                         {{QStringLiteral("titulo"), titulo},
                          {QStringLiteral("id_fornecedor"), fornecedor},
                          {QStringLiteral("data_emissao"), data(t, i, u"femiss")},
                          {QStringLiteral("cod_ant"), titulo},
                          {QStringLiteral("data_vencimento"), data(t, i, u"fvenci")},
                          {QStringLiteral("data_pagamento"), data(t, i, u"fpagto")},
                          {QStringLiteral("valor"), v(t, i, u"fvalor")},
                          {QStringLiteral("desconto_titulo"), v(t, i, u"fdesco")},
                          {QStringLiteral("juros"), v(t, i, u"facres")},
                          {QStringLiteral("valor_pago"), v(t, i, u"fvalpg")},
                          {QStringLiteral("codigo_tipo_titulo"),
                           c.porCodAnt(QStringLiteral("tipostitulo"), QStringLiteral("codigo"), s(t, i, u"ftipot"))},
                          {QStringLiteral("planocontadespesa"),
                           c.porCodAnt(QStringLiteral("planocontadespesa"), QStringLiteral("codigo"), s(t, i, u"ftipod"))},
                          {QStringLiteral("localizacao"),
                           c.porCodAnt(QStringLiteral("localizatitulo"), QStringLiteral("codigo"), s(t, i, u"flocal"))},
                          {QStringLiteral("operacao_cobranca"),
                           c.porCodAnt(QStringLiteral("operacaocobranca"), QStringLiteral("codigo"), s(t, i, u"fopera"))},
                          {QStringLiteral("obs"), v(t, i, u"fobser")},
                          {QStringLiteral("status"), QStringLiteral("NORMAL")},
                          {QStringLiteral("id_filial"), 1}});
            },
            [&](const QString& e) { c.log(QStringLiteral("erro ao importar titulo %1 %2").arg(titulo, e)); });
    }
    // The last figure is taken from the table through conta, not from a counter kept in the loop,
    // so it is not a tally of this run alone.
    c.resumo(QStringLiteral("contas pagar:"), qint64(linhas.size()), c.conta(QStringLiteral("contas_pagar")));
}

// Stores old cheques as receivables in contas_receber, the table that also holds the titles, with
// the cheque's own details in the chq_ columns. Clients have to be imported first, because a
// cheque is tied to one.
void impCheques(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv900"));
    const std::vector<int> linhas = c.daEmpresa(t);
    // Picks the title type for all cheques by its description, ignoring case: "Cheque" and "CHEQUE
    // PRÉ" both match. When several match, the ordering makes the lowest codigo win, so repeated
    // runs choose the same one.
    const QVariant tipo = c.valor(QStringLiteral("select codigo from tipostitulo where upper(descricao) like upper(:d)"
                                                 " order by codigo limit 1"),
                                  Params{{QStringLiteral("d"), QStringLiteral("%cheque%")}});
    for (int i : linhas) {
        // A cheque whose client is not found is left out without a log line, whereas a receivable
        // title in the same position is still stored through zeroSeNulo.
        const QVariant cliente = c.porCodAnt(QStringLiteral("clientes"), QStringLiteral("id_cliente"), s(t, i, u"FCLIEN"));
        if (cliente.isNull())
            continue;
        // A cheque is known again by its bank, branch and number.
        const QString codAnt = QStringLiteral("CHQ %1/%2/%3").arg(s(t, i, u"FBANCO"), s(t, i, u"FAGENC"), s(t, i, u"FNUMCH"));
        // The "CHQ " prefix keeps cheque keys apart from the bare title numbers that
        // impContasReceber puts in the same cod_ant column. Bank 001, branch 1234 and number 567
        // give "CHQ 001/1234/567". Changing this format would make cheques already stored look
        // new.
        if (c.existeCodAnt(QStringLiteral("contas_receber"), codAnt))
            continue;
        c.protegida(
            [&] {
                // Location comes from the row, but the collection operation is looked up under the
                // fixed old code 01 for each cheque. The composed codAnt is stored here so that
                // the check above can find it on the next run.
                Colunas col{{QStringLiteral("id_cliente"), cliente},
                            {QStringLiteral("codigo_tipo_titulo"), tipo},
                            {QStringLiteral("titulo"), v(t, i, u"FNUMCH")},
                            {QStringLiteral("data_emissao"), data(t, i, u"FEMISS")},
                            {QStringLiteral("valor"), v(t, i, u"FVALOR")},
                            {QStringLiteral("data_vencimento"), data(t, i, u"FVENCI")},
                            {QStringLiteral("obs"), v(t, i, u"FDESCR")},
                            {QStringLiteral("chq_banco"), v(t, i, u"FBANCO")},
                            {QStringLiteral("chq_agencia"), v(t, i, u"FAGENC")},
                            {QStringLiteral("chq_cpfcnpj"), v(t, i, u"FCGCNU")},
                            {QStringLiteral("chq_emitente"), v(t, i, u"FNOMEC")},
                            {QStringLiteral("chq_endereco"), v(t, i, u"FENDER")},
                            {QStringLiteral("chq_numero"), v(t, i, u"FSEQUE")},
                            {QStringLiteral("chq_complemento"), v(t, i, u"FBAIRR")},
                            {QStringLiteral("chq_cidade"), v(t, i, u"FCIDAD")},
                            {QStringLiteral("chq_uf"), v(t, i, u"FUFCLI")},
                            {QStringLiteral("chq_cep"), v(t, i, u"FCEPCL")},
                            {QStringLiteral("chq_fone"), v(t, i, u"FTELEF")},
                            {QStringLiteral("localizacao"),
                             c.porCodAnt(QStringLiteral("localizatitulo"), QStringLiteral("codigo"), s(t, i, u"flocal"))},
                            {QStringLiteral("operacao_cobranca"),
                             c.porCodAnt(QStringLiteral("operacaocobranca"), QStringLiteral("codigo"), QStringLiteral("01"))},
                            {QStringLiteral("cod_ant"), codAnt}};
                c.insere(QStringLiteral("contas_receber"), col);
            },
            [&](const QString&) { c.log(QStringLiteral("cheque com erro:") + s(t, i, u"FNUMCH")); });
    }
    c.resumo(QStringLiteral("cheques:"), qint64(linhas.size()), c.conta(QStringLiteral("contas_receber")));
}

// Turns each old voucher into two rows: a return in pedido_devolucao and the voucher in vale,
// linked by order number and sequence. Vouchers without an order or already stored are passed
// over, and the number sequence is moved on once the loop is done.
void impVales(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv737"));
    const std::vector<int> linhas = c.daEmpresa(t);
    int importados = 0;
    for (int i : linhas) {
        const QString pedido = s(t, i, u"FNUMPE");
        // Both rows are keyed by the order, so a voucher without one has nothing to hang on.
        if (pedido.isEmpty())
            continue;
        // The voucher keeps its old number, by which a second run knows it.
        if (!c.valor(QStringLiteral("select 1 from vale where num_vale = :n"), Params{{QStringLiteral("n"), s(t, i, u"fnumer")}}).isNull())
            continue;
        // Returns are numbered per order, starting at 1: an order with two stored returns gets 3.
        // The count is read anew for each voucher, so two vouchers of one order in the same run
        // get successive numbers. It relies on the order's sequences having no gaps.
        const int sequencia = c.valor(QStringLiteral("select count(*) from pedido_devolucao where num_pedido = :p"),
                                      Params{{QStringLiteral("p"), pedido}})
                                  .toInt() +
                              1;
        // The return is made up from the voucher itself, with the same date and value, and has to
        // be written before the voucher that points to it. In the voucher, an empty fnumor becomes
        // null, so an unused voucher does not refer to a blank order.
        c.insere(QStringLiteral("pedido_devolucao"), {{QStringLiteral("num_pedido"), pedido},
                                                      {QStringLiteral("sequencia"), sequencia},
                                                      {QStringLiteral("data"), data(t, i, u"fdatav")},
                                                      {QStringLiteral("modalidade_reembolso"), 0},
                                                      {QStringLiteral("usuario"), 0},
                                                      {QStringLiteral("total"), v(t, i, u"fvalor")}});
        // The voucher belongs to the return just stored: its sequence is that return's.
        c.insere(QStringLiteral("vale"), {{QStringLiteral("num_vale"), s(t, i, u"fnumer")},
                                          {QStringLiteral("num_pedido_devolucao"), pedido},
                                          {QStringLiteral("sequencia"), sequencia},
                                          {QStringLiteral("codigo_seguranca"), s(t, i, u"fcodis")},
                                          {QStringLiteral("valor"), v(t, i, u"fvalor")},
                                          {QStringLiteral("data"), data(t, i, u"fdatav")},
                                          {QStringLiteral("num_pedido_utilizado"), s(t, i, u"fnumor").isEmpty() ? QVariant() : QVariant(s(t, i, u"fnumor"))},
                                          {QStringLiteral("data_utilizado"), data(t, i, u"fdatau")},
                                          {QStringLiteral("obs"), s(t, i, u"fobser")}});
        // Reached only after both inserts have returned, so skipped vouchers are not counted.
        ++importados;
    }
    // New vouchers are numbered after the highest old one.
    c.avancaSequencia(QStringLiteral("vale_num_vale_seq"), QStringLiteral("vale"), QStringLiteral("num_vale"));
    c.resumo(QStringLiteral("vales:"), qint64(linhas.size()), importados);
}

// Brings the old cash book into caixa, with the amounts received split into caixa_modalidades.
// Orders should already be present: an entry stored without its order is recognised by cod_ant on
// the next run and skipped, so the link would not be added later.
void impCaixa(Contexto& c)
{
    // Indexed directly by the digit in FTIPOR. The empty first item only fills place 0, so that 1
    // is ABERTURA and 8 is the last type; inserting or reordering items would relabel the entries.
    static const QStringList tipos{QString(), QStringLiteral("ABERTURA"), QStringLiteral("VENDA"), QStringLiteral("RETIRADA"),
                                   QStringLiteral("RETORNO"), QStringLiteral("ESTORNO"), QStringLiteral("RECEBIMENTO"),
                                   QStringLiteral("REFOÇO"), QStringLiteral("CR. CLIENTE")};
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv800"));
    // Walks the whole table, without the daEmpresa selection used by the other imports. The key is
    // the row's place counted from 1, so the file must keep its row order between runs, or entries
    // would be matched to the wrong rows.
    for (int i = 0; i < t.linhas(); ++i) {
        // The old cash book has no key: an entry is known again by its place in the file.
        const QString codAnt = QString::number(i + 1);
        if (c.existeCodAnt(QStringLiteral("caixa"), codAnt))
            continue;
        c.protegida(
            [&] {
                // Text that is not a number gives 0, which the range test below turns into a null
                // type.
                const int k = s(t, i, u"FTIPOR").toInt();
                Decimal recebido(0);
                std::optional<Decimal> partes[3];
                const char16_t* campos[3] = {u"FRECE1", u"FRECE2", u"FRECE3"};
                // The parts are kept separately for the payment rows and also summed for
                // total_recebido, a missing one counting as zero. Amounts of 50, none and 20 give
                // 70 here and two payment rows later.
                for (int n = 0; n < 3; ++n) {
                    partes[n] = numero(t, i, campos[n]);
                    recebido += partes[n].value_or(Decimal(0));
                }
                // The length test accepts a single character only: "3" becomes RETIRADA, while
                // "01", "0" and "9" leave the type null. The range test also keeps the index
                // inside the list.
                Colunas col{{QStringLiteral("tipo_registro"), k >= 1 && k <= 8 && s(t, i, u"FTIPOR").size() == 1 ? QVariant(tipos[k]) : QVariant()},
                            {QStringLiteral("data"), data(t, i, u"fdatal")},
                            {QStringLiteral("total"), v(t, i, u"ftotal")},
                            {QStringLiteral("troco"), v(t, i, u"ftroco")},
                            {QStringLiteral("obs"), v(t, i, u"fobser")},
                            {QStringLiteral("total_recebido"), QVariant::fromValue(recebido)},
                            {QStringLiteral("id_modalidade_troco"), 9},
                            {QStringLiteral("cod_ant"), codAnt}};
                // FORCAM holds the order's old code, so it is translated through cod_ant. If
                // several orders share that code, the lowest num_pedido is taken.
                const QVariant pedido = c.valor(QStringLiteral("select num_pedido from pedidos where cod_ant = :c order by num_pedido limit 1"),
                                                Params{{QStringLiteral("c"), s(t, i, u"FORCAM")}});
                // Without a match the column is left out of the insert altogether, and the entry
                // is still stored.
                if (!pedido.isNull())
                    col.push_back({QStringLiteral("num_pedido"), pedido});
                // The generated id_caixa is asked back because the payment rows below need it, so
                // the entry has to be inserted first. Parts that are missing, zero or negative get
                // no payment row.
                const QVariant id = c.insere(QStringLiteral("caixa"), col, QStringLiteral("id_caixa"));
                // the payment rows are the entry's split: one that fails refuses the whole entry
                for (const auto& parte : partes)
                    if (parte && parte->sign() > 0)
                        c.insere(QStringLiteral("caixa_modalidades"), {{QStringLiteral("id_caixa"), id},
                                                                       {QStringLiteral("id_modalidade_pagamento"), 9},
                                                                       {QStringLiteral("valor"), QVariant::fromValue(*parte)}});
            });
    }
    c.resumo(QStringLiteral("caixa:"), t.linhas(), c.conta(QStringLiteral("caixa")));
}

// Gives each order numbered below 100000 that has no cash entry a bare caixa row holding just its
// number; 99999 is covered, 100000 is not. It belongs after impCaixa: run earlier, it would add
// rows for orders whose real entries are still to come. Running it again adds nothing for orders
// already covered.
void Importacao::ajusteCaixa()
{
    // Opened on the same connection before the insert, so that the new rows belong to this
    // transaction and are kept by the commit at the end.
    platform::db::Transaction tx(m_conn);
    m_conn.execSql(QStringLiteral("insert into caixa (num_pedido) select p.num_pedido from pedidos p where p.num_pedido < 100000"
                                  " and not exists (select 1 from caixa c where c.num_pedido = p.num_pedido) order by p.num_pedido"));
    tx.commit();
}

} // namespace kiv::conf_tool::importa
