// A supplier's NF-e file as the import takes it: sized before it is read, its encoding checked, parsed once,
// its signature and signer checked over that tree, and the NF-e read back from the signed element alone.
#pragma once

#include "fiscal/base/RaizesIcp.h"

#include <QString>

namespace kiv::purchasing {

// Where the authorities a supplier's signer must chain to are found (conf.ini [NFE] CERTIFICADOS_CONFIAVEIS, else
// the folder "icp-brasil" beside the program).
using fiscal::certificadosConfiaveis;
using fiscal::kEntradaCertificadosConfiaveis;
using fiscal::kPastaCertificadosPadrao;

struct XmlNfEntrada {
    enum class Situacao {
        Verificada,   // signed, unchanged, by the emitter's certificate, which chains to a trusted authority
        SemRaizes,    // signed and unchanged by a certificate of the emitter's, but no trusted authority is
                      // configured: whether that certificate is genuine is unknown
        Recusada,     // anything else; `motivo` says why
    };
    Situacao situacao = Situacao::Recusada;
    QString motivo;
    // An NFe holding only the signed infNFe, in the signed bytes: what the invoice is read from.
    QString nfe;
    // The file's text, which the invoice keeps.
    QString xml;
};

// The emitter's certificate: its ICP-Brasil CNPJ (other name 2.16.76.1.3.3) with the root of emit/CNPJ (a branch
// signs with any establishment's), or its CPF (2.16.76.1.3.1) equal to emit/CPF; the name's text counts for nothing.
// `certificados`: a PEM file, or a folder whose .pem, .crt, .cer and .der files are the authorities; empty or
// missing (or a folder without any): none configured. One NFe in the file, signed beside its infNFe; an NFe in
// a comment, processing instruction or CDATA section refuses it.
[[nodiscard]] XmlNfEntrada leXmlNfEntrada(const QString& caminho, const QString& certificados);

} // namespace kiv::purchasing
