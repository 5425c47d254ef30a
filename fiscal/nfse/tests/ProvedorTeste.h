// A small own layout for the core's tests: its RPS carries the issuer's password (as some layouts'
// documents do), its client speaks SOAP 1.1 to the local municipal server, and its replies are
// <Retorno> elements. The component under test takes it for any provider value.
#pragma once

#include "fiscal/nfse/NFSeImpressoraDANFSe.h"
#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {

inline constexpr const char* kNamespace = "http://kiv.test/nfse";
inline constexpr const char* kSenha = "S3nh@Secreta";
inline constexpr const char* kChaveAcesso = "CHAVE-ACESSO-7781";
inline constexpr const char* kChaveAutoriz = "AUTORIZ-5523-XY";
inline constexpr const char* kFrase = "frase muito secreta";

class ClienteTeste : public TZUDaNFSeXWebserviceSoap11 {
public:
    using TZUDaNFSeXWebserviceSoap11::TZUDaNFSeXWebserviceSoap11;
    QString Recepcionar(const QString& c, const QString& m) override { return chamar("Recepcionar", c, m); }
    QString RecepcionarSincrono(const QString& c, const QString& m) override
    {
        return chamar("RecepcionarSincrono", c, m);
    }
    QString GerarNFSe(const QString& c, const QString& m) override { return chamar("GerarNFSe", c, m); }
    QString ConsultarSituacao(const QString& c, const QString& m) override { return chamar("ConsultarSituacao", c, m); }
    QString ConsultarLote(const QString& c, const QString& m) override { return chamar("ConsultarLote", c, m); }
    QString ConsultarNFSe(const QString& c, const QString& m) override { return chamar("ConsultarNFSe", c, m); }
    QString ConsultarNFSePorFaixa(const QString& c, const QString& m) override
    {
        return chamar("ConsultarNFSePorFaixa", c, m);
    }
    QString Cancelar(const QString& c, const QString& m) override { return chamar("CancelarNFSe", c, m); }
    QString SubstituirNFSe(const QString& c, const QString& m) override { return chamar("SubstituirNFSe", c, m); }
    QString EnviarEvento(const QString& c, const QString& m) override { return chamar("EnviarEvento", c, m); }

private:
    QString chamar(const char* operacao, const QString& cabecalho, const QString& mensagem);
};

class ProvedorTeste : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

    bool SuportaVersao(TVersaoNFSe v) override { return !aceitaSoVe100 || v == TVersaoNFSe::ve100; }
    bool aceitaSoVe100 = false;
    // Errors the cancellation's preparation reports.
    QList<std::pair<QString, QString>> errosCancelamento;
    // What the provider's own steps saw.
    QStringList passos;
    // Opens the protected steps to the tests.
    using TZUDaNFSeXProvider::AjustarTagRps;
    using TZUDaNFSeXProvider::GerarCabecalho;
    using TZUDaNFSeXProvider::GerarIdLote;
    using TZUDaNFSeXProvider::GetCpfCnpj;
    using TZUDaNFSeXProvider::GetInscMunic;
    using TZUDaNFSeXProvider::GravarXmlNfse;
    using TZUDaNFSeXProvider::SalvarPDFNfse;
    using TZUDaNFSeXProvider::SalvarXmlCancelamento;
    using TZUDaNFSeXProvider::SalvarXmlEvento;
    using TZUDaNFSeXProvider::SalvarXmlNfse;
    // What GerarMsgDadosEmitir was handed.
    TNFSeParamsResponse ultimosParams;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;

    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
};

// The component under test: the test layout stands for whatever provider the table names.
class ComponenteTeste : public TZUDaNFSeX {
public:
    ProvedorTeste* provedor() const { return dynamic_cast<ProvedorTeste*>(Provider()); }

protected:
    std::shared_ptr<IZUDaNFSeXProvider> CriarProvider() override;
};

// A printer that keeps what it was asked to print.
class ImpressoraTeste : public NFSeImpressoraDANFSe {
public:
    ~ImpressoraTeste() override;
    TZUDaNFSeX* ZUDaNFSe() const override { return m_componente; }
    void SetZUDaNFSe(TZUDaNFSeX* Value) override;
    void SetProvedor(TnfseProvedor Value) override { provedor = Value; }
    void SetProducao(TnfseSimNao Value) override { producao = Value; }
    void ImprimirDANFSe(const TNFSe* NFSe) override;
    void ImprimirDANFSePDF(const TNFSe* NFSe) override;
    void ImprimirDANFSePDF(QIODevice& AStream, const TNFSe* NFSe) override;
    QString ArquivoPDF() const override { return arquivoPDF; }

    QStringList impressas; // RPS numbers, "*" for all
    QString pastaPDF;
    QString arquivoPDF;
    TnfseProvedor provedor = TnfseProvedor::proNenhum;
    TnfseSimNao producao = TnfseSimNao::snNao;

private:
    TZUDaNFSeX* m_componente = nullptr;
};

// The component on the local municipal server, a municipality of the test layout, the credentials set,
// files saved below a temporary folder, and waits recorded instead of slept.
class NFSeTeste : public ::testing::Test {
public:
    static constexpr int kMunicipio = 3550308;

    QTemporaryDir pasta;
    testing::FakeServidorMunicipal servidor;
    ComponenteTeste nfse;
    QList<int> esperas;
    QStringList log;

    void SetUp() override;
    // The municipality table of the server with `extra` lines in the municipality's section.
    void escolherMunicipio(const QString& extra = {});
    void escolherTabela(const QString& tabela);
    ProvedorTeste& provedor() { return *nfse.provedor(); }
    TNotaFiscal& novaNota(const QString& numeroRps, const QString& serie = QStringLiteral("1"));
    // Every file below the temporary folder, with its contents.
    QList<std::pair<QString, QByteArray>> arquivosSalvos() const;
    // A reply of the test layout.
    static QString retorno(const QString& conteudo) { return QStringLiteral("<Retorno>") + conteudo + QStringLiteral("</Retorno>"); }
    static QString compNfse(const QString& numeroNFSe, const QString& numeroRps);
};

// The message of the fiscal error the call raises; "<nada>" when it raises none.
QString Falha(const std::function<void()>& f);

} // namespace kiv::fiscal::nfse::teste
