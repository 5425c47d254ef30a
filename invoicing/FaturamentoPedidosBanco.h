// The invoice building and loading the sales counter calls, on the database; sending is left to
// the transmission side, which derives from this class.
#pragma once

#include "fiscal/nfe/document/TNFe.h"
#include "invoicing/ConfiguracaoFaturamento.h"
#include "sales/Recebiveis.h"

#include <QDate>
#include <functional>

namespace kiv::fiscal::nfe {
class TZUDaNFe;
}

namespace kiv::invoicing {

class FaturamentoPedidosBanco : public sales::FaturamentoPedidos {
public:
    struct Ambiente {
        std::function<ConfiguracaoFaturamento()> configuracao;
        std::function<int()> idUsuario;
        std::function<QDate()> hoje;
        std::function<EntradasTela()> telas;   // may be empty: no window is open
        // When set, the loaded document becomes this component's only document, its XML written.
        fiscal::nfe::TZUDaNFe* componente = nullptr;
    };

    FaturamentoPedidosBanco(platform::db::Connection& conn, Ambiente ambiente, AvisosFaturamento& avisos);

    int geraNfSaidaPedido(const QStringList& pedidos, const QString& tipo, const QString& tipoFaturamento,
                          const QString& documento) override;
    // Fills documento(); 0 when it could not be filled (the reason was shown), and then nothing may be sent.
    int carregaNfeNfSaida(int idNfSaida) override;

    [[nodiscard]] const fiscal::nfe::TNFe& documento() const { return m_documento; }
    [[nodiscard]] bool documentoCompleto() const { return m_completo; }

protected:
    platform::db::Connection& m_conn;
    Ambiente m_ambiente;
    AvisosFaturamento& m_avisos;
    fiscal::nfe::TNFe m_documento;
    bool m_completo = false;
};

} // namespace kiv::invoicing
