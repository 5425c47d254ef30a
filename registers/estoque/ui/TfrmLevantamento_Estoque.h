// "Levantamento de estoque": the count document with its typed quantities and its posting;
// "Novo" makes a new document from the chosen filters.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "registers/estoque/LevantamentoEstoque.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kiv::platform::report {
class Report;
}

namespace kiv::registers::estoque::ui {

class TfrmLevantamento_Estoque;

class TfrmLevantamento_Estoque_novo : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmLevantamento_Estoque_novo(shell::ui::CadastroContext contexto, TfrmLevantamento_Estoque& levantamento,
                                  QWidget* parent = nullptr);
    void FormShow();
    void btn3Click();   // "Gera"

    QComboBox* dblkcbbGrupo1 = nullptr;
    QComboBox* dblkcbbGrupo2 = nullptr;
    QComboBox* dblkcbbGrupo3 = nullptr;
    QComboBox* dblkcbbMarca = nullptr;
    QComboBox* dblkcbbFornecedor = nullptr;
    QComboBox* cbbLocal = nullptr;
    QComboBox* cbbMostraEstoque = nullptr;
    QPushButton* btn3 = nullptr;
    QPushButton* btn4 = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    shell::ui::CadastroContext m_ctx;
    TfrmLevantamento_Estoque& m_levantamento;
};

class TfrmLevantamento_Estoque : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmLevantamento_Estoque(shell::ui::CadastroContext contexto, QString pastaPrograma, QWidget* parent = nullptr);
    ~TfrmLevantamento_Estoque() override;

    void FormShow();
    void carrega(int codigo);
    void btnPesquisaClick();
    void btnNovoClick();
    void btnModificarClick();
    void btnSalvarClick();
    void btnCancelaClick();
    void btnExcluirClick();
    void btnImprimeClick();

    std::function<void(platform::report::Report&)> mostra;
    bool mostraEstoque = false;   // the new-count dialog's "Mostra Estoque" as it last stood

    QLabel* lblDocumento = nullptr;
    QLabel* lblAtualizado = nullptr;
    QLineEdit* edtCodEntrada = nullptr;
    QLineEdit* edtTipoEntrada = nullptr;
    QLineEdit* edtCodSaida = nullptr;
    QLineEdit* edtTipoSaida = nullptr;
    QTableWidget* dbgrd1 = nullptr;
    QPushButton* btnPesquisa = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnModificar = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancela = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnImprime = nullptr;
    QPushButton* btn8 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* btnSair = nullptr;
    int documento = 0;

protected:
    void onShow() override { FormShow(); }

private:
    void botoesEdicao(bool edicao);
    void escolheMovimento(QLineEdit* codigo, QLineEdit* tipo);

    shell::ui::CadastroContext m_ctx;
    QString m_pasta;
    std::vector<int> m_ids;
    bool m_atualizado = false;
    std::unique_ptr<TfrmLevantamento_Estoque_novo> m_novo;
};

} // namespace kiv::registers::estoque::ui
