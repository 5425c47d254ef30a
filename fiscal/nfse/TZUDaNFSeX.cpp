#include "fiscal/nfse/TZUDaNFSeX.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/EZUDaNFSeException.h"
#include "fiscal/nfse/NFSeImpressoraDANFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProviderManager.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

extern const char kZUDaNFSeXServicosIni[];

namespace kiv::fiscal::nfse {

namespace {

// The user's table: UTF-8, or the 8-bit form the format was written in.
QString lerTabela(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw EZUDaNFSeException(QStringLiteral("Arquivo: %1 não encontrado.").arg(caminho));
    const QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString texto = utf8.decode(bytes);
    return utf8.hasError() ? DeCodePage(bytes) : texto;
}

QStringList linhasDe(const QString& texto)
{
    QStringList linhas = texto.split(QLatin1Char('\n'));
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return linhas;
}

} // namespace

QString NormalizarMotivo(const QString& texto)
{
    QString s = texto;
    const bool soBrancos = std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() <= 32; });
    if (!soBrancos) {
        s.replace(QLatin1String("\r\n"), QLatin1String(";"));
        s.replace(QLatin1Char('\r'), QLatin1Char(';'));
        s.replace(QLatin1Char('\n'), QLatin1Char(';'));
    }
    // The letters of 192 to 255 as the services have always written them; beyond that range the base
    // letter of the character (no code page in between, so nothing becomes "?").
    static const char kLatin1[] = "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbBaaaaaaaceeeeiiiionooooo/0uuuuyby";
    QString r;
    r.reserve(s.size());
    for (const char32_t c : s.toUcs4()) {
        char32_t v = c;
        if (c >= 192 && c <= 255) {
            v = char32_t(kLatin1[c - 192]);
        } else if (c > 255) {
            const QString base = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
            v = base.isEmpty() ? c : base.at(0).unicode();
        }
        const bool mantem = v == 8 || v == 10 || v == 13 || (v >= 32 && v <= 126);
        r.append(mantem ? QChar(char16_t(v)) : QLatin1Char(' '));
    }
    return r;
}

// ---- life cycle ----------------------------------------------------------------------------------

TZUDaNFSeX::TZUDaNFSeX()
    : TZUDaDFe([](TZUDaDFe* o) { return std::make_unique<TConfiguracoesNFSe>(o); })
{
    FNotasFiscais = std::make_unique<TNotasFiscais>(*this);
    FWebService = std::make_unique<TWebServices>();
    Aguardar = [this](int ms) { return esperar(ms); };
}

TZUDaNFSeX::~TZUDaNFSeX()
{
    NFSeImpressoraDANFSe* antiga = std::exchange(FDANFSE, nullptr);
    if (antiga && antiga->ZUDaNFSe() == this)
        antiga->SetZUDaNFSe(nullptr);
    FProvider.reset();
}

void TZUDaNFSeX::SetStatus(TStatusZUDaNFSe stNewStatus)
{
    if (stNewStatus == FStatus)
        return;
    FStatus = stNewStatus;
    if (OnStatusChange)
        OnStatusChange();
}

void TZUDaNFSeX::SetDANFSE(NFSeImpressoraDANFSe* Value)
{
    if (Value == FDANFSE)
        return;
    NFSeImpressoraDANFSe* antiga = std::exchange(FDANFSE, Value);
    if (antiga && antiga->ZUDaNFSe() == this)
        antiga->SetZUDaNFSe(nullptr);
    if (Value && Value->ZUDaNFSe() != this)
        Value->SetZUDaNFSe(this);
}

void TZUDaNFSeX::DANFSeRemovida(NFSeImpressoraDANFSe* AComponent)
{
    if (AComponent && AComponent == FDANFSE)
        FDANFSE = nullptr;
}

// ---- provider choice -----------------------------------------------------------------------------

void TZUDaNFSeX::LerCidades()
{
    TWebServicesConf& ws = Configuracoes().WebServices();
    if (ws.Params.isEmpty() || (ws.Params.size() == 1 && ws.Params.first().isEmpty())) {
        const QString arquivo = Configuracoes().Arquivos().IniServicos();
        ws.Params = linhasDe(!arquivo.isEmpty() && QFile::exists(arquivo) ? lerTabela(arquivo)
                                                                           : QString::fromUtf8(kZUDaNFSeXServicosIni));
    }
    CarregarIniParams(false);
}

std::shared_ptr<IZUDaNFSeXProvider> TZUDaNFSeX::CriarProvider() { return TZUDaNFSeXProviderManager::GetProvider(*this); }

void TZUDaNFSeX::SetProvider()
{
    FProvider.reset();
    FProvider = CriarProvider();
    if (!FProvider)
        return;
    TConfigGeral& p = FProvider->ConfigGeral();
    p.TabServicosExt = Configuracoes().Arquivos().TabServicosExt();
    TGeralConfNFSe& g = Configuracoes().Geral();
    const TZUDaNFSeXAutenticacao& a = p.Autenticacao;
    g.Autenticacao = {a.RequerCertificado, a.RequerLogin, a.RequerChaveAcesso, a.RequerChaveAutorizacao,
                      a.RequerFraseSecreta};
    const TZUDaNFSeXServicosDispobilizados& s = p.ServicosDisponibilizados;
    g.ServicosDisponibilizados = {s.EnviarLoteAssincrono, s.EnviarLoteSincrono, s.EnviarUnitario,
                                  s.ConsultarSituacao,    s.ConsultarLote,      s.ConsultarRps,
                                  s.ConsultarNfse,        s.ConsultarFaixaNfse, s.ConsultarServicoPrestado,
                                  s.ConsultarServicoTomado, s.CancelarNfse,     s.SubstituirNfse,
                                  s.GerarToken,           s.EnviarEvento,       s.ConsultarEvento,
                                  s.ConsultarDFe,         s.ConsultarParam,     s.ConsultarSeqRps,
                                  s.ConsultarLinkNfse,    s.ConsultarNfseChave, s.TestarEnvio};
    const TZUDaNFSeXParticularidades& pa = p.Particularidades;
    g.Particularidades = {pa.PermiteMaisDeUmServico, pa.PermiteTagOutrasInformacoes, pa.AtendeReformaTributaria};
}

