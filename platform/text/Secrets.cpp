#include "platform/text/Secrets.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace kiv::platform {

namespace {

// The fields the layouts and transports put the credentials in: any name holding one of the stems, in any
// case ("senhaWeb", "WSSenha", "strToken", "X-API-Key"), and the municipal services' own names for the access key
// and the token.
const QString kCamposSecretos = QStringLiteral(
    "[\\w.-]*?(?i:senha|password|passwd|secret(?!ari)|token|apikey|api_key|api-key|accesskey|authorization|assertion|ticket|cookie|hash(?:senha|identificador|validador)"
    "|chave(?:autoriz|autentic|digital|privada))[\\w.-]*"
    // the password of a login sent as the second parameter of the call
    "|P2"
    "|pass|CodigoContribuinte|Key|Auth|tsChvAcs|validacao"
    // a bank's digest of the title that authenticates the call (a note's "codigoAutenticacao" is public)
    "|(?i:autenticacao)"
    "|ws_00[0-9]_in_prest_ws_senha|Ws_000_in_prest_ws_senha");
// A field that holds a credential only as a form or query field (an authorisation code); as a member or an element
// it is a reply's error code.
const QString kCamposDeFormulario = QStringLiteral("code");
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

// Within each match of `re`, the runs of text between the tags of its group `grupo` (a CDATA section's inside too)
// turned into asterisks of the same length, their blanks kept: a credential an element holds inside its child.
QString mascararFilhos(const QString& texto, const QRegularExpression& re, int grupo, bool (*publico)(QStringView))
{
    QString r = texto;
    const auto marcar = [&](qsizetype de, qsizetype ate) {
        while (de < ate && texto.at(de).isSpace())
            ++de;
        while (ate > de && texto.at(ate - 1).isSpace())
            --ate;
        if (ate > de && !(publico && publico(QStringView(texto).sliced(de, ate - de))))
            r.replace(de, ate - de, asteriscos(ate - de));
    };
    QRegularExpressionMatchIterator it = re.globalMatch(texto);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype fim = m.capturedEnd(grupo);
        for (qsizetype i = m.capturedStart(grupo); i < fim;) {
            if (texto.at(i) != u'<') {
                const qsizetype f = texto.indexOf(u'<', i);
                const qsizetype ate = f < 0 || f > fim ? fim : f;
                marcar(i, ate);
                i = ate;
            } else if (QStringView(texto).sliced(i, fim - i).startsWith(u"<![CDATA[")) {
                const qsizetype f = texto.indexOf(u"]]>", i + 9);
                const qsizetype ate = f < 0 || f > fim ? fim : f;
                marcar(i + 9, ate);
                i = ate + 3;
            } else {
                const qsizetype f = texto.indexOf(u'>', i);
                i = f < 0 || f >= fim ? fim : f + 1;
            }
        }
    }
    return r;
}

// Each form a credential can take under one of `nomes`, with the group of its value: an element (its text, a
// CDATA section, or those of its only child: an element of more children is a record, named for what it answers), the same escaped inside a message, an attribute, a JSON string or
// number, a quoted member of a script's dict, a form part, a header line and a form or query field (also under
// `soFormulario`).
struct FormasDeCampo {
    explicit FormasDeCampo(const QString& nomes, const QString& soFormulario = {})
        : elemento(QStringLiteral("<((?:[\\w.-]+:)?(?:%1))(\\s[^>]*)?>([^<]*)</\\1\\s*>").arg(nomes)),
          cdata(QStringLiteral("<((?:[\\w.-]+:)?(?:%1))(\\s[^>]*)?>\\s*<!\\[CDATA\\[(.*?)\\]\\]>\\s*</\\1\\s*>").arg(nomes),
                QRegularExpression::DotMatchesEverythingOption),
          filho(QStringLiteral("<((?:[\\w.-]+:)?(?:%1))(\\s[^>]*)?(?<!/)>\\s*<([\\w.:-]+)(\\s[^>]*)?(?<!/)>"
                               "([^<]*|\\s*<!\\[CDATA\\[.*?\\]\\]>\\s*)</\\3\\s*>\\s*</\\1\\s*>")
                    .arg(nomes),
                QRegularExpression::DotMatchesEverythingOption),
          escapado(QStringLiteral("&lt;((?:[\\w.-]+:)?(?:%1))(\\s.*?)?&gt;(.*?)&lt;/\\1\\s*&gt;").arg(nomes)),
          atributo(QStringLiteral("(?<![\\w.:-])(?:[\\w.-]+:)?(?:%1)\\s*=\\s*([\"'])(.*?)\\1").arg(nomes)),
          json(QStringLiteral("\"(?:%1)\"\\s*:\\s*\"((?:[^\"\\\\]|\\\\.)*)\"").arg(nomes)),
          numero(QStringLiteral("\"(?:%1)\"\\s*:\\s*(-?[0-9][0-9.eE+-]*)").arg(nomes)),
          dict(QStringLiteral("'(?:%1)'\\s*:\\s*'((?:[^'\\\\]|\\\\.)*)'").arg(nomes)),
          parte(QStringLiteral("name=\"(?:%1)\"[^\\r\\n]*\\r?\\n(?:[^\\r\\n]+\\r?\\n)*\\r?\\n([^\\r\\n]*)").arg(nomes)),
          cabecalho(QStringLiteral("^[ \\t]*(?i:proxy-authorization|%1)[ \\t]*:[ \\t]*([^\\r\\n]*)").arg(nomes),
                    QRegularExpression::MultilineOption),
          // the first field of a form body has no "&" before it
          consulta(QStringLiteral("(?<![^?&\\s])(?:%1)=([^&#\\s\"'<>]*)")
                       .arg(soFormulario.isEmpty() ? nomes : nomes + QLatin1Char('|') + soFormulario))
    {
    }

