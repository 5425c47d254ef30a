// The customer edit's transaction: held open from "Novo"/"Modificar" to "Gravar"/"Cancelar" on a
// connection of its own, so that other windows' statements are neither drawn into it nor left
// waiting while the user types.
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>

namespace kiv::registers::clientes {

class ClientesEdicao {
public:
    // The own connection takes the main connection's settings when it first opens.
    explicit ClientesEdicao(platform::db::Connection& principal) : m_principal(principal) {}
    ~ClientesEdicao();
    ClientesEdicao(const ClientesEdicao&) = delete;
    ClientesEdicao& operator=(const ClientesEdicao&) = delete;

    // Connected, with the main connection's server, user, password and database.
    [[nodiscard]] platform::db::Connection& conexao();
    // Starts the transaction unless one is open.
    void inicia();
    // Commit / roll back when one is open.
    void confirma();
    void desfaz();
    [[nodiscard]] bool ativa() const { return m_conexao.isConnected() && m_conexao.inTransaction(); }

    // The customer row's version as `conexao` reads it now; "" when the row is not there.
    [[nodiscard]] static QString versao(platform::db::Connection& conexao, const QVariant& idCliente);
    // At "Gravar": the customer row locked in the edit's transaction, refused (shell::RegistroAlterado)
    // when another workstation changed or deleted it since `versaoLida` was read.
    void travaCliente(const QVariant& idCliente, const QString& versaoLida);

private:
    platform::db::Connection& m_principal;
    platform::db::Connection m_conexao;
};

} // namespace kiv::registers::clientes
