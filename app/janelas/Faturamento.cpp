// Invoicing: the run's invoicing and finance modules, the transmission windows and their events, the
// invoice search, the outgoing-invoice screen and the invoicing tools.
#include "app/janelas/Areas.h"

#include "invoicing/CarregaNfe.h"
#include "invoicing/NumeracaoNf.h"
#include "invoicing/telas/RoteiroNfe.h"
#include "invoicing/telas/ui/JanelasFerramentasNF.h"
#include "invoicing/telas/ui/JanelasTelas.h"
#include "invoicing/transmissao/ui/TfrmNfce_Erro.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPrinter.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "registers/consultas/ui/EscolhasCadastros.h"
#include "registers/consultas/ui/TfrmConsulta_Clientes.h"
#include "registers/consultas/ui/TfrmConsulta_Transportadoras.h"
#include "shell/DataModules.h"
#include "shell/Logs.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/screens/TfrmEscolhe_Certificado.h"
#include "platform/ui/AlertFunction.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>

namespace kiv::programa {

namespace {

// The routines' alerts and messages through the program's dialogs.
class AvisosDialogos final : public invoicing::AvisosFaturamento {
public:
    explicit AvisosDialogos(platform::ui::DialogService& d) : m_d(d) {}
    void alerta(const QString& titulo, const QString& mensagem) override { m_d.alert(titulo, mensagem); }
    void mensagem(const QString& texto) override { m_d.showMessage(texto); }

private:
    platform::ui::DialogService& m_d;
};

} // namespace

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
    f.alerta = platform::ui::alertFunction(c.dialogs);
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
            previsualiza(doc);
            return;
        }
        (void)platform::report::printReport(doc, {.printerName = impressora}, QApplication::activeWindow());
    };
    estado.dm->visualizaTexto = [&janelas](const QStringList& linhas) { mostraTexto(janelas, linhas); };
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

void registraTransmissao(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas)
{
    // The state keeps this routine, so the routine holds the state weakly (the registry's windows keep it).
    std::function<invoicing::transmissao::ui::ServicosJanelasTransmissao()> servicos = [&c, &janelas,
                                                                                     fraco = std::weak_ptr(areas.faturamento)]() {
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
            const UsuarioLogado l = usuarioLogado(dm);
            return invoicing::transmissao::UsuarioLogado {l.id, l.nome};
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
        s.previsualiza = previsualiza;
        // The contact windows over the shared lists, so the operator can register a contact.
        s.contatosCliente = [&janelas, &dm](int idCliente) { mostraContatosCliente(janelas, dm, idCliente); };
        s.contatosFornecedor = [&janelas, &dm](int idFornecedor) { mostraContatosFornecedor(janelas, dm, idFornecedor); };
        s.escolheBanco = [&janelas] { return escolheBanco(janelas); };
        s.registraLog = [&c, usuario = s.usuario](const QString& tipo, const QString& tabela, const QString& descricao) {
            shell::gravaLog(*c.modules.DMSeparado, usuario().nome, {tabela, descricao, {}, tipo});
        };
        s.escolheContato = [&janelas, &dm](int idCliente) {
            return escolheContato(janelas, dm,
                                  QStringLiteral("select * from clientes_contatos where id_cliente = :id_cliente order by setor"),
                                  idCliente);
        };
        return s;
    };
    areas.faturamento->transmissao = servicos;
    invoicing::transmissao::ui::registraJanelasTransmissao(areas.registra, servicos);
    areas.transmissao = servicos;
}

// What the outgoing-invoice screen uses of the program: the invoicing module, rights, windows and look-ups.
namespace {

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
    s.idUsuario = [&dm] { return usuarioLogado(dm).id; };
    s.direito = [&c](const QString& coluna) {
        return temDireito(c, QString::fromLatin1(invoicing::telas::ui::kProgramaNfSaida), coluna);
    };
    s.liberacao = [&c](const QString& programa, const QString& coluna, const QString& motivo) {
        return liberacao(c, programa, coluna, motivo);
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
    s.abreCadastro = [&janelas](const QString& classe, const QVariant& codigo) { abreCadastro(janelas, classe, codigo); };
    s.contatosCliente = [&janelas, &dm](int idCliente) { mostraContatosCliente(janelas, dm, idCliente); };
    s.arquivoDownload = [pasta = c.pastaTrabalho] { return QDir(pasta).filePath(QStringLiteral("ARQUIVO.TXT")); };
    return s;
}

} // namespace

