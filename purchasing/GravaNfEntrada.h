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

// The checks of the save in their order; `nf` loses its supplier when it is a stock adjustment.
[[nodiscard]] std::optional<FalhaChecagem> checaGravacao(platform::db::Connection& conexao, Registro& nf,
                                                         const QList<ItemGrade>& itens);

struct ResultadoGravacao {
    bool gravada = false;      // invoice, stock and titles committed
    bool postada = false;      // the stock entry was made ("LIBERADA")
    int titulos = 0;           // payable titles created by this save
    int idNfEntrada = 0;
};

inline const QString kParametrosPagar = QStringLiteral("Parâmetros do contas a pagar não está configurado no conf");

// "Gravar" after the checks passed. The invoice, its items, the products' multiples and NCMs, the
// stock rows' prices, the stock entry and the payable titles are written in one transaction, so
// stock and payables stand together or not at all; on an error the alert is shown and nothing of
// the save stays. `itensExcluidos` are the item rows deleted in the grid.
[[nodiscard]] ResultadoGravacao gravaNfEntrada(platform::db::Connection& conexao, const EmpresaEntrada& empresa,
                                               Registro& nf, QList<ItemGrade>& itens,
                                               const QList<int>& itensExcluidos, const UsuarioNf& usuario,
                                               const DialogosGravacao& dialogos);

// The unit cost of a grid row, as the grid shows it.
[[nodiscard]] ValorCusto custoItem(const ItemGrade& item, const EmpresaEntrada& empresa);

// An item's link to a product dropped ("Desvincular").
void desligaItemNfEntrada(platform::db::Connection& conexao, int idNfEntradaItens);

} // namespace kiv::purchasing
