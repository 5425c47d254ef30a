// "Contas Pagar Desmembramento": replaces open titles of one supplier by a new series.
#pragma once

#include "finance/pagar/ContasPagar.h"
#include "platform/ui/BaseWindow.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kiv::platform::report {
class Report;
}

namespace kiv::finance::pagar::ui {

class TfrmContas_Pagar;

// The caller sets the total with inicia and then shows the window, which runs FormShow through
// onShow. Generating must come before saving, because the instalments are read from the lower
// grid.
class TfrmContas_Pagar_Desmembramento : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmContas_Pagar_Desmembramento(TfrmContas_Pagar& tela, QWidget* parent = nullptr);
    // "Total dos Títulos" as the payables screen sets it before showing.
    void inicia(const Decimal& total);
    void FormShow();
    void alternaOk(int linha);
    void gradeAntigosExit();
    void edtDescontoExit();
    void btnGerarClick();
    void btnGravarClick();
    void relatorio(const QString& fornecedor, const QStringList& agrupados);

    [[nodiscard]] const QList<TituloAgrupado>& antigos() const { return m_antigos; }

    QLineEdit* edtTotal = nullptr;
    QComboBox* dblkcbbTipo = nullptr;
    QComboBox* dblkcbbLocalizacao = nullptr;
    QComboBox* dblkcbbOperacao = nullptr;
    QComboBox* dblkcbbPlano = nullptr;
    QLineEdit* edtParcelas = nullptr;
    QDateEdit* edtEmissao = nullptr;
    QLineEdit* edtDesconto = nullptr;
    QPushButton* btnGerar = nullptr;
    QTableWidget* dbgrdAntigos = nullptr;
    QTableWidget* dbgrdNovos = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    void mostraAntigos();
    void mostraNovos();
    [[nodiscard]] QList<NovaParcela> novos() const;

    // The payables screen owns this window through a unique_ptr, and supplies the connection,
    // dialogs and title list.
    TfrmContas_Pagar& m_tela;
    // Same order as the screen's restrita(), with the user's marks added.
    QList<TituloAgrupado> m_antigos;
    // The instalments as generated; edits made in the grid reach this list only after a successful
    // save.
    QList<NovaParcela> m_novos;
    // Zero when the window was shown with an empty list.
    int m_fornecedor = 0;
    QString m_nomeFornecedor;
    int m_filial = 0;
};

} // namespace kiv::finance::pagar::ui
