/*
 * Looks up a company by its CNPJ at one of four JSON services and maps each service's reply onto
 * one common record. Consulta checks the number, builds the provider object for Provedor, hands it
 * proxy, CA file and hosts, runs its Executar and copies the answer to Dados. Every provider's
 * Executar follows the same path: the base check first, then SendHttp, which stores the reply text
 * and status in m_resposta, then LerObjeto, which parses that stored text, and last the field
 * mapping. Failures travel as exceptions; a false return means that no record was mapped.
 */
#include "fiscal/base/lookups/TZUDaConsultaCNPJ.h"

#include "fiscal/base/TConfiguracoes.h"
#include "fiscal/base/TZUDaValidador.h"
#include "platform/net/HttpsClient.h"
#include "platform/text/Digits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

namespace kiv::fiscal {

namespace net = platform::net;

namespace {

// Supplies the reason phrase for m_resultString, which the providers put in their error texts. A
// status outside this list gives an empty phrase, so the message then shows just the number and
// the transport's text.
QString textoStatus(int status)
{
    switch (status) {
    case 200: return QStringLiteral("OK");
    case 400: return QStringLiteral("Bad Request");
    case 401: return QStringLiteral("Unauthorized");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("Not Found");
    case 429: return QStringLiteral("Too Many Requests");
    case 500: return QStringLiteral("Internal Server Error");
    case 502: return QStringLiteral("Bad Gateway");
    case 503: return QStringLiteral("Service Unavailable");
    case 504: return QStringLiteral("Gateway Timeout");
    default: return {};
    }
}

// The services are not uniform about types, so one field may come as text, number or boolean.
// Null, a missing key, an object or an array becomes an empty string, which lets the mappings read
// keys without testing for them first.
QString texto(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        // Whole numbers go through qint64 because the default double format keeps six significant
        // digits: 12345678 would come out as 1.23457e+07 instead of 12345678. A value such as 1.5
        // takes the other branch and stays "1.5".
        const double d = v.toDouble();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

// Strips the punctuation of a CNPJ but keeps letters as well as digits: "12.345.678/0001-95"
// becomes "12345678000195". The test below 128 is needed because isLetterOrNumber also accepts
// accented letters and digits of other scripts.
QString letrasEDigitos(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.unicode() < 128 && c.isLetterOrNumber())
            out.append(c);
    return out;
}

// Gives midnight of the day in the value, or a null QDateTime when the value is empty or fits none
// of the formats.
QDateTime data(const QJsonValue& v)
{
    const QString s = texto(v).trimmed();
    if (s.isEmpty())
        return {};
    for (const char* f : {"yyyy-MM-dd", "yyyy/MM/dd", "dd/MM/yyyy"}) {
        // Cutting to ten characters drops a time part, so "2020-05-17T00:00:00" is read as
        // 2020-05-17. The formats cannot be confused with one another: "17/05/2020" fails the two
        // that start with the year and matches the third.
        const QDate d = QDate::fromString(s.left(10), QLatin1String(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return {};
}

// Code and description joined by one blank, as in "6201501 Desenvolvimento". The blank is added
// even if both are missing, so callers that want an empty field in that case must test before
// calling.
QString cnae(const QJsonValue& codigo, const QJsonValue& descricao)
{
    return texto(codigo) + QLatin1Char(' ') + texto(descricao);
}

} // namespace

// ---- provider base ----------------------------------------------------------------------------------------------

TZUDaConsultaCNPJWS::TZUDaConsultaCNPJWS(const QString& ACNPJ, const QString& AUsuario, const QString& ASenha,
                                         int ADefasagemMaxima)
    : m_cnpj(ACNPJ), m_usuario(AUsuario), m_senha(ASenha), m_defasagemMaxima(ADefasagemMaxima)
{
}

// Shared first step of the providers: it throws on an invalid CNPJ, before anything is sent.
// ValidarCNPJ reports through its text, empty meaning valid. The false result only says that the
// base fetches nothing; the overrides ignore it.
bool TZUDaConsultaCNPJWS::Executar()
{
    const QString erro = ValidarCNPJ(m_cnpj);
    if (!erro.isEmpty())
        throw EZUDaConsultaCNPJWSException(erro);
    return false;
}

QString TZUDaConsultaCNPJWS::CNPJLimpo() const { return letrasEDigitos(m_cnpj); }

// Headers add up over the object's life and go out with every later SendHttp until
// ClearHeaderParams is called. Adding the same name twice sends both entries.
TZUDaConsultaCNPJWS& TZUDaConsultaCNPJWS::AddHeaderParam(const QString& AParamName, const QString& AParamValue)
{
    m_headers.append({AParamName, AParamValue});
    return *this;
}

// Runs one request and leaves its outcome in three places: the raw bytes in LRetorno, the decoded
// text and status in m_resposta, and the status wording in m_resultString. LerObjeto and the
// providers' error messages depend on these, so it has to run before them.
int TZUDaConsultaCNPJWS::SendHttp(const QString& AMethod, const QString& AURL, QByteArray& LRetorno)
{
    net::HttpsOptions o;
    o.proxy.host = ProxyHost;
    // An empty or non-numeric port becomes 0.
    o.proxy.port = ProxyPort.toInt();
    o.proxy.user = ProxyUser;
    o.proxy.password = ProxyPass;
    o.caFile = ArquivoCA;
    o.minimumTls = net::TlsVersion::Tls1_2;
    o.timeoutMs = 30000;
    // One company's record: a reply past this is no answer of the service.
    o.maxBodyBytes = kMaxRespostaCNPJ;
    net::HttpsClient client(o);
    net::HttpRequest r;
    r.method = AMethod.toLatin1();
    r.url = AURL;
    r.headers.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
    for (const auto& h : std::as_const(m_headers))
        r.headers.append(qMakePair(h.first.toUtf8(), h.second.toUtf8()));
    QString erroTransporte;
    int status = 0;
    try {
        const net::HttpResponse resp = client.execute(r);
        status = resp.status;
        LRetorno = resp.body;
    } catch (const net::HttpError& e) {
        // No whole answer came (time-out, connection, a reply past the bound): said as such, never read as
        // the service's "not found".
        if (e.kind() != net::HttpErrorKind::HttpStatus)
            throw EZUDaConsultaCNPJWSException(QStringLiteral("Erro de comunicação: %1").arg(e.message()));
        // An HTTP error status still carries a reply, and its body often holds the service's own
        // explanation. It is therefore kept and passed on like a normal answer, leaving the
        // provider to read the message and throw.
        status = e.status();
        LRetorno = e.body();
        erroTransporte = e.message();
    }
    // UTF-8 is tried first and Latin-1 is the fallback, since any byte sequence decodes as
    // Latin-1. Without it, accented names in such a reply would turn into replacement characters.
    // hasError is meaningful only after decode has run.
    auto utf8 = QStringDecoder(QStringDecoder::Utf8);
    QString corpo = utf8.decode(LRetorno);
    if (utf8.hasError())
        corpo = QString::fromLatin1(LRetorno);
    m_resposta.ResultString = corpo;
    m_resposta.ResultCode = status;
    m_resultString = textoStatus(status);
    // From 300 on the transport's text follows the phrase, for example "Not Found" plus the
    // client's message; a 200 stays plain "OK".
    if (status >= 300 || status == 0)
        m_resultString += QLatin1Char(' ') + erroTransporte;
    return status;
}

// Parses the text stored by SendHttp, encoded again as UTF-8, so a reply that arrived in Latin-1
// parses too. Text that is not JSON throws with the parser's message, whatever the HTTP status
// was. An empty array, or a first element that is not an object, gives an empty object.
QJsonObject TZUDaConsultaCNPJWS::LerObjeto() const
{
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(m_resposta.ResultString.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError)
        throw EZUDaConsultaCNPJWSException(erro.errorString());
    if (doc.isArray())
        return doc.array().first().toObject();
    return doc.object();
}

// ---- ReceitaWS ------------------------------------------------------------------------------------------------

bool TZUDaConsultaCNPJWSReceitaWS::Executar()
{
    TZUDaConsultaCNPJWS::Executar();
    QString url = Hosts.ReceitaWS + QStringLiteral("/v1/cnpj/") + CNPJLimpo();
    // With a token the request goes to the /days/ form of the address, which carries the accepted
    // age of the data, and authenticates by Bearer header. Without one, neither the age nor the
    // header is sent.
    if (!m_usuario.isEmpty()) {
        url += QStringLiteral("/days/") + QString::number(m_defasagemMaxima);
        AddHeaderParam(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + m_usuario);
    }
    QByteArray corpo;
    const int status = SendHttp(QStringLiteral("GET"), url, corpo);
    bool result = false;
    const QJsonObject j = LerObjeto();
    // This service reports its outcome inside the body, so the "status" field decides and not the
    // HTTP code. A missing field reads as empty and counts as failure too.
    const QString st = j.value(QLatin1String("status")).toString();
    if (st != QLatin1String("OK")) {
        const QString msg = j.value(QLatin1String("message")).toString();
        if (!msg.trimmed().isEmpty())
            throw EZUDaConsultaCNPJWSException(QStringLiteral("Erro:%1 - %2").arg(status).arg(msg));
        throw EZUDaConsultaCNPJWSException(QStringLiteral("Erro:%1 - Status [%2]").arg(status).arg(st));
    }
    TZUDaConsultaCNPJWSResposta& r = m_resposta;
    r.RazaoSocial = texto(j["nome"]);
    r.CNPJ = texto(j["cnpj"]);
    r.Fantasia = texto(j["fantasia"]);
    r.Abertura = data(j["abertura"]);
    r.Porte = texto(j["porte"]);
    r.NaturezaJuridica = texto(j["natureza_juridica"]);
    const QJsonArray principal = j["atividade_principal"].toArray();
    // The test keeps CNAE1 empty when there is no main activity; cnae would otherwise return a
    // lone blank.
    if (!principal.isEmpty())
        r.CNAE1 = cnae(principal.at(0)["code"], principal.at(0)["text"]);
    for (const QJsonValue& a : j["atividades_secundarias"].toArray())
        r.CNAE2.append(cnae(a["code"], a["text"]));
    r.EmpresaTipo = texto(j["tipo"]);
    r.Endereco = texto(j["logradouro"]);
    r.Numero = texto(j["numero"]);
    r.Complemento = texto(j["complemento"]);
    r.Bairro = texto(j["bairro"]);
    r.CEP = platform::digitsOf(texto(j["cep"]));
    r.Cidade = texto(j["municipio"]);
    r.UF = texto(j["uf"]);
    r.Situacao = texto(j["situacao"]);
    r.SituacaoEspecial = texto(j["situacao_especial"]);
    r.DataSituacao = data(j["data_situacao"]);
    r.DataSituacaoEspecial = data(j["data_situacao_especial"]);
    r.EndEletronico = texto(j["email"]);
    r.Telefone = texto(j["telefone"]);
    r.EFR = texto(j["efr"]);
    r.MotivoSituacaoCad = texto(j["motivo_situacao"]);
    // Going through QVariant accepts the amount both as a JSON number and as text such as
    // "1000.00". A missing or unreadable value gives 0.
    r.CapitalSocial = j["capital_social"].toVariant().toDouble();
    // Indexing a missing or null "simples" yields an undefined value, not an error, so the flag
    // becomes false and the dates null. The same holds for "simei" below.
    r.Simples = j["simples"]["optante"].toBool();
    r.DataOpcaoSimples = data(j["simples"]["data_opcao"]);
    r.DataExclusaoSimples = data(j["simples"]["data_exclusao"]);
    r.Mei = j["simei"]["optante"].toBool();
    r.DataOpcaoMei = data(j["simei"]["data_opcao"]);
    r.DataExclusaoMei = data(j["simei"]["data_exclusao"]);
    // This reply is mapped to name and qualification only; the codes and the representative's
    // fields stay empty.
    for (const QJsonValue& s : j["qsa"].toArray())
        r.QSA.append({{}, texto(s["nome"]), texto(s["qual"]), {}, {}, {}});
    result = true;
    // A body that says "OK" under an HTTP error is still refused. The fields are filled by then,
    // but the exception keeps Consulta from copying them.
    if (status >= 300)
        throw EZUDaConsultaCNPJWSException(QStringLiteral("Erro:%1 - %2").arg(status).arg(m_resultString));
    return result;
}

// ---- BrasilAPI and MinhaReceita --------------------------------------------------------------------------------

QString TZUDaConsultaCNPJWSBrasilAPI::URL() const { return Hosts.BrasilAPI + QStringLiteral("/api/cnpj/v1/") + CNPJLimpo(); }

// The sole difference from the BrasilAPI provider: both replies share the same field names, so
// Executar is inherited and reaches this address through the virtual call.
QString TZUDaConsultaCNPJWSMinhaReceita::URL() const { return Hosts.MinhaReceita + QLatin1Char('/') + CNPJLimpo(); }

bool TZUDaConsultaCNPJWSBrasilAPI::Executar()
{
    TZUDaConsultaCNPJWS::Executar();
    QByteArray corpo;
    const int status = SendHttp(QStringLiteral("GET"), URL(), corpo);
    const QJsonObject j = LerObjeto();
    bool result = false;
    // Only 200 is mapped. Other statuses throw with the service's message if there is one, or with
    // the status text from 300 on; what remains, such as a 204 with a JSON body and no message,
    // returns false.
    if (status == 200) {
        TZUDaConsultaCNPJWSResposta& r = m_resposta;
        r.RazaoSocial = texto(j["razao_social"]);
        r.CNPJ = texto(j["cnpj"]);
        r.Fantasia = texto(j["nome_fantasia"]);
        r.Abertura = data(j["data_inicio_atividade"]);
        r.Porte = texto(j["porte"]);
        r.NaturezaJuridica = texto(j["codigo_natureza_juridica"]);
        r.CNAE1 = cnae(j["cnae_fiscal"], j["cnae_fiscal_descricao"]);
        for (const QJsonValue& a : j["cnaes_secundarios"].toArray())
            r.CNAE2.append(cnae(a["codigo"], a["descricao"]));
        r.EmpresaTipo = texto(j["descricao_identificador_matriz_filial"]);
        // Trimming removes the leading blank left when the street type is missing.
        r.Endereco = QString(texto(j["descricao_tipo_de_logradouro"]) + QLatin1Char(' ') + texto(j["logradouro"])).trimmed();
        r.Numero = texto(j["numero"]);
        r.Complemento = texto(j["complemento"]);
        r.Bairro = texto(j["bairro"]);
        const QString cep = platform::digitsOf(texto(j["cep"]));
        // A postal code sent as a JSON number has lost its leading zeros, so it is padded back to
        // eight digits: 1310100 becomes "01310100". An empty one is left out of this, or it would
        // turn into "00000000".
        r.CEP = cep.isEmpty() ? QString() : cep.rightJustified(8, QLatin1Char('0'));
        r.Cidade = texto(j["municipio"]);
        r.UF = texto(j["uf"]);
        r.CodigoIBGE = texto(j["codigo_municipio_ibge"]);
        r.Situacao = texto(j["descricao_situacao_cadastral"]);
        r.SituacaoEspecial = texto(j["situacao_especial"]);
        r.DataSituacao = data(j["data_situacao_cadastral"]);
        r.DataSituacaoEspecial = data(j["data_situacao_especial"]);
        r.EndEletronico = texto(j["email"]);
        r.Telefone = texto(j["ddd_telefone_1"]);
        r.MotivoSituacaoCad = texto(j["descricao_motivo_situacao_cadastral"]);
        r.CapitalSocial = j["capital_social"].toVariant().toDouble();
        r.Simples = j["opcao_pelo_simples"].toBool();
        r.DataOpcaoSimples = data(j["data_opcao_pelo_simples"]);
        r.DataExclusaoSimples = data(j["data_exclusao_do_simples"]);
        r.Mei = j["opcao_pelo_mei"].toBool();
        r.DataOpcaoMei = data(j["data_opcao_pelo_mei"]);
        r.DataExclusaoMei = data(j["data_exclusao_do_mei"]);
        for (const QJsonValue& s : j["qsa"].toArray())
            r.QSA.append({texto(s["identificador_de_socio"]), texto(s["nome_socio"]), texto(s["qualificacao_socio"]),
                          texto(s["codigo_qualificacao_representante_legal"]), texto(s["nome_representante_legal"]),
                          texto(s["qualificacao_representante_legal"])});
        result = true;
    } else {
        const QString msg = texto(j["message"]);
        if (!msg.trimmed().isEmpty())
            throw EZUDaConsultaCNPJWSException(QStringLiteral("Erro:%1 - %2").arg(status).arg(msg));
    }
    if (status >= 300)
        throw EZUDaConsultaCNPJWSException(QStringLiteral("Erro:%1 - %2").arg(status).arg(m_resultString));
    return result;
}

// ---- CNPJWS ----------------------------------------------------------------------------------------------------

bool TZUDaConsultaCNPJWSCNPJWS::Executar()
{
    TZUDaConsultaCNPJWS::Executar();
    QString host = Hosts.CNPJWSPublico;
    // The token selects the service: with one the commercial host is asked and gets it as a
    // header, without one the public host is used.
    if (!m_usuario.isEmpty()) {
        host = Hosts.CNPJWSComercial;
        AddHeaderParam(QStringLiteral("x_api_token"), m_usuario);
    }
    QByteArray corpo;
    const int status = SendHttp(QStringLiteral("GET"), host + QStringLiteral("/cnpj/") + CNPJLimpo(), corpo);
    const QJsonObject j = LerObjeto();
    const QString st = texto(j["status"]);
    // A filled "status" field in the body marks an error even under HTTP 200. It throws if a title
    // comes with it or the HTTP status is 300 or more; with HTTP 200 and no title the result is
    // false and no field is mapped.
    if (!st.isEmpty() || status >= 299) {
        if (!texto(j["titulo"]).trimmed().isEmpty() || status >= 300)
            throw EZUDaConsultaCNPJWSException(QStringLiteral("Erro: %1 - %2Código:%3 - %4")
                                                   .arg(st, texto(j["detalhes"]))
                                                   .arg(status)
                                                   .arg(m_resultString));
        return false;
    }
    // The reply is split in two levels: company-wide data sits at the root, while address,
    // activities, contacts and registration status belong to the establishment.
    const QJsonObject e = j["estabelecimento"].toObject();
    TZUDaConsultaCNPJWSResposta& r = m_resposta;
    r.RazaoSocial = texto(j["razao_social"]);
    r.CNPJ = texto(e["cnpj"]);
    r.Fantasia = texto(e["nome_fantasia"]);
    r.Abertura = data(e["data_inicio_atividade"]);
    r.Porte = texto(j["porte"]["descricao"]);
    r.NaturezaJuridica = texto(j["natureza_juridica"]["descricao"]);
    r.CNAE1 = cnae(e["atividade_principal"]["id"], e["atividade_principal"]["descricao"]);
    for (const QJsonValue& a : e["atividades_secundarias"].toArray())
        r.CNAE2.append(cnae(a["id"], a["descricao"]));
    r.EmpresaTipo = texto(e["tipo"]);
    const QString tipo = texto(e["tipo_logradouro"]);
    const QString logradouro = texto(e["logradouro"]);
    // The street may already begin with its type: "RUA" with "Rua das Flores" stays "Rua das
    // Flores", while "Rua" with "das Flores" is joined to the same text. A missing type counts as
    // a prefix, so no leading blank appears.
    r.Endereco = logradouro.startsWith(tipo, Qt::CaseInsensitive) ? logradouro : tipo + QLatin1Char(' ') + logradouro;
    r.Numero = texto(e["numero"]);
    r.Complemento = texto(e["complemento"]);
    r.Bairro = texto(e["bairro"]);
    r.CEP = platform::digitsOf(texto(e["cep"]));
    r.Cidade = texto(e["cidade"]["nome"]);
    r.UF = texto(e["estado"]["sigla"]);
    r.CodigoIBGE = texto(e["cidade"]["ibge_id"]);
    r.Situacao = texto(e["situacao_cadastral"]);
    r.SituacaoEspecial = texto(e["situacao_especial"]);
    r.DataSituacao = data(e["data_situacao_cadastral"]);
    r.DataSituacaoEspecial = data(e["data_situacao_especial"]);
    r.EndEletronico = texto(e["email"]);
    // Area code and number are joined without a separator, so "11" and "40028922" give
    // "1140028922".
    r.Telefone = texto(e["ddd1"]) + texto(e["telefone1"]);
    // Without an object here the field stays empty instead of becoming the lone blank of cnae.
    if (j["motivo_situacao_cadastral"].isObject())
        r.MotivoSituacaoCad = cnae(j["motivo_situacao_cadastral"]["id"], j["motivo_situacao_cadastral"]["descricao"]);
    bool ok = false;
    const double capital = texto(j["capital_social"]).toDouble(&ok);
    r.CapitalSocial = ok ? capital : 0;
    const QJsonObject simples = j["simples"].toObject();
    // The option flags are text in this reply, and anything but the exact "Sim" counts as false. A
    // null "simples" becomes an empty object and so also gives false and null dates.
    r.Simples = texto(simples["simples"]) == QLatin1String("Sim");
    r.DataOpcaoSimples = data(simples["data_opcao_simples"]);
    r.DataExclusaoSimples = data(simples["data_exclusao_simples"]);
    r.Mei = texto(simples["mei"]) == QLatin1String("Sim");
    r.DataOpcaoMei = data(simples["data_opcao_mei"]);
    r.DataExclusaoMei = data(simples["data_exclusao_mei"]);
    // A company can hold state registrations in several states; just the active ones of its own
    // state qualify, and the last match wins. r.UF must already be set at this point.
    for (const QJsonValue& ie : e["inscricoes_estaduais"].toArray())
        if (ie["ativo"].toBool() && texto(ie["estado"]["sigla"]) == r.UF)
            r.InscricaoEstadual = texto(ie["inscricao_estadual"]);
    for (const QJsonValue& s : j["socios"].toArray())
        r.QSA.append({texto(s["qualificacao_socio"]["id"]), texto(s["nome"]), texto(s["qualificacao_socio"]["descricao"]),
                      texto(s["qualificacao_representante"]["id"]), texto(s["nome_representante"]),
                      texto(s["qualificacao_representante"]["descricao"])});
    return true;
}

// ---- component -------------------------------------------------------------------------------------------------

QString TZUDaConsultaCNPJ::IniServicos() const
{
    if (m_iniServicos.isEmpty())
        return TConfiguracoes::PastaDoPrograma() + QStringLiteral("ZUDaConsultaCNPJServicos.ini");
    return m_iniServicos;
}

// The services answer JSON without a captcha: there is no image to hand out.
void TZUDaConsultaCNPJ::Captcha(QIODevice*)
{
    // With a provider chosen the call returns without writing to the stream.
    if (Provedor == TZUDaCNPJProvedorWS::cwsNenhum)
        throw EZUDaConsultaCNPJException(QStringLiteral("Utilize comunicação via WebServices."));
}

// A partial reset: the values saved here (capital, the Simples and MEI flags and dates, partners,
// raw reply and status) survive, and the other fields return to their defaults. A field added to
// the record is cleared unless it is saved and restored here as well.
void TZUDaConsultaCNPJ::Clear()
{
    const double capital = Dados.CapitalSocial;
    const bool simples = Dados.Simples;
    const bool mei = Dados.Mei;
    const auto qsa = Dados.QSA;
    const QDateTime dos = Dados.DataOpcaoSimples, des = Dados.DataExclusaoSimples, dom = Dados.DataOpcaoMei,
                    dem = Dados.DataExclusaoMei;
    const QString rs = Dados.ResultString;
    const int rc = Dados.ResultCode;
    Dados = {};
    Dados.CapitalSocial = capital;
    Dados.Simples = simples;
    Dados.Mei = mei;
    Dados.QSA = qsa;
    Dados.DataOpcaoSimples = dos;
    Dados.DataExclusaoSimples = des;
    Dados.DataOpcaoMei = dom;
    Dados.DataExclusaoMei = dem;
    Dados.ResultString = rs;
    Dados.ResultCode = rc;
}

// The captcha text and the double-blank option are accepted but ignored. A bad number throws
// EZUDaConsultaCNPJException here, before the provider is even looked at, while failures of the
// look-up itself arrive as EZUDaConsultaCNPJWSException.
bool TZUDaConsultaCNPJ::Consulta(const QString& ACNPJ, const QString&, bool)
{
    const QString erro = ValidarCNPJ(ACNPJ);
    if (!erro.isEmpty())
        throw EZUDaConsultaCNPJException(erro);
    std::unique_ptr<TZUDaConsultaCNPJWS> ws;
    switch (Provedor) {
    // Returns before Dados is touched, so an earlier result stays in place.
    case TZUDaCNPJProvedorWS::cwsNenhum: return false;
    case TZUDaCNPJProvedorWS::cwsBrasilAPI:
        // This service and MinhaReceita are called without credentials, so a configured user is
        // not passed to them.
        ws = std::make_unique<TZUDaConsultaCNPJWSBrasilAPI>(ACNPJ, QString(), QString(), 0);
        break;
    case TZUDaCNPJProvedorWS::cwsMinhaReceita:
        ws = std::make_unique<TZUDaConsultaCNPJWSMinhaReceita>(ACNPJ, QString(), QString(), 0);
        break;
    case TZUDaCNPJProvedorWS::cwsReceitaWS:
        // The one provider that uses the maximum age of the data, by default 999 days.
        ws = std::make_unique<TZUDaConsultaCNPJWSReceitaWS>(ACNPJ, Usuario, Senha, DefasagemMaximo);
        break;
    case TZUDaCNPJProvedorWS::cwsCNPJWS:
        ws = std::make_unique<TZUDaConsultaCNPJWSCNPJWS>(ACNPJ, Usuario, Senha, 0);
        break;
    }
    // These must be set before Executar, since SendHttp and the address building read them from
    // the provider object.
    ws->ProxyHost = ProxyHost;
    ws->ProxyPort = ProxyPort;
    ws->ProxyUser = ProxyUser;
    ws->ProxyPass = ProxyPass;
    ws->ArquivoCA = ArquivoCA;
    ws->Hosts = Hosts;
    const bool result = ws->Executar();
    // Reached only if Executar did not throw, so a failed look-up by exception leaves the previous
    // Dados. On a false result Dados is still replaced, by a record holding the raw reply and
    // status but no company fields.
    Dados = ws->Resposta();
    return result;
}

} // namespace kiv::fiscal
