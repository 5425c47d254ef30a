// The boleto list with its filters, the remittance dialog it opens, and the boleto file log.
#pragma once

#include "finance/cobranca/RemessaBoletos.h"
#include "finance/cobranca/ui/ServicosCobranca.h"
#include "platform/ui/BaseWindow.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kiv::finance::cobranca::ui {

class TfrmBoletos;

class TfrmBoleto_Remessa final : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmBoleto_Remessa(ServicosCobranca servicos, TfrmBoletos& lista, QWidget* parent = nullptr);

    void FormShow();
    void btnGerarClick();

    QComboBox* cmbBanco = nullptr;  // "Escolha o banco"
    QPushButton* btnGerar = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    ServicosCobranca m_s;
    TfrmBoletos& m_lista;
    MarcasRemessa m_marcas;  // the remittance's, across its "Gerar" presses
};

class TfrmBoletos final : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmBoletos(ServicosCobranca servicos, QWidget* parent = nullptr);

    void FormShow();
    void btnFiltrarClick();
    void btnGerarArquivoClick();
    // A click on a cell of the "OK" column, or the space bar on the list's current row, ticks or
    // unticks that boleto for the remittance.
    void grdBoletosCellClick(int linha, int coluna);

    [[nodiscard]] QList<LinhaBoleto>& lista() { return m_lista; }

    QGroupBox* grpFiltros = nullptr;
    QCheckBox* chkEmissao = nullptr;      // "Filtrar por emissão"
    QDateEdit* edtEmissaoIni = nullptr;
    QDateEdit* edtEmissaoFim = nullptr;
    QCheckBox* chkVencimento = nullptr;   // "Filtrar por vencimento"
    QDateEdit* edtVencimentoIni = nullptr;
    QDateEdit* edtVencimentoFim = nullptr;
    QComboBox* cmbBoleto = nullptr;       // "Boleto"
    QPushButton* btnFiltrar = nullptr;
    QTableWidget* grdBoletos = nullptr;
    QPushButton* btnGerarArquivo = nullptr;  // "&Gerar Arquivo"
    QPushButton* btnFechar = nullptr;
    TfrmBoleto_Remessa* frmRemessa = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    void mostraLista();
    void alternaLinha(int linha);

    ServicosCobranca m_s;
    QList<LinhaBoleto> m_lista;
};

class TfrmBoleto_Log final : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmBoleto_Log(ServicosCobranca servicos, QWidget* parent = nullptr);

    void FormShow();

    QTableWidget* grdLog = nullptr;
    QPlainTextEdit* memArquivo = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    ServicosCobranca m_s;
    QStringList m_arquivos;
};

} // namespace kiv::finance::cobranca::ui
