/*
 * Settles the unpaid titles of the payables screen's restricted list. On show that list is copied
 * twice: m_titulos holds the titles without a payment and feeds the grid, while m_todos holds all
 * of them for the final check. Changes to marks, fine, interest or discount lead to calcula_total,
 * which rewrites the net total. Settling checks the values, asks for confirmation, writes the
 * payment, adds the settled ids to the screen's liquidados and filters its list again. Discount
 * and net total need the MASTER right or a supervisor's release.
 */
#include "finance/pagar/ui/TfrmContas_Pagar_Liquidacao.h"

#include "finance/pagar/ui/TfrmContas_Pagar.h"
#include "finance/pagar/ui/UiPagar.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/uPermissoes.h"
#include "platform/ui/AlertFunction.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::finance::pagar::ui {

using namespace platform::ui;

namespace {
const QString kNao = QStringLiteral("NÃO");

// Empty or unreadable text counts as zero, so the totals can be recalculated while an amount is
// still being typed.
Decimal lido(const QLineEdit* e)
{
    return leValor(e->text()).value_or(Decimal());
}
} // namespace

TfrmContas_Pagar_Liquidacao::TfrmContas_Pagar_Liquidacao(TfrmContas_Pagar& tela, QWidget* parent)
    : BaseWindow(parent), m_tela(tela)
{
    setObjectName(QStringLiteral("frmContas_Pagar_Liquidacao"));
    setWindowTitle(QStringLiteral("Contas Pagar Liquidação"));
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtData = dataEdit(this, "edtData");
    edtTotalTitulos = edit(this, "edtTotalTitulos");
    edtTotalTitulos->setEnabled(false);
    edtMulta = edit(this, "edtMulta");
    edtJuros = edit(this, "edtJuros");
    edtDesconto = edit(this, "edtDesconto");
    edtTotalLiquido = edit(this, "edtTotalLiquido");
    dblkcbbBanco = comboConsulta(this, "dblkcbbBanco");
    // One validator serves the four amount fields. It admits no minus sign, so a negative amount
    // cannot be typed.
    auto* so = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.]*")), this);
    for (auto* e : {edtMulta, edtJuros, edtDesconto, edtTotalLiquido})
        e->setValidator(so);
    int l = 0;
    // Captures l by reference and advances it after placing the control, so the order of the calls
    // is the order of the rows.
    const auto linha = [&](const QString& texto, QWidget* w, const QString& sinal = {}) {
        g->addWidget(new QLabel(sinal, this), l, 0);
        g->addWidget(new QLabel(texto, this), l, 1);
        g->addWidget(w, l++, 2);
    };
    linha(QStringLiteral("Data de Pagamento"), edtData);
    linha(QStringLiteral("Total dos Títulos"), edtTotalTitulos);
    linha(QStringLiteral("Multa"), edtMulta, QStringLiteral("+"));
    linha(QStringLiteral("Juros"), edtJuros, QStringLiteral("+"));
    linha(QStringLiteral("Desconto"), edtDesconto, QStringLiteral("-"));
    linha(QStringLiteral("Total Líquido"), edtTotalLiquido);
    linha(QStringLiteral("Banco"), dblkcbbBanco);
    raiz->addLayout(g);
    raiz->addWidget(new QLabel(QStringLiteral("Use a tecla de espaço para marcar ou desmarcar um título"), this));
    dbgrd1 = grade(this, "dbgrd1", {QStringLiteral("Liquida"), QStringLiteral("Título"), QStringLiteral("Vencimento"),
                                    QStringLiteral("Valor")});
    dbgrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(dbgrd1, 1);
    auto* b = new QHBoxLayout;
    btnLiquidar = botao(this, "btnLiquidar", QStringLiteral("&Liquidar"));
    btnCancelar = botao(this, "btnCancelar", QStringLiteral("&Cancelar"));
    b->addStretch(1);
    b->addWidget(btnLiquidar);
    b->addWidget(btnCancelar);
    raiz->addLayout(b);
    setCancelButton(btnCancelar);
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(560, 520);
    connect(btnLiquidar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnLiquidarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { close(); });
    // textEdited fires for typing but not for setText, so the formatting done on exit does not
    // start another calculation through this signal. The net total is left out because
    // calcula_total would overwrite what the user types there.
    for (auto* e : {edtMulta, edtJuros, edtDesconto})
        connect(e, &QLineEdit::textEdited, this, [this] { calcula_total(); });
    onExit(edtMulta, [this] { edtMultaExit(); });
    onExit(edtJuros, [this] { edtJurosExit(); });
    onExit(edtDesconto, [this] { edtDescontoExit(); });
    // The result can be ignored here: on refusal liberaMaster itself moves the focus away from the
    // field.
    onEnter(edtDesconto, [this] { (void)liberaMaster(); });
    onEnter(edtTotalLiquido, [this] { (void)liberaMaster(); });
    onExit(dbgrd1, [this] { calcula_total(); });
}

