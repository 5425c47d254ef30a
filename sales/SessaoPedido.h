// The order being edited at the counter: its header, its items and totals, its transaction and the
// lock on its row. The order-entry window, the add-product dialog, the closing dialog and the
// print all work on one of these, so the rules run without a screen.
#pragma once

#include "platform/db/SaveMark.h"
#include "sales/PedidoCalculo.h"
#include "sales/Recebiveis.h"
#include "shell/uFuncoes_Impostos.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <memory>
#include <optional>

namespace kiv::platform::db {
class Connection;
class Params;
class PgResult;
}

namespace kiv::sales {

using platform::db::Connection;

inline constexpr const char* kProgramaPedidos = "B0100";
// The widths of the order's two message columns.
inline constexpr int kTamanhoMensagem = 2000;
inline constexpr int kTamanhoMensagemInterna = 120;

// A refusal or an error: what the user is shown, and the sub-page the window turns to.
struct Recusa {
    QString titulo;
    QString mensagem;
    QString pagina;   // "Pedido", "Endereço Entrega" or empty
};
using Resultado = std::optional<Recusa>;   // empty: done

struct CabecalhoPedido {
    int num_pedido = 0;
    QDate data_pedido;
    QTime hora_pedido;
    QDate data_entrega;
    int codigo_vendedor = 0;
    int codigo_cliente = 0;
    int codigo_representante = 0;
    int codigo_cond_pag = 0;
    int codigo_transportadora = 0;
    int codigo_modalidade = 0;
    int codigo_entrega = 0;
    QString mensagem;
    QString situacao;
    Decimal valor_frete;
    bool freteEscolhido = false;   // the freight picker holds a row
    Decimal total_bruto;
    Decimal desconto_produtos;
    Decimal perc_desconto;
    Decimal desconto;
    Decimal total_liquido;
    QString obra_encerrada;
    QString tipo_entrega;
    int id_usuario = 0;
    QString origem;
    Decimal ipi;
    Decimal st;
    QString mensagem_interna;
    QString tipo_venda;
    QString tipo_venda_gravado;   // as stored when editing began
};

// The customer columns the order rules read.
struct ClientePedido {
    int id_cliente = 0;
    QString nome;
    QString ativo;
    QString preco_padrao;
    QString suframa;
    QString uf;
    QString subs_tributario;
    QString mva;
    QString email;
    int representante = 0;
    int vendedor = 0;
    int transportadora = 0;
    [[nodiscard]] bool temSuframa() const { return !suframa.trimmed().isEmpty(); }
};

struct UsuarioPedido {
    int idusuario = 0;
    QString nome;
    QString atudemcaixa;
};

// What the session asks of the program.
struct ServicosPedido {
    // IPI and ICMS-ST of a line (the shared tax routine).
    std::function<shell::ValoresIpiSt(const QString& uf, int idProduto, int codigoMarca, const Decimal& base)> impostos;
    // The user's right on the order program, or a supervisor's release on the spot.
    std::function<bool(const QString& coluna, const QString& motivo)> liberacao;
    // Receivable titles; the database form when empty.
    std::shared_ptr<GeradorTitulos> titulos;
};

// The order lists' filter: each of status, sale type and origin "TODOS" or one value.
struct FiltroPedidos {
    QString situacao = QStringLiteral("TODOS");
    QString tipo = QStringLiteral("TODOS");
    QString origem = QStringLiteral("TODOS");
    int vendedor = 0;
};
// Order numbers newest first: the "Ficha" list covers the last month, the "Grade" list three;
// "TODOS" lists "ATENDIDO", "NAO ATENDIDO" and "RECUPERADO".
[[nodiscard]] QList<int> listaPedidos(Connection& conn, const FiltroPedidos& filtro, bool grade);

// A connection of its own for an order window's edit transaction, with the login's settings; none
// when it cannot be opened (the window then edits on the login's connection).
[[nodiscard]] std::unique_ptr<Connection> conexaoDeEdicao(const Connection& login);

class SessaoPedido {
public:
    // `edicao` carries the edit transaction and the row lock; `segunda` the logs and the release
    // requests, which stay when the order is rolled back.
    SessaoPedido(Connection& edicao, Connection& segunda, UsuarioPedido usuario, ServicosPedido servicos);
    ~SessaoPedido();
    SessaoPedido(const SessaoPedido&) = delete;
    SessaoPedido& operator=(const SessaoPedido&) = delete;

    // Browsing: loads a stored order and its items; false when there is none.
    bool carrega(int numPedido);
    // "Novo": a new order in its transaction, its number taken at once.
    Resultado novo();
    // "Modificar": refused at once when another workstation holds the order.
    Resultado modifica(int numPedido);
    // "Copia": a new order with the header and items of a stored one.
    Resultado copia(int numPedido);
    // "Cancelar": a new order is stored "CANCELADO" with its items; a change is rolled back.
    Resultado cancela();
    [[nodiscard]] bool editando() const { return m_editando; }
    [[nodiscard]] bool novoPedido() const { return m_novo; }

