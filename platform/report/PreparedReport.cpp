/*
 * Stores laid-out report pages in a binary file and reads them back. Saving serializes title and
 * pages into one byte block and writes it behind a magic and a version, followed by its hash.
 * Loading checks these in the same order, and only then parses the block, testing counts, numbers
 * and enum values as it goes. Writer and reader must name the same fields in the same order,
 * because the stream carries no field names. Any parsing failure inside the block is raised as
 * Corrupt and leaves load as a ReportError.
 */
#include "platform/report/PreparedReport.h"

#include "platform/decimal/Decimal.h"
#include "platform/report/ReportError.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <cmath>
#include <cstring>

namespace kiv::platform::report {

using kiv::platform::Decimal;

namespace {

// File: magic, format version, the body as one byte block, SHA-256 of the body.
constexpr char kMagic[8] = {'K', 'I', 'V', 'P', 'R', 'E', 'P', '\0'};
// load accepts this number only, so a change to the fields written needs a new one.
constexpr quint32 kVersion = 1;
// Fixes how Qt encodes its own types, so a file does not depend on the Qt release that wrote it.
// Every stream here, reading or writing, must set it.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
constexpr int kMaxPages = 100000;

// Values kept with a text item (the table exports read them); never a stream of QVariant,
// which could build any registered type.
enum class ValueTag : quint8 { None, Text, Number, Integer, Real, Date, Time, DateTime, Boolean };

class Corrupt {}; // thrown inside the reader, turned into the file's message

void writeValue(QDataStream& s, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        s << quint8(ValueTag::None);
        return;
    }
    // Decimal is a custom type without a constant id for the switch, so it is tested before. It is
    // stored as text, which avoids rounding through a double.
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        s << quint8(ValueTag::Number) << v.value<Decimal>().toString();
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Every integer width is stored as 64 bits, so an int 5 reads back as a qint64 5.
        s << quint8(ValueTag::Integer) << qint64(v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        s << quint8(ValueTag::Real) << v.toDouble();
        return;
    case QMetaType::QDate: s << quint8(ValueTag::Date) << v.toDate(); return;
    case QMetaType::QTime: s << quint8(ValueTag::Time) << v.toTime(); return;
    case QMetaType::QDateTime: s << quint8(ValueTag::DateTime) << v.toDateTime(); return;
    case QMetaType::Bool: s << quint8(ValueTag::Boolean) << v.toBool(); return;
    // Any other type is reduced to its string form and comes back as a QString.
    default: s << quint8(ValueTag::Text) << v.toString(); return;
    }
}

// The stream status is not tested here: after a short read it stays failed, and the next
// readNumber in readItem throws. A tag outside the enum falls out of the switch and throws.
QVariant readValue(QDataStream& s)
{
    quint8 tag = 0;
    s >> tag;
    switch (static_cast<ValueTag>(tag)) {
    case ValueTag::None: return {};
    case ValueTag::Text: { QString t; s >> t; return t; }
    case ValueTag::Number: {
        QString t;
        s >> t;
        const auto d = Decimal::tryParse(t);
        if (!d)
            throw Corrupt();
        return QVariant::fromValue(*d);
    }
    case ValueTag::Integer: { qint64 i = 0; s >> i; return QVariant::fromValue(i); }
    case ValueTag::Real: { double d = 0; s >> d; return d; }
    case ValueTag::Date: { QDate d; s >> d; return d; }
    case ValueTag::Time: { QTime t; s >> t; return t; }
    case ValueTag::DateTime: { QDateTime t; s >> t; return t; }
    case ValueTag::Boolean: { bool b = false; s >> b; return b; }
    }
    throw Corrupt();
}

void check(const QDataStream& s)
{
    if (s.status() != QDataStream::Ok)
        throw Corrupt();
}

double readNumber(QDataStream& s)
{
    double d = 0;
    s >> d;
    check(s);
    // isfinite is needed beside the limit because NaN compares false with everything and would
    // pass it.
    if (!std::isfinite(d) || std::abs(d) > 1e7)
        throw Corrupt();
    return d;
}

QRectF readRect(QDataStream& s)
{
    // Separate declarations are read from left to right. As constructor arguments the four reads
    // would have no fixed order, and x could receive the height.
    const double x = readNumber(s), y = readNumber(s), w = readNumber(s), h = readNumber(s);
    return QRectF(x, y, w, h);
}

void writeRect(QDataStream& s, const QRectF& r)
{
    s << r.x() << r.y() << r.width() << r.height();
}

// A count that the rest of the body can hold: every entry takes at least one byte.
qint32 readCount(QDataStream& s, qint64 limit)
{
    qint32 n = 0;
    s >> n;
    check(s);
    // The count is checked before callers reserve memory for it: one million bars claimed with 10
    // bytes left is refused here.
    if (n < 0 || n > limit || n > s.device()->bytesAvailable())
        throw Corrupt();
    return n;
}

// Must mirror readItem field by field. A field added to one side alone shifts everything read
// after it.
void writeItem(QDataStream& s, const RenderedItem& it)
{
    s << quint8(it.kind);
    writeRect(s, it.rect);
    s << it.objectName << it.text;
    writeValue(s, it.value);
    s << it.font.family << it.font.size << it.font.bold << it.font.italic << it.font.underline;
    s << qint32(it.align.toInt()) << it.wordWrap << it.color << it.background << it.padding << qint32(it.frame)
      << it.frameWidth << it.lineWidth << it.fill;
    // Stays empty for an item without a picture, which readItem takes as no image.
    QByteArray png;
    if (!it.image.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!it.image.save(&buffer, "PNG"))
            throw ReportError(QStringLiteral("Não foi possível gravar a imagem do objeto \"%1\"").arg(it.objectName));
    }
    s << png << it.keepAspect;
    // A flag tells whether a shape follows, since the pointer may be null.
    s << bool(it.shape);
    if (it.shape) {
        s << it.shape->size.width() << it.shape->size.height() << qint32(it.shape->bars.size());
        for (const QRectF& bar : it.shape->bars)
            writeRect(s, bar);
    }
    s << it.keepSquare << qint32(it.band) << quint8(it.bandType);
}

