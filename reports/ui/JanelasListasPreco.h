// "Relatório de Lista de Preços e Produtos" and "Relatório de Lista de Preço".
#pragma once

#include "reports/ListasPreco.h"
#include "reports/ui/JanelaRelatorio.h"

class QRadioButton;
class QSpinBox;

namespace kiv::reports::ui {

// Options dialog for the price list. The constructor creates every widget below with the dialog as
// parent or through the inherited helpers, so the pointers are not for callers to delete.
class TfrmRel_ProdutosCusto : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_ProdutosCusto(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                          QWidget* parent = nullptr);

    // Reads the widgets as they stand now and leaves fantasia unset; monta() fills that in.
    [[nodiscard]] FiltroListaPreco filtro();
    // The register behind a look-up button, then the combo takes the register's current row.
    void abreCadastro(QComboBox* combo);

    // rb1 to rb3 choose the price, rb4 and rb5 gross or net.
    QRadioButton* rb1 = nullptr;
    QRadioButton* rb2 = nullptr;
    QRadioButton* rb3 = nullptr;
    QRadioButton* rb4 = nullptr;
    QRadioButton* rb5 = nullptr;
    // Whole percent from 0 to 999, enabled while rb4 is checked.
    QSpinBox* medt1 = nullptr;
    QComboBox* dblkcbbCODIGO_GRUPO1 = nullptr;
    QComboBox* dblkcbbCODIGO_GRUPO2 = nullptr;
    QComboBox* dblkcbbCODIGO_GRUPO3 = nullptr;
    QComboBox* dblkcbbMarca = nullptr;
    QComboBox* cbb1 = nullptr;
    QRadioButton* rb6 = nullptr;
    QRadioButton* rb7 = nullptr;
    QRadioButton* rb8 = nullptr;
    QRadioButton* rb9 = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;

private:
    // Also refills group 3, so callers need not do it themselves.
    void carregaGrupo2();
    void carregaGrupo3();
};

// Dialog without options of its own.
class TfrmRel_Lista_Preco : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Lista_Preco(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                        QWidget* parent = nullptr);

protected:
    [[nodiscard]] Relatorio monta() override;
};

} // namespace kiv::reports::ui
