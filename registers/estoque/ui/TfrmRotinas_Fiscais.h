// "Rotinas Fiscais": the fiscal inventory of a reference date, its corrections, totals, report
// and inventory book file; with its two dialogs.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "registers/estoque/InventarioFiscal.h"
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

class TfrmRotinas_Fiscais_Novo : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmRotinas_Fiscais_Novo(shell::ui::CadastroContext contexto, QWidget* parent = nullptr);
    void btn1Click();
    QComboBox* cbbPreco = nullptr;
    QComboBox* cbbSemEstoque = nullptr;
    QLineEdit* edtData = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;

private:
    shell::ui::CadastroContext m_ctx;
};

class TfrmRotinas_Fiscais_Gera : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmRotinas_Fiscais_Gera(QWidget* parent = nullptr);
    QComboBox* cbbMetodo = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    std::function<void(const QString& metodo)> gera;
};

class TfrmRotinas_Fiscais : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    TfrmRotinas_Fiscais(shell::ui::CadastroContext contexto, QString pastaPrograma, QWidget* parent = nullptr);
    ~TfrmRotinas_Fiscais() override;

    void FormShow();
    void pesquisa(const QDate& referencia);
    void btnPesquisaClick();
    void btn10Click();
    void btnReimprimeClick();
    void btnNovoClick();
    void btnModificarClick();
    void btnExcluir_ItemClick();
    void btnSalvarClick();
    // The output of the dialog: "RELATORIO" previews, "ARQUIVO" writes the book file.
    void geraSaida(const QString& metodo);

    // Hooks for tests and the picture tool: the file name asked ("" cancels) and the preview.
    std::function<QString()> arquivoLivro;
    std::function<void(platform::report::Report&)> mostra;

    QTableWidget* dbgrd1 = nullptr;
    QLabel* lblUltimoProduto = nullptr;
    QPushButton* btnPesquisa = nullptr;
    QPushButton* btn10 = nullptr;
    QPushButton* btnReimprime = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnModificar = nullptr;
    QPushButton* btnExcluir_Item = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnSair = nullptr;
    std::vector<ItemInventario> cdsInventario;
    // The resume point, kept for the run (the data module's ultimo_produto_inventariado).
    static inline QString ultimoProdutoInventariado;
    QDate referencia;

protected:
    void onShow() override { FormShow(); }

private:
    void mostraItens();
    void modoEdicao(bool edicao);
    void leGrade();

    shell::ui::CadastroContext m_ctx;
    QString m_pasta;
    std::vector<int> m_excluidos;
    std::unique_ptr<TfrmRotinas_Fiscais_Novo> m_novo;
    std::unique_ptr<TfrmRotinas_Fiscais_Gera> m_gera;
};

} // namespace kiv::registers::estoque::ui
