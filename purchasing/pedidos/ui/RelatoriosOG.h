// The warranty-order report windows: orders pending or received (analytic or summary) and the
// products still out under warranty. Each holds its own templates, compiled into the program.
#pragma once

#include "platform/report/ReportTemplate.h"
#include "platform/ui/BaseWindow.h"
#include "purchasing/pedidos/RelatoriosGarantia.h"
#include "purchasing/pedidos/ui/ServicosPedidos.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <initializer_list>
#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace kiv::platform::report {
class Report;
}
namespace kiv::platform::ui {
class DbLookupComboBox;
class Edit;
} // namespace kiv::platform::ui

namespace kiv::purchasing::pedidos::ui {

namespace og {

// A template the program holds ("og_pendentes_analitico" ...).
[[nodiscard]] platform::report::ReportTemplate modelo(const QString& nome);
// The number-format rule: a known company mask sets the format of those objects, and it stays.
void aplicaMascara(platform::report::ReportTemplate& t, const QString& mascara, std::initializer_list<const char*> objetos);
// A day/month/year box, empty as "  /  /    ".
[[nodiscard]] platform::ui::Edit* caixaData(QWidget* pai, const char* nome);
// Whether the box holds something that is not a date (an empty box is not checked here).
[[nodiscard]] bool dataInvalida(const platform::ui::Edit* caixa);
// On leaving a date box: its refusal naming it by `campo`, and the focus back in the box, when its date cannot be read.
void confereData(platform::ui::Edit* caixa, const QString& campo, platform::ui::DialogService& dialogs);
// Company trade name and masks from the main data module's company record.
struct Empresa {
    QString fantasia;
    QString mascaraQtd;
    QString mascaraValor;
};
[[nodiscard]] Empresa empresa(shell::Tdmgeral& dm);
// Company, title (widening to its text) and, when given, the period line; hidden otherwise.
void cabecalho(platform::report::Report& r, const QString& fantasia, const QString& titulo, const QString& memoPeriodo,
               const std::optional<QString>& periodo);

} // namespace og

// The two order windows share their controls; the date boxes keep each window's own names.
class JanelaOrdensOG : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    void FormShow();
    void btn3Click(); // "Visualizar"
    void btn4Click(); // "Cancelar"
    void btn9Click(); // calendar of the start box
    void SpeedButton1Click();
    void btnClientesClick();

    QCheckBox* chk1 = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbCODIGO_FORNECEDOR = nullptr;
    QPushButton* btnClientes = nullptr;
    QComboBox* cbb1 = nullptr;
    QPushButton* btn9 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* btn3 = nullptr;
    QPushButton* btn4 = nullptr;

protected:
    JanelaOrdensOG(ServicosPedidos servicos, shell::ui::CadastroContext contexto, SituacaoOG situacao, const char* classe,
                   const QString& titulo, const char* nomeInicio, const char* nomeFim, QWidget* parent);
    void onShow() override { FormShow(); }

    platform::ui::Edit* m_inicio = nullptr;
    platform::ui::Edit* m_fim = nullptr;
    ServicosPedidos m_s;
    shell::ui::CadastroContext m_ctx;

private:
    SituacaoOG m_situacao;
    platform::report::ReportTemplate m_frxReport1; // "ANALITICO"
    platform::report::ReportTemplate m_frxReport2; // "RESUMO"
};

class TfrmRel_OG_Pendentes final : public JanelaOrdensOG {
    Q_OBJECT
public:
    explicit TfrmRel_OG_Pendentes(ServicosPedidos servicos, shell::ui::CadastroContext contexto, QWidget* parent = nullptr);

    void MEDDataInicioExit();
    void MEDDataFimExit();

    platform::ui::Edit* MEDDataInicio = nullptr;
    platform::ui::Edit* MEDDataFim = nullptr;
};

class TfrmRel_OG_Recebidas final : public JanelaOrdensOG {
    Q_OBJECT
public:
    explicit TfrmRel_OG_Recebidas(ServicosPedidos servicos, shell::ui::CadastroContext contexto, QWidget* parent = nullptr);

    platform::ui::Edit* dtp1 = nullptr;
    platform::ui::Edit* dtp2 = nullptr;
};

} // namespace kiv::purchasing::pedidos::ui
