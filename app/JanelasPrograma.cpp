#include "app/JanelasPrograma.h"

#include "devices/ui/JanelasDevices.h"
#include "invoicing/transmissao/RegistroEnvios.h"
#include "invoicing/transmissao/ui/JanelasTransmissao.h"
#include "invoicing/telas/FaturamentoBalcao.h"
#include "invoicing/transmissao/ui/RemocaoNaSefaz.h"
#include "invoicing/telas/RoteiroNfe.h"
#include "invoicing/telas/SenhaEspecial.h"
#include "invoicing/telas/ui/JanelasTelas.h"
#include "invoicing/telas/ui/TfrmCad_Msg_Nota_Fiscal.h"
#include "invoicing/telas/ui/JanelasFerramentasNF.h"
#include "invoicing/telas/ui/TfrmConsulta_NF_saida.h"
#include "invoicing/mdfe/EmissaoMdfe.h"
#include "invoicing/mdfe/ui/JanelasMdfe.h"
#include "invoicing/nfse/EmissaoNfse.h"
#include "invoicing/nfse/NotasServico.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeDANFSeFR.h"
#include "finance/receber/ServicosBoletos.h"
#include "invoicing/nfse/ui/JanelasNfse.h"
#include "invoicing/transmissao/ui/TfrmNfce_Erro.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/danfse/TZUDaNFSeXDANFSeFR.h"
#include "shell/ui/JanelaRegistrada.h"
#include "fiscal/mdfe/webservices/TZUDaMDFe.h"
#include "fiscal/mdfe/damdfe/TZUDaMDFeDAMDFEFR.h"
#include "platform/ui/TypedWindow.h"
#include "registers/consultas/ui/TfrmConsulta_fornecedor.h"
#include <QDesktopServices>
#include <array>
#include <QFileDialog>
#include "platform/report/ReportExport.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPrinter.h"
#include "registers/consultas/ui/TfrmConsulta_Banco.h"
#include "sales/ui/TfrmVisualiza_Relatorio.h"
#include "shell/screens/TfrmEscolhe_Certificado.h"
#include "invoicing/transmissao/ui/DanfeDaChave.h"
#include "invoicing/transmissao/ui/TDMFaturamento.h"
#include "invoicing/transmissao/BoletosFinanceiro.h"
#include "sales/BoletosFinanceiro.h"
#include "finance/pagar/ui/JanelasPagar.h"
#include "finance/relatorios/ui/JanelasRelatoriosFinanceiros.h"
#include "reports/personalizados/ui/JanelasPersonalizadas.h"
#include "reports/ui/JanelasRelatorios.h"
#include "store-sync/ui/JanelasLoja.h"
#include "finance/liquidacao/ui/JanelasLiquidacao.h"
#include "finance/liquidacao/ui/TfrmCaixa_Vale.h"
#include "sales/caixa/ui/BoletosCaixa.h"
#include "finance/receber/ui/JanelasReceber.h"
#include "finance/cobranca/ui/JanelasCobranca.h"
#include "purchasing/ui/JanelasCompras.h"
#include "purchasing/pedidos/ui/JanelasPedidosCompra.h"
#include "invoicing/CarregaNfe.h"
#include "invoicing/GeraNfSaida.h"
#include "invoicing/ValidaNfSaida.h"
#include "invoicing/NumeracaoNf.h"
#include "sales/caixa/ui/JanelasPix.h"
#include "purchasing/devolucao/ui/JanelasDevolucao.h"
#include "purchasing/custos/ui/JanelasCustos.h"
#include "payments/pix/TDMPix.h"
#include "payments/pix/TZUDaPSP.h"
#include "payments/pix/TZUDaPixEndPoint.h"
#include "sales/caixa/ui/TfrmCaixa_Pix.h"
#include "payments/tef/ui/JanelasTEF.h"
#include "shell/ConfiguraComponentes.h"
#include "shell/Logs.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/ui/DialogService.h"
#include "registers/ui/CadastrosAuxiliares.h"
#include "registers/ui/TfrmCad_Classificacao_Fiscal.h"
#include "registers/ui/TfrmCad_Comissao_Servico.h"
#include "registers/ui/TfrmCad_Grupo_Produtos.h"
#include "registers/ui/TfrmCad_Grupos2.h"
#include "registers/ui/TfrmCad_Cartao_Credito.h"
#include "registers/ui/TfrmLista_CST_NCM.h"
#include "registers/clientes/ui/JanelasClientes.h"
#include "registers/clientes/ui/TfrmCad_Clientes.h"
#include "registers/consultas/ui/JanelasConsultas.h"
#include "registers/consultas/ui/TfrmClientes_Contato.h"
#include "registers/consultas/ui/TfrmConsulta_Clientes.h"
#include "registers/consultas/ui/TfrmConsulta_Representantes.h"
#include "registers/consultas/ui/TfrmConsulta_Transportadoras.h"
#include "registers/consultas/ui/TfrmConsulta_Vendedores.h"
#include "registers/partes/ui/JanelasPartes.h"
#include "registers/estoque/ui/JanelasEstoque.h"
#include "registers/produtos/ui/JanelasProdutos.h"
#include "sales/ui/JanelasVendas.h"
#include "sales/ui/TfrmTela_Atendimento.h"
#include "sales/telemarketing/ui/JanelasTelemarketing.h"
#include "sales/telefone/ui/TfrmConsulta_Expedicao.h"
#include "sales/telefone/ui/TfrmConsulta_Pedidos.h"
#include "sales/ui/TfrmVisualiza_Relatorio.h"
#include "sales/caixa/GravadorCaixa.h"
#include "sales/caixa/InstanciaUnica.h"
#include "sales/caixa/ui/JanelasCaixa.h"
#include "sales/caixa/RelatoriosFechamento.h"
#include "sales/caixa/ui/TfrmCaixa.h"
#include "sales/pdv/ui/JanelasPdv.h"
#include "sales/pdv/ui/ServicosJanelasPdv.h"
#include "services/ui/JanelasOficina.h"
#include "registers/consultas/ui/TfrmCad_Rapido_Clientes.h"
#include <QMainWindow>
#include "sales/telefone/ui/TfrmCaixa_Consulta_Pedido.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/db/Query.h"
#include "shell/uPermissoes.h"
#include "registers/produtos/ui/JanelasFichaEstoque.h"
#include "registers/produtos/ui/TfrmCad_Estoque.h"
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"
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

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHostInfo>
#include <QLabel>
#include <QLocale>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

