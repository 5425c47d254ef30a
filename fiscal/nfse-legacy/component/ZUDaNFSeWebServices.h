// The older generation's web-service calls: the frame every operation runs on (address, action, namespaces,
// credentials, envelope, saved copies, the answer cut out of its envelope) and the cancellation of an NFS-e.
#pragma once

#include "fiscal/base/TDFeWebService.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeConfiguracoes.h"
#include "fiscal/nfse-legacy/pnfsNFSeG.h"
#include "fiscal/nfse-legacy/readers/pnfsCancNfseResposta.h"
#include "fiscal/nfse-legacy/readers/pnfsEnvLoteRpsResposta.h"

#include <functional>
#include <memory>

namespace kiv::fiscal::nfselegado {

class TZUDaNFSe;
class TNotasFiscais;
class TRetornoNFSe;
class TMarcacaoXml;

// A value put into an envelope or a credentials block: a document fragment as written, or a text that is
// escaped where it lands (text, attribute value, CDATA).
struct TValorModelo {
    QString Nome; // without the percent signs
    QString Valor;
    bool Fragmento = false;
};

// The template with each placeholder replaced once, in one pass: a value is never searched for
// placeholders again, whatever it holds. Raises EZUDaException when the result is not well-formed.
QString PreencherModelo(const QString& modelo, const QList<TValorModelo>& valores, bool conferir = true);

// A town's reply as text, read in the code page it names: the charset of its Content-Type, else the encoding
// of its XML declaration. Naming none, it is UTF-8, or the Windows code page when `codePage` (towns known
// to answer in it) or when its bytes are not UTF-8; so are bytes that break the UTF-8 they claim.
QString DecodificarRetornoMunicipal(const QByteArray& resposta, const QString& contentType, bool codePage);

// One operation of the municipal services as a row: its status, its layout, the endings of its saved files, the
// service's name and the settings' SOAP action it is sent with.
struct TOperacaoNFSe {
    TStatusZUDaNFSe status;
    TLayOutNFSe layout;
    const char* arqEnv;
    const char* arqResp;
    const char* servico;
    QString TConfigSoapAction::*acao;
};

class TNFSeWebService : public TDFeWebService {
public:
    TNFSeWebService(TZUDaNFSe& owner, TNotasFiscais& notas);

    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFSeWebService"); }
    void Clear() override;

    [[nodiscard]] TnfseProvedor Provedor() const { return FProvedor; }
    [[nodiscard]] const QString& aMsg() const { return FaMsg; }
    // Whether the last answer read as a list of notes carried messages of the town.
    [[nodiscard]] bool TrouxeMensagens() const;
    [[nodiscard]] const QString& NameSpaceDad() const { return FNameSpaceDad; }
    [[nodiscard]] const QString& DadosSenha() const { return FDadosSenha; }
    [[nodiscard]] const QString& TagI() const { return FTagI; }
    [[nodiscard]] const QString& TagF() const { return FTagF; }
    [[nodiscard]] const QString& URI() const { return FURI; }
    [[nodiscard]] const QString& vNotas() const { return FvNotas; }
    [[nodiscard]] const QString& Integridade() const { return FIntegridade; }

protected:
    void PrepararServico() override;
    // The operation this service is, which Clear, DefinirURL and DefinirServicoEAction take their texts from;
    // none for a service that names its own.
    [[nodiscard]] virtual const TOperacaoNFSe* Operacao() const { return nullptr; }
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void ComporEnvelopeSoap() override;
    void SalvarEnvio() override;
    void SalvarResposta() override;
    void FinalizarServico() override;
    // What the saved files are named by, with only what a file name may hold: numbers and protocols come from
    // the caller and from the town's answers, and a separator in one must not lead the file elsewhere.
    [[nodiscard]] QString PrefixoDosArquivos();
    [[nodiscard]] QString TextoLogRetorno() override { return FaMsg; }
    [[nodiscard]] QString DecodificarRetorno(const QByteArray& resposta, const QString& contentType) override;

