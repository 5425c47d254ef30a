// What the other areas read back from the registers' look-up windows. The program's registry hands
// out the window (with its rights and kept instance); these routines are the only place that knows
// its class, so no other area includes the look-ups' headers or casts the windows.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QDialog;

namespace kiv::registers::consultas::ui {

// The code under the look-up's cursor, as its query holds it (an invalid value when it has no row);
// nothing when `consulta` is not that look-up. Read after the caller showed the window.
[[nodiscard]] std::optional<QVariant> clienteAtual(QDialog* consulta);        // TfrmConsulta_Clientes: id_cliente
[[nodiscard]] std::optional<QVariant> vendedorAtual(QDialog* consulta);       // TfrmConsulta_Vendedores: codigo
[[nodiscard]] std::optional<QVariant> fornecedorAtual(QDialog* consulta);     // TfrmConsulta_fornecedor: codigo
[[nodiscard]] std::optional<QVariant> transportadoraAtual(QDialog* consulta); // TfrmConsulta_Transportadoras: codigo
[[nodiscard]] std::optional<QVariant> marcaAtual(QDialog* consulta);          // TfrmConsulta_Marcas: codigo
[[nodiscard]] std::optional<QVariant> representanteAtual(QDialog* consulta);  // TfrmConsulta_Representantes: codigo

// The customer look-up shown modally: the chosen customer when it closed with Ok on a row; nothing
// otherwise or when `consulta` is not that look-up.
[[nodiscard]] std::optional<int> escolheCliente(QDialog* consulta);

// The supplier contact picker (TfrmFornecedores_Contato): shows it modally under the supplier's name
// (and its key, when `idFornecedor` is given) and returns the marked e-mails; nothing when `picker` is
// not that window.
[[nodiscard]] std::optional<QStringList> escolheEmailsFornecedor(QDialog* picker, const QString& fornecedor,
                                                                 std::optional<int> idFornecedor = std::nullopt);

} // namespace kiv::registers::consultas::ui
