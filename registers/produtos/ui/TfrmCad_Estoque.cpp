#include "registers/produtos/ui/TfrmCad_Estoque.h"

#include "platform/db/CellConvert.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "registers/produtos/CodigosProduto.h"
#include "registers/produtos/FichaEstoque.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "registers/produtos/PrecosEstoque.h"
#include "registers/produtos/ui/TfrmDetalhes_Compra.h"
#include "shell/MenuPrincipal.h"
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
using platform::Decimal;
using platform::db::DatasetState;
using platform::db::Params;
using platform::db::Repeat;

namespace {

const QString kPrograma = QStringLiteral("A0550");

const QStringList kTipos = {QStringLiteral("NORMAL"),      QStringLiteral("PRODUÇÃO PRÓPRIA"),
                            QStringLiteral("COMBUSTÍVEL"), QStringLiteral("MEDICAMENTO"),
                            QStringLiteral("ARMAMENTO"),   QStringLiteral("VEÍCULO")};
const QStringList kSimNao = {QStringLiteral("SIM"), QStringLiteral("NAO")};

// Boxes of amounts take digits, the comma and Backspace only.
void soNumeros(QWidget* w)
{
    platform::ui::onKeyDown(w, [](QKeyEvent& e) {
        const QString t = e.text();
        if (t.isEmpty() || !t.at(0).isPrint())
            return false;
        return !(t.at(0).isDigit() || t.at(0) == QLatin1Char(','));
    });
}

} // namespace

TfrmCad_Estoque::TfrmCad_Estoque(shell::ui::CadastroContext context, ServicosEstoque servicos, QWidget* parent)
    : TfrmCad_Modelo(std::move(context), parent),
      qryEstoque(this->context().extra.qryEstoque),
      qryCodigo_Barras(this->context().dmgeral.UniConnection1),
      qryMarcas(this->context().dmgeral.UniConnection1,
                QStringLiteral("select codigo, marca from marca where ativo = 'SIM' order by marca")),
      qryAnp(this->context().dmgeral.UniConnection1, QStringLiteral("select * from anp order by descricao")),
      m_servicos(std::move(servicos))
{
    qryCodigo_Barras.setReadOnly(true);
    qryEstoque.setKeyFields(QStringLiteral("codigo;codigo_marca"));
    buildUi();
    dsTabela->setDataset(&qryEstoque);
    dsTabela->onDataChange = [this](platform::db::Field* f) {
        if (!f || m_salvando)
            return;
        const QString n = f->fieldName().toLower();
        if (n.startsWith(QLatin1String("desconto_varejo")) || n.startsWith(QLatin1String("desconto_atacado"))
            || n == QLatin1String("estoque_oferta"))
            calcula_liquido();
    };
}

