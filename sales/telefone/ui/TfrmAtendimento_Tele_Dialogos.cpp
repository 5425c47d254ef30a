// The telephone sales' dialogs: the caller by telephone, the save with change, the finish with a deliverer, the
// register's opening and close-out, and the delivery report.
#include "sales/telefone/ui/TfrmAtendimento_Tele.h"

#include "platform/db/Connection.h"
#include "sales/telefone/ui/GradeLinhas.h"
#include "shell/Gravacao.h"
#include "shell/Logs.h"
#include "shell/Valores.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::sales::telefone::ui {

namespace {

// Holds the six dialogs that the telephone order window opens. Each builds its controls in its
// constructor and does its work in one method behind the main button: read the boxes, refuse bad
// input with an alert and stay open, then call the order service. The dialogs that change data
// close with accept once that call has succeeded, and idCliente, gravou and abriu tell the caller
// the outcome. They keep references to the connection and the services, or to the order window, so
// those must outlive them.
const QStringList kUfs {QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
                        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
                        QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
                        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
                        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
                        QStringLiteral("SP"), QStringLiteral("TO")};

QLineEdit* edit(QWidget* pai, bool somenteLeitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setReadOnly(somenteLeitura);
    return e;
}

// A box for digits only, with at most max of them. The pattern also matches an empty text, so an
// empty box is valid and its returnPressed is still emitted. The validator restrains typing and
// pasting, not text set by code, so pesquisa can show a stored value that holds other characters.
QLineEdit* digitos(QWidget* pai, int max)
{
    auto* e = new QLineEdit(pai);
    e->setMaxLength(max);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

// A box that turns typed text into capitals at once. It listens to textEdited, which setText does
// not emit, so the correction does not call itself again; for the same reason a text filled in by
// pesquisa is shown as stored.
QLineEdit* maiusculas(QWidget* pai, int max = 200)
{
    auto* e = new QLineEdit(pai);
    e->setMaxLength(max);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        // setText moves the cursor to the end, so the position is kept and put back. Typing b
        // between A and C gives AbC with the cursor at 2; after the change to ABC it returns to 2
        // instead of jumping to 3, and typing in the middle of a word goes on normally.
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
    return e;
}

} // namespace

// ---- the caller by telephone

TfrmAtendimento_Tele_Cliente::TfrmAtendimento_Tele_Cliente(Connection& conn, const ServicosTele& s, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_s(s)
{
    setObjectName(QStringLiteral("frmAtendimento_Tele_Cliente"));
    setWindowTitle(QStringLiteral("Pesquisaa Cliente"));
    auto* f = new QFormLayout(this);
    edtTelefone = digitos(this, 11);
    edtTelefone->setObjectName(QStringLiteral("edtTelefone"));
    edtNome = maiusculas(this);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtEndereco = maiusculas(this);
    edtEndereco->setObjectName(QStringLiteral("edtEndereco"));
    edtNumero = digitos(this, 6);
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    edtComplemento = maiusculas(this);
    edtComplemento->setObjectName(QStringLiteral("edtComplemento"));
    edtReferencia = maiusculas(this);
    edtReferencia->setObjectName(QStringLiteral("edtReferencia"));
    edtCep = digitos(this, 8);
    edtCep->setObjectName(QStringLiteral("edtCep"));
    edtBairro = maiusculas(this);
    edtBairro->setObjectName(QStringLiteral("edtBairro"));
    edtCidade = maiusculas(this);
    edtCidade->setObjectName(QStringLiteral("edtCidade"));
    cbbUf = new QComboBox(this);
    cbbUf->setObjectName(QStringLiteral("cbbUf"));
    // Being editable, the box can also show and take a state that is not in kUfs; a fixed list
    // would ignore setCurrentText for an unknown value.
    cbbUf->setEditable(true);
    cbbUf->addItems(kUfs);
    edtStatus = edit(this, true);
    edtStatus->setObjectName(QStringLiteral("edtStatus"));
    // The status is for display only. habilitaCampos leaves it out, so it stays disabled after a
    // search too.
    edtStatus->setEnabled(false);
    mmoObs = new QPlainTextEdit(this);
    mmoObs->setObjectName(QStringLiteral("mmoObs"));
    edtTelefone2 = digitos(this, 11);
    edtTelefone2->setObjectName(QStringLiteral("edtTelefone2"));
    f->addRow(QStringLiteral("Telefone (somente números)"), edtTelefone);
    f->addRow(QStringLiteral("Nome"), edtNome);
    f->addRow(QStringLiteral("Endereço"), edtEndereco);
    f->addRow(QStringLiteral("Número"), edtNumero);
    f->addRow(QStringLiteral("Complemento"), edtComplemento);
    f->addRow(QStringLiteral("Referência"), edtReferencia);
    f->addRow(QStringLiteral("CEP"), edtCep);
    f->addRow(QStringLiteral("Bairro"), edtBairro);
    f->addRow(QStringLiteral("Cidade"), edtCidade);
    f->addRow(QStringLiteral("UF"), cbbUf);
    f->addRow(QStringLiteral("Status"), edtStatus);
    f->addRow(QStringLiteral("Obs"), mmoObs);
    f->addRow(QStringLiteral("Telefone 2"), edtTelefone2);
    auto* b = new QHBoxLayout;
    btnConfirma = botao(QStringLiteral("Confirma"), this, b);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    btnCancela = botao(QStringLiteral("&Cancela"), this, b);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    f->addRow(b);
    connect(edtTelefone, &QLineEdit::returnPressed, this, &TfrmAtendimento_Tele_Cliente::pesquisa);
    connect(btnConfirma, &QPushButton::clicked, this, &TfrmAtendimento_Tele_Cliente::confirma);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    // Adding the entries can leave the first one, AC, selected; -1 clears it so that no state is
    // shown before a search.
    cbbUf->setCurrentIndex(-1);
    // This also disables Confirma, so nothing can be saved until pesquisa has run once.
    habilitaCampos(false);
    edtTelefone->setFocus();
}

// Switches the fields that depend on a search. The telephone and Cancela are left out on purpose:
// another number can be looked up, or the dialog left, at any time.
void TfrmAtendimento_Tele_Cliente::habilitaCampos(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*> {edtNome, edtEndereco, edtNumero, edtComplemento, edtReferencia, edtCep,
                                                       edtBairro, edtCidade, cbbUf, mmoObs, edtTelefone2, btnConfirma})
        w->setEnabled(on);
}

// Runs on Enter in the telephone box. It fills every field from the customer with that number or,
// when there is none, from the starting values that clienteNovoDaEmpresa gives. A second search
// overwrites whatever was typed in between. m_id is not set here; only confirma does that.
void TfrmAtendimento_Tele_Cliente::pesquisa()
{
    habilitaCampos(true);
    const auto c = clientePorTelefone(m_conn, edtTelefone->text());
    const ClienteTele v = c ? *c : clienteNovoDaEmpresa(m_conn, edtTelefone->text());
    edtNome->setText(v.nome);
    edtEndereco->setText(v.endereco);
    edtNumero->setText(v.numero);
    edtComplemento->setText(v.complemento);
    edtReferencia->setText(v.referencia);
    edtCep->setText(v.cep);
    edtBairro->setText(v.bairro);
    edtCidade->setText(v.cidade);
    cbbUf->setCurrentText(v.uf);
    edtStatus->setText(v.status);
    mmoObs->setPlainText(v.observacao);
    edtTelefone2->setText(v.telefone2);
    // The customer's colour is used only for a customer that was found and whose colour text Qt
    // can read. cor.name() turns it into the #rrggbb form for the style sheet, so "red" becomes
    // #ff0000. In all other cases the box goes back to black on white, which also clears the
    // colour of the previous search.
    const QColor cor(v.cor);
    edtStatus->setStyleSheet(c && !v.cor.isEmpty() && cor.isValid()
                                 ? QStringLiteral("background:%1; color:white").arg(cor.name())
                                 : QStringLiteral("background:white; color:black"));
    // A known caller needs no more typing, so the focus goes to Confirma. For a new one it stays
    // where it was, for the data to be filled in.
    if (c)
        btnConfirma->setFocus();
}

// Builds a fresh customer from the boxes, has recusaCliente judge it and stores it. The telephone
// is the one in the box now, even if it was changed after the search, and no id is passed along.
// On a refusal nothing is written and the dialog stays open.
void TfrmAtendimento_Tele_Cliente::confirma()
{
    ClienteTele c;
    c.telefone1 = edtTelefone->text().trimmed();
    c.telefone2 = edtTelefone2->text().trimmed();
    c.nome = edtNome->text().trimmed();
    c.endereco = edtEndereco->text().trimmed();
    c.numero = edtNumero->text().trimmed();
    c.complemento = edtComplemento->text().trimmed();
    c.referencia = edtReferencia->text().trimmed();
    c.cep = edtCep->text().trimmed();
    c.bairro = edtBairro->text().trimmed();
    c.cidade = edtCidade->text().trimmed();
    c.uf = cbbUf->currentText().trimmed().toUpper();
    // The notes box has no capitals filter of its own, unlike the line edits, so the conversion is
    // done here.
    c.observacao = mmoObs->toPlainText().toUpper();
    if (const auto r = recusaCliente(c)) {
        m_s.alerta(QStringLiteral("Alerta"), *r);
        return;
    }
    // m_id stays 0 until the customer is stored, so idCliente() gives 0 after Cancela or a failed
    // save.
    m_id = gravaCliente(m_conn, c);
    accept();
}

// ---- the save

TfrmAtendimento_Tele_Grava::TfrmAtendimento_Tele_Grava(TfrmAtendimento_Tele& tela, QWidget* parent)
    : QDialog(parent), m_tela(tela)
{
    setObjectName(QStringLiteral("frmAtendimento_Tele_Grava"));
    setWindowTitle(QStringLiteral("Grava Pedido"));
    auto* f = new QFormLayout(this);
    edtTotal = edit(this, true);
    edtTotal->setObjectName(QStringLiteral("edtTotal"));
    edtRecebido = edit(this);
    edtRecebido->setObjectName(QStringLiteral("edtRecebido"));
    edtTroco = edit(this, true);
    edtTroco->setObjectName(QStringLiteral("edtTroco"));
    f->addRow(QStringLiteral("Total"), edtTotal);
    f->addRow(QStringLiteral("Recebido"), edtRecebido);
    f->addRow(QStringLiteral("Troco"), edtTroco);
    auto* b = new QHBoxLayout;
    btnGravar = botao(QStringLiteral("Gravar"), this, b);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancelar = botao(QStringLiteral("Cancelar"), this, b);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    f->addRow(b);
    // The total comes from the order in the window, so its totals must be up to date before this
    // dialog is created. Received starts equal to the total and the change at 0,00: saving at once
    // records exact payment. The text is selected, so typing an amount replaces it.
    const QString total = tela.pedido().totalLiquido.format(u"#,##0.00");
    edtTotal->setText(total);
    edtRecebido->setText(total);
    edtTroco->setText(QStringLiteral("0,00"));
    edtRecebido->selectAll();
    edtRecebido->setFocus();
    // editingFinished comes with Enter or when the box loses the focus. It only refreshes the
    // change shown; grava does its own checks and does not rely on it.
    connect(edtRecebido, &QLineEdit::editingFinished, this, &TfrmAtendimento_Tele_Grava::saiRecebido);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmAtendimento_Tele_Grava::grava);
    // "Cancelar" has no action: the window's close button leaves the order in editing.
}

