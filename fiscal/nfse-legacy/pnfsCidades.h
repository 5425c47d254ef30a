// The municipal configuration of the older generation: "Cidades.ini", one section per IBGE municipality
// code, naming the municipality's provider and a few values of its own.
//
//   [3136702]
//   Provedor=fintelISS        provider name as the provider table writes it ("ISSFortaleza" too)
//   Nome=Juiz de Fora
//   UF=MG
//   NomeURL_H=, NomeURL_P=    what "%NomeURL_H%" / "%NomeURL_P%" stand for in the provider file
//   LinkURL_H=, LinkURL_P=    the municipality's links to a printed invoice
//   Banco_H=, Banco_P=        database names some providers want (homologation defaults to
//                             "BANCO_DEMONSTRACAO")
//   VersaoDados=, VersaoAtrib= layout versions that take precedence over the provider file
//
// The program ships one in "ArqINI/" beside itself; a shop replaces or extends that file.
#pragma once

#include "fiscal/nfse-legacy/pnfsConversao.h"

#include <QString>

#include <stdexcept>

namespace kiv::fiscal::nfselegado {

// A parameter file missing, or a municipality it does not configure.
class EParametroNFSe : public std::runtime_error {
public:
    explicit EParametroNFSe(const QString& mensagem);
    [[nodiscard]] QString mensagem() const { return QString::fromUtf8(what()); }
};

struct TConfigMunicipio {
    QString xProvedor; // as written in the file: names the provider file
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    QString xMunicipio;
    QString xUF;
    QString xNomeURL_H;
    QString xNomeURL_P;
    QString xLinkURL_H;
    QString xLinkURL_P;
    QString Banco_P;
    QString Banco_H;
    QString VersaoDados;
    QString VersaoAtrib;
};

namespace pnfsCidades {

// The provider a name in "Cidades.ini" stands for: "ISSFortaleza" is the provider named "Ginfes";
// an empty or unknown name is proNenhum.
TnfseProvedor ProvedorDoNome(const QString& nome);

// Reads the municipality's section into `conf`. `pastaIni` is the folder of the file; an empty one is the
// program's folder, then stored into `pastaIni`. Raises EParametroNFSe "Arquivo de Parâmetro não
// encontrado: <file>" when the file is missing, and "Código do Municipio [<code>] não Encontrado." when
// the section names no known provider (what was read stays in `conf`).
void SetConfigMunicipio(TConfigMunicipio& conf, QString& pastaIni, int codigo);

// What the shop must still supply before the town's web service can be reached for the municipality `codigo`,
// in the words of a shop: the town, its provider and the file beside the program that is missing (or the town
// missing from "Cidades.ini"). Empty when both files are there. `pastaProvedor` empty: the one of "Cidades.ini".
QString ConfiguracaoFaltante(const QString& pastaCidades, const QString& pastaProvedor, int codigo);

// The provider of a municipality, for telling a stored document's layout: proNenhum when the file does
// not configure the code. Raises EParametroNFSe when the file is missing.
TnfseProvedor CodCidadeToProvedor(const QString& pastaIni, const QString& codigo);

} // namespace pnfsCidades

} // namespace kiv::fiscal::nfselegado
