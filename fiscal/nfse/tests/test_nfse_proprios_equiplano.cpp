// Equiplano against the local municipal server: its batch under "es:" signed and escaped in "ser:xml" with
// its XML version, the queries and the cancellation signed on their "prestador", and the NFS-e of a query
// rebuilt from the reply's header and the RPS sent.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/equiplano/TNFSeEquiplano.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// Shared by the configuration, the scripted replies and the expected messages, so the three cannot
// drift apart. kLote is the exception: it spells the namespace out and has to be changed along
// with this. It must also stay above kEquiplano, which reads it while being initialised.
const QString kNs = QStringLiteral("http://equiplano.teste/esnfs");
const Cidade kEquiplano{.nome = "Equiplano", .provedor = "Equiplano", .classe = "TZUDaNFSeProviderEquiplano",
                        .extra = QStringLiteral("Params=CodigoCidade:77\nHomNameSpace=%1\nProNameSpace=%1").arg(kNs)};

// The operation's reply with the town's document escaped in "return".
QString resposta(const char* operacao, const QString& documento)
{
    // The document is escaped as a whole and travels as the text of "return", so callers pass
    // plain markup. An ampersand they have already escaped is escaped twice on the wire and has to
    // be decoded twice by the reader. An empty document leaves "return" empty.
    return QStringLiteral("<ser:%1Response xmlns:ser=\"http://services.enfsws.es\"><return>%2</return></ser:%1Response>")
        .arg(QLatin1String(operacao), documento.toHtmlEscaped());
}

QString nfseDevolvida(const QString& numero, const QString& rps, const QString& extra = {})
{
    // nfseDevolvida("301", "7") gives note 301, authentication AUT-301 and RPS 7 of issuer A. It
    // states no taker, service or value, so a test that finds those in the note knows that they
    // came from the RPS. `extra` goes in unescaped as the last children, which is how a
    // cancellation is added.
    return QStringLiteral("<nfse><nrNfse>%1</nrNfse><cdAutenticacao>AUT-%1</cdAutenticacao><dtEmissaoNfs>2025-03-05T10:01:00"
                          "</dtEmissaoNfs><nrRps>%2</nrRps><nrEmissorRps>A</nrEmissorRps>%3</nfse>")
        .arg(numero, rps, extra);
}

// The batch of one RPS as it travels inside "ser:xml", its signature taken out.
constexpr const char* kLote =
    "<es:enviarLoteRpsEnvio xmlns:es=\"http://equiplano.teste/esnfs\"><lote><nrLote>9</nrLote><qtRps>1</qtRps>"
    "<nrVersaoXml>1</nrVersaoXml><prestador><nrCnpj>11222333000181</nrCnpj><nrInscricaoMunicipal>123456"
    "</nrInscricaoMunicipal><isOptanteSimplesNacional>2</isOptanteSimplesNacional><idEntidade>77</idEntidade>"
    "</prestador><listaRps><rps><nrRps>7</nrRps><nrEmissorRps>A</nrEmissorRps><dtEmissaoRps>2025-03-05T10:00:00"
    "</dtEmissaoRps><stRps>1</stRps><tpTributacao>1</tpTributacao><nrCidadeIbgeServico>3106200</nrCidadeIbgeServico>"
    "<isIssRetido>2</isIssRetido><tomador><documento><nrDocumento>12345678909</nrDocumento><tpDocumento>1</tpDocumento>"
    "<dsDocumentoEstrangeiro></dsDocumentoEstrangeiro></documento><nmTomador>Cliente D'Avila &amp; Filhos</nmTomador>"
    "<dsEmail>cliente@exemplo.com.br</dsEmail><dsEndereco>Rua A</dsEndereco><nrEndereco>10</nrEndereco>"
    "<dsComplemento></dsComplemento><nmBairro>Centro</nmBairro><nrCidadeIbge>3106200</nrCidadeIbge><nmUf>MG</nmUf>"
    "<nmPais></nmPais><nrCep>30110000</nrCep><nrTelefone></nrTelefone></tomador><listaServicos><servico>"
    "<nrServicoItem>1</nrServicoItem><nrServicoSubItem>1</nrServicoSubItem><vlServico>100.00</vlServico>"
    "<vlAliquota>5.00</vlAliquota><vlBaseCalculo>0.00</vlBaseCalculo><vlIssServico>5.00</vlIssServico>"
    "<dsDiscriminacaoServico>Conserto &amp; revisao &lt;motor&gt; ]]&gt; \"ok\"</dsDiscriminacaoServico></servico>"
    "</listaServicos><vlTotalRps>100.00</vlTotalRps><vlLiquidoRps>0.00</vlLiquidoRps><retencoes><vlCofins>0.00"
    "</vlCofins><vlCsll>0.00</vlCsll><vlInss>0.00</vlInss><vlIrrf>0.00</vlIrrf><vlPis>0.00</vlPis><vlIss>0.00</vlIss>"
    "<vlAliquotaCofins>0.00</vlAliquotaCofins><vlAliquotaCsll>0.00</vlAliquotaCsll><vlAliquotaInss>0.00"
    "</vlAliquotaInss><vlAliquotaIrrf>0.00</vlAliquotaIrrf><vlAliquotaPis>0.00</vlAliquotaPis></retencoes></rps>"
    "</listaRps></lote></es:enviarLoteRpsEnvio>";

