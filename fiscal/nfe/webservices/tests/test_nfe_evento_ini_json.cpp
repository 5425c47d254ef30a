// The event request filled from its INI and JSON forms.
#include "NFeWebServicesTeste.h"

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;
using kiv::platform::Decimal;

namespace {

using E = TZUDaTipoEvento;

// Access key of 44 digits, read from the left as state 35, year and month 2603, the issuer's CNPJ
// 11222333000181, model 55, series 001, number 1, emission type 1, code 12345678 and check digit
// 0. The texts below receive it through arg(), which fills each %1 they contain.
const QString kChave = QStringLiteral("35260311222333000181550010000000011123456780");

TEST(EventoIni, EventsUntilTheEndAndTheirDetails)
{
    TEventoNFe w;
    // Events are taken until a section has chNFe=FIM: EVENTO003 ends the list, so EVENTO004 is not
    // read and two events remain. The first leaves out nSeqEvento and verAplic, which must come
    // back as 1 and "1.0". Its date is written day first, and the second event's quantity 2,5 uses
    // a decimal comma.
    w.LerFromIni(QStringLiteral("[CCE]\nidLote=77\n"
                                "[EVENTO001]\nchNFe=%1\ntpEvento=110111\nnProt=135260000012345\n"
                                "xJust=Pedido digitado em duplicidade\ndhEvento=16/03/2026 08:30:15\n"
                                "[EVENTO002]\nchNFe=%1\ntpEvento=111500\nnSeqEvento=2\n"
                                "[itemPedido001]\nqtdeItem=2,5\nnumItem=3\n"
                                "[EVENTO003]\nchNFe=FIM\n"
                                "[EVENTO004]\nchNFe=%1\n")
                     .arg(kChave));
    EXPECT_EQ(w.idLote, 77) << "the batch from CCE when EVENTO has none";
    ASSERT_EQ(w.Evento.size(), 2);
    const TInfEvento& a = w.Evento[0].InfEvento;
    EXPECT_EQ(a.tpEvento, E::teCancelamento);
    EXPECT_EQ(a.nSeqEvento, 1);
    EXPECT_EQ(a.versaoEvento, QStringLiteral("1.00"));
    EXPECT_EQ(a.dhEvento, QDateTime(QDate(2026, 3, 16), QTime(8, 30, 15)));
    EXPECT_EQ(a.detEvento.xJust, QStringLiteral("Pedido digitado em duplicidade"));
    EXPECT_EQ(a.detEvento.verAplic, QStringLiteral("1.0"));
    const TInfEvento& b = w.Evento[1].InfEvento;
    ASSERT_EQ(b.detEvento.itemPedido.size(), 1);
    EXPECT_EQ(b.detEvento.itemPedido[0].qtdeItem, Decimal::parse(u"2.5"));
    EXPECT_EQ(b.detEvento.itemPedido[0].numItem, 3);

    // Every event a correction letter; thousands marks either way; EPEC addressee from the one DEST section.
    TEventoNFe c;
    // The second argument forces the type: the text says 110111, a cancellation, yet the event
    // must come out as teCCe. The INI gives no conditions of use, so the 525 characters checked
    // below are the standard text filled in by the reader.
    c.LerFromIni(QStringLiteral("[EVENTO]\nidLote=5\n[EVENTO001]\nchNFe=%1\ntpEvento=110111\nxCorrecao=Texto da carta\n")
                     .arg(kChave),
                 true);
    ASSERT_EQ(c.Evento.size(), 1);
    EXPECT_EQ(c.Evento[0].InfEvento.tpEvento, E::teCCe);
    EXPECT_EQ(c.Evento[0].InfEvento.detEvento.xCondUso().size(), 525);
    TEventoNFe epec;
    // In 9.876,54 the comma marks the decimals, in 9,876.54 the point does, and both must give
    // 9876.54. No section has an idLote, so it stays 0, and the missing tpNF reads as an outgoing
    // note.
    epec.LerFromIni(QStringLiteral("[EVENTO001]\nchNFe=%1\ntpEvento=110140\nvNF=9.876,54\nvICMS=9,876.54\n"
                                   "[EVENTO002]\nchNFe=%1\ntpEvento=110140\n[DEST]\nDestUF=RJ\nDestCNPJCPF=33000167000101\n")
                        .arg(kChave));
    ASSERT_EQ(epec.Evento.size(), 2);
    EXPECT_EQ(epec.idLote, 0);
    EXPECT_EQ(epec.Evento[0].InfEvento.detEvento.vNF, Decimal::parse(u"9876.54"));
    EXPECT_EQ(epec.Evento[0].InfEvento.detEvento.vICMS, Decimal::parse(u"9876.54"));
    EXPECT_EQ(epec.Evento[1].InfEvento.detEvento.dest.UF, QStringLiteral("RJ"));
    EXPECT_EQ(epec.Evento[0].InfEvento.detEvento.tpNF, TTipoNFe::tnSaida);

    // A reform event with its item and stock sections.
    TEventoNFe r;
    // The section numbers tie the parts together: gControleEstoque001 and DFeReferenciado001
    // belong to the item of gConsumo001, and nItem=FIM in gConsumo002 closes the item list. The
    // two nItem values differ, 4 and 7, so taking one for the other would show.
    r.LerFromIni(QStringLiteral("[EVENTO001]\nchNFe=%1\ntpEvento=211120\n[gConsumo001]\nnItem=4\nvIBS=1,5\nvCBS=3\n"
                                "[gControleEstoque001]\nqConsumo=2\nuConsumo=UN\n[DFeReferenciado001]\nnItem=7\n"
                                "chaveAcesso=%1\n[gConsumo002]\nnItem=FIM\n")
                     .arg(kChave));
    ASSERT_EQ(r.Evento[0].InfEvento.detEvento.gConsumo.size(), 1);
    const TgConsumoCollectionItem& g = r.Evento[0].InfEvento.detEvento.gConsumo[0];
    EXPECT_EQ(g.nItem, 4);
    EXPECT_EQ(g.vIBS, kiv::platform::Decimal::parse(u"1.5"));
    EXPECT_EQ(g.gControleEstoque.uConsumo, QStringLiteral("UN"));
    EXPECT_EQ(g.DFeReferenciado.nItem, 7);

    struct Falho {
        const char* nome;
        QString texto;
        QString mensagem;
    };
    // The first message ends after the colon and space because an absent indAceitacao is converted
    // as an empty text. The other two separate a text that looks like a path, reported as a
    // missing file, from one that is refused as INI altogether.
    const Falho falhos[] = {
        {"succession answer without indAceitacao",
         QStringLiteral("[EVENTO001]\nchNFe=%1\ntpEvento=212110\n").arg(kChave),
         QStringLiteral("Valor string inválido para TIndAceitacao: ")},
        {"a missing file", QStringLiteral("/nao/existe/eventos.ini"),
         QStringLiteral("Arquivo: /nao/existe/eventos.ini não encontrado.")},
        {"neither INI nor a file name", QStringLiteral("<a>texto</a>"), QStringLiteral("String INI informada não é válida.")},
    };
    for (const Falho& f : falhos) {
        SCOPED_TRACE(f.nome);
        TEventoNFe x;
        // The whole message is compared, not just the fact of a failure, so a change of wording in
        // the reader must be made here too. A new TEventoNFe per row keeps one failed read from
        // affecting the next.
        EXPECT_EQ(Falha([&] { x.LerFromIni(f.texto); }), f.mensagem);
    }
}

TEST(EventoJson, EventsOfTheArrayAndTheEpecValues)
{
    TEventoNFe w;
    // Three array entries give two events, because the middle one has no infEvento and is skipped.
    // The first hides its totals in dest and has a sequence that is no number; the second has its
    // own vNF, so its dest totals must be ignored.
    w.LerFromJSON(QStringLiteral(
        R"({"envEvento":{"idLote":"12","evento":[)"
        R"({"versao":"1.00","infEvento":{"cOrgao":35,"CNPJ":"11222333000181","chNFe":"%1",)"
        R"("dhEvento":"2026-03-16T08:30:15-03:00","tpEvento":"110140","nSeqEvento":"x","detEvento":{)"
        R"("cOrgaoAutor":35,"tpAutor":"1","verAplic":"K1","vNF":0,"vICMS":0,)"
        R"("dest":{"UF":"RJ","CNPJCPF":"33000167000101","vNF":150.5,"vICMS":27,"vST":3}}}},)"
        R"({"versao":"1.00"},)"
        R"({"versao":"1.01","infEvento":{"chNFe":"%1","tpEvento":"110140","nSeqEvento":2,)"
        R"("detEvento":{"vNF":100,"vICMS":0,"dest":{"vNF":1,"vICMS":2,"vST":3}}}}]}})")
                      .arg(kChave));
    EXPECT_EQ(w.idLote, 12);
    // The versions in the array are 1.00, 1.00 and 1.01; the batch ends up with that of the last
    // entry.
    EXPECT_EQ(w.Versao, QStringLiteral("1.01"));
    ASSERT_EQ(w.Evento.size(), 2);
    const TInfEvento& a = w.Evento[0].InfEvento;
    // The text "x" cannot be converted, so the sequence falls back to 1 and the read goes on
    // without an error.
    EXPECT_EQ(a.nSeqEvento, 1);
    // The expected value has no zone and so means local time. The -03:00 of the text must be
    // dropped, not converted, or the check would fail on a machine set to another offset.
    EXPECT_EQ(a.dhEvento, QDateTime(QDate(2026, 3, 16), QTime(8, 30, 15)));
    EXPECT_EQ(a.detEvento.vNF, Decimal::parse(u"150.5"));
    EXPECT_EQ(a.detEvento.vST, Decimal::parse(u"3"));
    EXPECT_EQ(a.detEvento.dest.CNPJCPF, QStringLiteral("33000167000101"));
    const TInfEvento& b = w.Evento[1].InfEvento;
    EXPECT_EQ(b.nSeqEvento, 2);
    EXPECT_EQ(b.detEvento.vNF, Decimal::parse(u"100"));
    EXPECT_TRUE(b.detEvento.vST.isZero()) << "taken from dest only when vNF and vICMS are both 0";

    struct Falho {
        const char* nome;
        QString texto;
        QString mensagem;
    };
    // The rows follow the structure inwards: text that is not JSON-shaped, a root that is not an
    // object, a missing envEvento, a missing evento, and last a bad value deep inside an otherwise
    // complete event. Each depth has its own message.
    const Falho falhos[] = {
        {"not JSON-shaped", QStringLiteral("envEvento"), QStringLiteral("String JSON informada não é válida")},
        {"an array", QStringLiteral("[1,2]"), QStringLiteral("Objeto JSON incorreto ou inválido")},
        {"no envEvento", QStringLiteral("{\"x\":1}"), QStringLiteral("Objeto JSON incorreto. Chave \"envEvento\" não encontrada")},
        {"no evento", QStringLiteral("{\"envEvento\":{}}"), QStringLiteral("Objeto JSON incorreto. Chave \"evento\" não encontrada")},
        {"an unknown payment indicator",
         QStringLiteral(R"({"envEvento":{"evento":[{"infEvento":{"tpEvento":"110750","detEvento":{"detPag":[{"indPag":"9"}]}}}]}})"),
         QStringLiteral("Valor string inválido para TpcnIndicadorPagamento: 9")},
    };
    for (const Falho& f : falhos) {
        SCOPED_TRACE(f.nome);
        TEventoNFe x;
        EXPECT_EQ(Falha([&] { x.LerFromJSON(f.texto); }), f.mensagem);
    }
}

// An amount reads the same quoted or as a JSON number, each event's values alike.
TEST(EventoJson, AmountsQuotedOrAsNumbers)
{
    TEventoNFe w;
    // The spaces in " 27 " must be trimmed before conversion. The payment list mixes a quoted
    // 99.90 with a bare 12.35 in one array, and the bare number must still equal the exact decimal
    // 12.35, with no binary rounding left over.
    w.LerFromJSON(QStringLiteral(
        R"({"envEvento":{"evento":[)"
        R"({"infEvento":{"chNFe":"%1","tpEvento":"110140","detEvento":{"vNF":"150.50","vICMS":" 27 "}}},)"
        R"({"infEvento":{"chNFe":"%1","tpEvento":"110750","detEvento":{"detPag":[)"
        R"({"indPag":"0","tPag":"01","vPag":"99.90"},{"indPag":"0","tPag":"01","vPag":12.35}]}}},)"
        R"({"infEvento":{"chNFe":"%1","tpEvento":"111500","detEvento":{"itemPedido":[{"numItem":1,"qtdeItem":"2.5"}]}}})"
        R"(]}})")
                      .arg(kChave));
    ASSERT_EQ(w.Evento.size(), 3);
    EXPECT_EQ(w.Evento[0].InfEvento.detEvento.vNF, Decimal::parse(u"150.50"));
    EXPECT_EQ(w.Evento[0].InfEvento.detEvento.vICMS, Decimal::parse(u"27"));
    const auto& pagamentos = w.Evento[1].InfEvento.detEvento.detPag;
    ASSERT_EQ(pagamentos.size(), 2);
    EXPECT_EQ(pagamentos[0].vPag, Decimal::parse(u"99.90"));
    EXPECT_EQ(pagamentos[1].vPag, Decimal::parse(u"12.35"));
    ASSERT_EQ(w.Evento[2].InfEvento.detEvento.itemPedido.size(), 1);
    EXPECT_EQ(w.Evento[2].InfEvento.detEvento.itemPedido[0].qtdeItem, Decimal::parse(u"2.5"));
}

} // namespace
