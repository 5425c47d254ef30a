// Recurring charges ("cobr"): the charges issued under an approved recurrence, their attempts and histories.
#pragma once

#include "payments/pix/TZUDaPIXSchema.h"

namespace kiv::payments::pix {

extern const SchemaDef kCobRAtualizacao;
extern const SchemaDef kCobRTentativaAtualizacao;
extern const SchemaDef kCobRTentativa;
extern const SchemaDef kCobRValor;
extern const SchemaDef kCobRBase;
extern const SchemaDef kCobRSolicitada;
extern const SchemaDef kCobRGerada;
extern const SchemaDef kCobRRevisada;
extern const SchemaDef kCobRCompleta;
extern const SchemaDef kCobRConsultaParametros;
extern const SchemaDef kCobsRConsultadas;

using TZUDaPIXCobRAtualizacao = TZUDaPIXSchemaOf<kCobRAtualizacao>;
using TZUDaPIXCobRTentativaAtualizacao = TZUDaPIXSchemaOf<kCobRTentativaAtualizacao>;
using TZUDaPIXCobRTentativa = TZUDaPIXSchemaOf<kCobRTentativa>;
using TZUDaPIXCobRValor = TZUDaPIXSchemaOf<kCobRValor>;
using TZUDaPIXCobRBase = TZUDaPIXSchemaOf<kCobRBase>;
using TZUDaPIXCobRSolicitada = TZUDaPIXSchemaOf<kCobRSolicitada>;
using TZUDaPIXCobRGerada = TZUDaPIXSchemaOf<kCobRGerada>;
using TZUDaPIXCobRRevisada = TZUDaPIXSchemaOf<kCobRRevisada>;
using TZUDaPIXCobRCompleta = TZUDaPIXSchemaOf<kCobRCompleta>;
using TZUDaPIXCobRConsultaParametros = TZUDaPIXSchemaOf<kCobRConsultaParametros>;
using TZUDaPIXCobsRConsultadas = TZUDaPIXSchemaOf<kCobsRConsultadas>;

class TZUDaPIXCobRHistoricoAtualizacao : public TZUDaPIXSchemaArray {
public:
    explicit TZUDaPIXCobRHistoricoAtualizacao(const QString& ArrayName = QStringLiteral("atualizacao"))
        : TZUDaPIXSchemaArray(kCobRAtualizacao, ArrayName) {}
};
class TZUDaPIXCobRHistoricoTentativaAtualizacao : public TZUDaPIXSchemaArray {
public:
    explicit TZUDaPIXCobRHistoricoTentativaAtualizacao(const QString& ArrayName = QStringLiteral("atualizacao"))
        : TZUDaPIXSchemaArray(kCobRTentativaAtualizacao, ArrayName) {}
};
class TZUDaPIXCobRHistoricoTentativas : public TZUDaPIXSchemaArray {
public:
    explicit TZUDaPIXCobRHistoricoTentativas(const QString& ArrayName = QStringLiteral("tentativas"))
        : TZUDaPIXSchemaArray(kCobRTentativa, ArrayName) {}
};
class TZUDaPIXCobRCompletaArray : public TZUDaPIXSchemaArray {
public:
    explicit TZUDaPIXCobRCompletaArray(const QString& ArrayName = QStringLiteral("cobsr"))
        : TZUDaPIXSchemaArray(kCobRCompleta, ArrayName) {}
};

} // namespace kiv::payments::pix
