// The MDF-e: the program's component over the local settings, and the manifest windows.
#include "app/janelas/Areas.h"

#include "invoicing/mdfe/ui/JanelasMdfe.h"
#include "invoicing/telas/ui/TfrmConsulta_NF_saida.h"
#include "platform/ini/IniFile.h"
#include "platform/report/ui/ReportPrinter.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QApplication>

namespace kiv::programa {

namespace {

// The program's MDF-e component: environment and folders from the local settings, the company's state, the
// certificate the NF-e uses.
fiscal::mdfe::TZUDaMDFe& componenteMdfe(FaturamentoDoPrograma& estado, const ContextoJanelas& c)
{
    // The block runs on the first call for this estado; later calls reuse the component and
    // refresh only the state (UF) below.
    if (!estado.mdfe) {
        estado.mdfe = std::make_unique<fiscal::mdfe::TZUDaMDFe>();
        auto& cfg = estado.mdfe->Configuracoes();
        const platform::IniFile conf(c.pastaPrograma + QStringLiteral("conf.ini"));
        // Only the exact text "0", after trimming, selects production. An empty value, "1" or even
        // "00" falls to taHomologacao, so an unset entry doesn't issue real documents.
        cfg.WebServices().Ambiente = conf.readString(QStringLiteral("MDFE"), QStringLiteral("AMBIENTE")).trimmed() == QLatin1String("0")
                                         ? fiscal::TZUDaTipoAmbiente::taProducao
                                         : fiscal::TZUDaTipoAmbiente::taHomologacao;
        // Folder names are appended with no separator, so the setting has to end in a slash:
        // "/dados/" gives "/dados/mdfe/", while "/dados" would give "/dadosmdfe/".
        const QString dfe = conf.readString(QStringLiteral("GERAL"), QStringLiteral("CAMINHO_DFE")).trimmed();
        cfg.Arquivos().Salvar = true;
        cfg.Arquivos().PathMDFe = dfe + QStringLiteral("mdfe/");
        cfg.Arquivos().PathEvento = dfe + QStringLiteral("mdfe/");
        cfg.Arquivos().setPathSalvar(dfe + QStringLiteral("mdfe/temp/"));
        cfg.Arquivos().setPathSchemas(c.pastaPrograma + QStringLiteral("schemas/mdfe/PL_MDFe_300a/"));
        estado.damdfe = std::make_unique<fiscal::mdfe::TZUDaMDFeDAMDFEFR>();
        estado.damdfe->FastFile = QStringLiteral("dfe/DANFeMDFe.fr3");
        estado.damdfe->FastFileEvento = QStringLiteral("dfe/DANFeMDFeEvento.fr3");
        estado.damdfe->PastaModelos = c.pastaPrograma;
        estado.damdfe->PathPDF = dfe + QStringLiteral("mdfe/");
        estado.damdfe->Saida.previsualizar = [](platform::report::ReportDocument& doc, const QString&) { previsualiza(doc); };
        // The parent window is taken when printing happens, so the dialog belongs to whichever
        // window is active then. The print result is discarded.
        estado.damdfe->Saida.imprimir = [](platform::report::ReportDocument& doc, const fiscal::OpcoesImpressao& o) {
            (void)platform::report::printReport(doc, {.printerName = o.impressora, .copies = o.copias, .showDialog = o.mostraDialogo,
                                                      .documentName = o.documento}, QApplication::activeWindow());
        };
        // The printer receives a plain pointer to the component. Both are owned by estado, so
        // replacing estado.mdfe later would require linking again.
        estado.damdfe->SetZUDaMDFe(estado.mdfe.get());
        // Runs after the paths are set and only on first use; without components or a certificate
        // the configuration stays without one.
        if (c.componentes && c.componentes->certificado)
            aplicaCertificado(cfg, *c.componentes->certificado);
    }
    // Outside the first-use block on purpose of effect: the state is read on every call, so a
    // change in empresa reaches the component without a restart. A blank or absent value keeps the
    // UF set earlier.
    const QString uf = c.modules.dmgeral->UniConnection1.selectValue(QStringLiteral("select upper(trim(uf)) from empresa limit 1")).toString();
    if (!uf.isEmpty())
        estado.mdfe->Configuracoes().WebServices().setUF(uf);
    return *estado.mdfe;
}

} // namespace

// The MDF-e screen with the invoice key picker, and the vehicle and driver registers.
void registraMdfe(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas)
{
    // The billing handle is copied into the lambda, while c and janelas are held by reference and
    // must outlive the window.
    invoicing::mdfe::ui::registraJanelasMdfe(areas.registra, [&c, &janelas, faturamento = areas.faturamento]() {
        auto& dm = *c.modules.dmgeral;
        invoicing::mdfe::ui::ServicosMdfe s;
        s.conn = &dm.UniConnection1;
        s.dialogs = &c.dialogs;
        s.direito = [&c](const QString& coluna) { return temDireito(c, QString::fromLatin1(invoicing::mdfe::ui::kCodigoMdfe), coluna); };
        s.usuario = [&dm] { return usuarioLogado(dm).id; };
        // Deferred, so conf.ini is read and the component built when the screen first asks for it,
        // not when the window is registered.
        s.componente = [&c, faturamento]() -> fiscal::mdfe::TZUDaMDFe& { return componenteMdfe(*faturamento, c); };
        s.escolheChave = [&janelas](QWidget*) {
            // The cast yields null when the menu has no such window or it is of another class.
            auto* w = dynamic_cast<invoicing::telas::ui::TfrmConsulta_NF_saida*>(janelas.instancia(QStringLiteral("TfrmConsulta_NF_saida")));
            // The condition groups as (w && result is Ok): a missing window is never shown, and
            // both that case and a cancelled dialog return an empty key.
            return w && shell::ui::mostraModal(*w) == platform::ui::ModalResult::Ok ? w->chave() : QString();
        };
        return s;
    }, areas.cadastro);
}

} // namespace kiv::programa
