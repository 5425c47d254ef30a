// A new seller or supplier: the values a new record starts with in its register, the checks its save
// makes, and the record written without a window (the first day's set-up and its test use these).
#pragma once

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariantMap>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::partes {

// A refusal (the user's message, nothing written) or the new record's code.
struct NovoCadastro {
    QString erro;
    int codigo = 0;
    QString campo;   // the refused field ("clientes.cpf"), when the message does not name it
};

// ---- sellers
// Column -> value a new seller starts with ("Novo" in the register).
[[nodiscard]] QVariantMap padroesVendedor(const QDate& hoje);
// The register's save checks on the CPF (digits) and the origin; "" when it may be saved.
[[nodiscard]] QString confereVendedor(const QString& cpf, const QString& origem);

struct Vendedor {
    QString nome;
    QString cpf;          // digits; empty or eleven zeros: none
    QString telefone;
    QString origem = QStringLiteral("BALCÃO");
};
// Writes the seller with the register's defaults after the register's checks. `demais`: the
// register window's other columns (commission, bank, rights); nulls keep the column's default, and
// a name that is not a column of the table is refused.
[[nodiscard]] NovoCadastro criaVendedor(platform::db::Connection& conn, const Vendedor& v,
                                        const QVariantMap& demais = {});

// ---- suppliers
[[nodiscard]] QVariantMap padroesFornecedor(const QDate& hoje);

struct Fornecedor {
    QString tipo = QStringLiteral("JURIDICA");   // or "FISICA"
    QString razaoSocial, fantasia;
    QString cnpj, inscricao, cpf;                // digits
    QString cep, endereco, numero, bairro, cidade, uf, telefone1;
};
// The register's save checks: the fields it requires, by caption, then the CPF or CNPJ.
[[nodiscard]] QString confereFornecedor(const Fornecedor& f);
// Writes the supplier with the register's defaults after those checks; `demais` as for a seller.
[[nodiscard]] NovoCadastro criaFornecedor(platform::db::Connection& conn, const Fornecedor& f,
                                          const QVariantMap& demais = {});

// ---- customers
// Column -> value a new customer starts with in its register; `uf` is the company's state.
[[nodiscard]] QVariantMap padroesCliente(const QDate& hoje, const QString& uf);

struct Cliente {
    QString tipo = QStringLiteral("FISICA");   // or "JURIDICA"
    QString nome;
    QString cpf, cnpj, inscricao;              // digits; no state registration: "ISENTO"
    QString cep, endereco, numero, bairro, cidade, uf, telefone1;
    QString municipioIbge;                     // as the register finds it from the state and city
};
// Writes the customer, with its billing, credit and limit rows, after the register's save checks
// (the same messages, `campo` naming the field); `demais` as for a seller, over the customer's row;
// `satelites`: the window's values of those three rows by table ("clientes_cobranca",
// "clientes_credito", "clientes_valor_credito"), over their defaults, each name checked the same way.
[[nodiscard]] NovoCadastro criaCliente(platform::db::Connection& conn, const Cliente& c,
                                       const QVariantMap& demais = {},
                                       const QMap<QString, QVariantMap>& satelites = {});

} // namespace kiv::registers::partes
