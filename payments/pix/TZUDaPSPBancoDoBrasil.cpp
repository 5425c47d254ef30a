/*
 * Adapts the general PIX client to one bank whose API comes in two versions with different
 * addresses, verbs and paths. The constructor sets two hooks: one changes or refuses a request,
 * the other corrects the status code and body of an answer. The overrides supply addresses, a
 * header, paths and query parameters, and turn the bank's own error bodies into the common problem
 * record. SimularPagamentoPIX stands apart and builds its own request to the test portal.
 */
#include "payments/pix/TZUDaPSPBancoDoBrasil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace kiv::payments::pix {

namespace {

bool metodo(const QString& m, const char* nome) { return m.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0; }

const QString kFormatoData = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// The listing dates are written as typed; this bank reads them as UTC.
QString emUtc(const QString& texto)
{
    // The format has no place for the Z, so it is dropped and the digits are read as local time
    // either way. On a machine three hours behind UTC, 10:00:00.000 becomes 13:00 UTC.
    const QString t = texto.endsWith(u'Z') ? texto.chopped(1) : texto;
    QDateTime local = QDateTime::fromString(t, kFormatoData);
    if (!local.isValid())
        return texto;
    local.setTimeZone(QTimeZone::systemTimeZone());
    return PIXDateTimeToStr(local.toUTC(), 0);
}

} // namespace

TZUDaPSPBancoDoBrasil::TZUDaPSPBancoDoBrasil()
{
    m_quandoAcessarEndPoint = [this](const QString&, QString&, QString& AMethod) {
        // On version 1 a POST is turned into PUT through the reference. The certificate check
        // belongs to version 2 in production: a PFX is enough alone, while a certificate also
        // needs its private key.
        if (BBAPIVersao == TZUDaBBAPIVersao::apiVersao1) {
            if (metodo(AMethod, "POST"))
                AMethod = QStringLiteral("PUT");
        } else if (ZUDaPixCD() && ZUDaPixCD()->Ambiente() == TZUDaPixCDAmbiente::ambProducao &&
                   !UsaPFX(AMethod, {}) && (!UsaCertificado(AMethod, {}) || !UsaChavePrivada(AMethod, {}))) {
            levantar(QStringLiteral("Certificado e/ou Chave Privada não informados"));
        }
    };
    m_quandoReceberRespostaEndPoint = [](const QString& AEndPoint, const QString& URL, const QString& AMethod,
                                         int& AResultCode, QByteArray& RespostaHttp) {
        // Must come before the early return below, which leaves other failures as they are. A
        // failed listing of charges by date is reported as a function the provider lacks.
        if (metodo(AMethod, "GET") && AEndPoint == u"/cob" && AResultCode != 200 &&
            URL.contains(u"inicio", Qt::CaseInsensitive))
            throw EZUDaPixException(QStringLiteral("Endpoint não implementado pelo PSP"));
        if (AResultCode != 200 && AResultCode != 201)
            return;
        // Callers get the codes the PIX API defines: a PUT to these paths answered with 200
        // becomes 201, and a PATCH of /cob answered with 201 becomes 200.
        if (metodo(AMethod, "PUT") && (AEndPoint == u"/cob" || AEndPoint == u"/pix" || AEndPoint == u"/cobv"))
            AResultCode = 201;
        // The field is renamed in the raw bytes, without parsing. A body that already has
        // pixCopiaECola is left alone, or it could hold that name twice.
        if (!RespostaHttp.contains("pixCopiaECola") && RespostaHttp.contains("textoImagemQRcode"))
            RespostaHttp.replace("textoImagemQRcode", "pixCopiaECola");
        if (metodo(AMethod, "PATCH") && AEndPoint == u"/cob")
            AResultCode = 200;
    };
}

QString TZUDaPSPBancoDoBrasil::ObterURLAmbiente(TZUDaPixCDAmbiente Ambiente)
{
    const bool v2 = BBAPIVersao == TZUDaBBAPIVersao::apiVersao2;
    const QString base = Ambiente == TZUDaPixCDAmbiente::ambProducao ? (v2 ? URLProducaoPix : URLProducaoGeral)
                                                                      : URLHomologacao;
    return base + (v2 ? QStringLiteral("/pix/v2") : QStringLiteral("/pix/v1"));
}

QString TZUDaPSPBancoDoBrasil::ObterURLToken(TZUDaPixCDAmbiente Ambiente)
{
    return Ambiente == TZUDaPixCDAmbiente::ambProducao ? URLTokenProducao : URLTokenHomologacao;
}

void TZUDaPSPBancoDoBrasil::ConfigurarHeaders(const QString& AMethod, const QString& AURL)
{
    TZUDaPSPCertificate::ConfigurarHeaders(AMethod, AURL);
    // Only the PIX component knows the software house; the hosts of tests do not.
    if (auto* cd = ZUDaPixCD()) {
        const QString cnpj = cd->CNPJSoftwareHouse();
        if (!cnpj.isEmpty())
            adicionarHeader("x-bb-portal-devx-cnpj-parceiro", cnpj.toLatin1());
    }
}

