// The product register's controls and pages, apart from what the handlers do.
#include "registers/produtos/ui/TfrmCad_Produtos.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbMemo.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/produtos/PrecosEstoque.h"
#include "registers/ui/GradeRotulada.h"
#include "shell/Tdmgeral.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::registers::produtos::ui {

using namespace platform::ui;
using platform::db::DatasetState;
using platform::db::Query;

namespace {

const QString kAlerta = QStringLiteral("Alerta");
// Shared by the Gera NF and Paga Comissão boxes. NAO carries no accent, the same spelling that the
// similar items query builds for its disponivel column.
const QStringList kSimNao = {QStringLiteral("SIM"), QStringLiteral("NAO")};

// Makes one data-bound control of any class that has setDataSource and setDataField. The source
// says which dataset it follows and the field name which column of the current row it shows. The
// parent owns the control, so the raw pointers kept in the window's members need no delete.
template <class T>
T* editor(QWidget* parent, const char* nome, DataSource* fonte, const char* campo)
{
    auto* e = new T(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(fonte);
    e->setDataField(QString::fromLatin1(campo));
    return e;
}

// A lookup has two bindings: fonte and campo are the product column that holds the code, while
// opcoes, chave and mostrado are the list it is chosen from. For Grupo 1 the product keeps
// codigo_grupo1 and the user reads grupo1. Swapping the two sources would bind the product column
// to the list's dataset.
DbLookupComboBox* lista(QWidget* parent, const char* nome, DataSource* fonte, const char* campo, DataSource* opcoes,
                        const char* chave, const char* mostrado)
{
    auto* c = editor<DbLookupComboBox>(parent, nome, fonte, campo);
    c->setListSource(opcoes);
    c->setKeyField(QString::fromLatin1(chave));
    c->setListField(QString::fromLatin1(mostrado));
    return c;
}

// NoFocus keeps the keyboard focus in the box being edited when the button is clicked, so a click
// does not by itself count as leaving that box. An "&" in the text still gives the button its Alt
// shortcut.
QPushButton* botao(QWidget* parent, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The small button beside a list. Most callers keep no pointer to it, so the object name is the
// only way back to it: the wiring further down finds the button by that exact name.
QToolButton* reticencias(QWidget* parent, const char* nome)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The new source belongs to parent but only gets the address of ds, so the dataset has to stay
// where it is while the source is in use. Here that is a query member of the window or, for Grupo
// 1, one of the shared data module.
DataSource* fonte(QObject* parent, platform::db::Dataset& ds)
{
    auto* f = new DataSource(parent);
    f->setDataset(&ds);
    return f;
}

} // namespace

// Builds the whole window in one pass: tool bar, pages, search, then the wiring and last the SQL
// texts. The order matters, because the wiring looks buttons up by name and uses sources made
// earlier. No query is opened directly here; the texts wait for their parameters, and the handlers
// connected here run later, when the user acts or a dataset moves.
void TfrmCad_Produtos::buildUi()
{
    auto& dm = context().dmgeral;
    resize(1000, 700);

    // Tool bar above the pages.
    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("pnlFerramentas"));
    auto* linha = new QHBoxLayout(barra);
    linha->setContentsMargins(8, 6, 8, 0);
    linha->setSpacing(4);
    // Takes the member pointer by reference, so one call both creates the button and fills the
    // member. The buttons stand in the bar in the order of the calls. Capturing by reference is
    // fine only because the lambda is not used after buildUi returns.
    auto ferramenta = [&](QToolButton*& b, const char* nome, const QString& texto) {
        b = new QToolButton(barra);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(84);
        linha->addWidget(b);
    };
    ferramenta(btnConsulta, "btnConsulta", QStringLiteral("Consulta"));
    ferramenta(btnSimilares, "btnSimilares", QStringLiteral("Similares"));
    ferramenta(btnCopia, "btnCopia", QStringLiteral("Cópia"));
    ferramenta(btnSinc, "btnSinc", QStringLiteral("Sinc"));
    ferramenta(btnVarnel, "btnVarnel", QStringLiteral("Varnel"));
    ferramenta(btnMarketplace, "btnMarketplace", QStringLiteral("Marketplace"));
    ferramenta(btnEtiqueta, "btnEtiqueta", QStringLiteral("Etiqueta"));
    linha->addStretch(1);
    // The cast relies on the base window having already set a QVBoxLayout as its layout; another
    // layout class would make this undefined behaviour. Index 0 puts the bar above what the base
    // placed there.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, barra);

    // Ficha page.
    auto* ficha = new QVBoxLayout(tsDetalhe);
    ficha->setContentsMargins(6, 6, 6, 6);
    auto* dados = new QWidget(tsDetalhe);
    // Each add gives row, first column, columns taken, label and control, with an optional extra
    // widget beside it. The rows are laid out on 12 columns: the second one is 2 + 6 + 2 + 2. When
    // a field is added or widened, the others in its row have to give up the same number of
    // columns.
    registers::ui::GradeRotulada g(dados);
    // Grupo 1 lists the data module's query, which is shared, while groups 2 and 3 use queries of
    // this window, since their rows depend on the group chosen one level above.
    auto* dsGrupo1 = fonte(this, dm.qryGrupo1);
    auto* dsGrupo2 = fonte(this, qryGrupo2_Lista);
    auto* dsGrupo3 = fonte(this, qryGrupo3_Lista);
    cbbGrupo1 = lista(dados, "cbbGrupo1", dsTabela, "codigo_grupo1", dsGrupo1, "codigo_grupo1", "grupo1");
    cbbGrupo2 = lista(dados, "cbbGrupo2", dsTabela, "codigo_grupo2", dsGrupo2, "codigo_grupo2", "grupo2");
    cbbGrupo3 = lista(dados, "cbbGrupo3", dsTabela, "codigo_grupo3", dsGrupo3, "codigo_grupo3", "grupo3");
    btnGrupos = reticencias(dados, "btnGrupos");
    g.add(0, 0, 4, QStringLiteral("Grupo 1"), cbbGrupo1, btnGrupos);
    g.add(0, 4, 4, QStringLiteral("Grupo 2"), cbbGrupo2);
    g.add(0, 8, 4, QStringLiteral("Grupo 3"), cbbGrupo3);
    edtCodigo = editor<DbEdit>(dados, "edtCodigo", dsTabela, "codigo_produto");
    edtCodigo->setCharCase(CharCase::Upper);
    setTag(edtCodigo, 1);
    g.add(1, 0, 2, QStringLiteral("Código"), edtCodigo);
    edtDescricao = editor<DbEdit>(dados, "edtDescricao", dsTabela, "descricao");
    edtDescricao->setCharCase(CharCase::Upper);
    setTag(edtDescricao, 1);
    lblContador = new QLabel(QStringLiteral("0"), dados);
    lblContador->setObjectName(QStringLiteral("lblContador"));
    lblContador->setMinimumWidth(90);
    g.add(1, 2, 6, QStringLiteral("Descrição"), edtDescricao, lblContador);
    edtCodigoOriginal = editor<DbEdit>(dados, "edtCodigoOriginal", dsTabela, "codigo_original");
    edtCodigoOriginal->setCharCase(CharCase::Upper);
    g.add(1, 8, 2, QStringLiteral("Código Original"), edtCodigoOriginal);
    edtCodigoReduzido = editor<DbEdit>(dados, "edtCodigoReduzido", dsTabela, "codigo_reduzido");
    // The reduced code is bound like the other fields, so it follows the product, but the user
    // cannot type into it.
    edtCodigoReduzido->setReadOnly(true);
    g.add(1, 10, 2, QStringLiteral("Código Reduzido"), edtCodigoReduzido);
    cbbLocalEstoque = editor<DbComboBox>(dados, "cbbLocalEstoque", dsTabela, "local_estoque");
    cbbLocalEstoque->addItems({QStringLiteral("LOJA"), QStringLiteral("DEPOSITO"), QStringLiteral("OUTROS")});
    g.add(2, 0, 2, QStringLiteral("Local Estoque"), cbbLocalEstoque);
    cbbGeraNF = editor<DbComboBox>(dados, "cbbGeraNF", dsTabela, "gera_nf");
    cbbGeraNF->addItems(kSimNao);
    g.add(2, 2, 1, QStringLiteral("Gera NF"), cbbGeraNF);
    cbbPagaComissao = editor<DbComboBox>(dados, "cbbPagaComissao", dsTabela, "paga_comissao");
    cbbPagaComissao->addItems(kSimNao);
    g.add(2, 3, 1, QStringLiteral("Paga Comissão"), cbbPagaComissao);
    edtPesoLiquido = editor<DbEdit>(dados, "edtPesoLiquido", dsTabela, "peso_liquido");
    g.add(2, 4, 1, QStringLiteral("Peso Líquido"), edtPesoLiquido);
    edtPesoBruto = editor<DbEdit>(dados, "edtPesoBruto", dsTabela, "peso_bruto");
    g.add(2, 5, 1, QStringLiteral("Peso Bruto"), edtPesoBruto);
    // One source serves both unit lists, so reading qryUnidade_Produtos again renews the entry and
    // the exit unit together. The two boxes differ only in the product column they write.
    auto* dsUnidades = fonte(this, qryUnidade_Produtos);
    cbbUnidadeEntrada =
        lista(dados, "cbbUnidadeEntrada", dsTabela, "unidade_entrada", dsUnidades, "codigo", "descricao;abreviatura");
    setTag(cbbUnidadeEntrada, 1);
    // This button is not kept in a member; it is found again by the name btnUnidadeEntrada when
    // the registers are wired.
    g.add(2, 6, 2, QStringLiteral("Unid. Entrada"), cbbUnidadeEntrada, reticencias(dados, "btnUnidadeEntrada"));
    edtMultiploEntrada = editor<DbEdit>(dados, "edtMultiploEntrada", dsTabela, "multiplo_entrada");
    setTag(edtMultiploEntrada, 1);
    g.add(2, 8, 1, QStringLiteral("Múltiplo Entrada"), edtMultiploEntrada);
    cbbUnidadeSaida =
        lista(dados, "cbbUnidadeSaida", dsTabela, "unidade_saida", dsUnidades, "codigo", "descricao;abreviatura");
    setTag(cbbUnidadeSaida, 1);
    g.add(2, 9, 2, QStringLiteral("Unid. Saída"), cbbUnidadeSaida, reticencias(dados, "btnUnidadeSaida"));
    edtDiametro = editor<DbEdit>(dados, "edtDiametro", dsTabela, "diametro");
    g.add(2, 11, 1, QStringLiteral("Diâmetro"), edtDiametro);
    ficha->addWidget(dados);

    auto* tributacao = new QGroupBox(QStringLiteral("Tributação"), tsDetalhe);
    tributacao->setObjectName(QStringLiteral("grpTributacao"));
    registers::ui::GradeRotulada t(tributacao);
    // For CST, NCM and Cclasstrib the key and the shown column are the same, so the user reads the
    // stored code itself. The reduction table and the internal ICMS differ: they store codigo but
    // show descricao and aliquota.
    cbbCST = lista(tributacao, "cbbCST", dsTabela, "tabela_sit_tributaria", fonte(this, qryCodigo_Situacao_Tributaria),
                   "codigo", "codigo");
    g.layout();
    t.add(0, 0, 2, QStringLiteral("CST do ICMS"), cbbCST, reticencias(tributacao, "btnCST"));
    cbbNCM = lista(tributacao, "cbbNCM", dsTabela, "ncm", fonte(this, qryClassificacao_Fiscal), "classificacao",
                   "classificacao");
    t.add(0, 2, 3, QStringLiteral("Código NCM/SH"), cbbNCM, reticencias(tributacao, "btnNCM"));
    cbbReducao = lista(tributacao, "cbbReducao", dsTabela, "tabela_red_base_calc",
                       fonte(this, qryReducao_Base_Calculo), "codigo", "descricao");
    t.add(0, 5, 3, QStringLiteral("Tab. Red. Base Cálculo"), cbbReducao, reticencias(tributacao, "btnReducao"));
    cbbIcmsInterno =
        lista(tributacao, "cbbIcmsInterno", dsTabela, "tabela_icm", fonte(this, qryIcms_Interno), "codigo", "aliquota");
    setTag(cbbIcmsInterno, 1);
    t.add(0, 8, 2, QStringLiteral("% Icms Interno"), cbbIcmsInterno, reticencias(tributacao, "btnIcmsInterno"));
    cbbCclasstrib = lista(tributacao, "cbbCclasstrib", dsTabela, "cclasstrib", fonte(this, qryCclasstribs),
                          "cclasstrib", "cclasstrib");
    // The one list of this group without a button beside it, so it has no entry in the register
    // wiring below either.
    t.add(0, 10, 2, QStringLiteral("Cclasstrib"), cbbCclasstrib);
    ficha->addWidget(tributacao);

    // Kept in a member because the source's change event, set further down, is what drives the
    // supplier codes page.
    dsEstoque = fonte(this, qryEstoque_Grade);
    grdEstoque = new DbGrid(tsDetalhe);
    grdEstoque->setObjectName(QStringLiteral("grdEstoque"));
    grdEstoque->setDataSource(dsEstoque);
    // The three preco_liquido columns are not in the SQL: they are calculated fields added near
    // the end of this method, and the names must match there. The two markup_oferta fields are
    // calculated as well but have no column here.
    grdEstoque->setColumns({{QStringLiteral("marca"), QStringLiteral("Marca"), 150},
                            {QStringLiteral("ativo"), QStringLiteral("Ativo"), 58},
                            {QStringLiteral("estoque"), QStringLiteral("Estoque"), 74},
                            {QStringLiteral("est_minimo"), QStringLiteral("Est Minimo"), 98},
                            {QStringLiteral("est_deposito"), QStringLiteral("Est Dep"), 74},
                            {QStringLiteral("preco_custo"), QStringLiteral("Pr Custo"), 82},
                            {QStringLiteral("markup_varejo"), QStringLiteral("Markup Varejo"), 122},
                            {QStringLiteral("preco_varejo"), QStringLiteral("Pr Varejo"), 90},
                            {QStringLiteral("desconto_varejo"), QStringLiteral("Desc Varejo"), 106},
                            {QStringLiteral("qtde_desconto"), QStringLiteral("Qtde Desc"), 90},
                            {QStringLiteral("preco_liquido_varejo"), QStringLiteral("Preço Liq Var"), 122},
                            {QStringLiteral("markup_atacado"), QStringLiteral("Markup Atacado"), 130},
                            {QStringLiteral("preco_atacado"), QStringLiteral("Pr Atacado"), 98},
                            {QStringLiteral("desconto_atacado"), QStringLiteral("Desc Atacado"), 114},
                            {QStringLiteral("preco_liquido_atacado"), QStringLiteral("Pr Liq Atac"), 106},
                            {QStringLiteral("markup_site"), QStringLiteral("Markup Site"), 106},
                            {QStringLiteral("preco_site"), QStringLiteral("Pr Site"), 74},
                            {QStringLiteral("desconto_site"), QStringLiteral("Desc Site"), 90},
                            {QStringLiteral("preco_liquido_site"), QStringLiteral("Pr Liq Site"), 106},
                            {QStringLiteral("atualizadov"), QStringLiteral("Dt Atualizado"), 122},
                            {QStringLiteral("data_ultima_compra"), QStringLiteral("Dt Ult Compra"), 122},
                            {QStringLiteral("qtd_comprada"), QStringLiteral("Qtde Comprada"), 122}});
    // With this policy Qt sends customContextMenuRequested instead of calling the widget's own
    // context menu event, and the handler below opens pmEstoque.
    grdEstoque->setContextMenuPolicy(Qt::CustomContextMenu);
    pmEstoque = new QMenu(grdEstoque);
    pmEstoque->setObjectName(QStringLiteral("pmEstoque"));
    auto* acaoEnviar = pmEstoque->addAction(QStringLiteral("Enviar para Depósito"));
    auto* acaoTrazer = pmEstoque->addAction(QStringLiteral("Trazer do Depósito"));
    auto* acaoAcerto = pmEstoque->addAction(QStringLiteral("Acerto Depósito"));
    connect(grdEstoque, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmEstoque->popup(grdEstoque->viewport()->mapToGlobal(p)); });
    // Wraps a handler so that it runs through guarded instead of directly from the Qt signal. The
    // handler is captured by value because the returned lambda is called long after this method
    // has ended.
    auto guarda = [this](auto&& f) { return [this, f] { guarded(this, f); }; };
    connect(acaoEnviar, &QAction::triggered, this, guarda([this] { EnviarparaDepsito1Click(); }));
    connect(acaoTrazer, &QAction::triggered, this, guarda([this] { TrazerdoDepsito1Click(); }));
    connect(acaoAcerto, &QAction::triggered, this, guarda([this] { AcertoDepsito1Click(); }));
    grdEstoque->onDblClick = [this] { btnModificarEstoqueClick(); };
    // Enter on a stock row does the same as a double click or the Modificar button. Qt has two
    // codes for it, Key_Return on the main keyboard and Key_Enter on the keypad, so both are
    // tested. True reports the key as used; other keys return false and stay with the grid.
    grdEstoque->onKeyDown = [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        btnModificarEstoqueClick();
        return true;
    };
    // The stretch of 1 gives the grid the height left over, while the field groups and the button
    // row keep their own.
    ficha->addWidget(grdEstoque, 1);
    auto* botoesEstoque = new QHBoxLayout;
    btnNovoEstoque = botao(tsDetalhe, "btnNovoEstoque", QStringLiteral("N&ovo"));
    btnModificarEstoque = botao(tsDetalhe, "btnModificarEstoque", QStringLiteral("Mo&dificar"));
    btnExcluirEstoque = botao(tsDetalhe, "btnExcluirEstoque", QStringLiteral("Exc&luir"));
    for (QPushButton* b : {btnNovoEstoque, btnModificarEstoque, btnExcluirEstoque})
        botoesEstoque->addWidget(b);
    botoesEstoque->addStretch(1);
    ficha->addLayout(botoesEstoque);

