/*
 * Runs the supplier register: a searchable list beside a record page, both on one query that
 * belongs to the shared data module. FormShow checks access, loads the list through CarregaLista
 * and paints the page through AtualizaTela; after that the data source's events keep the page,
 * header and buttons in step with the current record. Editing starts in btnNovoClick or
 * btnModificarClick and ends in btnSalvarClick or btnCancelaClick, with HabilitaEdicao switching
 * the controls each way. Saving writes pending editor text first, then checks required fields and
 * documents, then asks. Two flags, FAjustandoMascara and FAtualizandoData, stop the window from
 * reacting to its own changes.
 */
#include "registers/partes/ui/TfrmCad_Fornecedores.h"
#include "platform/ui/TypedWindow.h"
#include "registers/partes/NovosCadastros.h"
#include "registers/partes/PartesRegras.h"
#include "shell/ui/TfrmConsulta_Municipio_Ibge.h"

#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/partes/ui/TfrmCad_Fornecedores_Contatos.h"
#include "shell/Logs.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/ui/TfrmConsulta_CEP.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::registers::partes::ui {

using namespace platform::ui;
using platform::db::DatasetState;
using platform::db::Query;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString mensagemDe(const std::exception& e)
{
    // A database error carries its own message text, which is preferred over the generic what() of
    // other exceptions.
    if (const auto* db = dynamic_cast<const platform::db::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

// The search columns, by the position of "Pesquisar por".
const char* const kColunasPesquisa[] = {"razao_social", "fantasia", "cgc", "cpf", "telefone1",
                                         "endereco", "numero", "bairro", "uf", "cidade"};

} // namespace

TfrmCad_Fornecedores::TfrmCad_Fornecedores(shell::ui::CadastroContext context, QWidget* parent)
    : BaseWindow(parent), m_context(std::move(context))
{
    // A caller may supply its own permission check; otherwise one is built on the shared
    // permission query. FormShow calls it without testing for null, so it has to be set here.
    if (!m_context.tem_permissao)
        m_context.tem_permissao = shell::ui::permissaoDe(m_context.dmgeral.qryPermissao);
    auto& conn = m_context.dmgeral.UniConnection1;
    // These queries belong to the window, unlike the supplier query, and need the connection
    // before anything opens them.
    for (Query* q : {&qryLista_Marca, &qryLista_Grupo, &qryGrupo1, &qryMarca, &qryFornecedores_Marcas, &qryConsulta})
        q->setConnection(conn);
    qryLista_Marca.setSql(QStringLiteral("select * from marca where ativo = 'SIM' order by marca"));
    qryLista_Grupo.setSql(QStringLiteral("select * from nivel_grupo1 order by grupo1"));
    buildUi();
    setKeyPreview(true);
}

TfrmCad_Fornecedores::~TfrmCad_Fornecedores() = default;

// ---- state

Query& TfrmCad_Fornecedores::Tabela() const
{
    return m_context.dmgeral.qryFornecedores;
}

bool TfrmCad_Fornecedores::EmEdicao() const
{
    // Covers a new record as well as a changed one; btnSalvarClick tells the two apart by the
    // dataset state.
    return Tabela().isActive() && Tabela().isEditing();
}

bool TfrmCad_Fornecedores::TemRegistroGravado() const
{
    const Query& t = Tabela();
    // A record being inserted has no stored row yet, so it does not count. A stored record under
    // edit does.
    return t.isActive() && !t.isEmpty() && t.state() != DatasetState::Insert;
}

bool TfrmCad_Fornecedores::TemDireito(const QString& coluna) const
{
    // The check has placed qryPermissao on this program's row; a column that cannot be read refuses.
    try {
        return m_context.tem_permissao && m_context.tem_permissao(QStringLiteral("A0300"), coluna);
    } catch (const std::exception&) {
        return false;
    }
}

int TfrmCad_Fornecedores::codigoAtual() const
{
    const Query& t = Tabela();
    // Zero stands for no current record. The duplicate checks pass this code along with the value
    // they look for.
    if (!t.isActive() || t.isEmpty())
        return 0;
    return t.fieldByName(QStringLiteral("codigo")).asInteger();
}

void TfrmCad_Fornecedores::alerta(const QString& mensagem, const QString& titulo)
{
    shell::exibe_alerta(m_context.dialogs, titulo, mensagem, false);
}

// ---- showing and closing

void TfrmCad_Fornecedores::FormShow()
{
    // The contacts window runs under the code of its owner.
    shell::ui::TfrmCad_Modelo::codigo_acesso = QStringLiteral("A0300");
    // A refusal returns before the list is loaded or a query opened.
    if (!m_context.tem_permissao(QStringLiteral("A0300"), QStringLiteral("ACESSO"))) {
        m_context.dialogs.showMessage(QStringLiteral("Acesso negado para seu usuário!"));
        postClose();
        return;
    }
    FPodeIncluir = TemDireito(QStringLiteral("inclui"));
    FPodeAlterar = TemDireito(QStringLiteral("altera"));
    FPodeExcluir = TemDireito(QStringLiteral("exclui"));
    auto& plano = m_context.dmgeral.qryPlano_Contas_Despesas;
    // Opened here because btnPlanoContasClick later reads the chosen account from this shared
    // query.
    reabre(plano, QStringLiteral("select * from PLANOCONTADESPESA"));
    if (platform::db::Field* f = plano.findField(QStringLiteral("codigo")))
        f->setDisplayFormat(QString());
    qryLista_Marca.close();
    qryLista_Marca.open();
    qryLista_Grupo.close();
    qryLista_Grupo.open();
    {
        // The signals are held back so that resetting the search and the status does not set off
        // filtering or loading before the single CarregaLista below.
        const QSignalBlocker b1(edtPesquisa);
        const QSignalBlocker b2(cbbSituacao);
        edtPesquisa->clear();
        cbbSituacao->setCurrentIndex(0);
    }
    CarregaLista();
    localizaCodigo(Tabela());
    HabilitaEdicao(EmEdicao());
    pgcPaginas->setCurrentWidget(tsDadosGerais);
    // Forced, because the supplier may be the one shown last time while its contacts and links
    // have changed since.
    AtualizaTela(true);
    if (edtPesquisa->isEnabled())
        edtPesquisa->setFocus(Qt::OtherFocusReason);
}

void TfrmCad_Fornecedores::FormClose(CloseAction& action)
{
    // Closing is refused during an edit, so a half-typed record is neither lost nor left open in
    // the shared query.
    if (EmEdicao()) {
        alerta(QStringLiteral("Grave ou cancele a operação atual"));
        action = CloseAction::None;
        return;
    }
    // The query outlives this window, so its search filter is removed; otherwise the next user of
    // the query would see a shortened list.
    if (Tabela().isActive()) {
        Tabela().setFiltered(false);
        Tabela().setFilter(QString());
    }
}

bool TfrmCad_Fornecedores::FormKeyDown(QKeyEvent& event)
{
    // Enter on the numeric keypad arrives with the keypad modifier; dropping it lets that key
    // match the tests for no modifier.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    QWidget* foco = QApplication::focusWidget();
    // An open drop-down list keeps its Esc and Enter.
    if (auto* combo = qobject_cast<QComboBox*>(foco); combo && combo->view() && combo->view()->isVisible())
        return false;
    // The key is consumed even when the button is disabled, so F10 outside an edit does nothing
    // and does not reach the focused control.
    auto aperta = [](QToolButton* b) {
        if (b->isEnabled())
            b->click();
        return true;
    };
    if (mods == Qt::NoModifier) {
        switch (event.key()) {
        case Qt::Key_F2: return aperta(btnNovo);
        case Qt::Key_F3: return aperta(btnModificar);
        case Qt::Key_F10: return aperta(btnSalvar);
        case Qt::Key_F9:
            edtPesquisa->setFocus(Qt::ShortcutFocusReason);
            return true;
        case Qt::Key_Escape:
            // Esc first offers to cancel the edit; a second Esc, with no edit open, closes the
            // window.
            if (EmEdicao())
                btnCancelaClick();
            else
                close();
            return true;
        default: break;
        }
    }
    if (mods == Qt::ControlModifier && event.key() == Qt::Key_S)
        return aperta(btnSalvar);
    if (mods == Qt::ControlModifier && event.key() == Qt::Key_G) {
        edtPesquisa->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // Enter keeps its own meaning in the search box, in multi-line text, in grids and lists,
        // and on buttons. Elsewhere it moves to the next control.
        if (!foco || foco == edtPesquisa || qobject_cast<QPlainTextEdit*>(foco) || qobject_cast<QAbstractItemView*>(foco)
            || qobject_cast<QAbstractButton*>(foco))
            return false;
        focusNext();
        return true;
    }
    return false;
}

// ---- list

void TfrmCad_Fornecedores::CarregaLista()
{
    Query& t = Tabela();
    QVariant lembrado;
    // The current supplier is remembered so that a reload, such as after a change of status
    // filter, comes back to it. A record under edit is not remembered, since its code may not be
    // stored yet.
    if (t.isActive() && !t.isEmpty() && !t.isEditing())
        lembrado = t.fieldByName(QStringLiteral("codigo")).value();
    // Bound controls are frozen while the query is closed and reopened. Both the normal path and
    // the catch block must enable them again, or the page would stop following the data.
    t.disableControls();
    try {
        t.close();
        QString sql = QStringLiteral("select * from fornecedores");
        // Index 1 lists the active suppliers and 2 the inactive ones; any other index, including
        // none selected, lists them all.
        if (cbbSituacao->currentIndex() == 1)
            sql += QStringLiteral(" where ativo = 'SIM'");
        else if (cbbSituacao->currentIndex() == 2)
            sql += QStringLiteral(" where ativo = 'NAO'");
        t.setSql(sql);
        t.open();
        // The fields are reached through the open result, so masks and formats are applied after
        // open() and again at each load.
        t.fieldByName(QStringLiteral("cgc")).setEditMask(QStringLiteral("99.999.999/9999-99;0;_"));
        t.fieldByName(QStringLiteral("cpf")).setEditMask(QStringLiteral("999.999.999-99;0;_"));
        t.fieldByName(QStringLiteral("cep")).setEditMask(QStringLiteral("99999-999;0;_"));
        t.fieldByName(QStringLiteral("compra_minima")).setDisplayFormat(QStringLiteral("R$ #,##0.00"));
        t.setIndexFieldNames(QStringLiteral("fantasia"));
        // The first row is the fallback: if the remembered supplier is not in the new list, the
        // cursor has a defined place.
        t.first();
        if (!valor_vazio(lembrado))
            t.locate(QStringLiteral("codigo"), lembrado);
    } catch (...) {
        t.enableControls();
        throw;
    }
    t.enableControls();
    // The search text survives a reload, so its filter is applied to the new rows.
    AplicaFiltro();
}

void TfrmCad_Fornecedores::AplicaFiltro()
{
    Query& t = Tabela();
    if (!t.isActive())
        return;
    const QString texto = edtPesquisa->text();
    // Blank text means no filter. Text that has other characters is used untrimmed, so a leading
    // or trailing space takes part in the match.
    if (texto.trimmed().isEmpty()) {
        t.setFiltered(false);
        t.setFilter(QString());
        return;
    }
    const int i = cbbPesquisarPor->currentIndex();
    // The position in the combo picks the column, so its items and kColunasPesquisa must keep the
    // same order: position 2 searches cgc. With nothing selected the company name is searched.
    const QString coluna = i >= 0 && i < int(std::size(kColunasPesquisa)) ? QString::fromLatin1(kColunasPesquisa[i])
                                                                            : QStringLiteral("razao_social");
    QString padrao = rbContem->isChecked() ? QString(QLatin1Char('%') + texto + QLatin1Char('%'))
                                          : QString(texto + QLatin1Char('%'));
    // Quotes are doubled so the text cannot end the literal early: D'OESTE on fantasia with
    // "contains" gives fantasia like '%D''OESTE%'.
    padrao.replace(QLatin1Char('\''), QStringLiteral("''"));
    t.setFilterOptions({.caseInsensitive = true});
    t.setFilter(coluna + QStringLiteral(" like '") + padrao + QLatin1Char('\''));
    t.setFiltered(true);
}

void TfrmCad_Fornecedores::FiltroChange()
{
    AplicaFiltro();
}

void TfrmCad_Fornecedores::cbbSituacaoChange()
{
    // A reload closes the query and would throw away the record being typed, so a status change
    // during an edit reloads nothing.
    if (!EmEdicao())
        CarregaLista();
}

void TfrmCad_Fornecedores::dbgListaDblClick()
{
    pgcPaginas->setCurrentWidget(tsDadosGerais);
}

void TfrmCad_Fornecedores::dbgListaTitleClick(int column)
{
    Query& t = Tabela();
    const auto& colunas = dbgLista->columns();
    if (!t.isActive() || EmEdicao() || column < 0 || column >= colunas.size())
        return;
    // A column with no matching field in the supplier query is ignored. Sorting goes back to the
    // first row and lasts until CarregaLista restores the order by fantasia.
    if (const platform::db::Field* f = t.findField(colunas[column].fieldName)) {
        t.setIndexFieldNames(f->fieldName());
        t.first();
    }
}

bool TfrmCad_Fornecedores::localizaNaLista(const QVariant& codigo)
{
    return Tabela().isActive() && Tabela().locate(QStringLiteral("codigo"), codigo);
}

// ---- what is shown

void TfrmCad_Fornecedores::AtualizaTela(bool forca)
{
    Query& t = Tabela();
    if (!t.isActive())
        return;
    const QVariant codigo = t.isEmpty() ? QVariant() : t.fieldByName(QStringLiteral("codigo")).value();
    // Contacts and links are read again only when the code differs from the last one loaded, so
    // repeated events on the same supplier cost no queries. m_codigoCarregado tells "nothing
    // loaded yet" from "loaded for an empty code", which would compare as equal.
    if (forca || !m_codigoCarregado || codigo.toString() != FCodigoAtual.toString())
        CarregaDetalhes();
    // An empty list gives an empty type, which AjustaTipoPessoa shows as a company.
    AjustaTipoPessoa(t.isEmpty() && t.state() != DatasetState::Insert
                         ? QString()
                         : t.fieldByName(QStringLiteral("tipo_fornecedor")).asString());
    AtualizaDataEmissao();
    // During an edit the phone masks are left to TelefoneEnter and TelefoneExit, so a mask does
    // not change under the user's typing.
    if (t.state() == DatasetState::Browse)
        AjustaMascarasTelefone();
    AtualizaCabecalho();
    AtualizaBotoes();
}

void TfrmCad_Fornecedores::dsTabelaDataChange(platform::db::Field* field)
{
    // Changing a phone mask can raise this same event; the flag cuts that loop. A hidden window is
    // skipped because FormShow repaints everything.
    if (!isVisible() || FAjustandoMascara)
        return;
    // A null field means the change concerns the whole record, such as a move to another row, and
    // not a single value.
    if (!field) {
        AtualizaTela(false);
        return;
    }
    const QString nome = field->fieldName().toLower();
    if (nome == QLatin1String("tipo_fornecedor"))
        AjustaTipoPessoa(field->asString());
    else if (nome == QLatin1String("data_emissao")) {
        // While the date picker has the focus it is the source of the change; refreshing it here
        // would disturb the date being typed.
        if (!dtpDataEmissao->hasFocus())
            AtualizaDataEmissao();
    } else if (nome == QLatin1String("razao_social") || nome == QLatin1String("fantasia")
               || nome == QLatin1String("ativo"))
        AtualizaCabecalho();
}

void TfrmCad_Fornecedores::dsTabelaStateChange()
{
    if (!isVisible() || FAjustandoMascara)
        return;
    AtualizaBotoes();
    AtualizaCabecalho();
}

void TfrmCad_Fornecedores::CarregaContatos(int codigo)
{
    auto& c = m_context.dmgeral.qryFornecedores_Contatos;
    c.close();
    c.setSql(QStringLiteral("select * from fornecedores_contatos where codigo_fornecedores = :codigo"));
    c.setParam(QStringLiteral("codigo"), codigo);
    c.open();
    TfrmCad_Fornecedores_Contatos::mascaras(c);
}

void TfrmCad_Fornecedores::CarregaDetalhes()
{
    const Query& t = Tabela();
    // The code is recorded before the details are read, and AtualizaTela compares against it next
    // time.
    FCodigoAtual = t.isActive() && !t.isEmpty() ? t.fieldByName(QStringLiteral("codigo")).value() : QVariant();
    m_codigoCarregado = true;
    // No record is passed on as code 0, so the contacts query is still opened, for a supplier code
    // that matches nothing unless 0 is in use.
    const int codigo = valor_vazio(FCodigoAtual) ? 0 : FCodigoAtual.toInt();
    CarregaContatos(codigo);
    recarregaVinculos();
    // The selected group and brand belonged to the previous supplier, so both are dropped before
    // the brands are loaded.
    m_grupoSelecionado = QVariant();
    m_marcaSelecionada = QVariant();
    CarregaMarcas(0);
}

void TfrmCad_Fornecedores::AtualizaDataEmissao()
{
    // This method and dtpDataEmissaoChange share the flag: setting the picker would otherwise
    // write to the field, and writing the field would set the picker again.
    if (FAtualizandoData)
        return;
    FAtualizandoData = true;
    const Query& t = Tabela();
    const platform::db::Field* f = t.isActive() ? t.findField(QStringLiteral("data_emissao")) : nullptr;
    // A date picker cannot be blank, so a null date shows today with the box unchecked. The field
    // itself stays null.
    if (!f || f->isNull() || (t.isEmpty() && t.state() != DatasetState::Insert)) {
        dtpDataEmissao->setDate(QDate::currentDate());
        chkDataEmissao->setChecked(false);
    } else {
        dtpDataEmissao->setDate(f->asDate());
        chkDataEmissao->setChecked(true);
    }
    FAtualizandoData = false;
}

void TfrmCad_Fornecedores::dtpDataEmissaoChange()
{
    if (FAtualizandoData || !EmEdicao())
        return;
    FAtualizandoData = true;
    platform::db::Field& f = Tabela().fieldByName(QStringLiteral("data_emissao"));
    // The checkbox decides whether there is a date at all: checked stores the picker's date,
    // unchecked clears the field.
    if (chkDataEmissao->isChecked())
        f.setValue(dtpDataEmissao->date());
    else
        f.clear();
    FAtualizandoData = false;
}

void TfrmCad_Fornecedores::mascara(DbEdit* editor)
{
    platform::db::Field* f = editor->field();
    if (!f)
        return;
    // The mask is worked out from the number itself, so it can differ between suppliers and
    // between the three phone fields of one supplier.
    const QString m = shell::mascara_telefone(f->asString().trimmed());
    // An unchanged mask ends here and spares a reload of the editor.
    if (f->editMask() == m)
        return;
    // Setting the mask may notify the data source; the flag keeps dsTabelaDataChange and
    // dsTabelaStateChange out until the editor has been reloaded.
    FAjustandoMascara = true;
    f->setEditMask(m);
    editor->reload();
    FAjustandoMascara = false;
}

void TfrmCad_Fornecedores::AjustaMascarasTelefone()
{
    if (Tabela().isEmpty())
        return;
    for (DbEdit* t : {dbeTelefone1, dbeTelefone2, dbeFax})
        mascara(t);
}

void TfrmCad_Fornecedores::AjustaTipoPessoa(const QString& tipo)
{
    // Anything other than FISICA, an empty type included, shows the company panel, so exactly one
    // of the two panels is visible.
    const bool fisica = tipo.compare(QLatin1String("FISICA"), Qt::CaseInsensitive) == 0;
    pnlFisica->setVisible(fisica);
    pnlJuridica->setVisible(!fisica);
    if (lblRazao)
        lblRazao->setText(fisica ? QStringLiteral("Nome") : QStringLiteral("Razão social"));
}

void TfrmCad_Fornecedores::AtualizaCabecalho()
{
    const Query& t = Tabela();
    if (!t.isActive())
        return;
    // Tested before the empty case, because a new record may be the first one in an empty table.
    if (t.state() == DatasetState::Insert) {
        lblRegistro->setText(QStringLiteral("Novo fornecedor"));
        lblSituacao->setVisible(false);
        return;
    }
    if (t.isEmpty()) {
        lblRegistro->setText(QStringLiteral("Nenhum fornecedor encontrado"));
        lblSituacao->setVisible(false);
        return;
    }
    // The trade name is preferred and the company name fills in when it is blank: code 12 with
    // trade name CENTRAL shows "12  -  CENTRAL".
    QString nome = t.fieldByName(QStringLiteral("fantasia")).asString();
    if (nome.trimmed().isEmpty())
        nome = t.fieldByName(QStringLiteral("razao_social")).asString();
    lblRegistro->setText(t.fieldByName(QStringLiteral("codigo")).asString() + QStringLiteral("  -  ") + nome);
    // Just the stored value NAO marks a supplier as inactive; a blank status is shown as ATIVO.
    const bool inativo = t.fieldByName(QStringLiteral("ativo")).asString() == QLatin1String("NAO");
    lblSituacao->setText(inativo ? QStringLiteral("INATIVO") : QStringLiteral("ATIVO"));
    lblSituacao->setStyleSheet(inativo ? QStringLiteral("background: #F5D5D5; color: #902020;")
                                       : QStringLiteral("background: #D5EFD5; color: #206020;"));
    lblSituacao->setVisible(true);
}

void TfrmCad_Fornecedores::AtualizaBotoes()
{
    const Query& t = Tabela();
    const bool aberto = t.isActive();
    const bool editando = EmEdicao();
    const bool registro = aberto && !t.isEmpty();
    // Moving, changing and deleting all need a current record and no edit in progress.
    const bool navega = aberto && !editando && registro;
    btnNovo->setEnabled(aberto && !editando && FPodeIncluir);
    btnModificar->setEnabled(navega && FPodeAlterar);
    btnExcluir->setEnabled(navega && FPodeExcluir);
    btnSalvar->setEnabled(editando);
    btnCancela->setEnabled(editando);
    // Disabled during an edit, in line with FormClose, which would refuse to close.
    btnSair->setEnabled(!editando);
    // Positions count from 1 and 0 means no record. On record 1 of 5 First and Previous are off
    // while Next and Last are on; on record 5 it is the reverse.
    const int pos = registro ? t.recNo() : 0;
    btnPrimeiro->setEnabled(navega && pos > 1);
    btnAnterior->setEnabled(navega && pos > 1);
    btnProximo->setEnabled(navega && pos < t.recordCount());
    btnUltimo->setEnabled(navega && pos < t.recordCount());
    // Contacts and brand links hang on the supplier's stored code, so they wait until a new
    // supplier has been saved. They stay available while a stored supplier is being edited.
    const bool gravado = TemRegistroGravado();
    const auto& c = m_context.dmgeral.qryFornecedores_Contatos;
    const bool contato = gravado && c.isActive() && !c.isEmpty();
    btnNovoContato->setEnabled(gravado);
    btnModificarContato->setEnabled(contato);
    btnExcluirContato->setEnabled(contato);
    btnVincular->setEnabled(gravado && FPodeAlterar);
    btnDesvincular->setEnabled(gravado && FPodeAlterar);
    QString modo;
    if (aberto)
        modo = t.state() == DatasetState::Edit ? QStringLiteral("EDITANDO")
            : t.state() == DatasetState::Insert ? QStringLiteral("INCLUINDO")
                                                : QStringLiteral("CONSULTANDO");
    // The mode text is empty when the query is closed, and the label is then hidden.
    lblModo->setText(modo);
    lblModo->setVisible(!modo.isEmpty());
    lblModo->setStyleSheet(editando ? QStringLiteral("background: #FFF0C8; color: #965A00;")
                                    : QStringLiteral("background: #DCE6F0; color: #204070;"));
    stbModo->setText(QLatin1Char(' ') + modo);
    if (t.state() == DatasetState::Insert)
        stbPosicao->setText(QStringLiteral(" Novo registro"));
    else if (!registro)
        stbPosicao->setText(QStringLiteral(" Nenhum registro"));
    else
        stbPosicao->setText(QStringLiteral(" Registro %1 de %2").arg(pos).arg(t.recordCount()));
}

void TfrmCad_Fornecedores::HabilitaEdicao(bool on)
{
    const QString fundo = on ? QStringLiteral("background: #FFFFFF;") : QStringLiteral("background: #F7F7F7;");
    for (DbEdit* e : controlsOf<DbEdit>()) {
        // Editors bound to another source are left alone, and so are the code, the registration
        // date and the price list, which do not become editable with the rest.
        if (e->dataSource() != dsTabela || e == dbeCodigo || e == dbeDataCadastro || e == dbeListaPrecos)
            continue;
        e->setReadOnly(!on);
        e->setStyleSheet(fundo);
    }
    for (DbComboBox* c : controlsOf<DbComboBox>()) {
        if (c->dataSource() == dsTabela)
            c->setEnabled(on);
    }
    for (DbLookupComboBox* l : controlsOf<DbLookupComboBox>()) {
        if (l->dataSource() == dsTabela)
            l->setEnabled(on);
    }
    dbmObservacao->setReadOnly(!on);
    dbmObservacao->setStyleSheet(fundo);
    // These controls are not reached by the loops above, so they are switched by name. A new
    // button that writes to the record belongs in this list.
    for (QWidget* w : {static_cast<QWidget*>(chkDataEmissao), static_cast<QWidget*>(dtpDataEmissao),
                       static_cast<QWidget*>(btnBuscaCep), static_cast<QWidget*>(btnBuscaIBGE),
                       static_cast<QWidget*>(btnPlanoContas)})
        w->setEnabled(on);
    // The list is locked during an edit because moving to another row would leave the record being
    // typed.
    pnlLista->setEnabled(!on);
    dbgConsulta->setEnabled(!on);
}

bool TfrmCad_Fornecedores::ControleVisivel(QWidget* controle) const
{
    // Walks up from the control to the tab widget. Reaching a page counts as visible, since a page
    // that is not current is hidden without its fields being out of use; a panel hidden on the
    // way, such as pnlFisica for a company, does not.
    for (QWidget* w = controle; w && w != pgcPaginas; w = w->parentWidget()) {
        if (pgcPaginas->indexOf(w) >= 0)
            return true;
        if (w->isHidden())
            return false;
    }
    return true;
}

void TfrmCad_Fornecedores::FocaControle(QWidget* controle)
{
    bringToFront(controle);
}

// ---- editing cycle

void TfrmCad_Fornecedores::btnNovoClick()
{
    // F2 and the button share this state test, so permission and edit state are honoured even when
    // the handler is called directly.
    if (!btnNovo->isEnabled())
        return;
    Query& t = Tabela();
    m_fantasiaCopiada.clear();
    {
        // The text is cleared without its signal and the filter is removed by hand below, before
        // append(), so the new record is not hidden by a search it does not match.
        const QSignalBlocker b(edtPesquisa);
        edtPesquisa->clear();
    }
    t.setFiltered(false);
    t.setFilter(QString());
    t.append();
    // The defaults arrive keyed by column name, and fieldByName is called for each key, so a key
    // must be a column of the supplier query.
    const QVariantMap padroes = padroesFornecedor(QDate::currentDate());
    for (auto it = padroes.begin(); it != padroes.end(); ++it)
        t.fieldByName(it.key()).setValue(it.value());
    // A supplier is most often of the shop's own state.
    t.fieldByName(QStringLiteral("uf")).setValue(
        m_context.dmgeral.UniConnection1.selectValue(QStringLiteral("select uf from empresa order by id_empresa limit 1")));
    // Comes after the defaults are in place, so the panels, date and buttons are painted from the
    // finished new record.
    HabilitaEdicao(true);
    AjustaTipoPessoa(QStringLiteral("JURIDICA"));
    AtualizaDataEmissao();
    AtualizaTela(false);
    pgcPaginas->setCurrentWidget(tsDadosGerais);
    dbeRazao->setFocus(Qt::OtherFocusReason);
}

void TfrmCad_Fornecedores::btnModificarClick()
{
    if (!btnModificar->isEnabled())
        return;
    Query& t = Tabela();
    // The dataset enters edit state first, because the screen updates below read that state.
    t.edit();
    HabilitaEdicao(true);
    AjustaTipoPessoa(t.fieldByName(QStringLiteral("tipo_fornecedor")).asString());
    AtualizaTela(false);
    pgcPaginas->setCurrentWidget(tsDadosGerais);
    dbeRazao->setFocus(Qt::OtherFocusReason);
}

void TfrmCad_Fornecedores::dbcTipoFornecedorChange()
{
    if (!EmEdicao())
        return;
    Query& t = Tabela();
    const QString tipo = t.fieldByName(QStringLiteral("tipo_fornecedor")).asString();
    // The other person type's documents are cleared in the record, not just hidden with their
    // panel, so they cannot be saved unseen. An empty type clears nothing.
    if (tipo == QLatin1String("JURIDICA")) {
        for (const char* campo : {"cpf", "identidade", "data_emissao", "emissor"})
            t.fieldByName(QString::fromLatin1(campo)).clear();
    } else if (tipo == QLatin1String("FISICA")) {
        for (const char* campo : {"cgc", "inscricao"})
            t.fieldByName(QString::fromLatin1(campo)).clear();
    }
    AjustaTipoPessoa(tipo);
    // The issue date may just have been cleared, and the picker is not a bound control, so it is
    // refreshed here.
    AtualizaDataEmissao();
}

bool TfrmCad_Fornecedores::ExisteDuplicado(const QString& coluna, const QString& valor, bool& inativo) const
{
    const Duplicado d = fornecedorDuplicado(m_context.dmgeral.UniConnection1, coluna, valor, codigoAtual());
    inativo = d.inativo;
    return d.existe;
}

void TfrmCad_Fornecedores::dbeFantasiaEnter()
{
    // The trade name copied from the company name is replaced by what is typed, never added to.
    if (!EmEdicao() || m_fantasiaCopiada.isEmpty() || dbeFantasia->text() != m_fantasiaCopiada)
        return;
    // The selection waits until the current event is done: when the focus came from a mouse click,
    // the press that follows would place the cursor and drop the selection. Tying the timer to the
    // editor cancels it if the editor is destroyed first.
    QTimer::singleShot(0, dbeFantasia, [e = dbeFantasia] { e->selectAll(); });
}

void TfrmCad_Fornecedores::dbeRazaoExit()
{
    if (!EmEdicao())
        return;
    Query& t = Tabela();
    const QString razao = t.fieldByName(QStringLiteral("razao_social")).asString();
    if (razao.trimmed().isEmpty())
        return;
    // A trade name already typed is kept. Otherwise the first 25 characters of the company name
    // are used: DISTRIBUIDORA DE ALIMENTOS becomes DISTRIBUIDORA DE ALIMENTO. The copy is
    // remembered so that dbeFantasiaEnter can tell it from typed text.
    if (t.fieldByName(QStringLiteral("fantasia")).asString().trimmed().isEmpty()) {
        t.fieldByName(QStringLiteral("fantasia")).setValue(razao.left(25));
        m_fantasiaCopiada = razao.left(25);
    }
    bool inativo = false;
    // A repeated name brings a warning and nothing more; the user may go on and save.
    if (ExisteDuplicado(QStringLiteral("razao_social"), razao, inativo))
        alerta(inativo ? QStringLiteral("Razão social já cadastrada, porém está nos INATIVOS")
                       : QStringLiteral("Razão social já cadastrada"));
}

void TfrmCad_Fornecedores::confereDocumento(const QString& coluna, Documento tipo, const QString& sigla)
{
    if (!EmEdicao())
        return;
    // Punctuation is dropped before the checks, so 00.000.000/0000-00 becomes 14 zeros and is
    // taken as not filled in.
    const QString digitos = apenas_digitos(Tabela().fieldByName(coluna).asString());
    // All zeros stand for a missing document.
    const QString zeros(tipo == Documento::CNPJ ? 14 : 11, QLatin1Char('0'));
    if (digitos.isEmpty() || digitos == zeros)
        return;
    // An invalid number is reported and not searched for, so one exit from the editor brings at
    // most one message.
    if (!valida_documento(digitos, tipo)) {
        alerta(QStringLiteral("Campo ") + sigla + QStringLiteral(" inválido"));
        return;
    }
    bool inativo = false;
    if (ExisteDuplicado(coluna, digitos, inativo))
        alerta(sigla
               + (inativo ? QStringLiteral(" já cadastrado, porém está nos INATIVOS") : QStringLiteral(" já cadastrado")));
}

void TfrmCad_Fornecedores::dbeCNPJExit()
{
    confereDocumento(QStringLiteral("cgc"), Documento::CNPJ, QStringLiteral("CNPJ"));
}

void TfrmCad_Fornecedores::dbeCPFExit()
{
    confereDocumento(QStringLiteral("cpf"), Documento::CPF, QStringLiteral("CPF"));
}

void TfrmCad_Fornecedores::dbeIEExit()
{
    if (!EmEdicao())
        return;
    Query& t = Tabela();
    platform::db::Field& ie = t.fieldByName(QStringLiteral("inscricao"));
    // The field is written only when the rewrite changes more than surrounding spaces, so leaving
    // an untouched editor does not alter the record.
    if (const QString texto = inscricaoDigitada(ie.asString()); texto != ie.asString().trimmed())
        ie.setValue(texto);
    // Reads the field again, after the rewrite, and needs the state because it is passed to the
    // check together with the registration.
    if (const QString aviso = saidaInscricaoFornecedor(ie.asString(), t.fieldByName(QStringLiteral("uf")).asString());
        !aviso.isEmpty())
        alerta(aviso);
}

void TfrmCad_Fornecedores::TelefoneEnter(DbEdit* editor)
{
    platform::db::Field* f = editor->field();
    if (!EmEdicao() || !f || f->editMask().isEmpty())
        return;
    FAjustandoMascara = true;
    // The mask was chosen for the old number and could restrict a new one of another length, so it
    // is removed while the user types. TelefoneExit calls mascara to put a fitting one back.
    f->setEditMask(QString());
    editor->reload();
    FAjustandoMascara = false;
}

void TfrmCad_Fornecedores::TelefoneExit(DbEdit* editor)
{
    platform::db::Field* f = editor->field();
    if (!f)
        return;
    // An area code of 2 digits and a number of 8 make the minimum of 10: 3333-4444 alone has 8 and
    // is reported. The user is not held in the editor.
    if (editor == dbeTelefone1 && EmEdicao() && apenas_digitos(f->asString()).size() < 10)
        alerta(QStringLiteral("Telefone 1 é obrigatório e deve ter DDD + número"));
    mascara(editor);
}

void TfrmCad_Fornecedores::preencheIbge()
{
    Query& t = Tabela();
    QString codigo;
    // A name not found is looked up in the municipality list of the state.
    const auto consulta = [janela = m_context.janela](int id_uf_ibge, const QString& municipio) {
        auto* w = janela ? platform::ui::windowAs<shell::ui::TfrmConsulta_Municipio_Ibge>(
                               janela(QStringLiteral("TfrmConsulta_Municipio_Ibge")))
                         : nullptr;
        return w && w->consulta(id_uf_ibge, municipio);
    };
    shell::busca_codigo_ibge(m_context.dmgeral, t.fieldByName(QStringLiteral("uf")).asString().trimmed(),
                             t.fieldByName(QStringLiteral("cidade")).asString().trimmed(), codigo, consulta);
    // Written even when the search leaves it empty, so the code of a previous city does not stay
    // beside the new one. btnBuscaIBGEClick relies on this to tell that nothing was found.
    t.fieldByName(QStringLiteral("codigo_municipio_ibge")).setValue(codigo);
}

void TfrmCad_Fornecedores::dbeCEPExit()
{
    if (!EmEdicao())
        return;
    const QString texto = apenas_digitos(Tabela().fieldByName(QStringLiteral("cep")).asString());
    if (texto.isEmpty())
        return;
    if (!valida_documento(texto, Documento::CEP)) {
        alerta(QStringLiteral("Campo CEP inválido"));
        return;
    }
    // The municipality code depends on the city and state, so it is searched again only when the
    // postal code has filled them. A code missing from the table leaves the address as typed.
    if (enderecoDoCep(m_context.dmgeral.UniConnection1, texto, Tabela()))
        preencheIbge();
}

void TfrmCad_Fornecedores::btnBuscaCepClick()
{
    if (!EmEdicao())
        return;
    // Created at the first use and kept for the next ones, with this window as its parent.
    if (!m_consultaCep)
        m_consultaCep = std::make_unique<shell::ui::TfrmConsulta_CEP>(m_context.dmgeral, this);
    m_consultaCep->preparaBusca(Tabela().fieldByName(QStringLiteral("cep")).asString(),
                                Tabela().fieldByName(QStringLiteral("uf")).asString());
    mostraModal(*m_consultaCep);
    // The look-up window reports its choice through the current row of this shared query, not
    // through a return value.
    const Query& q = m_context.dmgeral.qryCep;
    if (!enderecoConsultado(q, Tabela()))
        return;
    // enderecoConsultado does not copy the state, so it is taken from the same row here. It must
    // be in place before preencheIbge, which searches by state and city.
    if (const platform::db::Field* uf = q.findField(QStringLiteral("uf")))
        Tabela().fieldByName(QStringLiteral("uf")).setValue(uf->value());
    preencheIbge();
}

void TfrmCad_Fornecedores::btnBuscaIBGEClick()
{
    if (!EmEdicao())
        return;
    preencheIbge();
    // The message appears just for this button; after a postal-code fill an empty result passes
    // without a word.
    if (Tabela().fieldByName(QStringLiteral("codigo_municipio_ibge")).asString().trimmed().isEmpty())
        alerta(QStringLiteral("Município não encontrado. Confira a cidade e a UF."));
}

void TfrmCad_Fornecedores::btnPlanoContasClick()
{
    if (!EmEdicao())
        return;
    // The window comes from the provider by class name, and both a missing provider and an unknown
    // name end in the same notice.
    QDialog* janela = m_context.janela ? m_context.janela(QStringLiteral("TfrmCad_Plano_Conta_Despesa")) : nullptr;
    if (!janela) {
        m_context.dialogs.showMessage(telaIndisponivel());
        return;
    }
    mostraModal(*janela);
    auto& plano = m_context.dmgeral.qryPlano_Contas_Despesas;
    // The account that is current in the shared query when the window closes is taken as the
    // choice; an empty list leaves the record's account as it was.
    if (!plano.isActive() || plano.isEmpty())
        return;
    const platform::db::Field& codigo = plano.fieldByName(QStringLiteral("codigo"));
    if (!codigo.isNull())
        Tabela().fieldByName(QStringLiteral("plano_de_contas")).setValue(codigo.value());
}

bool TfrmCad_Fornecedores::ValidaObrigatorios()
{
    // The order decides which missing field is reported first, because the loop stops at the first
    // blank one.
    const QList<QWidget*> obrigatorios = {dbcTipoFornecedor, dbeRazao,  dbeFantasia, dbeCEP, dbeEndereco,
                                          dbeNumero,         dbeBairro, dbeCidade,   dbcUF,  dbeTelefone1};
    for (QWidget* w : obrigatorios) {
        // A control inside a hidden panel is skipped: the user could neither see nor fill it.
        if (!ControleVisivel(w))
            continue;
        bool vazio = false;
        platform::db::Field* f = nullptr;
        if (auto* e = dynamic_cast<DbEdit*>(w)) {
            f = e->field();
            const QString texto = f ? f->asString() : QString();
            // For the phone only digits count, so leftover punctuation such as "( )  -" is still
            // blank.
            vazio = e == dbeTelefone1 ? apenas_digitos(texto).isEmpty() : texto.trimmed().isEmpty();
        } else if (auto* c = dynamic_cast<DbComboBox*>(w)) {
            f = c->field();
            // The combo is judged by the text it shows, not by the field's value.
            vazio = c->currentText().trimmed().isEmpty();
        }
        if (!vazio)
            continue;
        alerta(QStringLiteral("O campo ") + (f ? f->fieldName().toUpper() : w->objectName())
                   + QStringLiteral(" é obrigatório"),
               QStringLiteral("Erro"));
        FocaControle(w);
        return false;
    }
    return true;
}

bool TfrmCad_Fornecedores::ValidaDocumentos()
{
    Query& t = Tabela();
    const bool fisica =
        t.fieldByName(QStringLiteral("tipo_fornecedor")).asString().compare(QLatin1String("FISICA"), Qt::CaseInsensitive) == 0;
    // the other person type's documents go
    if (fisica) {
        // Repeats the clearing done in dbcTipoFornecedorChange, for a record whose type was not
        // changed in this edit but which still holds the other type's documents.
        t.fieldByName(QStringLiteral("cgc")).clear();
        t.fieldByName(QStringLiteral("inscricao")).clear();
    } else {
        for (const char* campo : {"cpf", "identidade", "emissor", "data_emissao"})
            t.fieldByName(QString::fromLatin1(campo)).clear();
        // saved without leaving the editor: the same rewrite as on leaving it
        platform::db::Field& ie = t.fieldByName(QStringLiteral("inscricao"));
        if (const QString texto = inscricaoDigitada(ie.asString()); texto != ie.asString().trimmed())
            ie.setValue(texto);
    }
    const auto texto = [&t](const char* coluna) { return t.fieldByName(QString::fromLatin1(coluna)).asString(); };
    // Checked after the clearing and the rewrite, so the rules see the values that will be stored.
    const QList<AvisoDocumento> avisos = confereDocumentosFornecedor(
        m_context.dmgeral.UniConnection1, fisica, texto("cpf"), texto("cgc"), texto("inscricao"), texto("uf"), codigoAtual());
    const auto controle = [this](const QString& campo) -> QWidget* {
        // A notice about any field other than cpf or cgc sends the focus to the state
        // registration.
        return campo == QLatin1String("cpf") ? dbeCPF : campo == QLatin1String("cgc") ? static_cast<QWidget*>(dbeCNPJ) : dbeIE;
    };
    for (const AvisoDocumento& a : avisos) {
        // A refusal ends the save at once. Other notices are put as questions one by one, and the
        // first No stops the save with the focus on the field concerned.
        if (a.recusa) {
            alerta(a.texto);
            FocaControle(controle(a.campo));
            return false;
        }
        if (!confirma(m_context.dialogs, a.texto + kCrLf + QStringLiteral("Deseja salvar mesmo assim?"))) {
            FocaControle(controle(a.campo));
            return false;
        }
    }
    return true;
}

namespace {

Fornecedor fornecedorDaFicha(const Query& t)
{
    const auto texto = [&t](const char* coluna) { return t.fieldByName(QString::fromLatin1(coluna)).asString(); };
    Fornecedor f;
    // The type alone is trimmed and put in upper case; the other values go on as they stand in the
    // record.
    f.tipo = texto("tipo_fornecedor").trimmed().toUpper();
    f.razaoSocial = texto("razao_social");
    f.fantasia = texto("fantasia");
    f.cnpj = texto("cgc");
    f.inscricao = texto("inscricao");
    f.cpf = texto("cpf");
    f.cep = texto("cep");
    f.endereco = texto("endereco");
    f.numero = texto("numero");
    f.bairro = texto("bairro");
    f.cidade = texto("cidade");
    f.uf = texto("uf");
    f.telefone1 = texto("telefone1");
    return f;
}

// Every stored column of the record being typed.
QVariantMap camposDaFicha(const Query& t)
{
    QVariantMap campos;
    for (const platform::db::Field* f : t.fields())
        if (!f->isCalculated())
            campos.insert(f->fieldName(), f->value());
    return campos;
}

} // namespace

void TfrmCad_Fornecedores::btnSalvarClick()
{
    if (!EmEdicao())
        return;
    // Must come first: the checks below read fields, and the editor in use may not have passed its
    // text on.
    gravaEditores(*this);
    if (!ValidaObrigatorios() || !ValidaDocumentos())
        return;
    if (!confirma(m_context.dialogs, QStringLiteral("Deseja realmente salvar?"), true))
        return;
    Query& t = Tabela();
    QVariant codigo;
    try {
        if (t.state() == DatasetState::Insert) {
            // a new supplier is written by the register's own routine, as the first day's set-up writes it
            const NovoCadastro novo = criaFornecedor(m_context.dmgeral.UniConnection1, fornecedorDaFicha(t), camposDaFicha(t));
            // The dataset stays in insert state after an error, so the user can correct the record
            // and save again. The same holds for exceptions, which return from the catch block
            // below.
            if (!novo.erro.isEmpty()) {
                alerta(QStringLiteral("Não foi possível salvar o fornecedor.") + kCrLf + novo.erro, QStringLiteral("Erro"));
                return;
            }
            // criaFornecedor has already stored the supplier, so the draft in the dataset is
            // dropped; posting it too would write a second one. The code it returned is kept to
            // find the stored row.
            t.cancel();
            codigo = novo.codigo;
        } else {
            // A change to an existing supplier goes through the dataset itself, and the code is
            // read back from the posted row.
            t.post();
            codigo = t.fieldByName(QStringLiteral("codigo")).value();
        }
    } catch (const std::exception& e) {
        alerta(QStringLiteral("Não foi possível salvar o fornecedor.") + kCrLf + mensagemDe(e), QStringLiteral("Erro"));
        return;
    }
    // The bookmark serves when there is no code to search by. With a code, the row is found by
    // value, which also works for a new supplier that enters the list with the refresh.
    const platform::db::Bookmark marca = t.bookmark();
    t.refresh();
    if (valor_vazio(codigo)) {
        (void)t.gotoBookmark(marca);
    } else if (!t.locate(QStringLiteral("codigo"), codigo)) {
        // Outside the filter of the list: shown all the same.
        const QSignalBlocker b(edtPesquisa);
        edtPesquisa->clear();
        AplicaFiltro();
        (void)t.locate(QStringLiteral("codigo"), codigo);
    }
    // Reached only after a successful write. The forced update that follows reads contacts and
    // links for the saved supplier, even if its code was already on screen.
    HabilitaEdicao(false);
    AtualizaTela(true);
}

void TfrmCad_Fornecedores::btnCancelaClick()
{
    if (!EmEdicao())
        return;
    // The default button here is No, so a stray Enter does not throw the typing away.
    if (!confirma(m_context.dialogs, QStringLiteral("Deseja realmente cancelar?")))
        return;
    // The dataset leaves edit state before the controls are locked and the buttons are worked out
    // from that state.
    Tabela().cancel();
    HabilitaEdicao(false);
    AtualizaTela(false);
}

void TfrmCad_Fornecedores::GravaLogExclusao(const QString& texto)
{
    QString usuario;
    const auto& login = m_context.dmgeral.qryLogin;
    // Without a logged-in user row or a NOME field the entry is still written, with an empty user
    // name.
    if (login.isActive() && !login.isEmpty())
        if (const platform::db::Field* f = login.findField(QStringLiteral("NOME")))
            usuario = f->asString();
    // The program code is the fallback: it is replaced by the program's description when the
    // programs query is open, has both columns and finds the code.
    QString tabela = QStringLiteral("A0300");
    auto& programas = m_context.extra.qryProgramas;
    if (programas.isActive() && programas.findField(QStringLiteral("codigo"))
        && programas.findField(QStringLiteral("descricao"))) {
        const QVariant d = programas.lookup(QStringLiteral("codigo"), tabela, QStringLiteral("descricao"));
        if (!d.isNull())
            tabela = d.toString();
    }
    shell::LogRecord log;
    log.tipo = QStringLiteral("ALERTA");
    log.tabela = tabela;
    log.descricao = texto;
    log.motivo = QStringLiteral("EXCLUSÃO");
    shell::gravaLog(m_context.separado, usuario, log);
}

void TfrmCad_Fornecedores::btnExcluirClick()
{
    if (!btnExcluir->isEnabled())
        return;
    Query& t = Tabela();
    const QString razao = t.fieldByName(QStringLiteral("razao_social")).asString();
    if (!confirma(m_context.dialogs, QStringLiteral("Deseja realmente excluir o fornecedor ") + razao + QLatin1Char('?')))
        return;
    // Put together before the deletion, because afterwards the query stands on another record.
    const QString texto = QStringLiteral("EXCLUIDO O REGISTRO ") + t.fieldByName(QStringLiteral("codigo")).asString()
        + QStringLiteral(" - ") + razao + QStringLiteral(" - ") + t.fieldByName(QStringLiteral("fantasia")).asString();
    try {
        // A database refusal, for instance for a supplier still referenced elsewhere, is shown to
        // the user and nothing is logged.
        t.del();
    } catch (const std::exception& e) {
        m_context.dialogs.showMessage(QStringLiteral("Este registro não pode ser excluído.") + kCrLf + mensagemDe(e));
        return;
    }
    // Kept apart from the deletion: a failed log entry does not undo it, and the user is told that
    // the supplier is gone but the log was not written.
    try {
        GravaLogExclusao(texto);
    } catch (const std::exception& e) {
        alerta(QStringLiteral("Fornecedor excluído, mas não foi possível gravar o log: ") + mensagemDe(e));
    }
    // The cursor now stands on a different code, so this reloads the details without being forced.
    AtualizaTela(false);
}

void TfrmCad_Fornecedores::btnPrimeiroClick()
{
    if (btnPrimeiro->isEnabled())
        Tabela().first();
    // Worked out again after the move, so that reaching an end of the list switches off the
    // buttons that lead further that way.
    AtualizaBotoes();
}

void TfrmCad_Fornecedores::btnAnteriorClick()
{
    if (btnAnterior->isEnabled())
        Tabela().prior();
    AtualizaBotoes();
}

void TfrmCad_Fornecedores::btnProximoClick()
{
    if (btnProximo->isEnabled())
        Tabela().next();
    AtualizaBotoes();
}

void TfrmCad_Fornecedores::btnUltimoClick()
{
    if (btnUltimo->isEnabled())
        Tabela().last();
    AtualizaBotoes();
}

void TfrmCad_Fornecedores::btnSairClick()
{
    // Asks for a normal close, so the rule in FormClose about an open edit applies here too.
    close();
}

} // namespace kiv::registers::partes::ui
