/*
 * Builds the RPS and the cancellation for two GovDigital layouts, the 2.01 classes deriving from
 * the 2.00 ones and changing only what differs. Emission starts in PrepararEmitir, which checks
 * the PIS/COFINS situation of the notes and hands over to the ABRASF base only when there are no
 * errors. The writers let the base build a group and then append the town's fields, so the order
 * of the calls is the order of the elements. The check and GerarValores share the same two
 * helpers, so they agree on when a code is needed and where it comes from.
 */
#include "fiscal/nfse/providers/govdigital/TZUDaNFSeProviderGovDigital.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;
using T = TZUDaTipoCampo;

class TZUDaNFSeXWebserviceGovDigital200 : public TZUDaNFSeXWebserviceAbrasfPadrao {
public:
    TZUDaNFSeXWebserviceGovDigital200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasfPadrao("GovDigital200", o, m, url, metodo)
    {
    }
};

// Inherits the constructor as it is, so the 2.01 client also hands "GovDigital200" to the standard
// client.
class TZUDaNFSeXWebserviceGovDigital201 : public TZUDaNFSeXWebserviceGovDigital200 {
public:
    using TZUDaNFSeXWebserviceGovDigital200::TZUDaNFSeXWebserviceGovDigital200;
};

namespace {

// Compared with the service's CodigoPais, which must hold exactly this code to count as Brazil;
// zero or another value takes the foreign path in GerarServico.
constexpr int kBrasil = 1058;

// The PIS/COFINS situation code the note carries: its own, else that of the federal taxes.
QString cstPisCofins(const TValores& v)
{
    // The note's own code wins even when the federal taxes hold a different one. An empty result
    // means that neither has a code, which is the case PrepararEmitir refuses.
    const QString proprio = NFSeCSTPisToStr(v.CSTPis);
    return proprio.isEmpty() ? CSTToStr(v.tribFed.CST) : proprio;
}

// One amount above zero is enough. With both at zero, the note needs no code and GerarValores adds
// nothing to the base group.
bool comPisCofins(const TValores& v) { return v.ValorPis > Decimal() || v.ValorCofins > Decimal(); }

} // namespace

class TNFSeW_GovDigital200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;

    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // One position is switched off and the other on, so that the event group is asked for
        // once, after the fiscal incentive.
        GerarAtividadeEventoAposConstrucaoCivil = false;
        GerarAtividadeEventoAposIncentivoFiscal = true;
        // True unless the owner has the parameter "NaoDividir100", so the scale of the rate can be
        // set without touching the code.
        DivAliq100 = !TemParametro(FpAOwner, "NaoDividir100");
        // GerarServico below appends CodigoNBS itself, at the place this layout wants it, so the
        // base writer's own setting for that field is changed here.
        NrOcorrCodigoNBS = -1;
    }

    XmlNode GerarServico() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarServico();
        const TDadosServico& s = FNFSe.Servico;
        const bool brasil = s.CodigoPais == kBrasil;
        // The municipality is required only for a service in Brazil: country 1058 gives a minimum
        // of one occurrence, another country gives zero. The country itself is passed as optional
        // in both cases.
        Campo(r, T::tcInt, QStringLiteral("MunicipioPrestacao"), 7, 7, brasil ? 1 : 0, s.CodigoMunicipioLocalPrestacao);
        Campo(r, T::tcInt, QStringLiteral("PaisPrestacao"), 4, 4, 0, s.CodigoPais);
        Campo(r, T::tcStr, QStringLiteral("CodigoNBS"), 1, 9, 0, s.CodigoNBS);
        Campo(r, T::tcStr, QStringLiteral("CIndOp"), 6, 6, 0, s.INDOP);
        // The tax classification is passed on only for a service in Brazil; a foreign one goes out
        // without it even if the note has a value.
        if (brasil)
            Campo(r, T::tcStr, QStringLiteral("CClassTribReg"), 6, 6, 0, s.cClassTrib);
        return r;
    }

    // The situation code is the note's: a PIS or COFINS value without one is refused before signing
    // (the provider's emission), never sent under a code of our choosing.
    XmlNode GerarValores() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarValores();
        const TValores& v = FNFSe.Servico.Valores;
        if (!comPisCofins(v))
            return r;
        const QString cst = cstPisCofins(v);
        Campo(r, T::tcStr, QStringLiteral("CST"), 2, 2, 1, cst);
        const int codigo = cst.toInt();
        // Compared as a number, so "08" and "8" are the same. Codes 0, 8 and 9 end the group at
        // CST, while "01" goes on to the retention type. An empty code also converts to 0 and
        // stops here.
        if (codigo == 0 || codigo == 8 || codigo == 9)
            return r;
        Campo(r, T::tcStr, QStringLiteral("TpRetPisCofins"), 1, 1, 1, tpRetPisCofinsToStr(v.tpRetPisCofins));
        return r;
    }
};

