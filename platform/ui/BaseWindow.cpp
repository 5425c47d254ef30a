#include "platform/ui/BaseWindow.h"

#include "platform/ui/Controls.h"
#include "platform/ui/UnhandledError.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace kiv::platform::ui {

namespace {
constexpr const char* kSerialProperty = "kivSerial";
quint64 g_nextSerial = 1;
// A control that takes what is typed or chosen.
bool editavel(const QWidget* w)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return !s->isReadOnly();
    if (const auto* t = qobject_cast<const QTextEdit*>(w))
        return !t->isReadOnly();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return !t->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
}

bool alcancavel(const QWidget* w)
{
    return w->isVisibleTo(w->window()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// The first control in Tab order that `aceita`, or null.
QWidget* primeiroNaOrdem(QWidget& janela, bool (*aceita)(const QWidget*))
{
    for (QWidget* w = janela.nextInFocusChain(); w && w != &janela; w = w->nextInFocusChain()) {
        QWidget* c = w->focusProxy() ? w->focusProxy() : w;
        if (c->window() == &janela && alcancavel(c) && aceita(c))
            return c;
    }
    return nullptr;
}

bool comando(const QWidget* w)
{
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w);
}

QString legenda(const QAbstractButton& b)
{
    return b.text().remove(QLatin1Char('&')).trimmed();
}

} // namespace

// One application filter hands the keys of a window's controls to the window before the
// controls see them.
class KeyRouter : public QObject {
public:
    static void install()
    {
        static KeyRouter* router = [] {
            auto* r = new KeyRouter(qApp);
            qApp->installEventFilter(r);
            return r;
        }();
        (void)router;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // An ignored key travels up from its receiver to the parents; the window sees it once.
        // A new key may reuse the address of the last one: its time stamp tells them apart.
        const auto stamp = static_cast<QKeyEvent*>(event)->timestamp();
        if (event == m_event && stamp == m_stamp && m_receiver && widget != m_receiver
            && widget->isAncestorOf(m_receiver)) {
            m_receiver = widget;
            return false;
        }
        m_event = event;
        m_stamp = stamp;
        m_receiver = widget;
        auto* window = dynamic_cast<BaseWindow*>(widget->window());
        if (!window)
            return false;
        return window->routeKey(*static_cast<QKeyEvent*>(event));
    }

private:
    using QObject::QObject;
    const QEvent* m_event = nullptr;
    quint64 m_stamp = 0;
    QPointer<QWidget> m_receiver;
};

BaseWindow::BaseWindow(QWidget* parent) : QDialog(parent)
{
    KeyRouter::install();
    setProperty(kSerialProperty, g_nextSerial++);
    installEventFilter(this);
}

BaseWindow::~BaseWindow() = default;

ModalResult BaseWindow::showModal()
{
    return static_cast<ModalResult>(exec());
}

namespace {
// Shown by exec: the window takes the keyboard as it appears.
constexpr const char* kTomaTeclado = "kivTomaTeclado";
} // namespace

int BaseWindow::exec()
{
    m_modalResult = ModalResult::None;
    // Where nothing hands the keyboard over (no window manager, a window opened while another is being left),
    // the keys typed while this window is up would go to the window it blocks and be lost, and once it is
    // closed to no window at all: it takes the keyboard when shown and gives it back when closed.
    const QPointer<QWidget> anterior = QApplication::activeWindow();
    ficaAcimaDaJanelaAtiva();
    setProperty(kTomaTeclado, true);
    QDialog::exec();
    setProperty(kTomaTeclado, false);
    const QWindow* foco = QGuiApplication::focusWindow();
    if (anterior && anterior != this && anterior->isVisible() && (!foco || foco == windowHandle()))
        anterior->activateWindow();
    return static_cast<int>(m_modalResult);
}

void BaseWindow::ficaAcimaDaJanelaAtiva()
{
    // A window owned by the main window would otherwise open under a modal window that stands above
    // the main window (the full-screen PDV): the window manager keeps a window above the one it is
    // transient for.
    QWidget* ativa = QApplication::activeModalWidget();
    if (!ativa)
        ativa = QApplication::activeWindow();
    if (!ativa || !isWindow() || ativa->window() == this)
        return;
    QWidget* dono = ativa->window();
    winId();
    dono->winId();
    QWindow* h = windowHandle();
    QWindow* acima = dono->windowHandle();
    if (!h || !acima)
        return;
    // Never a cycle: a window that the other one already stands above keeps its place.
    for (const QWindow* w = acima; w; w = w->transientParent())
        if (w == h)
            return;
    h->setTransientParent(acima);
}

void BaseWindow::setModalResult(ModalResult result)
{
    if (result == ModalResult::None) {
        m_modalResult = result;
        return;
    }
    done(static_cast<int>(result));
}

void BaseWindow::done(int result)
{
    // QDialog reports the close box and reject() as 0.
    m_modalResult = result == 0 ? ModalResult::Cancel : static_cast<ModalResult>(result);
    CloseAction action = CloseAction::Hide;
    guarded(this, [&] { onClose(action); });
    if (action == CloseAction::None) {
        m_modalResult = ModalResult::None;
        return;
    }
    QDialog::done(static_cast<int>(m_modalResult));
    if (action == CloseAction::Free)
        deleteLater();
}

