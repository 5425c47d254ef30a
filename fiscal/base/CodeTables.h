// Generic code-table lookups behind every enumeration conversion of the fiscal documents.
#pragma once

#include "fiscal/base/EZUDaException.h"

#include <QAnyStringView>
#include <QString>
#include <QUtf8StringView>
#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace kiv::fiscal::detail {

inline QString latin(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
// Whether the text equals a table's code, compared without making a string of the code.
inline bool igualAoCodigo(QStringView text, std::string_view code, Qt::CaseSensitivity cs)
{
    const auto completa = [&] {
        return QAnyStringView::compare(text, QUtf8StringView(code.data(), qsizetype(code.size())), cs) == 0;
    };
    const auto minuscula = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (text.size() == qsizetype(code.size())) {
        // ASCII against ASCII by hand, position by position (tables are walked per value); a code
        // or text with other characters (some fold to ASCII letters) goes to the full comparison.
        const QChar* d = text.data();
        for (std::size_t i = 0; i < code.size(); ++i) {
            const char16_t c = char16_t(static_cast<unsigned char>(code[i]));
            const char16_t t = d[i].unicode();
            if (c >= 0x80 || t >= 0x80)
                return completa();
            if (t != c && (cs == Qt::CaseSensitive || minuscula(t) != minuscula(c)))
                return false;
        }
        return true;
    }
    // An ASCII code equals only a text of as many units, in either case mode.
    for (const char c : code)
        if (static_cast<unsigned char>(c) >= 0x80)
            return completa();
    return false;
}

// Strict style: the code of a member is the text at its ordinal; reading wants an exact,
// case-sensitive, untrimmed match and the first equal entry wins.
template <typename E, std::size_t N>
QString strictToStr(E value, const std::array<std::string_view, N>& table)
{
    const auto i = static_cast<std::size_t>(value);
    return i < N ? latin(table[i]) : QString();
}

// The texts of a table's codes, made once: a code handed out is a shared copy, not a new string (a writer asks
// for one in every field of every item).
template <const auto& Table>
const auto& textosDosCodigos()
{
    static const auto textos = [] {
        std::array<QString, std::tuple_size_v<std::decay_t<decltype(Table)>>> t;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if constexpr (std::is_convertible_v<decltype(Table[i]), std::string_view>)
                t[i] = latin(Table[i]);
            else
                t[i] = latin(Table[i].code);
        }
        return t;
    }();
    return textos;
}

// strictToStr over a table of static storage, without making the text again.
template <const auto& Table, typename E>
QString strictToStr(E value)
{
    const auto i = static_cast<std::size_t>(value);
    const auto& textos = textosDosCodigos<Table>();
    return i < textos.size() ? textos[i] : QString();
}

template <typename E, std::size_t N>
bool strictTryFrom(const QString& text, E& out, const std::array<std::string_view, N>& table)
{
    for (std::size_t i = 0; i < N; ++i)
        if (igualAoCodigo(text, table[i], Qt::CaseSensitive)) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// `message` holds one "%s" for the offending text.
inline QString fillMessage(const char* message, const QString& text)
{
    QString m = QString::fromUtf8(message);
    const qsizetype at = m.indexOf(QLatin1String("%s"));
    if (at >= 0)
        m.replace(at, 2, text);
    return m;
}

template <typename E, std::size_t N>
E strictFrom(const QString& text, const std::array<std::string_view, N>& table, const char* message)
{
    E out{};
    if (!strictTryFrom(text, out, table))
        throw EZUDaException(fillMessage(message, text));
    return out;
}

// Lenient style: rows scanned in order; reading ignores case, the last matching row wins and
// an unmatched text gives the first row with ok false; writing gives the last row's text.
template <typename E>
struct Row {
    std::string_view code;
    E value;
};

template <typename E, std::size_t N>
QString lenientToStr(E value, const std::array<Row<E>, N>& rows)
{
    QString out;
    for (const auto& r : rows)
        if (r.value == value)
            out = latin(r.code);
    return out;
}

// lenientToStr over rows of static storage, without making the text again.
template <const auto& Rows, typename E>
QString lenientToStr(E value)
{
    std::size_t achada = Rows.size();
    for (std::size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].value == value)
            achada = i;
    return achada < Rows.size() ? textosDosCodigos<Rows>()[achada] : QString();
}

template <typename E, std::size_t N>
E lenientFrom(bool& ok, const QString& text, const std::array<Row<E>, N>& rows)
{
    ok = false;
    E out = rows[0].value;
    for (const auto& r : rows)
        if (igualAoCodigo(text, r.code, Qt::CaseInsensitive)) {
            out = r.value;
            ok = true;
        }
    return out;
}

// Rows of a lenient table made from a strict code table, in member order.
template <typename E, std::size_t N>
constexpr std::array<Row<E>, N> rowsOf(const std::array<std::string_view, N>& table)
{
    std::array<Row<E>, N> rows{};
    for (std::size_t i = 0; i < N; ++i)
        rows[i] = Row<E>{table[i], static_cast<E>(i)};
    return rows;
}

// The two lenient conversions of one enumeration over its rows, written in the namespace where it stands.
#define KIV_CONVERSAO_LENIENTE(ToName, FromName, Enum, rows)                                                  \
    QString ToName(Enum v) { return ::kiv::fiscal::detail::lenientToStr<rows>(v); }                           \
    Enum FromName(bool& ok, const QString& s) { return ::kiv::fiscal::detail::lenientFrom(ok, s, rows); }

} // namespace kiv::fiscal::detail
