// "Análise de custos": new unit costs of an incoming invoice's items and the prices they propose,
// adjusted in the grid and written to the stock rows.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "purchasing/custos/AnaliseCustos.h"
#include "purchasing/custos/ui/ServicosCustos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

namespace kiv::purchasing::custos::ui {

class TfrmAnalisa_Custas : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmAnalisa_Custas(ServicosCustos servicos, QWidget* parent = nullptr);

    // The grid's columns, in order.
    enum Coluna {
        cCodigo, cDescricao, cMarca, cQtde, cEstoque, cPreco_Unitario, cCusto_Medio, cCusto_Atual, cCusto_Novo,
        cMarkup_Varejo, cPreco_Varejo, cPreco_Sugerido_Varejo, cDesconto_Varejo, cPreco_Liquido_Varejo,
        cMarkup_Liquido_Varejo, cPreco_Atacado, cMarkup_Atacado, cPreco_Sugerido_Atacado, cDesconto_Atacado,
        cPreco_Liquido_Atacado, cMarkup_Atacado_Liquido, cPreco_Site, cMarkup_Site, cPreco_Sugerido_Site,
        cDesconto_Site, cPreco_Liquido_Site, cMarkup_Site_Liquido, cFrete, cSeguro, cDespesas_Acessorias,
        cSubst_Tributaria, cIpi, cFrete_Ipi, kColunas
    };

    // What "Análise/C" of the incoming-invoice window fills in before showing the screen (also taken
    // from the properties "numero_nf", "data_emissao" and "id_fornecedor" when it shows).
    void preenche(const QString& numero, const QDate& data, int fornecedor);
    // Set by the incoming-invoice window: marks the invoice analysed through its own record when
    // it is showing that invoice (true), so the window shows the change.
    std::function<bool(int idNfEntrada, const QDate& data, const QTime& hora)> marcaNotaAberta;

    void btnBuscarClick();
    void btnAtualizarClick();
    void btnRelatorioClick();
    void btnRecalcClick();
    void btnCancelaClick();
    void cbbPreco_VisivelChange();
    [[nodiscard]] bool edicaoHabilitada() const { return m_edicao; }
    [[nodiscard]] const QList<LinhaAnalise>& linhas() const { return m_linhas; }
    // An edit of a grid cell, as typing it does.
    void editaCelula(int linha, int coluna, const QString& texto);

    QLineEdit* edtNumero_Nf;
    QComboBox* cbbFornecedor;
    QPushButton* btnFornecedor;
    QLineEdit* edtData_Movimento;
    QComboBox* cbbPreco_Visivel;
    QTableWidget* grdAnalise;
    QPushButton* btnBuscar;
    QPushButton* btnAtualizar;
    QPushButton* btnRelatorio;
    QPushButton* btnRecalc;
    QPushButton* btnCancela;
    QPushButton* btnFechar;

protected:
    void onShow() override;
    bool onKeyDown(QKeyEvent& event) override;

private:
    void habilitaEdicao(bool sim);
    void mostraLinhas();
    void mostraLinha(int i);
    void esvazia();
    ServicosCustos m_s;
    QList<LinhaAnalise> m_linhas;
    int m_idNfEntrada = 0;
    bool m_edicao = false;
    bool m_mostrando = false;
    QString m_mascaraValor;
    QString m_mascaraQtd;
};

} // namespace kiv::purchasing::custos::ui
