/*
 * Serves eight purchase and warranty reports with one dialog, whose RelatorioCompra value decides
 * the visible filters, the checks, the data read and the layout. The constructor shows or hides
 * fields by kind, and showEvent refills the supplier and brand lists. btn3Click checks the input,
 * then a switch sets title, columns, rows, grouping and totals for the kind. The shared ending
 * passes these to modelo, which writes the template as XML, binds the rows to it and calls the
 * preview.
 */
#include "purchasing/pedidos/ui/TfrmRelatoriosCompra.h"

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTemplate.h"
#include "purchasing/pedidos/RelatoriosCompra.h"
#include "purchasing/pedidos/Sql_p.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kiv::purchasing::pedidos::ui {

using namespace detalhe;

namespace {

// One printed column. campo names the dataset field to print, titulo is the UTF-8 heading, and
// largura uses the same units as the page, which offers 277 across.
struct Coluna {
    const char* campo;
    const char* titulo;
    double largura;
    // Right-aligns heading and value and prints the value with two decimals.
    bool numero = false;
};

// The ampersand has to be replaced first; done last, it would escape again the ampersands that the
// other two replacements have just put in.
QString escapa(QString t)
{
    return t.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
}

// A landscape list with the company, title and period in the header, one line per row, an optional
// group with its footer sum and a grand total.
QString modelo(const QString& titulo, const QList<Coluna>& colunas, const QString& grupo, const QString& cabecalhoGrupo,
               const QString& somaGrupo, const QString& rotuloGrupo, const QString& somaGeral, const QString& rotuloGeral)
{
    // The marker for the title stands in two places, so one arg fills both the report's title and
    // Memo12. Memo5 and Memo37 carry names because btn3Click sets their texts later.
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report title=\"%1\">\n"
                               "<page size=\"A4\" orientation=\"landscape\" margins=\"10 10 10 10\"/>\n"
                               "<pageHeader name=\"PageHeader1\" height=\"26\">\n"
                               "<text name=\"Memo5\" x=\"0\" y=\"0\" w=\"150\" h=\"6\" bold=\"true\">Empresa:</text>\n"
                               "<text x=\"200\" y=\"0\" w=\"77\" h=\"5\" align=\"right\" size=\"8\">Página: [Page]</text>\n"
                               "<text x=\"200\" y=\"5\" w=\"77\" h=\"5\" align=\"right\" size=\"8\">Data: [Date]</text>\n"
                               "<text x=\"200\" y=\"10\" w=\"77\" h=\"5\" align=\"right\" size=\"8\">Hora: [Time|HH:mm:ss]</text>\n"
                               "<text name=\"Memo12\" x=\"0\" y=\"7\" w=\"190\" h=\"6\" bold=\"true\" autoWidth=\"true\">%1</text>\n"
                               "<text name=\"Memo37\" x=\"0\" y=\"13\" w=\"190\" h=\"5\" size=\"8\"></text>\n")
                    .arg(escapa(titulo));
    // Left edge of the next column: widths of 25, 80 and 30 place the first three headings at 0,
    // 25 and 105.
    double px = 0;
    for (const Coluna& c : colunas) {
        // The heading is filled in last, so a percent sign with a digit inside it could not be
        // mistaken for one of the markers.
        x += QStringLiteral("<text x=\"%1\" y=\"19\" w=\"%2\" h=\"5\" size=\"7\" bold=\"true\"%3>%4</text>\n")
                 .arg(px)
                 .arg(c.largura)
                 .arg(c.numero ? QStringLiteral(" align=\"right\"") : QString())
                 .arg(escapa(QString::fromUtf8(c.titulo)));
        px += c.largura;
    }
    // 277 is the 297 mm length of an A4 sheet less the two side margins of 10. The dataset name
    // must match the one btn3Click passes to setDataSource.
    x += QStringLiteral("<line x=\"0\" y=\"25\" w=\"277\" h=\"0\" width=\"0.3\"/>\n</pageHeader>\n"
                        "<masterData name=\"MasterData1\" dataset=\"frxDBRelatorio\" height=\"5\" stripe=\"#EBEBEB\">\n");
    // An empty grupo gives a plain list. With a group but no somaGrupo, only the footer is left
    // out. grupo is a bare field name, while cabecalhoGrupo is a text that may hold fields in
    // square brackets.
    if (!grupo.isEmpty()) {
        x += QStringLiteral("<group condition=\"%1\">\n<groupHeader name=\"GroupHeader1\" height=\"7\">\n"
                            "<text x=\"0\" y=\"1\" w=\"277\" h=\"5\" bold=\"true\" background=\"#D8D8D8\">%2</text>\n</groupHeader>\n")
                 .arg(grupo, escapa(cabecalhoGrupo));
        if (!somaGrupo.isEmpty())
            x += QStringLiteral("<groupFooter name=\"GroupFooter1\" height=\"7\">\n<text x=\"150\" y=\"1\" w=\"127\" h=\"5\" align=\"right\""
                                " bold=\"true\" size=\"8\">%1 [SUM(%2)|#,##0.00]</text>\n</groupFooter>\n")
                     .arg(escapa(rotuloGrupo), somaGrupo);
        x += QStringLiteral("</group>\n");
    }
    // Starts again from the left and adds the same widths in the same order, so each value stands
    // under its heading.
    px = 0;
    for (const Coluna& c : colunas) {
        x += QStringLiteral("<text x=\"%1\" y=\"0\" w=\"%2\" h=\"5\" size=\"7\"%3>[%4]</text>\n")
                 .arg(px)
                 .arg(c.largura)
                 .arg(c.numero ? QStringLiteral(" align=\"right\" format=\"#,##0.00\"") : QString())
                 .arg(QString::fromLatin1(c.campo));
        px += c.largura;
    }
    x += QStringLiteral("</masterData>\n");
    // The sum over all rows is printed only for kinds that name a field for it: the purchase lists
    // and the warranty orders.
    if (!somaGeral.isEmpty())
        x += QStringLiteral("<summary name=\"ReportSummary1\" height=\"8\">\n<text x=\"150\" y=\"2\" w=\"127\" h=\"5\" align=\"right\""
                            " bold=\"true\" size=\"8\">%1 [SUM(%2)|#,##0.00]</text>\n</summary>\n")
                 .arg(escapa(rotuloGeral), somaGeral);
    x += QStringLiteral("</report>\n");
    return x;
}

