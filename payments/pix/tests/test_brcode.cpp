// BR Code payloads and the PIX field checks.
#include "payments/pix/TZUDaBRCode.h"
#include "fiscal/base/tests/ImprimeQString.h"

#include "payments/pix/tests/ErroPix.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kiv::payments::pix;
using kiv::payments::pix::testes::erroDe;
using kiv::platform::Decimal;


// The payload texts end in "6304", the id and length of the CRC field: the sum covers those four
// characters but not the four digits that follow them.
TEST(PixCrc, CheckValueAndPublishedPayloads)
{
    struct Caso {
        const char* nome;
        QString texto;
        QString crc;
    };
    const Caso casos[] = {
        {"standard check input", QStringLiteral("123456789"), QStringLiteral("29B1")},
        {"static example with amount",
         QStringLiteral("00020126330014br.gov.bcb.pix011112345678909520400005303986540510.505802BR5904LOJA"
                        "6009SAO PAULO62070503***6304"),
         QStringLiteral("9F16")},
        {"static example with random key",
         QStringLiteral("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-426655440000"
                        "5204000053039865802BR5913Fulano de Tal6008BRASILIA62070503***6304"),
         QStringLiteral("1D3D")},
    };
    for (const Caso& c : casos) {
        // Names the row in a failure message, since the rows share one expectation line.
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(CRC16BRCode(c.texto), c.crc);
    }
}

// Builds whole payloads from setters and compares them character by character, so ids, lengths,
// order and CRC are checked at once.
TEST(PixBRCode, BuildsThePublishedPayloads)
{
    {
        TZUDaPIXQRCodeEstatico q;
        q.SetPixKey(QStringLiteral("12345678909"));
        // "10.5" comes out as "540510.50": id 54, length 05 and the amount with two places.
        // Template 26 has length 33, from 18 characters of "0014br.gov.bcb.pix" plus 4 + 11 for
        // the key.
        q.SetTransactionAmount(Decimal::parse(u"10.5"));
        q.SetMerchantName(QStringLiteral("LOJA"));
        q.SetMerchantCity(QStringLiteral("SAO PAULO"));
        EXPECT_EQ(q.AsString(), QStringLiteral("00020126330014br.gov.bcb.pix011112345678909520400005303986540510.50"
                                               "5802BR5904LOJA6009SAO PAULO62070503***63049F16"));
        EXPECT_EQ(q.PixKeyType(), TZUDaPIXTipoChave::tchCPF);
    }
    {
        TZUDaPIXQRCodeEstatico q;
        // The blanks around the key must vanish before lengths are counted: 18 + 4 + 36 gives the
        // 58 of template 26. With no amount set, field 54 is absent.
        q.SetPixKey(QStringLiteral(" 123e4567-e12b-12d1-a456-426655440000 "));
        q.SetMerchantName(QStringLiteral("Fulano de Tal"));
        q.SetMerchantCity(QStringLiteral("BRASILIA"));
        EXPECT_EQ(q.AsString(), QStringLiteral("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-426655440000"
                                               "5204000053039865802BR5913Fulano de Tal6008BRASILIA62070503***63041D3D"));
    }
    {
        // A fresh dynamic code: the scheme is dropped from the location, fields come in id order.
        TZUDaPIXQRCodeDinamico q;
        q.SetURL(QStringLiteral("https://pix.example.com/qr/v2/abc"));
        q.SetMerchantName(QStringLiteral("LOJA"));
        q.SetMerchantCity(QStringLiteral("SAO PAULO"));
        const QString s = q.AsString();
        // The last four characters are the CRC digits, left out of the comparison; the expected
        // text therefore ends at "6304".
        EXPECT_EQ(s.left(s.size() - 4),
                  QStringLiteral("0002010102122647"
                                 "0014br.gov.bcb.pix2525pix.example.com/qr/v2/abc"
                                 "520400005303986"
                                 "5802BR5904LOJA6009SAO PAULO62070503***6304"));
    }
}