    // Logs "ERRO: " and the text and stops the call, also when the log hook marks it handled.
    [[noreturn]] void Falhar(const QString& msg);
    // The operation's envelope group: its text forms and the tags of its group, element, document and reference.
    void TomarEnvelope(const TParamEnvelope& e);
    void PrepararParametros(const TParamEnvelope& grupo);
    // Where every request starts: its envelope group, its schema and the parameters they make.
    void IniciarDados(const TParamEnvelope& e, const QString& xsd);
    // A group or element name in the data's prefix; no name stays none.
    [[nodiscard]] QString Prefixado(const QString& nome) const;
    // The attribute a signed request's reference names, as the settings ask.
    [[nodiscard]] QString ReferenciaAssinatura() const;
    // The request's data signed by the component's signer; a failure stops the call naming the operation.
    void AssinarDados(const QString& operacao, const QString& documento, const QString& inf, const QString& referencia,
                      const QString& no = {}, const QString& ns = {}, const QString& id = {});
    // Where every request ends: its declaration as the group asks and the group's envelope.
    void ConcluirDados(const TParamEnvelope& e);
    [[noreturn]] void RecusarFuncionalidade(const QString& funcionalidade);
    // The login and password a request carries: the issuer's where given, else the general ones.
    [[nodiscard]] QString UsuarioWeb() const;
    [[nodiscard]] QString SenhaWeb() const;
    // IPM's request: a form with the login, the password and the data as a file.
    void ComporFormularioIPM();
    QString PreencherDadosSenha(const QString& modelo);
    void MontarTagsGrupo();
    // The namespaces a cancellation order's group declares.
    [[nodiscard]] QString NameSpaceCancelamento() const;
    // A note's RPS appended to the batch's list (vNotas), taken from its signed or unsigned document.
    void AnexarRpsAssinado(const QString& xml);
    void AnexarRpsOriginal(const QString& xml);
    // The integrity hash of a request's content (iiBrasil: the RPS list, the query by RPS) kept and written after it as
    // its own element.
    void AnexarIntegridade(QString& texto);
    [[nodiscard]] QString RpsDaNota(const QString& xml, bool assinado);
    void PrepararGerador(TNFSeG& g);
    void AjustarDeclaracaoDados(bool incluir);
    // The request checked against the operation's schema in the schema folder, when the settings ask for the
    // check and name a schema; a refusal is logged and stops the call before anything is sent.
    void ValidarDados(const QString& schema);
    // The group the answer of this operation comes in, taken out of the SOAP envelope; an inner document
    // sent as text is parsed as its own document.
    QString RecortarRetorno(const QString& grupoMsg, const QString& grupo) const;
    // What the saved copies hold: the request with every credential replaced by asterisks.
    [[nodiscard]] QString Mascarar(const QString& texto) const;
    [[nodiscard]] TDataHora Agora() const;
    // The NFS-e of an answer, read by the NFS-e list reader, taken into the notes: the note of the same RPS,
    // or a new one, gets what the town issued and its file "<number><series>-nfse.xml" is saved. False when
    // the answer could not be read (the reason in Msg), refused something or issued nothing.
    bool IncorporarListaNFSe();
    // The NFS-e stored for EL and Equiplano: what the town returned joined with the note's own RPS.
    QString MontarNFSeEL(const QString& rps, const QString& nota);
    QString MontarNFSeEquiplano(const QString& rps, const QString& nota);
    std::shared_ptr<TRetornoNFSe> FRetornoNFSe;
    QString FProtocolo;
    TDataHora FDataRecebimento = 0;
    bool FLoteNaoProc = false;

public:
    [[nodiscard]] bool LoteNaoProc() const { return FLoteNaoProc; }
    // What the batch signer is given: the path of the signature node, the namespace that path's prefix
    // stands for, and the signature's Id attribute.
    [[nodiscard]] const QString& xSignatureNode() const { return FxSignatureNode; }
    [[nodiscard]] const QString& xDSIGNSLote() const { return FxDSIGNSLote; }
    [[nodiscard]] const QString& xIdSignature() const { return FxIdSignature; }

protected:
    // The three texts above for this operation's group element, from the data built (DadosMsg).
    void PrepararAssinaturaLote(const QString& tagGrupo);
    // Pronim's data go without the ABRASF default namespace. Only data not yet signed are changed: taking the
    // namespace out of signed elements would void their signature.
    void RemoverNameSpaceAbrasf(QString& dados);
    // Each RPS signed on its own whose place in `dados` puts namespaces in scope of it signed again there.
    void AssinarRpsNoLugar(QString& dados);
    // The request's tags changed by `editar` (element names, namespaces, schema addresses; every value stays as
    // written); edits that would change what a signature inside already covers are undone.
    bool EditarDados(QString& dados, const std::function<void(TMarcacaoXml&)>& editar);
    QString FxSignatureNode, FxDSIGNSLote, FxIdSignature;

protected:

    TZUDaNFSe& FComponente;
    TNotasFiscais& FNotasFiscais;
    TConfiguracoesNFSe& FConf;
    TGeralConfNFSe& Geral() const { return FConf.Geral(); }
    TnfseProvedor FProvedor = TnfseProvedor::proNenhum;
    TStatusZUDaNFSe FStatus = TStatusZUDaNFSe::stNFSeIdle;
    TLayOutNFSe FLayout = TLayOutNFSe::LayNfseRecepcaoLote;
    QString FNameSpaceDad, FNameSpaceCab, FNameSpaceCan, FNameSpace, FSeparador, FURI, FURIRef;
    QString FTagI, FTagF, FDadosSenha, FDadosEnvelope, FaMsg;
    QString FPrefixo2, FPrefixo3, FPrefixo4, FDefTipos, FCabecalho, FxsdServico, FVersaoXML;
    TVersaoNFSe FVersaoNFSe = TVersaoNFSe::ve100;
    QString FvNotas;
    bool FCredenciaisNaLista = false; // the RPS list carries the credentials (Sigep's generation)
    QString FIntegridade;
    QString FTagGrupo, FTagElemento, FDocElemento, FInfElemento, FIDLote;
    bool FCabecalhoStr = false, FDadosStr = false;
};

class TNFSeCancelarNFSe : public TNFSeWebService {
public:
    using TNFSeWebService::TNFSeWebService;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFSeCancelarNFSe"); }
    void Clear() override;

    QString NumeroNFSe, CodigoVerificacao, CodigoCancelamento, MotivoCancelamento, NumeroLote, SerieNFSe, SerieRps,
        NumeroRps;
    double ValorNFSe = 0;
    // The date and time the answer gives the cancellation; 0 when it gives none.
    [[nodiscard]] TDataHora DataHora() const { return FDataHora; }
    // Whether the town cancelled the NFS-e: its answer reports the cancellation (a date or its success mark)
    // and refuses nothing (warnings apart).
    [[nodiscard]] bool Cancelada() const { return FCancelada; }
    [[nodiscard]] const TretCancNFSe* RetCancNFSe() const { return FRetCancNFSe.get(); }
    // Whether the request carried MotivoCancelamento (the layout has a field for it).
    [[nodiscard]] bool MotivoEnviado() const { return FMotivoEnviado; }

protected:
    [[nodiscard]] const TOperacaoNFSe* Operacao() const override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    void SalvarResposta() override;
    [[nodiscard]] QString PrefixoArquivo() override { return NumeroNFSe; }

private:
    // The notes of the layouts that cancel a list (ISSDSF, Infisc, Governa, SigIss), written by the generator.
    QString NotasDoCancelamento();

    TDataHora FDataHora = 0;
    bool FCancelada = false;
    bool FMotivoEnviado = false;
    std::unique_ptr<TretCancNFSe> FRetCancNFSe;
};

// A batch of the loaded notes' RPS sent to the municipality, and its receipt.
class TNFSeEnviarLoteRPS : public TNFSeWebService {
public:
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFSeEnviarLoteRPS"); }
    void Clear() override;

