// The transmission of an NF-e (model 55) that the caller has loaded: the XML saved beside the documents, the send,
// the outcome on the invoice's first transmission row and, after an authorisation, the receivables and the DANFE.
#pragma once

#include "invoicing/transmissao/EmissorDFe.h"
#include "invoicing/transmissao/ServicosNotaSaida.h"

#include <QString>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::transmissao {

struct ConfiguracaoNFe {
    QString ambiente = QStringLiteral("Homologação");  // "Produção", "Homologação", "Sandbox"
    QString caminhoDfe;                                 // ends with a path separator
};

struct InteracaoNFe {
    std::function<void(const QString& texto)> mensagem;                      // plain message box
    std::function<void(const QString& titulo, const QString& texto)> alerta;
    std::function<std::optional<QString>()> statusSandbox;                   // TfrmNf_Status
    // Receivables, boletos and e-mail of the authorised invoice (finaliza_nfe_autorizada).
    std::function<void(int idNfSaida, const QString& cobranca)> finalizaNfeAutorizada;
    // The DANFE printed with preview and printer set-up, then written as PDF.
    std::function<void()> imprimeDANFE;
};

enum class DesfechoNFe {
    Autorizada,   // the window closes
    Denegada,
    Erro,         // retry allowed
    NaoEnviada,   // nothing was sent (sandbox chooser cancelled, an outcome already on record, or the note refused
                  // before signing)
};

class TransmissaoNFe {
public:
    TransmissaoNFe(platform::db::Connection& conn, EmissorDFe& emissor, ConfiguracaoNFe config, InteracaoNFe interacao,
                   ServicosNotaSaida servicos, int idUsuario);

    // "Transmitir" for the invoice whose document is loaded.
    DesfechoNFe transmitir(int idNfSaida, int idCondicaoPagamento);

    // What "Transmitir" writes the document's XML to before sending.
    [[nodiscard]] QString arquivoXml();

private:
    DesfechoNFe registra(int idNfSaida, int idCondicaoPagamento, int codigo, const QString& motivo);

    platform::db::Connection& m_conn;
    EmissorDFe& m_emissor;
    ConfiguracaoNFe m_config;
    InteracaoNFe m_ui;
    ServicosNotaSaida m_servicos;
    int m_idUsuario = 0;
};

// The collection kind of a payment condition; empty when there is none.
[[nodiscard]] QString cobrancaDaCondicao(platform::db::Connection& conn, int idCondicaoPagamento);

} // namespace kiv::invoicing::transmissao
