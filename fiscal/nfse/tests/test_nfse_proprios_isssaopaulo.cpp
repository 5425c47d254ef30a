// ISSSaoPaulo against the local municipal server: the RPS signature text and its RSA-SHA1 signature, the batch
// signed whole and escaped in "nfe:MensagemXML", the reply's "RetornoXML" read as its own document, the query by
// RPS that settles a lost reply, the other queries and the signed cancellation.
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/isssaopaulo/TNFSeISSSaoPaulo.h"
#include "fiscal/nfse/providers/isssaopaulo/TZUDaNFSeProviderISSSaoPaulo.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// The same namespace is configured for the provider and written into the prepared replies. The
// expected SOAPAction values and a few literal documents spell it out in full instead of using
// this constant, so changing it means changing those strings too.
const QString kNs = QStringLiteral("http://nfe.teste/ns");
// The parameters carry the layout version and give both environments the same namespace, since
// "%2" appears twice and is filled once. The version chosen here is what later shows as
// "VersaoSchema": "1.00" is sent as "1" and "2.00" as "2".
Cidade cidade(const char* versao)
{
    return {.nome = "ISSSaoPaulo", .provedor = "ISSSaoPaulo", .classe = "TZUDaNFSeProviderISSSaoPaulo",
            .extra = QStringLiteral("Versao=%1\nHomNameSpace=%2\nProNameSpace=%2").arg(QLatin1String(versao), kNs)};
}

// The service's reply: the operation's response holding the document, escaped, in "RetornoXML".
QString resposta(const char* operacao, const QString& documento)
{
    // Escaping turns the whole inner document, its XML declaration included, into plain text of
    // "RetornoXML", so the reader has to parse twice. A name already written as "Cliente &amp;
    // Filhos" travels as "Cliente &amp;amp; Filhos" and loses one layer at each parse. The
    // arguments are replaced in a single pass, so a percent sign inside the document is not taken
    // for a placeholder.
    return QStringLiteral("<%1Response xmlns=\"%2\"><RetornoXML>%3</RetornoXML></%1Response>")
        .arg(QLatin1String(operacao), kNs, QString(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + documento).toHtmlEscaped());
}

// Builds the inner document with its root in the service's namespace and the header outside it.
// The result is passed as text rather than as a bool so that a test can also send it empty. What
// comes in the last argument follows the header as a sibling, and must bring its own empty xmlns
// to stay out of the root's namespace.
QString retorno(const char* raiz, const char* sucesso, const QString& resto = {})
{
    return QStringLiteral("<%1 xmlns=\"%2\"><Cabecalho xmlns=\"\" Versao=\"1\"><Sucesso>%3</Sucesso></Cabecalho>%4</%1>")
        .arg(QLatin1String(raiz), kNs, QLatin1String(sucesso), resto);
}

// The number also makes the verification code, so 301 gives "CV301" and a test can tell which note
// was read. The rate is a fraction, the line break is a bar, and the taker's name holds an entity,
// each of which the reader has to convert. DocumentoELeitura removes the "ISSRetido" element by
// its exact text, so that element's spelling here and there must stay equal.
QString nfe(const QString& numero, const QString& rps)
{
    return QStringLiteral("<NFe xmlns=\"\"><ChaveNFe><InscricaoPrestador>123456</InscricaoPrestador><NumeroNFe>%1</NumeroNFe>"
                          "<CodigoVerificacao>CV%1</CodigoVerificacao></ChaveNFe><DataEmissaoNFe>2025-03-05T10:01:00</DataEmissaoNFe>"
                          "<ChaveRPS><InscricaoPrestador>123456</InscricaoPrestador><SerieRPS>A</SerieRPS><NumeroRPS>%2</NumeroRPS>"
                          "</ChaveRPS><TributacaoNFe>T</TributacaoNFe><StatusNFe>N</StatusNFe><ValorServicos>100</ValorServicos>"
                          "<AliquotaServicos>0.05</AliquotaServicos><ISSRetido>false</ISSRetido><CodigoServico>1101</CodigoServico>"
                          "<RazaoSocialTomador>Cliente &amp; Filhos</RazaoSocialTomador><Discriminacao>linha 1|linha 2</Discriminacao>"
                          "</NFe>")
        .arg(numero, rps);
}

// Whether `assinatura` (Base64) is the RSA-SHA1 signature of `texto` by the test certificate, as openssl sees it.
QString conferirRsaSha1(const QString& texto, const QString& assinatura)
{
    // The directory and its files are removed when the function returns, which is why both openssl
    // runs are waited for inside it.
    QTemporaryDir d;
    // Each file is closed as its QFile leaves the lambda, so the bytes are on disk before openssl
    // opens it.
    const auto gravar = [&](const char* nome, const QByteArray& b) {
        QFile f(d.filePath(QString::fromLatin1(nome)));
        if (f.open(QIODevice::WriteOnly))
            f.write(b);
    };
    gravar("cert.pem", fiscal::testing::pki().a1.certificate.pem());
    // Latin-1 gives one byte per character, and the signature is checked over exactly these bytes:
    // no line end is added, because one extra byte would change the digest.
    gravar("texto.txt", texto.toLatin1());
    gravar("assinatura.bin", QByteArray::fromBase64(assinatura.toLatin1()));
    QProcess p;
    // Merging the channels lets the text returned to the test include what openssl writes to its
    // error output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The verification below takes a public key and not a certificate, so the key is first
    // extracted to "pub.pem".
    p.start(QStringLiteral("openssl"), {QStringLiteral("x509"), QStringLiteral("-pubkey"), QStringLiteral("-noout"), QStringLiteral("-in"),
                                        d.filePath(QStringLiteral("cert.pem")), QStringLiteral("-out"), d.filePath(QStringLiteral("pub.pem"))});
    // The same QProcess runs the second command, and it cannot be started again while the first is
    // running. The second command also reads the file that the first one writes.
    p.waitForFinished();
    p.start(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha1"), QStringLiteral("-verify"), d.filePath(QStringLiteral("pub.pem")),
                                        QStringLiteral("-signature"), d.filePath(QStringLiteral("assinatura.bin")), d.filePath(QStringLiteral("texto.txt"))});
    p.waitForFinished();
    const QString saida = QString::fromLocal8Bit(p.readAll()).trimmed();
    return saida == u"Verified OK" ? QString() : saida;
}

