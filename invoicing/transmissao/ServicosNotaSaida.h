// The invoicing routines the transmissions call but do not own (the invoice record and its numbering live
// beside this folder), and the operator-facing services they share. The program wires the real ones.
#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace kiv::invoicing::transmissao {

struct ServicosNotaSaida {
    // traduz_erro_sefaz: the text of a transmission failure turned into a message the user can act on.
    // Without it the failure's own text is shown.
    std::function<QString(const QString& erro)> traduzErroSefaz;
    // carrega_nfe_nf_saida: loads the invoice as the component's only document; true when it was filled
    // completely. A document that failed to fill is never sent.
    std::function<bool(int idNfSaida)> carregaNfeNfSaida;

    [[nodiscard]] QString traduz(const QString& erro) const { return traduzErroSefaz ? traduzErroSefaz(erro) : erro; }
};

// The text of an exception: the component's and the database's errors carry the message the user is shown.
[[nodiscard]] QString mensagemDe(const std::exception& e);

} // namespace kiv::invoicing::transmissao
