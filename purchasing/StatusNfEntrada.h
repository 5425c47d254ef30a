// The life cycle of an incoming invoice: what each status allows, and the step back of a recovery.
#pragma once

#include <QString>

namespace kiv::purchasing {

inline const QString kEntrada = QStringLiteral("ENTRADA");
inline const QString kConferida = QStringLiteral("CONFERIDA");
inline const QString kDivergente = QStringLiteral("DIVERGENTE");
inline const QString kLiberada = QStringLiteral("LIBERADA");
inline const QString kGuardada = QStringLiteral("GUARDADA");

enum class AcaoNf {
    Modificar,
    Excluir,
    EntradaEstoque,   // the stock question of the save
    Vincular,         // linking items to products in the grid
    Desvincular,
    Divergencia,
    Recupera,
};

// Allowed, or refused with the title and message to show (an empty message: refused silently).
struct Permissao {
    bool permitido = true;
    QString titulo;
    QString mensagem;
};

[[nodiscard]] Permissao permite(AcaoNf acao, const QString& status, bool confereEntradaNf);

// The status a recovery takes the invoice back to; empty when it cannot go back.
[[nodiscard]] QString statusAnterior(const QString& status);

// Posted to stock (its movements and payables stand).
[[nodiscard]] inline bool postada(const QString& status) { return status == kLiberada || status == kGuardada; }

} // namespace kiv::purchasing
