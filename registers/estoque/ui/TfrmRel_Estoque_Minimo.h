// "Relatório de Produtos com Estoque Minimo": a stock report over its filters.
#pragma once

#include "registers/estoque/ui/JanelaRelatorioEstoque.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kiv::registers::estoque::ui {

// Differs from a plain filter form in that cbb2 controls whether the two date boxes can be edited.
// The pointers are not owned separately; the widgets belong to the window through Qt's parent
// relation.
class TfrmRel_Estoque_Minimo : public JanelaRelatorioEstoque {
    Q_OBJECT
public:
    TfrmRel_Estoque_Minimo(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
          QWidget* parent = nullptr);
    void FormShow();

    // Movement choice, with a blank item for none; cbb1 is the SIM/NAO choice for below minimum.
    QComboBox* cbb2 = nullptr;
    QComboBox* cbb1 = nullptr;
    QComboBox* dblkcbbMarca = nullptr;
    QComboBox* dblkcbbFornecedor = nullptr;
    QDateEdit* MEDDataInicio = nullptr;
    QDateEdit* MEDDataFim = nullptr;

protected:
    void onShow() override { FormShow(); }
    [[nodiscard]] DadosRelatorio monta(const EmpresaRelatorio& empresa) override;
    [[nodiscard]] QString modelo() const override { return QStringLiteral("rel_estoque_minimo.fr3"); }
};

} // namespace kiv::registers::estoque::ui
