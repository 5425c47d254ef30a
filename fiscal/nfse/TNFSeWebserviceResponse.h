// What an NFS-e service produced: one response class per service over one base, with the authority's
// messages, the summaries of returned notes and the texts sent and received; and the parts of a message
// that a provider's preparation step hands to its message writer.
#pragma once

#include "fiscal/nfse/TInfConsultaNFSe.h"
#include "fiscal/nfse/TNFSeColecao.h"
#include "fiscal/nfse/TNFSeGrupos.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kiv::fiscal::nfse {

// One message of a reply (an error or a warning).
struct TNFSeEventoCollectionItem {
    QString Codigo;
    QString Descricao;
    QString Correcao;
};

// One note or event a reply returned.
struct TNFSeResumoCollectionItem {
    QString NumeroNota;
    QString CodigoVerificacao;
    QString NumeroRps;
    QString SerieRps;
    QString Situacao;
    QString DescSituacao;
    QString Link;
    QString LinkVerificacao;
    QString Protocolo;
    QString SerieNota;
    QDateTime Data;
    int NSU = 0;
    QString ChaveDFe;
    QString TipoDoc;
    QString TipoEvento;
    QString idNota;
    QString idRps;
    QString NomeArq;
    int nSeqEvento = 0;
    QString idEvento;
    TtpEvento tpEvento = TtpEvento::teCancelamento;
    QString XmlRetorno;
};

struct TNotasCanceladasCollectionItem {
    QString NumeroNota;
    QString CodigoVerficacao; // spelled so
    QString InscricaoMunicipalPrestador;
};

using TNFSeEventoCollection = TNFSeColecao<TNFSeEventoCollectionItem>;
using TNFSeResumoCollection = TNFSeColecao<TNFSeResumoCollectionItem>;
using TNotasCanceladasCollection = TNFSeColecao<TNotasCanceladasCollectionItem>;

// The authority's answer to a cancellation.
struct TRetCancelamento {
    QString NumeroLote;
    QString Situacao;
    QDateTime DataHora;
    QString MsgCanc;
    QString Sucesso;
    QString Link;
    QString NumeroNota;
    TPedidoCancelamento Pedido;
    TNotasCanceladasCollection NotasCanceladas;
};

// A cancellation found by a query by RPS.
struct TNFSeCancelamento {
    QDateTime DataHora;
    QString Motivo;
    // A date and a reason that is more than blanks.
    [[nodiscard]] bool Cancelada() const;
};

// The parts of one message, from a preparation step to the message writer. Short-lived.
struct TNFSeParamsResponse {
    QString Xml;        // one RPS, a list of them, or the inner content of the request
    QString TagEnvio;   // the message's document element
    QString Prefixo;    // of the message elements, with ":" when not empty
    QString Prefixo2;   // of the RPS type elements, with ":"
    QString NameSpace;  // namespace declarations of the message, each after a blank
    QString NameSpace2; // namespace declaration of the batch element
    QString IdAttr;     // the Id attribute after a blank, or the Id attribute's name
    QString Versao;     // the version attribute after a blank
    QString Serie;
    QString Motivo;
    QString CodigoVerificacao;

    void Clear();
};

// Base of every response. The component clears it before each call; `Sucesso` is true only when the
// call went through and nothing was added to `Erros`.
class TNFSeWebserviceResponse {
public:
    TNFSeWebserviceResponse() = default;
    virtual ~TNFSeWebserviceResponse() = default;
    TNFSeWebserviceResponse(const TNFSeWebserviceResponse&) = default;
    TNFSeWebserviceResponse& operator=(const TNFSeWebserviceResponse&) = default;

    // Leaves LinkVerificacao, Status, CodigoVerificacao, NumNotaSubstituidora, PathNome and the
    // request and reply details of the HTTP exchange as they are.
    virtual void Clear();

    QString Situacao;
    QString DescSituacao;
    QString NumeroLote;
    bool Sucesso = false;
    // The request was handed to the transport: from then on the town may hold it, whatever came back.
    bool Enviado = false;
    QString NumeroNota;
    QString SerieNota;
    QDateTime Data;
    QDateTime DataCanc;
    bool SucessoCanc = false;
    QString idNota;
    QString idRps;
    QString Link;
    QString LinkVerificacao;
    int Status = 0;
    QString Protocolo;
    QString NumeroRps;
    QString SerieRps;
    QString CodigoVerificacao;
    QString idEvento;
    TtpEvento tpEvento = TtpEvento::teCancelamento;
    int nSeqEvento = 0;
    QString NumNotaSubstituidora;
    QString PathNome;
    TNFSeEventoCollection Alertas;
    TNFSeEventoCollection Erros;
    TNFSeResumoCollection Resumos;
    QString EnvelopeEnvio;   // the whole request as sent
    QString EnvelopeRetorno; // the whole reply as received
    QString ArquivoEnvio;    // the service's outgoing message
    QString ArquivoRetorno;  // the reply text the client extracted
    QString HtmlRetorno;
    // Details of the HTTP exchange, for the providers that record them; the core neither fills nor clears them,
    // but RespStatusCode, which the service frame sets from every call (0 when no reply came).
    QString ReqUrl;
    QString ReqMethod;
    QString ReqHeaders;
    QString ReqContentType;
    qint64 ReqContentLength = 0;
    QByteArray ReqContent;
    QString RespHeaders;
    int RespStatusCode = 0;
    qint64 RespContentLength = 0;
    QByteArray RespContent;
    int RespTime = 0;

