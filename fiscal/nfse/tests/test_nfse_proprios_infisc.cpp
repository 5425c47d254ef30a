// Infisc against the local municipal server: its ABRASF 2.01 and 2.03 generations (the header and the
// message as markup in the operation, no SOAPAction, the messages signed and checked by xmlsec1, a lost reply
// settled by the query by RPS) and its national-API generation (the DANFSe path, the rate of an optant).
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/testing/FakeApiNacional.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// This address has three uses in the tests below: it is the default namespace resposta() gives the
// fake replies, the xmlns looked for in the request's raw body, and the namespace expected on the
// 2.03 header. Changing it moves both the scripted side and the expected side together.
const QString kAbrasf = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

// The address of this object is what GeracoesAbrasf compares to know it is on the 2.01 pass, so
// the list there must point at this very constant and not at a copy. Its nome also goes into the
// scripted protocol, which becomes "P-Infisc201".
const Cidade kInfisc201{.nome = "Infisc201", .provedor = "Infisc", .classe = "TZUDaNFSeProviderInfisc201",
                        .extra = QStringLiteral("Versao=2.01"), .assinados = {QStringLiteral("EnviarLoteRpsEnvio")}};
const Cidade kInfisc203{.nome = "Infisc203", .provedor = "Infisc", .classe = "TZUDaNFSeProviderInfisc203",
                        .extra = QStringLiteral("Versao=2.03"), .assinados = {QStringLiteral("EnviarLoteRpsEnvio")}};

// For operacao "RecepcionarLoteRps" the wrapper becomes RecepcionarLoteRpsResponse, opened and
// closed through the same %1. The three values go through one arg() call, so a percent sign inside
// interno is not taken for another placeholder. The inner text is inserted as it is, so the caller
// must hand over well-formed, already escaped markup.
QString resposta(const char* operacao, const QString& interno)
{
    return QStringLiteral("<%1Response xmlns=\"%2\">%3</%1Response>").arg(QLatin1String(operacao), kAbrasf, interno);
}

// Adds nothing to CidadeTeste: the tests work on its shared nfse, servidor and documento. The
// own-layout tests use InfiscProprio instead, because their notes need more fields filled.
class Infisc : public CidadeTeste {};

