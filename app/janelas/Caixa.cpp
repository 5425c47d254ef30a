// The cash desk: the cash register windows with their NFC-e, TEF, PIX and boleto roads, the local
// settings with the TEF menu, and the point of sale.
#include "app/janelas/Areas.h"

#include "devices/ui/JanelasDevices.h"
#include "finance/liquidacao/ui/JanelasLiquidacao.h"
#include "finance/liquidacao/ui/TfrmCaixa_Vale.h"
#include "invoicing/GeraNfSaida.h"
#include "invoicing/telas/RoteiroNfe.h"
#include "payments/tef/ui/JanelasTEF.h"
#include "platform/db/Query.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ui/ReportPreview.h"
#include "shell/RelogioEmpresa.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DialogService.h"
#include "registers/consultas/ui/TfrmCad_Rapido_Clientes.h"
#include "sales/caixa/InstanciaUnica.h"
#include "sales/caixa/ui/BoletosCaixa.h"
#include "sales/caixa/ui/JanelasCaixa.h"
#include "sales/caixa/ui/JanelasPix.h"
#include "sales/caixa/ui/TfrmCaixa_Pix.h"
#include "sales/pdv/ui/JanelasPdv.h"
#include "sales/pdv/ui/ServicosJanelasPdv.h"
#include "sales/telefone/ui/TfrmCaixa_Consulta_Pedido.h"
#include "shell/DataModules.h"
#include "shell/Logs.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/rotinas/uFuncoes.h"
#include "shell/screens/TfrmConfiguracao_Local.h"
#include "platform/ui/AlertFunction.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>

namespace kiv::programa {

namespace {

// The cash desk's NFC-e over the invoice's road: built and checked, then sent by the NFC-e road of the
// transmission windows over the shared invoicing data module.
class NfceDoCaixa final : public sales::caixa::EmissorNfce {
public:
    // Settings, user and sending come as functions so they are asked for at the moment of each
    // note. The connection and the notices are plain references and must outlive this object.
    NfceDoCaixa(platform::db::Connection& conn, std::function<invoicing::ConfiguracaoFaturamento()> configuracao,
                invoicing::AvisosFaturamento& avisos, std::function<int()> idUsuario,
                std::function<void(int idNfSaida, int numPedido)> transmite)
        : m_conn(conn), m_configuracao(std::move(configuracao)), m_avisos(avisos), m_idUsuario(std::move(idUsuario)),
          m_transmite(std::move(transmite))
    {
    }
    // Builds the NFC-e of one order and returns its id. A refusal is shown to the operator here,
    // and the id in the result is returned as it stands, so the caller learns of a refusal through
    // that id and not through an exception.
    int geraNfSaidaPedido(int numPedido, const QString& documento, int presenca) override
    {
        invoicing::PedidoFaturamento p;
        // The request takes a list of orders, as text; the cash desk sends one, so order 1234 goes
        // in as the single entry "1234".
        p.pedidos = {QString::number(numPedido)};
        p.tipo = QStringLiteral("NFCE");
        p.tipoFaturamento = QStringLiteral("CLIENTE");
        p.documento = documento;
        p.idUsuario = m_idUsuario();
        // The date is taken through the connection from the server, so a station with a wrong
        // clock does not date the note.
        p.hoje = shell::hoje_servidor(m_conn);
        invoicing::EntradasTela telas;
        telas.presencaCaixa = presenca;
        // Under the order's lock, as the NFC-e window builds one: an NFC-e another station made meanwhile refuses it.
        const auto g = roteiro().geraNfce(p, telas, nullptr);
        if (!g.recusa.isEmpty())
            m_avisos.alerta(QStringLiteral("Alerta"), g.recusa);
        return g.idNfSaida;
    }
    // Runs the invoicing check on the order's NFC-e and passes its messages to the same notices
    // the building step uses. The result tells the caller whether to go on to the transmission.
    bool validaNfSaida(int numPedido) override
    {
        return roteiro().confere(numPedido, QStringLiteral("NFCE"), QStringLiteral("CLIENTE"), {},
                                 [this](const QString& t, const QString& m) { m_avisos.alerta(t, m); });
    }
    // The 0 fills the middle field of the send request; the transmission function set in `roteiro`
    // forwards just the note and the order, so that value goes no further.
    void transmiteNfce(int idNfSaida, int numPedido) override { roteiro().transmite({idNfSaida, 0, numPedido}); }

private:
    // Made anew for each step instead of being kept as a member: a program left open overnight
    // gets the new day, and a change of user or of settings counts from the next note on.
    [[nodiscard]] invoicing::telas::RoteiroNfe roteiro() const
    {
        invoicing::telas::RoteiroNfe::Ambiente a;
        a.configuracao = m_configuracao();
        a.idUsuario = m_idUsuario();
        a.hoje = shell::hoje_servidor(m_conn);
        // Captures a copy of the function, not `this`, so the returned object does not depend on
        // this one for its sending.
        a.transmissao = [t = m_transmite](const invoicing::telas::RoteiroNfe::Envio& e) { t(e.idNfSaida, e.numPedido); };
        return invoicing::telas::RoteiroNfe(m_conn, m_avisos, std::move(a));
    }

