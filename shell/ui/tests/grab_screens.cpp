// Offscreen pictures of the shell's windows for the documentation:
// shell_ui_screens <folder> [alerta toast loading erro input]   (default: the first three)
#include "shell/ui/TfrmAlerta.h"
#include "shell/ui/TfrmErro.h"
#include "shell/ui/TfrmInputValor.h"
#include "shell/ui/TfrmLoading.h"
#include "shell/ui/TfrmToast.h"
#include "shell/ui/TpxEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

using namespace kiv::shell::ui;

namespace {

// The window on a neutral backdrop, with a hairline frame and a soft shadow.
QImage present(const QPixmap& window, bool frame)
{
    const int margin = 24;
    QImage out(window.width() + 2 * margin, window.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    out.fill(QColor(0xE9, 0xEC, 0xEF));
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    if (frame) {
        for (int i = 6; i > 0; --i) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 6));
            p.drawRoundedRect(QRectF(margin - i, margin - i + 3, window.width() + 2 * i, window.height() + 2 * i), 6, 6);
        }
    }
    p.drawPixmap(margin, margin, window);
    if (frame) {
        p.setPen(QColor(0xB8, 0xC0, 0xCA));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(margin - 0.5, margin - 0.5, window.width(), window.height()));
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    QStringList wanted;
    for (int i = 2; i < argc; ++i)
        wanted.append(QString::fromLocal8Bit(argv[i]));
    if (wanted.isEmpty())
        wanted = {QStringLiteral("alerta"), QStringLiteral("toast"), QStringLiteral("loading")};
    auto save = [&](const char* name, const QImage& image) {
        image.save(folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    };

    if (wanted.contains(QLatin1String("alerta"))) {
        TfrmAlerta alerta;
        alerta.setWindowTitle(QStringLiteral("Atenção"));
        alerta.mmo1->setPlainText(QStringLiteral(
            "Cliente com titulos no contas a receber em seu nome por favor inative-o"));
        alerta.chk1->setVisible(true);
        alerta.show();
        QCoreApplication::processEvents();
        save("alerta", present(alerta.grab(), true));
    }
    if (wanted.contains(QLatin1String("toast"))) {
        TfrmToast toast;
        toast.ShowToast(QStringLiteral("Pedido gravado com sucesso"), 3500);
        toast.grab();   // lays the label out before the real grab
        save("toast", present(toast.grab(), false));
    }
    if (wanted.contains(QLatin1String("loading"))) {
        TfrmLoading loading;
        loading.begin();
        for (int i = 0; i < 4; ++i)   // a few frames into the animation
            QCoreApplication::processEvents();
        save("loading", present(loading.grab(), false));
        loading.end();
    }
    if (wanted.contains(QLatin1String("erro"))) {
        TfrmErro erro;
        erro.lbl1->setText(QStringLiteral("Erro ao gravar os dados, tente fechar o sistema e tente refazer a operação ou contate o suporte"));
        erro.mmoErro->setPlainText(QStringLiteral("duplicate key value violates unique constraint \"clientes_pkey\""));
        erro.show();
        QCoreApplication::processEvents();
        save("erro", present(erro.grab(), true));
    }
    if (wanted.contains(QLatin1String("input"))) {
        TfrmInputValor input;
        input.setWindowTitle(QStringLiteral("Pedido"));
        input.texto->setText(QStringLiteral("Digite o número do pedido"));
        input.setEditWidth(100);
        input.show();
        input.pxedtValor->setText(QStringLiteral("1523"));
        save("input", present(input.grab(), true));
    }
    return 0;
}
