// The registration data an invoice carries, checked before it is issued.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing {

struct ValidacaoNf {
    bool ok = true;
    QStringList linhas;     // each failed check, in order
    // The alert's text: every line ended by CR LF.
    [[nodiscard]] QString mensagem() const;
};

// valida_nf_saida: `numero` is the order (customer) or the warranty (supplier). `chavesDevolucao`
// are the returned purchase keys the invoice screen holds. When a check failed, `alerta` is called
// with "Alerta" and the message before the answer is returned.
[[nodiscard]] ValidacaoNf valida_nf_saida(platform::db::Connection& conn, int numero, const QString& tipo,
                                          const QString& tipoFaturamento, const QStringList& chavesDevolucao = {},
                                          const std::function<void(const QString&, const QString&)>& alerta = {});

} // namespace kiv::invoicing