namespace kiv::programa {

using shell::ui::MenuJanelas;
using Fabrica = MenuJanelas::Fabrica;

EnderecosSuporte leEnderecosSuporte(const QString& confIni)
{
    const platform::IniFile conf(confIni);
    // No address is built in: without the setting the help and support commands say so.
    return {conf.readString(u"SUPORTE", u"SITE_AJUDA").trimmed(), conf.readString(u"SUPORTE", u"CHAT").trimmed(),
            conf.readString(u"SUPORTE", u"PAGINA").trimmed()};
}

namespace {

// The cash register's rows, which the settlement, the boleto returns, the telephone register, the counter's
// invoice and the NFC-e screen record through it.
sales::caixa::GravadorCaixa& gravadorCaixa()
{
    static sales::caixa::GravadorCaixa gravador;
    return gravador;
}

// The order look-up's chosen order number; nothing when it is cancelled or has no row.
std::optional<int> escolhePedido(MenuJanelas& janelas)
{
    auto* w = dynamic_cast<sales::telefone::ui::TfrmConsulta_Pedidos*>(janelas.instancia(QStringLiteral("TfrmConsulta_Pedidos")));
    if (!w || w->exec() != QDialog::Accepted)
        return std::nullopt;
    const auto linha = w->selecionado();
    if (!linha)
        return std::nullopt;
    return sales::inteiro(*linha, QStringLiteral("num_pedido"));
}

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
        return platform::ui::makeWindow<shell::TfrmSQL>(dm, dialogs, acesso);
    });
    janelas.registra(QStringLiteral("TfrmAjustes"), [&dm, &separado, &dialogs, acesso]() -> std::unique_ptr<QDialog> {
        auto w = platform::ui::makeWindow<shell::TfrmAjustes>(dm, separado, dialogs, acesso);
        w->gravaSenhaEspecial = [&dm](const QString& senha) { invoicing::telas::gravaSenhaEspecial(dm.UniConnection1, senha); };
        return w;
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
        return platform::ui::makeWindow<shell::ui::TfrmConsulta_Municipio_Ibge>(dm);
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
            std::unique_ptr<QDialog> w = registers::ui::criaCadastroAuxiliar(classe, cadastro());
            // The card operator's customer comes from the customer look-up.
            if (auto* cartao = dynamic_cast<registers::ui::TfrmCad_Cartao_Credito*>(w.get()))
                cartao->consultaClientes = [&janelas](QWidget*) -> QVariant {
                    auto* consulta = dynamic_cast<registers::consultas::ui::TfrmConsulta_Clientes*>(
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
    janelas.registra(QStringLiteral("TfrmCad_Comissao_Servico"), [cadastro]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<registers::ui::TfrmCad_Comissao_Servico>(cadastro());
    });
    janelas.registra(QStringLiteral("TfrmCad_Grupo_Produtos"), [cadastro]() -> std::unique_ptr<QDialog> {
        return std::make_unique<registers::ui::TfrmCad_Grupo_Produtos>(cadastro());
    });
    janelas.registra(QStringLiteral("TfrmCad_Grupos2"), [&c]() -> std::unique_ptr<QDialog> {
        return platform::ui::makeWindow<registers::ui::TfrmCad_Grupos2>(c.dialogs, *c.modules.dmgeral, *c.modules.DMExtra,
                                                            c.temPermissao);
    });
    janelas.registra(QStringLiteral("TfrmCad_Classificacao_Fiscal"), [&c, cadastro]() -> std::unique_ptr<QDialog> {
        return std::make_unique<registers::ui::TfrmCad_Classificacao_Fiscal>(cadastro(), nullptr,
                                                                         c.loading ? c.loading() : nullptr);
    });
    janelas.registra(QStringLiteral("TfrmLista_CST_NCM"), [&c]() -> std::unique_ptr<QDialog> {
        return std::make_unique<registers::ui::TfrmLista_CST_NCM>(*c.modules.dmgeral, c.pastaPrograma,
                                                              c.loading ? c.loading() : nullptr);
    });
}

// The counter order windows. The product look-up is reached by class name; it hands back its row
// through the dialog properties "id_produto" and "codigo_marca".
// The routines' alerts and messages through the program's dialogs.
class AvisosDialogos final : public invoicing::AvisosFaturamento {
public:
    explicit AvisosDialogos(platform::ui::DialogService& d) : m_d(d) {}
    void alerta(const QString& titulo, const QString& mensagem) override { m_d.alert(titulo, mensagem); }
    void mensagem(const QString& texto) override { m_d.showMessage(texto); }

private:
    platform::ui::DialogService& m_d;
};

// The invoicing data module, shared by the order counter and the transmission windows; made on first use,
// over the program's configured components.
struct FaturamentoDoPrograma {
    std::unique_ptr<shell::ComponentesPrograma> proprios;
    std::unique_ptr<invoicing::transmissao::ui::TDMFaturamento> dm;
    std::unique_ptr<AvisosDialogos> avisos;
    // The finance data module with the boleto component, and its boleto services for the counter and
    // the invoicing.
    std::unique_ptr<finance::receber::TDMFinanceiro> financeiro;
    std::unique_ptr<sales::EmissorBoletosFinanceiro> emissorBoletos;
    std::unique_ptr<invoicing::transmissao::BoletosNotaFinanceiro> boletosNota;
    // The boleto component's mail (the boleto e-mail of a title).
    std::unique_ptr<fiscal::TZUDaMail> mailBoletos;
    // The point of sale's TEF routines over the module's TEF component.
    std::shared_ptr<sales::caixa::ServicosTef> tef;
    // The transmission windows' services, once they are registered.
    std::function<invoicing::transmissao::ui::ServicosJanelasTransmissao()> transmissao;
    // The MDF-e component, configured on first use, and its DAMDFE printer (which outlives it).
    std::unique_ptr<fiscal::mdfe::TZUDaMDFeDAMDFEFR> damdfe;
    std::unique_ptr<fiscal::mdfe::TZUDaMDFe> mdfe;
    // The local settings were applied to the program's NFS-e component.
    bool nfseLocal = false;
    // The older generation's NFS-e component, for a municipal provider's stored notes, configured on first use,
    // and its DANFSe printer (which outlives it).
    std::unique_ptr<fiscal::nfselegado::TZUDaNFSeDANFSeFR> danfseLegado;
    std::unique_ptr<fiscal::nfselegado::TZUDaNFSe> nfseLegado;
};

// The local list's certificate, as the NF-e component has it, on another document component.
template <class Configuracoes, class Certificado>
void aplicaCertificado(Configuracoes& cfg, const Certificado& cert)
{
    cfg.Certificados().setURLPFX(cert.url);
    cfg.Certificados().setArquivoPFX(cert.caminho);
    cfg.Certificados().setSenha(platform::encodeLocalText(cert.senha));
    cfg.Certificados().setNumeroSerie(cert.certificado);
}

// The program's configured components, or the module's own when the program gave none.
shell::ComponentesPrograma& componentesDoPrograma(FaturamentoDoPrograma& estado, const ContextoJanelas& c)
{
    if (c.componentes)
        return *c.componentes;
    if (!estado.proprios)
        estado.proprios = std::make_unique<shell::ComponentesPrograma>();
    return *estado.proprios;
}

finance::receber::TDMFinanceiro& dmFinanceiro(FaturamentoDoPrograma& estado, const ContextoJanelas& c)
{
    if (estado.financeiro)
        return *estado.financeiro;
    estado.financeiro = std::make_unique<finance::receber::TDMFinanceiro>(c.modules.dmgeral->UniConnection1, &c.protector);
    auto& f = *estado.financeiro;
    f.ZUDaBoletoFCFR1.PastaPrograma = c.pastaPrograma;
    f.ZUDaBoletoFCFR1.PastaModelos = c.pastaPrograma;
    f.ZUDaBoletoFCFR1.Previsualizar = [](platform::report::Report& r, const QString&) {
        platform::report::ReportPreview janela(r, QApplication::activeWindow());
        janela.exec();
    };
    f.ZUDaBoletoFCFR1.ImprimirRelatorio = [](platform::report::Report& r, const QString& impressora, int copias, bool dialogo) {
        (void)platform::report::printReport(r, {.printerName = impressora, .copies = copias, .showDialog = dialogo},
                                            QApplication::activeWindow());
    };
    f.alerta = [&c](const QString& titulo, const QString& texto) { c.dialogs.alert(titulo, texto); };
    f.mensagem = [&c](const QString& texto) { c.dialogs.showMessage(texto); };
    // Without a mail of its own the component could send no boleto e-mail.
    if (!f.ZUDaBoleto1.MAIL) {
        estado.mailBoletos = invoicing::transmissao::ui::mailDoPrograma(c.modules.dmgeral->UniConnection1,
                                                                       componentesDoPrograma(estado, c).email);
        f.ZUDaBoleto1.MAIL = estado.mailBoletos.get();
    }
    estado.emissorBoletos = std::make_unique<sales::EmissorBoletosFinanceiro>(f);
    estado.boletosNota = std::make_unique<invoicing::transmissao::BoletosNotaFinanceiro>(f);
    return f;
}

invoicing::transmissao::ui::TDMFaturamento& dmFaturamento(FaturamentoDoPrograma& estado, const ContextoJanelas& c,
                                                      MenuJanelas& janelas)
{
    if (estado.dm)
        return *estado.dm;
    auto& dm = *c.modules.dmgeral;
    estado.avisos = std::make_unique<AvisosDialogos>(c.dialogs);
    estado.dm = std::make_unique<invoicing::transmissao::ui::TDMFaturamento>(
        dm.UniConnection1, componentesDoPrograma(estado, c), c.pastaPrograma + QStringLiteral("conf.ini"));
    // The cash desk's papers and letters: the program's preview, or straight to the named printer.
    estado.dm->saidaRelatorio = [](platform::report::ReportDocument& doc, bool previa, const QString& impressora) {
        if (previa) {
            platform::report::ReportPreview janela(doc, QApplication::activeWindow());
            janela.exec();
            return;
        }
        (void)platform::report::printReport(doc, {.printerName = impressora}, QApplication::activeWindow());
    };
    estado.dm->visualizaTexto = [&janelas](const QStringList& linhas) {
        if (auto* w = dynamic_cast<sales::ui::TfrmVisualiza_Relatorio*>(
                janelas.instancia(QStringLiteral("TfrmVisualiza_Relatorio")))) {
            w->limpa();
            for (const QString& l : linhas)
                w->adiciona(l);
            w->exec();
        }
    };
    ligaEventosTEF(*estado.dm, c, janelas);
    return *estado.dm;
}

// The invoicing settings of "conf.ini".
invoicing::ConfiguracaoFaturamento configuracaoFaturamento(const invoicing::transmissao::ui::TDMFaturamento& dm,
                                                           const QString& pastaPrograma)
{
    invoicing::ConfiguracaoFaturamento cfg;
    const auto le = [&dm](const char* secao, const char* chave) {
        return dm.leConfiguracao(QString::fromLatin1(secao), QString::fromLatin1(chave));
    };
    bool ok = false;
    const int nfe = le("NFE", "AMBIENTE").toInt(&ok);
    cfg.ambienteNfe = ok ? nfe : 1;
    const int nfce = le("NFCE", "AMBIENTE").toInt(&ok);
    cfg.ambienteNfce = ok ? nfce : 1;
    if (const QString serie = le("NFCE", "SERIE"); !serie.isEmpty())
        cfg.serieNfce = serie;
    cfg.reforma = le("NFE", "REFORMA").compare(QLatin1String("SIM"), Qt::CaseInsensitive) == 0;
    cfg.caminhoDfe = le("GERAL", "CAMINHO_DFE");
    if (!cfg.caminhoDfe.isEmpty() && !cfg.caminhoDfe.endsWith(QLatin1Char('/')) && !cfg.caminhoDfe.endsWith(QLatin1Char('\\')))
        cfg.caminhoDfe += QLatin1Char('/');
    const QString preview = le("NFCE", "PREVIEW");
    cfg.nfcePreview = preview == QLatin1String("0") || preview.compare(QLatin1String("Sim"), Qt::CaseInsensitive) == 0;
    cfg.nfceImpressora = le("NFCE", "IMPRESSORA");
    cfg.pastaPrograma = pastaPrograma;
    return cfg;
}

void registraJanelasVendas(MenuJanelas& janelas, const ContextoJanelas& c,
                           const std::function<void(const QString&, Fabrica)>& registra,
                           const std::shared_ptr<FaturamentoDoPrograma>& faturamento)
{
    const std::function<sales::ui::ServicosVendas()> vendas = [&c, &janelas, faturamento]() {
        auto& dm = *c.modules.dmgeral;
        sales::ui::ServicosVendas s;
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
        s.acesso = [&c](const QString& programa) { return c.temPermissao && c.temPermissao(programa, QStringLiteral("acesso")); };
        s.temJanela = [&janelas](const QString& classe) { return janelas.registrada(classe); };
        s.abreJanela = [&janelas, &dm](const QString& classe, const QVariant& localizar,
                                       QWidget*) -> std::optional<sales::ui::EscolhaJanela> {
            QDialog* w = janelas.instancia(classe);
            if (!w)
                return std::nullopt;
            if (localizar.isValid())
                shell::globals().codigo_localizar = localizar.toString();
            sales::ui::EscolhaJanela e;
            if (auto* base = dynamic_cast<platform::ui::BaseWindow*>(w))
                e.ok = base->showModal() == platform::ui::ModalResult::Ok;
            else
                e.ok = w->exec() == QDialog::Accepted;
            // The look-ups leave their row current in their own query, the registers in the shared list.
            const platform::db::Dataset* linha = nullptr;
            QString chave = QStringLiteral("codigo");
            if (auto* cl = dynamic_cast<registers::consultas::ui::TfrmConsulta_Clientes*>(w)) {
                linha = &cl->qryConsulta_Clientes;
                chave = QStringLiteral("id_cliente");
            } else if (auto* v = dynamic_cast<registers::consultas::ui::TfrmConsulta_Vendedores*>(w)) {
                linha = &v->qryConsulta_Vendedores;
            } else if (auto* r = dynamic_cast<registers::consultas::ui::TfrmConsulta_Representantes*>(w)) {
                linha = &r->qryConsulta_Representantes;
            } else if (auto* t = dynamic_cast<registers::consultas::ui::TfrmConsulta_Transportadoras*>(w)) {
                linha = &t->qryConsulta_Transportadoras;
            } else if (auto* pe = dynamic_cast<sales::telefone::ui::TfrmConsulta_Pedidos*>(w)) {
                if (const auto l = pe->selecionado())
                    e.chave = sales::inteiro(*l, QStringLiteral("num_pedido"));
            } else if (auto* ex = dynamic_cast<sales::telefone::ui::TfrmConsulta_Expedicao*>(w)) {
                if (const auto n = ex->selecionado())
                    e.chave = *n;
            } else if (classe == QLatin1String("TfrmCad_Prazo_Faturamento")) {
                linha = &dm.qryPrazo_Faturamento;
            } else if (classe == QLatin1String("TfrmCad_Modalidade_Pagamento")) {
                linha = &dm.qryModalidade_Pagamento;
            } else if (classe == QLatin1String("TfrmCad_Frete")) {
                linha = &dm.qryFrete;
                chave = QStringLiteral("valor");
            }
            if (linha && linha->isActive() && !linha->isEmpty()) {
                if (const auto* f = linha->findField(chave); f && !f->isNull())
                    e.chave = f->value();
                if (const auto* a = linha->findField(QStringLiteral("ativo")); a && !a->isNull())
                    e.ativo = a->asString().trimmed() == QLatin1String("SIM");
            }
            return e;
        };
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
                                 platform::ui::DialogButton::Ok | platform::ui::DialogButton::Cancel, platform::ui::DialogButton::Ok)
                == platform::ui::DialogButton::Ok;
        };
        s.texto = [&c](const QString& titulo, const QString& rotulo) -> std::optional<QString> {
            QString valor;
            if (!c.dialogs.inputQuery(titulo, rotulo, valor))
                return std::nullopt;
            return valor;
        };
        s.enviaEmail = c.enviaEmail;
        s.abreNfSaida = [&janelas](QWidget*) {
            if (auto* w = dynamic_cast<platform::ui::BaseWindow*>(janelas.instancia(QStringLiteral("TfrmNF_Saida"))))
                (void)w->showModal();
        };
        // The NF-e dialog's message button: the message register's current message when it closes.
        s.cadastroMensagem = [&janelas](QWidget*) {
            auto* w = dynamic_cast<invoicing::telas::ui::TfrmCad_Msg_Nota_Fiscal*>(
                janelas.instancia(QStringLiteral("TfrmCad_Msg_Nota_Fiscal")));
            if (!w)
                return 0;
            w->exec();
            return w->codigoAtual().value_or(0);
        };
        // The NF-e dialog's carrier button: the look-up's current row when it was closed with OK.
        s.consultaTransportadora = [abre = s.abreJanela](QWidget* pai) {
            const auto e = abre(QStringLiteral("TfrmConsulta_Transportadoras"), {}, pai);
            return e && e->ok ? e->chave.toInt() : 0;
        };
        // The order's NF-e: built and loaded by the invoicing core, sent through the NF-e window.
        {
            auto& dmf = dmFaturamento(*faturamento, c, janelas);
            invoicing::telas::FaturamentoBalcao::Ambiente ambiente;
            ambiente.configuracao = [&dmf, pasta = c.pastaPrograma] { return configuracaoFaturamento(dmf, pasta); };
            ambiente.idUsuario = [usuario = s.usuario] { return usuario().idusuario; };
            ambiente.hoje = [] { return QDate::currentDate(); };
            ambiente.componente = &dmf.ZUDaNFe1;
            ambiente.transmissao = [&janelas](const invoicing::telas::RoteiroNfe::Envio& e) {
                (void)invoicing::transmissao::ui::transmiteNfe(janelas.instancia(QStringLiteral("TfrmGera_NFe")),
                                                               e.idNfSaida, e.idCondicaoPagamento);
            };
            ambiente.liberaRemocao = [&dmf, &conn = dm.UniConnection1](int idNfSaida, int idUsuario) {
                return invoicing::transmissao::ui::liberaRemocaoNaSefaz(dmf, conn, idNfSaida, idUsuario);
            };
            s.faturamento = std::make_shared<invoicing::telas::FaturamentoBalcao>(dm.UniConnection1, std::move(ambiente),
                                                                                *faturamento->avisos);
            s.imprimeDanfe = [&dmf, &c](const QString& chave, QWidget* pai) {
                invoicing::transmissao::ui::EscolhasDanfe e;
                e.mensagem = [&c](const QString& t) { c.dialogs.showMessage(t); };
                e.escolheArquivo = [pai] {
                    return QFileDialog::getOpenFileName(pai, QString(), QString(), QStringLiteral("XML (*.xml)"));
                };
                invoicing::transmissao::ui::imprimeDanfeDaChave(dmf, chave, e);
            };
            (void)dmFinanceiro(*faturamento, c);
            // Shares the program's finance module: lives as long as the invoicing state does.
            s.boletos = std::shared_ptr<sales::EmissorBoletos>(faturamento, faturamento->emissorBoletos.get());
            s.caixa = &gravadorCaixa();
        }
        // The customer's contacts in the shared list, then the picker: its choice, or the customer's own
        // address when it is closed otherwise.
        s.escolheContato = [&janelas, &dm](int idCliente, QWidget*) -> std::optional<QString> {
            auto* picker = dynamic_cast<registers::consultas::ui::TfrmClientes_Contato*>(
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
        s.pesquisaProduto = [&janelas](QWidget*, const std::function<void(const sales::ui::ProdutoEscolhido&)>& simula)
            -> std::optional<sales::ui::ProdutoEscolhido> {
            auto* consulta = dynamic_cast<registers::produtos::ui::TfrmConsulta_Produtos*>(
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
            return sales::ui::ProdutoEscolhido {escolhido->idProduto, escolhido->codigoMarca};
        };
        return s;
    };
    sales::ui::registraJanelasVendas(registra, vendas);

    // The telephone and telemarketing windows: the text-report preview, other windows by class,
    // the order print, the password check and the agenda shared for the run.
    const auto preview = [&janelas](const QStringList& linhas, QWidget*) {
        auto* v = dynamic_cast<sales::ui::TfrmVisualiza_Relatorio*>(janelas.instancia(QStringLiteral("TfrmVisualiza_Relatorio")));
        if (!v)
            return;
        v->limpa();
        for (const QString& l : linhas)
            v->adiciona(l);
        v->exec();
    };
    const auto abre = [&janelas](const QString& classe, QWidget*) {
        if (auto* j = janelas.instancia(classe))
            j->exec();
    };
    const auto escolheProduto = [&janelas](QWidget*) -> int {
        auto* consulta = dynamic_cast<registers::produtos::ui::TfrmConsulta_Produtos*>(
            janelas.instancia(QStringLiteral("TfrmConsulta_Produtos")));
        if (!consulta)
            return 0;
        const auto escolhido = consulta->escolhe(QStringLiteral("PRODUTOS_VENDA"));
        return escolhido ? escolhido->idProduto : 0;
    };
    const std::function<sales::telefone::ui::ServicosTele()> tele = [&c, vendas, preview, abre]() {
        sales::telefone::ui::ServicosTele s;
        s.vendas = vendas();
        s.lancamentos = &gravadorCaixa();
        auto& dm = *c.modules.dmgeral;
        s.acesso = [&c](const QString& programa) { return c.temPermissao && c.temPermissao(programa, QStringLiteral("acesso")); };
        s.confereSenha = [&dm](const QString& senha) {
            const auto& q = dm.qryLogin;
            const auto* f = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("idusuario")) : nullptr;
            if (!f)
                return false;
            platform::db::Query u(dm.UniConnection1);
            return shell::carregaUsuarioSenha(u, f->asInteger(), senha);
        };
        s.mostraRelatorio = preview;
        s.fechamento = [&dm, v = s.vendas](int idCaixa, bool fechar, QString& erro) {
            const sales::caixa::ContextoRelatorio ctx {v.usuario ? v.usuario().nome : QString(), QDate::currentDate()};
            sales::caixa::RelatorioCaixa r = sales::caixa::imprimeFechamentoTele(dm.UniConnection1, idCaixa, fechar, ctx);
            erro = r.erro;
            return r.linhas;
        };
        s.abreJanela = abre;
        s.imprimePedido = [&dm, vendas](int numPedido, QWidget* pai) {
            try {
                sales::ui::imprimePedido(dm.UniConnection1, numPedido, QStringLiteral("VIDEO"), vendas().impressoraPedido(), pai);
            } catch (const std::exception&) {
                vendas().alerta(QStringLiteral("Alerta"), QStringLiteral("Erro ao imprimir pedido"));
            }
        };
        return s;
    };
    auto agenda = std::make_shared<sales::telemarketing::ui::TDMTeleMarketing>();
    const std::function<sales::telemarketing::ui::ServicosTelemarketing()> telemarketing = [&c, &janelas, vendas, preview, abre,
                                                                                         escolheProduto, agenda]() {
        sales::telemarketing::ui::ServicosTelemarketing s;
        auto& dm = *c.modules.dmgeral;
        const auto v = vendas();
        s.conn = &dm.UniConnection1;
        s.dm = agenda;
        s.relogio = sales::telemarketing::Relogio::doSistema(dm.UniConnection1);
        s.cadastroCliente = [&janelas](int idCliente, QWidget*) {
            QDialog* w = janelas.instancia(QStringLiteral("TfrmCad_Clientes"));
            if (!w)
                return true;
            if (w->isVisible())
                return false;
            if (idCliente > 0)
                shell::globals().codigo_localizar = QString::number(idCliente);
            if (auto* base = dynamic_cast<platform::ui::BaseWindow*>(w))
                (void)base->showModal();
            else
                w->exec();
            return true;
        };
        s.idUsuario = [v] { return v.usuario ? v.usuario().idusuario : 0; };
        s.temPermissao = c.temPermissao;
        s.liberacao = [v](const QString& coluna) { return v.liberacao && v.liberacao(coluna, QString()); };
        s.alerta = v.alerta;
        s.confirma = v.confirma;
        s.simNao = [&c](const QString& titulo, const QString& pergunta) {
            return c.dialogs.ask(titulo, pergunta, platform::ui::MessageIcon::Question,
                                 platform::ui::DialogButton::Yes | platform::ui::DialogButton::No, platform::ui::DialogButton::No)
                == platform::ui::DialogButton::Yes;
        };
        s.abreJanela = abre;
        s.consultaProduto = escolheProduto;
        s.consultaCliente = [&janelas](QWidget*) -> int {
            auto* consulta = dynamic_cast<registers::consultas::ui::TfrmConsulta_Clientes*>(
                janelas.instancia(QStringLiteral("TfrmConsulta_Clientes")));
            if (!consulta || consulta->showModal() != platform::ui::ModalResult::Ok)
                return 0;
            const auto& q = consulta->qryConsulta_Clientes;
            const platform::db::Field* id = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("id_cliente")) : nullptr;
            return id && !id->isNull() ? id->asInteger() : 0;
        };
        s.exporta = [&c](const platform::db::Dataset& d) { (void)shell::exporta_excel(d, c.dialogs); };
        s.mostraRelatorio = [preview](const QString&, const QStringList& linhas, QWidget* pai) { preview(linhas, pai); };
        s.ligaAvisos = [&dm] { dm.tmr1.start(); };
        s.ocupado = [&c](const std::function<void()>& trabalho) {
            shell::ui::TfrmLoading* l = c.loading ? c.loading() : nullptr;
            if (l)
                l->begin();
            try {
                trabalho();
            } catch (...) {
                if (l)
                    l->end();
                throw;
            }
            if (l)
                l->end();
        };
        s.mostraReport = [](platform::report::ReportDocument& r, QWidget* pai) {
            platform::report::ReportPreview janela(r, pai);
            janela.exec();
        };
        return s;
    };
    sales::telemarketing::ui::registraJanelasTelefone(registra, tele, telemarketing);
}

// The cash desk's NFC-e over the invoice's road: built and checked, then sent by the NFC-e road of the
// transmission windows over the shared invoicing data module.
class NfceDoCaixa final : public sales::caixa::EmissorNfce {
public:
    NfceDoCaixa(platform::db::Connection& conn, std::function<invoicing::ConfiguracaoFaturamento()> configuracao,
                invoicing::AvisosFaturamento& avisos, std::function<int()> idUsuario,
                std::function<void(int idNfSaida, int numPedido)> transmite)
        : m_conn(conn), m_configuracao(std::move(configuracao)), m_avisos(avisos), m_idUsuario(std::move(idUsuario)),
          m_transmite(std::move(transmite))
    {
    }
    int geraNfSaidaPedido(int numPedido, const QString& documento, int presenca) override
    {
        invoicing::PedidoFaturamento p;
        p.pedidos = {QString::number(numPedido)};
        p.tipo = QStringLiteral("NFCE");
        p.tipoFaturamento = QStringLiteral("CLIENTE");
        p.documento = documento;
        p.idUsuario = m_idUsuario();
        p.hoje = QDate::currentDate();
        invoicing::EntradasTela telas;
        telas.presencaCaixa = presenca;
        // Under the order's lock, as the NFC-e window builds one: an NFC-e another station made meanwhile refuses it.
        const auto g = roteiro().geraNfce(p, telas, nullptr);
        if (!g.recusa.isEmpty())
            m_avisos.alerta(QStringLiteral("Alerta"), g.recusa);
        return g.idNfSaida;
    }
    bool validaNfSaida(int numPedido) override
    {
        return roteiro().confere(numPedido, QStringLiteral("NFCE"), QStringLiteral("CLIENTE"), {},
                                 [this](const QString& t, const QString& m) { m_avisos.alerta(t, m); });
    }
    void transmiteNfce(int idNfSaida, int numPedido) override { roteiro().transmite({idNfSaida, 0, numPedido}); }

private:
    [[nodiscard]] invoicing::telas::RoteiroNfe roteiro() const
    {
        invoicing::telas::RoteiroNfe::Ambiente a;
        a.configuracao = m_configuracao();
        a.idUsuario = m_idUsuario();
        a.hoje = QDate::currentDate();
        a.transmissao = [t = m_transmite](const invoicing::telas::RoteiroNfe::Envio& e) { t(e.idNfSaida, e.numPedido); };
        return invoicing::telas::RoteiroNfe(m_conn, m_avisos, std::move(a));
    }

    platform::db::Connection& m_conn;
    std::function<invoicing::ConfiguracaoFaturamento()> m_configuracao;
    invoicing::AvisosFaturamento& m_avisos;
    std::function<int()> m_idUsuario;
    std::function<void(int, int)> m_transmite;
};

// The point of sale's TEF routines over the invoicing module's TEF component, one set for the run:
// the local settings of conf.ini, the program's dialogs and the NFC-e printer for the receipts;
// the component settles the charges left by a stop by the sale that holds them.
std::shared_ptr<sales::caixa::ServicosTef> servicosTef(FaturamentoDoPrograma& estado, const ContextoJanelas& c,
                                                       MenuJanelas& janelas)
{
    if (estado.tef)
        return estado.tef;
    auto& dmf = dmFaturamento(estado, c, janelas);
    auto s = std::make_shared<sales::caixa::ServicosTef>();
    s->tef = &dmf.ZUDaTEFAPI1;
    s->conn = &dmf.conexao();
    s->configuracao = [confIni = QString(c.pastaPrograma + QStringLiteral("conf.ini")), segredos = &c.protector] {
        return sales::caixa::leConfiguracaoTef(confIni, segredos);
    };
    s->confirma = [&c](const QString& pergunta) { return c.dialogs.askYesNo(QStringLiteral("Alerta"), pergunta); };
    s->mensagem = [&c](const QString& texto) { c.dialogs.showMessage(texto); };
    s->saida = [&dmf](platform::report::Report& r, bool previa, const QString& impressora) {
        if (dmf.saidaRelatorio)
            dmf.saidaRelatorio(r, previa, impressora);
    };
    s->previaNfce = [&dmf] { return dmf.configuracaoNFCe().preview; };
    s->impressoraNfce = [&dmf] { return dmf.configuracaoNFCe().impressora; };
    dmf.ZUDaTEFAPI1.QuandoVerificarVendaGravada = [&dmf](const QString& documento) {
        return sales::caixa::vendaTefGuardada(dmf.conexao(), dmf.ZUDaTEFAPI1, documento);
    };
    dmf.ZUDaTEFAPI1.QuandoAvisoOperador = [&c](const QString& m) { c.dialogs.showMessage(m); };
    estado.tef = s;
    return s;
}

// The journal rows a stop left open, settled through the PIX window's data module and the TEF client.
void liquidaPixDoPrograma(MenuJanelas& janelas, const ContextoJanelas& c, sales::caixa::ServicosTef* tef)
{
    auto janela = janelas.nova(QStringLiteral("TfrmCaixa_Pix"));
    auto* w = dynamic_cast<sales::caixa::ui::TfrmCaixa_Pix*>(janela.get());
    const auto& login = c.modules.dmgeral->qryLogin;
    if (!w || !login.isActive() || login.isEmpty())
        return;
    sales::caixa::ui::liquidaPix(w->dmPix(), c.dialogs, login.fieldByName(QStringLiteral("idusuario")).asInteger(), tef);
}

// The cash register windows. Every instance of the program holds its share of the instance lock
// from start-up, so opening and closing a register can tell whether another one runs here.
std::function<sales::caixa::ServicosCaixa()>
registraJanelasCaixa(MenuJanelas& janelas, const ContextoJanelas& c, const std::function<void(const QString&, Fabrica)>& registra,
                     const std::shared_ptr<FaturamentoDoPrograma>& faturamento,
                     const std::function<invoicing::transmissao::ui::ServicosJanelasTransmissao()>& transmissao)
{
    (void)sales::caixa::InstanciaUnica::doProcesso(c.pastaPrograma);
    // The local settings' TEF "Menu": the administrative menu of the program's TEF component.
    janelas.registra(QStringLiteral("TfrmConfiguracao_Local"), [&c, &janelas, faturamento]() -> std::unique_ptr<QDialog> {
        auto& dm = *c.modules.dmgeral;
        shell::ServicosConfiguracaoLocal servicos = c.servicosConfiguracao;
        const auto tef = [&c, &janelas, faturamento] { return servicosTef(*faturamento, c, janelas); };
        servicos.tef_inicializado = [tef] { return tef()->tef->Inicializado(); };
        servicos.inicializa_tef = [tef] { sales::caixa::inicializa_tef(*tef()); };
        servicos.administrativo_tef = [tef] {
            (void)tef()->tef->EfetuarAdministrativa(payments::tef::TZUDaTEFOperacao::tefopAdministrativo, QString());
        };
        servicos.finaliza_tef = [tef] { sales::caixa::desinicializa_tef(*tef()); };
        if (!servicos.tem_permissao)
            servicos.tem_permissao = c.temPermissao;
        // "..." beside "PSP": the PIX accounts register (the right was checked by the button).
        servicos.escolhe_psp = [&janelas]() -> std::optional<QString> {
            if (auto janela = janelas.nova(QStringLiteral("TfrmCad_pix")))
                janela->exec();
            return std::nullopt;
        };
        return std::make_unique<shell::TfrmConfiguracao_Local>(dm.cdsCertificados, dm.cdsApi, c.dialogs, c.protector,
                                                               c.pastaPrograma, c.pastaTrabalho, std::move(servicos));
    });
    std::function<sales::caixa::ServicosCaixa()> servicos = [&c, &janelas, faturamento, transmissao]() {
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
                                 platform::ui::DialogButton::Ok | platform::ui::DialogButton::Cancel, platform::ui::DialogButton::Ok)
                == platform::ui::DialogButton::Ok;
        };
        s.texto = [&c](const QString& titulo, const QString& rotulo) -> std::optional<QString> {
            QString valor;
            if (!c.dialogs.inputQuery(titulo, rotulo, valor))
                return std::nullopt;
            return valor;
        };
        s.mostraRelatorio = [&janelas](const QStringList& linhas, QWidget*) {
            auto* previa = dynamic_cast<sales::ui::TfrmVisualiza_Relatorio*>(janelas.instancia(QStringLiteral("TfrmVisualiza_Relatorio")));
            if (!previa)
                return;
            previa->limpa();
            for (const QString& l : linhas)
                previa->adiciona(l);
            previa->exec();
        };
        s.pastaPrograma = c.pastaPrograma;
        s.previaRelatorio = [](platform::report::Report& r, QWidget* pai) {
            platform::report::ReportPreview previa(r, pai);
            previa.exec();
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
        s.abreAjuda = [&c](const QString& pagina) {
            const QUrl url(c.enderecos.siteAjuda + pagina);
            // Only a web address: the setting must not open a local program.
            if (c.enderecos.siteAjuda.isEmpty() || !url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http")) {
                c.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("A ajuda não está disponível: o endereço do site de ajuda não foi informado (conf.ini, seção [SUPORTE], SITE_AJUDA)."));
                return;
            }
            if (c.abreEndereco)
                c.abreEndereco(url);
        };
        s.consultaPedidos = [&janelas](QWidget*) { return escolhePedido(janelas); };
        s.consultaFornecedor = [&janelas](QWidget*) -> std::optional<int> {
            auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_fornecedor*>(
                janelas.instancia(QStringLiteral("TfrmConsulta_fornecedor")));
            if (!w || w->showModal() != platform::ui::ModalResult::Ok)
                return std::nullopt;
            const auto& q = w->qryConsulta_Fornecedor;
            const platform::db::Field* id = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("codigo")) : nullptr;
            if (!id || id->isNull())
                return std::nullopt;
            return id->asInteger();
        };
        s.consultaCliente = [&janelas](QWidget*) -> std::optional<int> {
            auto* consulta = dynamic_cast<registers::consultas::ui::TfrmConsulta_Clientes*>(
                janelas.instancia(QStringLiteral("TfrmConsulta_Clientes")));
            if (!consulta || consulta->showModal() != platform::ui::ModalResult::Ok)
                return std::nullopt;
            const auto& q = consulta->qryConsulta_Clientes;
            const platform::db::Field* id = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("id_cliente")) : nullptr;
            if (!id || id->isNull())
                return std::nullopt;
            return id->value().toInt();
        };
        s.resgataVale = [&janelas](const platform::Decimal& valor, QWidget*) -> std::optional<std::pair<int, QString>> {
            auto janela = janelas.nova(QStringLiteral("TfrmCaixa_Vale"));
            auto* w = dynamic_cast<finance::liquidacao::ui::TfrmCaixa_Vale*>(janela.get());
            if (!w)
                return std::nullopt;
            w->defineValor(valor);
            w->exec();
            if (!w->ok)
                return std::nullopt;
            return std::pair {w->vale.numVale, w->vale.codigoSeguranca};
        };
        s.imprimeVale = finance::liquidacao::ui::imprimeVale([&janelas, &c] {
            return finance::liquidacao::ui::servicosDoPrograma(janelas, *c.modules.dmgeral, c.dialogs, c.temPermissao, c.pastaPrograma,
                                                           &gravadorCaixa());
        });
        s.ocupado = [&c](bool ligado) {
            shell::ui::TfrmLoading* loading = c.loading ? c.loading() : nullptr;
            if (!loading)
                return;
            if (ligado)
                loading->begin();
            else
                loading->end();
        };
        s.consultaPedido = [&janelas](std::optional<int> idCliente) -> std::optional<int> {
            auto* j = dynamic_cast<sales::telefone::ui::TfrmCaixa_Consulta_Pedido*>(janelas.instancia(QStringLiteral("TfrmCaixa_Consulta_Pedido")));
            if (!j)
                return std::nullopt;
            j->filtroCliente = idCliente;
            j->exec();
            return j->selecionado();
        };
        // PIX lines through the PIX window, freed after each line (card lines go through s.tef).
        s.tomaPagamento = [&janelas, &dm](sales::caixa::LinhaPagamento& linha, const sales::caixa::ContextoPix& contexto,
                                          QWidget*) {
            const auto m = dm.UniConnection1.exec(
                QStringLiteral("select coalesce(tipo_modalidade, '') from modalidadepag where codigo = :c"),
                {{QStringLiteral("c"), linha.idModalidade}}, platform::db::Repeat::IfSafe);
            if (!m.rows() || m.text(0, 0).trimmed() != QLatin1String("PIX"))
                return false;
            auto janela = janelas.nova(QStringLiteral("TfrmCaixa_Pix"));
            auto* w = dynamic_cast<sales::caixa::ui::TfrmCaixa_Pix*>(janela.get());
            if (!w)
                return false;
            w->edtValor->setText(linha.valor.toString(QLocale().decimalPoint().at(0)));
            w->contexto = contexto;
            if (w->showModal() != platform::ui::ModalResult::Ok)
                return false;
            if (w->qryPsp.isActive() && !w->qryPsp.isEmpty())
                linha.cnpj = w->qryPsp.fieldByName(QStringLiteral("cnpj")).asString().trimmed();
            linha.nsu = w->endToEnd();
            return true;
        };
        s.liquidaPix = [&janelas, &c, faturamento]() {
            liquidaPixDoPrograma(janelas, c, servicosTef(*faturamento, c, janelas).get());
        };
        {
            auto& dmf = dmFaturamento(*faturamento, c, janelas);
            s.tef = servicosTef(*faturamento, c, janelas);
            s.imprimeComprovanteParcelas = [&dmf](int numPedido, const QString& estado) {
                dmf.imprime_comprovante_cartao(numPedido, estado);
            };
            s.imprimeComprovanteVenda = [&dmf](int numPedido) { dmf.imprime_comprovante_venda(numPedido); };
            s.imprimeLancamentoCaixa = [&dmf, usuario = s.usuario](int idCaixa) {
                dmf.imprime_lancamento_caixa(idCaixa, usuario().nome);
            };
            // The finance module lives as long as the invoicing state the registrations hold.
            s.boletos = std::make_shared<sales::caixa::ui::BoletosCaixa>(
                dm.UniConnection1, dmFinanceiro(*faturamento, c), [confIni = QString(c.pastaPrograma + QStringLiteral("conf.ini"))] {
                    return platform::IniFile(confIni).readString(u"GERAL", u"BANCO_PADRAO").trimmed();
                });
            s.nfce = std::make_shared<NfceDoCaixa>(
                dm.UniConnection1, [&dmf, pasta = c.pastaPrograma] { return configuracaoFaturamento(dmf, pasta); },
                *faturamento->avisos, [usuario = s.usuario] { return usuario().idusuario; },
                [transmissao](int idNfSaida, int numPedido) {
                    invoicing::transmissao::ui::emiteNfce(transmissao(), idNfSaida, numPedido, QApplication::activeWindow());
                });
        }
        return s;
    };
    sales::caixa::ui::registraJanelasCaixa(registra, servicos, [&c, &janelas]() {
        return shell::ui::CadastroContext {c.dialogs, *c.modules.dmgeral, *c.modules.DMSeparado, *c.modules.DMExtra, {},
                                           {}, [&janelas](const QString& classe) { return janelas.instancia(classe); }};
    });
    return servicos;
}

