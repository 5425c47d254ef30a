// The cities on ABRASF version 2, second group: the cleaning of their replies as parse steps (each
// vendor's sequence from one table), then each vendor through the component against the local
// municipal server answering as its service does: the request on the wire against its golden, the
// replies read, a refusal, a page of the web server, a reply lost after the town recorded the RPS, the
// signatures checked by xmlsec1 and the saved files free of the issuer's secrets.
#include "fiscal/nfse/tests/Abrasf2Grupo2Teste.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/ssinformatica/TZUDaNFSeProviderSSInformatica.h"
#include "fiscal/nfse/webservice/LimpezaRetorno.h"
#include "platform/xml/XmlDocument.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;
using P = PassoLimpeza;

// ---- reply cleaning ----------------------------------------------------------------------------------

struct CasoLimpeza {
    const char* nome;
    // Seven of the nine rows name a single step, so a failure there points straight at that step.
    // The other two combine steps to show that neither member of the pair alters the text.
    std::vector<P> passos;
    QString entrada;
    QString esperado; // empty: the input unchanged
};

// In the first row "revis&amp;atilde;o" lies one escape deeper than the tags: undoing that level
// gives "&atilde;", which then becomes the letter, while "&amp;amp;" comes down to "&amp;" and
// stops there so the text remains well formed. The second row guards the opposite case: escaped
// text that is not a whole document, such as "&lt;3 reparos", must not be turned into markup.
const CasoLimpeza kLimpezas[] = {
    {"documento escapado com letras em HTML",
     {P::Entidades},
     QStringLiteral("<outputXML>&lt;?xml version=\"1.0\"?&gt;&lt;R&gt;&lt;D&gt;revis&amp;atilde;o &amp;amp; pe&amp;ccedil;a"
                    "&lt;/D&gt;&lt;/R&gt;</outputXML>"),
     QStringLiteral("<outputXML><R><D>revisão &amp; peça</D></R></outputXML>")},
    {"um texto que não é documento fica texto",
     {P::Entidades},
     QStringLiteral("<R><M>x &lt;b&gt; &amp;aacute; y</M><N>&lt;3 reparos</N></R>"),
     QStringLiteral("<R><M>x &lt;b&gt; &amp;aacute; y</M><N>&lt;3 reparos</N></R>")},
    {"documento num CDATA e CDATA de texto",
     {P::CData},
     QStringLiteral("<R><return><![CDATA[<?xml version=\"1.0\"?><G><M>ok</M></G>]]></return><M><![CDATA[a < b]]></M></R>"),
     QStringLiteral("<R><return><G><M>ok</M></G></return><M>a &lt; b</M></R>")},
    {"espaços entre as tags",
     {P::EspacosEntreTags},
     QStringLiteral("<R>\n  <M>  a\nb  </M>\n  <N>c d</N>\n</R>"),
     QStringLiteral("<R><M>ab</M><N>c d</N></R>")},
    {"quebras de linha e br",
     {P::QuebrasLinha},
     QStringLiteral("<R><M>a\tb\r\nc<br/>d</M><N>x &amp;lt; y</N></R>"),
     QStringLiteral("<R><M>abc;d</M><N>x &amp;lt; y</N></R>")},
    {"só os caracteres de controle viram brancos",
     {P::SoImprimiveis},
     QStringLiteral("<R><M>a\u0090b ção</M></R>"),
     QStringLiteral("<R><M>a b ção</M></R>")},
    {"escapes XML sem nomes de HTML",
     {P::EscapesXml},
     QStringLiteral("<R><S>&lt;E a=&quot;1&quot;&gt;ok&lt;/E&gt;</S></R>"),
     QStringLiteral("<R><S><E a=\"1\">ok</E></S></R>")},
    {"prefixos ficam: lê-se pelo nome local",
     {P::Prefixos, P::Declaracao},
     QStringLiteral("<ns2:R xmlns:ns2=\"urn:x\"><ns2:M>1</ns2:M></ns2:R>"),
     QStringLiteral("<ns2:R xmlns:ns2=\"urn:x\"><ns2:M>1</ns2:M></ns2:R>")},
    {"o que não é marcação volta como veio", {P::Entidades, P::QuebrasLinha}, QStringLiteral("Erro interno\n"), {}},
};

class Limpeza : public ::testing::TestWithParam<CasoLimpeza> {};

// A row with an expected text is judged as an XML tree, and a row without one as raw text. The raw
// route is needed for input that is not XML at all, such as "Erro interno" with its line break,
// which has no tree to compare.
TEST_P(Limpeza, CadaPassoNaArvore)
{
    const CasoLimpeza& c = GetParam();
    const QString r = LimparRetorno(c.entrada, c.passos);
    if (c.esperado.isEmpty()) {
        EXPECT_EQ(r, c.entrada);
        return;
    }
    // Both sides pass through the same parser and serialiser, so a mere difference in how a
    // character was escaped does not fail the row, while a lost or changed letter does. The raw
    // result is printed on failure, because the serialised form would hide such a difference.
    EXPECT_EQ(XmlDocument::parse(r).toXml(), XmlDocument::parse(c.esperado).toXml()) << r.toStdString();
}

// The sentences in nome hold blanks and accents that a gtest name cannot carry, so rows are named
// by position, starting at caso0. Inserting a row shifts the name of each row after it, which
// matters to anyone who filters tests by name.
INSTANTIATE_TEST_SUITE_P(Passos, Limpeza, ::testing::ValuesIn(kLimpezas),
                         [](const ::testing::TestParamInfo<CasoLimpeza>& i) { return "caso" + std::to_string(i.index); });

// A cut reply could look like a valid but shorter answer, so the cleaning must throw and not
// return the part it managed to read. The checks accept whatever derives from std::exception, so
// the exact exception type may change without touching this test.
TEST(LimpezaRetorno, MarcacaoQueNaoFechaEhFalhaNuncaTextoCortado)
{
    // M is still open when R closes. The cast to void states that the returned text is
    // deliberately dropped, since only the throw matters.
    EXPECT_THROW((void)LimparRetorno(QStringLiteral("<R><M>a</R>"), std::vector<P>{P::Entidades}), std::exception);
    // an entity outside the letters' names is not guessed
    EXPECT_THROW((void)LimparRetorno(QStringLiteral("<R>&nbsp;</R>"), std::vector<P>{P::Entidades}), std::exception);
    // a DTD is never taken from a reply
    EXPECT_THROW((void)LimparRetorno(QStringLiteral("<!DOCTYPE R [<!ENTITY e \"x\">]><R>&e;</R>"),
                                     std::vector<P>{P::Entidades}),
                 std::exception);
}

// The table of sequences is checked as a whole: which sequence may be empty, that no client is
// claimed twice, how many sequences exist, and then one lookup in full. The lookup key joins
// provider and version without the dot, as in "GovDigital201" for version 2.01.
TEST(LimpezaRetorno, CadaClienteTemUmaSequencia)
{
    // Shared by all sequences, not reset for each one, so a client repeated in two different
    // sequences is caught as well as one repeated within the same list.
    QSet<QString> vistos;
    int sequencias = 0;
    for (const SequenciaLimpeza& s : SequenciasLimpeza()) {
        ++sequencias;
        // Comparing two booleans checks both directions at once: a sequence without steps must
        // bear this name, and a sequence with this name must have no steps. The name is read as
        // UTF-8 because of its accent.
        EXPECT_EQ(s.quantos == 0, QString::fromUtf8(s.nome) == QStringLiteral("só o corpo")) << s.clientes;
        for (const QString& c : QString::fromLatin1(s.clientes).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            EXPECT_FALSE(vistos.contains(c)) << c.toStdString() << " em duas sequências";
            vistos.insert(c);
        }
    }
    // The total is fixed on purpose: adding, merging or removing a sequence makes this line fail,
    // and the number must then be changed knowingly.
    EXPECT_EQ(sequencias, 26);
    // The steps are copied into a vector so that both content and order are compared with the
    // expected list.
    const auto gov = SequenciaDoCliente("GovDigital201").Passos();
    EXPECT_EQ(std::vector<P>(gov.begin(), gov.end()),
              (std::vector<P>{P::Entidades, P::QuebrasLinha, P::Prefixos, P::Declaracao}));
    // A client missing from the table is an error. A silent default sequence would let a new
    // provider run with cleaning nobody chose for it.
    EXPECT_THROW((void)SequenciaDoCliente("Ninguem200"), std::exception);
}

// ---- the towns on the standard call (GovDigital, ISSCamacari, ISSLegal, ISSPortoVelho) --------------------

struct CidadePadrao {
    // Also used as the gtest instance name, so each row needs a different one made of letters and
    // digits only.
    const char* nome;
    const char* provedor;
    const char* versao;      // of the municipality table
    // Searched for inside typeid(...).name(), whose exact text depends on the compiler and may
    // carry lengths and namespaces around the class name. That is why the tests look for a
    // substring and not for equality.
    const char* classe;
    // Goes into versaoDados, and into the versao attribute as well unless cabecalhoAtributo
    // replaces it. It need not equal versao: the GovDigital201 row selects 2.01 from the table but
    // expects a header saying 2.00.
    const char* cabecalho;   // the version the header carries
    // A comma-separated list. An empty string becomes an empty list in SetUp, and together with
    // assinaRps being false it makes the emission test demand a request with no signature at all.
    const char* assinados;   // the elements whose Signature is verified (the batch, the cancellation's Pedido)
    bool assinaRps;          // each RPS signed
    // Written as a comma-separated list in document order and compared whole, so an extra child, a
    // missing one or two in swapped places all fail.
    const char* cancelamento; // the children of InfPedidoCancelamento
    bool pedeMotivo;         // the reason is required (and sent in XMotivo)
    bool autorizacao = false; // the authorisation key goes in the "Authorization" header
    // the town's own call: more lines of its table, the operations' prefix, the namespace it binds and the
    // actions' base; the header's version attribute and namespace where they differ
    const char* extra = "";
    // Bound to servicoNs in the expected envelope and also used to build the expected body, so the
    // two must be changed together. A row with prefixo "ns1" expects xmlns:ns1 declared with its
    // servicoNs.
    const char* prefixo = "nfse";
    const char* servicoNs = "http://nfse.abrasf.org.br";
    // The operation name is appended with nothing between, so the base must end with its own
    // separator: "urn:cidade:acao#" and "CancelarNfse" give "urn:cidade:acao#CancelarNfse".
    const char* acaoBase = "http://nfse.abrasf.org.br/";
    // Null means that the attribute repeats cabecalho. The rows that set it expect the version
    // without its dot, such as versao="204" beside a versaoDados of 2.04.
    const char* cabecalhoAtributo = nullptr;
    // Null means the header is declared in kNs, the namespace the tests also use for the messages.
    const char* cabecalhoNs = nullptr;
    // How the message is expected inside the body, as escaped text or as a CDATA section. It is
    // copied to cidade.forma, so it holds for all three calls of the row.
    soap::Forma forma = soap::Forma::Texto;
    bool xdNasConsultas = false;   // the queries and the cancellation also declare xmlns:xd
    const char* idAttr = "Id";     // the RPS's identifier attribute
    const char* envoltorio = "";   // the element the reply's outputXML lies in
    bool acoesMaiusculas = false;  // the action names in capitals
    bool letrasHtml = true;        // the town writes letters as HTML names (its client decodes them)
    bool semAcao = false;          // no SOAPAction at all
};

// Starts with a line break because it is glued straight after the "Versao=" line of the
// municipality table. Its service namespace and action base must stay equal to the servicoNs and
// acaoBase of the rows that use it, or those rows would compare the request with values the
// provider was never given.
constexpr const char* kTabelaNs1 = "\nHomNameSpace=urn:cidade:servico\nHomSoapAction=urn:cidade:acao#"
                                   "\nHomXMLNameSpace=http://www.abrasf.org.br/nfse.xsd"
                                   "\nProXMLNameSpace=http://www.abrasf.org.br/nfse.xsd";

// The two elements whose own Signature is checked: the batch in the emission, and Pedido in the
// cancellation. Rows that sign only the batch spell out the first name alone.
constexpr const char* kLoteECancelamento = "EnviarLoteRpsSincronoEnvio,Pedido";

