// What the purchase-order report windows share: the two buttons, the look-up combos and their
// pick buttons, the busy window around the report and the templates the program holds.
#pragma once

#include "platform/db/MemDataset.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDataSource.h"
#include "platform/ui/BaseWindow.h"
#include "purchasing/pedidos/RelatoriosOC.h"
#include "purchasing/pedidos/ui/ServicosPedidos.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QPushButton;

namespace kiv::platform::db {
class Dataset;
}
namespace kiv::platform::ui {
class DataSource;
class DbLookupComboBox;
class Edit;
}

namespace kiv::purchasing::pedidos::ui {

class JanelaRelatorioOC : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    void btn4Click(); // "Cancelar"

    QPushButton* btn3 = nullptr; // "Visualizar"
    QPushButton* btn4 = nullptr;

protected:
    JanelaRelatorioOC(ServicosPedidos servicos, shell::ui::CadastroContext ctx, const QString& classe, const QString& titulo,
                      QWidget* parent);

    // Look-up combos over a list; the Delete key clears one of the plain kind.
    platform::ui::DbLookupComboBox* combo(const char* nome, platform::db::Dataset& lista, const char* chave, const char* mostrado,
                                         bool simples = true);
    QPushButton* botaoBusca(const char* nome);
    // The window of another area by class name, shown modally; false when this version lacks it.
    bool abreModal(const QString& classe);
    [[nodiscard]] QString empresa(const char* campo) const;
    // The report template held in the program under `nome`.
    [[nodiscard]] static platform::report::Report modelo(const QString& nome);
    // Runs `monta` (queries and tables) and shows the report it returns, with the busy window up and
    // the other windows disabled until the preview closes, also when the work fails.
    void visualiza(const std::function<platform::report::Report()>& monta, const QString& titulo);

    bool onKeyDown(QKeyEvent& event) override;

    ServicosPedidos m_s;
    shell::ui::CadastroContext m_ctx;

private:
    QList<platform::ui::DbLookupComboBox*> m_simples;
};

// The pending and received order windows: the period, the supplier and the orders with their lines.
class JanelaOrdensOC : public JanelaRelatorioOC {
    Q_OBJECT
public:
    void btnFornecedorClick(); // the supplier look-up

    platform::db::MemDataset cdsOC;
    platform::db::MemDataset cdsItens; // lines of every order, linked to cdsOC on `oc` in the report
    platform::ui::Edit* MEDDataInicio = nullptr;
    platform::ui::Edit* MEDDataFim = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbFornecedor = nullptr;
    QPushButton* btnFornecedor = nullptr;

protected:
    JanelaOrdensOC(ServicosPedidos servicos, shell::ui::CadastroContext ctx, const QString& classe, const QString& titulo,
                   QWidget* parent);

    // What both show handlers do: tables, formats, the active suppliers.
    void preparaOrdens();
    // A supplier is chosen when the combo shows a name.
    [[nodiscard]] bool fornecedorEscolhido() const;
    void visualizaOrdens(SituacaoOC situacao, const std::optional<Periodo>& periodo, const QString& modelo);

private:
    std::unique_ptr<platform::report::ReportDataSource> m_frxDBOC;
    std::unique_ptr<platform::report::ReportDataSource> m_frxDBItens;
};

} // namespace kiv::purchasing::pedidos::ui
