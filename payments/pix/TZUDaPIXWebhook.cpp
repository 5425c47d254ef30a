#include "payments/pix/TZUDaPIXWebhook.h"

namespace kiv::payments::pix {

namespace {
using K = MemberKind;
using W = Written;

const std::vector<MemberDef> kWebhookMembers = {
    {"webhookUrl", "webhookUrl", K::Text},
    {"chave", "chave", K::Text},
    {"criacao", "criacao", K::DateTimeZ},
};
} // namespace

const SchemaDef kWebhook{"TZUDaPIXWebhook", kWebhookMembers};
const SchemaDef kWebhookRequest{"TZUDaPIXWebhookRequest", kWebhookMembers, &kWebhook};
const SchemaDef kWebhookResponse{"TZUDaPIXWebhookResponse", kWebhookMembers, &kWebhook};
const SchemaDef kWebhookCobResponse{"TZUDaPIXWebhookCobResponse", kWebhookMembers, &kWebhook};

// Both dates are written even when unset, as the zero date-time.
const SchemaDef kWebhookParametros{
    "TZUDaPIXWebhookParametros",
    {
        {"inicio", "inicio", K::DateTimeZ, W::Always, 0, nullptr, nullptr, nullptr, nullptr, 1},
        {"fim", "fim", K::DateTimeZ, W::Always, 0, nullptr, nullptr, nullptr, nullptr, 1},
        {"paginacao", "paginacao", K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kPaginacao},
    }};

const SchemaDef kWebhookConsultados{
    "TZUDaPIXWebhookConsultados",
    {
        {"parametros", "parametros", K::Object, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kWebhookParametros},
        {"webhooks", "webhooks", K::Array, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kWebhook},
    }};

const SchemaDef kViolacao{"TZUDaPIXViolacao",
                          {
                              {"razao", "razao", K::Text},
                              {"propriedade", "propriedade", K::Text},
                              {"valor", "valor", K::Text},
                          }};

const SchemaDef kProblema{
    "TZUDaPIXProblema",
    {
        {"type_uri", "type", K::Text, W::Always},
        {"title", "title", K::Text, W::Always},
        {"status", "status", K::Integer, W::Always},
        {"detail", "detail", K::Text},
        {"correlationId", "correlationId", K::Text},
        {"violacoes", "violacoes", K::Array, W::NotEmpty, 0, nullptr, nullptr, nullptr, &kViolacao},
    }};

} // namespace kiv::payments::pix