// The fixture adds to the common town tests what is particular to this provider: a typed access to
// it and the reading of a message that travels as text inside another document. Each test starts
// on version 1.00 and calls escolher again when it needs version 2.00.
class ISSSaoPaulo : public CidadeTeste {
protected:
    void SetUp() override { escolher(cidade("1.00")); }
    // The provider is asked for at each call instead of being kept, so a call made after escolher
    // uses the one then in place. The cast to a reference throws std::bad_cast if the town did not
    // bring up this class, so a wrong setup cannot pass unnoticed.
    TZUDaNFSeProviderISSSaoPaulo& provedor() { return dynamic_cast<TZUDaNFSeProviderISSSaoPaulo&>(*nfse.Provider()); }
    TNotaFiscal& nota(const QString& numero)
    {
        // The taxation is set here because the signature text needs a letter for it: ttTribnoMun
        // gives the "T" in "TNN". RecusasEFalhas changes it to ttSimplesNacional and expects X800.
        // The note is returned by reference so that a test can alter it before sending.
        TNotaFiscal& n = novaNota(numero);
        n.NFSe().TipoTributacaoRPS = TTipoTributacaoRPS::ttTribnoMun;
        return n;
    }
    // The message inside "nfe:MensagemXML" of the service's last request.
    XmlNode mensagem(const QString& servico)
    {
        // The parsed message is stored in the fixture's documento, which outlives this call. The
        // next call replaces it, so the tests finish with the nodes of one message before asking
        // for another.
        documento = XmlDocument::parse(textoMensagem(servico));
        return documento.root();
    }
    QString textoMensagem(const QString& servico)
    {
        // Reading the element's text undoes the outer escaping and gives the message as it was
        // signed, which is why the signature checks receive this string and not a tree written out
        // again. At least one request must have reached the service, because last() needs a list
        // that is not empty.
        const XmlDocument corpo = XmlDocument::parse(servidor.pedidos(servico).last().mensagem);
        return corpo.root().childByLocalName(QStringLiteral("MensagemXML")).text();
    }
};

// The signature text of the two examples byte for byte, version 2's wider registration and initial amount, a
// taker without document, and values that do not fit refused rather than cut.
TEST_F(ISSSaoPaulo, TextoDaAssinatura)
{
    // The note is built by hand, without the bench's defaults, so every field of the expected text
    // can be traced to a line below.
    TNFSe n;
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = QStringLiteral("5678");
    n.IdentificacaoRps.Serie = QStringLiteral("A");
    n.IdentificacaoRps.Numero = QStringLiteral("15");
    n.DataEmissao = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    n.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribnoMun;
    n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
    // Amounts enter the text in cents over 15 digits: 1000.00 becomes 000000000100000, followed by
    // 15 zeros for the deductions.
    n.Servico.Valores.ValorServicos = Decimal::parse(u"1000.00");
    // The service code loses its dot and is padded to five digits, so "07.02" becomes 00702.
    n.Servico.ItemListaServico = QStringLiteral("07.02");
    n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("11.222.333/0001-81");
    QString erro;
    // The pieces are the registration in 8 digits (00005678), the series filled with spaces to 5,
    // the number in 12 digits (000000000015), the date 20240305, "TNN" for taxation, status and
    // retention, the two amounts, the code 00702, then the digit 2 for a CNPJ and its 14 digits.
    EXPECT_EQ(provedor().TextoAssinaturaRps(n, erro),
              QStringLiteral("00005678A    00000000001520240305TNN00000000010000000000000000000000702211222333000181"));
    EXPECT_TRUE(erro.isEmpty());
    n.Tomador.IdentificacaoTomador.CpfCnpj.clear();
    // Without a document the kind digit is 3 and the 14 positions after it are zeros. The digit is
    // 2 for the CNPJ above and 1 for the CPF in EmissaoEmLote.
    EXPECT_TRUE(provedor().TextoAssinaturaRps(n, erro).endsWith(QStringLiteral("00702300000000000000")));
    // Nine digits do not fit the 8 positions of version 1. The result is an empty text with the
    // reason in erro, since a cut registration would sign for another provider.
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = QStringLiteral("123456789");
    EXPECT_TRUE(provedor().TextoAssinaturaRps(n, erro).isEmpty());
    EXPECT_TRUE(erro.contains(QStringLiteral("inscrição municipal"))) << erro.toStdString();

    // The cancellation text takes the registration from the configured issuer and not from a note,
    // so the value set on the local note has no part in it.
    Bancada::nfse.Configuracoes().Geral().Emitente.InscMun = QStringLiteral("9876543");
    // The message left by the refused registration must go, or the check for an error after the
    // oversized number would pass on the old text.
    erro.clear();
    // The text is the registration in 8 digits and the note number in 12: 9876543 becomes 09876543
    // and "00456" becomes 000000000456. The 13 digits tried next exceed the second field and are
    // refused.
    EXPECT_EQ(provedor().TextoAssinaturaCancelamento(QStringLiteral("00456"), erro), QStringLiteral("09876543000000000456"));
    EXPECT_TRUE(provedor().TextoAssinaturaCancelamento(QStringLiteral("1234567890123"), erro).isEmpty());
    EXPECT_FALSE(erro.isEmpty());

    // The registration refused above is accepted here, because version 2 gives it 12 positions:
    // 123456789 becomes 000123456789.
    escolher(cidade("2.00"));
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = QStringLiteral("123456789");
    // Version 2 signs the initial amount, so 120 appears as 000000000012000 although ValorServicos
    // still holds 1000.00. The taker's document was cleared earlier, hence the ending with 3 and
    // zeros.
    n.Servico.Valores.ValorInicialCobrado = Decimal::parse(u"120");
    erro.clear();
    EXPECT_EQ(provedor().TextoAssinaturaRps(n, erro),
              QStringLiteral("000123456789A    00000000001520240305TNN00000000001200000000000000000000702300000000000000"));
}

