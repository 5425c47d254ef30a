// ISSBarueri against the local municipal server: the remittance file (its lines checked at the positions of the
// layout by a reader of this test's own), sent in Base64 in "nfe:MensagemXML" over SOAP 1.2; the batch status and
// download with the town's error codes; the cancellation file; fields that would be cut refused.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/issbarueri/TNFSeISSBarueri.h"
#include "fiscal/nfse/providers/issbarueri/TZUDaNFSeProviderISSBarueri.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// One namespace serves as both HomNameSpace and ProNameSpace, as the default namespace of the
// replies built here, and as the prefix of the SOAP action that the tests compare.
const QString kNs = QStringLiteral("http://barueri.teste/nfe");
// The viewing address on the local server too: no test reaches the town.
Cidade barueri(bool pmb004, const QString& visualizacao)
{
    // Both environments get the same two values, so the tests do not depend on which one is
    // active. The Params line starts with its own line break because the text before it ends
    // without one.
    return {.nome = "ISSBarueri", .provedor = "ISSBarueri", .classe = "TZUDaNFSeProviderISSBarueri",
            .extra = QStringLiteral("HomNameSpace=%1\nProNameSpace=%1\nHomLinkURL=%2\nProLinkURL=%2").arg(kNs, visualizacao)
                     + (pmb004 ? QStringLiteral("\nParams=PMB004:") : QString()),
            .transporte = Transporte::Soap12};
}

// The text at 1-based positions `de` to `ate`, as it is (blanks kept).
QString em(const QString& linha, int de, int ate) { return linha.mid(de - 1, ate - de + 1); }

QString resultado(const char* operacao, const QString& conteudo)
{
    // The three arguments are filled in a single pass, so a percent sign inside the content is not
    // taken for a placeholder. The content goes in as markup, so callers escape their own text, as
    // in "P&amp;1".
    return QStringLiteral("<%1Response xmlns=\"%3\"><%1Result>%2</%1Result></%1Response>").arg(QLatin1String(operacao), conteudo, kNs);
}

// The town reports success in the same list that carries its errors, so a provider that took each
// entry as an error would fail on this one. It is not enough for an emission either:
// RecusasEFalhas sends it without a protocol and expects X999.
const QString kOk = QStringLiteral("<ListaMensagemRetorno><Codigo>OK200</Codigo><Mensagem>Sucesso</Mensagem></ListaMensagemRetorno>");

// Fixture shared by the tests below. arquivo() leaves the inner message in `documento`, so a test
// that reads `documento` for the upload must call arquivo() first.
class ISSBarueri : public CidadeTeste {
protected:
    // Each test starts with the layout without PMB004; a test that wants the other one calls
    // iniciar(true) as its first step, which chooses the city again.
    void SetUp() override { iniciar(false); }
    void iniciar(bool pmb004)
    {
        // The viewing address points at the "ConsultarLinkNFSe" route of the test server, where
        // SituacaoEDownload later sets an answer and inspects the GET.
        escolher(barueri(pmb004, servidor.url(QStringLiteral("ConsultarLinkNFSe"))));
        // Seven digits fill positions 2 to 8 of the header exactly; RecusasEFalhas swaps in eight
        // characters to go past that width.
        nfse.Configuracoes().Geral().Emitente.InscMun = QStringLiteral("1234567");
    }
    // Returns the note held in the list, so a test can go on changing it between two emissions.
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        // Both dates are equal, so positions 26 to 39 read 20250305 and 100000 whichever of them
        // is written.
        n.NFSe().DataEmissaoRps = n.NFSe().DataEmissao;
        n.NFSe().Servico.CodigoTributacaoMunicipio = QStringLiteral("0101");
        // The line break is deliberate: CR LF ends a line of the file, so a description holding
        // one has to be converted before it is written.
        n.NFSe().Servico.Discriminacao = QStringLiteral("Conserto\r\nrevisão");
        return n;
    }
    // The file of the last upload, as its lines.
    QStringList arquivo(const char* servico = "Recepcionar")
    {
        // The upload is unwrapped in layers: the SOAP body, the text of MensagemXML parsed as a
        // second XML document, its Base64 element, and at last the lines of the file.
        const XmlNode corpo = raizDo(QString::fromLatin1(servico));
        const QString mensagem = corpo.childByLocalName(QStringLiteral("MensagemXML")).text();
        documento = XmlDocument::parse(mensagem);
        const QString base64 = textoEm(documento.root(), "ArquivoRPSBase64");
        // Decoding UTF-8 before splitting makes the positions count characters and not bytes;
        // otherwise the accented letter in "D'Ávila" would push each later field one place to the
        // right.
        QStringList l = QString::fromUtf8(QByteArray::fromBase64(base64.toLatin1())).split(QStringLiteral("\r\n"));
        // Splitting a text that ends with the separator leaves one empty last element. It proves
        // the final CR LF and is then dropped, so that the size of the list is the number of
        // lines.
        EXPECT_EQ(l.last(), QString()) << "every line ends with CR LF";
        l.removeLast();
        return l;
    }
};