// Windows the code asks for whose area is not built yet: none at present.
constexpr std::array<QStringView, 0> kAreasFuturas {};

// Transmission of outgoing invoices and its events.
// Returns the windows' services, which the cash desk's NFC-e road uses as well.
std::function<invoicing::transmissao::ui::ServicosJanelasTransmissao()>
registraJanelasTransmissao(MenuJanelas& janelas, const ContextoJanelas& c,
                           const std::function<void(const QString&, Fabrica)>& registra,
                           const std::shared_ptr<FaturamentoDoPrograma>& estado)
{
    // The state keeps this routine, so the routine holds the state weakly (the registry's windows keep it).
    std::function<invoicing::transmissao::ui::ServicosJanelasTransmissao()> servicos = [&c, &janelas,
                                                                                     fraco = std::weak_ptr(estado)]() {
        const auto estado = fraco.lock();
        if (!estado)
            return invoicing::transmissao::ui::ServicosJanelasTransmissao {};
        auto& dm = *c.modules.dmgeral;
        auto& dmf = dmFaturamento(*estado, c, janelas);
        invoicing::transmissao::ui::ServicosJanelasTransmissao s;
        s.dialogs = &c.dialogs;
        s.dm = &dmf;
        (void)dmFinanceiro(*estado, c);
        s.boletos = estado->boletosNota.get();
        // A hint only: no tray, no balloon, and the transmission goes on.
        s.dica = [&c](const QString& texto) {
            if (c.balao)
                (void)c.balao(QStringLiteral("KIV"), texto);
        };
        // The invoice loader and the failure texts of the invoicing core.
        s.notaSaida.traduzErroSefaz = [](const QString& erro) { return invoicing::traduz_erro_sefaz(erro); };
        s.notaSaida.carregaNfeNfSaida = [&c, &dm, &dmf, estado](int idNfSaida) {
            return invoicing::carregaNfeNoComponente(dm.UniConnection1, idNfSaida,
                                                     configuracaoFaturamento(dmf, c.pastaPrograma), dmf.ZUDaNFe1,
                                                     *estado->avisos)
                .carregada;
        };
        s.usuario = [&dm]() {
            invoicing::transmissao::UsuarioLogado u;
            const auto& q = dm.qryLogin;
            if (q.isActive() && !q.isEmpty()) {
                if (const auto* f = q.findField(QStringLiteral("idusuario")))
                    u.id = f->asInteger();
                if (const auto* f = q.findField(QStringLiteral("nome")))
                    u.nome = f->asString().trimmed();
            }
            return u;
        };
        s.quantidadeCertificados = [&dm]() { return dm.cdsCertificados.isActive() ? dm.cdsCertificados.recordCount() : 0; };
        // The chooser leaves the list on the chosen row; "Fechar" closes the list and nothing is chosen.
        s.escolheCertificado = [&c, &dm]() -> std::optional<shell::CertificadoComponentes> {
            shell::TfrmEscolhe_Certificado escolha(dm.cdsCertificados, QApplication::activeWindow());
            escolha.showModal();
            auto& cds = dm.cdsCertificados;
            if (!cds.isActive() || cds.isEmpty())
                return std::nullopt;
            const auto texto = [&cds](const char* nome) { return cds.fieldByName(QString::fromLatin1(nome)).asString(); };
            return shell::CertificadoComponentes {texto("url"), texto("caminho"), c.protector.unprotect(texto("senha")),
                                                  texto("certificado")};
        };
        s.previsualiza = [](platform::report::ReportDocument& doc) {
            platform::report::ReportPreview preview(doc, QApplication::activeWindow());
            preview.exec();
        };
        // The contact windows over the shared lists, so the operator can register a contact.
        s.contatosCliente = [&janelas, &dm](int idCliente) {
            auto& q = dm.qryClientes_Contatos;
            q.close();
            q.setSql(QStringLiteral("select * from clientes_contatos where id_cliente = :id"));
            q.setParam(QStringLiteral("id"), idCliente);
            q.open();
            if (auto* w = dynamic_cast<platform::ui::BaseWindow*>(janelas.instancia(QStringLiteral("TfrmClientes_Contato"))))
                w->showModal();
        };
        s.contatosFornecedor = [&janelas, &dm](int idFornecedor) {
            auto& q = dm.qryFornecedores_Contatos;
            q.close();
            q.setSql(QStringLiteral("select * from fornecedores_contatos where codigo_fornecedores = :id"));
            q.setParam(QStringLiteral("id"), idFornecedor);
            q.open();
            if (auto* w = dynamic_cast<platform::ui::BaseWindow*>(janelas.instancia(QStringLiteral("TfrmFornecedores_Contato"))))
                w->showModal();
        };
        s.escolheBanco = [&janelas]() -> std::optional<QString> {
            auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_Banco*>(
                janelas.instancia(QStringLiteral("TfrmConsulta_Banco")));
            if (!w || w->showModal() != platform::ui::ModalResult::Ok || !w->qryConsulta_Banco.isActive()
                || w->qryConsulta_Banco.isEmpty())
                return std::nullopt;
            return w->qryConsulta_Banco.fieldByName(QStringLiteral("banco")).asString().trimmed();
        };
        s.registraLog = [&c, usuario = s.usuario](const QString& tipo, const QString& tabela, const QString& descricao) {
            shell::gravaLog(*c.modules.DMSeparado, usuario().nome, {tabela, descricao, {}, tipo});
        };
        s.escolheContato = [&janelas, &dm](int idCliente) -> std::optional<QString> {
            auto* picker = dynamic_cast<registers::consultas::ui::TfrmClientes_Contato*>(
                janelas.instancia(QStringLiteral("TfrmClientes_Contato")));
            if (!picker)
                return std::nullopt;
            auto& q = dm.qryClientes_Contatos;
            q.close();
            q.setSql(QStringLiteral("select * from clientes_contatos where id_cliente = :id_cliente order by setor"));
            q.setParam(QStringLiteral("id_cliente"), idCliente);
            q.open();
            picker->selecionado = false;
            picker->showModal();
            const QString email = picker->emailEscolhido();
            if (email.isEmpty())
                return std::nullopt;
            return email;
        };
        return s;
    };
    estado->transmissao = servicos;
    invoicing::transmissao::ui::registraJanelasTransmissao(registra, servicos);
    return servicos;
}

