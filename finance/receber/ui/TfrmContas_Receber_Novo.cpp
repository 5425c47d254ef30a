/*
 * Enters new receivable titles, as plain titles or as cheques, split into instalments when more
 * than one is asked for. FormShow resets the form and applies the company defaults each time it is
 * shown. btnSalvarClick checks the entry, confirms it and has geraParcelas build the instalments.
 * Several instalments go through a second window, where their values can be corrected, and a
 * single one is stored directly. The instalment window returns its list through parcelas(), which
 * the caller reads only after an Ok result.
 */
#include "finance/receber/ui/TfrmContas_Receber_Novo.h"

#include "finance/receber/ContasReceberLista.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogService.h"
#include "registers/clientes/ClientesRegras.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kiv::finance::receber::ui {

using platform::Decimal;

namespace {

const QString kAlerta = QStringLiteral("Alerta");

} // namespace

TfrmContas_Receber_Novo_Titulos::TfrmContas_Receber_Novo_Titulos(ServicosReceber servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmContas_Receber_Novo_Titulos"));
    setWindowTitle(QStringLiteral("Contas Receber Novo Titulos"));
    resize(460, 360);
    auto* v = new QVBoxLayout(this);
    grdTitulos = new QTableWidget(0, 3, this);
    grdTitulos->setObjectName(QStringLiteral("grdTitulos"));
    grdTitulos->setHorizontalHeaderLabels({QStringLiteral("Título"), QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    grdTitulos->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(grdTitulos, 1);
    btnGravar = novoBotao(this, "btnGravar", QStringLiteral("&Gravar"));
    btnCancela = novoBotao(this, "btnCancela", QStringLiteral("&Cancela"));
    linhaBotoes(v, {btnGravar, btnCancela});
    connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { btnCancelaClick(); });
    setKeyPreview(true);
}

// Escape closes at once, without the question that "&Cancela" asks. The rows stay as they are, but
// the caller ignores them without an Ok result and mostra fills the grid anew next time.
bool TfrmContas_Receber_Novo_Titulos::onKeyDown(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    setModalResult(platform::ui::ModalResult::Cancel);
    return true;
}

// Fills the grid and keeps the generated list beside it, since the grid holds only text. Customer
// and type are kept for the search for an existing title in btnGravarClick. Every row gets all
// three cells, which parcelas() relies on when it reads the value cell without a null check.
void TfrmContas_Receber_Novo_Titulos::mostra(const QList<Parcela>& parcelas, int idCliente, int tipo, const QString& mascara)
{
    m_parcelas = parcelas;
    m_idCliente = idCliente;
    m_tipo = tipo;
    grdTitulos->setRowCount(static_cast<int>(parcelas.size()));
    for (int i = 0; i < parcelas.size(); ++i) {
        auto* t = new QTableWidgetItem(parcelas.at(i).titulo);
        // Title and due date are locked, so the value is the one column a user can change;
        // parcelas() therefore reads back nothing else. The grid owns the items and deletes those
        // it replaces.
        t->setFlags(t->flags() & ~Qt::ItemIsEditable);
        auto* d = new QTableWidgetItem(parcelas.at(i).vencimento.toString(QStringLiteral("dd/MM/yyyy")));
        d->setFlags(d->flags() & ~Qt::ItemIsEditable);
        grdTitulos->setItem(i, 0, t);
        grdTitulos->setItem(i, 1, d);
        grdTitulos->setItem(i, 2, new QTableWidgetItem(parcelas.at(i).valor.format(mascara)));
    }
}

// Lays the typed values over the kept list, leaving titles and due dates as generated. With three
// instalments of 100 and the second cell changed to 150, the result is 100, 150, 100. A cell that
// is no number keeps its earlier value, which is why btnGravarClick rejects such cells before
// calling this.
QList<Parcela> TfrmContas_Receber_Novo_Titulos::parcelas() const
{
    QList<Parcela> out = m_parcelas;
    for (int i = 0; i < out.size() && i < grdTitulos->rowCount(); ++i)
        if (const auto v = leValor(grdTitulos->item(i, 2)->text()))
            out[i].valor = *v;
    return out;
}

void TfrmContas_Receber_Novo_Titulos::btnGravarClick()
{
    // A value typed over that is no number must not fall back silently to the generated one.
    for (int i = 0; i < grdTitulos->rowCount(); ++i) {
        QTableWidgetItem* celula = grdTitulos->item(i, 2);
        if (celula && !leValor(celula->text())) {
            m_s.dialogs->alert(kAlerta, QStringLiteral("Valor inválido para esse campo"));
            grdTitulos->setCurrentItem(celula);
            return;
        }
    }
    const QList<Parcela> p = parcelas();
    if (tituloRepetido(p)) {
        m_s.dialogs->alert(kAlerta, QStringLiteral("Esse título já existe!"));
        return;
    }
    for (const Parcela& x : p) {
        // Zero is refused along with negative values, and one such instalment stops the whole
        // list.
        if (x.valor <= Decimal(0)) {
            m_s.dialogs->alert(kAlerta, QStringLiteral("Campo valor tem que ser maior que 0"));
            return;
        }
    }
    if (!p.isEmpty() && tituloExiste(*m_s.conn, m_idCliente, m_tipo, p.constLast().titulo)) {
        m_s.dialogs->alert(kAlerta, QStringLiteral("Esse título já existe!"));
        return;
    }
    m_parcelas = p;
    setModalResult(platform::ui::ModalResult::Ok);
}

void TfrmContas_Receber_Novo_Titulos::btnCancelaClick()
{
    if (!confirma(*m_s.dialogs, QStringLiteral("Deseja realmente sair?")))
        return;
    // Emptying both the list and the grid makes parcelas() return nothing after a confirmed
    // cancel.
    m_parcelas.clear();
    grdTitulos->setRowCount(0);
    setModalResult(platform::ui::ModalResult::Cancel);
}

TfrmContas_Receber_Novo::TfrmContas_Receber_Novo(ServicosReceber servicos, QWidget* parent)
    : BaseWindow(parent), m_s(std::move(servicos))
{
    buildUi();
    setKeyPreview(true);
    setEnterAsTab(true);
}

void TfrmContas_Receber_Novo::buildUi()
{
    setObjectName(QStringLiteral("frmContas_Receber_Novo"));
    setWindowTitle(QStringLiteral("Contas Receber Novo"));
    resize(560, 520);
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* rg = new QGroupBox(QStringLiteral("Tipo de Entrada"), this);
    rg->setObjectName(QStringLiteral("rgTipoEntrada"));
    auto* rgl = new QHBoxLayout(rg);
    rbTitulo = new QRadioButton(QStringLiteral("TÍTULO"), rg);
    rbTitulo->setObjectName(QStringLiteral("rbTitulo"));
    rbCheque = new QRadioButton(QStringLiteral("CHEQUE"), rg);
    rbCheque->setObjectName(QStringLiteral("rbCheque"));
    rgl->addWidget(rbTitulo);
    rgl->addWidget(rbCheque);
    topo->addWidget(rg);
    topo->addWidget(new QLabel(QStringLiteral("Nº de Parcelas"), this));
    edtParcelas = new QLineEdit(this);
    edtParcelas->setObjectName(QStringLiteral("edtParcelas"));
    edtParcelas->setMaximumWidth(60);
    topo->addWidget(edtParcelas);
    topo->addStretch(1);
    v->addLayout(topo);
    // One connection is enough: the two radio buttons share a group box and exclude each other, so
    // every switch between them toggles rbCheque.
    connect(rbCheque, &QRadioButton::toggled, this, [this] { tipoEntradaChange(); });

    pgcNovo = new QTabWidget(this);
    pgcNovo->setObjectName(QStringLiteral("pgcNovo"));
    tsDados = new QWidget(pgcNovo);
    tsDados->setObjectName(QStringLiteral("tsDados"));
    pgcNovo->addTab(tsDados, QStringLiteral("Dados"));
    auto* f = new QFormLayout(tsDados);
    dblkcbbCliente = novoLookup(tsDados, QStringLiteral("dblkcbbCliente"));
    btnCliente = botaoReticencias(tsDados, "btnCliente", [this] {
        const int id = m_s.escolheCliente ? m_s.escolheCliente() : 0;
        if (id > 0) {
            selecionaCodigo(dblkcbbCliente, id);
            // QComboBox::activated fires only for a choice made by the user in the list itself, so
            // a customer picked through the button has to apply the customer's defaults
            // explicitly.
            dblkcbbClienteExit();
        }
    });
    f->addRow(QStringLiteral("Cliente"), comBotao(tsDados, dblkcbbCliente, btnCliente));
    edtTitulo = new QLineEdit(tsDados);
    edtTitulo->setObjectName(QStringLiteral("edtTitulo"));
    // Shorter than the 17 characters the change window accepts; this text is what geraParcelas
    // receives as the base for the instalments.
    edtTitulo->setMaxLength(13);
    f->addRow(QStringLiteral("Nº do Título"), edtTitulo);
    edtEmissao = linhaData(tsDados, f, m_s.selecionaData, *m_s.dialogs, "edtEmissao", "btnEmissao", "Data de Emissão", btnEmissao);
    edtVencimento = linhaData(tsDados, f, m_s.selecionaData, *m_s.dialogs, "edtVencimento", "btnVencimento",
                              "Data de Vencimento", btnVencimento);
    edtValor = novoValor(tsDados, QStringLiteral("edtValor"), true);
    f->addRow(QStringLiteral("Valor"), edtValor);
    // Besides returning the combo box, the row hands its button back through the reference b, so
    // each member button is set by the same call. The look-ups are fetched by a function because
    // the later combo boxes do not exist yet when the first row is built.
    const auto lookup = [this, f](QToolButton*& b, const char* nome, const char* botao, const char* rotulo, const char* classe) {
        return linhaCadastro(m_s, [this] { return lookups(); }, tsDados, f, nome, botao, rotulo, classe, &b);
    };
    dblkcbbLocalizacao = lookup(btnLocalizacao, "dblkcbbLocalizacao", "btnLocalizacao", "Localização de Título",
                                "TfrmCad_Localizacao_Titulos");
    dblkcbbTipo = lookup(btnTipo, "dblkcbbTipo", "btnTipo", "Tipo de Título", "TfrmCad_Tipos_Titulo");
    dblkcbbOperacao = lookup(btnOperacao, "dblkcbbOperacao", "btnOperacao", "Operação de Cobrança", "TfrmCad_Operacao_Cobranca");
    mmoObs = new QPlainTextEdit(tsDados);
    mmoObs->setObjectName(QStringLiteral("mmoObs"));
    mmoObs->setTabChangesFocus(true);
    mmoObs->setMaximumHeight(70);
    f->addRow(QStringLiteral("OBS"), mmoObs);

    tsCheque = new QWidget(pgcNovo);
    tsCheque->setObjectName(QStringLiteral("tsCheque"));
    pgcNovo->addTab(tsCheque, QStringLiteral("Dados do Cheque"));
    auto* fc = new QFormLayout(tsCheque);
    cheque.cria(tsCheque, fc);
    v->addWidget(pgcNovo, 1);

    btnSalvar = novoBotao(this, "btnSalvar", QStringLiteral("Salvar"));
    btnCancelar = novoBotao(this, "btnCancelar", QStringLiteral("Cancelar"));
    linhaBotoes(v, {btnSalvar, btnCancelar});
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });

    connect(dblkcbbCliente, &QComboBox::activated, this, [this] { dblkcbbClienteExit(); });
    aoSair(edtValor, [this](Qt::FocusReason) { edtValorExit(); });
    aoEntrar(cheque.edtCpfCnpj, [this] { edtCpfCnpjEnter(); });
    aoSair(cheque.edtCpfCnpj, [this](Qt::FocusReason r) {
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            (void)edtCpfCnpjExit();
    });
    // Only moving on from the field by keyboard saves: a click on "Salvar" saves once, by itself.
    aoSair(mmoObs, [this](Qt::FocusReason r) {
        if (r == Qt::TabFocusReason)
            QTimer::singleShot(0, this, [this] { mmoObsExit(); });
    });
    // In a cheque entry the remarks lead on to the cheque page instead of saving, so this field is
    // where moving on by Tab saves. The timer lets the focus change end first.
    aoSair(cheque.edtFone, [this](Qt::FocusReason r) {
        if (r == Qt::TabFocusReason)
            QTimer::singleShot(0, this, [this] { btnSalvarClick(); });
    });
}

