#include "TBoletoWS.h"

#include "TOAuth.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/EZUDaException.h"
#include "platform/crypto/CryptoError.h"
#include "platform/net/HttpError.h"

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
    bool ok = false;
    int numero = versao.toInt(&ok);
    if (!ok)
        numero = 0;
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

bool TBoletoWS::enviarTitulo(int indice)
{
    TZUDaWebService& ws = FBoleto.Configuracoes().WebService;
    FBoletoWSClass->FSemResposta = false;
    bool r = false;
    std::exception_ptr erro;
    try {
        r = enviarUm(indice);
    } catch (...) {
        erro = std::current_exception();
    }
    if (ws.Operacao != TOperacao::tpInclui || !FBoletoWSClass->ConsultaRegistro() || !FBoletoWSClass->FSemResposta) {
        if (erro)
            std::rethrow_exception(erro);
        return r;
    }
    // No answer: the bank may have registered the title all the same, so it is asked first.
    TZUDaBoletoRetornoWS& retorno = FBoleto.ListadeBoletos().Objects(indice).RetornoWeb;
    DoLog(QStringLiteral("Registro sem resposta: consultando o título antes de reenviar"), TNivelLog::logSimples);
    limparRetorno(retorno);
    {
        OperacaoTemporaria consulta(ws, TOperacao::tpConsultaDetalhe);
        bool consultou = false;
        bool falhou = false;
        try {
            consultou = enviarUm(indice);
        } catch (...) {
            falhou = true;
        }
        if (!falhou && consultou && FBoletoWSClass->TituloRegistrado(retorno))
            return true;
        if (falhou || FBoletoWSClass->FSemResposta) {
            // The bank could not be asked: nothing is sent twice.
            if (erro)
                std::rethrow_exception(erro);
            return false;
        }
    }
    limparRetorno(retorno);
    return enviarUm(indice);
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
