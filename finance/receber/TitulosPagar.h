// Payable titles as other areas create them (the incoming invoices, per instalment or whole).
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::finance::receber {

struct TituloPagar {
    QString titulo;
    int idFornecedor = 0;
    int localizacao = 0;
    platform::Decimal valor;
    QDate emissao;
    QDate vencimento;
    int operacaoCobranca = 0;
    int tipoTitulo = 0;
    QString planoContaDespesa;
    QString documento;
    int idNfEntrada = 0;
    int idFilial = 0;   // the invoice's branch when the caller knows it
};

// The codes standing in the shared look-ups of title locations, collection operations and title types.
struct PadroesTitulo {
    int localizacao = 0;
    int operacaoCobranca = 0;
    int tipoTitulo = 0;
};

// gera_titulos_pagar: codes of 0 or less take the look-ups' current codes, an empty expense account
// the supplier's; a "NORMAL" title of the invoice's branch (its `nf_entrada` row's, else `idFilial`,
// else 1), so the payables screen of that branch lists it. Runs in the caller's transaction; returns the new id.
int gera_titulos_pagar(platform::db::Connection& conexao, const TituloPagar& t, const PadroesTitulo& padroes);
// The titles an incoming invoice made, taken back with it (the caller has checked none is paid); in the
// caller's transaction.
void apagaTitulosDaNotaEntrada(platform::db::Connection& conexao, int idNfEntrada);

} // namespace kiv::finance::receber
