#include "fiscal/nfse/providers/coplan/TZUDaNFSeProviderCoplan.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;
using E = soap::Elemento;

namespace {

#define KIV_COPLAN(op, nome, pedido, resposta, abrasf)                                                        \
    {O::op, "trib:nfse_web_service." nome, "Tributarioaction/ANFSE_WEB_SERVICE." nome, {resposta, "outputXML", abrasf}, \
     soap::Forma::CData, "trib:" pedido}
constexpr LinhaOperacaoWS kOperacoes201[] = {
    KIV_COPLAN(Recepcionar, "RECEPCIONARLOTERPS", "Recepcionarloterpsrequest", "Recepcionarloterpsresponse",
               "EnviarLoteRpsResposta"),
    KIV_COPLAN(RecepcionarSincrono, "RECEPCIONARLOTERPSSINCRONO", "Recepcionarloterpssincronorequest",
               "Recepcionarloterpssincronoresponse", "EnviarLoteRpsSincronoResposta"),
    KIV_COPLAN(GerarNFSe, "GERARNFSE", "Gerarnfserequest", "Gerarnfseresponse", "GerarNfseResposta"),
    KIV_COPLAN(ConsultarLote, "CONSULTARLOTERPS", "Consultarloterpsrequest", "Consultarloterpsresponse",
               "ConsultarLoteRpsResposta"),
    KIV_COPLAN(ConsultarNFSePorFaixa, "CONSULTARNFSEFAIXA", "Consultarnfseporfaixarequest", "Consultarnfseporfaixaresponse",
               "ConsultarNfseFaixaResposta"),
    KIV_COPLAN(ConsultarNFSePorRps, "CONSULTARNFSEPORRPS", "Consultarnfseporrpsrequest", "Consultarnfseporrpsresponse",
               "ConsultarNfseRpsResposta"),
    KIV_COPLAN(ConsultarNFSeServicoPrestado, "CONSULTARNFSESERVICOPRESTADO", "Consultarnfseservicoprestadorequest",
               "Consultarnfseservicoprestadoresponse", "ConsultarNfseServicoPrestadoResposta"),
    KIV_COPLAN(ConsultarNFSeServicoTomado, "CONSULTARNFSESERVICOTOMADO", "Consultarnfseservicotomadorequest",
               "Consultarnfseservicotomadoresponse", "ConsultarNfseServicoTomadoResposta"),
    KIV_COPLAN(Cancelar, "CANCELARNFSE", "Cancelarnfserequest", "Cancelarnfseresponse", "CancelarNfseResposta"),
    KIV_COPLAN(SubstituirNFSe, "SUBSTITUIRNFSE", "Substituirnfserequest", "Substituirnfseresponse",
               "SubstituirNfseResposta"),
};
#undef KIV_COPLAN

} // namespace

class TZUDaNFSeXWebserviceCoplan201 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceCoplan201(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes201, o, m, url, metodo)
    {
        DocumentoInterno = {QStringLiteral("outputXML")};
    }

protected:
    // The wrapper around the request, header and message each in its CDATA section.
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        return soap::Montar(E::Grupo(QString::fromLatin1(l.elemento),
                                     {E::Grupo(QString::fromLatin1(l.parametro),
                                               {E::Com(QStringLiteral("trib1:nfseCabecMsg"), ACabecalho, l.forma),
                                                E::Com(QStringLiteral("trib1:nfseDadosMsg"), AMSG, l.forma)})}));
    }
    QString Acao(const LinhaOperacaoWS& l) override { return QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        const bool producao = Componente().Configuracoes().WebServices().AmbienteCodigo() == 1;
        return {DeclaracaoNamespace(QStringLiteral("trib"), QStringLiteral("Tributario")),
                DeclaracaoNamespace(QStringLiteral("trib1"), producao ? QStringLiteral("Tributario_PRODUCAO_FULL")
                                                                      : QStringLiteral("TributarioGx16New"))};
    }
};

class TNFSeW_Coplan201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
        NrOcorrInscEstTomador_1 = 0;
        NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
        NrOcorrDescCond = NrOcorrDescIncond = 1;
        // Run first thing of every writing: the withholding party only where the ISS is withheld.
        NrOcorrRespRetencao = FNFSe.Servico.Valores.IssRetido == TnfseSituacaoTributaria::stNormal ? -1 : 0;
    }
};

class TNFSeR_Coplan201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderCoplan201::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.01");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderCoplan201, TNFSeW_Coplan201, TNFSeR_Coplan201)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderCoplan201::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceCoplan201>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