class TNFSeW_GovDigital201 : public TNFSeW_GovDigital200 {
public:
    using TNFSeW_GovDigital200::TNFSeW_GovDigital200;

    XmlNode GerarAtividadeEvento() override
    {
        const TEvento& ev = FNFSe.Servico.Evento;
        // The name decides whether there is an event at all: without it an empty node is returned,
        // even if dates or an address are filled in.
        if (ev.xNome.isEmpty())
            return {};
        XmlNode r = Grupo(QStringLiteral("AtvEvento"));
        Campo(r, T::tcStr, QStringLiteral("Nome"), 1, 255, 1, ev.xNome);
        Campo(r, T::tcDat, QStringLiteral("DataInicio"), 10, 10, 1, ev.dtIni);
        Campo(r, T::tcDat, QStringLiteral("DataFim"), 10, 10, 1, ev.dtFim);
        // The event is identified either by its registered id or by its address, never by both;
        // the id wins when the two are present.
        if (!ev.idAtvEvt.isEmpty())
            Campo(r, T::tcStr, QStringLiteral("IdAtvEv"), 1, 30, 1, ev.idAtvEvt);
        else
            Anexar(r, GerarEnderecoEvento());
        return r;
    }

    // A foreign address carries its state, province or region in UF; a national one its CEP.
    XmlNode GerarEnderecoEvento() override
    {
        const TEndereco& e = FNFSe.Servico.Evento.Endereco;
        XmlNode r = Grupo(QStringLiteral("Endereco"));
        Campo(r, T::tcStr, QStringLiteral("Endereco"), 1, 255, 1, e.Endereco);
        Campo(r, T::tcStr, QStringLiteral("Numero"), 1, 60, 1, e.Numero);
        Campo(r, T::tcStr, QStringLiteral("Complemento"), 1, 60, 0, e.Complemento);
        Campo(r, T::tcStr, QStringLiteral("Bairro"), 1, 60, 1, e.Bairro);
        Campo(r, T::tcStr, QStringLiteral("CodigoMunicipio"), 1, 7, 1, e.CodigoMunicipio);
        Campo(r, T::tcStr, QStringLiteral("Uf"), 1, 60, 1, e.UF);
        Campo(r, T::tcInt, QStringLiteral("CodigoPais"), 1, 4, 1, e.CodigoPais);
        if (!e.UF.isEmpty())
            Anexar(r, GerarEnderecoExteriorEvento());
        else
            Campo(r, T::tcStr, QStringLiteral("Cep"), 8, 8, 1, e.CEP);
        return r;
    }

    XmlNode GerarEnderecoExteriorEvento() override
    {
        const TEndereco& e = FNFSe.Servico.Evento.Endereco;
        XmlNode r = Grupo(QStringLiteral("EndExt"));
        // The foreign postal code comes from the same CEP field as a national one, but is written
        // under another name and may have up to 11 characters instead of exactly 8.
        Campo(r, T::tcStr, QStringLiteral("CodigoEndPost"), 1, 11, 1, e.CEP);
        Campo(r, T::tcStr, QStringLiteral("CidadeExterior"), 1, 60, 1, e.xMunicipio);
        Campo(r, T::tcStr, QStringLiteral("EstProvRegExterior"), 1, 60, 1, e.UF);
        return r;
    }
};

