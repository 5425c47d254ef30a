// Giap 1.01 against the local municipal server: the ABRASF version 1 batch (RPS under "ns4:", batch under "ns3:",
// signed on LoteRps) posted as plain XML with the Giap headers; the replies' messages as text or in attributes;
// the issued note kept as an ABRASF version 1 CompNfse that reads back.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

#include <typeinfo>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

const Cidade kGiap101{.nome = "Giap101", .provedor = "Giap", .classe = "TZUDaNFSeProviderGiap101", .extra = QStringLiteral("Versao=1.01")};

// The last argument is a run of whole elements and not the text of one, so a test can send
// messages with text, messages with attributes, several of them, or none at all. It is inserted
// unescaped.
QString notaDevolvida(const QString& numero, const QString& rps, const char* status = "200", const QString& mensagens = {})
{
    return QStringLiteral("<notaFiscal><numeroNota>%1</numeroNota><codigoVerificacao>CV%1</codigoVerificacao><statusEmissao>%3"
                          "</statusEmissao><link>https://giap.teste/nf?n=%1&amp;v=CV%1</link><numeroRps>%2</numeroRps>%4</notaFiscal>")
        .arg(numero, rps, QLatin1String(status), mensagens);
}

// Adds no note helper of its own: tests here call novaNota and change what they need on the note
// it returns.
class Giap101 : public CidadeTeste {
protected:
    void SetUp() override { escolher(kGiap101); }
    // The answer must be in place before Emitir, which sends and reads in one call. The batch
    // number 9 comes back in the Id checked in the first test.
    void emitir(const QString& resposta)
    {
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml, resposta);
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    }
};

// The batch under "ns3:" with the RPS under "ns4:", signed on LoteRps, posted with the Giap headers; the note of the
// reply stored as a CompNfse the ABRASF version 1 reader reads back.
TEST_F(Giap101, Emissao)
{
    // typeid needs the dereferenced object to give the run-time class. The format of name()
    // depends on the compiler, so the test looks for the class name inside it instead of comparing
    // the whole string.
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("Giap101")), -1);
    novaNota(QStringLiteral("7"));
    emitir(QStringLiteral("<nfeResposta>%1</nfeResposta>").arg(notaDevolvida(QStringLiteral("301"), QStringLiteral("7"))));
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    EXPECT_TRUE(p.contentType.startsWith("application/xml")) << p.contentType.toStdString();
    EXPECT_EQ(p.cabecalho("postman-token"), QByteArray(kChaveAutorizTeste));
    const XmlDocument d = XmlDocument::parse(p.corpo);
    const XmlNode envio = d.root();
    // name() includes the prefix while childByLocalName ignores it, so the prefixes are checked
    // only where name() is compared.
    EXPECT_EQ(envio.name(), QStringLiteral("ns3:EnviarLoteRpsEnvio"));
    const XmlNode lote = envio.childByLocalName(QStringLiteral("LoteRps"));
    EXPECT_EQ(lote.name(), QStringLiteral("ns3:LoteRps"));
    // The Id is made from the batch number given to Emitir. value_or turns an absent attribute
    // into an empty string, which fails the comparison.
    EXPECT_EQ(lote.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("Lote_9"));
    EXPECT_EQ(filhos(lote), QStringLiteral("NumeroLote,Cnpj,InscricaoMunicipal,QuantidadeRps,ListaRps"));
    const XmlNode rps = lote.childByLocalName(QStringLiteral("ListaRps")).childByLocalName(QStringLiteral("Rps"));
    EXPECT_EQ(rps.name(), QStringLiteral("ns4:Rps"));
    // Only the end of the namespace is compared, which ties the test to the version 3 types and
    // not to a host.
    EXPECT_TRUE(rps.namespaceUri().endsWith(QStringLiteral("/tipos_v03.xsd"))) << rps.namespaceUri().toStdString();
    // The note's rate is 5 per cent and travels divided by 100 with four places: 0.0500.
    EXPECT_EQ(textoEm(rps, "InfRps/Servico/Valores/Aliquota"), QStringLiteral("0.0500"));
    // A zero amount is written out and not dropped, unlike a zero rate, which the last test shows
    // being left out.
    EXPECT_EQ(textoEm(rps, "InfRps/Servico/Valores/ValorPis"), QStringLiteral("0.00"));
    // Works on a copy, since the signed documents are named for this check only and kGiap101 is
    // shared by the tests.
    Cidade c = kGiap101;
    c.assinados = {QStringLiteral("EnviarLoteRpsEnvio")};
    conferirAssinaturas(c, QString::fromUtf8(p.corpo));

    const TNotaFiscal& n = nfse.NotasFiscais().Items(0);
    EXPECT_EQ(n.NFSe().Numero, QStringLiteral("301"));
    // The town sent no CompNfse, so this XML was put together on this side from the RPS and the
    // few fields of the reply.
    const XmlDocument comp = XmlDocument::parse(n.XmlNfse());
    EXPECT_EQ(comp.root().name(), QStringLiteral("ns4:CompNfse"));
    // Compares names and order together, so an element added, lost or moved fails here.
    // OrgaoGerador is not in the list.
    EXPECT_EQ(filhos(comp.root().childByLocalName(QStringLiteral("Nfse")).childByLocalName(QStringLiteral("InfNfse"))),
              QStringLiteral("Numero,CodigoVerificacao,DataEmissao,IdentificacaoRps,DataEmissaoRps,NaturezaOperacao,"
                             "OptanteSimplesNacional,IncentivadorCultural,Competencia,Servico,PrestadorServico,Tomador"));
    // Uses a new note so that the values below can only come from the stored XML.
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    ASSERT_TRUE(lida.LerXML(n.XmlNfse()));
    EXPECT_EQ(lida.NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(lida.NFSe().CodigoVerificacao, QStringLiteral("CV301"));
    EXPECT_EQ(lida.NFSe().IdentificacaoRps.Numero, QStringLiteral("7"));
    // The apostrophe and the ampersand must come through writing and reading unchanged.
    EXPECT_EQ(lida.NFSe().Tomador.RazaoSocial, QStringLiteral("Cliente D'Avila & Filhos"));
    conferirSemSegredos();
}

