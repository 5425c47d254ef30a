/*
 * Combines the ABRASF version 1 batch layout with the Giap transport and reply handling. The
 * provider inherits batch building from its ABRASF base, posts through CriarClienteGiap, and
 * passes batch and query replies to LerNotasGiap and LerSituacaoGiap. Its writer has two outputs
 * chosen by the note's tpXML: the inherited RPS before issue, and a "CompNfse" once the town has
 * numbered the note. That second form is what LerNotasGiap produces and saves after a successful
 * submission, so the writer and the reply handling depend on each other. Unlike plain Giap, a
 * reply without a status is an error here.
 */
#include "fiscal/nfse/providers/giap/TZUDaNFSeProviderGiap101.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/giap/TZUDaNFSeProviderGiap.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using T = TZUDaTipoCampo;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using rps::Digitos;
using rps::qv;

namespace {

// The namespaces' place when the municipality's table gives none; only their last segments are the layout's.
constexpr const char* kRaiz = "http://www.giap.com.br/nfse/schemas";
// The segment passed must bring its own leading slash, because kRaiz ends without one.
QString raiz(const char* fim) { return QString::fromLatin1(kRaiz) + QString::fromLatin1(fim); }

// TextoFilho is a static member of a class this provider does not use as its own helper source, so
// this short form names it once for the functions below.
QString texto(const XmlNode& pai, const char* nome) { return TZUDaNFSeProviderProprio::TextoFilho(pai, nome); }

// Takes the code as a QString, which lets ProcessarMensagemErros pass on codes read from the
// reply. It does not touch Sucesso, so callers recompute that afterwards.
void erro(TNFSeWebserviceResponse& r, const QString& codigo, const QString& descricao)
{
    TNFSeEventoCollectionItem& i = r.Erros.New();
    i.Codigo = codigo;
    i.Descricao = descricao;
}

} // namespace

