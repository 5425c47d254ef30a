/*
 * Implements four dialogs around service notes: creating one, transmitting it, cancelling it and
 * searching for one. The first three work through the note screen they are given, taking the
 * connection, the message dialogs and optional callbacks from its services; the search dialog
 * needs only a connection. Each collects and checks input, then calls the routine that does the
 * work or runs a query. A dialog is accepted only after success or a valid choice, so a refusal
 * leaves it open with its input intact. The new-note dialog keeps the created fields in m_campos,
 * and the search gives its result through idEscolhido.
 */
#include "invoicing/nfse/ui/DialogosNfse.h"

#include "invoicing/nfse/EmissaoNfse.h"
#include "invoicing/nfse/NovaNfse.h"
#include "invoicing/nfse/ui/TfrmNFSe.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Gravacao.h"
#include "platform/ui/AlertFunction.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::invoicing::nfse::ui {

using platform::db::TextRow;

namespace {

// Connects a button to a handler run through guarded, because Qt does not support exceptions
// leaving a slot. The owner is also the connection's context, so the handler is disconnected when
// the owner is destroyed.
template <class W, class F>
void clique(W* b, QObject* dono, F f)
{
    QObject::connect(b, &W::clicked, dono, [dono, f] { platform::ui::guarded(dono, f); });
}

// Refills the combo with active clients. The statement must have an :ativo parameter and return
// nome and id_cliente.
void clientes(QComboBox* c, platform::db::Connection& conn, const QString& sql)
{
    c->clear();
    // The blank first entry carries 0, which the code reading the combo takes as "no client". It
    // also gives index 0 a fixed meaning for resetting the choice.
    c->addItem(QString(), 0);
    for (const TextRow& l : platform::db::textRows(conn, sql, {{QStringLiteral("ativo"), QStringLiteral("SIM")}}))
        c->addItem(l.value(QStringLiteral("nome")).trimmed(), l.value(QStringLiteral("id_cliente")).toInt());
}

// Any answer other than Yes counts as a refusal, including closing the question if that yields
// another button.
bool perguntaSimNao(const ServicosNfse& s, const QString& pergunta)
{
    return s.dialogs->ask(QStringLiteral("Alerta"), pergunta, platform::ui::MessageIcon::Warning,
                          platform::ui::DialogButtons(platform::ui::DialogButton::Yes) | platform::ui::DialogButton::No)
           == platform::ui::DialogButton::Yes;
}

} // namespace

// ---- new note ----------------------------------------------------------------------------------------