// Both ABRASF generations: the batch as markup inside the operation in the ABRASF namespace, without a
// SOAPAction, signed (batch and RPS, each verified); 2.01's RPS id and header, 2.03's namespaces and rate;
// the lost reply settled by the query by RPS, one batch sent.
TEST_F(Infisc, GeracoesAbrasf)
{
    // Both passes run on the same nfse and servidor, so the notes and recorded requests of the
    // first are still there in the second. That is why the pass clears the note list, reads
    // requests with last(), and measures the number of sends against antes instead of a fixed
    // count.
    for (const Cidade* c : {&kInfisc201, &kInfisc203}) {
        SCOPED_TRACE(c->nome);
        // The first pass ends with note 8 still in the list. Without this call the second
        // generation's batch would start from two notes, and Items(0) would no longer be the one
        // created in this pass.
        nfse.NotasFiscais().Clear();
        escolher(*c);
        const bool v201 = c == &kInfisc201;
        TNotaFiscal& n = novaNota(QStringLiteral("7"));
        // A whole number is enough to tell the generations apart: the same 5 is expected as
        // "5.0000" from 2.01 and as "5.00" from 2.03.
        n.NFSe().Servico.Valores.Aliquota = Decimal(5);
        // The protocol is built from the city's name, so the check on r.Protocolo also shows that
        // the reply read belongs to this pass and not to the one before it.
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                           resposta("RecepcionarLoteRps", QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>9"
                                                                         "</NumeroLote><Protocolo>P-%2</Protocolo>"
                                                                         "</EnviarLoteRpsResposta>")
                                                              .arg(kAbrasf, QLatin1String(c->nome))));
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
        const TNFSeEmiteResponse& r = nfse.WebService().Emite;
        // An ASSERT leaves the whole test function, so a failure here also skips the second
        // generation; the first error text is printed to tell what the provider answered.
        ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
        EXPECT_EQ(r.Protocolo, QStringLiteral("P-") + QLatin1String(c->nome));
        const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
        EXPECT_TRUE(p.soapAction.isEmpty()) << p.soapAction.toStdString();
        // mensagem is parsed with the operation as its root, while corpo is the raw body. The
        // structure is checked on the first, and the exact spelling of namespace declarations on
        // the second, since parsing would hide how they were written.
        const XmlDocument d = XmlDocument::parse(p.mensagem);
        EXPECT_EQ(d.root().name(), QStringLiteral("RecepcionarLoteRps"));
        EXPECT_TRUE(p.corpo.contains(QStringLiteral("xmlns=\"%1\"").arg(kAbrasf).toUtf8())) << p.corpo.toStdString();
        // 2.01's messages, of no namespace, say so under the envelope's default
        EXPECT_EQ(p.corpo.contains("<EnviarLoteRpsEnvio xmlns=\"\">"), v201) << p.corpo.toStdString();
        // The header has to be a real child element. Had it been sent as escaped text,
        // childElements() would be empty, value(0) would give a null node instead of failing on
        // the index, and the name check below would report it.
        const XmlNode cab = d.root().childByLocalName(QStringLiteral("nfseCabecMsg")).childElements().value(0);
        EXPECT_EQ(cab.localName(), QStringLiteral("cabecalho"));
        EXPECT_EQ(cab.namespaceUri(), v201 ? QString() : kAbrasf);
        EXPECT_EQ(textoNo(cab, "versaoDados"), v201 ? QStringLiteral("2.01") : QStringLiteral("2.03"));
        const XmlNode envio = d.root().childByLocalName(QStringLiteral("nfseDadosMsg")).childElements().value(0);
        EXPECT_EQ(envio.localName(), QStringLiteral("EnviarLoteRpsEnvio"));
        // The batch is written out alone, apart from the envelope, and the signatures are checked
        // on that text. Parsing it again makes EnviarLoteRpsEnvio the root, so the paths below
        // start at LoteRps.
        const QString mensagem = QString::fromUtf8(XmlDocument::elementToXml(envio));
        conferirAssinaturas(*c, mensagem);
        const XmlDocument env = XmlDocument::parse(mensagem);
        // The walk goes by local names, so one path serves both generations although their
        // namespaces differ.
        const XmlNode rps = env.root().childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"))
                                .childByLocalName(QStringLiteral("Rps"));
        const XmlNode inf = rps.childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
        // The RPS's own signature is a direct child of Rps, beside the declaration and not inside
        // it. The batch's signature stands elsewhere and would not satisfy this check.
        EXPECT_TRUE(bool(rps.childByLocalName(QStringLiteral("Signature"))));
        // The id is "rps" followed by the number 7 and the series A, with nothing between them.
        // The check is limited to 2.01.
        if (v201)
            EXPECT_EQ(inf.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("rps7A"));
        EXPECT_EQ(textoNo(inf, "Servico/Valores/Aliquota"), v201 ? QStringLiteral("5.0000") : QStringLiteral("5.00"));
        // the customer's country written for every customer
        EXPECT_NE(textoNo(inf, "Tomador/Endereco/CodigoPais"), QStringLiteral("<ausente>"));

        nfse.NotasFiscais().Clear();
        novaNota(QStringLiteral("8"));
        // Counted just before the second send. On the first pass one batch has gone out, so antes
        // is 1 and the end must show 2; on the second pass antes is 3 and the end must show 4.
        const qsizetype antes = servidor.pedidos(QStringLiteral("Recepcionar")).size();
        // From here the emission gets no answer in time. The town has the request, but the client
        // ends with the component's own X999 and no protocol.
        atrasar(QStringLiteral("Recepcionar"));
        nfse.Emitir(QStringLiteral("10"), TmodoEnvio::meLoteAssincrono, false);
        EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
        // The empty handler takes away the answering of unscripted requests, so the query below
        // meets the scripted reply.
        servidor.atenderSemRoteiro({});
        // The reply ties NFS-e 302 to RPS 8, the note still waiting in the list; compNfse2 takes
        // the note's number first and the RPS's second.
        servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                           resposta("ConsultarNfsePorRps", QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">%2"
                                                                          "</ConsultarNfseRpsResposta>")
                                                               .arg(kAbrasf, compNfse2(QStringLiteral("302"), QStringLiteral("8")))));
        nfse.ConsultarNFSePorRps(QStringLiteral("8"), QStringLiteral("A"), QStringLiteral("1"));
        const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
        ASSERT_EQ(q.Erros.Count(), 0) << primeiroErro(q);
        EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("302"));
        // One more batch than before the lost reply: neither the timeout nor the query led to a
        // second send, which would risk issuing the service twice.
        EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), antes + 1);
        // Three spellings belong to this one call: the server knows the service as
        // ConsultarNFSeRps, the operation sent is ConsultarNfsePorRps, and the reply's inner
        // element is ConsultarNfseRpsResposta. A change to one must not be carried over to the
        // others blindly.
        const XmlDocument consulta = XmlDocument::parse(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().mensagem);
        EXPECT_EQ(consulta.root().name(), QStringLiteral("ConsultarNfsePorRps"));
        conferirSemSegredos();
    }
}