    platform::db::Connection& m_conn;
    std::function<invoicing::ConfiguracaoFaturamento()> m_configuracao;
    invoicing::AvisosFaturamento& m_avisos;
    std::function<int()> m_idUsuario;
    std::function<void(int, int)> m_transmite;
};

} // namespace

// The point of sale's TEF routines over the invoicing module's TEF component, one set for the run:
// the local settings of conf.ini, the program's dialogs and the NFC-e printer for the receipts;
// the component settles the charges left by a stop by the sale that holds them.
std::shared_ptr<sales::caixa::ServicosTef> servicosTef(FaturamentoDoPrograma& estado, const ContextoJanelas& c,
                                                       MenuJanelas& janelas)
{
    // The set is kept in the invoicing state, so the cash windows, the local settings and the PIX
    // settlement share one TEF component. A second set would overwrite the component's two event
    // handlers below.
    if (estado.tef)
        return estado.tef;
    auto& dmf = dmFaturamento(estado, c, janelas);
    auto s = std::make_shared<sales::caixa::ServicosTef>();
    // Raw pointers into the invoicing data module, which the state owns. The state declares `tef`
    // after `dm`, so its own reference is released first; a copy held elsewhere must not be used
    // once the state is gone.
    s->tef = &dmf.ZUDaTEFAPI1;
    s->conn = &dmf.conexao();
    // The path is copied and the settings are read again at each call, so an edited conf.ini is
    // picked up without making the set again.
    s->configuracao = [confIni = QString(c.pastaPrograma + QStringLiteral("conf.ini")), segredos = &c.protector] {
        return sales::caixa::leConfiguracaoTef(confIni, segredos);
    };
    s->confirma = [&c](const QString& pergunta) { return c.dialogs.askYesNo(QStringLiteral("Alerta"), pergunta); };
    s->mensagem = [&c](const QString& texto) { c.dialogs.showMessage(texto); };
    // The module's report output is looked up at the time of printing, so one put there later,
    // even for a moment, is the one used. With none set the receipt is skipped without an error.
    s->saida = [&dmf](platform::report::Report& r, bool previa, const QString& impressora) {
        if (dmf.saidaRelatorio)
            dmf.saidaRelatorio(r, previa, impressora);
    };
    s->previaNfce = [&dmf] { return dmf.configuracaoNFCe().preview; };
    s->impressoraNfce = [&dmf] { return dmf.configuracaoNFCe().impressora; };
    // Lets the component ask, by document, whether the sale behind a charge was saved. It must be
    // connected before the set is handed out, because the component may need the answer as soon as
    // it is used.
    dmf.ZUDaTEFAPI1.QuandoVerificarVendaGravada = [&dmf](const QString& documento) {
        return sales::caixa::vendaTefGuardada(dmf.conexao(), dmf.ZUDaTEFAPI1, documento);
    };
    dmf.ZUDaTEFAPI1.QuandoAvisoOperador = [&c](const QString& m) { c.dialogs.showMessage(m); };
    // Stored last, once the routines and events are in place, so the early return at the top
    // cannot hand out a half-filled set.
    estado.tef = s;
    return s;
}

namespace {

// The journal rows a stop left open, settled through the PIX window's data module and the TEF client.
void liquidaPixDoPrograma(MenuJanelas& janelas, const ContextoJanelas& c, sales::caixa::ServicosTef* tef)
{
    // The window is made but not shown; it is here for its data module, and both are freed when
    // this routine ends.
    auto janela = janelas.nova(QStringLiteral("TfrmCaixa_Pix"));
    auto* w = dynamic_cast<sales::caixa::ui::TfrmCaixa_Pix*>(janela.get());
    const auto& login = c.modules.dmgeral->qryLogin;
    // Without a login row there is no user to record the settlement under (the id would be 0), so
    // nothing is settled and the rows stay open for a later call.
    if (!w || !login.isActive() || login.isEmpty())
        return;
    sales::caixa::ui::liquidaPix(w->dmPix(), c.dialogs, usuarioLogado(*c.modules.dmgeral).id, tef);
}

// The cash register windows. Every instance of the program holds its share of the instance lock
// from start-up, so opening and closing a register can tell whether another one runs here.
} // namespace

// Has a fixed place in the order of areas: after the transmission windows, whose services it
// copies, and before the point of sale, which copies `areas.caixa`. Moved out of that order, the
// copies would be empty functions, and calling an empty std::function throws.
void registraCaixa(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas)
{
    const auto& faturamento = areas.faturamento;
    const auto& transmissao = areas.transmissao;
    (void)sales::caixa::InstanciaUnica::doProcesso(c.pastaPrograma);
    // The local settings' TEF "Menu": the administrative menu of the program's TEF component.
    janelas.registra(QStringLiteral("TfrmConfiguracao_Local"), [&c, &janelas, faturamento]() -> std::unique_ptr<QDialog> {
        auto& dm = *c.modules.dmgeral;
        // A copy, so the TEF routines added below belong to this window and leave the program's
        // shared settings services as they were.
        shell::ServicosConfiguracaoLocal servicos = c.servicosConfiguracao;
        // Wrapped in a function so that opening the local settings does not by itself make the
        // invoicing module; it is made when a TEF routine is first used.
        const auto tef = [&c, &janelas, faturamento] { return servicosTef(*faturamento, c, janelas); };
        servicos.tef_inicializado = [tef] { return tef()->tef->Inicializado(); };
        servicos.inicializa_tef = [tef] { sales::caixa::inicializa_tef(*tef()); };
        servicos.administrativo_tef = [tef] {
            (void)tef()->tef->EfetuarAdministrativa(payments::tef::TZUDaTEFOperacao::tefopAdministrativo, QString());
        };
        servicos.finaliza_tef = [tef] { sales::caixa::desinicializa_tef(*tef()); };
        // A rights check that came with the services is kept; the program's general one fills the
        // gap when there is none.
        if (!servicos.tem_permissao)
            servicos.tem_permissao = c.temPermissao;
        // "..." beside "PSP": the PIX accounts register (the right was checked by the button).
        servicos.escolhe_psp = [&janelas]() -> std::optional<QString> {
            // The register is opened for upkeep and no account is picked from it, so the answer is
            // empty whatever the operator did there.
            if (auto janela = janelas.nova(QStringLiteral("TfrmCad_pix")))
                janela->exec();
            return std::nullopt;
        };
        return std::make_unique<shell::TfrmConfiguracao_Local>(dm.cdsCertificados, dm.cdsApi, c.dialogs, c.protector,
                                                               c.pastaPrograma, c.pastaTrabalho, std::move(servicos));
    });
    // Builds a complete set of services at each call. The TEF set and the data modules behind it
    // are shared between calls, while the NFC-e and boleto objects are new. Holding `faturamento`
    // by value keeps the invoicing state alive as long as this function exists.
    std::function<sales::caixa::ServicosCaixa()> servicos = [&c, &janelas, faturamento, transmissao]() {
        auto& dm = *c.modules.dmgeral;
        sales::caixa::ServicosCaixa s;
        s.conn = &dm.UniConnection1;
        // Reads the login row at each call instead of keeping a user, so after a change of login
        // the entries are recorded under the new one.
        s.usuario = [&dm]() {
            const UsuarioLogado l = usuarioLogado(dm);
            sales::caixa::UsuarioCaixa u;
            u.idusuario = l.id;
            u.nome = l.nome;
            u.atudemcaixa = l.atudemcaixa;
            return u;
        };
        // The user function is copied into the lambda because `s` is a local that is returned by
        // value; a reference to it would dangle. The password is checked against the logged-in
        // user's id, so another user's password does not pass for this one.
        s.confereSenha = [&dm, usuario = s.usuario](const QString& senha) {
            platform::db::Query q(dm.UniConnection1);
            return shell::carregaUsuarioSenha(q, usuario().idusuario, senha);
        };
        s.temPermissao = c.temPermissao;
        s.liberacao = [&c](const QString& codigo, const QString& coluna, const QString& motivo) {
            return liberacao(c, codigo, coluna, motivo);
        };
        s.alerta = platform::ui::alertFunction(c.dialogs);
        s.confirma = [&c](const QString& titulo, const QString& pergunta) { return confirmaOkCancela(c, titulo, pergunta); };
        s.texto = [&c](const QString& titulo, const QString& rotulo) { return pedeTexto(c, titulo, rotulo); };
        s.mostraRelatorio = [&janelas](const QStringList& linhas, QWidget*) { mostraTexto(janelas, linhas); };
        s.pastaPrograma = c.pastaPrograma;
        s.previaRelatorio = [](platform::report::Report& r, QWidget* pai) {
            platform::report::ReportPreview previa(r, pai);
            previa.exec();
        };
        s.outraInstancia = [pasta = c.pastaPrograma] { return !sales::caixa::InstanciaUnica::doProcesso(pasta).unica(); };
        s.aberturaCaixa = [&c] { return leConf(c, u"GERAL", u"ABERTURA_CAIXA"); };
        // The log entry carries the user's name at the time of writing, and these entries go in
        // under the "ALERTA" kind.
        s.gravaLog = [&c, usuario = s.usuario](const QString& tabela, const QString& descricao, const QString& motivo) {
            shell::gravaLog(*c.modules.DMSeparado, usuario().nome, {tabela, descricao, motivo, QStringLiteral("ALERTA")});
        };
        // Uses the registry's kept instance, so the window may show what its last use left in it.
        // An unknown class gives null and nothing opens.
        s.abreJanela = [&janelas](const QString& classe) {
            if (auto* j = janelas.instancia(classe))
                j->exec();
        };
        s.abreAjuda = [&c](const QString& pagina) {
            const auto url = enderecoAjuda(c, pagina);
            // Two different gaps are handled apart: a missing or unusable address is explained to
            // the operator, naming the setting, while a program without a way to open addresses
            // does nothing.
            if (!url) {
                c.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("A ajuda não está disponível: o endereço do site de ajuda não foi informado (conf.ini, seção [SUPORTE], SITE_AJUDA)."));
                return;
            }
            if (c.abreEndereco)
                c.abreEndereco(*url);
        };
        s.consultaPedidos = [&janelas](QWidget*) { return escolhePedido(janelas); };
        s.consultaFornecedor = [&janelas](QWidget*) { return escolheFornecedor(janelas); };
        s.consultaCliente = [&janelas](QWidget*) { return escolheCliente(janelas); };
        // Asks for a voucher for the given amount and returns its number and security code. The
        // window is new at each call, so its `ok` starts fresh; the point of sale reuses a kept
        // one and has to clear it.
        s.resgataVale = [&janelas](const platform::Decimal& valor, QWidget*) -> std::optional<std::pair<int, QString>> {
            auto janela = janelas.nova(QStringLiteral("TfrmCaixa_Vale"));
            auto* w = dynamic_cast<finance::liquidacao::ui::TfrmCaixa_Vale*>(janela.get());
            if (!w)
                return std::nullopt;
            w->defineValor(valor);
            w->exec();
            // `ok` decides, not the result of `exec`: closing the window without accepting a
            // voucher leaves the payment without one.
            if (!w->ok)
                return std::nullopt;
            return std::pair {w->vale.numVale, w->vale.codigoSeguranca};
        };
        // The settlement services are built through a function, when a voucher is printed, and not
        // while this set is being put together.
        s.imprimeVale = finance::liquidacao::ui::imprimeVale([&janelas, &c] {
            return finance::liquidacao::ui::servicosDoPrograma(janelas, *c.modules.dmgeral, c.dialogs, c.temPermissao, c.pastaPrograma,
                                                           &gravadorCaixa());
        });
        s.ocupado = [&c](bool ligado) { ocupado(c, ligado); };
        s.consultaPedido = [&janelas](std::optional<int> idCliente) -> std::optional<int> {
            auto* j = dynamic_cast<sales::telefone::ui::TfrmCaixa_Consulta_Pedido*>(janelas.instancia(QStringLiteral("TfrmCaixa_Consulta_Pedido")));
            if (!j)
                return std::nullopt;
            // Set on every call, even when no customer is given: the window is the registry's kept
            // instance, and the filter of the previous search would otherwise remain.
            j->filtroCliente = idCliente;
            j->exec();
            return j->selecionado();
        };
        // PIX lines through the PIX window, freed after each line (card lines go through s.tef).
        s.tomaPagamento = [&janelas, &dm](sales::caixa::LinhaPagamento& linha, const sales::caixa::ContextoPix& contexto,
                                          QWidget*) {
            // The payment type is looked up by the line's code, with null read as an empty string,
            // so a type not filled in falls out at the comparison below.
            const auto m = dm.UniConnection1.exec(
                QStringLiteral("select coalesce(tipo_modalidade, '') from modalidadepag where codigo = :c"),
                {{QStringLiteral("c"), linha.idModalidade}}, platform::db::Repeat::IfSafe);
            // False means "not taken here", and the line is left untouched. The type is trimmed
            // but compared with its case: "PIX " is taken, while "Pix" and a code with no row are
            // not.
            if (!m.rows() || m.text(0, 0).trimmed() != QLatin1String("PIX"))
                return false;
            auto janela = janelas.nova(QStringLiteral("TfrmCaixa_Pix"));
            auto* w = dynamic_cast<sales::caixa::ui::TfrmCaixa_Pix*>(janela.get());
            if (!w)
                return false;
            // The field holds text as an operator would type it, so the amount is written with the
            // locale's decimal separator, a comma under a Brazilian locale, and not with a fixed
            // point.
            w->edtValor->setText(linha.valor.toString(QLocale().decimalPoint().at(0)));
            w->contexto = contexto;
            // Nothing has been written to the line up to here, so a charge cancelled or not
            // completed leaves it as it came.
            if (w->showModal() != platform::ui::ModalResult::Ok)
                return false;
            // The provider's CNPJ is copied when the window has a provider row; without one the
            // line keeps the value it had.
            if (w->qryPsp.isActive() && !w->qryPsp.isEmpty())
                linha.cnpj = w->qryPsp.fieldByName(QStringLiteral("cnpj")).asString().trimmed();
            // The PIX end-to-end id is stored in the field that carries the NSU, which ties the
            // recorded payment to the bank's transaction.
            linha.nsu = w->endToEnd();
            return true;
        };
        // Passing a bare pointer is fine because the invoicing state keeps its own reference to
        // the TEF set for the run.
        s.liquidaPix = [&janelas, &c, faturamento]() {
            liquidaPixDoPrograma(janelas, c, servicosTef(*faturamento, c, janelas).get());
        };
        {
            // Fetched once for this block; the lambdas below hold the module by reference, relying
            // on the state captured by the enclosing function to keep it alive. The notices are
            // dereferenced further down, so they must exist by then.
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
                dm.UniConnection1, dmFinanceiro(*faturamento, c), [&c] { return leConf(c, u"GERAL", u"BANCO_PADRAO"); });
            s.nfce = std::make_shared<NfceDoCaixa>(
                dm.UniConnection1, [&dmf, pasta = c.pastaPrograma] { return configuracaoFaturamento(dmf, pasta); },
                *faturamento->avisos, [usuario = s.usuario] { return usuario().idusuario; },
                [transmissao](int idNfSaida, int numPedido) {
                    // The transmission services are fetched at the time of sending, and the window
                    // active then becomes the parent, so messages appear over the screen the
                    // operator is using.
                    invoicing::transmissao::ui::emiteNfce(transmissao(), idNfSaida, numPedido, QApplication::activeWindow());
                });
        }
        return s;
    };
    sales::caixa::ui::registraJanelasCaixa(areas.registra, servicos, [&c, &janelas]() { return contextoCadastro(c, janelas); });
    // Left for the point of sale and for the check after login, which calls it to offer the sales
    // still without their NFC-e. What is stored is the function, so no service is built at
    // registration.
    areas.caixa = servicos;
}

