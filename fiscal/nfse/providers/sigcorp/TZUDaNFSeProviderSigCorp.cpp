/*
 * Serves two layouts, 2.03 and 2.04, of an ABRASF service through one web service class. For
 * messages that class chooses between two envelope shapes by the parameter "SubVersao" and cleans
 * the reply; for the DANFSe it returns the reply untouched and keeps its bytes.
 * KIV_NFSE_SIGCORP_COMUM gives both providers the DANFSe steps, with FPath and FMethod carrying
 * the target from the preparation to the creation of the client, so the preparation must run
 * first. The 2.03 classes deal with dates whose order varies by town, and the 2.04 classes write
 * and read the Servico, Obra and IBSCBS groups.
 */
#include "fiscal/nfse/providers/sigcorp/TZUDaNFSeProviderSigCorp.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/ipm/DanfseIPM.h"
#include "fiscal/nfse/webservice/LimpezaRetorno.h"
#include "platform/text/Numbers.h"
#include "platform/xml/XmlDocument.h"

#include <QRegularExpression>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;
using T = TZUDaTipoCampo;

namespace {

// The operation's element and action, and its reply element.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "RecepcionarLoteRps", {"EnviarLoteRpsResposta"}},
    {O::RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono", {"EnviarLoteRpsSincronoResposta"}},
    {O::GerarNFSe, "GerarNfse", "GerarNfse", {"GerarNfseResposta"}},
    {O::ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRps", {"ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRps", {"ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixa", {"ConsultarNfseFaixaResposta"}},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestado",
     {"ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomado",
     {"ConsultarNfseServicoTomadoResposta"}},
    {O::Cancelar, "CancelarNfse", "CancelarNfse", {"CancelarNfseResposta"}},
    {O::SubstituirNFSe, "SubstituirNfse", "SubstituirNfse", {"SubstituirNfseResposta"}},
};

// The order cannot be told from the text itself: "05/03/2024" is valid both as 5 March and as May
// 3. It therefore has to come from the configuration.
enum class Ordem { AnoMesDia, DiaMesAno, MesDiaAno };

// The order "FormatoData" gives a date (`dia` and `mes` its two values; the month-first test is made last).
Ordem ordemDe(IZUDaNFSeXProvider& p, const char* dia, const char* mes)
{
    // With neither value present the order stays year, month, day. If both are present, month
    // first wins, which is the same precedence Configuracao of 2.03 uses for its formats.
    const TZUDaNFSeXConfigParams& params = p.ConfigGeral().Params;
    Ordem o = Ordem::AnoMesDia;
    if (params.ParamTemValor(QStringLiteral("FormatoData"), QString::fromLatin1(dia)))
        o = Ordem::DiaMesAno;
    if (params.ParamTemValor(QStringLiteral("FormatoData"), QString::fromLatin1(mes)))
        o = Ordem::MesDiaAno;
    return o;
}

// A date and time whose date part is in the order given ("/" or "-" between its parts); the time may follow a
// "T" or a blank, with fractions and a zone; empty or unreadable text gives no date.
QDateTime dataNaOrdem(const QString& texto, Ordem o)
{
    // The pattern accepts one to four digits at both ends because the year can come first or last;
    // which group is the year is decided below. It is static so that it is compiled once.
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{1,4})[/-](\d{1,2})[/-](\d{1,4})(?:[T ](\d{1,2}):(\d{2})(?::(\d{2}))?(?:[.,]\d+)?(?:Z|[+-]\d{2}:?\d{2})?)?$)"));
    const QRegularExpressionMatch m = re.match(texto.trimmed());
    if (!m.hasMatch())
        return {};
    // For "05/03/2024" the parts are 5, 3 and 2024. Day first gives 5 March 2024 and month first
    // gives May 3. Year first would make it year 5, month 3, day 2024, which is invalid, so a
    // wrong setting often shows up as an empty date.
    const int a = m.captured(1).toInt(), b = m.captured(2).toInt(), c = m.captured(3).toInt();
    const QDate d = o == Ordem::AnoMesDia ? QDate(a, b, c) : o == Ordem::DiaMesAno ? QDate(c, b, a) : QDate(c, a, b);
    // Groups that did not match are empty and convert to 0, so a date without a time becomes
    // midnight. Fractions and zone are accepted but not used: "2024-03-05T14:30:00-03:00" gives
    // 14:30.
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

} // namespace

