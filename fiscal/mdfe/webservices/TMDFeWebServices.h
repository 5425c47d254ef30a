// The MDF-e web-service calls over the SOAP frame: status, synchronous reception, receipt, consultation, manifests
// not closed, distribution, events and the free-form call, and the set that the component owns.
#pragma once

#include "fiscal/base/DFeCamposServicos.h"
#include "fiscal/base/TDFeWebService.h"
#include "fiscal/mdfe/webservices/MDFeRetornos.h"
#include "fiscal/mdfe/webservices/TEventoMDFe.h"
#include "fiscal/mdfe/webservices/TZUDaMDFe.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace kiv::fiscal {
class TRetConsReciDFe;
class TRetDistDFeInt;
class TretEnvDFe;
}

namespace kiv::fiscal::mdfe {

class TManifestos;
class TManifesto;

class TMDFeWebService : public TDFeWebService {
public:
    explicit TMDFeWebService(TZUDaMDFe* AOwner);
    void Clear() override;
    [[nodiscard]] TStatusZUDaMDFe Status() const { return FPStatus; }
    [[nodiscard]] TLayOutMDFe Layout() const { return FPLayout; }

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void FinalizarServico() override;
    QString GerarVersaoDadosSoap() override;
    [[nodiscard]] TZUDaMDFe& MDFeOwner() { return static_cast<TZUDaMDFe&>(*FPDFeOwner); }
    [[nodiscard]] TConfiguracoesMDFe& ConfMDFe() { return static_cast<TConfiguracoesMDFe&>(*FPConfiguracoes); }
    // The call's service and operation, set when it is made: the SOAP service and action come from them.
    void DefinirServicoEAction() override;
    void NomearServico(const char* servico, const char* operacao);
    // The address and version of a layout for a state and environment; VersaoServico takes the version found.
    void Localizar(const QString& uf, TZUDaTipoAmbiente ambiente, TVersaoMDFe versao);
    // The text content of the reply element `nome` (found in the text, not by parsing; any prefix); a content that
    // came escaped is unescaped when `decodificar`.
    [[nodiscard]] QString ConteudoResposta(const QStringList& nomes, bool decodificar) const;
    // Joins a signed manifest with its protocol as the new original text, and saves it as the settings say.
    void GravarMDFeProcessado(TManifesto& manifesto, const QString& xmlProt);

    TStatusZUDaMDFe FPStatus = TStatusZUDaMDFe::stMDFeIdle;
    TLayOutMDFe FPLayout = TLayOutMDFe::LayMDFeStatusServico;

private:
    const char* FServicoWsdl = nullptr;
    const char* FOperacao = nullptr;
};

class TMDFeStatusServico : public TMDFeWebService, public TCamposStatusServico {
public:
    explicit TMDFeStatusServico(TZUDaMDFe* AOwner);
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TMDFeStatusServico"); }

protected:
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString TextoLogRetorno() override;
    QString TextoErroInesperado(const std::exception&) override;
};

class TMDFeRecepcao : public TMDFeWebService, public TCamposRecepcao, public TLoteRecepcao {
public:
    TMDFeRecepcao(TZUDaMDFe* AOwner, TManifestos& AManifestos);
    ~TMDFeRecepcao() override;
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TMDFeRecepcao"); }

    // Always true once a call has started: the manifest goes to the synchronous service.
    bool Sincrono = true;
    QString MsgUnZip;
    [[nodiscard]] TRetConsSitMDFe& MDFeRetornoSincrono() { return *FRetornoSincrono; }

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString TextoLogRetorno() override;
    QString PrefixoArquivo() override;

private:
    TManifestos& FManifestos;
    TVersaoMDFe FVersaoDF = TVersaoMDFe::ve300;
    std::unique_ptr<TRetConsSitMDFe> FRetornoSincrono;
    std::unique_ptr<TretEnvDFe> FRetornoLote;
};

// What the reception answered, kept for the caller after a send (the batch route is not taken: every manifest goes
// to the synchronous service).
class TMDFeRetRecepcao : public TCamposRecibo {
public:
    void Clear();

    QString Msg;
    QString Recibo;
    QString Protocolo;
    QString ChaveMDFe;
};

// One receipt query of an asynchronous batch: the protocols stay in MDFeRetorno, no manifest is touched.
class TMDFeRecibo : public TMDFeWebService, public TCamposRecibo {
public:
    explicit TMDFeRecibo(TZUDaMDFe* AOwner);
    ~TMDFeRecibo() override;
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TMDFeRecibo"); }

