// EL against the local municipal server: its own RPS in a batch sent inside a session (opened with the
// CNPJ and password, closed after the batch), its queries and cancellation, and its replies under "return".
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/el/TZUDaNFSeProviderEL.h"
#include "fiscal/nfse/providers/el/TZUDaNFSeProviderEL204.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QDirIterator>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// The same value goes into both HomNameSpace and ProNameSpace of kEL, so the batch test can check
// the root's namespace against one constant whichever of the two is in force. It has to stay
// defined above kEL, which reads it while being initialised.
const QString kNsEL = QStringLiteral("http://el.teste/nfse/xsd/el-nfse.xsd");
const Cidade kEL{.nome = "EL", .provedor = "EL", .classe = "TZUDaNFSeProviderEL",
                 .extra = QStringLiteral("Versao=1.00\nHomNameSpace=%1\nProNameSpace=%1").arg(kNsEL)};

// The service's reply: its operation's element holding "return".
QString resposta(const char* operacao, const QString& retorno)
{
    // The name fills every %1 and the content fills %2 in a single pass, so a percent sign inside
    // `retorno` is never taken for a placeholder. The content goes in as it is: markup becomes
    // child elements of "return", and a caller that wants a document carried as text has to escape
    // it first.
    return QStringLiteral("<ns2:%1Response xmlns:ns2=\"http://el.teste/el-issonline/\"><return>%2</return></ns2:%1Response>")
        .arg(QLatin1String(operacao), retorno);
}
// LoteDentroDaSessao searches the bytes of each saved file for this value, so it must stay
// distinctive enough not to turn up in a file by chance.
const QString kHash = QStringLiteral("HASH-5f2a9c");
// A returned note of RPS `rps`.
QString notaEL(const QString& numero, const QString& rps)
{
    // The number feeds two fields: notaEL("301", "7") gives idNota ID-301 and numero 301, with
    // idRps R-7 and rpsNumero 7. No series, item or taker is included, so whatever a test finds of
    // those in an adopted note did not come from the reply. The cancellation test relies on the
    // literal situation A, which it swaps for C.
    return QStringLiteral("<nfeRpsNotaFiscal><idNota>ID-%1</idNota><idRps>R-%2</idRps><numero>%1</numero>"
                          "<dataProcessamento>2025-03-05T10:05:00</dataProcessamento><situacao>A</situacao>"
                          "<rpsNumero>%2</rpsNumero></nfeRpsNotaFiscal>")
        .arg(numero, rps);
}

class EL : public CidadeTeste {
protected:
    // Runs before each test, so the 1.00 provider is the starting point; the 2.04 test calls
    // escolher again to replace it.
    void SetUp() override { escolher(kEL); }
    TNotaFiscal& nota(const QString& numero)
    {
        // The values set here are the ones the assertions below spell out, so a change to them has
        // to be carried into the expected texts.
        TNotaFiscal& n = novaNota(numero);
        TNFSe& r = n.NFSe();
        // Service and provider start in the same municipality. DocumentoEIdaEVolta moves only the
        // service elsewhere before it looks at LocalPrestacao.
        r.Servico.CodigoMunicipio = QStringLiteral("3106200");
        r.Prestador.Endereco.CodigoMunicipio = QStringLiteral("3106200");
        r.Prestador.Contato.Email = QStringLiteral("oficina@exemplo.com");
        r.Servico.Valores.ValorServicos = Decimal::parse(QStringLiteral("100.00"));
        r.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
        TItemServicoCollectionItem& i = r.Servico.ItemServico.New();
        i.CodLCServ = QStringLiteral("14.01");
        i.CodServ = QStringLiteral("1401");
        // Holds accents, an ampersand and angle brackets together, so one value exercises both the
        // removal of accents and the escaping of markup.
        i.Descricao = QStringLiteral("Revisão & troca <óleo>");
        // Two units at 50.00 make the 100.00 of ValorServicos. The item's own total is not set
        // here, yet the round trip expects 100.00 for it.
        i.Quantidade = Decimal(2);
        i.Unidade = QStringLiteral("UN");
        // A percentage: the 1.00 document is expected to write this 5 as 0.0500.
        i.Aliquota = Decimal(5);
        i.ValorUnitario = Decimal::parse(QStringLiteral("50.00"));
        return n;
    }
    void sessaoAberta(const QString& hash = kHash)
    {
        // Scripts both ends of the session, and has to run before the emission that uses them. An
        // empty `hash` plays a town that answers the opening without granting a session; the reply
        // to the closing is empty either way.
        servidor.responder(QStringLiteral("AbrirSessao"), Transporte::Soap11, resposta("autenticarContribuinte", hash));
        servidor.responder(QStringLiteral("FecharSessao"), Transporte::Soap11, resposta("finalizarSessao", QString()));
    }
    static QString texto(const XmlNode& n, const char* caminho) { return textoNo(n, caminho); }
};

