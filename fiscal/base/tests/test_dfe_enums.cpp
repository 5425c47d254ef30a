/*
 * Checks how the fiscal enumerations turn into their official codes and back. A table-driven test
 * feeds rows of code lists through small wrappers that hide the enum type behind int, so one loop
 * can serve unrelated enumerations. The later tests pin what such a table cannot express: codes
 * shared by two members, readers that raise against readers that report through an ok flag, event
 * codes, and schema names. The last test fills a registry that outlives a single call, so it
 * clears it both before and after use.
 */
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/EZUDaException.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kiv::fiscal;

namespace {

// One row per strict enumeration: its official codes in member order, and the raising reader.
struct StrictCase {
    const char* name;
    // The index in this list is the member's ordinal, so the order matters: for TIndicador "1"
    // comes first and is member 0, while "0" is member 1.
    QStringList codes;
    std::function<QString(int)> toStr;
    std::function<int(const QString&)> from;  // nullptr when the enumeration has no reader
    // Expected exception text, with %s where the rejected input goes. Rows without a reader leave
    // it empty, as the loop leaves them before using it.
    const char* message;
};

// Adapts a typed writer to take an int, so that writers of different enumerations fit one field.
// The cast does no range check, which lets the loop pass an ordinal one past the last member.
template <typename E>
std::function<QString(int)> to(QString (*f)(E))
{
    return [f](int i) { return f(static_cast<E>(i)); };
}
// The same adaptation for readers: the member comes back as its ordinal, ready to compare with an
// index in the code list. An exception raised by the reader passes straight through the wrapper.
template <typename E>
std::function<int(const QString&)> from(E (*f)(const QString&))
{
    return [f](const QString& s) { return static_cast<int>(f(s)); };
}

// Builds consecutive codes, both ends included, padded on the left with zeros to the given width:
// seq(1, 9, 2) gives "01" to "09", and seq(0, 6, 1) gives "0" to "6".
QStringList seq(int first, int last, int width)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
    return out;
}

// Puts the rejected text in place of %s. The template is decoded as UTF-8 because the messages
// carry accented letters.
QString fill(const char* message, const QString& text)
{
    return QString::fromUtf8(message).replace(QLatin1String("%s"), text);
}

} // namespace