// The first eight rows fill the members by position and stop at pedeMotivo or autorizacao, so a
// new member placed before those would shift their values. The later rows name their members,
// which C++ requires to be in declaration order. Anything a row leaves out falls back to the
// standard call described by the defaults in the struct.
const CidadePadrao kPadrao[] = {
    {"GovDigital200", "GovDigital", "2.00", "TZUDaNFSeProviderGovDigital200", "2.00", kLoteECancelamento, true,
     "IdentificacaoNfse,CMotivo,XMotivo", true},
    {"GovDigital201", "GovDigital", "2.01", "TZUDaNFSeProviderGovDigital201", "2.00", kLoteECancelamento, true,
     "IdentificacaoNfse,CodigoCancelamento,CMotivo,XMotivo", true},
    {"ISSCamacari", "ISSCamacari", "2.01", "TZUDaNFSeProviderISSCamacari201", "2.01", kLoteECancelamento, true,
     "IdentificacaoNfse,CodigoCancelamento", false},
    {"ISSLegal", "ISSLegal", "2.03", "TZUDaNFSeProviderISSLegal203", "2.03", "", false,
     "IdentificacaoNfse,CodigoCancelamento", false, true},
    {"ISSPortoVelho", "ISSPortoVelho", "2.00", "TZUDaNFSeProviderISSPortoVelho200", "2.00", kLoteECancelamento, true,
     "IdentificacaoNfse,CodigoCancelamento", false},
    {"PRODAUB", "PRODAUB", "2.04", "TZUDaNFSeProviderPRODAUB204", "2.04", kLoteECancelamento, true,
     "IdentificacaoNfse,CodigoCancelamento", false},
    {"RLZ203", "RLZ", "2.03", "TZUDaNFSeProviderRLZ203", "2.03", "EnviarLoteRpsSincronoEnvio", true,
     "IdentificacaoNfse,CodigoCancelamento", false},
    {"SisPMJP", "SisPMJP", "2.02", "TZUDaNFSeProviderSisPMJP202", "2.02", "EnviarLoteRpsSincronoEnvio", false,
     "IdentificacaoNfse,CodigoCancelamento", false},
    {.nome = "TaxTecnologia", .provedor = "TaxTecnologia", .versao = "2.04", .classe = "TZUDaNFSeProviderTaxTecnologia204",
     .cabecalho = "2.04", .assinados = "EnviarLoteRpsSincronoEnvio", .assinaRps = true,
     .cancelamento = "IdentificacaoNfse,CodigoCancelamento", .pedeMotivo = false, .extra = kTabelaNs1, .prefixo = "ns1",
     .servicoNs = "urn:cidade:servico", .acaoBase = "urn:cidade:acao#", .cabecalhoAtributo = "204"},
    {.nome = "Tributus", .provedor = "Tributus", .versao = "2.04", .classe = "TZUDaNFSeProviderTributus204",
     .cabecalho = "2.04", .assinados = kLoteECancelamento, .assinaRps = true,
     .cancelamento = "IdentificacaoNfse,CodigoCancelamento", .pedeMotivo = false,
     .extra = "\nHomNameSpace=https://tributus.exemplo/nfse/api/", .prefixo = "api",
     .servicoNs = "https://tributus.exemplo/nfse/api/", .acaoBase = "https://tributus.exemplo/nfse/api/",
     .forma = soap::Forma::CData, .xdNasConsultas = true, .idAttr = "id", .letrasHtml = false},
    {.nome = "Virtual", .provedor = "Virtual", .versao = "2.02", .classe = "TZUDaNFSeProviderVirtual202",
     .cabecalho = "2.02", .assinados = "", .assinaRps = false, .cancelamento = "IdentificacaoNfse,CodigoCancelamento",
     .pedeMotivo = false, .acaoBase = "http://nfse.abrasf.org.braction/awsnfsebarradogarcas.", .envoltorio = "return",
     .acoesMaiusculas = true, .letrasHtml = false},
    {.nome = "SH3", .provedor = "SH3", .versao = "2.00", .classe = "TZUDaNFSeProviderSH3200", .cabecalho = "2.00",
     .assinados = "EnviarLoteRpsSincronoEnvio", .assinaRps = false, .cancelamento = "IdentificacaoNfse,CodigoCancelamento",
     .pedeMotivo = false, .extra = "\nParams=ResponseTag:outputXML", .letrasHtml = false},
    {.nome = "Mitra", .provedor = "Mitra", .versao = "2.00", .classe = "TZUDaNFSeProviderMitra200", .cabecalho = "2.00",
     .assinados = "", .assinaRps = false, .cancelamento = "IdentificacaoNfse,CodigoCancelamento", .pedeMotivo = false,
     .prefixo = "ns2", .servicoNs = "http://www.abrasf.org.br/nfse.xsd", .envoltorio = "return", .letrasHtml = false,
     .semAcao = true},
    {.nome = "VersaTecnologia200", .provedor = "VersaTecnologia", .versao = "2.00",
     .classe = "TZUDaNFSeProviderVersaTecnologia200", .cabecalho = "2.00", .assinados = kLoteECancelamento,
     .assinaRps = true, .cancelamento = "IdentificacaoNfse,CodigoCancelamento", .pedeMotivo = false, .extra = kTabelaNs1,
     .prefixo = "ns1", .servicoNs = "urn:cidade:servico", .acaoBase = "urn:cidade:acao#"},
    {.nome = "VersaTecnologia201", .provedor = "VersaTecnologia", .versao = "2.01",
     .classe = "TZUDaNFSeProviderVersaTecnologia201", .cabecalho = "2.01", .assinados = kLoteECancelamento,
     .assinaRps = true, .cancelamento = "IdentificacaoNfse,CodigoCancelamento", .pedeMotivo = false, .extra = kTabelaNs1,
     .prefixo = "ns1", .servicoNs = "urn:cidade:servico", .acaoBase = "urn:cidade:acao#", .cabecalhoAtributo = "201",
     .cabecalhoNs = "urn:cidade:servico"},
    {.nome = "VersaTecnologia202", .provedor = "VersaTecnologia", .versao = "2.02",
     .classe = "TZUDaNFSeProviderVersaTecnologia202", .cabecalho = "2.02", .assinados = kLoteECancelamento,
     .assinaRps = true, .cancelamento = "IdentificacaoNfse,CodigoCancelamento", .pedeMotivo = false, .extra = kTabelaNs1,
     .prefixo = "ns1", .servicoNs = "urn:cidade:servico", .acaoBase = "urn:cidade:acao#", .cabecalhoAtributo = "202",
     .cabecalhoNs = "urn:cidade:servico"},
    {.nome = "VersaTecnologia204", .provedor = "VersaTecnologia", .versao = "2.04",
     .classe = "TZUDaNFSeProviderVersaTecnologia204", .cabecalho = "2.04", .assinados = "EnviarLoteRpsSincronoEnvio",
     .assinaRps = true, .cancelamento = "IdentificacaoNfse,CodigoCancelamento", .pedeMotivo = false, .extra = kTabelaNs1,
     .prefixo = "ns1", .servicoNs = "urn:cidade:servico", .acaoBase = "urn:cidade:acao#", .cabecalhoAtributo = "204"},
};

// gtest finds this function by argument-dependent lookup, so it has to live in the namespace of
// the type. Without it a failing instance would be described by a dump of the struct's bytes.
void PrintTo(const CidadePadrao& c, std::ostream* os) { *os << c.nome; }

// CidadeTeste is already a test fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would bring a second copy of gtest's Test base class.
class Padrao : public CidadeTeste, public ::testing::WithParamInterface<CidadePadrao> {
protected:
    // Turns one row into both sides of the test: the municipality table the provider is configured
    // from, and the envelope, header, bodies and actions its requests are compared with. A mistake
    // in a row therefore shows up as a mismatch with what the provider really sends.
    void SetUp() override
    {
        const CidadePadrao& c = GetParam();
        cidade.nome = c.nome;
        cidade.provedor = c.provedor;
        // For a row with extra lines this gives, for example, "Versao=2.04" followed by a line
        // break and "HomNameSpace=...". With an empty extra only the version line remains.
        cidade.extra = QStringLiteral("Versao=") + QString::fromLatin1(c.versao) + QString::fromLatin1(c.extra);
        cidade.envelope = {QStringLiteral("xmlns:%1=\"%2\"").arg(QLatin1String(c.prefixo), QLatin1String(c.servicoNs))};
        // The arguments are given out of reading order: namespace first, attribute second, version
        // third. For VersaTecnologia201 the result has versao="201", xmlns="urn:cidade:servico"
        // and versaoDados 2.01. All three go in through a single arg call, so a percent sign
        // inside a value would not be taken for a placeholder.
        cidade.cabecalho = QStringLiteral("<cabecalho versao=\"%2\" xmlns=\"%1\"><versaoDados>%3</versaoDados></cabecalho>")
                               .arg(c.cabecalhoNs ? QString::fromLatin1(c.cabecalhoNs) : kNs,
                                    QString::fromLatin1(c.cabecalhoAtributo ? c.cabecalhoAtributo : c.cabecalho),
                                    QString::fromLatin1(c.cabecalho));
        // Splitting an empty string would otherwise yield one empty name, and the signature check
        // would look for an element without a name. Skipping empty parts gives a truly empty list.
        cidade.assinados = QString::fromLatin1(c.assinados).split(QLatin1Char(','), Qt::SkipEmptyParts);
        cidade.forma = c.forma;
        // Fills one expected call. The index picks the storage in textos and also tells the
        // emission, index 0, from the two later calls.
        const auto chamada = [&](Chamada& ch, int i, const char* servico, const char* operacao) {
            textos[i][0] = corpoPadrao(operacao, c.prefixo).toStdString();
            // Only the operation is put in capitals, never the base in front of it. A row with
            // semAcao expects an empty action whatever its base says.
            textos[i][1] = c.semAcao ? std::string() : c.acaoBase + (c.acoesMaiusculas ? QString::fromLatin1(operacao).toUpper().toStdString()
                                                          : std::string(operacao));
            // The pointers come from strings stored in the fixture, not from temporaries, so they
            // remain valid for the whole test as long as textos is not written again.
            ch = {servico, textos[i][1].c_str(), textos[i][0].c_str()};
            // The emission is left out, as the extra declaration is expected only from the queries
            // and the cancellation. The list begins with the town's own binding, so the call
            // expects both namespaces and in this order.
            if (c.xdNasConsultas && i > 0)
                ch.envelope = QStringList{cidade.envelope.first(),
                                          QStringLiteral("xmlns:xd=\"http://www.w3.org/2000/09/xmldsig#\"")};
        };
        // The first name is the service as the local server files its requests, the second the
        // SOAP operation on the wire. They differ, for instance ConsultarNFSeRps against
        // ConsultarNfsePorRps, and servidor.responder and servidor.pedidos want the first.
        chamada(emitir, 0, "RecepcionarSincrono", "RecepcionarLoteRpsSincrono");
        chamada(porRps, 1, "ConsultarNFSeRps", "ConsultarNfsePorRps");
        chamada(cancelar, 2, "CancelarNFSe", "CancelarNfse");
        // Comes last because it configures the component from cidade, which has to be complete by
        // then.
        escolher(cidade);
    }

    // Cancels note 301, the number the emission test reads from the town's answer, with code "2"
    // and the reason given. An empty reason is passed on as it is, which lets a test see the
    // refusal of the towns that demand one.
    void cancelarNota(const QString& motivo)
    {
        TInfCancelamento c;
        c.NumeroNFSe = QStringLiteral("301");
        c.CodCancelamento = QStringLiteral("2");
        c.MotCancelamento = motivo;
        c.CodMunicipio = kMunicipio;
        nfse.CancelarNFSe(c);
    }

    // Kept as a member because the checks of the request, the signatures and the saved RPS need
    // the same description that configured the provider.
    Cidade cidade;
    Chamada emitir, porRps, cancelar;
    std::string textos[3][2]; // the body and the action of each call

    // The town's answer of the operation, its outputXML in the row's wrapper.
    QString resposta(const char* operacao, const QString& original) const
    {
        // Works on a copy, since the letters may be replaced. Towns with letrasHtml set get the
        // document with its HTML names and must decode them in the cleaning; the others get real
        // letters.
        QString documento = original;
        // Only these four names are replaced. If a shared test document gains another HTML letter,
        // it has to be added here, or the rows without HTML decoding would receive an entity their
        // cleaning does not know.
        if (!GetParam().letrasHtml)
            for (const auto& [e, c] : {std::pair{"&atilde;", "ã"}, {"&ccedil;", "ç"}, {"&aacute;", "á"}, {"&uacute;", "ú"}})
                documento.replace(QLatin1String(e), QString::fromUtf8(c));
        const QString envoltorio = QString::fromLatin1(GetParam().envoltorio);
        if (envoltorio.isEmpty())
            return padrao(operacao, documento);
        // The document is escaped, so it travels as the text of outputXML and has to be unescaped
        // before it can be read. One arg call fills all the places, so a percent sequence within
        // the document is left alone.
        return QStringLiteral("<%1Response><%2><outputXML>%3</outputXML></%2></%1Response>")
            .arg(QLatin1String(operacao), envoltorio, documento.toHtmlEscaped());
    }
};

// One note goes through its whole life: emitted, found again by its RPS, cancelled. At each step
// the answer is registered with the server before the call, then the errors are asserted before
// the results are read, and finally the request that was sent is compared with the row.
TEST_P(Padrao, EmissaoConsultaPorRpsECancelamentoNaChamadaPadrao)
{
    // Proves that provider and version in the table selected the intended class. Without this a
    // fallback to a neighbouring version could still pass much of what follows.
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String(GetParam().classe)), -1);
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resposta("RecepcionarLoteRpsSincrono", comNota("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    // An assertion that stops the test: with errors present the note was not filled, and the
    // checks below would only repeat the same failure less clearly.
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // The accented letters and the ampersand must come back decoded exactly once. Decoding too
    // little would leave "&amp;" in the text, and this comparison would show it.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, QStringLiteral("Revisão & peças"));
    conferirPedido(cidade, emitir, e.ArquivoEnvio);
    conferirAssinaturas(cidade, e.ArquivoEnvio);
    // The XPath picks the Signature beside each declaration in ListaRps, not the batch's own.
    // xmlsec1 has no DTD here that says which attribute is an identifier, so --id-attr names it;
    // without that the reference in the signature could not be resolved. One row uses "id" in
    // small letters, hence the parameter.
    if (GetParam().assinaRps) {
        EXPECT_EQ(errosAssinatura(e.ArquivoEnvio, QStringLiteral("//*[local-name()='ListaRps']/*/*[local-name()='Signature']"),
                                  {QStringLiteral("--id-attr:%1 %2:InfDeclaracaoPrestacaoServico")
                                       .arg(QLatin1String(GetParam().idAttr), kNs)})
                      .toStdString(),
                  std::string());
    } else if (cidade.assinados.isEmpty()) {
        // Reached only when neither the RPS nor the batch is to be signed. A town that signs the
        // batch but not each RPS, such as the SH3 row, falls in neither branch and is covered by
        // conferirAssinaturas alone.
        EXPECT_FALSE(e.ArquivoEnvio.contains(QLatin1String("Signature")));
    }
    // For towns without an authorisation key the expected value is empty, so the test also fails
    // if the key is sent to a town that did not ask for it.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).last().cabecalho("Authorization"),
              GetParam().autorizacao ? QByteArray(kChaveAutorizTeste) : QByteArray());
    conferirRpsSalvo(cidade);

    // The emitted note is dropped and a fresh RPS 7 put in its place, so the query starts from a
    // note that does not yet carry the town's answer.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta("ConsultarNfsePorRps", comNota("ConsultarNfseRpsResposta")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    conferirPedido(cidade, porRps, r.ArquivoEnvio);

    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, resposta("CancelarNfse", cancelada()));
    // The reason is chosen to break careless writing: the ampersand and angle brackets would
    // damage element text, and "]]>" would end a CDATA section early in the rows that send the
    // message that way.
    cancelarNota(QStringLiteral("Emitida em dobro & <errada> ]]> \"x\""));
    const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
    ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
    EXPECT_TRUE(x.Sucesso);
    conferirPedido(cidade, cancelar, x.ArquivoEnvio);
    conferirAssinaturas(cidade, x.ArquivoEnvio);
    // The parsed tree is kept in the fixture's documento and not in a temporary, so it outlives
    // the nodes taken from it below.
    documento = XmlDocument::parse(x.ArquivoEnvio);
    const XmlNode inf = documento.root()
                            .childByLocalName(QStringLiteral("Pedido"))
                            .childByLocalName(QStringLiteral("InfPedidoCancelamento"));
    EXPECT_EQ(filhos(inf), QString::fromLatin1(GetParam().cancelamento));
    if (GetParam().pedeMotivo) {
        EXPECT_EQ(inf.childByLocalName(QStringLiteral("CMotivo")).text(), QStringLiteral("2"));
        // text() gives the value with its XML escapes undone, so equality with the typed reason
        // shows that it was escaped once and not twice.
        EXPECT_EQ(inf.childByLocalName(QStringLiteral("XMotivo")).text(),
                  QStringLiteral("Emitida em dobro & <errada> ]]> \"x\""));
    }
    // Placed at the end so that the files saved by all three calls are there to be searched.
    conferirSemSegredos();
}

