// The NFS-e an answer returns taken into the component's notes (one list reader for every answer), the
// stored documents of EL and Equiplano made from the town's note and the RPS sent, and the note lists the
// own layouts send when they ask what the town holds for their RPS.
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeNotasFiscais.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeWebServices.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

using P = TnfseProvedor;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// Feeds recorded answers to the intake of the web service classes and looks at what it leaves in
// the component's notes. Intake and ConsultaRps derive from the service classes to set their
// protected fields and reach their protected steps, so no call goes out. The tests follow an
// answer through its stages: cut out of its envelope, read into the note of its RPS, and stored as
// a document with a file name. The ConsultaRps tests go the other way and check the list of notes
// and the request built from them.
class Intake : public TNFSeWebService {
public:
    using TNFSeWebService::TNFSeWebService;
    // The three fields must be set before the call, since IncorporarListaNFSe() takes no arguments
    // and reads them. A false result leaves its reason in Msg().
    bool incorporar(P provedor, TLayOutNFSe layout, const QString& resposta)
    {
        FProvedor = provedor;
        FLayout = layout;
        FPRetWS = resposta;
        return IncorporarListaNFSe();
    }
    QString el(const QString& rps, const QString& nota) { return MontarNFSeEL(rps, nota); }
    QString equiplano(const QString& rps, const QString& nota) { return MontarNFSeEquiplano(rps, nota); }
    // Reads FPRetornoWS, the answer as it arrived, whereas incorporar() starts from FPRetWS, the
    // text already cut out. The two steps are therefore tested apart, and neither fills the
    // other's input here.
    QString recortar(const QString& resposta, const QString& grupoMsg, const QString& grupo)
    {
        FPRetornoWS = resposta;
        return RecortarRetorno(grupoMsg, grupo);
    }
};

// Gives access to two stages of the same query: notas() returns the bare list of notes, pedido()
// the whole request with that list inside.
class ConsultaRps : public TNFSeConsultarNFSeRPS {
public:
    using TNFSeConsultarNFSeRPS::TNFSeConsultarNFSeRPS;
    QString notas(P provedor)
    {
        FProvedor = provedor;
        return NotasDaConsulta();
    }
    // DefinirDadosMsg() returns nothing and leaves the request in FPDadosMsg. For the layouts that
    // list their notes it throws EZUDaException when there is none.
    QString pedido(P provedor)
    {
        FProvedor = provedor;
        DefinirDadosMsg();
        return FPDadosMsg;
    }
};

// Searches depth first in document order, beginning with the node itself, and compares local
// names, so prefixes and namespaces do not matter. A null node comes back as it is. Where a name
// occurs more than once, the first one wins: "Numero" in a CompNfse is the number of the NFS-e,
// not that of the RPS further down.
XmlNode primeiro(const XmlNode& de, const QString& nome)
{
    if (de.isNull() || de.localName() == nome)
        return de;
    for (const XmlNode& f : de.childElements())
        if (XmlNode a = primeiro(f, nome); !a.isNull())
            return a;
    return {};
}

// An element that is missing gives "<ausente>", which keeps it apart from one that is present but
// empty.
QString texto(const XmlDocument& d, const char* nome)
{
    const XmlNode n = primeiro(d.root(), QString::fromLatin1(nome));
    return n.isNull() ? QStringLiteral("<ausente>") : n.text();
}

// The arguments go into the XML as they stand, so they must not need escaping. The three-argument
// arg() replaces all places in one pass, so %1 may be repeated and a value that held a percent
// sign would not be expanded again.
QString compNfse(const char* numero, const char* rps, const char* serie)
{
    return QStringLiteral(
               "<CompNfse><Nfse versao=\"2.02\"><InfNfse Id=\"n%1\"><Numero>%1</Numero><CodigoVerificacao>V%1</CodigoVerificacao>"
               "<DataEmissao>2024-04-10T11:00:00</DataEmissao>"
               "<PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></IdentificacaoPrestador>"
               "<RazaoSocial>Oficina &amp; Filhos</RazaoSocial></PrestadorServico>"
               "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"rps%2\"><Rps><IdentificacaoRps><Numero>%2</Numero>"
               "<Serie>%3</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-04-09</DataEmissao><Status>1</Status></Rps>"
               "<Servico><Valores><ValorServicos>500.00</ValorServicos></Valores><IssRetido>2</IssRetido>"
               "<ItemListaServico>14.01</ItemListaServico><Discriminacao>Troca de oleo</Discriminacao></Servico>"
               "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>")
        .arg(QLatin1String(numero), QLatin1String(rps), QLatin1String(serie));
}

