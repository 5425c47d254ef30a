// The customer look-up: active customers in the configured columns, a local search, the quick
// registration and the customer register at the current customer. Callers read the current row
// of qryConsulta_Clientes after the modal call.
#pragma once

#include "platform/db/Query.h"
#include "registers/consultas/ui/JanelaConsulta.h"

#include <memory>

class QKeyEvent;

namespace kiv::registers::consultas::ui {

class TfrmCad_Rapido_Clientes;

class TfrmConsulta_Clientes : public JanelaConsulta {
    Q_OBJECT
public:
    explicit TfrmConsulta_Clientes(shell::ui::CadastroContext context, QWidget* parent = nullptr);
    ~TfrmConsulta_Clientes() override;

    void FormShow();
    void edtPesquisaChange();
    bool edtPesquisaKeyPress(QKeyEvent& event);
    bool dbgrd1KeyPress(QKeyEvent& event);
    bool FormKeyPress(QKeyEvent& event);
    void BitBtn1Click();
    void btn4Click();
    void btn1Click();
    void Button1Click();

    // The statement of the list (active customers with their credit, seller and representative).
    [[nodiscard]] static QString sqlConsulta();

    platform::db::Query qryConsulta_Clientes;
    QPushButton* BitBtn1 = nullptr;   // "Selecionar"
    QPushButton* btn4 = nullptr;      // "Cancelar"
    QPushButton* btn1 = nullptr;      // "Cadastro Rápido"
    QPushButton* Button1 = nullptr;   // "Acessar Cadastro"

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override { return FormKeyPress(event); }

private:
    void releConsulta();
    [[nodiscard]] TfrmCad_Rapido_Clientes* cadastroRapido();

    std::unique_ptr<TfrmCad_Rapido_Clientes> m_cadastroRapido;   // when this version registers none
};

} // namespace kiv::registers::consultas::ui
