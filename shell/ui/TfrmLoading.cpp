#include "shell/ui/TfrmLoading.h"

#include "platform/ui/AnimatedPicture.h"
#include "platform/ui/Controls.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::shell::ui {

TfrmLoading::TfrmLoading(QWidget* parent) : BaseWindow(parent)
{
    setObjectName(QStringLiteral("frmLoading"));
    // The overlay never takes the keyboard from the window the user works in.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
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
    m_abertas.clear();
    m_ativa = QApplication::activeWindow() != this ? QApplication::activeWindow() : nullptr;
    qApp->installEventFilter(this);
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
    qApp->removeEventFilter(this);
    m_abertas.clear();
    hide();
    // The keys go back to the window that had them, without a click, when the overlay took them (a window the
    // user went to meanwhile keeps them).
    QWidget* agora = QApplication::activeWindow();
    if (m_ativa && m_ativa->isVisible() && (!agora || agora == this))
        m_ativa->activateWindow();
    m_ativa = nullptr;
}

bool TfrmLoading::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type tipo = event->type();
    if (tipo != QEvent::Show && tipo != QEvent::Hide)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w == this || !w->isWindow())
        return false;
    const Qt::WindowType especie = w->windowType();
    if (especie == Qt::Popup || especie == Qt::ToolTip || especie == Qt::SplashScreen || especie == Qt::Desktop)
        return false; // a combo's list or a hint belongs to a window already counted
    if (tipo == QEvent::Show) {
        if (!m_abertas.contains(w))
            m_abertas.append(w);
        // A question asked during the work must take clicks and keys: a window made before the work (or
        // under a window disabled for it) is enabled again; one disabled on purpose stays so.
        if (!w->isEnabled() && (m_disabled.contains(w) || !w->testAttribute(Qt::WA_ForceDisabled)))
            w->setEnabled(true);
        hide();
        return false;
    }
    m_abertas.removeAll(w);
    m_abertas.removeAll(nullptr);
    if (m_abertas.isEmpty() && m_depth > 0) {
        show();
        raise();
    }
    return false;
}

void ocupado(const std::function<TfrmLoading*()>& loading, bool ligado)
{
    TfrmLoading* l = loading ? loading() : nullptr;
    if (!l)
        return;
    if (ligado)
        l->begin();
    else
        l->end();
}

} // namespace kiv::shell::ui