void TZUDaNFSeX::SetProvedor(TnfseProvedor aProvedor, TVersaoNFSe aVersao, bool aAPIPadrao)
{
    TGeralConfNFSe& g = Configuracoes().Geral();
    g.Provedor = aProvedor;
    g.SetVersao(aVersao);
    g.SetAPIPropria(aAPIPadrao);
    if (aProvedor != TnfseProvedor::proNenhum)
        SetProvider();
}

IZUDaNFSeXProvider& TZUDaNFSeX::provedor()
{
    if (!FProvider)
        throw EZUDaNFSeException(MsgNenhumProvedor());
    return *FProvider;
}

// ---- identity, integrity, link -------------------------------------------------------------------

QString TZUDaNFSeX::GetNumID(const TNFSe* ANFSe)
{
    if (!ANFSe)
        throw EZUDaNFSeException(QStringLiteral("Não foi informado o objeto TNFSe para gerar a chave!"));
    const bool semNumero = ANFSe->Numero.isEmpty();
    const QString numero = semNumero ? ANFSe->IdentificacaoRps.Numero : ANFSe->Numero;
    const QString serie = semNumero ? ANFSe->IdentificacaoRps.Serie : ANFSe->SeriePrestacao;
    const TGeralConfNFSe& g = Configuracoes().Geral();
    if (g.Provedor == TnfseProvedor::proPadraoNacional || g.APIPropria() || !ANFSe->infNFSe.nNFSe.isEmpty()) {
        const QString id = platform::digitsOf(ANFSe->infNFSe.ID);
        if (!id.isEmpty())
            return id;
    }
    if (Configuracoes().Arquivos().NomeLongoNFSe) {
        return GerarChaveNFSe(Configuracoes().WebServices().UFCodigo(),
                              platform::digitsOf(ANFSe->Prestador.IdentificacaoPrestador.CpfCnpj), 56, ANFSe->DataEmissao,
                              platform::longOrZero(numero));
    }
    // The number and series come from the town's reply and name files.
    return platform::safeFileName(numero + serie);
}

QString TZUDaNFSeX::GerarIntegridade(const QString& AXML)
{
    QString texto;
    texto.reserve(AXML.size());
    for (const QChar c : AXML)
        if (c.unicode() >= 33 && c.unicode() <= 126)
            texto.append(c);
    texto += Configuracoes().Geral().Emitente.WSChaveAcesso;
    // The peers hash the 8-bit form; the text above is ASCII, the access key decides the rest.
    return QString::fromLatin1(SSL().CalcHash(ParaCodePage(texto), TSSLDgst::dgstSHA512)).toLower();
}

QString TZUDaNFSeX::LinkNFSe(const QString& ANumNFSe, const QString& ACodVerificacao, const QString& AChaveAcesso,
                             const QString& AValorServico, const QString& AID)
{
    IZUDaNFSeXProvider& p = provedor();
    TNFSe vazio;
    const TNFSe& nfse = NotasFiscais().Count() > 0 ? NotasFiscais().Items(0).NFSe() : vazio;
    TLinkNFSeParam param;
    param.Ambiente = Configuracoes().WebServices().AmbienteCodigo() - 1;
    param.ProLinkURL = p.ConfigWebServices().Producao.LinkURL;
    param.HomLinkURL = p.ConfigWebServices().Homologacao.LinkURL;
    param.NumNFSe = ANumNFSe;
    param.CodVerificacao = ACodVerificacao;
    param.ChaveAcesso = AChaveAcesso;
    param.ValorServico = AValorServico;
    param.ID = AID;
    param.CNPJ = Configuracoes().Geral().Emitente.CNPJ;
    param.InscMun = Configuracoes().Geral().Emitente.InscMun;
    param.xMunicipio = Configuracoes().Geral().xMunicipio();
    return nfse.LinkNFSe(&param);
}

void TZUDaNFSeX::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                             const QStringList* sCC, const QStringList* Anexos, QIODevice* StreamNFSe,
                             const QString& NomeArq, const QStringList* sReplyTo, const QStringList* sBCC)
{
    SetStatus(TStatusZUDaNFSe::stNFSeEmail);
    try {
        TZUDaDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFSe, NomeArq, sReplyTo, sBCC);
    } catch (...) {
        SetStatus(TStatusZUDaNFSe::stNFSeIdle);
        throw;
    }
    SetStatus(TStatusZUDaNFSe::stNFSeIdle);
}

// ---- what leaves the component -------------------------------------------------------------------

namespace {

// The fields the layouts and transports put the credentials in: any name holding one of the stems, in any
// case ("senhaWeb", "WSSenha", "strToken"), and the municipal services' own names for the access key and the
// token.
const QString kCamposSecretos = QStringLiteral(
    "[\\w.-]*?(?i:senha|password|passwd|secret(?!ari)|token|apikey|api_key|accesskey|authorization|hash(?:senha|identificador|validador)"
    "|chave(?:autoriz|autentic|digital|privada))[\\w.-]*"
    // the password of a login sent as the second parameter of the call
    "|P2"
    "|pass|CodigoContribuinte|Key|Auth|tsChvAcs|validacao"
    "|ws_00[0-9]_in_prest_ws_senha|Ws_000_in_prest_ws_senha");
// Names a service gives its access key and a document gives its own public key alike (the national API's
// "chaveAcesso", an ABRASF note's "Chave"): masked unless the value is a document's key.
const QString kCamposChave = QStringLiteral("(?i:chave|chaveacesso)");

// A note's or a document's access key (44 digits for NF-e and CT-e, 50 for the NFS-e, a letter prefix allowed):
// public, printed on the document, never a credential.
bool chaveDeDocumento(QStringView valor)
{
    static const QRegularExpression chave(QStringLiteral("^\\s*[A-Za-z]{0,4}(?:\\d{44}|\\d{50})\\s*$"));
    return chave.match(valor.toString()).hasMatch();
}

QString asteriscos(qsizetype n) { return QString(n, QLatin1Char('*')); }

// Every match of `re` with its group `grupo` turned into asterisks of the same length; with `publico`, a value
// it tells public stays.
QString mascarar(const QString& texto, const QRegularExpression& re, int grupo,
                 bool (*publico)(QStringView) = nullptr)
{
    QString r;
    qsizetype desde = 0;
    QRegularExpressionMatchIterator it = re.globalMatch(texto);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(grupo) == 0 || (publico && publico(m.capturedView(grupo))))
            continue;
        r += QStringView(texto).mid(desde, m.capturedStart(grupo) - desde);
        r += asteriscos(m.capturedLength(grupo));
        desde = m.capturedEnd(grupo);
    }
    if (desde == 0)
        return texto;
    r += QStringView(texto).mid(desde);
    return r;
}

} // namespace

