#include "TBoletoWS.h"

#include "TOAuth.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/EZUDaException.h"
#include "platform/crypto/CryptoError.h"
#include "platform/net/HttpError.h"
#include "platform/text/Numbers.h"

#include <QRegularExpression>
#include <QThread>

namespace kiv::finance::boleto {

namespace {

QString mensagemDe(const std::exception& e)
{
    if (const auto* b = dynamic_cast<const EZUDaBoleto*>(&e))
        return b->message();
    if (const auto* f = dynamic_cast<const fiscal::EZUDaException*>(&e))
        return f->message();
    if (const auto* h = dynamic_cast<const platform::net::HttpError*>(&e))
        return h->message();
    if (const auto* c = dynamic_cast<const platform::crypto::CryptoError*>(&e))
        return c->message();
    return QString::fromUtf8(e.what());
}

// A return record as a new one, before the answer of a second exchange is read into it.
void limparRetorno(TZUDaBoletoRetornoWS& r)
{
    r.Header = TZUDaBoletoHeader();
    r.CodRetorno.clear();
    r.OriRetorno.clear();
    r.MsgRetorno.clear();
    r.DadosRet = TZUDaBoletoDadosRet();
    r.HTTPResultCode = 0;
    r.JSON.clear();
    r.JSONEnvio.clear();
    r.ListaRejeicao().Clear();
    r.Desfecho = TZUDaDesfechoWS::dwsNenhum;
    r.Consultado = false;
    r.Motivo.clear();
}

// Restores the operation of the settings after the lookup of a lost registration.
class OperacaoTemporaria {
public:
    OperacaoTemporaria(TZUDaWebService& ws, TOperacao op) : m_ws(ws), m_antes(ws.Operacao) { ws.Operacao = op; }
    ~OperacaoTemporaria() { m_ws.Operacao = m_antes; }
    OperacaoTemporaria(const OperacaoTemporaria&) = delete;
    OperacaoTemporaria& operator=(const OperacaoTemporaria&) = delete;

private:
    TZUDaWebService& m_ws;
    TOperacao m_antes;
};

} // namespace

QByteArray ChaveIdempotencia(const TZUDaTitulo& titulo)
{
    return (titulo.SeuNumero.trimmed() + QLatin1Char('-') + titulo.NossoNumero.trimmed()).toUtf8();
}

// ---- reader ----

TRetornoEnvioClass::TRetornoEnvioClass(TZUDaBoleto& AZUDaBoleto) : FZUDaBoleto(AZUDaBoleto) {}

TRetornoEnvioClass::~TRetornoEnvioClass() = default;

bool TRetornoEnvioClass::LerListaRetorno()
{
    throw EZUDaBoletoWSException(MetodoNaoImplementado(ClassName(), QStringLiteral("LerListaRetorno")));
}

bool TRetornoEnvioClass::LerRetorno(TZUDaBoletoRetornoWS&)
{
    throw EZUDaBoletoWSException(MetodoNaoImplementado(ClassName(), QStringLiteral("LerRetorno")));
}

bool TRetornoEnvioClass::RetornoEnvio(int AIndex)
{
    FZUDaTitulo = &FZUDaBoleto.ListadeBoletos().Objects(AIndex);
    throw EZUDaBoletoWSException(MetodoNaoImplementado(ClassName(), QStringLiteral("Retorno Envio")));
}

void TRetornoEnvioClass::Clear()
{
    FRetWS.clear();
    FEnvWS.clear();
    CodRetorno = 0;
}

// ---- writer ----

TBoletoWSClass::TBoletoWSClass(TBoletoWS& ABoletoWS)
    : FBoleto(&ABoletoWS.Boleto()), FHTTPSend(std::make_unique<TBoletoWSHttp>()), FBoletoWS(ABoletoWS)
{
    FHTTPSend->Protocol = QStringLiteral("1.1");
    FHTTPSend->Clear();
    FDFeSSL = &FBoleto->Configuracoes().WebService;
    FOAuth = std::make_unique<TOAuth>(FHTTPSend.get(), *FBoleto, &ABoletoWS.Log());
    FHTTPSend->Timeout = FDFeSSL->TimeOut;
    FPURL = std::make_unique<TZUDaBoletoWebServiceURL>(*FDFeSSL);
}

TBoletoWSClass::~TBoletoWSClass() = default;

void TBoletoWSClass::GerarRemessa(QString& AText)
{
    AText.clear();
    throw EZUDaBoletoWSException(MetodoNaoImplementado(ClassName(), QStringLiteral("Gerar Remessa")));
}

bool TBoletoWSClass::Enviar()
{
    throw EZUDaBoletoWSException(MetodoNaoImplementado(ClassName(), QStringLiteral("Enviar")));
}

bool TBoletoWSClass::NovoTokenAutenticacao(QString&, QDateTime&, bool) { return false; }

bool TBoletoWSClass::TituloRegistrado(const TZUDaBoletoRetornoWS& r) const
{
    const TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    const TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    return r.HTTPResultCode >= 200 && r.HTTPResultCode <= 299 && r.ListaRejeicao().Count() == 0
           && !QString(id.LinhaDig + id.CodBarras + t.LinhaDig + t.CodBarras).isEmpty();
}

bool TBoletoWSClass::PassoConcluido(TOperacao op, const TZUDaBoletoRetornoWS& r) const
{
    if (r.ListaRejeicao().Count() > 0)
        return false;
    if (op != TOperacao::tpInclui)
        return true;
    const TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    const TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    return !QString(id.LinhaDig + id.CodBarras + t.LinhaDig + t.CodBarras).trimmed().isEmpty();
}

bool TBoletoWSClass::PassoNaConsulta(TOperacao op, const TZUDaBoletoRetornoWS& c, const TZUDaTitulo& titulo) const
{
    const TZUDaBoletoTituloRet& t = c.DadosRet.TituloRet;
    switch (op) {
    case TOperacao::tpInclui: return TituloRegistrado(c);
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar: {
        // The bank's word for the state ("BAIXADO", "CANCELADO"); not one that waits for it.
        const QString estado = t.EstadoTituloCobranca.toUpper();
        return estado.contains(QLatin1String("BAIXAD")) || estado.contains(QLatin1String("CANCELAD"));
    }
    case TOperacao::tpAltera:
        return t.Vencimento.isValid() && t.Vencimento == titulo.Vencimento() && t.ValorDocumento == titulo.ValorDocumento();
    default: return false;
    }
}

bool TBoletoWSClass::TituloAusente(const TZUDaBoletoRetornoWS& c) const
{
    const TZUDaBoletoIDBoleto& id = c.DadosRet.IDBoleto;
    const TZUDaBoletoTituloRet& t = c.DadosRet.TituloRet;
    return c.ListaRejeicao().Count() == 0
           && QString(id.NossoNum + id.LinhaDig + id.CodBarras + t.NossoNumero + t.LinhaDig + t.CodBarras
                      + t.EstadoTituloCobranca + t.CodigoEstadoTituloCobranca)
                  .trimmed()
                  .isEmpty();
}

bool TBoletoWSClass::RegistroExistente(const TZUDaBoletoRetornoWS& r) const
{
    if (r.HTTPResultCode == 409)
        return true;
    static const QRegularExpression existe(
        QStringLiteral("duplicad|\\bja\\b.{0,20}\\b(registrad|cadastrad|incluid|existe)|already (registered|exists)"));
    const auto diz = [](const QString& texto) {
        QString s;
        for (const QChar c : texto.normalized(QString::NormalizationForm_D))
            if (c.category() != QChar::Mark_NonSpacing)
                s += c.toLower();
        return existe.match(s).hasMatch();
    };
    const auto& lista = r.ListaRejeicao();
    for (int i = 0; i < lista.Count(); ++i)
        if (diz(lista.Objects(i).Mensagem))
            return true;
    return diz(r.MsgRetorno);
}

TOperacao TBoletoWSClass::Operacao() const { return FDFeSSL->Operacao; }

void TBoletoWSClass::DoLog(const QString& AMessage, TNivelLog ANivel) const { FBoletoWS.DoLog(AMessage, ANivel); }

bool TBoletoWSClass::ExecutarEnvio(const std::function<void()>& passos, const std::function<bool()>& fim)
{
    try {
        passos();
    } catch (...) {
        fim();
        throw;
    }
    return fim();
}

void TBoletoWSClass::LogRetorno(bool sucesso, int codRetorno) const
{
    if (sucesso)
        DoLog(QStringLiteral("Retorno Envio: ") + FRetornoWS, TNivelLog::logParanoico);
    else
        DoLog(QStringLiteral("Retorno Envio: ") + (codRetorno > 0 ? QStringLiteral("\r\nErrorCode=%1").arg(codRetorno) : QString())
                  + QStringLiteral("\r\nResult=") + FRetornoWS,
              TNivelLog::logParanoico);
}

// ---- dispatcher ----

TBoletoWS::TBoletoWS(TZUDaBoleto& AOwner) : FBoleto(AOwner), FLog(AOwner)
{
    FBoletoWSClass = std::make_unique<TBoletoWSClass>(*this);
}

TBoletoWS::~TBoletoWS()
{
    FBoletoWSClass.reset();
    FRetornoBanco.reset();
}

void TBoletoWS::SelecionarBanco(TZUDaTipoCobranca ABanco)
{
    if (ABanco == FBanco)
        return;
    FBanco = ABanco;
    FBoletoWSClass.reset();
    FRetornoBanco.reset();

    const QString versao = FBoleto.Configuracoes().WebService.VersaoDF.toUpper();
    const int numero = platform::intOrZero(versao);
    const TBoletoWSBanco* linha = nullptr;
    if (FBoleto.Cedente().IntegradoraBoleto == TZUDaIntegradoraBoleto::tibNenhum) {
        for (const TBoletoWSBanco& b : BancosBoletoWS())
            if (b.tipo == ABanco && (!b.versao || b.versao(versao, numero))) {
                linha = &b;
                break;
            }
    } else {
        linha = IntegradoraBoletoWS(FBoleto.Cedente().IntegradoraBoleto);
    }
    CriarCliente(linha);
    FBoletoWSClass->FBoleto = &FBoleto;
    FBoletoWSClass->Iniciar();
}

void TBoletoWS::CriarCliente(const TBoletoWSBanco* linha)
{
    if (linha) {
        FBoletoWSClass = linha->escritor(*this);
        FRetornoBanco = linha->leitor(FBoleto);
    } else {
        FBoletoWSClass = std::make_unique<TBoletoWSClass>(*this);
        FRetornoBanco = std::make_unique<TRetornoEnvioClass>(FBoleto);
    }
}

void TBoletoWS::logFalha(const QString& mensagem)
{
    DoLog(QStringLiteral("Falha Envio: TBoletoWS"), TNivelLog::logSimples);
    if (FBoletoWSClass) {
        const TBoletoWSHttp& h = *FBoletoWSClass->FHTTPSend;
        DoLog(QStringLiteral("Header:") + h.Headers.join(QStringLiteral("\r\n")), TNivelLog::logParanoico);
        DoLog(QStringLiteral("Cookies:") + h.Cookies.join(QStringLiteral("\r\n")), TNivelLog::logParanoico);
        DoLog(h.CertificateFile + QStringLiteral("\r\n") + h.PrivateKeyFile, TNivelLog::logParanoico);
        DoLog(QStringLiteral("Body:") + QString::fromUtf8(h.Document), TNivelLog::logParanoico);
        DoLog(QStringLiteral("Mensagem Falha Envio: ") + mensagem + QLatin1Char(' ') + h.SockErrorDesc,
              TNivelLog::logSimples);
    } else {
        DoLog(QStringLiteral("Mensagem Falha Envio: ") + mensagem, TNivelLog::logSimples);
    }
}

bool TBoletoWS::enviarUm(int indice)
{
    TZUDaTitulo& titulo = FBoleto.ListadeBoletos().Objects(indice);
    FBoletoWSClass->FTitulo = &titulo;
    QString texto;
    FBoletoWSClass->GerarRemessa(texto);
    const bool r = FBoletoWSClass->Enviar();
    FRetornoWS = FBoletoWSClass->FRetornoWS.trimmed();
    FRetornoBanco->SetRetWS(FRetornoWS);
    FRetornoBanco->FEnvWS = texto;
    FRetornoBanco->RetornoEnvio(indice);
    return r;
}

// One exchange of a title: whether its request left, whether a whole answer came, and what raised.
struct TBoletoWS::Troca {
    bool enviado = false;
    bool semResposta = false;
    std::exception_ptr erro;
    QString mensagem;
    int status = 0;
    bool resultado = false;  // the writer's Enviar
};

TBoletoWS::Troca TBoletoWS::trocar(int indice)
{
    Troca t;
    FBoletoWSClass->FEnviado = false;
    FBoletoWSClass->FSemResposta = false;
    try {
        t.resultado = enviarUm(indice);
    } catch (const std::exception& e) {
        t.erro = std::current_exception();
        t.mensagem = mensagemDe(e);
    }
    t.enviado = FBoletoWSClass->FEnviado;
    t.semResposta = FBoletoWSClass->FSemResposta;
    // A failure before the request left is raised to the caller, which logs it.
    if (t.erro && t.enviado)
        logFalha(t.mensagem);
    t.status = FRetornoBanco && FRetornoBanco->HTTPResultCode != 0 ? FRetornoBanco->HTTPResultCode
                                                                   : FBoleto.Configuracoes().WebService.HTTPResultCode();
    return t;
}

TZUDaDesfechoWS TBoletoWS::julgar(TOperacao op, const Troca& t, TZUDaBoletoRetornoWS& r) const
{
    const auto incerto = [&r](const QString& motivo) {
        r.Motivo = motivo;
        return TZUDaDesfechoWS::dwsIncerto;
    };
    if (!t.enviado) {
        r.Motivo = !t.mensagem.isEmpty() ? t.mensagem
                   : FRetornoBanco        ? FRetornoBanco->Msg
                                          : QString();
        return TZUDaDesfechoWS::dwsNaoEnviado;
    }
    if (t.semResposta)
        return incerto(QStringLiteral("O banco não respondeu (ou a resposta veio cortada)"));
    if (t.erro)
        return incerto(QStringLiteral("A resposta do banco não pôde ser lida: ") + t.mensagem);
    if (r.HTTPResultCode == 0)
        r.HTTPResultCode = t.status;
    if (t.status >= 200 && t.status <= 299) {
        if (FBoletoWSClass->PassoConcluido(op, r))
            return TZUDaDesfechoWS::dwsFeito;
        // The bank's refusal inside a success status (its rejections, or its own error code).
        bool ok = false;
        const int codigo = r.CodRetorno.trimmed().toInt(&ok);
        if (r.ListaRejeicao().Count() > 0 || (!r.CodRetorno.trimmed().isEmpty() && (!ok || codigo != 0)))
            return TZUDaDesfechoWS::dwsRecusado;
        return incerto(QStringLiteral("O banco respondeu HTTP %1 sem os dados do boleto").arg(t.status));
    }
    if (t.status >= 400 && t.status <= 499 && t.status != 408 && t.status != 429)
        return TZUDaDesfechoWS::dwsRecusado;
    return incerto(QStringLiteral("O banco respondeu HTTP %1").arg(t.status));
}

TBoletoWS::Consulta TBoletoWS::consultar(int indice)
{
    TZUDaWebService& ws = FBoleto.Configuracoes().WebService;
    TZUDaBoletoRetornoWS& retorno = FBoleto.ListadeBoletos().Objects(indice).RetornoWeb;
    DoLog(QStringLiteral("Consultando o título no banco antes de reenviar"), TNivelLog::logSimples);
    limparRetorno(retorno);
    OperacaoTemporaria consulta(ws, TOperacao::tpConsultaDetalhe);
    const Troca t = trocar(indice);
    if (t.enviado && !t.semResposta && !t.erro) {
        if (t.status == 404)
            return Consulta::Ausente;
        if (t.status >= 200 && t.status <= 299)
            return FBoletoWSClass->TituloAusente(retorno) ? Consulta::Ausente : Consulta::Presente;
    }
    return Consulta::Falhou;
}

bool TBoletoWS::enviarPasso(int indice)
{
    TZUDaWebService& ws = FBoleto.Configuracoes().WebService;
    const TOperacao op = ws.Operacao;
    TZUDaTitulo& titulo = FBoleto.ListadeBoletos().Objects(indice);
    TZUDaBoletoRetornoWS& retorno = titulo.RetornoWeb;
    const bool podeConsultar = FBoletoWSClass->ConsultaRegistro();
    const QString semConsulta = QStringLiteral("; este banco não oferece a consulta do título: confira no banco antes de enviar de novo");
    bool resultado = false;    // the writer's result for the last request sent
    std::exception_ptr falha;  // what the last request's answer raised
    const auto consultaFalhou = [&](const QString& antes) {
        const QString motivo = QStringLiteral("a consulta do título ao banco também falhou")
                               + (retorno.HTTPResultCode > 0 ? QStringLiteral(" (HTTP %1)").arg(retorno.HTTPResultCode) : QString());
        retorno.Desfecho = TZUDaDesfechoWS::dwsIncerto;
        retorno.Motivo = antes.isEmpty() ? motivo : antes + QStringLiteral("; ") + motivo;
    };
    // The bank's query of the title: the step taken (adopted), or absent and to be sent; nothing
    // to go by (a failed query, or a registration it shows but not as registered) sends nothing.
    // A query that settles nothing leaves the record of the request's own answer.
    const auto consultaAdota = [&]() -> std::optional<bool> {
        TZUDaBoletoRetornoWS antes;
        antes.Assign(retorno);
        antes.JSONEnvio = retorno.JSONEnvio;
        const Consulta c = consultar(indice);
        if (c == Consulta::Presente && FBoletoWSClass->PassoNaConsulta(op, retorno, titulo)) {
            retorno.Desfecho = TZUDaDesfechoWS::dwsFeito;
            retorno.Consultado = true;
            retorno.Motivo.clear();
            return true;
        }
        limparRetorno(retorno);
        retorno.Assign(antes);
        retorno.JSONEnvio = antes.JSONEnvio;
        if (c == Consulta::Falhou || (c == Consulta::Presente && op == TOperacao::tpInclui))
            return std::nullopt;
        return false;
    };
    // The record keeps what it held before the first request; a second one starts afresh.
    const auto envio = [&](bool limpar) {
        if (limpar)
            limparRetorno(retorno);
        const Troca t = trocar(indice);
        resultado = t.resultado;
        falha = t.erro;
        retorno.Desfecho = julgar(op, t, retorno);
        if (retorno.Desfecho == TZUDaDesfechoWS::dwsNaoEnviado && t.erro)
            std::rethrow_exception(t.erro);
        return retorno.Desfecho;
    };
    const auto fim = [&]() {
        if (falha && retorno.Desfecho != TZUDaDesfechoWS::dwsFeito)
            std::rethrow_exception(falha);
        return resultado;
    };

    // A registration refused where the bank may hold it already (sent again after an unknown
    // outcome, or the bank's word that it exists) is settled by the bank's query: adopted when the
    // bank shows it registered, left unknown when the bank says it has it but does not show it.
    const auto recusaConsultada = [&](bool reenvio) {
        if (op != TOperacao::tpInclui || retorno.Desfecho != TZUDaDesfechoWS::dwsRecusado || !podeConsultar)
            return false;
        const bool existente = FBoletoWSClass->RegistroExistente(retorno);
        if (!reenvio && !existente)
            return false;
        const auto a = consultaAdota();
        if (a && *a)
            return true;
        if (a && !existente)
            return false;
        retorno.Desfecho = TZUDaDesfechoWS::dwsIncerto;
        retorno.Motivo = existente ? QStringLiteral("o banco informa que o boleto já está registrado, mas a consulta do título"
                                                    " ainda não o mostra")
                                   : QStringLiteral("o banco recusou o novo envio e a consulta do título falhou");
        return false;
    };

    if (ws.ConsultarAntes) {
        if (!podeConsultar) {
            retorno.Desfecho = TZUDaDesfechoWS::dwsIncerto;
            retorno.Motivo = QStringLiteral("O resultado do envio anterior não é conhecido") + semConsulta;
            return false;
        }
        const auto a = consultaAdota();
        if (!a) {
            consultaFalhou(QStringLiteral("O resultado do envio anterior não é conhecido"));
            return false;
        }
        if (*a)
            return true;
        if (envio(true) != TZUDaDesfechoWS::dwsIncerto)
            return recusaConsultada(true) || fim();
    } else if (envio(false) != TZUDaDesfechoWS::dwsIncerto) {
        return recusaConsultada(false) || fim();
    }
    // Unknown: the bank may have taken the step all the same, so it is asked before a second send.
    const QString motivo = retorno.Motivo;
    if (!podeConsultar) {
        retorno.Motivo += semConsulta;
        return fim();
    }
    const auto a = consultaAdota();
    if (!a) {
        consultaFalhou(motivo);
        return fim();
    }
    if (*a)
        return true;
    // Absent at the bank, or the step not shown taken: sent once more, with the same numbers.
    (void)envio(true);
    return recusaConsultada(true) || fim();
}

bool TBoletoWS::enviarTitulo(int indice)
{
    switch (FBoleto.Configuracoes().WebService.Operacao) {
    case TOperacao::tpInclui:
    case TOperacao::tpAltera:
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar: return enviarPasso(indice);
    default: return enviarUm(indice);
    }
}

bool TBoletoWS::Enviar()
{
    SelecionarBanco(FBoleto.Banco().TipoCobranca());
    bool resultado = false;
    TZUDaWebService& ws = FBoleto.Configuracoes().WebService;
    FBoletoWSClass->FHTTPSend->Timeout = ws.TimeOut;
    TListadeBoletos& lista = FBoleto.ListadeBoletos();
    if (lista.Count() == 0) {
        if (ws.Operacao != TOperacao::tpConsulta)
            return false;
        try {
            QString texto;
            FBoletoWSClass->GerarRemessa(texto);
            resultado = FBoletoWSClass->Enviar();
            FRetornoWS = FBoletoWSClass->FRetornoWS.trimmed();
            FRetornoBanco->SetRetWS(FRetornoWS);
            FRetornoBanco->RetornoEnvio(0);
        } catch (const std::exception& e) {
            logFalha(mensagemDe(e));
            throw;
        }
        return resultado;
    }
    // Every title is tried and keeps its own outcome; the first failure is raised at the end, so
    // titles registered before or after it are never lost to the caller.
    std::exception_ptr falha;
    for (int i = 0; i < lista.Count(); ++i) {
        try {
            resultado = enviarTitulo(i);
        } catch (const std::exception& e) {
            const QString mensagem = mensagemDe(e);
            logFalha(mensagem);
            lista.Objects(i).RetornoWeb.MsgRetorno = mensagem;
            resultado = false;
            if (!falha)
                falha = std::current_exception();
        }
        const quint32 grupo = FBoletoWSClass->FQuantidadeMaximoEnvioIntervalo;
        if (grupo > 0 && i > 0 && quint32(i) % grupo == 0 && FBoletoWSClass->FIntervaloEnvio > 0)
            QThread::msleep(FBoletoWSClass->FIntervaloEnvio);
    }
    if (falha)
        std::rethrow_exception(falha);
    return resultado;
}

bool TBoletoWS::NovoTokenAutenticacao(QString& AToken, QDateTime& AValidadeToken)
{
    AToken.clear();
    SelecionarBanco(FBoleto.Banco().TipoCobranca());
    return FBoletoWSClass->NovoTokenAutenticacao(AToken, AValidadeToken, false);
}

// ---- the component's entries ----

bool TZUDaBoleto::Enviar()
{
    if (Configuracoes().WebService.Operacao != TOperacao::tpConsulta && ListadeBoletos().Count() == 0)
        throw EZUDaBoleto(QStringLiteral("Lista de Boletos está vazia"));
    ChecarDadosObrigatorios();
    TBoletoWS ws(*this);
    ListaConsultaRetornoWeb().Clear();
    try {
        return ws.Enviar();
    } catch (const std::exception& e) {
        const TRetornoEnvioClass* r = ws.RetornoBanco();
        if (!r || (r->CodRetorno == 0 && r->Msg.trimmed().isEmpty()))
            throw EZUDaBoleto(QStringLiteral("Erro: ") + mensagemDe(e));
        throw EZUDaBoleto(QStringLiteral("Erro: ") + QString::number(r->CodRetorno) + QStringLiteral("\r\n") + r->Msg
                          + QStringLiteral("\r\n"));
    }
}

bool TZUDaBoleto::GerarTokenAutenticacao(QString& AToken, QDateTime& AValidadeToken)
{
    AToken.clear();
    TBoletoWS ws(*this);
    return ws.NovoTokenAutenticacao(AToken, AValidadeToken);
}

} // namespace kiv::finance::boleto
