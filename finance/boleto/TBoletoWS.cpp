#include "TBoletoWS.h"

#include "EZUDaBoleto.h"
#include "TBoletoWSBancoBrasilAPI.h"
#include "TZUDaBoleto.h"
#include "platform/net/HttpError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace kiv::finance::boleto {

using platform::net::HttpRequest;
using platform::net::HttpResponse;

namespace {

// The writer and reader of each collection type served online. The program configures its Banco do
// Brasil accounts with the plain type and sends only those whose boletos are API ones, so both
// types share the API writer.
struct BancoWS {
    TZUDaTipoCobranca tipo;
    std::unique_ptr<TBoletoWSClass> (*escritor)(TZUDaBoleto&);
    std::unique_ptr<TRetornoEnvioClass> (*leitor)(TZUDaBoleto&);
};

const BancoWS kBancos[] = {
    {TZUDaTipoCobranca::cobBancoDoBrasilAPI,
     [](TZUDaBoleto& b) -> std::unique_ptr<TBoletoWSClass> { return std::make_unique<TBoletoW_BancoBrasil_API>(b); },
     [](TZUDaBoleto& b) -> std::unique_ptr<TRetornoEnvioClass> { return std::make_unique<TRetornoEnvio_BancoBrasil_API>(b); }},
    {TZUDaTipoCobranca::cobBancoDoBrasil,
     [](TZUDaBoleto& b) -> std::unique_ptr<TBoletoWSClass> { return std::make_unique<TBoletoW_BancoBrasil_API>(b); },
     [](TZUDaBoleto& b) -> std::unique_ptr<TRetornoEnvioClass> { return std::make_unique<TRetornoEnvio_BancoBrasil_API>(b); }},
};

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw EZUDaBoleto(QStringLiteral("Arquivo não encontrado: ") + caminho);
    return f.readAll();
}

} // namespace

QByteArray TBoletoWSClass::ChaveIdempotencia(const TZUDaTitulo& titulo)
{
    return (titulo.SeuNumero.trimmed() + QLatin1Char('-') + titulo.NossoNumero.trimmed()).toUtf8();
}

TBoletoWS::TBoletoWS(TZUDaBoleto& owner) : m_boleto(owner)
{
    const TZUDaArquivos& a = owner.Configuracoes().Arquivos;
    const QString pasta = a.PathGravarRegistro.trimmed();
    if (a.LogNivel != TNivelLog::logNenhum && !pasta.isEmpty() && !QDir(pasta).exists())
        QDir().mkpath(pasta);
    const QString nome = a.NomeArquivoLog.trimmed().isEmpty() ? QStringLiteral("ArqBoletoWS.log") : a.NomeArquivoLog.trimmed();
    m_arquivoLog = pasta.isEmpty() ? nome : QDir(pasta).filePath(nome);
}

TBoletoWS::~TBoletoWS() = default;

TBoletoWSEnderecos TBoletoWS::EnderecosPadrao(TZUDaTipoCobranca tipo, TTipoAmbienteWS ambiente)
{
    if (tipo == TZUDaTipoCobranca::cobBancoDoBrasil || tipo == TZUDaTipoCobranca::cobBancoDoBrasilAPI) {
        if (ambiente == TTipoAmbienteWS::tawsProducao)
            return {QStringLiteral("https://oauth.bb.com.br/oauth/token"),
                    QStringLiteral("https://api.bb.com.br/cobrancas/v2")};
        return {QStringLiteral("https://oauth.hm.bb.com.br/oauth/token"),
                QStringLiteral("https://api.hm.bb.com.br/cobrancas/v2")};
    }
    return {};
}

void TBoletoWS::escolheBanco()
{
    const TZUDaTipoCobranca tipo = m_boleto.Banco().TipoCobranca();
    for (const BancoWS& b : kBancos)
        if (b.tipo == tipo) {
            m_escritor = b.escritor(m_boleto);
            m_leitor = b.leitor(m_boleto);
            break;
        }
    if (!m_escritor)
        throw EZUDaBoleto(QStringLiteral("Banco não implementado para envio por web service no ZUDaBoleto!"));

    const TZUDaWebService& ws = m_boleto.Configuracoes().WebService;
    platform::net::HttpsOptions o;
    o.caFile = ws.ArquivoCA;
    o.caDirectory = ws.PastaCA;
    o.timeoutMs = ws.TimeOut > 0 ? ws.TimeOut : 60000;
    o.proxy.host = ws.ProxyHost;
    o.proxy.port = ws.ProxyPort.toInt();
    o.proxy.user = ws.ProxyUser;
    o.proxy.password = QString::fromUtf8(ws.ProxyPass());
    if (ws.UseCertificateHTTP) {
        if (!ws.Certificado().isEmpty() || !ws.ArquivoCRT().trimmed().isEmpty())
            o.clientCertificate = ws.Certificado().isEmpty() ? lerArquivo(ws.ArquivoCRT().trimmed()) : ws.Certificado();
        if (!ws.ChavePrivada().isEmpty() || !ws.ArquivoKEY().trimmed().isEmpty())
            o.clientKey = ws.ChavePrivada().isEmpty() ? lerArquivo(ws.ArquivoKEY().trimmed()) : ws.ChavePrivada();
        o.clientKeyPassword = ws.Senha();
    }
    m_http = std::make_unique<platform::net::HttpsClient>(o);
}