class IntakeLegado : public ::testing::Test {
public:
    // Must stay declared before ws: members are initialised in the order of declaration, and ws is
    // built from this component and its list of notes.
    TZUDaNFSe nfse;
    Intake ws{nfse, nfse.NotasFiscais()};

    // With saving turned off, the tests read the stored document and its file name from the note's
    // XMLNFSe and NomeArq.
    void SetUp() override { nfse.Configuracoes().Arquivos().Salvar = false; }
    // Adds the note to the component's list and returns a reference to that entry, so a test can
    // go on to fill it or read it after the intake. The type agrees with the Tipo 1 that
    // compNfse() writes.
    NotaFiscal& nota(const char* rps, const char* serie)
    {
        NotaFiscal& n = nfse.NotasFiscais().Add();
        n.NFSe().IdentificacaoRps.Numero = QLatin1String(rps);
        n.NFSe().IdentificacaoRps.Serie = QLatin1String(serie);
        n.NFSe().IdentificacaoRps.Tipo = TnfseTipoRPS::trRPS;
        return n;
    }
};

// The list reader finds every note of the answer; "007" is the note of RPS 7, an NFS-e of no note is added.
TEST_F(IntakeLegado, EachReturnedNFSeGoesToTheNoteOfItsRpsOrANewOne)
{
    // Matching compares numbers and not texts: the answer says RPS 7. There is no note for RPS 8,
    // so the second NFS-e has to be added.
    nota("007", "A");
    const QString resposta = QStringLiteral("<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                                            "<Situacao>4</Situacao><ListaNfse>")
                             + compNfse("57", "7", "A") + compNfse("58", "8", "A")
                             + QStringLiteral("</ListaNfse></ConsultarLoteRpsResposta>");
    EXPECT_TRUE(ws.incorporar(P::proABRASFv2, TLayOutNFSe::LayNfseConsultaLote, resposta)) << ws.Msg().toStdString();
    ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
    const NotaFiscal& primeira = nfse.NotasFiscais().Items(0);
    EXPECT_TRUE(primeira.Confirmada);
    EXPECT_EQ(primeira.NFSe().Numero, "57");
    EXPECT_EQ(primeira.NFSe().CodigoVerificacao, "V57");
    // Situacao stands once in the answer, beside the list; it is carried over to the note.
    EXPECT_EQ(primeira.NFSe().Situacao, "4");
    EXPECT_EQ(primeira.NFSe().PrestadorServico.RazaoSocial, "Oficina & Filhos");
    EXPECT_TRUE(primeira.NomeArq.endsWith(QLatin1String("/57-nfse.xml"))) << primeira.NomeArq.toStdString();
    // The stored document is the town's, parsed, not edited.
    const XmlDocument guardado = XmlDocument::parse(primeira.XMLNFSe);
    EXPECT_EQ(texto(guardado, "RazaoSocial"), "Oficina & Filhos");
    // The added note goes to the end of the list, after the one that was already there.
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().Numero, "58");
    // An answer with situation 4 must not leave the batch marked as not processed.
    EXPECT_FALSE(ws.LoteNaoProc());
    EXPECT_TRUE(ws.aMsg().contains(QString::fromUtf8("Situação...... : 4"))) << ws.aMsg().toStdString();
}

