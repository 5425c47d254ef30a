/*
 * Totals the stock under optional group, brand and supplier filters, shows the five totals as one
 * grid row and exports them to a spreadsheet. Showing the window empties the grid and the stored
 * result and refills the filter lists. Calculating stores the totals in `resultado`, and the
 * export reads that member rather than the grid, so a calculation has to come first. Escape takes
 * the same confirmed way out as the close button.
 */
#include "registers/estoque/ui/TfrmEstoque_Avaliacao.h"

#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportExport.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::registers::estoque::ui {

using namespace platform::ui;

namespace {
// Serves as both the grid headers and the captions of the exported columns. The cell list in
// btn2Click and the row in btn4Click follow this order by position, so a new or moved column has
// to change in all three places.
const QStringList kTitulos{QStringLiteral("Qtd Total"), QStringLiteral("Total a preço de custo"),
                           QStringLiteral("Total a custo médio"), QStringLiteral("Total a preço varejo"),
                           QStringLiteral("Total a preço atacado")};
}

TfrmEstoque_Avaliacao::TfrmEstoque_Avaliacao(shell::ui::CadastroContext contexto, QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(contexto))
{
    setObjectName(QStringLiteral("frmEstoque_Avaliacao"));
    setWindowTitle(QStringLiteral("Avaliação de Estoque"));
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    resize(900, 300);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    JvDBLookupCombo1 = comboConsulta(this, "JvDBLookupCombo1");
    JvDBLookupCombo2 = comboConsulta(this, "JvDBLookupCombo2");
    JvDBLookupCombo3 = comboConsulta(this, "JvDBLookupCombo3");
    dblkcbbMarca = comboConsulta(this, "dblkcbbMarca");
    dblkcbbFornecedor = comboConsulta(this, "dblkcbbFornecedor");
    // Each filter combo shares its row with a button naming a register window and the query and
    // key field that belong to it; those three arguments have to match the list that FormShow
    // loads into the combo.
    form->addRow(QStringLiteral("Grupo 1"), comCadastro(m_ctx, this, JvDBLookupCombo1, "btn8", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo1, QStringLiteral("codigo_grupo1")));
    form->addRow(QStringLiteral("Grupo 2"), comCadastro(m_ctx, this, JvDBLookupCombo2, "btn9", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo2, QStringLiteral("codigo_grupo2")));
    form->addRow(QStringLiteral("Grupo 3"), comCadastro(m_ctx, this, JvDBLookupCombo3, "btn10", QStringLiteral("TfrmCad_Grupo_Produtos"), m_ctx.dmgeral.qryGrupo3, QStringLiteral("codigo_grupo3")));
    form->addRow(QStringLiteral("Marca"), comCadastro(m_ctx, this, dblkcbbMarca, "btn1", QStringLiteral("TfrmCad_Marca"), m_ctx.dmgeral.qryMarca, QStringLiteral("codigo")));
    form->addRow(QStringLiteral("Fornecedor"), comCadastro(m_ctx, this, dblkcbbFornecedor, "btnFornecedor", QStringLiteral("TfrmCad_Fornecedores"), m_ctx.dmgeral.qryFornecedores, QStringLiteral("codigo")));
    auto* topo = new QHBoxLayout;
    topo->addLayout(form, 1);
    btn2 = botao(this, "btn2", QStringLiteral("&Calcular"));
    topo->addWidget(btn2, 0, Qt::AlignBottom);
    layout->addLayout(topo);
    dbgrd1 = new QTableWidget(0, static_cast<int>(kTitulos.size()), this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setHorizontalHeaderLabels(kTitulos);
    dbgrd1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    dbgrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(dbgrd1, 1);
    auto* baixo = new QHBoxLayout;
    btn4 = botao(this, "btn4", QStringLiteral("&Exporta xls"));
    btnSair = botao(this, "btnSair", QStringLiteral("&Fechar"));
    baixo->addWidget(btn4);
    baixo->addStretch(1);
    baixo->addWidget(btnSair);
    layout->addLayout(baixo);
    connect(btn2, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn2Click(); }); });
    connect(btn4, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn4Click(); }); });
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
    setKeyPreview(true);
}

// Returns true for the keys it has dealt with. Delete counts only while the brand combo has the
// focus, where index -1 removes the selection and so drops the brand filter; elsewhere the key is
// left alone.
bool TfrmEstoque_Avaliacao::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        btnSairClick();
        return true;
    }
    if (event.key() == Qt::Key_Delete && dblkcbbMarca->hasFocus()) {
        dblkcbbMarca->setCurrentIndex(-1);
        return true;
    }
    return false;
}

