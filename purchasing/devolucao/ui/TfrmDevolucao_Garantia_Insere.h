// "Item da Devolução ou Garantia": one product added to the warranty order being edited.
#pragma once

#include "purchasing/devolucao/ui/ServicosDevolucao.h"
#include "platform/ui/BaseWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kiv::purchasing::devolucao::ui {

// A forward declaration is enough, as this header holds just a reference to the class; code that
// calls its members must include its full header.
class TfrmDevolucao_Garantia;

class TfrmDevolucao_Garantia_Insere : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmDevolucao_Garantia_Insere(ServicosDevolucao servicos, TfrmDevolucao_Garantia& tela, QWidget* parent = nullptr);
    void FormShow();
    void limpaProduto();
    void pesquisaProduto();
    void pesquisaChave();
    void btnGravarClick();
    void edt2Exit();
    void edt4Exit();
    void edt9Exit();

    QLineEdit *edt1, *edtProduto, *edtMarca, *edtId_produto, *edtcodigo_marca, *edt3, *edt4, *edt2, *edt9;
    QLabel* lblCaracteres;
    QPlainTextEdit* mmo1;
    QPushButton *btnGravar, *btnCancela, *btnProduto, *btnChave;

protected:
    void onShow() override { FormShow(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool devolucao() const;
    ServicosDevolucao m_s;
    // Held by reference and not owned: the window passed as tela has to outlive this one, and
    // since a reference cannot be rebound, one instance serves one tela for its whole life.
    TfrmDevolucao_Garantia& m_tela;
};

} // namespace kiv::purchasing::devolucao::ui