// What the reader cannot read, or a refusal beside the notes, is a failed intake with the reason.
TEST_F(IntakeLegado, UnreadableOrRefusedAnswersFailWithTheirReason)
{
    struct Caso {
        const char* nome;
        QString resposta;
        const char* mensagem;
    };
    // The first answer is cut off and cannot be parsed, the second holds nothing, and the third is
    // sound XML that carries a refusal. In the third the message is unescaped and joined with its
    // correction, one per line, each ended by CR LF.
    const Caso casos[] = {
        {"not xml", QStringLiteral("<html><body>Erro 500"), "Resposta inválida do webservice"},
        {"empty", QString(), "Resposta vazia do webservice."},
        {"refused", QStringLiteral("<ConsultarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo>"
                                   "<Mensagem>Lote &lt;x&gt; inexistente</Mensagem><Correcao>Envie</Correcao></MensagemRetorno>"
                                   "</ListaMensagemRetorno></ConsultarLoteRpsResposta>"),
         "Lote <x> inexistente\r\nEnvie\r\n"},
    };
    for (const Caso& c : casos) {
        EXPECT_FALSE(ws.incorporar(P::proABRASFv2, TLayOutNFSe::LayNfseConsultaLote, c.resposta)) << c.nome;
        // Looks for the reason inside the message, so other text around it does not matter.
        EXPECT_TRUE(ws.Msg().contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << ws.Msg().toStdString();
        // The three cases share one component, so a note added by a failed intake would also show
        // in the cases after it.
        EXPECT_EQ(nfse.NotasFiscais().Count(), 0) << c.nome;
    }
}

// EgoverneISS and IPM answer with one NFS-e for the first note, however many the answer holds.
TEST_F(IntakeLegado, EgoverneAndIpmFillOnlyTheFirstNote)
{
    nota("1", "A");
    // The second note is there to be left alone: its number must still be empty after the intake.
    nota("2", "A");
    // This answer names no RPS, so there is nothing to match a note by, and the first one is
    // filled.
    EXPECT_TRUE(ws.incorporar(P::proEgoverneISS, TLayOutNFSe::LayNfseGerar,
                              QStringLiteral("<EmitirResponse><Erro>false</Erro><Autenticador>AUT-1</Autenticador>"
                                             "<Link>http://x/1?a=1&amp;b=2</Link><Numero>91</Numero></EmitirResponse>")))
        << ws.Msg().toStdString();
    ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Autenticador, "AUT-1");
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Link, "http://x/1?a=1&b=2");
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, "91");
    EXPECT_TRUE(nfse.NotasFiscais().Items(1).NFSe().Numero.isEmpty());
    EXPECT_TRUE(ws.aMsg().contains(QLatin1String("Autenticador.. : AUT-1"))) << ws.aMsg().toStdString();

    // The same layout with Erro set to true: the intake fails and the reason comes from
    // MensagemErro.
    EXPECT_FALSE(ws.incorporar(P::proEgoverneISS, TLayOutNFSe::LayNfseGerar,
                               QStringLiteral("<EmitirResponse><Erro>true</Erro><MensagemErro>Sem acesso</MensagemErro>"
                                              "</EmitirResponse>")));
    EXPECT_TRUE(ws.Msg().contains(QLatin1String("Sem acesso")));

    // Emptied so that the next answer meets a component without a note and has to add one.
    nfse.NotasFiscais().Clear();
    EXPECT_TRUE(ws.incorporar(P::proIPM, TLayOutNFSe::LayNfseGerar,
                              QStringLiteral("<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem>"
                                             "<numero_nfse>321</numero_nfse><cod_verificador_autenticidade>ABC"
                                             "</cod_verificador_autenticidade><data_nfse>05/03/2024</data_nfse>"
                                             "<hora_nfse>10:20:30</hora_nfse><link_nfse>http://x/321</link_nfse>"
                                             "<situacao_descricao_nfse>Emitida</situacao_descricao_nfse></retorno>")))
        << ws.Msg().toStdString();
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1) << "a note added for the answer";
    const TNFSe& ipm = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(ipm.Numero, "321");
    EXPECT_EQ(ipm.CodigoVerificacao, "ABC");
    EXPECT_EQ(ipm.Link, "http://x/321");
    // The competence keeps the text of data_nfse as it came, day first.
    EXPECT_EQ(ipm.Competencia, "05/03/2024");
}

