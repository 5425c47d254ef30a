/*
 * Turns a laid-out page, measured in millimetres, into QPainter calls in device pixels. Each
 * item's rectangle is scaled by the device resolution and shifted by the offset, then drawn
 * according to its kind. Items are drawn in list order, so a later one covers an earlier one where
 * they overlap. Text goes either through drawText or through a helper that lays it out again and
 * fills the glyph shapes, which needs the same flags and inner box to give a matching result.
 */
#include "platform/report/ReportPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>
#include <memory>
#include <vector>

namespace kiv::platform::report {

namespace {

// The text laid out as drawText would, then filled as glyph outlines in the device's pixels.
void drawTextOutlines(QPainter& p, const QRectF& inner, int flags, const QString& text, const QFont& font,
                      const QColor& color)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill); // glyph contours are meant for the non-zero rule
    double y = 0;
    // The layouts are kept alive for a second pass: the vertical start depends on the height of
    // all lines, known only after the last paragraph is laid out.
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    QString body = text;
    // Windows line ends become a single newline first, so that the split below leaves no carriage
    // return at the end of a paragraph.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& para : body.split(u'\n')) {
        auto layout = std::make_unique<QTextLayout>(para, font, p.device());
        QTextOption option;
        option.setWrapMode((flags & Qt::TextWordWrap) ? QTextOption::WordWrap : QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // Without word wrap the line gets a huge width so it never breaks; alignment therefore
            // has to be worked out from the box width, not from the line width.
            line.setLineWidth((flags & Qt::TextWordWrap) ? inner.width() : 1e7);
            double x = 0;
            // With a box of 100 and a line of 60 pixels, 40 are free: right alignment starts at
            // 40, centring at 20. For a line wider than its box the value is negative, so the text
            // runs out to the left or on both sides.
            const double free = inner.width() - line.naturalTextWidth();
            if (flags & Qt::AlignRight)
                x = free;
            else if (flags & Qt::AlignHCenter)
                x = free / 2;
            line.setPosition(QPointF(x, y));
            y += line.height();
        }
        layout->endLayout();
        layouts.push_back(std::move(layout));
    }
    // Here `y` holds the height of all lines. In a box 50 high with 30 of text, bottom alignment
    // starts 20 below the top and centring 10 below.
    double top = inner.top();
    if (flags & Qt::AlignBottom)
        top = inner.bottom() - y;
    else if (flags & Qt::AlignVCenter)
        top = inner.top() + (inner.height() - y) / 2;
    const QFontMetricsF fm(font, p.device());
    for (const auto& layout : layouts) {
        // Glyph outlines carry no underline, so it is added as a rectangle below the baseline, at
        // least one pixel thick to stay visible.
        if (font.underline()) {
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const double base = top + line.y() + line.ascent() + fm.underlinePos();
                path.addRect(QRectF(inner.left() + line.naturalTextRect().left(), base,
                                    line.naturalTextWidth(), std::max(1.0, fm.lineWidth())));
            }
        }
        // The run positions already include the place of each line inside the layout, so only the
        // box's left edge and the common `top` are added.
        for (const QGlyphRun& run : layout->glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i)
                path.addPath(raw.pathForGlyph(glyphs.at(i)).translated(positions.at(i) + QPointF(inner.left(), top)));
        }
    }
    p.fillPath(path, color);
}

} // namespace

void ReportPainter::paint(QPainter& p, const RenderedPage& page, double dpiX, double dpiY, QPointF offset,
                          const PaintOptions& options)
{
    // Millimetres to pixels, for each axis since the two resolutions may differ: at 254 dpi the
    // factor is 10, so 15 mm become 150 pixels.
    const double kx = dpiX / 25.4;
    const double ky = dpiY / 25.4;
    const auto map = [&](const QRectF& r) {
        return QRectF(offset.x() + r.left() * kx, offset.y() + r.top() * ky, r.width() * kx, r.height() * ky);
    };
    // Pens are never thinner than one pixel: 0.2 mm at 96 dpi would be about 0.76 and is raised to
    // 1. The flat cap ends a line exactly at its end points. An invalid colour means black.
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
            if (it.background.isValid() && options.backgrounds)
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
            // Padding is in millimetres and shrinks only the text box; the background and the
            // frame keep the full rectangle.
            const QRectF inner = r.adjusted(pad * kx, pad * ky, -pad * kx, -pad * ky);
            int flags = static_cast<int>(it.align);
            if (it.wordWrap)
                flags |= Qt::TextWordWrap;
            // The clip holds for the text alone. It must be undone before the frame is drawn,
            // because a frame pen is centred on the edge of the rectangle and its outer half could
            // be cut off.
            p.save();
            p.setClipRect(r.adjusted(-1, -1, 1, 1));
            if (options.textAsOutlines)
                drawTextOutlines(p, inner, flags, it.text, f, it.color.isValid() ? it.color : QColor(Qt::black));
            else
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
            // The rectangle's diagonal is the line, so a height of zero gives a horizontal line
            // and a width of zero a vertical one.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case RenderedItem::Kind::Rect:
            if (it.fill.isValid() && options.backgrounds)
                p.fillRect(r, it.fill);
            // The outline comes after the fill, which would otherwise hide its inner half. A width
            // of zero means no outline, as the pen helper would turn it into one pixel.
            if (it.lineWidth > 0) {
                p.setPen(pen(it.color, it.lineWidth));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            break;
        case RenderedItem::Kind::Image: {
            QRectF target = r;
            // The picture is fitted and centred: 200 x 100 in a 50 x 50 box becomes 50 x 25,
            // placed 12.5 below the top. A null picture is kept out, having no proportions to
            // scale.
            if (it.keepAspect && !it.image.isNull()) {
                const QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.left() + (r.width() - s.width()) / 2, r.top() + (r.height() - s.height()) / 2,
                                s.width(), s.height());
            }
            // A target 600 pixels wide on a 300 dpi device is 2 inches; at an `imageDpi` of 150
            // the picture needs 300 pixels. Rounding up and the minimum of 1 avoid an empty size
            // for tiny targets.
            if (options.imageDpi > 0 && !it.image.isNull()) {
                // no more pixels than the picture needs at that resolution on paper
                const QSize most(std::max(1, static_cast<int>(std::ceil(target.width() / dpiX * options.imageDpi))),
                                 std::max(1, static_cast<int>(std::ceil(target.height() / dpiY * options.imageDpi))));
                // Pictures are only reduced, never enlarged. The reduced copy is drawn into the
                // same target, so the printed size does not change.
                if (it.image.width() > most.width() || it.image.height() > most.height()) {
                    p.drawImage(target, it.image.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation));
                    break;
                }
            }
            p.drawImage(target, it.image);
            break;
        }
        case RenderedItem::Kind::Shape: {
            // An empty shape size would make the scale factors below divide by zero.
            if (!it.shape || it.shape->size.isEmpty())
                break;
            QRectF target = r;
            // The square takes the shorter side and stays at the top-left corner, not centred as
            // pictures are.
            if (it.keepSquare) {
                const double side = std::min(r.width(), r.height());
                target = QRectF(r.left(), r.top(), side, side);
            }
            const double sx = target.width() / it.shape->size.width();
            const double sy = target.height() / it.shape->size.height();
            const QColor c = it.color.isValid() ? it.color : QColor(Qt::black);
            // Bars are in the shape's own units: with a shape 100 wide on a target of 200 pixels,
            // a bar at 10 of width 3 is filled from 20 with width 6.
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
