// The first worksheet of a spreadsheet file as text, the way the import grids hold it: one list of cell
// texts per sheet row, numbers written with the decimal comma.
#pragma once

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

// Row i holds sheet row i + 1; every row has as many cells as the sheet's last used column.
using Grade = QList<QStringList>;

// ".xlsx" through its zipped XML, ".xls" through the old binary format; anything else is refused.
[[nodiscard]] Grade lePlanilha(const QString& caminho);
[[nodiscard]] Grade leXlsx(const QString& caminho);
[[nodiscard]] Grade leXls(const QString& caminho);

// A number cell as the grid shows it: "12,5", "1500", never an exponent.
[[nodiscard]] QString textoDoNumero(double valor);

} // namespace kiv::conf_tool::importa