LookupsTitulo TfrmContas_Receber_Novo::lookups() const
{
    return {dblkcbbCliente, dblkcbbTipo, dblkcbbLocalizacao, dblkcbbOperacao};
}

void TfrmContas_Receber_Novo::onShow()
{
    FormShow();
}

// Runs on every show, so a window that is reused starts blank: one instalment, both dates today
// and the entry kind set to title. The date comes from the supplied callback when there is one,
// otherwise from the system clock.
void TfrmContas_Receber_Novo::FormShow()
{
    rbTitulo->setChecked(true);
    // Hidden explicitly because checking rbTitulo does not always do it: on the first show
    // rbCheque was never checked, so it sends no toggled signal and tipoEntradaChange does not
    // run.
    pgcNovo->setTabVisible(1, false);
    pgcNovo->setCurrentIndex(0);
    edtTitulo->clear();
    edtValor->clear();
    mmoObs->clear();
    cheque.limpa();
    edtParcelas->setText(QStringLiteral("1"));
    const QDate hoje = m_s.hoje ? m_s.hoje() : QDate::currentDate();
    poeData(edtEmissao, hoje);
    poeData(edtVencimento, hoje);
    for (QComboBox* c : {dblkcbbCliente, dblkcbbTipo, dblkcbbLocalizacao, dblkcbbOperacao})
        c->setCurrentIndex(-1);
    // The lists are reloaded before the company defaults are selected, as a code can only be found
    // among loaded entries. A blank setting converts to code 0.
    reabreLookupsTitulo(m_s, lookups(), false);
    selecionaCodigo(dblkcbbLocalizacao, empresa(m_s, "cr_localizacao").toInt());
    selecionaCodigo(dblkcbbTipo, empresa(m_s, "cr_tipo_titulo").toInt());
    selecionaCodigo(dblkcbbOperacao, empresa(m_s, "cr_operacao_cobranca").toInt());
    dblkcbbCliente->setFocus();
}

