// A cheque received in payment, recorded as a receivable title. The caller sets the amount still to
// cover in lblValor (and the customer, document and look-ups), shows it, and reads lblValor back.
#pragma once

#include "finance/receber/TitulosManuais.h"
#include "finance/receber/ui/ControlesReceber.h"
#include "finance/receber/ui/LookupsReceber.h"
#include "finance/receber/ui/ServicosReceber.h"
#include "platform/ui/BaseWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace kiv::finance::receber::ui {

class TfrmCaixa_Cheque : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmCaixa_Cheque(ServicosReceber servicos, QWidget* parent = nullptr);

    // What a caller sets before showing: the amount still to cover, the customer, the issuer's
    // document and the location, type and operation of the title.
    void preparaCaixa(const platform::Decimal& restante, int idCliente, const QString& documento, int localizacao, int tipo,
                      int operacao);
    [[nodiscard]] platform::Decimal restante() const;
    // The database error that closed the last showing (the caller's transaction is lost), or empty.
    [[nodiscard]] const QString& erroGravacao() const { return m_erro; }
    // For a caller that asks before its transaction: "Salvar" checks the cheque and keeps it
    // (chequeColetado) instead of writing it; the caller writes it with gravaCheque later.
    void coletaSemGravar(bool coleta) { m_coleta = coleta; }
    [[nodiscard]] const std::optional<ChequeCaixa>& chequeColetado() const { return m_coletado; }

    void FormShow();
    void btnSalvarClick();
    void btnCancelarClick();
    bool edtCpfCnpjExit();

    QLabel* lblValor = nullptr;
    CamposCheque cheque;
    QLineEdit* edtNumCheque = nullptr;
    QLineEdit* edtEmissao = nullptr;
    QToolButton* btnEmissao = nullptr;
    QLineEdit* edtVencimento = nullptr;
    QToolButton* btnVencimento = nullptr;
    QLineEdit* edtValor = nullptr;
    QLineEdit* edtObs = nullptr;
    QComboBox* dblkcbbTipo = nullptr;
    QComboBox* dblkcbbLocalizacao = nullptr;
    QComboBox* dblkcbbOperacao = nullptr;
    QComboBox* dblkcbbCliente = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void onShow() override;
    bool onKeyDown(QKeyEvent& event) override;

private:
    void buildUi();
    [[nodiscard]] LookupsTitulo lookups() const;
    ServicosReceber m_s;
    bool m_preparado = false;
    QString m_erro;
    bool m_coleta = false;
    std::optional<ChequeCaixa> m_coletado;
};

} // namespace kiv::finance::receber::ui
