// What the two purchase report windows share: the issue-date period, the supplier combo with its
// look-up button, "Cancelar", and the report held inside the window.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"
#include "purchasing/pedidos/RelatoriosComprasNf.h"
#include "purchasing/pedidos/ui/ServicosPedidos.h"

#include <optional>

class QCheckBox;
class QPushButton;

namespace kiv::platform::report {
class Report;
}
namespace kiv::platform::ui {
class DbLookupComboBox;
class Edit;
}
namespace kiv::shell {
class Tdmgeral;
}
namespace kiv::shell::ui {
class TfrmLoading;
}

namespace kiv::purchasing::pedidos::ui {

class JanelaComprasNf : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    JanelaComprasNf(ServicosPedidos servicos, shell::Tdmgeral& dm, QWidget* parent = nullptr);
    ~JanelaComprasNf() override;

    void MEDDataInicioExit();
    void MEDDataFimExit();
    void btnFornecedorClick();
    void btn4Click(); // "Cancelar"

    QCheckBox* chk1 = nullptr;
    platform::ui::Edit* MEDDataInicio = nullptr;
    platform::ui::Edit* MEDDataFim = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbFornecedor = nullptr;
    QPushButton* btnFornecedor = nullptr;
    QPushButton* btn4 = nullptr;
    platform::db::Query qry1;

protected:
    // The shared supplier list: the active suppliers in this order; the combo shows `razao_social`.
    void recarregaFornecedores(const QString& ordem);
    // The chosen supplier's code; invalid when the combo has no choice.
    [[nodiscard]] QVariant fornecedorEscolhido() const;
    // With "Filtrar por data" ticked: the period, or nothing after the alert was shown. Unticked: true, no period.
    [[nodiscard]] bool periodo(std::optional<PeriodoEmissao>& lido);
    // The report template compiled into the program (never a file a user could replace).
    [[nodiscard]] static platform::report::Report modelo(const QString& recurso);
    // The program's busy window, when there is one.
    [[nodiscard]] shell::ui::TfrmLoading* ocupado() const { return m_s.loading ? m_s.loading() : nullptr; }

    ServicosPedidos m_s;
    shell::Tdmgeral& m_dm;

private:
    void confereData(platform::ui::Edit* caixa, const QString& campo);

    platform::ui::DataSource dsFornecedores;
};

} // namespace kiv::purchasing::pedidos::ui
