// What the point-of-sale windows use of the program: the cash windows' services, the dialogs the
// engine does not reach by itself, the look-ups, the scale, the papers and the TEF hooks.
#pragma once

#include "sales/caixa/ServicosCaixa.h"
#include "sales/pdv/VendaPdv.h"

#include <QPixmap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kiv::sales::pdv::ui {

// The TEF at the point of sale, set by the program's TEF wiring. Unset: card lines are refused
// (and a modality that controls receivables has no card choice), nothing is started at show.
struct GanchosTefPdv {
    // pagamento_tef for a card line: the charge, approved or not.
    std::function<Cobranca(const LinhaPdv& linha, QWidget* pai)> cobra;
    // The card choice for a modality that controls receivables: instalments and the operator's
    // customer, or nothing when cancelled.
    std::function<std::optional<std::pair<int, int>>(const LinhaPdv& linha, QWidget* pai)> escolheCartao;
    // Undoes an approved card charge of a sale that is dropped; false when it could not.
    std::function<bool(const LinhaPdv& linha)> desfaz;
    // inicializa_tef when the component is not started yet; throws on failure.
    std::function<void()> inicia;
    // The pin-pad's idle message.
    std::function<void(const QString& mensagem)> mensagemPinPad;
    // imprime_comprovante_tef: one receipt copy.
    std::function<void(const QString& comprovante)> imprimeComprovante;
    // After the sale is saved: its stored responses go and the next charge starts a new sale.
    std::function<void()> concluiVenda;
};

struct ServicosJanelasPdv {
    caixa::ServicosCaixa caixa;
    // A Yes/No box titled "Alerta" with a warning icon.
    std::function<bool(const QString& pergunta)> simNao;
    // A Yes/No box titled "Alerta", information icon, "Não" preselected.
    std::function<bool(const QString& pergunta)> simNaoInformacao;
    // An input box with its default text; nothing when cancelled.
    std::function<std::optional<QString>(const QString& titulo, const QString& rotulo, const QString& padrao)> texto;
    // The customer look-up: the chosen customer's id.
    std::function<std::optional<int>(QWidget* pai)> consultaCliente;
    // The quick customer registration with its document preset: the customer it stored.
    std::function<std::optional<int>(const QString& documento, QWidget* pai)> cadastroRapidoCliente;
    // The voucher redemption window for a voucher line of that amount: the voucher and its
    // security code, or nothing when it did not end with a valid one.
    std::function<std::optional<std::pair<int, QString>>(const platform::Decimal& valor, QWidget* pai)> resgataVale;
    // The NFC-e window (Ctrl+N).
    std::function<void(QWidget* pai)> abreNfce;
    // A page of the online help.
    std::function<void(const QString& pagina)> ajuda;
    // The scale's weight in kilograms, above zero; throws with the failure's text.
    std::function<platform::Decimal(int tempoLimiteMs)> lePeso;
    // The main window's logo.
    std::function<QPixmap()> logo;
    // The sale receipt with the service fee (imprime_comprovante_venda of the PDV).
    std::function<void(int numPedido, const platform::Decimal& taxa)> imprimeComprovanteVenda;
    // The same receipt written as a PDF instead of printed: the file's path. Unset: not offered.
    std::function<QString(int numPedido, const platform::Decimal& taxa)> comprovantePdf;
    std::function<void(int numPedido)> imprimeNotaPromissoria;
    // The loading window while TEF starts.
    std::function<void(bool ocupado)> carregando;
    std::shared_ptr<NotaPdv> nota;
    std::shared_ptr<GanchosTefPdv> tef;
};

} // namespace kiv::sales::pdv::ui
