// A sales order brought into a service order (as a new order, or as the parts order of the one shown),
// and the two service-order look-ups: the search by number, linked orders or plate, and the latest
// orders with their service invoice.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::services::os {

using platform::Decimal;

inline const QString kNovaOs = QStringLiteral("NOVA OS");
inline const QString kAtualizarOs = QStringLiteral("ATUALIZAR OS");

// One line the service order's parts list receives.
struct ItemImportado {
    int idProduto = 0;
    int codigoMarca = 0;
    Decimal quantidade;
};

// What the service-order screen does with an imported order.
struct ImportacaoPedido {
    QString opcao;                // kNovaOs or kAtualizarOs
    int numPedido = 0;
    // "NOVA OS": the new order's header.
    int idCliente = 0;
    int idVendedor = 0;
    Decimal totalPecas;
    Decimal descontoProduto;
    int idCondicao = 0;
    int idModalidade = 0;
    // The order's lines without the service product: the parts list as the order now holds it.
    QList<ItemImportado> itens;
};

struct ResultadoImportacao {
    std::optional<ImportacaoPedido> importacao;
    QString titulo;               // the refusal: "Erro", or empty for a plain message box
    QString mensagem;
    [[nodiscard]] bool ok() const { return importacao.has_value(); }
};

// "Seleciona": the checks in their order, then the order marked as the workshop's ("origem" "OS") and,
// for "ATUALIZAR OS", linked as the parts order of `idOsAtual`, whose row is locked and must still
// have the version `versaoOs` read with it; all in one transaction. Nothing is written on a refusal.
[[nodiscard]] ResultadoImportacao importaPedido(platform::db::Connection& conn, const QString& numeroDigitado,
                                                const QString& opcao, int idOsAtual, const QString& versaoOs,
                                                bool osAtualTemPecas);

// The search's filters, as typed.
struct FiltroPesquisaOS {
    QString os;
    QString pedidoPecas;
    QString pedidoConsumo;
    QString placa;
};
struct LinhaPesquisaOS {
    int idOs = 0;
    QString nome;
    QString placa;
    QDate dataOs;
    QDate dataFechamento;
    Decimal bruto;
    Decimal liquido;
    QString situacao;
    int numPedidoConsumo = 0;
    int numPedidoPecas = 0;
};
struct ResultadoPesquisaOS {
    QList<LinhaPesquisaOS> linhas;
    QString erro;                 // a number filter that is not a whole number
};
[[nodiscard]] ResultadoPesquisaOS pesquisaOS(platform::db::Connection& conn, const FiltroPesquisaOS& filtro);

// The 50 latest orders with the number of their service invoice (an order with two is listed twice).
struct LinhaConsultaOS {
    int idOs = 0;
    QDate dataOs;
    QString cliente;
    Decimal liquidoGeral;
    QString situacao;
    QString numeroNota;
};
[[nodiscard]] QList<LinhaConsultaOS> consultaOS(platform::db::Connection& conn);

} // namespace kiv::services::os
