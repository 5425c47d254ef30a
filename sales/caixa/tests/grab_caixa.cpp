// Offscreen pictures of the cash desk and the closing preview for the documentation:
// caixa_screens <folder>
#include "sales/ui/TfrmVisualiza_Relatorio.h"
#include "sales/caixa/GravacaoVenda.h"
#include "sales/caixa/LancamentosCaixa.h"
#include "sales/caixa/RelatoriosFechamento.h"
#include "sales/caixa/ui/TfrmCaixa.h"
#include "sales/caixa/ui/TfrmCaixa_Cartoes.h"
#include "sales/caixa/ui/TfrmCaixa_Visualiza.h"
#include "sales/caixa/ui/TfrmVales.h"
#include "sales/tests/ProgramaVendas.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>

using namespace kiv;
using namespace kiv::shell::ui::testing;
using kiv::platform::Decimal;

// Seeds a test database, records a sale and a withdrawal through the same functions the cash desk
// uses, then shows one window after another and writes each as a PNG into the folder given on the
// command line. The steps share one database and one open register, so their order matters: the
// closing preview can only list what was recorded before it, and the desk needs an order that has
// not yet been sold. A window is hidden once its picture is taken, before the next is brought up.
int main(int argc, char** argv)
{
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir pasta = pastaDestino(argc, argv);
    sales::testing::ProgramaVendas p;
    // Modality 6 is only updated, so it must already exist in the fixture's data, while 7 is new.
    // Two orders are needed because the first, 5807, is used up by the recorded sale and the
    // second, 5808, is the one called up in the desk window.
    p.banco.sql("update empresa set fantasia = 'LOJA KIV', consiste_vendas_caixa = 'NAO', vende_sem_nota = 'SIM';"
                "update modalidadepag set caixa = 'SIM', estoque = 'SIM', tipo_modalidade = 'NORMAL', titulos = 'NAO' where codigo = 6;"
                "insert into modalidadepag (codigo, descricao, caixa, estoque, titulos, tipo_modalidade, ativo) values"
                " (7, 'CARTAO DEBITO', 'SIM', 'SIM', 'NAO', 'NORMAL', 'SIM');"
                "insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor, codigo_cond_pag, codigo_modalidade,"
                " situacao, total_bruto, total_liquido, valor_frete, tipo_venda) values"
                " (5807, current_date, 5, 3, 1, 6, 'ATENDIDO', 65, 65, 0, 'PEDIDO'),"
                " (5808, current_date, 5, 3, 1, 6, 'ATENDIDO', 148.90, 148.90, 0, 'PEDIDO')");
    auto& conn = p.banco.dm->dmgeral->UniConnection1;
    // The register has to be open before anything is recorded: the sale, the withdrawal and the
    // closing preview below take their register from this result. The 100 is the opening change.
    const auto aberto = sales::caixa::abreCaixa(conn, 1, Decimal(100));

    // A sale with two rows, then a withdrawal, so the preview has something to show.
    sales::caixa::VendaCaixa venda;
    venda.caixa = aberto.caixa;
    venda.idUsuario = 1;
    venda.numPedido = 5807;
    venda.hora = QStringLiteral("10:15:00");
    venda.totalPedido = venda.totalLiquido = Decimal(65);
    // The two rows add up to 50 + 20 = 70 against a net total of 65, which leaves the 5 of change
    // set on the next line.
    venda.totalParcial = Decimal(70);
    venda.troco = Decimal(5);
    venda.idCondicao = 1;
    sales::caixa::LinhaPagamento a;
    a.idModalidade = 6;
    a.valor = Decimal(50);
    // Copied after the first row is filled in, so only the modality and the amount have to be
    // replaced.
    sales::caixa::LinhaPagamento b = a;
    b.idModalidade = 7;
    b.valor = Decimal(20);
    venda.linhas = {a, b};
    (void)sales::caixa::gravaVenda(conn, venda, {});
    sales::caixa::Lancamento retirada;
    retirada.tipo = sales::caixa::kRetirada;
    retirada.valor = Decimal(30);
    retirada.idModalidade = 6;
    retirada.obs = QStringLiteral("Retirada de caixa");
    (void)sales::caixa::gravaLancamento(conn, aberto.caixa, 1, retirada);

    auto* caixa = dynamic_cast<sales::caixa::ui::TfrmCaixa*>(p.janelas.instancia(QStringLiteral("TfrmCaixa")));
    caixa->show();
    caixa->edt1->setText(QStringLiteral("5808"));
    caixa->pesquisaPedido();
    caixa->dblkcbbModalidade->setCurrentIndex(caixa->dblkcbbModalidade->findText(QStringLiteral("DINHEIRO")));
    // Only this amount is added as a payment line. The 40,00 typed further down stays in the
    // field, so the picture shows a sale in progress: 148,90 less 100,00 leaves 48,90 to pay.
    caixa->Edit5->setText(QStringLiteral("100,00"));
    caixa->adiciona();
    caixa->dblkcbbModalidade->setCurrentIndex(caixa->dblkcbbModalidade->findText(QStringLiteral("CARTAO DEBITO")));
    caixa->Edit5->setText(QStringLiteral("40,00"));
    caixa->resize(560, 720);
    gravaComBarra(*caixa, pasta.filePath(QStringLiteral("caixa.png")), "caixa.png");
    caixa->hide();

    // The false asks for the closing text without closing the register, so it is still open for
    // the windows that follow.
    const auto r = sales::caixa::imprimeFechamentoCaixa(conn, aberto.caixa.idCaixa, false,
                                                        {QStringLiteral("ANA"), QDate::currentDate()});
    sales::ui::TfrmVisualiza_Relatorio previa;
    for (const QString& l : r.linhas)
        previa.adiciona(l);
    previa.resize(640, 760);
    gravaComBarra(previa, pasta.filePath(QStringLiteral("caixa-fechamento.png")), "caixa-fechamento.png");

    // The register list with its payment rows, and the card choice of a card line.
    auto* lista = dynamic_cast<sales::caixa::ui::TfrmCaixa_Visualiza*>(p.janelas.instancia(QStringLiteral("TfrmCaixa_Visualiza")));
    lista->resize(980, 640);
    lista->show();
    lista->abas->setCurrentIndex(1);
    // With an empty grid there is no first row to select, and the picture is then taken without a
    // selection.
    if (lista->grdModalidades->rowCount() > 0)
        lista->grdModalidades->selectRow(0);
    gravaComBarra(*lista, pasta.filePath(QStringLiteral("caixa-visualiza.png")), "caixa-visualiza.png");
    lista->hide();

    // The voucher register on its grid page.
    p.banco.sql("insert into pedido_devolucao (num_pedido, sequencia, total, data, usuario) values (5807, 1, 65, current_date, 1);"
                "insert into vale (num_vale, codigo_seguranca, valor, data, sequencia, num_pedido_devolucao) values"
                " (12, '4821', 65, current_date, 1, 5807), (13, '9034', 15, current_date, 1, null)");
    // The two vouchers just inserted differ on purpose: 12 points at the return of order 5807 and
    // 13 has no return, so the grid shows both kinds.
    auto* vales = dynamic_cast<sales::caixa::ui::TfrmVales*>(p.janelas.instancia(QStringLiteral("TfrmVales")));
    vales->show();
    vales->pgcOpcoes->setCurrentWidget(vales->tsGeral);
    gravaComBarra(*vales, pasta.filePath(QStringLiteral("caixa-vales.png")), "caixa-vales.png");
    vales->pgcOpcoes->setCurrentWidget(vales->tsDetalhe);
    gravaComBarra(*vales, pasta.filePath(QStringLiteral("caixa-vales-ficha.png")), "caixa-vales-ficha.png");
    vales->hide();

    p.banco.sql("insert into cartao_credito (cartao, id_cliente, aceita_parc1, aceita_parc2, aceita_parc3, aceita_parc6)"
                " values ('MASTERCARD', 5, 'SIM', 'SIM', 'SIM', 'SIM'), ('VISA', 5, 'SIM', 'NAO', 'SIM', 'NAO')");
    // The dialog gets its connection and its messages through this struct. Alerts are dropped and
    // questions answered with yes, since nobody is there to press a button and a real message box
    // would stop the program.
    sales::caixa::ServicosCaixa servicos;
    servicos.conn = &conn;
    servicos.alerta = [](const QString&, const QString&) {};
    servicos.confirma = [](const QString&, const QString&) { return true; };
    // The card rows go into the database before this dialog is built, so it cannot have looked for
    // them too early.
    sales::caixa::ui::TfrmCaixa_Cartoes cartoes(servicos);
    cartoes.lbl3->setText(QStringLiteral("CARTAO CREDITO"));
    cartoes.lbl4->setText(QStringLiteral("148,90"));
    cartoes.resize(520, 320);
    cartoes.show();
    gravaComBarra(cartoes, pasta.filePath(QStringLiteral("caixa-cartoes.png")), "caixa-cartoes.png");
    return 0;
}
