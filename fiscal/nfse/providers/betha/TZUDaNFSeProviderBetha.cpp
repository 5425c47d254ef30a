/*
 * Connects the shared ABRASF code to Betha's service in two versions, 1 and 2.02, through
 * settings, XML writers and readers, and SOAP clients of their own. Configuracao sets namespace,
 * signing and schemas; the writer and reader turn a note into an RPS and back; the client carries
 * the message. In version 1 the base builds a message and NaForma then reshapes it, by the same
 * FormaSimples answer that the writer, the client and the schema setup follow.
 * FConfigMsgDados.Prefixo outlives a call, so the version 1 preparation steps clear it before the
 * base runs.
 */
#include "fiscal/nfse/providers/betha/TZUDaNFSeProviderBetha.h"

#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

#include <libxml/tree.h>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;
using O = OperacaoWS;
using T = TZUDaTipoCampo;
using platform::xml::XmlNode;

namespace {

const QString kBetha = QString::fromLatin1(TZUDaNFSeProviderBetha::kNamespace);
// Two places must agree on this prefix: the declaration TNFSeW_Betha adds to the RPS root and the
// wrapper NaForma puts around the message.
constexpr const char* kPrefixo = "ns3";

// The plain form reads the queries under "return".
constexpr LinhaOperacaoWS kOperacoesV1[] = {
    {O::Recepcionar, "", "", {"EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "", "", {"ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "", "", {"ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "", "", {"ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "", "", {"ConsultarNfseResposta"}},
    {O::Cancelar, "", "", {"CancelarNfseResposta"}},
};
// The names in braces are the path down to the answer. The batch, status and by-RPS queries go
// through "return" first; the other rows are the same as in kOperacoesV1. The client's constructor
// picks one of the two tables.
constexpr LinhaOperacaoWS kOperacoesV1Simples[] = {
    {O::Recepcionar, "", "", {"EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "", "", {"return", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "", "", {"return", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "", "", {"return", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "", "", {"ConsultarNfseResposta"}},
    {O::Cancelar, "", "", {"CancelarNfseResposta"}},
};

// The columns are the operation, its SOAP action, the element wrapping the call and the path to
// the answer. Acao returns the second and Corpo uses the third, so an edit here changes the
// request itself and not just the reading of replies.
constexpr LinhaOperacaoWS kOperacoes202[] = {
    {O::Recepcionar, "tns:RecepcionarLoteRps", "RecepcionarLoteRpsEnvio", {"return", "EnviarLoteRpsResposta"}},
    {O::RecepcionarSincrono, "tns:RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincronoEnvio",
     {"return", "EnviarLoteRpsSincronoResposta"}},
    {O::GerarNFSe, "tns:GerarNfse", "GerarNfseEnvio", {"return", "GerarNfseResposta"}},
    {O::ConsultarLote, "tns:ConsultarLoteRps", "ConsultarLoteRpsEnvio", {"return", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "tns:ConsultarNfseFaixa", "ConsultarNfseFaixaEnvio", {"return", "ConsultarNfseFaixaResposta"}},
    {O::ConsultarNFSePorRps, "tns:ConsultarNfsePorRps", "ConsultarNfseRpsEnvio", {"return", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSeServicoPrestado, "tns:ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoEnvio",
     {"return", "ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "tns:ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoEnvio",
     {"return", "ConsultarNfseServicoTomadoResposta"}},
    {O::Cancelar, "tns:CancelarNfse", "CancelarNfseEnvio", {"return", "CancelarNfseResposta"}},
    // the service spells its reply so
    {O::SubstituirNFSe, "tns:SubstituirNfse", "SubstituirNfseEnvio", {"return", "SubstutuirNfseResposta"}},
};

// Version 1: the message is the body itself, with no action; a cancellation reply the service misspells
// ("CancelarNfseReposta") is read by its element, renamed on the parsed reply.
class TZUDaNFSeXWebserviceBetha : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    // The cast is unchecked, so the owner's provider must be a TZUDaNFSeProviderBetha; that
    // provider's CriarClienteWebService is where this client is made. The table has to be chosen
    // in the initializer because the base constructor takes it.
    TZUDaNFSeXWebserviceBetha(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(static_cast<const TZUDaNFSeProviderBetha*>(o->Provider())->FormaSimples()
                                         ? std::span<const LinhaOperacaoWS>(kOperacoesV1Simples)
                                         : std::span<const LinhaOperacaoWS>(kOperacoesV1),
                                     o, m, url, metodo)
    {
        // The plain form answers its queries inside "return", escaped or in CDATA as the 2.02 client reads them.
        if (static_cast<const TZUDaNFSeProviderBetha*>(o->Provider())->FormaSimples())
            DocumentoInterno = {QStringLiteral("return")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS&, const QString&, const QString& AMSG) override { return AMSG; }
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // The base treats the reply first, so the search below sees its result. Replies without
        // the misspelled name, which covers the other operations too, leave at the next test and
        // are not parsed again for a rename.
        const QString s = TZUDaNFSeXWebserviceTabela::TratarXmlRetornado(aXML);
        if (!s.contains(QLatin1String("CancelarNfseReposta")))
            return s;
        try {
            return soap::RenomearElementos(s, QStringLiteral("CancelarNfseReposta"), QStringLiteral("CancelarNfseResposta"));
        } catch (const std::exception&) {
            // A reply that cannot be renamed is handed on as it came, so the caller still gets the
            // service's text instead of an exception.
            return s;
        }
    }
};

// The 2.02 client sends header and message as two texts, "nfseCabecMsg" and "nfseDadosMsg", inside
// the operation's element. Its constructor names "return" as the inner document, matching the
// first step of the reply paths in kOperacoes202.
class TZUDaNFSeXWebserviceBetha202 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceBetha202(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes202, o, m, url, metodo)
    {
        DocumentoInterno = {QStringLiteral("return")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        // Forma::Texto puts both parts in as escaped text, not as child elements. For
        // ConsultarLote the wrapping element is "ConsultarLoteRpsEnvio", taken from the table row.
        return CorpoCabecalhoDados(QString::fromLatin1(l.elemento), QStringLiteral("nfseCabecMsg"), ACabecalho,
                                   QStringLiteral("nfseDadosMsg"), AMSG, soap::Forma::Texto);
    }
    QString Acao(const LinhaOperacaoWS& l) override { return QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("tns"), kBetha)}; }
};

// Betha's texts of the payment condition; an unknown text reads as cash.
constexpr detail::Linha<TnfseCondicaoPagamento> kCondicoes[] = {
    {TnfseCondicaoPagamento::cpAVista, "A_VISTA"},
    {TnfseCondicaoPagamento::cpNaApresentacao, "NA_APRESENTACAO"},
    {TnfseCondicaoPagamento::cpAPrazo, "A_PRAZO"},
    {TnfseCondicaoPagamento::cpCartaoDebito, "CARTAO_DEBITO"},
    {TnfseCondicaoPagamento::cpCartaoCredito, "CARTAO_CREDITO"},
};

class TNFSeW_Betha : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        // The base fills in its defaults first; called later, it could undo the values below.
        // Among the occurrence counts, 1 writes a field in every case and -1 leaves it out. The
        // withheld ISS has two possible places: the first is closed with -1 and the second stays
        // open with 0.
        TNFSeW_ABRASFv1::Configuracao();
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
        NrOcorrOutrasInformacoes = 0;
        NrOcorrValorISSRetido_1 = -1;
        NrOcorrValorISSRetido_2 = 0;
        NrOcorrInscEstTomador = 0;
        // a Simples issuer always states its rate
        if (FNFSe.OptanteSimplesNacional == TnfseSimNao::snSim)
            NrOcorrAliquota = 1;
    }
    bool GerarXml() override
    {
        // The root exists only once the base has built the document, hence the order and the test
        // of r. xmlNewNs merely declares the prefix on the root: no element moves into the
        // namespace, and the names stay as the base wrote them.
        const bool r = TNFSeW_ABRASFv1::GerarXml();
        // In the "ns3:" form the RPS travels under a root declaring "ns3": it is signed with that declaration
        // in scope, as the signature is read where it travels.
        if (r && !static_cast<const TZUDaNFSeProviderBetha&>(FpAOwner).FormaSimples())
            xmlNewNs(Document().root().raw(), reinterpret_cast<const xmlChar*>(TZUDaNFSeProviderBetha::kNamespace),
                     reinterpret_cast<const xmlChar*>(kPrefixo));
        return r;
    }

protected:
    XmlNode GerarCondicaoPagamento() override
    {
        const TCondicaoPagamento& c = FNFSe.CondicaoPagamento;
        XmlNode r = Grupo(QStringLiteral("CondicaoPagamento"));
        // Instalments go out only for cpAPrazo with a positive count. With cpAPrazo and QtdParcela
        // 3 the group holds "A_PRAZO", 3 and the instalment groups; with cpAPrazo and QtdParcela 0
        // it holds just "A_VISTA".
        if (c.QtdParcela <= 0 || c.Condicao != TnfseCondicaoPagamento::cpAPrazo) {
            Campo(r, T::tcStr, QStringLiteral("Condicao"), 1, 15, 1, QStringLiteral("A_VISTA"));
            return r;
        }
        Campo(r, T::tcStr, QStringLiteral("Condicao"), 1, 15, 1, FpAOwner.CondicaoPagToStr(c.Condicao));
        // The count comes from QtdParcela and the groups below from the Parcelas list. The two are
        // not compared here, so whoever fills the note must keep them in step.
        Campo(r, T::tcInt, QStringLiteral("QtdParcela"), 1, 3, 1, c.QtdParcela);
        for (XmlNode& p : GerarParcelas())
            r.appendChild(p);
        return r;
    }
    QList<XmlNode> GerarParcelas() override
    {
        const TParcelasCollection& l = FNFSe.CondicaoPagamento.Parcelas;
        QList<XmlNode> r;
        for (const TParcelasCollectionItem& p : l) {
            XmlNode g = Grupo(QStringLiteral("Parcelas"));
            Campo(g, T::tcStr, QStringLiteral("Parcela"), 1, 3, 1, p.Parcela);
            // The date is written as a string because the layout wants day first: 5 March 2024
            // becomes "05/03/2024", exactly the 10 characters the limits ask for. LerXmlExtra1
            // parses the same pattern, so change both together.
            Campo(g, T::tcStr, QStringLiteral("DataVencimento"), 10, 10, 1, p.DataVencimento.date().toString(QStringLiteral("dd/MM/yyyy")));
            Campo(g, T::tcDe2, QStringLiteral("Valor"), 1, 18, 1, QVariant::fromValue(p.Valor));
            r << g;
        }
        // Too many instalments raise an alert but cut nothing: a list of 12 still yields 12
        // groups, plus one alert.
        if (l.Count() > 10)
            AdicionarAlerta(QStringLiteral("#54"), QStringLiteral("Parcelas"),
                            QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"), QStringLiteral("Parcelas"));
        return r;
    }
};

class TNFSeR_Betha : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

protected:
    void LerXmlExtra1(const XmlNode& inf) override
    {
        // The group is optional. Without it the note's payment condition is left as it was.
        const XmlNode c = inf.childByLocalName(QStringLiteral("CondicaoPagamento"));
        if (!c)
            return;
        bool ok = false;
        TCondicaoPagamento& cp = FNFSe.CondicaoPagamento;
        // The flag ok is not looked at, since an unknown text already falls back to the cash
        // condition.
        cp.Condicao = FpAOwner.StrToCondicaoPag(ok, Texto(c, "Condicao"));
        cp.QtdParcela = Texto(c, "QtdParcela").toInt();
        // "Parcelas" repeats directly under the group, beside "Condicao" and "QtdParcela", so the
        // children are walked and filtered by name. New() adds to the list, and nothing here
        // empties it beforehand.
        for (const XmlNode& p : c.childElements()) {
            if (p.localName() != u"Parcelas")
                continue;
            TParcelasCollectionItem& i = cp.Parcelas.New();
            i.Parcela = Texto(p, "Parcela");
            const QDate d = QDate::fromString(Texto(p, "DataVencimento"), QStringLiteral("dd/MM/yyyy"));
            // A missing or malformed date fails this test and leaves the new item's due date
            // untouched; a good one is stored at midnight.
            if (d.isValid())
                i.DataVencimento = QDateTime(d, QTime(0, 0));
            i.Valor = Decimal::parse(Texto(p, "Valor"));
        }
    }

    // The payment condition of an INI form, then its instalments "Parcelas01", "Parcelas02" … up to the first
    // missing one or the one whose Parcela is "FIM".
    void LerINIExtra15(const platform::IniFile& Ini) override
    {
        TCondicaoPagamento& cp = FNFSe.CondicaoPagamento;
        const QString secao = QStringLiteral("CondicaoPagamento");
        if (Ini.sectionExists(secao)) {
            bool ok = false;
            cp.QtdParcela = Ini.readInteger(secao, u"QtdParcela", 0);
            cp.Condicao = FpAOwner.StrToCondicaoPag(ok, Ini.readString(secao, u"Condicao", QStringLiteral("A_VISTA")));
        }
        // The number is padded to two digits, so 1 gives "Parcelas01" and 12 gives "Parcelas12".
        // The loop has no upper bound of its own: the "FIM" default returned for an absent section
        // is what ends it.
        for (int n = 1;; ++n) {
            const QString s = QStringLiteral("Parcelas%1").arg(n, 2, 10, QLatin1Char('0'));
            const QString parcela = Ini.readString(s, u"Parcela", QStringLiteral("FIM"));
            if (parcela == u"FIM")
                break;
            TParcelasCollectionItem& i = cp.Parcelas.New();
            i.Parcela = parcela;
            // a due date left out stays unknown (never today's)
            i.DataVencimento = ini::LerDataDireta(Ini, s, u"DataVencimento");
            i.Valor = ini::DecimalTolerante(Ini.readString(s, u"Valor"));
        }
    }
};

class TNFSeW_Betha202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // As in version 1, the base runs first so that the Betha values after it stand. The two
        // conditional counts read FNFSe, so the note must be filled in before this is called.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
        NrOcorrCodigoPaisServico = -1;
        // the withholding party only for a withheld tax; the taker's country only for one abroad, always then
        NrOcorrRespRetencao = FNFSe.Servico.Valores.IssRetido == TnfseSituacaoTributaria::stNormal ? -1 : 0;
        NrOcorrCodigoPaisTomador = FNFSe.Tomador.Endereco.CodigoMunicipio == u"9999999" ? 1 : -1;
    }
    // Keeps just the digits of the number: "A-123" gives the id "rps123".
    void DefinirIDDeclaracao() override { FNFSe.InfID.ID = QStringLiteral("rps") + soDigitos(FNFSe.IdentificacaoRps.Numero); }
};

// Adds nothing to the ABRASF 2 reader; it gives KIV_NFSE_CRIAR_LAYOUT a reader type of its own for
// 2.02.
class TNFSeR_Betha202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

} // namespace

// Spaces around the value are ignored, and text that is no whole number converts to 0. So " 1 "
// selects the plain form, while an empty value or "1.0" selects the "ns3:" one.
bool TZUDaNFSeProviderBetha::FormaSimples() const { return FConfigGeral.Params.ValorParametro(QStringLiteral("SubVersao")).trimmed().toInt() == 1; }

void TZUDaNFSeProviderBetha::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.DetalharServico = true;
    FConfigGeral.Particularidades.PermiteTagOutrasInformacoes = true;
    FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
    SetXmlNameSpace(kBetha);
    // This is the name the base gives the by-RPS query. NaForma keeps it in the "ns3:" form, as
    // "ns3:ConsultarNfsePorRpsEnvio", and renames the root to "ConsultarNfseRpsEnvio" in the plain
    // form.
    FConfigMsgDados.ConsultarNFSeRps.DocElemento = QStringLiteral("ConsultarNfsePorRpsEnvio");
    // The RPS is signed in the namespace it travels in: none in the "ns3:" form, Betha's in the plain one.
    if (!FormaSimples())
        FConfigMsgDados.XmlRps.xmlns.clear();
    // One table serves both directions, so a text written by GerarCondicaoPagamento is read back
    // as the same condition.
    FCodigos.CondicaoPag.escrita = kCondicoes;
    FCodigos.CondicaoPag.leitura = kCondicoes;
    // The plain form uses a single schema file for everything and stops here. The "ns3:" form goes
    // on to set schemas service by service, with the suffix "_v01"; that call comes last so its
    // names stand.
    if (FormaSimples()) {
        SetSchema(QStringLiteral("nfse_betha_v01.xsd"));
        return;
    }
    SetSchema(QStringLiteral("***"));
    SchemasDosServicosAbrasf1(FConfigSchemas, "_v01");
}

