// WebFisco: one RPS per call ("EnvNfe" in the SOAP body, the action the site's service path), the queries by RPS
// and by number and the cancellation as flat "ConsultaNfe"/"CancelaNfe" messages, each reply judged by its
// "okk". Its version 1.01 writes the second-generation RPS. The families that speak it (Facundo, FGMaiss,
// PriMax, Sam) differ only in the address their actions start with.
#pragma once

#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"

namespace kiv::fiscal::nfse {

// The client: the four operations with the site's base address before each service path.
class TZUDaNFSeXWebserviceWebFisco : public TZUDaNFSeXWebserviceSoap11 {
public:
    TZUDaNFSeXWebserviceWebFisco(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo);

    QString GerarNFSe(const QString& ACabecalho, const QString& AMSG) override;
    QString ConsultarNFSe(const QString& ACabecalho, const QString& AMSG) override;
    QString ConsultarNFSePorRps(const QString& ACabecalho, const QString& AMSG) override;
    QString Cancelar(const QString& ACabecalho, const QString& AMSG) override;

    // The address the SOAP actions start with (ending in "/issqn/wservice/").
    virtual QString ObterURLSoapAction();

protected:
    QString TratarXmlRetornado(const QString& aXML) override;

private:
    QString Chamar(const char* caminho, const QString& AMSG);
};

class TZUDaNFSeProviderWebFisco : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;

    // The RPS goes as it was written, "EnvNfe" itself the message.
    QString AjustarTagRps(const QString& AXml) override { return AXml; }
    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    // The issuer's login and the town's CNPJ a query or cancellation needs; false (with the error) without one.
    bool Credenciais(TNFSeWebserviceResponse& Response);
    // The flat message `raiz` with the login, "ctr" and "tipo" (and, for a cancellation, "obs").
    QString Mensagem(const QString& raiz, const QString& ctr, const QString& tipo, const QString* obs = nullptr);
    // The NFS-e of a query's reply: its fields into the response, the note stored (in the note of its RPS).
    void LerConsulta(TNFSeWebserviceResponse& Response);
};

class TZUDaNFSeProviderWebFisco101 : public TZUDaNFSeProviderWebFisco {
public:
    using TZUDaNFSeProviderWebFisco::TZUDaNFSeProviderWebFisco;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
};

// A family on the WebFisco protocol: its provider of each generation, whose client starts its actions at `base`
// (a function of the component, so a family may read it from the settings).
template <class Base, QString (*base)(TZUDaNFSeX&)>
class TZUDaNFSeProviderFamiliaWebFisco : public Base {
public:
    using Base::Base;

protected:
    class Cliente : public TZUDaNFSeXWebserviceWebFisco {
    public:
        using TZUDaNFSeXWebserviceWebFisco::TZUDaNFSeXWebserviceWebFisco;
        QString ObterURLSoapAction() override { return base(*FPDFeOwner); }
    };
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override
    {
        return ClienteMunicipal<Cliente>(*this, AMetodo);
    }
};

} // namespace kiv::fiscal::nfse
