// The component's smaller operations: single receipt query, correction-letter holder, voiding on the component,
// the event request as a stream, the contingency data key and the SVRS time correction.
#include "NFeWebServicesTeste.h"

#include "fiscal/base/DFeUtil.h"

#include <QBuffer>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;
using kiv::platform::Decimal;

namespace {

// Builds an access key in which only the note number varies, so equal numbers give equal keys and
// different numbers give different ones.
QString Chave(int nNF)
{
    return GerarChaveAcesso(35, QDateTime(QDate(2026, 3, 10), QTime(9, 0)), QStringLiteral("11222333000181"), 1, nNF,
                            1, 12345678, 55);
}

// Running the receipt service directly makes one query and leaves the protocols in NFeRetorno for
// the caller to go through.
TEST_F(ComponenteNFeTeste, SingleReceiptQueryLeavesTheProtocolsToTheCaller)
{
    const QString nRec = QStringLiteral("351000000012345");
    // The batch is processed (104) although one note is authorised (100) and the other denied
    // (110).
    sefaz.responder(QStringLiteral("NFeRetAutorizacao"),
                    FakeSefaz::retConsReciNFe(nRec, 104, QStringLiteral("Lote processado"),
                                              FakeSefaz::protNFe(Chave(1), 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                                 QStringLiteral("135260000000001"), {})
                                                  + FakeSefaz::protNFe(Chave(2), 110, QStringLiteral("Uso Denegado"),
                                                                       QStringLiteral("135260000000002"), {})));
    TNFeRecibo& r = nfe.WebServices().Recibo;
    r.setRecibo(nRec);
    // The result follows the status of the batch and not that of its notes: it is true here
    // despite the denied one, so a caller must check each cStat in ProtDFe.
    EXPECT_TRUE(r.Executar());
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("NFeRetAutorizacao")).size(), 1);
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("NFeRetAutorizacao")).last().valor(QStringLiteral("nRec")), nRec);
    EXPECT_EQ(ErrosContraEsquema(sefaz.pedidos(QStringLiteral("NFeRetAutorizacao")).last().corpo,
                                 QStringLiteral("consReciNFe_v4.00.xsd")),
              QString());
    ASSERT_EQ(r.NFeRetorno().ProtDFe.size(), 2);
    EXPECT_EQ(r.NFeRetorno().ProtDFe[1].cStat, 110);
    // The component has to be back to idle once the call ends.
    EXPECT_EQ(nfe.Status(), TStatusZUDaNFe::stIdle);

    sefaz.responder(QStringLiteral("NFeRetAutorizacao"),
                    FakeSefaz::retConsReciNFe(nRec, 105, QStringLiteral("Lote em processamento")));
    // The receipt number set earlier is still in use. A batch in processing (105) gives false at
    // once, and the empty list of waits shows that no further attempt was scheduled.
    EXPECT_FALSE(r.Executar());
    EXPECT_EQ(r.Msg(), QStringLiteral("Lote em processamento"));
    EXPECT_TRUE(esperas.isEmpty()) << "one query, no waiting";
}

// Letters are filled in on CartaCorrecao but travel as ordinary events, so the request and its
// result end up in EventoNFe.
TEST_F(ComponenteNFeTeste, CorrectionLetterHolderIsSentAsLetters)
{
    nfe.Configuracoes().Arquivos().SalvarEvento = false;
    TInfEvento& e = nfe.CartaCorrecao().CCe().New().InfEvento;
    e.tpEvento = TZUDaTipoEvento::teCancelamento;  // the holder always sends letters
    e.chNFe = Chave(5);
    e.nSeqEvento = 1;
    e.CNPJ = QStringLiteral("11222333000181");
    e.dhEvento = QDateTime(QDate(2026, 3, 16), QTime(8, 0));
    e.detEvento.xCorrecao = QStringLiteral("Correcao do endereco de entrega");
    // The reply is built from the request, so it names whatever key was really sent and the result
    // can be matched to its event.
    sefaz.responder(QStringLiteral("RecepcaoEvento"), [](const PedidoSefaz& p) {
        return FakeSefaz::retEnvEvento(128, QStringLiteral("Lote de Evento Processado"),
                                       FakeSefaz::retEvento(p.valor(QStringLiteral("chNFe")), QStringLiteral("110110"), 1,
                                                            135, QStringLiteral("Evento registrado"),
                                                            QStringLiteral("135260000000009")));
    });
    EXPECT_TRUE(nfe.EnviarCartaCorrecao(3));
    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("RecepcaoEvento")).last();
    // This schema accepts correction letters only, so it also shows that the event was completed
    // as a letter and not merely given another type code.
    EXPECT_EQ(ErrosContraEsquema(p.corpo, QStringLiteral("envCCe_v1.00.xsd")), QString());
    // 110110 is the correction letter, although the event was created above as a cancellation.
    EXPECT_EQ(p.valor(QStringLiteral("tpEvento")), QStringLiteral("110110"));
    // The test never sets the conditions of use; the component supplies the text, and its full
    // length must arrive.
    EXPECT_EQ(p.valor(QStringLiteral("xCondUso")).size(), 525);
    EXPECT_EQ(nfe.EventoNFe().Evento.first().RetInfEvento.cStat, 135);

    // The request as a stream replaces what the stream held.
    QBuffer b;
    // Writing the old content leaves the position at the end of the buffer, so a plain write would
    // append. GravarStream must start over for the data to begin with envEvento.
    b.open(QIODevice::ReadWrite);
    b.write("conteudo antigo que deve sumir");
    EXPECT_TRUE(nfe.GravarStream(b));
    EXPECT_TRUE(b.data().startsWith("<envEvento")) << b.data().left(40).toStdString();
    EXPECT_TRUE(b.data().contains(Chave(5).toLatin1()));
}

