/*
 * Registers the outgoing-invoice query window under its class name; the services are asked for at
 * each creation, so moving a callback into one window takes nothing from the next.
 */
#include "invoicing/telas/JanelasTelas.h"

namespace kiv::invoicing::telas {

void registraJanelasTelas(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosTelas()> servicos)
{
    registra(QStringLiteral("TfrmNF_Saida_Consulta"), [servicos] {
        ServicosTelas s = servicos();
        return std::make_unique<TfrmNF_Saida_Consulta>(*s.conn, std::move(s.consulta));
    });
}

} // namespace kiv::invoicing::telas
