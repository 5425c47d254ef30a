/*
 * Connects the provider to one town service that takes SOAP messages and, by a separate plain
 * request, hands out the printable DANFSE. The provider sets the configuration and creates the
 * writer, the reader and the web service client; the writer and reader change the inherited layout
 * only where this service differs. A message is looked up in a table, wrapped in its operation
 * element and sent with login credentials. The DANFSE goes another way: its preparation must run
 * before the client is created, because path and HTTP method pass through provider fields, and the
 * reply skips the XML treatment.
 */
#include "fiscal/nfse/providers/ipm/TZUDaNFSeProviderIPM204.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/ipm/DanfseIPM.h"
#include "fiscal/nfse/providers/ipm/TNFSeIPM.h"
#include "fiscal/nfse/TNFSe.h"

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;

namespace {

// The service's namespace when the municipality's table gives none.
constexpr const char* kServico = "urn:nfse-ipm:ws";

// The call's element is the message's own root; the reply lies under "return".
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "EnviarLoteRpsEnvio", "teste", {"return", "EnviarLoteRpsResposta"}},
    {O::RecepcionarSincrono, "EnviarLoteRpsSincronoEnvio", "teste", {"return", "EnviarLoteRpsSincronoResposta"}},
    {O::GerarNFSe, "GerarNfseEnvio", "teste", {"return", "GerarNfseResposta"}},
    {O::SubstituirNFSe, "SubstituirNfseEnvio", "teste", {"return", "SubstituirNfseResposta"}},
    {O::ConsultarLote, "ConsultarLoteRpsEnvio", "", {"return", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfseRpsEnvio", "", {"return", "ConsultarNFSePorRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "ConsultarNfseFaixaEnvio", "", {"return", "ConsultarNfseFaixaResposta"}},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoEnvio", "",
     {"return", "ConsultarNfseServicoPrestadoResposta"}},
    {O::Cancelar, "CancelarNfseEnvio", "", {"return", "CancelarNfseResposta"}},
};

} // namespace

// SOAP 1.1 for the messages; the DANFSE a GET without a body (the JSON form of the mixed transport).
class TZUDaNFSeXWebserviceIPM204 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceMisto1> {
public:
    TZUDaNFSeXWebserviceIPM204(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod,
                                     AMetodo == TMetodo::tmObterDANFSE ? QStringLiteral("application/json")
                                                                       : QStringLiteral("text/xml")),
          FDanfse(AMetodo == TMetodo::tmObterDANFSE)
    {
        DocumentoInterno = {QStringLiteral("return")};
    }

    QString ObterDANFSE(const QString&, const QString& AMSG) override
    {
        FPMsgOrig = AMSG;
        // The operation table has no row for the DANFSE, so the request runs directly with empty
        // arguments instead of through Corpo and Acao.
        const QString r = Executar({}, {}, {}, {});
        // A PDF keeps its bytes: the text form cannot carry them.
        Componente().WebService().ObterDANFSE.RespContent = FPRetorno;
        return r;
    }

protected:
    [[nodiscard]] QString Servico() const
    {
        return NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico));
    }
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        QList<E> filhos;
        // The table's third column is only a flag here: any non-empty text asks for the marker.
        // GerarNFSe ("teste") in homologation gets EnvioTeste with 1 ahead of its content, while
        // ConsultarLote ("") never gets it, and in any other environment no call does.
        if (*l.acao && Componente().Configuracoes().WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao)
            filhos << E::Com(QStringLiteral("EnvioTeste"), QStringLiteral("1"));
        // The unnamed element adds the content as markup directly under the operation element,
        // which already takes the place of the message's root.
        filhos << E::Com({}, soap::ConteudoSemNamespace(AMSG), soap::Forma::Marcacao);
        return soap::Montar(E::Grupo(QStringLiteral("net:") + QString::fromLatin1(l.elemento), filhos));
    }
    // Built from the element name, not from the table's third column. With the fallback namespace,
    // GerarNFSe gives "urn:nfse-ipm:ws#GerarNfseEnvio".
    QString Acao(const LinhaOperacaoWS& l) override { return Servico() + QLatin1Char('#') + QString::fromLatin1(l.elemento); }
    // The prefix declared here must stay the one Corpo writes in front of the element name, or the
    // envelope would use an undeclared prefix.
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("net"), Servico())}; }
    // The PDF or the JSON of the DANFSE is read as it came.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        return FDanfse ? aXML : TZUDaNFSeXWebserviceTabela::TratarXmlRetornado(aXML);
    }
    void AdicionarCabecalhos(THeaderList& AHeaders) override
    {
        if (FDanfse)
            return;
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        // User and password are joined by a colon and then encoded: "a" and "b" become "a:b", sent
        // as "Basic YTpi". The first colon is the separator, so the user name cannot contain one.
        AHeaders.AddHeader(QStringLiteral("Authorization"),
                           QStringLiteral("Basic ")
                               + QString::fromLatin1((e.WSUser + QLatin1Char(':') + e.WSSenha).toLatin1().toBase64()));
    }

private:
    // Fixed at construction, since a client serves a single method. It selects the JSON content
    // type, the untouched reply and the absence of the Basic header together.
    bool FDanfse;
};

