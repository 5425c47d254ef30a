/*
 * Drives a register window whose differences come from a VariantePartes value. The descendant
 * first builds its editors with the helpers here, then ligaCampos ties them to the shared
 * handlers, several of which act only while the dataset is being edited. Saving goes from
 * btnSalvarClick through validaGravacao to either the base save or the descendant's criaNovo, and
 * a changed active flag is followed by the customers' question and ativoMudou. recarrega rebuilds
 * the query and calls aposAbrir, because masks and formats belong to the fields of the opened
 * dataset.
 */
#include "registers/partes/ui/TfrmCad_Partes.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/FieldMarks.h"
#include "platform/ui/UnhandledError.h"
#include "registers/partes/PartesRegras.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TfrmConsulta_CEP.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kiv::registers::partes::ui {

using platform::db::DatasetState;
using platform::db::Query;
using platform::ui::DbEdit;

TfrmCad_Partes::TfrmCad_Partes(VariantePartes variante, shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent), m_variante(std::move(variante))
{
    // Created here without a place in any layout; fechaFicha puts it into the grid, which also
    // moves it from the window to the page.
    chk1 = new QCheckBox(QStringLiteral("Mostrar Inativos"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    // A mouse click does not move the focus here, so clicking the box does not set off the leave
    // handler of the editor in use.
    chk1->setFocusPolicy(Qt::TabFocus);
    // clicked answers the user only, not setChecked, so chk1Click can untick the box without
    // calling itself again.
    connect(chk1, &QCheckBox::clicked, this, [this] { platform::ui::guarded(this, [this] { chk1Click(); }); });
}

// Defined here because the header only forward-declares Query and TfrmConsulta_CEP, and the
// unique_ptr members need the complete types to delete them.
TfrmCad_Partes::~TfrmCad_Partes() = default;

Query& TfrmCad_Partes::query() const
{
    // The cast is unchecked: tabela() must be set and must really be a Query. Code that may run
    // without a table has to test that first, as editando does.
    return *static_cast<Query*>(tabela());
}

bool TfrmCad_Partes::editando() const
{
    return tabela() && tabela()->isEditing();
}

void TfrmCad_Partes::alerta(const QString& mensagem, QWidget* foco)
{
    shell::exibe_alerta(dialogs(), QStringLiteral("Alerta"), mensagem, false);
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
}

// Builds the statement anew each time. With "NAO" on representacoes it is "select * from
// representacoes where ativo = :ativo"; with an empty value the condition is dropped and every row
// comes back.
void TfrmCad_Partes::recarrega(const QString& ativo)
{
    Query& q = query();
    q.close();
    QString sql = QStringLiteral("select * from ") + m_variante.tabela;
    if (!ativo.isEmpty())
        sql += QStringLiteral(" where ativo = :ativo");
    // The text goes in before the parameter, since it is the text that declares :ativo.
    q.setSql(sql);
    if (!ativo.isEmpty())
        q.setParam(QStringLiteral("ativo"), ativo);
    q.open();
    aposAbrir();
    // Sorting comes before first(), so the cursor lands on the first row by name and not on the
    // first one fetched.
    q.setIndexFieldNames(m_variante.campoNome);
    q.first();
}

void TfrmCad_Partes::localiza()
{
    localizaCodigo(query());
}

// Hands the fields' page back through primeira. Both pages start without a parent and pass to
// pgcFicha on addTab; "Observações" stays empty until fechaFicha fills it.
QGridLayout* TfrmCad_Partes::montaFicha(QWidget*& primeira, const QString& titulo)
{
    auto* ficha = new QVBoxLayout(tsDetalhe);
    ficha->setContentsMargins(8, 8, 8, 8);
    pgcFicha = new QTabWidget(tsDetalhe);
    pgcFicha->setObjectName(QStringLiteral("pgcFicha"));
    primeira = new QWidget;
    tsObservacoes = new QWidget;
    pgcFicha->addTab(primeira, titulo);
    pgcFicha->addTab(tsObservacoes, QStringLiteral("Observações"));
    ficha->addWidget(pgcFicha);
    auto* g = new QGridLayout(primeira);
    g->setContentsMargins(14, 10, 14, 10);
    g->setHorizontalSpacing(12);
    g->setVerticalSpacing(2);
    return g;
}

QVBoxLayout* TfrmCad_Partes::fechaFicha(QGridLayout* grade, int linha)
{
    grade->addWidget(chk1, linha, 0, 1, 2);
    // The empty row below the check box takes the spare height, which keeps the fields packed at
    // the top; the four columns share the width equally.
    grade->setRowStretch(linha + 1, 1);
    for (int c = 0; c < 4; ++c)
        grade->setColumnStretch(c, 1);

    auto* obs = new QVBoxLayout(tsObservacoes);
    auto* memo = new platform::ui::DbMemo(tsObservacoes);
    memo->setObjectName(QStringLiteral("dbmmoOBSERVACAO"));
    memo->setDataSource(dsTabela);
    memo->setDataField(QStringLiteral("observacao"));
    obs->addWidget(memo);
    return obs;
}

EnderecoPartes TfrmCad_Partes::criaEndereco(QWidget* p, const char* botaoCep)
{
    const BlocoEndereco b = blocoEndereco(
        p, dsTabela,
        {"dbedtCEP", "dbedtENDERECO", "dbedtNUMERO", "dbedtCOMPLEMENTO", "dbedtBAIRRO", "dbedtCIDADE", "dbcbbUF", 0, true},
        [p, botaoCep] { return botaoReticencias(p, botaoCep, QStringLiteral("Consulta CEP")); });
    // Kept as members and left out of the returned struct, because ligaCampos, poeEndereco and
    // inscricaoRecusada read them from the window.
    dbedtCEP = b.cep;
    dbcbbUF = b.uf;
    return {b.botaoCep, b.endereco, b.numero, b.complemento, b.bairro, b.cidade};
}

// Call after criaEndereco: the state's combo box comes from the member dbcbbUF, not from the
// struct passed in.
void TfrmCad_Partes::poeEndereco(QGridLayout* grade, int linha, const EnderecoPartes& e)
{
    poe(grade, linha, 0, QStringLiteral("Complemento"), e.complemento);
    poe(grade, linha, 1, QStringLiteral("Bairro"), e.bairro);
    poe(grade, linha, 2, QStringLiteral("Cidade"), e.cidade);
    poe(grade, linha, 3, QStringLiteral("Uf"), dbcbbUF);
}

PagamentoPartes TfrmCad_Partes::criaPagamento(QWidget* p)
{
    const QStringList simNao = {QStringLiteral("SIM"), QStringLiteral("NAO")};
    PagamentoPartes r;
    r.faturamento = editor(p, dsTabela, "dbedtPERC_PAGO_FATURAMENTO", "perc_pago_faturamento");
    r.liquidacao = editor(p, dsTabela, "dbedtPERC_PAGO_LIQUIDACAO", "perc_pago_liquidacao");
    r.descItens = lista(p, dsTabela, "dbcbbPERM_DESC_ITENS", "perm_desc_itens", simNao);
    r.descPedido = lista(p, dsTabela, "dbcbbPERM_DESC_PEDIDO", "perm_desc_pedido", simNao);
    r.deposito = new QGroupBox(QStringLiteral("Dados para Depósito"), p);
    auto* gd = new QGridLayout(r.deposito);
    gd->setVerticalSpacing(2);
    // the bank chosen by its clearing code from the public list
    m_bancos = std::make_unique<Query>(
        context().dmgeral.UniConnection1,
        QStringLiteral("select compe, compe || ' - ' || nome_reduzido as nome from bancos_compe order by compe"));
    auto* listaBancos = new platform::ui::DataSource(this);
    // The query is only attached here; FormShow opens it.
    listaBancos->setDataset(m_bancos.get());
    // The user sees nome, such as "001 - X" for a row with code 001 and short name X, while the
    // code from compe is what goes into the field banco.
    r.banco = lookupLista(r.deposito, "dblkcbbBANCO", listaBancos, "compe", "nome", dsTabela, "banco");
    platform::ui::DbLookupComboBox* banco = r.banco;
    DbEdit* agencia = editor(r.deposito, dsTabela, "dbedtAGENCIA", "agencia");
    agencia->setMaxLength(6);
    r.conta = editor(r.deposito, dsTabela, "dbedtCONTA", "conta");
    r.conta->setMaxLength(13);
    poe(gd, 0, 0, QStringLiteral("Banco"), banco);
    poe(gd, 0, 1, QStringLiteral("Agência"), agencia);
    poe(gd, 0, 2, QStringLiteral("C.Corrente"), r.conta);
    return r;
}

// m_bancos stays null in a register that never calls criaPagamento, hence the test before it is
// read.
void TfrmCad_Partes::FormShow()
{
    // the bank list, read again at each opening
    if (m_bancos) {
        m_bancos->close();
        m_bancos->open();
    }
    TfrmCad_Modelo::FormShow();
}

void TfrmCad_Partes::ligaGrade(std::function<void()> abre)
{
    dbgrdDBGrd1->onDblClick = abre;
    // Both Return and the keypad's Enter open the record, and true reports the key as handled;
    // other keys go on to the inherited DBGrd1KeyDown.
    dbgrdDBGrd1->onKeyDown = [this, abre](QKeyEvent& e) {
        if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) {
            abre();
            return true;
        }
        return DBGrd1KeyDown(e);
    };
}

// Needs the dataset open, as fieldByName looks the fields up; a descendant would call it from
// aposAbrir. The cpf field is asked for only when the variant uses it, so a register without that
// column can call this too.
void TfrmCad_Partes::mascarasComuns(const QStringList& telefones)
{
    Query& q = query();
    q.fieldByName(QStringLiteral("cep")).setEditMask(QStringLiteral("99999-999;0;_"));
    q.fieldByName(QStringLiteral("cgc")).setEditMask(QStringLiteral("99.999.999/9999-99;0;_"));
    if (m_variante.cpf != VariantePartes::Cpf::Nenhum)
        q.fieldByName(QStringLiteral("cpf")).setEditMask(QStringLiteral("999.999.999-99;0;_"));
    // A starting mask with eight digits after the area code; mascaraTelefone later replaces it
    // with the one that suits the value shown.
    for (const QString& campo : telefones)
        q.fieldByName(campo).setEditMask(QStringLiteral("(99)9999-9999;0;_"));
}

// The percent sign is in the display format alone, so it is not part of the text while a value is
// being edited.
void TfrmCad_Partes::formatosPercentuais()
{
    for (const char* campo : {"perc_pago_faturamento", "perc_pago_liquidacao"}) {
        query().fieldByName(QString::fromLatin1(campo)).setDisplayFormat(QStringLiteral("##0.00 %"));
        query().fieldByName(QString::fromLatin1(campo)).setEditFormat(QStringLiteral("##0.00"));
    }
}

void TfrmCad_Partes::mostraFicha()
{
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    pgcFicha->setCurrentIndex(0);
}

void TfrmCad_Partes::abreFicha()
{
    // The page comes forward first, so that the name editor is visible when it receives the focus.
    mostraFicha();
    dbedtNome->setFocus(Qt::OtherFocusReason);
}

// Editors the descendant left null are skipped, and the document checks are wired only where the
// variant asks for them. An editor created after this call gets no handler.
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
    // The handler already installed is kept and runs first; replacing it outright would cut off
    // whatever the base had attached to the data source.
    dsTabela->onDataChange = [this, telefones, anterior](platform::db::Field* f) {
        if (anterior)
            anterior(f);
        // Goes on only when no single field is named and the open dataset is not being edited, so
        // a phone being typed does not have its mask swapped midway.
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
    // Punctuation is dropped before the check and the look-up: "12345-678" becomes "12345678".
    const QString texto = apenas_digitos(dbedtCEP->text());
    if (!valida_documento(texto, Documento::CEP)) {
        alerta(QStringLiteral("Campo CEP inválido"), dbedtCEP);
        return;
    }
    enderecoDoCep(context().dmgeral.UniConnection1, texto, query());
}

void TfrmCad_Partes::btnCepClick()
{
    if (!editando())
        return;
    // Made on the first click and used again afterwards, so each later search only has to be
    // prepared anew.
    if (!m_consultaCep)
        m_consultaCep = std::make_unique<shell::ui::TfrmConsulta_CEP>(context().dmgeral, this);
    // findField, not fieldByName: a register without one of these columns just starts the search
    // with an empty text.
    const auto texto = [this](const char* campo) {
        const platform::db::Field* f = query().findField(QString::fromLatin1(campo));
        return f ? f->asString() : QString();
    };
    m_consultaCep->preparaBusca(texto("cep"), texto("uf"));
    mostraModal(*m_consultaCep);
    // The state stays as it was.
    enderecoConsultado(context().dmgeral.qryCep, query());
}

// Chooses the mask from the value itself. The editor is reloaded only when the mask really
// changes, since this also runs each time another record is shown.
void TfrmCad_Partes::mascaraTelefone(DbEdit* editor)
{
    platform::db::Field* f = editor->field();
    if (!f)
        return;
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
    // An editor with no field behind it has nothing to check or mask.
    platform::db::Field* f = editor->field();
    if (!f)
        return;
    // A complete phone has the area code and eight or nine digits: a mobile number passes too.
    const bool principal = f->fieldName().compare(m_variante.telefonePrincipal, Qt::CaseInsensitive) == 0;
    // Only digits count, so the mask does not matter: area code plus eight digits makes 10 and
    // passes, a mobile makes 11, and nine digits or an empty field are refused while editing.
    if (principal && editando() && apenas_digitos(f->asString()).size() < 10) {
        alerta(QStringLiteral("O preenchimento deste campo é obrigatório"), editor);
        // telefoneEnter removed the mask, so it is put back on the refused value too.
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
    // Fourteen zeros skip both the validity check and the search for duplicates.
    if (cgc == QLatin1String("00000000000000"))
        return;
    // An invalid number is reported but does not end the method: the duplicate search below still
    // runs when the variant wants it.
    if (!valida_documento(cgc, Documento::CNPJ))
        alerta(QStringLiteral("Campo CNPJ inválido"), dbedtCGC);
    if (!m_variante.cnpjDuplicado)
        return;
    // Affects only the title of the message; existeOutro looks at the state again for itself.
    const bool inserindo = query().state() == DatasetState::Insert;
    // The value searched has digits only, so it matches rows whose cgc is stored without
    // punctuation.
    if (!existeOutro(QStringLiteral("cgc"), cgc))
        return;
    shell::exibe_alerta(dialogs(), inserindo ? QStringLiteral("Alerta") : QStringLiteral("Erro"),
                        QStringLiteral("CNPJ já cadastrado"), false);
    dbedtCGC->setFocus(Qt::OtherFocusReason);
}

void TfrmCad_Partes::dbedtCPFExit()
{
    // Read before any test of editing, hence the guard: a closed dataset gives an empty text
    // instead of a field look-up.
    const QString cpf = apenas_digitos(query().isActive() ? query().fieldByName(QStringLiteral("cpf")).asString()
                                                          : QString());
    // This variant is checked even while a record is only being viewed; it is skipped when the
    // dataset is closed, or is empty with no edit under way. The other variant is checked only
    // during an edit and has a separate message for an empty number.
    if (m_variante.cpf == VariantePartes::Cpf::Representante) {
        if (!query().isActive() || (query().isEmpty() && !editando()))
            return;
        if (cpf != QLatin1String("00000000000") && !valida_documento(cpf, Documento::CPF))
            alerta(QStringLiteral("Número do CPF inválido"), dbedtCPF);
        return;
    }
    if (!editando() || cpf == QLatin1String("00000000000"))
        return;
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
    // Brings the unaccented spelling to the accented one, the only form inscricaoRecusada accepts
    // as an exemption. It must therefore happen before that call.
    if (ie.asString().trimmed() == QLatin1String("NAO CONTRIBUINTE"))
        ie.setValue(QStringLiteral("NÃO CONTRIBUINTE"));
    // Said and outlined, never held: the state below may still be empty, and the save refuses
    // what stays wrong (inscricaoRecusada).
    if (inscricaoRecusada(false))
        alerta(QStringLiteral("Campo inscrição estadual inválido"));
}

// Returns true when the number fails for the state shown in the combo box. An empty number or "NÃO
// CONTRIBUINTE" passes in both modes. Any earlier mark is cleared first, so a corrected value does
// not keep its outline.
bool TfrmCad_Partes::inscricaoRecusada(bool gravando)
{
    const QString texto = query().fieldByName(QStringLiteral("inscricao")).asString().trimmed();
    const QString uf = dbcbbUF ? dbcbbUF->currentText().trimmed() : QString();
    // nothing typed, or a state still to be chosen: nothing to judge yet on leaving
    platform::ui::clearInvalid(dbedtINSCRICAO);
    // With "123" typed and no state chosen, leaving the field passes, but a save goes on to the
    // check with an empty state.
    if (texto.isEmpty() || texto == QStringLiteral("NÃO CONTRIBUINTE") || (!gravando && uf.isEmpty()))
        return false;
    if (valida_documento(texto, Documento::IE, uf))
        return false;
    if (!gravando)
        platform::ui::outlineInvalid(dbedtINSCRICAO);
    else
        platform::ui::markInvalid(uf.isEmpty() ? static_cast<QWidget*>(dbcbbUF) : dbedtINSCRICAO);
    return true;
}

// A repeated name only brings a message: the focus is not sent back, and nothing here stops the
// save.
void TfrmCad_Partes::dbedtNomeExit()
{
    if (!editando())
        return;
    if (existeOutro(m_variante.campoNome, query().fieldByName(m_variante.campoNome).asString()))
        dialogs().showMessage(m_variante.msgNomeDuplicado);
}

// While inserting there is no own row to leave out. Otherwise the record's code is excluded:
// editing code 7 with its name untouched adds "codigo <> 7", so the record is not reported as a
// duplicate of itself.
bool TfrmCad_Partes::existeOutro(const QString& coluna, const QString& valor)
{
    // The column is the register's own; the value is bound.
    Query outro(context().dmgeral.UniConnection1);
    const QString sql = QStringLiteral("select codigo from ") + m_variante.tabela + QStringLiteral(" where ") + coluna
        + QStringLiteral(" = :valor");
    if (query().state() == DatasetState::Insert) {
        outro.setSql(sql);
    } else {
        outro.setSql(sql + QStringLiteral(" and codigo <> :codigo"));
        outro.setParam(QStringLiteral("codigo"), query().fieldByName(QStringLiteral("codigo")).asInteger());
    }
    outro.setParam(QStringLiteral("valor"), valor);
    outro.open();
    return !outro.isEmpty();
}

void TfrmCad_Partes::chk1Click()
{
    // An enabled name editor is taken as a sign of an edit under way. The list is then left alone,
    // since recarrega would close the dataset being edited.
    if (dbedtNome && dbedtNome->isEnabled()) {
        chk1->setChecked(false);
        return;
    }
    // Ticked lists the inactive rows alone, not both kinds together; unticked lists the active
    // ones.
    recarrega(chk1->isChecked() ? QStringLiteral("NAO") : QStringLiteral("SIM"));
}

void TfrmCad_Partes::ultimoCampoExit()
{
    // btnSalvarClick returns at once outside an edit, so tabbing through a record that is only
    // being viewed does not ask to save.
    btnSalvarClick();
}

void TfrmCad_Partes::escolheTabela(const QString& classe, const QString& chave, const QString& campo,
                                   platform::ui::DataSource* lista)
{
    // The list is read after the other window has closed, to catch what was changed there. This
    // happens even when trazTabela copied nothing.
    trazTabela(classe, chave, campo);
    if (lista->dataset()->isActive())
        lista->dataset()->refresh();
}

void TfrmCad_Partes::trazTabela(const QString& classe, const QString& chave, const QString& campo)
{
    if (!editando())
        return;
    // The factory may be unset or may give no window for this class; both cases end in the same
    // message.
    QDialog* janela = context().janela ? context().janela(classe) : nullptr;
    if (!janela) {
        dialogs().showMessage(telaIndisponivel());
        return;
    }
    mostraModal(*janela);
    platform::db::Dataset* ds = shell::ui::tabelaCadastro(*janela);
    // With the other register closed or empty there is no current row to take, and the field keeps
    // its value. A null key is likewise not copied.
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
    // Comes before the reads below, which take their values from the fields and not from the
    // editors.
    gravaEditores(*this);
    platform::db::Field* ativo = query().findField(QStringLiteral("ativo"));
    // Worked out before the save, while the state and the old value still describe the edit. A new
    // record counts as changed, SIM turned to NAO counts, and an edit of the name alone does not;
    // without an ativo field it is false.
    const bool mudou = ativo
        && (query().state() == DatasetState::Insert || ativo->asString() != ativo->oldValue().toString());
    if (!validaGravacao())
        return;
    // The list may hold only one kind of record: the saved one can leave it on the re-read.
    QVariantMap gravado;
    // The values are copied now because the current row may be another one after the save.
    // Calculated fields are left out, as they are not stored columns.
    for (const platform::db::Field* f : query().fields())
        if (!f->isCalculated())
            gravado.insert(f->fieldName(), f->value());
    if (query().state() == DatasetState::Insert && criaPorRotina()) {
        if (!gravaNovo(gravado))
            return;
    } else {
        TfrmCad_Modelo::btnSalvarClick();
    }
    // Anything but Browse means the save was refused or given up, so the follow-up must not run.
    if (query().state() != DatasetState::Browse || !mudou)
        return;
    // The customers come before ativoMudou, which relies on that question having been asked. After
    // an insert through the base save the code copied earlier may still be empty, and the call
    // then does nothing.
    desvinculaClientes(gravado.value(QStringLiteral("codigo")));
    ativoMudou(gravado);
}

// Returns true only once the row is written. Each refusal leaves before cancel(), so the dataset
// stays in the insert and the typed values can be corrected.
bool TfrmCad_Partes::gravaNovo(QVariantMap& gravado)
{
    // The same checks and question as the base save, then the register's routine writes the row.
    QString nome;
    platform::ui::clearInvalid(this);
    if (QWidget* vazio = campoObrigatorioVazio(nome)) {
        dialogs().alert(QStringLiteral("Erro"), QStringLiteral("O campo ") + nome + QStringLiteral(" é obrigatório"));
        platform::ui::markInvalid(vazio);
        return false;
    }
    using namespace platform::ui;
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente salvar?"), MessageIcon::Information,
                      DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::Yes)
        != DialogButton::Yes)
        return false;
    const Criado criado = criaNovo(gravado);
    if (!criado.erro.isEmpty()) {
        alerta(criado.erro);
        return false;
    }
    // The routine assigns the code, so it is added to the copy that btnSalvarClick passes on to
    // the follow-up steps.
    gravado.insert(QStringLiteral("codigo"), criado.codigo);
    // The routine has already written the row, so the pending insert is dropped; posting it would
    // write the record a second time. This also takes the dataset out of Insert, which
    // btnSalvarClick tests next.
    query().cancel();
    query().refresh();
    // A new record saved as NAO is not found while the list holds only SIM rows; the cursor then
    // goes to the first row.
    if (!query().locate(QStringLiteral("codigo"), criado.codigo))
        query().first();
    // The base save is not run on this path, so the window's controls are switched back here.
    habilita(false);
    habilita_navegacao(true);
    return true;
}

