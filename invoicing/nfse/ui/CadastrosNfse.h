// The NFS-e code registers over the descriptor-driven register: municipal tax codes, service-list items, NFS-e
// messages, NBS codes and tax profiles.
#pragma once

#include "shell/ui/TfrmCad_Auxiliar.h"

#include <memory>
#include <span>

namespace kiv::invoicing::nfse::ui {

class TfrmCad_Nfse : public shell::ui::TfrmCad_Auxiliar {
    Q_OBJECT
public:
    TfrmCad_Nfse(const shell::ui::DescritorAuxiliar& descritor, shell::ui::CadastroContext context, QWidget* parent = nullptr);
    // The municipal codes and service-list items refuse a code another row has, before any question.
    void btnSalvarClick() override;
};

// The window of a register class ("TfrmCad_NBS"); throws when unknown.
[[nodiscard]] std::unique_ptr<TfrmCad_Nfse> criaCadastroNfse(const QString& classe, shell::ui::CadastroContext context,
                                                             QWidget* parent = nullptr);
[[nodiscard]] std::span<const char* const> classesCadastrosNfse();
[[nodiscard]] const shell::ui::DescritorAuxiliar& descritorNfse(const QString& classe);

} // namespace kiv::invoicing::nfse::ui
