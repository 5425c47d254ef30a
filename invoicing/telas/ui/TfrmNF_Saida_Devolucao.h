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

struct AjusteIcms {
    QString base;    // "Base", ICMS-ST only
    QString valor;   // "Valor"
    QString obs;     // "OBS"
    QString indpres; // the outgoing-invoice screen's presence
    int idUsuario = 0;
    int tpamb = 2;   // the NF-e environment's index + 1
    QDate hoje;      // the workstation's date
    QDate data;      // "Data", ICMS only
    bool credito = true;
};

// The invoice rows of each variant, in the caller's transaction; the new `id_nf_saida`. A base or amount that is not
// a number throws.
[[nodiscard]] int nfe_icms(platform::db::Connection& conn, int numPedido, const AjusteIcms& a);
[[nodiscard]] int nfe_icms_st(platform::db::Connection& conn, int idGarantia, const AjusteIcms& a);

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
