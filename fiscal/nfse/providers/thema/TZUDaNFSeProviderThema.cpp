/*
 * Adapts ABRASF version 1 sending, querying and cancelling to the Thema service. The provider's
 * Configuracao sets the switches first; PrepararEmitir then builds the message, and the web
 * service class wraps it in a SOAP call by the rows of its operation table. ModoProprio decides
 * both how a send is built and how its reply is read, so PrepararEmitir and TratarRetornoEmitir
 * have to keep asking the same question. The writer and the reader change a few fields of the base
 * layout and share the spelling of the building-site group.
 */
#include "fiscal/nfse/providers/thema/TZUDaNFSeProviderThema.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

#include <vector>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

namespace {

// The server's namespace when the municipality's table gives none.
constexpr const char* kServico = "http://server.nfse.thema.inf.br";

#define KIV_THEMA_LOTE {"return", "EnviarLoteRpsResposta"}
// Sending a batch has no row here: Recepcionar and RecepcionarSincrono are overridden to pass one
// of the two rows below straight to Chamar, so a batch row added to this table would not change
// what they send.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::ConsultarLote, "consultarLoteRps", "", {"return", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "consultarSituacaoLoteRps", "", {"return", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "consultarNfsePorRps", "", {"return", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "consultarNfse", "", {"return", "ConsultarNfseResposta"}},
    {O::Cancelar, "cancelarNfse", "", {"return", "CancelarNfseResposta"}},
};
// The batch goes by the shorter operation while it holds three notes or fewer.
constexpr LinhaOperacaoWS kLoteLimitado = {O::Recepcionar, "recepcionarLoteRpsLimitado", "", KIV_THEMA_LOTE};
// It differs from kLoteLimitado in the operation's name alone; both expect the reply along the
// same path, which is why the macro holds it once.
constexpr LinhaOperacaoWS kLote = {O::Recepcionar, "recepcionarLoteRps", "", KIV_THEMA_LOTE};
#undef KIV_THEMA_LOTE

using N = TnfseNaturezaOperacao;
using LinhaNatureza = detail::Linha<N>;
// Each row gives an enum value and its description and leaves the middle field empty. Configuracao
// hands the rows to NaturezasCom together with the base's descriptions.
constexpr LinhaNatureza kNaturezas[] = {
    {N::no50, {}, "5.0 - Prestação de Serviços no Município"},
    {N::no51, {}, "5.1 - Imposto Devido no municipio, com obrigação de retenção na fonte"},
    {N::no52, {}, "5.2 - Imposto devido no municipio, sem obrigação de retenção na fonte"},
    {N::no53, {}, "5.3 - Imposto recolhido pelo Regime Único de Arrecadação (Simples Nacional)"},
    {N::no54, {}, "5.4 - Imposto devido ao municipio, com obrigação de retenção na fonte, tributado de acordo com o "
                  "Regime único Arrec."},
    {N::no55, {}, "5.5 - Isento"},
    {N::no56, {}, "5.6 - Isento"},
    {N::no57, {}, "5.7 - Exigibilidade suspensa por decisão judicial"},
    {N::no58, {}, "5.8 - Imposto recolhido com valor fixo"},
    {N::no59, {}, "5.9 - "},
    {N::no60, {}, "6.0 - Prestação de Serviços para outros municípios da federação"},
    {N::no61, {}, "6.1 - Imposto devido no municipio, com obrigação de retenção na fonte"},
    {N::no62, {}, "6.2 - Imposto devido no municipio, sem obrigação de retenção na fonte"},
    {N::no63, {}, "6.3 - Imposto recolhido pelo Regime Único de Arrecadação (Simples Nacional)"},
    {N::no64, {}, "6.4 - Imposto devido fora do municipio com obrigação de retenção"},
    {N::no65, {}, "6.5 - Isento"},
    {N::no66, {}, "6.6 - Imune"},
    {N::no67, {}, "6.7 - Exigibilidade suspensa por decisão judicial"},
    {N::no68, {}, "6.8 - Imposto recolhido com valor fixo"},
    {N::no69, {}, "6.9 - Imposto devido fora do municipio sem obrigação de retenção"},
    {N::no70, {}, "7.0 - Prestação de Serviços para o Exterior"},
    {N::no71, {}, "7.1 - Imposto devido ao municipio"},
    {N::no72, {}, "7.2 - Não tributável"},
    {N::no78, {}, "7.8 - "},
    {N::no79, {}, "7.9 - "},
};

// The modes that PrepararEmitir builds here instead of in the base. TratarRetornoEmitir uses the
// same test, so a mode added here changes the building and the reading together.
bool ModoProprio(TmodoEnvio m)
{
    return m == TmodoEnvio::meLoteSincrono || m == TmodoEnvio::meUnitario || m == TmodoEnvio::meTeste;
}

} // namespace

// Queries and cancellation go by the operation table, while both batch entry points meet in Lote.
// Corpo and Acao then serve either kind, since each works from the row it is given.
class TZUDaNFSeXWebserviceThema : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceThema(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        // This is also the first step of the reply path in the table and in both batch rows.
        DocumentoInterno = {QStringLiteral("return")};
    }

    // The synchronous send has no operation of its own; it differs from the plain one in how the
    // provider builds the message and reads the reply.
    QString Recepcionar(const QString& ACabecalho, const QString& AMSG) override { return Lote(ACabecalho, AMSG); }
    QString RecepcionarSincrono(const QString& ACabecalho, const QString& AMSG) override
    {
        return Lote(ACabecalho, AMSG);
    }

