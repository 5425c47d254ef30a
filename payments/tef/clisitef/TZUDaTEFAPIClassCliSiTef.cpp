/*
 * Runs transactions with the CliSiTef library as a dialogue: a function is started, then the
 * library is called repeatedly and each time asks to store a field, show a text or get an answer,
 * until it returns something other than 10000. Answers come from the facade's handlers or from
 * RespostasPorTipo, which the payment, cancellation and pin pad methods fill beforehand. Fields
 * gather in the facade's last response; its lines under 899 hold the coupon, time and confirmation
 * mark that FinalizarTransacao reads later. Inicializar must come first, and one request must end
 * before the next starts.
 */
#include "payments/tef/clisitef/TZUDaTEFAPIClassCliSiTef.h"

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/clisitef/TZUDaTEFRespCliSiTef.h"
#include "platform/text/Digits.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace kiv::payments::tef::clisitef {

namespace {

// The return code that keeps the dialogue open; 0 is success, and other values end it with an
// error.
constexpr int kContinuar = 10000;
// Size of the one buffer that carries the library's text in and the answer back. Answers are cut
// one byte shorter, so a closing zero always fits.
constexpr int kTamanhoBuffer = 20480;

// Both "@" and the two characters "/n" stand for a line break in the library's texts: "A@B/nC"
// becomes three lines.
QString AjustarQuebrasDeLinha(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1Char('@'), QLatin1Char('\n'));
    t.replace(QLatin1String("/n"), QLatin1String("\n"));
    return t;
}

// Tells whether a setting is already present, so that a default does not override it. The "=" is
// part of the comparison, which keeps a longer name that begins the same way from matching; case
// and outer spaces do not count.
bool temNome(const QStringList& linhas, const QString& nome)
{
    const QString prefixo = nome + QLatin1Char('=');
    return std::any_of(linhas.begin(), linhas.end(),
                       [&](const QString& l) { return l.trimmed().startsWith(prefixo, Qt::CaseInsensitive); });
}

QString juntarAparados(const QStringList& linhas, const QString& separador)
{
    QStringList r;
    for (const QString& l : linhas)
        if (!l.trimmed().isEmpty())
            r << l.trimmed();
    return r.join(separador);
}

// Menus and fields answer with or without the leading colon, so both forms are recognised.
// ContinuarFuncaoSiTef later turns -1 into a cancel and -2 into a step back.
bool cancelamentoDoMenu(const QString& r)
{
    return r == QLatin1String("-1") || r == QLatin1String(":-1") || r == QLatin1String("-2") || r == QLatin1String(":-2");
}

// "12.5", "12,5" and "1.234,5" all read as the amount; anything else is zero.
QString valorDigitado(const QString& resposta)
{
    QString t = resposta.trimmed();
    // The last comma or point is taken as the decimal mark and the earlier ones are dropped:
    // "1.234,5" has its last mark at position 5, the whole part becomes "1234", and the result is
    // "1234,50".
    const int ultimo = std::max(t.lastIndexOf(QLatin1Char(',')), t.lastIndexOf(QLatin1Char('.')));
    if (ultimo >= 0) {
        QString inteira = t.left(ultimo);
        inteira.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
        t = inteira + QLatin1Char('.') + t.mid(ultimo + 1);
    }
    Decimal v;
    // The pattern also lets an empty text or a lone point through; the amount then stays zero if
    // tryParse rejects it.
    static const QRegularExpression numero(QStringLiteral("^[+-]?\\d*\\.?\\d*$"));
    if (numero.match(t).hasMatch()) {
        if (const auto d = Decimal::tryParse(t, QLatin1Char('.')))
            v = *d;
    }
    return v.toFixed(2, QLatin1Char(','));
}

// Removes the outer brackets and semicolons, so "[10;36];" becomes "10;36". EfetuarPagamento puts
// its own brackets round the finished list.
QString tiraBordas(QString t)
{
    while (!t.isEmpty() && (t.front() == QLatin1Char(';') || t.front() == QLatin1Char('[')))
        t.remove(0, 1);
    while (!t.isEmpty() && (t.back() == QLatin1Char(';') || t.back() == QLatin1Char(']')))
        t.chop(1);
    return t;
}

// Cuts or pads to exactly five characters, so that name and version side by side make a field of
// ten in which the version starts at the sixth.
QString ajustar5(const QString& t)
{
    return t.left(5).leftJustified(5, QLatin1Char(' '));
}

} // namespace

// The response factory set here is what allows respSiTef to cast without a check. The log handler
// captures this object and is held by its own member, and it marks each line as handled after
// passing it to the facade.
TZUDaTEFAPIClassCliSiTef::TZUDaTEFAPIClassCliSiTef(TZUDaTEFAPI* owner) : TZUDaTEFAPIClass(owner), m_facade(owner)
{
    setTEFRespClass([] { return std::make_unique<TZUDaTEFRespCliSiTef>(); });
    m_api.OnGravarLog = [this](const QString& linha, bool& tratado) {
        m_facade->GravarLog(linha);
        tratado = true;
    };
}

TZUDaTEFAPIClassCliSiTef::~TZUDaTEFAPIClassCliSiTef() = default;

QString TZUDaTEFAPIClassCliSiTef::caminhoBiblioteca() const
{
    return PathDLL;
}

// The cast is unchecked: it holds only while the last response was made by the factory given in
// the constructor.
TZUDaTEFRespCliSiTef& TZUDaTEFAPIClassCliSiTef::respSiTef() const
{
    return static_cast<TZUDaTEFRespCliSiTef&>(m_facade->UltimaRespostaTEF());
}

void TZUDaTEFAPIClassCliSiTef::gravaCampo(qint32 identificacao, qint32 sequencia, const QString& valor) const
{
    m_facade->UltimaRespostaTEF().Conteudo().GravaInformacao(identificacao, sequencia, valor);
}

// The name is fixed, so there is one temporary copy per work folder. ConcluirOperacao recognises
// the copy by comparing this path.
QString TZUDaTEFAPIClassCliSiTef::ArquivoBackupTemporario()
{
    return comBarraFinal(m_facade->RespostasTEF().DiretorioTrabalho()) + QStringLiteral("ZUDa_999.tef");
}

