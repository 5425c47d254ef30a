// The order searches: the general order search, the dispatch search (attended orders that never
// passed the cash desk) and the cash desk's list of orders still to be received.
#pragma once

#include "sales/telefone/LinhasConsulta.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales {

// The filters of "Consulta Pedidos"; an empty text, a 0 code, an unset date or "TODOS" filters nothing.
struct FiltroConsultaPedidos {
    QString numeroPedido;
    QString numeroNota;
    int cliente = 0;
    bool filtrarEmissao = false;
    QDate de;
    QDate ate;
    int produto = 0;
    QString tipoPedido = QStringLiteral("TODOS");
    QString modelo = QStringLiteral("TODOS");
    QString passouCaixa = QStringLiteral("TODOS");
    int vendedor = 0;
    int representante = 0;
    int transportadora = 0;
    int modalidade = 0;
    int condicao = 0;
    QString origem = QStringLiteral("TODOS");
    QString situacao = QStringLiteral("TODOS");
};

// Newest order first; `limite` 0 reads every row. "Situação" "TODOS" leaves out "EXCLUIDO" and
// "CANCELADO". Throws std::invalid_argument on an emission period without valid dates.
[[nodiscard]] QList<Linha> consultaPedidos(platform::db::Connection& conn, const FiltroConsultaPedidos& f, int limite);

// "ATENDIDO" orders without any cash row, by customer name.
[[nodiscard]] QList<Linha> consultaExpedicao(platform::db::Connection& conn);

// The order types of the cash desk's list, as captioned; the industrialisation button searches
// the spelling the orders store ("INDUSTRIALIZACAO").
[[nodiscard]] QString tipoVendaDoCaixa(const QString& legenda);
// Orders of the type without a cash row, not deleted or cancelled, with a total above 0; the 80
// highest numbers.
[[nodiscard]] QList<Linha> consultaPedidosCaixa(platform::db::Connection& conn, const QString& legenda);
// The type shown first: quotations for a cashier ("CAIXA"), sales for anyone else.
[[nodiscard]] QString tipoInicialCaixa(const QString& atudemcaixa);

// The items of an order, returned ones included.
[[nodiscard]] QList<Linha> itensDoPedido(platform::db::Connection& conn, int numPedido);

} // namespace kiv::sales
