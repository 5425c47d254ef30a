/*
 * Prints shelf labels for one stock row, identified by the product and brand ids held in the
 * window. The ids and the three display fields are set together by escolheProduto, called by the
 * search button or by an opener. btnGerarClick checks the permission and the choice, opens the
 * label query for the two ids, fills the template and sends the prepared report to mostraRelatorio
 * or, without one, to a preview. Each showing clears the choice, so an opener must call
 * escolheProduto after the window is shown.
 */
#include "registers/produtos/ui/TfrmEtiqueta_Gondola.h"

#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateLocator.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/UnhandledError.h"
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/TemPermissao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kiv::registers::produtos::ui {

using namespace platform::ui;

TfrmEtiqueta_Gondola::TfrmEtiqueta_Gondola(shell::ui::CadastroContext context, QString pastaSistema, QWidget* parent)
    : BaseWindow(parent), m_context(std::move(context)), m_pastaSistema(std::move(pastaSistema))
{
    // A context without a permission check gets one built from the permission query. The code
    // reads m_context because the context parameter has already been moved from.
    if (!m_context.tem_permissao)
        m_context.tem_permissao = shell::ui::permissaoDe(m_context.dmgeral.qryPermissao);
    setObjectName(QStringLiteral("frmEtiqueta_Gondola"));
    setWindowTitle(QStringLiteral("Etiqueta para Gondola"));
    qryEtiqueta.setConnection(m_context.dmgeral.UniConnection1);
    qryEtiqueta.setReadOnly(true);
    // One row, and so one label, per barcode of the product and supplier code of the stock row.
    qryEtiqueta.setSql(QStringLiteral(
        "select p.*, e.*, fi.codigo_prod_fornec, u.abreviatura, cb.codigo_barras, g1.grupo1, g2.grupo2, f.fantasia"
        " from produtos p left join estoque e on e.codigo = p.id_produto"
        " left join produtos_codigo_barras cb on cb.id_produto = p.id_produto"
        " left join unidadeprod u on u.codigo = p.unidade_saida"
        " left join nivel_grupo1 g1 on g1.codigo_grupo1 = p.codigo_grupo1"
        " left join nivel_grupo2 g2 on g2.codigo_grupo2 = p.codigo_grupo2"
        " left join fornec_itens_estoque fi on fi.codigo = p.id_produto and fi.codigo_marca = e.codigo_marca"
        " left join fornecedores f on f.codigo = fi.codigo_fornecedor"
        " where e.codigo = :produto and e.codigo_marca = :marca"
        " order by cb.codigo_barras, fi.codigo_prod_fornec"));
    auto* g = new QGridLayout(this);
    // Creates one read-only field with its caption in grid row 0 and the box in row 1. The pointer
    // is taken by reference, so the call fills the class member itself, and largura is the number
    // of columns spanned.
    auto campo = [&](Edit*& e, const char* nome, const QString& rotulo, int coluna, int largura) {
        e = new Edit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        g->addWidget(new QLabel(rotulo, this), 0, coluna, 1, largura);
        g->addWidget(e, 1, coluna, 1, largura);
    };
    campo(edtCodigo, "edtCodigo", QStringLiteral("Código"), 0, 1);
    campo(edtDescricao, "edtDescricao", QStringLiteral("Descrição"), 1, 2);
    campo(edtMarca, "edtMarca", QStringLiteral("Marca"), 3, 1);
    auto* botoes = new QHBoxLayout;
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar Produto"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnGerar = new QPushButton(QStringLiteral("Gerar etiqueta"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    botoes->addWidget(btnPesquisar);
    botoes->addStretch(1);
    botoes->addWidget(btnGerar);
    g->addLayout(botoes, 2, 0, 1, 4);
    // Columns 1 and 2 both lie under the description, which spans them. As the only columns with a
    // stretch factor they take the spare width, while code and brand stay narrow.
    g->setColumnStretch(1, 2);
    g->setColumnStretch(2, 1);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnPesquisarClick(); }); });
    connect(btnGerar, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnGerarClick(); }); });
    resize(640, 120);
}

