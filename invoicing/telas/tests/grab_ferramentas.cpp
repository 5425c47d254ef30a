// Offscreen pictures of the invoicing tool windows for the documentation, over a throwaway database with the
// shipped structure and the program's own registry: invoicing_tools_screens <folder>. Also writes the carrier
// label of an order as "etiqueta-transportadora.pdf" into that folder.
#include "app/JanelasPrograma.h"
#include "invoicing/telas/ui/TfrmEtiqueta_Transportadora.h"
#include "invoicing/telas/ui/TfrmNfce.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/MenuPrincipal.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

using namespace kiv;
using namespace kiv::shell::ui::testing;

// Fills a throwaway database with a handful of orders and invoices, opens two invoicing windows
// through the program's registry and saves their output in the destination folder. The
// consumer-invoice list is saved as a picture; the carrier label is driven through its report
// preview by a timer. Messages go to a fake dialog service, and the exit code tells whether one
// was raised.
int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its display platform when it is constructed.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir pasta = pastaDestino(argc, argv);

    shell::testing::BancoTeste banco(QStringLiteral("ferramentas_telas"));
    // The user and his rights have to exist before the login and the rights are opened in the next
    // two calls.
    banco.usuarioComTodosOsAcessos();
    banco.abreLogin();
    banco.abreAcessos();
    // The rows vary what the list has to show: invoice 2 failed once and was then authorised, 3 is
    // cancelled, 4 has only an error, and 5 has neither an order nor a value. Invoice 6 is the
    // model 55 one, with 3 volumes and carrier 1 for the label of order 1205.
    banco.sql(
        "insert into empresa (razaosocial, fantasia, cnpj, uf) values ('LOJA MODELO LTDA', 'LOJA MODELO', '11222333000181', 'SP');"
        "insert into clientes (id_cliente, nome) values (1, 'MARIA APARECIDA SOUZA'), (2, 'JOSE CARLOS PEREIRA'),"
        " (3, 'OFICINA DO ZE LTDA'), (4, 'CONSUMIDOR');"
        "insert into clientes_entrega (id_cliente_entrega, id_cliente, endereco, numero, complemento, bairro, cidade, uf, cep,"
        " telefone1) values (1, 3, 'AV. BRASIL', '1500', 'GALPAO 2', 'JARDIM AMERICA', 'CAMPINAS', 'SP', '13070000', '1932324545');"
        "insert into transportadoras (codigo, razao_social) values (1, 'TRANSPORTES RAPIDO PAULISTA LTDA');"
        "insert into pedidos (num_pedido, codigo_cliente, data_pedido, codigo_entrega) values"
        " (1201, 1, '2026-03-16', null), (1202, 2, '2026-03-16', null), (1203, 4, '2026-03-17', null),"
        " (1204, 1, '2026-03-17', null), (1205, 3, '2026-03-18', 1);"
        "insert into nf_saida (id_nf_saida, num_pedido, modelo, demi, vnf, qvol, id_transportadora) values"
        " (1, 1201, '65', '2026-03-16', 89.70, null, null), (2, 1202, '65', '2026-03-16', 245.00, null, null),"
        " (3, 1203, '65', '2026-03-17', 12.50, null, null), (4, 1204, '65', '2026-03-17', 1320.90, null, null),"
        " (5, null, '65', '2026-03-18', null, null, null), (6, 1205, '55', '2026-03-18', 3480.00, 3, 1);"
        "insert into nf_saida_envios (id_nf_saida, nnf, status, chave) values"
        " (1, 1041, 'AUTORIZADA', '35260311222333000181650010000010411000010410'),"
        " (2, 1042, 'ERRO', null), (2, 1042, 'AUTORIZADA', '35260311222333000181650010000010421000010425'),"
        " (3, 1043, 'CANCELADA', '35260311222333000181650010000010431000010430'),"
        " (4, 1044, 'ERRO', null), (5, 1045, 'AUTORIZADA', 'AJUSTE'), (6, 2210, 'AUTORIZADA', null);");

    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    // QFile::copy does not create folders, so the target folder has to exist before the template
    // is copied into it.
    QDir().mkpath(banco.dir.path() + QStringLiteral("/relatorios"));
    // KIV_SOURCE_DIR, when set, replaces the source folder compiled in as KIV_FONTES, so the tool
    // can run against a source tree that has moved.
    QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR", QStringLiteral(KIV_FONTES)) + QStringLiteral("/resources/relatorios/etiqueta_transportadora.fr3"),
                banco.dir.path() + QStringLiteral("/relatorios/etiqueta_transportadora.fr3"));
    auto& dm = *banco.dm->dmgeral;
    shell::ui::MenuJanelas janelas;
    // Lives on main's stack like the objects it refers to, and is declared after them, so it is
    // destroyed before they are.
    programa::ContextoJanelas contexto {
        *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(),
        [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
        {}, {}, {}, {}, {}};
    programa::registraJanelasPrograma(janelas, contexto);

    auto* nfce = dynamic_cast<invoicing::telas::ui::TfrmNfce*>(janelas.instancia(QStringLiteral("TfrmNfce")));
    nfce->show();
    nfce->grdNfce->setColumnWidth(6, 260);
    // Selects the second row, since rows count from 0, so the picture shows a current line.
    nfce->grdNfce->setCurrentCell(1, 0);
    // Lets pending layout and paint events run, so the picture includes the new column width and
    // selection.
    QApplication::processEvents();
    gravaComBarra(*nfce, pasta.filePath(QStringLiteral("nfce.png")), "NFCe");
    nfce->hide();

    // The label of order 1205 (three volumes): the first preview is written as PDF, then every preview closes.
    auto* etiqueta = dynamic_cast<invoicing::telas::ui::TfrmEtiqueta_Transportadora*>(
        janelas.instancia(QStringLiteral("TfrmEtiqueta_Transportadora")));
    etiqueta->show();
    etiqueta->edtPedido->setText(QStringLiteral("1205"));
    etiqueta->edtVolumes->setText(QStringLiteral("3"));
    int previas = 0;
    QTimer t;
    // An interval of 0 fires whenever the event loop is idle. A modal preview runs its own event
    // loop inside the click below, so the timer still ticks while that call is blocked.
    t.setInterval(0);
    QObject::connect(&t, &QTimer::timeout, [&] {
        // The cast gives null when no modal window is active or when it is not a report preview;
        // that tick is then skipped.
        auto* previa = dynamic_cast<platform::report::ReportPreview*>(QApplication::activeModalWidget());
        if (!previa)
            return;
        if (previas++ == 1)
            previa->exportTo(platform::report::ReportPreview::ExportFormat::Pdf,
                             pasta.filePath(QStringLiteral("etiqueta-transportadora.pdf")));
        // Ends the preview's modal loop; without it btnVisualizarClick would never return.
        previa->reject();
    });
    // Has to be running before the click, because nothing after the click executes until the
    // previews are closed.
    t.start();
    etiqueta->btnVisualizarClick();
    t.stop();
    etiqueta->hide();
    // Any recorded message makes the tool return 1, so a refusal by one of the windows is not
    // mistaken for good pictures.
    return dialogs.calls().isEmpty() ? 0 : 1;
}
