/*
 * Connects the generic TEF client interface to the single shared PayKit library object. The
 * constructor installs handlers on that object which forward its log lines, messages, questions
 * and QR codes to the owning TZUDaTEFAPI, and the destructor removes them if this client still
 * owns it. Inicializar copies the settings over before starting the library. After an operation,
 * InterpretarRespostaAPI takes the last control number, fetches the log and receipt for it and
 * fills the last response. FinalizarTransacao confirms or undoes by finalisation code, also for a
 * pending transaction the library has reported.
 */
#include "payments/tef/paykit/TZUDaTEFAPIClassPayKit.h"

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/paykit/TZUDaTEFRespPayKit.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace kiv::payments::tef::paykit {

namespace {

using TM = TZUDaTEFPayKitTipoMensagem;
using TE = TZUDaTEFPayKitTiposEntrada;

// Chooses who sees a message: information goes to the customer, alerts and errors to the operator,
// and a type not listed goes to both through telaTodas.
TZUDaTEFAPITela tela(TM t)
{
    switch (t) {
    case TM::msgInfo: case TM::msgAdicional: return TZUDaTEFAPITela::telaCliente;
    case TM::msgAlerta: case TM::msgErro: return TZUDaTEFAPITela::telaOperador;
    default: return TZUDaTEFAPITela::telaTodas;
    }
}

// Translates the library's field description into the one the application's question handler
// receives. Entry types without a case of their own become plain numeric fields.
TZUDaTEFAPIDefinicaoCampo converter(const TZUDaTEFPayKitDefinicaoCampo& d)
{
    TZUDaTEFAPIDefinicaoCampo c;
    c.TituloPergunta = d.TituloPergunta;
    c.MascaraDeCaptura = d.MascaraDeCaptura;
    c.TamanhoMinimo = d.TamanhoMinimo;
    c.TamanhoMaximo = d.TamanhoMaximo;
    c.ValorInicial = d.ValorInicial;
    // Amounts reach the operator window in cents, like every other client's.
    const double escala = d.TipoDeEntrada == TE::teValor ? 100.0 : 1.0;
    // Adding 0.5 before the cast rounds to the nearest integer, because the cast alone truncates:
    // 0.29 * 100 is slightly below 29 in binary and would become 28. Negative limits are raised to
    // 0, as the target is unsigned.
    c.ValorMinimo = static_cast<quint32>(std::max(0.0, d.ValorMinimo * escala + 0.5));
    c.ValorMaximo = static_cast<quint32>(std::max(0.0, d.ValorMaximo * escala + 0.5));
    using E = TZUDaTEFAPITiposEntrada;
    switch (d.TipoDeEntrada) {
    case TE::teString: case TE::teBarrasDigitado: case TE::teBarrasLido: c.TipoDeEntrada = E::tedAlfaNum; break;
    default: c.TipoDeEntrada = E::tedNumerico; break;
    }
    if (d.TipoDeEntrada == TE::teBarrasDigitado)
        c.TipoEntradaCodigoBarras = TZUDaTEFAPITipoBarras::tbDigitado;
    else if (d.TipoDeEntrada == TE::teBarrasLido)
        c.TipoEntradaCodigoBarras = TZUDaTEFAPITipoBarras::tbLeitor;
    if (d.TipoDeEntrada == TE::teValidade)
        c.ValidacaoDado = TZUDaTEFAPIValidacaoDado::valdMesAno;
    else if (d.TipoDeEntrada == TE::teData)
        c.ValidacaoDado = TZUDaTEFAPIValidacaoDado::valdDiaMesAno;
    // The security code is typed hidden.
    c.OcultarDadosDigitados = d.TipoDeEntrada == TE::teCodSeguranca;
    return c;
}

QString nomesCartoes(const TZUDaTEFTiposCartao& tipos)
{
    // Sorting a copy gives error texts a stable order that does not depend on how the set
    // iterates.
    QList<TZUDaTEFTipoCartao> l(tipos.begin(), tipos.end());
    std::sort(l.begin(), l.end());
    QString r = QStringLiteral("[ ");
    for (TZUDaTEFTipoCartao t : l)
        r += nomeEnum(t) + QStringLiteral(", ");
    return r + QStringLiteral(" ]");
}

} // namespace

// The handlers capture this and are placed on the shared object, so constructing a second client
// replaces the first one's handlers and ownership. Each forwarding handler tests the application's
// callback when it fires, so the application may assign callbacks after construction.
TZUDaTEFAPIClassPayKit::TZUDaTEFAPIClassPayKit(TZUDaTEFAPI* owner) : TZUDaTEFAPIClass(owner), m_facade(owner)
{
    setTEFRespClass([] { return std::make_unique<TZUDaTEFRespPayKit>(); });
    TZUDaTEFPayKitAPI& api = TEFPayKitAPI();
    api.Dono = this;
    api.OnGravarLog = [this](const QString& linha, bool& tratado) {
        facade().GravarLog(linha);
        tratado = true;
    };
    api.OnExibeMensagem = [this](const QString& m, TM tipo, int ms) {
        if (facade().QuandoExibirMensagem)
            facade().QuandoExibirMensagem(m, tela(tipo), ms);
    };
    api.OnTransacaoEmAndamento = [this](TZUDaTEFPayKitEstadoOperacao, bool& cancelar) {
        // Cleared before the application is asked, so without a wait handler the operation goes
        // on.
        cancelar = false;
        if (facade().QuandoEsperarOperacao)
            facade().QuandoEsperarOperacao(TZUDaTEFAPIOperacaoAPI::opapiPinPad, cancelar);
    };
    api.QuandoPerguntarMenu = [this](const QString& titulo, const QStringList& opcoes, int& item) {
        if (facade().QuandoPerguntarMenu)
            facade().QuandoPerguntarMenu(titulo, opcoes, item);
    };
    // Reports the outcome through acao: -1 when the operator cancelled, otherwise 0. With no
    // handler set, acao is 0 and resposta stays as it came in.
    api.QuandoPerguntarCampo = [this](const TZUDaTEFPayKitDefinicaoCampo& d, QString& resposta, int& acao) {
        bool validado = true, cancelado = false;
        if (facade().QuandoPerguntarCampo)
            facade().QuandoPerguntarCampo(converter(d), resposta, validado, cancelado);
        acao = cancelado ? -1 : 0;
    };
    api.QuandoExibirQRCode = [this](const QString& dados) {
        // The QR code reaches the application only in the automatic and show-in-application modes;
        // in other modes the handler does nothing.
        const auto e = facade().ExibicaoQRCode;
        if ((e == TZUDaTEFAPIExibicaoQRCode::qrapiAuto || e == TZUDaTEFAPIExibicaoQRCode::qrapiExibirAplicacao)
            && facade().QuandoExibirQRCode)
            facade().QuandoExibirQRCode(dados);
    };
    api.QuandoAvaliarTransacaoPendente = [this](const QString& controle, const QString& msg) {
        // The control number must be stored before the pending transaction is processed, because
        // ResolverTransacaoPendente reads Finalizacao from this same response to know what to
        // confirm or undo.
        facade().UltimaRespostaTEF().Finalizacao = controle;
        facade().ProcessarTransacaoPendente(msg);
    };
}

TZUDaTEFAPIClassPayKit::~TZUDaTEFAPIClassPayKit()
{
    // The one library object outlives this client: it must neither call back into it nor keep
    // the library bound with this client's settings (unless a later client took it over).
    TZUDaTEFPayKitAPI& api = TEFPayKitAPI();
    if (api.Dono != this)
        return;
    // Handlers go first, so shutting the library down below cannot call into an object that is
    // being destroyed.
    api.LimparEventos();
    api.Dono = nullptr;
    if (Inicializado()) {
        // A destructor is noexcept by default, so an exception leaving it would end the program; a
        // failed shutdown is therefore swallowed.
        try {
            api.DesInicializar();
        } catch (...) {
        }
    }
}

// Appends the SSL flag to a server address that lacks one, judging by a colon in the
// second-to-last position: "host:5000" becomes "host:5000:1", while "host:5000:0" is kept. An
// empty address stays empty.
QString TZUDaTEFAPIClassPayKit::ComSsl(const QString& endereco)
{
    if (endereco.isEmpty() || (endereco.size() >= 2 && endereco.at(endereco.size() - 2) == QLatin1Char(':')))
        return endereco;
    return endereco + QStringLiteral(":1");
}

void TZUDaTEFAPIClassPayKit::Inicializar()
{
    // Makes repeated calls harmless: settings are not pushed again to a library that is already
    // running.
    if (Inicializado())
        return;
    TZUDaTEFAPI& f = facade();
    TZUDaTEFPayKitAPI& api = TEFPayKitAPI();
    // The library is loaded only from the configured full path, never looked up by name.
    if (PathDLL.trimmed().isEmpty() || !QFileInfo(PathDLL.trimmed()).isAbsolute())
        f.DoException(QStringLiteral("Caminho da biblioteca %1 não configurado: informe o caminho completo")
                          .arg(QString::fromLatin1(kNomeBiblioteca)));
    api.PastaPrograma = f.pastaPrograma();
    api.setPathPayKit(PathDLL.trimmed());
    api.setNomeAutomacao(f.DadosAutomacao.NomeAplicacao());
    // The version text is cut to its first 20 characters; shorter text passes unchanged.
    api.VersaoAutomacao = f.DadosAutomacao.VersaoAplicacao().left(20);
    api.setCNPJEstabelecimento(f.DadosEstabelecimento.CNPJ);
    api.setNumeroEmpresa(platform::intOrZero(f.DadosTerminal.CodEmpresa));
    api.setNumeroLoja(platform::intOrZero(f.DadosTerminal.CodFilial));
    api.setNumeroPDV(platform::intOrZero(f.DadosTerminal.CodTerminal));
    api.PortaPinPad = f.DadosTerminal.PortaPinPad;
    api.setConfiguracaoIpPortaSsl(ComSsl(f.DadosTerminal.EnderecoServidor));
    // The settings above have to be in place before this call. The base class step comes last, so
    // an exception from the library skips it.
    api.Inicializar();
    TZUDaTEFAPIClass::Inicializar();
}

void TZUDaTEFAPIClassPayKit::DesInicializar()
{
    TEFPayKitAPI().DesInicializar();
    TZUDaTEFAPIClass::DesInicializar();
}

// Rebuilds the last response from the library's last control number. There are three paths: 999999
// gets a log assembled here, another number from 1 up is looked up in the library, and a number
// below 1 leaves both log and receipt empty.
void TZUDaTEFAPIClassPayKit::InterpretarRespostaAPI()
{
    TZUDaTEFAPI& f = facade();
    TZUDaTEFPayKitAPI& api = TEFPayKitAPI();
    const int n = api.UltimoNumeroControle();
    f.GravarLog(QStringLiteral("TZUDaTEFAPIClassPayKit.InterpretarRespostaAPI - NumeroControle: %1").arg(n));
    const bool reduzida = f.DadosAutomacao.ImprimeViaClienteReduzida;
    QString json, comprovante;
    if (n == 999999) {
        comprovante = api.ObtemComprovanteTransacao(QStringLiteral("999999"), reduzida);
        // For this number the log is not requested from the library. A minimal one is built in the
        // same LogTransacao shape, with response code "00", the current date and time and the
        // configured company, store and terminal, so the later steps can treat both cases alike.
        QJsonObject log;
        log.insert(QStringLiteral("CodigoResposta"), QStringLiteral("00"));
        log.insert(QStringLiteral("Data"), QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
        log.insert(QStringLiteral("Hora"), QTime::currentTime().toString(QStringLiteral("HHmmss")));
        log.insert(QStringLiteral("NumeroControle"), QString::number(n));
        log.insert(QStringLiteral("NumeroEmpresa"), QString::number(api.NumeroEmpresa()));
        log.insert(QStringLiteral("NumeroEquipamento"), QString::number(api.NumeroPDV()));
        log.insert(QStringLiteral("NumeroLoja"), QString::number(api.NumeroLoja()));
        QJsonObject raiz;
        raiz.insert(QStringLiteral("LogTransacao"), log);
        json = QString::fromUtf8(QJsonDocument(raiz).toJson(QJsonDocument::Compact));
    } else if (n >= 1) {
        json = api.ObtemLogTransacaoJson(QString::number(n));
        const QJsonObject raiz = QJsonDocument::fromJson(json.trimmed().toUtf8()).object();
        // -1 means the log has no LogTransacao object; the JSON is then kept but no receipt is
        // requested.
        int m = -1;
        if (raiz.value(QStringLiteral("LogTransacao")).isObject()) {
            const QJsonValue v = raiz.value(QStringLiteral("LogTransacao")).toObject().value(QStringLiteral("NumeroControle"));
            // The control number may arrive as a JSON number or as a string, so both forms are
            // accepted.
            m = v.isDouble() ? v.toInt() : platform::intOrZero(v.toString());
        }
        f.GravarLog(QStringLiteral("  JSon.NumeroControle: %1").arg(m));
        // A log for another transaction must not be stored as this one's. If 123 was asked for and
        // the log says 124, the JSON is dropped and m becomes 0, which also skips the receipt.
        if (m > 0 && m != n) {
            json.clear();
            f.GravarLog(QStringLiteral("    Num.Controle diferente, JSon ignorado"));
            m = 0;
        }
        if (m > 0)
            comprovante = api.ObtemComprovanteTransacao(QString::number(m), reduzida);
    }
    TZUDaTEFResp& r = f.UltimaRespostaTEF();
    // Order matters: the old response is cleared first, then the raw content is written, and
    // ConteudoToProperty comes last because it works from that content.
    r.Clear();
    // The card number is kept masked and the expiry and security code dropped before anything is
    // stored: the content goes to the work folder as it is.
    r.Conteudo().GravaInformacao(899, 200, ProtegerJsonCartao(json));
    r.Conteudo().GravaInformacao(899, 300, EscaparTexto(comprovante));
    r.DocumentoVinculado = f.RespostasTEF().IdentificadorTransacao();
    r.ConteudoToProperty();
}

// Starts a payment with the library call that fits the payment mode and card type, and reports
// success when a control number comes back. A sale identifier must be in place and the amount must
// be above zero.
bool TZUDaTEFAPIClassPayKit::EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                                              const TZUDaTEFTiposCartao& cartoesAceitos,
                                              TZUDaTEFModalidadeFinanciamento financiamento, quint8 parcelas,
                                              const QDateTime& dataPreDatado, const QString& dadosAdicionais)
{
    VerificarIdentificadorVenda();
    if (valorPagto <= Decimal())
        facade().DoException(QStringLiteral("Valor do Pagamento inválido"));
    using M = TZUDaTEFModalidadePagamento;
    using T = TZUDaTEFTipoCartao;
    using F = TZUDaTEFModalidadeFinanciamento;
    TZUDaTEFTiposCartao cartoes = cartoesAceitos;
    // No accepted card type means credit, and an undefined mode means card, so a caller that
    // states neither gets a credit card payment.
    if (cartoes.isEmpty())
        cartoes.insert(T::teftcCredito);
    if (modalidade == M::tefmpNaoDefinido)
        modalidade = M::tefmpCartao;
    const int cupom = platform::intOrZero(facade().RespostasTEF().IdentificadorTransacao());
    TZUDaTEFPayKitAPI& api = TEFPayKitAPI();
    QString controle;
    if (modalidade == M::tefmpCartao) {
        // The first match wins, in the order credit, debit, voucher, fleet: a set holding both
        // debit and credit is sent as credit.
        if (cartoes.contains(T::teftcCredito)) {
            // Credit uses "AV" unless financing is given: "FA" when the issuer finances, "FL" when
            // the establishment does. Post-dated credit shares "FL", whereas debit below has a
            // code of its own for it.
            QString op = QStringLiteral("AV");
            if (financiamento == F::tefmfParceladoEmissor || financiamento == F::tefmfCreditoEmissor)
                op = QStringLiteral("FA");
            else if (financiamento == F::tefmfParceladoEstabelecimento || financiamento == F::tefmfPredatado)
                op = QStringLiteral("FL");
            controle = api.TransacaoCartaoCreditoCompleta(valorPagto, cupom, op, parcelas, ValorParcela, ValorTaxaServico,
                                                          PermiteAlteracao, dadosAdicionais);
        } else if (cartoes.contains(T::teftcDebito)) {
            QString op = QStringLiteral("AV");
            if (financiamento == F::tefmfParceladoEmissor || financiamento == F::tefmfCreditoEmissor)
                op = QStringLiteral("PS");
            else if (financiamento == F::tefmfParceladoEstabelecimento)
                op = QStringLiteral("PC");
            else if (financiamento == F::tefmfPredatado)
                op = QStringLiteral("PD");
            controle = api.TransacaoCartaoDebitoCompleta(valorPagto, cupom, op, parcelas, 1, dataPreDatado.date(),
                                                         ValorParcela, ValorTaxaServico, PermiteAlteracao, dadosAdicionais);
        } else if (cartoes.contains(T::teftcVoucher)) {
            controle = api.TransacaoCartaoVoucher(valorPagto, cupom);
        } else if (cartoes.contains(T::teftcFrota)) {
            controle = api.TransacaoCartaoFrota(valorPagto, cupom);
        } else {
            facade().DoException(QStringLiteral("Captura Tipo: %1 não suportada por: %2")
                                     .arg(nomesCartoes(cartoes), QStringLiteral("TZUDaTEFPayKitAPI")));
        }
    } else if (modalidade == M::tefmpCarteiraVirtual) {
        controle = api.TransacaoQRCode(valorPagto, cupom, QString());
    } else {
        facade().DoException(QStringLiteral("Captura Tipo: %1 não suportada por: %2")
                                 .arg(nomeEnum(modalidade), QStringLiteral("TZUDaTEFPayKitAPI")));
    }
    // These three settings belong to a single payment, so they are reset here to keep them from
    // carrying over into the next one.
    ValorParcela = Decimal();
    ValorTaxaServico = Decimal();
    PermiteAlteracao = false;
    return !controle.isEmpty();
}

// Runs an administrative operation, first offering a menu when the general one is requested.
// Except for the version query, a true result means the call returned, not that its outcome was
// examined.
bool TZUDaTEFAPIClassPayKit::EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm)
{
    using O = TZUDaTEFOperacao;
    TZUDaTEFAPI& f = facade();
    TZUDaTEFPayKitAPI& api = TEFPayKitAPI();
    O op = operacaoAdm;
    if (op == O::tefopAdministrativo) {
        const QStringList itens = {QStringLiteral("1-Reimpressão"),      QStringLiteral("2-Administrativo"),
                                   QStringLiteral("3-Resumo de Vendas"), QStringLiteral("4-Finalizar Dia"),
                                   QStringLiteral("5-Versão"),           QStringLiteral("6-Teste Comunicação"),
                                   QStringLiteral("7-Atualiza Tabelas Pinpad")};
        // Runs parallel to the menu texts, so both lists must keep the same order and length. Item
        // 3 is "4-Finalizar Dia" and gives tefopFechamento, which leads to FinalizaDPOS(true).
        // tefopPagamento serves here as the marker for the pinpad table update.
        const O escolhas[] = {O::tefopReimpressao, O::tefopAdministrativo,    O::tefopRelatResumido, O::tefopFechamento,
                              O::tefopVersao,      O::tefopTesteComunicacao, O::tefopPagamento};
        // Stays -1 when there is no menu handler or nothing is chosen; the range test below turns
        // that into tefopNenhuma, and the method returns false.
        int item = -1;
        if (f.QuandoPerguntarMenu)
            f.QuandoPerguntarMenu(QStringLiteral("Menu Administrativo"), itens, item);
        op = item >= 0 && item < itens.size() ? escolhas[item] : O::tefopNenhuma;
    }
    switch (op) {
    case O::tefopNenhuma: return false;
    case O::tefopPagamento: api.ForcaAtualizacaoTabelasPinpad(); return true;
    case O::tefopTesteComunicacao:
        api.InicializaDPOS(false);
        if (f.QuandoExibirMensagem)
            f.QuandoExibirMensagem(QStringLiteral("InicializaDPOS executado com sucesso"), TZUDaTEFAPITela::telaOperador, 0);
        return true;
    case O::tefopVersao: {
        const QString v = api.VersaoDPOS().trimmed();
        if (!v.isEmpty() && f.QuandoExibirMensagem)
            f.QuandoExibirMensagem(v, TZUDaTEFAPITela::telaOperador, 0);
        return !v.isEmpty();
    }
    case O::tefopFechamento: api.FinalizaDPOS(true); return true;
    case O::tefopReimpressao: api.TransacaoReimpressaoCupom(); return true;
    case O::tefopRelatResumido: (void)api.TransacaoResumoVendas(); return true;
    // Menu item 2 arrives here as tefopAdministrativo. The menu block is already behind, so it is
    // not shown again and the library's own administrative functions run.
    default: (void)api.TransacaoFuncoesAdministrativas(Decimal(), 0, QString()); return true;
    }
}