void TfrmCad_Estoque::buildUi()
{
    setObjectName(QStringLiteral("frmCad_Estoque"));
    setWindowTitle(QStringLiteral("Cadastro de Estoque do Produto"));
    resize(1040, 720);
    auto* raiz = new QVBoxLayout(tsDetalhe);
    raiz->setContentsMargins(10, 8, 10, 8);
    raiz->setSpacing(6);

    auto dbedit = [this](DbEdit*& e, const char* name, const char* field, QWidget* parent, bool numero = true) {
        e = new DbEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setDataSource(dsTabela);
        e->setDataField(QString::fromLatin1(field));
        if (numero)
            e->setAlignment(Qt::AlignRight);
    };
    auto somenteLeitura = [](DbEdit* e) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    };
    auto combo = [this](DbComboBox*& c, const char* name, const char* field, QWidget* parent, const QStringList& itens) {
        c = new DbComboBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(itens);
        c->setDataSource(dsTabela);
        c->setDataField(QString::fromLatin1(field));
    };
    auto edit = [](Edit*& e, const char* name, QWidget* parent) {
        e = new Edit(parent);
        e->setObjectName(QString::fromLatin1(name));
    };
    auto rotulo = [](const QString& t, QWidget* parent) { return new QLabel(t, parent); };

    // Header: the product, filled by the opener.
    auto* cab = new QGridLayout;
    edit(edtCodigo_Produto, "edtCodigo_Produto", tsDetalhe);
    edit(edtDescricao, "edtDescricao", tsDetalhe);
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
    dbedit(dbedtATUALIZADOC, "dbedtATUALIZADOC", "atualizadoc", precos, false);
    dbedit(dbedtATUALIZADOV, "dbedtATUALIZADOV", "atualizadov", precos, false);
    dbedit(dbedtATUALIZADOA, "dbedtATUALIZADOA", "atualizadoa", precos, false);
    for (DbEdit* e : {dbedtATUALIZADOC, dbedtATUALIZADOV, dbedtATUALIZADOA})
        somenteLeitura(e);
    dbedit(dbedtPRECO_VAREJO, "dbedtPRECO_VAREJO", "preco_varejo", precos);
    dbedit(dbedtPRECO_ATACADO, "dbedtPRECO_ATACADO", "preco_atacado", precos);
    dbedit(dbedtMARKUP_VAREJO, "dbedtMARKUP_VAREJO", "markup_varejo", precos);
    dbedit(dbedtMARKUP_ATACADO, "dbedtMARKUP_ATACADO", "markup_atacado", precos);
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
    for (Edit* e : {edtPrecoLiquidoVarejo, edtPrecoLiquidoAtacado, edtMarkupLiquidoVarejo, edtMarkupLiquidoAtacado})
        e->setAlignment(Qt::AlignRight);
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
    gm->setRowStretch(4, 1);
    meio->addWidget(maximo, 1);

    auto* site = new QGroupBox(QStringLiteral("Site"), tsDetalhe);
    auto* gs = new QGridLayout(site);
    dbedit(dbedtPreco_Site, "dbedtPreco_Site", "preco_site", site);
    dbedit(dbedtMarkup_Site, "dbedtMarkup_Site", "markup_site", site);
    dbedit(dbedtDESCONTO_SITE, "dbedtDESCONTO_SITE", "desconto_site", site);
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
    combo(dbcbbORIGEM, "dbcbbORIGEM", "origem", dados,
          {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")});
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
        gq->addWidget(rotulo(t, dados), (i / 5) * 2, i % 5);
        gq->addWidget(w, (i / 5) * 2 + 1, i % 5);
        ++i;
    }
    gq->addWidget(rotulo(QStringLiteral("ANP"), dados), 4, 3);
    auto* anp = new QHBoxLayout;
    anp->addWidget(dblkcbbAnp, 1);
    anp->addWidget(SpeedButton2);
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
    edit(edtFornecedor, "edtFornecedor", compra);
    edtFornecedor->setReadOnly(true);
    btn3 = new QPushButton(QStringLiteral("Detalhes"), compra);
    btn3->setObjectName(QStringLiteral("btn3"));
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
    edtCodigo_Barras->setDigitsOnly(true);
    btn1 = new QPushButton(QStringLiteral("Adicionar"), barras);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("Deletar"), barras);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn1->setAutoDefault(false);
    btn2->setAutoDefault(false);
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

    dbgrdDBGrd1->setColumns({{QStringLiteral("codigo_marca"), QStringLiteral("Marca")},
                             {QStringLiteral("estoque"), QStringLiteral("Estoque")},
                             {QStringLiteral("preco_custo"), QStringLiteral("Custo Real")},
                             {QStringLiteral("preco_varejo"), QStringLiteral("Pr.varejo")},
                             {QStringLiteral("preco_atacado"), QStringLiteral("Pr.Atacado")},
                             {QStringLiteral("ativo"), QStringLiteral("Ativo")}});

    for (QWidget* e : std::initializer_list<QWidget*>{dbedtPRECO_CUSTO, dbedtPRECO_VAREJO, dbedtPRECO_ATACADO,
                                                      dbedtMARKUP_VAREJO, dbedtMARKUP_ATACADO, dbedtPreco_Site,
                                                      dbedtMarkup_Site, dbedtDESCONTO_VAREJO, dbedtDESCONTO_ATACADO,
                                                      dbedtEstoque_Oferta})
        soNumeros(e);

    const auto liga = [this](QAbstractButton* b, void (TfrmCad_Estoque::*h)()) {
        connect(b, &QAbstractButton::clicked, this, [this, h] { guarded(this, [&] { (this->*h)(); }); });
    };
    liga(btnMarca, &TfrmCad_Estoque::btnMarcaClick);
    liga(SpeedButton2, &TfrmCad_Estoque::SpeedButton2Click);
    liga(btn1, &TfrmCad_Estoque::btn1Click);
    liga(btn2, &TfrmCad_Estoque::btn2Click);
    liga(btn3, &TfrmCad_Estoque::btn3Click);
    const auto sai = [this](QWidget* w, void (TfrmCad_Estoque::*h)()) { onExit(w, [this, h] { (this->*h)(); }); };
    sai(dblkcbbMarca, &TfrmCad_Estoque::dblkcbbMarcaExit);
    sai(dbedtPRECO_CUSTO, &TfrmCad_Estoque::dbedtPRECO_CUSTOExit);
    sai(dbedtMARKUP_VAREJO, &TfrmCad_Estoque::dbedtMARKUP_VAREJOExit);
    sai(dbedtMARKUP_ATACADO, &TfrmCad_Estoque::dbedtMARKUP_ATACADOExit);
    sai(dbedtMarkup_Site, &TfrmCad_Estoque::dbedtMarkup_SiteExit);
    sai(dbedtPRECO_VAREJO, &TfrmCad_Estoque::dbedtPRECO_VAREJOExit);
    sai(dbedtPRECO_ATACADO, &TfrmCad_Estoque::dbedtPRECO_ATACADOExit);
    sai(dbedtPreco_Site, &TfrmCad_Estoque::dbedtPreco_SiteExit);
    sai(dbedtDESCONTO_VAREJO, &TfrmCad_Estoque::dbedtDESCONTO_VAREJOExit);
    sai(dbedtEstoque_Oferta, &TfrmCad_Estoque::dbedtDESCONTO_VAREJOExit);
    sai(dbedtDESCONTO_ATACADO, &TfrmCad_Estoque::dbedtDESCONTO_ATACADOExit);
    sai(edtPrecoLiquidoVarejo, &TfrmCad_Estoque::edtPrecoLiquidoVarejoExit);
    sai(edtPrecoLiquidoAtacado, &TfrmCad_Estoque::edtPrecoLiquidoAtacadoExit);

    // Enter in the barcode box adds the code, or saves when the box is empty; Enter in the store
    // discount and Tab on "Ativo" save; Enter on the product type goes to the cost.
    platform::ui::onKeyDown(edtCodigo_Barras, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        if (!edtCodigo_Barras->text().isEmpty())
            btn1Click();
        else
            btnSalvarClick();
        return true;
    });
    platform::ui::onKeyDown(dbedtDESCONTO_SITE, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        btnSalvarClick();
        return true;
    });
    platform::ui::onKeyDown(dbcbbAtivo, [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Tab)
            return false;
        btnSalvarClick();
        return true;
    });
    platform::ui::onKeyDown(dbcbbTipo_Produto, [this](QKeyEvent& e) {
        if ((e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter) || !dbedtPRECO_CUSTO->isEnabled())
            return false;
        dbedtPRECO_CUSTO->setFocus(Qt::TabFocusReason);
        return true;
    });
}

