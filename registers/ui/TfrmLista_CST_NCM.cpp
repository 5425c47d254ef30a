/*
 * Lets the user pick a tax situation code and an order, then prints the matching products with
 * cost and stock. Showing the window reloads the codes; the view button builds the statement from
 * the two boxes, runs it, fills the report template and hands the prepared report to
 * `mostraRelatorio` or, when that is not set, to a preview window. An empty box means no
 * restriction or no order. The report reads its rows from `qryRelatorio`, so that query must be
 * open before the report is prepared.
 */
#include "registers/ui/TfrmLista_CST_NCM.h"

#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateLocator.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/TfrmLoading.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace kiv::registers::ui {

using namespace platform::ui;

namespace {

// "Ordem" to its column: only these reach the statement.
const char* const kOrdens[][2] = {
    {"Código Produto", "p.codigo_produto"}, {"Descrição", "p.descricao"}, {"CST", "cst"}, {"NCM", "p.ncm"}};

} // namespace

// The window keeps a reference to `dmgeral` and a plain pointer to `loading`, so both must outlive
// it.
TfrmLista_CST_NCM::TfrmLista_CST_NCM(shell::Tdmgeral& dmgeral, QString pastaSistema, shell::ui::TfrmLoading* loading,
                                     QWidget* parent)
    : BaseWindow(parent), qryRelatorio(dmgeral.UniConnection1), m_dmgeral(dmgeral),
      m_pastaSistema(std::move(pastaSistema)), m_loading(loading)
{
    setObjectName(QStringLiteral("frmLista_CST_NCM"));
    setWindowTitle(QStringLiteral("Lista CST e NCM"));
    setFont(uiFont(QStringLiteral("Tahoma"), 13));
    qryRelatorio.setName(QStringLiteral("qryRelatorio"));
    qryRelatorio.setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cbxCST = new QComboBox(this);
    cbxCST->setObjectName(QStringLiteral("cbxCST"));
    cbxCST->setFixedWidth(120);
    cbxOrdem = new QComboBox(this);
    cbxOrdem->setObjectName(QStringLiteral("cbxOrdem"));
    // Items go in by the order of `kOrdens`, because btnVisualizarClick uses the box index to find
    // the column. Sorting the box would pair captions with the wrong columns.
    for (const auto& ordem : kOrdens)
        cbxOrdem->addItem(QString::fromUtf8(ordem[0]));
    // Adding items makes the first one current; -1 starts the box with no order chosen.
    cbxOrdem->setCurrentIndex(-1);
    cbxOrdem->setFixedWidth(180);
    form->addRow(QStringLiteral("CST"), cbxCST);
    form->addRow(QStringLiteral("Ordem"), cbxOrdem);
    layout->addLayout(form);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnVisualizar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnVisualizarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    // onKeyDown acts on a key pressed while a child has the focus, so the window has to see it as
    // well.
    setKeyPreview(true);
}

TfrmLista_CST_NCM::~TfrmLista_CST_NCM() = default;

bool TfrmLista_CST_NCM::onKeyDown(QKeyEvent& event)
{
    // Delete empties the code box, which brings the report back to all codes. True marks the key
    // as handled.
    if (event.key() == Qt::Key_Delete && cbxCST->hasFocus()) {
        cbxCST->setCurrentIndex(-1);
        return true;
    }
    return false;
}

void TfrmLista_CST_NCM::FormShow()
{
    // The choice stays between showings when its code still exists.
    const QString escolhido = cbxCST->currentText();
    platform::db::Query cst(m_dmgeral.UniConnection1, QStringLiteral("select codigo from codsituacaotrib order by codigo"));
    cst.open();
    // Clearing also wipes the current text, which is why it was kept beforehand.
    cbxCST->clear();
    for (cst.first(); !cst.eof(); cst.next())
        cbxCST->addItem(cst.fieldByName(QStringLiteral("codigo")).asString().trimmed());
    // Qt makes the first item added to an empty box current, so the index must be set even when
    // nothing was chosen. A code that is gone gives -1, an empty box.
    cbxCST->setCurrentIndex(cbxCST->findText(escolhido));
}

void TfrmLista_CST_NCM::btnVisualizarClick()
{
    // The overlay goes with the scope, on every path, before the preview shows.
    std::optional<shell::ui::LoadingScope> ocupado;
    if (m_loading)
        ocupado.emplace(*m_loading);
    platform::report::TemplateLocator locator(m_pastaSistema);
    const QString modelo = locator.choose(QStringLiteral("relatorios/personalizados/lista_cst_ncm.fr3"),
                                          QStringLiteral("relatorios/arquivo/lista_cst_ncm.fr3"));
    // The `ativo` test sits in the join, so a product without active stock rows is still listed,
    // with 0 for cost and stock; in the where clause it would vanish. The average is per stock
    // row, not by quantity: costs of 10 and 20 give 15 however many pieces each row holds.
    QString sql = QStringLiteral(
        "select p.codigo_produto, p.descricao, p.ncm, p.cclasstrib, p.tabela_sit_tributaria as cst,"
        " coalesce(avg(e.preco_custo), 0) as preco_custo, coalesce(sum(e.estoque), 0) as estoque_total"
        " from produtos p left join estoque e on e.codigo = p.id_produto and e.ativo = 'SIM'");
    const QString cst = cbxCST->currentText();
    if (!cst.isEmpty())
        sql += QStringLiteral(" where p.tabela_sit_tributaria = :cst");
    // Every selected column outside `avg` and `sum` has to be named here, so a new column belongs
    // in both places.
    sql += QStringLiteral(" group by p.codigo_produto, p.descricao, p.ncm, p.tabela_sit_tributaria, p.cclasstrib");
    // At -1 no order clause is added and the database returns the rows in whatever order it likes.
    if (const int ordem = cbxOrdem->currentIndex(); ordem >= 0)
        sql += QStringLiteral(" order by ") + QString::fromLatin1(kOrdens[ordem][1]);
    qryRelatorio.close();
    qryRelatorio.setSql(sql);
    // Bound under the same test that added `:cst`, so the parameter and its placeholder come and
    // go together.
    if (!cst.isEmpty())
        qryRelatorio.setParam(QStringLiteral("cst"), cst);
    qryRelatorio.open();

    platform::db::Query empresa(m_dmgeral.UniConnection1, QStringLiteral("select fantasia from empresa limit 1"));
    empresa.open();
    platform::report::Report report = platform::report::Report::fromFile(modelo);
    platform::report::DatasetDataSource dados(qryRelatorio);
    report.setDataSource(QStringLiteral("frxDBRel_Tabelas"), &dados);
    // Without a company row the heading is blank instead of reading a field of an empty result.
    report.setText(QStringLiteral("memo20"), empresa.isEmpty() ? QString() : empresa.field(0).asString());
    report.setText(QStringLiteral("memo18"), QStringLiteral("RELAÇÃO DE CST E NCM"));
    report.setAutoWidth(QStringLiteral("memo18"), true);
    report.prepare();
    // The preview below blocks until it is closed, so the overlay has to end here and not with the
    // function.
    ocupado.reset();
    // The report is a local object, so a receiver may use it only during the call.
    if (mostraRelatorio) {
        mostraRelatorio(report);
        return;
    }
    platform::report::ReportPreview preview(report, this);
    preview.exec();
}

void TfrmLista_CST_NCM::btnCancelarClick()
{
    close();
}

} // namespace kiv::registers::ui