    // Pages with the product's header.
    auto pagina = [this](QWidget*& page, const char* nome, const QString& titulo, int indice) {
        // The page is made without a parent; insertTab hands it to the tab widget, which keeps it
        // from then on. The pages go in with rising indexes, 1 to 5, so each one finds the earlier
        // ones already in place. Inserting a page in the middle means renumbering those after it.
        page = new QWidget;
        page->setObjectName(QString::fromLatin1(nome));
        pgcOpcoes->insertTab(indice, page, titulo);
        auto* v = new QVBoxLayout(page);
        v->setContentsMargins(10, 8, 10, 10);
        auto* cab = new QLabel(page);
        // mid(2) drops the "ts" of the page name: "tsFornecedores" gives
        // "lblCabecalhoFornecedores". A page name without a two-letter prefix would lose part of
        // its name here.
        cab->setObjectName(QStringLiteral("lblCabecalho") + QString::fromLatin1(nome).mid(2));
        cab->setStyleSheet(QStringLiteral("font-weight: bold; color: #3e4c59;"));
        // The label starts empty. Collecting it in the list lets one loop write the same product
        // header on every page built by this lambda, whatever their number.
        lblCabecalhos << cab;
        v->addWidget(cab);
        return v;
    };
    QVBoxLayout* forn = pagina(tsFornecedores, "tsFornecedores", QStringLiteral("Fornecedores"), 1);
    dsFornecedores = fonte(this, qryFornecedores_Itens);
    grdFornecedores = new DbGrid(tsFornecedores);
    grdFornecedores->setObjectName(QStringLiteral("grdFornecedores"));
    grdFornecedores->setDataSource(dsFornecedores);
    grdFornecedores->setColumns({{QStringLiteral("razao_social"), QStringLiteral("Razão Social"), 360},
                                 {QStringLiteral("codigo_prod_fornec"), QStringLiteral("Código"), 160}});
    forn->addWidget(grdFornecedores, 1);
    auto* bf = new QHBoxLayout;
    btnNovoFornecedor = botao(tsFornecedores, "btnNovoFornecedor", QStringLiteral("N&ovo"));
    btnModificarFornecedor = botao(tsFornecedores, "btnModificarFornecedor", QStringLiteral("Mo&dificar"));
    btnExcluirFornecedor = botao(tsFornecedores, "btnExcluirFornecedor", QStringLiteral("Exc&luir"));
    for (QPushButton* b : {btnNovoFornecedor, btnModificarFornecedor, btnExcluirFornecedor})
        bf->addWidget(b);
    bf->addStretch(1);
    forn->addLayout(bf);

