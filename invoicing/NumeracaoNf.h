// Invoice numbers, instalments and the texts shown for transmission failures.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing {

using platform::Decimal;
using platform::db::Connection;

// "55" for "NFE", "65" for any other kind.
[[nodiscard]] QString modeloDoTipo(const QString& tipo);

// --- the numbering of every fiscal document ---------------------------------------------------
// A counter row per model ('55', '65', 'RPS') and series holds the highest number given out; numbers
// voided at the tax authority and numbers given back sit in a small table of their own. No routine here
// reads the used numbers again, except once for a model and series whose counter does not exist yet.

// The series a document's text series stands for: its digits, else the default series 1.
[[nodiscard]] int serieNumeracao(const QString& serie);

// The number the next document would get: a number given back, else the counter's next one that is not
// voided. Only a look: two callers may see the same answer.
[[nodiscard]] int proximoNumero(Connection& conn, const QString& modelo, int serie, int inicial);

// Gives a number out: the lowest number given back (above `inicial`), else the counter's next number,
// stepping over voided ones; never the same number twice. The counter row stays locked until the
// caller's transaction ends (the routine runs in its own when none is open), so a workstation that
// rolls back gives its number back to the counter. `inicial`: numbers start after it.
[[nodiscard]] int reservaNumero(Connection& conn, const QString& modelo, int serie, int inicial);

// Numbers voided at the tax authority: never given out (a number given back is voided too).
void registraInutilizados(Connection& conn, const QString& modelo, int serie, int inicial, int final);

enum class Liberacao {
    Liberado,     // given out again before the counter moves on
    NaoDado,      // above the counter: never given out
    Inutilizado,  // voided: stays out
    JaLivre,      // given back already
    EmUso,        // an invoice holds it or a transmission row names it: it may have been authorised
};
// liberaNumero: gives back a number that was given out and is not in use. Meant for a number the tax
// authority confirmed it never received (the caller asks it first); an invoice that still holds it, or a
// transmission row that names it, keeps it.
[[nodiscard]] Liberacao liberaNumero(Connection& conn, const QString& modelo, int serie, int numero);

// --- outgoing invoices -------------------------------------------------------------------------

// proximo_numero_nf: the number the next invoice of the kind and series would get (look only).
[[nodiscard]] int proximo_numero_nf(Connection& conn, const QString& tipo, int serie = 1);

// Gives the invoice its number: the one seen on its transmission rows (that document may have been
// authorised) or already given to it, else a new one of its model and series (`nf_saida.serie`; the default
// series when it has none), recorded in nf_saida_numeracao. Runs in the caller's transaction when one is
// open (the counter stays locked until it ends), else in its own.
[[nodiscard]] int reservaNumeroNf(Connection& conn, int idNfSaida, const QString& tipo);

// Records numbers of the kind and series voided at the tax authority; they are never given out again.
void registraNumerosInutilizados(Connection& conn, const QString& tipo, int serie, int inicial, int final);

struct Parcela {
    QString ndup;
    QDate dvenc;
    Decimal vdup;
};

// The instalments of an invoice from its payment condition.
[[nodiscard]] QList<Parcela> calculaParcelas(int idNfSaida, const Decimal& vnf, const QDate& base, int parcelas,
                                             const Decimal& percPrimeira, int diasPrimeira, int diasDemais);

// gera_faturas_nf_saida: rewrites nf_saida_faturas of the invoice (a customer NF-e only; others
// are left with none). Runs in the caller's transaction when one is open.
void gera_faturas_nf_saida(Connection& conn, int idNfSaida);

// traduz_erro_sefaz
[[nodiscard]] QString traduz_erro_sefaz(const QString& falha);

// A random eight-digit code for cNF, never equal to the invoice number.
[[nodiscard]] int codigoNumericoAleatorio(int nNF);

} // namespace kiv::invoicing