TfrmNfse_Novo::TfrmNfse_Novo(TfrmNFSe& tela, QWidget* parent) : QDialog(parent), m_tela(tela)
{
    setObjectName(QStringLiteral("frmNfse_Novo"));
    setWindowTitle(QStringLiteral("NFSe Novo"));
    auto* raiz = new QVBoxLayout(this);
    pgc1 = new QTabWidget(this);
    raiz->addWidget(pgc1);
    auto* pOs = new QWidget;
    auto* pCliente = new QWidget;
    auto* pLivre = new QWidget;
    // The tab order is a contract: btn3Click casts the tab index to OrigemNota, and keyPressEvent
    // maps F2 to F4 onto indexes 0 to 2. Moving a tab means changing both.
    pgc1->addTab(pOs, QStringLiteral("Com OS (F2)"));
    pgc1->addTab(pCliente, QStringLiteral("Por Cliente (F3)"));
    pgc1->addTab(pLivre, QStringLiteral("Livre (F4)"));

    auto* lo = new QHBoxLayout(pOs);
    lo->addWidget(new QLabel(QStringLiteral("Nº da OS"), pOs));
    edtOS = new QLineEdit(pOs);
    edtOS->setObjectName(QStringLiteral("edtOS"));
    // The pattern also accepts empty text. That matters because QLineEdit emits returnPressed only
    // for acceptable input, and Enter in the empty box opens the order look-up.
    edtOS->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtOS));
    lo->addWidget(edtOS);
    btnOS = new QToolButton(pOs);
    btnOS->setObjectName(QStringLiteral("btnOS"));
    btnOS->setText(QStringLiteral("..."));
    lo->addWidget(btnOS);

    auto* lc = new QHBoxLayout(pCliente);
    lc->addWidget(new QLabel(QStringLiteral("Cliente"), pCliente));
    dblkcbb3 = new QComboBox(pCliente);
    dblkcbb3->setObjectName(QStringLiteral("dblkcbb3"));
    lc->addWidget(dblkcbb3, 1);
    btnclientes = new QToolButton(pCliente);
    btnclientes->setObjectName(QStringLiteral("btnclientes"));
    btnclientes->setText(QStringLiteral("..."));
    lc->addWidget(btnclientes);

    auto* ll = new QGridLayout(pLivre);
    int r = 0;
    // Adds a labelled box on the next grid row. The row counter is captured by reference and
    // shared with the radio buttons, so the call order is the screen order: edt2 takes row 0, edt1
    // row 1, the radio buttons row 2 and edt3 row 3.
    const auto caixa = [&](const char* nome, const QString& rotulo, const QString& inicial = {}, bool ativo = true) {
        auto* e = new QLineEdit(inicial, pLivre);
        e->setObjectName(QString::fromLatin1(nome));
        e->setEnabled(ativo);
        ll->addWidget(new QLabel(rotulo, pLivre), r, 0);
        ll->addWidget(e, r++, 1);
        return e;
    };
    edt2 = caixa("edt2", QStringLiteral("Nome"));
    edt1 = caixa("edt1", QStringLiteral("CPF/ CNPJ"), QStringLiteral("00000000000"));
    rg1 = new QButtonGroup(this);
    auto* lr = new QHBoxLayout;
    int id = 0;
    // The button captions are data as well: btn3Click sends the checked button's text as
    // cliente_identificacao, so rewording a caption changes the value passed on.
    for (const QString& t : {QStringLiteral("CPF"), QStringLiteral("CNPJ"), QStringLiteral("NÃO INFORMADO")}) {
        auto* rb = new QRadioButton(t, pLivre);
        rg1->addButton(rb, id++);
        lr->addWidget(rb);
    }
    rg1->button(0)->setChecked(true);
    ll->addWidget(new QLabel(QStringLiteral("Identificação"), pLivre), r, 0);
    ll->addLayout(lr, r++, 1);
    edt3 = caixa("edt3", QStringLiteral("Endereço"));
    edt6 = caixa("edt6", QStringLiteral("Número"));
    edt7 = caixa("edt7", QStringLiteral("Complemento"));
    edt4 = caixa("edt4", QStringLiteral("Bairro"));
    edt9 = caixa("edt9", QStringLiteral("CEP"));
    edt11 = caixa("edt11", QStringLiteral("Insc. Mun."), {}, false);
    // The shop's own town (set when the dialog shows): a free note is taken over the counter.
    edt5 = caixa("edt5", QStringLiteral("Cidade"), {}, false);
    edt8 = caixa("edt8", QStringLiteral("UF"), {}, false);
    edt10 = caixa("edt10", QStringLiteral("Cód. Município IBGE"), {}, false);

    auto* lt = new QHBoxLayout;
    lt->addWidget(new QLabel(QStringLiteral("Tributação"), this));
    dblkcbbref_nbs = new QComboBox(this);
    dblkcbbref_nbs->setObjectName(QStringLiteral("dblkcbbref_nbs"));
    lt->addWidget(dblkcbbref_nbs, 1);
    raiz->addLayout(lt);
    auto* lb = new QHBoxLayout;
    btn3 = new QPushButton(QStringLiteral("Salvar"), this);
    btn3->setObjectName(QStringLiteral("btn3"));
    btn4 = new QPushButton(QStringLiteral("Cancelar"), this);
    btn4->setObjectName(QStringLiteral("btn4"));
    // Enter in the order box opens the order look-up; it must not also press "Salvar".
    btn3->setAutoDefault(false);
    btn4->setAutoDefault(false);
    lb->addStretch();
    lb->addWidget(btn3);
    lb->addWidget(btn4);
    raiz->addLayout(lb);

    clique(btn3, this, [this] { btn3Click(); });
    clique(btn4, this, [this] { reject(); });
    clique(btnOS, this, [this] { btnOSClick(); });
    clique(btnclientes, this, [this] { btnclientesClick(); });
    // textChanged also fires when code sets the text, so an order picked in the look-up gets its
    // tax profile by the same path as a typed one.
    connect(edtOS, &QLineEdit::textChanged, this, [this] { platform::ui::guarded(this, [this] { edtOSChange(); }); });
    connect(edtOS, &QLineEdit::returnPressed, this, [this] {
        if (edtOS->text().isEmpty())
            platform::ui::guarded(this, [this] { btnOSClick(); });
    });
    // The activated signal comes only from a user's choice, not from setCurrentIndex.
    // btnclientesClick therefore has to look up the profile itself.
    connect(dblkcbb3, &QComboBox::activated, this, [this] {
        platform::ui::guarded(this, [this] {
            const int p = perfilDoCliente(*m_tela.servicos().conn, dblkcbb3->currentData().toInt());
            // findData gives -1 for a profile that is not in the list, and the maximum with 0
            // turns that into the blank entry. A profile found at index 3 stays 3.
            dblkcbbref_nbs->setCurrentIndex(std::max(0, dblkcbbref_nbs->findData(p)));
        });
    });
    connect(pgc1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0)
            edtOS->setFocus();
        else if (i == 1)
            dblkcbb3->setFocus();
        else {
            edt2->setFocus();
            edt2->selectAll();
        }
    });
}