    QVBoxLayout* sim = pagina(tsSimilares, "tsSimilares", QStringLiteral("Similares"), 2);
    dsSimilares = fonte(this, qrySimilares);
    grdSimilares = new DbGrid(tsSimilares);
    grdSimilares->setObjectName(QStringLiteral("grdSimilares"));
    grdSimilares->setDataSource(dsSimilares);
    // The codigo and disponivel columns are worked out by the query's SQL, not read straight from
    // one table, so their names must match the aliases given there.
    grdSimilares->setColumns({{QStringLiteral("marca"), QStringLiteral("Marca"), 200},
                              {QStringLiteral("codigo"), QStringLiteral("Código"), 160},
                              {QStringLiteral("disponivel"), QStringLiteral("Disponível"), 90}});
    sim->addWidget(grdSimilares, 1);
    btnExcluirSimilar = botao(tsSimilares, "btnExcluirSimilar", QStringLiteral("Exc&luir"));
    sim->addWidget(btnExcluirSimilar, 0, Qt::AlignLeft);

    QVBoxLayout* apl = pagina(tsAplicacao, "tsAplicacao", QStringLiteral("Aplicação"), 3);
    mmoAplicacao = editor<DbMemo>(tsAplicacao, "mmoAplicacao", dsTabela, "aplicacao");
    apl->addWidget(mmoAplicacao, 1);
    // The memo is turned to capitals once, on leaving it, and the result goes to the field: "para
    // motor 1.6" is stored as "PARA MOTOR 1.6". The test comes first because tabela() may be null
    // and a field may only be written while the dataset is inserting or changing; just reading the
    // page must leave the product untouched.
    onExit(mmoAplicacao, [this] {
        if (auto* ds = tabela(); ds && ds->isEditing())
            ds->fieldByName(QStringLiteral("aplicacao")).setAsString(mmoAplicacao->toPlainText().toUpper());
    });

