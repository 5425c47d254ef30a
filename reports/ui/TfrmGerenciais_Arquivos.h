// "Arquivos": the stock-movement file "REGISTRO K" of a period, written where the user says.
#pragma once

#include "reports/ui/JanelaRelatorio.h"

class QLineEdit;

namespace kiv::reports::ui {

class TfrmGerenciais_Arquivos : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmGerenciais_Arquivos(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                            QWidget* parent = nullptr);

    void btn1Click();
    void btn2Click();   // "Gerar"
    // The save-file dialog; tests hand their own.
    std::function<QString(QWidget* parent)> escolheArquivo;

    QComboBox* cbb1 = nullptr;
    QDateEdit* medt1 = nullptr;
    QDateEdit* medt2 = nullptr;
    QLineEdit* edt1 = nullptr;
    QPushButton* btn1 = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

} // namespace kiv::reports::ui