QDateTime TfrmCad_Estoque::agora() const
{
    return m_servicos.agora ? m_servicos.agora() : QDateTime::currentDateTime();
}

int TfrmCad_Estoque::idUsuario() const
{
    const auto& login = context().dmgeral.qryLogin;
    if (!login.isActive() || login.isEmpty())
        return 0;
    const auto* f = login.findField(QStringLiteral("idusuario"));
    return f ? f->asInteger() : 0;
}

bool TfrmCad_Estoque::editando() const
{
    return qryEstoque.isActive() && qryEstoque.isEditing();
}

namespace {

Decimal dec(const platform::db::Dataset& ds, const char* campo)
{
    const auto& f = ds.fieldByName(QString::fromLatin1(campo));
    return f.isNull() ? Decimal(0) : f.asDecimal();
}

void poe(platform::db::Dataset& ds, const char* campo, const Decimal& v)
{
    auto& f = ds.fieldByName(QString::fromLatin1(campo));
    if (f.isNull() || f.asDecimal() != v)
        f.setAsDecimal(v);
}

void novaLinha(platform::db::Dataset& ds, int idProduto, const QString& situTribEspecial, const QDate& hoje)
{
    ds.fieldByName(QStringLiteral("codigo")).setAsInteger(idProduto);
    for (const char* c : {"estoque", "preco_varejo", "preco_atacado", "preco_custo", "preco_compra", "qtd_comprada",
                          "desconto_varejo", "desconto_atacado", "desconto_varejo_max", "desconto_atacado_max",
                          "desconto_site", "qtde_desconto", "est_minimo", "ponto_reposicao"})
        ds.fieldByName(QString::fromLatin1(c)).setAsDecimal(Decimal(0));
    ds.fieldByName(QStringLiteral("tipo_produto")).setAsString(QStringLiteral("NORMAL"));
    for (const char* c : {"comprar", "site", "ativo"})
        ds.fieldByName(QString::fromLatin1(c)).setAsString(QStringLiteral("SIM"));
    ds.fieldByName(QStringLiteral("origem")).setAsString(QStringLiteral("0"));
    ds.fieldByName(QStringLiteral("tributa_ipi")).setAsString(QStringLiteral("NAO"));
    ds.fieldByName(QStringLiteral("st_especial")).setAsString(QStringLiteral("NAO"));
    ds.fieldByName(QStringLiteral("situ_trib_especial")).setAsString(situTribEspecial);
    ds.fieldByName(QStringLiteral("data_cadastro")).setAsDate(hoje);
}

void formatos(platform::db::Dataset& ds)
{
    for (const char* c : {"preco_custo", "custo_medio", "estoque", "est_minimo", "ponto_reposicao"})
        ds.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("##0.000"));
    for (const char* c : {"markup_varejo", "markup_atacado", "markup_site"})
        ds.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("##0.000 %"));
    for (const char* c : {"desconto_varejo", "desconto_atacado"})
        ds.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("##0.0000 %"));
    for (const char* c : {"desconto_varejo_max", "desconto_atacado_max", "desconto_site"})
        ds.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("##0.00 %"));
    for (const char* c : {"preco_varejo", "preco_atacado", "preco_site", "preco_compra"})
        ds.fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("#,##0.00"));
    ds.fieldByName(QStringLiteral("disposicao")).setEditMask(QStringLiteral("###\\.###\\.###;1;_"));
    ds.fieldByName(QStringLiteral("codigo_marca")).setDisplayLabel(QStringLiteral("Marca"));
}

