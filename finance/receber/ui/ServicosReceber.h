// What the receivables windows get from the program: the connection and shared look-ups, the
// dialogs, the user's rights on the receivables code, other windows by class name, the log, the
// customer look-up, the calendar, the busy window and the finance module.
#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::platform::ui {
class DialogService;
}
namespace kiv::shell {
class Tdmgeral;
}
namespace kiv::finance::receber {
class TDMFinanceiro;
}

namespace kiv::finance::receber::ui {

struct ServicosReceber {
    platform::db::Connection* conn = nullptr;
    shell::Tdmgeral* dm = nullptr;   // the shared look-ups, the company row, the logged user
    platform::ui::DialogService* dialogs = nullptr;
    // The logged user's flag of a program code ("SIM" holds it).
    std::function<bool(const QString& codigo, const QString& coluna)> temPermissao;
    // The flag's own text for the receivables code (the totals compare "master" with "NAO").
    std::function<QString(const QString& coluna)> flagReceber;
    // The user's flag of the receivables code, or a supervisor's release on the spot.
    std::function<bool(const QString& coluna)> liberacao;
    // Another window by class name, kept for the run; nullptr when this version has none.
    std::function<QDialog*(const QString& classe)> janela;
    std::function<void(const QString& tabela, const QString& descricao, const QString& motivo)> gravaLog;
    // The customer look-up: the customer chosen, or 0.
    std::function<int()> escolheCliente;
    // The calendar: the date chosen, or a null date.
    std::function<QDate()> selecionaData;
    std::function<TDMFinanceiro*()> financeiro;
    // The busy window while the list is rebuilt.
    std::function<void(bool)> ocupado;
    std::function<QDate()> hoje;
};

} // namespace kiv::finance::receber::ui
