/*
 * Ties the program's shared NF-e component, its printers and the TEF component to the invoicing
 * database, the local settings file and the hooks filled in from outside. The constructor installs
 * the event handlers, and the events then arrive at the methods below, which answer through
 * janelasTEF or the daily log. The printing methods gather their data from the database, turn it
 * into lines or a report and hand it to visualizaTexto or saidaRelatorio; with that hook unset the
 * paper is skipped without an error. Settings are read from the file at each call, not kept.
 */
#include "invoicing/transmissao/ui/TDMFaturamento.h"

#include "fiscal/base/TZUDaMailSmtp.h"
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "invoicing/transmissao/Comprovantes.h"
#include "invoicing/transmissao/ModelosFaturamento.h"
#include "platform/ini/IniFile.h"
#include "shell/ConfiguraComponentes.h"
#include "shell/rotinas/uFuncoes.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kiv::invoicing::transmissao::ui {

namespace {

// Turns the stored index into the name used by the transmissions. Only an exact "0" gives
// "Produção"; an empty or unknown value such as "7" falls to "Homologação", so a damaged setting
// cannot switch the program to production.
QString ambiente(const QString& indice)
{
    if (indice.trimmed() == QLatin1String("0"))
        return QStringLiteral("Produção");
    if (indice.trimmed() == QLatin1String("2"))
        return QStringLiteral("Sandbox");
    return QStringLiteral("Homologação");
}

// The invoice e-mails over the program's e-mail settings as they are when a message goes (the settings window may
// change them during the run), sent in the company's trade name, as the program's other mail.
struct ClienteMail {
    platform::net::SmtpClient m_cliente;
};

// The order of the bases matters: ClienteMail is built before TZUDaMailSmtp, whose constructor
// receives m_cliente. As an ordinary member of this class the client would be built only after
// both bases.
class MailFaturamento final : private ClienteMail, public fiscal::TZUDaMailSmtp {
public:
    // Keeps references to the connection and the settings, so both must outlive the mail object.
    MailFaturamento(platform::db::Connection& conn, const shell::ConfiguracaoEmail& email)
        : TZUDaMailSmtp(m_cliente), m_conn(conn), m_email(email)
    {
    }
    void Send() override
    {
        // The whole settings object is replaced first and the sender's name set after it; in the
        // other order the assignment would overwrite the name. The trade name is queried at each
        // message, so a change in the company record shows in the next one.
        m_cliente.settings() = shell::parametrosSmtp(m_email);
        m_cliente.settings().fromName =
            m_conn.selectValue(QStringLiteral("select fantasia from empresa limit 1")).toString().trimmed();
        TZUDaMailSmtp::Send();
    }

private:
    platform::db::Connection& m_conn;
    const shell::ConfiguracaoEmail& m_email;
};

} // namespace

// The object returned refers to `conn` and `email` without owning them; the caller must keep both
// alive as long as it uses the mail.
std::unique_ptr<fiscal::TZUDaMail> mailDoPrograma(platform::db::Connection& conn, const shell::ConfiguracaoEmail& email)
{
    return std::make_unique<MailFaturamento>(conn, email);
}

