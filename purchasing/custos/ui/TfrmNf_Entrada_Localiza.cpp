/*
 * Searches a folder for NF-e XML files and lets the user pick one of them. Showing the window
 * empties the filter and the grid and puts the download folder in the path box; a search then
 * hands path and filter to pesquisaXmls and fills one grid row for each result. "Selecionar", a
 * double click or Enter in the grid closes the dialog as accepted, after which xmlEscolhido still
 * gives the XML cell of the current row.
 */
#include "purchasing/custos/ui/TfrmNf_Entrada_Localiza.h"

#include "platform/ui/FolderDialog.h"
#include "platform/ui/UnhandledError.h"
#include "purchasing/custos/NovaNfEntrada.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::purchasing::custos::ui {

using platform::ui::guarded;

namespace {

// Ends a folder path with a slash unless it already ends in / or \. "nfe/entrada" becomes
// "nfe/entrada/", and an empty path stays empty because a lone slash would name the root folder.
QString comBarra(QString pasta)
{
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    return pasta;
}

} // namespace

TfrmNf_Entrada_Localiza::TfrmNf_Entrada_Localiza(ServicosCustos servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmNf_Entrada_Localiza"));
    setWindowTitle(QStringLiteral("Localiza NFe"));
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtCaminho = new QLineEdit(this);
    edtCaminho->setObjectName(QStringLiteral("edtCaminho"));
    btnCaminho = new QPushButton(QStringLiteral("..."), this);
    btnCaminho->setObjectName(QStringLiteral("btnCaminho"));
    edtFiltro = new QLineEdit(this);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    // Lets eventFilter take Enter here and start the search, before the dialog can use the key for
    // a default button.
    edtFiltro->installEventFilter(this);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    g->addWidget(new QLabel(QStringLiteral("Caminho"), this), 0, 0);
    g->addWidget(edtCaminho, 0, 1);
    g->addWidget(btnCaminho, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Nº NF ou CNPJ"), this), 1, 0);
    g->addWidget(edtFiltro, 1, 1);
    g->addWidget(btnPesquisar, 1, 2);
    layout->addLayout(g);
    // The column order is shared with btnPesquisarClick, which fills it, and with xmlEscolhido,
    // which reads column 3.
    grdNotas = new QTableWidget(0, 4, this);
    grdNotas->setObjectName(QStringLiteral("grdNotas"));
    grdNotas->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Fornecedor"), QStringLiteral("Nº"),
                                         QStringLiteral("XML")});
    for (const auto& [coluna, largura] : {std::pair {0, 80}, {1, 250}, {2, 70}, {3, 320}})
        grdNotas->setColumnWidth(coluna, largura);
    grdNotas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // xmlEscolhido returns the text of a cell, so an edited cell would change the choice.
    grdNotas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdNotas->verticalHeader()->hide();
    grdNotas->installEventFilter(this);
    layout->addWidget(grdNotas);
    auto* botoes = new QHBoxLayout;
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addStretch();
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    setCancelButton(btnCancelar);
    resize(780, 420);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnPesquisarClick(); }); });
    connect(btnCaminho, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnCaminhoClick(); }); });
    connect(btnSelecionar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdNotas, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
}

void TfrmNf_Entrada_Localiza::onShow()
{
    grdNotas->setRowCount(0);
    edtFiltro->clear();
    // The callback is tested first; without it the path box starts empty.
    edtCaminho->setText(comBarra(m_s.pastaDownloadNfe ? m_s.pastaDownloadNfe() : QString()));
}

void TfrmNf_Entrada_Localiza::btnCaminhoClick()
{
    // An empty answer from the folder dialog keeps the path already typed.
    const QString pasta = platform::ui::chooseFolder(this, QString());
    if (!pasta.isEmpty())
        edtCaminho->setText(pasta);
}

void TfrmNf_Entrada_Localiza::btnPesquisarClick()
{
    // Emptied before the search, so one that fails leaves no rows of the search before it on
    // screen.
    grdNotas->setRowCount(0);
    const QList<LinhaLocalizaNfe> linhas = pesquisaXmls(m_s.nfe(), edtCaminho->text(), edtFiltro->text());
    for (const LinhaLocalizaNfe& l : linhas) {
        const int r = grdNotas->rowCount();
        grdNotas->insertRow(r);
        grdNotas->setItem(r, 0, new QTableWidgetItem(l.data));
        grdNotas->setItem(r, 1, new QTableWidgetItem(l.fornecedor));
        grdNotas->setItem(r, 2, new QTableWidgetItem(l.numero));
        grdNotas->setItem(r, 3, new QTableWidgetItem(l.xml));
    }
    // With the first row current and the focus in the grid, a second Enter accepts that row at
    // once.
    if (grdNotas->rowCount() > 0)
        grdNotas->setCurrentCell(0, 0);
    grdNotas->setFocus();
}

QString TfrmNf_Entrada_Localiza::xmlEscolhido() const
{
    // currentRow is -1 in an empty grid, and item gives null for a cell that was never filled;
    // both end as an empty text.
    const int r = grdNotas->currentRow();
    return r >= 0 && grdNotas->item(r, 3) ? grdNotas->item(r, 3)->text() : QString();
}

bool TfrmNf_Entrada_Localiza::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Qt reports the main Enter key as Key_Return and the one of the numeric keypad as
        // Key_Enter.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (objeto == edtFiltro) {
                // An exception must not leave a Qt event handler, hence the guard around the
                // search.
                guarded(this, [this] { btnPesquisarClick(); });
                return true;
            }
            if (objeto == grdNotas) {
                accept();
                return true;
            }
        }
    }
    return BaseWindow::eventFilter(objeto, evento);
}

} // namespace kiv::purchasing::custos::ui
