// Event request written and read back for every event type, checked against the official event schemas;
// the reader of the other event-carrying roots; file names.
#include "NFeWebServicesTeste.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "platform/xml/XmlDocument.h"

#include <QTimeZone>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;
using kiv::platform::Decimal;

namespace {

using E = TZUDaTipoEvento;

// The reform amounts as the event carries them: exact decimals.
Decimal D(const char* t) { return Decimal::parse(QString::fromLatin1(t), QLatin1Char('.')); }

// The state, month, emission type and numeric code are fixed, so the same arguments give the same
// key. Tests rely on this to call Chave(77) once for the input and again for the expected value.
// Only the note number, series, issuer document and model vary.
QString Chave(int nNF, int serie = 1, const QString& doc = QStringLiteral("11222333000181"), int modelo = 55)
{
    return GerarChaveAcesso(35, QDateTime(QDate(2026, 3, 10), QTime(9, 0)), doc, serie, nNF, 1, 12345678, modelo);
}

// It has no zone of its own; the writer adds the offset, which is why values read back are
// compared with kLido and not with this one.
const QDateTime kQuando(QDate(2026, 3, 16), QTime(8, 30, 15));
// The same clock time read back: with the offset the event was written with (the state's, -03:00).
const QDateTime kLido(QDate(2026, 3, 16), QTime(8, 30, 15), QTimeZone(-3 * 3600));
const QString kProt = QStringLiteral("135260000012345");

// One row of the round trip: preencher fills the detail before writing, conferir checks the detail
// of a second object that was read from the written XML. A field set in preencher but not looked
// at in conferir is covered by the schemas alone.
struct Caso {
    const char* nome;
    E tipo;
    const char* envelope;   // schema of the whole batch
    const char* detalhe;    // schema of the detEvento alone
    std::function<void(TDetEvento&)> preencher;
    std::function<void(const TDetEvento&)> conferir;
};

// The three fields shared by many event details. State 35 agrees with the keys built by Chave. The
// author defaults to the issuer; events sent by the recipient or by a successor company pass
// theirs explicitly.
void Cabecalho(TDetEvento& d, TpcnTipoAutor autor = TpcnTipoAutor::taEmpresaEmitente)
{
    d.cOrgaoAutor = 35;
    d.tpAutor = autor;
    d.verAplic = QStringLiteral("Kiv-1.0");
}

// Counterpart of Cabecalho with the same default author. A row that fills another author has to
// pass it here as well, otherwise the tpAutor check fails.
void ConferirCabecalho(const TDetEvento& d, TpcnTipoAutor autor = TpcnTipoAutor::taEmpresaEmitente)
{
    EXPECT_EQ(d.cOrgaoAutor, 35);
    EXPECT_EQ(d.tpAutor, autor);
    EXPECT_EQ(d.verAplic, QStringLiteral("Kiv-1.0"));
}

// A new event type is covered by adding a row here; the test loop supplies the key, sequence,
// environment, date and signature. Rows are independent, since each one is written and read with
// fresh objects, so their order does not matter.
QList<Caso> Casos()
{
    using A = TpcnTipoAutor;
    return {
        {"correction letter", E::teCCe, "envCCe_v1.00.xsd", "e110110_v1.00.xsd",
         [](TDetEvento& d) {
             d.xCorrecao = QStringLiteral("Endereco de entrega: Rua das Acacias, 45");
             // An empty argument selects the standard conditions of use, the 525 characters
             // checked on the way back. Without this call the text would stay empty and the writer
             // would raise an alert.
             d.setxCondUso({});
         },
         [](const TDetEvento& d) {
             EXPECT_EQ(d.xCorrecao, QStringLiteral("Endereco de entrega: Rua das Acacias, 45"));
             EXPECT_EQ(d.xCondUso().size(), 525);
         }},
        {"cancellation", E::teCancelamento, "envEventoCancNFe_v1.00.xsd", "e110111_v1.00.xsd",
         [](TDetEvento& d) {
             d.nProt = kProt;
             d.xJust = QStringLiteral("Pedido digitado em duplicidade");
         },
         [](const TDetEvento& d) {
             EXPECT_EQ(d.nProt, kProt);
             EXPECT_EQ(d.xJust, QStringLiteral("Pedido digitado em duplicidade"));
         }},
        {"cancellation by substitution", E::teCancSubst, "envEventoCancSubst_v1.00.xsd", "e110112_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d);
             d.nProt = kProt;
             d.xJust = QStringLiteral("Substituida pela nota seguinte");
             // Note 501 differs from note 77, which the loop uses as the event's own key, so
             // writing or reading one key in place of the other fails the comparison.
             d.chNFeRef = Chave(501);
         },
         [](const TDetEvento& d) {
             ConferirCabecalho(d);
             EXPECT_EQ(d.chNFeRef, Chave(501));
             EXPECT_EQ(d.xJust, QStringLiteral("Substituida pela nota seguinte"));
         }},
        {"confirmation", E::teManifDestConfirmacao, "envConfRecebto_v1.00.xsd", "e210200_v1.00.xsd",
         [](TDetEvento&) {}, [](const TDetEvento&) {}},
        {"operation unknown", E::teManifDestDesconhecimento, "envConfRecebto_v1.00.xsd", "e210220_v1.00.xsd",
         [](TDetEvento& d) { d.xJust = QStringLiteral("Nao reconhecemos esta compra"); },
         [](const TDetEvento& d) { EXPECT_EQ(d.xJust, QStringLiteral("Nao reconhecemos esta compra")); }},
        {"operation not made", E::teManifDestOperNaoRealizada, "envConfRecebto_v1.00.xsd", "e210240_v1.00.xsd",
         [](TDetEvento& d) { d.xJust = QStringLiteral("Mercadoria devolvida ao transportador"); },
         [](const TDetEvento& d) { EXPECT_EQ(d.xJust, QStringLiteral("Mercadoria devolvida ao transportador")); }},
        {"EPEC of an NF-e", E::teEPECNFe, "envEPEC_v1.00.xsd", "e110140NFe_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d);
             d.dhEmi = kQuando;
             d.tpNF = TTipoNFe::tnSaida;
             d.IE = QStringLiteral("110042490114");
             d.dest.UF = QStringLiteral("RJ");
             // The punctuation is deliberate: 33.000.167/0001-01 must be written as digits only
             // and is read back as 33000167000101.
             d.dest.CNPJCPF = QStringLiteral("33.000.167/0001-01");
             // The totals are set on the detail itself, even though this event also has a dest
             // group, and the reader has to bring them back to the same place.
             d.vNF = Decimal::parse(u"1500.50");
             d.vICMS = Decimal::parse(u"270.09");
             d.vST = Decimal::parse(u"12.30");
         },
         [](const TDetEvento& d) {
             EXPECT_EQ(d.dhEmi, kLido);
             EXPECT_EQ(d.tpNF, TTipoNFe::tnSaida);
             EXPECT_EQ(d.dest.CNPJCPF, QStringLiteral("33000167000101"));
             EXPECT_EQ(d.dest.UF, QStringLiteral("RJ"));
             EXPECT_EQ(d.vNF, Decimal::parse(u"1500.50"));
             EXPECT_EQ(d.vICMS, Decimal::parse(u"270.09"));
             EXPECT_EQ(d.vST, Decimal::parse(u"12.30"));
         }},
        {"extension request", E::tePedProrrog1, "envEvento_v1.00.xsd", "e111500_v1.00.xsd",
         [](TDetEvento& d) {
             d.nProt = kProt;
             // Each item is given as quantity first, item number second. The second item has
             // number 4 at index 1, so a reader that used the position instead of numItem would be
             // caught.
             d.itemPedido << TitemPedidoCollectionItem{Decimal::parse(u"3"), 1}
                          << TitemPedidoCollectionItem{Decimal::parse(u"12.5"), 4};
         },
         [](const TDetEvento& d) {
             ASSERT_EQ(d.itemPedido.size(), 2);
             EXPECT_EQ(d.itemPedido[1].numItem, 4);
             EXPECT_EQ(d.itemPedido[1].qtdeItem, Decimal::parse(u"12.5"));
         }},
        {"cancellation of an extension request", E::teCanPedProrrog1, "envEvento_v1.00.xsd",
         "e111502_v1.00.xsd",
         [](TDetEvento& d) {
             // The cancelled request is named by its full Id: the letters ID, the type 111500, the
             // 44-digit key and the sequence as 01, 54 characters in all. It is the same pattern
             // the loop checks for the Id of a written event.
             d.idPedidoCancelado = QStringLiteral("ID111500") + Chave(1) + QStringLiteral("01");
             d.nProt = kProt;
         },
         [](const TDetEvento& d) {
             EXPECT_EQ(d.idPedidoCancelado, QStringLiteral("ID111500") + Chave(1) + QStringLiteral("01"));
         }},
        {"delivery proof", E::teComprEntregaNFe, "envEventoEntregaNFe_v1.00.xsd", "e110130_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d);
             d.dhEntrega = kQuando;
             d.nDoc = QStringLiteral("12345678909");
             d.xNome = QStringLiteral("Maria Recebedora");
             // Coordinates are doubles, not Decimal, and are compared with EXPECT_DOUBLE_EQ, which
             // allows only a few units in the last place. The written text must therefore keep all
             // six decimals.
             d.latGPS = -23.550520;
             d.longGPS = -46.633308;
             d.hashComprovante = QStringLiteral("MTIzNDU2Nzg5MDEyMzQ1Njc4OTA=");
             d.dhHashComprovante = kQuando;
         },
         [](const TDetEvento& d) {
             ConferirCabecalho(d);
             EXPECT_EQ(d.dhEntrega, kLido);
             EXPECT_DOUBLE_EQ(d.latGPS, -23.550520);
             EXPECT_DOUBLE_EQ(d.longGPS, -46.633308);
             EXPECT_EQ(d.hashComprovante, QStringLiteral("MTIzNDU2Nzg5MDEyMzQ1Njc4OTA="));
             EXPECT_EQ(d.xNome, QStringLiteral("Maria Recebedora"));
         }},
        {"cancellation of a delivery proof", E::teCancComprEntregaNFe, "envEventoCancEntregaNFe_v1.00.xsd",
         "e110131_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d);
             // An event that cancels another event carries that event's protocol in nProtEvento;
             // the cancellation of the note itself, further up, uses nProt.
             d.nProtEvento = kProt;
         },
         [](const TDetEvento& d) { EXPECT_EQ(d.nProtEvento, kProt); }},
        {"interested actor", E::teAtorInteressadoNFe, "envEventoAtorInteressado_v1.00.xsd", "e110150_v1.00.xsd",
         [](TDetEvento& d) {
             // The author is the recipient here, not the default issuer, and ConferirCabecalho
             // below is given the same value.
             Cabecalho(d, A::taEmpresaDestinataria);
             d.autXML << TautXMLCollectionItem{QStringLiteral("33000167000101")};
             d.tpAutorizacao = TAutorizacao::taPermite;
         },
         [](const TDetEvento& d) {
             ConferirCabecalho(d, A::taEmpresaDestinataria);
             ASSERT_EQ(d.autXML.size(), 1);
             EXPECT_EQ(d.autXML[0].CNPJCPF, QStringLiteral("33000167000101"));
             EXPECT_EQ(d.tpAutorizacao, TAutorizacao::taPermite);
         }},
        {"failed delivery", E::teInsucessoEntregaNFe, "envEventoInsucessoNFe_v1.00.xsd", "e110192_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d);
             d.UF = QStringLiteral("SP");
             d.dhTentativaEntrega = kQuando;
             d.nTentativa = 2;
             // This reason is the one that goes with a justification. With tmRecusa, tested
             // further down, the writer leaves xJustMotivo out even when it is filled, so changing
             // the reason here would break the check of the text.
             d.tpMotivo = TtpMotivo::tmOutro;
             d.xJustMotivo = QStringLiteral("Portaria fechada no horario combinado");
             d.hashTentativaEntrega = QStringLiteral("MTIzNDU2Nzg5MDEyMzQ1Njc4OTA=");
             d.dhHashTentativaEntrega = kQuando;
         },
         [](const TDetEvento& d) {
             // The attempt travels as 002, padded to three digits, and must come back as the
             // number 2.
             EXPECT_EQ(d.nTentativa, 2);
             EXPECT_EQ(d.tpMotivo, TtpMotivo::tmOutro);
             EXPECT_EQ(d.xJustMotivo, QStringLiteral("Portaria fechada no horario combinado"));
             EXPECT_EQ(d.dhTentativaEntrega, kLido);
         }},
        {"cancellation of a failed delivery", E::teCancInsucessoEntregaNFe, "envEventoCancInsucessoNFe_v1.00.xsd",
         "e110193_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d);
             d.nProtEvento = kProt;
         },
         [](const TDetEvento& d) { EXPECT_EQ(d.nProtEvento, kProt); }},
        {"financial reconciliation", E::teConcFinanceira, "envEventoEConf_v1.00.xsd", "e110750_v1.00.xsd",
         [](TDetEvento& d) {
             // Only the application version is set, not the whole header: the author's state and
             // type are not filled for the reconciliation or for its cancellation.
             d.verAplic = QStringLiteral("Kiv-1.0");
             TdetPagCollectionItem p;
             p.indPag = TpcnIndicadorPagamento::ipPrazo;
             p.tPag = TpcnFormaPagamento::fpCartaoCredito;
             p.vPag = Decimal::parse(u"99.90");
             // A plain date without time, so no offset comes into play and the value read back
             // equals the one written.
             p.dPag = QDate(2026, 3, 12);
             p.CNPJPag = QStringLiteral("11222333000181");
             p.UFPag = QStringLiteral("SP");
             p.cAut = QStringLiteral("A1B2C3");
             d.detPag << p;
         },
         [](const TDetEvento& d) {
             ASSERT_EQ(d.detPag.size(), 1);
             EXPECT_EQ(d.detPag[0].indPag, TpcnIndicadorPagamento::ipPrazo);
             EXPECT_EQ(d.detPag[0].tPag, TpcnFormaPagamento::fpCartaoCredito);
             EXPECT_EQ(d.detPag[0].vPag, Decimal::parse(u"99.90"));
             EXPECT_EQ(d.detPag[0].dPag, QDate(2026, 3, 12));
             EXPECT_EQ(d.detPag[0].cAut, QStringLiteral("A1B2C3"));
         }},
        {"cancellation of a reconciliation", E::teCancConcFinanceira, "envEventoCancEConf_v1.00.xsd",
         "e110751_v1.00.xsd",
         [](TDetEvento& d) {
             d.verAplic = QStringLiteral("Kiv-1.0");
             d.nProtEvento = kProt;
         },
         [](const TDetEvento& d) { EXPECT_EQ(d.nProtEvento, kProt); }},
        {"generic cancellation", E::teCancGenerico, "envEvento_v1.00.xsd", "e110001_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d);
             // The code of the event type being cancelled, kept as text and not as an enum value;
             // nProtEvento next to it names the protocol of that event.
             d.tpEventoAut = QStringLiteral("211120");
             d.nProtEvento = kProt;
         },
         [](const TDetEvento& d) {
             EXPECT_EQ(d.tpEventoAut, QStringLiteral("211120"));
             EXPECT_EQ(d.nProtEvento, kProt);
         }},
        {"payment proof", E::tePagIntegLibCredPresAdq, "envEvento_v1.00.xsd", "e112110_v1.00.xsd",
         [](TDetEvento& d) { Cabecalho(d); }, [](const TDetEvento& d) { ConferirCabecalho(d); }},
        {"ALC/ZFM import", E::teImporALCZFM, "envEvento_v1.00.xsd", "e112120_v1.00 .xsd",
         [](TDetEvento& d) {
             Cabecalho(d);
             TgConsumoZFMCollectionItem it;
             it.nItem = 1;
             it.vIBS = D("10.5");
             it.vCBS = D("20.25");
             // Quantity first, then unit. The quantity 3.5 differs from the item's 10.5 and 20.25,
             // so amounts put in the wrong element show up.
             it.gControleEstoque = {D("3.5"), QStringLiteral("UN")};
             d.gConsumoZFM << it;
         },
         [](const TDetEvento& d) {
             ASSERT_EQ(d.gConsumoZFM.size(), 1);
             EXPECT_EQ(d.gConsumoZFM[0].vCBS, D("20.25"));
             EXPECT_EQ(d.gConsumoZFM[0].gControleEstoque.qtde, D("3.5"));
             EXPECT_EQ(d.gConsumoZFM[0].gControleEstoque.unidade, QStringLiteral("UN"));
         }},
        {"perished in the supplier's transport", E::tePerecPerdaRouboFurtoTranspContratFornec,
         "envEvento_v1.00.xsd", "e112130_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d);
             TgPerecimentoFornCollectionItem it;
             it.nItem = 1;
             it.vIBS = 1;
             it.vCBS = 2;
             // Mind the order: after quantity and unit comes vCBS, then vIBS, the reverse of the
             // assignments to the item just above. The checks expect 7.5 for CBS and 6.25 for IBS;
             // swapping the two here compiles without a warning.
             it.gControleEstoque = {4, QStringLiteral("KG"), D("7.5"), D("6.25")};
             d.gPerecimentoForn << it;
         },
         [](const TDetEvento& d) {
             ASSERT_EQ(d.gPerecimentoForn.size(), 1);
             EXPECT_EQ(d.gPerecimentoForn[0].vIBS, D("1"));
             EXPECT_EQ(d.gPerecimentoForn[0].gControleEstoque.vCBS, D("7.5"));
             EXPECT_EQ(d.gPerecimentoForn[0].gControleEstoque.vIBS, D("6.25"));
         }},
        {"supply not made", E::teFornecNaoRealizPagAntec, "envEvento_v1.00.xsd", "e112140_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d);
             TgItemNaoFornecidoCollectionItem it;
             it.nItem = 1;
             it.gControleEstoque = {2, QStringLiteral("CX")};
             d.gItemNaoFornecido << it;
         },
         [](const TDetEvento& d) {
             ASSERT_EQ(d.gItemNaoFornecido.size(), 1);
             EXPECT_EQ(d.gItemNaoFornecido[0].gControleEstoque.uNaoFornecida, QStringLiteral("CX"));
         }},
        {"new delivery date", E::teAtualizacaoDataPrevisaoEntrega, "envEvento_v1.00.xsd", "e112150_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d);
             d.dPrevEntrega = QDate(2026, 4, 2);
         },
         [](const TDetEvento& d) { EXPECT_EQ(d.dPrevEntrega, QDate(2026, 4, 2)); }},
        {"presumed credit", E::teSolicApropCredPres, "envEvento_v1.00.xsd", "e211110_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d);
             TgCredPresCollectionItem it;
             it.nItem = 1;
             it.vBC = 1000;
             // Each group holds code, percentage and value, consistent with the base of 1000: 1.5
             // % gives 15 for IBS and 2.25 % gives 22.5 for CBS.
             it.gIBS = {TcCredPres::cp03, D("1.5"), 15};
             it.gCBS = {TcCredPres::cp13, D("2.25"), D("22.5")};
             d.gCredPres << it;
             // The second item has neither credit group. It must still pass the schema, and its
             // code must read back as cpNenhum instead of repeating that of the first item.
             TgCredPresCollectionItem so;
             so.nItem = 2;
             so.vBC = 50;
             d.gCredPres << so;
         },
         [](const TDetEvento& d) {
             ASSERT_EQ(d.gCredPres.size(), 2);
             EXPECT_EQ(d.gCredPres[0].gIBS.cCredPres, TcCredPres::cp03);
             EXPECT_EQ(d.gCredPres[0].gCBS.cCredPres, TcCredPres::cp13);
             EXPECT_EQ(d.gCredPres[0].gCBS.pCredPres, D("2.25"));
             EXPECT_EQ(d.gCredPres[0].gIBS.vCredPres, D("15"));
             EXPECT_EQ(d.gCredPres[1].gIBS.cCredPres, TcCredPres::cpNenhum);
             EXPECT_EQ(d.gCredPres[1].vBC, D("50"));
         }},
        {"personal consumption", E::teDestItemConsPessoal, "envEvento_v1.00.xsd", "e211120_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d);
             // Values grow with i so that items can be told apart. The third has IBS 3, CBS 6,
             // quantity 1.25 * 3 = 3.75 and refers to item 3 of note 903. Checking the last one
             // shows that the order holds and that each item keeps its own stock and reference
             // groups.
             for (int i = 1; i <= 3; ++i) {
                 TgConsumoCollectionItem it;
                 it.nItem = i;
                 it.vIBS = i;
                 it.vCBS = 2 * i;
                 it.gControleEstoque = {D("1.25") * i, QStringLiteral("UN")};
                 it.DFeReferenciado = {Chave(900 + i), i};
                 d.gConsumo << it;
             }
         },
         [](const TDetEvento& d) {
             ASSERT_EQ(d.gConsumo.size(), 3);
             EXPECT_EQ(d.gConsumo[2].nItem, 3);
             EXPECT_EQ(d.gConsumo[2].gControleEstoque.qConsumo, D("3.75"));
             EXPECT_EQ(d.gConsumo[2].DFeReferenciado.chaveAcesso, Chave(903));
             EXPECT_EQ(d.gConsumo[2].DFeReferenciado.nItem, 3);
         }},
        {"perished in the acquirer's transport", E::tePerecPerdaRouboFurtoTranspContratAqu, "envEvento_v1.00.xsd",
         "e211124_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d, A::taEmpresaDestinataria);
             TgPerecimentoCollectionItem it;
             it.nItem = 1;
             // Unlike the event for the supplier's transport, this one has no tax amounts: stock
             // control is just quantity and unit, and the item's IBS and CBS are not set.
             it.gControleEstoque = {9, QStringLiteral("L")};
             d.gPerecimento << it;
         },
         [](const TDetEvento& d) {
             ASSERT_EQ(d.gPerecimento.size(), 1);
             EXPECT_EQ(d.gPerecimento[0].gControleEstoque.qPerecimento, D("9"));
         }},
        {"debit accepted", E::teAceiteDebitoApuracaoNotaCredito, "envEvento_v1.00.xsd", "e211128_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d, A::taEmpresaDestinataria);
             d.indAceitacao = TIndAceitacao::iaAceite;
         },
         [](const TDetEvento& d) { EXPECT_EQ(d.indAceitacao, TIndAceitacao::iaAceite); }},
        {"immobilised item", E::teImobilizacaoItem, "envEvento_v1.00.xsd", "e211130_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d, A::taEmpresaDestinataria);
             TgImobilizacaoCollectionItem it;
             it.nItem = 1;
             it.gControleEstoque = {1, QStringLiteral("UN")};
             d.gImobilizacao << it;
         },
         [](const TDetEvento& d) { ASSERT_EQ(d.gImobilizacao.size(), 1); }},
        {"fuel credit", E::teSolicApropCredCombustivel, "envEvento_v1.00.xsd", "e211140_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d, A::taEmpresaDestinataria);
             TgConsumoCombCollectionItem it;
             it.nItem = 1;
             it.vIBS = 3;
             it.vCBS = 4;
             it.gControleEstoque = {500, QStringLiteral("L")};
             d.gConsumoComb << it;
         },
         [](const TDetEvento& d) {
             ASSERT_EQ(d.gConsumoComb.size(), 1);
             EXPECT_EQ(d.gConsumoComb[0].gControleEstoque.uComb, QStringLiteral("L"));
         }},
        {"credit for goods and services", E::teSolicApropCredBensServicos, "envEvento_v1.00.xsd", "e211150_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d, A::taEmpresaDestinataria);
             // The values are item number, IBS credit and CBS credit, in that order; vCredCBS is
             // checked against the last one, 56.78.
             d.gCredito << TgCreditoCollectionItem{1, D("12.34"), D("56.78")};
         },
         [](const TDetEvento& d) {
             ASSERT_EQ(d.gCredito.size(), 1);
             EXPECT_EQ(d.gCredito[0].vCredCBS, D("56.78"));
         }},
        {"IBS transfer in a succession", E::teManifPedTransfCredIBSSucessao, "envEvento_v1.00.xsd",
         "e212110_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d, A::taEmpresaSucessora);
             d.indAceitacao = TIndAceitacao::iaAceite;
         },
         [](const TDetEvento& d) { EXPECT_EQ(d.indAceitacao, TIndAceitacao::iaAceite); }},
        {"CBS transfer in a succession", E::teManifPedTransfCredCBSSucessao, "envEvento_v1.00.xsd",
         "e212120_v1.00.xsd",
         [](TDetEvento& d) {
             Cabecalho(d, A::taEmpresaSucessora);
             // The refusal is used here, while the other events with indAceitacao send an
             // acceptance, so both answers go through writer and reader.
             d.indAceitacao = TIndAceitacao::iaNaoAceite;
         },
         [](const TDetEvento& d) { EXPECT_EQ(d.indAceitacao, TIndAceitacao::iaNaoAceite); }},
    };
}

