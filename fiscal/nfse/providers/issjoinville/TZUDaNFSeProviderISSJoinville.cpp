#include "fiscal/nfse/providers/issjoinville/TZUDaNFSeProviderISSJoinville.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

namespace {

// The action is the service address and the message's root.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "", "EnviarLoteRpsEnvio", {"EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "", "ConsultarLoteRpsEnvio", {"ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "", "ConsultarNfseRpsEnvio", {"ConsultarNfseRpsResposta"}},
    {O::Cancelar, "", "CancelarNfseEnvio", {"CancelarNfseResposta"}},
};

// The service address of the environment of the call, as the municipality's table gives it (the ABRASF
// service namespace when it gives none: the vendor's published values are not in the project), ending
// in "/".
// The service information of the environment the component is in now (a change after the settings were
// made counts).
const TWebserviceInfo& infoDaChamada(TZUDaNFSeX& c)
{
    IZUDaNFSeXProvider& p = *c.Provider();
    return c.Configuracoes().WebServices().AmbienteCodigo() == 2 ? p.ConfigWebServices().Homologacao
                                                                 : p.ConfigWebServices().Producao;
}

QString endereco(TZUDaNFSeX& c)
{
    QString e = infoDaChamada(c).NameSpace.trimmed();
    if (e.isEmpty())
        e = QString::fromLatin1(kServicoAbrasf);
    if (!e.endsWith(QLatin1Char('/')))
        e += QLatin1Char('/');
    return e;
}

// The default namespace of the envelope is that address; the message goes as it is.
FormaChamada forma(TZUDaNFSeX& c)
{
    FormaChamada f;
    f.uri = endereco(c);
    f.acao = f.uri;
    f.tagCabecalho.clear();
    f.tagDados.clear();
    f.forma = soap::Forma::Marcacao;
    f.documentoInterno.clear();
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceISSJoinville204 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceISSJoinville204(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("ISSJoinville204", forma(*o), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS&, const QString&, const QString& AMSG) override
    {
        return soap::Montar(Trecho(AMSG));
    }
};

class TNFSeW_ISSJoinville204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = -1;
        TagTomador = QStringLiteral("TomadorServico");
        GerarIDRps = true;
    }
};

class TNFSeR_ISSJoinville204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderISSJoinville204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.QuebradeLinha = QStringLiteral("\\n");
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.ConsultaNFSe = false;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteSincrono = s.EnviarUnitario = s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = false;
    s.ConsultarServicoTomado = s.SubstituirNfse = false;
    FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.04");
    // the messages' namespace of the environment in use now, as the municipality's table gives it
    SetXmlNameSpace(DoAmbiente(*this, &TWebserviceInfo::XMLNameSpace, QString::fromLatin1(kNamespace)));
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    SetSchema(QStringLiteral("nfse_v2-04.xsd"));
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSJoinville204, TNFSeW_ISSJoinville204, TNFSeR_ISSJoinville204)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSJoinville204::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSJoinville204>(*this, AMetodo);
}

QString TZUDaNFSeProviderISSJoinville204::GetSchemaPath()
{
    QString p = TZUDaNFSeProviderABRASFv2::GetSchemaPath();
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p + (Componente().Configuracoes().WebServices().AmbienteCodigo() == 2 ? QStringLiteral("Homologacao/")
                                                                                  : QStringLiteral("Producao/"));
}

// The batch's messages under "ListaMensagemRetornoLote", the list's under "ListaMensagemRetorno"; each
// NFS-e goes to the note of the RPS number its InfNfse carries. An NFS-e that cannot be read is reported
// and the others are still read.
void TZUDaNFSeProviderISSJoinville204::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (Response.ArquivoRetorno.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    Response.Situacao = QStringLiteral("3");
    comResposta(Response, [&](const XmlNode& raiz) {
        // the layout's reader takes "ListaMensagemRetornoLote" of the root whatever list it is asked for
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetornoLote"));
        Response.Situacao = texto(raiz, "Situacao");
        const XmlNode lista = filho(raiz, "ListaNfse");
        if (!lista) {
            erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
            return;
        }
        ProcessarMensagemErros(lista, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        Response.Sucesso = Response.Erros.Count() == 0;
        const QList<XmlNode> comps = lista.childElements(QStringLiteral("CompNfse"));
        if (comps.isEmpty()) {
            semNfse(Response);
            return;
        }
        int posicao = 0;
        for (const XmlNode& comp : comps) {
            ++posicao;
            const XmlNode inf = filho(filho(comp, "Nfse"), "InfNfse");
            if (!inf) {
                erro(Response, "X999",
                     QStringLiteral("Erro de Conexão: a NFS-e %1 da lista não tem Nfse/InfNfse.").arg(posicao));
                continue;
            }
            TNotaFiscal* nota = Componente().NotasFiscais().FindByRps(texto(inf, "NumeroRps"));
            if (CarregarNota(nota, comp))
                Response.Situacao = QStringLiteral("4");
        }
        Response.Sucesso = Response.Erros.Count() == 0;
    });
}

} // namespace kiv::fiscal::nfse
