// Events: where each type goes, cancellation, a correction-letter batch, a manifestation, rejections.
#include "NFeWebServicesTeste.h"

#include "fiscal/base/DFeUtil.h"
#include "fiscal/nfe/document/tests/NFeFixtures.h"

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

namespace {

using E = TZUDaTipoEvento;

// RotearEvento is called directly here, with no request sent. Every row passes state 35 and "SP",
// so a row expecting AN, SVRS or SVC shows the event type or the emission form overriding the
// state.
TEST(RotaDeEventos, EachTypeGoesToItsAuthority)
{
    struct Caso {
        const char* nome;
        E tipo;
        TZUDaTipoEmissao forma;
        bool nfce;
        TLayOut layout;
        const char* autorizador;
    };
    // Some rows differ in a single input to isolate one rule. teCancelamento changes only in forma
    // and moves from SP to SVC-AN or SVC-RS. teConcFinanceira changes only in nfce: SVRS when
    // false, SP when true.
    const Caso casos[] = {
        {"cancellation to the key's UF", E::teCancelamento, TZUDaTipoEmissao::teNormal, false, TLayOut::LayNFeEvento, "SP"},
        {"correction letter to the key's UF", E::teCCe, TZUDaTipoEmissao::teNormal, false, TLayOut::LayNFeEvento, "SP"},
        {"manifestation to the national environment", E::teManifDestCiencia, TZUDaTipoEmissao::teNormal, false,
         TLayOut::LayNFeEventoAN, "AN"},
        {"generic cancellation to SVRS", E::teCancGenerico, TZUDaTipoEmissao::teNormal, false, TLayOut::LayNFeEvento,
         "SVRS"},
        {"tax-reform event to SVRS", E::tePagIntegLibCredPresAdq, TZUDaTipoEmissao::teNormal, false,
         TLayOut::LayNFeEvento, "SVRS"},
        {"cancellation in SVC-AN contingency", E::teCancelamento, TZUDaTipoEmissao::teSVCAN, false,
         TLayOut::LayNFeEvento, "SVC-AN"},
        {"cancellation in SVC-RS contingency", E::teCancelamento, TZUDaTipoEmissao::teSVCRS, false,
         TLayOut::LayNFeEvento, "SVC-RS"},
        {"financial reconciliation of an NF-e", E::teConcFinanceira, TZUDaTipoEmissao::teNormal, false,
         TLayOut::LayNFeEvento, "SVRS"},
        {"financial reconciliation of an NFC-e", E::teConcFinanceira, TZUDaTipoEmissao::teNormal, true,
         TLayOut::LayNFeEvento, "SP"},
    };
    for (const Caso& c : casos) {
        // All rows fail on the same two lines, so the trace is what names the row in a failure
        // message.
        SCOPED_TRACE(c.nome);
        const RotaEvento r = RotearEvento(c.tipo, c.forma, c.nfce, 35, QStringLiteral("SP"));
        EXPECT_EQ(r.layout, c.layout);
        EXPECT_EQ(r.autorizador, QString::fromLatin1(c.autorizador));
    }
}

// Answers every event of the batch, in reverse order, with the code the test gives it.
FakeSefaz::Roteiro ResultadosPorEvento(std::function<int(const QString& chave, int seq)> codigo)
{
    // The callback is captured by value because the returned lambda runs after this function has
    // ended. Whatever the callback itself captures by reference must still live until the request
    // is sent.
    return [codigo](const PedidoSefaz& p) {
        // The three lists are read in parallel: index i must mean the same event in each. That
        // holds while every event carries each of these tags exactly once.
        const QStringList chaves = p.valores(QStringLiteral("chNFe"));
        const QStringList tipos = p.valores(QStringLiteral("tpEvento"));
        const QStringList seqs = p.valores(QStringLiteral("nSeqEvento"));
        QString ret;
        // The index is signed so that it can reach -1 and end the loop; an empty batch starts at
        // -1 and yields no results.
        for (qsizetype i = chaves.size() - 1; i >= 0; --i) {
            const int cStat = codigo(chaves[i], seqs[i].toInt());
            // An accepted event gets a 15-digit protocol made of a fixed prefix, its index in the
            // request and its sequence padded to four digits: index 2 with sequence 1 gives
            // 135260000020001. The index keeps protocols apart when sequences are equal. Any code
            // other than 135 gets the rejection text and no protocol.
            ret += FakeSefaz::retEvento(chaves[i], tipos[i], seqs[i].toInt(), cStat,
                                        cStat == 135 ? QStringLiteral("Evento registrado e vinculado a NF-e")
                                                     : QStringLiteral("Rejeicao: Duplicidade de evento"),
                                        cStat == 135 ? QStringLiteral("1352600000%1%2").arg(i).arg(seqs[i], 4, QLatin1Char('0'))
                                                     : QString(),
                                        p.valor(QStringLiteral("cOrgao")).toInt());
        }
        // The batch status is 128 whatever the events got, so a refusal shows only in the
        // individual results.
        return FakeSefaz::retEnvEvento(128, QStringLiteral("Lote de Evento Processado"), ret);
    };
}

class EventosTeste : public ComponenteNFeTeste {
protected:
    void SetUp() override
    {
        ComponenteNFeTeste::SetUp();
        // The tests below count and read the event files under pasta, so saving is switched on for
        // all of them.
        nfe.Configuracoes().Arquivos().SalvarEvento = true;
    }
    QString Chave(int nNF)
    {
        // Only the document number varies, so calling this again with the same number rebuilds the
        // same key. The tests use that to compare keys without storing them.
        return GerarChaveAcesso(35, QDateTime(QDate(2026, 3, 10), QTime(9, 0)), QStringLiteral("11222333000181"), 1,
                                nNF, 1, 12345678, 55);
    }
    TInfEvento& NovoEvento(E tipo, const QString& chave, int seq)
    {
        // The reference points into the item just added to the batch, so callers fill in the
        // details in place. The batch is a QList, so don't keep the reference across another
        // addition or a clear().
        TInfEvento& e = nfe.EventoNFe().New().InfEvento;
        e.tpEvento = tipo;
        e.chNFe = chave;
        e.nSeqEvento = seq;
        e.CNPJ = QStringLiteral("11222333000181");
        e.dhEvento = QDateTime(QDate(2026, 3, 16), QTime(8, 0));
        return e;
    }
};

TEST_F(EventosTeste, CancellationOfALoadedDocument)
{
    NotaFiscal& nota = Carregar(NormalComSTeIPI);
    // Signing has to come before the reply is scripted, because the protocol below copies the
    // signature's DigestValue at that moment.
    nota.Assinar();
    sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                    FakeSefaz::retConsSitNFe(nota.NumID(), 100, QStringLiteral("Autorizado o uso da NF-e"),
                                             FakeSefaz::protNFe(nota.NumID(), 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                                QStringLiteral("135260000011111"),
                                                                nota.NFe.signature.DigestValue)));
    sefaz.responder(QStringLiteral("RecepcaoEvento"), ResultadosPorEvento([](const QString&, int) { return 135; }));

