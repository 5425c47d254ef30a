// Giap and Intertec against the local municipal server: the "notaFiscal" documents in "nfe" posted as plain XML
// with the issuer's registration and key in the headers, the query by verification code and the cancellation,
// and every status but 200 a failure.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/giap/TNFSeGiap.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// Plays the town's side of a conversation with the Giap provider and checks both ends of it. A
// test picks a town with escolher, adds notes to the nfse component, queues a canned reply on
// servidor, calls an nfse method, then reads the response object and the request the server
// recorded. The reply has to be queued before the call, because the call returns only when the
// exchange is over. Notes pile up in one collection, so a test calls Clear before a batch that
// must hold just its own notes.
const Cidade kGiap{.nome = "Giap", .provedor = "Giap", .classe = "TZUDaNFSeProviderGiap", .extra = QStringLiteral("Versao=1.00")};

// The number is used three times: "301" gives numeroNota 301, code CV301 and a link ending in
// n=301&v=CV301. An empty number still leaves the code "CV". The message goes in as it stands, so
// a caller must write an ampersand as &amp; or the reply is no longer XML.
QString notaDevolvida(const QString& numero, const QString& rps, const char* status = "200", const QString& mensagem = {})
{
    // The multi-argument arg fills all the markers in one pass, so a percent sign inside a message
    // is not taken for another marker.
    return QStringLiteral("<notaFiscal><numeroNota>%1</numeroNota><codigoVerificacao>CV%1</codigoVerificacao><statusEmissao>%3"
                          "</statusEmissao><link>https://giap.teste/nf?n=%1&amp;v=CV%1</link><numeroRps>%2</numeroRps>"
                          "<messages>%4</messages></notaFiscal>")
        .arg(numero, rps, QLatin1String(status), mensagem);
}

// One RPS as it travels.
constexpr const char* kLote =
    "<nfe><notaFiscal><dadosPrestador><dataEmissao>05/03/2025</dataEmissao><im>123456</im><numeroRps>7</numeroRps>"
    "<loteRps>9</loteRps></dadosPrestador><dadosServico><bairro></bairro><cep></cep><cidade></cidade><logradouro></logradouro>"
    "<numero></numero><pais></pais><uf></uf></dadosServico><dadosTomador><bairro>Centro</bairro><cep>30110-000</cep>"
    "<cidade></cidade><documento>12345678909</documento><email>cliente@exemplo.com.br</email><logradouro>Rua A</logradouro>"
    "<nomeTomador>Cliente D'Avila &amp; Filhos</nomeTomador><numero>10</numero><pais></pais><tipoDoc>F</tipoDoc><uf>MG</uf>"
    "</dadosTomador><detalheServico><cofins>0.00</cofins><csll>0.00</csll><deducaoMaterial>0.00</deducaoMaterial>"
    "<descontoIncondicional>0.00</descontoIncondicional><inss>0.00</inss><ir>0.00</ir><issRetido>0</issRetido><item>"
    "<aliquota>5.00</aliquota><cnae>4520001</cnae><codigo>101</codigo><descricao>Conserto &amp; revisão &lt;motor&gt; ]]&gt; "
    "\"ok\"</descricao><valor>100.00</valor></item><obs></obs><pisPasep>0.00</pisPasep></detalheServico></notaFiscal></nfe>";

// GoogleTest builds a new fixture for each test, so a test may change the town, the key or the
// notes without undoing it at the end.
class Giap : public CidadeTeste {
protected:
    void SetUp() override { escolher(kGiap); }
    // Returns a reference to the note inside the component, so a test can go on changing it until
    // the moment it is generated or sent.
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        // Gives the RPS the same date as the note, so the document has one known emission date,
        // the 05/03/2025 of kLote.
        n.NFSe().DataEmissaoRps = n.NFSe().DataEmissao;
        return n;
    }
    // Queues the reply first and only then issues, since Emitir sends and reads the answer in the
    // same call. The batch number is fixed at 9, which kLote expects in loteRps. There is no
    // parameter for the HTTP status, so a case that needs one programs the server itself.
    void emitir(const QString& resposta)
    {
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml, resposta);
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    }
};