// The range reply closed with an opening tag where the closing one belongs is read after the mend; the town's
// refusal is kept with its messages.
TEST_F(Infisc, RespostaDaFaixaReparadaERecusa)
{
    escolher(kInfisc201);
    // The envelope is built by hand and sent as plain XML so that the broken text reaches the
    // reader unchanged. ConsultarNfseFaixaResposta is opened twice and never closed, which a
    // strict XML parser rejects, so the note can be read only if the text is mended first.
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Xml,
                       testing::FakeServidorMunicipal::envelope(Transporte::Soap11, QStringLiteral("<ConsultarNfseFaixaResponse xmlns=\"%1\">"
                                                                                          "<ConsultarNfseFaixaResposta><ListaNfse>%2</ListaNfse>"
                                                                                          "<ConsultarNfseFaixaResposta></ConsultarNfseFaixaResponse>")
                                                                               .arg(kAbrasf, compNfse2(QStringLiteral("301"), QStringLiteral("7")))));
    nfse.ConsultarNFSePorFaixa(QStringLiteral("301"), QStringLiteral("301"));
    const TNFSeConsultaNFSeResponse& f = nfse.WebService().ConsultaNFSe;
    EXPECT_EQ(f.Erros.Count(), 0) << primeiroErro(f);
    // The list was empty before the query, so the single note comes from the reply. The ASSERT
    // also guards the access to Items(0) on the next line.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));

    novaNota(QStringLiteral("7"));
    // The message holds an accent, an ampersand and angle brackets. Comparing the description with
    // the same literal further down shows that the text survives escaping in the reply and
    // unescaping in the reader.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("RecepcionarLoteRps", soap::ListaMensagem(QStringLiteral("EnviarLoteRpsResposta"), QStringLiteral("E10"),
                                                                          QStringLiteral("RPS já informado & <recusado>"))));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    // The list must hold this one code and nothing else, so the refusal may not be joined by a
    // component error. It also guards Erros[0].
    ASSERT_EQ(codigos(r), QStringList{QStringLiteral("E10")});
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("RPS já informado & <recusado>"));
    conferirSemSegredos();
}