// Supplies the CriarGeradorXml and CriarLeitorXml declared in the header, with this writer and
// reader. The line for 2.02 further down does the same with its own pair.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderBetha, TNFSeW_Betha, TNFSeR_Betha)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderBetha::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceBetha>(*this, AMetodo);
}

// The base's message on the parsed tree: the plain form renamed where its root differs, else the content under
// "ns3:" with the elements of Betha's namespace in none, as the service reads them.
void TZUDaNFSeProviderBetha::NaForma(TNFSeWebserviceResponse& Response, const QString& documento, const QString& raiz)
{
    // A failed or empty preparation is left alone, so its errors reach the caller and no empty
    // wrapper is made. Prefixo then stays cleared.
    if (Response.Erros.Count() > 0 || Response.ArquivoEnvio.isEmpty())
        return;
    if (FormaSimples()) {
        if (raiz != documento)
            Response.ArquivoEnvio = soap::RenomearRaiz(Response.ArquivoEnvio, raiz);
        return;
    }
    const QString p = QString::fromLatin1(kPrefixo);
    // The base's own root is dropped and its content placed under the new one, so
    // "EnviarLoteRpsEnvio" turns into "ns3:EnviarLoteRpsEnvio" and does not end up nested in it.
    // Forma::Marcacao inserts the content as elements, not as escaped text.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(p + u':' + documento,
                                                  {E::Com({}, soap::ConteudoForaDoNamespace(Response.ArquivoEnvio),
                                                          soap::Forma::Marcacao)},
                                                  {Declaracao(p, kBetha)}));
    // Set only after wrapping, so that steps following the preparation find the root under its
    // prefixed name.
    FConfigMsgDados.Prefixo = p;
}

