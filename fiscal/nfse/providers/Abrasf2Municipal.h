// What the municipal providers on ABRASF version 2 share: the ten operations as most towns name them,
// the client that carries header and message in the two usual elements (their prefix, namespace,
// SOAPAction and form told by the city), and the edits of a message as a tree (a root renamed, a
// namespace dropped or changed, elements put in), so no message is edited as text.
#pragma once

#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <span>
#include <utility>

namespace kiv::fiscal::nfse {

// The ABRASF web-service namespace, when the municipality's table gives none.
inline constexpr const char* kServicoAbrasf = "http://nfse.abrasf.org.br";

// The ten operations: the call's element without its prefix, the action, the reply under "outputXML".
inline constexpr LinhaOperacaoWS kOperacoesAbrasf2[] = {
    {OperacaoWS::Recepcionar, "RecepcionarLoteRpsRequest", "RecepcionarLoteRps", {"outputXML", "EnviarLoteRpsResposta"}},
    {OperacaoWS::RecepcionarSincrono, "RecepcionarLoteRpsSincronoRequest", "RecepcionarLoteRpsSincrono",
     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
    {OperacaoWS::GerarNFSe, "GerarNfseRequest", "GerarNfse", {"outputXML", "GerarNfseResposta"}},
    {OperacaoWS::ConsultarLote, "ConsultarLoteRpsRequest", "ConsultarLoteRps", {"outputXML", "ConsultarLoteRpsResposta"}},
    {OperacaoWS::ConsultarNFSePorFaixa, "ConsultarNfsePorFaixaRequest", "ConsultarNfsePorFaixa",
     {"outputXML", "ConsultarNfseFaixaResposta"}},
    {OperacaoWS::ConsultarNFSePorRps, "ConsultarNfsePorRpsRequest", "ConsultarNfsePorRps",
     {"outputXML", "ConsultarNfseRpsResposta"}},
    {OperacaoWS::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoRequest", "ConsultarNfseServicoPrestado",
     {"outputXML", "ConsultarNfseServicoPrestadoResposta"}},
    {OperacaoWS::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoRequest", "ConsultarNfseServicoTomado",
     {"outputXML", "ConsultarNfseServicoTomadoResposta"}},
    {OperacaoWS::Cancelar, "CancelarNfseRequest", "CancelarNfse", {"outputXML", "CancelarNfseResposta"}},
    {OperacaoWS::SubstituirNFSe, "SubstituirNfseRequest", "SubstituirNfse", {"outputXML", "SubstituirNfseResposta"}},
};

// The ten operations of the towns that answer under "<operation>Return" (no action).
inline constexpr LinhaOperacaoWS kOperacoesReturn[] = {
    {OperacaoWS::Recepcionar, "RecepcionarLoteRps", "", {"RecepcionarLoteRpsReturn", "EnviarLoteRpsResposta"}},
    {OperacaoWS::RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "",
     {"RecepcionarLoteRpsSincronoReturn", "EnviarLoteRpsSincronoResposta"}},
    {OperacaoWS::GerarNFSe, "GerarNfse", "", {"GerarNfseReturn", "GerarNfseResposta"}},
    {OperacaoWS::ConsultarLote, "ConsultarLoteRps", "", {"ConsultarLoteRpsReturn", "ConsultarLoteRpsResposta"}},
    {OperacaoWS::ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "", {"ConsultarNfsePorFaixaReturn", "ConsultarNfseFaixaResposta"}},
    {OperacaoWS::ConsultarNFSePorRps, "ConsultarNfsePorRps", "", {"ConsultarNfsePorRpsReturn", "ConsultarNfseRpsResposta"}},
    {OperacaoWS::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "",
     {"ConsultarNfseServicoPrestadoReturn", "ConsultarNfseServicoPrestadoResposta"}},
    {OperacaoWS::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "",
     {"ConsultarNfseServicoTomadoReturn", "ConsultarNfseServicoTomadoResposta"}},
    {OperacaoWS::Cancelar, "CancelarNfse", "", {"CancelarNfseReturn", "CancelarNfseResposta"}},
    {OperacaoWS::SubstituirNFSe, "SubstituirNfse", "", {"SubstituirNfseReturn", "SubstituirNfseResposta"}},
};

// How a town's call carries header and message.
struct FormaChamada {
    QString prefixo;                 // of the call's element ("nfse"); empty: none
    QString uri;                     // the namespace the prefix (or, without one, the default) names
    bool declaracaoNoElemento = false; // declared on the call's element instead of the envelope
    QString acao;                    // the SOAPAction: this and the operation's action
    bool semAcao = false;            // no SOAPAction at all
    QString tagCabecalho = QStringLiteral("nfseCabecMsg"); // empty: the header is not sent
    QString tagDados = QStringLiteral("nfseDadosMsg");     // empty: the message goes straight in the call
    QString tagGrupo;                // the element between the call and the two ("parameters"), when there is one
    soap::Forma forma = soap::Forma::Texto;
    QStringList documentoInterno = {QStringLiteral("outputXML")};
};

template <class Transporte>
class TZUDaNFSeXWebserviceAbrasf2 : public TZUDaNFSeXWebserviceTabela<Transporte> {
public:
    template <class... A>
    TZUDaNFSeXWebserviceAbrasf2(FormaChamada forma, std::span<const LinhaOperacaoWS> tabela, A&&... a)
        : TZUDaNFSeXWebserviceTabela<Transporte>(tabela, std::forward<A>(a)...), FForma(std::move(forma))
    {
        this->DocumentoInterno = FForma.documentoInterno;
    }

protected:
    [[nodiscard]] QString Elemento(const LinhaOperacaoWS& l) const
    {
        const QString e = QString::fromLatin1(l.elemento);
        return FForma.prefixo.isEmpty() ? e : FForma.prefixo + QLatin1Char(':') + e;
    }
    [[nodiscard]] QList<std::pair<QString, QString>> AtributosDoElemento() const
    {
        if (!FForma.declaracaoNoElemento || FForma.uri.isEmpty())
            return {};
        return {Declaracao(FForma.prefixo, FForma.uri)};
    }
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        using E = soap::Elemento;
        QList<E> filhos;
        if (!FForma.tagCabecalho.isEmpty())
            filhos << E::Com(FForma.tagCabecalho, ACabecalho, FForma.forma);
        if (FForma.tagDados.isEmpty()) {
            E e = E::Com(Elemento(l), AMSG, FForma.forma);
            e.atributos = AtributosDoElemento();
            return soap::Montar(e);
        }
        filhos << E::Com(FForma.tagDados, AMSG, FForma.forma);
        if (!FForma.tagGrupo.isEmpty())
            filhos = {E::Grupo(FForma.tagGrupo, filhos)};
        return soap::Montar(E::Grupo(Elemento(l), filhos, AtributosDoElemento()));
    }
    QString Acao(const LinhaOperacaoWS& l) override
    {
        return FForma.semAcao ? QString() : FForma.acao + QString::fromLatin1(l.acao);
    }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        if (FForma.declaracaoNoElemento || FForma.uri.isEmpty())
            return {};
        return {DeclaracaoNamespace(FForma.prefixo, FForma.uri)};
    }

