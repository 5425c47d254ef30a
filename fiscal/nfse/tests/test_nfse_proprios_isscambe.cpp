// ISSCambe against the local municipal server: one RPS per call in "GeracaoNFSeRequest" with the issuer's login in
// the SOAP header, the NFS-e mirror of the reply stored in the note, the NFS-e query by number or date range.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/isscambe/TNFSeISSCambe.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// Stands for the configured namespace of both environments, and is compared with the namespace of
// the request element.
const QString kEsquema = QStringLiteral("http://cambe.teste/nfse-ws/xmlschema/v1_0");
// Must stay below kEsquema: constants of one file are initialised from top to bottom, and this one
// uses the other's value.
const Cidade kCambe{.nome = "ISSCambe", .provedor = "ISSCambe", .classe = "TZUDaNFSeProviderISSCambe",
                    .extra = QStringLiteral("HomNameSpace=%1\nProNameSpace=%1").arg(kEsquema)};

QString espelho(const QString& numero, const QString& demais, const char* status = "NORMAL")
{
    // Builds a whole reply around one note. The number also forms the verification code (CV301)
    // and the link, so one argument identifies the note throughout. `demais` is inserted as markup
    // and may be empty, which leaves out the optional fields. The competence is March 2024 and the
    // issue date March 2025, so the two cannot be confused.
    return QStringLiteral("<GeracaoNFSeResponse xmlns=\"%1\"><ListaDadosNFSeInfo><DadosNFSe><EspelhoXML><NFSe><identificacaoNFSe>"
                          "<numero>%2</numero><codigoVerificacao>CV%2</codigoVerificacao><linkImpressao>https://cambe.teste/n?a=%2"
                          "&amp;b=1</linkImpressao><dataEmissao>2025-03-05T10:01:00</dataEmissao><anoCompetencia>2024</anoCompetencia>"
                          "<mesCompetencia>3</mesCompetencia><statusNFSe>%4</statusNFSe></identificacaoNFSe><demaisDados>%3"
                          "</demaisDados></NFSe></EspelhoXML></DadosNFSe></ListaDadosNFSeInfo></GeracaoNFSeResponse>")
        .arg(kEsquema, numero, demais, QLatin1String(status));
}

// Fixture for a city that needs no layout switch; unlike the Barueri one, its replies come in SOAP
// 1.1.
class ISSCambe : public CidadeTeste {
protected:
    void SetUp() override { escolher(kCambe); }
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        n.NFSe().SituacaoTrib = TSituacaoTrib::tsImune;
        // The rate is given as a fraction; the request must carry it as a percentage, 5.0000.
        n.NFSe().Servico.Valores.Aliquota = Decimal::parse(QStringLiteral("0.05"));
        return n;
    }
};

// The RPS in its request element, the login in the header (the password one value whatever it holds), no action;
// the mirror stored in the note sent, an immune note read back immune; the password kept out of saved files.
TEST_F(ISSCambe, Emissao)
{
    nota(QStringLiteral("7"));
    // The mirror gives the rate as 0.05 too and says nothing of immunity, so the test covers the
    // conversion on reading and the keeping of what the note already had.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       espelho(QStringLiteral("301"), QStringLiteral("<ISSDevido>5</ISSDevido><ISSRetido>false</ISSRetido>"
                                                                     "<aliquota>0.05</aliquota><servicoValor>100.00</servicoValor>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    // The link is escaped in the reply and must come out with a plain "&" to be usable.
    EXPECT_EQ(r.Link, QStringLiteral("https://cambe.teste/n?a=301&b=1"));
    // The mirror is merged into the note that was sent; a second note here would mean that it was
    // not matched.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const TNFSe& m = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(m.Numero, QStringLiteral("301"));
    EXPECT_EQ(m.SituacaoTrib, TSituacaoTrib::tsImune);
    // 0.05 in the mirror reads back as 5, so a note that is read holds a percentage.
    EXPECT_EQ(m.Servico.Valores.Aliquota, Decimal::parse(QStringLiteral("5")));
    EXPECT_EQ(m.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
    // Year and month come from the mirror's own competence fields, with the day set to the first;
    // taking the issue date would give 2025.
    EXPECT_EQ(m.Competencia, QDateTime(QDate(2024, 3, 1), QTime(0, 0)));

    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe")).last();
    EXPECT_TRUE(p.soapAction.isEmpty()) << p.soapAction.toStdString();
    // raizDo gives the request element of the body, so the login in the SOAP header has to be read
    // from the whole envelope.
    const XmlDocument env = XmlDocument::parse(p.corpo);
    const XmlNode auth = env.root().childByLocalName(QStringLiteral("Header")).childByLocalName(QStringLiteral("authentication"));
    EXPECT_EQ(filhos(auth), QStringLiteral("username,password,CNPJ"));
    EXPECT_EQ(textoEm(auth, "password"), QString::fromLatin1(kSenhaTeste));
    EXPECT_EQ(textoEm(auth, "CNPJ"), QStringLiteral("11222333000181"));
    const XmlNode pedido = raizDo(QStringLiteral("GerarNFSe"));
    EXPECT_EQ(pedido.localName(), QStringLiteral("GeracaoNFSeRequest"));
    EXPECT_EQ(pedido.namespaceUri(), kEsquema);
    const XmlNode rps = pedido.childByLocalName(QStringLiteral("declaracaoPrestacaoServico"));
    EXPECT_EQ(filhos(rps), QStringLiteral("RPS,dadosPrestador,dadosTomador,demaisDados"));
    EXPECT_EQ(textoEm(rps, "RPS/RPSDataEmissao"), QStringLiteral("2025-03-05"));
    EXPECT_EQ(textoEm(rps, "demaisDados/aliquota"), QStringLiteral("5.0000"));
    EXPECT_EQ(textoEm(rps, "demaisDados/ISSDevido"), QStringLiteral("5"));
    EXPECT_EQ(textoEm(rps, "demaisDados/optanteSimplesNacional"), QStringLiteral("false"));
    EXPECT_EQ(textoEm(rps, "demaisDados/servicoISS"), QStringLiteral("0101"));
    // "<ausente>" is what textoEm gives for an element that is not there, so this tells a missing
    // field from an empty one.
    EXPECT_EQ(textoEm(rps, "demaisDados/paisPrestacao"), QStringLiteral("<ausente>"));
    // The name arrives without its accent, unlike in the Barueri file, while the "&" survives the
    // escaping.
    EXPECT_EQ(textoEm(rps, "dadosTomador/tomadorRazaoSocial"), QStringLiteral("Cliente D'Avila & Filhos"));
    conferirSemSegredos();
}

// The town's messages (those with text) each an error, the mirror still stored; a reply with neither note nor
// message is not an emission; an HTML page fails; without the login nothing is sent.
TEST_F(ISSCambe, MensagensEFalhas)
{
    nota(QStringLiteral("7"));
    // The message list is inserted before the mirror, giving a reply with an error and a note at
    // once. The second message has a code but no text and must not become an error.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       QString(espelho(QStringLiteral("301"), {}))
                           .replace(QStringLiteral("<ListaDadosNFSeInfo>"),
                                    QStringLiteral("<ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>CMC &amp; CNPJ"
                                                   "</Mensagem><Correcao>Ver</Correcao></MensagemRetorno><MensagemRetorno><Codigo>E2"
                                                   "</Codigo><Mensagem/></MensagemRetorno></ListaMensagemRetorno><ListaDadosNFSeInfo>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(codigos(r), QStringList{QStringLiteral("E1")});
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("CMC & CNPJ"));
    // The emission counts as failed, yet the note holds number 301: the town did issue it, and
    // losing the number would invite a second emission.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));

    // A valid reply without note or message gives X203, which keeps it apart from the X999 of the
    // HTML page below.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, QStringLiteral("<GeracaoNFSeResponse/>"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X203")});
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>Erro</title></head></html>"), 500);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    nfse.Configuracoes().Geral().Emitente.WSSenha.clear();
    // Earlier steps already sent requests, so the check is that the count does not grow, not that
    // it is zero.
    const int antes = servidor.pedidos(QStringLiteral("GerarNFSe")).size();
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), antes);
}

