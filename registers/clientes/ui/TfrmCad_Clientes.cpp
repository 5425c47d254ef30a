/*
 * Runs the customer register: one customer record with its credit, billing, delivery, contact and
 * attachment rows. Browsing moves the cursor of the customer table and `pesq` then reopens the
 * satellites for that id. New and change go through `iniciaEdicao`, which reopens the table and
 * starts the undo record in `m_edicao`; saving checks the flattened `ficha()`, posts through
 * `gravaFicha` and ends with `terminaEdicao`, while cancelling undoes first. The datasets are
 * shared with other windows, so an edit has to be closed on each way out, the destructor included.
 */
#include "registers/clientes/ui/TfrmCad_Clientes.h"
#include "registers/clientes/ui/TfrmCad_Clientes_p.h"
#include "platform/ui/TypedWindow.h"
#include "registers/clientes/ClientesGravacao.h"
#include "registers/clientes/DadosClientes.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Autorizados.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Contatos.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Credito_Compra.h"
#include "registers/clientes/ui/TfrmCad_Clientes_Entrega.h"
#include "registers/consultas/ui/JanelaConsulta.h"
#include "registers/partes/NovosCadastros.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/Transaction.h"
#include "platform/decimal/Decimal.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FieldMarks.h"
#include "registers/clientes/ui/LojaClientes.h"
#include "registers/clientes/ui/TfrmConsulta_PedidosClientes.h"
#include "registers/clientes/ui/TfrmHistorico_Clientes_Credito.h"
#include "shell/Cep.h"
#include "shell/Globals.h"
#include "shell/Gravacao.h"
#include "shell/Logs.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/ui/TfrmConsulta_CEP.h"
#include "shell/ui/TfrmLoading.h"
#include "platform/text/Digits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QPointer>
#include <array>
#include <cmath>

