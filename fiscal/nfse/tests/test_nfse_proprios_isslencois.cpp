// ISSLencois against the local municipal server: one RPS per call as its "Nota", escaped in "apl2:GerarNotaFiscal"
// beside the registration and password (SOAP 1.2); the returned NFS-e stored in the note sent; the cancellation.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/isslencois/TNFSeISSLencois.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// Namespace shared by both environments of the test city. The SOAP action expected in Emissao is
// this value followed by the operation name, and the envelope built by resposta repeats it as a
// literal, so a change here has to be made there too.
const QString kNs = QStringLiteral("http://lencois.teste/");
// QString::arg replaces each occurrence of the lowest-numbered marker, so the single argument
// fills both the HomNameSpace and the ProNameSpace entry.
const Cidade kLencois{.nome = "ISSLencois", .provedor = "ISSLencois", .classe = "TZUDaNFSeProviderISSLencois",
                      .extra = QStringLiteral("HomNameSpace=%1\nProNameSpace=%1").arg(kNs)};

// Builds the town's answer with the result as escaped text, not as child elements: "<Retorno/>"
// travels as "&lt;Retorno/&gt;" inside GerarNotaFiscalResult. The two-argument arg substitutes in
// one pass, so a percent marker inside the content would stay as it is.
QString resposta(const char* operacao, const QString& conteudo)
{
    return QStringLiteral("<%1Response xmlns=\"http://lencois.teste/\"><%1Result>%2</%1Result></%1Response>")
        .arg(QLatin1String(operacao), conteudo.toHtmlEscaped());
}

// The answer to a note: situacao "1" is the issued state and "0" the cancelled one, while
// cancelamento is put in unescaped as the last child of "Nota". Entities written here are escaped
// a second time by resposta, so the "&amp;" of the address has to be undone twice, once for the
// envelope and once for the inner document.
QString notaDevolvida(const char* situacao = "1", const QString& cancelamento = {})
{
    return QStringLiteral("<Retorno><url>https://lencois.teste/n?a=301&amp;b=1</url><Nota xmlns=\"NotaFiscal-Geracao.xsd\">"
                          "<Situacao>%1</Situacao><Numero>301</Numero><EmissaoData>2025-03-05</EmissaoData><CodigoValidacao>CV301"
                          "</CodigoValidacao><Prestador><Inscricao>11222333000181</Inscricao><SuperSimples>0</SuperSimples>"
                          "</Prestador><PAS><Numero>7</Numero></PAS><Descricao>Troca &amp; revisão</Descricao><ValorTotal>100.00"
                          "</ValorTotal><RetencaoIRRF>1.50</RetencaoIRRF><RetencaoINSS>11.00</RetencaoINSS><RetencaoCSLL>1.00"
                          "</RetencaoCSLL>%2</Nota></Retorno>")
        .arg(QLatin1String(situacao), cancelamento);
}

class ISSLencois : public CidadeTeste {
protected:
    void SetUp() override { escolher(kLencois); }
    // Reads a request in two parses: the first gives the operation element, whose "xml" child is
    // found by local name whatever its prefix, and that child's text is then parsed as a document
    // of its own. The result replaces the fixture's documento, so each call drops the message read
    // before it.
    XmlNode mensagem(const QString& servico)
    {
        const XmlNode corpo = raizDo(servico);
        documento = XmlDocument::parse(corpo.childByLocalName(QStringLiteral("xml")).text());
        return documento.root();
    }
};

