// The workshop's small registers over the descriptor-driven register: insurers, service-order
// statuses, warranty messages and the two checklists, each with the rules of its own table.
#pragma once

#include "shell/ui/TfrmCad_Auxiliar.h"

#include <memory>
#include <optional>
#include <span>

namespace kiv::services::ui {

// What one register adds to the descriptor.
struct RegrasOficina {
    const char* campoNome = "nome";
    const char* msgSalvar = "";          // empty name or description at "Gravar"; "" for none
    // Leaving the name: "" messages for no check.
    const char* msgNomeVazio = "";
    const char* msgNomeRepetido = "";
    bool nomeRepetidoVoltaFoco = true;
    // Own deletion: the service orders' column that refers to the row, and the message.
    bool exclusaoPropria = false;
    int usadoPelaOs = -1;                // services::UsadoPelaOs, -1 for none
    const char* msgEmUso = "";
    bool perguntaOkCancelar = false;     // "Deseja realmente deletar?" with OK/Cancel instead of Yes/No
    int nomeUnico = -1;                  // services::NomeUnico, -1 for none
    bool checklist = false;              // "Mostrar Inativos" over `ativo` = "NAO"
    bool reabreAtivosAoFechar = false;   // the shared dataset holds the active rows again once closed
    const char* gravaNoEnterExtra = "";  // a second editor where Enter acts as "Gravar"
};

class TfrmCad_Oficina : public shell::ui::TfrmCad_Auxiliar {
    Q_OBJECT
public:
    TfrmCad_Oficina(const shell::ui::DescritorAuxiliar& descritor, const RegrasOficina& regras,
                    shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow() override;
    void FormClose(platform::ui::CloseAction& action) override;
    void btnSalvarClick() override;
    void btnExcluirClick() override;
    // Leaving the name editor.
    void nomeExit();
    // A click on "Mostrar Inativos" of the checklists.
    void mostraInativosClick();

private:
    void abreChecklist(bool inativos);

    const RegrasOficina& m_regras;
};

// The window of a workshop register class ("TfrmCad_Seguradoras"); throws when unknown.
[[nodiscard]] std::unique_ptr<TfrmCad_Oficina> criaCadastroOficina(const QString& classe,
                                                                   shell::ui::CadastroContext context,
                                                                   QWidget* parent = nullptr);
// The classes criaCadastroOficina makes.
[[nodiscard]] std::span<const char* const> classesCadastrosOficina();

} // namespace kiv::services::ui