// The batch: the documents side by side in "nfe", posted as they are with the key in the headers; every note of the
// reply adopted by its RPS (summaries, numbers, link) and saved.
TEST_F(Giap, EmissaoEmLote)
{
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"));
    // The two notes are told apart by numeroRps: 301 answers RPS 7 and 302 answers RPS 8.
    emitir(QStringLiteral("<nfeResposta>%1%2</nfeResposta>")
               .arg(notaDevolvida(QStringLiteral("301"), QStringLiteral("7")), notaDevolvida(QStringLiteral("302"), QStringLiteral("8"))));
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    // An ASSERT rather than an EXPECT: with a failed issue the summaries and notes read below
    // would not be there.
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    ASSERT_EQ(r.Resumos.Count(), 2);
    // The response has a single NumeroNota for the whole batch, and it ends with the last note's
    // number, 302. The full set is in Resumos.
    EXPECT_EQ(r.NumeroNota, QStringLiteral("302"));
    // The reply carries the link with &amp;, and the summary must hold the decoded address.
    EXPECT_EQ(r.Resumos[0].Link, QStringLiteral("https://giap.teste/nf?n=301&v=CV301"));
    const TNFSe& sete = nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe();
    EXPECT_EQ(sete.Numero, QStringLiteral("301"));
    EXPECT_EQ(sete.CodigoVerificacao, QStringLiteral("CV301"));
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("8"))->NFSe().Numero, QStringLiteral("302"));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    EXPECT_TRUE(p.contentType.startsWith("application/xml")) << p.contentType.toStdString();
    // The header joins the registration as configured, with its punctuation, to the key by a
    // hyphen. The body carries the same registration as bare digits, 123456, so the two forms must
    // not be swapped.
    EXPECT_EQ(p.cabecalho("Authorization"), QByteArray("12.345-6-") + kChaveAutorizTeste);
    EXPECT_EQ(p.cabecalho("postman-token"), QByteArray(kChaveAutorizTeste));
    const XmlDocument d = XmlDocument::parse(p.corpo);
    // filhos gives the child names in order, so this proves that the notes sit directly under the
    // root with no list element around them.
    EXPECT_EQ(filhos(d.root()), QStringLiteral("notaFiscal,notaFiscal"));
    conferirRpsSalvo(kGiap);
    conferirSemSegredos();

    // Without this Clear the two earlier notes would travel again and the body could not match
    // kLote, which holds one.
    nfse.NotasFiscais().Clear();
    nota(QStringLiteral("7"));
    emitir(QStringLiteral("<nfeResposta>%1</nfeResposta>").arg(notaDevolvida(QStringLiteral("301"), QStringLiteral("7"))));
    // Compares the whole body, so order, empty elements and escapes all count. Only the received
    // side goes through normalizado, so kLote must already be written in the form that function
    // yields.
    EXPECT_EQ(normalizado(QString::fromUtf8(servidor.pedidos(QStringLiteral("Recepcionar")).last().corpo)), QString::fromUtf8(kLote));
}

// Every status but 200 is a failure, with the town's text or, where it sent none, the status; one note refused in a
// batch does not keep the other from being stored. A plain-text reply is the town's message; an HTML page and an
// empty reply are failures.
TEST_F(Giap, StatusEMensagens)
{
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"));
    // RPS 7 is refused with status 500 although its entry carries the number 301, which tests that
    // the status decides and not the presence of a number.
    emitir(QStringLiteral("<nfeResposta>%1%2</nfeResposta>")
               .arg(notaDevolvida(QStringLiteral("301"), QStringLiteral("7"), "500"),
                    notaDevolvida(QStringLiteral("302"), QStringLiteral("8"))));
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    // The code of the error is the statusEmissao of the note, and the accepted note adds none.
    EXPECT_EQ(codigos(r), QStringList{QStringLiteral("500")});
    EXPECT_TRUE(r.Erros[0].Descricao.contains(QLatin1String("500"))) << r.Erros[0].Descricao.toStdString();
    // The 301 of the refused entry must not reach the note, or the RPS would look issued.
    EXPECT_TRUE(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().Numero.isEmpty());
    // Sucesso is false for the batch as a whole, yet RPS 8 exists at the town, so its number has
    // to be kept.
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("8"))->NFSe().Numero, QStringLiteral("302"));

    nfse.NotasFiscais().Clear();
    nota(QStringLiteral("7"));
    // Each row is a reply with the code and text expected from it. An empty texto turns off the
    // check of both, so the row with angle brackets in plain text is held only to failing with
    // exactly one error, and its "0" is not compared.
    const struct {
        QString resposta;
        const char* codigo;
        const char* texto;
    } casos[] = {
        {QStringLiteral("<nfeResposta>%1</nfeResposta>").arg(notaDevolvida({}, QStringLiteral("7"), "400", QStringLiteral("IM &amp; chave inválidas"))),
         "400", "IM & chave inválidas"},
        {QStringLiteral("Chave de autorização <inválida> & vencida"), "0", ""},
        {QStringLiteral("Chave & vencida"), "0", "Chave & vencida"},
    };
    // The same note is sent in every round, which works because a refused issue leaves it in the
    // collection.
    for (const auto& c : casos) {
        emitir(c.resposta);
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso) << c.resposta.toStdString();
        // Guards the Erros[0] below; being an ASSERT inside a loop, it ends the whole test and not
        // just the round.
        ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 1) << c.resposta.toStdString();
        if (*c.texto) {
            EXPECT_EQ(nfse.WebService().Emite.Erros[0].Codigo, QLatin1String(c.codigo));
            EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QString::fromUtf8(c.texto));
        }
    }
    // Programs the server directly because this case needs HTTP status 502, which emitir cannot
    // set.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>Erro</title></head></html>"), 502);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    emitir(QStringLiteral("<nfeResposta/>"));
    // The empty element is well-formed XML and reports no refusal, but it names no note either, so
    // it must end in X203 and not in success.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X203")});
}

