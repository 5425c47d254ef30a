// What the replenishment window and its brand item list share: the product's side panel, the totals' footer, the
// masks, a typed cell, and the list's totals and report source.
#pragma once

#include "platform/decimal/Decimal.h"
#include "platform/report/MemoryDataSource.h"
#include "purchasing/pedidos/Reposicao.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace kiv::platform::db {
class Connection;
}

namespace kiv::purchasing::pedidos::ui::geracao {

using platform::Decimal;

// The product's picture and its "Aplicação" beside the grid.
QVBoxLayout* painelProduto(QLabel*& imagem, QPlainTextEdit*& aplicacao);
// "Valor total:" and "Qtde total:" in the footer.
void totais(QHBoxLayout& rodape, QLineEdit*& valor, QLineEdit*& qtde);
// A number in a display mask; a mask that is empty or that the formatter refuses shows two places.
[[nodiscard]] QString comMascara(const Decimal& v, const QString& mascara);
// A typed cell in the shop's format; what is no number reads as 0.
[[nodiscard]] Decimal celula(const QString& texto);
// The company's quantity and money masks.
[[nodiscard]] std::pair<QString, QString> mascarasDaEmpresa(platform::db::Connection& c);
// The visible items' cost and quantity to order.
[[nodiscard]] std::pair<Decimal, Decimal> totais(const QList<ItemReposicao>& itens);
// The list as the templates read it, under "frxDBRelatorios".
[[nodiscard]] std::unique_ptr<platform::report::MemoryDataSource> fonteRelatorio(const QList<ItemReposicao>& itens);

} // namespace kiv::purchasing::pedidos::ui::geracao