// The file: header, the RPS and the trailer at their positions; the message as CDATA in "nfe:MensagemXML" with the
// schema version; the action the namespace and the operation; the protocol read.
TEST_F(ISSBarueri, Emissao)
{
    nota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap12,
                       resultado("NFeLoteEnviarArquivo", kOk + QStringLiteral("<ProtocoloRemessa>P&amp;1</ProtocoloRemessa>")));
    // The "9" given here differs from the RPS number on purpose of comparison: the header and the
    // file name checked below both carry the 7 of the RPS.
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    // The reply holds "P&amp;1", so the entity must be decoded exactly once.
    EXPECT_EQ(r.Protocolo, QStringLiteral("P&1"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    EXPECT_EQ(QString::fromUtf8(p.soapAction), kNs + QStringLiteral("/NFeLoteEnviarArquivo"));
    EXPECT_TRUE(p.contentType.startsWith("application/soap+xml")) << p.contentType.toStdString();
    // Inside CDATA the message travels as text, not as child elements, which is why arquivo() has
    // to parse it separately.
    EXPECT_TRUE(p.corpo.contains("<nfe:MensagemXML><![CDATA[<NFeLoteEnviarArquivo")) << p.corpo.toStdString();
    const XmlNode corpo = raizDo(QStringLiteral("Recepcionar"));
    EXPECT_EQ(corpo.name(), QStringLiteral("nfe:NFeLoteEnviarArquivo"));
    // filhos gives the child names in a comma-separated text, so this comparison covers their
    // order as well as their presence.
    EXPECT_EQ(filhos(corpo), QStringLiteral("VersaoSchema,MensagemXML"));
    EXPECT_EQ(textoEm(corpo, "VersaoSchema"), QStringLiteral("1"));

    const QStringList l = arquivo();
    const XmlNode m = documento.root();
    EXPECT_EQ(m.namespaceUri(), kNs);
    EXPECT_EQ(filhos(m), QStringLiteral("InscricaoMunicipal,CPFCNPJContrib,NomeArquivoRPS,ApenasValidaArq,ArquivoRPSBase64"));
    EXPECT_EQ(textoEm(m, "NomeArquivoRPS"), QStringLiteral("Rps-07.txt"));
    ASSERT_EQ(l.size(), 3);
    // Reads as type 1, the registration 1234567, the version PMB002 and the RPS number 7 padded to
    // eleven digits, 25 characters in all.
    EXPECT_EQ(l[0], QStringLiteral("11234567PMB00200000000007"));
    const QString& r2 = l[1];
    // The last field runs from 971 to 1970 and is padded to its end. The returned file relies on
    // this fixed length, as error codes are appended right after it.
    EXPECT_EQ(r2.size(), 1970);
    // Each row gives the first and last position, both included and counted from 1, with the exact
    // text expected there. Blanks count, so the rows also tell left from right alignment: the
    // series is "A   ", while the CPF is "   12345678909".
    const struct {
        int de, ate;
        const char* valor;
    } campos[] = {{1, 1, "2"},         {2, 6, "RPS  "},           {7, 10, "A   "},         {11, 15, "     "},
                  {16, 25, "0000000007"}, {26, 33, "20250305"}, {34, 39, "100000"},       {40, 40, "E"},
                  {243, 251, "0101     "}, {252, 252, "1"},       {253, 253, "2"},          {458, 463, "000001"},
                  {464, 478, "000000000010000"}, {479, 483, "     "}, {484, 498, "000000000000000"}, {499, 499, "2"},
                  {500, 502, "   "},       {503, 503, "2"},         {504, 504, "1"},          {505, 518, "   12345678909"},
                  {519, 543, "Cliente D'Ávila & Filhos "}, {579, 583, "Rua A"}, {775, 782, "30110000"}};
    // EXPECT and the printed range let one run show each field that is out of place instead of
    // stopping at the first.
    for (const auto& c : campos)
        EXPECT_EQ(em(r2, c.de, c.ate), QString::fromUtf8(c.valor)) << c.de << "-" << c.ate;
    // Positions 41 to 242 belong to a cancellation, whose code, note number and reason are read
    // there by the Cancelamento test, so a line marked "E" at position 40 keeps all 202 blank.
    EXPECT_EQ(em(r2, 41, 242), QString(202, QLatin1Char(' ')));
    // The CR LF of the description arrives as "|", which keeps the record on one line; the reader
    // turns it back.
    EXPECT_EQ(em(r2, 971, 1970).trimmed(), QStringLiteral("Conserto|revisão"));
    // Type 9, then the number of lines with header and trailer included (3), the services total in
    // cents (100.00 gives 10000 in 15 digits) and a second total, zero here.
    EXPECT_EQ(l[2], QStringLiteral("9") + QStringLiteral("0000003") + QStringLiteral("000000000010000") + QString(15, QLatin1Char('0')));
    conferirSemSegredos();
}

// With "PMB004": types 4 and 5 after the RPS and the header's version; a retention written only when withheld, the
// trailer counting the lines the file has.
TEST_F(ISSBarueri, VersaoPMB004)
{
    iniciar(true);
    TNotaFiscal& n = nota(QStringLiteral("7"));
    // A reference into the note, so changing RetidoIr further down affects the second emission
    // without building another note.
    TValores& v = n.NFSe().Servico.Valores;
    v.ValorIr = Decimal::parse(QStringLiteral("10.00"));
    v.RetidoIr = TnfseSimNao::snSim;
    v.ValorServicos = Decimal::parse(QStringLiteral("987.65"));
    n.NFSe().Tomador.IdentificacaoTomador.Nif = QStringLiteral("NIF123456");
    // This reply has no message list at all: a protocol without OK200 is still a success.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap12,
                       resultado("NFeLoteEnviarArquivo", QStringLiteral("<ProtocoloRemessa>P2</ProtocoloRemessa>")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    QStringList l = arquivo();
    // Six lines: header, RPS, one retention of type 3, types 4 and 5, and the trailer.
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(em(l[0], 9, 14), QStringLiteral("PMB004"));
    // Amounts are whole cents without a separator, so 987.65 becomes 98765 padded to 15 digits.
    EXPECT_EQ(em(l[1], 464, 478), QStringLiteral("000000000098765"));
    // The income tax of 10.00 shows here as well as on its own line; this field was all zeros in
    // the Emissao test.
    EXPECT_EQ(em(l[1], 484, 498), QStringLiteral("000000000001000"));
    // Type 3, code 01, then 15 digits of cents: 10.00 gives 1000. In a returned file the type
    // numbers differ: there a value line begins with 4 and an item line with 3.
    EXPECT_EQ(l[2], QStringLiteral("301000000000001000"));
    EXPECT_EQ(l[3].at(0), QLatin1Char('4'));
    EXPECT_EQ(l[3].size(), 531);
    // The NIF is right-aligned in 40 positions: 31 blanks and 9 characters.
    EXPECT_EQ(em(l[3], 21, 60), QString(31, QLatin1Char(' ')) + QStringLiteral("NIF123456"));
    EXPECT_EQ(l[4].at(0), QLatin1Char('5'));
    EXPECT_EQ(em(l[5], 1, 8), QStringLiteral("90000006"));
    EXPECT_EQ(em(l[5], 9, 23), QStringLiteral("000000000098765"));

    // Just the withheld flag changes; ValorIr stays at 10.00. The type 3 line must go and the
    // trailer's line count must fall from 6 to 5.
    v.RetidoIr = TnfseSimNao::snNao;
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    l = arquivo();
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(em(l[4], 1, 8), QStringLiteral("90000005"));
    // The trailer's second total follows the amount and not the flag, so it still holds 1000
    // cents.
    EXPECT_EQ(em(l[4], 24, 38), QStringLiteral("000000000001000"));
}

// A field that would be cut (an RPS number of eight digits, a negative amount, a header registration too long) is
// refused, nothing sent; the town's messages are errors; an HTML page and a reply without protocol are failures.
TEST_F(ISSBarueri, RecusasEFalhas)
{
    // Each of the three refusals has a single cause: the previous value is put right before the
    // next one is spoiled, so an X800 cannot come from an earlier step.
    TNotaFiscal& n = nota(QStringLiteral("12345678"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X800")});
    // Three different causes share X800, so the text has to name the field for the user to find
    // it.
    EXPECT_TRUE(nfse.WebService().Emite.Erros[0].Descricao.contains(QStringLiteral("Número do RPS"))) << primeiroErro(nfse.WebService().Emite);
    n.NFSe().IdentificacaoRps.Numero = QStringLiteral("7");
    // The amount fields hold nothing but digits and have no place for a sign.
    n.NFSe().Servico.Valores.ValorServicos = Decimal::parse(QStringLiteral("-1"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X800")});
    n.NFSe().Servico.Valores.ValorServicos = Decimal(100);
    // Eight characters with the punctuation, though six digits without it; the refusal shows that
    // the value is measured as typed.
    nfse.Configuracoes().Geral().Emitente.InscMun = QStringLiteral("12.345-6");
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X800")});
    // Checked after all three attempts, so it covers each of them: the refusal comes before any
    // upload.
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("Recepcionar")).isEmpty());
    nfse.Configuracoes().Geral().Emitente.InscMun = QStringLiteral("1234567");

    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap12,
                       resultado("NFeLoteEnviarArquivo", QStringLiteral("<ListaMensagemRetorno><Codigo>E1</Codigo><Mensagem>Arquivo &amp; "
                                                                        "inválido</Mensagem><Correcao>Ver</Correcao></ListaMensagemRetorno>")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ASSERT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("E1")});
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QStringLiteral("Arquivo & inválido"));
    // OK200 without a protocol must fail, as the status query needs the protocol to follow the
    // file.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap12, resultado("NFeLoteEnviarArquivo", kOk));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // The page is sent without a SOAP envelope and with status 503. The checks ask for a failure
    // with some error code and leave open which one.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml, QStringLiteral("<!DOCTYPE html><html><head><title>Erro</title></head></html>"), 503);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_FALSE(codigos(nfse.WebService().Emite).isEmpty());
}

// The status by the remittance's protocol, its code described; the download by the return file's name: the town's
// codes of each rejected line as errors with their texts; a file accepted gives the NFS-e, stored in its note.
TEST_F(ISSBarueri, SituacaoEDownload)
{
    // Without a protocol the query is refused with X101 before the loop sets up any answer.
    nfse.ConsultarSituacao(QString());
    EXPECT_EQ(codigos(nfse.WebService().ConsultaSituacao), QStringList{QStringLiteral("X101")});
    for (const auto& [codigo, descricao] : {std::pair{"1", "Arquivo Importado"}, std::pair{"7", "Aguardando Processamento"}}) {
        servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap12,
                           resultado("NFeLoteStatusArquivo", kOk + QStringLiteral("<ListaNfeArquivosRPS><DataEnvioArq>2025-03-05T10:00:00"
                                                                                  "</DataEnvioArq><CodigoRemessa>7</CodigoRemessa>"
                                                                                  "<NomeArqRetorno>RET-7.txt</NomeArqRetorno><SituacaoArq>%1"
                                                                                  "</SituacaoArq></ListaNfeArquivosRPS>")
                                                                         .arg(QLatin1String(codigo))));
        nfse.ConsultarSituacao(QStringLiteral("P1"));
        const TNFSeConsultaSituacaoResponse& s = nfse.WebService().ConsultaSituacao;
        ASSERT_TRUE(s.Sucesso) << primeiroErro(s);
        EXPECT_EQ(s.DescSituacao, QString::fromUtf8(descricao));
        // After this query Protocolo holds the name of the return file and no longer the protocol
        // asked for; that name is what ConsultarLoteRps takes in the next step.
        EXPECT_EQ(s.Protocolo, QStringLiteral("RET-7.txt"));
    }
    EXPECT_EQ(QString::fromUtf8(servidor.pedidos(QStringLiteral("ConsultarSituacao")).last().soapAction), kNs + QStringLiteral("/NFeLoteStatusArquivo"));

    nota(QStringLiteral("7"));
    // The town returns the line as it was sent and appends its codes: 25 characters plus 1945
    // blanks make 1970, so the codes begin at 1971. The semicolon after the last code must not
    // produce a third, empty error.
    const QString rejeitada = QStringLiteral("2RPS  A        0000000007") + QString(1945, QLatin1Char(' ')) + QStringLiteral("205;212;");
    // Sets the given text, Base64-encoded, as the answer to the download and then asks for it, so
    // each call replaces the previous result.
    const auto baixar = [&](const QString& arquivo) {
        servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap12,
                           resultado("NFeLoteBaixarArquivo", kOk + QStringLiteral("<ArquivoRPSBase64>%1</ArquivoRPSBase64>")
                                                                      .arg(QString::fromLatin1(arquivo.toUtf8().toBase64()))));
        nfse.ConsultarLoteRps(QStringLiteral("RET-7.txt"));
    };
    baixar(QStringLiteral("11234567PMB00200000000007\r\n") + rejeitada + QStringLiteral("\r\n"));
    // A reference to the response object inside the component: the later calls of baixar are
    // checked through it too, without fetching it again.
    const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps;
    EXPECT_FALSE(l.Sucesso);
    ASSERT_EQ(codigos(l), (QStringList{QStringLiteral("205"), QStringLiteral("212")}));
    EXPECT_EQ(l.Erros[0].Descricao, QStringLiteral("Número de RPS já enviado"));
    // 205 is the town's code for an RPS it already holds (settled by asking for it); 212 a plain refusal.
    EXPECT_TRUE(nfse.Provider()->Codigos().RpsJaRecebido(QStringLiteral("205")));
    EXPECT_FALSE(nfse.Provider()->Codigos().RpsJaRecebido(QStringLiteral("212")));
    EXPECT_EQ(l.Erros[1].Correcao, QStringLiteral("Informar a Situação Especificada: E para RPS Enviado / C para RPS Cancelado"));
    EXPECT_EQ(textoEm(documento.root(), "NomeArqRetorno"), QStringLiteral("<ausente>"));

    // The returned line has its own layout: note number at 7 to 12, date and time at 13 to 26,
    // authentication code from 27, series at 51 and RPS number at 55 to 64.
    QString aceita = QStringLiteral("2NF-E 00030120250305100500AUTENT-301-XYZ          A   0000000007");
    // Padding to 93 puts the taker's CPF at 94 to 107 and the name at 108 to 207.
    aceita = aceita.leftJustified(93, QLatin1Char(' ')) + QStringLiteral("12345678909").leftJustified(14, QLatin1Char(' '))
             + QStringLiteral("Cliente D'Ávila & Filhos").leftJustified(100, QLatin1Char(' '));
    // Padding to 628 makes the description start at 629.
    aceita = aceita.leftJustified(628, QLatin1Char(' ')) + QStringLiteral("Conserto|revisão");
    baixar(QStringLiteral("11234567PMB002") + QStringLiteral("7").leftJustified(13, QLatin1Char(' ')) + QStringLiteral("\r\n") + aceita
           + QStringLiteral("\r\n"));
    ASSERT_TRUE(l.Sucesso) << primeiroErro(l);
    // The RPS number is given without padding, while the note number keeps its leading zeros.
    EXPECT_EQ(l.NumeroRps, QStringLiteral("7"));
    EXPECT_EQ(l.NumeroNota, QStringLiteral("000301"));
    EXPECT_EQ(l.Protocolo, QStringLiteral("AUTENT-301-XYZ"));
    EXPECT_EQ(l.Data, QDateTime(QDate(2025, 3, 5), QTime(10, 5)));
    // The viewing link is built from the authentication code and the taker's document, both read
    // from the returned line.
    EXPECT_TRUE(l.Link.contains(QStringLiteral("codigoautenticidade=AUTENT-301-XYZ&numdoc=12345678909"))) << l.Link.toStdString();
    // Still one note: the result went into the note with RPS 7 and did not add a second. No answer
    // was set for the viewing address yet, so its data come from the line.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    TNotaFiscal* nfs = nfse.NotasFiscais().FindByNFSe(QStringLiteral("000301"));
    ASSERT_NE(nfs, nullptr);
    EXPECT_EQ(nfs->NFSe().Tomador.RazaoSocial, QStringLiteral("Cliente D'Ávila & Filhos"));
    EXPECT_EQ(nfs->NFSe().Servico.Discriminacao, QStringLiteral("Conserto\r\nrevisão"));
    EXPECT_EQ(nfs->NFSe().DataEmissao, QDateTime(QDate(2025, 3, 5), QTime(10, 5)));

    // Where the viewing address gives the note as XML, that is what the note keeps.
    nfse.NotasFiscais().Clear();
    nota(QStringLiteral("7"));
    // This XML gives the number as 301, while the file line says 000301. The difference is what
    // shows, at the end, which of the two sources the note kept.
    servidor.responder(QStringLiteral("ConsultarLinkNFSe"), Transporte::Xml,
                       QStringLiteral("<?xml version=\"1.0\"?><ConsultarNfeServPrestadoResposta><ListaNfeServPrestado><CompNfeServPrestado>"
                                      "<NfeServPrestado><InfNfeServPrestado><NumeroNfe>301</NumeroNfe><CodigoVerificacao>AUTENT-301-XYZ"
                                      "</CodigoVerificacao></InfNfeServPrestado></NfeServPrestado></CompNfeServPrestado>"
                                      "</ListaNfeServPrestado></ConsultarNfeServPrestadoResposta>"));
    baixar(QStringLiteral("11234567PMB002") + QStringLiteral("7").leftJustified(13, QLatin1Char(' ')) + QStringLiteral("\r\n") + aceita
           + QStringLiteral("\r\n"));
    ASSERT_TRUE(l.Sucesso) << primeiroErro(l);
    const testing::PedidoMunicipal get = servidor.pedidos(QStringLiteral("ConsultarLinkNFSe")).last();
    EXPECT_EQ(get.metodo, QByteArray("GET"));
    EXPECT_EQ(get.consulta, QStringLiteral("codigoautenticidade=AUTENT-301-XYZ&numdoc=12345678909"));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));

    // A number outside the table and a text that is no number both give "Desconhecido"; 229 is in
    // the table, marked as reserved.
    EXPECT_EQ(TZUDaNFSeProviderISSBarueri::CodigoErroDescricao(QStringLiteral("999")), QStringLiteral("Desconhecido"));
    EXPECT_EQ(TZUDaNFSeProviderISSBarueri::CodigoErroCorrecao(QStringLiteral("xyz")), QStringLiteral("Desconhecido"));
    EXPECT_EQ(TZUDaNFSeProviderISSBarueri::CodigoErroDescricao(QStringLiteral("229")), QStringLiteral("Reservado"));
}

