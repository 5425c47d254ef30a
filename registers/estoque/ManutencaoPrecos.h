// Price maintenance: the list of stock rows with their prices, the rules that keep prices and
// markups together while they are assigned, the percentage adjustment and the save.
#pragma once

#include "registers/estoque/EstoqueComum.h"
#include "shell/Valores.h"

#include <QDateTime>
#include <QVariantHash>
#include <array>
#include <functional>
#include <vector>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::estoque {

// The numeric columns the list edits, in the save's order (stock columns, then dimensions).
enum class Campo {
    Estoque, QtdeDesconto, PrecoAtacado, PrecoVarejo, PrecoSite, PrecoCusto, MarkupVarejo, MarkupAtacado,
    MarkupSite, EstMinimo, DescontoSite, DescontoVarejo, DescontoAtacado, Altura, Largura, Comprimento, PesoBruto,
};
inline constexpr int kCampos = 17;

// The column of each field.
[[nodiscard]] const char* nomeCampo(Campo c);
// The field as the messages name it.
[[nodiscard]] QString rotuloCampo(Campo c);

// The bounds of a value of the field: prices, quantities and dimensions not negative, discounts
// 0 to 100 %, the stock level and the markups signed (a correction below zero, a price under its
// cost), each within its column's `precisao`. The message naming `rotulo`, or nothing.
[[nodiscard]] std::optional<QString> confereValor(Campo c, const Decimal& valor, const QString& rotulo,
                                                  const std::optional<shell::Precisao>& precisao = std::nullopt);
// A typed text of the field read in the shop's format and bounded.
[[nodiscard]] shell::ValorLido leValorCampo(Campo c, const QString& rotulo, QStringView texto,
                                            const std::optional<shell::Precisao>& precisao = std::nullopt);

struct ValoresPreco {
    std::array<Decimal, kCampos> num{};
    QString codigoProduto;
    QString descricao;
    QString disposicao;
    [[nodiscard]] const Decimal& operator[](Campo c) const { return num[static_cast<size_t>(c)]; }
    Decimal& operator[](Campo c) { return num[static_cast<size_t>(c)]; }
};

struct LinhaPreco {
    int idProduto = 0;
    int codigoMarca = 0;
    ValoresPreco atual;
    ValoresPreco carregado;   // as read: the "before" of change detection and of the log texts
    QVariantHash outros;      // the other columns of the query, shown only
    // Each price less its discount.
    [[nodiscard]] Decimal liquidoVarejo() const;
    [[nodiscard]] Decimal liquidoAtacado() const;
    [[nodiscard]] Decimal liquidoSite() const;
};

// The list with its rules. Assigning a price, a markup or the cost runs the rule that follows
// it, guarded by podeAlterar so that a rule's own assignments start no other rule.
class ListaPrecos {
public:
    std::vector<LinhaPreco> linhas;
    bool podeAlterar = true;

    // Sets the field and runs what the window's field events run.
    void atribui(LinhaPreco& linha, Campo campo, const Decimal& valor);
    // Rule 1: prices from markups over the cost, unrounded (cost 0: nothing).
    void altera_markup(LinhaPreco& linha);
    // Rule 2: markups from prices, half-even to 3 places (cost 0: nothing).
    void altera_preco(LinhaPreco& linha);
};

// --- the adjustment dialog ---

enum class PrecoAjuste { Nenhum, Varejo, Atacado, Site, Custo };
enum class BaseAjuste { Nenhuma, PrecoVenda, PrecoCusto, Markup };

// The percent box: the text as a decimal with "," as separator; anything else is 0.
[[nodiscard]] Decimal percentual(const QString& texto);

// Which bases the dialog enables for the chosen price: `definido` is the company's markup setting
// of that list being "DEFINIDO".
struct BasesHabilitadas {
    bool precoVenda = false;
    bool precoCusto = false;
    bool markup = false;
};
[[nodiscard]] BasesHabilitadas habilita(PrecoAjuste preco, bool definido);

// The first failing check's message of "Calcular", page "Preço"/"Markup"; empty when it passes.
[[nodiscard]] QString validaAjustePreco(PrecoAjuste preco, BaseAjuste base, const QString& percentualTexto);
[[nodiscard]] QString validaAjusteMarkup(PrecoAjuste markup, const QString& percentualTexto);

// Told before each row: the rows done and the rows in all.
using Progresso = std::function<void(int feitas, int total)>;
// Page "Preço": every row, first to last, through the rules.
void ajustaPrecos(ListaPrecos& lista, PrecoAjuste preco, BaseAjuste base, const Decimal& p,
                  const Progresso& progresso = {});
// Page "Markup": the chosen list's price from the cost and its markup set to p, without the rules.
void ajustaMarkup(ListaPrecos& lista, PrecoAjuste markup, const Decimal& p, const Progresso& progresso = {});

// --- loading and saving ---

struct FiltroPrecos {
    FiltroGrupos grupos;
    int marca = 0;
    QString parametro = QStringLiteral("DESCRIÇÃO");   // "MARCAS", "CODIGO PRODUTO", "CODIGO FABRICA", "CODIGO BARRAS"
    QString argumento;
    bool inicia = false;
    QString codFornecedor;
    QString menos;
    QString atualizaSite = QStringLiteral("TODOS");
    QString origem = QStringLiteral("TODOS");
    QString prodPropria = QStringLiteral("TODOS");
    QString localEstoque = QStringLiteral("TODOS");
    QString disposicao;
};

// The description text cut into words: a blank ends a word, each word trimmed (two blanks give an
// empty word, which matches everything).
[[nodiscard]] QStringList palavrasDescricao(const QString& texto);

[[nodiscard]] ListaPrecos carregaListaPrecos(kiv::platform::db::Connection& conn, const FiltroPrecos& filtro);

struct UsuarioLogado {
    int id = 0;
    QString nome;
};

// Writes every changed value of every row, with the stock corrections under the row lock and one
// ledger row each, the log rows of the changed prices, markups, discounts, codes and stock, and
// clears every row's atualizado_site, all in one transaction (the log rows with it, so a save
// that rolls back leaves no log of changes that never happened). Nothing for an empty list.
// Every changed value is bounded first: one out of bounds refuses the save (shell::GravacaoRecusada,
// naming the product and the field) with nothing written.
void gravaListaPrecos(kiv::platform::db::Connection& conn, const ListaPrecos& lista, const UsuarioLogado& usuario,
                      const QDateTime& agora);

// "10", "12,5": a value as the log texts write it.
[[nodiscard]] QString textoLog(const Decimal& d);

} // namespace kiv::registers::estoque
