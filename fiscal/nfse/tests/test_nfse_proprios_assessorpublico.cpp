// AssessorPublico against the local municipal server: one SOAP operation with its code, the user and the MD5
// of the password, the request document as text; the batch, its query, the NFS-e by number, the cancellation.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/assessorpublico/TZUDaNFSeProviderAssessorPublico.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QProcess>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// Exercises the AssessorPublico provider end to end: what it sends, how it reads the answers and
// how notes pass through its XML and INI forms. Every operation goes through the same SOAP call,
// told apart by an operation code, with the real request as an escaped document inside Webxml and
// the reply as text inside Mensagem. `resposta` and `escapada` build those replies, while
// `chamada` and `webxml` unwrap the recorded requests in two steps. A reply has to be scripted
// before the component's call that consumes it. The INI tests work on the provider alone, without
// the server.
const Cidade kAssessor{.nome = "AssessorPublico", .provedor = "AssessorPublico", .classe = "TZUDaNFSeProviderAssessorPublico",
                       .extra = QStringLiteral("Versao=1.00")};

// The text goes in as it stands, so markup in it would become child elements of Mensagem; a whole
// document has to pass through `escapada`.
QString resposta(const QString& mensagem) { return QStringLiteral("<Nfse.ExecuteResponse xmlns=\"nfse\"><Mensagem>%1</Mensagem></Nfse.ExecuteResponse>").arg(mensagem); }
// Escaping makes the document plain text for the envelope's parser, and a second parse then reads
// it. An "&amp;" inside the document travels as "&amp;amp;", is "&amp;" after the first parse and
// "&" after the second.
QString escapada(const QString& documento) { return resposta(documento.toHtmlEscaped()); }

// An independent digest to compare the provider's with. It takes bytes, so the caller settles the
// encoding: the ç of the accented password is passed as the single byte E7, where UTF-8 would give
// two. The tests using it need the openssl program on the path; without it the result is empty and
// the comparison fails.
QString md5Openssl(const QByteArray& texto)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-md5"), QStringLiteral("-r")});
    p.write(texto);
    // Closing the input tells openssl that the text is complete; without it the program would keep
    // waiting and `waitForFinished` would run into its timeout.
    p.closeWriteChannel();
    p.waitForFinished();
    // With -r the digest comes first on the line, and MD5 in hexadecimal is 32 characters; the
    // rest of the line is cut off.
    return QString::fromLatin1(p.readAllStandardOutput().left(32));
}

class AssessorPublico : public CidadeTeste {
protected:
    void SetUp() override { escolher(kAssessor); }
    // The month is a parameter because a batch must keep to a single month; RecusasEFalhas passes
    // 3 and 4 to break that rule.
    TNotaFiscal& nota(const QString& numero, int mes = 3)
    {
        TNotaFiscal& n = novaNota(numero);
        TNFSe& r = n.NFSe();
        r.DataEmissao = QDateTime(QDate(2025, mes, 5), QTime(10, 30, 15));
        r.Servico.LocalPrestacao = TLocalPrestacao::lpMunicipio;
        TItemServicoCollectionItem& i = r.Servico.ItemServico.New();
        i.Descricao = QStringLiteral("Alinhamento & balanceamento");
        i.Quantidade = Decimal(1);
        i.ValorUnitario = Decimal(100);
        return n;
    }
    // Parses the last request of the service into the shared `documento`, so each call replaces
    // the document behind a node returned earlier. Finish with one node before asking for the
    // next, as Lote does with `op` before it calls `webxml`. At least one request must have been
    // recorded.
    XmlNode chamada(const QString& servico)
    {
        documento = XmlDocument::parse(servidor.pedidos(servico).last().mensagem);
        return documento.root();
    }
    // The envelope is parsed first, and the text of Webxml is then parsed as a document of its
    // own. It goes through `chamada` and so replaces `documento` too.
    XmlDocument webxml(const QString& servico) { return XmlDocument::parse(textoNo(chamada(servico), "Webxml")); }
};

