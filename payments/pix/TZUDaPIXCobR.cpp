/*
 * Builds the tables for charges tied to an idRec, including their collection attempts, status
 * updates and query results. Small helpers fill the long rows for nested objects, lists and
 * enumerations, and cobRMembers() joins them into one list that the five charge definitions share.
 * Payer and calendar definitions come from the immediate charge's tables, and payments use kPix.
 * References between tables are addresses, so tables may refer to others that are initialised
 * later.
 */
#include "payments/pix/TZUDaPIXCobR.h"

#include "payments/pix/TZUDaPIXCob.h"
#include "payments/pix/TZUDaPIXPix.h"
#include "payments/pix/TZUDaPIXRec.h"
#include "payments/pix/ZUDaPIXRegras.h"
#include "payments/pix/ZUDaPIXUtil.h"

namespace kiv::payments::pix {

namespace {

using K = MemberKind;
using W = Written;
using Members = std::vector<MemberDef>;
using namespace regras;

// Uses one string as both name and key, so a member whose two spellings differ, such as txId and
// txid, needs its row written out. The row keeps the address of def, which must therefore be a
// long-lived object and not a temporary.
MemberDef objeto(const char* nome, const SchemaDef& def)
{
    return {nome, nome, K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &def};
}

MemberDef lista(const char* nome, const SchemaDef& def)
{
    return {nome, nome, K::Array, W::NotEmpty, 0, nullptr, nullptr, nullptr, &def};
}

// The text table is also kept by address and must outlive the row.
MemberDef enumeracao(const char* nome, const EnumTexts& textos)
{
    return {nome, nome, K::Enumeration, W::NotEmpty, 0, nullptr, nullptr, &textos};
}

// Trims in either mode but validates only when isBacen is true and something is left. Blank input
// thus gives an empty string without a check, which lets the member be cleared.
QString regraIdRec(const QString& v, bool isBacen)
{
    const QString s = v.trimmed();
    if (isBacen && !s.isEmpty())
        exigir(ValidarIdRecPix(s));
    return s;
}

// The charge is empty only with its business-day flag at its default, true.
Members cobRMembers()
{
    // ajusteDiaUtil starts at 1 and is always written, so switching it off sends an explicit false
    // instead of dropping the key.
    return {
        {"idRec", "idRec", K::Text, W::NotEmpty, 0, regraIdRec},
        {"txId", "txid", K::Text, W::NotEmpty, 0, regraTxId},
        enumeracao("politicaRetentativa", kRetentativaTexts),
        enumeracao("status", kStatusRegistroCobrancaTexts),
        {"infoAdicional", "infoAdicional", K::Text, W::NotEmpty, 140},
        {"ajusteDiaUtil", "ajusteDiaUtil", K::Boolean, W::Always, 0, nullptr, nullptr, nullptr, nullptr, 1},
        objeto("devedor", kDadosDevedor),
        objeto("recebedor", kCobRRecebedor),
        objeto("calendario", kCalendarioCobR),
        objeto("valor", kCobRValor),
        objeto("encerramento", kRecEncerramento),
        lista("atualizacao", kCobRAtualizacao),
        lista("tentativas", kCobRTentativa),
        lista("pix", kPix),
    };
}

// The definitions made here differ only in class name and parent; a member added to cobRMembers()
// reaches all five.
SchemaDef cobR(const char* nome, const SchemaDef* pai)
{
    return {.className = nome, .members = cobRMembers(), .parent = pai, .assignThroughSetters = true};
}

} // namespace

const SchemaDef kCobRAtualizacao{"TZUDaPIXCobRAtualizacao",
                                 {enumeracao("status", kStatusRegistroCobrancaTexts), {"data", "data", K::DateTimeZ}}};
// Has the same keys as kCobRAtualizacao, but its status draws on the texts for attempts, not those
// for charges. Keep the two apart when adding a status.
const SchemaDef kCobRTentativaAtualizacao{
    "TZUDaPIXCobRTentativaAtualizacao",
    {enumeracao("status", kStatusTentativaCobrancaTexts), {"data", "data", K::DateTimeZ}}};

// The attempt's own status and those in its atualizacao list share one text table. Settlement is a
// plain date, while each update carries a time.
const SchemaDef kCobRTentativa{.className = "TZUDaPIXCobRTentativa",
                               .members =
                                   {
                                       {"endToEndId", "endToEndId", K::Text, W::NotEmpty, 0, regraEndToEnd},
                                       enumeracao("tipo", kTipoTentativaCobrancaTexts),
                                       enumeracao("status", kStatusTentativaCobrancaTexts),
                                       {"dataLiquidacao", "dataLiquidacao", K::Date},
                                       objeto("rejeicao", kRecRejeicao),
                                       lista("atualizacao", kCobRTentativaAtualizacao),
                                   },
                               .assignThroughSetters = true};

// Holds just the original amount, written even at zero; the immediate charge's kCobValor adds the
// change flag and the withdrawal.
const SchemaDef kCobRValor{"TZUDaPIXCobRValor", {{"original", "original", K::Amount, W::Always}}};

const SchemaDef kCobRBase = cobR("TZUDaPIXCobRBase", nullptr);
const SchemaDef kCobRSolicitada = cobR("TZUDaPIXCobRSolicitada", &kCobRBase);
const SchemaDef kCobRGerada = cobR("TZUDaPIXCobRGerada", &kCobRBase);
const SchemaDef kCobRRevisada = cobR("TZUDaPIXCobRRevisada", &kCobRBase);
const SchemaDef kCobRCompleta = cobR("TZUDaPIXCobRCompleta", &kCobRBase);

// idRec, cpf and cnpj carry no rule here, so the trimming and checking done by regraIdRec on a
// charge does not apply to the query. Unlike the immediate charge's query, status is an
// enumeration.
const SchemaDef kCobRConsultaParametros{
    "TZUDaPIXCobRConsultaParametros",
    {
        {"inicio", "inicio", K::DateTimeZ, W::Always, 0, nullptr, nullptr, nullptr, nullptr, 1},
        {"fim", "fim", K::DateTimeZ, W::Always, 0, nullptr, nullptr, nullptr, nullptr, 1},
        {"idRec", "idRec", K::Text},
        {"cpf", "cpf", K::Text},
        {"cnpj", "cnpj", K::Text},
        enumeracao("status", kStatusRegistroCobrancaTexts),
        objeto("recebedor", kRecSolicRecebedor),
        objeto("paginacao", kPaginacao),
    }};

// The list's key is cobsr, all in lower case, and its items are complete charges.
const SchemaDef kCobsRConsultadas{"TZUDaPIXCobsRConsultadas",
                                  {objeto("parametros", kCobRConsultaParametros), lista("cobsr", kCobRCompleta)}};

} // namespace kiv::payments::pix
