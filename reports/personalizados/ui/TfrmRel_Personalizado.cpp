/*
 * Lists the saved reports, turns the parameters of the clicked one into rows to fill in, and shows
 * the result of its SQL in a grid. FormShow fills the list, lstRelatoriosClick builds the
 * parameter rows and btnMontarClick pairs their values with the statement by position and runs it.
 * The list and the SQL text come from the main connection, while the report itself runs on the one
 * that m_consulta supplies. Sorting and exporting work on the rows held by qryResultado and do
 * nothing while it is closed.
 */
#include "reports/personalizados/ui/TfrmRel_Personalizado.h"

#include "platform/db/DbError.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "shell/Gravacao.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::reports::personalizados::ui {

namespace {

// Applied twice: the editor stops typing at this length, and btnMontarClick cuts what it reads,
// which covers text that reached a cell by another way.
constexpr int kTamanhoValor = 80;

// The value column takes no more than its size.
class ValorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only a line edit gets the limit; another kind of editor, or none, passes through unchanged.
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(pai, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setMaxLength(kTamanhoValor);
        return w;
    }
};

} // namespace

// Builds widgets and connections only. The list is read when the window is shown, and qryResultado
// gets its connection in btnMontarClick.
TfrmRel_Personalizado::TfrmRel_Personalizado(shell::ui::CadastroContext context, AbreConsulta consulta, QWidget* parent)
    : BaseWindow(parent), m_context(std::move(context)), m_consulta(std::move(consulta))
{
    setObjectName(QStringLiteral("frmRel_Personalizado"));
    setWindowTitle(QStringLiteral("Relatório Personalizados"));
    resize(1000, 640);
    auto* raiz = new QHBoxLayout(this);
    auto* esquerda = new QVBoxLayout;
    lstRelatorios = new QListWidget(this);
    lstRelatorios->setObjectName(QStringLiteral("lstRelatorios"));
    grdParametros = new QTableWidget(0, 2, this);
    grdParametros->setObjectName(QStringLiteral("grdParametros"));
    grdParametros->setHorizontalHeaderLabels({QStringLiteral("campo"), QStringLiteral("valor")});
    grdParametros->horizontalHeader()->setStretchLastSection(true);
    // The grid does not take ownership of a delegate, so the parent given here is what deletes it.
    grdParametros->setItemDelegateForColumn(1, new ValorDelegate(grdParametros));
    btnMontar = new QPushButton(QStringLiteral("Montar"), this);
    btnMontar->setObjectName(QStringLiteral("btnMontar"));
    btnExportar = new QPushButton(QStringLiteral("Exportar"), this);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    esquerda->addWidget(new QLabel(QStringLiteral("Relatórios"), this));
    esquerda->addWidget(lstRelatorios, 2);
    esquerda->addWidget(new QLabel(QStringLiteral("Parâmetros"), this));
    esquerda->addWidget(grdParametros, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnMontar);
    botoes->addWidget(btnExportar);
    esquerda->addLayout(botoes);
    raiz->addLayout(esquerda, 1);
    m_dsResultado = new platform::ui::DataSource(this);
    m_dsResultado->setDataset(&qryResultado);
    dbgrdResultado = new platform::ui::DbGrid(this);
    dbgrdResultado->setObjectName(QStringLiteral("dbgrdResultado"));
    dbgrdResultado->setDataSource(m_dsResultado);
    raiz->addWidget(dbgrdResultado, 3);
    qryResultado.setReadOnly(true);

    connect(lstRelatorios, &QListWidget::itemClicked, this, [this] { lstRelatoriosClick(); });
    connect(btnMontar, &QPushButton::clicked, this, [this] { btnMontarClick(); });
    connect(btnExportar, &QPushButton::clicked, this, [this] { btnExportarClick(); });
    dbgrdResultado->onTitleClick = [this](int coluna) { dbgrdResultadoTitleClick(coluna); };
}

void TfrmRel_Personalizado::FormShow()
{
    // The window may be shown more than once, so old entries go first. If the query then fails,
    // the list stays empty and a message is shown.
    lstRelatorios->clear();
    try {
        const auto r = m_context.dmgeral.UniConnection1.exec(
            QStringLiteral("select id_relatorio_personalizados, nome from relatorio_personalizados order by nome"), {},
            platform::db::Repeat::IfSafe);
        for (int i = 0; i < r.rows(); ++i) {
            auto* item = new QListWidgetItem(r.text(i, 1), lstRelatorios);
            // The id travels with the entry, so two reports of the same name remain distinct.
            item->setData(Qt::UserRole, r.text(i, 0).toInt());
        }
    } catch (const platform::db::DbError& e) {
        m_context.dialogs.showMessage(shell::mensagemErro(e));
    }
}