// The password's digest is MD5 as RFC 1321 gives it, and openssl's.
TEST_F(AssessorPublico, SenhaMD5)
{
    // The lengths run from nothing to 80 characters. The last text is longer than MD5's 64-byte
    // block, so it covers the step from one block to the next, which the shorter ones do not
    // reach.
    const std::pair<const char*, const char*> vetores[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57edf4a22be3c955ac49da2e2107b67a"}};
    for (const auto& [texto, digesto] : vetores)
        EXPECT_EQ(TZUDaNFSeProviderAssessorPublico::SenhaMD5(QString::fromLatin1(texto)), QString::fromLatin1(digesto)) << texto;
    // a letter outside ASCII goes as its Windows-1252 byte
    EXPECT_EQ(TZUDaNFSeProviderAssessorPublico::SenhaMD5(QStringLiteral("senhaç")), md5Openssl(QByteArray("senha\xe7")));
}

// The batch: operation 1 with the user and the digest (never the password), the document as text with the
// month of the first note and the property registration; the protocol read from the reply's text.
TEST_F(AssessorPublico, Lote)
{
    nfse.Configuracoes().Geral().Emitente.CodigoImobiliario = QStringLiteral("IMOB-77");
    // Both notes take the default month, March, so the batch is accepted.
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"));
    // The blanks around the protocol are there to be trimmed: the expected value is PR-9 alone.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, resposta(QStringLiteral("  PR-9  ")));
    nfse.Emitir(QStringLiteral("15"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.Protocolo, QStringLiteral("PR-9"));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    EXPECT_EQ(p.soapAction, "nfseaction/ANFSE.Execute");
    EXPECT_TRUE(p.corpo.contains("xmlns:nfse=\"nfse\"")) << p.corpo.toStdString();
    EXPECT_FALSE(p.corpo.contains(kSenhaTeste));
    const XmlNode op = chamada(QStringLiteral("Recepcionar"));
    // The name is compared with its prefix, which the body must bind to the namespace checked
    // above.
    EXPECT_EQ(op.name(), QStringLiteral("nfse:Nfse.Execute"));
    // The comparison is with one joined list, so the order of the four elements is fixed as well
    // as their presence.
    EXPECT_EQ(filhos(op), QStringLiteral("Operacao,Usuario,Senha,Webxml"));
    EXPECT_EQ(textoNo(op, "Operacao"), QStringLiteral("1"));
    EXPECT_EQ(textoNo(op, "Usuario"), QString::fromLatin1(kUsuarioTeste));
    EXPECT_EQ(textoNo(op, "Senha"), md5Openssl(QByteArray(kSenhaTeste)));
    const XmlDocument w = webxml(QStringLiteral("Recepcionar"));
    EXPECT_EQ(filhos(w.root()), QStringLiteral("IDENTIFICACAO,NOTAS"));
    // Taken from the first note's date, 5 March 2025, with the month padded to two digits.
    EXPECT_EQ(textoEm(w.root(), "IDENTIFICACAO/MESCOMP"), QStringLiteral("03"));
    EXPECT_EQ(textoEm(w.root(), "IDENTIFICACAO/ANOCOMP"), QStringLiteral("2025"));
    EXPECT_EQ(textoEm(w.root(), "IDENTIFICACAO/INSCRICAO"), QStringLiteral("IMOB-77"));
    EXPECT_EQ(textoEm(w.root(), "IDENTIFICACAO/VERSAO"), QStringLiteral("1.00"));
    // The size is asserted before the notes are indexed, and the sequence 8 found in the second
    // one shows that the order of the list is kept.
    const QList<XmlNode> lista = w.root().childByLocalName(QStringLiteral("NOTAS")).childElements();
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[1].name(), QStringLiteral("NOTA"));
    EXPECT_EQ(textoEm(lista[1], "SEQUENCIA"), QStringLiteral("8"));
    EXPECT_EQ(textoEm(lista[0], "LOTE"), QStringLiteral("15"));
    // The apostrophe and the ampersand come back intact after two levels of escaping, one for the
    // document and one for the envelope.
    EXPECT_EQ(textoEm(lista[0], "NOMERAZAO"), QStringLiteral("Cliente D'Avila & Filhos"));
    EXPECT_EQ(textoEm(lista[0], "SERVICOS/SERVICO/DESCRICAO"), QStringLiteral("Alinhamento & balanceamento"));
    conferirRpsSalvo(kAssessor);
    conferirSemSegredos();
}

// The RPS's rules, case by case.
TEST_F(AssessorPublico, Rps)
{
    struct Caso {
        const char* nome;
        std::function<void(TNFSe&)> preparar;
        // Pairs of element name and text; a null pointer means that the element must be absent,
        // which is not the same as empty.
        std::vector<std::pair<const char*, const char*>> esperado;
    };
    // The first case is the plain note from `nota`. It shows that a zero PIS is still written as
    // 0.00, whereas its retention flag, the due date and the outside state are left out.
    const std::vector<Caso> casos = {
        {"no municipio", [](TNFSe&) {},
         {{"LOCAL", "D"}, {"UFFORA", nullptr}, {"RETIDO", "N"}, {"HORAEMISSAO", "10:30:15"}, {"DATAEMISSAO", "05/03/2025"},
          {"PIS", "0.00"}, {"RETPIS", nullptr}, {"DATAVENCIMENTO", nullptr}, {"DENTROPAIS", "S"}}},
        {"fora, mesmo codigo",
         [](TNFSe& n) {
             // Being marked as outside is not enough: with incidence code 3106200 the service
             // still counts as local, so LOCAL is D and no outside town is written.
             n.Servico.LocalPrestacao = TLocalPrestacao::lpForaMunicipio;
             n.Servico.MunicipioIncidencia = 3106200;
         },
         {{"LOCAL", "D"}, {"MUNICIPIOFORA", nullptr}}},
        {"fora",
         [](TNFSe& n) {
             // Here the incidence code differs, so LOCAL becomes F and both town and state are
             // written.
             n.Servico.LocalPrestacao = TLocalPrestacao::lpForaMunicipio;
             n.Servico.MunicipioIncidencia = 3550308;
             n.Servico.UFPrestacao = QStringLiteral("SP");
             n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
             // A value of 1.5 is written with two decimals, 1.50, and being other than zero it
             // also brings out RETPIS with S.
             n.Servico.Valores.ValorPis = Decimal::parse(u"1.5");
             n.Vencimento = QDateTime(QDate(2025, 4, 10), QTime(0, 0));
         },
         {{"LOCAL", "F"}, {"UFFORA", "SP"}, {"MUNICIPIOFORA", "3550308"}, {"RETIDO", "S"}, {"PIS", "1.50"}, {"RETPIS", "S"},
          {"DATAVENCIMENTO", "10/04/2025"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without clearing, the notes of earlier cases would stay in the list; each case starts
        // again from one untouched note.
        nfse.NotasFiscais().Clear();
        TNotaFiscal& n = nota(QStringLiteral("7"));
        c.preparar(n.NFSe());
        documento = XmlDocument::parse(n.GerarXML());
        EXPECT_EQ(documento.root().name(), QStringLiteral("NOTA"));
        // `textoNo` answers "<ausente>" for a missing element, so a null expectation is turned
        // into that same marker.
        for (const auto& [caminho, valor] : c.esperado)
            EXPECT_EQ(textoNo(documento.root(), caminho), valor ? QString::fromUtf8(valor) : QStringLiteral("<ausente>")) << caminho;
        // the RPS is read back as an RPS
        TNFSe lida;
        TtpXML tipo{};
        QString tratado;
        // What is read back is the text that generation left in `XmlRps`, so `GerarXML` must have
        // run on the note before.
        nfse.Provider()->LerXML(n.XmlRps, lida, tipo, tratado);
        EXPECT_EQ(tipo, TtpXML::txmlRPS);
        EXPECT_EQ(lida.IdentificacaoRps.Numero, QStringLiteral("7"));
    }
    // midnight and eleven items: alerts, everything still written
    nfse.NotasFiscais().Clear();
    TNotaFiscal& n = nota(QStringLiteral("7"));
    // A time of 00:00:00 leaves HORAEMISSAO in the document with no text, as the check for an
    // empty string rather than "<ausente>" shows.
    n.NFSe().DataEmissao = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    n.NFSe().Servico.Discriminacao = QStringLiteral("RPS 7 de março");
    // The note already has one item from `nota`, so ten more make eleven.
    for (int i = 0; i < 10; ++i)
        n.NFSe().Servico.ItemServico.New().Descricao = QStringLiteral("item");
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_EQ(textoNo(documento.root(), "HORAEMISSAO"), QString());
    EXPECT_EQ(documento.root().childByLocalName(QStringLiteral("SERVICOS")).childElements().size(), 11);
    // an RPS that names "RPS" in its text is still an RPS
    TNFSe lida;
    TtpXML tipo{};
    QString tratado;
    nfse.Provider()->LerXML(n.XmlRps, lida, tipo, tratado);
    EXPECT_EQ(tipo, TtpXML::txmlRPS);
    EXPECT_EQ(lida.Servico.ItemServico.Count(), 11);
}

// Refused before anything is sent: notes of two months in one batch. The town's inconsistencies, the replies
// that say nothing, and a lost reply (no query by RPS: the user decides), one batch sent.
TEST_F(AssessorPublico, RecusasEFalhas)
{
    nota(QStringLiteral("7"), 3);
    // Only the month differs from the first note, so the refusal can have no other cause.
    nota(QStringLiteral("8"), 4);
    nfse.Emitir(QStringLiteral("15"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    nfse.NotasFiscais().Clear();
    nota(QStringLiteral("7"));

    // The messages hold entities of their own, so they come out right only if the envelope and the
    // inner document are each decoded once.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       escapada(QStringLiteral("<NFSE><INCONSISTENCIA><ERRO>CPF &amp; CNPJ inválido</ERRO></INCONSISTENCIA>"
                                               "<INCONSISTENCIA><ERRO>Data &lt;futura&gt;</ERRO></INCONSISTENCIA></NFSE>")));
    nfse.Emitir(QStringLiteral("15"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    // Each INCONSISTENCIA gives one error, in document order. The town sends text without a code,
    // and the code stays empty.
    ASSERT_EQ(r.Erros.Count(), 2);
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("CPF & CNPJ inválido"));
    EXPECT_EQ(r.Erros[1].Descricao, QStringLiteral("Data <futura>"));
    EXPECT_TRUE(r.Erros[0].Codigo.isEmpty());

    // Transport, body, HTTP status and expected code. An empty or HTML body that is no SOAP gives
    // X999; a SOAP answer without a protocol gives X212, even when the status is 500.
    const std::vector<std::tuple<Transporte, QString, int, const char*>> falhas = {
        {Transporte::Xml, QString(), 200, "X999"},
        {Transporte::Xml, QStringLiteral("<html><body>Erro interno</body></html>"), 500, "X999"},
        {Transporte::Soap11, QStringLiteral("<Nfse.ExecuteResponse xmlns=\"nfse\"/>"), 200, "X212"},
        {Transporte::Soap11, resposta({}), 500, "X212"},
    };
    for (const auto& [transporte, corpo, status, codigo] : falhas) {
        SCOPED_TRACE(corpo.toStdString());
        servidor.responder(QStringLiteral("Recepcionar"), transporte, corpo, status);
        nfse.Emitir(QStringLiteral("15"), TmodoEnvio::meLoteAssincrono, false);
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
        // `value(0)` gives an empty string for an empty list, so a missing error fails the
        // comparison without an invalid index. Only the first code is compared.
        EXPECT_EQ(codigos(nfse.WebService().Emite).value(0), QString::fromLatin1(codigo));
    }

    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    // The server's record already holds the earlier emissions of this test, so the count is taken
    // first and exactly one more request is expected. A second one would mean that the batch was
    // sent again after the lost reply, with the risk of issuing it twice.
    const qsizetype antes = servidor.pedidos(QStringLiteral("Recepcionar")).size();
    atrasar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("16"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), antes + 1);
    conferirSemSegredos();
}

// The batch query: two notes, the one the list knows by number stored on it, the other added; the NFS-e by
// number; the cancellation with its reason as one value.
TEST_F(AssessorPublico, ConsultasECancelamento)
{
    // The number is what ties this note to COD 301 in the reply. The list ends with two notes, not
    // three, because 301 is stored on this one and only 302 is added.
    nota(QStringLiteral("7")).NFSe().Numero = QStringLiteral("301");
    // The first note is complete and the second has little more than its cancellation. The link is
    // escaped once more than XML asks: parsing the document leaves "&amp;" in it, and the reader
    // has to turn that into "&" to match the address expected below.
    const QString notas = QStringLiteral(
        "<NFSE><NOTA><COD>301</COD><SEQUENCIA>7</SEQUENCIA><RPS>CV-1</RPS><LOTE>15</LOTE><MESCOMP>3</MESCOMP><ANOCOMP>2025"
        "</ANOCOMP><DATA>05/03/2025</DATA><HORA>10:31:00</HORA><PRESTCPFCNPJ>11222333000181</PRESTCPFCNPJ><PRESTPREFIXODESC>"
        "RUA</PRESTPREFIXODESC><PRESTLOGDESC>DAS FLORES</PRESTLOGDESC><VALORTOTALSERVICOS>100.00</VALORTOTALSERVICOS>"
        "<RETENCAO>5.00</RETENCAO><RETIDO>S</RETIDO><LINK>https://a.teste/?n=301&amp;amp;c=1</LINK></NOTA>"
        "<NOTA><COD>302</COD><SEQUENCIA>8</SEQUENCIA><DATACANCEL>06/03/2025</DATACANCEL><MOTIVOCANCEL>Erro</MOTIVOCANCEL>"
        "</NOTA></NFSE>");
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11, escapada(notas));
    nfse.ConsultarLoteRps(QString(), QStringLiteral("15"));
    const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps;
    ASSERT_TRUE(l.Sucesso) << primeiroErro(l);
    ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
    const TNFSe& a = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(a.CodigoVerificacao, QStringLiteral("CV-1"));
    // The reply gives the period as month 3 and year 2025 only, so the date is set to the first
    // day of the month.
    EXPECT_EQ(a.Competencia.date(), QDate(2025, 3, 1));
    EXPECT_EQ(a.DataEmissao, QDateTime(QDate(2025, 3, 5), QTime(10, 31)));
    EXPECT_EQ(a.Prestador.Endereco.Endereco, QStringLiteral("RUA DAS FLORES"));
    EXPECT_EQ(a.Servico.Valores.ValorIssRetido, Decimal(5));
    // The services of 100 less the 5 of retained tax give 95.
    EXPECT_EQ(a.Servico.Valores.ValorLiquidoNfse, Decimal(95));
    EXPECT_EQ(a.Link, QStringLiteral("https://a.teste/?n=301&c=1"));
    const TNFSe& b = nfse.NotasFiscais().Items(1).NFSe();
    EXPECT_EQ(b.Numero, QStringLiteral("302"));
    // The reply has no status field for this note; the cancellation date marks it as cancelled,
    // and as it comes without a time it is read as midnight.
    EXPECT_EQ(b.SituacaoNfse, TStatusNFSe::snCancelado);
    EXPECT_EQ(b.NfseCancelamento.DataHora, QDateTime(QDate(2025, 3, 6), QTime(0, 0)));
    EXPECT_EQ(textoNo(chamada(QStringLiteral("ConsultarLote")), "Operacao"), QStringLiteral("3"));
    EXPECT_EQ(textoEm(webxml(QStringLiteral("ConsultarLote")).root(), "IDENTIFICACAO/LOTE"), QStringLiteral("15"));

    // A well-formed answer without notes is a failure for the query, X203; for the cancellation
    // below the same document means success.
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11, escapada(QStringLiteral("<NFSE/>")));
    nfse.ConsultarLoteRps(QString(), QStringLiteral("15"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLoteRps), QStringList{QStringLiteral("X203")});
    // With neither protocol nor batch number there is nothing to ask for, and the result is X111.
    nfse.ConsultarLoteRps(QString(), QString());
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLoteRps), QStringList{QStringLiteral("X111")});

    TInfConsultaNFSe q;
    q.tpConsulta = TtpConsulta::tcPorNumero;
    q.NumeroLote = QStringLiteral("15");
    // In this query SEQUENCIA carries the NFS-e number, 302, while in the batch and in the
    // cancellation it carries the RPS number.
    q.NumeroIniNFSe = QStringLiteral("302");
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11, escapada(notas));
    nfse.ConsultarNFSeGenerico(q);
    ASSERT_TRUE(nfse.WebService().ConsultaNFSe.Sucesso) << primeiroErro(nfse.WebService().ConsultaNFSe);
    EXPECT_EQ(textoNo(chamada(QStringLiteral("ConsultarNFSe")), "Operacao"), QStringLiteral("4"));
    EXPECT_EQ(textoEm(webxml(QStringLiteral("ConsultarNFSe")).root(), "IDENTIFICACAO/SEQUENCIA"), QStringLiteral("302"));

    TInfCancelamento c;
    // An empty request is answered with X102; the RPS number, the batch and the reason are filled
    // in only afterwards.
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X102")});
    c.NumeroRps = 7;
    c.NumeroLote = QStringLiteral("15");
    // Angle brackets, ampersand and quotes must stay one text value inside the inner document and
    // not turn into elements or cut the reason short.
    c.MotCancelamento = QStringLiteral("Valor <errado> & \"duplicado\"");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, escapada(QStringLiteral("<NFSE/>")));
    nfse.CancelarNFSe(c);
    ASSERT_TRUE(nfse.WebService().CancelaNFSe.Sucesso) << primeiroErro(nfse.WebService().CancelaNFSe);
    const XmlDocument w = webxml(QStringLiteral("CancelarNFSe"));
    EXPECT_EQ(textoEm(w.root(), "IDENTIFICACAO/OBSERVACAO"), QStringLiteral("Valor <errado> & \"duplicado\""));
    EXPECT_EQ(textoEm(w.root(), "IDENTIFICACAO/SEQUENCIA"), QStringLiteral("7"));
    // The same request now meets an inconsistency, so success depends on the content of the answer
    // and not on its mere arrival.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       escapada(QStringLiteral("<NFSE><INCONSISTENCIA><ERRO>Nota já cancelada</ERRO></INCONSISTENCIA></NFSE>")));
    nfse.CancelarNFSe(c);
    EXPECT_EQ(nfse.WebService().CancelaNFSe.Erros.Count(), 1);
    // Without Mensagem there is nothing to confirm the cancellation, hence X209, unlike the empty
    // NFSE document accepted above.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, QStringLiteral("<Nfse.ExecuteResponse xmlns=\"nfse\"/>"));
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X209")});
    conferirSemSegredos();
}

