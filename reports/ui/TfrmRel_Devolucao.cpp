/*
 * Gathers the filters for the report of returned items and hands them to relatorioDevolucao. The
 * constructor builds the form from the base class's helpers, aoMostrar fills the look-ups from the
 * database, and filtro turns the widgets into a FiltroDevolucao that monta completes and passes
 * on. The look-ups therefore have no entries until aoMostrar has run. Nothing is cached: each
 * monta reads the widgets again.
 */
#include "reports/ui/TfrmRel_Devolucao.h"

#include "registers/consultas/ui/EscolhasCadastros.h"
#include "registers/produtos/ui/EscolhaProduto.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace kiv::reports::ui {

TfrmRel_Devolucao::TfrmRel_Devolucao(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading,
                                     QWidget* parent)
    : JanelaRelatorio(std::move(ctx), std::move(pastaPrograma), loading, QStringLiteral("frmRel_Devolucao"),
                      QStringLiteral("Relação de Devoluçóes"), QStringLiteral("R3600"), parent)
{
    edtProduto = new QLineEdit(this);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    cbbCliente = consulta("cbbCliente");
    cbbVendedor = consulta("cbbVendedor");
    cbbMarca = consulta("cbbMarca");
    cbbModalidade = consulta("cbbModalidade");
    cbbMotivo = consulta("cbbMotivo");
    cbbResponsavel = consulta("cbbResponsavel");
    dtp1 = data("dtp1");
    dtp2 = data("dtp2");
    // These texts are more than captions: filtro passes the chosen one on unchanged as the order,
    // so rewording an entry changes what relatorioDevolucao receives.
    cbbOrdem = lista("cbbOrdem", {QStringLiteral("NUM_PEDIDO"), QStringLiteral("DATA"), QStringLiteral("VENDEDOR"),
                                  QStringLiteral("CLIENTE"), QStringLiteral("MARCA")});
    namespace consultas = registers::consultas::ui;
    // Unlike the other look-ups this one copies the product's description into a text field and
    // drops its id, so the user can edit the text or type another. A cancelled window or a product
    // without a positive id leaves the field alone.
    m_form->addRow(QStringLiteral("Produto"), comBotao(edtProduto, "btnProduto", [this] {
                       QDialog* w = janela(QStringLiteral("TfrmConsulta_Produtos"));
                       if (!w || !registers::produtos::ui::mostraConsultaProdutos(w))
                           return;
                       if (const auto p = registers::produtos::ui::produtoAtual(w); p && p->idProduto > 0)
                           edtProduto->setText(p->descricao);
                   }));
    // The last argument is the function that reads the chosen record from the look-up window; it
    // has to fit the window named before it.
    m_form->addRow(QStringLiteral("Cliente"),
                   comConsulta(cbbCliente, "btnCliente", QStringLiteral("TfrmConsulta_Clientes"), consultas::clienteAtual));
    m_form->addRow(QStringLiteral("Vendedor"),
                   comConsulta(cbbVendedor, "btnVendedor", QStringLiteral("TfrmConsulta_Vendedores"), consultas::vendedorAtual));
    m_form->addRow(QStringLiteral("Marca"), comConsulta(cbbMarca, "btnMarca", QStringLiteral("TfrmConsulta_Marcas"), consultas::marcaAtual));
    m_form->addRow(QStringLiteral("Modalidade"), cbbModalidade);
    m_form->addRow(QStringLiteral("Motivo"), cbbMotivo);
    m_form->addRow(QStringLiteral("Responsável"), cbbResponsavel);
    auto* datas = new QHBoxLayout;
    datas->addWidget(dtp1);
    datas->addWidget(new QLabel(QStringLiteral("até"), this));
    datas->addWidget(dtp2);
    m_form->addRow(QStringLiteral("Data"), datas);
    m_form->addRow(QStringLiteral("Ordem do relatório"), cbbOrdem);
    confereAoSair(dtp1, QStringLiteral("Data Inicial"));
    confereAoSair(dtp2, QStringLiteral("Data Final"));
}

// The lists are loaded without a filter on active records, so returns of a client or seller no
// longer active can still be looked up. Product text and order are not reset here.
void TfrmRel_Devolucao::aoMostrar()
{
    carrega(cbbMotivo, QStringLiteral("select codigo, descricao from motivodevolucao order by descricao"));
    carrega(cbbModalidade, QStringLiteral("select codigo, descricao from modalidade_reembolco order by descricao"));
    carrega(cbbCliente, QStringLiteral("select id_cliente, nome from clientes order by nome"));
    carrega(cbbVendedor, QStringLiteral("select codigo, nome from vendedores order by nome"));
    carrega(cbbResponsavel, QStringLiteral("select idusuario, nome from usuarios order by nome"));
    carrega(cbbMarca, QStringLiteral("select codigo, marca from marca order by marca"));
    dtp1->setDate(QDate::currentDate());
    dtp2->setDate(QDate::currentDate());
}

// The product goes in as trimmed text, the other look-ups as keys taken by chave, and the order as
// text.
FiltroDevolucao TfrmRel_Devolucao::filtro()
{
    FiltroDevolucao f;
    f.inicio = dtp1->date();
    f.fim = dtp2->date();
    f.produto = edtProduto->text().trimmed();
    f.cliente = chave(cbbCliente);
    f.vendedor = chave(cbbVendedor);
    f.marca = chave(cbbMarca);
    f.modalidade = chave(cbbModalidade);
    f.motivo = chave(cbbMotivo);
    f.responsavel = chave(cbbResponsavel);
    f.ordem = cbbOrdem->currentText();
    return f;
}

// Adds the two values that do not come from this form's fields: fantasia and the quantity mask.
Relatorio TfrmRel_Devolucao::monta()
{
    FiltroDevolucao f = filtro();
    f.fantasia = fantasia();
    f.mascaraQtd = mascaraQtd();
    return relatorioDevolucao(m_ctx.dmgeral.UniConnection1, f);
}

} // namespace kiv::reports::ui