// Loads the library, gathers the store, terminal and address, builds the parameter text and
// configures the library with it. The base class is called last, so an exception on the way skips
// it. A second call while initialised returns at once.
void TZUDaTEFAPIClassCliSiTef::Inicializar()
{
    if (Inicializado())
        return;
    TZUDaTEFAPI& f = *m_facade;
    m_api.PathDLL = caminhoBiblioteca();
    try {
        m_api.setInicializada(true);
    } catch (const EZUDaTEFErro& e) {
        f.DoException(e.mensagem());
    }
    const TZUDaTEFAPIDadosTerminal& t = f.DadosTerminal;
    // The company code comes first and the branch code stands in when it is blank.
    QString codigoLoja = (t.CodEmpresa.trimmed().isEmpty() ? t.CodFilial : t.CodEmpresa).trimmed();
    QString numeroTerminal = t.CodTerminal.trimmed();
    QString enderecoIP = t.EnderecoServidor.trimmed();
    // The environment is the one the settings name: an address or a token never switches it.
    const bool producao = t.Ambiente == TZUDaTEFAPIAmbiente::ambProducao;
    // Production stops with an exception when the address, store or terminal is missing, since a
    // made-up value could reach a real server. Elsewhere the gaps are filled with test values and
    // each one is logged.
    if (producao) {
        f.GravarLog(QStringLiteral("Validando Loja e Terminal para ambiente de producao"));
        if (enderecoIP.isEmpty())
            enderecoIP = EnderecoIPProducao.trimmed();
        if (enderecoIP.isEmpty())
            f.DoException(QStringLiteral("Endereço IP do SiTef não informado"));
        if (codigoLoja.isEmpty())
            f.DoException(QStringLiteral("Código de Loja não informado"));
        if (numeroTerminal.isEmpty())
            f.DoException(QStringLiteral("Código de Terminal não informado"));
    } else {
        if (enderecoIP.isEmpty()) {
            enderecoIP = QStringLiteral("localhost");
            f.GravarLog(QStringLiteral("Ajustando IP para: localhost"));
        }
        if (codigoLoja.isEmpty()) {
            codigoLoja = QStringLiteral("00000000");
            f.GravarLog(QStringLiteral("Ajustando CodLoja para: 00000000"));
        }
        if (numeroTerminal.isEmpty()) {
            numeroTerminal = QStringLiteral("SE000001");
            f.GravarLog(QStringLiteral("Ajustando NumeroTerminal para: SE000001"));
        }
    }

    // A port with a number is reduced to it: "COM3" gives PortaPinPad=3. With no digits, or only
    // zeros, the text is passed as written, so "/dev/ttyUSB0" stays whole; an empty setting gives
    // AUTO_USB. The lines added here stay in ParamAdicConfig, and the name check also keeps a
    // later initialisation from adding them twice.
    if (!temNome(ParamAdicConfig, QStringLiteral("PortaPinPad"))) {
        const QString porta = t.PortaPinPad.trimmed();
        QString digitos = platform::digitsOf(porta);
        const int numero = digitos.toInt();
        ParamAdicConfig << QStringLiteral("PortaPinPad=")
                               + (numero > 0 ? QString::number(numero) : porta.isEmpty() ? QStringLiteral("AUTO_USB") : porta);
    }
    if (!temNome(ParamAdicConfig, QStringLiteral("HabilitaTrace")) && t.GravarLogTEF)
        ParamAdicConfig << QStringLiteral("HabilitaTrace=1");
    const TZUDaTEFAPIDadosAutomacao& a = f.DadosAutomacao;
    if (!temNome(ParamAdicConfig, QStringLiteral("MultiplosCupons")) && a.SuportaViasDiferenciadas)
        ParamAdicConfig << QStringLiteral("MultiplosCupons=1");
    if (!temNome(ParamAdicConfig, QStringLiteral("VersaoAutomacaoCielo"))) {
        // The name and version are tested together after padding: ten blanks mean neither was
        // given, and the default, also ten characters long, is used.
        QString v = ajustar5(a.NomeAplicacao()) + ajustar5(a.VersaoAplicacao());
        if (v.trimmed().isEmpty())
            v = QStringLiteral("ZUDA 10101");
        ParamAdicConfig << QStringLiteral("VersaoAutomacaoCielo=") + v;
    }
    // Kept apart from the other parameters because it goes into a bracket of its own. With only
    // the software house's number the text would begin with ";2=", so the leading semicolon is
    // removed.
    QString cliente;
    if (!temNome(ParamAdicConfig, QStringLiteral("ParmsClient"))) {
        if (!f.DadosEstabelecimento.CNPJ.trimmed().isEmpty())
            cliente = QStringLiteral("1=") + f.DadosEstabelecimento.CNPJ.trimmed();
        if (!a.CNPJSoftwareHouse.trimmed().isEmpty())
            cliente += QStringLiteral(";2=") + a.CNPJSoftwareHouse.trimmed();
        if (cliente.startsWith(QLatin1Char(';')))
            cliente.remove(0, 1);
    }
    // Communication parameters are used in production only. A value of four groups of four digits
    // is taken as a registration token; other text is read as a list separated by semicolons. The
    // communication type is added unless the list already names one.
    QString comunicacao;
    const QString param = t.ParamComunicacao.trimmed();
    if (producao && !param.isEmpty()) {
        static const QRegularExpression token(QStringLiteral("^\\d{4}-\\d{4}-\\d{4}-\\d{4}$"));
        QStringList itens;
        if (token.match(param).hasMatch())
            itens << QStringLiteral("TokenRegistro=") + param;
        else
            for (const QString& i : param.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                itens << i.trimmed();
        if (!temNome(itens, QStringLiteral("TipoComunicacaoExterna")))
            itens << QStringLiteral("TipoComunicacaoExterna=TLSGWP");
        comunicacao = itens.join(QLatin1Char(';'));
    }
    // The result has up to two bracketed groups, for example
    // "[PortaPinPad=3;MultiplosCupons=1];[ParmsClient=1=...;2=...]". The leading semicolons are
    // stripped because either half may be empty.
    QString parametros = juntarAparados(ParamAdicConfig, QStringLiteral(";"));
    if (!comunicacao.isEmpty())
        parametros += QLatin1Char(';') + comunicacao;
    if (parametros.startsWith(QLatin1Char(';')))
        parametros.remove(0, 1);
    if (!parametros.isEmpty())
        parametros = QLatin1Char('[') + parametros + QLatin1Char(']');
    if (!cliente.isEmpty()) {
        parametros += QStringLiteral(";[ParmsClient=") + cliente + QLatin1Char(']');
        if (parametros.startsWith(QLatin1Char(';')))
            parametros.remove(0, 1);
    }

    const int sts = m_api.ConfiguraIntSiTefInterativo(enderecoIP, codigoLoja, numeroTerminal, 0, parametros);
    // The status is not tested first: this relies on a success giving a text that DoException lets
    // pass.
    f.DoException(TZUDaTEFCliSiTefAPI::TraduzirErroInicializacao(sts));
    QString permanente = FormatarMensagemPinPad(a.MensagemPinPad);
    // A message of blanks shrinks to nothing here and is then not sent to the pin pad.
    while (!permanente.isEmpty() && permanente.back().isSpace())
        permanente.chop(1);
    if (!permanente.isEmpty())
        m_api.DefineMensagemPermanentePinPad(permanente);
    TZUDaTEFAPIClass::Inicializar();
}

void TZUDaTEFAPIClassCliSiTef::DesInicializar()
{
    m_api.setInicializada(false);
    TZUDaTEFAPIClass::DesInicializar();
}

// Opens a request and leaves the library's answer in m_ultimoRetorno; ContinuarFuncaoSiTef carries
// on from there. It refuses to start before the library is initialised or while an earlier request
// is open. The flag for the latter is released at the end of the dialogue and by
// FinalizarTransacao.
void TZUDaTEFAPIClassCliSiTef::IniciarFuncaoSiTef(int funcao, const Decimal& valor)
{
    TZUDaTEFAPI& f = *m_facade;
    if (!m_api.Inicializada())
        f.DoException(QStringLiteral("CliSiTEF não inicializado"));
    if (m_iniciouRequisicao)
        f.DoException(QStringLiteral("Requisição anterior não concluida"));
    QString cupom;
    QDateTime momento;
    // A payment takes the sale's identifier and time, so several payments of one sale share a
    // coupon. Other operations have no sale and get an identifier of their own from the clock,
    // down to the millisecond.
    if (OperacaoEmAndamento() == TZUDaTEFAPIMetodo::tefmtdPagamento) {
        cupom = f.RespostasTEF().IdentificadorTransacao();
        momento = f.RespostasTEF().DataHoraIdentificador();
    } else {
        momento = QDateTime::currentDateTime();
        cupom = momento.toString(QStringLiteral("yyMMddHHmmsszzz"));
    }
    if (f.DadosAutomacao.AutoAtendimento && !temNome(ParamAdicFuncao, QStringLiteral("ExibeMsgOperadorPinpad")))
        ParamAdicFuncao << QStringLiteral("ExibeMsgOperadorPinpad=1");
    QString paramAdic = juntarAparados(ParamAdicFuncao, QStringLiteral(";"));
    // The library is asked to hand over the QR code's text only if the application draws it. A
    // caller that already mentions this parameter keeps its own setting.
    if (!paramAdic.contains(QLatin1String("DevolveStringQRCode"))
        && f.ExibicaoQRCode == TZUDaTEFAPIExibicaoQRCode::qrapiExibirAplicacao) {
        if (!paramAdic.isEmpty())
            paramAdic += QLatin1Char(';');
        paramAdic += QStringLiteral("{DevolveStringQRCode=1;}");
    }
    // A new request may reuse the coupon of the one before, as a second payment of the same sale
    // does. Without this clearing, FinalizarFuncaoSiTef would take its confirmation for a repeat
    // and not send it.
    m_cuponsFinalizados.clear();
    m_interrompida = false;
    f.UltimaRespostaTEF().Clear();
    m_ultimoRetorno = m_api.IniciaFuncaoSiTefInterativo(
        funcao, valorBrasileiro(valor), cupom, momento.toString(QStringLiteral("yyyyMMdd")),
        momento.toString(QStringLiteral("HHmmss")), f.DadosTerminal.Operador, paramAdic);
    // Written after the response was cleared and the call made. The coupon and time must be the
    // very values the library got, because the confirmation sends them back and CarregarPendentes
    // compares both.
    gravaCampo(899, 102, cupom);
    gravaCampo(899, 106, momento.toString(QStringLiteral("yyyyMMddHHmmss")));
    // A start the library refused opened nothing that a confirmation would have to close.
    m_iniciouRequisicao = m_ultimoRetorno == 0 || m_ultimoRetorno == kContinuar;
    // Extra parameters serve a single request; left in place, they would go out with the next one
    // too.
    ParamAdicFuncao.clear();
    ParamAdicFinalizacao.clear();
}

// Runs a function from start to end and returns true only when the last code is 0. A start that
// answers 0 at once needs no dialogue. The 899 lines are completed even after a failure, but the
// amount is written on success alone.
bool TZUDaTEFAPIClassCliSiTef::ExecutarFuncaoSiTef(int funcao, const Decimal& valor)
{
    IniciarFuncaoSiTef(funcao, valor);
    if (m_ultimoRetorno == kContinuar)
        ContinuarFuncaoSiTef();
    TZUDaTEFResp& r = m_facade->UltimaRespostaTEF();
    gravaCampo(899, 110, QString::number(funcao));
    // A mark already set during the dialogue or by the temporary copy is respected. Otherwise
    // payments and cancellations need a confirmation and other operations do not.
    if (r.LeInformacao(899, 105).AsString().trimmed().isEmpty()) {
        const bool confirmar = OperacaoEmAndamento() == TZUDaTEFAPIMetodo::tefmtdPagamento
                               || OperacaoEmAndamento() == TZUDaTEFAPIMetodo::tefmtdCancelamento;
        gravaCampo(899, 105, confirmar ? QStringLiteral("True") : QStringLiteral("False"));
    }
    if (m_ultimoRetorno != 0)
        return false;
    // The amount is kept in whole cents: 12.34 becomes "1234".
    gravaCampo(899, 103, QString::number((valor * Decimal(100)).round(0, platform::RoundingMode::HalfUp).truncToInt64()));
    return true;
}

// Each turn sends the previous answer in the buffer, receives the next command and carries it out.
// The navigation value goes with the answer: 0 goes on, -1 cancels and 1 steps back. Handlers run
// inside the loop, so they can end it through AbortarTransacaoEmAndamento or by throwing.
void TZUDaTEFAPIClassCliSiTef::ContinuarFuncaoSiTef()
{
    TZUDaTEFAPI& f = *m_facade;
    m_iniciouRequisicao = true;
    QByteArray buffer(kTamanhoBuffer, '\0');
    int continuaNavegacao = 0;
    QString tituloMenu;
    bool lerQRCode = false;
    bool ocultar = false;
    // Shared by the normal and the failed exit. Prepared answers must go, or the next operation
    // would reply with this one's values; the request flag must drop, or no further function could
    // start.
    const auto fim = [&] {
        RespostasPorTipo.Clear();
        m_iniciouRequisicao = false;
        DoExibirMensagem(QString(), TZUDaTEFAPITela::telaTodas, -1);
    };
    using Tela = TZUDaTEFAPITela;
    using Op = TZUDaTEFAPIOperacaoAPI;
    try {
        while (m_ultimoRetorno == kContinuar) {
            int comando = 0, tipoCampo = 0;
            qint16 minimo = 0, maximo = 0;
            m_ultimoRetorno = m_api.ContinuaFuncaoSiTefInterativo(comando, tipoCampo, minimo, maximo, buffer,
                                                                  kTamanhoBuffer, continuaNavegacao, ocultar);
            // Both values belonged to the answer just delivered and must not be repeated with the
            // next one.
            continuaNavegacao = 0;
            ocultar = false;
            // The text ends at the first zero byte, which is why the buffer is zeroed before each
            // answer is copied in.
            QString texto = QString::fromLatin1(buffer.constData());
            while (!texto.isEmpty() && texto.back().isSpace())
                texto.chop(1);
            QString resposta;
            if (m_ultimoRetorno != kContinuar) {
                f.GravarLog(QStringLiteral("*** Finalizando ContinuaFuncaoSiTefInterativo: STS = ")
                            + QString::number(m_ultimoRetorno));
            } else {
                // An answer prepared for this field type, such as 505 for the instalments, spares
                // the question in the field commands below. The menu and yes/no commands replace
                // it with the user's choice.
                if (tipoCampo > 0)
                    resposta = RespostasPorTipo.ValueInfo(static_cast<quint16>(tipoCampo));
                const int ms = tipoCampo == 5005 ? 5000 : -1;
                switch (comando) {
                case 0:
                    // For these three field types the arrival itself is the information, so "True"
                    // is stored in place of the text.
                    if (tipoCampo == 15 || tipoCampo == 25 || tipoCampo == 29)
                        respSiTef().GravaInformacao(tipoCampo, QStringLiteral("True"));
                    else
                        respSiTef().GravaInformacao(tipoCampo, texto);
                    // The temporary copy is saved as soon as one of these fields arrives, not at
                    // the end, so a stop in the middle of the dialogue still leaves a trace on
                    // disk. Other fields here settle whether a confirmation is due: 56, 57 and 58
                    // say no, 110 says yes. After 107, messages for both screens also wait for the
                    // QR code reading.
                    if (tipoCampo == 1 || tipoCampo == 133 || tipoCampo == 952)
                        SalvarBackupTransacao();
                    else if (tipoCampo == 56 || tipoCampo == 57 || tipoCampo == 58)
                        gravaCampo(899, 105, QStringLiteral("False"));
                    else if (tipoCampo == 110)
                        gravaCampo(899, 105, QStringLiteral("True"));
                    else if (tipoCampo == 107)
                        lerQRCode = true;
                    break;
                case 1: DoExibirMensagem(texto, Tela::telaOperador, ms); break;
                case 2: DoExibirMensagem(texto, Tela::telaCliente, ms); break;
                case 3:
                    DoExibirMensagem(texto, Tela::telaTodas, ms);
                    if (lerQRCode && !DoEsperarOperacao(Op::opapiLeituraQRCode))
                        continuaNavegacao = -1;
                    break;
                // The title comes in a command before its menu, so it is held until command 21
                // uses it or command 14 clears it.
                case 4: tituloMenu = AjustarQuebrasDeLinha(texto); break;
                case 11: DoExibirMensagem(QString(), Tela::telaOperador, -1); break;
                case 12: DoExibirMensagem(QString(), Tela::telaCliente, -1); break;
                case 13: DoExibirMensagem(QString(), Tela::telaTodas, -1); break;
                case 14: tituloMenu.clear(); break;
                case 15: DoExibirMensagem(texto, Tela::telaCliente, -1); break;
                case 16: DoExibirMensagem(QString(), Tela::telaCliente, -1); break;
                case 20: resposta = DoPerguntarSimNao(texto); break;
                case 21: resposta = DoPerguntarMenu(tituloMenu, texto.split(QLatin1Char(';'))); break;
                case 22:
                    DoExibirMensagem(texto.isEmpty() ? QStringLiteral("PRESSIONE <ENTER>") : texto, Tela::telaOperador, 0);
                    break;
                case 23:
                    if (!DoEsperarOperacao(Op::opapiPinPad))
                        continuaNavegacao = -1;
                    break;
                case 30: case 31: case 34: case 35: case 41: {
                    // These field types count as secret whichever command asks for them: their
                    // answer is not stored, and the next library call is told so through ocultar.
                    const bool senha = tipoCampo == 500 || tipoCampo == 193 || tipoCampo == 194;
                    bool oculto = comando == 41 || senha;
                    // The user is asked only if no prepared answer exists. Commands 30 and 41
                    // accept any character, the others digits; 35 expects a bar code reader, and
                    // 34 an amount.
                    if (resposta.isEmpty()) {
                        TZUDaTEFAPIDefinicaoCampo d;
                        d.TituloPergunta = texto;
                        d.TamanhoMinimo = minimo;
                        d.TamanhoMaximo = maximo;
                        d.TipoCampo = tipoCampo;
                        d.TipoDeEntrada = (comando == 30 || comando == 41) ? TZUDaTEFAPITiposEntrada::tedTodos
                                                                           : TZUDaTEFAPITiposEntrada::tedNumerico;
                        d.TipoEntradaCodigoBarras = comando == 35 ? TZUDaTEFAPITipoBarras::tbLeitor
                                                                  : TZUDaTEFAPITipoBarras::tbQualquer;
                        d.OcultarDadosDigitados = comando == 41;
                        if (comando == 34)
                            d.MascaraDeCaptura = QStringLiteral("@@@@@@@@@,@@");
                        if (tipoCampo == 500) {
                            d.ValidacaoDado = TZUDaTEFAPIValidacaoDado::valdSenhaGerente;
                            d.OcultarDadosDigitados = true;
                        }
                        resposta = DoPerguntarCampo(d);
                    }
                    // A cancel or step back is not a value, so it is neither reformatted nor
                    // stored; it is turned into navigation after the switch.
                    if (!cancelamentoDoMenu(resposta)) {
                        // The amount is brought to two decimals with a comma before it is stored
                        // and sent: "12.5" becomes "12,50".
                        if (comando == 34)
                            resposta = valorDigitado(resposta);
                        // What was typed hidden (a password, a security code) is never kept.
                        if (!oculto)
                            respSiTef().GravaInformacao(tipoCampo, resposta);
                    }
                    ocultar = oculto;
                    break;
                }
                case 50: DoExibirQRCode(AjustarQuebrasDeLinha(texto)); break;
                case 51: DoExibirQRCode(QString()); break;
                case 52:
                    DoExibirMensagem(texto, Tela::telaCliente, -1);
                    if (!DoEsperarOperacao(Op::opapiLeituraQRCode))
                        continuaNavegacao = -1;
                    break;
                default: break;
                }
            }
            // The markers must not reach the library as typed text, so the answer is emptied and
            // only the navigation value carries them. An empty answer leaves alone the -1 that a
            // cancelled wait has set.
            if (resposta == QLatin1String("-1") || resposta == QLatin1String(":-1")) {
                continuaNavegacao = -1;
                resposta.clear();
            } else if (resposta == QLatin1String("-2") || resposta == QLatin1String(":-2")) {
                continuaNavegacao = 1;
                resposta.clear();
            } else if (!resposta.isEmpty()) {
                continuaNavegacao = 0;
            }
            const QByteArray bytes = resposta.toLatin1().left(kTamanhoBuffer - 1);
            // Zeroing the whole buffer first removes the library's longer text, whose tail would
            // otherwise follow a short answer.
            std::fill(buffer.begin(), buffer.end(), '\0');
            std::copy(bytes.begin(), bytes.end(), buffer.begin());
        }
    } catch (...) {
        // A handler may throw in the middle of the dialogue. The mark tells ConcluirOperacao not
        // to store the response as finished, and the exception goes on to the caller once the
        // state is cleaned.
        m_interrompida = true;
        fim();
        throw;
    }
    fim();
}

// Called from within the dialogue. The fields received so far are interpreted first, because the
// test below needs the number of receipt lines. Other operations without a receipt get no backup
// file name.
void TZUDaTEFAPIClassCliSiTef::SalvarBackupTransacao()
{
    InterpretarRespostaAPI();
    TZUDaTEFResp& r = m_facade->UltimaRespostaTEF();
    const bool pagamentoOuCancelamento = OperacaoEmAndamento() == TZUDaTEFAPIMetodo::tefmtdPagamento
                                         || OperacaoEmAndamento() == TZUDaTEFAPIMetodo::tefmtdCancelamento;
    if (pagamentoOuCancelamento || r.QtdLinhasComprovante > 0) {
        m_facade->RespostasTEF().prepararDiretorio();
        r.setArqBackup(ArquivoBackupTemporario());
        r.setCNFEnviado(false);
        // 999 marks a response whose dialogue has not finished. ExecutarFuncaoSiTef writes the
        // true function code under the same key when it ends, and CarregarPendentes looks for the
        // 999.
        gravaCampo(899, 110, QStringLiteral("999"));
        if (r.LeInformacao(899, 105).AsString().trimmed().isEmpty())
            gravaCampo(899, 105, pagamentoOuCancelamento ? QStringLiteral("True") : QStringLiteral("False"));
    }
    GravarCabecalhoResposta();
}

// Runs both during the dialogue and after it, so 10000 must not count as an error here. The choice
// of the reduced customer copy is set before ConteudoToProperty, in time for the fields to be read
// with it.
void TZUDaTEFAPIClassCliSiTef::InterpretarRespostaAPI()
{
    TZUDaTEFAPI& f = *m_facade;
    TZUDaTEFResp& r = f.UltimaRespostaTEF();
    f.GravarLog(QStringLiteral("TZUDaTEFAPIClassCliSiTef.InterpretarRespostaAPI"));
    f.GravarLog(r.Conteudo().texto());
    r.ViaClienteReduzida = f.DadosAutomacao.ImprimeViaClienteReduzida;
    r.ConteudoToProperty();
    if (m_ultimoRetorno != 0 && m_ultimoRetorno != kContinuar) {
        r.TextoEspecialOperador = TZUDaTEFCliSiTefAPI::TraduzirErroTransacao(m_ultimoRetorno);
        // The library ended the payment in error after its fields came: no approval to take; the
        // journal keeps it for the next start, which undoes it.
        if (r.Sucesso && OperacaoEmAndamento() == TZUDaTEFAPIMetodo::tefmtdPagamento && r.RecusaResposta.isEmpty())
            r.RecusaResposta = QStringLiteral("A transação terminou com erro depois dos seus dados (%1)").arg(r.TextoEspecialOperador);
    }
}

void TZUDaTEFAPIClassCliSiTef::ConcluirOperacao()
{
    // A dialogue that stopped half-way is neither stored as approved nor confirmed: its temporary
    // copy stays for the next start to settle.
    if (m_interrompida) {
        m_interrompida = false;
        return;
    }
    TZUDaTEFResp& r = m_facade->UltimaRespostaTEF();
    const QString temporario = ArquivoBackupTemporario();
    // The temporary path is taken off the response before the base class concludes, so that it
    // does not store the finished response under the temporary name.
    const bool tinhaTemporario = r.ArqBackup() == temporario;
    if (tinhaTemporario)
        r.setArqBackup(QString());
    TZUDaTEFAPIClass::ConcluirOperacao();
    // Removed only once the response is stored under its own name: a stop in between leaves the
    // transaction in the work folder.
    if (tinhaTemporario && QFile::exists(temporario))
        QFile::remove(temporario);
}

// Brings the local store in line with the library's own list: loads the work folder, drops settled
// temporary copies, asks for the pending transactions with function 130 and adds those not yet
// known. If the library cannot answer, the error is logged and the local responses remain.
void TZUDaTEFAPIClassCliSiTef::CarregarPendentes(TZUDaTEFAPIRespostas& respostas)
{
    TZUDaTEFAPI& f = *m_facade;
    respostas.CarregarRespostasDoDiretorioTrabalho();
    // Walks backwards because deleting an entry moves the later ones down. Both marks are
    // required: a temporary copy without "S" in 899-001 is still open and stays.
    for (int i = respostas.Count() - 1; i >= 0; --i) {
        TZUDaTEFResp& r = respostas.Items(i);
        if (r.LeInformacao(899, 1).AsString() == QLatin1String("S")
            && r.LeInformacao(899, 110).AsString() == QLatin1String("999"))
            respostas.ApagarRespostaTEF(i);
    }
    try {
        ExecutarFuncaoSiTef(130, Decimal());
    } catch (const EZUDaTEFErro& e) {
        f.GravarLog(QStringLiteral("CarregarPendentes: ") + e.mensagem());
        m_iniciouRequisicao = false;
        return;
    }
    // A listing opens nothing to confirm.
    m_iniciouRequisicao = false;
    TZUDaTEFResp& u = f.UltimaRespostaTEF();
    // Field 210 gives zero when nothing is pending, also when it is absent or empty.
    if (u.LeInformacao(210, 0).AsInteger() == 0)
        return;
    struct Pendente {
        QString cupom, numero, dataHora;
        Decimal valor;
    };
    QList<Pendente> pendentes;
    // The entries are numbered from 1 by their sequence, and the first empty coupon ends the list.
    // They are all copied out before the store is changed.
    for (int i = 1;; ++i) {
        const QString cupom = u.LeInformacao(160, i).AsString().trimmed();
        if (cupom.isEmpty())
            break;
        Pendente p;
        p.cupom = cupom;
        p.numero = u.LeInformacao(161, i).AsString();
        const QString data = u.LeInformacao(163, i).AsString();
        const QString hora = u.LeInformacao(164, i).AsString();
        // Date and time are put together without a separator to be compared with 899-106, which
        // IniciarFuncaoSiTef writes as year to second, for instance "20240131142530".
        p.dataHora = QString(data + hora).trimmed();
        p.valor = u.LeInformacao(1319, i).AsFloat();
        pendentes << p;
    }
    for (const Pendente& p : pendentes) {
        bool conhecida = false;
        for (int j = 0; j < respostas.Count() && !conhecida; ++j) {
            TZUDaTEFResp& r = respostas.Items(j);
            // The time is compared as well, because the coupon alone may be shared by several
            // payments of a sale.
            conhecida = r.LeInformacao(899, 102).AsString() == p.cupom && r.LeInformacao(899, 106).AsString() == p.dataHora;
        }
        if (conhecida)
            continue;
        TZUDaTEFRespCliSiTef nova;
        TZUDaTEFArquivo& c = nova.Conteudo();
        // Builds a response from the little the list offers, with the same 899 lines a normal
        // transaction has, so that the usual confirmation code can treat it alike. "True" in
        // 899-105 makes FinalizarTransacao send the outcome.
        c.GravaInformacao(899, 100, QStringLiteral("CRT"));
        c.GravaInformacao(899, 102, p.cupom);
        c.GravaInformacao(899, 500, p.numero);
        c.GravaInformacao(899, 106, p.dataHora);
        c.GravaInformacao(899, 105, QStringLiteral("True"));
        c.GravaInformacao(105, 0, p.dataHora);
        c.GravaInformacao(899, 103, QString::number((p.valor * Decimal(100)).round(0).truncToInt64()));
        c.GravaInformacao(899, 110, QStringLiteral("130"));
        nova.ConteudoToProperty();
        // Set after ConteudoToProperty so that the reading cannot replace them. With the NSU
        // cleared below, FinalizarTransacao searches by this code and compares it with
        // DocumentoVinculado, so both must hold the coupon.
        nova.Finalizacao = p.cupom;
        nova.DocumentoVinculado = p.cupom;
        const int indice = respostas.AdicionarRespostaTEF(nova);
        // The last changes are made on the entry inside the store, and only then is it written to
        // disk.
        TZUDaTEFResp& guardada = respostas.Items(indice);
        guardada.NSU.clear();
        guardada.setCNFEnviado(false);
        guardada.Confirmar = true;
        respostas.GravarRespostaTEF(guardada);
    }
}

// Chooses the function, builds the list of codes sent with it and prepares answers for the
// instalments and the date, then runs the dialogue. An amount of zero or less is refused before
// the library is involved.
bool TZUDaTEFAPIClassCliSiTef::EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                                                const TZUDaTEFTiposCartao& cartoesAceitos,
                                                TZUDaTEFModalidadeFinanciamento financiamento, quint8 parcelas,
                                                const QDateTime& dataPreDatado, const QString& dadosAdicionais)
{
    VerificarIdentificadorVenda();
    if (valorPagto <= Decimal())
        m_facade->DoException(QStringLiteral("Valor do Pagamento inválido"));
    using M = TZUDaTEFModalidadePagamento;
    using T = TZUDaTEFTipoCartao;
    // The payment form decides before the card types. An empty set, or one with both credit and
    // debit, gives the general function 0. Otherwise the first match in this order counts, so
    // debit with voucher gives 2; a set that matches nothing also stays at 0.
    int funcao = 0;
    if (modalidade == M::tefmpDinheiro)
        funcao = 0;
    else if (modalidade == M::tefmpCheque)
        funcao = 1;
    else if (modalidade == M::tefmpCarteiraVirtual)
        funcao = 122;
    else if (cartoesAceitos.isEmpty() || (cartoesAceitos.contains(T::teftcCredito) && cartoesAceitos.contains(T::teftcDebito)))
        funcao = 0;
    else if (cartoesAceitos.contains(T::teftcDebito))
        funcao = 2;
    else if (cartoesAceitos.contains(T::teftcCredito))
        funcao = 3;
    else if (cartoesAceitos.contains(T::teftcVoucher))
        funcao = 5;
    else if (cartoesAceitos.contains(T::teftcFrota))
        funcao = 7;
    else if (cartoesAceitos.contains(T::teftcPrivateLabel))
        funcao = 15;

    QStringList partes;
    if (!dadosAdicionais.trimmed().isEmpty())
        partes << dadosAdicionais.trimmed();
    const QString funcaoLinhas = juntarAparados(ParamAdicFuncao, QStringLiteral(";"));
    if (!funcaoLinhas.isEmpty())
        partes << funcaoLinhas;
    // Codes given by the caller or already in ParamAdicFuncao replace the default list below as a
    // whole; the two are not mixed.
    QString lista = tiraBordas(partes.join(QLatin1Char(';')));
    if (lista.isEmpty()) {
        QStringList l;
        if (funcao != 0 && funcao != 1)
            l << QStringLiteral("10");
        if (funcao == 2)
            l << QStringLiteral("19;3003;3024;3031");
        if (funcao == 3)
            l << QStringLiteral("36;3004;3049;3052;3053;3480");
        using Fi = TZUDaTEFModalidadeFinanciamento;
        switch (financiamento) {
        case Fi::tefmfAVista:
            l << QStringLiteral("18;35;44") << QStringLiteral("17;45") << QStringLiteral("28;3988") << QStringLiteral("27;3988");
            if (funcao == 0)
                l << QStringLiteral("19;3003;3024;3031") << QStringLiteral("36;3004;3049;3052;3053;3480");
            break;
        case Fi::tefmfParceladoEmissor:
            l << QStringLiteral("16;24;26;34") << QStringLiteral("17;45") << QStringLiteral("27;3988");
            break;
        case Fi::tefmfParceladoEstabelecimento:
            l << QStringLiteral("16;24;26;34") << QStringLiteral("17;45") << QStringLiteral("28;3988");
            break;
        case Fi::tefmfPredatado:
            l << QStringLiteral("16;24;26;34") << QStringLiteral("28;3988") << QStringLiteral("27;3988");
            break;
        default: break;
        }
        lista = l.join(QLatin1Char(';'));
    }
    if (!lista.isEmpty()) {
        // The set removes duplicates and sorts. Credit paid at once collects 3988 twice and
        // becomes "[10;17;18;27;28;35;36;44;45;3004;3049;3052;3053;3480;3988]". Items that are not
        // numbers, and zeros, are left out; if no code remains, ParamAdicFuncao is not touched.
        std::set<qint64> codigos;
        for (const QString& item : lista.split(QLatin1Char(';'))) {
            bool ok = false;
            const qint64 n = item.trimmed().toLongLong(&ok);
            if (ok && n != 0)
                codigos.insert(n);
        }
        if (!codigos.empty()) {
            QStringList nums;
            for (qint64 n : codigos)
                nums << QString::number(n);
            ParamAdicFuncao = QStringList{QLatin1Char('[') + nums.join(QLatin1Char(';')) + QLatin1Char(']')};
        }
    }
    // Prepared answers for fields 505 and 506, used if the library asks for them and cleared when
    // the dialogue ends. Zero instalments or an invalid date leaves the question to the user.
    if (parcelas != 0)
        RespostasPorTipo.setValueInfo(505, QString::number(parcelas));
    if (dataPreDatado.isValid())
        RespostasPorTipo.setValueInfo(506, dataPreDatado.toString(QStringLiteral("ddMMyyyy")));
    return ExecutarFuncaoSiTef(funcao, valorPagto);
}

