// Due-date charges ("cobv"): calendar, fine, interest, rebate and discount rules, the charge in its forms.
#pragma once

#include "payments/pix/TZUDaPIXSchema.h"

namespace kiv::payments::pix {

// Written as their ordinal, a JSON number.
enum class TZUDaPIXValoresModalidade { pvmNenhum, pvmValorFixo, pvmPercentual };
enum class TZUDaPIXJurosModalidade {
    pjmNenhum, pjmValorDiasCorridos, pjmPercentualDiaDiasCorridos, pjmPercentualMesDiasCorridos,
    pjmPercentualAnoDiasCorridos, pjmValorDiasUteis, pjmPercentualDiaDiasUteis, pjmPercentualMesDiasUteis,
    pjmPercentualAnoDiasUteis
};
enum class TZUDaPIXDescontoModalidade {
    pdmNenhum, pdmValorFixo, pdmPercentual, pdmValorDiaCorrido, pdmValorDiaUtil, pdmPercentualDiaCorrido,
    pdmPercentualDiaUtil
};

extern const SchemaDef kCalendarioCobVBase;
extern const SchemaDef kCalendarioCobVSolicitada;
extern const SchemaDef kCalendarioCobVGerada;
extern const SchemaDef kModalidadeValor;
extern const SchemaDef kJuros;
extern const SchemaDef kDescontoDataFixa;
extern const SchemaDef kDesconto;
extern const SchemaDef kCobVValor;
extern const SchemaDef kCobVSolicitada;
extern const SchemaDef kCobVRevisada;
extern const SchemaDef kCobVGerada;
extern const SchemaDef kCobVCompleta;
extern const SchemaDef kCobsVConsultadas;

using TZUDaPIXCalendarioCobVBase = TZUDaPIXSchemaOf<kCalendarioCobVBase>;
using TZUDaPIXCalendarioCobVSolicitada = TZUDaPIXSchemaOf<kCalendarioCobVSolicitada>;
using TZUDaPIXCalendarioCobVGerada = TZUDaPIXSchemaOf<kCalendarioCobVGerada>;
using TZUDaPIXModalidadeValor = TZUDaPIXSchemaOf<kModalidadeValor>;
using TZUDaPIXJuros = TZUDaPIXSchemaOf<kJuros>;
using TZUDaPIXDescontoDataFixa = TZUDaPIXSchemaOf<kDescontoDataFixa>;
using TZUDaPIXDesconto = TZUDaPIXSchemaOf<kDesconto>;
using TZUDaPIXCobVValor = TZUDaPIXSchemaOf<kCobVValor>;
using TZUDaPIXCobVSolicitada = TZUDaPIXSchemaOf<kCobVSolicitada>;
using TZUDaPIXCobVRevisada = TZUDaPIXSchemaOf<kCobVRevisada>;
using TZUDaPIXCobVGerada = TZUDaPIXSchemaOf<kCobVGerada>;
using TZUDaPIXCobVCompleta = TZUDaPIXSchemaOf<kCobVCompleta>;
using TZUDaPIXCobsVConsultadas = TZUDaPIXSchemaOf<kCobsVConsultadas>;

class TZUDaPIXDescontosDataFixa : public TZUDaPIXSchemaArray {
public:
    explicit TZUDaPIXDescontosDataFixa(const QString& ArrayName = QStringLiteral("descontoDataFixa"))
        : TZUDaPIXSchemaArray(kDescontoDataFixa, ArrayName, 3) {}
};
class TZUDaPIXCobVCompletaArray : public TZUDaPIXSchemaArray {
public:
    explicit TZUDaPIXCobVCompletaArray(const QString& ArrayName = QStringLiteral("cobs"))
        : TZUDaPIXSchemaArray(kCobVCompleta, ArrayName) {}
};

} // namespace kiv::payments::pix