// Three failures in a row on the same component: a refusal by the town, a page in place of a
// reply, and a cancellation stopped before it is sent. None may leave Sucesso set or pass without
// an error.
TEST_P(Padrao, RecusaPaginaHtmlECancelamentoSemMotivo)
{
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resposta("RecepcionarLoteRpsSincrono", recusa("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ConferirRecusa(e);

    // The page arrives with status 503 and is not a SOAP answer. The test asks only for a failure
    // with at least one error, leaving code and wording free.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>503 Indisponível</title></head></html>"), 503);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);

    // From here on the test concerns only towns that demand a reason; for the others a
    // cancellation without one is not an error to look for.
    if (!GetParam().pedeMotivo)
        return;
    // The number of requests is taken before the call and compared after it, which proves that the
    // refusal came from the component itself and not from the server.
    const qsizetype antes = servidor.pedidos(QStringLiteral("CancelarNFSe")).size();
    cancelarNota({});
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("CancelarNFSe")).size(), antes);
    conferirSemSegredos();
}

// The town recorded the RPS but its answer never came: the query by RPS gives the note, and nothing is
// sent twice.
TEST_P(Padrao, RespostaPerdidaResolvidaPelaConsultaPorRps)
{
    // The reply handed over is the one for the query by RPS. The named service is the one whose
    // answer gets lost, so no reply is prepared for it here.
    RespostaPerdida(*this, "RecepcionarSincrono", resposta("ConsultarNfsePorRps", comNota("ConsultarNfseRpsResposta")));
}

// The service's place, country and reform codes; the PIS/COFINS situation only with a PIS or COFINS value,
// its withholding kind only where the code asks for one; no code of our choosing.
TEST_P(Padrao, ServicoEValoresDoRpsDaGovDigital)
{
    // Runs for both rows of this provider and is reported as skipped for the rest, so those rows
    // do not count as having been checked.
    if (QLatin1String(GetParam().provedor) != QLatin1String("GovDigital"))
        GTEST_SKIP() << "GovDigital's own groups";
    // n and r refer to the note held by the component, so each change below is seen by the next
    // GerarXML and, at the end, by Emitir.
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    TNFSe& r = n.NFSe();
    r.Servico.CodigoPais = 1058;
    r.Servico.CodigoNBS = QStringLiteral("115022000");
    r.Servico.INDOP = QStringLiteral("100301");
    r.Servico.cClassTrib = QStringLiteral("000001");
    n.GerarXML();
    documento = XmlDocument::parse(n.XmlRps);
    XmlNode servico = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                          .childByLocalName(QStringLiteral("Servico"));
    ASSERT_TRUE(bool(servico)) << n.XmlRps.toStdString();
    // Only the tail of Servico is compared, because the codes under test are written last and the
    // earlier children do not matter here. The children are printed on failure, as a bare false
    // would not say which one is out of place.
    EXPECT_TRUE(filhos(servico).endsWith(QStringLiteral("MunicipioPrestacao,PaisPrestacao,CodigoNBS,CIndOp,CClassTribReg")))
        << filhos(servico).toStdString();
    // The comparison is case-sensitive: CodigoNBS is expected and the other spelling must not
    // appear beside it.
    EXPECT_FALSE(filhos(servico).contains(QStringLiteral("CodigoNbs")));
    // No PIS or COFINS value has been set yet, so the situation code must be absent. The loop
    // further down shows the same element once a value exists.
    EXPECT_FALSE(filhos(servico.childByLocalName(QStringLiteral("Valores"))).contains(QStringLiteral("CST")));

    r.Servico.CodigoPais = 840;
    n.GerarXML();
    documento = XmlDocument::parse(n.XmlRps);
    servico = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                  .childByLocalName(QStringLiteral("Servico"));
    // Only the country code changed, from 1058 to 840, and CClassTribReg is no longer written
    // after CIndOp although cClassTrib is still filled in the note.
    EXPECT_TRUE(filhos(servico).endsWith(QStringLiteral("PaisPrestacao,CodigoNBS,CIndOp"))) << filhos(servico).toStdString();

    struct {
        TCSTPis cst;
        const char* esperado;
    } casos[] = {{TCSTPis::cstPis01, "CST,TpRetPisCofins"}, {TCSTPis::cstPis08, "CST"}};
    // Both cases set the same PIS value and the same withholding kind, so the only cause of the
    // difference is the situation code: 01 brings TpRetPisCofins along, 08 leaves CST as the last
    // element.
    for (const auto& c : casos) {
        r.Servico.Valores.ValorPis = Decimal::parse(QStringLiteral("0.65"));
        r.Servico.Valores.CSTPis = c.cst;
        r.Servico.Valores.tpRetPisCofins = TtpRetPisCofins::trpcNaoRetido;
        n.GerarXML();
        documento = XmlDocument::parse(n.XmlRps);
        const XmlNode valores = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                                    .childByLocalName(QStringLiteral("Servico"))
                                    .childByLocalName(QStringLiteral("Valores"));
        EXPECT_TRUE(filhos(valores).endsWith(QLatin1String(c.esperado))) << filhos(valores).toStdString();
        // trpcNaoRetido is written as "2". The check is limited to code 01, as the element does
        // not exist for 08.
        if (c.cst == TCSTPis::cstPis01)
            EXPECT_EQ(valores.childByLocalName(QStringLiteral("TpRetPisCofins")).text(), QStringLiteral("2"));
    }

    // a PIS value without any code is refused before anything is signed or sent
    r.Servico.Valores.CSTPis = TCSTPis::cstPisVazio;
    // The two places a situation code could come from are emptied together, while the PIS value of
    // 0.65 set in the loop is still there. Clearing only one would not create the case of a value
    // without a code.
    r.Servico.Valores.tribFed.CST = TCST::cstVazio;
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    // The failure of writing the XML must surface as an error of the response, with CST named in
    // its description so the user knows what to fill in.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X800")});
    EXPECT_TRUE(nfse.WebService().Emite.Erros[0].Descricao.contains(QLatin1String("CST")));
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cidades, Padrao, ::testing::ValuesIn(kPadrao),
                         [](const ::testing::TestParamInfo<CidadePadrao>& i) { return std::string(i.param.nome); });

// For tests that concern one provider and its peculiarities. Those that need further lines in the
// municipality table build their own Cidade and call escolher directly.
class Avulsa : public CidadeTeste {
protected:
    void escolherCidade(const char* provedor)
    {
        Cidade c;
        c.nome = provedor;
        c.provedor = provedor;
        escolher(c);
    }
};

// PRODAUB's identifiers: the declaration's, its signature's (what follows the first "_") and the
// cancellation's.
TEST_F(Avulsa, PRODAUBIdentificadores)
{
    // The expected identifiers are built from the RPS itself: number 457 and series B give
    // "ID_457B1".
    escolherCidade("PRODAUB");
    TNotaFiscal& n = novaNota(QStringLiteral("457"));
    n.NFSe().IdentificacaoRps.Serie = QStringLiteral("B");
    // A refusal is enough as the answer, since the test reads only the request, and that is kept
    // in ArquivoEnvio whatever the town replies.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       padrao("RecepcionarLoteRpsSincrono", recusa("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    documento = XmlDocument::parse(nfse.WebService().Emite.ArquivoEnvio);
    const XmlNode rps = documento.root().childByLocalName(QStringLiteral("LoteRps"))
                            .childByLocalName(QStringLiteral("ListaRps"))
                            .childByLocalName(QStringLiteral("Rps"));
    EXPECT_EQ(rps.childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico")).attribute(QStringLiteral("Id")),
              QStringLiteral("ID_457B1"));
    // This identifier sits on SignatureValue and not on Signature. Taking what follows the first
    // underscore of "ID_457B1" and putting it behind "ID_ASSINATURA_" gives "ID_ASSINATURA_457B1".
    EXPECT_EQ(rps.childByLocalName(QStringLiteral("Signature"))
                  .childByLocalName(QStringLiteral("SignatureValue"))
                  .attribute(QStringLiteral("Id")),
              QStringLiteral("ID_ASSINATURA_457B1"));
    EXPECT_TRUE(bool(documento.root().childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("Prestador"))));

    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, padrao("CancelarNfse", cancelada()));
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("4570");
    c.CodCancelamento = QStringLiteral("1");
    c.CodMunicipio = kMunicipio;
    nfse.CancelarNFSe(c);
    documento = XmlDocument::parse(nfse.WebService().CancelaNFSe.ArquivoEnvio);
    // Here the identifier comes from the number of the note being cancelled, 4570, and not from
    // the RPS number 457. The two numbers differ so that a mix-up would be noticed.
    EXPECT_EQ(documento.root().childByLocalName(QStringLiteral("Pedido"))
                  .childByLocalName(QStringLiteral("InfPedidoCancelamento"))
                  .attribute(QStringLiteral("Id")),
              QStringLiteral("ID_PEDIDO_CANCELAMENTO_4570"));
}

// SisPMJP writes the ISS value only where the town charges it; the item as digits without a leading zero.
TEST_F(Avulsa, SisPMJPValorIssPeloRegime)
{
    escolherCidade("SisPMJP");
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // "01.07" loses its dot and then its leading zero, which leaves "107".
    n.NFSe().Servico.ItemListaServico = QStringLiteral("01.07");
    using R = TnfseRegimeEspecialTributacao;
    // The first two rows share a regime and differ only in OptanteSimplesNacional, yet expect
    // opposite results; the second and third share the option and differ in the regime. Neither
    // field decides alone, so a rule that looks at just one of them fails here.
    const struct {
        TnfseSimNao optante;
        R regime;
        bool comIss;
    } casos[] = {{TnfseSimNao::snNao, R::retMicroempresarioEmpresaPP, true},
                 {TnfseSimNao::snSim, R::retMicroempresarioEmpresaPP, false},
                 {TnfseSimNao::snSim, R::retMicroempresaMunicipal, true},
                 {TnfseSimNao::snNao, R::retNenhum, false}};
    for (const auto& c : casos) {
        n.NFSe().OptanteSimplesNacional = c.optante;
        n.NFSe().RegimeEspecialTributacao = c.regime;
        n.GerarXML();
        documento = XmlDocument::parse(n.XmlRps);
        const XmlNode servico = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                                    .childByLocalName(QStringLiteral("Servico"));
        // A child that is not there yields an empty node that converts to false, so presence can
        // be compared directly with the expected flag. The regime is printed to tell which case
        // failed.
        EXPECT_EQ(bool(servico.childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("ValorIss"))),
                  c.comIss)
            << int(c.regime);
        EXPECT_EQ(servico.childByLocalName(QStringLiteral("ItemListaServico")).text(), QStringLiteral("107"));
    }
}

// The 2.04 pattern of TaxTecnologia and VersaTecnologia: Servico in its order with IdentifNaoExigibilidade,
// the IBS/CBS group only when the town asks and the note has such data, the withholding party's codes.
TEST_F(Avulsa, Servico204IbsCbsERetencao)
{
    // Both providers run in the same fixture, so each turn configures the component anew and
    // clears the notes of the turn before. SCOPED_TRACE adds the provider's name to any failure,
    // since the line numbers are the same for both.
    for (const char* provedor : {"TaxTecnologia", "VersaTecnologia"}) {
        SCOPED_TRACE(provedor);
        Cidade c;
        c.nome = provedor;
        c.provedor = provedor;
        // The group has to be asked for in Params. The checks below then show that asking is not
        // enough while the note has no data for it.
        c.extra = QStringLiteral("Versao=2.04\nParams=GerarGrupoIBSCBS:1") + QString::fromLatin1(kTabelaNs1);
        escolher(c);
        nfse.NotasFiscais().Clear();
        TNotaFiscal& n = novaNota(QStringLiteral("7"));
        n.NFSe().Servico.CodigoNBS = QStringLiteral("115022000");
        n.NFSe().Servico.CodigoServicoNacional = QStringLiteral("010101");
        // Writes the XML again at every call, so each use sees the note as it stands at that
        // moment. The tree it leaves in documento replaces the earlier one, which is why nodes
        // from an earlier call are not used after a later one.
        const auto inf = [&] {
            n.GerarXML();
            documento = XmlDocument::parse(n.XmlRps);
            return documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
        };
        const XmlNode servico = inf().childByLocalName(QStringLiteral("Servico"));
        EXPECT_EQ(filhos(servico), QStringLiteral("Valores,IssRetido,ResponsavelRetencao,ItemListaServico,CodigoCnae,"
                                                  "CodigoNbs,Discriminacao,CodigoMunicipio,ExigibilidadeISS,"
                                                  "IdentifNaoExigibilidade"));
        EXPECT_EQ(servico.childByLocalName(QStringLiteral("IdentifNaoExigibilidade")).text(), QStringLiteral("0"));
        // With the group requested but no data in the note, IncentivoFiscal is still the last
        // element, so no empty group is written.
        EXPECT_EQ(inf().childElements().last().localName(), QStringLiteral("IncentivoFiscal"));
        // The recipient's name alone counts as data and makes the group appear, after
        // IncentivoFiscal.
        n.NFSe().IBSCBS.dest.xNome = QStringLiteral("Destinatário");
        EXPECT_EQ(inf().childElements().last().localName(), QStringLiteral("IBSCBS"));
        EXPECT_EQ(documento.root().namespaceUri(), kNs);
        // an unknown code of the withholding party is no party, never the taker
        bool ok = true;
        // ok starts as true so that finding it false proves the conversion reported the unknown
        // code "3".
        EXPECT_EQ(nfse.Provider()->StrToResponsavelRetencao(ok, QStringLiteral("3")), TnfseResponsavelRetencao::rtNenhum);
        EXPECT_FALSE(ok);
        // The intermediary has no code in this pattern, so the conversion returns an empty text
        // and does not borrow the code of another party. The provider of the service is "2".
        EXPECT_EQ(nfse.Provider()->ResponsavelRetencaoToStr(TnfseResponsavelRetencao::rtIntermediario), QString());
        EXPECT_EQ(nfse.Provider()->ResponsavelRetencaoToStr(TnfseResponsavelRetencao::rtPrestador), QStringLiteral("2"));
        EXPECT_FALSE(nfse.Provider()->GetSchemaPath().contains(QLatin1Char('\\')));
    }
}

