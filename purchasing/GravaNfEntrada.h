// Saving an incoming invoice: checks, costs and prices, stock posting and payable titles.
#pragma once

#include "purchasing/EmpresaEntrada.h"
#include "purchasing/Registro.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::purchasing {

struct UsuarioNf {
    int id = 0;
    QString nome;
};

// One row of the item grid: its columns as edited and what the grid keeps without storing.
struct ItemGrade {
    Registro item;             // nf_entrada_itens columns; id_nf_entrada_itens 0 for a new row
    Decimal multiplo = 1;
    Decimal precoVenda;
};

// The four codes of the payables dialog or of the company.
struct ValoresPagar {
    int localizacao = 0;
    int operacaoCobranca = 0;
    int tipoTitulo = 0;
    QString planoContaDespesa;
};

struct LogNf {
    QString tabela;
    QString descricao;
    QString motivo;
    QString tipo;
};

struct DialogosGravacao {
    std::function<void(const QString& titulo, const QString& mensagem)> alerta;
    std::function<bool(const QString& pergunta)> confirma;
    // The three-way question of an unlinked item: "0" register it (the caller's new-product dialog
    // links `item`), "1" skip it, "2" skip it and leave the stock entry out.
    std::function<QString(const QString& pergunta, ItemGrade& item)> naoVinculado;
    // The payables dialog: the chosen codes on "Gerar", nothing on "Cancelar".
    std::function<std::optional<ValoresPagar>()> dialogoPagar;
    // A log row on the second connection: it stays whatever happens to the transaction.
    std::function<void(const LogNf& log)> log;
};

// A check that stops the save before anything is written: its title, message and the column whose
// field takes the focus (empty: none).
struct FalhaChecagem {
    QString titulo;
    QString mensagem;
    QString foco;
};

// Rows whose shown description is empty are dropped from the grid before the save; a stored one
// goes to `excluidos`, so the save deletes it.
void varreItensSemDescricao(QList<ItemGrade>& itens, QList<int>& excluidos);

// The checks of the save in their order; `nf` loses its supplier when it is a stock adjustment.
// The last ones bound what was typed: no negative quantity, price or amount, nothing beyond its
// column's precision.
[[nodiscard]] std::optional<FalhaChecagem> checaGravacao(platform::db::Connection& conexao, Registro& nf,
                                                         const QList<ItemGrade>& itens);

// A value typed into the item grid (`coluna` as the grid names it) or into a header amount
// (nf_entrada's column): read in the shop's format and bounded by the column's kind. The message
// names the field as the window shows it; `coluna` outside the typed ones is read unbounded.
struct ValorDigitado {
    std::optional<Decimal> valor;
    QString mensagem;
};
[[nodiscard]] ValorDigitado leValorDigitado(const QString& coluna, const QString& texto);

struct ResultadoGravacao {
    bool gravada = false;      // invoice, stock and titles committed
    bool postada = false;      // the stock entry was made ("LIBERADA")
    int titulos = 0;           // payable titles created by this save
    int idNfEntrada = 0;
    bool recarregar = false;   // refused: the invoice changed at another workstation since it was read
};

inline const QString kParametrosPagar = QStringLiteral("Parâmetros do contas a pagar não está configurado no conf");

// "Gravar" after the checks passed. Every question (an unlinked item, the stock entry, the payables
// dialog) is answered first, with nothing locked; then the invoice, its items, the products'
// multiples and NCMs, the stock rows' prices, the stock entry and the payable titles are written in
// one short transaction, so stock and payables stand together or not at all. The transaction reads
// the invoice row again under its lock: when its status (or its version, when `nf` carries
// shell::kColunaVersao) is not the one the window read, another workstation moved it, and the save
// is refused with shell::kRegistroAlterado (`recarregar`); the stock entry is decided from that row.
// On an error the alert is shown and nothing of the save stays. `itensExcluidos` are the item rows
// deleted in the grid.
[[nodiscard]] ResultadoGravacao gravaNfEntrada(platform::db::Connection& conexao, const EmpresaEntrada& empresa,
                                               Registro& nf, QList<ItemGrade>& itens,
                                               const QList<int>& itensExcluidos, const UsuarioNf& usuario,
                                               const DialogosGravacao& dialogos);

// The unit cost of a grid row, as the grid shows it.
[[nodiscard]] ValorCusto custoItem(const ItemGrade& item, const EmpresaEntrada& empresa);

// An item's link to a product dropped ("Desvincular").
void desligaItemNfEntrada(platform::db::Connection& conexao, int idNfEntradaItens);

} // namespace kiv::purchasing
