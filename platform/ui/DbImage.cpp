#include "platform/ui/DbImage.h"

#include <QBuffer>
#include <QPixmap>

namespace kiv::platform::ui {

DbImage::DbImage(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    m_link.onDataEvent = [this](DataEvent) { reload(); };
}

void DbImage::reload()
{
    db::Field* f = field();
    m_image = f && !f->isNull() ? QImage::fromData(f->asBytes()) : QImage();
    showImage();
}

bool DbImage::setImage(const QImage& image, const char* format)
{
    db::Field* f = field();
    if (!f || !m_link.edit())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.isNull() && !image.save(&buffer, format))
        return false;
    if (image.isNull())
        f->clear();
    else
        f->setAsBytes(bytes);
    return true;
}

void DbImage::showImage()
{
    if (m_image.isNull()) {
        clear();
        return;
    }
    QPixmap pm = QPixmap::fromImage(m_image);
    if (m_stretch && !size().isEmpty())
        pm = pm.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(pm);
}

void DbImage::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (m_stretch)
        showImage();
}

} // namespace kiv::platform::ui
