// The import of a product list and of a tax table per NCM from a spreadsheet grid (row 0 holds the
// column titles and is never imported). Each import runs in one transaction: every row is checked
// before anything is written, and a row that is refused or fails leaves nothing of the file behind.
#pragma once

#include "conf-tool/importa/Planilha.h"
#include "platform/decimal/Decimal.h"

#include <QDateTime>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::conf_tool::importa {

// The rows refused, each message naming its sheet line; nothing was written.
class ErroImportacaoPlanilha : public std::runtime_error {
public:
    explicit ErroImportacaoPlanilha(const QStringList& linhas)
        : std::runtime_error(linhas.join(QLatin1Char('\n')).toStdString()), m_linhas(linhas) {}
    [[nodiscard]] const QStringList& linhas() const { return m_linhas; }
    [[nodiscard]] QString mensagem() const { return m_linhas.join(QLatin1Char('\n')); }

private:
    QStringList m_linhas;
};

struct ResultadoPlanilha {
    int gravadas = 0;    // products created, or classifications changed
    int ignoradas = 0;   // codes already stored, or NCMs matching no single classification
};

// Column I of the product sheet: "500" when its characters 2 and 3 are "60", else "102".
[[nodiscard]] QString situacaoTributaria(const QString& origemCst);
// A numeric cell as the grid shows it ("1.234,56", "12,5", empty as 0); nothing when it is no number.
[[nodiscard]] std::optional<platform::Decimal> numeroDaCelula(const QString& texto);
// A percentage cell: trimmed, its first "%" removed, then as a number ("12,5%" → 12.5).
[[nodiscard]] std::optional<platform::Decimal> percentualDaCelula(const QString& texto);

// Creates every product whose code is not stored yet, with its group, brand and stock row; the
// quantity goes in through the stock routine (a correction by `idUsuario` at `agora`).
ResultadoPlanilha importaProdutos(platform::db::Connection& conn, const Grade& grade, int idUsuario,
                                  const QDateTime& agora);

// Per NCM: the tax situation of its products, the CEST of its classification and the four output
// percentages of its "RS" row.
ResultadoPlanilha importaNcm(platform::db::Connection& conn, const Grade& grade);

} // namespace kiv::conf_tool::importa
