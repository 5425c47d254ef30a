#include "app/JanelasPrograma.h"

#include "payments/pix/JanelasPix.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DialogService.h"
#include "registers/CadastrosAuxiliares.h"
#include "registers/TfrmCad_Classificacao_Fiscal.h"
#include "registers/TfrmCad_Grupo_Produtos.h"
#include "registers/TfrmCad_Grupos2.h"
#include "registers/TfrmCad_Cartao_Credito.h"
#include "registers/TfrmLista_CST_NCM.h"
#include "registers/clientes/JanelasClientes.h"
#include "registers/clientes/TfrmCad_Clientes.h"
#include "registers/consultas/JanelasConsultas.h"
#include "registers/consultas/TfrmClientes_Contato.h"
#include "registers/consultas/TfrmConsulta_Clientes.h"
#include "registers/partes/JanelasPartes.h"
#include "registers/estoque/JanelasEstoque.h"
#include "registers/produtos/JanelasProdutos.h"
#include "sales/JanelasVendas.h"
#include "sales/TfrmVisualiza_Relatorio.h"
#include "sales/caixa/InstanciaUnica.h"
#include "sales/caixa/JanelasCaixa.h"
#include "platform/db/Query.h"
#include "shell/Logs.h"
#include "shell/uPermissoes.h"
#include "registers/produtos/JanelasFichaEstoque.h"
#include "registers/produtos/TfrmCad_Estoque.h"
#include "registers/produtos/TfrmConsulta_Produtos.h"
#include "shell/DataModules.h"
#include "shell/Globals.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/screens/AcessoAdministrador.h"
#include "shell/screens/TfrmAjustes.h"
#include "shell/screens/TfrmAtualizacao_FTP.h"
#include "shell/screens/TfrmDashboard.h"
#include "shell/screens/TfrmLogs.h"
#include "shell/screens/TfrmNoticias.h"
#include "shell/screens/TfrmNotificacoes.h"
#include "shell/screens/TfrmSQL.h"
#include "shell/screens/TfrmSobre.h"
#include "shell/screens/TfrmSuporte.h"
#include "shell/ui/TfrmConsulta_CEP.h"
#include "shell/ui/TfrmConsulta_Municipio_Ibge.h"
#include "shell/ui/TfrmConsultas.h"
#include "shell/ui/TfrmLoading.h"

#include <QHostInfo>
#include <QUrl>

