/*
 * Adapts ABRASF version 2 to a service called through REST, with one RPS per call and its own
 * codes for ISS withholding. Configuracao loads the code tables and the namespace, which the
 * writer, the reader and the message builders depend on afterwards. The writer starts from the
 * base's service group and rearranges it, but writes the provider group from nothing. The reader
 * recalculates the withheld ISS and the net amount once the base has read the service. Emission
 * changes a setting of the shared signer for the length of the call, and a cancellation counts as
 * done only when the returned note says so.
 */
#include "fiscal/nfse/providers/centi/TZUDaNFSeProviderCenti.h"

#include "fiscal/base/ssl/TDFeSSL.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TabelaRps.h"

#include <libxml/tree.h>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;
using E = soap::Elemento;

namespace {

// The Centi schema namespace and the service contract, when the municipality's table gives none.
constexpr const char* kNamespaceCenti = "http://www.centi.com.br/files/nfse.xsd";
constexpr const char* kContrato = "http://tempuri.org";

// The element names are empty because Corpo sends the message as it stands, without a wrapper. The
// second text is only the end of the action, completed by Acao.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::GerarNFSe, "", "/IServiceNfse/GerarNfse", {"GerarNfseResposta"}},
    {O::ConsultarNFSePorRps, "", "/IServiceNfse/ConsultarNfseRps", {"ConsultarNfseRpsResposta"}},
    {O::Cancelar, "", "/IServiceNfse/CancelarNfse", {"CancelarNfseResposta"}},
};

// Written: "1" withheld, "2" not; read: "0" not, "1" withheld, "2" by substitution, empty none. A code it
// does not know reads as none, never as a withholding.
const detail::Linha<TnfseSituacaoTributaria> kSituacaoEscrita[] = {
    {TnfseSituacaoTributaria::stRetencao, "1"}, {TnfseSituacaoTributaria::stNormal, "2"}};
// This table is not the reverse of the one for writing: "2" goes out as stNormal but comes in as
// stSubstituicao. Using one table for both would turn an ordinary note into a substitution.
const detail::Linha<TnfseSituacaoTributaria> kSituacaoLeitura[] = {
    {TnfseSituacaoTributaria::stNenhum, ""},
    {TnfseSituacaoTributaria::stNormal, "0"},
    {TnfseSituacaoTributaria::stRetencao, "1"},
    {TnfseSituacaoTributaria::stSubstituicao, "2"},
};
const detail::Linha<TnfseSituacaoTributaria> kSituacaoDescricoes[] = {
    {TnfseSituacaoTributaria::stRetencao, {}, "1 - Sim"},
    {TnfseSituacaoTributaria::stNormal, {}, "0 - Não"},
    {TnfseSituacaoTributaria::stSubstituicao, {}, "2 - Substituição"},
};
// "S" and "N"; empty or unknown is "no".
const detail::Linha<TnfseSimNao> kSimNaoLeitura[] = {
    {TnfseSimNao::snNao, ""}, {TnfseSimNao::snSim, "S"}, {TnfseSimNao::snNao, "N"}};

} // namespace

class TZUDaNFSeXWebserviceCenti202 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceRest2> {
public:
    TZUDaNFSeXWebserviceCenti202(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo, QStringLiteral("application/json"))
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS&, const QString&, const QString& AMSG) override { return AMSG; }
    // The contract's action, "Homologacao" at its end outside production.
    QString Acao(const LinhaOperacaoWS& l) override
    {
        // Any environment code other than 1 counts as testing, so the issue action then ends in
        // "/IServiceNfse/GerarNfseHomologacao".
        const bool homologacao = Componente().Configuracoes().WebServices().AmbienteCodigo() != 1;
        return DoAmbiente(*Componente().Provider(), &TWebserviceInfo::SoapAction, QString::fromLatin1(kContrato))
               + QString::fromLatin1(l.acao) + (homologacao ? QStringLiteral("Homologacao") : QString());
    }
};