void abreEstoque(platform::db::Query& q, int idProduto)
{
    q.close();
    q.setSql(QStringLiteral("select * from estoque where codigo = :codigo order by codigo_marca"));
    q.setParam(QStringLiteral("codigo"), idProduto);
    q.open();
    formatos(q);
}

} // namespace

void TfrmCad_Estoque::abreLinha(int idProduto, int codigoMarca, const QString& codigoProduto, const QString& descricao)
{
    abreEstoque(qryEstoque, idProduto);
    if (!qryEstoque.locate(QStringLiteral("codigo_marca"), codigoMarca))
        throw std::runtime_error("no stock row for this brand");
    qryEstoque.edit();
    habilita_navegacao(false);
    habilita(true);
    edtCodigo_Produto->setText(codigoProduto);
    edtDescricao->setText(descricao);
}

void TfrmCad_Estoque::abreNovaLinha(int idProduto, const QString& situTribEspecial, const QString& codigoProduto,
                                    const QString& descricao)
{
    abreEstoque(qryEstoque, idProduto);
    qryEstoque.append();
    novaLinha(qryEstoque, idProduto, situTribEspecial, agora().date());
    habilita_navegacao(false);
    habilita(true);
    edtCodigo_Produto->setText(codigoProduto);
    edtDescricao->setText(descricao);
}

void TfrmCad_Estoque::aplicaMaster()
{
    // Asked of the sheet's own code: the opener runs this before the sheet's show sets it.
    const bool master = context().tem_permissao && context().tem_permissao(kPrograma, QStringLiteral("master"));
    // Once taken away for this user, the quantity stays read-only for the run.
    if (!master)
        dbedtESTOQUE->setReadOnly(true);
    if (!master || !editando()) {
        for (QWidget* w : std::initializer_list<QWidget*>{dbedtPRECO_CUSTO, dbedtPRECO_VAREJO, dbedtPRECO_ATACADO,
                                                         dbedtMARKUP_VAREJO, dbedtMARKUP_ATACADO})
            w->setEnabled(master && editando());
    }
    grpDesconto_Padrao->setEnabled(master);
    dbedtData_Cadastro->setEnabled(false);
}

void TfrmCad_Estoque::habilita(bool valor)
{
    TfrmCad_Modelo::habilita(valor);
    if (qryEstoque.isActive())
        aplicaMaster();
}

void TfrmCad_Estoque::FormShow()
{
    codigo_acesso = kPrograma;
    if (!acessoLiberado())
        return;
    TfrmCad_Modelo::FormShow();
    qryAnp.close();
    qryAnp.open();
    qryMarcas.close();
    qryMarcas.open();
    dblkcbbMarca->reload();
    dblkcbbAnp->reload();
    edtFornecedor->clear();
    if (qryEstoque.isActive() && !qryEstoque.isEmpty()) {
        const auto& f = qryEstoque.fieldByName(QStringLiteral("codigo_fornec_ult_compra"));
        if (!f.isNull())
            edtFornecedor->setText(context().dmgeral.UniConnection1
                                       .selectValue(QStringLiteral("select razao_social from fornecedores where codigo = :c"),
                                                    Params{{QStringLiteral("c"), f.asInteger()}})
                                       .toString()
                                       .trimmed());
        edtFornecedor->setCursorPosition(0);
    }
    aplicaMaster();
    carregaCodigosBarras();
    calcula_liquido();
    if (qryEstoque.state() == DatasetState::Edit) {
        dblkcbbMarca->setEnabled(false);
        dbcbbTipo_Produto->setFocus();
    } else if (qryEstoque.state() == DatasetState::Insert) {
        dblkcbbMarca->setEnabled(true);
        dblkcbbMarca->setFocus();
    }
    if (!direito(QStringLiteral("altera")))
        btnSalvar->setEnabled(false);
    if (qryEstoque.isActive() && qryEstoque.fieldByName(QStringLiteral("situ_trib_especial")).asString().trimmed().isEmpty())
        dbcbbSitu_Trib_Especial->setCurrentIndex(dbcbbSitu_Trib_Especial->findText(QStringLiteral("NAO")));
}

void TfrmCad_Estoque::carregaCodigosBarras()
{
    qryCodigo_Barras.close();
    qryCodigo_Barras.setSql(QStringLiteral("select * from produtos_codigo_barras where id_marca = :marca"
                                           " and id_produto in (:codigo, 0) order by id_produto_codigo_barra"));
    const bool linha = qryEstoque.isActive() && !qryEstoque.isEmpty();
    qryCodigo_Barras.setParam(QStringLiteral("marca"),
                              linha ? qryEstoque.fieldByName(QStringLiteral("codigo_marca")).asInteger() : 0);
    qryCodigo_Barras.setParam(QStringLiteral("codigo"),
                              linha ? qryEstoque.fieldByName(QStringLiteral("codigo")).asInteger() : 0);
    qryCodigo_Barras.open();
    dbgrdCodigo_Barras->reload();
}

