// "Novo": starts a new incoming invoice from a supplier's NF-e downloaded by key, from a local
// XML file, or typed by hand. On OK the dialog's property "id_nf_entrada" holds the imported
// invoice, which the opener then opens for editing; a typed invoice is not written here: its
// columns are left in the property "nf_entrada" (a map) for the opener's unsaved new record.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "purchasing/custos/ui/ServicosCustos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace kiv::purchasing::custos::ui {

class TfrmNF_Entrada_Novo : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmNF_Entrada_Novo(ServicosCustos servicos, QWidget* parent = nullptr);

    // The id of the invoice the last OK imported; 0 for a typed one.
    [[nodiscard]] int idNfEntrada() const { return m_idNfEntrada; }

    void btnOkClick();
    void btnLocalizaClick();
    void btnConsultaPortalClick();

    QGroupBox* grpModelo;
    QRadioButton* rbXml_Local;
    QRadioButton* rbXml_Sefaz;
    QRadioButton* rbManual;
    QGroupBox* grpCaminho;
    QLineEdit* edtCaminho;
    QPushButton* btnLocaliza;
    QGroupBox* grpChave;
    QLineEdit* edtChave;
    QPushButton* btnConsultaPortal;
    QComboBox* cbbDifal;
    QGroupBox* grpVinculada;
    QRadioButton* rbOrdem_Compra;
    QRadioButton* rbOrdem_Garantia;
    QRadioButton* rbNao;
    QLineEdit* edtOrdem_Compra;
    QPushButton* btnOrdem_Compra;
    QLineEdit* edtOrdem_Garantia;
    QPushButton* btnOrdem_Garantia;
    QPushButton* btnOk;
    QPushButton* btnCancelar;

protected:
    void onShow() override;

private:
    void mostraGrupos();
    bool importa(const QString& caminho, const QString& origem);
    void gravaValores(const QList<std::pair<QString, QVariant>>& valores);
    ServicosCustos m_s;
    int m_idNfEntrada = 0;
};

} // namespace kiv::purchasing::custos::ui
