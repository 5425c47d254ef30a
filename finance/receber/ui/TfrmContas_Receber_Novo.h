// New receivable titles typed by hand, one or a run of monthly instalments, as titles or cheques,
// and the window that shows the instalments before they are stored.
#pragma once

#include "finance/receber/TitulosManuais.h"
#include "finance/receber/ui/ControlesReceber.h"
#include "finance/receber/ui/LookupsReceber.h"
#include "finance/receber/ui/ServicosReceber.h"
#include "platform/ui/BaseWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace kiv::finance::receber::ui {

class TfrmContas_Receber_Novo_Titulos : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmContas_Receber_Novo_Titulos(ServicosReceber servicos, QWidget* parent = nullptr);

    // The instalments to check; `idCliente` and `tipo` for the look-up of existing titles.
    void mostra(const QList<Parcela>& parcelas, int idCliente, int tipo, const QString& mascara);
    [[nodiscard]] QList<Parcela> parcelas() const;
    void btnGravarClick();
    void btnCancelaClick();

    QTableWidget* grdTitulos = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnCancela = nullptr;

protected:
    // Esc closes it; only "&Gravar" hands the instalments on.
    bool onKeyDown(QKeyEvent& event) override;

private:
    ServicosReceber m_s;
    QList<Parcela> m_parcelas;
    int m_idCliente = 0;
    int m_tipo = 0;
};

class TfrmContas_Receber_Novo : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmContas_Receber_Novo(ServicosReceber servicos, QWidget* parent = nullptr);

    void FormShow();
    void btnSalvarClick();
    void btnCancelarClick();
    void dblkcbbClienteExit();
    void edtValorExit();
    void edtCpfCnpjEnter();
    // False when the document is refused (the focus stays there).
    bool edtCpfCnpjExit();
    void mmoObsExit();
    void tipoEntradaChange();

    [[nodiscard]] TituloReceber titulo() const;

    QRadioButton* rbTitulo = nullptr;
    QRadioButton* rbCheque = nullptr;
    QLineEdit* edtParcelas = nullptr;
    QTabWidget* pgcNovo = nullptr;
    QWidget* tsDados = nullptr;
    QWidget* tsCheque = nullptr;
    QComboBox* dblkcbbCliente = nullptr;
    QToolButton* btnCliente = nullptr;
    QLineEdit* edtTitulo = nullptr;
    QLineEdit* edtEmissao = nullptr;
    QToolButton* btnEmissao = nullptr;
    QLineEdit* edtVencimento = nullptr;
    QToolButton* btnVencimento = nullptr;
    QLineEdit* edtValor = nullptr;
    QComboBox* dblkcbbLocalizacao = nullptr;
    QToolButton* btnLocalizacao = nullptr;
    QComboBox* dblkcbbTipo = nullptr;
    QToolButton* btnTipo = nullptr;
    QComboBox* dblkcbbOperacao = nullptr;
    QToolButton* btnOperacao = nullptr;
    QPlainTextEdit* mmoObs = nullptr;
    CamposCheque cheque;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void onShow() override;
    bool onKeyDown(QKeyEvent& event) override;

private:
    void buildUi();
    void mostraCampo(const QString& nome);
    [[nodiscard]] LookupsTitulo lookups() const;

    ServicosReceber m_s;
    TfrmContas_Receber_Novo_Titulos* m_titulos = nullptr;
};

} // namespace kiv::finance::receber::ui