    QVBoxLayout* site = pagina(tsSite, "tsSite", QStringLiteral("Site"), 4);
    auto* medidas = new QWidget(tsSite);
    registers::ui::GradeRotulada m(medidas);
    edtAltura = editor<DbEdit>(medidas, "edtAltura", dsTabela, "altura");
    edtLargura = editor<DbEdit>(medidas, "edtLargura", dsTabela, "largura");
    edtComprimento = editor<DbEdit>(medidas, "edtComprimento", dsTabela, "comprimento");
    m.add(0, 0, 2, QStringLiteral("Altura"), edtAltura);
    m.add(0, 2, 2, QStringLiteral("Largura"), edtLargura);
    m.add(0, 4, 2, QStringLiteral("Comprimento"), edtComprimento);
    site->addWidget(medidas);
    imgFoto = new QLabel(tsSite);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    // Keeps a frame of 320 by 240 on the page even while the label has no picture to give it a
    // size.
    imgFoto->setMinimumSize(320, 240);
    imgFoto->setAlignment(Qt::AlignCenter);
    imgFoto->setStyleSheet(QStringLiteral("border: 1px solid #d5dbe3; background: #ffffff;"));
    site->addWidget(imgFoto, 1);
    auto* bfoto = new QHBoxLayout;
    btnAdicionaFoto = botao(tsSite, "btnAdicionaFoto", QStringLiteral("Adicionar Foto"));
    btnExcluiFoto = botao(tsSite, "btnExcluiFoto", QStringLiteral("Excluir Foto"));
    // The two arrows are needed only for the wiring below, so they stay local variables; the
    // layout's parent page owns them.
    auto* btnFotoAnterior = botao(tsSite, "btnFotoAnterior", QStringLiteral("<"));
    auto* btnFotoProxima = botao(tsSite, "btnFotoProxima", QStringLiteral(">"));
    btnFotoNavExclui = botao(tsSite, "btnFotoNavExclui", QStringLiteral("-"));
    btnFotoNavExclui->setToolTip(QStringLiteral("Excluir"));
    for (QPushButton* b : {btnAdicionaFoto, btnExcluiFoto, btnFotoAnterior, btnFotoProxima, btnFotoNavExclui})
        bfoto->addWidget(b);
    bfoto->addStretch(1);
    site->addLayout(bfoto);

