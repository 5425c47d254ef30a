#include "platform/report/ReportPainter.h"

#include <QFont>
#include <QPainter>
#include <QPen>

namespace kiv::platform::report {

void ReportPainter::paint(QPainter& p, const RenderedPage& page, double dpiX, double dpiY, QPointF offset)
{
    const double kx = dpiX / 25.4;
    const double ky = dpiY / 25.4;
    const auto map = [&](const QRectF& r) {
        return QRectF(offset.x() + r.left() * kx, offset.y() + r.top() * ky, r.width() * kx, r.height() * ky);
    };
    const auto pen = [&](const QColor& c, double widthMm) {
        QPen pn(c.isValid() ? c : QColor(Qt::black));
        pn.setWidthF(std::max(1.0, widthMm * kx));
        pn.setCapStyle(Qt::FlatCap);
        return pn;
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const RenderedItem& it : page.items) {
        const QRectF r = map(it.rect);
        switch (it.kind) {
        case RenderedItem::Kind::Text: {
            if (it.background.isValid())
                p.fillRect(r, it.background);
            QFont f(it.font.family);
            // points on the painter's device; painters on images get their resolution from the image
            f.setPointSizeF(it.font.size > 0 ? it.font.size : 10);
            f.setBold(it.font.bold);
            f.setItalic(it.font.italic);
            f.setUnderline(it.font.underline);
            p.setFont(f);
            p.setPen(it.color.isValid() ? it.color : QColor(Qt::black));
            const double pad = it.padding;
            const QRectF inner = r.adjusted(pad * kx, pad * ky, -pad * kx, -pad * ky);
            int flags = static_cast<int>(it.align);
            if (it.wordWrap)
                flags |= Qt::TextWordWrap;
            p.save();
            p.setClipRect(r.adjusted(-1, -1, 1, 1));
            p.drawText(inner, flags, it.text);
            p.restore();
            if (it.frame != FrameNone) {
                p.setPen(pen(Qt::black, it.frameWidth));
                if (it.frame & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
                if (it.frame & FrameTop) p.drawLine(r.topLeft(), r.topRight());
                if (it.frame & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
                if (it.frame & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
            }
            break;
        }
        case RenderedItem::Kind::Line:
            p.setPen(pen(it.color, it.lineWidth));
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case RenderedItem::Kind::Rect:
            if (it.fill.isValid())
                p.fillRect(r, it.fill);
            if (it.lineWidth > 0) {
                p.setPen(pen(it.color, it.lineWidth));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            break;
        case RenderedItem::Kind::Image: {
            QRectF target = r;
            if (it.keepAspect && !it.image.isNull()) {
                const QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2,
                                s.width(), s.height());
            }
            p.drawImage(target, it.image);
            break;
        }
        case RenderedItem::Kind::Shape: {
            if (!it.shape || it.shape->size.isEmpty())
                break;
            QRectF target = r;
            if (it.keepSquare) {
                const double side = std::min(r.width(), r.height());
                target = QRectF(r.left(), r.top(), side, side);
            }
            const double sx = target.width() / it.shape->size.width();
            const double sy = target.height() / it.shape->size.height();
            const QColor c = it.color.isValid() ? it.color : QColor(Qt::black);
            for (const QRectF& bar : it.shape->bars) {
                p.fillRect(QRectF(target.left() + bar.left() * sx, target.top() + bar.top() * sy,
                                  bar.width() * sx, bar.height() * sy),
                           c);
            }
            break;
        }
        }
    }
    p.restore();
}

} // namespace kiv::platform::report
