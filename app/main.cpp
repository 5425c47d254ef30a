// Kiv: the main program. Creates the data modules in order (the main one connects), then the main
// window and the windows that live for the whole run.
#include "app/JanelasPrograma.h"
#include "app/PreparacaoBanco.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/LocalZone.h"
#include "platform/ui/Application.h"
#include "platform/ui/Notifier.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ini/ApiListFile.h"
#include "platform/ini/IniFile.h"
#include "shell/AtualizacaoEstrutura.h"
#include "shell/BaixaAtualizador.h"
#include "shell/CIDBio.h"
#include "shell/CentralDb.h"
#include "devices/TZUDaBAL.h"
#include "shell/ConfiguraComponentes.h"
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPrinter.h"
#include "registers/ui/CadastrosAuxiliares.h"
#include "registers/clientes/ui/JanelasClientes.h"
#include "shell/screens/TfrmLiberacao_Master.h"
#include "registers/consultas/ui/JanelasConsultas.h"
#include "registers/partes/ui/JanelasPartes.h"
#include "registers/ui/TfrmCad_Classificacao_Fiscal.h"
#include "registers/ui/TfrmCad_Grupo_Produtos.h"
#include "registers/ui/TfrmLista_CST_NCM.h"
#include "shell/DataModules.h"
#include "shell/Globals.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/MenuPrincipal.h"
#include "shell/screens/TfrmAtualizacao.h"
#include "shell/screens/TfrmAtualizacao_FTP.h"
#include "shell/screens/TfrmConfiguracao_Local.h"
#include "shell/screens/TfrmLista_Impressoras.h"
#include "shell/screens/TfrmLogin.h"
#include "shell/screens/TfrmNoticias.h"
#include "shell/screens/TfrmPrincipal.h"
#include "shell/screens/TratadorErros.h"
#include "shell/uPermissoes.h"
#include "shell/TDMSeparado.h"
#include "shell/ui/ShellDialogService.h"
#include "shell/ui/TfrmConsultas.h"
#include "shell/ui/TfrmLoading.h"
#include "shell/ui/TfrmToast.h"
#include "platform/ui/AlertFunction.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QEventLoop>
#include <QLocale>
#include <QProcess>
#include <QThread>
#include <QTimer>

using namespace kiv::shell;
using kiv::platform::ui::Notice;

namespace {

ShellHooks windowHooks(kiv::platform::ui::DialogService& dialogs, kiv::platform::ui::Notifier& notifier, bool& ending)
{
    ShellHooks h;
    h.exibe_alerta = kiv::platform::ui::alertFunction(dialogs);
    h.showMessage = [&dialogs](const QString& message) { dialogs.showMessage(message); };
    h.notify = [&notifier](const QString& name, const QString& title, const QString& body) {
        return notifier.present(Notice {name, title, body});
    };
    h.terminate = [&ending] {
        ending = true;
        QCoreApplication::exit(1);
    };
    h.wait = [](int ms) {
        // The window thread waits, still painting; keys and clicks wait too, so nothing typed
        // meanwhile runs another field's check half-way through this one.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
            QThread::msleep(20);
        }
    };
    h.now = [] { return QDateTime::currentDateTime(); };
    h.onException = [&dialogs](const std::exception& e) {
        dialogs.showError(QString::fromUtf8(e.what()), QString());
    };
    return h;
}

// The printer list the settings window asks for.
void servicosDeEscolha(ServicosConfiguracaoLocal& servicos, std::unique_ptr<TfrmLista_Impressoras>& frmImpressoras)
{
    // One instance of the printer list, created on first use.
    servicos.escolhe_impressora = [&frmImpressoras]() -> std::optional<QString> {
        if (!frmImpressoras)
            frmImpressoras = std::make_unique<TfrmLista_Impressoras>();
        (void)frmImpressoras->showModal();
        const QString nome = frmImpressoras->impressora();
        if (nome.isEmpty())
            return std::nullopt;
        return nome;
    };
}

// The store accounts of "api.xml" into `api`, reloaded at every activation; in memory the token and FTP
// password are plain, as the settings window keeps them.
void carregaApi(kiv::platform::db::MemDataset& api, const kiv::platform::crypto::SecretProtector& protector,
                const QString& arquivo)
{
    if (!api.isActive())
        api.createDataset();
    api.emptyDataset();
    const auto aberto = [&protector](const QString& v) {
        try {
            return protector.unprotect(v);
        } catch (const std::exception&) {
            return QString(); // protected on another installation: it cannot be read here
        }
    };
    for (const auto& a : kiv::platform::ApiListFile::read(arquivo)) {
        api.append();
        api.fieldByName(QStringLiteral("id")).setAsInteger(a.id);
        const std::pair<const char*, QString> textos[] = {
            {"url", a.url}, {"token", aberto(a.token)}, {"caminho", a.caminho}, {"login", a.login},
            {"preco_padrao", a.preco_padrao}, {"ftp_host", a.ftp_host}, {"ftp_usuario", a.ftp_usuario},
            {"ftp_senha", aberto(a.ftp_senha)}, {"ftp_caminho", a.ftp_caminho}, {"atu_pedidos", a.atu_pedidos},
            {"atu_produtos", a.atu_produtos}, {"atu_clientes", a.atu_clientes}};
        for (const auto& [campo, valor] : textos)
            api.fieldByName(QString::fromLatin1(campo)).setAsString(valor);
        api.post();
    }
    api.first();
}

