// The ABRASF version 1 RPS writer: the record as Rps / InfRps. The element order is in its tables;
// the rules both versions share are TNFSeW_ABRASF's. Municipal layouts call Configuracao first and then
// change what they need.
#pragma once

#include "fiscal/nfse/providers/TNFSeW_ABRASF.h"

namespace kiv::fiscal::nfse {

class TNFSeW_ABRASFv1 : public TNFSeW_ABRASF {
public:
    TNFSeW_ABRASFv1(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider) : TNFSeW_ABRASF(ANFSe, AProvider)
    {
        NrOcorrNaturezaOperacao = 1;
        NrOcorrRespRetencao = -1;
    }
    using TNFSeWClass::GerarDestinatario;
    using TNFSeWClass::GerarImovel;

    void Configuracao() override;
    bool GerarXml() override;

    int NrOcorrBaseCalc = 0;
    int NrOcorrValLiq = 0;
    int NrOcorrOptanteSN = 1;
    int NrOcorrIncentCult = 1;
    int NrOcorrCodigoCnae = 0;
    int NrOcorrCodTribMun = 0;
    int NrOcorrValorISSRetido_1 = 0;
    int NrOcorrValorISSRetido_2 = -1;
    int NrOcorrInscEstTomador = -1;
    bool GerarTagTomadorMesmoVazia = false;

    virtual XmlNode GerarInfRps();
    XmlNode GerarServico() override;
    XmlNode GerarValores() override;
    XmlNode GerarPrestador() override;
    XmlNode GerarTomador() override;
    XmlNode GerarIdentificacaoTomador() override;
    XmlNode GerarEnderecoTomador() override;
    XmlNode GerarConstrucaoCivil() override;
    virtual XmlNode GerarIntermediarioServico();
    virtual XmlNode GerarCondicaoPagamento() { return {}; }
    virtual QList<XmlNode> GerarParcelas() { return {}; }
    virtual XmlNode GerarDestinatario() { return {}; }
    virtual XmlNode GerarImovel() { return {}; }
    virtual XmlNode GerarComercioExterior() { return {}; }
    virtual XmlNode GerarCodigoMunicipioServico();
    virtual QList<XmlNode> GerarCodigoMunicipioUF();

    KIV_NFSE_ABRASF_SECOES_INI
};

} // namespace kiv::fiscal::nfse