// 2.01 writes the withheld ISS where the ISS value is empty, and the note keeps its own values.
TEST_F(Avulsa, VersaTecnologia201IssRetidoSoNoDocumento)
{
    Cidade c;
    c.nome = "VersaTecnologia201";
    c.provedor = "VersaTecnologia";
    c.extra = QStringLiteral("Versao=2.01") + QString::fromLatin1(kTabelaNs1);
    escolher(c);
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // An ISS value of zero beside a withheld 5.00 is the case in which the writer substitutes one
    // for the other.
    n.NFSe().Servico.Valores.ValorIss = Decimal();
    n.NFSe().Servico.Valores.ValorIssRetido = Decimal::parse(QStringLiteral("5.00"));
    n.GerarXML();
    documento = XmlDocument::parse(n.XmlRps);
    const XmlNode valores = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                                .childByLocalName(QStringLiteral("Servico"))
                                .childByLocalName(QStringLiteral("Valores"));
    EXPECT_EQ(valores.childByLocalName(QStringLiteral("ValorIss")).text(), QStringLiteral("5.00"));
    // The substitution belongs to the document only. If the writer stored 5.00 back into the note,
    // a second writing or a later total would work with a value the user never entered.
    EXPECT_TRUE(n.NFSe().Servico.Valores.ValorIss.isZero());
    EXPECT_TRUE(bool(documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                         .childByLocalName(QStringLiteral("TomadorServico"))));
}

