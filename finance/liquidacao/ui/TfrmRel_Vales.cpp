/*
 * Collects the filters of the vouchers report and opens its preview. The constructor only builds
 * and wires the widgets; onShow loads the two look-up lists from the database and sets the
 * starting dates. On the preview button, filtro() turns the widgets into a FiltroVales,
 * montaRelatorioVales builds the report from it, and the report is prepared and handed to the
 * mostraRelatorio callback. The "..." buttons open a search window and carry its current row back
 * into the matching combo. The combos hold database codes as item data, and this is what links the
 * lists, the search windows and the filter.
 */
#include "finance/liquidacao/ui/TfrmRel_Vales.h"

#include "finance/liquidacao/ValesFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/UnhandledError.h"
#include "registers/consultas/ui/EscolhasCadastros.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <limits>

namespace kiv::finance::liquidacao::ui {

using platform::ui::guarded;

namespace {

// Builds one end of a date range. A QDateEdit holds a date even when the range is not wanted, so
// the check box beside it decides whether the range counts.
QDateEdit* campoData(QWidget* pai, const char* nome)
{
    auto* e = new QDateEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The calendar beside the date.
    e->setCalendarPopup(true);
    return e;
}

// Selects by code, not by name. findData gives -1 for a code that is not in the list, for instance
// a customer no longer active, and the combo is then left without a choice.
void escolhe(QComboBox* c, const QVariant& codigo)
{
    c->setCurrentIndex(c->findData(codigo));
}

} // namespace

TfrmRel_Vales::TfrmRel_Vales(ServicosLiquidacao servicos, QWidget* parent) : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmRel_Vales"));
    setWindowTitle(QStringLiteral("Relatório de Vales"));
    setEnterAsTab(true);
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    cbbSituacao = new QComboBox(this);
    cbbSituacao->setObjectName(QStringLiteral("cbbSituacao"));
    // The order is part of the logic: filtro() reads index 1 as used and index 2 as not used.
    cbbSituacao->addItems({QStringLiteral("TODOS"), QStringLiteral("UTILIZADOS"), QStringLiteral("NÃO UTILIZADOS")});
    cbbCliente = new QComboBox(this);
    cbbCliente->setObjectName(QStringLiteral("cbbCliente"));
    // Lets eventFilter see the Delete key, which empties the choice.
    cbbCliente->installEventFilter(this);
    btnCliente = new QPushButton(QStringLiteral("..."), this);
    btnCliente->setObjectName(QStringLiteral("btnCliente"));
    cbbVendedor = new QComboBox(this);
    cbbVendedor->setObjectName(QStringLiteral("cbbVendedor"));
    cbbVendedor->installEventFilter(this);
    btnVendedor = new QPushButton(QStringLiteral("..."), this);
    btnVendedor->setObjectName(QStringLiteral("btnVendedor"));
    chkEmissao = new QCheckBox(QStringLiteral("Filtrar por data de emissão"), this);
    chkEmissao->setObjectName(QStringLiteral("chkEmissao"));
    edtEmissaoDe = campoData(this, "edtEmissaoDe");
    edtEmissaoAte = campoData(this, "edtEmissaoAte");
    chkUtilizacao = new QCheckBox(QStringLiteral("Filtrar por data de utilização"), this);
    chkUtilizacao->setObjectName(QStringLiteral("chkUtilizacao"));
    edtUtilizacaoDe = campoData(this, "edtUtilizacaoDe");
    edtUtilizacaoAte = campoData(this, "edtUtilizacaoAte");
    edtNumVale = new QLineEdit(this);
    edtNumVale->setObjectName(QStringLiteral("edtNumVale"));
    // The range matches an int, so the toInt in filtro() cannot overflow on accepted text. The
    // field itself owns the validator.
    edtNumVale->setValidator(new QIntValidator(1, std::numeric_limits<int>::max(), edtNumVale));
    g->addWidget(new QLabel(QStringLiteral("Situação"), this), 0, 0);
    g->addWidget(cbbSituacao, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Cliente"), this), 1, 0);
    g->addWidget(cbbCliente, 1, 1, 1, 3);
    g->addWidget(btnCliente, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Vendedor"), this), 2, 0);
    g->addWidget(cbbVendedor, 2, 1, 1, 3);
    g->addWidget(btnVendedor, 2, 4);
    g->addWidget(chkEmissao, 3, 0, 1, 2);
    g->addWidget(edtEmissaoDe, 3, 2);
    g->addWidget(edtEmissaoAte, 3, 3);
    g->addWidget(chkUtilizacao, 4, 0, 1, 2);
    g->addWidget(edtUtilizacaoDe, 4, 2);
    g->addWidget(edtUtilizacaoAte, 4, 3);
    g->addWidget(new QLabel(QStringLiteral("Número do Vale"), this), 5, 0);
    g->addWidget(edtNumVale, 5, 1);
    layout->addLayout(g);
    auto* botoes = new QHBoxLayout;
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addStretch();
    botoes->addWidget(btnVisualizar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    setCancelButton(btnCancelar);
    // The handlers run inside guarded because they reach the database and an exception must not
    // escape from a Qt slot.
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnVisualizarClick(); }); });
    connect(btnCliente, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnClienteClick(); }); });
    connect(btnVendedor, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnVendedorClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills both look-ups through one helper, so the two queries must return the code first and the
// name second, and take the :ativo parameter.
void TfrmRel_Vales::recarregaListas()
{
    const auto carrega = [this](QComboBox* c, const QString& sql) {
        // The lists are loaded at each showing; without clearing, a second one would double the
        // entries.
        c->clear();
        const auto r = m_s.conn->exec(sql, {{QStringLiteral("ativo"), QStringLiteral("SIM")}}, platform::db::Repeat::IfSafe);
        for (int i = 0; i < r.rows(); ++i)
            c->addItem(r.text(i, 1).trimmed(), r.text(i, 0).toInt());
        // Qt selects the first item added to an empty combo. Without this reset the first name
        // would silently become a filter.
        c->setCurrentIndex(-1);
    };
    carrega(cbbCliente, QStringLiteral("select id_cliente, nome from clientes where ativo = :ativo order by nome"));
    carrega(cbbVendedor, QStringLiteral("select codigo, nome from vendedores where ativo = :ativo order by nome"));
}

// Resets the filters at each showing, except the situation, which keeps its last choice. Opened on
// 10 March, issue runs from 10 to 31 March and is switched on; use runs from 1 to 31 March and is
// switched off.
void TfrmRel_Vales::onShow()
{
    recarregaListas();
    const QDate hoje = QDate::currentDate();
    const QDate fimMes(hoje.year(), hoje.month(), hoje.daysInMonth());
    chkEmissao->setChecked(true);
    edtEmissaoDe->setDate(hoje);
    edtEmissaoAte->setDate(fimMes);
    chkUtilizacao->setChecked(false);
    edtUtilizacaoDe->setDate(QDate(hoje.year(), hoje.month(), 1));
    edtUtilizacaoAte->setDate(fimMes);
    edtNumVale->clear();
}

FiltroVales TfrmRel_Vales::filtro() const
{
    FiltroVales f;
    // Index 0 and an empty combo both end up as "all".
    f.situacao = cbbSituacao->currentIndex() == 1   ? SituacaoVale::Utilizados
        : cbbSituacao->currentIndex() == 2 ? SituacaoVale::NaoUtilizados
                                           : SituacaoVale::Todos;
    // Zero stands for no customer, and likewise for no seller below.
    f.idCliente = cbbCliente->currentIndex() >= 0 ? cbbCliente->currentData().toInt() : 0;
    f.idVendedor = cbbVendedor->currentIndex() >= 0 ? cbbVendedor->currentData().toInt() : 0;
    f.porEmissao = chkEmissao->isChecked();
    // The dates are copied even when their check box is off, so a reader of the filter must look
    // at porEmissao and porUtilizacao first.
    f.emissaoDe = edtEmissaoDe->date();
    f.emissaoAte = edtEmissaoAte->date();
    f.porUtilizacao = chkUtilizacao->isChecked();
    f.utilizacaoDe = edtUtilizacaoDe->date();
    f.utilizacaoAte = edtUtilizacaoAte->date();
    // An empty field becomes 0, that is, no voucher number.
    f.numVale = edtNumVale->text().trimmed().toInt();
    return f;
}

// The report is prepared before it is handed over; when no mostraRelatorio callback was given,
// nothing is shown.
void TfrmRel_Vales::btnVisualizarClick()
{
    auto m = montaRelatorioVales(*m_s.conn, m_s.pastaPrograma, filtro());
    m.report.prepare();
    if (m_s.mostraRelatorio)
        m_s.mostraRelatorio(m.report, this);
}

// The first clienteAtual call checks that the window can supply a customer before it is opened.
// The second reads the row the user stopped on. The result of exec is not looked at, so the
// current row is taken however the window was closed.
void TfrmRel_Vales::btnClienteClick()
{
    QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmConsulta_Clientes")) : nullptr;
    if (!registers::consultas::ui::clienteAtual(w))
        return;
    w->exec();
    if (const auto id = registers::consultas::ui::clienteAtual(w); id && !id->isNull())
        escolhe(cbbCliente, id->toInt());
}

// Works as btnClienteClick does, with the seller's code; a null code leaves the earlier choice
// standing.
void TfrmRel_Vales::btnVendedorClick()
{
    QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmConsulta_Vendedores")) : nullptr;
    if (!registers::consultas::ui::vendedorAtual(w))
        return;
    w->exec();
    if (const auto codigo = registers::consultas::ui::vendedorAtual(w); codigo && !codigo->isNull())
        escolhe(cbbVendedor, codigo->toInt());
}

bool TfrmRel_Vales::eventFilter(QObject* objeto, QEvent* evento)
{
    // Delete in a look-up clears the choice.
    if ((objeto == cbbCliente || objeto == cbbVendedor) && evento->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
        // The cast holds because objeto was just compared with the two combos. Returning true
        // keeps the key from reaching the combo as well.
        static_cast<QComboBox*>(objeto)->setCurrentIndex(-1);
        return true;
    }
    return BaseWindow::eventFilter(objeto, evento);
}

} // namespace kiv::finance::liquidacao::ui