// Reloads the lists on each show event, so registers changed in the meantime appear. Of the
// free-note boxes, only town, state and municipality code are set here; the others keep their
// text.
void TfrmNfse_Novo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    platform::ui::guarded(this, [this] {
        auto& conn = *m_tela.servicos().conn;
        clientes(dblkcbb3, conn, QStringLiteral("select id_cliente, nome from clientes where ativo= :ativo\norder by nome asc"));
        dblkcbbref_nbs->clear();
        dblkcbbref_nbs->addItem(QString(), 0);
        for (const TextRow& l : platform::db::textRows(conn, QStringLiteral("select id_trib_nfse, nome from trib_nfse order by nome")))
            dblkcbbref_nbs->addItem(l.value(QStringLiteral("nome")), l.value(QStringLiteral("id_trib_nfse")).toInt());
        // With no company row, value(0) gives an empty row and the three boxes become blank.
        const TextRow emp = platform::db::textRows(conn, QStringLiteral("select cidade, uf, id_municipio_ibge from empresa limit 1")).value(0);
        edt5->setText(emp.value(QStringLiteral("cidade")).trimmed());
        edt8->setText(emp.value(QStringLiteral("uf")).trimmed());
        edt10->setText(emp.value(QStringLiteral("id_municipio_ibge")).trimmed());
        pgc1->setCurrentIndex(0);
        edtOS->clear();
        // Focus is set explicitly because currentChanged does not fire when the first tab was
        // already the current one.
        edtOS->setFocus();
    });
}

// Turns the function key into a tab index by subtraction: F3 minus F2 is 1, the client tab. Only
// keys the focused child leaves unhandled arrive here.
void TfrmNfse_Novo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() >= Qt::Key_F2 && e->key() <= Qt::Key_F4) {
        pgc1->setCurrentIndex(e->key() - Qt::Key_F2);
        return;
    }
    QDialog::keyPressEvent(e);
}

// Keeps the tax profile in step with the order number. It runs on each change, so typing 123 looks
// up 1, 12 and then 123; an empty box selects the blank profile without a query.
void TfrmNfse_Novo::edtOSChange()
{
    if (edtOS->text().isEmpty()) {
        dblkcbbref_nbs->setCurrentIndex(0);
        return;
    }
    const int p = perfilDaOs(*m_tela.servicos().conn, edtOS->text());
    dblkcbbref_nbs->setCurrentIndex(std::max(0, dblkcbbref_nbs->findData(p)));
}

void TfrmNfse_Novo::btnOSClick()
{
    const auto& s = m_tela.servicos();
    // The picker is an optional callback; without one the button does nothing.
    if (!s.escolheOs)
        return;
    // A cancelled look-up or an id of 0 leaves the present order number untouched.
    if (const auto os = s.escolheOs(this); os && *os > 0) {
        // Setting the text triggers edtOSChange, which selects the profile before focus moves to
        // that list, where the user can still change it.
        edtOS->setText(QString::number(*os));
        dblkcbbref_nbs->setFocus();
    }
}

// Selects the picked client in the combo and then its tax profile. A client missing from the list
// of active ones falls back to the blank entry.
void TfrmNfse_Novo::btnclientesClick()
{
    const auto& s = m_tela.servicos();
    if (!s.escolheCliente)
        return;
    if (const auto c = s.escolheCliente(this); c && *c > 0) {
        const int i = dblkcbb3->findData(*c);
        dblkcbb3->setCurrentIndex(std::max(0, i));
        const int p = perfilDoCliente(*s.conn, *c);
        dblkcbbref_nbs->setCurrentIndex(std::max(0, dblkcbbref_nbs->findData(p)));
    }
}

