// The order counter's NF-e over the invoice's road: the build, the loading and numbering, the transmission and the
// titles the authorisation left open, each a step of RoteiroNfe, as the sales area's interface calls them.
#pragma once

#include "fiscal/nfe/document/TNFe.h"
#include "invoicing/ConfiguracaoFaturamento.h"
#include "invoicing/telas/RoteiroNfe.h"
#include "invoicing/transmissao/LiberaRemocao.h"
#include "sales/Recebiveis.h"

#include <QDate>
#include <functional>

namespace kiv::fiscal::nfe {
class TZUDaNFe;
}

namespace kiv::invoicing::telas {

class FaturamentoBalcao final : public sales::FaturamentoPedidos {
public:
    struct Ambiente {
        std::function<ConfiguracaoFaturamento()> configuracao;
        std::function<int()> idUsuario;
        std::function<QDate()> hoje;
        std::function<EntradasTela()> telas;   // may be empty: no window is open
        // The loaded document becomes this component's only document, its XML written (none: nothing is loaded).
        fiscal::nfe::TZUDaNFe* componente = nullptr;
        // The transmission window (may be empty: nothing is sent).
        std::function<void(const RoteiroNfe::Envio&)> transmissao;
        // Asks the authority whether an attempted invoice may go (may be empty: only one never sent may).
        std::function<transmissao::LiberacaoRemocao(int idNfSaida, int idUsuario)> liberaRemocao;
    };

    FaturamentoBalcao(platform::db::Connection& conn, Ambiente ambiente, AvisosFaturamento& avisos);

    void gravaNota(platform::db::Connection& conn, sales::NotaSaidaPedido& nota) override;
    int geraNfSaidaPedido(const QStringList& pedidos, const QString& tipo, const QString& tipoFaturamento,
                          const QString& documento) override;
    // Fills documento(); 0 when it could not be filled (the reason was shown), and then nothing may be sent.
    int carregaNfeNfSaida(int idNfSaida) override;
    // The number is recorded with the loading; a row already there is kept, and a document not loaded gets none.
    void registraEnvio(int idNfSaida, int nnf) override;
    // Only a document loaded whole is sent.
    void transmiteNfe() override;
    [[nodiscard]] QList<int> titulosAbertos() override;
    [[nodiscard]] std::optional<QString> recusaApagarTentativa(int idNfSaida) override;

    [[nodiscard]] const fiscal::nfe::TNFe& documento() const { return m_documento; }
    [[nodiscard]] bool documentoCompleto() const { return m_completo; }

private:
    [[nodiscard]] RoteiroNfe roteiro() const;

    platform::db::Connection& m_conn;
    Ambiente m_ambiente;
    AvisosFaturamento& m_avisos;
    fiscal::nfe::TNFe m_documento;
    bool m_completo = false;
    int m_idNfSaida = 0;
};

} // namespace kiv::invoicing::telas