    tsCampos = new QWidget;
    tsCampos->setObjectName(QStringLiteral("tsCampos"));
    // This page is built by hand instead of through pagina, so it has no header label and adds
    // nothing to lblCabecalhos.
    pgcOpcoes->insertTab(5, tsCampos, QStringLiteral("Campos Personalizados"));
    auto* campos = new QVBoxLayout(tsCampos);
    dsCampos = fonte(this, qryCampos);
    grdCampos = new DbGrid(tsCampos);
    grdCampos->setObjectName(QStringLiteral("grdCampos"));
    grdCampos->setDataSource(dsCampos);
    grdCampos->setColumns({{QStringLiteral("tabela"), QStringLiteral("Tabela"), 160},
                           {QStringLiteral("campo"), QStringLiteral("Campo"), 160},
                           {QStringLiteral("valor"), QStringLiteral("Valor"), 200}});
    campos->addWidget(grdCampos, 1);

    // Grade page: its own search in place of the base one.
    grpPesquisa->hide();
    // The base search controls are hidden, not deleted, so the pointers the base class holds to
    // them stay valid.
    dbgrdDBGrd1->hide();
    auto* busca = new QHBoxLayout;
    edtPesqCodigo = new Edit(tsGeral);
    edtPesqCodigo->setObjectName(QStringLiteral("edtPesqCodigo"));
    edtPesqCodigo->setCharCase(CharCase::Upper);
    edtPesqDescricao = new Edit(tsGeral);
    edtPesqDescricao->setObjectName(QStringLiteral("edtPesqDescricao"));
    edtPesqDescricao->setCharCase(CharCase::Upper);
    btnPesquisa = botao(tsGeral, "btnPesquisa", QStringLiteral("Pesquisa"));
    busca->addWidget(new QLabel(QStringLiteral("Cód.Produto"), tsGeral));
    busca->addWidget(edtPesqCodigo);
    busca->addWidget(new QLabel(QStringLiteral("Descrição"), tsGeral));
    busca->addWidget(edtPesqDescricao, 2);
    busca->addWidget(btnPesquisa);
    // As with the tool bar, the cast relies on the base having given tsGeral a QVBoxLayout. The
    // search row and its grid are added after the hidden base controls, which take no room.
    auto* geral = static_cast<QVBoxLayout*>(tsGeral->layout());
    geral->addLayout(busca);
    dsPesquisa = fonte(this, qryPesquisa_Grade);
    grdPesquisa = new DbGrid(tsGeral);
    grdPesquisa->setObjectName(QStringLiteral("grdPesquisa"));
    // Neither columns nor SQL are set here for this grid, because the search is configurable. That
    // is why the drawing code below asks for its fields by name and accepts that one may not be
    // there.
    grdPesquisa->setDataSource(dsPesquisa);
    grdPesquisa->onDblClick = [this] { grdPesquisaDblClick(); };
    grdPesquisa->onKeyDown = [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        grdPesquisaDblClick();
        return true;
    };
    // Colours a row by its stock. With a minimum of 5, a stock of 6 stays plain, 5 or 3 turns
    // yellow, and 0 or less turns red. A status of ENTRADA or DIVERGENTE turns the row green
    // whatever the stock is. The event runs for each cell drawn, so it should stay free of
    // database work.
    grdPesquisa->onDrawCell = [this](DbGrid::DrawCell& cell) {
        const auto& q = qryPesquisa_Grade;
        // findField gives null for a column the search did not bring, where fieldByName is used
        // for columns that must exist. Without estoque there is nothing to judge, so the cell is
        // left alone; without est_minimo only the yellow case drops out; without nstatus the
        // status counts as blank.
        const platform::db::Field* est = q.findField(QStringLiteral("estoque"));
        const platform::db::Field* min = q.findField(QStringLiteral("est_minimo"));
        const platform::db::Field* st = q.findField(QStringLiteral("nstatus"));
        if (!est || cell.selected)
            return;
        const platform::Decimal e = est->asDecimal();
        const QString status = st ? st->asString().trimmed() : QString();
        QColor fundo, texto;
        // Written as "not greater", so a stock equal to the minimum already counts as low. A stock
        // of zero is kept out of this case and is left to the red one below.
        if (e > platform::Decimal(0) && min && !(e > min->asDecimal())) {
            fundo = QColor(Qt::yellow);
            texto = QColor(Qt::black);
        }
        // Tested after the yellow case so that it replaces it: stock 3, minimum 5 and status
        // ENTRADA ends green. Being first in this if, it also wins over red, so an item with stock
        // 0 and status ENTRADA is green too.
        if (status == QStringLiteral("ENTRADA") || status == QStringLiteral("DIVERGENTE")) {
            fundo = QColor(Qt::darkGreen);
            texto = QColor(Qt::white);
        } else if (!(e > platform::Decimal(0))) {
            fundo = QColor(Qt::red);
            texto = QColor(Qt::white);
        }
        // A default QColor is invalid, so a row that met none of the cases keeps the grid's normal
        // colours.
        if (fundo.isValid()) {
            cell.option.backgroundBrush = fundo;
            cell.option.palette.setColor(QPalette::Text, texto);
        }
        // The imagens column shows a camera for any value other than zero and nothing for zero.
        // The name is compared without regard to case, so IMAGENS matches as well.
        if (cell.field && cell.field->fieldName().compare(QStringLiteral("imagens"), Qt::CaseInsensitive) == 0)
            cell.text = cell.field->asInteger() != 0 ? QStringLiteral("📷") : QString();
    };
    geral->addWidget(grdPesquisa, 1);

