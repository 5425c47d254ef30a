/*
 * Checks the helpers around a fiscal document: building, splitting and validating the 44-character
 * access key, the texts used for signing, the check digits of official codes, time zone offsets
 * and the reading of numbers from replies. Expected keys are written out in full, so a change in
 * field order or weights shows at once. Where a key is broken on purpose, its check digit is
 * usually recalculated first, which leaves one cause for the refusal. The time zone tests move a
 * single object through its modes, so there the order of the calls is part of what is tested.
 */
#include "fiscal/base/DFeRetornos.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/FiscalAuxiliar.h"
#include "fiscal/base/TTimeZoneConf.h"
#include "fiscal/base/ValidacoesFiscais.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;

namespace {
// The key takes just the year and month from this date, as "2403"; the day and the time do not
// appear in it.
const QDateTime kMarco2024 = DataHora(QDate(2024, 3, 15), QTime(10, 0));
}

TEST(ChaveAcesso, LayoutAndCheckDigit)
{
    const QString chave = GerarChaveAcesso(35, kMarco2024, "11.222.333/0001-81", 1, 4567, 1, 87654321, 55);
    // The fields in order are 35, 2403, 11222333000181, 55, 001, 000004567, 1, 87654321 and the
    // check digit 6. Weights 2 to 9, repeated from the right over the first 43 digits, sum to 632.
    // The remainder by 11 is 5, and 11 minus 5 is 6.
    EXPECT_EQ(chave, QStringLiteral("35240311222333000181550010000045671876543216"));
    EXPECT_EQ(chave.size(), 44);
    EXPECT_TRUE(ValidarChaveAcesso(chave));
    EXPECT_TRUE(ValidarChaveAcesso(QStringLiteral("NFe") + chave));
    EXPECT_EQ(ExtrairUFChaveAcesso(chave), 35);
    EXPECT_EQ(ExtrairModeloChaveAcesso(chave), "55");
    EXPECT_EQ(ExtrairSerieChaveAcesso(chave), 1);
    EXPECT_EQ(ExtrairCodigoNumericoChaveAcesso(chave), 87654321);
    EXPECT_EQ(ExtrairTipoEmissaoChaveAcesso(chave), 1);
    EXPECT_EQ(ExtrairDigitoChaveAcesso(chave), 6);
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(chave), "11222333000181");
    // Eleven groups of four with ten blanks between them make 44 + 10 = 54 characters.
    EXPECT_EQ(FormatarChaveAcesso(chave).size(), 54);
    EXPECT_EQ(FormatarChaveAcesso(chave).left(10), "3524 0311 ");

    // Remainder 0 or 1 gives the digit 0.
    const QString zero = GerarChaveAcesso(35, kMarco2024, "11222333000181", 1, 4567, 1, 87654324, 55);
    // The last digit of the code rises from 1 to 4 at weight 2, which lifts the sum from 632 to
    // 638. That is 58 times 11, so the remainder is 0.
    EXPECT_EQ(zero, QStringLiteral("35240311222333000181550010000045671876543240"));
    EXPECT_TRUE(ValidarChaveAcesso(zero));

    // A site digit takes position 36 and leaves seven places to the code.
    EXPECT_EQ(GerarChaveAcesso(35, kMarco2024, "11222333000181", 1, 4567, 1, 7654321, 55, 8).mid(35, 8), "87654321");
    // Below -1 the code is 0.
    EXPECT_EQ(GerarChaveAcesso(35, kMarco2024, "11222333000181", 1, 4567, 1, -5, 55).mid(35, 8), "00000000");
}

// Letters enter the sum by their character code minus 48, so A counts 17 and E counts 21, while
// digits keep their own value. For this key the sum is 972, the remainder by 11 is 4 and the digit
// is 7.
TEST(ChaveAcesso, AlphanumericCnpjCountsCodeMinus48)
{
    const QString chave = GerarChaveAcesso(35, kMarco2024, "12.ABC.345/01DE-35", 1, 4567, 1, 87654321, 55);
    EXPECT_EQ(chave, QStringLiteral("35240312ABC34501DE35550010000045671876543217"));
    int digito = -1;
    // Asserted rather than expected, since the digit has no meaning when the calculation reports
    // failure.
    ASSERT_TRUE(CalcularDigitoChaveAcesso(chave.left(43), digito));
    EXPECT_EQ(digito, 7);
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(chave), "12ABC34501DE35");
    EXPECT_TRUE(ValidarChaveAcesso(chave));

    // Typed in lower case, the CNPJ still gives the key in capitals.
    EXPECT_EQ(GerarChaveAcesso(35, kMarco2024, "12.abc.345/01de-35", 1, 4567, 1, 87654321, 55), chave);
}

