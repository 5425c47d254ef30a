// The read of a result's cells by the fields and the query (internal: Field.cpp, Query.cpp).
#pragma once

#include "platform/db/Dataset.h"

#include <libpq-fe.h>

#include <cstring>

namespace kiv::platform::db {

namespace detail {

constexpr unsigned int kOidFixedWidth = 1042;   // PostgreSQL's bpchar: char(n)

// The length of a field's cell as the field reads it. char(n) comes padded with blanks to its width,
// which the server's own comparisons of it ignore: the field reads the text without them, so a code
// shows, compares and looks up as typed wherever it is read.
[[gnu::always_inline]] inline int cellLength(const Field& field, const char* data, int length)
{
    if (field.typeOid() == kOidFixedWidth)
        while (length > 0 && data[length - 1] == ' ')
            --length;
    return length;
}

} // namespace detail

[[gnu::always_inline]] inline Dataset::SourceCell Dataset::resultCell(const pg_result* result, int row, int column,
                                                                       bool text)
{
    const char* data = PQgetvalue(result, row, column);
    if (!text)
        return {data, PQgetlength(result, row, column), *data != '\0' || !PQgetisnull(result, row, column)};
    if (*data == '\0')
        return {data, 0, !PQgetisnull(result, row, column)};
    return {data, static_cast<int>(std::strlen(data)), true};
}

[[gnu::always_inline]] inline Dataset::CellRef Dataset::cell(const Field& field) const
{
    if (m_activeOverride == -1 && m_state == DatasetState::Browse && field.m_column >= 0 && field.m_index >= 0
        && static_cast<size_t>(m_cur) < m_view.size()) {
        const auto direct = [this, &field](int row) {
            const SourceCell s = resultCell(m_directCells, row, field.m_column, m_directText);
            return CellRef{nullptr, s.data, detail::cellLength(field, s.data, s.length), !s.present};
        };
        if (m_directRows && m_directCells)
            return direct(m_cur);
        const Record& r = m_records[static_cast<size_t>(m_view[static_cast<size_t>(m_cur)])];
        if (!r.values && r.source >= 0) {
            if (m_directCells)
                return direct(r.source);
            const SourceCell s = sourceCell(r.source, field.m_column);
            return CellRef{nullptr, s.data, detail::cellLength(field, s.data, s.length), !s.present};
        }
    }
    return anyCell(field);
}

[[gnu::always_inline]] inline const char* Dataset::directText(const Field& field) const
{
    if (m_directRows && m_directText && m_activeOverride == -1 && m_state == DatasetState::Browse
        && field.m_column >= 0 && field.m_index >= 0 && static_cast<size_t>(m_cur) < m_view.size()
        && field.typeOid() != detail::kOidFixedWidth)
        return PQgetvalue(m_directCells, m_cur, field.m_column);
    return nullptr;
}

} // namespace kiv::platform::db
