// Public reference data shipped with the structure (states, municipalities, default grid columns):
// the tab-separated files of a folder become temporary tables, then its SQL files, in name order,
// copy from them what the database lacks.
#pragma once

#include <QString>
#include <QStringList>

typedef struct pg_conn PGconn;

namespace kiv::platform::schema {

struct ReferenceDataResult {
    QStringList scripts;   // SQL files run, in order
    QString error;         // empty when everything ran; then nothing of this run was kept
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// Whether the folder's structure script (kScriptPalavras: functions and triggers) runs with the data: only where
// the session may change the structure (the structure step); the data alone otherwise (the standard tables, the
// first company), as the program's login, which cannot.
enum class ScriptsDados { SoDados, ComEstrutura };

// Everything in one transaction. A file's base name ("ibge-municipios.tsv" -> ibge_municipios) and
// its header line name the temporary table and its text columns: letters, digits and "_" only.
[[nodiscard]] ReferenceDataResult loadReferenceData(PGconn* conn, const QString& folder,
                                                    ScriptsDados scripts = ScriptsDados::SoDados);

// The one script of that folder the structure cannot do without (the triggers that keep the product look-up's
// words, `kScriptPalavras`), run alone in its own transaction where the rest of the reference data is not loaded
// (the program's structure update, the tests' databases). Empty when it ran; else the server's error (nothing kept).
inline constexpr const char* kScriptPalavras = "0006_pesquisa_palavras.sql";
[[nodiscard]] QString runStructureScript(PGconn* conn, const QString& folder);

} // namespace kiv::platform::schema