TfrmEtiqueta_Gondola::~TfrmEtiqueta_Gondola() = default;

// Zero ids and empty texts mean that nothing is chosen, so a label can't be printed for a product
// left from an earlier showing.
void TfrmEtiqueta_Gondola::FormShow()
{
    escolheProduto(0, 0, {}, {}, {});
}

// Sets ids and texts together so that the fields always describe the row that will be printed. The
// texts are trimmed for display only, and the query uses just the ids.
void TfrmEtiqueta_Gondola::escolheProduto(int idProduto, int codigoMarca, const QString& codigo,
                                          const QString& descricao, const QString& marca)
{
    m_idProduto = idProduto;
    m_codigoMarca = codigoMarca;
    edtCodigo->setText(codigo.trimmed());
    edtDescricao->setText(descricao.trimmed());
    edtMarca->setText(marca.trimmed());
}

void TfrmEtiqueta_Gondola::btnPesquisarClick()
{
    auto* w = platform::ui::windowAs<TfrmConsulta_Produtos>(m_context.janela ? m_context.janela(QStringLiteral("TfrmConsulta_Produtos"))
                                                                    : nullptr);
    if (!w) {
        m_context.dialogs.showMessage(QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
        return;
    }
    // An empty optional means that the search ended without a choice, and the previous product
    // then stays selected.
    if (const std::optional<ProdutoEscolhido> p = w->escolhe())
        escolheProduto(p->idProduto, p->codigoMarca, p->codigoProduto, p->descricao, p->marca);
}

void TfrmEtiqueta_Gondola::btnGerarClick()
{
    const auto& tem = m_context.tem_permissao;
    // An empty permission function counts as a refusal, so a missing check denies access instead
    // of granting it.
    if (!tem || !tem(QStringLiteral("R3100"), QStringLiteral("ACESSO"))) {
        m_context.dialogs.showMessage(QStringLiteral("Acesso negado para seu usuário!"));
        return;
    }
    // Product id 0 is the mark for no choice set by FormShow. The brand id isn't tested.
    if (m_idProduto == 0) {
        m_context.dialogs.showMessage(QStringLiteral("Selecione um produto antes"));
        return;
    }
    const platform::report::TemplateLocator locator(m_pastaSistema);
    // The customised template path is given first and the standard one second.
    const QString modelo = locator.choose(QStringLiteral("relatorios\\personalizados\\etiqueta_prod.fr3"),
                                          QStringLiteral("relatorios\\tabelas\\etiqueta_prod.fr3"));
    // Reopened on every print, so the label shows current prices. The joins multiply: 2 barcodes
    // and 3 supplier codes give 6 rows and so 6 labels, while a product with neither still gives
    // one, since both are left-joined.
    qryEtiqueta.close();
    qryEtiqueta.setParam(QStringLiteral("produto"), m_idProduto);
    qryEtiqueta.setParam(QStringLiteral("marca"), m_codigoMarca);
    qryEtiqueta.open();
    platform::report::Report report = platform::report::Report::fromFile(modelo);
    platform::report::DatasetDataSource dados(qryEtiqueta);
    // The name is the one under which the report knows this dataset, so it must stay in step with
    // the template. dados is passed by address and has to live as long as the report uses it.
    report.setDataSource(QStringLiteral("frxDBRel_Tabelas"), &dados);
    report.prepare();
    // The report is prepared before this point, so both outlets receive it finished. The function
    // gets a reference to a local object and must not keep it after returning.
    if (mostraRelatorio) {
        mostraRelatorio(report);
        return;
    }
    platform::report::ReportPreview preview(report, this);
    preview.exec();
}

} // namespace kiv::registers::produtos::ui