namespace kiv::registers::clientes::ui {

using platform::Decimal;
using platform::db::DatasetState;
using platform::db::Query;
using namespace platform::ui;
using shell::exibe_alerta;
using namespace detail;


// The dataset members are bound to what `dados()` holds, so this window works on the same open
// rows as the others that use it. `m_edicao` gets the connection on which the edit is written and
// undone.
TfrmCad_Clientes::TfrmCad_Clientes(shell::ui::CadastroContext contexto, ServicosClientes servicos, QWidget* parent)
    : TfrmCad_Modelo(std::move(contexto), parent),
      qryClientes_Condicao(dados().qryClientes_Condicao),
      qryTrib_Nfse(dados().qryTrib_Nfse),
      qryClientes_TeleMarketing(dados().qryClientes_TeleMarketing),
      qryClientes_Credito(dados().qryClientes_Credito),
      qryClientes_Cobranca(dados().qryClientes_Cobranca),
      qryClientes_Anexo(dados().qryClientes_Anexo),
      m_servicos(std::move(servicos)),
      m_edicao(context().dmgeral.UniConnection1)
{
    auto& dm = context().dmgeral;
    qryConsultaCliente.setName(QStringLiteral("qryConsultaCliente"));
    qryConsultaCliente.setConnection(dm.UniConnection1);
    qryConsultaCliente.setReadOnly(true);

    // Each source is a child of the window and goes with it; the dataset it points to is not owned
    // here.
    auto fonte = [this](DataSource*& ds, platform::db::Dataset& q, const char* name) {
        ds = new DataSource(this);
        ds->setObjectName(QString::fromLatin1(name));
        ds->setDataset(&q);
    };
    dsTabela->setDataset(&dm.qryClientes);
    fonte(dsCredito, qryClientes_Credito, "dsCredito");
    fonte(dsValor_Credito, dados().qryClientes_Valor_Credito, "dsValor_Credito");
    fonte(dsCobranca, qryClientes_Cobranca, "dsCobranca");
    fonte(dsEntrega, dados().qryClientes_entrega, "dsEntrega");
    fonte(dsClientes_Contatos, dm.qryClientes_Contatos, "dsClientes_Contatos");
    fonte(dsAutorizados, dados().qryClientes_Autorizados, "dsAutorizados");
    fonte(dsCredito_Compra, dados().qryClientes_Credito_Compra, "dsCredito_Compra");
    fonte(dsAnexo, qryClientes_Anexo, "dsAnexo");
    fonte(dsCondicao, qryClientes_Condicao, "dsCondicao");
    fonte(dsConsultaCliente, qryConsultaCliente, "dsConsultaCliente");
    // Satellite rows change only through the register's buttons and windows.
    for (DataSource* ds : {dsEntrega, dsClientes_Contatos, dsAutorizados, dsCredito_Compra, dsAnexo, dsCondicao,
                           dsConsultaCliente})
        ds->setAutoEdit(false);

    buildCliente();

    // A null field is taken as a change of the whole record. A change of one field redoes just the
    // labels, because `mostraSenha` replaces the text of the password box and would wipe what is
    // being typed there.
    dsTabela->onDataChange = [this](platform::db::Field* f) {
        dsTabelaDataChange();
        if (!f)
            mostraSenha();
        if (!f && !inserindoOuAlterando())
            mostraFaltasNfe(faltasParaNfe(ficha()));
    };
    // During an edit the contact buttons stay as `habilitaSatelites(false)` left them; without
    // this test a refresh of the contacts would switch them on again.
    auto contatos = [this] {
        if (!inserindoOuAlterando())
            habilitaContatos();
    };
    dsClientes_Contatos->onStateChange = contatos;
    dsClientes_Contatos->onDataChange = [contatos](platform::db::Field*) { contatos(); };
    // Shows whether the customer may buy: the row's `status` code is looked up in
    // `qryStatus_Cliente` and its `venda` text goes to the box. With no credit row, a null status
    // or the status list closed, the box is emptied, so it does not keep the previous customer's
    // answer.
    dsValor_Credito->onDataChange = [this](platform::db::Field*) {
        const QVariant status = dsValor_Credito->dataset() && dsValor_Credito->dataset()->isActive()
                                        && !dsValor_Credito->dataset()->isEmpty()
                                    ? dsValor_Credito->dataset()->fieldByName(QStringLiteral("status")).value()
                                    : QVariant();
        auto& st = dados().qryStatus_Cliente;
        QString venda;
        if (!status.isNull() && st.isActive() && st.findField(QStringLiteral("venda")))
            venda = st.lookup(QStringLiteral("codigo"), status, QStringLiteral("venda")).toString().trimmed();
        edtVenda->setText(venda);
    };
    connect(btnAjudaBarra, &QToolButton::clicked, this, [] {});

    // A search given by the caller wins; this default is for a window opened without one.
    if (!m_servicos.consultaCep) {
        m_servicos.consultaCep = [this] {
            // The dialog is kept between calls. It is a child of the window that created it, and
            // the QPointer turns null when that window destroys it, so the next call builds
            // another instead of using a dangling pointer.
            static QPointer<shell::ui::TfrmConsulta_CEP> janelaCep;
            if (!janelaCep)
                janelaCep = new shell::ui::TfrmConsulta_CEP(context().dmgeral, this);
            // What the boxes show, typed or not yet left.
            const auto* uf = qobject_cast<const QComboBox*>(editor(QStringLiteral("clientes.uf")));
            janelaCep->preparaBusca(dbedtCEP->text(), uf ? uf->currentText() : QString());
            janelaCep->exec();
            return true;
        };
    }
}

TfrmCad_Clientes::~TfrmCad_Clientes()
{
    // The shared datasets stay behind for other windows: give them back their connection.
    try {
        // Rows still being typed are cancelled before `desfaz` puts the stored ones back, and
        // `conecta(false)` comes last because it clears the flag tested here. Exceptions stop
        // inside, as one leaving a destructor would end the program.
        if (m_emEdicao) {
            for (platform::db::Dataset* ds : {dsTabela->dataset(), dsCredito->dataset(), dsValor_Credito->dataset(),
                                              dsCobranca->dataset(), dsEntrega->dataset()})
                if (ds && ds->isEditing())
                    ds->cancel();
            m_edicao.desfaz();
            conecta(false);
        }
    } catch (const std::exception&) {
        // closing down: nothing left to tell
    }
}

// ---- helpers

QDate TfrmCad_Clientes::hoje() const
{
    // A date function given in `m_servicos` takes precedence over the server's date. The
    // registration date of a new customer and the outdated-register rule both use this day.
    return m_servicos.hoje ? m_servicos.hoje() : shell::data_servidor(context().dmgeral);
}

bool TfrmCad_Clientes::inserindoOuAlterando() const
{
    const platform::db::Dataset* ds = tabela();
    return ds && ds->isEditing();
}

// Without a permission function in the context the answer is no, so a window opened with a bare
// context grants nothing.
bool TfrmCad_Clientes::master(const QString& codigo) const
{
    return context().tem_permissao && context().tem_permissao(codigo, QStringLiteral("master"));
}

// Shows the refusal itself, so a caller has just to return on false.
bool TfrmCad_Clientes::exigeMasterB0200()
{
    if (master(QStringLiteral("B0200")))
        return true;
    dialogs().showMessage(kAcessoNegado);
    return false;
}

// Invalid when there is no table, it is closed or it has no record. A first customer being
// inserted into an empty table still counts as a record, hence the `isEditing` test beside
// `isEmpty`.
QVariant TfrmCad_Clientes::idCliente() const
{
    const platform::db::Dataset* ds = tabela();
    if (!ds || !ds->isActive() || (ds->isEmpty() && !ds->isEditing()))
        return {};
    return ds->fieldByName(QStringLiteral("id_cliente")).value();
}

// May return null, after telling the user; a caller has to test the pointer before using the
// window. A context without a window opener ends the same way as an unknown class name.
QDialog* TfrmCad_Clientes::janela(const QString& classe)
{
    QDialog* w = context().janela ? context().janela(classe) : nullptr;
    if (!w)
        dialogs().showMessage(kNaoDisponivel);
    return w;
}

// Missing items `CEP` and `Número` give "Para emitir NF-e para este cliente falta: CEP; Número."
// An empty list, or no customer on show, clears the label.
void TfrmCad_Clientes::mostraFaltasNfe(const QStringList& faltas)
{
    const platform::db::Dataset* ds = tabela();
    const bool vazio = !ds || !ds->isActive() || ds->isEmpty();
    lblFaltasNfe->setText(vazio || faltas.isEmpty()
                              ? QString()
                              : QStringLiteral("Para emitir NF-e para este cliente falta: ") + faltas.join(QStringLiteral("; "))
                                    + u'.');
}

void TfrmCad_Clientes::mostra(const Aviso& aviso)
{
    if (aviso.simples)
        dialogs().showMessage(aviso.mensagem);
    else
        exibe_alerta(dialogs(), aviso.titulo, aviso.mensagem, false);
    // A notice whose `campo` matches no editor ends here, with the message alone.
    QWidget* w = editor(aviso.campo);
    if (!w)
        return;
    // The credit values sit on a tab that users without the master flag cannot reach.
    if (aviso.campo.startsWith(QStringLiteral("valor.")) && !tsLiberacao->isEnabled())
        return;
    bringToFront(w);
}

// Run again after the datasets are reopened, so that the field settings match the open fields.
// Closed datasets and absent columns are skipped, which lets the callers use it with part of the
// satellites open.
void TfrmCad_Clientes::configuraCampos()
{
    auto mascara = [](platform::db::Dataset& ds, const char* campo, const char* mask) {
        if (platform::db::Field* f = ds.findField(QString::fromLatin1(campo)))
            f->setEditMask(QString::fromLatin1(mask));
    };
    auto& dm = context().dmgeral;
    auto& c = dm.qryClientes;
    if (c.isActive()) {
        mascara(c, "cep", "99999-999;0;_");
        mascara(c, "cgc", "99.999.999/9999-99;0;_");
        mascara(c, "cpf", "999.999.999-99;0;_");
        mascara(c, "data_emissao", "!99/99/9999;1;_");
        mascara(c, "data_nascimento", "!99/99/9999;1;_");
    }
    auto& b = qryClientes_Cobranca;
    if (b.isActive()) {
        mascara(b, "cep", "99999-999;0;_");
        for (const char* f : {"telefone1", "telefone2", "fax"})
            mascara(b, f, "(99)9999-9999;0;_");
    }
    auto& cr = qryClientes_Credito;
    if (cr.isActive()) {
        for (const char* f : {"cep_empresa", "cep_conjuge"})
            mascara(cr, f, "99999-999;0;_");
        mascara(cr, "cpf_conjuge", "999.999.999-99;0;_");
        // These phones use mask option 1, while those of `qryClientes_Cobranca` use 0; one shared
        // mask for both would change how one of them behaves.
        for (const char* f : {"telefone_empresa", "telefone_conjuge", "telefone_r1", "telefone_r2", "telefonep1",
                              "telefonep2"})
            mascara(cr, f, "(99)9999-9999;1;_");
        for (const char* f : {"data_admissao", "data_nascimento_conjuge", "data_emissao_conjuge",
                              "data_admissao_conjuge"})
            mascara(cr, f, "!99/99/9999;1;_");
    }
    auto& v = dados().qryClientes_Valor_Credito;
    if (v.isActive()) {
        if (platform::db::Field* f = v.findField(QStringLiteral("limite")))
            f->setDisplayFormat(QStringLiteral("#,##0.00"));
    }
}

// Puts the datasets on the main connection in both cases; what `emEdicao` changes is the flag.
// `btnCancelaClick` and the destructor go by that flag to know whether there is an edit to undo,
// so it must be set when one starts and cleared when it ends.
void TfrmCad_Clientes::conecta(bool emEdicao)
{
    auto& dm = context().dmgeral;
    platform::db::Connection& c = dm.UniConnection1;
    // A dataset already on the right connection is left alone.
    for (Query* q : {&dm.qryClientes, &qryClientes_Credito, &dados().qryClientes_Valor_Credito, &qryClientes_Cobranca,
                     &dados().qryClientes_entrega, &dados().qryClientes_Autorizados, &qryClientes_Anexo, &qryClientes_Condicao})
        if (q->connection() != &c)
            q->setConnection(c);
    m_emEdicao = emEdicao;
}

// Reads the customers again and tries to return to `id`. The filter is set before `locate`, so the
// search runs on the list the user will see: with chk1 unticked, a customer just saved with
// `ativo` = NAO is filtered out, and the cursor goes to the first record.
void TfrmCad_Clientes::reabreClientes(const QVariant& id)
{
    auto& q = context().dmgeral.qryClientes;
    q.close();
    q.setSql(QStringLiteral("select * from clientes"));
    q.open();
    configuraCampos();
    q.setIndexFieldNames(QStringLiteral("nome"));
    q.setFilter(chk1->isChecked() ? QStringLiteral("ativo = 'NAO'") : QStringLiteral("ativo = 'SIM'"));
    q.setFiltered(true);
    if (id.isNull() || !q.locate(QStringLiteral("id_cliente"), id))
        q.first();
}

void TfrmCad_Clientes::iniciaEdicao()
{
    // The id is read before the table closes, since the reopening loses the cursor.
    const QVariant id = idCliente();
    conecta(true);
    reabreClientes(id);
    // a change: the rows it may write at once, so that "Cancelar" puts them back (a new record's
    // once it has its id)
    if (m_operacao == u"modifica")
        m_edicao.inicia(id, m_versaoCliente);
    // A list left from an earlier edit would make the next successful save delete files that this
    // edit did not touch.
    m_anexosExcluidos.clear();
}

// Called once the edit has been posted, cancelled or undone. The reopening shows what the database
// now holds, and clearing the flag tells `btnCancelaClick` and the destructor that nothing is
// pending.
void TfrmCad_Clientes::terminaEdicao()
{
    const QVariant id = idCliente();
    conecta(false);
    reabreClientes(id);
}

// Off during an edit, on while browsing. Switching on needs the second step, because changing or
// deleting a contact makes sense just when there is one.
void TfrmCad_Clientes::habilitaSatelites(bool valor)
{
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             btn6, btn5, btn2, btnNovoContato, btnModificarContato, btnExcluirContato, SpeedButton3,
             btnModificar_Credito, btnExclui_Credito, btn15})
        b->setEnabled(valor);
    if (valor)
        habilitaContatos();
}

