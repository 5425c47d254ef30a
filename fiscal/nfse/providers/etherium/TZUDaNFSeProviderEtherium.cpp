#include "fiscal/nfse/providers/etherium/TZUDaNFSeProviderEtherium.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/LeitorDatasAbrasf2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

// ---- 2.03 ---------------------------------------------------------------------------------------

namespace {

// The 2.03 service's namespace when the municipality's table gives none.
constexpr const char* kServico203 = "http://tempuri.org/";

// The synchronous batch answers under the asynchronous reply's name.
constexpr LinhaOperacaoWS kOperacoes203[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "RecepcionarLoteRps", {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}},
    {O::RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono",
     {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsResposta"}},
    {O::GerarNFSe, "GerarNfse", "GerarNfse", {"GerarNfseResult", "GerarNfseResposta"}},
    {O::ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRps", {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfsePorFaixa",
     {"ConsultarNfsePorFaixaResult", "ConsultarNfsePorFaixa"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRps",
     {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"}},
    {O::Cancelar, "CancelarNfse", "CancelarNfse", {"CancelarNfseResult", "CancelarNfseResposta"}},
    {O::SubstituirNFSe, "SubstituirNfse", "SubstituirNfse", {"SubstituirNfseResult", "SubstituirNfseResposta"}},
};

QString servico203(IZUDaNFSeXProvider& p) { return NamespaceDoServico(p, QString::fromLatin1(kServico203)); }

FormaChamada forma203(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.uri = servico203(*o->Provider());
    f.acao = f.uri;
    for (const LinhaOperacaoWS& l : kOperacoes203)
        f.documentoInterno << QString::fromLatin1(l.resposta[0]);
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceEtherium203 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceEtherium203(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma203(o), kOperacoes203, o, m, url, metodo)
    {
    }
};

class TNFSeW_Etherium203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacao;
        FormatoAliq = TZUDaTipoCampo::tcDe2;
    }
};

// The NFS-e's dates, as the replies', month first.
class TNFSeR_Etherium203 : public TNFSeR_ABRASFv2DatasNaOrdem<OrdemData::MesDiaAno> {
public:
    using TNFSeR_ABRASFv2DatasNaOrdem::TNFSeR_ABRASFv2DatasNaOrdem;
};

void TZUDaNFSeProviderEtherium203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FpFormatoDataRecebimento = FpFormatoDataEmissao = FpFormatoDataHora = TZUDaTipoCampo::tcDatUSA;
    FConfigGeral.ServicosDisponibilizados.ConsultarServicoPrestado = false;
    FConfigGeral.ServicosDisponibilizados.ConsultarServicoTomado = false;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho(servico203(*this));
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderEtherium203::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Etherium203>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderEtherium203::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Etherium203>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderEtherium203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceEtherium203>(*this, AMetodo);
}

// ---- 2.04 ---------------------------------------------------------------------------------------

namespace {

#define KIV_ETHERIUM(op, nome, resposta) {O::op, nome, nome, {nome "Result", resposta}}
constexpr LinhaOperacaoWS kOperacoes204[] = {
    KIV_ETHERIUM(Recepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"),
    KIV_ETHERIUM(RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
    KIV_ETHERIUM(GerarNFSe, "GerarNfse", "GerarNfseResposta"),
    KIV_ETHERIUM(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
    KIV_ETHERIUM(ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"),
    KIV_ETHERIUM(ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"),
    KIV_ETHERIUM(ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"),
    KIV_ETHERIUM(ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"),
    KIV_ETHERIUM(Cancelar, "CancelarNfse", "CancelarNfseResposta"),
    KIV_ETHERIUM(SubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"),
};
#undef KIV_ETHERIUM

// The namespace of the environment in use, read anew at every call.
FormaChamada forma204(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("ws");
    f.uri = DoAmbiente(*o->Provider(), &TWebserviceInfo::NameSpace);
    f.acao = f.uri + QLatin1Char('#');
    f.tagCabecalho.clear();
    f.tagDados = QStringLiteral("xml");
    f.documentoInterno.clear();
    for (const LinhaOperacaoWS& l : kOperacoes204)
        f.documentoInterno << QString::fromLatin1(l.resposta[0]);
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceEtherium204 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceEtherium204(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma204(o), kOperacoes204, o, m, url, metodo)
    {
    }
};

class TNFSeW_Etherium204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        FormatoEmissao = FormatoCompetencia = TZUDaTipoCampo::tcDat;
        NrOcorrInformacoesComplemetares = 0;
        NrOcorrCepTomador = NrOcorrAliquota = 1;
        NrOcorrCodigoPaisTomador = NrOcorrCodigoNBS = -1;
        TagTomador = QStringLiteral("TomadorServico");
    }
    XmlNode GerarInfDeclaracaoPrestacaoServico() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
        if (XmlNode g = GerarIBSCBSNFSe())
            r.appendChild(g);
        return r;
    }
    XmlNode GerarServico() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarServico();
        if (XmlNode n = AddNode(TZUDaTipoCampo::tcStr, QStringLiteral("#1"), QStringLiteral("cNBS"), 1, 9, 1,
                                FNFSe.Servico.CodigoNBS, QStringLiteral("Código NBS")))
            r.appendChild(n);
        return r;
    }
};

class TNFSeR_Etherium204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderEtherium204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    FConfigGeral.CancPreencherMotivo = true;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.04");
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderEtherium204::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Etherium204>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderEtherium204::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Etherium204>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderEtherium204::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceEtherium204>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
