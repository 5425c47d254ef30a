#include "fiscal/nfse/providers/webiss/TZUDaNFSeProviderWebISS.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;
using platform::xml::XmlNode;

namespace {

constexpr LinhaOperacaoWS kOperacoesV1[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "", {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}},
    {O::ConsultarSituacao, "ConsultarSituacaoLoteRps", "", {"ConsultarSituacaoLoteRpsResult", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarLote, "ConsultarLoteRps", "", {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRps", "", {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "ConsultarNfse", "", {"ConsultarNfseResult", "ConsultarNfseResposta"}},
    {O::Cancelar, "CancelarNfse", "", {"CancelarNfseResult", "CancelarNfseResposta"}},
};

const QString kServicoWebISS = QString::fromLatin1(TZUDaNFSeProviderWebISS::kServico);

class TZUDaNFSeXWebserviceWebISS : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceWebISS(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoesV1, o, m, url, metodo)
    {
        for (const LinhaOperacaoWS& l : kOperacoesV1)
            DocumentoInterno << QString::fromLatin1(l.resposta[0]);
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        return CorpoCabecalhoDados(QString::fromLatin1(l.elemento), QStringLiteral("cabec"), ACabecalho,
                                   QStringLiteral("msg"), AMSG, soap::Forma::Texto, {Declaracao({}, kServicoWebISS)});
    }
    QString Acao(const LinhaOperacaoWS& l) override
    {
        return kServicoWebISS + QStringLiteral("INfseServices/") + QString::fromLatin1(l.elemento);
    }
};

FormaChamada forma202(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServicoAbrasf));
    f.acao = f.uri + QLatin1Char('/');
    return f;
}

// The ABRASF calls; the three sends carry header and message in CDATA.
class TZUDaNFSeXWebserviceWebISS202 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceWebISS202(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma202(o), kOperacoesAbrasf2, o, m, url, metodo)
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        const bool envio = l.operacao == O::Recepcionar || l.operacao == O::RecepcionarSincrono || l.operacao == O::GerarNFSe;
        FForma.forma = envio ? soap::Forma::CData : soap::Forma::Texto;
        return TZUDaNFSeXWebserviceAbrasf2::Corpo(l, ACabecalho, AMSG);
    }
};

class TNFSeW_WebISS : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        DivAliq100 = !TemParametro(FpAOwner, "NaoDividir100");
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
        NrOcorrAliquota = 1;
    }
};

class TNFSeR_WebISS : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TNFSeW_WebISS202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoItemListaServico = TemParametro(FpAOwner, "FormatarItemServicoNaoSeAplica")
                                      ? TFormatoItemListaServico::filsNaoSeAplica
                                      : TFormatoItemListaServico::filsSemFormatacao;
        NrOcorrCodigoPaisServico = 0;
        NrOcorrCodigoPaisTomador = NrOcorrcCredPres = -1;
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
        NrOcorrExigibilidadeISS = 1;
        GerarDest = GerarTagImovel = GerarTribRegular = GerargDif = false;
        // a Simples issuer always states its rate
        if (FNFSe.OptanteSimplesNacional == TnfseSimNao::snSim)
            NrOcorrAliquota = 1;
    }
    XmlNode GerarInfDeclaracaoPrestacaoServico() override { return DeclaracaoComIBSCBS(); }
};

class TNFSeR_WebISS202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

protected:
    void LerInfNfse(const XmlNode& no) override
    {
        TNFSeR_ABRASFv2::LerInfNfse(no);
        if (const XmlNode ibs = Filho(Filho(no, "InfNfse"), "IBSCBS"))
            LerIBSCBSNFSe(ibs, FNFSe.infNFSe.IBSCBS);
    }
    void LerInfDeclaracaoPrestacaoServico(const XmlNode& no) override
    {
        TNFSeR_ABRASFv2::LerInfDeclaracaoPrestacaoServico(no);
        if (const XmlNode ibs = Filho(Filho(no, "InfDeclaracaoPrestacaoServico"), "IBSCBS"))
            LerIBSCBSDPS(ibs, FNFSe.IBSCBS);
    }
};

} // namespace

void TZUDaNFSeProviderWebISS::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.NumMaxRpsGerar = 3;
    FConfigAssinar.LoteRps = FConfigAssinar.RpsGerarNFSe = true;
    SetXmlNameSpace(QString::fromLatin1(kNamespaceDados));
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    SetSchema(QStringLiteral("***"));
    SchemasDosServicosAbrasf1(FConfigSchemas, "");
    FConfigSchemas.GerarNFSe = QStringLiteral("servico_gerar_nfse_envio.xsd");
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderWebISS, TNFSeW_WebISS, TNFSeR_WebISS)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderWebISS::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceWebISS>(*this, AMetodo);
}

void TZUDaNFSeProviderWebISS202::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderWebISS202, TNFSeW_WebISS202, TNFSeR_WebISS202)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderWebISS202::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceWebISS202>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
