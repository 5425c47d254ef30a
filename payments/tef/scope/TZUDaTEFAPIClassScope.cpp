/*
 * Connects the general payment facade to the Scope library wrapper held in m_api. Settings flow
 * down in Inicializar, while messages, menus, questions and QR codes come back up through
 * callbacks set in the constructor. A payment starts a transaction, runs it and leaves the session
 * for FinalizarTransacao to close with the final status; administrative operations open and close
 * their own. Answers known beforehand are queued in RespostasPorEstados before the start. What the
 * transaction leaves in DadosDaTransacao is turned into the response by InterpretarRespostaAPI, so
 * it must be read before another operation clears it.
 */
#include "payments/tef/scope/TZUDaTEFAPIClassScope.h"

#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/scope/ScopeTextos.h"
#include "payments/tef/scope/TZUDaTEFRespScope.h"
#include "platform/text/Digits.h"

#include <QFile>
#include <QFileInfo>

namespace kiv::payments::tef::scope {

namespace {

using Fin = TZUDaTEFModalidadeFinanciamento;
using Op = TZUDaTEFOperacao;
using SO = TZUDaTEFScopeOperacao;

// Whole cents: the fraction of a cent is dropped.
QString centavos(const Decimal& valor)
{
    // 12.349 becomes 1234.9 and then "1234".
    return (valor * Decimal(100)).truncate(0).toString();
}

// True for an empty text, so callers that need content must test for it themselves. The comparison
// accepts ASCII digits only, where QChar::isDigit would also let digits of other scripts through.
bool soDigitos(const QString& t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool letraAscii(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Limits and answers both pass through here, so they are compared on the same scale: "1050" gives
// 10.5. A text that does not convert, the empty one included, gives 0.
double centavosDe(const QString& t)
{
    QString d = platform::digitsOf(t);
    bool ok = false;
    const qint64 v = d.toLongLong(&ok);
    return ok ? static_cast<double>(v) / 100.0 : 0.0;
}

// Expects day, month, year in six or eight digits; a two-digit year is placed in the century of
// hoje. "310426" fails because April has 30 days. Any other length is refused.
bool dataValida(const QString& t, QDate hoje)
{
    if (!soDigitos(t))
        return false;
    if (t.size() == 6)
        return QDate((hoje.year() / 100) * 100 + t.mid(4, 2).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt()).isValid();
    if (t.size() == 8)
        return QDate(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt()).isValid();
    return false;
}

// Six digits as hours, minutes and seconds; "183000" passes and "250000" does not.
bool horaValida(const QString& t)
{
    return t.size() == 6 && soDigitos(t) && QTime(t.left(2).toInt(), t.mid(2, 2).toInt(), t.mid(4, 2).toInt()).isValid();
}

} // namespace

TZUDaTEFAPIClassScope::TZUDaTEFAPIClassScope(TZUDaTEFAPI* owner)
    : TZUDaTEFAPIClass(owner), m_facade(owner), m_api(std::make_unique<TZUDaTEFScopeAPI>(owner->pastaPrograma()))
{
    // Gives the base class the way to create responses, so that UltimaRespostaTEF reads its lines
    // with the Scope rules.
    setTEFRespClass([] { return std::make_unique<TZUDaTEFRespScope>(); });
    TZUDaTEFScopeAPI& api = *m_api;
    // The state is converted by its number, so the two enumerations must keep the same order.
    // Without a handler the operation goes on, since cancelar is set to false first.
    api.OnTransacaoEmAndamento = [this](TZUDaTEFScopeEstadoOperacao estado, bool& cancelar) {
        cancelar = false;
        if (facade().QuandoEsperarOperacao)
            facade().QuandoEsperarOperacao(static_cast<TZUDaTEFAPIOperacaoAPI>(static_cast<int>(estado)), cancelar);
    };
    api.OnGravarLog = [this](const QString& linha, bool& tratado) {
        facade().GravarLog(linha);
        tratado = true;
    };
    api.OnExibeMensagem = [this](const QString& mensagem, TZUDaTEFScopeTerminalMensagem terminal, int ms) {
        if (!facade().QuandoExibirMensagem)
            return;
        // Any terminal other than operator or customer shows the message on both screens.
        const TZUDaTEFAPITela tela = terminal == TZUDaTEFScopeTerminalMensagem::tmOperador ? TZUDaTEFAPITela::telaOperador
                                     : terminal == TZUDaTEFScopeTerminalMensagem::tmCliente ? TZUDaTEFAPITela::telaCliente
                                                                                           : TZUDaTEFAPITela::telaTodas;
        facade().QuandoExibirMensagem(mensagem, tela, ms);
    };
    // With no handler, item keeps the value the wrapper gave it.
    api.OnExibeMenu = [this](const QString& titulo, const QStringList& opcoes, int& item) {
        if (facade().QuandoPerguntarMenu)
            facade().QuandoPerguntarMenu(titulo, opcoes, item);
    };
    api.OnPerguntaCampo = [this](const QString& titulo, const TParam_Coleta_Ext& param, QString& resposta,
                                 quint8& acao) { perguntarCampo(titulo, param, resposta, acao); };
    api.OnExibeQRCode = [this](const QString& dados) { exibirQRCode(dados); };
}

// The log callback writes through the facade, so it is removed before the session is released and
// nothing logged during the release reaches the facade.
TZUDaTEFAPIClassScope::~TZUDaTEFAPIClassScope()
{
    m_api->OnGravarLog = nullptr;
    m_api->LiberarSessaoPendente();
}

void TZUDaTEFAPIClassScope::setDiretorioTrabalho(const QString& v)
{
    // Setting the same folder again is accepted even after initialisation; only a real change is
    // refused.
    if (v == m_diretorioTrabalho)
        return;
    if (Inicializado())
        facade().DoException(QStringLiteral("%1 não pode ser modificado após TEF Inicializado")
                                 .arg(QStringLiteral("TZUDaTEFAPIClassScope.DiretorioTrabalho")));
    m_diretorioTrabalho = v;
}

// Does nothing when already initialised. All settings are handed over before the wrapper starts,
// and the base class is called last, so an exception from the wrapper leaves that step undone and
// the call can be repeated.
void TZUDaTEFAPIClassScope::Inicializar()
{
    if (Inicializado())
        return;
    TZUDaTEFAPI& f = facade();
    TZUDaTEFScopeAPI& api = *m_api;
    // Without a folder of its own, the component works in "scope" below the facade's working
    // folder.
    const QString dir =
        !m_diretorioTrabalho.isEmpty() ? m_diretorioTrabalho : comBarraFinal(f.DiretorioTrabalho()) + QStringLiteral("scope");
    const QString endereco = f.DadosTerminal.EnderecoServidor;
    // The server setting may carry the port after a colon: "servidor:2046" gives the host
    // "servidor" and the port "2046". Without a colon the port is passed empty.
    const int doisPontos = endereco.indexOf(QLatin1Char(':'));
    // The library comes only from the folder in the settings; a folder named without its last
    // separator is still that folder.
    const QString pasta = PathDLL.trimmed();
    api.setPathLib(pasta.isEmpty() ? QString() : comBarraFinal(pasta));
    api.setDiretorioTrabalho(dir);
    api.setEnderecoIP(doisPontos < 0 ? endereco : endereco.left(doisPontos));
    api.setPortaTCP(doisPontos < 0 ? QString() : endereco.mid(doisPontos + 1));
    api.setVersaoAutomacao(f.DadosAutomacao.VersaoAplicacao());
    api.setEmpresa(f.DadosTerminal.CodEmpresa);
    api.setFilial(f.DadosTerminal.CodFilial);
    api.setPDV(f.DadosTerminal.CodTerminal);
    api.setGravarLogScope(f.DadosTerminal.GravarLogTEF);
    const TZUDaTEFAPIDadosAutomacao& a = f.DadosAutomacao;
    // With no message configured, one is built as software house, a bar, then application name and
    // version.
    api.MsgPinPad = !a.MensagemPinPad.isEmpty()
                        ? a.MensagemPinPad
                        : a.NomeSoftwareHouse() + QLatin1Char('|') + a.NomeAplicacao() + QLatin1Char(' ') + a.VersaoAplicacao();
    api.PortaPinPad = f.DadosTerminal.PortaPinPad;
    // Narrows the choice made above: the library's log stays on only when the facade has a log
    // file as well.
    api.setGravarLogScope(api.GravarLogScope() && !f.ArqLOG.isEmpty());
    api.Inicializar();
    TZUDaTEFAPIClass::Inicializar();
}

// Undoes Inicializar in reverse: the session, then the library, then the base class.
void TZUDaTEFAPIClassScope::DesInicializar()
{
    // A session still open holds a payment the component has not finalised: its stored response
    // settles it at the next start, so it is not confirmed here behind the journal's back.
    m_api->LiberarSessaoPendente();
    m_api->DesInicializar();
    TZUDaTEFAPIClass::DesInicializar();
}

// Rebuilds the last response from the "name=value" lines of the transaction. Clear comes first so
// that nothing of an earlier sale remains, and ConteudoToProperty last because it reads the lines
// stored by the loop.
void TZUDaTEFAPIClassScope::InterpretarRespostaAPI()
{
    TZUDaTEFResp& r = facade().UltimaRespostaTEF();
    r.Clear();
    r.ViaClienteReduzida = facade().DadosAutomacao.ImprimeViaClienteReduzida;
    for (const QString& l : m_api->DadosDaTransacao) {
        // Cuts at the first equals sign only, so "a=b=c" gives the name "a" and the value "b=c". A
        // line without one is stored as a name with an empty value.
        const int p = l.indexOf(QLatin1Char('='));
        const QString nome = p < 0 ? l : l.left(p);
        QString valor = p < 0 ? QString() : l.mid(p + 1);
        // The card number is only ever held masked, and its expiry not at all.
        if (nome == QLatin1String("mask1-$00000001"))
            valor = mascararPAN(valor);
        else if (nome == QLatin1String("mask1-$00000020") || nome == QLatin1String("mask4-$00000002"))
            valor.clear();
        r.Conteudo().GravaInformacao(nome, valor);
    }
    r.ConteudoToProperty();
}

// Adds an answer as "code=text", for example "64526=3" for three instalments. It only appends, so
// a caller starting a new set clears RespostasPorEstados first.
void TZUDaTEFAPIClassScope::prepararResposta(int codigo, const QString& resposta)
{
    m_api->RespostasPorEstados.append(QString::number(codigo) + QLatin1Char('=') + resposta);
}

// Wipes the previous response and its raw data before the start, so a transaction that fails
// cannot be mistaken for the one before it.
int TZUDaTEFAPIClassScope::IniciarTransacaoScope(TZUDaTEFScopeOperacao operacao, const QString& param1,
                                                 const QString& param2)
{
    facade().UltimaRespostaTEF().Clear();
    m_api->DadosDaTransacao.clear();
    return m_api->IniciarTransacao(operacao, param1, param2, QString(), QString());
}

// Runs a complete operation in a session of its own, closing any session left open beforehand. The
// session is closed after the run whether it returns or throws; when the start itself returns
// non-zero, the method leaves with false before that. Prepared answers are not cleared here,
// because CancelarTransacao queues its own just before the call.
bool TZUDaTEFAPIClassScope::ExecutarOperacaoScope(TZUDaTEFScopeOperacao operacao, const QString& param1,
                                                  const QString& param2)
{
    TZUDaTEFScopeAPI& api = *m_api;
    api.DadosDaTransacao.clear();
    if (api.SessaoAberta())
        api.FecharSessaoTEF();
    int ret = IniciarTransacaoScope(operacao, param1, param2);
    if (ret != 0)
        return false;
    try {
        ret = api.ExecutarTransacao();
    } catch (...) {
        // A second exception while closing is swallowed so that the throw below still carries the
        // first one.
        try {
            api.FecharSessaoTEF();
        } catch (...) {
            // the operation's own failure is the one to report
        }
        throw;
    }
    api.FecharSessaoTEF();
    return ret == 0;
}

// Translates the payment into a Scope operation, its parameters and the answers the library would
// otherwise ask for. On return the session is not closed here: FinalizarTransacao does that once
// the outcome of the sale is known. The date and the last text argument are not used.
bool TZUDaTEFAPIClassScope::EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                                             const TZUDaTEFTiposCartao& cartoesAceitos,
                                             TZUDaTEFModalidadeFinanciamento financiamento, quint8 parcelas,
                                             const QDateTime&, const QString&)
{
    VerificarIdentificadorVenda();
    if (valorPagto <= Decimal())
        facade().DoException(QStringLiteral("Valor do Pagamento inválido"));
    const QString valor = centavos(valorPagto);
    QString param2 = QStringLiteral("000");
    // Answers left from an earlier payment would otherwise be given to this one.
    m_api->RespostasPorEstados.clear();
    switch (financiamento) {
    // Payment at once answers 64521 with 1; the four deferred forms answer it with 0 and add
    // 64757. Any other financing queues neither, so those questions are not answered in advance.
    case Fin::tefmfAVista: prepararResposta(64521, QStringLiteral("1")); break;
    case Fin::tefmfParceladoEmissor:
    case Fin::tefmfParceladoEstabelecimento:
    case Fin::tefmfPredatado:
    case Fin::tefmfCreditoEmissor:
        prepararResposta(64521, QStringLiteral("0"));
        prepararResposta(64757, QStringLiteral("0"));
        break;
    default: break;
    }
    if (financiamento == Fin::tefmfParceladoEmissor)
        prepararResposta(64522, QStringLiteral("1"));
    else if (financiamento == Fin::tefmfParceladoEstabelecimento)
        prepararResposta(64522, QStringLiteral("2"));
    // Zero means the number of instalments was not given, so no answer is queued for it.
    if (parcelas > 0)
        prepararResposta(64526, QString::number(parcelas));
    // Debit is the fallback and the order of the tests decides the rest. Cheque and wallet win
    // over the financing, and pre-dated wins over the card type: a pre-dated payment on a credit
    // card becomes scoPreAutCredito. If both credit and debit cards are accepted, the result is
    // credit.
    SO operacao = SO::scoDebito;
    if (modalidade == TZUDaTEFModalidadePagamento::tefmpCheque) {
        operacao = SO::scoCheque;
    } else if (modalidade == TZUDaTEFModalidadePagamento::tefmpCarteiraVirtual) {
        operacao = SO::scoCarteiraVirtual;
        param2 = QStringLiteral("432");
        // For a wallet the amount is both the first parameter and a prepared answer.
        prepararResposta(64564, valor);
    } else if (financiamento == Fin::tefmfPredatado) {
        operacao = SO::scoPreAutCredito;
    } else if (cartoesAceitos.contains(TZUDaTEFTipoCartao::teftcCredito)
               || cartoesAceitos.contains(TZUDaTEFTipoCartao::teftcPrivateLabel)) {
        operacao = SO::scoCredito;
    }
    int ret = IniciarTransacaoScope(operacao, valor, param2);
    // The transaction runs only after a start that returned 0; either failure gives false.
    if (ret == 0)
        ret = m_api->ExecutarTransacao();
    return ret == 0;
}

bool TZUDaTEFAPIClassScope::EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm)
{
    TZUDaTEFScopeAPI& api = *m_api;
    api.DadosDaTransacao.clear();
    Op op = operacaoAdm;
    // The general request shows a menu first; any other operation goes straight to the switch.
    if (op == Op::tefopAdministrativo) {
        // The position picked in opcoes indexes this array, so both lists must keep the same
        // length and order: item 3 is "Cancelamento" in one and tefopCancelamento in the other.
        static const Op operacoes[] = {Op::tefopVersao,        Op::tefopTesteComunicacao, Op::tefopReimpressao,
                                       Op::tefopCancelamento,  Op::tefopPreAutorizacao,   Op::tefopRelatSintetico,
                                       Op::tefopPagamentoConta, Op::tefopPrePago,         Op::tefopConsultaSaldo,
                                       Op::tefopConsultaCheque, Op::tefopAdministrativo};
        const QStringList opcoes{QStringLiteral("Versão"),
                                 QStringLiteral("Teste Comunicação"),
                                 QStringLiteral("Reimpressão"),
                                 QStringLiteral("Cancelamento"),
                                 QStringLiteral("Pré-autorização Crédito"),
                                 QStringLiteral("Resumo de Vendas"),
                                 QStringLiteral("Pagamento de Conta"),
                                 QStringLiteral("Recarga de Celular"),
                                 QStringLiteral("Consulta CDC"),
                                 QStringLiteral("Consulta Cheque"),
                                 QStringLiteral("Administrativo")};
        int item = -1;
        if (facade().QuandoPerguntarMenu)
            facade().QuandoPerguntarMenu(QStringLiteral("Menu Administrativo"), opcoes, item);
        // No handler, no choice or an index out of range becomes tefopNenhuma, which ends in false
        // without touching the library.
        op = item >= 0 && item < static_cast<int>(std::size(operacoes)) ? operacoes[item] : Op::tefopNenhuma;
    }
    switch (op) {
    case Op::tefopNenhuma: return false;
    // Opening and closing a session is the whole test; the message is reached only if neither call
    // throws.
    case Op::tefopTesteComunicacao:
        api.AbrirSessaoTEF();
        api.FecharSessaoTEF();
        if (facade().QuandoExibirMensagem)
            facade().QuandoExibirMensagem(QStringLiteral("Comunicação OK.\r\n\r\nEmpresa: %1, Filial %2, PDV: %3\r\nServidor: %4:%5")
                                              .arg(api.Empresa(), api.Filial(), api.PDV(), api.EnderecoIP(), api.PortaTCP()),
                                          TZUDaTEFAPITela::telaOperador, 0);
        return true;
    // A blank version counts as failure, and a missing message handler does not.
    case Op::tefopVersao: {
        const QString versao = api.ObterVersaoScope().trimmed();
        if (!versao.isEmpty() && facade().QuandoExibirMensagem)
            facade().QuandoExibirMensagem(versao, TZUDaTEFAPITela::telaOperador, 0);
        return !versao.isEmpty();
    }
    case Op::tefopCancelamento: return ExecutarOperacaoScope(SO::scoCanc);
    case Op::tefopReimpressao: return ExecutarOperacaoScope(SO::scoReimpComp);
    case Op::tefopPrePago: return ExecutarOperacaoScope(SO::scoRecargaCel);
    case Op::tefopPreAutorizacao: return ExecutarOperacaoScope(SO::scoPreAutCredito);
    case Op::tefopConsultaSaldo: return ExecutarOperacaoScope(SO::scoConsCDC);
    case Op::tefopConsultaCheque: return ExecutarOperacaoScope(SO::scoCheque);
    case Op::tefopPagamentoConta: return ExecutarOperacaoScope(SO::scoPagto, QStringLiteral("85"));
    case Op::tefopRelatSintetico: return ExecutarOperacaoScope(SO::scoResVenda);
    // Also serves the menu's own "Administrativo" entry, which comes back as tefopAdministrativo
    // and opens the library's menu instead of showing this one again.
    default: return ExecutarOperacaoScope(SO::scoMenu);
    }
}

// Accepts the operation as the number of its enumerator. Text that is not a number, or is outside
// 0 to tefopRelatDetalhado, becomes tefopNenhuma and so returns false; an enumerator added after
// that one would be refused until this bound moves.
bool TZUDaTEFAPIClassScope::EfetuarAdministrativa(const QString& codOperacaoAdm)
{
    bool ok = false;
    const int n = codOperacaoAdm.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > static_cast<int>(Op::tefopRelatDetalhado))
        return EfetuarAdministrativa(Op::tefopNenhuma);
    return EfetuarAdministrativa(static_cast<Op>(n));
}

