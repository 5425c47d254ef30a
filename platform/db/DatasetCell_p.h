// The field's read of the current row's cell (internal: Field.cpp).
#pragma once

#include "platform/db/Dataset.h"

#include <libpq-fe.h>

#include <cstring>

namespace kiv::platform::db {

[[gnu::always_inline]] inline Dataset::CellRef Dataset::cell(const Field& field) const
{
    if (m_activeOverride == -1 && m_state == DatasetState::Browse && field.m_column >= 0 && field.m_index >= 0
        && static_cast<size_t>(m_cur) < m_view.size()) {
        // A null cell reads as an empty text: only an empty one needs the null test. A text cell ends at its
        // first zero byte (the server's text holds none), which is cheaper to find than to ask for.
        const auto direct = [this, column = field.m_column](int row) {
            const char* data = PQgetvalue(m_directCells, row, column);
            if (!m_directText)
                return CellRef{nullptr, data, PQgetlength(m_directCells, row, column),
                               *data == '\0' && PQgetisnull(m_directCells, row, column)};
            if (*data == '\0')
                return CellRef{nullptr, data, 0, PQgetisnull(m_directCells, row, column) != 0};
            return CellRef{nullptr, data, static_cast<int>(std::strlen(data)), false};
        };
        if (m_directRows && m_directCells)
            return direct(m_cur);
        const Record& r = m_records[static_cast<size_t>(m_view[static_cast<size_t>(m_cur)])];
        if (!r.values && r.source >= 0) {
            if (m_directCells)
                return direct(r.source);
            const SourceCell s = sourceCell(r.source, field.m_column);
            return CellRef{nullptr, s.data, s.length, !s.present};
        }
    }
    return anyCell(field);
}

[[gnu::always_inline]] inline const char* Dataset::directText(const Field& field) const
{
    if (m_directRows && m_directText && m_activeOverride == -1 && m_state == DatasetState::Browse
        && field.m_column >= 0 && field.m_index >= 0 && static_cast<size_t>(m_cur) < m_view.size())
        return PQgetvalue(m_directCells, m_cur, field.m_column);
    return nullptr;
}

} // namespace kiv::platform::db