// Only the note named is cancelled, in a file of its own (no header, no trailer); a number no note has is refused,
// never another note of the list.
TEST_F(ISSBarueri, Cancelamento)
{
    // Note 301 comes from RPS 7 and note 302 from RPS 8, so a mix-up between the two kinds of
    // number, or between the notes, would show.
    TNotaFiscal& n = nota(QStringLiteral("7"));
    n.NFSe().Numero = QStringLiteral("301");
    nota(QStringLiteral("8")).NFSe().Numero = QStringLiteral("302");
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("999");
    c.CodCancelamento = QStringLiteral("02");
    c.MotCancelamento = QStringLiteral("Dados & <errados>");
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X800")});
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("CancelarNFSe")).isEmpty());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(nfse.NotasFiscais().Items(i).NFSe().StatusRps, TStatusRPS::srNormal);

    // The second note is chosen because falling back to the first of the list would then cancel
    // the wrong one.
    c.NumeroNFSe = QStringLiteral("302");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap12,
                       resultado("NFeLoteEnviarArquivo", kOk + QStringLiteral("<ProtocoloRemessa>P9</ProtocoloRemessa>")));
    nfse.CancelarNFSe(c);
    ASSERT_TRUE(nfse.WebService().CancelaNFSe.Sucesso) << primeiroErro(nfse.WebService().CancelaNFSe);
    // Cancellation uses the same town operation as the remittance; what the file holds makes the
    // difference.
    EXPECT_EQ(QString::fromUtf8(servidor.pedidos(QStringLiteral("CancelarNFSe")).last().soapAction), kNs + QStringLiteral("/NFeLoteEnviarArquivo"));
    const QStringList l = arquivo("CancelarNFSe");
    EXPECT_EQ(textoEm(documento.root(), "NomeArquivoRPS"), QStringLiteral("Rps-Canc-302.txt"));
    ASSERT_EQ(l.size(), 1);
    // The line identifies the note by its RPS number, 8, and repeats the NFS-e number, 302, at
    // position 43.
    EXPECT_EQ(em(l[0], 16, 25), QStringLiteral("0000000008"));
    // "C" takes the place of the "E" of an emission and is followed by the two-digit cancellation
    // code.
    EXPECT_EQ(em(l[0], 40, 42), QStringLiteral("C02"));
    EXPECT_EQ(em(l[0], 43, 49), QStringLiteral("302    "));
    // The file is plain text inside Base64, so "&" and "<" stand unescaped.
    EXPECT_EQ(em(l[0], 63, 242).trimmed(), QStringLiteral("Dados & <errados>"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().StatusRps, TStatusRPS::srNormal);
    conferirSemSegredos();
}

