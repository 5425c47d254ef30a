/*
 * Runs the behaviour the party register windows share: the list filtered by the active flag, the
 * checks made on leaving a field, values fetched from other windows, and the save with its
 * follow-up. The VariantePartes value supplies the table, the name column, the messages and which
 * checks apply. ligaCampos attaches the exit handlers and the refresh of phone masks to the
 * editors, and most handlers do nothing unless a record is being edited. A save writes pending
 * editor text, validates, calls the base window's save and then, if the active flag changed, deals
 * with the customers linked to the record.
 */
#include "registers/partes/TfrmCad_Partes.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Globals.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/ui/TfrmConsulta_CEP.h"

#include <QCheckBox>

namespace kiv::registers::partes {

using platform::db::DatasetState;
using platform::db::Query;
using platform::ui::DbEdit;

TfrmCad_Partes::TfrmCad_Partes(VariantePartes variante, shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent), m_variante(std::move(variante))
{
    chk1 = new QCheckBox(QStringLiteral("Mostrar Inativos"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    // Clicking a box that takes no focus leaves it in the current editor, so the click does not
    // set off that editor's exit handler.
    chk1->setFocusPolicy(Qt::NoFocus);
    connect(chk1, &QCheckBox::clicked, this, [this] { platform::ui::guarded(this, [this] { chk1Click(); }); });
}

// Defined here because deleting the window held in m_consultaCep needs its complete type, which
// this file includes.
TfrmCad_Partes::~TfrmCad_Partes() = default;

Query& TfrmCad_Partes::query() const
{
    // The cast is unchecked: tabela() must be set and must be a Query. Handlers call editando()
    // first, which tests for null.
    return *static_cast<Query*>(tabela());
}

bool TfrmCad_Partes::editando() const
{
    return tabela() && tabela()->isEditing();
}

void TfrmCad_Partes::alerta(const QString& mensagem, QWidget* foco)
{
    // The focus moves only after the message call returns; with no `foco` it stays where it is.
    shell::exibe_alerta(dialogs(), QStringLiteral("Alerta"), mensagem, false);
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
}

// "SIM" or "NAO" filters the list by the flag; an empty text reads the whole table and leaves out
// both the clause and its parameter.
void TfrmCad_Partes::recarrega(const QString& ativo)
{
    Query& q = query();
    q.close();
    QString sql = QStringLiteral("select * from ") + m_variante.tabela;
    if (!ativo.isEmpty())
        sql += QStringLiteral(" where ativo = :ativo");
    q.setSql(sql);
    if (!ativo.isEmpty())
        q.setParam(QStringLiteral("ativo"), ativo);
    q.open();
    aposAbrir();
    // The order is set once the query is open, and first() follows it so that the cursor rests on
    // the first record by name, not on the first one read.
    q.setIndexFieldNames(m_variante.campoNome);
    q.first();
}

void TfrmCad_Partes::localiza()
{
    QString& localizar = shell::globals().codigo_localizar;
    if (!localizar.isEmpty()) {
        bool ok = false;
        const int codigo = localizar.toInt(&ok);
        if (ok)
            query().locate(QStringLiteral("codigo"), codigo);
    }
    // Cleared whether or not a record was found, so the same request cannot move the cursor at a
    // later opening.
    localizar.clear();
}

// Call it after the editors are created: a null editor is skipped, and so is one whose check the
// variant turns off. `ultimo` is the control whose exit saves the record.
void TfrmCad_Partes::ligaCampos(const QList<DbEdit*>& telefones, QWidget* ultimo)
{
    using platform::ui::onEnter;
    using platform::ui::onExit;
    if (dbedtCEP)
        onExit(dbedtCEP, [this] { dbedtCEPExit(); });
    for (DbEdit* t : telefones) {
        onEnter(t, [this, t] { telefoneEnter(t); });
        onExit(t, [this, t] { telefoneExit(t); });
    }
    if (dbedtCGC && m_variante.cnpjValida)
        onExit(dbedtCGC, [this] { dbedtCGCExit(); });
    if (dbedtCPF && m_variante.cpf != VariantePartes::Cpf::Nenhum)
        onExit(dbedtCPF, [this] { dbedtCPFExit(); });
    if (dbedtINSCRICAO && m_variante.inscricao)
        onExit(dbedtINSCRICAO, [this] { dbedtINSCRICAOExit(); });
    if (dbedtNome)
        onExit(dbedtNome, [this] { dbedtNomeExit(); });
    if (ultimo)
        onExit(ultimo, [this] { ultimoCampoExit(); });
    // Masks follow the record shown.
    auto anterior = dsTabela->onDataChange;
    // The lambda holds its own copies of the phone list and of the previous handler, because both
    // must outlive this call. The previous handler runs first, so what the base window or an
    // earlier caller attached keeps working.
    dsTabela->onDataChange = [this, telefones, anterior](platform::db::Field* f) {
        if (anterior)
            anterior(f);
        // Masks are recalculated only on calls that name no field and outside editing; otherwise
        // the mask telefoneEnter removed would return while the user types.
        if (f || !tabela() || !tabela()->isActive() || tabela()->isEditing())
            return;
        for (DbEdit* t : telefones)
            mascaraTelefone(t);
    };
}

void TfrmCad_Partes::dbedtCEPExit()
{
    if (!editando())
        return;
    const QString texto = apenas_digitos(dbedtCEP->text());
    if (!valida_documento(texto, Documento::CEP)) {
        alerta(QStringLiteral("Campo CEP inválido"), dbedtCEP);
        return;
    }
    Query cep(context().dmgeral.UniConnection1, QStringLiteral("select * from cep where cep = :cep"));
    // The search uses the code as formata_cep writes it with "add"; btnCepClick does the reverse
    // with "retira" when it copies a code into the record.
    cep.setParam(QStringLiteral("cep"), shell::formata_cep(texto, QStringLiteral("add")));
    cep.open();
    // An unknown code leaves the address as typed; a known one overwrites all four fields below.
    if (cep.isEmpty())
        return;
    for (const char* campo : {"endereco", "bairro", "cidade", "uf"})
        query().fieldByName(QString::fromLatin1(campo)).setValue(cep.fieldByName(QString::fromLatin1(campo)).value());
}

void TfrmCad_Partes::btnCepClick()
{
    if (!editando())
        return;
    // Created at the first use and kept, so later clicks show the same window again.
    if (!m_consultaCep)
        m_consultaCep = std::make_unique<shell::ui::TfrmConsulta_CEP>(context().dmgeral, this);
    mostraModal(*m_consultaCep);
    // The choice comes back through the shared qryCep, on its current row, and not from the window
    // itself. A closed or empty query or a null code leaves the record untouched.
    Query& q = context().dmgeral.qryCep;
    if (!q.isActive() || q.isEmpty())
        return;
    const platform::db::Field* cep = q.findField(QStringLiteral("cep"));
    if (!cep || cep->isNull())
        return;
    query().fieldByName(QStringLiteral("cep")).setValue(shell::formata_cep(cep->asString(), QStringLiteral("retira")));
    // The state stays as it was.
    for (const char* campo : {"endereco", "bairro", "cidade"})
        query().fieldByName(QString::fromLatin1(campo)).setValue(q.fieldByName(QString::fromLatin1(campo)).value());
}

void TfrmCad_Partes::mascaraTelefone(DbEdit* editor)
{
    platform::db::Field* f = editor->field();
    if (!f)
        return;
    // The mask depends on the number stored, so it is chosen again for each record; the editor is
    // reloaded only when the mask really differs.
    const QString mascara = shell::mascara_telefone(f->asString().trimmed());
    if (f->editMask() != mascara) {
        f->setEditMask(mascara);
        editor->reload();
    }
}

void TfrmCad_Partes::telefoneEnter(DbEdit* editor)
{
    platform::db::Field* f = editor->field();
    if (!f || f->editMask().isEmpty())
        return;
    // Digits are typed freely; the mask comes back on leaving.
    f->setEditMask(QString());
    editor->reload();
}

void TfrmCad_Partes::telefoneExit(DbEdit* editor)
{
    platform::db::Field* f = editor->field();
    if (!f)
        return;
    // A complete phone has the area code and eight or nine digits: a mobile number passes too.
    const bool principal = f->fieldName().compare(m_variante.telefonePrincipal, Qt::CaseInsensitive) == 0;
    // Only the main phone is required, and only while editing: "1133334444" has ten digits and
    // passes, "33334444" has eight and raises the alert. Other phones just get their mask back.
    if (principal && editando() && apenas_digitos(f->asString()).size() < 10) {
        alerta(QStringLiteral("O preenchimento deste campo é obrigatório"), editor);
        mascaraTelefone(editor);
        return;
    }
    mascaraTelefone(editor);
}

void TfrmCad_Partes::dbedtCGCExit()
{
    if (!editando())
        return;
    const QString cgc = apenas_digitos(query().fieldByName(QStringLiteral("cgc")).asString());
    if (cgc == QLatin1String("00000000000000"))
        return;
    if (!valida_documento(cgc, Documento::CNPJ))
        alerta(QStringLiteral("Campo CNPJ inválido"), dbedtCGC);
    if (!m_variante.cnpjDuplicado)
        return;
    // A record being inserted has no stored row of its own to leave out. One being modified would
    // find itself, so its code is excluded.
    const bool inserindo = query().state() == DatasetState::Insert;
    Query outro(context().dmgeral.UniConnection1);
    if (inserindo) {
        outro.setSql(QStringLiteral("select codigo from ") + m_variante.tabela + QStringLiteral(" where cgc = :cgc"));
    } else {
        outro.setSql(QStringLiteral("select codigo from ") + m_variante.tabela
                     + QStringLiteral(" where cgc = :cgc and codigo <> :codigo"));
        outro.setParam(QStringLiteral("codigo"), query().fieldByName(QStringLiteral("codigo")).asInteger());
    }
    outro.setParam(QStringLiteral("cgc"), cgc);
    outro.open();
    if (outro.isEmpty())
        return;
    shell::exibe_alerta(dialogs(), inserindo ? QStringLiteral("Alerta") : QStringLiteral("Erro"),
                        QStringLiteral("CNPJ já cadastrado"), false);
    dbedtCGC->setFocus(Qt::OtherFocusReason);
}

void TfrmCad_Partes::dbedtCPFExit()
{
    // Focus can leave the editor while the dataset is closed, so the field is read only when it is
    // active.
    const QString cpf = apenas_digitos(query().isActive() ? query().fieldByName(QStringLiteral("cpf")).asString()
                                                          : QString());
    // This variant also checks a record that is merely shown, not only one being edited, and has
    // no separate message for an empty CPF.
    if (m_variante.cpf == VariantePartes::Cpf::Representante) {
        if (!query().isActive() || (query().isEmpty() && !editando()))
            return;
        if (cpf != QLatin1String("00000000000") && !valida_documento(cpf, Documento::CPF))
            alerta(QStringLiteral("Número do CPF inválido"), dbedtCPF);
        return;
    }
    if (!editando() || cpf == QLatin1String("00000000000"))
        return;
    // Outside the representative variant the CPF is required, so an empty one gets its own
    // message; eleven zeros were accepted above as none.
    if (cpf.isEmpty())
        alerta(QStringLiteral("Campo com preenchimento obrigatório"), dbedtCPF);
    else if (!valida_documento(cpf, Documento::CPF))
        alerta(QStringLiteral("Campo CPF inválido"), dbedtCPF);
}

void TfrmCad_Partes::dbedtINSCRICAOExit()
{
    if (!editando())
        return;
    platform::db::Field& ie = query().fieldByName(QStringLiteral("inscricao"));
    // The correction goes into the record itself, so the accented form is what gets saved.
    if (ie.asString().trimmed() == QLatin1String("NAO CONTRIBUINTE"))
        ie.setValue(QStringLiteral("NÃO CONTRIBUINTE"));
    const QString texto = ie.asString().trimmed();
    if (texto == QStringLiteral("NÃO CONTRIBUINTE"))
        return;
    // Taken from the text the list shows, not from the record's field; without that list the state
    // is empty.
    const QString uf = dbcbbUF ? dbcbbUF->currentText() : QString();
    if (!valida_documento(texto, Documento::IE, uf))
        alerta(QStringLiteral("Campo inscrição estadual inválido"), dbedtINSCRICAO);
}

void TfrmCad_Partes::dbedtNomeExit()
{
    if (!editando())
        return;
    const QString nome = query().fieldByName(m_variante.campoNome).asString();
    Query outro(context().dmgeral.UniConnection1);
    // Table and column come from the variant and are joined into the text; the typed name is
    // bound.
    const QString base = QStringLiteral("select codigo from ") + m_variante.tabela + QStringLiteral(" where ")
        + m_variante.campoNome + QStringLiteral(" = :nome");
    if (query().state() == DatasetState::Insert) {
        outro.setSql(base);
    } else {
        outro.setSql(base + QStringLiteral(" and codigo <> :codigo"));
        outro.setParam(QStringLiteral("codigo"), query().fieldByName(QStringLiteral("codigo")).asInteger());
    }
    outro.setParam(QStringLiteral("nome"), nome);
    outro.open();
    // Only a notice: the focus is not sent back and nothing here prevents the save.
    if (!outro.isEmpty())
        dialogs().showMessage(m_variante.msgNomeDuplicado);
}

void TfrmCad_Partes::chk1Click()
{
    // An enabled name editor is taken to mean that a record is open for editing; reloading would
    // close the query under it, so the tick is undone. setChecked does not emit clicked, so this
    // handler is not called again.
    if (dbedtNome && dbedtNome->isEnabled()) {
        chk1->setChecked(false);
        return;
    }
    // The two lists exclude each other: ticked shows only inactive records, not all of them.
    recarrega(chk1->isChecked() ? QStringLiteral("NAO") : QStringLiteral("SIM"));
}

void TfrmCad_Partes::ultimoCampoExit()
{
    // Leaving the last field saves the record; btnSalvarClick returns at once when nothing is
    // being edited.
    btnSalvarClick();
}

void TfrmCad_Partes::escolheTabela(const QString& classe, const QString& chave, const QString& campo)
{
    if (!editando())
        return;
    // The context may have no window factory, or the factory may not know the class; both end in
    // the same message.
    QDialog* janela = context().janela ? context().janela(classe) : nullptr;
    if (!janela) {
        dialogs().showMessage(telaIndisponivel());
        return;
    }
    mostraModal(*janela);
    // Any dialog can be shown, but a value is taken only from a register window, from the record
    // it stands on when it closes.
    auto* cadastro = dynamic_cast<shell::ui::TfrmCad_Modelo*>(janela);
    platform::db::Dataset* ds = cadastro ? cadastro->tabela() : nullptr;
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    const platform::db::Field* f = ds->findField(chave);
    if (f && !f->isNull())
        query().fieldByName(campo).setValue(f->value());
}

void TfrmCad_Partes::btnSalvarClick()
{
    if (!editando())
        return;
    // The focus may still be in an editor whose text has not reached its field; the comparison and
    // the validation below read the fields.
    gravaEditores(*this);
    platform::db::Field* ativo = query().findField(QStringLiteral("ativo"));
    // Worked out before the save, while the old value and the Insert state still exist. A new
    // record counts as changed, and so does one going from "SIM" to "NAO".
    const bool mudou = ativo
        && (query().state() == DatasetState::Insert || ativo->asString() != ativo->oldValue().toString());
    if (!validaGravacao())
        return;
    // The list may hold only one kind of record: the saved one can leave it on the re-read.
    QVariantMap gravado;
    for (const platform::db::Field* f : query().fields())
        gravado.insert(f->fieldName(), f->value());
    TfrmCad_Modelo::btnSalvarClick();
    // Any state but Browse means the save did not complete, so the customers and the flag's
    // follow-up are left alone.
    if (query().state() != DatasetState::Browse || !mudou)
        return;
    desvinculaClientes(gravado.value(QStringLiteral("codigo")));
    ativoMudou(gravado);
}

void TfrmCad_Partes::desvinculaClientes(const QVariant& chave)
{
    // A new record has no customers yet.
    if (m_variante.colunaClientes.isEmpty() || valor_vazio(chave))
        return;
    const int codigo = chave.toInt();
    auto& conn = context().dmgeral.UniConnection1;
    const QString coluna = m_variante.colunaClientes;
    // Counted first, so that the question can state the number and is not asked when no customer
    // is linked.
    const QVariant n = conn.selectValue(QStringLiteral("select count(*) from clientes where ") + coluna
                                            + QStringLiteral(" = :codigo"),
                                        {{QStringLiteral("codigo"), codigo}});
    const int quantos = n.toInt();
    if (quantos <= 0)
        return;
    using namespace platform::ui;
    // No is the default button, and any answer but Yes keeps the links; the record itself is
    // already saved by then.
    if (dialogs().ask(QStringLiteral("Alerta"), m_variante.msgClientes.arg(quantos), MessageIcon::Question,
                      DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::No)
        != DialogButton::Yes)
        return;
    conn.execSql(QStringLiteral("update clientes set ") + coluna + QStringLiteral(" = null where ") + coluna
                     + QStringLiteral(" = :codigo"),
                 {{QStringLiteral("codigo"), codigo}});
}

} // namespace kiv::registers::partes
