// Offscreen picture of the outgoing-invoice screen for the documentation: nf_saida_screens <folder>
#include "invoicing/telas/tests/ProgramaNfSaida.h"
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
    invoicing::telas::testing::Programa p(QStringLiteral("grab_nf_saida"));
    p.sql("insert into fornecedores (codigo, razao_social, fantasia, uf) values (8, 'FORNECEDOR SA', 'FORNECE', 'RJ')");
    auto& w = p.tela();
    // A customer invoice of order 40 grouped with 42, left as the issue leaves it before sending.
    w.btnNovoClick();
    p.dialogs.answer(platform::ui::DialogButton::No);
    w.pesq_pedido(40);
    w.edtAgrupar->setText(QStringLiteral("42"));
    w.btnAdicionarPedidoClick();
    p.dialogs.answer(platform::ui::DialogButton::Ok);
    w.btnGravarClick();
    QTimer::singleShot(0, [] {
        if (QWidget* m = QApplication::activeModalWidget())
            m->close();
    });
    w.btnNFeClick();
    w.resize(1180, 720);
    w.show();
    gravaComBarra(w, pasta.filePath(QStringLiteral("nf-saida.png")), "nf-saida.png");
    return 0;
}