void TfrmContas_Pagar_Liquidacao::FormShow()
{
    auto& ctx = m_tela.contexto();
    auto& conn = ctx.dmgeral.UniConnection1;
    // The payment date starts from the database's current date, so a wrong clock on the desk does
    // not affect it.
    edtData->setDate(QDate::fromString(conn.selectValue(QStringLiteral("select current_date")).toString(), Qt::ISODate));
    m_titulos.clear();
    m_todos.clear();
    for (const auto& t : m_tela.restrita()) {
        TituloLiquidacao x {t.id, t.idFornecedor, t.titulo, t.vencimento, t.valor, true, t.versao};
        m_todos << x;
        // A title with any amount already paid stays out of the grid and the payment, but remains
        // in m_todos.
        if (t.valorPago.isZero())
            m_titulos << x;
    }
    recarrega(dblkcbbBanco, conn, QStringLiteral("select codigo, banco from bancos order by codigo"));
    dblkcbbBanco->setCurrentIndex(-1);
    for (auto* e : {edtMulta, edtJuros, edtDesconto})
        e->setText(QStringLiteral("0,00"));
    const bool master = temDireito(ctx, QStringLiteral("MASTER"));
    // Without the right, Tab skips both fields, yet a click still enters them and so starts the
    // supervisor's release.
    edtDesconto->setFocusPolicy(master ? Qt::StrongFocus : Qt::ClickFocus);
    edtTotalLiquido->setFocusPolicy(master ? Qt::StrongFocus : Qt::ClickFocus);
    mostraTitulos();
    calcula_total();
    edtMulta->setFocus();
}

// Keeps the current row across the redraw, so that marking with the space bar does not lose the
// user's place. The row is restored only if it still exists.
void TfrmContas_Pagar_Liquidacao::mostraTitulos()
{
    const int atual = dbgrd1->currentRow();
    dbgrd1->setRowCount(static_cast<int>(m_titulos.size()));
    for (int i = 0; i < m_titulos.size(); ++i) {
        const auto& t = m_titulos[i];
        celula(dbgrd1, i, 0, t.liquida ? QStringLiteral("SIM") : kNao);
        celula(dbgrd1, i, 1, t.titulo);
        celula(dbgrd1, i, 2, dataTexto(t.vencimento));
        celula(dbgrd1, i, 3, formataValor(t.valor), true);
    }
    if (atual >= 0 && atual < m_titulos.size())
        dbgrd1->setCurrentCell(atual, 0);
}

ValoresLiquidacao TfrmContas_Pagar_Liquidacao::valores() const
{
    ValoresLiquidacao v;
    v.pagamento = edtData->date();
    v.multa = lido(edtMulta);
    v.juros = lido(edtJuros);
    v.desconto = lido(edtDesconto);
    v.totalLiquido = lido(edtTotalLiquido);
    v.banco = chave(dblkcbbBanco);
    return v;
}

// The amount fields must hold their values before this runs, because valores() reads them from the
// controls. A negative result is displayed as 0,00 while m_esperado keeps it: an expected net of
// -5 stays -5 there. A net total typed by hand is replaced on each call.
void TfrmContas_Pagar_Liquidacao::calcula_total()
{
    edtTotalTitulos->setText(formataValor(totalMarcado(m_titulos)));
    m_esperado = liquidoEsperado(m_titulos, valores());
    edtTotalLiquido->setText(m_esperado > Decimal() ? formataValor(m_esperado) : QStringLiteral("0,00"));
}

// currentRow() is -1 when the grid has no current cell, which the range check turns into no
// action.
void TfrmContas_Pagar_Liquidacao::marca(int linha)
{
    if (linha < 0 || linha >= m_titulos.size())
        return;
    m_titulos[linha].liquida = !m_titulos[linha].liquida;
    mostraTitulos();
    calcula_total();
}

