/*
 * Drives card, cheque, wallet and PIX operations through the one shared object that TEFAuttarAPI()
 * returns, and links its callbacks to the facade's screen, menu, field and wait handlers. An
 * operation clears the numbered subfields, writes its inputs there, runs ExecutarTransacaoCTF and
 * then reads the outcome from the same subfields, so results must be read before the next Clear.
 * InterpretarRespostaAPI copies those subfields into the facade's last answer. Inicializar has to
 * load the settings into the shared object before starting it. Payment order numbers link a charge
 * to its later confirmation or reversal in FinalizarTransacao.
 */
#include "payments/tef/auttar/TZUDaTEFAPIClassAuttar.h"

#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/auttar/TZUDaTEFRespAuttar.h"
#include "platform/text/Digits.h"

#include <QFileInfo>

namespace kiv::payments::tef::auttar {

namespace {

// Decides whether the question handler asks for digits or for free text. Both ends of a range
// count: 7023 lies in 7021 to 7026 and is numeric, while 7918 falls between 7914-7916 and
// 7919-7920 and so is alphanumeric.
bool campoNumerico(int c)
{
    static const std::pair<int, int> faixas[] = {
        {7005, 7005}, {7008, 7008}, {7010, 7010}, {7012, 7012}, {7021, 7026}, {7028, 7028}, {7034, 7035}, {7037, 7038},
        {7047, 7047}, {7094, 7094}, {7097, 7097}, {7108, 7110}, {7112, 7112}, {7150, 7150}, {7161, 7161}, {7179, 7179},
        {7188, 7191}, {7204, 7204}, {7229, 7229}, {7236, 7238}, {7243, 7243}, {7324, 7324}, {7327, 7327}, {7333, 7337},
        {7339, 7342}, {7344, 7344}, {7346, 7354}, {7356, 7356}, {7358, 7359}, {7386, 7386}, {7390, 7391}, {7402, 7405},
        {7538, 7539}, {7907, 7907}, {7910, 7910}, {7914, 7916}, {7919, 7920}};
    for (const auto& [de, ate] : faixas)
        if (c >= de && c <= ate)
            return true;
    return false;
}

bool um(int c, std::initializer_list<int> l)
{
    return std::find(l.begin(), l.end(), c) != l.end();
}

// Pads on the left to at least n characters: "1234" with n = 6 becomes "001234". A longer text is
// kept whole, not cut.
QString zeros(const QString& s, int n)
{
    return s.trimmed().rightJustified(n, QLatin1Char('0'));
}

// Values other than 1 and 2 go to both screens, which is why the PIX methods pass 3 to exibir.
TZUDaTEFAPITela tela(int t)
{
    return t == 1 ? TZUDaTEFAPITela::telaOperador : t == 2 ? TZUDaTEFAPITela::telaCliente : TZUDaTEFAPITela::telaTodas;
}

} // namespace

// Takes over the hooks of the shared object. The lambdas capture this, so they are valid only
// while this client lives; Dono records which client installed them, and the destructor relies on
// it.
TZUDaTEFAPIClassAuttar::TZUDaTEFAPIClassAuttar(TZUDaTEFAPI* owner) : TZUDaTEFAPIClass(owner), m_facade(owner)
{
    setTEFRespClass([] { return std::make_unique<TZUDaTEFRespAuttar>(); });
    TZUDaTEFAuttarAPI& api = TEFAuttarAPI();
    api.Dono = this;
    api.QuandoGravarLog = [this](const QString& linha, bool& tratado) {
        facade().GravarLog(linha);
        tratado = true;
    };
    api.QuandoExibirMensagem = [this](const QString& m, int t, int ms, bool& cancelar) {
        facade().GravarLog(QStringLiteral("QuandoExibirMensagemAPI( %1, %2, %3 )").arg(m).arg(t).arg(ms));
        if (facade().QuandoExibirMensagem)
            facade().QuandoExibirMensagem(m, tela(t), ms);
        // Showing a message does not cancel by itself. The flag starts as false, and only the wait
        // handler, called right after the message, can raise it.
        cancelar = false;
        if (facade().QuandoEsperarOperacao)
            facade().QuandoEsperarOperacao(TZUDaTEFAPIOperacaoAPI::opapiFluxoAPI, cancelar);
    };
    api.QuandoPerguntarMenu = [this](const QString& titulo, const QStringList& opcoes, int& item) {
        facade().GravarLog(QStringLiteral("QuandoPerguntarMenuAPI( ") + titulo + QStringLiteral(", ")
                           + opcoes.join(QLatin1Char('|')) + QStringLiteral(" )"));
        item = 0;
        if (facade().QuandoPerguntarMenu)
            facade().QuandoPerguntarMenu(titulo, opcoes, item);
    };
    // Turns the library's question into a field definition for the facade: the field number picks
    // the entry type, the capture mask and the validation. The answer starts empty, and without a
    // facade handler it stays empty and counts as not cancelled.
    api.QuandoPerguntarCampo = [this](const QString& titulo, int tipo, int tamMaximo, bool zerosEsq, QString& resposta,
                                      bool& cancelar) {
        facade().GravarLog(QStringLiteral("QuandoPerguntarCampoAPI( %1, %2, %3 )")
                               .arg(titulo)
                               .arg(tipo)
                               .arg(zerosEsq ? QStringLiteral("True") : QStringLiteral("False")));
        TZUDaTEFAPIDefinicaoCampo d;
        d.TituloPergunta = titulo;
        d.TipoCampo = tipo;
        d.TamanhoMaximo = tamMaximo;
        const bool numerico = campoNumerico(tipo);
        d.TipoDeEntrada = numerico ? TZUDaTEFAPITiposEntrada::tedNumerico : TZUDaTEFAPITiposEntrada::tedAlfaNum;
        // Amount fields. The fields in this list are also numeric by campoNumerico, so the comma
        // in this mask is what later selects their answers for reduction to digits.
        if (um(tipo, {7005, 7034, 7035, 7038, 7047, 7109, 7110, 7112, 7150, 7179, 7339, 7359})) {
            d.MascaraDeCaptura = QStringLiteral("@@@@@@,@@");
        } else if (um(tipo, {7010, 7191})) {
            d.MascaraDeCaptura = QStringLiteral("@@/@@");
            d.ValidacaoDado = TZUDaTEFAPIValidacaoDado::valdMesAno;
        } else if (um(tipo, {7022, 7094, 7108, 7161, 7403})) {
            d.MascaraDeCaptura = QStringLiteral("@@/@@/@@");
            d.ValidacaoDado = TZUDaTEFAPIValidacaoDado::valdDiaMesAno;
        }
        // The terminal password and the card's security code are typed hidden.
        d.OcultarDadosDigitados = um(tipo, {7918, 7190});
        resposta.clear();
        bool validado = true, cancelado = false;
        if (facade().QuandoPerguntarCampo)
            facade().QuandoPerguntarCampo(d, resposta, validado, cancelado);
        cancelar = cancelado;
        // Amounts go back in cents without separator: "12,34" becomes "1234", the form pix()
        // parses. Date answers have no comma in their mask and are passed on just as the handler
        // gave them.
        if (numerico && d.MascaraDeCaptura.contains(QLatin1Char(','))) {
            QString digitos = platform::digitsOf(resposta);
            resposta = digitos;
        }
    };
    // Gives the application a chance to cancel while a transaction runs; with no wait handler set
    // the transaction goes on.
    api.QuandoTransacaoEmAndamento = [this](bool& cancelar) {
        cancelar = false;
        if (facade().QuandoEsperarOperacao)
            facade().QuandoEsperarOperacao(TZUDaTEFAPIOperacaoAPI::opapiFluxoAPI, cancelar);
    };
}

TZUDaTEFAPIClassAuttar::~TZUDaTEFAPIClassAuttar()
{
    // The one CTFClient object outlives this client: no handler of it may be called afterwards.
    TZUDaTEFAuttarAPI& api = TEFAuttarAPI();
    // Another client may have been created since and installed its own hooks. In that case the
    // shared object is left alone, because clearing or stopping it here would break the newer
    // client.
    if (api.Dono != this)
        return;
    // The hooks go before the shutdown below, so that messages raised while stopping cannot reach
    // a client that is half destroyed.
    api.LimparEventos();
    api.Dono = nullptr;
    if (Inicializado()) {
        // An exception must not leave a destructor, since that would end the program; a failing
        // shutdown is therefore dropped here.
        try {
            api.DesInicializar();
        } catch (...) {
        }
    }
}

// Sends the client's own messages through the same hook as the library's, so they are logged and
// routed to a screen alike. A cancel request raised during the display is discarded.
void TZUDaTEFAPIClassAuttar::exibir(const QString& mensagem, int t, int ms)
{
    bool cancelar = false;
    if (TEFAuttarAPI().QuandoExibirMensagem)
        TEFAuttarAPI().QuandoExibirMensagem(mensagem, t, ms, cancelar);
}

// Copies the terminal, establishment and automation settings into the shared object and then
// starts it. A second call while initialised returns at once, so changed settings take effect only
// after DesInicializar.
void TZUDaTEFAPIClassAuttar::Inicializar()
{
    if (Inicializado())
        return;
    TZUDaTEFAPI& f = facade();
    TZUDaTEFAuttarAPI& api = TEFAuttarAPI();
    const QString caminho = PathDLL.trimmed();
    if (caminho.isEmpty() || !QFileInfo(caminho).isAbsolute())
        f.DoException(QStringLiteral("Caminho da biblioteca %1 não configurado: informe o caminho completo")
                          .arg(QString::fromLatin1(kNomeBiblioteca)));
    // The setting names the library file; the installation is the folder above its "bin".
    api.NomeBibliotecaConfigurada = QFileInfo(caminho).isFile() ? QFileInfo(caminho).fileName() : QString();
    // With a file such as "/opt/ctf/bin/lib.so" the name becomes "lib.so" and the path
    // "/opt/ctf/bin". With a folder the name stays empty and the folder itself is passed on.
    api.setPathCTFClient(QFileInfo(caminho).isDir() ? caminho : QFileInfo(caminho).absolutePath());
    const TZUDaTEFAPIDadosTerminal& t = f.DadosTerminal;
    api.PortaPinPad = t.PortaPinPad;
    api.setCodEstabelecimento(t.CodEmpresa);
    api.setCodLoja(t.CodFilial);
    api.setCodPDV(t.CodTerminal);
    api.EfetuarLog = t.GravarLogTEF;
    api.ParametrosInicializacao = t.ParamComunicacao;
    // The start parameters may turn HTTPS off; an earlier client's choice does not carry over.
    api.SuporteHttps = true;
    // Any environment other than production runs in homologation mode, so a newly added
    // environment value would not reach production by default.
    api.Homologacao = t.Ambiente != TZUDaTEFAPIAmbiente::ambProducao;
    api.LoginAut = t.Operador;
    api.SenhaAut = t.Senha;
    api.setCNPJAut(f.DadosEstabelecimento.CNPJ);
    api.MensagemPinPad = f.DadosAutomacao.MensagemPinPad;
    api.NomeAplicacao = f.DadosAutomacao.NomeAplicacao();
    api.VersaoAplicacao = f.DadosAutomacao.VersaoAplicacao();
    // The server setting is split at its first colon: "servidor:1996" gives host "servidor" and
    // port 1996. A missing host, or a port that is not a number, leaves the value the shared
    // object already holds.
    const int dp = t.EnderecoServidor.indexOf(QLatin1Char(':'));
    const QString host = (dp < 0 ? t.EnderecoServidor : t.EnderecoServidor.left(dp)).trimmed();
    const QString porta = dp < 0 ? QString() : t.EnderecoServidor.mid(dp + 1).trimmed();
    if (!host.isEmpty())
        api.setEnderecoTCP(host);
    bool ok = false;
    const int p = porta.toInt(&ok);
    if (ok)
        api.PortaTCP = p;
    api.Inicializar();
    // The base step comes last, so an exception from the library's start skips it.
    TZUDaTEFAPIClass::Inicializar();
}

void TZUDaTEFAPIClassAuttar::DesInicializar()
{
    TEFAuttarAPI().DesInicializar();
    TZUDaTEFAPIClass::DesInicializar();
}

// Rebuilds the last answer from the current subfields. It must run before another operation clears
// them, and it empties the answer first so that nothing from the previous transaction remains.
void TZUDaTEFAPIClassAuttar::InterpretarRespostaAPI()
{
    TZUDaTEFAPI& f = facade();
    TZUDaTEFResp& r = f.UltimaRespostaTEF();
    r.Clear();
    r.ViaClienteReduzida = f.DadosAutomacao.ImprimeViaClienteReduzida;
    for (const QString& par : TEFAuttarAPI().SubCampos().linhas()) {
        // Only the first "=" separates number and value, so "7029=A=B" stores "A=B" under 7029.
        // Lines without "=", with a number that is not a non-negative integer, or with an empty
        // value are skipped.
        const int igual = par.indexOf(QLatin1Char('='));
        bool ok = false;
        const int n = par.left(igual).trimmed().toInt(&ok);
        const QString valor = par.mid(igual + 1);
        if (igual > 0 && ok && n >= 0 && !valor.isEmpty())
            r.Conteudo().GravaInformacao(n, 0, valor);
    }
    // Stores the payment's order number in 899-003 before the properties are filled. With two
    // answers already held it is 3, the same number EfetuarPagamento sends when confirmation is
    // not automatic.
    if (OperacaoEmAndamento() == TZUDaTEFAPIMetodo::tefmtdPagamento)
        r.Conteudo().GravaInformacao(899, 3, QString::number(f.RespostasTEF().Count() + 1));
    r.ConteudoToProperty();
}

// Chooses the operation code, fills the subfields and runs the charge; a wallet charge whose QR
// code the application shows takes two runs. The result is true when subfield 7000 is 0 after the
// last run.
bool TZUDaTEFAPIClassAuttar::EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                                              const TZUDaTEFTiposCartao& cartoesAceitos,
                                              TZUDaTEFModalidadeFinanciamento financiamento, quint8 parcelas,
                                              const QDateTime& dataPreDatado, const QString& dadosAdicionais)
{
    VerificarIdentificadorVenda();
    if (valorPagto <= Decimal())
        facade().DoException(QStringLiteral("Valor do Pagamento inválido"));
    TZUDaTEFAPI& f = facade();
    TZUDaTEFAuttarAPI& api = TEFAuttarAPI();
    TZUDaTEFParametros& sc = api.SubCampos();
    sc.Clear();
    // The additional data are "number=value" pairs split by semicolons, with optional outer
    // brackets: "[7001=112; 7008=03]" yields 7001 = 112 and 7008 = 03. They are loaded first, so
    // the values set further down take precedence.
    QString d = dadosAdicionais.trimmed();
    if (d.startsWith(QLatin1Char('[')))
        d.remove(0, 1);
    if (d.endsWith(QLatin1Char(']')))
        d.chop(1);
    for (const QString& par : d.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        sc.Add(par.trimmed());
    bool ok = false;
    // A code given in 7001 is only a starting point, with 222 when it is absent or not a number.
    // Recognised card types, cheque and wallet replace it below; other payment kinds keep it.
    int operacao = sc.ValueInfo(7001).trimmed().toInt(&ok);
    if (!ok)
        operacao = 222;
    // The order number under which the charge is later confirmed: always 1 with automatic
    // confirmation, otherwise one more than the answers held. FinalizarTransacao derives the same
    // number from the list position plus one.
    const int numero = f.ConfirmarTransacaoAutomaticamente ? 1 : f.RespostasTEF().Count() + 1;
    using M = TZUDaTEFModalidadePagamento;
    using F = TZUDaTEFModalidadeFinanciamento;
    using T = TZUDaTEFTipoCartao;
    bool fluxoQR = false;
    if (modalidade == M::tefmpCartao) {
        // The card types are tested in the order credit, debit, private label, and the first one
        // accepted decides. The financing then refines the code: credit at sight gives 112,
        // instalments by the establishment 113, by the issuer 114, and the rest 223.
        if (cartoesAceitos.contains(T::teftcCredito)) {
            operacao = financiamento == F::tefmfAVista                                                          ? 112
                       : (financiamento == F::tefmfParceladoEmissor || financiamento == F::tefmfCreditoEmissor) ? 114
                       : (financiamento == F::tefmfParceladoEstabelecimento || financiamento == F::tefmfPredatado)
                           ? 113
                           : 223;
        } else if (cartoesAceitos.contains(T::teftcDebito)) {
            operacao = financiamento == F::tefmfAVista ? 101
                       : (financiamento == F::tefmfParceladoEmissor || financiamento == F::tefmfParceladoEstabelecimento)
                           ? 104
                       : financiamento == F::tefmfPredatado ? 103
                                                            : 224;
        } else if (cartoesAceitos.contains(T::teftcPrivateLabel)) {
            operacao = 142;
        }
    } else if (modalidade == M::tefmpCheque) {
        operacao = 129;
    } else if (modalidade == M::tefmpCarteiraVirtual) {
        operacao = 422;
        // Setting 7391 goes with the two-step flow: the first run has to bring back the QR code
        // for the application to display, and the second run completes the charge.
        if (f.ExibicaoQRCode == TZUDaTEFAPIExibicaoQRCode::qrapiExibirAplicacao) {
            sc.setValueInfo(7391, QStringLiteral("1"));
            fluxoQR = true;
        }
    }
    // Two digits are sent, so 3 instalments become "03". Zero instalments leave a 7008 from the
    // additional data untouched.
    if (parcelas > 0)
        sc.setValueInfo(7008, QStringLiteral("%1").arg(parcelas, 2, 10, QLatin1Char('0')));
    if (dataPreDatado.isValid())
        sc.setValueInfo(7069, dataPreDatado.toString(QStringLiteral("ddMMyyyy")));
    const QString documento = f.RespostasTEF().IdentificadorTransacao().trimmed();
    const QDateTime dataFiscal = f.RespostasTEF().DataHoraIdentificador();
    api.ExecutarTransacaoCTF(operacao, valorPagto, documento, dataFiscal, numero);
    const bool aprovado = api.SubCampoNumero(7000) == 0;
    if (!fluxoQR)
        return aprovado;
    // sc refers to the library's own subfields, so after the run it holds the outputs. Both values
    // are copied here because the Clear before the second run would erase them.
    const QString qr = sc.ValueInfo(7029).trimmed(), id = sc.ValueInfo(7390).trimmed();
    // Without a code to show or an identifier to continue with there is no second step, and the
    // first run's outcome is final.
    if (qr.isEmpty() || id.isEmpty() || !aprovado)
        return aprovado;
    if (f.QuandoExibirQRCode)
        f.QuandoExibirQRCode(qr);
    // The second run carries only the identifier from the first as a subfield. Operation, amount,
    // document, date and order number are repeated unchanged, so both runs concern the same
    // charge.
    sc.Clear();
    sc.setValueInfo(7390, id);
    // The QR code must leave the screen on failure too, so the handler is called with no code
    // before the exception travels on; the normal path does the same below.
    try {
        api.ExecutarTransacaoCTF(operacao, valorPagto, documento, dataFiscal, numero);
    } catch (...) {
        if (f.QuandoExibirQRCode)
            f.QuandoExibirQRCode(QString());
        throw;
    }
    if (f.QuandoExibirQRCode)
        f.QuandoExibirQRCode(QString());
    return api.SubCampoNumero(7000) == 0;
}

// Gives codes 228, 423 and 431 their own handling, because they need a message or questions to the
// operator. Others go to the text overload, which runs the code directly and never comes back
// here, so there is no recursion.
bool TZUDaTEFAPIClassAuttar::administrativa(int codigo)
{
    switch (codigo) {
    case 228: {
        // The test counts as passed when the configuration read returns some text; subfield 7000
        // is not consulted.
        const bool ok = !LerConfiguracaoCTF().isEmpty();
        exibir(QStringLiteral("Comunicação com %1, %2").arg(QStringLiteral("CTFClient"), ok ? QStringLiteral("OK") : QStringLiteral("Erro")),
               1, 0);
        return ok;
    }
    case 423: return pix(false);
    case 431: return pix(true);
    default: return EfetuarAdministrativa(QString::number(codigo));
    }
}

// Asks for the NSU and the amount, and for a return also the original date, then runs the query or
// the return. Cancelling any question gives false before a transaction is started.
bool TZUDaTEFAPIClassAuttar::pix(bool devolver)
{
    TZUDaTEFAuttarAPI& api = TEFAuttarAPI();
    const auto perguntar = [&](const QString& titulo, int campo, int tam, bool zerosEsq, QString& r) {
        bool cancelar = false;
        r.clear();
        if (api.QuandoPerguntarCampo)
            api.QuandoPerguntarCampo(titulo, campo, tam, zerosEsq, r, cancelar);
        return !cancelar;
    };
    QString nsu, valor, data;
    if (!perguntar(QStringLiteral("Informe o NSU da Transação PIX"), 7012, 6, true, nsu))
        return false;
    if (!perguntar(QStringLiteral("Valor da Transação"), 7005, 12, false, valor))
        return false;
    bool ok = false;
    // The amount arrives as whole cents, so "1234" becomes 12.34 after the division by 100. An
    // empty or non-numeric answer is reported as an error instead of being taken as zero.
    const qint64 centavos = valor.trimmed().toLongLong(&ok);
    if (!ok)
        facade().DoException(QStringLiteral("'%1' não é um valor inteiro válido").arg(valor));
    const Decimal v = Decimal(centavos) / Decimal(100);
    api.SubCampos().Clear();
    if (!devolver)
        return ConsultarPIXAutorizado(nsu, v);
    if (!perguntar(QStringLiteral("Data da Transação"), 7161, 6, false, data))
        return false;
    const QString d = data.trimmed();
    // The answer is day, month and a two-digit year; the century comes from today's date. In a
    // year beginning with 20, "310124" becomes "31012024", read as 31 January 2024.
    const QDate dia = QDate::fromString(d.left(4) + QString::number(QDate::currentDate().year()).left(2) + d.mid(4, 2),
                                        QStringLiteral("ddMMyyyy"));
    // The length is checked as well as the date, so the answer must be six characters without
    // separators: "31/01/24" has eight and is refused, as is an impossible day such as "310224".
    if (d.size() != 6 || !dia.isValid()) {
        facade().GravarLog(QStringLiteral("EZUDaTEFAuttarAPI: Data Inválida"));
        throw EZUDaTEFAuttarAPI(QStringLiteral("Data Inválida"));
    }
    return DevolverPIX(nsu, v, dia);
}

// Maps the general operations to this library's codes and runs them through administrativa. The
// administrative entry offers a menu instead and runs the code of the chosen line.
bool TZUDaTEFAPIClassAuttar::EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm)
{
    using O = TZUDaTEFOperacao;
    TEFAuttarAPI().SubCampos().Clear();
    switch (operacaoAdm) {
    case O::tefopPagamento: return administrativa(112);
    case O::tefopTesteComunicacao: return administrativa(228);
    case O::tefopFechamento: return administrativa(225);
    case O::tefopCancelamento: return administrativa(128);
    case O::tefopReimpressao: return administrativa(12);
    case O::tefopPrePago: return administrativa(424);
    case O::tefopPreAutorizacao: return administrativa(119);
    case O::tefopConsultaSaldo: return administrativa(250);
    case O::tefopConsultaCheque: return administrativa(129);
    case O::tefopPagamentoConta: return administrativa(153);
    case O::tefopAdministrativo: {
        // The position in this table is the menu index, so text and code must stay on the same
        // entry: index 8 is the ninth line and runs 423.
        static const std::pair<const char*, int> opcoes[] = {
            {"1  Cancelamento Genérico", 128},       {"2  Cancelamento Crédito Digitado", 411},
            {"3  Reimpressão Último Comprovante", 12}, {"4  Reimpressão Específico", 13},
            {"5  Recarga de Celular/Pré-Pago", 424},  {"6  Pré-autorização Crédito", 119},
            {"7  Consulta Saldo Crédito", 250},       {"8  Pagamento de Título", 153},
            {"9  Consultar Pix", 423},                {"10 Devolução Pix", 431},
            {"11 Carga de Tabelas", 400},             {"12 Teste de Comunicação", 228}};
        QStringList itens;
        for (const auto& o : opcoes)
            itens << QString::fromUtf8(o.first);
        int item = -1;
        if (TEFAuttarAPI().QuandoPerguntarMenu)
            TEFAuttarAPI().QuandoPerguntarMenu(QStringLiteral("Selecione uma opção:"), itens, item);
        // An index outside the table ends the operation with false and nothing is run.
        if (item < 0 || item >= itens.size())
            return false;
        return administrativa(opcoes[item].second);
    }
    default:
        facade().DoException(
            QStringLiteral("Função Administrativa: %1 não suportada por: %2").arg(nomeEnum(operacaoAdm), NomeClasse()));
        return false;
    }
}