// Reads a payload back into fields, then shows that parsing and the CRC check are separate steps:
// a payload with a wrong CRC still loads, and ValidateCRC is what raises.
TEST(PixBRCode, ReadsAPayloadAndChecksItsCrc)
{
    const QString exemplo = QStringLiteral("00020126330014br.gov.bcb.pix011112345678909520400005303986540510.50"
                                           "5802BR5904LOJA6009SAO PAULO62070503***63049F16");
    TZUDaBRCode q;
    q.SetAsString(exemplo);
    EXPECT_EQ(q.PixKey(), QStringLiteral("12345678909"));
    EXPECT_EQ(q.TransactionAmount(), Decimal::parse(u"10.5"));
    EXPECT_EQ(q.MerchantCity(), QStringLiteral("SAO PAULO"));
    // "***" is read back as it stands, not turned into an empty txid.
    EXPECT_EQ(q.TxId(), QStringLiteral("***"));
    EXPECT_EQ(erroDe([&] { q.ValidateCRC(); }), QString());

    struct Caso {
        const char* nome;
        QString payload;
    };
    // The changed amount keeps its 5 characters, so the lengths still agree and the text parses;
    // the CRC alone gives the change away. The second row alters just the last CRC digit, from
    // 9F16 to 9F17.
    const Caso adulterados[] = {
        {"amount changed", QString(exemplo).replace(QStringLiteral("10.50"), QStringLiteral("99.50"))},
        {"crc changed", exemplo.left(exemplo.size() - 4) + QStringLiteral("9F17")},
        // Fields out of id order: read, but the CRC was made over the order as received.
        {"fields out of order",
         QStringLiteral("5802BR00020126330014br.gov.bcb.pix011112345678909520400005303986540510.50"
                        "5904LOJA6009SAO PAULO62070503***6304")
             + CRC16BRCode(QStringLiteral("5802BR00020126330014br.gov.bcb.pix011112345678909520400005303986"
                                          "540510.505904LOJA6009SAO PAULO62070503***6304"))},
    };
    for (const Caso& c : adulterados) {
        SCOPED_TRACE(c.nome);
        TZUDaBRCode r;
        r.SetAsString(c.payload);
        // The third row fails as well, though its CRC is right for the text as it came.
        EXPECT_EQ(erroDe([&] { r.ValidateCRC(); }), QStringLiteral("CRC inválido"));
        // Set after loading, the flag still takes effect, so it is consulted when ValidateCRC
        // runs; the same object that raised a line earlier now passes.
        r.SetIgnoreErrors(true);
        EXPECT_EQ(erroDe([&] { r.ValidateCRC(); }), QString());
    }
}