// Tributus' key is the token of the address: trimmed, required, and never shown by the error events.
TEST_F(Avulsa, TributusTokenNoEnderecoSemMostrarAChave)
{
    Cidade c;
    c.nome = "Tributus";
    c.provedor = "Tributus";
    c.extra = QStringLiteral("HomNameSpace=https://tributus.exemplo/nfse/api/");
    escolher(c);
    // Blanks are put around the key to show that they are removed; with them the token in the
    // address would differ from the key the town issued.
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz = QStringLiteral("  ") + QString::fromLatin1(kChaveAutorizTeste) + u' ';
    QString mostrada;
    // Records the address exactly as the event hands it to the application, which is where it
    // could reach a log or a screen. The signature must match the event's, so the parameters not
    // needed here are left unnamed.
    nfse.OnTransmitError = [&](int, int, const QString& url, const QByteArray&, const QString&, bool&, bool&) {
        mostrada = url;
    };
    novaNota(QStringLiteral("7"));
    // The connection is broken on purpose, because the event under test is raised only when the
    // transmission fails.
    servidor.derrubar(QStringLiteral("RecepcionarSincrono"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_TRUE(mostrada.endsWith(QLatin1String("?tokenAuth=****"))) << mostrada.toStdString();
    EXPECT_FALSE(mostrada.contains(QLatin1String(kChaveAutorizTeste)));
    // The key must be missing from the error text as well, not only from the address given to the
    // event.
    EXPECT_EQ(primeiroErro(nfse.WebService().Emite).find(kChaveAutorizTeste), std::string::npos);
    // The request did reach the server once and was not repeated by itself after the failure. An
    // automatic retry could make the town issue the note twice.
    ASSERT_EQ(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size(), 1);
    conferirSemSegredos();

    // With the key removed, the same emission stops with X119 and the server's count stays at 1,
    // so the check runs before the connection is opened.
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz.clear();
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X119")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size(), 1);
}

// A town's section without the service's namespace: every call refused before anything goes, never an
// undeclared "api:" prefix nor a bare action.
TEST_F(Avulsa, TributusSemNamespaceNadaEnvia)
{
    Cidade c;
    c.nome = "Tributus";
    c.provedor = "Tributus";
    // No extra line is given, so the table has no HomNameSpace. The body prefix and the action
    // both depend on it, hence one error, X138, for the emission, the cancellation and the query
    // alike.
    escolher(c);
    novaNota(QStringLiteral("7"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X138")});
    TInfCancelamento k;
    k.NumeroNFSe = QStringLiteral("301");
    k.CodCancelamento = QStringLiteral("1");
    nfse.CancelarNFSe(k);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X138")});
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X138")});
    // Called without a service name, so it covers the requests of all services and not just the
    // three tried here.
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

// No call goes out without the key the town demands.
TEST_F(Avulsa, ISSLegalSemChaveDeAutorizacaoNadaEnvia)
{
    escolherCidade("ISSLegal");
    // The key is cleared after the town is chosen, so the provider is in place and only the
    // credential is missing.
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz.clear();
    novaNota(QStringLiteral("7"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X119")});
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

// The town's own regime codes: no "5", "1" is the monthly movement; a regime it has no code for is refused.
TEST_F(Avulsa, ISSPortoVelhoRegimeNosCodigosDaCidade)
{
    escolherCidade("ISSPortoVelho");
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // Sets the regime, writes the RPS and returns the code found. A missing element gives a text
    // of its own, since otherwise it could not be told from an element that is present but empty.
    const auto regime = [&](TnfseRegimeEspecialTributacao r) {
        n.NFSe().RegimeEspecialTributacao = r;
        n.GerarXML();
        documento = XmlDocument::parse(n.XmlRps);
        const XmlNode e = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                              .childByLocalName(QStringLiteral("RegimeEspecialTributacao"));
        return e ? e.text() : QStringLiteral("(sem elemento)");
    };
    EXPECT_EQ(regime(TnfseRegimeEspecialTributacao::retMicroempresarioIndividual), QStringLiteral("7"));
    EXPECT_EQ(regime(TnfseRegimeEspecialTributacao::retMovimentoMensal), QStringLiteral("1"));
    // With no regime the element is still written, only without content. Qt treats a null and an
    // empty QString as equal, so the comparison holds for an empty element but not for the marker
    // text.
    EXPECT_EQ(regime(TnfseRegimeEspecialTributacao::retNenhum), QString());
    bool ok = true;
    (void)nfse.Provider()->StrToRegimeEspecialTributacao(ok, QStringLiteral("5"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(nfse.Provider()->RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao::retISSQNSociedade),
              QStringLiteral("9 - ISSQN de Sociedade de Profissionais PJ"));
    // A regime without a code in this town must stop the emission with X800. Writing an empty
    // element here would declare the note as having no regime at all.
    n.NFSe().RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retLucroReal;
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X800")});
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

class GovDigital201 : public CidadeTeste {};

// The event's activity follows IncentivoFiscal: its id, or else its address (a foreign one in EndExt).
TEST_F(GovDigital201, AtividadeDoEvento)
{
    Cidade c;
    c.nome = "GovDigital";
    c.provedor = "GovDigital";
    c.extra = QStringLiteral("Versao=2.01");
    escolher(c);
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    TEvento& ev = n.NFSe().Servico.Evento;
    // Writes the RPS again and returns the event's element as it then is, or an empty node. Each
    // call replaces documento, so a node from an earlier call must not be kept across the next.
    const auto atividade = [&] {
        n.GerarXML();
        documento = XmlDocument::parse(n.XmlRps);
        const XmlNode inf = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
        return inf.childByLocalName(QStringLiteral("AtvEvento"));
    };
    // A note without event data has no AtvEvento, so ordinary services are not sent with an empty
    // group.
    EXPECT_FALSE(bool(atividade()));
    ev.xNome = QStringLiteral("Feira & Mostra");
    ev.dtIni = QDateTime(QDate(2025, 4, 1), QTime(0, 0));
    ev.dtFim = QDateTime(QDate(2025, 4, 3), QTime(0, 0));
    ev.idAtvEvt = QStringLiteral("EV-1");
    // The identifier stands in place of an address, so no Endereco follows it.
    EXPECT_EQ(filhos(atividade()), QStringLiteral("Nome,DataInicio,DataFim,IdAtvEv"));
    // The note holds a date with a time of midnight, and only the date part is written.
    EXPECT_EQ(atividade().childByLocalName(QStringLiteral("DataInicio")).text(), QStringLiteral("2025-04-01"));
    // Emptying the identifier is what moves the writer to the address; the name and the two dates
    // stay as set above.
    ev.idAtvEvt.clear();
    ev.Endereco.Endereco = QStringLiteral("Av. Central");
    ev.Endereco.Numero = QStringLiteral("1");
    ev.Endereco.Bairro = QStringLiteral("Centro");
    ev.Endereco.CodigoMunicipio = QStringLiteral("9999999");
    ev.Endereco.CodigoPais = 840;
    ev.Endereco.UF = QStringLiteral("Florida");
    ev.Endereco.CEP = QStringLiteral("33101");
    ev.Endereco.xMunicipio = QStringLiteral("Miami");
    // Taken once and used for both checks, so the two look at the same writing of the RPS.
    const XmlNode end = atividade().childByLocalName(QStringLiteral("Endereco"));
    EXPECT_EQ(filhos(end), QStringLiteral("Endereco,Numero,Bairro,CodigoMunicipio,Uf,CodigoPais,EndExt"));
    // The three children carry the postal code, the city and the state that were typed freely:
    // 33101, Miami and Florida.
    EXPECT_EQ(filhos(end.childByLocalName(QStringLiteral("EndExt"))),
              QStringLiteral("CodigoEndPost,CidadeExterior,EstProvRegExterior"));
    // The country remains 840 and the city 9999999. With the state emptied and a postal code of
    // eight digits, the address ends in CodigoPais and Cep, without EndExt.
    ev.Endereco.UF.clear();
    ev.Endereco.CEP = QStringLiteral("30110000");
    EXPECT_TRUE(filhos(atividade().childByLocalName(QStringLiteral("Endereco"))).endsWith(QStringLiteral("CodigoPais,Cep")));
}

TEST_F(GovDigital201, OutraVersaoNaoTemProvedor)
{
    // Configures the server's table directly, because the town is expected to end up without a
    // provider and the usual setup is meant for one that works.
    servidor.configurar(nfse, servidor.tabelaMunicipio(kMunicipio, QStringLiteral("Belo Horizonte"), QStringLiteral("MG"),
                                                        QStringLiteral("GovDigital"), QStringLiteral("Versao=2.02")));
    // The municipality is chosen after the table is loaded, since the provider is looked up from
    // that table.
    nfse.Configuracoes().Geral().SetCodigoMunicipio(kMunicipio);
    // A version without a class yields a null provider and not the nearest version. Code that asks
    // for the provider has to be ready for this.
    EXPECT_EQ(nfse.Provider(), nullptr);
}

// ---- HM2 -------------------------------------------------------------------------------------------------

class HM2 : public CidadeTeste {
protected:
    // Describes a town that speaks JSON over HTTP and not SOAP, so there is neither envelope nor
    // header to expect. No version is given in the table, and the first test shows that the 2.03
    // class is then chosen.
    void SetUp() override
    {
        cidade.nome = "HM2";
        cidade.provedor = "HM2";
        cidade.contentType = QStringLiteral("application/json");
        cidade.transporte = Transporte::Json;
        escolher(cidade);
    }

    // The town's JSON answer: its messages and, when given, the NFS-e gzip + Base64.
    static QString resposta(const QString& nfse, const QJsonObject& mensagens = {})
    {
        // Starts from the messages and adds the fixed fields, so a message object that used one of
        // these three names would be overwritten. The key in chaveAcesso is the value the emission
        // test expects in Link.
        QJsonObject o = mensagens;
        o.insert(QStringLiteral("dataHoraProcessamento"), QStringLiteral("2025-03-05T10:02:00-03:00"));
        o.insert(QStringLiteral("idDps"), QStringLiteral("DPS31062002112223330001810000100000000000000007"));
        o.insert(QStringLiteral("chaveAcesso"), QStringLiteral("31062002211222333000181000000000000301250312345678"));
        // the document itself is plain XML, its letters as characters
        QString doc = nfse;
        doc.replace(QStringLiteral("&atilde;"), QStringLiteral("ã")).replace(QStringLiteral("&ccedil;"), QStringLiteral("ç"));
        // Without a note the field is left out altogether, not sent empty. This is how the tests
        // build an answer in which the town returns only messages, or nothing.
        if (!nfse.isEmpty())
            o.insert(QStringLiteral("nfseXmlGZipB64"), testing::FakeServidorMunicipal::documentoNacional(doc));
        return QString::fromUtf8(QJsonDocument(o).toJson());
    }
    QJsonObject corpo(const char* servico)
    {
        // Returns the JSON of the latest request. There must have been at least one to that
        // service, since last() may not be used on an empty list.
        return QJsonDocument::fromJson(servidor.pedidos(QString::fromLatin1(servico)).last().corpo).object();
    }
    static QString notaComTributacao()
    {
        // Adds the national taxation fields right after ExigibilidadeISS, so the reading of the
        // answer can be checked for values that the shared test note does not contain.
        QString n = notaDaCidade();
        n.replace(QStringLiteral("</ExigibilidadeISS>"), QStringLiteral("</ExigibilidadeISS><cTribNac>010101</cTribNac>"
                                                                         "<tribISSQN>2</tribISSQN><tpImunidade>3</tpImunidade>"));
        return n;
    }

    Cidade cidade;
};

TEST_F(HM2, LoteEmJsonENotaDevolvidaEmGzipCarregada)
{
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderHM2203")), -1);
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Json, resposta(notaComTributacao()));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_TRUE(e.Sucesso);
    // The answer gives the time with the offset -03:00, which is -3 * 3600 = -10800 seconds.
    // QDateTime compares moments, so the result does not depend on the time zone of the machine
    // running the test.
    EXPECT_EQ(e.Data, QDateTime(QDate(2025, 3, 5), QTime(10, 2), QTimeZone(-3 * 3600)));
    EXPECT_EQ(e.Link, QStringLiteral("31062002211222333000181000000000000301250312345678"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    EXPECT_TRUE(p.contentType.startsWith("application/json"));
    EXPECT_TRUE(p.soapAction.isEmpty());
    // the batch, quotes and all, is one JSON text holding the signed XML
    QJsonParseError falha{};
    const QJsonObject o = QJsonDocument::fromJson(p.corpo, &falha).object();
    ASSERT_EQ(falha.error, QJsonParseError::NoError) << p.corpo.toStdString();
    // keys() is compared whole, so nothing may travel beside the batch.
    EXPECT_EQ(o.keys(), QStringList{QStringLiteral("xml")});
    const QString lote = o.value(QStringLiteral("xml")).toString();
    documento = XmlDocument::parse(lote);
    EXPECT_EQ(documento.root().localName(), QStringLiteral("EnviarLoteRpsEnvio"));
    EXPECT_EQ(documento.root().childByLocalName(QStringLiteral("LoteRps")).attribute(QStringLiteral("versao")).value_or(QString()),
              QStringLiteral("2.03"));
    EXPECT_EQ(errosAssinatura(lote, QStringLiteral("//*[local-name()='ListaRps']/*/*[local-name()='Signature']"),
                              {QStringLiteral("--id-attr:Id %1:InfDeclaracaoPrestacaoServico").arg(kNs)})
                  .toStdString(),
              std::string());
    const XmlNode servico = documento.root().childByLocalName(QStringLiteral("LoteRps"))
                                .childByLocalName(QStringLiteral("ListaRps"))
                                .childByLocalName(QStringLiteral("Rps"))
                                .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                                .childByLocalName(QStringLiteral("Servico"));
    // The list ends at tribISSQN, which means that no tpImunidade was written for this note.
    EXPECT_TRUE(filhos(servico).endsWith(QStringLiteral("Discriminacao,CodigoMunicipio,ExigibilidadeISS,cTribNac,tribISSQN")))
        << filhos(servico).toStdString();
    // the NFS-e of the reply, decoded and read into the note
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const TNFSe& n = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(n.Numero, QStringLiteral("301"));
    EXPECT_EQ(n.Servico.Discriminacao, QStringLiteral("Revisão & peças"));
    EXPECT_EQ(n.Servico.CodigoTributacaoNacional, QStringLiteral("010101"));
    // The value 2 placed in the answer by notaComTributacao is read as immunity.
    EXPECT_EQ(n.Servico.Valores.tribMun.tribISSQN, TtribISSQN::tiImunidade);
    conferirRpsSalvo(cidade);
    conferirSemSegredos();
}

TEST_F(HM2, ConsultaPorRpsCancelamentoEConsultasPorServico)
{
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Json, resposta(notaDaCidade()));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    ASSERT_EQ(nfse.WebService().ConsultaNFSeporRps.Erros.Count(), 0) << primeiroErro(nfse.WebService().ConsultaNFSeporRps);
    // The series and type passed to the query are not part of the request, because this town looks
    // the RPS up by number only.
    EXPECT_EQ(corpo("ConsultarNFSeRps"), (QJsonObject{{QStringLiteral("numeroRPS"), QStringLiteral("7")}}));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // the town holds nothing and says nothing: not a success
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Json, resposta({}));
    nfse.ConsultarNFSePorRps(QStringLiteral("8"), QStringLiteral("A"), QStringLiteral("1"));
    // An answer with neither note nor message would otherwise count as success with no note to
    // show. It becomes X203.
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X203")});

    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Json, resposta({}));
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.CodCancelamento = QStringLiteral("2");
    // Quotes, an ampersand and angle brackets need care in JSON and in XML in different ways; the
    // text must arrive exactly as typed, without XML escapes.
    c.MotCancelamento = QStringLiteral("Em dobro \"x\" & <y>");
    nfse.CancelarNFSe(c);
    ASSERT_EQ(nfse.WebService().CancelaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().CancelaNFSe);
    EXPECT_TRUE(nfse.WebService().CancelaNFSe.Sucesso);
    // The names are easy to confuse: motivocancelamento holds the text the user wrote, and
    // descricaocancelamento holds the code.
    EXPECT_EQ(corpo("CancelarNFSe"), (QJsonObject{{QStringLiteral("numeronotacancelamento"), QStringLiteral("301")},
                                                  {QStringLiteral("motivocancelamento"), c.MotCancelamento},
                                                  {QStringLiteral("descricaocancelamento"), QStringLiteral("2")}}));
    // the reason is asked for before the code
    c.MotCancelamento.clear();
    c.CodCancelamento.clear();
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("CancelarNFSe")).size(), 1);

    TInfConsultaNFSe q;
    q.tpConsulta = TtpConsulta::tcServicoPrestado;
    q.CodServ = QStringLiteral("01.01");
    q.DataInicial = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    q.DataFinal = QDateTime(QDate(2025, 3, 31), QTime(0, 0));
    servidor.responder(QStringLiteral("ConsultarNFSeServicoPrestado"), Transporte::Json, resposta({}));
    nfse.ConsultarNFSeGenerico(q);
    // An empty answer is not an error in this query over a period, unlike in the query by RPS
    // above, where it gives X203.
    EXPECT_EQ(nfse.WebService().ConsultaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().ConsultaNFSe);
    EXPECT_EQ(corpo("ConsultarNFSeServicoPrestado"),
              (QJsonObject{{QStringLiteral("itemlistaservico"), QStringLiteral("01.01")},
                           {QStringLiteral("datainicial"), QStringLiteral("2025-03-01")},
                           {QStringLiteral("datafinal"), QStringLiteral("2025-03-31")}}));
    // The service item is required for this kind of query, and its absence is reported as X123.
    q.CodServ.clear();
    nfse.ConsultarNFSeGenerico(q);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X123")});
    conferirSemSegredos();
}

TEST_F(HM2, MensagensDaCidadePaginaHtmlERespostaPerdida)
{
    novaNota(QStringLiteral("7"));
    // messages under "erro" as one object, and alerts in a list beside them
    QJsonObject m;
    // The member names carry accents, as in the town's answers, and must be matched with them. A
    // single object stands where a list might be expected.
    m.insert(QStringLiteral("erro"), QJsonObject{{QStringLiteral("código"), QStringLiteral("E160")},
                                                  {QStringLiteral("descrição"), QStringLiteral("CNPJ inválido")},
                                                  {QStringLiteral("complemento"), QStringLiteral("Confira")}});
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Json, resposta({}, m));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    ASSERT_EQ(codigos(e), QStringList{QStringLiteral("E160")});
    EXPECT_EQ(e.Erros[0].Correcao, QStringLiteral("Confira"));
    QJsonObject a;
    // The second alert has a code but no description and must still be counted, which makes two in
    // all. Alerts beside a returned note do not take away its success.
    a.insert(QStringLiteral("alertas"), QJsonArray{QJsonObject{{QStringLiteral("código"), QStringLiteral("A1")},
                                                               {QStringLiteral("descrição"), QStringLiteral("Aviso")}},
                                                   QJsonObject{{QStringLiteral("código"), QStringLiteral("A2")}}});
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Json, resposta(notaDaCidade(), a));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(nfse.WebService().Emite.Alertas.Count(), 2);

    // a page of the web server is one error E9999 holding its text
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml,
                       QStringLiteral("<html><body>Servidor em manuten&ccedil;&atilde;o</body></html>"), 503);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    ASSERT_FALSE(nfse.WebService().Emite.Erros.Count() == 0);

    // the town took the batch and the answer was lost: the query by RPS adopts the note, nothing is sent twice
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    // Taken after the earlier emissions of this test, so the final check measures only what
    // happens from the loss onward.
    const qsizetype envios = servidor.pedidos(QStringLiteral("Recepcionar")).size();
    servidor.derrubar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Json, resposta(notaDaCidade()));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(nfse.WebService().ConsultaNFSeporRps.Erros.Count(), 0);
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // The lost attempt itself reached the server and accounts for the one extra request. Resolving
    // it by the query must not send the batch again.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), envios + 1);
    conferirSemSegredos();
}

// Tests only the writing of the RPS, so it uses a Bancada of its own and registers no answers.
TEST(HM2Escritor, ImunidadeSoComTributacaoDeImunidade)
{
    Bancada b;
    Cidade c;
    c.nome = "HM2";
    c.provedor = "HM2";
    b.escolher(c);
    TNotaFiscal& n = b.novaNota(QStringLiteral("7"));
    n.NFSe().Servico.CodigoTributacaoNacional = QStringLiteral("010101");
    // An immunity kind is filled in although the taxation is export, the combination a user can
    // leave behind after changing the taxation. The writer has to decide by tribISSQN, so the list
    // ends there with "3" and tpImunidade is dropped.
    n.NFSe().Servico.Valores.tribMun.tribISSQN = TtribISSQN::tiExportacao;
    n.NFSe().Servico.Valores.tribMun.tpImunidade = TtpImunidade::timLivros;
    n.GerarXML();
    const XmlDocument d = XmlDocument::parse(n.XmlRps);
    const XmlNode s = d.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico")).childByLocalName(QStringLiteral("Servico"));
    EXPECT_TRUE(filhos(s).endsWith(QStringLiteral("cTribNac,tribISSQN"))) << filhos(s).toStdString();
    EXPECT_EQ(s.childByLocalName(QStringLiteral("tribISSQN")).text(), QStringLiteral("3"));
}

// ---- Sudoeste --------------------------------------------------------------------------------------------

class Sudoeste : public CidadeTeste {
protected:
    // The header is fixed at 2.02 whatever version is asked for, so choosing 3.02 changes the
    // provider class but not the expected header.
    void escolherVersao(const char* versao)
    {
        cidade.nome = "Sudoeste";
        cidade.provedor = "Sudoeste";
        cidade.extra = QStringLiteral("Versao=") + QString::fromLatin1(versao);
        cidade.envelope = {QStringLiteral("xmlns:def=\"http://nfse.abrasf.org.br\"")};
        cidade.cabecalho = QStringLiteral("<cabecalho versao=\"2.02\" xmlns=\"%1\"><versaoDados>2.02</versaoDados></cabecalho>")
                               .arg(kNs);
        escolher(cidade);
    }
    // The town's answer: the document framed by its markers, with line breaks, blanks and prefixes.
    static QString resposta(const char* operacao, const QString& documento)
    {
        // Makes the document untidy on purpose: line breaks and blanks around ListaNfse, and a
        // prefix on that one element. The reader must get past the markers at both ends, the
        // blanks and the prefix together. A document without ListaNfse, such as a refusal, only
        // gets the markers.
        QString d = documento;
        d.replace(QStringLiteral("<ListaNfse>"), QStringLiteral("\n  <ns2:ListaNfse xmlns:ns2=\"%1\">  ").arg(kNs));
        d.replace(QStringLiteral("</ListaNfse>"), QStringLiteral("</ns2:ListaNfse>\n"));
        return sob(QStringLiteral("%1Response").arg(QLatin1String(operacao)), QStringLiteral("%1Return").arg(QLatin1String(operacao)),
                   QStringLiteral("@@RETORNO") + d + QStringLiteral("@@RETORNO"));
    }
    Cidade cidade;
};

TEST_F(Sudoeste, EmissaoConsultaPorRpsERespostaPerdida)
{
    escolherVersao("2.02");
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderSudoeste202")), -1);
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resposta("RecepcionarLoteRpsSincrono", comNota("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    EXPECT_FALSE(e.ArquivoEnvio.contains(QLatin1String("Signature")));
    // In these expected bodies %1 stands for the message and %2 for the header, so their order in
    // the text follows the town and not the numbering. The empty second member means that no
    // action is expected.
    const Chamada emitir{"RecepcionarSincrono", "",
                         "<def:RecepcionarLoteRpsSincrono><Nfsecabecmsg>%2</Nfsecabecmsg><Nfsedadosmsg>%1</Nfsedadosmsg>"
                         "</def:RecepcionarLoteRpsSincrono>"};
    conferirPedido(cidade, emitir, e.ArquivoEnvio);
    // the RPS carries its identifier
    documento = XmlDocument::parse(e.ArquivoEnvio);
    // The identifier is on the inner Rps, within the declaration, and not on the declaration
    // itself. Number 7 and series A give "Rps_7A".
    EXPECT_EQ(documento.root().childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"))
                  .childByLocalName(QStringLiteral("Rps")).childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                  .childByLocalName(QStringLiteral("Rps")).attribute(QStringLiteral("Id")),
              QStringLiteral("Rps_7A"));

    // the answer lost after the town took the batch: the query by RPS adopts the note
    RespostaPerdida(*this, "RecepcionarSincrono", resposta("ConsultarNfsePorRps", comNota("ConsultarNfseRpsResposta")));
    const Chamada porRps{"ConsultarNFSeRps", "",
                         "<def:ConsultarNfsePorRps><Nfsecabecmsg>%2</Nfsecabecmsg><Nfsedadosmsg>%1</Nfsedadosmsg>"
                         "</def:ConsultarNfsePorRps>"};
    // RespostaPerdida ended with the query by RPS, so its request is still in the response object
    // and can be compared without calling again.
    conferirPedido(cidade, porRps, nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);
    conferirSemSegredos();
}

// Every message of the town is kept: each Erro in the town's names, and each MensagemRetorno of a list.
TEST_F(Sudoeste, TodasAsMensagensDaCidade)
{
    escolherVersao("2.02");
    novaNota(QStringLiteral("7"));
    // The first error has all three fields, the second is empty and the third has no solution. The
    // empty one must neither stop the reading nor take a place between 101 and 102.
    const QString erros = QStringLiteral(
        "<EnviarLoteRpsSincronoResposta xmlns=\"%1\"><ListaMensagemRetorno><Erro><ErroID>101</ErroID><ErroMensagem>CNPJ "
        "inv&aacute;lido</ErroMensagem><ErroSolucao>Corrija</ErroSolucao></Erro><Erro/><Erro><ErroID>102</ErroID>"
        "<ErroMensagem>Data</ErroMensagem></Erro></ListaMensagemRetorno></EnviarLoteRpsSincronoResposta>").arg(kNs);
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, resposta("RecepcionarLoteRpsSincrono", erros));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    // Only the first two codes are compared, so the test fixes that the town's messages come first
    // and in order, without saying whether others may follow.
    ASSERT_EQ(codigos(e).mid(0, 2), (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
    EXPECT_EQ(e.Erros[0].Descricao, QStringLiteral("CNPJ inválido"));
    EXPECT_EQ(e.Erros[0].Correcao, QStringLiteral("Corrija"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resposta("RecepcionarLoteRpsSincrono", recusa("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    // The same town may also answer with the standard message list, and both of its entries are
    // kept as errors, none as an alert.
    EXPECT_EQ(codigos(nfse.WebService().Emite).mid(0, 2), (QStringList{QStringLiteral("E4"), QStringLiteral("E5")}));
    EXPECT_EQ(nfse.WebService().Emite.Alertas.Count(), 0);
}

// 3.02: its header stays 2.02; Servico without OutrasInformacoes, with the NBS and IBS/CBS codes when filled.
TEST_F(Sudoeste, Geracao302)
{
    escolherVersao("3.02");
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderSudoeste302")), -1);
    // Compares the header in the provider's configuration, since this test sends no request from
    // which to read it.
    EXPECT_EQ(nfse.Provider()->ConfigMsgDados().DadosCabecalho, cidade.cabecalho);
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // Filled so that its absence from Servico is a decision of the writer and not simply a lack of
    // data.
    n.NFSe().OutrasInformacoes = QStringLiteral("nada");
    const auto servico = [&] {
        n.GerarXML();
        documento = XmlDocument::parse(n.XmlRps);
        return filhos(documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                          .childByLocalName(QStringLiteral("Servico")));
    };
    // Neither NBS nor IBS/CBS codes are filled yet, so the group must end at ExigibilidadeISS
    // without empty elements after it.
    EXPECT_TRUE(servico().endsWith(QStringLiteral("ExigibilidadeISS"))) << servico().toStdString();
    n.NFSe().Servico.CodigoNBS = QStringLiteral("115022000");
    n.NFSe().IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
    n.NFSe().IBSCBS.valores.trib.gIBSCBS.cClassTrib = QStringLiteral("000001");
    EXPECT_TRUE(servico().endsWith(QStringLiteral("ExigibilidadeISS,cNBS,CST,cClassTrib"))) << servico().toStdString();
    EXPECT_FALSE(servico().contains(QStringLiteral("OutrasInformacoes")));
}

// ---- Saatri ----------------------------------------------------------------------------------------------

class Saatri : public CidadeTeste, public ::testing::WithParamInterface<const char*> {
protected:
    // The parameter is the version, so the whole suite runs once for each generation and demands
    // the same behaviour from both.
    void SetUp() override
    {
        Cidade c;
        c.nome = "Saatri";
        c.provedor = "Saatri";
        c.extra = QStringLiteral("Versao=") + QString::fromLatin1(GetParam());
        escolher(c);
    }
};

// The user and password in the user-name token, each one value (the password holds "<", ">" and "&"),
// never in a saved file; the town's answer read after its line breaks; the lost reply resolved.
TEST_P(Saatri, TokenDeUsuarioNoCabecalhoSoapEConsultaPorRps)
{
    novaNota(QStringLiteral("7"));
    QString nota = comNota("EnviarLoteRpsResposta");
    // Line breaks are put around the list, as the town sends them, to show that they do not
    // disturb the reading.
    nota.replace(QStringLiteral("<ListaNfse>"), QStringLiteral("\r\n<ListaNfse>\r\n"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, padrao("RecepcionarLoteRpsSincrono", nota));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("RecepcionarSincrono")).last();
    EXPECT_EQ(p.soapAction, QByteArray("http://nfse.abrasf.org.br/Infse/RecepcionarLoteRpsSincrono"));
    // Parses the whole envelope from the raw body, because the token lies in the SOAP Header,
    // outside the message kept in ArquivoEnvio.
    documento = XmlDocument::parse(p.corpo);
    const XmlNode token = documento.root().childByLocalName(QStringLiteral("Header"))
                              .childByLocalName(QStringLiteral("Security"))
                              .childByLocalName(QStringLiteral("UsernameToken"));
    EXPECT_EQ(token.childByLocalName(QStringLiteral("Username")).text(), QString::fromLatin1(kUsuarioTeste));
    // The parser has undone the escapes, so equality means that the password went out as a single
    // text value and none of its characters became markup.
    EXPECT_EQ(token.childByLocalName(QStringLiteral("Password")).text(), QString::fromLatin1(kSenhaTeste));
    EXPECT_EQ(filhos(documento.root().childByLocalName(QStringLiteral("Body"))), QStringLiteral("RecepcionarLoteRpsSincronoRequest"));
    conferirSemSegredos();

    RespostaPerdida(*this, "RecepcionarSincrono", padrao("ConsultarNfsePorRps", comNota("ConsultarNfseRpsResposta")));
    // the RPS identifiers of the town
    documento = XmlDocument::parse(nfse.NotasFiscais().Items(0).GerarXML());
    // The identifier is made from the issuer's CNPJ, not from the RPS number.
    EXPECT_EQ(documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico")).attribute(QStringLiteral("Id")),
              QStringLiteral("Declaracao_11222333000181"));

    // no user, no call
    nfse.Configuracoes().Geral().Emitente.WSUser.clear();
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // The two requests are the first emission and the one whose answer was lost. The emission
    // without a user adds none.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Geracoes, Saatri, ::testing::Values("2.01", "2.03"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             // A dot is not allowed in a gtest name, so "2.01" becomes "v201".
                             return "v" + QString::fromLatin1(i.param).remove(QLatin1Char('.')).toStdString();
                         });

// ---- SafeWeb ---------------------------------------------------------------------------------------------

// The batch sent asynchronously in the default namespace's operation; the town's header made at each call
// from the environment, the issuer and the municipality as they are then; the query by RPS after a loss.
TEST_F(Avulsa, SafeWebCabecalhoDeCadaChamada)
{
    escolherCidade("SafeWeb");
    // The arg calls are chained, and each fills the lowest placeholder still open: the namespace,
    // then the environment, then the issuer's document. The same lambda serves both environments,
    // so the two expected headers can differ only in TpAmb.
    const auto cabecalho = [](int ambiente) {
        return QStringLiteral("<CabecalhoEnvio versao=\"2\" xmlns=\"%1\"><versaoDados>2</versaoDados><TpAmb>%2</TpAmb>"
                              "<Cnpj>%3</Cnpj><CodigoIbge>3106200</CodigoIbge></CabecalhoEnvio>")
            .arg(kNs)
            .arg(ambiente)
            .arg(QString::fromLatin1(kUsuarioTeste));
    };
    // This Cidade only holds what is expected; the town itself was already configured by
    // escolherCidade above. Changing its fields later therefore does not alter what the provider
    // sends.
    Cidade c;
    c.nome = "SafeWeb";
    c.cabecalho = cabecalho(2);
    novaNota(QStringLiteral("7"));
    // The first argument carries a namespace declaration along with the element name, since the
    // town's result lies in the default namespace of the operation.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       sob(QStringLiteral("RecepcionarLoteRpsResponse xmlns=\"http://tempuri.org/\""),
                           QStringLiteral("RecepcionarLoteRpsResult"),
                           QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>9</NumeroLote><Protocolo>PR-9"
                                          "</Protocolo></EnviarLoteRpsResposta>").arg(kNs)));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    // The batch is accepted for later processing, so the answer has a protocol and no note yet.
    EXPECT_EQ(e.Protocolo, QStringLiteral("PR-9"));
    const Chamada lote{"Recepcionar", "http://tempuri.org/RecepcionarLoteRps",
                       "<RecepcionarLoteRps xmlns=\"http://tempuri.org/\"><cabecalho>%2</cabecalho><enviarLoteRpsEnvio>%1"
                       "</enviarLoteRpsEnvio></RecepcionarLoteRps>"};
    conferirPedido(c, lote, e.ArquivoEnvio);
    c.assinados = {QStringLiteral("EnviarLoteRpsEnvio")};
    conferirAssinaturas(c, e.ArquivoEnvio);
    documento = XmlDocument::parse(e.ArquivoEnvio);
    const XmlNode inf = documento.root().childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"))
                            .childByLocalName(QStringLiteral("Rps")).childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // the declaration is given the Id its RPS's signature names, so that signature holds inside the batch as sent
    EXPECT_TRUE(inf.attribute(QStringLiteral("Id")).has_value());
    // The inner Rps has an identifier of its own, made of "rps", number 7 and series A, apart from
    // the one on the declaration that the signature refers to.
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("Rps")).attribute(QStringLiteral("Id")), QStringLiteral("rps7A"));
    EXPECT_EQ(ErrosDasAssinaturas(e.ArquivoEnvio).join(QLatin1Char('\n')).toStdString(), std::string());

    // the environment changed: the next call's header says so
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       sob(QStringLiteral("ConsultarNfsePorRpsResponse xmlns=\"http://tempuri.org/\""),
                           QStringLiteral("ConsultarNfsePorRpsResult"), comNota("ConsultarNfseRpsResposta")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    ASSERT_EQ(nfse.WebService().ConsultaNFSeporRps.Erros.Count(), 0) << primeiroErro(nfse.WebService().ConsultaNFSeporRps);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    c.cabecalho = cabecalho(1);
    const Chamada porRps{"ConsultarNFSeRps", "http://tempuri.org/ConsultarNfsePorRps",
                         "<ConsultarNfsePorRps xmlns=\"http://tempuri.org/\"><cabecalho>%2</cabecalho><consultarNfseRpsEnvio>%1"
                         "</consultarNfseRpsEnvio></ConsultarNfsePorRps>"};
    conferirPedido(c, porRps, nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);
    conferirSemSegredos();
}

// ---- TcheInfo --------------------------------------------------------------------------------------------

// The single RPS and the query by RPS in the town's operations; its header carries user and password as
// values, made at each call (homologation: the municipality "9999999"), and masked in every saved file.
TEST_F(Avulsa, TcheInfoCabecalhoComCredenciaisDeCadaChamada)
{
    escolherCidade("TcheInfo");
    // The password is escaped for the expected header because it contains markup characters;
    // written raw it would make the header malformed.
    const auto cabecalho = [](const QString& municipio, const QString& usuario) {
        return QStringLiteral("<cabecalho versao=\"1.00\" xmlns=\"%1\"><versaoDados>2.04</versaoDados><CodigoIBGE>%2"
                              "</CodigoIBGE><CpfCnpj>%3</CpfCnpj><Token>%4</Token></cabecalho>")
            .arg(kNs, municipio, usuario, QString::fromLatin1(kSenhaTeste).toHtmlEscaped());
    };
    const auto resposta = [](const char* operacao, const QString& documento) {
        return sob(QStringLiteral("NfseWebService.%1Response").arg(QLatin1String(operacao)), QStringLiteral("Outputxml"),
                   documento);
    };
    Cidade c;
    c.nome = "TcheInfo";
    c.envelope = {QStringLiteral("xmlns:nfse=\"%1\"").arg(kNs)};
    c.cabecalho = cabecalho(QStringLiteral("9999999"), QString::fromLatin1(kUsuarioTeste));
    // Only one RPS is sent, without a batch, so the signature to verify is the one under Rps.
    c.assinados = {QStringLiteral("Rps")};
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, resposta("GERARNFSE", comNota("GerarNfseResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // The action is made of the namespace, "action/A" and the service and operation in capitals,
    // while the body keeps the mixed case of the service name.
    const Chamada gerar{"GerarNFSe", "http://www.abrasf.org.br/nfse.xsdaction/ANFSEWEBSERVICE.GERARNFSE",
                        "<nfse:NfseWebService.GERARNFSE><nfse:Nfsecabecmsg>%2</nfse:Nfsecabecmsg><nfse:Nfsedadosmsg>%1"
                        "</nfse:Nfsedadosmsg></nfse:NfseWebService.GERARNFSE>"};
    conferirPedido(c, gerar, e.ArquivoEnvio);
    // the RPS's signature names its declaration by the Id it is given, and holds inside GerarNfseEnvio as sent
    EXPECT_EQ(e.ArquivoEnvio.count(QLatin1String(" Id=\"")), 1) << e.ArquivoEnvio.toStdString();
    // The count of one shown before and this presence together mean that the only identifier in
    // the request is the declaration's, so the signature has just one possible target.
    EXPECT_TRUE(XmlDocument::parse(e.ArquivoEnvio).root().childByLocalName(QStringLiteral("Rps"))
                    .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico")).attribute(QStringLiteral("Id")).has_value());
    EXPECT_EQ(ErrosDasAssinaturas(e.ArquivoEnvio).join(QLatin1Char('\n')).toStdString(), std::string());
    conferirSemSegredos();

    // the answer lost after the town made the note: the query by RPS, under the user now configured
    nfse.Configuracoes().Geral().Emitente.WSUser = QStringLiteral("outro.usuario");
    RespostaPerdida(*this, "GerarNFSe", resposta("CONSULTARNFSERPS", comNota("ConsultarNfseRpsResposta")));
    c.cabecalho = cabecalho(QStringLiteral("9999999"), QStringLiteral("outro.usuario"));
    const Chamada porRps{"ConsultarNFSeRps", "http://www.abrasf.org.br/nfse.xsdaction/ANFSEWEBSERVICE.CONSULTARNFSERPS",
                         "<nfse:NfseWebService.CONSULTARNFSERPS><nfse:Nfsecabecmsg>%2</nfse:Nfsecabecmsg><nfse:Nfsedadosmsg>%1"
                         "</nfse:Nfsedadosmsg></nfse:NfseWebService.CONSULTARNFSERPS>"};
    conferirPedido(c, porRps, nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);
    conferirSemSegredos();
}

// ---- SysISS ----------------------------------------------------------------------------------------------

// The message alone in the operation's input element, no header; the town's "&amp;" read back as "&".
TEST_F(Avulsa, SysISSMensagemSemCabecalhoEConsultaPorRps)
{
    escolherCidade("SysISS");
    Cidade c;
    c.nome = "SysISS";
    c.envelope = {QStringLiteral("xmlns:ws=\"ws\"")};
    // The outer element has an invented name that matches no operation. The answer can only be
    // found by the inner output element, so the reading must not depend on the outer one.
    const auto resposta = [](const char* saida, const QString& documento) {
        return sob(QStringLiteral("ws.RespostaResponse"), QLatin1String(saida), documento);
    };
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resposta("Enviarloterpssincronoout", comNota("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    // Shows that both the accented letters and the ampersand survive this town's cleaning.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, QStringLiteral("Revisão & peças"));
    // The body has %1 alone, and c.cabecalho is left unset, because there is no header to place.
    const Chamada lote{"RecepcionarSincrono", "wsaction/AWS.ENVIARLOTERPSSINCRONO",
                       "<ws:ws.ENVIARLOTERPSSINCRONO><ws:Enviarloterpssincronoin>%1</ws:Enviarloterpssincronoin>"
                       "</ws:ws.ENVIARLOTERPSSINCRONO>"};
    conferirPedido(c, lote, e.ArquivoEnvio);

    RespostaPerdida(*this, "RecepcionarSincrono", resposta("Consultarnfserpsout", comNota("ConsultarNfseRpsResposta")));
    const Chamada porRps{"ConsultarNFSeRps", "wsaction/AWS.CONSULTARNFSERPS",
                         "<ws:ws.CONSULTARNFSERPS><ws:Consultarnfserpsin>%1</ws:Consultarnfserpsin></ws:ws.CONSULTARNFSERPS>"};
    conferirPedido(c, porRps, nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);
    conferirSemSegredos();
}

// ---- SystemPro -------------------------------------------------------------------------------------------

// The sending calls in CDATA, the cancellation escaped, no SOAPAction; no query by RPS: asking for one
// sends nothing and says the service is not offered (what a lost reply then leaves to the user).
TEST_F(Avulsa, SystemProFormasDasChamadasESemConsultaPorRps)
{
    escolherCidade("SystemPro");
    Cidade c;
    c.nome = "SystemPro";
    c.envelope = {QStringLiteral("xmlns:ns2=\"http://nfse.abrasf.org.br\"")};
    c.cabecalho = QStringLiteral("<cabecalho versao=\"2.01\" xmlns=\"%1\"><versaoDados>2.01</versaoDados></cabecalho>").arg(kNs);
    novaNota(QStringLiteral("7"));
    // The answer binds ns2 to another namespace than the request does, so it must be read by local
    // names and not by prefix or namespace.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       sob(QStringLiteral("ns2:EnviarLoteRpsSincronoResponse xmlns:ns2=\"urn:x\""), QStringLiteral("return"),
                           comNota("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // Not const, since the CDATA form has to be set after the positional members. The cancellation
    // further down keeps the default form, and so the two calls of the same town are told apart.
    Chamada lote{"RecepcionarSincrono", "",
                 "<ns2:EnviarLoteRpsSincrono><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg>"
                 "</ns2:EnviarLoteRpsSincrono>"};
    lote.forma = soap::Forma::CData;
    conferirPedido(c, lote, e.ArquivoEnvio);
    c.assinados = {QStringLiteral("EnviarLoteRpsSincronoEnvio")};
    conferirAssinaturas(c, e.ArquivoEnvio);

    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("return"), cancelada()));
    TInfCancelamento k;
    k.NumeroNFSe = QStringLiteral("301");
    k.CodCancelamento = QStringLiteral("1");
    k.CodMunicipio = kMunicipio;
    nfse.CancelarNFSe(k);
    ASSERT_EQ(nfse.WebService().CancelaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().CancelaNFSe);
    const Chamada cancelar{"CancelarNFSe", "",
                           "<ns2:CancelarNfse><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg></ns2:CancelarNfse>"};
    conferirPedido(c, cancelar, nfse.WebService().CancelaNFSe.ArquivoEnvio);

    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Sucesso);
    // Besides not being a success, the call must explain itself with an error; an empty failure
    // would leave the user with nothing to act on.
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Erros.Count() == 0);
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).isEmpty());
    conferirSemSegredos();
}

// ---- Link3 -----------------------------------------------------------------------------------------------

// The message itself, escaped, as the operation's content; the bare operation as SOAPAction; the results
// under "return"; the lost reply resolved by the query by RPS.
TEST_F(Avulsa, Link3MensagemComoConteudoEConsultaPorRps)
{
    escolherCidade("Link3");
    Cidade c;
    c.nome = "Link3";
    c.envelope = {QStringLiteral("xmlns:tns=\"http://nfse.abrasf.org.br\"")};
    c.assinados = {QStringLiteral("EnviarLoteRpsSincronoEnvio")};
    // Builds the result by hand, since in this town outputXML lies one level deeper, inside
    // return.
    const auto resposta = [](const char* operacao, const QString& documento) {
        return QStringLiteral("<%1Response><return><outputXML>%2</outputXML></return></%1Response>")
            .arg(QLatin1String(operacao), documento.toHtmlEscaped());
    };
    QString nota = comNota("EnviarLoteRpsSincronoResposta");
    // The letters are sent as characters here, because this town's answers do not use HTML names.
    nota.replace(QStringLiteral("&atilde;"), QStringLiteral("ã")).replace(QStringLiteral("&ccedil;"), QStringLiteral("ç"));
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, resposta("recepcionarLoteRpsSincrono", nota));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    const Chamada lote{"RecepcionarSincrono", "recepcionarLoteRpsSincrono",
                       "<tns:recepcionarLoteRpsSincrono>%1</tns:recepcionarLoteRpsSincrono>"};
    // The message is the direct content of the operation element, escaped, with no parameter
    // element around it and no header.
    conferirPedido(c, lote, e.ArquivoEnvio);
    conferirAssinaturas(c, e.ArquivoEnvio);
    // each RPS's signature names its declaration, and holds inside the batch as sent
    EXPECT_EQ(ErrosAssinaturaDosRps(e.ArquivoEnvio), std::string());

    // Reuses the same note under the root element of the other operation. The letters are already
    // replaced, so this must come after the emission that needs the first root.
    nota.replace(QStringLiteral("EnviarLoteRpsSincronoResposta"), QStringLiteral("ConsultarNfseRpsResposta"));
    RespostaPerdida(*this, "RecepcionarSincrono", resposta("consultarNfsePorRps", nota));
    conferirSemSegredos();
}

// ---- Siam ------------------------------------------------------------------------------------------------

// The synchronous batch in "tem:param", escaped, without header; the batch query and the cancellation
// likewise; no query by RPS: asking for one sends nothing.
TEST_F(Avulsa, SiamParametroUnicoESemConsultaPorRps)
{
    escolherCidade("Siam");
    Cidade c;
    c.nome = "Siam";
    c.envelope = {QStringLiteral("xmlns:tem=\"http://tempuri.org/\"")};
    QString nota = comNota("EnviarLoteRpsSincronoResposta");
    nota.replace(QStringLiteral("&atilde;"), QStringLiteral("ã")).replace(QStringLiteral("&ccedil;"), QStringLiteral("ç"));
    novaNota(QStringLiteral("7"));
    // The response element is named after the message sent, EnviarLoteRpsSincronoEnvio, and not
    // after the usual operation name.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       QStringLiteral("<EnviarLoteRpsSincronoEnvioResponse><return><outputXML>%1</outputXML></return>"
                                      "</EnviarLoteRpsSincronoEnvioResponse>").arg(nota.toHtmlEscaped()));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    const Chamada lote{"RecepcionarSincrono", "http://tempuri.org/INfse/EnviarLoteRpsSincronoEnvio",
                       "<tem:EnviarLoteRpsSincronoEnvio><tem:param>%1</tem:param></tem:EnviarLoteRpsSincronoEnvio>"};
    conferirPedido(c, lote, e.ArquivoEnvio);
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Sucesso);
    // The failure alone could also come from a refused request; the empty list proves that the
    // component stopped before sending.
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).isEmpty());
    conferirSemSegredos();
}