// The national-API generation: the national DPS and calls, the DANFSe under "/nfse/pdf/" by GET, and the
// rate of an optant without ISS withholding written even when zero.
TEST_F(Infisc, ApiPropria)
{
    // Versao=1.01 is also the version of kInfisc101, which leads to another class. What selects
    // the national-API generation is the APIPropria entry in Params.
    escolher(Cidade{.nome = "InfiscAPIPropria", .provedor = "Infisc", .extra = QStringLiteral("Versao=1.01\nParams=APIPropria:")});
    // The class is recognised by a piece of its run-time type name, which lets the test do without
    // the provider's header. The name is mangled on common compilers, hence a search and not a
    // comparison.
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("InfiscAPIPropria")), -1);
    // The fake works through servidor and must be alive while requests are answered, so it is
    // created before the emission and lasts until the end of the test.
    testing::FakeApiNacional api(servidor);
    TNotaFiscal& n = novaNotaNacional(QStringLiteral("7"));
    n.NFSe().OptanteSN = TOptanteSN::osnOptanteMEEPP;
    n.NFSe().Servico.Valores.tribMun.pAliq = Decimal();
    documento = XmlDocument::parse(n.GerarXML());
    XmlNode trib;
    // Goes down through the first child element of each level until one holds valores/trib, so the
    // names of the outer elements do not matter. If the path is not found, the loop ends on a null
    // node, trib stays null and the ASSERT below stops the test.
    for (XmlNode e = documento.root(); e; e = e.childElements().value(0))
        if (XmlNode t = e.childByLocalName(QStringLiteral("valores")).childByLocalName(QStringLiteral("trib")); t) {
            trib = t.childByLocalName(QStringLiteral("tribMun"));
            break;
        }
    ASSERT_TRUE(trib);
    EXPECT_EQ(textoNo(trib, "pAliq"), QStringLiteral("0.00"));
    // The same note with the same zero rate is written again, now for a company outside the
    // regime. The rate must vanish from the whole text, which shows that "0.00" above was due to
    // the optant's status and not to a general habit of writing zeros.
    n.NFSe().OptanteSN = TOptanteSN::osnNaoOptante;
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_FALSE(documento.toXml().contains("<pAliq>"));

    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    const QString chave = testing::FakeApiNacional::chave(1);
    nfse.ObterDANFSE(chave);
    // A snapshot of the requests so far. It gives the DANFSe call as its last entry and later
    // serves as the count that the refused call with an empty key must not change.
    const QList<testing::PedidoMunicipal> pedidos = servidor.pedidos();
    const testing::PedidoMunicipal& p = pedidos.last();
    EXPECT_EQ(p.metodo, "GET");
    EXPECT_EQ(p.servico, QStringLiteral("ObterDANFSE/nfse/pdf/") + chave);
    // An empty key is refused with X118 before anything goes out: the number of requests stays
    // equal to the snapshot's.
    nfse.ObterDANFSE(QString());
    EXPECT_EQ(codigos(nfse.WebService().ObterDANFSE), QStringList{QStringLiteral("X118")});
    EXPECT_EQ(servidor.pedidos().size(), pedidos.size());
    conferirSemSegredos();
}


// ---- the own layout, 1.00 and 1.01 ----------------------------------------------------------------

const Cidade kInfisc100{.nome = "Infisc", .provedor = "Infisc", .classe = "TZUDaNFSeProviderInfisc", .extra = QStringLiteral("Versao=1.00")};
// The only one of the two own-layout cities that lists a signed element, envioLote.
const Cidade kInfisc101{.nome = "Infisc101", .provedor = "Infisc", .classe = "TZUDaNFSeProviderInfisc101",
                        .extra = QStringLiteral("Versao=1.01"), .assinados = {QStringLiteral("envioLote")}};
const QString kInfiscNs = QStringLiteral("http://ws.infisc.com.br/");

// Unlike resposta(), the element name is used as given, with no "Response" added, and the
// namespace is the provider's own. The content is inserted unescaped.
QString dentro(const char* elemento, const QString& conteudo)
{
    return QStringLiteral("<%1 xmlns=\"%2\">%3</%1>").arg(QLatin1String(elemento), kInfiscNs, conteudo);
}

