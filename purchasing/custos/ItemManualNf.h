// An item typed by hand into an incoming invoice: the checks of "Gravar", the invoice's nature of
// operation and the item's columns.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

namespace kiv::purchasing::custos {

using platform::Decimal;

// The stock movement type of the typed code, when there is one.
struct TipoMovimento {
    bool informaPreco = false;   // INFORMAPRECO "SIM"
};

struct EntradaItemManual {
    QString cfop;         // as typed
    QString qtde;         // as typed ("1.234,50")
    QString preco;        // as typed
    std::optional<TipoMovimento> movimento;
    QString idProduto;    // the hidden fields
    QString idMarca;
    QString codigoFornecedor;   // "Forcenecedor"
    QString ncm;
    QString codigoBarras;
    QString unidade;
    int multiploEntrada = 0;    // of the product search
    QVariant precoVarejo;       // of the product search
    QString natopNota;          // the invoice's natop now
    QString tipoEntradaNota;    // the invoice's tipo_entrada
};

enum class FocoItem { Nenhum, Cfop, Qtde, Preco };

struct ResultadoItemManual {
    bool ok = false;
    QString mensagem;
    bool alerta = false;     // the alert box ("Alerta") rather than a plain message
    FocoItem foco = FocoItem::Nenhum;
    QString natop;           // the invoice's natop to set; empty: leave it
    QList<std::pair<QString, QVariant>> colunas;   // the new item's columns
};

// A number as the amount fields hold it: "." removed, "," the decimal separator; none when the
// text is not a number.
[[nodiscard]] std::optional<Decimal> leValor(const QString& texto);
// The text with two decimals in the regional format (0 when it is not a number).
[[nodiscard]] QString formataValor(const QString& texto);
// The message of leaving "CFOP", or empty: `existe` tells whether the code is a movement type.
[[nodiscard]] QString avisoCfop(const QString& cfop, bool existe);

// "Gravar", steps 2 to 6: the refusal with its message and focus, or the item and the natop.
// `converte` is the incoming-CFOP conversion (it shows its own message for an unknown code).
[[nodiscard]] ResultadoItemManual montaItemManual(const EntradaItemManual& e,
                                                  const std::function<QString(const QString&)>& converte);

} // namespace kiv::purchasing::custos
