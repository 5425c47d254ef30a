/*
 * Fills the purchase order report from the database, exports it as PDF and mails that PDF to the
 * chosen supplier contacts. The constructor does all the filling: it opens three queries that feed
 * the report as data sources, then writes the single fields of the order, the address and the
 * payment terms into named memos. A quotation and an order share one template and differ in the
 * texts and in the price columns. `enviaOrdem` builds a new report for each marked contact,
 * exports it and hands the file to the caller's mail function.
 */
#include "purchasing/pedidos/ImpressaoOrdem.h"

#include "platform/report/ReportExport.h"
#include "platform/report/TemplateLocator.h"
#include "purchasing/pedidos/Sql_p.h"

#include <QDir>

namespace kiv::purchasing::pedidos {

using namespace detalhe;

// Compares the trimmed mask as a whole, so a mask that differs in one character gives nothing and
// the caller prints without a format. The result drops the two leading "#" signs: "###,##0.00"
// becomes "#,##0.00".
std::optional<QString> formatoDaMascara(const QString& mascara)
{
    const QString m = mascara.trimmed();
    if (m == u"###,##0.000")
        return QStringLiteral("#,##0.000");
    if (m == u"###,##0.00")
        return QStringLiteral("#,##0.00");
    if (m == u"###,##0.0")
        return QStringLiteral("#,##0.0");
    if (m == u"###,##0")
        return QStringLiteral("#,##0");
    return std::nullopt;
}

// `fornecedor` is passed apart from the order and decides both the supplier block and the
// supplier's product codes, so one order can be printed for a supplier other than its own. The
// queries stay open as members because the report reads them later, during export.
ImpressaoOrdem::ImpressaoOrdem(platform::db::Connection& c, const QString& pastaPrograma, int idOrdem, int fornecedor,
                               const QImage& logo)
    : m_itens(c), m_empresa(c), m_fornecedor(c)
{
    const platform::report::TemplateLocator locator(pastaPrograma);
    m_relatorio = std::make_unique<platform::report::Report>(platform::report::Report::fromFile(
        locator.choose(QStringLiteral("relatorios/personalizados/ordem_compra.fr3"), QStringLiteral("relatorios/estoque/ordem_compra.fr3"))));

    // the supplier's own code is matched by product and brand, so that a product listed for several
    // brands does not repeat the line
    m_itens.setSql(QStringLiteral(
        "select i.*, m.marca, p.codigo_produto, p.descricao, p.codigo_original, u.abreviatura as unidade, e.estoque,"
        " e.codigo_fabrica, fi.codigo_prod_fornec from itens_ordem_compra i left join marca m on m.codigo = i.codigo_marca"
        " left join produtos p on p.id_produto = i.id_produto left join unidadeprod u on u.codigo = p.unidade_saida"
        " left join estoque e on e.codigo = i.id_produto and e.codigo_marca = i.codigo_marca"
        " left join fornec_itens_estoque fi on fi.codigo = i.id_produto and fi.codigo_marca = i.codigo_marca"
        " and fi.codigo_fornecedor = :fornecedor where i.id_ordem_compra = :id order by i.sequencia, i.id_itens_ordem_compra"));
    // Both parameters must be set before `open`, which runs the query with them.
    m_itens.params().add(QStringLiteral("fornecedor")).setValue(fornecedor);
    m_itens.params().add(QStringLiteral("id")).setValue(idOrdem);
    m_itens.open();
    m_empresa.setSql(QStringLiteral("select * from empresa"));
    m_empresa.open();
    m_fornecedor.setSql(QStringLiteral("select * from fornecedores where codigo = :f"));
    m_fornecedor.params().add(QStringLiteral("f")).setValue(fornecedor);
    m_fornecedor.open();
    m_dsItens = std::make_unique<platform::report::DatasetDataSource>(m_itens);
    m_dsEmpresa = std::make_unique<platform::report::DatasetDataSource>(m_empresa);
    m_dsFornecedor = std::make_unique<platform::report::DatasetDataSource>(m_fornecedor);
    auto& r = *m_relatorio;
    // The report gets plain pointers. The class declares the report after the data sources, and
    // those after the queries, so destruction runs the other way round and no source goes away
    // before the report that uses it. Keep that order of members.
    r.setDataSource(QStringLiteral("frxDBRel_Tabelas"), m_dsItens.get());
    r.setDataSource(QStringLiteral("frxDBRel_Tabelas2"), m_dsEmpresa.get());
    r.setDataSource(QStringLiteral("frxDBRel_Tabelas3"), m_dsFornecedor.get());

    const QList<Linha> ordem = linhas(c, QStringLiteral("select * from ordem_compra where id_ordem_compra = :id"), parametros({{"id", idOrdem}}));
    // `value(0)` gives an empty row when the order does not exist, where `first()` would be
    // invalid on an empty list. The address below relies on the same behaviour.
    const Linha o = ordem.value(0);
    QList<Linha> ender = linhas(c, QStringLiteral("select * from empresa_endereco where id_empresa_endereco = :e"),
                                parametros({{"e", rowInt(o, "id_empresa_endereco")}}));
    // An order whose address key matches no row falls back to one address of the company,
    // whichever the database returns first.
    if (ender.isEmpty())
        ender = linhas(c, QStringLiteral("select * from empresa_endereco limit 1"));
    const Linha e = ender.value(0);
    const QString cond = valor(c, QStringLiteral("select descricao from condicaopag_fornec where codigo = :c"),
                               parametros({{"c", rowInt(o, "codigo_cond_pag_fornec")}}));
    // "2024-03-05" prints as "05/03/2024". A missing or unreadable date makes an invalid QDate,
    // whose text is empty, so the memo stays blank.
    const auto data = [](const QString& iso) { return QDate::fromString(iso, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")); };

    if (!logo.isNull())
        r.setPicture(QStringLiteral("picture1"), logo);
    r.setText(QStringLiteral("memo7"), texto(o, "id_ordem_compra"));
    r.setText(QStringLiteral("memo21"), data(texto(o, "data")));
    r.setText(QStringLiteral("memo25"), data(texto(o, "previsao")));
    r.setText(QStringLiteral("memo34"), texto(e, "endereco").trimmed() + u' ' + texto(e, "numero").trimmed() + u' '
                                            + texto(e, "complemento").trimmed());
    r.setText(QStringLiteral("memo35"), texto(e, "cidade").trimmed() + QStringLiteral("/ ") + texto(e, "uf").trimmed());
    r.setText(QStringLiteral("memo36"), texto(e, "telefone1").trimmed());
    r.setText(QStringLiteral("memo49"), texto(e, "email").trimmed());
    r.setText(QStringLiteral("memo41"), cond);
    r.setText(QStringLiteral("memo44"), texto(o, "comprador"));
    r.setText(QStringLiteral("memo47"), texto(o, "obs"));
    // The type must match exactly, accents included; any other value prints as a purchase order.
    if (texto(o, "tipo") == u"COTAÇÃO") {
        r.setText(QStringLiteral("memo5"), QStringLiteral("COTAÇÃO DE PREÇOS"));
        r.setText(QStringLiteral("memo18"), QStringLiteral("Atenção:"));
        r.setText(QStringLiteral("memo20"), QStringLiteral("Esta cotação de preços significa uma simples consulta, não representando "
                                                           "qualquer compromisso de compra."));
        // A quotation shows blanks to fill in where an order shows price and total, so the stored
        // values are not printed.
        r.setText(QStringLiteral("memo28"), QStringLiteral("__________"));
        r.setText(QStringLiteral("memo29"), QStringLiteral("__________"));
    } else {
        r.setText(QStringLiteral("memo5"), QStringLiteral("ORDEM DE COMPRA"));
        r.setText(QStringLiteral("memo18"), QStringLiteral("Aceitação da Ordem de Compra:"));
        r.setText(QStringLiteral("memo20"),
                  QStringLiteral("Esta Ordem de Compra SOMENTE pode ser aceita com as assinaturas do comprador e diretor responsável. "
                                 "Fica subentendido que não há acordo, entendimento ou outro declarado diferente do que referido neste "
                                 "documento. Essa Ordem depois da sua aceitação somente poderá ser modificada por escrito pelo "
                                 "fornecedor e comprador."));
        const auto formato = formatoDaMascara(valor(c, QStringLiteral("select mascara_valor_entrada from empresa limit 1")));
        // The text is an expression the report evaluates for the item lines, not a finished value.
        // With the mask "###,##0.00" it becomes "[preco|#,##0.00]"; with an unknown mask it stays
        // "[preco]".
        r.setText(QStringLiteral("memo28"), formato ? QStringLiteral("[preco|%1]").arg(*formato) : QStringLiteral("[preco]"));
        r.setText(QStringLiteral("memo29"), formato ? QStringLiteral("[total|%1]").arg(*formato) : QStringLiteral("[total]"));
    }
}

ImpressaoOrdem::~ImpressaoOrdem() = default;

// Can be called again for another path, since the filled report is kept in the object.
void ImpressaoOrdem::exportaPdf(const QString& caminho)
{
    platform::report::PdfOptions opcoes;
    opcoes.title = QStringLiteral("Ordem de Compra");
    platform::report::exportPdf(*m_relatorio, caminho, opcoes);
}

// Each contact comes back unmarked, so nobody receives mail until the caller sets `enviar`.
QList<ContatoFornecedor> contatosFornecedor(platform::db::Connection& c, int fornecedor)
{
    QList<ContatoFornecedor> r;
    for (const Linha& l : linhas(c, QStringLiteral("select nome, cargo, email from fornecedores_contatos where codigo_fornecedores = :f"
                                                   " order by codigo"),
                                 parametros({{"f", fornecedor}})))
        r << ContatoFornecedor{texto(l, "nome").trimmed(), texto(l, "cargo").trimmed(), texto(l, "email").trimmed(), false};
    return r;
}

// The first exception ends the loop and its text is returned. Contacts served before it have
// already been handed to `envia` and are not undone, so a retry with the same marks mails them
// again.
QString enviaOrdem(platform::db::Connection& c, const QString& pastaPrograma, const QString& pastaTrabalho, int idOrdem,
                   const QList<ContatoFornecedor>& contatos, const EnviaEmail& envia, const QImage& logo)
{
    try {
        // The order's own supplier is used for the print, not one chosen by the caller.
        const int fornecedor = valor(c, QStringLiteral("select id_fornecedor from ordem_compra where id_ordem_compra = :id"),
                                     parametros({{"id", idOrdem}}))
                                   .toInt();
        // One path serves all contacts and is overwritten for each, so `envia` must be done with
        // the file when it returns.
        const QString pdf = QDir(pastaTrabalho).filePath(QStringLiteral("ordem_compra.pdf"));
        for (const ContatoFornecedor& contato : contatos) {
            if (!contato.enviar)
                continue;
            ImpressaoOrdem impressao(c, pastaPrograma, idOrdem, fornecedor, logo);
            impressao.exportaPdf(pdf);
            envia(contato.email, QStringLiteral("Ordem de compra"), QStringLiteral("Ordem de compra em anexo"), {pdf});
        }
    } catch (const std::exception& e) {
        return QStringLiteral("Erro ao enviar OC ") + QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace kiv::purchasing::pedidos