// The mixed transport: SOAP for the messages in the municipality's shape; the DANFSe a GET answered by bytes.
class TZUDaNFSeXWebserviceSigCorp204 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceMisto1> {
public:
    // Despite the 204 in its name, this client is created for both versions, so a change here or
    // in the cleaning steps it looks up affects 2.03 as well.
    TZUDaNFSeXWebserviceSigCorp204(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo,
                                   const QString& tipo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo, tipo), FDanfse(m == TMetodo::tmObterDANFSE),
          FPassos(SequenciaDoCliente("SigCorp204").Passos())
    {
        // The provider is asked once, here; Corpo, Acao, Namespaces and Resposta then work from
        // the stored fields and agree on one shape for the life of the client.
        IZUDaNFSeXProvider& p = *o->Provider();
        // a declaration of the prefix never goes empty
        FNamespace = DoAmbiente(p, &TWebserviceInfo::NameSpace, QString::fromLatin1(kServicoAbrasf));
        const QString acao = DoAmbiente(p, &TWebserviceInfo::SoapAction);
        // A town without an action of its own uses its namespace for it. If the namespace is "N",
        // the row for GerarNFSe is sent with the action "N#GerarNfse".
        FAcao = (acao.isEmpty() ? FNamespace : acao) + QLatin1Char('#');
        bool ok = false;
        const int sub = p.ConfigGeral().Params.ValorParametro(QStringLiteral("SubVersao")).trimmed().toInt(&ok);
        // The request shape is chosen by the number 1 alone, so "1" and " 1 " select it, while an
        // empty value, "2" or text that is no number keep the plain shape.
        FPedido = ok && sub == 1;
        if (FPedido)
            DocumentoInterno = {QStringLiteral("outputXML")};
    }

    QString ObterDANFSE(const QString&, const QString& AMSG) override
    {
        // The message is stored first because Executar is called with empty arguments and gets
        // nothing from them.
        FPMsgOrig = AMSG;
        const QString r = Executar({}, {}, {}, {});
        // A PDF keeps its bytes: the text form cannot carry them.
        Componente().WebService().ObterDANFSE.RespContent = FPRetorno;
        return r;
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        using E = soap::Elemento;
        const QString op = QStringLiteral("ws:") + QString::fromLatin1(l.elemento);
        // In the request shape, GerarNfse becomes "ws:GerarNfseRequest", with header and message
        // as escaped text in two elements. In the plain shape the element is "ws:GerarNfse", the
        // message sits in a CDATA section inside "xml", and the header is not sent.
        if (FPedido)
            return CorpoCabecalhoDados(op + QStringLiteral("Request"), QStringLiteral("nfseCabecMsg"), ACabecalho,
                                       QStringLiteral("nfseDadosMsg"), AMSG, soap::Forma::Texto);
        return soap::Montar(E::Grupo(op, {E::Com(QStringLiteral("xml"), AMSG, soap::Forma::CData)}));
    }
    QString Acao(const LinhaOperacaoWS& l) override { return FAcao + QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("ws"), FNamespace)}; }
    QStringList Resposta(const LinhaOperacaoWS& l) override
    {
        // The names go from the outermost element inwards and must mirror the shape chosen in
        // Corpo. For GerarNfse the request shape gives "GerarNfseResponse", "outputXML" and
        // "GerarNfseResposta"; the plain shape gives "GerarNfseResult" and "GerarNfseResposta".
        // Each table row holds one reply name, so index 0 is enough.
        const QString op = QString::fromLatin1(l.elemento);
        const QString resposta = QString::fromLatin1(l.resposta[0]);
        if (FPedido)
            return {op + QStringLiteral("Response"), QStringLiteral("outputXML"), resposta};
        return {op + QStringLiteral("Result"), resposta};
    }
    // The DANFSe as it came; a message's reply cleaned as the table says, on the tree.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // The DANFSe has to skip both the base's treatment and the cleaning, since these work on
        // XML and its reply may be a PDF.
        if (FDanfse)
            return aXML;
        return LimparRetorno(TZUDaNFSeXWebserviceTabela::TratarXmlRetornado(aXML), FPassos);
    }