// The updater fetched, checked and started; false when it could not be (the login goes on).
bool iniciaAtualizador(const QString& folder)
{
    const QString destino = folder + QStringLiteral("bin/atualizador.exe");
    try {
        (void)QDir().mkpath(folder + QStringLiteral("bin"));
        baixaAtualizador(leOpcoesAtualizador(kiv::platform::IniFile(folder + QStringLiteral("conf.ini")), folder), destino);
    } catch (const std::exception&) {
        return false;
    }
    return QProcess::startDetached(destino, {}, folder);
}

// The version check against the central database, when there is one; true when the program must end.
bool verificaVersao(Tdmgeral& dm, const CentralSettings& central, kiv::platform::ui::DialogService& dialogs,
                    TfrmAtualizacao& frmAtualizacao, const QString& folder)
{
    auto& centralDb = dm.UniConnection2;
    try {
        if (!centralDb.isConnected() && !conectaCentral(centralDb, central))
            return false;
    } catch (const std::exception&) {
        return false;   // no central database: nothing to check
    }
    QString versao;
    const ResultadoVerificacao r = verifica_atualizacao(
        dm.UniConnection1, centralDb,
        ganchosVerificacao(dialogs, frmAtualizacao, [&folder] { return iniciaAtualizador(folder); }), &versao);
    if (!versao.isEmpty())
        globals().versao = versao;
    return r == ResultadoVerificacao::Encerrar;
}

// The central database's settings of conf.ini; none (with the error shown) when the file cannot be read.
CentralSettings configuracaoCentral(const QString& folder, const kiv::platform::crypto::SecretProtector& protector,
                                    kiv::platform::ui::DialogService& dialogs)
{
    try {
        return leConfiguracaoCentral(kiv::platform::IniFile(folder + QStringLiteral("conf.ini")), protector);
    } catch (const std::exception& e) {
        dialogs.showError(QString::fromUtf8(e.what()), QString());
    }
    return {};
}

// The login window over the main window; "Sair" on it ends the program.
// The company's state, whose NFC-e addresses the configuration checks; empty before a company is registered.
QString ufEmpresa(kiv::platform::db::Connection& conn)
{
    if (!conn.isConnected())
        return {};
    try {
        return conn.selectValue(QStringLiteral("select uf from empresa limit 1")).toString();
    } catch (const kiv::platform::db::DbError&) {
        return {};
    }
}