protected:
    // The message travels as the text of "xml": every markup character of it, "&" included, escaped,
    // so the server reads back the very message that was signed.
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        // An ampersand already written as an entity in the message is escaped a second time here,
        // so that one unescaping at the other end gives the entity back and the signed text is
        // unchanged.
        return CorpoMensagem(QString::fromLatin1(l.elemento), QStringLiteral("xml"), AMSG, soap::Forma::Texto,
                             {{QStringLiteral("xmlns"), NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico))}});
    }
    // The action repeats the operation's name, for instance "urn:consultarLoteRps", which is why
    // the action column of the rows stays empty.
    QString Acao(const LinhaOperacaoWS& l) override { return QStringLiteral("urn:") + QString::fromLatin1(l.elemento); }

private:
    QString Lote(const QString& ACabecalho, const QString& AMSG)
    {
        // The count is taken from the component's list at the moment of sending, not from the
        // message: 3 notes go by recepcionarLoteRpsLimitado, 4 by recepcionarLoteRps. The list
        // must therefore still be the one the message was built from.
        return Chamar(Componente().NotasFiscais().Count() <= 3 ? kLoteLimitado : kLote, ACabecalho, AMSG);
    }
};

class TNFSeW_Thema : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        // The base goes first, because the assignments below replace values it may set.
        TNFSeW_ABRASFv1::Configuracao();
        NrOcorrAliquota = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = 1;
        NrOcorrValorCsll = NrOcorrValorIss = 1;
        // The parameter is a negative: its presence in the configuration turns the division of the
        // rate by 100 off, its absence leaves it on.
        DivAliq100 = !TemParametro(FpAOwner, "NaoDividir100");
    }
    XmlNode GerarConstrucaoCivil() override
    {
        // Without a work code a null node is returned, so the group is left out instead of being
        // written empty.
        return FNFSe.ConstrucaoCivil.CodigoObra.isEmpty() ? XmlNode()
                                                          : GrupoConstrucaoCivil(1, 1, QStringLiteral("ContrucaoCivil"));
    }
};

class TNFSeR_Thema : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

protected:
    // Must look for the same spelling that TNFSeW_Thema writes, or the group of a returned note
    // would not be found.
    void LerConstrucaoCivil(const XmlNode& no) override { LerGrupoConstrucaoCivil(no, "ContrucaoCivil"); }
};

void TZUDaNFSeProviderThema::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.Identificador = QStringLiteral("id");
    FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
    // PrepararEmitir reads this entry for its three modes, so the unit and test sends also go out
    // under this document element.
    FConfigMsgDados.LoteRpsSincrono.DocElemento = QStringLiteral("EnviarLoteRpsEnvio");
    FConfigGeral.ServicosDisponibilizados.EnviarLoteSincrono = true;
    // Being static, the list is merged once, from the descriptions of the first provider
    // configured, and later providers copy the result. The base's Configuracao has to run before
    // it, since it supplies the descriptions being merged.
    static const std::vector<LinhaNatureza> naturezas = NaturezasCom(FCodigos.NaturezaOperacao.descricoes, kNaturezas);
    FCodigos.NaturezaOperacao.descricoes = naturezas;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderThema, TNFSeW_Thema, TNFSeR_Thema)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderThema::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceThema>(*this, AMetodo);
}

void TZUDaNFSeProviderThema::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    if (!ModoProprio(Response.ModoEnvio)) {
        TZUDaNFSeProviderABRASFv1::PrepararEmitir(Response);
        return;
    }
    // A refused quantity ends the preparation before a message exists; ArquivoEnvio is not
    // touched.
    if (!ChecarQuantidade(Response, Response.MaxRps))
        return;
    const TDocElement& D = FConfigMsgDados.LoteRpsSincrono;
    const Moldura m = Emoldurar(D);
    const QString lista = RpsDasNotas(Response, m.Prefixo2, FConfigAssinar.Rps);
    // RpsDasNotas returns only the text of the list, so trouble with a note shows in Erros alone.
    // The test has to stand before the list is placed in the batch.
    if (Response.Erros.Count() > 0)
        return;
    const TNFSeParamsResponse params = ParametrosLote(Response, D, m, lista);
    Response.ArquivoEnvio = MensagemEmissao(Response, params, true, params.Prefixo2);
}

void TZUDaNFSeProviderThema::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    // The three own modes read their reply as a unit send does, even when a synchronous batch
    // holds several notes.
    if (ModoProprio(Response.ModoEnvio))
        TratarRetornoUnitario(Response);
    else
        TZUDaNFSeProviderABRASFv1::TratarRetornoEmitir(Response);
}

void TZUDaNFSeProviderThema::LerRetornoCancelamento(const XmlNode& E, TNFSeWebserviceResponse& Response)
{
    // SituacaoCancelamento finds the node and calls back with it. Success rests on the date alone:
    // a reply whose DataHoraCancelamento is missing or cannot be read leaves SucessoCanc false.
    SituacaoCancelamento(E, Response, [&](const XmlNode& c) {
        Response.DataCanc = data(c, "DataHoraCancelamento", FpFormatoDataHora);
        Response.SucessoCanc = temData(Response.DataCanc);
    });
}

} // namespace kiv::fiscal::nfse
