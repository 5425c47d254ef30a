/*
 * Turns the component's payment, administrative, cancellation and settlement calls into PayGo Web
 * transactions. The constructor wires the wrapper's events to the component's events; Inicializar
 * then copies the configuration into the wrapper and starts it. The transaction methods gather
 * fields in a TZUDaTEFParametros, hand them over through IniciarTransacao and return what
 * ExecutarTransacao gives, and InterpretarRespostaAPI converts the wrapper's collected data into
 * the last response. The m_pnd references hold a reported pending transaction for
 * ResolverTransacaoPendente. Pin-pad calls go to the wrapper after small unit or limit
 * conversions.
 */
#include "payments/tef/paygo/TZUDaTEFAPIClassPayGoWeb.h"

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/paygo/TZUDaTEFRespPayGoWeb.h"
#include "payments/tef/paygo/ZUDaPayGoCodigos.h"
#include "payments/tef/paygo/ZUDaPayGoConstantes.h"
#include "platform/text/Digits.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace kiv::payments::tef::paygo {

namespace {

// Amounts travel as whole cents: two decimals kept, any further fraction dropped.
QString centavos(const Decimal& valor)
{
    // Truncation, not rounding: 10.999 becomes 1099.9 and is sent as 1099.
    return (valor * Decimal(100)).truncate(0).toString();
}

} // namespace