bool TfrmContas_Pagar_Liquidacao::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_F5) {
        edtMulta->setFocus();
        return true;
    }
    // Space toggles a title only while the grid has the focus; elsewhere it keeps its usual
    // effect, such as pressing a focused button.
    if (event.key() == Qt::Key_Space && dbgrd1->hasFocus()) {
        marca(dbgrd1->currentRow());
        return true;
    }
    return false;
}

// Shared exit step of fine, interest and discount. It recalculates even if nothing changed, so
// merely passing through one of these fields replaces a net total typed by hand. Unreadable text
// stays as typed and counts as zero.
void TfrmContas_Pagar_Liquidacao::saiValor(QLineEdit* e)
{
    if (e->text().trimmed().isEmpty()) {
        e->setText(QStringLiteral("0,00"));
        calcula_total();
        return;
    }
    calcula_total();
    if (const auto v = leValor(e->text()))
        e->setText(formataValor(*v));
}

void TfrmContas_Pagar_Liquidacao::edtMultaExit()
{
    saiValor(edtMulta);
}

void TfrmContas_Pagar_Liquidacao::edtJurosExit()
{
    saiValor(edtJuros);
}

void TfrmContas_Pagar_Liquidacao::edtDescontoExit()
{
    saiValor(edtDesconto);
    // A discount equal to the marked total is accepted: with 300,00 marked, 300,00 passes, while
    // 300,01 raises the alert and returns the focus to the field.
    if (lido(edtDesconto) > totalMarcado(m_titulos)) {
        m_tela.contexto().dialogs.alert(QStringLiteral("Alerta"),
                                        QStringLiteral("Desconto não pode ser maior que o Total dos Títulos."));
        edtDesconto->setFocus();
    }
}

// The user's own right is tried first, then the supervisor's release if the screen has that
// callback; the && keeps an unset one from being used. Nothing is stored here, so the question is
// put again on the next entry. Refusal sends the focus to the payment date.
bool TfrmContas_Pagar_Liquidacao::liberaMaster()
{
    auto& ctx = m_tela.contexto();
    if (temDireito(ctx, QStringLiteral("MASTER")))
        return true;
    const bool liberado = m_tela.supervisor && shell::verifica_permissao_liberacao(
                                                   ctx.dmgeral, ctx.extra, m_tela.supervisor,
                                                   platform::ui::alertFunction(ctx.dialogs),
                                                   kProgramaPagar, QStringLiteral("master"), QString());
    if (liberado)
        return true;
    ctx.dialogs.alert(QStringLiteral("Aviso de permissão"), QStringLiteral("Usuário sem permissão"));
    edtData->setFocus();
    return false;
}

void TfrmContas_Pagar_Liquidacao::btnLiquidarClick()
{
    auto& ctx = m_tela.contexto();
    // Taken once, so the amounts that were checked are the ones written after the confirmation.
    const ValoresLiquidacao v = valores();
    // Every row of the caller's list counts for the one-supplier rule, marked or not.
    QList<TituloLiquidacao> todos = m_todos;
    // The user's marks live in m_titulos only, so they are carried over by id into a copy of
    // m_todos. Titles absent from the grid keep the mark that FormShow gave them.
    for (auto& t : todos)
        for (const auto& m : m_titulos)
            if (m.id == t.id)
                t.liquida = m.liquida;
    const auto c = confereLiquidacao(todos, v, QDateTime::currentDateTime());
    // An empty text means the settlement may go on; caixa only selects which kind of dialog shows
    // the message.
    if (!c.texto.isEmpty()) {
        if (c.caixa)
            ctx.dialogs.showMessage(c.texto);
        else
            ctx.dialogs.alert(QStringLiteral("Alerta"), c.texto);
        return;
    }
    if (!confirma(ctx.dialogs, QStringLiteral("Deseja realmente liquidar esses títulos?"), true))
        return;
    // A refusal throws before anything is appended to liquidados. Unlike a failed check, it still
    // leads to the refresh and the closing below, so the user returns to a list read again.
    try {
        m_tela.liquidados << liquida(ctx.dmgeral.UniConnection1, m_titulos, v);
    } catch (const Recusa& r) {
        ctx.dialogs.alert(QStringLiteral("Alerta"), r.texto());
    }
    m_tela.btnFiltrarClick();
    close();
}

} // namespace kiv::finance::pagar::ui