class InfiscProprio : public CidadeTeste {
protected:
    // The item's figures agree with one another: 2 units at 12.50 make 25.00, and an ISS of 1.25
    // is 5% of that base. The note's own number is set equal to the RPS's because this layout
    // writes it in Id/nNFS-e.
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        TNFSe& r = n.NFSe();
        r.Numero = numero;
        r.ModeloNFSe = QStringLiteral("55");
        // A lower-case, one-letter series, so that the access key has to change it: it is expected
        // there as "00S", in capitals and padded to three places.
        r.SeriePrestacao = QStringLiteral("s");
        r.Prestador.Endereco.UF = QStringLiteral("RS");
        TItemServicoCollectionItem& i = r.Servico.ItemServico.New();
        i.CodServ = QStringLiteral("0101");
        i.Descricao = QStringLiteral("Troca & <ajuste>");
        i.Quantidade = Decimal(2);
        i.ValorUnitario = Decimal::parse(u"12.5");
        i.ValorTotal = Decimal(25);
        i.BaseCalculo = Decimal(25);
        i.ValorISS = Decimal::parse(u"1.25");
        return n;
    }
    // The parsed tree is kept in the fixture's documento, so the node returned stays usable after
    // the call. A further call replaces that tree, so take what is needed from one note before
    // asking for the next.
    XmlNode rpsDe(TNotaFiscal& n)
    {
        documento = XmlDocument::parse(n.GerarXML());
        return documento.root().childByLocalName(QStringLiteral("infNFSe"));
    }
};

// 1.01's batch: "envioLote" in the provider's namespace with its version, the CNPJ's digits and the notes
// under bare "NFS-e", signed on its root (xmlsec1); its number read; no query by RPS, a lost reply left to the
// user with one batch sent.
TEST_F(InfiscProprio, Lote101AssinadoESemConsultaPorRps)
{
    escolher(kInfisc101);
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"));
    // The batch sent has number 9 but the reply says 4411, so the check on NumeroLote proves that
    // the town's number is kept. Situation 200 comes here without any motivos and counts as
    // success.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       dentro("confirmaLote", QStringLiteral("<cLote>4411</cLote><dhRecbto>2025-03-05 10:02:00</dhRecbto><sit>200</sit>")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroLote, QStringLiteral("4411"));
    EXPECT_EQ(r.Data, QDateTime(QDate(2025, 3, 5), QTime(10, 2)));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    EXPECT_TRUE(p.soapAction.isEmpty());
    const XmlDocument d = XmlDocument::parse(p.mensagem);
    EXPECT_EQ(d.root().localName(), QStringLiteral("enviarLoteNotasRequest"));
    const XmlNode lote = d.root().childByLocalName(QStringLiteral("envioLote"));
    EXPECT_EQ(lote.namespaceUri(), kInfiscNs);
    EXPECT_EQ(lote.attribute(QStringLiteral("versao")).value_or(QString()), QStringLiteral("1.0"));
    // The names are compared in document order: the two notes sit side by side without a list
    // element around them, and the signature comes last.
    EXPECT_EQ(filhos(lote), QStringLiteral("CNPJ,dhTrans,NFS-e,NFS-e,Signature"));
    EXPECT_EQ(textoNo(lote, "CNPJ"), QStringLiteral("11222333000181"));
    const QList<XmlNode> notas = lote.childElements(QStringLiteral("NFS-e"));
    // The second note is taken, so that number 8 also shows the order of the list being kept.
    // Three versions live together: 1.01 in the configuration, "1.0" on the batch and "1.1" on
    // each note.
    const XmlNode inf = notas.value(1).childByLocalName(QStringLiteral("infNFSe"));
    EXPECT_EQ(inf.attribute(QStringLiteral("versao")).value_or(QString()), QStringLiteral("1.1"));
    EXPECT_EQ(filhos(inf), QStringLiteral("Id,prest,TomS,det,total,infAdicLT,infAdicAT"));
    EXPECT_EQ(textoNo(inf, "Id/nNFS-e"), QStringLiteral("8"));
    // The key reads as 43 for the state RS, the CNPJ's fourteen digits, the model 55, the series
    // "00S", the number 8 in nine places and nine zeros: 2 + 14 + 2 + 3 + 9 + 9 = 39 characters.
    EXPECT_EQ(textoNo(inf, "Id/refNF"), QStringLiteral("43112223330001815500S000000008000000000"));
    EXPECT_EQ(textoNo(inf, "det/serv/xServ"), QStringLiteral("Troca & <ajuste>"));
    EXPECT_EQ(textoNo(inf, "det/serv/vUnit"), QStringLiteral("12.5000"));
    conferirAssinaturas(kInfisc101, QString::fromUtf8(XmlDocument::elementToXml(lote)));

    // The query by RPS is switched off for this city, which is why the lost reply below ends in
    // X999 with no way of settling it by a query.
    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    const qsizetype antes = servidor.pedidos(QStringLiteral("Recepcionar")).size();
    atrasar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("10"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), antes + 1);
    conferirSemSegredos();
}

