// Governa against the local municipal server: its RPS in "tcLoteRps" opening with the registration, file version
// and access key, escaped in the "tem:" calls; the per-RPS flags of the reply; the query and cancellation by
// verification code.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/governa/TNFSeGoverna.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// Checks the Governa provider through SOAP calls whose argument and result are XML documents
// carried as escaped text. The helpers mirror that double layer: resposta wraps and escapes what
// the town would answer, and mensagem unwraps what the provider sent. Tests fill notes, queue an
// answer, call nfse, and compare both directions. The last test leaves the server aside and
// follows GerarXML and LerXML alone, with the amounts that the reader computes.
const QString kNs = QStringLiteral("http://governa.teste/");
// Uses kNs, so it must stay below it: objects at namespace scope in one source file are built in
// the order they are written. The single arg replaces both %1 markers, giving test and production
// the same namespace. Params are split by a bar, and VersaoArquivo:3 is the 3 expected in
// tsVrsArq.
const Cidade kGoverna{.nome = "Governa", .provedor = "Governa", .classe = "TZUDaNFSeProviderGoverna",
                      .extra = QStringLiteral("Versao=1.00\nParams=VersaoArquivo:3|VersaoImpressao:1\nHomNameSpace=%1\nProNameSpace=%1").arg(kNs)};

// With RecepcionarLoteRps it builds a Response element holding a Result element, whose text is the
// escaped inner document. The namespace is spelled out here and has to match kNs.
QString resposta(const char* operacao, const char* retorno, const QString& conteudo)
{
    const QString doc = QStringLiteral("<%1>%2</%1>").arg(QLatin1String(retorno), conteudo);
    // Escaping makes the inner document plain text, so an &amp; already in conteudo becomes
    // &amp;amp; and needs two decodings to be an ampersand again.
    return QStringLiteral("<%1Response xmlns=\"http://governa.teste/\"><%1Result>%2</%1Result></%1Response>")
        .arg(QLatin1String(operacao), doc.toHtmlEscaped());
}

// The note number also forms the code, so "301" gives CV301 and an empty number gives an empty
// tsNumNot with the code "CV". The text is not escaped here.
QString retorno(const char* rps, const char* nota, const char* flag, const char* texto = "")
{
    return QStringLiteral("<tcInfRetRps><tsNumRps>%1</tsNumRps><tsNumNot>%2</tsNumNot><tsCodVer>CV%2</tsCodVer><tsFlgRet>%3"
                          "</tsFlgRet><tsDesOco>%4</tsDesOco></tcInfRetRps>")
        .arg(QLatin1String(rps), QLatin1String(nota), QLatin1String(flag), QString::fromUtf8(texto));
}

// Holds the town for every test and the two helpers, one for filling a note and one for reading a
// sent message.
class Governa : public CidadeTeste {
protected:
    void SetUp() override { escolher(kGoverna); }
    // Adds to the common note what Governa's document needs, above all an item, since price and
    // description are written per item.
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        TNFSe& r = n.NFSe();
        // These two choose the collection block: with regMovimento the document carries tsRegRec,
        // while the last test sets regNenhum and gets other elements.
        r.RegRec = TRegRec::regMovimento;
        r.FrmRec = TFrmRec::frmNormal;
        r.Servico.CodigoTributacaoMunicipio = QStringLiteral("4520");
        TItemServicoCollectionItem& i = r.Servico.ItemServico.New();
        // An accent, an ampersand and angle brackets together, to show which characters are
        // changed on the way and which are only escaped.
        i.Descricao = QStringLiteral("Revisão & <troca>");
        i.ValorUnitario = Decimal::parse(QStringLiteral("98.5"));
        return n;
    }
    // Takes the text of the call's first child and parses it as a document of its own. The
    // document is kept in the fixture member, so it outlives the call and a test may read
    // documento.root() afterwards; the next call replaces it.
    XmlNode mensagem(const QString& servico)
    {
        const QString texto = raizDo(servico).childElements().value(0).text();
        documento = XmlDocument::parse(texto);
        return documento.root();
    }
};

