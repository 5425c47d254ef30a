// "Manutenção de Precos": a filtered list of active stock rows whose prices, markups, discounts,
// quantities and dimensions are corrected in place and saved together.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "registers/estoque/ManutencaoPrecos.h"
#include "shell/ui/TfrmCad_Modelo.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kiv::registers::estoque::ui {

class TfrmManutencao_Precos_Ajuste;

class TfrmManutencao_Precos : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmManutencao_Precos(shell::ui::CadastroContext contexto, QWidget* parent = nullptr);
    ~TfrmManutencao_Precos() override;

    void FormShow();
    void btn3Click();          // "Visualizar"
    void btn2Click();          // "Gravar"
    void btnHistoricoClick();  // "Ajustar preço"
    void btnCadastro1Click();  // "Cadastro"
    void limpaFiltros();       // F9
    void ordenaPorColuna(int coluna);   // a click on a column title

    // The list and its rules; the adjustment dialog works on it.
    ListaPrecos cdsProdutos;
    // Shows the list again after the adjustment dialog changed it.
    void mostraLista();

    QComboBox* dblkcbbCODIGO_GRUPO1 = nullptr;
    QComboBox* dblkcbbCODIGO_GRUPO2 = nullptr;
    QComboBox* dblkcbbCODIGO_GRUPO3 = nullptr;
    QComboBox* dblkcbbMarca = nullptr;
    QComboBox* cbb1 = nullptr;
    QLineEdit* edt1 = nullptr;
    QRadioButton* rb1 = nullptr;
    QRadioButton* rb2 = nullptr;
    QLineEdit* edtCod_Fornecedor = nullptr;
    QLineEdit* Edit1 = nullptr;
    QComboBox* cbb3 = nullptr;
    QComboBox* cbb5 = nullptr;
    QComboBox* cbb4 = nullptr;
    QComboBox* cbb2 = nullptr;
    QLineEdit* edtDisposicao = nullptr;
    QTableWidget* dbgrd1 = nullptr;
    QPushButton* btn3 = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btnHistorico = nullptr;
    QPushButton* btnCadastro1 = nullptr;
    QPushButton* btn4 = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    struct Coluna {
        QString campo;
        QString titulo;
        int largura = 80;
        QString mascara;
    };
    [[nodiscard]] FiltroPrecos filtro() const;
    void carregaColunas();
    void celulaEditada(int linha, int coluna);
    [[nodiscard]] QString texto(const LinhaPreco& l, const Coluna& c) const;

    shell::ui::CadastroContext m_ctx;
    std::vector<Coluna> m_colunas;
    FiltroPrecos m_ultimoFiltro;
    bool m_preenchendo = false;
    QString m_ordemCampo;
    bool m_ordemDescendente = false;
    std::unique_ptr<TfrmManutencao_Precos_Ajuste> m_ajuste;
};

} // namespace kiv::registers::estoque::ui
