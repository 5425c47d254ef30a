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

// The next number from the used ones (highest first, at most 50): the highest number missing
// under the top, else the top + 1; start + 1 when none is used.
[[nodiscard]] int proximoNumeroDosUsados(const QList<int>& usadosDecrescentes, int inicial);

// proximo_numero_nf: the number the next invoice of the kind should carry. Used numbers are those
// of the transmission rows of the model and those reserved or voided in nf_saida_numeros.
// Only a look: two callers may see the same answer; reservaNumeroNf is what gives a number out.
[[nodiscard]] int proximo_numero_nf(Connection& conn, const QString& tipo);

// Gives the invoice its number: the one already reserved for it or seen on its transmission rows,
// else the next free one, recorded in nf_saida_numeros under a lock on the model, so two
// workstations never get the same number. Runs in the caller's transaction when one is open
// (the lock is then held until it ends), else in its own.
[[nodiscard]] int reservaNumeroNf(Connection& conn, int idNfSaida, const QString& tipo);

// Records numbers voided at the tax authority; they are never given out again.
void registraNumerosInutilizados(Connection& conn, const QString& tipo, int inicial, int final);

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