QString dataTexto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
// Converts by way of the decimal's text. The report rows therefore hold doubles, and the printed
// sums are formed from them.
double numero(const platform::Decimal& d) { return d.toString().toDouble(); }

// Gives each kind its own window class name, used as the dialog's object name and again as the
// template's name in btn3Click. The last return covers a value outside the listed kinds.
const char* classeDe(RelatorioCompra t)
{
    switch (t) {
    case RelatorioCompra::ProdutosPendentes: return "TfrmRel_Produtos_Pendentes";
    case RelatorioCompra::OCPendentes: return "TfrmRel_OC_Pendentes";
    case RelatorioCompra::OCRecebidas: return "TfrmRel_OC_Recebidas";
    case RelatorioCompra::ComprasFornecedor: return "TfrmRel_Compras_Fornecedor";
    case RelatorioCompra::ComprasPeriodo: return "TfrmRel_Compras_Por_Periodo";
    case RelatorioCompra::OGProdutosPendentes: return "TfrmRel_OG_Produtos_Pendentes";
    case RelatorioCompra::OGPendentes: return "TfrmRel_OG_Pendentes";
    case RelatorioCompra::OGRecebidas: return "TfrmRel_OG_Recebidas";
    }
    return "";
}

// Caption of the dialog only; the title printed on the report is set separately in btn3Click. The
// texts hold accents, so the constructor reads them as UTF-8.
const char* tituloJanela(RelatorioCompra t)
{
    switch (t) {
    case RelatorioCompra::ProdutosPendentes: return "Relatório de Produtos Pendentes para Entrega";
    case RelatorioCompra::OCPendentes: return "Relatório de OC Pendentes para Entrega";
    case RelatorioCompra::OCRecebidas: return "Relatório de Ordens de Compras Recebidas";
    case RelatorioCompra::ComprasFornecedor: return "Relatório de Compras por Fornecedor";
    case RelatorioCompra::ComprasPeriodo: return "Relatório de Compras Por Periodo";
    case RelatorioCompra::OGProdutosPendentes: return "Relatório de Produtos Pendentes de Garantia";
    case RelatorioCompra::OGPendentes: return "Relatório de Ordens de Garantia Pendentes";
    case RelatorioCompra::OGRecebidas: return "Relatório de Ordens de Garantia Recebidas";
    }
    return "";
}

} // namespace

