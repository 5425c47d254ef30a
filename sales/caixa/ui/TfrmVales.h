// The voucher register and the goods-return look-up it uses.
#pragma once

#include "platform/db/MemDataset.h"
#include "platform/db/SqlParams.h"
#include "sales/caixa/ServicosCaixa.h"
#include "sales/caixa/Vales.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace kiv::sales::caixa::ui {

// The 30 most recent goods returns, or those of one order; the chosen row's order and sequence.
class TfrmConsulta_Devolucao_Mercadoria : public QDialog {
public:
    // `consultaPedidos`: the order look-up of the button beside the number box.
    explicit TfrmConsulta_Devolucao_Mercadoria(platform::db::Connection& conn,
                                               std::function<std::optional<int>(QWidget*)> consultaPedidos = {},
                                               QWidget* parent = nullptr);
    void recentes();
    void pesquisa();
    [[nodiscard]] std::optional<std::pair<int, int>> escolhida() const;
    QLineEdit* edtPedido;
    QTableWidget* grdDevolucoes;

private:
    void preenche(const QString& sql, const platform::db::Params& p);
    platform::db::Connection& m_conn;
    std::function<std::optional<int>(QWidget*)> m_consultaPedidos;
};

// The voucher register on the base register window: its edit cycle, navigation and the
// "F0300" rights to insert, change and delete; the voucher rules are those of Vales.h.
class TfrmVales : public shell::ui::TfrmCad_Modelo {
public:
    TfrmVales(shell::ui::CadastroContext contexto, ServicosCaixa servicos, QWidget* parent = nullptr);

    void pesquisar();
    void novo();
    void modificar();
    void liquida();
    void gravar();
    void cancelar();
    void excluir();
    void recupera();
    void imprimir();
    void escolheDevolucao();
    // The search page's customer look-up and the order look-up of "Nº Ped Utilizado".
    void escolheCliente();
    void escolhePedidoUtilizado();

    void FormShow() override;
    void FormClose(platform::ui::CloseAction& action) override;
    bool FormKeyDown(QKeyEvent& event) override;
    bool FormKeyPress(QKeyEvent& event) override;
    void btnNovoClick() override { novo(); }
    void btnModificarClick() override { modificar(); }
    void btnSalvarClick() override { gravar(); }
    void btnCancelaClick() override;
    void btnExcluirClick() override { excluir(); }
    void speedbutton1Click() override;
    // The search runs on "Pesquisar", not while typing.
    void edtPesquisaChange() override {}

    QComboBox* cbb1;
    QComboBox* dblkcbbCliente;   // "Cliente" of the search: empty, or one customer
    QCheckBox* chkExcluidos;
    QLineEdit* edtNumVale;
    QLineEdit* edtDevolucao;
    QLineEdit* edtSequencia;
    QLineEdit* edtCodigo;
    QLineEdit* edtValor;
    QLineEdit* edtData;
    QLineEdit* edtPedidoUtilizado;
    QLineEdit* edtDataUtilizado;
    QLineEdit* edtObs;
    QToolButton* btnLiquida;
    QToolButton* btnRecupera;
    QToolButton* btnImprimir;
    // The listed vouchers as the grid shows them, one row per voucher.
    platform::db::MemDataset qryVales;

private:
    void mostra(const QList<Vale>& vales);
    void mostraAtual();
    [[nodiscard]] std::optional<Vale> atual() const;
    void editando(bool sim, bool soUtilizado = false);
    ServicosCaixa m_s;
    std::optional<ModoVale> m_modo;
    Vale m_edicao;
};

} // namespace kiv::sales::caixa::ui
