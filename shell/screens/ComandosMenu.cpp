/*
 * Prepares data and settings for menu commands and leaves showing or starting things to the
 * caller. The two report classes do their whole work in the constructor: they run their queries,
 * load a template and bind the results to it, so a constructed object is ready to use. The PDV
 * check borrows queries owned by the data modules and replaces their SQL. The command line for the
 * reports application is only assembled here, not run.
 */
#include "shell/screens/ComandosMenu.h"

#include "platform/report/ReportExport.h"
#include "platform/report/TemplateLocator.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"

#include <QDir>

namespace kiv::shell {

// The order of work matters: the item query takes its parameter from the opened order, and the
// report can receive data sources only once its template is loaded. The object can't be copied,
// because the report holds pointers to its members.
ComprovanteEntrega::ComprovanteEntrega(platform::db::Connection& connection, const QString& pastaBase,
                                       const QString& numPedido, const QString& razaosocial)
{
    qryPedido.setConnection(connection);
    qryPedido.setName(QStringLiteral("qryPedido"));
    // The left joins in this query keep the order's row even when its customer, delivery address
    // or seller is missing; those columns then come back null.
    qryPedido.setReadOnly(true);
    // Fixed-width columns come without their padding, as the receipt joins them into lines.
    qryPedido.setSql(QStringLiteral(
        "select c.id_cliente as cliente_codigo, c.nome as cliente_razao, rtrim(c.telefone1) as cliente_fone,"
        " c.fantasia as cliente_fantasia, e.endereco as cliente_endereco, e.numero as cliente_numero,"
        " e.complemento as cliente_complemento, e.bairro as cliente_bairro, e.cidade as cliente_cidade,"
        " e.cep as cliente_cep, e.uf as cliente_uf, rtrim(c.cpf) as cliente_cpf, rtrim(c.cgc) as cliente_cgc,"
        " rtrim(c.inscricao) as cliente_inscricao, p.num_pedido, p.data_pedido, v.nome as vendedor"
        " from pedidos p"
        " left join clientes c on c.id_cliente = p.codigo_cliente"
        " left join clientes_entrega e on e.id_cliente_entrega = p.codigo_entrega"
        " left join vendedores v on v.codigo = p.codigo_vendedor"
        " where p.num_pedido = :num_pedido"));
    // Binding the number as a parameter keeps the text out of the SQL itself.
    qryPedido.setParam(QStringLiteral("num_pedido"), numPedido);
    qryPedido.open();

    // Unlike the unit, the product is an inner join: an item whose product record does not exist
    // is left off the receipt.
    qryItens.setConnection(connection);
    qryItens.setName(QStringLiteral("qryItens"));
    qryItens.setReadOnly(true);
    // A product without an exit unit still goes on the receipt, with the unit blank.
    qryItens.setSql(QStringLiteral("select i.*, pr.descricao, u.abreviatura from itens_pedido i"
                                   " join produtos pr on pr.id_produto = i.id_produto"
                                   " left join unidadeprod u on u.codigo = pr.unidade_saida"
                                   " where i.num_pedido = :NUM_PEDIDO order by i.item_pedido"));
    // When the order was not found there is no record to read, so an empty QVariant is bound
    // instead. In SQL nothing equals null, so the item query then opens without rows.
    qryItens.setParam(QStringLiteral("NUM_PEDIDO"),
                      qryPedido.isEmpty() ? QVariant() : qryPedido.fieldByName(QStringLiteral("num_pedido")).value());
    qryItens.open();

    const platform::report::TemplateLocator locator(pastaBase);
    // The report sits in an optional because it can be built only after the template has been
    // located, well after the member initialisers have run.
    m_report.emplace(platform::report::Report::fromFile(
        locator.choose(QString(), QStringLiteral("relatorios\\comprovante_entrega.fr3"))));
    // The sources are built on the query members and the report receives raw pointers to them.
    // Members are destroyed in reverse order of declaration, so the report goes first, then the
    // sources, then the queries. Keep that order in the class when adding members.
    m_pedido = std::make_unique<platform::report::DatasetDataSource>(qryPedido);
    m_itens = std::make_unique<platform::report::DatasetDataSource>(qryItens);
    m_report->setDataSource(QStringLiteral("Pedido"), m_pedido.get());
    m_report->setDataSource(QStringLiteral("Itens"), m_itens.get());
    m_report->setVariable(QStringLiteral("razaosocial"), razaosocial);
}

// Renders the pages in order, 48 columns wide, into one continuous list. Nothing is added between
// pages, and a report without pages gives an empty list.
QStringList ComprovanteEntrega::linhas()
{
    QStringList out;
    const int pages = m_report->pageCount();
    for (int p = 0; p < pages; ++p)
        out += platform::report::renderTextLines(*m_report, p, 48);
    return out;
}

// Follows the same steps as the delivery receipt with a single query, but binds the order number
// directly. An unknown order therefore leaves the item list empty while the heading texts are
// still filled in.
ProdutosCaixa::ProdutosCaixa(platform::db::Connection& connection, const QString& pastaBase, const QString& pedido,
                             const QString& fantasia, const QString& telefone)
{
    qryProdutos_Caixa.setConnection(connection);
    qryProdutos_Caixa.setName(QStringLiteral("qryProdutos_Caixa"));
    qryProdutos_Caixa.setReadOnly(true);
    // A product without an exit unit is still listed, with the unit blank.
    qryProdutos_Caixa.setSql(QStringLiteral("select pr.descricao, i.quantidade, u.abreviatura from itens_pedido i"
                                            " join produtos pr on pr.id_produto = i.id_produto"
                                            " left join unidadeprod u on u.codigo = pr.unidade_saida"
                                            " where i.num_pedido = :pedido order by i.item_pedido"));
    qryProdutos_Caixa.close();
    qryProdutos_Caixa.setParam(QStringLiteral("pedido"), pedido);
    qryProdutos_Caixa.open();

    const platform::report::TemplateLocator locator(pastaBase);
    m_report.emplace(platform::report::Report::fromFile(
        locator.choose(QString(), QStringLiteral("relatorios\\produtos_caixa.fr3"))));
    // Held by the object because the report keeps only the raw pointer; the source must live as
    // long as the report.
    m_itens = std::make_unique<platform::report::DatasetDataSource>(qryProdutos_Caixa);
    m_report->setDataSource(QStringLiteral("frxDBProdutos_Caixa"), m_itens.get());
    m_report->setVariable(QStringLiteral("pedido"), pedido);
    m_report->setText(QStringLiteral("memo5"), fantasia);
    m_report->setText(QStringLiteral("memo6"), QStringLiteral("Fone: ") + telefone);
}

// Stops at the first failed check, so one alert is shown at a time. qryEmpresa is read as it
// stands and must already be open on the company's record. The two borrowed queries stay open
// afterwards: the carriers query on its result, qryConsultas on the customer or, when the fee is
// checked, on the product.
bool confereAberturaPdv(Tdmgeral& dmgeral, TDMExtra& dmextra,
                          const std::function<void(const QString& titulo, const QString& texto)>& alerta)
{
    const QString titulo = QStringLiteral("Alerta");
    auto& empresa = dmgeral.qryEmpresa;

    auto& transp = dmgeral.qryTransportadoras;
    transp.close();
    transp.setSql(QStringLiteral("select * from transportadoras where cgc= :cgc"));
    // The company's CNPJ is passed as stored, with no formatting added or removed, so both tables
    // must write it the same way for the carrier to be found.
    transp.setParam(QStringLiteral("cgc"), empresa.fieldByName(QStringLiteral("CNPJ")).asString());
    transp.open();
    if (transp.isEmpty()) {
        alerta(titulo, QStringLiteral("Crie uma transportadora usando o cnpj da empresa antes de abrir"));
        return false;
    }

    auto& q = dmextra.qryConsultas;
    q.close();
    q.setSql(QStringLiteral("select * from clientes where id_cliente= :id"));
    q.setParam(QStringLiteral("id"), empresa.fieldByName(QStringLiteral("CODIGOCLIENTEDEFAULT")).value());
    q.open();
    if (q.isEmpty()) {
        // where the configuration program keeps it
        alerta(titulo, QStringLiteral("Cliente padrão não localizado, verifique no configurador (Kiv_Conf, menu "
                                      "Parâmetros > Gerais, página Vendas > Parâmetros do Pedido, campo Cliente Padrão)"));
        return false;
    }

    // Only the exact text "SIM" turns this check on. Any other value, including a blank, skips it
    // and the function returns true.
    if (empresa.fieldByName(QStringLiteral("taxa")).asString() == u"SIM") {
        // The same query still holds the default customer, so it is closed before its SQL is
        // replaced.
        q.close();
        q.setSql(QStringLiteral("select * from produtos "));
        // addSql appends to the text set just above, so setSql has to come first or the customer's
        // SQL would remain in front.
        q.addSql(QStringLiteral("where id_produto= :id"));
        q.setParam(QStringLiteral("id"), empresa.fieldByName(QStringLiteral("taxa_id_produto")).value());
        q.open();
        if (q.isEmpty()) {
            alerta(titulo, QStringLiteral("Produto não vinculado para taxa de serviços"));
            return false;
        }
    }
    return true;
}

// With the program folder "/opt/kiv", the address "A" and the user "ANA", the folder is
// "/opt/kiv/kiv_relatorios" and the single argument is "A?usuario=ANA". Nothing checks here that
// the program exists.
ProgramaRelatorios programaRelatorios(const QString& caminhoSistema, const QString& caminhoKivRel,
                                       const QString& usuario)
{
    ProgramaRelatorios p;
    p.pasta = QDir(caminhoSistema).filePath(QStringLiteral("kiv_relatorios"));
#ifdef Q_OS_WIN
    p.programa = QDir(p.pasta).filePath(QStringLiteral("Kiv_Relatorios.exe"));
#else
    p.programa = QDir(p.pasta).filePath(QStringLiteral("Kiv_Relatorios"));
#endif
    p.argumentos << caminhoKivRel + QStringLiteral("?usuario=") + usuario;
    return p;
}

} // namespace kiv::shell