    // The caller gives only a reason and the batch number 7. The protocol checked below is the one
    // the scripted consultation returned, so the cancellation depends on that reply as well as on
    // the event's.
    EXPECT_TRUE(nfe.Cancelamento(QStringLiteral("Pedido digitado em duplicidade"), 7));

    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("RecepcaoEvento")).first();
    EXPECT_EQ(sefaz.autorizadores().last(), QStringLiteral("SP"));
    EXPECT_EQ(ErrosContraEsquema(p.corpo, QStringLiteral("envEventoCancNFe_v1.00.xsd")), QString());
    EXPECT_EQ(p.valor(QStringLiteral("nProt")), QStringLiteral("135260000011111"));
    EXPECT_EQ(p.valor(QStringLiteral("idLote")), QStringLiteral("7"));
    const TInfEventoCollectionItem& ev = nfe.EventoNFe().Evento.first();
    EXPECT_EQ(ev.RetInfEvento.cStat, 135);
    // The file name is the event type, the key and the sequence in two digits, so sequence 1 ends
    // in 01.
    const QString nome = QStringLiteral("110111") + nota.NumID() + QStringLiteral("01-procEventoNFe.xml");
    const QStringList salvos = ArquivosTerminadosEm(pasta.path(), nome);
    // This is an ASSERT because the lines below call first(), which is invalid on an empty list.
    ASSERT_EQ(salvos.size(), 1);
    EXPECT_EQ(ev.RetInfEvento.NomeArquivo, salvos.first());
    EXPECT_EQ(ErrosContraEsquema(LerTexto(salvos.first()), QStringLiteral("procEventoCancNFe_v1.00.xsd")), QString());
}

