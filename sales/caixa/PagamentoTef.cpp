/*
 * Carries a card charge from the settings to its reversal, on the one client held in ServicosTef
 * together with the connection and the callbacks to the screen. inicializa_tef configures and
 * starts that client, and the functions that charge or cancel call it when it is not running yet.
 * A charge leaves a response in the client's stored list, which vendaTefGuardada and cobrancaNoTef
 * search and concluiVendaTef empties; an accepted charge is also entered in the payment journal.
 * Charging, cancelling and printing turn exceptions into a message or an erro text, while
 * configuring and starting let them through.
 */
#include "sales/caixa/PagamentoTef.h"

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/paygo/TZUDaTEFAPIClassPayGoWeb.h"
#include "payments/tef/txt/TZUDaTEFAPIClassTXT.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "platform/report/ReportTemplate.h"
#include "sales/caixa/BancoCaixa.h"
#include "sales/caixa/LancamentosCaixa.h"
#include "sales/caixa/RegistroCaixa.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTime>

namespace kiv::sales::caixa {

using namespace detalhe;
using payments::tef::TZUDaTEFAPI;

namespace {

// The match is exact, case and accents included; a text that is not in the list gives -1, which
// configura_tef sends to its fallback branches.
int posicao(const QStringList& itens, const QString& texto)
{
    return static_cast<int>(itens.indexOf(texto));
}

// The client's own exception type carries its text in mensagem(), so it is tried before the
// general conversion.
QString erroDe(const std::exception& e)
{
    if (const auto* t = dynamic_cast<const payments::tef::EZUDaTEFErro*>(&e))
        return t->mensagem();
    return mensagemDe(e);
}

// The PayGo Web parameters the point of sale adds to its payments; none for another client.
payments::tef::TZUDaTEFParametros* parametrosPayGo(TZUDaTEFAPI& tef)
{
    auto* cliente = dynamic_cast<payments::tef::paygo::TZUDaTEFAPIClassPayGoWeb*>(&tef.TEF());
    // The pointer reaches into the current client, so it is fetched anew for each use and not
    // kept: choosing a model can bring in a new client.
    return cliente ? &cliente->TEFPayGoAPI().ParametrosAdicionais : nullptr;
}

// Does nothing when the client is of another type, so pagamento_tef can set these parameters
// without testing which client is active.
void parametro(TZUDaTEFAPI& tef, quint16 info, const QString& valor)
{
    if (auto* p = parametrosPayGo(tef))
        p->setValueInfo(info, valor);
}

void mostraPinPad(TZUDaTEFAPI& tef, const QString& texto)
{
    try {
        tef.ExibirMensagemPinPad(texto);
    } catch (const std::exception&) {
        // The pin-pad text is a courtesy; the payment's outcome stands.
    }
}

} // namespace

// Only reads and translates the file; an unknown model or environment name is kept as text and
// dealt with by configura_tef.
ConfiguracaoTef leConfiguracaoTef(const QString& confIni, const platform::crypto::SecretProtector* segredos)
{
    const platform::IniFile ini(confIni);
    ConfiguracaoTef c;
    c.autorizador = ini.readString(u"TEF", u"AUTORIZADOR");
    c.confirmar = ini.readBool(u"TEF", u"CONFIRMAR", true);
    // Stored as the position in the list: "Estornar" gives 1, a missing key gives 0 through the
    // default, and an unlisted text gives -1.
    c.transacaoPendente = posicao({QStringLiteral("Confirmar"), QStringLiteral("Estornar"), QStringLiteral("Perguntar")},
                                  ini.readString(u"TEF", u"TRANSACAO", QStringLiteral("Confirmar")));
    // A missing key and an unlisted text differ here: the missing key takes the default and gives
    // 1, which processes pending transactions, while the unlisted text gives -1, which does
    // nothing.
    c.inicializacao = posicao({QStringLiteral("Não Fazer nada"), QStringLiteral("Processar Pendentes"),
                               QStringLiteral("Cancelar/Estornar")},
                              ini.readString(u"TEF", u"INICIALIZACAO", QStringLiteral("Processar Pendentes")));
    // The struct's own initial value is the default, so a missing key leaves the model unchanged.
    c.modelo = ini.readString(u"TEF", u"MODELO", c.modelo);
    c.servidor = ini.readString(u"TEF", u"SERVIDOR");
    c.portaPinPad = ini.readString(u"TEF", u"PORTA_PINPAD");
    c.empresa = ini.readString(u"TEF", u"EMPRESA");
    // Only a value marked as protected is decrypted; one stored as plain text passes as it is.
    // Without segredos a protected value stays in its protected form.
    if (segredos && platform::crypto::SecretProtector::isProtected(c.empresa))
        c.empresa = segredos->unprotect(c.empresa);
    c.filial = ini.readString(u"TEF", u"FILIAL");
    c.terminal = ini.readString(u"TEF", u"TERMINAL");
    c.pastaBiblioteca = ini.readString(u"TEF", u"BIBLIOTECA");
    c.certificado = ini.readString(u"TEF", u"CERTIFICADO");
    c.ambiente = ini.readString(u"TEF", u"AMBIENTE");
    c.paramComunicacao = ini.readString(u"TEF", u"PARAM_COMUNICACAO");
    c.gerenciadorTxt = ini.readString(u"TEF", u"GERENCIADOR");
    c.pastaRequisicao = ini.readString(u"TEF", u"PASTA_REQUISICAO");
    c.pastaResposta = ini.readString(u"TEF", u"PASTA_RESPOSTA");
    return c;
}

// May run on a client that is already started: the model, library folder, log path and
// confirmation rules are applied on each call, while the terminal, certificate and file exchange
// settings are touched only before the start.
void configura_tef(ServicosTef& s)
{
    TZUDaTEFAPI& tef = *s.tef;
    const ConfiguracaoTef c = s.configuracao ? s.configuracao() : ConfiguracaoTef();
    // An unknown name and the "none" model both stop here, before anything on the client has
    // changed.
    const auto modelo = payments::tef::modeloDeNome(c.modelo);
    if (!modelo || *modelo == payments::tef::TZUDaTEFAPITipo::tefApiNenhum)
        throw payments::tef::EZUDaTEFErro(
            QStringLiteral("Modelo de TEF desconhecido: \"%1\" (Configuração Local, TEF)").arg(c.modelo));
    tef.setModelo(*modelo);
    // The client keeps the library folder: set after the model (a new client starts without one).
    if (!c.pastaBiblioteca.isEmpty())
        tef.setPathDLL(c.pastaBiblioteca);
    if (!tef.Inicializado()) {
        tef.DadosTerminal.EnderecoServidor = c.servidor;
        tef.DadosTerminal.PortaPinPad = c.portaPinPad;
        tef.DadosTerminal.CodEmpresa = c.empresa;
        tef.DadosTerminal.CodFilial = c.filial;
        tef.DadosTerminal.CodTerminal = c.terminal;
        tef.CertificadoServidor = c.certificado;
        using A = payments::tef::TZUDaTEFAPIAmbiente;
        // Only the start of the word is compared, so "Produção" and "Producao" both select
        // production. Any other text, a blank included, leaves the environment undefined.
        tef.DadosTerminal.Ambiente = c.ambiente.startsWith(QStringLiteral("Produ"), Qt::CaseInsensitive) ? A::ambProducao
                                     : c.ambiente.startsWith(QStringLiteral("Homolog"), Qt::CaseInsensitive)
                                         ? A::ambHomologacao
                                         : A::ambNaoDefinido;
        tef.DadosTerminal.ParamComunicacao = c.paramComunicacao;
        // The services identify the program and the shop: its name and version, the company's CNPJ and name.
        if (tef.DadosAutomacao.NomeAplicacao().isEmpty())
            tef.DadosAutomacao.setNomeAplicacao(QCoreApplication::applicationName().isEmpty()
                                                    ? QStringLiteral("Kiv")
                                                    : QCoreApplication::applicationName());
        if (tef.DadosAutomacao.VersaoAplicacao().isEmpty())
            tef.DadosAutomacao.setVersaoAplicacao(QCoreApplication::applicationVersion().isEmpty()
                                                      ? QStringLiteral("1")
                                                      : QCoreApplication::applicationVersion());
        // Queried only while the CNPJ is empty, so a value set earlier is kept and later calls
        // skip the database.
        if (s.conn && tef.DadosEstabelecimento.CNPJ.isEmpty()) {
            const auto empresa = linhas(*s.conn, QStringLiteral("select cnpj, razaosocial from empresa limit 1"), {});
            if (!empresa.isEmpty()) {
                tef.DadosEstabelecimento.CNPJ = empresa.first().value(QStringLiteral("cnpj")).trimmed();
                tef.DadosEstabelecimento.setRazaoSocial(empresa.first().value(QStringLiteral("razaosocial")));
            }
        }
    }
    // The file exchange's manager and folders (its PayGo manager takes the program's name, set above).
    if (auto* txt = dynamic_cast<payments::tef::txt::TZUDaTEFAPIClassTXT*>(&tef.TEF()); txt && !tef.Inicializado()) {
        using M = payments::tef::txt::TZUDaTEFTXTModelo;
        // Any text other than "PayGo" in whatever case, a blank included, selects the standard
        // manager.
        txt->setModelo(c.gerenciadorTxt.trimmed().compare(QLatin1String("PayGo"), Qt::CaseInsensitive) == 0 ? M::teftxtPayGo
                                                                                                          : M::teftxtGerenciadorPadrao);
        // A blank folder leaves the directory already set in the component's configuration, and
        // the same goes for the response folder below.
        if (!c.pastaRequisicao.trimmed().isEmpty())
            txt->TEFTXT().Config().setDirReq(c.pastaRequisicao.trimmed());
        if (!c.pastaResposta.trimmed().isEmpty())
            txt->TEFTXT().Config().setDirResp(c.pastaResposta.trimmed());
    }
    // In the program's folder from the first line on (the component places a bare name only when it starts).
    QString pasta = tef.pastaPrograma().isEmpty() ? QCoreApplication::applicationDirPath() : tef.pastaPrograma();
    // The file name is appended directly, so a folder such as "C:/kiv" needs the slash to give
    // "C:/kiv/log_tef.txt".
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    tef.ArqLOG = pasta + QStringLiteral("log_tef.txt");
    if (!tef.Inicializado())
        tef.ExibicaoQRCode = payments::tef::TZUDaTEFAPIExibicaoQRCode::qrapiNaoSuportado;
    // Position -1 (a text of no item) acts as "Confirmar" and as "Não Fazer nada".
    using P = payments::tef::TZUDaTEFTratamentoTransacaoPendente;
    using I = payments::tef::TZUDaTEFTratamentoTransacaoInicializacao;
    tef.setTratamentoTransacaoPendente(c.transacaoPendente == 1 ? P::tefpenEstornar
                                       : c.transacaoPendente == 2 ? P::tefpenPerguntar
                                                                  : P::tefpenConfirmar);
    tef.setTratamentoTransacaoInicializacao(c.inicializacao == 1 ? I::tefopiProcessarPendentes
                                            : c.inicializacao == 2 ? I::tefopiCancelarOuEstornar
                                                                   : I::tefopiNenhum);
    // pagamento_tef reads this back after an approval to decide whether the operator has to
    // confirm the transaction.
    tef.ConfirmarTransacaoAutomaticamente = c.confirmar;
}

// Can be called again on a running client: the configuration is applied once more, but the start
// is not repeated.
void inicializa_tef(ServicosTef& s)
{
    configura_tef(s);
    if (!s.tef->Inicializado())
        s.tef->Inicializar();
}

void desinicializa_tef(ServicosTef& s)
{
    if (s.tef->Inicializado())
        s.tef->DesInicializar();
}

// For origem "PDV" and user 7 the result is "PDV7-" followed by fifteen digits. A second call
// gives another text, so the caller has to keep the first one for a retry: pagamento_tef looks up
// the sale's cut charges by it.
QString identificadorVendaTef(const QString& origem, int idUsuario)
{
    // One operator charges one sale at a time; the moment to the millisecond tells its sales apart.
    return QStringLiteral("%1%2-%3")
        .arg(origem)
        .arg(idUsuario)
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmsszzz")));
}

// Returns true only for a charge that was approved and that the operator did not turn down. The
// steps depend on their order: start the client, settle cut charges, set the parameters, charge,
// confirm, and only then write the journal.
bool pagamento_tef(ServicosTef& s, int codigoModalidade, int parcelas, const Decimal& valor, const QString& identificador,
                   const ContextoPagamento& contexto)
{
    TZUDaTEFAPI& tef = *s.tef;
    // Two flags are needed because an approval turned down by the operator still has to show an
    // error on the pin-pad, whereas a charge that was never approved shows nothing from here.
    bool aprovado = false;
    bool recusadoPeloOperador = false;
    try {
        if (!tef.Inicializado())
            inicializa_tef(s);
        // A charge of this sale whose approval came cut is settled before another goes: undone or cancelled by the
        // client, or the operator is told which to check and answers before the customer is charged again.
        if (const auto cortadas = tef.ResolverCobrancasCortadas(identificador); !cortadas.isEmpty()) {
            QStringList avisos;
            for (const auto& c : cortadas)
                avisos << c.aviso;
            // Without a confirma callback nobody can answer, which counts as no. The cut charges
            // are archived only after a yes, so a no leaves them unarchived and nothing is
            // charged.
            if (!s.confirma || !s.confirma(avisos.join(QStringLiteral("\n\n"))
                                           + QStringLiteral("\n\nJá conferiu no TEF? Cobrar esta venda no cartão de novo?")))
                return false;
            for (const auto& c : cortadas)
                tef.ArquivarCobrancaCortada(c);
        }
        // A code with no row leaves both texts empty, which leads to the credit branch below. The
        // description is put in upper case because the branches search it for upper-case words.
        const auto m = linhas(*s.conn, QStringLiteral("select * from modalidadepag where codigo = :codigo"),
                              {{QStringLiteral("codigo"), codigoModalidade}});
        const QString descricao = m.isEmpty() ? QString() : m.first().value(QStringLiteral("descricao")).toUpper();
        const QString tefModalidade = m.isEmpty() ? QString() : m.first().value(QStringLiteral("tef")).trimmed();
        // Zero instalments means a single payment; the tests below rely on 1 for that.
        if (parcelas == 0)
            parcelas = 1;
        const ConfiguracaoTef c = s.configuracao ? s.configuracao() : ConfiguracaoTef();
        parametro(tef, 53, c.autorizador);
        payments::tef::TZUDaTEFTiposCartao cartoes;
        auto modalidade = payments::tef::TZUDaTEFModalidadePagamento::tefmpCartao;
        // Tested before "DEBITO", so a description with both words comes here: the modality is
        // left undefined, no card type is imposed and parameter 59 is sent empty.
        if (descricao.contains(QLatin1String("BANRI"))) {
            modalidade = payments::tef::TZUDaTEFModalidadePagamento::tefmpNaoDefinido;
            parametro(tef, 59, QString());
        } else if (descricao.contains(QLatin1String("DEBITO"))) {
            cartoes.insert(payments::tef::TZUDaTEFTipoCartao::teftcDebito);
            parametro(tef, 59, QStringLiteral("1"));
        } else {
            cartoes.insert(payments::tef::TZUDaTEFTipoCartao::teftcCredito);
            // A single payment sends "1" without reading the company row. With 3 instalments
            // juros_cartao decides: "EMITENTE" sends "4", and any other text, a blank included,
            // sends "2".
            QString financiamento = QStringLiteral("1");
            if (parcelas != 1) {
                const QString juros =
                    s.conn->selectValue(QStringLiteral("select coalesce(juros_cartao, '') from empresa limit 1")).toString().trimmed();
                financiamento = juros == QLatin1String("EMITENTE") ? QStringLiteral("4") : QStringLiteral("2");
            }
            parametro(tef, 59, financiamento);
        }
        bool efetuado = false;
        // Parameter 59 was filled by the branches above and has to be emptied again. This call
        // also passes neither modality nor card types, so nothing chosen from the description
        // reaches the client.
        if (tefModalidade == QLatin1String("PERGUNTA")) {
            parametro(tef, 60, QString());
            parametro(tef, 59, QString());
            efetuado = tef.EfetuarPagamento(identificador, valor);
        } else {
            // A debit description sends "1" whatever parcelas holds; a credit sale in 3
            // instalments sends "3".
            parametro(tef, 60, descricao.contains(QLatin1String("DEBITO")) ? QStringLiteral("1") : QString::number(parcelas));
            efetuado = tef.EfetuarPagamento(identificador, valor, modalidade, cartoes);
        }
        payments::tef::TZUDaTEFResp& r = tef.UltimaRespostaTEF();
        // A completed call is not enough: the response must also report success and an approved
        // transaction.
        aprovado = efetuado && r.Sucesso && r.TransacaoAprovada();
        // With automatic confirmation off, both answers must finalise the transaction, or it would
        // stay pending. A missing confirma callback counts as a no and finalises it with the error
        // status.
        if (aprovado && !tef.ConfirmarTransacaoAutomaticamente) {
            if (s.confirma && s.confirma(QStringLiteral("Confirma a Transação ?"))) {
                tef.FinalizarTransacoesPendentes(payments::tef::TZUDaTEFStatusTransacao::tefstsSucessoManual);
            } else {
                tef.FinalizarTransacoesPendentes(payments::tef::TZUDaTEFStatusTransacao::tefstsErroDiverso);
                recusadoPeloOperador = true;
            }
        }
    } catch (const std::exception& e) {
        // Reached by an exception from any step above, starting the client included; the caller
        // sees false and the text goes to the callback if there is one.
        if (s.mensagem)
            s.mensagem(QStringLiteral("Erro: ") + erroDe(e));
        return false;
    }
    if (aprovado)
        mostraPinPad(tef, recusadoPeloOperador ? QStringLiteral("Erro no pagamento")
                                               : QStringLiteral("Pagamento realizado com sucesso"));
    if (aprovado && !recusadoPeloOperador && s.conn) {
        // The charge stands whatever the journal says: its stored response settles it at the next start.
        try {
            // Read before anything else runs on the client, since it takes the latest response.
            const DadosTef d = dadosUltimaResposta(tef);
            ContextoPagamento c = contexto;
            // An identifier already in the context takes precedence; otherwise the one used for
            // the charge fills it, so the journal entry can be tied to its sale. The work is done
            // on a copy because contexto is const.
            if (c.identificador.isEmpty())
                c.identificador = identificador;
            registraCartaoAprovado(*s.conn, {codigoModalidade, valor, d.nsu, d.autorizacao, d.bandeira}, c);
        } catch (const std::exception& e) {
            if (s.mensagem)
                s.mensagem(QStringLiteral("O pagamento com cartão foi aprovado, mas não entrou no diário de pagamentos: ")
                           + erroDe(e));
        }
    }
    return aprovado && !recusadoPeloOperador;
}

// Describes whatever transaction the client handled last, so call it before another operation is
// run on the same client.
DadosTef dadosUltimaResposta(TZUDaTEFAPI& tef)
{
    payments::tef::TZUDaTEFResp& r = tef.UltimaRespostaTEF();
    DadosTef d;
    d.bandeira = r.Rede;
    d.cnpj = r.NFCeSAT.CNPJCredenciadora;
    // This network gets a fixed CNPJ only when the response brought none; a CNPJ in the response
    // is kept.
    if (d.bandeira == QLatin1String("MERCADO PAGO") && d.cnpj.isEmpty())
        d.cnpj = QStringLiteral("10573521000191");
    // Each copy of the receipt becomes one text with line breaks, the form imprime_comprovante_tef
    // takes.
    d.comprovante = r.ImagemComprovante1aVia.join(QLatin1Char('\n'));
    d.comprovante2 = r.ImagemComprovante2aVia.join(QLatin1Char('\n'));
    d.nsu = r.NSU;
    d.autorizacao = r.CodigoAutorizacaoTransacao;
    return d;
}

// Tells whether a stored charge of this document is already known to the database, either in a
// recorded payment or in a PDV sale still open. One match is enough; false means that no stored
// response of the document was found in either place.
bool vendaTefGuardada(Connection& conn, TZUDaTEFAPI& tef, const QString& documento)
{
    payments::tef::TZUDaTEFAPIRespostas& respostas = tef.RespostasTEF();
    for (int i = 0; i < respostas.Count(); ++i) {
        const payments::tef::TZUDaTEFResp& r = respostas.Items(i);
        // A response without an NSU has nothing to be looked up by, so it is passed over.
        if (r.DocumentoVinculado != documento || r.NSU.isEmpty())
            continue;
        // The network goes with the NSU in both queries, so that the same number from another
        // network is not taken for this charge. Blanks and case are evened out on both sides.
        const Params p {{QStringLiteral("nsu"), r.NSU}, {QStringLiteral("rede"), r.Rede.trimmed()}};
        if (!conn.selectValue(QStringLiteral("select 1 from caixa_modalidades where tef_nsu = :nsu"
                                             " and upper(trim(coalesce(tef_bandeira, ''))) = upper(:rede) limit 1"),
                              p)
                 .isNull())
            return true;
        // A PDV sale interrupted after the charge is offered back with it: the charge must stay.
        if (!conn.selectValue(QStringLiteral("select 1 from pdv_venda_aberta v,"
                                             " json_array_elements(coalesce(v.conteudo::json -> 'linhas', '[]'::json)) l"
                                             " where l ->> 'nsu' = :nsu and l ->> 'ok_tef' = 'SIM'"
                                             " and upper(trim(coalesce(l ->> 'bandeira', ''))) = upper(:rede) limit 1"),
                              p)
                 .isNull())
            return true;
    }
    return false;
}

// Has three answers: true when the charge is in the stored list, false when it is not, and no
// value when the client is absent or not started. Callers must not read the last as false, since
// the list was not consulted; this function does not start the client itself.
std::optional<bool> cobrancaNoTef(ServicosTef& s, const QString& nsu, const QString& rede)
{
    if (!s.tef || !s.tef->Inicializado())
        return std::nullopt;
    payments::tef::TZUDaTEFAPIRespostas& respostas = s.tef->RespostasTEF();
    for (int i = 0; i < respostas.Count(); ++i)
        if (respostas.Items(i).NSU == nsu && respostas.Items(i).Rede.trimmed().compare(rede.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Call it only once the sale is recorded: it empties the stored list that vendaTefGuardada and
// cobrancaNoTef search. A failure to clear is swallowed because the sale is complete by then.
void concluiVendaTef(ServicosTef& s)
{
    try {
        s.tef->LimparRespostasTEF();
    } catch (const std::exception&) {
        // A file left behind is settled by its sale at the next start.
    }
}

// Cancels one charge of a sale in progress and then removes its traces, first from the client's
// stored responses and then from the payment journal. Both removals wait for the client to accept
// the cancellation.
bool desfazCobrancaTef(ServicosTef& s, const QString& nsu, const QString& autorizacao, const Decimal& valor,
                       const QString& rede)
{
    try {
        if (!s.tef->Inicializado())
            inicializa_tef(s);
        // The current moment is passed as the transaction's date, where desfazPagamentoTef passes
        // the purchase date. When the client answers false, the function returns without a message
        // and leaves the stored list and the journal as they were.
        if (!s.tef->CancelarTransacao(nsu, autorizacao, QDateTime::currentDateTime(), valor, QString(), rede))
            return false;
        // The undone charge leaves the journal; the sale's other charges stay in it.
        payments::tef::TZUDaTEFAPIRespostas& respostas = s.tef->RespostasTEF();
        // Runs backwards because a deletion shifts the items after it: with three items, removing
        // index 1 moves the last one to index 1, and that one has already been checked.
        for (int i = respostas.Count() - 1; i >= 0; --i)
            if (respostas.Items(i).NSU == nsu && respostas.Items(i).Rede.trimmed().compare(rede.trimmed(), Qt::CaseInsensitive) == 0)
                respostas.ApagarRespostaTEF(i);
        if (s.conn)
            registraCartaoDesfeito(*s.conn, nsu, rede);
    } catch (const std::exception& e) {
        if (s.mensagem)
            s.mensagem(QStringLiteral("Erro: ") + erroDe(e));
        return false;
    }
    return true;
}

// Printing never throws a std::exception to the caller: the error is only shown, so a printer
// failure cannot change the outcome of a payment already made.
void imprime_comprovante_tef(ServicosTef& s, const QString& texto)
{
    if (texto.isEmpty())
        return;
    try {
        // The page grows with the text: its height is automatic and the memo stretches. The width
        // of 80 less two margins of 10 leaves the 60 of the memo, and the fixed-pitch font keeps
        // the receipt's columns aligned.
        platform::report::Report r(platform::report::ReportTemplate::parse(QStringLiteral(
            R"(<report title="Comprovante TEF">
  <page width="80" height="auto" margins="10 10 10 10" fontSize="8"/>
  <reportTitle name="ReportTitle1" height="5">
    <text name="memo1" x="0" y="0" w="60" h="5" wrap="true" stretch="true" font="Courier New"></text>
  </reportTitle>
</report>)")));
        r.setText(QStringLiteral("memo1"), texto);
        // Only the exact text "Sim" asks for a preview; any other text, or no callback, prints
        // without one.
        const bool previa = s.previaNfce && s.previaNfce() == QLatin1String("Sim");
        if (s.saida)
            s.saida(r, previa, s.impressoraNfce ? s.impressoraNfce() : QString());
    } catch (const std::exception& e) {
        if (s.mensagem)
            s.mensagem(erroDe(e));
    }
}

// The result has to be read through both fields. An empty erro with cancelado false means the
// client declined; an erro with cancelado true means the card was reversed but the register entry
// was refused. Only cancelado with an empty erro brings a receipt in comprovante.
DesfazimentoTef desfazPagamentoTef(ServicosTef& s, int idCaixaModalidades, const QDate& dataCompra, int idUsuario)
{
    DesfazimentoTef d;
    Connection& conn = *s.conn;
    // The inner join on caixa supplies the day and register number needed below, so a payment
    // without its caixa row counts as not found. The modality only feeds the receipt, hence the
    // left join.
    const auto l = linhas(conn,
                          QStringLiteral("select cm.*, c.data, c.num_caixa, c.num_pedido, m.descricao from caixa_modalidades cm"
                                         " join caixa c on c.id_caixa = cm.id_caixa"
                                         " left join modalidadepag m on m.codigo = cm.id_modalidade_pagamento"
                                         " where cm.id_caixa_modalidades = :id"),
                          {{QStringLiteral("id"), idCaixaModalidades}});
    if (l.isEmpty()) {
        d.erro = QStringLiteral("Pagamento não encontrado");
        return d;
    }
    const Linha& p = l.first();
    if (!dataCompra.isValid()) {
        d.erro = QStringLiteral("Data Inválida");
        return d;
    }
    // Looks for the opening row of the same day and register number as the payment: it has an
    // opening time and no closing time. No such row gives 0.
    const int cabecalho = conn
                              .selectValue(QStringLiteral("select id_caixa from caixa where data = :d and num_caixa = :n"
                                                          " and hora_abertura is not null and hora_fechamento is null limit 1"),
                                           {{QStringLiteral("d"), data(p.value(QStringLiteral("data")))},
                                            {QStringLiteral("n"), rowInt(p, QStringLiteral("num_caixa"))}})
                              .toInt();
    // Asked before the acquirer: a reversal that could not be written would leave the money out.
    if (cabecalho == 0) {
        d.erro = QStringLiteral("O caixa do pagamento está fechado: o cancelamento TEF só é lançado em um caixa aberto");
        return d;
    }
    const Decimal valor = rowDecimal(p, QStringLiteral("valor"));
    const QString nsu = p.value(QStringLiteral("tef_nsu")).trimmed();
    const QString autorizacao = p.value(QStringLiteral("tef_autorizacao")).trimmed();
    try {
        if (!s.tef->Inicializado())
            inicializa_tef(s);
        // The purchase is known only by its day, so midnight completes the timestamp.
        d.cancelado = s.tef->CancelarTransacao(nsu, autorizacao, QDateTime(dataCompra, QTime(0, 0)), valor);
    } catch (const std::exception& e) {
        d.erro = QStringLiteral("Erro: ") + erroDe(e);
        return d;
    }
    // The client declined without an exception, so erro stays empty and nothing is written to the
    // register.
    if (!d.cancelado)
        return d;
    // The clock is read once so that the register entry and the receipt show the same time.
    const QTime agora = QTime::currentTime();
    // Written only after the card was reversed, against the open register found above and with the
    // payment's own modality and amount.
    const auto g = gravaCancelamentoTef(conn, cabecalho, idUsuario, rowInt(p, QStringLiteral("id_modalidade_pagamento")),
                                        valor, agora.toString(QStringLiteral("HH:mm:ss")));
    if (!g.erro.isEmpty()) {
        d.erro = g.erro;
        return d;
    }
    // Each element is one printed line, placed by its index in relatorioCancelamentoTef.
    d.comprovante = {QStringLiteral("Cancelamento de TEF"),
                     QStringLiteral("Data: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
                     QStringLiteral("Hora: ") + agora.toString(QStringLiteral("HH:mm:ss")),
                     QStringLiteral("Autorização: ") + autorizacao,
                     QStringLiteral("NSU: ") + nsu,
                     QStringLiteral("Valor: R$ ") + valor.format(u"#,##0.00"),
                     QStringLiteral("Modalidade: ") + p.value(QStringLiteral("descricao")).trimmed(),
                     QStringLiteral("Pedido: ") + p.value(QStringLiteral("num_pedido")).trimmed(),
                     QStringLiteral("** Sistema KIV **")};
    return d;
}

// The template is built with one text object per line, so the number of lines may vary. They start
// 6 apart and are 5 high: nine lines end at 53, and the title band of 90 holds up to fifteen.
platform::report::Report relatorioCancelamentoTef(const QStringList& linhasRecibo)
{
    QString objetos;
    for (int i = 0; i < linhasRecibo.size(); ++i)
        objetos += QStringLiteral(R"(<text name="memo%1" x="0" y="%2" w="66" h="5"></text>)").arg(i + 1).arg(i * 6);
    platform::report::Report r(platform::report::ReportTemplate::parse(
        QStringLiteral(R"(<report title="Cancelamento de TEF"><page width="72" height="100" margins="3 3 3 3" fontSize="9"/>)"
                       R"(<reportTitle name="ReportTitle1" height="90">)")
        + objetos + QStringLiteral("</reportTitle></report>")));
    // The texts are set after parsing and not written into the XML, so characters such as "&" or
    // "<" in a description cannot break the template. The names must match the memo numbers above,
    // which start at 1.
    for (int i = 0; i < linhasRecibo.size(); ++i)
        r.setText(QStringLiteral("memo%1").arg(i + 1), linhasRecibo.at(i));
    return r;
}

} // namespace kiv::sales::caixa
