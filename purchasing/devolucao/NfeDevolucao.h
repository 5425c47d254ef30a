// The NF-e of a customer return: the return recorded as a warranty/return order of the company
// itself with its outgoing-invoice row, made once per return and brought up to date on each try.
#pragma once

#include "purchasing/devolucao/Devolucoes.h"

#include <QDateTime>

namespace kiv::purchasing::devolucao {

struct PedidoNfeDevolucao {
    Devolucao dev;
    QList<LinhaDevolucao> linhas;
    int idNfSaidaVenda = 0;   // the sale's invoice (hidden field); 0 when the sale's NF-e has no key
    QString chave;            // "Chave"
    QString motivo;           // "Motivo da devolução"
    QString finalidade;       // "DEVOLUCAO" / "GARANTIA"
    int idUsuario = 0;
    QString nomeUsuario;
    QDateTime agora;          // the workstation's clock
};

struct PreparoNfe {
    QString erro;             // the alert; nothing more is done
    int idGarantia = 0;
    int idNfSaida = 0;
};

// "Chave": 44 digits, or the alert "A chave é composta por 44 digitos numéricos.".
[[nodiscard]] bool chaveValida(const QString& chave);

// Writes (or rewrites) the return's warranty row with its items and its invoice row with its items,
// in one transaction. A second try reuses both, so a return has one warranty and one invoice.
[[nodiscard]] PreparoNfe preparaNfeDevolucao(Connection& conn, const PedidoNfeDevolucao& pedido);

// The invoice's transmission row, created with the loaded document's number when there is none.
void garanteEnvio(Connection& conn, int idNfSaida, int nnf);
// True when the invoice's transmission row says "AUTORIZADA".
[[nodiscard]] bool nfeAutorizada(Connection& conn, int idNfSaida);

} // namespace kiv::purchasing::devolucao
