/*
 * Builds the content of the sales counter's printed papers: cash entry slip, sale receipt,
 * promissory note, card instalment slips and cancellation letter. Each of these builders takes an
 * open connection, runs its own queries and hands back text lines or a map from memo names to
 * finished text, so no state passes from one call to the next. The company's data and
 * null-tolerant amounts come from the small helpers at the top. A memo name has meaning only
 * within its own document: memo2 is the amount on the promissory note but the company's name on
 * the cancellation letter. The last two functions serve the service invoice, one for its next
 * number and one for the check of its required fields.
 */
#include "invoicing/transmissao/Comprovantes.h"

#include "invoicing/NumeracaoNf.h"

#include "fiscal/base/TZUDaValidador.h"
#include "fiscal/base/lookups/TZUDaExtenso.h"
#include "platform/db/Query.h"
#include "platform/text/Digits.h"

namespace kiv::invoicing::transmissao {

using platform::Decimal;
using platform::db::Query;

namespace {

// One pattern for the money amounts of these papers: thousands grouped, and two decimals even for
// a whole amount.
const QString kValor = QStringLiteral("#,##0.00");

// The company row as trimmed text keyed by lower-case column name. Lookups must therefore use
// lower-case names; a column that does not exist gives an empty string, not an error.
struct Empresa {
    QMap<QString, QString> c;
    [[nodiscard]] QString operator[](const char* nome) const { return c.value(QString::fromLatin1(nome)); }
};

// Copies the single company row into a map, so the query can close while the builders go on
// reading values. With no company row the map stays empty and the company's memos come out blank.
Empresa empresa(platform::db::Connection& conn)
{
    Query q(conn, QStringLiteral("select * from empresa limit 1"));
    q.open();
    Empresa e;
    if (!q.isEmpty())
        for (const auto* f : q.fields())
            e.c.insert(f->fieldName().toLower(), f->asString().trimmed());
    return e;
}

QString cnpjFormatado(const QString& cnpj)
{
    return fiscal::FormatarDocumento(fiscal::TZUDaValTipoDocto::docCNPJ, cnpj);
}

// A null column counts as zero, so sums and differences can be built without testing each field
// first.
Decimal decimal(const Query& q, const char* nome)
{
    const auto& f = q.fieldByName(QString::fromLatin1(nome));
    return f.isNull() ? Decimal() : f.asDecimal();
}

} // namespace

// Picks the mask by the count of digits: 11987654321 becomes "(11) 98765.4321" and 1134567890
// becomes "(11) 3456.7890". Any other length, such as a number with a country code, goes out as it
// was stored, only trimmed.
QString formata_telefone(const QString& t)
{
    // The company's phone may be stored with its mask, be a mobile of eleven digits or be missing: the receipt
    // prints no "() ." for none and drops no digit of a mobile.
    QString d = platform::digitsOf(t);
    if (d.isEmpty())
        return {};
    if (d.size() == 11)
        return QStringLiteral("(") + d.mid(0, 2) + QStringLiteral(") ") + d.mid(2, 5) + QLatin1Char('.') + d.mid(7, 4);
    if (d.size() != 10)
        return t.trimmed();
    return QStringLiteral("(") + d.mid(0, 2) + QStringLiteral(") ") + d.mid(2, 4) + QLatin1Char('.') + d.mid(6, 4);
}

// Returns the slip ready to print, one string per line, laid out for 39 columns. An unknown
// idCaixa gives an empty list, which tells the caller there is nothing to print.
QStringList linhasLancamentoCaixa(platform::db::Connection& conn, int idCaixa, const QString& nomeUsuario)
{
    // The left join keeps a cash entry that has no payment rows. With several payment rows, the
    // slip is built from the first one by id_caixa_modalidades, as the query is never advanced.
    Query q(conn, QStringLiteral("select * from caixa as c left join caixa_modalidades as cm on cm.id_caixa= c.id_caixa"
                                 " where c.id_caixa= :id_caixa order by cm.id_caixa_modalidades"));
    q.setParam(QStringLiteral("id_caixa"), idCaixa);
    q.open();
    QStringList l;
    if (q.isEmpty())
        return l;
    Query m(conn, QStringLiteral("select * from modalidadepag where codigo= :codigo"));
    // Taken from the current row of q, so q must be open and not empty here. A code without a
    // match leaves the "Modalidade" line with its label alone.
    m.setParam(QStringLiteral("codigo"), q.fieldByName(QStringLiteral("id_modalidade_pagamento")).value());
    m.open();
    const QString hifens(39, QLatin1Char('-'));
    const QString fantasia = empresa(conn)["fantasia"];
    l << hifens << QStringLiteral("  COMPROVANTE DE LANÇAMENTO DE CAIXA   ") << hifens;
    // Right-aligns the trade name to column 20: a name of 12 characters gets 8 spaces in front,
    // and one of 20 or more gets none.
    l << QString(std::max<qsizetype>(0, 20 - fantasia.size()), QLatin1Char(' ')) + fantasia;
    // The labels are padded on the left so that their colons fall in the same column; a new label
    // should keep to that width.
    l << QStringLiteral("   Usuário: ") + nomeUsuario;
    l << QStringLiteral("     Caixa: ") + q.fieldByName(QStringLiteral("num_caixa")).asString();
    l << QStringLiteral("      Data: ") + q.fieldByName(QStringLiteral("data")).asDate().toString(QStringLiteral("dd-MM-yyyy"));
    l << QString();
    l << QStringLiteral("      Tipo: ") + q.fieldByName(QStringLiteral("tipo_registro")).asString().trimmed();
    l << QStringLiteral("     Valor: ") + decimal(q, "total").format(kValor);
    // The customer and supplier lines appear only when the entry carries that id. An id whose
    // record is gone still prints the label, with no name after it.
    if (!q.fieldByName(QStringLiteral("id_cliente")).isNull()) {
        Query c(conn, QStringLiteral("select * from clientes where id_cliente=:id_cliente"));
        c.setParam(QStringLiteral("id_cliente"), q.fieldByName(QStringLiteral("id_cliente")).value());
        c.open();
        l << QStringLiteral("   Cliente: ") + (c.isEmpty() ? QString() : c.fieldByName(QStringLiteral("nome")).asString().trimmed());
    }
    if (!q.fieldByName(QStringLiteral("id_fornecedor")).isNull()) {
        Query f(conn, QStringLiteral("select * from fornecedores where codigo=:codigo"));
        f.setParam(QStringLiteral("codigo"), q.fieldByName(QStringLiteral("id_fornecedor")).value());
        f.open();
        l << QStringLiteral("Fornecedor:")
                 + (f.isEmpty() ? QString() : f.fieldByName(QStringLiteral("razao_social")).asString().trimmed());
    }
    const QString obs = q.fieldByName(QStringLiteral("obs")).asString();
    l << QStringLiteral("Modalidade: ") + (m.isEmpty() ? QString() : m.fieldByName(QStringLiteral("descricao")).asString().trimmed());
    l << QStringLiteral("OBS: ") << obs.mid(0, 39) << obs.mid(39, 79) << QString() << QString();
    l << QStringLiteral("Assinatura:_______________________      ");
    return l;
}

// Gathers the receipt in three passes: the items with their sum, the payments with theirs, then
// the order's header and totals. An unknown order still returns a receipt, with the company's data
// and zero amounts.
ComprovanteVenda comprovanteVenda(platform::db::Connection& conn, int numPedido, const Decimal& taxaServico,
                                  bool pdvAberto)
{
    ComprovanteVenda r;
    // The inner join leaves out an item whose product no longer exists, and its total is then
    // missing from totalItens too.
    Query itens(conn, QStringLiteral("select p.codigo_produto, i.num_pedido, p.descricao, i.quantidade, i.preco,"
                                     " i.preco_original, i.desconto, i.total from itens_pedido as i, produtos as p"
                                     " where i.id_produto=p.id_produto and num_pedido=:num_pedido order by i.item_pedido"));
    itens.setParam(QStringLiteral("num_pedido"), numPedido);
    itens.open();
    Decimal totalItens;
    for (itens.first(); !itens.eof(); itens.next()) {
        ItemComprovante i;
        i.codigo_produto = itens.fieldByName(QStringLiteral("codigo_produto")).asString().trimmed();
        i.descricao = itens.fieldByName(QStringLiteral("descricao")).asString().trimmed();
        i.num_pedido = itens.fieldByName(QStringLiteral("num_pedido")).asString();
        i.preco = decimal(itens, "preco");
        i.quantidade = decimal(itens, "quantidade");
        i.total = decimal(itens, "total");
        // The item's discount is a percentage of its list price.
        i.desconto = decimal(itens, "preco_original") * decimal(itens, "desconto") / Decimal(100);
        totalItens += i.total;
        r.itens << i;
    }
    // The fee is kept out of totalItens, because the totals below add it themselves. Summing it
    // with the items would count it twice in memo35. The printed fee line depends on pdvAberto,
    // while memo35 depends on the company's "taxa" setting.
    const Decimal taxa = taxaServico;
    if (pdvAberto && taxa > Decimal())
        r.itens << ItemComprovante {QStringLiteral("TX"), QStringLiteral("TAXA"), QString::number(numPedido), Decimal(1),
                                    taxa, Decimal(), taxa};

    Query ped(conn, QStringLiteral("select num_pedido, data_pedido, c.nome, c.cpf, c.cgc, p.desconto, total_liquido"
                                   " from pedidos as p left join clientes as c on c.id_cliente=p.codigo_cliente"
                                   " where num_pedido=:num_pedido"));
    ped.setParam(QStringLiteral("num_pedido"), numPedido);
    ped.open();
    // Payments are grouped by description, so two cash payments of 30 and 20 on one order print as
    // a single line of 50. The sum of these lines is what memo16 shows as received.
    Query mod(conn, QStringLiteral("select m.descricao, c.num_pedido, sum(cm.valor) as valor from caixa_modalidades as cm"
                                   " left join caixa as c on c.id_caixa=cm.id_caixa"
                                   " left join modalidadepag as m on m.codigo=cm.id_modalidade_pagamento"
                                   " where c.num_pedido= :num_pedido group by m.descricao, c.num_pedido"
                                   " order by m.descricao"));
    mod.setParam(QStringLiteral("num_pedido"), numPedido);
    mod.open();
    Decimal recebido;
    for (mod.first(); !mod.eof(); mod.next()) {
        r.modalidades << ModalidadeComprovante {mod.fieldByName(QStringLiteral("descricao")).asString().trimmed(),
                                                decimal(mod, "valor")};
        recebido += decimal(mod, "valor");
    }
    const Empresa e = empresa(conn);
    Memos& m = r.memos;
    m[QStringLiteral("memo5")] = e["fantasia"];
    m[QStringLiteral("memo11")] = e["endereco"] + QLatin1Char(' ') + e["numero"] + QLatin1Char(' ') + e["complemento"];
    m[QStringLiteral("memo49")] = e["bairro"];
    m[QStringLiteral("memo50")] = e["cidade"] + QLatin1Char(' ') + e["uf"];
    m[QStringLiteral("memo27")] = formata_telefone(e["telefone1"]);
    m[QStringLiteral("memo52")] = cnpjFormatado(e["cnpj"]);
    m[QStringLiteral("memo39")] = QString::number(numPedido);
    // Read once with a guard for the missing order, since memo20 and memo24 are both worked out
    // from it.
    const Decimal liquido = ped.isEmpty() ? Decimal() : decimal(ped, "total_liquido");
    m[QStringLiteral("memo35")] = (e["taxa"] == QLatin1String("SIM") ? totalItens + taxa : totalItens).format(kValor);
    m[QStringLiteral("memo30")] = (ped.isEmpty() ? Decimal() : decimal(ped, "desconto")).format(kValor);
    m[QStringLiteral("memo16")] = recebido.format(kValor);
    // The change: with 120 received, a net total of 100 and a fee of 10, memo20 shows 10.00 and
    // memo24 shows 110.00. It turns negative when less was received than is due.
    m[QStringLiteral("memo20")] = (recebido - liquido - taxa).format(kValor);
    m[QStringLiteral("memo24")] = (liquido + taxa).format(kValor);
    if (!ped.isEmpty()) {
        r.nome = ped.fieldByName(QStringLiteral("nome")).asString().trimmed();
        // CNPJ and CPF are joined with no separator, which reads well as long as the customer has
        // just one of them.
        r.documento = QStringLiteral("CPF/ CNPJ: ") + ped.fieldByName(QStringLiteral("cgc")).asString().trimmed()
                      + ped.fieldByName(QStringLiteral("cpf")).asString().trimmed();
    }
    return r;
}

// Fills the company's memos and the order number first, so an unknown order still gives a partial
// map. In that case the date, amount, amount in words and customer memos are absent, not blank.
Memos notaPromissoria(platform::db::Connection& conn, int numPedido)
{
    Query ped(conn, QStringLiteral("select num_pedido, data_pedido, c.nome, c.cpf, c.cgc, p.desconto, total_liquido"
                                   " from pedidos as p left join clientes as c on c.id_cliente=p.codigo_cliente"
                                   " where num_pedido=:num_pedido"));
    ped.setParam(QStringLiteral("num_pedido"), numPedido);
    ped.open();
    const Empresa e = empresa(conn);
    Memos m;
    m[QStringLiteral("memo5")] = e["fantasia"];
    m[QStringLiteral("memo11")] = e["endereco"] + e["numero"] + e["complemento"];
    m[QStringLiteral("memo49")] = e["bairro"];
    m[QStringLiteral("memo50")] = e["cidade"] + e["uf"];
    m[QStringLiteral("memo52")] = cnpjFormatado(e["cnpj"]);
    m[QStringLiteral("memo53")] = e["inscest"];
    m[QStringLiteral("memo9")] = QString::number(numPedido);
    m[QStringLiteral("memo6")] = e["cnpj"] + QLatin1Char(' ') + e["fantasia"];
    if (ped.isEmpty())
        return m;
    m[QStringLiteral("memo10")] = ped.fieldByName(QStringLiteral("data_pedido")).asString();
    const Decimal liquido = decimal(ped, "total_liquido");
    m[QStringLiteral("memo2")] = liquido.format(kValor);
    // Writes out in words the same net total that memo2 shows in figures, so the two cannot
    // differ. The value has to be set before the text is asked for.
    fiscal::TZUDaExtenso extenso;
    extenso.setValor(liquido);
    m[QStringLiteral("memo3")] = extenso.Texto();
    m[QStringLiteral("memo8")] = ped.fieldByName(QStringLiteral("nome")).asString().trimmed();
    return m;
}

// Returns one slip for each customer name among the order's receivables, and an empty list when
// the order does not exist or has no receivables.
QList<Memos> comprovantesCartao(platform::db::Connection& conn, int numPedido, const QString& conexao)
{
    // The left joins keep an order that has no invoice yet. The rows repeat per transmission, and
    // only the first is read, for the order date and the invoice number.
    Query ped(conn, QStringLiteral("select * from pedidos as p left join nf_saida as n on n.num_pedido=p.num_pedido"
                                   " left join nf_saida_envios as e on n.id_nf_saida=e.id_nf_saida"
                                   " where p.num_pedido=:num_pedido order by e.id_nf_saida_envio"));
    ped.setParam(QStringLiteral("num_pedido"), numPedido);
    ped.open();
    QList<Memos> r;
    if (ped.isEmpty())
        return r;
    Query g(conn, QStringLiteral("select c.nome, count(cr.*) as qtd, sum(cr.valor) as total from contas_receber as cr"
                                 " left join clientes as c on c.id_cliente=cr.id_cliente where num_pedido=:num_pedido"
                                 " group by c.nome order by c.nome"));
    g.setParam(QStringLiteral("num_pedido"), numPedido);
    g.open();
    const QString fantasia = empresa(conn)["fantasia"];
    for (g.first(); !g.eof(); g.next()) {
        const Decimal qtd = Decimal(g.fieldByName(QStringLiteral("qtd")).asInteger());
        const Decimal total = decimal(g, "total");
        // Rounds the instalment to cents and measures what that rounding costs over all
        // instalments. A total of 100 in 3 gives 33.33 each, 99.99 together, so diferenca is
        // -0.01. The division is defined because a group holds at least one receivable, so qtd is
        // never zero.
        const Decimal parcela = Decimal::divide(total, qtd, 2);
        const Decimal diferenca = (qtd * parcela - total).round(2);
        Memos m;
        m[QStringLiteral("memo5")] = fantasia;
        // Any value other than "CONECTADO" identifies the slip by the order number; only when
        // connected does it show the invoice number.
        m[QStringLiteral("memo7")] = conexao != QLatin1String("CONECTADO")
                                         ? QStringLiteral("Ped: ") + QString::number(numPedido)
                                         : QStringLiteral("Nf: ") + ped.fieldByName(QStringLiteral("nnf")).asString();
        m[QStringLiteral("memo8")] = ped.fieldByName(QStringLiteral("data_pedido")).asDate().toString(QStringLiteral("dd/MM/yyyy"));
        m[QStringLiteral("memo1")] = g.fieldByName(QStringLiteral("nome")).asString().trimmed();
        m[QStringLiteral("memo2")] = QStringLiteral("Parcelado em ") + qtd.toString() + QStringLiteral(" vez(es)");
        const Decimal exata = total / qtd;
        // The first instalment absorbs the cents: 100 in 3 prints 1x of 33.34 and 2x of 33.33,
        // which add up to 100. When the division is exact, as 90 in 3, one line of 30.00 is enough
        // and memo4 is emptied.
        if (diferenca != Decimal()) {
            m[QStringLiteral("memo3")] = QStringLiteral(" Em 1x de R$ ") + (exata - diferenca).format(kValor);
            m[QStringLiteral("memo4")] = QStringLiteral("e ") + (qtd - Decimal(1)).format(QStringLiteral("#0"))
                                         + QStringLiteral("x R$ ") + exata.format(kValor);
        } else {
            m[QStringLiteral("memo3")] = QStringLiteral(" de R$ ") + exata.format(kValor);
            m[QStringLiteral("memo4")] = QString();
        }
        r << m;
    }
    return r;
}

// Reads the paper feed from free text: " 12 " gives 12, while empty text, letters or a number too
// large for an int give 0.
int avancoImpressora(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Builds the letter from one transmission row, or returns nullopt when that row does not exist, so
// the caller can tell a missing record from blank fields. The letter's date comes from the caller.
std::optional<Memos> cartaCancelamento(platform::db::Connection& conn, int idNfSaidaEnvio, const QDate& hoje)
{
    Query q(conn, QStringLiteral("select * from nf_saida_envios where id_nf_saida_envio= :id_nf_saida_envio"));
    q.setParam(QStringLiteral("id_nf_saida_envio"), idNfSaidaEnvio);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    const Empresa e = empresa(conn);
    Memos m;
    m[QStringLiteral("memo1")] = e["endereco"];
    m[QStringLiteral("memo2")] = e["fantasia"];
    m[QStringLiteral("memo3")] = e["cnpj"];
    m[QStringLiteral("memo7")] = e["bairro"];
    m[QStringLiteral("memo8")] = e["numero"];
    m[QStringLiteral("memo9")] = e["complemento"];
    m[QStringLiteral("memo10")] = e["cidade"];
    m[QStringLiteral("memo11")] = e["uf"];
    m[QStringLiteral("memo12")] = q.fieldByName(QStringLiteral("nnf")).asString();
    m[QStringLiteral("memo13")] = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    // "Cliente" shows the customer's name; the cancellation's justification is what the row's obs holds.
    Query c(conn, QStringLiteral("select c.nome, a.data from nf_saida as n left join clientes as c on"
                                 " c.id_cliente=(select codigo_cliente from pedidos where num_pedido=n.num_pedido)"
                                 " left join nf_saida_envios as a on a.id_nf_saida=n.id_nf_saida and a.status= :st"
                                 " where n.id_nf_saida= :id order by a.id_nf_saida_envio limit 1"));
    // The status is tested in the join, not in the where clause, so an invoice with no authorized
    // transmission still yields its customer's name. When there are several, the earliest by id
    // gives the date in memo14.
    c.setParam(QStringLiteral("st"), QStringLiteral("AUTORIZADA"));
    c.setParam(QStringLiteral("id"), q.fieldByName(QStringLiteral("id_nf_saida")).value());
    c.open();
    m[QStringLiteral("memo5")] = c.isEmpty() ? QString() : c.fieldByName(QStringLiteral("nome")).asString().trimmed();
    m[QStringLiteral("memo14")] = c.isEmpty() ? QString() : c.fieldByName(QStringLiteral("data")).asDate().toString(QStringLiteral("dd/MM/yyyy"));
    return m;
}

// Passes the company's configured first number to the shared numbering; a null setting or a
// missing company row counts as 0.
int proximo_numero_rps(platform::db::Connection& conn)
{
    Query e(conn, QStringLiteral("select coalesce(nfse_inicial, 0) as nfse_inicial from empresa limit 1"));
    e.open();
    const int inicial = e.isEmpty() ? 0 : e.fieldByName(QStringLiteral("nfse_inicial")).asInteger();
    // The service invoices' numbering, in the one routine every document number comes from.
    return proximoNumero(conn, QStringLiteral("RPS"), 1, inicial);
}

// Returns the message for the first required field that is lacking, or an empty string when the
// invoice is complete. The user is thus told of one field at a time, in the order of the checks.
QString faltaNfServico(platform::db::Connection& conn, int idNfServico)
{
    // The joined codes and the list item's description get their own names, so that "descricao"
    // below can only be the invoice's own description.
    Query q(conn, QStringLiteral("select n.*, c.codigo as codigo_trib_mun, i.codigo as codigo_lista_item_servico,"
                                 " i.descricao as lista_item_servico from nf_servico as n"
                                 " left join codigo_trib_mun as c on n.id_codigo_trib_mun=c.id_codigo_trib_mun"
                                 " left join item_lista_servico as i on n.id_item_lista_servico=i.id_lista_item_servico"
                                 " where id_nf_servico= :id"));
    q.setParam(QStringLiteral("id"), idNfServico);
    q.open();
    // Both tests treat a missing invoice as a missing field. The description check must therefore
    // stay first: it returns for an unknown id before the total is read straight from the row.
    const auto vazio = [&q](const char* c) { return q.isEmpty() || q.fieldByName(QString::fromLatin1(c)).asString().trimmed().isEmpty(); };
    const auto zero = [&q](const char* c) { return q.isEmpty() || q.fieldByName(QString::fromLatin1(c)).asInteger() == 0; };
    if (vazio("descricao"))
        return QStringLiteral("Campo descrição do serviço obrigatório");
    if (q.fieldByName(QStringLiteral("total_servicos")).isNull()
        || q.fieldByName(QStringLiteral("total_servicos")).asDecimal() == Decimal())
        return QStringLiteral("Campo total dos serviços inválido");
    if (zero("id_codigo_trib_mun"))
        return QStringLiteral("Campo código de tributação inválido");
    if (vazio("natureza_operacao"))
        return QStringLiteral("Campo natureza da operação inválido");
    if (zero("id_item_lista_servico"))
        return QStringLiteral("Campo item da lista de serviço inválido");
    return {};
}

} // namespace kiv::invoicing::transmissao
