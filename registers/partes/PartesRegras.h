// What the party registers check and look up without a window: documents, and the record the
// caller asked for.
#pragma once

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

// A seller's user made active or inactive with the seller ("SIM"/"NAO").
void defineAtivoUsuario(platform::db::Connection& conn, int idUsuario, const QString& ativo);

} // namespace kiv::registers::partes
