// "Atualização de Preços da_Filial": a selection of products and their prices copied into a
// branch's database, in three pages.
#pragma once

#include "platform/db/Connection.h"
#include "platform/ui/BaseWindow.h"
#include "registers/estoque/PrecoFilial.h"
#include "shell/ui/TfrmCad_Modelo.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QLabel;

namespace kiv::platform::crypto {
class SecretProtector;
}

namespace kiv::registers::estoque::ui {

class TfrmPreco_Filial : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmPreco_Filial(shell::ui::CadastroContext contexto, const platform::crypto::SecretProtector* segredos,
                     QString pastaPrograma, QWidget* parent = nullptr);
    void FormShow();
    void btn1Click();   // "Filtrar"
    void btn3Click();   // "Avançar" to the branch page
    void btn2Click();   // "Avançar" to the transfer page (connects)
    void btn5Click();   // "Atualizar"
    void btn8Click();   // starts the outside updater

    // The eight quoted values the outside updater gets.
    [[nodiscard]] QString parametrosAtualizador() const;
    [[nodiscard]] QStringList valoresAtualizador() const;

    QStackedWidget* paginas = nullptr;
    QComboBox* JvDBLookupCombo1 = nullptr;
    QComboBox* JvDBLookupCombo2 = nullptr;
    QComboBox* dblkcbb2 = nullptr;
    QLineEdit* edt1 = nullptr;
    QLineEdit* edt2 = nullptr;
    QRadioButton* rb1 = nullptr;
    QRadioButton* rb2 = nullptr;
    QCheckBox* chkAtualizados = nullptr;
    QLineEdit* edtInicio = nullptr;
    QListWidget* dblklst1 = nullptr;
    QTableWidget* grade = nullptr;
    QPlainTextEdit* mmo1 = nullptr;
    QProgressBar* progresso = nullptr;
    QLabel* status = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn3 = nullptr;
    QPushButton* btn7 = nullptr;
    QPushButton* btn8 = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btn4 = nullptr;
    QPushButton* btn5 = nullptr;
    QPushButton* btn6 = nullptr;

    std::vector<LinhaFilial> selecao;
    std::vector<EmpresaBd> filiais;
    platform::db::Connection ConPreco;

protected:
    void onShow() override { FormShow(); }

private:
    shell::ui::CadastroContext m_ctx;
    const platform::crypto::SecretProtector* m_segredos;
    QString m_pasta;
};

} // namespace kiv::registers::estoque::ui
