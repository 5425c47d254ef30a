#include "fiscal/nfse/providers/isse/TZUDaNFSeProviderISSe.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

constexpr soap::Forma kCData = soap::Forma::CData;

// The sending calls in CDATA, the others escaped; the batch answers as the synchronous one does.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "EnviarLoteRps", "EnviarLoteRps", {"return", "EnviarLoteRpsSincronoResposta"}, kCData},
    {O::ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRps", {"return", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfseRps", "ConsultarNfseRps", {"return", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixa", {"return", "ConsultarNfseFaixaResposta"}},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestado",
     {"return", "ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomado",
     {"return", "ConsultarNfseServicoTomadoResposta"}},
    {O::Cancelar, "CancelarNfse", "CancelarNfse", {"return", "CancelarNfseResposta"}},
    {O::GerarNFSe, "GerarNfse", "GerarNfse", {"return", "GerarNfseResposta"}, kCData},
    {O::RecepcionarSincrono, "EnviarLoteRpsSincrono", "EnviarLoteRpsSincrono", {"return", "EnviarLoteRpsSincronoResposta"},
     kCData},
    {O::SubstituirNFSe, "SubstituirNfse", "SubstituirNfse", {"return", "SubstituirNfseResposta"}},
};

// The service information of the environment the component is in now (a change after the settings were
// made counts).
const TWebserviceInfo& infoDaChamada(TZUDaNFSeX& c)
{
    IZUDaNFSeXProvider& p = *c.Provider();
    return c.Configuracoes().WebServices().AmbienteCodigo() == 2 ? p.ConfigWebServices().Homologacao
                                                                 : p.ConfigWebServices().Producao;
}

// "ws" bound to the SOAP action the municipality's table gives for the environment (the ABRASF service
// namespace when it gives none), the SOAPAction that value, "#" and the operation; no header.
FormaChamada forma(TZUDaNFSeX& c)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("ws");
    const QString acao = infoDaChamada(c).SoapAction.trimmed();
    f.uri = acao.isEmpty() ? QString::fromLatin1(kServicoAbrasf) : acao;
    f.acao = f.uri + QLatin1Char('#');
    f.tagCabecalho.clear();
    f.tagDados = QStringLiteral("xml");
    f.documentoInterno.clear(); // the cleaning opens the document under "return"
    return f;
}

// Whether the note carries anything of the IBS/CBS group.
bool temIBSCBS(const TNFSe& n)
{
    const TIBSCBSDPS& i = n.IBSCBS;
    return !i.dest.xNome.isEmpty() || !i.imovel.cCIB.isEmpty() || !i.imovel.ender.CEP.isEmpty()
           || !i.imovel.ender.endExt.cEndPost.isEmpty() || i.valores.trib.gIBSCBS.CST != TCSTIBSCBS::cstNenhum;
}

} // namespace

class TZUDaNFSeXWebserviceISSe201 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceISSe201(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("ISSe201", forma(*o), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        return CorpoMensagem(Elemento(l), FForma.tagDados, AMSG, l.forma);
    }
};

class TNFSeW_ISSe201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrDataPagamento = 0;
        NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = 1;
        NrOcorrValorIss = NrOcorrAliquota = 1;
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
    }
    // The declaration ends with the IBS/CBS group when the note has any of it.
    XmlNode GerarInfDeclaracaoPrestacaoServico() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
        if (temIBSCBS(FNFSe))
            r.appendChild(GerarIBSCBSDPS(FNFSe.IBSCBS));
        return r;
    }
};

// The NFS-e's IBS/CBS group beside its InfNfse.
class TNFSeR_ISSe201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
    void LerInfNfse(const XmlNode& no) override
    {
        TNFSeR_ABRASFv2::LerInfNfse(no);
        if (const XmlNode i = Filho(no, "IBSCBS"))
            LerIBSCBSNFSe(i, FNFSe.infNFSe.IBSCBS);
    }
};

void TZUDaNFSeProviderISSe201::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.QuebradeLinha = QStringLiteral("\\s\\n");
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = FConfigAssinar.RpsGerarNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.01");
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSe201, TNFSeW_ISSe201, TNFSeR_ISSe201)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSe201::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSe201>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