void TfrmContas_Receber_Novo::tipoEntradaChange()
{
    pgcNovo->setTabVisible(1, rbCheque->isChecked());
}

// Takes over the location and collection operation stored for the chosen customer, replacing the
// company defaults set by FormShow. Without a customer, or without a row for that customer, both
// look-ups stay as they are, and a null column leaves its own look-up alone.
void TfrmContas_Receber_Novo::dblkcbbClienteExit()
{
    const int id = codigoDe(dblkcbbCliente);
    if (id <= 0)
        return;
    const auto r = m_s.conn->exec(QStringLiteral("select localizacao, id_operacao_cobranca from clientes_valor_credito"
                                                 " where id_cliente= :id"),
                                  {{QStringLiteral("id"), id}}, platform::db::Repeat::IfSafe);
    if (r.rows() == 0)
        return;
    // A code not in the list leaves the look-up where it was.
    if (!r.isNull(0, 0) && dblkcbbLocalizacao->findData(r.text(0, 0).toInt()) >= 0)
        selecionaCodigo(dblkcbbLocalizacao, r.text(0, 0).toInt());
    if (!r.isNull(0, 1) && dblkcbbOperacao->findData(r.text(0, 1).toInt()) >= 0)
        selecionaCodigo(dblkcbbOperacao, r.text(0, 1).toInt());
}