bool TZUDaTEFAPIClassCliSiTef::EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm)
{
    using O = TZUDaTEFOperacao;
    // Starts at -1 because 0 is a valid code, the one for a payment; what is still negative after
    // the switch is unsupported and raises an exception.
    int codigo = -1;
    switch (operacaoAdm) {
    case O::tefopPagamento: codigo = 0; break;
    case O::tefopAdministrativo: codigo = 110; break;
    case O::tefopTesteComunicacao: case O::tefopVersao: codigo = 111; break;
    case O::tefopReimpressao: codigo = 112; break;
    case O::tefopPreAutorizacao: codigo = 115; break;
    case O::tefopCancelamento: codigo = 200; break;
    case O::tefopPagamentoConta: codigo = 310; break;
    case O::tefopPrePago: codigo = 314; break;
    case O::tefopConsultaSaldo: codigo = 600; break;
    case O::tefopConsultaCheque: codigo = 1; break;
    case O::tefopFechamento: codigo = 999; break;
    default: break;
    }
    if (codigo < 0)
        m_facade->DoException(QStringLiteral("Função Administrativa: %1 não suportada por: %2").arg(nomeEnum(operacaoAdm), NomeClasse()));
    return EfetuarAdministrativa(QString::number(codigo));
}

bool TZUDaTEFAPIClassCliSiTef::EfetuarAdministrativa(const QString& codOperacaoAdm)
{
    bool ok = false;
    int codigo = codOperacaoAdm.trimmed().toInt(&ok);
    // Text that is not a number falls back to 110, the same code the general administrative
    // operation uses.
    if (!ok)
        codigo = 110;
    return ExecutarFuncaoSiTef(codigo, Decimal());
}