void TfrmCad_Partes::desvinculaClientes(const QVariant& chave)
{
    // A new record has no customers yet.
    if (m_variante.colunaClientes.isEmpty() || valor_vazio(chave))
        return;
    const int codigo = chave.toInt();
    auto& conn = context().dmgeral.UniConnection1;
    const QString coluna = m_variante.colunaClientes;
    // The column name comes from the variant and is part of the statement; only the code is bound.
    const QVariant n = conn.selectValue(QStringLiteral("select count(*) from clientes where ") + coluna
                                            + QStringLiteral(" = :codigo"),
                                        {{QStringLiteral("codigo"), codigo}});
    // A null result converts to 0 and ends here, so the question appears only with at least one
    // customer.
    const int quantos = n.toInt();
    if (quantos <= 0)
        return;
    using namespace platform::ui;
    // The count takes the place of %1 in the variant's text. No is the default button, so
    // customers are changed only on an explicit Yes.
    if (dialogs().ask(QStringLiteral("Alerta"), m_variante.msgClientes.arg(quantos), MessageIcon::Question,
                      DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::No)
        != DialogButton::Yes)
        return;
    // The namespace is needed: unqualified, the name would find this method, which hides the free
    // function.
    partes::desvinculaClientes(conn, coluna, codigo);
}

} // namespace kiv::registers::partes::ui