void TfrmCad_Clientes::habilitaContatos()
{
    const auto& q = context().dmgeral.qryClientes_Contatos;
    const bool linhas = q.isActive() && !q.isEmpty();
    btnModificarContato->setEnabled(linhas);
    btnExcluirContato->setEnabled(linhas);
}

// Each group of credit editors follows the field that heads it: the employer's details open once
// `empresa` has text, and likewise for the spouse and each reference. Outside an edit every group
// is off.
void TfrmCad_Clientes::habilitaGrupos()
{
    const bool editando = inserindoOuAlterando();
    auto preenchido = [this](const QString& campo) {
        auto* ds = dsCredito->dataset();
        platform::db::Field* f = ds && ds->isActive() ? ds->findField(campo) : nullptr;
        return f && !vazio(f->asString());
    };
    auto liga = [this, editando](const QStringList& campos, bool on) {
        for (const QString& c : campos)
            if (QWidget* w = editor(QStringLiteral("credito.") + c))
                w->setEnabled(editando && on);
    };
    liga(kEmpregador, preenchido(QStringLiteral("empresa")));
    liga(kConjuge, preenchido(QStringLiteral("nome_conjuge")));
    // Needs both names: with `empresa_conjuge` filled but `nome_conjuge` empty the group stays
    // off.
    liga(kEmpregadorConjuge, preenchido(QStringLiteral("empresa_conjuge")) && preenchido(QStringLiteral("nome_conjuge")));
    for (const auto& [nome, campos] : kReferencias)
        liga(campos, preenchido(QString::fromLatin1(nome)));
}

// Choosing the seller or the representative takes an edit in progress and the master flag of
// A0100; a user without it can save the other fields but cannot reassign the customer.
void TfrmCad_Clientes::habilitaVendedor()
{
    const bool on = inserindoOuAlterando() && master(QStringLiteral("A0100"));
    dblkcbbVENDEDOR->setEnabled(on);
    btnVendedore->setEnabled(on);
    dblkcbbREPRESENTANTE->setEnabled(on);
    btn3->setEnabled(on);
}

// With no record on show the labels fall back to those of a natural person.
void TfrmCad_Clientes::rotulosTipo()
{
    platform::db::Dataset* ds = tabela();
    const bool juridica = ds && ds->isActive() && !(ds->isEmpty() && !ds->isEditing())
                          && ds->fieldByName(QStringLiteral("tipo_cliente")).asString().trimmed() == u"JURIDICA";
    lblNome->setText(juridica ? QStringLiteral("Razão Social") : QStringLiteral("Nome"));
    lblData->setText(juridica ? QStringLiteral("Data Abertura") : QStringLiteral("Data Nasc"));
}

// Decrypts the stored password into its box. When it cannot be opened, the box stays empty and the
// reason appears as placeholder text, while the stored value is left untouched.
void TfrmCad_Clientes::mostraSenha()
{
    platform::db::Dataset* ds = tabela();
    QString senha;
    QString motivo;
    if (ds && ds->isActive() && !(ds->isEmpty() && !ds->isEditing())) {
        try {
            senha = platform::crypto::SecretProtector(context().dmgeral.programFolder())
                        .unprotect(ds->fieldByName(QStringLiteral("senha")).asString());
        } catch (const platform::crypto::CryptoError& e) {
            // Kept as stored; the edit says why it is empty, and a missing site key is told once.
            motivo = e.message();
            // This runs for each record shown, so without the flag a missing site key would open a
            // message at every step through the list.
            if (dynamic_cast<const platform::crypto::SiteKeyMissing*>(&e) && !m_chaveSiteAvisada) {
                m_chaveSiteAvisada = true;
                dialogs().showMessage(motivo);
            }
        }
    }
    const QSignalBlocker block(edtSENHA);
    edtSENHA->setText(senha);
    edtSENHA->setPlaceholderText(motivo);
    // `guardaSenha` goes by this mark. If loading left it set, saving would encrypt the shown text
    // again, and where decryption had failed it would replace the stored password with an empty
    // one.
    edtSENHA->setModified(false);
}

// Writes into the record being edited, so it has to run before `ficha()` is read and before the
// post. Text the user changed is encrypted anew; an untouched password is rewritten just when its
// stored form is not the current one.
void TfrmCad_Clientes::guardaSenha()
{
    platform::db::Dataset* ds = tabela();
    if (!ds || !ds->isEditing())
        return;
    using platform::crypto::SecretKind;
    const platform::crypto::SecretProtector segredos(context().dmgeral.programFolder());
    platform::db::Field& senha = ds->fieldByName(QStringLiteral("senha"));
    if (edtSENHA->isModified()) {
        // Throws when the site key is missing: a typed password is not saved in a form others cannot open.
        senha.setAsString(segredos.protect(edtSENHA->text(), SecretKind::DatabaseValue));
        // After a save refused by a later check, the next attempt finds the password already in
        // the record and does not encrypt it a second time.
        edtSENHA->setModified(false);
        return;
    }
    // One saved before the site key moves to it.
    try {
        if (!segredos.isCurrent(senha.asString(), SecretKind::DatabaseValue))
            senha.setAsString(segredos.reprotect(senha.asString(), SecretKind::DatabaseValue));
    } catch (const platform::crypto::CryptoError&) {
        // One this workstation cannot open stays as it is; showing the record already said why.
    }
}

QString TfrmCad_Clientes::caminhoAnexo() const
{
    return dados().caminhoAnexos();
}