// Prepares the answers the library will ask for: the amount under two field types, the date as
// day, month and year, and the NSU. The first two characters of the finalisation code choose the
// function: "01" gives 211 and "02" gives 210. Any other or empty code uses OperacaoCancelamento.
bool TZUDaTEFAPIClassCliSiTef::CancelarTransacao(const QString& nsu, const QString&, const QDateTime& dataHoraTransacao,
                                                 const Decimal& valor, const QString& codigoFinalizacao, const QString&)
{
    const QString v = valor.toFixed(2, QLatin1Char(','));
    RespostasPorTipo.setValueInfo(146, v);
    RespostasPorTipo.setValueInfo(147, v);
    RespostasPorTipo.setValueInfo(515, dataHoraTransacao.toString(QStringLiteral("ddMMyyyy")));
    RespostasPorTipo.setValueInfo(516, nsu);
    int funcao = OperacaoCancelamento;
    if (!codigoFinalizacao.isEmpty()) {
        const int tipo = codigoFinalizacao.left(2).toInt();
        if (tipo == 1)
            funcao = 211;
        else if (tipo == 2)
            funcao = 210;
    }
    return ExecutarFuncaoSiTef(funcao, valor);
}

// Finds the transaction to recover its coupon, time and confirmation mark, then sends the outcome.
// The request flag is released even if nothing had to be sent.
void TZUDaTEFAPIClassCliSiTef::FinalizarTransacao(const QString& rede, const QString& nsu,
                                                  const QString& codigoFinalizacao, TZUDaTEFStatusTransacao status)
{
    const bool confirma = statusConfirma(status);
    TZUDaTEFAPIRespostas& lista = m_facade->RespostasTEF();
    QString cupom;
    QDateTime momento;
    bool enviar = true;
    QString linhaIndividual;
    // Only "True" in 899-105 leads to a message to the library. A missing time yields an invalid
    // date, which FinalizarFuncaoSiTef replaces.
    const auto leDe = [&](TZUDaTEFResp& r) {
        cupom = r.DocumentoVinculado;
        momento = QDateTime::fromString(r.LeInformacao(899, 106).AsString().trimmed(), QStringLiteral("yyyyMMddHHmmss"));
        enviar = r.LeInformacao(899, 105).AsString() == QLatin1String("True");
    };
    // Without an NSU the finalisation code is itself the coupon. It is sent even if no stored
    // response matches, with the store's own time in that case.
    if (nsu.isEmpty() && !codigoFinalizacao.isEmpty()) {
        cupom = codigoFinalizacao;
        for (int i = 0; i < lista.Count(); ++i)
            if (lista.Items(i).DocumentoVinculado == codigoFinalizacao) {
                leDe(lista.Items(i));
                break;
            }
    } else {
        const int i = lista.AcharTransacao(rede, nsu, codigoFinalizacao);
        if (i >= 0) {
            TZUDaTEFResp& r = lista.Items(i);
            leDe(r);
            if (FinalizarTransacaoIndividual) {
                // Names the one payment to settle when a coupon has several. The line is removed
                // after the call so that it does not affect the next payment.
                linhaIndividual = QStringLiteral("{NumeroPagamentoCupom=") + QString::number(r.IdPagamento) + QLatin1Char('}');
                ParamAdicFinalizacao << linhaIndividual;
            }
        } else if (TZUDaTEFResp& u = m_facade->UltimaRespostaTEF(); !nsu.isEmpty() && u.NSU == nsu && u.Rede == rede) {
            // One that was never stored (refused when read, settled from its journal) by its own coupon.
            leDe(u);
        }
    }
    if (enviar)
        FinalizarFuncaoSiTef(confirma, cupom, momento);
    if (!linhaIndividual.isEmpty())
        ParamAdicFinalizacao.removeOne(linhaIndividual);
    m_iniciouRequisicao = false;
}

