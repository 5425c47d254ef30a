// The look-ups, fields and register buttons the payables entry windows share.
#pragma once

#include "finance/pagar/ContasPagar.h"
#include "platform/ui/BaseWindow.h"

class QComboBox;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kiv::finance::pagar::ui {

class TfrmContas_Pagar;

// The look-ups and fields the three windows share.
class JanelaTituloPagar : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    JanelaTituloPagar(TfrmContas_Pagar& tela, const char* objeto, const QString& titulo, QWidget* parent);

    QComboBox* dblkcbbFornecedor = nullptr;
    QComboBox* dblkcbbTipo = nullptr;
    QLineEdit* edtTitulo = nullptr;
    QLineEdit* edtValor = nullptr;
    QComboBox* dblkcbbLocalizacao = nullptr;
    QComboBox* dblkcbbOperacao = nullptr;
    QComboBox* dblkcbbPlano = nullptr;
    QPlainTextEdit* mmoObs = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;

    // The small button beside a look-up: the register of that table (or the supplier search);
    // when it closes, the look-up takes the code its list stands on.
    QWidget* comCadastro(QComboBox* combo, const char* botao, const QString& classe);

protected:
    // The window's layout: the form over the row of "Salvar" and "Cancelar".
    void montaJanela(QFormLayout* f);
    void recarregaListas(bool semContasMestras);
    // What a register's closing does besides: the new-title window reloads its lists.
    bool m_recarregaAposCadastro = false;
    bool m_semContasMestras = true;
    void alerta(const QString& texto);
    [[nodiscard]] QString mascara() const;
    void saiValor();
    TfrmContas_Pagar& m_tela;
};

} // namespace kiv::finance::pagar::ui