// The handlers below capture this object; they live inside m_api, which is destroyed with it, so
// the pointer stays valid for them.
TZUDaTEFAPIClassPayGoWeb::TZUDaTEFAPIClassPayGoWeb(TZUDaTEFAPI* owner)
    : TZUDaTEFAPIClass(owner), m_facade(owner), m_api(std::make_unique<TZUDaTEFPGWebAPI>(owner->pastaPrograma()))
{
    // The component creates its responses through this factory, so they are of the PayGo Web type.
    setTEFRespClass([] { return std::make_unique<TZUDaTEFRespPayGoWeb>(); });
    TZUDaTEFPGWebAPI& api = *m_api;
    api.OnGravarLog = [this](const QString& linha, bool& tratado) {
        facade().GravarLog(linha);
        tratado = true;
    };
    // The handler is assigned even when the program has no QR code event, so the lack shows up as
    // an error when a code arrives. The last line relies on DoException not returning.
    api.OnExibeQRCode = [this](const QString& dados) {
        if (!facade().QuandoExibirQRCode)
            facade().DoException(QStringLiteral("Evento %1 não foi implementado na sua aplicação")
                                     .arg(QStringLiteral("QuandoExibirQRCode")));
        facade().QuandoExibirQRCode(dados);
    };
    // Messages are a courtesy here: without a program event they are dropped and the operation
    // goes on.
    api.OnExibeMensagem = [this](const QString& mensagem, TZUDaTEFPGWebAPITerminalMensagem terminal, int ms) {
        if (!facade().QuandoExibirMensagem)
            return;
        const TZUDaTEFAPITela tela = terminal == TZUDaTEFPGWebAPITerminalMensagem::tmOperador ? TZUDaTEFAPITela::telaOperador
                                     : terminal == TZUDaTEFPGWebAPITerminalMensagem::tmCliente ? TZUDaTEFAPITela::telaCliente
                                                                                               : TZUDaTEFAPITela::telaTodas;
        facade().QuandoExibirMensagem(mensagem, tela, ms);
    };
    // Without a program event, cancelar keeps the value the wrapper gave it. With one, it starts
    // as false, so the program has to ask for the cancellation explicitly.
    api.OnAguardaPinPad = [this](TZUDaTEFPGWebAPIOperacaoPinPad op, bool& cancelar) {
        if (!facade().QuandoEsperarOperacao)
            return;
        cancelar = false;
        using P = TZUDaTEFPGWebAPIOperacaoPinPad;
        // Operations not listed in the switch, such as ppDisplay or ppWaitEvent, are reported with
        // this general value.
        TZUDaTEFAPIOperacaoAPI o = TZUDaTEFAPIOperacaoAPI::opapiPinPad;
        switch (op) {
        case P::ppGetCard: case P::ppGetPIN: case P::ppGoOnChip: case P::ppFinishChip:
            o = TZUDaTEFAPIOperacaoAPI::opapiPinPadLerCartao;
            break;
        case P::ppGetData: case P::ppConfirmData: case P::ppGenericCMD: case P::ppDataConfirmation:
        case P::ppGetUserData:
            o = TZUDaTEFAPIOperacaoAPI::opapiPinPadDigitacao;
            break;
        case P::ppRemoveCard: o = TZUDaTEFAPIOperacaoAPI::opapiRemoveCartao; break;
        case P::ppLerQRCode: o = TZUDaTEFAPIOperacaoAPI::opapiLeituraQRCode; break;
        default: break;
        }
        facade().QuandoEsperarOperacao(o, cancelar);
    };
    // A negative item is the sign of cancellation. Without a program event, item keeps the
    // wrapper's starting value, and that value decides.
    api.OnExibeMenu = [this](const QString& titulo, const QStringList& opcoes, int& item, bool& cancelado) {
        if (facade().QuandoPerguntarMenu)
            facade().QuandoPerguntarMenu(titulo, opcoes, item);
        cancelado = item < 0;
    };
    // Copies the library's field definition into the component's own type, translating the numeric
    // codes into enums, then lets the program fill resposta, validado and cancelado directly.
    api.OnObtemCampo = [this](const TZUDaTEFPGWebAPIDefinicaoCampo& d, QString& resposta, bool& validado,
                              bool& cancelado) {
        TZUDaTEFAPIDefinicaoCampo c;
        c.TituloPergunta = d.Titulo;
        c.MascaraDeCaptura = d.MascaraDeCaptura;
        c.TamanhoMinimo = d.TamanhoMinimo;
        c.TamanhoMaximo = d.TamanhoMaximo;
        c.ValorMinimo = d.ValorMinimo;
        c.ValorMaximo = d.ValorMaximo;
        c.OcultarDadosDigitados = d.OcultarDadosDigitados;
        using E = TZUDaTEFAPITiposEntrada;
        switch (d.TiposEntradaPermitidos) {
        case 0: c.TipoDeEntrada = E::tedApenasLeitura; break;
        case 1: c.TipoDeEntrada = E::tedNumerico; break;
        case 2: c.TipoDeEntrada = E::tedAlfabetico; break;
        case 3: c.TipoDeEntrada = E::tedAlfaNum; break;
        // An entry code outside 0 to 3 places no restriction on what may be typed.
        default: c.TipoDeEntrada = E::tedTodos; break;
        }
        using V = TZUDaTEFAPIValidacaoDado;
        switch (d.ValidacaoDado) {
        case 1: c.ValidacaoDado = V::valdNaoVazio; break;
        case 2: c.ValidacaoDado = V::valdDigMod10; break;
        case 3: c.ValidacaoDado = V::valdCPFouCNPJ; break;
        case 4: c.ValidacaoDado = V::valdMesAno; break;
        case 5: c.ValidacaoDado = V::valdDiaMesAno; break;
        case 6: c.ValidacaoDado = V::valdDuplaDigitacao; break;
        case 100: c.ValidacaoDado = V::valdSenhaLojista; break;
        case 101: c.ValidacaoDado = V::valdSenhaTecnica; break;
        case 102: c.ValidacaoDado = V::valdQuantidadeParcelas; break;
        // An unlisted validation code asks the program for no check.
        default: c.ValidacaoDado = V::valdNenhuma; break;
        }
        if (facade().QuandoPerguntarCampo)
            facade().QuandoPerguntarCampo(c, resposta, validado, cancelado);
        // An amount typed as 12.50 travels as 1250.
        const int ponto = resposta.indexOf(QLatin1Char('.'));
        // Only a first point followed by exactly two characters is removed: 12.5 and 1.234.56 stay
        // as they are.
        if (ponto >= 0 && resposta.size() - ponto - 1 == 2)
            resposta.remove(ponto, 1);
    };
}

// Destroying m_api runs the wrapper's own destructor, which ends the library if it is still
// started.
TZUDaTEFAPIClassPayGoWeb::~TZUDaTEFAPIClassPayGoWeb() = default;

// The equality test comes first, so assigning the current value again is accepted even after the
// start; only a real change is refused then.
void TZUDaTEFAPIClassPayGoWeb::setDiretorioTrabalho(const QString& v)
{
    if (v == m_diretorioTrabalho)
        return;
    if (Inicializado())
        facade().DoException(QStringLiteral("%1 não pode ser modificado após TEF Inicializado")
                                 .arg(QStringLiteral("TZUDaTEFAPIClassPayGoWeb.DiretorioTrabalho")));
    m_diretorioTrabalho = v;
}

