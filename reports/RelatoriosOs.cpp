/*
 * Builds the reports on the orders of table "os". relatorioOs looks up the fixed definition of the
 * report, joins it with the user's filter in a Contexto and passes that to one builder, which runs
 * its queries and fills layout name, data sets, texts and visible fields; the built-in layout path
 * is derived afterwards. Most builders share condicao, used directly or through ordensDaCondicao
 * as a sub-select, so orders, services and parts of one report cover the same orders. Rows are
 * held in memory, where totals are added up in Decimal and rounded late. A missing choice comes
 * back as a notice in `aviso`, a wrong one as ReportError.
 */
#include "reports/RelatoriosOs.h"

#include "platform/db/Connection.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportError.h"
#include "reports/Sentencas.h"
#include "platform/text/Digits.h"

#include <QHash>
#include <QMap>

namespace kiv::reports {

using finance::relatorios::Conjunto;
using finance::relatorios::Ligacao;
using finance::relatorios::leLinhas;
using platform::Decimal;
using platform::report::MemoryDataSource;
using Dados = std::shared_ptr<MemoryDataSource>;

namespace {

// Turns a UTF-8 literal into a QString, so the accented labels and names survive.
QString L(const char* s) { return QString::fromUtf8(s); }

// Folder of the built-in layouts; relatorioOs adds the model name and ".fr3".
const QString kEmbutidos = QStringLiteral(":/relatorios/embutidos/os/");

QStringList listaAbertas()
{
    return {L("TODOS"), L("ORCAMENTO"), L("AG APROVACAO"), L("NAO AUTORIZADO"), L("AG PARADA"), L("LAVAGEM"), L("BOX"),
            L("GARANTIA"), L("EM SERVICO")};
}

// The joined order row.
const char* const kJuncoesOs = "from os o\n"
                               "left join clientes c on c.id_cliente=o.id_cliente\n"
                               "left join veiculos ve on ve.id_veiculo=o.id_veiculo\n"
                               "left join condicaopag cp on cp.codigo=o.id_condicao_pagto\n"
                               "left join seguradoras sg on sg.id_seguradora=o.id_seguradora\n"
                               "left join msggarantiaos mg on mg.id_msggarantiaos=o.id_mens_garantia\n"
                               "left join vendedores vd on vd.codigo=o.id_vendedor\n"
                               "left join os_status st on st.id_os_status=o.id_os_status";

// The column list has no comma at its end, so a caller that adds columns writes one first. Its
// aliases belong to kJuncoesOs and the two must be used together. The names given here are the
// ones that val() asks for later.
const char* const kColunasOs
    = "select o.id_os, o.situacao, o.data_os, o.data_fechamento, o.previsao_entrega, o.kilometragem, o.numero_controle,"
      " o.ocorrencia, o.laudo_tecnico, o.observacao, o.bruto, o.desconto, o.liquido, o.total_pecas, o.desconto_produto,"
      " o.liquido_geral, o.num_pedido_pecas, o.num_pedido_consumo, o.id_cliente, c.nome as cliente, c.endereco, c.numero,"
      " c.bairro, c.cidade, c.uf, c.cep, c.cpf as cliente_cpf, c.cgc as cliente_cgc, c.telefone1, c.telefone2, c.email,"
      " ve.placa, ve.modelo, ve.ano, ve.cor, ve.fabricante, cp.descricao as condicao, sg.nome as seguradora,"
      " mg.nome as garantia, vd.nome as vendedor, st.descricao as status";

QString dataTexto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Reads a cell by column name, so the builders do not depend on the order of the columns in a
// select.
QVariant val(const Dados& d, int linha, const char* nome) { return d->value(linha, coluna(*d, QLatin1String(nome))); }

// A copy of `d` with more columns computed from each row.
Dados acrescenta(const Dados& d, const QStringList& nomes, const std::function<QVariantList(int)>& calcula)
{
    // The new columns come after the old ones. `calcula` gets the row number in `d` and must
    // return one value per name in `nomes`, in the same order.
    auto out = std::make_shared<MemoryDataSource>(d->fieldNames() + nomes);
    for (int i = 0; i < d->rowCount(); ++i) {
        QVariantList linha;
        for (int c = 0; c < d->fieldNames().size(); ++c)
            linha << d->value(i, c);
        linha << calcula(i);
        out->addRow(std::move(linha));
    }
    return out;
}

// Each 'd' of the pattern takes the next digit and any other character is copied: "12345678" with
// "ddddd-ddd" gives "12345-678". There must be at least as many digits as 'd's; the callers
// compare the length before they call.
QString mascara(const QString& digitos, const QString& modelo)
{
    QString out;
    int k = 0;
    for (const QChar ch : modelo) {
        if (ch == QLatin1Char('d'))
            out += digitos.at(k++);
        else
            out += ch;
    }
    return out;
}

// The CNPJ wins whenever it is not blank; otherwise the CPF is used. The mask needs exactly 14 or
// 11 digits. With another count the text is returned as stored, only trimmed, so an odd entry
// stays readable on the page.
QString cpfCnpj(const QString& cpf, const QString& cnpj)
{
    const QString j = platform::digitsOf(cnpj);
    if (cnpj.trimmed().isEmpty()) {
        const QString f = platform::digitsOf(cpf);
        return f.size() == 11 ? mascara(f, QStringLiteral("ddd.ddd.ddd-dd")) : cpf.trimmed();
    }
    return j.size() == 14 ? mascara(j, QStringLiteral("dd.ddd.ddd/dddd-dd")) : cnpj.trimmed();
}

// Eight digits are printed as 00000-000; anything else stays as stored, without outer blanks.
QString cep(const QString& c)
{
    const QString d = platform::digitsOf(c);
    return d.size() == 8 ? mascara(d, QStringLiteral("ddddd-ddd")) : c.trimmed();
}

// Holds references only and must not outlive the definition and the filter. It is built in
// relatorioOs and passed down within that one call.
struct Contexto {
    const DefinicaoOs& def;
    const FiltroOs& f;
};

// Chooses the date that the period is measured on. Five reports have a fixed date; for the others
// the filter's `fechamento` switches between opening and closing date.
QString colunaPeriodo(RelatorioOs t, bool fechamento)
{
    switch (t) {
    case RelatorioOs::Abertas: return QStringLiteral("o.data_os");
    case RelatorioOs::Fechadas:
    case RelatorioOs::NaoFaturadas:
    case RelatorioOs::Rentabilidade: return QStringLiteral("o.data_fechamento");
    case RelatorioOs::PrevisaoEntrega: return QStringLiteral("o.previsao_entrega");
    default: return fechamento ? QStringLiteral("o.data_fechamento") : QStringLiteral("o.data_os");
    }
}


// The filter condition, in its order: fixed conditions, period, status, customer, seller.
void condicao(Sentenca& s, const Contexto& x)
{
    // Writes the "where" itself, so it has to follow the joins, and what comes after it must start
    // with "and". It relies on the aliases o, st, c, vd and ve of kJuncoesOs, as far as the
    // definition switches on the filters that use them.
    const auto t = x.def.tipo;
    s.linha(QStringLiteral("where 1=1"));
    // The reports not named in these two branches take orders of any situation. Where their period
    // is measured on the closing date, orders without one still drop out, because a comparison
    // with null is not true.
    if (t == RelatorioOs::Abertas || t == RelatorioOs::PrevisaoEntrega) {
        s.linha(QStringLiteral("and o.situacao=:situacao"));
        s.valor(QStringLiteral("situacao"), QStringLiteral("ABERTA"));
    } else if (t == RelatorioOs::Fechadas || t == RelatorioOs::Rentabilidade) {
        s.linha(QStringLiteral("and o.situacao=:situacao"));
        s.valor(QStringLiteral("situacao"), QStringLiteral("FECHADA"));
    }
    const QString col = colunaPeriodo(t, x.f.fechamento);
    // Both ends are inclusive, and %1 is replaced in both places.
    s.linha(QStringLiteral("and %1>=:data_inicio and %1<=:data_fim").arg(col));
    s.data(QStringLiteral("data_inicio"), x.f.inicio);
    s.data(QStringLiteral("data_fim"), x.f.fim);
    // The list depends on the report and on the chosen date. An empty list means that the report
    // has no status filter; its first item means all statuses. Any other text must be in the list,
    // so a mistyped status gives an error and not an empty report.
    const QStringList lista = statusOs(x.def, x.f.fechamento);
    if (!lista.isEmpty() && x.f.status != lista.first()) {
        if (!lista.contains(x.f.status))
            throw platform::report::ReportError(QStringLiteral("Status desconhecido: %1").arg(x.f.status));
        s.linha(QStringLiteral("and st.descricao=:status"));
        s.valor(QStringLiteral("status"), x.f.status);
    }
    // The customer is compared by exact name, so customers who share a name are all included. The
    // definition must allow the filter; otherwise the name is ignored.
    if (x.def.cliente && !x.f.cliente.isEmpty()) {
        s.linha(QStringLiteral("and c.nome=:cliente_nome"));
        s.valor(QStringLiteral("cliente_nome"), x.f.cliente);
    }
    if (x.def.vendedor && !x.f.vendedor.isEmpty()) {
        s.linha(QStringLiteral("and vd.nome=:vendedor_nome"));
        s.valor(QStringLiteral("vendedor_nome"), x.f.vendedor);
    }
    // The plate condition is added even when no plate was chosen; listagens then answers with a
    // notice and prints nothing.
    if (t == RelatorioOs::Placas) {
        s.linha(QStringLiteral("and ve.placa=:placa"));
        s.valor(QStringLiteral("placa"), x.f.placa);
    }
}

// The orders meeting the condition, as a sub-select of their numbers.
void ordensDaCondicao(Sentenca& s, const Contexto& x, const QString& coluna)
{
    // `coluna` is resolved in the outer statement, while inside the brackets the alias o is a new
    // one that hides the outer o. This lets the outer query use the same aliases with its own
    // joins. The caller must already have written a "where" and must not reuse the parameter names
    // that condicao binds, such as data_inicio, data_fim or status.
    s.linha(QStringLiteral("and %1 in (select o.id_os").arg(coluna));
    s.linha(QLatin1String(kJuncoesOs));
    condicao(s, x);
    s.linha(QStringLiteral(")"));
}

// Reads the full order rows that the sheets and lists share, one per order of the condition.
// `ordem` becomes SQL text, and the callers pass fixed column names.
Dados ordens(platform::db::Connection& conn, const Contexto& x, bool soAbertas = false, const QString& ordem = QStringLiteral("o.id_os"))
{
    Sentenca s;
    s.linha(QLatin1String(kColunasOs) + QStringLiteral(","));
    // A sub-select for the single value keeps the statement at one row per order. An order without
    // consumables gets null.
    s.linha(QStringLiteral("(select pc.total_liquido from pedidos pc where pc.num_pedido=o.num_pedido_consumo) as consumo_liquido"));
    s.linha(QLatin1String(kJuncoesOs));
    condicao(s, x);
    // Narrows the same condition to open orders. The parameter has a name of its own because
    // condicao may already have bound "situacao".
    if (soAbertas) {
        s.linha(QStringLiteral("and o.situacao=:aberta"));
        s.valor(QStringLiteral("aberta"), QStringLiteral("ABERTA"));
    }
    s.linha(QStringLiteral("order by ") + ordem);
    return leLinhas(conn, s);
}

// Writes the two heading texts that most reports share: the name in upper case, and the title
// followed by the period. The titles therefore end with "Periodo: ".
void cabecalho(DadosRelatorio& d, const Contexto& x, const QString& titulo)
{
    d.textos.insert(QStringLiteral("memo5"), x.f.fantasia.toUpper());
    d.textos.insert(QStringLiteral("memo12"), titulo + dataTexto(x.f.inicio) + QStringLiteral(" a ") + dataTexto(x.f.fim));
}

// --- the per-order sheet and the lists ---

// Parts (`pecas`) or consumables of the orders: one row per item, with the order it belongs to.
Dados itensDasOrdens(platform::db::Connection& conn, const Contexto& x, bool pecas)
{
    Sentenca s;
    s.linha(QStringLiteral("select o.id_os, i.num_pedido, i.id_produto, i.codigo_marca, i.total, i.item_pedido, i.quantidade, i.preco,"
                           " i.preco_original, i.desconto, pr.codigo_produto, pr.descricao, m.marca"));
    // Parts and consumables are items of two different sales orders, both linked from the service
    // order. This column decides which of them is read.
    s.linha(QStringLiteral("from os o join itens_pedido i on i.num_pedido=o.%1").arg(pecas ? L("num_pedido_pecas") : L("num_pedido_consumo")));
    s.linha(QStringLiteral("left join produtos pr on pr.id_produto=i.id_produto"));
    s.linha(QStringLiteral("left join marca m on m.codigo=i.codigo_marca"));
    s.linha(QStringLiteral("where 1=1"));
    // Leaves out the one product that the company row names in id_produto_os. If that setting is
    // null, "is distinct from" still keeps the real products, where "<>" would remove all of them.
    if (pecas)
        s.linha(QStringLiteral("and i.id_produto is distinct from (select e.id_produto_os from empresa e limit 1)"));
    // With the consumables switched off the query still runs but matches nothing, so totals and
    // sheet can treat the result like any other.
    if (!pecas && !x.f.consumo)
        s.linha(QStringLiteral("and false"));
    ordensDaCondicao(s, x, QStringLiteral("o.id_os"));
    s.linha(QStringLiteral("order by o.id_os, i.item_pedido"));
    return leLinhas(conn, s);
}

// One row per service line and event; the line's columns only on its row without event or with the start.
Dados servicosComEventos(platform::db::Connection& conn, const Contexto& x, bool liquido, const QString& restricao = {},
                         const std::function<void(Sentenca&)>& valores = {})
{
    Sentenca s;
    // True for a line without events and for each of its INICIO rows. A line with INICIO, PARADA
    // and FINALIZADO gives three rows, and only the first shows description, price and technician;
    // the other two show just the event.
    const QString inicio = QStringLiteral("(e.id_os_evento is null or e.evento=:inicio)");
    // The net price takes off the order's percentage: 200 with a discount of 10 gives 180. A null
    // discount counts as 0.
    const QString preco = liquido ? QStringLiteral("s.preco-s.preco*coalesce(o.desconto,0)/100") : QStringLiteral("s.preco");
    s.linha(QStringLiteral("select s.id_os, s.id_tecnico, e.id_os_evento,"));
    // The order and technician ids above stay filled on each row, because the rows are linked to
    // their order by them. The line's own cells depend on the start condition.
    s.linha(QStringLiteral("case when %1 then s.id_os_servico end as id_os_servico,"
                           " case when %1 then s.item_os end as item_os, case when %1 then s.descricao end as descricao,"
                           " case when %1 then %2 end as preco, case when %1 then s.quantidade end as quantidade,"
                           " case when %1 then s.lado end as lado, case when %1 then t.nome end as tecnico,"
                           " case when %1 then s.status end as status,"
                           " case when %1 and s.status=:rejeitado then 'S' else 'N' end as rejeitado,")
                .arg(inicio, preco));
    s.valor(QStringLiteral("rejeitado"), QStringLiteral("REJEITADO"));
    s.linha(QStringLiteral("e.evento, e.data, e.horas"));
    s.linha(QStringLiteral("from os_servicos s join os o on o.id_os=s.id_os"));
    s.linha(QStringLiteral("left join os_eventos e on e.id_os_servico=s.id_os_servico"));
    s.linha(QStringLiteral("left join tecnicos t on t.codigo=s.id_tecnico"));
    s.linha(QStringLiteral("where 1=1"));
    s.valor(QStringLiteral("inicio"), QStringLiteral("INICIO"));
    // Without events the same condition is used as a filter, so the rows that would show only an
    // event are not read.
    if (!x.f.eventos)
        s.linha(QStringLiteral("and ") + inicio);
    // Further conditions from the caller. `valores` may bind parameters and may also add lines, so
    // it has to run here, after the "where" and before the order sub-select.
    if (!restricao.isEmpty())
        s.linha(restricao);
    if (valores)
        valores(s);
    ordensDaCondicao(s, x, QStringLiteral("s.id_os"));
    // Events follow in the order of their ids within each line, which keeps the row with the
    // line's cells together with its later events.
    s.linha(QStringLiteral("order by s.id_os, s.item_os, s.id_os_servico, e.id_os_evento"));
    return leLinhas(conn, s);
}

// The plate sheet's lines: one per line with its latest event; order cells on item 1 only.
Dados servicosDaPlaca(platform::db::Connection& conn, const Contexto& x)
{
    // Unlike servicosComEventos this gives exactly one row per service line, so quantities and
    // prices can be read without skipping repeated rows.
    Sentenca s;
    s.linha(QStringLiteral("select s.id_os, s.item_os, s.descricao, s.preco, s.quantidade, s.lado, s.status, s.box, t.nome as tecnico,"
                           " case when s.status=:rejeitado then 'S' else 'N' end as rejeitado,"));
    s.valor(QStringLiteral("rejeitado"), QStringLiteral("REJEITADO"));
    // Number, status and date of the order are null on the lines after item 1, so the printed
    // table shows them once.
    s.linha(QStringLiteral("case when s.item_os=1 then o.id_os end as os, case when s.item_os=1 then st.descricao end as status_os,"
                           " case when s.item_os=1 then o.data_os end as data_os,"));
    s.linha(QStringLiteral("e.evento, e.data, e.horas"));
    s.linha(QStringLiteral("from os_servicos s join os o on o.id_os=s.id_os"));
    s.linha(QStringLiteral("left join os_status st on st.id_os_status=o.id_os_status"));
    s.linha(QStringLiteral("left join tecnicos t on t.codigo=s.id_tecnico"));
    // The highest event id is taken as the latest event. The condition sits in the left join, so a
    // line without events is kept with empty event cells.
    s.linha(QStringLiteral("left join os_eventos e on e.id_os_evento=(select max(e2.id_os_evento) from os_eventos e2"
                           " where e2.id_os_servico=s.id_os_servico)"));
    s.linha(QStringLiteral("where 1=1"));
    ordensDaCondicao(s, x, QStringLiteral("s.id_os"));
    s.linha(QStringLiteral("order by s.id_os, s.item_os"));
    return leLinhas(conn, s);
}

// Per order the sum of a column of its rows in `itens`.
QHash<qint64, Decimal> somaPorOrdem(const Dados& itens, const char* coluna)
{
    // The first access creates a zero entry for an order. Orders without items get no entry, and
    // reading them with value() gives a default Decimal.
    QHash<qint64, Decimal> out;
    for (int i = 0; i < itens->rowCount(); ++i)
        out[val(itens, i, "id_os").toLongLong()] += decimalDe(val(itens, i, coluna));
    return out;
}

// Chooses where the gross total comes from. Itens takes the parts at their original price from the
// item rows; Ordens and ListaFechadas use the sums stored in the order, with and without the
// product discount added.
enum class Soma { Itens, Ordens, ListaFechadas };

// The totals table: labels and values, as the window and layout add them up.
Dados totais(const Dados& os, const Dados& pecas, const Dados& consumo, Soma modo, bool todas, bool semRotuloPecas = false)
{
    // All sums are first collected from the three tables, then `modo` picks the four main figures
    // from them. Consumables are shown in a row of their own and do not enter the gross or net
    // total.
    Decimal bruto, descServ, descPecas, liquido, totPecas, totConsumo, totServ, brutoPecas;
    for (int i = 0; i < pecas->rowCount(); ++i) {
        // Original price times quantity against the item's total gives the discount on parts: 2 at
        // 50 with a total of 90 make 100 gross, so 10 is discount.
        brutoPecas += decimalDe(val(pecas, i, "preco_original")) * decimalDe(val(pecas, i, "quantidade"));
        totPecas += decimalDe(val(pecas, i, "total"));
    }
    for (int i = 0; i < consumo->rowCount(); ++i)
        totConsumo += decimalDe(val(consumo, i, "total"));
    Decimal somaBruto, somaLiquido, somaGeral, somaPecasOs, somaDescProd, somaDescPerc;
    for (int i = 0; i < os->rowCount(); ++i) {
        const Decimal b = decimalDe(val(os, i, "bruto"));
        somaBruto += b;
        somaLiquido += decimalDe(val(os, i, "liquido"));
        somaGeral += decimalDe(val(os, i, "liquido_geral"));
        somaPecasOs += decimalDe(val(os, i, "total_pecas"));
        somaDescProd += decimalDe(val(os, i, "desconto_produto"));
        // The order's discount is a percentage of its gross value: 10 on 200 adds 20. The division
        // keeps ten decimals, so the rounding is left to the end.
        somaDescPerc += Decimal::divide(decimalDe(val(os, i, "desconto")), Decimal(100), 10) * b;
    }
    totServ = somaLiquido;
    switch (modo) {
    // Here the parts discount is the difference between original and charged item values, and the
    // service discount comes from the percentages.
    case Soma::Itens:
        bruto = brutoPecas + somaBruto;
        descServ = somaDescPerc;
        descPecas = brutoPecas - totPecas;
        liquido = somaGeral;
        break;
    // The service discount is the gap between the orders' gross and net service values. The
    // product discount is added to the parts total to get back to the value before discount.
    case Soma::Ordens:
        bruto = somaBruto + somaPecasOs + somaDescProd;
        descServ = somaBruto - somaLiquido;
        descPecas = somaDescProd;
        liquido = somaGeral;
        break;
    // Differs from the branch above only in the gross total, which leaves out the product
    // discount.
    case Soma::ListaFechadas:
        bruto = somaBruto + somaPecasOs;
        descServ = somaBruto - somaLiquido;
        descPecas = somaDescProd;
        liquido = somaGeral;
        break;
    }
    auto out = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("rotulo"), QStringLiteral("valor")});
    // Rounding to cents happens only when a row is written, so the rounding differences of single
    // orders do not add up.
    auto linha = [&](const char* r, const Decimal& v) { out->addRow({L(r), QVariant::fromValue(v.round(2, platform::RoundingMode::HalfUp))}); };
    linha("Total Bruto:", bruto);
    linha("Total Desconto Serviços:", descServ);
    linha("Total Desconto Peças:", descPecas);
    linha("Total Liquido:", liquido);
    // The plate sheet gets its parts total in a row without a label, and this case takes
    // precedence over `todas`.
    if (semRotuloPecas) {
        out->addRow({QString(), QVariant::fromValue(totPecas)});
    } else if (todas) {
        linha("Total Peças:", totPecas);
        linha("Total Mat Consumo:", totConsumo);
        linha("Total Serviços:", totServ);
    }
    return out;
}