// Only the amount and the finalisation code are used. The code is queued as the answer to 64530,
// so the question is already answered when the library reaches it; an empty code queues nothing.
bool TZUDaTEFAPIClassScope::CancelarTransacao(const QString&, const QString&, const QDateTime&, const Decimal& valor,
                                              const QString& codigoFinalizacao, const QString&)
{
    m_api->RespostasPorEstados.clear();
    if (!codigoFinalizacao.isEmpty())
        prepararResposta(64530, codigoFinalizacao);
    return ExecutarOperacaoScope(SO::scoCanc, centavos(valor), QStringLiteral("000"));
}

// Acts on the session of the wrapper, not on a transaction looked up by its identifiers, which are
// ignored. The status is reduced to confirm or not, and desfeita reports back that the transaction
// was undone, in which case the operator is told to keep the receipt.
void TZUDaTEFAPIClassScope::FinalizarTransacao(const QString&, const QString&, const QString&,
                                               TZUDaTEFStatusTransacao status)
{
    bool desfeita = false;
    m_api->FecharSessaoTEF(statusConfirma(status), desfeita, false);
    if (desfeita && facade().QuandoExibirMensagem)
        facade().QuandoExibirMensagem(QStringLiteral("A transação TEF anterior foi desfeita (cancelada). Reter o cupom TEF"),
                                      TZUDaTEFAPITela::telaOperador, 0);
}

