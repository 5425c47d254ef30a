// The register of the shop's PIX accounts ("Cadastro de PIX") over the data module's qryPix. The client
// secret and the certificate password are shown masked and stored protected.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

#include <functional>

class QLineEdit;
class QToolButton;

namespace kiv::platform::ui {
class DbComboBox;
class DbEdit;
}

namespace kiv::payments::pix {
class TDMPix;
}

namespace kiv::sales::caixa::ui {


class TfrmCad_pix : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    TfrmCad_pix(shell::ui::CadastroContext context, payments::pix::TDMPix& dmPix, QWidget* parent = nullptr);

    void FormShow() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void habilita(bool valor) override;
    void edtPesquisaChange() override;

    [[nodiscard]] payments::pix::TDMPix& dmPix() const { return m_dmPix; }

    // The file chosen for a "..." button; empty when none. The program's is the system's file dialog.
    std::function<QString(QWidget* parent)> escolheArquivo;

    platform::ui::DbEdit* edtId = nullptr;
    platform::ui::DbEdit* edtNome = nullptr;
    platform::ui::DbComboBox* cbbBanco = nullptr;
    platform::ui::DbEdit* edtCnpj = nullptr;
    platform::ui::DbComboBox* cbbAmbiente = nullptr;
    platform::ui::DbComboBox* cbbExibicao = nullptr;
    platform::ui::DbEdit* edtChavePix = nullptr;
    platform::ui::DbEdit* edtClientId = nullptr;
    QLineEdit* edtClientSecret = nullptr;
    platform::ui::DbEdit* edtDeveloperAppKey = nullptr;
    platform::ui::DbEdit* edtArqCertificado = nullptr;
    QToolButton* btnArqCertificado = nullptr;
    QLineEdit* edtSenhaCertificado = nullptr;
    platform::ui::DbEdit* edtArqChavePrivada = nullptr;
    QToolButton* btnArqChavePrivada = nullptr;

private:
    void mostraSegredos();
    void escolhe(const char* campo);

    payments::pix::TDMPix& m_dmPix;
};

} // namespace kiv::sales::caixa::ui