bool TZUDaTEFAPIClassPayKit::EfetuarAdministrativa(const QString& codOperacaoAdm)
{
    const int n = platform::intOrZero(codOperacaoAdm);
    const int ultimo = static_cast<int>(TZUDaTEFOperacao::tefopRelatDetalhado);
    // The range test keeps the cast within the enumerators. tefopRelatDetalhado sets the upper
    // bound, so an operation added after it would be refused until the bound is moved.
    return EfetuarAdministrativa(n >= 0 && n <= ultimo ? static_cast<TZUDaTEFOperacao>(n) : TZUDaTEFOperacao::tefopNenhuma);
}

// Only the finalisation code identifies the transaction for this library; the other arguments are
// part of the common interface.
bool TZUDaTEFAPIClassPayKit::CancelarTransacao(const QString&, const QString&, const QDateTime&, const Decimal&,
                                               const QString& codigoFinalizacao, const QString&)
{
    TEFPayKitAPI().CancelarTransacao(codigoFinalizacao);
    return true;
}

// Confirms or undoes a transaction. A non-zero return code is not final: the library is asked for
// the recorded state, and an error is raised only if that state does not agree with the request.
void TZUDaTEFAPIClassPayKit::FinalizarTransacao(const QString&, const QString&, const QString& codigoFinalizacao,
                                                TZUDaTEFStatusTransacao status)
{
    TZUDaTEFPayKitAPI& api = TEFPayKitAPI();
    const bool confirmar = statusConfirma(status);
    const int ret = confirmar ? api.ConfirmarTransacao(codigoFinalizacao) : api.DesfazerTransacao(codigoFinalizacao);
    if (ret == 0)
        return;
    int estado = -1;
    const int n = platform::intOrZero(codigoFinalizacao);
    if (n > 0) {
        try {
            QString resposta, msg;
            // The transaction is looked up under today's date. Its state is the two characters at
            // offset 20 of the reply; a shorter or non-numeric reply leaves -1.
            api.ConsultaTransacao(QDate::currentDate(), n, resposta, msg);
            bool ok = false;
            const int e = resposta.mid(20, 2).toInt(&ok);
            estado = ok ? e : -1;
        } catch (const EZUDaTEFErro&) {
            // A failed query counts as an unknown state, and -1 satisfies neither test below, so
            // the caller gets the error about the undo or confirmation itself.
            estado = -1;
        }
    }
    // If an undo returned 5 but the query shows "86", it is accepted as done; a confirmation needs
    // "00" instead.
    if (!confirmar && estado != 86)
        facade().DoException(QStringLiteral("Erro ao desfazer a Transação"));
    if (confirmar && estado != 0)
        facade().DoException(QStringLiteral("Erro ao confirmar a Transação"));
}

