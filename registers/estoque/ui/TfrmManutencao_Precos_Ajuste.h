// "Ajuste de preços": recalculates one price or one markup of every row of the price list by a
// percentage, in memory, behind a wait window.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "registers/estoque/ManutencaoPrecos.h"

class QButtonGroup;
class QDialog;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::registers::estoque::ui {

class TfrmManutencao_Precos_Ajuste : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // `definido(lista)`: the company's markup setting of "VAREJO", "ATACADO" or "SITE" is "DEFINIDO".
    TfrmManutencao_Precos_Ajuste(ListaPrecos& lista, platform::ui::DialogService& dialogs,
                                 std::function<bool(PrecoAjuste)> definido, QWidget* parent = nullptr);

    void habilita();
    void btn3Click();   // page "Preço"
    void btn2Click();   // page "Markup"

    QTabWidget* paginas = nullptr;
    QButtonGroup* rg2 = nullptr;   // "Preço para alterar:"
    QButtonGroup* rg1 = nullptr;   // "Baseado em:"
    QButtonGroup* rg3 = nullptr;   // "Markup para alterar:"
    QRadioButton* rbPrecoVenda = nullptr;
    QRadioButton* rbPrecoCusto = nullptr;
    QRadioButton* rbMarkup = nullptr;
    QLineEdit* edt1 = nullptr;
    QLineEdit* edt2 = nullptr;
    QPushButton* btn3 = nullptr;
    QPushButton* btn4 = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btn1 = nullptr;

private:
    // The recalculation on a worker thread behind the modal wait window "Aguarde enquanto atualizam os preços".
    void comEspera(const std::function<void(const Progresso&)>& trabalho);

    ListaPrecos& m_lista;
    platform::ui::DialogService& m_dialogs;
    std::function<bool(PrecoAjuste)> m_definido;
    QDialog* m_espera = nullptr;
    QProgressBar* m_barra = nullptr;
};

} // namespace kiv::registers::estoque::ui
