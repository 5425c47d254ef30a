/*
 * Issues one NFS-e from one RPS and looks it up by that RPS, with the other services switched off.
 * The client puts header and message in two unprefixed elements, in the form that the table row
 * gives. The writer replaces the whole "Servico" group with its own table, while the provider sets
 * the versions, namespace, header and schema names. Before the query is validated, the RPS series
 * and type are taken out of the message, so what is validated is what will be sent.
 */
#include "fiscal/nfse/providers/megasoft/TZUDaNFSeProviderMegaSoft.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;
using T = TZUDaTipoCampo;

namespace {

// The single RPS with header and message in CDATA, the query by RPS with both escaped.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::GerarNFSe, "GerarNfseRequest", "/GerarNfse", {"outputXML", "GerarNfseResposta"}, soap::Forma::CData},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRpsRequest", "/ConsultarNfsePorRps", {"outputXML", "ConsultarNfseRpsResposta"}},
};

// "ws:" bound to the municipality table's service namespace (the ABRASF one when it gives none).
FormaChamada forma(IZUDaNFSeXProvider& p)
{
    // The namespace also serves as the base of the SOAPAction; the rows' `acao` values open with a
    // slash so that they can follow it, as "/GerarNfse" does.
    FormaChamada f;
    f.prefixo = QStringLiteral("ws");
    f.uri = NamespaceDoServico(p, QString::fromLatin1(kServicoAbrasf));
    f.acao = f.uri;
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceMegaSoft200 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    // Here too the call form is built from the owner's provider before the base class, so the
    // provider must already be set.
    TZUDaNFSeXWebserviceMegaSoft200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("MegaSoft200", forma(*o->Provider()), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        using E = soap::Elemento;
        // Header and message share the row's form, so changing a row's form changes both.
        // GerarNFSe wraps each in its own CDATA section; the query, whose row names no form, takes
        // the default.
        return soap::Montar(E::Grupo(Elemento(l), {E::Com(QStringLiteral("nfseCabecMsg"), ACabecalho, l.forma),
                                                   E::Com(QStringLiteral("nfseDadosMsg"), AMSG, l.forma)}));
    }
};

class TNFSeW_MegaSoft200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    using W = TNFSeW_MegaSoft200;

    void Configuracao() override
    {
        // The base values come first and the assignments below then override them; calling the
        // base last could restore its own dates and occurrences.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoEmissao = FormatoCompetencia = T::tcDatHor;
        NrOcorrCodTribMun_2 = NrOcorrInfAdicional = NrOcorrCepTomador_2 = 0;
        NrOcorrDiscriminacao_2 = 1;
        NrOcorrSerieRPS = NrOcorrTipoRPS = -1;
        NrOcorrUFTomador = NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = NrOcorrCepTomador = -1;
        NrOcorrValorIss = -1;
        NrOcorrCompetencia = NrOcorrRegimeEspecialTributacao = NrOcorrOptanteSimplesNacional = NrOcorrIncentCultural = -1;
    }

    // Its own group: no retention party, item, CNAE, country, incidence, process nor other information;
    // "Exigibilidade" and "NumeroNbs" by its names.
    XmlNode GerarServico() override
    {
        // The table is constant and holds no data of a note: the values are expressions over w,
        // the writer, and n, the note, evaluated when the group is written. The rows stand in the
        // order of the elements, values group first, so moving a row would move its element. The
        // municipality code and the liability indicator are converted on the way, the first
        // reduced to its digits and the second turned into an integer.
        static constexpr rps::Linha<W> tabela[] = {
            {.grupo = &W::GerarValores},
            {"IssRetido", T::tcStr, 1, 1, nullptr, 1, "#20", "Indicador de ISS Retido",
             KIV_VALOR(w.Provider().SituacaoTributariaToStr(n.Servico.Valores.IssRetido))},
            {"CodigoMunicipio", T::tcStr, 1, 7, nullptr, 1, "#33", "Código IBGE do município",
             KIV_VALOR(rps::Digitos(n.Servico.CodigoMunicipio))},
            {"CodigoTributacaoMunicipio", T::tcStr, 1, 20, nullptr, 0, "#31",
             "Codigo de tributação pelo ISSQN do municipio", KIV_VALOR(n.Servico.CodigoTributacaoMunicipio)},
            {"Exigibilidade", T::tcInt, 1, 7, nullptr, 1, "#36", "Indicador da Exigibilidade do ISS",
             KIV_VALOR(w.Provider().ExigibilidadeISSToStr(n.Servico.ExigibilidadeISS).toInt())},
            {"NumeroNbs", T::tcStr, 1, 12, nullptr, 1, "#32", "", KIV_VALOR(n.Servico.CodigoNBS)},
            {"Discriminacao", T::tcStr, 1, 2000, nullptr, 1, "#32", "Discriminação do Serviço",
             KIV_VALOR(w.TextoMarcado(n.Servico.Discriminacao))},
            {"InfAdicional", T::tcStr, 1, 255, nullptr, 0, "#39", "Informação Adicional", KIV_VALOR(n.Servico.InfAdicional)},
        };
        return rps::Grupo<W>(*this, CreateElement(QStringLiteral("Servico")), tabela);
    }
    // An empty node stands for a group that is not generated; the same holds for the status below.
    XmlNode GerarContatoTomador() override { return {}; }
    XmlNode GerarStatus() override { return {}; }
};

class TNFSeR_MegaSoft200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderMegaSoft200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    // The single RPS is the one sending mode that has a row in kOperacoes, so the mode, the
    // services switched off below and the table have to agree.
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.ConsultaNFSe = false;
    g.ImprimirOptanteSN = false;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarFaixaNfse = false;
    s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.CancelarNfse = s.SubstituirNfse = false;
    FConfigAssinar.RpsGerarNFSe = true;
    // The data version and the version attribute are set together so that they cannot differ.
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("1.00");
    // its schema namespace, as the municipality's table gives it (the ABRASF one when it gives none)
    SetXmlNameSpace(DoAmbiente(*this, &TWebserviceInfo::XMLNameSpace, QString::fromLatin1(kNamespace)));
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    // The general schema setting precedes the two specific names, so that these have the last word
    // for the operations in use.
    SetSchema(QStringLiteral("***"));
    FConfigSchemas.GerarNFSe = FConfigSchemas.ConsultarNFSeRps = QStringLiteral("nfse_v01.xsd");
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderMegaSoft200, TNFSeW_MegaSoft200, TNFSeR_MegaSoft200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderMegaSoft200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceMegaSoft200>(*this, AMetodo);
}

// The query by RPS names the RPS by its number alone: its series and type go, on the tree.
void TZUDaNFSeProviderMegaSoft200::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    // Other methods go straight to the base validation with their message untouched.
    if (aMetodo == TMetodo::tmConsultarNFSePorRps) {
        try {
            // Each pass works on the result of the one before: the first removes "Serie", the
            // second removes "Tipo" from what is left. The removal has to precede the base call,
            // or the validation would see elements that this query leaves out.
            for (const char* fora : {"Serie", "Tipo"})
                Response.ArquivoEnvio = arvore::Substituir(Response.ArquivoEnvio, QString::fromLatin1(fora), {});
        } catch (const std::exception& ex) {
            // A failure is recorded in the response and ends the method, so a message that could
            // not be edited does not reach the base validation. If the second pass is the one that
            // fails, the series is already gone from ArquivoEnvio.
            erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(ex));
            return;
        }
    }
    TZUDaNFSeProviderABRASFv2::ValidarSchema(Response, aMetodo);
}

} // namespace kiv::fiscal::nfse
