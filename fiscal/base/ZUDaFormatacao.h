// Printed forms of document numbers, telephones and state registrations; masks.
// None of these fails: what cannot be read is padded, cut or returned as it came.
#pragma once

#include <QString>

namespace kiv::fiscal {

[[nodiscard]] QString FormatarCPF(const QString& documento);
[[nodiscard]] QString FormatarCNPJ(const QString& documento);
[[nodiscard]] QString FormatarCAEPF(const QString& documento);
[[nodiscard]] QString FormatarCNPJouCPF(const QString& documento);
[[nodiscard]] QString FormatarPlaca(const QString& placa);
[[nodiscard]] QString FormatarCheque(const QString& numero);
[[nodiscard]] QString FormatarPIS(const QString& numero);
[[nodiscard]] QString FormatarCEP(const QString& cep);
[[nodiscard]] QString FormatarCEPNumero(int cep);
[[nodiscard]] QString FormatarSUFRAMA(const QString& numero);
[[nodiscard]] QString MascaraIE(const QString& inscricao, const QString& uf);
[[nodiscard]] QString FormatarIE(const QString& inscricao, const QString& uf);
// Each "*" of the mask takes one character of the text; any other character is copied.
[[nodiscard]] QString FormatarMascaraDireita(const QString& texto, const QString& mascara);
[[nodiscard]] QString FormatarMascara(const QString& texto, const QString& mascara);
[[nodiscard]] QString RemoverMascara(const QString& texto, const QString& mascara);
[[nodiscard]] QString FormatarFone(const QString& fone, const QString& ddd);

} // namespace kiv::fiscal
