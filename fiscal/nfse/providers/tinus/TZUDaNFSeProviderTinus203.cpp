/*
 * Adapts the ABRASF version 2 provider to a Tinus service that takes ABRASF requests and returns
 * invoices in the national layout. The writer lets the base build the declaration, trims it to the
 * accepted groups and adds tax fields of its own. The web service class sends the result as the
 * SOAP body without a wrapping operation. On the way back, the two reply handlers go down from the
 * ABRASF list to the national infNFSe, read it through LerNfseNacional, look up the matching note
 * and load the returned invoice into it. Response holds the values of one invoice at a time.
 */
#include "fiscal/nfse/providers/tinus/TZUDaNFSeProviderTinus203.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Versao204.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_PadraoNacional.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"
#include "platform/xml/XmlDocument.h"

#include <libxml/tree.h>

namespace kiv::fiscal::nfse {

using platform::xml::XmlDocument;
using O = OperacaoWS;
using T = TZUDaTipoCampo;
using W = TNFSeW_ABRASFv2;
using namespace abrasf;

namespace {

// The call is the message itself; the reply lies under "outputXML".
#define KIV_TINUS203_OPERACAO(op, pedido, resposta) {O::op, "", pedido, {"outputXML", resposta}}
// The element column is empty because no operation element is written; the request's name serves
// as the action instead. The batch row, for example, has the action "EnviarLoteRpsEnvio" and seeks
// its reply under "outputXML", then "EnviarLoteRpsResposta".
constexpr LinhaOperacaoWS kOperacoes[] = {
    KIV_TINUS203_OPERACAO(Recepcionar, "EnviarLoteRpsEnvio", "EnviarLoteRpsResposta"),
    KIV_TINUS203_OPERACAO(RecepcionarSincrono, "EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsSincronoResposta"),
    KIV_TINUS203_OPERACAO(GerarNFSe, "GerarNfseEnvio", "GerarNfseResposta"),
    KIV_TINUS203_OPERACAO(ConsultarLote, "ConsultarLoteRpsEnvio", "ConsultarLoteRpsResposta"),
    KIV_TINUS203_OPERACAO(ConsultarNFSePorRps, "ConsultarNfseRpsEnvio", "ConsultarNfseRpsResposta"),
    KIV_TINUS203_OPERACAO(Cancelar, "CancelarNfseEnvio", "CancelarNfseResposta"),
};
#undef KIV_TINUS203_OPERACAO

// What a returned national NFS-e says of itself: number, key, processing time and status.
void LerNfseNacional(const XmlNode& inf, TNFSeWebserviceResponse& Response, QString& codigoVerificacao)
{
    Response.NumeroNota = texto(inf, "nNFSe");
    // Only the digits of the Id attribute are kept, so a value such as "NFS123" gives "123". An
    // absent node or attribute gives an empty code.
    codigoVerificacao = soDigitos(inf ? inf.attribute(QStringLiteral("Id")).value_or(QString()) : QString());
    Response.Data = data(inf, "dhProc", TZUDaTipoCampo::tcDatHor);
    // toInt yields 0 when cStat is missing or is not a number, so 0 does not prove that the
    // service sent a status.
    Response.Status = texto(inf, "cStat").toInt();
}

} // namespace

// Message and envelope meet here without an operation element between them, so the message's own
// document element tells the service what is asked.
class TZUDaNFSeXWebserviceTinus203 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceTinus203(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        DocumentoInterno = {QStringLiteral("outputXML")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS&, const QString&, const QString& AMSG) override
    {
        // The element has no name, so only its content is written: the message becomes the body's
        // child, as markup.
        return soap::Montar(soap::Elemento::Com({}, AMSG, soap::Forma::Marcacao));
    }
    QString Acao(const LinhaOperacaoWS& l) override
    {
        return QString::fromLatin1(TZUDaNFSeProviderTinus203::kServico) + QStringLiteral("/WSNFSE203.Service2.nfseSOAP.")
               + QString::fromLatin1(l.acao);
    }
    QStringList Namespaces(const LinhaOperacaoWS& l) override
    {
        // The asynchronous batch is the one operation sent without the "nfse" declaration; the
        // other five in the table carry it.
        if (l.operacao == O::Recepcionar)
            return {};
        return {DeclaracaoNamespace(QStringLiteral("nfse"), QString::fromLatin1(TZUDaNFSeProviderTinus203::kServico))};
    }
};

// Changes the base's XML at three points: GerarXml adds to the finished document,
// GerarInfDeclaracaoPrestacaoServico prunes and extends one group, and GerarValores replaces the
// base's version outright.
class TNFSeW_Tinus203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;

    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // The description and the municipality come after the NBS code.
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        // Each field has two possible places, and the pairs work together: -1 closes the first and
        // 1 opens the second. Changing only one of a pair would write the field twice or not at
        // all.
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
        NrOcorrCodigoNBS = 1;
    }

    bool GerarXml() override
    {
        TNFSeW_ABRASFv2::GerarXml();
        // An incidence municipality above zero is taken as the sign that the note has the NFS-e's
        // IBS/CBS data. The base must have run by now, since the group is appended to the root it
        // builds.
        if (FNFSe.infNFSe.IBSCBS.cLocalidadeIncid > 0)
        {
            XmlNode raiz = Document().root();
            Anexar(raiz, GerarIBSCBSNFSe());
        }
        return true;
    }

    // The base's declaration with only the groups this layout takes, then the simple-national regime and
    // the IBS/CBS group of the DPS when the note has such data.
    XmlNode GerarInfDeclaracaoPrestacaoServico() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
        // Names are compared without their prefix and only among direct children, so the content
        // of an accepted group stays as it was written. The taker's tag comes from the writer's
        // own member, which keeps this list in step with the name it really uses.
        const QStringList aceitos{QStringLiteral("Rps"),           QStringLiteral("Competencia"),
                                  QStringLiteral("Servico"),       QStringLiteral("Prestador"),
                                  TagTomador,                      QStringLiteral("Intermediario"),
                                  QStringLiteral("ConstrucaoCivil"), QStringLiteral("RegimeEspecialTributacao"),
                                  QStringLiteral("OptanteSimplesNacional"), QStringLiteral("IncentivoFiscal")};
        for (XmlNode& f : r.childElements())
            if (!aceitos.contains(f.localName())) {
                // Unlinked only: the document frees the elements it made once they are orphans.
                xmlUnlinkNode(f.raw());
            }
        // Added after the pruning on purpose: neither this field nor the IBS/CBS group is in the
        // accepted list, so an earlier place would have them removed again.
        Campo(r, T::tcStr, QStringLiteral("regApTribSN"), 1, 1, 1, RegimeApuracaoSNToStr(FNFSe.RegimeApuracaoSN));
        // The full qualification reaches the free function; a member of the same name in the
        // writer or its bases would otherwise be found first.
        if (::kiv::fiscal::nfse::TemIBSCBS(FNFSe.IBSCBS))
            Anexar(r, GerarIBSCBSDPS(FNFSe.IBSCBS));
        return r;
    }

    // Builds the group from a table in which the order of the rows is the order of the elements,
    // so a row's position is part of the layout.
    XmlNode GerarValores() override
    {
        XmlNode r = CreateElement(QStringLiteral("Valores"));
// Both macros shorten the path to a field, in the note's values or in their federal tax part. The
// expression is evaluated against the note at writing time; that is how the table can be constexpr
// and shared by all notes.
#define KIV_V(campo) KIV_VALOR(n.Servico.Valores.campo)
#define KIV_F(campo) KIV_VALOR(n.Servico.Valores.tribFed.campo)
        // ValorServicos alone has an occurrence of 1; the other value rows have 0, which makes
        // them optional. The row with only "lista" calls GerarDescontos at that point, placing the
        // discounts between the service rate and the PIS rate. Aliquota passes through
        // NormatizarAliquota and so follows DivAliq100, while the PIS and COFINS rates are taken
        // as the note holds them.
        static constexpr rps::Linha<W> tabela[] = {
            {"ValorServicos", T::tcDe2, 1, 15, nullptr, 1, "#13", "Valor do Serviço", KIV_V(ValorServicos)},
            {"ValorDeducoes", T::tcDe2, 1, 15, nullptr, 0, "#14", "", KIV_V(ValorDeducoes)},
            {"ValorPis", T::tcDe2, 1, 15, nullptr, 0, "#15", "", KIV_V(ValorPis)},
            {"ValorCofins", T::tcDe2, 1, 15, nullptr, 0, "#16", "", KIV_V(ValorCofins)},
            {"ValorInss", T::tcDe2, 1, 15, nullptr, 0, "#17", "", KIV_V(ValorInss)},
            {"ValorIr", T::tcDe2, 1, 15, nullptr, 0, "#18", "", KIV_V(ValorIr)},
            {"ValorCsll", T::tcDe2, 1, 15, nullptr, 0, "#19", "", KIV_V(ValorCsll)},
            {"OutrasRetencoes", T::tcDe2, 1, 15, nullptr, 0, "#23", "", KIV_V(OutrasRetencoes)},
            {"ValTotTributos", T::tcDe2, 1, 15, nullptr, 0, "#23", "", KIV_V(ValorTotalTributos)},
            {"ValorIss", T::tcDe2, 1, 15, nullptr, 0, "#21", "", KIV_V(ValorIss)},
            {"Aliquota", T::tcDe4, 1, 5, nullptr, 0, "#25", "Alíquota",
             KIV_VALOR(W::NormatizarAliquota(n.Servico.Valores.Aliquota, w.DivAliq100)), &W::FormatoAliq},
            {.lista = &W::GerarDescontos},
            {"AliquotaPis", T::tcDe4, 1, 15, nullptr, 0, "#15", "", KIV_F(pAliqPis), &W::FormatoAliq},
            {"AliquotaCofins", T::tcDe4, 1, 15, nullptr, 0, "#15", "", KIV_F(pAliqCofins), &W::FormatoAliq},
            {"ValorBaseCalculoPisCofins", T::tcDe2, 1, 15, nullptr, 0, "#13", "", KIV_F(vBCPisCofins)},
            {"tpRetPisCofins", T::tcStr, 1, 1, nullptr, 0, "#15", "",
             KIV_VALOR(tpRetPisCofinsToStr(n.Servico.Valores.tribFed.tpRetPisCofins))},
            {"CSTPisCofins", T::tcStr, 2, 2, nullptr, 0, "#15", "", KIV_VALOR(CSTToStr(n.Servico.Valores.tribFed.CST))},
        };
#undef KIV_V
#undef KIV_F
        rps::Escrever<W>(*this, r, tabela);
        return r;
    }
};

