// "Localiza NFe": the NF-e files of a folder, filtered by the file name.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "purchasing/custos/ui/ServicosCustos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kiv::purchasing::custos::ui {

class TfrmNf_Entrada_Localiza : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmNf_Entrada_Localiza(ServicosCustos servicos, QWidget* parent = nullptr);

    void btnPesquisarClick();
    void btnCaminhoClick();
    // The "XML" cell of the grid's current row; empty when there is none.
    [[nodiscard]] QString xmlEscolhido() const;

    QLineEdit* edtCaminho;
    QPushButton* btnCaminho;
    QLineEdit* edtFiltro;
    QPushButton* btnPesquisar;
    QTableWidget* grdNotas;
    QPushButton* btnSelecionar;
    QPushButton* btnCancelar;

protected:
    void onShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    ServicosCustos m_s;
};

} // namespace kiv::purchasing::custos::ui
