// Webhook configuration and queries, and the problem body of a failed request.
#pragma once

#include "payments/pix/TZUDaPIXSchema.h"

namespace kiv::payments::pix {

extern const SchemaDef kWebhook;
extern const SchemaDef kWebhookRequest;
extern const SchemaDef kWebhookResponse;
extern const SchemaDef kWebhookCobResponse;
extern const SchemaDef kWebhookParametros;
extern const SchemaDef kWebhookConsultados;
extern const SchemaDef kViolacao;
extern const SchemaDef kProblema;

using TZUDaPIXWebhook = TZUDaPIXSchemaOf<kWebhook>;
using TZUDaPIXWebhookRequest = TZUDaPIXSchemaOf<kWebhookRequest>;
using TZUDaPIXWebhookResponse = TZUDaPIXSchemaOf<kWebhookResponse>;
using TZUDaPIXWebhookCobResponse = TZUDaPIXSchemaOf<kWebhookCobResponse>;
using TZUDaPIXWebhookParametros = TZUDaPIXSchemaOf<kWebhookParametros>;
using TZUDaPIXWebhookConsultados = TZUDaPIXSchemaOf<kWebhookConsultados>;
using TZUDaPIXViolacao = TZUDaPIXSchemaOf<kViolacao>;
using TZUDaPIXProblema = TZUDaPIXSchemaOf<kProblema>;

class TZUDaPIXWebhookLista : public TZUDaPIXSchemaArray {
public:
    explicit TZUDaPIXWebhookLista(const QString& ArrayName = QStringLiteral("webhooks"))
        : TZUDaPIXSchemaArray(kWebhook, ArrayName) {}
};
class TZUDaPIXViolacoes : public TZUDaPIXSchemaArray {
public:
    explicit TZUDaPIXViolacoes(const QString& ArrayName = QStringLiteral("violacoes"))
        : TZUDaPIXSchemaArray(kViolacao, ArrayName) {}
};

} // namespace kiv::payments::pix
