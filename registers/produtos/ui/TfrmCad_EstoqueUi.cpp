// The stock row register's controls and pages, apart from what the handlers do.
#include "registers/produtos/ui/TfrmCad_Estoque.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::registers::produtos::ui {

using namespace platform::ui;
using platform::db::DatasetState;

namespace {

// These words, accents included, become the choices of the combo on the tipo_produto field, in
// this order. Code that compares the product type with a text has to use the same spelling.
const QStringList kTipos = {QStringLiteral("NORMAL"),      QStringLiteral("PRODUÇÃO PRÓPRIA"),
                            QStringLiteral("COMBUSTÍVEL"), QStringLiteral("MEDICAMENTO"),
                            QStringLiteral("ARMAMENTO"),   QStringLiteral("VEÍCULO")};
// Shared by the six yes/no combos of the form: site, ativo, comprar, tributa_ipi, st_especial and
// situ_trib_especial. NAO is written without its tilde, unlike the accented product types above,
// so a comparison with the accented word would fail.
const QStringList kSimNao = {QStringLiteral("SIM"), QStringLiteral("NAO")};

// Boxes of amounts take digits, the comma and Backspace only.
void soNumeros(QWidget* w)
{
    // The filter sees each key before the box does. Returning true swallows the key, and returning
    // false lets the box handle it as usual.
    platform::ui::onKeyDown(w, [](QKeyEvent& e) {
        const QString t = e.text();
        // Arrows, Tab and similar keys carry no text or a control character, and Backspace is such
        // a character, so they pass through. The empty test has to come first, because at(0) needs
        // at least one character.
        if (t.isEmpty() || !t.at(0).isPrint())
            return false;
        // The test is on the one character typed: "7" and "," give false and reach the box, while
        // "." and "-" give true and are dropped. The decimal mark is therefore the comma, and a
        // negative amount cannot be typed.
        return !(t.at(0).isDigit() || t.at(0) == QLatin1Char(','));
    });
}

} // namespace

