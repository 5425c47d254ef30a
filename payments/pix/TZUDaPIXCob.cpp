/*
 * Builds the tables that describe immediate charges and the records inside them, such as calendar,
 * payer, location, amount and withdrawal. Each row gives a member's name, its key, its kind and,
 * where needed, when it is written, a limit, a rule, a text table or a nested definition. Lists
 * used by several definitions come from shared constants or functions, so a change there reaches
 * each definition built from them. Nested definitions are linked by address, which lets a row
 * point to one defined further down. Two of the charge definitions also carry a loader that fills
 * a charge from an INI source.
 */
#include "payments/pix/TZUDaPIXCob.h"

#include "fiscal/base/TZUDaValidador.h"
#include "payments/pix/ZUDaPIXRegras.h"
#include "payments/pix/TZUDaPIXPix.h"

namespace kiv::payments::pix {

namespace {

using K = MemberKind;
using W = Written;
using Members = std::vector<MemberDef>;
using namespace regras;

// One list serves the base calendar and its three variants, so an immediate charge's calendar also
// knows dataDeVencimento, the one member here held as a date without a time. It must stay above
// the definitions that use it, because globals in one source file are initialised from top to
// bottom.
const Members kCalendario = {
    {"criacao", "criacao", K::DateTime},
    {"apresentacao", "apresentacao", K::DateTime},
    {"dataDeVencimento", "dataDeVencimento", K::Date},
    {"expiracao", "expiracao", K::Integer},
};

// The base, the payer and both "Dados" definitions share this list, so the payer of an immediate
// charge accepts the address members too. Members with a fixed format go through a rule; the
// free-text ones are limited to 200 instead.
const Members kPessoa = {
    {"cnpj", "cnpj", K::Text, W::NotEmpty, 0, regraCnpj},
    {"cpf", "cpf", K::Text, W::NotEmpty, 0, regraCpf},
    {"nome", "nome", K::Text, W::NotEmpty, 200},
    {"nomeFantasia", "nomeFantasia", K::Text, W::NotEmpty, 200},
    {"email", "email", K::Text, W::NotEmpty, 0, regraEmail},
    {"logradouro", "logradouro", K::Text, W::NotEmpty, 200},
    {"cidade", "cidade", K::Text, W::NotEmpty, 200},
    {"cep", "cep", K::Text, W::NotEmpty, 0, regraCep},
    {"uf", "uf", K::Text, W::NotEmpty, 0, regraUf},
};


// The member name stays prestadorDoServicoDeSaque in both variants, and the argument changes only
// the key. Code can therefore address the provider the same way in a charge and in a payment.
Members saqueTroco(const char* chavePrestador)
{
    // The two members that start at -1 are written when not negative, so -1 stands for "not set":
    // an amount of 0 is written, while an untouched one is left out.
    return {
        {"valor", "valor", K::Amount, W::NotNegative, 0, nullptr, nullptr, nullptr, nullptr, -1, false, true},
        {"modalidadeAlteracao", "modalidadeAlteracao", K::BooleanAsInt, W::Always, 0, nullptr, nullptr, nullptr,
         nullptr, 0, false},
        {"modalidadeAgente", "modalidadeAgente", K::Enumeration, W::NotEmpty, 0, nullptr, nullptr,
         &kModalidadeAgenteTexts},
        {"prestadorDoServicoDeSaque", chavePrestador, K::IspbText, W::NotNegative, 0, nullptr, regraIspb, nullptr,
         nullptr, -1, false},
    };
}

// These three members reach the requested, revised, generated and complete charges through the
// lists below, so a member added here appears in all of them.
Members cobBaseMembers()
{
    return {
        {"chave", "chave", K::Text, W::NotEmpty, 0, regraChave},
        {"solicitacaoPagador", "solicitacaoPagador", K::Text, W::NotEmpty, 140},
        {"infoAdicionais", "infoAdicionais", K::Array, W::NotEmpty, 50, nullptr, nullptr, nullptr, &kInfoAdicional},
    };
}

// The full list for a charge being asked for: four nested objects, then the three base members.
// Calendar and location use the CobSolicitada definitions, unlike the generated charge.
Members cobSolicitadaMembers()
{
    return Members{
               {"calendario", "calendario", K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr,
                &kCalendarioCobSolicitada},
               {"devedor", "devedor", K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kDevedor},
               {"loc", "loc", K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kLocationCobSolicitada},
               {"valor", "valor", K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kCobValor},
           } +
           cobBaseMembers();
}


Members cobGeradaMembers()
{
    // Three base members, pixCopiaECola and the eight rows here make twelve. The member txId has
    // the key txid, so code and text spell it differently.
    return MembrosCobBaseCopiaCola() + Members{
        {"calendario", "calendario", K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kCalendarioCobGerada},
        {"devedor", "devedor", K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kDevedor},
        {"loc", "loc", K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kLocationCompleta},
        {"valor", "valor", K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kCobValor},
        {"txId", "txid", K::Text, W::NotEmpty, 0, regraTxId},
        {"revisao", "revisao", K::Integer, W::NotEmpty, 0, nullptr, regraRevisao},
        {"location", "location", K::Text},
        {"status", "status", K::Enumeration, W::NotEmpty, 0, nullptr, nullptr, &kStatusCobrancaTexts},
    };
}

} // namespace

// Naming a parent does not shorten a definition: each variant passes its whole member list again,
// here the same one as its parent.
const SchemaDef kCalendarioCobBase{"TZUDaPIXCalendarioCobBase", kCalendario};
const SchemaDef kCalendarioCobSolicitada{"TZUDaPIXCalendarioCobSolicitada", kCalendario, &kCalendarioCobBase};
const SchemaDef kCalendarioCobGerada{"TZUDaPIXCalendarioCobGerada", kCalendario, &kCalendarioCobBase};
const SchemaDef kCalendarioCobR{"TZUDaPIXCalendarioCobR", kCalendario, &kCalendarioCobBase};

const SchemaDef kDevedorRecebedorBase{"TZUDaPIXDevedorRecebedorBase", kPessoa};
const SchemaDef kDevedor{"TZUDaPIXDevedor", kPessoa, &kDevedorRecebedorBase};
const SchemaDef kDadosDevedor{"TZUDaPIXDadosDevedor", kPessoa, &kDevedor};
const SchemaDef kDadosRecebedor{"TZUDaPIXDadosRecebedor", kPessoa, &kDevedor};

const SchemaDef kLocationBase{"TZUDaPIXLocationBase", MembrosLocation()};
const SchemaDef kLocationCobSolicitada{"TZUDaPIXLocationCobSolicitada", MembrosLocation(), &kLocationBase};
const SchemaDef kLocationCompleta{"TZUDaPIXLocationCompleta", MembrosLocation(), &kLocationBase};

// Both members are written even when empty, so an item keeps its nome and valor keys. Only nome
// passes through a rule.
const SchemaDef kInfoAdicional{"TZUDaPIXInfoAdicional",
                               {
                                   {"nome", "nome", K::Text, W::Always, 50, aparado},
                                   {"valor", "valor", K::Text, W::Always, 200},
                               }};

// The charge spells the provider's key one way, the payment's components another.
const SchemaDef kSaqueTrocoCob{"TZUDaPIXSaqueTroco", saqueTroco("prestadorDoServicoDeSaque")};
// Both variants carry the same class name, so that name cannot tell them apart; only the constant
// chosen decides which provider key is used.
const SchemaDef kSaqueTrocoPix{"TZUDaPIXSaqueTroco", saqueTroco("prestadorDeServicoDeSaque")};

// Both halves use the charge's spelling of the provider key. The null fills the parent position so
// that the flag after it can be given.
const SchemaDef kRetirada{"TZUDaPIXRetirada",
                          {
                              {"saque", "saque", K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kSaqueTrocoCob},
                              {"troco", "troco", K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kSaqueTrocoCob},
                          },
                          nullptr,
                          true};

// original is written even at zero, while retirada appears only when it holds something.
const SchemaDef kCobValor{"TZUDaPIXCobValor",
                          {
                              {"original", "original", K::Amount, W::Always},
                              {"modalidadeAlteracao", "modalidadeAlteracao", K::BooleanAsInt, W::NotEmpty, 0, nullptr,
                               nullptr, nullptr, nullptr, 0, false},
                              {"retirada", "retirada", K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kRetirada},
                          }};

namespace {

// The key and the request text go in as typed; the payer's fields through their setters.
void cobDoIni(TZUDaPIXSchema& c, const IniSource& ini, const QString& s, bool revisada)
{
    // The table of c must have each member named here; the requested and revised charges do, as
    // both lists start from cobSolicitadaMembers().
    c.setTextRaw("chave", ini.text(s, QStringLiteral("chave")));
    c.setTextRaw("solicitacaoPagador", ini.text(s, QStringLiteral("solicitacaoPagador")));
    // A section without expiracao yields 3600 rather than zero.
    c.object("calendario").setInteger("expiracao", ini.integer(s, QStringLiteral("expiracao"), 3600));
    // The INI key is valorOriginal, but the value lands in original inside the nested valor
    // object.
    c.object("valor").setAmount("original", ini.decimal(s, QStringLiteral("valorOriginal")));
    c.object("valor").setBoolean("modalidadeAlteracao", ini.boolean(s, QStringLiteral("modalidadeAlteracao")));
    TZUDaPIXSchema& devedor = c.object("devedor");
    devedor.setText("cpf", ini.text(s, QStringLiteral("devedorCPF")));
    devedor.setText("cnpj", ini.text(s, QStringLiteral("devedorCNPJ")));
    devedor.setText("nome", ini.text(s, QStringLiteral("devedorNome")));
    // Only the revised charge lists a status; for a requested one this would address a member its
    // table does not have. The INI holds the status as a number, not as its text.
    if (revisada)
        c.setOrdinal("status", static_cast<int>(ini.integer(s, QStringLiteral("status"))));
    // No section name is passed, so where the extra items are read from does not depend on which
    // kind of charge is being loaded.
    LoadInfoAdicionaisFromIni(c.array("infoAdicionais"), ini);
}

void cobSolicitadaDoIni(TZUDaPIXSchema& c, const IniSource& ini)
{
    cobDoIni(c, ini, QStringLiteral("CobSolicitada"), false);
}

void cobRevisadaDoIni(TZUDaPIXSchema& c, const IniSource& ini) { cobDoIni(c, ini, QStringLiteral("CobRevisada"), true); }

} // namespace

// Builds a new list on each call, so definitions in other source files can use it during start-up
// without depending on a global here being initialised first.
std::vector<MemberDef> MembrosLocation()
{
    return {
        {"id", "id", K::Integer},
        {"tipoCob", "tipoCob", K::Enumeration, W::NotEmpty, 0, nullptr, nullptr, &kTipoCobrancaTexts},
        {"criacao", "criacao", K::DateTime},
        {"txId", "txid", K::Text, W::NotEmpty, 0, regraTxId},
        {"location", "location", K::Text},
        {"idRec", "idRec", K::Text},
    };
}

std::vector<MemberDef> MembrosCobBaseCopiaCola()
{
    return cobBaseMembers() + Members{{"pixCopiaECola", "pixCopiaECola", K::Text}};
}

const SchemaDef kCobBase{"TZUDaPIXCobBase", cobBaseMembers()};
// The loader is tied to the definition, so the INI section read follows from the kind of charge:
// CobSolicitada here, CobRevisada for the one below.
const SchemaDef kCobSolicitada{.className = "TZUDaPIXCobSolicitada",
                               .members = cobSolicitadaMembers(),
                               .parent = &kCobBase,
                               .iniLoader = cobSolicitadaDoIni};
// The requested charge's seven members plus status, which cobDoIni fills when revisada is true.
const SchemaDef kCobRevisada{.className = "TZUDaPIXCobRevisada",
                             .members = cobSolicitadaMembers() + Members{{"status", "status", K::Enumeration,
                                                                          W::NotEmpty, 0, nullptr, nullptr,
                                                                          &kStatusCobrancaTexts}},
                             .parent = &kCobSolicitada,
                             .iniLoader = cobRevisadaDoIni};
const SchemaDef kCobBaseCopiaCola{"TZUDaPIXCobBaseCopiaCola", MembrosCobBaseCopiaCola(), &kCobBase};
const SchemaDef kCobGerada{"TZUDaPIXCobGerada", cobGeradaMembers(), &kCobBaseCopiaCola};
// The generated charge's twelve members plus the list of payments received, whose items follow
// kPix.
const SchemaDef kCobCompleta{"TZUDaPIXCobCompleta",
                             cobGeradaMembers() + Members{{"pix", "pix", K::Array, W::NotEmpty, 0, nullptr, nullptr,
                                                           nullptr, &kPix}},
                             &kCobGerada};

// status is plain text here, not an enumeration as in the charge, and is written even when empty,
// as are both ends of the period. cpf and cnpj are left out when empty.
const SchemaDef kParametrosConsultaCob{
    "TZUDaPIXParametrosConsultaCob",
    {
        {"inicio", "inicio", K::DateTimeZ, W::Always},
        {"fim", "fim", K::DateTimeZ, W::Always},
        {"cpf", "cpf", K::Text, W::NotEmpty, 0, regraCpf},
        {"cnpj", "cnpj", K::Text, W::NotEmpty, 0, regraCnpj},
        {"locationPresente", "locationPresente", K::Boolean, W::Always, 0, nullptr, nullptr, nullptr, nullptr, 0,
         false},
        {"status", "status", K::Text, W::Always},
        {"paginacao", "paginacao", K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kPaginacao},
    }};

// Pairs the parameters of a query with the charges it found, each a complete charge.
const SchemaDef kCobsConsultadas{
    "TZUDaPIXCobsConsultadas",
    {
        {"parametros", "parametros", K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kParametrosConsultaCob},
        {"cobs", "cobs", K::Array, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kCobCompleta},
    }};

const TZUDaPIXSchema* FindInfoAdicional(const TZUDaPIXSchemaArray& infoAdicionais, const QString& ANome)
{
    // Linear search that ignores case but does not trim ANome, so " Pedido" does not find
    // "Pedido". The pointer refers to an item inside the caller's array and must not be used after
    // that item is gone.
    for (int i = 0; i < infoAdicionais.Count(); ++i)
        if (infoAdicionais[i].text("nome").compare(ANome, Qt::CaseInsensitive) == 0)
            return &infoAdicionais[i];
    return nullptr;
}

} // namespace kiv::payments::pix