private:
    bool FDanfse;
    bool FPedido = false;
    QString FNamespace, FAcao;
    // A span does not own its elements, so the sequence these steps come from has to outlive the
    // client.
    std::span<const PassoLimpeza> FPassos;
};

// ---- 2.03 ----

class TNFSeW_SigCorp203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // The base sets its defaults first; the assignments below then replace them for this
        // layout.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = T::tcDe2;
        // The loop goes over pointers to the members, so the value is written into the writer's
        // own fields and not into copies.
        for (int* r : {&NrOcorrValorPis, &NrOcorrValorCofins, &NrOcorrValorInss, &NrOcorrValorIr, &NrOcorrValorCsll,
                       &NrOcorrValorIss, &NrOcorrDescIncond, &NrOcorrDescCond})
            *r = 1;
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
    }
};

// The three dates have separate settings, so a town can give each its own order. With just
// "NFSeDDMMAAAA" set, "05/03/2024" is read as the note's issue date, but the same text as the RPS
// date gives no date until "RpsDDMMAAAA" is set too.
class TNFSeR_SigCorp203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
    QDateTime LerDataHoraCancelamento(const XmlNode& no) override
    {
        return dataNaOrdem(Texto(no, "DataHoraCancelamento"), ordemDe(FpAOwner, "CancDDMMAAAA", "CancMMDDAAAA"));
    }
    QDateTime LerDataEmissao(const XmlNode& no) override
    {
        return dataNaOrdem(Texto(no, "DataEmissao"), ordemDe(FpAOwner, "NFSeDDMMAAAA", "NFSeMMDDAAAA"));
    }
    QDateTime LerDataEmissaoRps(const XmlNode& no) override
    {
        // The element has the same name as the note's issue date; the node passed in and the "Rps"
        // settings are what tell them apart.
        return dataNaOrdem(Texto(no, "DataEmissao"), ordemDe(FpAOwner, "RpsDDMMAAAA", "RpsMMDDAAAA"));
    }
};

// ---- 2.04 ----