// The fixture unwraps a call in two layers, the SOAP call and the town's document inside its "xml"
// element, and both are held in the inherited `documento`. A node from one request is therefore to
// be used before the next one is unwrapped.
class Equiplano : public CidadeTeste {
protected:
    // The constant lists no signed element. Each test that checks a signature copies it and names
    // the root of its own message.
    void SetUp() override { escolher(kEquiplano); }
    // The town's document inside the call's "ser:xml".
    XmlNode mensagem(const QString& servico, int i = -1)
    {
        // raizDo leaves the call's document in `documento`. With the default index the newest call
        // of the service is read, as SituacaoELote shows by asking again after a second query.
        const XmlNode corpo = raizDo(servico, i);
        // The text is copied out before `documento` is replaced, because `corpo` belongs to the
        // document that is about to go.
        const QString texto = corpo.childByLocalName(QStringLiteral("xml")).text();
        // The inner document is kept in the member, not in a local, so that the root returned
        // still has its document after this method ends.
        documento = XmlDocument::parse(texto);
        return documento.root();
    }
    QString mensagemTexto(const QString& servico)
    {
        // Gives the message as text and not as a parsed tree, because a signature has to be
        // checked on what actually travelled. It replaces `documento` as well, so nodes obtained
        // from mensagem() are to be read before this is called.
        const XmlNode corpo = raizDo(servico);
        return corpo.childByLocalName(QStringLiteral("xml")).text();
    }
    // A path that does not exist gives the marker "ausente" in angle brackets, so a missing
    // element can be told from an empty one.
    static QString texto(const XmlNode& n, const char* caminho) { return textoEm(n, caminho); }
    void emitir()
    {
        // Scripts an accepted batch with protocol P-9 and then emits batch 9. The notes have to be
        // in the component before this is called.
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                           resposta("esRecepcionarLoteRps",
                                    QStringLiteral("<es:esEnviarLoteRpsResposta xmlns:es=\"%1\"><protocolo><nrProtocolo>P-9"
                                                   "</nrProtocolo><dtRecebimento>2025-03-05T10:02:00</dtRecebimento></protocolo>"
                                                   "</es:esEnviarLoteRpsResposta>")
                                        .arg(kNs)));
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    }
};

// The batch: the message signed on "lote", escaped in "ser:xml" beside its XML version; values that hold
// markup characters stay values; the protocol of the reply read.
TEST_F(Equiplano, EmissaoEmLote)
{
    // The note is left exactly as the shared helper makes it, and kLote is its expected text. A
    // change to the helper's values has to be repeated there.
    novaNota(QStringLiteral("7"));
    emitir();
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.Protocolo, QStringLiteral("P-9"));
    // The receipt time is read from the reply's dtRecebimento, not taken from the clock of this
    // machine.
    EXPECT_EQ(r.Data, QDateTime(QDate(2025, 3, 5), QTime(10, 2)));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    EXPECT_EQ(p.soapAction, QByteArray("urn:esRecepcionarLoteRps"));
    EXPECT_TRUE(p.contentType.startsWith("text/xml")) << p.contentType.toStdString();
    // Unwrapping the call here also loads it into `documento`, which the next two checks read.
    // They would look at another document if this line were moved below them.
    EXPECT_EQ(filhos(raizDo(QStringLiteral("Recepcionar"))), QStringLiteral("nrVersaoXml,xml"));
    EXPECT_EQ(documento.root().name(), QStringLiteral("ser:esRecepcionarLoteRps"));
    EXPECT_EQ(texto(documento.root(), "nrVersaoXml"), QStringLiteral("1"));
    const QString msg = mensagemTexto(QStringLiteral("Recepcionar"));
    // A copy, since the shared constant must stay free of signed elements for the other tests.
    // Only the root of this message is added.
    Cidade c = kEquiplano;
    c.assinados = {QStringLiteral("enviarLoteRpsEnvio")};
    conferirAssinaturas(c, msg);
    // With the signature taken out, the whole message is compared at once, so an element that is
    // added, missing or out of order shows up even if no other check names it.
    EXPECT_EQ(normalizado(semAssinatura(msg)), QString::fromLatin1(kLote));
    conferirRpsSalvo(c);
    conferirSemSegredos();
}

