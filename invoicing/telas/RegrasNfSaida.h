// What the outgoing-invoice screen refuses, the values a new invoice starts with and the deletion of an
// invoice with its rows. No widgets: the screen shows the texts these return.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::telas {

// "Novo": refused while four or more transmissions of any invoice are in error.
[[nodiscard]] std::optional<QString> recusaNovaNfSaida(platform::db::Connection& conn);

struct NovaNfSaida {
    int idUsuario = 0;
    QDate demi;
    QString tpnf = QStringLiteral("SAIDA");
    QString indpres = QStringLiteral("1");
    QString modfrete = QStringLiteral("Sem ocorrência de transporte");
    int pesob = 1, pesol = 1, qvol = 1;
    QString nvol = QStringLiteral("001/001");
    QString esp = QStringLiteral("CAIXA");
    QString marca;   // the volumes' brand is the shop's to type
    QString modelo = QStringLiteral("55");
    QString tipoFaturamento = QStringLiteral("CLIENTE");
    QString finnfe = QStringLiteral("NORMAL");
    QString diferimento;
};
// The values of a new invoice; deferral follows the company's ICMS regime ("1": none).
[[nodiscard]] NovaNfSaida novaNfSaida(const QString& regimeIcms, int idUsuario, const QDate& hoje);

// "Modificar": refused once the invoice was authorised.
[[nodiscard]] std::optional<QString> recusaModificarNfSaida(platform::db::Connection& conn, int idNfSaida);

// "Excluir": refused while any transmission of the invoice holds a status, so a row the authority answered is
// never deleted.
[[nodiscard]] std::optional<QString> recusaExcluirNfSaida(platform::db::Connection& conn, int idNfSaida);
[[nodiscard]] bool nfSaidaTemContasReceber(platform::db::Connection& conn, int idNfSaida);
// The invoice's rows and the invoice, in one transaction (or under the caller's).
void excluiNfSaida(platform::db::Connection& conn, int idNfSaida);

// What "Gravar" checks, as the screen holds it.
struct GravacaoNfSaida {
    int idNfSaida = 0;
    QString tipoCombo;        // the "Tipo de Faturamento" combo's text
    QString tipoFaturamento;  // the invoice's column
    QString pedido;           // the "Pedido" field
    int numPedido = 0;        // the invoice's `num_pedido`
    QString natop;
    QString placa;
    QString ufVeiculo;
    bool temModalidade = false;
    bool temCondicao = false;
    int condicaoSalva = 0;
    int condicaoNova = 0;
};
struct ResultadoGravacao {
    std::optional<QString> recusa;
    bool focaPedido = false;     // the cursor goes back to "Pedido"
    std::optional<QString> aviso; // shown, and saving goes on
};
[[nodiscard]] ResultadoGravacao verificaGravacaoNfSaida(platform::db::Connection& conn, const GravacaoNfSaida& g);

} // namespace kiv::invoicing::telas