// Flattens the customer and three satellites into one map keyed by prefix and lower-case column,
// so a billing field named CEP becomes `cobranca.cep`. These are the names `editor` takes, which
// lets a failed rule point at its box. A null becomes an empty text; a closed or empty dataset
// adds no keys.
Ficha TfrmCad_Clientes::ficha() const
{
    Ficha f;
    const std::pair<DataSource*, const char*> fontes[] = {
        {dsTabela, "clientes."}, {dsCredito, "credito."}, {dsValor_Credito, "valor."}, {dsCobranca, "cobranca."}};
    for (const auto& [ds, prefixo] : fontes) {
        platform::db::Dataset* q = ds->dataset();
        if (!q || !q->isActive() || (q->isEmpty() && !q->isEditing()))
            continue;
        for (platform::db::Field* campo : q->fields())
            f.texto.insert(QString::fromLatin1(prefixo) + campo->fieldName().toLower(),
                           campo->isNull() ? QString() : campo->asString());
    }
    // The value `ativo` had before the edit. An insert has no earlier value, so for a new customer
    // it keeps its default.
    platform::db::Dataset* c = tabela();
    if (c && c->state() == DatasetState::Edit)
        f.ativoGravado = c->fieldByName(QStringLiteral("ativo")).oldValue().toString();
    return f;
}

// ---- showing, satellites and navigation

void TfrmCad_Clientes::FormShow()
{
    auto& dm = context().dmgeral;
    codigo_acesso = QStringLiteral("A0100");
    // Without access the base class still handles the showing, but no list or customer is opened.
    if (!acessoLiberado()) {
        TfrmCad_Modelo::FormShow();
        return;
    }
    if (!siteAjuda.isEmpty())
        endereco_ajuda = siteAjuda + QStringLiteral("/ajuda/cadastros_clientes.php");

    pgcOpcoes->setCurrentWidget(tsDetalhe);
    pgcFicha->setCurrentIndex(0);
    pgcCredito->setCurrentIndex(0);
    cbbColuna->setCurrentIndex(0);
    {
        // Unticked with signals held back, because `chk1Click` would filter and move a table that
        // is not yet open. It must come before `reabreClientes`, which takes its filter from this
        // box.
        const QSignalBlocker block(chk1);
        chk1->setChecked(false);
    }

    dados().abreListas();

    reabreClientes({});
    qryConsultaCliente.close();

    // Another window can leave a customer id here to have it shown on opening. It serves once: the
    // text is cleared even when it is not a number, so the next opening starts at the first
    // record.
    QString& localizar = shell::globals().codigo_localizar;
    if (!localizar.isEmpty()) {
        bool ok = false;
        const int id = localizar.trimmed().toInt(&ok);
        if (ok)
            dm.qryClientes.locate(QStringLiteral("id_cliente"), id);
    }
    localizar.clear();

    // After the cursor has settled, so the satellites belong to the customer just located.
    pesq();
    rbInicia->setChecked(true);
    TfrmCad_Modelo::FormShow();
    tsLiberacao->setEnabled(master(QStringLiteral("A0100")));
    configura_grid();
    // Enabled but read-only, so a long note can be scrolled and read while browsing; new and
    // change lift the read-only state.
    dbmmoOBSERVACAO->setEnabled(true);
    dbmmoOBSERVACAO->setReadOnly(true);
    habilitaSatelites(true);
    rotulosTipo();
    mostraSenha();
}

void TfrmCad_Clientes::reabreReferencias() { dados().abreReferencias(); }

void TfrmCad_Clientes::FormClose(CloseAction& action)
{
    TfrmCad_Modelo::FormClose(action);
}

// Reloads the satellites of the customer under the cursor. It has to follow each move of the
// cursor, or the tabs would go on showing the previous customer's rows.
void TfrmCad_Clientes::pesq()
{
    platform::db::Dataset* ds = tabela();
    // Does nothing during an insert or change: reopening the satellites then would throw away the
    // rows being typed.
    if (!ds || ds->state() != DatasetState::Browse)
        return;
    auto& dm = context().dmgeral;
    const QVariant id = idCliente();
    dados().abreDoCliente(qryClientes_Condicao, id);
    dados().abreDoCliente(qryClientes_TeleMarketing, id);
    dados().abreDoCliente(dm.qryClientes_Contatos, id);
    dados().abreDoCliente(qryClientes_Credito, id);
    dados().abreDoCliente(dados().qryClientes_Valor_Credito, id);
    dados().abreDoCliente(dados().qryClientes_entrega, id);
    dados().abreDoCliente(qryClientes_Cobranca, id);
    dados().abreDoCliente(dados().qryClientes_Autorizados, id);
    dados().abreDoCliente(dados().qryClientes_Credito_Compra, id);
    dados().abreDoCliente(qryClientes_Anexo, id);
    configuraCampos();
    // The phone mask depends on the number itself, so it is worked out again for each customer,
    // and the editor reloads to show it. The box named dbedtFAX shows `celular`.
    const std::pair<const char*, DbEdit*> fones[] = {
        {"telefone1", dbedtTELEFONE1}, {"telefone2", dbedtTELEFONE2}, {"celular", dbedtFAX}};
    for (const auto& [f, e] : fones) {
        if (platform::db::Field* campo = ds->findField(QString::fromLatin1(f))) {
            campo->setEditMask(shell::mascara_telefone(campo->asString().trimmed()));
            e->reload();
        }
    }
}

void TfrmCad_Clientes::pgcOpcoesChange()
{
    TfrmCad_Modelo::pgcOpcoesChange();
    // The test covers a tab change that arrives before the inner pages exist.
    if (pgcFicha)
        pgcFicha->setCurrentWidget(tsIdentificacao);
}

// The base class moves the cursor first and `pesq` then reads the id it landed on; the other way
// round the tabs would show the customer just left. The other three navigation buttons follow the
// same order.
void TfrmCad_Clientes::btnPrimeiroClick()
{
    TfrmCad_Modelo::btnPrimeiroClick();
    pesq();
}

void TfrmCad_Clientes::btnAnteriorClick()
{
    TfrmCad_Modelo::btnAnteriorClick();
    pesq();
}

void TfrmCad_Clientes::btnProximoClick()
{
    TfrmCad_Modelo::btnProximoClick();
    pesq();
}

void TfrmCad_Clientes::btnUltimoClick()
{
    TfrmCad_Modelo::btnUltimoClick();
    pesq();
}

void TfrmCad_Clientes::habilita(bool valor)
{
    TfrmCad_Modelo::habilita(valor);
    // These boxes are filled by this class with `setText`, not by a data source, so they are
    // switched here by name.
    for (QWidget* w : std::initializer_list<QWidget*>{edtSENHA, edt1, edt3})
        w->setEnabled(valor);
}

void TfrmCad_Clientes::dsTabelaDataChange()
{
    rotulosTipo();
}