// Uses the last response, so that one must be loaded before the call.
void TZUDaTEFAPIClassScope::ResolverTransacaoPendente(TZUDaTEFStatusTransacao status)
{
    const TZUDaTEFResp& r = facade().UltimaRespostaTEF();
    FinalizarTransacao(r.Rede, r.NSU, r.Finalizacao, status);
}

void TZUDaTEFAPIClassScope::AbortarTransacaoEmAndamento()
{
    m_api->AbortarTransacao();
}

// Describes to the application how to ask for a field. It starts from the widest definition, any
// text of 0 to 100 characters, and each format code narrows it; the same codes select the checks
// in RespostaValida, so a change here usually needs its counterpart there.
TZUDaTEFAPIDefinicaoCampo TZUDaTEFAPIClassScope::DefinicaoCampo(const QString& titulo, const TParam_Coleta_Ext& param,
                                                                const QString& resposta)
{
    using E = TZUDaTEFAPITiposEntrada;
    using V = TZUDaTEFAPIValidacaoDado;
    TZUDaTEFAPIDefinicaoCampo d;
    d.TituloPergunta = titulo;
    d.TipoDeEntrada = E::tedTodos;
    d.TamanhoMinimo = 0;
    d.TamanhoMaximo = 100;
    d.ValorInicial = resposta;
    d.TipoCampo = param.FormatoDado;
    // A maximum of 0 changes the entry type alone and keeps the general limits of 0 to 100.
    const auto fixar = [&](E tipo, int mi, int ma) {
        d.TipoDeEntrada = tipo;
        if (ma > 0) {
            d.TamanhoMinimo = mi;
            d.TamanhoMaximo = ma;
        }
    };
    switch (param.FormatoDado) {
    case 0: fixar(E::tedNumerico, 6, 6); d.ValidacaoDado = V::valdDiaMesAno; break;
    case 1: fixar(E::tedNumerico, 4, 4); break;
    case 2: fixar(E::tedNumerico, 4, 4); d.ValidacaoDado = V::valdMesAno; break;
    case 3: fixar(E::tedNumerico, 6, 6); break;
    case 4: fixar(E::tedNumerico, 0, 0); break;
    case 5:
        fixar(E::tedNumerico, 0, 0);
        d.ValidacaoDado = V::valdSenhaGerente;
        d.OcultarDadosDigitados = true;
        break;
    case 6: fixar(E::tedNumerico, 4, 4); break;
    case 7: fixar(E::tedAlfaNum, 0, 0); break;
    case 8: fixar(E::tedNumerico, 8, 8); d.ValidacaoDado = V::valdDiaMesAno; break;
    case 9: fixar(E::tedApenasLeitura, 0, 0); break;
    case 10: fixar(E::tedNumerico, 6, 6); d.ValidacaoDado = V::valdMesAno; break;
    // Keeps any kind of character, unlike format 5, which is numeric; both hide what is typed.
    case 11:
        d.ValidacaoDado = V::valdSenhaLojista;
        d.OcultarDadosDigitados = true;
        break;
    case 12: fixar(E::tedNumerico, 4, 4); break;
    case 13: fixar(E::tedNumerico, 1, 1); break;
    case 14: fixar(E::tedNumerico, 1, 12); d.MascaraDeCaptura = QStringLiteral("@@@.@@@.@@@.@@@,@@"); break;
    case 15: fixar(E::tedNumerico, 1, 12); d.MascaraDeCaptura = QStringLiteral("@,@@"); break;
    case 17: fixar(E::tedNumerico, 16, 16); d.MascaraDeCaptura = QStringLiteral("@@@@.@@@@.@@@@.@@@@"); break;
    case 90:
        fixar(E::tedNumerico, 1, 2);
        d.MascaraDeCaptura = QStringLiteral("@@");
        d.ValidacaoDado = V::valdQuantidadeParcelas;
        break;
    // An unlisted format is asked as free text.
    default: break;
    }
    return d;
}

