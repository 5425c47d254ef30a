// "Contas a Pagar": the payable titles of the current branch, their filters and totals, and the
// actions on them (new title, expense, change, deletion, settlement, reopening, grouping, print).
#pragma once

#include "finance/pagar/ContasPagar.h"
#include "finance/pagar/ui/UiPagar.h"
#include "platform/ui/BaseWindow.h"
#include "shell/uPermissoes.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace kiv::platform::report {
class Report;
}

namespace kiv::finance::pagar::ui {

class TfrmContas_Pagar_Liquidacao;
class TfrmContas_Pagar_Novo;
class TfrmContas_Pagar_Editar;
class TfrmContas_Pagar_Nova_despesa;
class TfrmContas_Pagar_Desmembramento;

class TfrmContas_Pagar : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmContas_Pagar(shell::ui::CadastroContext ctx, QString pastaPrograma, QWidget* parent = nullptr);
    ~TfrmContas_Pagar() override;

    void FormShow();
    void btnFiltrarClick();
    void btnNovoClick();
    void btnNovaDespesaClick();
    void btnModificarClick();
    void btnExcluirClick();
    void btnAltStatusClick();
    void btnLiquidacaoClick();
    void btnDesmembClick();
    void btnImprimirClick();
    void btnAlterarClick();

    // The list as loaded, the row the grid stands on, the restricted rows the settlement and the
    // grouping work on, and the ids settled since the window was shown.
    [[nodiscard]] const QList<TituloPagar>& lista() const { return m_lista; }
    [[nodiscard]] const QList<TituloPagar>& restrita() const { return m_restrita; }
    [[nodiscard]] const TituloPagar* atual() const;
    QList<int> liquidados;
    [[nodiscard]] shell::ui::CadastroContext& contexto() { return m_ctx; }
    [[nodiscard]] const QString& pastaPrograma() const { return m_pasta; }

    // Tests and the picture tool hand their own modal show and report preview.
    MostraModal mostraModal;
    std::function<void(platform::report::Report&)> mostraRelatorio;
    // The supervisor release of the settlement's discount (none: only the user's own right).
    shell::SolicitaLiberacao supervisor;

    TfrmContas_Pagar_Liquidacao& liquidacao();
    TfrmContas_Pagar_Novo& novo();
    TfrmContas_Pagar_Editar& editar();
    TfrmContas_Pagar_Nova_despesa& novaDespesa();
    TfrmContas_Pagar_Desmembramento& desmembramento();

    QComboBox* dblkcbbFornecedor = nullptr;
    QComboBox* dblkcbbTipo = nullptr;
    QComboBox* dblkcbbLocalizacao = nullptr;
    QComboBox* dblkcbbOperacao = nullptr;
    QComboBox* dblkcbbPlanoConta = nullptr;
    QComboBox* dblkcbbBanco = nullptr;
    QLineEdit* edtTitulo = nullptr;
    QCheckBox* chkEmissao = nullptr;
    QCheckBox* chkVencimento = nullptr;
    QCheckBox* chkPagamento = nullptr;
    QDateEdit* dtpEmissaoIni = nullptr;
    QDateEdit* dtpEmissaoFim = nullptr;
    QDateEdit* dtpVencimentoIni = nullptr;
    QDateEdit* dtpVencimentoFim = nullptr;
    QDateEdit* dtpPagamentoIni = nullptr;
    QDateEdit* dtpPagamentoFim = nullptr;
    QCheckBox* chkExcluidos = nullptr;
    QCheckBox* chkAbertos = nullptr;
    QPushButton* btnFiltrar = nullptr;
    QLabel* lblFilial = nullptr;
    QPushButton* btnAlterar = nullptr;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnLiquidacao = nullptr;
    QPushButton* btnAltStatus = nullptr;
    QPushButton* btnDesmemb = nullptr;
    QPushButton* btnAjuda = nullptr;
    QPushButton* btnFechar = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnModificar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnNovaDespesa = nullptr;
    QTabWidget* pgc1 = nullptr;
    QTableWidget* dbgrd1 = nullptr;
    QLineEdit* edtTotalVencidos = nullptr;
    QLineEdit* edtTotalAVencer = nullptr;
    QLineEdit* edtTotalGeral = nullptr;
    QPlainTextEdit* mmoObs = nullptr;
    QLineEdit* edtStatus = nullptr;
    QPlainTextEdit* mmoObsDetalhe = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    void buildUi();
    void mostraLista();
    void mostraAtual();
    [[nodiscard]] bool pode(const QString& coluna);

    shell::ui::CadastroContext m_ctx;
    QString m_pasta;
    QList<TituloPagar> m_lista;
    QList<TituloPagar> m_restrita;
    std::unique_ptr<TfrmContas_Pagar_Liquidacao> m_liquidacao;
    std::unique_ptr<TfrmContas_Pagar_Novo> m_novo;
    std::unique_ptr<TfrmContas_Pagar_Editar> m_editar;
    std::unique_ptr<TfrmContas_Pagar_Nova_despesa> m_novaDespesa;
    std::unique_ptr<TfrmContas_Pagar_Desmembramento> m_desmembramento;
};

} // namespace kiv::finance::pagar::ui
