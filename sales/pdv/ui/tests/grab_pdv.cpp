// Offscreen pictures of the PDV screen during a sale and of its closing for the documentation:
// pdv_screens <folder>
#include "sales/pdv/ui/tests/ProgramaPdv.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QTimer>

using namespace kiv;
using namespace kiv::shell::ui::testing;

int main(int argc, char** argv)
{
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir pasta = pastaDestino(argc, argv);
    sales::pdv::testing::ProgramaPdv p;
    auto& w = p.pdv();
    w.resize(1100, 640);
    for (const char* codigo : {"7891000", "789200", "2005678012503"}) {
        for (const char c : QByteArray(codigo))
            w.tecla(0, Qt::NoModifier, QString(QLatin1Char(c)));
        w.tecla(Qt::Key_Return, Qt::NoModifier);
    }
    w.tmr1.stop();
    w.lbl3->setText(QStringLiteral("10:42:07"));
    gravaComBarra(w, pasta.filePath(QStringLiteral("pdv.png")), "pdv.png");

    // The closing with a cash line that leaves some to pay, pictured from inside its own loop.
    QTimer::singleShot(0, [&pasta] {
        auto* f = dynamic_cast<sales::pdv::ui::TfrmPdv_Fecha_Venda*>(QApplication::activeModalWidget());
        if (!f)
            return;
        f->dblkcbb2->setCurrentIndex(f->dblkcbb2->findText(QStringLiteral("DINHEIRO")));
        f->Edit5->setText(QStringLiteral("50,00"));
        f->adiciona();
        f->dblkcbb2->setCurrentIndex(f->dblkcbb2->findText(QStringLiteral("CREDIARIO")));
        gravaComBarra(*f, pasta.filePath(QStringLiteral("pdv-fechamento.png")), "pdv-fechamento.png");
        f->reject();
    });
    w.tecla(Qt::Key_F11, Qt::NoModifier);
    return 0;
}