class TNFSeW_IPM204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // The inherited settings come first; run later, they could overwrite the values below.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        NrOcorrInformacoesComplemetares = 0;
        NrOcorrCodigoPaisTomador = -1;
        TagTomador = QStringLiteral("TomadorServico");
        NrOcorrtpOper = 0;
        NrOcorrindDest = -1;
        GerarDest = false;
        GerargReeRepRes = false;
        GerarTagNifTomador = GerarTagEnderecoExterior = true;
        NrOcorrCodigoMunicInterm = 1;
        // The same three fields have a _1 and a _2 setting with different values here, so weigh a
        // change to one line against the other.
        NrOcorrCodTribMun_1 = NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrCodTribMun_2 = NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 0;
    }
    // The declaration of the base, then the DPS's IBS/CBS group as the RPS's last child.
    bool GerarXml() override
    {
        // The base has to build the document first: the group is appended to its root and must
        // follow what the base wrote.
        TNFSeW_ABRASFv2::GerarXml();
        if (TemIBSCBS())
            FDocument->root().appendChild(GerarIBSCBSDPS(FNFSe.IBSCBS));
        return true;
    }
    // The layout codes "no" as "2".
    [[nodiscard]] QString IndFinalTexto(TindFinal v) const override
    {
        return v == TindFinal::ifNao ? QStringLiteral("2") : TNFSeW_ABRASFv2::IndFinalTexto(v);
    }
    // The service group of the base, then the invoice's IBS/CBS group of the layout when it has values.
    XmlNode GerarServico() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarServico();
        const TIBSCBSNfse& g = FNFSe.infNFSe.IBSCBS;
        // Either value above zero is enough: pRedutor 0 with vBC 100 writes the group, both at
        // zero leave it out. A null service node is returned as it is.
        if (r && (g.pRedutor > Decimal() || g.valores.vBC > Decimal()))
            r.appendChild(ipm::GrupoIBSCBSNota(
                g, [this](const char* nome) { return Grupo(QString::fromLatin1(nome)); },
                [this](XmlNode& pai, const char* nome, int max, const Decimal& v) {
                    Campo(pai, TZUDaTipoCampo::tcDe2, QString::fromLatin1(nome), 1, max, 1, QVariant::fromValue(v));
                }));
        return r;
    }
};

class TNFSeR_IPM204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
    [[nodiscard]] TindFinal IndFinalDe(const QString& s) const override
    {
        // Mirrors IndFinalTexto of the writer; both must change together, or a written "no" would
        // not be read back as one.
        return s == u"2" ? TindFinal::ifNao : TNFSeR_ABRASFv2::IndFinalDe(s);
    }
    bool LerXmlRps(const XmlNode& raiz) override
    {
        const bool ok = TNFSeR_ABRASFv2::LerXmlRps(raiz);
        // Looked up directly under the root, where the writer puts it. Its absence is no failure:
        // the result stays that of the base.
        if (const XmlNode ibs = Filho(raiz, "IBSCBS"))
            LerIBSCBSDPS(ibs, FNFSe.IBSCBS);
        return ok;
    }
    // The Nfse inside an "item" element reads as one without it.
    bool LerXmlNfse(const XmlNode& raiz) override
    {
        // The item is used only if it really holds an Nfse; otherwise the base receives the
        // original root.
        const XmlNode item = Filho(raiz, "item");
        return TNFSeR_ABRASFv2::LerXmlNfse(item && Filho(item, "Nfse") ? item : raiz);
    }
};

void TZUDaNFSeProviderIPM204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = false;
    g.Autenticacao.RequerCertificado = false;
    // Two characters, a backslash and the letter n, not a line feed.
    g.QuebradeLinha = QStringLiteral("\\n");
    g.Identificador.clear();
    g.ConsultaPorFaixaPreencherNumNfseFinal = true;
    g.Autenticacao.RequerLogin = true;
    g.ServicosDisponibilizados.ConsultarServicoTomado = false;
    FConfigWebServices.AtribVerLote.clear();
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    g.ServicosDisponibilizados.ObterDANFSE = true;
    // The town's schema ("nfse_rt.xsd") is not part of the project: nothing is validated against it.
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderIPM204::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_IPM204>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderIPM204::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_IPM204>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderIPM204::CriarClienteWebService(TMetodo AMetodo)
{
    const bool danfse = AMetodo == TMetodo::tmObterDANFSE;
    // This setting belongs to the provider and outlives the client, so it is assigned for every
    // method; set only for the DANFSE, the false would remain for the next message.
    FConfigGeral.UseAuthorizationHeader = !danfse;
    // FPath and FMethod keep the values of the last DANFSE preparation, so the other methods
    // ignore them and always use the plain address with POST.
    return std::make_unique<TZUDaNFSeXWebserviceIPM204>(&Componente(), AMetodo,
                                                        UrlDoServico(*this, AMetodo) + (danfse ? FPath : QString()),
                                                        danfse ? FMethod : QStringLiteral("POST"));
}

XmlNode TZUDaNFSeProviderIPM204::NfseDe(const XmlNode& comp) const
{
    // When an item exists, the Nfse is sought only inside it; without one, directly under the
    // given node.
    const XmlNode item = comp.childByLocalName(QStringLiteral("item"));
    return (item ? item : comp).childByLocalName(QStringLiteral("Nfse"));
}

void TZUDaNFSeProviderIPM204::PrepararObterDANFSE(TNFSeObterDANFSEResponse& Response)
{
    // The method is set only when the preparation succeeds; otherwise the response keeps the one
    // it had.
    if (ipm::PrepararDanfse(Response, FPath, FMethod))
        Response.Metodo = TMetodo::tmObterDANFSE;
}

void TZUDaNFSeProviderIPM204::TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& Response)
{
    // Saving stays with the provider: the shared reading gets a callback that takes the key and
    // the PDF as raw bytes.
    ipm::LerDanfse(Response, [this](const QString& k, const QByteArray& pdf) { SalvarPDFNfse(k, pdf); });
}

} // namespace kiv::fiscal::nfse
