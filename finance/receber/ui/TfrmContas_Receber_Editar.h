// The change of one open receivable title, with its change written to the log.
#pragma once

#include "finance/receber/TitulosManuais.h"
#include "finance/receber/ui/ControlesReceber.h"
#include "finance/receber/ui/LookupsReceber.h"
#include "finance/receber/ui/ServicosReceber.h"
#include "platform/ui/BaseWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace kiv::finance::receber::ui {

// abre has to be called before the window is shown: until then m_id is 0 and m_antes is blank, so
// there is nothing to compare a save with.
class TfrmContas_Receber_Editar : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmContas_Receber_Editar(ServicosReceber servicos, QWidget* parent = nullptr);

    // Loads the title the window changes.
    void abre(int idContasReceber);
    void btnSalvarClick();
    void btnCancelarClick();
    // Returns false, after an alert, for a blank or invalid document; true may also mean that the
    // cheque fields were refilled.
    bool edtCpfCnpjExit();

    // Builds a new title from the controls on each call and leaves m_antes untouched.
    [[nodiscard]] TituloReceber titulo() const;
    [[nodiscard]] int id() const { return m_id; }

    QTabWidget* pgcEditar = nullptr;
    QComboBox* dblkcbbCliente = nullptr;
    QToolButton* btnCliente = nullptr;
    QLineEdit* edtTitulo = nullptr;
    QComboBox* dblkcbbTipo = nullptr;
    QLineEdit* edtEmissao = nullptr;
    QLineEdit* edtVencimento = nullptr;
    QLineEdit* edtValor = nullptr;
    QLineEdit* edtNumBanco = nullptr;
    QComboBox* dblkcbbLocalizacao = nullptr;
    QComboBox* dblkcbbOperacao = nullptr;
    QLineEdit* edtStatus = nullptr;
    QPlainTextEdit* mmoObs = nullptr;
    CamposCheque cheque;
    // Lives outside CamposCheque, so titulo() and abre copy it separately from the other cheque
    // fields.
    QLineEdit* edtChqStatus = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    bool onKeyDown(QKeyEvent& event) override;

private:
    void buildUi();
    [[nodiscard]] LookupsTitulo lookups() const;
    ServicosReceber m_s;
    int m_id = 0;
    // The title as abre last read it: the base for spotting a changed key and the "before" side
    // given to gravaEdicao.
    TituloReceber m_antes;
};

} // namespace kiv::finance::receber::ui