class TNFSeW_SigCorp204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    using W = TNFSeW_SigCorp204;

    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = T::tcDe2;
        NrOcorrInformacoesComplemetares = 0;
        NrOcorrCepTomador = NrOcorrAliquota = 1;
        NrOcorrCodigoPaisTomador = NrOcorrCodigoNBS = -1;
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
        TagTomador = QStringLiteral("TomadorServico");
    }

    XmlNode GerarInfDeclaracaoPrestacaoServico() override
    {
        // The IBSCBS group is added once the base has completed the declaration, so it follows the
        // base's elements. The 2.04 reader looks for it in this same place.
        XmlNode r = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
        Anexar(r, GerarIBSCBSNFSe());
        return r;
    }

    XmlNode GerarServico() override
    {
        XmlNode r = CreateElement(QStringLiteral("Servico"));
        Anexar(r, GerarValores());
// Shortens the three yes or no retention rows. It is undefined again after the table so that the
// name stays local to this method.
#define KIV_SN(campo) KIV_VALOR(w.Provider().SimNaoToStr(n.Servico.Valores.campo))
        // The table is constant and shared between calls, so nothing of a particular note is
        // stored in it: the values are reached through w and n when the rows are written. New rows
        // belong at their place in the element sequence. The NBS code appears twice on purpose of
        // the layout, as "CodigoNbs" and "cNBS", both from the same field.
        static constexpr rps::Linha<W> tabela[] = {
            {"IssRetido", T::tcStr, 1, 1, nullptr, 1, "#20", "Indicador de ISS Retido",
             KIV_VALOR(w.Provider().SituacaoTributariaToStr(n.Servico.Valores.IssRetido))},
            {"PisRetido", T::tcStr, 1, 1, nullptr, 0, "#20", "", KIV_SN(RetidoPis)},
            {"CofinsRetido", T::tcStr, 1, 1, nullptr, 0, "#20", "", KIV_SN(RetidoCofins)},
            {"CsllRetido", T::tcStr, 1, 1, nullptr, 0, "#20", "", KIV_SN(RetidoCsll)},
            {"ResponsavelRetencao", T::tcStr, 1, 1, nullptr, 0, "#21", "Indicador de Responsável pela Retenção",
             KIV_VALOR(w.Provider().ResponsavelRetencaoToStr(n.Servico.ResponsavelRetencao))},
            {"ItemListaServico", T::tcStr, 1, 8, nullptr, 1, "#29", "Código do Item da Lista Prestação de Serviços",
             KIV_VALOR(W::FormatarItemServico(n.Servico.ItemListaServico, w.FormatoItemListaServico))},
            {"CodigoCnae", T::tcStr, 1, 9, nullptr, 0, "#30", "Classificação Nacional de Atividades Econômicas",
             KIV_VALOR(rps::Digitos(n.Servico.CodigoCnae))},
            {"CodigoTributacaoMunicipio", T::tcStr, 1, 20, nullptr, 0, "#31",
             "Codigo de tributação pelo ISSQN do municipio", KIV_VALOR(n.Servico.CodigoTributacaoMunicipio)},
            {"CodigoNbs", T::tcStr, 1, 9, nullptr, 0, "#32", "", KIV_VALOR(n.Servico.CodigoNBS)},
            {"Discriminacao", T::tcStr, 1, 2000, nullptr, 1, "#33", "Discriminação do Serviço",
             KIV_VALOR(w.TextoMarcado(n.Servico.Discriminacao))},
            {"CodigoMunicipio", T::tcStr, 1, 7, nullptr, 1, "#34", "Código IBGE do município",
             KIV_VALOR(rps::Digitos(n.Servico.CodigoMunicipio))},
            {.grupo = &W::GerarCodigoPaisServico},
            {"ExigibilidadeISS", T::tcInt, 0, 0, nullptr, 1, "#36", "Indicador da Exigibilidade do ISS",
             KIV_VALOR(w.ExigibilidadeNumerica()), nullptr, &W::NrMinExigISS, &W::NrMaxExigISS},
            {"MunicipioIncidencia", T::tcInt, 7, 7, nullptr, 0, "#37", "Municipio de Incidencia",
             KIV_VALOR(n.Servico.MunicipioIncidencia)},
            {"NumeroProcesso", T::tcStr, 1, 30, nullptr, 0, "#38", "Número do Processo", KIV_VALOR(n.Servico.NumeroProcesso)},
            {"cNBS", T::tcStr, 1, 9, nullptr, 0, "#39", "", KIV_VALOR(n.Servico.CodigoNBS)},
        };
#undef KIV_SN
        rps::Escrever<W>(*this, r, tabela);
        return r;
    }

    // The work by its code, else by its address.
    XmlNode GerarConstrucaoCivil() override
    {
        const TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
        XmlNode r = CreateElement(QStringLiteral("Obra"));
        // The code is enough to identify the work, so an address that is also filled in is not
        // written.
        if (!c.CodigoObra.isEmpty()) {
            Campo(r, T::tcStr, QStringLiteral("CodigoObra"), 1, 15, 1, c.CodigoObra);
            return r;
        }
        // With neither code nor street the method returns a null node and drops the "Obra" element
        // created above, so no empty group is handed back.
        if (c.Endereco.Endereco.isEmpty())
            return {};
        XmlNode e = CreateElement(QStringLiteral("EnderecoObra"));
        Campo(e, T::tcStr, QStringLiteral("Logradouro"), 1, 100, 1, c.Endereco.Endereco);
        Campo(e, T::tcStr, QStringLiteral("Numero"), 1, 10, 0, c.Endereco.Numero);
        Campo(e, T::tcStr, QStringLiteral("Bairro"), 1, 100, 1, c.Endereco.Bairro);
        Campo(e, T::tcStr, QStringLiteral("Cep"), 1, 10, 1, c.Endereco.CEP);
        r.appendChild(e);
        return r;
    }
};

