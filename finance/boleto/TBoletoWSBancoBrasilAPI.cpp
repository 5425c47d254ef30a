#include "TBoletoWSBancoBrasilAPI.h"

#include "EZUDaBoleto.h"
#include "TZUDaBancoBrasil.h"
#include "TZUDaBoleto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

namespace kiv::finance::boleto {

using platform::Decimal;
using platform::net::HttpRequest;
using platform::net::HttpResponse;

namespace {

QString data(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }

QDate leData(const QJsonValue& v) { return QDate::fromString(v.toString(), Qt::ISODate); }

Decimal leValor(const QJsonValue& v)
{
    const QString texto = v.isDouble() ? QString::number(v.toDouble(), 'f', 2) : v.toString();
    const auto d = Decimal::tryParse(texto);
    return d ? *d : Decimal();
}

QString texto(const QJsonValue& v) { return v.isDouble() ? QString::number(v.toDouble(), 'f', 0) : v.toString(); }

QString valor2(const Decimal& d) { return d.toFixed(2, QLatin1Char('.'), platform::RoundingMode::HalfEven); }

QString digitos(const QString& s)
{
    QString r;
    for (const QChar c : s)
        if (c.isDigit())
            r += c;
    return r;
}

QString nossoNumeroAPI(const TZUDaBoleto& boleto, const TZUDaTitulo& titulo)
{
    if (const auto* bb = dynamic_cast<const TZUDaBancoBrasil*>(&boleto.Banco().BancoClass()))
        return bb->MontarNossoNumeroCompleto(titulo).trimmed();
    return titulo.NossoNumero;
}

// The bank's complaints: a list "erros" of fields, codes and messages.
void lerErros(const QJsonObject& o, TZUDaBoletoRetornoWS& retorno, TRetornoEnvioClass& leitor)
{
    const QJsonArray erros = o.value(QStringLiteral("erros")).toArray();
    for (const QJsonValue& v : erros) {
        const QJsonObject e = v.toObject();
        TZUDaBoletoRejeicao& r = retorno.CriarRejeicaoLista();
        r.Campo = e.value(QStringLiteral("campo")).toString();
        r.Codigo = texto(e.value(QStringLiteral("codigo")));
        r.Versao = texto(e.value(QStringLiteral("versao")));
        r.Mensagem = e.value(QStringLiteral("mensagem")).toString();
        r.Ocorrencia = e.value(QStringLiteral("ocorrencia")).toString();
        r.Valor = texto(e.value(QStringLiteral("valor")));
        if (leitor.Msg.isEmpty()) {
            leitor.CodRetorno = r.Codigo.toInt();
            leitor.Msg = r.Mensagem;
        }
    }
}

} // namespace

HttpRequest TBoletoW_BancoBrasil_API::Token(const TBoletoWSEnderecos& enderecos) const
{
    const TZUDaCedenteWS& ws = m_boleto.Cedente().CedenteWS;
    if (ws.ClientID.isEmpty() || ws.ClientSecret.isEmpty())
        throw EZUDaBoleto(QStringLiteral("Client ID e Client Secret do banco não informados"));
    HttpRequest r;
    r.method = "POST";
    r.url = enderecos.Token;
    QUrlQuery corpo;
    corpo.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("client_credentials"));
    if (!ws.Scope.trimmed().isEmpty())
        corpo.addQueryItem(QStringLiteral("scope"), ws.Scope.trimmed());
    r.body = corpo.toString(QUrl::FullyEncoded).toUtf8();
    r.headers.append({QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")});
    const QByteArray credenciais = ws.ClientID.toUtf8() + QByteArray(":") + ws.ClientSecret.toUtf8();
    r.headers.append({QByteArray("Authorization"), QByteArray("Basic ") + credenciais.toBase64()});
    return r;
}

QByteArray TBoletoW_BancoBrasil_API::CorpoInclusao(const TZUDaTitulo& titulo) const
{
    const TZUDaCedente& c = m_boleto.Cedente();
    QJsonObject o;
    o.insert(QStringLiteral("numeroConvenio"), c.Convenio.trimmed());
    o.insert(QStringLiteral("numeroCarteira"), titulo.Carteira.trimmed());
    o.insert(QStringLiteral("numeroVariacaoCarteira"), c.Modalidade.trimmed());
    o.insert(QStringLiteral("dataEmissao"), data(titulo.DataDocumento));
    o.insert(QStringLiteral("dataVencimento"), data(titulo.Vencimento()));
    o.insert(QStringLiteral("valorOriginal"), valor2(titulo.ValorDocumento()));
    o.insert(QStringLiteral("codigoAceite"), titulo.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N"));
    o.insert(QStringLiteral("especie"), titulo.EspecieDoc.trimmed());
    o.insert(QStringLiteral("numeroTituloBeneficiario"), titulo.SeuNumero.trimmed());
    o.insert(QStringLiteral("numeroDocumento"), titulo.NumeroDocumento.trimmed());
    o.insert(QStringLiteral("nossoNumero"), nossoNumeroAPI(m_boleto, titulo));
    if (!titulo.Mensagem.isEmpty())
        o.insert(QStringLiteral("mensagem"), titulo.Mensagem.join(QLatin1Char(' ')));
    if (titulo.ValorMoraJuros > 0) {
        QJsonObject j;
        j.insert(QStringLiteral("valorDia"), valor2(Decimal::fromDouble(titulo.ValorMoraJuros)));
        j.insert(QStringLiteral("dataInicio"), data(titulo.DataMoraJuros.isValid() ? titulo.DataMoraJuros : titulo.Vencimento()));
        o.insert(QStringLiteral("juros"), j);
    }
    if (titulo.PercentualMulta > 0) {
        QJsonObject m;
        m.insert(QStringLiteral("percentual"), valor2(Decimal::fromDouble(titulo.PercentualMulta)));
        m.insert(QStringLiteral("dataInicio"), data(titulo.Vencimento().addDays(1)));
        o.insert(QStringLiteral("multa"), m);
    }
    if (titulo.DataProtesto().isValid())
        o.insert(QStringLiteral("dataProtesto"), data(titulo.DataProtesto()));
    if (titulo.DataNegativacao().isValid())
        o.insert(QStringLiteral("dataNegativacao"), data(titulo.DataNegativacao()));
    const TZUDaSacado& s = titulo.Sacado;
    QJsonObject p;
    p.insert(QStringLiteral("tipoInscricao"), s.Pessoa == TZUDaPessoa::pFisica ? 1 : 2);
    p.insert(QStringLiteral("numeroInscricao"), digitos(s.CNPJCPF));
    p.insert(QStringLiteral("nome"), s.NomeSacado.trimmed());
    p.insert(QStringLiteral("endereco"), QString(s.Logradouro.trimmed() + QLatin1Char(' ') + s.Numero.trimmed()).trimmed());
    p.insert(QStringLiteral("bairro"), s.Bairro.trimmed());
    p.insert(QStringLiteral("cidade"), s.Cidade.trimmed());
    p.insert(QStringLiteral("uf"), s.UF.trimmed());
    p.insert(QStringLiteral("cep"), digitos(s.CEP));
    o.insert(QStringLiteral("pagador"), p);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

HttpRequest TBoletoW_BancoBrasil_API::Inclusao(const TBoletoWSEnderecos& enderecos, const TZUDaTitulo& titulo,
                                               const QString& token) const
{
    HttpRequest r;
    r.method = "POST";
    r.url = enderecos.API + QStringLiteral("/boletos");
    r.body = CorpoInclusao(titulo);
    r.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    r.headers.append({QByteArray("Authorization"), QByteArray("Bearer ") + token.toUtf8()});
    r.headers.append({QByteArray("X-Idempotency-Key"), ChaveIdempotencia(titulo)});
    const QString chave = m_boleto.Cedente().CedenteWS.KeyUser.trimmed();
    if (!chave.isEmpty())
        r.headers.append({QByteArray("X-Developer-Application-Key"), chave.toUtf8()});
    return r;
}

HttpRequest TBoletoW_BancoBrasil_API::Consulta(const TBoletoWSEnderecos& enderecos, const QString& token) const
{
    const TZUDaBoletoWSFiltroConsulta& f = m_boleto.Configuracoes().WebService.Filtro;
    QUrlQuery q;
    const auto situacao = f.indicadorSituacao == TZUDaIndicadorSituacaoBoleto::isbBaixado ? QStringLiteral("B")
                                                                                          : QStringLiteral("A");
    q.addQueryItem(QStringLiteral("indicadorSituacao"), situacao);
    q.addQueryItem(QStringLiteral("numeroConvenio"), m_boleto.Cedente().Convenio.trimmed());
    if (f.dataMovimento.DataInicio.isValid())
        q.addQueryItem(QStringLiteral("dataMovimentoInicial"), data(f.dataMovimento.DataInicio));
    if (f.dataMovimento.DataFinal.isValid())
        q.addQueryItem(QStringLiteral("dataMovimentoFinal"), data(f.dataMovimento.DataFinal));
    q.addQueryItem(QStringLiteral("indice"), QString::number(static_cast<qint64>(f.indiceContinuidade)));
    HttpRequest r;
    r.method = "GET";
    r.url = enderecos.API + QStringLiteral("/boletos?") + q.toString(QUrl::FullyEncoded);
    r.headers.append({QByteArray("Authorization"), QByteArray("Bearer ") + token.toUtf8()});
    const QString chave = m_boleto.Cedente().CedenteWS.KeyUser.trimmed();
    if (!chave.isEmpty())
        r.headers.append({QByteArray("X-Developer-Application-Key"), chave.toUtf8()});
    return r;
}

bool TRetornoEnvio_BancoBrasil_API::LerToken(const HttpResponse& resposta, QString& token, QDateTime& validade)
{
    CodRetorno = resposta.status;
    Msg.clear();
    const QJsonObject o = QJsonDocument::fromJson(resposta.body).object();
    if (resposta.status < 200 || resposta.status > 299 || o.value(QStringLiteral("access_token")).toString().isEmpty()) {
        Msg = o.value(QStringLiteral("error_description")).toString();
        if (Msg.isEmpty())
            Msg = o.value(QStringLiteral("error")).toString();
        if (Msg.isEmpty())
            Msg = QStringLiteral("HTTP %1").arg(resposta.status);
        return false;
    }
    token = o.value(QStringLiteral("access_token")).toString();
    validade = QDateTime::currentDateTime().addSecs(o.value(QStringLiteral("expires_in")).toInteger(600));
    return true;
}

void TRetornoEnvio_BancoBrasil_API::LerRetorno(const HttpResponse& resposta, TZUDaBoletoRetornoWS& retorno)
{
    CodRetorno = 0;
    Msg.clear();
    retorno.HTTPResultCode = resposta.status;
    retorno.JSON = QString::fromUtf8(resposta.body);
    const QJsonObject o = QJsonDocument::fromJson(resposta.body).object();
    lerErros(o, retorno, *this);
    if (resposta.status < 200 || resposta.status > 299) {
        if (retorno.ListaRejeicao().Count() == 0) {
            TZUDaBoletoRejeicao& r = retorno.CriarRejeicaoLista();
            r.Codigo = QString::number(resposta.status);
            r.Mensagem = o.value(QStringLiteral("mensagem")).toString();
            CodRetorno = resposta.status;
            Msg = r.Mensagem;
        }
        return;
    }
    TZUDaBoletoTituloRet& t = retorno.DadosRet.TituloRet;
    TZUDaBoletoIDBoleto& id = retorno.DadosRet.IDBoleto;
    id.NossoNum = o.value(QStringLiteral("nossoNumero")).toString();
    id.CodBarras = o.value(QStringLiteral("codigoBarras")).toString();
    id.LinhaDig = o.value(QStringLiteral("linhaDigitavel")).toString();
    t.NossoNumero = id.NossoNum;
    t.CodBarras = id.CodBarras;
    t.LinhaDig = id.LinhaDig;
    const QJsonObject pix = o.value(QStringLiteral("qrCode")).toObject();
    t.EMV = pix.value(QStringLiteral("emv")).toString();
    t.UrlPix = pix.value(QStringLiteral("url")).toString();
    t.TxId = pix.value(QStringLiteral("txId")).toString();
}

void TRetornoEnvio_BancoBrasil_API::LerListaRetorno(const HttpResponse& resposta, TZUDaBoleto& boleto)
{
    CodRetorno = 0;
    Msg.clear();
    const QJsonObject o = QJsonDocument::fromJson(resposta.body).object();
    if (resposta.status < 200 || resposta.status > 299) {
        TZUDaBoletoRetornoWS& r = boleto.CriarRetornoWebNaLista();
        r.HTTPResultCode = resposta.status;
        r.JSON = QString::fromUtf8(resposta.body);
        lerErros(o, r, *this);
        if (Msg.isEmpty()) {
            CodRetorno = resposta.status;
            Msg = QStringLiteral("HTTP %1").arg(resposta.status);
        }
        throw EZUDaBoleto(Msg);
    }
    const bool continua = o.value(QStringLiteral("indicadorContinuidade")).toString() == QLatin1String("S");
    const int proximo = o.value(QStringLiteral("proximoIndice")).toInt();
    const QJsonArray boletos = o.value(QStringLiteral("boletos")).toArray();
    for (const QJsonValue& v : boletos) {
        const QJsonObject b = v.toObject();
        TZUDaBoletoRetornoWS& r = boleto.CriarRetornoWebNaLista();
        r.HTTPResultCode = resposta.status;
        r.JSON = QString::fromUtf8(QJsonDocument(b).toJson(QJsonDocument::Compact));
        r.indicadorContinuidade = continua;
        r.proximoIndice = proximo;
        TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
        t.NossoNumero = texto(b.value(QStringLiteral("nossoNumero")));
        t.SeuNumero = texto(b.value(QStringLiteral("seuNumero")));
        t.DataRegistro = leData(b.value(QStringLiteral("dataRegistro")));
        t.Vencimento = leData(b.value(QStringLiteral("dataVencimento")));
        t.DataCredito = leData(b.value(QStringLiteral("dataCredito")));
        t.DataMovimento = leData(b.value(QStringLiteral("dataMovimento")));
        t.ValorDocumento = leValor(b.value(QStringLiteral("valorOriginal")));
        t.ValorPago = leValor(b.value(QStringLiteral("valorPago")));
        t.ValorMoraJuros = leValor(b.value(QStringLiteral("valorJuros")));
        t.ValorMulta = leValor(b.value(QStringLiteral("valorMulta")));
        t.ValorOutrasDespesas = leValor(b.value(QStringLiteral("valorOutros")));
        t.ValorDesconto = leValor(b.value(QStringLiteral("valorDesconto")));
        t.NossoNumeroCorrespondente = texto(b.value(QStringLiteral("numeroCorrespondente")));
        t.Carteira = texto(b.value(QStringLiteral("carteira")));
        t.Modalidade = b.value(QStringLiteral("variacaoCarteira")).toInt();
        t.CodigoEstadoTituloCobranca = texto(b.value(QStringLiteral("codigoEstado")));
        t.EstadoTituloCobranca = b.value(QStringLiteral("estado")).toString();
        t.Contrato = texto(b.value(QStringLiteral("contrato")));
        t.EMV = b.value(QStringLiteral("emv")).toString();
        t.LinhaDig = b.value(QStringLiteral("linhaDigitavel")).toString();
    }
}

} // namespace kiv::finance::boleto
