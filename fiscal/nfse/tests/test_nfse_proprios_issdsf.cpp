// ISSDSF and its family against the local municipal server: the batch under "ns1:" signed on its "Lote" and
// sent as CDATA in the "lot:" operation, the RPS digest and the note's digest (SHA-1, each with its vector),
// the replies' messages, the query by RPS settling a lost reply; ISSCampinas' differences; the ABRASF 2.03
// generation without namespaces; Siat's escaped message.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/issdsf/TNFSeISSDSF.h"
#include "fiscal/nfse/providers/issdsf/TZUDaNFSeProviderISSDSF.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <typeinfo>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// The replies built here declare this namespace, and the batch test looks for it on the "lot"
// prefix of the call. It has to stay above kLinhas, which reads it while the file's constants are
// being initialised in order.
const QString kLot = QStringLiteral("http://issdsf.teste/WsNFe2/LoteRps");
// Both keys get the same address, because arg() replaces every "%1" in the text, so the expected
// "lot" namespace does not depend on which of the two the provider reads.
const QString kLinhas = QStringLiteral("Versao=1.00\nHomNameSpace=%1\nProNameSpace=%1").arg(kLot);
// These town records are constants shared by the tests. A test that needs to name signed elements
// copies one first and fills "assinados" in the copy, so nothing carries over to the next test.
const Cidade kISSDSF{.nome = "ISSDSF", .provedor = "ISSDSF", .classe = "TZUDaNFSeProviderISSDSF", .extra = kLinhas};
const Cidade kCampinas{.nome = "ISSCampinas", .provedor = "ISSCampinas", .classe = "TZUDaNFSeProviderISSCampinas", .extra = kLinhas};
const Cidade kSiat{.nome = "Siat", .provedor = "Siat", .classe = "TZUDaNFSeProviderSiat", .extra = kLinhas};

// The operation's reply with the town's document escaped in its "...Return".
QString resposta(const char* operacao, const QString& documento)
{
    // toHtmlEscaped() adds one more level of escaping to a document that may already hold
    // entities. A code written as AB&amp;12 travels as AB&amp;amp;12, reading the envelope gives
    // AB&amp;12 back, and reading the inner document gives AB&12. The three values are replaced in
    // a single pass, so a percent sign inside the document is not taken for a marker.
    return QStringLiteral("<ns1:%1Response xmlns:ns1=\"%3\"><%1Return>%2</%1Return></ns1:%1Response>")
        .arg(QLatin1String(operacao), documento.toHtmlEscaped(), kLot);
}

QString cabecalho(const char* sucesso = "true", const QString& extra = {})
{
    // The extra elements land inside the header, after "Sucesso", which is how the tests add a
    // "NumeroLote". Errors and alerts are siblings of the header and are joined on by the caller
    // instead.
    return QStringLiteral("<Cabecalho><CodCidade>4123</CodCidade><Sucesso>%1</Sucesso>%2</Cabecalho>").arg(QLatin1String(sucesso), extra);
}

QString nota(const QString& numero, const QString& rps, const QString& extra = {})
{
    // The note number fills three places: nota("301", "7") gives NumeroNota 301, the code CV-301
    // and a link with n=301. The processing time 10:05 differs from the bare RPS date, so a test
    // can tell which of the two became the issue date. The extra elements go in last.
    return QStringLiteral("<Nota><NumeroNota>%1</NumeroNota><CodigoVerificacao>CV-%1</CodigoVerificacao><NumeroRPS>%2</NumeroRPS>"
                          "<SerieRPS>A</SerieRPS><DataEmissaoRPS>2025-03-05</DataEmissaoRPS><DataProcessamento>2025-03-05T10:05:00"
                          "</DataProcessamento><RazaoSocialTomador>Cliente &amp; Filhos</RazaoSocialTomador><CPFCNPJTomador>"
                          "12345678909</CPFCNPJTomador><URLNotaFiscal>https://nota.teste/v?n=%1&amp;c=CV</URLNotaFiscal>%3</Nota>")
        .arg(numero, rps, extra);
}

// Shared by every town in this file. It builds a note with known amounts, queues the escaped
// reply, and reopens the document that was sent inside the call, so that the tests compare
// elements rather than raw envelopes.
class Familia : public CidadeTeste {
protected:
    // The quantity is 1, so the unit price and the total agree and a batch's total is simply the
    // sum of the amounts given. The RPS date is set equal to the note's date, which lets both
    // digest texts coincide when there are no deductions. The reference points at the note the
    // component will send, so later changes to it reach the batch.
    TNotaFiscal& notaComItem(const QString& numero, const char* valor = "100.00")
    {
        TNotaFiscal& n = novaNota(numero);
        TNFSe& r = n.NFSe();
        r.DataEmissaoRps = r.DataEmissao;
        r.Servico.Tributacao = TTributacao::ttTributavel;
        TItemServicoCollectionItem& i = r.Servico.ItemServico.New();
        // One text exercises three things: the accent, which the town's document loses, the markup
        // characters, which must be escaped, and "]]>", which would close a CDATA section early if
        // it were not split.
        i.Descricao = QStringLiteral("Conserto & revisão <motor> ]]> fim");
        i.Quantidade = Decimal(1);
        // Parsed from text rather than taken from a floating-point number, so that 50.50 or 100.00
        // is held exactly when totals and digests are compared.
        i.ValorUnitario = Decimal::parse(QString::fromLatin1(valor));
        i.ValorTotal = i.ValorUnitario;
        i.Tributavel = TnfseSimNao::snSim;
        return n;
    }
    // The town's document inside the call's "mensagemXml".
    XmlNode mensagem(const QString& servico, int i = -1)
    {
        // The parsed document is kept in the fixture's member so that it outlives the node
        // returned. The next call, or any test that assigns "documento", replaces it, so finish
        // reading one message before opening another.
        const QString texto = mensagemTexto(servico, i);
        documento = XmlDocument::parse(texto);
        return documento.root();
    }
    QString mensagemTexto(const QString& servico, int i = -1)
    {
        // Reading the node's text undoes the transport, whether the document went as CDATA or with
        // its markup escaped, and so one helper serves ISSDSF, ISSCampinas and Siat. The signature
        // checks use this text as it is, since writing a parsed tree out again could change the
        // signed bytes.
        return raizDo(servico, i).childByLocalName(QStringLiteral("mensagemXml")).text();
    }
    // A cast to a reference throws std::bad_cast when the selected provider is not of this class
    // or derived from it, so a wrong town setup fails at once. The ISSCampinas tests use it too,
    // and therefore rely on that provider being an ISSDSF one.
    TZUDaNFSeProviderISSDSF& provedor() { return dynamic_cast<TZUDaNFSeProviderISSDSF&>(*nfse.Provider()); }
    // For towns whose automatic mode sends synchronously. The server's reply is filed under the
    // component's name for the service, RecepcionarSincrono, while the envelope carries the town's
    // operation, enviarSincrono. Siat's automatic mode goes to Recepcionar, so its test queues its
    // own reply.
    void emitir(const QString& retorno)
    {
        servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, resposta("enviarSincrono", retorno));
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    }
    static QString retornoLote(const QString& conteudo)
    {
        // This is the batch's namespace, a different one from the "lot" namespace of the operation
        // around it. The content is placed here as plain XML, and resposta() escapes the whole of
        // it afterwards.
        return QStringLiteral("<ns1:RetornoEnvioLoteRPS xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\">%1</ns1:RetornoEnvioLoteRPS>").arg(conteudo);
    }
};