// The ABRASF version 1 RPS under "ns4:"; an issued note as the "CompNfse" the ABRASF version 1 reader reads back.
class TNFSeW_Giap101 : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;

    // The base configuration runs first, otherwise it could undo the choices made here.
    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        // An occurrence of 1 makes a field mandatory, so these tax amounts are written even when
        // they are zero.
        NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
        // The parameter is a negative one: division of the rate by 100 is on unless
        // "NaoDividir100" is configured.
        DivAliq100 = !TemParametro(FpAOwner, "NaoDividir100");
        // Has to agree with PrefixoTS in the provider's Configuracao, which is also "ns4".
        setPrefixoPadrao(QStringLiteral("ns4"));
        GerarTagTomadorMesmoVazia = true;
        // An issuer under the Simples Nacional must state its rate, so the field stops being
        // optional for it.
        if (FNFSe.OptanteSimplesNacional == TnfseSimNao::snSim)
            NrOcorrAliquota = 1;
    }

    // Before issue the inherited RPS layout is used. Once tpXML is txmlNFSe, the document is built
    // here from the outside in: CompNfse, Nfse, InfNfse, then the note's fields in the order they
    // are appended.
    bool GerarXml() override
    {
        if (FNFSe.tpXML != TtpXML::txmlNFSe)
            return TNFSeW_ABRASFv1::GerarXml();
        // This branch bypasses the base GerarXml, so it does its own preparation: configuration,
        // parameter table, an empty alert list and a new document. Clearing the alerts keeps those
        // of an earlier run from being taken for this one's.
        Configuracao();
        CarregarIniParamsTab(true);
        ListaDeAlertas().clear();
        // The new document must exist before the first element is created, and replacing it
        // discards the tree of any earlier run.
        FDocument = std::make_unique<XmlDocument>();
        // "ns4" declared on the root, so the document's prefixed names are namespace-well-formed.
        XmlNode comp = FDocument->createElement(QStringLiteral("CompNfse"), FpAOwner.ConfigMsgDados().XmlRps.xmlns, PrefixoPadrao());
        FDocument->setRoot(comp);
        XmlNode nfse = Grupo(QStringLiteral("Nfse"));
        XmlNode inf = Grupo(QStringLiteral("InfNfse"));
        const TNFSe& n = FNFSe;
        // Shortens the many AddNode calls: the two numbers after the tag are the minimum and
        // maximum size, the third is the occurrence, where 0 is optional. The description is
        // decoded as UTF-8 because it has accents; tags and identifiers are plain Latin-1.
        const auto campo = [&](XmlNode& pai, T tipo, const char* tag, int min, int max, int ocorrencia, const QVariant& valor,
                               const char* id = "#1", const char* descricao = "") {
            Anexar(pai, AddNode(tipo, QString::fromLatin1(id), QString::fromLatin1(tag), qint16(min), qint16(max), qint16(ocorrencia), valor,
                                QString::fromUtf8(descricao)));
        };
        campo(inf, T::tcStr, "Numero", 1, 15, 1, n.Numero);
        campo(inf, T::tcStr, "CodigoVerificacao", 1, 15, 1, n.CodigoVerificacao);
        campo(inf, FormatoEmissao, "DataEmissao", 19, 19, 1, qv(n.DataEmissao), "#4", "Data e Hora de Emissão");
        // Reuses the inherited RPS block, so the issued note still carries the RPS it came from.
        Anexar(inf, GerarIdentificacaoRPS());
        campo(inf, FormatoEmissao, "DataEmissaoRps", 19, 19, 1, qv(n.DataEmissao), "#4", "Data e Hora de Emissão");
        campo(inf, T::tcStr, "NaturezaOperacao", 1, 3, NrOcorrNaturezaOperacao, NaturezaOperacaoToStr(n.NaturezaOperacao), "#5",
              "Indicador de Natureza de Operação");
        campo(inf, T::tcStr, "OptanteSimplesNacional", 1, 1, NrOcorrOptanteSN, FpAOwner.SimNaoToStr(n.OptanteSimplesNacional), "#7",
              "Indicador do Optante pelo Simples Nacional");
        campo(inf, T::tcStr, "IncentivadorCultural", 1, 1, NrOcorrIncentCult, FpAOwner.SimNaoToStr(n.IncentivadorCultural), "#8",
              "Indicador de Incentivador Cultural");
        campo(inf, FormatoEmissao, "Competencia", 19, 19, 1, qv(n.Competencia), "#4", "Data e Hora de Emissão");
        Anexar(inf, GerarServico());

        XmlNode p = Grupo(QStringLiteral("PrestadorServico"));
        XmlNode id = Grupo(QStringLiteral("IdentificacaoPrestador"));
        // The document number is left out altogether when the provider has none, rather than being
        // generated from an empty value.
        if (!n.Prestador.IdentificacaoPrestador.CpfCnpj.isEmpty())
            Anexar(id, GerarCPFCNPJ(n.Prestador.IdentificacaoPrestador.CpfCnpj));
        // The provider's registration, complement, phone and e-mail follow the occurrence settings
        // of the customer's fields, so changing one of those settings affects both blocks.
        campo(id, T::tcStr, "InscricaoMunicipal", 1, 15, NrOcorrInscMunTomador, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal,
              "#37", "Inscrição Municipal");
        p.appendChild(id);
        campo(p, T::tcStr, "RazaoSocial", 1, 60, 1, n.Prestador.RazaoSocial);
        campo(p, T::tcStr, "NomeFantasia", 1, 60, 1, n.Prestador.NomeFantasia);
        XmlNode e = Grupo(QStringLiteral("Endereco"));
        const TEndereco& en = n.Prestador.Endereco;
        campo(e, T::tcStr, "Endereco", 1, 125, 0, en.Endereco, "#39", "Logradouro");
        campo(e, T::tcStr, "Numero", 1, 10, 0, en.Numero, "#40", "Número do Logradouro");
        campo(e, T::tcStr, "Complemento", 1, 60, NrOcorrComplTomador, en.Complemento, "#41", "Complemento");
        campo(e, T::tcStr, "Bairro", 1, 60, 0, en.Bairro, "#42", "Bairro");
        // Reduced to digits before the size limits apply: the code must have exactly 7 and the
        // postal code below exactly 8, so a CEP kept as "01001-000" goes out as "01001000".
        campo(e, T::tcStr, "CodigoMunicipio", 7, 7, 0, Digitos(en.CodigoMunicipio), "#43", "Código IBGE do município");
        campo(e, T::tcStr, "Uf", 2, 2, 0, en.UF, "#44", "Sigla da UF");
        campo(e, T::tcStr, "Cep", 8, 8, 0, Digitos(en.CEP), "#45", "CEP");
        p.appendChild(e);
        const TContato& ct = n.Prestador.Contato;
        // A phone or an e-mail is enough to open the group; with neither, no empty "Contato" is
        // written.
        if (!ct.Telefone.isEmpty() || !ct.Email.isEmpty()) {
            XmlNode c = Grupo(QStringLiteral("Contato"));
            campo(c, T::tcStr, "Telefone", 1, 11, NrOcorrFoneTomador, Digitos(ct.Telefone), "#46", "Telefone");
            campo(c, T::tcStr, "Email", 1, 80, NrOcorrEmailTomador, ct.Email, "#47", "Endereço de E-mail");
            p.appendChild(c);
        }
        inf.appendChild(p);
        Anexar(inf, GerarTomador());
        // One of the two values opens the group, but inside it both are mandatory, so a code
        // without its state still produces the "Uf" field.
        if (!n.OrgaoGerador.CodigoMunicipio.isEmpty() || !n.OrgaoGerador.Uf.isEmpty()) {
            XmlNode o = Grupo(QStringLiteral("OrgaoGerador"));
            campo(o, T::tcStr, "CodigoMunicipio", 7, 7, 1, n.OrgaoGerador.CodigoMunicipio, "#46", "Código IBGE do município");
            campo(o, T::tcStr, "Uf", 2, 2, 1, n.OrgaoGerador.Uf, "#47", "Sigla da UF");
            inf.appendChild(o);
        }
        Anexar(inf, GerarConstrucaoCivil());
        // The groups are joined only after their content is complete: InfNfse into Nfse, then Nfse
        // into the root.
        nfse.appendChild(inf);
        comp.appendChild(nfse);
        return true;
    }
};