// Members are built in the order the header declares them, so ZUDaTEFAPI1 takes its folder from
// `confIni` before the path is moved into m_confIni: "/dados/conf.ini" gives "/dados/". The
// queries with "where 1=0" return no rows until they get another SQL text, and the two cash
// queries need their :id parameter before they are opened.
TDMFaturamento::TDMFaturamento(platform::db::Connection& conn, shell::ComponentesPrograma& componentes, QString confIni)
    : ZUDaNFe1(*componentes.ZUDaNFe1), ZUDaNFeDANFEFR1(*componentes.danfe), ZUDaNFeDANFCEFR1(*componentes.danfce),
      emissor(*componentes.ZUDaNFe1), qryNF_Saida(conn, QStringLiteral("select * from nf_saida")),
      qryNF_Saida_Itens(conn, QStringLiteral("select * from nf_saida_itens")),
      qryNF_Saida_Devolucao(conn, QStringLiteral("select * from nf_saida_devolucao")),
      qryNF_Saida_Envios(conn, QStringLiteral("select * from nf_saida_envios")),
      qryNF_Saida_Pedidos(conn, QStringLiteral("select * from nf_saida_pedidos where 1=0")),
      qryNF_Saida_Modalidades(conn, QStringLiteral("select * from nf_saida_modalidades where 1=0")),
      qryNF_Saida_Faturas(conn, QStringLiteral("select * from nf_saida_faturas where 1=0")),
      qryCaixa(conn, QStringLiteral("select * from caixa where id_usuario= :id and hora_fechamento is null")),
      qryCaixa_abertura(conn, QStringLiteral("select * from caixa where id_usuario= :id and hora_fechamento is null")),
      qryCaixa_Modalidades(conn, QStringLiteral("select * from caixa_modalidades")),
      ZUDaTEFAPI1(QFileInfo(confIni).absolutePath() + QLatin1Char('/')), m_conn(conn),
      m_componentes(componentes), m_confIni(std::move(confIni)),
      m_mail(mailDoPrograma(conn, componentes.email))
{
    // The program's component has no mail of its own: without one every invoice e-mail would fail.
    if (!ZUDaNFe1.MAIL)
        ZUDaNFe1.MAIL = m_mail.get();
    // The component may outlive this module or die before it: the handler checks that the module still lives,
    // and the module never touches the component when it goes.
    ZUDaNFe1.OnGerarLog = [this, vivo = std::weak_ptr<int>(m_vivo)](const QString& linha, bool& tratado) {
        if (vivo.lock())
            ZUDaNFe1GerarLog(linha, tratado);
    };
    // With this mode a pending transaction is put to the operator, which is the work of the
    // handler installed next.
    ZUDaTEFAPI1.setTratamentoTransacaoPendente(payments::tef::TZUDaTEFTratamentoTransacaoPendente::tefpenPerguntar);
    // The TEF handlers capture a plain `this`, without the check the log handler makes, because
    // ZUDaTEFAPI1 is a member and is destroyed together with the module.
    ZUDaTEFAPI1.QuandoDetectarTransacaoPendente = [this](payments::tef::TZUDaTEFResp& r, const QString& erro) {
        ZUDaTEFAPI1QuandoDetectarTransacaoPendente(r, erro);
    };
    ZUDaTEFAPI1.QuandoEsperarOperacao = [this](payments::tef::TZUDaTEFAPIOperacaoAPI op, bool& cancelar) {
        ZUDaTEFAPI1QuandoEsperarOperacao(op, cancelar);
    };
    ZUDaTEFAPI1.QuandoExibirMensagem = [this](const QString& m, payments::tef::TZUDaTEFAPITela t, int ms) {
        ZUDaTEFAPI1QuandoExibirMensagem(m, t, ms);
    };
    ZUDaTEFAPI1.QuandoFinalizarOperacao = [this](payments::tef::TZUDaTEFResp& r) { ZUDaTEFAPI1QuandoFinalizarOperacao(r); };
    ZUDaTEFAPI1.QuandoPerguntarCampo = [this](const payments::tef::TZUDaTEFAPIDefinicaoCampo& d, QString& resposta, bool& validado,
                                              bool& cancelado) {
        ZUDaTEFAPI1QuandoPerguntarCampo(d, resposta, validado, cancelado);
    };
    ZUDaTEFAPI1.QuandoPerguntarMenu = [this](const QString& titulo, const QStringList& opcoes, int& item) {
        ZUDaTEFAPI1QuandoPerguntarMenu(titulo, opcoes, item);
    };
}

// Defined here and not in the header, which only forward-declares TZUDaMail: the unique_ptr needs
// the complete type to delete it.
TDMFaturamento::~TDMFaturamento() = default;

void TDMFaturamento::ZUDaNFe1GerarLog(const QString& linha, bool& tratado)
{
    (void)tratado;
    // The setting is read inside the block too, so a failure there is swallowed like a failed
    // write. LOG is read again for each line, so switching it takes effect during the run;
    // `tratado` goes back as it came.
    try {
        shell::grava_log_diario(leConfiguracao(QStringLiteral("GERAL"), QStringLiteral("LOG")), QStringLiteral("zudanfe"),
                                linha);
    } catch (const std::exception&) {
        // A log file that cannot be written must not stop a transmission.
    }
}

// Opens the settings file anew at each call, so a value saved meanwhile is seen by the next read.
// Blanks around the value are cut, which lets the callers compare with exact texts such as "0".
QString TDMFaturamento::leConfiguracao(const QString& secao, const QString& chave) const
{
    return platform::IniFile(m_confIni).readString(secao, chave).trimmed();
}

