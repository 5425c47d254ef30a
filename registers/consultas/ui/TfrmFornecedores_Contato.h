// The supplier contact picker: the supplier's contacts in a table of their own, each marked to
// receive the document or not; callers send to every row marked "SIM" while the table is open.
#pragma once

#include "platform/db/MemDataset.h"
#include "registers/consultas/ui/JanelaConsulta.h"

class QKeyEvent;
class QLabel;

namespace kiv::registers::consultas::ui {

class TfrmFornecedores_Contato : public JanelaConsulta {
    Q_OBJECT
public:
    explicit TfrmFornecedores_Contato(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow();
    bool dbgrd1KeyDown(QKeyEvent& event);
    void btnEnviarClick();
    void btnCancelarClick();
    void btnCad_FornecClick();

    // The e-mails of the rows marked "SIM"; none when the table was closed.
    [[nodiscard]] QStringList emailsMarcados() const;

    platform::db::MemDataset cdsContatos;
    QLabel* lblFornecedor = nullptr;
    QLabel* lblId_Fornecedor = nullptr;   // caption "id - nao apagar" until the caller sets the key
    QPushButton* btnEnviar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnCad_Fornec = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    void carrega();
};

} // namespace kiv::registers::consultas::ui
