// Grid layouts kept in the table `telas`: which columns of a look-up's dataset show, in which
// order, with which titles, widths and masks.
#pragma once

#include <QList>
#include <QString>

namespace kiv::platform::db {
class Dataset;
class Query;
}

namespace kiv::platform::ui {
class DbGrid;
}

namespace kiv::shell::ui {

struct TelaColuna {
    QString campo;            // a column of the window's dataset (checked before use)
    QString campo_exibicao;   // title
    int largura = 0;          // characters
    QString mascara;          // edit mask of a text column, display format of a number
};

// Which settings of a row a window applies.
struct TelaPassos {
    bool largura = true;
    bool posicao = true;
    bool titulo = true;
    bool mascara = true;
};

// The rows of one screen key in `posicao` order, read through the shared `qryTelas`.
[[nodiscard]] QList<TelaColuna> leTelas(platform::db::Query& qryTelas, const QString& tabela);

// Shows exactly the configured columns of the dataset in the grid. A row naming a column the
// dataset does not have is skipped silently; with no rows the grid shows no column.
void aplicaTelas(platform::ui::DbGrid& grid, platform::db::Dataset& dataset, const QList<TelaColuna>& colunas,
                  TelaPassos passos = {});

} // namespace kiv::shell::ui