// Checks in three stages: the characters, the limits sent by the library, then the meaning for the
// format. The current day is a parameter, so the result does not depend on the clock.
bool TZUDaTEFAPIClassScope::RespostaValida(const TZUDaTEFAPIDefinicaoCampo& d, const TParam_Coleta_Ext& param,
                                           const QString& resposta, QDate hoje)
{
    using E = TZUDaTEFAPITiposEntrada;
    // A masked field may come back with its separators, which the digit test would refuse; formats
    // 14 and 15 strip them below instead.
    if (d.MascaraDeCaptura.isEmpty()) {
        if (d.TipoDeEntrada == E::tedNumerico && (resposta.isEmpty() || !soDigitos(resposta)))
            return false;
        if (d.TipoDeEntrada == E::tedAlfabetico)
            for (QChar c : resposta)
                if (!letraAscii(c))
                    return false;
        if (d.TipoDeEntrada == E::tedAlfaNum)
            for (QChar c : resposta)
                if (!letraAscii(c) && !soDigitos(QString(c)))
                    return false;
    }
    // With a lower limit of "1000", the answer "950" is 9.50 against 10.00 and is refused. A zero
    // limit is skipped, so an absent upper bound does not reject every amount.
    if (param.UsaLimites == 1) {
        const double inferior = centavosDe(textoCampo(param.Limite.Inferior));
        const double superior = centavosDe(textoCampo(param.Limite.Superior));
        const double valor = centavosDe(resposta);
        if (inferior != 0 && valor < inferior)
            return false;
        if (superior != 0 && valor > superior)
            return false;
    }
    const QString ano = QString::number(hoje.year());
    // Partial dates and times are completed before the check: "2902" in format 1 gets the current
    // year and passes only in a leap year, "0127" in format 2 becomes "010127", and "1830" in
    // format 12 becomes "183000".
    switch (d.TipoCampo) {
    case 0: return resposta.size() == 6 && dataValida(resposta, hoje);
    case 1: return resposta.size() == 4 && dataValida(resposta + ano, hoje);
    case 2: return resposta.size() == 4 && dataValida(QStringLiteral("01") + resposta, hoje);
    case 3: return horaValida(resposta);
    case 8: return resposta.size() == 8 && dataValida(resposta, hoje);
    case 10: return resposta.size() == 6 && dataValida(QStringLiteral("01") + resposta, hoje);
    case 12: return resposta.size() == 4 && horaValida(resposta + QStringLiteral("00"));
    case 13: return resposta == QLatin1String("0") || resposta == QLatin1String("1");
    case 14:
    case 15: {
        // "1.234,56" is reduced to "123456". The empty test is needed because soDigitos accepts an
        // empty text.
        QString t = resposta.trimmed();
        t.remove(QLatin1Char(',')).remove(QLatin1Char('.')).remove(QStringLiteral("R$"));
        return !t.isEmpty() && soDigitos(t);
    }
    default: return true;
    }
}

