/*
 * Filters the pending order lines by three group levels, product, brand and supplier, and previews
 * them. The group combos list queries owned by this window, while the other three list shared
 * queries of dmgeral; FormShow reads all six again. Each look-up button opens another window and
 * takes over the row left current there. btn3Click copies the six keys into a filter and gives
 * visualiza a callback that fills cds1 and binds it to the report.
 */
#include "purchasing/pedidos/ui/TfrmRel_Produtos_Pendentes.h"

#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/UnhandledError.h"
#include "purchasing/pedidos/RelatoriosOC.h"
#include "registers/produtos/ui/EscolhaProduto.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::purchasing::pedidos::ui {

using platform::ui::guarded;

namespace {

// Closing first makes sure the rows are read afresh with this SQL, even if the shared query was
// left open with another one.
void reabre(platform::db::Query& q, const QString& sql)
{
    q.close();
    q.setSql(sql);
    q.open();
}

// The extended look-up lists an empty choice first, which clears it.
void vazioNoTopo(platform::ui::DbLookupComboBox* c)
{
    // A null key in row 0 means the blank is already there, so repeated calls do not pile up blank
    // rows.
    if (c->count() == 0 || !c->itemData(0).isNull())
        c->insertItem(0, QString(), QVariant());
}

// The key of the row under the list's cursor; null when there is none.
QVariant valorAtual(const platform::db::Dataset& q, const QString& campo)
{
    // A missing field is treated like a null key, so callers need only one test.
    if (q.isActive() && !q.isEmpty())
        if (const auto* f = q.findField(campo); f && !f->isNull())
            return f->value();
    return {};
}

} // namespace

// The queries take their connection from m_ctx, which the base has already set up, because ctx
// itself was moved into the base constructor.
TfrmRel_Produtos_Pendentes::TfrmRel_Produtos_Pendentes(ServicosPedidos servicos, shell::ui::CadastroContext ctx, QWidget* parent)
    : JanelaRelatorioOC(std::move(servicos), std::move(ctx), QStringLiteral("TfrmRel_Produtos_Pendentes"),
                        QStringLiteral("Relatório de Produtos Pendentes para Entrega"), parent),
      qryGrupo1(m_ctx.dmgeral.UniConnection1, QStringLiteral("select * from nivel_grupo1 order by grupo1")),
      qryGrupo2(m_ctx.dmgeral.UniConnection1, QStringLiteral("select * from nivel_grupo2 order by grupo2")),
      qryGrupo3(m_ctx.dmgeral.UniConnection1, QStringLiteral("select * from nivel_grupo3 order by grupo3"))
{
    qryGrupo1.setName(QStringLiteral("qryGrupo1"));
    qryGrupo2.setName(QStringLiteral("qryGrupo2"));
    qryGrupo3.setName(QStringLiteral("qryGrupo3"));
    for (platform::db::Query* q : {&qryGrupo1, &qryGrupo2, &qryGrupo3})
        q->setReadOnly(true);
    cds1.setName(QStringLiteral("cds1"));
    auto& dm = m_ctx.dmgeral;

    auto* grade = new QGridLayout;
    int linha = 0;
    // Each call fills one grid row with label, combo and button. linha is captured by reference
    // and moves on, so the six calls below take rows 0 to 5.
    const auto poe = [&](const QString& rotulo, platform::ui::DbLookupComboBox* c, QPushButton* b) {
        grade->addWidget(new QLabel(rotulo, this), linha, 0);
        grade->addWidget(c, linha, 1);
        grade->addWidget(b, linha, 2);
        ++linha;
    };
    dblkcbbCODIGO_GRUPO1 = combo("dblkcbbCODIGO_GRUPO1", qryGrupo1, "codigo_grupo1", "grupo1", false);
    btn8 = botaoBusca("btn8");
    poe(QStringLiteral("Grupo 1"), dblkcbbCODIGO_GRUPO1, btn8);
    dblkcbbCODIGO_GRUPO2 = combo("dblkcbbCODIGO_GRUPO2", qryGrupo2, "codigo_grupo2", "grupo2", false);
    btn9 = botaoBusca("btn9");
    poe(QStringLiteral("Grupo 2"), dblkcbbCODIGO_GRUPO2, btn9);
    dblkcbbCODIGO_GRUPO3 = combo("dblkcbbCODIGO_GRUPO3", qryGrupo3, "codigo_grupo3", "grupo3", false);
    btn10 = botaoBusca("btn10");
    poe(QStringLiteral("Grupo 3"), dblkcbbCODIGO_GRUPO3, btn10);
    DBLookupComboBox1 = combo("DBLookupComboBox1", dm.qryProdutos, "id_produto", "descricao");
    SpeedButton2 = botaoBusca("SpeedButton2");
    poe(QStringLiteral("Produto"), DBLookupComboBox1, SpeedButton2);
    dblkcbbMarca = combo("dblkcbbMarca", dm.qryMarca, "codigo", "marca");
    SpeedButton1 = botaoBusca("SpeedButton1");
    poe(QStringLiteral("Marca"), dblkcbbMarca, SpeedButton1);
    dblkcbbFornecedor = combo("dblkcbbFornecedor", dm.qryFornecedores, "codigo", "razao_social");
    btnFornecedor = botaoBusca("btnFornecedor");
    poe(QStringLiteral("Fornecedor"), dblkcbbFornecedor, btnFornecedor);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btn3);
    botoes->addWidget(btn4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addLayout(botoes);

    // Connects a button to a handler of this class. h is captured by value because the click comes
    // long after liga has returned, and the handler runs inside guarded.
    const auto liga = [this](QPushButton* b, void (TfrmRel_Produtos_Pendentes::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { guarded(this, [this, h] { (this->*h)(); }); });
    };
    liga(btn3, &TfrmRel_Produtos_Pendentes::btn3Click);
    liga(btn8, &TfrmRel_Produtos_Pendentes::btn8Click);
    liga(btn9, &TfrmRel_Produtos_Pendentes::btn9Click);
    liga(btn10, &TfrmRel_Produtos_Pendentes::btn10Click);
    liga(SpeedButton1, &TfrmRel_Produtos_Pendentes::SpeedButton1Click);
    liga(SpeedButton2, &TfrmRel_Produtos_Pendentes::SpeedButton2Click);
    liga(btnFornecedor, &TfrmRel_Produtos_Pendentes::btnFornecedorClick);
}