// The batch: the header with its dates and totals, each RPS out of the namespace with its signature of the key
// fields, the message signed whole and escaped in "nfe:MensagemXML"; the reply's key adopted by its RPS.
TEST_F(ISSSaoPaulo, EmissaoEmLote)
{
    nota(QStringLiteral("7"));
    TNotaFiscal& segunda = nota(QStringLiteral("8"));
    // The second note has the earlier date, so the expected period of 2025-02-28 to 2025-03-05
    // only comes out if the header looks for the lowest and highest dates instead of taking the
    // first and last notes.
    segunda.NFSe().DataEmissao = QDateTime(QDate(2025, 2, 28), QTime(9, 0));
    // Added to the 100 of the first note this gives a total of 100.50, which also shows that a
    // value with a fraction is written with two decimals while whole ones appear as "100" and "0".
    segunda.NFSe().Servico.Valores.ValorServicos = Decimal::parse(u"0.5");
    // The reply names only RPS 8, the second of the batch. The number 301 must therefore reach its
    // note by the RPS key and not by its position.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("EnvioLoteRPS", retorno("RetornoEnvioLoteRPS", "true",
                                                        QStringLiteral("<ChaveNFeRPS xmlns=\"\"><ChaveNFe><NumeroNFe>301</NumeroNFe>"
                                                                       "<CodigoVerificacao>AB-1</CodigoVerificacao></ChaveNFe><ChaveRPS>"
                                                                       "<SerieRPS>A</SerieRPS><NumeroRPS>8</NumeroRPS></ChaveRPS></ChaveNFeRPS>"))));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("8"))->NFSe().Numero, QStringLiteral("301"));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    EXPECT_EQ(p.soapAction, QByteArray("http://nfe.teste/ns/ws/envioLoteRPS"));
    EXPECT_TRUE(p.contentType.startsWith("text/xml")) << p.contentType.toStdString();
    const XmlNode chamada = raizDo(QStringLiteral("Recepcionar"));
    EXPECT_EQ(chamada.name(), QStringLiteral("nfe:EnvioLoteRPSRequest"));
    EXPECT_EQ(filhos(chamada), QStringLiteral("VersaoSchema,MensagemXML"));
    EXPECT_EQ(textoEm(chamada, "VersaoSchema"), QStringLiteral("1"));

    const QString texto = textoMensagem(QStringLiteral("Recepcionar"));
    const XmlNode lote = mensagem(QStringLiteral("Recepcionar"));
    EXPECT_EQ(lote.localName(), QStringLiteral("PedidoEnvioLoteRPS"));
    EXPECT_EQ(lote.namespaceUri(), kNs);
    // The order is checked together with the names: the header first, then one RPS for each note,
    // and the signature of the whole message last.
    EXPECT_EQ(filhos(lote), QStringLiteral("Cabecalho,RPS,RPS,Signature"));
    const XmlNode cab = lote.childByLocalName(QStringLiteral("Cabecalho"));
    // The root is in the service's namespace but its children are not, so the header and each RPS
    // must be written with an empty namespace instead of inheriting the root's.
    EXPECT_TRUE(cab.namespaceUri().isEmpty());
    EXPECT_EQ(cab.attribute(QStringLiteral("Versao")).value_or(QString()), QStringLiteral("1"));
    EXPECT_EQ(filhos(cab), QStringLiteral("CPFCNPJRemetente,transacao,dtInicio,dtFim,QtdRPS,ValorTotalServicos,ValorTotalDeducoes"));
    EXPECT_EQ(textoEm(cab, "CPFCNPJRemetente/CNPJ"), QStringLiteral("11222333000181"));
    EXPECT_EQ(textoEm(cab, "dtInicio"), QStringLiteral("2025-02-28"));
    EXPECT_EQ(textoEm(cab, "dtFim"), QStringLiteral("2025-03-05"));
    EXPECT_EQ(textoEm(cab, "ValorTotalServicos"), QStringLiteral("100.50"));
    EXPECT_EQ(textoEm(cab, "ValorTotalDeducoes"), QStringLiteral("0"));

    const XmlNode rps = lote.childByLocalName(QStringLiteral("RPS"));
    EXPECT_TRUE(rps.namespaceUri().isEmpty());
    EXPECT_EQ(textoEm(rps, "ChaveRPS/NumeroRPS"), QStringLiteral("7"));
    EXPECT_EQ(textoEm(rps, "ValorServicos"), QStringLiteral("100"));
    EXPECT_EQ(textoEm(rps, "AliquotaServicos"), QStringLiteral("0.05"));
    EXPECT_EQ(textoEm(rps, "CodigoServico"), QStringLiteral("0101"));
    EXPECT_EQ(textoEm(rps, "ISSRetido"), QStringLiteral("false"));
    EXPECT_EQ(textoEm(rps, "CPFCNPJTomador/CPF"), QStringLiteral("12345678909"));
    // The description holds an ampersand, angle brackets, quotes and the end mark of a CDATA
    // section. It has to come back unchanged after two layers of escaping, the RPS in the message
    // and the message in the SOAP body.
    EXPECT_EQ(textoEm(rps, "Discriminacao"), QStringLiteral("Conserto & revisao <motor> ]]> \"ok\""));
    EXPECT_EQ(textoEm(rps, "RazaoSocialTomador"), QStringLiteral("Cliente D'Avila & Filhos"));
    QString erro;
    // The text is computed again from the first note and compared with the signature found in the
    // message, which ties the "Assinatura" element to the fields sent beside it. The CPF
    // 12345678909 enters as kind 1 padded to 14 digits, 00012345678909.
    const QString assinado = provedor().TextoAssinaturaRps(nfse.NotasFiscais().Items(0).NFSe(), erro);
    EXPECT_EQ(assinado, QStringLiteral("00123456A    00000000000720250305TNN00000000001000000000000000000000101100012345678909"));
    EXPECT_EQ(conferirRsaSha1(assinado, textoEm(rps, "Assinatura")).toStdString(), std::string());

    Cidade c = cidade("1.00");
    c.assinados = {QStringLiteral("PedidoEnvioLoteRPS")};
    conferirAssinaturas(c, texto);
    conferirRpsSalvo(c);
    conferirSemSegredos();
}

