// The data modules of the main program, created in start-up order and kept for the whole run.
#pragma once

#include "shell/ShellHooks.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"

#include <memory>

namespace kiv::shell {

class DataModules {
public:
    // Creates the modules in order; Tdmgeral connects on creation (it may ask the program to end).
    DataModules(ShellHooks hooks, const QString& programFolder);
    ~DataModules();

    // The order matters: TDMSeparado must exist before Tdmgeral opens its connection.
    std::unique_ptr<TDMSeparado> DMSeparado;
    std::unique_ptr<Tdmgeral> dmgeral;
    std::unique_ptr<TDataModule1> DataModule1;
    std::unique_ptr<TDMExtra> DMExtra;
    std::unique_ptr<TDMFaturamento> DMFaturamento;
    std::unique_ptr<TDMFinanceiro> DMFinanceiro;
    std::unique_ptr<TDMGerenciais> DMGerenciais;
    std::unique_ptr<TDMRelatorios> DMRelatorios;
    std::unique_ptr<TDMTeleMarketing> DMTeleMarketing;
    std::unique_ptr<TDMPix> DMPix;
};

} // namespace kiv::shell
