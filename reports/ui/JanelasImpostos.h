// The tax report windows: invoices by PIS/COFINS or ICMS CST, by NCM, monophasic sales, and the
// products of tax situation "00".
#pragma once

#include "reports/ImpostosNotas.h"
#include "reports/ui/JanelaRelatorio.h"

// Needed only for the pointer members below, so the full headers stay in the source file.
class QLineEdit;
class QRadioButton;

namespace kiv::reports::ui {

// The two CST windows: the same report on another CST column.
class JanelaCst : public JanelaRelatorio {
    Q_OBJECT
public:
    // objeto and titulo come from the subclass, and nothing has a default, so each subclass must
    // state all of them.
    JanelaCst(CstNota cst, shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading, const QString& objeto,
              const QString& titulo, QWidget* parent);

    // Set to today in the constructor only; aoMostrar() leaves them alone.
    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;

private:
    // Fixed at construction, because the form's labels are chosen from the same value; changing it
    // later would leave them describing the other report.
    CstNota m_cst;
};

// Adds nothing but its constructor, which selects CstNota::PisCofins; fields and behaviour come
// from JanelaCst.
class TfrmNF_CST_Piscofins : public JanelaCst {
    Q_OBJECT
public:
    TfrmNF_CST_Piscofins(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                         QWidget* parent = nullptr);
};

// The ICMS counterpart, selecting CstNota::Icms.
class TfrmRel_NF_CST_ICM : public JanelaCst {
    Q_OBJECT
public:
    TfrmRel_NF_CST_ICM(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                       QWidget* parent = nullptr);
};

class TfrmRel_Notas_Emitidas_NCM : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Notas_Emitidas_NCM(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                               QWidget* parent = nullptr);

    QDateEdit* Mdt1 = nullptr;
    QDateEdit* Mdt2 = nullptr;
    // Exactly one of the three is meant to be checked; aoMostrar() starts from rbEmitidas.
    QRadioButton* rbEmitidas = nullptr;
    QRadioButton* rbCanceladas = nullptr;
    QRadioButton* rbAmbas = nullptr;
    QComboBox* cbbTipo = nullptr;
    // Accepts digits and commas, at most eight characters, and may be empty.
    QLineEdit* edtNcm = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

// The period and the CST return to their defaults each time aoMostrar() runs, unlike the windows
// derived from JanelaCst.
class TfrmRel_Fat_Produtos_Monofasicos : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_Fat_Produtos_Monofasicos(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                                     QWidget* parent = nullptr);

    QDateEdit* Mdt1 = nullptr;
    QDateEdit* Mdt2 = nullptr;
    // A list that also takes typed codes; its text is what reaches the report.
    QComboBox* cbbCst = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

// Has no period: the ICMS rate is the single criterion, and it may be left blank.
class TfrmProdutos_cst_00_icm_0 : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmProdutos_cst_00_icm_0(shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
                              QWidget* parent = nullptr);

    // Filled by aoMostrar(), not by the constructor, so it has no rates to offer before that call.
    QComboBox* dblkcbbIcminterno = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;
};

} // namespace kiv::reports::ui