class TNFSeR_GovDigital200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderGovDigital200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    // GerarMsgDadosCancelaNFSe writes XMotivo unconditionally, so this setting goes with it: the
    // reason has to be there by then.
    FConfigGeral.CancPreencherMotivo = true;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderGovDigital200::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_GovDigital200>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderGovDigital200::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_GovDigital200>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderGovDigital200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceGovDigital200>(*this, AMetodo);
}

// 2.01 replaces only the writer, the client and the CodigoCancelamentoTambem answer; settings,
// reader, emission check and cancellation message are those of 2.00.
std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderGovDigital201::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_GovDigital201>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderGovDigital201::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceGovDigital201>(*this, AMetodo);
}

// A PIS or COFINS value with no situation code anywhere stops the sending, the field named.
void TZUDaNFSeProviderGovDigital200::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    const TNotasFiscais& notas = Componente().NotasFiscais();
    // The loop does not stop at the first bad note, so each one gets its own X800 entry with its
    // RPS number and the user can correct them in one go.
    for (int i = 0; i < notas.Count(); ++i) {
        const TNFSe& n = notas.Items(i).NFSe();
        if (comPisCofins(n.Servico.Valores) && cstPisCofins(n.Servico.Valores).isEmpty())
            erro(Response, "X800",
                 QStringLiteral("RPS %1: O campo Valores/CST não foi informado.").arg(n.IdentificacaoRps.Numero));
    }
    // One error holds back the whole batch: with two notes, of which one has PIS but no code,
    // neither goes on to the base. Errors already in Response before the loop count as well.
    if (Response.Erros.Count() == 0)
        TZUDaNFSeProviderABRASFv2::PrepararEmitir(Response);
}

// The code in CMotivo (2.01: also in CodigoCancelamento) and the reason in XMotivo; the base has
// already refused a missing number, code or reason.
void TZUDaNFSeProviderGovDigital200::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                             TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    const QString& p2 = Params.Prefixo2;
    const TInfCancelamento& c = Response.InfCancelamento;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // The elements go out in list order: number, series, taxpayer, municipality, verification
    // code. Insert a new one at its place in the layout, not simply at the end.
    QList<E> ident{E::Com(p2 + QStringLiteral("Numero"), c.NumeroNFSe), Trecho(Params.Serie)};
    ident << CpfCnpjEInscricao(e.CNPJ, e.InscMun, p2)
          << E::Com(p2 + QStringLiteral("CodigoMunicipio"), QString::number(c.CodMunicipio))
          << Trecho(Params.CodigoVerificacao);
    QList<E> pedido{E::Grupo(p2 + QStringLiteral("IdentificacaoNfse"), ident)};
    // With cancellation code "2", 2.01 writes CodigoCancelamento 2 followed by CMotivo 2, whereas
    // 2.00 writes only CMotivo 2.
    if (CodigoCancelamentoTambem())
        pedido << E::Com(p2 + QStringLiteral("CodigoCancelamento"), c.CodCancelamento);
    pedido << E::Com(p2 + QStringLiteral("CMotivo"), c.CodCancelamento)
           << E::Com(p + QStringLiteral("XMotivo"), c.MotCancelamento.trimmed());
    // The Id attribute belongs on this element, inside Pedido, and not on the outer
    // CancelarNfseEnvio.
    const E inf = ElementoCom(p2 + QStringLiteral("InfPedidoCancelamento"), Params.IdAttr + Params.NameSpace2, pedido);
    Response.ArquivoEnvio = soap::Montar(
        ElementoCom(p + QStringLiteral("CancelarNfseEnvio"), Params.NameSpace, {E::Grupo(p2 + QStringLiteral("Pedido"), {inf})}));
}

} // namespace kiv::fiscal::nfse
