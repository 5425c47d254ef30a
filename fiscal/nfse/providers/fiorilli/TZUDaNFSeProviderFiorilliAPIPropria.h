// Fiorilli's national layout through its own SOAP service: each DPS signed and sent alone or in the town's
// "nfse:LoteDps", the batch query and (1.00) the cancellation in the town's namespace; the other services go to
// the national API as the national provider sends them. 1.01 also asks for an NFS-e by DPS and by key in SOAP.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderFiorilliAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response) override;

    // The methods that go to the town's SOAP service (the others to the national API).
    [[nodiscard]] virtual bool PorXml(TMetodo m) const;
    // 1.01: the versions' own writer and SOAP client.
    [[nodiscard]] virtual bool Versao101() const { return false; }
    // "ListaMensagens" of the reply's root and its alerts, each message named `mensagem`.
    void MensagensFiorilli(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response, const QString& mensagem);
    // The issuer as the town names it: "fio:CNPJ" or "fio:CPF", and "fio:IM".
    [[nodiscard]] QString Emissor(bool comDocumento) const;
    // A reply listing NFS-e under `lista`: the messages, then each NFS-e loaded; false when it stops.
    bool LerListaNFSe(TNFSeWebserviceResponse& Response, const char* lista, const QString& mensagem);

    // The DPS go unsigned when the municipality's parameters or the settings say so.
    bool FNaoAssinar = false;
};

class TZUDaNFSeProviderFiorilliAPIPropria101 : public TZUDaNFSeProviderFiorilliAPIPropria {
public:
    using TZUDaNFSeProviderFiorilliAPIPropria::TZUDaNFSeProviderFiorilliAPIPropria;

protected:
    bool PorXml(TMetodo m) const override;
    bool Versao101() const override { return true; }
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
