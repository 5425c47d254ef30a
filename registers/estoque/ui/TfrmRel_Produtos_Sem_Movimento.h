// "Relatório de Produtos sem Movimentação": a stock report over its filters.
#pragma once

#include "registers/estoque/ui/JanelaRelatorioEstoque.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kiv::registers::estoque::ui {

// The group pickers are not members here; they are created through the base class and read back
// with gruposEscolhidos.
class TfrmRel_Produtos_Sem_Movimento : public JanelaRelatorioEstoque {
    Q_OBJECT
public:
    TfrmRel_Produtos_Sem_Movimento(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
          QWidget* parent = nullptr);
    void FormShow();

    // Number of days as free text, starting at 0.
    QLineEdit* edt3 = nullptr;

protected:
    void onShow() override { FormShow(); }
    [[nodiscard]] DadosRelatorio monta(const EmpresaRelatorio& empresa) override;
    // Chooses Nao, as the CFOP report does.
    [[nodiscard]] Ocupado ocupado() const override { return Ocupado::Nao; }
    [[nodiscard]] QString modelo() const override { return QStringLiteral("rel_produtos_sem_movimento.fr3"); }
};

} // namespace kiv::registers::estoque::ui
