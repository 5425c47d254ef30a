// The hand-off of a closed counter sale to its goods invoice: the checks, the earlier attempt,
// and the values of the new outgoing-invoice row.
#pragma once

#include "sales/SessaoPedido.h"

#include <QDate>
#include <optional>

namespace kiv::sales {

struct NotaSaidaPedido {
    int num_pedido = 0;
    Decimal vfrete;
    int id_modalidade_pagamento = 0;
    int id_condicao_pagamento = 0;
    int id_transportadora = 0;
    int id_usuario = 0;
    QDate demi;
    QString tpnf = QStringLiteral("SAIDA");
    QString indpres = QStringLiteral("Operação presencial");
    QString modfrete;
    int qvol = 1;
    QString nvol = QStringLiteral("001/001");
    QString esp = QStringLiteral("CAIXA");
    QString marca;
    QString modelo = QStringLiteral("55");
    QString tipo_faturamento = QStringLiteral("CLIENTE");
    QString finnfe = QStringLiteral("NORMAL");
    QDate data_duplicata;
    QString natop;
    Decimal pesob;
    Decimal pesol;
};

struct PreparoNfe {
    Resultado recusa;                  // a refusal: stop
    bool abreNfSaida = false;          // the modality does not issue at the counter: the invoice screen
    std::optional<int> tentativa;      // an earlier attempt to offer for deletion
    NotaSaidaPedido nota;
};

// `hoje` is the workstation's date; `marcaVolume` the volume brand setting.
[[nodiscard]] PreparoNfe preparaNfe(Connection& conn, int numPedido, int idUsuario, const QDate& hoje,
                                    const QString& marcaVolume);

// Deletes an abandoned attempt: its transmissions, items, payments, instalments, returns, order
// links and the invoice, in that order, in one transaction.
void apagaTentativaNfe(Connection& conn, int idNfSaida);

} // namespace kiv::sales