// The order row with the masked documents and each order's item totals.
Dados ordensDaFicha(const Dados& os, const Dados& pecas, const Dados& consumo)
{
    // The sums are prepared once per table, so the rows below need a lookup and no search through
    // the items.
    const auto p = somaPorOrdem(pecas, "total");
    const auto c = somaPorOrdem(consumo, "total");
    return acrescenta(os, {QStringLiteral("cpf_cnpj"), QStringLiteral("cep_mascara"), QStringLiteral("total_itens_pecas"),
                           QStringLiteral("total_itens_consumo")},
                      [&](int i) -> QVariantList {
                          // Orders without parts or consumables find no entry in the sums and show
                          // a zero total.
                          const qint64 id = val(os, i, "id_os").toLongLong();
                          return {cpfCnpj(val(os, i, "cliente_cpf").toString(), val(os, i, "cliente_cgc").toString()),
                                  cep(val(os, i, "cep").toString()), QVariant::fromValue(p.value(id)),
                                  QVariant::fromValue(c.value(id))};
                      });
}

// The order texts that print: heading and body per order; the closed-order sheet prints all three.
Dados textosDasOrdens(const Dados& os, bool fechadas)
{
    auto out = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("id_os"), QStringLiteral("titulo"), QStringLiteral("texto")});
    struct T {
        const char* coluna;
        const char* titulo;
        const char* tituloFechadas;
    };
    // Each entry names the order column and its two headings: the usual one and the one for closed
    // orders. The order of the entries is the order on the page.
    static const T ts[] = {{"ocorrencia", "Ocorrencia", "Ocorrência:"}, {"laudo_tecnico", "Laudo Técnico", "Laudo Técnico:"},
                           {"observacao", "Observação", "OBS:"}};
    for (int i = 0; i < os->rowCount(); ++i)
        for (const T& t : ts) {
            const QVariant v = val(os, i, t.coluna);
            // A null text is left out with its heading. The closed-order sheet keeps it, so its
            // three headings appear even with nothing below them.
            if (v.isNull() && !fechadas)
                continue;
            out->addRow({val(os, i, "id_os"), L(fechadas ? t.tituloFechadas : t.titulo), v.toString()});
        }
    return out;
}