// The batch goes inside a session: opened with the CNPJ's digits and the password (one escaped value),
// the batch in CDATA with the session's hash, the session closed with it; no saved file holds the
// password or the hash.
TEST_F(EL, LoteDentroDaSessao)
{
    // Two notes, so that the order of the list and an Id for each RPS can be told apart from
    // values of the batch.
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"));
    sessaoAberta();
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("EnviarLoteRpsEnvio", QStringLiteral("<numeroLote>9</numeroLote><numeroProtocolo>P-1</numeroProtocolo>"
                                                                     "<dataRecebimento>2025-03-05T10:02:00</dataRecebimento>")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.Protocolo, QStringLiteral("P-1"));

    // Each request is read back from what the server recorded, not from the component's own
    // response object, so the checks see what really travelled.
    XmlDocument d = XmlDocument::parse(servidor.pedidos(QStringLiteral("AbrirSessao")).last().mensagem);
    EXPECT_EQ(d.root().name(), QStringLiteral("el:autenticarContribuinte"));
    EXPECT_EQ(texto(d.root(), "identificacaoPrestador"), QStringLiteral("11222333000181"));
    EXPECT_EQ(texto(d.root(), "senha"), QString::fromLatin1(kSenhaTeste));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    // This operation goes out with an empty SOAP action, unlike those of 2.04 further down.
    EXPECT_EQ(p.soapAction, "");
    d = XmlDocument::parse(p.mensagem);
    EXPECT_EQ(d.root().name(), QStringLiteral("el:EnviarLoteRpsEnvio"));
    EXPECT_EQ(filhos(d.root()), QStringLiteral("identificacaoPrestador,hashIdentificador,arquivo"));
    EXPECT_EQ(texto(d.root(), "hashIdentificador"), kHash);
    // The batch is a whole document carried as the text of "arquivo". Parsing the call yields only
    // that text, so it needs a second parse before its elements can be looked at.
    const XmlDocument lote = XmlDocument::parse(texto(d.root(), "arquivo"));
    EXPECT_EQ(lote.root().localName(), QStringLiteral("LoteRps"));
    EXPECT_EQ(lote.root().namespaceUri(), kNsEL);
    EXPECT_EQ(filhos(lote.root()), QStringLiteral("Id,NumeroLote,QuantidadeRps,IdentificacaoPrestador,ListaRps"));
    // The Id is the batch number 9 filled with zeros on the left, without a series, whereas an
    // RPS's Id ends with its series.
    EXPECT_EQ(texto(lote.root(), "Id"), QStringLiteral("0000000000009"));
    EXPECT_EQ(texto(lote.root(), "IdentificacaoPrestador/IndicacaoCpfCnpj"), QStringLiteral("2"));
    const QList<XmlNode> lista = lote.root().childByLocalName(QStringLiteral("ListaRps")).childElements();
    // Stops the test here if the count is wrong, because the next checks index the list directly.
    ASSERT_EQ(lista.size(), 2);
    // The second RPS is number 8 of series A: zeros, then 8, then A. Number 4567 in
    // DocumentoEIdaEVolta is filled to the same length with fewer zeros.
    EXPECT_EQ(texto(lista[1], "Id"), QStringLiteral("00000000000008A"));
    // the writer's options take the accents away, the markup characters stay one value
    EXPECT_EQ(texto(lista[0], "Servicos/Servico/Descricao"), QStringLiteral("Revisao & troca <oleo>"));
    d = XmlDocument::parse(servidor.pedidos(QStringLiteral("FecharSessao")).last().mensagem);
    EXPECT_EQ(texto(d.root(), "hashIdentificador"), kHash);
    conferirSemSegredos();
    // The hash is made up by this test, so its absence is checked here too, over everything
    // written under the test's folder, subfolders included.
    QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A file that could not be opened would read as empty and pass the search below, so
        // failing to open one ends the test.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(kHash.toUtf8())) << f.fileName().toStdString();
    }

    // the next batch opens its own session: a refused opening sends nothing, the old hash not reused
    sessaoAberta(QString());
    nfse.Emitir(QStringLiteral("10"), TmodoEnvio::meAutomatico, false);
    // X215 as the only code shows that the emission stopped at the opening, with no second error
    // from a batch attempted without a hash.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X215")});
    // The one request counted is that of batch 9; batch 10 never reached this operation.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);
    // Without a password the refusal comes earlier still, before any call is made.
    nfse.Configuracoes().Geral().Emitente.WSSenha.clear();
    nfse.Emitir(QStringLiteral("11"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X120")});
    // The two openings are those of batches 9 and 10. Batch 11 ended in X120 without asking for a
    // session.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("AbrirSessao")).size(), 2);
}

// A lost batch reply: the query by RPS finds the note the town made; it is adopted with the NFS-e
// document built from its RPS, and nothing is sent again.
TEST_F(EL, RespostaPerdidaResolvidaPelaConsultaPorRps)
{
    nota(QStringLiteral("7"));
    sessaoAberta();
    atrasar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    // The caller sees only a failure here, although the town may hold the note. That is why the
    // query has to settle the matter and a new emission must not.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    servidor.atenderSemRoteiro({});
    // The note comes as escaped text inside "return" this time, while the batch query further down
    // returns its notes as child elements. The reader has to take both forms.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta("ConsultarNfseRpsEnvio", notaEL(QStringLiteral("301"), QStringLiteral("7")).toHtmlEscaped()));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(q.Sucesso) << primeiroErro(q);
    EXPECT_EQ(q.NumeroNota, QStringLiteral("301"));
    const TNFSe& n = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(n.Numero, QStringLiteral("301"));
    // The town's idNota, ID-301, is kept as the verification code.
    EXPECT_EQ(n.CodigoVerificacao, QStringLiteral("ID-301"));
    // The query asked for series A and the reply names none, but the adopted note is expected to
    // carry this series instead.
    EXPECT_EQ(n.IdentificacaoRps.Serie, QStringLiteral("NFS-e"));
    // The reply holds no item, so the one found here can only come from the RPS that was sent.
    EXPECT_EQ(n.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);
    const XmlDocument d = XmlDocument::parse(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().mensagem);
    // The exact list of children also shows that this query carries no session hash, unlike the
    // batch.
    EXPECT_EQ(filhos(d.root()), QStringLiteral("identificacaoRps,identificacaoPrestador"));

    // An empty "return" means that no note was found. It must end as X203 and not as a success
    // without a number.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, resposta("ConsultarNfseRpsEnvio", QString()));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X203")});
}

// The town's messages: code, description and correction split at " - "; the batch query's notes each
// stored with a summary; the situation described; the cancellation read.
TEST_F(EL, MensagensConsultasECancelamento)
{
    // A message with three parts fills code, description and correction in order. With two the
    // correction stays empty; with four, as in E3, the description is only "a" and the correction
    // is again empty. A text without the separator is all description and has no code.
    const struct {
        const char* texto;
        QStringList esperado;
    } casos[] = {
        {"E1 - RPS invalido - Corrija o RPS", {"E1", "RPS invalido", "Corrija o RPS"}},
        {"E2 - Lote duplicado", {"E2", "Lote duplicado", ""}},
        {"E3 - a - b - c", {"E3", "a", ""}},
        {"Falha geral", {"", "Falha geral", ""}},
    };
    for (const auto& c : casos) {
        servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                           resposta("ConsultarSituacaoLoteRpsEnvio",
                                    QStringLiteral("<mensagens><mensagens>%1</mensagens></mensagens>").arg(QLatin1String(c.texto))));
        nfse.ConsultarSituacao(QStringLiteral("P-1"), QStringLiteral("9"));
        const TNFSeConsultaSituacaoResponse& r = nfse.WebService().ConsultaSituacao;
        // The same response object serves each round, so a count of exactly one also proves that
        // the errors of the query before were cleared.
        ASSERT_EQ(r.Erros.Count(), 1) << c.texto;
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((QStringList{r.Erros[0].Codigo, r.Erros[0].Descricao, r.Erros[0].Correcao}), c.esperado) << c.texto;
    }
    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                       resposta("ConsultarSituacaoLoteRpsEnvio", QStringLiteral("<numeroLote>9</numeroLote><situacaoLoteRps>4</situacaoLoteRps>")));
    nfse.ConsultarSituacao(QStringLiteral("P-1"), QStringLiteral("9"));
    EXPECT_EQ(nfse.WebService().ConsultaSituacao.DescSituacao, QStringLiteral("Lote Processado com Sucesso"));

    for (const char* r : {"7", "8", "9"})
        nota(QString::fromLatin1(r));
    // Nothing is emitted in this test, so the RPS documents are generated by hand before the query
    // that matches the returned notes to them.
    for (int i = 0; i < 3; ++i)
        nfse.NotasFiscais().Items(i).GerarXML();
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       resposta("ConsultarLoteRpsEnvio", QStringLiteral("<notasFiscais>%1%2%3</notasFiscais>")
                                                             .arg(notaEL(QStringLiteral("301"), QStringLiteral("7")),
                                                                  notaEL(QStringLiteral("302"), QStringLiteral("8")),
                                                                  notaEL(QStringLiteral("303"), QStringLiteral("9")))));
    nfse.ConsultarLoteRps(QStringLiteral("P-1"), QStringLiteral("9"));
    const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps;
    ASSERT_TRUE(l.Sucesso) << primeiroErro(l);
    ASSERT_EQ(l.Resumos.Count(), 3);
    // The summaries keep the order of the reply: index 2 is the third note, 303.
    EXPECT_EQ(l.Resumos[2].NumeroNota, QStringLiteral("303"));
    // RPS 8 must receive 302, which shows that each note is matched by its rpsNumero and that the
    // last one read does not overwrite the others.
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("8"))->NFSe().Numero, QStringLiteral("302"));

    TInfCancelamento c;
    // An empty request is refused with X108. The number filled in next is all it takes for the
    // same object to be accepted.
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X108")});
    c.NumeroNFSe = QStringLiteral("301");
    // The reply is the ordinary note with its situation changed from A to C. The change is made on
    // unescaped markup, where the literal text can still be found.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       resposta("CancelarNfseEnvio", notaEL(QStringLiteral("301"), QStringLiteral("7")).replace(
                                                         QStringLiteral("<situacao>A"), QStringLiteral("<situacao>C"))));
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& k = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(k.Sucesso) << primeiroErro(k);
    EXPECT_EQ(k.Situacao, QStringLiteral("C"));
    EXPECT_EQ(k.NumeroNota, QStringLiteral("301"));
}

