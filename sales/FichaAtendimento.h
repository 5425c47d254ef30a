// What the order-entry window shows and reads apart from its controls: the pickers' lists, the item grid's
// columns and texts, a value typed into an item, the header's invoice and cash day, the delivery address and
// the "Grade" page's rows in the layout the shop keeps for it.
#pragma once

#include "platform/db/Field.h"
#include "sales/SessaoPedido.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace kiv::sales {

// The sale types an order may take, in the pickers' order.
[[nodiscard]] QStringList tiposVenda();

// The pickers filled from the registers: the active rows, by name.
enum class ListaFicha { Clientes, Vendedores, Representantes, Condicoes, Transportadoras, Modalidades };
[[nodiscard]] QList<std::pair<int, QString>> opcoesFicha(Connection& conn, ListaFicha lista);
// The freight register: description and amount ("0" when it has none).
[[nodiscard]] QList<std::pair<QString, QString>> fretesFicha(Connection& conn);
// The freight picker's row for the order: the first whose amount is the order's freight, 0 when none was chosen.
[[nodiscard]] int linhaFrete(const QStringList& valores, const CabecalhoPedido& c);

// The item grid's columns, in order.
struct ColunaItem {
    enum : int { It, Codigo, Descricao, Marca, Qtd, QtdDev, PrUnitario, PercDesc, PrLiquido, Ipi, St, Total, InfAdicionais };
};
[[nodiscard]] QStringList titulosItens();
[[nodiscard]] bool colunaItemEditavel(int coluna);
[[nodiscard]] bool colunaItemTexto(int coluna);   // left aligned
[[nodiscard]] QStringList textosItem(const ItemPedido& i);
// A text typed into an item's column, read by the column's caption and handed to the session's rule for it.
[[nodiscard]] Resultado alteraItem(SessaoPedido& s, int linha, int coluna, const QString& texto);

// The header's "Num. NF" (the latest invoice's authorised transmission), "Modelo" (that invoice's, authorised or
// not) and "Caixa" (the day of the order's first cash entry, dd/MM/yyyy); empty when there is none.
struct NotaCaixaPedido {
    QString numNf;
    QString modelo;
    QString caixa;
};
[[nodiscard]] NotaCaixaPedido notaCaixaPedido(Connection& conn, int numPedido);

// The customer's delivery addresses, and one address's endereço, número, complemento, bairro, cidade, UF, CEP and
// two telephones (empty texts when there is no such address).
[[nodiscard]] QList<std::pair<int, QString>> enderecosEntrega(Connection& conn, int idCliente);
[[nodiscard]] QStringList enderecoEntrega(Connection& conn, int idEntrega);
// The edit mask of a telephone: more than ten characters is a mobile number.
[[nodiscard]] QString mascaraTelefone(const QString& numero);

// Whether the customer has authorised buyers (a new order's customer is validated first).
[[nodiscard]] bool temCompradoresAutorizados(Connection& conn, int idCliente);

// The "Grade" page: the columns the "ATENDIMENTO_GRADE" layout names, in its order, with its titles and widths
// (-1: none), and a row of texts per order with its number.
struct GradePedidos {
    QStringList titulos;
    QList<int> larguras;
    QList<int> numeros;
    QList<QStringList> linhas;
};
[[nodiscard]] GradePedidos gradePedidos(Connection& conn, const QList<int>& numeros);
// A cell as the user reads it: dates in dd/MM/yyyy, a number in the layout's mask.
[[nodiscard]] QString textoCelulaGrade(const QString& texto, platform::db::FieldType tipo, const QString& mascara);

} // namespace kiv::sales