// Normalises the value when the field is left: the dots are removed before parsing, so 1.234,5 is
// read as 1234,5 and then rewritten with the mask. Text that is no number stays exactly as typed
// for the check in btnSalvarClick to judge.
void TfrmContas_Receber_Novo::edtValorExit()
{
    QString t = edtValor->text();
    t.remove(QLatin1Char('.'));
    if (const auto v = leValor(t))
        edtValor->setText(v->format(mascaraValor(m_s)));
}

void TfrmContas_Receber_Novo::edtCpfCnpjEnter()
{
    cheque.edtCpfCnpj->setText(soDigitos(cheque.edtCpfCnpj->text()));
}

// Validates the cheque's document and, once accepted, copies in the data of an earlier cheque with
// the same document. False means that an alert was shown and the focus is being sent back. Eleven
// digits are checked as a CPF, any other length as a CNPJ.
bool TfrmContas_Receber_Novo::edtCpfCnpjExit()
{
    const QString d = soDigitos(cheque.edtCpfCnpj->text());
    const auto recusa = [this](const QString& m) {
        m_s.dialogs->alert(kAlerta, m);
        // Deferred, because the focus is still on its way to another control while this runs;
        // setting it directly could be undone when that move completes.
        QTimer::singleShot(0, cheque.edtCpfCnpj, [this] { cheque.edtCpfCnpj->setFocus(); });
        return false;
    };
    if (d.isEmpty())
        return recusa(QStringLiteral("Campo com preenchimento obrigatório"));
    // Formatting comes before the validity check, so a refused number is shown formatted too;
    // edtCpfCnpjEnter reduces it to digits again on the way back in.
    cheque.edtCpfCnpj->setText(documentoFormatado(d));
    if (d.size() == 11 ? !registers::clientes::cpfValido(d) : !registers::clientes::cnpjValido(d))
        return recusa(d.size() == 11 ? QStringLiteral("Campo CPF inválido") : QStringLiteral("Campo CNPJ inválido"));
    if (const auto anterior = chequeAnterior(*m_s.conn, d))
        cheque.poe(*anterior);
    // Written again because poe has just filled the cheque fields, so the number the user entered
    // is what remains.
    cheque.edtCpfCnpj->setText(documentoFormatado(d));
    return true;
}

