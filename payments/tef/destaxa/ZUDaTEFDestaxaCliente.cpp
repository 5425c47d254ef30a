#include "payments/tef/destaxa/ZUDaTEFDestaxaCliente.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>

namespace kiv::payments::tef::destaxa {

namespace {

using CR = TZUDaTEFDestaxaColetaRetorno;
using RR = TZUDaTEFDestaxaRetornoResposta;
using RQ = TZUDaTEFDestaxaRetornoRequisicao;
using SV = TZUDaTEFDestaxaServico;

// The error codes the service's messages and the reconnect rule speak of.
constexpr int kErroConexaoReiniciada = 10054;
constexpr int kErroNaoConectado = 10057;
constexpr int kErroTempoEsgotado = 10060;
constexpr int kErroRecusada = 10061;
constexpr int kErroHostDesconhecido = 11001;
constexpr int kErroEndereco = 10049;
constexpr int kErroMensagemLonga = 10040;  // the socket layer's "message too long"
// The longest message the service sends (the receipts included); more without its terminator ends
// the exchange.
constexpr qsizetype kMaximoMensagem = 1024 * 1024;
constexpr int kTempoConexao = 5000;
// A service that keeps refusing the corrected number would otherwise be asked for ever.
constexpr int kMaxReenviosSequencial = 10;

int codigoDe(QAbstractSocket::SocketError e)
{
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: return kErroRecusada;
    case QAbstractSocket::RemoteHostClosedError: return kErroConexaoReiniciada;
    case QAbstractSocket::HostNotFoundError: return kErroHostDesconhecido;
    case QAbstractSocket::SocketTimeoutError: return kErroTempoEsgotado;
    default: return 10000 + static_cast<int>(e) + 100;
    }
}

// The texts the service's messages show for the codes above.
QString descricaoDe(int codigo, const QTcpSocket& s)
{
    switch (codigo) {
    case kErroConexaoReiniciada: return QStringLiteral("Connection reset by peer");
    case kErroNaoConectado: return QStringLiteral("Socket is not connected");
    case kErroTempoEsgotado: return QStringLiteral("Connection timed out");
    case kErroRecusada: return QStringLiteral("Connection refused");
    default: return s.errorString();
    }
}

} // namespace

// ---- socket ----

TZUDaTEFDestaxaSocket::TZUDaTEFDestaxaSocket(TZUDaTEFDestaxaClient* aOwner)
    : m_owner(aOwner), m_socket(std::make_unique<QTcpSocket>())
{
}

TZUDaTEFDestaxaSocket::~TZUDaTEFDestaxaSocket() = default;

QString TZUDaTEFDestaxaSocket::LastErrorDesc() const
{
    return m_ultimoErro == 0 ? QStringLiteral("OK") : m_ultimaDescricao;
}

int TZUDaTEFDestaxaSocket::Conectar()
{
    m_socket->abort();
    m_buffer.clear();
    bool ok = false;
    const quint16 porta = m_owner->Porta.trimmed().toUShort(&ok);
    if (!ok || m_owner->EnderecoIP.trimmed().isEmpty()) {
        m_ultimoErro = kErroEndereco;
        m_ultimaDescricao = QStringLiteral("Endereço ou porta inválidos");
    } else {
        m_socket->connectToHost(m_owner->EnderecoIP.trimmed(), porta);
        if (m_socket->waitForConnected(kTempoConexao)) {
            m_ultimoErro = 0;
        } else {
            m_ultimoErro = codigoDe(m_socket->error());
            m_ultimaDescricao = descricaoDe(m_ultimoErro, *m_socket);
            m_socket->abort();
        }
    }
    m_owner->GravarLog(QStringLiteral("TZUDaTEFDestaxaSocket.Conectar - Result: %1").arg(m_ultimoErro));
    return m_ultimoErro;
}

