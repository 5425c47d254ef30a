// Reading what the cashier types or scans: a scale price label or a plain barcode.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>

namespace kiv::sales::pdv {

using platform::Decimal;

enum class TipoCodigo {
    Invalido,     // not a whole number, or longer than the barcode comparison takes
    Etiqueta,     // scale price label: "2", six digits of product key, the value in cents, check digit
    Ean8,
    Ean13,
    Gtin14,
    Outro,        // a number of another length (internal codes)
};

struct LeituraCodigo {
    TipoCodigo tipo = TipoCodigo::Invalido;
    QString chave;        // label: the product key ("005678"); barcode: the code as 18 digits
    Decimal valor;        // label: the value it carries
    bool livre = false;   // label with the key "000000": a free-price label
};

// Longest code the barcode comparison takes.
inline constexpr int kDigitosCodigo = 18;

[[nodiscard]] LeituraCodigo leCodigo(const QString& codigo);

} // namespace kiv::sales::pdv