    enum class Modo : std::uint8_t { Lote, Sincrono, Gerar, Teste };
    TNFSeEnviarLoteRPS(TZUDaNFSe& owner, TNotasFiscais& notas, Modo modo = Modo::Lote)
        : TNFSeWebService(owner, notas), FModo(modo)
    {
    }

    QString NumeroLote;
    QString NumeroRps; // the RPS of a generation
    QString HashIdent; // EL's session
    int qMaxRps = 50;
    // The synchronous answer carried the issued NFS-e (no batch query is needed).
    [[nodiscard]] bool NotaRetornada() const { return FNotaRetornada; }
    [[nodiscard]] const QString& Protocolo() const { return FProtocolo; }
    [[nodiscard]] TDataHora DataRecebimento() const { return FDataRecebimento; }
    [[nodiscard]] const TretEnvLote* RetEnvLote() const { return FRetEnvLote.get(); }

protected:
    // The schema the request of this operation is checked against.
    [[nodiscard]] QString SchemaDoLote() const;
    Modo FModo = Modo::Lote;
    bool FNotaRetornada = false;
    bool FGrupoSincrono = false; // the batch under the synchronous request's name
    [[nodiscard]] const TOperacaoNFSe* Operacao() const override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    [[nodiscard]] QString PrefixoArquivo() override;

private:
    void RenomearGrupoSincrono();
    // What some towns want otherwise in the request they get: done before it is signed, so the signature holds
    // over what is sent.
    void AjustarAoProvedor();
    std::unique_ptr<TretEnvLote> FRetEnvLote;
};

// What the town issued for one RPS, by its number, series and type.
class TNFSeConsultarNFSeRPS : public TNFSeWebService {
public:
    using TNFSeWebService::TNFSeWebService;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFSeConsultarNFSeRPS"); }

    QString NumeroRps, Serie, Tipo, NumeroLote;
    int CodMunicipioTOM = 0;

protected:
    QString NotasDaConsulta();
    [[nodiscard]] const TOperacaoNFSe* Operacao() const override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    [[nodiscard]] QString PrefixoArquivo() override;
};

// The NFS-e a processed batch produced (by its protocol), or issued NFS-e by number, period and parties.
class TNFSeConsulta : public TNFSeWebService {
public:
    enum class Modo : std::uint8_t { Lote, NFSe };
    TNFSeConsulta(TZUDaNFSe& owner, TNotasFiscais& notas, Modo modo) : TNFSeWebService(owner, notas), FModo(modo) {}
    [[nodiscard]] QString ClassName() const override
    {
        return FModo == Modo::Lote ? QStringLiteral("TNFSeConsultarLoteRPS") : QStringLiteral("TNFSeConsultarNFSe");
    }
    void Clear() override;

    QString ProtocoloLote, NumeroLote, NumeroNFSe, CNPJTomador, IMTomador, NomeInter, CNPJInter, IMInter, Serie;
    TDataHora DataInicial = 0, DataFinal = 0;
    int Pagina = 1;
    // The batch's situation as its last answer gave it (the batch query only).
    [[nodiscard]] const QString& Situacao() const { return FSituacao; }

protected:
    [[nodiscard]] const TOperacaoNFSe* Operacao() const override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    [[nodiscard]] QString PrefixoArquivo() override;

private:
    Modo FModo;
    QString FSituacao;
};

// The situation of a sent batch, asked again while the town says it waits.
class TNFSeConsultarSituacaoLoteRPS : public TNFSeWebService {
public:
    using TNFSeWebService::TNFSeWebService;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFSeConsultarSituacaoLoteRPS"); }
    void Clear() override;
    // Waits, asks, and asks again (Tentativas times at most) while the batch waits; true when the last answer
    // carried no error.
    bool Executar() override;

