// The first worksheet of a spreadsheet file as text, the way the import grids hold it: one list of cell
// texts per sheet row, numbers written with the decimal comma. The file is read by a reader process of its
// own, within its memory and time limits.
#pragma once

#include "conf-tool/importa/LinhasLidas.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace kiv::conf_tool::importa {

// A file that cannot be read as a spreadsheet; the message is for the user.
class ErroPlanilha : public std::runtime_error {
public:
    explicit ErroPlanilha(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
    [[nodiscard]] QString mensagem() const { return QString::fromStdString(what()); }
};

// Row i holds sheet row i + 1, up to its last cell that holds anything (an empty row has no cell): a sheet
// with one far cell takes that cell, not the rectangle up to it.
using Grade = QList<QStringList>;

// ".xlsx" through its zipped XML, ".xls" through the old binary format; anything else is refused. Raises
// ErroPlanilha, also when the reader stops on a fault or a limit.
[[nodiscard]] Grade lePlanilha(const QString& caminho, const LimitesLeitor& limites = {});
// What the reader process runs: the same, read in this process.
[[nodiscard]] Grade leNestePrograma(const QString& caminho);
[[nodiscard]] Grade leXlsx(const QString& caminho);
[[nodiscard]] Grade leXls(const QString& caminho);
// The grid as records of texts, one per row.
void escreveGrade(const Grade& g, QIODevice& saida);

// A number cell as the grid shows it: "12,5", "1500", never an exponent.
[[nodiscard]] QString textoDoNumero(double valor);

} // namespace kiv::conf_tool::importa
