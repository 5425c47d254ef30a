// The ABRASF version 1 reader: the RPS (Rps / InfRps) and the NFS-e the municipality returns
// (CompNfse or tcCompNfse / Nfse / InfNfse, with the cancellation and substitution blocks) into the
// record, where version 1 differs from what TNFSeR_ABRASF reads for both. Municipal readers override
// single group or value readers.
#pragma once

#include "fiscal/nfse/providers/TNFSeR_ABRASF.h"

namespace kiv::fiscal::nfse {

class TNFSeR_ABRASFv1 : public TNFSeR_ABRASF {
public:
    using TNFSeR_ABRASF::TNFSeR_ABRASF;

    // The RPS: InfRps under Rps.
    bool LerXmlRps(const XmlNode& raiz) override;

    // The cancellation's time under any of its three names.
    QDateTime LerDataHoraCancelamento(const XmlNode& no) override;
    void LerInfNfse(const XmlNode& no) override;
    void LerServico(const XmlNode& no) override;
    void LerValores(const XmlNode& no) override;
    // Groups a municipal layout adds to its RPS, read at the end.
    virtual void LerXmlExtra1(const XmlNode&) {}
    virtual void LerXmlExtra2(const XmlNode&) {}
    virtual void LerXmlExtra3(const XmlNode&) {}
    virtual void LerXmlExtra4(const XmlNode&) {}

    KIV_NFSE_ABRASF_LEITURAS_INI

    void LerConfirmacao(const XmlNode& no);
    void LerNfseCancelamento(const XmlNode& no) override;
    void LerPrestadorServico(const XmlNode& no) override;
    void LerIdentificacaoPrestador(const XmlNode& no) override;
    void LerEnderecoPrestador(const XmlNode& no, const char* grupo) override;
    void LerEnderecoTomador(const XmlNode& no) override;
    // "Cpf" of "CpfCnpj", else its "Cnpj"; over 11 characters, made 14 with leading zeros.
    [[nodiscard]] QString DocumentoDe(const XmlNode& no) override;
    void LerIntermediarioServico(const XmlNode& no);
    void LerItensServico(const XmlNode& no);

private:
    // Steps of the body from the RPS date on; run again on the outer node when the provider is missing.
    void LerCorpo(const XmlNode& corpo);
};

} // namespace kiv::fiscal::nfse
