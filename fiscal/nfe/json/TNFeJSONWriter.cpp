/*
 * Builds the JSON text of a record from the inside out: the tables fill "infNFe", "infNFeSupl"
 * joins it when the QR code is not blank, and the tree is dumped compactly, with invalid UTF-8
 * replaced instead of raising an error.
 */
#include "fiscal/nfe/json/TNFeJSONWriter.h"

#include "fiscal/nfe/json/NFeJsonGrupos.h"

namespace kiv::fiscal::nfe {

QString TNFeJSONWriter::GerarJSON() const
{
    using namespace json;
    Contexto c;
    c.nfe = NFe;
    c.fuso = TimeZoneConf;
    J infNFe = J::object();
    gravarTabela(tabelaInfNFe(), static_cast<const TNFeGrupos&>(*NFe), infNFe, c);
    J nfe = J::object();
    nfe["infNFe"] = std::move(infNFe);
    if (!branco(NFe->infNFeSupl.qrCode)) {
        J supl = J::object();
        gravarTabela(tabelaInfNFeSupl(), NFe->infNFeSupl, supl, c);
        nfe["infNFeSupl"] = std::move(supl);
    }
    J raiz = J::object();
    raiz["NFe"] = std::move(nfe);
    return QString::fromStdString(raiz.dump(-1, ' ', false, J::error_handler_t::replace));
}

} // namespace kiv::fiscal::nfe
