// The order sent by e-mail after the closing: to the chosen contact or the customer, the printed
// order attached as a PDF.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales {

// The chosen contact's e-mail in lower case; the customer's own when the picker was cancelled
// (`contato` none). Empty: nobody to send to.
[[nodiscard]] QString enderecoEmailPedido(platform::db::Connection& conn, int idCliente,
                                          const std::optional<QString>& contato);

// The order print as "Pedido_<número>.pdf" in `pasta`, from the templates under `pastaBase`.
// Throws on any error of data or template.
[[nodiscard]] QString exportaPedidoPdf(platform::db::Connection& conn, int numPedido, const QString& pastaBase,
                                       const QString& pasta);

using EnviaEmail = std::function<void(const QString& para, const QString& assunto, const QString& corpo,
                                      const QStringList& anexos)>;

// Sends "Orçamento" with the order attached when there is an address; false when there was none.
bool enviaPedidoPorEmail(platform::db::Connection& conn, int numPedido, int idCliente,
                         const std::optional<QString>& contato, const QString& pastaBase, const QString& pasta,
                         const EnviaEmail& envia);

} // namespace kiv::sales