// Without the authorisation key nothing is sent; the query is by verification code (X117 without one); a lost reply
// leaves nothing the provider can ask about the RPS, so the core asks the user before a new RPS.
TEST_F(Giap, ChaveConsultaERespostaPerdida)
{
    // With this flag off the core knows that it cannot look an RPS up by its number after a lost
    // reply.
    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    nota(QStringLiteral("7"));
    // The server takes the request but its answer comes too late, which is how a lost reply is
    // staged.
    atrasar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // One request did arrive, so the town may have issued the note; a second one here would mean
    // that the core had resent it and risked a duplicate.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);

    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X117")});
    // X117 is raised before anything is sent: the server saw no query at all.
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).isEmpty());

    // The reply names the code codVerificacao, while the request checked below names it
    // codigoVerificacao.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Xml,
                       QStringLiteral("<consultaResposta><codVerificacao>CV301</codVerificacao><notaExiste>Cancelada</notaExiste>"
                                      "<dataCancelamento>06/03/2025</dataCancelamento><numeroNota>301</numeroNota>"
                                      "<dataEmissao>05/03/2025</dataEmissao></consultaResposta>"));
    // The code holds markup characters on purpose. If they were written unescaped, the request
    // would not parse back to the same text at the textoEm check.
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("CV<301>&"));
    const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(q.Sucesso) << primeiroErro(q);
    // The text is built from notaExiste, here "Cancelada"; the query itself still succeeds for a
    // cancelled note.
    EXPECT_EQ(q.DescSituacao, QStringLiteral("Nota Cancelada"));
    // Dates come as day/month/year, so 06/03/2025 is 6 March; read the other way round it would be
    // 3 June. With no time in the reply, the hour is midnight.
    EXPECT_EQ(q.Cancelamento.DataHora, QDateTime(QDate(2025, 3, 6), QTime(0, 0)));
    EXPECT_EQ(q.Data, QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
    const XmlDocument d = XmlDocument::parse(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().corpo);
    EXPECT_EQ(textoEm(d.root(), "codigoVerificacao"), QStringLiteral("CV<301>&"));
    EXPECT_EQ(textoEm(d.root(), "inscricaoMunicipal"), QStringLiteral("123456"));

    // Removes the key only now, because the earlier steps need it to reach the server.
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz.clear();
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // The count is still the one from the lost reply above, so this last Emitir sent nothing.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);
    conferirSemSegredos();
}

// The cancellation by reason code and number; a reply without the note is not a cancellation.
TEST_F(Giap, Cancelamento)
{
    // The same c serves all three calls: first without a reason, then complete, then complete
    // against an empty reply.
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    nfse.CancelarNFSe(c);
    // A number alone is not enough; X109 stands for the reason code that has not been filled in
    // yet.
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X109")});
    c.CodCancelamento = QStringLiteral("2");
    // The town confirms a cancellation by returning the note with status 200, in the same shape as
    // an issue reply.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Xml,
                       QStringLiteral("<nfeResposta>%1</nfeResposta>").arg(notaDevolvida(QStringLiteral("301"), QStringLiteral("7"))));
    nfse.CancelarNFSe(c);
    ASSERT_TRUE(nfse.WebService().CancelaNFSe.Sucesso) << primeiroErro(nfse.WebService().CancelaNFSe);
    const XmlDocument d = XmlDocument::parse(servidor.pedidos(QStringLiteral("CancelarNFSe")).last().corpo);
    EXPECT_EQ(textoEm(d.root(), "cancelaNota/codigoMotivo"), QStringLiteral("2"));
    EXPECT_EQ(textoEm(d.root(), "cancelaNota/numeroNota"), QStringLiteral("301"));
    // Replaces the earlier answer, so an identical request now gets a reply without a note and
    // must fail with X203.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Xml, QStringLiteral("<nfeResposta/>"));
    nfse.CancelarNFSe(c);
    EXPECT_FALSE(nfse.WebService().CancelaNFSe.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X203")});
}

