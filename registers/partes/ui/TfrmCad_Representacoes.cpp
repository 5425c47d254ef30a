/*
 * Builds the representative register on top of the common register window, adding a contacts page
 * and rules that depend on the record's type. The constructor creates editors, grids and handlers,
 * while FormShow opens the data and must run before the window is of use. From then on a change of
 * current record, reported through dsTabela, reloads the contacts query. That query belongs to the
 * shared data module, so the contact buttons here put it into insert or edit and the separate
 * contact window finishes the work on the same row. The type combo decides which documents can be
 * typed, which are cleared and which are checked.
 */
#include "registers/partes/ui/TfrmCad_Representacoes.h"

#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbDateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/partes/ui/TfrmCad_Representacoes_Contatos.h"
#include "shell/Tdmgeral.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace kiv::registers::partes::ui {

using namespace platform::ui;
using platform::db::DatasetState;

namespace {

// Tells the common base which table, columns, messages and document checks this register uses. The
// %1 in the customers message is a slot to be filled in later, so a reworded text has to keep it.
VariantePartes varianteRegistro()
{
    VariantePartes v;
    v.tabela = QStringLiteral("representacoes");
    v.campoNome = QStringLiteral("razao_social");
    v.msgNomeDuplicado = QStringLiteral("Razão social já cadastrada");
    v.telefonePrincipal = QStringLiteral("telefone1");
    v.cnpjValida = true;
    v.cpf = VariantePartes::Cpf::Representante;
    v.inscricao = true;
    v.colunaClientes = QStringLiteral("representante");
    v.msgClientes = QStringLiteral("Existe(m) %1 clientes(s) vinculado(s) a esta representação, Deseja limpar os "
                                   "clientes dessa representação?");
    return v;
}

} // namespace