// Runs a code given as text, with no amount, document or order number. Callers passing "228",
// "423" or "431" here get the bare operation, without the message or questions that administrativa
// adds.
bool TZUDaTEFAPIClassAuttar::EfetuarAdministrativa(const QString& codOperacaoAdm)
{
    bool ok = false;
    const int codigo = codOperacaoAdm.trimmed().toInt(&ok);
    if (!ok || codigo < 0)
        facade().DoException(
            QStringLiteral("Função Administrativa: %1 não suportada por: %2").arg(codOperacaoAdm, NomeClasse()));
    TZUDaTEFAuttarAPI& api = TEFAuttarAPI();
    api.SubCampos().Clear();
    api.ExecutarTransacaoCTF(codigo, Decimal(), QString(), QDateTime(), 0);
    return api.SubCampoNumero(7000) == 0;
}

// Cancels through operation 128, identifying the original by its NSU, padded to six digits, and
// its date written as day, month and four-digit year. Both go in after the Clear, which would
// otherwise erase them.
bool TZUDaTEFAPIClassAuttar::CancelarTransacao(const QString& nsu, const QString& codigoAutorizacaoTransacao,
                                               const QDateTime& dataHoraTransacao, const Decimal& valor, const QString&,
                                               const QString&)
{
    TZUDaTEFAuttarAPI& api = TEFAuttarAPI();
    api.SubCampos().Clear();
    api.SubCampos().setValueInfo(7012, zeros(nsu, 6));
    api.SubCampos().setValueInfo(7161, dataHoraTransacao.toString(QStringLiteral("ddMMyyyy")));
    api.ExecutarTransacaoCTF(128, valor, codigoAutorizacaoTransacao, QDateTime(), 0);
    return api.SubCampoNumero(7000) == 0;
}