// The detEvento of a batch as a document of its own, the way the detail schemas expect it.
QString Detalhe(const QString& lote)
{
    // Takes the detail out of the batch so that it can be checked against its own schema. The
    // batch written by the calling test holds a single event, so following the first element of
    // each name leads to the right detEvento.
    const auto doc = kiv::platform::xml::XmlDocument::parse(lote);
    const auto det = doc.root()
                         .childByLocalName(QStringLiteral("evento"))
                         .childByLocalName(QStringLiteral("infEvento"))
                         .childByLocalName(QStringLiteral("detEvento"));
    QString xml = QString::fromUtf8(kiv::platform::xml::XmlDocument::elementToXml(det));
    // In the batch the namespace is inherited from an outer element, and the cut-out piece does
    // not carry it, so it is added here. The search text ends in a space and thus relies on
    // detEvento having an attribute; without one nothing would be replaced and validation would
    // fail.
    return xml.replace(QStringLiteral("<detEvento "),
                       QStringLiteral("<detEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" "));
}

// Fixed fields for the Signature block of every event in the round trip. Schema validation looks
// at the shape of the block and not at whether it matches the content, so no key or certificate is
// needed in this test.
TSignature AssinaturaDeForma()
{
    TSignature s;
    s.URI = QStringLiteral("#ID");
    s.DigestValue = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    s.SignatureValue = QStringLiteral("AAAA");
    s.X509Certificate = QStringLiteral("AAAA");
    return s;
}

// For every row of Casos the event is filled, written and checked against two schemas, then read
// by a second object and compared. Using a separate object for reading ensures that the values
// come from the XML and not from what was set before writing.
TEST(EventoXml, EveryTypeIsWrittenToItsSchemaAndReadBack)
{
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.nome);
        TEventoNFe w;
        w.idLote = 42;
        // The offset has to come out as -03:00 whatever zone the machine is set to, because the
        // check on dhEvento below compares the literal text. This mode must be set before
        // GerarXml.
        w.TimeZoneConf.setModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
        TInfEventoCollectionItem& item = w.New();
        TInfEvento& e = item.InfEvento;
        // CNPJ and cOrgao are left unset on purpose. The checks on the event read back expect
        // 11222333000181 and 35, which the writer has to derive from the key.
        e.tpEvento = c.tipo;
        e.chNFe = Chave(77);
        e.nSeqEvento = 1;
        e.tpAmb = TZUDaTipoAmbiente::taHomologacao;
        e.dhEvento = kQuando;
        c.preencher(e.detEvento);
        // The signature is attached before GerarXml because it has to be part of the XML that is
        // validated and read back.
        item.signature = AssinaturaDeForma();
        w.GerarXml();

        // ErrosContraEsquema returns the errors as text, so an empty result means valid and a
        // failed check prints what the schema rejected. An empty and a null QString compare equal.
        EXPECT_EQ(ErrosContraEsquema(w.XmlEnvio, QString::fromLatin1(c.envelope)), QString());
        EXPECT_EQ(ErrosContraEsquema(Detalhe(w.XmlEnvio), QString::fromLatin1(c.detalhe)), QString());
        EXPECT_TRUE(w.XmlEnvio.contains(QStringLiteral("<dhEvento>2026-03-16T08:30:15-03:00</dhEvento>")));

        TEventoNFe r;
        EXPECT_TRUE(r.LerXMLFromString(w.XmlEnvio));
        ASSERT_EQ(r.Evento.size(), 1);
        const TInfEvento& lido = r.Evento.first().InfEvento;
        // The item keeps the complete text it was read from, here the whole batch, not just its
        // own evento element.
        EXPECT_EQ(r.Evento.first().XML, w.XmlEnvio);
        // Expected Id: ID, the six-digit type, the key and the sequence padded to two digits. For
        // the cancellation of note 77 that is ID110111, then the 44 digits, then 01.
        EXPECT_EQ(lido.id, QStringLiteral("ID") + TipoEventoToCodigo(c.tipo) + Chave(77) + QStringLiteral("01"));
        EXPECT_EQ(lido.tpEvento, c.tipo);
        EXPECT_EQ(lido.chNFe, Chave(77));
        EXPECT_EQ(lido.cOrgao(), 35);
        EXPECT_EQ(lido.CNPJ, QStringLiteral("11222333000181"));
        EXPECT_EQ(lido.tpAmb, TZUDaTipoAmbiente::taHomologacao);
        EXPECT_EQ(lido.dhEvento, kLido);
        EXPECT_EQ(lido.nSeqEvento, 1);
        EXPECT_EQ(lido.versaoEvento, QStringLiteral("1.00"));
        c.conferir(lido.detEvento);
    }
}

