// Agili against the local municipal server: its RPS in XML requests posted as the body, the city hall and
// the issuer's digital key in every request, the layout's negative codes, and its replies by local name.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/agili/TNFSeAgili.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <QRegularExpression>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// Used for the configuration, the replies and the expected requests. It has to stay above kAgili,
// which reads it during static initialisation; within one source file that runs in order of
// definition.
const QString kNs = QStringLiteral("http://agili.teste/nfse_v_1.00.xsd");
// A single arg call fills both places marked %1, so the two namespace keys hold the same value and
// the tests do not depend on which of them is chosen.
const Cidade kAgili{.nome = "Agili", .provedor = "Agili", .classe = "TZUDaNFSeProviderAgili",
                    .extra = QStringLiteral("Versao=1.00\nHomNameSpace=%1\nProNameSpace=%1").arg(kNs)};

// A returned note of RPS `rps`.
QString notaDevolvida(const QString& numero, const QString& rps, const char* situacao = "-8")
{
    // The number fills two places: 301 gives Numero 301 and the code AUT-301. Situation -8 reads
    // as issued and -2 as cancelled, while the fixed -2 in Tipo is the RPS type. The service item
    // is written 1401, without the dot that the reader puts back.
    return QStringLiteral("<Nfse><Numero>%1</Numero><CodigoAutenticidade>AUT-%1</CodigoAutenticidade><DataEmissao>"
                          "2025-03-05T10:01:00</DataEmissao><SituacaoNfse><Codigo>%3</Codigo></SituacaoNfse>"
                          "<DeclaracaoPrestacaoServico><IdentificacaoPrestador><CpfCnpj><Cnpj>11222333000181</Cnpj>"
                          "</CpfCnpj></IdentificacaoPrestador><Rps><IdentificacaoRps><Numero>%2</Numero><Serie>A</Serie>"
                          "<Tipo>-2</Tipo></IdentificacaoRps><DataEmissao>2025-03-05</DataEmissao></Rps><ValorServicos>"
                          "100.00</ValorServicos><ISSQNRetido>0</ISSQNRetido><ListaServico><DadosServico><Discriminacao>"
                          "Revisão &amp; troca</Discriminacao><ItemLei116>1401</ItemLei116><Quantidade>1.0000</Quantidade>"
                          "<ValorServico>100.00</ValorServico></DadosServico></ListaServico></DeclaracaoPrestacaoServico>"
                          "</Nfse>")
        .arg(numero, rps, QLatin1String(situacao));
}

class Agili : public CidadeTeste {
protected:
    // A note that this layout accepts: novaNota alone has no service item, and the emission tests
    // show that such a note is refused. The reference is into the collection, so a test can go on
    // changing the note.
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        TItemServicoCollectionItem& i = n.NFSe().Servico.ItemServico.New();
        // Accents and XML markup together, to show that the writer strips the first and escapes
        // the second.
        i.Descricao = QStringLiteral("Revisão & troca <óleo>");
        i.CodServ = QStringLiteral("14.01");
        i.CodigoCnae = QStringLiteral("4520001");
        i.Quantidade = Decimal(1);
        i.ValorUnitario = Decimal::parse(QStringLiteral("100.00"));
        // The rates are percentages: 0.90 applied to a base of 95.00 gives the 0.86 checked in the
        // batch test.
        i.AliqIBS = Decimal::parse(QStringLiteral("0.10"));
        i.AliqCBS = Decimal::parse(QStringLiteral("0.90"));
        return n;
    }
    static QString texto(const XmlNode& n, const char* caminho) { return textoNo(n, caminho); }
    void SetUp() override
    {
        escolher(kAgili);
        // The city hall's number, which the requests carry as their first element, UnidadeGestora.
        nfse.Configuracoes().Geral().CNPJPrefeitura = QStringLiteral("18715383000140");
    }
};