// Reads the three group lists again. The blank row is put in after open, since vazioNoTopo looks
// at the first item of the list as loaded.
void TfrmRel_Produtos_Pendentes::abreGrupos()
{
    const std::pair<platform::db::Query*, platform::ui::DbLookupComboBox*> grupos[] = {
        {&qryGrupo1, dblkcbbCODIGO_GRUPO1}, {&qryGrupo2, dblkcbbCODIGO_GRUPO2}, {&qryGrupo3, dblkcbbCODIGO_GRUPO3}};
    for (const auto& [q, c] : grupos) {
        q->close();
        q->open();
        vazioNoTopo(c);
    }
}

void TfrmRel_Produtos_Pendentes::FormShow()
{
    // No filter is reset: each keeps its value from the last use.
    abreGrupos();
    auto& dm = m_ctx.dmgeral;
    reabre(dm.qryFornecedores, QStringLiteral("select * from fornecedores order by razao_social"));
    reabre(dm.qryMarca, QStringLiteral("select * from marca order by marca"));
    reabre(dm.qryProdutos, QStringLiteral("select * from produtos order by descricao"));
    // The fields of cds1 must exist before fieldByName below asks for qtde. Later shows find the
    // dataset active and keep it.
    if (!cds1.isActive())
        preparaCds1(cds1);
    // The mask is read at each show, not only when cds1 is first prepared.
    cds1.fieldByName(QStringLiteral("qtde")).setDisplayFormat(empresa("MASCARA_QTD"));
    dblkcbbCODIGO_GRUPO1->setFocus();
}