// All five are cleared together because ResolverTransacaoPendente looks at m_pndReqNum alone to
// decide whether the group is filled.
void TZUDaTEFAPIClassPayGoWeb::limparPendente()
{
    m_pndReqNum.clear();
    m_pndLocRef.clear();
    m_pndExtRef.clear();
    m_pndVirtMerch.clear();
    m_pndAuthSyst.clear();
}

// Does nothing when already started. The wrapper is fully configured before api.Inicializar runs,
// because that call reads the folder, environment and idle message; the base class comes last, so
// a failed library start never reaches it.
void TZUDaTEFAPIClassPayGoWeb::Inicializar()
{
    if (Inicializado())
        return;
    TZUDaTEFAPI& f = facade();
    TZUDaTEFPGWebAPI& api = *m_api;
    // A folder set on this class wins; otherwise a PGWeb folder under the component's working
    // directory is used.
    api.setDiretorioTrabalho(!m_diretorioTrabalho.isEmpty() ? m_diretorioTrabalho
                                                            : comBarraFinal(f.DiretorioTrabalho().trimmed())
                                                                  + QStringLiteral("PGWeb"));
    api.setCNPJEstabelecimento(f.DadosEstabelecimento.CNPJ);
    api.setNomeEstabelecimento(f.DadosEstabelecimento.RazaoSocial());
    const QString endereco = f.DadosTerminal.EnderecoServidor;
    // Splits at the first colon: servidor:1234 gives EnderecoIP servidor and PortaTCP 1234.
    // Without a colon the whole text is the address and the port stays empty.
    const int doisPontos = endereco.indexOf(QLatin1Char(':'));
    api.EnderecoIP = (doisPontos < 0 ? endereco : endereco.left(doisPontos)).trimmed();
    api.PortaTCP = doisPontos < 0 ? QString() : endereco.mid(doisPontos + 1).trimmed();
    // The negative value for other settings makes the wrapper leave the library's environment as
    // it is.
    switch (f.DadosTerminal.Ambiente) {
    case TZUDaTEFAPIAmbiente::ambHomologacao: api.Ambiente = 1; break;
    case TZUDaTEFAPIAmbiente::ambProducao: api.Ambiente = 0; break;
    default: api.Ambiente = -1; break;
    }
    api.setPontoCaptura(f.DadosTerminal.CodTerminal);
    // A port such as COM3 is reduced to 3; text without digits gives 0, because toInt on an empty
    // string returns 0.
    QString porta = platform::digitsOf(f.DadosTerminal.PortaPinPad);
    api.PortaPinPad = porta.toInt();
    const TZUDaTEFAPIDadosAutomacao& a = f.DadosAutomacao;
    api.setNomeAplicacao(a.NomeAplicacao());
    api.setVersaoAplicacao(a.VersaoAplicacao());
    api.setSoftwareHouse(a.NomeSoftwareHouse());
    api.SuportaSaque = a.SuportaSaque;
    api.SuportaDesconto = a.SuportaDesconto;
    api.SuportaViasDiferenciadas = a.SuportaViasDiferenciadas;
    api.ImprimeViaClienteReduzida = a.ImprimeViaClienteReduzida;
    api.UtilizaSaldoTotalVoucher = a.UtilizaSaldoTotalVoucher;
    api.MensagemPinPad = a.MensagemPinPad;
    api.Idioma = static_cast<qint16>(a.Idioma);
    // The cast goes through int, so both enums must keep the same values in the same order.
    api.ExibicaoQRCode = static_cast<TZUDaTEFPGWebAPIExibicaoQRCode>(static_cast<int>(f.ExibicaoQRCode));
    api.ConfirmarTransacoesPendentesNoHost =
        f.TratamentoTransacaoPendente() == TZUDaTEFTratamentoTransacaoPendente::tefpenConfirmar;
    // Only the ask treatment needs a handler. The outcome is not reported through status, which
    // goes back as 0; ResolverTransacaoPendente sends it using the saved references.
    if (f.TratamentoTransacaoPendente() == TZUDaTEFTratamentoTransacaoPendente::tefpenPerguntar)
        api.OnAvaliarTransacaoPendente = [this](quint32& status, const QString& req, const QString& loc,
                                                const QString& ext, const QString& virt, const QString& auth) {
            // Saved before the program is called, because the program may call
            // ResolverTransacaoPendente from inside that event.
            m_pndReqNum = req;
            m_pndLocRef = loc;
            m_pndExtRef = ext;
            m_pndVirtMerch = virt;
            m_pndAuthSyst = auth;
            facade().ProcessarTransacaoPendente(
                QStringLiteral("Transação Pendente.\r\nRede: %1\r\nNSU: %2").arg(auth, ext));
            status = 0;
        };
    else
        api.OnAvaliarTransacaoPendente = nullptr;
    // The else branch above has removed any handler left from an earlier start with another
    // treatment, so the library starts with the current choice.
    api.Inicializar();
    limparPendente();
    TZUDaTEFAPIClass::Inicializar();
}