TEST(StrictConversions, EveryMemberBothWaysAndTheRaiseMessage)
{
    // The PIS and COFINS rows share these 33 codes. The gaps between ranges do not show in the
    // ordinals: "09" is member 8 and "49" is member 9.
    const QStringList pis = seq(1, 9, 2) + seq(49, 56, 2) + seq(60, 67, 2) + seq(70, 75, 2) +
                            QStringList{"98", "99"};
    const std::vector<StrictCase> cases{
        {"TZUDaTipoImpressao", seq(0, 6, 1), to(ZUDaTipoImpressaoToStr), from(StrToZUDaTipoImpressao),
         "Valor string inválido para TZUDaTipoImpressao: %s"},
        {"TZUDaTipoAmbiente", {"1", "2"}, to(ZUDaTipoAmbienteToStr), from(StrToZUDaTipoAmbiente),
         "Valor string inválido para TZUDaTipoAmbiente: %s"},
        {"TZUDaProcessoEmissao", seq(0, 4, 1), to(ZUDaProcessoEmissaoToStr), from(StrToZUDaProcessoEmissao),
         "Valor string inválido para TZUDaProcessoEmissao: %s"},
        {"TIndicador", {"1", "0"}, to(IndicadorToStr), from(StrToIndicador),
         "Valor string inválido para TIndicador: %s"},
        {"TIndicadorEx", {"", "1", "0"}, to(IndicadorExToStr), nullptr, ""},
        {"TTipoNFe", {"0", "1"}, to(TipoNFeToStr), nullptr, ""},
        {"TOrigemMercadoria", seq(0, 9, 1) + QStringList{""}, to(OrigemMercadoriaToStr),
         from(StrToOrigemMercadoria), "Valor string inválido para TOrigemMercadoria: %s"},
        {"TCSOSNIcms", {"", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"},
         to(CSOSNIcmsToStr), from(StrToCSOSNIcms), "Valor string inválido para TCSOSNIcms: %s"},
        {"TCSTPis", pis, to(CSTPisToStr), from(StrToCSTPis), "Valor string inválido para TCSTPIS: %s"},
        {"TCSTCofins", pis, to(CSTCofinsToStr), from(StrToCSTCofins), "Valor string inválido para TCSTCofins: %s"},
        {"TtpIntegra", {"", "1", "2"}, to(TpIntegraToStr), nullptr, ""},
        {"TindIEDest", {"1", "2", "9"}, to(IndIEDestToStr), from(StrToIndIEDest),
         "Valor string inválido para TindIEDest: %s"},
        {"TRegTribISSQN", {"1", "2", "3", "4", "5", "6", "0"}, to(RegTribISSQNToStr), nullptr, ""},
        {"TindIncentivo", {"1", "2"}, to(IndIncentivoToStr), nullptr, ""},
        {"TtpEnteGov", QStringList{""} + seq(1, 6, 1), to(TpEnteGovToStr), from(StrToTpEnteGov),
         "Valor string inválido para TtpEnteGov: %s"},
        {"TtpOperGov", QStringList{""} + seq(1, 4, 1), to(TpOperGovToStr), from(StrToTpOperGov),
         "Valor string inválido para TtpOperGov: %s"},
        {"TCSTIBSCBS",
         {"", "000", "010", "011", "200", "220", "221", "222", "400", "410", "510", "515", "550", "620", "800",
          "810", "811", "820", "830"},
         to(CSTIBSCBSToStr), from(StrToCSTIBSCBS), "Valor string inválido para TCSTIBSCBS: %s"},
        {"TcCredPres", QStringList{""} + seq(1, 13, 2), to(CCredPresToStr), from(StrToCCredPres),
         "Valor string inválido para TcCredPres: %s"},
        {"TIndAceitacao", {"0", "1"}, to(IndAceitacaoToStr), from(StrToIndAceitacao),
         "Valor string inválido para TIndAceitacao: %s"},
        {"TtpALCZFMCBS", {"1", "2"}, to(TpALCZFMCBSToStr), from(StrToTpALCZFMCBS),
         "Valor string inválido para TtpALCZFMCBS: %s"},
    };
    // Adding an enumeration takes just a new row, provided its codes are distinct; a repeated code
    // could not read back to two different ordinals.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.codes.size(); ++i) {
            EXPECT_EQ(c.toStr(i), c.codes[i]) << "member " << i;
            if (c.from) {
                EXPECT_EQ(c.from(c.codes[i]), i) << "code " << c.codes[i].toStdString();
            }
        }
        // One past the last member is no member: no text.
        EXPECT_EQ(c.toStr(int(c.codes.size())), QString());
        if (!c.from)
            continue;
        // " 1" shows that the readers do not trim blanks, since "1" alone is a valid code in many
        // rows.
        for (const QString& bad : {QStringLiteral("x"), QStringLiteral(" 1"), QStringLiteral("zz9")}) {
            if (c.codes.contains(bad))
                continue;
            // Caught by hand instead of with EXPECT_THROW, because the message text is compared as
            // well.
            try {
                (void)c.from(bad);
                ADD_FAILURE() << "no raise for " << bad.toStdString();
            } catch (const EZUDaException& e) {
                EXPECT_EQ(e.message(), fill(c.message, bad));
            }
        }
    }
}

// The ICMS codes do not survive a round trip for several members, which is why they are tested
// here and not in the table above.
TEST(StrictConversions, CstIcmsSharedCodesAndCaseRules)
{
    // Two members write "90", but reading "90" gives cst90. The other-state member is reached by
    // reading "91", a text it does not itself write.
    EXPECT_EQ(CSTIcmsToStr(TCSTIcms::cstICMSOutraUF), "90");
    EXPECT_EQ(StrToCSTIcms("90"), TCSTIcms::cst90);
    EXPECT_EQ(StrToCSTIcms("91"), TCSTIcms::cstICMSOutraUF);
    EXPECT_EQ(StrToCSTIcms("41rep"), TCSTIcms::cstRep41);
    EXPECT_EQ(CSTIcmsToStr(TCSTIcms::cstRep41), "41");
    // The suffix that tells the variants apart is lost on writing: cstPart10 becomes "10", and
    // that reads back as cst10.
    EXPECT_EQ(StrToCSTIcms(CSTIcmsToStr(TCSTIcms::cstPart10)), TCSTIcms::cst10);
    EXPECT_EQ(StrToCSTIcms("20part"), TCSTIcms::cstPart20);
    EXPECT_EQ(StrToCSTIcms("SN"), TCSTIcms::cstICMSSN);
    EXPECT_THROW((void)StrToCSTIcms("sn"), EZUDaException);
    EXPECT_EQ(StrToCSTIcms(""), TCSTIcms::cstVazio);
    // Codes are compared as text, not as numbers, so "01" is not taken for "1".
    EXPECT_THROW((void)StrToZUDaTipoAmbiente("01"), EZUDaException);
    // Empty text is a member for ICMS but not for PIS. The message then ends right after the colon
    // and its blank.
    try {
        (void)StrToCSTPis("");
        ADD_FAILURE();
    } catch (const EZUDaException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Valor string inválido para TCSTPIS: "));
    }
    // The Try form reports failure by its result and must leave the caller's variable as it was,
    // hence the non-default starting value.
    TCSTPis untouched = TCSTPis::pis99;
    EXPECT_FALSE(TryStrToCSTPis("00", untouched));
    EXPECT_EQ(untouched, TCSTPis::pis99);
}