ConfiguracaoNFCe TDMFaturamento::configuracaoNFCe() const
{
    ConfiguracaoNFCe c;
    c.ambiente = ambiente(leConfiguracao(QStringLiteral("NFCE"), QStringLiteral("AMBIENTE")));
    c.caminhoDfe = leConfiguracao(QStringLiteral("GERAL"), QStringLiteral("CAMINHO_DFE"));
    // Here "0" means "Sim" and anything else "Não". The two words are compared again in saida, so
    // they must change in both places together.
    c.preview = leConfiguracao(QStringLiteral("NFCE"), QStringLiteral("PREVIEW")) == QLatin1String("0")
                    ? QStringLiteral("Sim")
                    : QStringLiteral("Não");
    c.impressora = leConfiguracao(QStringLiteral("NFCE"), QStringLiteral("IMPRESSORA"));
    c.caixaImprime = leConfiguracao(QStringLiteral("GERAL"), QStringLiteral("CAIXA_IMPRIME"));
    c.tamanhoPapel = leConfiguracao(QStringLiteral("NFCE"), QStringLiteral("TAMANHO_PAPEL")) == QLatin1String("1")
                         ? QStringLiteral("A4")
                         : QStringLiteral("Cupom");
    return c;
}

ConfiguracaoNFe TDMFaturamento::configuracaoNFe() const
{
    // The values are given by position: the environment first, then the DFe folder.
    return {ambiente(leConfiguracao(QStringLiteral("NFE"), QStringLiteral("AMBIENTE"))),
            leConfiguracao(QStringLiteral("GERAL"), QStringLiteral("CAMINHO_DFE"))};
}

ConfiguracaoFinaliza TDMFaturamento::configuracaoFinaliza() const
{
    ConfiguracaoFinaliza c;
    c.bancoPadrao = leConfiguracao(QStringLiteral("GERAL"), QStringLiteral("BANCO_PADRAO"));
    c.caminhoDfe = leConfiguracao(QStringLiteral("GERAL"), QStringLiteral("CAMINHO_DFE"));
    c.emailCopia = leConfiguracao(QStringLiteral("EMAIL"), QStringLiteral("EMAILCOPIA"));
    c.smtp = leConfiguracao(QStringLiteral("EMAIL"), QStringLiteral("SMTP"));
    return c;
}

void TDMFaturamento::imprime_lancamento_caixa(int idCaixa, const QString& nomeUsuario)
{
    // The lines are gathered even when no preview is installed; only the display depends on the
    // hook.
    const QStringList linhas = linhasLancamentoCaixa(m_conn, idCaixa, nomeUsuario);
    if (visualizaTexto)
        visualizaTexto(linhas);
}

namespace {

// Printer and preview of the cash desk's papers: the NFC-e printer, no dialog, preview when "Sim".
void saida(TDMFaturamento& dm, ModeloFaturamento modelo, const Memos& memos, bool avanco)
{
    // Leaves before the report is built when there is nowhere to send it.
    if (!dm.saidaRelatorio)
        return;
    // The paper feed is looked up only for the papers that ask for it; the others get a height of
    // 0.
    const int altura = avanco ? avancoImpressora(dm.leConfiguracao(QStringLiteral("GERAL"), QStringLiteral("AVANCO_IMPRESSORA")))
                              : 0;
    platform::report::Report r = relatorioFaturamento(modelo, memos, altura);
    const ConfiguracaoNFCe c = dm.configuracaoNFCe();
    // An empty printer name is passed on as it is; the choice of a printer then lies with the
    // output hook.
    dm.saidaRelatorio(r, c.preview == QLatin1String("Sim"), c.impressora);
}

} // namespace

void TDMFaturamento::imprime_comprovante_venda(int numPedido, const platform::Decimal& taxaServico, bool pdvAberto)
{
    saida(*this, ModeloFaturamento::frxRel_Caixa,
          memosComprovanteVenda(comprovanteVenda(m_conn, numPedido, taxaServico, pdvAberto)), true);
}

void TDMFaturamento::imprime_nota_promissoria(int numPedido)
{
    // Goes out without the extra paper feed, unlike the sale and card receipts.
    saida(*this, ModeloFaturamento::frxCaixa_Nota_Promissoria, notaPromissoria(m_conn, numPedido), false);
}

void TDMFaturamento::imprime_comprovante_cartao(int numPedido, const QString& conexao)
{
    // Each receipt is a report of its own, so a sale with two of them calls the output twice, and
    // one with none prints nothing.
    for (const Memos& m : comprovantesCartao(m_conn, numPedido, conexao))
        saida(*this, ModeloFaturamento::frxCaixa_Comp_Cartao, m, true);
}