    [[nodiscard]] QString Recibo() const { return FRecibo.trimmed(); }
    void setRecibo(const QString& v) { FRecibo = v; }
    [[nodiscard]] TRetConsReciDFe& MDFeRetorno() { return *FRetorno; }

protected:
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString TextoLogRetorno() override;

private:
    QString FRecibo;
    std::unique_ptr<TRetConsReciDFe> FRetorno;
};

class TMDFeConsulta : public TMDFeWebService, public TCamposConsulta {
public:
    TMDFeConsulta(TZUDaMDFe* AOwner, TManifestos& AManifestos);
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TMDFeConsulta"); }

    [[nodiscard]] const QString& MDFeChave() const { return FMDFeChave; }
    // Kept from its first two digits on; a key that does not check raises EZUDaMDFeException.
    void setMDFeChave(const QString& Value);
    bool ExtrairEventos = false;

    QString RetMDFeDFe;
    std::unique_ptr<TProcDFe> protMDFe;
    TRetEventoMDFeCollection procEventoMDFe;
    TProcInfraSA procInfraSA;

protected:
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString TextoLogRetorno() override;
    QString MontarUFSoap() override;
    QString PrefixoArquivo() override { return FMDFeChave; }

private:
    void AtualizarManifesto(TManifesto& manifesto, const TRetConsSitMDFe& r, const QString& eventos);
    void SalvarEventos(const QString& eventos);

    QString FMDFeChave;
    TManifestos& FManifestos;
};

class TMDFeConsultaMDFeNaoEnc : public TMDFeWebService, public TCamposAbertura {
public:
    explicit TMDFeConsultaMDFeNaoEnc(TZUDaMDFe* AOwner);
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TMDFeConsultaMDFeNaoEnc"); }

    QString CNPJCPF;
    TRetInfMDFeCollection InfMDFe;

protected:
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString TextoLogRetorno() override;
    QString TextoErroInesperado(const std::exception&) override;
};

class TDistribuicaoDFe : public TMDFeWebService {
public:
    explicit TDistribuicaoDFe(TZUDaMDFe* AOwner);
    ~TDistribuicaoDFe() override;
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TDistribuicaoDFe"); }

    QString CNPJCPF;
    QString ultNSU;
    QString NSU;
    QString chMDFe;
    QString NomeArq;
    QStringList ListaArqs;
    [[nodiscard]] TRetDistDFeInt& retDistDFeInt() { return *FRetDistDFeInt; }

protected:
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString TextoLogRetorno() override;
    QString TextoErroInesperado(const std::exception&) override;

private:
    std::unique_ptr<TRetDistDFeInt> FRetDistDFeInt;
};

class TMDFeEnvEvento : public TMDFeWebService, public TCamposEvento {
public:
    TMDFeEnvEvento(TZUDaMDFe* AOwner, TEventoMDFe& AEvento);
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TMDFeEnvEvento"); }

    std::int64_t idLote = 0;
    [[nodiscard]] TRetEventoMDFe& EventoRetorno() { return *FEventoRetorno; }

protected:
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString TextoLogRetorno() override;
    QString PrefixoArquivo() override { return QString::number(idLote); }

private:
    TEventoMDFe& FEvento;
    QString FCNPJ;
    std::unique_ptr<TRetEventoMDFe> FEventoRetorno;
};

// Sends a prepared message to a given address and leaves the answer's SOAP body unread.
class TMDFeEnvioWebService : public TEnvioLivre<TMDFeWebService> {
public:
    explicit TMDFeEnvioWebService(TZUDaMDFe* AOwner);
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TMDFeEnvioWebService"); }

protected:
    void DefinirDadosMsg() override { FPDadosMsg = XMLEnvio; }
    bool TratarResposta() override;
};

class TWebServices {
public:
    explicit TWebServices(TZUDaMDFe& AOwner);

    TMDFeStatusServico StatusServico;
    TMDFeRecepcao Enviar;
    TMDFeRetRecepcao Retorno;
    TMDFeRecibo Recibo;
    TMDFeConsulta Consulta;
    TMDFeEnvEvento EnvEvento;
    TMDFeConsultaMDFeNaoEnc ConsMDFeNaoEnc;
    TDistribuicaoDFe DistribuicaoDFe;
    TMDFeEnvioWebService EnvioWebService;

    // The manifest goes synchronously whatever `ASincrono` says; a refusal raises the reply's reason.
    bool Envia(std::int64_t ALote, bool ASincrono = true);
    bool Envia(const QString& ALote, bool ASincrono = true);
    bool ConsultaMDFeNaoEnc(const QString& ACNPJCPF);

private:
    TZUDaMDFe& FZUDaMDFe;
};

} // namespace kiv::fiscal::mdfe