namespace {

// Each form a credential can take under one of `nomes`, with the group of its value: an element (its text, or
// a CDATA section), the same escaped inside a message, an attribute, a JSON string or number, a form part,
// a header line and a query parameter.
struct FormasDeCampo {
    explicit FormasDeCampo(const QString& nomes)
        : elemento(QStringLiteral("<((?:[\\w.-]+:)?(?:%1))(\\s[^>]*)?>([^<]*)</\\1\\s*>").arg(nomes)),
          cdata(QStringLiteral("<((?:[\\w.-]+:)?(?:%1))(\\s[^>]*)?>\\s*<!\\[CDATA\\[(.*?)\\]\\]>\\s*</\\1\\s*>").arg(nomes),
                QRegularExpression::DotMatchesEverythingOption),
          escapado(QStringLiteral("&lt;((?:[\\w.-]+:)?(?:%1))(\\s.*?)?&gt;(.*?)&lt;/\\1\\s*&gt;").arg(nomes)),
          atributo(QStringLiteral("(?<![\\w.:-])(?:[\\w.-]+:)?(?:%1)\\s*=\\s*([\"'])(.*?)\\1").arg(nomes)),
          json(QStringLiteral("\"(?:%1)\"\\s*:\\s*\"((?:[^\"\\\\]|\\\\.)*)\"").arg(nomes)),
          numero(QStringLiteral("\"(?:%1)\"\\s*:\\s*(-?[0-9][0-9.eE+-]*)").arg(nomes)),
          parte(QStringLiteral("name=\"(?:%1)\"[^\\r\\n]*\\r?\\n(?:[^\\r\\n]+\\r?\\n)*\\r?\\n([^\\r\\n]*)").arg(nomes)),
          cabecalho(QStringLiteral("^[ \\t]*(?i:proxy-authorization|%1)[ \\t]*:[ \\t]*([^\\r\\n]*)").arg(nomes),
                    QRegularExpression::MultilineOption),
          consulta(QStringLiteral("[?&](?:%1)=([^&#\\s\"'<>]*)").arg(nomes))
    {
    }

    [[nodiscard]] QString aplicar(QString r, bool (*publico)(QStringView) = nullptr) const
    {
        r = mascarar(r, cdata, 3, publico);
        r = mascarar(r, elemento, 3, publico);
        r = mascarar(r, escapado, 3, publico);
        r = mascarar(r, atributo, 2, publico);
        r = mascarar(r, json, 1, publico);
        r = mascarar(r, numero, 1, publico);
        r = mascarar(r, parte, 1, publico);
        r = mascarar(r, cabecalho, 1, publico);
        return mascarar(r, consulta, 1, publico);
    }

    QRegularExpression elemento, cdata, escapado, atributo, json, numero, parte, cabecalho, consulta;
};

} // namespace