// Confirms or reverses a charge by its order number, found from its place in the answer list. The
// third answer has position 2 and is finalised as number 3, matching what EfetuarPagamento sent.
void TZUDaTEFAPIClassAuttar::FinalizarTransacao(const QString& rede, const QString& nsu,
                                                const QString& codigoFinalizacao, TZUDaTEFStatusTransacao status)
{
    TZUDaTEFAPI& f = facade();
    int posicao = 0;
    // Automatic confirmation keeps position 0, hence number 1, as used at payment time. Otherwise
    // the list is searched, and a negative search result also becomes position 0.
    if (!f.ConfirmarTransacaoAutomaticamente)
        posicao = std::max(f.RespostasTEF().AcharTransacao(rede, nsu, codigoFinalizacao), 0);
    // The position may lie past the end, for example 0 in an empty list. The check avoids reading
    // there and passes an invalid date instead.
    const QDateTime data =
        posicao < f.RespostasTEF().Count() ? f.RespostasTEF().Items(posicao).DataHoraTransacaoLocal : QDateTime();
    TEFAuttarAPI().FinalizarTransacaoCTF(statusConfirma(status), posicao + 1, data);
}

// Applies the status to the last answer, so UltimaRespostaTEF must still describe the pending
// transaction when this is called.
void TZUDaTEFAPIClassAuttar::ResolverTransacaoPendente(TZUDaTEFStatusTransacao status)
{
    const TZUDaTEFResp& u = facade().UltimaRespostaTEF();
    FinalizarTransacao(u.Rede, u.NSU, u.Finalizacao, status);
}