void TZUDaTEFAPIClassPayGoWeb::DesInicializar()
{
    m_api->DesInicializar();
    TZUDaTEFAPIClass::DesInicializar();
}

// Dropping the references of an earlier operation first keeps a later ResolverTransacaoPendente
// from settling the wrong transaction.
void TZUDaTEFAPIClassPayGoWeb::PrepararOperacao(TZUDaTEFAPIMetodo metodo)
{
    TZUDaTEFAPIClass::PrepararOperacao(metodo);
    limparPendente();
    // At start-up the stored responses are settled one by one by the start-up treatment (by the
    // sale's fate when the program tells it); confirming them all here first would confirm a
    // charge whose sale was lost.
    if (!facade().Inicializando())
        facade().ConfirmarTransacoesPendentes();
}

// Runs the base treatment first, then fills the same last response in place, through a reference,
// from the data the wrapper collected.
void TZUDaTEFAPIClassPayGoWeb::InterpretarRespostaAPI()
{
    TZUDaTEFAPIClass::InterpretarRespostaAPI();
    TZUDaTEFResp& r = facade().UltimaRespostaTEF();
    r.ViaClienteReduzida = facade().DadosAutomacao.ImprimeViaClienteReduzida;
    DadosDaTransacaoToTEFResp(m_api->DadosDaTransacao(), r);
}

void TZUDaTEFAPIClassPayGoWeb::IniciarTransacao(quint8 operacao, const TZUDaTEFParametros& parametros)
{
    m_api->IniciarTransacao(operacao, parametros.linhas());
}

