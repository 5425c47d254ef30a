/*
 * Reads an XML data packet into fields and rows, gives access to cells by field name, and writes
 * the packet back. Parsing has two stages: the XML pass collects fields, raw rows and the change
 * log, then a merge pass applies change rows to the records they belong to and removes deleted
 * ones. Callers therefore see only the resulting rows, and saving writes those without row states
 * or a log. A cell without a value is kept apart from one holding an empty text, both in memory
 * and in the file. Malformed input raises IniError.
 */
#include "platform/ini/DataPacket.h"

#include "platform/ini/LocalTextFile.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kiv::platform {

namespace {

// Row states of a packet saved with a pending change log.
constexpr int kStateOriginal = 1;
// These states are tested as bits, so one row can carry several at once.
constexpr int kStateDeleted = 2;
constexpr int kStateModified = 8;

// Holds a row with its state until the whole document is read, since merging needs the complete
// field list and change log.
struct RawRow {
    int state = 0;
    DataPacket::Row values;
};

[[noreturn]] void bad(const QString& why)
{
    throw IniError(QStringLiteral("Not a valid data packet: %1").arg(why));
}

// Text that declares no encoding is UTF-8 by rule; old files wrote the ANSI code page there.
bool declaresEncoding(const QByteArray& xml)
{
    const qsizetype end = xml.indexOf("?>");
    return xml.startsWith("<?xml") && end > 0 && xml.left(end).contains("encoding");
}

} // namespace

// Ignores case and returns the first match, or -1 when there is none.
int DataPacket::fieldIndex(QStringView name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An unknown field, a row out of range, a row shorter than the field list and an unset cell all
// give nullopt; text() turns these into an empty string.
std::optional<QString> DataPacket::value(qsizetype row, QStringView field) const
{
    const int f = fieldIndex(field);
    if (f < 0 || row < 0 || row >= rows.size() || f >= rows[row].size())
        return std::nullopt;
    return rows[row][f];
}

QString DataPacket::text(qsizetype row, QStringView field) const
{
    return value(row, field).value_or(QString());
}

// The new row has one unset cell for each field known at this moment.
qsizetype DataPacket::appendRow()
{
    rows.append(Row(fields.size()));
    return rows.size() - 1;
}

void DataPacket::setValue(qsizetype row, QStringView field, std::optional<QString> v)
{
    const int f = fieldIndex(field);
    if (f < 0)
        throw IniError(QStringLiteral("The data packet has no field \"%1\"").arg(field.toString()));
    if (row < 0 || row >= rows.size())
        throw IniError(QStringLiteral("The data packet has no row %1").arg(row));
    // A row may be older than the last added field; widening it keeps the index below in range.
    rows[row].resize(fields.size());
    rows[row][f] = std::move(v);
}

DataPacket DataPacket::parse(const QByteArray& xml)
{
    QXmlStreamReader reader;
    QString decoded;
    // UTF-8 is tried first because it fails visibly: a byte 0xE7 followed by "a" is no valid
    // sequence, so the whole text is then decoded again as local text.
    if (!declaresEncoding(xml)) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        decoded = utf8(xml);
        if (utf8.hasError())
            decoded = decodeLocalText(xml);
        reader.addData(decoded);
    } else {
        reader.addData(xml);
    }

    DataPacket packet;
    QList<RawRow> raw;
    QList<int> changeLog;
    // Names of the open elements, outermost first. The current element is added only after it has
    // been handled, so during handling the last entry is its parent.
    QStringList path;
    bool sawPacket = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::DTD)
            bad(QStringLiteral("document type declarations are not accepted"));
        if (token == QXmlStreamReader::EndElement) {
            path.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = reader.name().toString();
        const QXmlStreamAttributes attrs = reader.attributes();
        const QString parent = path.isEmpty() ? QString() : path.last();
        if (path.isEmpty()) {
            if (name != u"DATAPACKET")
                bad(QStringLiteral("the root element is %1").arg(name));
            sawPacket = true;
        } else if (name == u"FIELD" && parent == u"FIELDS" && path.size() == 3) {
            // Three open ancestors mean DATAPACKET, METADATA and FIELDS in a well-placed list;
            // fields nested deeper are not taken as columns.
            DataPacketField f;
            f.name = attrs.value(QLatin1String("attrname")).toString();
            f.type = attrs.value(QLatin1String("fieldtype")).toString();
            f.width = attrs.value(QLatin1String("WIDTH")).toInt();
            f.decimals = attrs.value(QLatin1String("DECIMALS")).toInt();
            f.subtype = attrs.value(QLatin1String("SUBTYPE")).toString();
            if (f.name.isEmpty())
                bad(QStringLiteral("a field has no name"));
            packet.fields.append(f);
        } else if (name == u"PARAMS" && parent == u"METADATA") {
            const QStringView log = attrs.value(QLatin1String("CHANGE_LOG"));
            for (const QStringView n : log.split(u' ', Qt::SkipEmptyParts)) {
                bool ok = false;
                changeLog.append(n.toInt(&ok));
                if (!ok)
                    bad(QStringLiteral("the change log is not a list of numbers"));
            }
        } else if (name == u"ROW" && parent == u"ROWDATA") {
            RawRow row;
            // A missing or non-numeric state gives 0, which later counts as an ordinary row.
            row.state = attrs.value(QLatin1String("RowState")).toInt();
            row.values.resize(packet.fields.size());
            for (const QXmlStreamAttribute& a : attrs) {
                if (a.name() == u"RowState")
                    continue;
                // An exact name wins over one that differs in case, so two fields such as "Id" and
                // "ID" each keep their own value. Attributes that match no field are ignored.
                int f = -1;
                for (int i = 0; i < packet.fields.size() && f < 0; ++i)
                    if (packet.fields[i].name == a.name())
                        f = i;
                if (f < 0)
                    f = packet.fieldIndex(a.name());
                if (f >= 0)
                    row.values[f] = a.value().toString();
            }
            raw.append(std::move(row));
        }
        path.append(name);
    }
    // The loop also ends on an error, so broken or cut-off XML is told from a normal end only
    // here.
    if (reader.hasError())
        bad(reader.errorString());
    if (!sawPacket)
        bad(QStringLiteral("it is empty"));

    // A field list may follow the first rows; every row takes the final list's width so a change
    // row never writes past the end of the record it changes.
    for (RawRow& r : raw)
        r.values.resize(packet.fields.size());

    // Which record each change belongs to: CHANGE_LOG holds (record, original record, state)
    // triplets, records numbered from 1 in ROWDATA order. Without it a change follows its record.
    QHash<int, int> originalOf;
    // For example, "4 1 8" says that record 4 changes record 1. The third number is not used,
    // since the row's own state decides, and an incomplete triplet at the end is ignored.
    for (qsizetype i = 0; i + 2 < changeLog.size(); i += 3)
        if (changeLog[i + 1] > 0)
            originalOf.insert(changeLog[i], changeLog[i + 1]);

    // One entry more than there are rows, because record numbers start at 1; -1 marks a record not
    // placed yet.
    QList<qsizetype> slotOf(raw.size() + 1, -1); // record number -> index in packet.rows
    QList<bool> dropped;
    qsizetype lastSlot = -1;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const int record = int(i + 1);
        const RawRow& r = raw[i];
        // State 8 alone is a change to another record. State 9 also has the original bit, so that
        // row starts a record of its own.
        const bool isChange = (r.state & kStateModified) && !(r.state & kStateOriginal);
        if (isChange) {
            const int original = originalOf.value(record, 0);
            // Only earlier records have a slot by now; a log entry that points forward finds -1
            // and is rejected below.
            const qsizetype target = original > 0 && original < slotOf.size() ? slotOf[original] : lastSlot;
            if (target < 0)
                bad(QStringLiteral("a change has no record"));
            // A change row carries just the cells it sets, so an unset cell leaves the record's
            // earlier value in place.
            for (qsizetype f = 0; f < r.values.size(); ++f)
                if (r.values[f])
                    packet.rows[target][f] = r.values[f];
            if (r.state & kStateDeleted)
                dropped[target] = true;
            // The change's own number leads to the same slot, so a change of a change still
            // reaches the first record: with 2 changing 1 and 3 changing 2, all three share slot
            // 0.
            slotOf[record] = target;
            lastSlot = target;
            continue;
        }
        packet.rows.append(r.values);
        // Deleted rows stay in the list during the merge, because removing one now would shift the
        // slots of later records.
        dropped.append((r.state & kStateDeleted) != 0);
        slotOf[record] = packet.rows.size() - 1;
        lastSlot = packet.rows.size() - 1;
    }
    // Going from the back keeps the indexes of dropped in step with the rows still to be visited.
    for (qsizetype i = packet.rows.size() - 1; i >= 0; --i)
        if (dropped[i])
            packet.rows.removeAt(i);
    return packet;
}

