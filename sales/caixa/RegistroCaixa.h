// The cash register's records: kinds, the operator's open register, the status bar, opening.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QTime>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales::caixa {

using platform::Decimal;
using platform::db::Connection;

// tipo_registro, spelled as stored.
inline const QString kAbertura = QStringLiteral("ABERTURA");
inline const QString kVenda = QStringLiteral("VENDA");
inline const QString kTaxa = QStringLiteral("TAXA");
inline const QString kRetirada = QStringLiteral("RETIRADA");
inline const QString kRetorno = QStringLiteral("RETORNO");
inline const QString kEstorno = QStringLiteral("ESTORNO");
inline const QString kRecebimento = QStringLiteral("RECEBIMENTO");
inline const QString kReforco = QStringLiteral("REFORÇO");
inline const QString kCrCliente = QStringLiteral("CR. CLIENTE");

inline constexpr const char* kProgramaCaixa = "C0100";

// A register header: identity (data, num_caixa) and its row.
struct Caixa {
    int idCaixa = 0;
    int idUsuario = 0;
    QDate data;
    int numCaixa = 0;
    QTime horaAbertura;
    QTime horaFechamento;   // invalid while open
};

// A register header from its row read by column name (select * from caixa).
[[nodiscard]] Caixa caixaDe(const QHash<QString, QString>& linha);
// The operator's open register; the oldest header when several are open.
[[nodiscard]] std::optional<Caixa> caixaAberto(Connection& conn, int idUsuario);
// A header by id; nothing when the row is not a header.
[[nodiscard]] std::optional<Caixa> caixaPorId(Connection& conn, int idCaixa);

// The status bar of the cash desk: register state, operator, register number.
struct StatusCaixa {
    QString estado;
    QString usuario;
    QString numero;
    bool aberto = false;
};
[[nodiscard]] StatusCaixa verificaCaixaAberto(Connection& conn, int idUsuario, const QString& nomeUsuario);

// The day's next register number: one more than the highest num_caixa of any row of that date
// when the day starts, then the day counter "CAIXA" of `contador_diario`, shared with the
// telephone-sales opening. Runs in the caller's open transaction and holds the counter's row lock
// until it ends, so two openings at once never get the same number.
[[nodiscard]] int proximoNumCaixa(Connection& conn, const QDate& data);

// What the opening checks against the register data before it writes: a refusal text, or empty.
[[nodiscard]] QString confereCadastrosAbertura(Connection& conn);

struct ResultadoAbertura {
    QString erro;          // a refusal or the database's message; nothing was written
    Caixa caixa;
};
// Opens a register for `idUsuario` with `troco` of opening change: the header and, with change
// above 0, the opening-change entry and its cash row, all in one transaction. Refuses while the
// operator already has one open. The password and the single-instance checks are the window's.
[[nodiscard]] ResultadoAbertura abreCaixa(Connection& conn, int idUsuario, const Decimal& troco);

// The first active modality whose description begins with "DINHEIRO" (any case), or 0.
[[nodiscard]] int modalidadeDinheiro(Connection& conn);

// The company's desk settings: the order's modality and condition may be changed at the desk, and it sells without
// an invoice; each unless set to "NAO".
struct PreferenciasCaixa {
    bool alteraModalidade = true;
    bool vendeSemNota = true;
};
[[nodiscard]] PreferenciasCaixa preferenciasCaixa(Connection& conn);
// Whether an active modality goes through TEF (the desk then starts the component).
[[nodiscard]] bool temModalidadeTef(Connection& conn);
// Before the closing: the warning when more than three invoice transmissions ended in error; empty otherwise.
[[nodiscard]] QString avisoNotasComErro(Connection& conn);

// Locks the register's header for the caller's transaction and tells whether it is still open,
// so a closing and an entry never cross.
[[nodiscard]] bool travaCaixaAberto(Connection& conn, int idCaixa);

} // namespace kiv::sales::caixa
