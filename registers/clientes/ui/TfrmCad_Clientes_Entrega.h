// The customer's delivery addresses over the shared qryClientes_entrega, which the customer
// register keeps open on the customer's rows.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

#include <initializer_list>

class QToolButton;

namespace kiv::platform::ui {
class DbComboBox;
class DbEdit;
}

namespace kiv::registers::clientes::ui {

class TfrmCad_Clientes_Entrega : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Clientes_Entrega(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow() override;
    void btnSalvarClick() override;
    void btnCancelaClick() override;
    void habilita(bool valor) override;
    void edtCepExit();
    void btnCepClick();
    void btnIbgeClick();
    void edtReferenciaExit();

    platform::ui::DbEdit* edtCep = nullptr;
    platform::ui::DbEdit* edtEndereco = nullptr;
    platform::ui::DbEdit* edtNumero = nullptr;
    platform::ui::DbEdit* edtComplemento = nullptr;
    platform::ui::DbEdit* edtBairro = nullptr;
    platform::ui::DbEdit* edtCidade = nullptr;
    platform::ui::DbComboBox* cbbUf = nullptr;
    platform::ui::DbEdit* edtCodigo_Municipio_Ibge = nullptr;
    platform::ui::DbEdit* edtTelefone1 = nullptr;
    platform::ui::DbEdit* edtTelefone2 = nullptr;
    platform::ui::DbEdit* edtFax = nullptr;   // shown as "Celular"
    platform::ui::DbEdit* edtReferencia = nullptr;
    QToolButton* btnCep = nullptr;
    QToolButton* btnIbge = nullptr;

private:
    [[nodiscard]] QString codigoIbge(const QString& uf, const QString& cidade);
    // The IBGE code of the row's UF and city.
    [[nodiscard]] QString codigoIbgeEntrega();
};

} // namespace kiv::registers::clientes::ui