namespace kiv::programa {

using shell::MenuJanelas;
using Fabrica = MenuJanelas::Fabrica;

EnderecosSuporte leEnderecosSuporte(const QString& confIni)
{
    const platform::IniFile conf(confIni);
    // No address is built in: without the setting the help and support commands say so.
    return {conf.readString(u"SUPORTE", u"SITE_AJUDA").trimmed(), conf.readString(u"SUPORTE", u"CHAT").trimmed(),
            conf.readString(u"SUPORTE", u"PAGINA").trimmed()};
}

namespace {

// The main program's shared windows: settings, queries, FTP jobs, news, the dashboard and the
// administrator's tools, the support and about windows, the postal-code and IBGE look-ups.
void registraJanelasShell(MenuJanelas& janelas, const ContextoJanelas& c,
                          const std::function<shell::ui::CadastroContext()>& cadastro)
{
    auto& dm = *c.modules.dmgeral;
    auto& separado = *c.modules.DMSeparado;
    auto& extra = *c.modules.DMExtra;
    auto& dialogs = c.dialogs;
    const auto temPermissao = c.temPermissao;
    janelas.registra(QStringLiteral("TfrmConfiguracao_Local"), [&c, &dm]() -> std::unique_ptr<QDialog> {
        return std::make_unique<shell::TfrmConfiguracao_Local>(dm.cdsCertificados, dm.cdsApi, c.dialogs, c.protector,
                                                               c.pastaPrograma, c.pastaTrabalho,
                                                               c.servicosConfiguracao);
    });
    janelas.registra(QStringLiteral("TfrmConsultas"), [&dialogs, &extra]() -> std::unique_ptr<QDialog> {
        return std::make_unique<shell::ui::TfrmConsultas>(
            dialogs, extra, [&dialogs](const platform::db::Dataset& d) { (void)shell::exporta_excel(d, dialogs); });
    });
    janelas.registra(QStringLiteral("TfrmAtualizacao_FTP"), [&c, &janelas, cadastro]() -> std::unique_ptr<QDialog> {
        shell::ServicosFtp s;
        s.ocupado = [&c](bool on) {
            shell::ui::TfrmLoading* loading = c.loading ? c.loading() : nullptr;
            if (!loading)
                return;
            if (on)
                loading->begin();
            else
                loading->end();
        };
        s.consultas = [&janelas] { return dynamic_cast<shell::ui::TfrmConsultas*>(janelas.instancia(QStringLiteral("TfrmConsultas"))); };
        return std::make_unique<shell::TfrmAtualizacao_FTP>(cadastro(), c.protector, std::move(s));
    });
    janelas.registra(QStringLiteral("TfrmNoticias"), [&dm]() -> std::unique_ptr<QDialog> {
        return std::make_unique<shell::TfrmNoticias>(dm.UniConnection2);
    });
    janelas.registra(QStringLiteral("TfrmDashboard"), [&dm, &dialogs, temPermissao]() -> std::unique_ptr<QDialog> {
        return std::make_unique<shell::TfrmDashboard>(dm, dialogs, temPermissao);
    });
    janelas.registra(QStringLiteral("TfrmNotificacoes"), [&dm]() -> std::unique_ptr<QDialog> {
        return std::make_unique<shell::TfrmNotificacoes>(dm);
    });
    janelas.registra(QStringLiteral("TfrmLogs"), [&dm, &dialogs, temPermissao]() -> std::unique_ptr<QDialog> {
        return std::make_unique<shell::TfrmLogs>(dm, dialogs, temPermissao);
    });
    const shell::AcessoAdministrador acesso {temPermissao, [&dm](const QString& senha) {
                                                 return shell::confere_senha_root(dm.UniConnection1, senha);
                                             }};
    janelas.registra(QStringLiteral("TfrmSQL"), [&dm, &dialogs, acesso]() -> std::unique_ptr<QDialog> {
        return std::make_unique<shell::TfrmSQL>(dm, dialogs, acesso);
    });
    janelas.registra(QStringLiteral("TfrmAjustes"), [&dm, &separado, &dialogs, acesso]() -> std::unique_ptr<QDialog> {
        return std::make_unique<shell::TfrmAjustes>(dm, separado, dialogs, acesso);
    });
    janelas.registra(QStringLiteral("TfrmSuporte"), [&c]() -> std::unique_ptr<QDialog> {
        shell::ServicosSuporte s;
        s.enderecoChat = c.enderecos.chat;
        if (c.abreEndereco)
            s.abre_link = [&c](const QString& url) { c.abreEndereco(QUrl(url)); };
        // The remote-support program is a Windows download: not offered here.
        return std::make_unique<shell::TfrmSuporte>(c.dialogs, std::move(s));
    });
    janelas.registra(QStringLiteral("TfrmSobre"), [&c, &dm]() -> std::unique_ptr<QDialog> {
        shell::ServicosSobre s;
        s.versao = [] { return shell::globals().versao; };
        s.servidor_banco = [&dm] { return dm.UniConnection1.server(); };
        s.nome_computador = [] { return QHostInfo::localHostName(); };
        // The updater's own area is not built: its buttons say so.
        return std::make_unique<shell::TfrmSobre>(c.dialogs, std::move(s));
    });
    janelas.registra(QStringLiteral("TfrmConsulta_CEP"), [&dm]() -> std::unique_ptr<QDialog> {
        return std::make_unique<shell::ui::TfrmConsulta_CEP>(dm);
    });
    janelas.registra(QStringLiteral("TfrmConsulta_Municipio_Ibge"), [&dm]() -> std::unique_ptr<QDialog> {
        return std::make_unique<shell::ui::TfrmConsulta_Municipio_Ibge>(dm);
    });
}

// The reference registers: the small tables from their descriptors, groups, NCM and its list.
void registraJanelasCadastros(MenuJanelas& janelas, const ContextoJanelas& c,
                              const std::function<shell::ui::CadastroContext()>& cadastro)
{
    for (const char* classe :
         {"TfrmCad_Mov_Estoque", "TfrmCad_Motivo_Devolucao", "TfrmCad_Tipos_Titulo", "TfrmCad_Localizacao_Titulos",
          "TfrmCad_Operacao_Cobranca", "TfrmCad_Despesas_Financeiras", "TfrmCad_Plano_Conta_Despesa", "TfrmCad_Frete",
          "TfrmCad_Segmento_Mercado", "TfrmCad_Msg_Fechamento_Venda", "TfrmCad_grupos_servicos", "TfrmCad_Tipo_Historico",
          "TfrmCad_Filiais", "TfrmCad_Marca", "TfrmCad_Unidade_Produtos", "TfrmCad_Modalidade_Pagamento",
          "TfrmCad_Cartao_Credito", "TfrmCad_Prazo_Faturamento", "TfrmCad_Comissao_Produto", "TfrmCad_Icms_Interno",
          "TfrmCad_Icms_Externo", "TfrmCad_Reducao_Base_Calculo", "TfrmCad_Cod_Situacao_Tributaria", "TfrmCclasstrib",
          "TfrmCad_Anp"}) {
        janelas.registra(QString::fromLatin1(classe), [classe, cadastro, &janelas]() -> std::unique_ptr<QDialog> {
            std::unique_ptr<QDialog> w = registers::criaCadastroAuxiliar(classe, cadastro());
            // The card operator's customer comes from the customer look-up.
            if (auto* cartao = dynamic_cast<registers::TfrmCad_Cartao_Credito*>(w.get()))
                cartao->consultaClientes = [&janelas](QWidget*) -> QVariant {
                    auto* consulta = dynamic_cast<registers::consultas::TfrmConsulta_Clientes*>(
                        janelas.instancia(QStringLiteral("TfrmConsulta_Clientes")));
                    if (!consulta || consulta->showModal() != platform::ui::ModalResult::Ok)
                        return {};
                    const auto& q = consulta->qryConsulta_Clientes;
                    const platform::db::Field* id = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("id_cliente")) : nullptr;
                    return id && !id->isNull() ? id->value() : QVariant();
                };
            return w;
        });
    }
    janelas.registra(QStringLiteral("TfrmCad_Grupo_Produtos"), [cadastro]() -> std::unique_ptr<QDialog> {
        return std::make_unique<registers::TfrmCad_Grupo_Produtos>(cadastro());
    });
    janelas.registra(QStringLiteral("TfrmCad_Grupos2"), [&c]() -> std::unique_ptr<QDialog> {
        return std::make_unique<registers::TfrmCad_Grupos2>(c.dialogs, *c.modules.dmgeral, *c.modules.DMExtra,
                                                            c.temPermissao);
    });
    janelas.registra(QStringLiteral("TfrmCad_Classificacao_Fiscal"), [&c, cadastro]() -> std::unique_ptr<QDialog> {
        return std::make_unique<registers::TfrmCad_Classificacao_Fiscal>(cadastro(), nullptr,
                                                                         c.loading ? c.loading() : nullptr);
    });
    janelas.registra(QStringLiteral("TfrmLista_CST_NCM"), [&c]() -> std::unique_ptr<QDialog> {
        return std::make_unique<registers::TfrmLista_CST_NCM>(*c.modules.dmgeral, c.pastaPrograma,
                                                              c.loading ? c.loading() : nullptr);
    });
}

// The counter order windows. The product look-up is reached by class name; it hands back its row
// through the dialog properties "id_produto" and "codigo_marca".
void registraJanelasVendas(MenuJanelas& janelas, const ContextoJanelas& c,
                           const std::function<void(const QString&, Fabrica)>& registra)
{
    sales::registraJanelasVendas(registra, [&c, &janelas]() {
        auto& dm = *c.modules.dmgeral;
        sales::ServicosVendas s;
        s.dm = &dm;
        s.separado = c.modules.DMSeparado.get();
        s.usuario = [&dm]() {
            sales::UsuarioPedido u;
            const auto& q = dm.qryLogin;
            if (q.isActive() && !q.isEmpty()) {
                const auto texto = [&q](const char* nome) {
                    const auto* f = q.findField(QString::fromLatin1(nome));
                    return f && !f->isNull() ? f->asString().trimmed() : QString();
                };
                u.idusuario = texto("idusuario").toInt();
                u.nome = texto("nome");
                u.atudemcaixa = texto("atudemcaixa");
            }
            return u;
        };
        s.temPermissao = [&c](const QString& coluna) {
            return c.temPermissao && c.temPermissao(QString::fromLatin1(sales::kProgramaPedidos), coluna);
        };
        s.acessoMarkup = [&c]() { return c.temPermissao && c.temPermissao(QStringLiteral("B0110"), QStringLiteral("acesso")); };
        s.liberacao = [&c, &dm](const QString& coluna, const QString& motivo) {
            return shell::verifica_permissao_liberacao(
                dm, *c.modules.DMExtra, c.supervisor,
                [&c](const QString& titulo, const QString& texto) { c.dialogs.alert(titulo, texto); },
                QString::fromLatin1(sales::kProgramaPedidos), coluna, motivo);
        };
        s.alerta = [&c](const QString& titulo, const QString& texto) {
            if (titulo.isEmpty())
                c.dialogs.showMessage(texto);
            else
                c.dialogs.alert(titulo, texto);
        };
        s.confirma = [&c](const QString& titulo, const QString& pergunta) {
            return c.dialogs.ask(titulo, pergunta, platform::ui::MessageIcon::Question,
                                 platform::ui::DialogButton::Ok | platform::ui::DialogButton::Cancel)
                == platform::ui::DialogButton::Ok;
        };
        s.texto = [&c](const QString& titulo, const QString& rotulo) -> std::optional<QString> {
            QString valor;
            if (!c.dialogs.inputQuery(titulo, rotulo, valor))
                return std::nullopt;
            return valor;
        };
        s.enviaEmail = c.enviaEmail;
        // The customer's contacts in the shared list, then the picker: its choice, or the customer's own
        // address when it is closed otherwise.
        s.escolheContato = [&janelas, &dm](int idCliente, QWidget*) -> std::optional<QString> {
            auto* picker = dynamic_cast<registers::consultas::TfrmClientes_Contato*>(
                janelas.instancia(QStringLiteral("TfrmClientes_Contato")));
            if (!picker)
                return std::nullopt;
            auto& q = dm.qryClientes_Contatos;
            q.close();
            q.setSql(QStringLiteral("select * from clientes_contatos where id_cliente = :id_cliente"));
            q.setParam(QStringLiteral("id_cliente"), idCliente);
            q.open();
            picker->selecionado = false;
            picker->showModal();
            const QString email = picker->emailEscolhido();
            if (email.isEmpty())
                return std::nullopt;
            return email;
        };
        s.impressoraPedido = [&c]() {
            return platform::IniFile(c.pastaPrograma + QStringLiteral("conf.ini"))
                .readString(u"GERAL", u"IMPRESSORA_PEDIDO")
                .trimmed();
        };
        s.pesquisaProduto = [&janelas](QWidget*, const std::function<void(const sales::ProdutoEscolhido&)>& simula)
            -> std::optional<sales::ProdutoEscolhido> {
            auto* consulta = dynamic_cast<registers::produtos::TfrmConsulta_Produtos*>(
                janelas.instancia(QStringLiteral("TfrmConsulta_Produtos")));
            if (!consulta)
                return std::nullopt;
            // The order context lasts while the order entry has the look-up open.
            consulta->emPedido = [] { return true; };
            consulta->simulacao = [simula](platform::db::Dataset& linha) {
                const auto* produto = linha.findField(QStringLiteral("id_produto"));
                const auto* marca = linha.findField(QStringLiteral("codigo_marca"));
                if (produto && marca && !produto->isNull())
                    simula({produto->value().toInt(), marca->value().toInt()});
            };
            const auto escolhido = consulta->escolhe(QStringLiteral("PRODUTOS_VENDA"));
            consulta->emPedido = {};
            consulta->simulacao = {};
            if (!escolhido)
                return std::nullopt;
            return sales::ProdutoEscolhido {escolhido->idProduto, escolhido->codigoMarca};
        };
        return s;
    });
}

// The cash register windows. Every instance of the program holds its share of the instance lock
// from start-up, so opening and closing a register can tell whether another one runs here.
void registraJanelasCaixa(MenuJanelas& janelas, const ContextoJanelas& c,
                          const std::function<void(const QString&, Fabrica)>& registra)
{
    (void)sales::caixa::InstanciaUnica::doProcesso(c.pastaPrograma);
    sales::caixa::registraJanelasCaixa(registra, [&c, &janelas]() {
        auto& dm = *c.modules.dmgeral;
        sales::caixa::ServicosCaixa s;
        s.conn = &dm.UniConnection1;
        s.usuario = [&dm]() {
            sales::caixa::UsuarioCaixa u;
            const auto& q = dm.qryLogin;
            if (q.isActive() && !q.isEmpty()) {
                const auto texto = [&q](const char* nome) {
                    const auto* f = q.findField(QString::fromLatin1(nome));
                    return f && !f->isNull() ? f->asString().trimmed() : QString();
                };
                u.idusuario = texto("idusuario").toInt();
                u.nome = texto("nome");
                u.atudemcaixa = texto("atudemcaixa");
            }
            return u;
        };
        s.confereSenha = [&dm, usuario = s.usuario](const QString& senha) {
            platform::db::Query q(dm.UniConnection1);
            return shell::carregaUsuarioSenha(q, usuario().idusuario, senha);
        };
        s.temPermissao = c.temPermissao;
        s.liberacao = [&c, &dm](const QString& codigo, const QString& coluna, const QString& motivo) {
            return shell::verifica_permissao_liberacao(
                dm, *c.modules.DMExtra, c.supervisor,
                [&c](const QString& titulo, const QString& texto) { c.dialogs.alert(titulo, texto); }, codigo, coluna, motivo);
        };
        s.alerta = [&c](const QString& titulo, const QString& texto) { c.dialogs.alert(titulo, texto); };
        s.confirma = [&c](const QString& titulo, const QString& pergunta) {
            return c.dialogs.ask(titulo, pergunta, platform::ui::MessageIcon::Question,
                                 platform::ui::DialogButton::Ok | platform::ui::DialogButton::Cancel)
                == platform::ui::DialogButton::Ok;
        };
        s.texto = [&c](const QString& titulo, const QString& rotulo) -> std::optional<QString> {
            QString valor;
            if (!c.dialogs.inputQuery(titulo, rotulo, valor))
                return std::nullopt;
            return valor;
        };
        s.mostraRelatorio = [&janelas](const QStringList& linhas, QWidget*) {
            auto* previa = dynamic_cast<sales::TfrmVisualiza_Relatorio*>(janelas.instancia(QStringLiteral("TfrmVisualiza_Relatorio")));
            if (!previa)
                return;
            previa->limpa();
            for (const QString& l : linhas)
                previa->adiciona(l);
            previa->exec();
        };
        s.outraInstancia = [pasta = c.pastaPrograma] { return !sales::caixa::InstanciaUnica::doProcesso(pasta).unica(); };
        s.aberturaCaixa = [confIni = QString(c.pastaPrograma + QStringLiteral("conf.ini"))] {
            return platform::IniFile(confIni).readString(u"GERAL", u"ABERTURA_CAIXA").trimmed();
        };
        s.gravaLog = [&c, usuario = s.usuario](const QString& tabela, const QString& descricao, const QString& motivo) {
            shell::gravaLog(*c.modules.DMSeparado, usuario().nome, {tabela, descricao, motivo, QStringLiteral("ALERTA")});
        };
        s.abreJanela = [&janelas](const QString& classe) {
            if (auto* j = janelas.instancia(classe))
                j->exec();
        };
        return s;
    });
}

constexpr QStringView kAreasFuturas[] = {
    // sales orders, telemarketing, PDV and cash
    u"TfrmPDV", u"TfrmTele_Marketing", u"TfrmTele_Marketing_simples",
    // finance
    u"TfrmContas_Pagar", u"TfrmEscolhe_Filial",
    // services
    u"TfrmCad_Comissao_Servico",
    // reports and customisation
    u"TfrmCad_Relatorios_Personalizados",
    // store synchronisation and marketplace
    u"TfrmSincronizacao_Resumo", u"TfrmMarketplace",
};

} // namespace