int TZUDaTEFDestaxaSocket::Desconectar()
{
    m_socket->abort();
    m_buffer.clear();
    m_ultimoErro = 0;
    m_owner->GravarLog(QStringLiteral("TZUDaTEFDestaxaSocket.Desconectar - Result: %1").arg(m_ultimoErro));
    return m_ultimoErro;
}

void TZUDaTEFDestaxaSocket::Reconectar()
{
    m_owner->GravarLog(QStringLiteral("TZUDaTEFDestaxaSocket - Reconectando..."));
    Desconectar();
    m_owner->pausar(1000);
    Conectar();
}

void TZUDaTEFDestaxaSocket::Transmitir(const QByteArray& mensagem, bool oculto)
{
    m_owner->GravarLog(QStringLiteral("TZUDaTEFDestaxaSocket.Transmitir - TX: \r\n") + mensagemParaLog(mensagem, oculto));
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        m_ultimoErro = kErroNaoConectado;
        m_ultimaDescricao = QStringLiteral("Socket is not connected");
    } else if (m_socket->write(mensagem) != mensagem.size() || !m_socket->waitForBytesWritten(kTempoConexao)) {
        m_ultimoErro = codigoDe(m_socket->error());
        m_ultimaDescricao = descricaoDe(m_ultimoErro, *m_socket);
    } else {
        m_ultimoErro = 0;
    }
    m_owner->pausar(100);
    m_owner->GravarLog(QStringLiteral(" - Transmitido ") + LastErrorDesc());
    if (m_ultimoErro != 0)
        throw EZUDaTEFDestaxaErro(QStringLiteral("Erro de Conexão com o Servidor\r\nEndereço: %1\r\nPorta: %2\r\nErro: %3-%4")
                                      .arg(m_owner->EnderecoIP, m_owner->Porta)
                                      .arg(m_ultimoErro)
                                      .arg(LastErrorDesc()));
}

void TZUDaTEFDestaxaSocket::enviar(const QByteArray& mensagem, bool oculto)
{
    try {
        Transmitir(mensagem, oculto);
    } catch (const EZUDaTEFDestaxaErro&) {
        if (m_ultimoErro != kErroConexaoReiniciada && m_ultimoErro != kErroNaoConectado)
            throw;
        Reconectar();
        Transmitir(mensagem, oculto);
    }
}

int TZUDaTEFDestaxaSocket::receber(QByteArray& texto)
{
    texto.clear();
    const QByteArray& fim = m_owner->Terminador;
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        m_buffer += m_socket->readAll();
        const qsizetype i = fim.isEmpty() ? -1 : m_buffer.indexOf(fim);
        if (i >= 0) {
            texto = m_buffer.left(i);
            m_buffer.remove(0, i + fim.size());
            m_ultimoErro = 0;
            return 0;
        }
        if (m_buffer.size() > kMaximoMensagem) {
            m_buffer.clear();
            m_socket->abort();
            m_ultimoErro = kErroMensagemLonga;
            m_ultimaDescricao = QStringLiteral("Mensagem maior que %1 bytes sem o terminador").arg(kMaximoMensagem);
            return m_ultimoErro;
        }
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            m_ultimoErro = kErroConexaoReiniciada;
            m_ultimaDescricao = QStringLiteral("Connection reset by peer");
            return m_ultimoErro;
        }
        const qint64 resta = m_owner->TimeOut - relogio.elapsed();
        if (resta <= 0 || !m_socket->waitForReadyRead(int(resta))) {
            if (resta > 0 && m_socket->error() != QAbstractSocket::SocketTimeoutError) {
                m_buffer += m_socket->readAll();
                if (m_buffer.contains(fim))
                    continue;
                m_ultimoErro = codigoDe(m_socket->error());
                m_ultimaDescricao = descricaoDe(m_ultimoErro, *m_socket);
                return m_ultimoErro;
            }
            m_ultimoErro = kErroTempoEsgotado;
            m_ultimaDescricao = QStringLiteral("Connection timed out");
            return m_ultimoErro;
        }
    }
}