// What the outgoing-invoice screen uses of the program: the invoicing module, rights, windows and look-ups.
invoicing::telas::ui::ServicosNfSaida servicosNfSaida(MenuJanelas& janelas, const ContextoJanelas& c,
                                                  FaturamentoDoPrograma& faturamento)
{
    auto& dm = *c.modules.dmgeral;
    auto& dmf = dmFaturamento(faturamento, c, janelas);
    invoicing::telas::ui::ServicosNfSaida s;
    s.dialogs = &c.dialogs;
    s.dm = &dmf;
    s.avisos = faturamento.avisos.get();
    s.configuracao = [&dmf, pasta = c.pastaPrograma] { return configuracaoFaturamento(dmf, pasta); };
    s.posAutorizacao = [&faturamento](int id, const QString& cobranca) {
        if (faturamento.transmissao)
            invoicing::transmissao::ui::passoPosAutorizacao(faturamento.transmissao())(id, cobranca);
    };
    s.idUsuario = [&dm] {
        const auto& q = dm.qryLogin;
        const auto* f = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("idusuario")) : nullptr;
        return f && !f->isNull() ? f->asInteger() : 0;
    };
    s.direito = [&c](const QString& coluna) {
        return c.temPermissao && c.temPermissao(QString::fromLatin1(invoicing::telas::ui::kProgramaNfSaida), coluna);
    };
    s.liberacao = [&c, &dm](const QString& programa, const QString& coluna, const QString& motivo) {
        return shell::verifica_permissao_liberacao(
            dm, *c.modules.DMExtra, c.supervisor,
            [&c](const QString& titulo, const QString& texto) { c.dialogs.alert(titulo, texto); }, programa, coluna, motivo);
    };
    s.instancia = [&janelas](const QString& classe) { return janelas.instancia(classe); };
    s.nova = [&janelas](const QString& classe) { return janelas.nova(classe); };
    s.consultaPedido = [&janelas](QWidget*) { return escolhePedido(janelas); };
    s.consultaTransportadora = [&janelas](QWidget*) -> std::optional<int> {
        auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_Transportadoras*>(
            janelas.instancia(QStringLiteral("TfrmConsulta_Transportadoras")));
        if (!w)
            return std::nullopt;
        (void)w->showModal();
        const auto& q = w->qryConsulta_Transportadoras;
        const auto* f = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("codigo")) : nullptr;
        if (!f || f->isNull())
            return std::nullopt;
        return f->asInteger();
    };
    s.consultaCfop = [&janelas, &dm](QWidget*) -> std::optional<QString> {
        auto* w = dynamic_cast<platform::ui::BaseWindow*>(janelas.instancia(QStringLiteral("TfrmCad_Mov_Estoque")));
        if (!w)
            return std::nullopt;
        (void)w->showModal();
        const auto& q = dm.qryMov_Estoque;
        const auto* f = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("codigo")) : nullptr;
        if (!f || f->isNull())
            return std::nullopt;
        return f->asString().trimmed();
    };
    s.mostraConsultas = [&janelas, &c](const QString& titulo, const QString& sql, const platform::db::Params& params) {
        auto& q = c.modules.DMExtra->qryConsultas;
        q.close();
        q.setSql(sql);
        for (int i = 0; i < params.count(); ++i)
            q.setParam(params.at(i).name(), params.at(i).value());
        q.open();
        if (auto* w = dynamic_cast<platform::ui::BaseWindow*>(janelas.instancia(QStringLiteral("TfrmConsultas")))) {
            w->setWindowTitle(titulo);
            (void)w->showModal();
        }
    };
    s.abreCadastro = [&janelas](const QString& classe, const QVariant& codigo) {
        QDialog* w = janelas.instancia(classe);
        if (!w)
            return;
        if (codigo.isValid() && !codigo.isNull())
            shell::globals().codigo_localizar = codigo.toString();
        if (auto* b = dynamic_cast<platform::ui::BaseWindow*>(w))
            (void)b->showModal();
        else
            (void)w->exec();
    };
    s.contatosCliente = [&janelas, &dm](int idCliente) {
        auto& q = dm.qryClientes_Contatos;
        q.close();
        q.setSql(QStringLiteral("select * from clientes_contatos where id_cliente = :id"));
        q.setParam(QStringLiteral("id"), idCliente);
        q.open();
        if (auto* w = dynamic_cast<platform::ui::BaseWindow*>(janelas.instancia(QStringLiteral("TfrmClientes_Contato"))))
            (void)w->showModal();
    };
    s.arquivoDownload = [pasta = c.pastaTrabalho] { return QDir(pasta).filePath(QStringLiteral("ARQUIVO.TXT")); };
    return s;
}

