// "Contas Pagar Editar": changes a payable title not yet paid.
#pragma once

#include "finance/pagar/ui/JanelaTituloPagar.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kiv::finance::pagar::ui {

class TfrmContas_Pagar;

class TfrmContas_Pagar_Editar : public JanelaTituloPagar {
    Q_OBJECT
public:
    TfrmContas_Pagar_Editar(TfrmContas_Pagar& tela, QWidget* parent = nullptr);
    // The title to change, as the payables screen loads it.
    void carrega(int id);
    void FormShow();
    void btnSalvarClick();

    QDateEdit* edtEmissao = nullptr;
    QDateEdit* edtVencimento = nullptr;
    QLineEdit* edtStatus = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    int m_id = 0;
    int m_fornecedor = 0;
    int m_tipo = 0;
    QString m_titulo;
    QString m_versao;   // the row's version when it was loaded
    QVariant m_local, m_operacao, m_plano;
};

} // namespace kiv::finance::pagar::ui
