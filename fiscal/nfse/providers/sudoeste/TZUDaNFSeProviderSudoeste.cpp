/*
 * Talks to one ABRASF service in versions 2.02 and 3.02 by narrowing the shared ABRASF v2 classes.
 * Configuracao fixes the options, the writer turns a note into the request, the client sends it
 * and cleans the reply, and the reader takes the note back. The 3.02 classes derive from the 2.02
 * ones and change only what differs, so an edit to a 2.02 class reaches both versions.
 */
#include "fiscal/nfse/providers/sudoeste/TZUDaNFSeProviderSudoeste.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

#include <libxml/tree.h>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

namespace {


// Its cleaning after the document is freed of the "@@RETORNO" frame.
constexpr PassoLimpeza kLimpeza[] = {PassoLimpeza::Entidades, PassoLimpeza::Declaracao, PassoLimpeza::EspacosEntreTags,
                                     PassoLimpeza::Prefixos};


} // namespace

class TZUDaNFSeXWebserviceSudoeste202 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSudoeste202(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(FormaDef(*o->Provider()), kOperacoesReturn, o, m, url, metodo)
    {
    }

protected:
    // Turns the raw reply into text the response handling can parse, so it has to leave one plain
    // XML document.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // The base handles the reply first, then the "@@RETORNO" markers go, and only then do the
        // steps of kLimpeza run on what was between them.
        return LimparRetorno(SemMarcadores(TZUDaNFSeXWebserviceAbrasf2::TratarXmlRetornado(aXML), QStringLiteral("@@RETORNO")),
                             kLimpeza);
    }
};

class TZUDaNFSeXWebserviceSudoeste302 : public TZUDaNFSeXWebserviceSudoeste202 {
public:
    using TZUDaNFSeXWebserviceSudoeste202::TZUDaNFSeXWebserviceSudoeste202;
};

class TNFSeW_Sudoeste202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // The base sets its defaults first; called later, it could overwrite the values below.
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrCodigoNBS = -1;
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        GerarIDRps = true;
        // The aliquot is divided by 100 unless the provider's parameters hold "NaoDividir100".
        DivAliq100 = !TemParametro(FpAOwner, "NaoDividir100");
    }
};

// 3.02: no OutrasInformacoes nor InfAdicional; the NBS code and the IBS/CBS codes at the end.
class TNFSeW_Sudoeste302 : public TNFSeW_Sudoeste202 {
public:
    using TNFSeW_Sudoeste202::TNFSeW_Sudoeste202;
    // Reuses the finished 2.02 service element and edits its tree, so a change to the 2.02 layout
    // also shows up here.
    XmlNode GerarServico() override
    {
        XmlNode r = TNFSeW_Sudoeste202::GerarServico();
        // Each name is looked up among the children of the service element by local name, so a
        // namespace prefix does not hide it; a missing one is simply passed over.
        for (const char* fora : {"OutrasInformacoes", "InfAdicional"})
            if (const XmlNode n = r.childByLocalName(QString::fromLatin1(fora))) {
                // Unlinked only: the document frees the elements it made once they are orphans.
                xmlUnlinkNode(n.raw());
            }
        const TDadosServico& s = FNFSe.Servico;
        const TgIBSCBS& g = FNFSe.IBSCBS.valores.trib.gIBSCBS;
        using T = TZUDaTipoCampo;
        // These four go in after the removal and after all the base wrote, which puts them last in
        // the element, in this order.
        Campo(r, T::tcStr, QStringLiteral("cNBS"), 1, 9, 0, s.CodigoNBS);
        Campo(r, T::tcStr, QStringLiteral("CST"), 3, 3, 0, CSTIBSCBSToStr(g.CST));
        Campo(r, T::tcStr, QStringLiteral("cClassTrib"), 6, 6, 0, g.cClassTrib);
        Campo(r, T::tcStr, QStringLiteral("cIndOp"), 1, 1, 0, FNFSe.IBSCBS.cIndOp);
        return r;
    }
};

class TNFSeR_Sudoeste202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderSudoeste202::Configuracao()
{
    // The shared defaults come first, so the settings below are the ones that stay.
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.CancPreencherMotivo = true;
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSudoeste202, TNFSeW_Sudoeste202, TNFSeR_Sudoeste202)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSudoeste202::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSudoeste202>(*this, AMetodo);
}

// Every message of the town is an error: each Erro of the list (or the list itself), and each
// MensagemRetorno in it, codes and texts in either of the town's names.
void TZUDaNFSeProviderSudoeste202::ProcessarMensagemErros(const XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                                          const QString& AListTag, const QString&)
{
    // The message tag handed in is ignored; only the list tag steers the search.
    MensagensComoErros(raiz, Response, AListTag);
}

void TZUDaNFSeProviderSudoeste302::Configuracao()
{
    // Starts from the whole 2.02 setup, so the cancellation reason and the final number of a range
    // query stay switched on for 3.02.
    TZUDaNFSeProviderSudoeste202::Configuracao();
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("3.02");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    // Turns schema validation off for 3.02 only; 2.02 keeps what the base configured.
    FConfigSchemas.Validar = false;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSudoeste302, TNFSeW_Sudoeste302, TNFSeR_Sudoeste202)

} // namespace kiv::fiscal::nfse
