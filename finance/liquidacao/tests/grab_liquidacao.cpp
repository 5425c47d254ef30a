// Offscreen pictures of the settlement window and PDFs of its receipts for the documentation:
// liquidacao_screens <folder>
#include "finance/liquidacao/ReciboLiquidacao.h"
#include "finance/liquidacao/ValesFinanceiro.h"
#include "finance/liquidacao/ui/TfrmContas_Receber_Liquidacao.h"
#include "platform/report/ReportExport.h"
#include "sales/tests/ProgramaVendas.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QDateTime>

using namespace kiv;
using namespace kiv::shell::ui::testing;
using namespace kiv::finance::liquidacao;
using namespace kiv::finance::liquidacao::ui;

// One window is filled, pictured and then settled, and the PDFs are made from the rows that
// settlement left. The steps therefore depend on their order, and a refused settlement ends the
// program with code 1 before a PDF is written.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the offscreen choice has
    // to come before it.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir pasta = pastaDestino(argc, argv);
    sales::testing::ProgramaVendas p;
    // Titles 101 and 102 are 20 and 7 days late and 103 is not due. At 2 percent and 0.033 a day
    // the first two owe fines of 5.00 each and interest of 1.65 and 0.58, the figures repeated by
    // hand further down.
    p.banco.sql("update empresa set fantasia = 'LOJA KIV', cnpj = '11222333000181', inscest = '0961234567', endereco = 'RUA DAS FLORES',"
                " numero = '120', bairro = 'CENTRO', cidade = 'PORTO ALEGRE', liquidacao_gera_caixa = 'SIM',"
                " dias_tolerancia_liquidacao_titulo = 5;"
                "update modalidadepag set caixa = 'SIM', tipo_modalidade = 'NORMAL', operacao = 'E' where codigo = 6;"
                "insert into modalidadepag (codigo, descricao, ativo, tipo_modalidade, cheque, caixa, operacao) values"
                " (7, 'VALE', 'SIM', 'VALE', 'NAO', 'NAO', 'E'), (8, 'CARTAO DEBITO', 'SIM', 'NORMAL', 'NAO', 'SIM', 'E');"
                "insert into despesafinanc (multa, juros) values (2, 0.033);"
                "insert into caixa (tipo_registro, data, hora_abertura, num_caixa, id_usuario, total)"
                " values ('ABERTURA', current_date, '08:00', 1, 1, 100);"
                "insert into clientes_credito_compra (id_cliente, data, valor) values (5, current_date - 3, 35);"
                "insert into vale (num_vale, codigo_seguranca, valor, data) values (41, '20261227', 30, current_date);"
                "insert into contas_receber (id_contas_receber, id_cliente, codigo_tipo_titulo, titulo, data_emissao, data_vencimento,"
                " valor, localizacao, status) values"
                " (101, 5, 1, '000005807-001/003', current_date - 50, current_date - 20, 250.00, 1, 'NORMAL'),"
                " (102, 5, 1, '000005807-002/003', current_date - 50, current_date - 7, 250.00, 1, 'NORMAL'),"
                " (103, 5, 1, '000005807-003/003', current_date - 50, current_date + 10, 250.00, 1, 'NORMAL')");

    auto* w = dynamic_cast<TfrmContas_Receber_Liquidacao*>(p.janelas.instancia(QStringLiteral("TfrmContas_Receber_Liquidacao")));
    w->preparaLiquidacao({101, 102, 103}, 5);
    w->show();
    QApplication::processEvents();
    // Several titles open unmarked, so the first two rows are marked one by one; the third stays
    // out of the totals.
    w->grdTitulos->setCurrentCell(0, 0);
    w->marcaAtual();
    w->grdTitulos->setCurrentCell(1, 0);
    w->marcaAtual();
    w->btnCalcularClick();
    w->resize(720, 520);
    gravaComBarra(*w, pasta.filePath(QStringLiteral("liquidacao.png")), "liquidacao.png");

    w->btnModalidadesClick();
    w->cbbCaixa->setCurrentIndex(0);
    auto* l = w->liquidacao();
    // These payments reach 300 of the 512.23 owed. Reaching the net total would post at once,
    // before the second picture is taken.
    for (const auto& [modalidade, valor] : {std::pair {"CARTAO DEBITO", "200,00"}, std::pair {"DINHEIRO", "100,00"}}) {
        w->cbbModalidade->setCurrentIndex(w->cbbModalidade->findText(QString::fromLatin1(modalidade)));
        w->edtValor->setText(QString::fromLatin1(valor));
        w->btnAdicionarClick();
    }
    // The voucher modality is selected but not added, so the picture shows the choice while the
    // list keeps its two payments.
    w->cbbModalidade->setCurrentIndex(w->cbbModalidade->findText(QStringLiteral("VALE")));
    gravaComBarra(*w, pasta.filePath(QStringLiteral("liquidacao-modalidades.png")), "liquidacao-modalidades.png");

    // The posting of that settlement, and its two receipts as PDF files.
    auto& conn = p.banco.dm->dmgeral->UniConnection1;
    // Added straight to the window's settlement, without the voucher dialog. With the two payments
    // above the sum is 200 + 100 + 30 + 182.23 = 512.23, exactly the net total.
    l->adiciona({7, QStringLiteral("VALE"), platform::Decimal(30), 41, QStringLiteral("20261227")});
    l->adiciona({6, QStringLiteral("DINHEIRO"), platform::Decimal::parse(u"182.23"), 0, QString()});
    // The net is 500 of titles plus 10 of fines plus 2.23 of interest. Received equals net, so no
    // balance title and no credit arises.
    CamposLiquidacao c;
    c.multa = platform::Decimal(10);
    c.juros = platform::Decimal::parse(u"2.23");
    c.liquido = platform::Decimal::parse(u"512.23");
    c.recebido = c.liquido;
    c.dataPagamento = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    c.numCaixa = 1;
    // The cheque and due date callbacks stay unset, since no payment here is a cheque and nothing
    // is left over to fall due.
    InteracaoLiquidacao ui;
    ui.alerta = [](const QString&) {};
    ui.confirma = [](const QString&) { return true; };
    const auto r = l->liquida(c, ui);
    if (!r.liquidado) {
        qWarning("liquidação: %s", qPrintable(r.erro));
        return 1;
    }
    // An unset KIV_SOURCE_DIR reads as empty text and leaves the path "/resources/", so the
    // variable must name the source tree.
    const QString recursos = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/");
    auto fita = montaReciboFita(conn, recursos, 5, l->pagamentos());
    platform::report::exportPdf(fita.report, pasta.filePath(QStringLiteral("liquidacao-recibo-fita.pdf")));
    auto a4 = montaResumoLiquidacoes(conn, recursos, r.liquidados, l->pagamentos());
    platform::report::exportPdf(a4.report, pasta.filePath(QStringLiteral("liquidacao-resumo-a4.pdf")));
    // The returned object owns the rows its report reads, so it has to stay alive until exportPdf
    // is done.
    auto vale = montaVale(conn, recursos, 41, 1, QDateTime::currentDateTime());
    platform::report::exportPdf(vale.report, pasta.filePath(QStringLiteral("vale.pdf")));
    // A default filter asks for both used and unused vouchers, with no customer, seller, period or
    // number set.
    FiltroVales f;
    auto rel = montaRelatorioVales(conn, recursos, f);
    platform::report::exportPdf(rel.report, pasta.filePath(QStringLiteral("relatorio-vales.pdf")));
    return 0;
}