void TDMFaturamento::imprime_cancelamento_nf(int idNfSaidaEnvio)
{
    // No letter comes back when there is nothing to print for this sending; the method then ends
    // silently. The letter carries today's date, not that of the cancellation, so a reprint on
    // another day differs.
    const auto memos = cartaCancelamento(m_conn, idNfSaidaEnvio, QDate::currentDate());
    if (!memos || !saidaRelatorio)
        return;
    platform::report::Report r = relatorioFaturamento(ModeloFaturamento::frxCancelamento, *memos);
    // This letter goes to the preview whatever the NFC-e preview setting says, and no printer is
    // named.
    saidaRelatorio(r, true, {});
}

void TDMFaturamento::ZUDaTEFAPI1QuandoDetectarTransacaoPendente(payments::tef::TZUDaTEFResp& resposta, const QString& msgErro)
{
    // The error text has priority; the operator text of the response is used only when there is
    // none.
    const QString texto = !msgErro.isEmpty() ? msgErro : resposta.TextoEspecialOperador;
    const QString pergunta = QStringLiteral("Transação Pendente") + QStringLiteral("\r\n") + texto
                             + QStringLiteral("\r\n\r\n") + QStringLiteral("Confirmar ?");
    // Without a question window the answer counts as No. The transaction is resolved on both
    // paths, as tefstsSucessoManual for Yes and tefstsErroDiverso for No, so none is left without
    // an answer.
    const bool sim = janelasTEF.confirma && janelasTEF.confirma(pergunta);
    ZUDaTEFAPI1.ResolverTransacaoPendente(sim ? payments::tef::TZUDaTEFStatusTransacao::tefstsSucessoManual
                                              : payments::tef::TZUDaTEFStatusTransacao::tefstsErroDiverso);
}

void TDMFaturamento::ZUDaTEFAPI1QuandoEsperarOperacao(payments::tef::TZUDaTEFAPIOperacaoAPI operacao, bool& cancelar)
{
    // The client's own loop keeps the window alive; the cancel flag stays as it came.
    (void)operacao;
    (void)cancelar;
}

void TDMFaturamento::ZUDaTEFAPI1QuandoExibirMensagem(const QString& mensagem, payments::tef::TZUDaTEFAPITela terminal,
                                                     int milissegundos)
{
    (void)terminal;
    if (mensagem.isEmpty())
        return;
    // The sign of the time picks the place: 0 or 3000 opens the message window, while -1 writes to
    // the status labels of the cash windows. An empty message was dropped above, so the labels
    // keep their last text.
    if (milissegundos >= 0) {
        if (!janelasTEF.nova)
            return;
        const auto janela = janelasTEF.nova(QStringLiteral("TFormExibeMensagem"));
        payments::tef::ui::exibeMensagem(janela.get(), mensagem, milissegundos);
        return;
    }
    try {
        // The list is asked for at each message because the cash windows come and go, and a null
        // entry in it is skipped.
        if (janelasTEF.rotulosCaixa)
            for (QLabel* rotulo : janelasTEF.rotulosCaixa())
                if (rotulo)
                    rotulo->setText(mensagem);
    } catch (const std::exception&) {
        // A status line that cannot be shown must not break the card operation.
    }
}

void TDMFaturamento::ZUDaTEFAPI1QuandoFinalizarOperacao(payments::tef::TZUDaTEFResp& resposta)
{
    // Nothing is shown or kept: the receipts and the pending handling follow from the response itself.
    (void)resposta;
}

void TDMFaturamento::ZUDaTEFAPI1QuandoPerguntarCampo(const payments::tef::TZUDaTEFAPIDefinicaoCampo& definicao,
                                                     QString& resposta, bool& validado, bool& cancelado)
{
    validado = false; // the component validates the value
    // Cancelled is the starting answer, so a missing window hook ends the question as a
    // cancellation instead of passing on an empty value.
    cancelado = true;
    if (!janelasTEF.nova)
        return;
    const auto janela = janelasTEF.nova(QStringLiteral("TFormObtemCampo"));
    payments::tef::ui::perguntaCampo(janela.get(), definicao, resposta, cancelado);
}

void TDMFaturamento::ZUDaTEFAPI1QuandoPerguntarMenu(const QString& titulo, const QStringList& opcoes,
                                                    int& itemSelecionado)
{
    if (opcoes.isEmpty() || !janelasTEF.nova) {
        // -1 is no index of `opcoes`, so it cannot be taken for a chosen option; without options
        // or a window it is the only answer possible.
        itemSelecionado = -1;
        return;
    }
    const auto janela = janelasTEF.nova(QStringLiteral("TfrmMenutef"));
    payments::tef::ui::perguntaMenu(janela.get(), titulo, opcoes, itemSelecionado);
}

} // namespace kiv::invoicing::transmissao::ui