// Fills the detailed sheet, layout os_analitico, for the reports that offer "ANALITICO". It takes
// the order rows from the caller and reads services, parts and consumables itself with the same
// condition. `soma`, `todas` and `semRotuloPecas` only shape the totals table.
void ficha(platform::db::Connection& conn, DadosRelatorio& d, const Contexto& x, const Dados& os, Soma soma, bool todas,
           bool semRotuloPecas)
{
    const bool placas = x.def.tipo == RelatorioOs::Placas;
    // The plate report shows each line with its latest event; the other reports list the events
    // one by one if the filter asks for them.
    const Dados servicos = placas ? servicosDaPlaca(conn, x) : servicosComEventos(conn, x, false);
    const Dados pecas = itensDasOrdens(conn, x, true);
    const Dados consumo = itensDasOrdens(conn, x, false);
    const Dados fichaOs = ordensDaFicha(os, pecas, consumo);
    d.modelo = QStringLiteral("os_analitico");
    d.conjuntos << Conjunto {QStringLiteral("frxDBOs"), fichaOs};
    // Header and footer bands of the sections need a data set each, but all of them print from the
    // same order rows. The footers find their totals in the columns that ordensDaFicha added.
    for (const char* a : {"frxDBCabServicos", "frxDBRodServicos", "frxDBCabPecas", "frxDBRodPecas", "frxDBCabConsumo", "frxDBRodConsumo",
                          "frxDBRodOs"})
        d.conjuntos << Conjunto {QLatin1String(a), fichaOs};
    d.conjuntos << Conjunto {QStringLiteral("frxDBTextos"), textosDasOrdens(os, x.def.tipo == RelatorioOs::Fechadas)};
    // The closed-order sheet rules off each text.
    d.visiveis.insert(QStringLiteral("linTexto"), x.def.tipo == RelatorioOs::Fechadas);
    d.conjuntos << Conjunto {QStringLiteral("frxDBservicos"), servicos};
    d.conjuntos << Conjunto {QStringLiteral("frxDBPedidos"), pecas};
    d.conjuntos << Conjunto {QStringLiteral("frxDBMateriais"), consumo};
    d.conjuntos << Conjunto {QStringLiteral("frxDBTotais"), totais(os, pecas, consumo, soma, todas, semRotuloPecas)};
    // The event fields are shown or hidden by the same flag that limits the rows in
    // servicosComEventos. For plates the event is read in any case, and only this flag hides it.
    for (const char* b : {"memEvento", "memData", "memHora", "cabEvento", "cabData", "cabHora"})
        d.visiveis.insert(QLatin1String(b), x.f.eventos);
    // Hiding the three bands goes with the empty result that itensDasOrdens gives when consumables
    // are off.
    for (const char* b : {"DetailCabConsumo", "DetailConsumo", "DetailRodConsumo"})
        d.visiveis.insert(QLatin1String(b), x.f.consumo);
    // The plate sheet's consumables footer is the consumables order's own total.
    d.visiveis.insert(QStringLiteral("memRodConsumoItens"), !placas);
    // Exactly one of the two footer fields is visible: the sum of the items, or the total of the
    // consumables order for plates.
    d.visiveis.insert(QStringLiteral("memRodConsumoPedido"), placas);
}

// Fills the short list with one line per order. The parts are read only for the totals table.
void lista(platform::db::Connection& conn, DadosRelatorio& d, const Contexto& x, const Dados& os, Soma soma, bool fechamento)
{
    const Dados pecas = itensDasOrdens(conn, x, true);
    // An empty table with the columns that the totals need. No consumables are read, and with
    // `todas` false no row for them is printed.
    const Dados consumo = std::make_shared<MemoryDataSource>(QStringList {QStringLiteral("id_os"), QStringLiteral("total")});
    d.modelo = QStringLiteral("os_lista");
    d.conjuntos << Conjunto {QStringLiteral("frxDBOs"), os};
    d.conjuntos << Conjunto {QStringLiteral("frxDBTotais"), totais(os, pecas, consumo, soma, false)};
    for (const char* b : {"cabFechamento", "memFechamento"})
        d.visiveis.insert(QLatin1String(b), fechamento);
}

