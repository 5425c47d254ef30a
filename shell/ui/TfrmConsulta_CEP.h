// Postal-code search in the local table `cep`; the caller takes the current row of qryCep.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
class Edit;
}

namespace kiv::shell {
class Tdmgeral;
}

namespace kiv::shell::ui {

class TfrmConsulta_CEP : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmConsulta_CEP(Tdmgeral& dmgeral, QWidget* parent = nullptr);

    // Opens on the code the record holds (searched at once when it has its eight digits) and on the
    // record's state, else the shop's.
    void preparaBusca(const QString& cep, const QString& uf);
    bool FormKeyPress(QKeyEvent& event);
    void btnPesquisarClick();
    void btnSelecionaClick();

    platform::ui::Edit* edtCep = nullptr;
    QComboBox* cbbUf = nullptr;
    platform::ui::Edit* edtCidade = nullptr;
    platform::ui::Edit* edtEndereco = nullptr;
    QPushButton* btnPesquisar = nullptr;
    QPushButton* btnSeleciona = nullptr;
    // What a search found nothing for, said beside the grid.
    QLabel* lblResultado = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    platform::ui::DataSource* dsCep = nullptr;

protected:
    bool onKeyPress(QKeyEvent& event) override { return FormKeyPress(event); }

private:
    void dizResultado();
    Tdmgeral& m_dmgeral;
};

} // namespace kiv::shell::ui