// The batch: two RPS in "ListaRps", each its declaration renamed; the city hall first; the key in the
// issuer's block and in each RPS; the notes of the reply adopted by RPS number.
TEST_F(Agili, EmissaoEmLote)
{
    // Two notes, because automatic mode refuses a single one with X005.
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"));
    // The first note comes with the default situation -8 and the second with 0, a code that gets
    // no description. Its summary text stays empty, yet the note is adopted like the other.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml,
                       QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><DataRecebimento>2025-03-05T10:02:00</DataRecebimento>"
                                      "<Protocolo>P-77</Protocolo>%2%3</EnviarLoteRpsResposta>")
                           .arg(kNs, notaDevolvida(QStringLiteral("301"), QStringLiteral("7")),
                                notaDevolvida(QStringLiteral("302"), QStringLiteral("8"), "0")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.Protocolo, QStringLiteral("P-77"));
    ASSERT_EQ(r.Resumos.Count(), 2);
    EXPECT_EQ(r.Resumos[0].DescSituacao, QStringLiteral("EMITIDO"));
    EXPECT_EQ(r.Resumos[1].DescSituacao, QString());
    // The reply is matched to the collection by RPS number, so note 8 takes 302 and note 7 takes
    // the code belonging to 301.
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("8"))->NFSe().Numero, QStringLiteral("302"));
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().CodigoVerificacao, QStringLiteral("AUT-301"));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    EXPECT_TRUE(p.contentType.startsWith("application/xml")) << p.contentType.toStdString();
    const XmlDocument d = XmlDocument::parse(p.corpo);
    const XmlNode raiz = d.root();
    EXPECT_EQ(raiz.localName(), QStringLiteral("EnviarLoteRpsEnvio"));
    EXPECT_EQ(raiz.namespaceUri(), kNs);
    // The names are joined in document order, so this check fixes the sequence of the elements as
    // well as their presence.
    EXPECT_EQ(filhos(raiz), QStringLiteral("UnidadeGestora,LoteRps,Versao"));
    EXPECT_EQ(texto(raiz, "UnidadeGestora"), QStringLiteral("18715383000140"));
    EXPECT_EQ(filhos(raiz.childByLocalName(QStringLiteral("LoteRps"))),
              QStringLiteral("NumeroLote,IdentificacaoPrestador,QuantidadeRps,ListaRps"));
    // The issuer's digital key comes from the test's configuration; the test of the refusal clears
    // it and nothing is sent.
    EXPECT_EQ(texto(raiz, "LoteRps/IdentificacaoPrestador/ChaveDigital"), QString::fromLatin1(kChaveAcessoTeste));
    EXPECT_EQ(texto(raiz, "LoteRps/QuantidadeRps"), QStringLiteral("2"));
    const XmlNode lista = raiz.childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"));
    EXPECT_EQ(filhos(lista), QStringLiteral("DeclaracaoPrestacaoServico,DeclaracaoPrestacaoServico"));
    const XmlNode dec = lista.childByLocalName(QStringLiteral("DeclaracaoPrestacaoServico"));
    EXPECT_EQ(texto(dec, "Rps/IdentificacaoRps/Tipo"), QStringLiteral("-2"));
    // The accents are gone, while the ampersand and the angle brackets come back intact from the
    // parser, which proves that they were escaped in the body.
    EXPECT_EQ(texto(dec, "ListaServico/DadosServico/Discriminacao"), QStringLiteral("Revisao & troca <oleo>"));
    EXPECT_EQ(texto(dec, "ListaServico/DadosServico/ItemLei116"), QStringLiteral("14.01"));
    // The seven digits 4520001 are grouped as 45, 2, 0, 0 and 01 with the layout's punctuation.
    EXPECT_EQ(texto(dec, "ListaServico/DadosServico/CodigoCnae"), QStringLiteral("45.2.0-0.01"));
    EXPECT_EQ(texto(dec, "ExigibilidadeISSQN/Codigo"), QStringLiteral("-1"));
    EXPECT_EQ(texto(dec, "ISSQNRetido"), QStringLiteral("0"));
    // The responsible party is written only when the tax is withheld; the document test below has
    // the opposite case, with code -3.
    EXPECT_EQ(texto(dec, "ResponsavelISSQN"), QStringLiteral("<ausente>"));
    // IBS/CBS on the base of a regular regime: 100 - 5 (ISS) = 95
    EXPECT_EQ(texto(dec, "ValorBaseIBSeCBS"), QStringLiteral("95.00"));
    // 0.90 percent of 95.00 is 0.855, rounded to two places.
    EXPECT_EQ(texto(dec, "ValorCBS"), QStringLiteral("0.86"));
    EXPECT_EQ(texto(dec, "Versao"), QStringLiteral("1.00"));
    conferirSemSegredos();
}