    QString ProtocoloLote, NumeroLote;
    [[nodiscard]] const QString& Situacao() const { return FSituacao; }

protected:
    [[nodiscard]] const TOperacaoNFSe* Operacao() const override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    [[nodiscard]] QString PrefixoArquivo() override { return ProtocoloLote; }

private:
    QString FSituacao;
    std::unique_ptr<TretSitLote> FRetSitLote;
};

// One NFS-e cancelled and replaced by the loaded RPS in one request; the answer's NFS-e taken into the notes.
class TNFSeSubstituirNFSe : public TNFSeWebService {
public:
    using TNFSeWebService::TNFSeWebService;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFSeSubstituirNFSe"); }

    QString NumeroNFSe, CodigoCancelamento, MotivoCancelamento, NumeroRps;

protected:
    [[nodiscard]] const TOperacaoNFSe* Operacao() const override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    [[nodiscard]] QString PrefixoArquivo() override { return NumeroNFSe; }

private:
    // The attribute the order's signature names its element by, the element given one when it has none.
    QString IdentificarPedido();
};

// The login and logout of a provider that works in sessions (EL), and the public address of an NFS-e.
class TNFSeSessao : public TNFSeWebService {
public:
    enum class Modo : std::uint8_t { Abrir, Fechar };
    TNFSeSessao(TZUDaNFSe& owner, TNotasFiscais& notas, Modo modo) : TNFSeWebService(owner, notas), FModo(modo) {}
    [[nodiscard]] QString ClassName() const override
    {
        return FModo == Modo::Abrir ? QStringLiteral("TNFSeAbrirSessao") : QStringLiteral("TNFSeFecharSessao");
    }
    void Clear() override;
    QString NumeroLote;
    QString HashIdent; // the session's: read by the login, given to the logout

protected:
    [[nodiscard]] const TOperacaoNFSe* Operacao() const override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    [[nodiscard]] QString PrefixoArquivo() override { return NumeroLote; }

private:
    Modo FModo;
};

class TNFSeConsultarURL : public TNFSeWebService {
public:
    using TNFSeWebService::TNFSeWebService;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFSeConsultarURL"); }
    void Clear() override;
    QString NumeroLote, NumeroNFSe, CNPJPrestador, IMPrestador, Serie, CodigoTribMun;
    [[nodiscard]] const QString& URLNFSe() const { return FURLNFSe; }

protected:
    [[nodiscard]] const TOperacaoNFSe* Operacao() const override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    [[nodiscard]] QString PrefixoArquivo() override;

private:
    QString FURLNFSe;
};

// The same batch built, signed and saved ("<batch>-lot-rps.xml"), and not sent.
class TNFSeGerarLoteRPS : public TNFSeEnviarLoteRPS {
public:
    TNFSeGerarLoteRPS(TZUDaNFSe& owner, TNotasFiscais& notas) : TNFSeEnviarLoteRPS(owner, notas, Modo::Lote) {}
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFSeGerarLoteRPS"); }
    void Clear() override;
    bool Executar() override;
    bool Sincrono = false;

protected:
    bool TratarResposta() override;
};

// A message of the caller's own to one of the municipality's web services. Only to a host the provider's
// parameters name: the message carries the issuer's certificate and nothing is sent elsewhere.
class TNFSeEnvioWebService : public TNFSeWebService {
public:
    using TNFSeWebService::TNFSeWebService;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TNFSeEnvioWebService"); }
    void Clear() override;

