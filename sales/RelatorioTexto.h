// A report of plain text lines, laid out for a fixed pitch: the line table, its page, its PDF
// file name and its spreadsheet rows.
#pragma once

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringList>

namespace kiv::sales {

struct LayoutTexto {
    bool paisagem = false;
    double alturaBanda = 0;   // millimetres
    int fonte = 8;
};

// Landscape with font 9 once any line passes 80 characters; portrait with font 8 otherwise.
[[nodiscard]] LayoutTexto layoutTexto(const QStringList& linhas);

class RelatorioTexto {
public:
    explicit RelatorioTexto(const QStringList& linhas);
    // The report over the line table ("frxDBPDF", column "linha"), laid out as `layout()`.
    [[nodiscard]] platform::report::Report monta() const;
    [[nodiscard]] const LayoutTexto& layout() const { return m_layout; }
    [[nodiscard]] const platform::report::MemoryDataSource& linhas() const { return m_linhas; }

private:
    platform::report::MemoryDataSource m_linhas;
    LayoutTexto m_layout;
};

// The name chosen in the save dialog with ".pdf" added, unless it already ends so.
[[nodiscard]] QString nomeArquivoPdf(const QString& escolhido);

// The spreadsheet copy: the lines from the third on, under an empty first row (the third line
// lands in row 2). Two lines or fewer: no row.
[[nodiscard]] QStringList linhasPlanilha(const QStringList& linhas);

} // namespace kiv::sales
