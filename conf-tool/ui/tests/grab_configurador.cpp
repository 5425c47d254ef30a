// Offscreen picture of the configuration tool's main window after the login, its "Admin" menu open:
// grab_configurador <folder> writes configurador.png there.
#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/ContextoConf.h"
#include "conf-tool/ui/TfrmPrincipal.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>

using namespace kiv::conf_tool;

namespace {

void assenta()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    kiv::shell::ui::testing::usaOffscreen();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QDir destino = kiv::shell::ui::testing::pastaDestino(argc, argv);

    QTemporaryDir pasta;
    TDMDados dm(pasta.path());   // not connected: the picture needs no database
    kiv::platform::ui::testing::FakeDialogService dialogs;
    ui::ContextoConf ctx {dm, dialogs};
    ui::TfrmPrincipal principal(ctx, [] { return true; });
    principal.resize(1100, 620);
    principal.setBemVindo(QStringLiteral("Bem vindo ADMIN"),
                          QStringLiteral("Data: ") + QDate(2026, 3, 2).toString(QStringLiteral("dd/MM/yyyy")));
    principal.show();
    assenta();
    // the login (answered at once here) maximises the window; the picture is of a smaller one
    principal.setWindowState(Qt::WindowNoState);
    principal.resize(1100, 620);
    assenta();

    QImage imagem = principal.grab().toImage();
    QPainter p(&imagem);
    QMenu* admin = nullptr;
    for (QAction* a : principal.menuBar()->actions())
        if (a->menu() && a->text() == u"Admin")
            admin = a->menu();
    if (admin) {
        const QRect item = principal.menuBar()->actionGeometry(admin->menuAction());
        const QPoint pos = principal.menuBar()->mapTo(&principal, item.bottomLeft());
        admin->popup(principal.mapToGlobal(pos));
        assenta();
        admin->setActiveAction(admin->actions().value(4));
        assenta();
        p.drawPixmap(pos, admin->grab());
    }
    p.end();
    const QImage final = kiv::shell::ui::testing::noFundo(QPixmap::fromImage(imagem), true);
    return final.save(destino.filePath(QStringLiteral("configurador.png"))) ? 0 : 1;
}