// A missing file gives nullopt, while a file that exists but cannot be opened raises IniError, so
// callers can tell the two apart.
std::optional<DataPacket> DataPacket::readFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw IniError(QStringLiteral("Cannot read the file \"%1\": %2").arg(path, file.errorString()));
    return parse(file.readAll());
}

QByteArray DataPacket::toXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    // The declaration written here names UTF-8, so parse() later passes the saved bytes straight
    // to the XML reader.
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    for (const DataPacketField& f : fields) {
        w.writeEmptyElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), f.name);
        w.writeAttribute(QStringLiteral("fieldtype"), f.type);
        // A width the file gave, negative ones included, is written back as it was.
        if (f.width != 0)
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.width));
        if (f.decimals > 0)
            w.writeAttribute(QStringLiteral("DECIMALS"), QString::number(f.decimals));
        if (!f.subtype.isEmpty())
            w.writeAttribute(QStringLiteral("SUBTYPE"), f.subtype);
    }
    w.writeEndElement(); // FIELDS
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    w.writeEndElement(); // METADATA
    w.writeStartElement(QStringLiteral("ROWDATA"));
    for (const Row& row : rows) {
        w.writeEmptyElement(QStringLiteral("ROW"));
        // An unset cell writes no attribute, but an empty text writes an empty one, which keeps
        // the two distinct when read again. Cells beyond the field list have no name and are left
        // out.
        for (qsizetype f = 0; f < fields.size() && f < row.size(); ++f)
            if (row[f])
                w.writeAttribute(fields[f].name, *row[f]);
    }
    w.writeEndElement(); // ROWDATA
    w.writeEndElement(); // DATAPACKET
    w.writeEndDocument();
    return out;
}

void DataPacket::writeFile(const QString& path, FileAccess access) const
{
    writeFileAtomically(path, toXml(), access);
}

} // namespace kiv::platform