// Inutilizar takes no model among its arguments, so the model can only come from the
// configuration.
TEST_F(ComponenteNFeTeste, VoidingOnTheComponentUsesTheConfiguredModel)
{
    nfe.Configuracoes().Geral().setModeloDF(TpcnModeloDF::moNFCe);
    // The reply echoes the model of the request and repeats the year, series and number range
    // given to Inutilizar below.
    sefaz.responder(QStringLiteral("NfeInutilizacao"), [](const PedidoSefaz& p) {
        return QStringLiteral("<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut>"
                              "<tpAmb>2</tpAmb><verAplic>SP-1</verAplic><cStat>102</cStat>"
                              "<xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>35</cUF><ano>26</ano>"
                              "<CNPJ>11222333000181</CNPJ><mod>%1</mod><serie>1</serie><nNFIni>10</nNFIni>"
                              "<nNFFin>12</nNFFin><dhRecbto>2026-03-16T10:00:00-03:00</dhRecbto>"
                              "<nProt>135260000077777</nProt></infInut></retInutNFe>")
            .arg(p.valor(QStringLiteral("mod")));
    });
    EXPECT_TRUE(nfe.Inutilizar(QStringLiteral("11222333000181"), QStringLiteral("Numeracao pulada por falha no sistema"),
                               26, 1, 10, 12));
    // 65 is the NFC-e model, where an NF-e would give 55.
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("NfeInutilizacao")).last().valor(QStringLiteral("mod")), QStringLiteral("65"));
}

// The key has 36 digits. The first example splits into 33 (RJ), 2 (emission type), 33000167000101,
// 00000000150050 (1500.50 in cents), 1 (ICMS present), 2, 10 (day) and the check digit 1. That
// last digit is modulo 11 with weights 2 to 9 from the right: the sum is 186, the remainder 10,
// and 11 - 10 = 1.
TEST(ChaveContingencia, DigitsInThePublishedOrder)
{
    TNFe n;
    n.Ide.tpNF = TTipoNFe::tnSaida;
    n.Ide.tpEmis = TZUDaTipoEmissao::teContingencia;
    n.Ide.dEmi = QDateTime(QDate(2026, 3, 10), QTime(9, 0));
    n.Emit.EnderEmit.cMun = 3550308;
    n.Dest.EnderDest.cMun = 3304557;
    n.Dest.EnderDest.UF = QStringLiteral("RJ");
    n.Dest.CNPJCPF = QStringLiteral("33000167000101");
    n.Total.ICMSTot.vNF = Decimal::parse(u"1500.50");
    n.Total.ICMSTot.vICMS = Decimal::parse(u"270.09");
    EXPECT_EQ(TZUDaNFe::GerarChaveContingencia(n), QStringLiteral("332330001670001010000000015005012101"));

    // Abroad: UF 99 and no document; a normal emission gives 0; half a cent goes to the even neighbour.
    n.Dest.EnderDest.UF = QStringLiteral("EX");
    // The city code and CNPJ of the recipient are still filled in, yet UF EX alone must give 99
    // and fourteen zeros. 0.245 becomes 24 cents, zero ICMS turns the 1 into a 2, and the day is
    // padded to 05. The sum 129 leaves 8, so the check digit is 3.
    n.Ide.tpEmis = TZUDaTipoEmissao::teNormal;
    n.Ide.dEmi = QDateTime(QDate(2026, 3, 5), QTime(9, 0));
    n.Total.ICMSTot.vNF = Decimal::parse(u"0.245");
    n.Total.ICMSTot.vICMS = Decimal();
    EXPECT_EQ(TZUDaNFe::GerarChaveContingencia(n), QStringLiteral("990000000000000000000000000002422053"));
}

// The correction needs three things together: an SVRS address, an answer about an hour ahead of
// the local clock, and a date outside summer time. Each later case removes one of them and expects
// the time unchanged.
TEST(HorarioSVRS, OneHourBackOnlyWhenTheAnswerIsAnHourAhead)
{
    const QString svrs = QStringLiteral("https://nfe.svrs.rs.gov.br/ws/NfeStatusServico/NfeStatusServico4.asmx");
    const QDateTime agora(QDate(2026, 3, 16), QTime(10, 0));
    // minutosAFrente is how far the answer runs ahead of the local time, and esperadoAFrente is
    // what must remain of that after the correction.
    struct Caso {
        const char* nome;
        QString url;
        int minutosAFrente;
        int esperadoAFrente;
    };
    const Caso casos[] = {
        {"an hour ahead at SVRS", svrs, 60, 0},
        {"40 minutes ahead at SVRS", svrs, 40, 40},
        {"an hour ahead elsewhere", QStringLiteral("https://nfe.fazenda.sp.gov.br/ws/nfestatusservico4.asmx"), 60, 60},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The local time is passed in and not read from the system clock, so the result does not
        // depend on when the test runs.
        EXPECT_EQ(corrigirDhRecbtoSVRS(c.url, agora.addSecs(c.minutosAFrente * 60), agora, 43),
                  agora.addSecs(c.esperadoAFrente * 60));
    }
    // Inside the old summer time the hour is the real one.
    const QDateTime verao(QDate(2017, 12, 10), QTime(10, 0));
    // Address and lead are those of the first case; only the December 2017 date keeps the hour
    // from being taken off.
    EXPECT_EQ(corrigirDhRecbtoSVRS(svrs, verao.addSecs(3600), verao, 43), verao.addSecs(3600));
}

} // namespace
