/*
 * Builds the JSON requests of one bank's boleto API and turns its replies into the program's
 * return records. Two access modes run through it, picked by ModoCertificado: a client certificate
 * with client credentials, or a signed JWT plus a signature header on each request that has a
 * body; hosts, paths and some JSON value types follow from that choice. On the way out GerarDados
 * sets the URL and HTTP method, builds the body and calls GerarHeader last, because the signature
 * covers all three. On the way back the reader parses the reply, records rejections first and
 * fills the title only when there are none. A reply that cannot be read travels as LeituraInvalida
 * and comes out of both reading methods as false.
 */
#include "TBoletoW_Bradesco.h"

#include "LeituraJson.h"
#include "finance/boleto/BoletoConversoes.h"
#include "TBoletoWSJson.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <array>

namespace kiv::finance::boleto {

using platform::Decimal;
using platform::RoundingMode;

namespace {

using TD = TZUDaTipoDesconto;

const QString kProducao = QStringLiteral("https://openapi.bradesco.com.br");
const QString kSandboxCertificado = QStringLiteral("https://openapisandbox.prebanco.com.br");
const QString kTesteAssinatura = QStringLiteral("https://proxy.api.prebanco.com.br");
const QDate kDataZero(1899, 12, 30);

QDate efetiva(const QDate& d) { return d.isValid() ? d : kDataZero; }
// A missing date goes out as 30.12.1899 and not as empty text, because efetiva replaces it before
// formatting.
QString dataRegistro(const QDate& d) { return efetiva(d).toString(QStringLiteral("dd.MM.yyyy")); }
// The absolute value makes the order of the two dates irrelevant: 5 to 12 January gives 7 either
// way round. The result therefore cannot tell a date before the due date from one after it.
qint64 diasEntre(const QDate& a, const QDate& b) { return qAbs(efetiva(a).daysTo(efetiva(b))); }
// Monday to Friday after `de` up to and including `ate`.
qint64 diasUteis(const QDate& de, const QDate& ate)
{
    qint64 n = 0;
    // Starts the day after `de`, so the first day is not counted. From Friday 5 January 2024 to
    // Monday 8 January the loop visits Saturday, Sunday and Monday and returns 1. When `ate` is
    // not later than `de` the loop does not run and the result is 0. Holidays are not known here
    // and count as working days. The argument order matters, unlike in diasEntre.
    for (QDate d = efetiva(de).addDays(1); d <= efetiva(ate); d = d.addDays(1))
        n += d.dayOfWeek() <= 5 ? 1 : 0;
    return n;
}
// Removes the accents first and cuts afterwards, so the limit applies to the text that is really
// sent. A negative n, the default, uses the length of the original text as the limit.
QString plano(const QString& s, int n = -1) { return fiscal::RemoverAcentos(s).left(n < 0 ? s.size() : n); }
// Multiplies by 100 and keeps the Decimal type, so 150.75 becomes 15075 with no passage through
// floating point.
Decimal centavos(const Decimal& v) { return v * 100; }
QString semZerosAEsquerda(const QString& s)
{
    QString r = s;
    // Stops at one character, so "000" gives "0" and not empty text; "09" gives "9" and an empty
    // string stays empty.
    while (r.size() > 1 && r.startsWith(QLatin1Char('0')))
        r.remove(0, 1);
    return r;
}
QString zeroSeVazio(const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral("0") : s; }

// The taxpayer number cut in the three parts that the request bodies carry as separate members:
// root, branch and check digits.
struct Documento {
    QString raiz, filial, controle;
};

// A company number has 14 positions split 8, 4 and 2: 12345678000195 gives 12345678, 0001 and 95.
// Any other kind of person is cut as 9 plus 2, with "0" for the branch a personal number does not
// have: 12345678909 gives 123456789, 0 and 09. A number that is too short raises no error, since
// mid then returns shorter or empty parts.
Documento documentoBeneficiario(const TZUDaCedente& c)
{
    const QString d = LetrasEDigitos(c.CNPJCPF());
    if (c.TipoInscricao == TZUDaPessoa::pJuridica)
        return {d.mid(0, 8), d.mid(8, 4), d.mid(12, 2)};
    return {d.mid(0, 9), QStringLiteral("0"), d.mid(9, 2)};
}

// Nested form of the document, used as the value of "cpfCnpj" by the write-off and query bodies.
// The registration bodies send the same three parts as flat members under their own names.
TBoletoWSJsonObjeto objetoDocumento(const Documento& d)
{
    return TBoletoWSJsonObjeto()
        .Add(QStringLiteral("cpfCnpj"), d.raiz)
        .Add(QStringLiteral("filial"), d.filial)
        .Add(QStringLiteral("controle"), d.controle);
}

// Picks the customer's reference in order of preference: document number, then SeuNumero, then the
// bank number handed in by the caller. The third choice gives a title with neither of its own
// references the number the bank knows it by.
QString numeroCliente(const TZUDaTitulo& t, const QString& nosso)
{
    const QString n = !t.NumeroDocumento.isEmpty() ? t.NumeroDocumento : !t.SeuNumero.isEmpty() ? t.SeuNumero : nosso;
    return n.trimmed();
}

// JSON member names for one charge group. The plain and the hybrid registration send the same
// rate, amount and days under different names, so grupoJuros and grupoMulta take the names from
// the caller and keep the rules in one place.
struct Chaves {
    QString taxa, valor, dias;
};

// Adds the late-interest members. The title is not const because a missing CodigoMora is worked
// out here and stored on it, which also keeps the body builders from treating the title as
// read-only.
void grupoJuros(TBoletoWSJsonObjeto& o, TZUDaTitulo& t, const Chaves& k)
{
    // An explicit CodigoMora wins over CodigoMoraJuros. Otherwise a daily amount becomes "1", a
    // monthly rate "2", and every other kind "3", which the switch below sends as no interest.
    if (t.CodigoMora.isEmpty())
        t.setCodigoMora(t.CodigoMoraJuros == TZUDaCodigoJuros::cjValorDia    ? QStringLiteral("1")
                        : t.CodigoMoraJuros == TZUDaCodigoJuros::cjTaxaMensal ? QStringLiteral("2")
                                                                              : QStringLiteral("3"));
    const qint64 dias = t.ValorMoraJuros <= 0 ? 0 : diasEntre(t.DataMoraJuros, t.Vencimento());
    // The code decides which of rate and amount carries the value; the other goes as 0, so the two
    // are not both filled. With code 1 and 0.35 a day the amount member gets 35. A code that is
    // not a number is read as 0 and sends three zeros, while a number outside 0 to 3 adds none of
    // the members.
    switch (json::inteiro(t.CodigoMora).value_or(0)) {
    case 0:
    case 3: o.Add(k.taxa, 0).Add(k.valor, 0).Add(k.dias, 0); break;
    case 1: o.Add(k.valor, centavos(t.ValorMoraJuros)).Add(k.dias, dias).Add(k.taxa, 0); break;
    case 2: o.Add(k.taxa, centavos(t.ValorMoraJuros)).Add(k.dias, dias).Add(k.valor, 0); break;
    default: break;
    }
}

// Adds the fine members. PercentualMulta holds a percentage or a money amount depending on
// MultaValorFixo: as a fixed amount, 5.00 goes out as 500 cents with rate 0, and as a percentage
// it goes out unscaled with amount 0.
void grupoMulta(TBoletoWSJsonObjeto& o, const TZUDaTitulo& t, const Chaves& k)
{
    if (t.PercentualMulta <= 0) {
        o.Add(k.taxa, 0).Add(k.valor, 0).Add(k.dias, 0);
        return;
    }
    // A title with no fine date of its own uses the interest date, so the fine then starts on the
    // same day as the interest.
    const QDate referencia = t.DataMulta.isValid() ? t.DataMulta : t.DataMoraJuros;
    const qint64 dias = diasEntre(referencia, t.Vencimento());
    if (t.MultaValorFixo)
        o.Add(k.taxa, 0).Add(k.valor, centavos(t.PercentualMulta)).Add(k.dias, dias);
    else
        o.Add(k.taxa, t.PercentualMulta).Add(k.valor, 0).Add(k.dias, dias);
}

void grupoDesconto(TBoletoWSJsonObjeto& o, const TZUDaTitulo& t, bool hibrido)
{
    const TD tipos[] = {t.TipoDesconto, t.TipoDesconto2, t.TipoDesconto3};
    for (int i = 1; i <= 3; ++i) {
        // The position in the list becomes the suffix of the member names. The hybrid names for
        // rate and amount already end in 0, so the first discount is pdescBonifPgto01 there and
        // percentualDesconto1 in the plain form; the date names take the bare number in both.
        const QString n = QString::number(i);
        const QString taxa = hibrido ? QStringLiteral("pdescBonifPgto0") + n : QStringLiteral("percentualDesconto") + n;
        const QString valor = hibrido ? QStringLiteral("vdescBonifPgto0") + n : QStringLiteral("vlDesconto") + n;
        const QString data = hibrido ? QStringLiteral("dlimDescBonif") + n : QStringLiteral("dataLimiteDesconto") + n;
        const TD tipo = tipos[i - 1];
        if (tipo != TD::tdNaoConcederDesconto && t.ValorDesconto > 0) {
            if (tipo == TD::tdValorFixoAteDataInformada)
                o.Add(taxa, 0).Add(valor, t.ValorDesconto);
            else
                o.Add(taxa, t.ValorDesconto).Add(valor, 0);
            o.Add(data, dataRegistro(t.Vencimento()));
        } else {
            // A discount that does not apply still sends its three members, with zeros and an
            // empty date, so the body has the same shape whatever the title grants.
            o.Add(taxa, 0).Add(valor, 0).Add(data, QString());
        }
    }
}

// Refuses the request by exception before anything is sent. Being noreturn, it can close a switch
// case with no break, as the body builders do.
[[noreturn]] void recusar(const QString& texto) { throw EZUDaBoletoWSException(texto); }

} // namespace

TBoletoW_Bradesco::TBoletoW_Bradesco(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS)
{
    // These are starting values for the JWT mode. ObterTokenOAuth sets the payload flag,
    // authorization type and grant type again at each token request, since the access mode may
    // differ from the one assumed here.
    FPAccept = QStringLiteral("*/*");
    FOAuth->Payload = true;
    FOAuth->setContentType(QStringLiteral("application/x-www-form-urlencoded"));
    FOAuth->AuthorizationType = TpAuthorizationType::atJWT;
}

// The single switch between the two access modes. URLs, token request, headers and bodies all ask
// it, so one request must not see the flag change halfway: the path and the signature or token
// would belong to different modes.
bool TBoletoW_Bradesco::ModoCertificado() const { return FDFeSSL->UseCertificateHTTP; }

// Translates the title's document kind to the bank's number. The letters are compared without
// regard to case, so "dm" gives 2. Text that is not in the table is tried as a number, which lets
// a title carry the code itself: "02" also gives 2. Anything else, including no title at all,
// gives 0.
int TBoletoW_Bradesco::EspecieDocumento() const
{
    static const QList<QPair<const char*, int>> tabela{
        {"CH", 1},   {"DM", 2},   {"DMI", 3}, {"DS", 4},   {"DSI", 5},  {"DR", 6},  {"LC", 7},  {"NCC", 8},
        {"NCE", 9},  {"NCI", 10}, {"NCR", 11}, {"NP", 12}, {"NPR", 13}, {"TM", 14}, {"TS", 15}, {"NS", 16},
        {"RC", 17},  {"FAT", 18}, {"ND", 19}, {"AP", 20},  {"ME", 21},  {"PC", 22}, {"DD", 23}, {"CCB", 24},
        {"FI", 25},  {"RD", 26},  {"DRI", 27}, {"EC", 28}, {"ECI", 29}, {"CC", 31}, {"BDP", 32}, {"OUT", 99}};
    const QString e = FTitulo ? FTitulo->EspecieDoc.trimmed() : QString();
    for (const auto& [nome, codigo] : tabela)
        if (e.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return codigo;
    return static_cast<int>(json::inteiro(e).value_or(0));
}

// Joins branch and account with zeros between them up to APadding characters. Branch 1234 and
// account 0056789 with 11 give 1234, two zeros and 56789, that is 12340056789; with 18 there are
// nine zeros in the middle. The account loses its own leading zeros first, so they are not counted
// twice. Parts longer than APadding are joined whole, because nothing is cut.
QString TBoletoW_Bradesco::AgenciaContaFormatada(int APadding) const
{
    const TZUDaCedente& c = Boleto().Cedente();
    const QString agencia = c.Agencia();
    const QString conta = semZerosAEsquerda(c.Conta());
    const int zeros = APadding - int(agencia.size()) - int(conta.size());
    return agencia + QString(qMax(0, zeros), QLatin1Char('0')) + conta;
}

// Gives the full token address, host and path together, or empty text when the environment is
// neither production nor homologation. MontarParamsOAuth also reads the JWT audience and version
// out of this text, so a change of path format here must keep the version as the segment before
// the last.
QString TBoletoW_Bradesco::UrlToken() const
{
    const bool producao = FDFeSSL->Ambiente == TTipoAmbienteWS::tawsProducao;
    const bool homologacao = FDFeSSL->Ambiente == TTipoAmbienteWS::tawsHomologacao;
    if (!producao && !homologacao)
        return {};
    if (ModoCertificado())
        return (producao ? kProducao : kSandboxCertificado) + QStringLiteral("/auth/server-mtls/v2/token");
    // Version 1.2 is used in one combination only, homologation with Pix switched on; production
    // stays on 1.1 with or without Pix.
    const QString versao = homologacao && Boleto().Cedente().CedenteWS.IndicadorPix ? QStringLiteral("1.2") : QStringLiteral("1.1");
    return (producao ? kProducao : kTesteAssinatura) + QStringLiteral("/auth/server/v%1/token").arg(versao);
}

void TBoletoW_Bradesco::MontarParamsOAuth()
{
    const TZUDaCedenteWS& c = Boleto().Cedente().CedenteWS;
    if (ModoCertificado()) {
        // With a certificate the token request is a plain form with the client's id and secret; no
        // JWT claims are needed and FTimeStamp plays no part.
        FParamsOAuth = FormularioCodificado({{QStringLiteral("grant_type"), QStringLiteral("client_credentials")},
                                             {QStringLiteral("client_id"), c.ClientID},
                                             {QStringLiteral("client_secret"), c.ClientSecret}});
        return;
    }
    // Takes the version from the address itself so that the claim and the path cannot disagree: in
    // ".../v1.1/token" the segment before the last is "v1.1", and dropping its first letter leaves
    // "1.1".
    const QString versao = UrlToken().section(QLatin1Char('/'), -2, -2).mid(1);
    // The claims depend on FTimeStamp, which must be set before this runs. They span one hour on
    // each side of it, which tolerates a clock that differs from the bank's: 1700000000 gives iat
    // 1699996400 and exp 1700003600. The identifier is the same instant in milliseconds,
    // 1700000000000, and GerarHeader builds its nonce with the same formula.
    FParamsOAuth = QString::fromUtf8(TBoletoWSJsonObjeto()
                                         .Add(QStringLiteral("aud"), UrlToken())
                                         .Add(QStringLiteral("sub"), c.ClientID.trimmed())
                                         .Add(QStringLiteral("iat"), FTimeStamp - 3600)
                                         .Add(QStringLiteral("exp"), FTimeStamp + 3600)
                                         .Add(QStringLiteral("jti"), FTimeStamp * 1000)
                                         .Add(QStringLiteral("ver"), versao)
                                         .toJson());
}

// Prepares the shared FOAuth object for the current mode and environment, then leaves the request
// itself to the base class. Everything is set again on each call because the object keeps its
// state between calls.
void TBoletoW_Bradesco::ObterTokenOAuth(QString& AToken)
{
    AToken.clear();
    FOAuth->Payload = true;
    FOAuth->Ambiente = FDFeSSL->Ambiente;
    TZUDaBoletoWebServiceURL& u = FOAuth->URL();
    // All three addresses are emptied before one is filled, so an address from an earlier
    // environment cannot remain. With an environment that UrlToken does not know, all of them stay
    // empty.
    u.URLProducao = u.URLHomologacao = u.URLSandBox = QString();
    const QString url = UrlToken();
    if (FDFeSSL->Ambiente == TTipoAmbienteWS::tawsProducao)
        u.URLProducao = url;
    else if (FDFeSSL->Ambiente == TTipoAmbienteWS::tawsHomologacao)
        u.URLHomologacao = url;
    // The path part is left empty because UrlToken already returns host and path in one text.
    u.SetPathURI(QString());
    // Without this the Accept headers added below would pile up or survive into the certificate
    // mode, which sends none of them.
    FOAuth->ClearHeaderParams();
    if (ModoCertificado()) {
        FOAuth->AuthorizationType = TpAuthorizationType::atBearer;
        FOAuth->setGrantType(QStringLiteral("client_credentials"));
    } else {
        // Must come before the call to the base class: the claims of the token are counted from
        // this instant, and GerarHeader reuses it for the nonce and the time stamp of the signed
        // request.
        FTimeStamp = QDateTime::currentSecsSinceEpoch();
        FOAuth->AuthorizationType = TpAuthorizationType::atJWT;
        FOAuth->setGrantType(QStringLiteral("urn:ietf:params:oauth:grant-type:jwt-bearer"));
        FOAuth->AddHeaderParam(QStringLiteral("Accept-Encoding"), QStringLiteral("gzip, deflate, br"))
            .AddHeaderParam(QStringLiteral("Accept-Charset"), QStringLiteral("UTF-8"))
            .AddHeaderParam(QStringLiteral("Accept"), QStringLiteral("*/*"));
    }
    TBoletoWSREST::ObterTokenOAuth(AToken);
}

void TBoletoW_Bradesco::GerarRemessa(QString& AText)
{
    // The certificate set-up comes before the base class builds anything. Enviar does the same, so
    // either entry point can be the first one called.
    ConfigurarCertificadoHTTP();
    TBoletoWSREST::GerarRemessa(AText);
}

bool TBoletoW_Bradesco::Enviar()
{
    ConfigurarCertificadoHTTP();
    return TBoletoWSREST::Enviar();
}

void TBoletoW_Bradesco::DefinirAutorizacao() { FPAuthorization = AutorizacaoBearer(); }

void TBoletoW_Bradesco::DefinirTipoConteudo()
{
    // The type follows from whether a token is already held: the form type before, JSON after.
    // GerarHeader therefore calls this only after it has tried to obtain the token in the signing
    // mode; called earlier it would label the JSON body as a form.
    FPContentType = FOAuth->Token.isEmpty() ? QStringLiteral("application/x-www-form-urlencoded") : QStringLiteral("application/json");
}

// Chooses host and path from the operation, the access mode and the Pix setting. Production has
// the same host in both modes, while homologation has one for each. An operation or occurrence
// with no path here leaves the path empty, and GerarDados refuses those cases by exception.
void TBoletoW_Bradesco::DefinirURL()
{
    const bool cert = ModoCertificado();
    FPURL->URLProducao = kProducao;
    FPURL->URLHomologacao = cert ? kSandboxCertificado : kTesteAssinatura;
    FPURL->URLSandBox.clear();
    const bool pix = Boleto().Cedente().CedenteWS.IndicadorPix;
    QString caminho;
    switch (Operacao()) {
    case TOperacao::tpInclui:
        caminho = !cert ? QStringLiteral("/v1/boleto-hibrido/registrar-boleto")
                  : pix ? QStringLiteral("/boleto-hibrido/cobranca-registro/v1/gerarBoleto")
                        : QStringLiteral("/boleto/cobranca-registro/v1/cobranca");
        break;
    case TOperacao::tpAltera: {
        // Without a title the occurrence falls back to registration, which matches neither branch
        // below, so no change path is chosen.
        const TZUDaTipoOcorrencia o = FTitulo ? FTitulo->OcorrenciaOriginal.Tipo : TZUDaTipoOcorrencia::toRemessaRegistrar;
        if (o == TZUDaTipoOcorrencia::toRemessaAlterarVencimento)
            caminho = cert ? QStringLiteral("/boleto/cobranca-altera/v1/alterar") : QStringLiteral("/v1/boleto/alterar-titulo");
        else if (o == TZUDaTipoOcorrencia::toRemessaBaixar)
            caminho = cert ? QStringLiteral("/boleto/cobranca-baixa/v1/baixar") : QStringLiteral("/v1/boleto/titulo-baixar");
        break;
    }
    case TOperacao::tpBaixa:
        caminho = cert ? QStringLiteral("/boleto/cobranca-baixa/v1/baixar") : QStringLiteral("/v1/boleto/titulo-baixar");
        break;
    case TOperacao::tpConsulta:
        // The list query exists only with a certificate and Pix together; GerarDados applies the
        // same condition when it refuses the other combinations, so the two must be changed
        // together.
        if (cert && pix)
            caminho = QStringLiteral("/boleto-hibrido/cobranca-lista/v1/listar");
        break;
    case TOperacao::tpConsultaDetalhe:
        caminho = !cert ? QStringLiteral("/v1/boleto/titulo-consultar")
                  : pix ? QStringLiteral("/boleto-hibrido/cobranca-consulta-titulo/v1/consultar")
                        : QStringLiteral("/boleto/cobranca-consulta/v1/consultar");
        break;
    default: break;
    }
    FPURL->SetPathURI(caminho);
}

// Builds the headers of the business request. With a certificate the connection identifies the
// client and few headers are needed. In the other mode the request is signed, so FMetodoHTTP, the
// path in FPURL and FPDadosMsg must be final before this runs; changing any of them afterwards
// makes the signature wrong.
void TBoletoW_Bradesco::GerarHeader()
{
    // Headers from the previous request are dropped first, so an old signature or nonce is not
    // sent along with the new ones.
    ClearHeaderParams();
    if (ModoCertificado()) {
        AddHeaderParam(QStringLiteral("Accept-Encoding"), QStringLiteral("gzip, deflate, compress"));
        DefinirTipoConteudo();
        return;
    }
    // The token is only needed to sign a body: before the body exists nothing is asked of the bank.
    if (FPDadosMsg.isEmpty()) {
        DefinirTipoConteudo();
        FPKeyUser.clear();
        return;
    }
    // A token already held is reused. The local variable only satisfies the signature of
    // ObterTokenOAuth; the text to be signed takes the token from FOAuth.
    if (FOAuth->Token.isEmpty()) {
        QString token;
        ObterTokenOAuth(token);
    }
    const QDateTime local = QDateTime::fromSecsSinceEpoch(FTimeStamp).toLocalTime();
    // The offset from UTC is written by hand after the local time. An offset of -10800 seconds
    // gives "-03:00" and one of -12600 gives "-03:30": the sign is taken apart, and hours and
    // minutes come from the absolute value.
    const int desvio = local.offsetFromUtc();
    const QString marca = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                          + QStringLiteral("%1%2:%3")
                                .arg(desvio < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                .arg(qAbs(desvio) / 3600, 2, 10, QLatin1Char('0'))
                                .arg(qAbs(desvio) % 3600 / 60, 2, 10, QLatin1Char('0'));
    DefinirTipoConteudo();
    FPKeyUser.clear();
    const QString nonce = QString::number(FTimeStamp * 1000);
    // The signed text has eight lines in a fixed order: method, path, an empty line, body, token,
    // nonce, time stamp and algorithm. The empty third entry must stay, since removing it moves
    // every later line up and changes the signature. The nonce and time stamp used here are the
    // same variables sent in the headers below, which is what lets the bank rebuild the text.
    const QStringList partes{MetodoHTTPToStr(FMetodoHTTP), FPURL->PathURI(), QString(), FPDadosMsg, FOAuth->Token,
                             nonce, marca, QStringLiteral("SHA256")};
    QStringList aparadas;
    // Each part is trimmed before joining, so a line break at the end of the body or the token
    // does not add a line to the signed text.
    for (const QString& p : partes)
        aparadas << p.trimmed();
    // The private key is read from disk for each signed request and not kept in a member. A file
    // that cannot be opened stops the request here with an exception.
    QFile chave(FDFeSSL->ArquivoKEY());
    if (!chave.open(QIODevice::ReadOnly))
        recusar(ClassName() + QStringLiteral(" Não foi possível ler a chave privada: ") + FDFeSSL->ArquivoKEY());
    const QString assinatura = AssinaturaRS256(chave.readAll(), aparadas.join(QLatin1Char('\n')).toUtf8());
    AddHeaderParam(QStringLiteral("X-Brad-Signature"), assinatura);
    AddHeaderParam(QStringLiteral("X-Brad-Nonce"), nonce);
    AddHeaderParam(QStringLiteral("X-Brad-Timestamp"), marca);
    AddHeaderParam(QStringLiteral("X-Brad-Algorithm"), QStringLiteral("SHA256"));
    AddHeaderParam(QStringLiteral("acess-token"), Boleto().Cedente().CedenteWS.ClientID);
    AddHeaderParam(QStringLiteral("cpf-cnpj"), LetrasEDigitos(Boleto().Cedente().CNPJCPF()));
}

// Entry point for building a request. The URL is set first and the headers last, because
// GerarHeader signs the path, method and body produced in between. Without a title most operations
// keep the method but leave FPDadosMsg as it was. Operations with no case here end in an
// exception, so GerarHeader is not reached for them.
void TBoletoW_Bradesco::GerarDados()
{
    DefinirURL();
    const bool cert = ModoCertificado();
    const bool pix = Boleto().Cedente().CedenteWS.IndicadorPix;
    const Documento doc = documentoBeneficiario(Boleto().Cedente());
    // The wallet goes without leading zeros in the write-off and query bodies, "09" as "9",
    // whereas CorpoRegistro sends it as it stands on the title.
    const QString produto = FTitulo ? semZerosAEsquerda(FTitulo->Carteira) : QString();
    const QString nosso = FTitulo ? SoDigitos(FTitulo->GetNossoNumero()) : QString();
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        if (FTitulo)
            FPDadosMsg = pix ? CorpoHibrido() : CorpoRegistro();
        break;
    case TOperacao::tpAltera: {
        FMetodoHTTP = TMetodoHTTP::htPATCH;
        const TZUDaTipoOcorrencia o = FTitulo ? FTitulo->OcorrenciaOriginal.Tipo : TZUDaTipoOcorrencia::toRemessaRegistrar;
        // Only a new due date and a write-off are accepted as changes. A missing title counts as a
        // registration occurrence, as in DefinirURL, and so is refused here as well.
        if (o != TZUDaTipoOcorrencia::toRemessaAlterarVencimento && o != TZUDaTipoOcorrencia::toRemessaBaixar)
            recusar(QStringLiteral("Tipo de ocorrência não suportado para alteração."));
        if (!FTitulo)
            break;
        const QString campo = SoDigitos(Boleto().Banco().BancoClass().MontarCampoNossoNumero(*FTitulo));
        TBoletoWSJsonObjeto a;
        a.Add(QStringLiteral("numeroContrato"), Boleto().Cedente().CodigoCedente)
            .Add(QStringLiteral("modalidade"), Boleto().Cedente().Modalidade)
            .Add(QStringLiteral("nossoNumero"), campo);
        if (o == TZUDaTipoOcorrencia::toRemessaAlterarVencimento) {
            if (FTitulo->Vencimento().isValid())
                a.Add(QStringLiteral("dataVencimento"), dataRegistro(FTitulo->Vencimento()));
        } else {
            // The preference here is SeuNumero first and the document number second, the reverse
            // of numeroCliente; the bank number remains the last choice.
            const QString seu = !FTitulo->SeuNumero.isEmpty()         ? FTitulo->SeuNumero
                                : !FTitulo->NumeroDocumento.isEmpty() ? FTitulo->NumeroDocumento
                                                                      : campo;
            a.Add(QStringLiteral("seuNumero"), seu);
        }
        // The object is wrapped in an array by hand, so the body of a change is a list with one
        // element, unlike the bodies of the other operations.
        FPDadosMsg = QLatin1Char('[') + QString::fromUtf8(a.toJson()) + QLatin1Char(']');
        break;
    }
    case TOperacao::tpBaixa:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        if (FTitulo)
            FPDadosMsg = QString::fromUtf8(TBoletoWSJsonObjeto()
                                               .Add(QStringLiteral("cpfCnpj"), objetoDocumento(doc))
                                               .Add(QStringLiteral("produto"), produto)
                                               .Add(QStringLiteral("negociacao"), AgenciaContaFormatada(11))
                                               .Add(QStringLiteral("nossoNumero"), nosso)
                                               .Add(QStringLiteral("sequencia"), QStringLiteral("0"))
                                               .Add(QStringLiteral("codigoBaixa"), QStringLiteral("57"))
                                               .toJson());
        break;
    case TOperacao::tpConsulta:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        if (!cert || !pix)
            recusar(QStringLiteral("TpConsulta implementada para Boletos com QrCode, credenciais do Portal Desenv."));
        // Even the list query needs a title at hand, because the product code comes from its
        // wallet. A filter date that was not filled in goes out as 30121899.
        if (FTitulo) {
            const TZUDaBoletoWSFiltroConsulta& f = Boleto().Configuracoes().WebService.Filtro;
            FPDadosMsg = QString::fromUtf8(TBoletoWSJsonObjeto()
                                               .Add(QStringLiteral("cpfCnpj"), objetoDocumento(doc))
                                               .Add(QStringLiteral("produto"), produto)
                                               .Add(QStringLiteral("negociacao"), AgenciaContaFormatada(11))
                                               .Add(QStringLiteral("dataMovimentoDe"), 0)
                                               .Add(QStringLiteral("dataMovimentoAte"), 0)
                                               .Add(QStringLiteral("dataPagamentoDe"),
                                                      efetiva(f.dataMovimento.DataInicio).toString(QStringLiteral("ddMMyyyy")))
                                               .Add(QStringLiteral("dataPagamentoAte"),
                                                      efetiva(f.dataMovimento.DataFinal).toString(QStringLiteral("ddMMyyyy")))
                                               .Add(QStringLiteral("origemPagamento"), 0)
                                               .Add(QStringLiteral("valorTituloDe"), 0)
                                               .Add(QStringLiteral("valorTituloAte"), 0)
                                               .Add(QStringLiteral("paginaAnterior"), 0)
                                               .toJson());
        }
        break;
    case TOperacao::tpConsultaDetalhe:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        if (!FTitulo)
            break;
        // The hybrid detail query wants the document as flat members and its own names for account
        // and product. The other form nests the document under "cpfCnpj". Both use the
        // 11-character account.
        if (cert && pix)
            FPDadosMsg = QString::fromUtf8(TBoletoWSJsonObjeto()
                                               .Add(QStringLiteral("contaProduto"), AgenciaContaFormatada(11))
                                               .Add(QStringLiteral("controleCpfCnpjUsuario"), doc.controle)
                                               .Add(QStringLiteral("cpfCnpjUsuario"), doc.raiz)
                                               .Add(QStringLiteral("filialCnpjUsuario"), doc.filial)
                                               .Add(QStringLiteral("idProduto"), produto)
                                               .Add(QStringLiteral("nomePersonalizado"), QString())
                                               .Add(QStringLiteral("nossoNumero"), nosso)
                                               .Add(QStringLiteral("seqTitulo"), QStringLiteral("0"))
                                               .Add(QStringLiteral("status"), 0)
                                               .toJson());
        else
            FPDadosMsg = QString::fromUtf8(TBoletoWSJsonObjeto()
                                               .Add(QStringLiteral("cpfCnpj"), objetoDocumento(doc))
                                               .Add(QStringLiteral("produto"), produto)
                                               .Add(QStringLiteral("negociacao"), AgenciaContaFormatada(11))
                                               .Add(QStringLiteral("nossoNumero"), nosso)
                                               .Add(QStringLiteral("sequencia"), QStringLiteral("0"))
                                               .Add(QStringLiteral("status"), 0)
                                               .toJson());
        break;
    default: recusar(OperacaoNaoImplementada(ClassName(), Operacao()));
    }
    GerarHeader();
}

// Body of the plain registration. The caller must have checked FTitulo, which is dereferenced at
// once. Money goes out in cents and dates as dd.MM.yyyy, and the account is padded to 18
// characters here instead of the 11 of the queries.
QString TBoletoW_Bradesco::CorpoRegistro() const
{
    TZUDaTitulo& t = *FTitulo;
    const Documento doc = documentoBeneficiario(Boleto().Cedente());
    const QString nosso = SoDigitos(t.GetNossoNumero());
    const QString cliente = numeroCliente(t, nosso);
    TBoletoWSJsonObjeto o;
    o.Add(QStringLiteral("nuCPFCNPJ"), doc.raiz)
        .Add(QStringLiteral("filialCPFCNPJ"), doc.filial)
        .Add(QStringLiteral("ctrlCPFCNPJ"), doc.controle)
        .Add(QStringLiteral("idProduto"), t.Carteira)
        .Add(QStringLiteral("nuNegociacao"), AgenciaContaFormatada(18))
        .Add(QStringLiteral("nuTitulo"), nosso)
        .Add(QStringLiteral("nuCliente"), cliente)
        .Add(QStringLiteral("dtEmissaoTitulo"), dataRegistro(t.DataDocumento))
        .Add(QStringLiteral("dtVencimentoTitulo"), dataRegistro(t.Vencimento()))
        .Add(QStringLiteral("tpVencimento"), 0)
        .Add(QStringLiteral("vlNominalTitulo"), centavos(t.ValorDocumento()))
        .Add(QStringLiteral("cdEspecieTitulo"), EspecieDocumento())
        .Add(QStringLiteral("controleParticipante"), cliente);
    grupoJuros(o, t, {QStringLiteral("percentualJuros"), QStringLiteral("vlJurosc"), QStringLiteral("qtdeDiasJuros")});
    grupoMulta(o, t, {QStringLiteral("percentualMulta"), QStringLiteral("vlMulta"), QStringLiteral("qtdeDiasMulta")});
    // Automatic protest and negative listing are sent with a certificate only. `tipo` stays empty
    // for any code not handled below, and then neither member is added to the body.
    if (ModoCertificado()) {
        QString tipo;
        qint64 prazo = 0;
        switch (t.CodigoNegativacao) {
        case TZUDaCodigoNegativacao::cnProtestarCorrido:
        case TZUDaCodigoNegativacao::cnProtestarUteis:
            if (!t.DataProtesto().isValid())
                recusar(QStringLiteral("Data de protesto não foi informada"));
            // Calendar days are type 01 and working days type 02, each with its own count. For a
            // title due Friday 5 January 2024 with protest on Friday 12 January, the first gives 7
            // and the second 5. diasUteis needs the due date first, since it counts forward from
            // its first argument.
            tipo = t.CodigoNegativacao == TZUDaCodigoNegativacao::cnProtestarCorrido ? QStringLiteral("01") : QStringLiteral("02");
            prazo = tipo == QLatin1String("01") ? diasEntre(t.DataProtesto(), t.Vencimento())
                                                : diasUteis(t.Vencimento(), t.DataProtesto());
            break;
        case TZUDaCodigoNegativacao::cnNegativar:
            if (!t.DataNegativacao().isValid())
                recusar(QStringLiteral("Data de negativação não foi informada"));
            tipo = QStringLiteral("03");
            prazo = diasEntre(t.DataNegativacao(), t.Vencimento());
            break;
        // Negative listing by working days is refused in this body, while CorpoHibrido accepts it.
        // The call does not return, so there is no fall-through into default.
        case TZUDaCodigoNegativacao::cnNegativarUteis: recusar(QStringLiteral("Negativar não permite dias uteis"));
        default: break;
        }
        if (!tipo.isEmpty())
            o.Add(QStringLiteral("tpProtestoAutomaticoNegativacao"), tipo)
                .Add(QStringLiteral("prazoProtestoAutomaticoNegativacao"), QString::number(prazo));
    }
    grupoDesconto(o, t, false);
    const TZUDaSacado& s = t.Sacado;
    // The postal code is reduced to digits before it is split, so "12345-678" and "12345678" both
    // give 12345 and 678.
    const QString cep = SoDigitos(s.CEP);
    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    o.Add(QStringLiteral("vlAbatimento"), centavos(t.ValorAbatimento))
        .Add(QStringLiteral("vlIOF"), centavos(t.ValorIOF))
        .Add(QStringLiteral("nomePagador"), plano(s.NomeSacado, 70))
        .Add(QStringLiteral("logradouroPagador"), plano(s.Logradouro + QLatin1Char(' ') + s.Numero, 40))
        .Add(QStringLiteral("nuLogradouroPagador"), s.Numero)
        .Add(QStringLiteral("cepPagador"), cep.mid(0, 5))
        .Add(QStringLiteral("complementoCepPagador"), cep.mid(5, 3))
        .Add(QStringLiteral("bairroPagador"), plano(s.Bairro, 40))
        .Add(QStringLiteral("municipioPagador"), plano(s.Cidade, 30))
        .Add(QStringLiteral("ufPagador"), plano(s.UF, 2))
        .Add(QStringLiteral("cdIndCpfcnpjPagador"), s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1"))
        .Add(QStringLiteral("nuCpfcnpjPagador"), LetrasEDigitos(s.CNPJCPF))
        .Add(QStringLiteral("nomeSacadorAvalista"), plano(a.NomeAvalista, 40))
        .Add(QStringLiteral("logradouroSacadorAvalista"), plano(a.Logradouro + QLatin1Char(' ') + a.Numero, 40))
        .Add(QStringLiteral("cepSacadorAvalista"), a.CEP.mid(0, 5))
        .Add(QStringLiteral("complementoCepSacadorAvalista"), a.CEP.mid(5, 8))
        .Add(QStringLiteral("bairroSacadorAvalista"), plano(a.Bairro, 40))
        .Add(QStringLiteral("municipioSacadorAvalista"), plano(a.Cidade, 40))
        .Add(QStringLiteral("ufSacadorAvalista"), plano(a.UF, 2))
        .Add(QStringLiteral("cdIndCpfcnpjSacadorAvalista"), a.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1"))
        .Add(QStringLiteral("nuCpfcnpjSacadorAvalista"), LetrasEDigitos(a.CNPJCPF).left(14))
        .Add(QStringLiteral("endEletronicoSacadorAvalista"), a.Email.left(70));
    return QString::fromUtf8(o.toJson());
}

// Body of the hybrid registration, the boleto with a Pix code. Apart from the member names, it
// differs from CorpoRegistro in needing the channel user code and in sending some members with
// another JSON type depending on the access mode. It too expects the caller to have checked
// FTitulo.
QString TBoletoW_Bradesco::CorpoHibrido() const
{
    TZUDaTitulo& t = *FTitulo;
    const bool cert = ModoCertificado();
    const Documento doc = documentoBeneficiario(Boleto().Cedente());
    const QString nosso = SoDigitos(t.GetNossoNumero());
    // The bank's user code of the channel is a setting of the account, not a value of the program.
    const QString usuario = Boleto().Cedente().CedenteWS.KeyUser.trimmed();
    // Without the user code the request stops here, before any other member is built.
    if (usuario.isEmpty())
        recusar(ClassName() + QStringLiteral(" Obrigatório informar o código do usuário (KeyUser)."));
    TBoletoWSJsonObjeto o;
    o.Add(QStringLiteral("registrarTitulo"), 1)
        .Add(QStringLiteral("codUsuario"), usuario)
        .Add(QStringLiteral("nroCpfCnpjBenef"), doc.raiz)
        .Add(QStringLiteral("filCpfCnpjBenef"), doc.filial)
        .Add(QStringLiteral("digCpfCnpjBenef"), doc.controle)
        .Add(QStringLiteral("qtdDecurPrz"), diasEntre(t.DataLimitePagto, t.Vencimento()))
        .Add(QStringLiteral("tipoAcesso"), 2)
        .Add(QStringLiteral("cpssoaJuridContr"), 0)
        .Add(QStringLiteral("ctpoContrNegoc"), 0)
        .Add(QStringLiteral("nseqContrNegoc"), 0)
        .Add(QStringLiteral("cidtfdProdCobr"), semZerosAEsquerda(t.Carteira))
        .Add(QStringLiteral("cnegocCobr"), AgenciaContaFormatada(18))
        .Add(QStringLiteral("codigoBanco"), 237)
        .Add(QStringLiteral("filler"), QString())
        .Add(QStringLiteral("eNseqContrNegoc"), 0)
        .Add(QStringLiteral("tipoRegistro"), 1)
        .Add(QStringLiteral("cprodtServcOper"), 0)
        .Add(QStringLiteral("ctitloCobrCdent"), nosso)
        .Add(QStringLiteral("ctitloCliCdent"), numeroCliente(t, nosso))
        .Add(QStringLiteral("demisTitloCobr"), dataRegistro(t.DataDocumento))
        .Add(QStringLiteral("dvctoTitloCobr"), dataRegistro(t.Vencimento()))
        .Add(QStringLiteral("cidtfdTpoVcto"), 0)
        .Add(QStringLiteral("cindcdEconmMoeda"), QStringLiteral("00006"))
        .Add(QStringLiteral("vnmnalTitloCobr"), centavos(t.ValorDocumento()))
        .Add(QStringLiteral("qmoedaNegocTitlo"), 0)
        .Add(QStringLiteral("cespceTitloCobr"), EspecieDocumento())
        .Add(QStringLiteral("cindcdAceitSacdo"), QStringLiteral("N"))
        .Add(QStringLiteral("ctpoProteTitlo"), 0)
        .Add(QStringLiteral("ctpoPrzProte"), 0)
        .Add(QStringLiteral("ctpoProteDecurs"), 0)
        .Add(QStringLiteral("ctpoPrzDecurs"), 0)
        .Add(QStringLiteral("cctrlPartcTitlo"), 0);
    // The same value is sent as text with a certificate and as a number without one. The same care
    // applies to the bonus, filler3 and idLoc members further down, so a member cannot be moved
    // between the branches without checking its type.
    if (cert)
        o.Add(QStringLiteral("cformaEmisPplta"), QStringLiteral("02"));
    else
        o.Add(QStringLiteral("cformaEmisPplta"), 2);
    o.Add(QStringLiteral("cindcdPgtoParcial"), QStringLiteral("N"))
        .Add(QStringLiteral("qtdePgtoParcial"), 0)
        .Add(QStringLiteral("filler1"), QString());
    if (cert) {
        // Both values stay 0 when the title has no negative-listing date, and the two members are
        // sent all the same.
        qint64 codigo = 0, dias = 0;
        if (t.DataNegativacao().isValid()) {
            const bool uteis = t.TipoDiasNegativacao() == TZUDaTipoDiasIntrucao::diUteis;
            // Working days give code 3 and calendar days code 4. A term under 5 is refused, so
            // five calendar days from Friday 5 January 2024 to Wednesday 10 January pass, while
            // the same dates in working days count only 3 and stop the request.
            dias = uteis ? diasUteis(t.Vencimento(), t.DataNegativacao()) : diasEntre(t.DataNegativacao(), t.Vencimento());
            codigo = uteis ? 3 : 4;
            if (dias < 5)
                recusar(QStringLiteral("Erro quantidade de dias para negativação. (mínimo de 5 dias)."));
        }
        o.Add(QStringLiteral("codNegativacao"), codigo).Add(QStringLiteral("diasNegativacao"), dias);
        if (t.DataProtesto().isValid()) {
            const qint64 d = diasEntre(t.DataProtesto(), t.Vencimento());
            // Terms of 1 to 4 days are refused; 5 or more go through, with 2 for working days and
            // 1 for any other kind.
            if (d >= 1 && d <= 4)
                recusar(QStringLiteral("Erro quantidade de dias para protesto. (mínimo de 5 dias)."));
            // Both members are already on the object with 0 from the first block; this second Add
            // carries the title's own type and term.
            o.Add(QStringLiteral("ctpoProteTitlo"), t.TipoDiasProtesto() == TZUDaTipoDiasIntrucao::diUteis ? 2 : 1)
                .Add(QStringLiteral("ctpoPrzProte"), d);
        }
    }
    grupoJuros(o, t, {QStringLiteral("ptxJuroVcto"), QStringLiteral("vdiaJuroMora"), QStringLiteral("qdiaInicJuro")});
    grupoMulta(o, t, {QStringLiteral("pmultaAplicVcto"), QStringLiteral("vmultaAtrsoPgto"), QStringLiteral("qdiaInicMulta")});
    grupoDesconto(o, t, true);
    o.Add(QStringLiteral("ctpoPrzCobr"), QStringLiteral("00"));
    if (cert)
        o.Add(QStringLiteral("pdescBonifPgto"), QString()).Add(QStringLiteral("vdescBonifPgto"), QString());
    else
        o.Add(QStringLiteral("pdescBonifPgto"), 0).Add(QStringLiteral("vdescBonifPgto"), 0);
    const TZUDaSacado& s = t.Sacado;
    const QString cep = SoDigitos(s.CEP);
    const QString fone = SoDigitos(s.Fone);
    o.Add(QStringLiteral("dlimBonifPgto"), QString())
        .Add(QStringLiteral("vabtmtTitloCobr"), 0)
        .Add(QStringLiteral("viofPgtoTitlo"), 0)
        .Add(QStringLiteral("filler2"), QString())
        .Add(QStringLiteral("isacdoTitloCobr"), plano(s.NomeSacado, 70))
        .Add(QStringLiteral("elogdrSacdoTitlo"), plano(s.Logradouro, 40))
        .Add(QStringLiteral("enroLogdrSacdo"), s.Numero)
        .Add(QStringLiteral("ecomplLogdrSacdo"), plano(s.Complemento, 15))
        .Add(QStringLiteral("ccepSacdoTitlo"), cep.mid(0, 5))
        .Add(QStringLiteral("ccomplCepSacdo"), cep.mid(5, 3))
        .Add(QStringLiteral("ebairoLogdrSacdo"), plano(s.Bairro, 40))
        .Add(QStringLiteral("imunSacdoTitlo"), plano(s.Cidade, 30))
        .Add(QStringLiteral("csglUfSacdo"), plano(s.UF, 2))
        .Add(QStringLiteral("indCpfCnpjSacdo"), s.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2") : QStringLiteral("1"))
        .Add(QStringLiteral("nroCpfCnpjSacdo"), LetrasEDigitos(s.CNPJCPF))
        .Add(QStringLiteral("renderEletrSacdo"), s.Email.left(70))
        .Add(QStringLiteral("cdddFoneSacdo"), fone.left(3))
        .Add(QStringLiteral("cfoneSacdoTitlo"), fone.left(11));
    // Members of direct debit and protest centre style that this program does not fill are listed
    // once and sent as the number 0, which keeps the body complete.
    for (const char* chave : {"bancoDeb", "agenciaDeb", "agenciaDebDv", "contaDeb", "bancoCentProt", "agenciaDvCentPr"})
        o.Add(QString::fromLatin1(chave), 0);
    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    // With a certificate, blank guarantor fields that hold numbers go as "0"; in the other mode
    // they stay empty. A title without a guarantor thus still sends every one of these members.
    const auto zero = [cert](const QString& v) { return cert ? zeroSeVazio(v) : v; };
    const QString foneAvalista = SoDigitos(a.Fone);
    o.Add(QStringLiteral("isacdrAvalsTitlo"), plano(a.NomeAvalista, 40))
        .Add(QStringLiteral("nroCpfCnpjSacdr"), zero(LetrasEDigitos(a.CNPJCPF).left(14)))
        .Add(QStringLiteral("ccepSacdrTitlo"), zero(a.CEP.mid(0, 5)))
        .Add(QStringLiteral("ccomplCepSacdr"), zero(a.CEP.mid(5, 8)))
        .Add(QStringLiteral("elogdrSacdrAvals"), plano(a.Logradouro, 10))
        .Add(QStringLiteral("enroLogdrSacdr"), zero(a.Numero))
        .Add(QStringLiteral("ecomplLogdrSacdr"), plano(a.Complemento, 15))
        .Add(QStringLiteral("ebairoLogdrSacdr"), plano(a.Bairro, 40))
        .Add(QStringLiteral("imunSacdrAvals"), plano(a.Cidade, 40))
        .Add(QStringLiteral("csglUfSacdr"), plano(a.UF, 2))
        .Add(QStringLiteral("indCpfCnpjSacdr"), a.Pessoa == TZUDaPessoa::pFisica     ? QStringLiteral("1")
                                                  : a.Pessoa == TZUDaPessoa::pJuridica ? QStringLiteral("2")
                                                                                       : QStringLiteral("0"))
        .Add(QStringLiteral("renderEletrSacdr"), a.Email.left(70))
        .Add(QStringLiteral("cdddFoneSacdr"), zero(foneAvalista.left(3)))
        .Add(QStringLiteral("cfoneSacdrTitlo"), zero(foneAvalista.left(11)));
    if (cert)
        o.Add(QStringLiteral("filler3"), 0);
    else
        o.Add(QStringLiteral("filler3"), QString());
    o.Add(QStringLiteral("fase"), 1).Add(QStringLiteral("cindcdCobrMisto"), QStringLiteral("S"));
    // Sent empty with the registration. The reader takes two of the same names, iconcPgtoSpi and
    // wqrcdPdraoMercd, from the reply as the transaction id and the QR code text.
    for (const char* chave : {"ialiasAdsaoCta", "iconcPgtoSpi", "caliasAdsaoCta", "ilinkGeracQrcd", "wqrcdPdraoMercd",
                              "validadeAposVencimento", "filler4"})
        o.Add(QString::fromLatin1(chave), QString());
    if (cert)
        o.Add(QStringLiteral("idLoc"), QString());
    return QString::fromUtf8(o.toJson());
}

// ---- reader ----

namespace {

// Internal signal that a reply cannot be read. It carries no data, since both reading methods
// catch it and just return false; it must not leave them, as nothing outside knows the type.
struct LeituraInvalida {};

// Reads a member as text whether the bank sent it as text or as a number. Whole numbers lose the
// decimals and others get four: 12 gives "12" and 12.5 gives "12.5000". A member that is absent,
// null or of another type gives empty text, so callers need not test for it.
QString tx(const QJsonObject& o, const char* chave)
{
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isDouble())
        return QString::number(v.toDouble(), 'f', v.toDouble() == static_cast<qint64>(v.toDouble()) ? 0 : 4);
    return v.toString();
}

// Integer counterpart of tx. A JSON number loses its fraction, 57.9 giving 57, and text is parsed;
// absent or unreadable values give 0, which cannot be told from a real 0.
qint64 num(const QJsonObject& o, const char* chave)
{
    const QJsonValue v = o.value(QLatin1String(chave));
    return v.isDouble() ? static_cast<qint64>(v.toDouble()) : json::inteiro(v.toString()).value_or(0);
}

// Rounds to four places, with ties going to the even digit, in both the number and the text form.
// Rounding also removes the tail a double brings along. Text needs a point as decimal separator,
// and text that cannot be parsed gives the default Decimal instead of failing the reply.
Decimal decimal(const QJsonObject& o, const char* chave)
{
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isDouble())
        return Decimal::fromDouble(v.toDouble()).round(4, RoundingMode::HalfEven);
    const auto d = Decimal::tryParse(v.toString().trimmed(), QLatin1Char('.'));
    return d ? d->round(4, RoundingMode::HalfEven) : Decimal();
}
// An integer number of cents.
Decimal centavosLidos(const QJsonObject& o, const char* chave) { return Decimal(num(o, chave)) / 100; }

QDate dataLida(const QString& texto, bool certificado)
{
    if (certificado) {
        // A date sent as a number loses its leading zero, so the digits are filled up to eight:
        // 5012024 becomes 05012024, the 5th of January. Separators are removed first and anything
        // after the eighth digit, such as a time, is ignored. Empty text becomes eight zeros,
        // which gives an invalid date.
        const QString d = SoDigitos(texto).rightJustified(8, QLatin1Char('0'));
        return QDate::fromString(d.left(8), QStringLiteral("ddMMyyyy"));
    }
    // Without a certificate the year comes first. The pieces are taken by position, skipping
    // whatever separator stands at the fifth and eighth characters: "2024-01-05" becomes 20240105.
    // Text without separators does not fit these positions.
    return QDate::fromString(texto.mid(0, 4) + texto.mid(5, 2) + texto.mid(8, 2), QStringLiteral("yyyyMMdd"));
}

QString codigoBarras(const QString& padrao)
{
    // Any standard exception of the conversion is turned into LeituraInvalida, so a bar code that
    // cannot be converted makes the whole reply unreadable and not just this field empty.
    try {
        return ConverterPadraoITF25ParaCodigoBarras(padrao);
    } catch (const std::exception&) {
        throw LeituraInvalida();
    }
}

// Text for a status code. The numbers have gaps, for example 36 to 50, and a number in a gap gets
// the unknown text instead of an error. The codes from 51 on double as write-off reasons, which
// textoBaixa builds on.
QString textoStatus(qint64 codigo)
{
    static const QHash<int, const char*> tabela{
        {1, "A VENCER / VENCIDO"}, {2, "COM PAGAMENTO VINCULADO"}, {3, "COM PAGTO VINCULADO E INSTRUCAO AGENDADA"},
        {4, "COM INSTRUCAO DE PROTESTO"}, {5, "COM INSTR. DE PROTESTO E PAGTO VINCULADO"}, {6, "EM PODER DO CARTORIO"},
        {7, "COM INSTR. E PEDIDO SUSTACAO - SEM BAIXA"}, {8, "COM INSTR. E PEDIDO SUSTACAO - COM BAIXA"},
        {9, "EM CARTORIO E PEDIDO SUSTACAO - S/ BAIXA"}, {10, "EM CARTORIO E PEDIDO SUSTACAO - C/ BAIXA"},
        {11, "COM BAIXA SOLICITADA"}, {12, "COM EXECUCAO SOLICITADA"}, {13, "PAGO NO DIA"},
        {14, "EM CARTORIO COM PAGAMENTO VINCULADO"}, {15, "INSTR. PED. SUST. - S/ BAIXA - PGTO VINC"},
        {16, "INSTR. PED. SUST. - C/ BAIXA - PGTO VINC"}, {17, "CARTORIO PED. SUST.-S/ BAIXA - PGTO VINC"},
        {18, "CARTORIO PED. SUST.-C/ BAIXA - PGTO VINC"}, {19, "SUSTADO SEM REMESSA AO CARTORIO"},
        {20, "SUSTADO RETIRADO DE CARTORIO"}, {21, "SUSTADO JUDICIALMENTE"}, {22, "PENDENTE NO DISTRIBUIDOR"},
        {23, "TITULO COM IRREGULARIDADE"}, {24, "AGUARDANDO APONTAMENTO DE IRREGULARIDADE"},
        {25, "AGUARDANDO SOLICIT. DE SUSTACAO C/ BAIXA"}, {26, "AGUARDANDO SOLICIT. DE SUSTACAO S/BAIXA"},
        {27, "SOLIC. SUSTACAO C/ENVIO CARTOR. C/BAIXA"}, {28, "SOLIC. SUSTACAO C/ENVIO CARTOR. S/BAIXA"},
        {29, "EM CARTORIO COM EDITAL"}, {30, "COM PAGAMENTO RETIDO"}, {31, "COM INSTR NEGATIVACAO"},
        {32, "EM PROC NEGATIVACAO"}, {33, "NEGATIVADO"}, {34, "EXCL NEG S/BAIXA"}, {35, "EXCL NEG C/BAIXA"},
        {51, "POR ACERTO (QUANDO PAGAMENTO ocorrer VIA QR CODE)"}, {52, "BAIXA POR REGISTRO DUPLICADO"},
        {53, "POR DECURSO DE PRAZO"}, {54, "POR MEDIDA JUDICIAL"}, {55, "POR REMESSA (CEB)"},
        {56, "COBRADO - POR RASTREAMENTO"}, {57, "CONFORME SEU PEDIDO"}, {58, "PROTESTADO"}, {59, "DEVOLVIDO"},
        {60, "ENTREGUE FRANCO DE PAGAMENTO"}, {61, "PAGO"}, {62, "PAGO EM CARTORIO"}, {63, "SUSTADO RETIRADO DE CARTORIO"},
        {64, "SUSTADO SEM REMESSA A CARTORIO"}, {65, "TRANSFERIDO PARA DESCONTO"}, {66, "CREDITO EXDD"},
        {67, "CREDITO EXDD - PAGO EM CARTORIO"}, {68, "COBRADO - POR BAIXA MANUAL"},
        {69, "COBRADO-POR BAIXA MANUAL-PAGO EM CARTORIO"}, {70, "TRANSFERENCIA RECEBIVEIS"},
        {71, "DEVOLUCAO TRANSF RECEBIVEIS"}, {72, "TRANSF. FUNDOS RECEB./COBRANCA"}, {73, "DEV. FUNDOS RECEB./COBRANCA"},
        {98, "POR REGISTRO DUPLICADO"}, {99, "COM REATIVACAO SOLICITADA"}};
    const char* t = tabela.value(static_cast<int>(codigo), nullptr);
    return t ? QString::fromUtf8(t) : QStringLiteral("CÓDIGO DESCONHECIDO");
}

QString textoBaixa(qint64 codigo)
{
    // The write-off texts are the status ones but for 65 (none) and 69 (spelled with blanks).
    if (codigo == 69)
        return QStringLiteral("COBRADO - POR BAIXA MANUAL - PAGO EM CARTORIO");
    // Narrows the range before borrowing from textoStatus: 70, for one, has a status text there
    // but is unknown as a write-off. 69 has already been answered above.
    if (codigo < 51 || codigo > 68 || codigo == 65)
        return QStringLiteral("CÓDIGO DESCONHECIDO");
    return textoStatus(codigo);
}

QString textoFormaCredito(qint64 codigo)
{
    static const char* const tabela[] = {"DISP VARIOS CHEQUES E DINHEIRO", "DISP CHEQUE BRADESCO E DINHEIRO",
                                         "DISP MEIO ELETRONICO", "DISP VARIOS CHEQUES BRADESCO/ORGANIZACAO",
                                         "DISP CHEQUE OUTRO BANCO", "DISP OUTRO BANCO", "INDISP MEIO ELETRONICO",
                                         "INDISP VRS CHEQUES BRADESCO/ORGANIZACAO", "INDISP CHEQUE OUTRO BANCO",
                                         "INDISP OUTRO BANCO"};
    // The codes start at 1 and the array at 0, so code 3 reads element 2. The range test protects
    // the array access, and must follow if the list grows.
    return codigo >= 1 && codigo <= 10 ? QString::fromLatin1(tabela[codigo - 1]) : QStringLiteral("CÓDIGO INVÁLIDO");
}

// Accepts only a JSON object at the top level. Broken JSON, or a valid array, raises
// LeituraInvalida, which ends the reading with false.
QJsonObject objetoJson(const QString& texto)
{
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        throw LeituraInvalida();
    return doc.object();
}

// The payer by its member names: name, street, district, document, city, state, postal code
// and its complement.
void lerSacado(const QJsonObject& x, TZUDaBoletoSacadoRet& s, const std::array<const char*, 8>& k)
{
    // The names are taken by position, so each caller's list must keep the order given above; a
    // swapped pair would compile and put, say, the city in the state.
    s.NomeSacado = tx(x, k[0]);
    s.Logradouro = tx(x, k[1]);
    s.Bairro = tx(x, k[2]);
    s.CNPJCPF = tx(x, k[3]);
    s.Cidade = tx(x, k[4]);
    s.UF = tx(x, k[5]);
    s.CEP = tx(x, k[6]) + tx(x, k[7]);
}

// What both forms of the detail reply hold under the same names.
void lerDetalheComum(const QJsonObject& x, TZUDaBoletoTituloRet& t, bool certificado)
{
    // Binds the access mode once, so each date below is read in the format of the same mode.
    const auto data = [certificado](const QJsonObject& o, const char* chave) { return dataLida(tx(o, chave), certificado); };
    t.EstadoTituloCobranca = textoStatus(num(x, "codStatus"));
    t.CodigoEstadoTituloCobranca = QString::number(num(x, "codStatus"));
    t.SeuNumero = tx(x, "snumero");
    t.DataRegistro = data(x, "dataReg");
    t.DataDocumento = data(x, "dataEmis");
    t.DataProcessamento = t.DataDocumento.startOfDay();
    // The payment date fills both movement and write-off date. LerRetorno relies on this: the
    // hybrid form copies DataBaixa to the credit date, and the other form may replace both dates
    // from its write-off block.
    t.DataMovimento = t.DataBaixa = data(x, "dtPagto");
    t.CodBarras = codigoBarras(tx(x, "codBarras"));
    t.LinhaDig = SoDigitos(tx(x, "linhaDig"));
    // The amount paid is read as a decimal value, while the amounts below it are whole cents: 1250
    // in "valMulta" becomes 12.50.
    t.ValorPago = decimal(x, "vlrPagto");
    t.ValorAbatimento = centavosLidos(x, "valAbat");
    t.ValorMulta = centavosLidos(x, "valMulta");
    t.ValorMoraJuros = centavosLidos(x, "valPerm");
    t.ValorDesconto = centavosLidos(x, "valDesc1");
    t.ValorDesconto2 = centavosLidos(x, "valDesc2");
    t.ValorDesconto3 = centavosLidos(x, "valDesc3");
    t.DataMulta = data(x, "dataMulta");
    t.DataMoraJuros = data(x, "dataPerm");
    t.DataDesconto = data(x, "dataDesc1");
    t.DataDesconto2 = data(x, "dataDesc2");
    t.DataDesconto3 = data(x, "dataDesc3");
}

} // namespace

// Reads the reply to a single-title request. True means the reply was understood, not that the
// bank accepted the title: a rejection also returns true, with its entries in the rejection list.
// False is kept for a reply that cannot be read, and by then the return record may be partly
// filled.
bool TRetornoEnvio_Bradesco::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    const TZUDaWebService& ws = FZUDaBoleto.Configuracoes().WebService;
    const bool cert = ws.UseCertificateHTTP;
    const bool pix = FZUDaBoleto.Cedente().CedenteWS.IndicadorPix;
    TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    r.JSONEnvio = FEnvWS;
    r.HTTPResultCode = HTTPResultCode;
    // The number from the title is set first, so the record still identifies the title when the
    // body is empty or holds a rejection. A successful registration or detail reply replaces it or
    // leaves it, depending on the branch below.
    if (FZUDaTitulo)
        t.NossoNumero = FZUDaTitulo->GetNossoNumero();
    if (FRetWS.trimmed().isEmpty())
        return true;
    try {
        const QJsonObject o = objetoJson(FRetWS);
        r.JSON = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
        // For these statuses each element of "details" becomes one rejection. When there are none,
        // one is created from the top-level code and message, so any of these statuses with a
        // readable body ends with at least one rejection and the title data below is skipped.
        if (QList<int>{207, 400, 406, 500}.contains(HTTPResultCode)) {
            const QJsonArray detalhes = o.value(QLatin1String("details")).toArray();
            for (const QJsonValue& v : detalhes) {
                TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
                j.Codigo = tx(v.toObject(), "name");
                j.Mensagem = tx(v.toObject(), "value");
            }
            if (detalhes.isEmpty()) {
                TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
                j.Codigo = tx(o, "code");
                j.Mensagem = tx(o, "message");
            }
        }
        if (r.ListaRejeicao().Count() > 0)
            return true;
        const auto data = [cert](const QJsonObject& x, const char* chave) { return dataLida(tx(x, chave), cert); };
        // The operation in the settings decides how the body is read, so it must still be the one
        // that was sent. Other operations read no title data from the body.
        switch (ws.Operacao) {
        case TOperacao::tpInclui:
            t.NossoNumero = tx(o, "ctitloCobrCdent");
            t.CodBarras = codigoBarras(tx(o, "codBarras10"));
            t.LinhaDig = SoDigitos(tx(o, "linhaDig10"));
            t.EstadoTituloCobranca = t.CodigoEstadoTituloCobranca = tx(o, "codStatus10");
            t.SeuNumero = tx(o, "snumero10");
            t.DataRegistro = data(o, "dataReg10");
            t.DataProcessamento = data(o, "dataImpressao10").startOfDay();
            t.DataDocumento = data(o, "dataEmis10");
            // The registration reply gives the amount in cents with a certificate and in whole
            // currency units without one, so 15075 and 150.75 mean the same amount in the two
            // modes.
            t.ValorDocumento = cert ? decimal(o, "valMoeda10") / 100 : decimal(o, "valMoeda10");
            t.Vencimento = data(o, "dataVencto10");
            t.TxId = tx(o, "iconcPgtoSpi");
            t.EMV = tx(o, "wqrcdPdraoMercd");
            break;
        case TOperacao::tpConsultaDetalhe:
            if (cert && pix) {
                lerDetalheComum(o, t, cert);
                lerSacado(o, t.Sacado, {"nomeSacado", "endSacado", "baiSacado", "cnpjSacado", "cidSacado", "ufSacado", "cepSacado", "cepcSacado"});
                // The due date of this form has its own layout, day first with hyphens, and does
                // not pass through dataLida as the other dates do.
                t.Vencimento = QDate::fromString(tx(o, "dataVencto"), QStringLiteral("dd-MM-yyyy"));
                t.DataCredito = t.DataBaixa;
                t.ValorDocumento = centavosLidos(o, "valorMoedaBol");
                t.EMV = tx(o, "semvQrcode");
            } else {
                // In this form the title is one level down, with payer and write-off as objects
                // inside it. A missing object is read as an empty one, so its fields come out
                // blank.
                const QJsonObject ti = o.value(QLatin1String("titulo")).toObject();
                lerDetalheComum(ti, t, cert);
                lerSacado(ti.value(QLatin1String("sacado")).toObject(), t.Sacado,
                          {"nome", "endereco", "bairro", "cnpj", "cidade", "uf", "cep", "cepc"});
                t.Vencimento = data(ti, "dataVencto");
                t.ValorDocumento = centavosLidos(ti, "valMoeda");
                const QJsonObject baixa = ti.value(QLatin1String("baixa")).toObject();
                // Codes from 51 on say the title was written off, and their text, code and date
                // take the place of the general status read before. A missing block gives 0 and
                // keeps the general status. This must stay after lerDetalheComum, which would
                // otherwise overwrite these values.
                if (num(baixa, "codigo") >= 51) {
                    t.EstadoTituloCobranca = textoBaixa(num(baixa, "codigo"));
                    t.CodigoEstadoTituloCobranca = QString::number(num(baixa, "codigo"));
                    t.DataMovimento = t.DataBaixa = data(baixa, "data");
                }
            }
            break;
        default: break;
        }
        // What shows the title registered to the lost-answer check, as the other banks fill it.
        r.DadosRet.IDBoleto.NossoNum = t.NossoNumero;
        r.DadosRet.IDBoleto.CodBarras = t.CodBarras;
        r.DadosRet.IDBoleto.LinhaDig = t.LinhaDig;
        return true;
    } catch (const LeituraInvalida&) {
        return false;
    }
}

// Reads the reply to the list query and adds one record per title to the boleto's return list. The
// first record is created before anything is parsed, so even an empty or unreadable reply leaves
// one with the HTTP status and the sent text.
bool TRetornoEnvio_Bradesco::LerListaRetorno()
{
    TZUDaBoleto& boleto = FZUDaBoleto;
    const bool cert = boleto.Configuracoes().WebService.UseCertificateHTTP;
    TZUDaBoletoRetornoWS& primeiro = boleto.CriarRetornoWebNaLista();
    primeiro.HTTPResultCode = HTTPResultCode;
    primeiro.JSONEnvio = FEnvWS;
    if (FRetWS.trimmed().isEmpty())
        return true;
    try {
        const QJsonObject o = objetoJson(FRetWS);
        primeiro.JSON = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
        // A rejection needs both one of these statuses and a code in the body. The member names
        // here are in Portuguese, unlike the "code" and "details" of the single-title replies.
        if ((HTTPResultCode == 400 || HTTPResultCode == 404) && !tx(o, "codigo").isEmpty()) {
            TZUDaBoletoRejeicao& j = primeiro.CriarRejeicaoLista();
            j.Codigo = tx(o, "codigo");
            j.Versao = tx(o, "parametro");
            j.Mensagem = tx(o, "mensagem");
        }
        if (primeiro.ListaRejeicao().Count() > 0)
            return true;
        bool usado = false;
        for (const QJsonValue& v : o.value(QLatin1String("titulos")).toArray()) {
            const QJsonObject e = v.toObject();
            // The first title goes into the record created above and each later one gets a record
            // of its own. `primeiro` is not touched again once a second record exists. The
            // received JSON stays on the first record only, while status and sent text are copied
            // to each.
            TZUDaBoletoRetornoWS& r = usado ? boleto.CriarRetornoWebNaLista() : primeiro;
            if (usado) {
                r.HTTPResultCode = HTTPResultCode;
                r.JSONEnvio = FEnvWS;
            }
            usado = true;
            TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
            // The marker for further pages belongs to the whole reply and is repeated on each
            // record, so any of them can be asked. A reply with no titles does not set it.
            r.indicadorContinuidade = tx(o, "indMaisPagina") == QLatin1String("S");
            r.DadosRet.IDBoleto.NossoNum = t.NossoNumero = tx(e, "nossoNumero");
            t.SeuNumero = tx(e, "seuNumero");
            t.Vencimento = dataLida(tx(e, "dataVencimento"), cert);
            t.DataRegistro = t.DataMovimento = dataLida(tx(e, "dataMovimento"), cert);
            t.ValorDocumento = centavosLidos(e, "valorTitulo");
            t.ValorPago = centavosLidos(e, "valorPagamento");
            t.DataCredito = dataLida(tx(e, "dataPagamento"), cert);
            t.Sacado.NomeSacado = tx(e, "nomePagador");
            // Without a paid amount the write-off date is left alone, even when the reply carries
            // a payment date.
            if (t.ValorPago > 0)
                t.DataBaixa = t.DataCredito;
            // The credit form is used as the title's state in the list. The test is for the
            // member's presence, since num would give 0 for a missing one and the state would read
            // as an invalid code. Code 3 yields "DISP MEIO ELETRONICO - " followed by the payment
            // origin.
            if (e.contains(QLatin1String("codigoFormaCredito"))) {
                const qint64 forma = num(e, "codigoFormaCredito");
                t.CodigoEstadoTituloCobranca = QString::number(forma);
                t.EstadoTituloCobranca = textoFormaCredito(forma) + QStringLiteral(" - ") + tx(e, "descricaoOrigemPagamento");
            }
        }
        return true;
    } catch (const LeituraInvalida&) {
        return false;
    }
}

} // namespace kiv::finance::boleto
