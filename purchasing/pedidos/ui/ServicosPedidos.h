// What the purchase-order windows need from the program: the connection, dialogs, rights, the
// product search, printing and e-mail.
#pragma once

#include "platform/db/Connection.h"
#include "platform/ui/DialogService.h"
#include "shell/ui/TemPermissao.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace kiv::platform::report {
class ReportDocument;
}
namespace kiv::shell::ui {
class TfrmLoading;
}

namespace kiv::purchasing::pedidos::ui {

struct ProdutoPesquisado {
    int idProduto = 0;
    int codigoMarca = 0;
    QString codigoProduto;
    QString descricao;
    QString marca;
};

// A look-up or register opened by class name: whether it was closed with its select button, and the key
// of the row under its cursor afterwards (invalid when none).
struct Escolhido {
    bool ok = false;
    QVariant chave;
};

struct ServicosPedidos {
    platform::db::Connection* conexao = nullptr;
    platform::ui::DialogService* dialogs = nullptr;
    shell::ui::TemPermissao temPermissao;
    // The user's right, or else a supervisor's release on the spot (code, column, reason); empty:
    // the user's own right alone.
    std::function<bool(const QString& codigo, const QString& coluna, const QString& motivo)> liberacao;
    QString pastaPrograma;           // ends with a separator
    std::function<QString()> usuario; // the logged-in user's name
    std::function<int()> idUsuario;
    // A row of the audit log, written on its own connection.
    std::function<void(const QString& tabela, const QString& descricao, const QString& motivo, const QString& tipo)> registraLog;
    // The product search with the origin "PRODUTOS_COMPRA"; nothing when no product was taken.
    std::function<std::optional<ProdutoPesquisado>(QWidget* pai)> pesquisaProduto;
    std::function<void(platform::report::ReportDocument& r, QWidget* pai)> previa;
    // The program's mail routine, which reports its own failures.
    std::function<void(const QString& para, const QString& assunto, const QString& corpo, const QStringList& anexos)> enviaEmail;
    QString pastaTrabalho; // where "ordem_compra.pdf" is written
    // The supplier-contact picker: the e-mails of the contacts marked "SIM"; none when cancelled.
    std::function<QStringList(QWidget* pai, int fornecedor, const QString& nome)> escolheEmails;
    // The replenishment window's brand item list and the register, for the windows that open them.
    std::function<QDialog*(const QString& classe)> janela;
    // The supplier, carrier and brand look-ups and the freight table, shown modally through the program's registry.
    std::function<Escolhido(const QString& classe, QWidget* pai)> escolhe;
    // The photo folder of the local settings; a picture's file name is put right behind it.
    std::function<QString()> pastaFotos;
    // The program's busy window, once it exists; none: no overlay.
    std::function<shell::ui::TfrmLoading*()> loading;
};

} // namespace kiv::purchasing::pedidos::ui