void registraTelasFaturamento(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas)
{
    const auto& faturamento = areas.faturamento;
    invoicing::telas::ui::registraJanelasTelas(areas.registra, [&c, &janelas, faturamento]() {
        invoicing::telas::ui::ServicosTelas s;
        s.nfSaida = servicosNfSaida(janelas, c, *faturamento);
        s.conn = &c.modules.dmgeral->UniConnection1;
        s.consulta.dialogs = &c.dialogs;
        s.consulta.consultaPedido = [&janelas](QWidget*) { return escolhePedido(janelas); };
        return s;
    });
    // The invoicing tool windows: the NFC-e screen, adjustment invoice, references, XML archive, maintenance, label,
    // messages, special password and key picker, over the transmission windows' services.
    invoicing::telas::ui::registraJanelasFerramentasNF(areas.registra, [&c, &janelas, faturamento, transmissao = areas.transmissao,
                                                                    cadastro = areas.cadastro]() {
        auto& dm = *c.modules.dmgeral;
        invoicing::telas::ui::ServicosFerramentasNF s;
        s.conn = &dm.UniConnection1;
        s.caixa = &gravadorCaixa();
        s.dialogs = &c.dialogs;
        s.pastaPrograma = c.pastaPrograma;
        s.pastaTrabalho = c.pastaTrabalho;
        s.usuario = [&dm]() {
            const UsuarioLogado l = usuarioLogado(dm);
            return invoicing::telas::ui::UsuarioFerramentas {l.id, l.nome};
        };
        s.transmissao = transmissao;
        auto& dmf = dmFaturamento(*faturamento, c, janelas);
        s.configuracao = [&dmf, pasta = c.pastaPrograma] { return configuracaoFaturamento(dmf, pasta); };
        s.avisos = faturamento->avisos.get();
        s.janela = [&janelas](const QString& classe) { return janelas.instancia(classe); };
        s.nova = [&janelas](const QString& classe) { return janelas.nova(classe); };
        s.consultaPedido = [&janelas](QWidget*) { return escolhePedido(janelas); };
        s.consultaCliente = [&janelas](QWidget*) -> std::optional<std::pair<int, QString>> {
            QDialog* consulta = janelas.instancia(QStringLiteral("TfrmConsulta_Clientes"));
            const auto id = registers::consultas::ui::escolheCliente(consulta);
            if (!id)
                return std::nullopt;
            const auto& q = platform::ui::windowAs<registers::consultas::ui::TfrmConsulta_Clientes>(consulta)->qryConsulta_Clientes;
            const platform::db::Field* ativo = q.findField(QStringLiteral("ativo"));
            return std::pair {*id, ativo ? ativo->asString().trimmed() : QString()};
        };
        s.consultaFornecedor = [&janelas](QWidget*) { return escolheFornecedor(janelas); };
        s.escolheContatoNFE = [&janelas, &dm](int idCliente) {
            return escolheContato(janelas, dm,
                                  QStringLiteral("select * from clientes_contatos where id_cliente = :id_cliente and setor = 'NFE'"),
                                  idCliente);
        };
        s.acesso = acessoAdministrador(c);
        s.cadastro = cadastro;
        s.enviaEmail = c.enviaEmail;
        s.previsualiza = previsualiza;
        s.arquivoZip = [](QWidget* pai) {
            return QFileDialog::getSaveFileName(pai, QString(), QDir::homePath(), QStringLiteral("*.zip"));
        };
        s.abreArquivo = [](const QString& arquivo) { QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); };
        return s;
    });
}

} // namespace kiv::programa
