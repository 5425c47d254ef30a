// The summary the DSF towns digest into an RPS's "Assinatura", one routine for every writer of that layout:
// each piece in its width, and a piece that does not fit refused, never cut (a digest of a cut number
// stands for another invoice).
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace kiv::fiscal {

struct PecasResumoDSF {
    QString inscricaoMunicipal; // 11, zeros on the left
    QString serie;              // 5, blanks on the right
    QString numero;             // 12, zeros on the left
    QDate data;                 // yyyyMMdd
    QString tributacao;         // its code, a blank after it
    QString situacao;           // "N" or "C"
    QString issRetido;          // "S", "N" or nothing
    platform::Decimal valorLiquido; // the services less the deductions: 15 digits with two places
    platform::Decimal deducoes;     // 15 digits with two places
    QString cnae;               // its digits, 10
    QString documentoTomador;   // its digits, 14
};

// The text; none when a piece is longer than its width, `longa` then naming the piece.
[[nodiscard]] std::optional<QString> ResumoAssinaturaDSF(const PecasResumoDSF& p, QString* longa = nullptr);
// The digest the town compares: SHA-1 of the text's Windows-1252 bytes, in hexadecimal.
[[nodiscard]] QString DigestoResumoDSF(const QString& texto);

} // namespace kiv::fiscal
