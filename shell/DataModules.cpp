#include "shell/DataModules.h"

#include "shell/Gravacao.h"

#include "shell/Globals.h"

namespace kiv::shell {

DataModules::DataModules(ShellHooks hooks, const QString& programFolder)
{
    // The database's messages name the shop's records from the first statement on.
    registraRotulosBanco();
    DMSeparado = std::make_unique<TDMSeparado>();
    dmgeral = std::make_unique<Tdmgeral>(*DMSeparado, std::move(hooks), programFolder);
    dmgeral->DataModuleCreate();
    DataModule1 = std::make_unique<TDataModule1>();
    DMExtra = std::make_unique<TDMExtra>(dmgeral->UniConnection1);
    DMFaturamento = std::make_unique<TDMFaturamento>();
    DMFinanceiro = std::make_unique<TDMFinanceiro>();
    DMGerenciais = std::make_unique<TDMGerenciais>();
    DMRelatorios = std::make_unique<TDMRelatorios>();
    DMTeleMarketing = std::make_unique<TDMTeleMarketing>();
    DMPix = std::make_unique<TDMPix>();
}

DataModules::~DataModules()
{
    // Datasets go before the connections they run on.
    DMExtra.reset();
    dmgeral.reset();
    DMSeparado.reset();
    globals().clear();
}

} // namespace kiv::shell