class TNFSeR_Tinus203 : public TNFSeR_PadraoNacional {
public:
    using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;

    // The national INI form by its "TipoXML"; the RPS form also takes the NFS-e's IBS/CBS sections.
    bool LerIni() override
    {
        // The base reads first, and its result is the one returned: the IBS/CBS sections read
        // afterwards do not alter it.
        const bool r = TNFSeR_PadraoNacional::LerIni();
        if (FpTipoXML != u"NFSE")
            LerIniIBSCBSNFSe(CarregarIni(), FNFSe.infNFSe.IBSCBS);
        return r;
    }
};

void TZUDaNFSeProviderTinus203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    // The doubled backslashes make this the four characters backslash, s, backslash, n, and not a
    // space and a line feed.
    g.QuebradeLinha = QStringLiteral("\\s\\n");
    auto& s = g.ServicosDisponibilizados;
    // The operation table has no row for these four services, so enabling one here also calls for
    // a row there.
    s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
    TConfigAssinar& a = FConfigAssinar;
    // RpsGerarNFSe extends the signing of the RPS to the unit send, which has a switch separate
    // from that of the batches.
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderTinus203, TNFSeW_Tinus203, TNFSeR_Tinus203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderTinus203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceTinus203>(*this, AMetodo);
}

// The synchronous and unit replies carry national NFS-e; a batch reply is the base's.
void TZUDaNFSeProviderTinus203::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    // Only these two modes go on to the national reading below; the others leave here with the
    // base's result.
    if (Response.ModoEnvio != TmodoEnvio::meLoteSincrono && Response.ModoEnvio != TmodoEnvio::meUnitario) {
        TZUDaNFSeProviderABRASFv2::TratarRetornoEmitir(Response);
        return;
    }
    // A return inside the function passed to comResposta ends the reading of the reply, not this
    // method directly.
    comResposta(Response, [&](const XmlNode& raiz) {
        LerRecepcao(raiz, Response);
        const XmlNode lista = filho(raiz, "ListaNfse");
        // Messages may stand inside the list as well as at the root, so they are gathered from it
        // before its invoices are checked.
        if (lista)
            MensagensRetorno(lista, Response);
        const QList<XmlNode> comps = lista ? lista.childElements(QStringLiteral("CompNfse")) : QList<XmlNode>();
        if (!ChecarListaNfse(lista, comps, Response))
            return;
        TNotasFiscais& notas = Componente().NotasFiscais();
        for (const XmlNode& c : comps) {
            const XmlNode nfse = filho(c, "Nfse");
            if (!nfse)
                return;
            const XmlNode inf = filho(nfse, "infNFSe");
            // Each turn overwrites number, key, date and status in Response, which ends up
            // describing the last invoice read. What must be kept for each invoice goes to its
            // entry in Resumos.
            LerNfseNacional(inf, Response, Response.CodigoVerificacao);
            const XmlNode dps = filho(filho(inf, "DPS"), "infDPS");
            const QString numRps = texto(dps, "nDPS");
            // The RPS number is preferred, because a note just sent may not know its NFS-e number
            // yet; that number is used only when nDPS is empty. No match leaves the pointer null.
            TNotaFiscal* nota = !numRps.isEmpty() ? notas.FindByRps(numRps) : notas.FindByNFSe(Response.NumeroNota);
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            r.NumeroNota = Response.NumeroNota;
            // A national NFS-e is identified by its key, so the same digits fill both the
            // verification code and ChaveDFe.
            r.CodigoVerificacao = r.ChaveDFe = Response.CodigoVerificacao;
            r.NumeroRps = numRps;
            r.SerieRps = texto(dps, "serie");
            // The summary keeps the child elements of CompNfse one after another, whereas the note
            // below receives the Nfse alone.
            for (const XmlNode& f : c.childElements())
                r.XmlRetorno += QString::fromUtf8(XmlDocument::elementToXml(f));
            // The national reader knows an NFS-e by its own element, so that is what the note keeps.
            if (const TNotaFiscal* carregada = CarregarNota(nota, nfse))
                r.NomeArq = carregada->NomeArq;
        }
    });
}

