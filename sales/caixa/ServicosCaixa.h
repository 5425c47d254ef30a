// What the cash windows use of the program: the connection, the logged-in user, the dialogs,
// rights and releases, the report preview, and the payment and invoicing hooks the program wires.
#pragma once

#include "sales/caixa/DiarioPagamentos.h"
#include "sales/caixa/GravacaoVenda.h"
#include "sales/caixa/PagamentoTef.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kiv::platform::db {
class Connection;
}
namespace kiv::platform::report {
class Report;
}

namespace kiv::sales::caixa {

struct UsuarioCaixa {
    int idusuario = 0;
    QString nome;
    QString atudemcaixa;
};

struct ServicosCaixa {
    platform::db::Connection* conn = nullptr;
    std::function<UsuarioCaixa()> usuario;
    // Whether the typed text is the logged-in user's password, checked as the login checks it.
    std::function<bool(const QString& senha)> confereSenha;
    // The logged-in user's right (program code, column).
    std::function<bool(const QString& codigo, const QString& coluna)> temPermissao;
    // verifica_permissao_liberacao: the user's right or a supervisor's on the spot.
    std::function<bool(const QString& codigo, const QString& coluna, const QString& motivo)> liberacao;
    std::function<void(const QString& titulo, const QString& texto)> alerta;
    std::function<bool(const QString& titulo, const QString& pergunta)> confirma;
    std::function<std::optional<QString>(const QString& titulo, const QString& rotulo)> texto;
    // The report preview window with these lines, modal.
    std::function<void(const QStringList& linhas, QWidget* pai)> mostraRelatorio;
    // The report engine's own preview of a prepared report, modal.
    std::function<void(platform::report::Report& relatorio, QWidget* pai)> previaRelatorio;
    // The program folder, with its trailing "/" (report templates).
    QString pastaPrograma;
    // Another program instance runs on this workstation.
    std::function<bool()> outraInstancia;
    // "ABERTURA_CAIXA" of conf.ini: the starting fiscal state.
    std::function<QString()> aberturaCaixa;
    // A PIX payment for the line (the PIX window), journaled under `contexto`: fills its receipt fields
    // and returns true when paid. Unset: such lines are refused.
    std::function<bool(LinhaPagamento& linha, const ContextoPix& contexto, QWidget* pai)> tomaPagamento;
    // The start-up settlement of the journal's PIX charges and card lines a stop left open
    // (liquidaPagamentos), after the TEF client settled its own. Unset: none.
    std::function<void()> liquidaPix;
    // The busy overlay on (true) or off while the cash desk starts TEF.
    std::function<void(bool)> ocupado;
    // The program's TEF component and what its routines use; unset: card (TEF) lines are refused.
    std::shared_ptr<ServicosTef> tef;
    // The instalment voucher of a recorded order (imprime_comprovante_parcelas), given the fiscal
    // state in upper case.
    std::function<void(int numPedido, const QString& estado)> imprimeComprovanteParcelas;
    // The NFC-e after a recording while the fiscal state is "Conectado"; unset: none is made.
    std::shared_ptr<EmissorNfce> nfce;
    // Prints the counter-vouchers of a change (imprime_vale).
    std::function<void(int numVale, int sequencia)> imprimeVale;
    // The receipts the register list reprints: a sale's (imprime_comprovante_venda) and any other
    // entry's (imprime_lancamento_caixa).
    std::function<void(int numPedido)> imprimeComprovanteVenda;
    std::function<void(int idCaixa)> imprimeLancamentoCaixa;
    // A log record ("logs", second connection): table, description, reason; type "ALERTA".
    std::function<void(const QString& tabela, const QString& descricao, const QString& motivo)> gravaLog;
    // The cash desk's look-up of orders to receive (filtered to one customer when given): the
    // chosen order, nothing when none was chosen.
    std::function<std::optional<int>(std::optional<int> idCliente)> consultaPedido;
    // The order look-up and the customer look-up: the chosen order number / customer id.
    std::function<std::optional<int>(QWidget* pai)> consultaPedidos;
    std::function<std::optional<int>(QWidget* pai)> consultaCliente;
    // The supplier search: the chosen supplier's code.
    std::function<std::optional<int>(QWidget* pai)> consultaFornecedor;
    // Opens another window by class name (NF-e, NFC-e and receivables screens).
    std::function<void(const QString& classe)> abreJanela;
    // The voucher window for a voucher line, given the amount: the number and security code typed
    // there, nothing when it was closed without confirming.
    std::function<std::optional<std::pair<int, QString>>(const Decimal& valor, QWidget* pai)> resgataVale;
    // Opens a help page (its path under the program's help site) in the default browser.
    std::function<void(const QString& pagina)> abreAjuda;
    // The boleto of a title of a term sale (gera_boleto), printed with a preview after the recording.
    std::shared_ptr<sales::EmissorBoletos> boletos;
};

} // namespace kiv::sales::caixa