std::span<const QStringView> janelasAreasFuturas()
{
    return kAreasFuturas;
}

void registraJanelasPrograma(MenuJanelas& janelas, const ContextoJanelas& c)
{
    registers::TfrmCad_Cartao_Credito::siteAjuda = c.enderecos.siteAjuda;
    registers::clientes::TfrmCad_Clientes::siteAjuda = c.enderecos.siteAjuda;
    const std::function<shell::ui::CadastroContext()> cadastro = [&c, &janelas]() {
        return shell::ui::CadastroContext {c.dialogs, *c.modules.dmgeral, *c.modules.DMSeparado, *c.modules.DMExtra, {},
                                           {}, [&janelas](const QString& classe) { return janelas.instancia(classe); }};
    };
    const auto registra = [&janelas](const QString& classe, Fabrica fabrica) { janelas.registra(classe, std::move(fabrica)); };

    registraJanelasShell(janelas, c, cadastro);
    registraJanelasCadastros(janelas, c, cadastro);
    registers::consultas::registraJanelasConsultas(registra, cadastro);
    registers::clientes::ServicosClientes servicosClientes;
    servicosClientes.solicitaLiberacao = c.supervisor;
    registers::clientes::registraJanelasClientes(registra, cadastro, std::move(servicosClientes));
    registers::partes::registraJanelasPartes(registra, cadastro);
    registers::estoque::registraJanelasEstoque(registra, cadastro, c.pastaPrograma, c.loading, &c.protector);
    registers::produtos::TfrmCad_Estoque::siteAjuda = c.enderecos.siteAjuda;
    registers::produtos::ServicosFichaEstoque servicosEstoque;
    servicosEstoque.loading = c.loading;
    servicosEstoque.pastaFotos = [confIni = QString(c.pastaPrograma + QStringLiteral("conf.ini"))] {
        return platform::IniFile(confIni).readString(u"GERAL", u"CAMINHO_FOTOS");
    };
    registers::produtos::registraJanelasFichaEstoque(registra, cadastro, std::move(servicosEstoque));
    registers::produtos::registraJanelasProdutos(registra, cadastro);
    registraJanelasVendas(janelas, c, registra);
    registraJanelasCaixa(janelas, c, registra);
    pix::registraJanelasPix(registra, cadastro, pix::dmPixDoPrograma(c.modules.dmgeral->UniConnection1, c.protector),
                            c.pastaPrograma);
}

} // namespace kiv::programa
