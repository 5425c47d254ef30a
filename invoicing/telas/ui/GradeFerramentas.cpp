/*
 * Builds the grids, fills them from a query and moves the query when the user changes row. Cells
 * are placed by position, so novaGrade and preencheGrade must get the same column list. Grid row n
 * stands for record n + 1, which holds only while the query keeps the rows and order it had when
 * the grid was filled.
 */
#include "invoicing/telas/ui/GradeFerramentas.h"

#include "platform/db/Field.h"

#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>

namespace kiv::invoicing::telas::ui {

QTableWidget* novaGrade(QWidget* pai, const char* nome, std::span<const ColunaGrade> colunas)
{
    auto* g = new QTableWidget(0, int(colunas.size()), pai);
    g->setObjectName(QString::fromLatin1(nome));
    QStringList titulos;
    for (const ColunaGrade& c : colunas)
        titulos << QString::fromUtf8(c.titulo);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setDefaultSectionSize(22);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QString textoCampo(const platform::db::Query& q, const QString& campo, const QString& formato)
{
    const auto* f = q.findField(campo);
    if (!f || f->isNull())
        return {};
    if (f->dataType() == platform::db::FieldType::Date)
        return f->asDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Only this exact format changes the text: 1234.5 becomes "1.234,50" whatever the system's
    // locale.
    if (formato == QLatin1String("#,##0.00") && f->isNumeric())
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(f->asFloat(), 'f', 2);
    return f->asString().trimmed();
}

void preencheGrade(QTableWidget* grade, platform::db::Query& q, std::span<const ColunaGrade> colunas)
{
    // Without the blocker, filling would fire currentCellChanged, and the handler set by ligaGrade
    // would move the query in the middle of the loop.
    const QSignalBlocker bloqueio(grade);
    grade->setRowCount(0);
    if (!q.isActive())
        return;
    grade->setRowCount(q.recordCount());
    int linha = 0;
    for (q.first(); !q.eof(); q.next(), ++linha) {
        int coluna = 0;
        for (const ColunaGrade& c : colunas) {
            auto* item = new QTableWidgetItem(textoCampo(q, QString::fromLatin1(c.campo), QString::fromLatin1(c.formato)));
            // A column with a format is aligned right, whatever its text.
            if (c.formato[0])
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grade->setItem(linha, coluna++, item);
        }
    }
    // The signals are still blocked, so the query is put on its first record by hand to match the
    // cell selected next.
    q.first();
    if (grade->rowCount() > 0)
        grade->setCurrentCell(0, 0);
}

void ligaGrade(QTableWidget* grade, platform::db::Query& q)
{
    // The query is captured by reference and must outlive the grid, whose destruction ends the
    // connection.
    QObject::connect(grade, &QTableWidget::currentCellChanged, grade, [&q](int linhaAtual) {
        // The row is -1 when the grid has no current cell.
        if (q.isActive() && linhaAtual >= 0 && linhaAtual < q.recordCount())
            q.setRecNo(linhaAtual + 1);
    });
}

} // namespace kiv::invoicing::telas::ui