// Adds nothing to the ABRASF version 1 reader; it gives the layout macro below a reader class of
// its own to name.
class TNFSeR_Giap101 : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

// Starts from the ABRASF version 1 settings and changes only what differs, so the base call has to
// come first.
void TZUDaNFSeProviderGiap101::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    TConfigGeral& g = FConfigGeral;
    // These are two characters, a backslash and the letter n, not a line feed.
    g.QuebradeLinha = QStringLiteral("\\n");
    g.Autenticacao.RequerChaveAutorizacao = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.CancelarNfse = true;
    s.ConsultarSituacao = s.ConsultarLote = s.ConsultarNfse = false;
    // As Giap's, its query asks by verification code, which a lost reply never gave: the core cannot ask about an
    // RPS, so it keeps the note in transmission and asks the user.
    s.ConsultarRps = false;
    TConfigMsgDados& m = FConfigMsgDados;
    // The batch elements take "ns3" and the types inside them "ns4"; the writer sets the latter on
    // its own side as well, so both places must change together.
    m.Prefixo = QStringLiteral("ns3");
    m.PrefixoTS = QStringLiteral("ns4");
    m.ConsultarNFSePorFaixa.DocElemento = QStringLiteral("ConsultarNfseEnvio");
    m.DadosCabecalho = soap::Montar(E::Grupo(QStringLiteral("ns2:cabecalho"), {E::Com(QStringLiteral("versaoDados"), QStringLiteral("3"))},
                                             {{QStringLiteral("versao"), QStringLiteral("3")},
                                              {QStringLiteral("xmlns:ns2"), raiz("/cabecalho_v03.xsd")}}));
    // The writer reads this namespace through ConfigMsgDados when it declares the prefix on the
    // CompNfse root, so it also affects stored notes and not just the batch.
    m.XmlRps.xmlns = raiz("/tipos_v03.xsd");
    m.LoteRps.xmlns = raiz("/servico_enviar_lote_rps_envio_v03.xsd");
    // The batch as a whole is signed.
    FConfigAssinar.LoteRps = true;
    SetSchema(QStringLiteral("***"));
    FConfigSchemas.Recepcionar = QStringLiteral("servico_enviar_lote_rps_envio_v03.xsd");
    // Schema validation stays off even though a schema file is named above.
    FConfigSchemas.Validar = false;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderGiap101, TNFSeW_Giap101, TNFSeR_Giap101)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderGiap101::CriarClienteWebService(TMetodo AMetodo)
{
    // Replaces the client of the ABRASF base, so the message goes out without an envelope and a
    // plain-text reply arrives already wrapped as a "notaFiscal" with its message.
    return CriarClienteGiap(*this, AMetodo);
}

