// The NF-e web-service clients over the SOAP frame: status, batch reception, receipt query, consultation, and the
// set that the component owns.
#pragma once

#include "fiscal/base/DFeCamposServicos.h"
#include "fiscal/base/TDFeWebService.h"
#include "fiscal/base/DFeDistribuicao.h"
#include "fiscal/base/DFeRetornos.h"
#include "fiscal/nfe/webservices/DFeMensagens.h"
#include "fiscal/nfe/webservices/NFeCadastroCSC.h"
#include "fiscal/nfe/webservices/NFeInutilizacao.h"
#include "fiscal/nfe/webservices/NFeRetornos.h"
#include "fiscal/nfe/webservices/TEventoNFe.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace kiv::fiscal::nfe {

class TNotasFiscais;
class NotaFiscal;

// What tells one NF-e service from another, as a row: its status, layout and file names, its WSDL service and SOAP
// action in each layout generation, and its method in the fiscal integrator.
struct ServicoNFe {
    // The names the settings gave that stay.
    enum class Manter : std::uint8_t { Nenhum, Servico, Ambos };
    struct Nomes {
        const char* servico;  // after the WSDL namespace; null: the row has none for that generation
        const char* acao;     // after the service; empty: the service itself
        Manter manter;
    };
    TStatusZUDaNFe status;
    TLayOut layout;
    const char* arqEnv;
    const char* arqResp;
    Nomes v4;
    Nomes anterior;  // before 4.00; none: as 4.00
    Nomes bahia;     // Bahia's NF-e 3.10 in normal emission; none: as before 4.00
    Nomes recepcao;  // the batch's old reception layout
    // For the services that give the integrator only the configured version.
    const char* metodoIntegrador;
};

class TNFeWebService : public TDFeWebService {
public:
    TNFeWebService(TZUDaNFe* AOwner, const ServicoNFe& servico);
    void Clear() override;
    [[nodiscard]] TStatusZUDaNFe Status() const { return FPStatus; }
    [[nodiscard]] TLayOut Layout() const { return FPLayout; }

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void FinalizarServico() override;
    void DefinirParametrosIntegrador() override;
    void EnviarDados() override;
    // The integrator's method, flagged as homologation in the test environment.
    void MetodoIntegrador(const char* metodo);
    // The parameters of one document as the integrator wants them (version, key, emission, total).
    void ParametrosDocumentoIntegrador(const NotaFiscal& nota);
    QString GerarVersaoDadosSoap() override;
    [[nodiscard]] TZUDaNFe& NFeOwner() { return static_cast<TZUDaNFe&>(*FPDFeOwner); }
    [[nodiscard]] TConfiguracoesNFe& ConfNFe() { return static_cast<TConfiguracoesNFe&>(*FPConfiguracoes); }
    // Raises through the component's error path; returns when the log handler took the error.
    void Falhar(const QString& msg) { FPDFeOwner->GerarException(msg); }
    // Model of an access key (its digits 21-22), else the configured one.
    [[nodiscard]] TpcnModeloDF ModeloDFDaChave(const QString& chave);
    // Builds the processed document of a signed entry with its protocol (Montar), and saves it as the settings say.
    void MontarNFeProcessada(NotaFiscal& nota, const QString& xmlProt, const QString& versao);
    void GravarNFeProcessada(NotaFiscal& nota, const QString& xmlProt, const QString& versao);
    // The document written over the file it was read from, and under its own name when that is another.
    void GravarNota(NotaFiscal& nota);
    // Address, names and version of the service from the settings' table, for that model, authority and layout.
    void LerServico(const QString& modelo, const QString& uf, TZUDaTipoAmbiente ambiente, const QString& servico,
                    TpcnVersaoDF versaoDF);
    // The row's names for a layout version and model; the service and action set from them.
    [[nodiscard]] const ServicoNFe::Nomes& NomesDoServico(TpcnVersaoDF versaoDF, TpcnModeloDF modelo);
    void DefinirNomes(const ServicoNFe::Nomes& nomes);
    // The reply's result element out of the SOAP answer, refused when empty, and read by the reply's reader.
    template <typename Leitor>
    void LerResposta(Leitor& leitor, const QStringList& resultados)
    {
        FPRetWS = ExtrairResultadoSoap(FPRetornoWS, resultados);
        VerificarRetornoVazio();
        leitor.XmlRetorno = FPRetWS;
        leitor.LerXml();
    }
    // Shared by the batch reception and its receipt query.
    void PrepararServicoDoLote(TNotasFiscais& notas, TpcnVersaoDF& versaoDF);
    TZUDaTipoAmbiente DefinirURLDoLote(TNotasFiscais& notas, TpcnVersaoDF versaoDF, TLayOut autorizacao, TLayOut recepcao);