// Items and sub-items of the service codes, one "servico" per item from the item's values, the deduction of
// the invoice in each; a national code in place of item and sub-item; a code without a sub-item refused
// before anything is written or sent.
TEST_F(Equiplano, ServicosECodigos)
{
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    TDadosServico& s = n.NFSe().Servico;
    // The deduction belongs to the service as a whole, but it is expected in full, 3.50, in each
    // of the three items and is not shared out among them.
    s.Valores.ValorDeducoes = Decimal::parse(QStringLiteral("3.50"));
    s.Valores.JustificativaDeducao = QStringLiteral("Material");
    // The codes lose their leading zeros when split: 01.05 becomes item 1 and sub-item 5, and
    // 14.01 becomes 14 and 1. The empty code gives 1 and 1, the same pair that kLote shows for an
    // RPS without items of its own.
    for (const char* codigo : {"01.05", "14.01", ""}) {
        TItemServicoCollectionItem& i = s.ItemServico.New();
        i.CodServ = QString::fromLatin1(codigo);
        // For the empty code this leaves "Item" with a trailing blank, which the reading at the
        // end of the test expects to be gone.
        i.Descricao = QStringLiteral("Item ") + i.CodServ;
        i.ValorUnitario = Decimal::parse(QStringLiteral("10.00"));
    }
    documento = XmlDocument::parse(n.GerarXML());
    const QList<XmlNode> servicos = documento.root().childByLocalName(QStringLiteral("listaServicos")).childElements();
    // Ends the test on a wrong count, because the loop below indexes the list without checking.
    ASSERT_EQ(servicos.size(), 3);
    const char* esperado[][2] = {{"1", "5"}, {"14", "1"}, {"1", "1"}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(texto(servicos[k], "nrServicoItem"), QLatin1String(esperado[k][0])) << k;
        EXPECT_EQ(texto(servicos[k], "nrServicoSubItem"), QLatin1String(esperado[k][1])) << k;
        EXPECT_EQ(texto(servicos[k], "deducao/vlDeducao"), QStringLiteral("3.50")) << k;
        EXPECT_EQ(texto(servicos[k], "vlServico"), QStringLiteral("10.00")) << k;
    }
    // Kept now, while the items still carry their first codes. The steps below change the service,
    // and the reading at the end needs the document from before.
    const QString escrito = n.GerarXML();

    s.CodigoServicoNacional = QStringLiteral("010101");
    s.CodigoNBS = QStringLiteral("123456789");
    documento = XmlDocument::parse(n.GerarXML());
    const XmlNode primeiro = documento.root().childByLocalName(QStringLiteral("listaServicos")).childByLocalName(QStringLiteral("servico"));
    // Only the first three names are compared: nrServico stands where the item and sub-item pair
    // was, and the NBS code comes before the value.
    EXPECT_EQ(filhos(primeiro).section(QLatin1Char(','), 0, 2), QStringLiteral("nrServico,cdNbs,vlServico"));

    // The national code takes the place of the item codes, so it has to be cleared before a bad
    // item code can be noticed.
    s.CodigoServicoNacional.clear();
    s.ItemServico[2].CodServ = QStringLiteral("7");
    // The service's own code gets the same bad value, so neither the item nor the service has a
    // sub-item to offer.
    s.ItemListaServico = QStringLiteral("7");
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X800")});
    // The refusal happens on this side. An empty list of requests shows that the town never saw
    // the batch.
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("Recepcionar")).isEmpty());
    // A code past any number is refused too, not split into item 9 and sub-item 99.
    s.ItemServico[2].CodServ = QStringLiteral("99999999999");
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    // Eleven nines do not fit in a 32-bit integer; the result must be the same refusal as for a
    // code without a sub-item.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X800")});
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("Recepcionar")).isEmpty());

    // Read back: the codes as the list writes them, the totals summed from the items.
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    ASSERT_TRUE(lida.LerXML(escrito));
    ASSERT_EQ(lida.NFSe().Servico.ItemServico.Count(), 3);
    // Reading joins the pair again and restores the zeros: 1 and 5 give 01.05.
    EXPECT_EQ(lida.NFSe().Servico.ItemServico[0].ItemListaServico, QStringLiteral("01.05"));
    EXPECT_EQ(lida.NFSe().Servico.ItemServico[1].ItemListaServico, QStringLiteral("14.01"));
    // Three items of 10.00 add up to 30.00; the amount is not one the test ever set on the
    // service.
    EXPECT_EQ(lida.NFSe().Servico.Valores.ValorServicos, Decimal::parse(QStringLiteral("30.00")));
    // The descriptions are joined in item order with nothing between them, and the blank at the
    // end of the third is lost.
    EXPECT_EQ(lida.NFSe().Servico.Discriminacao, QStringLiteral("Item 01.05Item 14.01Item"));
}

