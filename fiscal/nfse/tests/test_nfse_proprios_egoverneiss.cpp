// eGoverneISS against the local municipal server: the data-contract RPS inside "request" of its SOAP
// operations with the access key, the batch code its reply gives for the batch query, the query by RPS.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

const Cidade keGov{.nome = "eGoverneISS", .provedor = "eGoverneISS", .classe = "TZUDaNFSeProvidereGoverneISS",
                   .extra = QStringLiteral("Versao=1.00")};

// Puts the operation's name in the four %1 places, so "Cancelar" gives CancelarResponse around
// CancelarResult. The two-argument arg() fills both marks in one pass, so a "%1" inside resultado
// is left alone. resultado goes in unescaped and must already be well-formed XML.
QString resposta(const char* operacao, const QString& resultado)
{
    return QStringLiteral("<%1Response xmlns=\"http://tempuri.org/\"><%1Result>%2</%1Result></%1Response>")
        .arg(QLatin1String(operacao), resultado);
}

// A test fills the list through nota, prepares the server's replies, makes the call and then reads
// what was sent through request. Replies have to be in place before the call, because the answer
// is taken during it.
class eGoverneISS : public CidadeTeste {
protected:
    void SetUp() override { escolher(keGov); }
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        TNFSe& r = n.NFSe();
        r.Servico.ItemListaServico = QStringLiteral("1401");
        r.Servico.Valores.ValorServicos = Decimal::parse(QStringLiteral("100.00"));
        r.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("12345678909");
        // Markup characters on purpose: the batch test reads this name back whole from the parsed
        // request, which works only if it was escaped when written.
        r.Tomador.RazaoSocial = QStringLiteral("Cliente & <Filhos>");
        // One text that has to be split on sending: the area code "011" goes to DDD and
        // "87654321", without hyphen or blank, to Telefone.
        r.Tomador.Contato.Telefone = QStringLiteral("(011) 8765-4321");
        r.Tomador.Endereco.Endereco = QStringLiteral("Rua A");
        r.Tomador.Endereco.xPais = QStringLiteral("BRASIL");
        r.Servico.ItemServico.New().Descricao = QStringLiteral("Revisão");
        // Sent with the opposite sense: not production here becomes Homologacao "true" in the
        // request.
        r.Producao = TnfseSimNao::snNao;
        return n;
    }
    XmlNode request(const QString& servico)
    {
        // Needs at least one request to that service, since last() may not be called on an empty
        // list. The parsed document is kept in the fixture and replaced by the next call, so the
        // tests finish with one request's nodes before asking for another.
        documento = XmlDocument::parse(servidor.pedidos(servico).last().mensagem);
        return documento.root().childElements().value(0);
    }
};

// The batch: the notes renamed inside eis:Notas with the access key; the batch code of the reply's alert
// kept for the batch query, which sends it and adopts the notes.
TEST_F(eGoverneISS, LoteEConsultaPeloCodigo)
{
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"));
    // The reply has no field for the batch code: 4567 stands only in the text of Mensagem and has
    // to be picked out of it.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("RTC_EmitirNFELote", QStringLiteral("<Erro>false</Erro><Mensagem>Lote recebido com o código 4567</Mensagem>")));
    // the batch query follows the batch at once
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       resposta("RTC_ConsultarLote", QStringLiteral("<Erro>false</Erro><NotasGeradas><NotaFiscalLoteGeradaDTO>"
                                                                    "<Numero>301</Numero><Autenticador>AU-1</Autenticador>"
                                                                    "<NumeroRecibo>7</NumeroRecibo></NotaFiscalLoteGeradaDTO>"
                                                                    "</NotasGeradas>")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    // The caller's batch number was "9"; after the reply the town's code takes its place in the
    // result.
    EXPECT_EQ(r.NumeroLote, QStringLiteral("4567"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    EXPECT_EQ(p.soapAction, "http://tempuri.org/INotaFiscalEletronicaServico/RTC_EmitirNFELote");
    const XmlNode req = request(QStringLiteral("Recepcionar"));
    EXPECT_EQ(req.name(), QStringLiteral("tem:request"));
    const XmlNode notas = req.childByLocalName(QStringLiteral("Notas"));
    EXPECT_EQ(notas.name(), QStringLiteral("eis:Notas"));
    EXPECT_EQ(textoNo(notas, "ChaveAutenticacao"), QString::fromLatin1(kChaveAcessoTeste));
    const QList<XmlNode> lista = notas.childByLocalName(QStringLiteral("Notas")).childElements();
    // Fatal on a wrong count, because the checks below index lista[0] and lista[1].
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].name(), QStringLiteral("eis1:NotaFiscalLote_RTC_DTO"));
    EXPECT_EQ(textoNo(lista[1], "NumeroRecibo"), QStringLiteral("8"));
    EXPECT_EQ(textoNo(lista[0], "Homologacao"), QStringLiteral("true"));
    EXPECT_EQ(textoNo(lista[0], "Tomador/DDD"), QStringLiteral("011"));
    EXPECT_EQ(textoNo(lista[0], "Tomador/Telefone"), QStringLiteral("87654321"));
    EXPECT_EQ(textoNo(lista[0], "Tomador/Nome"), QStringLiteral("Cliente & <Filhos>"));
    // Checks position as well as name: the 11-digit document must be the first child of Tomador,
    // written as CPF under the eis2 prefix.
    EXPECT_EQ(lista[0].childByLocalName(QStringLiteral("Tomador")).childElements().value(0).name(), QStringLiteral("eis2:CPF"));
    EXPECT_EQ(textoNo(lista[0], "TomadorEstrangeiro"), QStringLiteral("false"));
    // The note sets no CSLL amount, and the element is expected to be left out, not sent as zero.
    EXPECT_EQ(textoNo(lista[0], "ValorCSLL"), QStringLiteral("<ausente>"));

    const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps;
    ASSERT_TRUE(l.Sucesso) << primeiroErro(l) << codigos(l).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(textoNo(request(QStringLiteral("ConsultarLote")), "CodigoLote"), QStringLiteral("4567"));
    // NumeroRecibo 7 in the reply is the RPS number that ties the town's note 301 to the note in
    // the list.
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().Numero, QStringLiteral("301"));
    // the code is spent by the query
    nfse.ConsultarLoteRps(QString(), QString());
    // Both arguments were empty, so the query had only a kept batch code to go by; X111 shows that
    // 4567 is no longer held.
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLoteRps), QStringList{QStringLiteral("X111")});
    conferirSemSegredos();
}

