// "Relatório Estoque": a stock report over its filters.
#pragma once

#include "registers/estoque/ui/JanelaRelatorioEstoque.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kiv::registers::estoque::ui {

// Supplies the parts that differ from other stock report windows: its filter widgets, the data
// built by monta and the template name. The widgets are children of the window, so Qt deletes
// them.
class TfrmRel_Estoque : public JanelaRelatorioEstoque {
    Q_OBJECT
public:
    TfrmRel_Estoque(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
          QWidget* parent = nullptr);
    void FormShow();

    QLineEdit* edtCodigoInicial = nullptr;
    QLineEdit* edtCodigoFinal = nullptr;
    QComboBox* dblkcbbMarca = nullptr;
    QComboBox* cbb2 = nullptr;

protected:
    // Every showing reloads the lookup lists, so they follow changes made in the tables meanwhile.
    void onShow() override { FormShow(); }
    [[nodiscard]] DadosRelatorio monta(const EmpresaRelatorio& empresa) override;
    [[nodiscard]] Ocupado ocupado() const override { return Ocupado::Nao; }
    [[nodiscard]] QString modelo() const override { return QStringLiteral("rel_estoque.fr3"); }
};

} // namespace kiv::registers::estoque::ui
