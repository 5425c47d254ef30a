// Purchase orders and quotations: totals, line order, saving with its lines, cancel, delete,
// the suppliers of a quotation and its split into one order per supplier.
#pragma once

#include "platform/db/Connection.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace kiv::purchasing::pedidos {

using platform::Decimal;

inline constexpr auto kOrdemCompra = u"ORDEM COMPRA";
inline constexpr auto kCotacao = u"COTAÇÃO";
inline constexpr auto kNaoAtualizada = u"NAO ATUALIZADA";
inline constexpr auto kAtualizada = u"ATUALIZADA";
inline constexpr auto kExcluida = u"EXCLUIDA";

struct LinhaOrdem {
    int idItem = 0; // stored key; 0 for a line not yet written
    int sequencia = 0;
    int id_produto = 0;
    int codigo_marca = 0;
    QString codigo_produto;
    QString descricao;
    QString marca;
    QString status_estoque; // "Z", "M" or empty
    std::optional<Decimal> quantidade_sugerida;
    Decimal quantidade;
    Decimal quantidade_recebida;
    Decimal preco;
    Decimal desconto;   // percent
    Decimal total;
};

struct Ordem {
    int id = 0;
    bool nova = true; // begun in this session, not stored yet
    int versao = 0;   // the stored version this copy was read at
    QString tipo = QString::fromUtf16(kOrdemCompra);
    QDate data;
    QDate previsao;
    int id_fornecedor = 0;
    QString comprador;
    QString condicao = QStringLiteral("A COMBINAR");
    int codigo_cond_pag_fornec = 0;
    int id_transportadora = 0;
    int id_empresa_endereco = 0;
    Decimal desconto;   // percent of the gross
    Decimal frete;
    Decimal total_bruto;
    Decimal desconto_produtos;
    Decimal total_liquido;
    QString obs;
    QString situacao = QString::fromUtf16(kNaoAtualizada);
    QString menagem;
    QTime hora;
    QDate data_recebimento;
    QString num_dcto;
};

// preco × quantidade less the line's percentage discount, to the cent (half-even).
[[nodiscard]] Decimal totalLinha(const Decimal& preco, const Decimal& quantidade, const Decimal& desconto);
// Gross, item discounts and net total of the order from its lines, each to the cent.
void calculaTotal(Ordem& ordem, const QList<LinhaOrdem>& linhas);

// The bounds of what was typed: a quantity above zero, no negative price or freight, discounts
// from 0 to 100 %, each within its column; the message names the field and the line's product.
[[nodiscard]] std::optional<QString> confereValores(const Ordem& ordem, const QList<LinhaOrdem>& linhas);

// Sorts the lines by the company's preferred order and numbers them 1..n. A setting outside the
// known values is refused with a message and the lines are left as they were.
[[nodiscard]] std::optional<QString> ordenaLinhas(QList<LinhaOrdem>& linhas, const QString& ordemPreferencial);

struct ResultadoGravacao {
    bool gravado = false;
    QString mensagem; // why it was refused
    QString aviso;    // the minimum-purchase warning; the save went on
    bool recarregar = false;   // changed or deleted at another workstation since it was read
};

class RepositorioOrdens {
public:
    explicit RepositorioOrdens(platform::db::Connection& conexao) : m_c(conexao) {}

    // A new order with its number taken from the sequence and the server's date.
    [[nodiscard]] Ordem novaOrdem();
    [[nodiscard]] std::optional<Ordem> carrega(int id);
    [[nodiscard]] QList<LinhaOrdem> linhas(int id);
    // Order numbers newest first; deleted ones only when asked.
    [[nodiscard]] QList<int> numeros(bool mostrarExcluidos);
    [[nodiscard]] QString ordemPreferencial();

    // Checks, orders and numbers the lines, stores the order and its lines in one transaction.
    // A save of the same order by another workstation since it was read (its version) is refused
    // with shell::kRegistroAlterado, and so is one of an order deleted meanwhile.
    [[nodiscard]] ResultadoGravacao grava(Ordem& ordem, QList<LinhaOrdem>& linhas);
    // A new order abandoned: stored as deleted, keeping its number; its lines are not written.
    void cancelaNova(Ordem& ordem);
    void exclui(int id);

    [[nodiscard]] QList<int> fornecedoresCotacao(int id);
    void registraFornecedores(int idCotacao, const QList<int>& fornecedores);

private:
    // The writes of a save, inside its transaction; a stale version throws shell::RegistroAlterado.
    void gravaLinhas(const Ordem& ordem, QList<LinhaOrdem>& ordenadas);
    platform::db::Connection& m_c;
};

struct LinhaDesmembramento {
    int id_produto = 0;
    int codigo_marca = 0;
    QString descricao;
    QString marca;
    Decimal qtde;
    Decimal preco;
    int id_fornecedor = 0;
};

// The quotation's stored lines as the split list, in sequence order, without supplier.
[[nodiscard]] QList<LinhaDesmembramento> linhasDesmembramento(platform::db::Connection& c, int idCotacao);

struct ResultadoDesmembramento {
    QString mensagem;    // refusal; nothing written
    QList<int> ordens;   // the new orders, by supplier code
};
// One purchase order per supplier, all in one transaction.
[[nodiscard]] ResultadoDesmembramento desmembra(platform::db::Connection& c, int idCotacao,
                                                const QList<LinhaDesmembramento>& linhas);
// Deletes the quotation's lines and row.
void excluiCotacao(platform::db::Connection& c, int idCotacao);

} // namespace kiv::purchasing::pedidos