// Needs a sale identifier and a value above zero. Optional choices are sent only when they say
// something, so an unlisted mode, an empty card set, zero instalments or an invalid date leaves
// its field out.
bool TZUDaTEFAPIClassPayGoWeb::EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                                                const TZUDaTEFTiposCartao& cartoesAceitos,
                                                TZUDaTEFModalidadeFinanciamento financiamento, quint8 parcelas,
                                                const QDateTime& dataPreDatado, const QString& dadosAdicionais)
{
    VerificarIdentificadorVenda();
    if (valorPagto <= Decimal())
        facade().DoException(QStringLiteral("Valor do Pagamento inválido"));
    TZUDaTEFParametros p;
    // The pair \r\n comes first in the pattern, so a Windows line end counts as one break; blank
    // lines are skipped. These extra lines are in place before the fixed fields are set.
    for (const QString& l : dadosAdicionais.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts))
        p.Add(l);
    p.setValueInfo(pw::INFO_FISCALREF, facade().RespostasTEF().IdentificadorTransacao());
    // Goes together with the amount in whole cents: 25.00 is sent as 2500 and this 2.
    p.setValueInfo(pw::INFO_CURREXP, QStringLiteral("2"));
    p.setValueInfo(pw::INFO_TOTAMNT, centavos(valorPagto));
    p.setValueInfo(pw::INFO_CURRENCY, QString::number(facade().DadosAutomacao.MoedaISO4217));
    using M = TZUDaTEFModalidadePagamento;
    switch (modalidade) {
    case M::tefmpCartao: p.setValueInfo(pw::INFO_PAYMNTTYPE, QStringLiteral("1")); break;
    case M::tefmpDinheiro: p.setValueInfo(pw::INFO_PAYMNTTYPE, QStringLiteral("2")); break;
    case M::tefmpCheque: p.setValueInfo(pw::INFO_PAYMNTTYPE, QStringLiteral("4")); break;
    case M::tefmpCarteiraVirtual: p.setValueInfo(pw::INFO_PAYMNTTYPE, QStringLiteral("8")); break;
    default: break;
    }
    // The accepted types add up as bit flags: credit and debit give 1 + 2 = 3, credit, voucher and
    // others give 1 + 4 + 128 = 133. An empty set gives 0, and the field is then not sent.
    int tipos = 0;
    using T = TZUDaTEFTipoCartao;
    if (cartoesAceitos.contains(T::teftcCredito))
        tipos += 1;
    if (cartoesAceitos.contains(T::teftcDebito))
        tipos += 2;
    if (cartoesAceitos.contains(T::teftcVoucher))
        tipos += 4;
    if (cartoesAceitos.contains(T::teftcPrivateLabel))
        tipos += 8;
    if (cartoesAceitos.contains(T::teftcFrota))
        tipos += 16;
    if (cartoesAceitos.contains(T::teftcOutros))
        tipos += 128;
    if (tipos != 0)
        p.setValueInfo(pw::INFO_CARDTYPE, QString::number(tipos));
    using F = TZUDaTEFModalidadeFinanciamento;
    switch (financiamento) {
    case F::tefmfAVista: p.setValueInfo(pw::INFO_FINTYPE, QStringLiteral("1")); break;
    case F::tefmfParceladoEmissor: p.setValueInfo(pw::INFO_FINTYPE, QStringLiteral("2")); break;
    case F::tefmfParceladoEstabelecimento: p.setValueInfo(pw::INFO_FINTYPE, QStringLiteral("4")); break;
    case F::tefmfPredatado: p.setValueInfo(pw::INFO_FINTYPE, QStringLiteral("8")); break;
    case F::tefmfCreditoEmissor: p.setValueInfo(pw::INFO_FINTYPE, QStringLiteral("16")); break;
    default: break;
    }
    if (parcelas != 0)
        p.setValueInfo(pw::INFO_INSTALLMENTS, QString::number(parcelas));
    // Day, month and two-digit year without separators: 7 March 2030 travels as 070330.
    if (dataPreDatado.isValid())
        p.setValueInfo(pw::INFO_INSTALLMDATE, dataPreDatado.toString(QStringLiteral("ddMMyy")));
    if (!Autorizador.isEmpty())
        p.setValueInfo(pw::INFO_AUTHSYST, Autorizador);
    IniciarTransacao(OperacaoVenda, p);
    return m_api->ExecutarTransacao();
}

bool TZUDaTEFAPIClassPayGoWeb::EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm)
{
    // The code travels as decimal text so that both overloads share one implementation; a code of
    // 33 becomes "33" and is read back as 33.
    return EfetuarAdministrativa(QString::number(OperacaoParaPWOPER(operacaoAdm)));
}

// Text that is not a number from 0 to 255 falls back to OperacaoAdministrativa: " 33 " runs
// operation 33, while "abc" and "300" run the default.
bool TZUDaTEFAPIClassPayGoWeb::EfetuarAdministrativa(const QString& codOperacaoAdm)
{
    quint8 operacao = OperacaoAdministrativa;
    bool ok = false;
    const int codigo = codOperacaoAdm.trimmed().toInt(&ok);
    if (ok && codigo >= 0 && codigo <= 255)
        operacao = static_cast<quint8>(codigo);
    TZUDaTEFParametros p;
    if (!Autorizador.isEmpty())
        p.setValueInfo(pw::INFO_AUTHSYST, Autorizador);
    // Unlike in EfetuarPagamento, the sale identifier is optional here, since an administrative
    // operation may run outside a sale.
    const QString id = facade().RespostasTEF().IdentificadorTransacao();
    if (!id.isEmpty())
        p.setValueInfo(pw::INFO_FISCALREF, id);
    IniciarTransacao(operacao, p);
    return m_api->ExecutarTransacao();
}