// EL's stored NFS-e: the town's identification and the RPS's own groups, every value whole.
TEST_F(IntakeLegado, StoredDocumentsOfElAndEquiplano)
{
    // The company name holds an ampersand, angle brackets and "]]>", which may not stand unescaped
    // in XML text. A value copied without escaping it again would break the stored document or
    // change the name.
    const QString rps = QStringLiteral(
        "<LoteRps><Rps><Id>R1</Id><LocalPrestacao>1</LocalPrestacao><IssRetido>false</IssRetido>"
        "<DataEmissao>2024-05-01T10:00:00</DataEmissao><Tipo>1</Tipo>"
        "<DadosPrestador><RazaoSocial>A &amp; B &lt;Ltda&gt; ]]&gt;</RazaoSocial></DadosPrestador>"
        "<DadosTomador><RazaoSocial>Cliente</RazaoSocial></DadosTomador><Servicos><Servico><Descricao>x</Descricao>"
        "</Servico></Servicos><Valores><ValorServicos>10.00</ValorServicos></Valores><Status>1</Status></Rps></LoteRps>");
    const QString nota = QStringLiteral("<nfeRpsNotaFiscal><idNota>ID&amp;1</idNota><numero>44</numero>"
                                        "<rpsnumero>12</rpsnumero></nfeRpsNotaFiscal>");
    const XmlDocument el = XmlDocument::parse(ws.el(rps, nota));
    EXPECT_EQ(el.root().localName(), "tcListaNFse");
    EXPECT_EQ(el.root().namespaceUri(), "http://www.el.com.br/nfse/xsd/el-nfse.xsd");
    // Collects the names under the root's first child, so that the order of the groups is checked
    // as well as their presence.
    QStringList filhos;
    for (const XmlNode& f : el.root().childElements().first().childElements())
        filhos << f.localName();
    // IdentificacaoNfse is put between DataEmissao and DadosPrestador. The RPS's own Tipo is no
    // longer in the row: it moves into that group.
    EXPECT_EQ(filhos.join(QLatin1Char(',')), "Id,LocalPrestacao,IssRetido,DataEmissao,IdentificacaoNfse,DadosPrestador,"
                                             "DadosTomador,Servicos,Valores,Status");
    // The town's idNota replaces the RPS's own Id, R1.
    EXPECT_EQ(texto(el, "Id"), "ID&1");
    EXPECT_EQ(texto(el, "NumeroRps"), "12");
    EXPECT_EQ(texto(el, "Serie"), "NFS-e");
    EXPECT_EQ(texto(el, "RazaoSocial"), "A & B <Ltda> ]]>");
    // Tipo has to close the identification group, after the numbers.
    const XmlNode ident = primeiro(el.root(), QStringLiteral("IdentificacaoNfse"));
    EXPECT_EQ(ident.childElements().last().localName(), "Tipo");

    // The town's part is two elements side by side without a root, and the RPS sits three levels
    // deep in its request. The result must bring both under one parent, the town's fields first.
    const XmlDocument eq = XmlDocument::parse(
        ws.equiplano(QStringLiteral("<enviarLoteRpsEnvio><lote><rps><nrRps>5</nrRps><dsDiscriminacao>a &amp; b"
                                    "</dsDiscriminacao></rps></lote></enviarLoteRpsEnvio>"),
                     QStringLiteral("<nrNfse>77</nrNfse><cdAutenticacao>K</cdAutenticacao>")));
    EXPECT_EQ(eq.root().localName(), "compNfse");
    EXPECT_EQ(eq.root().namespaceUri(), "http://www.equiplano.com.br/esnfs");
    QStringList partes;
    for (const XmlNode& f : eq.root().childElements().first().childElements())
        partes << f.localName();
    EXPECT_EQ(partes.join(QLatin1Char(',')), "nrNfse,cdAutenticacao,nrRps,dsDiscriminacao");
    EXPECT_EQ(texto(eq, "dsDiscriminacao"), "a & b");
}

