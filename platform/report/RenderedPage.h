// One laid-out page: drawing items in millimetres, drawn by ReportPainter or read by exporters.
#pragma once

#include "platform/report/Barcode.h"
#include "platform/report/ReportTemplate.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <memory>

namespace kiv::platform::report {

struct RenderedItem {
    enum class Kind { Text, Line, Rect, Image, Shape };
    Kind kind = Kind::Text;
    QRectF rect;                // millimetres from the page's top-left corner
    QString objectName;
    // Text
    QString text;
    QVariant value;             // the raw value when the text shows one field or total
    TemplateFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    QColor color = Qt::black;
    QColor background;
    double padding = 0.5;       // millimetres between frame and text
    int frame = FrameNone;
    double frameWidth = 0.2;
    // Line (from rect.topLeft() to rect.bottomRight()), Rect
    double lineWidth = 0.2;
    QColor fill;
    // Image
    QImage image;
    bool keepAspect = true;
    // Shape: barcode or QR code, scaled into rect
    std::shared_ptr<const BarcodeShape> shape;
    bool keepSquare = false;
    // Which printed band the item belongs to, for the table and plain-text exports
    int band = -1;              // index of the band instance on the page
    BandType bandType = BandType::MasterData;
};

struct RenderedPage {
    QSizeF size;                // millimetres
    QList<RenderedItem> items;
    // for the plain-text export
    QMarginsF margins;
    int columns = 0;            // text mode: the template's columns
    double charWidth = 0;
    double lineHeight = 0;
};

} // namespace kiv::platform::report
