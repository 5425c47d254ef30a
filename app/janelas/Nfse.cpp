// Service invoices: the program's NFS-e components of both generations over the local settings, and the
// NFS-e windows.
#include "app/janelas/Areas.h"

#include "finance/receber/ServicosBoletos.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/danfse/TZUDaNFSeXDANFSeFR.h"
#include "invoicing/nfse/EmissaoNfse.h"
#include "invoicing/nfse/NotasServico.h"
#include "invoicing/nfse/ui/JanelasNfse.h"
#include "invoicing/transmissao/ui/TfrmNfce_Erro.h"
#include "platform/db/ResultRows.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DialogService.h"
#include "services/ui/JanelasOficina.h"
#include "shell/DataModules.h"
#include "shell/Logs.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEventLoop>
#include <QTimer>

namespace kiv::programa {

namespace {

// The NFS-e settings of the local configuration.
invoicing::nfse::ConfiguracaoNfse configuracaoNfse(const ContextoJanelas& c)
{
    const platform::IniFile conf(c.pastaPrograma + QStringLiteral("conf.ini"));
    invoicing::nfse::ConfiguracaoNfse cfg;
    cfg.ambiente = conf.readString(QStringLiteral("NFSE"), QStringLiteral("AMBIENTE")).trimmed().toInt();
    cfg.reforma = conf.readString(QStringLiteral("NFE"), QStringLiteral("REFORMA")).trimmed() == QLatin1String("SIM");
    cfg.caminhoDfe = conf.readString(QStringLiteral("GERAL"), QStringLiteral("CAMINHO_DFE")).trimmed();
    const QString modelo = conf.readString(QStringLiteral("NFSE"), QStringLiteral("MODELO_IMP")).trimmed();
    cfg.danfseNacional = modelo.isEmpty() || modelo == QStringLiteral("Padrão nacional");
    cfg.bancoPadrao = conf.readString(QStringLiteral("GERAL"), QStringLiteral("BANCO_PADRAO")).trimmed();
    cfg.estacao = shell::nome_computador();
    return cfg;
}

// The program's NFS-e component, with the local settings applied on its first use: environment and folders, the
// certificate the NF-e uses, the local DANFSe template.
fiscal::nfse::TZUDaNFSeX& componenteNfse(FaturamentoDoPrograma& estado, const ContextoJanelas& c)
{
    shell::ComponentesPrograma& comp = componentesDoPrograma(estado, c);
    if (estado.nfseLocal)
        return *comp.nfse;
    estado.nfseLocal = true;
    auto& cfg = comp.nfse->Configuracoes();
    const platform::IniFile conf(c.pastaPrograma + QStringLiteral("conf.ini"));
    const auto local = configuracaoNfse(c);
    cfg.WebServices().Ambiente = local.ambiente == 0 ? fiscal::TZUDaTipoAmbiente::taProducao : fiscal::TZUDaTipoAmbiente::taHomologacao;
    cfg.Arquivos().Salvar = true;
    cfg.Geral().Salvar = true;
    cfg.Arquivos().PathNFSe = local.caminhoDfe + QStringLiteral("nfse/notas/");
    cfg.Arquivos().setPathSalvar(local.caminhoDfe + QStringLiteral("nfse/temp/"));
    const QString schemas = conf.readString(QStringLiteral("NFSE"), QStringLiteral("CAMINHO_SCHEMAS")).trimmed();
    cfg.Arquivos().setPathSchemas(schemas.isEmpty() ? c.pastaPrograma + QStringLiteral("schemas/nfse/") : schemas);
    // The towns' addresses a shop may put beside the program (a test service's), as the NF-e's.
    cfg.Arquivos().setIniServicos(c.pastaPrograma + cfg.WebServices().ResourceName + QStringLiteral(".ini"));
    auto& danfse = *comp.danfse;
    const QString modelo = conf.readString(QStringLiteral("NFSE"), QStringLiteral("MODELO_IMP")).trimmed();
    danfse.FastFile = c.pastaPrograma + QStringLiteral("relatorios/nfse/") + (modelo.isEmpty() ? QStringLiteral("DANFSE.fr3") : modelo);
    danfse.setPathPDF(local.caminhoDfe + QStringLiteral("nfse/"));
    danfse.Saida.previsualizar = [](platform::report::ReportDocument& doc, const QString&) { previsualiza(doc); };
    // The libraries the NF-e signs and sends with, as "Configurações Locais" sets them: without them the note
    // could not be signed.
    if (comp.nfe) {
        const auto& geral = comp.nfe->Geral();
        cfg.Geral().setSSLLib(geral.SSLLib());
        cfg.Geral().setSSLCryptLib(geral.SSLCryptLib());
        cfg.Geral().setSSLHttpLib(geral.SSLHttpLib());
        cfg.Geral().setSSLXmlSignLib(geral.SSLXmlSignLib());
    }
    if (comp.certificado)
        aplicaCertificado(cfg, *comp.certificado);
    return *comp.nfse;
}

// The older generation's NFS-e component on its first use: the municipality's settings from "ArqINI/" of the
// program folder, the company as issuer, the NFS-e page's web user and password, the certificate and folders the
// current component has, and its DANFSe printer with the local template. What the town's set-up lacks (its section
// in "Cidades.ini", its provider's file) is said, in the shop's words, on the NFS-e screen when a note is printed
// or cancelled, and in the configuration tool.
fiscal::nfselegado::TZUDaNFSe& componenteNfseLegado(FaturamentoDoPrograma& estado, const ContextoJanelas& c)
{
    if (estado.nfseLegado)
        return *estado.nfseLegado;
    estado.danfseLegado = std::make_unique<fiscal::nfselegado::TZUDaNFSeDANFSeFR>();
    estado.nfseLegado = std::make_unique<fiscal::nfselegado::TZUDaNFSe>();
    auto& n = *estado.nfseLegado;
    estado.danfseLegado->SetZUDaNFSe(&n);
    const platform::IniFile conf(c.pastaPrograma + QStringLiteral("conf.ini"));
    const auto local = configuracaoNfse(c);
    auto& cfg = n.Configuracoes();
    auto& g = cfg.Geral();
    g.PathIniCidades = c.pastaPrograma + QStringLiteral("ArqINI/");
    g.PathIniProvedor = c.pastaPrograma + QStringLiteral("ArqINI/");
    cfg.WebServices().Ambiente = local.ambiente == 0 ? fiscal::TZUDaTipoAmbiente::taProducao : fiscal::TZUDaTipoAmbiente::taHomologacao;
    cfg.WebServices().Salvar = true;
    g.Salvar = true;
    const QString pasta = local.caminhoDfe + QStringLiteral("nfse/");
    cfg.Arquivos().setPathSalvar(pasta);
    cfg.Arquivos().PathRPS = pasta;
    cfg.Arquivos().PathGer = pasta;
    n.PastaNFSe = pasta;
    const QString usuario = conf.readString(QStringLiteral("NFSE"), QStringLiteral("USUARIO")).trimmed();
    if (!usuario.isEmpty()) {
        QString senha = conf.readString(QStringLiteral("NFSE"), QStringLiteral("SENHA"));
        try {
            senha = c.protector.unprotect(senha);
        } catch (const std::exception&) {
            // Protected by another installation: the town refuses and says so.
            senha.clear();
        }
        g.UserWeb = g.Emitente.WebUser = usuario;
        g.SenhaWeb = g.Emitente.WebSenha = senha;
    }
    auto& conn = c.modules.dmgeral->UniConnection1;
    const platform::db::TextRow emp =
        platform::db::textRows(conn, QStringLiteral("select cnpj, inscmun, razaosocial, cidade, id_municipio_ibge from empresa limit 1")).value(0);
    g.Emitente.CNPJ = emp.value(QStringLiteral("cnpj")).trimmed();
    g.Emitente.InscMun = emp.value(QStringLiteral("inscmun")).trimmed();
    g.Emitente.RazSocial = emp.value(QStringLiteral("razaosocial")).trimmed();
    shell::ComponentesPrograma& comp = componentesDoPrograma(estado, c);
    if (comp.certificado)
        aplicaCertificado(cfg, *comp.certificado);
    auto& danfse = *estado.danfseLegado;
    const QString modelo = conf.readString(QStringLiteral("NFSE"), QStringLiteral("MODELO_IMP")).trimmed();
    danfse.FastFile = c.pastaPrograma + QStringLiteral("relatorios/nfse/")
                      + (local.danfseNacional ? QStringLiteral("DANFSE_legado.fr3") : modelo);
    danfse.setPathPDF(pasta);
    danfse.Prefeitura = emp.value(QStringLiteral("cidade")).trimmed();
    danfse.Saida.previsualizar = [](platform::report::ReportDocument& doc, const QString&) { previsualiza(doc); };
    try {
        g.setCodigoMunicipio(emp.value(QStringLiteral("id_municipio_ibge")).trimmed().toInt());
    } catch (const std::exception&) {
        // Kept for the roads that reach the town: each says what is missing (ConfiguracaoFaltante) before it sends.
    }
    return n;
}

} // namespace

// The NFS-e screen with its dialogs, the service-invoice report and the NFS-e code registers.
void registraNfse(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas)
{
    const auto& faturamento = areas.faturamento;
    const auto& cadastro = areas.cadastro;
    const auto cliente = [&janelas](QWidget*) { return escolheCliente(janelas); };
    invoicing::nfse::ui::registraJanelasNfse(
        areas.registra,
        [&c, &janelas, faturamento, cliente, cadastro]() {
            auto& dm = *c.modules.dmgeral;
            invoicing::nfse::ui::ServicosNfse s;
            s.conn = &dm.UniConnection1;
            s.dialogs = &c.dialogs;
            s.direito = [&c](const QString& coluna) {
                return temDireito(c, QString::fromLatin1(invoicing::nfse::ui::kCodigoNfse), coluna);
            };
            s.componente = [&c, faturamento]() -> fiscal::nfse::TZUDaNFSeX& { return componenteNfse(*faturamento, c); };
            s.componenteLegado = [&c, faturamento]() -> fiscal::nfselegado::TZUDaNFSe& {
                return componenteNfseLegado(*faturamento, c);
            };
            s.aguarda = [](const std::function<bool()>& pronto) {
                // The window keeps painting and answering while the town is asked; the cursor says it is busy.
                QApplication::setOverrideCursor(Qt::WaitCursor);
                QEventLoop laco;
                QTimer relogio;
                QObject::connect(&relogio, &QTimer::timeout, &laco, [&] {
                    if (pronto())
                        laco.quit();
                });
                relogio.start(30);
                if (!pronto())
                    laco.exec();
                QApplication::restoreOverrideCursor();
            };
            s.configuracao = [&c] { return configuracaoNfse(c); };
            s.abreArquivo = [](const QString& arquivo) { QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); };
            s.copia = [](const QString& texto) { QApplication::clipboard()->setText(texto); };
            s.toast = [](const QString& texto) { shell::exibe_toast(texto); };
            s.registraLog = [&c](const QString& texto) {
                try {
                    shell::gravaLog(*c.modules.DMSeparado, usuarioLogado(*c.modules.dmgeral).nome,
                                    {QStringLiteral("NFSE"), texto, {}, QStringLiteral("ERRO")});
                } catch (const std::exception&) {
                    // A log that cannot be written does not stop the note's road.
                }
            };
            s.statusSandbox = [] {
                invoicing::transmissao::ui::TfrmNf_Status st(QApplication::activeWindow());
                return st.escolha();
            };
            s.escolheCliente = cliente;
            // The workshop's list of the latest service orders.
            s.escolheOs = [cadastro](QWidget*) { return services::ui::consultaOS(services::ui::ContextoOS {cadastro()}); };
            // National numbers are plain sequences; the grouped "year.number" form belongs to the municipal ones.
            const auto danfse = [&c, faturamento]() -> fiscal::nfse::TZUDaNFSeXDANFSeFR& {
                auto& d = *componentesDoPrograma(*faturamento, c).danfse;
                d.FormatarNumeroDocumentoNFSe = invoicing::nfse::provedorNfse(c.modules.dmgeral->UniConnection1)
                                                != QLatin1String(invoicing::nfse::kPadraoNacional);
                return d;
            };
            s.imprime = [&c, faturamento, danfse] {
                auto& n = componenteNfse(*faturamento, c);
                danfse().MostraPreview = true;
                n.NotasFiscais().Imprimir();
            };
            s.imprimePdf = [&c, faturamento, danfse] {
                auto& n = componenteNfse(*faturamento, c);
                (void)danfse();
                n.NotasFiscais().ImprimirPDF();
            };
            s.escolheBanco = [&janelas] { return escolheBanco(janelas); };
            s.geraBoleto = [&c, faturamento](int idBanco, int idTitulo, const QString& arquivo) {
                finance::receber::ServicosBoletos boletos(dmFinanceiro(*faturamento, c));
                boletos.configuraBoleto(idBanco);
                boletos.geraBoleto(idTitulo, false);
                boletos.gravaPDF(arquivo, false);
            };
            return s;
        },
        [&c, cliente]() {
            invoicing::nfse::ui::ServicosRelatorioNfse s;
            s.conn = &c.modules.dmgeral->UniConnection1;
            s.dialogs = &c.dialogs;
            s.escolheCliente = cliente;
            s.mostra = [](platform::report::Report& relatorio) { previsualiza(relatorio); };
            return s;
        },
        cadastro);
}

} // namespace kiv::programa