class TNFSeW_Centi202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    using W = TNFSeW_Centi202;
    using T = TZUDaTipoCampo;

    void Configuracao() override
    {
        // The base comes first so that the formats and occurrences below replace its own.
        TNFSeW_ABRASFv2::Configuracao();
        // The Id stays on the signed declaration: on "Rps" the signature would name another element than
        // the one it digests.
        FormatoEmissao = FormatoCompetencia = T::tcDatHor;
        FormatoAliq = T::tcDe2;
        // The municipality's "NaoFormatarItemServico" parameter selects the plain variant of the
        // item code; without it the variant that also drops the left zero is used.
        FormatoItemListaServico = TemParametro(Provider(), "NaoFormatarItemServico")
                                      ? TFormatoItemListaServico::filsSemFormatacao
                                      : TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
        NrOcorrCodTribMun_1 = 1;
        NrOcorrIssRetido = 0;
        NrOcorrInscEstTomador_2 = 0;
        NrOcorrValorIss = NrOcorrDescCond = NrOcorrRespRetencao = NrOcorrCodigoCNAE = -1;
        NrOcorrExigibilidadeISS = NrOcorrCompetencia = NrOcorrOptanteSimplesNacional = NrOcorrIncentCultural = -1;
    }

    // The version 2 group with the NBS code right after the item (nine digits) and no national service code.
    XmlNode GerarServico() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarServico();
        if (XmlNode nacional = r.childByLocalName(QStringLiteral("CodigoServicoNacional"))) {
            // Unlinking has to come before freeing: freeing alone would leave the group pointing
            // at released memory, and unlinking alone would leak the node. `nacional` must not be
            // used after this.
            xmlUnlinkNode(nacional.raw());
            xmlFreeNode(nacional.raw());
        }
        XmlNode nbs = r.childByLocalName(QStringLiteral("CodigoNbs"));
        const XmlNode item = r.childByLocalName(QStringLiteral("ItemListaServico"));
        // Both nodes are needed for the move; if either is missing, the group stays in the base's
        // order and the code is not padded.
        if (nbs && item) {
            // Pads with zeros on the left and cuts anything beyond nine characters: "12345678"
            // becomes "012345678", and "1234567890" becomes "123456789".
            nbs.setText(nbs.text().trimmed().rightJustified(9, QLatin1Char('0'), true));
            xmlUnlinkNode(nbs.raw());
            // The node itself is moved, not copied, so the tree still owns it and it appears once.
            xmlAddNextSibling(item.raw(), nbs.raw());
        }
        return r;
    }

    // The issuer's document, the building site when it has a CEP, name and registration; no token,
    // password or secret phrase.
    XmlNode GerarPrestador() override
    {
        // The base version is not called, so a field the base gains later will not appear here by
        // itself.
        XmlNode r = CreateElement(QStringLiteral("Prestador"));
        Anexar(r, GerarCPFCNPJ(FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj));
        const TEndereco& obra = FNFSe.ConstrucaoCivil.Endereco;
        // The CEP alone decides whether the block exists: a site with a code or street but no CEP
        // is not written.
        if (!obra.CEP.isEmpty()) {
            XmlNode d = Grupo(QStringLiteral("DadosObra"));
            Campo(d, T::tcStr, QStringLiteral("CnoObra"), 1, 125, 0, rps::qv(FNFSe.ConstrucaoCivil.CodigoObra));
            Campo(d, T::tcStr, QStringLiteral("CepObra"), 8, 8, 1, rps::qv(rps::Digitos(obra.CEP)));
            Campo(d, T::tcStr, QStringLiteral("LogradouroObra"), 1, 125, 1, rps::qv(obra.Endereco));
            Campo(d, T::tcStr, QStringLiteral("NumeroObra"), 1, 10, 1, rps::qv(obra.Numero));
            Campo(d, T::tcStr, QStringLiteral("BairroObra"), 1, 60, 1, rps::qv(obra.Bairro));
            Campo(d, T::tcStr, QStringLiteral("ComplementoObra"), 1, 60, 0, rps::qv(obra.Complemento));
            r.appendChild(d);
        }
        Campo(r, T::tcStr, QStringLiteral("RazaoSocial"), 1, 115, 0, rps::qv(FNFSe.Prestador.RazaoSocial));
        Campo(r, T::tcStr, QStringLiteral("InscricaoMunicipal"), 1, 15, 0,
              rps::qv(FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal));
        return r;
    }
};

// The version 2 reading; the net amount always computed from the values read.
class TNFSeR_Centi202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
    void LerServico(const XmlNode& no) override
    {
        // The base has to read first, because the sums below use the amounts and the withholding
        // code it fills in.
        TNFSeR_ABRASFv2::LerServico(no);
        TValores& v = FNFSe.Servico.Valores;
        // Only stRetencao counts as withheld; a note read as stSubstituicao gets no withheld ISS,
        // so its net amount is not reduced by it.
        v.ValorIssRetido = v.IssRetido == TnfseSituacaoTributaria::stRetencao ? v.ValorIss : Decimal();
        // Services of 1000 with 50 of federal withholdings, 30 of withheld ISS and no discounts
        // give 920; if the ISS is not withheld, the result is 950. This replaces any net amount
        // the base has read.
        v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido
                             - v.DescontoIncondicionado - v.DescontoCondicionado;
    }
};