class ISSDSF : public Familia {
protected:
    void SetUp() override { escolher(kISSDSF); }
};

// The two digests: the RPS's "Assinatura" (hexadecimal, the value net of deductions, the RPS date) and the note's
// (Base64, the gross value, the note's date), each over Windows-1252 bytes, each with its vector.
TEST_F(ISSDSF, Digestos)
{
    // "abc" is the well-known SHA-1 test vector and checks the hash alone. The next one adds
    // accents, where the encoding shows: "ç" is the single byte E7 in Windows-1252 but C3 A7 in
    // UTF-8, so hashing UTF-8 would give another digest.
    EXPECT_EQ(TNFSeW_ISSDSF::Sha1Hex(QStringLiteral("abc")), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_EQ(TNFSeW_ISSDSF::Sha1Hex(QStringLiteral("Ação é 1")), QStringLiteral("336b8fc575b855e522eacb4797a11a839eb7aaab"));

    TNotaFiscal& n = notaComItem(QStringLiteral("7"));
    TNFSe& r = n.NFSe();
    // The pieces have fixed widths. The registration 123456 is padded to 11 digits, series "A" to
    // 5 characters with blanks, and number 7 to 12 digits, followed by the date as 20250305.
    // Further on 100.00 appears in cents as 10000, and the text ends with the taker's 12345678909
    // behind its zeros.
    const QString texto = QStringLiteral("00000123456A    00000000000720250305T NN000000000010000000000000000000000452000100012345678909");
    EXPECT_EQ(TNFSeW_ISSDSF::TextoAssinatura(r, QStringLiteral("T"), QStringLiteral("N")), texto);
    // The static function is handed its two letters, while the provider works them out from the
    // note. The texts agree here because the note has no deductions and its two dates are equal.
    EXPECT_EQ(provedor().TextoAssinatura(r), texto);
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_EQ(textoEm(documento.root(), "Assinatura"), QStringLiteral("9ddc98b5a4df97a25db89cc2beb020dcbfa60c81"));
    provedor().CalcularAssinatura(r);
    // These are the same twenty bytes as the hexadecimal digest above: 9d dc 98 is "ndyY" in
    // Base64. Only the notation differs as long as net and gross are equal.
    EXPECT_EQ(r.Assinatura, QStringLiteral("ndyYtaTfl6JduJzCvrAg3L+mDIE="));

    // A deduction of 10 separates the two digests. The RPS now signs 90.00 and the note still
    // signs 100.00, so the hexadecimal value starts with 92 00 7d while the Base64 one starts with
    // the bytes 6d df 13.
    r.Servico.Valores.ValorDeducoes = Decimal(10);
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_EQ(textoEm(documento.root(), "Assinatura"), QStringLiteral("92007d2867c6fb49c799fb0d02d5a5ffb3f0ac4c"));
    provedor().CalcularAssinatura(r);
    EXPECT_EQ(r.Assinatura, QStringLiteral("bd8T2dES86O7j1gxX1kxzEgwUNA="));

    // An RPS without series: "NF" written, five blanks in the digest.
    r.IdentificacaoRps.Serie.clear();
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_EQ(textoEm(documento.root(), "SerieRPS"), QStringLiteral("NF"));
    // The series that is written and the series that is signed differ on purpose: the element says
    // "NF", but the digest holds blanks between the eleven digits of the registration and the
    // zeros of the number.
    EXPECT_TRUE(TNFSeW_ISSDSF::TextoAssinatura(r, QStringLiteral("T"), QStringLiteral("N")).startsWith(QStringLiteral("00000123456     0000")));

    // a piece longer than its width is refused, never cut: the batch does not go
    for (const auto& muda : std::initializer_list<std::function<void(TNFSe&)>>{
             [](TNFSe& x) { x.IdentificacaoRps.Numero = QStringLiteral("1234567890123"); },
             [](TNFSe& x) { x.IdentificacaoRps.Serie = QStringLiteral("ABCDEF"); },
             [](TNFSe& x) { x.Prestador.IdentificacaoPrestador.InscricaoMunicipal = QStringLiteral("123456789012"); }}) {
        // Each case starts from a fresh copy of the valid RPS, so exactly one piece is too long:
        // 13 digits where 12 fit, 6 letters where 5 fit, or 12 digits where 11 fit.
        TNFSe x = r;
        muda(x);
        QString longa;
        // The refusal shows in two ways: the returned text is empty, and the optional last
        // argument comes back filled. A caller that hashed the empty text would get a
        // valid-looking digest, so the empty result has to be checked.
        EXPECT_TRUE(TNFSeW_ISSDSF::TextoAssinatura(x, QStringLiteral("T"), QStringLiteral("N"), &longa).isEmpty());
        EXPECT_FALSE(longa.isEmpty());
    }
    // The same rule seen from the outside. "r" is the RPS in the component's own list, so emission
    // meets the overlong number, reports X800 and stops before any service at all has been called.
    r.IdentificacaoRps.Numero = QStringLiteral("1234567890123");
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X800")});
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

// The batch: the header with its totals, the RPS in "Lote" signed on its Id, the document as CDATA (its "]]>"
// split) in "lot:enviarSincrono" without SOAPAction; the reply's keys read.
TEST_F(ISSDSF, Emissao)
{
    notaComItem(QStringLiteral("7"));
    TItemServicoCollectionItem& i = nfse.NotasFiscais().Items(0).NFSe().Servico.ItemServico.New();
    i.Descricao = QStringLiteral("Peça");
    i.Quantidade = Decimal(1);
    // An amount with cents makes the total 150.50, so the header has to show two decimals here.
    // The second part of the test changes this item to get a whole total.
    i.ValorUnitario = i.ValorTotal = Decimal::parse(QStringLiteral("50.50"));
    emitir(retornoLote(cabecalho("true", QStringLiteral("<NumeroLote>321</NumeroLote>"))
                       + QStringLiteral("<ChavesNFSeRPS><ChaveNFSeRPS><ChaveNFe><NumeroNFe>301</NumeroNFe><CodigoVerificacao>AB&amp;12"
                                        "</CodigoVerificacao></ChaveNFe><ChaveRPS><SerieRPS>A</SerieRPS><NumeroRPS>7</NumeroRPS>"
                                        "</ChaveRPS></ChaveNFSeRPS></ChavesNFSeRPS>")));
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    // For this layout the protocol is the town's batch number, read from the reply's header. It is
    // not the "9" given to Emitir.
    EXPECT_EQ(r.Protocolo, QStringLiteral("321"));
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    // The expected text has a single plain ampersand, which proves that both levels of escaping in
    // the reply were undone, and undone once each.
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("AB&12"));
    EXPECT_EQ(r.NumeroRps, QStringLiteral("7"));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("RecepcionarSincrono")).last();
    EXPECT_TRUE(p.soapAction.isEmpty());
    EXPECT_TRUE(p.contentType.startsWith("text/xml")) << p.contentType.toStdString();
    // The raw bytes are searched because a parser would hide the difference between CDATA and
    // escaped text.
    EXPECT_TRUE(p.corpo.contains("<mensagemXml><![CDATA[<ns1:ReqEnvioLoteRPS")) << p.corpo.toStdString();
    const XmlNode corpo = raizDo(QStringLiteral("RecepcionarSincrono"));
    EXPECT_EQ(corpo.name(), QStringLiteral("lot:enviarSincrono"));
    EXPECT_TRUE(p.corpo.contains(QStringLiteral("xmlns:lot=\"%1\"").arg(kLot).toUtf8())) << p.corpo.toStdString();
    const XmlNode m = mensagem(QStringLiteral("RecepcionarSincrono"));
    EXPECT_EQ(m.name(), QStringLiteral("ns1:ReqEnvioLoteRPS"));
    // The document keeps its own namespace on "ns1" while the operation around it uses the
    // configured "lot" one. A change to the town's configured address must not reach the signed
    // document.
    EXPECT_EQ(m.namespaceUri(), QStringLiteral("http://localhost:8080/WsNFe2/lote"));
    EXPECT_EQ(m.attribute(QStringLiteral("schemaLocation")).value_or(QString()),
              QStringLiteral("http://localhost:8080/WsNFe2/lote http://localhost:8080/WsNFe2/xsd/ReqEnvioLoteRPS.xsd"));
    // filhos() lists the children in order, so these comparisons fix the sequence of the elements
    // as well as their presence. The signature has to come after the "Lote" it covers.
    EXPECT_EQ(filhos(m), QStringLiteral("Cabecalho,Lote,Signature"));
    const XmlNode c = m.childByLocalName(QStringLiteral("Cabecalho"));
    EXPECT_EQ(filhos(c), QStringLiteral("CodCidade,CPFCNPJRemetente,RazaoSocialRemetente,transacao,dtInicio,dtFim,QtdRPS,"
                                        "ValorTotalServicos,ValorTotalDeducoes,Versao,MetodoEnvio"));
    // 100.00 + 50.50 = 150.50. The deductions come to nothing and are written as a bare "0",
    // because a whole amount carries no decimals in this layout.
    EXPECT_EQ(textoEm(c, "ValorTotalServicos"), QStringLiteral("150.50"));
    EXPECT_EQ(textoEm(c, "ValorTotalDeducoes"), QStringLiteral("0"));
    EXPECT_EQ(textoEm(c, "CPFCNPJRemetente"), QStringLiteral("11222333000181"));
    EXPECT_EQ(textoEm(c, "dtInicio"), QStringLiteral("2025-03-05"));
    const XmlNode lote = m.childByLocalName(QStringLiteral("Lote"));
    // The batch's Id is built from the number passed to Emitir, and the Id of the RPS from its own
    // number, giving Lote_9 and Rps_7.
    EXPECT_EQ(lote.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("Lote_9"));
    const XmlNode rps = lote.childByLocalName(QStringLiteral("RPS"));
    EXPECT_EQ(rps.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("Rps_7"));
    EXPECT_EQ(textoEm(rps, "RazaoSocialTomador"), QStringLiteral("Cliente D'Avila & Filhos"));
    // Only the accent of "revisão" has changed. The ampersand, the angle brackets and "]]>" come
    // back intact after the envelope and the inner document have both been parsed, so neither the
    // escaping nor the splitting of the CDATA lost a character.
    EXPECT_EQ(textoEm(rps, "Itens/Item/DiscriminacaoServico"), QStringLiteral("Conserto & revisao <motor> ]]> fim"));
    Cidade cidade = kISSDSF;
    cidade.assinados = {QStringLiteral("ReqEnvioLoteRPS")};
    // The check receives the text exactly as it travelled, since a signature covers bytes that
    // parsing and rewriting might alter.
    conferirAssinaturas(cidade, mensagemTexto(QStringLiteral("RecepcionarSincrono")));
    conferirRpsSalvo(cidade);
    conferirSemSegredos();

    // The totals written whole when they are: 100.00 + 50.00 gives 150; the asynchronous mode calls "lot:enviar".
    nfse.NotasFiscais().Items(0).NFSe().Servico.ItemServico[1].ValorTotal = Decimal(50);
    // The asynchronous service has a reply queue of its own. This reply carries no batch number
    // and is still a success, because the header says "true" and no error is listed.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, resposta("enviar", retornoLote(cabecalho())));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(raizDo(QStringLiteral("Recepcionar")).name(), QStringLiteral("lot:enviar"));
    // The second item's unit price is still 50.50 and only its ValorTotal became 50. A total of
    // 150 therefore shows that the header adds up the items' totals and does not multiply quantity
    // by price.
    EXPECT_EQ(textoEm(mensagem(QStringLiteral("Recepcionar")), "Cabecalho/ValorTotalServicos"), QStringLiteral("150"));
}