// The author of an event is written as CNPJ or CPF depending on the key and the type. The rows
// cover a given document, one taken from the key, and the series of individuals; what follows the
// table looks at the limits of the Id.
TEST(EventoXml, AuthorDocumentAndIdRules)
{
    struct CasoDoc {
        const char* nome;
        E tipo;
        QString chave;
        QString cnpj;
        const char* esperado;
    };
    // The issuer field of the key has 14 positions, so an 11-digit CPF stands there with three
    // leading zeros. For series 920 the writer must strip them and emit a CPF element; a
    // manifestation keeps all 14 digits in a CNPJ element.
    const QString cpfNaChave = QStringLiteral("00012345678909");
    const CasoDoc casos[] = {
        {"written with punctuation", E::teCCe, Chave(1), QStringLiteral("11.222.333/0001-81"),
         "<CNPJ>11222333000181</CNPJ>"},
        {"taken from the key", E::teCCe, Chave(1), {}, "<CNPJ>11222333000181</CNPJ>"},
        {"an individual's series: the CPF from the key", E::teCancelamento, Chave(1, 920, cpfNaChave), {},
         "<CPF>12345678909</CPF>"},
        {"an individual's series: a padded CPF given as CNPJ", E::teCancelamento, Chave(1, 920, cpfNaChave),
         cpfNaChave, "<CPF>12345678909</CPF>"},
        {"a manifestation keeps the CNPJ element", E::teManifDestCiencia, Chave(1, 920, cpfNaChave), cpfNaChave,
         "<CNPJ>00012345678909</CNPJ>"},
    };
    for (const CasoDoc& c : casos) {
        SCOPED_TRACE(c.nome);
        TEventoNFe w;
        TInfEvento& e = w.New().InfEvento;
        e.tpEvento = c.tipo;
        e.chNFe = c.chave;
        e.CNPJ = c.cnpj;
        e.nSeqEvento = 1;
        w.GerarXml();
        EXPECT_TRUE(w.XmlEnvio.contains(QString::fromLatin1(c.esperado))) << w.XmlEnvio.toStdString();
    }

    // Sequence 100 still makes an Id without alert; a key with its letters keeps them in chNFe only.
    TEventoNFe w;
    TInfEvento& e = w.New().InfEvento;
    e.tpEvento = E::teCCe;
    e.chNFe = QStringLiteral("NFe") + Chave(5);
    // Two digits are the minimum, not a limit: 100 is written in full, making an Id of 55
    // characters instead of 54. The check at the end makes sure that no alert about the Id
    // results.
    e.nSeqEvento = 100;
    e.detEvento.xCorrecao = QStringLiteral("Correcao do endereco de entrega");
    e.detEvento.setxCondUso({});
    w.GerarXml();
    // GerarXml stores the Id in the record, so it can be read only after generation. The letters
    // NFe are removed for the Id but stay in chNFe, whose 47 characters then cause the "Tamanho
    // maior" alert.
    EXPECT_EQ(e.id, QStringLiteral("ID110110") + Chave(5) + QStringLiteral("100"));
    EXPECT_TRUE(w.XmlEnvio.contains(QStringLiteral("<chNFe>NFe") + Chave(5)));
    EXPECT_TRUE(w.Alertas().filter(QStringLiteral("ID de Evento")).isEmpty());
    EXPECT_FALSE(w.Alertas().filter(QStringLiteral("chNFe")).filter(QStringLiteral("Tamanho maior")).isEmpty());
}