// A status other than 200: its text with the status, else each message from its attributes, else the status
// itself; one refused note of two reported while the other is still stored.
TEST_F(Giap101, Mensagens)
{
    novaNota(QStringLiteral("7"));
    novaNota(QStringLiteral("8"));
    // RPS 7 carries two messages with code and text as attributes, next to an accepted RPS 8.
    emitir(QStringLiteral("<nfeResposta>%1%2</nfeResposta>")
               .arg(notaDevolvida(QStringLiteral("301"), QStringLiteral("7"), "500",
                                  QStringLiteral("<messages code=\"E10\" message=\"RPS &amp; lote\"/><messages code=\"E11\" message=\"Outro\"/>")),
                    notaDevolvida(QStringLiteral("302"), QStringLiteral("8"))));
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    // Each message becomes an error under its own code, and the status 500 is not added as a
    // third. The outer parentheses keep the macro from splitting the list at its comma.
    ASSERT_EQ(codigos(r), (QStringList{QStringLiteral("E10"), QStringLiteral("E11")}));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("RPS & lote"));
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("8"))->NFSe().Numero, QStringLiteral("302"));
    // The refused entry carries the number 301, which must not be adopted.
    EXPECT_TRUE(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().Numero.isEmpty());

    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    // Here the reply is a bare notaFiscal without nfeResposta around it, so the reader has to
    // accept the note as the root as well.
    emitir(notaDevolvida(QStringLiteral("301"), QStringLiteral("7"), "500", QStringLiteral("<messages>Lote recusado</messages>")));
    // A message given as text has no code of its own, so the status supplies it.
    ASSERT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("500")});
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QStringLiteral("Lote recusado"));
    emitir(notaDevolvida(QStringLiteral("301"), QStringLiteral("7"), "500"));
    // With no message at all the status alone must still produce one error, or the refusal would
    // pass unexplained.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("500")});
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // This page happens to be well-formed XML, so parsing alone would not expose it as a failure.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml, QStringLiteral("<html><head><title>Erro</title></head></html>"), 502);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // Asks only that some error is reported, without fixing which one.
    EXPECT_FALSE(codigos(nfse.WebService().Emite).isEmpty());
}