// Without individual settlement one message closes the whole coupon, so a repeat for the same
// coupon is skipped until a new function starts. The list is split before the search, which keeps
// coupon "12" from matching "123". With individual settlement each payment sends its own message.
void TZUDaTEFAPIClassCliSiTef::FinalizarFuncaoSiTef(bool confirma, const QString& documentoVinculado, QDateTime dataHora)
{
    TZUDaTEFAPIRespostas& lista = m_facade->RespostasTEF();
    const QString cupom = documentoVinculado.isEmpty() ? lista.IdentificadorTransacao() : documentoVinculado;
    if (!dataHora.isValid())
        dataHora = lista.DataHoraIdentificador();
    if (!FinalizarTransacaoIndividual) {
        if (m_cuponsFinalizados.split(QLatin1Char('|'), Qt::SkipEmptyParts).contains(cupom))
            return;
        m_cuponsFinalizados += cupom + QLatin1Char('|');
    }
    // The extra parameters are joined without a separator, as the payment line built above already
    // carries its own braces.
    m_api.FinalizaFuncaoSiTefInterativo(confirma ? 1 : 0, cupom, dataHora.toString(QStringLiteral("yyyyMMdd")),
                                        dataHora.toString(QStringLiteral("HHmmss")),
                                        juntarAparados(ParamAdicFinalizacao, QString()));
}