void TZUDaTEFAPIClassAuttar::AbortarTransacaoEmAndamento()
{
    TEFAuttarAPI().AbortarTransacao();
}

// Asks the pin-pad for one value through operation 908 and returns the trimmed text of subfield
// 7029.
QString TZUDaTEFAPIClassAuttar::ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int, qint16 minLen, qint16 maxLen)
{
    // Two zero limits mean the caller set none, and LimitesDadoPinPad is asked for those of this
    // kind of data. If just one is zero, both are used as given.
    if (minLen == 0 && maxLen == 0)
        LimitesDadoPinPad(tipoDado, minLen, maxLen);
    const auto dois = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    TZUDaTEFAuttarAPI& api = TEFAuttarAPI();
    TZUDaTEFParametros& sc = api.SubCampos();
    sc.Clear();
    // The enumeration is sent as its value plus one in two digits, so value 0 goes out as "01".
    // Reordering TZUDaTEFAPIDadoPinPad would change what is requested.
    sc.setValueInfo(7924, dois(static_cast<int>(tipoDado) + 1));
    sc.setValueInfo(7944, QStringLiteral("0"));
    sc.setValueInfo(7945, dois(minLen));
    sc.setValueInfo(7946, dois(maxLen));
    api.ExecutarTransacaoCTF(908, Decimal(), QString(), QDateTime(), 0);
    return sc.ValueInfo(7029).trimmed();
}

