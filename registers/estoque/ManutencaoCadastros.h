// Bulk repairs of the product register: units, placeholder barcodes, stock place of a brand,
// brand moves across every table naming (product, brand), and the fiscal classification repairs.
// Each write runs in one transaction that rolls back whole.
#pragma once

#include "registers/estoque/EstoqueComum.h"

#include <vector>

namespace kiv::platform::db {
class Connection;
class MySqlConnection;
}

namespace kiv::registers::estoque {

inline constexpr const char* kTabelaLogManutencao = "TELA MANUTENCAO CADASTRO";

// Every product without an entry and/or sale unit gets `unidade`. Nothing without a unit.
int ajustaUnidades(kiv::platform::db::Connection& conn, int unidade);

// Every product with a stock row whose codigo_barra is filled and no barcode row of any brand gets
// one "SEM GTIN" row, with the brand of its first stock row (lowest brand code). Returns the rows added.
int ajustaCodigoBarras(kiv::platform::db::Connection& conn);

struct ProdutoSemBarras {
    QString codigoProduto;
    QString descricao;
};
// Products without a barcode row, or with one whose code is null (once per such row).
[[nodiscard]] std::vector<ProdutoSemBarras> produtosSemCodigoBarras(kiv::platform::db::Connection& conn);

// Every product with a stock row of the brand gets the place; one log row. "Selecione uma marca e
// um local de estoque." without either.
int alteraLocalEstoqueMarca(kiv::platform::db::Connection& conn, int marca, const QString& local,
                            const QString& usuario);

struct ItemMarca {
    int idProduto = 0;
    int codigoMarca = 0;
    QString codigoProduto;
    QString descricao;
    QString marca;
};

// The (table, brand column, product column) pairs the brand move rewrites, in order.
struct ReferenciaMarca {
    const char* tabela;
    const char* colunaMarca;
    const char* colunaProduto;
};
[[nodiscard]] const std::vector<ReferenciaMarca>& referenciasMarca();

// Moves one product from its brand to `novaMarca` in every table but veiculos_pecas, with its log
// row naming the product by description. "Pesquise um produto!" without a product.
void alteraMarcaProduto(kiv::platform::db::Connection& conn, const ItemMarca& item, int novaMarca,
                        const QString& usuario);
// Moves every listed product, veiculos_pecas included (when that table exists), with a log row
// naming each by code; all rows in one transaction. "Pesquise um produto!" for an empty list.
void alteraMarcaLista(kiv::platform::db::Connection& conn, const std::vector<ItemMarca>& itens, int novaMarca,
                      const QString& usuario);

// The list of the sub-page "Marca": active stock rows, by description then brand.
[[nodiscard]] std::vector<ItemMarca> listaParaMarca(kiv::platform::db::Connection& conn, const QString& codigo,
                                                    const QString& descricao, int marca);

struct ErroNcm {
    QString codigoProduto;
    QString descricao;
    QString ncm;
};
// Products whose NCM is not 8 characters, is eight zeros or blanks, or is missing from the central
// list (kiv_classificacao_fiscal.ncm). The central list is read first: an unreachable central
// database throws before anything is compared.
[[nodiscard]] std::vector<ErroNcm> analisaNcm(kiv::platform::db::Connection& conn,
                                              kiv::platform::db::MySqlConnection& central);
[[nodiscard]] bool ncmValido(const QString& ncm, const QStringList& listaCentral);

// Keeps, per NCM, the row with the largest codigo; the per-state rows and the products of the
// others move to it first (a state the kept row already has keeps the kept row's values).
// Returns the rows deleted.
int deletaNcmDuplicado(kiv::platform::db::Connection& conn);

// Sets the MVA column of the rate ("4", "7", "12", "saida_original") for the state, for one NCM or
// all. "NCM não localizado" for an NCM missing; a value that is not a number is refused.
int ajustaMva(kiv::platform::db::Connection& conn, const QString& ncm, const QString& mva, const QString& uf,
              const QString& aliquota);

// Adds the missing (NCM, state) rows with zero MVAs for every state of icmexterno.ufdestino.
int criaUfParaNcms(kiv::platform::db::Connection& conn);

// Products with NCM `de` get `para`; both must exist: "NCM não encontrado". Empty: nothing.
int transfereNcm(kiv::platform::db::Connection& conn, const QString& de, const QString& para);

// Products whose NCM begins with `ncm` get the CST (2 or 3 characters). An empty NCM changes
// nothing (refused: "Informe o NCM").
int alteraCst(kiv::platform::db::Connection& conn, const QString& ncm, const QString& cst);
inline constexpr const char* kCstTamanhoInvalido = "O CST deve ter 2 ou 3 dígitos";

struct ErroCest {
    QString codigoProduto;
    QString descricao;
    QString ncm;
    QString cest;
    QString tabelaSitTributaria;
    int idProduto = 0;
};
// Products taxed by substitution ("60", "500") whose NCM row has no CEST, once per NCM row. With
// `ajustar`, each gets "00" (or "102" when the company is "SIMPLES"), in one transaction.
[[nodiscard]] std::vector<ErroCest> analisaCest(kiv::platform::db::Connection& conn, bool ajustar);

} // namespace kiv::registers::estoque
