// The supplier register's controls, pages and handlers wiring, apart from what the handlers do.
#include "registers/partes/ui/TfrmCad_Fornecedores.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/Edit.h"
#include "shell/Tdmgeral.h"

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
using platform::db::Query;

namespace {

// Makes a titled box and hands back its grid through grade, so a caller gets two pointers from one
// call; whatever grade held before is overwritten. The grid is installed on the box and dies with
// it. Parenting the box to pai does not place it, so the caller still has to add it to the layout
// of the page.
QGroupBox* grupo(QWidget* pai, const QString& titulo, QGridLayout*& grade)
{
    auto* g = new QGroupBox(titulo, pai);
    grade = new QGridLayout(g);
    grade->setContentsMargins(12, 14, 12, 10);
    grade->setHorizontalSpacing(12);
    grade->setVerticalSpacing(2);
    return g;
}

} // namespace

// The order of the steps matters. The data sources come first because the build methods hand them
// to the controls. buildLista has to run before the two buildPaginas methods, since it creates the
// pgcPaginas they add tabs to. ligaHandlers comes last because it dereferences the controls made
// by the others.
void TfrmCad_Fornecedores::buildUi()
{
    setObjectName(QStringLiteral("frmCad_Fornecedores"));
    setWindowTitle(QStringLiteral("Cadastro de Fornecedores"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setFont(uiFont(QStringLiteral("Segoe UI"), 13));
    // Room for a 1024×768 screen with its title bar.
    resize(1000, 700);
    setMinimumSize(900, 600);
    // Centres the window on the part of the screen not taken by task bars. It has to follow
    // resize, since rect() gives the current size. With 1024×728 free from 0,0 the centres are
    // (511, 363) and (499, 349), so the window moves to (12, 14). Without a primary screen the
    // position is left to the system.
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    // The rules that start with # match the object names set by the build methods, so renaming a
    // widget there without changing it here drops its style with no error. For lblSituacao and
    // lblModo only shape, padding and weight are given, no colours.
    setStyleSheet(QStringLiteral(
        "#frmCad_Fornecedores { background: #f5f6f8; }"
        "#pnlCabecalho { background: #ffffff; border-bottom: 1px solid #d5dbe3; }"
        "#lblTitulo { font-size: 20px; font-weight: bold; color: #1f2933; }"
        "#lblRegistro { color: #52606d; font-size: 14px; }"
        "#lblSituacao, #lblModo { border-radius: 4px; padding: 3px 10px; font-weight: bold; }"
        "#pnlBotoes { background: #eef1f5; border-bottom: 1px solid #d5dbe3; }"
        "#pnlBotoes QToolButton { background: #ffffff; border: 1px solid #c8d1dc; border-radius: 4px;"
        "  padding: 5px 12px; color: #1f2933; }"
        "#pnlBotoes QToolButton:hover { border-color: #1e6fb8; }"
        "#pnlBotoes QToolButton:disabled { color: #9aa5b1; background: #f3f5f8; }"
        "QGroupBox { font-weight: bold; color: #3e4c59; border: 1px solid #d5dbe3; border-radius: 4px;"
        "  margin-top: 10px; background: #ffffff; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
        "QGroupBox QLabel { font-weight: normal; }"
        "QTabWidget::pane { border: 1px solid #d5dbe3; background: #f9fafb; top: -1px; }"
        "QTabBar::tab { background: #e4e8ee; color: #3e4c59; padding: 6px 8px; border: 1px solid #d5dbe3;"
        "  border-bottom: none; border-top-left-radius: 4px; border-top-right-radius: 4px; margin-right: 2px; }"
        "QTabBar::tab:selected { background: #f9fafb; color: #1f2933; font-weight: bold; }"
        "QHeaderView::section { background: #eef1f5; color: #3e4c59; padding: 4px 6px; border: none;"
        "  border-right: 1px solid #d5dbe3; border-bottom: 1px solid #d5dbe3; font-weight: bold; }"
        "QTableView { border: 1px solid #d5dbe3; gridline-color: #e4e8ee; background: #ffffff;"
        "  selection-background-color: #1e6fb8; selection-color: #ffffff; }"
        "#stbStatus { background: #eef1f5; border-top: 1px solid #d5dbe3; color: #3e4c59; }"));

    // The three sources made here point at queries held by dmgeral, so this form works on the
    // cursor and state of the data module and not on a private copy. The sources themselves are
    // children of the form and go away with it.
    auto& dm = m_context.dmgeral;
    dsTabela = new DataSource(this);
    dsTabela->setDataset(&dm.qryFornecedores);
    dsContatos = new DataSource(this);
    dsContatos->setDataset(&dm.qryFornecedores_Contatos);
    dsPlanoContas = new DataSource(this);
    dsPlanoContas->setDataset(&dm.qryPlano_Contas_Despesas);


    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // The calls that receive raiz each append to it, so their order is the order from top to
    // bottom: header and buttons, list and pages, status bar. The two that take no argument fill
    // pgcPaginas instead, and their order sets the order of the tabs.
    buildCabecalho(raiz);
    buildLista(raiz);
    buildPaginasFicha();
    buildPaginasVinculos();
    buildStatus(raiz);
    ligaHandlers();
}

// Adds two strips to raiz: the header with the title, the current record and two badges, and below
// it the button bar. The labels kept as members start with fixed or empty text.
void TfrmCad_Fornecedores::buildCabecalho(QVBoxLayout* raiz)
{
    // Header.
    auto* cabecalho = new QWidget(this);
    cabecalho->setObjectName(QStringLiteral("pnlCabecalho"));
    // Has Qt paint this plain QWidget through the style, so that the background and the bottom
    // border of the #pnlCabecalho rule show. The button bar and the status bar set it for the same
    // reason.
    cabecalho->setAttribute(Qt::WA_StyledBackground);
    auto* hc = new QHBoxLayout(cabecalho);
    hc->setContentsMargins(16, 10, 16, 10);
    auto* titulos = new QVBoxLayout;
    lblTitulo = new QLabel(QStringLiteral("Fornecedores"), cabecalho);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblRegistro = new QLabel(QStringLiteral("Nenhum fornecedor selecionado"), cabecalho);
    lblRegistro->setObjectName(QStringLiteral("lblRegistro"));
    titulos->addWidget(lblTitulo);
    titulos->addWidget(lblRegistro);
    // The stretch gives the spare width to the titles, which keeps the two badges at the right
    // edge.
    hc->addLayout(titulos, 1);
    lblSituacao = new QLabel(cabecalho);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    // Starts hidden because it has no text yet; an empty badge would still take up its padding in
    // the header.
    lblSituacao->setVisible(false);
    lblModo = new QLabel(cabecalho);
    lblModo->setObjectName(QStringLiteral("lblModo"));
    hc->addWidget(lblSituacao, 0, Qt::AlignVCenter);
    hc->addSpacing(8);
    hc->addWidget(lblModo, 0, Qt::AlignVCenter);
    raiz->addWidget(cabecalho);

    // Button bar.
    auto* botoes = new QWidget(this);
    botoes->setObjectName(QStringLiteral("pnlBotoes"));
    botoes->setAttribute(Qt::WA_StyledBackground);
    auto* hb = new QHBoxLayout(botoes);
    hb->setContentsMargins(12, 6, 12, 6);
    hb->setSpacing(4);
    // Creates one button, stores it in the member passed by reference and appends it to the bar,
    // so the order of the calls below is the order from left to right. The capture by reference is
    // fine because the lambda is used only inside this method.
    auto botao = [&](QToolButton*& b, const char* nome, const QString& texto, const QString& dica) {
        b = new QToolButton(botoes);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setToolTip(dica);
        // Tab can reach the button but a mouse click does not give it the focus. The field being
        // edited therefore keeps the focus when a button is clicked, and its exit handler from
        // ligaHandlers is not run by the click alone. Code behind the buttons cannot count on that
        // handler having run.
        b->setFocusPolicy(Qt::TabFocus);
        hb->addWidget(b);
    };
    botao(btnNovo, "btnNovo", QStringLiteral("Novo (F2)"), QStringLiteral("Incluir um novo fornecedor"));
    botao(btnModificar, "btnModificar", QStringLiteral("Editar (F3)"), QStringLiteral("Alterar o fornecedor selecionado"));
    botao(btnSalvar, "btnSalvar", QStringLiteral("Salvar (F10)"), QStringLiteral("Gravar (F10 ou Ctrl+S)"));
    botao(btnCancela, "btnCancela", QStringLiteral("Cancelar (Esc)"), QStringLiteral("Descartar as alterações"));
    botao(btnExcluir, "btnExcluir", QStringLiteral("Excluir"), QStringLiteral("Excluir o fornecedor selecionado"));
    hb->addSpacing(16);
    botao(btnPrimeiro, "btnPrimeiro", QStringLiteral("|<"), QStringLiteral("Primeiro"));
    botao(btnAnterior, "btnAnterior", QStringLiteral("<"), QStringLiteral("Anterior"));
    botao(btnProximo, "btnProximo", QStringLiteral(">"), QStringLiteral("Próximo"));
    botao(btnUltimo, "btnUltimo", QStringLiteral(">|"), QStringLiteral("Último"));
    // Takes up the free width, so that btnSair stands alone at the right end of the bar.
    hb->addStretch(1);
    botao(btnSair, "btnSair", QStringLiteral("Sair"), QString());
    raiz->addWidget(botoes);
}

// Builds the splitter with the search pane and supplier grid on the left and an empty tab widget
// on the right. The pages are added later through novaPagina. The grid binds to dsTabela, which
// must exist by now.
void TfrmCad_Fornecedores::buildLista(QVBoxLayout* raiz)
{
    // List pane and pages.
    splPrincipal = new QSplitter(Qt::Horizontal, this);
    splPrincipal->setObjectName(QStringLiteral("splPrincipal"));
    // Neither side can be dragged down to nothing; the list pane stops at its minimum width of
    // 250.
    splPrincipal->setChildrenCollapsible(false);
    pnlLista = new QWidget(splPrincipal);
    pnlLista->setObjectName(QStringLiteral("pnlLista"));
    pnlLista->setMinimumWidth(250);
    auto* vl = new QVBoxLayout(pnlLista);
    vl->setContentsMargins(10, 10, 6, 10);
    vl->setSpacing(4);
    vl->addWidget(new QLabel(QStringLiteral("Pesquisar por"), pnlLista));
    cbbPesquisarPor = new QComboBox(pnlLista);
    cbbPesquisarPor->setObjectName(QStringLiteral("cbbPesquisarPor"));
    // Adding the first item moves the current index from -1 to 0, which emits currentIndexChanged.
    // That signal is connected later in ligaHandlers, so filling the combo does not start a filter
    // while the form is half built.
    cbbPesquisarPor->addItems({QStringLiteral("Razão social"), QStringLiteral("Nome fantasia"), QStringLiteral("CNPJ"),
                               QStringLiteral("CPF"), QStringLiteral("Telefone"), QStringLiteral("Endereço"),
                               QStringLiteral("Número"), QStringLiteral("Bairro"), QStringLiteral("UF"),
                               QStringLiteral("Cidade")});
    vl->addWidget(cbbPesquisarPor);
    auto* radios = new QHBoxLayout;
    rbIniciaCom = new QRadioButton(QStringLiteral("Inicia com"), pnlLista);
    rbIniciaCom->setObjectName(QStringLiteral("rbIniciaCom"));
    // The two radio buttons exclude each other because they share the parent pnlLista; another
    // radio button with that parent would join the same group. The default is set before the
    // signals are connected, so it does not run FiltroChange.
    rbIniciaCom->setChecked(true);
    rbContem = new QRadioButton(QStringLiteral("Contém"), pnlLista);
    rbContem->setObjectName(QStringLiteral("rbContem"));
    radios->addWidget(rbIniciaCom);
    radios->addWidget(rbContem);
    radios->addStretch(1);
    vl->addLayout(radios);
    edtPesquisa = new Edit(pnlLista);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setCharCase(CharCase::Upper);
    edtPesquisa->setToolTip(QStringLiteral("Digite para filtrar (F9)"));
    edtPesquisa->setPlaceholderText(QStringLiteral("Digite para filtrar (F9)"));
    vl->addWidget(edtPesquisa);
    vl->addWidget(new QLabel(QStringLiteral("Situação"), pnlLista));
    cbbSituacao = new QComboBox(pnlLista);
    cbbSituacao->setObjectName(QStringLiteral("cbbSituacao"));
    cbbSituacao->addItems({QStringLiteral("Todos"), QStringLiteral("Somente ativos"), QStringLiteral("Somente inativos")});
    vl->addWidget(cbbSituacao);
    dbgLista = new DbGrid(pnlLista);
    dbgLista->setObjectName(QStringLiteral("dbgLista"));
    dbgLista->setReadOnly(true);
    dbgLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgLista->setDataSource(dsTabela);
    // Each entry gives the field name, the heading and the width in pixels. The field names must
    // match those of the query behind dsTabela.
    dbgLista->setColumns({{QStringLiteral("fantasia"), QStringLiteral("Fantasia"), 140},
                          {QStringLiteral("razao_social"), QStringLiteral("Razão social"), 170},
                          {QStringLiteral("cgc"), QStringLiteral("CNPJ"), 120},
                          {QStringLiteral("cpf"), QStringLiteral("CPF"), 100},
                          {QStringLiteral("cidade"), QStringLiteral("Cidade"), 110},
                          {QStringLiteral("uf"), QStringLiteral("UF"), 36},
                          {QStringLiteral("telefone1"), QStringLiteral("Telefone"), 100},
                          {QStringLiteral("ativo"), QStringLiteral("Ativo"), 46}});
    vl->addWidget(dbgLista, 1);

    pgcPaginas = new QTabWidget(splPrincipal);
    pgcPaginas->setObjectName(QStringLiteral("pgcPaginas"));
    // Both widgets already have the splitter as parent; adding them explicitly fixes their order,
    // with the list at index 0 and the pages at index 1. The stretch factor below relies on that
    // index to give extra width to the pages when the window grows.
    splPrincipal->addWidget(pnlLista);
    splPrincipal->addWidget(pgcPaginas);
    splPrincipal->setStretchFactor(1, 1);
    // The sizes act as proportions here. They add up to 1180, more than the 1000 pixels the window
    // starts with, so the splitter scales them down to fit, while the minimum width of pnlLista
    // keeps the left side at 250 or more.
    splPrincipal->setSizes({300, 880});
    auto* meio = new QHBoxLayout;
    meio->setContentsMargins(0, 0, 8, 8);
    meio->addWidget(splPrincipal);
    raiz->addLayout(meio, 1);
}

// Creates a page, stores it in the member passed as p and returns its layout for the caller to
// fill. The page is made without a parent because addTab takes it over and owns it from then on.
// Tabs appear in the order of the calls, and pgcPaginas must already exist.
QVBoxLayout* TfrmCad_Fornecedores::novaPagina(QWidget*& p, const char* nome, const QString& titulo)
{
    p = new QWidget;
    p->setObjectName(QString::fromLatin1(nome));
    pgcPaginas->addTab(p, titulo);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(10, 8, 10, 10);
    return l;
}

// "Dados gerais", "Endereço e contato", "Fiscal e financeiro" and "Observações": the record itself.
void TfrmCad_Fornecedores::buildPaginasFicha()
{
    // The values are spelled as they are held in the record, with no accent in NAO. The grid's
    // onDrawCell handler compares ativo with exactly that text, so a change of spelling here has
    // to be made there too.
    const QStringList simNao = {QStringLiteral("SIM"), QStringLiteral("NAO")};

    // "Dados gerais".
    QVBoxLayout* lg = novaPagina(tsDadosGerais, "tsDadosGerais", QStringLiteral("Dados gerais"));
    QGridLayout* gi = nullptr;
    QGroupBox* identificacao = grupo(tsDadosGerais, QStringLiteral(" Identificação "), gi);
    dbeCodigo = editor(identificacao, dsTabela, "dbeCodigo", "codigo");
    dbeCodigo->setReadOnly(true);
    dbcTipoFornecedor = lista(identificacao, dsTabela, "dbcTipoFornecedor", "tipo_fornecedor",
                              {QStringLiteral("JURIDICA"), QStringLiteral("FISICA")});
    dbcAtivo = lista(identificacao, dsTabela, "dbcAtivo", "ativo", simNao);
    dbeDataCadastro = editor(identificacao, dsTabela, "dbeDataCadastro", "data_cadastro");
    dbeDataCadastro->setReadOnly(true);
    dbeRazao = editor(identificacao, dsTabela, "dbeRazao", "razao_social");
    dbeRazao->setMaxLength(65);
    dbeFantasia = editor(identificacao, dsTabela, "dbeFantasia", "fantasia");
    dbeFantasia->setMaxLength(65);
    poe(gi, 0, 0, QStringLiteral("Código"), dbeCodigo);
    poe(gi, 0, 1, QStringLiteral("Tipo de fornecedor"), dbcTipoFornecedor);
    poe(gi, 0, 2, QStringLiteral("Ativo"), dbcAtivo);
    poe(gi, 0, 3, QStringLiteral("Data do cadastro"), dbeDataCadastro);
    poe(gi, 1, 0, QStringLiteral("Razão social"), dbeRazao, 4);
    // poe uses two grid rows for each of its own, the caption above the control: its row r becomes
    // grid rows 2r and 2r+1. Row 1 thus has its caption at grid row 2, column 0, which is the
    // label picked up here. The call for dbeRazao has to come first, or that position is empty and
    // there is no item to ask for a widget.
    lblRazao = qobject_cast<QLabel*>(gi->itemAtPosition(2, 0)->widget());
    poe(gi, 2, 0, QStringLiteral("Nome fantasia"), dbeFantasia, 4);
    // Equal stretch shares the width among the four columns, so the fields of the first row line
    // up and the names below span the full width.
    for (int c = 0; c < 4; ++c)
        gi->setColumnStretch(c, 1);
    lg->addWidget(identificacao);

    QGridLayout* gd = nullptr;
    QGroupBox* documentos = grupo(tsDadosGerais, QStringLiteral(" Documentos "), gd);
    pnlJuridica = new QWidget(documentos);
    pnlJuridica->setObjectName(QStringLiteral("pnlJuridica"));
    auto* gj = new QGridLayout(pnlJuridica);
    gj->setContentsMargins(0, 0, 0, 0);
    gj->setVerticalSpacing(2);
    dbeCNPJ = editor(pnlJuridica, dsTabela, "dbeCNPJ", "cgc");
    dbeCNPJ->setMaxLength(18);
    dbeIE = editor(pnlJuridica, dsTabela, "dbeIE", "inscricao");
    dbeIE->setMaxLength(20);
    dbeIE->setToolTip(QStringLiteral("Informe o número, ISENTO ou NÃO CONTRIBUINTE"));
    poe(gj, 0, 0, QStringLiteral("CNPJ"), dbeCNPJ);
    poe(gj, 0, 1, QStringLiteral("Inscrição estadual"), dbeIE);
    gj->setColumnStretch(0, 1);
    gj->setColumnStretch(1, 1);
    pnlFisica = new QWidget(documentos);
    pnlFisica->setObjectName(QStringLiteral("pnlFisica"));
    auto* gf = new QGridLayout(pnlFisica);
    gf->setContentsMargins(0, 0, 0, 0);
    gf->setVerticalSpacing(2);
    dbeCPF = editor(pnlFisica, dsTabela, "dbeCPF", "cpf");
    dbeCPF->setMaxLength(14);
    dbeRG = editor(pnlFisica, dsTabela, "dbeRG", "identidade");
    dbeRG->setMaxLength(12);
    dbeEmissor = editor(pnlFisica, dsTabela, "dbeEmissor", "emissor");
    dbeEmissor->setMaxLength(6);
    // Wraps the check box and the date editor in one widget so that poe can place them as a single
    // control. Unlike the other fields here, neither is given a data source: a QDateEdit always
    // holds some date, and both controls report to dtpDataEmissaoChange, where the link with the
    // record has to be made.
    auto* data = new QWidget(pnlFisica);
    auto* hd = new QHBoxLayout(data);
    hd->setContentsMargins(0, 0, 0, 0);
    chkDataEmissao = new QCheckBox(data);
    chkDataEmissao->setObjectName(QStringLiteral("chkDataEmissao"));
    dtpDataEmissao = new QDateEdit(data);
    dtpDataEmissao->setObjectName(QStringLiteral("dtpDataEmissao"));
    dtpDataEmissao->setCalendarPopup(true);
    dtpDataEmissao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    hd->addWidget(chkDataEmissao);
    hd->addWidget(dtpDataEmissao, 1);
    poe(gf, 0, 0, QStringLiteral("CPF"), dbeCPF);
    poe(gf, 0, 1, QStringLiteral("RG"), dbeRG);
    poe(gf, 0, 2, QStringLiteral("Órgão emissor"), dbeEmissor);
    poe(gf, 0, 3, QStringLiteral("Data de emissão"), data);
    for (int c = 0; c < 4; ++c)
        gf->setColumnStretch(c, 1);
    // One place for both: only the panel of the person type shows.
    gd->addWidget(pnlJuridica, 0, 0, Qt::AlignTop);
    gd->addWidget(pnlFisica, 0, 0, Qt::AlignTop);
    // A Maximum vertical policy keeps either panel from growing past its size hint. Together with
    // the top alignment, the CNPJ row and the CPF row start at the same height, so switching the
    // person type does not make the fields jump.
    for (QWidget* painel : {pnlJuridica, pnlFisica})
        painel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    lg->addWidget(documentos);
    // Collects the spare height below the groups, so they stay at the top of the page when the
    // window grows.
    lg->addStretch(1);

    // "Endereço e contato".
    QVBoxLayout* le = novaPagina(tsEndereco, "tsEndereco", QStringLiteral("Endereço e contato"));
    QGridLayout* ge = nullptr;
    QGroupBox* endereco = grupo(tsEndereco, QStringLiteral(" Endereço "), ge);
    // Creates the address fields from a list of object names and returns them together with the
    // CEP button, which is supplied by the lambda. It does not decide where they go: the pointers
    // are copied to members, and the poe calls below lay them out for this form.
    const BlocoEndereco b = blocoEndereco(
        endereco, dsTabela,
        {"dbeCEP", "dbeEndereco", "dbeNumero", "dbeComplemento", "dbeBairro", "dbeCidade", "dbcUF", 9, false}, [endereco] {
            auto* botao = new QPushButton(QStringLiteral("Buscar CEP"), endereco);
            botao->setObjectName(QStringLiteral("btnBuscaCep"));
            return botao;
        });
    dbeCEP = b.cep;
    btnBuscaCep = b.botaoCep;
    dbeEndereco = b.endereco;
    dbeNumero = b.numero;
    dbeComplemento = b.complemento;
    dbeBairro = b.bairro;
    dbeCidade = b.cidade;
    dbcUF = b.uf;
    dbeIBGE = editor(endereco, dsTabela, "dbeIBGE", "codigo_municipio_ibge");
    dbeIBGE->setMaxLength(15);
    btnBuscaIBGE = new QPushButton(QStringLiteral("Buscar IBGE"), endereco);
    btnBuscaIBGE->setObjectName(QStringLiteral("btnBuscaIBGE"));
    // comBotao joins the field and its button in one widget, which then fills a single cell of the
    // grid.
    poe(ge, 0, 0, QStringLiteral("CEP"), comBotao(endereco, dbeCEP, btnBuscaCep));
    // The span of 2 covers columns 1 and 2, which leaves column 3 for the number. The row below
    // uses the same four columns one by one, so the edges line up.
    poe(ge, 0, 1, QStringLiteral("Endereço"), dbeEndereco, 2);
    poe(ge, 0, 3, QStringLiteral("Número"), dbeNumero);
    poe(ge, 1, 0, QStringLiteral("Complemento"), dbeComplemento);
    poe(ge, 1, 1, QStringLiteral("Bairro"), dbeBairro);
    poe(ge, 1, 2, QStringLiteral("Cidade"), dbeCidade);
    poe(ge, 1, 3, QStringLiteral("UF"), dbcUF);
    poe(ge, 2, 0, QStringLiteral("Cód. município IBGE"), comBotao(endereco, dbeIBGE, btnBuscaIBGE));
    for (int c = 0; c < 4; ++c)
        ge->setColumnStretch(c, 1);
    le->addWidget(endereco);
    QGridLayout* gc = nullptr;
    QGroupBox* contato = grupo(tsEndereco, QStringLiteral(" Contato "), gc);
    // Each entry gives the object name, the field, the maximum length and the letter case. The
    // editors come back in the order of this list and are picked by index below, so inserting or
    // moving an entry means changing the indexes as well.
    const auto contatos = editores(contato, dsTabela,
                                   {{"dbeTelefone1", "telefone1", 14, CharCase::Normal},
                                    {"dbeTelefone2", "telefone2", 14, CharCase::Normal},
                                    {"dbeFax", "fax", 14, CharCase::Normal},
                                    {"dbeEmail", "email", 40, CharCase::Lower},
                                    {"dbeSite", "site", 40, CharCase::Lower}});
    dbeTelefone1 = contatos[0];
    dbeTelefone2 = contatos[1];
    dbeFax = contatos[2];
    dbeEmail = contatos[3];
    dbeSite = contatos[4];
    poe(gc, 0, 0, QStringLiteral("Telefone 1"), dbeTelefone1);
    poe(gc, 0, 1, QStringLiteral("Telefone 2"), dbeTelefone2);
    // The field named fax is shown to the user as a mobile number, and ligaHandlers gives it the
    // same enter and exit handling as the other two telephones. Searching for the caption will not
    // lead to the control or the column.
    poe(gc, 0, 2, QStringLiteral("Celular"), dbeFax);
    poe(gc, 1, 0, QStringLiteral("E-mail"), dbeEmail, 2);
    poe(gc, 1, 2, QStringLiteral("Site"), dbeSite);
    for (int c = 0; c < 3; ++c)
        gc->setColumnStretch(c, 1);
    le->addWidget(contato);
    le->addStretch(1);

    // "Fiscal e financeiro".
    QVBoxLayout* lf = novaPagina(tsFiscal, "tsFiscal", QStringLiteral("Fiscal e financeiro"));
    QGridLayout* gt = nullptr;
    QGroupBox* tributacao = grupo(tsFiscal, QStringLiteral(" Tributação "), gt);
    dbcContribuinte = lista(tributacao, dsTabela, "dbcContribuinte", "contribuinte", simNao);
    dbcOptanteSimples = lista(tributacao, dsTabela, "dbcOptanteSimples", "optante_simples", simNao);
    poe(gt, 0, 0, QStringLiteral("Contribuinte de ICMS"), dbcContribuinte);
    poe(gt, 0, 1, QStringLiteral("Optante pelo Simples"), dbcOptanteSimples);
    // Column 2 holds nothing and takes the spare width, which keeps the two combo boxes narrow and
    // to the left.
    gt->setColumnStretch(2, 1);
    lf->addWidget(tributacao);
    QGridLayout* gm = nullptr;
    QGroupBox* compras = grupo(tsFiscal, QStringLiteral(" Compras e financeiro "), gm);
    // The list comes from dsPlanoContas, with codigo as the key and descricao as the text shown;
    // the last two arguments tie the chosen key to plano_de_contas of the supplier. The lookups on
    // the brand pages leave those two out, so choosing there does not write to a record.
    dblPlanoContas =
        lookupLista(compras, "dblPlanoContas", dsPlanoContas, "codigo", "descricao", dsTabela, "plano_de_contas");
    btnPlanoContas = new QPushButton(QStringLiteral("Cadastro..."), compras);
    btnPlanoContas->setObjectName(QStringLiteral("btnPlanoContas"));
    dbeCompraMinima = editor(compras, dsTabela, "dbeCompraMinima", "compra_minima");
    dbeListaPrecos = editor(compras, dsTabela, "dbeListaPrecos", "lista_precos");
    dbeListaPrecos->setReadOnly(true);
    // Never edited here: grey whatever the mode.
    for (DbEdit* e : {dbeCodigo, dbeDataCadastro, dbeListaPrecos})
        e->setStyleSheet(QStringLiteral("background: #F7F7F7; color: #52606d;"));
    poe(gm, 0, 0, QStringLiteral("Plano de contas / centro de custo"), comBotao(compras, dblPlanoContas, btnPlanoContas),
        2);
    poe(gm, 1, 0, QStringLiteral("Compra mínima (R$)"), dbeCompraMinima);
    poe(gm, 1, 1, QStringLiteral("Lista de preços"), dbeListaPrecos);
    gm->setColumnStretch(0, 1);
    gm->setColumnStretch(1, 1);
    lf->addWidget(compras);
    lf->addStretch(1);

    // "Observações".
    QVBoxLayout* lo = novaPagina(tsObservacoes, "tsObservacoes", QStringLiteral("Observações"));
    dbmObservacao = new DbMemo(tsObservacoes);
    dbmObservacao->setObjectName(QStringLiteral("dbmObservacao"));
    dbmObservacao->setDataSource(dsTabela);
    dbmObservacao->setDataField(QStringLiteral("observacao"));
    // No stretch is added after the memo, unlike on the other pages of the record, so it grows to
    // fill the whole page.
    lo->addWidget(dbmObservacao);
}

// "Contatos", "Marcas e grupos" and "Consulta por marca/grupo": what hangs off the record.
void TfrmCad_Fornecedores::buildPaginasVinculos()
{
    // These sources are local variables but not short-lived: the form is their parent, so they
    // last as long as the controls that use them. They read queries named directly in this class,
    // not ones from dmgeral. The sources for the lists of brands and groups each feed two pages,
    // so reloading one of those queries affects the combo boxes on both.
    auto* dsListaMarca = new DataSource(this);
    dsListaMarca->setDataset(&qryLista_Marca);
    auto* dsListaGrupo = new DataSource(this);
    dsListaGrupo->setDataset(&qryLista_Grupo);
    auto* dsGrupo1 = new DataSource(this);
    dsGrupo1->setDataset(&qryGrupo1);
    auto* dsMarca = new DataSource(this);
    dsMarca->setDataset(&qryMarca);
    auto* dsConsulta = new DataSource(this);
    dsConsulta->setDataset(&qryConsulta);

    // "Contatos".
    QVBoxLayout* lc = novaPagina(tsContatos, "tsContatos", QStringLiteral("Contatos"));
    dbgContatos = new DbGrid(tsContatos);
    dbgContatos->setObjectName(QStringLiteral("dbgContatos"));
    // The grid itself takes no typing; contacts are changed through the buttons below or by a
    // double click, which runs the same handler as the edit button.
    dbgContatos->setReadOnly(true);
    dbgContatos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgContatos->setDataSource(dsContatos);
    dbgContatos->setColumns({{QStringLiteral("nome"), QStringLiteral("Nome"), 170},
                             {QStringLiteral("cargo"), QStringLiteral("Cargo"), 110},
                             {QStringLiteral("setor"), QStringLiteral("Setor"), 100},
                             {QStringLiteral("telefone1"), QStringLiteral("Telefone 1"), 110},
                             {QStringLiteral("telefone2"), QStringLiteral("Telefone 2"), 110},
                             {QStringLiteral("email"), QStringLiteral("E-mail"), 0}});
    // The e-mail column is declared with width 0 and gets its width here: as the last section it
    // takes whatever remains after the 600 pixels of the five columns before it. A new column
    // placed after it would take over that role and leave e-mail at 0.
    dbgContatos->horizontalHeader()->setStretchLastSection(true);
    lc->addWidget(dbgContatos, 1);
    auto* bc = new QHBoxLayout;
    btnNovoContato = new QPushButton(QStringLiteral("Novo contato"), tsContatos);
    btnNovoContato->setObjectName(QStringLiteral("btnNovoContato"));
    btnModificarContato = new QPushButton(QStringLiteral("Editar contato"), tsContatos);
    btnModificarContato->setObjectName(QStringLiteral("btnModificarContato"));
    btnExcluirContato = new QPushButton(QStringLiteral("Excluir contato"), tsContatos);
    btnExcluirContato->setObjectName(QStringLiteral("btnExcluirContato"));
    bc->addWidget(btnNovoContato);
    bc->addWidget(btnModificarContato);
    bc->addWidget(btnExcluirContato);
    bc->addStretch(1);
    lc->addLayout(bc);

    // "Marcas e grupos".
    auto lista1 = [](QWidget* pai, const char* nome, DataSource* fonte, const char* campo, const QString& titulo) {
        auto* g = new DbGrid(pai);
        g->setObjectName(QString::fromLatin1(nome));
        g->setReadOnly(true);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setDataSource(fonte);
        g->setColumns({{QString::fromLatin1(campo), titulo, 0}});
        g->horizontalHeader()->setStretchLastSection(true);
        return g;
    };
    QVBoxLayout* lm = novaPagina(tsMarcas, "tsMarcas", QStringLiteral("Marcas e grupos"));
    auto* escolha = new QGridLayout;
    escolha->setVerticalSpacing(2);
    // These two lookups are not tied to a field. They only hold the choice of group and brand on
    // the screen until a handler reads it.
    dblcGrupo = lookupLista(tsMarcas, "dblcGrupo", dsListaGrupo, "codigo_grupo1", "grupo1");
    dblcMarca = lookupLista(tsMarcas, "dblcMarca", dsListaMarca, "codigo", "marca");
    btnCadMarcas = new QPushButton(QStringLiteral("..."), tsMarcas);
    btnCadMarcas->setObjectName(QStringLiteral("btnCadMarcas"));
    btnCadMarcas->setToolTip(QStringLiteral("Cadastro de marcas"));
    btnCadMarcas->setFixedWidth(32);
    btnVincular = new QPushButton(QStringLiteral("Vincular"), tsMarcas);
    btnVincular->setObjectName(QStringLiteral("btnVincular"));
    btnVincular->setToolTip(QStringLiteral("Vincular a marca/grupo ao fornecedor"));
    poe(escolha, 0, 0, QStringLiteral("Grupo"), dblcGrupo);
    poe(escolha, 0, 1, QStringLiteral("Marca"), dblcMarca);
    // Grid row 1 is where poe puts the controls of its row 0, below the captions in row 0. Placing
    // the buttons there lines them up with the combo boxes and not with their captions.
    escolha->addWidget(btnCadMarcas, 1, 2);
    escolha->addWidget(btnVincular, 1, 3);
    escolha->setColumnStretch(0, 1);
    escolha->setColumnStretch(1, 1);
    lm->addLayout(escolha);
    auto* listas = new QHBoxLayout;
    QGridLayout* gg = nullptr;
    QGroupBox* grupos = grupo(tsMarcas, QStringLiteral(" Grupos vinculados "), gg);
    // The two lists work as master and detail: a click on a group here runs dbllGruposClick, and
    // the other list shows the brands of the selected group. Each reads its own query, so they do
    // not follow one another by themselves.
    dbllGrupos = lista1(grupos, "dbllGrupos", dsGrupo1, "grupo1", QStringLiteral("Grupo"));
    gg->addWidget(dbllGrupos, 0, 0);
    QGridLayout* gmar = nullptr;
    QGroupBox* marcas = grupo(tsMarcas, QStringLiteral(" Marcas do grupo selecionado "), gmar);
    dbllMarcas = lista1(marcas, "dbllMarcas", dsMarca, "marca", QStringLiteral("Marca"));
    gmar->addWidget(dbllMarcas, 0, 0);
    listas->addWidget(grupos, 1);
    listas->addWidget(marcas, 1);
    lm->addLayout(listas, 1);
    auto* bd = new QHBoxLayout;
    btnDesvincular = new QPushButton(QStringLiteral("Desvincular marca selecionada"), tsMarcas);
    btnDesvincular->setObjectName(QStringLiteral("btnDesvincular"));
    bd->addStretch(1);
    bd->addWidget(btnDesvincular);
    lm->addLayout(bd);

    // "Consulta por marca/grupo".
    QVBoxLayout* lq = novaPagina(tsConsultaMarca, "tsConsultaMarca", QStringLiteral("Consulta por marca/grupo"));
    auto* filtro = new QGridLayout;
    filtro->setVerticalSpacing(2);
    // Uses the same list sources as the page for linking, but separate combo boxes, so the search
    // has its own controls and does not share those used for linking.
    dblcConsultaGrupo = lookupLista(tsConsultaMarca, "dblcConsultaGrupo", dsListaGrupo, "codigo_grupo1", "grupo1");
    dblcConsultaMarca = lookupLista(tsConsultaMarca, "dblcConsultaMarca", dsListaMarca, "codigo", "marca");
    btnPesquisarMarca = new QPushButton(QStringLiteral("Pesquisar"), tsConsultaMarca);
    btnPesquisarMarca->setObjectName(QStringLiteral("btnPesquisarMarca"));
    btnLimparConsulta = new QPushButton(QStringLiteral("Limpar"), tsConsultaMarca);
    btnLimparConsulta->setObjectName(QStringLiteral("btnLimparConsulta"));
    poe(filtro, 0, 0, QStringLiteral("Grupo"), dblcConsultaGrupo);
    poe(filtro, 0, 1, QStringLiteral("Marca"), dblcConsultaMarca);
    filtro->addWidget(btnPesquisarMarca, 1, 2);
    filtro->addWidget(btnLimparConsulta, 1, 3);
    filtro->setColumnStretch(0, 1);
    filtro->setColumnStretch(1, 1);
    lq->addLayout(filtro);
    dbgConsulta = new DbGrid(tsConsultaMarca);
    dbgConsulta->setObjectName(QStringLiteral("dbgConsulta"));
    dbgConsulta->setReadOnly(true);
    dbgConsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgConsulta->setDataSource(dsConsulta);
    // As in the contacts grid, the width of 0 marks the column that fills the rest, here what is
    // left after 480 pixels.
    dbgConsulta->setColumns({{QStringLiteral("fantasia"), QStringLiteral("Fantasia"), 220},
                             {QStringLiteral("razao_social"), QStringLiteral("Razão social"), 260},
                             {QStringLiteral("telefone1"), QStringLiteral("Telefone"), 0}});
    dbgConsulta->horizontalHeader()->setStretchLastSection(true);
    lq->addWidget(dbgConsulta, 1);
}

// Appends the bottom strip, so it has to be the last call that adds to raiz. The mode and position
// labels start empty and are filled at run time.
void TfrmCad_Fornecedores::buildStatus(QVBoxLayout* raiz)
{
    // Status bar.
    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("stbStatus"));
    status->setAttribute(Qt::WA_StyledBackground);
    auto* hs = new QHBoxLayout(status);
    hs->setContentsMargins(10, 3, 10, 3);
    stbModo = new QLabel(status);
    stbModo->setObjectName(QStringLiteral("stbModo"));
    // The minimum widths of this label and the next keep the shortcut text from shifting as short
    // texts of different length come and go.
    stbModo->setMinimumWidth(140);
    stbPosicao = new QLabel(status);
    stbPosicao->setObjectName(QStringLiteral("stbPosicao"));
    stbPosicao->setMinimumWidth(170);
    // This text is written by hand and not derived from the key handling. A changed shortcut has
    // to be corrected here and in the captions and hints of the button bar.
    stbAtalhos = new QLabel(
        QStringLiteral("F2 Novo   F3 Editar   F10 Salvar   Esc Cancelar/Sair   F9 Pesquisar   Enter próximo campo"),
        status);
    stbAtalhos->setObjectName(QStringLiteral("stbAtalhos"));
    hs->addWidget(stbModo);
    hs->addWidget(stbPosicao);
    hs->addWidget(stbAtalhos, 1);
    raiz->addWidget(status);
}

// Ties the finished controls to the methods of the form. Buttons go through liga, Qt signals
// through connect with the call wrapped in guarded, and the platform controls through callback
// members or the onEnter, onExit and onKeyDown helpers. It needs every control named here to
// exist, so it runs after the build methods.
void TfrmCad_Fornecedores::ligaHandlers()
{
    // Handlers.
    liga(btnNovo, this, &TfrmCad_Fornecedores::btnNovoClick);
    liga(btnModificar, this, &TfrmCad_Fornecedores::btnModificarClick);
    liga(btnSalvar, this, &TfrmCad_Fornecedores::btnSalvarClick);
    liga(btnCancela, this, &TfrmCad_Fornecedores::btnCancelaClick);
    liga(btnExcluir, this, &TfrmCad_Fornecedores::btnExcluirClick);
    liga(btnPrimeiro, this, &TfrmCad_Fornecedores::btnPrimeiroClick);
    liga(btnAnterior, this, &TfrmCad_Fornecedores::btnAnteriorClick);
    liga(btnProximo, this, &TfrmCad_Fornecedores::btnProximoClick);
    liga(btnUltimo, this, &TfrmCad_Fornecedores::btnUltimoClick);
    liga(btnSair, this, &TfrmCad_Fornecedores::btnSairClick);
    liga(btnBuscaCep, this, &TfrmCad_Fornecedores::btnBuscaCepClick);
    liga(btnBuscaIBGE, this, &TfrmCad_Fornecedores::btnBuscaIBGEClick);
    liga(btnPlanoContas, this, &TfrmCad_Fornecedores::btnPlanoContasClick);
    liga(btnNovoContato, this, &TfrmCad_Fornecedores::btnNovoContatoClick);
    liga(btnModificarContato, this, &TfrmCad_Fornecedores::btnModificarContatoClick);
    liga(btnExcluirContato, this, &TfrmCad_Fornecedores::btnExcluirContatoClick);
    liga(btnCadMarcas, this, &TfrmCad_Fornecedores::btnCadMarcasClick);
    liga(btnVincular, this, &TfrmCad_Fornecedores::btnVincularClick);
    liga(btnDesvincular, this, &TfrmCad_Fornecedores::btnDesvincularClick);
    liga(btnPesquisarMarca, this, &TfrmCad_Fornecedores::btnPesquisarMarcaClick);
    liga(btnLimparConsulta, this, &TfrmCad_Fornecedores::btnLimparConsultaClick);
    // One handler serves the four controls that define the filter and drops the arguments of their
    // signals. Moving from one radio button to the other toggles both, so FiltroChange runs twice
    // for that click and must give the same result when repeated.
    auto filtroMudou = [this] { guarded(this, [this] { FiltroChange(); }); };
    connect(cbbPesquisarPor, &QComboBox::currentIndexChanged, this, filtroMudou);
    connect(rbIniciaCom, &QRadioButton::toggled, this, filtroMudou);
    connect(rbContem, &QRadioButton::toggled, this, filtroMudou);
    connect(edtPesquisa, &QLineEdit::textChanged, this, filtroMudou);
    // activated is emitted when the user picks an item, even the one already current, and not when
    // code sets the index. The search field combo above uses currentIndexChanged, which reacts to
    // code as well.
    connect(cbbSituacao, &QComboBox::activated, this, [this] { guarded(this, [this] { cbbSituacaoChange(); }); });
    dbgLista->onDblClick = [this] { dbgListaDblClick(); };
    dbgLista->onTitleClick = [this](int c) { dbgListaTitleClick(c); };
    // Enter on the list, from the main keys or the keypad, does the same as a double click.
    // Returning true marks the key as handled; false leaves the others, such as the arrows, to the
    // grid.
    dbgLista->onKeyDown = [this](QKeyEvent& e) {
        if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) {
            dbgListaDblClick();
            return true;
        }
        return false;
    };
    dbgLista->onDrawCell = [this](DbGrid::DrawCell& cell) {
        // Inactive suppliers in grey, except the selected row.
        const Query& t = Tabela();
        const platform::db::Field* ativo = t.findField(QStringLiteral("ativo"));
        // Leaves the normal colours when the row is selected, when the query has no ativo field or
        // when it is not open. These checks must come before valueAt, which needs an open query
        // and a real column.
        if (cell.selected || !ativo || !t.isActive())
            return;
        // valueAt wants a column number, so the field is looked up in the list of fields. The cast
        // is needed only because that list holds non-const pointers; the field is not changed.
        const int i = t.fields().indexOf(const_cast<platform::db::Field*>(ativo));
        // Reads the value by the row being painted, through a const query, and so does not depend
        // on which record is current. The match is exact: an empty value or other spelling is
        // drawn as active.
        if (t.valueAt(cell.row, i).toString() == QLatin1String("NAO"))
            cell.option.palette.setColor(QPalette::Text, QColor(0x90, 0x90, 0x90));
    };
    // Leads from typing to choosing without the mouse: Down or Enter moves the focus to the list,
    // where a second Enter runs dbgListaDblClick.
    platform::ui::onKeyDown(edtPesquisa, [this](QKeyEvent& e) {
        if (e.key() == Qt::Key_Down || e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) {
            dbgLista->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    });
    dbcTipoFornecedor->onChange = [this] { dbcTipoFornecedorChange(); };
    onExit(dbeRazao, [this] { dbeRazaoExit(); });
    onEnter(dbeFantasia, [this] { dbeFantasiaEnter(); });
    onExit(dbeCNPJ, [this] { dbeCNPJExit(); });
    onExit(dbeCPF, [this] { dbeCPFExit(); });
    onExit(dbeIE, [this] { dbeIEExit(); });
    onExit(dbeCEP, [this] { dbeCEPExit(); });
    // t is captured by value so that each handler keeps its own editor; a reference to the loop
    // variable would be dead by the time the handler runs.
    for (DbEdit* t : {dbeTelefone1, dbeTelefone2, dbeFax}) {
        onEnter(t, [this, t] { TelefoneEnter(t); });
        onExit(t, [this, t] { TelefoneExit(t); });
    }
    // Builds a key filter for one field. permitidos is copied into the returned handler because
    // that handler outlives this call. The answer of teclaRecusada becomes the result of the
    // handler, so a refused key counts as handled and does not reach the editor.
    auto somente = [](const QString& permitidos) {
        return [permitidos](QKeyEvent& e) { return teclaRecusada(e, permitidos, true); };
    };
    platform::ui::onKeyDown(dbeCPF, somente(QString()));
    platform::ui::onKeyDown(dbeRG, somente(QString()));
    // The comma is passed so that a decimal amount can be typed in this field.
    platform::ui::onKeyDown(dbeCompraMinima, somente(QStringLiteral(",")));
    // The check box and the date lead to the same method, so it runs whichever of them changes.
    // Code that sets either one also emits these signals when the value differs, so loading a
    // record into them can run it too.
    connect(chkDataEmissao, &QCheckBox::toggled, this, [this] { guarded(this, [this] { dtpDataEmissaoChange(); }); });
    connect(dtpDataEmissao, &QDateEdit::dateChanged, this, [this] { guarded(this, [this] { dtpDataEmissaoChange(); }); });
    dbgContatos->onDblClick = [this] { btnModificarContatoClick(); };
    // clicked comes from the mouse. Moving through the list with the arrow keys does not emit it,
    // so dbllGruposClick is not run that way.
    connect(dbllGrupos, &QAbstractItemView::clicked, this, [this] { guarded(this, [this] { dbllGruposClick(); }); });
    connect(dbllMarcas, &QAbstractItemView::clicked, this, [this] { guarded(this, [this] { dbllMarcasClick(); }); });
    dbgConsulta->onDblClick = [this] { dbgConsultaDblClick(); };
    // Connected after all the controls exist, because these callbacks can fire on any move or
    // change of state of the supplier query. What happened to the query before this point is not
    // reported to the form.
    dsTabela->onDataChange = [this](platform::db::Field* f) { dsTabelaDataChange(f); };
    dsTabela->onStateChange = [this] { dsTabelaStateChange(); };
    // Names the page the form opens on, so the choice does not depend on which tab happens to be
    // added first.
    pgcPaginas->setCurrentWidget(tsDadosGerais);
}

} // namespace kiv::registers::partes::ui