// Decides where Tab leads from the remarks. A cheque entry moves to the cheque page and puts the
// focus on the document field. A plain title is saved at once, provided that it already passes
// checaNovoTitulo.
void TfrmContas_Receber_Novo::mmoObsExit()
{
    if (rbCheque->isChecked()) {
        pgcNovo->setTabVisible(1, true);
        pgcNovo->setCurrentWidget(tsCheque);
        cheque.edtCpfCnpj->setFocus();
        return;
    }
    // An unfinished title lets Tab go on to the buttons and the entry kind; "Salvar" names what is missing.
    if (checaNovoTitulo(titulo(), QString(edtValor->text()).remove(QLatin1Char('.'))))
        return;
    btnSalvarClick();
}

TituloReceber TfrmContas_Receber_Novo::titulo() const
{
    TituloReceber t;
    t.idCliente = codigoDe(dblkcbbCliente);
    t.tipo = codigoDe(dblkcbbTipo);
    t.localizacao = codigoDe(dblkcbbLocalizacao);
    t.operacao = codigoDe(dblkcbbOperacao);
    t.titulo = edtTitulo->text().trimmed();
    t.emissao = dataDe(edtEmissao);
    t.vencimento = dataDe(edtVencimento);
    t.valor = leValor(edtValor->text());
    t.obs = mmoObs->toPlainText();
    t.cheque = rbCheque->isChecked();
    // Cheque fields are read only for a cheque entry, so data left on the hidden page after
    // switching back to a title is not carried along.
    if (t.cheque)
        t.chq = cheque.le();
    return t;
}