    FormaChamada FForma;
};

// "def:" operations holding "Nfsecabecmsg" and "Nfsedadosmsg", both escaped, no SOAPAction; "def" bound to the
// municipality table's service namespace (the ABRASF one when it gives none).
[[nodiscard]] inline FormaChamada FormaDef(IZUDaNFSeXProvider& p)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("def");
    f.uri = NamespaceDoServico(p, QString::fromLatin1(kServicoAbrasf));
    f.semAcao = true;
    f.tagCabecalho = QStringLiteral("Nfsecabecmsg");
    f.tagDados = QStringLiteral("Nfsedadosmsg");
    f.documentoInterno = {};
    return f;
}

// Every message of a reply as an error: each "Erro" of the list `listTag` (of the root without it), or the
// list itself, and each "MensagemRetorno" in it; code, text and correction under either of the names the
// towns use ("Codigo"/"ErroID", "Mensagem"/"ErroMensagem", "Correcao"/"ErroSolucao"); an empty one skipped.
void MensagensComoErros(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response, const QString& listTag);

// "nfse" bound on the envelope to `uri`, the action `acao` and the operation.
[[nodiscard]] inline FormaChamada FormaNfse(const QString& uri, const QString& acao)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = uri;
    f.acao = acao;
    return f;
}

// The ten operations as the towns on the 2.03 layout of DSF's family name them: no action, the reply's element by
// its own name.
inline constexpr LinhaOperacaoWS kOperacoesAbrasf203[] = {
    {OperacaoWS::Recepcionar, "RecepcionarLoteRps", "", {"EnviarLoteRpsResposta"}},
    {OperacaoWS::RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "", {"EnviarLoteRpsSincronoResposta"}},
    {OperacaoWS::GerarNFSe, "GerarNfse", "", {"GerarNfseResposta"}},
    {OperacaoWS::ConsultarLote, "ConsultarLoteRps", "", {"ConsultarLoteRpsResposta"}},
    {OperacaoWS::ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "", {"ConsultarNfseFaixaResposta"}},
    {OperacaoWS::ConsultarNFSePorRps, "ConsultarNfsePorRps", "", {"ConsultarNfseRpsResposta"}},
    {OperacaoWS::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "", {"ConsultarNfseServicoPrestadoResposta"}},
    {OperacaoWS::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "", {"ConsultarNfseServicoTomadoResposta"}},
    {OperacaoWS::Cancelar, "CancelarNfse", "", {"CancelarNfseResposta"}},
    {OperacaoWS::SubstituirNFSe, "SubstituirNfse", "", {"SubstituirNfseResposta"}},
};

