// The point of sale's engine: the sale in memory, its keys, and the closing that takes the
// payments and writes the sale. The screen draws what this holds and passes its keys on.
#pragma once

#include "platform/db/SaveMark.h"
#include "platform/decimal/Decimal.h"
#include "sales/Recebiveis.h"
#include "sales/caixa/ModalidadesCaixa.h"
#include "sales/caixa/RegistroCaixa.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales::pdv {

using platform::Decimal;
using platform::db::Connection;

struct ItemVenda {
    int contador = 0;
    int idProduto = 0;
    int idMarca = 0;
    QString descricao;
    QString marca;
    Decimal qtde;
    Decimal preco;              // unit price before the item discount
    Decimal total;              // after the item discount
    std::optional<Decimal> desconto;  // percentage of the unit price
};

enum class Tecla { Enter, F3, F4, F5, F6, F8, F10, F11, CtrlF11 };

struct LeituraBalanca {
    Decimal peso;      // kilograms, as the scale read it
    int idProduto = 0;
};

struct DescontoItem {
    int contador = 0;  // the item; 0 = the last one
    bool percentual = false;
    Decimal valor;     // per unit ("Valor") or percentage ("Percentual")
    bool zerar = false;  // "Zerar Desconto", "Cancela": the item's discount goes
};

// A card or PIX payment for a closing line, approved or not.
struct Cobranca {
    bool aprovada = false;
    QString nsu, autorizacao, comprovante, comprovante2, cnpj, bandeira;
};

struct LinhaPdv {
    int idModalidade = 0;
    QString modalidade;
    int idPrazo = 0;
    Decimal valor;
    QString okTef;         // "SIM" once charged, "NAO" after a failed attempt
    QString nsu, autorizacao, comprovante, comprovante2, cnpj, bandeira;
    int parcelas = 0;
    int idClienteCartao = 0;
    int idClientePrazo = 0;      // credit-sale lines: the customer of the credit-sale window
    // Answered right before the save's transaction: a voucher line's voucher, a cheque line's cheques.
    int vale = 0;
    QString codigoSeguranca;
    QList<caixa::Cheque> cheques;
};

// The NFC-e of a saved sale while the fiscal switch reads "Conectado".
class NotaPdv {
public:
    virtual ~NotaPdv() = default;
    // gera_nf_saida_pedido ([order], "NFCE", "CLIENTE", document): the invoice id, 0 on failure.
    virtual int geraNfSaidaPedido(int numPedido, const QString& documento) = 0;
    // carrega_nfe_nf_saida and transmite_nfce; its own failures stay inside.
    virtual void transmiteNfce(int idNfSaida) = 0;
};

// What the engine asks of the program: dialogs, releases, devices and the payment services.
struct ServicosPdv {
    Connection* conn = nullptr;
    int idUsuario = 0;
    // The station's name, which a kept sale taken up here is held by; empty: the machine's name.
    QString estacao;
    std::function<void(const QString& texto)> alerta;
    std::function<bool(const QString& pergunta)> confirma;
    // An input box: the text typed, or nothing when cancelled.
    std::function<std::optional<QString>(const QString& titulo, const QString& rotulo, const QString& padrao)> texto;
    std::function<bool(const QString& programa, const QString& coluna)> liberacao;
    std::function<std::optional<std::pair<int, int>>()> pesquisaProduto;   // F3: product and brand
    std::function<std::optional<LeituraBalanca>()> balanca;                // F10
    std::function<std::optional<DescontoItem>(const ItemVenda& item)> descontoItem;  // F6
    // Card (TEF) or PIX charge of a line; unset: such lines cannot be paid.
    std::function<Cobranca(const LinhaPdv& linha, bool pix)> cobra;
    // Card choice for a modality that controls receivables: instalments and the operator's
    // customer, or nothing when cancelled.
    std::function<std::optional<std::pair<int, int>>(const LinhaPdv& linha)> escolheCartao;
    // The cheque window, answered before the save's transaction: the cheques typed (the save writes
    // them as titles of the order). Unset: refused.
    std::function<QList<caixa::Cheque>(const LinhaPdv& linha)> cheque;
    // The voucher redemption for a voucher line: the voucher and its security code, or nothing.
    std::function<std::optional<std::pair<int, QString>>(const LinhaPdv& linha)> resgataVale;
    GeradorTitulos* titulos = nullptr;       // unset: the database form
    NotaPdv* nota = nullptr;
    std::function<void(int numPedido)> imprimeComprovanteVenda;
    std::function<void(int numVale, int sequencia)> imprimeVale;
    std::function<void(const QString& descricao)> gravaLog;   // "logs", second connection
    // Undoes an approved charge of a sale that is dropped unsaved; false when it could not.
    std::function<bool(const LinhaPdv& linha)> desfazCobranca;
    // The pause between two charges of one confirmation.
    std::function<void()> pausaEntreCobrancas;
    // A saved sale whose receipt could not be printed (no printer, printer off): the reason. Unset: an alert.
    std::function<void(int numPedido, const QString& motivo)> comprovanteNaoImpresso;
    // The amounts (received, change) shown again, right before the closing's question.
    std::function<void()> mostraTotais;
    // A saved sale, after its invoice or receipt, with its payment lines (their card receipts).
    std::function<void(int numPedido, const QList<LinhaPdv>& linhas)> vendaConcluida;
};

