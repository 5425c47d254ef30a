// An animated picture that runs by itself: an animated image file, or a drawn spinner without one.
#pragma once

#include <QWidget>
#include <memory>

class QMovie;
class QTimer;

namespace kiv::platform::ui {

class AnimatedPicture : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedPicture(QWidget* parent = nullptr);
    ~AnimatedPicture() override;

    // Plays the file (GIF and the like); false when it cannot be read, and the spinner shows.
    bool loadFromFile(const QString& fileName);
    // Spinner colours.
    void setColor(const QColor& color) { m_color = color; update(); }

    // Runs while shown (on by default).
    void setAnimate(bool on);
    [[nodiscard]] bool isAnimating() const;
    // Frame of the spinner (0-11), advanced by the animation.
    [[nodiscard]] int frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<QMovie> m_movie;
    QTimer* m_timer = nullptr;
    QColor m_color;
    int m_frame = 0;
    bool m_animate = true;
};

} // namespace kiv::platform::ui