// The RPS's elements: telephones split by their digits, amounts whole or with two decimals, rates with four, the
// cancelled RPS's reason, the substituted RPS, eleven items all written with the alert, the deduction texts.
TEST_F(ISSDSF, Rps)
{
    TNotaFiscal& n = notaComItem(QStringLiteral("7"));
    TNFSe& r = n.NFSe();
    // The last eight digits are the number, and what stands before them is an area code only when
    // it has two or three digits. "(011) 3333-4444" has eleven digits and gives 011 and 33334444,
    // while "9 3333-4444" has nine, so its single leading digit is dropped and the code stays
    // empty.
    const struct {
        const char* telefone;
        const char* ddd;
        const char* numero;
    } telefones[] = {{"(011) 3333-4444", "011", "33334444"}, {"(11) 3333-4444", "11", "33334444"},
                     {"3333-4444", "", "33334444"},          {"9 3333-4444", "", "33334444"}};
    for (const auto& t : telefones) {
        r.Prestador.Contato.Telefone = QString::fromLatin1(t.telefone);
        documento = XmlDocument::parse(n.GerarXML());
        EXPECT_EQ(textoEm(documento.root(), "DDDPrestador"), QLatin1String(t.ddd)) << t.telefone;
        EXPECT_EQ(textoEm(documento.root(), "TelefonePrestador"), QLatin1String(t.numero)) << t.telefone;
    }
    // The inputs are chosen for the two number formats: the rate 2.5 becomes 2.5000, the amount
    // 150.5 becomes 150.50, and 150.00 loses its decimals and is written 150.
    r.Servico.Valores.Aliquota = Decimal::parse(QStringLiteral("2.5"));
    r.Servico.Valores.ValorPis = Decimal::parse(QStringLiteral("150.5"));
    r.Servico.Valores.ValorCofins = Decimal::parse(QStringLiteral("150.00"));
    // A short activity code is filled with zeros on the right up to nine digits, so 4520 becomes
    // 452000000. Zeros on the left would turn it into a different activity.
    r.Servico.CodigoCnae = QStringLiteral("4520");
    documento = XmlDocument::parse(n.GerarXML());
    const XmlNode raiz = documento.root();
    EXPECT_EQ(textoEm(raiz, "AliquotaAtividade"), QStringLiteral("2.5000"));
    EXPECT_EQ(textoEm(raiz, "ValorPIS"), QStringLiteral("150.50"));
    EXPECT_EQ(textoEm(raiz, "ValorCOFINS"), QStringLiteral("150"));
    EXPECT_EQ(textoEm(raiz, "CodigoAtividade"), QStringLiteral("452000000"));
    EXPECT_FALSE(n.Alertas().contains(QStringLiteral("CodigoAtividade"))) << n.Alertas().toStdString();
    // A code longer than the field is alerted on, never cut into another activity's.
    r.Servico.CodigoCnae = QStringLiteral("4520001234");
    // Run only for the alerts it leaves on the note. Its XML is not parsed, so "raiz" still shows
    // the document written before the code was made too long.
    n.GerarXML();
    EXPECT_TRUE(n.Alertas().contains(QStringLiteral("Tamanho maior que o máximo permitido [4520001234]")))
        << n.Alertas().toStdString();
    r.Servico.CodigoCnae = QStringLiteral("4520");
    EXPECT_EQ(textoEm(raiz, "SituacaoRPS"), QStringLiteral("N"));
    // "<ausente>" is what textoEm() gives for an element that is not there, and an empty string
    // stands for one that is there without content. The two must not be mixed up: this reason is
    // absent in a normal RPS and present but empty in the cancelled one below.
    EXPECT_EQ(textoEm(raiz, "MotCancelamento"), QStringLiteral("<ausente>"));
    EXPECT_EQ(textoEm(raiz, "NumeroRPSSubstituido"), QStringLiteral("<ausente>"));
    EXPECT_EQ(textoEm(raiz, "SeriePrestacao"), QStringLiteral("99"));

    r.StatusRps = TStatusRPS::srCancelado;
    r.RpsSubstituido.Numero = QStringLiteral("5");
    r.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNenhum;
    // Ten more items on top of the first make eleven, one over the limit that the alert names.
    for (int k = 0; k < 10; ++k)
        r.Servico.ItemServico.New().Descricao = QStringLiteral("Item");
    // The first column only labels a failure. The second is compared by index with the deductions
    // created from "valores", so both arrays have to keep the same order.
    const char* tipos[][2] = {{"tdServicos", "Servicos"}, {"tdMateriais", "Despesas com Materiais"}, {"tdDeducaoVal", "Deducao de Valor"}};
    const TTipoDeducao valores[] = {TTipoDeducao::tdServicos, TTipoDeducao::tdMateriais, TTipoDeducao::tdDeducaoVal};
    for (const TTipoDeducao t : valores) {
        TDeducaoCollectionItem& d = r.Servico.Deducao.New();
        d.DeducaoPor = TDeducaoPor::dpValor;
        d.TipoDeducao = t;
        d.ValorDeduzir = Decimal(3);
    }
    documento = XmlDocument::parse(n.GerarXML());
    const XmlNode c = documento.root();
    EXPECT_EQ(textoEm(c, "SituacaoRPS"), QStringLiteral("C"));
    EXPECT_EQ(textoEm(c, "MotCancelamento"), QString());
    // The substituted RPS number goes into both elements, since no number of a substituted note
    // was set. Its series was left empty and is written "NF", as with the RPS's own series.
    EXPECT_EQ(textoEm(c, "NumeroNFSeSubstituida"), QStringLiteral("5"));
    EXPECT_EQ(textoEm(c, "NumeroRPSSubstituido"), QStringLiteral("5"));
    EXPECT_EQ(textoEm(c, "SerieRPSSubstituido"), QStringLiteral("NF"));
    // A retention the note does not state is written empty, never as withheld.
    EXPECT_EQ(textoEm(c, "TipoRecolhimento"), QString());
    EXPECT_EQ(c.childByLocalName(QStringLiteral("Itens")).childElements().size(), 11);
    const QList<XmlNode> deducoes = c.childByLocalName(QStringLiteral("Deducoes")).childElements();
    ASSERT_EQ(deducoes.size(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(textoEm(deducoes[k], "TipoDeducao"), QLatin1String(tipos[k][1])) << tipos[k][0];
        EXPECT_EQ(textoEm(deducoes[k], "DeducaoPor"), QStringLiteral("Valor"));
    }
    EXPECT_TRUE(n.Alertas().contains(QStringLiteral("Máximo 10"))) << n.Alertas().toStdString();

    // Read back: the substituted number into NfseSubstituida, the line breaks of the description restored.
    r.OutrasInformacoes = QStringLiteral("linha 1\r\nlinha 2");
    const QString escrito = n.GerarXML();
    // The line break is written as "<br >" and then escaped like any other text, so it stays
    // inside the element's value instead of becoming a child element.
    EXPECT_TRUE(escrito.contains(QStringLiteral("linha 1&lt;br &gt;linha 2"))) << escrito.toStdString();
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    ASSERT_TRUE(lida.LerXML(escrito));
    EXPECT_EQ(lida.NFSe().tpXML, TtpXML::txmlRPS);
    // The number was set on RpsSubstituido but comes back in NfseSubstituida, so writing and
    // reading are not mirror images for this field.
    EXPECT_EQ(lida.NFSe().NfseSubstituida, QStringLiteral("5"));
    EXPECT_EQ(lida.NFSe().OutrasInformacoes, QStringLiteral("linha 1\r\nlinha 2"));
    // The empty TipoRecolhimento reads back as stNenhum. An unknown retention thus survives the
    // round trip and does not turn into a decision.
    EXPECT_EQ(lida.NFSe().Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNenhum);
    EXPECT_EQ(lida.NFSe().Servico.ItemServico.Count(), 11);
    EXPECT_EQ(lida.NFSe().StatusRps, TStatusRPS::srCancelado);
}

// A "Nota" record: its kind by the root's name; without "CodigoAtividade" the values stay as they were while the
// totals are still derived; the items' sum replaces the service value; a missing collection code leaves the
// retention unknown.
TEST_F(ISSDSF, LeituraDaNota)
{
    TNotaFiscal& n = nfse.NotasFiscais().New();
    // These values are set before reading, to show which ones a record without an activity code
    // leaves alone.
    n.NFSe().Servico.Valores.ValorServicos = Decimal(80);
    n.NFSe().Servico.Valores.ValorPis = Decimal(2);
    ASSERT_TRUE(n.LerXML(nota(QStringLiteral("301"), QStringLiteral("7"), QStringLiteral("<DescricaoRPS>RPS</DescricaoRPS>"))));
    const TNFSe& a = n.NFSe();
    EXPECT_EQ(a.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(a.Numero, QStringLiteral("301"));
    EXPECT_EQ(a.Link, QStringLiteral("https://nota.teste/v?n=301&c=CV"));
    // The date and time come from DataProcessamento, 10:05, and not from the RPS date, which has
    // no time.
    EXPECT_EQ(a.DataEmissao, QDateTime(QDate(2025, 3, 5), QTime(10, 5)));
    EXPECT_EQ(a.Servico.Valores.ValorPis, Decimal(2));
    EXPECT_EQ(a.Servico.Valores.ValorServicos, Decimal(80));
    // The net value is derived even though no amounts were read. It equals the preset service
    // value of 80, with the preset PIS of 2 not taken off.
    EXPECT_EQ(a.Servico.Valores.ValorLiquidoNfse, Decimal(80));
    EXPECT_EQ(a.Tomador.RazaoSocial, QStringLiteral("Cliente & Filhos"));

    TNotaFiscal& m = nfse.NotasFiscais().New();
    // With an activity code the amounts are read. The items add up to 60 + 40 = 100, and 5% of
    // that gives an ISS of 5. The PIS of 1.50 is the only federal retention, so the net is 100 -
    // 1.50 = 98.50. The ISS is not subtracted, because the record does not say that it was
    // withheld.
    ASSERT_TRUE(m.LerXML(nota(QStringLiteral("302"), QStringLiteral("8"),
                              QStringLiteral("<CodigoAtividade>452000000</CodigoAtividade><AliquotaAtividade>5</AliquotaAtividade>"
                                             "<ValorPIS>1.50</ValorPIS><Tributacao>H</Tributacao><Operacao>B</Operacao><Itens><Item>"
                                             "<DiscriminacaoServico>A</DiscriminacaoServico><ValorTotal>60.00</ValorTotal></Item><Item>"
                                             "<DiscriminacaoServico>B</DiscriminacaoServico><ValorTotal>40.00</ValorTotal><Tributavel>S"
                                             "</Tributavel></Item></Itens>"))));
    const TValores& v = m.NFSe().Servico.Valores;
    EXPECT_EQ(v.ValorServicos, Decimal(100));
    EXPECT_EQ(v.ValorIss, Decimal(5));
    EXPECT_EQ(v.RetencoesFederais, Decimal::parse(QStringLiteral("1.50")));
    EXPECT_EQ(v.ValorLiquidoNfse, Decimal::parse(QStringLiteral("98.50")));
    EXPECT_EQ(v.IssRetido, TnfseSituacaoTributaria::stNenhum);
    // Two codes are turned into flags: "H" in Tributacao marks the provider as being in Simples
    // Nacional, and "B" in Operacao marks a deduction of materials.
    EXPECT_EQ(m.NFSe().OptanteSimplesNacional, TnfseSimNao::snSim);
    EXPECT_EQ(m.NFSe().DeducaoMateriais, TnfseSimNao::snSim);
    EXPECT_EQ(m.NFSe().Servico.ItemServico[1].Tributavel, TnfseSimNao::snSim);

    // A deduction's kind read back as the layout's writer names it, and in the hyphenated spelling.
    const struct {
        // The comparison ignores case, and a text that matches no kind gives tdNenhum. The
        // deduction itself is still kept, as the count of 1 in every case shows.
        const char* texto;
        TTipoDeducao tipo;
    } deducoes[] = {{"Despesas com Subempreitada", TTipoDeducao::tdSubEmpreitada},
                    {"Despesas com Sub-empreitada", TTipoDeducao::tdSubEmpreitada},
                    {"despesas com materiais", TTipoDeducao::tdMateriais},
                    {"Outra", TTipoDeducao::tdNenhum}};
    for (const auto& d : deducoes) {
        // A new note for each text, so that the deductions of one pass are not counted in the
        // next.
        TNotaFiscal& x = nfse.NotasFiscais().New();
        ASSERT_TRUE(x.LerXML(nota(QStringLiteral("303"), QStringLiteral("9"),
                                  QStringLiteral("<Deducoes><Deducao><DeducaoPor>Valor</DeducaoPor><TipoDeducao>%1</TipoDeducao>"
                                                 "<ValorDeduzir>1.00</ValorDeduzir></Deducao></Deducoes>")
                                      .arg(QLatin1String(d.texto)))));
        ASSERT_EQ(x.NFSe().Servico.Deducao.Count(), 1) << d.texto;
        EXPECT_EQ(x.NFSe().Servico.Deducao[0].TipoDeducao, d.tipo) << d.texto;
    }
}

// The town's messages: an "Erro" without text takes its content, one with a ChaveRPS names the RPS; the alerts
// kept; a header that says "false" without any error is a failure; an HTML page, an empty reply and a reply that
// is not the batch's are failures; without RPS nothing is sent.
TEST_F(ISSDSF, RecusasEFalhas)
{
    notaComItem(QStringLiteral("7"));
    // The refusal mixes both shapes of error. The first has a description and the key of an RPS,
    // and the second has its text directly under "Erro", next to the code.
    emitir(retornoLote(cabecalho("false") + QStringLiteral(
                           "<Alertas><Alerta><Codigo>A1</Codigo><Descricao>Atenção</Descricao></Alerta></Alertas><Erros><Erro>"
                           "<Codigo>E1</Codigo><Descricao>CNPJ &amp; IM</Descricao><ChaveRPS><NumeroRPS>7</NumeroRPS></ChaveRPS>"
                           "</Erro><Erro><Codigo>E2</Codigo>Texto do erro</Erro></Erros>")));
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(codigos(r), (QStringList{QStringLiteral("E1"), QStringLiteral("E2")}));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("CNPJ & IM"));
    // The RPS named in the error is reported through Correcao, which tells the user which document
    // of the batch to look at.
    EXPECT_EQ(r.Erros[0].Correcao, QStringLiteral("RPS 7"));
    // The fallback takes the whole text content of "Erro", including that of its "Codigo" child,
    // which is why the message starts with "E2".
    EXPECT_EQ(r.Erros[1].Descricao, QStringLiteral("E2Texto do erro"));
    ASSERT_EQ(r.Alertas.Count(), 1);
    EXPECT_EQ(r.Alertas[0].Descricao, QStringLiteral("Atenção"));

    emitir(retornoLote(cabecalho("false")));
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);

    // A maintenance page with status 503 stands in for a town whose service is down. It has to end
    // as an ordinary X999 failure on the response.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>Manutenção</title></head><body/></html>"), 503);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    emitir(QString());
    // For an empty document only the outcome matters: no success, and at least one error so that
    // the user sees a reason. The exact code is left open.
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_FALSE(codigos(nfse.WebService().Emite).isEmpty());
    emitir(QStringLiteral("<Outro/>"));
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    // The batch's totals come from the items: a note without them is refused before anything is sent.
    const int antes = servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size();
    // Note 8 has no items, but note 7 is still in the list with one. A single note that cannot be
    // totalled stops the whole batch.
    novaNota(QStringLiteral("8"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    nfse.NotasFiscais().Clear();
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X002")});
    // Neither refusal reached the server: the count is the same as before the note without items
    // and the empty list were tried.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size(), antes);
}

// The town takes the batch and its answer is lost: the query by RPS (signed) brings the note, stored in the note
// sent; nothing is sent again. A reply without notes is not a note found (X203 rather than a bare success).
TEST_F(ISSDSF, RespostaPerdidaResolvidaPelaConsultaPorRps)
{
    // The flag tells the rest of the component that a lost reply can be settled by asking for the
    // RPS. Siat's test expects the opposite.
    EXPECT_TRUE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    notaComItem(QStringLiteral("7"));
    atrasar(QStringLiteral("RecepcionarSincrono"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    // The failure does not say whether the town took the batch, and the server did receive it.
    // Sending again at this point could issue a second note, which is why the query comes first.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta("consultarNFSeRps", QStringLiteral("<RetornoConsultaNFSeRPS>%1<NotasConsultadas>%2</NotasConsultadas>"
                                                                   "</RetornoConsultaNFSeRPS>")
                                                        .arg(cabecalho(), nota(QStringLiteral("301"), QStringLiteral("7")))));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(q.Sucesso) << primeiroErro(q);
    EXPECT_EQ(q.NumeroNota, QStringLiteral("301"));
    // The count stays at 1. The note found is matched to the one that was sent and fills in its
    // number and code, and is not added as a second entry.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().CodigoVerificacao, QStringLiteral("CV-301"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).size(), 1);
    EXPECT_EQ(raizDo(QStringLiteral("ConsultarNFSeRps")).name(), QStringLiteral("lot:consultarNFSeRps"));
    const XmlNode m = mensagem(QStringLiteral("ConsultarNFSeRps"));
    EXPECT_EQ(m.name(), QStringLiteral("ns1:ReqConsultaNFSeRPS"));
    EXPECT_EQ(textoEm(m, "Cabecalho/transacao"), QStringLiteral("false"));
    EXPECT_EQ(textoEm(m, "Lote/RPSConsulta/RPS/InscricaoMunicipalPrestador"), QStringLiteral("123456"));
    // The query puts the series it was given, "A", into SeriePrestacao. The RPS itself writes 99
    // in the element of the same name.
    EXPECT_EQ(textoEm(m, "Lote/RPSConsulta/RPS/SeriePrestacao"), QStringLiteral("A"));
    Cidade c = kISSDSF;
    c.assinados = {QStringLiteral("ReqConsultaNFSeRPS")};
    conferirAssinaturas(c, mensagemTexto(QStringLiteral("ConsultarNFSeRps")));

    // Two ways of finding nothing: a list that is there but empty, and no list at all. Both have
    // to give X203, or a caller could take the missing note for one that was confirmed.
    for (const char* vazio : {"<RetornoConsultaNFSeRPS><Cabecalho/><NotasConsultadas/></RetornoConsultaNFSeRPS>",
                              "<RetornoConsultaNFSeRPS><Cabecalho/></RetornoConsultaNFSeRPS>"}) {
        servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, resposta("consultarNFSeRps", QString::fromLatin1(vazio)));
        nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
        EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Sucesso) << vazio;
        EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X203")}) << vazio;
    }
    // The series is part of the key that identifies an RPS, so a query without it ends in X103.
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QString(), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X103")});
    conferirSemSegredos();
}