// Shows the change for the amount typed. With a total of 50,00, receiving 60,00 shows 10,00;
// receiving 40,00 gives no value, so the alert appears and the change box keeps its earlier text.
void TfrmAtendimento_Tele_Grava::saiRecebido()
{
    const auto t = troco(leValor(edtTotal->text()), leValor(edtRecebido->text()));
    if (!t) {
        m_tela.servicos().alerta(QStringLiteral("Alerta"), QStringLiteral("Valor menor que o total do pedido"));
        return;
    }
    edtTroco->setText(t->format(u"#,##0.00"));
}

// Checks the amount received, stores the order and hands the result to the order window.
// Unreadable or too small amounts end the method before anything is written. The comparison uses
// the order's own total, not the text in the box.
void TfrmAtendimento_Tele_Grava::grava()
{
    const auto& s = m_tela.servicos();
    const auto lido = shell::leValor(shell::TipoValor::Valor, QStringLiteral("Recebido"), edtRecebido->text());
    if (!lido.ok()) {
        s.alerta(QStringLiteral("Alerta"), lido.mensagem);
        edtRecebido->setFocus();
        return;
    }
    const Decimal recebido = *lido.valor;
    // Less than the total cannot be recorded as paid with change.
    if (!troco(m_tela.pedido().totalLiquido, recebido)) {
        s.alerta(QStringLiteral("Alerta"),
                   QStringLiteral("Valor menor que o total do pedido: o recebido precisa cobrir o total para gravar"));
        return;
    }
    // The register's rows and the open register are dereferenced without a test, so this dialog
    // may only be used when the services carry lancamentos and the window has a register in
    // caixa().
    try {
        (void)gravaPedido(m_tela.conn(), *s.lancamentos, m_tela.pedido(), *m_tela.caixa(), recebido, s.idUsuario());
    } catch (const shell::GravacaoRecusada& e) {
        // Finished, deleted or changed at another workstation: the order is shown as it stands.
        s.alerta(QStringLiteral("Alerta"), e.mensagem());
        // An order that already has a number, or any record changed elsewhere, is reloaded through
        // gravado() and the dialog closes with reject, so gravou() stays false. A refused new
        // order, whose number is still 0, keeps the dialog open with the amount, so the user can
        // try again or leave.
        if (dynamic_cast<const shell::RegistroAlterado*>(&e) || m_tela.pedido().numPedido > 0) {
            m_tela.gravado();
            reject();
        }
        return;
    } catch (const std::exception& e) {
        // Any other failure keeps the dialog open and the order in editing, so the save can be
        // tried again.
        s.alerta(QStringLiteral("Alerta"), QStringLiteral("Erro ao gravar o pedido: ") + shell::mensagemErro(e));
        // The log entry is written only when the services supply a connection for it. It names the
        // control that had the focus, which is why the controls have object names; there may be no
        // focused control at all, hence the test for null.
        if (s.vendas.separado) {
            const QWidget* foco = QApplication::focusWidget();
            shell::gravaLog(*s.vendas.separado, s.nomeUsuario(),
                            {QString(),
                             QStringLiteral("frmAtendimento_Tele - ") + (foco ? foco->objectName() : QString())
                                 + QStringLiteral(" - ") + QString::fromUtf8(e.what()),
                             QString(), QStringLiteral("ERRO")});
        }
        return;
    }
    // Reached only when gravaPedido came back without an exception. It is set before the printing,
    // so gravou() is true whether or not there is a number or a print callback.
    m_gravou = true;
    if (m_tela.pedido().numPedido > 0 && s.imprimePedido)
        s.imprimePedido(m_tela.pedido().numPedido, this);
    m_tela.gravado();
    accept();
}

