// The ABRASF version 2 reader: the RPS (InfDeclaracaoPrestacaoServico) and the NFS-e the municipality
// returns (CompNfse / Nfse / InfNfse, with the declaration, the cancellation and the substitution)
// into the record, where version 2 differs from what TNFSeR_ABRASF reads for both. It takes several
// names and nestings for one group; municipal readers override single group or value readers.
#pragma once

#include "fiscal/nfse/providers/TNFSeR_ABRASF.h"

namespace kiv::fiscal::nfse {

class TNFSeR_ABRASFv2 : public TNFSeR_ABRASF {
public:
    using TNFSeR_ABRASF::TNFSeR_ABRASF;

    virtual int LerCodigoPaisServico(const XmlNode& no);
    virtual int LerCodigoPaisTomador(const XmlNode& no);
    // The RPS date is the declaration's DataEmissao.
    QDateTime LerDataEmissaoRps(const XmlNode& no) override;
    // The RPS: the declaration, with or without its Rps wrapper.
    bool LerXmlRps(const XmlNode& raiz) override;
    // Group readers: each finds its group among the parent's children and does nothing without it.
    void LerPrestadorServico(const XmlNode& no) override;
    void LerEnderecoPrestador(const XmlNode& no, const char* grupo) override;
    void LerInfNfse(const XmlNode& no) override;
    virtual void LerInfDeclaracaoPrestacaoServico(const XmlNode& no);
    virtual void LerListaServicos(const XmlNode& no);
    virtual void LerItemListaServicos(const XmlNode& lista);
    void LerServico(const XmlNode& no) override;
    void LerValores(const XmlNode& no) override;
    void LerEnderecoTomador(const XmlNode& no) override;
    // The taker's address abroad (its full text, its country; "EX" as state outside Brazil).
    void LerEnderecoExteriorTomador(const XmlNode& no);

    KIV_NFSE_ABRASF_LEITURAS_INI
    void LerINITributacaoFederal(const platform::IniFile& Ini);

    void LerConfirmacao(const XmlNode& no);
    void LerNfseCancelamento(const XmlNode& no) override;
    void LerDeclaracaoPrestacaoServico(const XmlNode& no);
    void LerRps(const XmlNode& no);
    void LerIdentificacaoPrestador(const XmlNode& no) override;
    void LerIntermediario(const XmlNode& no);
    void LerIdentificacaoIntermediario(const XmlNode& no);
    void LerValoresNfse(const XmlNode& no);

protected:
    // Withheld ISS, federal retentions, net and total values of the service values.
    void ValoresDerivados(bool comTaxaTurismo);
};

} // namespace kiv::fiscal::nfse