// One RPS goes alone only as a single emission; an RPS without a service item is refused before writing.
TEST_F(Agili, UnitarioMinimoESemItem)
{
    nota(QStringLiteral("7"));
    // A single RPS in automatic mode stops with X005. The same note goes through next, when the
    // mode is unitary.
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X005")});

    // This reply has no namespace, unlike that of the batch, and must be read just the same, since
    // elements are found by local name.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml,
                       QStringLiteral("<GerarNfseResposta>%1</GerarNfseResposta>").arg(notaDevolvida(QStringLiteral("301"), QStringLiteral("7"))));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    const XmlDocument d = XmlDocument::parse(servidor.pedidos(QStringLiteral("GerarNFSe")).last().corpo);
    // A single emission has no LoteRps around it: the declaration stands directly under the root,
    // after the city hall.
    EXPECT_EQ(filhos(d.root()), QStringLiteral("UnidadeGestora,DeclaracaoPrestacaoServico"));

    nfse.NotasFiscais().Clear();
    // novaNota instead of nota, so this RPS has no service item.
    novaNota(QStringLiteral("8"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // X999 also appears when a reply is lost, so the code alone does not say whether anything was
    // sent. The count, still 1 from the accepted emission, does.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
}

// The town's messages, wrapped in their list or not, each an error; without the key nothing goes.
TEST_F(Agili, RecusaESemChave)
{
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"));
    // Two messages directly under the root, with no list around them. The second has only a code
    // and must still count as an error.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml,
                       QStringLiteral("<EnviarLoteRpsResposta><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Chave &amp; CNPJ"
                                      "</Mensagem><Correcao>Verifique</Correcao></MensagemRetorno><MensagemRetorno><Codigo>E2"
                                      "</Codigo></MensagemRetorno></EnviarLoteRpsResposta>"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    // Refers to the response object that the next Emitir fills again, so the checks on it have to
    // come before that call.
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(codigos(r), (QStringList{QStringLiteral("E1"), QStringLiteral("E2")}));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("Chave & CNPJ"));
    EXPECT_EQ(r.Erros[0].Correcao, QStringLiteral("Verifique"));

    // Without the key the emission ends in X119, and the request count stays at the one refused
    // batch.
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso.clear();
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X119")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);
}

// The town takes the batch and its answer is lost: the query by RPS finds the note, which is adopted;
// nothing is sent again. A query that finds nothing is a failure.
TEST_F(Agili, RespostaPerdidaResolvidaPelaConsultaPorRps)
{
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"));
    // Makes the server's answer to the batch come too late. The request has arrived all the same,
    // which is why it is counted as 1 further down.
    atrasar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    // Starts again with a fresh RPS 7, so that number 301 can only have come from the query.
    nfse.NotasFiscais().Clear();
    nota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Xml,
                       QStringLiteral("<ConsultarNfseRpsResposta>%1</ConsultarNfseRpsResposta>")
                           .arg(notaDevolvida(QStringLiteral("301"), QStringLiteral("7"))));
    // Number, series and type of the RPS. The type is given as the layout's own code, -2, and goes
    // into the request unchanged.
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("-2"));
    const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(q.Erros.Count(), 0) << primeiroErro(q);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().SituacaoNfse, TStatusNFSe::snNormal);
    // Still the one batch from before: the query must not send the RPS again, or the town could
    // issue a second note for it.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);
    const XmlDocument d = XmlDocument::parse(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().corpo);
    EXPECT_EQ(filhos(d.root()), QStringLiteral("UnidadeGestora,IdentificacaoRps,IdentificacaoPrestador,Versao"));
    EXPECT_EQ(texto(d.root(), "IdentificacaoRps/Tipo"), QStringLiteral("-2"));

    // A reply with neither note nor message is reported as X203 and is not taken for an empty
    // success.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Xml, QStringLiteral("<ConsultarNfseRpsResposta/>"));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("-2"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X203")});
    conferirSemSegredos();
}