// The batch: each RPS without its namespace, the header of every request, the message escaped in "tem:pArquivoXML";
// the reply's notes adopted by RPS; the access key kept out of the saved files.
TEST_F(Governa, EmissaoEmLote)
{
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"));
    // The answer has a flag for the batch and one for each RPS, and success needs "V" in all of
    // them.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("RecepcionarLoteRps", "tcRetornoLoteRps",
                                QStringLiteral("<tcValidaLoteRps><tsFlgEtt>V</tsFlgEtt></tcValidaLoteRps><tcRetRps>%1%2</tcRetRps>")
                                    .arg(retorno("7", "301", "V"), retorno("8", "302", "V"))));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    ASSERT_EQ(r.Resumos.Count(), 2);
    // NumeroNota keeps the last number of the batch, as the summaries hold them all.
    EXPECT_EQ(r.NumeroNota, QStringLiteral("302"));
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().CodigoVerificacao, QStringLiteral("CV301"));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("Recepcionar")).last();
    // The SOAPAction is the configured namespace followed directly by the operation, so the
    // namespace must end with its slash.
    EXPECT_EQ(p.soapAction, QByteArray("http://governa.teste/RecepcionarLoteRps"));
    const XmlNode chamada = raizDo(QStringLiteral("Recepcionar"));
    EXPECT_EQ(chamada.name(), QStringLiteral("tem:RecepcionarLoteRps"));
    EXPECT_EQ(filhos(chamada), QStringLiteral("pArquivoXML"));
    const XmlNode lote = mensagem(QStringLiteral("Recepcionar"));
    EXPECT_EQ(lote.localName(), QStringLiteral("tcLoteRps"));
    // Fixes the order too: registration, file version and key come first, and the RPS follow
    // directly with no list element around them.
    EXPECT_EQ(filhos(lote), QStringLiteral("tsCodCadBic,tsVrsArq,tsChvAcs,tcRps,tcRps"));
    EXPECT_EQ(textoEm(lote, "tsCodCadBic"), QStringLiteral("123456"));
    EXPECT_EQ(textoEm(lote, "tsVrsArq"), QStringLiteral("3"));
    EXPECT_EQ(textoEm(lote, "tsChvAcs"), QString::fromLatin1(kChaveAcessoTeste));
    const XmlNode rps = lote.childByLocalName(QStringLiteral("tcRps"));
    // The RPS must have no namespace once inside the batch, even though a stored RPS read in the
    // last test has one.
    EXPECT_TRUE(rps.namespaceUri().isEmpty()) << rps.namespaceUri().toStdString();
    const XmlNode inf = rps.childByLocalName(QStringLiteral("tcInfRps"));
    EXPECT_EQ(textoEm(inf, "tsRegRec"), QStringLiteral("00"));
    // Dates go as year, month and day with no separators.
    EXPECT_EQ(textoEm(inf, "tsDatEmsRps"), QStringLiteral("20250305"));
    EXPECT_EQ(textoEm(inf, "tsMesCpt"), QStringLiteral("03"));
    // Decimals use a comma, and the rate stays a percentage: 5,00 and not 0,05.
    EXPECT_EQ(textoEm(inf, "tsPerAlq"), QStringLiteral("5,00"));
    EXPECT_EQ(textoEm(inf, "tcItensRps/tcItemRps/tsVlrUnt"), QStringLiteral("98,50"));
    // The accent is removed but the markup characters survive both layers of escaping.
    EXPECT_EQ(textoEm(inf, "tcItensRps/tcItemRps/tsDesSvc"), QStringLiteral("Revisao & <troca>"));
    EXPECT_EQ(textoEm(inf, "tsMunSvc"), QStringLiteral("3106200"));
    conferirRpsSalvo(kGoverna);
    conferirSemSegredos();
}

