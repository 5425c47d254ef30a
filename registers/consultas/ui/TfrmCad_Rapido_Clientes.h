// The quick registration: a customer with the essential data, every other column at its fixed
// default, and the customer's satellite rows, all stored in one transaction.
#pragma once

#include "registers/consultas/ui/JanelaConsulta.h"

#include <QDateTime>
#include <QVariant>
#include <functional>

class QComboBox;
class QKeyEvent;
class QPlainTextEdit;
class QPushButton;

namespace kiv::registers::consultas::ui {

// A document that stands for "no document": empty or zeros only (punctuation aside).
[[nodiscard]] bool documentoAusente(const QString& documento);

class TfrmCad_Rapido_Clientes : public JanelaConsulta {
    Q_OBJECT
public:
    explicit TfrmCad_Rapido_Clientes(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    // The CPF or CNPJ that the caller did not find, shown when the window opens ("" for none).
    void informaDocumento(const QString& documento) { m_documentoInformado = documento; }
    // The key of the customer stored by the last showing; null when nothing was stored.
    [[nodiscard]] QVariant idClienteNovo() const { return m_idNovo; }

    void FormShow();
    void medtCepExit();
    void medtTelefoneExit();
    void btnSalvarClick();
    void btnFecharClick();
    bool FormKeyPress(QKeyEvent& event);

    // The workstation's clock (data_cadastro).
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };

    platform::ui::Edit* edtNome = nullptr;
    platform::ui::Edit* medtCep = nullptr;
    QComboBox* cbbUF = nullptr;
    platform::ui::Edit* edtCidade = nullptr;
    platform::ui::Edit* edtBairro = nullptr;
    platform::ui::Edit* edtEndereco = nullptr;
    platform::ui::Edit* edtNumero = nullptr;
    platform::ui::Edit* edtComplemento = nullptr;
    platform::ui::Edit* medtTelefone = nullptr;
    platform::ui::Edit* edtEmail = nullptr;
    QPlainTextEdit* mmoObservacao = nullptr;
    platform::ui::Edit* edtCpf_Cnpj = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnFechar = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override { return FormKeyPress(event); }

private:
    [[nodiscard]] QString empresa(const char* campo) const;
    [[nodiscard]] bool duplicado(const QString& documento);
    void grava(const QString& documento);

    QString m_documentoInformado;
    QString m_codigoIbge;      // found by the CEP look-up of this showing
    QVariant m_idNovo;
};

} // namespace kiv::registers::consultas::ui