namespace {

// The letter as a stem compares it, case ignored: the only letters beyond ASCII equal to an ASCII one so are
// U+017F ("ſ", an "s") and U+212A (the Kelvin sign, a "k").
constexpr char16_t dobrada(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return char16_t(c + 32);
    return c == 0x017F ? u's' : c == 0x212A ? u'k' : c;
}

// Whether `texto` (at least as long as `nome`) starts with it, case ignored or not.
bool comeca(const char16_t* texto, std::string_view nome, bool caixa)
{
    for (size_t k = 0; k < nome.size(); ++k)
        if ((caixa ? texto[k] : dobrada(texto[k])) != char16_t(nome[k]))
            return false;
    return true;
}

// Whether a run of name characters that some form's end follows holds one of the names: the stems anywhere in
// it, in any case; the exact names and the access key's only at its end. Kept to the names above.
bool nomeDeCampo(const char16_t* run, size_t n)
{
    // the stems by their first letter
    static constexpr std::string_view kRaizesA[] = {"apikey", "api_key", "accesskey", "authorization"};
    static constexpr std::string_view kRaizesC[] = {"chaveautoriz", "chaveautentic", "chavedigital", "chaveprivada"};
    static constexpr std::string_view kRaizesH[] = {"hashidentificador", "hashvalidador"};
    static constexpr std::string_view kRaizesP[] = {"password", "passwd"};
    static constexpr std::string_view kRaizesS[] = {"senha", "secret"};
    static constexpr std::string_view kRaizesT[] = {"token"};
    const auto raiz = [&](std::span<const std::string_view> raizes, size_t j) {
        for (std::string_view r : raizes)
            if (n - j >= r.size() && dobrada(run[j + 1]) == char16_t(r[1]) && comeca(run + j, r, false))
                return true;
        return false;
    };
    // the shortest stem has five letters
    for (size_t j = 0; j + 5 <= n; ++j) {
        bool achou = false;
        switch (dobrada(run[j])) {
        case u'a': achou = raiz(kRaizesA, j); break;
        case u'c': achou = raiz(kRaizesC, j); break;
        case u'h': achou = raiz(kRaizesH, j); break;
        case u'p': achou = raiz(kRaizesP, j); break;
        case u's': achou = raiz(kRaizesS, j); break;
        case u't': achou = raiz(kRaizesT, j); break;
        default: break;
        }
        if (achou)
            return true;
    }
    const auto termina = [&](std::string_view nome, bool caixa) {
        return n >= nome.size() && comeca(run + n - nome.size(), nome, caixa);
    };
    // the exact names (case kept) and the access key's (case ignored) by their last letter
    switch (run[n - 1]) {
    case u'2': return termina("P2", true);
    case u's': return termina("pass", true) || termina("tsChvAcs", true);
    case u'y': return termina("Key", true);
    case u'h': return termina("Auth", true);
    case u'e': case u'E': return termina("CodigoContribuinte", true) || termina("chave", false);
    case u'o': return termina("validacao", true) || termina("chaveacesso", false);
    case u'O': return termina("chaveacesso", false);
    default: return false;
    }
}

// name characters ([\w.-], and beyond ASCII, where a letter can be a stem's) and what may end a name in every
// form (a blank, or one of > = " : &)
constexpr auto kClasses = [] {
    std::array<char, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'
                               || c == '-'
                           ? 1
                           : 0;
    for (char c : std::string_view(" \t\n\v\f\r>=\":&"))
        t[size_t(c)] = 2;
    return t;
}();

constexpr char classe(char16_t c) { return c < 128 ? kClasses[c] : 1; }

// The pass below over d[de, ate), `inicio` the start of the run that reaches `de`.
bool podeTerCampo(const char16_t* d, size_t de, size_t ate, size_t& inicio)
{
    for (size_t i = de; i < ate; ++i) {
        const char k = classe(d[i]);
        if (k == 1)
            continue;
        if (k == 2 && i > inicio && nomeDeCampo(d + inicio, i - inicio))
            return true;
        inicio = i + 1;
    }
    return false;
}

// Whether a form below could find a field name in the text: yes whenever one of them would (a no lets the
// text go unchanged), in one pass over it. A pattern did this first; tried from every letter, it cost more
// than writing the file.
bool podeTerCampo(QStringView texto)
{
    size_t inicio = 0;
    return podeTerCampo(texto.utf16(), 0, size_t(texto.size()), inicio);
}

// Where `l` is in the text from `de`: where a batch puts the next RPS, just past the tag that opens it, looked
// at first.
qsizetype procurar(QStringView texto, QStringView l, qsizetype de)
{
    const QStringView inicio = l.first(std::min<qsizetype>(32, l.size()));
    const qsizetype perto = texto.sliced(de, std::min<qsizetype>(256, texto.size() - de)).indexOf(inicio);
    if (perto >= 0 && de + perto + l.size() <= texto.size() && texto.sliced(de + perto, l.size()) == l)
        return de + perto;
    return texto.indexOf(l, de);
}

// The same, passing over the texts of `limpos` where the text holds them, in their order: each was found
// without a name and begins and ends with no name character, so no run crosses its edges and the answer is
// the whole pass's. Those not found are left out; `achados` tells whether any was.
bool podeTerCampo(QStringView texto, const std::vector<QString>& limpos, bool& achados)
{
    const char16_t* d = texto.utf16();
    const size_t n = size_t(texto.size());
    size_t pos = 0;
    size_t inicio = 0;
    int faltas = 0;
    achados = false;
    for (const QString& l : limpos) {
        const size_t m = size_t(l.size());
        const qsizetype q = procurar(texto, l, qsizetype(pos));
        if (q < 0) {
            // a text left from an earlier batch: a search of the rest each, so few are tried
            if (++faltas > 2)
                break;
            continue;
        }
        // its first character ends the run before it as the whole pass would
        if (podeTerCampo(d, pos, size_t(q) + 1, inicio))
            return true;
        pos = inicio = size_t(q) + m;
        achados = true;
    }
    return podeTerCampo(d, pos, n, inicio);
}

// The part of a saved text found without a name that a batch holds: what follows its declaration and the tag
// that opens it (a batch writes that tag its own way), kept when it begins and ends with no name character.
QString parteLimpa(const QString& texto)
{
    QStringView r(texto);
    if (r.startsWith(u"<?")) {
        const qsizetype f = r.indexOf(u"?>");
        r = f < 0 ? QStringView() : r.sliced(f + 2);
    }
    const qsizetype raiz = r.startsWith(u'<') ? r.indexOf(u'>') : -1;
    r = raiz < 0 ? QStringView() : r.sliced(raiz + 1);
    if (r.isEmpty() || classe(r.front().unicode()) == 1 || classe(r.back().unicode()) == 1)
        return {};
    return r.size() == texto.size() ? texto : r.toString();
}

} // namespace

QString TZUDaNFSeX::SemCredenciais(const QString& texto)
{
    // A text without any of the field names has nothing to mask (the usual document); a signature's "KeyInfo"
    // is no name, as none ends there.
    return mascararCredenciais(texto, podeTerCampo(texto));
}

QString TZUDaNFSeX::mascararCredenciais(const QString& texto, bool procurarCampos)
{
    static const FormasDeCampo segredos(kCamposSecretos);
    static const FormasDeCampo chaves(kCamposChave);
    const QString r = procurarCampos ? chaves.aplicar(segredos.aplicar(texto), chaveDeDocumento) : texto;
    return FProvider ? FProvider->SemSegredosProprios(r) : r;
}

QString TZUDaNFSeX::MascararElementos(const QString& texto, const QString& nomes)
{
    const QRegularExpression elemento(QStringLiteral("<((?:[\\w.-]+:)?(?:%1))(\\s[^>]*)?>([^<]*)</\\1\\s*>").arg(nomes));
    const QRegularExpression escapado(
        QStringLiteral("&lt;((?:[\\w.-]+:)?(?:%1))(\\s.*?)?&gt;(.*?)&lt;/\\1\\s*&gt;").arg(nomes));
    return mascarar(mascarar(texto, elemento, 3), escapado, 3);
}

bool TZUDaNFSeX::GravarDocumento(const QString& NomeArquivo, const QString& Conteudo, const QString& aPath,
                                 bool ConteudoEhUTF8)
{
    // A batch holds the RPS texts saved just before it: those found clean then are not read again.
    bool achados = false;
    const bool lote = !FRpsLimpos.empty() && Conteudo.size() >= 2 * FRpsLimpos.front().size();
    const bool campo = lote ? podeTerCampo(Conteudo, FRpsLimpos, achados) : podeTerCampo(Conteudo);
    if (achados)
        FRpsLimpos.clear();
    if (!campo && !achados) {
        QString parte = parteLimpa(Conteudo);
        if (!parte.isEmpty()) {
            // bounded, for texts no batch takes
            if (FRpsLimpos.size() >= kMaxRpsLimpos)
                FRpsLimpos.erase(FRpsLimpos.begin());
            FRpsLimpos.push_back(std::move(parte));
        }
    }
    return Gravar(NomeArquivo, mascararCredenciais(Conteudo, campo), aPath, ConteudoEhUTF8);
}

