// What a user types as a number, and the bounds of the values a document holds: one reader of the
// shop's format and one table of value kinds, for the window at the field and the logic before it
// writes.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::shell {

using platform::Decimal;

// A number read, or why it was not.
struct LeituraNumero {
    std::optional<Decimal> valor;
    QString motivo;   // for the user, naming no field: "… não é um número …"
    [[nodiscard]] bool ok() const { return valor.has_value(); }
};

// The shop's format: "," separates the decimals and "." groups thousands ("1.234,56", "-12,5");
// blanks around are ignored; no exponent, no letters, no currency sign; a sign ("-" or "+") only
// when `aceitaSinal`. A text with points and no comma: groups of three digits after the first
// ("1.234", "12.345.678") are thousands; a single point followed by one, two or more than three
// digits ("10.50", "1.5", "0.0005") is the decimal separator, as a numeric keypad types it. An
// empty text is refused (the caller decides when empty means zero).
[[nodiscard]] LeituraNumero leNumero(QStringView texto, bool aceitaSinal = false);

// How many digits a value may hold: before and after the decimal separator.
struct Precisao {
    int inteiros = 13;
    int casas = 2;
};

enum class TipoValor {
    Quantidade,           // > 0
    QuantidadeDevolucao,  // ≠ 0: a negative quantity returns or corrects, where the document allows it
    QuantidadeContada,    // ≥ 0: a count, a conference, a stock level
    PrecoUnitario,        // ≥ 0
    ValorTitulo,          // > 0: a title, an instalment
    Valor,                // ≥ 0: freight, insurance, other costs, a payment
    DescontoPercentual,   // 0 to 100 %
    DescontoValor,        // 0 to the line's or sale's total (the limit)
    Vale,                 // 0 to the voucher's value (the limit)
};

// One row of the table: the bounds and the precision of the column the kind is stored in.
struct RegraValor {
    TipoValor tipo;
    const char* nome;
    bool aceitaNegativo;
    bool aceitaZero;
    std::optional<Decimal> maximo;   // fixed upper bound (100 for a percentage)
    bool maximoDoChamador;           // bounded by a value the caller gives (line total, voucher)
    Precisao precisao;               // numeric(15,2) amounts, numeric(15,4) quantities and prices, numeric(9,4) rates
};

[[nodiscard]] const QList<RegraValor>& regrasValor();
[[nodiscard]] const RegraValor& regraValor(TipoValor tipo);

// The check of one value: the message naming `campo` ("O campo Quantidade precisa ser maior que
// zero."), or nothing when it holds. `limite` is the bound of a discount in money or a voucher;
// `precisao` the column's own when it differs from the kind's (precisaoColuna).
[[nodiscard]] std::optional<QString> checaValor(TipoValor tipo, const QString& campo, const Decimal& valor,
                                                const std::optional<Decimal>& limite = std::nullopt,
                                                const std::optional<Precisao>& precisao = std::nullopt);

// A typed text read and checked: the value, or the message naming `campo`.
struct ValorLido {
    std::optional<Decimal> valor;
    QString mensagem;
    [[nodiscard]] bool ok() const { return valor.has_value(); }
};
[[nodiscard]] ValorLido leValor(TipoValor tipo, const QString& campo, QStringView texto,
                                const std::optional<Decimal>& limite = std::nullopt,
                                const std::optional<Precisao>& precisao = std::nullopt);

// The precision of a numeric column as the catalogue has it; nothing when the column is not a
// sized numeric (or does not exist).
[[nodiscard]] std::optional<Precisao> precisaoColuna(platform::db::Connection& conexao, const QString& tabela,
                                                     const QString& coluna);

} // namespace kiv::shell