bool TfrmCad_Estoque::perguntaZerarDesconto(bool varejo)
{
    return dialogs().ask(QStringLiteral("Alerta"),
                         varejo ? QStringLiteral("Deseja zerar o desconto varejo?")
                                : QStringLiteral("Deseja zerar o desconto atacado?"),
                         MessageIcon::Question, DialogButtons(DialogButton::Yes) | DialogButton::No, DialogButton::No)
        == DialogButton::Yes;
}

void TfrmCad_Estoque::dbedtPRECO_CUSTOExit()
{
    if (qryEstoque.state() != DatasetState::Edit)
        return;
    auto& empresa = context().dmgeral.qryEmpresa;
    bool variavel = false;
    if (empresa.isActive() && !empresa.isEmpty())
        if (const auto* f = empresa.findField(QStringLiteral("markup_varejo")))
            variavel = f->asString().trimmed() == QLatin1String("VARIAVEL");
    PrecosMarkups p;
    p.custo = dec(qryEstoque, "preco_custo");
    p.precoVarejo = dec(qryEstoque, "preco_varejo");
    p.precoAtacado = dec(qryEstoque, "preco_atacado");
    p.precoSite = dec(qryEstoque, "preco_site");
    p.markupVarejo = dec(qryEstoque, "markup_varejo");
    p.markupAtacado = dec(qryEstoque, "markup_atacado");
    p.markupSite = dec(qryEstoque, "markup_site");
    const PrecosMarkups n = regraCusto(p, variavel);
    poe(qryEstoque, "preco_varejo", n.precoVarejo);
    poe(qryEstoque, "preco_atacado", n.precoAtacado);
    poe(qryEstoque, "preco_site", n.precoSite);
    poe(qryEstoque, "markup_varejo", n.markupVarejo);
    poe(qryEstoque, "markup_atacado", n.markupAtacado);
    poe(qryEstoque, "markup_site", n.markupSite);
    calcula_liquido();
}

void TfrmCad_Estoque::ajustaMarkup(bool varejo)
{
    if (!editando())
        return;
    const Decimal custo = dec(qryEstoque, "preco_custo");
    if (custo < Decimal(0)) {
        calcula_liquido();
        return;
    }
    const char* markup = varejo ? "markup_varejo" : "markup_atacado";
    const char* preco = varejo ? "preco_varejo" : "preco_atacado";
    const char* desconto = varejo ? "desconto_varejo" : "desconto_atacado";
    const Decimal m = dec(qryEstoque, markup);
    if (m <= Decimal(0)) {
        if (dec(qryEstoque, desconto) > Decimal(0) && perguntaZerarDesconto(varejo))
            poe(qryEstoque, desconto, Decimal(0));
        poe(qryEstoque, preco, Decimal(0));
    } else {
        poe(qryEstoque, preco, precoPorMarkup(custo, m));
    }
    calcula_liquido();
}

void TfrmCad_Estoque::dbedtMARKUP_VAREJOExit()
{
    ajustaMarkup(true);
}

void TfrmCad_Estoque::dbedtMARKUP_ATACADOExit()
{
    ajustaMarkup(false);
}

void TfrmCad_Estoque::dbedtMarkup_SiteExit()
{
    if (!editando())
        return;
    const Decimal custo = dec(qryEstoque, "preco_custo");
    if (custo >= Decimal(0))
        poe(qryEstoque, "preco_site", precoPorMarkup(custo, dec(qryEstoque, "markup_site")));
    calcula_liquido();
}

void TfrmCad_Estoque::ajustaPreco(bool varejo)
{
    if (!editando())
        return;
    const char* markup = varejo ? "markup_varejo" : "markup_atacado";
    const char* preco = varejo ? "preco_varejo" : "preco_atacado";
    const char* desconto = varejo ? "desconto_varejo" : "desconto_atacado";
    const Decimal custo = dec(qryEstoque, "preco_custo");
    const Decimal p = dec(qryEstoque, preco);
    if (custo.isZero() || p <= Decimal(0)) {
        if (dec(qryEstoque, desconto) > Decimal(0) && perguntaZerarDesconto(varejo))
            poe(qryEstoque, desconto, Decimal(0));
        poe(qryEstoque, markup, Decimal(0));
    } else {
        poe(qryEstoque, markup, markupPorPreco(p, custo, 3));
    }
    calcula_liquido();
}

void TfrmCad_Estoque::dbedtPRECO_VAREJOExit()
{
    ajustaPreco(true);
}

void TfrmCad_Estoque::dbedtPRECO_ATACADOExit()
{
    ajustaPreco(false);
}

void TfrmCad_Estoque::dbedtPreco_SiteExit()
{
    if (!editando())
        return;
    poe(qryEstoque, "markup_site", markupPorPreco(dec(qryEstoque, "preco_site"), dec(qryEstoque, "preco_custo"), 3));
}

void TfrmCad_Estoque::dbedtDESCONTO_VAREJOExit()
{
    if (!editando())
        return;
    if (dec(qryEstoque, "desconto_varejo") <= Decimal(0)) {
        poe(qryEstoque, "desconto_varejo", Decimal(0));
        edtPrecoLiquidoVarejo->setText(QStringLiteral("0,00"));
    }
}

