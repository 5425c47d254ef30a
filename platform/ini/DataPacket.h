// The client-dataset XML data packet ("api.xml"): a field list, then one ROW element a record.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

#include "platform/ini/LocalTextFile.h"

namespace kiv::platform {

struct DataPacketField {
    QString name;     // attrname
    QString type;     // fieldtype: "i4", "string", "date", "fixed", "boolean", ...
    int width = 0;    // WIDTH, for text
    int decimals = 0; // DECIMALS, for "fixed"
    QString subtype;  // SUBTYPE, as for memo fields

    friend bool operator==(const DataPacketField&, const DataPacketField&) = default;
};

class DataPacket {
public:
    using Row = QList<std::optional<QString>>; // one value a field; nothing for null

    QList<DataPacketField> fields;
    QList<Row> rows;

    // Case-blind, as field names are; -1 when there is no such field.
    [[nodiscard]] int fieldIndex(QStringView name) const;
    [[nodiscard]] std::optional<QString> value(qsizetype row, QStringView field) const;
    // The value's text, empty for null or an unknown field.
    [[nodiscard]] QString text(qsizetype row, QStringView field) const;
    // Appends a row of nulls and returns its index; setValue fills it by field name.
    qsizetype appendRow();
    void setValue(qsizetype row, QStringView field, std::optional<QString> value);

    // Reads a packet. Rows saved with their change log pending (RowState, CHANGE_LOG) are read as the
    // records currently are: deleted ones dropped, changed ones with their changes applied. A
    // document type declaration is refused, so no entity is ever expanded. Raises IniError.
    [[nodiscard]] static DataPacket parse(const QByteArray& xml);
    // nothing when the file is missing; raises IniError when it is not a data packet
    [[nodiscard]] static std::optional<DataPacket> readFile(const QString& path);

    // UTF-8 packet with the change log merged; nulls are left out.
    [[nodiscard]] QByteArray toXml() const;
    // Atomically; raises IniError.
    void writeFile(const QString& path, FileAccess access = FileAccess::Shared) const;
};

} // namespace kiv::platform
