/*
 * Three small windows around payment: the choice of a credit card and its instalments, the change
 * of a recorded modality, and the entry of cheques until an amount is covered. Each takes its
 * services by value, reads its lists from the database and leaves its result in members for the
 * caller. The card window is driven by escolheCartao(), which must fill the labels before showing
 * it, because the instalments are worked out from the label text. The cheque window is instead
 * loaded by prepara(), which has to run before cheques are entered.
 */
#include "sales/caixa/ui/TfrmCaixa_Cartoes.h"

#include "platform/db/Connection.h"
#include "sales/caixa/ui/ControlesCaixa.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QVBoxLayout>

namespace kiv::sales::caixa::ui {

namespace {

const QString kAlerta = QStringLiteral("Alerta");

// The query must return the code first and the text second. The code is stored as an int, so
// findData() has to be given an int too; a code that is not a number becomes 0.
void carregaCombo(QComboBox* combo, platform::db::Connection& conn, const QString& sql)
{
    combo->clear();
    const auto r = conn.exec(sql, {}, platform::db::Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        combo->addItem(r.text(i, 1).trimmed(), r.text(i, 0).trimmed().toInt());
    // Qt selects the first item added to an empty combo. Clearing the choice keeps that item from
    // passing for one the user made.
    combo->setCurrentIndex(-1);
}

} // namespace

// ---- card choice

TfrmCaixa_Cartoes::TfrmCaixa_Cartoes(ServicosCaixa servicos, QWidget* parent) : QDialog(parent), m_s(std::move(servicos))
{
    setWindowTitle(QStringLiteral("Seleciona Cartões"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    lbl3 = new QLabel(this);
    lbl4 = new QLabel(this);
    f->addRow(QStringLiteral("Modalidade"), lbl3);
    f->addRow(QStringLiteral("Valor"), lbl4);
    v->addLayout(f);
    // These two labels stay hidden and only carry values: the name of the current card and the
    // order number.
    lbl6 = new QLabel(this);
    lbl6->hide();
    lbl7 = new QLabel(this);
    lbl7->hide();
    auto* meio = new QHBoxLayout;
    dbgrdCartoes = new QListWidget(this);
    meio->addWidget(dbgrdCartoes);
    cds1 = new QTableWidget(0, 2, this);
    cds1->setHorizontalHeaderLabels({QStringLiteral("Parcelas"), QStringLiteral("Valor")});
    cds1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cds1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cds1->setSelectionMode(QAbstractItemView::SingleSelection);
    cds1->verticalHeader()->hide();
    meio->addWidget(cds1);
    v->addLayout(meio, 1);
    auto* l = new QHBoxLayout;
    btnGravar = botao(QStringLiteral("Gravar"), this, [this] { gravar(); });
    btnCancela = botao(QStringLiteral("Cancela"), this, [this] { cancela(); });
    l->addWidget(btnGravar);
    l->addWidget(btnCancela);
    v->addLayout(l);
    // The change of row covers the mouse and the arrow keys alike.
    connect(dbgrdCartoes, &QListWidget::currentRowChanged, this, [this] { img_clique(); });
}

void TfrmCaixa_Cartoes::showEvent(QShowEvent* e)
{
    // A window used again starts as not confirmed, so an earlier choice cannot count for the new
    // one.
    m_ok = false;
    m_cartoes = cartoesCredito(*m_s.conn);
    {
        // While the list is refilled, a row change would run img_clique() against a half-filled
        // list, so its signals are held back for this block only.
        const QSignalBlocker bloqueio(dbgrdCartoes);
        dbgrdCartoes->clear();
        for (const auto& c : m_cartoes)
            dbgrdCartoes->addItem(c.cartao);
    }
    cds1->setRowCount(0);
    if (!m_cartoes.isEmpty())
        dbgrdCartoes->setCurrentRow(0);
    // With no cards there is no row change to trigger this, so it is called directly. It rebuilds
    // the table from nothing, and running it twice gives the same result.
    img_clique();
    dbgrdCartoes->setFocus();
    QDialog::showEvent(e);
}

// Rebuilds the instalment table for the current card. The table is emptied first, so without a
// card parcelas() gives 0 and gravar() refuses.
void TfrmCaixa_Cartoes::img_clique()
{
    cds1->setRowCount(0);
    const int i = dbgrdCartoes->currentRow();
    if (i < 0 || i >= m_cartoes.size())
        return;
    // The amount comes from the label and is read in Brazilian format, where 1234,56 is 1234.56.
    // Text that cannot be read counts as 0, so whoever fills the label must keep to that format.
    const double valor = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(lbl4->text().trimmed());
    lbl6->setText(m_cartoes.at(i).cartao);
    const auto opcoes = opcoesParcelas(*m_s.conn, m_cartoes.at(i).idCartaoCredito, valor);
    cds1->setRowCount(static_cast<int>(opcoes.size()));
    for (int r = 0; r < opcoes.size(); ++r) {
        // The cell shows two digits, such as 03, while the user data keeps the plain number 3 that
        // parcelas() reads.
        auto* p = new QTableWidgetItem(QStringLiteral("%1").arg(opcoes.at(r).parcelas, 2, 10, QLatin1Char('0')));
        p->setData(Qt::UserRole, opcoes.at(r).parcelas);
        cds1->setItem(r, 0, p);
        cds1->setItem(r, 1, new QTableWidgetItem(Decimal::fromDouble(opcoes.at(r).valor, 2).format(u"#,##0.00")));
    }
    // Preselects the first option, so a card with options can be confirmed without touching the
    // table.
    if (!opcoes.isEmpty())
        cds1->selectRow(0);
}

// Zero stands for no choice, either because no row is current or because the table is empty.
int TfrmCaixa_Cartoes::parcelas() const
{
    const int r = cds1->currentRow();
    return r < 0 || !cds1->item(r, 0) ? 0 : cds1->item(r, 0)->data(Qt::UserRole).toInt();
}

// List rows and m_cartoes are filled in the same order, so the row is also the index. Sorting the
// list widget would break this.
int TfrmCaixa_Cartoes::idCliente() const
{
    const int i = dbgrdCartoes->currentRow();
    return i < 0 || i >= m_cartoes.size() ? 0 : m_cartoes.at(i).idCliente;
}

void TfrmCaixa_Cartoes::gravar()
{
    if (parcelas() == 0) {
        m_s.alerta(kAlerta, QStringLiteral("Escolha um cartão para finalizar"));
        return;
    }
    m_ok = true;
    accept();
}

// A refused question leaves the window and the choice as they are. Otherwise the table is emptied
// as well, so parcelas() also tells that nothing was chosen.
void TfrmCaixa_Cartoes::cancela()
{
    if (!m_s.confirma(kAlerta, QStringLiteral("Deseja cancelar?")))
        return;
    m_ok = false;
    cds1->setRowCount(0);
    reject();
}

void TfrmCaixa_Cartoes::keyPressEvent(QKeyEvent* e)
{
    // The base class would close the window on Escape without asking.
    if (e->key() == Qt::Key_Escape) {
        cancela();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Returns the number of instalments and the customer code of the card, in that order, or nothing
// when the window closes without "Gravar". Both can still be read after exec(), as the window is a
// local object and its controls live until the return.
std::optional<std::pair<int, int>> escolheCartao(const ServicosCaixa& servicos, const QString& modalidade,
                                                 const Decimal& valor, int numPedido, QWidget* pai)
{
    TfrmCaixa_Cartoes janela(servicos, pai);
    janela.lbl3->setText(modalidade);
    janela.lbl4->setText(valor.format(u"#0.00"));
    // An order number of 0 means there is none, and the label stays empty.
    if (numPedido != 0)
        janela.lbl7->setText(QString::number(numPedido));
    janela.exec();
    if (!janela.ok())
        return std::nullopt;
    return std::make_pair(janela.parcelas(), janela.idCliente());
}

// ---- modality edit

TfrmEditaModalidade::TfrmEditaModalidade(ServicosCaixa servicos, int idCaixaModalidades, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos)), m_id(idCaixaModalidades)
{
    setWindowTitle(QStringLiteral("Edita Modalidade "));
    auto* f = new QFormLayout(this);
    dblkcbbCODIGO_MODALIDADE = new QComboBox(this);
    f->addRow(QStringLiteral("Modalidade Pgto"), dblkcbbCODIGO_MODALIDADE);
    auto* l = new QHBoxLayout;
    btnAlterar = botao(QStringLiteral("Alterar"), this, [this] { alterar(); });
    btnCancelar = botao(QStringLiteral("Cancelar"), this, [this] { reject(); });
    l->addWidget(btnAlterar);
    l->addWidget(btnCancelar);
    f->addRow(l);
}

void TfrmEditaModalidade::showEvent(QShowEvent* e)
{
    // All modalities, active or not.
    carregaCombo(dblkcbbCODIGO_MODALIDADE, *m_s.conn,
                 QStringLiteral("select codigo, descricao from modalidadepag order by descricao, codigo"));
    QDialog::showEvent(e);
}

// An error from alteraModalidade() keeps the window open for another choice. The window is
// accepted only after the change went through, so the caller can tell from the result whether to
// refresh.
void TfrmEditaModalidade::alterar()
{
    if (dblkcbbCODIGO_MODALIDADE->currentIndex() < 0) {
        m_s.alerta(kAlerta, QStringLiteral("Escolha uma modalidade de pagamento"));
        return;
    }
    const QString erro = alteraModalidade(*m_s.conn, m_id, dblkcbbCODIGO_MODALIDADE->currentData().toInt(), m_s.gravaLog);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        return;
    }
    accept();
}

// ---- cheques

TfrmCaixa_Cheque::TfrmCaixa_Cheque(ServicosCaixa servicos, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos))
{
    setWindowTitle(QStringLiteral("Cheque"));
    auto* f = new QFormLayout(this);
    DBLkCbbLocalizacao_Titulo = new QComboBox(this);
    DBCbbTipo_titulo = new QComboBox(this);
    DBLkcbbOperacao_cobranca = new QComboBox(this);
    dblkcbb1 = new QComboBox(this);
    medt3 = new QLineEdit(this);
    edtNumero = new QLineEdit(this);
    edtBanco = new QLineEdit(this);
    edtAgencia = new QLineEdit(this);
    edtConta = new QLineEdit(this);
    dtpVencimento = new QDateEdit(QDate::currentDate(), this);
    dtpVencimento->setCalendarPopup(true);
    edt2 = new QLineEdit(this);
    lbl9 = new QLabel(this);
    f->addRow(QStringLiteral("Localização"), DBLkCbbLocalizacao_Titulo);
    f->addRow(QStringLiteral("Tipo Título"), DBCbbTipo_titulo);
    f->addRow(QStringLiteral("Operação Cobrança"), DBLkcbbOperacao_cobranca);
    f->addRow(QStringLiteral("Cliente"), dblkcbb1);
    f->addRow(QStringLiteral("CPF/ CNPJ"), medt3);
    f->addRow(QStringLiteral("Nº Cheque"), edtNumero);
    f->addRow(QStringLiteral("Banco"), edtBanco);
    f->addRow(QStringLiteral("Agência"), edtAgencia);
    f->addRow(QStringLiteral("Conta"), edtConta);
    f->addRow(QStringLiteral("Vencimento"), dtpVencimento);
    f->addRow(QStringLiteral("Valor"), edt2);
    f->addRow(QStringLiteral("Restante"), lbl9);
    auto* l = new QHBoxLayout;
    btnGravar = botao(QStringLiteral("Gravar"), this, [this] { gravar(); });
    // This also accepts, so the dialog result does not tell whether the whole amount is covered;
    // m_restante does.
    btnFechar = botao(QStringLiteral("Fechar"), this, [this] { accept(); });
    l->addWidget(btnGravar);
    l->addWidget(btnFechar);
    f->addRow(l);
}

// Starts a new round of cheques: it drops those of an earlier one, reloads the lists, sets the
// defaults and proposes the full amount. A default or customer that is not in its list leaves that
// combo without a choice. Reloading later would lose what the user has chosen, so this belongs
// before the window is shown.
void TfrmCaixa_Cheque::prepara(int idCliente, const QString& documento, const Decimal& valor)
{
    platform::db::Connection& conn = *m_s.conn;
    m_cheques.clear();
    carregaCombo(DBLkCbbLocalizacao_Titulo, conn, QStringLiteral("select codigo, descricao from localizatitulo order by descricao"));
    carregaCombo(DBCbbTipo_titulo, conn, QStringLiteral("select codigo, descricao from tipostitulo order by descricao"));
    carregaCombo(DBLkcbbOperacao_cobranca, conn, QStringLiteral("select codigo, descricao from operacaocobranca order by descricao"));
    carregaCombo(dblkcbb1, conn, QStringLiteral("select id_cliente, nome from clientes where ativo = 'SIM' order by nome"));
    const PadroesCheque p = padroesCheque(conn);
    DBLkCbbLocalizacao_Titulo->setCurrentIndex(DBLkCbbLocalizacao_Titulo->findData(p.localizacao));
    DBCbbTipo_titulo->setCurrentIndex(DBCbbTipo_titulo->findData(p.tipoTitulo));
    DBLkcbbOperacao_cobranca->setCurrentIndex(DBLkcbbOperacao_cobranca->findData(p.operacaoCobranca));
    dblkcbb1->setCurrentIndex(dblkcbb1->findData(idCliente));
    medt3->setText(documento);
    m_restante = valor;
    edt2->setText(valor.format(u"###0.00"));
    lbl9->setText(valor.format(u"###0.00"));
}

// Adds one cheque per press and goes on until the amount is covered. For 300, a cheque of 100
// leaves 200, which is proposed for the next one; a second of 200 brings the rest to 0 and closes
// the window.
void TfrmCaixa_Cheque::gravar()
{
    Cheque c;
    c.idCliente = dblkcbb1->currentIndex() < 0 ? 0 : dblkcbb1->currentData().toInt();
    c.localizacao = DBLkCbbLocalizacao_Titulo->currentData().toInt();
    c.tipoTitulo = DBCbbTipo_titulo->currentData().toInt();
    c.operacaoCobranca = DBLkcbbOperacao_cobranca->currentData().toInt();
    c.documento = medt3->text();
    c.numero = edtNumero->text();
    c.banco = edtBanco->text();
    c.agencia = edtAgencia->text();
    c.conta = edtConta->text();
    c.valor = valorDigitado(edt2->text());
    c.vencimento = dtpVencimento->date();
    // The check needs the rest as it stood before this cheque, so the subtraction comes after it.
    // A refused cheque changes neither the list nor the rest.
    const QString erro = confereCheque(c, m_restante);
    if (!erro.isEmpty()) {
        m_s.alerta(kAlerta, erro);
        return;
    }
    m_cheques.append(c);
    m_restante -= c.valor;
    lbl9->setText(m_restante.format(u"###0.00"));
    edt2->setText(m_restante.format(u"###0.00"));
    // Only the number is cleared: bank, branch, account and due date stay for the next cheque, and
    // the due date has to be changed by hand.
    edtNumero->clear();
    if (m_restante <= Decimal())
        accept();
}

} // namespace kiv::sales::caixa::ui
