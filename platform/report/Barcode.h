// Barcodes (zint) and QR codes (libqrencode) as vector shapes, so PDFs stay sharp.
#pragma once

#include "platform/report/ReportTemplate.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>

namespace kiv::platform::report {

// Dark rectangles in symbol units inside a `size` box.
struct BarcodeShape {
    QSizeF size;
    QList<QRectF> bars;
};

// Throws ReportError with the encoder's reason (for example a letter in an interleaved 2 of 5).
[[nodiscard]] BarcodeShape encodeBarcode(BarcodeType type, const QString& text);
// Modules are unit squares; `quietZone` modules of light margin on every side. UTF-8, no BOM.
[[nodiscard]] BarcodeShape encodeQrCode(const QString& text, int quietZone = 0);
// One pixel per module, dark modules black and light ones white.
[[nodiscard]] QImage qrCodeImage(const QString& text, int quietZone = 1);

} // namespace kiv::platform::report