void TZUDaNFSeProviderCenti202::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ModoEnvio = TmodoEnvio::meUnitario;
    FConfigGeral.ConsultaNFSe = false;
    // Goes with GerarMsgDadosCancelaNFSe, which writes the verification code into each
    // cancellation.
    FConfigGeral.CancPreencherCodVerificacao = true;
    TZUDaNFSeXServicosDispobilizados& s = FConfigGeral.ServicosDisponibilizados;
    s.EnviarUnitario = s.ConsultarRps = s.CancelarNfse = true;
    FConfigGeral.Autenticacao.RequerLogin = true;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = a.RpsSubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    // The municipality's entry for the current environment is preferred, with the Centi namespace
    // as the fallback.
    SetXmlNameSpace(DoAmbiente(*this, &TWebserviceInfo::XMLNameSpace, QString::fromLatin1(kNamespaceCenti)));
    // The write, read and description tables are given in that order; swapping the first two would
    // change the meaning of "2".
    FCodigos.SituacaoTributaria = {kSituacaoEscrita, kSituacaoLeitura, kSituacaoDescricoes, ""};
    FCodigos.SimNao.leitura = kSimNaoLeitura;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderCenti202, TNFSeW_Centi202, TNFSeR_Centi202)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderCenti202::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceCenti202>(*this, AMetodo);
}

// Signed with the exclusive canonicalisation, the signer's own mode given back whatever happens.
void TZUDaNFSeProviderCenti202::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TDFeSSL& ssl = Componente().SSL();
    // The signer belongs to the component and serves other operations too, so a mode left behind
    // would alter the signatures made after this one.
    const TSSLC14NMode antes = ssl.SSLC14NMode;
    ssl.SSLC14NMode = TSSLC14NMode::cmC14N_EXCLUSIVE;
    try {
        TZUDaNFSeProviderABRASFv2::PrepararEmitir(Response);
    } catch (...) {
        ssl.SSLC14NMode = antes;
        // Rethrows the same exception, so the caller sees the failure as the base raised it, with
        // the mode already restored.
        throw;
    }
    ssl.SSLC14NMode = antes;
}

// The note by number, the issuer, the town, the verification code, the reason when there is one and the NFS-e's
// key, each value one element of the tree.
void TZUDaNFSeProviderCenti202::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    QList<E> ident{E::Com(QStringLiteral("Numero"), c.NumeroNFSe)};
    ident << CpfCnpjEInscricao(e.CNPJ, e.InscMun);
    // The town comes from the configuration, not from the cancellation request.
    ident << E::Com(QStringLiteral("CodigoMunicipio"), QString::number(Componente().Configuracoes().Geral().CodigoMunicipio()));
    ident << E::Com(QStringLiteral("CodigoVerificacao"), c.CodVerificacao);
    // A reason made only of blanks counts as none and its element is left out; otherwise it is
    // sent trimmed.
    if (!c.MotCancelamento.trimmed().isEmpty())
        ident << E::Com(QStringLiteral("DescricaoCancelamento"), c.MotCancelamento.trimmed());
    ident << E::Com(QStringLiteral("Id"), c.ChaveNFSe);
    const E inf = E::Grupo(QStringLiteral("InfPedidoCancelamento"),
                           {E::Grupo(QStringLiteral("IdentificacaoNfse"), ident),
                            E::Com(QStringLiteral("CodigoCancelamento"), c.CodCancelamento)});
    // The namespace is declared on the outer element only, and the elements inside carry no
    // prefix.
    Response.ArquivoEnvio = soap::Montar(ElementoCom(QStringLiteral("CancelarNfseEnvio"), Params.NameSpace,
                                                     {E::Grupo(QStringLiteral("Pedido"), {inf})}));
}

// The cancelled NFS-e comes back in the list: its status "3" confirms the cancellation; anything else,
// a missing NFS-e among it, is no confirmation.
void TZUDaNFSeProviderCenti202::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        // The service's messages are collected before anything is checked, so they are kept even
        // when the list is missing. They do not end the reading: the note's status still decides.
        MensagensRetorno(raiz, Response);
        const XmlNode lista = filho(raiz, "ListaNfse");
        if (!presente(lista, Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)")))
            return;
        const XmlNode c = filho(lista, "CompNfse");
        if (!c) {
            semNfse(Response);
            return;
        }
        const XmlNode inf = filho(filho(c, "Nfse"), "InfNfse");
        // The comparison is with the exact text, so "03" or an empty status leads to X204.
        if (texto(inf, "Status") != u"3") {
            erro(Response, "X204", QStringLiteral("Confirmação do Cancelamento não encontrada."));
            return;
        }
        // Reached only after the list, the note and the status have passed; each earlier return
        // leaves RetCancelamento untouched.
        Response.RetCancelamento.Sucesso = QStringLiteral("Sim");
        Response.RetCancelamento.Situacao = QStringLiteral("Cancelado");
    });
}

} // namespace kiv::fiscal::nfse