TEST_F(EventosTeste, CorrectionLetterBatchEachEventGetsItsOwnResult)
{
    const QString a = Chave(1001);
    const QString b = Chave(1002);
    // Sequences count per key: the first key has letters 1 and 2, and the second starts again at
    // 1. Neither the key nor the sequence alone identifies an event in this batch.
    for (const auto& [chave, seq] : {std::pair{a, 1}, std::pair{a, 2}, std::pair{b, 1}}) {
        TInfEvento& e = NovoEvento(E::teCCe, chave, seq);
        e.detEvento.xCorrecao = QStringLiteral("Endereco de entrega: Rua das Acacias, 45 - correcao %1").arg(seq);
        e.detEvento.setxCondUso({});
    }
    // The second letter of the first key is refused; it must not take the result of the first.
    sefaz.responder(QStringLiteral("RecepcaoEvento"),
                    ResultadosPorEvento([&](const QString& k, int seq) { return k == a && seq == 2 ? 573 : 135; }));

    // One refused event out of three does not make the send fail; its code is found in its own
    // item.
    EXPECT_TRUE(nfe.EnviarEvento(8));

    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("RecepcaoEvento")).first();
    EXPECT_EQ(ErrosContraEsquema(p.corpo, QStringLiteral("envCCe_v1.00.xsd")), QString());
    // The request keeps the order of insertion, while the fake answers b1, a2, a1.
    EXPECT_EQ(p.valores(QStringLiteral("chNFe")), (QStringList{a, a, b}));
    const QList<TInfEventoCollectionItem>& ev = nfe.EventoNFe().Evento;
    // Matching by key alone would give both letters of the first key the same result. Matching by
    // position would still read 135, 573, 135 here, so that mistake shows up only in the saved
    // files checked below.
    EXPECT_EQ(ev[0].RetInfEvento.cStat, 135);
    EXPECT_EQ(ev[1].RetInfEvento.cStat, 573);
    EXPECT_EQ(ev[2].RetInfEvento.cStat, 135);
    // Both events have sequence 1, but their indexes 0 and 2 give 135260000000001 and
    // 135260000020001.
    EXPECT_NE(ev[0].RetInfEvento.nProt, ev[2].RetInfEvento.nProt);
    const QStringList salvos = ArquivosTerminadosEm(pasta.path(), QStringLiteral("-procEventoNFe.xml"));
    // Three events were sent and one was refused: only the two registered ones leave a file.
    ASSERT_EQ(salvos.size(), 2) << salvos.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(salvos[0].endsWith(QStringLiteral("110110") + a + QStringLiteral("01-procEventoNFe.xml")));
    EXPECT_TRUE(salvos[1].endsWith(QStringLiteral("110110") + b + QStringLiteral("01-procEventoNFe.xml")));
    for (const QString& s : salvos) {
        const QString xml = LerTexto(s);
        EXPECT_EQ(ErrosContraEsquema(xml, QStringLiteral("procCCeNFe_v1.00.xsd")), QString());
        EXPECT_EQ(xml.count(QLatin1String("<chNFe>")), 2) << "its own event and its own result";
    }
    EXPECT_TRUE(LerTexto(salvos[1]).contains(QStringLiteral("<chNFe>") + b));
    // A result of the first key stored with the second key's event would be caught here.
    EXPECT_FALSE(LerTexto(salvos[1]).contains(QStringLiteral("<chNFe>") + a));
}

TEST_F(EventosTeste, ManifestationGoesToTheNationalEnvironment)
{
    TInfEvento& e = NovoEvento(E::teManifDestCiencia, Chave(2001), 1);
    // The fake copies cOrgao from the request into its results, so 91 appears on both sides of the
    // exchange.
    e.setcOrgao(91);
    sefaz.responder(QStringLiteral("RecepcaoEvento"), ResultadosPorEvento([](const QString&, int) { return 135; }));
    EXPECT_TRUE(nfe.EnviarEvento(9));
    EXPECT_EQ(sefaz.autorizadores().last(), QStringLiteral("AN"));
    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("RecepcaoEvento")).first();
    // Each kind of event is checked against its own pair of schemas, one for the batch sent and
    // one for the saved file.
    EXPECT_EQ(ErrosContraEsquema(p.corpo, QStringLiteral("envConfRecebto_v1.00.xsd")), QString());
    EXPECT_EQ(p.valor(QStringLiteral("cOrgao")), QStringLiteral("91"));
    const QStringList salvos = ArquivosTerminadosEm(pasta.path(), QStringLiteral("-procEventoNFe.xml"));
    ASSERT_EQ(salvos.size(), 1);
    EXPECT_EQ(ErrosContraEsquema(LerTexto(salvos.first()), QStringLiteral("procConfRecebtoNFe_v1.00.xsd")), QString());
}