// A status other than 200 is a failure: the town's message text with the status, else each message from its
// attributes or children, else the status itself.
void TZUDaNFSeProviderGiap101::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response, const QString&,
                                                      const QString&)
{
    if (!RootNode)
        return;
    // Works on the single note when the reply has one, or on the node itself when LerNotasGiap
    // passes a note directly.
    const XmlNode no = NoDaNotaGiap(RootNode);
    const QString status = texto(no, "statusEmissao");
    bool ok = false;
    const int codigo = status.toInt(&ok);
    // Only an explicit numeric 200 is accepted. An empty status fails the conversion and continues
    // below as an error.
    if (ok && codigo == 200)
        return;
    const int antes = Response.Erros.Count();
    const XmlNode primeira = no.childByLocalName(QByteArrayView("messages"));
    const QString conteudo = primeira ? primeira.text().trimmed() : QString();
    // Text inside the first "messages" takes precedence and is reported once, with the status as
    // its code; that code is empty when the reply gave no status.
    if (!conteudo.isEmpty()) {
        erro(Response, status, conteudo);
    } else {
        // Reached when the first "messages" has no text, which is the case when the content sits
        // in attributes. One error is added for each element.
        for (const XmlNode& m : no.childElements(QStringLiteral("messages"))) {
            // The child element is used only when the attribute is absent; an attribute that is
            // present but empty is kept as empty.
            const QString c = m.attribute(QStringLiteral("code")).value_or(texto(m, "code"));
            const QString d = m.attribute(QStringLiteral("message")).value_or(texto(m, "message"));
            erro(Response, c, d);
        }
    }
    // Makes sure a failure never passes without an error. Status "500" with no messages gives code
    // "500" and the generic text, while no status at all gives X999.
    if (Response.Erros.Count() == antes)
        erro(Response, status.isEmpty() ? QStringLiteral("X999") : status,
             status.isEmpty() ? QStringLiteral("Erro de Conexão: o retorno não trouxe o status da emissão.")
                              : QStringLiteral("O WebService respondeu com o status %1 sem mensagem.").arg(status));
}

// Each note of the reply on its own: one the town refused is reported and the others still stored, each in the
// note of its RPS as the town numbered it.
void TZUDaNFSeProviderGiap101::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    // The qualified name calls Proprio's version of AbrirRetorno directly. Errors are left to
    // LerNotasGiap, which needs to attribute them to individual notes.
    const XmlNode r = TZUDaNFSeProviderProprio::AbrirRetorno(Response, doc);
    if (!r)
        return;
    // A note whose RPS is not in the batch is not an ABRASF document this layout's reader takes.
    LerNotasGiap(
        Response, r, Componente().NotasFiscais(), [&](const XmlNode& n) { ProcessarMensagemErros(n, Response, {}, {}); },
        [&](TNotaFiscal& nota) { SalvarXmlNfse(nota); }, [](const XmlNode&) {});
}

void TZUDaNFSeProviderGiap101::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // Returning before ArquivoEnvio is set means an absent verification code leaves only the X117
    // error.
    if (Response.CodigoVerificacao.isEmpty()) {
        erro(Response, QStringLiteral("X117"), QStringLiteral("Código de Verificação/Validação não informado."));
        return;
    }
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("consulta"),
        {E::Com(QStringLiteral("inscricaoMunicipal"), Digitos(Componente().Configuracoes().Geral().Emitente.InscMun)),
         E::Com(QStringLiteral("codigoVerificacao"), Response.CodigoVerificacao)}));
}

void TZUDaNFSeProviderGiap101::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    XmlDocument doc;
    const XmlNode r = TZUDaNFSeProviderProprio::AbrirRetorno(Response, doc);
    if (!r)
        return;
    ProcessarMensagemErros(r, Response, {}, {});
    // Sucesso is settled first, yet the remaining fields are read even after an error, so their
    // presence does not imply success.
    Response.Sucesso = Response.Erros.Count() == 0;
    Response.CodigoVerificacao = texto(r, "codigoVerificacao");
    LerSituacaoGiap(r, Response);
}

void TZUDaNFSeProviderGiap101::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // The reason code is checked before the number, and only the first one missing is reported.
    if (c.CodCancelamento.isEmpty())
        erro(Response, QStringLiteral("X109"), QStringLiteral("Código de Cancelamento não informado."));
    else if (c.NumeroNFSe.isEmpty())
        erro(Response, QStringLiteral("X108"), QStringLiteral("Número da NFSe não informado."));
    // Counts every error in the response, including any recorded before this method ran.
    if (Response.Erros.Count() > 0)
        return;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("nfe"), {E::Grupo(QStringLiteral("cancelaNota"), {E::Com(QStringLiteral("codigoMotivo"), c.CodCancelamento),
                                                                         E::Com(QStringLiteral("numeroNota"), c.NumeroNFSe)})}));
}

void TZUDaNFSeProviderGiap101::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode r = TZUDaNFSeProviderProprio::AbrirRetorno(Response, doc);
    if (!r)
        return;
    ProcessarMensagemErros(r, Response, {}, {});
    Response.NumeroLote = texto(r, "NumeroLote");
    // X203 is added only if the town reported nothing itself, so its own refusal is not doubled.
    if (Response.Erros.Count() == 0 && !r.childByLocalName(QByteArrayView("notaFiscal")))
        erro(Response, QStringLiteral("X203"), QStringLiteral("Não foi retornado nenhuma NFSe."));
    // Computed last so that the X203 added above is taken into account.
    Response.Sucesso = Response.Erros.Count() == 0;
}

} // namespace kiv::fiscal::nfse