// The batch query by the stored protocol (refused without the batch number), its notes summarised; the query by
// period without "Lote"; the sequence query.
TEST_F(ISSDSF, ConsultasDeLotePeriodoESequencia)
{
    // The first argument is the protocol and the second is the batch number. The second is
    // demanded even though, as seen below, the request carries the first.
    nfse.ConsultarLoteRps(QStringLiteral("321"), QString());
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLoteRps), QStringList{QStringLiteral("X111")});
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       resposta("consultarLote", QStringLiteral("<RetornoConsultaLote>%1<ListaNFSe><ConsultaNFSe><NumeroNFe>301</NumeroNFe>"
                                                                "<CodigoVerificacao>CV</CodigoVerificacao><NumeroRPS>7</NumeroRPS>"
                                                                "<SerieRPS>A</SerieRPS><URLNotaFiscal>https://n.teste/?a=1&amp;b=2"
                                                                "</URLNotaFiscal></ConsultaNFSe></ListaNFSe></RetornoConsultaLote>")
                                                     .arg(cabecalho("true", QStringLiteral("<NumeroLote>321</NumeroLote>")))));
    nfse.ConsultarLoteRps(QStringLiteral("321"), QStringLiteral("9"));
    const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps;
    ASSERT_TRUE(l.Sucesso) << primeiroErro(l);
    ASSERT_EQ(l.Resumos.Count(), 1);
    EXPECT_EQ(l.Resumos[0].Link, QStringLiteral("https://n.teste/?a=1&b=2"));
    EXPECT_EQ(l.NumeroNota, QStringLiteral("301"));
    const XmlNode lote = mensagem(QStringLiteral("ConsultarLote"));
    // The header's NumeroLote holds the town's protocol, 321, and not the local batch number 9.
    // This agrees with emission, which stored the town's batch number as the protocol.
    EXPECT_EQ(textoEm(lote, "Cabecalho/NumeroLote"), QStringLiteral("321"));
    // The header is the only child, so this query goes without a signature, unlike the query by
    // RPS.
    EXPECT_EQ(filhos(lote), QStringLiteral("Cabecalho"));

    TInfConsultaNFSe c;
    // The kind says "by number", yet this layout searches by period and requires both dates. With
    // the final date missing the call ends in X116.
    c.tpConsulta = TtpConsulta::tcPorNumero;
    c.DataInicial = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    nfse.ConsultarNFSeGenerico(c);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X116")});
    c.DataFinal = QDateTime(QDate(2025, 3, 31), QTime(0, 0));
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11,
                       resposta("consultarNota", QStringLiteral("<RetornoConsultaNotas>%1<Notas>%2</Notas></RetornoConsultaNotas>")
                                                     .arg(cabecalho(), nota(QStringLiteral("305"), QStringLiteral("12")))));
    nfse.ConsultarNFSeGenerico(c);
    ASSERT_TRUE(nfse.WebService().ConsultaNFSe.Sucesso) << primeiroErro(nfse.WebService().ConsultaNFSe);
    const XmlNode p = mensagem(QStringLiteral("ConsultarNFSe"));
    EXPECT_EQ(p.name(), QStringLiteral("ns1:ReqConsultaNotas"));
    EXPECT_EQ(textoEm(p, "Lote"), QStringLiteral("<ausente>"));
    EXPECT_EQ(textoEm(p, "Cabecalho/dtFim"), QStringLiteral("2025-03-31"));
    // No note was created in this test, so the one in the list was added by the query. When notes
    // were sent beforehand, a match is updated in place instead.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("305"));

    servidor.responder(QStringLiteral("ConsultarSeqRps"), Transporte::Soap11,
                       resposta("consultarSequencialRps", QStringLiteral("<RetornoConsultaSeqRps><Cabecalho><CodCid>4123</CodCid>"
                                                                         "<IMPrestador>12.345-6</IMPrestador><NroUltimoRps>41"
                                                                         "</NroUltimoRps></Cabecalho></RetornoConsultaSeqRps>")));
    nfse.ConsultarSeqRps();
    const TNFSeConsultarSeqRpsResponse& s = nfse.WebService().ConsultarSeqRps;
    ASSERT_TRUE(s.Sucesso) << primeiroErro(s);
    EXPECT_EQ(s.NroUltimoRps, 41);
    EXPECT_EQ(raizDo(QStringLiteral("ConsultarSeqRps")).name(), QStringLiteral("lot:consultarSequencialRps"));
    // The registration keeps its punctuation here, while the query by RPS sends it as the bare
    // digits 123456. The two elements must not share one formatting rule.
    EXPECT_EQ(textoEm(mensagem(QStringLiteral("ConsultarSeqRps")), "Cabecalho/IMPrestador"), QStringLiteral("12.345-6"));
}