    [[nodiscard]] CabecalhoPedido& cabecalho() { return m_cab; }
    [[nodiscard]] const CabecalhoPedido& cabecalho() const { return m_cab; }
    [[nodiscard]] const QList<ItemPedido>& itens() const { return m_itens; }
    [[nodiscard]] const ClientePedido& cliente() const { return m_cliente; }
    [[nodiscard]] const QString& precoPadraoPedido() const { return m_precoPadraoPedido; }
    [[nodiscard]] QString empresa(const char* coluna) const;
    // The warnings the order window shows on opening: the company's default payment condition and
    // modality that are not among the active ones (an invalid default would silently become 0).
    [[nodiscard]] QStringList avisosPadroes();
    [[nodiscard]] Connection& conexao() { return m_edicao; }

    // The customer changed: its data, delivery address, representative and order discount.
    Resultado defineCliente(int idCliente);
    void defineVendedor(int codigo) { m_cab.codigo_vendedor = codigo; }
    void defineRepresentante(int codigo) { m_cab.codigo_representante = codigo; }
    // The freight picker's row: its amount, or none chosen.
    void defineFrete(std::optional<Decimal> valor);

    // A product of the look-up: reads its stock row and runs the field rules in the order the
    // add-product dialog writes them.
    // `desconto` is the dialog's typed discount; none takes the stock row's standing one.
    Resultado adicionaItem(int idProduto, int codigoMarca, const Decimal& quantidade,
                           std::optional<Decimal> desconto = std::nullopt);
    Resultado alteraQuantidade(int indice, const Decimal& quantidade);
    Resultado alteraDesconto(int indice, const Decimal& desconto);
    Resultado alteraPreco(int indice, const Decimal& preco);
    Resultado alteraPrecoOriginal(int indice, const Decimal& precoOriginal);
    void alteraInformacao(int indice, const QString& texto);
    void removeItem(int indice);

    // IPI and ICMS-ST of a line for a destination state; zero for a SUFRAMA customer.
    [[nodiscard]] shell::ValoresIpiSt impostos(const QString& uf, int idProduto, int codigoMarca, const Decimal& base) const;
    // The customer's latest sale of a product (any brand) in an attended order: quantity, list price,
    // discount, net price and date; none when there is none.
    struct UltimaVenda {
        Decimal quantidade, precoOriginal, desconto, preco;
        QDate data;
    };
    [[nodiscard]] std::optional<UltimaVenda> ultimaVenda(int idProduto);

    // The payment conditions the order may take, by description: the customer's bands that hold
    // the net total when the customer has bands, otherwise every active condition.
    [[nodiscard]] QList<int> condicoesPermitidas();
    // Keeps the order's condition when still allowed, else the first allowed one, else 0.
    void atualizaCondicao();

    // The order's amounts (and the markup page).
    void calcula();
    [[nodiscard]] Markup markup() const;

    // "Gravar": the save checks; asks for releases where the rules allow them. Nothing is stored
    // but release requests.
    Resultado verificaGravacao();
    // The closing: stores the order, posts its stock, creates its titles, stamps the customer and
    // commits. On an error nothing of it stays and the order is still in editing. An edit transaction the
    // server lost (a restart) is opened again with the order as typed; a commit whose answer was lost is
    // asked about before the order is written again.
    Resultado fecha();

private:
    void leEmpresa();
    void leCliente(int idCliente);
    void leItens(int numPedido);
    void leCabecalho(int numPedido);
    // The header's update, its text and parameters.
    [[nodiscard]] QString sqlCabecalho(platform::db::Params& p) const;
    // Header and items written in one statement; the items as stored (with their cost), in no set order.
    [[nodiscard]] platform::db::PgResult gravaPedido();
    void encerraEdicao();
    // The edit transaction again after the server lost it: a new order's row as it was taken, a changed
    // order locked again if nobody changed it meanwhile; the refusal otherwise (the editing ends).
    Resultado retomaEdicao();
    // The edit transaction asked for: one the server lost is opened again (retomaEdicao).
    Resultado garanteEdicao();
    // The order stored: the editing ends and the order is read back.
    void concluiGravacao();
    Decimal limiteDesconto();
    bool permiteDescontoItens(QString* quem);
    void impostosETotal(ItemPedido& item);
    Resultado regraDesconto(ItemPedido& item);
    // The bounds of every typed value (quantity, price, discounts, the totals), by the window's captions.
    [[nodiscard]] Resultado confereValores() const;
    void regraQuantidade(ItemPedido& item);
    Resultado verificaLiberacaoDesconto();
    [[nodiscard]] QVariant primeiro(const QString& sql, const QList<std::pair<QString, QVariant>>& params);

    Connection& m_edicao;
    Connection& m_segunda;
    UsuarioPedido m_usuario;
    ServicosPedido m_servicos;
    QHash<QString, QString> m_empresa;
    CabecalhoPedido m_cab;
    QList<ItemPedido> m_itens;
    ClientePedido m_cliente;
    QString m_precoPadraoPedido;
    bool m_editando = false;
    bool m_novo = false;
    QString m_versao;                 // the changed order's row as locked when the editing began
    platform::db::SaveMark m_marca;   // the closing's, kept across its attempts
};

} // namespace kiv::sales