    const ServicoNFe& FPServicoNFe;
    TStatusZUDaNFe FPStatus = TStatusZUDaNFe::stIdle;
    TLayOut FPLayout = TLayOut::LayNfeStatusServico;
    TSSLType FOldSSLType = TSSLType::LT_TLSv1_2;
    QString FOldHeaderElement;
};

class TNFeStatusServico : public TNFeWebService, public TCamposStatusServico {
public:
    explicit TNFeStatusServico(TZUDaNFe* AOwner);
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFeStatusServico"); }

protected:
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString TextoLogRetorno() override;
    QString TextoErroInesperado(const std::exception&) override;
};

class TNFeRecepcao : public TNFeWebService, public TCamposRecepcao, public TLoteRecepcao {
public:
    TNFeRecepcao(TZUDaNFe* AOwner, TNotasFiscais& ANotasFiscais);
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFeRecepcao"); }

    bool Sincrono = false;
    bool Zipado = false;
    [[nodiscard]] TRetConsSitNFe& NFeRetornoSincrono() { return *FNFeRetornoSincrono; }

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void DefinirParametrosIntegrador() override;
    bool TratarResposta() override;
    QString TextoLogRetorno() override;
    QString PrefixoArquivo() override;

private:
    TNotasFiscais& FNotasFiscais;
    TpcnVersaoDF FVersaoDF = TpcnVersaoDF::ve400;
    std::unique_ptr<TRetConsSitNFe> FNFeRetornoSincrono;
    std::unique_ptr<TretEnvDFe> FNFeRetorno;
};

// What the batch's receipt query and the single receipt query share: the request, the address, the reply read
// into the fields and its log.
class TNFeConsultaReciboBase : public TNFeWebService, public TCamposRecibo {
public:
    TNFeConsultaReciboBase(TZUDaNFe* AOwner, TNotasFiscais& ANotasFiscais, const ServicoNFe& servico);
    void Clear() override;

    [[nodiscard]] QString Recibo() const { return FRecibo.trimmed(); }
    void setRecibo(const QString& v) { FRecibo = v; }
    [[nodiscard]] TRetConsReciDFe& NFeRetorno() { return *FNFeRetorno; }

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    // The reply into NFeRetorno and the fields above.
    void LerRetorno();
    QString TextoLogRetorno() override;
    QString PrefixoArquivo() override { return Recibo(); }

    QString FRecibo;
    TNotasFiscais& FNotasFiscais;
    TpcnVersaoDF FVersaoDF = TpcnVersaoDF::ve400;
    std::unique_ptr<TRetConsReciDFe> FNFeRetorno;
};

class TNFeRetRecepcao : public TNFeConsultaReciboBase {
public:
    TNFeRetRecepcao(TZUDaNFe* AOwner, TNotasFiscais& ANotasFiscais);
    void Clear() override;
    bool Executar() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFeRetRecepcao"); }

    QString Protocolo;
    QString ChaveNFe;
    // Calls made by the last Executar (the first one included).
    int Chamadas = 0;

protected:
    bool TratarResposta() override;
    void FinalizarServico() override;

private:
    bool AplicarProtocolos();
};

// One receipt query: the protocols stay in NFeRetorno for the caller, nothing is applied to the documents.
class TNFeRecibo : public TNFeConsultaReciboBase {
public:
    TNFeRecibo(TZUDaNFe* AOwner, TNotasFiscais& ANotasFiscais);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFeRecibo"); }

protected:
    bool TratarResposta() override;
};