// One RPS alone in "PedidoEnvioRPS" with only the sender in its header, by its own operation.
TEST_F(ISSSaoPaulo, EmissaoUnitaria)
{
    nota(QStringLiteral("7"));
    // The names differ by side: "GerarNFSe" is the service as the test server is asked for it,
    // while "EnvioRPS" is the operation in the SOAP messages. The reply brings no note key, and a
    // true result alone is enough for success.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, resposta("EnvioRPS", retorno("RetornoEnvioRPS", "true")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).last().soapAction, QByteArray("http://nfe.teste/ns/ws/envioRPS"));
    EXPECT_EQ(raizDo(QStringLiteral("GerarNFSe")).name(), QStringLiteral("nfe:EnvioRPSRequest"));
    const QString texto = textoMensagem(QStringLiteral("GerarNFSe"));
    const XmlNode m = mensagem(QStringLiteral("GerarNFSe"));
    EXPECT_EQ(m.localName(), QStringLiteral("PedidoEnvioRPS"));
    EXPECT_EQ(filhos(m), QStringLiteral("Cabecalho,RPS,Signature"));
    EXPECT_EQ(filhos(m.childByLocalName(QStringLiteral("Cabecalho"))), QStringLiteral("CPFCNPJRemetente"));
    Cidade c = cidade("1.00");
    c.assinados = {QStringLiteral("PedidoEnvioRPS")};
    conferirAssinaturas(c, texto);
}

// The town's errors with their RPS, an alert without text dropped; an RPS that cannot be signed stops before
// sending; an HTML page, an empty reply and a reply without result are failures.
TEST_F(ISSSaoPaulo, RecusasEFalhas)
{
    nota(QStringLiteral("7"));
    // The first error carries its RPS key and the second does not, so both forms are read in one
    // reply. The alert has a code but an empty description.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("EnvioLoteRPS", retorno("RetornoEnvioLoteRPS", "false",
                                                        QStringLiteral("<Erro xmlns=\"\"><Codigo>1057</Codigo><Descricao>Assinatura &amp; chave</Descricao>"
                                                                       "<ChaveRPS><SerieRPS>A</SerieRPS><NumeroRPS>7</NumeroRPS></ChaveRPS></Erro>"
                                                                       "<Erro xmlns=\"\"><Codigo>1206</Codigo><Descricao>Data</Descricao></Erro>"
                                                                       "<Alerta xmlns=\"\"><Codigo>2</Codigo><Descricao/></Alerta>"))));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(codigos(r), (QStringList{QStringLiteral("1057"), QStringLiteral("1206")}));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("Assinatura & chave"));
    // The key of the RPS given by the town is turned into the correction text, number before
    // series, so the user can see which RPS of the batch was refused.
    EXPECT_EQ(r.Erros[0].Correcao, QStringLiteral("Numero/Série Rps: 7/A"));
    EXPECT_EQ(r.Alertas.Count(), 0);
    // The situation is the text of "Sucesso" as received, not a translated status.
    EXPECT_EQ(r.Situacao, QStringLiteral("false"));

    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>Erro</title></head></html>"), 502);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // An empty "Sucesso" is neither acceptance nor refusal and gives X999, the same code as the
    // HTML page answered with status 502.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, resposta("EnvioLoteRPS", retorno("RetornoEnvioLoteRPS", "")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, QStringLiteral("<EnvioLoteRPSResponse xmlns=\"http://nfe.teste/ns\"/>"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // The four requests are the refusal, the HTML page, the empty result and the empty response.
    // Each send went out again because the note stays in the list, and this count is the base for
    // the check after the next send.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 4);

    nfse.NotasFiscais().Items(0).NFSe().TipoTributacaoRPS = TTipoTributacaoRPS::ttSimplesNacional;
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X800")});
    // The count is still four, so the RPS refused with X800 stopped before any request was made.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 4);
}

