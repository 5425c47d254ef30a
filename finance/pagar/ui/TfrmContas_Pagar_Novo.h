// "Contas Pagar Novo": one payable title or a series of monthly instalments of one supplier's debt.
#pragma once

#include "finance/pagar/ui/JanelaTituloPagar.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kiv::finance::pagar::ui {

class TfrmContas_Pagar;

class TfrmContas_Pagar_Novo_Titulos;

class TfrmContas_Pagar_Novo : public JanelaTituloPagar {
    Q_OBJECT
public:
    TfrmContas_Pagar_Novo(TfrmContas_Pagar& tela, QWidget* parent = nullptr);
    ~TfrmContas_Pagar_Novo() override;
    void FormShow();
    void btnSalvarClick();
    void fornecedorExit();

    QDateEdit* edtEmissao = nullptr;
    QDateEdit* edtVencimento = nullptr;
    QLineEdit* edtParcelas = nullptr;
    TfrmContas_Pagar_Novo_Titulos& parcelas();

protected:
    void onShow() override { FormShow(); }

private:
    std::unique_ptr<TfrmContas_Pagar_Novo_Titulos> m_parcelas;
};

} // namespace kiv::finance::pagar::ui