QString TZUDaPSPBancoDoBrasil::AjustarEndPoint(const QString& AMethod, const QString& AEndPoint)
{
    QString caminho = TZUDaPSPCertificate::AjustarEndPoint(AMethod, AEndPoint);
    if (BBAPIVersao != TZUDaBBAPIVersao::apiVersao1 || caminho != u"/cob")
        return caminho;
    // Both verbs are tested because the constructor's hook turns POST into PUT on this version. A
    // charge created in the test environment goes to /cobqrcode/, other calls to /cob/.
    if ((metodo(AMethod, "POST") || metodo(AMethod, "PUT")) && ZUDaPixCD() &&
        ZUDaPixCD()->Ambiente() == TZUDaPixCDAmbiente::ambTeste)
        caminho = QStringLiteral("/cobqrcode");
    return caminho + u'/';
}

void TZUDaPSPBancoDoBrasil::AjustarParametrosURL(const QString& AMethod, const QString& AEndPoint)
{
    auto& q = QueryParams().entries();
    if (metodo(AMethod, "GET") && AEndPoint == u"/pix") {
        // Dates are converted only when the query has inicio; a fim alone stays as typed. The
        // entries change in place, so their order holds.
        const bool temInicio = std::any_of(q.begin(), q.end(), [](const auto& p) { return p.first == u"inicio"; });
        if (temInicio)
            for (auto& [nome, valor] : q)
                if (nome == u"inicio" || nome == u"fim")
                    valor = emUtc(valor);
    }
    if (!DeveloperApplicationKey.isEmpty())
        QueryParams().Values(QStringLiteral("gw-dev-app-key"), DeveloperApplicationKey);
}

void TZUDaPSPBancoDoBrasil::TratarRetornoComErro(int ResultCode, const QByteArray& RespostaHttp,
                                                 TZUDaPIXSchema& Problema)
{
    const bool ocorrencia = RespostaHttp.contains("\"ocorrencia\"");
    const bool statusCode = !ocorrencia && RespostaHttp.contains("\"statusCode\"");
    if (!ocorrencia && !statusCode) {
        TZUDaPSPCertificate::TratarRetornoComErro(ResultCode, RespostaHttp, Problema);
        return;
    }
    // The base class is not called on this path, so a 401 must drop the authenticated state here.
    if (ResultCode == 401)
        m_autenticado = false;
    Problema.Clear();
    const QJsonObject o = QJsonDocument::fromJson(RespostaHttp).object();
    // Accepts a code sent as a number or as text: 404 and "404" both give 404, while a missing or
    // non-numeric value gives -1.
    const auto numero = [](const QJsonValue& v) -> qint64 {
        if (v.isDouble())
            return v.toInteger();
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : -1;
    };
    if (ocorrencia) {
        // Only the first entry of erros is read. When there is none, Qt returns empty values, the
        // title stays empty and PreencherProblemaHTTP is called below.
        const QJsonObject erro = o.value(u"erros").toArray().at(0).toObject();
        Problema.setText("title", erro.value(u"ocorrencia").toString());
        Problema.setInteger("status", numero(erro.value(u"codigo")));
        Problema.setText("detail", erro.value(u"mensagem").toString());
    } else {
        Problema.setText("title", o.value(u"error").toString());
        Problema.setInteger("status", numero(o.value(u"statusCode")));
        Problema.setText("detail", o.value(u"message").toString());
    }
    if (Problema.text("title").isEmpty())
        PreencherProblemaHTTP(Problema);
}

void TZUDaPSPBancoDoBrasil::SimularPagamentoPIX(const QString& pixCopiaECola, int& Code, QString& Texto)
{
    if (pixCopiaECola.trimmed().isEmpty())
        throw EZUDaPixException(QStringLiteral("Parâmetros %1 inválido ou não informado").arg(u"pixCopiaECola"));
    QJsonObject corpo;
    corpo.insert(QStringLiteral("pix"), pixCopiaECola);
    PrepararHTTP();
    SetCorpo(QJsonDocument(corpo).toJson(QJsonDocument::Compact), "application/json");
    ConfigurarAutenticacao(QStringLiteral("POST"), QStringLiteral("/boletos-pix/pagar"));
    TZUDaQueryParams q;
    q.Values(QStringLiteral("gw-app-key"), ChaveAppPortalTestes);
    const QString url = URLPortalTestes + QStringLiteral("/testes-portal-desenvolvedor/v1/boletos-pix/pagar?") + q.AsURL();
    QByteArray resposta;
    // The result of TransmitirHttp is ignored and codigo decides, so a 0 left here counts as
    // failure. On failure Code and Texto keep the caller's values.
    int codigo = 0;
    (void)TransmitirHttp(QStringLiteral("POST"), url, resposta, codigo);
    if (codigo != 200)
        levantar(QStringLiteral("Erro HTTP: %1, Metodo: %2, URL: %3").arg(codigo).arg(QStringLiteral("POST"), url));
    const QJsonObject o = QJsonDocument::fromJson(resposta).object();
    Code = static_cast<int>(o.value(u"code").toInteger());
    Texto = o.value(u"texto").toString();
}

} // namespace kiv::payments::pix