// The writer does not refuse doubtful content: it writes what it was given and records alerts.
// These cases therefore check the XML and the list of alerts side by side, each with its own
// TEventoNFe so that alerts do not mix.
TEST(EventoXml, WriterAlertsAndOptionalParts)
{
    // Failed delivery with a reason other than "other": no justification, the attempt padded to three digits.
    TEventoNFe w;
    TInfEvento& e = w.New().InfEvento;
    e.tpEvento = E::teInsucessoEntregaNFe;
    e.chNFe = Chave(1);
    e.nSeqEvento = 1;
    e.detEvento.tpMotivo = TtpMotivo::tmRecusa;
    // Filled although the reason is a refusal; the text must not reach the XML.
    e.detEvento.xJustMotivo = QStringLiteral("Nao deve aparecer no pedido enviado");
    e.detEvento.nTentativa = 2;
    w.GerarXml();
    EXPECT_FALSE(w.XmlEnvio.contains(QStringLiteral("xJustMotivo")));
    EXPECT_TRUE(w.XmlEnvio.contains(QStringLiteral("<nTentativa>002</nTentativa>")));

    // 21 events: all written, one alert for the batch.
    TEventoNFe lote;
    // One more than the limit of 20. Notes 1 to 21 give different keys, and the excess must
    // neither drop an event nor raise an alert per event.
    for (int i = 1; i <= 21; ++i) {
        TInfEvento& m = lote.New().InfEvento;
        m.tpEvento = E::teManifDestCiencia;
        m.chNFe = Chave(i);
        m.nSeqEvento = 1;
    }
    lote.GerarXml();
    // The space after the name restricts the count to opening tags with attributes, one per event.
    EXPECT_EQ(lote.XmlEnvio.count(QLatin1String("<evento ")), 21);
    EXPECT_EQ(lote.Alertas().filter(QStringLiteral("Máximo 20")).size(), 1);

    // A correction letter whose conditions were never assigned: empty element and an alert.
    TEventoNFe cce;
    TInfEvento& c = cce.New().InfEvento;
    c.tpEvento = E::teCCe;
    c.chNFe = Chave(1);
    c.nSeqEvento = 1;
    c.detEvento.xCorrecao = QStringLiteral("Correcao do endereco de entrega");
    cce.GerarXml();
    // Both spellings of an empty element are accepted, since XML treats them as the same.
    EXPECT_TRUE(cce.XmlEnvio.contains(QStringLiteral("<xCondUso/>")) || cce.XmlEnvio.contains(QStringLiteral("<xCondUso></xCondUso>")));
    EXPECT_FALSE(cce.Alertas().filter(QStringLiteral("xCondUso")).isEmpty());

    // EPEC of an NFC-e without recipient UF: no dest, the totals straight in detEvento.
    TEventoNFe epec;
    TInfEvento& p = epec.New().InfEvento;
    p.tpEvento = E::teEPECNFe;
    // Model 65 makes this the key of an NFC-e. The recipient's UF stays empty, and that is the
    // condition under which the dest group is left out.
    p.chNFe = Chave(1, 1, QStringLiteral("11222333000181"), 65);
    p.nSeqEvento = 1;
    p.detEvento.vNF = Decimal::parse(u"10");
    epec.GerarXml();
    EXPECT_FALSE(epec.XmlEnvio.contains(QStringLiteral("<dest>")));
    // The closing tag directly after vICMS shows that no vST is written here. The unset ICMS
    // appears as 0.00 instead of being omitted, and the amount 10 gets two decimals.
    EXPECT_TRUE(epec.XmlEnvio.contains(QStringLiteral("<vNF>10.00</vNF><vICMS>0.00</vICMS></detEvento>")));

    // 991 credit items: all written and one limit alert.
    TEventoNFe cred;
    TInfEvento& g = cred.New().InfEvento;
    g.tpEvento = E::teSolicApropCredBensServicos;
    g.chNFe = Chave(1);
    g.nSeqEvento = 1;
    for (int i = 1; i <= 991; ++i)
        g.detEvento.gCredito << TgCreditoCollectionItem{i, 1, 1};
    cred.GerarXml();
    // The excess over 990 is reported but not cut off: all 991 items are in the XML. The alert
    // must be a single one and must name the group, hence the size check before first() is used.
    EXPECT_EQ(cred.XmlEnvio.count(QLatin1String("<gCredito ")), 991);
    const QStringList limite = cred.Alertas().filter(QStringLiteral("Máximo 990"));
    ASSERT_EQ(limite.size(), 1);
    EXPECT_TRUE(limite.first().contains(QLatin1String("gCredito")));
    // The reform texts keep their accents, also in the next generation of the same writer.
    EXPECT_TRUE(cred.XmlEnvio.contains(QStringLiteral("Solicitação de Apropriação")));
}