// ---- SH3 -------------------------------------------------------------------------------------------------

// The answer under the element the municipality names, in a CDATA section with its own declaration; the
// description's line breaks as the town's marker; ISS value and rate always written.
TEST_F(Avulsa, SH3ElementoDaRespostaDaCidadeECData)
{
    Cidade c;
    c.nome = "SH3";
    c.provedor = "SH3";
    // Names the element that holds the answer. The SH3 row of the general table names outputXML
    // instead, so the two together show that the name is really taken from the municipality and
    // not fixed in the provider.
    c.extra = QStringLiteral("Params=ResponseTag:return");
    escolher(c);
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // The bar is the component's own sign for a line break within a description.
    n.NFSe().Servico.Discriminacao = QStringLiteral("Troca de oleo|Filtro");
    // Emptied to check that ValorIss is written as 0.00 here and not left out, as an empty value
    // normally might be.
    n.NFSe().Servico.Valores.ValorIss = {};
    QString nota = comNota("EnviarLoteRpsSincronoResposta");
    nota.replace(QStringLiteral("&atilde;"), QStringLiteral("ã")).replace(QStringLiteral("&ccedil;"), QStringLiteral("ç"));
    // The XML declaration inside the CDATA section is only legal at the start of a document, so it
    // has to be removed when the content is put into the tree. Blanks and line breaks surround the
    // section as well.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       QStringLiteral("<RecepcionarLoteRpsSincronoResponse xmlns=\"http://nfse.abrasf.org.br\">\n  <return>"
                                      "<![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n%1]]></return>\n"
                                      "</RecepcionarLoteRpsSincronoResponse>")
                           .arg(nota));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    documento = XmlDocument::parse(e.ArquivoEnvio);
    const XmlNode servico = documento.root().childByLocalName(QStringLiteral("LoteRps"))
                                .childByLocalName(QStringLiteral("ListaRps")).childByLocalName(QStringLiteral("Rps"))
                                .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                                .childByLocalName(QStringLiteral("Servico"));
    // text() has already undone the XML escapes, so the marker is part of the value itself, in
    // these very characters, where the bar stood.
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("Discriminacao")).text(), QStringLiteral("Troca de oleo&lt;br&gtFiltro"));
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("ValorIss")).text(),
              QStringLiteral("0.00"));
    EXPECT_TRUE(bool(servico.childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("Aliquota"))));
}

