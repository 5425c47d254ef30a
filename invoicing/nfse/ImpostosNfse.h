// The withheld taxes of a service invoice from its tax profile, and the profile as the database keeps it.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::nfse {

using platform::Decimal;

// A row of trib_nfse: rates in percent, the withholding flags as stored ("SIM"/"NAO"; ISS "NAO", "TOMADOR",
// "INTERMEDIARIO").
struct PerfilTributacao {
    int id = 0;
    QString nome;
    Decimal irpj, csll, pis, cofins, issqn, inss;
    QString irpjRetem, csllRetem, pisRetem, cofinsRetem, inssRetem, issqnRetem;
};

[[nodiscard]] std::optional<PerfilTributacao> lePerfil(platform::db::Connection& conn, int idTribNfse);

// The rate and amount columns of nf_servico the computation fills.
struct ImpostosNota {
    Decimal pcsll, csll, pcofins, cofins, ppis, pis, pir, ir, aliquota, issqn, pinss, inss;
};

// Each amount is rate × total / 100 rounded to cents with halves away from zero (the other invoices of the
// system round ties to the even cent). Deductions and discounts do not enter the base.
[[nodiscard]] ImpostosNota calcula_imposto_nfse(const PerfilTributacao& perfil, const Decimal& totalServicos);

} // namespace kiv::invoicing::nfse
