// The text rules of the municipal layouts both NFS-e generations write and read, one place for each: what one
// generation's writer writes is what either generation's reader takes back.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

namespace kiv::fiscal {

// DSF: the kind of an RPS's deduction.
enum class TipoDeducaoDSF : std::uint8_t { Nenhum, Materiais, SubEmpreitada, Valor, Veiculacao };

// The text written for a kind; none for Nenhum.
[[nodiscard]] QString TextoTipoDeducaoDSF(TipoDeducaoDSF tipo);
// The kind a text names, case aside; the hyphenated "Sub-empreitada" some answers carry is the same kind. Nenhum
// for a text the layout does not have.
[[nodiscard]] TipoDeducaoDSF TipoDeducaoDSFDe(const QString& texto);

// Equiplano: the item and sub-item of a service list code by its digits, the sub-item the two after the item's
// ("14.01": 14 and 1; "7.02": 7 and 2; a code up to 999 has an item of one digit). None for a code that is no
// number an int holds, or has fewer than `minimoDigitos` digits read as a number.
[[nodiscard]] std::optional<std::pair<int, int>> ItemESubItemEquiplano(const QString& codigo, int minimoDigitos);
// Equiplano: the kind of the customer's document, "3" foreign (whatever number it has), "2" a CNPJ, "1" a CPF.
[[nodiscard]] QString TipoDocumentoEquiplano(const QString& digitos, const QString& estrangeiro);

// Giap: the customer's person, "F" for a CPF's eleven digits, "J" otherwise.
[[nodiscard]] QString TipoDocumentoGiap(const QString& digitos);

} // namespace kiv::fiscal