namespace {

// One text for the point of sale's gaps: the NFC-e screen not registered, help that cannot be
// opened and a scale without components.
const QString kIndisponivel = QStringLiteral("Esta tela não está disponível nesta versão do sistema.");

// The point of sale's services: the cash windows' services, the program's dialogs, the look-ups and
// the voucher, the NFC-e screen, help, and the invoicing module's receipts.
sales::pdv::ui::ServicosJanelasPdv servicosPdv(MenuJanelas& janelas, const ContextoJanelas& c,
                                           const std::function<sales::caixa::ServicosCaixa()>& caixa,
                                           const std::function<invoicing::transmissao::ui::TDMFaturamento&()>& faturamento)
{
    sales::pdv::ui::ServicosJanelasPdv s;
    // Calling the function here builds the whole cash set, with the invoicing and finance modules
    // if they do not exist yet, so the first opening of a point-of-sale window carries that cost
    // and its possible errors.
    s.caixa = caixa();
    auto& dialogs = c.dialogs;
    using platform::ui::DialogButton;
    // Any answer other than Yes counts as a no, so the sale does not go ahead on a question left
    // unanswered.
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
        // The dialog edits this copy in place, starting from the default. Cancelling returns
        // nothing, which differs from confirming an empty text.
        QString valor = padrao;
        if (!dialogs.inputQuery(titulo, rotulo, valor))
            return std::nullopt;
        return valor;
    };
    s.consultaCliente = [&janelas](QWidget*) { return escolheCliente(janelas); };
    // Opens the quick customer register with the document already filled in and returns the id of
    // the customer created there.
    s.cadastroRapidoCliente = [&janelas](const QString& documento, QWidget*) -> std::optional<int> {
        auto* w = dynamic_cast<registers::consultas::ui::TfrmCad_Rapido_Clientes*>(
            janelas.instancia(QStringLiteral("TfrmCad_Rapido_Clientes")));
        if (!w)
            return std::nullopt;
        w->informaDocumento(documento);
        w->showModal();
        // The new customer's id tells whether one was saved, not the way the window closed. It is
        // tested for null before the conversion, since `toInt` would turn a null into customer 0.
        const QVariant id = w->idClienteNovo();
        if (id.isNull())
            return std::nullopt;
        return id.toInt();
    };
    s.resgataVale = [&janelas](const platform::Decimal& valor, QWidget*) -> std::optional<std::pair<int, QString>> {
        auto* w = dynamic_cast<finance::liquidacao::ui::TfrmCaixa_Vale*>(janelas.instancia(QStringLiteral("TfrmCaixa_Vale")));
        if (!w)
            return std::nullopt;
        // The window is the registry's kept instance, so `ok` may still be true from the last
        // voucher. Without this reset, closing the window now could return that old voucher as
        // payment for this sale.
        w->ok = false;
        w->defineValor(valor);
        w->exec();
        if (!w->ok)
            return std::nullopt;
        return std::pair {w->vale.numVale, w->vale.codigoSeguranca};
    };
    s.abreNfce = [&janelas, &dialogs](QWidget*) {
        // Asked before the instance, so a missing screen gets the program's message and not
        // silence.
        if (!janelas.registrada(QStringLiteral("TfrmNfce"))) {
            dialogs.showMessage(kIndisponivel);
            return;
        }
        if (auto* w = janelas.instancia(QStringLiteral("TfrmNfce")))
            w->exec();
    };
    s.ajuda = [&c](const QString& pagina) {
        // Both conditions are needed: a usable address and a way to open it. If either is missing
        // the operator sees the same message, where the cash windows name the setting.
        if (const auto url = enderecoAjuda(c, pagina); url && c.abreEndereco)
            c.abreEndereco(*url);
        else
            c.dialogs.showMessage(kIndisponivel);
    };
    // The program's scale; without the program's components a reading says it is not available.
    s.lePeso = [&c](int tempo) -> platform::Decimal {
        // Thrown, not returned as zero, so that a missing scale cannot pass for a weight of 0. The
        // caller has to be ready for the exception.
        if (!c.componentes)
            throw std::runtime_error(kIndisponivel.toStdString());
        return shell::pesoDaBalanca(*c.componentes, tempo);
    };
    // Looks through the main windows for a label named "img1" that has an image and takes the
    // first. It is searched at each call; with none found the result is a null pixmap, which the
    // caller must accept.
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
        QString pasta = leConf(c, u"GERAL", u"CAMINHO_DFE");
        // Without a documents folder in the settings the receipt goes to the work folder, so there
        // is still a place to save it.
        if (pasta.isEmpty())
            pasta = c.pastaTrabalho;
        // Order 1234 gives "comprovantes/comprovante_1234.pdf" under that folder. The name depends
        // on the order alone, so a second receipt of the same order gets the same path. Building
        // the path does not create the folder.
        const QString arquivo = QDir(pasta).filePath(QStringLiteral("comprovantes/comprovante_%1.pdf").arg(numPedido));
        // Puts the module's report output back when the block is left, by return or by exception.
        // The data module is shared, so otherwise later receipts from other windows would also go
        // to the PDF.
        struct Volta {
            decltype(dmf.saidaRelatorio)& saida;
            decltype(dmf.saidaRelatorio) antes;
            ~Volta() { saida = std::move(antes); }
        } volta {dmf.saidaRelatorio, dmf.saidaRelatorio};
        // Holds `arquivo` by reference, so it must not outlive this call. `volta` is declared
        // after `arquivo` and is therefore destroyed first, which takes this function out while
        // the path still exists.
        dmf.saidaRelatorio = [&arquivo](platform::report::ReportDocument& r, bool, const QString&) {
            platform::report::exportPdf(r, arquivo);
        };
        // The receipt is laid out by the same routine as a printed one; with the output replaced
        // it ends up in the file and not at the printer.
        dmf.imprime_comprovante_venda(numPedido, taxa, true);
        return arquivo;
    };
    s.imprimeNotaPromissoria = [faturamento](int numPedido) { faturamento().imprime_nota_promissoria(numPedido); };
    s.carregando = [&c](bool ligado) { ocupado(c, ligado); };
    return s;
}

} // namespace

