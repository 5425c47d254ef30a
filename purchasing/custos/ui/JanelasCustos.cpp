/*
 * Registers the windows of this share by class name and supplies the services they work with. One
 * overload ties each name to a factory; the other builds the ServicosCustos from the shell's
 * modules and passes it to the first. Nothing is opened here: a factory asks for the services only
 * when the registry calls it, so each window gets its own ServicosCustos over the same
 * connections, dialogs and NF-e component. janelas, modules and dialogs are captured by reference
 * and must outlive the factories and the windows.
 */
#include "purchasing/custos/ui/JanelasCustos.h"

#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "platform/ini/IniFile.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "purchasing/ImportaXmlNfEntrada.h"
#include "purchasing/LeituraXmlNfEntrada.h"
#include "purchasing/custos/ui/TfrmAnalisa_Custas.h"
#include "purchasing/custos/ui/TfrmAnalise_Custos_Imprime.h"
#include "purchasing/custos/ui/TfrmEstoque_Lancamento_Dcto_Cad_Prod.h"
#include "purchasing/custos/ui/TfrmNF_Entrada_Novo.h"
#include "purchasing/custos/ui/TfrmNF_Entrada_insere.h"
#include "purchasing/custos/ui/TfrmNf_Entrada_Localiza.h"
#include "purchasing/custos/ui/TfrmNf_Entrada_Relatorio.h"
#include "shell/ConfiguraComponentes.h"
#include "shell/DataModules.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/MenuJanelas.h"
#include "shell/ui/TfrmLoading.h"
#include "platform/ui/AlertFunction.h"

namespace kiv::purchasing::custos::ui {

void registraJanelasCustos(const RegistraJanela& registra, std::function<ServicosCustos()> servicos)
{
    // Janela appears in no parameter and cannot be deduced, which is why the calls below spell out
    // operator(). The factory copies servicos, because the parameter itself is gone once
    // registration returns.
    const auto uma = [&registra, &servicos]<typename Janela>(const char* classe) {
        registra(QString::fromLatin1(classe), [servicos] { return platform::ui::makeWindow<Janela>(servicos()); });
    };
    uma.operator()<TfrmNF_Entrada_Novo>("TfrmNF_Entrada_Novo");
    uma.operator()<TfrmNf_Entrada_Localiza>("TfrmNf_Entrada_Localiza");
    uma.operator()<TfrmNF_Entrada_insere>("TfrmNF_Entrada_insere");
    uma.operator()<TfrmEstoque_Lancamento_Dcto_Cad_Prod>("TfrmEstoque_Lancamento_Dcto_Cad_Prod");
    uma.operator()<TfrmAnalisa_Custas>("TfrmAnalisa_Custas");
    uma.operator()<TfrmNf_Entrada_Relatorio>("TfrmNf_Entrada_Relatorio");
    uma.operator()<TfrmAnalise_Custos_Imprime>("TfrmAnalise_Custos_Imprime");
}

// componentes may be null; when given, it is kept as a plain pointer and must live as long as the
// windows do.
void registraJanelasCustos(shell::ui::MenuJanelas& janelas, shell::DataModules& modules, platform::ui::DialogService& dialogs,
                           std::function<bool(const QString&, const QString&)> temPermissao, const QString& pastaPrograma,
                           shell::ComponentesPrograma* componentes, std::function<shell::ui::TfrmLoading*()> loading)
{
    // Without the program's configured component the windows share one of their own.
    std::shared_ptr<fiscal::nfe::TZUDaNFe> proprio;
    // The lambdas below hold copies of this shared pointer, so the component lives as long as any
    // factory or window that may use it. It stays empty when componentes is given.
    if (!componentes)
        proprio = std::make_shared<fiscal::nfe::TZUDaNFe>();
    // Joined as plain text, so pastaPrograma must end in a slash.
    const QString confIni = pastaPrograma + QStringLiteral("conf.ini");
    registraJanelasCustos(
        [&janelas](const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica) {
            janelas.registra(classe, std::move(fabrica));
        },
        [&janelas, &modules, &dialogs, temPermissao, pastaPrograma, componentes, proprio, confIni, loading] {
            ServicosCustos s;
            // dmgeral and DMSeparado are followed when a window is built, not at registration, so
            // they need to exist only by then.
            s.conn = &modules.dmgeral->UniConnection1;
            s.logs = &modules.DMSeparado->ConSeparado;
            s.dialogs = &dialogs;
            s.temPermissao = temPermissao;
            // Looks at the login query on each call, so a window follows a change of user. A
            // closed or empty query, or one without the field nome, gives an empty name.
            s.usuario = [&modules] {
                const auto& q = modules.dmgeral->qryLogin;
                const auto* f = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("nome")) : nullptr;
                return f ? f->asString().trimmed() : QString();
            };
            s.pastaPrograma = pastaPrograma;
            // The preview is modal and borrows the report by reference, so the caller's document
            // has to last only until exec returns.
            s.mostraRelatorio = [](platform::report::ReportDocument& relatorio, QWidget* pai) {
                platform::report::ReportPreview previa(relatorio, pai);
                previa.exec();
            };
            s.janela = [&janelas](const QString& classe) { return janelas.instancia(classe); };
            s.nfe = [componentes, proprio]() -> fiscal::nfe::TZUDaNFe& {
                return componentes ? *componentes->ZUDaNFe1 : *proprio;
            };
            // The file is read on each call, so a folder changed in conf.ini takes effect in
            // windows already open.
            s.pastaDownloadNfe = [confIni] { return platform::IniFile(confIni).readString(u"NFE", u"CAMINHO_DOWNLOAD"); };
            s.pastaFotos = [confIni] { return platform::IniFile(confIni).readString(u"GERAL", u"CAMINHO_FOTOS"); };
            s.importaXml = [&modules, &dialogs, componentes, proprio, confIni, pastaPrograma](
                               const QString& caminho, const QString& origem, const QString& difal) {
                using platform::ui::DialogButton;
                purchasing::DialogosImportacao d;
                // Only Ok counts as consent; any other answer is a no to the import.
                d.confirma = [&dialogs](const QString& pergunta) {
                    return dialogs.ask(QStringLiteral("Alerta"), pergunta, platform::ui::MessageIcon::Question,
                                       platform::ui::DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
                        == DialogButton::Ok;
                };
                d.alerta = platform::ui::alertFunction(dialogs);
                auto& conn = modules.dmgeral->UniConnection1;
                // The company's settings and the list of certificates are read afresh for each
                // import, so changes apply to the next one without reopening the window. The
                // import uses the same component choice as s.nfe.
                const auto r = purchasing::importa_xml_nf_entrada(
                    conn, componentes ? *componentes->ZUDaNFe1 : *proprio, purchasing::EmpresaEntrada::le(conn),
                    purchasing::ImportacaoXml {caminho, origem, difal,
                                               purchasing::certificadosConfiaveis(
                                                   pastaPrograma, platform::IniFile(confIni).readString(
                                                                      u"NFE", QString::fromLatin1(
                                                                                  purchasing::kEntradaCertificadosConfiaveis)))},
                    d);
                // On failure the caller gets a default NfImportada. On success the text comes back
                // with the id, so the caller need not read caminho again, when the file might
                // already have changed.
                return r.ok ? ServicosCustos::NfImportada {r.idNfEntrada, r.xml} : ServicosCustos::NfImportada {};
            };
            s.ocupado = [loading](bool ligado) { shell::ui::ocupado(loading, ligado); };
            return s;
        });
}

} // namespace kiv::purchasing::custos::ui
