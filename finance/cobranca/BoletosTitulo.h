// The boleto of one receivable title, the boleto status of listed titles set by hand, and the
// boletos the bank reports as written off, settled against their titles.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::finance::receber {
class TDMFinanceiro;
}

namespace kiv::finance::cobranca {

// The boleto remark: the typed text and, when the title's invoice has a transmission, its number.
[[nodiscard]] QString textoObsBoleto(platform::db::Connection& conexao, int idContasReceber, const QString& observacao);

// Numbers the title at the bank account and marks it "GERADO" in a transaction of its own, the
// boleto made in it (a boleto the account's data cannot make leaves the title as it was), then
// registers it online at an API bank outside any transaction: the bank is never asked while a
// rollback could still take the number back, and its answer ("ACEITO", "REJEITADO") stays. A title
// whose earlier number the bank may still hold keeps it, at that account only, so a retry after a
// lost reply sends the same registration again. At a remittance account a boleto the bank may hold
// ("REMESSA", "ACEITO", a write-off under way) is printed again as it is, never numbered anew; another
// account is refused naming it. Raises with the routine's message; `imprime` runs after success.
void geraBoletoTitulo(platform::db::Connection& conexao, receber::TDMFinanceiro& financeiro, int idContasReceber,
                      int idBanco, const platform::Decimal& taxa, const QString& observacao);

// Sets the boleto status of each title ("VAZIO" clears status, bank number and fee) and logs each
// change through `registraLog` (table, description, reason). A boleto registered online (API
// account, "ACEITO") changes only through the bank's write-off, which `financeiro` sends: the title
// then holds what the bank answered ("BAIXADO", emptied for "VAZIO"). A title with a step still open
// at the bank is refused, except "VAZIO" repeating a write-off or cancellation left open, which asks
// the bank first. At a remittance (CNAB) account a boleto sent ("REMESSA") or confirmed ("ACEITO") set to
// anything else but those two is set "BAIXAR" instead: its write-off goes in the next remittance, and the
// notice returned for the title says so; a write-off under way changes only by the bank's return. A refusal
// or an unknown outcome raises and leaves that title and the rest as they were.
QStringList alteraStatusBoletos(platform::db::Connection& conexao, const QList<int>& titulos, const QString& status,
                                const std::function<void(const QString&, const QString&, const QString&)>& registraLog,
                                receber::TDMFinanceiro* financeiro = nullptr);

// One boleto the bank reports, beside its title.
struct BoletoConsultado {
    QString nossoNumero, seuNumero;
    QDate emissao, vencimento, dataMovimento;
    platform::Decimal valor, valorPago;
    int id_contas_receber = 0;         // 0: "Não localizado"
    platform::Decimal valorNoSistema;  // the title's value when open
    QString status;                    // "OK", "Pago", "Não localizado", "Não"
};

// Asks the bank account's API for the boletos written off since `data` (its own environment
// setting) and matches each with the title it was registered for: same account, same number sent.
// The web-service text report of every field goes into `relatorio`.
[[nodiscard]] QList<BoletoConsultado> consultaBoletosBaixados(platform::db::Connection& conexao,
                                                              receber::TDMFinanceiro& financeiro, int idBanco,
                                                              const QDate& data, QStringList* relatorio = nullptr);

// Settles every "OK" row through the settlement posting: the title's paid amount, dates, a
// settlement row and the boleto status "PAGO", in one transaction per title; a title paid since is
// left alone. Returns how many were settled.
int liquidaBoletosConsultados(platform::db::Connection& conexao, const QList<BoletoConsultado>& boletos);

} // namespace kiv::finance::cobranca
