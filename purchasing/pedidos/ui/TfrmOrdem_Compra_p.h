// What the purchase order window's two files share: the item grid's columns and a list's chosen code.
#pragma once

#include <QComboBox>
#include <QVariant>

namespace kiv::purchasing::pedidos::ui::ordem {

enum Coluna { Seq, Codigo, Descricao, Marca, Sugerida, Qtd, Recebida, Preco, Desconto, Total, NColunas };

inline int codigoDe(const QComboBox* c) { return c->currentData().toInt(); }

} // namespace kiv::purchasing::pedidos::ui::ordem