// Handles the five reports with a choice of layouts. An unknown layout or status throws; a missing
// customer or plate returns early with a notice and without a model or data sets, so `aviso` has
// to be looked at before printing.
ResultadoOs listagens(platform::db::Connection& conn, const Contexto& x)
{
    ResultadoOs out;
    Relatorio& r = out.relatorio;
    DadosRelatorio& d = r.dados;
    const auto t = x.def.tipo;
    // No choice means the first layout of the definition. A definition with an empty list fails
    // the next check, so each report sent here needs at least one layout.
    const QString layout = x.f.layout.isEmpty() ? x.def.layouts.value(0) : x.f.layout;
    if (!x.def.layouts.contains(layout))
        throw platform::report::ReportError(QStringLiteral("Layout desconhecido: %1").arg(layout));
    // This query comes before the two notices, so a wrong status raises its error even when the
    // customer or plate is also missing.
    const Dados os = ordens(conn, x);
    if (t == RelatorioOs::Clientes && x.f.cliente.isEmpty()) {
        out.aviso = QStringLiteral("Escolha um cliente para gerar o relatório");
        return out;
    }
    if (t == RelatorioOs::Placas && x.f.placa.isEmpty()) {
        out.aviso = QStringLiteral("Escolha uma placa para gerar o relatório");
        return out;
    }
    QString titulo = x.def.titulo;
    const bool analitico = layout == QLatin1String("ANALITICO");
    switch (t) {
    case RelatorioOs::Geradas:
        if (analitico)
            ficha(conn, d, x, os, Soma::Itens, true, false);
        else if (layout == QLatin1String("RESUMO"))
            lista(conn, d, x, os, Soma::Itens, true);
        else {
            // The insurer list, by opening date.
            titulo = QStringLiteral("Relação Lista Seguradora     Periodo: ");
            d.modelo = QStringLiteral("os_seguradora");
            // The same orders are read again because this layout needs them by opening date. The
            // order number settles equal dates.
            d.conjuntos << Conjunto {QStringLiteral("frxDBOs"), ordens(conn, x, false, QStringLiteral("o.data_os, o.id_os"))};
        }
        break;
    case RelatorioOs::Abertas:
        if (analitico)
            ficha(conn, d, x, os, Soma::Ordens, true, false);
        else
            lista(conn, d, x, os, Soma::Ordens, false);
        break;
    case RelatorioOs::Fechadas:
        if (analitico)
            ficha(conn, d, x, os, Soma::Ordens, true, false);
        else
            lista(conn, d, x, os, Soma::ListaFechadas, true);
        break;
    case RelatorioOs::Clientes:
        if (analitico) {
            ficha(conn, d, x, os, Soma::Ordens, true, false);
        } else {
            // Every order of the first order's customer, of any date and status.
            Sentenca s;
            s.linha(QStringLiteral("select o.id_os, o.data_os, o.data_fechamento, st.descricao as status, ve.placa, ve.modelo, ve.cor"));
            // Both joins are strict here, so orders without a status or a vehicle do not show in
            // this layout.
            s.linha(QStringLiteral("from os o join os_status st on st.id_os_status=o.id_os_status"
                                   " join veiculos ve on ve.id_veiculo=o.id_veiculo"));
            s.linha(QStringLiteral("where o.id_cliente=:id_cliente order by o.id_os"));
            // If no order met the condition, -1 is bound as the customer, so the statement stays
            // valid and the list comes out empty.
            s.valor(QStringLiteral("id_cliente"), os->rowCount() ? val(os, 0, "id_cliente") : QVariant(-1));
            d.modelo = QStringLiteral("os_fluxo_placas");
            d.conjuntos << Conjunto {QStringLiteral("frxDBFluxo"), leLinhas(conn, s)};
            d.textos.insert(QStringLiteral("memNomeCliente"), x.f.cliente);
        }
        break;
    case RelatorioOs::Placas:
        if (analitico) {
            ficha(conn, d, x, os, Soma::Itens, false, true);
        } else {
            // The open orders are a part of the orders already in `os`: the same condition with
            // the open situation added.
            const Dados abertas = ordens(conn, x, true);
            const Dados servicos = servicosDaPlaca(conn, x);
            const Dados pecas = itensDasOrdens(conn, x, true);
            // Per order its lines on the left and its parts on the right, row by row.
            auto lado = std::make_shared<MemoryDataSource>(
                QStringList {QStringLiteral("id_os"), QStringLiteral("data_os"), QStringLiteral("os"), QStringLiteral("status_os"),
                             QStringLiteral("servico"), QStringLiteral("qtd_servico"), QStringLiteral("rejeitado"),
                             QStringLiteral("peca"), QStringLiteral("qtd_peca")});
            // For each order the row numbers of its services and parts are gathered first, then
            // both lists are written side by side. Three services and one part give three rows,
            // with the part on the first. An order with neither gives no row.
            for (int i = 0; i < os->rowCount(); ++i) {
                const QVariant id = val(os, i, "id_os");
                QList<int> ls, ps;
                for (int k = 0; k < servicos->rowCount(); ++k)
                    if (val(servicos, k, "id_os") == id)
                        ls << k;
                for (int k = 0; k < pecas->rowCount(); ++k)
                    if (val(pecas, k, "id_os") == id)
                        ps << k;
                // The longer list decides the number of rows. Its cells follow the column order
                // given above, so the service half must be filled even when only parts are left.
                for (int k = 0; k < std::max(ls.size(), ps.size()); ++k) {
                    QVariantList linha {id};
                    if (k < ls.size())
                        linha << val(servicos, ls[k], "data_os") << val(servicos, ls[k], "os") << val(servicos, ls[k], "status_os")
                              << val(servicos, ls[k], "descricao") << val(servicos, ls[k], "quantidade") << val(servicos, ls[k], "rejeitado");
                    else
                        linha << QVariant() << QVariant() << QVariant() << QVariant() << QVariant() << QStringLiteral("N");
                    if (k < ps.size())
                        linha << val(pecas, ps[k], "descricao") << val(pecas, ps[k], "quantidade");
                    lado->addRow(std::move(linha));
                }
            }
            d.modelo = QStringLiteral("os_placas_simples");
            d.conjuntos << Conjunto {QStringLiteral("frxDBAbertas"), abertas};
            d.conjuntos << Conjunto {QStringLiteral("frxDBOs"), os};
            d.conjuntos << Conjunto {QStringLiteral("frxDBSimples"), lado};
        }
        break;
    default:
        break;
    }
    // Reached only when a report was filled; the early returns above leave the headings unset.
    // `titulo` may have been replaced by the insurer list.
    cabecalho(d, x, titulo);
    return out;
}

// --- work time ---

// The time of a line, on the rows of the line and each of its start events (or the one row of a line
// never started): with a start and a finish, every start-to-finish pair; otherwise, on its first row
// only, the standard time less the pauses that were taken up again, never below 0.
const char* const kTemPar = "(i.id_os_evento is not null and exists (select 1 from os_eventos f0"
                            " where f0.id_os_servico=s.id_os_servico and f0.evento=:fim0))";

// Start 22:00 and finish 01:00 the next day give one day, 1440, plus -21 hours, -1260: 180
// minutes. Without a finish, a standard of 2 h 30 min is 150; a pause from 10:00 taken up again at
// 10:20 leaves 130. The first REINICIO at or after the pause ends it. A pause without one gives
// null, which the sum skips.
const char* const kMinutosLinha
    = "case when %1 then"
      " (select sum((f.data-i.data)*24*60 + extract(hour from f.horas-i.horas)*60 + extract(minute from f.horas-i.horas))"
      " from os_eventos f where f.id_os_servico=s.id_os_servico and f.evento=:fim)"
      " else greatest(coalesce(sv.horas,0)*60 + coalesce(sv.minutos,0) - coalesce((select sum(floor(extract(epoch from"
      " (select min(r.data+r.horas) from os_eventos r where r.id_os_servico=p.id_os_servico and r.evento=:reinicio"
      " and r.data+r.horas>=p.data+p.horas) - (p.data+p.horas))/60)) from os_eventos p"
      " where p.id_os_servico=s.id_os_servico and p.evento=:parada), 0), 0) end";

// Puts the pair condition into the expression. The result uses the aliases s, sv and i and the
// parameters of juncoesMinutos, so it is only valid together with that function.
QString minutosLinha() { return QString::fromLatin1(kMinutosLinha).arg(QLatin1String(kTemPar)); }

// Writes the joins, the "where" and the bound values for minutosLinha(). The caller writes the
// select before it and adds further conditions with "and" after it. Lines without a known service
// are left out by the strict join, since they have no standard time.
void juncoesMinutos(Sentenca& s)
{
    s.linha(QStringLiteral("from os_servicos s join servicos sv on sv.codigo=s.id_servico"));
    s.linha(QStringLiteral("left join os o on o.id_os=s.id_os"));
    // Gives one row per start event and one row without an event for a line never started. The
    // time expression is evaluated on each of these rows and then added up.
    s.linha(QStringLiteral("left join os_eventos i on i.id_os_servico=s.id_os_servico and i.evento=:inicio"));
    // Rejected lines take no time into account; a line with a null status still counts.
    s.linha(QStringLiteral("where s.status is distinct from :rejeitado"));
    // A line without a finish counts once, on its first start.
    s.linha(QStringLiteral("and (%1 or i.id_os_evento is null or i.id_os_evento=(select min(i2.id_os_evento) from os_eventos i2"
                           " where i2.id_os_servico=s.id_os_servico and i2.evento=:inicio2))")
                .arg(QString::fromLatin1(kTemPar).replace(QLatin1String(":fim0"), QLatin1String(":fim1"))));
    // A value used in several places is bound under a separate name for each of them. fim, fim0
    // and fim1 carry the same word and must be changed together.
    s.valor(QStringLiteral("inicio"), QStringLiteral("INICIO"));
    s.valor(QStringLiteral("inicio2"), QStringLiteral("INICIO"));
    s.valor(QStringLiteral("fim"), QStringLiteral("FINALIZADO"));
    s.valor(QStringLiteral("fim0"), QStringLiteral("FINALIZADO"));
    s.valor(QStringLiteral("fim1"), QStringLiteral("FINALIZADO"));
    s.valor(QStringLiteral("parada"), QStringLiteral("PARADA"));
    s.valor(QStringLiteral("reinicio"), QStringLiteral("REINICIO"));
    s.valor(QStringLiteral("rejeitado"), QStringLiteral("REJEITADO"));
}

