/*
 * Adapts the national-standard provider in two places: the municipal tax group of the generated
 * XML and the address of the DANFSe. Both overrides let the base do its work first and then add to
 * or replace its result.
 */
#include "fiscal/nfse/providers/infisc/TZUDaNFSeProviderInfiscAPIPropria.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/providers/TabelaRps.h"

#include <QUrl>

namespace kiv::fiscal::nfse {

class TNFSeW_InfiscAPIPropria : public TNFSeW_PadraoNacional {
public:
    using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;

protected:
    XmlNode GerarTributacaoMunicipal() override
    {
        XmlNode r = TNFSeW_PadraoNacional::GerarTributacaoMunicipal();
        const TtribMun& t = FNFSe.Servico.Valores.tribMun;
        // All three conditions must hold: zero rate, no withholding, and any Simples status but
        // non-optant. The group then ends with a pAliq of 0.00.
        if (t.pAliq.isZero() && t.tpRetISSQN == TtpRetISSQN::trNaoRetido && FNFSe.OptanteSN != TOptanteSN::osnNaoOptante)
            Campo(r, TZUDaTipoCampo::tcDe2, QStringLiteral("pAliq"), 1, 3, 1, rps::qv(Decimal()));
        return r;
    }
};

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderInfiscAPIPropria::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_InfiscAPIPropria>(ANFSe, *this);
}

void TZUDaNFSeProviderInfiscAPIPropria::PrepararObterDANFSE(TNFSeObterDANFSEResponse& Response)
{
    TZUDaNFSeProviderPadraoNacional::PrepararObterDANFSE(Response);
    // When the base has reported an error, the path and the request stay as it left them.
    if (Response.Erros.Count() > 0)
        return;
    // The key goes as one segment of the path, whatever it holds.
    FPath = QStringLiteral("/nfse/pdf/") + QString::fromLatin1(QUrl::toPercentEncoding(Response.ChaveNFSe));
    Response.ArquivoEnvio = FPath;
}

} // namespace kiv::fiscal::nfse
