// Immediate charges ("cob"): the charge as asked, revised, generated and queried, and what they share.
#pragma once

#include "payments/pix/TZUDaPIXSchema.h"

namespace kiv::payments::pix {

// A const object at namespace scope is local to its source file unless declared extern; these
// declarations let the source files share one object per table. The tables are filled at program
// start, in an order not fixed between source files. A global elsewhere may take the address of
// one while being initialised, but must not read its members yet.
extern const SchemaDef kCalendarioCobBase;
extern const SchemaDef kCalendarioCobSolicitada;
extern const SchemaDef kCalendarioCobGerada;
extern const SchemaDef kCalendarioCobR;
extern const SchemaDef kDevedorRecebedorBase;
extern const SchemaDef kDevedor;
extern const SchemaDef kDadosDevedor;
extern const SchemaDef kDadosRecebedor;
extern const SchemaDef kLocationBase;
extern const SchemaDef kLocationCobSolicitada;
extern const SchemaDef kLocationCompleta;
extern const SchemaDef kInfoAdicional;
// These two differ only in the key for the withdrawal provider. kRetirada uses the first; the
// second is for a payment's components. No alias below covers either, so code names the constant
// directly.
extern const SchemaDef kSaqueTrocoCob;
extern const SchemaDef kSaqueTrocoPix;
extern const SchemaDef kRetirada;
extern const SchemaDef kCobValor;
extern const SchemaDef kCobBase;
extern const SchemaDef kCobSolicitada;
extern const SchemaDef kCobRevisada;
extern const SchemaDef kCobBaseCopiaCola;
extern const SchemaDef kCobGerada;
extern const SchemaDef kCobCompleta;
extern const SchemaDef kParametrosConsultaCob;
extern const SchemaDef kCobsConsultadas;

using TZUDaPIXCalendarioCobBase = TZUDaPIXSchemaOf<kCalendarioCobBase>;
using TZUDaPIXCalendarioCobSolicitada = TZUDaPIXSchemaOf<kCalendarioCobSolicitada>;
using TZUDaPIXCalendarioCobGerada = TZUDaPIXSchemaOf<kCalendarioCobGerada>;
using TZUDaPIXCalendarioCobR = TZUDaPIXSchemaOf<kCalendarioCobR>;
using TZUDaPIXDevedorRecebedorBase = TZUDaPIXSchemaOf<kDevedorRecebedorBase>;
using TZUDaPIXDevedor = TZUDaPIXSchemaOf<kDevedor>;
using TZUDaPIXDadosDevedor = TZUDaPIXSchemaOf<kDadosDevedor>;
using TZUDaPIXDadosRecebedor = TZUDaPIXSchemaOf<kDadosRecebedor>;
using TZUDaPIXLocationBase = TZUDaPIXSchemaOf<kLocationBase>;
using TZUDaPIXLocationCobSolicitada = TZUDaPIXSchemaOf<kLocationCobSolicitada>;
using TZUDaPIXLocationCompleta = TZUDaPIXSchemaOf<kLocationCompleta>;
using TZUDaPIXInfoAdicional = TZUDaPIXSchemaOf<kInfoAdicional>;
using TZUDaPIXRetirada = TZUDaPIXSchemaOf<kRetirada>;
using TZUDaPIXCobValor = TZUDaPIXSchemaOf<kCobValor>;
using TZUDaPIXCobBase = TZUDaPIXSchemaOf<kCobBase>;
using TZUDaPIXCobSolicitada = TZUDaPIXSchemaOf<kCobSolicitada>;
using TZUDaPIXCobRevisada = TZUDaPIXSchemaOf<kCobRevisada>;
using TZUDaPIXCobBaseCopiaCola = TZUDaPIXSchemaOf<kCobBaseCopiaCola>;
using TZUDaPIXCobGerada = TZUDaPIXSchemaOf<kCobGerada>;
using TZUDaPIXCobCompleta = TZUDaPIXSchemaOf<kCobCompleta>;
using TZUDaPIXParametrosConsultaCob = TZUDaPIXSchemaOf<kParametrosConsultaCob>;
using TZUDaPIXCobsConsultadas = TZUDaPIXSchemaOf<kCobsConsultadas>;

// The keys of every location: id, tipoCob, criacao, txid, location, idRec.
[[nodiscard]] std::vector<MemberDef> MembrosLocation();
// The keys every charge with a copy-and-paste code begins with: the due-date charges reuse them.
[[nodiscard]] std::vector<MemberDef> MembrosCobBaseCopiaCola();

// Fixes the item definition to kCobCompleta, leaving the caller to choose nothing but the array's
// name.
class TZUDaPIXCobCompletaArray : public TZUDaPIXSchemaArray {
public:
    // The default name equals the key under which kCobsConsultadas holds its charges, so a list
    // read on its own matches one inside a query result. Being explicit, the constructor keeps a
    // bare QString from silently becoming an array.
    explicit TZUDaPIXCobCompletaArray(const QString& ArrayName = QStringLiteral("cobs"))
        : TZUDaPIXSchemaArray(kCobCompleta, ArrayName) {}
};

// First item of "infoAdicionais" whose nome matches, letter case aside; null when none.
[[nodiscard]] const TZUDaPIXSchema* FindInfoAdicional(const TZUDaPIXSchemaArray& infoAdicionais, const QString& ANome);

} // namespace kiv::payments::pix