// The reply lost after the town acted: the query by RPS finds the note, and the RPS was sent once.
TEST_F(ISSSaoPaulo, RespostaPerdidaResolvidaPelaConsultaPorRps)
{
    EXPECT_TRUE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    nota(QStringLiteral("7"));
    atrasar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    // X999 is also the code for a reply that cannot be read, so it does not tell whether the town
    // issued the note. The query below is what settles it, and sending again could issue a second
    // one.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    // An empty series is refused with X103: the query identifies the RPS by number and series
    // together.
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QString(), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X103")});
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta("ConsultaNFe", retorno("RetornoConsulta", "true", nfe(QStringLiteral("301"), QStringLiteral("7")))));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(q.Sucesso) << primeiroErro(q);
    EXPECT_EQ(q.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(q.CodigoVerificacao, QStringLiteral("CV301"));
    // The first note in the list is the one that was sent. It now holds the number 301 and the
    // taker's name from the reply, with both layers of escaping undone.
    const TNFSe& n = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(n.Numero, QStringLiteral("301"));
    EXPECT_EQ(n.Tomador.RazaoSocial, QStringLiteral("Cliente & Filhos"));
    // One request in total proves that the note was recovered by the query and not by a second
    // send.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().soapAction, QByteArray("http://nfe.teste/ns/ws/consultaNFe"));
    const QString texto = textoMensagem(QStringLiteral("ConsultarNFSeRps"));
    const XmlNode pedido = mensagem(QStringLiteral("ConsultarNFSeRps"));
    EXPECT_EQ(pedido.localName(), QStringLiteral("PedidoConsultaNFe"));
    EXPECT_EQ(filhos(pedido), QStringLiteral("Cabecalho,Detalhe,Signature"));
    EXPECT_EQ(textoEm(pedido, "Detalhe/ChaveRPS/InscricaoPrestador"), QStringLiteral("123456"));
    EXPECT_EQ(textoEm(pedido, "Detalhe/ChaveRPS/SerieRPS"), QStringLiteral("A"));
    Cidade c = cidade("1.00");
    c.assinados = {QStringLiteral("PedidoConsultaNFe")};
    conferirAssinaturas(c, texto);

    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta("ConsultaNFe", retorno("RetornoConsulta", "false",
                                                       QStringLiteral("<Erro xmlns=\"\"><Codigo>1</Codigo><Descricao>RPS</Descricao></Erro>"))));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    // The town's own error comes first and X203 is added after it, because the reply brought no
    // note. Code that reads only the first error thus sees the town's reason.
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), (QStringList{QStringLiteral("1"), QStringLiteral("X203")}));
}