// The cancellation (signed) with its reason whatever it holds; a reply without its result is no cancellation.
TEST_F(ISSDSF, Cancelamento)
{
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.MotCancelamento = QStringLiteral("Erro & <valor>");
    nfse.CancelarNFSe(c);
    // The verification code is required in addition to the note number, so the first attempt,
    // which lacks it, ends in X117.
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X117")});
    c.CodVerificacao = QStringLiteral("CV-301");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       resposta("cancelar", QStringLiteral("<RetornoCancelamentoNFSe>%1<NotasCanceladas><Nota><NumeroNota>301"
                                                           "</NumeroNota></Nota></NotasCanceladas></RetornoCancelamentoNFSe>")
                                                .arg(cabecalho())));
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(raizDo(QStringLiteral("CancelarNFSe")).name(), QStringLiteral("lot:cancelar"));
    const XmlNode m = mensagem(QStringLiteral("CancelarNFSe"));
    EXPECT_EQ(m.name(), QStringLiteral("ns1:ReqCancelamentoNFSe"));
    // The order of these four elements is compared along with their names.
    EXPECT_EQ(filhos(m.childByLocalName(QStringLiteral("Lote")).childByLocalName(QStringLiteral("Nota"))),
              QStringLiteral("InscricaoMunicipalPrestador,NumeroNota,CodigoVerificacao,MotivoCancelamento"));
    // Reading the reason back unchanged shows that the ampersand and the angle brackets were
    // escaped in the document, so a free text typed by the user cannot break the request.
    EXPECT_EQ(textoEm(m, "Lote/Nota/MotivoCancelamento"), QStringLiteral("Erro & <valor>"));
    Cidade cidade = kISSDSF;
    cidade.assinados = {QStringLiteral("ReqCancelamentoNFSe")};
    conferirAssinaturas(cidade, mensagemTexto(QStringLiteral("CancelarNFSe")));

    // A well-formed reply that lists no cancelled note must not count as success, or the note
    // would be marked as cancelled locally while still valid at the town.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, resposta("cancelar", QStringLiteral("<Outro/>")));
    nfse.CancelarNFSe(c);
    EXPECT_FALSE(nfse.WebService().CancelaNFSe.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X209")});
    conferirSemSegredos();
}

