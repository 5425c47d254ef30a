// Warranty and supplier-return orders: the order and its items, the save's checks and writes, the
// states that refuse a change, the item dialog's checks, the look-ups and the order sheet.
#pragma once

#include "platform/decimal/Decimal.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <memory>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::purchasing::devolucao {

using platform::Decimal;
using platform::db::Connection;

struct Garantia {
    int idGarantia = 0;
    QDate data;
    QTime hora;
    int idFornecedor = 0;
    int idTransportadora = 0;
    QString comprador, tipo, situacao, frete, obs;
    QDate previsaoRecebimento, dataRecebimento;
    Decimal total;
    bool gravada = false;
    QString versao;          // the row's version when read; handed back to the save
};

struct ItemGarantia {
    int sequencia = 0;
    int idProduto = 0;
    int codigoMarca = 0;
    QString codigoProduto, descricao, marca, ncm;
    Decimal quantidade, qtdeRecebida, preco, perc;
    QString chave, motivo, numNfe;
    bool gravado = false;    // stored under (sequencia, idProduto, codigoMarca) as read
    int sequenciaLida = 0;
};

// The six freight texts, in the order of the "Frete" list.
[[nodiscard]] QStringList fretes();

// "&Novo": a header with its number drawn from the sequence at once.
[[nodiscard]] Garantia novaGarantia(Connection& conn);
[[nodiscard]] QList<Garantia> listaGarantias(Connection& conn, bool excluidas);   // by number
[[nodiscard]] QList<ItemGarantia> itensGarantia(Connection& conn, int idGarantia);
struct NfeGarantia {
    QString nnf, status;
};
[[nodiscard]] NfeGarantia nfeGarantia(Connection& conn, int idGarantia);
[[nodiscard]] Decimal qtdTotal(const QList<ItemGarantia>& itens);
[[nodiscard]] Decimal valorTotal(const QList<ItemGarantia>& itens);

// The save's checks; the failing one's (title, message), or empty titles when it may go on.
struct Recusa {
    QString titulo, mensagem;
    bool detalhes = false;   // bring "Detalhes" to the front, focus the key
    [[nodiscard]] bool vazia() const { return mensagem.isEmpty(); }
};
[[nodiscard]] Recusa confereGarantia(const Garantia& g, const QList<ItemGarantia>& itens);
// The writes of the save in one transaction that reads a stored order again under its lock: one
// excluded, sent or changed at another desk since it was read is refused; every item's quantity,
// price and percentage bounded; then items numbered 1, 2, 3 in list order, the total, the header,
// the items' changes and the removed items. Empty on success, else the message for the user.
[[nodiscard]] QString gravaGarantia(Connection& conn, Garantia& g, QList<ItemGarantia>& itens,
                                    const QList<ItemGarantia>& removidos);
// "&Modificar" / "&Excluir Pedido": the refusal, or empty.
[[nodiscard]] Recusa bloqueioModificacao(Connection& conn, const Garantia& g);
[[nodiscard]] Recusa bloqueioExclusao(const Garantia& g);
// "&Excluir Pedido": decided from the order read under its lock; the refusal, or empty.
[[nodiscard]] QString excluiGarantia(Connection& conn, Garantia& g);

// The item dialog's "&Gravar" checks; the message, or empty.
struct NovoItem {
    int idProduto = 0;
    int codigoMarca = 0;
    QString codigo, produto, marca, qtde, preco, chave, perc, motivo;
};
[[nodiscard]] QString confereItem(Connection& conn, int idGarantia, bool devolucao, const NovoItem& n,
                                  const QList<ItemGarantia>& itens);
[[nodiscard]] ItemGarantia itemDe(const NovoItem& n, bool devolucao);
// The proposed price: the first stock row's cost for the product, whatever its brand.
[[nodiscard]] Decimal custoProduto(Connection& conn, int idProduto);

// Look-ups: each row as column → text.
using Registro = QHash<QString, QString>;
[[nodiscard]] QList<Registro> consultaOrdensCompra(Connection& conn);
[[nodiscard]] QList<Registro> itensOrdemCompra(Connection& conn, int idOrdemCompra);
[[nodiscard]] QList<Registro> consultaOG(Connection& conn);
[[nodiscard]] QList<Registro> itensOG(Connection& conn, int idGarantia);
enum class BuscaGarantia { Numero, Fornecedor, Produto, Ultimos };
[[nodiscard]] QList<Registro> consultaGarantias(Connection& conn, BuscaGarantia busca, int id = 0);

// The order sheet with the rows it reads.
struct FichaGarantia {
    std::unique_ptr<platform::report::MemoryDataSource> produtos;
    platform::report::Report report;
};
// Throws ReportError when no template exists. `tipo`: the text of "Tipo".
[[nodiscard]] FichaGarantia montaFichaGarantia(Connection& conn, const QString& pastaPrograma, const Garantia& g,
                                               const QList<ItemGarantia>& itens, const QString& tipo, const QImage& logo);
// Refusal of the sheet of an excluded order, or empty.
[[nodiscard]] QString bloqueioImpressao(const Garantia& g, const QString& tipo);

struct Contato {
    QString email;
    bool envia = false;
};
using EnviaEmail = std::function<void(const QString& para, const QString& assunto, const QString& corpo,
                                      const QStringList& anexos)>;
// "Enviar": the sheet as "<tipo>.pdf" in `pasta`, then one e-mail per contact marked "SIM".
// Empty on success, else the alert "Erro ao enviar<tipo><erro>".
[[nodiscard]] QString enviaGarantia(Connection& conn, const QString& pastaPrograma, const QString& pasta,
                                    const Garantia& g, const QList<ItemGarantia>& itens, const QString& tipo,
                                    const QList<Contato>& contatos, const EnviaEmail& envia);

} // namespace kiv::purchasing::devolucao
