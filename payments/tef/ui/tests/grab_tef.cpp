// Offscreen pictures of the TEF operator windows for the documentation: tef_screens <folder>
#include "payments/tef/ui/TFormExibeMensagem.h"
#include "payments/tef/ui/TFormObtemCampo.h"
#include "payments/tef/ui/TfrmMenutef.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <cstdio>
#include <QLineEdit>
#include <QPushButton>

using namespace kiv::shell::ui::testing;
using namespace kiv::payments::tef::ui;

// The windows are built one after another, each in its own block, so one is destroyed before the
// next is made and no two are on screen together.
int main(int argc, char** argv)
{
    // Comes before QApplication is constructed, because Qt loads its platform plugin there and
    // cannot change it afterwards.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);
    kiv::platform::ui::testing::FakeDialogService dialogs;
    {
        TfrmMenutef menu;
        menu.setTitulo(QStringLiteral("SELECIONE A FORMA DE PAGAMENTO"));
        menu.setOpcoes({QStringLiteral("1 - CREDITO A VISTA"), QStringLiteral("2 - CREDITO PARCELADO LOJA"),
                        QStringLiteral("3 - CREDITO PARCELADO ADMINISTRADORA"), QStringLiteral("4 - DEBITO A VISTA"),
                        QStringLiteral("5 - VOUCHER")});
        menu.UsaTeclasDeAtalho = true;
        menu.show();
        gravaComBarra(menu, folder.filePath(QStringLiteral("tef-menu.png")), "the TEF menu");
    }
    {
        TFormObtemCampo campo(dialogs);
        campo.setTitulo(QStringLiteral("VALOR DO SAQUE"));
        campo.TipoCampo = TTipoCampo::tcoCurrency;
        campo.TamanhoMaximo = 8;
        campo.show();
        // Set after show(), since a currency field reads "R$ 0,00" once it has been shown.
        campo.edtResposta->setText(QStringLiteral("R$ 50,00"));
        gravaComBarra(campo, folder.filePath(QStringLiteral("tef-campo.png")), "the TEF field entry");
    }
    {
        TFormExibeMensagem mensagem;
        mensagem.setMensagem(QStringLiteral("TRANSACAO APROVADA\rRETIRE O CARTAO"));
        mensagem.TempoEspera = 5000;
        mensagem.show();
        // The label a 5000 ms countdown carries with between four and five seconds left; writing
        // it by hand keeps the picture the same on every run.
        mensagem.btOk->setText(QStringLiteral("OK (4)"));
        // Stopped before events are processed below, otherwise a tick could rewrite the label or
        // close the window ahead of the grab.
        mensagem.tEspera.stop();
        // a window without a caption: framed on the backdrop, no title bar
        QApplication::processEvents();
        const QString arquivo = folder.filePath(QStringLiteral("tef-mensagem.png"));
        if (!noFundo(mensagem.grab(), true).save(arquivo)) {
            std::fprintf(stderr, "cannot write the TEF message\n");
            return 1;
        }
    }
    return 0;
}