bool mostraLogin(kiv::shell::screens::LoginContext login, TfrmPrincipal* janelaPrincipal)
{
    login.mostra_usuario = [janelaPrincipal](const QString& texto) { janelaPrincipal->setUsuario(texto); };
    kiv::shell::screens::TfrmLogin frmLogin(std::move(login), janelaPrincipal);
    if (frmLogin.showModal() == kiv::platform::ui::ModalResult::Ok)
        return true;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    kiv::platform::db::readLocalZoneOnce();
    kiv::platform::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kiv"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    (void)kiv::platform::ui::installTranslations(app);

    const QString folder = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    globals().caminho_sistema = folder;

    kiv::shell::ui::ShellDialogService dialogs;
    kiv::platform::ui::setUnhandledErrorHandler([&dialogs](QObject*, const std::exception& e) {
        dialogs.showError(QString::fromUtf8(e.what()), QString());
    });
    kiv::platform::ui::TrayNotifier notifier(QIcon(), QStringLiteral("KIV"));

    bool ending = false;
    DataModules modules(windowHooks(dialogs, notifier, ending), folder);
    if (ending || modules.dmgeral->terminated())
        return 1;

    // The general error handler: the audit row and the error window always, the central log when configured.
    kiv::platform::crypto::SecretProtector protector(folder);
    const CentralSettings central = configuracaoCentral(folder, protector, dialogs);
    TratadorErros tratador(*modules.DMSeparado, *modules.dmgeral, dialogs, central);
    instalaTratadorErros(tratador);

    // Every program code of the menu exists, so the rights tables can grant it, and the product
    // look-up has its indexes.
    try {
        kiv::programa::preparaBancoPrograma(modules.dmgeral->UniConnection1);
    } catch (const std::exception& e) {
        dialogs.showError(QString::fromUtf8(e.what()), QString());
    }

    const QString workFolder = QDir::currentPath();
    kiv::shell::ui::MenuJanelas janelas;
    CIDBio leitor;
    TfrmPrincipal* janelaPrincipal = nullptr;

    // After each login and each save of the local settings: the components from the settings
    // window, the certificate list of the working folder and the company.
    ComponentesPrograma componentes;
    // The DANFE printers show and print through the program's own preview and printer.
    {
        kiv::fiscal::nfe::SaidaImpressao saida;
        saida.previsualizar = [](kiv::platform::report::ReportDocument& doc, const QString&) {
            kiv::platform::report::ReportPreview preview(doc, QApplication::activeWindow());
            preview.exec();
        };
        saida.imprimir = [](kiv::platform::report::ReportDocument& doc, const kiv::fiscal::nfe::OpcoesImpressao& o) {
            (void)kiv::platform::report::printReport(doc, {.printerName = o.impressora, .copies = o.copias,
                                                           .showDialog = o.mostraDialogo, .documentName = o.documento,
                                                           .outputFile = {}, .mode = o.modo, .sheet = o.folha},
                                                     QApplication::activeWindow());
        };
        componentes.danfe->Saida() = saida;
        componentes.danfce->Saida() = saida;
    }
    kiv::platform::net::SmtpClient ZUDaMail1; // the e-mail component, as last configured
    TfrmConfiguracao_Local* configuracao = nullptr;
    const auto configuraComponentes = [&] {
        if (!configuracao)
            return;
        ValoresComponentes valores = valoresComponentes(*configuracao);
        valores.pastaPrograma = folder;
        valores.ufEmpresa = ufEmpresa(modules.dmgeral->UniConnection1);
        (void)configura_componentes(componentes, modules.dmgeral->cdsCertificados,
                                    workFolder + QStringLiteral("/certificados.ini"), valores,
                                    protector,
                                    QDate::currentDate(),
                                    kiv::platform::ui::alertFunction(dialogs));
        ZUDaMail1.settings() = parametrosSmtp(componentes.email);
    };

    std::unique_ptr<TfrmLista_Impressoras> frmImpressoras;
    ServicosConfiguracaoLocal servicos;
    servicosDeEscolha(servicos, frmImpressoras);
    servicos.configura_componentes = configuraComponentes;
    servicos.aviso_nfce = [&componentes] { return componentes.avisoNFCe; };
    // Errors of the status call go to the program's handler.
    servicos.verifica_sefaz = [&componentes] { return verificaSefaz(componentes); };
    servicos.le_peso = [&componentes](int tempo) {
        return kiv::devices::textoPeso(lePesoBalanca(componentes, tempo));
    };
    const auto temPermissao = [&modules](const QString& codigo, const QString& coluna) {
        return tem_permissao(modules.dmgeral->qryPermissao, codigo, coluna);
    };
    servicos.tem_permissao = temPermissao;
    servicos.escolhe_arquivo = []() -> std::optional<QString> {
        const QString arquivo = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Abrir"));
        if (arquivo.isEmpty())
            return std::nullopt;
        return arquivo;
    };
    servicos.envia_email = [&](const QString& destinatario, const QString& assunto, const QString& corpo) {
        envia_email(*modules.dmgeral, ZUDaMail1, dialogs, destinatario, assunto, corpo, {});
    };

    // The supervisor dialog (login and the registers' releases), made when first asked for: the
    // main window that owns the login flag exists by then. The login type is the settings
    // window's; a change after three failed readings lasts this run only.
    const auto tipoLogin = [&configuracao] { return configuracao->texto(QStringLiteral("cbbTipo_Login")); };
    const auto mudaTipoLogin = [&configuracao](const QString& tipo) {
        configuracao->setTexto(QStringLiteral("cbbTipo_Login"), tipo);
    };
    kiv::shell::SolicitaLiberacao solicitante;
    const kiv::shell::SolicitaLiberacao supervisor = [&](const kiv::shell::PedidoLiberacao& pedido) {
        if (!solicitante) {
            kiv::shell::screens::LiberacaoContext liberacao {dialogs, *modules.dmgeral, janelaPrincipal->login_efetuado,
                                                            tipoLogin, mudaTipoLogin, &leitor};
            solicitante = kiv::shell::screens::TfrmLiberacao_Master::solicitante(std::move(liberacao), janelaPrincipal);
        }
        return solicitante(pedido);
    };

    // Every window of the program, area by area; the settings window lives for the whole run.
    kiv::shell::ui::TfrmLoading* loading = nullptr;
    const kiv::programa::ContextoJanelas contextoJanelas {
        modules, dialogs, protector, folder, workFolder, temPermissao, supervisor, [&loading] { return loading; },
        servicos, kiv::programa::leEnderecosSuporte(folder + QStringLiteral("conf.ini")),
        [](const QUrl& endereco) { QDesktopServices::openUrl(endereco); },
        [&](const QString& para, const QString& assunto, const QString& corpo, const QStringList& anexos) {
            envia_email(*modules.dmgeral, ZUDaMail1, dialogs, para, assunto, corpo, anexos);
        },
        &componentes,
        [&notifier](const QString& titulo, const QString& texto) {
            return notifier.present(Notice {QStringLiteral("KIV"), titulo, texto});
        }};
    const auto retomaPendentes = kiv::programa::registraJanelasPrograma(janelas, contextoJanelas);
    configuracao = dynamic_cast<TfrmConfiguracao_Local*>(janelas.instancia(QStringLiteral("TfrmConfiguracao_Local")));

    // The version check after login: the structure-update window (created with the main window),
    // then the updater fetched, checked and started.
    TfrmAtualizacao* frmAtualizacao = nullptr;
    const auto verificaAtualizacao = [&] {
        if (frmAtualizacao && verificaVersao(*modules.dmgeral, central, dialogs, *frmAtualizacao, folder)) {
            ending = true;
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            return;
        }
        retomaPendentes();
    };

    PrincipalContexto ctx;
    ctx.dm = &modules;
    ctx.dialogs = &dialogs;
    ctx.janelas = &janelas;
    ctx.pastaTrabalho = workFolder;
    ctx.tem_permissao = temPermissao;
    bool modelosPreenchidos = false;
    ctx.modelosNfseVazios = [&modelosPreenchidos] { return !modelosPreenchidos; };
    ctx.preencheModelosNfse = [&](const QStringList& modelos) {
        configuracao->setModelosNfse(modelos);
        modelosPreenchidos = true;
    };
    ctx.carregaConfiguracao = [&configuracao] { configuracao->carrega(); };
    // The store accounts of "api.xml" in the working folder.
    ctx.carregaApi = [&modules, &protector, workFolder] {
        carregaApi(modules.dmgeral->cdsApi, protector, workFolder + QStringLiteral("/api.xml"));
    };
    ctx.caminhoDfe = [&configuracao] { return configuracao->texto(QStringLiteral("edtCaminho_Dfe")); };
    ctx.caminhoKivRel = [&configuracao] { return configuracao->texto(QStringLiteral("edtCaminho_Kiv_rel")); };
    const auto enderecos = contextoJanelas.enderecos;
    ctx.enderecoSuporte = [enderecos] { return enderecos.pagina; };
    ctx.abreEndereco = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    ctx.confere_senha_root = [&modules](const QString& senha) {
        return confere_senha_root(modules.dmgeral->UniConnection1, senha);
    };
    ctx.login = [&]() {
        kiv::shell::screens::LoginContext login {dialogs, *modules.dmgeral, *modules.DMExtra,
                                                 janelaPrincipal->login_efetuado};
        login.tipo_login = tipoLogin;
        login.muda_tipo_login = mudaTipoLogin;
        login.leitor = &leitor;
        login.supervisor = supervisor;
        login.verifica_atualizacao = verificaAtualizacao;
        login.configura_componentes = configuraComponentes;
        login.conectaCentral = [&] {
            try {
                (void)conectaCentral(modules.dmgeral->UniConnection2, central);
            } catch (const std::exception&) {
                // The central database is optional: the login goes on without it.
            }
        };
        return mostraLogin(std::move(login), janelaPrincipal);
    };

    TfrmPrincipal principal(std::move(ctx));
    janelaPrincipal = &principal;
    dialogs.setMainWindow(&principal);
    // Windows that live for the whole run, created hidden; the others come with their areas.
    (void)dialogs.frmErro();
    (void)dialogs.frmAlerta();
    kiv::shell::ui::TfrmLoading frmLoading(&principal);
    loading = &frmLoading;
    kiv::shell::ui::TfrmToast frmToast(&principal);
    TfrmAtualizacao janelaAtualizacao(
        modules.dmgeral->UniConnection1, modules.dmgeral->UniConnection2, dialogs,
        [&modules] {
            return QList<int> {modules.dmgeral->UniConnection1.backendPid(), modules.DMSeparado->ConSeparado.backendPid()};
        },
        {}, &principal);
    frmAtualizacao = &janelaAtualizacao;

    principal.show();
    // Without a window manager (a virtual screen) nothing activates the window, and its first
    // activation is what shows the login.
    principal.activateWindow();
    return app.exec();
}