void BaseWindow::postClose()
{
    if (m_closePosted)
        return;
    m_closePosted = true;
    QTimer::singleShot(0, this, [this] {
        m_closePosted = false;
        close();
    });
}

void BaseWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Asked of the keyboard itself: a dialog standing over the active window counts as active without it.
    if (property(kTomaTeclado).toBool() && windowHandle() && QGuiApplication::focusWindow() != windowHandle())
        activateWindow();
    if (!event->spontaneous()) {
        guarded(this, [this] { onShow(); });
        focoInicial();
    }
}

void BaseWindow::focoInicial()
{
    // A window whose code chose no control would open on whatever comes first in Tab order: a page
    // tab, a button, or nothing at all. It opens on its first field, else on its first button.
    QWidget* atual = focusWidget();
    if (atual && atual->window() == this && alcancavel(atual) && !qobject_cast<QTabBar*>(atual))
        return;
    QWidget* escolhido = primeiroNaOrdem(*this, editavel);
    if (!escolhido)
        escolhido = primeiroNaOrdem(*this, comando);
    if (escolhido)
        escolhido->setFocus(Qt::TabFocusReason);
}

bool BaseWindow::temCampo() const
{
    for (QWidget* w : controls())
        if (editavel(w) && w->isVisible() && w->isEnabled())
            return true;
    return false;
}

QAbstractButton* BaseWindow::botaoDeCancelar() const
{
    if (m_cancelButton)
        return m_cancelButton;
    // The button that leaves the window is its Esc.
    static const QStringList kLegendas {QStringLiteral("Cancelar"), QStringLiteral("Fechar"), QStringLiteral("Sair")};
    for (QWidget* w : controls())
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && comando(b) && !b->isCheckable() && kLegendas.contains(legenda(*b)))
            if (b->isEnabled() && b->isVisible())
                return b;
    return nullptr;
}

void BaseWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        guarded(this, [this] { onActivate(); });
}

void BaseWindow::keyPressEvent(QKeyEvent* event)
{
    // Unlike a plain dialog, Esc does not close and Enter presses only the button named for it.
    switch (event->key()) {
    case Qt::Key_Escape:
        if (QAbstractButton* b = botaoDeCancelar(); b && b->isEnabled() && b->isVisible())
            b->click();
        else if (!b && !temCampo())
            close(); // nothing typed here can be lost
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_defaultButton && m_defaultButton->isEnabled() && m_defaultButton->isVisible())
            m_defaultButton->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool BaseWindow::routeKey(QKeyEvent& event)
{
    if (m_keyPreview) {
        bool consumed = false;
        guarded(this, [&] { consumed = onKeyDown(event); });
        if (consumed)
            return true;
        if (!event.text().isEmpty()) {
            guarded(this, [&] { consumed = onKeyPress(event); });
            if (consumed)
                return true;
        }
    }
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    // Tab leaves a memo as it leaves any field; Ctrl+Tab types the tab a memo may want.
    QWidget* foco = QApplication::focusWidget();
    if (qobject_cast<QPlainTextEdit*>(foco) || qobject_cast<QTextEdit*>(foco)) {
        const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
        if (tab && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
            focusNextPrevChild(event.key() == Qt::Key_Tab && mods == Qt::NoModifier);
            return true;
        }
        if (event.key() == Qt::Key_Tab && mods == Qt::ControlModifier && editavel(foco)) {
            if (auto* p = qobject_cast<QPlainTextEdit*>(foco))
                p->insertPlainText(QStringLiteral("\t"));
            else
                static_cast<QTextEdit*>(foco)->insertPlainText(QStringLiteral("\t"));
            return true;
        }
    }
    if (m_enterAsTab && enter && mods == Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        if (qobject_cast<QPushButton*>(focus))
            return false;
        // The control's own key-down handler sees Enter before it moves the focus on (a grid
        // opens its row with it).
        if (controlKeyDown(focus, event))
            return true;
        focusNextPrevChild(true);
        return true;
    }
    return false;
}

bool BaseWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded)
        track(static_cast<QChildEvent*>(event)->child());
    return QDialog::eventFilter(watched, event);
}

void BaseWindow::track(QObject* object)
{
    if (!object->isWidgetType() || object->property(kSerialProperty).isValid())
        return;
    object->setProperty(kSerialProperty, g_nextSerial++);
    object->installEventFilter(this);
    for (QObject* child : object->children())
        track(child);
}

QList<QWidget*> BaseWindow::controls() const
{
    QList<QWidget*> out;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->window() == this)
            out.append(w);
    }
    std::stable_sort(out.begin(), out.end(), [](const QWidget* a, const QWidget* b) {
        return a->property(kSerialProperty).toULongLong() < b->property(kSerialProperty).toULongLong();
    });
    return out;
}

void BaseWindow::bringToFront(QWidget* control)
{
    if (!control)
        return;
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(w);
        else
            stack->setCurrentWidget(w);
    }
    control->setFocus(Qt::OtherFocusReason);
}

} // namespace kiv::platform::ui