// The point of sale over the cash windows' services, the PIX and TEF windows and the scale's load file.
void registraPontoDeVenda(MenuJanelas& janelas, const ContextoJanelas& c, RegistroAreas& areas)
{
    (void)sales::pdv::ui::registraJanelasPdv(areas.registra, [&janelas, &c, caixa = areas.caixa, faturamento = areas.faturamento] {
        // The inner lambda states `auto&` as its return type because a plain one would drop the
        // reference and try to copy the module. Both captured functions are copies, since the area
        // record does not last beyond registration.
        return servicosPdv(janelas, c, caixa, [&c, &janelas, faturamento]() -> auto& { return dmFaturamento(*faturamento, c, janelas); });
    });
    // The PIX data module's source is given the connection now, not when a window opens, so the
    // main data module must already exist when this step runs.
    sales::caixa::ui::registraJanelasPix(areas.registra, areas.cadastro,
                                         sales::caixa::ui::dmPixDoPrograma(c.modules.dmgeral->UniConnection1, c.protector),
                                         c.pastaPrograma);
    payments::tef::ui::registraJanelasTEF(areas.registra, c.dialogs);
    // The services are put together when the scale windows ask for them, so the module's query is
    // looked up at that point and not during registration.
    devices::ui::registraJanelasDevices(areas.registra, [&c] { return devices::ui::ServicosBalanca {c.dialogs, c.modules.DMExtra->qryConsultas}; });
}

} // namespace kiv::programa