void TBoletoWS::registra(const QString& linha) const
{
    TZUDaArquivos& a = m_boleto.Configuracoes().Arquivos;
    if (a.LogNivel == TNivelLog::logNenhum)
        return;
    const QString texto = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss - ")) + linha;
    bool tratado = false;
    if (a.OnGravarLog)
        a.OnGravarLog(texto, tratado);
    if (tratado)
        return;
    QFile f(m_arquivoLog);
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write(texto.toUtf8() + '\n');
}

HttpResponse TBoletoWS::executa(const HttpRequest& pedido)
{
    // The address and the status only: requests carry credentials and payer data.
    registra(QString::fromLatin1(pedido.method) + QLatin1Char(' ') + pedido.url);
    HttpResponse r = m_http->execute(pedido);
    registra(QStringLiteral("HTTP %1").arg(r.status));
    return r;
}

QString TBoletoWS::obtemToken(const TBoletoWSEnderecos& enderecos)
{
    QString token;
    QDateTime validade;
    const HttpResponse r = executa(m_escritor->Token(enderecos));
    if (!m_leitor->LerToken(r, token, validade))
        throw EZUDaBoleto(QStringLiteral("Falha na autenticação com o banco: ") + m_leitor->Msg);
    return token;
}

bool TBoletoWS::Enviar()
{
    try {
        escolheBanco();
        const TZUDaWebService& ws = m_boleto.Configuracoes().WebService;
        const TBoletoWSEnderecos enderecos = Enderecos ? Enderecos(m_boleto.Banco().TipoCobranca(), ws.Ambiente)
                                                       : EnderecosPadrao(m_boleto.Banco().TipoCobranca(), ws.Ambiente);
        const QString token = obtemToken(enderecos);
        bool resultado = false;
        TListadeBoletos& lista = m_boleto.ListadeBoletos();
        if (lista.Count() == 0 && ws.Operacao == TOperacao::tpConsulta) {
            const HttpResponse r = executa(m_escritor->Consulta(enderecos, token));
            m_leitor->LerListaRetorno(r, m_boleto);
            return r.status >= 200 && r.status <= 299;
        }
        for (int i = 0; i < lista.Count(); ++i) {
            TZUDaTitulo& titulo = lista.Objects(i);
            const HttpRequest pedido = m_escritor->Inclusao(enderecos, titulo, token);
            titulo.RetornoWeb.JSONEnvio = QString::fromUtf8(pedido.body);
            const HttpResponse r = executa(pedido);
            m_leitor->LerRetorno(r, titulo.RetornoWeb);
            resultado = r.status >= 200 && r.status <= 299 && titulo.RetornoWeb.ListaRejeicao().Count() == 0;
            const int lote = m_escritor->QuantidadeMaximoEnvioIntervalo;
            if (lote > 0 && m_escritor->IntervaloEnvio > 0 && (i + 1) % lote == 0 && i + 1 < lista.Count())
                QThread::msleep(static_cast<unsigned long>(m_escritor->IntervaloEnvio));
        }
        return resultado;
    } catch (const EZUDaBoleto& e) {
        registra(QStringLiteral("Falha: ") + e.message());
        throw;
    } catch (const platform::net::HttpError& e) {
        registra(QStringLiteral("Falha: ") + e.message());
        throw;
    } catch (const std::exception& e) {
        registra(QStringLiteral("Falha: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

bool TBoletoWS::NovoTokenAutenticacao(QString& token, QDateTime& validade)
{
    token.clear();
    escolheBanco();
    const TZUDaWebService& ws = m_boleto.Configuracoes().WebService;
    const TBoletoWSEnderecos enderecos = Enderecos ? Enderecos(m_boleto.Banco().TipoCobranca(), ws.Ambiente)
                                                   : EnderecosPadrao(m_boleto.Banco().TipoCobranca(), ws.Ambiente);
    const HttpResponse r = executa(m_escritor->Token(enderecos));
    return m_leitor->LerToken(r, token, validade);
}

} // namespace kiv::finance::boleto

namespace kiv::finance::boleto {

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
        QString mensagem;
        if (const auto* b = dynamic_cast<const EZUDaBoleto*>(&e))
            mensagem = b->message();
        else if (const auto* h = dynamic_cast<const platform::net::HttpError*>(&e))
            mensagem = h->message();
        else
            mensagem = QString::fromUtf8(e.what());
        const TRetornoEnvioClass* r = ws.RetornoBanco();
        if (!r || (r->CodRetorno == 0 && r->Msg.trimmed().isEmpty()))
            throw EZUDaBoleto(QStringLiteral("Erro: ") + mensagem);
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
