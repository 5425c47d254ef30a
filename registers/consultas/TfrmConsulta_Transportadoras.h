// The carriers' look-up: the statement is built from the configured columns of "TRANSPORTADORAS",
// each checked against the columns of `transportadoras`; callers read `codigo`.
#pragma once

#include "platform/db/Query.h"
#include "registers/consultas/JanelaConsulta.h"

class QKeyEvent;

namespace kiv::registers::consultas {

class TfrmConsulta_Transportadoras : public JanelaConsulta {
    Q_OBJECT
public:
    explicit TfrmConsulta_Transportadoras(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow();
    bool FormKeyPress(QKeyEvent& event);
    void edtPesquisaChange();
    void btnSelecionarClick();
    void btnCancelarClick();
    void Button1Click();

    // The statement for the configured columns; names that are not columns of the table are left
    // out and returned in `recusadas`.
    [[nodiscard]] QString montaSql(const QList<shell::ui::TelaColuna>& colunas, QList<shell::ui::TelaColuna>& aceitas,
                                   QStringList& recusadas);

    platform::db::Query qryConsulta_Transportadoras;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* Button1 = nullptr;
    // Configured names refused at the last build.
    QStringList colunasRecusadas;

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override { return FormKeyPress(event); }

private:
    void monta();
    bool m_montada = false;
};

} // namespace kiv::registers::consultas