TfrmCad_Representacoes::TfrmCad_Representacoes(shell::ui::CadastroContext context, QWidget* parent)
    : TfrmCad_Partes(varianteRegistro(), std::move(context), parent)
{
    setObjectName(QStringLiteral("frmCad_Representacoes"));
    setWindowTitle(QStringLiteral("Cadastro de Representantes"));
    // The parameter of the same name was moved into the base, hence this-> to reach the method.
    auto& dm = this->context().dmgeral;
    dsTabela->setDataset(&dm.qryRepresentacoes);
    dsContatos = new DataSource(this);
    dsContatos->setDataset(&dm.qryRepresentacoes_Contatos);
    dsComissao = new DataSource(this);
    // This query is a member of the window and not of the data module, so it gets its connection
    // here, before FormShow opens it.
    qryComissao_prod.setConnection(dm.UniConnection1);
    qryComissao_prod.setName(QStringLiteral("qryComissao_prod"));
    dsComissao->setDataset(&qryComissao_prod);

    QGridLayout* g = montaFicha(tsDadosGerais, QStringLiteral("Dados Gerais"));
    QWidget* p = tsDadosGerais;
    DbEdit* codigo = editor(p, dsTabela, "dbedtCODIGO", "codigo");
    codigo->setReadOnly(true);
    dbcbbTIPO = lista(p, dsTabela, "dbcbbTIPO", "tipo", {QStringLiteral("FISICA"), QStringLiteral("JURIDICA")});
    setTag(dbcbbTIPO, 1);
    DbEdit* cadastro = editor(p, dsTabela, "dbedtDATA_CADASTRO", "data_cadastro");
    cadastro->setReadOnly(true);
    DbComboBox* ativo = lista(p, dsTabela, "dbcbbATIVO", "ativo", {QStringLiteral("SIM"), QStringLiteral("NAO")});
    dbedtNome = editor(p, dsTabela, "dbedtRAZAO_SOCIAL", "razao_social");
    dbedtNome->setMaxLength(40);
    setTag(dbedtNome, 1);
    dbedtCGC = editor(p, dsTabela, "dbedtCGC", "cgc");
    dbedtINSCRICAO = editor(p, dsTabela, "dbedtINSCRICAO", "inscricao");
    dbedtINSCRICAO->setMaxLength(20);
    dbedtCPF = editor(p, dsTabela, "dbedtCPF", "cpf");
    dbedtRG = editor(p, dsTabela, "dbedtRG", "rg");
    dbedtRG->setMaxLength(12);
    const EnderecoPartes ed = criaEndereco(p, "btnCepDadosGerais");
    btnCepDadosGerais = ed.botaoCep;
    // The returned editors follow the order of this list. The indexes 0 to 4 below depend on it,
    // so a new entry in the middle shifts those after it.
    const auto contatos = editores(p, dsTabela,
                                   {{"dbedtTELEFONE1", "telefone1", 0, CharCase::Normal, true},
                                    {"dbedtTELEFONE2", "telefone2", 0, CharCase::Normal},
                                    {"dbedtFAX", "fax", 0, CharCase::Normal},
                                    {"dbedtEMAIL", "email", 40, CharCase::Lower},
                                    {"dbedtSITE", "site", 40, CharCase::Lower}});
    dbedtTELEFONE1 = contatos[0];
    dbedtTELEFONE2 = contatos[1];
    dbedtFAX = contatos[2];
    DbEdit* email = contatos[3];
    DbEdit* site = contatos[4];
    // Offers descricao from the commission tables and links their id_comissao_prod to the record's
    // tabela_comissao. The list is empty until FormShow opens qryComissao_prod.
    dblkcbbTabComissao = lookupLista(p, "dblkcbbTabComissao", dsComissao, "id_comissao_prod", "descricao", dsTabela,
                                     "tabela_comissao");
    btnTabComissao = botaoReticencias(p, "btnTabComissao", QStringLiteral("Cadastro de tabelas de comissão"));
    const PagamentoPartes pg = criaPagamento(p);
    dbedtCONTA = pg.conta;

    poe(g, 0, 0, QStringLiteral("Código"), codigo);
    poe(g, 0, 1, QStringLiteral("Tipo"), dbcbbTIPO);
    poe(g, 0, 2, QStringLiteral("Data do Cadastro"), cadastro);
    poe(g, 0, 3, QStringLiteral("Ativo"), ativo);
    poe(g, 1, 0, QStringLiteral("Razão Social"), dbedtNome, 4);
    poe(g, 2, 0, QStringLiteral("Cnpj"), dbedtCGC);
    poe(g, 2, 1, QStringLiteral("Insc Estadual"), dbedtINSCRICAO);
    poe(g, 2, 2, QStringLiteral("CPF"), dbedtCPF);
    poe(g, 2, 3, QStringLiteral("RG"), dbedtRG);
    poe(g, 3, 0, QStringLiteral("Cep"), comBotao(p, dbedtCEP, btnCepDadosGerais));
    poe(g, 3, 1, QStringLiteral("Endereço"), ed.endereco, 2);
    poe(g, 3, 3, QStringLiteral("Nº"), ed.numero);
    poeEndereco(g, 4, ed);
    poe(g, 5, 0, QStringLiteral("Fone 1"), dbedtTELEFONE1);
    poe(g, 5, 1, QStringLiteral("Fone 2"), dbedtTELEFONE2);
    // The form calls the fax column Celular, while the grid further down heads it FAX; both show
    // the same field.
    poe(g, 5, 2, QStringLiteral("Celular"), dbedtFAX);
    poe(g, 6, 0, QStringLiteral("E-mail"), email, 2);
    poe(g, 6, 2, QStringLiteral("Site"), site, 2);
    poe(g, 7, 0, QStringLiteral("Tab. Comissão"), comBotao(p, dblkcbbTabComissao, btnTabComissao), 2);
    poe(g, 7, 2, QStringLiteral("Perc. Pago Faturamento"), pg.faturamento);
    poe(g, 7, 3, QStringLiteral("Perc. Pago Liquidação"), pg.liquidacao);
    poe(g, 8, 0, QStringLiteral("Perm Desconto itens"), pg.descItens);
    poe(g, 8, 1, QStringLiteral("Perm Desconto Pedido"), pg.descPedido);
    // Row 18 here is a row of the QGridLayout itself, whereas the poe calls above count form rows
    // up to 8. The numbers fit two layout rows for each form row: form row 8 would take 16 and 17,
    // leaving 18 for this panel and 19 for fechaFicha. A further form row would move both.
    g->addWidget(pg.deposito, 18, 0, 1, 4);
    fechaFicha(g, 19);

    // "Contatos" between the record and the grid.
    tsContatos = new QWidget;
    tsContatos->setObjectName(QStringLiteral("tsContatos"));
    // The page was created without a parent; inserting it hands it over to the tab widget.
    pgcOpcoes->insertTab(1, tsContatos, QStringLiteral("Contatos"));
    auto* gc = new QGridLayout(tsContatos);
    gc->setContentsMargins(14, 10, 14, 10);
    // A second pair of editors on the same record, read-only, to show on this page whose contacts
    // are listed.
    DbEdit* razaoContatos = editor(tsContatos, dsTabela, "dbedtRAZAO_CONTATOS", "razao_social");
    razaoContatos->setReadOnly(true);
    DbEdit* codigoContatos = editor(tsContatos, dsTabela, "dbedtCODIGO_CONTATOS", "codigo");
    codigoContatos->setReadOnly(true);
    poe(gc, 0, 0, QStringLiteral("Razão Social"), razaoContatos);
    poe(gc, 0, 1, QStringLiteral("Código"), codigoContatos);
    gc->setColumnStretch(0, 4);
    gc->setColumnStretch(1, 1);
    dbgrdContatos = new DbGrid(tsContatos);
    dbgrdContatos->setObjectName(QStringLiteral("dbgrdContatos"));
    dbgrdContatos->setReadOnly(true);
    dbgrdContatos->setDataSource(dsContatos);
    dbgrdContatos->setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), 220},
                               {QStringLiteral("telefone1"), QStringLiteral("Fone 1"), 120},
                               {QStringLiteral("telefone2"), QStringLiteral("Fone 2"), 120},
                               {QStringLiteral("email"), QStringLiteral("E-mail"), 0}});
    gc->addWidget(dbgrdContatos, 2, 0, 1, 2);
    gc->setRowStretch(2, 1);

    // The buttons are inserted by position, which needs pnl1 to be laid out by a QHBoxLayout.
    auto* barra = qobject_cast<QHBoxLayout*>(pnl1->layout());
    // Takes the button by reference so that the new object lands in the member. Positions 0, 1 and
    // 2 place the three contact buttons ahead of what the bar already holds, and they stay hidden
    // until pgcOpcoesChange finds the contacts page in front.
    auto botao = [this, barra](QToolButton*& b, const char* nome, const QString& texto, int pos) {
        b = new QToolButton(pnl1);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setFixedSize(80, 47);
        b->setFocusPolicy(Qt::TabFocus);
        b->setVisible(false);
        barra->insertWidget(pos, b);
    };
    botao(btnNovoContato, "btnNovoContato", QStringLiteral("&Novo"), 0);
    botao(btnModificarContato, "btnModificarContato", QStringLiteral("&Modificar"), 1);
    botao(btnExcluirContato, "btnExcluirContato", QStringLiteral("&Excluir"), 2);

    dbgrdDBGrd1->setColumns({
        {QStringLiteral("codigo"), QString(), 0, false},
        {QStringLiteral("razao_social"), QStringLiteral("RAZÃO SOCIAL"), 220},
        {QStringLiteral("cep"), QStringLiteral("CEP"), 80},
        {QStringLiteral("endereco"), QStringLiteral("ENDEREÇO"), 200},
        {QStringLiteral("numero"), QStringLiteral("NÚMERO"), 80},
        {QStringLiteral("complemento"), QStringLiteral("COMPLEMENTO"), 115},
        {QStringLiteral("bairro"), QStringLiteral("BAIRRO"), 120},
        {QStringLiteral("cidade"), QStringLiteral("CIDADE"), 120},
        {QStringLiteral("uf"), QStringLiteral("UF"), 40},
        {QStringLiteral("cgc"), QStringLiteral("CNPJ"), 130},
        {QStringLiteral("inscricao"), QStringLiteral("INSCRIÇÃO"), 110},
        {QStringLiteral("telefone1"), QStringLiteral("TELEFONE1"), 110},
        {QStringLiteral("telefone2"), QStringLiteral("TELEFONE2"), 110},
        {QStringLiteral("fax"), QStringLiteral("FAX"), 110},
        {QStringLiteral("email"), QStringLiteral("EMAIL"), 160},
        {QStringLiteral("site"), QStringLiteral("SITE"), 160},
        {QStringLiteral("data_cadastro"), QStringLiteral("Dt.CADASTRO"), 90},
        {QStringLiteral("observacao"), QStringLiteral("OBSERVAÇÃO"), 160},
        {QStringLiteral("agencia"), QStringLiteral("AGÊNCIA"), 70},
        {QStringLiteral("banco"), QStringLiteral("BANCO"), 60},
        {QStringLiteral("conta"), QStringLiteral("CONTA"), 100},
        {QStringLiteral("tabela_comissao"), QStringLiteral("TABELA.COMISSÃO"), 110},
        {QStringLiteral("cpf"), QStringLiteral("CPF"), 110},
        {QStringLiteral("rg"), QStringLiteral("RG"), 90},
        {QStringLiteral("tipo"), QStringLiteral("TIPO"), 80},
        {QStringLiteral("perc_pago_faturamento"), QStringLiteral("PERC.PAGO.FATURAMENTO"), 150},
        {QStringLiteral("perc_pago_liquidacao"), QStringLiteral("PERC.PAGO.LIQUIDAÇÃO"), 150},
        {QStringLiteral("ativo"), QStringLiteral("ATIVO"), 50},
        {QStringLiteral("perm_desc_itens"), QStringLiteral("PERM.DESC.ITENS"), 110},
        {QStringLiteral("perm_desc_pedido"), QStringLiteral("PERM.DESC.PEDIDO"), 120},
    });

    liga(btnCepDadosGerais, this, &TfrmCad_Representacoes::btnCepDadosGeraisClick);
    liga(btnTabComissao, this, &TfrmCad_Representacoes::btnTabComissaoClick);
    liga(btnNovoContato, this, &TfrmCad_Representacoes::btnNovoContatoClick);
    liga(btnModificarContato, this, &TfrmCad_Representacoes::btnModificarContatoClick);
    liga(btnExcluirContato, this, &TfrmCad_Representacoes::btnExcluirContatoClick);
    dbcbbTIPO->onChange = [this] { dbcbbTIPOChange(); };
    ligaGrade([this] { dbgrdDBGrd1DblClick(); });
    // A double click on a contact takes the same path as its Modificar button, including the check
    // for an empty list.
    dbgrdContatos->onDblClick = [this] { btnModificarContatoClick(); };
    // Reloads only when the change names no field or names codigo, the key of the contacts query.
    // Typing in razao_social, for instance, runs no query.
    dsTabela->onDataChange = [this](platform::db::Field* f) {
        if (!f || f->fieldName() == QLatin1String("codigo"))
            carregaContatos();
    };
    ligaCampos({dbedtTELEFONE1, dbedtTELEFONE2, dbedtFAX}, dbedtCONTA);
}

