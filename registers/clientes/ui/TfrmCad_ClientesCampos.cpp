/*
 * Reacts when the user leaves an editor of the customer record or clicks a helper button beside
 * one: it checks the value, warns and returns the focus, or fills and enables the fields that
 * depend on it. The main address runs postal code, then city, then IBGE municipality code, and
 * m_cidadeIbge remembers the city last looked up so that an unchanged one is not searched again.
 * On the credit page a filled name or company opens its group of editors, and an empty one closes
 * it or moves on to the next tab. Editors are found by name through editor(), with the prefixes
 * "credito." and "cobranca.". m_operacao tells the duplicate searches whether the customer is new.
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

// ---- field exits

void TfrmCad_Clientes::dbedtNOMEExit()
{
    platform::db::Dataset* ds = tabela();
    if (!ds || !ds->isActive())
        return;
    const QString nome = dbedtNOME->text();
    if (inserindoOuAlterando() && vazio(nome)) {
        exibe_alerta(dialogs(), QStringLiteral("Erro"), obrigatorio(QStringLiteral("clientes.nome")), false);
        dbedtNOME->setFocus();
        return;
    }
    // A new customer goes straight to the duplicate search; with another operation the dataset
    // must really be in Edit, so walking through the name while browsing searches nothing.
    const bool novo = m_operacao == u"novo";
    if (!novo && ds->state() != DatasetState::Edit)
        return;
    // The customer's own id goes along with the new/modify flag, so the search can tell this
    // record from the others. A result marked simples is shown as a plain message, any other as an
    // alert with its title; neither takes the focus back, so a repeated name does not hold the
    // user in the field.
    if (auto a = duplicado(context().dmgeral.UniConnection1, QStringLiteral("nome"), nome.trimmed(), novo,
                           idCliente().toInt()))
        a->simples ? dialogs().showMessage(a->mensagem) : exibe_alerta(dialogs(), a->titulo, a->mensagem, false);
}

// A disabled editor is skipped, because the user could not fill it and the focus could not return
// to it. The test reads the text on screen, not the dataset field.
void TfrmCad_Clientes::dbedtObrigatorioExit(DbEdit* e)
{
    if (!inserindoOuAlterando() || !e || !e->isEnabled())
        return;
    if (vazio(e->text())) {
        exibe_alerta(dialogs(), QStringLiteral("Erro"), kObrigatorio, false);
        e->setFocus();
    }
}

void TfrmCad_Clientes::dbedtCIDADEExit()
{
    // The municipality's IBGE code follows the city typed (the saving names it when it is still missing).
    if (!inserindoOuAlterando())
        return;
    platform::db::Dataset* ds = tabela();
    const QString cidade = ds->fieldByName(QStringLiteral("cidade")).asString().trimmed();
    // Tabbing through an unchanged city ends here, which keeps the lookup and its possible
    // selection window from running on each exit.
    if (cidade.isEmpty() || cidade == m_cidadeIbge)
        return;
    preencheMunicipio();
}

// Looks up the code by state and city and stores the result even when it is empty, so a code from
// a previous city does not stay beside the new one. Shared by the city exit, the postal code exit
// and the postal code search.
void TfrmCad_Clientes::preencheMunicipio()
{
    platform::db::Dataset* ds = tabela();
    QString codigo;
    // Remembered before the lookup, so a city that was searched without success is not searched
    // again on the next exit either.
    m_cidadeIbge = ds->fieldByName(QStringLiteral("cidade")).asString().trimmed();
    shell::busca_codigo_ibge(context().dmgeral, ds->fieldByName(QStringLiteral("uf")).asString().trimmed(), m_cidadeIbge,
                             codigo, consultas::ui::consultaMunicipio(context()));
    ds->fieldByName(QStringLiteral("codigo_municipio_ibge")).setAsString(codigo);
}

// Checks the code first, then copies the address found for it into the record, and only then looks
// up the municipality, since that search reads the uf and cidade just written.
void TfrmCad_Clientes::dbedtCEPExit()
{
    if (!inserindoOuAlterando())
        return;
    platform::db::Dataset* ds = tabela();
    const QString cep = platform::digitsOf(ds->fieldByName(QStringLiteral("cep")).asString());
    if (auto a = saidaCep(cep)) {
        exibe_alerta(dialogs(), a->titulo, a->mensagem, false);
        dbedtCEP->setFocus();
        return;
    }
    // Eight zeros that passed the check above stand for no address to search: the address already
    // typed stays untouched.
    if (cep == u"00000000")
        return;
    // Without an address for the code nothing was copied, so the municipality stays as it was too.
    if (!shell::preencheEndereco(context().dmgeral.UniConnection1, cep, *ds, {}, shell::ValorCep::Aparado))
        return;
    preencheMunicipio();
}

void TfrmCad_Clientes::dbedtCPFExit()
{
    if (!inserindoOuAlterando())
        return;
    platform::db::Dataset* ds = tabela();
    const QString cpf = platform::digitsOf(ds->fieldByName(QStringLiteral("cpf")).asString());
    // The placeholder for a customer without a document skips both the check and the duplicate
    // search; otherwise the second customer using it would be reported as a duplicate.
    if (cpf == kCpfSemDocumento)
        return;
    // The customer type goes into the check along with the digits. A refused number returns before
    // the duplicate search, so the user gets one message at a time.
    if (auto a = saidaCpf(cpf, ds->fieldByName(QStringLiteral("tipo_cliente")).asString())) {
        exibe_alerta(dialogs(), a->titulo, a->mensagem, false);
        dbedtCPF->setFocus();
        return;
    }
    avisaDuplicado(QStringLiteral("cpf"), cpf, dbedtCPF);
}

void TfrmCad_Clientes::dbedtCGCExit()
{
    if (!inserindoOuAlterando())
        return;
    platform::db::Dataset* ds = tabela();
    const QString cgc = platform::digitsOf(ds->fieldByName(QStringLiteral("cgc")).asString());
    // As with the CPF, the placeholder may be shared by several customers and is neither checked
    // nor searched.
    if (cgc == kCnpjSemDocumento)
        return;
    if (auto a = saidaCnpj(cgc)) {
        exibe_alerta(dialogs(), a->titulo, a->mensagem, false);
        dbedtCGC->setFocus();
    }
    avisaDuplicado(QStringLiteral("cgc"), cgc, dbedtCGC);
}

// Only warns and returns the focus; the value stays in the field. Callers pass the digits without
// punctuation and have already made sure that an edit is running.
void TfrmCad_Clientes::avisaDuplicado(const QString& coluna, const QString& valor, QWidget* foco)
{
    const bool novo = m_operacao == u"novo";
    if (auto a = duplicado(context().dmgeral.UniConnection1, coluna, valor, novo, idCliente().toInt())) {
        exibe_alerta(dialogs(), a->titulo, a->mensagem, false);
        foco->setFocus();
    }
}

void TfrmCad_Clientes::dbedtINSCRICAOExit()
{
    if (!inserindoOuAlterando())
        return;
    platform::db::Dataset* ds = tabela();
    platform::db::Field& f = ds->fieldByName(QStringLiteral("inscricao"));
    // The spelling typed by hand is replaced by the register's own constant before the check. f
    // refers to the field itself, so the check below already reads the replaced value.
    if (f.asString().trimmed() == u"NAO CONTRIBUINTE")
        f.setAsString(kNaoContribuinte);
    if (auto a = saidaInscricao(f.asString(), ds->fieldByName(QStringLiteral("uf")).asString())) {
        exibe_alerta(dialogs(), a->titulo, a->mensagem, false);
        dbedtINSCRICAO->setFocus();
    }
}

// Removes the display mask while the number is edited, since the mask depends on the digits and
// they may change. The reload makes the editor show the field without it; dbedtTelefoneExit puts a
// mask back.
void TfrmCad_Clientes::dbedtTelefoneEnter(DbEdit* e)
{
    if (platform::db::Field* f = e->field()) {
        f->setEditMask(QString());
        e->reload();
    }
}

// The number is checked only during an edit, but the mask is set in either case, because
// dbedtTelefoneEnter removed it even if the user was just browsing. principal is handed to the
// check, which can treat the main telephone differently from the others.
void TfrmCad_Clientes::dbedtTelefoneExit(DbEdit* e, bool principal)
{
    platform::db::Field* f = e->field();
    if (!f)
        return;
    const QString digitos = platform::digitsOf(f->asString());
    if (inserindoOuAlterando()) {
        if (auto a = saidaTelefone(digitos, principal)) {
            exibe_alerta(dialogs(), a->titulo, a->mensagem, false);
            e->setFocus();
        }
    }
    f->setEditMask(shell::mascara_telefone(digitos));
    e->reload();
}

// Only tells the user: the focus is not pulled back, and the test also runs outside an edit.
void TfrmCad_Clientes::comboObrigatorioExit(DbComboBox* box, const QString& mensagem)
{
    if (box->currentText().trimmed().isEmpty())
        dialogs().showMessage(mensagem);
}


// The order of the tests matters: the search window opens only during an edit, and consultaCep may
// be empty, so it is tested before it is called. When it returns true the chosen row is current in
// qryCep and is copied from there.
void TfrmCad_Clientes::btnCepIndetificacaoClick()
{
    if (!inserindoOuAlterando() || !m_servicos.consultaCep || !m_servicos.consultaCep())
        return;
    if (!shell::copiaCepConsultado(context().dmgeral.qryCep, *tabela(), {}, shell::ValorCep::Aparado))
        return;
    preencheMunicipio();
}

// Searches at the user's request even when the city has not changed. Unlike preencheMunicipio, an
// empty result is reported and the code already stored is kept.
void TfrmCad_Clientes::btn1Click()
{
    if (!inserindoOuAlterando())
        return;
    platform::db::Dataset* ds = tabela();
    QString codigo;
    shell::busca_codigo_ibge(context().dmgeral, ds->fieldByName(QStringLiteral("uf")).asString().trimmed(),
                             ds->fieldByName(QStringLiteral("cidade")).asString().trimmed(), codigo,
                             consultas::ui::consultaMunicipio(context()));
    if (codigo.isEmpty()) {
        exibe_alerta(dialogs(), QStringLiteral("Alerta"), QStringLiteral("Município não cadastrado"), false);
        return;
    }
    ds->fieldByName(QStringLiteral("codigo_municipio_ibge")).setAsString(codigo);
}

// ---- credit page

void TfrmCad_Clientes::dblkcbbSTATUSClick()
{
    // The data change handler is run by hand first, so that edtVenda is read only after it has
    // reacted to the new status.
    dsValor_Credito->onDataChange(nullptr);
    auto& v = dados().qryClientes_Valor_Credito;
    // A status that does not allow sales takes the credit limit to zero, but only if the credit
    // row is already being edited; a click does not open an edit by itself.
    if (v.isEditing() && edtVenda->text() == u"NAO")
        v.fieldByName(QStringLiteral("limite")).setAsInteger(0);
}

void TfrmCad_Clientes::dbedtLIMITEExit()
{
    auto& v = dados().qryClientes_Valor_Credito;
    // An empty dataset is accepted only while a row is being inserted; otherwise there is no limit
    // to read.
    if (!v.isActive() || (v.isEmpty() && !v.isEditing()))
        return;
    const platform::db::Field& limite = v.fieldByName(QStringLiteral("limite"));
    // The rule gets the text typed, whether the stored limit is null or zero, and whether the
    // status allows sales, which is anything but "NAO". It answers with a warning, a list of
    // fields to clear, or both.
    const SaidaLimite saida =
        saidaLimite(dbedtLIMITE->text(), limite.isNull() || limite.asDecimal().isZero(), edtVenda->text() != u"NAO");
    if (saida.aviso) {
        exibe_alerta(dialogs(), saida.aviso->titulo, saida.aviso->mensagem, false);
        dbedtLIMITE->setFocus();
    }
    // Runs after a warning as well, since the two parts of the answer are independent.
    if (v.isEditing())
        for (const QString& c : saida.limpa)
            v.fieldByName(c).clear();
}

// Reads the text of the box and also runs outside an edit; a refused value stays as typed and only
// the focus returns.
void TfrmCad_Clientes::dbedtDescontoExit(DbEdit* e)
{
    if (!descontoInteiroValido(e->text())) {
        exibe_alerta(dialogs(), QStringLiteral("Campo Inválido"), QStringLiteral("Por favor insira um valor entre 0 e 100"),
                     false);
        e->setFocus();
    }
}

void TfrmCad_Clientes::btn18Click()
{
    if (!inserindoOuAlterando())
        return;
    // Both limits of the range must be typed; a blank one is refused here, before the text is
    // parsed as a number.
    if (dblkcbbCONDICAO->keyValue().isNull() || edt1->text().trimmed().isEmpty() || edt3->text().trimmed().isEmpty()) {
        dialogs().showMessage(QStringLiteral("Não pode haver campos em branco!"));
        dblkcbbCONDICAO->setFocus();
        return;
    }
    // The decimal separator is the comma, so "99999,99" is read as 99999.99.
    const Decimal inicial = Decimal::parse(edt1->text().trimmed(), QLatin1Char(','));
    const Decimal final_ = Decimal::parse(edt3->text().trimmed(), QLatin1Char(','));
    // On the edit's connection: "Cancelar" takes the row away with the rest of the edit.
    insereCondicao(*qryClientes_Condicao.connection(), idCliente(), dblkcbbCONDICAO->keyValue(), inicial, final_);
    // The row was written directly to the database and not through this dataset, so the grid shows
    // it only after a refresh. The boxes then return to the widest range, 0 to 99999,99.
    qryClientes_Condicao.refresh();
    edt1->setText(QStringLiteral("0"));
    edt3->setText(QStringLiteral("99999,99"));
}

void TfrmCad_Clientes::btn19Click()
{
    if (!inserindoOuAlterando() || !qryClientes_Condicao.isActive() || qryClientes_Condicao.isEmpty())
        return;
    if (!confirmaExclusao(dialogs()))
        return;
    // Deleted on the same connection as the insert in btn18Click, so cancelling the edit brings
    // the row back. The id comes from the row current in the grid.
    apagaCondicao(*qryClientes_Condicao.connection(), qryClientes_Condicao.fieldByName(QStringLiteral("id_cliente_condicao")).value());
    qryClientes_Condicao.refresh();
}

// campos names the target columns in a fixed order: street, district, city, state. If the code is
// not found, limpaSemCep decides between emptying these four and leaving the row alone; nothing is
// written unless destino is already in an edit.
void TfrmCad_Clientes::preencheCep(platform::db::Dataset& destino, const QString& cep, const QStringList& campos,
                                   bool limpaSemCep)
{
    Query q(context().dmgeral.UniConnection1);
    shell::abreCep(q, platform::digitsOf(cep));
    if (q.isEmpty() && !limpaSemCep)
        return;
    if (!destino.isEditing())
        return;
    if (q.isEmpty()) {
        for (const QString& campo : campos.mid(0, 4))
            destino.fieldByName(campo).setValue(QVariant());
        return;
    }
    const shell::CamposEndereco onde {QString(), campos.value(0), campos.value(1), campos.value(2), campos.value(3)};
    shell::copiaEndereco(q, destino, onde, shell::ValorCep::Aparado);
}

void TfrmCad_Clientes::dbedtCEP2Exit()
{
    auto& b = qryClientes_Cobranca;
    // Without a billing row, existing or being inserted, there is no code to read.
    if (!b.isActive() || (b.isEmpty() && !b.isEditing()))
        return;
    const QString cep = platform::digitsOf(b.fieldByName(QStringLiteral("cep")).asString());
    // Each name here needs an editor registered under "cobranca.", since the loops below use the
    // result of editor() without testing for null.
    const QStringList campos = {QStringLiteral("endereco"), QStringLiteral("numero"), QStringLiteral("complemento"),
                                QStringLiteral("cidade"), QStringLiteral("bairro"), QStringLiteral("uf"),
                                QStringLiteral("telefone1"), QStringLiteral("telefone2"), QStringLiteral("fax")};
    if (cep.isEmpty()) {
        for (const QString& c : campos)
            editor(QStringLiteral("cobranca.") + c)->setEnabled(false);
        btnSalvarClick();
        return;
    }
    preencheCep(b, cep, {QStringLiteral("endereco"), QStringLiteral("bairro"), QStringLiteral("cidade"), QStringLiteral("uf")},
                false);
    // The editors open even when the code was not found: preencheCep then left the row unchanged
    // and the user types the address.
    for (const QString& c : campos)
        editor(QStringLiteral("cobranca.") + c)->setEnabled(inserindoOuAlterando());
    if (inserindoOuAlterando())
        editor(QStringLiteral("cobranca.endereco"))->setFocus();
}

// The text of the editor decides, not the stored field. campos must not be empty, because its
// first entry receives the focus, and each name needs a registered editor. Callers use the result
// to clear the group or move to another tab when campo is blank.
bool TfrmCad_Clientes::liberaCampos(const QString& campo, const QStringList& campos)
{
    auto* e = static_cast<DbEdit*>(editor(QStringLiteral("credito.") + campo));
    const bool filled = e && !vazio(e->text());
    for (const QString& c : campos)
        editor(QStringLiteral("credito.") + c)->setEnabled(filled && inserindoOuAlterando());
    if (filled)
        editor(QStringLiteral("credito.") + campos.first())->setFocus();
    return filled;
}

void TfrmCad_Clientes::dbedtEMPRESAExit()
{
    // Without an employer its fields are disabled and the user goes straight to the spouse tab.
    if (!liberaCampos(QStringLiteral("empresa"), kEmpregador))
        pgcCredito->setCurrentWidget(tsConjuge);
}

// The suffix builds all the column names: "_empresa" reads cep_empresa and fills endereco_empresa,
// bairro_empresa, cidade_empresa and uf_empresa. An empty code is reported, but the focus is not
// returned.
void TfrmCad_Clientes::saidaCepCredito(const QString& sufixo, bool limpaSemCep)
{
    if (!inserindoOuAlterando())
        return;
    auto& c = qryClientes_Credito;
    const QString cep = platform::digitsOf(c.fieldByName(QStringLiteral("cep") + sufixo).asString());
    if (cep.isEmpty())
        exibe_alerta(dialogs(), QStringLiteral("Erro"), kObrigatorio, false);
    preencheCep(c, cep,
                {QStringLiteral("endereco") + sufixo, QStringLiteral("bairro") + sufixo,
                 QStringLiteral("cidade") + sufixo, QStringLiteral("uf") + sufixo},
                limpaSemCep);
}

void TfrmCad_Clientes::dbedtCEP_EMPRESAExit()
{
    // A code that is not found empties the employer's address, so the old one does not stay beside
    // the new code; the spouse's exit passes false and keeps what is there.
    saidaCepCredito(QStringLiteral("_empresa"), true);
}

void TfrmCad_Clientes::dbedtNOME_CONJUGEExit()
{
    if (liberaCampos(QStringLiteral("nome_conjuge"), kConjuge))
        return;
    // liberaCampos has closed only the spouse's own fields; without a spouse the spouse's employer
    // must be closed too.
    for (const QString& c : kEmpregadorConjuge)
        editor(QStringLiteral("credito.") + c)->setEnabled(false);
    auto& cr = qryClientes_Credito;
    if (!cr.isEditing())
        return;
    // Both groups are emptied, so that data of a removed spouse is not saved behind disabled
    // editors.
    for (const QStringList* lista : {&kConjuge, &kEmpregadorConjuge})
        for (const QString& c : *lista)
            cr.fieldByName(c).clear();
}

void TfrmCad_Clientes::dbedtCPF_CONJUGEExit()
{
    if (!inserindoOuAlterando())
        return;
    auto* e = editor(QStringLiteral("credito.cpf_conjuge"));
    const QString cpf = platform::digitsOf(qryClientes_Credito.fieldByName(QStringLiteral("cpf_conjuge")).asString());
    // The placeholder for no document is accepted before the validity check. An empty field is
    // not: it gets its own message below.
    if (cpf == kCpfSemDocumento)
        return;
    if (cpf.isEmpty()) {
        exibe_alerta(dialogs(), QStringLiteral("Alerta"), QStringLiteral("Campo com preenchimento obrigatório"), false);
        e->setFocus();
    } else if (!cpfValido(cpf)) {
        exibe_alerta(dialogs(), QStringLiteral("Alerta"), QStringLiteral("Campo CPF inválido"), false);
        e->setFocus();
    }
}

void TfrmCad_Clientes::dbedtEMPRESA_CONJUGEExit()
{
    if (liberaCampos(QStringLiteral("empresa_conjuge"), kEmpregadorConjuge))
        return;
    auto& cr = qryClientes_Credito;
    // liberaCampos has already disabled these fields; clearing them keeps the former employer out
    // of the record. The user then continues on the references tab.
    if (cr.isEditing())
        for (const QString& c : kEmpregadorConjuge)
            cr.fieldByName(c).clear();
    pgcCredito->setCurrentWidget(tsReferencias);
}

void TfrmCad_Clientes::dbedtCEP_CONJUGEExit()
{
    // The spouse's own postal code, never the employer's.
    saidaCepCredito(QStringLiteral("_conjuge"), false);
}

void TfrmCad_Clientes::dbedtReferenciaExit(int referencia)
{
    // References count from 1, so reference 1 reads entry 0. The argument must be at least 1: zero
    // would turn into a huge index in the cast.
    const auto& [nome, campos] = kReferencias[static_cast<size_t>(referencia - 1)];
    auto* e = static_cast<DbEdit*>(editor(QStringLiteral("credito.") + QString::fromLatin1(nome)));
    // A blank name leaves the editors of this reference as they are; this exit neither disables
    // nor clears them.
    if (vazio(e->text()))
        return;
    for (const QString& c : campos)
        editor(QStringLiteral("credito.") + c)->setEnabled(inserindoOuAlterando());
    editor(QStringLiteral("credito.") + campos[0])->setFocus();
}

} // namespace kiv::registers::clientes::ui