// Runs a setter on a fresh code and reads the field by its numeric id, which shows the value as
// stored, before AsString lays it out.
TEST(PixBRCode, FieldRulesLengthsAndTruncations)
{
    struct Caso {
        const char* nome;
        std::function<void(TZUDaBRCode&)> ajuste;
        int id;
        QString esperado;  // top-level value, or "" when absent
    };
    const Caso casos[] = {
        {"amount 0 removes the field", [](TZUDaBRCode& q) {
             // An amount goes in first, so zero has to remove an existing field; starting from an
             // empty code, the row would pass even if zero did nothing.
             q.SetTransactionAmount(Decimal::parse(u"5"));
             q.SetTransactionAmount(Decimal());
         }, 54, QString()},
        {"amount 10", [](TZUDaBRCode& q) { q.SetTransactionAmount(Decimal(10)); }, 54, QStringLiteral("10.00")},
        {"name cut to 25", [](TZUDaBRCode& q) { q.SetMerchantName(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0")); },
         59, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY")},
        {"accents dropped", [](TZUDaBRCode& q) { q.SetMerchantName(QStringLiteral("José Ação")); }, 59,
         QStringLiteral("Jose Acao")},
        {"line feed becomes blank", [](TZUDaBRCode& q) { q.SetMerchantCity(QStringLiteral("SAO\nPAULO")); }, 60,
         QStringLiteral("SAO PAULO")},
        {"city cut to 15", [](TZUDaBRCode& q) { q.SetMerchantCity(QStringLiteral("  SAO JOSE DOS CAMPOS")); }, 60,
         QStringLiteral("SAO JOSE DOS CA")},
        {"country upper case", [](TZUDaBRCode& q) { q.SetCountryCode(QStringLiteral("br")); }, 58,
         QStringLiteral("BR")},
        {"country padded", [](TZUDaBRCode& q) { q.SetCountryCode(QStringLiteral("B")); }, 58, QStringLiteral("B ")},
        {"country cut", [](TZUDaBRCode& q) { q.SetCountryCode(QStringLiteral("BRA")); }, 58, QStringLiteral("BR")},
        {"postal code digits only", [](TZUDaBRCode& q) { q.SetPostalCode(QStringLiteral("01310-100")); }, 61,
         QStringLiteral("01310100")},
        {"MCC 0", [](TZUDaBRCode& q) { q.SetMerchantCategoryCode(0); }, 52, QStringLiteral("0000")},
        {"MCC 100", [](TZUDaBRCode& q) { q.SetMerchantCategoryCode(100); }, 52, QStringLiteral("0100")},
        {"cards cut to 14",
         [](TZUDaBRCode& q) { q.SetMerchantAccountInformationCards(QStringLiteral("123456789012345")); }, 14,
         QStringLiteral("12345678901234")},
        {"CRC padded", [](TZUDaBRCode& q) { q.SetCRC16(QStringLiteral("1F")); }, 63, QStringLiteral("001F")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TZUDaBRCode q;
        c.ajuste(q);
        // An absent field reads as empty text, which is what the "amount 0" row expects.
        EXPECT_EQ(q.GetValueID(c.id), c.esperado);
    }

    // A blank-padded value is emitted trimmed.
    TZUDaBRCode q;
    q.SetCountryCode(QStringLiteral("B"));
    q.SetMerchantName(QStringLiteral("LOJA"));
    q.SetMerchantCity(QStringLiteral("RIO"));
    // Stored as "B " but written as "5801B": the length 01 counts the trimmed value, and "5904" of
    // the name follows directly.
    EXPECT_TRUE(q.AsString().contains(u"5801B5904"));

    // A long free text gives way so that the template fits 99 characters.
    TZUDaPIXQRCodeEstatico e;
    e.SetPixKey(QStringLiteral("fulano@example.com"));
    // 90 characters do not fit: 18 for the "br.gov.bcb.pix" entry, 22 for the key and 4 + 90 for
    // the text make 134, while a two-digit length ends at 99.
    e.SetAdditionalInfo(QString(90, u'x'));
    e.SetMerchantName(QStringLiteral("LOJA"));
    e.SetMerchantCity(QStringLiteral("RIO"));
    (void)e.AsString();
    // Read after AsString, the template fills the limit exactly; the key is kept whole and the
    // free text is what shrinks.
    EXPECT_EQ(e.GetValueID(26).size(), 99);
    EXPECT_EQ(e.AdditionalInfo(), QString(99 - 18 - 22 - 4, u'x'));
}

// Pins the exact message of a refusal, and tells errors that IgnoreErrors can silence from those
// it cannot.
TEST(PixBRCode, HardAndSoftErrors)
{
    struct Caso {
        const char* nome;
        std::function<void()> acao;
        QString mensagem;
        bool suave;  // IgnoreErrors lets it pass
    };
    TZUDaBRCode base;
    // The actions build their own objects, so no state passes between rows. "MCC 50" turns
    // IgnoreErrors on and must raise even so. The invalid key is quoted with its blanks, which
    // shows that the message uses the text as given.
    const Caso casos[] = {
        {"MCC 50", [] { TZUDaBRCode q; q.SetIgnoreErrors(true); q.SetMerchantCategoryCode(50); },
         QStringLiteral("MCC fora da Faixa, 0100-9999"), false},
        {"MCC 10000", [] { TZUDaBRCode q; q.SetMerchantCategoryCode(10000); },
         QStringLiteral("MCC fora da Faixa, 0100-9999"), false},
        {"id 100", [] { TZUDaBRCode q; q.SetValueID(100, QStringLiteral("x")); },
         QStringLiteral("O ID máximo para EMV é 99"), false},
        {"value of 100", [] { TZUDaBRCode q; q.SetValueID(5, QString(100, u'a')); },
         QStringLiteral("O tamanho máximo para conteúdo EMV é 99"), false},
        {"EMV text with letters", [] { TZUDaBRCode q; q.SetAsString(QStringLiteral("00XX")); },
         QStringLiteral("String EMV inválida"), false},
        {"EMV length 00", [] { TZUDaBRCode q; q.SetAsString(QStringLiteral("000001")); },
         QStringLiteral("String EMV inválida"), false},
        {"TLV length mismatch", [] { TZUDaTLV t; t.SetAsString(QStringLiteral("0105abc")); },
         QStringLiteral("String TLV inválida"), false},
        {"invalid key", [] { TZUDaBRCode q; q.SetPixKey(QStringLiteral(" chave ")); },
         QStringLiteral("Chave Inválida:  chave "), true},
        {"ISPB too big", [] { TZUDaBRCode q; q.Setpss(100000000); },
         QStringLiteral("Código ISPB fora da Faixa, 0-99999999"), true},
        {"static txid of 26", [] { TZUDaPIXQRCodeEstatico q; q.SetTxId(QString(26, u'A')); },
         QStringLiteral("Chave TxId excede 25 Caracteres"), true},
        {"dynamic txid of 25", [] { TZUDaPIXQRCodeDinamico q; q.SetTxId(QString(25, u'A')); },
         QStringLiteral("Chave TxId inferior a 26 Caracteres"), true},
        {"no name", [] { TZUDaBRCode q; q.SetMerchantCity(QStringLiteral("RIO")); (void)q.AsString(); },
         QStringLiteral("Campo obrigatório, não informado: MerchantName"), true},
        {"no city", [] { TZUDaBRCode q; q.SetMerchantName(QStringLiteral("LOJA")); (void)q.AsString(); },
         QStringLiteral("Campo obrigatório, não informado: MerchantCity"), true},
        {"static without key", [] {
             TZUDaPIXQRCodeEstatico q;
             // Name and city are filled in, so that the key is the mandatory field left out; the
             // dynamic row below does the same for the location.
             q.SetMerchantName(QStringLiteral("LOJA"));
             q.SetMerchantCity(QStringLiteral("RIO"));
             (void)q.AsString();
         }, QStringLiteral("Campo obrigatório, não informado: PixKey"), true},
        {"dynamic without location", [] {
             TZUDaPIXQRCodeDinamico q;
             q.SetMerchantName(QStringLiteral("LOJA"));
             q.SetMerchantCity(QStringLiteral("RIO"));
             (void)q.AsString();
         }, QStringLiteral("Campo obrigatório, não informado: URL"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(erroDe(c.acao), c.mensagem);
    }

    // With IgnoreErrors the soft ones go on and the value is stored.
    TZUDaPIXQRCodeDinamico d;
    d.SetIgnoreErrors(true);
    // One character under the minimum of 26 that raised in the table above; here it must be kept
    // as given.
    d.SetTxId(QString(25, u'A'));
    EXPECT_EQ(d.TxId(), QString(25, u'A'));
    d.SetURL(QStringLiteral("pix.example.com/x"));
    // Name and city are still missing, yet building the text raises nothing while the flag is on.
    EXPECT_EQ(erroDe([&] { (void)d.AsString(); }), QString());
    d.SetTxId(QStringLiteral("***"));
    // The marker is kept as the txid, unlike regraTxIdPix, which turns it into empty text.
    EXPECT_EQ(d.TxId(), QStringLiteral("***"));
}

// Contrasts two parsers: the list tolerates a cut-off end, while a single TLV demands that its
// length match.
TEST(PixBRCode, ListParsingStopsAtTheEnd)
{
    TZUDaEMVList l;
    // After "000201" one "0" is left, too short for an id and a length, so it is dropped without
    // an error and does not return in AsString.
    l.SetAsString(QStringLiteral("0002010"));
    EXPECT_EQ(l.GetValueID(0), QStringLiteral("01"));
    EXPECT_EQ(l.AsString(), QStringLiteral("000201"));
    // A repeated id replaces the earlier value; a short last value is taken as far as it goes.
    l.SetAsString(QStringLiteral("0102ab0102cd0205xy"));
    EXPECT_EQ(l.GetValueID(1), QStringLiteral("cd"));
    // The last field announces 05 characters but has two left, and "xy" is accepted.
    EXPECT_EQ(l.GetValueID(2), QStringLiteral("xy"));

    TZUDaTLV t;
    // Id 26, length 05, value "hello". A wrong length is refused here, as "0105abc" is in the
    // error table above.
    t.SetAsString(QStringLiteral("2605hello"));
    EXPECT_EQ(t.T(), 26);
    EXPECT_EQ(t.L(), 5);
    EXPECT_EQ(erroDe([&] { t.SetAsString(QStringLiteral("26xxhello")); }), QStringLiteral("String TLV inválida"));
    // The failed read leaves the value empty; the "hello" of the earlier read does not survive.
    EXPECT_EQ(t.V(), QString());
}

// Covers the key classifier, then the checks that answer a message, mostly at the edges of their
// ranges.
TEST(PixUtil, KeyKindsAndIdentifiers)
{
    struct Chave {
        const char* chave;
        TZUDaPIXTipoChave tipo;
    };
    // Good keys stand beside near misses with a single flaw: one digit too many after "+55", a
    // wrong check digit, an underscore where the fourth hyphen belongs. The punctuated CPF has no
    // kind because the classifier does not strip punctuation.
    const Chave chaves[] = {
        {"+5511987654321", TZUDaPIXTipoChave::tchCelular},
        {"+55119876543210", TZUDaPIXTipoChave::tchNenhuma},
        {"12345678909", TZUDaPIXTipoChave::tchCPF},
        {"12345678900", TZUDaPIXTipoChave::tchNenhuma},
        {"123.456.789-09", TZUDaPIXTipoChave::tchNenhuma},
        {"11222333000181", TZUDaPIXTipoChave::tchCNPJ},
        {"11222333000180", TZUDaPIXTipoChave::tchNenhuma},
        {"fulano@example.com", TZUDaPIXTipoChave::tchEmail},
        {"fulano@", TZUDaPIXTipoChave::tchNenhuma},
        {"123e4567-e12b-12d1-a456-426655440000", TZUDaPIXTipoChave::tchAleatoria},
        {"123e4567-e12b-12d1-a456_426655440000", TZUDaPIXTipoChave::tchNenhuma},
        {"", TZUDaPIXTipoChave::tchNenhuma},
    };
    for (const Chave& c : chaves) {
        SCOPED_TRACE(c.chave);
        EXPECT_EQ(IdentificarTipoChavePix(QString::fromUtf8(c.chave)), c.tipo);
    }

    struct Mensagem {
        const char* nome;
        QString obtida;
        QString esperada;
    };
    // 29 characters: "RR", 8 + 8 digits and 11 letters. The rows edit copies of it, since
    // QString::replace changes the string it is called on.
    const QString rec = QStringLiteral("RR1234567820240101abcdefghijk");
    // The calls run while the table is built, and the loop just compares. Lengths 25 and 36 lie
    // one step outside 26 to 35. The hyphen row has 25 + 1 = 26 characters, so it passes the
    // length tests and fails on the character alone.
    const Mensagem mensagens[] = {
        {"txid below minimum", ValidarTxIdPix(QString(25, u'a'), 35, 26),
         QStringLiteral("Chave TxId inferior a 26 Caracteres")},
        {"txid above maximum", ValidarTxIdPix(QString(36, u'a'), 35, 26),
         QStringLiteral("Chave TxId excede 35 Caracteres")},
        {"txid with hyphen", ValidarTxIdPix(QString(25, u'a') + u'-', 35, 26),
         QStringLiteral("Caracteres inválidos no TxId")},
        {"txid fine", ValidarTxIdPix(QString(26, u'a'), 35, 26), QString()},
        {"idRec fine", ValidarIdRecPix(rec), QString()},
        {"idRec RN", ValidarIdRecPix(QString(rec).replace(1, 1, u'N')), QString()},
        {"idRec short", ValidarIdRecPix(rec.left(28)), QStringLiteral("Campo idRec deve conter 29 caracteres")},
        {"idRec first", ValidarIdRecPix(QString(rec).replace(0, 1, u'X')),
         QStringLiteral("O primeiro caractere do idRec deve ser R")},
        {"idRec second", ValidarIdRecPix(QString(rec).replace(1, 1, u'X')),
         QStringLiteral("O segundo caractere do idRec deve ser R/N")},
        {"idSolicRec fine", ValidarIdSolicRecPix(QString(rec).replace(0, 2, QStringLiteral("SC"))), QString()},
        {"idSolicRec second", ValidarIdSolicRecPix(QString(rec).replace(0, 2, QStringLiteral("SR"))),
         QStringLiteral("O segundo caractere do idSolicRec deve ser C")},
        {"ISPB limit", ValidarCodigoISPB(99999999), QString()},
        {"ISPB negative", ValidarCodigoISPB(-1), QString()},
        {"end-to-end empty", ValidarEndToEndIdPix(QStringLiteral("  ")), QString()},
        {"end-to-end 32", ValidarEndToEndIdPix(QStringLiteral("E12345678202401011234abcdefghijk")), QString()},
        {"end-to-end 31", ValidarEndToEndIdPix(QStringLiteral("E12345678202401011234abcdefghij")),
         QStringLiteral("EndToEndIdentification deve ser 32 caracteres alfanuméricos")},
        {"amount 2500.5", FormatarValorPix(Decimal::parse(u"2500.5")), QStringLiteral("2500.50")},
        {"amount 0", FormatarValorPix(Decimal()), QStringLiteral("0.00")},
    };
    for (const Mensagem& m : mensagens) {
        SCOPED_TRACE(m.nome);
        // An empty expected text stands for a value that passes, except in the amount rows, where
        // both sides are the formatted number.
        EXPECT_EQ(m.obtida, m.esperada);
    }
}
