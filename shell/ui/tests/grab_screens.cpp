// Offscreen pictures of the shell's windows for the documentation:
// shell_ui_screens <folder> [alerta toast loading erro input]   (default: the first three)
#include "shell/ui/TfrmAlerta.h"
#include "shell/ui/TfrmErro.h"
#include "shell/ui/TfrmInputValor.h"
#include "shell/ui/TfrmLoading.h"
#include "shell/ui/TfrmToast.h"
#include "shell/ui/TpxEdit.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

using namespace kiv::shell::ui;
using namespace kiv::shell::ui::testing;

// Each picture has its own block and is taken when its name was asked for. The order is the one
// written here, whatever the order of the arguments, and an unknown name is passed over.
int main(int argc, char** argv)
{
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir folder = pastaDestino(argc, argv);
    QStringList wanted;
    // Names start at the second argument because the first is the folder: "shell_ui_screens out
    // erro input" writes erro.png and input.png into out.
    for (int i = 2; i < argc; ++i)
        wanted.append(QString::fromLocal8Bit(argv[i]));
    if (wanted.isEmpty())
        wanted = {QStringLiteral("alerta"), QStringLiteral("toast"), QStringLiteral("loading")};
    // The name doubles as the file name, and the .png suffix tells Qt which format to write.
    auto save = [&](const char* name, const QImage& image) {
        image.save(folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    };

    if (wanted.contains(QLatin1String("alerta"))) {
        TfrmAlerta alerta;
        alerta.setWindowTitle(QStringLiteral("Atenção"));
        alerta.mmo1->setPlainText(QStringLiteral(
            "Cliente com titulos no contas a receber em seu nome por favor inative-o"));
        // Shown explicitly so that the check box is part of the picture.
        alerta.chk1->setVisible(true);
        alerta.show();
        // Gives the window a chance to lay itself out before it is grabbed.
        QCoreApplication::processEvents();
        save("alerta", noFundo(alerta.grab(), true));
    }
    if (wanted.contains(QLatin1String("toast"))) {
        TfrmToast toast;
        toast.ShowToast(QStringLiteral("Pedido gravado com sucesso"), 3500);
        toast.grab();   // lays the label out before the real grab
        save("toast", noFundo(toast.grab(), false));
    }
    if (wanted.contains(QLatin1String("loading"))) {
        TfrmLoading loading;
        loading.begin();
        for (int i = 0; i < 4; ++i)   // a few frames into the animation
            QCoreApplication::processEvents();
        // The picture has to be taken between begin() and end(), while the animation is running.
        save("loading", noFundo(loading.grab(), false));
        loading.end();
    }
    if (wanted.contains(QLatin1String("erro"))) {
        TfrmErro erro;
        erro.lbl1->setText(QStringLiteral("Erro ao gravar os dados, tente fechar o sistema e tente refazer a operação ou contate o suporte"));
        erro.mmoErro->setPlainText(QStringLiteral("duplicate key value violates unique constraint \"clientes_pkey\""));
        erro.show();
        QCoreApplication::processEvents();
        save("erro", noFundo(erro.grab(), true));
    }
    if (wanted.contains(QLatin1String("input"))) {
        TfrmInputValor input;
        input.setWindowTitle(QStringLiteral("Pedido"));
        input.texto->setText(QStringLiteral("Digite o número do pedido"));
        input.setEditWidth(100);
        input.show();
        // grab() renders the widget directly, so a number set after show() still appears without a
        // round of events.
        input.pxedtValor->setText(QStringLiteral("1523"));
        save("input", noFundo(input.grab(), true));
    }
    return 0;
}
