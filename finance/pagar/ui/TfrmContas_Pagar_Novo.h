// The payables entry windows: "Contas Pagar Novo" (one title or monthly instalments, with the
// instalment window "Contas Pagar"), "Contas Pagar Editar" (a title not yet paid) and
// "Nova despesa" (an expense recorded as a title already paid).
#pragma once

#include "finance/pagar/ContasPagar.h"
#include "platform/ui/BaseWindow.h"

#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kiv::finance::pagar::ui {

class TfrmContas_Pagar;

// The look-ups and fields the three windows share.
class JanelaTituloPagar : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    JanelaTituloPagar(TfrmContas_Pagar& tela, const char* objeto, const QString& titulo, QWidget* parent);

    QComboBox* dblkcbbFornecedor = nullptr;
    QComboBox* dblkcbbTipo = nullptr;
    QLineEdit* edtTitulo = nullptr;
    QLineEdit* edtValor = nullptr;
    QComboBox* dblkcbbLocalizacao = nullptr;
    QComboBox* dblkcbbOperacao = nullptr;
    QComboBox* dblkcbbPlano = nullptr;
    QPlainTextEdit* mmoObs = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;

    // The small button beside a look-up: the register of that table (or the supplier search);
    // when it closes, the look-up takes the code its list stands on.
    QWidget* comCadastro(QComboBox* combo, const char* botao, const QString& classe);

protected:
    void recarregaListas(bool semContasMestras);
    // What a register's closing does besides: the new-title window reloads its lists.
    bool m_recarregaAposCadastro = false;
    bool m_semContasMestras = true;
    void alerta(const QString& texto);
    [[nodiscard]] QString mascara() const;
    void saiValor();
    TfrmContas_Pagar& m_tela;
};

class TfrmContas_Pagar_Novo_Titulos;

class TfrmContas_Pagar_Novo : public JanelaTituloPagar {
    Q_OBJECT
public:
    TfrmContas_Pagar_Novo(TfrmContas_Pagar& tela, QWidget* parent = nullptr);
    ~TfrmContas_Pagar_Novo() override;
    void FormShow();
    void btnSalvarClick();
    void fornecedorExit();

    QDateEdit* edtEmissao = nullptr;
    QDateEdit* edtVencimento = nullptr;
    QLineEdit* edtParcelas = nullptr;
    TfrmContas_Pagar_Novo_Titulos& parcelas();

protected:
    void onShow() override { FormShow(); }

private:
    std::unique_ptr<TfrmContas_Pagar_Novo_Titulos> m_parcelas;
};

// "Contas Pagar": the instalments of a new series, editable before they are saved.
class TfrmContas_Pagar_Novo_Titulos : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmContas_Pagar_Novo_Titulos(TfrmContas_Pagar& tela, QWidget* parent = nullptr);
    void carrega(const QList<Parcela>& parcelas, int fornecedor, int tipo);
    // The series as edited; empty after "&Cancela" (nothing is saved).
    [[nodiscard]] QList<Parcela> parcelas() const;
    void btnGravarClick();
    void btnCancelaClick();

    QTableWidget* dbgrd1 = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnCancela = nullptr;

private:
    TfrmContas_Pagar& m_tela;
    int m_fornecedor = 0;
    int m_tipo = 0;
    bool m_cancelado = false;
};

class TfrmContas_Pagar_Editar : public JanelaTituloPagar {
    Q_OBJECT
public:
    TfrmContas_Pagar_Editar(TfrmContas_Pagar& tela, QWidget* parent = nullptr);
    // The title to change, as the payables screen loads it.
    void carrega(int id);
    void FormShow();
    void btnSalvarClick();

    QDateEdit* edtEmissao = nullptr;
    QDateEdit* edtVencimento = nullptr;
    QLineEdit* edtStatus = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    int m_id = 0;
    int m_fornecedor = 0;
    int m_tipo = 0;
    QString m_titulo;
    QVariant m_local, m_operacao, m_plano;
};

class TfrmContas_Pagar_Nova_despesa : public JanelaTituloPagar {
    Q_OBJECT
public:
    TfrmContas_Pagar_Nova_despesa(TfrmContas_Pagar& tela, QWidget* parent = nullptr);
    void FormShow();
    void btnSalvarClick();

    QDateEdit* edtLancamento = nullptr;

protected:
    void onShow() override { FormShow(); }
};

} // namespace kiv::finance::pagar::ui