// Defines one preparation step in three moves: clear the prefix left by an earlier call, let the
// base build the message, then reshape it. Without the clearing, a second message would be built
// by the base with "ns3" already in place and then wrapped again.
#define KIV_BETHA_PASSO(Passo, Resposta, Documento, Raiz)                                                     \
    void TZUDaNFSeProviderBetha::Passo(Resposta& Response)                                                    \
    {                                                                                                         \
        FConfigMsgDados.Prefixo.clear();                                                                      \
        TZUDaNFSeProviderABRASFv1::Passo(Response);                                                           \
        NaForma(Response, QStringLiteral(Documento), QStringLiteral(Raiz));                                   \
    }
// Where both names are equal the plain form keeps the base's message untouched. Only the by-RPS
// query passes two different ones.
KIV_BETHA_PASSO(PrepararEmitir, TNFSeEmiteResponse, "EnviarLoteRpsEnvio", "EnviarLoteRpsEnvio")
KIV_BETHA_PASSO(PrepararConsultaSituacao, TNFSeConsultaSituacaoResponse, "ConsultarSituacaoLoteRpsEnvio",
                "ConsultarSituacaoLoteRpsEnvio")
KIV_BETHA_PASSO(PrepararConsultaLoteRps, TNFSeConsultaLoteRpsResponse, "ConsultarLoteRpsEnvio", "ConsultarLoteRpsEnvio")
KIV_BETHA_PASSO(PrepararConsultaNFSeporRps, TNFSeConsultaNFSeporRpsResponse, "ConsultarNfsePorRpsEnvio",
                "ConsultarNfseRpsEnvio")