// The keys go into the filter as the combos return them, without turning an empty choice into 0.
void TfrmRel_Produtos_Pendentes::btn3Click()
{
    FiltroProdutosPendentesOC f;
    f.grupo1 = dblkcbbCODIGO_GRUPO1->keyValue();
    f.grupo2 = dblkcbbCODIGO_GRUPO2->keyValue();
    f.grupo3 = dblkcbbCODIGO_GRUPO3->keyValue();
    f.produto = DBLookupComboBox1->keyValue();
    f.marca = dblkcbbMarca->keyValue();
    f.fornecedor = dblkcbbFornecedor->keyValue();
    // The callback holds f by reference, so it may only be called while btn3Click is still
    // running.
    visualiza(
        [this, &f] {
            // qryConsultas is shared, so it is closed as soon as its rows have been copied into
            // cds1; the report reads the copy.
            auto& q = m_ctx.extra.qryConsultas;
            consultaProdutosPendentes(q, f);
            preencheProdutosPendentes(q, cds1);
            q.close();
            // Replaces the source of the previous run. It is a member because the report returned
            // from this callback still points to it.
            m_frxDBGarantias.emplace(cds1);
            platform::report::Report r = modelo(QStringLiteral("rel_produtos_pendentes.fr3"));
            r.setDataSource(QStringLiteral("frxDBGarantias"), &*m_frxDBGarantias);
            // odd lines light grey, even ones white
            r.onBeforePrint(QStringLiteral("memFundo"), [](platform::report::PrintedObject& o) {
                // The text of memFundo carries a flag: "1" keeps the background visible, anything
                // else hides it. The test must come before clear, which keeps the flag itself off
                // the page.
                o.visible = o.text == u"1";
                o.text.clear();
            });
            return r;
        },
        QStringLiteral("RELATÓRIO DE PRODUTOS PENDENTES PARA ENTREGA"));
}

// Shared by the three group buttons. The code is taken from the register's row in dmgeral first,
// then the window's lists are reloaded, and only then is the key set, so that a newly added group
// is already in the combo's list.
void TfrmRel_Produtos_Pendentes::grupoDoCadastro(int nivel)
{
    if (!abreModal(QStringLiteral("TfrmCad_Grupo_Produtos")))
        return;
    auto& dm = m_ctx.dmgeral;
    // Any level other than 1 or 2 takes the third list.
    const platform::db::Query& lista = nivel == 1 ? dm.qryGrupo1 : nivel == 2 ? dm.qryGrupo2 : dm.qryGrupo3;
    const QVariant codigo = valorAtual(lista, QStringLiteral("codigo_grupo%1").arg(nivel));
    if (codigo.isNull())
        return;
    // the register may have added the group: the window's own list is read again to show it
    abreGrupos();
    (nivel == 1 ? dblkcbbCODIGO_GRUPO1 : nivel == 2 ? dblkcbbCODIGO_GRUPO2 : dblkcbbCODIGO_GRUPO3)->setKeyValue(codigo);
}

void TfrmRel_Produtos_Pendentes::btn8Click() { grupoDoCadastro(1); }
void TfrmRel_Produtos_Pendentes::btn9Click() { grupoDoCadastro(2); }
void TfrmRel_Produtos_Pendentes::btn10Click() { grupoDoCadastro(3); }

void TfrmRel_Produtos_Pendentes::SpeedButton1Click()
{
    if (!abreModal(QStringLiteral("TfrmCad_Marca")))
        return;
    // The combo lists the very query read here, so there is no second list to reload as there is
    // for the groups. A null code keeps the present brand.
    if (const QVariant codigo = valorAtual(m_ctx.dmgeral.qryMarca, QStringLiteral("codigo")); !codigo.isNull())
        dblkcbbMarca->setKeyValue(codigo);
}

void TfrmRel_Produtos_Pendentes::SpeedButton2Click()
{
    // w is null when no window factory is set. mostraConsultaProdutos is asked all the same, and
    // if it returns false the message is shown and the chosen product stays.
    QDialog* w = m_ctx.janela ? m_ctx.janela(QStringLiteral("TfrmConsulta_Produtos")) : nullptr;
    if (!registers::produtos::ui::mostraConsultaProdutos(w)) {
        m_ctx.dialogs.showMessage(QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
        return;
    }
    // the product under the look-up's cursor, however it closed; no row clears the choice
    const auto p = registers::produtos::ui::produtoAtual(w);
    DBLookupComboBox1->setKeyValue(p ? QVariant(p->idProduto) : QVariant());
}

void TfrmRel_Produtos_Pendentes::btnFornecedorClick()
{
    if (!abreModal(QStringLiteral("TfrmCad_Fornecedores")))
        return;
    // Works like the brand: the row left current in qryFornecedores is taken over, and without one
    // the supplier stays as chosen.
    if (const QVariant codigo = valorAtual(m_ctx.dmgeral.qryFornecedores, QStringLiteral("codigo")); !codigo.isNull())
        dblkcbbFornecedor->setKeyValue(codigo);
}

} // namespace kiv::purchasing::pedidos::ui