// Checks the records alone, without writing or reading XML: the state derived from the key, the
// conditions of use and the texts per event type.
TEST(EventoXml, RecordRules)
{
    TInfEvento e;
    EXPECT_EQ(e.cOrgao(), 0);
    e.chNFe = Chave(1);
    // While cOrgao has not been set it comes from the first two characters of the key, here 35. An
    // empty key, or one starting with the letters NFe, gives 0. A value set explicitly, such as
    // 91, wins over the key.
    EXPECT_EQ(e.cOrgao(), 35);
    e.chNFe = QStringLiteral("NFe") + Chave(1);
    EXPECT_EQ(e.cOrgao(), 0);
    e.setcOrgao(91);
    EXPECT_EQ(e.cOrgao(), 91);

    TDetEvento d;
    EXPECT_TRUE(d.xCondUso().isEmpty());
    // A text that is not empty is stored as given; the standard conditions come only from an empty
    // argument.
    d.setxCondUso(QStringLiteral("outro texto"));
    EXPECT_EQ(d.xCondUso(), QStringLiteral("outro texto"));

    struct CasoTexto {
        E tipo;
        const char* codigo;
        const char* desc;
        const char* exibicao;
    };
    // Two types share the code 110112, so the code alone does not identify the type. The last two
    // columns also differ in places: desc is the text DescEvento returns, exibicao the one for
    // display, which falls back to "Não Definido" for types without an entry.
    const CasoTexto textos[] = {
        {E::teCancSubst, "110112", "Cancelamento por substituicao", "Cancelamento por substituicao"},
        {E::teEncerramento, "110112", "Encerramento", "ENCERRAMENTO"},
        {E::teCTeAutorizado, "000000", "CT-e Autorizado", "CT-e Autorizado"},
        {E::teCancGenerico, "110001", "Cancelamento de Evento", "Evento de Cancelamento"},
        {E::teAtualizacaoDataPrevisaoEntrega, "112150", "Atualização da Data de Previsão de Entrega", "Não Definido"},
        {E::teNaoMapeado, "-99999", "", "Não Definido"},
    };
    for (const CasoTexto& t : textos) {
        TInfEvento r;
        r.tpEvento = t.tipo;
        EXPECT_EQ(r.TipoEvento(), QString::fromLatin1(t.codigo));
        EXPECT_EQ(r.DescEvento(), QString::fromUtf8(t.desc));
        EXPECT_EQ(TInfEvento::DescricaoTipoEvento(t.tipo), QString::fromUtf8(t.exibicao));
    }
}