// ---- SSInformatica -----------------------------------------------------------------------------------------

// The standard call with a user-name token of its own in every call: the password the Base64 of the CNPJ as
// configured, the nonce and creation time new each time, the token's id their SHA-1; each RPS signed.
TEST_F(Avulsa, SSInformaticaTokenDeCadaChamada)
{
    escolherCidade("SSInformatica");
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       padrao("RecepcionarLoteRpsSincrono", comNota("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(ErrosAssinaturaDosRps(e.ArquivoEnvio), std::string());
    // Besides proving the recovery, this makes the query by RPS whose envelope is examined in the
    // loop below.
    RespostaPerdida(*this, "RecepcionarSincrono", padrao("ConsultarNfsePorRps", comNota("ConsultarNfseRpsResposta")));

    // Collects the nonce of each of the two calls, so they can be compared once the loop is done.
    QStringList nonces;
    for (const QString& servico : {QStringLiteral("RecepcionarSincrono"), QStringLiteral("ConsultarNFSeRps")}) {
        const testing::PedidoMunicipal p = servidor.pedidos(servico).last();
        EXPECT_EQ(p.soapAction, servico == u"ConsultarNFSeRps" ? QByteArray("http://nfse.abrasf.org.br/ConsultarNfsePorRps")
                                                               : QByteArray("http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono"));
        const XmlDocument env = XmlDocument::parse(p.corpo);
        const XmlNode token = env.root().childByLocalName(QStringLiteral("Header")).childByLocalName(QStringLiteral("Security"))
                                  .childByLocalName(QStringLiteral("UsernameToken"));
        ASSERT_TRUE(bool(token)) << p.corpo.toStdString();
        const auto campo = [&](const char* n) { return token.childByLocalName(QString::fromLatin1(n)).text(); };
        EXPECT_EQ(campo("Username"), QString::fromLatin1(kUsuarioTeste));
        // The CNPJ is encoded with its dots, slash and dash, as configured. Reducing it to digits
        // first would give a different password.
        EXPECT_EQ(campo("Password"), QString::fromLatin1(QByteArray("11.222.333/0001-81").toBase64()));
        // Asks for seconds without fractions and a numeric offset such as -03:00; a closing "Z"
        // would not match.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"))
                        .match(campo("Created")).hasMatch())
            << campo("Created").toStdString();
        // The three fields are joined in this order as they stand in the XML, so the password
        // enters the hash in its Base64 form and the nonce undecoded. Hashing the decoded values
        // would give another identifier.
        const QByteArray digest = QCryptographicHash::hash(
            (campo("Nonce") + campo("Created") + campo("Password")).toLatin1(), QCryptographicHash::Sha1);
        EXPECT_EQ(token.attribute(QStringLiteral("Id")), QStringLiteral("UsernameToken-") + QString::fromLatin1(digest.toBase64()));
        bool ok = false;
        // Once decoded, the nonce is the decimal text of an unsigned number and not random bytes.
        QByteArray::fromBase64(campo("Nonce").toLatin1()).toUInt(&ok);
        EXPECT_TRUE(ok);
        nonces << campo("Nonce");
        // Makes sure the envelope also has content in its Body; value(0) gives an empty node when
        // there is no child, so this fails cleanly and does not read past the end.
        EXPECT_TRUE(bool(env.root().childByLocalName(QStringLiteral("Body")).childElements().value(0)));
    }
    EXPECT_NE(nonces.value(0), nonces.value(1));
    conferirSemSegredos();

    // a user-name token with markup in the user is one value
    EXPECT_TRUE(CabecalhoSSInformatica(QStringLiteral("a<b>&c"), QStringLiteral("1"), 7, QStringLiteral("t"))
                    .contains(QLatin1String("<wsse:Username>a&lt;b&gt;&amp;c</wsse:Username>")));
    // Without a user no token can be made, so the emission has to stop before the connection. The
    // count taken next allows for the requests already made above.
    nfse.Configuracoes().Geral().Emitente.WSUser.clear();
    const qsizetype antes = servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size();
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size(), antes);
}

// ---- Sistemas4R --------------------------------------------------------------------------------------------

