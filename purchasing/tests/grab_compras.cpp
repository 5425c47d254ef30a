// Offscreen picture of the incoming-invoice window with its items, over a throwaway database:
// compras_screens <folder>
#include "purchasing/tests/ProgramaCompras.h"
#include "purchasing/ui/TfrmNF_Entrada.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QTabWidget>

using namespace kiv::purchasing::testing;
using namespace kiv::shell::ui::testing;

// Renders the incoming-invoice window, filled with the seeded posted invoice, into one PNG in the
// chosen folder. A window that cannot be created ends the program with code 1 and no picture.
int main(int argc, char** argv)
{
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);
    ProgramaCompras p;
    p.notaPostada();
    auto* w = dynamic_cast<kiv::purchasing::ui::TfrmNF_Entrada*>(p.janelas.instancia(QStringLiteral("TfrmNF_Entrada")));
    if (!w)
        return 1;
    w->resize(1280, 760);
    w->show();
    // Pending show and layout events must run first, or the picture could catch an unfinished
    // window.
    QApplication::processEvents();
    gravaComBarra(*w, folder.filePath(QStringLiteral("nf-entrada.png")), "nf-entrada.png");
    w->close();
    return 0;
}
