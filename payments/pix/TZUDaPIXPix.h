// Payments received ("pix"), the parts of their amount, their refunds and the query of them.
#pragma once

#include "payments/pix/TZUDaPIXSchema.h"

namespace kiv::payments::pix {

extern const SchemaDef kHorario;
extern const SchemaDef kDevolucaoSolicitada;
extern const SchemaDef kDevolucao;
extern const SchemaDef kValor;
extern const SchemaDef kComponentesValor;
extern const SchemaDef kPix;
extern const SchemaDef kParametrosConsultaPix;
extern const SchemaDef kConsultados;

using TZUDaPIXHorario = TZUDaPIXSchemaOf<kHorario>;
using TZUDaPIXDevolucaoSolicitada = TZUDaPIXSchemaOf<kDevolucaoSolicitada>;
using TZUDaPIXDevolucao = TZUDaPIXSchemaOf<kDevolucao>;
using TZUDaPIXValor = TZUDaPIXSchemaOf<kValor>;
using TZUDaPIXComponentesValor = TZUDaPIXSchemaOf<kComponentesValor>;
using TZUDaPIX = TZUDaPIXSchemaOf<kPix>;
using TZUDaPIXParametrosConsultaPix = TZUDaPIXSchemaOf<kParametrosConsultaPix>;
using TZUDaPIXConsultados = TZUDaPIXSchemaOf<kConsultados>;

// The lists: "devolucoes" of a payment, "pix" of a charge or a query.
class TZUDaPIXDevolucoes : public TZUDaPIXSchemaArray {
public:
    explicit TZUDaPIXDevolucoes(const QString& ArrayName = QStringLiteral("devolucoes"))
        : TZUDaPIXSchemaArray(kDevolucao, ArrayName) {}
};
class TZUDaPIXArray : public TZUDaPIXSchemaArray {
public:
    explicit TZUDaPIXArray(const QString& ArrayName = QStringLiteral("pix")) : TZUDaPIXSchemaArray(kPix, ArrayName) {}
};

} // namespace kiv::payments::pix
