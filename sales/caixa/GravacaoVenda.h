// The cash desk's recording of a sale: the sale row, its payment rows, credit, vouchers, card
// receivables, change, the order, stock and titles, in one transaction.
#pragma once

#include "platform/decimal/Decimal.h"
#include "sales/Recebiveis.h"
#include "sales/caixa/ModalidadesCaixa.h"
#include "sales/caixa/RegistroCaixa.h"

#include <QList>
#include <QString>
#include <functional>

namespace kiv::sales::caixa {

// One line of the payment list.
struct LinhaPagamento {
    int idModalidade = 0;
    QString modalidade;
    Decimal valor;
    int vale = 0;
    QString codigoSeguranca;
    QString nsu;
    QString autorizacao;
    QString ok;            // "SIM" once taken by TEF or PIX, "NAO" when that failed
    QString comprovante;   // customer copy
    QString comprovante2;  // establishment copy
    QString cnpj;
    QString bandeira;
    int parcelas = 0;
    int idClienteCartao = 0;
    QList<Cheque> cheques;  // a cheque line's cheques, typed before the save
};

struct VendaCaixa {
    Caixa caixa;                 // the open register
    int idUsuario = 0;
    int numPedido = 0;
    QString hora;                // workstation time "hh:nn:ss"
    Decimal totalPedido;
    Decimal desconto;
    Decimal totalLiquido;
    Decimal totalParcial;
    Decimal troco;
    int idCondicao = 0;
    QList<LinhaPagamento> linhas;
    QString identificadorTef;    // the sale's name for its card charges, unique per sale
    QString versaoPedido;        // the order's version when it was called up; empty: not compared
};

struct ServicosGravacao {
    GeradorTitulos* titulos = nullptr;
};

struct ResultadoGravacao {
    QString erro;           // empty when committed
    int idCaixa = 0;        // the sale row
    bool okGravar = true;   // false when a line's cheques left an amount uncovered
    QList<std::pair<int, int>> contraVales;  // (num_vale, sequencia) to print
    QList<int> boletos;     // titles whose boleto is made and printed once the sale is committed
};

// Writes the sale and the cheques of its cheque lines (a cheque line without any is refused); it
// asks nothing, so every window is answered before its transaction opens. Any failure rolls everything back and is returned in `erro`, so the operator
// can press "Gravar" again. The order is locked while it is written: a second till recording the
// same order waits and is then refused with "Pedido já passou pelo caixa"; a voucher is spent by
// a conditional update, so a voucher used elsewhere meanwhile is refused.
[[nodiscard]] ResultadoGravacao gravaVenda(Connection& conn, const VendaCaixa& venda, const ServicosGravacao& servicos);

// atualiza_estoque: stamps the order with the server's date and time and posts one exit of stock
// per item, in the caller's transaction.
void atualizaEstoque(Connection& conn, int numPedido, int idUsuario);
// What the stock posting reads of the stamped order, for a `returning`: its customer and the value of its freight row.
inline constexpr const char* kPedidoCarimbado =
    "pedidos.codigo_cliente, (select f.valor from frete f where f.codigo = coalesce(pedidos.codigo_frete, 0)) as kiv_frete";
// The same for an order this transaction just wrote stamped (data_pedido current_date, hora_pedido the transaction's
// time to the second): `pedido` is what its statement returned of kPedidoCarimbado, `itens` the items as stored
// (item_pedido, id_produto, codigo_marca, preco, desconto and quantidade by column name), all of them, so neither is
// read again.
void atualizaEstoque(Connection& conn, int numPedido, int idUsuario, const QHash<QString, QString>& pedido,
                     QList<QHash<QString, QString>> itens);
// atualiza_contas_receber: the titles of a term condition, one set per payment line, in the
// caller's transaction. When the default title type makes boletos ("gera_boleto" "SIM"), the new
// titles are appended to `boletos`.
void atualizaContasReceber(Connection& conn, GeradorTitulos& titulos, int numPedido, int idCondicao,
                           const QList<LinhaPagamento>& linhas, QList<int>* boletos = nullptr);

// Splits `total` in `n` instalments rounded to cents, the first taking the rounding difference.
[[nodiscard]] QList<Decimal> parcelas(const Decimal& total, int n);
// "000000507-002/003"
[[nodiscard]] QString textoTitulo(int numPedido, int parcela, int total);

// What the cash desk hands to invoicing once a sale is recorded, with the fiscal service "Conectado".
class EmissorNfce {
public:
    virtual ~EmissorNfce() = default;
    // gera_nf_saida_pedido (order, "NFCE", "CLIENTE", document) with the presence entry chosen at the
    // recording (index 0..6): the new invoice's id, 0 on failure.
    virtual int geraNfSaidaPedido(int numPedido, const QString& documento, int presenca) = 0;
    // valida_nf_saida (order, "NFCE", "CLIENTE").
    virtual bool validaNfSaida(int numPedido) = 0;
    // carrega_nfe_nf_saida and transmite_nfce, the DANFCe without the tax per item; the order is the
    // ticket's when the authority cannot be reached.
    virtual void transmiteNfce(int idNfSaida, int numPedido) = 0;
};

// The NFC-e of a recorded sale; "Erro ao salvar a nota" when the invoice could not be built.
[[nodiscard]] QString emiteNfce(EmissorNfce& emissor, int numPedido, const QString& documento, int presenca);

} // namespace kiv::sales::caixa