void TZUDaTEFDestaxaSocket::erroRecepcao(int erro)
{
    RecepcaoInterrompida = true;
    throw EZUDaTEFDestaxaErro(QStringLiteral("Erro ao Receber resposta do V&SPague\r\nEndereço: %1\r\nPorta: %2\r\nErro: %3-%4")
                                  .arg(m_owner->EnderecoIP, m_owner->Porta)
                                  .arg(erro)
                                  .arg(LastErrorDesc()));
}

void TZUDaTEFDestaxaSocket::TratarErro(int erro)
{
    m_owner->GravarLog(QStringLiteral("TZUDaTEFDestaxaSocket.TratarErro: %1 - %2").arg(erro).arg(LastErrorDesc()));
    if (erro != kErroTempoEsgotado)
        erroRecepcao(erro);
}

void TZUDaTEFDestaxaSocket::TratarErroColeta(int erro)
{
    m_owner->GravarLog(QStringLiteral("TratarErroColeta: %1 - %2").arg(erro).arg(LastErrorDesc()));
    if (erro != kErroTempoEsgotado)
        erroRecepcao(erro);
    bool cancelar = false;
    if (m_owner->OnAguardarResposta)
        m_owner->OnAguardarResposta(TZUDaTEFAPIOperacaoAPI::opapiFluxoAPI, cancelar);
    if (!cancelar)
        return;
    m_owner->GravarLog(QStringLiteral(" - Transação Cancelada pelo Usuário"));
    const int passo = m_coletaRequisicao.automacao_coleta_sequencial;
    m_coletaRequisicao.Clear();
    m_coletaRequisicao.automacao_coleta_sequencial = passo + 1;
    m_coletaRequisicao.automacao_coleta_retorno = CR::dcrCancelarProcedimento;
    ExecutarColeta(false);
}

void TZUDaTEFDestaxaSocket::ExecutarTransacao()
{
    m_resposta.Clear();
    m_coletaResposta.Clear();
    m_coletaRequisicao.Clear();
    enviar(m_requisicao.AsString(), false);
    AguardarResposta();
}

void TZUDaTEFDestaxaSocket::AguardarResposta()
{
    // Only a reply or an error other than the time-out ends the wait.
    for (;;) {
        m_owner->GravarLog(QStringLiteral("TZUDaTEFDestaxaSocket - Aguardando Resposta..."));
        QByteArray texto;
        const int erro = receber(texto);
        m_owner->GravarLog(QStringLiteral("TZUDaTEFDestaxaSocket.Resposta - RX: \r\n") + mensagemParaLog(texto));
        if (erro != 0)
            TratarErro(erro);
        m_resposta.setAsString(texto);
        if (m_requisicao.servico == SV::dxsFinalizar && m_resposta.servico != SV::dxsFinalizar)
            continue;
        if (m_resposta.automacao_coleta_sequencial > 0)
            m_coletaResposta.setAsString(texto);
        if (OnQuandoReceberResposta)
            OnQuandoReceberResposta(texto);
        if (erro == 0)
            return;
    }
}

void TZUDaTEFDestaxaSocket::ExecutarColeta(bool aguardarResposta)
{
    // What the operator typed for a hidden field stays out of the log.
    const bool oculto = m_coletaResposta.automacao_coleta_tipo == TZUDaTEFDestaxaColetaTipo::dctNaoExibivel;
    m_coletaResposta.Clear();
    m_owner->pausar(100);
    enviar(m_coletaRequisicao.AsString(), oculto);
    if (!aguardarResposta)
        return;
    for (;;) {
        m_owner->GravarLog(QStringLiteral("TZUDaTEFDestaxaSocket - Aguardando Resposta..."));
        QByteArray texto;
        const int erro = receber(texto);
        m_owner->GravarLog(QStringLiteral("TZUDaTEFDestaxaSocket.Resposta - RX: \r\n") + mensagemParaLog(texto));
        if (erro == 0) {
            m_coletaResposta.setAsString(texto);
            if (m_coletaResposta.automacao_coleta_sequencial <= 0)
                m_resposta.setAsString(texto);
            return;
        }
        TratarErroColeta(erro);
    }
}

