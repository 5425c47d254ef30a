// Offscreen picture of the main window with its first menu open: principal_screen <file.png>.
#include "shell/screens/TfrmPrincipal.h"

#include <QApplication>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

using namespace kiv::shell;

namespace {

// Handling one event can post others, such as a layout followed by a repaint, so a single pass
// could leave the window half drawn. Ten passes give those chains time to finish.
void settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString saida = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("principal.png");

    TfrmPrincipal principal(PrincipalContexto {});
    // Returned to the normal state before the resize, since a maximised window need not keep the
    // requested size.
    principal.setWindowState(Qt::WindowNoState);
    principal.resize(1366, 720);
    principal.show();
    settle();
    principal.ajustaLayout(1366);
    principal.setUsuario(QStringLiteral("Usuário: ADMINISTRADOR"));
    settle();

    // Popup menus are windows of their own and are missing from this picture, so they are grabbed
    // apart and painted over it.
    QImage imagem = principal.grab().toImage();
    QPainter p(&imagem);
    // "Caixa" with its reports, as a cashier's supervisor sees it; the logo stays in view.
    QMenu* caixa = principal.menuPrincipal(6);
    // The entry's rectangle is relative to the menu bar and has to be mapped to the main window to
    // serve as a position in the picture.
    const QRect item = principal.menuBar()->actionGeometry(caixa->menuAction());
    const QPoint pos = principal.menuBar()->mapTo(&principal, item.bottomLeft());
    caixa->popup(principal.mapToGlobal(pos));
    settle();
    QAction* relatorios = nullptr;
    // Keeps the last entry that has a submenu.
    for (QAction* a : caixa->actions()) {
        if (a->menu())
            relatorios = a;
    }
    if (relatorios) {
        caixa->setActiveAction(relatorios);
        settle();
    }
    p.drawPixmap(pos, caixa->grab());
    if (relatorios) {
        QMenu* sub = relatorios->menu();
        const QRect r = caixa->actionGeometry(relatorios);
        // Places the submenu level with its entry, overlapping the parent menu by 4 pixels.
        const QPoint subPos = pos + QPoint(caixa->width() - 4, r.top());
        sub->popup(principal.mapToGlobal(subPos));
        settle();
        p.drawPixmap(subPos, sub->grab());
    }
    // The painter must let go of the image before it is saved.
    p.end();
    return imagem.save(saida) ? 0 : 1;
}