// Asks until the answer passes RespostaValida or the user cancels, and returns the text in
// resposta and the decision in acao.
void TZUDaTEFAPIClassScope::perguntarCampo(const QString& titulo, const TParam_Coleta_Ext& param, QString& resposta,
                                           quint8& acao)
{
    const TZUDaTEFAPIDefinicaoCampo d = DefinicaoCampo(titulo, param, resposta);
    bool validado = false, cancelado = false;
    for (;;) {
        // With no handler nobody could answer, so the question counts as cancelled and the loop
        // ends.
        if (!facade().QuandoPerguntarCampo) {
            cancelado = true;
            break;
        }
        facade().QuandoPerguntarCampo(d, resposta, validado, cancelado);
        // A cancelled question skips validation, or the user could not leave a field without a
        // valid answer.
        if (cancelado)
            break;
        validado = true;
        if (RespostaValida(d, param, resposta))
            break;
        // a hidden answer (a password) is not shown back in the clear
        const QString mostrada = d.OcultarDadosDigitados ? QString(resposta.size(), QLatin1Char('*')) : resposta;
        if (facade().QuandoExibirMensagem)
            facade().QuandoExibirMensagem(QStringLiteral("Resposta inválida: %1").arg(mostrada), TZUDaTEFAPITela::telaTodas, 0);
    }
    // The library receives 2 to cancel, 1 to go back on ":-2", and 0 to go on with the answer.
    if (cancelado || resposta == QLatin1String(":-1"))
        acao = 2;
    else if (resposta == QLatin1String(":-2"))
        acao = 1;
    else
        acao = 0;
}