// Gathers the input of all three tabs into one request, whichever tab is showing; origem tells
// novaNotaServico which of them applies. Nothing is validated here, so refusals come from that
// call.
void TfrmNfse_Novo::btn3Click()
{
    const auto& s = m_tela.servicos();
    PedidoNovaNota p;
    p.origem = static_cast<OrigemNota>(pgc1->currentIndex());
    p.os = edtOS->text();
    p.idCliente = dblkcbb3->currentData().toInt();
    p.idTribNfse = dblkcbbref_nbs->currentData().toInt();
    // Without a configuration callback the flag is false.
    p.reforma = s.configuracao && s.configuracao().reforma;
    // The first municipal code by code and the first service-list item, as the screen's lists hold them.
    p.idCodigoTribMun = s.conn->selectValue(QStringLiteral("select id_codigo_trib_mun from codigo_trib_mun order by codigo limit 1")).toInt();
    p.idItemListaServico = s.conn->selectValue(QStringLiteral("select id_lista_item_servico from item_lista_servico order by codigo limit 1")).toInt();
    // The keys are matched to boxes whose numbers do not follow the screen order, for example edt4
    // is the district and edt9 the postcode. Check against the constructor's labels before
    // changing a pair.
    p.livre = {{QStringLiteral("cliente_nome"), edt2->text()},
               {QStringLiteral("cliente_identificacao"), rg1->checkedButton() ? rg1->checkedButton()->text() : QString()},
               {QStringLiteral("cliente_documento"), edt1->text()},
               {QStringLiteral("cliente_inscricao_municipal"), edt11->text()},
               {QStringLiteral("cliente_endereco"), edt3->text()},
               {QStringLiteral("cliente_numero"), edt6->text()},
               {QStringLiteral("cliente_complemento"), edt7->text()},
               {QStringLiteral("cliente_cep"), edt9->text()},
               {QStringLiteral("cliente_cidade"), edt5->text()},
               {QStringLiteral("cliente_bairro"), edt4->text()},
               {QStringLiteral("cliente_uf"), edt8->text()},
               {QStringLiteral("cliente_cod_mun_ibge"), edt10->text()}};
    try {
        // m_campos is assigned only when the call returns, so a refused request leaves its earlier
        // content.
        m_campos = novaNotaServico(*s.conn, p);
    } catch (const shell::GravacaoRecusada& r) {
        // Only a refused save is handled here, by showing its message and keeping the dialog open.
        // Other exceptions travel on to guarded.
        s.dialogs->alert(QStringLiteral("Alerta"), r.mensagem());
        return;
    }
    accept();
}

// ---- transmission -------------------------------------------------------------------------------------