// ---- ISSCampinas ----------------------------------------------------------------------------------

class ISSCampinas : public Familia {
protected:
    void SetUp() override { escolher(kCampinas); }
};

// Its own deduction texts; its digest by the kind of taxation and the taker's kind; the batch's "transacao" from
// the note list; an empty "Erro" adds nothing.
TEST_F(ISSCampinas, Diferencas)
{
    TNotaFiscal& n = notaComItem(QStringLiteral("7"));
    TNFSe& r = n.NFSe();
    TDeducaoCollectionItem& d = r.Servico.Deducao.New();
    d.TipoDeducao = TTipoDeducao::tdServicos;
    TDeducaoCollectionItem& v = r.Servico.Deducao.New();
    v.TipoDeducao = TTipoDeducao::tdValor;
    documento = XmlDocument::parse(n.GerarXML());
    const QList<XmlNode> deducoes = documento.root().childByLocalName(QStringLiteral("Deducoes")).childElements();
    ASSERT_EQ(deducoes.size(), 2);
    // tdServicos has no text in this town and is written empty, where ISSDSF writes "Servicos".
    EXPECT_EQ(textoEm(deducoes[0], "TipoDeducao"), QString());
    EXPECT_EQ(textoEm(deducoes[1], "TipoDeducao"), QStringLiteral("Deducao de Valor"));

    // The deductions have served their purpose and are removed, so that the digests that follow
    // are taken from a note without them.
    r.Servico.Deducao.Clear();
    r.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribforaMun;
    provedor().CalcularAssinatura(r);
    EXPECT_EQ(r.Assinatura, QStringLiteral("KDtvVwr8QBp0W0i7BB1ap7SuvMI="));
    const QString antes = r.Assinatura;
    // Changing the service's taxation leaves the digest as it was, while changing
    // TipoTributacaoRPS below alters it. In this town the latter is the field that decides.
    r.Servico.Tributacao = TTributacao::ttImune;
    provedor().CalcularAssinatura(r);
    EXPECT_EQ(r.Assinatura, antes);
    r.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribnoMun;
    provedor().CalcularAssinatura(r);
    EXPECT_NE(r.Assinatura, antes);
    EXPECT_TRUE(provedor().TextoAssinatura(r).endsWith(QStringLiteral("100012345678909")));

    // The list and the note disagree on purpose. The header is expected to say "false", so the
    // value comes from the list, and the note's own "yes" is ignored.
    nfse.NotasFiscais().Transacao = false;
    r.Transacao = TnfseSimNao::snSim;
    // Both "Erro" elements are there but hold nothing. If they were counted as errors, an accepted
    // batch would be reported as refused and might be sent a second time.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resposta("enviarSincrono", retornoLote(cabecalho("true") + QStringLiteral("<Erros><Erro/><Erro><Codigo/>"
                                                                                                 "<Descricao/></Erro></Erros>"))));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(textoEm(mensagem(QStringLiteral("RecepcionarSincrono")), "Cabecalho/transacao"), QStringLiteral("false"));
    conferirSemSegredos();
}

