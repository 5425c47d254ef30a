/*
 * Decides which actions an incoming invoice's status allows, and which status a recovery leads to.
 * permite is a pure function of action, status and the conference setting, and it uses
 * statusAnterior to judge a recovery, so the two cannot disagree. Statuses are compared exactly,
 * so callers pass them trimmed.
 */
#include "purchasing/StatusNfEntrada.h"

namespace kiv::purchasing {

namespace {

Permissao nao(const char* titulo, const char* mensagem)
{
    return {false, QString::fromUtf8(titulo), QString::fromUtf8(mensagem)};
}

} // namespace

Permissao permite(AcaoNf acao, const QString& status, bool confere)
{
    switch (acao) {
    case AcaoNf::Modificar:
        if (status == kLiberada)
            return nao("Atenção", "Nota liberada não pode ser alterada");
        return {};
    case AcaoNf::Excluir:
        // Checked before the posted test, so with conference on a "LIBERADA" invoice gets this
        // message and not the next one.
        if (status != kEntrada && confere)
            return nao("Atenção", "Só pode excluir notas que não foram conferidas");
        // A stored invoice is posted as well: deleting it would leave its stock without the invoice.
        if (postada(status))
            return nao("Atenção", "Nota liberada não pode ser excluída");
        return {};
    case AcaoNf::EntradaEstoque:
        // Without conference an "ENTRADA" invoice may go straight to stock; with it, the invoice
        // must first be "CONFERIDA" or "DIVERGENTE".
        if (status == kConferida || status == kDivergente || (status == kEntrada && !confere))
            return {};
        return {false, {}, {}};
    case AcaoNf::Vincular:
        if (status == kEntrada || status == kDivergente)
            return {};
        return {false, {}, {}};
    case AcaoNf::Desvincular:
        if (status == kConferida)
            return nao("Alerta", "Nota conferida não pode desvincular o produto");
        return {};
    case AcaoNf::Divergencia:
        if (status != kConferida)
            return nao("Atenção", "Essa função é apenas para notas conferidas");
        return {};
    case AcaoNf::Recupera:
        // statusAnterior is empty for this status too; the separate test exists to give it its own
        // message.
        if (status == kDivergente)
            return nao("Atenção", "Nota divergente não pode ser recuperada");
        if (statusAnterior(status).isEmpty())
            return nao("Atenção", "Somente notas conferidas podem ser recuperadas");
        return {};
    }
    // Reached only by a value outside the enum, which is refused without a message.
    return {false, {}, {}};
}

QString statusAnterior(const QString& status)
{
    if (status == kGuardada)
        return kLiberada;
    if (status == kLiberada)
        return kConferida;
    if (status == kConferida)
        return kEntrada;
    return {};
}

} // namespace kiv::purchasing