void TZUDaNFSeX::RegistrarLog(const QString& Msg, bool& Tratado) { FazerLog(SemCredenciais(Msg), Tratado); }

void TZUDaNFSeX::GerarErro(const QString& Msg, const std::exception* E)
{
    QString texto = Msg;
    if (E) {
        const auto* z = dynamic_cast<const EZUDaException*>(E);
        const QString msgE = z ? z->message() : QString::fromUtf8(E->what());
        texto = Msg.isEmpty() ? msgE : Msg + QStringLiteral("\r\n") + msgE;
    }
    texto = SemCredenciais(texto);
    bool tratado = false;
    FazerLog(QStringLiteral("ERRO: ") + texto, tratado);
    if (!tratado)
        throw ZADOdUVuDuriduvor(texto);
}

// ---- waits ---------------------------------------------------------------------------------------

bool TZUDaNFSeX::esperar(int ms)
{
    FEsperaCancelada = false;
    if (ms > 0) {
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
            QEventLoop laco;
            QTimer relogio;
            relogio.setSingleShot(true);
            QObject::connect(&relogio, &QTimer::timeout, &laco, &QEventLoop::quit);
            FLacoEspera = &laco;
            relogio.start(ms);
            laco.exec();
            FLacoEspera = nullptr;
        } else {
            QThread::msleep(ulong(ms));
        }
    }
    return !FEsperaCancelada;
}

void TZUDaNFSeX::CancelarEspera()
{
    FEsperaCancelada = true;
    if (FLacoEspera)
        FLacoEspera->quit();
}

// ---- services ------------------------------------------------------------------------------------

namespace {

// Runs a service; whatever it raises, the status is idle afterwards.
template <typename F>
void comStatusOcioso(TZUDaNFSeX& c, F&& f)
{
    try {
        f();
    } catch (...) {
        c.SetStatus(TStatusZUDaNFSe::stNFSeIdle);
        throw;
    }
}

} // namespace

void TZUDaNFSeX::GerarLote(const QString& aLote, int aqMaxRps, TmodoEnvio aModoEnvio)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeEmiteResponse& r = FWebService->Gerar;
        r.Clear();
        r.NumeroLote = aLote;
        r.MaxRps = aqMaxRps;
        r.ModoEnvio = aModoEnvio;
        p.GeraLote();
    });
}

void TZUDaNFSeX::Emitir(const QString& aLote, TmodoEnvio aModoEnvio, bool aImprimir)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeEmiteResponse& e = FWebService->Emite;
        e.Clear();
        e.NumeroLote = aLote;
        e.ModoEnvio = aModoEnvio;
        p.Emite();
        if (e.Erros.Count() > 0)
            return;

        const TGeralConfNFSe& g = Configuracoes().Geral();
        const TWebServicesConf& ws = Configuracoes().WebServices();
        if (g.ConsultaLoteAposEnvio && (e.ModoEnvio == TmodoEnvio::meLoteAssincrono || g.APIPropria())
            && (!e.Protocolo.isEmpty() || !e.NumeroLote.isEmpty())) {
            bool seguir = true;
            if (p.ConfigGeral().ConsultaSitLote) {
                TNFSeConsultaSituacaoResponse& cs = FWebService->ConsultaSituacao;
                cs.Clear();
                cs.Protocolo = e.Protocolo;
                cs.NumeroLote = e.NumeroLote;
                seguir = Aguardar(int(ws.AguardarConsultaRet));
                for (int tentativa = 1; seguir; ++tentativa) {
                    p.ConsultaSituacao();
                    bool ok = false;
                    const int situacao = cs.Situacao.toInt(&ok);
                    if ((ok && situacao >= 3) || tentativa >= ws.Tentativas())
                        break;
                    seguir = Aguardar(int(std::max(1000u, ws.IntervaloTentativas())));
                }
            }
            if (seguir && p.ConfigGeral().ConsultaLote) {
                TNFSeConsultaLoteRpsResponse& cl = FWebService->ConsultaLoteRps;
                cl.Clear();
                cl.Protocolo = e.Protocolo;
                cl.NumeroLote = p.ConfigMsgDados().UsarNumLoteConsLote ? e.NumeroLote : QString();
                if (!p.ConfigGeral().ConsultaSitLote)
                    seguir = Aguardar(int(ws.AguardarConsultaRet));
                if (seguir)
                    p.ConsultaLoteRps();
            }
        }

        if (FDANFSE) {
            SetStatus(TStatusZUDaNFSe::stNFSeImprimir);
            for (int i = 0; i < FNotasFiscais->Count(); ++i) {
                TNotaFiscal& nota = FNotasFiscais->Items(i);
                if (aImprimir && nota.Confirmada)
                    nota.Imprimir();
            }
            SetStatus(TStatusZUDaNFSe::stNFSeIdle);
        }
    });
}

void TZUDaNFSeX::ConsultarSituacao(const QString& AProtocolo, const QString& ANumLote)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeConsultaSituacaoResponse& r = FWebService->ConsultaSituacao;
        r.Clear();
        r.Protocolo = AProtocolo;
        r.NumeroLote = ANumLote;
        p.ConsultaSituacao();
    });
}

void TZUDaNFSeX::ConsultarLoteRps(const QString& AProtocolo, const QString& ANumLote)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeConsultaLoteRpsResponse& r = FWebService->ConsultaLoteRps;
        r.Clear();
        r.Protocolo = AProtocolo;
        r.NumeroLote = ANumLote;
        p.ConsultaLoteRps();
    });
}

void TZUDaNFSeX::ConsultarNFSePorRps(const QString& ANumRPS, const QString& ASerie, const QString& ATipo,
                                     const QString& ACodVerificacao, const QString& ACNPJTomador,
                                     const QString& ANumLote)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeConsultaNFSeporRpsResponse& r = FWebService->ConsultaNFSeporRps;
        r.Clear();
        r.NumeroRps = ANumRPS;
        r.SerieRps = ASerie;
        r.TipoRps = ATipo;
        r.CodigoVerificacao = ACodVerificacao;
        r.CNPJCPFTomador = ACNPJTomador;
        r.NumeroLote = ANumLote;
        p.ConsultaNFSeporRps();
    });
}