RenderedItem readItem(QDataStream& s)
{
    RenderedItem it;
    quint8 kind = 0;
    s >> kind;
    check(s);
    // Checked before the cast, so no item carries a kind beyond the last enumerator. The band type
    // below is treated the same way.
    if (kind > quint8(RenderedItem::Kind::Shape))
        throw Corrupt();
    it.kind = static_cast<RenderedItem::Kind>(kind);
    it.rect = readRect(s);
    s >> it.objectName >> it.text;
    it.value = readValue(s);
    s >> it.font.family;
    it.font.size = readNumber(s);
    if (it.font.size <= 0 || it.font.size > 1000) // points
        throw Corrupt();
    s >> it.font.bold >> it.font.italic >> it.font.underline;
    qint32 align = 0, frame = 0;
    s >> align >> it.wordWrap >> it.color >> it.background;
    it.align = Qt::Alignment::fromInt(align);
    it.padding = readNumber(s);
    s >> frame;
    if (frame < FrameNone || frame > FrameAll)
        throw Corrupt();
    it.frame = frame;
    it.frameWidth = readNumber(s);
    it.lineWidth = readNumber(s);
    s >> it.fill;
    QByteArray png;
    s >> png;
    // An interrupted read leaves png empty, which would pass for an item without a picture, so the
    // status is tested first.
    check(s);
    if (!png.isEmpty()) {
        it.image = QImage::fromData(png, "PNG");
        if (it.image.isNull())
            throw Corrupt();
    }
    s >> it.keepAspect;
    bool shape = false;
    s >> shape;
    check(s);
    if (shape) {
        auto bc = std::make_shared<BarcodeShape>();
        // Width and height are read into names first to fix their order, as in readRect.
        const double w = readNumber(s), h = readNumber(s);
        bc->size = QSizeF(w, h);
        const qint32 bars = readCount(s, 1000000);
        bc->bars.reserve(bars);
        for (qint32 i = 0; i < bars; ++i)
            bc->bars.append(readRect(s));
        it.shape = std::move(bc);
    }
    qint32 band = 0;
    quint8 bandType = 0;
    s >> it.keepSquare >> band >> bandType;
    check(s);
    if (bandType > quint8(BandType::Child))
        throw Corrupt();
    it.band = band;
    it.bandType = static_cast<BandType>(bandType);
    return it;
}

// Builds the block in memory because save needs its full length and hash. Each page writes its
// measures and item count, then its items.
QByteArray body(const QString& title, const QList<RenderedPage>& pages)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(kStreamVersion);
    s << title << qint32(pages.size());
    for (const RenderedPage& p : pages) {
        s << p.size.width() << p.size.height() << p.margins.left() << p.margins.top() << p.margins.right()
          << p.margins.bottom() << qint32(p.columns) << p.charWidth << p.lineHeight << qint32(p.items.size());
        for (const RenderedItem& it : p.items)
            writeItem(s, it);
    }
    return out;
}

} // namespace

// Copies every page, so the result no longer needs the document or its data.
PreparedReport PreparedReport::capture(ReportDocument& document)
{
    PreparedReport out;
    out.m_title = document.title();
    const int n = document.pageCount();
    out.m_pages.reserve(n);
    for (int i = 0; i < n; ++i)
        out.m_pages.append(document.renderPage(i));
    return out;
}

QSizeF PreparedReport::pageSize(int page)
{
    return renderPage(page).size;
}