// The document: the RPS's Id of number and series, the CNPJ's indication, the rate as a fraction, the
// place of service; more than 50 items all written with one alert; read back with no retention invented.
TEST_F(EL, DocumentoEIdaEVolta)
{
    // Confirms that the configuration really led to this class, since the checks that follow
    // describe its document alone.
    EXPECT_NE(dynamic_cast<TZUDaNFSeProviderEL*>(nfse.Provider()), nullptr);
    TNotaFiscal& n = nota(QStringLiteral("4567"));
    n.NFSe().RpsSubstituido.Numero = QStringLiteral("98");
    n.NFSe().RpsSubstituido.Serie = QStringLiteral("B");
    // The provider stays in the municipality set by the fixture, so service and provider now
    // differ, and LocalPrestacao is expected to be 1.
    n.NFSe().Servico.CodigoMunicipio = QStringLiteral("3550308");
    documento = XmlDocument::parse(n.GerarXML());
    const XmlNode r = documento.root();
    EXPECT_EQ(texto(r, "Id"), QStringLiteral("00000000004567A"));
    EXPECT_EQ(texto(r, "LocalPrestacao"), QStringLiteral("1"));
    EXPECT_EQ(texto(r, "RpsSubstituido/Id"), QStringLiteral("00000000000098B"));
    EXPECT_EQ(texto(r, "DadosPrestador/IdentificacaoPrestador/IndicacaoCpfCnpj"), QStringLiteral("2"));
    // The rate is divided by a hundred and written with four decimals: 5 becomes 0.0500. Amounts
    // also take four decimals, hence 100.0000 below.
    EXPECT_EQ(texto(r, "Servicos/Servico/Aliquota"), QStringLiteral("0.0500"));
    EXPECT_EQ(texto(r, "Valores/ValorServicos"), QStringLiteral("100.0000"));
    // stNormal is written as 1; the same element is cut out further down to see what reading makes
    // of its absence.
    EXPECT_EQ(texto(r, "IssRetido"), QStringLiteral("1"));

    // Fifty more items on top of the fixture's one make 51, just past the limit.
    for (int i = 0; i < 50; ++i)
        n.NFSe().Servico.ItemServico.New().Descricao = QStringLiteral("x");
    documento = XmlDocument::parse(n.GerarXML());
    // The root is taken anew, because the node used above belongs to the document that has just
    // been replaced.
    EXPECT_EQ(documento.root().childByLocalName(QStringLiteral("Servicos")).childElements().size(), 51);

    TNotaFiscal& lida = nfse.NotasFiscais().New();
    QString xml = QString::fromUtf8(documento.toXml());
    // The two elements are cut from the text so that reading meets a document that states neither.
    // The retention must then be stNenhum, not the stNormal that was written, and the Simples
    // Nacional option snNao.
    xml.replace(QStringLiteral("<IssRetido>1</IssRetido>"), QString());
    xml.replace(QStringLiteral("<OptanteSimplesNacional>2</OptanteSimplesNacional>"), QString());
    ASSERT_TRUE(lida.LerXML(xml));
    const TNFSe& f = lida.NFSe();
    EXPECT_EQ(f.tpXML, TtpXML::txmlRPS);
    EXPECT_EQ(f.IdentificacaoRps.Numero, QStringLiteral("4567"));
    EXPECT_EQ(f.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNenhum);
    EXPECT_EQ(f.OptanteSimplesNacional, TnfseSimNao::snNao);
    ASSERT_EQ(f.Servico.ItemServico.Count(), 51);
    EXPECT_EQ(f.Servico.ItemServico[0].ValorTotal, Decimal::parse(QStringLiteral("100.00")));
    // The markup characters survive the round trip, but the accents do not: the writer has already
    // dropped them, so reading cannot bring them back.
    EXPECT_EQ(f.Servico.ItemServico[0].Descricao, QStringLiteral("Revisao & troca <oleo>"));
    EXPECT_EQ(f.Servico.ItemServico[0].CodLCServ, QStringLiteral("14.01"));
}