// Opens the documents of the chosen type and closes those of the other. During an edit the closed
// ones are also emptied: going from FISICA to JURIDICA clears `cpf`, `identidade`, `emissor` and
// `data_emissao`, and going back does not restore them. While browsing just the boxes change, not
// the record.
void TfrmCad_Clientes::dbcbbTipo_ClienteChange()
{
    platform::db::Dataset* ds = tabela();
    const bool editando = inserindoOuAlterando();
    const bool juridica = ds && ds->isActive()
                          && ds->fieldByName(QStringLiteral("tipo_cliente")).asString().trimmed() == u"JURIDICA";
    const std::initializer_list<const char*> fisica = {"cpf", "identidade", "emissor", "data_emissao"};
    const std::initializer_list<const char*> legal = {"suframa", "cgc"};
    // The result of `editor` is used without a test, so each column in the two lists must have an
    // editor on the form.
    for (const char* c : juridica ? legal : fisica)
        editor(QStringLiteral("clientes.") + QString::fromLatin1(c))->setEnabled(editando);
    for (const char* c : juridica ? fisica : legal) {
        editor(QStringLiteral("clientes.") + QString::fromLatin1(c))->setEnabled(false);
        if (editando)
            ds->fieldByName(QString::fromLatin1(c)).clear();
    }
    rotulosTipo();
}

// Keeps the state registration in step with the taxpayer indicator. CONTRIBUINTE empties it, since
// a real number has to be typed; an indicator outside the three cases leaves the text as it is.
void TfrmCad_Clientes::dbcbbindicador_ieChange()
{
    platform::db::Dataset* ds = tabela();
    if (!ds || !ds->isEditing())
        return;
    const QString indicador = ds->fieldByName(QStringLiteral("indicador_ie")).asString().trimmed();
    platform::db::Field& inscricao = ds->fieldByName(QStringLiteral("inscricao"));
    if (indicador == u"ISENTO")
        inscricao.setAsString(QStringLiteral("ISENTO"));
    else if (indicador == kNaoContribuinte)
        inscricao.setAsString(kNaoContribuinte);
    else if (indicador == u"CONTRIBUINTE")
        inscricao.clear();
}

void TfrmCad_Clientes::chk1Click()
{
    if (inserindoOuAlterando()) {
        exibe_alerta(dialogs(), QStringLiteral("Atenção"),
                     QStringLiteral("Saia do modo de Edição ou Inclusão para filtrar os inativos"), false);
        // Puts the tick back where it was. The blocker keeps this correction from setting off the
        // handler again.
        const QSignalBlocker block(chk1);
        chk1->setChecked(!chk1->isChecked());
        return;
    }
    auto& q = context().dmgeral.qryClientes;
    // Exchanges the list of active customers for that of inactive ones, or back. The old position
    // may not exist in the new list, so the cursor goes to the first record before the satellites
    // are read.
    q.setFilter(chk1->isChecked() ? QStringLiteral("ativo = 'NAO'") : QStringLiteral("ativo = 'SIM'"));
    q.setFiltered(true);
    q.first();
    pesq();
    qryConsultaCliente.close();
}

// ---- new, change, save, cancel, delete

void TfrmCad_Clientes::btnNovoClick()
{
    auto& dm = context().dmgeral;
    // Set before `iniciaEdicao`, which reads it: with "novo" it does not start the undo record, as
    // the customer has no id yet.
    m_operacao = QStringLiteral("novo");
    m_cidadeIbge.clear();
    try {
        iniciaEdicao();
        TfrmCad_Modelo::btnNovoClick();
        // The base class has appended the record by now, so there is an id to pass. The version is
        // empty because no stored row exists to compare with.
        m_edicao.inicia(idCliente(), QString());
        pgcOpcoes->setCurrentWidget(tsDetalhe);
        pgcFicha->setCurrentWidget(tsIdentificacao);

        platform::db::Dataset& c = *tabela();
        auto valor = [&c](const char* campo, const QVariant& v) { c.fieldByName(QString::fromLatin1(campo)).setValue(v); };
        valor("tipo_cliente", QStringLiteral("FISICA"));
        valor("mala_direta", QStringLiteral("NAO"));
        valor("uf", dados().ufDaEmpresa());
        valor("preco_padrao", QStringLiteral("VAREJO"));
        valor("indicador_ie", kNaoContribuinte);
        valor("inscricao", QStringLiteral("ISENTO"));
        // The first segment of the list is the default; with the list closed or empty the field
        // stays unset.
        if (dm.qrySegmento_Mercado.isActive() && !dm.qrySegmento_Mercado.isEmpty())
            valor("segmento", dm.qrySegmento_Mercado.fieldByName(QStringLiteral("codigo")).value());
        valor("optante_simples", QStringLiteral("SIM"));
        valor("mva", QStringLiteral("NAO"));
        valor("subs_tributario", QStringLiteral("NAO"));
        valor("dest_desc_nfe", QStringLiteral("NAO"));
        valor("consumidor_final", QStringLiteral("SIM"));
        valor("ativo", QStringLiteral("SIM"));
        valor("data_cadastro", hoje());
        // The type starts as FISICA, so the company documents are closed, as
        // `dbcbbTipo_ClienteChange` would do.
        dbedtSUFRAMA->setEnabled(false);
        dbedtCGC->setEnabled(false);

        // The billing, credit and credit-value rows are appended under the new id and left
        // unposted. `gravaFicha` collects their columns and hands them over with the customer, so
        // a cancelled insert has no stored rows of theirs to remove.
        const QVariant id = idCliente();
        dados().abreDoCliente(qryClientes_Cobranca, id);
        qryClientes_Cobranca.append();
        qryClientes_Cobranca.fieldByName(QStringLiteral("id_cliente")).setValue(id);
        dados().abreDoCliente(qryClientes_Credito, id);
        qryClientes_Credito.append();
        qryClientes_Credito.fieldByName(QStringLiteral("id_cliente")).setValue(id);
        qryClientes_Credito.fieldByName(QStringLiteral("estado_civil")).setAsString(QStringLiteral("CASADO"));
        qryClientes_Credito.fieldByName(QStringLiteral("sexo")).setAsString(QStringLiteral("M"));
        dados().abreDoCliente(dados().qryClientes_Valor_Credito, id);
        dados().qryClientes_Valor_Credito.append();
        dados().qryClientes_Valor_Credito.fieldByName(QStringLiteral("id_cliente")).setValue(id);
        dados().qryClientes_Valor_Credito.fieldByName(QStringLiteral("status"))
            .setValue(dados().statusNormal());
        dados().qryClientes_Valor_Credito.fieldByName(QStringLiteral("num_max_dias")).setAsInteger(0);
        dados().qryClientes_Valor_Credito.fieldByName(QStringLiteral("limite")).setAsInteger(0);
        configuraCampos();
        dados().abreDoCliente(qryClientes_TeleMarketing, id);
        dados().abreDoCliente(dm.qryClientes_Contatos, id);
        dados().abreDoCliente(dados().qryClientes_entrega, id);
        dados().abreDoCliente(qryClientes_Condicao, id);
        dados().abreDoCliente(dados().qryClientes_Autorizados, id);
        dados().abreDoCliente(qryClientes_Anexo, id);
        dados().abreDoCliente(dados().qryClientes_Credito_Compra, id);
    } catch (...) {
        // A new customer whose defaults could not all be set (the server went away half-way) is
        // dropped: saved later, it would lack them.
        for (Query* q : {&dados().qryClientes_entrega, &qryClientes_Cobranca, &qryClientes_Credito,
                         &dados().qryClientes_Valor_Credito})
            if (q->isActive() && q->isEditing())
                q->cancel();
        abandonaEdicao();
        try {
            m_edicao.desfaz();
            terminaEdicao();
        } catch (const std::exception&) {
            // the first failure is the one the user sees; the list is read again on the next use
        }
        // Once the inner handler has ended, this rethrows the first failure, not one met while
        // undoing.
        throw;
    }
    dbcbbTipo_Cliente->setFocus();
    habilitaGrupos();
    habilitaVendedor();
    edtVenda->setEnabled(false);
    // The customer is not stored until the save, so rows for the satellite windows would have no
    // customer to belong to.
    habilitaSatelites(false);
    edt1->setText(QStringLiteral("0"));
    edt3->setText(QStringLiteral("99999,99"));
    dbmmoOBSERVACAO->setReadOnly(false);
    rotulosTipo();
    mostraSenha();
}

