/*
 * Sets up an ABRASF 2.02 provider that differs from the common one in its reply names, its service
 * group and its configuration. The shared operation table is copied at compile time with one row
 * altered, and the client joins it to a call form taken from the provider's service namespace. The
 * writer builds the whole Servico group itself and puts the service item and the NBS code in
 * cTribNac and cNBS. The reader does the reverse, letting the base read the group first and then
 * replacing those two values.
 */
#include "fiscal/nfse/providers/futurize/TZUDaNFSeProviderFuturize.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TabelaRps.h"

#include <array>

namespace kiv::fiscal::nfse {

namespace {

// The ten operations, the synchronous batch answering under the asynchronous reply's name.
constexpr std::array<LinhaOperacaoWS, std::size(kOperacoesAbrasf2)> operacoes()
{
    // The copy takes its size from kOperacoesAbrasf2, so a row added to the shared table turns up
    // here without further work. Each row is copied unchanged, except that the synchronous batch
    // gets new reply names.
    std::array<LinhaOperacaoWS, std::size(kOperacoesAbrasf2)> r{};
    for (std::size_t i = 0; i < r.size(); ++i) {
        r[i] = kOperacoesAbrasf2[i];
        if (r[i].operacao == OperacaoWS::RecepcionarSincrono)
            r[i].resposta = {"outputXML", "EnviarLoteRpsResposta"};
    }
    return r;
}
// Evaluated by the compiler, so the table is ready before any client is constructed.
constexpr auto kOperacoes = operacoes();

// Builds the call form from the provider behind the component. It runs while the client's base
// class is being initialised, so it can rely on its argument alone, and both that pointer and its
// Provider() must already be valid.
FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServicoAbrasf));
    // The action prefix is the namespace plus a slash: a namespace "urn:exemplo" gives
    // "urn:exemplo/". If the namespace changes, the action follows.
    f.acao = f.uri + QLatin1Char('/');
    return f;
}

} // namespace

// Adds no behaviour to the common ABRASF 2 client; what sets it apart is the form and the table
// passed to the base.
class TZUDaNFSeXWebserviceFuturize202 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceFuturize202(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_Futurize202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    using W = TNFSeW_Futurize202;

    // Replaces the base's Servico group instead of extending it, so an element that is neither in
    // Valores nor in the table below is not written.
    XmlNode GerarServico() override
    {
        XmlNode r = CreateElement(QStringLiteral("Servico"));
        // The values group is the first child, and it is left out when GerarValores returns no
        // node.
        if (XmlNode v = GerarValores())
            r.appendChild(v);
        using T = TZUDaTipoCampo;
        using rps::Digitos;
        // Each row pairs an element with the expression that supplies its text. CNAE and
        // municipality codes are reduced to digits first, while the service item goes into
        // cTribNac as it is stored. ExigibilidadeISS passes through toInt, which gives 0 for text
        // that is not a number.
        static constexpr rps::Linha<W> tabela[] = {
            {"IssRetido", T::tcStr, 1, 1, nullptr, 1, "#20", "Indicador de ISS Retido",
             KIV_VALOR(w.Provider().SituacaoTributariaToStr(n.Servico.Valores.IssRetido))},
            {"ResponsavelRetencao", T::tcStr, 1, 1, nullptr, 0, "#21", "Indicador de Responsável pela Retenção",
             KIV_VALOR(w.Provider().ResponsavelRetencaoToStr(n.Servico.ResponsavelRetencao))},
            {"CodigoCnae", T::tcStr, 1, 9, nullptr, 0, "#30", "Classificação Nacional de Atividades Econômicas",
             KIV_VALOR(Digitos(n.Servico.CodigoCnae))},
            {"CodigoTributacaoMunicipio", T::tcStr, 1, 20, nullptr, 0, "#31", "Codigo de tributação pelo ISSQN do municipio",
             KIV_VALOR(n.Servico.CodigoTributacaoMunicipio)},
            {"Discriminacao", T::tcStr, 1, 2000, nullptr, 1, "#32", "Discriminação do Serviço",
             KIV_VALOR(w.TextoMarcado(n.Servico.Discriminacao))},
            {"CodigoMunicipio", T::tcStr, 1, 7, nullptr, 1, "#33", "Código IBGE do município",
             KIV_VALOR(Digitos(n.Servico.CodigoMunicipio))},
            {"CodigoPais", T::tcInt, 4, 4, nullptr, 0, "#35", "Código do País", KIV_VALOR(n.Servico.CodigoPais)},
            {"ExigibilidadeISS", T::tcInt, 1, 1, nullptr, 1, "#36", "Indicador da Exigibilidade do ISS",
             KIV_VALOR(w.Provider().ExigibilidadeISSToStr(n.Servico.ExigibilidadeISS).toInt())},
            {"MunicipioIncidencia", T::tcInt, 7, 7, nullptr, 0, "#37", "Municipio de Incidencia",
             KIV_VALOR(n.Servico.MunicipioIncidencia)},
            {"NumeroProcesso", T::tcStr, 1, 30, nullptr, 0, "#38", "Número do Processo", KIV_VALOR(n.Servico.NumeroProcesso)},
            {"cTribNac", T::tcStr, 6, 6, nullptr, 1, "#38", "", KIV_VALOR(n.Servico.ItemListaServico)},
            {"cNBS", T::tcStr, 1, 9, nullptr, 1, "#32", "Código IBGE do município", KIV_VALOR(n.Servico.CodigoNBS)},
        };
        // The rows are written into the same node, after Valores.
        rps::Escrever<W>(*this, r, tabela);
        return r;
    }
};

class TNFSeR_Futurize202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
    // The service item and the NBS code as the town writes them, at the group's end.
    void LerServico(const XmlNode& no) override
    {
        // The base reads the group first; the values below are meant to win over whatever it
        // stored.
        TNFSeR_ABRASFv2::LerServico(no);
        const XmlNode s = Filho(no, "Servico");
        if (!s)
            return;
        // Two spellings of the element are tried, and CTribNac wins when both have text. The
        // writer above uses cTribNac.
        QString item = Texto(s, "CTribNac");
        if (item.isEmpty())
            item = Texto(s, "cTribNac");
        // Without either element the item and description found by the base are kept.
        if (!item.isEmpty()) {
            FNFSe.Servico.ItemListaServico = NormatizarItemListaServico(item);
            // The description is looked up with the normalised code just stored, so these two
            // assignments cannot change places.
            FNFSe.Servico.xItemListaServico = ObterDescricaoServico(FNFSe.Servico.ItemListaServico);
        }
        // Unlike the item, the NBS code is assigned without a test for empty text, so it replaces
        // the base's value in any case.
        FNFSe.Servico.CodigoNBS = Texto(s, "cNBS");
    }
};

void TZUDaNFSeProviderFuturize202::Configuracao()
{
    // The common version 2 settings come first, and the lines below then override part of them.
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigAssinar& a = FConfigAssinar;
    // The RPS, the cancellation and the single-note request are all signed.
    a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;
    FConfigGeral.UseCertificateHTTP = false;
    FConfigGeral.ModoEnvio = TmodoEnvio::meUnitario;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    // The synchronous batch is sent under the asynchronous batch's root name. This goes together
    // with the table above, where its reply is expected as EnviarLoteRpsResposta.
    FConfigMsgDados.LoteRpsSincrono.DocElemento = QStringLiteral("EnviarLoteRpsEnvio");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderFuturize202::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Futurize202>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderFuturize202::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Futurize202>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderFuturize202::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceFuturize202>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