void TZUDaTEFAPIClassCliSiTef::ResolverTransacaoPendente(TZUDaTEFStatusTransacao status)
{
    TZUDaTEFResp& u = m_facade->UltimaRespostaTEF();
    // Copied before the call because u refers to the facade's live response. The coupon shown to
    // the operator falls back to the finalisation code.
    const QString rede = u.Rede, nsu = u.NSU, fin = u.Finalizacao;
    const QString documento = u.DocumentoVinculado.trimmed().isEmpty() ? u.Finalizacao : u.DocumentoVinculado.trimmed();
    FinalizarTransacao(rede, nsu, fin, status);
    if (statusConfirma(status))
        DoExibirMensagem(QStringLiteral("Transação T.E.F. realizada com sucesso.\r\nPara reimpressão, favor solicitar o "
                                        "último cupom.\r\n%1\r\nNo caso da Cielo, utilize apenas os 6 últimos dígitos")
                             .arg(documento),
                         TZUDaTEFAPITela::telaOperador, 0);
    else
        DoExibirMensagem(QStringLiteral("Transação T.E.F. não efetuada."), TZUDaTEFAPITela::telaOperador, 0);
}

void TZUDaTEFAPIClassCliSiTef::AbortarTransacaoEmAndamento()
{
    // Any value other than 10000 ends the loop at its next test. When a handler calls this during
    // the dialogue, the library is not called again and ExecutarFuncaoSiTef returns false.
    m_ultimoRetorno = -10000;
}