// dsComissao is a child object, deleted in the QObject destructor, which runs after the members
// are gone. Without this detachment it would still point to the destroyed qryComissao_prod.
TfrmCad_Representacoes::~TfrmCad_Representacoes()
{
    // The data sources outlive the window's own list.
    dsComissao->setDataset(nullptr);
}

void TfrmCad_Representacoes::aposAbrir()
{
    mascarasComuns({QStringLiteral("telefone1"), QStringLiteral("telefone2"), QStringLiteral("fax")});
    formatosPercentuais();
}

// Runs when the current record changes and again from FormShow. The query is closed, given its
// text and parameter, opened, and then masked, since the masks have to be set after each opening.
void TfrmCad_Representacoes::carregaContatos()
{
    auto& c = context().dmgeral.qryRepresentacoes_Contatos;
    c.close();
    c.setSql(QStringLiteral("select * from representacoes_contatos where codigo_representacoes= :codigo"));
    const platform::db::Dataset* ds = tabela();
    // With no current representative the parameter is null. A comparison with null matches no row
    // in SQL, so the query still opens but shows an empty list instead of the contacts of an
    // earlier record.
    c.setParam(QStringLiteral("codigo"), ds && ds->isActive() && !ds->isEmpty()
                                             ? ds->fieldByName(QStringLiteral("codigo")).value()
                                             : QVariant());
    c.open();
    TfrmCad_Representacoes_Contatos::mascaras(c);
}

