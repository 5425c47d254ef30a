// The quick customer registration: the customer with its satellite rows (billing, contacts, credit,
// delivery address, credit value), all of them or none.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::consultas {

struct ClienteRapido {
    QDate data;
    QString nome;
    QString uf;
    QString telefone;
    QString cep;
    QString endereco;
    QString numero;
    QString bairro;
    QString cidade;
    QString complemento;
    QString email;
    QString observacao;
    QString codigoIbge;
    QString documento;   // 11 digits: a CPF, otherwise a CNPJ
};

// In a transaction of its own; returns the new id_cliente.
QVariant insereClienteRapido(platform::db::Connection& conn, const ClienteRapido& c);

} // namespace kiv::registers::consultas