void TZUDaTEFAPIClassCliSiTef::ExibirMensagemPinPad(const QString& msgPinPad)
{
    m_api.EscreveMensagemPinPad(FormatarMensagemPinPad(msgPinPad));
}

// The result says whether a pin pad is there: 1 for yes, 0 for no.
quint8 TZUDaTEFAPIClassCliSiTef::VerificarPresencaPinPad()
{
    return m_api.VerificaPresencaPinPad() ? 1 : 0;
}

QString TZUDaTEFAPIClassCliSiTef::VersaoAPI()
{
    QString v1, v2;
    VerificarErroTransacao(m_api.ObtemVersao(v1, v2));
    return v1;
}

// Runs function 789 with its questions answered in advance and returns field 2971 unescaped, or an
// empty text if the function fails. Card numbers are refused outright.
QString TZUDaTEFAPIClassCliSiTef::ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int timeOut, qint16 minLen,
                                                  qint16 maxLen)
{
    if (tipoDado == TZUDaTEFAPIDadoPinPad::dpNumeroCartao)
        m_facade->DoException(QStringLiteral("Captura Tipo: %1 não suportada por: %2").arg(nomeEnum(tipoDado), NomeClasse()));
    // The library's code is the enum's position plus one in upper-case hexadecimal: position 9
    // gives "A".
    const QString codigo = QString::number(static_cast<int>(tipoDado) + 1, 16).toUpper();
    // Limits left at zero on both sides are replaced by the usual ones for this kind of data.
    if (minLen == 0 && maxLen == 0)
        LimitesDadoPinPad(tipoDado, minLen, maxLen);
    int espera = timeOut;
    // A wait above 1000 is taken as milliseconds and brought to seconds: 30000 becomes 30, while
    // 60 stays 60.
    if (espera > 1000)
        espera /= 1000;
    else if (espera > 100)
        espera /= 100;
    RespostasPorTipo.setValueInfo(2967, codigo);
    RespostasPorTipo.setValueInfo(2968, QString::number(minLen));
    RespostasPorTipo.setValueInfo(2969, QString::number(maxLen));
    RespostasPorTipo.setValueInfo(2970, QString::number(espera));
    if (!ExecutarFuncaoSiTef(789, Decimal()))
        return {};
    return DesescaparSiTef(m_facade->UltimaRespostaTEF().LeInformacao(2971, 0).AsString());
}