// Equiplano's answer is stored joined with the note's own signed RPS, under the note of that RPS number.
TEST_F(IntakeLegado, EquiplanoAnswerStoredWithTheNotesRps)
{
    // Another match by number: "0005" here against nrRps 5 in the answer.
    NotaFiscal& n = nota("0005", "");
    // The signed request is the source of the RPS part. The answer below has no dsDiscriminacao,
    // so finding one in the stored document shows that the two were joined.
    n.XMLAssinado = QStringLiteral("<enviarLoteRpsEnvio><lote><rps><nrRps>5</nrRps><dsDiscriminacao>a &amp; b"
                                   "</dsDiscriminacao></rps></lote></enviarLoteRpsEnvio>");
    EXPECT_TRUE(ws.incorporar(P::proEquiplano, TLayOutNFSe::LayNfseConsultaNfseRps,
                              QStringLiteral("<ConsultarNfseRpsResposta><nfse><nrNfse>77</nrNfse><cdAutenticacao>K</cdAutenticacao>"
                                             "<dtEmissaoNfs>2024-05-02T10:00:00</dtEmissaoNfs><nrRps>5</nrRps></nfse>"
                                             "</ConsultarNfseRpsResposta>")))
        << ws.Msg().toStdString();
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    // Read through the reference taken before the intake; the count above has just confirmed that
    // no second note was added.
    EXPECT_EQ(n.NFSe().Numero, "77");
    const XmlDocument d = XmlDocument::parse(n.XMLNFSe);
    EXPECT_EQ(d.root().localName(), "compNfse");
    EXPECT_EQ(texto(d, "nrNfse"), "77");
    EXPECT_EQ(texto(d, "dsDiscriminacao"), "a & b");
}

// The own layouts list the notes they ask for: by NFS-e number once issued, else by RPS.
TEST(ConsultaRpsLegado, OwnLayoutsListTheNotesAskedFor)
{
    TZUDaNFSe nfse;
    // A reference into the component's own settings, so what is changed through it later in the
    // test reaches ws too.
    TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    g.Emitente.InscMun = QStringLiteral("998877");
    g.Emitente.CNPJ = QStringLiteral("11.222.333/0001-81");
    // Holds the characters that XML has to escape, to show that the password neither breaks the
    // request nor changes on the way.
    g.Emitente.WebSenha = QStringLiteral("s&<\"'");
    g.Emitente.RazSocial = QStringLiteral("Oficina Modelo Ltda");
    ConsultaRps ws(nfse, nfse.NotasFiscais());
    // The list may be several elements side by side, so it is given a root before it is parsed.
    const auto notas = [&](P p) -> QString {
        const QString x = ws.notas(p);
        return QStringLiteral("<r>") + x + QStringLiteral("</r>");
    };
    NotaFiscal& n = nfse.NotasFiscais().Add();
    n.NFSe().IdentificacaoRps.Numero = QStringLiteral("12");
    n.NFSe().Prestador.InscricaoMunicipal = QStringLiteral("998877");
    // The note has an RPS number and no NFS-e number yet, so these layouts ask by RPS. Nothing
    // sets its series: the first layout leaves SeriePrestacao empty, the other two write 99.
    for (const P p : {P::proIssDSF, P::proCTA, P::proSiat}) {
        const XmlDocument d = XmlDocument::parse(notas(p));
        const XmlNode rps = primeiro(d.root(), QStringLiteral("RPS"));
        ASSERT_FALSE(rps.isNull()) << int(p);
        EXPECT_EQ(rps.attribute(QStringLiteral("Id")).value_or(QString()), "rps:12");
        EXPECT_EQ(texto(d, "NumeroRPS"), "12");
        EXPECT_EQ(texto(d, "SeriePrestacao"), p == P::proIssDSF ? QString() : QStringLiteral("99")) << int(p);
    }
    // Having a number switches the list from RPS to Nota. The quotation mark tests both uses of
    // the value: the Id attribute keeps it, escaped, while NumeroNota takes the digits alone, 50.
    n.NFSe().Numero = QStringLiteral("5\"0");
    n.NFSe().CodigoVerificacao = QStringLiteral("C&1");
    const XmlDocument d = XmlDocument::parse(notas(P::proIssDSF));
    EXPECT_EQ(primeiro(d.root(), QStringLiteral("Nota")).attribute(QStringLiteral("Id")).value_or(QString()), "nota:5\"0");
    EXPECT_EQ(texto(d, "NumeroNota"), "50");
    EXPECT_EQ(texto(d, "CodigoVerificacao"), "C&1");
    EXPECT_EQ(texto(d, "InscricaoMunicipalPrestador"), "998877");

    // SigIss asks for its first note; the password comes from the settings and stays one value.
    const XmlDocument s = XmlDocument::parse(notas(P::proSigIss));
    // The digits alone, without the punctuation of the settings.
    EXPECT_EQ(texto(s, "cnpj"), "11222333000181");
    EXPECT_EQ(texto(s, "senha"), "s&<\"'");
    EXPECT_EQ(texto(s, "nota"), "50");
    // A layout without a list of its own yields an empty text, not an error.
    EXPECT_TRUE(ws.notas(P::proABRASFv2).isEmpty());

    // The list goes into the request whole, which stays well-formed.
    g.ConfigEnvelope.ConsNFSeRps.Envelope = QStringLiteral("<e>%DadosMsg%</e>");
    // The root expected of the request below; the envelope's %DadosMsg% is the place the message
    // is put into.
    g.ConfigEnvelope.ConsNFSeRps.TagGrupo = QStringLiteral("ConsultaNFSeRPS");
    ws.NumeroLote = QStringLiteral("3");
    const QString dsf = ws.pedido(P::proIssDSF);
    const XmlDocument p = XmlDocument::parse(dsf);
    EXPECT_EQ(p.root().localName(), "ConsultaNFSeRPS");
    // Reading C&1 after one parse shows that the value was escaped once: twice would give C&amp;1,
    // and not at all would fail to parse.
    EXPECT_EQ(texto(p, "CodigoVerificacao"), "C&1") << dsf.toStdString();
    EXPECT_FALSE(primeiro(p.root(), QStringLiteral("Lote")).isNull()) << dsf.toStdString();
}

