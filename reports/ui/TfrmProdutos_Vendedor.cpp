/*
 * Searches what sellers sold of a product, brand or description in a period, shows it in a grid
 * with totals, and exports or prints that result. pesquisar runs the query and keeps the rows in
 * m_resultado together with the filter that produced them in m_filtro. exporta and monta work from
 * this kept pair and do not query again, so spreadsheet and print match the grid even after the
 * user has changed the fields. Before the first successful search there are no rows: exporta then
 * returns an empty path, and monta falls back to the fields on screen.
 */
#include "reports/ui/TfrmProdutos_Vendedor.h"

#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "registers/produtos/ui/EscolhaProduto.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryFile>

namespace kiv::reports::ui {

using platform::ui::guarded;

TfrmProdutos_Vendedor::TfrmProdutos_Vendedor(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                             QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmProdutos_Vendedor"),
                      QStringLiteral("Consuta  Produtos Vendedor"), QString(), parent)
{
    abreArquivo = [](const QString& c) { return shell::abreArquivo(c); };
    btnVisualizar->setText(QStringLiteral("Relatório"));
    btnCancelar->setText(QStringLiteral("Fechar"));
    cbbProduto = consulta("cbbProduto");
    cbbMarca = consulta("cbbMarca");
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    // Turns typing into capitals. setText sends the cursor to the end, so its position is put
    // back: an x typed between A and B gives "AXB" with the cursor at 2, not 3. textEdited fires
    // for user input only, so the setText here does not call this again.
    connect(edtDescricao, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edtDescricao->cursorPosition();
        edtDescricao->setText(t.toUpper());
        edtDescricao->setCursorPosition(pos);
    });
    dtp1 = data("dtp1");
    dtp2 = data("dtp2");
    // The combo changes only when the look-up window exists, was confirmed and has a current
    // product with a positive id; otherwise the earlier choice stays.
    m_form->addRow(QStringLiteral("Informe um Produto"), comBotao(cbbProduto, "btnProduto", [this] {
                       QDialog* w = janela(QStringLiteral("TfrmConsulta_Produtos"));
                       if (!w || !registers::produtos::ui::mostraConsultaProdutos(w))
                           return;
                       if (const auto p = registers::produtos::ui::produtoAtual(w); p && p->idProduto > 0)
                           poeChave(cbbProduto, p->idProduto);
                   }));
    m_form->addRow(QStringLiteral("Marca"), cbbMarca);
    m_form->addRow(QStringLiteral("Descrição do produto"), edtDescricao);
    auto* datas = new QHBoxLayout;
    datas->addWidget(dtp1);
    datas->addWidget(new QLabel(QStringLiteral("A"), this));
    datas->addWidget(dtp2);
    m_form->addRow(QStringLiteral("Data de venda de"), datas);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnExporta = new QPushButton(QStringLiteral("Exporta"), this);
    btnExporta->setObjectName(QStringLiteral("btnExporta"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnPesquisar);
    botoes->addWidget(btnExporta);
    botoes->addStretch(1);
    m_form->addRow(botoes);
    // The column order here is the one pesquisar uses to read the result, column for column:
    // seller, quantity sold, quantity returned, total.
    grdPesquisa = new QTableWidget(0, 4, this);
    grdPesquisa->setObjectName(QStringLiteral("grdPesquisa"));
    grdPesquisa->setHorizontalHeaderLabels({QStringLiteral("Vendedor"), QStringLiteral("Qtd.Ven"), QStringLiteral("Qtd.Dev"),
                                            QStringLiteral("Total")});
    grdPesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPesquisa->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_form->addRow(grdPesquisa);
    edtQuantidadeTotal = new QLineEdit(this);
    edtQuantidadeTotal->setObjectName(QStringLiteral("edtQuantidadeTotal"));
    edtQuantidadeTotal->setReadOnly(true);
    edtTotalVendido = new QLineEdit(this);
    edtTotalVendido->setObjectName(QStringLiteral("edtTotalVendido"));
    edtTotalVendido->setReadOnly(true);
    m_form->addRow(QStringLiteral("Quantidade Total"), edtQuantidadeTotal);
    m_form->addRow(QStringLiteral("Total Vendido"), edtTotalVendido);
    // pesquisar handles ReportError itself; guarded is there for whatever else it or exporta
    // throws, so that it does not escape into Qt's event loop.
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { guarded(this, [this] { pesquisar(); }); });
    connect(btnExporta, &QPushButton::clicked, this, [this] { guarded(this, [this] { (void)exporta(); }); });
}