TEST_F(EventosTeste, TaxReformEventsGoToSvrsWithTheirDetails)
{
    // Personal consumption (accented texts, item groups) and the ALC/ZFM import, whose published detail
    // schema has a blank before its extension.
    TInfEvento& e = NovoEvento(E::teDestItemConsPessoal, Chave(4001), 1);
    e.detEvento.cOrgaoAutor = 35;
    e.detEvento.tpAutor = TpcnTipoAutor::taEmpresaEmitente;
    e.detEvento.verAplic = QStringLiteral("Kiv-1.0");
    TgConsumoCollectionItem item;
    item.nItem = 1;
    // The amount is parsed from text, so it never passes through a binary floating-point value.
    item.vIBS = kiv::platform::Decimal::parse(u"1.5");
    item.vCBS = 3;
    item.gControleEstoque = {2, QStringLiteral("UN")};
    // The item refers to a different document, 4002, from the event's own 4001. It is written as
    // chaveAcesso rather than chNFe, so it does not disturb the fake's parallel lists.
    item.DFeReferenciado = {Chave(4002), 1};
    e.detEvento.gConsumo << item;
    sefaz.responder(QStringLiteral("RecepcaoEvento"), ResultadosPorEvento([](const QString&, int) { return 135; }));

    EXPECT_TRUE(nfe.EnviarEvento(11));
    EXPECT_EQ(sefaz.autorizadores().last(), QStringLiteral("SVRS"));
    const PedidoSefaz p = sefaz.pedidos(QStringLiteral("RecepcaoEvento")).first();
    EXPECT_EQ(ErrosContraEsquema(p.corpo, QStringLiteral("envEvento_v1.00.xsd")), QString());
    // Comparing the accented text in full would expose an encoding error on the way into the
    // request.
    EXPECT_EQ(p.valor(QStringLiteral("descEvento")), QStringLiteral("Destinação de item para consumo pessoal"));
    EXPECT_EQ(p.valor(QStringLiteral("chaveAcesso")), Chave(4002));
    const QStringList salvos = ArquivosTerminadosEm(pasta.path(), QStringLiteral("-procEventoNFe.xml"));
    ASSERT_EQ(salvos.size(), 1);
    EXPECT_EQ(ErrosContraEsquema(LerTexto(salvos.first()), QStringLiteral("procEventoNFe_v1.00.xsd")), QString());

    // Sent events stay in the batch with their results, so it is emptied before the second send.
    // Otherwise first() below would still be the earlier event. The reference e is invalid from
    // here on.
    nfe.EventoNFe().Evento.clear();
    TInfEvento& z = NovoEvento(E::teImporALCZFM, Chave(4003), 1);
    z.detEvento.cOrgaoAutor = 35;
    z.detEvento.verAplic = QStringLiteral("Kiv-1.0");
    TgConsumoZFMCollectionItem zfm;
    zfm.nItem = 1;
    zfm.gControleEstoque = {1, QStringLiteral("UN")};
    z.detEvento.gConsumoZFM << zfm;
    sefaz.responder(QStringLiteral("RecepcaoEvento"), ResultadosPorEvento([](const QString&, int) { return 135; }));
    EXPECT_TRUE(nfe.EnviarEvento(12));
    EXPECT_EQ(nfe.EventoNFe().Evento.first().RetInfEvento.cStat, 135);
}

TEST_F(EventosTeste, RejectedBatchAndFailedCancellationReportTheirCause)
{
    NovoEvento(E::teCCe, Chave(3001), 1).detEvento.xCorrecao = QStringLiteral("Correcao do endereco de entrega");
    nfe.EventoNFe().Evento.first().InfEvento.detEvento.setxCondUso({});
    sefaz.responder(QStringLiteral("RecepcaoEvento"),
                    FakeSefaz::retEnvEvento(491, QStringLiteral("Rejeicao: O tpEvento informado invalido")));
    // The whole batch is refused, with no individual results, and the authority's reason reaches
    // the caller word for word as the error.
    EXPECT_EQ(Falha([&] { nfe.EnviarEvento(10); }), QStringLiteral("Rejeicao: O tpEvento informado invalido"));
    EXPECT_TRUE(ArquivosTerminadosEm(pasta.path(), QStringLiteral("-procEventoNFe.xml")).isEmpty());

    // The authority does not answer the event: the caller hears the transport's failure, not an empty reason.
    NotaFiscal& nota = Carregar(NormalComSTeIPI);
    nota.Assinar();
    sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                    FakeSefaz::retConsSitNFe(nota.NumID(), 100, QStringLiteral("Autorizado o uso da NF-e"),
                                             FakeSefaz::protNFe(nota.NumID(), 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                                QStringLiteral("135260000011111"),
                                                                nota.NFe.signature.DigestValue)));
    // The consultation is answered, so the failure comes from the event step that follows it. Only
    // the presence of 500 is checked, not the full message.
    const QString falha = Falha([&] { nfe.Cancelamento(QStringLiteral("Pedido digitado em duplicidade")); });
    EXPECT_TRUE(falha.contains(QLatin1String("500"))) << falha.toStdString();
}

} // namespace
