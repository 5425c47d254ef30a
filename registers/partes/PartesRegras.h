// What the party registers check and look up without a window: documents, and the record the
// caller asked for.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace kiv::platform::db {
class Connection;
class Dataset;
class Query;
}

namespace kiv::registers::partes {

// The kinds of document the registers check.
enum class Documento { CPF, CNPJ, IE, CEP };

// True when the variant holds nothing.
[[nodiscard]] bool valor_vazio(const QVariant& valor);
// The characters "0" to "9" of the text.
[[nodiscard]] QString apenas_digitos(const QString& texto);
// The verdict of the document validator; `complemento` is the state for a state registration.
// Eleven or fourteen zeros stand for a missing CPF or CNPJ and pass.
[[nodiscard]] bool valida_documento(const QString& texto, Documento tipo, const QString& complemento = {});

// Closes the query, sets its text and opens it again.
void reabre(platform::db::Query& q, const QString& sql);
// Positions the dataset on the record `codigo_localizar` names, and clears it.
void localizaCodigo(platform::db::Dataset& ds);

// The customers that name a party in `coluna` (the descriptor's column, never a typed text) lose it.
void desvinculaClientes(platform::db::Connection& conn, const QString& coluna, int codigo);

// Whether the supplier is already linked to the brand in the group.
[[nodiscard]] bool marcaVinculada(platform::db::Connection& conn, const QVariant& idFornecedor, const QVariant& idMarca,
                                  const QVariant& idGrupo);
// A brand of a group bought from the supplier from now on.
void vinculaMarca(platform::db::Connection& conn, const QVariant& idFornecedor, const QVariant& idMarca,
                  const QVariant& idGrupo);
// A brand of a group no longer bought from the supplier.
void desvinculaMarca(platform::db::Connection& conn, const QVariant& idFornecedor, const QVariant& idMarca,
                     const QVariant& idGrupo);
// The supplier's brand links with the brand's name (`vinculos`) and the groups they are in (`grupos`).
void abreVinculos(platform::db::Query& vinculos, platform::db::Query& grupos, int idFornecedor);
// The supplier's brands in the group, by name; all its brands for group 0.
void abreMarcasDoGrupo(platform::db::Query& marcas, int idFornecedor, int idGrupo);
// The suppliers linked to the brand and/or the group (either may be empty), by trade name.
void abreFornecedoresDaMarca(platform::db::Query& fornecedores, const QVariant& idMarca, const QVariant& idGrupo);

// ---- the supplier register's document checks
// Another supplier than `codigoAtual` holds the value in `coluna` ("razao_social", "cgc" or "cpf";
// any other column finds none); `inativo` when the first one found is inactive.
struct Duplicado {
    bool existe = false;
    bool inativo = false;
};
[[nodiscard]] Duplicado fornecedorDuplicado(platform::db::Connection& conn, const QString& coluna, const QString& valor,
                                            int codigoAtual);
// "NAO CONTRIBUINTE" as typed becomes "NÃO CONTRIBUINTE"; anything else is kept (trimmed).
[[nodiscard]] QString inscricaoDigitada(const QString& inscricao);
// Leaving the state registration: "" when it passes (empty, "ISENTO", "NÃO CONTRIBUINTE", valid for
// the state), else the alert.
[[nodiscard]] QString saidaInscricaoFornecedor(const QString& inscricao, const QString& uf);

// One finding of the save's document checks, in their order: a refusal stops the save; a question
// ("… Deseja salvar mesmo assim?") lets the user save all the same. `campo`: the column to focus.
struct AvisoDocumento {
    QString texto;
    QString campo;
    bool recusa = false;
};
// The save's checks of the CPF (natural person) or of the CNPJ and the state registration; eleven
// or fourteen zeros stand for none. Stops after a refusal.
[[nodiscard]] QList<AvisoDocumento> confereDocumentosFornecedor(platform::db::Connection& conn, bool fisica,
                                                                const QString& cpf, const QString& cnpj,
                                                                const QString& inscricao, const QString& uf,
                                                                int codigoAtual);

// A seller's user made active or inactive with the seller ("SIM"/"NAO").
void defineAtivoUsuario(platform::db::Connection& conn, int idUsuario, const QString& ativo);

} // namespace kiv::registers::partes