    // Further names of ArquivoEnvio and ArquivoRetorno.
    QString& XmlEnvio() { return ArquivoEnvio; }
    [[nodiscard]] const QString& XmlEnvio() const { return ArquivoEnvio; }
    QString& XmlRetorno() { return ArquivoRetorno; }
    [[nodiscard]] const QString& XmlRetorno() const { return ArquivoRetorno; }
};

// A field named like one of the base takes its place for that class (its own CodigoVerificacao...).

class TNFSeEmiteResponse : public TNFSeWebserviceResponse {
public:
    void Clear() override; // ModoEnvio back to meLoteAssincrono; ChaveNotaNacional stays

    int MaxRps = 0;
    int MinRps = 0;
    TmodoEnvio ModoEnvio = TmodoEnvio::meAutomatico;
    QString CodigoVerificacao;
    QString ChaveNotaNacional;
    QString NomeArq;
};

class TNFSeConsultaSituacaoResponse : public TNFSeWebserviceResponse {
public:
    void Clear() override;
};

class TNFSeConsultaLoteRpsResponse : public TNFSeWebserviceResponse {
public:
    TNFSeConsultaLoteRpsResponse() { Clear(); }
    void Clear() override;

    QString CodigoVerificacao;
};

class TNFSeConsultaNFSeporRpsResponse : public TNFSeWebserviceResponse {
public:
    void Clear() override; // Cancelamento and InfConsultaNFSe start afresh

    QString NumeroRps;
    QString SerieRps;
    QString TipoRps;
    QString CodigoVerificacao;
    TNFSeCancelamento Cancelamento;
    QString CNPJCPFTomador;
    TInfConsultaNFSe InfConsultaNFSe;
};

class TNFSeConsultaNFSeResponse : public TNFSeWebserviceResponse {
public:
    TNFSeConsultaNFSeResponse() { Clear(); }
    void Clear() override;

    TMetodo Metodo = TMetodo::tmConsultarNFSe;
    TInfConsultaNFSe InfConsultaNFSe;
};

class TNFSeConsultaLinkNFSeResponse : public TNFSeWebserviceResponse {
public:
    TNFSeConsultaLinkNFSeResponse() { Clear(); }
    void Clear() override;

    TMetodo Metodo = TMetodo::tmConsultarLinkNFSe;
    TInfConsultaLinkNFSe InfConsultaLinkNFSe;
};

class TNFSeCancelaNFSeResponse : public TNFSeWebserviceResponse {
public:
    TNFSeCancelaNFSeResponse() { Clear(); }
    void Clear() override; // InfCancelamento and RetCancelamento start afresh; CodigoVerificacao stays

    QString CodigoVerificacao;
    TInfCancelamento InfCancelamento;
    TRetCancelamento RetCancelamento;
};

// Cleared as a cancellation; its own fields stay.
class TNFSeSubstituiNFSeResponse : public TNFSeCancelaNFSeResponse {
public:
    QString NumeroRps;
    QString SerieRps;
    QString TipoRps;
    QString CodigoVerificacao;
    QString PedCanc; // the cancellation request inside the substitution
    QString NumNotaSubstituida;
    QString NumNotaSubstituidora;
};

class TNFSeGerarTokenResponse : public TNFSeWebserviceResponse {
public:
    void Clear() override;

    QString Token;
    QDateTime DataExpiracao;
};

class TNFSeAbreSessaoResponse : public TNFSeWebserviceResponse {
public:
    QString HashIdent;
};

class TNFSeFechaSessaoResponse : public TNFSeWebserviceResponse {
public:
    QString HashIdent;
};

class TNFSeEnviarEventoResponse : public TNFSeWebserviceResponse {
public:
    void Clear() override; // InfEvento stays

    QString Token;
    QDateTime DataExpiracao;
    TInfEvento InfEvento;
};

class TNFSeConsultarEventoResponse : public TNFSeWebserviceResponse {
public:
    void Clear() override;

    QString ChaveNFSe;
};

class TNFSeConsultarDFeResponse : public TNFSeWebserviceResponse {
public:
    void Clear() override; // NSU -1: no document asked for yet

    int NSU = 0;
    QString ChaveNFSe;
    QString Cnpj;
};

class TNFSeConsultarParamResponse : public TNFSeWebserviceResponse {
public:
    void Clear() override;

    TParamMunic tpParamMunic = TParamMunic::pmAliquota;
    int CodigoMunicipio = 0;
    QString CodigoServico;
    QDateTime Competencia;
    QString NumeroBeneficio;
    QStringList Parametros;
};

class TNFSeConsultarSeqRpsResponse : public TNFSeWebserviceResponse {
public:
    void Clear() override;

    QString CodCid;
    QString IMPrestador;
    QString CPFCNPJRemetente;
    int NroUltimoRps = 0;
};

class TNFSeObterDANFSEResponse : public TNFSeWebserviceResponse {
public:
    TNFSeObterDANFSEResponse() { Clear(); }
    void Clear() override;

    TMetodo Metodo = TMetodo::tmObterDANFSE;
    QString ChaveNFSe;
};

} // namespace kiv::fiscal::nfse