// Homologation's operations ("h" + operation, action "AH") and production's, the message escaped in "Entrada",
// the answer under "Resposta"; each RPS signed; a lost reply resolved by the query by RPS.
TEST_F(Avulsa, Sistemas4ROperacoesPorAmbienteEConsultaPorRps)
{
    escolherCidade("Sistemas4R");
    Cidade c;
    c.nome = "Sistemas4R";
    c.assinados = {QStringLiteral("EnviarLoteRpsSincronoEnvio")};
    // The word Response is added after the whole operation, ".Execute" included, which gives names
    // such as "hRecepcionarLoteRpsSincrono.ExecuteResponse".
    const auto resposta = [](const char* operacao, const QString& documento) {
        return sob(QStringLiteral("%1Response xmlns=\"Abrasf2\"").arg(QLatin1String(operacao)), QStringLiteral("Resposta"),
                   documento);
    };
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resposta("hRecepcionarLoteRpsSincrono.Execute", comNota("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, QStringLiteral("Revisão & peças"));
    // The environment is still homologation, so "h" stands before the operation in the body and
    // "H" after the "A" of the action. The expected body has no header.
    conferirPedido(c,
                   {"RecepcionarSincrono", "Abrasf2action/AHRECEPCIONARLOTERPSSINCRONO.Execute",
                    "<hRecepcionarLoteRpsSincrono.Execute xmlns=\"Abrasf2\"><Entrada>%1</Entrada></hRecepcionarLoteRpsSincrono.Execute>"},
                   e.ArquivoEnvio);
    conferirAssinaturas(c, e.ArquivoEnvio);
    documento = XmlDocument::parse(e.ArquivoEnvio);
    const XmlNode rps = documento.root().childByLocalName(QStringLiteral("LoteRps"))
                            .childByLocalName(QStringLiteral("ListaRps")).childByLocalName(QStringLiteral("Rps"));
    EXPECT_TRUE(bool(rps.childByLocalName(QStringLiteral("Signature")))) << e.ArquivoEnvio.toStdString();
    // the RPS's signature names its declaration by its identifier: it holds in the saved RPS and inside the
    // batch as sent
    QDirIterator arquivos(pasta.path(), {QStringLiteral("*-rps.xml")}, QDir::Files, QDirIterator::Subdirectories);
    // Stops here when no RPS was saved, because calling next() without a further file is not
    // allowed.
    ASSERT_TRUE(arquivos.hasNext());
    QFile salvo(arquivos.next());
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    // In the saved file the RPS is the root element, so its Signature is a direct child of the
    // root. The path used for the batch, through ListaRps, would find nothing here.
    EXPECT_EQ(errosAssinatura(QString::fromUtf8(salvo.readAll()), QStringLiteral("/*/*[local-name()='Signature']"),
                              {QStringLiteral("--id-attr:Id %1:InfDeclaracaoPrestacaoServico").arg(kNs)})
                  .toStdString(),
              std::string());
    EXPECT_EQ(ErrosAssinaturaDosRps(e.ArquivoEnvio), std::string());
    const XmlNode inf = rps.childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // The identifier must be on the declaration and, by the line after, not also on the inner Rps,
    // where it would give the signature's reference a second candidate.
    EXPECT_TRUE(inf.attribute(QStringLiteral("Id")).has_value());
    EXPECT_FALSE(inf.childByLocalName(QStringLiteral("Rps")).attribute(QStringLiteral("Id")).has_value());

    RespostaPerdida(*this, "RecepcionarSincrono", resposta("hConsultarNfsePorRps.Execute", comNota("ConsultarNfseRpsResposta")));
    conferirPedido(c,
                   {"ConsultarNFSeRps", "Abrasf2action/AHCONSULTARNFSEPORRPS.Execute",
                    "<hConsultarNfsePorRps.Execute xmlns=\"Abrasf2\"><Entrada>%1</Entrada></hConsultarNfsePorRps.Execute>"},
                   nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);

    // production: the operation and the action without "h"
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, resposta("CancelarNfse.Execute", cancelada()));
    TInfCancelamento x;
    x.NumeroNFSe = QStringLiteral("301");
    x.CodCancelamento = QStringLiteral("2");
    x.CodMunicipio = kMunicipio;
    nfse.CancelarNFSe(x);
    ASSERT_EQ(nfse.WebService().CancelaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().CancelaNFSe);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("CancelarNFSe")).last().soapAction, "Abrasf2action/ACANCELARNFSE.Execute");
    // The opening bracket is part of the searched text, so "<hCancelarNfse.Execute" would not
    // match.
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("CancelarNFSe")).last().mensagem.contains(QLatin1String("<CancelarNfse.Execute")));
    conferirSemSegredos();
}

// ---- MegaSoft ----------------------------------------------------------------------------------------------

// The single RPS in CDATA and the query by RPS escaped; its own Servico group, no taker contact nor RPS status;
// the query naming the RPS by its number alone; nothing else offered.
TEST_F(Avulsa, MegaSoftServicoProprioEConsultaSoPeloNumero)
{
    escolherCidade("MegaSoft");
    Cidade c;
    c.nome = "MegaSoft";
    c.envelope = {QStringLiteral("xmlns:ws=\"http://nfse.abrasf.org.br\"")};
    c.cabecalho = QStringLiteral("<cabecalho versao=\"1.00\" xmlns=\"%1\"><versaoDados>1.00</versaoDados></cabecalho>").arg(kNs);
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // A telephone is filled in so that the missing Contato checked below is the writer's choice
    // and not a lack of data.
    n.NFSe().Tomador.Contato.Telefone = QStringLiteral("3133334444");
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       sob(QStringLiteral("GerarNfseResponse"), QStringLiteral("outputXML"), comNota("GerarNfseResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // The expected call is built in place with named members, since only this one needs the CDATA
    // form. The query later uses the default, escaped text.
    conferirPedido(c,
                   {.servico = "GerarNFSe",
                    .acao = "http://nfse.abrasf.org.br/GerarNfse",
                    .corpo = "<ws:GerarNfseRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg></ws:GerarNfseRequest>",
                    .forma = soap::Forma::CData},
                   e.ArquivoEnvio);
    EXPECT_EQ(errosAssinatura(e.ArquivoEnvio, QStringLiteral("//*[local-name()='Rps']/*[local-name()='Signature']"),
                              {QStringLiteral("--id-attr:Id %1:InfDeclaracaoPrestacaoServico").arg(kNs)})
                  .toStdString(),
              std::string());
    documento = XmlDocument::parse(e.ArquivoEnvio);
    const XmlNode inf = documento.root().childByLocalName(QStringLiteral("Rps"))
                            .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // No Status follows DataEmissao, and the identification below has only the number, without
    // series or type.
    EXPECT_EQ(filhos(inf.childByLocalName(QStringLiteral("Rps"))), QStringLiteral("IdentificacaoRps,DataEmissao"));
    EXPECT_EQ(filhos(inf.childByLocalName(QStringLiteral("Rps")).childByLocalName(QStringLiteral("IdentificacaoRps"))),
              QStringLiteral("Numero"));
    EXPECT_EQ(filhos(inf.childByLocalName(QStringLiteral("Servico"))),
              QStringLiteral("Valores,IssRetido,CodigoMunicipio,Exigibilidade,NumeroNbs,Discriminacao"));
    EXPECT_FALSE(bool(inf.childByLocalName(QStringLiteral("Tomador")).childByLocalName(QStringLiteral("Contato"))));
    // These are elements of the common layout that this town does not accept in the declaration.
    // The name is printed on failure, as the line is the same for the four.
    for (const char* fora : {"Competencia", "RegimeEspecialTributacao", "OptanteSimplesNacional", "IncentivoFiscal"})
        EXPECT_FALSE(bool(inf.childByLocalName(QString::fromLatin1(fora)))) << fora;

    RespostaPerdida(*this, "GerarNFSe",
                    sob(QStringLiteral("ConsultarNfsePorRpsResponse"), QStringLiteral("outputXML"), comNota("ConsultarNfseRpsResposta")));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    conferirPedido(c,
                   {"ConsultarNFSeRps", "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
                    "<ws:ConsultarNfsePorRpsRequest><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg>"
                    "</ws:ConsultarNfsePorRpsRequest>"},
                   r.ArquivoEnvio);
    documento = XmlDocument::parse(r.ArquivoEnvio);
    // The number is all this town needs to find an RPS, so the series and type given to the query
    // must not appear in the request.
    EXPECT_EQ(filhos(documento.root().childByLocalName(QStringLiteral("IdentificacaoRps"))), QStringLiteral("Numero"));
    EXPECT_EQ(documento.root().childByLocalName(QStringLiteral("IdentificacaoRps")).childByLocalName(QStringLiteral("Numero")).text(),
              QStringLiteral("7"));

    TInfCancelamento x;
    x.NumeroNFSe = QStringLiteral("301");
    x.CodCancelamento = QStringLiteral("2");
    x.CodMunicipio = kMunicipio;
    // The cancellation is complete and valid as typed, so its failure comes from the provider not
    // offering the service, and the server must see nothing.
    nfse.CancelarNFSe(x);
    EXPECT_FALSE(nfse.WebService().CancelaNFSe.Sucesso);
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("CancelarNFSe")).isEmpty());
    conferirSemSegredos();
}

// ---- Libre -------------------------------------------------------------------------------------------------

// The batch escaped in "xml" of the "nfse:" operation bound to the environment's service namespace, in the
// version 1 schema namespace, no identifiers nor batch version; the system's error reply as one message; the
// provider's name and identification from their two groups; a lost reply resolved by the query by RPS.
TEST_F(Avulsa, LibreLoteErroDoSistemaEPrestador)
{
    Cidade c;
    c.nome = "Libre";
    c.provedor = "Libre";
    // Each environment has its own service namespace. Both are set from the start, so that
    // switching the environment later needs no new setup.
    c.extra = QStringLiteral("HomNameSpace=urn:libre:hom\nProNameSpace=urn:libre:pro");
    escolher(c);
    // Set after escolher because it only describes the expected envelope for homologation and
    // plays no part in configuring the provider.
    c.envelope = {QStringLiteral("xmlns:nfse=\"urn:libre:hom\"")};
    // The messages use this older schema namespace, not kNs, and the answer to the batch is given
    // in it too.
    const QString v1 = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
    const auto resposta = [](const char* operacao, const QString& documento) {
        return sob(QStringLiteral("%1Response").arg(QLatin1String(operacao)), QStringLiteral("return"), documento);
    };
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("RecepcionarLoteRps", QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>9</NumeroLote>"
                                                                     "<Protocolo>P-77</Protocolo></EnviarLoteRpsResposta>")
                                                          .arg(v1)));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(e.Protocolo, QStringLiteral("P-77"));
    conferirPedido(c, {"Recepcionar", "", "<nfse:RecepcionarLoteRps><xml>%1</xml></nfse:RecepcionarLoteRps>"}, e.ArquivoEnvio);
    documento = XmlDocument::parse(e.ArquivoEnvio);
    EXPECT_EQ(documento.root().namespaceUri(), v1);
    const XmlNode lote = documento.root().childByLocalName(QStringLiteral("LoteRps"));
    // The batch must not state a version, and the check after this one extends to identifiers
    // anywhere in the request.
    EXPECT_FALSE(lote.attribute(QStringLiteral("versao")).has_value());
    EXPECT_FALSE(e.ArquivoEnvio.contains(QLatin1String(" Id=\"")));
    EXPECT_TRUE(bool(lote.childByLocalName(QStringLiteral("Prestador"))));

    // the system's own error
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("RecepcionarLoteRps", QStringLiteral("<ErroWebServiceResposta><CodigoErro>E1</CodigoErro>"
                                                                     "<MensagemErro>Lote &amp; RPS inv&aacute;lidos</MensagemErro>"
                                                                     "<ListaMensagemRetorno></ListaMensagemRetorno>"
                                                                     "</ErroWebServiceResposta>")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    // e refers to the component's own response object, so it already shows the second emission and
    // not the first. An old success left in it would be caught here.
    EXPECT_FALSE(e.Sucesso);
    // At least one error is required before the first is read; whether more follow is left open.
    ASSERT_GE(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Codigo, QStringLiteral("E1"));
    EXPECT_EQ(e.Erros[0].Descricao, QStringLiteral("Lote & RPS inválidos"));

    // Follows the emission that the system refused, so it also shows that the earlier error does
    // not get in the way of a new attempt.
    RespostaPerdida(*this, "Recepcionar", resposta("ConsultarNfsePorRps", comNota("ConsultarNfseRpsResposta")));
    conferirPedido(c, {"ConsultarNFSeRps", "", "<nfse:ConsultarNfsePorRps><xml>%1</xml></nfse:ConsultarNfsePorRps>"},
                   nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);
    conferirSemSegredos();

    // the namespace of the environment in use, at each call
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    // Looks at the raw body for the production namespace. The municipality was not chosen again,
    // so the provider must look the value up at each call.
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().corpo.contains("xmlns:nfse=\"urn:libre:pro\""));

    // the provider's name (escaped twice by the town) from PrestadorServico, its CPF from Prestador
    TNotaFiscal& n = nfse.NotasFiscais().New();
    // The name comes from one group and the CPF and registration from another, so both must be
    // read and neither may erase what the other filled in.
    QString nota = notaDaCidade();
    nota.replace(QStringLiteral("<DeclaracaoPrestacaoServico>"),
                 QStringLiteral("<PrestadorServico><RazaoSocial>Oficina &amp;amp; Filhos</RazaoSocial></PrestadorServico>"
                                "<Prestador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj><InscricaoMunicipal>99</InscricaoMunicipal>"
                                "</Prestador><DeclaracaoPrestacaoServico>"));
    // Swaps the bare opening tag for one that declares the namespace, by cutting exactly the
    // length of "<CompNfse>" from the front. This depends on notaDaCidade starting with that tag
    // and nothing before it.
    ASSERT_TRUE(n.LerXML(QStringLiteral("<CompNfse xmlns=\"%1\">").arg(kNs) + nota.mid(QStringLiteral("<CompNfse>").size())));
    // The XML parser turns "&amp;amp;" into "&amp;", and a second decoding by the reader is needed
    // to reach the plain "&".
    EXPECT_EQ(n.NFSe().Prestador.RazaoSocial, QStringLiteral("Oficina & Filhos"));
    EXPECT_EQ(n.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj, QStringLiteral("12345678909"));
    EXPECT_EQ(n.NFSe().Prestador.IdentificacaoPrestador.InscricaoMunicipal, QStringLiteral("99"));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
