// Stock rows of a product: defaults of a new row, deletion, deposit moves and the product copy.
#pragma once

#include "platform/decimal/Decimal.h"
#include "registers/produtos/Similares.h"

#include <QVariant>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::produtos {

// `situ_trib_especial` of a new stock row: "SIM" when the product's tax situation read as a
// number is 0 or 102, else "NAO".
[[nodiscard]] QString situTribEspecialPadrao(const QString& tabelaSitTributaria);

enum class ExclusaoLinha {
    Excluida,
    ComMovimentacao,  // "Não é possivel deletar essa ficha de estoque pois esse item possui movimentação gerada"
};

// Deletes a stock row with its barcodes, similar items and supplier codes, in one transaction,
// unless an order item or a ledger row names its product and brand.
[[nodiscard]] ExclusaoLinha excluiLinhaEstoque(kiv::platform::db::Connection& conn, const ItemEstoque& item);

enum class ExclusaoProduto {
    Excluido,
    ComFichaEstoque,  // "Produto com ficha de estoque não pode ser deletado"
    ComMovimentacao,  // "Produto com movimentação não pode ser deletado"
};

// Deletes a product that has no stock row and no ledger row, in one transaction, with the
// product row locked so nothing is added to it meanwhile.
[[nodiscard]] ExclusaoProduto excluiProduto(kiv::platform::db::Connection& conn, int idProduto);

enum class AcaoDeposito { Enviar, Trazer, Acerto };

enum class ResultadoDeposito {
    Movido,
    Ignorado,            // a quantity the action does not accept
    FaltaEstoque,        // "Quantidade maior que a atual em estoque."
    FaltaDeposito,       // "Quantidade maior que a atual em depósito."
};

// Moves `qtde` between the shop and the deposit ("Enviar para Depósito", "Trazer do Depósito") or
// sets the deposit quantity ("Acerto Depósito"), writing its ledger row. The check is made on the
// row as locked, in the caller's transaction or one of its own, so a sale posted meanwhile is
// counted. `agora` is the workstation's clock for the document number.
[[nodiscard]] ResultadoDeposito movimentaDeposito(kiv::platform::db::Connection& conn, const ItemEstoque& item,
                                                  AcaoDeposito acao, const Decimal& qtde, int idUsuario,
                                                  const QDateTime& agora);

enum class ResultadoCopia {
    Copiado,
    CodigoVazio,     // "Precisa de um código do produto"
    CodigoExiste,    // "Este código já existe em um produto"
};

struct CopiaProduto {
    int idOrigem = 0;
    QString codigo;                        // typed; stored in upper case
    std::optional<int> marca;              // "Marca (opcional)"
    int marcaSelecionada = 0;              // the source row selected in the register, used with `marca`
    bool clonaImagens = false;             // the answer to "Deseja clonar as imagens?"
};

// Creates the copy in one transaction: the product row, stock rows with zero quantities, costs,
// prices and discounts (one for the chosen brand, or one per stock row of the source), and photo
// rows naming the source's files. The code check and the insert are serialised with the automatic
// numbering, so two workstations cannot store the same code. `novoId` receives the new product.
[[nodiscard]] ResultadoCopia copiaProduto(kiv::platform::db::Connection& conn, const CopiaProduto& copia,
                                          int* novoId = nullptr);

enum class ResultadoCadastroRapido {
    Gravado,
    Invalido,          // "Descrição e/ou valor invalido(s)"
    DescricaoExiste,   // "Já existe um produto com essa descrição"
};

struct CadastroRapido {
    QString descricao;
    Decimal preco;
    bool autonumera = false;      // the company's AUTONUMERA is "SIM"
    bool simples = false;         // the company's REGIME_FED is "SIMPLES"
    QDateTime agora;              // the workstation's clock
};

// A temporary product from a description and a price, with one stock row under the brand
// "DIVERSOS.OS" (created when missing), in one transaction. The description check, the brand and
// the code are taken under the numbering lock, so two workstations cannot store the same
// description, brand or code. `novoId` receives the new product.
[[nodiscard]] ResultadoCadastroRapido cadastroRapido(kiv::platform::db::Connection& conn, const CadastroRapido& c,
                                                     int* novoId = nullptr);

// Every stock row of a brand made active or inactive with the brand ("SIM"/"NAO").
void defineAtivoDaMarca(kiv::platform::db::Connection& conn, const QVariant& codigoMarca, const QString& ativo);

// The product's stock rows to be sent to the site again.
void marcaParaSite(kiv::platform::db::Connection& conn, int idProduto);

} // namespace kiv::registers::produtos
