// The program's one object for the TPag library: the binding of its entry points, the device and
// callbacks it is configured with, the connection, and one operation per library call with the
// answers gathered as name=value lines.
#pragma once

#include "payments/tef/tpag/TPagLibC.h"

#include <QLibrary>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace kiv::payments::tef::tpag {

// Holds the message twice: runtime_error keeps the UTF-8 bytes for what(), and m_mensagem keeps
// the QString, so a handler that shows it needs no conversion back.
class EZUDaTEFTPagAPI : public std::runtime_error {
public:
    explicit EZUDaTEFTPagAPI(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    // The reference is into the exception object, so copy the text if it must outlive the catch
    // block.
    [[nodiscard]] const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

enum class TPagMenuOptions { MENU_OPTIONS_APPLICATIONS, MENU_OPTIONS_PRODUCTS };
// Both enums on these lines count from 0 in declaration order, and so do the others below. Their
// numbers, not their names, are what a cast to the library's uint32 arguments carries, so
// reordering changes the request.
enum class TPagLastTransactionType { LAST_TRANSACTION_TYPE_TRANSACTION, LAST_TRANSACTION_TYPE_CANCELLATION };
// The client sends CARD_TYPE_NONE, value 3, for payments and cancellations alike.
enum class TPagCardType { CARD_TYPE_EMV, CARD_TYPE_CTLS, CARD_TYPE_MAGNETIC, CARD_TYPE_NONE };
// ObterListaDeTransacoes walks the values 0 to 7 by number; a ninth enumerator would need its
// loops and the eight-slot array in TPagTransactionFilter widened.
enum class TPagReadCardType {
    READ_CARD_TYPE_MAGNETIC, READ_CARD_TYPE_M1, READ_CARD_TYPE_M2, READ_CARD_TYPE_EMV_CONTACT, READ_CARD_TYPE_TIB,
    READ_CARD_TYPE_CONTACTLESS_STRIPE, READ_CARD_TYPE_CONTACTLESS_EMV, READ_CARD_TYPE_TYPED
};
// Bound to eight values in the same way as TPagReadCardType, through the status array of the
// filter.
enum class TPagTransactionStatus {
    TRANSACTION_STATUS_CONFIRMED, TRANSACTION_STATUS_UNDONE, TRANSACTION_STATUS_PENDING,
    TRANSACTION_STATUS_PENDING_CONFIRMATION, TRANSACTION_STATUS_UNDO, TRANSACTION_STATUS_PENDING_UNDO,
    TRANSACTION_STATUS_REJECTED, TRANSACTION_STATUS_CANCELLED
};
// The client casts these by number to TZUDaTEFAPIOperacaoAPI, so the two enums must keep the same
// order.
enum class TPagEstadoOperacao {
    tpagEstFluxoAPI, tpagEstAguardaUsuario, tpagEstPinPad, tpagEstPinPadLerCartao, tpagEstPinPadDigitacao,
    tpagEstRemoveCartao, tpagEstLeituraQRCode
};
using TPagReadCardTypeSet = QSet<TPagReadCardType>;
using TPagTransactionStatusSet = QSet<TPagTransactionStatus>;

[[nodiscard]] QString nomeEnum(TPagMenuOptions v);
[[nodiscard]] QString nomeEnum(TPagLastTransactionType v);
[[nodiscard]] QString nomeEnum(TPagCardType v);
// The text of a library return code.
[[nodiscard]] QString TPagErroToStr(qint64 codigo);

// Each pointer stays null until bound, and calling a null one is undefined behaviour. Once bound,
// they are valid only while the library stays loaded.
struct TPagFuncoes {
    TPagConfiguration_t configuration = nullptr;
    TPagInitialization_t initialization = nullptr;
    TPagTransaction_t transaction = nullptr;
    TPagCancellation_t cancellation = nullptr;
    // Shares its type with resetTerminal, so the compiler would not notice the two being bound the
    // wrong way round.
    TPagSemArgs_t updateTable = nullptr;
    TPagListTransactionsStore_t listTransactionsStore = nullptr;
    TPagLastTransactionStore_t lastTransactionStore = nullptr;
    TPagFreeTransactionPartialList_t freeTransactionPartialList = nullptr;
    TPagSemArgs_t resetTerminal = nullptr;
    TPagLastReceipt_t lastReceipt = nullptr;
};

class TPagAPI {
public:
    TPagAPI();
    ~TPagAPI();
    // A copy would carry state of its own that the library's callbacks, which reach the object
    // through TEFTPagAPI, would never update.
    TPagAPI(const TPagAPI&) = delete;
    TPagAPI& operator=(const TPagAPI&) = delete;

    [[nodiscard]] const QString& PathLib() const { return m_pathLib; }
    void setPathLib(const QString& v);
    // The library's file in PathLib: the vendor ships it under other names outside Windows.
    [[nodiscard]] const QString& NomeLib() const { return m_nomeLib; }
    void setNomeLib(const QString& v);
    [[nodiscard]] const QString& Identification() const { return m_identification; }
    void setIdentification(const QString& v);
    [[nodiscard]] bool Carregada() const { return m_carregada; }
    [[nodiscard]] bool Inicializada() const { return m_inicializada; }
    void setInicializada(bool v);
    [[nodiscard]] bool Conectada() const { return m_conectada; }
    [[nodiscard]] bool EmTransacao() const { return m_emTransacao; }
    [[nodiscard]] const QStringList& DadosDaTransacao() const { return m_dados; }
    // Empty when no msgError was recorded; FinalizarTransacao then falls back on TPagErroToStr.
    [[nodiscard]] QString UltimoErro() const { return valor(QStringLiteral("msgError")); }

    // In field order: a stripe reader, no printer, a display.
    TPagPOSConfig POSConfig{true, false, true};
    // These four handlers may be empty, and calling an empty std::function throws, so test each
    // before use. A handler that captures its client must be cleared before that client dies.
    std::function<void(const QString& linha, bool& tratado)> OnGravarLog;
    std::function<void(const QString& mensagem)> OnExibeMensagem;
    std::function<void(TPagEstadoOperacao estado, bool& cancelar)> OnTransacaoEmAndamento;
    std::function<void(const QString& titulo, const QStringList& opcoes, int& itemSelecionado)> QuandoPerguntarMenu;

    void Inicializar();
    void DesInicializar();
    void Conectar();
    int Transacao(const TPagTransactionParams& params);
    // Only lowers the flag; no library function is called from here.
    void AbortarTransacao() { m_emTransacao = false; }
    // The client passes a response's Finalizacao as nsuResponse, not its NSU.
    int Cancelamento(const QString& nsuResponse, TPagCardType cardType);
    int AtualizarTabelas();
    int ReiniciarTerminal();
    QString UltimoRecibo(bool ehConsumidor, bool ehCancelamento, bool ehReimpressao, int& errorCode);
    // A non-null result belongs to the library and must go back through LiberarListaTransacoes
    // with the same num, even when errorCode is not 0.
    TPagTransactionPartial* ObterListaTransacoes(const TPagTransactionFilter& params, int& num, int& errorCode);
    [[nodiscard]] static TPagTransactionPartial ObterTransacao(const TPagTransactionPartial* lista, int index)
    {
        // No bounds check: lista must not be null and index must lie in 0 to num - 1. The record
        // is copied but its text pointers are not deepened, so they must be read before the list
        // is released.
        return lista[index];
    }
    void LiberarListaTransacoes(TPagTransactionPartial* lista, int num);
    // The client passes its own result variable as errorCode and takes what is left there as the
    // outcome of the whole operation.
    void ObterUltimaTransacao(TPagLastTransactionType tipo, int& errorCode);
    static void TransacaoToStr(const TPagTransactionPartial& t, QStringList& sl);
    void GravarLog(const QString& aString, bool traduz = false);
    void ExibirMensagem(const QString& msg);
    void PerguntarMenu(const QString& titulo, const QStringList& opcoes, int& itemSelecionado);
    void TratarErroTPag(qint64 codigo);

    [[nodiscard]] QString LibFullName();
    void gravarDado(const QString& nome, const QString& valor);

    // What the library's callbacks land in.
    void aoProcessar(int codigo, const QString& texto);
    void aoErro(int codigo, const QString& texto);
    void aoSucesso(const QString& texto);
    int aoAbortar();
    int aoMenu(TPagMenuOptions opcao, const QStringList& itens, int quantidade);
    int aoPedido(int opcoes, const QString& titulo, const QString& dados, const QString& extra);

private:
    void doException(const QString& mensagem);
    void prepararChamada();
    void LoadDLLFunctions();
    [[nodiscard]] QString valor(const QString& nome) const;

    QString m_pathLib, m_nomeLib, m_identification;
    bool m_carregada = false, m_inicializada = false, m_conectada = false, m_emTransacao = false;
    QStringList m_dados;
    // Kept as a member so that its address stays valid as long as the object; TPagConfiguration_t
    // takes the table by pointer.
    TPagCallbackDmSDK m_callbacks{};
    QLibrary m_lib;
    TPagFuncoes m_f;
};

// The program's one TPag object, made on first use; the library's callbacks reach it here.
TPagAPI& TEFTPagAPI();

} // namespace kiv::payments::tef::tpag
