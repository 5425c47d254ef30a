/*
 * Applies column layouts stored in the database to a grid. leTelas reads the rows of one table in
 * `posicao` order, and aplicaTelas turns that list into field settings and grid columns, taking
 * the title, width, mask and order only where `passos` asks for them. The order of the list is the
 * order of the columns unless the position step is off.
 */
#include "shell/ui/Telas.h"

#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/EditMask.h"

#include <QFontMetrics>

namespace kiv::shell::ui {

using platform::db::Field;
using platform::db::FieldType;

QList<TelaColuna> leTelas(platform::db::Query& qryTelas, const QString& tabela)
{
    // The query is reused between calls, so it is closed before its SQL changes; it is left open
    // on return.
    qryTelas.close();
    qryTelas.setSql(QStringLiteral("select * from telas where tabela= :tabela order by posicao"));
    qryTelas.setParam(QStringLiteral("tabela"), tabela);
    qryTelas.open();
    QList<TelaColuna> out;
    for (qryTelas.first(); !qryTelas.eof(); qryTelas.next()) {
        TelaColuna c;
        c.campo = qryTelas.fieldByName(QStringLiteral("campo")).asString().trimmed();
        c.campo_exibicao = qryTelas.fieldByName(QStringLiteral("campo_exibicao")).asString();
        c.largura = qryTelas.fieldByName(QStringLiteral("largura")).asInteger();
        c.mascara = qryTelas.fieldByName(QStringLiteral("mascara")).asString();
        out.append(c);
    }
    return out;
}

namespace {

// Text fields take the mask for editing and for display, numeric ones take it as a display format,
// and other types ignore it.
void aplicaMascara(Field& field, const QString& mascara)
{
    switch (field.dataType()) {
    case FieldType::String: {
        field.setEditMask(mascara);
        if (mascara.isEmpty()) {
            // Removes the handler a previous layout may have set, which would go on formatting
            // with the old mask.
            field.onGetText = nullptr;
            break;
        }
        // The mask also formats the text shown.
        const platform::ui::EditMask mask(mascara);
        // The mask is captured by value because the handler outlives this function. A null field
        // keeps the text it was given.
        field.onGetText = [mask](const Field& f, QString& text, bool) {
            if (!f.isNull())
                text = mask.display(f.asString());
        };
        break;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Decimal:   // numbers read from the database's numeric type
        field.setDisplayFormat(mascara);
        break;
    default:
        break;
    }
}

} // namespace

void aplicaTelas(platform::ui::DbGrid& grid, platform::db::Dataset& dataset, const QList<TelaColuna>& colunas,
                  TelaPassos passos)
{
    // Hides all fields first, so those the layout doesn't list stay hidden.
    for (Field* f : dataset.fields())
        f->setVisible(false);
    const int charWidth = grid.fontMetrics().averageCharWidth();
    QList<platform::ui::DbGrid::Column> columns;
    QList<Field*> order;
    for (const TelaColuna& c : colunas) {
        // Only a column the dataset really has: the rows come from outside the program.
        Field* f = c.campo.isEmpty() ? nullptr : dataset.findField(c.campo);
        // Compares the fields themselves, so when two rows lead to the same field the first one
        // wins and the second is skipped.
        if (!f || order.contains(f))
            continue;
        f->setVisible(true);
        platform::ui::DbGrid::Column col;
        col.fieldName = f->fieldName();
        if (passos.titulo) {
            col.title = c.campo_exibicao;
            f->setDisplayLabel(c.campo_exibicao);
        }
        // The stored width is in characters: 20 at an average of 7 pixels gives 20 * 7 + 12 = 152
        // pixels. Zero or less leaves the column's default.
        if (passos.largura && c.largura > 0)
            col.width = c.largura * charWidth + 12;
        if (passos.mascara)
            aplicaMascara(*f, c.mascara);
        order.append(f);
        columns.append(col);
    }
    if (!passos.posicao) {
        // Keep the dataset's own column order.
        std::stable_sort(columns.begin(), columns.end(), [&dataset](const auto& a, const auto& b) {
            return dataset.findField(a.fieldName)->index() < dataset.findField(b.fieldName)->index();
        });
    }
    // Hands over the finished list at once; an empty layout gives the grid an empty list.
    grid.setColumns(columns);
}

} // namespace kiv::shell::ui
