// The service list built into the program (ListaServicos.cpp is generated from data/lista-servicos.tsv).
#pragma once

#include <QStringList>

#include <span>

namespace kiv::fiscal::nfse {

// A sub-item of the federal list, keyed by its four digits and described without diacritics, or a
// national taxation code, keyed by its six digits.
struct ServicoDaLista {
    const char* codigo;
    const char* descricao;
};

[[nodiscard]] std::span<const ServicoDaLista> ListaServicos();

// The lines of the service-list table the writers and readers look descriptions up in: the named file
// when it can be read, else the built-in list as INI text (one section per code, key "Descricao").
[[nodiscard]] QStringList TextoTabServicos(const QString& arquivo);

} // namespace kiv::fiscal::nfse
