// The item taxes in the JSON form: ICMS, IPI, II, PIS, COFINS, ISSQN, and the IS and IBS/CBS groups.
#include "fiscal/nfe/json/NFeJsonGrupos.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeEnums.h"
#include "fiscal/nfe/NFeConversao.h"
#include "fiscal/nfe/ini/NFeIniImpostos.h"

#include <map>
#include <string>

namespace kiv::fiscal::nfe::json {

namespace {

// ---- ICMS ----------------------------------------------------------------------------------

// Every member the ICMS groups may hold, by name, with the amount behind it where it is one.
struct CampoICMS {
    // Holds both directions for one name: gravar puts the field into the group's object, ler takes
    // it back.
    Membro<TICMS> membro;
    // Null for codes and texts. algumPositivo relies on that to pass over members that cannot be
    // compared with zero.
    Decimal TICMS::*valor = nullptr;
};

// The one catalogue of ICMS members. The situation groups and the reader refer to members by name
// and look them up here, so a name means the same field and format in each group. A new member
// takes three steps: an entry here, its place in the situations of grupoCST or grupoCSOSN that
// write it, and its name in kMembrosLidos so that it is read back.
const std::map<std::string, CampoICMS>& camposICMS()
{
    using G = TICMS;
    static const std::map<std::string, CampoICMS> campos = [] {
        std::map<std::string, CampoICMS> m;
        const auto c = [&m](Membro<G> membro) { m[membro.nome] = {std::move(membro)}; };
        c(codigo("orig", &G::orig, &OrigemMercadoriaToCodigo, &CodigoToOrigemMercadoria));
        c(codigo("CST", &G::CST, &ini::textoCSTIcms, &ini::cstIcmsDeTexto));
        c(codigo("CSOSN", &G::CSOSN, &CSOSNIcmsToCodigo, &CodigoToCSOSNIcms));
        c(codigo("modBC", &G::modBC, &DeterminacaoBaseIcmsToStr, &StrToDeterminacaoBaseIcms));
        c(codigo("modBCST", &G::modBCST, &DeterminacaoBaseIcmsSTToStr, &StrToDeterminacaoBaseIcmsST));
        c(codigo("motDesICMS", &G::motDesICMS, &MotivoDesoneracaoICMSToStr, &StrToMotivoDesoneracaoICMS));
        c(codigo("motDesICMSST", &G::motDesICMSST, &MotivoDesoneracaoICMSToStr, &StrToMotivoDesoneracaoICMS));
        c(codigo("indDeduzDeson", &G::indDeduzDeson, &IndicadorExToCodigo, &CodigoToIndicadorEx));
        c(codigo("motRedAdRem", &G::motRedAdRem, &MotRedAdRemToStr, &StrToMotRedAdRem));
        c(texto("UFST", &G::UFST));
        c(texto("cBenefRBC", &G::cBenefRBC));
        // Amounts are listed apart from the codes and texts above because the loop below registers
        // each of them with its field pointer as well. An amount registered like a code would
        // still be written, but could never open a bracket that looks for any positive amount.
        const std::pair<const char*, Decimal G::*> valores[] = {
            {"pRedBC", &G::pRedBC}, {"vBC", &G::vBC}, {"pICMS", &G::pICMS}, {"vICMSOp", &G::vICMSOp},
            {"pDif", &G::pDif}, {"vICMSDif", &G::vICMSDif}, {"vICMS", &G::vICMS}, {"vBCFCP", &G::vBCFCP},
            {"pFCP", &G::pFCP}, {"vFCP", &G::vFCP}, {"pMVAST", &G::pMVAST}, {"pRedBCST", &G::pRedBCST},
            {"vBCST", &G::vBCST}, {"pICMSST", &G::pICMSST}, {"vICMSST", &G::vICMSST}, {"vBCFCPST", &G::vBCFCPST},
            {"pFCPST", &G::pFCPST}, {"vFCPST", &G::vFCPST}, {"pBCOp", &G::pBCOp}, {"vBCSTRet", &G::vBCSTRet},
            {"vICMSSTRet", &G::vICMSSTRet}, {"vICMSDeson", &G::vICMSDeson}, {"vBCFCPSTRet", &G::vBCFCPSTRet},
            {"pFCPSTRet", &G::pFCPSTRet}, {"vFCPSTRet", &G::vFCPSTRet}, {"pST", &G::pST}, {"pCredSN", &G::pCredSN},
            {"vCredICMSSN", &G::vCredICMSSN}, {"vBCSTDest", &G::vBCSTDest}, {"vICMSSTDest", &G::vICMSSTDest},
            {"pRedBCEfet", &G::pRedBCEfet}, {"vBCEfet", &G::vBCEfet}, {"pICMSEfet", &G::pICMSEfet},
            {"vICMSEfet", &G::vICMSEfet}, {"vICMSSubstituto", &G::vICMSSubstituto},
            {"vICMSSTDeson", &G::vICMSSTDeson}, {"pFCPDif", &G::pFCPDif}, {"vFCPDif", &G::vFCPDif},
            {"vFCPEfet", &G::vFCPEfet}, {"adRemICMS", &G::adRemICMS}, {"vICMSMono", &G::vICMSMono},
            {"adRemICMSReten", &G::adRemICMSReten}, {"vICMSMonoReten", &G::vICMSMonoReten},
            {"vICMSMonoDif", &G::vICMSMonoDif}, {"adRemICMSRet", &G::adRemICMSRet},
            {"vICMSMonoRet", &G::vICMSMonoRet}, {"qBCMono", &G::qBCMono}, {"qBCMonoReten", &G::qBCMonoReten},
            {"pRedAdRem", &G::pRedAdRem}, {"qBCMonoRet", &G::qBCMonoRet}, {"vICMSMonoOp", &G::vICMSMonoOp},
        };
        for (const auto& [nome, campo] : valores)
            m[nome] = {numero4(nome, campo), campo};
        return m;
    }();
    return campos;
}

const CampoICMS& campoICMS(const char* nome)
{
    // at throws std::out_of_range for a name that was never registered, so a misspelt name in a
    // group list shows up as an exception the first time it is used and not as a silently missing
    // member.
    return camposICMS().at(nome);
}

// A row of a situation group: a member, or a bracket of members written only when its condition
// holds (without a condition: when any amount of the bracket is positive).
struct Parte {
    // Decides the kind of row: set, it is a member and the other fields are unused; null, it is a
    // bracket.
    const char* nome = nullptr;
    // The rows inside a bracket, which may be brackets themselves. A vector of the type still
    // being defined is allowed since C++17.
    std::vector<Parte> dentro;
    // The amount whose being positive opens the bracket. Null means that any positive amount
    // inside opens it.
    Decimal TICMS::*se = nullptr;
    Decimal TICMS::*ou = nullptr;  // a second amount that also opens the bracket
};
using Partes = std::vector<Parte>;

// These short builders fill Parte by position, in the order nome, dentro, se, ou. Reordering the
// fields of the struct would change what they build, and se and ou have the same type, so the
// compiler would not notice those two being swapped.
Parte m(const char* nome) { return {nome, {}}; }
Parte seHa(Decimal TICMS::*campo, Partes dentro) { return {nullptr, std::move(dentro), campo}; }
Parte seHa(Decimal TICMS::*a, Decimal TICMS::*b, Partes dentro) { return {nullptr, std::move(dentro), a, b}; }
Parte qualquer(Partes dentro) { return {nullptr, std::move(dentro)}; }

// Turns a list of names into plain rows, with no condition on any of them.
Partes ms(std::initializer_list<const char*> nomes)
{
    Partes p;
    for (const char* n : nomes)
        p.push_back(m(n));
    return p;
}
// The left operand is taken by value on purpose. Shared blocks such as st() are static and const,
// and st() + fcpST() has to extend a copy, leaving the block as it was for the next situation that
// uses it.
Partes operator+(Partes a, const Partes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Partes operator+(Partes a, const Parte& b)
{
    a.push_back(b);
    return a;
}

// Used for the brackets without an opener of their own. It goes down into nested brackets and
// counts their amounts without looking at the conditions on those brackets. Codes and texts never
// count, so a bracket with just a code filled stays closed.
bool algumPositivo(const TICMS& icms, const Partes& partes)
{
    for (const Parte& p : partes) {
        if (p.nome) {
            if (const auto v = campoICMS(p.nome).valor; v && positivo(icms.*v))
                return true;
        } else if (algumPositivo(icms, p.dentro)) {
            return true;
        }
    }
    return false;
}

// Walks the rows in order, writing members directly and opening brackets by calling itself on the
// same object. Brackets therefore add no level to the form: their members land beside the others,
// in the order of the list.
void gravarPartes(const TICMS& icms, const Partes& partes, J& o, const Contexto& c)
{
    for (const Parte& p : partes) {
        if (p.nome) {
            campoICMS(p.nome).membro.gravar(icms, o, c);
            continue;
        }
        // The second amount is looked at only where there is a first. For the CSOSN 900 bracket on
        // vBC and vICMS, 0 and 18.00 open it, and 0 and 0 leave it out. With no opener, the
        // amounts inside decide.
        const bool abre = p.se ? positivo(icms.*p.se) || (p.ou && positivo(icms.*p.ou)) : algumPositivo(icms, p.dentro);
        if (abre)
            gravarPartes(icms, p.dentro, o, c);
    }
}

// The name of the group in the form and the rows that follow the origin and the situation code.
// Those two are written by icms() for each group, so partes leaves them out.
struct GrupoICMS {
    const char* nome;
    Partes partes;
};

using G = TICMS;

// The base vBCFCP decides for all three: with a base of 100.00 the rate and the amount go along,
// while a rate without a base writes nothing.
const Partes& fcp() { static const Partes p = {seHa(&G::vBCFCP, ms({"vBCFCP", "pFCP", "vFCP"}))}; return p; }
// The substitution block has no condition of its own. A situation that needs one wraps it, as CST
// 90 does with vBCST.
const Partes& st() { static const Partes p = ms({"modBCST", "pMVAST", "pRedBCST", "vBCST", "pICMSST", "vICMSST"}); return p; }
const Partes& fcpST() { static const Partes p = {seHa(&G::vBCFCPST, ms({"vBCFCPST", "pFCPST", "vFCPST"}))}; return p; }
// The reason code and the deduction indicator depend on the amount: with vICMSDeson at zero
// neither is written, even when filled in the record.
const Partes& deson()
{
    static const Partes p = {seHa(&G::vICMSDeson, ms({"vICMSDeson", "motDesICMS", "indDeduzDeson"}))};
    return p;
}
const Partes& desonST() { static const Partes p = {seHa(&G::vICMSSTDeson, ms({"vICMSSTDeson", "motDesICMSST"}))}; return p; }
// Like fcpRetido and efetivo below, a plain list, because the opener differs by situation: CST 60
// opens this block on vBCSTRet, and CSOSN 500 on any positive amount in it.
const Partes& retido() { static const Partes p = ms({"vBCSTRet", "pST", "vICMSSubstituto", "vICMSSTRet"}); return p; }
const Partes& fcpRetido() { static const Partes p = ms({"vBCFCPSTRet", "pFCPSTRet", "vFCPSTRet"}); return p; }
const Partes& efetivo() { static const Partes p = ms({"pRedBCEfet", "vBCEfet", "pICMSEfet", "vICMSEfet"}); return p; }

// The group of a situation that does not depend on the issuer's regime, or of the CST branch.
GrupoICMS grupoCST(TCSTIcms cst)
{
    using C = TCSTIcms;
    // Several situations may share a group. The exact one is not lost, since icms() writes the
    // situation code into the group beside these rows.
    switch (cst) {
    case C::cst02: return {"ICMS02", ms({"qBCMono", "adRemICMS", "vICMSMono"})};
    case C::cst15:
        return {"ICMS15", ms({"qBCMono", "adRemICMS", "vICMSMono", "qBCMonoReten", "adRemICMSReten", "vICMSMonoReten"})
                              + seHa(&G::pRedAdRem, ms({"pRedAdRem", "motRedAdRem"}))};
    case C::cst53: return {"ICMS53", ms({"qBCMono", "adRemICMS", "vICMSMonoOp", "pDif", "vICMSMonoDif", "vICMSMono"})};
    case C::cst61: return {"ICMS61", ms({"qBCMonoRet", "adRemICMSRet", "vICMSMonoRet"})};
    // This group has no vBCFCP member, so the pair is opened by the rate pFCP and not through the
    // fcp() block.
    case C::cst00: return {"ICMS00", ms({"modBC", "vBC", "pICMS", "vICMS"}) + seHa(&G::pFCP, ms({"pFCP", "vFCP"}))};
    case C::cst10:
        return {"ICMS10", ms({"modBC", "vBC", "pICMS", "vICMS"}) + fcp() + st() + fcpST()
                              + ms({"vICMSSTDeson", "motDesICMSST"})};
    case C::cst20: return {"ICMS20", ms({"modBC", "pRedBC", "vBC", "pICMS", "vICMS"}) + fcp() + deson()};
    case C::cst30: return {"ICMS30", st() + fcpST() + deson()};
    // Three situations, one group named after the first of them. A CST 41 item goes out under
    // "ICMS40" with its own code inside, followed by the three relief members without a condition.
    case C::cst40:
    case C::cst41:
    case C::cst50: return {"ICMS40", ms({"vICMSDeson", "motDesICMS", "indDeduzDeson"})};
    // The FCP deferral has its own bracket, opened by pFCPDif. It is independent of fcp(), so
    // either can appear without the other.
    case C::cst51:
        return {"ICMS51", ms({"modBC", "pRedBC", "cBenefRBC", "vBC", "pICMS", "vICMSOp", "pDif", "vICMSDif", "vICMS"})
                              + fcp() + seHa(&G::pFCPDif, ms({"pFCPDif", "vFCPDif", "vFCPEfet"}))};
    // Three brackets with separate openers. With vBCSTRet 0 and vBCEfet 100.00 only the effective
    // block is written, and it is written whole, pRedBCEfet included, because a single positive
    // amount opens all of it.
    case C::cst60:
        // the effective group may come without a reduction
        return {"ICMS60", Partes{seHa(&G::vBCSTRet, retido()), seHa(&G::vBCFCPSTRet, fcpRetido()), qualquer(efetivo())}};
    case C::cst70:
        return {"ICMS70", ms({"modBC", "pRedBC", "vBC", "pICMS", "vICMS"}) + fcp() + st() + fcpST() + deson() + desonST()};
    // The own-tax and substitution halves open apart, on vBC and vBCST, and their FCP brackets sit
    // inside them. With vBC 0 and vBCST 200.00 the first half is skipped together with its FCP
    // rows, even if vBCFCP is positive. The substitution FCP opens on the amount vFCPST here,
    // where fcpST() opens on the base, so the shared block cannot stand in for this one.
    case C::cst90:
        return {"ICMS90", Partes{seHa(&G::vBC, ms({"modBC", "pRedBC", "cBenefRBC", "vBC", "pICMS", "vICMSOp", "pDif",
                                                  "vICMSDif", "vICMS"})
                                                  + fcp() + seHa(&G::pFCPDif, ms({"pFCPDif", "vFCPDif", "vFCPEfet"}))),
                                 seHa(&G::vBCST, st() + seHa(&G::vFCPST, ms({"vBCFCPST", "pFCPST", "vFCPST"})))}
                              + deson() + desonST()};
    case C::cstPart10:
    case C::cstPart90:
        return {"ICMSPart", ms({"modBC", "vBC", "pRedBC", "pICMS", "vICMS", "modBCST", "pMVAST", "pRedBCST", "vBCST",
                                "pICMSST", "vICMSST", "pBCOp", "UFST"})};
    // Both situations use "ICMSST". The retained and destination amounts are unconditional, while
    // the retained FCP and the effective block each need a positive amount among their own
    // members.
    case C::cstRep41:
    case C::cstRep60:
        return {"ICMSST", ms({"vBCSTRet", "pST", "vICMSSubstituto", "vICMSSTRet"}) + qualquer(fcpRetido())
                              + ms({"vBCSTDest", "vICMSSTDest"}) + qualquer(efetivo())};
    // Reached by a situation with no case above. The empty name still becomes a key in the form,
    // and the reader's list of groups ends with the same empty name to take it back.
    default: return {"", {}};
    }
}

// The counterpart of grupoCST for issuers whose regime uses CSOSN. icms() calls one or the other,
// never both, and writes the code of the branch it took.
GrupoICMS grupoCSOSN(TCSOSNIcms csosn)
{
    using C = TCSOSNIcms;
    switch (csosn) {
    case C::csosn101: return {"ICMSSN101", ms({"pCredSN", "vCredICMSSN"})};
    // An empty list of rows is intended here: the group consists of the origin and the situation
    // code that icms() writes for each group.
    case C::csosn102:
    case C::csosn103:
    case C::csosn300:
    case C::csosn400: return {"ICMSSN102", {}};
    case C::csosn201: return {"ICMSSN201", st() + qualquer(ms({"vBCFCPST", "pFCPST", "vFCPST"})) + ms({"pCredSN", "vCredICMSSN"})};
    case C::csosn202:
    case C::csosn203: return {"ICMSSN202", st() + qualquer(ms({"vBCFCPST", "pFCPST", "vFCPST"}))};
    // Each block opens on its own amounts, so an item with just the effective values writes those
    // four members and nothing of the retained ones.
    case C::csosn500: return {"ICMSSN500", Partes{qualquer(retido()), qualquer(fcpRetido()), qualquer(efetivo())}};
    // Four independent brackets, two of them with a second opener, so an amount without a base
    // still goes out: vBC 0 with vICMS 18.00 writes the whole own-tax bracket, zero base included.
    case C::csosn900:
        return {"ICMSSN900", Partes{seHa(&G::vBC, &G::vICMS, ms({"modBC", "vBC", "pRedBC", "pICMS", "vICMS"})),
                                    seHa(&G::vBCST, &G::vICMSST, st()),
                                    qualquer(ms({"vBCFCPST", "pFCPST", "vFCPST"})),
                                    seHa(&G::pCredSN, ms({"pCredSN", "vCredICMSSN"}))}};
    default: return {"", {}};
    }
}

// The groups the reader looks for, in its order, and the members it reads from each.
constexpr const char* kGruposLidos[] = {
    "ICMS00", "ICMS02", "ICMS10", "ICMS15", "ICMS20", "ICMS30", "ICMS40", "ICMS51", "ICMS53", "ICMS60", "ICMS61",
    "ICMS70", "ICMS90", "ICMSSN101", "ICMSSN102", "ICMSSN201", "ICMSSN202", "ICMSSN500", "ICMSSN900", "ICMSPart",
    "ICMSST",
    // the group of a situation without a group of its own, so that situation is not lost
    ""};
// The order matters in one place: pRedAdRem has to stand before motRedAdRem, because the reader
// takes the reason only when the reduction it has just read is not zero. A name written by a
// situation but absent from this list would go out and never come back.
constexpr const char* kMembrosLidos[] = {
    "orig", "CST", "CSOSN", "modBC", "pRedBC", "vBC", "pICMS", "vICMSOp", "pDif", "vICMSDif", "vICMS", "vBCFCP",
    "pFCP", "vFCP", "modBCST", "pMVAST", "pRedBCST", "vBCST", "pICMSST", "vICMSST", "vBCFCPST", "pFCPST", "vFCPST",
    "UFST", "pBCOp", "vBCSTRet", "vICMSSTRet", "vICMSDeson", "vBCFCPSTRet", "pFCPSTRet", "vFCPSTRet", "pST",
    "motDesICMS", "pCredSN", "vCredICMSSN", "vBCSTDest", "vICMSSTDest", "pRedBCEfet", "vBCEfet", "pICMSEfet",
    "vICMSEfet", "vICMSSubstituto", "vICMSSTDeson", "motDesICMSST", "pFCPDif", "vFCPDif", "vFCPEfet", "adRemICMS",
    "vICMSMono", "adRemICMSReten", "vICMSMonoReten", "vICMSMonoDif", "adRemICMSRet", "vICMSMonoRet", "qBCMono",
    "qBCMonoReten", "pRedAdRem", "motRedAdRem", "qBCMonoRet", "vICMSMonoOp", "indDeduzDeson", "cBenefRBC"};

// Writing and reading are not mirror images. The writer picks one group from the situation and the
// regime and follows its rows and brackets. The reader ignores the situation, tries each known
// group name and runs the same member list over each group it finds, so it also accepts members
// the writer would have left out.
Membro<TImposto> icms()
{
    return {"ICMS",
            [](const TImposto& imp, J& o, const Contexto& c) {
                const TICMS& icms = imp.ICMS;
                // With neither code set there is no group to choose, so the item gets no "ICMS"
                // member at all instead of one under an empty name.
                if (icms.CST == TCSTIcms::cstVazio && icms.CSOSN == TCSOSNIcms::csosnVazio)
                    return;
                using C = TCSTIcms;
                // These four situations are found in grupoCST alone, so they take the CST branch
                // under any regime. An item with CST 61 from an issuer that otherwise uses CSOSN
                // still goes out as "ICMS61".
                const bool monofasico = icms.CST == C::cst02 || icms.CST == C::cst15 || icms.CST == C::cst53
                                        || icms.CST == C::cst61;
                // The regime comes from the issuer of the document in the context. Without a
                // document the normal regime is assumed, which leads to the CST branch.
                const TpcnCRT crt = c.nfe ? c.nfe->Emit.CRT : TpcnCRT::crtRegimeNormal;
                const bool porCST = monofasico || crt == TpcnCRT::crtSimplesExcessoReceita
                                    || crt == TpcnCRT::crtRegimeNormal;
                // The branch depends on the regime and not on which code is filled. An item with
                // just a CSOSN under the normal regime goes to grupoCST with an empty CST and ends
                // in the default group.
                const GrupoICMS g = porCST ? grupoCST(icms.CST) : grupoCSOSN(icms.CSOSN);
                J grupo = J::object();
                // The origin and the code lead the group, ahead of its rows. porCST is tested
                // again so that the code written belongs to the same branch as the group chosen.
                campoICMS("orig").membro.gravar(icms, grupo, c);
                campoICMS(porCST ? "CST" : "CSOSN").membro.gravar(icms, grupo, c);
                gravarPartes(icms, g.partes, grupo, c);
                // Builds a one-member object whose key is the group's name, giving the form two
                // levels: "ICMS", then for example "ICMS00" with the members inside.
                o["ICMS"] = J{{g.nome, std::move(grupo)}};
            },
            [](TImposto& imp, const J& o, Contexto& c) {
                const J* icms = lerObjeto(o, "ICMS", c);
                if (!icms)
                    return;
                // caminho tracks the place in the form while reading. Each name added has to be
                // removed again on the way out, so the early return stands before this line and
                // the skip inside the loop stands before the inner one.
                c.caminho << QStringLiteral("ICMS");
                for (const char* nomeGrupo : kGruposLidos) {
                    const J* grupo = lerObjeto(*icms, nomeGrupo, c);
                    if (!grupo)
                        continue;
                    c.caminho << QString::fromLatin1(nomeGrupo);
                    // Each listed name is tried on the group, whichever group it is. The exception
                    // is motRedAdRem, which is read only once pRedAdRem is not zero, so without a
                    // reduction its reader never runs.
                    for (const char* nome : kMembrosLidos)
                        if (std::string_view(nome) != "motRedAdRem" || naoZero(imp.ICMS.pRedAdRem))
                            campoICMS(nome).membro.ler(imp.ICMS, *grupo, c);
                    c.caminho.removeLast();
                }
                c.caminho.removeLast();
            }};
}

// ---- IPI, II, PIS, COFINS, ISSQN -----------------------------------------------------------

Membro<TIPI> cstIPI() { return codigo("CST", &TIPI::CST, &CSTIPIToStr, &StrToCSTIPI); }
// By rate when quantity plus unit value is not positive, else by unit.
bool porValor(const TIPI& i) { return i.qUnid + i.vUnid <= Decimal(); }
// With qUnid 10 and vUnid 2.50 the sum is 12.50 and the item goes by unit; with both at zero it
// goes by rate. Defined as the negation, so exactly one of the two pairs is chosen.
bool porQuantidade(const TIPI& i) { return !porValor(i); }

// The situation is set three ways on reading: first the default from the operation, then the code
// inside IPITrib, or the one inside IPINT when there is no IPITrib. The default row has to stand
// ahead of the two groups, or it would overwrite the code they read.
const Tabela<TIPI>& tabelaIPI()
{
    using I = TIPI;
    using P = TpcnCstIpi;
    // vBC and pIPI each appear twice in IPITrib, once for writing and once for reading. That lets
    // the writer put both ahead of the unit pair under the by-rate test, while the reader takes
    // them in its own order and without that test.
    static const Tabela<I> t = {
        texto("CNPJProd", &I::CNPJProd),
        texto("cSelo", &I::cSelo),
        inteiro("qSelo", &I::qSelo),
        texto("cEnq", &I::cEnq),
        // the situation's default follows the operation: entry or exit
        soLido(Membro<I>{"CST", {},
                         [](I& ipi, const J&, Contexto& c) {
                             // Without a document in the context the item counts as an exit and
                             // gets ipi03. With one, Ide must already have been read, which the
                             // order of the rows in tabelaInfNFe sees to.
                             const bool entrada = c.nfe && c.nfe->Ide.tpNF == TTipoNFe::tnEntrada;
                             ipi.CST = entrada ? P::ipi53 : P::ipi03;
                         }}),
        plano<I>("IPITrib",
                 {cstIPI(), soGravado(se<I>(&porValor, numero4("vBC", &I::vBC))),
                  soGravado(se<I>(&porValor, numero4("pIPI", &I::pIPI))), soLido(numero4("vBC", &I::vBC)),
                  se<I>(&porQuantidade, numero4("qUnid", &I::qUnid)),
                  se<I>(&porQuantidade, numero4("vUnid", &I::vUnid)), soLido(numero4("pIPI", &I::pIPI)),
                  numero4("vIPI", &I::vIPI)},
                 [](const I& i) { return i.CST == P::ipi00 || i.CST == P::ipi49 || i.CST == P::ipi50 || i.CST == P::ipi99; }),
        Membro<I>{"IPINT",
                  [](const I& i, J& o, const Contexto& c) {
                      // The range follows the order in which the enumerators are declared, not
                      // their numbers. Only one of the two IPI groups goes out as long as ipi49
                      // and ipi50, which open IPITrib, are declared outside it.
                      if (i.CST >= P::ipi01 && i.CST <= P::ipi55) {
                          J g = J::object();
                          cstIPI().gravar(i, g, c);
                          o["IPINT"] = std::move(g);
                      }
                  },
                  [](I& i, const J& o, Contexto& c) {
                      // IPITrib wins when both groups are present: its code has been read by then,
                      // and reading this group too would replace it.
                      if (achar(o, "IPITrib"))
                          return;
                      if (const J* g = lerObjeto(o, "IPINT", c))
                          cstIPI().ler(i, *g, c);
                  }},
    };
    return t;
}

const Tabela<TII>& tabelaII()
{
    static const Tabela<TII> t = {numero4("vBC", &TII::vBc), numero4("vDespAdu", &TII::vDespAdu),
                                  numero4("vII", &TII::vII), numero4("vIOF", &TII::vIOF)};
    return t;
}

const Tabela<TICMSUFDest>& tabelaICMSUFDest()
{
    using U = TICMSUFDest;
    static const Tabela<U> t = {
        numero4("vBCUFDest", &U::vBCUFDest),     numero4("vBCFCPUFDest", &U::vBCFCPUFDest),
        numero4("pFCPUFDest", &U::pFCPUFDest),   numero4("pICMSUFDest", &U::pICMSUFDest),
        numero4("pICMSInter", &U::pICMSInter),   numero4("pICMSInterPart", &U::pICMSInterPart),
        numero4("vFCPUFDest", &U::vFCPUFDest),   numero4("vICMSUFDest", &U::vICMSUFDest),
        numero4("vICMSUFRemet", &U::vICMSUFRemet),
    };
    return t;
}

// PIS and COFINS: one sub-group chosen by the situation. The reader takes every sub-group present,
// in order, each overwriting what it reads.
template <typename T>
struct Contribuicao {
    // Serves as the member's name in the form and as the start of the sub-group names, so it must
    // be a text that outlives the table, such as a literal.
    const char* prefixo;  // "PIS" or "COFINS"
    Membro<T> cst;
    // All five have the same type, and pis() and cofins() fill them by position, so swapping two
    // of them compiles and sends amounts out in the wrong place. The order is base, rate,
    // quantity, rate per unit, amount.
    Membro<T> vBC, aliquota, qBCProd, vAliqProd, valor;

    // Joins the prefix and a suffix: "PIS" and "Aliq" give "PISAliq". Writer and reader both use
    // it, so their names cannot drift apart.
    [[nodiscard]] std::string grupo(const char* sufixo) const { return std::string(prefixo) + sufixo; }

    // Builds the member for either tax. escolha gets the record and returns the suffix of its
    // sub-group with the rows to write. Nothing here tests the amounts, so the writer puts out the
    // group with a sub-group even when they are all zero.
    Membro<TImposto> membro(T TImposto::*m, std::function<std::pair<const char*, Tabela<T>>(const T&)> escolha) const
    {
        // The lambdas below outlive this object, which is a local of pis() or cofins(). Copying it
        // into self makes them hold the copy; using the members directly would capture the this
        // pointer and leave it dangling.
        const Contribuicao self = *this;
        return {prefixo,
                [=](const TImposto& imp, J& o, const Contexto& c) {
                    const auto [sub, tabela] = escolha(imp.*m);
                    J g = J::object();
                    gravarTabela(tabela, imp.*m, g, c);
                    // One sub-group per write, nested under the prefix, for example "PIS" holding
                    // "PISNT".
                    o[self.prefixo] = J{{self.grupo(sub), std::move(g)}};
                },
                [=](TImposto& imp, const J& o, Contexto& c) {
                    const J* raiz = lerObjeto(o, self.prefixo, c);
                    if (!raiz)
                        return;
                    c.caminho << QString::fromLatin1(self.prefixo);
                    // The rows to read depend on the sub-group alone and not on the situation,
                    // which is not known yet. "Outr" lists both ways of charging, whichever of
                    // them the writer put out.
                    const std::pair<const char*, Tabela<T>> lidos[] = {
                        {"Aliq", {self.cst, self.vBC, self.aliquota, self.valor}},
                        {"Qtde", {self.cst, self.qBCProd, self.vAliqProd, self.valor}},
                        {"NT", {self.cst}},
                        {"Outr", {self.cst, self.vBC, self.aliquota, self.qBCProd, self.vAliqProd, self.valor}},
                    };
                    for (const auto& [sub, tabela] : lidos) {
                        const std::string nome = self.grupo(sub);
                        // A missing sub-group is passed over without touching the record. For one
                        // that is present, its name goes onto the path before its members are read
                        // and comes off after.
                        if (const J* g = lerObjeto(*raiz, nome.c_str(), c)) {
                            c.caminho << QString::fromStdString(nome);
                            lerTabela(tabela, imp.*m, *g, c);
                            c.caminho.removeLast();
                        }
                    }
                    c.caminho.removeLast();
                }};
    }
};

Membro<TImposto> pis()
{
    using P = TPIS;
    using C = TCSTPis;
    const Contribuicao<P> f{"PIS",
                               codigo("CST", &P::CST, &CSTPisToCodigo, &CodigoToCSTPis),
                               numero4("vBC", &P::vBC),
                               numero4("pPIS", &P::pPIS),
                               numero4("qBCProd", &P::qBCProd),
                               numero4("vAliqProd", &P::vAliqProd),
                               numero4("vPIS", &P::vPIS)};
    // The lambda keeps a copy of f, since it is called long after this function has returned. It
    // builds a fresh table for each item it is asked about.
    return f.membro(&TImposto::PIS, [f](const P& p) -> std::pair<const char*, Tabela<P>> {
        if (p.CST == C::pis01 || p.CST == C::pis02)
            return {"Aliq", {f.cst, f.vBC, f.aliquota, f.valor}};
        if (p.CST == C::pis03)
            return {"Qtde", {f.cst, f.qBCProd, f.vAliqProd, f.valor}};
        // The range relies on pis04 to pis09 being declared next to each other in the enumeration;
        // a value placed among them would also go out with the situation code alone.
        if (p.CST >= C::pis04 && p.CST <= C::pis09)
            return {"NT", {f.cst}};
        // Handled apart from the rest of the group: base, rate and amount go out without any test,
        // and the quantity pair is left out altogether.
        if (p.CST == C::pis50)
            return {"Outr", {f.cst, f.vBC, f.aliquota, f.valor}};
        // the other situations of this group carry their amounts as COFINS does
        return {"Outr", {f.cst, se<P>([](const P& x) { return positivo(x.vBC); }, f.vBC),
                         se<P>([](const P& x) { return positivo(x.vBC); }, f.aliquota),
                         se<P>([](const P& x) { return positivo(x.vPIS); }, f.qBCProd),
                         se<P>([](const P& x) { return positivo(x.vPIS); }, f.vAliqProd),
                         se<P>([](const P& x) { return positivo(x.vPIS); }, f.valor)}};
    });
}

Membro<TImposto> cofins()
{
    using P = TCOFINS;
    using C = TCSTCofins;
    const Contribuicao<P> f{"COFINS",
                               codigo("CST", &P::CST, &CSTCofinsToCodigo, &CodigoToCSTCofins),
                               numero4("vBC", &P::vBC),
                               numero4("pCOFINS", &P::pCOFINS),
                               numero4("qBCProd", &P::qBCProd),
                               numero4("vAliqProd", &P::vAliqProd),
                               numero4("vCOFINS", &P::vCOFINS)};
    // The same choice as for PIS but with no separate case for situation 50, which falls into the
    // last return with the others.
    return f.membro(&TImposto::COFINS, [f](const P& p) -> std::pair<const char*, Tabela<P>> {
        if (p.CST == C::cof01 || p.CST == C::cof02)
            return {"Aliq", {f.cst, f.vBC, f.aliquota, f.valor}};
        if (p.CST == C::cof03)
            return {"Qtde", {f.cst, f.qBCProd, f.vAliqProd, f.valor}};
        if (p.CST >= C::cof04 && p.CST <= C::cof09)
            return {"NT", {f.cst}};
        // The base opens itself and the rate; the amount opens the quantity pair and itself. With
        // vBC 100.00 and vCOFINS 7.60 all five rows pass, with vBC 0 and vCOFINS 7.60 the base and
        // the rate drop out, and with both at zero the sub-group holds the code alone.
        return {"Outr", {f.cst, se<P>([](const P& x) { return positivo(x.vBC); }, f.vBC),
                         se<P>([](const P& x) { return positivo(x.vBC); }, f.aliquota),
                         se<P>([](const P& x) { return positivo(x.vCOFINS); }, f.qBCProd),
                         se<P>([](const P& x) { return positivo(x.vCOFINS); }, f.vAliqProd),
                         se<P>([](const P& x) { return positivo(x.vCOFINS); }, f.valor)}};
    });
}

// PIS-ST and COFINS-ST: by rate when base plus rate is positive, else by quantity.
template <typename T, typename S>
Tabela<T> tabelaST(Decimal T::*vBC, Decimal T::*aliquota, const char* nomeAliquota, Decimal T::*valor,
                   const char* nomeValor, S T::*soma, const char* nomeSoma, QString (*para)(S),
                   S (*de)(bool&, const QString&), S nenhum)
{
    // With a base of 100.00 and a rate of 1.65 the sum is 101.65 and the item goes by rate. With
    // both at zero it goes by quantity. The lambda captures the field pointers by value, because
    // it stays in the table after the parameters are gone.
    const auto porValor = [=](const T& g) { return g.*vBC + g.*aliquota > Decimal(); };
    const auto porQuantidade = [=](const T& g) { return !porValor(g); };
    // The quantity rows stand first but share the table with the rate rows, and the opposite tests
    // let one pair through. The amount goes out either way, and the sum indicator only when it
    // differs from the "none" value passed in.
    return {
        se<T>(porQuantidade, numero4("qBCProd", &T::qBCProd)),
        se<T>(porQuantidade, numero4("vAliqProd", &T::vAliqProd)),
        se<T>(porValor, numero4("vBC", vBC)),
        se<T>(porValor, numero4(nomeAliquota, aliquota)),
        numero4(nomeValor, valor),
        se<T>([=](const T& g) { return g.*soma != nenhum; }, codigo(nomeSoma, soma, para, de)),
    };
}

const Tabela<TPISST>& tabelaPISST()
{
    using P = TPISST;
    // The field pointers and names are passed in because the two records spell them differently:
    // vBc and pPis here, vBC and pCOFINS in the other. qBCProd and vAliqProd are not passed, as
    // the template takes them from T by name, so both records must keep those names.
    static const Tabela<P> t = tabelaST<P, TIndSomaPISST>(&P::vBc, &P::pPis, "pPIS", &P::vPIS, "vPIS",
                                                          &P::indSomaPISST, "indSomaPISST", &IndSomaPISSTToStr,
                                                          &StrToIndSomaPISST, TIndSomaPISST::ispNenhum);
    return t;
}

const Tabela<TCOFINSST>& tabelaCOFINSST()
{
    using P = TCOFINSST;
    static const Tabela<P> t = tabelaST<P, TIndSomaCOFINSST>(
        &P::vBC, &P::pCOFINS, "pCOFINS", &P::vCOFINS, "vCOFINS", &P::indSomaCOFINSST, "indSomaCOFINSST",
        &IndSomaCOFINSSTToStr, &StrToIndSomaCOFINSST, TIndSomaCOFINSST::iscNenhum);
    return t;
}

const Tabela<TISSQN>& tabelaISSQN()
{
    using S = TISSQN;
    static const Tabela<S> t = {
        numero4("vBC", &S::vBC),
        numero4("vAliq", &S::vAliq),
        numero4("vISSQN", &S::vISSQN),
        inteiro("cMunFG", &S::cMunFG),
        texto("cListServ", &S::cListServ),
        codigo("cSitTrib", &S::cSitTrib, &ISSQNcSitTribToStr, &StrToISSQNcSitTrib),
        numero4("vDeducao", &S::vDeducao),
        numero4("vOutro", &S::vOutro),
        numero4("vDescIncond", &S::vDescIncond),
        numero4("vDescCond", &S::vDescCond),
        numero4("vISSRet", &S::vISSRet),
        codigo("indISS", &S::indISS, &IndISSToStr, &StrToIndISS),
        texto("cServico", &S::cServico),
        inteiro("cMun", &S::cMun),
        inteiro("cPais", &S::cPais),
        texto("nProcesso", &S::nProcesso),
        codigo("indIncentivo", &S::indIncentivo, &IndIncentivoToCodigo, &CodigoToIndIncentivo),
    };
    return t;
}

// ---- IBS, CBS and IS -----------------------------------------------------------------------

const Tabela<TgDif>& tabelaDif()
{
    static const Tabela<TgDif> t = {numero("pDif", &TgDif::pDif), numero("vDif", &TgDif::vDif)};
    return t;
}
const Tabela<TgDevTrib>& tabelaDevTrib()
{
    static const Tabela<TgDevTrib> t = {numero("pDevTrib", &TgDevTrib::pDevTrib),
                                        numero("vDevTrib", &TgDevTrib::vDevTrib)};
    return t;
}
const Tabela<TgRed>& tabelaRed()
{
    static const Tabela<TgRed> t = {numero("pRedAliq", &TgRed::pRedAliq), numero("pAliqEfet", &TgRed::pAliqEfet)};
    return t;
}

// The deferral, returned-tax and reduction groups of the IBS of the UF, of the municipality and of the CBS.
template <typename T>
Tabela<T> tabelaEsfera(const char* aliquota, Decimal T::*pAliquota, const char* valor, Decimal T::*vValor,
                       Tabela<T> extra = {})
{
    // T has to have members called gDif, gDevTrib and gRed of the shared types; only the rate and
    // the amount differ in name and are passed in. gDif and gRed are tested on their percentages,
    // while gDevTrib is tested on its amount.
    Tabela<T> t = {
        numero(aliquota, pAliquota),
        objeto("gDif", &T::gDif, &tabelaDif, Condicao<TgDif>([](const TgDif& g) { return naoZero(g.pDif); })),
        objeto("gDevTrib", &T::gDevTrib, &tabelaDevTrib,
               Condicao<TgDevTrib>([](const TgDevTrib& g) { return naoZero(g.vDevTrib); })),
        objeto("gRed", &T::gRed, &tabelaRed, Condicao<TgRed>([](const TgRed& g) { return naoZero(g.pRedAliq); })),
    };
    // extra is the function's own copy, so its rows can be moved out. They go in here to stand
    // after gRed and before the closing amount.
    for (Membro<T>& m : extra)
        t.push_back(std::move(m));
    t.push_back(numero(valor, vValor));
    return t;
}

const Tabela<TgIBSUF>& tabelaIBSUF()
{
    static const Tabela<TgIBSUF> t = tabelaEsfera<TgIBSUF>("pIBSUF", &TgIBSUF::pIBSUF, "vIBSUF", &TgIBSUF::vIBSUF);
    return t;
}
const Tabela<TgIBSMun>& tabelaIBSMun()
{
    static const Tabela<TgIBSMun> t =
        tabelaEsfera<TgIBSMun>("pIBSMun", &TgIBSMun::pIBSMun, "vIBSMun", &TgIBSMun::vIBSMun);
    return t;
}

const Tabela<TgALCZFMCBS>& tabelaALCZFMCBS()
{
    using A = TgALCZFMCBS;
    static const Tabela<A> t = {
        codigoEstrito("tpALCZFMCBS", &A::tpALCZFMCBS, &TpALCZFMCBSToStr, &StrToTpALCZFMCBS),
        texto("nProcSuframa", &A::nProcSuframa),
        numero("pAliqEfetRegCBS", &A::pAliqEfetRegCBS),
        numero("vTribRegCBS", &A::vTribRegCBS),
    };
    return t;
}

const Tabela<TgCBS>& tabelaCBS()
{
    // The CBS alone has one more group than the two IBS levels, and it is handed over as the extra
    // row. The result runs pCBS, gDif, gDevTrib, gRed, gALCZFMCBS, vCBS.
    static const Tabela<TgCBS> t = tabelaEsfera<TgCBS>("pCBS", &TgCBS::pCBS, "vCBS", &TgCBS::vCBS,
                                                       {objeto("gALCZFMCBS", &TgCBS::gALCZFMCBS, &tabelaALCZFMCBS)});
    return t;
}

const Tabela<TgTribRegular>& tabelaTribRegular()
{
    using R = TgTribRegular;
    static const Tabela<R> t = {
        codigoEstrito("CSTReg", &R::CSTReg, &CSTIBSCBSToStr, &StrToCSTIBSCBS),
        texto("cClassTribReg", &R::cClassTribReg),
        numero("pAliqEfetRegIBSUF", &R::pAliqEfetRegIBSUF),
        numero("vTribRegIBSUF", &R::vTribRegIBSUF),
        numero("pAliqEfetRegIBSMun", &R::pAliqEfetRegIBSMun),
        numero("vTribRegIBSMun", &R::vTribRegIBSMun),
        numero("pAliqEfetRegCBS", &R::pAliqEfetRegCBS),
        numero("vTribRegCBS", &R::vTribRegCBS),
    };
    return t;
}

const Tabela<TgTribCompraGov>& tabelaTribCompraGov()
{
    using R = TgTribCompraGov;
    static const Tabela<R> t = {
        numero("pAliqIBSUF", &R::pAliqIBSUF), numero("vTribIBSUF", &R::vTribIBSUF),
        numero("pAliqIBSMun", &R::pAliqIBSMun), numero("vTribIBSMun", &R::vTribIBSMun),
        numero("pAliqCBS", &R::pAliqCBS),     numero("vTribCBS", &R::vTribCBS),
    };
    return t;
}

const Tabela<TgIBSCBS>& tabelaGIBSCBS()
{
    using B = TgIBSCBS;
    // The three tax groups are tested on their rates and not on their amounts, so a tax fully
    // deferred or reduced still shows: with pCBS 0.9 and vCBS 0 the gCBS test holds. gTribRegular
    // depends on having a situation code, whatever its amounts.
    static const Tabela<B> t = {
        numero("vBC", &B::vBC),
        numero("vIBS", &B::vIBS),
        objeto("gIBSUF", &B::gIBSUF, &tabelaIBSUF, Condicao<TgIBSUF>([](const TgIBSUF& g) { return naoZero(g.pIBSUF); })),
        objeto("gIBSMun", &B::gIBSMun, &tabelaIBSMun,
               Condicao<TgIBSMun>([](const TgIBSMun& g) { return naoZero(g.pIBSMun); })),
        objeto("gCBS", &B::gCBS, &tabelaCBS, Condicao<TgCBS>([](const TgCBS& g) { return naoZero(g.pCBS); })),
        objeto("gTribRegular", &B::gTribRegular, &tabelaTribRegular,
               Condicao<TgTribRegular>([](const TgTribRegular& g) { return g.CSTReg != TCSTIBSCBS::cstNenhum; })),
        objeto("gTribCompraGov", &B::gTribCompraGov, &tabelaTribCompraGov,
               Condicao<TgTribCompraGov>([](const TgTribCompraGov& g) { return naoZero(g.pAliqIBSUF); })),
    };
    return t;
}

// Makes one numero member per pair, in the order given, so the single-phase tables below stay
// lists of names. T must be named at the call, since a nested braced list gives nothing to deduce
// it from.
template <typename T>
Tabela<T> numeros(std::initializer_list<std::pair<const char*, Decimal T::*>> campos)
{
    Tabela<T> t;
    for (const auto& [nome, campo] : campos)
        t.push_back(numero(nome, campo));
    return t;
}

// Here both rates come before both amounts, whereas the gMonoReten and gMonoRet tables put each
// rate next to its amount. The order of each list is the order of its table, so they are not
// interchangeable patterns.
const Tabela<TgMonoPadrao>& tabelaMonoPadrao()
{
    using M = TgMonoPadrao;
    static const Tabela<M> t = numeros<M>({{"qBCMono", &M::qBCMono}, {"adRemIBS", &M::adRemIBS},
                                           {"adRemCBS", &M::adRemCBS}, {"vIBSMono", &M::vIBSMono},
                                           {"vCBSMono", &M::vCBSMono}});
    return t;
}
const Tabela<TgMonoReten>& tabelaMonoReten()
{
    using M = TgMonoReten;
    static const Tabela<M> t = numeros<M>({{"qBCMonoReten", &M::qBCMonoReten}, {"adRemIBSReten", &M::adRemIBSReten},
                                           {"vIBSMonoReten", &M::vIBSMonoReten}, {"adRemCBSReten", &M::adRemCBSReten},
                                           {"vCBSMonoReten", &M::vCBSMonoReten}});
    return t;
}
const Tabela<TgMonoRet>& tabelaMonoRet()
{
    using M = TgMonoRet;
    static const Tabela<M> t = numeros<M>({{"qBCMonoRet", &M::qBCMonoRet}, {"adRemIBSRet", &M::adRemIBSRet},
                                           {"vIBSMonoRet", &M::vIBSMonoRet}, {"adRemCBSRet", &M::adRemCBSRet},
                                           {"vCBSMonoRet", &M::vCBSMonoRet}});
    return t;
}
const Tabela<TgMonoDif>& tabelaMonoDif()
{
    using M = TgMonoDif;
    static const Tabela<M> t = numeros<M>({{"pDifIBS", &M::pDifIBS}, {"vIBSMonoDif", &M::vIBSMonoDif},
                                           {"pDifCBS", &M::pDifCBS}, {"vCBSMonoDif", &M::vCBSMonoDif}});
    return t;
}

// The existence tests of the single-phase sub-groups: any of their amounts positive (the quantity
// takes no part).
bool temPadrao(const TgMonoPadrao& g)
{
    // A quantity of 1000 with the rates and amounts at zero does not count as a group; a single
    // rate of 0.05 does. The same test is used for gMonoPadrao itself and again by tabelaIBSCBS to
    // decide whether the group around it is needed.
    return positivo(g.adRemIBS) || positivo(g.adRemCBS) || positivo(g.vIBSMono) || positivo(g.vCBSMono);
}
bool temReten(const TgMonoReten& g)
{
    return positivo(g.adRemIBSReten) || positivo(g.vIBSMonoReten) || positivo(g.adRemCBSReten)
           || positivo(g.vCBSMonoReten);
}
bool temRet(const TgMonoRet& g)
{
    return positivo(g.adRemIBSRet) || positivo(g.vIBSMonoRet) || positivo(g.adRemCBSRet) || positivo(g.vCBSMonoRet);
}
bool temDif(const TgMonoDif& g)
{
    return positivo(g.pDifIBS) || positivo(g.vIBSMonoDif) || positivo(g.pDifCBS) || positivo(g.vCBSMonoDif);
}

const Tabela<TgIBSCBSMono>& tabelaIBSCBSMono()
{
    using M = TgIBSCBSMono;
    // Each sub-group has its own test, while the two item totals have none and go out whenever the
    // group around them does.
    static const Tabela<M> t = {
        objeto("gMonoPadrao", &M::gMonoPadrao, &tabelaMonoPadrao, Condicao<TgMonoPadrao>(&temPadrao)),
        objeto("gMonoReten", &M::gMonoReten, &tabelaMonoReten, Condicao<TgMonoReten>(&temReten)),
        objeto("gMonoRet", &M::gMonoRet, &tabelaMonoRet, Condicao<TgMonoRet>(&temRet)),
        objeto("gMonoDif", &M::gMonoDif, &tabelaMonoDif, Condicao<TgMonoDif>(&temDif)),
        numero("vTotIBSMonoItem", &M::vTotIBSMonoItem),
        numero("vTotCBSMonoItem", &M::vTotCBSMonoItem),
    };
    return t;
}

const Tabela<TgTransfCred>& tabelaTransfCred()
{
    static const Tabela<TgTransfCred> t = {numero("vIBS", &TgTransfCred::vIBS), numero("vCBS", &TgTransfCred::vCBS)};
    return t;
}

const Tabela<TCredPresIBSZFM>& tabelaCredPresIBSZFM()
{
    using Z = TCredPresIBSZFM;
    static const Tabela<Z> t = {
        data("competApur", &Z::competApur),
        codigoEstrito("tpCredPresIBSZFM", &Z::tpCredPresIBSZFM, &TpCredPresIBSZFMToStr, &StrToTpCredPresIBSZFM),
        numero("vCredPresIBSZFM", &Z::vCredPresIBSZFM),
    };
    return t;
}

const Tabela<TgAjusteCompet>& tabelaAjusteCompet()
{
    using A = TgAjusteCompet;
    static const Tabela<A> t = {data("competApur", &A::competApur), numero("vIBS", &A::vIBS), numero("vCBS", &A::vCBS)};
    return t;
}

const Tabela<TgEstornoCred>& tabelaEstornoCred()
{
    using E = TgEstornoCred;
    static const Tabela<E> t = {numero("vIBSEstCred", &E::vIBSEstCred), numero("vCBSEstCred", &E::vCBSEstCred)};
    return t;
}

const Tabela<TgIBSCBSCredPres>& tabelaIBSCBSCredPres()
{
    using P = TgIBSCBSCredPres;
    static const Tabela<P> t = {numero("pCredPres", &P::pCredPres), numero("vCredPres", &P::vCredPres),
                                numero("vCredPresCondSus", &P::vCredPresCondSus)};
    return t;
}

// One presumed credit with an IBS half and a CBS half, which share the type TgIBSCBSCredPres and
// its table.
const Tabela<TgCredPresOper>& tabelaCredPresOper()
{
    using P = TgCredPresOper;
    // Tests the rate, and is used for both halves: with pCredPres 1.5 on the IBS side and 0 on the
    // CBS side, only the IBS test holds. It is an ordinary local, but the static table below takes
    // it in just on the first call.
    const Condicao<TgIBSCBSCredPres> comAliquota = [](const TgIBSCBSCredPres& g) { return naoZero(g.pCredPres); };
    static const Tabela<P> t = {
        numero("vBCCredPres", &P::vBCCredPres),
        codigoEstrito("cCredPres", &P::cCredPres, &CCredPresToStr, &StrToCCredPres),
        objeto("gIBSCredPres", &P::gIBSCredPres, &tabelaIBSCBSCredPres, comAliquota),
        objeto("gCBSCredPres", &P::gCBSCredPres, &tabelaIBSCBSCredPres, comAliquota),
    };
    return t;
}

// Without a document in the context the answer is no, so the sub-groups that depend on it are then
// left out of the form.
bool modelo55(const Contexto& c) { return c.nfe && c.nfe->Ide.modelo == 55; }

// A sub-group written only under the situations the form gives it, and then under its own test.
template <typename S>
Membro<TIBSCBS> subgrupo(const char* nome, S TIBSCBS::*m, const Tabela<S>& (*tabela)(),
                         bool (*situacao)(TCSTIBSCBS, const Contexto&), bool (*teste)(const S&))
{
    // Starts from a plain object member and replaces only its writer. The reader stays as it is,
    // so a sub-group present in the form is read whatever the situation code says.
    Membro<TIBSCBS> base = objeto(nome, m, tabela);
    // Taken before the replacement, so the new writer calls the original one. It is copied into
    // the lambda together with the pointers, because base is a local of this function.
    auto gravar = base.gravar;
    base.gravar = [=](const TIBSCBS& g, J& o, const Contexto& c) {
        // The situation is asked first and comes from the record itself, not from what has been
        // written so far. A base left over from another situation therefore does not bring its
        // sub-group into the form.
        if (situacao(g.CST, c) && teste(g.*m))
            gravar(g, o, c);
    };
    return base;
}

} // namespace

const Tabela<TgIS>& tabelaIS()
{
    using S = TgIS;
    static const Tabela<S> t = {
        texto("CSTIS", &S::CSTIS),   texto("cClassTribIS", &S::cClassTribIS), numero("vBCIS", &S::vBCIS),
        numero("pIS", &S::pIS),      numero("adRemIS", &S::adRemIS),          texto("uTrib", &S::uTrib),
        numero("qTrib", &S::qTrib),  numero("vIS", &S::vIS),
    };
    return t;
}

// The situation code decides which of gIBSCBS, gIBSCBSMono, gTransfCred and gAjusteCompet may go
// out, and as their lists share no code, at most one of them does. The three credit groups after
// them do not look at the situation and can accompany any of these.
const Tabela<TIBSCBS>& tabelaIBSCBS()
{
    using B = TIBSCBS;
    using C = TCSTIBSCBS;
    // The record type is named in each subgrupo call, because the compiler cannot deduce it from a
    // lambda. The lambdas capture nothing, as they must to convert to the plain function pointers
    // subgrupo takes. gAjusteCompet passes a test that is constantly true, so under cst811 in a
    // model 55 document it is written even with zero amounts.
    static const Tabela<B> t = {
        codigoEstrito("CST", &B::CST, &CSTIBSCBSToStr, &StrToCSTIBSCBS),
        texto("cClassTrib", &B::cClassTrib),
        se<B>([](const B& g) { return g.indDoacao != TIndicadorEx::tieNenhum; },
              codigo("indDoacao", &B::indDoacao, &IndicadorExToCodigo, &CodigoToIndicadorEx)),
        subgrupo<TgIBSCBS>(
            "gIBSCBS", &B::gIBSCBS, &tabelaGIBSCBS,
            [](C cst, const Contexto& c) {
                // The first four situations open the group in any model, while cst550 needs model
                // 55 as well: the same item in a model 65 document goes out without gIBSCBS, even
                // with a base.
                return cst == C::cst000 || cst == C::cst200 || cst == C::cst220 || cst == C::cst510
                       || (cst == C::cst550 && modelo55(c));
            },
            [](const TgIBSCBS& g) { return naoZero(g.vBC); }),
        subgrupo<TgIBSCBSMono>(
            "gIBSCBSMono", &B::gIBSCBSMono, &tabelaIBSCBSMono,
            [](C cst, const Contexto&) { return cst == C::cst620; },
            [](const TgIBSCBSMono& g) {
                // Asks the totals and then each sub-group with the same tests tabelaIBSCBSMono
                // uses, so the group opens whenever one of its parts would be written, and
                // quantities alone leave it out.
                return positivo(g.vTotIBSMonoItem) || positivo(g.vTotCBSMonoItem) || temPadrao(g.gMonoPadrao)
                       || temReten(g.gMonoReten) || temRet(g.gMonoRet) || temDif(g.gMonoDif);
            }),
        subgrupo<TgTransfCred>(
            "gTransfCred", &B::gTransfCred, &tabelaTransfCred,
            [](C cst, const Contexto& c) { return cst == C::cst800 && modelo55(c); },
            [](const TgTransfCred& g) { return naoZero(g.vIBS) || naoZero(g.vCBS); }),
        // the adjustment, reversal and presumed-credit groups of the document go out too, so a
        // record keeps them on the way through the form
        subgrupo<TgAjusteCompet>(
            "gAjusteCompet", &B::gAjusteCompet, &tabelaAjusteCompet,
            [](C cst, const Contexto& c) { return cst == C::cst811 && modelo55(c); },
            [](const TgAjusteCompet&) { return true; }),
        objeto("gEstornoCred", &B::gEstornoCred, &tabelaEstornoCred, Condicao<TgEstornoCred>([](const TgEstornoCred& g) {
                   // Depends on the amounts alone: one positive value opens the group under any
                   // situation, and negative or zero values do not.
                   return positivo(g.vIBSEstCred) || positivo(g.vCBSEstCred);
               })),
        objeto("gCredPresOper", &B::gCredPresOper, &tabelaCredPresOper,
               Condicao<TgCredPresOper>([](const TgCredPresOper& g) { return g.cCredPres != TcCredPres::cpNenhum; })),
        objeto("gCredPresIBSZFM", &B::gCredPresIBSZFM, &tabelaCredPresIBSZFM,
               Condicao<TCredPresIBSZFM>([](const TCredPresIBSZFM& g) {
                   // The type code opens the group and not the amount, so a credit of zero with a
                   // type set is still written.
                   return g.tpCredPresIBSZFM != TTpCredPresIBSZFM::tcpNenhum;
               })),
    };
    return t;
}

// The taxes of one item, in the form's order. Most rows pair a record with its table, while
// icms(), pis() and cofins() return members that pick their sub-group at the time of writing. They
// are called once, when this table is first built, and must not hold references to anything local.
const Tabela<TImposto>& tabelaImposto()
{
    using I = TImposto;
    // The tests differ by tax. IPI has none here, PISST and COFINSST open on either the base or
    // the quantity because they can be charged both ways, and IBSCBS opens on its situation code,
    // so an item with a code and no amounts still writes it. With vBc 0 and qBCProd 10, for
    // instance, the PISST test holds and its table then goes by quantity if the rate is zero too.
    static const Tabela<I> t = {
        numero4("vTotTrib", &I::vTotTrib),
        icms(),
        objeto("ICMSUFDest", &I::ICMSUFDest, &tabelaICMSUFDest,
               Condicao<TICMSUFDest>([](const TICMSUFDest& g) { return naoZero(g.vBCUFDest); })),
        objeto("IPI", &I::IPI, &tabelaIPI),
        objeto("II", &I::II, &tabelaII, Condicao<TII>([](const TII& g) { return naoZero(g.vBc); })),
        pis(),
        objeto("PISST", &I::PISST, &tabelaPISST,
               Condicao<TPISST>([](const TPISST& g) { return naoZero(g.vBc) || naoZero(g.qBCProd); })),
        cofins(),
        objeto("COFINSST", &I::COFINSST, &tabelaCOFINSST,
               Condicao<TCOFINSST>([](const TCOFINSST& g) { return naoZero(g.vBC) || naoZero(g.qBCProd); })),
        objeto("ISSQN", &I::ISSQN, &tabelaISSQN, Condicao<TISSQN>([](const TISSQN& g) { return naoZero(g.vBC); })),
        objeto("IS", &I::ISel, &tabelaIS, Condicao<TgIS>([](const TgIS& g) { return naoZero(g.vBCIS); })),
        objeto("IBSCBS", &I::IBSCBS, &tabelaIBSCBS,
               Condicao<TIBSCBS>([](const TIBSCBS& g) { return g.CST != TCSTIBSCBS::cstNenhum; })),
    };
    return t;
}

} // namespace kiv::fiscal::nfe::json
