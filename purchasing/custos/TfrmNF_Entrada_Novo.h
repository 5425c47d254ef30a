// "Novo": starts a new incoming invoice from a supplier's NF-e downloaded by key, from a local
// XML file, or typed by hand, into the incoming-invoice window's open invoice record.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "purchasing/custos/ServicosCustos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace kiv::platform::db {
class Dataset;
}

namespace kiv::purchasing::custos {

class TfrmNF_Entrada_Novo : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmNF_Entrada_Novo(ServicosCustos servicos, QWidget* parent = nullptr);

    // Set by the incoming-invoice window before it shows the dialog: its invoice dataset, and the
    // import of a supplier's XML (path, the DIFAL choice), which appends the invoice record there
    // and tells whether it succeeded (it reports its own failures).
    platform::db::Dataset* dsNf_Entrada = nullptr;
    std::function<bool(const QString& caminho, const QString& difal)> importa_xml_nf_entrada;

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
    bool importa(const QString& caminho);
    void poeValores(const QList<std::pair<QString, QVariant>>& valores);
    ServicosCustos m_s;
};

} // namespace kiv::purchasing::custos