// All fields are created for every kind, and those a kind does not use are only hidden. btn3Click
// can therefore read any of them without a null check.
TfrmRelatoriosCompra::TfrmRelatoriosCompra(ServicosPedidos servicos, RelatorioCompra tipo, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos)), m_tipo(tipo)
{
    setObjectName(QString::fromLatin1(classeDe(tipo)));
    setWindowTitle(QString::fromUtf8(tituloJanela(tipo)));
    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    chk1 = new QCheckBox(QStringLiteral("Filtrar por data"));
    MEDDataInicio = new QLineEdit;
    MEDDataFim = new QLineEdit;
    // With this mask an untouched field still returns its slashes, which is why btn3Click asks
    // dataVazia instead of testing for an empty text.
    for (QLineEdit* e : {MEDDataInicio, MEDDataFim})
        e->setInputMask(QStringLiteral("99/99/9999; "));
    dblkcbbFornecedor = new QComboBox;
    dblkcbbMarca = new QComboBox;
    edtProduto = new QLineEdit;
    g->addWidget(chk1, 0, 0);
    g->addWidget(MEDDataInicio, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("até")), 0, 2);
    g->addWidget(MEDDataFim, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Fornecedor")), 1, 0);
    g->addWidget(dblkcbbFornecedor, 1, 1, 1, 3);
    // Only the products-pending report filters by brand; the product code further down belongs to
    // the warranty products alone.
    const bool produtos = tipo == RelatorioCompra::ProdutosPendentes;
    auto* rotMarca = new QLabel(QStringLiteral("Marca"));
    g->addWidget(rotMarca, 2, 0);
    g->addWidget(dblkcbbMarca, 2, 1, 1, 3);
    rotMarca->setVisible(produtos);
    dblkcbbMarca->setVisible(produtos);
    auto* rotProduto = new QLabel(QStringLiteral("Código produto"));
    g->addWidget(rotProduto, 3, 0);
    g->addWidget(edtProduto, 3, 1, 1, 3);
    rotProduto->setVisible(tipo == RelatorioCompra::OGProdutosPendentes);
    edtProduto->setVisible(tipo == RelatorioCompra::OGProdutosPendentes);
    // the received orders always take a period; the products-pending report has none
    chk1->setVisible(tipo != RelatorioCompra::OCRecebidas && tipo != RelatorioCompra::ProdutosPendentes);
    MEDDataInicio->setVisible(tipo != RelatorioCompra::ProdutosPendentes);
    MEDDataFim->setVisible(tipo != RelatorioCompra::ProdutosPendentes);
    // Adding the grid to the dialog's layout makes the dialog the parent of the widgets in it,
    // which then frees them.
    l->addLayout(g);
    auto* b = new QHBoxLayout;
    auto* btn3 = new QPushButton(QStringLiteral("Visualizar"));
    auto* btn4 = new QPushButton(QStringLiteral("Cancelar"));
    b->addStretch();
    b->addWidget(btn3);
    b->addWidget(btn4);
    l->addLayout(b);
    connect(btn3, &QPushButton::clicked, this, &TfrmRelatoriosCompra::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads both lists again at each show and keeps the user's choice if its code is still among the
// rows.
void TfrmRelatoriosCompra::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const auto enche = [this](QComboBox* c, const QString& sql) {
        // Must be read before clear. On the first show the combo has no items, so this gives 0,
        // the code of the blank row.
        const int atual = c->currentData().toInt();
        // Holds back the combo's signals while it is emptied and refilled, until the lambda
        // returns.
        const QSignalBlocker bl(c);
        c->clear();
        // Code 0 means no choice; the checks in btn3Click rely on it.
        c->addItem(QString(), 0);
        for (const Linha& l : linhas(*m_s.conexao, sql))
            c->addItem(texto(l, "nome").trimmed(), inteiro(l, "codigo"));
        // findData returns -1 if the code is gone, for example when the supplier is no longer
        // active; max turns that into row 0, the blank one.
        c->setCurrentIndex(std::max(0, c->findData(atual)));
    };
    // Both statements name their text column nome, so the same loader can read them.
    enche(dblkcbbFornecedor, QStringLiteral("select codigo, razao_social as nome from fornecedores where ativo = 'SIM' order by razao_social"));
    enche(dblkcbbMarca, QStringLiteral("select codigo, marca as nome from marca order by marca"));
    // The period is ticked again at each show; the user can still untick it before the preview.
    if (m_tipo == RelatorioCompra::ComprasPeriodo)
        chk1->setChecked(true);
}

// Runs the checks first, outside the try, and leaves with a message at the first that fails. After
// that, each case of the switch supplies the title, columns and rows, and some also the grouping
// and totals, for the shared code after it.
void TfrmRelatoriosCompra::btn3Click()
{
    auto& c = *m_s.conexao;
    const int fornecedor = dblkcbbFornecedor->currentData().toInt();
    // True only when both dates are blank, so a single filled date counts as input.
    const bool vazias = dataVazia(MEDDataInicio->text()) && dataVazia(MEDDataFim->text());
    // Received orders take a period without asking, as their chk1 is hidden. The products-pending
    // report hides it as well and so never gets a period.
    const bool usaPeriodo = m_tipo == RelatorioCompra::OCRecebidas || (chk1->isVisible() && chk1->isChecked());
    std::optional<Periodo> periodo;
    const auto recusa = [this](const QString& m) { m_s.dialogs->alert(QStringLiteral("Alerta"), m); };
    // Pending orders need a supplier or at least one date. This check does not judge the dates
    // themselves; that happens below, when the period is used.
    if (m_tipo == RelatorioCompra::OCPendentes && vazias && fornecedor <= 0) {
        m_s.dialogs->showMessage(QStringLiteral("Preencha um dos campos"));
        return;
    }
    // Pending warranty orders are listed for one supplier only; the received ones have no such
    // condition.
    if (m_tipo == RelatorioCompra::OGPendentes && fornecedor <= 0) {
        recusa(QStringLiteral("Um fornecedor precisa estar selecionado"));
        return;
    }
    if (usaPeriodo) {
        Periodo p;
        const bool compras = m_tipo == RelatorioCompra::ComprasFornecedor || m_tipo == RelatorioCompra::ComprasPeriodo;
        // The two purchase lists have a validator of their own. Both functions return an error
        // text or nothing and hand the period back through p.
        const auto erro = compras ? validaPeriodoCompras(MEDDataInicio->text(), MEDDataFim->text(), p)
                                  : lePeriodo(MEDDataInicio->text(), MEDDataFim->text(), p);
        if (erro) {
            recusa(*erro);
            return;
        }
        periodo = p;
    }
    const QString textoPeriodo = periodo ? QStringLiteral("PERÍODO DE %1 A %2").arg(MEDDataInicio->text(), MEDDataFim->text())
                                         : QStringLiteral("PERÍODO: COMPLETO");
    QString titulo;
    QList<Coluna> colunas;
    QString grupo, cabecalho, somaGrupo, rotuloGrupo, somaGeral, rotuloGeral;
    // Owns the report rows. It is declared outside the try block, ahead of r, because r is given
    // only a raw pointer and must not outlive them.
    std::unique_ptr<platform::report::MemoryDataSource> ds;
    try {
        switch (m_tipo) {
        case RelatorioCompra::ProdutosPendentes: {
            titulo = QStringLiteral("RELATÓRIO DE PRODUTOS PENDENTES PARA ENTREGA");
            // The widths add up to 277, the full width of the page, so widening one column means
            // narrowing another.
            colunas = {{"codigo", "Código", 25}, {"descricao", "Descrição", 80}, {"marca", "Marca", 30}, {"qtde", "Qtde", 20, true},
                       {"oc", "OC", 20}, {"fornecedor", "Fornecedor", 60}, {"data", "Data Pedido", 20}, {"previsao", "Previsão Recebimento", 22}};
            // Rows carry values without names, so the values in addRow must follow the order of
            // this list.
            ds = std::make_unique<platform::report::MemoryDataSource>(
                QStringList{QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("marca"), QStringLiteral("qtde"),
                            QStringLiteral("oc"), QStringLiteral("fornecedor"), QStringLiteral("data"), QStringLiteral("previsao")});
            FiltroProdutosPendentes f;
            f.fornecedor = fornecedor;
            f.marca = dblkcbbMarca->currentData().toInt();
            for (const LinhaProdutoPendente& l : produtosPendentes(c, f))
                ds->addRow({l.codigo, l.descricao, l.marca, numero(l.qtde), l.oc, l.fornecedor, dataTexto(l.data), dataTexto(l.previsao)});
            break;
        }
        case RelatorioCompra::OCPendentes:
        case RelatorioCompra::OCRecebidas: {
            const bool recebidas = m_tipo == RelatorioCompra::OCRecebidas;
            titulo = recebidas ? QStringLiteral("RELATÓRIO DE ORDENS DE COMPRAS RECEBIDAS")
                               : QStringLiteral("RELATÓRIO DE OC PENDENTES PARA ENTREGA");
            // These two kinds carry the period in the title as well as in the period line of the
            // header.
            titulo += periodo ? QStringLiteral(" - DATA: %1 A %2").arg(MEDDataInicio->text(), MEDDataFim->text())
                              : QStringLiteral(" - DATA: NÃO INFORMADA");
            colunas = {{"item", "Item", 12}, {"codigo", "Código", 25}, {"descricao", "Descrição", 90}, {"marca", "Marca", 30},
                       {"local", "Local", 25}, {"qtde", "Qtde", 25, true}, {"preco", "Preço", 30, true}, {"total", "Total", 30, true}};
            // oc and cabecalho are not printed as columns: the first forms the groups, the second
            // is the heading of each group.
            ds = std::make_unique<platform::report::MemoryDataSource>(
                QStringList{QStringLiteral("oc"), QStringLiteral("cabecalho"), QStringLiteral("item"), QStringLiteral("codigo"),
                            QStringLiteral("descricao"), QStringLiteral("marca"), QStringLiteral("local"), QStringLiteral("qtde"),
                            QStringLiteral("preco"), QStringLiteral("total")});
            // One row is added per order line, with the order's heading repeated in each. An order
            // without lines adds no row and so does not appear.
            for (const OrdemRelatorio& o : ordensCompra(c, recebidas, periodo, fornecedor))
                for (const LinhaOC& l : o.linhas)
                    ds->addRow({o.oc,
                                QStringLiteral("Fornecedor: %1   Num OC: %2   Data: %3   Previsão: %4   Comprador: %5   Transportadora: %6"
                                               "   Condição: %7")
                                    .arg(o.fornecedor)
                                    .arg(o.oc)
                                    .arg(dataTexto(o.data), dataTexto(o.previsao), o.comprador, o.transportadora, o.condicao),
                                l.item, l.codigo, l.descricao, l.marca, l.local, numero(l.qtde), numero(l.preco), numero(l.total)});
            // Rows are grouped by order number, and each group closes with the sum of its line
            // totals; there is no grand total.
            grupo = QStringLiteral("oc");
            cabecalho = QStringLiteral("[cabecalho]");
            somaGrupo = QStringLiteral("total");
            rotuloGrupo = QStringLiteral("Total: ");
            break;
        }
        case RelatorioCompra::ComprasFornecedor:
        case RelatorioCompra::ComprasPeriodo: {
            const bool porPeriodo = m_tipo == RelatorioCompra::ComprasPeriodo;
            // The supplier's name is added only if one was chosen; otherwise the combo's text is
            // not used.
            titulo = porPeriodo ? QStringLiteral("RELAÇÃO DE COMPRAS POR PERÍODO")
                                : QStringLiteral("RELAÇÃO DE COMPRAS DO FORNECEDOR ") + (fornecedor > 0 ? dblkcbbFornecedor->currentText() : QString());
            colunas = {{"fornecedor", "Fornecedor", 60}, {"id_ordem_compra", "Nº OC", 15}, {"data_em", "DATA EMISSÃO", 22},
                       {"num_documento", "Dcto", 18}, {"natop", "CFOP", 50}, {"produtos", "Produtos", 22, true},
                       {"ipi", "IPI", 20, true}, {"frete", "Frete", 20, true}, {"subst_tributaria", "ST", 20, true},
                       {"vnf", "Total", 25, true}};
            ds = std::make_unique<platform::report::MemoryDataSource>(
                QStringList{QStringLiteral("fornecedor"), QStringLiteral("id_ordem_compra"), QStringLiteral("data_em"),
                            QStringLiteral("num_documento"), QStringLiteral("natop"), QStringLiteral("produtos"), QStringLiteral("ipi"),
                            QStringLiteral("frete"), QStringLiteral("subst_tributaria"), QStringLiteral("vnf"), QStringLiteral("status")});
            // An order number of 0 or less is passed as null, so a purchase without an order does
            // not carry a 0.
            for (const Compra& k : compras(c, periodo, fornecedor, porPeriodo))
                ds->addRow({k.fornecedor, k.id_ordem_compra > 0 ? QVariant(k.id_ordem_compra) : QVariant(), dataTexto(k.data_emissao),
                            k.numero_nf, k.natop, numero(k.produtos), numero(k.ipi), numero(k.frete), numero(k.subst_tributaria),
                            numero(k.vnf), k.status});
            // Only the list by period is split by supplier with a sum for each. The list by
            // supplier stays flat and has just the total at its end.
            if (porPeriodo) {
                grupo = QStringLiteral("fornecedor");
                cabecalho = QStringLiteral("[fornecedor]");
                somaGrupo = QStringLiteral("vnf");
                rotuloGrupo = QStringLiteral("Total Fornecedor:");
            }
            somaGeral = QStringLiteral("vnf");
            rotuloGeral = porPeriodo ? QStringLiteral("Total Geral:") : QStringLiteral("Total:");
            break;
        }
        case RelatorioCompra::OGProdutosPendentes: {
            titulo = QStringLiteral("RELAÇÃO DE PRODUTOS PENDENTES DE ENTREGA POR GARANTIA");
            colunas = {{"codigo", "Código", 25}, {"descricao", "Descrição", 80}, {"marca", "Marca", 30}, {"qtde", "Qtde", 20, true},
                       {"og", "Nº OG", 20}, {"fornecedor", "Fornecedor", 60}, {"data", "Data O.G.", 20}, {"previsao", "Prev. Entrega", 22}};
            ds = std::make_unique<platform::report::MemoryDataSource>(
                QStringList{QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("marca"), QStringLiteral("qtde"),
                            QStringLiteral("og"), QStringLiteral("fornecedor"), QStringLiteral("data"), QStringLiteral("previsao")});
            FiltroProdutosGarantia f;
            // Spaces around the code are dropped, so a field holding only spaces counts as empty.
            f.codigoProduto = edtProduto->text().trimmed();
            f.periodo = periodo;
            for (const LinhaProdutoGarantia& l : produtosPendentesGarantia(c, f))
                ds->addRow({l.codigo, l.descricao, l.marca, numero(l.qtde), l.og, l.fornecedor, dataTexto(l.data), dataTexto(l.previsao)});
            break;
        }
        case RelatorioCompra::OGPendentes:
        case RelatorioCompra::OGRecebidas: {
            // Besides the title, this switches which date and which quantity are shown. Received
            // orders print "Data Rec." with data_recebimento and qtde_recebida; pending ones print
            // "Previsão Rec." with previsao_recebimento and quantidade.
            const bool recebidas = m_tipo == RelatorioCompra::OGRecebidas;
            titulo = recebidas ? QStringLiteral("RELAÇÃO DE ORDEM DE GARANTIAS RECEBIDAS - ANALÍTICO")
                               : QStringLiteral("RELAÇÃO O.GARANTIA PENDENTE DE RECEBIMENTO - ANALÍTICO");
            colunas = {{"sequencia", "Nº", 12}, {"codigo_produto", "Código Produto", 30}, {"descricao", "Descrição", 90},
                       {"marca", "Marca", 30}, {"local_estoque", "Local", 25}, {"quantidade", "Qtd", 25, true},
                       {"preco", "Pr Unit", 30, true}, {"total", "Total", 30, true}};
            ds = std::make_unique<platform::report::MemoryDataSource>(
                QStringList{QStringLiteral("id_garantia"), QStringLiteral("cabecalho"), QStringLiteral("sequencia"),
                            QStringLiteral("codigo_produto"), QStringLiteral("descricao"), QStringLiteral("marca"),
                            QStringLiteral("local_estoque"), QStringLiteral("quantidade"), QStringLiteral("preco"), QStringLiteral("total")});
            for (const OrdemGarantia& o : ordensGarantia(c, recebidas, periodo, fornecedor))
                for (const LinhaOG& l : o.linhas)
                    ds->addRow({o.id_garantia,
                                QStringLiteral("Fornecedor: %1   Número: %2   Tipo: %3   Data OG: %4   %5: %6   Comprador: %7   "
                                               "Transportadora: %8")
                                    .arg(o.fornecedor)
                                    .arg(o.id_garantia)
                                    .arg(o.tipo, dataTexto(o.data), recebidas ? QStringLiteral("Data Rec.") : QStringLiteral("Previsão Rec."),
                                         dataTexto(recebidas ? o.data_recebimento : o.previsao_recebimento), o.comprador, o.transportadora),
                                l.sequencia, l.codigo_produto, l.descricao, l.marca, l.local,
                                numero(recebidas ? l.qtde_recebida : l.quantidade), numero(l.preco), numero(l.total)});
            grupo = QStringLiteral("id_garantia");
            cabecalho = QStringLiteral("[cabecalho]");
            somaGrupo = QStringLiteral("total");
            rotuloGrupo = QStringLiteral("Total do Pedido:");
            // The same field is summed twice: per order in the group footer and over all rows in
            // the summary.
            somaGeral = QStringLiteral("total");
            rotuloGeral = QStringLiteral("Total do Período:");
            break;
        }
        }
        // The template is built anew at each click, because its columns, group and sums depend on
        // the kind.
        platform::report::Report r(platform::report::ReportTemplate::parse(
            modelo(titulo, colunas, grupo, cabecalho, somaGrupo, rotuloGrupo, somaGeral, rotuloGeral), QString::fromLatin1(classeDe(m_tipo))));
        r.setDataSource(QStringLiteral("frxDBRelatorio"), ds.get());
        r.setText(QStringLiteral("Memo5"), valor(c, QStringLiteral("select fantasia from empresa limit 1")));
        // The products-pending report has no period, so the line stays blank. The others print
        // their dates, or "PERÍODO: COMPLETO" when none was used.
        r.setText(QStringLiteral("Memo37"), m_tipo == RelatorioCompra::ProdutosPendentes ? QString() : textoPeriodo);
        // The call stays inside the try, so an exception thrown by the preview is reported like
        // one from the queries. Once the method returns, r and its rows are gone.
        if (m_s.previa)
            m_s.previa(r, this);
    } catch (const std::exception& e) {
        // Standard exceptions raised while reading, building or previewing end here as a message,
        // and the dialog stays open with its filters.
        m_s.dialogs->showMessage(QStringLiteral("Erro:") + QString::fromUtf8(e.what()));
    }
}

} // namespace kiv::purchasing::pedidos::ui
