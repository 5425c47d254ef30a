// A supplier's NF-e file as the import takes it: sized before it is read, its encoding checked, parsed once,
// its signature and signer checked over that tree, and the NF-e read back from the signed element alone.
#pragma once

#include <QString>

namespace kiv::purchasing {

// conf.ini [NFE] entry naming the file or folder of the authorities a supplier's signer must chain to (the
// ICP-Brasil roots and intermediate authorities, PEM or DER), relative to the program folder; without it the
// folder kPastaCertificadosPadrao beside the program.
inline constexpr const char* kEntradaCertificadosConfiaveis = "CERTIFICADOS_CONFIAVEIS";
inline constexpr const char* kPastaCertificadosPadrao = "icp-brasil";

// The file or folder of trusted authorities for a program folder and the conf.ini value.
[[nodiscard]] QString certificadosConfiaveis(const QString& pastaPrograma, const QString& valorConfIni);

struct XmlNfEntrada {
    enum class Situacao {
        Verificada,   // signed, unchanged, by a certificate that chains to a trusted authority
        SemRaizes,    // signed and unchanged, but no trusted authority is configured: the signer is unknown
        Recusada,     // anything else; `motivo` says why
    };
    Situacao situacao = Situacao::Recusada;
    QString motivo;
    // An NFe holding only the signed infNFe, in the signed bytes: what the invoice is read from.
    QString nfe;
    // The file's text, which the invoice keeps.
    QString xml;
};

// `certificados`: a PEM file, or a folder whose .pem, .crt, .cer and .der files are the authorities; empty or
// missing (or a folder without any): none configured. One NFe in the file, signed beside its infNFe; an NFe in
// a comment, processing instruction or CDATA section refuses it.
[[nodiscard]] XmlNfEntrada leXmlNfEntrada(const QString& caminho, const QString& certificados);

} // namespace kiv::purchasing
