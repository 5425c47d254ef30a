// Offscreen picture of the boleto list for the documentation, over a throwaway database with the
// shipped structure: cobranca_screens <folder>
#include "finance/cobranca/ui/JanelasCobranca.h"
#include "finance/cobranca/ui/TfrmBoletos.h"
#include "finance/receber/TDMFinanceiro.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTableWidget>

using namespace kiv::finance::cobranca;
using namespace kiv::finance::cobranca::ui;
using kiv::shell::testing::BancoTeste;
using namespace kiv::shell::ui::testing;

// Fills the database with fixed rows, opens the real window over it, applies a filter and saves
// what is shown.
int main(int argc, char** argv)
{
    // Has to come before QApplication is constructed, because Qt chooses its platform plugin
    // there.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);

    // Declared before the services and the window, so it is destroyed after them.
    BancoTeste banco(QStringLiteral("cobranca_telas"));
    // The six titles show the boleto column as GERADO, REMESSA, ACEITO, REJEITADO and empty. The
    // rows they refer to are inserted first.
    banco.sql(
        "insert into usuarios (idusuario, nome) values (1, 'ANA');"
        "insert into clientes (id_cliente, nome) values (1, 'MERCADO BOA VISTA LTDA'), (2, 'JOAO CARLOS DA SILVA'),"
        " (3, 'FERRAGENS SAO JORGE'), (4, 'OFICINA DO PAULO ME');"
        "insert into bancos (codigo, banco) values (1, 'SICREDI'), (2, 'BANRISUL');"
        "insert into nf_saida (id_nf_saida) values (1), (2);"
        "insert into nf_saida_envios (id_nf_saida, nnf, status) values (1, 1841, 'AUTORIZADA'), (2, 1842, 'AUTORIZADA');"
        "insert into contas_receber (id_cliente, titulo, valor, data_emissao, data_vencimento, status, boleto,"
        " numero_no_banco, id_banco, id_nf_saida, remessa) values"
        " (1, 'NF-1841-001', 1250.00, '2027-01-04', '2027-02-03', 'NORMAL', 'GERADO', '211', 1, 1, null),"
        " (1, 'NF-1841-002', 1250.00, '2027-01-04', '2027-03-05', 'NORMAL', 'GERADO', '212', 1, 1, null),"
        " (2, '000004410-001/001', 389.90, '2027-01-04', '2027-02-03', 'NORMAL', 'REMESSA', '213', 1, null, 'CB040101.CRM'),"
        " (3, 'NF-1842-001', 2740.15, '2027-01-04', '2027-01-19', 'NORMAL', 'ACEITO', '87', 2, 2, 'CB040101.REM'),"
        " (4, '000004415-001/002', 150.00, '2027-01-04', '2027-02-03', 'NORMAL', 'REJEITADO', '88', 2, null, null),"
        " (4, '000004415-002/002', 150.00, '2027-01-04', '2027-03-05', 'NORMAL', null, null, null, null, null);");
    // Stands in for real message boxes, which would wait for an answer nobody can give here.
    kiv::platform::ui::testing::FakeDialogService dialogs;
    ServicosCobranca s = servicosCobranca(*banco.dm, dialogs, {}, [](const QString&, const QString&) { return true; }, {},
                                          banco.dir.path(), {});
    TfrmBoletos w(s);
    w.show();
    // Lets the pending show and layout events run before the fields are filled.
    QApplication::processEvents();
    // Fixed dates keep the picture independent of the day it is taken. All six titles were issued
    // on 4 January and fall due between 19 January and 5 March 2027, so they pass both ranges.
    w.edtEmissaoIni->setDate(QDate(2027, 1, 4));
    w.edtEmissaoFim->setDate(QDate(2027, 1, 4));
    w.edtVencimentoIni->setDate(QDate(2027, 1, 1));
    w.edtVencimentoFim->setDate(QDate(2027, 3, 31));
    // Called directly instead of through a mouse click; it has to follow the four dates it filters
    // by.
    w.btnFiltrarClick();
    // The new rows are painted in the event loop, so it must run once more before the picture is
    // taken.
    QApplication::processEvents();
    gravaComBarra(w, folder.filePath(QStringLiteral("boletos-lista.png")), "boletos-lista.png");
    return 0;
}
