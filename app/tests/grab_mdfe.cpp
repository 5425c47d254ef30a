// Offscreen pictures of the MDF-e screen and its registers for the documentation: mdfe_screens <folder>
#include "app/tests/ProgramaTeste.h"
#include "invoicing/mdfe/ui/TfrmCad_Mdfe_Condutores.h"
#include "invoicing/mdfe/ui/TfrmCad_Mdfe_Veiculos.h"
#include "invoicing/mdfe/ui/TfrmMdfe.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QTabWidget>

using namespace kiv;
using namespace kiv::shell::ui::testing;

int main(int argc, char** argv)
{
    // Qt chooses its platform when the QApplication is constructed, so this call has to come
    // before it.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir pasta = pastaDestino(argc, argv);
    programa::testing::ProgramaTeste p(QStringLiteral("grab_mdfe"), [](shell::testing::BancoTeste& b) {
        // Vehicles, drivers and manifests get their ids from the database, and the later inserts
        // count on 1 and 2 in insert order. Manifest 1 pairs vehicle 1 with driver 1 and owns the
        // route, both invoices and the sending, so reordering rows changes what the pictures show.
        b.sql("insert into empresa (razaosocial, cnpj, uf) values ('EMPRESA TESTE LTDA', '11222333000181', 'RS');"
              "insert into mdfe_veiculos (placa, renavan, tara, capkg, capm3, tprod, tpcar, uf) values"
              " ('ABC1D23', '12345678901', 8500, 14000, 60, '01', '02', 'RS'), ('IJK4L56', '10987654321', 12500, 27000, 90, '03', '05', 'SC');"
              "insert into mdfe_condutores (nome, cpf) values ('JOAO DA SILVA', '52998224725'), ('MARIA SOUZA', '11144477735');"
              "insert into mdfe (data, hora, ufini, uffim, id_mdfe_veiculo, id_mdfe_condutor) values"
              " (date '2026-12-21', time '08:30:00', 'RS', 'SP', 1, 1), (date '2026-12-22', time '14:10:00', 'RS', 'PR', 2, 2);"
              "insert into mdfe_percurso (id_mdfe, uf) values (1, 'SC'), (1, 'PR');"
              "insert into mdfe_nfe (id_mdfe, chave, cod_mun_ibge, municipio, qcarga, vcarga) values"
              " (1, '43241211222333000181550010000004511000004515', 3550308, 'São Paulo', 1250.5, 3000.25),"
              " (1, '43241211222333000181550010000004521000004520', 3509502, 'Campinas', 800, 2150);"
              "insert into mdfe_envios (id_mdfe, numero, status, chave, data, hora, id_usuario) values"
              " (1, 21, 'AUTORIZADA', '43241211222333000181580010000000211123456785', date '2026-12-21', time '08:31:12', 1)");
    });
    auto& janelas = p.janelas;

    auto* mdfe = dynamic_cast<invoicing::mdfe::ui::TfrmMdfe*>(janelas.instancia(QStringLiteral("TfrmMdfe")));
    mdfe->show();
    gravaComBarra(*mdfe, pasta.filePath(QStringLiteral("mdfe.png")), "mdfe.png");
    // Manifest 1 has two `mdfe_nfe` rows, 1250.5 and 800 in `qcarga`, so this tab has something to
    // show.
    mdfe->pgcDetalhes->setCurrentWidget(mdfe->tsNfe);
    gravaComBarra(*mdfe, pasta.filePath(QStringLiteral("mdfe-nfe.png")), "mdfe-nfe.png");
    mdfe->pgcPrincipal->setCurrentWidget(mdfe->tsVisualiza);
    gravaComBarra(*mdfe, pasta.filePath(QStringLiteral("mdfe-visualiza.png")), "mdfe-visualiza.png");
    mdfe->close();
    for (const char* classe : {"TfrmCad_Mdfe_Veiculos", "TfrmCad_Mdfe_Condutores"}) {
        QDialog* w = janelas.instancia(QString::fromLatin1(classe));
        // One fixed size for both registers keeps their pictures alike in the documentation.
        w->resize(720, 420);
        w->show();
        // Wrapping both sides in QLatin1String compares the characters; two bare `const char*`
        // would compare addresses.
        const char* nome = QLatin1String(classe) == QLatin1String("TfrmCad_Mdfe_Veiculos") ? "mdfe-veiculos.png" : "mdfe-condutores.png";
        gravaComBarra(*w, pasta.filePath(QString::fromLatin1(nome)), nome);
        w->close();
    }
    // Errors the windows did not handle fail the run, as a picture of a broken window would mislead.
    for (const QString& e : p.erros)
        qWarning("%s", qPrintable(e));
    // Read after the last window has closed, since showing and grabbing the windows can still add
    // errors. A single entry makes the exit status 1, although the pictures are already written by
    // then.
    return p.erros.isEmpty() ? 0 : 1;
}
