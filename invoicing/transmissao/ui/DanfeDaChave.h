// The counter's "Imprimir NF": the DANFE of an authorised invoice by its access key, read from the
// document folder or from a file the user picks.
#pragma once

#include <QString>

#include <functional>

namespace kiv::invoicing::transmissao::ui {

class TDMFaturamento;

struct EscolhasDanfe {
    std::function<void(const QString& texto)> mensagem;
    std::function<QString()> escolheArquivo;   // the XML the user picked; empty: cancelled
};

// Prints with preview on the "dfe/DANFeRetrato.fr3" template, the printer of the local NF-e setting and
// the taxes per item. A document not authorised (status other than 100) is refused with a message.
// Errors of reading or printing are raised.
void imprimeDanfeDaChave(TDMFaturamento& dm, const QString& chave, const EscolhasDanfe& e);

} // namespace kiv::invoicing::transmissao::ui
