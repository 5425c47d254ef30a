// The service-order report windows: one class, fourteen definitions. Each gathers its filters, runs
// its report and previews it; the look-up buttons take the row chosen in the registers' look-ups.
#pragma once

#include "reports/RelatoriosOs.h"
#include "reports/ui/JanelaRelatorio.h"

class QLineEdit;
class QRadioButton;

namespace kiv::reports::ui {

class TfrmRel_OS : public JanelaRelatorio {
    Q_OBJECT
public:
    TfrmRel_OS(RelatorioOs tipo, shell::ui::CadastroContext ctx, QString pastaPrograma, shell::ui::TfrmLoading* loading = nullptr,
               QWidget* parent = nullptr);

    [[nodiscard]] const DefinicaoOs& definicao() const { return m_def; }
    [[nodiscard]] FiltroOs filtro() const;
    void executa();

    QDateEdit* dtp1 = nullptr;
    QDateEdit* dtp2 = nullptr;
    QRadioButton* rb1 = nullptr;
    QRadioButton* rb2 = nullptr;
    QComboBox* cbb4 = nullptr;   // status
    QComboBox* cbb1 = nullptr;   // layout
    QComboBox* cbb3 = nullptr;   // "Imp. Eventos"
    QComboBox* cbbMateriais_Consumo = nullptr;
    // Customer and seller; in the technician report the service and the technician.
    QComboBox* dblkcbbCODIGO_CLIENTE = nullptr;
    QComboBox* dblkcbbCODIGO_VENDEDOR = nullptr;
    QComboBox* dblkcbbPlaca = nullptr;
    QComboBox* dblkcbbSERVICO = nullptr;
    QComboBox* dblkcbb1 = nullptr;   // service group
    QLineEdit* edt1 = nullptr;       // "Margem (%)"
    QPushButton* btnClientes = nullptr;
    QPushButton* btnVendedores = nullptr;
    QPushButton* btnPlaca = nullptr;
    QPushButton* btnServicos = nullptr;
    QPushButton* btnTecnicos = nullptr;

protected:
    void aoMostrar() override;
    [[nodiscard]] Relatorio monta() override;

private:
    void refazStatus();
    QPushButton* busca(const char* nome);
    void escolhe(QComboBox* combo, const std::optional<int>& chave);

    const DefinicaoOs& m_def;
    QString m_pastaOs;
    shell::ui::TfrmLoading* m_aguarde = nullptr;
};

} // namespace kiv::reports::ui