    // Wiring.
    auto escolhe = [this](const char* botao, const char* classe, const char* coluna, const char* campo,
                          bool soPreenchido) {
        // Finds the button by the name given to reticencias. A misspelt name yields null, and
        // connect then only prints a warning, leaving the button dead, so the two strings must be
        // kept equal.
        auto* b = findChild<QToolButton*>(QString::fromLatin1(botao));
        // The const char pointers are copied, not the texts. That works because the callers pass
        // string literals, which live as long as the program; a pointer to a temporary text would
        // be dangling by the time of the click.
        connect(b, &QToolButton::clicked, this, [=, this] {
            guarded(this, [&] {
                escolheNoCadastro(QString::fromLatin1(classe), QString::fromLatin1(coluna), QString::fromLatin1(campo),
                                  soPreenchido);
            });
        });
    };
    // Each line gives the button, the register's class, the column read from that register and the
    // product field that receives it. The NCM takes classificacao, the others codigo. Both unit
    // buttons open the same register and differ only in the target field. The last argument is
    // true for the reduction table alone.
    escolhe("btnCST", "TfrmCad_Cod_Situacao_Tributaria", "codigo", "tabela_sit_tributaria", false);
    escolhe("btnNCM", "TfrmCad_Classificacao_Fiscal", "classificacao", "ncm", false);
    escolhe("btnReducao", "TfrmCad_Reducao_Base_Calculo", "codigo", "tabela_red_base_calc", true);
    escolhe("btnIcmsInterno", "TfrmCad_Icms_Interno", "codigo", "tabela_icm", false);
    escolhe("btnUnidadeEntrada", "TfrmCad_Unidade_Produtos", "codigo", "unidade_entrada", false);
    escolhe("btnUnidadeSaida", "TfrmCad_Unidade_Produtos", "codigo", "unidade_saida", false);
    connect(btnGrupos, &QToolButton::clicked, this, [this] { guarded(this, [this] { btnGruposClick(); }); });
    // The Delete key empties a group level and the levels under it.
    const std::pair<DbLookupComboBox*, QStringList> niveis[] = {
        {cbbGrupo1, {QStringLiteral("codigo_grupo1"), QStringLiteral("codigo_grupo2"), QStringLiteral("codigo_grupo3")}},
        {cbbGrupo2, {QStringLiteral("codigo_grupo2"), QStringLiteral("codigo_grupo3")}},
        {cbbGrupo3, {QStringLiteral("codigo_grupo3")}}};
    // The list of fields is captured by value, since the niveis array is gone once this method
    // returns while the key handler lives on with the box.
    for (const auto& [combo, apaga] : niveis) {
        platform::ui::onKeyDown(combo, [this, apaga](QKeyEvent& e) {
            auto* ds = tabela();
            // Delete is taken over only while the product is being inserted or changed. In any
            // other state, or without a dataset, false is returned and no field is touched.
            if (e.key() != Qt::Key_Delete || !ds || !ds->isEditing())
                return false;
            for (const QString& c : apaga)
                ds->fieldByName(c).clear();
            // Called after the clears, so that it already meets the emptied fields, and for all
            // three levels alike. Delete on Grupo 2, for example, empties codigo_grupo2 and
            // codigo_grupo3, keeps codigo_grupo1 and then runs the same refresh from the top
            // level.
            grupo1Change();
            return true;
        });
    }
    // Joins a button to a member handler without arguments, running it through guarded. It takes
    // QAbstractButton so that the push buttons of the pages and the tool buttons of the bar can
    // share it; the checked flag of the signal is dropped.
    auto liga = [this](QAbstractButton* b, void (TfrmCad_Produtos::*h)()) {
        connect(b, &QAbstractButton::clicked, this, [this, h] { guarded(this, [&] { (this->*h)(); }); });
    };
    liga(btnNovoEstoque, &TfrmCad_Produtos::btnNovoEstoqueClick);
    liga(btnModificarEstoque, &TfrmCad_Produtos::btnModificarEstoqueClick);
    liga(btnExcluirEstoque, &TfrmCad_Produtos::btnExcluirEstoqueClick);
    liga(btnNovoFornecedor, &TfrmCad_Produtos::btnNovoFornecedorClick);
    liga(btnModificarFornecedor, &TfrmCad_Produtos::btnModificarFornecedorClick);
    liga(btnExcluirFornecedor, &TfrmCad_Produtos::btnExcluirFornecedorClick);
    liga(btnExcluirSimilar, &TfrmCad_Produtos::btnExcluirSimilarClick);
    liga(btnAdicionaFoto, &TfrmCad_Produtos::btnAdicionaFotoClick);
    liga(btnExcluiFoto, &TfrmCad_Produtos::btnExcluiFotoClick);
    liga(btnFotoAnterior, &TfrmCad_Produtos::btnFotoAnteriorClick);
    liga(btnFotoProxima, &TfrmCad_Produtos::btnFotoProximaClick);
    liga(btnFotoNavExclui, &TfrmCad_Produtos::btnFotoNavExcluiClick);
    liga(btnPesquisa, &TfrmCad_Produtos::btnPesquisaClick);
    liga(btnConsulta, &TfrmCad_Produtos::btnConsultaClick);
    liga(btnSimilares, &TfrmCad_Produtos::btnSimilaresClick);
    liga(btnCopia, &TfrmCad_Produtos::btnCopiaClick);
    liga(btnSinc, &TfrmCad_Produtos::btnSincClick);
    liga(btnVarnel, &TfrmCad_Produtos::btnVarnelClick);
    liga(btnMarketplace, &TfrmCad_Produtos::btnMarketplaceClick);
    liga(btnEtiqueta, &TfrmCad_Produtos::btnEtiquetaClick);
    onExit(edtCodigo, [this] { guarded(this, [this] { edtCodigoExit(); }); });
    // textChanged, unlike textEdited, also fires when the program sets the text, so the handler
    // runs when another product is loaded into the box and not just when the user types.
    connect(edtDescricao, &QLineEdit::textChanged, this, [this] { edtDescricaoChange(); });
    // A level chosen by the user empties the levels under it.
    auto esvazia = [this](std::initializer_list<const char*> nomes) {
        // The codes are cleared only while the product is open for changes; otherwise the call
        // does nothing, as fields cannot be written while browsing.
        if (auto* ds = tabela(); ds && ds->isEditing())
            for (const char* c : nomes)
                ds->fieldByName(QString::fromLatin1(c)).clear();
    };
    // The lower codes are emptied before the refresh. In the other order the refresh would still
    // find the old group's codes, and without the clearing the product could be saved with a Grupo
    // 2 that belongs to the former Grupo 1.
    cbbGrupo1->onChange = [this, esvazia] {
        guarded(this, [&] {
            esvazia({"codigo_grupo2", "codigo_grupo3"});
            grupo1Change();
        });
    };
    // Grupo 1 stays as it is, since only the level below depends on this choice. Grupo 3 has no
    // such handler because nothing lies under it.
    cbbGrupo2->onChange = [this, esvazia] {
        guarded(this, [&] {
            esvazia({"codigo_grupo3"});
            grupo2Change();
        });
    };
    // The lists take the code or name typed into them (the NCM list holds every code of the public table); what
    // is still empty is named when saving, never when leaving a box.
    for (DbLookupComboBox* lista : {cbbCST, cbbNCM, cbbUnidadeEntrada, cbbUnidadeSaida, cbbIcmsInterno})
        lista->setTypable(true);
    // A null field means the change concerns the whole row, such as a move to another product; a
    // given field is a single value and is ignored. The Browse test keeps the dependent rows from
    // being read again in the middle of an insert or change. The group lists are renewed first,
    // then the rest of the product.
    dsTabela->onDataChange = [this](platform::db::Field* f) {
        if (f || !tabela() || tabela()->state() != DatasetState::Browse)
            return;
        guarded(this, [this] {
            grupo1Change();
            atualiza();
        });
    };
    // Supplier codes belong to a product together with a brand, so they follow the stock row
    // selected in the grid and not the product alone. Changes to a single field of the row are
    // ignored, as they select no other row.
    dsEstoque->onDataChange = [this](platform::db::Field* f) {
        if (!f)
            guarded(this, [this] {
                // The query is closed first and opened again after both parameters are set,
                // because the rows of an open query still belong to the previous values. With no
                // product or stock row the parameters are 0.
                qryFornecedores_Itens.close();
                qryFornecedores_Itens.setParam(QStringLiteral("codigo"), produtoAtual());
                qryFornecedores_Itens.setParam(QStringLiteral("marca"), marcaSelecionada());
                qryFornecedores_Itens.open();
            });
    };
    // Connected after the pages were inserted, so building them does not set it off. The photo is
    // loaded on entering its page. The focus is moved only when the window is visible, so choosing
    // a page before the window is shown leaves the focus alone.
    connect(pgcOpcoes, &QTabWidget::currentChanged, this, [this] {
        if (pgcOpcoes->currentWidget() == tsSite)
            atualiza_img();
        else if (pgcOpcoes->currentWidget() == tsDetalhe && isVisible())
            grdEstoque->setFocus();
        else if (pgcOpcoes->currentWidget() == tsGeral && isVisible())
            edtPesqCodigo->setFocus();
    });

