// "Relatório de Movimentação de Estoque": a stock report over its filters.
#pragma once

#include "registers/estoque/ui/JanelaRelatorioEstoque.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kiv::registers::estoque::ui {

// monta reads the widgets at the moment it is called, so edits made after FormShow count in the
// report.
class TfrmRel_Movimentacao_Estoque : public JanelaRelatorioEstoque {
    Q_OBJECT
public:
    TfrmRel_Movimentacao_Estoque(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
          QWidget* parent = nullptr);
    void FormShow();

    // edt1 is the lower and edt2 the upper end of the movement code range; both are passed on as
    // typed text.
    QLineEdit* edt1 = nullptr;
    QLineEdit* edt2 = nullptr;
    QComboBox* dblkcbb1 = nullptr;
    // Decides whether the period applies and enables or disables both date fields.
    QCheckBox* chk1 = nullptr;
    QDateEdit* MEDDataInicio = nullptr;
    QDateEdit* MEDDataFim = nullptr;

protected:
    void onShow() override { FormShow(); }
    [[nodiscard]] DadosRelatorio monta(const EmpresaRelatorio& empresa) override;
    [[nodiscard]] Ocupado ocupado() const override { return Ocupado::AtePrevia; }
    [[nodiscard]] QString modelo() const override { return QStringLiteral("movimento_estoque_grupo.fr3"); }
};

} // namespace kiv::registers::estoque::ui