// The taker: left out without document or name; the kind of document; a foreign one is "3" even with a CNPJ.
TEST_F(Equiplano, Tomador)
{
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    TIdentificacao& id = n.NFSe().Tomador.IdentificacaoTomador;
    // The kind follows the number of digits, with punctuation ignored: 11 digits give 1 and 14
    // give 2. A foreign document wins over both, so the last case is 3 although its CNPJ is
    // complete.
    const struct {
        const char* doc;
        const char* estrangeiro;
        const char* tipo;
    } casos[] = {{"12345678909", "", "1"}, {"11.222.333/0001-81", "", "2"}, {"11222333000181", "P-123", "3"}};
    for (const auto& c : casos) {
        id.CpfCnpj = QString::fromLatin1(c.doc);
        // Assigned in each round, even when empty, so that no case inherits the foreign document
        // of another.
        id.DocEstrangeiro = QString::fromLatin1(c.estrangeiro);
        documento = XmlDocument::parse(n.GerarXML());
        EXPECT_EQ(texto(documento.root(), "tomador/documento/tpDocumento"), QLatin1String(c.tipo)) << c.doc;
    }
    // Only this field is cleared. The foreign document is still P-123 from the last case and the
    // name is untouched, so an empty CpfCnpj alone is enough for the taker to be left out.
    id.CpfCnpj.clear();
    documento = XmlDocument::parse(n.GerarXML());
    // The marker for an absent element: the taker must be missing altogether, not written with
    // empty fields.
    EXPECT_EQ(texto(documento.root(), "tomador"), QStringLiteral("<ausente>"));
}

// The town's messages (in their list or straight under "mensagemRetorno") each an error; an HTML page, an
// empty reply and a reply without protocol are failures.
TEST_F(Equiplano, RecusasEFalhas)
{
    novaNota(QStringLiteral("7"));
    // The same two errors in both layouts the town uses, first inside "listaErros" and then
    // directly under "mensagemRetorno". The loop expects identical results from them.
    const QString erros[] = {
        QStringLiteral("<mensagemRetorno><listaErros><erro><cdMensagem>E1</cdMensagem><dsMensagem>CNPJ &amp; IM</dsMensagem>"
                       "</erro><erro><cdMensagem>E2</cdMensagem><dsMensagem>Outro</dsMensagem></erro></listaErros></mensagemRetorno>"),
        QStringLiteral("<mensagemRetorno><erro><cdMensagem>E1</cdMensagem><dsMensagem>CNPJ &amp; IM</dsMensagem></erro><erro>"
                       "<cdMensagem>E2</cdMensagem><dsMensagem>Outro</dsMensagem></erro></mensagemRetorno>")};
    for (const QString& e : erros) {
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                           resposta("esRecepcionarLoteRps",
                                    QStringLiteral("<es:esEnviarLoteRpsResposta xmlns:es=\"%1\">%2</es:esEnviarLoteRpsResposta>").arg(kNs, e)));
        // The same note is emitted again in each round and further down, so a refusal must leave
        // it fit to be sent another time.
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
        const TNFSeEmiteResponse& r = nfse.WebService().Emite;
        EXPECT_FALSE(r.Sucesso);
        // The exact list, in the order of the reply, also shows that errors from the previous
        // round do not pile up.
        EXPECT_EQ(codigos(r), (QStringList{QStringLiteral("E1"), QStringLiteral("E2")}));
        // The ampersand was escaped once in the document and once more for the envelope, and must
        // come back as a single plain character.
        EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("CNPJ & IM"));
    }
    // Served as plain XML with status 502, not as a SOAP reply, like an error page that stands in
    // for the service.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>Manutenção</title></head><body/></html>"), 502);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, resposta("esRecepcionarLoteRps", QString()));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // Only the presence of some error is required for an empty "return"; which code it gets is
    // left open.
    EXPECT_FALSE(codigos(nfse.WebService().Emite).isEmpty());

    // The reply is well formed and names no error, but without a protocol there is nothing to
    // follow the batch by, so it must not count as accepted.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("esRecepcionarLoteRps", QStringLiteral("<es:esEnviarLoteRpsResposta xmlns:es=\"%1\"/>").arg(kNs)));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
}