RenderedPage PreparedReport::renderPage(int page)
{
    // Pages count from 0 in code and from 1 in the message: asking for page 3 of 3 reports that
    // page 4 does not exist.
    if (page < 0 || page >= m_pages.size())
        throw ReportError(QStringLiteral("Página %1 não existe (o relatório tem %2)").arg(page + 1).arg(m_pages.size()));
    return m_pages.at(page);
}

void PreparedReport::save(QIODevice& device) const
{
    // Built before anything is written, so a picture that cannot be encoded throws with the device
    // untouched.
    const QByteArray data = body(m_title, m_pages);
    QDataStream s(&device);
    s.setVersion(kStreamVersion);
    s.writeRawData(kMagic, sizeof kMagic);
    // The stream puts the length before the block, which lets load read it whole. The hash after
    // it is raw, always 32 bytes, and covers the block only.
    s << kVersion << data;
    const QByteArray hash = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    s.writeRawData(hash.constData(), static_cast<int>(hash.size()));
    if (s.status() != QDataStream::Ok)
        throw ReportError(QStringLiteral("Não foi possível gravar o relatório preparado"));
}

void PreparedReport::save(const QString& path) const
{
    const QDir dir = QFileInfo(path).absoluteDir();
    if (!dir.exists() && !QDir().mkpath(dir.absolutePath()))
        throw ReportError(QStringLiteral("Não foi possível criar a pasta \"%1\"").arg(dir.absolutePath()));
    // QSaveFile writes to a temporary file and commit puts it in place. If save throws, the
    // destructor discards the temporary and the earlier file remains.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(path, file.errorString()));
    save(file);
    if (!file.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(path, file.errorString()));
}

PreparedReport PreparedReport::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Não foi possível abrir o relatório preparado \"%1\": %2").arg(path, file.errorString()));
    return load(file, path);
}

PreparedReport PreparedReport::load(QIODevice& device, const QString& name)
{
    const QString shown = name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name);
    const auto damaged = [&] {
        return ReportError(QStringLiteral("Relatório preparado%1 incompleto ou danificado").arg(shown));
    };
    char magic[sizeof kMagic] = {};
    QDataStream s(&device);
    s.setVersion(kStreamVersion);
    // A file shorter than the magic is also reported as not being a prepared report.
    if (s.readRawData(magic, sizeof magic) != sizeof magic || std::memcmp(magic, kMagic, sizeof magic) != 0)
        throw ReportError(QStringLiteral("O arquivo%1 não é um relatório preparado").arg(shown));
    quint32 version = 0;
    s >> version;
    if (s.status() != QDataStream::Ok)
        throw damaged();
    // Tested before the block is read, so a file of another version gets its own message and not
    // the one about damage.
    if (version != kVersion)
        throw ReportError(QStringLiteral("Relatório preparado%1 de versão %2, não suportada").arg(shown).arg(version));
    QByteArray data;
    s >> data;
    QByteArray hash(32, '\0');
    // The order matters: the hash is compared only once all 32 bytes are read. Bytes after it also
    // count as damage.
    if (s.status() != QDataStream::Ok || s.readRawData(hash.data(), 32) != 32 || !device.atEnd()
        || QCryptographicHash::hash(data, QCryptographicHash::Sha256) != hash)
        throw damaged();

    PreparedReport out;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QDataStream b(&buffer);
    b.setVersion(kStreamVersion);
    // The hash shows that the block is unchanged, not that its values are in range, so each is
    // still checked while parsing.
    try {
        b >> out.m_title;
        const qint32 pages = readCount(b, kMaxPages);
        out.m_pages.reserve(pages);
        for (qint32 p = 0; p < pages; ++p) {
            RenderedPage page;
            const double w = readNumber(b), h = readNumber(b);
            if (w <= 0 || h <= 0)
                throw Corrupt();
            page.size = QSizeF(w, h);
            const double ml = readNumber(b), mt = readNumber(b), mr = readNumber(b), mb = readNumber(b);
            page.margins = QMarginsF(ml, mt, mr, mb);
            qint32 columns = 0;
            b >> columns;
            page.columns = columns;
            page.charWidth = readNumber(b);
            page.lineHeight = readNumber(b);
            // With 0 columns the character width and line height may be zero; with any columns
            // both must be positive.
            if (columns < 0 || (columns > 0 && (page.charWidth <= 0 || page.lineHeight <= 0)))
                throw Corrupt();
            const qint32 items = readCount(b, 10000000);
            page.items.reserve(items);
            for (qint32 i = 0; i < items; ++i)
                page.items.append(readItem(b));
            out.m_pages.append(std::move(page));
        }
        // Catches a failed read that no later check has seen. Bytes left over mean that the fields
        // did not line up with the block.
        check(b);
        if (!b.atEnd())
            throw Corrupt();
    } catch (const Corrupt&) {
        throw damaged();
    }
    return out;
}

} // namespace kiv::platform::report
