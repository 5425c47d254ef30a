// The NFS-e screen's dialogs: the new note, the transmission, the cancellation and the search.
#pragma once

#include "invoicing/nfse/NotasServico.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QButtonGroup;

namespace kiv::platform::db {
class Connection;
class Params;
}

namespace kiv::invoicing::nfse::ui {

class TfrmNFSe;

// "NFSe Novo": a closed service order, a registered customer or a customer typed in.
class TfrmNfse_Novo : public QDialog {
    Q_OBJECT
public:
    TfrmNfse_Novo(TfrmNFSe& tela, QWidget* parent = nullptr);

    void btn3Click();  // "Salvar"
    void btnOSClick();
    void btnclientesClick();
    void edtOSChange();
    [[nodiscard]] const CamposNota& campos() const { return m_campos; }

    QTabWidget* pgc1 = nullptr;
    QLineEdit* edtOS = nullptr;
    QToolButton *btnOS = nullptr, *btnclientes = nullptr;
    QComboBox* dblkcbb3 = nullptr;        // customer
    QLineEdit *edt2 = nullptr, *edt1 = nullptr, *edt3 = nullptr, *edt6 = nullptr, *edt7 = nullptr, *edt4 = nullptr,
              *edt9 = nullptr, *edt11 = nullptr, *edt5 = nullptr, *edt8 = nullptr, *edt10 = nullptr;
    QButtonGroup* rg1 = nullptr;          // "CPF", "CNPJ", "NÃO INFORMADO"
    QComboBox* dblkcbbref_nbs = nullptr;  // the tax profile
    QPushButton *btn3 = nullptr, *btn4 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TfrmNFSe& m_tela;
    CamposNota m_campos;
};

// "Transmite Nfse": sends the note just generated; the RPS number is in lblLote.
class TfrmTransmite_Nfse : public QDialog {
    Q_OBJECT
public:
    TfrmTransmite_Nfse(TfrmNFSe& tela, QWidget* parent = nullptr);
    void btn1Click();

    QLabel *lblErro = nullptr, *lblLote = nullptr;
    QPushButton *btn1 = nullptr, *btn2 = nullptr;

private:
    TfrmNFSe& m_tela;
};

// "NFSe Cancelamento": the justification, and the cancellation event.
class TfrmNfse_Cancelamento : public QDialog {
    Q_OBJECT
public:
    TfrmNfse_Cancelamento(TfrmNFSe& tela, QWidget* parent = nullptr);
    void btn1Click();

    QPlainTextEdit* mmo1 = nullptr;
    QPushButton *btn1 = nullptr, *btn2 = nullptr;

private:
    TfrmNFSe& m_tela;
};

// "Consulta": notes by service order, NFS-e number or customer.
class TfrmNfse_Consulta : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNfse_Consulta(platform::db::Connection& conn, QWidget* parent = nullptr);
    void btnPesquisarClick();
    void btnFiltrarClick();
    [[nodiscard]] int idEscolhido() const;

    QTableWidget* grdNotas = nullptr;
    QTabWidget* pgc = nullptr;
    QLineEdit* edtNum = nullptr;
    QRadioButton *rbOS = nullptr, *rbNfse = nullptr;
    QComboBox* dblkcbb1 = nullptr;
    QPushButton *btnPesquisar = nullptr, *btnFiltrar = nullptr, *btnSelecionar = nullptr, *btnCancelar = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void abre(const QString& sql, const platform::db::Params& p);

    platform::db::Connection& m_conn;
    QList<int> m_ids;
};

} // namespace kiv::invoicing::nfse::ui