// No query by RPS: a lost reply leaves the note for the user to settle (the core asks, naming the provider).
TEST_F(ISSCambe, RespostaPerdidaSemConsultaPorRps)
{
    // With this service marked as not offered, the component cannot ask for the RPS by itself
    // after a lost reply.
    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    nota(QStringLiteral("7"));
    atrasar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // One request in all: the upload is not repeated, as the first may have been processed.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
    // Asking for this query directly throws, instead of returning a response with an error code as
    // the other failures here do.
    EXPECT_ANY_THROW(nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1")));
}

// The range query by number (both ends wanted) or by period (a period needs both dates); the notes of the reply
// stored as new notes.
TEST_F(ISSCambe, ConsultaPorFaixa)
{
    TInfConsultaNFSe c;
    c.tpConsulta = TtpConsulta::tcPorFaixa;
    // Just the first end is set, which must give X106; the final number is added before the second
    // attempt.
    c.NumeroIniNFSe = QStringLiteral("300");
    nfse.ConsultarNFSeGenerico(c);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X106")});
    c.NumeroFinNFSe = QStringLiteral("310");
    // The replacement renames both the opening and the closing tag of the root, so the same mirror
    // serves as a query reply.
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11,
                       QString(espelho(QStringLiteral("305"), {}, "CANCELADA")).replace(QStringLiteral("GeracaoNFSeResponse"), QStringLiteral("ConsultarNFSeResponse")));
    nfse.ConsultarNFSeGenerico(c);
    ASSERT_TRUE(nfse.WebService().ConsultaNFSe.Sucesso) << primeiroErro(nfse.WebService().ConsultaNFSe);
    const XmlNode pedido = raizDo(QStringLiteral("ConsultarNFSePorFaixa"));
    EXPECT_EQ(pedido.localName(), QStringLiteral("ConsultarNFSeRequest"));
    EXPECT_EQ(filhos(pedido), QStringLiteral("servicosTomados,faixaNumero,dadosPrestador"));
    EXPECT_EQ(textoEm(pedido, "faixaNumero/numeroFinal"), QStringLiteral("310"));
    EXPECT_EQ(textoEm(pedido, "dadosPrestador/prestadorCMC"), QStringLiteral("123456"));
    // The list was empty, so the note found is added as a new one.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().SituacaoNfse, TStatusNFSe::snCancelado);
    // A retention the mirror does not state stays unknown.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNenhum);

    TInfConsultaNFSe p;
    p.tpConsulta = TtpConsulta::tcPorPeriodo;
    // The final date is missing on purpose: the request still goes out, but without a period
    // element between servicosTomados and dadosPrestador.
    p.DataInicial = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11, espelho(QStringLiteral("306"), {}));
    nfse.ConsultarNFSeGenerico(p);
    EXPECT_EQ(filhos(raizDo(QStringLiteral("ConsultarNFSePorFaixa"))), QStringLiteral("servicosTomados,dadosPrestador"));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