// A kept sale this station no longer holds: why, for the operator, and the approved charges (their NSUs) the
// station that holds it (or saved it) knows, which are that station's.
struct PerdaVenda {
    QString motivo;
    QStringList nsus;
};

// The station a PDV runs at: the name set, else the machine's.
[[nodiscard]] QString nomeEstacao(const QString& configurada = {});

// A sale saved while its NFC-e was still to be made, left so by a program that stopped in between.
struct NfcePendente {
    int numPedido = 0;
    QString documento;
};
// The station's sales saved without their NFC-e, oldest first.
[[nodiscard]] QList<NfcePendente> nfcePendentes(Connection& conn, const QString& estacao);
// The invoice of a pending sale's NFC-e: its id, the sale off the list; 0 when it could not be made (the sale
// stays pending).
[[nodiscard]] int geraNfcePendente(Connection& conn, NotaPdv& nota, const NfcePendente& pendente);
// At start: each of the station's pending sales offered to the operator by its order; the NFC-e of each one
// accepted is made and sent. What failed is said through `alerta`.
void ofereceNfcePendentes(Connection& conn, NotaPdv& nota, const QString& estacao,
                          const std::function<bool(const QString& pergunta)>& confirma,
                          const std::function<void(const QString& texto)>& alerta);

// Rounding of the point of sale: an exact half goes to the even digit.
[[nodiscard]] Decimal arredonda(const Decimal& v, int casas);

// A register opened on an earlier day whose opening time is not later than now + 60 minutes.
[[nodiscard]] bool abertoHa23Horas(const QDate& dataCaixa, const QTime& abertura, const QDate& hoje, const QTime& agora);

class VendaPdv {
public:
    explicit VendaPdv(ServicosPdv servicos);

    // Typing: digits are appended to the code, anything else is ignored.
    void digita(const QString& texto);
    // A code as given (the quick registration's barcode), letters and all.
    void defineCodigo(const QString& codigo) { m_codigo = codigo; }
    void tecla(Tecla t);
    // add_produto: a free-price label, the product and stock brand, and a money value (a label's
    // or a weighed reading's) that becomes the quantity.
    bool adicionaProduto(bool livre, int idProduto, int idMarca, const Decimal& peso);

    const QList<ItemVenda>& itens() const { return m_itens; }
    const QString& codigo() const { return m_codigo; }
    Decimal qtdePendente() const { return m_qtde; }
    Decimal total() const { return m_total; }
    bool conectado() const { return m_conectado; }
    void defineConectado(bool c) { m_conectado = c; }
    // F8 after its checks: the sale goes, its approved charges undone first; false when one
    // could not be undone (the sale stays).
    bool cancelaVenda();