void TZUDaTEFAPIClassPayKit::ResolverTransacaoPendente(TZUDaTEFStatusTransacao status)
{
    const TZUDaTEFResp& u = facade().UltimaRespostaTEF();
    // Finalizacao was filled in by the pending-transaction handler set up in the constructor, so
    // that handler must have run first.
    FinalizarTransacao(u.Rede, u.NSU, u.Finalizacao, status);
}

void TZUDaTEFAPIClassPayKit::AbortarTransacaoEmAndamento()
{
    TEFPayKitAPI().AbortarTransacao();
}

void TZUDaTEFAPIClassPayKit::FinalizarVenda()
{
    TEFPayKitAPI().FinalizarTransacao();
}

void TZUDaTEFAPIClassPayKit::ExibirMensagemPinPad(const QString& msgPinPad)
{
    TEFPayKitAPI().ExibirMensagemPinPad(msgPinPad, TempoMsgPinPad);
}

// Asks for one item on the pinpad through a fixed-width string: two digits each for minimum
// length, maximum length and item code, then 32 blanks for the answer. dpCPF with limits 11 and 11
// sends "111101" plus the blanks.
QString TZUDaTEFAPIClassPayKit::ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int, qint16 minLen, qint16 maxLen)
{
    using D = TZUDaTEFAPIDadoPinPad;
    // Both limits at zero mean the caller has no preference, so the limits for this kind of item
    // are looked up.
    if (minLen == 0 && maxLen == 0)
        LimitesDadoPinPad(tipoDado, minLen, maxLen);
    int codigo = 0;
    switch (tipoDado) {
    case D::dpDDD: codigo = 91; break;
    case D::dpRedDDD: codigo = 92; break;
    case D::dpFone: codigo = 93; break;
    case D::dpRedFone: codigo = 94; break;
    case D::dpDDDeFone: codigo = 2; break;
    case D::dpRedDDDeFone: codigo = 6; break;
    case D::dpCPF: codigo = 1; break;
    case D::dpRedCPF: codigo = 8; break;
    case D::dpRG: codigo = 9; break;
    case D::dpRedRG: codigo = 10; break;
    case D::dp4UltDigitos: codigo = 11; break;
    case D::dpCodSeguranca: codigo = 12; break;
    case D::dpCNPJ: codigo = 13; break;
    case D::dpRedCNPJ: codigo = 14; break;
    case D::dpDataDDMMAAAA: codigo = 3; break;
    // Items without a case use their enum position plus one, so reordering the enum would change
    // the codes sent.
    default: codigo = static_cast<int>(tipoDado) + 1; break;
    }
    // Pads to two digits but does not cut, so lengths must stay between 0 and 99; 100 would push
    // the code and answer out of position.
    const auto dois = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString dados = dois(minLen) + dois(maxLen) + dois(codigo) + QString(32, QLatin1Char(' '));
    TEFPayKitAPI().TransacaoEspecial(121, dados);
    // The answer is read back from the same string, after the six header characters.
    return dados.mid(6, 32).trimmed();
}

