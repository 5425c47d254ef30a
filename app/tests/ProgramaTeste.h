// The program set up as app/main.cpp sets it up, on a test database where user 1 holds every code: the
// registry of every window over the fake dialogs. The program's tests and the documentation pictures
// share it.
#pragma once

#include "app/JanelasPrograma.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/MenuJanelas.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace kiv::programa::testing {

struct ProgramaTeste {
    // `prepara` fills the database before the windows are registered.
    explicit ProgramaTeste(const QString& nomeBanco, const std::function<void(shell::testing::BancoTeste&)>& prepara = {});
    ~ProgramaTeste();
    ProgramaTeste(const ProgramaTeste&) = delete;
    ProgramaTeste& operator=(const ProgramaTeste&) = delete;

    shell::testing::BancoTeste banco;
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector;
    shell::ui::MenuJanelas janelas;
    // The errors the windows did not handle.
    QStringList erros;
    std::unique_ptr<ContextoJanelas> contexto;
    // What the program runs after each login.
    std::function<void()> aposLogin;
};

} // namespace kiv::programa::testing
