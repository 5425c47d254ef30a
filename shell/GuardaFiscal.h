// Authorised fiscal documents kept by the database: once the tax authority (or the town hall) authorised
// an NF-e, NFC-e, NFS-e or MDF-e, no connection of the program's login changes its state or key or
// deletes its rows, its transmissions or its numbers, whatever statement it runs (the SQL window and the
// central's data commands included). Only the events the document has change it, each with the authority's
// answer stored: the cancellation (an NFS-e's and an MDF-e's row turns "CANCELADA" once the answer is in
// eventos_fiscais, an NF-e gets a row of its own holding it), the correction letter and the MDF-e's closing
// (rows of their own). The database cannot check the authority's signature: a copied answer passes.
#pragma once

#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::shell {

// The key whose message (shell::registraRotulosBanco) the user reads for a refused change.
inline constexpr const char* kRestricaoDocumentoFiscal = "documento_fiscal_autorizado";
// The tables the guard watches, each with the trigger of the owner role's function.
inline constexpr const char* kTabelasGuardaFiscal[] = {
    "nf_saida", "nf_saida_envios", "nf_saida_itens", "nf_saida_pedidos", "nf_saida_faturas", "nf_saida_modalidades",
    "nf_saida_devolucao", "nf_saida_referenciadas", "nf_saida_numeracao", "nf_saida_numeros", "nf_servico",
    "nf_servico_numeracao", "mdfe", "mdfe_envios", "mdfe_nfe", "mdfe_percurso", "eventos_fiscais",
};

// Run by a superuser within preparaDireitosServidor (search_path pinned, the owner role and its schema
// made): the guard's functions owned by the owner role, its trigger on each table of
// kTabelasGuardaFiscal that exists, and the event trigger that refuses a statement of anyone but the
// owner role or a superuser that drops, disables or renames it away. Idempotent.
void preparaGuardaFiscal(platform::db::Connection& superusuario);

// The authority's answer to an authorised service invoice's or manifest's event, which its change of state needs
// (eventos_fiscais): documento "NFSE" or "MDFE", evento "CANCELAMENTO" or "ENCERRAMENTO".
struct RespostaEvento {
    QString chave;
    QString protocolo;
    QString cstat;
    QString xml;
};
// Records it, in the caller's transaction, before the document's row changes. The guard refuses one that does not
// name the authorised document (DbError).
void registraEventoFiscal(platform::db::Connection& conexao, const QString& documento, int idDocumento,
                          const QString& evento, const RespostaEvento& resposta);

} // namespace kiv::shell