// The first names are built from the batch number and need no event; the one for the interested
// actor takes the key of the event in the list. Types without a file name raise an exception
// instead of returning an empty name.
TEST(EventoXml, FileNames)
{
    TEventoNFe w;
    w.idLote = 42;
    EXPECT_EQ(w.ObterNomeArquivo(E::teCCe), QStringLiteral("42-cce.xml"));
    EXPECT_EQ(w.ObterNomeArquivo(E::teCancSubst), QStringLiteral("42-can-eve.xml"));
    EXPECT_EQ(w.ObterNomeArquivo(E::teManifDestCiencia), QStringLiteral("42-man-des.xml"));
    EXPECT_THROW((void)w.ObterNomeArquivo(E::teEPECNFe), EventoException);
    // Added only now because the name checked next is built from an event's key, while the names
    // above had to work with an empty list.
    w.New().InfEvento.chNFe = Chave(3);
    EXPECT_EQ(w.ObterNomeArquivo(E::teAtorInteressadoNFe), Chave(3) + QStringLiteral("-ator-inter.xml"));
    // Written as try and catch because the message is checked too; ADD_FAILURE reports the case in
    // which nothing is thrown.
    try {
        (void)w.ObterNomeArquivo(E::teInsucessoEntregaNFe);
        ADD_FAILURE() << "no name for a failed delivery";
    } catch (const EventoException& ex) {
        EXPECT_EQ(ex.message(), QStringLiteral("Obter nome do arquivo de Evento não Implementado!"));
    }
}