// The query by verification code ("codigoVerificacao", not "codVerificacao"); no query by RPS for the core (a lost
// reply gave no code); the cancellation by reason code and number.
TEST_F(Giap101, ConsultaECancelamento)
{
    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    // Holds both spellings of the code on purpose: codVerificacao says ERRADO, so a reader that
    // takes the wrong element is caught by the check on q.CodigoVerificacao.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Xml,
                       QStringLiteral("<consultaResposta><notaFiscal><statusEmissao>200</statusEmissao></notaFiscal><notaExiste>Sim"
                                      "</notaExiste><numeroNota>301</numeroNota><codigoVerificacao>CV301</codigoVerificacao>"
                                      "<codVerificacao>ERRADO</codVerificacao></consultaResposta>"));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    // The answer is already queued, yet the call without a verification code still ends in X117.
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X117")});
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("CV<301>&"));
    const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(q.Sucesso) << primeiroErro(q);
    EXPECT_EQ(q.CodigoVerificacao, QStringLiteral("CV301"));
    EXPECT_EQ(q.NumeroNota, QStringLiteral("301"));
    // "Sim" in notaExiste becomes "Nota Autorizada"; the 1.00 test shows "Cancelada" giving "Nota
    // Cancelada".
    EXPECT_EQ(q.DescSituacao, QStringLiteral("Nota Autorizada"));
    const XmlDocument pedido = XmlDocument::parse(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().corpo);
    EXPECT_EQ(textoEm(pedido.root(), "codigoVerificacao"), QStringLiteral("CV<301>&"));
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X109")});
    c.CodCancelamento = QStringLiteral("2");
    // The confirmation has a status and no number, so the status 200 of a returned note is enough
    // for success.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Xml,
                       QStringLiteral("<nfeResposta><notaFiscal><statusEmissao>200</statusEmissao></notaFiscal></nfeResposta>"));
    nfse.CancelarNFSe(c);
    ASSERT_TRUE(nfse.WebService().CancelaNFSe.Sucesso) << primeiroErro(nfse.WebService().CancelaNFSe);
    const XmlDocument d = XmlDocument::parse(servidor.pedidos(QStringLiteral("CancelarNFSe")).last().corpo);
    EXPECT_EQ(textoEm(d.root(), "cancelaNota/codigoMotivo"), QStringLiteral("2"));
    EXPECT_EQ(textoEm(d.root(), "cancelaNota/numeroNota"), QStringLiteral("301"));
    conferirSemSegredos();
}

// The rate required for a Simples Nacional issuer and written as a fraction unless the town's parameters say
// "NaoDividir100"; an issued note without the issuer's document, contact or issuing body leaves those groups out.
TEST_F(Giap101, Escrita)
{
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // A default Decimal is zero, and for this issuer a zero rate is left out; textoEm answers
    // "<ausente>" for a path that is not there.
    n.NFSe().Servico.Valores.Aliquota = Decimal();
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_EQ(textoEm(documento.root(), "InfRps/Servico/Valores/Aliquota"), QStringLiteral("<ausente>"));
    n.NFSe().OptanteSimplesNacional = TnfseSimNao::snSim;
    documento = XmlDocument::parse(n.GerarXML());
    // The same zero must now be written, because the issuer has become a Simples Nacional one.
    EXPECT_EQ(textoEm(documento.root(), "InfRps/Servico/Valores/Aliquota"), QStringLiteral("0.0000"));

    // The parameter has nothing after its colon, so it is its presence that turns the division
    // off.
    escolher(Cidade{.nome = "Giap101", .provedor = "Giap", .classe = "", .extra = QStringLiteral("Versao=1.01\nParams=NaoDividir100:")});
    TNotaFiscal& m = novaNota(QStringLiteral("8"));
    documento = XmlDocument::parse(m.GerarXML());
    // The same 5 per cent that gave 0.0500 above now goes out as 5.0000.
    EXPECT_EQ(textoEm(documento.root(), "InfRps/Servico/Valores/Aliquota"), QStringLiteral("5.0000"));

    // Changing tpXML makes the next GerarXML write the issued note, under Nfse and InfNfse,
    // instead of an RPS.
    m.NFSe().tpXML = TtpXML::txmlNFSe;
    m.NFSe().Numero = QStringLiteral("302");
    m.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj.clear();
    documento = XmlDocument::parse(m.GerarXML());
    const XmlNode inf = documento.root().childByLocalName(QStringLiteral("Nfse")).childByLocalName(QStringLiteral("InfNfse"));
    // The list has no contact group: with nothing to put in it, the group is dropped and not
    // written empty.
    EXPECT_EQ(filhos(inf.childByLocalName(QStringLiteral("PrestadorServico"))), QStringLiteral("IdentificacaoPrestador,RazaoSocial,NomeFantasia,Endereco"));
    // With the document number cleared, the registration is all that identifies the issuer.
    EXPECT_EQ(filhos(inf.childByLocalName(QStringLiteral("PrestadorServico")).childByLocalName(QStringLiteral("IdentificacaoPrestador"))),
              QStringLiteral("InscricaoMunicipal"));
    EXPECT_EQ(textoEm(inf, "OrgaoGerador"), QStringLiteral("<ausente>"));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