// ---- the finish

TfrmAtendimento_Tele_Fecha_Venda::TfrmAtendimento_Tele_Fecha_Venda(Connection& conn, const ServicosTele& s, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_s(s)
{
    setObjectName(QStringLiteral("frmAtendimento_Tele_Fecha_Venda"));
    setWindowTitle(QStringLiteral("Fecha Venda"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    cbbEntregador = new QComboBox(this);
    cbbEntregador->setObjectName(QStringLiteral("cbbEntregador"));
    // The deliverers are the active rows of the carriers table, sorted by name.
    carregaCombo(cbbEntregador, conn,
                 QStringLiteral("select codigo, razao_social from transportadoras where ativo = 'SIM' order by razao_social"));
    edtNumero = edit(this);
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    f->addRow(QStringLiteral("Entregador:"), cbbEntregador);
    f->addRow(QStringLiteral("Nº Pedido"), edtNumero);
    v->addLayout(f);
    v->addWidget(new QLabel(QStringLiteral("Pedidos"), this));
    grdPedidos = novaGrade({{QStringLiteral("num_pedido"), QStringLiteral("Num Pedido"), {}},
                            {QStringLiteral("nome"), QStringLiteral("Nome"), {}}},
                           this);
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    v->addWidget(grdPedidos);
    auto* b = new QHBoxLayout;
    btnConfirma = botao(QStringLiteral("Confirma"), this, b);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    btnCancela = botao(QStringLiteral("&Cancela"), this, b);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    v->addLayout(b);
    // textChanged fires at each keystroke, so the list is read again from the database while the
    // number is being typed.
    connect(edtNumero, &QLineEdit::textChanged, this, &TfrmAtendimento_Tele_Fecha_Venda::lista);
    connect(btnConfirma, &QPushButton::clicked, this, &TfrmAtendimento_Tele_Fecha_Venda::confirma);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    // First fill, with the number box still empty. The grid must exist by now, since lista writes
    // into it.
    lista();
    grdPedidos->setFocus();
}

// Reads the orders waiting to be finished, filtered by the text in the number box. m_linhas and
// the grid are filled together in the same order: grid row 2 is m_linhas[2]. confirma relies on
// that, so sorting the grid alone would make it finish the wrong order.
void TfrmAtendimento_Tele_Fecha_Venda::lista()
{
    m_linhas = pedidosParaFinalizar(m_conn, edtNumero->text());
    preencheGrade(grdPedidos, {{QStringLiteral("num_pedido"), QStringLiteral("Num Pedido"), {}}, {QStringLiteral("nome"), QStringLiteral("Nome"), {}}},
                  m_linhas);
}

// Finishes the selected order with the chosen deliverer. The deliverer's code is passed on without
// a check here; finalizaVenda decides and returns a text when it refuses.
void TfrmAtendimento_Tele_Fecha_Venda::confirma()
{
    const int linha = grdPedidos->currentRow();
    // currentRow is -1 when nothing is selected, for example with an empty list; the button then
    // does nothing.
    if (linha < 0 || linha >= m_linhas.size())
        return;
    btnConfirma->setEnabled(false);
    const auto r = finalizaVenda(m_conn, inteiro(m_linhas[linha], QStringLiteral("num_pedido")), codigoCombo(cbbEntregador),
                                 m_s.idUsuario());
    // Enabled again before the result is examined, because a refusal leaves the dialog open for
    // another choice.
    btnConfirma->setEnabled(true);
    if (r) {
        m_s.alerta(QStringLiteral("Alerta"), *r);
        return;
    }
    accept();
}

// ---- the register's opening

TfrmAtendimento_Tele_Abertura::TfrmAtendimento_Tele_Abertura(Connection& conn, const ServicosTele& s, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_s(s)
{
    setObjectName(QStringLiteral("frmAtendimento_Tele_Abertura"));
    setWindowTitle(QStringLiteral("Tele Emtrega Abertura"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    edtTroco = edit(this);
    edtTroco->setObjectName(QStringLiteral("edtTroco"));
    // A valid amount from the start, so the register can be opened without change by leaving the
    // box alone.
    edtTroco->setText(QStringLiteral("0,00"));
    edtSenha = edit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    f->addRow(QStringLiteral("Troco inicial"), edtTroco);
    f->addRow(QStringLiteral("Senha operador"), edtSenha);
    v->addLayout(f);
    auto* g = new QHBoxLayout;
    g->addWidget(new QLabel(QStringLiteral("Grupo 1"), this));
    cbbGrupo = new QComboBox(this);
    cbbGrupo->setObjectName(QStringLiteral("cbbGrupo"));
    carregaCombo(cbbGrupo, conn, QStringLiteral("select codigo_grupo1, grupo1 from nivel_grupo1 order by grupo1"));
    g->addWidget(cbbGrupo);
    btnPesquisa = botao(QStringLiteral("Pesquisa"), this, g);
    btnPesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    v->addWidget(new QLabel(QStringLiteral("Produtos"), this));
    v->addLayout(g);
    grdProdutos = new QTableWidget(0, 3, this);
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    grdProdutos->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Qtde")});
    grdProdutos->verticalHeader()->setVisible(false);
    v->addWidget(grdProdutos);
    auto* b = new QHBoxLayout;
    btnCancela = botao(QStringLiteral("&Cancela"), this, b);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    btnConfirma = botao(QStringLiteral("Confirma"), this, b);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    v->addLayout(b);
    connect(btnPesquisa, &QPushButton::clicked, this, &TfrmAtendimento_Tele_Abertura::pesquisa);
    connect(btnConfirma, &QPushButton::clicked, this, &TfrmAtendimento_Tele_Abertura::confirma);
    connect(edtTroco, &QLineEdit::editingFinished, this, [this] {
        QString t = edtTroco->text().trimmed();
        // Points are dropped as thousands separators and the comma is the decimal mark: "1.250,50"
        // becomes "1250,50" and is read as 1250.50. A point therefore never marks decimals;
        // "12.50" is read as 1250.
        t.remove(QLatin1Char('.'));
        if (!Decimal::tryParse(t, QLatin1Char(','))) {
            m_s.alerta(QString(), QStringLiteral("Valor inválido!"));
            edtTroco->setFocus();
        }
    });
    // "&Cancela" has no action: the window's close button closes without opening a register.
    edtSenha->setFocus();
}

// Lists the products that can be taken out, for one group or, when no group is chosen, for all of
// them. Each search replaces m_produtos and the rows, so quantities typed before it are lost.
void TfrmAtendimento_Tele_Abertura::pesquisa()
{
    const int g = codigoCombo(cbbGrupo);
    // A code of 0 or less means no group, which is passed as an empty optional rather than as a
    // group number.
    m_produtos = produtosParaRetirada(m_conn, g > 0 ? std::optional<int>(g) : std::nullopt);
    grdProdutos->setRowCount(static_cast<int>(m_produtos.size()));
    for (int i = 0; i < m_produtos.size(); ++i) {
        auto* c = new QTableWidgetItem(m_produtos[i].codigo);
        // Code and description are locked, leaving the quantity as the one column to type in.
        c->setFlags(c->flags() & ~Qt::ItemIsEditable);
        auto* d = new QTableWidgetItem(m_produtos[i].descricao);
        d->setFlags(d->flags() & ~Qt::ItemIsEditable);
        grdProdutos->setItem(i, 0, c);
        grdProdutos->setItem(i, 1, d);
        // An empty item gives confirma a cell to read even when no quantity is typed.
        grdProdutos->setItem(i, 2, new QTableWidgetItem());
    }
    grdProdutos->setFocus();
}

// Checks the password and the amount, takes over the quantities, opens the register and shows the
// opening report. The order matters: both checks come before abreCaixa, so a refusal leaves no
// register behind.
void TfrmAtendimento_Tele_Abertura::confirma()
{
    // Without a password callback the answer is a refusal, so a program that forgets to supply one
    // cannot open a register.
    if (!m_s.confereSenha || !m_s.confereSenha(edtSenha->text())) {
        m_s.alerta(QStringLiteral("Alerta"), QStringLiteral("Senha inválida"));
        return;
    }
    QString t = edtTroco->text().trimmed();
    t.remove(QLatin1Char('.'));
    // Parsed again because the check on leaving the box only warns; the user can still press
    // Confirma with an invalid amount there.
    const auto troco = Decimal::tryParse(t, QLatin1Char(','));
    if (!troco) {
        m_s.alerta(QString(), QStringLiteral("Valor inválido!"));
        edtTroco->setFocus();
        return;
    }
    // Row i belongs to m_produtos[i], as pesquisa filled both in the same order. The quantity is
    // handed on as trimmed text, not as a number; an absent cell counts as empty.
    for (int i = 0; i < m_produtos.size(); ++i)
        m_produtos[i].qtde = grdProdutos->item(i, 2) ? grdProdutos->item(i, 2)->text().trimmed() : QString();
    const Abertura a = abreCaixa(m_conn, *m_s.lancamentos, m_s.idUsuario(), *troco, m_produtos);
    // Set as soon as the register is open, so abriu() stays true even if building or showing the
    // report fails afterwards.
    m_abriu = true;
    // The trade name heads the report; with no company row an empty text is used and the report is
    // still made.
    const auto e = consultaLinhas(m_conn, QStringLiteral("select fantasia from empresa limit 1"));
    const QStringList linhas = relatorioAbertura(e.isEmpty() ? QString() : texto(e[0], QStringLiteral("fantasia")), m_s.nomeUsuario(),
                                                 a.numCaixa, QDate::currentDate(), *troco, m_produtos);
    if (m_s.mostraRelatorio)
        m_s.mostraRelatorio(linhas, this);
    accept();
}

// ---- the close-out

TfrmAtendimento_Tele_Fechamento::TfrmAtendimento_Tele_Fechamento(Connection& conn, const ServicosTele& s, int idCaixa,
                                                                 QWidget* parent)
    : QDialog(parent), m_conn(conn), m_s(s), m_idCaixa(idCaixa)
{
    setObjectName(QStringLiteral("frmAtendimento_Tele_Fechamento"));
    setWindowTitle(QStringLiteral("Fechamento"));
    auto* f = new QFormLayout(this);
    edtSenha = edit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    cbbTipo = new QComboBox(this);
    cbbTipo->setObjectName(QStringLiteral("cbbTipo"));
    // The order of the entries counts: the constructor selects them by index, 0 for PREVIA and 1
    // for FECHAMENTO, while confirma compares the text.
    cbbTipo->addItems({QStringLiteral("PREVIA"), QStringLiteral("FECHAMENTO")});
    f->addRow(QStringLiteral("Senha operador"), edtSenha);
    f->addRow(QStringLiteral("Tipo"), cbbTipo);
    auto* b = new QHBoxLayout;
    btnCancela = botao(QStringLiteral("&Cancela"), this, b);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    btnConfirma = botao(QStringLiteral("Confirma"), this, b);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    f->addRow(b);
    // Only a user with the master permission may choose. For others, or when there is no
    // permission callback, the box is fixed on FECHAMENTO, so the preview of the figures is not
    // open to them.
    const bool master = s.vendas.temPermissao && s.vendas.temPermissao(QStringLiteral("master"));
    cbbTipo->setCurrentIndex(master ? 0 : 1);
    cbbTipo->setEnabled(master);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnConfirma, &QPushButton::clicked, this, &TfrmAtendimento_Tele_Fechamento::confirma);
}

// Gives the register's report and, for FECHAMENTO, closes the register too. The password is asked
// for in both cases, as the preview shows the same kind of figures.
void TfrmAtendimento_Tele_Fechamento::confirma()
{
    if (!m_s.confereSenha || !m_s.confereSenha(edtSenha->text())) {
        m_s.alerta(QStringLiteral("Alerta"), QStringLiteral("Senha inválida"));
        return;
    }
    // Everything except the exact text PREVIA closes the register, so renaming that entry would
    // turn the preview into a real close-out.
    const bool fechar = cbbTipo->currentText() != u"PREVIA";
    // Closing needs an explicit yes; a missing confirmation callback counts as no. A preview skips
    // the question.
    if (fechar && (!m_s.vendas.confirma || !m_s.vendas.confirma(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente fechar o caixa?"))))
        return;
    QStringList linhas;
    if (m_s.fechamento) {
        QString erro;
        linhas = m_s.fechamento(m_idCaixa, fechar, erro);
        // An error text means no report is shown and the dialog stays open for another try.
        if (!erro.isEmpty()) {
            m_s.alerta(QStringLiteral("Alerta"), erro);
            return;
        }
    } else {
        // The summary is read before fechaCaixa stamps the register, so it shows the figures as
        // they were while it was open.
        linhas = relatorioFechamento(m_conn, m_idCaixa);
        if (fechar)
            fechaCaixa(m_conn, *m_s.lancamentos, m_idCaixa);
    }
    if (m_s.mostraRelatorio)
        m_s.mostraRelatorio(linhas, this);
    accept();
}

// ---- the delivery report

TfrmAtendimento_Tele_Rel::TfrmAtendimento_Tele_Rel(Connection& conn, const ServicosTele& s, QWidget* parent)
    : QDialog(parent), m_conn(conn), m_s(s)
{
    setObjectName(QStringLiteral("frmAtendimento_Tele_Rel"));
    setWindowTitle(QStringLiteral("Relatório"));
    auto* f = new QFormLayout(this);
    auto* datas = new QHBoxLayout;
    edtDe = edit(this);
    edtDe->setObjectName(QStringLiteral("edtDe"));
    edtAte = edit(this);
    edtAte->setObjectName(QStringLiteral("edtAte"));
    for (QLineEdit* e : {edtDe, edtAte}) {
        // The mask fixes the dd/MM/yyyy shape and accepts digits only, but not whether the date
        // exists; visualiza checks that. Each box starts with today, so the report covers the
        // current day unless changed.
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        e->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        datas->addWidget(e);
    }
    f->addRow(QStringLiteral("Data"), datas);
    cbbRelatorio = new QComboBox(this);
    cbbRelatorio->setObjectName(QStringLiteral("cbbRelatorio"));
    // There is a single report, and visualiza does not read this box; a second entry would need a
    // branch there.
    cbbRelatorio->addItem(QStringLiteral("ENTREGAS"));
    f->addRow(QStringLiteral("Relatório"), cbbRelatorio);
    auto* b = new QHBoxLayout;
    btnVisualizar = botao(QStringLiteral("Visualizar"), this, b);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnCancelar = botao(QStringLiteral("Cancelar"), this, b);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    f->addRow(b);
    connect(btnVisualizar, &QPushButton::clicked, this, &TfrmAtendimento_Tele_Rel::visualiza);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    edtDe->setFocus();
}

// Shows the deliveries between the two dates and leaves the dialog open, so another period can be
// viewed straight after. The dates are passed on in the order typed, with no check here that the
// first is the earlier one.
void TfrmAtendimento_Tele_Rel::visualiza()
{
    const QDate de = QDate::fromString(edtDe->text(), QStringLiteral("dd/MM/yyyy"));
    const QDate ate = QDate::fromString(edtAte->text(), QStringLiteral("dd/MM/yyyy"));
    // An unfinished date or one like 31/02/2024, which fits the mask but does not exist, parses to
    // an invalid QDate and stops here before the database is read.
    if (!de.isValid() || !ate.isValid()) {
        m_s.alerta(QStringLiteral("Erro"), QStringLiteral("Data inválida"));
        return;
    }
    const QStringList linhas = relatorioEntregas(m_conn, de, ate, m_s.nomeUsuario(), QDate::currentDate());
    if (m_s.mostraRelatorio)
        m_s.mostraRelatorio(linhas, this);
}

} // namespace kiv::sales::telefone::ui