// The document: the taker's kind, the retention codes, the rate in two or four places; read back with its amounts;
// a retention the note does not state is unknown.
TEST_F(Giap, DocumentoELeitura)
{
    TNotaFiscal& n = nota(QStringLiteral("7"));
    TNFSe& r = n.NFSe();
    r.Servico.Valores.Aliquota = Decimal::parse(QStringLiteral("2.5"));
    r.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
    // The fourteen digits of this number make the taker "J"; the eleven digits in kLote make it
    // "F".
    r.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("11.222.333/0001-81");
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_EQ(textoEm(documento.root(), "dadosTomador/tipoDoc"), QStringLiteral("J"));
    EXPECT_EQ(textoEm(documento.root(), "detalheServico/issRetido"), QStringLiteral("1"));
    EXPECT_EQ(textoEm(documento.root(), "detalheServico/item/aliquota"), QStringLiteral("2.50"));

    // Reading into a new note shows that the values come from the XML and not from what n already
    // held.
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    ASSERT_TRUE(lida.LerXML(n.XmlRps));
    // A document with numeroRps and no numeroNota is read as an RPS; the one below, with
    // numeroNota, is read as an issued note.
    EXPECT_EQ(lida.NFSe().tpXML, TtpXML::txmlRPS);
    EXPECT_EQ(lida.NFSe().Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
    // The document has no element for the tax, so the reader works it out: 100.00 at 2.5 per cent
    // is 2.50.
    EXPECT_EQ(lida.NFSe().Servico.Valores.ValorIss, Decimal::parse(QStringLiteral("2.50")));
    EXPECT_EQ(lida.NFSe().Servico.Discriminacao, r.Servico.Discriminacao);
    TNotaFiscal& semRetencao = nfse.NotasFiscais().New();
    ASSERT_TRUE(semRetencao.LerXML(QStringLiteral("<notaFiscal><dadosPrestador><numeroNota>5</numeroNota></dadosPrestador>"
                                                  "<detalheServico><item><valor>10.00</valor></item></detalheServico></notaFiscal>")));
    EXPECT_EQ(semRetencao.NFSe().tpXML, TtpXML::txmlNFSe);
    // The document has no issRetido, and the reader must not turn that silence into "not
    // retained".
    EXPECT_EQ(semRetencao.NFSe().Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNenhum);

    Cidade quatro = kGiap;
    // Settings are separated by a line break, and Params holds name:value pairs.
    quatro.extra = QStringLiteral("Versao=1.00\nParams=Aliquota4Casas:1");
    // Empties the collection before changing town, so no note filled under the first settings is
    // left for the second.
    nfse.NotasFiscais().Clear();
    escolher(quatro);
    TNotaFiscal& m = nota(QStringLiteral("8"));
    m.NFSe().Servico.Valores.Aliquota = Decimal::parse(QStringLiteral("2.5"));
    documento = XmlDocument::parse(m.GerarXML());
    // Only the number of places changes: 2.5 becomes 2.5000 and is still a percentage, not a
    // fraction.
    EXPECT_EQ(textoEm(documento.root(), "detalheServico/item/aliquota"), QStringLiteral("2.5000"));
}

// Intertec is Giap: a 401 is one error with the town's text.
TEST_F(Giap, Intertec)
{
    Cidade intertec{.nome = "Intertec", .provedor = "Intertec", .classe = "TZUDaNFSeProviderIntertec"};
    // Overrides the town that SetUp chose; from here on the requests go through the Intertec
    // provider.
    escolher(intertec);
    nota(QStringLiteral("7"));
    emitir(QStringLiteral("<nfeResposta>%1</nfeResposta>").arg(notaDevolvida({}, QStringLiteral("7"), "401", QStringLiteral("Não autorizado"))));
    // A list of one element also proves that the refusal is not reported twice, once for the
    // status and once for the message.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("401")});
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QStringLiteral("Não autorizado"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).last().cabecalho("postman-token"), QByteArray(kChaveAutorizTeste));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