// Describes the original transaction from the arguments and, when its response is still in the
// list, completes the description from there.
bool TZUDaTEFAPIClassPayGoWeb::CancelarTransacao(const QString& nsu, const QString& codigoAutorizacaoTransacao,
                                                 const QDateTime& dataHoraTransacao, const Decimal& valor,
                                                 const QString& codigoFinalizacao, const QString& rede)
{
    TZUDaTEFParametros p;
    p.setValueInfo(pw::INFO_TRNORIGNSU, nsu);
    p.setValueInfo(pw::INFO_TRNORIGDATE, dataHoraTransacao.toString(QStringLiteral("ddMMyy")));
    p.setValueInfo(pw::INFO_TRNORIGTIME, dataHoraTransacao.toString(QStringLiteral("HHmmss")));
    p.setValueInfo(pw::INFO_TRNORIGAMNT, centavos(valor));
    // The same authorization code is sent under both fields.
    p.setValueInfo(pw::INFO_TRNORIGAUTH, codigoAutorizacaoTransacao);
    p.setValueInfo(pw::INFO_TRNORIGAUTHCODE, codigoAutorizacaoTransacao);
    // The lookup needs all three keys. Finding nothing is not an error: the cancellation goes out
    // with the caller's data alone.
    if (!rede.isEmpty() && !codigoFinalizacao.isEmpty()) {
        TZUDaTEFAPIRespostas& lista = facade().RespostasTEF();
        const int i = lista.AcharTransacao(rede, nsu, codigoFinalizacao);
        if (i >= 0) {
            TZUDaTEFResp& r = lista.Items(i);
            p.setValueInfo(pw::INFO_TRNORIGLOCREF, r.Finalizacao);
            p.setValueInfo(pw::INFO_TRNORIGREQNUM, QString::number(r.NumeroLoteTransacao));
            // These are repeated from the original response; blank ones are skipped so that no
            // empty field is sent.
            for (const quint16 info : {pw::INFO_CARDTYPE, pw::INFO_VIRTMERCH, pw::INFO_AUTMERCHID, pw::INFO_FINTYPE}) {
                const QString v = r.LeInformacao(info, 0).AsString().trimmed();
                if (!v.isEmpty())
                    p.setValueInfo(info, v);
            }
        }
    }
    // The network of the original transaction takes precedence over the configured Autorizador.
    if (!rede.isEmpty())
        p.setValueInfo(pw::INFO_AUTHSYST, rede);
    else if (!Autorizador.isEmpty())
        p.setValueInfo(pw::INFO_AUTHSYST, Autorizador);
    IniciarTransacao(OperacaoCancelamento, p);
    return m_api->ExecutarTransacao();
}

// Settles a transaction that must be in the response list. DoException has to leave the method on
// a miss, because the index used below would be -1.
void TZUDaTEFAPIClassPayGoWeb::FinalizarTransacao(const QString& rede, const QString& nsu,
                                                  const QString& codigoFinalizacao, TZUDaTEFStatusTransacao status)
{
    TZUDaTEFAPIRespostas& lista = facade().RespostasTEF();
    const int i = lista.AcharTransacao(rede, nsu, codigoFinalizacao);
    if (i < 0)
        facade().DoException(QStringLiteral("Transação não encontrada [%1]")
                                 .arg(rede + QLatin1Char(' ') + nsu + QLatin1Char(' ') + codigoFinalizacao));
    const TZUDaTEFResp& r = lista.Items(i);
    // The stored response supplies the references in the order ResolverTransacaoPendente uses: lot
    // number as request number, Finalizacao as local reference, NSU as external reference, then
    // merchant and network.
    m_api->FinalizarTransacao(StatusParaPWCNF(status), QString::number(r.NumeroLoteTransacao), r.Finalizacao, r.NSU,
                              r.Estabelecimento, r.Rede);
}

// Uses the references saved by the pending-transaction event or, when none are held, those of the
// last response. A blank request number from both sources means there is nothing to settle.
void TZUDaTEFAPIClassPayGoWeb::ResolverTransacaoPendente(TZUDaTEFStatusTransacao status)
{
    if (m_pndReqNum.isEmpty()) {
        TZUDaTEFResp& r = facade().UltimaRespostaTEF();
        m_pndReqNum = r.LeInformacao(pw::INFO_REQNUM, 0).AsString();
        m_pndLocRef = r.LeInformacao(pw::INFO_AUTLOCREF, 0).AsString();
        m_pndExtRef = r.LeInformacao(pw::INFO_AUTEXTREF, 0).AsString();
        m_pndVirtMerch = r.LeInformacao(pw::INFO_VIRTMERCH, 0).AsString();
        m_pndAuthSyst = r.LeInformacao(pw::INFO_AUTHSYST, 0).AsString();
    }
    if (m_pndReqNum.trimmed().isEmpty())
        facade().DoException(QStringLiteral("Não há transação Pendente"));
    m_api->FinalizarTransacao(StatusParaPWCNF(status), m_pndReqNum, m_pndLocRef, m_pndExtRef, m_pndVirtMerch,
                              m_pndAuthSyst);
    // Cleared only after the call succeeded, so if it throws the references remain and the
    // settlement can be tried again.
    limparPendente();
}