    [[nodiscard]] QString aplicar(QString r, bool (*publico)(QStringView) = nullptr) const
    {
        r = mascarar(r, cdata, 3, publico);
        r = mascarar(r, elemento, 3, publico);
        r = mascararFilhos(r, filho, 5, publico);
        r = mascarar(r, escapado, 3, publico);
        r = mascarar(r, atributo, 2, publico);
        r = mascarar(r, json, 1, publico);
        r = mascarar(r, numero, 1, publico);
        r = mascarar(r, dict, 1, publico);
        r = mascarar(r, parte, 1, publico);
        r = mascarar(r, cabecalho, 1, publico);
        return mascarar(r, consulta, 1, publico);
    }

    QRegularExpression elemento, cdata, filho, escapado, atributo, json, numero, dict, parte, cabecalho, consulta;
};

// A scheme's credential written anywhere in a line ("Bearer eyJ…", "Basic Y2xp…"), and the user-info of a URL
// ("ftp://loja:s3nha@host"): neither under a field name.
const QRegularExpression& portador()
{
    static const QRegularExpression re(QStringLiteral("(?<![\\w-])(?:(?i:bearer)|Basic)[ \\t]+([A-Za-z0-9._~+/=-]{4,})"));
    return re;
}

const QRegularExpression& usuarioDaUrl()
{
    static const QRegularExpression re(QStringLiteral("(?i)\\b[a-z][a-z0-9+.-]*://([^/?#\\s@<>\"']+)@"));
    return re;
}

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
    static constexpr std::string_view kRaizesA[] = {"apikey", "api_key", "api-key", "accesskey", "authorization", "assertion"};
    static constexpr std::string_view kRaizesC[] = {"chaveautoriz", "chaveautentic", "chavedigital", "chaveprivada", "cookie"};
    static constexpr std::string_view kRaizesH[] = {"hashidentificador", "hashvalidador"};
    static constexpr std::string_view kRaizesP[] = {"password", "passwd"};
    static constexpr std::string_view kRaizesS[] = {"senha", "secret"};
    static constexpr std::string_view kRaizesT[] = {"token", "ticket"};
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
    case u'e': case u'E': return termina("CodigoContribuinte", true) || termina("chave", false) || termina("code", true);
    case u'o': return termina("validacao", true) || termina("chaveacesso", false) || termina("autenticacao", false);
    case u'O': return termina("chaveacesso", false) || termina("autenticacao", false);
    case u'r': case u'R': return termina("bearer", false);
    case u'c': return termina("Basic", true);
    default: return false;
    }
}

// name characters ([\w.-], and beyond ASCII, where a letter can be a stem's) and what may end a name in every
// form (a blank, or one of > = " ' : &)
constexpr auto kClasses = [] {
    std::array<char, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'
                               || c == '-'
                           ? 1
                           : 0;
    for (char c : std::string_view(" \t\n\v\f\r>=\"':&"))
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

bool mayNameSecret(QStringView text) { return podeTerCampo(text); }

bool mayNameSecret(QStringView text, const std::vector<QString>& clean, bool& found)
{
    return podeTerCampo(text, clean, found);
}

QString cleanPart(const QString& text) { return parteLimpa(text); }

QString withoutSecrets(const QString& text, bool byName, const QStringList& known)
{
    static const FormasDeCampo segredos(kCamposSecretos, kCamposDeFormulario);
    static const FormasDeCampo chaves(kCamposChave);
    QString r = text;
    // the longest first, so a value holding a shorter one goes whole
    QStringList valores;
    for (const QString& v : known)
        if (v.size() >= 4 && r.contains(v))
            valores << v;
    std::sort(valores.begin(), valores.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& v : valores)
        r.replace(v, asteriscos(v.size()));
    if (byName) {
        r = chaves.aplicar(segredos.aplicar(r), chaveDeDocumento);
        r = mascarar(r, portador(), 1);
    }
    // a URL's user-info needs no name; most texts hold no URL with one
    if (r.contains(u"://") && r.contains(u'@'))
        r = mascarar(r, usuarioDaUrl(), 1);
    return r;
}

QString withoutSecrets(const QString& text, const QStringList& known)
{
    return withoutSecrets(text, mayNameSecret(text), known);
}

QString maskElements(const QString& text, const QString& names)
{
    const QRegularExpression elemento(QStringLiteral("<((?:[\\w.-]+:)?(?:%1))(\\s[^>]*)?>([^<]*)</\\1\\s*>").arg(names));
    const QRegularExpression escapado(
        QStringLiteral("&lt;((?:[\\w.-]+:)?(?:%1))(\\s.*?)?&gt;(.*?)&lt;/\\1\\s*&gt;").arg(names));
    return mascarar(mascarar(text, elemento, 3), escapado, 3);
}

} // namespace kiv::platform