// The cancellation request, its reason escaped; a reply without protocol or message is not a cancellation.
TEST_F(Agili, Cancelamento)
{
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.MotCancelamento = QStringLiteral("Erro & <valor>");
    nfse.CancelarNFSe(c);
    // Number and reason are filled in, so X109 is about the missing cancellation code. The same
    // object is completed and used again below.
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X109")});
    c.CodCancelamento = QStringLiteral("1");
    // The protocol comes under a longer element name than in the batch reply, and both end up in
    // the response's Protocolo.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Xml,
                       QStringLiteral("<CancelarNfseResposta><DataHora>2025-03-06T08:00:00</DataHora>"
                                      "<ProtocoloRequerimentoCancelamento>PC-1</ProtocoloRequerimentoCancelamento>"
                                      "</CancelarNfseResposta>"));
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.Protocolo, QStringLiteral("PC-1"));
    EXPECT_EQ(r.Data, QDateTime(QDate(2025, 3, 6), QTime(8, 0)));
    const XmlDocument d = XmlDocument::parse(servidor.pedidos(QStringLiteral("CancelarNFSe")).last().corpo);
    // Read back through the parser, so equality means that the reason was escaped when written;
    // raw markup would have broken the request.
    EXPECT_EQ(texto(d.root(), "PedidoCancelamento/JustificativaCancelamento"), QStringLiteral("Erro & <valor>"));
    EXPECT_EQ(filhos(d.root().childByLocalName(QStringLiteral("PedidoCancelamento"))),
              QStringLiteral("IdentificacaoNfse,CodigoCancelamento,JustificativaCancelamento,Versao"));

    // With neither protocol nor message there is no proof that the town accepted, so the result is
    // X209 even though the reply is well formed and carries no error.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Xml, QStringLiteral("<CancelarNfseResposta/>"));
    nfse.CancelarNFSe(c);
    EXPECT_FALSE(nfse.WebService().CancelaNFSe.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X209")});
}

