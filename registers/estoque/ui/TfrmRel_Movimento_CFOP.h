// "Relatório Movimento por CFOP": a stock report over its filters.
#pragma once

#include "registers/estoque/ui/JanelaRelatorioEstoque.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kiv::registers::estoque::ui {

// The two dates are the sole filters, so monta passes them directly and needs no filter structure.
class TfrmRel_Movimento_CFOP : public JanelaRelatorioEstoque {
    Q_OBJECT
public:
    TfrmRel_Movimento_CFOP(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
          QWidget* parent = nullptr);
    void FormShow();

    // Both are set by FormShow on each show, so a period entered earlier does not survive
    // reopening.
    QDateEdit* MEDDataInicio = nullptr;
    QDateEdit* MEDDataFim = nullptr;

protected:
    void onShow() override { FormShow(); }
    [[nodiscard]] DadosRelatorio monta(const EmpresaRelatorio& empresa) override;
    // Chooses Nao, unlike the movement report over product and code range, which chooses
    // AtePrevia.
    [[nodiscard]] Ocupado ocupado() const override { return Ocupado::Nao; }
    [[nodiscard]] QString modelo() const override { return QStringLiteral("rel_movimento_cfop.fr3"); }
};

} // namespace kiv::registers::estoque::ui
