// The customer edit holds no transaction while the user types. The rows it writes at once between
// "Novo"/"Modificar" and "Gravar" (the satellite rows a change needs, billing terms, attachments
// removed) are copied when the edit begins and put back by "Cancelar"; "Gravar" writes in one short
// transaction that reads the customer row again under its lock.
#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

namespace kiv::registers::clientes {

class ClientesEdicao {
public:
    explicit ClientesEdicao(platform::db::Connection& conexao) : m_conexao(conexao) {}

    // The customer row's version as `conexao` reads it now; "" when the row is not there.
    [[nodiscard]] static QString versao(platform::db::Connection& conexao, const QVariant& idCliente);

    // "Novo" (the new record's id) or "Modificar": the rows the edit may write at once, as they stand.
    void inicia(const QVariant& idCliente, const QString& versaoLida);
    [[nodiscard]] bool ativa() const { return m_ativa; }
    // "Cancelar": those rows put back as they were, in one transaction; the edit ends.
    void desfaz();
    // "Gravar": in one transaction, the customer row of a change locked and refused
    // (shell::RegistroAlterado) when another workstation changed or deleted it since the edit began,
    // then `escreve` posts the window's rows; the edit ends once it commits. A second run after a
    // serialisation failure is refused rather than posting rows twice.
    void grava(bool novo, const std::function<void()>& escreve);

private:
    platform::db::Connection& m_conexao;
    bool m_ativa = false;
    QVariant m_id;
    QString m_versao;
    QList<std::pair<QString, QString>> m_linhas;  // table, its rows of the customer as a JSON array
};

} // namespace kiv::registers::clientes