// The document: a customer abroad, Simples (no IBS/CBS base), the withholding and a cancelled note read back.
TEST_F(Agili, DocumentoEIdaEVolta)
{
    TNotaFiscal& n = nota(QStringLiteral("7"));
    TNFSe& r = n.NFSe();
    // State "EX" marks the customer as being abroad: the address goes to EnderecoExterior,
    // LocalEndereco becomes 2 and the customer's identification is left out.
    r.Tomador.Endereco.UF = QStringLiteral("EX");
    r.Tomador.Endereco.xPais = QStringLiteral("Argentina");
    r.OptanteSimplesNacional = TnfseSimNao::snSim;
    // Tax withheld with the provider as the responsible party: ISSQNRetido becomes 1, the
    // responsible party gets code -3, and the amount still to be paid is left out.
    r.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
    r.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtPrestador;
    documento = XmlDocument::parse(n.GerarXML());
    // The name of the declaration as GerarXML writes it. In the requests the same block goes out
    // as DeclaracaoPrestacaoServico, so a path copied from one test to the other will not match.
    const XmlNode inf = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    EXPECT_EQ(texto(inf, "DadosTomador/LocalEndereco"), QStringLiteral("2"));
    EXPECT_EQ(texto(inf, "DadosTomador/EnderecoExterior/Descricao"), QStringLiteral("Rua A"));
    EXPECT_EQ(texto(inf, "DadosTomador/IdentificacaoTomador"), QStringLiteral("<ausente>"));
    // Under Simples the base for IBS and CBS is written as zero, not omitted, and the item's rate
    // is still reported next to it.
    EXPECT_EQ(texto(inf, "ValorBaseIBSeCBS"), QStringLiteral("0.00"));
    EXPECT_EQ(texto(inf, "AliquotaCBS"), QStringLiteral("0.90"));
    EXPECT_EQ(texto(inf, "ValorISSQNRecolher"), QStringLiteral("<ausente>"));
    EXPECT_EQ(texto(inf, "ISSQNRetido"), QStringLiteral("1"));
    EXPECT_EQ(texto(inf, "ResponsavelISSQN/Codigo"), QStringLiteral("-3"));

    TNotaFiscal& lida = nfse.NotasFiscais().New();
    // The text holds -2 twice with different meanings: in the situation it is a cancelled note, in
    // the type it is an ordinary RPS. The service item 1401 gets its dot back and becomes 14.01.
    ASSERT_TRUE(lida.LerXML(notaDevolvida(QStringLiteral("301"), QStringLiteral("7"), "-2")));
    EXPECT_EQ(lida.NFSe().SituacaoNfse, TStatusNFSe::snCancelado);
    EXPECT_EQ(lida.NFSe().Servico.ItemListaServico, QStringLiteral("14.01"));
    EXPECT_EQ(lida.NFSe().Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
    EXPECT_EQ(lida.NFSe().IdentificacaoRps.Tipo, TTipoRPS::trRPS);
    // The mask applies to full codes; one that is too short is returned as it came.
    EXPECT_EQ(TNFSeW_Agili::FormatarCnae(QStringLiteral("123")), QStringLiteral("123"));
}

// The query by NFS-e range: both numbers required; the list emptied and one new note per returned Nfse; a
// note without its RPS identification passed over; an empty list said.
TEST_F(Agili, ConsultaPorFaixa)
{
    // Each end of the range has its own code, X105 for the first number and X106 for the last. The
    // empty request list after both calls shows that the check comes before any sending.
    nfse.ConsultarNFSePorFaixa(QString(), QStringLiteral("402"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X105")});
    nfse.ConsultarNFSePorFaixa(QStringLiteral("401"), QString());
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X106")});
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    // A note already in the collection. If the query did not empty the list first, the count below
    // would be 3.
    nota(QStringLiteral("7"));
    QString semId = notaDevolvida(QStringLiteral("400"), QStringLiteral("10"));
    // The greedy pattern is right only while the text holds one note. Run on the joined list, it
    // would cut from the first opening tag to the last closing one and remove the notes in
    // between.
    semId.remove(QRegularExpression(QStringLiteral("<IdentificacaoRps>.*</IdentificacaoRps>")));
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Xml,
                       QStringLiteral("<ConsultarNfseFaixaResposta xmlns=\"%1\"><ListaNfse>%2%3%4</ListaNfse>"
                                      "</ConsultarNfseFaixaResposta>")
                           .arg(kNs, semId, notaDevolvida(QStringLiteral("401"), QStringLiteral("11")),
                                notaDevolvida(QStringLiteral("402"), QStringLiteral("12"), "-2")));
    nfse.ConsultarNFSePorFaixa(QStringLiteral("401"), QStringLiteral("402"));
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    // Three notes were returned; 400 has no RPS identification and is passed over, which leaves
    // 401 and 402 at positions 0 and 1.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("401"));
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().SituacaoNfse, TStatusNFSe::snCancelado);
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("ConsultarNFSePorFaixa")).last();
    EXPECT_EQ(p.cabecalho("Content-Type"), "application/xml");
    const XmlDocument d = XmlDocument::parse(p.corpo);
    EXPECT_EQ(d.root().localName(), QStringLiteral("ConsultarNfseFaixaEnvio"));
    EXPECT_EQ(filhos(d.root()), QStringLiteral("UnidadeGestora,IdentificacaoPrestador,NumeroNfseInicial,NumeroNfseFinal,Versao"));
    EXPECT_EQ(texto(d.root(), "NumeroNfseFinal"), QStringLiteral("402"));

    // The list element is there but empty, which is reported as X203, the same code as for a query
    // by RPS that finds nothing.
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Xml,
                       QStringLiteral("<ConsultarNfseFaixaResposta><ListaNfse/></ConsultarNfseFaixaResposta>"));
    nfse.ConsultarNFSePorFaixa(QStringLiteral("401"), QStringLiteral("402"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X203")});
    conferirSemSegredos();
}

// The substitution: one city hall (the cancellation's), its request, then the new RPS; the note replacing
// the old one adopted; a reply without it says so; an RPS without an item goes nowhere.
TEST_F(Agili, Substituicao)
{
    // The new RPS that takes the place of note 301; the cancellation data below refers to the old
    // note.
    nota(QStringLiteral("8"));
    // The replaced note brings only its date, and the new one is complete. The date goes to the
    // cancellation part of the response, and 302 is adopted by the RPS with number 8.
    servidor.responder(QStringLiteral("SubstituirNFSe"), Transporte::Xml,
                       QStringLiteral("<SubstituirNfseResposta xmlns=\"%1\"><RetSubstituicao><NfseSubstituida><DataHora>"
                                      "2025-03-06T08:00:00</DataHora></NfseSubstituida><NfseSubstituidora>%2"
                                      "</NfseSubstituidora></RetSubstituicao></SubstituirNfseResposta>")
                           .arg(kNs, notaDevolvida(QStringLiteral("302"), QStringLiteral("8"))));
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.CodCancelamento = QStringLiteral("1");
    c.MotCancelamento = QStringLiteral("Valor & <errado>");
    nfse.SubstituirNFSe(c);
    const TNFSeSubstituiNFSeResponse& r = nfse.WebService().SubstituiNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.RetCancelamento.DataHora, QDateTime(QDate(2025, 3, 6), QTime(8, 0)));
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("8"))->NFSe().Numero, QStringLiteral("302"));
    const XmlDocument d = XmlDocument::parse(servidor.pedidos(QStringLiteral("SubstituirNFSe")).last().corpo);
    EXPECT_EQ(d.root().localName(), QStringLiteral("SubstituirNfseEnvio"));
    EXPECT_EQ(d.root().namespaceUri(), kNs);
    // The cancellation has to come before the new declaration, and UnidadeGestora appears once for
    // the whole request, not again inside each part.
    EXPECT_EQ(filhos(d.root()), QStringLiteral("UnidadeGestora,PedidoCancelamento,DeclaracaoPrestacaoServico"));
    EXPECT_EQ(texto(d.root(), "PedidoCancelamento/JustificativaCancelamento"), QStringLiteral("Valor & <errado>"));
    EXPECT_EQ(texto(d.root(), "DeclaracaoPrestacaoServico/Rps/IdentificacaoRps/Numero"), QStringLiteral("8"));

    // The request is sent and answered, but no replacing note comes back, so the result is X203
    // instead of a success.
    servidor.responder(QStringLiteral("SubstituirNFSe"), Transporte::Xml,
                       QStringLiteral("<SubstituirNfseResposta><RetSubstituicao/></SubstituirNfseResposta>"));
    nfse.SubstituirNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().SubstituiNFSe), QStringList{QStringLiteral("X203")});

    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("9"));
    nfse.SubstituirNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().SubstituiNFSe), QStringList{QStringLiteral("X999")});
    // The two substitutions sent above. The RPS without an item ended in X999 before reaching the
    // server.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("SubstituirNFSe")).size(), 2);
    conferirSemSegredos();
}