bool TZUDaTEFDestaxaSocket::Iniciar(int aSequencial)
{
    if (m_emTransacao)
        return false;
    m_requisicao.Clear();
    m_requisicao.sequencial = aSequencial;
    m_requisicao.servico = SV::dxsIniciar;
    m_requisicao.retorno = RQ::drqExecutarServico;
    m_requisicao.loja = m_owner->Loja;
    m_requisicao.terminal = m_owner->Terminal;
    m_requisicao.aplicacao = m_owner->Aplicacao;
    m_requisicao.versao = m_owner->AplicacaoVersao;
    m_requisicao.setAplicacao_tela(m_owner->AplicacaoTela);
    m_requisicao.estabelecimento = m_owner->Estabelecimento;
    bool ok = false;
    try {
        ExecutarTransacao();
        ok = m_resposta.retorno == RR::drsSucessoSemConfirmacao && m_resposta.servico == m_requisicao.servico;
    } catch (...) {
        m_emTransacao = true;
        m_requisicao.Clear();
        throw;
    }
    m_emTransacao = true;
    m_requisicao.Clear();
    return ok;
}

bool TZUDaTEFDestaxaSocket::Finalizar()
{
    if (!m_emTransacao)
        return false;
    m_requisicao.Clear();
    m_resposta.Clear();
    m_coletaRequisicao.Clear();
    m_coletaResposta.Clear();
    m_requisicao.retorno = RQ::drqExecutarServico;
    m_requisicao.servico = SV::dxsFinalizar;
    try {
        ExecutarTransacao();
    } catch (...) {
        m_emTransacao = false;
        m_requisicao.Clear();
        throw;
    }
    m_emTransacao = false;
    m_requisicao.Clear();
    return m_resposta.retorno == RR::drsSucessoComConfirmacao || m_resposta.retorno == RR::drsSucessoSemConfirmacao;
}

bool TZUDaTEFDestaxaSocket::Consultar()
{
    m_requisicao.servico = SV::dxsConsultar;
    m_requisicao.retorno = RQ::drqExecutarServico;
    ExecutarTransacao();
    return m_resposta.servico == SV::dxsConsultar && m_resposta.retorno == RR::drsSucessoSemConfirmacao;
}

bool TZUDaTEFDestaxaSocket::Executar(const QString& aTransacao)
{
    if (aTransacao.isEmpty())
        return false;
    if (aTransacao == QLatin1String("Coleta CPF")) {
        m_requisicao.servico = SV::dxsColetar;
        m_requisicao.mensagem = QStringLiteral("7");
    } else if (aTransacao == QLatin1String("Extrato por Periodo")) {
        m_requisicao.servico = SV::dxsExecutar;
        m_requisicao.transacao = QStringLiteral("Administracao Extrato Transacao");
        m_requisicao.transacao_tipo_extrato = QStringLiteral("Periodo");
        QString periodo = m_owner->ColetarPeriodo();
        periodo.remove(QLatin1Char('"'));
        periodo.replace(QLatin1Char(';'), QStringLiteral("\";\""));
        m_requisicao.transacao_periodo = periodo;
    } else if (aTransacao == QLatin1String("Consulta do Saldo do Cartao")) {
        m_requisicao.servico = SV::dxsExecutar;
        m_requisicao.transacao = QStringLiteral("Cartao Consultar Saldo");
    } else {
        m_requisicao.servico = SV::dxsExecutar;
        m_requisicao.transacao = aTransacao;
    }
    ExecutarTransacao();
    return true;
}