// The result is dropped, so the caller is not told whether anything was aborted.
void TZUDaTEFAPIClassPayGoWeb::AbortarTransacaoEmAndamento()
{
    (void)m_api->AbortarTransacao();
}

void TZUDaTEFAPIClassPayGoWeb::ExibirMensagemPinPad(const QString& msgPinPad)
{
    m_api->ExibirMensagemPinPad(msgPinPad);
}

// timeOut is in milliseconds and is cut to whole seconds: 30500 becomes 30 and 999 becomes 0. The
// limits must lie between 0 and 255 to survive the casts.
QString TZUDaTEFAPIClassPayGoWeb::ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int timeOut, qint16 minLen,
                                                  qint16 maxLen)
{
    // The enum counts from 0 and the library from 1, hence t + 1 in the call: dpDDD is 0 here and
    // 1 there.
    const int t = static_cast<int>(tipoDado);
    // dpDDD .. dpRedCNPJ are the library's message codes 1 .. 14.
    if (t > static_cast<int>(TZUDaTEFAPIDadoPinPad::dpRedCNPJ))
        facade().DoException(
            QStringLiteral("Captura Tipo: %1 não suportada por: %2").arg(nomeEnum(tipoDado), NomeClasse()));
    // Both limits at zero ask for the defaults of this data type; a single zero is taken
    // literally.
    if (minLen == 0 && maxLen == 0)
        LimitesDadoPinPad(tipoDado, minLen, maxLen);
    return m_api->ObterDadoPinPad(static_cast<quint16>(t + 1), static_cast<quint8>(minLen), static_cast<quint8>(maxLen),
                                  static_cast<quint16>(timeOut / 1000));
}

// The timeout goes on in milliseconds, because the wrapper itself divides it by 1000.
int TZUDaTEFAPIClassPayGoWeb::MenuPinPad(const QString& titulo, const QStringList& opcoes, int timeOut)
{
    return m_api->MenuPinPad(titulo, opcoes, static_cast<quint32>(timeOut));
}

quint8 TZUDaTEFAPIClassPayGoWeb::VerificarPresencaPinPad()
{
    return m_api->VerificarPresencaPinPad();
}

void TZUDaTEFAPIClassPayGoWeb::ObterListaImagensPinPad(QStringList& aLista)
{
    m_api->ObterListaImagensPinPad(aLista);
}

void TZUDaTEFAPIClassPayGoWeb::ExibirImagemPinPad(const QString& nomeImagem)
{
    // Zero seconds and no wait for a key.
    m_api->ExibirImagemPinPad(nomeImagem, 0, false);
}

void TZUDaTEFAPIClassPayGoWeb::ApagarImagemPinPad(const QString& nomeImagem)
{
    m_api->ApagarImagemPinPad(nomeImagem);
}

// The library loads images from a path, so the bytes pass through a temporary file in the working
// folder, which is removed on success and on failure alike.
void TZUDaTEFAPIClassPayGoWeb::CarregarImagemPinPad(const QString& nomeImagem, const QByteArray& aStream,
                                                    TZUDaTEFAPIImagemPinPad tipoImagem)
{
    const QString arquivo = comBarraFinal(m_api->DiretorioTrabalho().trimmed()) + nomeImagem
                            + (tipoImagem == TZUDaTEFAPIImagemPinPad::imgPNG ? QStringLiteral(".png")
                                                                             : QStringLiteral(".jpg"));
    {
        // The inner block closes the file, and so flushes it, before the library opens it.
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(aStream);
    }
    try {
        if (QFile::exists(arquivo))
            m_api->CarregarImagemPinPad(arquivo, nomeImagem);
    } catch (...) {
        // Removed before rethrowing, so the caller gets the original error and no file stays
        // behind.
        QFile::remove(arquivo);
        throw;
    }
    QFile::remove(arquivo);
}

QString TZUDaTEFAPIClassPayGoWeb::VersaoAPI()
{
    return m_api->VersaoLib();
}

} // namespace kiv::payments::tef::paygo
