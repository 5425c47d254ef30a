// The point of sale's card payments over the program's TEF component: the local settings applied,
// start and stop, one card payment for a payment modality, the receipts, the reversal of a
// recorded card payment and the administrative menu.
#pragma once

#include "payments/tef/TZUDaTEFAPI.h"
#include "platform/decimal/Decimal.h"
#include "platform/report/Report.h"
#include "sales/caixa/DiarioPagamentos.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::platform::crypto {
class SecretProtector;
}

namespace kiv::sales::caixa {

using platform::Decimal;

// Section "TEF" of conf.ini, as the local settings window keeps it. A list text that matches no
// item gives the position -1.
struct ConfiguracaoTef {
    QString autorizador;
    int transacaoPendente = 0;   // "Confirmar", "Estornar", "Perguntar"
    int inicializacao = 1;       // "Não Fazer nada", "Processar Pendentes", "Cancelar/Estornar"
    bool confirmar = true;
    QString modelo = QStringLiteral("tefApiPayGoWeb");  // the client, by its model name
    QString servidor, portaPinPad, empresa, filial, terminal;
    QString pastaBiblioteca;  // absolute folder of the vendor library
    QString certificado;      // certificate a local HTTPS service is checked against
    QString ambiente;         // "Produção", "Homologação" or empty: the client's own default
    QString paramComunicacao; // the vendor's communication parameters, as its client takes them
    // The file exchange: "Gerenciador Padrão" or "PayGo", and its request and response folders (empty:
    // the manager's own defaults).
    QString gerenciadorTxt, pastaRequisicao, pastaResposta;
};
// `segredos` opens the company code the local settings window keeps protected (a partner token at some services).
[[nodiscard]] ConfiguracaoTef leConfiguracaoTef(const QString& confIni,
                                                const platform::crypto::SecretProtector* segredos = nullptr);

// What the routines use of the program.
struct ServicosTef {
    payments::tef::TZUDaTEFAPI* tef = nullptr;
    platform::db::Connection* conn = nullptr;
    std::function<ConfiguracaoTef()> configuracao;
    // A Yes/No box ("Confirma a Transação ?"); true for Yes.
    std::function<bool(const QString& pergunta)> confirma;
    // A message box.
    std::function<void(const QString& texto)> mensagem;
    // The receipt report, previewed with the print dialog or printed on the named printer.
    std::function<void(platform::report::Report& relatorio, bool previa, const QString& impressora)> saida;
    // "Mostra Preview" of the NFC-e page ("Sim"/"Não") and the NFC-e printer.
    std::function<QString()> previaNfce;
    std::function<QString()> impressoraNfce;
};

void configura_tef(ServicosTef& s);
// Errors of the component go on to the caller.
void inicializa_tef(ServicosTef& s);
void desinicializa_tef(ServicosTef& s);

// One card payment of `valor` in the modality: true when approved and confirmed, and then written to
// the payments journal with `contexto` (registraCartaoAprovado). Never raises: an error is shown as
// "Erro: " + its text. `identificador` names the sale the charge belongs to and is unique per sale
// (identificadorVendaTef). A charge of the same sale whose approval came cut is settled first (undone or
// cancelled by the client), or, when it cannot be, named to the operator through `confirma`: a No charges nothing.
[[nodiscard]] bool pagamento_tef(ServicosTef& s, int codigoModalidade, int parcelas, const Decimal& valor,
                                 const QString& identificador, const ContextoPagamento& contexto = {});

// A new sale identifier for the charges of one sale: "CAIXA" or "PDV", the user, "-" and the moment
// to the millisecond.
[[nodiscard]] QString identificadorVendaTef(const QString& origem, int idUsuario);

// What a sale keeps of an approved charge: the last response of the component.
struct DadosTef {
    QString bandeira, cnpj, comprovante, comprovante2, nsu, autorizacao;
};
[[nodiscard]] DadosTef dadosUltimaResposta(payments::tef::TZUDaTEFAPI& tef);

// Whether the charges stored under this sale identifier belong to a sale that was recorded, or to
// a PDV sale still kept for the operator: a payment row or the kept sale holds their network and NSU.
[[nodiscard]] bool vendaTefGuardada(platform::db::Connection& conn, payments::tef::TZUDaTEFAPI& tef, const QString& documento);

// Whether the started TEF client still keeps a stored response of the charge (its undo at the start
// failed); nothing when it is not started.
[[nodiscard]] std::optional<bool> cobrancaNoTef(ServicosTef& s, const QString& nsu, const QString& rede);

// Once the sale that holds the charges is committed their stored responses may go.
void concluiVendaTef(ServicosTef& s);

// Undoes an approved card charge of a sale that is not recorded (a cancellation at the acquirer
// with its NSU, authorisation, today's date and the amount), and says so in the payments journal;
// false when it could not.
[[nodiscard]] bool desfazCobrancaTef(ServicosTef& s, const QString& nsu, const QString& autorizacao,
                                     const Decimal& valor, const QString& rede);

// Prints one receipt text (empty: nothing). Never raises: an error is shown.
void imprime_comprovante_tef(ServicosTef& s, const QString& texto);

// "Desfazimento TEF": the card payment row's reversal at the acquirer, then the withdrawal "TEF
// cancelado" into the payment's register. The register must still be open, checked before the
// acquirer is asked. Empty when done, else the refusal or error.
struct DesfazimentoTef {
    QString erro;
    bool cancelado = false;     // the acquirer reversed it
    QStringList comprovante;    // the cancellation receipt's lines
};
[[nodiscard]] DesfazimentoTef desfazPagamentoTef(ServicosTef& s, int idCaixaModalidades, const QDate& dataCompra,
                                                  int idUsuario);
// The cancellation receipt, 72 mm by 100 mm.
[[nodiscard]] platform::report::Report relatorioCancelamentoTef(const QStringList& linhas);

} // namespace kiv::sales::caixa