// A batch message flagged other than "V" and an RPS refused each an error (its text, or the element itself when it
// has none); a reply that answers for no RPS has not said what the town did; an HTML page fails.
TEST_F(Governa, RecusasEFalhas)
{
    nota(QStringLiteral("7"));
    nota(QStringLiteral("8"));
    // The batch flag, RPS 7 and RPS 8 each say something different: refused with a text, refused
    // with neither number nor text, and accepted.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("RecepcionarLoteRps", "tcRetornoLoteRps",
                                QStringLiteral("<tcValidaLoteRps><tsFlgEtt>E</tsFlgEtt><tsDesOco>CNPJ &amp; chave</tsDesOco>"
                                               "</tcValidaLoteRps><tcRetRps>%1%2</tcRetRps>")
                                    .arg(retorno("7", "", "E"), retorno("8", "302", "V"))));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    // Both errors take the flag itself as their code, the first from the batch and the second from
    // RPS 7.
    EXPECT_EQ(codigos(r), (QStringList{QStringLiteral("E"), QStringLiteral("E")}));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("CNPJ & chave"));
    // With no text from the town, the element is quoted whole, so the user can still see which RPS
    // was refused.
    EXPECT_TRUE(r.Erros[1].Descricao.contains(QLatin1String("<tsNumRps>7</tsNumRps>"))) << r.Erros[1].Descricao.toStdString();
    // A refused batch flag does not undo an RPS flagged "V"; its number is kept.
    EXPECT_EQ(nfse.NotasFiscais().FindByRps(QStringLiteral("8"))->NFSe().Numero, QStringLiteral("302"));
    EXPECT_TRUE(nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe().Numero.isEmpty());

    // The inner document is there but empty, so there is neither a refusal nor a note, and X203 is
    // reported instead of success.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, resposta("RecepcionarLoteRps", "tcRetornoLoteRps", QString()));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X203")});
    // Sent as plain XML transport so that the page reaches the client without a SOAP envelope.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>Erro</title></head></html>"), 500);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // The page gives X999, the code the lost reply also gets in the next test, while an understood
    // but empty reply gives X203.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
}

// No query by RPS alone (it wants the verification code a lost reply never gave): the core asks the user. The
// query and the cancellation with their codes.
TEST_F(Governa, RespostaPerdidaConsultaECancelamento)
{
    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    nota(QStringLiteral("7"));
    // The request reaches the server but the answer comes too late.
    atrasar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X117")});
    // Still one request, so neither the lost reply nor the refused query led to a second sending.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);

    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta("RecepcionarConsultaRPS", "tcRetornoConsultaRPS",
                                QStringLiteral("<tcRetConsultaRPS><tcInfRetConsultaRPS><tsNumRps>7</tsNumRps><tsNumNot>301</tsNumNot>"
                                               "<tsCodVer>CV301</tsCodVer><tsFlgRet>V</tsFlgRet></tcInfRetConsultaRPS>"
                                               "</tcRetConsultaRPS>")));
    // The same query with the verification code added is the one that may go out.
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("CV301"));
    const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(q.Sucesso) << primeiroErro(q);
    EXPECT_EQ(q.NumeroNota, QStringLiteral("301"));
    // This call also loads the sent query into documento, which the next check depends on.
    EXPECT_EQ(filhos(mensagem(QStringLiteral("ConsultarNFSeRps"))), QStringLiteral("tsCodCadBic,tsVrsArq,tsChvAcs,tcInfConsultaRPS"));
    // The request spells the element tsNumRPS, while the reply above spells it tsNumRps; XML names
    // are case-sensitive.
    EXPECT_EQ(textoEm(documento.root(), "tcInfConsultaRPS/tsNumRPS"), QStringLiteral("7"));

    TInfCancelamento c;
    c.NumeroNFSe = QStringLiteral("301");
    c.CodVerificacao = QStringLiteral("CV301");
    nfse.CancelarNFSe(c);
    // Governa needs the reason as text, and X110 reports its absence; Giap asks for a reason code
    // and answers X109.
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
    c.MotCancelamento = QStringLiteral("Erro & <valor>");
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       resposta("RecepcionarLoteNotasCanceladas", "tcRetornoLoteCancelamento",
                                QStringLiteral("<tcRetNotCan><tcInfRetNotCan><tsNumNot>301</tsNumNot><tsCodVer>CV301</tsCodVer>"
                                               "<tsFlgRet>V</tsFlgRet></tcInfRetNotCan></tcRetNotCan>")));
    nfse.CancelarNFSe(c);
    ASSERT_TRUE(nfse.WebService().CancelaNFSe.Sucesso) << primeiroErro(nfse.WebService().CancelaNFSe);
    // The reason has to be escaped once in its document and again in the call, and come out
    // unchanged after both are undone.
    EXPECT_EQ(textoEm(mensagem(QStringLiteral("CancelarNFSe")), "tcNotCan/tcInfNotCan/tsDesMotCan"), QStringLiteral("Erro & <valor>"));
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       resposta("RecepcionarLoteNotasCanceladas", "tcRetornoLoteCancelamento", QString()));
    nfse.CancelarNFSe(c);
    // The town has confirmed no note, so the cancellation cannot be taken as done.
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X203")});
    conferirSemSegredos();
}