void TfrmCad_Estoque::dbedtDESCONTO_ATACADOExit()
{
    if (!editando())
        return;
    if (dec(qryEstoque, "desconto_atacado") < Decimal(0))
        poe(qryEstoque, "desconto_atacado", Decimal(0));
}

void TfrmCad_Estoque::descontoPorLiquidoDigitado(bool varejo)
{
    if (!editando())
        return;
    Edit* box = varejo ? edtPrecoLiquidoVarejo : edtPrecoLiquidoAtacado;
    const char* desconto = varejo ? "desconto_varejo" : "desconto_atacado";
    const Decimal preco = dec(qryEstoque, varejo ? "preco_varejo" : "preco_atacado");
    const QString texto = box->text().trimmed();
    if (preco <= Decimal(0) || texto.isEmpty()) {
        box->setText(QStringLiteral("0,00"));
        poe(qryEstoque, desconto, Decimal(0));
        return;
    }
    const auto liquido = Decimal::tryParse(texto, QLatin1Char(','));
    if (!liquido) {
        dialogs().showMessage(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
        return;
    }
    if (const auto d = descontoPorLiquido(preco, *liquido))
        poe(qryEstoque, desconto, *d);
    calcula_liquido();
}

void TfrmCad_Estoque::edtPrecoLiquidoVarejoExit()
{
    descontoPorLiquidoDigitado(true);
}

void TfrmCad_Estoque::edtPrecoLiquidoAtacadoExit()
{
    descontoPorLiquidoDigitado(false);
}

void TfrmCad_Estoque::calcula_liquido()
{
    if (!editando())
        return;
    const Decimal custo = dec(qryEstoque, "preco_custo");
    const auto mostra = [&](const char* preco, const char* desconto, Edit* liquido, Edit* markup) {
        const Decimal d = dec(qryEstoque, desconto);
        if (d <= Decimal(0)) {
            liquido->setText(QStringLiteral("0,00"));
            markup->setText(QStringLiteral("0,000"));
            return;
        }
        const LiquidoExibido e = produtos::calcula_liquido(dec(qryEstoque, preco), d, custo);
        liquido->setText(e.liquido);
        markup->setText(e.markup);
    };
    mostra("preco_varejo", "desconto_varejo", edtPrecoLiquidoVarejo, edtMarkupLiquidoVarejo);
    mostra("preco_atacado", "desconto_atacado", edtPrecoLiquidoAtacado, edtMarkupLiquidoAtacado);
}

void TfrmCad_Estoque::btnSalvarClick()
{
    if (!editando())
        return;
    auto& conn = context().dmgeral.UniConnection1;
    const bool inserindo = qryEstoque.state() == DatasetState::Insert;
    const auto& marca = qryEstoque.fieldByName(QStringLiteral("codigo_marca"));
    const int codigo = qryEstoque.fieldByName(QStringLiteral("codigo")).asInteger();
    const bool outraMarca = !inserindo && marca.value() != marca.oldValue();
    bool marcaJaCadastrada = false;
    if ((inserindo || outraMarca) && !marca.isNull())
        marcaJaCadastrada = conn.selectValue(QStringLiteral("select count(*) from estoque where codigo = :codigo"
                                                            " and codigo_marca = :marca"),
                                             Params{{QStringLiteral("codigo"), codigo},
                                                    {QStringLiteral("marca"), marca.asInteger()}})
                                .toLongLong()
            > 0;
    FichaEstoque f;
    f.tipoProduto = qryEstoque.fieldByName(QStringLiteral("tipo_produto")).asString().trimmed();
    f.idAnp = qryEstoque.fieldByName(QStringLiteral("id_anp")).asInteger();
    f.ativo = qryEstoque.fieldByName(QStringLiteral("ativo")).asString().trimmed();
    f.estoque = dec(qryEstoque, "estoque");
    f.descontoVarejo = dec(qryEstoque, "desconto_varejo");
    f.descontoVarejoMax = dec(qryEstoque, "desconto_varejo_max");
    f.descontoAtacado = dec(qryEstoque, "desconto_atacado");
    f.descontoAtacadoMax = dec(qryEstoque, "desconto_atacado_max");
    if (const auto recusa = verificaFichaEstoque(f, marcaJaCadastrada)) {
        dialogs().alert(recusa->titulo, recusa->mensagem);
        if (recusa->campo == QLatin1String("ativo")) {
            qryEstoque.fieldByName(QStringLiteral("ativo")).setAsString(QStringLiteral("SIM"));
            dbcbbAtivo->setFocus();
        }
        return;
    }

    const auto precos = [this](bool gravado) {
        const auto v = [this, gravado](const char* c) {
            const auto& campo = qryEstoque.fieldByName(QString::fromLatin1(c));
            const QVariant x = gravado ? campo.oldValue() : campo.value();
            return (!x.isValid() || x.isNull()) ? Decimal(0) : platform::db::detail::toDecimal(x);
        };
        return PrecosFicha{v("preco_custo"), v("preco_varejo"), v("preco_atacado"), v("preco_site")};
    };
    std::optional<PrecosFicha> gravado;
    if (!inserindo)
        gravado = precos(true);
    const DatasAtualizacao datas = datasAtualizacao(gravado, precos(false), agora().date());
    const std::pair<const char*, const std::optional<QDate>*> carimbos[] = {{"atualizadoc", &datas.atualizadoc},
                                                                           {"atualizadov", &datas.atualizadov},
                                                                           {"atualizadoa", &datas.atualizadoa},
                                                                           {"atualizados", &datas.atualizados}};
    for (const auto& [c, d] : carimbos)
        if (*d)
            qryEstoque.fieldByName(QString::fromLatin1(c)).setAsDate(**d);
    qryEstoque.fieldByName(QStringLiteral("atualizado_site")).clear();

    QString nome;
    if (QWidget* vazio = campoObrigatorioVazio(nome)) {
        dialogs().alert(QStringLiteral("Erro"), QStringLiteral("O campo ") + nome + QStringLiteral(" é obrigatório"));
        bringToFront(vazio);
        return;
    }
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente salvar?"), MessageIcon::Information,
                      DialogButtons(DialogButton::Yes) | DialogButton::No)
        != DialogButton::Yes) {
        edtCodigo_Barras->setFocus();
        return;
    }
    salva();
    habilita(false);
    habilita_navegacao(true);
    edtCodigo_Barras->clear();
    if (codigo > 0 && !m_codigosPendentes.isEmpty()) {
        const int m = marca.asInteger();
        for (const QString& c : std::as_const(m_codigosPendentes))
            (void)adicionaCodigoBarras(conn, codigo, m, c);
        m_codigosPendentes.clear();
    }
    close();
}