// Creates the controls from top to bottom, binds them, and attaches the handlers last, when every
// control pointer those handlers may use has been set. It needs tsDetalhe, dsTabela and
// dbgrdDBGrd1, which it uses but does not create, so they must exist beforehand. Until it has run,
// the control pointers in the class are still null. A second run would create a second set of
// controls and connect the handlers again.
void TfrmCad_Estoque::buildUi()
{
    setObjectName(QStringLiteral("frmCad_Estoque"));
    setWindowTitle(QStringLiteral("Cadastro de Estoque do Produto"));
    resize(1000, 700);
    // The page stacks three bands: the header, the price band and the bottom band. Only the bottom
    // one is added with a stretch factor, so it takes the spare height when the window grows.
    auto* raiz = new QVBoxLayout(tsDetalhe);
    raiz->setContentsMargins(10, 8, 10, 8);
    raiz->setSpacing(6);

    // Takes the member pointer by reference, so the call itself fills the class field. The name
    // becomes the Qt object name and the field is the column of the stock row, reached through
    // dsTabela. The numero flag only sets right alignment; it does not check or filter what is
    // typed.
    auto dbedit = [this](DbEdit*& e, const char* name, const char* field, QWidget* parent, bool numero = true) {
        e = new DbEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setDataSource(dsTabela);
        e->setDataField(QString::fromLatin1(field));
        if (numero)
            e->setAlignment(Qt::AlignRight);
    };
    // Read-only stops typing, and the focus policy also takes the box out of the Tab order and
    // ignores clicks. Both are set so that entry moves straight between the boxes a user can fill.
    auto somenteLeitura = [](DbEdit* e) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    };
    // The choices are added before the data source and field are set, so the list is complete by
    // the time the combo is bound to the row.
    auto combo = [this](DbComboBox*& c, const char* name, const char* field, QWidget* parent, const QStringList& itens) {
        c = new DbComboBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(itens);
        c->setDataSource(dsTabela);
        c->setDataField(QString::fromLatin1(field));
    };
    // A plain Edit has no data source. Whatever it shows must be written by code, and what is
    // typed in it reaches the stock row only if a handler puts it there.
    auto edit = [](Edit*& e, const char* name, QWidget* parent) {
        e = new Edit(parent);
        e->setObjectName(QString::fromLatin1(name));
    };
    auto rotulo = [](const QString& t, QWidget* parent) { return new QLabel(t, parent); };

    // Header: the product, filled by the opener.
    auto* cab = new QGridLayout;
    edit(edtCodigo_Produto, "edtCodigo_Produto", tsDetalhe);
    edit(edtDescricao, "edtDescricao", tsDetalhe);
    // The product is fixed by whoever opens the form, so its code and description are shown here
    // but cannot be changed.
    edtCodigo_Produto->setEnabled(false);
    edtDescricao->setEnabled(false);
    cab->addWidget(rotulo(QStringLiteral("Cód. Produto"), tsDetalhe), 0, 0);
    cab->addWidget(rotulo(QStringLiteral("Descrição"), tsDetalhe), 0, 1);
    cab->addWidget(rotulo(QStringLiteral("Marca"), tsDetalhe), 0, 2);
    cab->addWidget(rotulo(QStringLiteral("Tipo de Produto"), tsDetalhe), 0, 4);
    cab->addWidget(edtCodigo_Produto, 1, 0);
    cab->addWidget(edtDescricao, 1, 1);
    dblkcbbMarca = new DbLookupComboBox(tsDetalhe);
    dblkcbbMarca->setObjectName(QStringLiteral("dblkcbbMarca"));
    setTag(dblkcbbMarca, 1);   // the only required editor
    // A lookup uses two sources. This one supplies the list from qryMarcas, while dsTabela holds
    // the row being edited. Choosing the brand whose codigo is 7 shows its marca text and puts 7
    // in codigo_marca. The origin and ANP lookups further down are built the same way.
    auto* dsMarcas = new DataSource(this);
    dsMarcas->setDataset(&qryMarcas);
    dblkcbbMarca->setListSource(dsMarcas);
    dblkcbbMarca->setKeyField(QStringLiteral("codigo"));
    dblkcbbMarca->setListField(QStringLiteral("marca"));
    dblkcbbMarca->setDataSource(dsTabela);
    dblkcbbMarca->setDataField(QStringLiteral("codigo_marca"));
    cab->addWidget(dblkcbbMarca, 1, 2);
    btnMarca = new QToolButton(tsDetalhe);
    btnMarca->setObjectName(QStringLiteral("btnMarca"));
    btnMarca->setText(QStringLiteral("..."));
    cab->addWidget(btnMarca, 1, 3);
    combo(dbcbbTipo_Produto, "dbcbbTipo_Produto", "tipo_produto", tsDetalhe, kTipos);
    cab->addWidget(dbcbbTipo_Produto, 1, 4);
    cab->setColumnStretch(1, 3);
    cab->setColumnStretch(2, 1);
    cab->setColumnStretch(4, 1);
    raiz->addLayout(cab);

    auto* meio = new QHBoxLayout;
    // Cost and prices.
    auto* precos = new QGroupBox(QStringLiteral("Preços"), tsDetalhe);
    auto* gp = new QGridLayout(precos);
    dbedit(dbedtPRECO_CUSTO, "dbedtPRECO_CUSTO", "preco_custo", precos);
    dbedit(dbedtCUSTO_MEDIO, "dbedtCUSTO_MEDIO", "custo_medio", precos);
    somenteLeitura(dbedtCUSTO_MEDIO);
    // The three stamps sit beside the value they date: atualizadoc with the cost, atualizadov with
    // the retail price and atualizadoa with the wholesale price. They hold dates, so they stay
    // left-aligned, and they are read-only, so a user cannot type over a stamp.
    dbedit(dbedtATUALIZADOC, "dbedtATUALIZADOC", "atualizadoc", precos, false);
    dbedit(dbedtATUALIZADOV, "dbedtATUALIZADOV", "atualizadov", precos, false);
    dbedit(dbedtATUALIZADOA, "dbedtATUALIZADOA", "atualizadoa", precos, false);
    for (DbEdit* e : {dbedtATUALIZADOC, dbedtATUALIZADOV, dbedtATUALIZADOA})
        somenteLeitura(e);
    dbedit(dbedtPRECO_VAREJO, "dbedtPRECO_VAREJO", "preco_varejo", precos);
    dbedit(dbedtPRECO_ATACADO, "dbedtPRECO_ATACADO", "preco_atacado", precos);
    dbedit(dbedtMARKUP_VAREJO, "dbedtMARKUP_VAREJO", "markup_varejo", precos);
    dbedit(dbedtMARKUP_ATACADO, "dbedtMARKUP_ATACADO", "markup_atacado", precos);
    // Labels go in the even grid rows and their editors in the odd row just below, in the same
    // column. A new pair has to take both rows to keep this pattern, which the other groups follow
    // too.
    gp->addWidget(rotulo(QStringLiteral("Custo Real"), precos), 0, 0);
    gp->addWidget(rotulo(QStringLiteral("Custo Med."), precos), 0, 1);
    gp->addWidget(rotulo(QStringLiteral("Dt Atualizado"), precos), 0, 2);
    gp->addWidget(dbedtPRECO_CUSTO, 1, 0);
    gp->addWidget(dbedtCUSTO_MEDIO, 1, 1);
    gp->addWidget(dbedtATUALIZADOC, 1, 2);
    gp->addWidget(rotulo(QStringLiteral("Pr.varejo"), precos), 2, 0);
    gp->addWidget(rotulo(QStringLiteral("Markup"), precos), 2, 1);
    gp->addWidget(rotulo(QStringLiteral("Dt Atualizado"), precos), 2, 2);
    gp->addWidget(dbedtPRECO_VAREJO, 3, 0);
    gp->addWidget(dbedtMARKUP_VAREJO, 3, 1);
    gp->addWidget(dbedtATUALIZADOV, 3, 2);
    gp->addWidget(rotulo(QStringLiteral("Pr.Atacado"), precos), 4, 0);
    gp->addWidget(rotulo(QStringLiteral("Markup"), precos), 4, 1);
    gp->addWidget(rotulo(QStringLiteral("Dt Atualizado"), precos), 4, 2);
    gp->addWidget(dbedtPRECO_ATACADO, 5, 0);
    gp->addWidget(dbedtMARKUP_ATACADO, 5, 1);
    gp->addWidget(dbedtATUALIZADOA, 5, 2);
    // The stretch factors of this band are 3, 3, 1 and 2, nine parts in all. The maximum discount
    // group, with its single column, gets about one ninth of the spare width.
    meio->addWidget(precos, 3);

    // Default and maximum discounts with the net prices they give.
    grpDesconto_Padrao = new QGroupBox(QStringLiteral("Desconto Padrão"), tsDetalhe);
    grpDesconto_Padrao->setObjectName(QStringLiteral("grpDesconto_Padrao"));
    auto* gd = new QGridLayout(grpDesconto_Padrao);
    dbedit(dbedtDESCONTO_VAREJO, "dbedtDESCONTO_VAREJO", "desconto_varejo", grpDesconto_Padrao);
    dbedit(dbedtDESCONTO_ATACADO, "dbedtDESCONTO_ATACADO", "desconto_atacado", grpDesconto_Padrao);
    dbedit(dbedtQTDE_DESCONTO, "dbedtQTDE_DESCONTO", "qtde_desconto", grpDesconto_Padrao);
    dbedit(dbedtEstoque_Oferta, "dbedtEstoque_Oferta", "estoque_oferta", grpDesconto_Padrao);
    edit(edtPrecoLiquidoVarejo, "edtPrecoLiquidoVarejo", grpDesconto_Padrao);
    edit(edtPrecoLiquidoAtacado, "edtPrecoLiquidoAtacado", grpDesconto_Padrao);
    edit(edtMarkupLiquidoVarejo, "edtMarkupLiquidoVarejo", grpDesconto_Padrao);
    edit(edtMarkupLiquidoAtacado, "edtMarkupLiquidoAtacado", grpDesconto_Padrao);
    // These four boxes are not made by dbedit, so their right alignment has to be set here.
    for (Edit* e : {edtPrecoLiquidoVarejo, edtPrecoLiquidoAtacado, edtMarkupLiquidoVarejo, edtMarkupLiquidoAtacado})
        e->setAlignment(Qt::AlignRight);
    // The net prices can be typed, so they take the amount filter here and an exit handler at the
    // end of the method. The net markups beside them are results only, hence read-only, and need
    // neither.
    soNumeros(edtPrecoLiquidoVarejo);
    soNumeros(edtPrecoLiquidoAtacado);
    edtMarkupLiquidoVarejo->setReadOnly(true);
    edtMarkupLiquidoAtacado->setReadOnly(true);
    gd->addWidget(rotulo(QStringLiteral("Varejo"), grpDesconto_Padrao), 0, 0);
    gd->addWidget(rotulo(QStringLiteral("Líquido"), grpDesconto_Padrao), 0, 1);
    gd->addWidget(rotulo(QStringLiteral("Markup"), grpDesconto_Padrao), 0, 2);
    gd->addWidget(dbedtDESCONTO_VAREJO, 1, 0);
    gd->addWidget(edtPrecoLiquidoVarejo, 1, 1);
    gd->addWidget(edtMarkupLiquidoVarejo, 1, 2);
    gd->addWidget(rotulo(QStringLiteral("Atacado"), grpDesconto_Padrao), 2, 0);
    gd->addWidget(dbedtDESCONTO_ATACADO, 3, 0);
    gd->addWidget(edtPrecoLiquidoAtacado, 3, 1);
    gd->addWidget(edtMarkupLiquidoAtacado, 3, 2);
    gd->addWidget(rotulo(QStringLiteral("Qtd Desconto"), grpDesconto_Padrao), 4, 0);
    gd->addWidget(rotulo(QStringLiteral("Estoque Oferta"), grpDesconto_Padrao), 4, 1);
    gd->addWidget(dbedtQTDE_DESCONTO, 5, 0);
    gd->addWidget(dbedtEstoque_Oferta, 5, 1);
    meio->addWidget(grpDesconto_Padrao, 3);

    auto* maximo = new QGroupBox(QStringLiteral("Desconto Máximo"), tsDetalhe);
    auto* gm = new QGridLayout(maximo);
    dbedit(dbedtDESCONTO_VAREJO_MAX, "dbedtDESCONTO_VAREJO_MAX", "desconto_varejo_max", maximo);
    dbedit(dbedtDESCONTO_ATACADO_MAX, "dbedtDESCONTO_ATACADO_MAX", "desconto_atacado_max", maximo);
    gm->addWidget(rotulo(QStringLiteral("Varejo"), maximo), 0, 0);
    gm->addWidget(dbedtDESCONTO_VAREJO_MAX, 1, 0);
    gm->addWidget(rotulo(QStringLiteral("Atacado"), maximo), 2, 0);
    gm->addWidget(dbedtDESCONTO_ATACADO_MAX, 3, 0);
    // An empty fifth row takes the spare height, which keeps the two maximum discounts at the top
    // instead of spread down the group.
    gm->setRowStretch(4, 1);
    meio->addWidget(maximo, 1);

    auto* site = new QGroupBox(QStringLiteral("Site"), tsDetalhe);
    auto* gs = new QGridLayout(site);
    dbedit(dbedtPreco_Site, "dbedtPreco_Site", "preco_site", site);
    dbedit(dbedtMarkup_Site, "dbedtMarkup_Site", "markup_site", site);
    dbedit(dbedtDESCONTO_SITE, "dbedtDESCONTO_SITE", "desconto_site", site);
    // Six characters are just enough for "100,00".
    dbedtDESCONTO_SITE->setMaxLength(6);
    combo(dbcbbSite, "dbcbbSite", "site", site, kSimNao);
    dbedit(dbedtATUALIZADOS, "dbedtATUALIZADOS", "atualizados", site, false);
    dbedit(dbedtAtualizado_Site, "dbedtAtualizado_Site", "atualizado_site", site, false);
    somenteLeitura(dbedtATUALIZADOS);
    somenteLeitura(dbedtAtualizado_Site);
    gs->addWidget(rotulo(QStringLiteral("Preço"), site), 0, 0);
    gs->addWidget(rotulo(QStringLiteral("Markup"), site), 0, 1);
    gs->addWidget(dbedtPreco_Site, 1, 0);
    gs->addWidget(dbedtMarkup_Site, 1, 1);
    gs->addWidget(rotulo(QStringLiteral("Desconto"), site), 2, 0);
    gs->addWidget(rotulo(QStringLiteral("Atualiza site"), site), 2, 1);
    gs->addWidget(dbedtDESCONTO_SITE, 3, 0);
    gs->addWidget(dbcbbSite, 3, 1);
    gs->addWidget(rotulo(QStringLiteral("Atualizado preço"), site), 4, 0);
    gs->addWidget(rotulo(QStringLiteral("Atualizado no site"), site), 4, 1);
    gs->addWidget(dbedtATUALIZADOS, 5, 0);
    gs->addWidget(dbedtAtualizado_Site, 5, 1);
    meio->addWidget(site, 2);
    raiz->addLayout(meio);

    auto* baixo = new QHBoxLayout;
    auto* dados = new QGroupBox(QStringLiteral("Estoque"), tsDetalhe);
    auto* gq = new QGridLayout(dados);
    dbedit(dbedtESTOQUE, "dbedtESTOQUE", "estoque", dados);
    dbedit(dbedtEST_MINIMO, "dbedtEST_MINIMO", "est_minimo", dados);
    dbedit(dbedtPONTO_REPOSICAO, "dbedtPONTO_REPOSICAO", "ponto_reposicao", dados);
    combo(dbcbbAtivo, "dbcbbAtivo", "ativo", dados, kSimNao);
    dbedit(dbedtData_Cadastro, "dbedtData_Cadastro", "data_cadastro", dados, false);
    dbedit(dbedtCODIGO_FABRICA, "dbedtCODIGO_FABRICA", "codigo_fabrica", dados, false);
    dbedtCODIGO_FABRICA->setCharCase(CharCase::Upper);
    dbedit(dbedtDISPOSICAO, "dbedtDISPOSICAO", "disposicao", dados, false);
    dbedit(dbedtValidade, "dbedtValidade", "validade", dados);
    combo(dbcbbComprar, "dbcbbComprar", "comprar", dados, kSimNao);
    // the origin of the goods from the public list
    dbcbbORIGEM = new DbLookupComboBox(dados);
    dbcbbORIGEM->setObjectName(QStringLiteral("dbcbbORIGEM"));
    auto* dsOrigens = new DataSource(this);
    dsOrigens->setDataset(&qryOrigens);
    dbcbbORIGEM->setListSource(dsOrigens);
    dbcbbORIGEM->setKeyField(QStringLiteral("codigo"));
    dbcbbORIGEM->setListField(QStringLiteral("descricao"));
    dbcbbORIGEM->setDataSource(dsTabela);
    dbcbbORIGEM->setDataField(QStringLiteral("origem"));
    // the descriptions are long: the box keeps the grid's width and the list shows them whole
    dbcbbORIGEM->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the size policy above, the width hint comes from this character count and not from the
    // longest description. Without it one long origin text would widen its whole grid column.
    dbcbbORIGEM->setMinimumContentsLength(12);
    combo(dbcbbTributa_IPI, "dbcbbTributa_IPI", "tributa_ipi", dados, kSimNao);
    combo(dbcbbSt_Especial, "dbcbbSt_Especial", "st_especial", dados, kSimNao);
    combo(dbcbbSitu_Trib_Especial, "dbcbbSitu_Trib_Especial", "situ_trib_especial", dados, kSimNao);
    dblkcbbAnp = new DbLookupComboBox(dados);
    dblkcbbAnp->setObjectName(QStringLiteral("dblkcbbAnp"));
    auto* dsAnp = new DataSource(this);
    dsAnp->setDataset(&qryAnp);
    dblkcbbAnp->setListSource(dsAnp);
    dblkcbbAnp->setKeyField(QStringLiteral("id_anp"));
    dblkcbbAnp->setListField(QStringLiteral("descricao"));
    dblkcbbAnp->setDataSource(dsTabela);
    dblkcbbAnp->setDataField(QStringLiteral("id_anp"));
    SpeedButton2 = new QToolButton(dados);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("..."));
    // The array copies the pointers as they are now, so each editor listed must already have been
    // created. The order of the entries is the order on screen, filled from left to right.
    const std::pair<QString, QWidget*> campos[] = {
        {QStringLiteral("Estoque"), dbedtESTOQUE},          {QStringLiteral("Est. Mínimo"), dbedtEST_MINIMO},
        {QStringLiteral("Min. Repor"), dbedtPONTO_REPOSICAO}, {QStringLiteral("Ativo"), dbcbbAtivo},
        {QStringLiteral("Dt Cadastro"), dbedtData_Cadastro}, {QStringLiteral("Cod. Fabrica"), dbedtCODIGO_FABRICA},
        {QStringLiteral("Disposição"), dbedtDISPOSICAO},     {QStringLiteral("Validade"), dbedtValidade},
        {QStringLiteral("Comprar"), dbcbbComprar},           {QStringLiteral("Origem"), dbcbbORIGEM},
        {QStringLiteral("IPI"), dbcbbTributa_IPI},           {QStringLiteral("Subst. Especial"), dbcbbSt_Especial},
        {QStringLiteral("Sit. Trib. Especial"), dbcbbSitu_Trib_Especial}};
    int i = 0;
    for (const auto& [t, w] : campos) {
        // Five fields go on a line, and each line uses two grid rows, one for labels and one for
        // editors. Entry 7, "Validade", gets its label at row (7 / 5) * 2 = 2, column 2, and its
        // editor at row 3. The last entry, number 12, gets rows 4 and 5 in column 2.
        gq->addWidget(rotulo(t, dados), (i / 5) * 2, i % 5);
        gq->addWidget(w, (i / 5) * 2 + 1, i % 5);
        ++i;
    }
    // ANP is placed by hand in the first cell after the thirteen entries of the array. A
    // fourteenth entry would have i = 13 and land on this same row 4, column 3, so ANP must move
    // if the array grows.
    gq->addWidget(rotulo(QStringLiteral("ANP"), dados), 4, 3);
    auto* anp = new QHBoxLayout;
    anp->addWidget(dblkcbbAnp, 1);
    anp->addWidget(SpeedButton2);
    // The combo and its button share one cell that spans columns 3 and 4, which fills the rest of
    // the line.
    gq->addLayout(anp, 5, 3, 1, 2);
    gq->setRowStretch(6, 1);
    baixo->addWidget(dados, 5);

    auto* direita = new QVBoxLayout;
    auto* compra = new QGroupBox(QStringLiteral("Última Compra"), tsDetalhe);
    auto* gc = new QGridLayout(compra);
    dbedit(dbedtDATA_ULTIMA_COMPRA, "dbedtDATA_ULTIMA_COMPRA", "data_ultima_compra", compra, false);
    dbedit(dbedtQTD_COMPRADA, "dbedtQTD_COMPRADA", "qtd_comprada", compra, false);
    dbedit(dbedtPRECO_COMPRA, "dbedtPRECO_COMPRA", "preco_compra", compra, false);
    for (DbEdit* e : {dbedtDATA_ULTIMA_COMPRA, dbedtQTD_COMPRADA, dbedtPRECO_COMPRA})
        somenteLeitura(e);
    // The supplier box is not bound to the stock row like the other three purchase fields, so code
    // has to fill it and clear it when the row changes.
    edit(edtFornecedor, "edtFornecedor", compra);
    edtFornecedor->setReadOnly(true);
    btn3 = new QPushButton(QStringLiteral("Detalhes"), compra);
    btn3->setObjectName(QStringLiteral("btn3"));
    // In a QDialog, Enter can click an auto-default push button. Turning this off keeps Enter
    // pressed in a field from opening the purchase details. The two barcode buttons below are set
    // the same way.
    btn3->setAutoDefault(false);
    gc->addWidget(rotulo(QStringLiteral("Data"), compra), 0, 0);
    gc->addWidget(rotulo(QStringLiteral("Qtde"), compra), 0, 1);
    gc->addWidget(rotulo(QStringLiteral("Preço"), compra), 0, 2);
    gc->addWidget(dbedtDATA_ULTIMA_COMPRA, 1, 0);
    gc->addWidget(dbedtQTD_COMPRADA, 1, 1);
    gc->addWidget(dbedtPRECO_COMPRA, 1, 2);
    gc->addWidget(edtFornecedor, 2, 0, 1, 2);
    gc->addWidget(btn3, 2, 2);
    direita->addWidget(compra);

    auto* barras = new QGroupBox(QStringLiteral("Códigos de barras"), tsDetalhe);
    auto* gb = new QGridLayout(barras);
    edit(edtCodigo_Barras, "edtCodigo_Barras", barras);
    // Barcodes use this setting and not soNumeros, which would also let a comma in.
    edtCodigo_Barras->setDigitsOnly(true);
    btn1 = new QPushButton(QStringLiteral("Adicionar"), barras);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("Deletar"), barras);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn1->setAutoDefault(false);
    btn2->setAutoDefault(false);
    // The barcodes have their own dataset and source, apart from dsTabela, so moving in this grid
    // does not move the stock row.
    auto* dsBarras = new DataSource(this);
    dsBarras->setDataset(&qryCodigo_Barras);
    dbgrdCodigo_Barras = new DbGrid(barras);
    dbgrdCodigo_Barras->setObjectName(QStringLiteral("dbgrdCodigo_Barras"));
    dbgrdCodigo_Barras->setDataSource(dsBarras);
    dbgrdCodigo_Barras->setColumns({{QStringLiteral("codigo_barras"), QStringLiteral("Código de barras")}});
    gb->addWidget(edtCodigo_Barras, 0, 0);
    gb->addWidget(btn1, 0, 1);
    gb->addWidget(btn2, 0, 2);
    gb->addWidget(dbgrdCodigo_Barras, 1, 0, 1, 3);
    direita->addWidget(barras, 1);
    baixo->addLayout(direita, 3);
    raiz->addLayout(baixo, 1);

    // This grid is only given its columns here. The brand column reads codigo_marca straight from
    // the stock row, so it shows the brand's code and not its name.
    dbgrdDBGrd1->setColumns({{QStringLiteral("codigo_marca"), QStringLiteral("Marca")},
                             {QStringLiteral("estoque"), QStringLiteral("Estoque")},
                             {QStringLiteral("preco_custo"), QStringLiteral("Custo Real")},
                             {QStringLiteral("preco_varejo"), QStringLiteral("Pr.varejo")},
                             {QStringLiteral("preco_atacado"), QStringLiteral("Pr.Atacado")},
                             {QStringLiteral("ativo"), QStringLiteral("Ativo")}});

    // These ten boxes, with the two net prices filtered earlier, are exactly the ones that get an
    // exit handler below. A box added to one group probably belongs in the other as well.
    for (QWidget* e : std::initializer_list<QWidget*>{dbedtPRECO_CUSTO, dbedtPRECO_VAREJO, dbedtPRECO_ATACADO,
                                                      dbedtMARKUP_VAREJO, dbedtMARKUP_ATACADO, dbedtPreco_Site,
                                                      dbedtMarkup_Site, dbedtDESCONTO_VAREJO, dbedtDESCONTO_ATACADO,
                                                      dbedtEstoque_Oferta})
        soNumeros(e);

    // The handler pointer is captured by value because the connection outlives this method and its
    // parameters. The inner lambda may capture by reference, since it runs within the click.
    // Passing this as the context makes Qt drop the connection when the form is destroyed.
    const auto liga = [this](QAbstractButton* b, void (TfrmCad_Estoque::*h)()) {
        connect(b, &QAbstractButton::clicked, this, [this, h] { guarded(this, [&] { (this->*h)(); }); });
    };
    liga(btnMarca, &TfrmCad_Estoque::btnMarcaClick);
    liga(SpeedButton2, &TfrmCad_Estoque::SpeedButton2Click);
    liga(btn1, &TfrmCad_Estoque::btn1Click);
    liga(btn2, &TfrmCad_Estoque::btn2Click);
    liga(btn3, &TfrmCad_Estoque::btn3Click);
    // Runs the handler when focus leaves the box, so it works on the finished entry and not on
    // each key. Here too h is copied, as the callback runs long after buildUi has returned.
    const auto sai = [this](QWidget* w, void (TfrmCad_Estoque::*h)()) { onExit(w, [this, h] { (this->*h)(); }); };
    sai(dbedtPRECO_CUSTO, &TfrmCad_Estoque::dbedtPRECO_CUSTOExit);
    sai(dbedtMARKUP_VAREJO, &TfrmCad_Estoque::dbedtMARKUP_VAREJOExit);
    sai(dbedtMARKUP_ATACADO, &TfrmCad_Estoque::dbedtMARKUP_ATACADOExit);
    sai(dbedtMarkup_Site, &TfrmCad_Estoque::dbedtMarkup_SiteExit);
    sai(dbedtPRECO_VAREJO, &TfrmCad_Estoque::dbedtPRECO_VAREJOExit);
    sai(dbedtPRECO_ATACADO, &TfrmCad_Estoque::dbedtPRECO_ATACADOExit);
    sai(dbedtPreco_Site, &TfrmCad_Estoque::dbedtPreco_SiteExit);
    sai(dbedtDESCONTO_VAREJO, &TfrmCad_Estoque::dbedtDESCONTO_VAREJOExit);
    // The offer stock box shares the handler of the retail discount, so that handler runs on
    // leaving either box. A change made there for the discount also affects this one.
    sai(dbedtEstoque_Oferta, &TfrmCad_Estoque::dbedtDESCONTO_VAREJOExit);
    sai(dbedtDESCONTO_ATACADO, &TfrmCad_Estoque::dbedtDESCONTO_ATACADOExit);
    sai(edtPrecoLiquidoVarejo, &TfrmCad_Estoque::edtPrecoLiquidoVarejoExit);
    sai(edtPrecoLiquidoAtacado, &TfrmCad_Estoque::edtPrecoLiquidoAtacadoExit);

    // Enter in the barcode box adds the code, or saves when the box is empty; Enter in the store
    // discount and Tab on "Ativo" save; Enter on the product type goes to the cost.
    platform::ui::onKeyDown(edtCodigo_Barras, [this](QKeyEvent& e) {
        // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
        // tested. Any other key returns false and is typed as usual.
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        // Scanners commonly send Enter after the digits, so a scan adds its code without a click.
        // With the box empty, the same key saves the form.
        if (!edtCodigo_Barras->text().isEmpty())
            btn1Click();
        else
            btnSalvarClick();
        // Enter is used up in both cases, so it does not go on to the box and act a second time.
        return true;
    });
    platform::ui::onKeyDown(dbedtDESCONTO_SITE, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        // The save is called while the focus is still in this box, before any move to another
        // field.
        btnSalvarClick();
        return true;
    });
    // Tab on "Ativo" saves the record being edited and goes on to the next field as Tab does: it never
    // holds the focus there.
    platform::ui::onKeyDown(dbcbbAtivo, [this](QKeyEvent& e) {
        // Only a plain Tab saves; combined with Shift or Ctrl it just does its usual work. When
        // the row is not being edited there is nothing to save, and Tab simply moves on.
        if (e.key() == Qt::Key_Tab && e.modifiers() == Qt::NoModifier && qryEstoque.isEditing())
            btnSalvarClick();
        return false;
    });
    platform::ui::onKeyDown(dbcbbTipo_Produto, [this](QKeyEvent& e) {
        // A disabled widget cannot take the focus, so when the cost box is disabled Enter is left
        // to the combo.
        if ((e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter) || !dbedtPRECO_CUSTO->isEnabled())
            return false;
        // A Qt line edit entered with the Tab reason selects its whole text, so the next digits
        // typed replace the old cost.
        dbedtPRECO_CUSTO->setFocus(Qt::TabFocusReason);
        return true;
    });
}

} // namespace kiv::registers::produtos::ui
