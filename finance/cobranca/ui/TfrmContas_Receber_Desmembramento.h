// Regrouping of the receivables screen's listed titles of one customer into new instalments.
#pragma once

#include "finance/cobranca/DesmembramentoTitulos.h"
#include "finance/cobranca/ui/ServicosCobranca.h"
#include "platform/ui/BaseWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace kiv::finance::cobranca::ui {

// Before showing it, the opener must attach the title ids, kPropCliente and kPropNomeCliente to
// the window, as they are read from there and not passed to the constructor.
class TfrmContas_Receber_Desmembramento final : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmContas_Receber_Desmembramento(ServicosCobranca servicos, QWidget* parent = nullptr);

    void FormShow();
    void grdAntigosCellClick(int linha, int coluna);
    void btnGerarClick();
    void btnSalvarClick();
    // Must be called after any change to the marks in m_antigos; changes to the discount text
    // trigger it by signal.
    void calculaTotais();

    QTableWidget* grdAntigos = nullptr;
    QTableWidget* grdNovos = nullptr;
    QLineEdit* edtTotal = nullptr;      // "Total dos Títulos"
    QLineEdit* edtDesconto = nullptr;   // "Desconto"
    QLineEdit* edtLiquido = nullptr;    // "Total Liq."
    QLineEdit* edtEmissao = nullptr;    // "Data Emissão"
    QComboBox* cmbCondicao = nullptr;   // "Prazo de Parcelamento"
    QComboBox* cmbTipo = nullptr;       // "Tipo de Título"
    QComboBox* cmbLocalizacao = nullptr;  // "Localização"
    QComboBox* cmbOperacao = nullptr;   // "Operação"
    QPushButton* btnGerar = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    // One listed title, at the same index as its row in grdAntigos.
    struct Antigo {
        // "SIM" or "NAO", written without the tilde; only "SIM" counts in the totals and in the
        // save.
        QString ok;
        int id = 0;
        QString titulo, cliente;
        QDate emissao, vencimento;
        platform::Decimal valor;
    };
    void carregaListas();
    void leNovos();
    // Returns zero on unparseable text, so pass ok wherever that differs from a typed zero.
    [[nodiscard]] platform::Decimal numero(const QLineEdit* e, bool* ok = nullptr) const;
    QToolButton* botaoCadastro(const char* nome, const QString& classe, QComboBox* combo);

    ServicosCobranca m_s;
    QList<Antigo> m_antigos;
    // Filled by btnGerarClick and brought up to date from the grid by leNovos just before saving.
    QList<NovaParcela> m_novos;
};

} // namespace kiv::finance::cobranca::ui