    QString XMLEnvio, URLEnvio, SoapActionEnvio;

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void ComporEnvelopeSoap() override { FPEnvelopeSoap = FPDadosMsg; }
    bool TratarResposta() override;
    [[nodiscard]] QString TextoErroInesperado(const std::exception&) override
    {
        return QStringLiteral("WebService: ") + FPServico + QStringLiteral("\r\n- Inativo ou Inoperante tente novamente.");
    }
};

class TWebServices {
    TZUDaNFSe& FDono;
    TNotasFiscais& FNotas;
    // The batch asked for after it was sent and, when `repetir`, again while the town has not processed it.
    bool ConsultarLoteAposEnvio(const QString& ALote, bool repetir);

public:
    TWebServices(TZUDaNFSe& owner, TNotasFiscais& notas);
    TNFSeCancelarNFSe CancNFSe;
    TNFSeSubstituirNFSe SubNFSe{FDono, FNotas};
    TNFSeEnviarLoteRPS EnviarLoteRPS;
    TNFSeGerarLoteRPS GerarLoteRPS;
    // The batch sent for an answer in the same call, and one RPS turned into an NFS-e at once.
    TNFSeEnviarLoteRPS EnviarSincrono{FDono, FNotas, TNFSeEnviarLoteRPS::Modo::Sincrono};
    TNFSeEnviarLoteRPS Gerar{FDono, FNotas, TNFSeEnviarLoteRPS::Modo::Gerar};
    TNFSeEnviarLoteRPS TesteEnvioLoteRPS{FDono, FNotas, TNFSeEnviarLoteRPS::Modo::Teste};
    TNFSeConsultarNFSeRPS ConsNFSeRps;
    TNFSeConsulta ConsLote{FDono, FNotas, TNFSeConsulta::Modo::Lote};
    TNFSeConsultarSituacaoLoteRPS ConsSitLoteRPS{FDono, FNotas};
    TNFSeSessao AbrirSessao{FDono, FNotas, TNFSeSessao::Modo::Abrir};
    TNFSeSessao FecharSessao{FDono, FNotas, TNFSeSessao::Modo::Fechar};
    TNFSeConsultarURL ConsURL{FDono, FNotas};
    TNFSeConsulta ConsNFSe{FDono, FNotas, TNFSeConsulta::Modo::NFSe};
    TNFSeEnvioWebService EnvioWebService;

    // The batch sent and, when the settings ask for it, its situation and its NFS-e asked for (again while the
    // town has not processed it); true when the town received it and, asked, issued it.
    bool Envia(const QString& ALote);
    bool GeraLote(const QString& ALote, int AqMaxRps, bool ASincrono);
    bool EnviaSincrono(const QString& ALote);
    // The batch sent to the provider's test operation; true when the town accepted it.
    bool TestaEnvio(const QString& ALote);
    bool ConsultaLoteRps(const QString& ANumLote, const QString& AProtocolo);
    bool SubstituiNFSe(const QString& ACodigoCancelamento, const QString& ANumeroNFSe, const QString& AMotivoCancelamento);
    bool ConsultaSituacao(const QString& AProtocolo, const QString& ANumLote);
    bool ConsultaURL(const QString& ACNPJPrestador, const QString& AIMPrestador, const QString& ANumeroNFSe,
                     const QString& ACodigoTribMun);
    bool ConsultaNFSe(TDataHora ADataInicial, TDataHora ADataFinal, const QString& ANumeroNFSe = {}, int APagina = 1,
                      const QString& ACNPJTomador = {}, const QString& AIMTomador = {}, const QString& ANomeInter = {},
                      const QString& ACNPJInter = {}, const QString& AIMInter = {}, const QString& ASerie = {},
                      const QString& ANumeroLote = {});
    bool Gera(const QString& ARps, const QString& ALote);
    bool ConsultaNFSeporRps(const QString& ANumero, const QString& ASerie, const QString& ATipo,
                            const QString& ANumLote = {}, int ACodMunicipioTOM = 0);

    // The cancellation, then nothing more: the town's answer says whether the NFS-e is cancelled.
    bool CancelaNFSe(const QString& ACodigoCancelamento, const QString& ANumeroNFSe = {},
                     const QString& AMotivoCancelamento = {}, const QString& ANumeroLote = {},
                     const QString& ACodigoVerificacao = {}, const QString& ASerieNFSe = {},
                     const QString& ANumeroRps = {}, const QString& ASerieRps = {}, double AValorNFSe = 0);
    // The caller's message to `url` (a host of the provider's parameters) with that SOAP action; the SOAP
    // body of the answer in EnvioWebService.RetWS().
    bool EnviarMensagem(const QString& xml, const QString& url, const QString& soapAction);
};

} // namespace kiv::fiscal::nfselegado