void TfrmCad_Representacoes::FormShow()
{
    // Set ahead of the base's FormShow, which runs under this code.
    codigo_acesso = QStringLiteral("A0200");
    chk1->setChecked(false);
    // The commission tables are opened before the records, so the lookup has its list when the
    // first record arrives.
    reabre(qryComissao_prod, QStringLiteral("select * from comissao_prod"));
    recarrega(QStringLiteral("SIM"));
    localiza();
    carregaContatos();
    TfrmCad_Partes::FormShow();
    pgcFicha->setCurrentWidget(tsDadosGerais);
    // Called by hand because showing the window need not change the tab, and the buttons must
    // match the page in front from the start.
    pgcOpcoesChange();
}

void TfrmCad_Representacoes::edtPesquisaChange()
{
    // Prepared before the base's handler runs, so that the handler finds the filter for the
    // current text.
    filtro_pesquisa = filtroLike(QStringLiteral("razao_social"), edtPesquisa->text());
    TfrmCad_Partes::edtPesquisaChange();
}

// Enables the pair of document editors that fits the type: JURIDICA opens cgc and inscricao and
// shuts cpf and rg. Any other text, an empty one included, does the reverse.
void TfrmCad_Representacoes::regraTipo()
{
    // Browsing keeps every editor off; the type decides only while the record is edited.
    if (!editando())
        return;
    const bool juridica = dbcbbTIPO->currentText() == QLatin1String("JURIDICA");
    dbedtCGC->setEnabled(juridica);
    dbedtINSCRICAO->setEnabled(juridica);
    dbedtCPF->setEnabled(!juridica);
    dbedtRG->setEnabled(!juridica);
}