// The RPS's rules of both versions, case by case.
TEST_F(InfiscProprio, Rps)
{
    // A null expected value means that the element must be missing; the loop turns it into the
    // "<ausente>" that textoNo gives for a path it does not find. Paths start at infNFSe.
    struct Caso {
        const Cidade* cidade;
        const char* nome;
        std::function<void(TNFSe&)> preparar;
        std::vector<std::pair<const char*, const char*>> esperado;
    };
    const std::vector<Caso> casos = {
        {&kInfisc100, "1.00", [](TNFSe&) {},
         {{"emit/CNPJ", "11222333000181"}, {"prest", nullptr}, {"Id/natOp", "1"}, {"Id/anulada", "N"}, {"TomS/CPF", "12345678909"},
          {"det/serv/vUnit", "12.500"}, {"det/serv/pISS", nullptr}, {"total/vReemb", "0.00"}, {"total/ISS/vBCISS", "25.00"},
          {"total/ISS/vISS", "1.25"}, {"infAdicLT", nullptr}}},
        {&kInfisc100, "observacao e CNPJ",
         [](TNFSe& n) {
             n.OutrasInformacoes = QStringLiteral("Obs");
             // Twelve digits, one more than a CPF has, so the number is expected under TomS/CNPJ,
             // unpadded. The first case keeps the default eleven digits and expects TomS/CPF.
             n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("112223330001");
         },
         {{"Observacoes/xinf", "Obs"}, {"TomS/CNPJ", "112223330001"}}},
        {&kInfisc101, "Simples e retencao",
         [](TNFSe& n) {
             // With the item's base and ISS both at zero, the optant still gets vBCISS and pISS
             // written as "0.00". The withheld 5 goes to total/ISS/vSTISS, and the total's own
             // base must then be missing.
             n.OptanteSimplesNacional = TnfseSimNao::snSim;
             n.Servico.ItemServico[0].BaseCalculo = Decimal();
             n.Servico.ItemServico[0].ValorISS = Decimal();
             n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
             n.Servico.Valores.ValorIssRetido = Decimal(5);
         },
         {{"det/serv/vBCISS", "0.00"}, {"det/serv/pISS", "0.00"}, {"total/ISS/vSTISS", "5.00"}, {"total/ISS/vBCISS", nullptr},
          {"Id/cancelada", "N"}, {"Id/dataEmissaoRpsPapel", "2025-03-05"}}},
        {&kInfisc101, "ISS ST",
         [](TNFSe& n) { n.Servico.ItemServico[0].ValorISSST = Decimal(2); },
         {{"det/ISSST/vISSST", "2.00"}, {"det/ISSST/vRedBCST", "0.00"}, {"det/serv/vBCISS", nullptr}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        escolher(*c.cidade);
        nfse.NotasFiscais().Clear();
        TNotaFiscal& n = nota(QStringLiteral("7"));
        n.NFSe().DataEmissaoRps = n.NFSe().DataEmissao;
        // The case's changes come after the common values, so they can override them, and before
        // rpsDe(), which generates the XML from the note as it stands.
        c.preparar(n.NFSe());
        const XmlNode inf = rpsDe(n);
        for (const auto& [caminho, valor] : c.esperado)
            EXPECT_EQ(textoNo(inf, caminho), valor ? QString::fromUtf8(valor) : QStringLiteral("<ausente>")) << caminho;
    }
    // 600 characters of information: three pieces of 250, 250 and 100, read back joined
    escolher(kInfisc101);
    nfse.NotasFiscais().Clear();
    TNotaFiscal& n = nota(QStringLiteral("7"));
    n.NFSe().OutrasInformacoes = QString(600, QLatin1Char('x'));
    const XmlNode inf = rpsDe(n);
    const QList<XmlNode> pedacos = inf.childElements(QStringLiteral("infAdic"));
    ASSERT_EQ(pedacos.size(), 3);
    EXPECT_EQ(pedacos[2].text().size(), 100);
    TNFSe lida;
    TtpXML tipo{};
    QString tratado;
    // Reads the note's XML into a fresh TNFSe, so nothing checked below can be left over from the
    // note that was written.
    nfse.Provider()->LerXML(n.XmlRps, lida, tipo, tratado);
    EXPECT_EQ(lida.OutrasInformacoes.size(), 600);
    EXPECT_EQ(lida.Numero, QStringLiteral("7"));
    ASSERT_EQ(lida.Servico.ItemServico.Count(), 1);
    // The round trip is not symmetrical: the XML carries "Troca & <ajuste>" and the code 0101
    // apart, and the reader joins them with " - ". Sending a note read this way would put the code
    // into the description.
    EXPECT_EQ(lida.Servico.ItemServico[0].Descricao, QStringLiteral("0101 - Troca & <ajuste>"));
    EXPECT_EQ(lida.DataEmissao, QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
}

// The batch query's notes, each with its own situation deciding whether its messages are errors; the range
// query of 1.00 with one number sends the dates; a returned note without its number is told and the others
// read; the cancellation by key and code.
TEST_F(InfiscProprio, ConsultasECancelamento)
{
    escolher(kInfisc100);
    // Three notes cover the combinations: K1 at 100 with a message gives the one alert, K2 at 200
    // with a message gives the one error, and K3 at 100 without messages gives neither. K2's mot
    // is nested in another mot, and its text must be reported once.
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       dentro("resultadoLote", QStringLiteral("<cLote>4411</cLote><NFS-e><chvAcessoNFSe>K1</chvAcessoNFSe><sit>100</sit>"
                                                              "<motivos><mot>Nota autorizada</mot></motivos></NFS-e><NFS-e><chvAcessoNFSe>K2"
                                                              "</chvAcessoNFSe><sit>200</sit><motivos><mot><mot>CNPJ &amp; IM</mot></mot>"
                                                              "</motivos></NFS-e><NFS-e><chvAcessoNFSe>K3</chvAcessoNFSe><sit>100</sit>"
                                                              "</NFS-e>")));
    nfse.ConsultarLoteRps(QString(), QStringLiteral("4411"));
    const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps;
    ASSERT_EQ(l.Resumos.Count(), 3);
    EXPECT_EQ(l.Resumos[1].ChaveDFe, QStringLiteral("K2"));
    EXPECT_EQ(l.Alertas.Count(), 1);
    ASSERT_EQ(l.Erros.Count(), 1);
    EXPECT_EQ(l.Erros[0].Descricao, QStringLiteral("CNPJ & IM"));
    EXPECT_EQ(textoNo(XmlDocument::parse(servidor.pedidos(QStringLiteral("ConsultarLote")).last().mensagem).root(), "pedidoStatusLote/cLote"),
              QStringLiteral("4411"));
    // a later call's messages are read by its own situation, not by the last query's "100"
    nota(QStringLiteral("7"));
    // The earlier query met situation 100, where messages are mere alerts. This reply says 300, so
    // its message must be an error even though the same provider object handled both calls.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       dentro("confirmaLote", QStringLiteral("<sit>300</sit><motivos><mot>Lote recusado</mot></motivos>")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(nfse.WebService().Emite.Erros.Count(), 1);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);

    TInfConsultaNFSe f;
    f.tpConsulta = TtpConsulta::tcPorFaixa;
    f.NumeroIniNFSe = QStringLiteral("301");
    // Both spellings of the withheld PIS are present, the first at zero and the second at 12.50.
    // The expected ValorPIS of 12.50 shows that the zero does not win. The hour has no seconds and
    // must still be joined to the date.
    const QString nfse301 = QStringLiteral("<NFS-e><infNFSe versao=\"1.00\"><Id><cNFS-e>12</cNFS-e><nNFS-e>301</nNFS-e><dEmi>2024-05-31"
                                           "</dEmi><hEmi>14:35</hEmi></Id><det><serv><cServ>0101</cServ><xServ>Consultoria</xServ>"
                                           "<vRetLei10833-PIS-PASEP>0</vRetLei10833-PIS-PASEP><vRetPISPASEP>12.50</vRetPISPASEP></serv>"
                                           "</det></infNFSe></NFS-e>");
    // The second NFS-e has no infNFSe to read. It is expected to cost one alert and no note, while
    // the call as a whole still succeeds.
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11,
                       dentro("resPedidoLoteNFSe", nfse301 + QStringLiteral("<NFS-e><semInf/></NFS-e>")));
    nfse.NotasFiscais().Clear();
    nfse.ConsultarNFSeGenerico(f);
    const TNFSeConsultaNFSeResponse& q = nfse.WebService().ConsultaNFSe;
    ASSERT_TRUE(q.Sucesso) << primeiroErro(q);
    EXPECT_EQ(q.Alertas.Count(), 1);
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const TNFSe& a = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(a.DataEmissao, QDateTime(QDate(2024, 5, 31), QTime(14, 35)));
    EXPECT_EQ(a.Competencia, QDateTime(QDate(2024, 5, 31), QTime(0, 0)));
    EXPECT_EQ(a.Servico.ItemServico[0].ValorPIS, Decimal::parse(u"12.50"));
    EXPECT_EQ(a.Servico.ItemServico[0].Descricao, QStringLiteral("0101 - Consultoria"));
    const XmlDocument faixa = XmlDocument::parse(servidor.pedidos(QStringLiteral("ConsultarNFSePorFaixa")).last().mensagem);
    const XmlNode pedido = faixa.root().childByLocalName(QStringLiteral("pedidoLoteNFSe"));
    EXPECT_EQ(filhos(pedido), QStringLiteral("CNPJ,emissaoInicial,emissaoFinal"));

    // The request is filled in step by step: with nothing set the key is missed first (X118), with
    // the key the code is missed (X109), and the next call is complete.
    TInfCancelamento c;
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X118")});
    c.ChaveNFSe = QStringLiteral("K1");
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X109")});
    c.CodCancelamento = QStringLiteral("Erro & <na> nota");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       dentro("resCancelaNFSe", QStringLiteral("<nProt>PC-1</nProt><sit>100</sit><dhRecbto>2025-03-06 09:00:00</dhRecbto>")));
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& k = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(k.Sucesso) << primeiroErro(k);
    // This text is not in the scripted reply, which has just situation 100; the provider supplies
    // it.
    EXPECT_EQ(k.DescSituacao, QStringLiteral("NFS-e Cancelada"));
    EXPECT_EQ(k.Protocolo, QStringLiteral("PC-1"));
    EXPECT_EQ(textoNo(XmlDocument::parse(servidor.pedidos(QStringLiteral("CancelarNFSe")).last().mensagem).root(), "pedCancelaNFSe/motivo"),
              QStringLiteral("Erro & <na> nota"));
    // A reply element with nothing inside is no proof of cancellation and gives X209, although the
    // request is the same one that succeeded just before.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, dentro("resCancelaNFSe", QString()));
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X209")});
    conferirSemSegredos();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
