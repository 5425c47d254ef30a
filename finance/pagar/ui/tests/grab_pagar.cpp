// Offscreen pictures of the payables screen and a finance report preview for the documentation:
// pagar_screens <folder>
#include "finance/pagar/ui/JanelasPagar.h"
#include "finance/pagar/ui/TfrmContas_Pagar.h"
#include "finance/relatorios/ui/JanelasRelatoriosFinanceiros.h"
#include "finance/relatorios/ui/TfrmRel_Fluxo_Financeiro.h"
#include "platform/report/Report.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>

using namespace kiv::shell::ui::testing;

// Fills a scratch database, registers the window factories as the program would, then opens two
// windows by class name and writes a PNG of each into the destination folder. The database, the
// fake dialogs and the factory map are locals of this function and the lambdas capture them by
// reference, so every window has to be gone before main returns; the two inner blocks see to that.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is built, so this has to come
    // before QApplication.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);

    kiv::shell::testing::BancoTeste banco(QStringLiteral("pagar_telas"));
    const QDate hoje = QDate::currentDate();
    // Dates are offsets from today, so the pictures show the same mix of overdue and coming titles
    // whatever the day: dia(-3) is three days ago, dia(34) is 34 days ahead.
    const auto dia = [&hoje](int d) { return hoje.addDays(d).toString(Qt::ISODate); };
    // These rows carry explicit codes because the titles inserted below refer to them by number.
    banco.sql("insert into usuarios (idusuario, nome) values (1, 'ANA');"
              "insert into empresa (fantasia) values ('FERRAGENS BOA VISTA');"
              "insert into filiais (id_filial, filial) values (1, 'MATRIZ - CENTRO');"
              "insert into fornecedores (codigo, razao_social, ativo) values (1, 'DISTRIBUIDORA SUL FERRAGENS LTDA', 'SIM'),"
              " (2, 'TIGRE TUBOS E CONEXOES', 'SIM'), (3, 'COMPANHIA DE ENERGIA', 'SIM'), (4, 'TRANSPORTES RAPIDO', 'SIM');"
              "insert into tipostitulo (codigo, descricao, ativo) values (1, 'DUPLICATA', 'SIM'), (2, 'BOLETO', 'SIM'),"
              " (3, 'DESPESA', 'SIM');"
              "insert into localizatitulo (codigo, descricao, ativo) values (1, 'CARTEIRA', 'SIM'), (2, 'BANCO', 'SIM');"
              "insert into operacaocobranca (codigo, descricao, ativo) values (1, 'SIMPLES', 'SIM');"
              "insert into planocontadespesa (codigo, descricao) values ('31001', 'MERCADORIAS'), ('32001', 'ENERGIA ELETRICA'),"
              " ('33001', 'FRETES');"
              "insert into bancos (codigo, banco) values (1, 'BANCO DO BRASIL');"
              "insert into clientes (id_cliente, nome, ativo) values (1, 'CONSTRUTORA HORIZONTE', 'SIM'),"
              " (2, 'MARIA APARECIDA SOUZA', 'SIM')");
    // All titles share the issue date %1, 20 days back. Due dates %2 (three days ago) and %5
    // (yesterday) give overdue rows and %8 falls today. The receivables reuse %3, %5 and %6, so
    // the cash flow has money coming in on days when something is also due.
    banco.sql(QStringLiteral(
                  "insert into contas_pagar (id_fornecedor, codigo_tipo_titulo, titulo, valor, data_emissao, data_vencimento,"
                  " localizacao, operacao_cobranca, planocontadespesa, status, id_filial, documento) values"
                  " (1, 1, '004512-001/003', 1850.40, '%1', '%2', 2, 1, '31001', 'NORMAL', 1, '4512'),"
                  " (1, 1, '004512-002/003', 1850.40, '%1', '%3', 2, 1, '31001', 'NORMAL', 1, '4512'),"
                  " (1, 1, '004512-003/003', 1850.40, '%1', '%4', 2, 1, '31001', 'NORMAL', 1, '4512'),"
                  " (2, 2, '88731-001/002', 726.15, '%1', '%5', 2, 1, '31001', 'NORMAL', 1, '88731'),"
                  " (2, 2, '88731-002/002', 726.15, '%1', '%6', 2, 1, '31001', 'NORMAL', 1, '88731'),"
                  " (3, 2, '2026-11', 412.87, '%1', '%7', 1, 1, '32001', 'NORMAL', 1, null),"
                  " (4, 1, 'CTE-3310', 95.00, '%1', '%8', 1, 1, '33001', 'NORMAL', 1, null);"
                  "insert into contas_receber (id_cliente, codigo_tipo_titulo, titulo, valor, data_emissao, data_vencimento, status)"
                  " values (1, 1, '000000812-001/002', 2400, '%1', '%3', 'NORMAL'), (2, 1, '000000815-001/001', 380.50, '%1', '%5', 'NORMAL'),"
                  " (1, 1, '000000812-002/002', 2400, '%1', '%6', 'NORMAL')")
                  .arg(dia(-20), dia(-3), dia(4), dia(34), dia(-1), dia(10), dia(6), dia(0))
                  .toUtf8()
                  .constData());
    banco.abreLogin();
    // The rights row has to be in the table before abreAcessos loads the rights.
    banco.sql("insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)"
              " values (1, 'F0200', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM')");
    banco.abreAcessos();
    // The payables windows take the current row of this shared query as the branch. With one
    // branch seeded, that is id 1, the branch the titles above carry.
    auto& filiais = banco.dm->dmgeral->qryFiliais;
    filiais.setSql(QStringLiteral("select * from filiais"));
    filiais.open();
    kiv::platform::ui::testing::FakeDialogService dialogs;
    // Factories by class name. Looking up a name that was not registered gives an empty function,
    // and calling that throws std::bad_function_call.
    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    const auto registra = [&](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) {
        fabricas.insert(classe, std::move(f));
    };
    // Built anew on each call, but it holds references to the same data modules and dialogs.
    const auto contexto = [&] {
        return kiv::shell::ui::CadastroContext {dialogs, *banco.dm->dmgeral, *banco.dm->DMSeparado, *banco.dm->DMExtra, {}, {}, {}};
    };
    const QString recursos = qEnvironmentVariable("KIV_SOURCE_DIR", QStringLiteral(".")) + QStringLiteral("/resources");
    kiv::finance::pagar::ui::registraJanelasPagar(registra, contexto, recursos);
    kiv::finance::relatorios::ui::registraJanelasRelatoriosFinanceiros(registra, contexto, recursos);
    {
        // `w` owns the window; `tela` is a borrowed, typed view of it.
        auto w = fabricas.value(QStringLiteral("TfrmContas_Pagar"))();
        auto* tela = dynamic_cast<kiv::finance::pagar::ui::TfrmContas_Pagar*>(w.get());
        tela->resize(1280, 760);
        tela->show();
        // show() leaves layout and painting to the event loop, so one pass is needed before the
        // grid is measured and another before the picture is taken.
        QApplication::processEvents();
        tela->dbgrd1->resizeColumnsToContents();
        tela->dbgrd1->setCurrentCell(1, 0);
        QApplication::processEvents();
        gravaComBarra(*tela, folder.filePath(QStringLiteral("contas-pagar.png")), "the payables screen");
        tela->close();
    }
    {
        auto w = fabricas.value(QStringLiteral("TfrmRel_Fluxo_Financeiro"))();
        auto* rel = dynamic_cast<kiv::finance::relatorios::ui::TfrmRel_Fluxo_Financeiro*>(w.get());
        rel->show();
        QApplication::processEvents();
        // Five days back to 40 ahead covers every due date seeded above, which run from -3 to 34.
        rel->edtDataInicial->setDate(hoje.addDays(-5));
        rel->edtDataFinal->setDate(hoje.addDays(40));
        rel->edtSaldo->setText(QStringLiteral("5.000,00"));
        // Stands in for the window's own way of showing the report. The preview refers to `r` and
        // both live just for this call, so the picture is taken in here, while the button click
        // below is still running.
        rel->mostra = [&](kiv::platform::report::Report& r) {
            kiv::platform::report::ReportPreview preview(r);
            preview.resize(1000, 820);
            preview.show();
            preview.btnLarguraClick();
            QApplication::processEvents();
            gravaComBarra(preview, folder.filePath(QStringLiteral("relatorio-fluxo-financeiro.png")), "the cash-flow preview");
        };
        rel->btnVisualizar->click();
        rel->close();
    }
    return 0;
}