// The collection blocks by regime and version; reading back the RPS with its computed values and an NFS-e with its
// items; the kind by the root.
TEST_F(Governa, DocumentoELeitura)
{
    TNotaFiscal& n = nota(QStringLiteral("7"));
    // Leaving the regime undefined switches the document to the other collection block.
    n.NFSe().RegRec = TRegRec::regNenhum;
    n.NFSe().TipoRecolhimento = QStringLiteral("A");
    documento = XmlDocument::parse(n.GerarXML());
    const XmlNode inf = documento.root().childByLocalName(QStringLiteral("tcInfRps"));
    EXPECT_EQ(textoEm(inf, "tsFrmTrb"), QStringLiteral("11"));
    EXPECT_EQ(textoEm(inf, "tsTipRec"), QStringLiteral("A"));
    // None of the first block's elements may remain beside the second. The name is streamed into
    // the failure message, since the loop would otherwise not show which one was found.
    for (const char* ausente : {"tsRegRec", "tsFrmRec", "tsDatEmsRps", "tsEstServ", "tsMunSvc", "tsDesOtrRtn"})
        EXPECT_EQ(textoEm(inf, ausente), QStringLiteral("<ausente>")) << ausente;

    TNotaFiscal& lida = nfse.NotasFiscais().New();
    // tsObs mentions tcRps as text only, a trap for a reader that searches for the name instead of
    // looking at the elements.
    ASSERT_TRUE(lida.LerXML(QStringLiteral(
        "<tcRps xmlns=\"http://governa.teste/\"><tcInfRps><tsNumRps>7</tsNumRps><tsPerAlq>2,00</tsPerAlq><tsVlrDsc>10,00</tsVlrDsc>"
        "<tsRegRec>00</tsRegRec><tsFrmRec>01</tsFrmRec><tsDatEmsRps>20250305</tsDatEmsRps><tsObs>tcRps citado</tsObs><tcItensRps>"
        "<tcItemRps><tsDesSvc>A</tsDesSvc><tsVlrUnt>100,00</tsVlrUnt></tcItemRps><tcItemRps><tsDesSvc>B</tsDesSvc><tsVlrUnt>50,00"
        "</tsVlrUnt></tcItemRps></tcItensRps></tcInfRps></tcRps>")));
    const TValores& v = lida.NFSe().Servico.Valores;
    EXPECT_EQ(lida.NFSe().tpXML, TtpXML::txmlRPS);
    // None of these amounts is in the document. The items add up to 100 + 50 = 150, the discount
    // of 10 leaves a base of 140, 2 per cent of that is 2.80, and with the tax retained the net is
    // 140 - 2.80 = 137.20.
    EXPECT_EQ(v.ValorServicos, Decimal::parse(QStringLiteral("150")));
    EXPECT_EQ(v.BaseCalculo, Decimal::parse(QStringLiteral("140")));
    EXPECT_EQ(v.ValorIss, Decimal::parse(QStringLiteral("2.80")));
    EXPECT_EQ(v.IssRetido, TnfseSituacaoTributaria::stRetencao);
    EXPECT_EQ(v.ValorLiquidoNfse, Decimal::parse(QStringLiteral("137.20")));
    EXPECT_EQ(lida.NFSe().DataEmissao, QDateTime(QDate(2025, 3, 5), QTime(0, 0)));

    TNotaFiscal& nfs = nfse.NotasFiscais().New();
    // The first item's description is the word tcRps, which must not make this an RPS. The second
    // item has no description but still counts.
    ASSERT_TRUE(nfs.LerXML(QStringLiteral("<Retorno><Nfse><NumNot>301</NumNot><CodVer>CV301</CodVer><VlrUnt>99,00</VlrUnt>"
                                          "<ItemNfse><DesSvc>tcRps</DesSvc><QdeSvc>2</QdeSvc><VlrUnt>10,00</VlrUnt></ItemNfse>"
                                          "<ItemNfse><QdeSvc>2</QdeSvc><VlrUnt>10,00</VlrUnt></ItemNfse></Nfse></Retorno>")));
    EXPECT_EQ(nfs.NFSe().tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(nfs.NFSe().Numero, QStringLiteral("301"));
    // The net comes from the items, 2 x 10 + 2 x 10 = 40, while ValorServicos takes the 99,00
    // stated on the note itself, so the VlrUnt of the note and of its items must not be mixed.
    EXPECT_EQ(nfs.NFSe().Servico.Valores.ValorLiquidoNfse, Decimal::parse(QStringLiteral("40")));
    EXPECT_EQ(nfs.NFSe().Servico.Valores.ValorServicos, Decimal::parse(QStringLiteral("99")));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
