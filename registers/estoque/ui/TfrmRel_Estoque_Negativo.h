// "Relatório de Estoque Negativo/Zerado": a stock report over its filters.
#pragma once

#include "registers/estoque/ui/JanelaRelatorioEstoque.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kiv::registers::estoque::ui {

// The filters are public members and the protected overrides supply what the report needs: the
// data through monta, the layout name through modelo and the overlay choice through ocupado.
class TfrmRel_Estoque_Negativo : public JanelaRelatorioEstoque {
    Q_OBJECT
public:
    TfrmRel_Estoque_Negativo(shell::ui::CadastroContext contexto, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
          QWidget* parent = nullptr);
    void FormShow();

    // The class declares no destructor and the widget pointers are raw, so each widget needs a Qt
    // parent to free it.
    QComboBox* cbbSituacao = nullptr;
    QComboBox* cbbOrdem = nullptr;
    QComboBox* dblkcbbMarca = nullptr;
    QCheckBox* chk1 = nullptr;
    QCheckBox* chk2 = nullptr;
    QDateEdit* MEDDataInicio = nullptr;
    QDateEdit* MEDDataFim = nullptr;

protected:
    // Forwards to the public FormShow, so the same preparation can be run by a direct call.
    void onShow() override { FormShow(); }
    [[nodiscard]] DadosRelatorio monta(const EmpresaRelatorio& empresa) override;
    [[nodiscard]] Ocupado ocupado() const override { return Ocupado::AtePrevia; }
    [[nodiscard]] QString modelo() const override { return QStringLiteral("rel_estoque_negativo.fr3"); }
};

} // namespace kiv::registers::estoque::ui
