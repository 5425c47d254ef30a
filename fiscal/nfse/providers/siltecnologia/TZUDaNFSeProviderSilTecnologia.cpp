/*
 * Adapts the ABRASF version 1 and version 2.03 providers to one service. Two tables map the
 * operations to the service's names and reply elements, and one function describes the envelope
 * both clients use. Each provider's Configuracao starts from its base and changes what differs,
 * mainly which messages are signed. Preparing and reading messages stays with the bases, except
 * that version 2.03 also looks for a plain-text refusal after an issue.
 */
#include "fiscal/nfse/providers/siltecnologia/TZUDaNFSeProviderSilTecnologia.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

namespace {

// Each row expands to the operation, the service's name for it, an empty string and the reply
// elements from the outside in. Cancelar thus gives "cancelarNfse" with "return" and then
// "CancelarNfseResposta".
#define KIV_SIL(op, nome, resposta) {O::op, nome, "", {"return", resposta}}
// The operations keep the service's letter case.
constexpr LinhaOperacaoWS kOperacoes100[] = {
    KIV_SIL(Recepcionar, "recepcionarLoteRps", "EnviarLoteRpsResposta"),
    KIV_SIL(ConsultarLote, "consultarLoteRps", "ConsultarLoteRpsResposta"),
    KIV_SIL(ConsultarSituacao, "consultarSituacaoLoteRPS", "ConsultarSituacaoLoteRpsResposta"),
    KIV_SIL(ConsultarNFSePorRps, "consultarNFSePorRPS", "ConsultarNfseRpsResposta"),
    KIV_SIL(ConsultarNFSe, "consultarNfse", "ConsultarNfseResposta"),
    KIV_SIL(Cancelar, "cancelarNfse", "CancelarNfseResposta"),
};
// Kept apart from the table above because the names differ even for shared operations: the query
// by RPS is "consultarNfsePorRps" here and "consultarNFSePorRPS" there. The situation query has no
// row here.
constexpr LinhaOperacaoWS kOperacoes203[] = {
    KIV_SIL(Recepcionar, "recepcionarLoteRps", "EnviarLoteRpsResposta"),
    KIV_SIL(RecepcionarSincrono, "recepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
    KIV_SIL(GerarNFSe, "gerarNfse", "GerarNfseResposta"),
    KIV_SIL(ConsultarLote, "consultarLoteRps", "ConsultarLoteRpsResposta"),
    KIV_SIL(ConsultarNFSePorRps, "consultarNfsePorRps", "ConsultarNfseRpsResposta"),
    KIV_SIL(ConsultarNFSePorFaixa, "consultarNfsePorFaixa", "ConsultarNfseFaixaResposta"),
    KIV_SIL(ConsultarNFSeServicoPrestado, "consultarNfseServicoPrestado", "ConsultarNfseResposta"),
    KIV_SIL(ConsultarNFSeServicoTomado, "consultarNfseServicoTomado", "ConsultarNfseResposta"),
    KIV_SIL(Cancelar, "cancelarNfse", "CancelarNfseResposta"),
    KIV_SIL(SubstituirNFSe, "substituirNfse", "SubstituirNfseResposta"),
};
#undef KIV_SIL

// `prefixo:<op>` bound to the ABRASF service namespace, holding the message in CDATA in "xml".
FormaChamada forma(const char* prefixo)
{
    // The prefix is the only thing the two clients choose, "ns2" for version 1 and "nfse" for
    // 2.03; the rest of the envelope is common.
    FormaChamada f;
    f.prefixo = QString::fromLatin1(prefixo);
    f.uri = QString::fromLatin1(kServicoAbrasf);
    f.semAcao = true;
    f.tagCabecalho.clear();
    f.tagDados = QStringLiteral("xml");
    f.forma = soap::Forma::CData;
    f.documentoInterno = {QStringLiteral("return")};
    return f;
}

KIV_NFSE_CLIENTE_ABRASF2(TZUDaNFSeXWebserviceSilTecnologia, forma("ns2"), kOperacoes100)
KIV_NFSE_CLIENTE_ABRASF2(TZUDaNFSeXWebserviceSilTecnologia203, forma("nfse"), kOperacoes203)

class TNFSeW_SilTecnologia : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
};

class TNFSeR_SilTecnologia : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TNFSeW_SilTecnologia203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // The base runs first so that its defaults do not undo the values below.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        NrOcorrInformacoesComplemetares = 0;
        NrOcorrAliquota = 1;
        NrOcorrCodigoPaisServico = -1;
        // The description and the town's code each have two possible places in the layout. The
        // first is switched off and the second on, so that each is written once; switching one
        // means switching its pair.
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
    }
};

class TNFSeR_SilTecnologia203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

} // namespace

void TZUDaNFSeProviderSilTecnologia::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.UseCertificateHTTP = false;
    // In version 1 the batch is the message this provider asks to have signed; 2.03 below asks for
    // its queries and cancellation as well.
    FConfigAssinar.LoteRps = true;
    FConfigAssinar.IncluirURI = false;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSilTecnologia, TNFSeW_SilTecnologia, TNFSeR_SilTecnologia)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSilTecnologia::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSilTecnologia>(*this, AMetodo);
}

void TZUDaNFSeProviderSilTecnologia203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    // The doubled backslashes make this the four characters backslash, s, backslash, n, not a
    // blank and a line break.
    FConfigGeral.QuebradeLinha = QStringLiteral("\\s\\n");
    TConfigAssinar& a = FConfigAssinar;
    a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = a.ConsultarNFSeServicoPrestado = true;
    a.ConsultarNFSeServicoTomado = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    a.IncluirURI = false;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSilTecnologia203, TNFSeW_SilTecnologia203, TNFSeR_SilTecnologia203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSilTecnologia203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSilTecnologia203>(*this, AMetodo);
}

// A refusal the service writes as plain text in "return" is the town's message, kept beside what the base read.
void TZUDaNFSeProviderSilTecnologia203::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    // The base reads first, because the check below depends on the success flag and the errors it
    // leaves.
    TZUDaNFSeProviderABRASFv2::TratarRetornoEmitir(Response);
    if (Response.Sucesso && Response.Erros.Count() == 0)
        return;
    try {
        const XmlDocument doc = XmlDocument::parse(Response.ArquivoRetorno);
        const XmlNode r = doc.root();
        // All three conditions are needed. A "return" with child elements is a structured reply,
        // which is the base's to read, and an empty one has no words to keep. A bare sentence
        // inside it becomes one message without a code.
        if (r.localName().compare(QLatin1String("return"), Qt::CaseInsensitive) == 0 && r.childElements().isEmpty()
            && !r.text().trimmed().isEmpty())
            mensagem(Response.Erros, {}, r.text().trimmed(), {});
    } catch (const std::exception&) {
        // not a document: the base has reported it
    }
}

} // namespace kiv::fiscal::nfse
