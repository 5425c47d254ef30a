/*
 * Builds the bundle of services the collection windows work with and registers those windows under
 * their class names. servicosCobranca wraps the data modules in callbacks, so that the user, logs,
 * rights and releases are looked up when a window asks for them. registraJanelasCobranca hands
 * over factories that request a bundle only when a window is created. The callbacks keep
 * references to the data modules and the dialog service, so both must outlive the windows that use
 * them.
 */
#include "finance/cobranca/ui/JanelasCobranca.h"

#include "finance/cobranca/ui/ServicosCobranca.h"
#include "finance/cobranca/ui/TfrmAlterar_Status.h"
#include "finance/cobranca/ui/TfrmBoleto_Consulta.h"
#include "finance/cobranca/ui/TfrmBoleto_Retorno.h"
#include "finance/cobranca/ui/TfrmBoletos.h"
#include "finance/cobranca/ui/TfrmCad_Bancos.h"
#include "finance/cobranca/ui/TfrmContas_Receber_Desmembramento.h"
#include "finance/cobranca/ui/TfrmContas_Receber_Envia.h"
#include "finance/cobranca/ui/TfrmContas_Receber_OBS.h"
#include "finance/cobranca/ui/TfrmContas_Receber_boleto.h"
#include "platform/db/Field.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "shell/DataModules.h"
#include "shell/Logs.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "platform/ui/AlertFunction.h"

#include <QFileDialog>

namespace kiv::finance::cobranca::ui {

// dmgeral must already exist, since it is dereferenced here. DMSeparado and DMExtra are reached
// only when a log is written or a release is asked for, and the finance module only when a window
// calls the stored function.
ServicosCobranca servicosCobranca(shell::DataModules& m, platform::ui::DialogService& dialogs,
                                  std::function<receber::TDMFinanceiro&()> financeiro, shell::ui::TemPermissao temPermissao,
                                  shell::SolicitaLiberacao supervisor, const QString& pastaTrabalho,
                                  std::function<QDialog*(const QString&)> janela)
{
    ServicosCobranca s;
    s.dialogs = &dialogs;
    s.conexao = &m.dmgeral->UniConnection1;
    s.financeiro = std::move(financeiro);
    auto& dm = *m.dmgeral;
    // A caller that passes no rights function gets one built over qryPermissao.
    s.temPermissao = temPermissao ? temPermissao : shell::ui::permissaoDe(dm.qryPermissao);
    // The login row is read at each call, so a change of user is picked up. With the query closed
    // or empty the result is id 0 and an empty name.
    s.usuario = [&dm] {
        UsuarioCobranca u;
        const auto& q = dm.qryLogin;
        if (q.isActive() && !q.isEmpty()) {
            if (const auto* f = q.findField(QStringLiteral("idusuario")))
                u.id = f->asInteger();
            if (const auto* f = q.findField(QStringLiteral("nome")))
                u.nome = f->asString();
        }
        return u;
    };
    // usuario is copied into the lambda because s is a local of this function. It has to be
    // assigned above, or the copy would be an empty function that throws when called.
    s.registraLog = [&m, usuario = s.usuario](const shell::LogRecord& r) { shell::gravaLog(*m.DMSeparado, usuario().nome, r); };
    s.liberacao = [&m, &dialogs, supervisor](const QString& codigo, const QString& coluna, const QString& motivo) {
        return shell::verifica_permissao_liberacao(
            *m.dmgeral, *m.DMExtra, supervisor,
            platform::ui::alertFunction(dialogs), codigo, coluna, motivo);
    };
    s.pastaTrabalho = pastaTrabalho;
    s.escolheArquivo = [](QWidget* pai) { return QFileDialog::getOpenFileName(pai); };
    s.janela = std::move(janela);
    s.previa = [](platform::report::ReportDocument& r, QWidget* pai) {
        platform::report::ReportPreview tela(r, pai);
        tela.exec();
    };
    return s;
}

// The strings are the keys the windows are opened by, so they must match what callers ask for.
// Each factory holds its own copy of servicos, but segredos stays a bare pointer and must live as
// long as the factories.
void registraJanelasCobranca(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<shell::ui::CadastroContext()> cadastro, std::function<ServicosCobranca()> servicos,
    const platform::crypto::SecretProtector* segredos)
{
    registra(QStringLiteral("TfrmBoletos"), [servicos] { return platform::ui::makeWindow<TfrmBoletos>(servicos()); });
    registra(QStringLiteral("TfrmBoleto_Log"), [servicos] { return platform::ui::makeWindow<TfrmBoleto_Log>(servicos()); });
    registra(QStringLiteral("TfrmBoleto_Retorno"), [servicos] { return platform::ui::makeWindow<TfrmBoleto_Retorno>(servicos()); });
    registra(QStringLiteral("TfrmBoleto_Consulta"), [servicos] { return platform::ui::makeWindow<TfrmBoleto_Consulta>(servicos()); });
    registra(QStringLiteral("TfrmContas_Receber_Desmembramento"),
             [servicos] { return platform::ui::makeWindow<TfrmContas_Receber_Desmembramento>(servicos()); });
    registra(QStringLiteral("TfrmContas_Receber_boleto"), [servicos] { return platform::ui::makeWindow<TfrmContas_Receber_boleto>(servicos()); });
    registra(QStringLiteral("TfrmAlterar_Status"), [servicos] { return platform::ui::makeWindow<TfrmAlterar_Status>(servicos()); });
    registra(QStringLiteral("TfrmContas_Receber_Envia"), [servicos] { return platform::ui::makeWindow<TfrmContas_Receber_Envia>(servicos()); });
    registra(QStringLiteral("TfrmContas_Receber_OBS"), [servicos] { return platform::ui::makeWindow<TfrmContas_Receber_OBS>(servicos()); });
    registra(QStringLiteral("TfrmCad_Bancos"), [cadastro, servicos, segredos] {
        return platform::ui::makeWindow<TfrmCad_Bancos>(cadastro(), servicos(), segredos);
    });
}

} // namespace kiv::finance::cobranca::ui