// ---- 2.04 ----------------------------------------------------------------------------------------

const Cidade kEL204{.nome = "EL204", .provedor = "EL", .classe = "TZUDaNFSeProviderEL204",
                    .extra = QStringLiteral("Versao=2.04"),
                    .assinados = {QStringLiteral("EnviarLoteRpsEnvio")}};
// Namespace of the documents carried inside "outputXML". The service's wrapper elements and SOAP
// actions use a different one, so the two must not be merged.
const QString kAbrasf2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

// 2.04: the signed batch inside the operation's Request element, header and message in CDATA; the reply
// in "outputXML"; a lost reply resolved by the query by RPS, nothing sent again.
TEST_F(EL, Geracao204LoteAssinadoERespostaPerdida)
{
    // Replaces the provider chosen by SetUp while keeping the fixture's note and session helpers.
    escolher(kEL204);
    EXPECT_NE(dynamic_cast<TZUDaNFSeProviderEL204*>(nfse.Provider()), nullptr);
    TNotaFiscal& n = nota(QStringLiteral("7"));
    // The rate is set on the service's values here, in addition to the item's. This generation
    // writes it as a percentage, 5.00, where 1.00 writes the fraction 0.0500.
    n.NFSe().Servico.Valores.Aliquota = Decimal(5);
    documento = XmlDocument::parse(n.GerarXML());
    const XmlNode inf = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    EXPECT_TRUE(bool(inf.childByLocalName(QStringLiteral("TomadorServico"))));
    EXPECT_EQ(texto(inf, "Servico/Valores/Aliquota"), QStringLiteral("5.00"));

    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       sob(QStringLiteral("ns2:RecepcionarLoteRpsResponse xmlns:ns2=\"http://nfse.abrasf.org.br\""),
                           QStringLiteral("outputXML"),
                           QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>9</NumeroLote><DataRecebimento>"
                                          "2025-03-05T10:02:00</DataRecebimento><Protocolo>P-204</Protocolo>"
                                          "</EnviarLoteRpsResposta>").arg(kAbrasf2)));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.Protocolo, QStringLiteral("P-204"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    EXPECT_EQ(p.soapAction, "http://nfse.abrasf.org.br/RecepcionarLoteRps");
    // Checked on the raw body, because parsing turns a CDATA section into plain text and would
    // hide whether it was there.
    EXPECT_TRUE(p.corpo.contains("<nfseDadosMsg><![CDATA[")) << p.corpo.constData();
    const XmlDocument d = XmlDocument::parse(p.mensagem);
    EXPECT_EQ(d.root().name(), QStringLiteral("nfse:RecepcionarLoteRps"));
    // Asking for the first child by value gives an empty node when there is none, so a missing
    // Request element fails the comparison and does not index past the end.
    EXPECT_EQ(d.root().childElements().value(0).name(), QStringLiteral("nfse:RecepcionarLoteRpsRequest"));
    const QString mensagem = texto(d.root(), "RecepcionarLoteRpsRequest/nfseDadosMsg");
    // The signatures are verified on the message exactly as it was unwrapped, before it is parsed
    // for the other checks.
    conferirAssinaturas(kEL204, mensagem);
    // each RPS carries its own signature beside its declaration
    const XmlDocument env = XmlDocument::parse(mensagem);
    const XmlNode rps = env.root().childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"))
                            .childByLocalName(QStringLiteral("Rps"));
    EXPECT_TRUE(bool(rps.childByLocalName(QStringLiteral("Signature"))));
    EXPECT_TRUE(XmlDocument::parse(texto(d.root(), "RecepcionarLoteRpsRequest/nfseCabecMsg")).root());

    // Empties the list so that the second batch holds RPS 8 alone and index 0 below is that note.
    nfse.NotasFiscais().Clear();
    nota(QStringLiteral("8"));
    atrasar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("10"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    servidor.atenderSemRoteiro({});
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       sob(QStringLiteral("ns2:ConsultarNfsePorRpsResponse xmlns:ns2=\"http://nfse.abrasf.org.br\""),
                           QStringLiteral("outputXML"),
                           QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">%2</ConsultarNfseRpsResposta>")
                               .arg(kAbrasf2, compNfse2(QStringLiteral("302"), QStringLiteral("8")))));
    nfse.ConsultarNFSePorRps(QStringLiteral("8"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(q.Erros.Count(), 0) << primeiroErro(q);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("302"));
    // One request for batch 9 and one for batch 10; settling the lost reply added none.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 2);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().soapAction, "http://nfse.abrasf.org.br/ConsultarNfsePorRps");
    conferirSemSegredos();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