// The RPS escaped in "apl2:xml" after the registration and password (one value whatever it holds), the action on
// the service's namespace; the NFS-e of the reply stored in the note sent, its retentions read as amounts.
TEST_F(ISSLencois, Emissao)
{
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // The same amount is looked for twice: in the request as RetencaoIRRF and in the note as
    // stored after the reply.
    n.NFSe().Servico.Valores.ValorIr = Decimal::parse(QStringLiteral("1.50"));
    // The answer has to be in place before Emitir runs. The server knows the service as
    // "GerarNFSe", whereas the elements of the body carry the town's operation name,
    // GerarNotaFiscal.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap12, resposta("GerarNotaFiscal", notaDevolvida()));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    // Both levels of escaping are gone: a plain "&" is left between the two parameters.
    EXPECT_EQ(r.Link, QStringLiteral("https://lencois.teste/n?a=301&b=1"));
    // The count stays at one because the returned data goes into the note that was sent instead of
    // being added as another. It is an ASSERT since the next line reads item 0.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const TNFSe& m = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(m.Numero, QStringLiteral("301"));
    EXPECT_EQ(m.CodigoVerificacao, QStringLiteral("CV301"));
    EXPECT_EQ(m.Servico.Valores.ValorIr, Decimal::parse(QStringLiteral("1.50")));
    EXPECT_EQ(m.Servico.Valores.ValorInss, Decimal::parse(QStringLiteral("11.00")));
    // The reply has no net amount, so it is worked out from the total less the retentions: 100.00
    // - 1.50 - 11.00 - 1.00 = 86.50.
    EXPECT_EQ(m.Servico.Valores.ValorLiquidoNfse, Decimal::parse(QStringLiteral("86.50")));
    EXPECT_EQ(m.Servico.Discriminacao, QStringLiteral("Troca & revisão"));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe")).last();
    EXPECT_EQ(p.soapAction, QByteArray("http://lencois.teste/GerarNotaFiscal"));
    const XmlNode corpo = raizDo(QStringLiteral("GerarNFSe"));
    EXPECT_EQ(corpo.name(), QStringLiteral("apl2:GerarNotaFiscal"));
    EXPECT_EQ(filhos(corpo), QStringLiteral("inscricaoMunicipal,validacao,xml"));
    EXPECT_EQ(textoEm(corpo, "validacao"), QString::fromLatin1(kSenhaTeste));
    const XmlNode rps = mensagem(QStringLiteral("GerarNFSe"));
    EXPECT_EQ(rps.namespaceUri(), QStringLiteral("NotaFiscal-Geracao.xsd"));
    EXPECT_EQ(textoEm(rps, "PASNF/Numero"), QStringLiteral("7"));
    EXPECT_EQ(textoEm(rps, "PASNF/Data"), QStringLiteral("2025-03-05"));
    // The rate goes out with six decimals, unlike the amounts, which have two.
    EXPECT_EQ(textoEm(rps, "Aliquota"), QStringLiteral("5.000000"));
    EXPECT_EQ(textoEm(rps, "RetencaoIRRF"), QStringLiteral("1.50"));
    EXPECT_EQ(textoEm(rps, "Tomador/Particular"), QStringLiteral("0"));
    // The marker "<ausente>" stands for an element that is not in the message at all, which is a
    // different result from an empty one.
    EXPECT_EQ(textoEm(rps, "RecolhimentoFora"), QStringLiteral("<ausente>"));
    conferirSemSegredos();
}