// The answer's document taken out of its envelope and wrappers, whatever else the call's answer holds beside it.
TEST_F(IntakeLegado, AnswerTakenOutOfItsEnvelopeAndWrapper)
{
    // The document under test goes in at %1; a case without the envelope passes its text directly.
    const QString soap = QStringLiteral("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>%1"
                                        "</soap:Body></soap:Envelope>");
    // A document carried as escaped text inside an element. Its ampersand is escaped twice: the
    // first parse leaves &amp;, and parsing the inner document leaves a plain &.
    const QString doc = QStringLiteral("&lt;CancelarNfseResposta&gt;&lt;Sucesso&gt;true &amp;amp; ok&lt;/Sucesso&gt;"
                                       "&lt;/CancelarNfseResposta&gt;");
    // The two groups are those a provider's settings would name; most rows leave them empty, and
    // the wrapper must then be recognised by itself.
    const struct {
        const char* nome;
        QString resposta;
        const char* grupoMsg;
        const char* grupo;
        const char* raiz; // of the text handed to the reader
    } casos[] = {
        {"the wrapper alone in the call's answer", soap.arg(QStringLiteral("<ns:xResponse xmlns:ns=\"u\"><ns:return>") + doc
                                                             + QStringLiteral("</ns:return></ns:xResponse>")),
         "", "", "CancelarNfseResposta"},
        {"the wrapper beside other fields", soap.arg(QStringLiteral("<xResponse><codigo>0</codigo><return>") + doc
                                                      + QStringLiteral("</return></xResponse>")),
         "", "", "CancelarNfseResposta"},
        {"outputXML beside other fields", soap.arg(QStringLiteral("<xResponse><outputXML>") + doc
                                                    + QStringLiteral("</outputXML><status>1</status></xResponse>")),
         "", "CancelarNfseResposta", "CancelarNfseResposta"},
        {"an empty wrapper is passed over", QStringLiteral("<R><return/><CancelarNfseResposta/></R>"), "", "", "R"},
        {"a wrapper holding a value, not a document: the answer whole",
         QStringLiteral("<R><return>HASH-1</return><mensagens>E001 - x</mensagens></R>"), "", "", "R"},
        {"the configured groups", soap.arg(QStringLiteral("<xResponse><a><b>") + doc + QStringLiteral("</b></a><c/></xResponse>")),
         "b", "CancelarNfseResposta", "CancelarNfseResposta"},
        {"no wrapper: the call's answer whole", soap.arg(QStringLiteral("<CancelarNfseResposta><Sucesso>x</Sucesso>"
                                                                         "</CancelarNfseResposta>")),
         "", "", "CancelarNfseResposta"},
    };
    // A wrapper counts when it holds a document. An empty return, or one holding just HASH-1, must
    // not be mistaken for the answer, or the messages beside it would be lost; there the root
    // stays R.
    for (const auto& c : casos) {
        const QString r = ws.recortar(c.resposta, QString::fromLatin1(c.grupoMsg), QString::fromLatin1(c.grupo));
        // The text returned must parse by itself, with no help from the envelope it was taken
        // from.
        XmlDocument d = XmlDocument::parse(r);
        EXPECT_EQ(d.root().localName(), QLatin1String(c.raiz)) << c.nome << ": " << r.toStdString();
        // Restricts the check to the rows that carry the twice-escaped document; the others have
        // no such value to compare.
        if (QLatin1String(c.raiz) == QLatin1String("CancelarNfseResposta") && c.resposta.contains(QLatin1String("&amp;amp;")))
            EXPECT_EQ(texto(d, "Sucesso"), "true & ok") << c.nome << ": the inner document parsed, its own escapes read";
    }
    // The cut itself reports no error here. The same text given to incorporar() fails there with
    // its reason.
    EXPECT_EQ(ws.recortar(QStringLiteral("<html><body>Erro 500"), QString(), QString()), QStringLiteral("<html><body>Erro 500"))
        << "what does not parse goes to the reader as it came";
}

