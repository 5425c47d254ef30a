// The cash desk's non-fiscal papers (cash-entry receipt, sale receipt, promissory note, card-sale voucher), the
// cancellation letter, and the service invoice's next RPS number and checks: the texts each one shows.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::transmissao {

// Memo name to its text, as the report templates name them.
using Memos = QMap<QString, QString>;

// (DD) NNNN.MMMM from ten digits; the input is not checked.
[[nodiscard]] QString formata_telefone(const QString& telefone);

// The lines of a cash-register entry's receipt (imprime_lancamento_caixa).
[[nodiscard]] QStringList linhasLancamentoCaixa(platform::db::Connection& conn, int idCaixa,
                                                const QString& nomeUsuario);

struct ItemComprovante {
    QString codigo_produto;
    QString descricao;
    QString num_pedido;
    platform::Decimal quantidade;
    platform::Decimal preco;
    platform::Decimal desconto;
    platform::Decimal total;
};

struct ModalidadeComprovante {
    QString descricao;
    platform::Decimal valor;
};

struct ComprovanteVenda {
    Memos memos;
    QList<ItemComprovante> itens;
    QList<ModalidadeComprovante> modalidades;
    QString nome;       // the order's customer
    QString documento;  // "CPF/ CNPJ: " line
};

// imprime_comprovante_venda's contents. `taxaServico`: the sale-closing window's charge, none when that
// window is not showing; `pdvAberto`: the PDV is showing.
[[nodiscard]] ComprovanteVenda comprovanteVenda(platform::db::Connection& conn, int numPedido,
                                                const platform::Decimal& taxaServico, bool pdvAberto);

// imprime_nota_promissoria's memos.
[[nodiscard]] Memos notaPromissoria(platform::db::Connection& conn, int numPedido);

// imprime_comprovante_cartao: one voucher per customer group of the order's titles, none without titles.
[[nodiscard]] QList<Memos> comprovantesCartao(platform::db::Connection& conn, int numPedido,
                                              const QString& conexao);

// The paper-feed setting as the footer's height: 0 when not a number.
[[nodiscard]] int avancoImpressora(const QString& texto);

// imprime_cancelamento_nf's memos of a transmission row; none when the row does not exist.
[[nodiscard]] std::optional<Memos> cartaCancelamento(platform::db::Connection& conn, int idNfSaidaEnvio,
                                                     const QDate& hoje);

// proximo_numero_rps: reserves nothing; the caller writes the row that uses it.
[[nodiscard]] int proximo_numero_rps(platform::db::Connection& conn);

// valida_nf_servico: the first fault's text, empty when the service invoice may be transmitted.
[[nodiscard]] QString faltaNfServico(platform::db::Connection& conn, int idNfServico);

} // namespace kiv::invoicing::transmissao
