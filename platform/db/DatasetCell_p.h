// The field's read of the current row's cell (internal: Field.cpp).
#pragma once

#include "platform/db/Dataset.h"

#include <libpq-fe.h>

namespace kiv::platform::db {

[[gnu::always_inline]] inline Dataset::CellRef Dataset::cell(const Field& field) const
{
    if (m_activeOverride == -1 && m_state == DatasetState::Browse && field.m_column >= 0 && field.m_index >= 0
        && static_cast<size_t>(m_cur) < m_view.size()) {
        // a null cell reads as an empty text: only an empty one needs the null test
        const auto direct = [this, column = field.m_column](int row) {
            const char* data = PQgetvalue(m_directCells, row, column);
            return CellRef{nullptr, data, PQgetlength(m_directCells, row, column),
                           *data == '\0' && PQgetisnull(m_directCells, row, column)};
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

} // namespace kiv::platform::db
