// The issued invoices of a period by the state of their last transmission (NF-e and NFC-e), the
// authorised NF-e with their lines by CFOP, and the orders' freight by carrier.
#pragma once

#include "reports/RelatoriosPedidos.h"

namespace kiv::reports {

enum class EstadoNota { Emitidas, Canceladas, Ambas };

struct FiltroNotasEmitidas {
    QDate inicio, fim;
    QString modelo = QStringLiteral("NF-e");   // "NFC-e"; any other text: both
    EstadoNota estado = EstadoNota::Emitidas;
    bool mostraProdutos = true;
    int cliente = -1, fornecedor = -1, produto = -1;
    QString fantasia;
};
[[nodiscard]] Relatorio notasEmitidas(platform::db::Connection& conn, const FiltroNotasEmitidas& f);

struct FiltroNotasCfop {
    QDate inicio, fim;
    QString cfop;   // empty: every line
    QString fantasia;
};
[[nodiscard]] Relatorio notasCfop(platform::db::Connection& conn, const FiltroNotasCfop& f);

struct FiltroFretes {
    QDate inicio, fim;
    int transportadora = 0;   // above 0: that carrier only
    QString fantasia;
};
[[nodiscard]] Relatorio fretesTransportadora(platform::db::Connection& conn, const FiltroFretes& f);

} // namespace kiv::reports