bool TZUDaTEFDestaxaSocket::Mostrar(TZUDaTEFDestaxaMensagem aMensagem)
{
    if (aMensagem == TZUDaTEFDestaxaMensagem::dmsNenhum)
        return false;
    m_requisicao.servico = SV::dxsMostrar;
    m_requisicao.mensagem = codigoMensagem(aMensagem);
    ExecutarTransacao();
    return m_resposta.servico == SV::dxsMostrar && m_resposta.retorno == RR::drsSucessoSemConfirmacao;
}

QByteArray TZUDaTEFDestaxaSocket::Coletar(TZUDaTEFAPIDadoPinPad aSolicitacao, int aTamanhoMin, int aTamanhoMax,
                                          int aTempoEspera)
{
    m_requisicao.servico = SV::dxsColetar;
    QString m = QString::number(static_cast<int>(aSolicitacao) + 1);
    const int valores[] = {aTamanhoMin, aTamanhoMax, aTempoEspera};
    for (int i = 0; i < 3; ++i) {
        bool presente = false;
        for (int j = i; j < 3; ++j)
            presente = presente || valores[j] > 0;
        if (presente)
            m += QLatin1Char(';') + (valores[i] > 0 ? QString::number(valores[i]) : QString());
    }
    m_requisicao.mensagem = m;
    ExecutarTransacao();
    return m_resposta.retorno == RR::drsSucessoSemConfirmacao ? m_resposta.transacao_informacao.toLatin1() : QByteArray();
}

// ---- client ----

TZUDaTEFDestaxaClient::TZUDaTEFDestaxaClient()
    : Aguardar([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); })
{
}

TZUDaTEFDestaxaClient::~TZUDaTEFDestaxaClient() = default;

void TZUDaTEFDestaxaClient::Clear()
{
    EnderecoIP = QStringLiteral("localhost");
    Porta = QStringLiteral("60906");
    TimeOut = 3000;
    Terminador = terminadorDestaxa();
    Loja.clear();
    Terminal.clear();
    Aplicacao.clear();
    AplicacaoTela.clear();
    AplicacaoVersao.clear();
    Estabelecimento.clear();
}

TZUDaTEFDestaxaSocket& TZUDaTEFDestaxaClient::Socket()
{
    if (!m_socket) {
        m_socket = std::make_unique<TZUDaTEFDestaxaSocket>(this);
        m_socket->OnQuandoReceberResposta = [this](const QByteArray& r) { TratarResposta(r); };
    }
    return *m_socket;
}

void TZUDaTEFDestaxaClient::pausar(int ms)
{
    if (Aguardar)
        Aguardar(ms);
}