void TfrmContas_Receber_Novo::mostraCampo(const QString& nome)
{
    if (auto* w = findChild<QWidget*>(nome))
        bringToFront(w);
}

// Order matters here: the value is cleaned, the entry checked, the user asked, the instalment
// count read, and only then are instalments built and stored. The check has to refuse a missing
// value, because t.valor is dereferenced further down without another test.
void TfrmContas_Receber_Novo::btnSalvarClick()
{
    QString valor = edtValor->text();
    valor.remove(QLatin1Char('.'));
    // The cleaned text goes back into the control before titulo() is called, since titulo() reads
    // the control: 1.234,50 becomes 1234,50 in both places.
    edtValor->setText(valor);
    const TituloReceber t = titulo();
    if (const auto falha = checaNovoTitulo(t, valor)) {
        m_s.dialogs->alert(kAlerta, falha->mensagem);
        mostraCampo(falha->campo);
        return;
    }
    if (!confirma(*m_s.dialogs, QStringLiteral("Deseja realmente incluir esses títulos?"), true))
        return;
    bool ok = false;
    // Blank text or something like "2x" does not convert and stops here with an alert. FormShow
    // presets 1, so an untouched field passes.
    const int quantidade = edtParcelas->text().trimmed().toInt(&ok);
    if (!ok) {
        m_s.dialogs->alert(kAlerta, QStringLiteral("Valor inválido para esse campo"));
        return;
    }
    QList<Parcela> parcelas = geraParcelas(t.titulo, *t.valor, t.vencimento, quantidade);
    // A single instalment skips the correction window and is stored with the value as entered;
    // from two on, the user sees the list first.
    if (parcelas.size() > 1) {
        // Created on first need and kept for later saves. It is a child of this window and is
        // destroyed with it, and mostra replaces its contents each time.
        if (!m_titulos)
            m_titulos = new TfrmContas_Receber_Novo_Titulos(m_s, this);
        m_titulos->mostra(parcelas, t.idCliente, t.tipo, mascaraValor(m_s));
        // Only "&Gravar" hands the instalments on; any other way out stores nothing.
        parcelas = m_titulos->showModal() == platform::ui::ModalResult::Ok ? m_titulos->parcelas() : QList<Parcela>();
    }
    // An empty list means there is nothing to store, so neither the permission nor the database is
    // consulted.
    if (!parcelas.isEmpty()) {
        // Without a permission callback the right to include is taken as missing. gravaParcelas
        // receives the answer, and any message it returns is shown while the window stays open
        // with the entry intact.
        const bool podeIncluir = m_s.temPermissao
            && m_s.temPermissao(QString::fromLatin1(kProgramaReceber), QStringLiteral("inclui"));
        const GravacaoParcelas g = gravaParcelas(*m_s.conn, podeIncluir, t, parcelas);
        if (!g.mensagem.isEmpty()) {
            m_s.dialogs->alert(kAlerta, g.mensagem);
            return;
        }
    }
    setModalResult(platform::ui::ModalResult::Ok);
}

void TfrmContas_Receber_Novo::btnCancelarClick()
{
    setModalResult(platform::ui::ModalResult::Cancel);
}

// Escape asks before discarding the entry, while "Cancelar" closes directly. The key counts as
// handled even if the user chooses to stay.
bool TfrmContas_Receber_Novo::onKeyDown(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    if (confirma(*m_s.dialogs, QStringLiteral("Deseja realmente sair?")))
        setModalResult(platform::ui::ModalResult::Cancel);
    return true;
}

} // namespace kiv::finance::receber::ui
