// The register report windows: the family of simple lists, customers, birthdays, products and the
// products with CST 00.
#pragma once

#include "reports/RelatoriosCadastros.h"
#include "reports/ui/JanelaRelatorio.h"

// Pointers to these types need no full definition here; the source file includes the Qt headers it
// uses.
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace kiv::reports::ui {

// One window class for a family of registers. The Cadastro given to the constructor decides the
// title, the sort choices, and which optional filters exist.
class TfrmRel_Cadastro : public JanelaRelatorio {
    Q_OBJECT
public:
    // The object name is "frm" plus classe without its first four characters: a class called
    // TfrmRel_X would give frmRel_X. A classe that does not begin with "Tfrm" would lose part of
    // its real name.
    TfrmRel_Cadastro(const Cadastro& c, shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                     QWidget* parent = nullptr);
    // City and UF are created together, or stay null together, according to cidadeUf.
    QLineEdit* edtCidade = nullptr;
    QComboBox* cbbUF = nullptr;
    QComboBox* cbbAtivo = nullptr;
    // Null unless the descriptor sets tipoPessoa.
    QComboBox* cbbTipoPessoa = nullptr;
    // Null when modeloCompleto is empty; filtro() then reports SINTETICO.
    QComboBox* cbbTipo = nullptr;
    QComboBox* cbbOrdem = nullptr;
    QCheckBox* chkData = nullptr;
    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    [[nodiscard]] FiltroCadastro filtro() const;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;

private:
    // Held by value, so aoMostrar() and monta() can consult the descriptor long after the
    // constructor's argument is gone.
    Cadastro m_cadastro;
};

class TfrmRel_Clientes : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Clientes(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                     QWidget* parent = nullptr);
    QComboBox* cbbVendedor = nullptr;
    QComboBox* cbbRepresentante = nullptr;
    QComboBox* cbbSegmento = nullptr;
    // Enabled only while cbbTipo reads FICHA.
    QComboBox* cbbCliente = nullptr;
    QComboBox* cbbAtivo = nullptr;
    QComboBox* cbbOrdem = nullptr;
    QLineEdit* edtCidade = nullptr;
    QComboBox* cbbUF = nullptr;
    QComboBox* cbbTipoCliente = nullptr;
    QComboBox* cbbTipo = nullptr;
    // Mutually exclusive through their common parent; filtro() maps them to
    // FiltroClientes::Limite.
    QRadioButton* rbTodos = nullptr;
    QRadioButton* rbComLimite = nullptr;
    QRadioButton* rbSemLimite = nullptr;
    QCheckBox* chkData = nullptr;
    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    // Leaves fantasia unset; a caller other than monta() must supply it before running the report.
    [[nodiscard]] FiltroClientes filtro() const;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

// The only window here with dates but no check box to ignore them.
class TfrmRel_Aniversariantes : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Aniversariantes(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                            QWidget* parent = nullptr);
    QLineEdit* edtCidade = nullptr;
    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    QComboBox* cbbOrdem = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

class TfrmRel_Produtos : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Produtos(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                     QWidget* parent = nullptr);
    // The three group levels are independent lookups: choosing one does not narrow the others.
    QComboBox* cbbGrupo1 = nullptr;
    QComboBox* cbbGrupo2 = nullptr;
    QComboBox* cbbGrupo3 = nullptr;
    QComboBox* cbbMarca = nullptr;
    QComboBox* cbbFornecedor = nullptr;
    QComboBox* cbbLocalEstoque = nullptr;
    QComboBox* cbbSite = nullptr;
    QComboBox* cbbProducaoPropria = nullptr;
    QComboBox* cbbOrigem = nullptr;
    QComboBox* cbbOrdem = nullptr;
    QComboBox* cbbTipo = nullptr;
    [[nodiscard]] FiltroProdutos filtro() const;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

// Declares no aoMostrar() because there is nothing to prepare.
class TfrmRel_Produtos_CST_00 : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Produtos_CST_00(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                            QWidget* parent = nullptr);

protected:
    [[nodiscard]] Relatorio monta() override;
};

} // namespace kiv::reports::ui
