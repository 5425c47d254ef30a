// The NF-e / NFC-e document filled from an outgoing invoice record.
#pragma once

#include "invoicing/ConfiguracaoFaturamento.h"

#include <QString>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::fiscal::nfe {
class TNFe;
class TZUDaNFe;
}

namespace kiv::invoicing {

struct CargaNfe {
    bool encontrada = false;    // the invoice exists
    // False when the record could not be filled: the alert has been shown, and the document must
    // not be sent (it is left empty, never half-built).
    bool carregada = false;
    int nNF = 0;
    // What the NF-e component is set to for this document.
    QString ufWebServices;
    bool nfce = false;
    bool homologacao = false;   // NFC-e: the NFC-e environment setting is not "Produção"
    QString pastaNfce;          // NFC-e: save and document folder
};

// carrega_nfe_nf_saida: fills `nfe` (emptied first) from the invoice. The number is the one the
// invoice already carries on its transmission rows or reservation, else a new one reserved for it.
// Conversion errors of the codes stored in the invoice propagate, as do database errors.
[[nodiscard]] CargaNfe carrega_nfe_nf_saida(platform::db::Connection& conn, int idNfSaida,
                                            const ConfiguracaoFaturamento& config, fiscal::nfe::TNFe& nfe,
                                            AvisosFaturamento& avisos);

// The same as the NF-e component's only document: the list emptied and the record added, the
// component's UF (and for an NFC-e its environment and folders) set, and the XML file written in
// the component's own name and folder. A missing invoice leaves the component as it was; an
// invoice that could not be filled leaves it with no document, so nothing stale can be sent.
[[nodiscard]] CargaNfe carregaNfeNoComponente(platform::db::Connection& conn, int idNfSaida,
                                              const ConfiguracaoFaturamento& config, fiscal::nfe::TZUDaNFe& componente,
                                              AvisosFaturamento& avisos);

// The payment code of a payment mode's description: tPag, whether not integrated (tpIntegra 2),
// and whether the amount is zero ("SEM PAGAMENTO").
struct FormaPagamento {
    QString tPag;
    bool naoIntegrado = false;
    bool semValor = false;
};
[[nodiscard]] FormaPagamento formaPagamentoDaDescricao(const QString& descricao);

} // namespace kiv::invoicing