const QString kIndisponivel = QStringLiteral("Esta tela não está disponível nesta versão do sistema.");

// The point of sale's services: the cash windows' services, the program's dialogs, the look-ups and
// the voucher, the NFC-e screen, help, and the invoicing module's receipts.
sales::pdv::ui::ServicosJanelasPdv servicosPdv(MenuJanelas& janelas, const ContextoJanelas& c,
                                           const std::function<sales::caixa::ServicosCaixa()>& caixa,
                                           const std::function<invoicing::transmissao::ui::TDMFaturamento&()>& faturamento)
{
    sales::pdv::ui::ServicosJanelasPdv s;
    s.caixa = caixa();
    auto& dialogs = c.dialogs;
    using platform::ui::DialogButton;
    s.simNao = [&dialogs](const QString& pergunta) {
        return dialogs.ask(QStringLiteral("Alerta"), pergunta, platform::ui::MessageIcon::Warning,
                           DialogButton::Yes | DialogButton::No)
            == DialogButton::Yes;
    };
    s.simNaoInformacao = [&dialogs](const QString& pergunta) {
        return dialogs.ask(QStringLiteral("Alerta"), pergunta, platform::ui::MessageIcon::Information,
                           DialogButton::Yes | DialogButton::No, DialogButton::No)
            == DialogButton::Yes;
    };
    s.texto = [&dialogs](const QString& titulo, const QString& rotulo, const QString& padrao) -> std::optional<QString> {
        QString valor = padrao;
        if (!dialogs.inputQuery(titulo, rotulo, valor))
            return std::nullopt;
        return valor;
    };
    s.consultaCliente = [&janelas](QWidget*) -> std::optional<int> {
        auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_Clientes*>(janelas.instancia(QStringLiteral("TfrmConsulta_Clientes")));
        if (!w || w->showModal() != platform::ui::ModalResult::Ok)
            return std::nullopt;
        const auto& q = w->qryConsulta_Clientes;
        const platform::db::Field* id = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("id_cliente")) : nullptr;
        if (!id || id->isNull())
            return std::nullopt;
        return id->asInteger();
    };
    s.cadastroRapidoCliente = [&janelas](const QString& documento, QWidget*) -> std::optional<int> {
        auto* w = dynamic_cast<registers::consultas::ui::TfrmCad_Rapido_Clientes*>(
            janelas.instancia(QStringLiteral("TfrmCad_Rapido_Clientes")));
        if (!w)
            return std::nullopt;
        w->informaDocumento(documento);
        w->showModal();
        const QVariant id = w->idClienteNovo();
        if (id.isNull())
            return std::nullopt;
        return id.toInt();
    };
    s.resgataVale = [&janelas](const platform::Decimal& valor, QWidget*) -> std::optional<std::pair<int, QString>> {
        auto* w = dynamic_cast<finance::liquidacao::ui::TfrmCaixa_Vale*>(janelas.instancia(QStringLiteral("TfrmCaixa_Vale")));
        if (!w)
            return std::nullopt;
        w->ok = false;
        w->defineValor(valor);
        w->exec();
        if (!w->ok)
            return std::nullopt;
        return std::pair {w->vale.numVale, w->vale.codigoSeguranca};
    };
    s.abreNfce = [&janelas, &dialogs](QWidget*) {
        if (!janelas.registrada(QStringLiteral("TfrmNfce"))) {
            dialogs.showMessage(kIndisponivel);
            return;
        }
        if (auto* w = janelas.instancia(QStringLiteral("TfrmNfce")))
            w->exec();
    };
    s.ajuda = [&c](const QString& pagina) {
        const QUrl url(c.enderecos.siteAjuda + pagina);
        // Only a web address: the setting must not open a local program.
        if (!c.enderecos.siteAjuda.isEmpty() && url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http")
            && c.abreEndereco)
            c.abreEndereco(url);
        else
            c.dialogs.showMessage(kIndisponivel);
    };
    // The program's scale; without the program's components a reading says it is not available.
    s.lePeso = [&c](int tempo) -> platform::Decimal {
        if (!c.componentes)
            throw std::runtime_error(kIndisponivel.toStdString());
        return shell::pesoDaBalanca(*c.componentes, tempo);
    };
    s.logo = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* principal = qobject_cast<QMainWindow*>(w))
                for (auto* l : principal->findChildren<QLabel*>(QStringLiteral("img1")))
                    if (!l->pixmap().isNull())
                        return l->pixmap();
        return QPixmap();
    };
    s.imprimeComprovanteVenda = [faturamento](int numPedido, const platform::Decimal& taxa) {
        faturamento().imprime_comprovante_venda(numPedido, taxa, true);
    };
    // The receipt a printer could not take, as a PDF in the documents folder of the settings: the account that runs
    // the program writes there, the program folder may belong to another.
    s.comprovantePdf = [faturamento, &c](int numPedido, const platform::Decimal& taxa) {
        auto& dmf = faturamento();
        QString pasta = platform::IniFile(c.pastaPrograma + QStringLiteral("conf.ini"))
                            .readString(QStringLiteral("GERAL"), QStringLiteral("CAMINHO_DFE"))
                            .trimmed();
        if (pasta.isEmpty())
            pasta = c.pastaTrabalho;
        const QString arquivo = QDir(pasta).filePath(QStringLiteral("comprovantes/comprovante_%1.pdf").arg(numPedido));
        struct Volta {
            decltype(dmf.saidaRelatorio)& saida;
            decltype(dmf.saidaRelatorio) antes;
            ~Volta() { saida = std::move(antes); }
        } volta {dmf.saidaRelatorio, dmf.saidaRelatorio};
        dmf.saidaRelatorio = [&arquivo](platform::report::ReportDocument& r, bool, const QString&) {
            platform::report::exportPdf(r, arquivo);
        };
        dmf.imprime_comprovante_venda(numPedido, taxa, true);
        return arquivo;
    };
    s.imprimeNotaPromissoria = [faturamento](int numPedido) { faturamento().imprime_nota_promissoria(numPedido); };
    s.carregando = [&c](bool ocupado) {
        shell::ui::TfrmLoading* l = c.loading ? c.loading() : nullptr;
        if (!l)
            return;
        if (ocupado)
            l->begin();
        else
            l->end();
    };
    return s;
}