    // ---- closing (F11) ----
    void defineVendedor(int idVendedor) { m_idVendedor = idVendedor; }
    void abreFechamento();
    bool fechando() const { return m_fechando; }
    Decimal taxa() const { return m_taxa; }
    Decimal aPagar() const;                   // sale total − total discount + fee
    Decimal recebido() const;
    Decimal troco() const;
    const QList<LinhaPdv>& linhas() const { return m_linhas; }
    // F2: removes the service fee; refused once a line exists.
    bool retiraTaxa();
    // F6: total discount; refused once a line exists.
    bool descontoTotal(bool percentual, const Decimal& valor);
    // The total discount once its checks passed (the dialog's "Confirma"): 0–100 %, or at most the
    // sale's value; out of bounds it is refused with its message and nothing changes.
    bool aplicaDescontoTotal(bool percentual, const Decimal& valor);
    [[nodiscard]] std::optional<QString> recusaDescontoTotal(bool percentual, const Decimal& valor) const;
    // The service fee typed in the closing.
    void defineTaxa(const Decimal& taxa);
    // What is still to pay: the amount less the lines, never below 0.
    [[nodiscard]] Decimal restante() const;
    [[nodiscard]] int idCliente() const { return m_idCliente; }
    [[nodiscard]] const QString& documento() const { return m_documento; }
    [[nodiscard]] Decimal desconto() const { return m_desconto; }
    void defineCliente(int idCliente, const QString& documento);
    // "Adicionar": a line of the modality; completing the amount confirms at once. For a
    // credit-sale modality `idClientePrazo`/`idPrazo` come from the credit-sale window.
    void adicionaLinha(int idModalidade, const QString& valor, int idPrazo = 0, int idClientePrazo = 0);
    void excluiLinha(int indice);
    // "Confirma": charges what is not yet charged, then writes the sale. True when saved.
    bool confirma();
    int numPedidoGravado() const { return m_numPedido; }

    // ---- the sale kept across a crash ----
    // Loads the operator's unsaved sale, if one is kept; true when it was offered back.
    bool retomaVendaAberta();
    // Drops the kept sale, undoing its approved charges first; false (and kept) when one of
    // them could not be undone.
    bool descartaVendaAberta();
    // The kept sale's identifier, which its save carries.
    [[nodiscard]] const QString& idVenda() const { return m_marca.id(); }

    // The operator's open register, else the alert with `texto`; then the 23-hour question.
    bool exigeCaixa(const QString& texto);
    bool pergunta23();
    [[nodiscard]] const std::optional<caixa::Caixa>& caixaAtual() const { return m_caixa; }

private:
    void resolveCodigo();
    void excluiItem();
    void aplicaDesconto();
    void leBalanca();
    bool grava(const QHash<int, QHash<QString, QString>>& modalidades);
    // The modalities of the lines by code, in one read.
    QHash<int, QHash<QString, QString>> modalidadesDasLinhas();
    bool cobraLinhas(const QHash<int, QHash<QString, QString>>& modalidades);
    // The voucher and cheque windows of the lines, before any transaction; false when one is not covered.
    bool perguntaLinhas(const QHash<int, QHash<QString, QString>>& modalidades);
    // Change from what vouchers paid beyond the sale only as a new voucher: a voucher never gives cash back.
    [[nodiscard]] std::optional<QString> recusaTrocoDeVale(Connection& conn) const;
    QString empresa(const char* coluna);
    // Keeps the sale as it stands; false when the kept row went to another station (the sale left this screen).
    bool guarda();
    bool desfazCobrancas();
    // Why this station no longer holds the kept sale (finished or taken up elsewhere, dropped), read under
    // whatever the caller holds (`trava`: the kept row locked by the read itself); none while it does.
    [[nodiscard]] std::optional<PerdaVenda> possePerdida(Connection& conn, bool trava = false);
    // The sale went elsewhere: it leaves this screen with its reason said. A charge approved here that the other
    // station does not know is undone; the ones it knows are its own.
    void perdeVenda(const PerdaVenda& perda);
    // Before anything is charged or written: false (the sale gone from here) when another station has it.
    bool aindaNossa();
    // What the sale's save records under its mark: the order, the station and the vouchers made.
    [[nodiscard]] QString resultadoGravacao(int numPedido, const QList<int>& vales) const;

    ServicosPdv m_s;
    QList<ItemVenda> m_itens;
    QList<ItemVenda> m_guardados;   // the lines as pdv_venda_aberta_itens holds them
    bool m_guardadaApagada = false; // the save just committed took the kept sale with it
    bool m_guardada = false;        // the kept row holds this sale (written or taken up here)
    QString m_estacao;
    platform::db::SaveMark m_marca; // the sale's identifier, kept and saved with it
    QString m_codigo;
    Decimal m_qtde = 1;
    Decimal m_total;
    std::optional<caixa::Caixa> m_caixa;
    bool m_conectado = false;

    bool m_fechando = false;
    int m_idVendedor = 0;
    int m_idCliente = 0;
    QString m_documento;
    Decimal m_taxa;
    Decimal m_desconto;
    Decimal m_percDesconto;
    QList<LinhaPdv> m_linhas;
    int m_ultimaModalidade = 0;
    int m_numPedido = 0;
};

} // namespace kiv::sales::pdv
