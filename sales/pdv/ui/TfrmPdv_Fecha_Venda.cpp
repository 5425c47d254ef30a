/*
 * Runs the closing of a point-of-sale sale as a modal window over the sale engine, with a second
 * dialog for payments made on credit. fecha loads the sellers and shows the window, showEvent
 * resets it, and adiciona sends each payment line to the engine. The engine holds the amounts and
 * lines, and mostra copies them back to the screen after a change. Once the lines cover the amount
 * to pay, adding one also confirms the sale; confirma repeats that step by hand. Both go through
 * confirmando and end in terminaConfirmacao, which either closes the window as saved or gives the
 * buttons back.
 */
#include "sales/pdv/ui/TfrmPdv_Fecha_Venda.h"

#include "platform/crypto/Certificate.h"
#include "platform/db/Connection.h"
#include "sales/caixa/BancoCaixa.h"
#include "sales/caixa/ui/ControlesCaixa.h"
#include "sales/pdv/VendaPrazo.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace kiv::sales::pdv::ui {

using namespace caixa::detalhe;
using caixa::ui::botao;

namespace {

const QString kAlerta = QStringLiteral("Alerta");

QLineEdit* leitura(QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Fills a list from a query that must name its key column k and its text column t. With vazio the
// first entry is blank with key 0, so a current key of 0 means nothing chosen. Clearing drops the
// old selection, so callers select again afterwards.
void carrega(QComboBox* c, Connection& conn, const QString& sql, bool vazio)
{
    c->clear();
    if (vazio)
        c->addItem(QString(), 0);
    for (const auto& l : linhas(conn, sql))
        c->addItem(l.value(QStringLiteral("t")).trimmed(), rowInt(l, QStringLiteral("k")));
}

QString fmt(const Decimal& v) { return v.format(u"#0.00"); }

} // namespace

// ---- credit sale

TfrmPdv_Fecha_Venda_prazo::TfrmPdv_Fecha_Venda_prazo(ServicosJanelasPdv& s, QWidget* parent) : QDialog(parent), m_s(s)
{
    setWindowTitle(QStringLiteral("Venda a Prazo"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* f = new QFormLayout(this);
    auto* cliente = new QHBoxLayout;
    dblkcbb1 = new QComboBox(this);
    btnClientes = botao(QStringLiteral("..."), this, [this] { pesquisaCliente(); });
    cliente->addWidget(dblkcbb1, 1);
    cliente->addWidget(btnClientes);
    f->addRow(QStringLiteral("Cliente"), cliente);
    dblkcbbcondicao = new QComboBox(this);
    f->addRow(QStringLiteral("Condição Pgto."), dblkcbbcondicao);
    auto* b = new QHBoxLayout;
    btn1 = botao(QStringLiteral("Confirma"), this, [this] { confirma(); });
    btnCancela = botao(QStringLiteral("&Cancela"), this, [this] { cancela(); });
    b->addWidget(btn1);
    b->addWidget(btnCancela);
    f->addRow(b);
    // activated fires only when the user picks an entry, so filling the list or selecting from
    // code does not run escolheCliente.
    connect(dblkcbb1, &QComboBox::activated, this, [this] { escolheCliente(); });
    resize(460, 140);
}

// Must run before exec: escolheCliente narrows the conditions by the amount to pay, and confirma
// checks the customer against the amount of this line.
void TfrmPdv_Fecha_Venda_prazo::prepara(const Decimal& aPagar, const Decimal& valorLinha)
{
    m_aPagar = aPagar;
    m_valorLinha = valorLinha;
}

// Rebuilds the condition list from the active conditions. No value in permitidas means no filter,
// while an empty list lets nothing through. The selected condition survives if it is still listed:
// with 5 selected, allowing 2 and 5 keeps 5, and allowing 2 and 3 falls back to the first entry.
// An empty result leaves no selection, which idCondicao reports as 0.
void TfrmPdv_Fecha_Venda_prazo::carregaCondicoes(const std::optional<QList<int>>& permitidas)
{
    const int atual = dblkcbbcondicao->currentData().toInt();
    dblkcbbcondicao->clear();
    for (const auto& l : linhas(*m_s.caixa.conn, QStringLiteral("select codigo, descricao, parcelas from condicaopag"
                                                                " where ativo = 'SIM' order by descricao, codigo"))) {
        const int c = rowInt(l, QStringLiteral("codigo"));
        if (permitidas && !permitidas->contains(c))
            continue;
        dblkcbbcondicao->addItem(l.value(QStringLiteral("descricao")).trimmed(), c);
        // The number of instalments goes under a second role, because the default role already
        // holds the code that findData and idCondicao use.
        dblkcbbcondicao->setItemData(dblkcbbcondicao->count() - 1, rowInt(l, QStringLiteral("parcelas")), Qt::UserRole + 1);
    }
    const int i = dblkcbbcondicao->findData(atual);
    dblkcbbcondicao->setCurrentIndex(i >= 0 ? i : (dblkcbbcondicao->count() ? 0 : -1));
}

void TfrmPdv_Fecha_Venda_prazo::removeFiltro() { carregaCondicoes(std::nullopt); }

// Keeps the list and m_idCliente in step: an id that is not in the list selects the blank first
// entry and sets the customer to 0.
void TfrmPdv_Fecha_Venda_prazo::localizaCliente(int id)
{
    const int i = dblkcbb1->findData(id);
    dblkcbb1->setCurrentIndex(i >= 0 ? i : 0);
    m_idCliente = i >= 0 ? id : 0;
}

void TfrmPdv_Fecha_Venda_prazo::showEvent(QShowEvent* e)
{
    // The customers are read again at each show, which loses the selection; localizaCliente then
    // restores it from m_idCliente.
    carrega(dblkcbb1, *m_s.caixa.conn, QStringLiteral("select id_cliente as k, nome as t from clientes order by nome, id_cliente"), true);
    localizaCliente(m_idCliente);
    // Conditions are loaded only when the list is empty, so a narrowed list would survive into the
    // next show. The closing window calls removeFiltro after each use for that reason.
    if (dblkcbbcondicao->count() == 0)
        carregaCondicoes(std::nullopt);
    dblkcbbcondicao->setEnabled(true);
    // Preselects the first condition with 0 instalments. With instalments 1, 0 and 3 in list
    // order, the second entry is chosen; if none has 0, the selection stays as it was.
    for (int i = 0; i < dblkcbbcondicao->count(); ++i)
        if (dblkcbbcondicao->itemData(i, Qt::UserRole + 1).toInt() == 0) {
            dblkcbbcondicao->setCurrentIndex(i);
            break;
        }
    dblkcbb1->setFocus();
    QDialog::showEvent(e);
}

int TfrmPdv_Fecha_Venda_prazo::idCliente() const { return m_idCliente; }
int TfrmPdv_Fecha_Venda_prazo::idCondicao() const { return dblkcbbcondicao->currentData().toInt(); }
void TfrmPdv_Fecha_Venda_prazo::zeraCliente() { m_idCliente = 0; }

void TfrmPdv_Fecha_Venda_prazo::escolheCliente()
{
    m_idCliente = dblkcbb1->currentData().toInt();
    carregaCondicoes(condicoesCliente(*m_s.caixa.conn, m_idCliente, m_aPagar));
}

void TfrmPdv_Fecha_Venda_prazo::pesquisaCliente()
{
    const auto id = m_s.consultaCliente ? m_s.consultaCliente(this) : std::nullopt;
    if (id)
        localizaCliente(*id);
}

void TfrmPdv_Fecha_Venda_prazo::cadastroRapido()
{
    if (!m_s.cadastroRapidoCliente)
        return;
    const auto novo = m_s.cadastroRapidoCliente(QString(), this);
    // The list is reloaded before the new customer is located, since localizaCliente finds only
    // ids already in it.
    carrega(dblkcbb1, *m_s.caixa.conn, QStringLiteral("select id_cliente as k, nome as t from clientes order by nome, id_cliente"), true);
    if (novo)
        localizaCliente(*novo);
}

// Takes the customer from the list and lets confereVendaPrazo judge the sale. An error text ends
// the attempt with the dialog still open. A required release can be granted through the liberacao
// callback; if that callback is absent or refuses, the dialog also stays open. Only a sale that
// passes both checks reaches accept.
void TfrmPdv_Fecha_Venda_prazo::confirma()
{
    m_idCliente = dblkcbb1->currentData().toInt();
    const auto r = confereVendaPrazo(*m_s.caixa.conn, m_idCliente, idCondicao(), m_valorLinha);
    if (!r.erro.isEmpty()) {
        m_s.caixa.alerta(QStringLiteral("Erro"), r.erro);
        return;
    }
    if (r.exigeLiberacao) {
        m_s.caixa.alerta(QStringLiteral("Erro"), kTitulosVencidosAutorizacao);
        if (!m_s.caixa.liberacao || !m_s.caixa.liberacao(QStringLiteral("B0100"), QStringLiteral("master"), QString())) {
            m_s.caixa.alerta(QStringLiteral("Erro"), kTitulosVencidos);
            return;
        }
    }
    accept();
}

// adiciona ignores the result of exec and looks only at idCliente, so the customer must be set to
// 0 here for the cancellation to be noticed.
void TfrmPdv_Fecha_Venda_prazo::cancela()
{
    m_idCliente = 0;
    reject();
}

void TfrmPdv_Fecha_Venda_prazo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::ControlModifier) {
        cadastroRapido();
        return;
    }
    // Escape is caught so that it goes through cancela; QDialog's own handling would reject
    // without clearing the customer.
    if (e->key() == Qt::Key_Escape) {
        cancela();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- closing

TfrmPdv_Fecha_Venda::TfrmPdv_Fecha_Venda(ServicosJanelasPdv& s, VendaPdv& venda, std::function<void()> alternaFiscal,
                                         QWidget* parent)
    : QDialog(parent), m_s(s), m_venda(venda), m_alternaFiscal(std::move(alternaFiscal))
{
    // The services and the sale are held by reference, so both must outlive this window.
    setWindowTitle(QStringLiteral("Fecha Venda"));
    auto* v = new QVBoxLayout(this);
    auto* topo = new QFormLayout;
    dblkcbb3 = new QComboBox(this);
    topo->addRow(QStringLiteral("Vendedor"), dblkcbb3);
    auto* doc = new QHBoxLayout;
    edt2 = new QLineEdit(this);
    edt2->setMaxLength(14);
    btnClientes = botao(QStringLiteral("..."), this, [this] { pesquisaCliente(); });
    // As a speed button: Tab goes from the document straight to the payment list.
    btnClientes->setFocusPolicy(Qt::NoFocus);
    doc->addWidget(edt2, 1);
    doc->addWidget(btnClientes);
    topo->addRow(QStringLiteral("CPF/ CNPJ"), doc);
    dblkcbb2 = new QComboBox(this);
    topo->addRow(QStringLiteral("Modalidade Pgto.:"), dblkcbb2);
    auto* valor = new QHBoxLayout;
    Edit5 = new QLineEdit(this);
    Edit5->setAlignment(Qt::AlignRight);
    btn2 = botao(QStringLiteral("Adicionar"), this, [this] { adiciona(); });
    valor->addWidget(Edit5, 1);
    valor->addWidget(btn2);
    topo->addRow(QStringLiteral("Valor"), valor);
    v->addLayout(topo);
    dbgrd1 = new QTableWidget(0, 2, this);
    dbgrd1->setHorizontalHeaderLabels({QStringLiteral("Modalidade"), QStringLiteral("Valor")});
    dbgrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrd1->verticalHeader()->hide();
    dbgrd1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    v->addWidget(dbgrd1, 1);
    auto* totais = new QGridLayout;
    edt1 = leitura(this);
    Edit4 = leitura(this);
    Edit7 = leitura(this);
    edt3 = new QLineEdit(this);
    edt3->setAlignment(Qt::AlignRight);
    lblTaxa = new QLabel(QStringLiteral("Tx Serviço"), this);
    totais->addWidget(new QLabel(QStringLiteral("Total Liquido"), this), 0, 0);
    totais->addWidget(edt1, 0, 1);
    totais->addWidget(new QLabel(QStringLiteral("Total Recebido"), this), 1, 0);
    totais->addWidget(Edit4, 1, 1);
    totais->addWidget(new QLabel(QStringLiteral("Troco"), this), 2, 0);
    totais->addWidget(Edit7, 2, 1);
    totais->addWidget(lblTaxa, 3, 0);
    totais->addWidget(edt3, 3, 1);
    v->addLayout(totais);
    v->addWidget(new QLabel(QStringLiteral("F2 Retirar Taxa    F3 Vendedor    F4 Exclui modalidade    F6 Desconto"), this));
    lblMsg = new QLabel(this);
    v->addWidget(lblMsg);
    auto* b = new QHBoxLayout;
    btn1 = botao(QStringLiteral("Confirma"), this, [this] { confirma(); });
    btnCancela = botao(QStringLiteral("&Cancela"), this, [this] { cancela(); });
    b->addStretch();
    b->addWidget(btn1);
    b->addWidget(btnCancela);
    v->addLayout(b);
    // Both dialogs are created once, owned by this window and reused for each payment or discount.
    // What they remember therefore carries over unless it is cleared, as adiciona does with the
    // customer.
    m_prazo = new TfrmPdv_Fecha_Venda_prazo(m_s, this);
    m_descontoTotal = new TfrmPdv_DescontoTotal(m_s, this);
    edt2->installEventFilter(this);
    Edit5->installEventFilter(this);
    dbgrd1->installEventFilter(this);
    // Focus can leave the document box while the engine is confirming, for instance when buttons
    // are disabled. The flag keeps saiDocumento from opening its messages or changing the sale's
    // customer in the middle of that step.
    connect(edt2, &QLineEdit::editingFinished, this, [this] {
        if (!m_confirmando)
            saiDocumento();
    });
    connect(edt3, &QLineEdit::editingFinished, this, [this] { saiTaxa(); });
    resize(560, 640);
}

// Blocks in exec until the window closes and returns m_gravada, which terminaConfirmacao sets once
// the engine is no longer closing the sale. It is reset first so that the result of an earlier
// closing is not returned again.
bool TfrmPdv_Fecha_Venda::fecha(int idVendedor)
{
    m_gravada = false;
    // Read before exec because showEvent uses it to show or hide the fee box and its label.
    m_comTaxa = m_s.caixa.conn->selectValue(QStringLiteral("select taxa from empresa limit 1")).toString().trimmed()
        == QLatin1String("SIM");
    carrega(dblkcbb3, *m_s.caixa.conn, QStringLiteral("select codigo as k, nome as t from vendedores where ativo = 'SIM' order by nome"), false);
    // A seller missing from the active list gives index -1, so nobody is selected and the seller
    // key reads as 0. Without this line the first seller loaded would stay selected.
    dblkcbb3->setCurrentIndex(dblkcbb3->findData(idVendedor));
    exec();
    return m_gravada;
}

void TfrmPdv_Fecha_Venda::showEvent(QShowEvent* e)
{
    Connection& conn = *m_s.caixa.conn;
    edt3->setVisible(m_comTaxa);
    lblTaxa->setVisible(m_comTaxa);
    carrega(dblkcbb2, conn, QStringLiteral("select codigo as k, descricao as t from modalidadepag where ativo = 'SIM' order by descricao"), true);
    m_prazo->removeFiltro();
    // Confirma starts disabled; in this file only terminaConfirmacao enables it, after the engine
    // has been asked to add a line or to confirm.
    btn1->setEnabled(false);
    btn2->setEnabled(true);
    edt2->blockSignals(true);
    edt2->clear();
    edt2->blockSignals(false);
    dblkcbb2->setCurrentIndex(0);
    // The sale's customer is cleared together with the document box, so the two agree at the start
    // of each show.
    m_venda.defineCliente(0, QString());
    lblMsg->clear();
    mostra();
    Edit5->setText(fmt(m_venda.restante()));
    edt2->setFocus();
    QDialog::showEvent(e);
}

// Copies the engine's state to the screen without changing the sale. setText does not raise
// editingFinished, so writing the fee box here does not call saiTaxa again. Grid rows follow the
// order of the engine's lines, and excluiLinha relies on this when it uses the row number as the
// line index.
void TfrmPdv_Fecha_Venda::mostra()
{
    edt1->setText(fmt(m_venda.aPagar()));
    Edit4->setText(m_venda.recebido().format(u"0.00"));
    Edit7->setText(m_venda.troco() > Decimal() ? m_venda.troco().format(u"0.00") : QStringLiteral("0,00"));
    edt3->setText(fmt(m_venda.taxa()));
    const auto& l = m_venda.linhas();
    dbgrd1->setRowCount(static_cast<int>(l.size()));
    for (int i = 0; i < l.size(); ++i) {
        dbgrd1->setItem(i, 0, new QTableWidgetItem(l.at(i).modalidade));
        auto* it = new QTableWidgetItem(l.at(i).valor.format(u"#,##0.00"));
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dbgrd1->setItem(i, 1, it);
    }
}

// Proposes what is still owed as the next amount: with 100,00 to pay and 60,00 received it writes
// 40,00, and with 120,00 received it writes 0,00. It disables Confirma while something is owed but
// does not enable it once the amount is covered.
void TfrmPdv_Fecha_Venda::calcula()
{
    const Decimal restante = m_venda.aPagar() - m_venda.recebido();
    Edit5->setText(restante <= Decimal() ? QStringLiteral("0,00") : restante.format(u"0.00"));
    if (restante > Decimal())
        btn1->setEnabled(false);
}

// Text that is not a number counts as a zero fee. The fee changes the amounts shown, so the totals
// and the proposed next amount are refreshed afterwards.
void TfrmPdv_Fecha_Venda::saiTaxa()
{
    const auto t = numeroDigitado(edt3->text());
    m_venda.defineTaxa(t ? *t : Decimal());
    mostra();
    calcula();
}

// Decides by the engine's state, not by whether the step raised an error. If the engine is no
// longer closing, the sale counts as saved, even when something failed after the save. Otherwise
// the window stays open, and Confirma is enabled if the lines already cover the amount, so the
// confirmation can be tried again without adding a line.
void TfrmPdv_Fecha_Venda::terminaConfirmacao()
{
    lblMsg->clear();
    mostra();
    if (!m_venda.fechando()) {
        // Saved: the closing is over.
        m_gravada = true;
        accept();
        return;
    }
    btn2->setEnabled(true);
    btn1->setEnabled(m_venda.recebido() >= m_venda.aPagar());
}

// Adds one payment line and, when it covers the amount to pay, finishes the sale in the same call.
// An invalid number or a cancelled credit dialog returns before the engine receives a line,
// leaving the chosen modality and the typed amount in place.
void TfrmPdv_Fecha_Venda::adiciona()
{
    const auto valor = numeroDigitado(Edit5->text());
    if (!valor) {
        m_s.caixa.alerta(QStringLiteral("Erro"), QStringLiteral("Número inválido"));
        Edit5->setFocus();
        return;
    }
    const int modalidade = dblkcbb2->currentData().toInt();
    // The seller is handed over before the line, because adding the line may already confirm and
    // save the sale.
    m_venda.defineVendedor(dblkcbb3->currentData().toInt());
    int prazo = 0;
    int cliente = 0;
    if (*valor > Decimal() && modalidade != 0) {
        const bool titulos = m_s.caixa.conn->selectValue(QStringLiteral("select titulos from modalidadepag where codigo = :c"),
                                                         {{QStringLiteral("c"), modalidade}})
                                 .toString()
                                 .trimmed()
            == QLatin1String("SIM");
        // A modality marked with titulos needs a customer and a condition, which the credit dialog
        // collects. They are copied before the dialog is cleaned up, and clearing its customer
        // keeps the next credit line from starting with this one.
        if (titulos) {
            m_prazo->prepara(m_venda.aPagar(), *valor);
            m_prazo->exec();
            cliente = m_prazo->idCliente();
            prazo = m_prazo->idCondicao();
            m_prazo->removeFiltro();
            if (cliente == 0) {
                edt2->setFocus();
                return;
            }
            m_prazo->zeraCliente();
        }
    }
    // Only a positive amount with a modality counts towards covering the sale; anything else adds
    // zero to the forecast.
    const Decimal novo = modalidade != 0 && *valor > Decimal() ? *valor : Decimal();
    // Predicts whether this call will confirm. With 100,00 to pay and 60,00 received, a line of
    // 40,00 covers it and one of 39,99 does not. A blank entry can also cover when earlier lines
    // already do, but with no lines at all a total of zero does not count as covered.
    const bool cobre = (novo > Decimal() || !m_venda.linhas().isEmpty()) && m_venda.recebido() + novo >= m_venda.aPagar();
    if (cobre) {
        lblMsg->setText(QStringLiteral("Aguarde..."));
        // The engine step runs on the interface thread, so the message must be painted now; a
        // normal update would wait until the step is over.
        lblMsg->repaint();
        btn1->setEnabled(false);
        btn2->setEnabled(false);
    }
    bool falhou = false;
    confirmando([&] {
        try {
            // confirmando swallows standard exceptions after handling them, so the failure is
            // recorded here before it is thrown on. Without the flag this method would carry on as
            // if the line had been added.
            m_venda.adicionaLinha(modalidade, valor->toString(QLatin1Char(',')), prazo, cliente);
        } catch (...) {
            falhou = true;
            throw;
        }
    });
    if (falhou)
        return;
    dblkcbb2->setCurrentIndex(0);
    // Covered (by this line or already): the confirmation ran inside.
    if (cobre || !m_venda.fechando()) {
        terminaConfirmacao();
        return;
    }
    mostra();
    calcula();
    edt2->setFocus();
}

// Confirms without adding a line, for a sale whose lines already cover the amount. The buttons are
// disabled during the step, and terminaConfirmacao sets them again on success or, through
// confirmando, after an error.
void TfrmPdv_Fecha_Venda::confirma()
{
    m_venda.defineVendedor(dblkcbb3->currentData().toInt());
    lblMsg->setText(QStringLiteral("Aguarde..."));
    lblMsg->repaint();
    btn1->setEnabled(false);
    btn2->setEnabled(false);
    bool falhou = false;
    confirmando([&] {
        try {
            (void)m_venda.confirma();
        } catch (...) {
            falhou = true;
            throw;
        }
    });
    if (!falhou)
        terminaConfirmacao();
}

void TfrmPdv_Fecha_Venda::confirmando(const std::function<void()>& passo)
{
    m_confirmando = true;
    try {
        passo();
    } catch (const std::exception& e) {
        // The flag is cleared and the window restored before the message opens, so the user does
        // not read the error over a window still waiting. Since terminaConfirmacao has run here,
        // callers must not run it again after a failure.
        m_confirmando = false;
        terminaConfirmacao();
        m_s.caixa.alerta(kAlerta, caixa::detalhe::mensagemDe(e));
        return;
    }
    m_confirmando = false;
}

void TfrmPdv_Fecha_Venda::cancela()
{
    if (!m_s.caixa.confirma(kAlerta, QStringLiteral("Deseja cancelar?")))
        return;
    reject();
}

// Both accept and reject pass through here, so the pin pad gets its idle text back however the
// closing ends. The callback is optional.
void TfrmPdv_Fecha_Venda::done(int r)
{
    if (m_s.tef && m_s.tef->mensagemPinPad) {
        try {
            m_s.tef->mensagemPinPad(QStringLiteral("Sistema KIV"));
        } catch (...) {
            // the pin pad's idle text is not worth stopping the closing for
        }
    }
    QDialog::done(r);
}

// The screen is refreshed only when the engine reports that the fee was removed.
void TfrmPdv_Fecha_Venda::retiraTaxa()
{
    if (m_venda.retiraTaxa()) {
        mostra();
        calcula();
    }
}

// Removes the selected line; with no row selected the index is -1 and nothing happens. Confirma is
// disabled and Adicionar enabled, so the sale has to go through adiciona again before it can be
// confirmed.
void TfrmPdv_Fecha_Venda::excluiLinha()
{
    const int i = dbgrd1->currentRow();
    if (i < 0 || i >= m_venda.linhas().size())
        return;
    m_venda.excluiLinha(i);
    mostra();
    calcula();
    dblkcbb2->setFocus();
    btn1->setEnabled(false);
    btn2->setEnabled(true);
}

// Needs a sale without payment lines and then a granted release; an absent liberacao callback
// counts as a refusal. The check passed to the dialog lets the engine judge a discount there,
// before it is applied. If the dialog gives no amount or the engine does not apply it, the screen
// stays as it is.
void TfrmPdv_Fecha_Venda::descontoTotal()
{
    if (!m_venda.linhas().isEmpty()) {
        m_s.caixa.alerta(kAlerta, QStringLiteral("Não é possível dar desconto após adicionar uma modalidade."));
        return;
    }
    if (!m_s.caixa.liberacao || !m_s.caixa.liberacao(QStringLiteral("P0100"), QStringLiteral("master"), QString()))
        return;
    m_descontoTotal->confere = [this](bool percentual, const Decimal& valor) {
        return m_venda.recusaDescontoTotal(percentual, valor);
    };
    m_descontoTotal->exec();
    if (!m_descontoTotal->valor || !m_venda.aplicaDescontoTotal(m_descontoTotal->percentual(), *m_descontoTotal->valor))
        return;
    mostra();
    Edit5->setText(fmt(m_venda.restante()));
}

// Validates the document and ties it to a customer. Eleven characters are checked as a CPF and any
// other length as a CNPJ, so ten characters go to the CNPJ check. The same choice picks the column
// searched.
void TfrmPdv_Fecha_Venda::saiDocumento()
{
    const QString doc = edt2->text().trimmed();
    if (doc.isEmpty())
        return;
    const bool cpf = doc.size() == 11;
    if (!(cpf ? platform::crypto::isValidCpf(doc) : platform::crypto::isValidCnpj(doc))) {
        m_s.caixa.alerta(kAlerta, QStringLiteral("Campo CPF/ CNPJ inválido"));
        edt2->setFocus();
        return;
    }
    const QString sql = cpf ? QStringLiteral("select id_cliente from clientes where btrim(cpf) = :d order by id_cliente limit 1")
                            : QStringLiteral("select id_cliente from clientes where btrim(cgc) = :d order by id_cliente limit 1");
    const auto procura = [this, &sql, &doc] {
        // A search without a match gives 0, which the code below treats as customer not found.
        return m_s.caixa.conn->selectValue(sql, {{QStringLiteral("d"), doc}}).toInt();
    };
    int id = procura();
    if (id == 0 && m_s.simNaoInformacao && m_s.simNaoInformacao(QStringLiteral("Cliente não localizado, deseja cadastrar?"))) {
        if (m_s.cadastroRapidoCliente)
            (void)m_s.cadastroRapidoCliente(doc, this);
        // The id returned by the registration is ignored and the document is searched again, so
        // the customer is linked only if registered under this document.
        id = procura();
    }
    // The document is recorded even when no customer was found; the id is then 0.
    m_venda.defineCliente(id, doc);
}

// Copies the chosen customer's document to the box, preferring the CPF when both are filled. The
// sale's customer is not set here: that happens in saiDocumento, when editing of the box finishes.
void TfrmPdv_Fecha_Venda::pesquisaCliente()
{
    const auto id = m_s.consultaCliente ? m_s.consultaCliente(this) : std::nullopt;
    if (!id)
        return;
    const auto l = linhas(*m_s.caixa.conn, QStringLiteral("select cpf, cgc from clientes where id_cliente = :c"),
                          {{QStringLiteral("c"), *id}});
    const QString cpf = l.isEmpty() ? QString() : l.first().value(QStringLiteral("cpf")).trimmed();
    const QString cgc = l.isEmpty() ? QString() : l.first().value(QStringLiteral("cgc")).trimmed();
    if (cpf.isEmpty() && cgc.isEmpty()) {
        m_s.caixa.alerta(QStringLiteral("Atenção"), QStringLiteral("Cliente sem cpf ou cnpj cadastrado"));
        return;
    }
    edt2->setText(cpf.isEmpty() ? cgc : cpf);
    edt2->setFocus();
}

void TfrmPdv_Fecha_Venda::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() == Qt::ControlModifier;
    switch (e->key()) {
    // Escape goes through cancela, which asks before closing, instead of QDialog's immediate
    // reject.
    case Qt::Key_Escape: cancela(); return;
    // The fiscal switch needs Ctrl as the only modifier; F11 in other combinations is consumed
    // without effect.
    case Qt::Key_F11:
        if (ctrl && m_alternaFiscal)
            m_alternaFiscal();
        return;
    case Qt::Key_F2: retiraTaxa(); return;
    case Qt::Key_F3: dblkcbb3->setFocus(); return;
    case Qt::Key_F4: excluiLinha(); return;
    case Qt::Key_F6: descontoTotal(); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool TfrmPdv_Fecha_Venda::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == edt2) {
            static const QString proibidos = QStringLiteral(",-./:;\\_");
            // Swallows separators as they are typed, so 123.456 arrives as 123456. Keys without
            // text, such as the arrows, must be tested first because at(0) needs a character.
            if (!k->text().isEmpty() && proibidos.contains(k->text().at(0)))
                return true;
        } else if (o == Edit5 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            // Enter in the amount box adds the line, and returning true keeps the key from
            // travelling on to the dialog.
            adiciona();
            return true;
        } else if (o == dbgrd1 && k->key() == Qt::Key_Delete && k->modifiers() == Qt::ControlModifier) {
            // Ctrl+Delete is swallowed in the grid; lines are removed with F4, which goes through
            // the engine.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace kiv::sales::pdv::ui