void TZUDaNFSeX::ConsultarDPSPorChave(const QString& aChave)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeConsultaNFSeporRpsResponse& r = FWebService->ConsultaNFSeporRps;
        r.Clear();
        r.NumeroRps = aChave;
        r.idRps = aChave;
        p.ConsultaNFSeporRps();
    });
}

void TZUDaNFSeX::ConsultarDPSPorNumero(const QString& aNumero, const QString& aSerie)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeConsultaNFSeporRpsResponse& r = FWebService->ConsultaNFSeporRps;
        r.Clear();
        r.NumeroRps = aNumero;
        r.SerieRps = aSerie;
        p.ConsultaNFSeporRps();
    });
}

void TZUDaNFSeX::ConsultarNFSe()
{
    comStatusOcioso(*this, [&] { provedor().ConsultaNFSe(); });
}

namespace {

// The members of the query family: cleared, filled, always as XML.
TInfConsultaNFSe& novaConsulta(TWebServices& ws, TtpConsulta tipo)
{
    ws.ConsultaNFSe.Clear();
    TInfConsultaNFSe& q = ws.ConsultaNFSe.InfConsultaNFSe;
    q.tpConsulta = tipo;
    q.tpRetorno = TtpRetorno::trXml;
    return q;
}

void periodo(TInfConsultaNFSe& q, const QDateTime& ini, const QDateTime& fim, TtpPeriodo tipo)
{
    q.DataInicial = ini;
    q.DataFinal = fim;
    q.tpPeriodo = tipo;
}

} // namespace