// Sets the period to today alone and reloads both lists. The grid and the kept result are not
// touched, so an earlier search can still be exported. The brand list holds active brands only,
// the product list all products.
void TfrmProdutos_Vendedor::aoMostrar()
{
    dtp1->setDate(QDate::currentDate());
    dtp2->setDate(QDate::currentDate());
    carrega(cbbProduto, QStringLiteral("select id_produto, descricao from produtos order by descricao"));
    carrega(cbbMarca, QStringLiteral("select codigo, marca from marca where ativo = 'SIM' order by marca"));
}

// Reads the fields as they stand now. The brand goes in both as key and as shown name; fantasia is
// left for monta to fill.
FiltroProdutosVendedor TfrmProdutos_Vendedor::filtro()
{
    FiltroProdutosVendedor f;
    f.produto = chave(cbbProduto);
    f.marca = chave(cbbMarca);
    f.nomeMarca = cbbMarca->currentText();
    f.descricao = edtDescricao->text();
    f.inicio = dtp1->date();
    f.fim = dtp2->date();
    return f;
}

// The result goes into a local first, so a refused search leaves grid, totals and kept pair as
// they were, still matching each other.
void TfrmProdutos_Vendedor::pesquisar()
{
    const FiltroProdutosVendedor f = filtro();
    ProdutosVendedor r;
    try {
        r = produtosVendedor(m_ctx.dmgeral.UniConnection1, f);
    } catch (const platform::report::ReportError& e) {
        // The last result stays.
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QString::fromUtf8(e.what()));
        return;
    }
    // Result and filter are replaced together; storing one without the other would print a heading
    // that does not belong to the rows.
    m_resultado = r;
    m_filtro = f;
    const auto& d = *r.linhas;
    // Shrinking the table deletes the surplus rows with their items, and setItem below deletes the
    // item it replaces, so nothing of the last search remains.
    grdPesquisa->setRowCount(d.rowCount());
    for (int i = 0; i < d.rowCount(); ++i) {
        // Makes a right-aligned cell for column c of the current row. A null value gives a blank
        // cell, which keeps it apart from a real zero.
        auto numero = [&](int c, const char16_t* formato) {
            const QVariant v = d.value(i, c);
            auto* item = new QTableWidgetItem(v.isNull() ? QString() : v.value<Decimal>().format(formato));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return item;
        };
        grdPesquisa->setItem(i, 0, new QTableWidgetItem(d.value(i, 0).toString()));
        grdPesquisa->setItem(i, 1, numero(1, u"#,##0.####"));
        grdPesquisa->setItem(i, 2, numero(2, u"#,##0.####"));
        grdPesquisa->setItem(i, 3, numero(3, u"##,##0.00"));
    }
    edtQuantidadeTotal->setText(r.quantidadeTexto());
    edtTotalVendido->setText(r.totalTexto());
}

QString TfrmProdutos_Vendedor::exporta()
{
    // Covers both no search yet, where linhas is unset, and a search that found nothing.
    if (!m_resultado.linhas || m_resultado.linhas->rowCount() == 0)
        return {};
    // Qt replaces the XXXXXX with unique characters and keeps the .xlsx ending, by which the
    // system picks the program to open it. Each export therefore gets its own file, even while an
    // earlier one is still open.
    QTemporaryFile arquivo(QDir::tempPath() + QStringLiteral("/produtos_vendedor_XXXXXX.xlsx"));
    // The file has to outlive this object, because another program reads it after the method
    // returns; nothing here deletes it later.
    arquivo.setAutoRemove(false);
    if (!arquivo.open())
        throw platform::report::ReportError(QStringLiteral("Não foi possível criar a planilha"));
    // The final name exists only after open has created the file. The handle is then closed so
    // that the export can write to the path itself.
    const QString caminho = arquivo.fileName();
    arquivo.close();
    platform::report::exportDataSourceXlsx(*m_resultado.linhas, caminho);
    // The opener may be unset and its answer is ignored: the path is returned in either case,
    // since the spreadsheet is already written.
    if (abreArquivo)
        (void)abreArquivo(caminho);
    return caminho;
}

Relatorio TfrmProdutos_Vendedor::monta()
{
    // Works on a copy, so adding fantasia does not alter m_filtro.
    FiltroProdutosVendedor f = m_resultado.linhas ? m_filtro : filtro();
    f.fantasia = fantasia();
    return relatorioProdutosVendedor(m_resultado, f);
}

} // namespace kiv::reports::ui