// The town takes the batch and its answer is lost: the query by RPS (signed on its "rps", the RPS's series as
// issuer) finds the note, rebuilt from the reply's header and the RPS sent, and adopted; nothing is sent again.
// A query that finds nothing is a failure.
TEST_F(Equiplano, RespostaPerdidaResolvidaPelaConsultaPorRps)
{
    novaNota(QStringLiteral("7"));
    // The request reaches the server but its answer comes too late, so the emission fails with
    // X999 while the town may have made the note.
    atrasar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta("esConsultarNfsePorRps",
                                QStringLiteral("<es:esConsultarNfsePorRpsResposta xmlns:es=\"%1\">%2</es:esConsultarNfsePorRpsResposta>")
                                    .arg(kNs, nfseDevolvida(QStringLiteral("301"), QStringLiteral("7")))));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(q.Sucesso) << primeiroErro(q);
    EXPECT_EQ(q.NumeroNota, QStringLiteral("301"));
    // The reply's cdAutenticacao is what becomes the verification code, both in the response and
    // in the note itself.
    EXPECT_EQ(q.CodigoVerificacao, QStringLiteral("AUT-301"));
    const TNFSe& nota = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(nota.Numero, QStringLiteral("301"));
    EXPECT_EQ(nota.CodigoVerificacao, QStringLiteral("AUT-301"));
    // The returned note has no cancellation element, which is what makes it a normal one.
    EXPECT_EQ(nota.SituacaoNfse, TStatusNFSe::snNormal);
    // The reply names no taker, so this value proves that the rest of the note was filled from the
    // RPS.
    EXPECT_EQ(nota.Tomador.RazaoSocial, QStringLiteral("Cliente D'Avila & Filhos"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().soapAction, QByteArray("urn:esConsultarNfsePorRps"));
    // The checks on `pedido` have to come before mensagemTexto is called below, which replaces the
    // document this node belongs to.
    const XmlNode pedido = mensagem(QStringLiteral("ConsultarNFSeRps"));
    EXPECT_EQ(pedido.name(), QStringLiteral("es:esConsultarNfsePorRpsEnvio"));
    EXPECT_EQ(texto(pedido, "rps/nrEmissorRps"), QStringLiteral("A"));
    EXPECT_EQ(texto(pedido, "prestador/idEntidade"), QStringLiteral("77"));
    Cidade c = kEquiplano;
    c.assinados = {QStringLiteral("esConsultarNfsePorRpsEnvio")};
    conferirAssinaturas(c, mensagemTexto(QStringLiteral("ConsultarNFSeRps")));

    // A proper answer without a note is a failure, X203, and does not repeat the success of the
    // query before.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta("esConsultarNfsePorRps", QStringLiteral("<es:esConsultarNfsePorRpsResposta xmlns:es=\"%1\"/>").arg(kNs)));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X203")});
    conferirSemSegredos();
}

