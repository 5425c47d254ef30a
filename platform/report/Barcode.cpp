/*
 * Turns text into barcode and QR geometry, as lists of dark rectangles or as a one-bit image.
 * Linear codes go through zint, whose vector output is copied into a BarcodeShape; QR codes go
 * through one shared libqrencode step, and its module grid becomes either shapes or pixels. The C
 * structures of both libraries are held by unique_ptr with their own deleters, so they are
 * released on the throwing paths too.
 */
#include "platform/report/Barcode.h"

#include "platform/report/ReportError.h"

#include <qrencode.h>
#include <zint.h>

#include <memory>

namespace kiv::platform::report {

namespace {

struct ZintDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

int zintSymbology(BarcodeType type)
{
    switch (type) {
    case BarcodeType::Code128: return BARCODE_CODE128;
    case BarcodeType::Interleaved2of5: return BARCODE_C25INTER;
    // EAN-13 and EAN-8 share one zint symbology, which chooses the variant by the number of
    // digits.
    case BarcodeType::Ean13: return BARCODE_EANX;
    case BarcodeType::Ean8: return BARCODE_EANX;
    case BarcodeType::Code39: return BARCODE_CODE39;
    }
    return BARCODE_CODE128;
}

struct QrDeleter {
    void operator()(QRcode* q) const { QRcode_free(q); }
};

std::unique_ptr<QRcode, QrDeleter> qrEncode(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // 8-bit mode keeps the bytes as given (URLs with lower-case letters and '&')
    std::unique_ptr<QRcode, QrDeleter> q(QRcode_encodeData(static_cast<int>(utf8.size()),
                                                           reinterpret_cast<const unsigned char*>(utf8.constData()),
                                                           0, QR_ECLEVEL_M));
    // Null means the text did not fit the largest symbol, was empty, or memory ran out. The byte
    // count helps because accented letters take two bytes each.
    if (!q)
        throw ReportError(QStringLiteral("Não foi possível gerar o QR Code (texto de %1 bytes)").arg(utf8.size()));
    return q;
}

} // namespace

BarcodeShape encodeBarcode(BarcodeType type, const QString& text)
{
    std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        throw ReportError(QStringLiteral("Sem memória para o código de barras"));
    symbol->symbology = zintSymbology(type);
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->whitespace_height = 0;
    symbol->border_width = 0;
    symbol->height = 50;
    const QByteArray data = text.toUtf8();
    // Empty text gives an empty shape without an error, and zint is not called.
    if (data.isEmpty())
        return {};
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                                     static_cast<int>(data.size()), 0);
    // Codes below ZINT_ERROR are warnings: the symbol was still made and is used.
    if (rc >= ZINT_ERROR)
        throw ReportError(QStringLiteral("Código de barras inválido \"%1\": %2")
                              .arg(text, QString::fromLatin1(symbol->errtxt)));
    BarcodeShape shape;
    // The vector belongs to the symbol and goes with it on return, so its rectangles are copied
    // into the shape.
    const zint_vector* v = symbol->vector;
    if (!v)
        return shape;
    shape.size = QSizeF(v->width, v->height);
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next) {
        if (r->colour == -1 || r->colour == 7) // foreground or black
            shape.bars.append(QRectF(r->x, r->y, r->width, r->height));
    }
    return shape;
}

BarcodeShape encodeQrCode(const QString& text, int quietZone)
{
    const auto q = qrEncode(text);
    const int w = q->width;
    BarcodeShape shape;
    // The margin counts on both sides: 21 modules with a quiet zone of 4 give a box of 29 by 29.
    shape.size = QSizeF(w + 2 * quietZone, w + 2 * quietZone);
    for (int y = 0; y < w; ++y) {
        int x = 0;
        while (x < w) {
            // Only the lowest bit tells dark from light; libqrencode uses the others to mark the
            // module's role.
            if (!(q->data[y * w + x] & 1)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < w && (q->data[y * w + end] & 1))
                ++end;
            // one rectangle per run of dark modules keeps the PDF small
            shape.bars.append(QRectF(x + quietZone, y + quietZone, end - x, 1));
            // Continues after the run. A row of dark, dark, light, dark gives a bar at 0 of width
            // 2 and one at 3 of width 1.
            x = end;
        }
    }
    return shape;
}

QImage qrCodeImage(const QString& text, int quietZone)
{
    const auto q = qrEncode(text);
    const int w = q->width;
    QImage img(w + 2 * quietZone, w + 2 * quietZone, QImage::Format_Mono);
    img.setColor(0, qRgb(255, 255, 255));
    img.setColor(1, qRgb(0, 0, 0));
    // A new QImage has undefined pixels. Filling with index 0 makes the margin and the light
    // modules white, so the loop sets only dark ones.
    img.fill(0);
    for (int y = 0; y < w; ++y) {
        for (int x = 0; x < w; ++x) {
            if (q->data[y * w + x] & 1)
                img.setPixel(x + quietZone, y + quietZone, 1);
        }
    }
    return img;
}

} // namespace kiv::platform::report