class TNFeConsulta : public TNFeWebService, public TCamposConsulta {
public:
    TNFeConsulta(TZUDaNFe* AOwner, TNotasFiscais& ANotasFiscais);
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFeConsulta"); }

    [[nodiscard]] const QString& NFeChave() const { return FNFeChave; }
    void setNFeChave(const QString& Value);
    bool ExtrairEventos = false;

    QString RetNFeDFe;
    TProtDFe protNFe;
    TRetCancNFe retCancNFe;
    QList<TEventoConsultado> procEventoNFe;

protected:
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString TextoLogRetorno() override;
    QString MontarUFSoap() override;
    QString PrefixoArquivo() override { return FNFeChave.trimmed(); }

private:
    void AtualizarNota(NotaFiscal& nota, const TRetConsSitNFe& r);
    void SalvarProcEventos(const QString& eventos, const QString& versaoEventos);

    QString FNFeChave;
    TNotasFiscais& FNotasFiscais;
};

class TNFeEnvEvento : public TNFeWebService, public TCamposEvento {
public:
    TNFeEnvEvento(TZUDaNFe* AOwner, TEventoNFe& AEvento);
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFeEnvEvento"); }

    std::int64_t idLote = 0;
    [[nodiscard]] TRetEventoNFe& EventoRetorno() { return *FEventoRetorno; }
    // Authority section the last call went to ("SP", "AN", "SVRS" ...).
    [[nodiscard]] const QString& Autorizador() const { return FAutorizador; }

protected:
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    void DefinirParametrosIntegrador() override;
    bool TratarResposta() override;
    QString TextoLogRetorno() override;
    QString PrefixoArquivo() override { return QString::number(idLote); }

private:
    TEventoNFe& FEvento;
    QString FCNPJ;
    QString FAutorizador;
    QString FEnviado;  // the signed batch
    std::unique_ptr<TRetEventoNFe> FEventoRetorno;
};

// Voiding of a range of numbers that were never issued.
class TNFeInutilizacao : public TNFeWebService, public TCamposRetorno {
public:
    explicit TNFeInutilizacao(TZUDaNFe* AOwner);
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFeInutilizacao"); }

    QString ID;
    QString Protocolo;
    int Modelo = 55;
    int Serie = 0;
    QString CNPJ;
    int Ano = 0;
    int NumeroInicial = 0;
    int NumeroFinal = 0;
    [[nodiscard]] const QString& Justificativa() const { return FJustificativa; }
    void setJustificativa(const QString& AValue);

    QDateTime dhRecbto;
    QString XML_ProcInutNFe;
    QString NomeArquivo;

    // The request Id: "ID", UF, year, issuer, model, series, first and last number.
    [[nodiscard]] static QString GerarID(int cUF, int ano, const QString& cnpj, int modelo, int serie, int nIni,
                                         int nFin);

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString TextoLogRetorno() override;
    QString PrefixoArquivo() override { return RemoverPrefixo(ID); }

private:
    static QString RemoverPrefixo(const QString& id);
    QString FJustificativa;
};

// Who is registered under a CNPJ, CPF or IE in a state's taxpayer registry.
class TNFeConsultaCadastro : public TNFeWebService {
public:
    explicit TNFeConsultaCadastro(TZUDaNFe* AOwner);
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFeConsultaCadastro"); }

    QString versao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QString UF;
    int cUF = 0;
    QDateTime DhCons;
    [[nodiscard]] const QString& IE() const { return FIE; }
    [[nodiscard]] const QString& CNPJ() const { return FCNPJ; }
    [[nodiscard]] const QString& CPF() const { return FCPF; }
    // A non-empty identifier clears the other two.
    void setIE(const QString& v);
    void setCNPJ(const QString& v);
    void setCPF(const QString& v);
    [[nodiscard]] TRetConsCad& RetConsCad() { return *FRetConsCad; }

protected:
    void PrepararServico() override;
    void FinalizarServico() override;
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString TextoLogRetorno() override;
    QString MontarUFSoap() override;

private:
    [[nodiscard]] bool corpoMT();
    QString FIE;
    QString FCNPJ;
    QString FCPF;
    QString FOldBodyElement;
    std::unique_ptr<TRetConsCad> FRetConsCad;
};