void TZUDaNFSeX::ConsultarNFSePorNumero(const QString& aNumero, int aPagina)
{
    TInfConsultaNFSe& q = novaConsulta(*FWebService, TtpConsulta::tcPorNumero);
    q.NumeroIniNFSe = aNumero;
    q.NumeroFinNFSe = aNumero;
    q.Pagina = aPagina;
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSePorFaixa(const QString& aNumeroInicial, const QString& aNumeroFinal, int aPagina)
{
    TInfConsultaNFSe& q = novaConsulta(*FWebService, TtpConsulta::tcPorFaixa);
    q.NumeroIniNFSe = aNumeroInicial;
    q.NumeroFinNFSe = aNumeroFinal;
    q.Pagina = aPagina;
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSePorPeriodo(const QDateTime& aDataInicial, const QDateTime& aDataFinal, int aPagina,
                                         const QString& aNumeroLote, TtpPeriodo aTipoPeriodo)
{
    TInfConsultaNFSe& q = novaConsulta(*FWebService, TtpConsulta::tcPorPeriodo);
    periodo(q, aDataInicial, aDataFinal, aTipoPeriodo);
    q.Pagina = aPagina;
    q.NumeroLote = aNumeroLote;
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSePorChave(const QString& aChave)
{
    TInfConsultaNFSe& q = novaConsulta(*FWebService, TtpConsulta::tcPorChave);
    q.ChaveNFSe = aChave;
    ConsultarNFSe();
}

namespace {

// Who a query of the services provided or taken is about: a party's CNPJ and municipal registration.
using Parte = std::pair<QString TInfConsultaNFSe::*, QString TInfConsultaNFSe::*>;
constexpr Parte kTomador{&TInfConsultaNFSe::CNPJTomador, &TInfConsultaNFSe::IMTomador};
constexpr Parte kPrestador{&TInfConsultaNFSe::CNPJPrestador, &TInfConsultaNFSe::IMPrestador};
constexpr Parte kIntermediario{&TInfConsultaNFSe::CNPJInter, &TInfConsultaNFSe::IMInter};

TInfConsultaNFSe& consultaServico(TWebServices& ws, TtpConsulta tipo, int pagina, const QDateTime& ini,
                                  const QDateTime& fim, TtpPeriodo tpPeriodo)
{
    TInfConsultaNFSe& q = novaConsulta(ws, tipo);
    q.Pagina = pagina;
    periodo(q, ini, fim, tpPeriodo);
    return q;
}

void numero(TInfConsultaNFSe& q, const QString& n)
{
    q.NumeroIniNFSe = n;
    q.NumeroFinNFSe = n;
}

void parte(TInfConsultaNFSe& q, const Parte& p, const QString& cnpj, const QString& im)
{
    q.*p.first = cnpj;
    q.*p.second = im;
}

} // namespace

void TZUDaNFSeX::ConsultarNFSeServicoPrestadoPorNumero(const QString& aNumero, int aPagina,
                                                       const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                       TtpPeriodo aTipoPeriodo)
{
    numero(consultaServico(*FWebService, TtpConsulta::tcServicoPrestado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo),
           aNumero);
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSeServicoPrestadoPorPeriodo(const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                        int aPagina, TtpPeriodo aTipoPeriodo)
{
    (void)consultaServico(*FWebService, TtpConsulta::tcServicoPrestado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSeServicoPrestadoPorTomador(const QString& aCNPJ, const QString& aInscMun, int aPagina,
                                                        const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                        TtpPeriodo aTipoPeriodo)
{
    parte(consultaServico(*FWebService, TtpConsulta::tcServicoPrestado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo),
          kTomador, aCNPJ, aInscMun);
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSeServicoPrestadoPorIntermediario(const QString& aCNPJ, const QString& aInscMun,
                                                              int aPagina, const QDateTime& aDataInicial,
                                                              const QDateTime& aDataFinal, TtpPeriodo aTipoPeriodo)
{
    parte(consultaServico(*FWebService, TtpConsulta::tcServicoPrestado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo),
          kIntermediario, aCNPJ, aInscMun);
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSeServicoTomadoPorNumero(const QString& aNumero, int aPagina,
                                                     const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                     TtpPeriodo aTipoPeriodo)
{
    numero(consultaServico(*FWebService, TtpConsulta::tcServicoTomado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo),
           aNumero);
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSeServicoTomadoPorPeriodo(const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                      int aPagina, TtpPeriodo aTipoPeriodo)
{
    (void)consultaServico(*FWebService, TtpConsulta::tcServicoTomado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo);
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSeServicoTomadoPorPrestador(const QString& aCNPJ, const QString& aInscMun, int aPagina,
                                                        const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                        TtpPeriodo aTipoPeriodo)
{
    parte(consultaServico(*FWebService, TtpConsulta::tcServicoTomado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo),
          kPrestador, aCNPJ, aInscMun);
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSeServicoTomadoPorTomador(const QString& aCNPJ, const QString& aInscMun, int aPagina,
                                                      const QDateTime& aDataInicial, const QDateTime& aDataFinal,
                                                      TtpPeriodo aTipoPeriodo)
{
    parte(consultaServico(*FWebService, TtpConsulta::tcServicoTomado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo),
          kTomador, aCNPJ, aInscMun);
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSeServicoTomadoPorIntermediario(const QString& aCNPJ, const QString& aInscMun,
                                                            int aPagina, const QDateTime& aDataInicial,
                                                            const QDateTime& aDataFinal, TtpPeriodo aTipoPeriodo)
{
    parte(consultaServico(*FWebService, TtpConsulta::tcServicoTomado, aPagina, aDataInicial, aDataFinal, aTipoPeriodo),
          kIntermediario, aCNPJ, aInscMun);
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarNFSeGenerico(const TInfConsultaNFSe& aInfConsultaNFSe)
{
    FWebService->ConsultaNFSe.Clear();
    FWebService->ConsultaNFSe.InfConsultaNFSe = aInfConsultaNFSe;
    ConsultarNFSe();
}

void TZUDaNFSeX::ConsultarLinkNFSe(const TInfConsultaLinkNFSe& AInfConsultaLinkNFSe)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeConsultaLinkNFSeResponse& r = FWebService->ConsultaLinkNFSe;
        r.Clear();
        TInfConsultaLinkNFSe& q = r.InfConsultaLinkNFSe;
        q.Competencia = AInfConsultaLinkNFSe.Competencia;
        q.DtEmissao = AInfConsultaLinkNFSe.DtEmissao;
        q.NumeroNFSe = AInfConsultaLinkNFSe.NumeroNFSe;
        q.SerieNFSe = AInfConsultaLinkNFSe.SerieNFSe;
        q.NumeroRps = AInfConsultaLinkNFSe.NumeroRps;
        q.SerieRps = AInfConsultaLinkNFSe.SerieRps;
        q.TipoRps = AInfConsultaLinkNFSe.TipoRps;
        q.Pagina = AInfConsultaLinkNFSe.Pagina;
        q.CnpjCpfToma = AInfConsultaLinkNFSe.CnpjCpfToma;
        p.ConsultaLinkNFSe();
    });
}

void TZUDaNFSeX::CancelarNFSe(TInfCancelamento& aInfCancelamento)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeCancelaNFSeResponse& r = FWebService->CancelaNFSe;
        r.Clear();
        TInfCancelamento& c = r.InfCancelamento;
        const TInfCancelamento& a = aInfCancelamento;
        c.NumeroNFSe = a.NumeroNFSe;
        c.SerieNFSe = a.SerieNFSe;
        c.ChaveNFSe = a.ChaveNFSe;
        c.DataEmissaoNFSe = a.DataEmissaoNFSe;
        c.CodCancelamento = a.CodCancelamento;
        c.MotCancelamento = NormalizarMotivo(a.MotCancelamento);
        c.NumeroLote = a.NumeroLote;
        c.NumeroRps = a.NumeroRps;
        c.SerieRps = a.SerieRps;
        c.ValorNFSe = a.ValorNFSe;
        c.CodVerificacao = a.CodVerificacao;
        c.email = a.email;
        c.NumeroNFSeSubst = a.NumeroNFSeSubst;
        c.SerieNFSeSubst = a.SerieNFSeSubst;
        c.CodServ = a.CodServ;
        c.CNPJCPFTomador = a.CNPJCPFTomador;
        if (aInfCancelamento.CodMunicipio == 0)
            aInfCancelamento.CodMunicipio = Configuracoes().Geral().CodigoMunicipio();
        c.CodMunicipio = aInfCancelamento.CodMunicipio;
        // The national key holds the NFS-e number at positions 24 to 36.
        if (!c.ChaveNFSe.isEmpty() && c.NumeroNFSe.isEmpty())
            c.NumeroNFSe = NumeroNFSeDaChave(c.ChaveNFSe);
        p.CancelaNFSe();

        if (Configuracoes().Geral().ConsultaAposCancelar && p.ConfigGeral().ConsultaNFSe) {
            TNFSeConsultaNFSeResponse& q = FWebService->ConsultaNFSe;
            q.Clear();
            TInfConsultaNFSe& i = q.InfConsultaNFSe;
            i.tpConsulta = p.ConfigGeral().ConsultaPorFaixa ? TtpConsulta::tcPorFaixa : TtpConsulta::tcPorNumero;
            i.NumeroIniNFSe = c.NumeroNFSe;
            i.NumeroFinNFSe = c.NumeroNFSe;
            i.NumeroLote = c.NumeroLote;
            i.Pagina = 1;
            p.ConsultaNFSe();
        }
    });
}

void TZUDaNFSeX::SubstituirNFSe(const QString& ANumNFSe, const QString& ASerieNFSe, const QString& ACodCancelamento,
                                const QString& AMotCancelamento, const QString& ANumLote,
                                const QString& ACodVerificacao, const QString& ANumNFSeSub)
{
    TInfCancelamento c;
    c.NumeroNFSe = ANumNFSe;
    c.SerieNFSe = ASerieNFSe;
    c.CodCancelamento = ACodCancelamento;
    c.MotCancelamento = AMotCancelamento;
    c.NumeroLote = ANumLote;
    c.CodVerificacao = ACodVerificacao;
    c.NumeroNFSeSubst = ANumNFSeSub;
    SubstituirNFSe(c);
}

void TZUDaNFSeX::SubstituirNFSe(const TInfCancelamento& aInfCancelamento)
{
    comStatusOcioso(*this, [&] {
        // Each check goes through the error path; a log hook that takes a message lets the next run.
        if (aInfCancelamento.NumeroNFSe.isEmpty())
            GerarErro(QStringLiteral("ERRO: Numero da NFS-e não informada"));
        if (aInfCancelamento.CodCancelamento.isEmpty())
            GerarErro(QStringLiteral("ERRO: Código de Cancelamento não informado"));
        if (FNotasFiscais->Count() <= 0)
            GerarErro(QStringLiteral("ERRO: Nenhum RPS adicionado ao Lote"));
        IZUDaNFSeXProvider& p = provedor();
        TNFSeSubstituiNFSeResponse& r = FWebService->SubstituiNFSe;
        r.Clear();
        TInfCancelamento& c = r.InfCancelamento;
        c.NumeroNFSe = aInfCancelamento.NumeroNFSe;
        c.SerieNFSe = aInfCancelamento.SerieNFSe;
        c.CodCancelamento = aInfCancelamento.CodCancelamento;
        c.MotCancelamento = NormalizarMotivo(aInfCancelamento.MotCancelamento);
        c.NumeroLote = aInfCancelamento.NumeroLote;
        c.CodVerificacao = aInfCancelamento.CodVerificacao;
        c.NumeroNFSeSubst = aInfCancelamento.NumeroNFSeSubst;
        c.CodMunicipio = aInfCancelamento.CodMunicipio == 0 ? Configuracoes().Geral().CodigoMunicipio()
                                                            : aInfCancelamento.CodMunicipio;
        p.SubstituiNFSe();
    });
}

void TZUDaNFSeX::GerarToken()
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        FWebService->GerarToken.Clear();
        p.GerarToken();
    });
}

void TZUDaNFSeX::EnviarEvento(const TInfEvento& aInfEvento)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeEnviarEventoResponse& r = FWebService->EnviarEvento;
        r.Clear();
        TpedRegEvento& d = r.InfEvento.pedRegEvento;
        const TpedRegEvento& o = aInfEvento.pedRegEvento;
        d.tpAmb = o.tpAmb;
        d.verAplic = o.verAplic;
        d.dhEvento = o.dhEvento;
        d.chNFSe = o.chNFSe;
        d.nPedRegEvento = o.nPedRegEvento;
        d.tpEvento = o.tpEvento;
        d.cMotivo = o.cMotivo;
        d.xMotivo = NormalizarMotivo(o.xMotivo);
        d.chSubstituta = o.chSubstituta;
        p.EnviarEvento();
    });
}

namespace {

void consultaEvento(TZUDaNFSeX& c, IZUDaNFSeXProvider& p, const QString& chave, TtpEvento tpEvento, int nSeq)
{
    TNFSeConsultarEventoResponse& r = c.WebService().ConsultarEvento;
    r.Clear();
    r.ChaveNFSe = chave;
    r.tpEvento = tpEvento;
    r.nSeqEvento = nSeq;
    p.ConsultarEvento();
}

// By NSU with the CNPJ asked for, by NSU alone (-1: none) or by the note's key.
void consultaDFe(TZUDaNFSeX& c, IZUDaNFSeXProvider& p, int nsu, const QString& cnpj, const QString& chave)
{
    TNFSeConsultarDFeResponse& r = c.WebService().ConsultarDFe;
    r.Clear();
    r.NSU = nsu;
    r.Cnpj = cnpj;
    r.ChaveNFSe = chave;
    p.ConsultarDFe();
}

} // namespace

void TZUDaNFSeX::ConsultarEvento(const QString& aChave)
{
    comStatusOcioso(*this, [&] { consultaEvento(*this, provedor(), aChave, TtpEvento::teNenhum, 0); });
}

void TZUDaNFSeX::ConsultarEvento(const QString& aChave, TtpEvento atpEvento)
{
    comStatusOcioso(*this, [&] { consultaEvento(*this, provedor(), aChave, atpEvento, 0); });
}

void TZUDaNFSeX::ConsultarEvento(const QString& aChave, TtpEvento atpEvento, int aNumSeq)
{
    comStatusOcioso(*this, [&] { consultaEvento(*this, provedor(), aChave, atpEvento, aNumSeq > 0 ? aNumSeq : 1); });
}

void TZUDaNFSeX::ConsultarDFe(const QString& aCNPJ, int aNSU)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        if (!aCNPJ.isEmpty() && aCNPJ.size() != 14)
            throw EZUDaNFSeException(QStringLiteral("Cnpj inválido"));
        consultaDFe(*this, p, aNSU, aCNPJ, QString());
    });
}