void TfrmCad_Representacoes::btnNovoClick()
{
    TfrmCad_Partes::btnNovoClick();
    // The base may have left the dataset out of editing; writing the defaults below needs a record
    // in insert or edit.
    if (!editando())
        return;
    platform::db::Query& q = query();
    q.fieldByName(QStringLiteral("data_cadastro")).setValue(QDate::currentDate());
    q.fieldByName(QStringLiteral("perc_pago_faturamento")).setValue(0);
    q.fieldByName(QStringLiteral("perc_pago_liquidacao")).setValue(0);
    q.fieldByName(QStringLiteral("ativo")).setValue(QStringLiteral("SIM"));
    q.fieldByName(QStringLiteral("tipo")).setValue(QStringLiteral("FISICA"));
    // The type was written to the field, but regraTipo reads the combo's text. The reload brings
    // FISICA into the combo first, so cpf and rg are the editors that open.
    dbcbbTIPO->reload();
    regraTipo();
    abreFicha();
}

void TfrmCad_Representacoes::btnModificarClick()
{
    TfrmCad_Partes::btnModificarClick();
    // Asks for the Edit state itself, so a dataset that is browsing or inserting goes no further.
    if (query().state() != DatasetState::Edit)
        return;
    abreFicha();
    regraTipo();
}

void TfrmCad_Representacoes::dbgrdDBGrd1DblClick()
{
    DBGrd1DblClick();
    mostraFicha();
    // Does nothing while the record is only being browsed, as regraTipo returns at once outside
    // editing.
    regraTipo();
}

// Empties the documents of the type just left, since their editors are about to be disabled and
// the old values could no longer be corrected by hand. Going from FISICA to JURIDICA clears cpf
// and rg, then regraTipo opens cgc and inscricao.
void TfrmCad_Representacoes::dbcbbTIPOChange()
{
    if (!editando())
        return;
    platform::db::Query& q = query();
    if (dbcbbTIPO->currentText() == QLatin1String("FISICA")) {
        q.fieldByName(QStringLiteral("cgc")).clear();
        q.fieldByName(QStringLiteral("inscricao")).clear();
    } else {
        q.fieldByName(QStringLiteral("cpf")).clear();
        q.fieldByName(QStringLiteral("rg")).clear();
    }
    regraTipo();
}

void TfrmCad_Representacoes::pgcOpcoesChange()
{
    TfrmCad_Partes::pgcOpcoesChange();
    // The base's handler has already run, so the visibility set from here on overrides its own.
    const bool contatos = pgcOpcoes->currentWidget() == tsContatos;
    for (QToolButton* b : {btnPrimeiro, btnAnterior, btnProximo, btnUltimo, btnSalvar, btnCancela})
        b->setVisible(!contatos);
    if (contatos) {
        // These three are hidden here but not shown again. Away from the contacts page they keep
        // whatever the base's handler gave them.
        for (QToolButton* b : {btnNovo, btnModificar, btnExcluir})
            b->setVisible(false);
    }
    for (QToolButton* b : {btnNovoContato, btnModificarContato, btnExcluirContato})
        b->setVisible(contatos);
}

