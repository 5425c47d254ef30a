// A field of a dataset: typed access to the current record's value, display properties and events.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>

namespace kiv::platform::db {

class Dataset;

enum class FieldType {
    Unknown,
    String,     // varchar, char, name, uuid, json ...: size() is the declared length (0 = unlimited)
    Memo,       // text without a length
    SmallInt,   // int2
    Integer,    // int4, oid
    LargeInt,   // int8
    Boolean,
    Float,      // float4, float8
    Decimal,    // numeric: exact, size() is the scale and precision() the precision
    Date,
    Time,
    DateTime,   // timestamp (with or without time zone; shown in local time)
    Blob,       // bytea
};

enum class FieldKind {
    Data,          // a column of the statement (or of a memory dataset)
    Calculated,    // computed per record by the dataset's onCalcFields; never stored
    InternalCalc,  // an extra value kept per record, set by code, never written to the database
};

[[nodiscard]] QString fieldTypeName(FieldType type);

class Field {
public:
    Field(Dataset* dataset, QString name, FieldType type, int size, FieldKind kind);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    [[nodiscard]] Dataset* dataset() const { return m_dataset; }
    [[nodiscard]] const QString& fieldName() const { return m_name; }
    [[nodiscard]] int index() const { return m_index; }          // position among the dataset's fields
    [[nodiscard]] FieldType dataType() const { return m_type; }
    [[nodiscard]] FieldKind kind() const { return m_kind; }
    [[nodiscard]] bool isCalculated() const { return m_kind != FieldKind::Data; }
    [[nodiscard]] int size() const { return m_size; }
    [[nodiscard]] int precision() const { return m_precision; }
    void setPrecision(int digits) { m_precision = digits; }
    [[nodiscard]] bool isNumeric() const;

    // Display label: the field name when none was set.
    [[nodiscard]] QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString& label) { m_displayLabel = label; }
    // Numbers: "#,##0.00" and the like; dates: "dd/mm/yyyy", "hh:nn".
    // A change reaches the controls showing the field (the record is not edited by it).
    [[nodiscard]] const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format);
    // Same patterns, used while editing (empty = plain text).
    [[nodiscard]] const QString& editFormat() const { return m_editFormat; }
    void setEditFormat(const QString& format);
    // Input mask for the editors ("99/99/9999;1;_").
    [[nodiscard]] const QString& editMask() const { return m_editMask; }
    void setEditMask(const QString& mask);
    [[nodiscard]] bool isRequired() const { return m_required; }
    void setRequired(bool on) { m_required = on; }
    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    [[nodiscard]] bool isVisible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    [[nodiscard]] int displayWidth() const { return m_displayWidth; }
    void setDisplayWidth(int chars) { m_displayWidth = chars; }
    // Column of the table this field comes from ("" when it is an expression or calculated).
    [[nodiscard]] const QString& originColumn() const { return m_originColumn; }
    [[nodiscard]] unsigned int originTable() const { return m_originTable; }
    [[nodiscard]] int originAttnum() const { return m_originAttnum; }
    [[nodiscard]] unsigned int typeOid() const { return m_typeOid; }
    // Set when the field is a key column of the table written back on post.
    [[nodiscard]] bool isKey() const { return m_key; }
    // True when a value can be assigned now (dataset in edit/insert, field not read-only).
    [[nodiscard]] bool canModify() const;

    // Value of the current record (of the edit buffer while editing).
    [[nodiscard]] QVariant value() const;
    [[nodiscard]] bool isNull() const;
    [[nodiscard]] QString asString() const;      // "" for null; dates "dd/MM/yyyy", decimals with ","
    [[nodiscard]] int asInteger() const;         // 0 for null
    [[nodiscard]] qint64 asInt64() const;
    [[nodiscard]] platform::Decimal asDecimal() const; // exact for numeric columns
    [[nodiscard]] double asFloat() const;
    [[nodiscard]] bool asBoolean() const;
    [[nodiscard]] QDate asDate() const;          // invalid for null
    [[nodiscard]] QDateTime asDateTime() const;
    [[nodiscard]] QTime asTime() const;
    [[nodiscard]] QByteArray asBytes() const;
    // Value before the current edit (the stored record), null on insert.
    [[nodiscard]] QVariant oldValue() const;

    // Setters need the dataset in edit or insert state (or a calculated field during onCalcFields).
    // They run onValidate (which may throw) and then onChange.
    void setValue(const QVariant& value);
    void setAsString(const QString& value);     // parses by the field type: "1.234,56", "31/12/2024"
    void setAsInteger(int value);
    void setAsInt64(qint64 value);
    void setAsDecimal(const platform::Decimal& value);
    void setAsFloat(double value);
    void setAsBoolean(bool value);
    void setAsDate(const QDate& value);
    void setAsDateTime(const QDateTime& value);
    void setAsTime(const QTime& value);
    void setAsBytes(const QByteArray& value);
    void clear();

    // Text for an editor: onGetText(displayText=false), else editFormat, else asString.
    [[nodiscard]] QString text() const;
    // Text for a grid or label: onGetText(displayText=true), else displayFormat, else asString.
    [[nodiscard]] QString displayText() const;
    // Text typed into a control: onSetText when set (it may refuse with abortOperation()), else setAsString.
    void setText(const QString& text);

    // Events. onSetText receives the field and the typed text and assigns what it accepts.
    std::function<void(Field&, const QString& text)> onSetText;
    std::function<void(const Field&, QString& text, bool displayText)> onGetText;
    std::function<void(Field&)> onValidate;     // value already in place; throw to refuse (it is undone)
    std::function<void(Field&)> onChange;

private:
    friend class Dataset;
    [[nodiscard]] QString formatted(const QString& pattern) const;
    void setShownBy(QString& property, const QString& value);
    // The general reads behind the typed ones, for cells that are not a plain text result's
    [[nodiscard]] QString stringOfCell() const;
    [[nodiscard]] QString directString(const char* text) const;
    [[nodiscard]] qint64 int64OfCell() const;
    [[nodiscard]] platform::Decimal decimalOfCell() const;
    [[nodiscard]] double floatOfCell() const;
    [[nodiscard]] QDate dateOfCell() const;
    [[nodiscard]] QDateTime dateTimeOfCell() const;

    Dataset* m_dataset;
    QString m_name;
    FieldType m_type;
    int m_size;
    FieldKind m_kind;
    int m_index = -1;
    int m_column = -1;              // column of the source rows, -1 for fields without one
    int m_precision = 0;
    unsigned int m_typeOid = 0;
    unsigned int m_originTable = 0;
    int m_originAttnum = 0;
    QString m_originColumn;
    QString m_displayLabel;
    QString m_displayFormat;
    QString m_editFormat;
    QString m_editMask;
    int m_displayWidth = 0;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_key = false;
    bool m_declared = false;        // added by code (kept across opens), not taken from a statement
    mutable QString m_text;         // the last text read straight from a result (see directString)
};

} // namespace kiv::platform::db