// The invoicing screens: the invoice search with the order search beside its field, and the outgoing-invoice
// screen over the shared invoicing module.
void registraJanelasTelasFaturamento(MenuJanelas& janelas, const ContextoJanelas& c,
                                     const std::function<void(const QString&, Fabrica)>& registra,
                                     const std::shared_ptr<FaturamentoDoPrograma>& faturamento)
{
    invoicing::telas::ui::registraJanelasTelas(registra, [&c, &janelas, faturamento]() {
        invoicing::telas::ui::ServicosTelas s;
        s.nfSaida = servicosNfSaida(janelas, c, *faturamento);
        s.conn = &c.modules.dmgeral->UniConnection1;
        s.consulta.dialogs = &c.dialogs;
        s.consulta.consultaPedido = [&janelas](QWidget*) { return escolhePedido(janelas); };
        return s;
    });
}

// The invoicing tool windows: the NFC-e screen, adjustment invoice, references, XML archive, maintenance, label,
// messages, special password and key picker, over the transmission windows' services.
void registraJanelasFerramentasFaturamento(MenuJanelas& janelas, const ContextoJanelas& c,
                                           const std::function<void(const QString&, Fabrica)>& registra,
                                           const std::shared_ptr<FaturamentoDoPrograma>& faturamento,
                                           const std::function<invoicing::transmissao::ui::ServicosJanelasTransmissao()>& transmissao,
                                           const std::function<shell::ui::CadastroContext()>& cadastro)
{
    invoicing::telas::ui::registraJanelasFerramentasNF(registra, [&c, &janelas, faturamento, transmissao, cadastro]() {
        auto& dm = *c.modules.dmgeral;
        invoicing::telas::ui::ServicosFerramentasNF s;
        s.conn = &dm.UniConnection1;
        s.caixa = &gravadorCaixa();
        s.dialogs = &c.dialogs;
        s.pastaPrograma = c.pastaPrograma;
        s.pastaTrabalho = c.pastaTrabalho;
        s.usuario = [&dm]() {
            invoicing::telas::ui::UsuarioFerramentas u;
            const auto& q = dm.qryLogin;
            if (q.isActive() && !q.isEmpty()) {
                if (const auto* f = q.findField(QStringLiteral("idusuario")))
                    u.id = f->asInteger();
                if (const auto* f = q.findField(QStringLiteral("nome")))
                    u.nome = f->asString().trimmed();
            }
            return u;
        };
        s.transmissao = transmissao;
        auto& dmf = dmFaturamento(*faturamento, c, janelas);
        s.configuracao = [&dmf, pasta = c.pastaPrograma] { return configuracaoFaturamento(dmf, pasta); };
        s.avisos = faturamento->avisos.get();
        s.janela = [&janelas](const QString& classe) { return janelas.instancia(classe); };
        s.nova = [&janelas](const QString& classe) { return janelas.nova(classe); };
        s.consultaPedido = [&janelas](QWidget*) { return escolhePedido(janelas); };
        s.consultaCliente = [&janelas](QWidget*) -> std::optional<std::pair<int, QString>> {
            auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_Clientes*>(
                janelas.instancia(QStringLiteral("TfrmConsulta_Clientes")));
            if (!w || w->showModal() != platform::ui::ModalResult::Ok)
                return std::nullopt;
            const auto& q = w->qryConsulta_Clientes;
            const platform::db::Field* id = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("id_cliente")) : nullptr;
            if (!id || id->isNull())
                return std::nullopt;
            const platform::db::Field* ativo = q.findField(QStringLiteral("ativo"));
            return std::pair {id->asInteger(), ativo ? ativo->asString().trimmed() : QString()};
        };
        s.consultaFornecedor = [&janelas](QWidget*) -> std::optional<int> {
            auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_fornecedor*>(
                janelas.instancia(QStringLiteral("TfrmConsulta_fornecedor")));
            if (!w || w->showModal() != platform::ui::ModalResult::Ok)
                return std::nullopt;
            const auto& q = w->qryConsulta_Fornecedor;
            const platform::db::Field* id = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("codigo")) : nullptr;
            if (!id || id->isNull())
                return std::nullopt;
            return id->asInteger();
        };
        s.escolheContatoNFE = [&janelas, &dm](int idCliente) -> std::optional<QString> {
            auto* picker = dynamic_cast<registers::consultas::ui::TfrmClientes_Contato*>(
                janelas.instancia(QStringLiteral("TfrmClientes_Contato")));
            if (!picker)
                return std::nullopt;
            auto& q = dm.qryClientes_Contatos;
            q.close();
            q.setSql(QStringLiteral("select * from clientes_contatos where id_cliente = :id_cliente and setor = 'NFE'"));
            q.setParam(QStringLiteral("id_cliente"), idCliente);
            q.open();
            picker->selecionado = false;
            picker->showModal();
            const QString email = picker->emailEscolhido();
            if (email.isEmpty())
                return std::nullopt;
            return email;
        };
        s.acesso = shell::AcessoAdministrador {c.temPermissao, [&dm](const QString& senha) {
                                                  return shell::confere_senha_root(dm.UniConnection1, senha);
                                              }};
        s.cadastro = cadastro;
        s.enviaEmail = c.enviaEmail;
        s.previsualiza = [](platform::report::ReportDocument& doc) {
            platform::report::ReportPreview preview(doc, QApplication::activeWindow());
            preview.exec();
        };
        s.arquivoZip = [](QWidget* pai) {
            return QFileDialog::getSaveFileName(pai, QString(), QString(), QStringLiteral("*.zip"));
        };
        s.abreArquivo = [](const QString& arquivo) { QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); };
        return s;
    });
}

} // namespace