// The situation of a batch, the period queries (the taker's registration only when given) and the cancellation
// signed over the padded registration and number, sent unpadded.
TEST_F(ISSSaoPaulo, ConsultasECancelamento)
{
    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                       resposta("ConsultaInformacoesLote", retorno("RetornoInformacoesLote", "false")));
    nfse.ConsultarSituacao(QStringLiteral("P1"), QStringLiteral("55"));
    const TNFSeConsultaSituacaoResponse& s = nfse.WebService().ConsultaSituacao;
    EXPECT_EQ(s.Situacao, QStringLiteral("false"));
    // For this query the false result describes the batch, so it is turned into a description of
    // the batch's situation.
    EXPECT_EQ(s.DescSituacao, QStringLiteral("Lote Processado com Erro"));
    EXPECT_EQ(filhos(mensagem(QStringLiteral("ConsultarSituacao")).childByLocalName(QStringLiteral("Cabecalho"))),
              QStringLiteral("CPFCNPJRemetente,NumeroLote,InscricaoPrestador"));

    TInfConsultaNFSe c;
    c.tpConsulta = TtpConsulta::tcServicoTomado;
    c.CNPJTomador = QStringLiteral("11.222.333/0001-81");
    c.DataInicial = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    c.DataFinal = QDateTime(QDate(2025, 3, 31), QTime(0, 0));
    servidor.responder(QStringLiteral("ConsultarNFSeServicoTomado"), Transporte::Soap11,
                       resposta("ConsultaNFeRecebidas", retorno("RetornoConsulta", "true", nfe(QStringLiteral("401"), QStringLiteral("90")))));
    nfse.ConsultarNFSeGenerico(c);
    ASSERT_TRUE(nfse.WebService().ConsultaNFSe.Sucesso) << primeiroErro(nfse.WebService().ConsultaNFSe);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSeServicoTomado")).last().soapAction, QByteArray("http://nfe.teste/ns/ws/consultaNFeRecebidas"));
    // No registration was given for the taker, so "Inscricao" is absent, whereas the query of
    // issued notes below sends the element even when it is empty.
    EXPECT_EQ(filhos(mensagem(QStringLiteral("ConsultarNFSeServicoTomado")).childByLocalName(QStringLiteral("Cabecalho"))),
              QStringLiteral("CPFCNPJRemetente,CPFCNPJ,dtInicio,dtFim,NumeroPagina"));
    ASSERT_NE(nfse.NotasFiscais().FindByNFSe(QStringLiteral("401")), nullptr);

    // The issued notes: the provider's registration always sent (empty here), by its own operation.
    c.tpConsulta = TtpConsulta::tcServicoPrestado;
    // The query object is used again with only its kind changed. The taker's CNPJ it still holds
    // does not serve for issued notes, and the missing provider's CNPJ gives X137.
    nfse.ConsultarNFSeGenerico(c);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X137")});
    c.CNPJPrestador = QStringLiteral("11222333000181");
    servidor.responder(QStringLiteral("ConsultarNFSeServicoPrestado"), Transporte::Soap11,
                       resposta("ConsultaNFeEmitidas", retorno("RetornoConsulta", "true", nfe(QStringLiteral("402"), QStringLiteral("91")))));
    nfse.ConsultarNFSeGenerico(c);
    ASSERT_TRUE(nfse.WebService().ConsultaNFSe.Sucesso) << primeiroErro(nfse.WebService().ConsultaNFSe);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSeServicoPrestado")).last().soapAction,
              QByteArray("http://nfe.teste/ns/ws/consultaNFeEmitidas"));
    const XmlNode emitidas = mensagem(QStringLiteral("ConsultarNFSeServicoPrestado")).childByLocalName(QStringLiteral("Cabecalho"));
    EXPECT_EQ(filhos(emitidas), QStringLiteral("CPFCNPJRemetente,CPFCNPJ,Inscricao,dtInicio,dtFim,NumeroPagina"));
    EXPECT_EQ(textoEm(emitidas, "dtFim"), QStringLiteral("2025-03-31"));

    TInfCancelamento k;
    // Without the number of the note the cancellation is refused with X108.
    nfse.CancelarNFSe(k);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X108")});
    k.NumeroNFSe = QStringLiteral("00456");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       resposta("CancelamentoNFe", retorno("RetornoCancelamentoNFe", "true")));
    nfse.CancelarNFSe(k);
    ASSERT_TRUE(nfse.WebService().CancelaNFSe.Sucesso) << primeiroErro(nfse.WebService().CancelaNFSe);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("CancelarNFSe")).last().soapAction, QByteArray("http://nfe.teste/ns/ws/cancelamentoNFe"));
    const QString texto = textoMensagem(QStringLiteral("CancelarNFSe"));
    const XmlNode pedido = mensagem(QStringLiteral("CancelarNFSe"));
    EXPECT_EQ(textoEm(pedido, "Cabecalho/transacao"), QStringLiteral("false"));
    EXPECT_EQ(textoEm(pedido, "Detalhe/ChaveNFe/NumeroNFe"), QStringLiteral("00456"));
    EXPECT_EQ(textoEm(pedido, "Detalhe/ChaveNFe/InscricaoPrestador"), QStringLiteral("123456"));
    // The signed text uses the padded forms, 00123456 and 000000000456, while the message carries
    // "123456" and "00456" as they were given. Signing the values as sent would produce another
    // digest and the signature would not match.
    EXPECT_EQ(conferirRsaSha1(QStringLiteral("00123456000000000456"), textoEm(pedido, "Detalhe/AssinaturaCancelamento")).toStdString(),
              std::string());
    Cidade cc = cidade("1.00");
    cc.assinados = {QStringLiteral("PedidoCancelamentoNFe")};
    conferirAssinaturas(cc, texto);
    conferirSemSegredos();
}