// Checks the documents that go with the type and returns false after the first one refused. A type
// other than JURIDICA or FISICA has no document check here.
bool TfrmCad_Representacoes::validaGravacao()
{
    const QString tipo = dbcbbTIPO->currentText();
    platform::db::Query& q = query();
    // Always returns false, so a caller can warn, move the focus and refuse in one return
    // statement. The record page is brought to the front before the focus is set, because the
    // contacts or the grid may be showing.
    auto recusa = [this](const QString& mensagem, QWidget* campo) {

        alerta(mensagem);
        mostraFicha();
        campo->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (tipo == QLatin1String("JURIDICA")) {
        const QString cgc = apenas_digitos(q.fieldByName(QStringLiteral("cgc")).asString());
        if (!valida_documento(cgc, Documento::CNPJ))
            return recusa(QStringLiteral("Número do CNPJ inválido"), dbedtCGC);
        const QString ie = q.fieldByName(QStringLiteral("inscricao")).asString().trimmed();
        // The exact text NÃO CONTRIBUINTE, after trimming, stands in for a number and skips the
        // check; other spellings are checked as numbers. The state goes along because the format
        // of this registration differs from state to state.
        if (ie != QStringLiteral("NÃO CONTRIBUINTE") && !valida_documento(ie, Documento::IE, dbcbbUF->currentText()))
            return recusa(QStringLiteral("Número da incrição estadual inválido"), dbedtINSCRICAO);
    } else if (tipo == QLatin1String("FISICA")) {
        const QString cpf = apenas_digitos(q.fieldByName(QStringLiteral("cpf")).asString());
        if (!valida_documento(cpf, Documento::CPF))
            return recusa(QStringLiteral("Número do CPF inválido"), dbedtCPF);
    }
    return true;
}

void TfrmCad_Representacoes::btnTabComissaoClick()
{
    // The key and target names must agree with those of the lookup made in the constructor, as
    // both fill tabela_comissao.
    escolheTabela(QStringLiteral("TfrmCad_Comissao_Produto"), QStringLiteral("id_comissao_prod"),
                  QStringLiteral("tabela_comissao"), dsComissao);
}

// Shows the contact window over a row the caller has already put into insert or edit. The refresh
// afterwards makes the grid show the rows as they are stored once the window has closed.
void TfrmCad_Representacoes::editaContato()
{
    // The window is made at the first contact edited and kept for the following ones.
    if (!m_contatos)
        m_contatos = std::make_unique<TfrmCad_Representacoes_Contatos>(context(), this);
    m_contatos->habilita_navegacao(false);
    m_contatos->habilita(true);
    mostraModal(*m_contatos);
    context().dmgeral.qryRepresentacoes_Contatos.refresh();
}

void TfrmCad_Representacoes::btnNovoContatoClick()
{
    platform::db::Dataset* ds = tabela();
    // A contact needs a stored owner, so this is refused with no representative or with one still
    // being edited.
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->isEditing())
        return;
    auto& c = context().dmgeral.qryRepresentacoes_Contatos;
    c.append();
    // The owner's key is written here because this path appends directly and does not pass through
    // the contact window's own btnNovoClick, which would otherwise fill it.
    c.fieldByName(QStringLiteral("codigo_representacoes")).setValue(ds->fieldByName(QStringLiteral("codigo")).value());
    editaContato();
}

void TfrmCad_Representacoes::btnModificarContatoClick()
{
    auto& c = context().dmgeral.qryRepresentacoes_Contatos;
    // An empty list has no row to edit; this also covers a double click on an empty grid.
    if (!c.isActive() || c.isEmpty())
        return;
    c.edit();
    editaContato();
}

void TfrmCad_Representacoes::btnExcluirContatoClick()
{
    auto& c = context().dmgeral.qryRepresentacoes_Contatos;
    if (!c.isActive() || c.isEmpty())
        return;
    // Only an explicit Ok goes on to delete; any other answer leaves the contact in place.
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar"), MessageIcon::Information,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    c.del();
}

} // namespace kiv::registers::partes::ui
