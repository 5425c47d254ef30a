// Base of the municipal providers of ABRASF version 2 (2.00 to 2.04): its settings, the emission in
// its four modes, the queries, cancellation and substitution, and the split of the returned messages
// into errors and alerts, where they differ from version 1 (what both share is
// TZUDaNFSeProviderABRASF's). The client is each city's.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderABRASFv2 : public TZUDaNFSeProviderABRASF {
public:
    // The target namespace of the published ABRASF version 2 schema (2.00 to 2.04).
    static constexpr const char* kNamespace = "http://www.abrasf.org.br/nfse.xsd";

    using TZUDaNFSeProviderABRASF::TZUDaNFSeProviderABRASF;

protected:
    // The layout's own writer and reader (a city with its own layout replaces them) and the steps of
    // its services; the batch situation is not offered: each of its steps raises at once, as do two
    // steps of other layouts whose refusal reads differently here.
    KIV_NFSE_ABRASF_VERSAO
    void AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void GerarMsgDadosConsultarEvento(TNFSeConsultarEventoResponse& Response, TNFSeParamsResponse& Params) override;
    void PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse& Response) override;

    virtual void PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response);
    virtual void GerarMsgDadosConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params);
    virtual void AssinarConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response);
    virtual void TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response);
    virtual void PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response);
    virtual void GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params);
    virtual void AssinarConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response);
    virtual void TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response);
    virtual void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response);
    virtual void GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params);
    virtual void AssinarConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response);
    virtual void TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response);

    virtual bool VerificarAlerta(const QString& ACodigo, const QString& AMensagem, const QString& ACorrecao);
    virtual bool VerificarErro(const QString& ACodigo, const QString& AMensagem, const QString& ACorrecao);

    bool CarregarNfseRetornoConsulta(const platform::xml::XmlNode& ANode, const platform::xml::XmlNode& ACompNfse,
                                     TNFSeConsultaNFSeResponse& Response)
    {
        return CarregarNfseRetorno(ANode, ACompNfse, Response);
    }

private:
    // The number of the note loaded from a NfseSubstituida or NfseSubstituidora block; empty with none.
    QString CarregarBlocoSubstituicao(const platform::xml::XmlNode& bloco, TNFSeWebserviceResponse& Response);
    // The identification the queries open with: P:Prestador, or P:Consulente for the services taken,
    // with the issuer's CpfCnpj and registration.
    [[nodiscard]] QString Prestador(const TNFSeParamsResponse& Params) const;
    [[nodiscard]] QString Consulente(const TNFSeParamsResponse& Params) const;
    // The steps of each kind of NFS-e query; the four steps of the query hand over to them.
    using Passo = void (TZUDaNFSeProviderABRASFv2::*)(TNFSeConsultaNFSeResponse&);
    struct PassosConsulta {
        Passo preparar;
        void (TZUDaNFSeProviderABRASFv2::*gerar)(TNFSeConsultaNFSeResponse&, TNFSeParamsResponse&);
        Passo assinar;
        Passo tratar;
    };
    // Those of the query's kind; null, with X001, for a kind this layout does not query.
    const PassosConsulta* PassosDe(TNFSeConsultaNFSeResponse& Response);
    void PassoDe(TNFSeConsultaNFSeResponse& Response, Passo PassosConsulta::*passo);
    void AssinarConsulta(TNFSeConsultaNFSeResponse& Response, bool assinar, const TDocElement& D);
    // A query request: the identification, the filters in Params.Xml and the page.
    [[nodiscard]] QString ConsultaPaginada(const TNFSeConsultaNFSeResponse& Response, const TNFSeParamsResponse& Params,
                                           const QString& tag, const QString& identificacao) const;
    // The frame and filters (number, period, parties) of a services query, with its method set.
    [[nodiscard]] TNFSeParamsResponse ParametrosServicos(TNFSeConsultaNFSeResponse& Response, const TDocElement& D,
                                                         TMetodo metodo, bool comPrestador) const;
    void LerListaConsulta(TNFSeConsultaNFSeResponse& Response, bool semListaLeARaiz);
    void LerMensagens(const platform::xml::XmlNode& lista, TNFSeWebserviceResponse& Response, const QString& AMessageTag);
};

} // namespace kiv::fiscal::nfse