class TNFSeR_SigCorp204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

    void LerInfNfse(const XmlNode& no) override
    {
        // The base reads the common fields and the access key is added afterwards. Without an
        // "InfNfse" child the key keeps its current value.
        TNFSeR_ABRASFv2::LerInfNfse(no);
        if (const XmlNode inf = Filho(no, "InfNfse"))
            FNFSe.ChaveAcesso = Texto(inf, "ChaveAcesso");
    }

    void LerInfDeclaracaoPrestacaoServico(const XmlNode& no) override
    {
        TNFSeR_ABRASFv2::LerInfDeclaracaoPrestacaoServico(no);
        if (!no)
            return;
        // The node may be the wrapper or the declaration itself. If no inner declaration is found,
        // the IBSCBS group is looked for directly under the node passed in.
        const XmlNode inf = Filho(no, "InfDeclaracaoPrestacaoServico");
        if (const XmlNode ibs = Filho(inf ? inf : no, "IBSCBS"))
            LerIBSCBSNFSe(ibs, FNFSe.infNFSe.IBSCBS);
    }

    // The work's address is read where the writer puts it, inside Obra (or beside it).
    void LerConstrucaoCivil(const XmlNode& no) override
    {
        // "Obra" is required even when the address stands beside it; without it the construction
        // data stays as it was.
        const XmlNode obra = Filho(no, "Obra");
        if (!obra)
            return;
        TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
        c.CodigoObra = Texto(obra, "CodigoObra");
        c.Art = Texto(obra, "Art");
        // The address inside "Obra" wins, and the one beside it is tried when there is none
        // inside.
        XmlNode e = Filho(obra, "EnderecoObra");
        if (!e)
            e = Filho(no, "EnderecoObra");
        if (!e)
            return;
        c.Endereco.Endereco = Texto(e, "Logradouro");
        c.Endereco.Numero = Texto(e, "Numero");
        c.Endereco.Bairro = Texto(e, "Bairro");
        c.Endereco.CEP = Texto(e, "Cep");
    }

    void LerServico(const XmlNode& no) override
    {
        XmlNode g = Filho(no, "Servico");
        if (!g)
            return;
        // Some replies put the service data one level deeper, in "tcDadosServico". From here on g
        // is the node that really holds the fields, so everything below reads from g and not from
        // "Servico".
        if (const XmlNode dados = Filho(g, "tcDadosServico"))
            g = dados;
        TDadosServico& s = FNFSe.Servico;
        TValores& v = s.Valores;
        bool ok = false;
        // The values are read before IssRetido is looked at: a retention found by LerValores is
        // kept, and the element directly under the service is used just when that left stNenhum.
        LerValores(g);
        if (v.IssRetido == TnfseSituacaoTributaria::stNenhum)
            v.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(g, "IssRetido"));
        v.RetidoPis = FpAOwner.StrToSimNao(ok, Texto(g, "PisRetido"));
        v.RetidoCofins = FpAOwner.StrToSimNao(ok, Texto(g, "CofinsRetido"));
        // An absent element means that nobody is responsible for the retention, so it is set to
        // rtNenhum without asking the converter about an empty text.
        const QString resp = Texto(g, "ResponsavelRetencao");
        s.ResponsavelRetencao = resp.isEmpty() ? TnfseResponsavelRetencao::rtNenhum
                                               : FpAOwner.StrToResponsavelRetencao(ok, resp);
        // The item is normalised first because the next line looks up its description by the
        // stored code and not by the raw text of the reply.
        s.ItemListaServico = NormatizarItemListaServico(Texto(g, "ItemListaServico"));
        s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
        s.CodigoCnae = Texto(g, "CodigoCnae");
        s.CodigoTributacaoMunicipio = Texto(g, "CodigoTributacaoMunicipio");
        // the NBS code the town gives in either of its two elements
        const QString nbs = Texto(g, "cNBS");
        s.CodigoNBS = nbs.isEmpty() ? Texto(g, "CodigoNbs") : nbs;
        s.Discriminacao = ComQuebras(Texto(g, "Discriminacao"));
        s.CodigoMunicipio = Texto(g, "CodigoMunicipio");
        // Both variables are filled again for the second lookup below, so each name must be put
        // together before the next call. The name is cleared first, so a reply without a code does
        // not keep the city of an earlier reading. The result has the form "Recife/PE".
        QString uf, nome;
        s.MunicipioPrestacaoServico.clear();
        if (!s.CodigoMunicipio.isEmpty()) {
            ObterCidadeUF(platform::intOrZero(s.CodigoMunicipio), uf, nome);
            s.MunicipioPrestacaoServico = nome + QLatin1Char('/') + uf;
        }
        s.CodigoPais = LerCodigoPaisServico(g);
        s.ExigibilidadeISS = FpAOwner.StrToExigibilidadeISS(ok, Texto(g, "ExigibilidadeISS"));
        s.IdentifNaoExigibilidade = Texto(g, "IdentifNaoExigibilidade");
        s.MunicipioIncidencia = Int(g, "MunicipioIncidencia");
        s.xMunicipioIncidencia.clear();
        // Zero or a negative code means no municipality, and the name then stays empty.
        if (s.MunicipioIncidencia > 0) {
            ObterCidadeUF(s.MunicipioIncidencia, uf, nome);
            s.xMunicipioIncidencia = nome + QLatin1Char('/') + uf;
        }
        s.NumeroProcesso = Texto(g, "NumeroProcesso");
        // Comes last, when the values, the retention flags and the responsible party are in place
        // for it to work from.
        ValoresDerivados(true);
    }
};

