// The INI form of an MDF-e record: one section per group, numbered sections for the items of lists.
#pragma once

#include "fiscal/mdfe/document/TMDFe.h"

namespace kiv::fiscal::mdfe {

class TMDFeIniWriter {
public:
    // The record is not owned.
    explicit TMDFeIniWriter(const TMDFe& AOwner) : FMDFe(AOwner) {}
    [[nodiscard]] const TMDFe& MDFe() const { return FMDFe; }

    // The text, lines ended by CR LF. A record whose key does not check raises EZUDaMDFeException
    // "MDFe Inconsistente para gerar INI. Chave Inválida." and nothing is written.
    [[nodiscard]] QString GravarIni() const;

private:
    const TMDFe& FMDFe;
};

// Section names of the form: the prefix and each item number padded to its width.
[[nodiscard]] QString SecaoIniMDFe(const char* prefixo, std::initializer_list<std::pair<int, int>> numeros);
// A document of a municipality: 3 digits up to 999, 5 from 1000 on.
[[nodiscard]] QString NumeroDocumentoIniMDFe(int n);

} // namespace kiv::fiscal::mdfe