// The status query by protocol or by batch, its code described in code order; the batch query's list summarised
// whole, each note of the component it names stored; a cancelled note read as cancelled.
TEST_F(Equiplano, SituacaoELote)
{
    // The last case is not a number at all: it must still give a description, that of a batch not
    // processed, and not an error.
    const struct {
        const char* situacao;
        const char* descricao;
    } casos[] = {{"3", "Lote Processado com Aviso"}, {"4", "Lote Processado com Sucesso"}, {"x", "Lote Não Processado"}};
    for (const auto& c : casos) {
        servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                           resposta("esConsultarSituacaoLoteRps",
                                    QStringLiteral("<es:esConsultarSituacaoLoteRpsResposta xmlns:es=\"%1\"><nrLoteRps>9</nrLoteRps>"
                                                   "<stLote>%2</stLote></es:esConsultarSituacaoLoteRpsResposta>")
                                        .arg(kNs, QLatin1String(c.situacao))));
        nfse.ConsultarSituacao(QStringLiteral("P-9"), QStringLiteral("9"));
        const TNFSeConsultaSituacaoResponse& r = nfse.WebService().ConsultaSituacao;
        ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
        // Converted from UTF-8 because the expected texts hold accents.
        EXPECT_EQ(r.DescSituacao, QString::fromUtf8(c.descricao)) << c.situacao;
    }
    // Both keys were given, and only the protocol is sent; the batch number is left out.
    EXPECT_EQ(filhos(mensagem(QStringLiteral("ConsultarSituacao"))), QStringLiteral("prestador,nrProtocolo,Signature"));
    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                       resposta("esConsultarSituacaoLoteRps",
                                QStringLiteral("<es:esConsultarSituacaoLoteRpsResposta xmlns:es=\"%1\"/>").arg(kNs)));
    // With no protocol the batch number takes its place. The scripted reply is empty because only
    // the request matters in this step.
    nfse.ConsultarSituacao(QString(), QStringLiteral("9"));
    EXPECT_EQ(filhos(mensagem(QStringLiteral("ConsultarSituacao"))), QStringLiteral("prestador,nrLoteRps,Signature"));
    nfse.ConsultarSituacao(QString(), QString());
    // With neither key, both missing values are reported together, in this order, and not just the
    // first one.
    EXPECT_EQ(codigos(nfse.WebService().ConsultaSituacao), (QStringList{QStringLiteral("X101"), QStringLiteral("X111")}));

    novaNota(QStringLiteral("7"));
    novaNota(QStringLiteral("8"));
    // No batch is emitted in this test, so the RPS documents are generated here; the notes
    // returned below carry too little to stand alone.
    for (int i = 0; i < 2; ++i)
        nfse.NotasFiscais().Items(i).GerarXML();
    const QString cancelada = QStringLiteral("<cancelamento><dtCancelamento>2025-03-06T08:00:00</dtCancelamento>"
                                             "<dsCancelamento>Erro &amp; valor</dsCancelamento></cancelamento>");
    // Three notes come back for two RPS in the component: RPS 6 is unknown to it, 7 is cancelled
    // and 8 is a plain one.
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       resposta("esConsultarLoteRps",
                                QStringLiteral("<es:esConsultarLoteRpsResposta xmlns:es=\"%1\"><listaNfse>%2%3%4</listaNfse>"
                                               "</es:esConsultarLoteRpsResposta>")
                                    .arg(kNs, nfseDevolvida(QStringLiteral("300"), QStringLiteral("6")),
                                         nfseDevolvida(QStringLiteral("301"), QStringLiteral("7"), cancelada),
                                         nfseDevolvida(QStringLiteral("302"), QStringLiteral("8")))));
    nfse.ConsultarLoteRps(QStringLiteral("P-9"), QStringLiteral("9"));
    const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps;
    ASSERT_TRUE(l.Sucesso) << primeiroErro(l);
    // The summary covers the whole reply, including note 300 of the unknown RPS 6.
    ASSERT_EQ(l.Resumos.Count(), 3);
    EXPECT_EQ(l.Resumos[0].NumeroNota, QStringLiteral("300"));
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("8"))->NFSe().Numero, QStringLiteral("302"));
    // The unknown RPS is summarised but not added, so the list still holds the two notes created
    // above.
    EXPECT_EQ(nfse.NotasFiscais().Count(), 2);
}

