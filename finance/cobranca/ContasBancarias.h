// A new bank account of the bank register written without its window: the register's checks (the
// account name it requires, each field within the width the register edits), then the row.
#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::finance::cobranca {

struct ContaBancaria {
    QString banco;                       // the account's name; it also picks the boleto layout
    QString codBanco;                    // "Cod. Bco.", the clearing code
    QString agencia, agenciaDigito, conta, contaDigito;
    QString cedente, carteira, convenio;
    QString local;                       // place of payment
    QString tipoBoleto = QStringLiteral("CNAB_400");   // or "API"
};

// A refusal (the user's message, nothing written) or the new account's code.
struct NovaConta {
    QString erro;
    int codigo = 0;
    QString campo;   // the refused column ("cod_banco"), when there is one
};

// The agreement the account's boleto layout can print, else the refusal naming it (a Banco do
// Brasil agreement has 4 to 7 digits: a longer one leaves the barcode short). Checked when the
// account is saved, new or changed, not first when a boleto is built.
[[nodiscard]] std::optional<QString> recusaConvenio(const QString& banco, const QString& convenio);

// Writes the account after the register's checks. `demais`: the register's other columns (fine,
// interest, instructions...); a name that is not a column of `bancos` is refused, and so is an API
// secret that is not in its protected form (the register protects it before it saves).
[[nodiscard]] NovaConta criaContaBancaria(platform::db::Connection& conn, const ContaBancaria& c,
                                          const QVariantMap& demais = {});

// The refusal of an account's "Tipo Boleto" for its bank ("API", "CNAB_400", or "CNAB_240" where the
// bank has that remittance); empty when it is accepted.
[[nodiscard]] QString confereTipoBoleto(const QString& banco, const QString& tipoBoleto);

} // namespace kiv::finance::cobranca
