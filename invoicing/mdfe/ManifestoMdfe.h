// The manifest's own rows as the MDF-e screen edits them: the manifest, its NF-e keys and the states of its
// route. Each call locks the manifest and decides from what it reads: an authorised manifest (or one whose
// authorisation is still pending) changes no more.
#pragma once

#include "invoicing/mdfe/EmissaoMdfe.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kiv::invoicing::mdfe {

// The states a manifest's start, end and route take.
[[nodiscard]] const QStringList& ufsMdfe();

struct DadosManifesto {
    int id = 0;
    QString versao;  // shell::versaoRegistro() read with the row
    int idVeiculo = 0;  // 0: none
    int idCondutor = 0;
    QString ufini, uffim;
};

// "Novo": a manifest starting and ending in the company's state, with no vehicle or driver; returns its id.
[[nodiscard]] int novoManifesto(Connection& conn);
// "Gravar". Throws shell::RegistroAlterado when the window's copy is older than the row.
[[nodiscard]] Resposta gravaManifesto(Connection& conn, const DadosManifesto& m);
// Why an NF-e key cannot go into a manifest: its form, check digit or model; nothing when it can.
[[nodiscard]] std::optional<Resposta> recusaChaveNFe(const QString& chave);
// "Add" on "Nfe": the key with the municipality, weight and value of the outgoing invoice that carries it.
[[nodiscard]] Resposta adicionaChave(Connection& conn, int idMdfe, const QString& chave);
[[nodiscard]] Resposta removeChave(Connection& conn, int idMdfe, int idMdfeNfe);
// "Add" on "Percurso".
[[nodiscard]] Resposta adicionaPercurso(Connection& conn, int idMdfe, const QString& uf);
[[nodiscard]] Resposta removePercurso(Connection& conn, int idMdfe, int idMdfePercurso);
// "Excluir": the manifest with its keys and route, unless it has an outcome at the authority.
[[nodiscard]] Resposta excluiManifesto(Connection& conn, int idMdfe, const QString& versao);

} // namespace kiv::invoicing::mdfe