void TfrmCad_Estoque::salva()
{
    // The row and its quantity change are one transaction, and the change is measured against
    // the quantity stored under the row lock, so a sale posted since the sheet was read is kept
    // and the movement row never exists without its row.
    auto& conn = context().dmgeral.UniConnection1;
    const bool inserindo = qryEstoque.state() == DatasetState::Insert;
    const Decimal novo = dec(qryEstoque, "estoque");
    const int codigo = qryEstoque.fieldByName(QStringLiteral("codigo")).asInteger();
    const int marca = qryEstoque.fieldByName(QStringLiteral("codigo_marca")).asInteger();
    const int usuario = idUsuario();
    m_salvando = true;
    conn.startTransaction();
    try {
        if (inserindo) {
            qryEstoque.fieldByName(QStringLiteral("estoque")).setAsDecimal(Decimal(0));
            qryEstoque.post();
            (void)acertaEstoque(conn, codigo, marca, novo, usuario, agora());
        } else {
            (void)acertaEstoque(conn, codigo, marca, novo, usuario, agora());
            qryEstoque.post();
        }
        conn.commit();
    } catch (...) {
        m_salvando = false;
        if (conn.inTransaction())
            conn.rollback();
        throw;
    }
    m_salvando = false;
    const platform::db::Bookmark marcaLinha = qryEstoque.bookmark();
    qryEstoque.refresh();
    (void)qryEstoque.gotoBookmark(marcaLinha);
}

void TfrmCad_Estoque::btnCancelaClick()
{
    const int codigo = qryEstoque.isActive() ? qryEstoque.fieldByName(QStringLiteral("codigo")).asInteger() : 0;
    const qint64 linhas = context()
                              .dmgeral.UniConnection1
                              .selectValue(QStringLiteral("select count(*) from estoque where codigo = :codigo"),
                                           Params{{QStringLiteral("codigo"), codigo}})
                              .toLongLong();
    if (linhas == 0) {
        dialogs().showMessage(QStringLiteral("Cadastro da ficha de estoque é obrigatório"));
        return;
    }
    edtCodigo_Barras->clear();
    TfrmCad_Modelo::btnCancelaClick();
    if (qryEstoque.state() == DatasetState::Browse)
        close();
}

void TfrmCad_Estoque::btnSairClick()
{
    if (qryEstoque.state() == DatasetState::Insert)
        return;
    edtCodigo_Barras->clear();
    close();
}

void TfrmCad_Estoque::btnExcluirClick()
{
    // Stock rows are never deleted here.
}

void TfrmCad_Estoque::btnModificarClick()
{
    TfrmCad_Modelo::btnModificarClick();
    pgcOpcoes->setCurrentWidget(tsDetalhe);
}

void TfrmCad_Estoque::btnNovoClick()
{
    TfrmCad_Modelo::btnNovoClick();
    if (qryEstoque.state() != DatasetState::Insert)
        return;
    const auto& produtos = context().dmgeral.qryProdutos;
    const int id = produtos.isActive() && !produtos.isEmpty()
                       ? produtos.fieldByName(QStringLiteral("id_produto")).asInteger()
                       : 0;
    novaLinha(qryEstoque, id, QStringLiteral("NAO"), agora().date());
    pgcOpcoes->setCurrentWidget(tsDetalhe);
    dblkcbbMarca->setFocus();
}

