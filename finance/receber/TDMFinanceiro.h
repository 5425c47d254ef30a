// The finance data module: the one boleto component with its printer, and the boleto routines
// the receivables screens, invoicing, the counter and the cash desk share.
#pragma once

#include "finance/boleto/BoletoEnums.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/TZUDaBoletoFCFR.h"

#include <QHash>
#include <QString>
#include <functional>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::platform::crypto {
class SecretProtector;
}

namespace kiv::finance::receber {

class TDMFinanceiro {
public:
    // Registers the component's list at the bank's web service as its settings say and fills each
    // title's RetornoWeb; a title whose return keeps status code 0 got no reply.
    using EnvioBanco = std::function<void(boleto::TZUDaBoleto&)>;
    // The alert box: title and text.
    using Alerta = std::function<void(const QString& titulo, const QString& texto)>;

    // `segredos` opens the protected credentials of the bank rows; without it they stay empty.
    TDMFinanceiro(platform::db::Connection& conexao, const platform::crypto::SecretProtector* segredos = nullptr);
    TDMFinanceiro(const TDMFinanceiro&) = delete;
    TDMFinanceiro& operator=(const TDMFinanceiro&) = delete;

    boleto::TZUDaBoleto ZUDaBoleto1;
    boleto::TZUDaBoletoFCFR ZUDaBoletoFCFR1;

    // The bank's web service; by default the component's own.
    EnvioBanco enviaBanco;
    Alerta alerta;
    // Shown after a boleto went out by e-mail.
    std::function<void(const QString& texto)> mensagem;
    // This workstation's name, in the journal of the bank steps and told to another station that
    // finds a title's boleto being sent.
    QString estacao;

    [[nodiscard]] static boleto::TZUDaTipoCobranca banco_para_tipo_cobranca(const QString& tipo);
    [[nodiscard]] static QString descricao_ocorrencia_retorno(const QString& codigo);
    [[nodiscard]] static QString descricao_rejeicao_retorno(const QString& codigo);

    // Raises "Banco com erro de configuração, abortando geração" for a bank it does not serve,
    // changing nothing.
    void configura_boleto(int idBanco);
    // One boleto of the title in the component's list; unless `somenteImpressao`, registered at an API
    // bank when its status is "GERADO" (or settled there when a registration was left
    // "EM PROCESSAMENTO"), outside any transaction (BoletoBanco.h).
    void gera_boleto(int idContasReceber, bool somenteImpressao);
    // Builds the title's boleto as gera_boleto does for its own bank and e-mails it to the
    // customer's invoice contact; tells the user the outcome and raises nothing.
    void envia_boleto_email(int idContasReceber);

    // The bank row configura_boleto left (the shared bank query's current row).
    [[nodiscard]] const QHash<QString, QString>& bancoAtual() const { return m_banco; }

private:
    platform::db::Connection& m_conexao;
    const platform::crypto::SecretProtector* m_segredos = nullptr;
    QHash<QString, QString> m_banco;
};

// The payer of a boleto from its title's row (customer's name, document, address), for the printed boleto and the
// remittance alike.
void preencheSacado(boleto::TZUDaSacado& s, const QHash<QString, QString>& titulo);

} // namespace kiv::finance::receber