void ligaEventosTEF(invoicing::transmissao::ui::TDMFaturamento& dmf, const ContextoJanelas& c, MenuJanelas& janelas)
{
    dmf.janelasTEF.nova = [&janelas](const QString& classe) { return janelas.nova(classe); };
    dmf.janelasTEF.confirma = [&c](const QString& pergunta) {
        return c.dialogs.askYesNo(QStringLiteral("Alerta"), pergunta);
    };
    dmf.janelasTEF.rotulosCaixa = [] {
        QList<QLabel*> rotulos;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* caixa = dynamic_cast<sales::caixa::ui::TfrmCaixa_Grava*>(w); caixa && caixa->isVisible())
                rotulos.append(caixa->lblMsg);
        return rotulos;
    };
}

std::span<const QStringView> janelasAreasFuturas()
{
    return kAreasFuturas;
}

// The program's MDF-e component: environment and folders from the local settings, the company's state, the
// certificate the NF-e uses.
fiscal::mdfe::TZUDaMDFe& componenteMdfe(FaturamentoDoPrograma& estado, const ContextoJanelas& c)
{
    if (!estado.mdfe) {
        estado.mdfe = std::make_unique<fiscal::mdfe::TZUDaMDFe>();
        auto& cfg = estado.mdfe->Configuracoes();
        const platform::IniFile conf(c.pastaPrograma + QStringLiteral("conf.ini"));
        cfg.WebServices().Ambiente = conf.readString(QStringLiteral("MDFE"), QStringLiteral("AMBIENTE")).trimmed() == QLatin1String("0")
                                         ? fiscal::TZUDaTipoAmbiente::taProducao
                                         : fiscal::TZUDaTipoAmbiente::taHomologacao;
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
        estado.damdfe->Saida.previsualizar = [](platform::report::ReportDocument& doc, const QString&) {
            platform::report::ReportPreview janela(doc, QApplication::activeWindow());
            janela.exec();
        };
        estado.damdfe->Saida.imprimir = [](platform::report::ReportDocument& doc, const fiscal::OpcoesImpressao& o) {
            (void)platform::report::printReport(doc, {.printerName = o.impressora, .copies = o.copias, .showDialog = o.mostraDialogo,
                                                      .documentName = o.documento}, QApplication::activeWindow());
        };
        estado.damdfe->SetZUDaMDFe(estado.mdfe.get());
        if (c.componentes && c.componentes->certificado)
            aplicaCertificado(cfg, *c.componentes->certificado);
    }
    const QString uf = c.modules.dmgeral->UniConnection1.selectValue(QStringLiteral("select upper(trim(uf)) from empresa limit 1")).toString();
    if (!uf.isEmpty())
        estado.mdfe->Configuracoes().WebServices().setUF(uf);
    return *estado.mdfe;
}

// The MDF-e screen with the invoice key picker, and the vehicle and driver registers.
void registraJanelasMdfe(MenuJanelas& janelas, const ContextoJanelas& c, const std::function<void(const QString&, Fabrica)>& registra,
                         const std::shared_ptr<FaturamentoDoPrograma>& faturamento,
                         const std::function<shell::ui::CadastroContext()>& cadastro)
{
    invoicing::mdfe::ui::registraJanelasMdfe(registra, [&c, &janelas, faturamento]() {
        auto& dm = *c.modules.dmgeral;
        invoicing::mdfe::ui::ServicosMdfe s;
        s.conn = &dm.UniConnection1;
        s.dialogs = &c.dialogs;
        s.direito = [&c](const QString& coluna) {
            return c.temPermissao && c.temPermissao(QString::fromLatin1(invoicing::mdfe::ui::kCodigoMdfe), coluna);
        };
        s.usuario = [&dm] {
            const auto* f = dm.qryLogin.isActive() && !dm.qryLogin.isEmpty() ? dm.qryLogin.findField(QStringLiteral("idusuario")) : nullptr;
            return f ? f->asInteger() : 0;
        };
        s.componente = [&c, faturamento]() -> fiscal::mdfe::TZUDaMDFe& { return componenteMdfe(*faturamento, c); };
        s.escolheChave = [&janelas](QWidget*) {
            auto* w = dynamic_cast<invoicing::telas::ui::TfrmConsulta_NF_saida*>(janelas.instancia(QStringLiteral("TfrmConsulta_NF_saida")));
            return w && shell::ui::mostraModal(*w) == platform::ui::ModalResult::Ok ? w->chave() : QString();
        };
        return s;
    }, cadastro);
}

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
    danfse.Saida.previsualizar = [](platform::report::ReportDocument& doc, const QString&) {
        platform::report::ReportPreview janela(doc, QApplication::activeWindow());
        janela.exec();
    };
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
    danfse.Saida.previsualizar = [](platform::report::ReportDocument& doc, const QString&) {
        platform::report::ReportPreview janela(doc, QApplication::activeWindow());
        janela.exec();
    };
    try {
        g.setCodigoMunicipio(emp.value(QStringLiteral("id_municipio_ibge")).trimmed().toInt());
    } catch (const std::exception&) {
        // Kept for the roads that reach the town: each says what is missing (ConfiguracaoFaltante) before it sends.
    }
    return n;
}