// The application's event is required even when the code also goes to the pin pad, since it is
// called in every mode. The pin pad is an addition for the automatic and pin-pad modes and comes
// first.
void TZUDaTEFAPIClassScope::exibirQRCode(const QString& dados)
{
    TZUDaTEFAPI& f = facade();
    if (!f.QuandoExibirQRCode)
        f.DoException(QStringLiteral("Evento %1 não foi implementado na sua aplicação").arg(QStringLiteral("QuandoExibirQRCode")));
    if (f.ExibicaoQRCode == TZUDaTEFAPIExibicaoQRCode::qrapiAuto
        || f.ExibicaoQRCode == TZUDaTEFAPIExibicaoQRCode::qrapiExibirPinPad)
        f.ExibirQRCodePinPad(dados, m_api->Empresa() + m_api->PDV(), 0);
    f.QuandoExibirQRCode(dados);
}

void TZUDaTEFAPIClassScope::ExibirMensagemPinPad(const QString& msgPinPad)
{
    m_api->ExibirMensagemPinPad(msgPinPad);
}

QString TZUDaTEFAPIClassScope::ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int timeOut, qint16 minLen, qint16 maxLen)
{
    // The library's codes start at 1, so the enumerator's number plus one must match them;
    // changing the enumeration's order would ask for different data. Codes above 14 are refused.
    const int codigo = static_cast<int>(tipoDado) + 1;
    if (codigo > 14)
        facade().DoException(QStringLiteral("Captura Tipo: %1 não suportada por: %2").arg(nomeEnum(tipoDado), NomeClasse()));
    // Both limits at zero mean the caller left them open, and LimitesDadoPinPad fills in those of
    // the data type.
    if (minLen == 0 && maxLen == 0)
        LimitesDadoPinPad(tipoDado, minLen, maxLen);
    return m_api->ObterDadoPinPad(static_cast<quint16>(codigo), static_cast<quint16>(minLen),
                                  static_cast<quint16>(maxLen), timeOut);
}