void TfrmCad_Clientes::btnModificarClick()
{
    platform::db::Dataset* ds = tabela();
    m_operacao = QStringLiteral("modifica");
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    auto& dm = context().dmgeral;
    // Read before `iniciaEdicao` reads the table again. A change saved elsewhere between the two
    // then makes the later save refuse; read afterwards, the version would already include a
    // change that the screen might not show.
    m_versaoCliente = ClientesEdicao::versao(dm.UniConnection1, idCliente());
    m_cidadeIbge = ds->fieldByName(QStringLiteral("cidade")).asString().trimmed();
    iniciaEdicao();
    TfrmCad_Modelo::btnModificarClick();
    edtVenda->setEnabled(false);
    if (tabela()->state() == DatasetState::Edit) {
        const QVariant id = idCliente();
        // Each of these rows must exist while the customer is changed; missing ones are made here,
        // and "Cancelar" takes them away again.
        for (Query* q : {&dados().qryClientes_entrega, &qryClientes_Cobranca, &dados().qryClientes_Valor_Credito,
                         &qryClientes_Credito}) {
            // A missing row is posted at once and then reopened for editing, so the save finds a
            // row to update in each of these sets. They are reopened here because `pesq` does
            // nothing outside Browse.
            dados().abreDoCliente(*q, id);
            if (q->isEmpty()) {
                q->append();
                q->fieldByName(QStringLiteral("id_cliente")).setValue(id);
                q->post();
            }
            q->edit();
        }
        configuraCampos();
        dados().abreDoCliente(qryClientes_Condicao, id);
        dados().abreDoCliente(dados().qryClientes_Autorizados, id);
        dados().abreDoCliente(qryClientes_Anexo, id);
    } else {
        // The base class did not enter the edit, so what `iniciaEdicao` started is undone and the
        // table goes back to browsing.
        m_edicao.desfaz();
        terminaEdicao();
        return;
    }
    const bool juridica = ds->fieldByName(QStringLiteral("tipo_cliente")).asString().trimmed() == u"JURIDICA";
    dbedtCGC->setEnabled(juridica);
    dbedtCPF->setEnabled(!juridica);
    dbedtIDENTIDADE->setEnabled(!juridica);
    habilitaGrupos();
    habilitaVendedor();
    habilitaSatelites(false);
    dbmmoOBSERVACAO->setReadOnly(false);
    // The focus goes to the first box just when its page is in front; a user who was on another
    // tab stays there.
    if (pgcOpcoes->currentWidget() == tsDetalhe && pgcFicha->currentWidget() == tsIdentificacao)
        dbcbbTipo_Cliente->setFocus();
    edt1->setText(QStringLiteral("0"));
    edt3->setText(QStringLiteral("99999,99"));
    rotulosTipo();
    mostraSenha();
}

// An empty result means no objection. The rule concerns a raise of the credit limit on an outdated
// register: from 500 to 800 it is checked, from 800 to 500 it passes at once.
std::optional<Aviso> TfrmCad_Clientes::regraLimite()
{
    auto& dm = context().dmgeral;
    auto& v = dados().qryClientes_Valor_Credito;
    if (!v.isActive() || (v.isEmpty() && !v.isEditing()))
        return std::nullopt;
    platform::db::Field& limite = v.fieldByName(QStringLiteral("limite"));
    const Decimal novo = limite.isNull() ? Decimal(0) : limite.asDecimal();
    // A row being inserted has no earlier limit and counts from zero, so a first limit above zero
    // is treated as a raise.
    const QVariant anterior = v.state() == DatasetState::Insert ? QVariant() : limite.oldValue();
    // The old value arrives as text with a point for the decimals, such as 1500.00, hence the
    // explicit separator. Decimals rather than floating point keep equal amounts from comparing as
    // a raise.
    const Decimal antigo = anterior.isNull() ? Decimal(0) : Decimal::parse(anterior.toString().trimmed(), QLatin1Char('.'));
    if (!(novo > antigo))
        return std::nullopt;
    const QVariant id = idCliente();
    const auto datas = dados().datasCredito(id);
    const int prazo = v.fieldByName(QStringLiteral("prazo_inatividade")).asInteger();
    const std::optional<QDate>& ultimaVenda = datas.ultimaVenda;
    const std::optional<QDate>& primeiroHistorico = datas.ultimoHistorico;
    if (!cadastroDefasado(ultimaVenda, primeiroHistorico, prazo, hoje()))
        return std::nullopt;
    exibe_alerta(dialogs(), QStringLiteral("Alerta"), QStringLiteral("Cliente com cadastro defasado"), false);
    // The raise can still be released by someone with the master flag of B0200. If it is not, the
    // notice names `valor.limite`, so `mostra` can take the user to that box.
    const bool liberado = shell::verifica_permissao_liberacao(
        dm, context().extra, m_servicos.solicitaLiberacao,
        [this](const QString& t, const QString& m) { exibe_alerta(dialogs(), t, m, false); }, QStringLiteral("B0200"),
        QStringLiteral("master"), QString());
    if (liberado)
        return std::nullopt;
    return Aviso{QStringLiteral("Alerta"), QStringLiteral("Sem permissão para alterar o limite do cliente com cadastro defasado"),
                 QStringLiteral("valor.limite"), false};
}

bool TfrmCad_Clientes::contasEmAberto() { return dados().contasEmAberto(idCliente()); }

namespace {

// The customer as the register's routine takes it, from the record being typed.
partes::Cliente clienteDaFicha(const platform::db::Dataset& ds)
{
    // An absent column and a null one both give an empty text.
    const auto texto = [&ds](const char* coluna) {
        const platform::db::Field* f = ds.findField(QString::fromLatin1(coluna));
        return f && !f->isNull() ? f->asString() : QString();
    };
    partes::Cliente c;
    c.tipo = texto("tipo_cliente").trimmed().toUpper();
    c.nome = texto("nome");
    c.cpf = texto("cpf");
    // The table keeps the company number in `cgc`. Apart from the type, which is trimmed and put
    // in capitals, the texts go on as typed.
    c.cnpj = texto("cgc");
    c.inscricao = texto("inscricao");
    c.cep = texto("cep");
    c.endereco = texto("endereco");
    c.numero = texto("numero");
    c.bairro = texto("bairro");
    c.cidade = texto("cidade");
    c.uf = texto("uf");
    c.telefone1 = texto("telefone1");
    c.municipioIbge = texto("codigo_municipio_ibge");
    return c;
}

// Every stored column of a row being typed.
QVariantMap colunasDe(const platform::db::Dataset& ds)
{
    QVariantMap campos;
    // A satellite that is closed or not being typed gives an empty map.
    if (!ds.isActive() || !ds.isEditing())
        return campos;
    for (const platform::db::Field* f : ds.fields())
        if (!f->isCalculated())
            campos.insert(f->fieldName(), f->value());
    return campos;
}

} // namespace