// Adds the minutes as readable text. Fractions of a minute are cut, not rounded: 125.7 prints as 2
// hours and 5 minutes.
Dados comTempo(const Dados& d)
{
    return acrescenta(d, {QStringLiteral("tempo")}, [&](int i) -> QVariantList {
        return {horasMinutos(static_cast<qint64>(decimalDe(val(d, i, "minutos")).toDouble()))};
    });
}

// The fractions are added first and cut at the end, so the total can be higher than the sum of the
// printed rows: twice 10.6 gives 21, though each row shows 10.
qint64 somaMinutos(const Dados& d)
{
    Decimal t;
    for (int i = 0; i < d->rowCount(); ++i)
        t += decimalDe(val(d, i, "minutos"));
    return static_cast<qint64>(t.toDouble());
}

// Prints the orders of the condition with their working time. The minutes are a second data set,
// which holds only orders with at least one countable line, and the total is taken from it.
ResultadoOs horas(platform::db::Connection& conn, const Contexto& x)
{
    ResultadoOs out;
    DadosRelatorio& d = out.relatorio.dados;
    d.modelo = QStringLiteral("os_horas");
    const Dados os = ordens(conn, x);
    Sentenca s;
    // One row per order: the minutes of its lines and starts are summed by the database.
    s.linha(QStringLiteral("select s.id_os, sum(%1) as minutos").arg(minutosLinha()));
    juncoesMinutos(s);
    ordensDaCondicao(s, x, QStringLiteral("s.id_os"));
    s.linha(QStringLiteral("group by s.id_os order by s.id_os"));
    const Dados minutos = comTempo(leLinhas(conn, s));
    d.conjuntos << Conjunto {QStringLiteral("frxDBOs"), os} << Conjunto {QStringLiteral("frxDBMinutos"), minutos};
    d.textos.insert(QStringLiteral("memTempoTotal"), horasMinutos(somaMinutos(minutos)));
    cabecalho(d, x, x.def.titulo);
    return out;
}

// Sums the working time per day. It does not use condicao, so status, customer and seller have no
// effect here; the period is applied to the work and not to the order.
ResultadoOs horasDia(platform::db::Connection& conn, const Contexto& x)
{
    ResultadoOs out;
    DadosRelatorio& d = out.relatorio.dados;
    d.modelo = QStringLiteral("os_horas_dia");
    Sentenca s;
    // Time belongs to the day of the start event, even when the work ends on a later day. A line
    // never started falls on the day of its order.
    s.linha(QStringLiteral("select coalesce(i.data, o.data_os) as dat, sum(%1) as minutos").arg(minutosLinha()));
    juncoesMinutos(s);
    // The two halves match the two cases of the day above. Without the second, the standard time
    // of lines never started would be missing.
    s.linha(QStringLiteral("and ((i.data>=:data_inicio and i.data<=:data_fim)"
                           " or (i.id_os_evento is null and o.data_os>=:data_inicio2 and o.data_os<=:data_fim2))"));
    s.data(QStringLiteral("data_inicio"), x.f.inicio);
    s.data(QStringLiteral("data_fim"), x.f.fim);
    s.data(QStringLiteral("data_inicio2"), x.f.inicio);
    s.data(QStringLiteral("data_fim2"), x.f.fim);
    s.linha(QStringLiteral("group by coalesce(i.data, o.data_os) order by 1"));
    const Dados dias = comTempo(leLinhas(conn, s));
    d.conjuntos << Conjunto {QStringLiteral("frxDBDias"), dias};
    d.textos.insert(QStringLiteral("memTempoTotal"), horasMinutos(somaMinutos(dias)));
    cabecalho(d, x, x.def.titulo);
    return out;
}

// --- simple lists ---

ResultadoOs previsaoEntrega(platform::db::Connection& conn, const Contexto& x)
{
    // A single query is enough: the shared condition already restricts this report to open orders
    // and to the expected delivery date, and only the sorting differs.
    ResultadoOs out;
    DadosRelatorio& d = out.relatorio.dados;
    d.modelo = QStringLiteral("os_previsao_entrega");
    d.conjuntos << Conjunto {QStringLiteral("frxDBOs"), ordens(conn, x, false, QStringLiteral("o.previsao_entrega, o.id_os"))};
    cabecalho(d, x, x.def.titulo);
    return out;
}

