// "Ficha de Movimentação de Produto": a stock report over its filters.
#pragma once

#include "registers/estoque/ui/JanelaRelatorioEstoque.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kiv::registers::estoque::ui {

// Does not override ocupado, so the choice of the base class applies, unlike in the sibling
// windows that name their own.
class TfrmRel_Movimento_Produto : public JanelaRelatorioEstoque {
    Q_OBJECT
public:
    TfrmRel_Movimento_Produto(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
          QWidget* parent = nullptr);
    void FormShow();

    QLineEdit* edt1 = nullptr;
    // Starts unchecked, and FormShow leaves it alone, so the period applies once the user ticks
    // it.
    QCheckBox* chk1 = nullptr;
    QDateEdit* DataInicio = nullptr;
    QDateEdit* DataFim = nullptr;

protected:
    void onShow() override { FormShow(); }
    [[nodiscard]] DadosRelatorio monta(const EmpresaRelatorio& empresa) override;
    [[nodiscard]] QString modelo() const override { return QStringLiteral("rel_movimento_produto.fr3"); }
};

} // namespace kiv::registers::estoque::ui
