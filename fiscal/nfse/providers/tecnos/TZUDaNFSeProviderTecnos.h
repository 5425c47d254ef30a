// Tecnos: ABRASF messages of its layout "20.01" (the RPS wrapped once more, the service data in its own
// group, the returned NFS-e likewise), each call one operation of its service carrying the message escaped
// in "remessa".
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderTecnos201 : public TZUDaNFSeProviderABRASFv2 {
public:
    // The service's namespace when the municipality's table gives none.
    static constexpr const char* kServico = "http://tempuri.org/";

    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    // The elements its writer always writes, empty when the note has no value for them.
    [[nodiscard]] QStringList VaziosAceitos() const override
    {
        return {QStringLiteral("InscricaoMunicipal"), QStringLiteral("OutrasInformacoes")};
    }
    QString GerarIdLote(const QString& ANumeroLote) override;
    QString GerarIdCancelamento(const QString& ACNPJ, const QString& AInscMunic, const QString& ANumeroNFSe) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void AssinarConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void AssinarConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;
    // The Nfse of a returned CompNfse, inside its tcCompNfse.
    [[nodiscard]] platform::xml::XmlNode NfseDe(const platform::xml::XmlNode& comp) const override;

private:
    // The query's message with the issuer's name before its registration.
    [[nodiscard]] QString ComRazaoSocial(const QString& mensagem) const;
};

} // namespace kiv::fiscal::nfse