    // The left joins keep a stock row in the grid even when its brand or last supplier is missing;
    // an inner join would hide that stock. All columns of estoque are read, because the calculated
    // fields below need prices, discounts and cost.
    qryEstoque_Grade.setSql(QStringLiteral(
        "select e.*, m.marca, f.fantasia from estoque e left join marca m on m.codigo = e.codigo_marca"
        " left join fornecedores f on f.codigo = e.codigo_fornec_ult_compra where e.codigo = :codigo order by m.marca"));
    // The fields must be declared before the calculation can write to them: fieldByName in the
    // handler expects each of these names to exist. A new calculated column therefore needs an
    // entry here as well as a line in the handler.
    for (const char* nome : {"preco_liquido_varejo", "preco_liquido_atacado", "preco_liquido_site",
                             "markup_oferta_varejo", "markup_oferta_atacado"})
        qryEstoque_Grade.addCalculatedField(QString::fromLatin1(nome), platform::db::FieldType::Decimal);
    // Works only on the dataset handed to it and captures nothing, so it depends on no selected
    // product or window state. Both helpers go by column name, which makes a renamed column in
    // estoque fail here at run time and not at compile time.
    qryEstoque_Grade.onCalcFields = [](platform::db::Dataset& d) {
        auto dec = [&](const char* c) { return d.fieldByName(QString::fromLatin1(c)).asDecimal(); };
        auto put = [&](const char* c, const platform::Decimal& v) { d.fieldByName(QString::fromLatin1(c)).setAsDecimal(v); };
        put("preco_liquido_varejo", precoLiquido(dec("preco_varejo"), dec("desconto_varejo")));
        put("preco_liquido_atacado", precoLiquido(dec("preco_atacado"), dec("desconto_atacado")));
        put("preco_liquido_site", precoLiquido(dec("preco_site"), dec("desconto_site")));
        // The offer markup needs the cost besides price and discount, and is worked out for retail
        // and wholesale only; the site price gets just its net value.
        put("markup_oferta_varejo", markupOferta(dec("preco_varejo"), dec("desconto_varejo"), dec("preco_custo")));
        put("markup_oferta_atacado", markupOferta(dec("preco_atacado"), dec("desconto_atacado"), dec("preco_custo")));
    };
    // Both parameters come from the selected stock row, through the change event of dsEstoque. The
    // inner join leaves out a code whose supplier is no longer registered.
    qryFornecedores_Itens.setSql(QStringLiteral(
        "select fi.*, f.razao_social from fornec_itens_estoque fi join fornecedores f on f.codigo = fi.codigo_fornecedor"
        " where fi.codigo = :codigo and fi.codigo_marca = :marca order by f.razao_social"));
    // A similar item may or may not be linked to a registered product. If linked, the code comes
    // from that product and disponivel is SIM; if not, coalesce falls back to the code kept in the
    // conversion row and disponivel is NAO. The left joins are what keep the unlinked rows in the
    // list.
    qrySimilares.setSql(QStringLiteral(
        "select c.id_convert_itens_estoque, c.id_produto, c.id_marca, c.id_produto_conversao, c.id_marca_conversao,"
        " m.marca, coalesce(p.codigo_produto, c.codigo_produto) as codigo,"
        " case when c.id_produto_conversao is not null then 'SIM' else 'NAO' end as disponivel"
        " from convert_itens_estoque c left join marca m on m.codigo = c.id_marca_conversao"
        " left join produtos p on p.id_produto = c.id_produto_conversao where c.id_produto = :codigo"
        " order by c.id_convert_itens_estoque"));
    // The inner join lists only the custom fields for which this product has a value row; a field
    // defined but never filled for it does not appear.
    qryCampos.setSql(QStringLiteral(
        "select c.tabela, c.campo, pc.valor from campos_personalizado c join produto_campo_personalizado pc"
        " on pc.id_campo_personalizado = c.id_campo_personalizado where pc.id_produto = :codigo order by c.campo"));
    // The fixed order by id gives the photos a steady sequence, so stepping back and forward meets
    // them in the same order after each reload.
    qryImagens.setSql(QStringLiteral(
        "select * from produtos_imagem where id_produto = :codigo order by id_produto_imagem"));
    // Both queries name their parameter grupo, but it stands for the code one level up:
    // codigo_grupo1 here and codigo_grupo2 in the next. Setting the wrong parent code raises no
    // error and just lists the wrong groups.
    qryGrupo2_Lista.setSql(QStringLiteral("select * from nivel_grupo2 where codigo_grupo1 = :grupo order by grupo2"));
    qryGrupo3_Lista.setSql(QStringLiteral("select * from nivel_grupo3 where codigo_grupo2 = :grupo order by grupo3"));
}

} // namespace kiv::registers::produtos::ui