void TZUDaNFSeX::ConsultarDFe(int aNSU)
{
    comStatusOcioso(*this, [&] { consultaDFe(*this, provedor(), aNSU, QString(), QString()); });
}

void TZUDaNFSeX::ConsultarDFe(const QString& aChave)
{
    comStatusOcioso(*this, [&] { consultaDFe(*this, provedor(), -1, QString(), aChave); });
}

void TZUDaNFSeX::ConsultarParametros(TParamMunic ATipoParamMunic, const QString& ACodigoServico,
                                     const QDateTime& ACompetencia, const QString& ANumeroBeneficio)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeConsultarParamResponse& r = FWebService->ConsultarParam;
        r.Clear();
        r.tpParamMunic = ATipoParamMunic;
        r.CodigoMunicipio = Configuracoes().Geral().CodigoMunicipio();
        r.CodigoServico = ACodigoServico;
        r.Competencia = ACompetencia;
        r.NumeroBeneficio = ANumeroBeneficio;
        p.ConsultarParam();
    });
}

void TZUDaNFSeX::ConsultarSeqRps()
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        FWebService->ConsultarSeqRps.Clear();
        p.ConsultarSeqRps();
    });
}

void TZUDaNFSeX::ObterDANFSE(const QString& aChave)
{
    comStatusOcioso(*this, [&] {
        IZUDaNFSeXProvider& p = provedor();
        TNFSeObterDANFSEResponse& r = FWebService->ObterDANFSE;
        r.Clear();
        r.ChaveNFSe = aChave;
        p.ObterDANFSE();
    });
}

} // namespace kiv::fiscal::nfse
