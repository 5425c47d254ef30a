// "Devolução ICMS/ ST": an adjustment NF-e that carries only a tax amount: an ICMS-ST refund to a supplier, built
// from a warranty record made for it, or an ICMS credit or debit addressed to the company itself, built from an
// order made for it; then handed to the NF-e transmission window.
#pragma once

#include "invoicing/telas/ui/JanelasFerramentasNF.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kiv::invoicing::telas::ui {

class TfrmNF_Saida_Devolucao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNF_Saida_Devolucao(ServicosFerramentasNF s, QWidget* parent = nullptr);

    void btnGerarClick();
    void alternaTipo();

    // The outgoing-invoice screen's presence selector text, set by that screen before showing the window.
    QString indpres = QStringLiteral("1");
    // The invoice written by the last "Gerar", 0 when none.
    int idNfSaida = 0;

    QRadioButton* rbIcmsSt = nullptr;
    QRadioButton* rbIcms = nullptr;
    QLineEdit* edtBase = nullptr;
    QLineEdit* edtValor = nullptr;
    QPlainTextEdit* mmoObs = nullptr;
    QComboBox* cbbMensagem = nullptr;
    QGroupBox* gbFornecedor = nullptr;
    QComboBox* cbbFornecedor = nullptr;
    QPushButton* btnConsultaFornecedor = nullptr;
    QGroupBox* gbIcms = nullptr;
    QComboBox* cbbTipo = nullptr;
    QLineEdit* edtData = nullptr;
    QPushButton* btnGerar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void formataValor(QLineEdit* campo);
    [[nodiscard]] bool gera();

    ServicosFerramentasNF m_s;
};

} // namespace kiv::invoicing::telas::ui