// Lists the orders closed in the period with a mark for billed services and one for billed parts.
// The marks are columns and do not filter, so an order with "SIM" in both is listed as well.
ResultadoOs naoFaturadas(platform::db::Connection& conn, const Contexto& x)
{
    ResultadoOs out;
    DadosRelatorio& d = out.relatorio.dados;
    d.modelo = QStringLiteral("os_nao_faturadas");
    Sentenca s;
    // One row per order: the marks ask whether any authorised invoice exists.
    s.linha(QStringLiteral("select o.id_os, o.data_os, o.data_fechamento, c.nome as cliente, ve.placa, ve.modelo, o.liquido,"
                           " pp.total_liquido as total_pecas_pedido,"));
    s.linha(QStringLiteral("case when exists (select 1 from nf_servico ns where ns.id_os=o.id_os and ns.status=:autorizada)"
                           " then 'SIM' else 'NAO' end as fat_serv,"));
    s.linha(QStringLiteral("case when exists (select 1 from nf_saida n join nf_saida_envios en on en.id_nf_saida=n.id_nf_saida"
                           " where n.num_pedido=o.num_pedido_pecas and en.status=:autorizada2) then 'SIM' else 'NAO' end as fat_pecas"));
    s.valor(QStringLiteral("autorizada"), QStringLiteral("AUTORIZADA"));
    s.valor(QStringLiteral("autorizada2"), QStringLiteral("AUTORIZADA"));
    s.linha(QLatin1String(kJuncoesOs));
    // This join must stand between kJuncoesOs and condicao, because the latter opens the "where".
    s.linha(QStringLiteral("left join pedidos pp on pp.num_pedido=o.num_pedido_pecas"));
    condicao(s, x);
    s.linha(QStringLiteral("order by o.id_os"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBOs"), leLinhas(conn, s)};
    cabecalho(d, x, x.def.titulo);
    return out;
}

// Adds up the approved services of the orders by description, with quantity and net value, and
// prints a grand total.
ResultadoOs resumoServicos(platform::db::Connection& conn, const Contexto& x)
{
    ResultadoOs out;
    DadosRelatorio& d = out.relatorio.dados;
    d.modelo = QStringLiteral("os_resumo_servicos");
    Sentenca s;
    // The order's discount is taken off each line: 2 at 100 with a discount of 10 give 200 less
    // 20, so 180.
    s.linha(QStringLiteral("select s.descricao, sum(s.quantidade) as quantidade,"
                           " sum(s.preco*s.quantidade - s.preco*s.quantidade*coalesce(o.desconto,0)/100) as valor"));
    s.linha(QStringLiteral("from os_servicos s join os o on o.id_os=s.id_os"));
    s.linha(QStringLiteral("left join os_status st on st.id_os_status=o.id_os_status"));
    s.linha(QStringLiteral("where s.status=:aprovado"));
    s.valor(QStringLiteral("aprovado"), QStringLiteral("APROVADO"));
    // The service is chosen by code but compared by its description, which is also what the rows
    // are grouped by. Lines under another code with the same description are therefore included.
    if (x.f.servico >= 0) {
        s.linha(QStringLiteral("and s.descricao=(select sv.descricao from servicos sv where sv.codigo=:servico)"));
        s.valor(QStringLiteral("servico"), x.f.servico);
    }
    ordensDaCondicao(s, x, QStringLiteral("o.id_os"));
    s.linha(QStringLiteral("group by s.descricao order by s.descricao"));
    const Dados linhas = leLinhas(conn, s);
    // The total is built from the unrounded row values and rounded once.
    Decimal total;
    for (int i = 0; i < linhas->rowCount(); ++i)
        total += decimalDe(val(linhas, i, "valor"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBServicos"), linhas};
    d.textos.insert(QStringLiteral("memTotal"), total.round(2, platform::RoundingMode::HalfUp).format(u"R$ #,##0.00"));
    cabecalho(d, x, x.def.titulo);
    return out;
}

// Lists the approved lines of one service group. Since a line must have a service with a group,
// and its order a customer and a vehicle, the strict joins drop lines that lack one of these.
ResultadoOs servicosGrupo(platform::db::Connection& conn, const Contexto& x)
{
    ResultadoOs out;
    DadosRelatorio& d = out.relatorio.dados;
    d.modelo = QStringLiteral("os_servicos_grupo");
    Sentenca s;
    // The order's cells go on its first printed line, so each order shows once with its total.
    s.linha(QStringLiteral("select s.id_os, s.item_os, s.descricao, g.descricao as grupo, s.quantidade,"));
    // The window function sees only rows that passed the filters. If just items 2 and 5 of an
    // order belong to the group, item 2 carries number, customer, plate and total; a test for item
    // 1 would leave them out.
    s.linha(QStringLiteral("case when s.item_os=min(s.item_os) over (partition by s.id_os) then o.id_os end as os,"
                           " case when s.item_os=min(s.item_os) over (partition by s.id_os) then c.nome end as cliente,"
                           " case when s.item_os=min(s.item_os) over (partition by s.id_os) then ve.placa end as placa,"
                           " case when s.item_os=min(s.item_os) over (partition by s.id_os) then o.liquido_geral end as total_os"));
    s.linha(QStringLiteral("from os_servicos s join os o on o.id_os=s.id_os"));
    s.linha(QStringLiteral("join servicos sv on sv.codigo=s.id_servico"));
    s.linha(QStringLiteral("join grupos_servicos g on g.id_grupos_servicos=sv.id_grupos_servicos"));
    s.linha(QStringLiteral("join clientes c on c.id_cliente=o.id_cliente"));
    s.linha(QStringLiteral("join veiculos ve on ve.id_veiculo=o.id_veiculo"));
    s.linha(QStringLiteral("where s.status=:aprovado and g.descricao=:grupo"));
    s.valor(QStringLiteral("aprovado"), QStringLiteral("APROVADO"));
    s.valor(QStringLiteral("grupo"), x.f.grupo);
    ordensDaCondicao(s, x, QStringLiteral("o.id_os"));
    s.linha(QStringLiteral("order by s.id_os, s.item_os"));
    const Dados linhas = leLinhas(conn, s);
    // An empty group ends with a notice. The query before it has already checked the status and
    // simply finds no lines.
    if (x.f.grupo.isEmpty()) {
        out.aviso = QStringLiteral("Escolha um grupo de serviços para gerar o relatório");
        return out;
    }
    d.conjuntos << Conjunto {QStringLiteral("frxDBServicos"), linhas};
    d.textos.insert(QStringLiteral("memGrupo"), QStringLiteral("Grupo de Serviço: ") + x.f.grupo);
    cabecalho(d, x, x.def.titulo);
    return out;
}

// --- technicians ---

ResultadoOs tecnicos(platform::db::Connection& conn, const Contexto& x)
{
    // Three queries feed three levels: technicians, their orders, and the lines with events. They
    // use the same restrictions and the same order condition, so the levels fit together.
    ResultadoOs out;
    DadosRelatorio& d = out.relatorio.dados;
    d.modelo = QStringLiteral("os_tecnicos");
    // Adds the optional filters on service and technician together with their values. It is run
    // for each statement, as each needs its own bound values. Both filters go by text, so several
    // codes with the same description or name are all included.
    auto restricoes = [&](Sentenca& s) {
        if (!x.f.servicoDescricao.isEmpty()) {
            s.linha(QStringLiteral("and s.id_servico in (select sv.codigo from servicos sv where sv.descricao=:servico_descricao)"));
            s.valor(QStringLiteral("servico_descricao"), x.f.servicoDescricao);
        }
        if (!x.f.tecnico.isEmpty()) {
            s.linha(QStringLiteral("and s.id_tecnico in (select tc.codigo from tecnicos tc where tc.nome=:tecnico_nome)"));
            s.valor(QStringLiteral("tecnico_nome"), x.f.tecnico);
        }
    };
    // Per technician its lines' value; the technicians with lines only.
    Sentenca s;
    // The value is rounded per technician in the database, so the grand total below is the sum of
    // exactly the figures that are printed.
    s.linha(QStringLiteral("select t.codigo, t.nome,"
                           " round(sum(s.preco*s.quantidade - s.preco*s.quantidade*coalesce(o.desconto,0)/100), 2) as valor"));
    s.linha(QStringLiteral("from os_servicos s join os o on o.id_os=s.id_os join tecnicos t on t.codigo=s.id_tecnico"));
    s.linha(QStringLiteral("where 1=1"));
    restricoes(s);
    ordensDaCondicao(s, x, QStringLiteral("o.id_os"));
    s.linha(QStringLiteral("group by t.codigo, t.nome order by t.nome, t.codigo"));
    const Dados tecs = leLinhas(conn, s);
    // Each order once per technician, whatever the statuses of the technician's lines.
    Sentenca so;
    // An order worked on by two technicians appears under both, so the order number alone cannot
    // link its lines. The key joins both ids: technician 7 and order 1532 give "7/1532".
    so.linha(QStringLiteral("select distinct s.id_tecnico, o.id_os as os, st.descricao as status, o.data_os, o.data_fechamento,"
                            " c.nome as cliente, ve.placa, ve.modelo, s.id_tecnico || '/' || o.id_os as chave"));
    so.linha(QStringLiteral("from os_servicos s join os o on o.id_os=s.id_os join tecnicos t on t.codigo=s.id_tecnico"));
    so.linha(QStringLiteral("left join os_status st on st.id_os_status=o.id_os_status"));
    so.linha(QStringLiteral("left join clientes c on c.id_cliente=o.id_cliente left join veiculos ve on ve.id_veiculo=o.id_veiculo"));
    so.linha(QStringLiteral("where 1=1"));
    restricoes(so);
    ordensDaCondicao(so, x, QStringLiteral("o.id_os"));
    so.linha(QStringLiteral("order by s.id_tecnico, o.id_os"));
    const Dados ordensTec = leLinhas(conn, so);
    // The prices are net of the order's discount, like the values above. Lines without a
    // technician are excluded because the other two queries join the technician strictly.
    const Dados linhas = servicosComEventos(conn, x, true, QStringLiteral("and s.id_tecnico is not null"), restricoes);
    // Builds the same key as the order query, technician first with a slash between. If one of the
    // two formats changes, the lines no longer find their order.
    const Dados linhasChave = acrescenta(linhas, {QStringLiteral("chave")}, [&](int i) -> QVariantList {
        return {QVariant(val(linhas, i, "id_tecnico").toString() + QLatin1Char('/') + val(linhas, i, "id_os").toString())};
    });
    Decimal geral;
    for (int i = 0; i < tecs->rowCount(); ++i)
        geral += decimalDe(val(tecs, i, "valor"));
    d.conjuntos << Conjunto {QStringLiteral("frxDBTecnicos"), tecs} << Conjunto {QStringLiteral("frxDBRodTecnicos"), tecs}
                << Conjunto {QStringLiteral("frxDBOs"), ordensTec} << Conjunto {QStringLiteral("frxDBServicos"), linhasChave};
    for (const char* b : {"memEvento", "memData", "cabEvento", "cabData"})
        d.visiveis.insert(QLatin1String(b), x.f.eventos);
    d.textos.insert(QStringLiteral("memTotalGeral"), geral.format(u"#,##0.00"));
    cabecalho(d, x, x.def.titulo);
    return out;
}

// --- profitability ---

ResultadoOs rentabilidade(platform::db::Connection& conn, const Contexto& x)
{
    // Compares what each closed order brought in with what its parts and services cost, per order
    // and in total. The wanted margin only enters the columns "cobrar" and "dif"; the profit
    // percentages do not depend on it.
    ResultadoOs out;
    DadosRelatorio& d = out.relatorio.dados;
    d.modelo = QStringLiteral("os_rentabilidade");
    bool ok = false;
    // The margin must be a whole number; blanks around it are ignored. Empty text or "30.5" throws
    // before anything is read.
    const int margem = x.f.margem.trimmed().toInt(&ok);
    if (!ok)
        throw platform::report::ReportError(QStringLiteral("Margem inválida: %1").arg(x.f.margem));
    Sentenca s;
    // A cost that adds up to zero gives empty margins on that row (nullif), not a failed report.
    s.linha(QStringLiteral("select o.id_os, o.data_fechamento, c.nome as cliente, o.liquido, cs.custo_s, pp.total_liquido,"
                           " cpc.custo, cmc.custo as mater_c, cast(:marg as integer) as marg,"));
    // With a cost of 200 and a margin of 30, 260 should be charged. If the parts were sold for
    // 300, the difference is 40. Orders without a known cost get null in both columns.
    s.linha(QStringLiteral("cpc.custo + cpc.custo*:marg2/100.0 as cobrar,"
                           " pp.total_liquido - cpc.custo - cpc.custo*:marg3/100.0 as dif,"));
    // Sold for 300 at a cost of 200 gives 300/200 - 1, so 50.00 percent. A missing value on either
    // side makes the percentage null, and the combined one needs both parts and services.
    s.linha(QStringLiteral("round((pp.total_liquido/nullif(cpc.custo,0) - 1)*100, 2) as lucro,"
                           " round((o.liquido/nullif(cs.custo_s,0) - 1)*100, 2) as lucro_serv,"
                           " round(((pp.total_liquido + o.liquido)/nullif(cpc.custo + cs.custo_s,0) - 1)*100, 2) as lucro_g"));
    s.valor(QStringLiteral("marg"), margem);
    s.valor(QStringLiteral("marg2"), margem);
    s.valor(QStringLiteral("marg3"), margem);
    s.linha(QStringLiteral("from os o left join pedidos pp on pp.num_pedido=o.num_pedido_pecas"));
    s.linha(QStringLiteral("left join pedidos pc on pc.num_pedido=o.num_pedido_consumo"));
    s.linha(QStringLiteral("left join clientes c on c.id_cliente=o.id_cliente"));
    // A service without a cost of its own counts with its price, so such a line shows no profit.
    // The sum is made per order in a sub-select, which keeps the main statement at one row per
    // order. Only approved lines count.
    s.linha(QStringLiteral("left join (select s.id_os, sum(case when sv.custo>0 then sv.custo*s.quantidade else s.preco*s.quantidade end)"
                           " as custo_s from os_servicos s join servicos sv on sv.codigo=s.id_servico where s.status=:aprovado"
                           " group by s.id_os) cs on cs.id_os=o.id_os"));
    s.valor(QStringLiteral("aprovado"), QStringLiteral("APROVADO"));
    // A movement whose document is not a whole number belongs to no order and is skipped.
    const QString custo = QStringLiteral(
        "left join (select p.num_pedido, sum(em.preco_custo*em.qtde) as custo from pedidos p join estoque_movimentacao em"
        " on trim(em.num_documento) ~ '^[0-9]{1,9}$' and cast(trim(em.num_documento) as integer)=p.num_pedido"
        " and em.data=p.data_pedido and em.codigo_movimento_estoque=:%1 group by p.num_pedido) %2 on %2.num_pedido=%3");
    // The same sub-select is joined twice, for parts and for consumables, with different
    // parameter, alias and order column. It matches stock movements by document number and by the
    // date of the sales order. At most nine digits are accepted, which always fits an integer.
    s.linha(custo.arg(L("movimento"), L("cpc"), L("o.num_pedido_pecas")));
    s.linha(custo.arg(L("movimento2"), L("cmc"), L("o.num_pedido_consumo")));
    s.valor(QStringLiteral("movimento"), QStringLiteral("5102"));
    s.valor(QStringLiteral("movimento2"), QStringLiteral("5102"));
    // The joins above do not include st or vd, so a definition that switches on a status list or
    // the seller filter for this report needs those joins added first.
    condicao(s, x);
    s.linha(QStringLiteral("order by o.data_fechamento, o.id_os"));
    const Dados linhas = leLinhas(conn, s);
    // Sums, column names and memo names share one index from 0 to 6. A change in the order of one
    // array must be made in all three and in the margins below.
    Decimal somas[7];
    const char* const colunas[7] = {"liquido", "custo_s", "total_liquido", "custo", "cobrar", "dif", "mater_c"};
    for (int i = 0; i < linhas->rowCount(); ++i)
        for (int k = 0; k < 7; ++k)
            somas[k] += decimalDe(val(linhas, i, colunas[k]));
    auto texto = [](const Decimal& v) { return v.round(2, platform::RoundingMode::HalfUp).format(u"#,##0.00"); };
    // Works on totals the way the query does on rows: 300 against 200 gives 50 with "(%)" behind
    // it. A zero base gives an empty text and avoids a division by zero.
    auto pct = [&](const Decimal& venda, const Decimal& base) -> QString {
        if (base.isZero())
            return {};
        return texto((Decimal::divide(venda, base, 10) - Decimal(1)) * Decimal(100)) + QStringLiteral("(%)");
    };
    const char* const memos[7] = {"memTotServicos", "memTotCustoServicos", "memTotPecas", "memTotCustoPecas", "memTotCobrar",
                                  "memTotDiferenca", "memTotConsumo"};
    for (int k = 0; k < 7; ++k)
        d.textos.insert(QLatin1String(memos[k]), texto(somas[k]));
    // The overall margins are calculated from the sums and are not averages of the rows, so large
    // orders weigh more. Index 2 and 3 are parts sold and their cost, 0 and 1 services sold and
    // their cost.
    d.textos.insert(QStringLiteral("memTotMargemPecas"), pct(somas[2], somas[3]));
    d.textos.insert(QStringLiteral("memTotMargemServicos"), pct(somas[0], somas[1]));
    d.textos.insert(QStringLiteral("memTotMargemOs"), pct(somas[2] + somas[0], somas[3] + somas[1]));
    // Margins print with "(%)", empty ones without.
    const Dados impressas = acrescenta(linhas, {QStringLiteral("lucro_pct"), QStringLiteral("lucro_serv_pct"), QStringLiteral("lucro_g_pct")},
                                       [&](int i) -> QVariantList {
                                           // The percentages become text in extra columns and the
                                           // numeric columns stay as they are. A null margin turns
                                           // into an empty text, not into a zero.
                                           QVariantList margens;
                                           for (const char* c : {"lucro", "lucro_serv", "lucro_g"}) {
                                               const QVariant v = val(linhas, i, c);
                                               margens << (v.isNull() ? QString() : QString(texto(decimalDe(v)) + QStringLiteral("(%)")));
                                           }
                                           return margens;
                                       });
    d.conjuntos << Conjunto {QStringLiteral("frxDBRentabilidade"), impressas};
    // Written here and not through cabecalho, because the title line also carries the margin after
    // the period.
    d.textos.insert(QStringLiteral("memo5"), x.f.fantasia.toUpper());
    d.textos.insert(QStringLiteral("memo12"), x.def.titulo + dataTexto(x.f.inicio) + QStringLiteral(" a ") + dataTexto(x.f.fim)
                                                  + QStringLiteral("      Margem de Peças: ") + x.f.margem.trimmed() + QStringLiteral("%"));
    return out;
}

// --- purchases per order ---

ResultadoOs compras(platform::db::Connection& conn, const Contexto& x)
{
    // Sets purchases of the period against the orders that used the same products. One query reads
    // the purchases, another the uses, and each is limited to products that also occur in the
    // other. The two results are then woven into one printed table.
    ResultadoOs out;
    DadosRelatorio& d = out.relatorio.dados;
    d.modelo = QStringLiteral("os_compras");
    // The suffix makes the parameter names unique, as one statement can hold two periods: "a"
    // gives :inicioa and :fima. Each call within a statement needs a different suffix.
    auto periodo = [&](Sentenca& s, const char* coluna, const char* sufixo) {
        s.linha(QStringLiteral("and %1>=:inicio%2 and %1<=:fim%2").arg(QLatin1String(coluna), QLatin1String(sufixo)));
        s.data(QStringLiteral("inicio") + QLatin1String(sufixo), x.f.inicio);
        s.data(QStringLiteral("fim") + QLatin1String(sufixo), x.f.fim);
    };
    // The movement codes that count as purchases. The loop below runs to 7, so it must change with
    // the length of this list.
    static const char* const kCompras[] = {"1102", "1403", "1652", "1653", "2102", "2403", "2652"};
    // Binds each code under its own name and builds the list for "in": with suffix "a" it starts
    // :cod0_a,:cod1_a.
    auto codigos = [&](Sentenca& s, const char* sufixo) {
        QStringList nomes;
        for (int k = 0; k < 7; ++k) {
            const QString n = QStringLiteral("cod%1_%2").arg(k).arg(QLatin1String(sufixo));
            nomes << QLatin1Char(':') + n;
            s.valor(n, QLatin1String(kCompras[k]));
        }
        s.linha(QStringLiteral("and em.codigo_movimento_estoque in (%1)").arg(nomes.join(QLatin1Char(','))));
    };
    // Keeps products that were parts of an order opened in the period. The bracket is opened here
    // and closed after the period, so the condition stays inside the sub-select.
    auto usadas = [&](Sentenca& s, const char* coluna, const char* sufixo) {
        s.linha(QStringLiteral("and %1 in (select ip.id_produto from itens_pedido ip join os o on o.num_pedido_pecas=ip.num_pedido"
                               " where o.id_os>0").arg(QLatin1String(coluna)));
        periodo(s, "o.data_os", sufixo);
        s.linha(QStringLiteral(")"));
    };
    // The counterpart for the second query: keeps products that were purchased in the period under
    // one of the codes.
    auto comprados = [&](Sentenca& s, const char* coluna, const char* sufixo) {
        s.linha(QStringLiteral("and %1 in (select em.id_produto from estoque_movimentacao em where 1=1").arg(QLatin1String(coluna)));
        periodo(s, "em.data", sufixo);
        codigos(s, sufixo);
        s.linha(QStringLiteral(")"));
    };
    // The purchases of each product and stock brand.
    Sentenca sc;
    // The stock row is joined by product alone, so a purchase is repeated for each brand in which
    // the product is stocked.
    sc.linha(QStringLiteral("select pr.id_produto, pr.descricao as produto, m.codigo as codigo_marca, m.marca, e.estoque,"
                            " em.id_estoque_movimentacao, em.data, em.qtde, f.razao_social"));
    sc.linha(QStringLiteral("from estoque_movimentacao em join produtos pr on pr.id_produto=em.id_produto"
                            " join estoque e on e.codigo=pr.id_produto join marca m on m.codigo=e.codigo_marca"
                            " left join fornecedores f on f.codigo=em.codigo_fornecedor"));
    sc.linha(QStringLiteral("where 1=1"));
    periodo(sc, "em.data", "a");
    codigos(sc, "a");
    usadas(sc, "pr.id_produto", "b");
    // The loop below finds groups by comparing neighbouring rows, so product and brand must be
    // sorted together. The date comes after them, which puts the latest purchase last in its
    // group.
    sc.linha(QStringLiteral("order by pr.descricao, pr.id_produto, m.marca, m.codigo, em.data, em.id_estoque_movimentacao"));
    const Dados compr = leLinhas(conn, sc);
    // The orders that took each product as a part, with the quantity they took.
    Sentenca so;
    // An order that has the product in several items gives one row with the summed quantity.
    so.linha(QStringLiteral("select ip.id_produto, o.id_os, st.descricao, c.nome as cliente, sum(ip.quantidade) as quantidade"));
    so.linha(QStringLiteral("from itens_pedido ip join os o on o.num_pedido_pecas=ip.num_pedido"
                            " join os_status st on st.id_os_status=o.id_os_status left join clientes c on c.id_cliente=o.id_cliente"));
    so.linha(QStringLiteral("where o.id_os>0"));
    periodo(so, "o.data_os", "c");
    comprados(so, "ip.id_produto", "d");
    so.linha(QStringLiteral("group by ip.id_produto, o.id_os, st.descricao, c.nome order by ip.id_produto, o.id_os"));
    const Dados usos = leLinhas(conn, so);
    // Collects the row numbers of the uses per product. As the query sorts by order number, the
    // first entry is the lowest order.
    QMap<qint64, QList<int>> usosDe;
    for (int i = 0; i < usos->rowCount(); ++i)
        usosDe[val(usos, i, "id_produto").toLongLong()] << i;

    // The rows below are filled by position, 0 to 9 in this order; moving a column means changing
    // those indexes too.
    auto cds1 = std::make_shared<MemoryDataSource>(
        QStringList {QStringLiteral("os"), QStringLiteral("produto"), QStringLiteral("marca"), QStringLiteral("estoque"),
                     QStringLiteral("datam"), QStringLiteral("razao_social"), QStringLiteral("quantidade"),
                     QStringLiteral("descricao"), QStringLiteral("cliente"), QStringLiteral("quantidade_os")});
    // Per product and brand: its purchases by date, the lowest order on the latest purchase's line and
    // each further order on a line of its own; an empty line between groups.
    int i = 0;
    while (i < compr->rowCount()) {
        const QVariant produto = val(compr, i, "id_produto"), marca = val(compr, i, "codigo_marca");
        // Moves `fim` to the first row after the group, so the group is the range from i up to but
        // not including fim.
        int fim = i;
        while (fim < compr->rowCount() && val(compr, fim, "id_produto") == produto && val(compr, fim, "codigo_marca") == marca)
            ++fim;
        // Uses are known per product and not per brand, so each brand of a product shows the same
        // orders.
        const QList<int> us = usosDe.value(produto.toLongLong());
        // The empty line is written before each group except the first, so none is left at the
        // end.
        if (cds1->rowCount())
            cds1->addRow({});
        auto ordem = [&](QVariantList& linha, int u) {
            linha[0] = val(usos, u, "id_os");
            linha[7] = val(usos, u, "descricao");
            linha[8] = val(usos, u, "cliente");
            linha[9] = val(usos, u, "quantidade");
        };
        for (int k = i; k < fim; ++k) {
            QVariantList linha(10);
            // Product, brand and stock appear once, on the first line of the group.
            if (k == i) {
                linha[1] = val(compr, k, "produto");
                linha[2] = val(compr, k, "marca");
                linha[3] = val(compr, k, "estoque");
            }
            linha[4] = val(compr, k, "data");
            linha[5] = val(compr, k, "razao_social");
            linha[6] = val(compr, k, "qtde");
            // With three purchases and two orders the group takes four lines: the third purchase
            // carries the lowest order, and the fourth line holds the second order alone. With a
            // single purchase, the product cells and the first order share one line.
            if (k == fim - 1 && !us.isEmpty())
                ordem(linha, us.first());
            cds1->addRow(std::move(linha));
        }
        // Starts at 1 because the first order was already placed on the last purchase's line.
        for (int u = 1; u < us.size(); ++u) {
            QVariantList linha(10);
            ordem(linha, us[u]);
            cds1->addRow(std::move(linha));
        }
        // A group holds at least the row it started with, so this always moves forward.
        i = fim;
    }
    d.conjuntos << Conjunto {QStringLiteral("cds1"), cds1};
    cabecalho(d, x, x.def.titulo);
    return out;
}

} // namespace

// The statuses offered when the period goes by opening date. As in the other lists, the first item
// means no restriction.
QStringList statusCompleto()
{
    return {L("TODOS"), L("ORCAMENTO"), L("AG APROVACAO"), L("NAO AUTORIZADO"), L("AG PARADA"), L("LAVAGEM"), L("AG RETIRADA"),
            L("BOX"), L("GARANTIA"), L("ENTREGUE"), L("EM SERVICO")};
}

// The shorter choice for a period by closing date.
QStringList statusFechamento() { return {L("TODOS"), L("ENTREGUE"), L("AG RETIRADA")}; }

// Decides which statuses a report accepts, and condicao checks against the same list. Reports in
// which the date can be chosen switch between two lists; the others use the list in their
// definition, and an empty one means no status filter.
QStringList statusOs(const DefinicaoOs& d, bool fechamento)
{
    if (d.tipo == RelatorioOs::ServicosGrupo)
        return {};
    if (d.escolheData)
        return fechamento ? statusFechamento() : statusCompleto();
    return d.status;
}

// One entry per report, built on first use and kept until the program ends. The values are given
// by position and must follow the fields of DefinicaoOs. Titles end with "Periodo: ", since the
// dates are put directly behind them.
const QList<DefinicaoOs>& definicoesOs()
{
    static const QString falha = L("Relatório não pode ser gerado!");
    static const QList<DefinicaoOs> defs {
        {RelatorioOs::Geradas, "TfrmRel_OS", "frmRel_OS", L("Relatório de OS Geradas"), L("Relação de OS Geradas     Periodo: "),
         {L("ANALITICO"), L("RESUMO"), L("LISTA SEGURADORA")}, true, {}, true, {}, true, true, true, true},
        {RelatorioOs::Abertas, "TfrmRel_OS_Abertas", "frmRel_OS_Abertas", L("Relatorio de OS Abertas"),
         L("Relação de OS Abertas     Periodo: "), {L("ANALITICO"), L("LISTA")}, false, listaAbertas(), false, {}, true, true, true, true},
        {RelatorioOs::Fechadas, "TfrmRel_OS_Fechadas", "frmRel_OS_Fechadas", L("Relatorio de OS Fechadas"),
         L("Relação de OS Fechadas     Periodo: "), {L("ANALITICO"), L("LISTA")}, false, {L("TODOS"), L("AG RETIRADA"), L("ENTREGUE")},
         false, {}, true, true, true, true},
        {RelatorioOs::Horas, "TfrmRel_os_horas", "frmRel_os_horas", L("Carga Horária de OS"), L("Carga Horária da OS     Periodo: "),
         {}, true, {}, false, {}, false, false, false, false},
        {RelatorioOs::HorasDia, "TfrmRel_OS_Total_Horas_Dia", "frmRel_OS_Total_Horas_Dia", L("Total de Carga Horária/Dia"),
         L("Total de Carga Horária/Dia     Periodo: "), {}, false, {}, false, {}, false, false, false, false},
        {RelatorioOs::Clientes, "TfrmRel_OS_Clientes", "frmRel_OS_Clientes", L("Relação de OS por Cliente"),
         L("Relação de OS Por Cliente     Periodo: "), {L("ANALITICO"), L("FLUXO DE PLACAS")}, true, {}, false, {}, true, false, true, true},
        {RelatorioOs::Placas, "TfrmRel_OS_Placas", "frmRel_OS_Placas", L("Relação de OS por Placas"),
         L("Relação de OS por Placas     Periodo: "), {L("ANALITICO"), L("SIMPLES")}, true, {}, false, {}, false, false, true, true},
        {RelatorioOs::ResumoServicos, "TfrmRel_Resumo_Servicos", "frmRel_Resumo_Servicos", L("Resumo de Serviços Executados"),
         L("Resumo de Serviços Executados     Periodo: "), {}, true, {}, false, {}, false, false, false, false},
        {RelatorioOs::Tecnicos, "TfrmRel_OS_Tecnicos", "frmRel_OS_Tecnicos", L("Relação OS por Técnicos"),
         L("Relação de OS por Técnicos     Periodo: "), {}, true, {}, true, falha, false, false, true, false},
        {RelatorioOs::NaoFaturadas, "TfrmRel_OS_Nao_Faturadas", "frmRel_OS_Nao_Faturadas", L("Relação de OS não Faturadas"),
         L("Relação de OS não Faturadas     Periodo: "), {}, false, {}, true, falha, false, false, false, false},
        {RelatorioOs::PrevisaoEntrega, "TfrmRel_OS_Previsao_Entrega", "frmRel_OS_Previsao_Entrega", L("Previsão de Entrega de OS"),
         L("Previsão de Entrega de OS     Periodo: "), {}, false, listaAbertas(), true, falha, false, false, false, false},
        {RelatorioOs::Compras, "TfrmRel_OS_Compras_por_OS", "frmRel_OS_Compras_por_OS", L("Relação de Compras do Período"),
         L("Relação de Compras do Período     Periodo: "), {}, false, {}, true, falha, false, false, false, false},
        {RelatorioOs::Rentabilidade, "TfrmRel_OS_Rentabilidade", "frmRel_OS_Rentabilidade", L("Rentabilidade da OS"),
         L("Rentabilidade da OS        Periodo: "), {}, false, {}, true, L("Relátório não pode ser gerado!"), false, false, false, false},
        {RelatorioOs::ServicosGrupo, "TfrmRel_OS_Servicos_por_Grupo", "frmRel_OS_Servicos_por_Grupo", L("Relação de Serviços por Grupo"),
         L("Relação de Serviços por Grupo     Periodo: "), {}, true, {}, false, {}, true, false, false, false},
    };
    return defs;
}

// The reference points into the fixed list and stays valid after the call. A type without an entry
// throws, so a new report needs its definition before relatorioOs can run it.
const DefinicaoOs& definicaoOs(RelatorioOs tipo)
{
    for (const auto& d : definicoesOs())
        if (d.tipo == tipo)
            return d;
    throw platform::report::ReportError(QStringLiteral("Relatório de OS desconhecido"));
}

// Whole hours and the remaining minutes: 125 gives "2 horas 5 minutos". Hours are not turned into
// days, so 1500 gives "25 horas 0 minutos".
QString horasMinutos(qint64 minutos)
{
    const qint64 h = minutos / 60;
    return QStringLiteral("%1 horas %2 minutos").arg(h).arg(minutos - h * 60);
}

// The single entry point for the order reports. The builder fills the content; area, layout path
// and wide title are the same for all and are set here, so a builder does not have to.
ResultadoOs relatorioOs(platform::db::Connection& conn, RelatorioOs tipo, const FiltroOs& f)
{
    // Both references outlast this call's work: the definition is in the static list and the
    // filter belongs to the caller.
    const Contexto x {definicaoOs(tipo), f};
    ResultadoOs out;
    switch (tipo) {
    case RelatorioOs::Geradas:
    case RelatorioOs::Abertas:
    case RelatorioOs::Fechadas:
    case RelatorioOs::Clientes:
    case RelatorioOs::Placas: out = listagens(conn, x); break;
    case RelatorioOs::Horas: out = horas(conn, x); break;
    case RelatorioOs::HorasDia: out = horasDia(conn, x); break;
    case RelatorioOs::ResumoServicos: out = resumoServicos(conn, x); break;
    case RelatorioOs::Tecnicos: out = tecnicos(conn, x); break;
    case RelatorioOs::NaoFaturadas: out = naoFaturadas(conn, x); break;
    case RelatorioOs::PrevisaoEntrega: out = previsaoEntrega(conn, x); break;
    case RelatorioOs::Compras: out = compras(conn, x); break;
    case RelatorioOs::Rentabilidade: out = rentabilidade(conn, x); break;
    case RelatorioOs::ServicosGrupo: out = servicosGrupo(conn, x); break;
    }
    out.relatorio.area = QStringLiteral("os");
    // Must come after the builder, which chooses the model name. The model os_horas leads to
    // os_horas.fr3 in the folder above.
    out.relatorio.embutido = kEmbutidos + out.relatorio.dados.modelo + QStringLiteral(".fr3");
    out.relatorio.tituloLargo = true;
    return out;
}

} // namespace kiv::reports