// A single note lost in transit: the query by RPS finds what the town made; nothing sent again. The town's
// errors and a cancellation.
TEST_F(eGoverneISS, RespostaPerdidaErrosECancelamento)
{
    nota(QStringLiteral("7"));
    // The reply comes too late for the client, so the call ends in X999 although the request did
    // reach the server.
    atrasar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    servidor.atenderSemRoteiro({});
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta("RTC_ConsultarNFE", QStringLiteral("<Erro>false</Erro><NotasGeradas><NotaFiscalConsultaDTO><Numero>301"
                                                                   "</Numero><CodigoAutenticidade>CA-1</CodigoAutenticidade>"
                                                                   "<LinkNFE>https://e.teste/?n=1&amp;k=2</LinkNFE>"
                                                                   "</NotaFiscalConsultaDTO></NotasGeradas>")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(q.Sucesso) << primeiroErro(q);
    // The number goes into the note already in the list, the one whose reply was lost.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // The link holds &amp;amp; in the XML and must come out with a plain "&", ready to open.
    EXPECT_EQ(q.Link, QStringLiteral("https://e.teste/?n=1&k=2"));
    EXPECT_EQ(textoNo(request(QStringLiteral("ConsultarNFSeRps")), "NumeroReciboUnico"), QStringLiteral("7"));
    // Still one after the query, so finding the note did not emit it a second time.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
    // A single note sits directly in the request, unlike the batch, which wraps its notes in
    // eis:Notas.
    EXPECT_EQ(request(QStringLiteral("GerarNFSe")).childElements().value(0).name(), QStringLiteral("eis:NotaFiscal_RTC"));
    // Erro is false but no note is listed: the query must report X203 and not count the empty
    // answer as a find.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta("RTC_ConsultarNFE", QStringLiteral("<Erro>false</Erro><NotasGeradas/>")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X203")});

    // An error flag with no message at all. The result must still hold one error, with a general
    // text, so the failure is not silent.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, resposta("RTC_EmitirNFE", QStringLiteral("<Erro>true</Erro>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 1);
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QStringLiteral("Ocorreu um erro, sem retorno do provedor"));

    TInfCancelamento c;
    // c has no note number yet, and the call ends in X108. No reply is prepared for it; the one
    // for the cancellation is set only after the number is filled in.
    nfse.CancelarNFSe(c);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X108")});
    c.NumeroNFSe = QStringLiteral("301");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, resposta("Cancelar", QStringLiteral("<Erro>false</Erro>")));
    nfse.CancelarNFSe(c);
    EXPECT_TRUE(nfse.WebService().CancelaNFSe.Sucesso) << primeiroErro(nfse.WebService().CancelaNFSe);
    // The test environment flag has to go with the cancellation too, not just with the notes.
    EXPECT_EQ(textoNo(request(QStringLiteral("CancelarNFSe")), "Homologacao"), QStringLiteral("true"));
    conferirSemSegredos();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
