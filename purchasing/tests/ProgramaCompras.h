// The program's registry and rights on a test database holding one posted supplier invoice.
#pragma once

#include "app/JanelasPrograma.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/ui/MenuJanelas.h"
#include "shell/testing/BancoTeste.h"

#include <memory>

namespace kiv::purchasing::testing {

struct ProgramaCompras {
    shell::testing::BancoTeste banco{QStringLiteral("compras_janela")};
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector{banco.dir.path() + QLatin1Char('/')};
    shell::ui::MenuJanelas janelas;
    std::unique_ptr<programa::ContextoJanelas> contexto;
    // The program's busy overlay, when a test puts one in place.
    shell::ui::TfrmLoading* loading = nullptr;

    ProgramaCompras();
    // Invoice 1234 of supplier 7: two items of products 10 and 11, one instalment, posted
    // ("LIBERADA") with its ledger rows and title.
    void notaPostada();
};

} // namespace kiv::purchasing::testing