TfrmTransmite_Nfse::TfrmTransmite_Nfse(TfrmNFSe& tela, QWidget* parent) : QDialog(parent), m_tela(tela)
{
    setObjectName(QStringLiteral("frmTransmite_Nfse"));
    setWindowTitle(QStringLiteral("Transmite Nfse"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Deseja transmitir esta NFS-e?"), this));
    lblErro = new QLabel(QStringLiteral("Erro"), this);
    lblErro->setObjectName(QStringLiteral("lblErro"));
    lblErro->setWordWrap(true);
    lblErro->setStyleSheet(QStringLiteral("color: #8B0000; font-weight: bold;"));
    // Hidden until the transmission reports an error through the erroTransmissao callback.
    lblErro->hide();
    raiz->addWidget(lblErro);
    // This hidden label is working state, not decoration: btn1Click reads its text as a number.
    // The initial text is not numeric, so transmission is refused until a number has been put
    // here.
    lblLote = new QLabel(QStringLiteral("nao apagar"), this);
    lblLote->setObjectName(QStringLiteral("lblLote"));
    lblLote->hide();
    raiz->addWidget(lblLote);
    auto* lb = new QHBoxLayout;
    btn1 = new QPushButton(QStringLiteral("Transmitir"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    lb->addWidget(btn1);
    lb->addWidget(btn2);
    raiz->addLayout(lb);
    clique(btn1, this, [this] { btn1Click(); });
    clique(btn2, this, [this] { reject(); });
}

// Runs the checks from the outside in: first whether the municipal provider is refused, then
// whether the hidden label holds a number, and only then the transmission. Each failed check shows
// its message and leaves the dialog open.
void TfrmTransmite_Nfse::btn1Click()
{
    const auto& s = m_tela.servicos();
    if (const QString recusa = recusaProvedorMunicipal(*s.conn); !recusa.isEmpty()) {
        s.dialogs->alert(QStringLiteral("Alerta"), recusa);
        return;
    }
    // Only the success of the conversion matters; the number itself is discarded. Text such as
    // "12a" or an empty label fails.
    bool ok = false;
    (void)lblLote->text().toInt(&ok);
    if (!ok) {
        s.dialogs->alert(QStringLiteral("Erro"), QStringLiteral("'%1' não é um número válido").arg(lblLote->text()));
        return;
    }
    // Hands the user-facing steps to the transmission routine as callbacks. The lambdas refer to
    // the screen's services and to this dialog, so they must not be kept beyond the lifetime of
    // either.
    InteracaoNfse ui;
    ui.alerta = platform::ui::alertFunction(s.dialogs);
    ui.mensagem = [&s](const QString& m) { s.dialogs->showMessage(m); };
    ui.confirma = [&s](const QString& p) { return perguntaSimNao(s, p); };
    ui.statusSandbox = s.statusSandbox;
    ui.abreArquivo = s.abreArquivo;
    ui.imprime = s.imprime;
    ui.imprimePdf = s.imprimePdf;
    ui.escolheBanco = s.escolheBanco;
    ui.geraBoleto = s.geraBoleto;
    // Shows the error inside the dialog, where it stays readable while the user decides whether to
    // try again.
    ui.erroTransmissao = [this](const QString& e) {
        lblErro->setText(e);
        lblErro->show();
    };
    // Without a configuration callback a default-constructed configuration is used. A false result
    // keeps the dialog open.
    if (transmite_nfse(*s.conn, s.componente(), m_tela.idAtual(), s.configuracao ? s.configuracao() : ConfiguracaoNfse {}, ui))
        accept();
}

// ---- cancellation -------------------------------------------------------------------------------------

TfrmNfse_Cancelamento::TfrmNfse_Cancelamento(TfrmNFSe& tela, QWidget* parent) : QDialog(parent), m_tela(tela)
{
    setObjectName(QStringLiteral("frmNfse_Cancelamento"));
    setWindowTitle(QStringLiteral("NFSe Cancelamento"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Motivo"), this));
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    raiz->addWidget(mmo1);
    auto* lb = new QHBoxLayout;
    btn1 = new QPushButton(QStringLiteral("Transimitir"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    // Enter typed in the reason box adds a line, since the text editor consumes the key; the
    // default button reacts when focus is elsewhere.
    btn1->setDefault(true);
    btn2 = new QPushButton(QStringLiteral("Cancelar"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    lb->addWidget(btn1);
    lb->addWidget(btn2);
    raiz->addLayout(lb);
    clique(btn1, this, [this] { btn1Click(); });
    clique(btn2, this, [this] { reject(); });
    mmo1->setFocus();
}

// Checks the reason, then picks one of two cancellation routes depending on whether the municipal
// provider is refused for the normal one.
void TfrmNfse_Cancelamento::btn1Click()
{
    const auto& s = m_tela.servicos();
    // Blanks around the text do not count: "erro de valor" followed by two spaces is 15 characters
    // but trims to 13 and is refused. The text passed on later is the untrimmed one.
    if (mmo1->toPlainText().trimmed().size() < 15) {
        s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Justificativa precisa ter pelo menos 15 caracteres"));
        return;
    }
    InteracaoNfse ui;
    ui.alerta = platform::ui::alertFunction(s.dialogs);
    ui.confirma = [&s](const QString& p) { return perguntaSimNao(s, p); };
    ui.aguarda = s.aguarda;
    ui.registraLog = s.registraLog;
    // Unlike in the transmission dialog, a refusal here is not final. When serveNotaMunicipal
    // accepts the services, the cancellation goes through the legacy component instead, and the
    // alert appears only otherwise.
    if (const QString recusa = recusaProvedorMunicipal(*s.conn); !recusa.isEmpty()) {
        if (!serveNotaMunicipal(s)) {
            s.dialogs->alert(QStringLiteral("Alerta"), recusa);
            return;
        }
        if (cancelaNfseMunicipal(*s.conn, s.componenteLegado(), m_tela.idAtual(), mmo1->toPlainText(),
                                 s.configuracao ? s.configuracao() : ConfiguracaoNfse {}, ui))
            accept();
        // Returns even when the municipal cancellation failed, so the same note is never also sent
        // through the other component.
        return;
    }
    if (cancelaNfse(*s.conn, s.componente(), m_tela.idAtual(), mmo1->toPlainText(),
                    s.configuracao ? s.configuracao() : ConfiguracaoNfse {}, ui))
        accept();
}

// ---- search -------------------------------------------------------------------------------------------

TfrmNfse_Consulta::TfrmNfse_Consulta(platform::db::Connection& conn, QWidget* parent) : QDialog(parent), m_conn(conn)
{
    setObjectName(QStringLiteral("frmNfse_Consulta"));
    setWindowTitle(QStringLiteral("Consulta"));
    auto* raiz = new QVBoxLayout(this);
    pgc = new QTabWidget(this);
    raiz->addWidget(pgc);
    auto* pPesquisa = new QWidget;
    auto* pFiltro = new QWidget;
    pgc->addTab(pPesquisa, QStringLiteral("Psquisa"));
    pgc->addTab(pFiltro, QStringLiteral("Filtro"));
    auto* lp = new QHBoxLayout(pPesquisa);
    lp->addWidget(new QLabel(QStringLiteral("Pesquisa"), pPesquisa));
    edtNum = new QLineEdit(pPesquisa);
    edtNum->setObjectName(QStringLiteral("edtNum"));
    // Nine digits at most keep the value within an int: 999999999 is below 2147483647, so the
    // toInt in btnPesquisarClick cannot overflow.
    edtNum->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtNum));
    lp->addWidget(edtNum);
    rbOS = new QRadioButton(QStringLiteral("OS"), pPesquisa);
    rbOS->setObjectName(QStringLiteral("rbOS"));
    rbNfse = new QRadioButton(QStringLiteral("NFse"), pPesquisa);
    rbNfse->setObjectName(QStringLiteral("rbNfse"));
    lp->addWidget(rbOS);
    lp->addWidget(rbNfse);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), pPesquisa);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    lp->addWidget(btnPesquisar);
    auto* lf = new QHBoxLayout(pFiltro);
    lf->addWidget(new QLabel(QStringLiteral("Cliente"), pFiltro));
    dblkcbb1 = new QComboBox(pFiltro);
    dblkcbb1->setObjectName(QStringLiteral("dblkcbb1"));
    lf->addWidget(dblkcbb1, 1);
    btnFiltrar = new QPushButton(QStringLiteral("Filtrar"), pFiltro);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    lf->addWidget(btnFiltrar);
    // The seven columns must match, in number and order, both the header labels and the column
    // list in abre.
    grdNotas = new QTableWidget(0, 7, this);
    grdNotas->setObjectName(QStringLiteral("grdNotas"));
    grdNotas->setHorizontalHeaderLabels({QStringLiteral("OS"), QStringLiteral("Cliente"), QStringLiteral("Status"), QStringLiteral("RPS"),
                                         QStringLiteral("NNf"), QStringLiteral("Emissao"), QStringLiteral("Total")});
    grdNotas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdNotas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdNotas->verticalHeader()->hide();
    // The grid and the client combo send their key presses through eventFilter first, which gives
    // Enter, Escape and Delete their special meaning there.
    grdNotas->installEventFilter(this);
    dblkcbb1->installEventFilter(this);
    raiz->addWidget(grdNotas, 1);
    auto* lb = new QHBoxLayout;
    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    lb->addStretch();
    lb->addWidget(btnSelecionar);
    lb->addWidget(btnCancelar);
    raiz->addLayout(lb);
    clique(btnPesquisar, this, [this] { btnPesquisarClick(); });
    clique(btnFiltrar, this, [this] { btnFiltrarClick(); });
    // Without a current row the button does nothing, so an accepted dialog has an id to return.
    clique(btnSelecionar, this, [this] {
        if (idEscolhido() > 0)
            accept();
    });
    clique(btnCancelar, this, [this] { reject(); });
    connect(pgc, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0)
            edtNum->setFocus();
        else
            dblkcbb1->setFocus();
    });
}

// Returns the dialog to its first tab with the order search selected and reloads the clients. Rows
// from an earlier search are not cleared here.
void TfrmNfse_Consulta::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    platform::ui::guarded(this, [this] {
        clientes(dblkcbb1, m_conn, QStringLiteral("select id_cliente, nome from clientes where ativo= :ativo order by nome"));
        pgc->setCurrentIndex(0);
        rbOS->setChecked(true);
        edtNum->setFocus();
    });
}

bool TfrmNfse_Consulta::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (o == grdNotas && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            if (idEscolhido() > 0)
                accept();
            // Enter is consumed even when no row is chosen; otherwise it could pass on to the
            // dialog and press one of its buttons.
            return true;
        }
        if (o == grdNotas && k == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Delete goes back to the blank client, which removes the filter at the next click on
        // "Filtrar".
        if (o == dblkcbb1 && k == Qt::Key_Delete) {
            dblkcbb1->setCurrentIndex(0);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Runs a search and fills the grid. The ordering is appended here, so callers must pass a
// statement without its own "order by" and with the columns read below.
void TfrmNfse_Consulta::abre(const QString& sql, const platform::db::Params& p)
{
    const auto linhas = platform::db::textRows(m_conn, sql + QStringLiteral(" order by id_nf_servico"), p);
    // Cleared only after the query has returned, so a query that throws leaves the previous grid
    // and its ids matching.
    m_ids.clear();
    grdNotas->setRowCount(int(linhas.size()));
    int i = 0;
    for (const TextRow& l : linhas) {
        // m_ids runs parallel to the grid: position i holds the id of row i. The grid shows no id,
        // so sorting or removing rows in the grid alone would break the link.
        m_ids << l.value(QStringLiteral("id_nf_servico")).toInt();
        int c = 0;
        for (const char* coluna : {"id_os", "cliente_nome", "status", "rps", "numero", "data_emissao", "total_servicos"})
            grdNotas->setItem(i, c++, new QTableWidgetItem(l.value(QString::fromLatin1(coluna))));
        ++i;
    }
    // Selecting the first row and focusing the grid lets Enter accept the first hit at once. With
    // no hits there is no current row and idEscolhido gives 0.
    if (!m_ids.isEmpty())
        grdNotas->selectRow(0);
    grdNotas->setFocus();
}

// Searches by order or note number, as the radio buttons say. An empty box adds no condition and
// lists all notes.
void TfrmNfse_Consulta::btnPesquisarClick()
{
    // The always-true condition lets each filter be appended with a plain " and".
    QString sql = QStringLiteral("select * from nf_servico where 1=1");
    platform::db::Params p;
    const QString t = edtNum->text().trimmed();
    if (!t.isEmpty()) {
        if (rbOS->isChecked()) {
            sql += QStringLiteral(" and id_os= :id_os");
            p.add(QStringLiteral("id_os")).setValue(t.toInt());
        } else {
            // The number is text: compared as a number, so "007" finds note 7.
            sql += QStringLiteral(" and numero ~ '^[0-9]{1,18}$' and cast(numero as bigint) = :numero");
            // The pattern leaves out numbers that are empty, contain other characters or exceed 18
            // digits; 18 digits fit in a bigint.
            p.add(QStringLiteral("numero")).setValue(t.toLongLong());
        }
    }
    abre(sql, p);
}

// Lists the notes of the chosen client. The blank entry carries 0, so no condition is added and
// all notes are listed.
void TfrmNfse_Consulta::btnFiltrarClick()
{
    QString sql = QStringLiteral("select * from nf_servico where 1=1");
    platform::db::Params p;
    if (const int c = dblkcbb1->currentData().toInt(); c > 0) {
        sql += QStringLiteral(" and id_cliente= :id_cliente");
        p.add(QStringLiteral("id_cliente")).setValue(c);
    }
    abre(sql, p);
}

// Translates the current row into a note id, with 0 meaning nothing chosen. With ids 11, 15 and
// 20, row 2 gives 20; row -1, which Qt reports when there is no current row, gives 0.
int TfrmNfse_Consulta::idEscolhido() const
{
    const int r = grdNotas->currentRow();
    return r >= 0 && r < m_ids.size() ? m_ids.at(r) : 0;
}

} // namespace kiv::invoicing::nfse::ui