// Several codes share one XML group: 102, 103, 300 and 400 go to "102", and 202 and 203 to "202".
// The empty member has no group.
TEST(StrictConversions, CsosnGroup)
{
    const std::pair<TCSOSNIcms, QString> rows[] = {
        {TCSOSNIcms::csosn101, "101"}, {TCSOSNIcms::csosn102, "102"}, {TCSOSNIcms::csosn103, "102"},
        {TCSOSNIcms::csosn300, "102"}, {TCSOSNIcms::csosn400, "102"}, {TCSOSNIcms::csosn201, "201"},
        {TCSOSNIcms::csosn202, "202"}, {TCSOSNIcms::csosn203, "202"}, {TCSOSNIcms::csosn500, "500"},
        {TCSOSNIcms::csosn900, "900"}, {TCSOSNIcms::csosnVazio, ""}};
    for (const auto& [m, g] : rows)
        EXPECT_EQ(CSOSNIcmsToGrupoICMSSN(m), g) << int(m);
}

TEST(GenericLookups, FirstTextWinsForVariantsLastForLists)
{
    bool ok = false;
    // Case is ignored here, so "abc" already matches "ABC" at the first position and yields 1.
    EXPECT_EQ(StrToEnumeradoVariant(ok, "abc", {"ABC", "abc"}, {1, 2}).toInt(), 1);
    EXPECT_TRUE(ok);
    // A miss still returns the first value, so the result means nothing until ok has been looked
    // at.
    EXPECT_EQ(StrToEnumeradoVariant(ok, "zz", {"ABC", "abc"}, {1, 2}).toInt(), 1);
    EXPECT_FALSE(ok);
    // The value 7 stands at the first and third positions, and the later text "c" is the one
    // returned.
    EXPECT_EQ(EnumeradoVariantToStr(7, {"a", "b", "c"}, {7, 8, 7}), "c");
    EXPECT_EQ(EnumeradoVariantToStr(9, {"a"}, {7}), "");
    // The same arguments gave 1 through the variant reader, so the two functions cannot be swapped
    // for each other.
    EXPECT_EQ(StrToEnumeradoLista(ok, "abc", {"ABC", "abc"}, {1, 2}).toInt(), 2);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToEnumeradoLista(ok, "q", {"ABC", "abc"}, {1, 2}).toInt(), 1);
    EXPECT_FALSE(ok);
}

// These readers do not raise. An unknown code sets ok to false and returns a fallback that depends
// on the enumeration, such as taProducao for the environment or cstVazio for ICMS.
TEST(LenientConversions, FallbacksAndRowOrder)
{
    bool ok = false;
    EXPECT_EQ(CodigoToTipoAmbiente(ok, "2"), TZUDaTipoAmbiente::taHomologacao);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CodigoToTipoAmbiente(ok, "3"), TZUDaTipoAmbiente::taProducao);
    EXPECT_FALSE(ok);
    // The strict reader refuses "sn" in lower case, while this one accepts it.
    EXPECT_EQ(CodigoToCSTIcms(ok, "sn"), TCSTIcms::cstICMSSN);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CodigoToCSTIcms(ok, "91"), TCSTIcms::cstICMSOutraUF);
    EXPECT_EQ(CodigoToCSTIcms(ok, "01"), TCSTIcms::cstVazio);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CSTIcmsToCodigo(TCSTIcms::cst72), "");
    EXPECT_EQ(CSTIcmsToCodigo(TCSTIcms::cstPart90), "90");
    EXPECT_EQ(CodigoToRegTribISSQN(ok, "x"), TRegTribISSQN::RTISSNenhum);
    EXPECT_FALSE(ok);
    EXPECT_EQ(RegTribISSQNToCodigo(TRegTribISSQN::RTISSMEEPP), "6");
    EXPECT_EQ(CodigoToTipoEmissao(ok, "9"), TZUDaTipoEmissao::teOffLine);
    EXPECT_EQ(TipoRodadoToCodigo(TTipoRodado::trOutros), "06");
    EXPECT_EQ(CodigoToModal(ok, "06"), TModal::mdMultimodal);
    EXPECT_EQ(CodigoToSituacaoDFe(ok, "3"), TSituacaoDFe::snCancelado);
    EXPECT_EQ(UnidTranspToCodigo(TUnidTransp::utOutros), "7");
    EXPECT_EQ(UnidMedToCodigo(TUnidMed::uMMBTU), "05");
    EXPECT_EQ(CodigoToOrigemMercadoria(ok, ""), TOrigemMercadoria::oeVazio);
    EXPECT_TRUE(ok);
    // Any letter case; a letter outside ASCII that folds to the code's (U+017F folds to "s") too.
    for (const QString& sn : {QStringLiteral("Sn"), QStringLiteral("sN"), QStringLiteral(u"\u017Fn")}) {
        // Reset before the call, so that a true value afterwards can come from this call alone.
        ok = false;
        EXPECT_EQ(CodigoToCSTIcms(ok, sn), TCSTIcms::cstICMSSN);
        EXPECT_TRUE(ok) << sn.toStdString();
    }
    // Near misses: one character too few, one too many, an accented letter that does not fold to
    // "s", and a sign in place of the second letter.
    for (const QString& nao : {QStringLiteral("s"), QStringLiteral("snn"), QStringLiteral(u"\u00E9n"), QStringLiteral("s@")}) {
        EXPECT_EQ(CodigoToCSTIcms(ok, nao), TCSTIcms::cstVazio);
        EXPECT_FALSE(ok) << nao.toStdString();
    }
}