// ---- ABRASF 2.03 ----------------------------------------------------------------------------------

Cidade cidade203(const char* provedor, const char* classe)
{
    // The provider's name doubles as the town's name. The class may be left empty when the record
    // only serves to say which elements are signed, as in the signature check below.
    return {.nome = provedor, .provedor = provedor, .classe = classe, .extra = QStringLiteral("Versao=2.03")};
}

// There is no SetUp here, because each test selects its own town and one of them switches to a
// second town halfway.
class Geracao203 : public Familia {};

// ISSDSF 2.03: the batch with no namespace declaration anywhere, its "LoteRps" with version and Id, signed; the
// description and municipality after the service codes; the request as it is in "nfse:RecepcionarLoteRps" without
// action. ISSCampinas 2.03 writes its rates with two decimals.
TEST_F(Geracao203, SemNamespaces)
{
    escolher(cidade203("ISSDSF", "TZUDaNFSeProviderISSDSF203"));
    // typeid gives the type of the object behind the pointer only because the pointer is
    // dereferenced. The text of name() depends on the compiler and is often decorated, so the
    // class name is searched for inside it and not compared whole.
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderISSDSF203")), -1);
    novaNota(QStringLiteral("7"));
    // This reply goes out as plain XML without the helper that escapes it, so P&amp;9 has only one
    // level to undo.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       QStringLiteral("<RecepcionarLoteRpsResponse><EnviarLoteRpsResposta><NumeroLote>9</NumeroLote><DataRecebimento>"
                                      "2025-03-05T10:00:00</DataRecebimento><Protocolo>P&amp;9</Protocolo></EnviarLoteRpsResposta>"
                                      "</RecepcionarLoteRpsResponse>"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.Protocolo, QStringLiteral("P&9"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    EXPECT_TRUE(p.soapAction.isEmpty());
    const XmlNode op = raizDo(QStringLiteral("Recepcionar"));
    EXPECT_EQ(op.name(), QStringLiteral("nfse:RecepcionarLoteRps"));
    // The request is a direct child of the operation, with no "mensagemXml" around it, so the
    // helpers that open that element do not apply to this generation.
    const XmlNode envio = op.childElements().first();
    EXPECT_EQ(envio.localName(), QStringLiteral("EnviarLoteRpsEnvio"));
    EXPECT_TRUE(envio.namespaceUri().isEmpty()) << envio.namespaceUri().toStdString();
    // The whole message is searched, because the usual ABRASF address could also turn up on an
    // inner element, where the check on the outer node would not see it.
    EXPECT_FALSE(p.mensagem.contains(QStringLiteral("abrasf.org.br/nfse.xsd"))) << p.mensagem.toStdString();
    const XmlNode lote = envio.childByLocalName(QStringLiteral("LoteRps"));
    EXPECT_EQ(lote.attribute(QStringLiteral("versao")).value_or(QString()), QStringLiteral("2.03"));
    EXPECT_FALSE(lote.attribute(QStringLiteral("Id")).value_or(QString()).isEmpty());
    Cidade c = cidade203("ISSDSF", "");
    c.assinados = {QStringLiteral("EnviarLoteRpsEnvio")};
    // Each RPS carries a signature of its own, apart from the one on the whole request.
    EXPECT_TRUE(bool(lote.childByLocalName(QStringLiteral("ListaRps")).childByLocalName(QStringLiteral("Rps")).childByLocalName(QStringLiteral("Signature"))));
    // The first section() keeps what follows the opening tag and the second what precedes the
    // closing one. This cuts the request out of the envelope as text, so the signed bytes stay as
    // they were sent.
    conferirAssinaturas(c, p.mensagem.section(QStringLiteral("<nfse:RecepcionarLoteRps>"), 1).section(QStringLiteral("</nfse:RecepcionarLoteRps>"), 0, 0));
    TNotaFiscal& n = nfse.NotasFiscais().Items(0);
    documento = XmlDocument::parse(n.GerarXML());
    XmlNode s;
    // The first step starts from the document's root, since "s" is still empty, and the next one
    // goes on from the node just found.
    for (const char* passo : {"InfDeclaracaoPrestacaoServico", "Servico"})
        s = (s ? s : documento.root()).childByLocalName(QString::fromLatin1(passo));
    const QString ordem = filhos(s);
    // Positions in the comma-separated list of children stand for the order of the elements: the
    // service code, then the description, then the municipality.
    EXPECT_LT(ordem.indexOf(QStringLiteral("ItemListaServico")), ordem.indexOf(QStringLiteral("Discriminacao"))) << ordem.toStdString();
    EXPECT_LT(ordem.indexOf(QStringLiteral("Discriminacao")), ordem.indexOf(QStringLiteral("CodigoMunicipio"))) << ordem.toStdString();
    EXPECT_EQ(textoEm(s, "Valores/Aliquota"), QStringLiteral("5.0000"));

    escolher(cidade203("ISSCampinas", "TZUDaNFSeProviderISSCampinas203"));
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderISSCampinas203")), -1);
    // Switching towns does not empty the list, so note 7 is removed here before the other
    // generation writes its own.
    nfse.NotasFiscais().Clear();
    TNotaFiscal& m = novaNota(QStringLiteral("8"));
    documento = XmlDocument::parse(m.GerarXML());
    EXPECT_TRUE(documento.root().namespaceUri().isEmpty());
    // Has to be emptied before the second walk, which would otherwise start from the previous
    // town's "Servico" instead of the new root.
    s = {};
    for (const char* passo : {"InfDeclaracaoPrestacaoServico", "Servico"})
        s = (s ? s : documento.root()).childByLocalName(QString::fromLatin1(passo));
    EXPECT_EQ(textoEm(s, "Valores/Aliquota"), QStringLiteral("5.00"));
}

// A reply with a bare ampersand is repaired before it is read; entities and character references stay as they were.
TEST_F(Geracao203, AmpersandNuReparado)
{
    escolher(cidade203("ISSDSF", "TZUDaNFSeProviderISSDSF203"));
    novaNota(QStringLiteral("7"));
    // The message mixes a bare ampersand, which is not valid XML, with "&amp;", "&lt;" and
    // "&#227;", which are, and ends in a form feed, a character XML 1.0 does not allow. Escaping
    // every ampersand blindly would spoil the valid ones, and leaving the form feed would stop the
    // parser.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       QStringLiteral("<RecepcionarLoteRpsResponse><EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno>"
                                      "<Codigo>E9</Codigo><Mensagem>CNPJ & IM &amp; &lt;x&gt; revis&#227;o\f</Mensagem>"
                                      "</MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta></RecepcionarLoteRpsResponse>"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_EQ(codigos(r), QStringList{QStringLiteral("E9")}) << primeiroErro(r);
    // Only the bare ampersand was escaped, the references were decoded once, and the form feed is
    // gone.
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("CNPJ & IM & <x> revisão"));
}