// Namespace for the root elements below. The fragments built by the next two functions carry none
// and take it from the root they are placed in. Some documents are read without any namespace, so
// the reader must not depend on it.
const QString kNs = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

// One event result as the tax authority returns it. The extra text goes inside infEvento, after
// nProt. All arguments are passed in one arg() call, which replaces in a single pass, so percent
// signs in an inserted text are not taken for further placeholders.
QString InfRet(const QString& chave, const char* tipo, int cStat, const QString& extra = {})
{
    return QStringLiteral("<retEvento versao=\"1.00\"><infEvento Id=\"ID%1\"><tpAmb>2</tpAmb><verAplic>SP-1</verAplic>"
                          "<cOrgao>35</cOrgao><cStat>%2</cStat><xMotivo>Evento registrado</xMotivo><chNFe>%3</chNFe>"
                          "<tpEvento>%4</tpEvento><nSeqEvento>1</nSeqEvento><CPFDest>12345678909</CPFDest>"
                          "<dhRegEvento>2026-03-16T08:31:00-03:00</dhRegEvento><nProt>135260000099999</nProt>%5"
                          "</infEvento></retEvento>")
        .arg(QStringLiteral("135260000099999"), QString::number(cStat), chave, QString::fromLatin1(tipo), extra);
}

QString EventoCancelamento(const QString& chave, const QString& assinatura = {})
{
    // The sequence 01 is passed as %4 because writing it after %1 would give %101, which Qt reads
    // as placeholder %10 followed by a 1. The signature goes after infEvento, as its sibling.
    return QStringLiteral("<evento versao=\"1.00\"><infEvento Id=\"ID110111%1%4\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"
                          "<CNPJ>11222333000181</CNPJ><chNFe>%1</chNFe><dhEvento>2026-03-16T08:30:15-03:00</dhEvento>"
                          "<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento>"
                          "<detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento><nProt>%2</nProt>"
                          "<xJust>Pedido digitado em duplicidade</xJust></detEvento></infEvento>%3</evento>")
        .arg(chave, kProt, assinatura, QStringLiteral("01"));
}