int TZUDaTEFAPIClassScope::MenuPinPad(const QString& titulo, const QStringList& opcoes, int timeOut)
{
    return m_api->MenuPinPad(titulo, opcoes, timeOut);
}

// Returns the number of the port found, or 0 when the text is not a number.
quint8 TZUDaTEFAPIClassScope::VerificarPresencaPinPad()
{
    bool ok = false;
    const int porta = m_api->AcharPortaPinPad().trimmed().toInt(&ok);
    return ok ? static_cast<quint8>(porta) : 0;
}

void TZUDaTEFAPIClassScope::ObterListaImagensPinPad(QStringList& aLista)
{
    m_api->ObterListaImagensPinPad(aLista);
}

void TZUDaTEFAPIClassScope::ObterDimensoesVisorPinPad(quint16& width, quint16& height)
{
    m_api->ObterDimensoesVisorPinPad(width, height);
}

void TZUDaTEFAPIClassScope::ExibirImagemPinPad(const QString& nomeImagem)
{
    m_api->ExibirImagemPinPad(nomeImagem);
}

void TZUDaTEFAPIClassScope::ApagarImagemPinPad(const QString& nomeImagem)
{
    m_api->ApagarImagemPinPad(nomeImagem);
}

// The library loads images from a file, so the bytes go through a temporary one in the working
// folder, which is removed after success and failure alike.
void TZUDaTEFAPIClassScope::CarregarImagemPinPad(const QString& nomeImagem, const QByteArray& aStream,
                                                 TZUDaTEFAPIImagemPinPad tipoImagem)
{
    const QString arquivo = comBarraFinal(m_api->DiretorioTrabalho()) + nomeImagem
                            + (tipoImagem == TZUDaTEFAPIImagemPinPad::imgPNG ? QStringLiteral(".png") : QStringLiteral(".jpg"));
    {
        // The inner block closes the file, and so writes out its buffer, before the library opens
        // it by name.
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(aStream);
    }
    // If the file could not be created there is nothing to load, and the method ends without an
    // error.
    if (!QFileInfo::exists(arquivo))
        return;
    try {
        m_api->CarregarImagemPinPad(nomeImagem, arquivo);
    } catch (...) {
        QFile::remove(arquivo);
        throw;
    }
    QFile::remove(arquivo);
}

// Asks the library on each call and may return an empty text; the version entry of
// EfetuarAdministrativa treats that as failure.
QString TZUDaTEFAPIClassScope::VersaoAPI()
{
    return m_api->ObterVersaoScope().trimmed();
}

} // namespace kiv::payments::tef::scope