void TfrmEstoque_Avaliacao::FormShow()
{
    // The remaining steps still run before the window closes.
    (void)acessoNegado(m_ctx, *this, QStringLiteral("E0400"));
    // Drops the totals of an earlier showing, so neither the grid nor the export can present them
    // before a new calculation.
    dbgrd1->setRowCount(0);
    resultado = {};
    auto& conn = m_ctx.dmgeral.UniConnection1;
    recarrega(JvDBLookupCombo1, conn, QStringLiteral("select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1"));
    recarrega(JvDBLookupCombo2, conn, QStringLiteral("select codigo_grupo2, grupo2 from nivel_grupo2 order by grupo2"));
    recarrega(JvDBLookupCombo3, conn, QStringLiteral("select codigo_grupo3, grupo3 from nivel_grupo3 order by grupo3"));
    recarrega(dblkcbbFornecedor, conn, QStringLiteral("select codigo, razao_social from fornecedores order by razao_social"));
    recarrega(dblkcbbMarca, conn, QStringLiteral("select codigo, marca from marca order by marca"));
}

void TfrmEstoque_Avaliacao::btn2Click()
{
    // Emptied before the query runs: if the calculation throws, no old row stays on screen beside
    // the newly chosen filters.
    dbgrd1->setRowCount(0);
    auto& conn = m_ctx.dmgeral.UniConnection1;
    // The three group keys travel together as one argument, in the order group 1, 2, 3, followed
    // by brand and then supplier.
    resultado = avaliaEstoque(conn, {chave(JvDBLookupCombo1), chave(JvDBLookupCombo2), chave(JvDBLookupCombo3)},
                              chave(dblkcbbMarca), chave(dblkcbbFornecedor));
    dbgrd1->setRowCount(1);
    // The company's own quantity mask wins; without one, three decimals are used. The string is
    // kept in a local because QStringView only borrows its characters.
    const QString mascaraQtd = leEmpresaRelatorio(conn).mascaraQtd;
    const QString qtd = resultado.vazio ? QString()
                                        : resultado.estoque.format(mascaraQtd.isEmpty() ? QStringView(u"#,##0.000")
                                                                                        : QStringView(mascaraQtd));
    // An empty result gives blank cells, not zeros, so the grid still gets its one row but shows
    // no figures.
    const auto valor = [this](const Decimal& d) { return resultado.vazio ? QString() : d.format(u"#,###,##0.00"); };
    const QStringList celulas{qtd, valor(resultado.precoCusto), valor(resultado.custoMedio), valor(resultado.precoVarejo),
                              valor(resultado.precoAtacado)};
    // Items are created anew on each calculation, since setting the row count to 0 deleted the old
    // ones; the table takes ownership of each item.
    for (int c = 0; c < celulas.size(); ++c) {
        auto* item = new QTableWidgetItem(celulas[c]);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dbgrd1->setItem(0, c, item);
    }
}

void TfrmEstoque_Avaliacao::btn4Click()
{
    // Leaves without a message when there is nothing to export. A total quantity of zero or below
    // counts as nothing too: with -2 in stock no file is asked for, even if the money totals are
    // filled.
    if (resultado.vazio || resultado.estoque <= Decimal())
        return;
    const QString arquivo = arquivoExportacao ? arquivoExportacao()
                                              : QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("*.xlsx"));
    // An empty name means that the save dialog was cancelled or the supplied function gave none.
    if (arquivo.isEmpty())
        return;
    // Field names come first and captions second; both lists pair up by position, so Estoque is
    // headed "Qtd Total".
    platform::report::MemoryDataSource dados({QStringLiteral("Estoque"), QStringLiteral("Preco_Custo"),
                                              QStringLiteral("Custo_Medio"), QStringLiteral("Preco_Varejo"),
                                              QStringLiteral("Preco_Atacado")},
                                             kTitulos);
    // The Decimal values are passed on as they are, not as the grid's formatted text, so the
    // quantity mask and the two-decimal rounding of the display do not reach the export.
    dados.addRow({QVariant::fromValue(resultado.estoque), QVariant::fromValue(resultado.precoCusto),
                  QVariant::fromValue(resultado.custoMedio), QVariant::fromValue(resultado.precoVarejo),
                  QVariant::fromValue(resultado.precoAtacado)});
    platform::report::exportDataSourceXlsx(dados, arquivo);
}

void TfrmEstoque_Avaliacao::btnSairClick()
{
    // Any answer but yes leaves the window open with its filters and totals intact.
    if (confirma(m_ctx.dialogs, QStringLiteral("Deseja realmente fechar?")))
        close();
}

} // namespace kiv::registers::estoque::ui