// Runs operation 228 and returns its text from 7029. The communication test treats an empty result
// as failure.
QString TZUDaTEFAPIClassAuttar::LerConfiguracaoCTF()
{
    TZUDaTEFAuttarAPI& api = TEFAuttarAPI();
    api.SubCampos().Clear();
    api.ExecutarTransacaoCTF(228, Decimal(), QString(), QDateTime(), 0);
    return api.SubCampos().ValueInfo(7029).trimmed();
}

// Queries a PIX charge by NSU and amount. The text in 7385 is shown whatever the outcome, and
// success is judged by subfield 7015, not by the 7000 that card operations use.
bool TZUDaTEFAPIClassAuttar::ConsultarPIXAutorizado(const QString& nsuCTF, const Decimal& valorTransacao)
{
    TZUDaTEFAuttarAPI& api = TEFAuttarAPI();
    api.SubCampos().Clear();
    api.SubCampos().setValueInfo(7012, zeros(nsuCTF, 6));
    api.ExecutarTransacaoCTF(423, valorTransacao, QString(), QDateTime(), 0);
    const QString texto = api.SubCampos().ValueInfo(7385);
    if (!texto.isEmpty())
        exibir(texto, 3, 0);
    return api.SubCampoNumero(7015) == 0;
}

// Follows the same course as the query but runs 431 and also sends the original date in 7161, as
// "31012024" for 31 January 2024. The outcome again comes from 7015.
bool TZUDaTEFAPIClassAuttar::DevolverPIX(const QString& nsuCTF, const Decimal& valorTransacao, const QDate& aData)
{
    TZUDaTEFAuttarAPI& api = TEFAuttarAPI();
    api.SubCampos().Clear();
    api.SubCampos().setValueInfo(7012, zeros(nsuCTF, 6));
    api.SubCampos().setValueInfo(7161, aData.toString(QStringLiteral("ddMMyyyy")));
    api.ExecutarTransacaoCTF(431, valorTransacao, QString(), QDateTime(), 0);
    const QString texto = api.SubCampos().ValueInfo(7385);
    if (!texto.isEmpty())
        exibir(texto, 3, 0);
    return api.SubCampoNumero(7015) == 0;
}

} // namespace kiv::payments::tef::auttar