KIV_BETHA_PASSO(PrepararConsultaNFSe, TNFSeConsultaNFSeResponse, "ConsultarNfseEnvio", "ConsultarNfseEnvio")
// Signed once wrapped, so its signature holds where it travels.
KIV_BETHA_PASSO(PrepararCancelaNFSe, TNFSeCancelaNFSeResponse, "CancelarNfseEnvio", "CancelarNfseEnvio")
#undef KIV_BETHA_PASSO

void TZUDaNFSeProviderBetha202::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.UseCertificateHTTP = false;
    TConfigAssinar& a = FConfigAssinar;
    // RpsGerarNFSe extends signing to the RPS sent through GerarNFSe, an operation that
    // kOperacoes202 has and the version 1 tables lack.
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    SetXmlNameSpace(kBetha);
    // The header is built once and stored, so a later change of version or namespace would not
    // reach it; keep it below those settings.
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    SetSchema(QStringLiteral("nfse_v202.xsd"));
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderBetha202, TNFSeW_Betha202, TNFSeR_Betha202)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderBetha202::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceBetha202>(*this, AMetodo);
}

// The batch's id is "lote" and its number.
QString TZUDaNFSeProviderBetha202::GerarIdLote(const QString& ANumeroLote)
{
    // Batch number 15 gives the id "lote15", in the attribute that Identificador names.
    return AtributoIdLote(FConfigGeral.Identificador, QStringLiteral("lote"), ANumeroLote);
}

} // namespace kiv::fiscal::nfse
