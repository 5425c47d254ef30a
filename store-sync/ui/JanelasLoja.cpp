#include "store-sync/ui/JanelasLoja.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "shell/Tdmgeral.h"
#include "store-sync/ClienteLoja.h"
#include "store-sync/ui/TfrmSincronizacao_Resumo.h"
#include "store-sync/ui/TfrmVarnel.h"

namespace kiv::store_sync::ui {

void registraJanelasLoja(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto)
{
    registra(QStringLiteral("TfrmVarnel"), [contexto] { return platform::ui::makeWindow<TfrmVarnel>(contexto()); });
    registra(QStringLiteral("TfrmSincronizacao_Resumo"),
             [contexto] { return platform::ui::makeWindow<TfrmSincronizacao_Resumo>(contexto()); });
}

QStringList enviaClienteLoja(kiv::shell::ui::CadastroContext& contexto, int id_cliente, bool enviaSenha)
{
    auto& dm = contexto.dmgeral;
    const platform::crypto::SecretProtector segredos(dm.programFolder());
    const ConfiguracaoLoja config = leConfiguracaoLoja(dm.cdsApi, dm.programFolder(), segredos);
    if (!config.configurada)
        contexto.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Nenhuma API configurada"));
    return envia_cliente_loja(dm.UniConnection1, config, segredos, id_cliente, enviaSenha);
}

} // namespace kiv::store_sync::ui