// LerXml accepts several root elements and fills different parts of the same record: a reply fills
// the batch status and the results, an event or request fills InfEvento, and a stored document
// fills both. Each root gets a new object, so that fields left untouched can be checked as well.
TEST(EventoXml, ReaderOfEveryRoot)
{
    const QString a = Chave(1);
    const QString b = Chave(2);
    // Two pending keys, the second surrounded by spaces, which the reader has to trim for
    // ChavePend to equal the key.
    const QString pend = QStringLiteral("<chNFePend>%1</chNFePend><chNFePend> %2 </chNFePend>").arg(a, b);

    // A reply with two results, one without infEvento; the batch's empty tpAmb leaves the value unchanged.
    TRetEventoNFe ret;
    ret.tpAmb = TZUDaTipoAmbiente::taHomologacao;
    // Three retEvento elements give two results, because the one in the middle has no infEvento.
    // The batch status 128 must stay apart from the results' own 135 and 573.
    ret.XmlRetorno = QStringLiteral("<retEnvEvento versao=\"1.00\" xmlns=\"%1\"><idLote>42</idLote><tpAmb></tpAmb>"
                                    "<verAplic>SP-1</verAplic><cOrgao>35</cOrgao><cStat>128</cStat>"
                                    "<xMotivo>Lote de Evento Processado</xMotivo>%2<retEvento versao=\"1.00\"/>%3"
                                    "</retEnvEvento>")
                         .arg(kNs, InfRet(a, "110111", 135, pend), InfRet(b, "110110", 573));
    EXPECT_TRUE(ret.LerXml());
    EXPECT_EQ(ret.idLote, 42);
    EXPECT_EQ(ret.tpAmb, TZUDaTipoAmbiente::taHomologacao);
    EXPECT_EQ(ret.cStat, 128);
    ASSERT_EQ(ret.retEvento.size(), 2);
    EXPECT_EQ(ret.retEvento[0].tpEvento, E::teCancelamento);
    // The result carries CPFDest, but the record has one field for both documents, so the CPF
    // arrives in CNPJDest.
    EXPECT_EQ(ret.retEvento[0].CNPJDest, QStringLiteral("12345678909"));
    ASSERT_EQ(ret.retEvento[0].chNFePend.size(), 2);
    EXPECT_EQ(ret.retEvento[0].chNFePend[1].ChavePend, b);
    EXPECT_TRUE(ret.retEvento[0].XML.contains(a));
    // Key b does occur in the first result, as a pending key. Searching for it with the closing
    // chNFe tag checks that the second result's text was not included.
    EXPECT_FALSE(ret.retEvento[0].XML.contains(b + QStringLiteral("</chNFe>")));
    EXPECT_EQ(ret.retEvento[1].cStat, 573);
    EXPECT_TRUE(ret.retEvento[1].chNFePend.isEmpty());
    // A reply contains results but no event, so the event record keeps its initial type.
    EXPECT_EQ(ret.InfEvento.tpEvento, E::teNaoMapeado);

    // A stored cancellation: the event, one result, no batch status.
    TRetEventoNFe proc;
    proc.XmlRetorno = QStringLiteral("<procEventoNFe versao=\"1.00\" xmlns=\"%1\">%2%3</procEventoNFe>")
                          .arg(kNs, EventoCancelamento(a), InfRet(a, "110111", 135));
    EXPECT_TRUE(proc.LerXml());
    EXPECT_EQ(proc.versao, QStringLiteral("1.00"));
    EXPECT_EQ(proc.InfEvento.tpEvento, E::teCancelamento);
    EXPECT_EQ(proc.InfEvento.id, QStringLiteral("ID110111") + a + QStringLiteral("01"));
    EXPECT_EQ(proc.InfEvento.detEvento.nProt, kProt);
    EXPECT_EQ(proc.InfEvento.detEvento.xJust, QStringLiteral("Pedido digitado em duplicidade"));
    EXPECT_EQ(proc.retEvento.size(), 1);
    // The 135 belongs to the single result; without a batch reply the outer status stays 0.
    EXPECT_EQ(proc.cStat, 0);

    // The distribution wrapper: versao ends as the wrapper's own.
    TRetEventoNFe dfe;
    // The element procEventoNFe appears twice, as a wrapper and as the document inside it. The
    // versions differ, 1.01 outside and 1.00 inside, to show which one remains.
    dfe.XmlRetorno = QStringLiteral("<NFeDFe versao=\"1.01\"><procEventoNFe><procEventoNFe versao=\"1.00\" xmlns=\"%1\">"
                                    "%2%3</procEventoNFe></procEventoNFe></NFeDFe>")
                         .arg(kNs, EventoCancelamento(a), InfRet(a, "110111", 135));
    EXPECT_TRUE(dfe.LerXml());
    EXPECT_EQ(dfe.versao, QStringLiteral("1.01"));
    EXPECT_EQ(dfe.InfEvento.chNFe, a);

    // A bare signed event fills the signature; a request is read from its first event only.
    TRetEventoNFe ev;
    ev.XmlRetorno = EventoCancelamento(
        a, QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#ID1\">"
                          "<DigestValue>ZGln</DigestValue></Reference></SignedInfo><SignatureValue>c2ln</SignatureValue>"
                          "</Signature>"));
    EXPECT_TRUE(ev.LerXml());
    EXPECT_EQ(ev.signature.URI, QStringLiteral("#ID1"));
    EXPECT_EQ(ev.signature.DigestValue, QStringLiteral("ZGln"));
    TRetEventoNFe env;
    env.XmlRetorno = QStringLiteral("<envEvento versao=\"1.00\" xmlns=\"%1\"><idLote>1</idLote>%2%3</envEvento>")
                         .arg(kNs, EventoCancelamento(a), EventoCancelamento(b));
    EXPECT_TRUE(env.LerXml());
    EXPECT_EQ(env.InfEvento.chNFe, a);
    EXPECT_TRUE(env.retEvento.isEmpty());

    struct CasoFalho {
        const char* nome;
        QString xml;
        bool resultado;
    };
    // Bad values inside an event, such as an unknown indPag, lead to false and not to an exception
    // as in the INI and JSON readers. An unknown root is no failure: the result is true, but
    // nothing is read.
    const CasoFalho falhos[] = {
        {"empty text", {}, false},
        {"not XML", QStringLiteral("<retEnvEvento><cStat>"), false},
        {"procEventoNFe without evento", QStringLiteral("<procEventoNFe versao=\"1.00\"/>"), false},
        {"NFeDFe without the nested document", QStringLiteral("<NFeDFe><procEventoNFe/></NFeDFe>"), false},
        {"another root", QStringLiteral("<nfeProc versao=\"4.00\"><cStat>100</cStat></nfeProc>"), true},
        {"an acceptance without indAceitacao",
         QStringLiteral("<evento><infEvento><tpEvento>211128</tpEvento><detEvento><cOrgaoAutor>35</cOrgaoAutor>"
                        "</detEvento></infEvento></evento>"),
         false},
        {"a payment with an unknown indPag",
         QStringLiteral("<evento><infEvento><tpEvento>110750</tpEvento><detEvento><detPag><indPag>7</indPag>"
                        "</detPag></detEvento></infEvento></evento>"),
         false},
    };
    for (const CasoFalho& c : falhos) {
        SCOPED_TRACE(c.nome);
        TRetEventoNFe r;
        r.XmlRetorno = c.xml;
        EXPECT_EQ(r.LerXml(), c.resultado);
        // This holds for the nfeProc row too, whose cStat of 100 must not be picked up from a
        // document the reader does not handle.
        EXPECT_EQ(r.cStat, 0);
    }

    // A minus sign in an integer element is dropped.
    TRetEventoNFe neg;
    neg.XmlRetorno = QStringLiteral("<retEnvEvento><cStat>-12</cStat></retEnvEvento>");
    EXPECT_TRUE(neg.LerXml());
    EXPECT_EQ(neg.cStat, 12);
}

// Reading into TEventoNFe appends to its list, so the same object is used for both reads and the
// second event is expected at index 1.
TEST(EventoXml, ReadingBackFromTextAndFile)
{
    const QString a = Chave(1);
    // An unreadable text still appends an item, empty but for the standard conditions of use.
    TEventoNFe w;
    EXPECT_FALSE(w.LerXMLFromString({}));
    ASSERT_EQ(w.Evento.size(), 1);
    EXPECT_EQ(w.Evento[0].InfEvento.detEvento.xCondUso().size(), 525);
    EXPECT_TRUE(w.Evento[0].InfEvento.chNFe.isEmpty());

    // A stored procEventoNFe brings its result; a missing cOrgao becomes the key's UF.
    QString proc = QStringLiteral("<procEventoNFe versao=\"1.00\" xmlns=\"%1\">%2%3</procEventoNFe>")
                       .arg(kNs, EventoCancelamento(a), InfRet(a, "110111", 135));
    // Removes cOrgao from the event alone. In the result the same element is followed by cStat, so
    // the longer search text does not match there. State 35 must then come from the key.
    proc.replace(QStringLiteral("<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>"), QStringLiteral("<tpAmb>2</tpAmb><CNPJ>"));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("evento.xml"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The three bytes in front are the UTF-8 byte order mark, which the file reader has to skip
    // before parsing. The file is closed before reading so that buffered data reaches the disk.
    f.write("\xEF\xBB\xBF" + proc.toUtf8());
    f.close();
    EXPECT_TRUE(w.LerXML(arquivo));
    ASSERT_EQ(w.Evento.size(), 2);
    const TInfEventoCollectionItem& it = w.Evento[1];
    EXPECT_EQ(it.InfEvento.cOrgao(), 35);
    EXPECT_EQ(it.InfEvento.tpEvento, E::teCancelamento);
    // The result stored next to the event goes into RetInfEvento of the same item, so request and
    // answer stay together.
    EXPECT_EQ(it.RetInfEvento.cStat, 135);
    EXPECT_EQ(it.RetInfEvento.nProt, QStringLiteral("135260000099999"));
    EXPECT_TRUE(it.RetInfEvento.chNFePend.isEmpty());
    // A missing file throws, whereas unreadable text, as at the start of this test, only returns
    // false.
    EXPECT_THROW(w.LerXML(pasta.filePath(QStringLiteral("nao-existe.xml"))), EZUDaException);
}

} // namespace