// ---- the providers ----

namespace {

// Creates the client for both providers. A DANFSe request gets its path added to the service
// address and uses the method chosen in its preparation; other operations go to the plain address
// by POST.
template <class P>
std::unique_ptr<TZUDaNFSeXWebservice> cliente(P& p, TConfigGeral& g, TMetodo AMetodo, const QString& path, const QString& metodo)
{
    const bool danfse = AMetodo == TMetodo::tmObterDANFSE;
    // The format is a setting of the provider that outlives this call, so it is assigned on each
    // creation. If it were set for the DANFSe alone, the next SOAP message would still be marked
    // as JSON.
    g.FormatoArqEnvioSoap = danfse ? TFormatoArq::tfaJson : TFormatoArq::tfaXml;
    const QString url = UrlDoServico(p, AMetodo);
    return std::make_unique<TZUDaNFSeXWebserviceSigCorp204>(
        &p.Componente(), AMetodo, url + (danfse ? path : QString()), danfse ? metodo : QStringLiteral("POST"),
        danfse ? QStringLiteral("application/json") : QStringLiteral("text/xml"));
}

} // namespace

// Defines four methods that the class must declare. PrepararObterDANFSE fills FPath and FMethod,
// and CriarClienteWebService reads them, putting FMethod back to POST for any other operation so
// that a DANFSe's method does not linger. Schema validation is skipped for the DANFSe, whose
// request is not an ABRASF message. Response.Metodo changes just when the preparation succeeds,
// and the PDF of the reply is saved through SalvarPDFNfse.
#define KIV_NFSE_SIGCORP_COMUM(Classe)                                                                        \
    std::unique_ptr<TZUDaNFSeXWebservice> Classe::CriarClienteWebService(TMetodo AMetodo)                      \
    {                                                                                                          \
        if (AMetodo != TMetodo::tmObterDANFSE)                                                                 \
            FMethod = QStringLiteral("POST");                                                                  \
        return cliente(*this, FConfigGeral, AMetodo, FPath, FMethod);                                          \
    }                                                                                                          \
    void Classe::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)                            \
    {                                                                                                          \
        if (aMetodo != TMetodo::tmObterDANFSE)                                                                 \
            TZUDaNFSeProviderABRASFv2::ValidarSchema(Response, aMetodo);                                       \
    }                                                                                                          \
    void Classe::PrepararObterDANFSE(TNFSeObterDANFSEResponse& Response)                                       \
    {                                                                                                          \
        if (ipm::PrepararDanfse(Response, FPath, FMethod))                                                     \
            Response.Metodo = TMetodo::tmObterDANFSE;                                                          \
    }                                                                                                          \
    void Classe::TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& Response)                                  \
    {                                                                                                          \
        ipm::LerDanfse(Response, [this](const QString& k, const QByteArray& pdf) { SalvarPDFNfse(k, pdf); });  \
    }

// Expanded once for each version, and undefined right after so that it cannot be used elsewhere.
KIV_NFSE_SIGCORP_COMUM(TZUDaNFSeProviderSigCorp203)
KIV_NFSE_SIGCORP_COMUM(TZUDaNFSeProviderSigCorp204)
#undef KIV_NFSE_SIGCORP_COMUM

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSigCorp203, TNFSeW_SigCorp203, TNFSeR_SigCorp203)
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSigCorp204, TNFSeW_SigCorp204, TNFSeR_SigCorp204)