// The stored NFS-e is the provider's template around the town's document; its file is named by the number and the
// RPS series the answer gives, without what a file name may not hold.
TEST_F(IntakeLegado, StoredDocumentFromTheTemplateAndItsFileName)
{
    // The town's document replaces %DadosNFSe%, so the stored root is the template's NFSe with its
    // versao.
    nfse.Configuracoes().Geral().ConfigGeral.RetornoNFSe = QStringLiteral("<NFSe versao=\"1.00\">%DadosNFSe%</NFSe>");
    // Both the series and, below, the number "5/7" hold characters that would act as a path in a
    // file name. The second note has an empty series, to cover the name without one.
    nota("7", "../A");
    nota("8", "");
    const QString resposta = QStringLiteral("<ConsultarLoteRpsResposta><ListaNfse>") + compNfse("5/7", "7", "../A")
                             + compNfse("58", "8", "") + QStringLiteral("</ListaNfse></ConsultarLoteRpsResposta>");
    EXPECT_TRUE(ws.incorporar(P::proABRASFv2, TLayOutNFSe::LayNfseConsultaLote, resposta)) << ws.Msg().toStdString();
    ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
    const NotaFiscal& a = nfse.NotasFiscais().Items(0);
    const NotaFiscal& b = nfse.NotasFiscais().Items(1);
    EXPECT_TRUE(a.NomeArq.endsWith(QLatin1String("/57-nfse.xml"))) << a.NomeArq.toStdString();
    // Checked over the whole path and not just its end, since the dots of the series could turn up
    // in a folder as well.
    EXPECT_FALSE(a.NomeArq.contains(QLatin1String(".."))) << a.NomeArq.toStdString();
    EXPECT_TRUE(b.NomeArq.endsWith(QLatin1String("/58-nfse.xml"))) << b.NomeArq.toStdString();
    const XmlDocument guardado = XmlDocument::parse(a.XMLNFSe);
    EXPECT_EQ(guardado.root().localName(), "NFSe");
    EXPECT_EQ(guardado.root().attribute(QStringLiteral("versao")).value_or(QString()), "1.00");
    // The cleaning touches the name alone: the stored document keeps the number as the town wrote
    // it.
    EXPECT_EQ(texto(guardado, "Numero"), "5/7");
    EXPECT_EQ(texto(guardado, "RazaoSocial"), "Oficina & Filhos");
}

// The layouts that ask for what the town holds by a list of their notes ask nothing without a note.
TEST(ConsultaRpsLegado, NoNoteNothingAsked)
{
    for (const P p : {P::proIssDSF, P::proGoverna, P::proSiat, P::proSigIss, P::proGiap}) {
        // A new component for each provider, so its list of notes is empty.
        TZUDaNFSe nfse;
        ConsultaRps ws(nfse, nfse.NotasFiscais());
        // Stays as it is if nothing is thrown, so a missing exception fails the comparison below
        // with a visible value.
        QString mensagem = QStringLiteral("<nada>");
        try {
            (void)ws.pedido(p);
        } catch (const EZUDaException& e) {
            mensagem = e.message();
        }
        EXPECT_EQ(mensagem, QStringLiteral("ERRO: Nenhum RPS carregado ao componente")) << int(p);
    }
}

} // namespace
} // namespace kiv::fiscal::nfselegado
