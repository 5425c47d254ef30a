// Rules of the stock sheet's save, the photo file names and the look-up's quote text.
#pragma once

#include "platform/decimal/Decimal.h"
#include "shell/Valores.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kiv::registers::produtos {

using kiv::platform::Decimal;

// What the save checks read from the stock sheet being saved.
struct FichaEstoque {
    QString tipoProduto;
    int idAnp = 0;                 // 0: empty
    QString ativo;
    Decimal estoque;
    Decimal descontoVarejo, descontoVarejoMax;
    Decimal descontoAtacado, descontoAtacadoMax;
};

// A refused save: the alert's title and message, and the field the focus goes back to.
struct RecusaFicha {
    QString titulo;
    QString mensagem;
    QString campo;
};

// The save checks in their order, stopping at the first that fails. `marcaJaCadastrada`: another
// stock row of this product already has the brand (asked only when inserting or changing brand).
// A refused deactivation means the caller sets `ativo` back to "SIM".
[[nodiscard]] std::optional<RecusaFicha> verificaFichaEstoque(const FichaEstoque& ficha, bool marcaJaCadastrada);

// A number typed into one of the sheet's numeric boxes (by its column), read in the shop's format
// and bounded by what the box holds: prices and costs 0 or more, discounts 0 to 100 % (the default
// discounts may be typed negative: leaving their box makes them 0), minimum and reorder point 0 or
// more, the quantity on hand (a correction) and the markups (a price below cost) of either sign;
// each within its column. An empty box reads 0. A column the sheet does not type is taken as it reads.
[[nodiscard]] shell::ValorLido leCampoFicha(const QString& coluna, QStringView texto);

// The same bounds on the values about to be saved (column, value): the first that fails, as the
// alert "Alerta" with the box's message, before anything is asked or written.
[[nodiscard]] std::optional<RecusaFicha> confereValoresFicha(const QList<std::pair<QString, Decimal>>& valores);
// The sheet's numeric columns, in the order they are checked.
[[nodiscard]] QStringList colunasNumericasFicha();

// The prices whose change stamps a date, as stored and as being saved.
struct PrecosFicha {
    Decimal precoCusto, precoVarejo, precoAtacado, precoSite;
};
struct DatasAtualizacao {
    std::optional<QDate> atualizadoc, atualizadov, atualizadoa, atualizados;  // set: stamp this date
};
// Each price that differs from the stored one (all four on a new row, `gravado` empty) is stamped
// with `hoje`.
[[nodiscard]] DatasAtualizacao datasAtualizacao(const std::optional<PrecosFicha>& gravado, const PrecosFicha& novo,
                                                const QDate& hoje);

// Name of a new photo inside the photo folder: the local date and time "ddmmyyhhnnsszzz", the
// product number and the source file's extension in upper case.
[[nodiscard]] QString nomeFotoProduto(const QDateTime& agora, int idProduto, const QString& arquivoOrigem);

// The look-up's quote for the clipboard, lines ended by CR LF; the dashed closing line only when
// the product has no similar items.
[[nodiscard]] QString cotacao(const QString& descricao, const QString& codigoProduto, const QString& marca,
                              const Decimal& precoVarejo, bool temSimilares);

} // namespace kiv::registers::produtos
