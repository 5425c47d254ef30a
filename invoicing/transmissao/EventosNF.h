// Events on transmitted invoices: the cancellation, the correction letter (CC-e) and the voiding of numbers.
#pragma once

#include "invoicing/transmissao/EmissorDFe.h"

#include <QString>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::transmissao {

struct UsuarioLogado {
    int id = 0;
    QString nome;
};

// What the event windows show and ask; the windows and the data module answer.
struct InteracaoEventos {
    std::function<void(const QString& texto)> mensagem;
    // OK/Cancel question titled "Alerta": true for OK.
    std::function<bool(const QString& texto)> confirma;
    // An input dialog; none when cancelled.
    std::function<std::optional<QString>(const QString& titulo, const QString& rotulo, const QString& padrao)> valor;
    std::function<int()> quantidadeCertificados;
    std::function<std::optional<shell::CertificadoComponentes>()> escolheCertificado;
    // The customer's contact picker: the picked address, none when cancelled.
    std::function<std::optional<QString>(int idCliente)> escolheContato;
    // The cancellation letter of a transmission row, previewed and exported; returns the PDF written.
    std::function<QString(int idNfSaidaEnvio)> imprimeCancelamento;
    // The correction letter (imprime): previewed and exported; returns the PDF written.
    std::function<QString()> imprimeCarta;
    // A row of the log table, written on the second connection.
    std::function<void(const QString& tipo, const QString& tabela, const QString& descricao)> registraLog;
};

// The text's bounds, shared by the cancellation and the correction letter; empty when accepted. The authority's
// layout takes at most 255 characters in a cancellation's justification and 1000 in a correction.
inline constexpr int kMaximoJustificativa = 255;
inline constexpr int kMaximoCorrecao = 1000;
[[nodiscard]] QString confereJustificativa(const QString& texto, int maximo);

// A batch identifier or sequence number as typed; raises for text that is not a whole number.
[[nodiscard]] int inteiroDigitado(const QString& texto);

class EventosNF {
public:
    EventosNF(platform::db::Connection& conn, EmissorDFe& emissor, InteracaoEventos interacao, UsuarioLogado usuario);

    // "Enviar cancelamento para o SEFAZ" for the invoice whose authorised document is loaded. True when the window
    // is to close.
    bool cancelamento(int idNfSaida, const QString& motivo, int codCliente);
    // "Enviar Carta para o SEFAZ". True when the window is to close.
    bool cartaCorrecao(int idNfSaida, const QString& correcao);

private:
    void escolheCertificado();
    // The authority's clock is the server's: the event's date and time come from the database server.
    [[nodiscard]] QDateTime agoraServidor();
    [[nodiscard]] QString modeloDoDocumento();
    void modeloDoComponente();

    platform::db::Connection& m_conn;
    EmissorDFe& m_emissor;
    InteracaoEventos m_ui;
    UsuarioLogado m_usuario;
};

// The fields of the voiding window, as typed.
struct PedidoInutilizacao {
    QString modelo = QStringLiteral("55");
    QString ano;
    QString serie = QStringLiteral("001");
    QString numeroInicial;
    QString numeroFinal;
    QString motivo;
};

// "Enviar inutilização para o SEFAZ": the first empty field's message, or the authority's outcome. A voided
// range is recorded so numbering never offers it again. Component failures propagate.
[[nodiscard]] QString inutilizaNumeracao(platform::db::Connection& conn, fiscal::nfe::TZUDaNFe& nfe,
                                         const PedidoInutilizacao& p, int idUsuario);

} // namespace kiv::invoicing::transmissao
