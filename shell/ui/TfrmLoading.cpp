#include "shell/ui/TfrmLoading.h"

#include "platform/ui/AnimatedPicture.h"
#include "platform/ui/Controls.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::shell::ui {

TfrmLoading::TfrmLoading(QWidget* parent) : BaseWindow(parent)
{
    setObjectName(QStringLiteral("frmLoading"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Only the picture and the text show.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(241, 276);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 8, 20, 8);
    layout->setSpacing(0);

    ZUDaGIF1 = new platform::ui::AnimatedPicture(this);
    ZUDaGIF1->setObjectName(QStringLiteral("ZUDaGIF1"));
    ZUDaGIF1->setFixedSize(200, 200);
    // A missing or unreadable picture leaves the drawn spinner in its place.
    (void)ZUDaGIF1->loadFromFile(QStringLiteral("img/loading.gif"));
    layout->addWidget(ZUDaGIF1, 0, Qt::AlignHCenter);

    lbl1 = new QLabel(QStringLiteral("Aguarde"), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setFont(platform::ui::uiFont(QStringLiteral("Tahoma"), 48));
    lbl1->setAlignment(Qt::AlignCenter);
    QPalette pal = lbl1->palette();
    pal.setColor(QPalette::WindowText, QColor(0x1E, 0x6F, 0xB8));
    lbl1->setPalette(pal);
    layout->addWidget(lbl1);
}

void TfrmLoading::begin()
{
    if (m_depth++ > 0)
        return;
    m_disabled.clear();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isEnabled())
            continue;
        w->setEnabled(false);
        m_disabled.append(w);
    }
    setEnabled(true);
    ZUDaGIF1->setAnimate(true);
    show();
    raise();
    repaint();
}

void TfrmLoading::end()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    // Windows that were disabled before stay so.
    for (const QPointer<QWidget>& w : m_disabled) {
        if (w)
            w->setEnabled(true);
    }
    m_disabled.clear();
    hide();
}

} // namespace kiv::shell::ui