// The batch query's notes: one found by its NFS-e number, one by its RPS, one added; every NFS-e file saved. The
// test send and version 2 in production by their own operation and address.
TEST_F(ISSSaoPaulo, LoteTesteEProducao)
{
    // This note already has the number 301, and the reply gives 301 with RPS 70, so only the NFS-e
    // number can match them. The next note has no number and is matched by its RPS 8 to note 302.
    // Note 303 with RPS 99 matches neither and becomes the third of the list.
    nota(QStringLiteral("7")).NFSe().Numero = QStringLiteral("301");
    nota(QStringLiteral("8"));
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       resposta("ConsultaLote", retorno("RetornoConsulta", "true",
                                                        nfe(QStringLiteral("301"), QStringLiteral("70")) + nfe(QStringLiteral("302"), QStringLiteral("8"))
                                                            + nfe(QStringLiteral("303"), QStringLiteral("99")))));
    // The protocol is left empty, since the query identifies the batch by its number, sent as
    // "NumeroLote".
    nfse.ConsultarLoteRps(QString(), QStringLiteral("55"));
    ASSERT_TRUE(nfse.WebService().ConsultaLoteRps.Sucesso) << primeiroErro(nfse.WebService().ConsultaLoteRps);
    EXPECT_EQ(textoEm(mensagem(QStringLiteral("ConsultarLote")), "Cabecalho/NumeroLote"), QStringLiteral("55"));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 3);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().CodigoVerificacao, QStringLiteral("CV301"));
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().Numero, QStringLiteral("302"));
    EXPECT_EQ(nfse.NotasFiscais().Items(2).NFSe().Numero, QStringLiteral("303"));
    // The files are counted before the sends further down, so the three found are those of the
    // notes in the batch reply.
    int salvas = 0;
    for (QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        salvas += it.next().endsWith(QLatin1String("-nfse.xml")) ? 1 : 0;
    EXPECT_EQ(salvas, 3);

    // The list is emptied so that the notes read from the batch do not go out with the test send.
    nfse.NotasFiscais().Clear();
    nota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("TesteEnvio"), Transporte::Soap11, resposta("TesteEnvioLoteRPS", retorno("RetornoEnvioLoteRPS", "true")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meTeste, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("TesteEnvio")).last().soapAction, QByteArray("http://nfe.teste/ns/ws/testeenvio"));
    EXPECT_EQ(raizDo(QStringLiteral("TesteEnvio")).name(), QStringLiteral("nfe:TesteEnvioLoteRPSRequest"));

    escolher(cidade("2.00"));
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    nota(QStringLiteral("7"));
    // In production the request arrives at another address, so the reply is registered under
    // "lotenfe.asmx" and not under "Recepcionar" as in the earlier tests.
    servidor.responder(QStringLiteral("lotenfe.asmx"), Transporte::Soap11, resposta("EnvioLoteRPS", retorno("RetornoEnvioLoteRPS", "true")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    EXPECT_EQ(textoEm(raizDo(QStringLiteral("lotenfe.asmx")), "VersaoSchema"), QStringLiteral("2"));
    const XmlDocument corpo = XmlDocument::parse(servidor.pedidos(QStringLiteral("lotenfe.asmx")).first().mensagem);
    documento = XmlDocument::parse(corpo.root().childByLocalName(QStringLiteral("MensagemXML")).text());
    // The version 2 header ends at the number of RPS: the totals of services and deductions that
    // version 1 sends are not in it.
    EXPECT_EQ(filhos(documento.root().childByLocalName(QStringLiteral("Cabecalho"))),
              QStringLiteral("CPFCNPJRemetente,transacao,dtInicio,dtFim,QtdRPS"));
}

// Version 2's groups: a foreign taker by its NIF, the property by its CIB only, the recipient without NIF by
// "NaoNIF"; an intermediary without digits writes nothing; a suspended taxation still names the place.
TEST_F(ISSSaoPaulo, GruposDaVersao2)
{
    escolher(cidade("2.00"));
    TNotaFiscal& n = nota(QStringLiteral("7"));
    TNFSe& f = n.NFSe();
    f.TipoTributacaoRPS = TTipoTributacaoRPS::ttTribnoMunSuspensa;
    // The document is cleared so that the NIF is what identifies the taker.
    f.Tomador.IdentificacaoTomador.CpfCnpj.clear();
    f.Tomador.IdentificacaoTomador.Nif = QStringLiteral("PT-501");
    // The value is not empty but has no digits once the punctuation is dropped. It must count as
    // no intermediary, which leaves out both the document and the retention that goes with it.
    f.Intermediario.Identificacao.CpfCnpj = QStringLiteral("./-");
    // The registration code, an address and a work code are all filled in to show which one wins:
    // "cCIB" is written and "cObra" is not.
    f.IBSCBS.imovel.cCIB = QStringLiteral("1234");
    f.IBSCBS.imovel.ender.xLgr = QStringLiteral("Rua B");
    f.ConstrucaoCivil.CodigoObra = QStringLiteral("OB-1");
    f.IBSCBS.dest.xNome = QStringLiteral("Destino");
    f.IBSCBS.dest.cNaoNIF = TNaoNIF::tnnDispensado;
    documento = XmlDocument::parse(n.GerarXML());
    const XmlNode r = documento.root();
    EXPECT_EQ(filhos(r.childByLocalName(QStringLiteral("CPFCNPJTomador"))), QStringLiteral("NIF"));
    EXPECT_EQ(textoEm(r, "MunicipioPrestacao"), QStringLiteral("3106200"));
    // "<ausente>" is what the helper returns for an element that does not exist, which keeps a
    // missing element apart from one that is present and empty.
    EXPECT_EQ(textoEm(r, "CPFCNPJIntermediario"), QStringLiteral("<ausente>"));
    EXPECT_EQ(textoEm(r, "ISSRetidoIntermediario"), QStringLiteral("<ausente>"));
    const XmlNode g = r.childByLocalName(QStringLiteral("IBSCBS"));
    EXPECT_EQ(textoEm(g, "imovelobra/cCIB"), QStringLiteral("1234"));
    EXPECT_EQ(textoEm(g, "imovelobra/cObra"), QStringLiteral("<ausente>"));
    EXPECT_EQ(textoEm(g, "dest/NaoNIF"), NaoNIFToStr(TNaoNIF::tnnDispensado));
    EXPECT_EQ(textoEm(g, "dest/cNaoNIF"), QStringLiteral("<ausente>"));
}

// Version 1 and 2 documents, and the reader: the kind by the root, the rate as a fraction or a percentage, the
// line breaks, the retention of an NFS-e without "ISSRetido".
TEST_F(ISSSaoPaulo, DocumentoELeitura)
{
    // The semicolon is the mark the application uses for a line break. The writer turns it into
    // the bar of the town's layout, so "um;dois" becomes "um|dois", and the reader further down
    // turns the bar into a carriage return and line feed.
    nfse.Configuracoes().WebServices().QuebradeLinha = QStringLiteral(";");
    TNotaFiscal& n = nota(QStringLiteral("7"));
    n.NFSe().Servico.Valores.ValorServicos = Decimal::parse(u"1500.5");
    n.NFSe().Servico.Discriminacao = QStringLiteral("um;dois");
    documento = XmlDocument::parse(n.GerarXML());
    XmlNode r = documento.root();
    EXPECT_EQ(textoEm(r, "ValorServicos"), QStringLiteral("1500.50"));
    EXPECT_EQ(textoEm(r, "ValorDeducoes"), QStringLiteral("0"));
    EXPECT_EQ(textoEm(r, "Discriminacao"), QStringLiteral("um|dois"));
    // These elements belong to the version 2 layout or to its cases, so none may appear in a
    // version 1 document. The name is added to the failure message because all of them share one
    // check.
    for (const char* ausente : {"ValorPIS", "ValorFinalCobrado", "ValorIPI", "ExigibilidadeSuspensa", "NBS", "cLocPrestacao", "MunicipioPrestacao", "IBSCBS"})
        EXPECT_EQ(textoEm(r, ausente), QStringLiteral("<ausente>")) << ausente;

    escolher(cidade("2.00"));
    TNotaFiscal& m = nota(QStringLiteral("8"));
    // With an initial amount, version 2 leaves out "ValorServicos" and writes the final amount
    // instead. The note had no final amount, so 120 is taken from the initial one.
    m.NFSe().Servico.Valores.ValorInicialCobrado = Decimal::parse(u"120");
    // The note holds the rate as a percentage and the document as a fraction, so 2.75 is written
    // as 0.0275.
    m.NFSe().Servico.Valores.Aliquota = Decimal::parse(u"2.75");
    m.NFSe().IBSCBS.valores.trib.gIBSCBS.cClassTrib = QStringLiteral("000001");
    documento = XmlDocument::parse(m.GerarXML());
    r = documento.root();
    EXPECT_EQ(textoEm(r, "ValorServicos"), QStringLiteral("<ausente>"));
    EXPECT_EQ(textoEm(r, "ValorPIS"), QStringLiteral("0"));
    EXPECT_EQ(textoEm(r, "ValorFinalCobrado"), QStringLiteral("120"));
    // The final amount is also stored in the note itself, so generating the XML changes the object
    // and not only the text.
    EXPECT_EQ(m.NFSe().Servico.Valores.ValorFinalCobrado, Decimal::parse(u"120"));
    EXPECT_EQ(textoEm(r, "AliquotaServicos"), QStringLiteral("0.0275"));
    EXPECT_EQ(textoEm(r, "cLocPrestacao"), QStringLiteral("3106200"));
    EXPECT_EQ(textoEm(r, "IBSCBS/valores/trib/gIBSCBS/cClassTrib"), QStringLiteral("000001"));
    EXPECT_EQ(textoEm(r, "IBSCBS/valores/trib/gIBSCBS/CST"), QStringLiteral("<ausente>"));

    TNotaFiscal& lida = nfse.NotasFiscais().New();
    // The description contains "NFe" on purpose: the kind must come from the root element, and a
    // search for that word in the text would take this RPS for an issued note.
    ASSERT_TRUE(lida.LerXML(QStringLiteral("<RPS xmlns=\"http://nfe.teste/ns\"><ChaveRPS><InscricaoPrestador>1</InscricaoPrestador><SerieRPS>A</SerieRPS>"
                                           "<NumeroRPS>9</NumeroRPS></ChaveRPS><StatusRPS>N</StatusRPS><AliquotaServicos>0.05</AliquotaServicos>"
                                           "<Discriminacao>NFe citada|outra</Discriminacao><PercentualCargaTributaria>12.5</PercentualCargaTributaria></RPS>")));
    EXPECT_EQ(lida.NFSe().tpXML, TtpXML::txmlRPS);
    // In an RPS the rate stays as written, 0.05, while the same value in the issued note read
    // below becomes 5. The missing "ISSRetido" also differs by kind: here it means no retention,
    // there it means retention.
    EXPECT_EQ(lida.NFSe().Servico.Valores.Aliquota, Decimal::parse(u"0.05"));
    EXPECT_EQ(lida.NFSe().Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
    EXPECT_EQ(lida.NFSe().Servico.Discriminacao, QStringLiteral("NFe citada\r\noutra"));
    EXPECT_EQ(lida.NFSe().PercentualCargaTributaria, Decimal::parse(u"12.5"));

    TNotaFiscal& nota2 = nfse.NotasFiscais().New();
    QString x = nfe(QStringLiteral("301"), QStringLiteral("7"));
    // The element is cut out by its exact text. If nfe() wrote it in another way, nothing would be
    // removed and the retention expected below would no longer follow from its absence.
    x.replace(QStringLiteral("<ISSRetido>false</ISSRetido>"), QString());
    ASSERT_TRUE(nota2.LerXML(x));
    EXPECT_EQ(nota2.NFSe().tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(nota2.NFSe().Servico.Valores.Aliquota, Decimal::parse(u"5"));
    EXPECT_EQ(nota2.NFSe().Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
    EXPECT_EQ(nota2.NFSe().CodigoVerificacao, QStringLiteral("CV301"));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
