/*
 * Prepares three printouts of a service order: the order itself, a checklist, and the purchase
 * analysis of its parts. Each class runs its queries in the constructor and keeps the rows as
 * members; its monta() then fills a report template from them without touching the database. The
 * report is handed pointers to those members, so the printing object should outlive the report it
 * built. Small free functions make the texts used around them, such as the heading, the place and
 * date, and the name of a photo file.
 */
#include "services/os/ImpressaoOS.h"

#include "platform/db/Connection.h"
#include "platform/db/ResultRows.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/TemplateLocator.h"
#include "platform/report/DadosResultado.h"
#include "platform/db/RowValues.h"
#include "services/os/FechamentoOS.h"

#include <QFileInfo>

namespace kiv::services::os {

using platform::db::Connection;
using platform::db::Params;
using platform::db::PgResult;
using platform::db::Repeat;
using platform::report::MemoryDataSource;
using platform::report::Report;
using platform::report::ReportError;
using platform::db::decimalOfText;

namespace {

MemoryDataSource fonte(const PgResult& r) { return platform::report::dadosDoResultado(r); }

Params parametros(const QList<std::pair<QString, QVariant>>& lista)
{
    Params p;
    for (const auto& [nome, valor] : lista)
        p.add(nome).setValue(valor);
    return p;
}

PgResult consulta(Connection& c, const QString& sql, const QList<std::pair<QString, QVariant>>& p = {})
{
    return c.exec(sql, parametros(p), Repeat::IfSafe);
}

// Gives the first row as trimmed text by column name, or an empty hash when there is no row.
// Looking up a missing name in it then gives an empty string, so the texts built from it need no
// check of their own.
QHash<QString, QString> primeira(Connection& c, const QString& sql, const QList<std::pair<QString, QVariant>>& p = {})
{
    const auto l = platform::db::textRows(c, sql, parametros(p));
    QHash<QString, QString> r;
    if (!l.isEmpty())
        for (auto it = l.first().cbegin(); it != l.first().cend(); ++it)
            r.insert(it.key(), it.value().trimmed());
    return r;
}

// The order with its customer, vehicle, condition, insurer, warranty text, advisor and status.
const QString kSelectOs = QStringLiteral(
    "select *, COALESCE(seguradoras.nome,'Não Encontrado'),os_status.descricao as status,"
    " case when clientes.cpf <> '' then clientes.cpf else clientes.cgc end cnpj"
    " from os left join clientes on os.id_cliente=clientes.id_cliente"
    " left join veiculos on os.id_veiculo=veiculos.id_veiculo"
    " left join condicaopag on os.id_condicao_pagto=condicaopag.codigo"
    " left join seguradoras on os.id_seguradora=seguradoras.id_seguradora"
    " left join msggarantiaos on os.id_mens_garantia=msggarantiaos.id_msggarantiaos"
    " left join vendedores on os.id_vendedor=vendedores.codigo"
    " left join os_status on os.id_os_status=os_status.id_os_status"
    " where OS.id_os=:id_os");

// The two checklist queries differ only in their table. A row whose "ativo" is null is left out as
// well, because comparing null with "<>" is not true in SQL.
const QString kChecklistServicos = QStringLiteral("select *, 1 as pagina from servicos_checklist where ativo<>:ativo order by nome asc");
const QString kChecklistEntrada = QStringLiteral("select *, 1 as pagina from checklist_entrada where ativo<>:ativo order by nome asc");

// Stops at the first object the template lacks and names it with the template's path, so a
// template that does not fit is reported before anything is filled in.
void exige(const Report& r, const QStringList& nomes, const QString& modelo)
{
    for (const QString& n : nomes)
        if (!r.hasObject(n))
            throw ReportError(QStringLiteral("Objeto \"%1\" não encontrado no modelo %2").arg(n, modelo));
}

// A value that already is a Decimal is taken as it is; any other goes through its text, never
// through a double, so no binary rounding enters the amounts.
Decimal decVar(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    return decimalOfText(v.toString());
}

QString dinheiro(const Decimal& v) { return v.format(u"###,##0.00"); }

// The ":/" path is a Qt resource built into the program, so these templates cannot be replaced by
// files on disk, unlike the ones ImpressaoOS::monta chooses.
Report modeloInterno(const QString& nome)
{
    return Report(platform::report::ReportTemplate::load(QStringLiteral(":/relatorios/os/") + nome));
}

} // namespace

// For "Curitiba" and 5 March 2024 this gives "Curitiba, 5 de MARCO de 2024": the city as it comes
// and the day without a leading zero. The date must be valid, because an invalid QDate has month 0
// and the index into the names would be -1.
QString lugarEData(const QString& cidade, const QDate& dia)
{
    static const char* const meses[] = {"JANEIRO", "FEVEREIRO", "MARCO", "ABRIL", "MAIO", "JUNHO",
                                        "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    return QStringLiteral("%1, %2 de %3 de %4")
        .arg(cidade)
        .arg(dia.day())
        .arg(QLatin1String(meses[dia.month() - 1]))
        .arg(dia.year());
}

// Order 152 with "ABERTA" and "APROVADO" gives "Nº OS: 152 (ABERTA - APROVADO)". The two texts go
// in through one arg call, which replaces both marks in a single pass, so a "%3" inside the first
// text would stay as it is.
QString cabecalhoOS(int idOs, const QString& situacao, const QString& status)
{
    return QStringLiteral("Nº OS: %1 (%2 - %3)").arg(idOs).arg(situacao, status);
}

// All reading happens here, once, so the same object can build its report without the connection.
// An order without a parts or consumables order has null in that column; the comparison with null
// matches nothing and the list is empty. The coalesce to 0 around the service product matters for
// the same reason: with none configured, a comparison with null would drop every part instead of
// none.
ImpressaoOS::ImpressaoOS(Connection& conn, int idOs, const OpcoesImpressao& o)
    : opcoes(o),
      os(fonte(consulta(conn, kSelectOs, {{QStringLiteral("id_os"), idOs}}))),
      // One row per line and event: the line's columns on its first row (the line without events, or
      // its "INICIO"), so that a line counts once.
      servicos(fonte(consulta(
          conn,
          QStringLiteral("select s.id_os, e.evento, e.data, e.horas,"
                         " case when e.id_os_evento is null or e.evento = :INICIO then s.id_os_servico end as id_os_servico,"
                         " case when e.id_os_evento is null or e.evento = :INICIO then s.item_os end as item_os,"
                         " case when e.id_os_evento is null or e.evento = :INICIO then s.descricao end as descricao,"
                         " case when e.id_os_evento is null or e.evento = :INICIO then s.preco end as preco,"
                         " case when e.id_os_evento is null or e.evento = :INICIO then s.quantidade end as quantidade,"
                         " case when e.id_os_evento is null or e.evento = :INICIO then s.lado end as lado,"
                         " case when e.id_os_evento is null or e.evento = :INICIO then t.nome end as tecnico,"
                         " case when e.id_os_evento is null or e.evento = :INICIO then s.status end as status,"
                         " case when e.id_os_evento is null or e.evento = :INICIO then s.box end as box"
                         " from os_servicos s left join tecnicos t on t.codigo = s.id_tecnico"
                         " left join os_eventos e on e.id_os_servico = s.id_os_servico"
                         " where s.id_os = :id_os order by s.item_os, e.id_os_evento"),
          {{QStringLiteral("id_os"), idOs}, {QStringLiteral("INICIO"), QStringLiteral("INICIO")}}))),
      eventos(fonte(consulta(conn,
                             QStringLiteral("select e.* from os_eventos e join os_servicos s on s.id_os_servico = e.id_os_servico"
                                            " where s.id_os = :id_os order by e.id_os_evento"),
                             {{QStringLiteral("id_os"), idOs}}))),
      // The parts order without the item that carries the services.
      pedidos(fonte(consulta(conn,
                             QStringLiteral("select i.*, produtos.descricao, produtos.codigo_produto, marca.marca from itens_pedido i"
                                            " left join produtos on produtos.id_produto = i.id_produto"
                                            " left join marca on marca.codigo = i.codigo_marca"
                                            " where num_pedido=(select num_pedido_pecas from os where id_os = :id_os)"
                                            " and produtos.id_produto<>coalesce((select id_produto_os from empresa limit 1), 0)"
                                            " order by i.item_pedido"),
                             {{QStringLiteral("id_os"), idOs}}))),
      // With "Mat Consumo" other than "SIM" the consumables are empty.
      materiais(fonte(consulta(conn,
                               QStringLiteral("select i.*, produtos.descricao, produtos.codigo_produto, marca.marca from itens_pedido i"
                                              " left join produtos on produtos.id_produto = i.id_produto"
                                              " left join marca on marca.codigo = i.codigo_marca"
                                              " where num_pedido=(select num_pedido_consumo from os where id_os = :id_os)"
                                              " and :mat = 'SIM' order by i.item_pedido"),
                               {{QStringLiteral("id_os"), idOs}, {QStringLiteral("mat"), o.materiais}}))),
      checklist(fonte(consulta(conn, kChecklistServicos, {{QStringLiteral("ativo"), QStringLiteral("NAO")}}))),
      checklistEntrada(fonte(consulta(conn, kChecklistEntrada, {{QStringLiteral("ativo"), QStringLiteral("NAO")}})))
{
    // Read apart from the joined query above, whose "select *" repeats column names such as
    // id_cliente across its tables. Here only the order's own columns and the status text come
    // back, so a look-up by name means the order's value.
    m_os = primeira(conn, QStringLiteral("select os.*, os_status.descricao as status from os"
                                         " left join os_status on os.id_os_status=os_status.id_os_status where os.id_os=:id"),
                    {{QStringLiteral("id"), idOs}});
    m_empresa = primeira(conn, QStringLiteral("select * from empresa limit 1"));
    const int fStatus = servicos.fieldIndex(QStringLiteral("status"));
    const int fPreco = servicos.fieldIndex(QStringLiteral("preco"));
    const int fQtde = servicos.fieldIndex(QStringLiteral("quantidade"));
    // Only approved lines enter the total. A line with three events has three rows, but its status
    // stands on the "INICIO" row alone, so it is added once. Example: an approved line of 2 at
    // 150.00 and one of 80.00 not yet approved give 300.00.
    for (int i = 0; i < servicos.rowCount(); ++i)
        if (servicos.value(i, fStatus).toString().trimmed() == QLatin1String("APROVADO"))
            totalServicos += decVar(servicos.value(i, fQtde)) * decVar(servicos.value(i, fPreco));
}

// Chooses the template, checks its objects, attaches the data, fills the texts, then shows or
// hides the optional parts. The order counts in one place: two amounts set early are replaced
// later when the discount is not to be shown.
Report ImpressaoOS::monta(const QString& pastaBase, const QImage& logo, const QDate& hoje) const
{
    // Any type other than "INTERNA" is printed as the customer's version.
    const bool normal = opcoes.tipo != QLatin1String("INTERNA");
    const QString nome = normal ? QStringLiteral("os.fr3") : QStringLiteral("os_interna.fr3");
    const platform::report::TemplateLocator locator(pastaBase);
    // The customised template's path is passed first and the standard one second. The path that
    // comes back also goes into the message of exige, so the user learns which template lacks an
    // object.
    const QString arquivo = locator.choose(QStringLiteral("relatorios/personalizados/") + nome, QStringLiteral("relatorios/os/") + nome);
    Report r = Report::fromFile(arquivo);
    // Each object the code below touches is named here or in the addition for the normal print. A
    // new setText or setVisible needs its object added too, or a template without it would pass
    // the check.
    QStringList nomes {QStringLiteral("memo1"),  QStringLiteral("picture1"), QStringLiteral("memo20"), QStringLiteral("memo3"),
                       QStringLiteral("memo4"),  QStringLiteral("memo92"),   QStringLiteral("memo8"),  QStringLiteral("memo110"),
                       QStringLiteral("memo85"), QStringLiteral("memo89"),   QStringLiteral("memo21"), QStringLiteral("Header3"),
                       QStringLiteral("DetailData3"), QStringLiteral("memo12"), QStringLiteral("memo13"), QStringLiteral("memo14"),
                       QStringLiteral("memo87"), QStringLiteral("subdetaildata1"), QStringLiteral("Header4"),
                       QStringLiteral("masterdata4"), QStringLiteral("masterdata5"), QStringLiteral("Page2"), QStringLiteral("Header5"),
                       QStringLiteral("masterdata7"), QStringLiteral("masterdata8"), QStringLiteral("Page3"), QStringLiteral("memo66"),
                       QStringLiteral("memo68"), QStringLiteral("DetailData10"), QStringLiteral("DetailData4")};
    // These objects are demanded of the normal template only, so every use of them below must stay
    // behind "normal".
    if (normal)
        nomes << QStringLiteral("memo17") << QStringLiteral("memo106") << QStringLiteral("memo197") << QStringLiteral("memo91")
              << QStringLiteral("memo65") << QStringLiteral("Footer2") << QStringLiteral("memo40") << QStringLiteral("memo60")
              << QStringLiteral("memo39") << QStringLiteral("memo59");
    exige(r, nomes, arquivo);

    // The templates reach the rows by these names, as in [frxDBPedidos."desconto"], so a name
    // changed here must change in the templates and in the expressions set below.
    r.setDataSource(QStringLiteral("frxDBOs"), &os);
    r.setDataSource(QStringLiteral("frxDBservicos"), &servicos);
    r.setDataSource(QStringLiteral("frxDBeventos"), &eventos);
    r.setDataSource(QStringLiteral("frxDBPedidos"), &pedidos);
    r.setDataSource(QStringLiteral("frxDBMateriais"), &materiais);
    r.setDataSource(QStringLiteral("frxDBChecklist"), &checklist);
    r.setDataSource(QStringLiteral("frxDBntradaChecklist"), &checklistEntrada);

    const auto e = [this](const char* c) { return m_empresa.value(QString::fromLatin1(c)); };
    const auto o = [this](const char* c) { return m_os.value(QString::fromLatin1(c)); };
    const QString heading = cabecalhoOS(o("id_os").toInt(), o("situacao"), o("status"));
    r.setText(QStringLiteral("memo1"), heading);
    // Without a logo, the picture object keeps what the template has in it.
    if (!logo.isNull())
        r.setPicture(QStringLiteral("picture1"), logo);
    r.setText(QStringLiteral("memo20"), e("fantasia").toUpper());
    r.setText(QStringLiteral("memo3"), e("telefone1").isEmpty() && e("email").isEmpty() ? QString()
                                                                                         : QStringLiteral("Tel: ") + e("telefone1"));
    r.setText(QStringLiteral("memo4"), e("endereco") + QStringLiteral(", ") + e("numero"));
    // The hyphen is taken out and put back after the fifth digit, so "80010000" and "80010-000"
    // both print as "80010-000". A code that does not have 8 characters is printed without a
    // hyphen.
    const QString cep = e("cep").remove(QLatin1Char('-'));
    r.setText(QStringLiteral("memo92"), e("bairro") + QStringLiteral(" - ") + e("cidade") + QStringLiteral(" - ") + e("uf")
                                            + QStringLiteral(" - CEP: ") + (cep.size() == 8 ? cep.left(5) + QLatin1Char('-') + cep.mid(5) : cep));
    r.setText(QStringLiteral("memo8"), QStringLiteral("CNPJ: ") + formataCpfCnpj(e("cnpj"))
                                           + QStringLiteral("- INSC.EST: ") + e("inscest"));
    r.setText(QStringLiteral("memo110"), QStringLiteral("Email: ") + e("email"));
    // The order's "desconto" is a percentage and applies here to the approved services: 10 on
    // 300.00 gives 30.00, which leaves 270.00 for memo65.
    const Decimal desconto = decimalOfText(o("desconto"));
    const Decimal descontoServicos = desconto * totalServicos / Decimal(100);
    if (normal) {
        r.setText(QStringLiteral("memo17"), dinheiro(descontoServicos));
        // The value before discounts. The parts discount is added back to the parts total: 450.00
        // of parts, 50.00 of discount and 300.00 of services give 800.00. The net total in memo197
        // is taken from the order as stored, not computed here.
        r.setText(QStringLiteral("memo106"), dinheiro(decimalOfText(o("total_pecas")) + totalServicos + decimalOfText(o("desconto_produto"))));
        r.setText(QStringLiteral("memo197"), dinheiro(decimalOfText(o("liquido_geral"))));
        r.setText(QStringLiteral("memo91"), dinheiro(decimalOfText(o("desconto_produto"))));
        r.setText(QStringLiteral("memo65"), dinheiro(totalServicos - descontoServicos));
    }
    // The number is printed only beside a list that has rows. A parts order that holds nothing but
    // the service item gives no rows, so its number is not set.
    if (pedidos.rowCount() > 0)
        r.setText(QStringLiteral("memo85"), QStringLiteral("Nº: ") + o("num_pedido_pecas"));
    // The consumables query returns rows only with the option "SIM", so this number follows the
    // option too.
    if (materiais.rowCount() > 0)
        r.setText(QStringLiteral("memo89"), QStringLiteral("Nº: ") + o("num_pedido_consumo"));
    r.setText(QStringLiteral("memo21"), lugarEData(e("cidade"), hoje));

    // Hides the consumables' header, lines and footer together; the footer is asked for only in
    // the normal template.
    const bool mat = opcoes.materiais == QLatin1String("SIM");
    r.setVisible(QStringLiteral("Header3"), mat);
    r.setVisible(QStringLiteral("DetailData3"), mat);
    if (normal)
        r.setVisible(QStringLiteral("Footer2"), mat);
    // The option governs only whether the events appear. The service rows are joined to their
    // events in either case, so the total does not depend on it.
    const bool ev = opcoes.eventos == QLatin1String("SIM");
    for (const char* n : {"memo12", "memo13", "memo14", "memo87", "subdetaildata1"})
        r.setVisible(QString::fromLatin1(n), ev);
    if (normal) {
        // These texts are expressions in square brackets, which the report evaluates for each row
        // it prints. With the discount shown, an item has its original price and the discount
        // beside it.
        if (opcoes.desconto != QStringLiteral("NÃO")) {
            r.setText(QStringLiteral("memo40"), QStringLiteral("[frxDBPedidos.\"desconto\"]"));
            r.setText(QStringLiteral("memo60"), QStringLiteral("[frxDBMateriais.\"desconto\"]"));
            r.setText(QStringLiteral("memo39"), QStringLiteral("[frxDBPedidos.\"preco_original\"]"));
            r.setText(QStringLiteral("memo59"), QStringLiteral("[frxDBMateriais.\"preco_original\"]"));
        } else {
            // Without the discount, items show the price charged and a discount of zero. memo91
            // and memo106 were already filled above, so this must run after that block: memo91
            // goes to zero and memo106 takes the net total, so that the difference between the two
            // totals does not reveal what is hidden.
            r.setText(QStringLiteral("memo40"), dinheiro(Decimal()));
            r.setText(QStringLiteral("memo60"), dinheiro(Decimal()));
            r.setText(QStringLiteral("memo91"), dinheiro(Decimal()));
            r.setText(QStringLiteral("memo39"), QStringLiteral("[frxDBPedidos.\"preco\"]"));
            r.setText(QStringLiteral("memo59"), QStringLiteral("[frxDBMateriais.\"preco\"]"));
            r.setText(QStringLiteral("memo106"), dinheiro(decimalOfText(o("liquido_geral"))));
        }
    }
    // "SERVIÇO" has a letter outside ASCII, hence QStringLiteral: QLatin1String would read its
    // UTF-8 bytes as separate characters and the comparison would fail. "AMBOS" turns both
    // checklists on, and any value other than these three hides both.
    const bool servico = opcoes.checklist == QStringLiteral("SERVIÇO") || opcoes.checklist == QLatin1String("AMBOS");
    const bool entrada = opcoes.checklist == QLatin1String("ENTRADA") || opcoes.checklist == QLatin1String("AMBOS");
    for (const char* n : {"Header4", "masterdata4", "masterdata5", "Page2"})
        r.setVisible(QString::fromLatin1(n), servico);
    for (const char* n : {"Header5", "masterdata7", "masterdata8", "Page3"})
        r.setVisible(QString::fromLatin1(n), entrada);
    // Each checklist page repeats the order's heading, so that it can be told apart once separated
    // from the main sheet.
    if (servico)
        r.setText(QStringLiteral("memo66"), heading);
    if (entrada)
        r.setText(QStringLiteral("memo68"), heading);
    r.setVisible(QStringLiteral("DetailData10"), opcoes.obs == QLatin1String("SIM"));
    r.setVisible(QStringLiteral("DetailData4"), opcoes.laudo == QLatin1String("SIM"));

    // The customer's document as it is printed.
    const int fCnpj = os.fieldIndex(QStringLiteral("cnpj"));
    // The query puts the CPF in this column when the customer has one and the CNPJ otherwise; the
    // formatting then goes by the length. An order that was not found, or a result without the
    // column, gives an empty text.
    r.setVariable(QStringLiteral("cnpj"), os.rowCount() > 0 && fCnpj >= 0 ? formataCpfCnpj(os.value(0, fCnpj).toString()) : QString());
    return r;
}

// Both parts are always printed, a missing one with a text that says so: "3333-4444" without an
// e-mail gives "Tel: 3333-4444 - Email: NÃO POSSUE EMAIL". Each test relies on the ones before it
// having failed.
QString ImpressaoChecklist::contato(const QString& telefone, const QString& email)
{
    if (!telefone.isEmpty() && !email.isEmpty())
        return QStringLiteral("Tel: ") + telefone + QStringLiteral(" - Email: ") + email;
    if (!telefone.isEmpty())
        return QStringLiteral("Tel: ") + telefone + QStringLiteral(" - Email: ") + QStringLiteral("NÃO POSSUE EMAIL");
    if (!email.isEmpty())
        return QStringLiteral("Tel: NÃO POSSUE TELEFONE - Email:") + email;
    return QStringLiteral("Tel: NÃO POSSUE TELEFONE - Email :NÃO POSSUE EMAIL");
}

// The items are the active ones of the register for the chosen type and do not depend on the
// order, which supplies only the heading and its own data source.
ImpressaoChecklist::ImpressaoChecklist(Connection& conn, int idOs, Checklist t)
    : tipo(t),
      os(fonte(consulta(conn, kSelectOs, {{QStringLiteral("id_os"), idOs}}))),
      itens(fonte(consulta(conn,
                           QStringLiteral("select * from ") + (t == Checklist::Servicos ? QStringLiteral("servicos_checklist")
                                                                                         : QStringLiteral("checklist_entrada"))
                               + QStringLiteral(" where ativo<>:ativo order by nome asc"),
                           {{QStringLiteral("ativo"), QStringLiteral("NAO")}})))
{
    m_os = primeira(conn, QStringLiteral("select os.*, os_status.descricao as status from os"
                                         " left join os_status on os.id_os_status=os_status.id_os_status where os.id_os=:id"),
                    {{QStringLiteral("id"), idOs}});
    m_empresa = primeira(conn, QStringLiteral("select * from empresa limit 1"));
}

// The template follows the same type that chose the table in the constructor, so the two always
// match. Both templates find their items under the name frxDBChecklist, whereas the full order
// print has a separate source for the entry checklist.
Report ImpressaoChecklist::monta(const QImage& logo) const
{
    Report r = modeloInterno(tipo == Checklist::Servicos ? QStringLiteral("checklist_servicos.fr3") : QStringLiteral("checklist_entrada.fr3"));
    r.setDataSource(QStringLiteral("frxDBOs"), &os);
    r.setDataSource(QStringLiteral("frxDBChecklist"), &itens);
    if (!logo.isNull())
        r.setPicture(QStringLiteral("picLogo"), logo);
    const auto e = [this](const char* c) { return m_empresa.value(QString::fromLatin1(c)); };
    r.setText(QStringLiteral("memEmpresa"), e("fantasia").toUpper());
    r.setText(QStringLiteral("memOS"), cabecalhoOS(m_os.value(QStringLiteral("id_os")).toInt(), m_os.value(QStringLiteral("situacao")),
                                                   m_os.value(QStringLiteral("status"))));
    r.setText(QStringLiteral("memContato"), contato(e("telefone1"), e("email")));
    r.setText(QStringLiteral("memEndereco"), e("endereco") + QStringLiteral(", ") + e("numero"));
    return r;
}

// An empty text means the analysis may go on. Editing is refused first because the analysis reads
// the stored order, and changes still on the screen would be missing from it.
QString recusaAnaliseCompras(bool editando, int idOsStatus)
{
    if (editando)
        return QStringLiteral("Grave ou cancele a operação para gerar o relatório");
    // Only these two status ids pass. The message describes them in words, so the two must be
    // changed together.
    if (idOsStatus != 17 && idOsStatus != 18)
        return QStringLiteral("Essa OS não está em orçamento nem aguardando aprovação, portanto não é possível fazer a avalição");
    return {};
}

// One row per product and brand, with the quantities of repeated lines added up. Lines of 3 and 4
// against a stock of 5, at a cost of 10.00, give 7 needed, 70.00 in all, 2 to buy and 20.00 to
// spend. When the stock covers the need, the last two are null. A product without a stock row
// counts as stock 0, so all of it is to be bought, but its cost is unknown and the values stay
// null. The supplier is that of the latest stock movement that has one.
AnaliseCompras::AnaliseCompras(Connection& conn, int idOs)
    : linhas(fonte(consulta(
          conn,
          QStringLiteral(
              "select produtos.descricao, itens_pedido.id_produto, marca.codigo as codigo_marca, marca.marca,"
              " os_status.descricao as status, estoque.estoque, estoque.preco_custo, sum(itens_pedido.quantidade) as quantidade,"
              " sum(itens_pedido.quantidade) * estoque.preco_custo as preco_itens,"
              " (select f.razao_social from estoque_movimentacao m join fornecedores f on f.codigo = m.codigo_fornecedor"
              "   where m.id_produto = itens_pedido.id_produto and m.codigo_marca = itens_pedido.codigo_marca"
              "   and m.codigo_fornecedor is not null order by m.data desc, m.hora desc, m.id_estoque_movimentacao desc limit 1)"
              "   as fornecedor,"
              " case when sum(itens_pedido.quantidade) > coalesce(estoque.estoque, 0)"
              "   then sum(itens_pedido.quantidade) - coalesce(estoque.estoque, 0) end as a_comprar,"
              " case when sum(itens_pedido.quantidade) > coalesce(estoque.estoque, 0)"
              "   then (sum(itens_pedido.quantidade) - coalesce(estoque.estoque, 0)) * estoque.preco_custo end as custo_comprar"
              " from os join pedidos on pedidos.num_pedido = os.num_pedido_pecas"
              " join itens_pedido on itens_pedido.num_pedido = pedidos.num_pedido"
              " left join estoque on estoque.codigo = itens_pedido.id_produto and estoque.codigo_marca = itens_pedido.codigo_marca"
              " left join os_status on os_status.id_os_status = os.id_os_status"
              " left join marca on marca.codigo = itens_pedido.codigo_marca"
              " left join produtos on produtos.id_produto = itens_pedido.id_produto"
              " where os.id_os=:os and itens_pedido.id_produto <> coalesce((select id_produto_os from empresa limit 1), 0)"
              " group by produtos.descricao, itens_pedido.id_produto, itens_pedido.codigo_marca, marca.codigo, marca.marca,"
              " os_status.descricao, estoque.estoque, estoque.preco_custo, pedidos.num_pedido"
              " order by produtos.descricao"),
          {{QStringLiteral("os"), idOs}}))),
      m_idOs(idOs)
{
    m_empresa = conn.selectValue(QStringLiteral("select fantasia from empresa limit 1")).toString().trimmed().toUpper();
    const auto c = primeira(conn, QStringLiteral("select clientes.nome,veiculos.placa,os.data_os from os"
                                                 " join clientes on os.id_cliente=clientes.id_cliente"
                                                 " join veiculos on os.id_veiculo=veiculos.id_veiculo"
                                                 " where os.id_os=:id_os"),
                            {{QStringLiteral("id_os"), idOs}});
    m_cliente = c.value(QStringLiteral("nome"));
    m_placa = c.value(QStringLiteral("placa"));
    // Cut to ten characters because the column comes as text and may carry a time after the date.
    m_dataOs = QDate::fromString(c.value(QStringLiteral("data_os")).left(10), Qt::ISODate);
}

Report AnaliseCompras::monta() const
{
    Report r = modeloInterno(QStringLiteral("analise_compras.fr3"));
    r.setDataSource(QStringLiteral("frxDBAnalise"), &linhas);
    r.setText(QStringLiteral("memEmpresa"), m_empresa);
    // Customer and plate go in with the date through one arg call, so a percent sign followed by a
    // digit in a name is not taken for a mark. An invalid date prints as nothing.
    r.setText(QStringLiteral("memOS"), QStringLiteral("OS: %1   Data: %2   Cliente: %3   Placa: %4")
                                           .arg(m_idOs)
                                           .arg(m_dataOs.toString(QStringLiteral("dd/MM/yyyy")), m_cliente, m_placa));
    return r;
}

// Joins date, time to the minute, order number and the file's own name without its folder. On 5
// March 2024 at 14:07, order 152 and "C:/fotos/frente.jpg" give "0503241407152frente.jpg".
QString nomeFoto(const QDateTime& agora, int idOs, const QString& arquivo)
{
    return agora.toString(QStringLiteral("ddMMyyhhmm")) + QString::number(idOs) + QFileInfo(arquivo).fileName();
}

} // namespace kiv::services::os
