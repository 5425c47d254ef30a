// The self-closing notice at the bottom right of the screen: fades in, stays, fades out.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "platform/ui/Timer.h"

class QLabel;

namespace kiv::shell::ui {

class TfrmToast : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmToast(QWidget* AOwner = nullptr,
                       const platform::ui::Clock& clock = platform::ui::Clock::system());

    void ShowToast(const QString& AMessage, quint32 ADuration);
    void tmrCloseTimer();

    // Opacity 0-255 of the window.
    [[nodiscard]] int AlphaBlendValue() const { return m_alpha; }

    QLabel* lblMessage = nullptr;
    platform::ui::Timer* tmrClose = nullptr;
    quint32 FDuration = 0;
    quint32 FStartTick = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setAlphaBlendValue(int alpha);
    void placeOnScreen();

    const platform::ui::Clock& m_clock;
    int m_alpha = 0;
};

} // namespace kiv::shell::ui