// Returns true when the edit has ended, false when the save did not go through. False does not
// mean the edit is still open: a record changed elsewhere drops it, so the caller goes by the
// dataset's state afterwards. `id` comes in as the current customer and leaves with the new one's
// code.
bool TfrmCad_Clientes::gravaFicha(platform::db::Dataset& ds, QVariant& id)
{
    QString nome;
    platform::ui::clearInvalid(this);
    if (QWidget* vazio = campoObrigatorioVazio(nome)) {
        dialogs().alert(QStringLiteral("Erro"), QStringLiteral("O campo ") + nome + QStringLiteral(" é obrigatório"));
        platform::ui::markInvalid(vazio);
        bringToFront(vazio);
        return false;
    }
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente salvar?"), MessageIcon::Information,
                      DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::Yes)
        != DialogButton::Yes)
        return false;
    // The answer given, one short transaction: the row read again under its lock (a change saved
    // meanwhile at another workstation is not written over: the edit is dropped and the record shown
    // as it is now), then the record and its satellites, all or nothing.
    auto& dm = context().dmgeral;
    if (m_operacao != u"modifica") {
        // a new customer is written by the register's own routine, as the first day's set-up writes it
        const partes::NovoCadastro novo = partes::criaCliente(
            dm.UniConnection1, clienteDaFicha(ds), colunasDe(ds),
            {{QStringLiteral("clientes_cobranca"), colunasDe(qryClientes_Cobranca)},
             {QStringLiteral("clientes_credito"), colunasDe(qryClientes_Credito)},
             {QStringLiteral("clientes_valor_credito"), colunasDe(dados().qryClientes_Valor_Credito)}});
        // The rows are still open at this point, so the user can mend the named field and save
        // again.
        if (!novo.erro.isEmpty()) {
            mostra(Aviso{QStringLiteral("Erro"), novo.erro, novo.campo, false});
            return false;
        }
        // `criaCliente` has already written these rows; posting the window's copies would insert
        // them a second time, so they are cancelled, the customer included.
        for (Query* q : {&dados().qryClientes_Valor_Credito, &qryClientes_Cobranca, &qryClientes_Credito,
                         &dados().qryClientes_entrega})
            if (q->isActive() && q->isEditing())
                q->cancel();
        ds.cancel();
        // nothing of the window's is left to post: this only ends the edit
        m_edicao.grava(true, [] {});
        // The caller finds the customer by this code after the table is reopened.
        id = novo.codigo;
        habilita(false);
        habilita_navegacao(true);
        return true;
    }
    // Tells the handler below who refused: still false, the customer's own post failed or was not
    // reached; true, the failure came after it.
    bool fichaPostada = false;
    try {
        m_edicao.grava(false, [&] {
            ds.post();
            fichaPostada = true;
            for (Query* q : {&dados().qryClientes_Valor_Credito, &qryClientes_Cobranca, &qryClientes_Credito})
                if (q->isEditing())
                    q->post();
        });
    } catch (const shell::RegistroAlterado& e) {
        // The typed rows are dropped before `desfaz`, and `terminaEdicao` then reads the table
        // again, so the alert appears over the record as the other workstation left it.
        for (Query* q : {&dados().qryClientes_Valor_Credito, &qryClientes_Cobranca, &qryClientes_Credito,
                         &dados().qryClientes_entrega})
            if (q->isActive() && q->isEditing())
                q->cancel();
        abandonaEdicao();
        m_edicao.desfaz();
        m_anexosExcluidos.clear();
        terminaEdicao();
        dialogs().alert(QStringLiteral("Alerta"), e.mensagem());
        return false;
    } catch (const std::exception& e) {
        // The record itself refused: it stays in the edit for the user to mend.
        if (!fichaPostada)
            throw;
        // A satellite refused: nothing of the save stays.
        shell::LogRecord log;
        log.tipo = QStringLiteral("ERRO");
        log.tabela = QStringLiteral("CLIENTES");
        const QString credito = qryClientes_Credito.isActive() && !qryClientes_Credito.isEmpty()
                                    ? qryClientes_Credito.fieldByName(QStringLiteral("id_cliente")).asString()
                                    : QString();
        log.descricao = QStringLiteral("id_cliente ") + id.toString() + QStringLiteral(" id_cliente no credito")
                        + credito + QStringLiteral(" (aquele erro bizonho do cliente");
        try {
            const auto& login = dm.qryLogin;
            const QString usuario = login.isActive() && !login.isEmpty() && login.findField(QStringLiteral("NOME"))
                                        ? login.fieldByName(QStringLiteral("NOME")).asString()
                                        : QString();
            shell::gravaLog(context().separado, usuario, log);
        } catch (const std::exception&) {
            // the alert below still tells the user
        }
        // The customer is already posted in the dataset, so just the satellites have an edit to
        // cancel; `desfaz` deals with what is stored.
        for (Query* q : {&dados().qryClientes_Valor_Credito, &qryClientes_Cobranca, &qryClientes_Credito,
                         &dados().qryClientes_entrega})
            if (q->isEditing())
                q->cancel();
        m_edicao.desfaz();
        m_anexosExcluidos.clear();
        exibe_alerta(dialogs(), QStringLiteral("Alerta"), QStringLiteral("Erro ao gravar dados de crédito ") + shell::mensagemErro(e),
                     false);
        // The edit is over although nothing was kept, hence the true below: `btnSalvarClick` goes
        // on to `terminaEdicao`, which reads the stored values back into the window.
        habilita(false);
        habilita_navegacao(true);
        return true;
    }
    // `btnModificarClick` opened this row for editing, but the save does not post it. The edit
    // ends here, before the delivery addresses are read again.
    if (dados().qryClientes_entrega.isEditing())
        dados().qryClientes_entrega.cancel();
    // A deleted file cannot be brought back by undoing, so the attachments leave the disk just
    // after the save has succeeded. The refusal branches above empty the list without removing
    // anything.
    for (const QString& arquivo : std::as_const(m_anexosExcluidos))
        QFile::remove(arquivo);
    m_anexosExcluidos.clear();
    // The refresh reads the stored values and may move the cursor; the bookmark returns to the
    // saved customer.
    const platform::db::Bookmark marca = ds.bookmark();
    ds.refresh();
    ds.gotoBookmark(marca);
    habilita(false);
    habilita_navegacao(true);
    return true;
}

