// The product look-up's search: filters to SQL with bound parameters and the pair pre-queries of the
// barcode, supplier-code and shelf filters (the trigram indexes they use are in the structure files).
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/SqlParams.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kiv::registers::produtos {

// The filters of the look-up's upper panel (texts as typed: the boxes force upper case).
struct FiltroPesquisa {
    int grupo1 = 0, grupo2 = 0, grupo3 = 0;  // 0: none chosen
    QString codFornecedor;                   // "Cód. Fornecedor"
    QString codBarras;                       // "Cód. Barras"
    QString disposicao;                      // "Disposição"
    bool inicia = false;                     // "Inicia"; otherwise "Contido"
    QString produto;                         // "Cód. Produto"
    QString pesquisa;                        // "Descrição"
    int marca = 0;                           // "Marca", 0: none chosen
    QString menos;                           // "Menos"
    bool promocoes = false;                  // "Promoções"
    bool semFoto = false;                    // "Sem foto"
    bool semGrupo = false;                   // "Sem grupo (1 e 2)"
    bool inativo = false;                    // "Inativo"
    bool incluirAplicacao = true;            // "Incluir Aplicação"

    bool operator==(const FiltroPesquisa&) const = default;
};

// The company's ORDEM_PREFERENCIAL_IMPRESSAO.
enum class OrdemPesquisa { Descricao, CodInterno, Marca, Banco };
[[nodiscard]] OrdemPesquisa ordemPesquisa(const QString& ordemPreferencial);

struct ComandoSql {
    QString sql;
    kiv::platform::db::Params params;
};

// Nothing to search: every text, the brand, the groups and the four boxes are empty.
[[nodiscard]] bool filtroVazio(const FiltroPesquisa& f);

// The words of a text split at every blank, each trimmed, empty ones dropped.
[[nodiscard]] QStringList palavras(const QString& texto);

// A LIKE pattern matching the text anywhere ("Contido") or at the start ("Inicia"); the pattern
// characters typed by the user are matched as themselves.
[[nodiscard]] QString padraoContido(const QString& texto);
[[nodiscard]] QString padraoInicia(const QString& texto);

enum class FiltroPares { CodigoBarras, CodigoFornecedor, Disposicao };

// The pre-query of one pair filter: (product, brand) pairs whose barcode, supplier code or shelf
// position contains the text.
[[nodiscard]] ComandoSql consultaPares(FiltroPares filtro, const QString& texto);

// Product-and-brand pairs one pair filter found.
struct Pares {
    QList<int> produtos;
    QList<int> marcas;
};

// The main query: every filter of `f`, each list in `restricoes` restricting the rows to its
// pairs, sorted by `ordem` and limited to `limite` rows by the database.
[[nodiscard]] ComandoSql consultaProdutos(const FiltroPesquisa& f, const QList<Pares>& restricoes,
                                          OrdemPesquisa ordem, int limite);

// Where the rows of a text lie in the order: the first row of a search as typed, as the order's column (the
// description or the code; null: none) and the product.
struct InicioTela {
    QVariant valor;
    int idProduto = 0;
};

// Whether every row `agora` finds is a row `antes` found: the description typed on, the rest alike.
[[nodiscard]] bool continuaTexto(const FiltroPesquisa& antes, const FiltroPesquisa& agora);

// The search as the user types: the first `linhas` rows in the order of `ordem`, with the columns the grid shows
// (`colunas`, by name) and the ones every row needs (keys, code, brand, description, application, stock and
// minimum, the photo count and the incoming-invoice status, these two read for the rows found only). The pair
// filters are conditions of the same statement, so one round trip answers a keystroke. The rows are the first
// ones `consultaProdutos` gives, found without sorting every match when the words are common; the other
// columns are joined for these rows only. `inicio`, the first row the text typed so far found (the same order,
// `continuaTexto`), lets the search start there.
[[nodiscard]] ComandoSql consultaTela(const FiltroPesquisa& f, OrdemPesquisa ordem, const QStringList& colunas,
                                      int linhas, const std::optional<InicioTela>& inicio = std::nullopt);

// Every column of one product and brand (a null brand: the product without stock rows), as the main query reads
// it: the rest of a row the search as the user types brought, once the row is chosen.
[[nodiscard]] ComandoSql consultaLinha(int idProduto, const QVariant& codigoMarca);

struct ResultadoPesquisa {
    bool pesquisou = false;                  // false: the filter was empty, nothing ran
    kiv::platform::db::PgResult linhas;      // empty when a pair filter found nothing
    [[nodiscard]] int quantidade() const { return linhas.get() ? linhas.rows() : 0; }
};

// Runs the pair pre-queries, then the main query unless one of them found nothing.
[[nodiscard]] ResultadoPesquisa pesquisaProdutos(kiv::platform::db::Connection& conn, const FiltroPesquisa& f,
                                                 OrdemPesquisa ordem, int limite = 1000);

} // namespace kiv::registers::produtos