TEST(EventCodes, CodesNamesAndStates)
{
    // Two members write 110112, so the code alone cannot tell which event is meant.
    EXPECT_EQ(TipoEventoToCodigo(TZUDaTipoEvento::teCancSubst), "110112");
    EXPECT_EQ(TipoEventoToCodigo(TZUDaTipoEvento::teEncerramento), "110112");
    EXPECT_EQ(TipoEventoToCodigo(TZUDaTipoEvento::teNaoMapeado), "-99999");
    EXPECT_EQ(TipoEventoToCodigo(TZUDaTipoEvento::teCancVinculoPgto), "110301");
    EXPECT_EQ(TipoEventoToDescricao(TZUDaTipoEvento::teCancSubst), "CancelamentoPorSubstituicao");
    EXPECT_EQ(TipoEventoToDescricao(TZUDaTipoEvento::teInsucessoEntregaNFe), "");
    EXPECT_EQ(TipoEventoToDescricao(TZUDaTipoEvento::teVinculoPgto), "VinculoPagamento");
    EXPECT_EQ(CodigoUFToSigla(35), "SP");
    EXPECT_EQ(CodigoUFToSigla(99), "");
}

TEST(EventCodes, SchemaNames)
{
    // The reader drops the text from the underscore on, ignores case, and puts "sch" in front when
    // it is not there yet.
    EXPECT_EQ(NomeSchemaToSchemaDFe("procNFe_v4.00.xsd"), TSchemaDFe::schprocNFe);
    EXPECT_EQ(NomeSchemaToSchemaDFe("PROCNFE"), TSchemaDFe::schprocNFe);
    EXPECT_EQ(NomeSchemaToSchemaDFe("schresEvento"), TSchemaDFe::schresEvento);
    // This failure is a std::invalid_argument, not an EZUDaException, and it quotes the name after
    // the prefix was added.
    try {
        (void)NomeSchemaToSchemaDFe("resXYZ");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("\"schresXYZ\" não é um valor TSchemaDFe válido."));
    }
}

namespace {
// Knows a single code, so a true ok shows that the code really reached this function.
TZUDaTipoEvento fakeNFe(bool& ok, const QString& c)
{
    ok = c == "110111";
    return ok ? TZUDaTipoEvento::teCancelamento : TZUDaTipoEvento::teNaoMapeado;
}
// Accepts whatever it is given and answers teCCe, which would expose a lookup that picked the
// wrong registration.
TZUDaTipoEvento fakeOther(bool& ok, const QString&)
{
    ok = true;
    return TZUDaTipoEvento::teCCe;
}
} // namespace

TEST(EventCodes, RegistryByModelName)
{
    LimparConversoesTipoEvento();
    RegistrarConversaoTipoEvento(fakeNFe, "NFe");
    // The name differs from the first one in case alone. The lookup for "nfe" must still be
    // answered by fakeNFe, registered earlier.
    RegistrarConversaoTipoEvento(fakeOther, "NFE");
    bool ok = false;
    EXPECT_EQ(CodigoToTipoEventoPorDFe(ok, "110111", "nfe"), TZUDaTipoEvento::teCancelamento);
    EXPECT_TRUE(ok);
    // A model with no registered reader gives the unmapped member and turns ok from true to false.
    EXPECT_EQ(CodigoToTipoEventoPorDFe(ok, "110111", "CTe"), TZUDaTipoEvento::teNaoMapeado);
    EXPECT_FALSE(ok);
    // Leaves no pointer to these fakes behind for tests that run later in the same process.
    LimparConversoesTipoEvento();
}