// The INI form: only "NFSE" is the note's form, with the issuer's own section and the totals; an item and its
// partner professional read in either form.
TEST_F(Agili, LeituraDoIni)
{
    // The only placeholder is the kind of document, so the forms compared below differ in nothing
    // but TipoXML. The values are chosen so that each total can be told from the others.
    const QString base = QStringLiteral(
        "[IdentificacaoNFSe]\nTipoXML=%1\nNumero=301\nCodigoVerificacao=AUT-1\nMotivoCancelamento=Duplicada\n"
        "[IdentificacaoRps]\nNumero=7\nSerie=A\nTipo=-2\n"
        "[DadosPrestador]\nRazaoSocial=Oficina do Zé\nLogradouro=Rua B\nCodigoPais=1058\n"
        "[Valores]\nValorServicos=100.00\nValorPis=1.50\nValorCsll=0.50\nValorIss=5.00\nISSRetido=1\nDescontoIncondicionado=10.00\n"
        "[Itens001]\nDescricao=Revisão\nQuantidade=1\nValorUnitario=100.00\nAliqCBS=0.90\n"
        "[DadosProssionalParceiro001]\nCpfCnpj=12345678909\nRazaoSocial=Parceiro\nPercentualProfissionalParceiro=12.5\n");
    // This local hides the fixture's method of the same name for the rest of the test.
    TNotaFiscal& nota = nfse.NotasFiscais().New();
    ASSERT_TRUE(nota.LerArqIni(base.arg(QStringLiteral("NFSE"))));
    const TNFSe& f = nota.NFSe();
    EXPECT_EQ(f.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(f.Numero, QStringLiteral("301"));
    EXPECT_EQ(f.MotivoCancelamento, QStringLiteral("Duplicada"));
    EXPECT_EQ(f.IdentificacaoRps.Tipo, TTipoRPS::trRPS);
    EXPECT_EQ(f.Prestador.RazaoSocial, QStringLiteral("Oficina do Zé"));
    EXPECT_EQ(f.Prestador.Endereco.Endereco, QStringLiteral("Rua B"));
    EXPECT_EQ(f.Prestador.Endereco.CodigoPais, 1058);
    const TValores& v = f.Servico.Valores;
    // The sum of the federal withholdings present: 1.50 of PIS and 0.50 of CSLL.
    EXPECT_EQ(v.RetencoesFederais, Decimal::parse(QStringLiteral("2.00")));
    EXPECT_EQ(v.IssRetido, TnfseSituacaoTributaria::stRetencao);
    // The INI gives only ValorIss; because ISSRetido is 1, the same 5.00 is also taken as the
    // withheld amount.
    EXPECT_EQ(v.ValorIssRetido, Decimal::parse(QStringLiteral("5.00")));
    // 100.00 of services less the unconditional discount of 10.00. The withheld 2.00 and 5.00 are
    // not taken off this total.
    EXPECT_EQ(v.ValorTotalNotaFiscal, Decimal::parse(QStringLiteral("90.00")));
    ASSERT_EQ(f.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(f.Servico.ItemServico[0].AliqCBS, Decimal::parse(QStringLiteral("0.90")));
    // The partner is attached to the item whose section has the same number, here 001 for both.
    const TDadosProfissionalParceiro& pp = f.Servico.ItemServico[0].DadosProfissionalParceiro;
    EXPECT_EQ(pp.IdentificacaoParceiro.CpfCnpj, QStringLiteral("12345678909"));
    EXPECT_EQ(pp.RazaoSocial, QStringLiteral("Parceiro"));
    EXPECT_EQ(pp.PercentualProfissionalParceiro, Decimal::parse(QStringLiteral("12.5")));

    // any other kind is the RPS form: no issuer section, no totals
    for (const char* tipo : {"RPS", "NFSe", ""}) {
        // "NFSe" differs from "NFSE" only in case and still counts as an RPS, so the comparison is
        // case-sensitive; an empty kind falls on the same side. The issuer's name stays empty
        // although the INI has it, while the item and its partner are read as before.
        TNotaFiscal& rps = nfse.NotasFiscais().New();
        ASSERT_TRUE(rps.LerArqIni(base.arg(QLatin1String(tipo))));
        EXPECT_EQ(rps.NFSe().tpXML, TtpXML::txmlRPS) << tipo;
        EXPECT_EQ(rps.NFSe().Prestador.RazaoSocial, QString()) << tipo;
        EXPECT_EQ(rps.NFSe().Servico.ItemServico.Count(), 1) << tipo;
        EXPECT_EQ(rps.NFSe().Servico.ItemServico[0].DadosProfissionalParceiro.RazaoSocial, QStringLiteral("Parceiro"));
    }
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
