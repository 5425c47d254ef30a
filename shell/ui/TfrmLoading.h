// The busy overlay: the program's other windows are disabled while long work runs on the window thread.
#pragma once

#include "platform/ui/BaseWindow.h"

#include <QList>
#include <QPointer>
#include <functional>

class QLabel;

namespace kiv::platform::ui {
class AnimatedPicture;
}

namespace kiv::shell::ui {

class TfrmLoading : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmLoading(QWidget* parent = nullptr);

    // Disables every other top-level window, shows and paints the overlay. Calls nest.
    void begin();
    // Enables again the windows begin() disabled and hides the overlay.
    void end();
    [[nodiscard]] bool isBusy() const { return m_depth > 0; }

    platform::ui::AnimatedPicture* ZUDaGIF1 = nullptr;
    QLabel* lbl1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> m_disabled;
    // Windows opened during the work (a preview, a message): the overlay, which stays on top, steps
    // aside while one of them is up, or it would cover the window the user has to answer.
    QList<QPointer<QWidget>> m_abertas;
    // The window active when the work began, active again when it ends.
    QPointer<QWidget> m_ativa;
    int m_depth = 0;
};

// Keeps the overlay up for the life of the scope, also when the work raises.
class LoadingScope {
public:
    explicit LoadingScope(TfrmLoading& loading) : m_loading(loading) { m_loading.begin(); }
    ~LoadingScope() { m_loading.end(); }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    TfrmLoading& m_loading;
};

// The overlay `loading` gives on (true) or off; nothing when there is none yet (the main window not built).
void ocupado(const std::function<TfrmLoading*()>& loading, bool ligado);

// A hook that turns the overlay on and off (none: nothing), on for the life of the scope, also when the
// work raises.
class OcupadoDurante {
public:
    explicit OcupadoDurante(std::function<void(bool)> ocupado) : m_ocupado(std::move(ocupado))
    {
        if (m_ocupado)
            m_ocupado(true);
    }
    ~OcupadoDurante()
    {
        if (m_ocupado)
            m_ocupado(false);
    }
    OcupadoDurante(const OcupadoDurante&) = delete;
    OcupadoDurante& operator=(const OcupadoDurante&) = delete;

private:
    std::function<void(bool)> m_ocupado;
};

} // namespace kiv::shell::ui