void TZUDaNFSeProviderTinus203::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        MensagensRetorno(raiz, Response);
        const XmlNode lista = filho(raiz, "ListaNfse");
        // Two reply shapes are accepted: a list, or a CompNfse directly under the root. The list
        // wins when both are present, and with neither the query is reported as having no invoice.
        const XmlNode c = lista ? lista : filho(raiz, "CompNfse");
        if (!c) {
            semNfse(Response);
            return;
        }
        LerRetornoCancelamento(c, Response);
        LerRetornoSubstituicao(c, Response);
        // A list holds its CompNfse; a CompNfse its Nfse.
        const XmlNode comp = lista ? filho(lista, "CompNfse") : c;
        // When a list has no CompNfse, the Nfse is sought directly under the list.
        const XmlNode n = filho(comp ? comp : c, "Nfse");
        if (!n) {
            semNfse(Response);
            return;
        }
        const XmlNode inf = filho(n, "infNFSe");
        if (!inf)
            return;
        LerNfseNacional(inf, Response, Response.CodigoVerificacao);
        TNotasFiscais& notas = Componente().NotasFiscais();
        // Here the NFS-e number is tried first, the reverse of the emission reply; the RPS number
        // is looked up only when no loaded note has that number.
        TNotaFiscal* nota = notas.FindByNFSe(Response.NumeroNota);
        if (!nota) {
            // Either spelling of each level is taken, the national one or the ABRASF one, so both
            // declaration layouts lead to an RPS number.
            const XmlNode dps = filhoOu(filhoOu(inf, "DPS", "DeclaracaoPrestacaoServico"), "infDPS",
                                        "InfDeclaracaoPrestacaoServico");
            if (!dps)
                return;
            QString numero = texto(dps, "nDPS");
            if (numero.isEmpty()) {
                const XmlNode k = filho(dps, "Rps");
                if (!k)
                    return;
                // On this ABRASF path the status of the RPS replaces the one LerNfseNacional read
                // from cStat.
                Response.Status = texto(k, "Status").toInt();
                numero = texto(filho(k, "IdentificacaoRps"), "Numero");
            }
            if (!numero.isEmpty())
                nota = notas.FindByRps(numero);
        }
        // The note is still null here when neither number matched a loaded one.
        CarregarNota(nota, n);
    });
}

// The base's request with the national key, code and motive before the layout's motive.
void TZUDaNFSeProviderTinus203::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    const QString& p2 = Params.Prefixo2;
    const TInfCancelamento& c = Response.InfCancelamento;
    // Motivo already holds finished XML, so the three new elements are joined in front of it as
    // text, and their values are escaped one by one. This must precede the base's call, which
    // builds the request from Params.
    Params.Motivo = el(p2 + QStringLiteral("ADNChave"), esc(c.ChaveNFSe))
                    + el(p2 + QStringLiteral("ADNCodMotivo"), esc(c.CodCancelamento))
                    + el(p2 + QStringLiteral("ADNMotivo"), esc(c.MotCancelamento)) + Params.Motivo;
    TZUDaNFSeProviderABRASFv2::GerarMsgDadosCancelaNFSe(Response, Params);
}

} // namespace kiv::fiscal::nfse