// The reader: the returned file's item and value lines (a value line before any item still read), the NFS-e XML of
// the services taken, its CPF taker; the query of services taken storing each note.
TEST_F(ISSBarueri, LeituraEServicosTomados)
{
    TNotaFiscal& n = nfse.NotasFiscais().New();
    // The six time positions after the date are blank, which must read as midnight. Padding to 54
    // puts the RPS number at 55, as in the returned line above.
    const QString linha2 = QStringLiteral("2NF-E 00030220250306      CV302").leftJustified(54, QLatin1Char(' ')) + QStringLiteral("0000000008");
    // LerXML also takes the returned text file. The "S" lands on position 66 and marks the ISS as
    // withheld. The value line (type 4, code 01, 250 cents) comes before the note and item lines
    // on purpose.
    ASSERT_TRUE(n.LerXML(QStringLiteral("11234567PMB0028\r\n") + QStringLiteral("401000000000000250\r\n") + linha2.leftJustified(65, QLatin1Char(' '))
                         + QStringLiteral("S\r\n3000002Troca|filtro") + QString(48, QLatin1Char(' ')) + QStringLiteral("0101     000000000001500") + QStringLiteral("0500\r\n")));
    const TNFSe& a = n.NFSe();
    EXPECT_EQ(a.Numero, QStringLiteral("000302"));
    EXPECT_EQ(a.DataEmissao, QDateTime(QDate(2025, 3, 6), QTime(0, 0)));
    EXPECT_EQ(a.IdentificacaoRps.Numero, QStringLiteral("0000000008"));
    EXPECT_EQ(a.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
    EXPECT_EQ(a.Servico.Valores.ValorIr, Decimal::parse(QStringLiteral("2.50")));
    ASSERT_EQ(a.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(a.Servico.ItemServico[0].Descricao, QStringLiteral("Troca\r\nfiltro"));
    EXPECT_EQ(a.Servico.ItemServico[0].ValorUnitario, Decimal(15));
    // The item line says quantity 000002 and 1500 cents: 2 x 15.00 = 30.00. Its last four digits,
    // 0500, are the rate of 5.00.
    EXPECT_EQ(a.Servico.ItemServico[0].ValorTotal, Decimal(30));
    EXPECT_EQ(a.Servico.Valores.Aliquota, Decimal(5));

    const QString comp = QStringLiteral(
        "<CompNfe><Nfe><InfNFe><NumeroNfe>310</NumeroNfe><CodigoVerificacao>CV310</CodigoVerificacao><DataEmissao>"
        "2025-03-07T09:30:00</DataEmissao><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps>"
        "<Numero>9</Numero><Serie>A</Serie></IdentificacaoRps></Rps><Servico><Discriminacao>Pe&#231;a|nova</Discriminacao>"
        "<ValoresServicoPrestado><ValorServicos>80.00</ValorServicos><ValorPis>1.00</ValorPis></ValoresServicoPrestado></Servico>"
        "<TomadorServico><RazaoSocial>Cliente &amp; Filhos</RazaoSocial><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf>"
        "</CpfCnpj></IdentificacaoTomador></TomadorServico></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>"
        "<CancelamentoNFe><DataCancelamento>2025-03-08T08:00:00</DataCancelamento><MotivoCancelamento>Erro</MotivoCancelamento>"
        "</CancelamentoNFe></InfNFe></Nfe></CompNfe>");
    servidor.responder(QStringLiteral("ConsultarNFSeServicoTomado"), Transporte::Soap12,
                       resultado("ConsultaNFeRecebidaPeriodo", QStringLiteral("<ListaNfe>%1</ListaNfe>").arg(comp)));
    TInfConsultaNFSe c;
    c.tpConsulta = TtpConsulta::tcServicoTomado;
    c.DataInicial = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    c.DataFinal = QDateTime(QDate(2025, 3, 31), QTime(0, 0));
    c.CNPJPrestador = QStringLiteral("11222333000181");
    nfse.ConsultarNFSeGenerico(c);
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    const XmlNode corpo = raizDo(QStringLiteral("ConsultarNFSeServicoTomado"));
    EXPECT_EQ(corpo.name(), QStringLiteral("nfe:ConsultaNFeRecebidaPeriodo"));
    documento = XmlDocument::parse(corpo.childByLocalName(QStringLiteral("MensagemXML")).text());
    EXPECT_EQ(filhos(documento.root()), QStringLiteral("DataInicial,DataFinal,CPFCNPJPrestador,Pagina"));
    // Note 302 was in this list before the query, so a count of one means that the result replaced
    // it; `n` and `a` must not be used from here on.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const TNFSe& t = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(t.Numero, QStringLiteral("310"));
    EXPECT_EQ(t.DataEmissao, QDateTime(QDate(2025, 3, 7), QTime(9, 30)));
    EXPECT_EQ(t.Tomador.IdentificacaoTomador.CpfCnpj, QStringLiteral("12345678909"));
    EXPECT_EQ(t.Servico.Discriminacao, QStringLiteral("Peça\r\nnova"));
    // The NFS-e has no status element; the cancellation block alone makes it cancelled.
    EXPECT_EQ(t.SituacaoNfse, TStatusNFSe::snCancelado);
    EXPECT_EQ(t.Servico.Valores.RetencoesFederais, Decimal(1));

    // A well-formed but empty list is reported as X203 and not taken as a success without notes.
    servidor.responder(QStringLiteral("ConsultarNFSeServicoTomado"), Transporte::Soap12, resultado("ConsultaNFeRecebidaPeriodo", QStringLiteral("<ListaNfe/>")));
    nfse.ConsultarNFSeGenerico(c);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X203")});
}

// No query by RPS: a lost upload leaves the note for the user to settle.
TEST_F(ISSBarueri, RespostaPerdidaSemConsultaPorRps)
{
    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    nota(QStringLiteral("7"));
    atrasar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // Exactly one request: sending again could register the same RPS twice when the first upload
    // did arrive.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