// Every key of `entrada` stands in `saida` with the same value.
void conferirChaves(const QString& entrada, const QString& saida)
{
    // The check goes one way only: keys that the output adds are not reported, and a lost key
    // shows up as "<ausente>". Values are compared as text, so an aliquot read as 2.5 has to be
    // written as 2.5 and not as 2.50.
    const platform::IniFile a = platform::IniFile::fromText(entrada);
    const platform::IniFile b = platform::IniFile::fromText(saida);
    for (const QString& secao : a.sections())
        for (const auto& [chave, valor] : a.sectionValues(secao))
            EXPECT_EQ(b.readString(secao, chave, QStringLiteral("<ausente>")), valor) << secao.toStdString() << "." << chave.toStdString();
}

// The layout's own INI form, INI -> note -> INI: an RPS and a returned note read and written back as they came, a
// second reading giving the same text; the returned note's cancellation, retained tax and totals.
TEST_F(AssessorPublico, FormaIni)
{
    // The codes are those of the INI form: LocalPrestacao=2 is read as outside the town and
    // ISSRetido=1 as retained. The accents, the apostrophe, the ampersand and the angle brackets
    // must pass unchanged, as this form has no XML escaping.
    const QString rps = QStringLiteral(
        "[IdentificacaoNFSe]\nTipoXML=RPS\nNumeroLote=15\n"
        "[IdentificacaoRps]\nNumero=7\nDataEmissao=05/03/2025 10:30:15\nVencimento=05/04/2025\nSituacao=1\n"
        "[Servico]\nCodigoMunicipio=3106200\nUFPrestacao=SP\nCodigoCnae=4520001\nMunicipioIncidencia=3550308\nLocalPrestacao=2\n"
        "Discriminacao=Revisão & troca de <óleo>\n"
        "[Valores]\nISSRetido=1\nAliquota=2.5\nValorDeducoes=10\nvalorOutrasRetencoes=1\nValorIssRetido=2.25\nValorPis=0.65\n"
        "ValorCofins=3\nValorInss=0\nValorIr=1.5\nValorCsll=1\n"
        "[Tomador]\nCNPJCPF=11222333000181\nInscricaoEstadual=0012345\nRazaoSocial=Cliente D'Ávila & Filhos\nNomeFantasia=CF\n"
        "CodigoMunicipio=3106200\nBairro=Centro\nCEP=30110-000\nTipoLogradouro=Rua\nLogradouro=A\nComplemento=Sala 2\nNumero=10\n"
        "Email=c@x.teste\n"
        "[Itens001]\nDescricao=Alinhamento\nValorUnitario=60\nQuantidade=1\nDescontoIncondicionado=0\n"
        "[Itens002]\nDescricao=Balanceamento\nValorUnitario=20\nQuantidade=2\nDescontoIncondicionado=1.5\n");
    TNFSe r;
    ASSERT_TRUE(nfse.Provider()->LerIni(rps, r));
    EXPECT_EQ(r.tpXML, TtpXML::txmlRPS);
    EXPECT_EQ(r.NumeroLote, QStringLiteral("15"));
    EXPECT_EQ(r.DataEmissao, QDateTime(QDate(2025, 3, 5), QTime(10, 30, 15)));
    // The due date has no time in the INI and is read as midnight.
    EXPECT_EQ(r.Vencimento, QDateTime(QDate(2025, 4, 5), QTime(0, 0)));
    EXPECT_EQ(r.Servico.LocalPrestacao, TLocalPrestacao::lpForaMunicipio);
    EXPECT_EQ(r.Servico.MunicipioIncidencia, 3550308);
    EXPECT_EQ(r.Servico.Discriminacao, QStringLiteral("Revisão & troca de <óleo>"));
    EXPECT_EQ(r.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
    EXPECT_EQ(r.Servico.Valores.ValorIssRetido, Decimal::parse(u"2.25"));
    EXPECT_EQ(r.Tomador.Endereco.TipoLogradouro, QStringLiteral("Rua"));
    ASSERT_EQ(r.Servico.ItemServico.Count(), 2);
    EXPECT_EQ(r.Servico.ItemServico[1].DescontoIncondicionado, Decimal::parse(u"1.5"));
    const QString rpsDeVolta = nfse.Provider()->GerarIni(r);
    conferirChaves(rps, rpsDeVolta);
    TNFSe r2;
    ASSERT_TRUE(nfse.Provider()->LerIni(rpsDeVolta, r2));
    // Equality of the whole text covers what `conferirChaves` lets through: keys added on the
    // first writing must be read and written the same way on the second.
    EXPECT_EQ(nfse.Provider()->GerarIni(r2), rpsDeVolta);

    // An issued note that also has a cancellation section while its StatusNFSe is 1. The
    // verification code begins with RPS, yet the type has to come from TipoXML.
    const QString nota = QStringLiteral(
        "[IdentificacaoNFSe]\nTipoXML=NFSE\nNumeroLote=15\nNumero=301\nCodigoVerificacao=RPS-AB12\n"
        "Link=https://nfse.teste/?n=301&c=AB12\nStatusNFSe=1\n"
        "[NFSeCancelamento]\nDataHora=07/03/2025\nMotivoCancelamento=Erro & <valor>\nJustificativaCancelamento=Duplicada\n"
        "[IdentificacaoRps]\nNumero=7\nDataEmissao=05/03/2025 10:30:15\nSituacao=1\nOutrasInformacoes=Obs & nada\n"
        "Competencia=01/03/2025\n"
        "[DadosPrestador]\nOptanteSN=2\nRazaoSocial=Oficina Ltda\nNomeFantasia=Oficina\nCNPJ=11222333000181\n"
        "InscricaoMunicipal=123456\nLogradouro=Av. B\nNumero=20\nBairro=Savassi\nCodigoMunicipio=3106200\n"
        "xMunicipio=Belo Horizonte\nUF=MG\nCEP=30140-000\n"
        "[Tomador]\nCNPJCPF=12345678909\nRazaoSocial=Maria\nInscricaoMunicipal=998\nxMunicipio=Contagem\nUF=MG\n"
        "[Servico]\nCodigoMunicipio=3106200\nLocalPrestacao=1\nDiscriminacao=Revisao\nItemListaServico=14.01\n"
        "xItemListaServico=Lubrificação\n"
        "[Valores]\nISSRetido=1\nAliquota=2\nValorDeducoes=10\nValorPis=1\nValorCofins=2\nBaseCalculo=190\n"
        "ValorServicos=200\nValorIss=3.8\nOutrasRetencoes=0.5\n"
        "[Itens001]\nDescricao=Revisao\nValorUnitario=100\nQuantidade=2\nDescontoIncondicionado=0\nCodServico=1401\n");
    TNFSe f;
    ASSERT_TRUE(nfse.Provider()->LerIni(nota, f));
    EXPECT_EQ(f.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(f.Numero, QStringLiteral("301"));
    // The form has no key for the identifier, which takes the note's number.
    EXPECT_EQ(f.InfID.ID, QStringLiteral("301"));
    EXPECT_EQ(f.NfseCancelamento.DataHora, QDateTime(QDate(2025, 3, 7), QTime(0, 0)));
    EXPECT_TRUE(f.NfseCancelamento.Sucesso);
    EXPECT_EQ(f.SituacaoNfse, TStatusNFSe::snNormal) << "the status of the identification is read after the cancellation";
    EXPECT_EQ(f.OptanteSimplesNacional, TnfseSimNao::snNao);
    EXPECT_EQ(f.Tomador.Endereco.xMunicipio, QStringLiteral("Contagem"));
    const TValores& v = f.Servico.Valores;
    // With ISSRetido=1 the ValorIss of 3.8, which is 2% of the base of 190, becomes the retained
    // tax.
    EXPECT_EQ(v.ValorIssRetido, Decimal::parse(u"3.8")) << "the retained tax is the tax";
    // PIS of 1 and COFINS of 2 add up to 3.
    EXPECT_EQ(v.RetencoesFederais, Decimal(3));
    // The expected net is 200 less the 10 of deductions and the 3.8 of retained tax. The 3 of
    // federal retentions and the 0.5 of other retentions do not enter this figure.
    EXPECT_EQ(v.ValorLiquidoNfse, Decimal::parse(u"186.2"));
    EXPECT_EQ(v.ValorTotalNotaFiscal, Decimal(200));
    ASSERT_EQ(f.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(f.Servico.ItemServico[0].CodServ, QStringLiteral("1401"));
    // The item's total is not in the INI; it is worked out as 100 times 2 with no discount.
    EXPECT_EQ(f.Servico.ItemServico[0].ValorTotal, Decimal(200));
    EXPECT_EQ(f.Servico.ItemServico[0].Tributavel, TnfseSimNao::snSim);
    const QString notaDeVolta = nfse.Provider()->GerarIni(f);
    conferirChaves(nota, notaDeVolta);
    TNFSe f2;
    ASSERT_TRUE(nfse.Provider()->LerIni(notaDeVolta, f2));
    EXPECT_EQ(nfse.Provider()->GerarIni(f2), notaDeVolta);
}

// What the form's edges give: item sections 001 and 003 read one item; no TipoXML is an RPS and its note-only keys
// stay unread; a cancellation without date and reason cancels nothing; no retention nor Simples by default.
TEST_F(AssessorPublico, FormaIniCasosDeBorda)
{
    TNFSe a;
    // The gap at 002 ends the reading of items, so the section numbers have to run without a break
    // from 001.
    ASSERT_TRUE(nfse.Provider()->LerIni(QStringLiteral("[IdentificacaoNFSe]\nNumero=99\nNumeroLote=3\n"
                                                       "[Itens001]\nDescricao=Um\n[Itens003]\nDescricao=Tres\n"
                                                       "[Valores]\nValorServicos=10\n"), a));
    EXPECT_EQ(a.tpXML, TtpXML::txmlRPS);
    EXPECT_EQ(a.Numero, QString());
    EXPECT_EQ(a.NumeroLote, QStringLiteral("3"));
    // ValorServicos belongs to the returned note's form, so in an RPS the 10 is ignored and the
    // value stays zero.
    EXPECT_EQ(a.Servico.Valores.ValorServicos, Decimal());
    EXPECT_EQ(a.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
    EXPECT_EQ(a.Servico.ItemServico.Count(), 1);

    TNFSe b;
    // The reason consists of a blank only and counts as none; with no date either, the section
    // does not mark the note as cancelled.
    ASSERT_TRUE(nfse.Provider()->LerIni(QStringLiteral("[IdentificacaoNFSe]\nTipoXML=NFSE\nNumero=5\n"
                                                       "[NFSeCancelamento]\nMotivoCancelamento= \n"
                                                       "[DadosPrestador]\nRazaoSocial=Oficina\n[Valores]\nISSRetido=0\nValorIss=4\n"), b));
    EXPECT_FALSE(b.NfseCancelamento.Sucesso);
    EXPECT_EQ(b.SituacaoNfse, TStatusNFSe::snNormal);
    EXPECT_EQ(b.OptanteSimplesNacional, TnfseSimNao::snNao) << "no Simples without the key";
    EXPECT_EQ(b.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal) << "\"0\" is no code of the table";
    // The tax of 4 is not copied here, because without retention it is not withheld. The net stays
    // at zero too, as no ValorServicos is given and the tax is not subtracted from it.
    EXPECT_EQ(b.Servico.Valores.ValorIssRetido, Decimal());
    EXPECT_EQ(b.Servico.Valores.ValorLiquidoNfse, Decimal());

    // The provider's line break is a line break: in the INI text it becomes a blank, never a line of its own.
    TNFSe c;
    // The line break pair becomes a single blank, as does the lone line feed. If a break were
    // written as it is, the rest of the text would be read as a Tomador section with a name in it,
    // which is what the last check rules out.
    c.Servico.Discriminacao = QStringLiteral("um\r\ndois\n[Tomador]\nRazaoSocial=Outro");
    const platform::IniFile ini = platform::IniFile::fromText(nfse.Provider()->GerarIni(c));
    EXPECT_EQ(ini.readString(u"Servico", u"Discriminacao"), QStringLiteral("um dois [Tomador] RazaoSocial=Outro"));
    EXPECT_EQ(ini.readString(u"Tomador", u"RazaoSocial"), QString());
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