// Letters are allowed in the first twelve places of the CNPJ, in capitals. The offsets used below
// count from 0: the CNPJ fills 6 to 19, with its check digits at 18 and 19, and the series starts
// at 22.
TEST(ChaveAcesso, RefusesCharactersTheSchemaRefuses)
{
    const QString chave = QStringLiteral("35240312ABC34501DE35550010000045671876543217");
    struct Caso {
        const char* nome;
        QString chave;
    } casos[] = {
        {"cnpj in lower case", QStringLiteral("35240312abc34501de35550010000045671876543217")},
        {"one lower-case letter", QString(chave).replace(8, 1, QLatin1Char('a'))},
        {"letter in the CNPJ's check digits", QString(chave).replace(18, 1, QLatin1Char('A'))},
        {"letter in the series", QString(chave).replace(22, 1, QLatin1Char('A'))},
        {"blank in the CNPJ", QString(chave).replace(8, 1, QLatin1Char(' '))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The check digit is made right, so only the character is at fault.
        QString k = c.chave;
        int d = 0;
        // The calculation accepts these characters and still gives a digit, so the refusal has to
        // come from ValidarChaveAcesso itself.
        ASSERT_TRUE(CalcularDigitoChaveAcesso(k.left(43), d));
        k[43] = QChar('0' + d);
        EXPECT_FALSE(ValidarChaveAcesso(k));
    }
}

TEST(ChaveAcesso, RejectsBrokenKeys)
{
    const QString chave = QStringLiteral("35240311222333000181550010000045671876543216");
    struct Caso {
        const char* nome;
        QString chave;
    } casos[] = {
        {"digit changed", QString(chave).replace(30, 1, QLatin1Char('9'))},
        {"month 13", QString(chave).replace(4, 2, QStringLiteral("13"))},
        {"UF 00", QString(chave).replace(0, 2, QStringLiteral("00"))},
        {"invalid CNPJ", QString(chave).replace(6, 14, QStringLiteral("11222333000182"))},
        {"short", chave.left(43)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Keep the check digit right so that only the named fault is seen.
        QString k = c.chave;
        int d = 0;
        // The changed-digit row keeps its old check digit, because that mismatch is the fault
        // under test. The size test keeps the 43-character row from being written to at index 43,
        // past its end.
        if (k.size() == 44 && CalcularDigitoChaveAcesso(k.left(43), d) && QLatin1String(c.nome) != QLatin1String("digit changed"))
            k[43] = QChar('0' + d);
        EXPECT_FALSE(ValidarChaveAcesso(k));
    }
    // Text too short to hold a key gives an empty result instead of the remains after the prefix.
    EXPECT_EQ(RemoverPrefixoChaveAcesso("ID1"), "");
    EXPECT_EQ(RemoverPrefixoChaveAcesso(QStringLiteral("NFe") + chave), chave);
}

TEST(ChaveAcesso, CpfIssuerBySeries)
{
    // Model 55, series 920: the issuer is a CPF at positions 10 to 20.
    const QString chave = GerarChaveAcesso(35, kMarco2024, "00011144477735", 920, 1, 1, 12345670, 55);
    // The CPF is passed with three leading zeros to fill the fourteen places of the CNPJ field,
    // and comes back as its own eleven digits.
    EXPECT_EQ(ExtrairCNPJCPFChaveAcesso(chave), "11144477735");
    EXPECT_TRUE(ValidarChaveAcesso(chave));
}

TEST(CodigoNumerico, ForbiddenValues)
{
    // Refused are one digit repeated and runs of consecutive digits, including one that wraps from
    // 9 to 0. The value 1234567 fails as well, because at eight places it reads 01234567.
    for (int v : {0, 11111111, 99999999, 12345678, 90123456, 1234567})
        EXPECT_FALSE(CodigoNumericoValido(v, 4567, 8)) << v;
    // The same rules at seven places, where 123456 becomes the run 0123456.
    for (int v : {0, 1111111, 1234567, 9012345, 123456})
        EXPECT_FALSE(CodigoNumericoValido(v, 4567, 7)) << v;
    // A code equal to the document number is refused too, whatever its digits look like.
    EXPECT_FALSE(CodigoNumericoValido(4567, 4567, 8));
    EXPECT_TRUE(CodigoNumericoValido(87654321, 4567, 8));
    // One good draw would prove little, so the generator is called many times and its results are
    // held to the same validator.
    for (int i = 0; i < 200; ++i) {
        const int c = GerarCodigoNumerico(4567, 8);
        ASSERT_TRUE(CodigoNumericoValido(c, 4567, 8));
        ASSERT_LT(c, 99999999);
    }
    const QString chave = GerarChaveAcesso(35, kMarco2024, "11222333000181", 1, 12345678, 1, 0, 55);
    EXPECT_NE(chave.mid(35, 8), "12345678");
    EXPECT_TRUE(ValidarChaveAcesso(chave));
}

// The raw 20-byte digest is encoded, not its hexadecimal text, so the result has 28 characters.
TEST(HashCSRT, Sha1Base64)
{
    EXPECT_EQ(CalcularHashCSRT("", ""), "2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
    EXPECT_EQ(CalcularHashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO",
                               "35240312ABC34501DE35550010000045671876543217"),
              "y8FGY5tJv5bze5jog4LeQWao6yw=");
}

TEST(AssinaturaTexto, TemplateAndUri)
{
    const QString t = MontarElementoAssinatura("", true, "", TSSLDgst::dgstSHA1, "", false);
    EXPECT_TRUE(t.contains(QStringLiteral("<Reference URI=\"\">")));
    // The canonicalization address has to appear twice in the template; a single occurrence would
    // mean that one of its two uses was lost.
    EXPECT_EQ(t.count(QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315")), 2);
    EXPECT_TRUE(t.contains(QStringLiteral("xmldsig#rsa-sha1\" />")));
    EXPECT_TRUE(t.contains(QStringLiteral("<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />")));
    EXPECT_TRUE(t.contains(QStringLiteral("<X509Data><X509Certificate></X509Certificate></X509Data>")));
    // The identifier gets a "#" in front, and the extra attribute text is inserted as given, so
    // the caller supplies its leading blank. Choosing SHA-256 has to change the signature method
    // and the digest method together.
    const QString t2 = MontarElementoAssinatura("NFe1", false, " Id=\"s\"", TSSLDgst::dgstSHA256, "", true);
    EXPECT_TRUE(t2.startsWith(QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"s\">")));
    EXPECT_TRUE(t2.contains(QStringLiteral("<Reference URI=\"#NFe1\">")));
    EXPECT_TRUE(t2.contains(QStringLiteral("xmldsig-more#rsa-sha256")));
    EXPECT_TRUE(t2.contains(QStringLiteral("xmlenc#sha256")));
    EXPECT_TRUE(t2.contains(QStringLiteral("<KeyInfo></KeyInfo>")));

    // The outer element has an Id of its own, placed earlier, so the search must begin at the
    // named element and not at the first Id in the text.
    const QString xml = QStringLiteral("<enviNFe Id=\"lote\"><NFe><infNFe Id=\"NFe123\" versao=\"4.00\">");
    EXPECT_EQ(ExtrairURIAssinatura(xml, "infNFe"), "NFe123");
    EXPECT_EQ(ExtrairURIAssinatura(xml, "evento"), "");
    // A missing element gives empty text, but an Id whose quote is not closed raises.
    EXPECT_THROW((void)ExtrairURIAssinatura(QStringLiteral("<infNFe Id=\"abc"), "infNFe"), ZADOdUVuDuriduvor);
    EXPECT_TRUE(XmlEstaAssinado(QStringLiteral("<a><Signature xmlns=\"x\"/></a>")));

    // The group loses its prefix in both tags and its wrapper, gains the given namespace, and
    // keeps the XML declaration in front.
    EXPECT_EQ(ExtrairGrupoComNamespace(QStringLiteral("<?xml version=\"1.0\"?><r><ns:NFe><a/></ns:NFe></r>"), "NFe",
                                       "http://www.portalfiscal.inf.br/nfe"),
              QStringLiteral("<?xml version=\"1.0\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><a/></NFe>"));
}

TEST(ValidacoesFiscais, MunicipalityCheckDigit)
{
    // The first six digits take the weights 1 and 2 in turn, and the digits of each product are
    // added: 3 + (1+0) + 5 + 0 + 3 + 0 = 12. The distance to the next ten, 20, gives 8.
    EXPECT_TRUE(ValidarCodigoMunicipio(3550308));
    EXPECT_TRUE(ValidarCodigoMunicipio(9999999));
    EXPECT_FALSE(ValidarCodigoMunicipio(3550307));
    EXPECT_FALSE(ValidarCodigoMunicipio(3500007));
    EXPECT_FALSE(ValidarCodigoMunicipio(9950308));
    // Nine codes are accepted although their last digit does not follow the calculation: for
    // 220191 it would give 1, yet 2201919 is the valid code.
    for (int e : {2201919, 2201988, 2202251, 2611533, 3117836, 3152131, 4305871, 5203939, 5203962}) {
        EXPECT_TRUE(ValidarCodigoMunicipio(e)) << e;
        // Swaps the last digit for 0, or for 1 if it already is 0. For 5203939 this makes 5203930,
        // whose digit agrees with the calculation, and it must still be refused.
        EXPECT_FALSE(ValidarCodigoMunicipio(e / 10 * 10 + (e % 10 == 0 ? 1 : 0))) << e;
    }
    // Six digits get the seventh appended, and a wrong seventh digit is replaced. The listed
    // exceptions win over the calculation in both cases.
    EXPECT_EQ(CorrigirCodigoMunicipio("355030"), "3550308");
    EXPECT_EQ(CorrigirCodigoMunicipio("220191"), "2201919");
    EXPECT_EQ(CorrigirCodigoMunicipio("2201910"), "2201919");
    // An uncorrectable number comes back as this text, so callers must compare the result; a
    // letter raises instead.
    EXPECT_EQ(CorrigirCodigoMunicipio("35003"), "Codigo Invalido");
    EXPECT_EQ(CorrigirCodigoMunicipio("350000"), "Codigo Invalido");
    EXPECT_EQ(CorrigirCodigoMunicipio("9999999"), "9999999");
    EXPECT_THROW((void)CorrigirCodigoMunicipio("35A030"), EConvertError);
}

TEST(ValidacoesFiscais, CodesAndRegistries)
{
    EXPECT_EQ(ValidarCodigoPais(1058), 1);
    // Three outcomes: 1 for a listed country, 0 for a right digit that is not listed, -1 for a
    // wrong digit. For 106 the sum 1×4 + 0×3 + 6×2 is 16, the remainder by 11 is 5 and the digit
    // is 6, so 1066 gives 0 and 1067 gives -1.
    EXPECT_EQ(ValidarCodigoPais(1066), 0);
    EXPECT_EQ(ValidarCodigoPais(1067), -1);
    EXPECT_EQ(ValidarCodigoPais(9950), 1);  // listed though its digit is wrong
    // Punctuation is dropped first. Weights 9 down to 2 over 20050610 sum to 75, the remainder by
    // 11 is 9, and 11 minus 9 gives the digit 2.
    EXPECT_TRUE(ValidarSUFRAMA("20.0506.10-2"));
    EXPECT_FALSE(ValidarSUFRAMA("20.0506.10-3"));
    EXPECT_FALSE(ValidarSUFRAMA("2005061"));
    EXPECT_TRUE(ValidarNRE(""));
    EXPECT_TRUE(ValidarNRE("000000000000"));
    // The year is passed in, so the result does not depend on the day the test runs. With 2026, a
    // number starting with 25 passes and one starting with 23 does not.
    EXPECT_TRUE(ValidarNRE("250000000001", 2026));
    EXPECT_FALSE(ValidarNRE("230000000001", 2026));
    EXPECT_FALSE(ValidarNRE("250000000000", 2026));
    // The number is accepted with a two-digit or a four-digit year in front.
    EXPECT_TRUE(ValidarNDraw("251234568", 2026));
    EXPECT_TRUE(ValidarNDraw("20251234568", 2026));
    EXPECT_FALSE(ValidarNDraw("251234567", 2026));
    EXPECT_TRUE(ValidarNRECOPI("12345678901234567837"));
    EXPECT_FALSE(ValidarNRECOPI("12345678901234567838"));
    EXPECT_TRUE(ValidarNVE("AB1234"));
    EXPECT_FALSE(ValidarNVE("A12345"));
    EXPECT_TRUE(ValidarAAMM("2412"));
    EXPECT_FALSE(ValidarAAMM("2413"));
    EXPECT_TRUE(ValidarItemListaServico(1401));
    EXPECT_FALSE(ValidarItemListaServico(714));
    EXPECT_TRUE(ValidarCodigoUF(91));
    EXPECT_FALSE(ValidarCodigoUF(0));
    EXPECT_TRUE(ValidarSiglaUF("EX"));
    EXPECT_FALSE(ValidarSiglaUF("sp"));
    // Model 2 depends on the layout version: accepted at 4.0, refused at 3.1.
    EXPECT_TRUE(ValidarModeloNFReferenciada(2, 4.0));
    EXPECT_FALSE(ValidarModeloNFReferenciada(2, 3.1));
    EXPECT_EQ(FormatarNumeroDocumento("4567"), "000.004.567");
    EXPECT_EQ(FormatarNumeroNFSe("12"), "0000.00000000012");
    // With the flag on, a numeric house number is padded to three digits, and text such as S/N
    // stays as it is. With it off, the blanks around the number are still removed.
    EXPECT_EQ(AjustarNumeroLogradouro(true, "7"), "007");
    EXPECT_EQ(AjustarNumeroLogradouro(true, "45"), "045");
    EXPECT_EQ(AjustarNumeroLogradouro(true, "S/N"), "S/N");
    EXPECT_EQ(AjustarNumeroLogradouro(true, "876"), "876");
    EXPECT_EQ(AjustarNumeroLogradouro(false, " 7 "), "7");
    EXPECT_TRUE(CNPJValido("11.222.333/0001-81"));
    EXPECT_FALSE(ApenasDigitos(""));
}

TEST(FiscalAuxiliar, SmallRoutines)
{
    EXPECT_EQ(CodigoUFToSiglaUF(35), "SP");
    // Three codes share one state here, and unknown codes give empty text instead of raising.
    for (int c : {53, 90, 91})
        EXPECT_EQ(CodigoUFToSiglaUF(c), "DF");
    for (int c : {0, 5, 99})
        EXPECT_EQ(CodigoUFToSiglaUF(c), "");
    EXPECT_EQ(FormatarInteiroComZeros(42, 6), "000042");
    // The width is exact, so a longer number loses its leading digits: 9876543 at four places is
    // 6543.
    EXPECT_EQ(FormatarInteiroComZeros(9876543, 4), "6543");
    EXPECT_FALSE(SomenteDigitos(""));
    // Positions count from 1, as does the result; 0 means not found. From position 3 the next "a"
    // in "banana" is the fourth letter.
    EXPECT_EQ(PosicaoAPartirDe("a", "banana", 3), 4);
    EXPECT_EQ(PosicaoAPartirDe("x", "banana", 1), 0);
    // Accents go, the outer blanks are trimmed, the double blank becomes one, the line break turns
    // into "|" and the markup characters are escaped.
    EXPECT_EQ(TratarConteudoXml(true, QStringLiteral(" Pão  & \"Cia\"\r\nx "), true, "|", true),
              QStringLiteral("Pao &amp; &quot;Cia&quot;|x"));
}

TEST(TTimeZoneConf, ManualValuesAndModes)
{
    TTimeZoneConf tz;
    tz.setTimeZoneStr("-03:00");
    EXPECT_EQ(tz.TimeZoneStr(), "");  // only kept in manual mode
    tz.setModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    // Entering manual mode starts from the system's offset, not from the value that was ignored
    // before.
    EXPECT_EQ(tz.TimeZoneStr(), TimeZoneDoSistema());
    tz.setTimeZoneStr("+05:30");
    EXPECT_EQ(tz.TimeZoneStr(), "+05:30");
    struct Caso {
        const char* valor;
        const char* mensagem;
    } casos[] = {
        {"03:00", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"-3:00", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"*03:00", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
        {"-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
        {"-15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        try {
            tz.setTimeZoneStr(QString::fromLatin1(c.valor));
            ADD_FAILURE();
        } catch (const EZUDaException& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        }
        // A refused value leaves the last good one in place, so this holds after every row.
        EXPECT_EQ(tz.TimeZoneStr(), "+05:30");
    }
    // Leaving manual mode discards the stored offset.
    tz.setModoDeteccao(TTimeZoneModoDeteccao::tzSistema);
    EXPECT_EQ(tz.TimeZoneStr(), "");

    TTimeZoneConf outra;
    outra.Assign(tz);
    EXPECT_EQ(outra.ModoDeteccao(), TTimeZoneModoDeteccao::tzSistema);
}

// Offsets by state code and date, including the former summer time. Pairs of dates one day apart,
// such as 3 and 4 November 2018, fix both sides of a change. In January 2016 state 51 moves from
// -04:00 to -03:00, while state 29 stays at -03:00.
TEST(TTimeZoneConf, StateOffsetsAndOldSummerTime)
{
    struct Caso {
        int uf;
        QDate data;
        const char* esperado;
    } casos[] = {
        {35, QDate(2024, 3, 1), "-03:00"},  {13, QDate(2024, 3, 1), "-04:00"}, {12, QDate(2024, 3, 1), "-05:00"},
        {51, QDate(2024, 3, 1), "-04:00"},  {90, QDate(2024, 3, 1), "-03:00"}, {99, QDate(2024, 3, 1), "-03:00"},
        {35, QDate(2018, 12, 1), "-02:00"}, {91, QDate(2018, 12, 1), "-02:00"}, {51, QDate(2016, 1, 10), "-03:00"},
        {29, QDate(2016, 1, 10), "-03:00"}, {35, QDate(2018, 11, 3), "-03:00"}, {35, QDate(2018, 11, 4), "-02:00"},
        // Carnival pushed the end of 2014/15 one week: 22 February 2015.
        {35, QDate(2015, 2, 21), "-02:00"}, {35, QDate(2015, 2, 22), "-03:00"},
        {35, QDate(2019, 2, 16), "-02:00"}, {35, QDate(2019, 2, 17), "-03:00"},
        // None since 2019.
        {35, QDate(2019, 12, 1), "-03:00"}, {35, QDate(2023, 1, 15), "-03:00"},
    };
    TTimeZoneConf tz;
    // In this mode the offset comes from the state and the date passed in, so the results do not
    // depend on the machine's own zone.
    tz.setModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    for (const auto& c : casos)
        EXPECT_EQ(tz.TimeZoneParaUF(c.uf, DataHora(c.data, QTime(12, 0))), QLatin1String(c.esperado))
            << c.uf << " " << c.data.toString(Qt::ISODate).toStdString();
}

// The whole numbers of a reply, read by every reply reader the same way: its digits; a text longer
// than a whole number holds reads as not informed rather than as a number cut to fit.
TEST(LeituraRetorno, InteiroDosDigitos)
{
    const auto doc = kiv::platform::xml::XmlDocument::parse(QStringLiteral(
        "<r><cStat> 135 </cStat><n>-12</n><longo>12345678901</longo><vazio/></r>"));
    const auto raiz = doc.root();
    struct Caso {
        const char* tag;
        int esperado;
    };
    // Blanks and the sign are skipped, so "-12" reads as 12. The eleven-digit value exceeds what
    // an int holds and reads as 0, as do an empty and a missing element; a caller cannot tell
    // these apart.
    for (const Caso& c : {Caso{"cStat", 135}, Caso{"n", 12}, Caso{"longo", 0}, Caso{"vazio", 0}, Caso{"falta", 0}}) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(leitura::inteiro(raiz, c.tag), c.esperado);
    }
}
