// The base of every window of the program: modal show with a result, key preview, Enter as Tab,
// show/activate/close hooks, a posted close request and the controls in creation order.
#pragma once

#include <QDialog>
#include <QList>

class QAbstractButton;

namespace kiv::platform::ui {

enum class ModalResult { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, Close = 8 };

// What closing does: keep the window open (refuse), hide it, or free it.
enum class CloseAction { None, Hide, Free };

class BaseWindow : public QDialog {
    Q_OBJECT
public:
    explicit BaseWindow(QWidget* parent = nullptr);
    ~BaseWindow() override;

    // Shows the window modally and returns how it was closed (Cancel for the close box or Esc).
    ModalResult showModal();
    // The same as showModal, its result as an int: a caller that holds the window as a QDialog
    // shows it as its class would.
    int exec() override;
    // Closes a modal window with this result (through the close hook, which may refuse).
    void setModalResult(ModalResult result);
    [[nodiscard]] ModalResult modalResult() const { return m_modalResult; }

    // With key preview on, onKeyDown and onKeyPress see every key of the window's controls first.
    void setKeyPreview(bool on) { m_keyPreview = on; }
    [[nodiscard]] bool keyPreview() const { return m_keyPreview; }
    // Enter moves the focus on like Tab (a focused push button is still pressed by Enter).
    void setEnterAsTab(bool on) { m_enterAsTab = on; }
    [[nodiscard]] bool enterAsTab() const { return m_enterAsTab; }
    // Esc presses this button; without one, the enabled "Cancelar", "Fechar" or "Sair" button; without
    // any, Esc closes a window that has no field to lose.
    void setCancelButton(QAbstractButton* button) { m_cancelButton = button; }
    // Enter presses this button when the focused control does not use the key (none by default).
    void setDefaultButton(QAbstractButton* button) { m_defaultButton = button; }

    // A close request that takes effect once the running handler has returned.
    void postClose();

    // The window's own controls in the order they were created (the order of the form).
    [[nodiscard]] QList<QWidget*> controls() const;
    template <class T>
    [[nodiscard]] QList<T*> controlsOf() const
    {
        QList<T*> out;
        for (QWidget* w : controls()) {
            if (auto* t = dynamic_cast<T*>(w))
                out.append(t);
        }
        return out;
    }

    // Brings the pages that hold the control to the front and gives it the focus.
    static void bringToFront(QWidget* control);

    // Moves the focus to the next control, as Tab does.
    void focusNext() { focusNextPrevChild(true); }

protected:
    // Hooks; errors raised in them go to the program's error handler.
    virtual void onShow() {}
    virtual void onActivate() {}
    virtual void onClose(CloseAction& action) { (void)action; }
    // Key preview: return true to consume the key. onKeyPress runs for keys that carry a
    // character (Enter and Esc included), after onKeyDown.
    virtual bool onKeyDown(QKeyEvent& event) { (void)event; return false; }
    virtual bool onKeyPress(QKeyEvent& event) { (void)event; return false; }

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void done(int result) override;

private:
    void ficaAcimaDaJanelaAtiva();
    void focoInicial();
    [[nodiscard]] QAbstractButton* botaoDeCancelar() const;
    [[nodiscard]] bool temCampo() const;
    friend class KeyRouter;
    [[nodiscard]] bool routeKey(QKeyEvent& event);
    void track(QObject* object);

    ModalResult m_modalResult = ModalResult::None;
    bool m_keyPreview = false;
    bool m_enterAsTab = false;
    bool m_closePosted = false;
    QAbstractButton* m_cancelButton = nullptr;
    QAbstractButton* m_defaultButton = nullptr;
};

} // namespace kiv::platform::ui