void TfrmCad_Estoque::speedbutton1Click()
{
    if (!siteAjuda.isEmpty())
        endereco_ajuda = siteAjuda + QStringLiteral("ajuda/manual/cadastro/estoque");
    TfrmCad_Modelo::speedbutton1Click();
}

void TfrmCad_Estoque::btnMarcaClick()
{
    if (qryEstoque.state() != DatasetState::Insert)
        return;
    auto* w = dynamic_cast<BaseWindow*>(context().janela ? context().janela(QStringLiteral("TfrmCad_Marca")) : nullptr);
    if (!w) {
        dialogs().showMessage(shell::kTelaIndisponivel.toString());
        return;
    }
    (void)w->showModal();
    qryMarcas.close();
    qryMarcas.open();
    auto& marca = context().dmgeral.qryMarca;
    if (marca.isActive() && !marca.isEmpty())
        qryEstoque.fieldByName(QStringLiteral("codigo_marca")).setAsInteger(
            marca.fieldByName(QStringLiteral("codigo")).asInteger());
    dblkcbbMarca->reload();
}

void TfrmCad_Estoque::dblkcbbMarcaExit()
{
    if (!dblkcbbMarca->currentText().isEmpty())
        return;
    dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("Campo obrigatório"));
    dblkcbbMarca->setFocus();
}

void TfrmCad_Estoque::SpeedButton2Click()
{
    if (!editando())
        return;
    auto* w = dynamic_cast<BaseWindow*>(context().janela ? context().janela(QStringLiteral("TfrmCad_Anp")) : nullptr);
    if (!w) {
        dialogs().showMessage(shell::kTelaIndisponivel.toString());
        return;
    }
    (void)w->showModal();
    qryAnp.close();
    qryAnp.open();
    auto& anp = context().dmgeral.qryAnp;
    if (anp.isActive() && !anp.isEmpty())
        qryEstoque.fieldByName(QStringLiteral("id_anp")).setAsInteger(anp.fieldByName(QStringLiteral("id_anp")).asInteger());
    dblkcbbAnp->reload();
}

void TfrmCad_Estoque::btn1Click()
{
    const QString digitado = edtCodigo_Barras->text().trimmed();
    if (digitado.isEmpty()) {
        dialogs().alert(QStringLiteral("Alerta"), QStringLiteral("Digite o código de barras"));
        return;
    }
    const int marca = qryEstoque.isActive() ? qryEstoque.fieldByName(QStringLiteral("codigo_marca")).asInteger() : 0;
    if (marca == 0) {
        dialogs().alert(QStringLiteral("Alerta"),
                        QStringLiteral("Salve o item de estoque antes de incluir um código de barras"));
        return;
    }
    auto& empresa = context().dmgeral.qryEmpresa;
    QString zeroBalanca;
    if (empresa.isActive() && !empresa.isEmpty())
        if (const auto* f = empresa.findField(QStringLiteral("zero_balanca")))
            zeroBalanca = f->asString().trimmed();
    const QString codigoBarras = completaCodigoBarras(digitado, zeroBalanca);
    auto& conn = context().dmgeral.UniConnection1;
    const int codigo = qryEstoque.fieldByName(QStringLiteral("codigo")).asInteger();
    bool existe = false;
    if (codigo > 0) {
        existe = adicionaCodigoBarras(conn, codigo, marca, codigoBarras) == InclusaoCodigoBarras::JaExiste;
    } else {
        existe = codigoBarras != kSemGtin
            && (m_codigosPendentes.contains(codigoBarras)
                || conn.selectValue(QStringLiteral("select count(*) from produtos_codigo_barras where codigo_barras = :c"),
                                    Params{{QStringLiteral("c"), codigoBarras}})
                           .toLongLong()
                       > 0);
        if (!existe)
            m_codigosPendentes << codigoBarras;
    }
    if (existe) {
        dialogs().showMessage(QStringLiteral("Código de barras informado já existe cadastrado"));
        return;
    }
    carregaCodigosBarras();
    edtCodigo_Barras->clear();
    dbcbbAtivo->setFocus();
}

void TfrmCad_Estoque::btn2Click()
{
    if (!qryCodigo_Barras.isActive() || qryCodigo_Barras.isEmpty())
        return;
    if (dialogs().ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"), MessageIcon::Question,
                      DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    apagaCodigoBarras(context().dmgeral.UniConnection1,
                      qryCodigo_Barras.fieldByName(QStringLiteral("id_produto_codigo_barra")).asInteger());
    carregaCodigosBarras();
}

void TfrmCad_Estoque::btn3Click()
{
    auto* w = dynamic_cast<TfrmDetalhes_Compra*>(
        context().janela ? context().janela(QStringLiteral("TfrmDetalhes_Compra")) : nullptr);
    if (!w || !qryEstoque.isActive() || qryEstoque.isEmpty())
        return;
    w->abre(qryEstoque.fieldByName(QStringLiteral("codigo")).asInteger(),
            qryEstoque.fieldByName(QStringLiteral("codigo_marca")).asInteger());
    (void)w->showModal();
}

} // namespace kiv::registers::produtos::ui
