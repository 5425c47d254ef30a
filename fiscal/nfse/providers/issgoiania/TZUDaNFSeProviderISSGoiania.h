// ISSGoiania: one NFS-e per RPS and its query by RPS, the message escaped in "ws:ArquivoXML"; its own
// schema namespace, the signature of the single RPS moved inside the RPS; municipality names read from
// the program's "CidadesISSGoiania.txt"; its code "L000" always a warning.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2_E(
    TZUDaNFSeProviderISSGoiania200,
    void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
    platform::xml::XmlNode IdentificacaoRpsDe(const platform::xml::XmlNode& inf, bool idNaInfNfse,
                                              bool& achou) const override;
    bool VerificarAlerta(const QString& ACodigo, const QString& AMensagem, const QString& ACorrecao) override;
    bool VerificarErro(const QString& ACodigo, const QString& AMensagem, const QString& ACorrecao) override;)

// The name of municipality `codigo` in "CidadesISSGoiania.txt" of `pasta` (lines "code;name;UF", the code
// without its first digit); its state into `uf` when found. Empty without the file or the line.
[[nodiscard]] QString CidadeISSGoiania(const QString& pasta, const QString& codigo, QString& uf);

} // namespace kiv::fiscal::nfse
