// The receivables screen: filters, the list with its colours and totals, the details tab and the
// buttons that act on the listed titles. The settlement, status, split, e-mail and boleto windows
// read its list `qryContas_Receber` and its current row, and press btnFiltrar when done.
#pragma once

#include "finance/receber/ContasReceberLista.h"
#include "finance/receber/ui/ServicosReceber.h"
#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace kiv::platform::ui {
class DataSource;
class DbGrid;
}

namespace kiv::finance::receber::ui {

class TfrmContas_Receber : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmContas_Receber(ServicosReceber servicos, QWidget* parent = nullptr);
    ~TfrmContas_Receber() override;

    void FormShow();
    void btnFiltrarClick();
    void TodosOsTitulosClick();
    void TitulosEmAbertoClick();
    void btnClienteClick();
    void btnVencidosClick();
    // Title actions.
    void btnClientesClick();
    void btnRecuperaClick();
    void btnEnviarClick();
    void btnObsClick();
    void btnLiquidacaoClick();
    // The settlement window on the list; true when a posting was completed.
    bool liquidaLista(int cliente);
    void btnAltStatusClick();
    void btnDesmembClick();
    void btnBoletoClick();
    void btnRetBoletoClick();
    void btnNovoClick();
    void btnModificarClick();
    void btnExcluirClick();

    // The filters as the controls hold them.
    [[nodiscard]] FiltroContasReceber filtro() const;
    void aplicaFiltro(const FiltroContasReceber& f);
    [[nodiscard]] int idAtual() const;

    platform::db::Query qryContas_Receber;
    platform::db::Query qryModalidades;
    TotaisContasReceber totais;

    QTabWidget* pgcContas = nullptr;
    QComboBox* dblkcbbCliente = nullptr;
    QToolButton* btnCliente = nullptr;
    QComboBox* dblkcbbTipo = nullptr;
    QComboBox* dblkcbbLocalizacao = nullptr;
    QComboBox* dblkcbbOperacao = nullptr;
    QLineEdit* edtTitulo = nullptr;
    QComboBox* cbbBoleto = nullptr;
    QLineEdit* edtNumBanco = nullptr;
    QCheckBox* chkEmissao = nullptr;
    QLineEdit* edtEmissaoIni = nullptr;
    QLineEdit* edtEmissaoFim = nullptr;
    QCheckBox* chkVencimento = nullptr;
    QLineEdit* edtVencimentoIni = nullptr;
    QLineEdit* edtVencimentoFim = nullptr;
    QCheckBox* chkPagamento = nullptr;
    QLineEdit* edtPagamentoIni = nullptr;
    QLineEdit* edtPagamentoFim = nullptr;
    QCheckBox* chkLiquidacao = nullptr;
    QLineEdit* edtLiquidacaoIni = nullptr;
    QLineEdit* edtLiquidacaoFim = nullptr;
    QCheckBox* chkExcluidos = nullptr;
    QCheckBox* chkNaoPagos = nullptr;
    QCheckBox* chkSemBoleto = nullptr;
    QCheckBox* chkDiasAtraso = nullptr;
    QCheckBox* chkMostraNf = nullptr;
    QPushButton* btnFiltrar = nullptr;
    platform::ui::DbGrid* grdContas = nullptr;
    QPlainTextEdit* mmoObs = nullptr;
    QLineEdit* edtTotalVencidos = nullptr;
    QLineEdit* edtTotalAVencer = nullptr;
    QLineEdit* edtTotalCreditos = nullptr;
    QLineEdit* edtTotalGeral = nullptr;
    // Details tab.
    QLabel* lblDetalhes = nullptr;
    platform::ui::DbGrid* grdModalidades = nullptr;

    QToolButton* btnClientes = nullptr;
    QToolButton* btnRecupera = nullptr;
    QToolButton* btnEnviar = nullptr;
    QToolButton* btnVencidos = nullptr;
    QToolButton* btnObs = nullptr;
    QToolButton* btnLiquidacao = nullptr;
    QToolButton* btnAltStatus = nullptr;
    QToolButton* btnDesmemb = nullptr;
    QToolButton* btnBoleto = nullptr;
    QToolButton* btnRetBoleto = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnModificar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnFechar = nullptr;

protected:
    void onShow() override;
    bool onKeyDown(QKeyEvent& event) override;
    void onClose(platform::ui::CloseAction& action) override;

private:
    void buildUi();
    void reabreLookups();
    void mostraDetalhes();
    [[nodiscard]] bool datasValidas();
    [[nodiscard]] bool direito(const char* coluna);
    void alerta(const QString& texto, const QString& titulo = QStringLiteral("Alerta"));
    [[nodiscard]] bool confirma(const QString& texto);
    // Opens another window modally by class; false when this version has none.
    // Hands the list, the current title and its customer to a dialog; the current title.
    int entregaLista(QDialog* w);
    bool abreJanela(const QString& classe);
    // Walks the (filtered) list: every row of customer `cliente`, else `mensagem`; optionally the same boleto status.
    [[nodiscard]] bool lote(int cliente, const QString& mensagem, const QString* boleto = nullptr,
                            const QString& mensagemBoleto = {});
    void filtraLocal(const QString& expressao);
    void tiraFiltroLocal();
    void voltaPara(int id);
    [[nodiscard]] QString texto(const char* campo) const;
    [[nodiscard]] platform::Decimal decimal(const char* campo) const;

    ServicosReceber m_s;
    platform::ui::DataSource* dsContas = nullptr;
    platform::ui::DataSource* dsModalidades = nullptr;
    QDate m_hoje = QDate::currentDate();   // the date of the last rebuild, for the row colours
};

} // namespace kiv::finance::receber::ui