void TfrmCad_Clientes::btnSalvarClick()
{
    platform::db::Dataset* ds = tabela();
    if (!ds || !ds->isEditing())
        return;
    auto& dm = context().dmgeral;
    // The editor being typed in writes its text before the checks read the record.
    if (QWidget* f = focusWidget(); f && isAncestorOf(f)) {
        // The focus-out event still reaches the editor and makes it write its text; the blocker
        // holds back just the signals it would send.
        const QSignalBlocker block(f);
        f->clearFocus();
    }
    try {
        // Before the checks, because it changes the record they read. On failure the edit stays
        // open with nothing posted.
        guardaSenha();
    } catch (const platform::crypto::CryptoError& e) {
        dialogs().showMessage(e.message());
        return;
    }
    // Handed over as functions, not as results: `regraLimite` can show an alert and ask for a
    // release, which must not happen before the chain of rules gets to it.
    ConsultasGravacao consultas;
    consultas.regraLimite = [this] { return regraLimite(); };
    consultas.contasEmAberto = [this] { return contasEmAberto(); };
    if (std::optional<Aviso> falha = cadeiaGravacao(ficha(), consultas)) {
        mostra(*falha);
        return;
    }
    // After the checks, so a refused save leaves the column as it was.
    ds->fieldByName(QStringLiteral("atualizado_site")).clear();
    // Worked out now, while the typed rows are still in the datasets; `gravaFicha` cancels or
    // refreshes them. The label is filled later, when the save is known to have ended the edit.
    const QStringList faltas = faltasParaNfe(ficha());
    QVariant id = idCliente();
    if (!gravaFicha(*ds, id))
        return;
    if (ds->state() == DatasetState::Browse)
        mostraFaltasNfe(faltas);
    if (ds->state() == DatasetState::Browse) {
        terminaEdicao();
        // `terminaEdicao` returns to the record that was under the cursor, which after a new
        // customer need not be the one just saved.
        if (!id.isNull())
            dm.qryClientes.locate(QStringLiteral("id_cliente"), id);

        // The main address becomes a delivery address unless one of them already is it.
        const std::optional<QVariantList> principal = dados().enderecoPrincipal(id);
        if (principal) {
            auto& entrega = dados().qryClientes_entrega;
            dados().abreDoCliente(entrega, id);
            // The values come in the order of `campos` below: 1 is the number, 2 the complement
            // and 4 the CEP. A change in the order of one must be made in the other.
            const QVariantList& cliente = *principal;
            // Compared and stored as digits: 01310-100 becomes 01310100.
            const QString cep = platform::digitsOf(cliente[4].toString());
            const QString numero = cliente[1].toString().trimmed();
            const QString complemento = cliente[2].toString().trimmed();
            auto copia = [&] {
                entrega.fieldByName(QStringLiteral("id_cliente")).setValue(id);
                const char* campos[] = {"endereco", "numero", "complemento", "bairro", "cep", "cidade", "uf",
                                        "codigo_municipio_ibge"};
                for (int i = 0; i < 8; ++i) {
                    QVariant v = cliente[i];
                    if (i == 4)
                        v = cep;
                    // A null stays null instead of turning into an empty text.
                    entrega.fieldByName(QString::fromLatin1(campos[i])).setValue(v.isNull() ? v : QVariant(v.toString().trimmed()));
                }
                entrega.post();
            };
            if (!entrega.isEmpty()) {
                QList<EnderecoEntrega> entregas;
                const int fc = entrega.fieldByName(QStringLiteral("cep")).index();
                const int fn = entrega.fieldByName(QStringLiteral("numero")).index();
                const int fo = entrega.fieldByName(QStringLiteral("complemento")).index();
                // Reads by row number without moving the cursor, so the `edit` further down acts
                // on the row that was current when the set was opened.
                for (int r = 0; r < entrega.recordCount(); ++r)
                    entregas.append({entrega.valueAt(r, fc).toString(), entrega.valueAt(r, fn).toString(),
                                     entrega.valueAt(r, fo).toString()});
                // Postal code, number and complement decide whether it is the same address; the
                // street name is not passed. With equal CEP and number, "AP 12" and "AP 14" count
                // as different addresses and the user is asked.
                const bool igual = enderecoJaEntrega(entregas, {cep, numero, complemento});
                if (!igual
                    && dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja alterar o endereço de entrega do cliente?"),
                                     MessageIcon::Question, DialogButtons(DialogButton::Yes) | DialogButton::No)
                           == DialogButton::Yes) {
                    entrega.edit();
                    copia();
                }
            } else {
                // With no delivery address on record there is nothing to overwrite, so the main
                // one is copied without asking.
                entrega.append();
                copia();
            }
        }
        pesq();
    }
    // Goes by the actual state, so the satellite buttons stay off if the record is still being
    // edited.
    habilitaSatelites(!inserindoOuAlterando());
    if (!inserindoOuAlterando()) {
        edt1->clear();
        edt3->clear();
    }
    dbmmoOBSERVACAO->setReadOnly(!inserindoOuAlterando());
}

void TfrmCad_Clientes::btnCancelaClick()
{
    auto& dm = context().dmgeral;
    TfrmCad_Modelo::btnCancelaClick();
    platform::db::Dataset* ds = tabela();
    // The base class cancels first. If it left the record in the edit, or no edit was started by
    // this window, there is nothing to undo here.
    if (ds && ds->state() == DatasetState::Browse && m_emEdicao) {
        for (Query* q : {&dados().qryClientes_entrega, &qryClientes_Cobranca, &qryClientes_Credito,
                         &dados().qryClientes_Valor_Credito})
            if (q->isActive() && q->isEditing())
                q->cancel();
        // Read before `terminaEdicao` moves the cursor. A cancelled new customer has no stored
        // record to return to, so its id is left out.
        const QVariant id = m_operacao == u"modifica" ? idCliente() : QVariant();
        m_edicao.desfaz();
        // The files marked for removal stay on disk, as their rows are back in the register.
        m_anexosExcluidos.clear();
        terminaEdicao();
        if (!id.isNull())
            dm.qryClientes.locate(QStringLiteral("id_cliente"), id);
        pesq();
        habilitaSatelites(true);
        edt1->clear();
        edt3->clear();
    }
    dbmmoOBSERVACAO->setReadOnly(true);
}

void TfrmCad_Clientes::btnExcluirClick()
{
    const QVariant id = idCliente();
    if (id.isNull())
        return;
    auto& dm = context().dmgeral;
    // Asked before the transaction starts, so a customer that must stay is refused with its reason
    // and nothing has been touched.
    if (std::optional<Aviso> recusa = recusaExclusao(dm.UniConnection1, id.toInt())) {
        exibe_alerta(dialogs(), recusa->titulo, recusa->mensagem, false);
        return;
    }
    try {
        platform::db::Transaction transacao(dm.UniConnection1);
        // The satellites go first, since their rows refer to the customer. They share its
        // transaction, so they come back if the customer is not deleted.
        excluiSatelites(dm.UniConnection1, id.toInt());
        TfrmCad_Modelo::btnExcluirClick();
        // The base class does not report whether it deleted, so the id is looked up again: a null
        // answer means the record is gone. Otherwise the rollback restores the satellites.
        const bool excluido = dm.qryClientes.lookup(QStringLiteral("id_cliente"), id, QStringLiteral("id_cliente")).isNull();
        if (excluido && dm.UniConnection1.inTransaction()) {
            transacao.commit();
            exibe_alerta(dialogs(), QStringLiteral("Atenção"), QStringLiteral("Cliente excluido com sucesso"), false);
        } else {
            transacao.rollback();
        }
    } catch (const std::exception& e) {
        exibe_alerta(dialogs(), QStringLiteral("Alerta"), QString::fromUtf8(e.what()), false);
    }
    // Run on each outcome past the refusal, so the tabs match the customer now under the cursor,
    // be it the next one or the one that stayed.
    pesq();
}

} // namespace kiv::registers::clientes::ui