// Their call: the message as it is inside the "nfse:" operation (the municipality table's service namespace, the
// ABRASF one when it gives none), no header, no SOAPAction; the reply read as the Body holds it.
[[nodiscard]] inline FormaChamada FormaAbrasf203(IZUDaNFSeXProvider& p)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = NamespaceDoServico(p, QString::fromLatin1(kServicoAbrasf));
    f.semAcao = true;
    f.tagCabecalho.clear();
    f.tagDados.clear();
    f.forma = soap::Forma::Marcacao;
    f.documentoInterno.clear();
    return f;
}

// The SOAP 1.1 client class `Classe` of the call `forma` (an expression that may use `o`, the component)
// over the operations `tabela`.
#define KIV_NFSE_CLIENTE_ABRASF2(Classe, forma, tabela)                                                       \
    class Classe : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {                           \
    public:                                                                                                    \
        Classe(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)                            \
            : TZUDaNFSeXWebserviceAbrasf2(forma, tabela, o, m, url, metodo)                                    \
        {                                                                                                      \
        }                                                                                                      \
    };

// The service's text of the environment in use ("NameSpace", "SoapAction" ...), else the city's own.
[[nodiscard]] inline QString DoAmbiente(IZUDaNFSeXProvider& p, QString TWebserviceInfo::*campo,
                                        const QString& proprio = {})
{
    const QString v = (InfoDoAmbiente(p).*campo).trimmed();
    return v.isEmpty() ? proprio : v;
}

// The attributes of an opening tag's text as the ABRASF bases hand them (` xmlns="..." Id="..."`), in
// their order, for the body writer.
[[nodiscard]] QList<std::pair<QString, QString>> Atributos(const QString& texto);

// ---- messages built by the body writer -----------------------------------------------------------

// A run of markup among its siblings (an element of the body writer without a name).
[[nodiscard]] inline soap::Elemento Trecho(const QString& marcacao)
{
    return soap::Elemento::Com({}, marcacao, soap::Forma::Marcacao);
}
// `nome` holding `filhos`, its attributes from an opening tag's text.
[[nodiscard]] soap::Elemento ElementoCom(const QString& nome, const QString& atributos, QList<soap::Elemento> filhos);
// "CpfCnpj" (`p2` before each name) with "Cnpj" for 14 digits, else "Cpf" (nothing inside without digits),
// then "InscricaoMunicipal" when there is one.
[[nodiscard]] QList<soap::Elemento> CpfCnpjEInscricao(const QString& documento, const QString& inscricao,
                                                      const QString& p2 = {});

// ---- messages edited as trees ---------------------------------------------------------------------

// Each raises ZADOdUVuDuriduvor when the message is not XML; the result has no XML declaration.
namespace arvore {

// Every element whose name carries `texto` renamed without it (a name that would be left empty is kept).
[[nodiscard]] QString SemTextoNosNomes(const QString& xml, const QString& texto);
// The root renamed (its namespace declarations and children kept).
[[nodiscard]] QString RenomearRaiz(const QString& xml, const QString& nome);
// Every element of local name `de` whose first child element is named `filho` renamed `para`.
[[nodiscard]] QString Renomear(const QString& xml, const QString& de, const QString& filho, const QString& para);
// The declaration of `uri` as the default namespace taken away and its elements put in no
// namespace: on the first element that declares it, or on every one (`todas`).
[[nodiscard]] QString SemNamespacePadrao(const QString& xml, const QString& uri, bool todas);
// Every declaration of `de` made a declaration of `para`.
[[nodiscard]] QString TrocarNamespace(const QString& xml, const QString& de, const QString& para);
// `fragmento` (a run of elements) put in before the first element of local name `antes`; nothing
// when there is none.
[[nodiscard]] QString InserirAntes(const QString& xml, const QString& antes, const QString& fragmento);
// `fragmento` put in as the last children of the first element of local name `elemento`; nothing when
// there is none.
[[nodiscard]] QString InserirNoFim(const QString& xml, const QString& elemento, const QString& fragmento);
// The first element of local name `elemento` replaced by `fragmento` (a run of elements); nothing when there
// is none.
[[nodiscard]] QString Substituir(const QString& xml, const QString& elemento, const QString& fragmento);
// The signature held straight in the first element of local name `elemento` (in the root when empty)
// taken away.
[[nodiscard]] QString SemAssinatura(const QString& xml, const QString& elemento);
// The message ending at the first element of local name `elemento` (what follows it, in its parent and
// in every element above, dropped), with the message's first signature moved to be the last child of
// that element's parent. The signature's reference (the whole document, enveloped) still holds.
[[nodiscard]] QString AssinaturaAposElemento(const QString& xml, const QString& elemento);
// The root's children one after the other, the root gone (children that need a namespace the root
// declares do not carry it).
[[nodiscard]] QString ConteudoDaRaiz(const QString& xml);
// The root's children under a new root `nome` in the default namespace `uri` (the old root's name,
// prefix, attributes and declarations gone), followed by `fim`.
[[nodiscard]] QString NovaRaiz(const QString& xml, const QString& nome, const QString& uri, const QString& fim);

} // namespace arvore

} // namespace kiv::fiscal::nfse