// Returns the pinpad's port number rather than a flag, taken from the digits of the configured
// port, so "COM3" gives 3. An empty identification gives 0.
quint8 TZUDaTEFAPIClassPayKit::VerificarPresencaPinPad()
{
    TZUDaTEFPayKitAPI& api = TEFPayKitAPI();
    if (api.LeIdentificacaoPinPad().trimmed().isEmpty())
        return 0;
    QString d = platform::digitsOf(api.ObterPortaPinPadINI());
    return static_cast<quint8>(platform::intOrZero(d));
}

void TZUDaTEFAPIClassPayKit::ObterListaImagensPinPad(QStringList& aLista)
{
    aLista.clear();
    QString dados(993, QLatin1Char(' '));
    TEFPayKitAPI().TransacaoEspecial(126, dados);
    dados = dados.trimmed();
    // The names lie end to end in slots of eight characters: 16 characters give p = 1 and p = 9,
    // hence two names. Shorter names keep their inner padding.
    for (int p = 1; p < dados.size(); p += 8)
        aLista << dados.mid(p - 1, 8);
}

void TZUDaTEFAPIClassPayKit::ExibirImagemPinPad(const QString&) {}

void TZUDaTEFAPIClassPayKit::ApagarImagemPinPad(const QString& nomeImagem)
{
    TEFPayKitAPI().ApagaImagemPinPadPayKit(nomeImagem);
}

void TZUDaTEFAPIClassPayKit::CarregarImagemPinPad(const QString& nomeImagem, const QByteArray& aStream,
                                                  TZUDaTEFAPIImagemPinPad tipoImagem)
{
    TZUDaTEFPayKitAPI& api = TEFPayKitAPI();
    // The image name is joined directly to the folder, so the folder path must end with a
    // separator.
    const QString arquivo = api.CalcPayKitPath(QStringLiteral("Bin"), true) + nomeImagem
                            + (tipoImagem == TZUDaTEFAPIImagemPinPad::imgPNG ? QStringLiteral(".png") : QStringLiteral(".jpg"));
    {
        // The inner block closes the file, which flushes it, before the library opens it by path.
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(aStream);
    }
    try {
        if (QFile::exists(arquivo))
            api.ExibeImagemPinPadPayKit(arquivo);
    } catch (...) {
        // The file is only a carrier for the image, so it is removed on failure as well, and the
        // exception still reaches the caller.
        QFile::remove(arquivo);
        throw;
    }
    QFile::remove(arquivo);
}

QString TZUDaTEFAPIClassPayKit::VersaoAPI()
{
    return TEFPayKitAPI().VersaoDPOS().trimmed();
}

} // namespace kiv::payments::tef::paykit