// The town's errors (in their list or not; an empty description is the whole message); a reply without "Retorno"
// or without the note is a failure; an HTML page fails.
TEST_F(ISSLencois, ErrosEFalhas)
{
    novaNota(QStringLiteral("7"));
    // The first error has its own Descricao and AvisoTecnico; the second has no Descricao element,
    // just loose text after its Codigo.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap12,
                       resposta("GerarNotaFiscal", QStringLiteral("<Erros><Erro><Codigo>10</Codigo><Descricao>IM &amp; senha"
                                                                  "</Descricao><AvisoTecnico>Ver</AvisoTecnico></Erro><Erro><Codigo>11"
                                                                  "</Codigo>Sem descrição</Erro></Erros>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(codigos(r), (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("IM & senha"));
    EXPECT_EQ(r.Erros[0].Correcao, QStringLiteral("Ver"));
    // With no Descricao to read, the text of the whole Erro element is used, so the code "11" runs
    // straight into the message.
    EXPECT_EQ(r.Erros[1].Descricao, QStringLiteral("11Sem descrição"));

    // The three failures below resend the same note and differ by where reading stops: no
    // "Retorno" gives X201, a "Retorno" without a note gives X203, and a page that is not the
    // service's answer gives X999.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap12, resposta("GerarNotaFiscal", QStringLiteral("<Resposta/>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X201")});
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap12, resposta("GerarNotaFiscal", QStringLiteral("<Retorno/>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X203")});
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>Erro</title></head></html>"), 500);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
}

// No query by RPS: a lost reply is settled by the user (the core asks, naming the provider); nothing sent twice.
TEST_F(ISSLencois, RespostaPerdidaSemConsultaPorRps)
{
    // This setting goes with the exception expected at the end: the query by RPS is not offered
    // for this city.
    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    novaNota(QStringLiteral("7"));
    atrasar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // The request did reach the server even though its answer came too late, so a count of one
    // shows that the timeout caused no second submission.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
    // An unsupported query raises an exception; it does not fill the error list of a response as
    // the other failures here do.
    EXPECT_ANY_THROW(nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1")));
}

// The cancellation's checks in order, its "Nota" of its own namespace (the reason one value); a reply whose note
// has no cancellation is not one.
TEST_F(ISSLencois, Cancelamento)
{
    // The checks stop at the first one that fails. Here the verification code is missing as well,
    // yet X102 is the one error reported; X117 appears once the RPS number, date, reason and code
    // are filled in.
    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X102")});
    c.NumeroRps = 7;
    c.DataEmissaoNFSe = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    // Characters that XML reserves, to show that the reason comes back unchanged after both levels
    // of escaping.
    c.MotCancelamento = QStringLiteral("Erro & <valor>");
    c.CodCancelamento = QStringLiteral("2");
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X117")});
    c.CodVerificacao = QStringLiteral("CV301");
    // The group holds a cancellation date without a time and a processing date with one; DataHora
    // is expected to take the latter, 2025-03-06 at 08:00.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap12,
                       resposta("CancelarNotaFiscal", notaDevolvida("0", QStringLiteral("<Cancelamento><DataCancelamento>2025-03-06"
                                                                                        "</DataCancelamento><PAS><DataGeracao>2025-03-06"
                                                                                        "</DataGeracao><DataProcessamento>2025-03-06T08:00:00"
                                                                                        "</DataProcessamento></PAS></Cancelamento>"))));
    nfse.CancelarNFSe(c);
    const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.RetCancelamento.Situacao, QStringLiteral("Nota Cancelada"));
    EXPECT_EQ(r.RetCancelamento.DataHora, QDateTime(QDate(2025, 3, 6), QTime(8, 0)));
    const XmlNode corpo = raizDo(QStringLiteral("CancelarNFSe"));
    // The registration element is "inscricao" here but "inscricaoMunicipal" when issuing, so the
    // two operations can't share one list of names.
    EXPECT_EQ(filhos(corpo), QStringLiteral("inscricao,validacao,xml"));
    const XmlNode pedido = mensagem(QStringLiteral("CancelarNFSe"));
    EXPECT_EQ(pedido.namespaceUri(), QStringLiteral("NotaFiscal-Cancelamento.xsd"));
    EXPECT_EQ(filhos(pedido), QStringLiteral("Versao,InscricaoMunicipal,PASNF,NotaNumero,CodigoValidacao,DescricaoCancelamento,CodigoCancelamento"));
    EXPECT_EQ(textoEm(pedido, "DescricaoCancelamento"), QStringLiteral("Erro & <valor>"));

    // A well-formed answer holding an issued note, with no "Cancelamento" group, must not pass for
    // a cancellation: it yields X209.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap12, resposta("CancelarNotaFiscal", notaDevolvida()));
    nfse.CancelarNFSe(c);
    EXPECT_FALSE(nfse.WebService().CancelaNFSe.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X209")});
}

// Reading: the kind by the RPS's "PASNF"; the RPS's number and description; a returned note "0" cancelled.
TEST_F(ISSLencois, Leitura)
{
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // With "EX" as the state the taker counts as foreign, and the document element is left out of
    // the RPS altogether.
    n.NFSe().Tomador.Endereco.UF = QStringLiteral("EX");
    const QString xml = n.GerarXML();
    documento = XmlDocument::parse(xml);
    EXPECT_EQ(textoEm(documento.root(), "Tomador/CPF_CNPJ"), QStringLiteral("<ausente>"));
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    // A round trip: the text GerarXML produced is read into a fresh note, which must recognise it
    // as an RPS.
    ASSERT_TRUE(lida.LerXML(xml));
    EXPECT_EQ(lida.NFSe().tpXML, TtpXML::txmlRPS);
    EXPECT_EQ(lida.NFSe().IdentificacaoRps.Numero, QStringLiteral("7"));
    EXPECT_FALSE(lida.NFSe().Servico.Descricao.isEmpty());
    TNotaFiscal& c = nfse.NotasFiscais().New();
    // Cuts the canned reply down to its bare "Nota": section keeps what follows "</url>", and
    // remove drops the closing "</Retorno>" that would otherwise have no opening tag. This note
    // holds "PAS", not "PASNF", so it is read as an NFS-e.
    ASSERT_TRUE(c.LerXML(QString(notaDevolvida("0")).section(QStringLiteral("</url>"), 1).remove(QStringLiteral("</Retorno>"))));
    EXPECT_EQ(c.NFSe().tpXML, TtpXML::txmlNFSe);
    // The situation "0" is enough by itself, as this note has no "Cancelamento" group.
    EXPECT_EQ(c.NFSe().SituacaoNfse, TStatusNFSe::snCancelado);
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
