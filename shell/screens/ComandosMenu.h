// The menu commands with work of their own that run without a window: the delivery receipt,
// the checks before the PDV and the reports application's command line.
#pragma once

#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace kiv::shell {

class Tdmgeral;
class TDMExtra;

// "Relação para Carga": the order, its customer's delivery address and seller, and its items,
// filled into the 48-column receipt "relatorios\comprovante_entrega.fr3" (under `pastaBase`).
class ComprovanteEntrega {
public:
    ComprovanteEntrega(platform::db::Connection& connection, const QString& pastaBase, const QString& numPedido,
                       const QString& razaosocial);
    ComprovanteEntrega(const ComprovanteEntrega&) = delete;
    ComprovanteEntrega& operator=(const ComprovanteEntrega&) = delete;

    [[nodiscard]] platform::report::Report& report() { return *m_report; }
    // The receipt as the lines of a 48-column printer.
    [[nodiscard]] QStringList linhas();

    platform::db::Query qryPedido;
    platform::db::Query qryItens;

private:
    std::unique_ptr<platform::report::DatasetDataSource> m_pedido, m_itens;
    std::optional<platform::report::Report> m_report;
};

// "Produtos P/ Caixa": description, quantity and unit of the items of one order, in the
// template "relatorios\produtos_caixa.fr3" (under `pastaBase`), headed by the company's trade
// name ("memo5") and telephone ("memo6").
class ProdutosCaixa {
public:
    ProdutosCaixa(platform::db::Connection& connection, const QString& pastaBase, const QString& pedido,
                  const QString& fantasia, const QString& telefone);
    ProdutosCaixa(const ProdutosCaixa&) = delete;
    ProdutosCaixa& operator=(const ProdutosCaixa&) = delete;

    [[nodiscard]] platform::report::Report& frxProdutos_Caixa() { return *m_report; }

    platform::db::Query qryProdutos_Caixa;

private:
    std::unique_ptr<platform::report::DatasetDataSource> m_itens;
    std::optional<platform::report::Report> m_report;
};

// The checks before "Caixa" > "PDV": the company as a carrier, the default customer and, when
// sales carry a fee, its product. The first that fails is alerted and the answer is false.
[[nodiscard]] bool confereAberturaPdv(Tdmgeral& dmgeral, TDMExtra& dmextra,
                                        const std::function<void(const QString& titulo, const QString& texto)>& alerta);

// The reports application: its program and working folder under the program folder, and its one
// argument, the address setting followed by the logged user (no password or other secret).
struct ProgramaRelatorios {
    QString programa;
    QString pasta;
    QStringList argumentos;
};
[[nodiscard]] ProgramaRelatorios programaRelatorios(const QString& caminhoSistema, const QString& caminhoKivRel,
                                                     const QString& usuario);

} // namespace kiv::shell
