/*
 * Turns the answer into two lists, the messages and the data of the replacing note. setArquivo
 * cleans the text by provider and loads it into Leitor; LerXml then turns away some providers and
 * unreadable text before LerXml_ABRASF walks the groups. Leitor is shared state: extracting a
 * group changes what later reads see, so the order of extractions matters. What is found is
 * appended to MsgRetorno and NotaSubstituidora.
 */
#include "fiscal/nfse-legacy/readers/pnfsSubsNfseResposta.h"

#include "fiscal/nfse-legacy/pnfsRespostas.h"
#include "fiscal/nfse-legacy/readers/pnfsMensagensRetorno.h"

namespace kiv::fiscal::nfselegado {

using P = TnfseProvedor;

// Provedor is read at this moment, so a value set afterwards does not change which clean-ups ran.
void TretSubsNFSe::setArquivo(const QString& resposta)
{
    // The clean-ups parse and write the answer again; they never edit its contents.
    QString texto = resposta;
    if (Provedor != P::proIssCuritiba)
        texto = pnfsConversao::RemovePrefixosXml(texto, Provedor);
    texto = pnfsConversao::RemoveNamespacesXml(texto);
    Leitor.setArquivo(texto);
}

TMsgRetornoSubsCollectionItem& TretSubsNFSe::Mensagem(const QString& codigo, const QString& texto,
                                                      const QString& correcao)
{
    return AcrescentaMensagem(MsgRetorno, codigo, texto, correcao);
}

bool TretSubsNFSe::LerXml()
{
    // These providers return false without adding a message, unlike the failures further down,
    // which leave their reason in MsgRetorno.
    switch (Provedor) {
    case P::proIssDSF:
    case P::proEquiplano:
    case P::proEL:
    case P::proInfisc:
    case P::proInfiscv11:
    case P::proNFSeBrasil:
    case P::proSiat: return false;
    default: break;
    }
    if (!Leitor.Valido()) {
        Mensagem(QString(), MotivoRespostaInvalida(Leitor), QString());
        return false;
    }
    try {
        return LerXml_ABRASF();
    } catch (const std::exception& e) {
        Mensagem(QString(), QString::fromUtf8(e.what()), QString());
        return false;
    }
}

bool TretSubsNFSe::LerXml_ABRASF()
{
    TLeitorXml& l = Leitor;
    const auto S = [&](const char* t) { return l.rStr(QString::fromLatin1(t)); };
    const auto nova = [this](const QString& codigo, const QString& texto, const QString& correcao) {
        Mensagem(codigo, texto, correcao);
    };
    l.GrupoTodo();
    // MsgRetorno may hold entries from before this call, so the fallback below compares with this
    // count instead of testing for an empty list.
    const int antes = int(MsgRetorno.size());
    if (l.rExtrai(1, QStringLiteral("SubstituirNfseResposta"))) {
        if (l.rExtrai(2, QStringLiteral("RetSubstituicao")) && l.rExtrai(3, QStringLiteral("NfseSubstituidora"))) {
            // The replacing note: its number and verification code, and the provider's registration.
            const bool inf = l.rExtrai(4, QStringLiteral("InfNfse"));
            // InfNfse is preferred; Nfse is tried only when it is missing, and inf is then false.
            if (inf || l.rExtrai(4, QStringLiteral("Nfse"))) {
                TNotaSubstituidoraCollectionItem nota;
                nota.NumeroNota = S("Numero");
                nota.CodigoVerficacao = S("CodigoVerificacao");
                if (l.rExtrai(5, QStringLiteral("PrestadorServico")) || l.rExtrai(5, QStringLiteral("Prestador")))
                    nota.InscricaoMunicipalPrestador = S("InscricaoMunicipal");
                NotaSubstituidora.append(nota);
            }
        }
        // Selects the whole answer again, because the note was read from groups nested inside it
        // and the message list is looked for directly under the answer.
        l.rExtrai(1, QStringLiteral("SubstituirNfseResposta"));
        if (l.rExtrai(2, QStringLiteral("ListaMensagemRetorno")))
            MensagensRetorno(l, 3, QStringLiteral("MensagemRetorno"), nova);
    }
    // A list anywhere in the answer that holds its message directly, without items of its own; a list
    // already read gives no second copy.
    if (MsgRetorno.size() == antes && l.rExtrai(1, QStringLiteral("ListaMensagemRetorno"))) {
        const bool itens = MensagensRetorno(l, 2, QStringLiteral("MensagemRetorno"), nova) > 0;
        l.rExtrai(1, QStringLiteral("ListaMensagemRetorno"));
        // A list with neither code nor text adds no blank message.
        if (!itens && (!S("Codigo").isEmpty() || !S("Mensagem").isEmpty()))
            Mensagem(S("Codigo"), S("Mensagem"), S("Correcao"));
    }
    // k counts the occurrences from 1, and the loop ends at the first one not found, so several
    // faults give several messages.
    for (int k = 1; l.rExtrai(1, QStringLiteral("Fault"), k); ++k)
        Mensagem(S("faultcode"), S("faultstring"), QString());
    // True says the answer was walked, even if it held only faults or nothing at all.
    return true;
}

} // namespace kiv::fiscal::nfselegado