// The NFS-e screen with its dialogs, the service-invoice report and the NFS-e code registers.
void registraJanelasNfse(MenuJanelas& janelas, const ContextoJanelas& c, const std::function<void(const QString&, Fabrica)>& registra,
                         const std::shared_ptr<FaturamentoDoPrograma>& faturamento,
                         const std::function<shell::ui::CadastroContext()>& cadastro)
{
    const auto cliente = [&janelas](QWidget*) -> std::optional<int> {
        return registers::consultas::ui::escolheCliente(janelas.instancia(QStringLiteral("TfrmConsulta_Clientes")));
    };
    invoicing::nfse::ui::registraJanelasNfse(
        registra,
        [&c, &janelas, faturamento, cliente, cadastro]() {
            auto& dm = *c.modules.dmgeral;
            invoicing::nfse::ui::ServicosNfse s;
            s.conn = &dm.UniConnection1;
            s.dialogs = &c.dialogs;
            s.direito = [&c](const QString& coluna) {
                return c.temPermissao && c.temPermissao(QString::fromLatin1(invoicing::nfse::ui::kCodigoNfse), coluna);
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
                const auto& q = c.modules.dmgeral->qryLogin;
                const auto* f = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("nome")) : nullptr;
                try {
                    shell::gravaLog(*c.modules.DMSeparado, f && !f->isNull() ? f->asString().trimmed() : QString(),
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
            s.escolheBanco = [&janelas]() -> std::optional<QString> {
                auto* w = dynamic_cast<registers::consultas::ui::TfrmConsulta_Banco*>(janelas.instancia(QStringLiteral("TfrmConsulta_Banco")));
                if (!w || w->showModal() != platform::ui::ModalResult::Ok || !w->qryConsulta_Banco.isActive()
                    || w->qryConsulta_Banco.isEmpty())
                    return std::nullopt;
                return w->qryConsulta_Banco.fieldByName(QStringLiteral("banco")).asString().trimmed();
            };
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
            s.mostra = [](platform::report::Report& r) {
                platform::report::ReportPreview janela(r, QApplication::activeWindow());
                janela.exec();
            };
            return s;
        },
        cadastro);
}

std::function<void()> registraJanelasPrograma(MenuJanelas& janelas, const ContextoJanelas& c)
{
    registers::ui::TfrmCad_Cartao_Credito::siteAjuda = c.enderecos.siteAjuda;
    registers::clientes::ui::TfrmCad_Clientes::siteAjuda = c.enderecos.siteAjuda;
    const std::function<shell::ui::CadastroContext()> cadastro = [&c, &janelas]() {
        return shell::ui::CadastroContext {c.dialogs, *c.modules.dmgeral, *c.modules.DMSeparado, *c.modules.DMExtra, {},
                                           {}, [&janelas](const QString& classe) { return janelas.instancia(classe); }};
    };
    const auto registra = [&janelas](const QString& classe, Fabrica fabrica) { janelas.registra(classe, std::move(fabrica)); };

    registraJanelasShell(janelas, c, cadastro);
    registraJanelasCadastros(janelas, c, cadastro);
    registers::consultas::ui::registraJanelasConsultas(registra, cadastro);
    registers::clientes::ui::ServicosClientes servicosClientes;
    servicosClientes.solicitaLiberacao = c.supervisor;
    servicosClientes.enviaLoja = [cadastro](int id_cliente, bool enviaSenha) {
        auto contexto = cadastro();
        return store_sync::ui::enviaClienteLoja(contexto, id_cliente, enviaSenha);
    };
    registers::clientes::ui::registraJanelasClientes(registra, cadastro, std::move(servicosClientes));
    registers::partes::ui::registraJanelasPartes(registra, cadastro);
    services::ui::registraJanelasOficina(registra, cadastro, [&c, cadastro] {
        services::ui::ContextoOS o {cadastro()};
        o.liberacao = [&c](const QString& programa, const QString& coluna, const QString& motivo) {
            return shell::verifica_permissao_liberacao(
                *c.modules.dmgeral, *c.modules.DMExtra, c.supervisor,
                [&c](const QString& titulo, const QString& texto) { c.dialogs.alert(titulo, texto); }, programa, coluna, motivo);
        };
        o.pastaPrograma = c.pastaPrograma;
        o.pedidoEmAtendimento = []() -> std::optional<int> {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = dynamic_cast<sales::ui::TfrmTela_Atendimento*>(w); t && t->isVisible())
                    return t->sessao().cabecalho().num_pedido;
            return std::nullopt;
        };
        return o;
    });
    registers::estoque::ui::registraJanelasEstoque(registra, cadastro, c.pastaPrograma, c.loading, &c.protector);
    registers::produtos::ui::TfrmCad_Estoque::siteAjuda = c.enderecos.siteAjuda;
    registers::produtos::ui::ServicosFichaEstoque servicosEstoque;
    servicosEstoque.loading = c.loading;
    servicosEstoque.pastaFotos = [confIni = QString(c.pastaPrograma + QStringLiteral("conf.ini"))] {
        return platform::IniFile(confIni).readString(u"GERAL", u"CAMINHO_FOTOS");
    };
    registers::produtos::ui::registraJanelasFichaEstoque(registra, cadastro, std::move(servicosEstoque));
    registers::produtos::ui::registraJanelasProdutos(registra, cadastro);
    const auto faturamento = std::make_shared<FaturamentoDoPrograma>();
    registraJanelasVendas(janelas, c, registra, faturamento);
    const auto transmissao = registraJanelasTransmissao(janelas, c, registra, faturamento);
    const auto caixa = registraJanelasCaixa(janelas, c, registra, faturamento, transmissao);
    (void)sales::pdv::ui::registraJanelasPdv(registra, [&janelas, &c, caixa, faturamento] {
        return servicosPdv(janelas, c, caixa, [&c, &janelas, faturamento]() -> auto& { return dmFaturamento(*faturamento, c, janelas); });
    });
    sales::caixa::ui::registraJanelasPix(registra, cadastro, sales::caixa::ui::dmPixDoPrograma(c.modules.dmgeral->UniConnection1, c.protector),
                            c.pastaPrograma);
    payments::tef::ui::registraJanelasTEF(registra, c.dialogs);
    devices::ui::registraJanelasDevices(registra, [&c] { return devices::ui::ServicosBalanca {c.dialogs, c.modules.DMExtra->qryConsultas}; });
    registraJanelasTelasFaturamento(janelas, c, registra, faturamento);
    registraJanelasFerramentasFaturamento(janelas, c, registra, faturamento, transmissao, cadastro);
    registraJanelasMdfe(janelas, c, registra, faturamento, cadastro);
    registraJanelasNfse(janelas, c, registra, faturamento, cadastro);
    finance::pagar::ui::registraJanelasPagar(registra, cadastro, c.pastaPrograma, c.supervisor);
    finance::relatorios::ui::registraJanelasRelatoriosFinanceiros(registra, cadastro, c.pastaPrograma, c.loading);
    reports::ui::registraJanelasRelatorios(registra, cadastro, c.pastaPrograma, c.loading);
    const shell::AcessoAdministrador administrador {c.temPermissao, [&c](const QString& senha) {
                                                        return shell::confere_senha_root(c.modules.dmgeral->UniConnection1, senha);
                                                    }};
    reports::personalizados::ui::registraJanelasPersonalizadas(
        registra, cadastro, c.pastaPrograma,
        [administrador](platform::ui::DialogService& dialogs) { return administrador.libera(dialogs); });
    store_sync::ui::registraJanelasLoja(registra, cadastro);
    finance::liquidacao::ui::registraJanelasLiquidacao(janelas, *c.modules.dmgeral, c.dialogs, c.temPermissao, c.pastaPrograma, cadastro,
                                                       &gravadorCaixa(),
                                                   finance::receber::ui::recebeChequeLiquidacao(janelas));
    finance::receber::ui::registraJanelasReceber({janelas, c.modules, c.dialogs, c.temPermissao, c.supervisor, c.loading,
                                                  [faturamento, &c] { return &dmFinanceiro(*faturamento, c); }});
    finance::cobranca::ui::registraJanelasCobranca(registra, cadastro, [&c, &janelas, faturamento] {
        auto s = finance::cobranca::ui::servicosCobranca(c.modules, c.dialogs, [&c, faturamento]() -> finance::receber::TDMFinanceiro& {
            return dmFinanceiro(*faturamento, c); }, c.temPermissao, c.supervisor, c.pastaTrabalho,
            [&janelas](const QString& classe) { return janelas.instancia(classe); });
        s.caixa = &gravadorCaixa();
        return s;
    }, &c.protector);
    purchasing::ui::registraJanelasCompras(janelas, c.modules, c.dialogs, c.temPermissao, c.pastaTrabalho, c.loading);
    purchasing::devolucao::ui::registraJanelasDevolucao(janelas, c.modules, c.dialogs, c.temPermissao, c.supervisor, c.pastaPrograma,
                                                    c.enviaEmail, c.loading);
    purchasing::custos::ui::registraJanelasCustos(janelas, c.modules, c.dialogs, c.temPermissao, c.pastaPrograma, c.componentes, c.loading);
    purchasing::pedidos::registraJanelasPedidosCompra(registra, [&c, &janelas] {
        return purchasing::pedidos::servicosPedidos(c.modules, c.dialogs, c.temPermissao, c.pastaPrograma, c.pastaTrabalho,
                                                    c.enviaEmail, [&janelas](const QString& classe) { return janelas.instancia(classe); }, c.loading,
                                                    c.supervisor);
    }, cadastro);
    // Made at start and kept for the run: the service-order search keeps its filters between uses.
    (void)janelas.instancia(QStringLiteral("TfrmOS_Pesquisa"));
    return [&c, faturamento] {
        // Manifests the authority authorised whose row could not be written.
        const platform::IniFile conf(c.pastaPrograma + QStringLiteral("conf.ini"));
        const QString pastaMdfe = conf.readString(QStringLiteral("GERAL"), QStringLiteral("CAMINHO_DFE")).trimmed() + QStringLiteral("mdfe/");
        auto& dm = *c.modules.dmgeral;
        const auto* usuario = dm.qryLogin.isActive() && !dm.qryLogin.isEmpty() ? dm.qryLogin.findField(QStringLiteral("idusuario")) : nullptr;
        if (const QStringList mdfe = invoicing::mdfe::retomaAutorizacoesPendentes(dm.UniConnection1, pastaMdfe,
                                                                                  usuario ? usuario->asInteger() : 0);
            !mdfe.isEmpty())
            c.dialogs.alert(QStringLiteral("Alerta"), mdfe.join(QLatin1Char('\n')));
        // Service invoices the authority authorised whose row could not be written.
        if (const QStringList nfse = invoicing::nfse::retomaAutorizacoesPendentesNfse(c.modules.dmgeral->UniConnection1); !nfse.isEmpty())
            c.dialogs.alert(QStringLiteral("Alerta"), nfse.join(QLatin1Char('\n')));
        if (!faturamento->transmissao)
            return;
        const auto servicos = faturamento->transmissao();
        invoicing::telas::RoteiroNfe::Ambiente a;
        a.posAutorizacao = invoicing::transmissao::ui::passoPosAutorizacao(servicos);
        const QStringList falhas =
            invoicing::telas::RoteiroNfe(servicos.dm->conexao(), *faturamento->avisos, std::move(a)).retomaPendentes();
        if (!falhas.isEmpty())
            c.dialogs.alert(QStringLiteral("Alerta"), falhas.join(QLatin1Char('\n')));
    };
}

} // namespace kiv::programa