// The cancellation signed on "prestador", its reason escaped; only a reply that says "sucesso" is a
// cancellation.
TEST_F(Equiplano, Cancelamento)
{
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    nfse.CancelarNFSe(c);
    // A number without a reason is refused with X110, so the same object is completed with a
    // reason and sent again.
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    c.MotCancelamento = QStringLiteral("Erro & <valor>");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       resposta("esCancelarNfse", QStringLiteral("<es:esCancelarNfseResposta xmlns:es=\"%1\"><sucesso>true</sucesso>"
                                                                 "<dtCancelamento>2025-03-06T08:00:00</dtCancelamento>"
                                                                 "</es:esCancelarNfseResposta>")
                                                      .arg(kNs)));
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.RetCancelamento.DataHora, QDateTime(QDate(2025, 3, 6), QTime(8, 0)));
    const XmlNode pedido = mensagem(QStringLiteral("CancelarNFSe"));
    // After both layers are decoded the reason is one plain text; had its angle brackets been
    // taken for markup, it would have been cut short.
    EXPECT_EQ(texto(pedido, "dsMotivoCancelamento"), QStringLiteral("Erro & <valor>"));
    EXPECT_EQ(filhos(pedido), QStringLiteral("prestador,nrNfse,dsMotivoCancelamento,Signature"));
    Cidade cidade = kEquiplano;
    cidade.assinados = {QStringLiteral("esCancelarNfseEnvio")};
    // Comes last because it unwraps the call again and replaces the document behind `pedido`.
    conferirAssinaturas(cidade, mensagemTexto(QStringLiteral("CancelarNFSe")));

    // The reply is well formed and carries no error, but it does not confirm either. X209 keeps it
    // from being taken for a cancellation.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       resposta("esCancelarNfse", QStringLiteral("<es:esCancelarNfseResposta xmlns:es=\"%1\"/>").arg(kNs)));
    nfse.CancelarNFSe(c);
    EXPECT_FALSE(nfse.WebService().CancelaNFSe.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X209")});
}

// Reading: the net value computed when the RPS gives none; a retention the document does not state is unknown,
// never "withheld"; a list starts at its note.
TEST_F(Equiplano, Leitura)
{
    TNotaFiscal& n = nfse.NotasFiscais().New();
    // The document states an ISS amount but no retention flag, and its net value is zero, so the
    // reader has to settle both points by itself.
    ASSERT_TRUE(n.LerXML(QStringLiteral(
        "<rps xmlns=\"http://equiplano.teste/esnfs\"><nrRps>7</nrRps><nrEmissorRps>A</nrEmissorRps><tpTributacao>1</tpTributacao>"
        "<listaServicos><servico><nrServicoItem>1</nrServicoItem><nrServicoSubItem>5</nrServicoSubItem><vlServico>100.00"
        "</vlServico></servico></listaServicos><vlTotalRps>100.00</vlTotalRps><vlLiquidoRps>0.00</vlLiquidoRps><retencoes>"
        "<vlPis>1.50</vlPis><vlIss>2.00</vlIss></retencoes><vlDesconto>1.00</vlDesconto></rps>")));
    const TValores& v = n.NFSe().Servico.Valores;
    EXPECT_EQ(n.NFSe().tpXML, TtpXML::txmlRPS);
    // An ISS amount of 2.00 is not proof of a retention; without the flag the answer stays
    // unknown.
    EXPECT_EQ(v.IssRetido, TnfseSituacaoTributaria::stNenhum);
    // The zero in the document is replaced by a calculation: 100.00 less PIS 1.50, ISS 2.00 and
    // the discount of 1.00 leaves 95.50.
    EXPECT_EQ(v.ValorLiquidoNfse, Decimal::parse(QStringLiteral("95.50")));
    EXPECT_EQ(n.NFSe().Servico.ItemListaServico, QStringLiteral("01.05"));

    TNotaFiscal& m = nfse.NotasFiscais().New();
    // The reader has to step into the list to reach its note, and here it does so without any
    // namespace, while the RPS above declares one.
    ASSERT_TRUE(m.LerXML(QStringLiteral("<listaNfs><nfs><nrNfse>12</nrNfse><nrRps>7</nrRps><isIssRetido>1</isIssRetido></nfs></listaNfs>")));
    EXPECT_EQ(m.NFSe().tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(m.NFSe().Numero, QStringLiteral("12"));
    // The flag 1 means withheld; kLote shows 2 for a note without retention.
    EXPECT_EQ(m.NFSe().Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