void TZUDaNFSeProviderSigCorp203::Configuracao()
{
    // The base has to run before "FormatoData" is applied, or its own formats would replace the
    // ones chosen here.
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FpFormatoDataRecebimento = T::tcDatUSA;
    FpFormatoDataHora = FpFormatoDataEmissao = T::tcDatHor;
    const TZUDaNFSeXConfigParams& p = FConfigGeral.Params;
    const QString formato = QStringLiteral("FormatoData");
    // The "Canc" values set the format of the cancellation time and the "NFSe" values that of the
    // issue date. Month first is tested second in both pairs and so wins if both are given, as in
    // ordemDe, which keeps what the provider and the reader assume in step.
    if (p.ParamTemValor(formato, QStringLiteral("CancDDMMAAAA")))
        FpFormatoDataHora = T::tcDatVcto;
    if (p.ParamTemValor(formato, QStringLiteral("CancMMDDAAAA")))
        FpFormatoDataHora = T::tcDatUSA;
    if (p.ParamTemValor(formato, QStringLiteral("NFSeDDMMAAAA")))
        FpFormatoDataEmissao = T::tcDatVcto;
    if (p.ParamTemValor(formato, QStringLiteral("NFSeMMDDAAAA")))
        FpFormatoDataEmissao = T::tcDatUSA;
    FConfigGeral.UseCertificateHTTP = false;
    FConfigGeral.QuebradeLinha = QStringLiteral("|");
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;
    // The version is set before GerarCabecalho is called, so that the header cannot be built from
    // the version the base left.
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

void TZUDaNFSeProviderSigCorp204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.QuebradeLinha = QStringLiteral("|");
    g.ConsultaPorFaixaPreencherNumNfseFinal = true;
    g.CancPreencherMotivo = true;
    // Makes the DANFSe steps defined by the macro above available as a service of this version.
    g.ServicosDisponibilizados.ObterDANFSE = true;
    TConfigAssinar& a = FConfigAssinar;
    // Signs the batch and the substitution as well, which the 2.03 configuration does not ask for
    // itself.
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.04");
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    FConfigSchemas.Validar = false;
}

// The confirmation under Cancelamento, its time in the order "FormatoData" gives, the request it quotes.
void TZUDaNFSeProviderSigCorp203::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        // The town's own messages are collected before the structure is checked. A refused
        // cancellation without "RetCancelamento" thus reports the reason the town gave together
        // with X209.
        MensagensRetorno(raiz, Response);
        const XmlNode ret = filho(raiz, "RetCancelamento");
        if (!presente(ret, Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado.")))
            return;
        const XmlNode k = filho(ret, "NfseCancelamento");
        if (!presente(k, Response, "X210", QStringLiteral("Nfse do Cancelamento não encontrada.")))
            return;
        // A missing "Cancelamento" and a missing "Confirmacao" are not told apart; both end in
        // X204.
        const XmlNode conf = filho(filho(k, "Cancelamento"), "Confirmacao");
        if (!presente(conf, Response, "X204", QStringLiteral("Confirmação do Cancelamento não encontrada.")))
            return;
        TRetCancelamento& rc = Response.RetCancelamento;
        // The time is stored before the quoted request is examined, because that request is
        // optional: without it the method ends with no error and the cancellation date is already
        // in the response.
        rc.DataHora = dataNaOrdem(texto(conf, "DataHoraCancelamento"), ordemDe(*this, "CancDDMMAAAA", "CancMMDDAAAA"));
        const XmlNode inf = filho(filho(conf, "Pedido"), "InfPedidoCancelamento");
        if (!inf)
            return;
        // The attribute is optional, and without it the ID becomes an empty string.
        rc.Pedido.InfID.ID = inf.attribute(AtributoId()).value_or(QString()).trimmed();
        rc.Pedido.CodigoCancelamento = texto(inf, "CodigoCancelamento");
        const XmlNode id = filho(inf, "IdentificacaoNfse");
        if (!id)
            return;
        rc.Pedido.IdentificacaoNfse.Numero = texto(id, "Numero");
        rc.Pedido.IdentificacaoNfse.Cnpj = texto(id, "Cnpj");
        rc.Pedido.IdentificacaoNfse.InscricaoMunicipal = texto(id, "InscricaoMunicipal");
        rc.Pedido.IdentificacaoNfse.CodigoMunicipio = texto(id, "CodigoMunicipio");
    });
}

} // namespace kiv::fiscal::nfse
