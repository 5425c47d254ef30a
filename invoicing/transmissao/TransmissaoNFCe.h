// NFC-e transmission (transmite_nfce, envia_nfce): the pre-send row, the send loop with the operator's retry or
// ticket, the consultations, the outcome rows and the DANFCe.
#pragma once

#include "invoicing/transmissao/EmissorDFe.h"
#include "invoicing/transmissao/RegistroEnvios.h"
#include "invoicing/transmissao/ServicosNotaSaida.h"

#include <QString>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::transmissao {

inline constexpr const char* kTentarNovamente = "tentar novamente";
inline constexpr const char* kImprimirTicket = "imprimir ticket";

// The local settings the NFC-e road reads.
struct ConfiguracaoNFCe {
    QString ambiente = QStringLiteral("Homologação");  // "Produção", "Homologação", "Sandbox"
    QString caminhoDfe;                                 // ends with a path separator
    QString preview = QStringLiteral("Não");            // "Sim", "Não"
    QString impressora;
    QString caixaImprime = QStringLiteral("NAO");       // "SIM", "NAO"
    QString tamanhoPapel = QStringLiteral("Cupom");     // "Cupom", "A4"
    QString pastaPrograma;                              // ends with a path separator
};

// How the DANFCe is printed: the template and the printer settings.
struct ImpressaoDANFCe {
    QString modelo;  // template file
    QString pastaPDF;
    bool preview = false;
    QString impressora;
};

// What the NFC-e road shows and asks; the windows and the data module answer.
struct InteracaoNFCe {
    // TfrmNfce_Erro shown modally with the message; returns its choice ("tentar novamente", "imprimir ticket", "").
    std::function<QString(const QString& mensagem)> erroTransmissao;
    // TfrmNf_Status: the chosen status, none when not closed with OK.
    std::function<std::optional<QString>()> statusSandbox;
    // How many certificates are registered, and the chooser shown when there is more than one.
    std::function<int()> quantidadeCertificados;
    std::function<std::optional<shell::CertificadoComponentes>()> escolheCertificado;
    std::function<void(const QString& titulo, const QString& texto)> alerta;
    std::function<void(const QString& texto)> dica;  // the tray icon's balloon
    // imprime_comprovante_venda of the order.
    std::function<void(int numPedido)> imprimeComprovanteVenda;
    // Prints the loaded document through the component's NFC-e printer.
    std::function<void(const ImpressaoDANFCe& impressao)> imprimeDANFCe;
};

class TransmissaoNFCe {
public:
    TransmissaoNFCe(platform::db::Connection& conn, EmissorDFe& emissor, ConfiguracaoNFCe config,
                    InteracaoNFCe interacao, ServicosNotaSaida servicos, int idUsuario);

    // envia_nfce: builds and, unless in the sandbox, sends the loaded document; false after the error dialog.
    bool envia_nfce();
    // transmite_nfce for the invoice whose document is loaded; `numPedido` is the sale's order (ticket fallback).
    void transmite_nfce(int idNfSaida, int numPedido);
    // The road of a sale: load the document, and transmit only a document that was filled completely.
    void emite_nfce(int idNfSaida, int numPedido);

    static constexpr int kMaxConsultas = 9;
    static constexpr int kEsperaConsulta = 3000;

private:
    void preparaComponente();
    // Retransmission consults first: an earlier send may have been authorised without our hearing it.
    [[nodiscard]] bool autorizadaNaSefaz();
    void registraDesfecho(int idNfSaida, int cStat);
    // Where the signed document of a send without authorisation is kept: its key, and a name that says so.
    [[nodiscard]] QString arquivoNaoAutorizada();

    platform::db::Connection& m_conn;
    EmissorDFe& m_emissor;
    ConfiguracaoNFCe m_config;
    InteracaoNFCe m_ui;
    ServicosNotaSaida m_servicos;
    int m_idUsuario = 0;
    QString m_escolha;          // the error dialog's last choice
    bool m_respondida = false;  // the authority answered the last send with a status of the document
};

} // namespace kiv::invoicing::transmissao
