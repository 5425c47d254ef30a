// A column type from the short list the structure may use, with its size.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace kiv::platform::schema {

struct DdlToken;

class ColumnType {
public:
    enum class Kind {
        Smallint,
        Integer,
        Bigint,
        Varchar,    // size = length; 0 = unlimited
        Char,       // size = length
        Text,
        Numeric,    // size = precision, scale; size 0 = unconstrained
        Real,
        Double,
        Boolean,
        Date,
        Time,
        Timestamp,
        Bytea,
    };

    ColumnType() = default;
    ColumnType(Kind kind, int size = 0, int scale = 0);

    static ColumnType integer() { return ColumnType(Kind::Integer); }
    static ColumnType varchar(int length) { return ColumnType(Kind::Varchar, length); }
    static ColumnType character(int length) { return ColumnType(Kind::Char, length); }
    static ColumnType text() { return ColumnType(Kind::Text); }
    static ColumnType numeric(int precision = 0, int scale = 0) { return ColumnType(Kind::Numeric, precision, scale); }

    // Reads a type as written in the structure files or as the server prints it
    // (format_type: "character varying(40)", "timestamp without time zone").
    // Empty when the text is not one of the allowed types; `error` then says why.
    [[nodiscard]] static std::optional<ColumnType> fromText(const QString& text, QString* error = nullptr);

    // The same, from tokens at `pos` (advanced past the type); used by the file parser.
    [[nodiscard]] static std::optional<ColumnType> parseTokens(const QList<DdlToken>& tokens, qsizetype& pos,
                                                               QString* error);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] int size() const { return m_size; }
    [[nodiscard]] int scale() const { return m_scale; }

    // The type as DDL text, built only from the kind and the checked sizes.
    [[nodiscard]] QString sql() const;

    // Throws SchemaModelError when a size is out of range (models filled by code).
    void check() const;

    // True when `wanted` holds every value of this type and more, so that this
    // column may be altered to it without losing anything (varchar and numeric only).
    [[nodiscard]] bool canWidenTo(const ColumnType& wanted) const;
    // A binary floating-point column taken to an exact numeric one: its values are converted (to the
    // wanted scale) when every one of them fits.
    [[nodiscard]] bool becomesExact(const ColumnType& wanted) const
    {
        return (m_kind == Kind::Real || m_kind == Kind::Double) && wanted.m_kind == Kind::Numeric;
    }

    bool operator==(const ColumnType&) const = default;

private:
    Kind m_kind = Kind::Integer;
    int m_size = 0;
    int m_scale = 0;
};

} // namespace kiv::platform::schema
