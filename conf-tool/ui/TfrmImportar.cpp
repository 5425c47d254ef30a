/*
 * Loads a spreadsheet into a grid and imports the grid's content into the database, with one tab
 * for products and one for ncm. The sheet passes through XlsToStringGrid into a QTableWidget, and
 * daGrade turns the table back into plain text rows for the import functions. The grid in between
 * is what gets imported, so cells edited there count. Products take two steps, btn3Click to load
 * and btn2Click to import; btn1Click does both for ncm.
 */
#include "conf-tool/ui/TfrmImportar.h"

#include "conf-tool/TDMDados.h"
#include "conf-tool/importa/ImportaPlanilha.h"
#include "conf-tool/importa/Planilha.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ui/DialogService.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

namespace {

QTableWidget* novaGrade(QWidget* pai, const char* nome)
{
    auto* g = new QTableWidget(5, 5, pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    // Arrows move between cells; Tab goes on to the window's buttons.
    g->setTabKeyNavigation(false);
    return g;
}

// The grid's text, row 0 included (the import never takes it).
importa::Grade daGrade(const QTableWidget* g)
{
    importa::Grade out;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList l;
        for (int c = 0; c < g->columnCount(); ++c) {
            const QTableWidgetItem* it = g->item(r, c);
            // A cell never filled has no item and becomes an empty string, so each row comes out
            // with columnCount() entries and the column positions hold.
            l << (it ? it->text() : QString());
        }
        out << l;
    }
    return out;
}

} // namespace

TfrmImportar::TfrmImportar(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent), m_ctx(contexto)
{
    setObjectName(QStringLiteral("frmImportar"));
    setWindowTitle(QStringLiteral("Importar"));
    resize(900, 520);
    // Kept as a replaceable function so that a file can be supplied without the dialog; an empty
    // path means cancelled.
    escolheArquivo = [this] {
        return QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Planilhas (*.xlsx *.xls);;Todos (*)"));
    };

    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));

    tsImportar = new QWidget(pgc1);
    tsImportar->setObjectName(QStringLiteral("tsImportar"));
    StringGrid2 = novaGrade(tsImportar, "StringGrid2");
    btn3 = botao(tsImportar, QStringLiteral("btn3"), QStringLiteral("Abrir"), [this] { btn3Click(); });
    btn2 = botao(tsImportar, QStringLiteral("btn2"), QStringLiteral("Importar"), [this] { btn2Click(); });
    auto* bp = new QHBoxLayout;
    bp->addWidget(btn3);
    bp->addWidget(btn2);
    bp->addStretch();
    auto* lp = new QVBoxLayout(tsImportar);
    lp->addWidget(StringGrid2);
    lp->addLayout(bp);
    pgc1->addTab(tsImportar, QStringLiteral("Opções"));

    ts1 = new QWidget(pgc1);
    ts1->setObjectName(QStringLiteral("ts1"));
    StringGrid1 = novaGrade(ts1, "StringGrid1");
    btn1 = botao(ts1, QStringLiteral("btn1"), QStringLiteral("Importar"), [this] { btn1Click(); });
    auto* bn = new QHBoxLayout;
    bn->addWidget(btn1);
    bn->addStretch();
    auto* ln = new QVBoxLayout(ts1);
    ln->addWidget(StringGrid1);
    ln->addLayout(bn);
    pgc1->addTab(ts1, QStringLiteral("ncm"));

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pgc1);
}

void TfrmImportar::FormShow()
{
    // The unit "UN" is looked up by the import itself, inside its transaction.
    if (m_primeira)
        pgc1->setCurrentWidget(ts1);
    // Just the first show moves to the ncm tab; later shows leave the user on the tab last used.
    m_primeira = false;
}

// Copies the sheet's cells into the grid. False means the sheet could not be read; the message has
// then been shown and the grid is untouched, because reading ends before the first change to it.
bool TfrmImportar::XlsToStringGrid(QTableWidget* grade, const QString& caminho)
{
    importa::Grade g;
    try {
        g = importa::lePlanilha(caminho);
    } catch (const importa::ErroPlanilha& e) {
        m_ctx.dialogs.showMessage(e.mensagem());
        return false;
    }
    const int linhas = int(g.size());
    // Rows may differ in length, so the widest sets the columns: rows of 3, 5 and 2 cells give 5.
    int colunas = 0;
    for (const QStringList& l : g)
        colunas = std::max(colunas, int(l.size()));
    // Resizing drops surplus rows and columns of an earlier sheet but keeps the items that still
    // fit, which is why the loop below has to overwrite or blank them. An empty sheet leaves a
    // grid of 0 by 0.
    grade->setRowCount(linhas);
    grade->setColumnCount(colunas);
    // Row 0 keeps what it held: the sheet's titles are not copied. A row holds its cells up to its last one.
    for (int r = 1; r < linhas; ++r)
        for (int c = 0; c < colunas; ++c) {
            auto* it = grade->item(r, c);
            // Past the row's last cell: for a row of 2 cells in a 5-column grid, columns 2 to 4
            // lose any older text, and no item is created where there was none.
            if (c >= g[r].size()) {
                if (it)
                    it->setText(QString());
                continue;
            }
            if (!it) {
                it = new QTableWidgetItem;
                // The table takes ownership of the item, so it is not deleted here.
                grade->setItem(r, c, it);
            }
            it->setText(g[r][c]);
        }
    return true;
}

void TfrmImportar::btn3Click()
{
    // Loading alone changes no data; a cancelled dialog leaves the grid as it was.
    const QString arquivo = escolheArquivo ? escolheArquivo() : QString();
    if (!arquivo.isEmpty())
        (void)XlsToStringGrid(StringGrid2, arquivo);
}

void TfrmImportar::btn2Click()
{
    // The import is given the logged-in user's id, or 0 when the login query is not open.
    const int usuario = m_ctx.dm.qryLogin.isActive() ? m_ctx.dm.qryLogin.fieldByName(QStringLiteral("IDUSUARIO")).asInteger() : 0;
    try {
        (void)importa::importaProdutos(m_ctx.dm.con1_config, daGrade(StringGrid2), usuario, QDateTime::currentDateTime());
    } catch (const importa::ErroImportacaoPlanilha& e) {
        // Import errors of this type end in a message; other exceptions go on to the caller.
        m_ctx.dialogs.showMessage(e.mensagem());
    }
}

void TfrmImportar::btn1Click()
{
    // A cancelled dialog runs the import again on the sheet the grid holds.
    const QString arquivo = escolheArquivo ? escolheArquivo() : QString();
    // A file that could not be read stops here; otherwise the older sheet still in the grid would
    // be imported in its place.
    if (!arquivo.isEmpty() && !XlsToStringGrid(StringGrid1, arquivo))
        return;
    try {
        (void)importa::importaNcm(m_ctx.dm.con1_config, daGrade(StringGrid1));
    } catch (const importa::ErroImportacaoPlanilha& e) {
        m_ctx.dialogs.showMessage(e.mensagem());
    }
}

} // namespace kiv::conf_tool::ui
