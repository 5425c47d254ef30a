// What the purchase-order windows need from the program: the connection, dialogs, rights, the
// product search, printing and e-mail.
#pragma once

#include "platform/db/Connection.h"
#include "platform/ui/DialogService.h"
#include "shell/ui/TemPermissao.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kiv::platform::report {
class ReportDocument;
}

namespace kiv::purchasing::pedidos::ui {

struct ProdutoPesquisado {
    int idProduto = 0;
    int codigoMarca = 0;
    QString codigoProduto;
    QString descricao;
    QString marca;
};

struct ServicosPedidos {
    platform::db::Connection* conexao = nullptr;
    platform::ui::DialogService* dialogs = nullptr;
    shell::ui::TemPermissao temPermissao;
    QString pastaPrograma;           // ends with a separator
    std::function<QString()> usuario; // the logged-in user's name
    // The product search with the origin "PRODUTOS_COMPRA"; nothing when no product was taken.
    std::function<std::optional<ProdutoPesquisado>(QWidget* pai)> pesquisaProduto;
    std::function<void(platform::report::ReportDocument& r, QWidget* pai)> previa;
    // Sends one e-mail with attachments; returns the error text, empty when sent.
    std::function<QString(const QString& para, const QString& assunto, const QString& corpo, const QStringList& anexos)> enviaEmail;
};

} // namespace kiv::purchasing::pedidos::ui
