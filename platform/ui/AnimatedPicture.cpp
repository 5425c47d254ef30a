#include "platform/ui/AnimatedPicture.h"

#include <QMovie>
#include <QPainter>
#include <QTimer>
#include <QtMath>

namespace kiv::platform::ui {

namespace {
constexpr int kSpokes = 12;
constexpr int kFrameMs = 80;
} // namespace

AnimatedPicture::AnimatedPicture(QWidget* parent)
    : QWidget(parent), m_timer(new QTimer(this)), m_color(0x1E, 0x6F, 0xB8)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer->setInterval(kFrameMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_frame = (m_frame + 1) % kSpokes;
        update();
    });
}

void AnimatedPicture::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setAnimate(m_animate);
}

void AnimatedPicture::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden picture wakes nobody up.
    m_timer->stop();
    if (m_movie)
        m_movie->setPaused(true);
}

AnimatedPicture::~AnimatedPicture() = default;

bool AnimatedPicture::loadFromFile(const QString& fileName)
{
    auto movie = std::make_unique<QMovie>(fileName);
    if (!movie->isValid()) {
        m_movie.reset();
        return false;
    }
    m_movie = std::move(movie);
    connect(m_movie.get(), &QMovie::frameChanged, this, [this] { update(); });
    setAnimate(m_animate);
    return true;
}

void AnimatedPicture::setAnimate(bool on)
{
    m_animate = on;
    const bool run = on && isVisible();
    if (run) {
        m_timer->start();
        if (m_movie) {
            if (m_movie->state() == QMovie::NotRunning)
                m_movie->start();
            else
                m_movie->setPaused(false);
        }
    } else {
        m_timer->stop();
        if (m_movie && m_movie->state() == QMovie::Running)
            m_movie->setPaused(true);
    }
}

bool AnimatedPicture::isAnimating() const
{
    return m_timer->isActive();
}

void AnimatedPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_movie) {
        const QPixmap frame = m_movie->currentPixmap();
        const QPixmap scaled = frame.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
        return;
    }
    // Twelve rounded spokes whose brightness trails behind the leading one.
    const qreal side = qMin(width(), height());
    const qreal outer = side * 0.42;
    const qreal inner = side * 0.22;
    const qreal thick = side * 0.075;
    p.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < kSpokes; ++i) {
        const int age = (m_frame - i + kSpokes) % kSpokes;
        QColor c = m_color;
        c.setAlphaF(1.0 - 0.8 * age / (kSpokes - 1));
        p.save();
        p.rotate(i * 360.0 / kSpokes);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(QRectF(-thick / 2, -outer, thick, outer - inner), thick / 2, thick / 2);
        p.restore();
    }
}

} // namespace kiv::platform::ui