// ---- Siat -----------------------------------------------------------------------------------------

class Siat : public Familia {
protected:
    void SetUp() override { escolher(kSiat); }
};

// The batch goes asynchronously in "lot:enviar", the document as text whose markup arrives escaped and reads back
// as the very document; no query by RPS (the call is refused, and the core is told there is none).
TEST_F(Siat, EnvioEscapado)
{
    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    notaComItem(QStringLiteral("7"));
    // Automatic mode is used below, yet the reply is queued for Recepcionar: this provider
    // resolves that mode to the asynchronous service.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("enviar", retornoLote(cabecalho("true", QStringLiteral("<NumeroLote>77</NumeroLote>")))));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.Protocolo, QStringLiteral("77"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    // Again checked on the raw body, as the parsed text would look the same as for ISSDSF.
    EXPECT_FALSE(p.corpo.contains("CDATA"));
    EXPECT_TRUE(p.corpo.contains("<mensagemXml>&lt;ns1:ReqEnvioLoteRPS")) << p.corpo.toStdString();
    EXPECT_EQ(raizDo(QStringLiteral("Recepcionar")).name(), QStringLiteral("lot:enviar"));
    // Taken as text for the signature check. The parsed form beside it is only for reading
    // elements.
    const QString texto = mensagemTexto(QStringLiteral("Recepcionar"));
    const XmlNode m = mensagem(QStringLiteral("Recepcionar"));
    EXPECT_EQ(textoEm(m.childByLocalName(QStringLiteral("Lote")), "RPS/RazaoSocialTomador"), QStringLiteral("Cliente D'Avila & Filhos"));
    Cidade c = kSiat;
    c.assinados = {QStringLiteral("ReqEnvioLoteRPS")};
    conferirAssinaturas(c, texto);
    // The note's RPS is perfectly valid, so X001 comes from the missing service and not from the
    // arguments, and the server confirms that no request was made.
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X001")});
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).isEmpty());
    conferirSemSegredos();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