// Returns an empty text when nothing is picked. Database errors pass to the callers, which both
// catch them.
QString TfrmRel_Personalizado::comandoAtual() const
{
    // Read afresh: an edit saved in the register is used at the next click or run.
    const QListWidgetItem* item = lstRelatorios->currentItem();
    if (!item)
        return {};
    return m_context.dmgeral.UniConnection1
        .selectValue(QStringLiteral("select sql from relatorio_personalizados where id_relatorio_personalizados = :id"),
                     {{QStringLiteral("id"), item->data(Qt::UserRole).toInt()}})
        .toString();
}

void TfrmRel_Personalizado::lstRelatoriosClick()
{
    try {
        // Read before the grid is emptied, so a database error leaves the earlier rows in place.
        const ComandoDividido d = divideParametros(comandoAtual());
        grdParametros->setRowCount(0);
        // Row i must stay parameter i, because btnMontarClick collects the values in row order
        // without looking at the names.
        for (const QString& p : d.parametros) {
            const int linha = grdParametros->rowCount();
            grdParametros->insertRow(linha);
            auto* campo = new QTableWidgetItem(p);
            // Only the editable flag is removed, so the name can still be selected; the value
            // beside it stays editable.
            campo->setFlags(campo->flags() & ~Qt::ItemIsEditable);
            grdParametros->setItem(linha, 0, campo);
            grdParametros->setItem(linha, 1, new QTableWidgetItem(QString()));
        }
        m_parametrosMontados = true;
    } catch (const platform::db::DbError& e) {
        m_context.dialogs.showMessage(shell::mensagemErro(e));
    }
}

void TfrmRel_Personalizado::btnMontarClick()
{
    // Both tests are needed. A current entry can exist without a click having built its rows, and
    // the flag stays true after FormShow has emptied the list.
    if (!m_parametrosMontados || !lstRelatorios->currentItem()) {
        m_context.dialogs.showMessage(QStringLiteral("Escolha um relatório na lista."));
        return;
    }
    // Closed before anything can fail, so an old result is never left on screen as if it belonged
    // to this run.
    qryResultado.close();
    try {
        const ComandoDividido d = divideParametros(comandoAtual());
        QStringList valores;
        for (int i = 0; i < grdParametros->rowCount(); ++i) {
            // A missing cell counts as an empty value, which keeps one value for each row.
            const QTableWidgetItem* v = grdParametros->item(i, 1);
            valores << (v ? v->text().left(kTamanhoValor) : QString());
        }
        // A report clicked with two parameters and since saved with three gives 2 values against
        // 3, and is not run.
        if (valores.size() != d.parametros.size()) {
            // The statement changed since it was clicked: its parameters are asked again.
            lstRelatoriosClick();
            m_context.dialogs.showMessage(QStringLiteral("O relatório foi alterado: informe os parâmetros novamente."));
            return;
        }
        // Asked for last, so a refused run opens no connection. It is set on the query each time
        // because a reconnection yields a new object.
        platform::db::Connection& leitura = m_consulta();
        qryResultado.setConnection(leitura);
        qryResultado.openWith(executaConsulta(leitura, d, valores));
        // Each report has its own fields, so columns of an earlier result must not carry over.
        dbgrdResultado->setColumns({});
    } catch (const platform::db::DbError& e) {
        // The failure may come after the query was opened, so it is closed again and export and
        // sorting stay idle.
        qryResultado.close();
        m_context.dialogs.showMessage(shell::mensagemErro(e));
    }
}

void TfrmRel_Personalizado::btnExportarClick()
{
    if (!qryResultado.isActive())
        return;
    (void)shell::exporta_excel(qryResultado, m_context.dialogs);
}

void TfrmRel_Personalizado::dbgrdResultadoTitleClick(int coluna)
{
    // The column number is used directly as a field index, so it must lie between 0 and
    // fieldCount() - 1.
    if (!qryResultado.isActive() || coluna < 0 || coluna >= qryResultado.fieldCount())
        return;
    qryResultado.setIndexFieldNames(qryResultado.fields().at(coluna)->fieldName());
    // Back to the top, since the current record may have moved anywhere in the new order.
    qryResultado.first();
}

} // namespace kiv::reports::personalizados::ui