void TZUDaTEFAPIClassCliSiTef::VerificarErroTransacao(int sts)
{
    m_facade->DoException(TZUDaTEFCliSiTefAPI::TraduzirErroTransacao(sts));
}

void TZUDaTEFAPIClassCliSiTef::DoExibirMensagem(const QString& texto, TZUDaTEFAPITela tela, int milissegundos)
{
    if (m_facade->QuandoExibirMensagem)
        m_facade->QuandoExibirMensagem(AjustarQuebrasDeLinha(texto), tela, milissegundos);
}

// Returns false only if the handler asks to cancel; without a handler the dialogue simply goes on.
bool TZUDaTEFAPIClassCliSiTef::DoEsperarOperacao(TZUDaTEFAPIOperacaoAPI operacao)
{
    if (!m_facade->QuandoEsperarOperacao)
        return true;
    bool cancelar = false;
    m_facade->QuandoEsperarOperacao(operacao, cancelar);
    return !cancelar;
}

// Returns the part of the chosen option before the colon, so "2:Debito" gives "2". The choice
// starts at -1, which means a handler that sets nothing cancels; -2 steps back. Another index
// outside the list, or no handler, gives an empty answer.
QString TZUDaTEFAPIClassCliSiTef::DoPerguntarMenu(const QString& titulo, const QStringList& opcoes)
{
    if (!m_facade->QuandoPerguntarMenu)
        return {};
    int item = -1;
    m_facade->QuandoPerguntarMenu(titulo, opcoes, item);
    if (item >= 0 && item < opcoes.size()) {
        const QString& o = opcoes.at(item);
        const int p = o.indexOf(QLatin1Char(':'));
        return p < 0 ? o : o.left(p);
    }
    if (item == -1)
        return QStringLiteral(":-1");
    if (item == -2)
        return QStringLiteral(":-2");
    return {};
}

QString TZUDaTEFAPIClassCliSiTef::DoPerguntarSimNao(const QString& titulo)
{
    // With nobody to ask, the answer is "1", which is the NO of the two options below.
    if (!m_facade->QuandoPerguntarMenu)
        return QStringLiteral("1");
    return DoPerguntarMenu(titulo.trimmed().isEmpty() ? QStringLiteral("CONFIRMA ?") : titulo,
                           {QStringLiteral("0:SIM"), QStringLiteral("1:NÃO")});
}

// A cancelled question gives ":-1", which ContinuarFuncaoSiTef turns into a cancel; without a
// handler the answer is empty.
QString TZUDaTEFAPIClassCliSiTef::DoPerguntarCampo(const TZUDaTEFAPIDefinicaoCampo& definicao)
{
    if (!m_facade->QuandoPerguntarCampo)
        return {};
    QString resposta;
    bool validado = true, cancelado = false;
    const TZUDaTEFAPIDefinicaoCampo copia = definicao;
    m_facade->QuandoPerguntarCampo(copia, resposta, validado, cancelado);
    return cancelado ? QStringLiteral(":-1") : resposta;
}

// An empty text is passed on as well: command 51 uses it to take the code off the screen.
void TZUDaTEFAPIClassCliSiTef::DoExibirQRCode(const QString& dados)
{
    m_facade->GravarLog(QStringLiteral("TZUDaTEFAPIClassCliSiTef.DoExibirQRCode( ") + dados + QStringLiteral(" )"));
    if (m_facade->QuandoExibirQRCode)
        m_facade->QuandoExibirQRCode(dados);
}

} // namespace kiv::payments::tef::clisitef