// Query, creation and revocation of the NFC-e security code (CSC).
class TAdministrarCSCNFCe : public TNFeWebService {
public:
    explicit TAdministrarCSCNFCe(TZUDaNFe* AOwner);
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TAdministrarCSCNFCe"); }

    QString RaizCNPJ;
    TpcnIndOperacao indOP = TpcnIndOperacao::ioConsultaCSC;
    int idCsc = 0;
    QString codigoCsc;
    [[nodiscard]] TRetAdmCSCNFCe& retAdmCSCNFCe() { return *FRetAdmCSCNFCe; }

protected:
    void PrepararServico() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString TextoLogRetorno() override;
    QString TextoErroInesperado(const std::exception&) override;
    // Request and reply carry security codes: never written to disk.
    void SalvarEnvio() override {}
    void SalvarResposta() override {}

private:
    std::unique_ptr<TRetAdmCSCNFCe> FRetAdmCSCNFCe;
};

// One page of the national distribution service: documents and events addressed to a CNPJ or CPF.
class TDistribuicaoDFe : public TNFeWebService {
public:
    explicit TDistribuicaoDFe(TZUDaNFe* AOwner);
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TDistribuicaoDFe"); }

    int cUFAutor = 0;
    QString CNPJCPF;
    QString ultNSU;
    QString NSU;
    QString chNFe;
    QString NomeArq;
    QStringList ListaArqs;
    [[nodiscard]] TRetDistDFeInt& retDistDFeInt() { return *FRetDistDFeInt; }

protected:
    void DefinirURL() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString TextoLogRetorno() override;
    QString TextoErroInesperado(const std::exception&) override;

private:
    QString pastaDoDocumento(const TdocZipCollectionItem& item);
    std::unique_ptr<TRetDistDFeInt> FRetDistDFeInt;
};

// Sends a prepared message to a given address and leaves the answer's SOAP body unread.
class TNFeEnvioWebService : public TEnvioLivre<TNFeWebService> {
public:
    explicit TNFeEnvioWebService(TZUDaNFe* AOwner);
    void Clear() override;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFeEnvioWebService"); }

protected:
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
};

class TWebServices {
public:
    explicit TWebServices(TZUDaNFe& AOwner);

    TNFeStatusServico StatusServico;
    TNFeRecepcao Enviar;
    TNFeRetRecepcao Retorno;
    TNFeRecibo Recibo;
    TNFeConsulta Consulta;
    TNFeEnvEvento EnvEvento;
    TNFeInutilizacao Inutilizacao;
    TNFeConsultaCadastro ConsultaCadastro;
    TAdministrarCSCNFCe AdministrarCSCNFCe;
    TDistribuicaoDFe DistribuicaoDFe;
    TNFeEnvioWebService EnvioWebService;

    bool Envia(std::int64_t ALote, bool ASincrono = false, bool AZipado = false);
    bool Envia(const QString& ALote, bool ASincrono = false, bool AZipado = false);
    void Inutiliza(const QString& ACNPJ, const QString& AJustificativa, int Ano, int Modelo, int Serie,
                   int NumeroInicial, int NumeroFinal);

private:
    TZUDaNFe& FZUDaNFe;
};

// The SVRS status answer's dhRecbto one hour ahead outside summer time: more than 50 minutes away from `agora`
// while the UF of `cUF` is not in summer time gives the reply's value minus one hour.
[[nodiscard]] QDateTime corrigirDhRecbtoSVRS(const QString& url, const QDateTime& dhRecbto, const QDateTime& agora,
                                            int cUF);

// The one digest rule of authorisation and consultation: a protocol digest that is present must equal the signed
// document's digest exactly (Base64 is case-sensitive).
[[nodiscard]] bool DigestConfere(const QString& digValProtocolo, const QString& digestDocumento);

} // namespace kiv::fiscal::nfe
