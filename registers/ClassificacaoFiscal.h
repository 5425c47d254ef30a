// Fiscal classifications (NCM) without a window: their per-state rows, the NCM check, and the
// update of the table from the maker's central database.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>
#include <optional>

namespace kiv::platform::db {
class Connection;
class MySqlQuery;
}

namespace kiv::registers {

// The mask of the NCM editor and what it shows when nothing was typed.
inline constexpr const char* kMascaraNcm = "99.99.99.99;0; ";
inline constexpr const char* kNcmEmBranco = "  .  .  .  ";

// Sales PIS and COFINS a classification new to the local table gets, by the company's federal
// regime (`empresa.regime_fed`, compared exactly); none for a regime outside the table.
struct SaidaPisCofins {
    platform::Decimal aliquotaPis;
    platform::Decimal aliquotaCofins;
    QString cst;   // both CSTs
};
[[nodiscard]] std::optional<SaidaPisCofins> saidaPisCofins(const QString& regime);

// The central text back as it was written: UTF-8 bytes that reached us as single-byte characters
// (Windows-1252) are decoded; a text that is not such a sequence comes back unchanged.
[[nodiscard]] QString decodificaUtf8(const QString& texto);

// Adds, in alphabetical order, one row of `classificacao_fiscal_uf` for each destination state of
// `icmexterno` that the classification `codigo` has none for. Returns how many were added.
int garanteLinhasUf(platform::db::Connection& conexao, int codigo);

// Whether any classification carries this NCM (trailing blanks do not count).
[[nodiscard]] bool ncmCadastrado(platform::db::Connection& conexao, const QString& classificacao);

struct ResultadoAtualizacaoNcm {
    enum class Etapa { Concluida, FalhaClassificacoes, FalhaMonofasicos };
    Etapa etapa = Etapa::Concluida;
    int novas = 0;          // classifications added
    int atualizadas = 0;    // classifications that took the central description and burdens
    int monofasicas = 0;    // classifications turned to PIS/COFINS "04"
    int ignoradas = 0;      // central rows whose store failed (skipped without a message)
    QString erro;           // the reason of a failed fetch
};

// Brings `classificacao_fiscal` up to date from `_classificacao_fiscal` and applies the monophasic
// prefixes of `_classificacao_fiscal_monofasicos`, reading both through `servidor` (a query on
// the open central connection). New classifications get their sales PIS/COFINS from `regime` and
// one per-state row per destination state. Every value is bound; a row that fails to store is
// skipped.
[[nodiscard]] ResultadoAtualizacaoNcm atualizaNcm(platform::db::Connection& local, platform::db::MySqlQuery& servidor,
                                                   const QString& regime);

// The per-state rows of a classification, when the classification is deleted.
void apagaLinhasUf(platform::db::Connection& conexao, int codigo);

// A destination state new to the interstate table gets its per-state row in every classification.
void garanteClassificacoesDaUf(platform::db::Connection& conexao, const QString& uf);

} // namespace kiv::registers