void TZUDaTEFDestaxaClient::GravarLog(const QString& aString, bool traduz)
{
    if (!OnGravarLog)
        return;
    QString linha = aString;
    if (traduz) {
        static const char* const nomes[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                            "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                            "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
        linha.clear();
        for (QChar c : aString)
            linha += c.unicode() < 32 ? QLatin1Char('[') + QLatin1String(nomes[c.unicode()]) + QLatin1Char(']') : QString(c);
    }
    bool tratado = false;
    OnGravarLog(linha, tratado);
}

bool TZUDaTEFDestaxaClient::IniciarRequisicao()
{
    TZUDaTEFDestaxaSocket& s = Socket();
    const int erro = s.Conectar();
    if (erro != 0)
        throw EZUDaTEFDestaxaErro(QStringLiteral("Erro ao conectar Destaxa Client\r\nEndereço: %1\r\nPorta: %2\r\nErro: %3-%4")
                                      .arg(EnderecoIP, Porta)
                                      .arg(erro)
                                      .arg(s.LastErrorDesc()));
    return s.Iniciar(m_ultimoSequencial + 1);
}

bool TZUDaTEFDestaxaClient::FinalizarRequisicao()
{
    TZUDaTEFDestaxaSocket& s = Socket();
    s.Requisicao().sequencial = m_ultimoSequencial + 1;
    bool ok = false;
    try {
        ok = s.Finalizar();
    } catch (...) {
        s.Desconectar();
        throw;
    }
    s.Desconectar();
    return ok;
}

bool TZUDaTEFDestaxaClient::sucessoExecutar()
{
    const TZUDaTEFDestaxaTransacaoResposta& r = Resposta();
    return (r.retorno == RR::drsSucessoComConfirmacao || r.retorno == RR::drsSucessoSemConfirmacao)
           && r.servico == SV::dxsExecutar;
}

bool TZUDaTEFDestaxaClient::CartaoVender()
{
    Requisicao().sequencial = m_ultimoSequencial + 1;
    Requisicao().retorno = RQ::drqExecutarServico;
    Socket().Executar(QStringLiteral("Cartao Vender"));
    return sucessoExecutar();
}

bool TZUDaTEFDestaxaClient::DigitalPagar()
{
    Requisicao().sequencial = m_ultimoSequencial + 1;
    Requisicao().retorno = RQ::drqExecutarServico;
    Socket().Executar(QStringLiteral("Digital Pagar"));
    return sucessoExecutar();
}

bool TZUDaTEFDestaxaClient::ExecutarTransacao(const QString& aTransacao)
{
    Socket().Executar(aTransacao);
    return sucessoExecutar();
}

bool TZUDaTEFDestaxaClient::ExecutarTransacaoAnterior(const QString& aTransacao)
{
    const int antes = m_ultimoSequencial;
    try {
        const bool r = ExecutarTransacao(aTransacao);
        m_ultimoSequencial = antes;
        return r;
    } catch (...) {
        m_ultimoSequencial = antes;
        throw;
    }
}

bool TZUDaTEFDestaxaClient::ExecutarTransacaoSilenciosa(const QString& aTransacao)
{
    fExibirMensagem = false;
    try {
        const bool r = ExecutarTransacao(aTransacao);
        fExibirMensagem = true;
        return r;
    } catch (...) {
        fExibirMensagem = true;
        throw;
    }
}

bool TZUDaTEFDestaxaClient::administracao(const QString& nome, bool retornoExecutar, bool sequencialDaResposta)
{
    Requisicao().sequencial = m_ultimoSequencial + 1;
    if (retornoExecutar)
        Requisicao().retorno = RQ::drqExecutarServico;
    Socket().Executar(nome);
    if (Resposta().retorno == RR::drsSucessoComConfirmacao) {
        const int seq = sequencialDaResposta ? Resposta().sequencial : m_ultimoSequencial + 1;
        Requisicao().Clear();
        Requisicao().sequencial = seq;
        Requisicao().retorno = RQ::drqConfirmarTransacao;
        Socket().Executar(nome);
    }
    return Resposta().retorno == RR::drsSucessoSemConfirmacao && Resposta().servico == SV::dxsExecutar;
}

bool TZUDaTEFDestaxaClient::AdministracaoCancelar()
{
    return administracao(QStringLiteral("Administracao Cancelar"), true, true);
}

bool TZUDaTEFDestaxaClient::AdministracaoPendente()
{
    return administracao(QStringLiteral("Administracao Pendente"), false, false);
}

bool TZUDaTEFDestaxaClient::AdministracaoReimprimir()
{
    return administracao(QStringLiteral("Administracao Reimprimir"), false, false);
}

void TZUDaTEFDestaxaClient::exibirMensagem(const QString& texto, int ms, bool& cancelar)
{
    if (!texto.isEmpty() && OnExibirMensagem && fExibirMensagem)
        OnExibirMensagem(texto, ms, cancelar);
}

void TZUDaTEFDestaxaClient::TratarResposta(const QByteArray&)
{
    TZUDaTEFDestaxaSocket& s = Socket();
    const TZUDaTEFDestaxaTransacaoResposta& r = s.Resposta();
    if (r.sequencial >= 1)
        m_ultimoSequencial = r.sequencial;
    else if (s.Requisicao().sequencial > m_ultimoSequencial)
        m_ultimoSequencial = s.Requisicao().sequencial;

    if (r.retorno == RR::drsErroSequencialInvalido) {
        if (++s.m_reenviosSequencial > kMaxReenviosSequencial) {
            s.m_reenviosSequencial = 0;
            throw EZUDaTEFDestaxaErro(QStringLiteral("O servidor recusou o sequencial %1 repetidas vezes")
                                          .arg(m_ultimoSequencial));
        }
        s.Requisicao().sequencial = m_ultimoSequencial;
        s.ExecutarTransacao();
        return;
    }
    s.m_reenviosSequencial = 0;

    bool cancelar = false;
    if (OnExibirMensagem && fExibirMensagem && !r.mensagem.isEmpty() && r.retorno != RR::drsNenhum
        && r.retorno != RR::drsErroDesconhecido)
        OnExibirMensagem(r.mensagem, -1, cancelar);
    if (cancelar || r.retorno == RR::drsErroDesconhecido) {
        FinalizarRequisicao();
        return;
    }
    if (fAguardandoQRCode && OnExibirQRCode) {
        OnExibirQRCode(QString());
        fAguardandoQRCode = false;
    }
    if (r.automacao_coleta_sequencial != 0 && s.ColetaAutomatica)
        ProcessarColeta();
}

void TZUDaTEFDestaxaClient::ProcessarColeta()
{
    TZUDaTEFDestaxaSocket& s = Socket();
    TZUDaTEFDestaxaAutomacaoColeta& passo = s.ColetaResposta();
    TZUDaTEFDestaxaAutomacaoColeta& resposta = s.ColetaRequisicao();
    while (passo.automacao_coleta_retorno == CR::dcrExecutarProcedimento
           || passo.automacao_coleta_retorno == CR::dcrErroParametrosInvalidos) {
        resposta.Clear();
        resposta.automacao_coleta_retorno = CR::dcrNenhum;
        TZUDaTEFDestaxaColetaTipo tipo = passo.automacao_coleta_tipo;
        if (s.Requisicao().transacao == QLatin1String("Administracao Extrato Transacao"))
            tipo = TZUDaTEFDestaxaColetaTipo::dctPeriodo;
        if (passo.automacao_coleta_mensagem.contains(QLatin1String("QRCODE"))) {
            const QStringList partes = passo.automacao_coleta_mensagem.split(QLatin1Char(';'));
            if (partes.size() > 2 && partes.front() == QLatin1String("QRCODE")) {
                fAguardandoQRCode = static_cast<bool>(OnExibirQRCode);
                if (OnExibirQRCode)
                    OnExibirQRCode(partes.at(2));
            }
        } else if (!passo.automacao_coleta_opcao.isEmpty()) {
            const QStringList opcoes = passo.automacao_coleta_opcao.split(QLatin1Char(';'));
            if (opcoes.size() == 1) {
                resposta.automacao_coleta_informacao = opcoes.front();
            } else {
                QString titulo = passo.automacao_coleta_mensagem;
                if (passo.transacao == QLatin1String("Administracao Pendente") && !passo.transacao_nsu.isEmpty())
                    titulo = QStringLiteral("NSU: ") + passo.transacao_nsu;
                int selecionada = -1;
                bool cancelar = false;
                if (OnColetarOpcao)
                    OnColetarOpcao(titulo, opcoes, selecionada, cancelar);
                if (cancelar) {
                    resposta.automacao_coleta_retorno = CR::dcrCancelarProcedimento;
                } else if (selecionada >= 0 && selecionada < opcoes.size()) {
                    resposta.automacao_coleta_informacao = opcoes.at(selecionada);
                    resposta.automacao_coleta_retorno = CR::dcrExecutarProcedimento;
                }
            }
        } else if (tipo != TZUDaTEFDestaxaColetaTipo::dctNenhum && tipo != TZUDaTEFDestaxaColetaTipo::dctPeriodo) {
            QString valor;
            bool cancelar = false;
            if (OnColetarInformacao)
                OnColetarInformacao(passo.automacao_coleta_mensagem, passo.automacao_coleta_mascara, tipo, valor,
                                    cancelar);
            if (cancelar) {
                resposta.automacao_coleta_retorno = CR::dcrCancelarProcedimento;
            } else {
                resposta.automacao_coleta_informacao = valor;
                resposta.automacao_coleta_retorno = CR::dcrExecutarProcedimento;
            }
        } else if (!passo.automacao_coleta_mensagem.isEmpty() && fExibirMensagem) {
            bool cancelar = false;
            exibirMensagem(passo.automacao_coleta_mensagem, -1, cancelar);
            resposta.automacao_coleta_retorno = cancelar ? CR::dcrCancelarProcedimento : CR::dcrExecutarProcedimento;
        }
        if (resposta.automacao_coleta_retorno == CR::dcrNenhum)
            resposta.automacao_coleta_retorno = CR::dcrExecutarProcedimento;
        resposta.automacao_coleta_sequencial = passo.automacao_coleta_sequencial;
        s.ExecutarColeta(true);
    }

    const int wire = static_cast<int>(passo.retorno) - 1; // drsSucessoComConfirmacao is 0 on the wire
    if (passo.retorno != RR::drsNenhum && wire >= 3 && wire <= 8) {
        bool cancelar = false;
        exibirMensagem(passo.mensagem, 0, cancelar);
    }
    if (passo.automacao_coleta_retorno == CR::dcrErroTempoLimiteExcedido
        || passo.automacao_coleta_retorno == CR::dcrCancelarProcedimento) {
        bool cancelar = false;
        exibirMensagem(passo.automacao_coleta_mensagem, 0, cancelar);
        const bool tempo = passo.automacao_coleta_retorno == CR::dcrErroTempoLimiteExcedido;
        const QString msg = passo.automacao_coleta_mensagem;
        const int seq = passo.automacao_coleta_sequencial;
        const QString transacaoResposta = passo.automacao_coleta_transacao_resposta;
        resposta.Clear();
        resposta.automacao_coleta_retorno = CR::dcrCancelarProcedimento;
        resposta.automacao_coleta_mensagem = msg;
        resposta.automacao_coleta_sequencial = seq;
        resposta.automacao_coleta_transacao_resposta = transacaoResposta;
        s.ExecutarColeta(tempo);
        pausar(200);
    }
    if (passo.automacao_coleta_retorno != CR::dcrFinalizarProcedimento)
        return;
    bool cancelar = false;
    exibirMensagem(passo.automacao_coleta_mensagem, -1, cancelar);
    s.AguardarResposta();
}

QString TZUDaTEFDestaxaClient::ColetarPeriodo()
{
    TZUDaTEFDestaxaSocket& s = Socket();
    const QString mascara = QStringLiteral("dd/MM/yyyy HH:mm;dd/MM/yyyy HH:mm");
    s.ColetaResposta().automacao_coleta_mascara = mascara;
    s.ColetaResposta().automacao_coleta_mensagem = QStringLiteral("Periodo do Extrato");
    QString periodo;
    bool cancelar = false;
    if (OnColetarInformacao)
        OnColetarInformacao(QStringLiteral("Informe o periodo \r(dd/MM/yyyy HH:mm;dd/MM/yyyy HH:mm)"), mascara,
                            s.ColetaResposta().automacao_coleta_tipo, periodo, cancelar);
    if (cancelar) {
        s.ColetaRequisicao().automacao_coleta_retorno = CR::dcrCancelarProcedimento;
        return {};
    }
    return periodo;
}

} // namespace kiv::payments::tef::destaxa
