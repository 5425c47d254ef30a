/*
 * Keeps the Brazilian states and municipalities in memory and finds towns by code, name or state.
 * A search calls an ObterCidades overload, which has ObterUFs read the cache or built-in table
 * once and downloads from the IBGE service what is still missing; the rows found are copied to
 * m_cidadesEncontradas. CidadesCarregadas on each state records whether its towns are in the
 * table, and so decides on a download. The lists sort themselves inside Find, so an index holds
 * only until a lookup by another key. New towns and town statistics are written back through
 * SalvarCache.
 */
#include "fiscal/base/lookups/TZUDaIBGE.h"

#include "platform/net/HttpsClient.h"

#include "fiscal/base/DFeTexto.h"
#include "platform/text/Numbers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>

#include <zip.h>

#include <algorithm>
#include <array>
#include <cmath>

// Municipality list built into the program (code, name, UF), generated from the data folder.
extern const char kIbgeMunicipiosTsv[];

namespace kiv::fiscal {

namespace {

// Plain literals so that the table can be constexpr; nome is UTF-8, while the other texts are pure
// ASCII.
struct UfInicial {
    int codigo;
    const char* sigla;
    const char* nome;
    const char* regiaoSigla;
    const char* regiao;
};
// The 27 rows match the count at which ObterUFs regards the state list as complete.
constexpr std::array<UfInicial, 27> kUFsIniciais{{
    {11, "RO", "Rondônia", "N", "Norte"},
    {12, "AC", "Acre", "N", "Norte"},
    {13, "AM", "Amazonas", "N", "Norte"},
    {14, "RR", "Roraima", "N", "Norte"},
    {15, "PA", "Pará", "N", "Norte"},
    {16, "AP", "Amapá", "N", "Norte"},
    {17, "TO", "Tocantins", "N", "Norte"},
    {21, "MA", "Maranhão", "NE", "Nordeste"},
    {22, "PI", "Piauí", "NE", "Nordeste"},
    {23, "CE", "Ceará", "NE", "Nordeste"},
    {24, "RN", "Rio Grande do Norte", "NE", "Nordeste"},
    {25, "PB", "Paraíba", "NE", "Nordeste"},
    {26, "PE", "Pernambuco", "NE", "Nordeste"},
    {27, "AL", "Alagoas", "NE", "Nordeste"},
    {28, "SE", "Sergipe", "NE", "Nordeste"},
    {29, "BA", "Bahia", "NE", "Nordeste"},
    {31, "MG", "Minas Gerais", "SE", "Sudeste"},
    {32, "ES", "Espírito Santo", "SE", "Sudeste"},
    {33, "RJ", "Rio de Janeiro", "SE", "Sudeste"},
    {35, "SP", "São Paulo", "SE", "Sudeste"},
    {41, "PR", "Paraná", "S", "Sul"},
    {42, "SC", "Santa Catarina", "S", "Sul"},
    {43, "RS", "Rio Grande do Sul", "S", "Sul"},
    {50, "MS", "Mato Grosso do Sul", "CO", "Centro-Oeste"},
    {51, "MT", "Mato Grosso", "CO", "Centro-Oeste"},
    {52, "GO", "Goiás", "CO", "Centro-Oeste"},
    {53, "DF", "Distrito Federal", "CO", "Centro-Oeste"},
}};

// Shortest text that reads back as the same double, with a dot whatever the system locale, so
// areas survive a save and reload of the cache.
QString numeroArea(double area)
{
    return QString::number(area, 'g', QLocale::FloatingPointShortest);
}

// Accepts a decimal comma or dot: "1234,5" gives 1234.5. Thousands separators are not supported,
// as "1.234,5" turns into "1.234.5" and sets ok to false.
double lerArea(const QString& s, bool& ok)
{
    QString t = s.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble(&ok);
}

// Takes an id sent as a number or as text; anything else, or text that is no integer, gives 0.
int jsonInt(const QJsonValue& v)
{
    if (v.isDouble())
        return int(v.toDouble());
    if (v.isString())
        return v.toString().toInt();
    return 0;
}

// Text that is not a number counts as 0, so one odd value does not stop the whole reply from being
// read.
double jsonNumero(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0;
    }
    return 0;
}

// Value of the last period of each locality, by indicator: (indicator, locality, value).
struct Estatistica {
    int indicador;
    qint64 localidade;
    double valor;
};
// Flattens the nested reply into one row per indicator and locality. Text that is not valid JSON
// yields an empty array and so an empty list, not an exception.
QList<Estatistica> lerEstatisticas(const QString& json)
{
    QList<Estatistica> out;
    const QJsonArray indicadores = QJsonDocument::fromJson(json.toUtf8()).array();
    for (const QJsonValue& iv : indicadores) {
        const QJsonObject io = iv.toObject();
        const int id = jsonInt(io.value(QLatin1String("id")));
        for (const QJsonValue& rv : io.value(QLatin1String("res")).toArray()) {
            const QJsonObject ro = rv.toObject();
            const qint64 loc = qint64(jsonNumero(ro.value(QLatin1String("localidade"))));
            const QJsonObject periodos = ro.value(QLatin1String("res")).toObject();
            double valor = 0;
            if (!periodos.isEmpty()) {
                // JSON object members keep no order in Qt; periods are years, so the last is the greatest.
                QStringList chaves = periodos.keys();
                // Text order equals numeric order here because the years have the same length:
                // with "2010" and "2022" the value of "2022" is taken.
                std::sort(chaves.begin(), chaves.end());
                valor = jsonNumero(periodos.value(chaves.last()));
            }
            // A locality without periods is still listed, with 0, and ParseJSonStat will then
            // store that 0 over an earlier figure.
            out.append({id, loc, valor});
        }
    }
    return out;
}

QByteArray descomprimirZlib(const QByteArray& dados, qint64 limite)
{
    try {
        // The limit caps the unpacked size; the network layer's exception is turned into the one
        // this component's callers and handlers expect.
        return platform::net::inflateBody(dados, limite);
    } catch (const platform::net::HttpError& e) {
        throw EZUDaIBGEException(QStringLiteral("Erro ao descompactar a resposta do IBGE: %1").arg(e.message()));
    }
}

// Unpacks the first entry of a zip archive held in memory; further entries are ignored. An entry
// that cannot be opened gives an empty result, not an exception.
QByteArray descomprimirZip(const QByteArray& dados, qint64 limite)
{
    zip_error_t erro;
    zip_error_init(&erro);
    // The 0 tells libzip not to free the buffer. It still belongs to dados, which must outlive the
    // archive.
    zip_source_t* src = zip_source_buffer_create(dados.constData(), zip_uint64_t(dados.size()), 0, &erro);
    zip_t* arquivo = src ? zip_open_from_source(src, ZIP_RDONLY, &erro) : nullptr;
    if (!arquivo) {
        // libzip takes over the source only when the open succeeds, so after a failure it has to
        // be freed here.
        if (src)
            zip_source_free(src);
        zip_error_fini(&erro);
        throw EZUDaIBGEException(QStringLiteral("Erro ao descompactar a resposta do IBGE"));
    }
    QByteArray out;
    zip_file_t* f = zip_fopen_index(arquivo, 0, 0);
    if (f) {
        char buf[16384];
        zip_int64_t n = 0;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) {
            // Checked before appending, so out does not grow past the limit. The handles are raw C
            // pointers and must be closed by hand before the throw.
            if (out.size() + n > limite) {
                zip_fclose(f);
                zip_close(arquivo);
                zip_error_fini(&erro);
                throw EZUDaIBGEException(
                    QStringLiteral("Erro ao descompactar a resposta do IBGE: Resposta descompactada maior que %1 bytes").arg(limite));
            }
            out.append(buf, qsizetype(n));
        }
        zip_fclose(f);
    }
    zip_close(arquivo);
    zip_error_fini(&erro);
    return out;
}

} // namespace

// ---- records ----

void TZUDaIBGEUF::Clear()
{
    CidadesCarregadas = false;
    Area = 0;
    CodRegiao.clear();
    CodUF = 0;
    Nome.clear();
    Populacao = 0;
    Regiao.clear();
    UF.clear();
}

// Cache line of seven fields, such as "35|SP|São Paulo|SE|Sudeste|0|0". The two-digit code puts
// the first bar at position 2, which is how CarregarCache tells a state from a town.
QString TZUDaIBGEUF::AsString() const
{
    return QString::number(CodUF) + QLatin1Char('|') + UF + QLatin1Char('|') + Nome + QLatin1Char('|') +
           CodRegiao + QLatin1Char('|') + Regiao + QLatin1Char('|') + numeroArea(Area) + QLatin1Char('|') +
           QString::number(Populacao);
}

// Reverse of AsString. Everything is parsed before the first member is assigned, so a rejected
// line leaves the record as it was. CidadesCarregadas is not part of the line and is left to the
// caller.
void TZUDaIBGEUF::setAsString(const QString& linha)
{
    const QStringList f = linha.split(QLatin1Char('|'));
    bool ok = true;
    if (f.size() != 7)
        throw EZUDaIBGEException(QStringLiteral("Linha de UF inválida: %1").arg(linha));
    const std::optional<int> cod = platform::intOrNone(f[0]);
    // An empty area or population counts as 0; a filled one that does not parse rejects the line.
    const double area = f[5].trimmed().isEmpty() ? 0 : lerArea(f[5], ok);
    const std::optional<int> pop = f[6].trimmed().isEmpty() ? std::optional<int>(0) : platform::intOrNone(f[6]);
    if (!cod || !ok || !pop)
        throw EZUDaIBGEException(QStringLiteral("Linha de UF inválida: %1").arg(linha));
    CodUF = *cod;
    UF = f[1];
    Nome = f[2];
    CodRegiao = f[3];
    Regiao = f[4];
    Area = area;
    Populacao = *pop;
}

// MunicipioIdx is not copied. Code that wants to search the copies by name has to set that key
// itself.
void TZUDaIBGECidade::Assign(const TZUDaIBGECidade& origem)
{
    CodMunicipio = origem.CodMunicipio;
    Municipio = origem.Municipio;
    CodUF = origem.CodUF;
    UF = origem.UF;
    Area = origem.Area;
    Populacao = origem.Populacao;
}

// Cache line of six fields, such as "3550308|São Paulo|35|SP|0|0", read back by setAsString in the
// same order.
QString TZUDaIBGECidade::AsString() const
{
    return QString::number(CodMunicipio) + QLatin1Char('|') + Municipio + QLatin1Char('|') +
           QString::number(CodUF) + QLatin1Char('|') + UF + QLatin1Char('|') + numeroArea(Area) +
           QLatin1Char('|') + QString::number(Populacao);
}

// Leaves the record unchanged when it throws. MunicipioIdx is not in the line, because it depends
// on the current search setting; CarregarCache fills it in afterwards.
void TZUDaIBGECidade::setAsString(const QString& linha)
{
    const QStringList f = linha.split(QLatin1Char('|'));
    if (f.size() != 6)
        throw EZUDaIBGEException(QStringLiteral("Linha de Cidade inválida: %1").arg(linha));
    bool ok = true;
    const std::optional<int> cod = platform::intOrNone(f[0]);
    const std::optional<int> codUF = platform::intOrNone(f[2]);
    const double area = f[4].trimmed().isEmpty() ? 0 : lerArea(f[4], ok);
    const std::optional<int> pop = f[5].trimmed().isEmpty() ? std::optional<int>(0) : platform::intOrNone(f[5]);
    if (!cod || !codUF || !ok || !pop)
        throw EZUDaIBGEException(QStringLiteral("Linha de Cidade inválida: %1").arg(linha));
    CodMunicipio = *cod;
    Municipio = f[1];
    CodUF = *codUF;
    UF = f[3];
    Area = area;
    Populacao = *pop;
}

// ---- lists ----

void TZUDaIBGEUFs::Add(const TZUDaIBGEUF& uf)
{
    m_itens.append(uf);
    // 0 means unsorted, 1 sorted by code, 2 sorted by name. Each change to the list's contents
    // must reset it, or the binary search in Find would run over unordered rows.
    m_sortOrder = 0;
}

void TZUDaIBGEUFs::Clear()
{
    m_itens.clear();
    m_sortOrder = 0;
}

void TZUDaIBGEUFs::SortCodUF()
{
    if (m_sortOrder == 1)
        return;
    std::stable_sort(m_itens.begin(), m_itens.end(),
                     [](const TZUDaIBGEUF& a, const TZUDaIBGEUF& b) { return a.CodUF < b.CodUF; });
    m_sortOrder = 1;
}

void TZUDaIBGEUFs::SortNome()
{
    if (m_sortOrder == 2)
        return;
    // Compares character codes, not Portuguese collation: "Pará" comes after "Paraná" because "á"
    // ranks above "a".
    std::stable_sort(m_itens.begin(), m_itens.end(),
                     [](const TZUDaIBGEUF& a, const TZUDaIBGEUF& b) { return a.Nome < b.Nome; });
    m_sortOrder = 2;
}

// Binary search, which may reorder the list first; indexes obtained under the name order are then
// void. Returns -1 when the code is absent.
int TZUDaIBGEUFs::Find(int codUF)
{
    SortCodUF();
    const auto it = std::lower_bound(m_itens.begin(), m_itens.end(), codUF,
                                     [](const TZUDaIBGEUF& a, int c) { return a.CodUF < c; });
    return (it != m_itens.end() && it->CodUF == codUF) ? int(it - m_itens.begin()) : -1;
}

// Linear, and so const: it leaves the order alone. Only the argument is put in upper case, so the
// stored abbreviations must already be.
int TZUDaIBGEUFs::Find(const QString& uf) const
{
    const QString sigla = uf.toUpper();
    for (qsizetype i = 0; i < m_itens.size(); ++i)
        if (m_itens[i].UF == sigla)
            return int(i);
    return -1;
}

// Gives -1 for an unknown abbreviation, which callers must test before using the result as a code.
int TZUDaIBGEUFs::UFToCodUF(const QString& uf) const
{
    const int i = Find(uf);
    return i < 0 ? -1 : m_itens[i].CodUF;
}

void TZUDaIBGEUFs::AddFromJSonStr(const QString& json)
{
    // Replaces the list, unlike the town version, which appends. A reply that is not a JSON array
    // therefore leaves it empty.
    Clear();
    const QJsonArray a = QJsonDocument::fromJson(json.toUtf8()).array();
    for (const QJsonValue& v : a) {
        const QJsonObject o = v.toObject();
        TZUDaIBGEUF uf;
        uf.CodUF = jsonInt(o.value(QLatin1String("id")));
        uf.UF = o.value(QLatin1String("sigla")).toString();
        uf.Nome = o.value(QLatin1String("nome")).toString();
        const QJsonObject regiao = o.value(QLatin1String("regiao")).toObject();
        uf.CodRegiao = regiao.value(QLatin1String("sigla")).toString();
        uf.Regiao = regiao.value(QLatin1String("nome")).toString();
        Add(uf);
    }
}

// Copies the two known indicators into the matching states and skips unknown localities. Area and
// Populacao are not sort keys, so the list stays sorted while it is updated.
void TZUDaIBGEUFs::ParseJSonStat(const QString& json)
{
    for (const Estatistica& e : lerEstatisticas(json)) {
        const int i = Find(int(e.localidade));
        if (i < 0)
            continue;
        if (e.indicador == 48980)
            m_itens[i].Area = e.valor;
        else if (e.indicador == 48985)
            m_itens[i].Populacao = int(std::trunc(e.valor));
    }
}

void TZUDaIBGECidades::Add(const TZUDaIBGECidade& c)
{
    m_itens.append(c);
    m_sortOrder = 0;
}

// Returns the position of the new row, good until the list is next sorted.
int TZUDaIBGECidades::Copy(const TZUDaIBGECidade& c)
{
    TZUDaIBGECidade nova;
    nova.Assign(c);
    Add(nova);
    return int(m_itens.size() - 1);
}

void TZUDaIBGECidades::Clear()
{
    m_itens.clear();
    m_sortOrder = 0;
}

void TZUDaIBGECidades::SortByCodMunicipio()
{
    if (m_sortOrder == 1)
        return;
    std::stable_sort(m_itens.begin(), m_itens.end(), [](const TZUDaIBGECidade& a, const TZUDaIBGECidade& b) {
        return a.CodMunicipio < b.CodMunicipio;
    });
    m_sortOrder = 1;
}

// Orders by the search key MunicipioIdx, not by the displayed name, because Find compares against
// that key.
void TZUDaIBGECidades::SortByMunicipio()
{
    if (m_sortOrder == 2)
        return;
    std::stable_sort(m_itens.begin(), m_itens.end(), [](const TZUDaIBGECidade& a, const TZUDaIBGECidade& b) {
        return a.MunicipioIdx < b.MunicipioIdx;
    });
    m_sortOrder = 2;
}

// Without exact this returns the first row whose key is equal or greater, which need not match at
// all, so the caller must check the row. -1 then means that every key is smaller.
int TZUDaIBGECidades::Find(const QString& municipioIdx, bool exact)
{
    SortByMunicipio();
    const auto it = std::lower_bound(m_itens.begin(), m_itens.end(), municipioIdx,
                                     [](const TZUDaIBGECidade& a, const QString& k) { return a.MunicipioIdx < k; });
    if (it == m_itens.end())
        return -1;
    if (exact && it->MunicipioIdx != municipioIdx)
        return -1;
    return int(it - m_itens.begin());
}

// The inexact form serves as the start of a range: 3500000 lands on the first town whose code is
// at least that.
int TZUDaIBGECidades::Find(int codMunicipio, bool exact)
{
    SortByCodMunicipio();
    const auto it = std::lower_bound(m_itens.begin(), m_itens.end(), codMunicipio,
                                     [](const TZUDaIBGECidade& a, int c) { return a.CodMunicipio < c; });
    if (it == m_itens.end())
        return -1;
    if (exact && it->CodMunicipio != codMunicipio)
        return -1;
    return int(it - m_itens.begin());
}

// Appends without clearing, so that ObterCidades can add one state after another. Loading the same
// state twice would duplicate its towns.
void TZUDaIBGECidades::AddFromJSonStr(const QString& json, bool ignorarCaixaEAcentos)
{
    const QJsonArray a = QJsonDocument::fromJson(json.toUtf8()).array();
    for (const QJsonValue& v : a) {
        const QJsonObject o = v.toObject();
        TZUDaIBGECidade c;
        c.CodMunicipio = jsonInt(o.value(QLatin1String("id")));
        c.Municipio = o.value(QLatin1String("nome")).toString();
        QJsonObject uf = o.value(QLatin1String("microrregiao")).toObject().value(QLatin1String("mesorregiao"))
                             .toObject().value(QLatin1String("UF")).toObject();
        // Some entries may lack the first path to the state. Missing objects read as empty and
        // give id 0, and the second path is then tried.
        if (jsonInt(uf.value(QLatin1String("id"))) == 0)
            uf = o.value(QLatin1String("regiao-imediata")).toObject().value(QLatin1String("regiao-intermediaria"))
                     .toObject().value(QLatin1String("UF")).toObject();
        c.CodUF = jsonInt(uf.value(QLatin1String("id")));
        c.UF = uf.value(QLatin1String("sigla")).toString();
        // Must be the same transformation as ChaveBusca, or searches would compare unlike keys.
        c.MunicipioIdx = ignorarCaixaEAcentos ? RemoverAcentos(c.Municipio).toLower() : c.Municipio;
        Add(c);
    }
}

void TZUDaIBGECidades::ParseJSonStat(const QString& json)
{
    for (const Estatistica& e : lerEstatisticas(json)) {
        // Localities come as six-digit codes, without the check digit.
        const int i = Find(int(e.localidade * 10), false);
        // Locality 355030 is searched as 3550300 and lands on 3550308; dividing by 10 gives 355030
        // again and confirms the match. Without this test, an unknown locality would write its
        // figures to the next town.
        if (i < 0 || m_itens[i].CodMunicipio / 10 != e.localidade)
            continue;
        if (e.indicador == 29167)
            m_itens[i].Area = e.valor;
        else if (e.indicador == 29171)
            m_itens[i].Populacao = int(std::trunc(e.valor));
    }
}

// ---- component ----

TZUDaIBGE::TZUDaIBGE() = default;

// A bare file name is placed in the program's folder. The full path is stored back, so the work is
// done once; an empty name stays empty and means no cache file.
QString TZUDaIBGE::CacheArquivo()
{
    if (!m_cacheArquivo.isEmpty() && !m_cacheArquivo.contains(QLatin1Char('\\')) &&
        !m_cacheArquivo.contains(QLatin1Char('/')))
        m_cacheArquivo = QDir(QCoreApplication::applicationDirPath()).filePath(m_cacheArquivo);
    return m_cacheArquivo;
}

void TZUDaIBGE::setIgnorarCaixaEAcentos(bool v)
{
    if (v == m_ignorarCaixaEAcentos)
        return;
    m_ignorarCaixaEAcentos = v;
    // The keys in memory follow the old setting. The next ObterUFs reads the cache again and
    // builds new keys for the rows it loads.
    m_cacheLido = false;
}

// Applied to stored names and to the searched name alike; the comparison works only while both
// sides use it.
QString TZUDaIBGE::ChaveBusca(const QString& nome) const
{
    return m_ignorarCaixaEAcentos ? RemoverAcentos(nome).toLower() : nome;
}

TZUDaIBGE::Resposta TZUDaIBGE::HTTPGet(const QString& path, bool comCompressao)
{
    QString url = URLBase + path;
    // The statistics paths separate ids with bars, which may not stand unescaped in a URL.
    url.replace(QLatin1Char('|'), QStringLiteral("%7C"));
    platform::net::HttpsOptions opcoes;
    opcoes.timeoutMs = TimeOut;
    opcoes.caFile = ArquivoCA;
    platform::net::HttpsClient cliente(opcoes);
    platform::net::HttpRequest pedido;
    pedido.method = "GET";
    pedido.url = url;
    // Asked for by name, so the reply comes as the server packed it; baixar unpacks it.
    if (comCompressao)
        pedido.headers.append(qMakePair(QByteArray("Accept-Encoding"), QByteArray("deflate, gzip")));
    platform::net::HttpResponse resposta;
    try {
        resposta = cliente.execute(pedido);
    } catch (const platform::net::HttpError& e) {
        throw EZUDaIBGEException(QStringLiteral("Erro de comunicação com o IBGE: %1").arg(e.message()));
    }
    // Any status outside 2xx is an error, so an error page is not handed on to be parsed as data.
    if (resposta.status < 200 || resposta.status > 299)
        throw EZUDaIBGEException(QStringLiteral("Erro HTTP %1 do IBGE").arg(resposta.status));
    Resposta r;
    r.corpo = resposta.body;
    const QString contentType = QString::fromLatin1(resposta.header("Content-Type")).toLower();
    // JSON counts as UTF-8 even when the header names no character set.
    r.utf8 = contentType.contains(QLatin1String("utf-8")) || contentType.contains(QLatin1String("json"));
    return r;
}

// Fetches, unpacks and then decodes to text, in that order, since the character set applies to the
// unpacked bytes.
QString TZUDaIBGE::baixar(const QString& path, bool comCompressao)
{
    Resposta r = HTTPGet(path, comCompressao);
    const qint64 limite = platform::net::HttpsOptions{}.maxInflatedBytes;
    // Goes by the leading bytes of the body, not by its headers: gzip and zlib signatures here,
    // zip below. Anything else is taken as plain text.
    if (r.corpo.startsWith("\x1F\x8B\x08") || r.corpo.startsWith("\x78\x9C"))
        r.corpo = descomprimirZlib(r.corpo, limite);
    else if (r.corpo.startsWith("PK\x03\x04"))
        r.corpo = descomprimirZip(r.corpo, limite);
    return r.utf8 ? QString::fromUtf8(r.corpo) : DeCodePage(r.corpo);
}

// Fills both lists without network access, replacing what they held.
void TZUDaIBGE::carregarTabelaInicial()
{
    m_listaUFs.Clear();
    m_listaCidades.Clear();
    for (const auto& u : kUFsIniciais) {
        TZUDaIBGEUF uf;
        uf.CodUF = u.codigo;
        uf.UF = QString::fromLatin1(u.sigla);
        uf.Nome = QString::fromUtf8(u.nome);
        uf.CodRegiao = QString::fromLatin1(u.regiaoSigla);
        uf.Regiao = QString::fromLatin1(u.regiao);
        // All towns come from the same built-in data, so no state needs a download.
        uf.CidadesCarregadas = true;
        m_listaUFs.Add(uf);
    }
    const QStringList linhas = QString::fromUtf8(kIbgeMunicipiosTsv).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Starts at 1 to pass over the first line; later rows that do not have three columns are
    // skipped.
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QStringList f = linhas[i].trimmed().split(QLatin1Char('\t'));
        if (f.size() != 3)
            continue;
        TZUDaIBGECidade c;
        c.CodMunicipio = f[0].toInt();
        c.Municipio = f[1];
        c.UF = f[2];
        // The first two of the seven digits are the state: 3550308 / 100000 = 35.
        c.CodUF = c.CodMunicipio / 100000;
        c.MunicipioIdx = ChaveBusca(c.Municipio);
        m_listaCidades.Add(c);
    }
}

// Tries the OnLerCache handler first, then the file, then the built-in table. With neither a path
// nor a handler it returns before all three, and the data comes from the service.
void TZUDaIBGE::CarregarCache()
{
    // Set before any return or throw, so a missing or unreadable cache is not tried again on each
    // ObterUFs.
    m_cacheLido = true;
    const QString path = CacheArquivo();
    if (path.isEmpty() && !OnLerCache)
        return;
    QStringList linhas;
    bool tratado = false;
    if (OnLerCache)
        OnLerCache(linhas, tratado);
    if (!tratado && !path.isEmpty()) {
        QFileInfo info(path);
        if (info.exists()) {
            // With a validity of 30, a file 31 days old is deleted and the data is downloaded
            // anew. A validity of 0 or less means the file does not expire.
            if (CacheDiasValidade > 0 && info.lastModified().daysTo(QDateTime::currentDateTime()) > CacheDiasValidade) {
                QFile::remove(path);
                return;
            }
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                throw EZUDaIBGEException(QStringLiteral("Não foi possível ler o arquivo %1").arg(path));
            linhas = DeCodePage(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        } else if (linhas.isEmpty() && UsarTabelaInicial) {
            carregarTabelaInicial();
            // The built-in list is always at hand: a folder we may not write to costs nothing.
            if (QFileInfo(info.absolutePath()).isWritable())
                SalvarCache();
            return;
        }
    }
    if (linhas.isEmpty())
        return;
    // Cleared only once there are lines to load, so an empty cache does not discard rows already
    // in memory.
    m_listaUFs.Clear();
    m_listaCidades.Clear();
    for (QString linha : std::as_const(linhas)) {
        // SalvarCidades ends lines with CR LF and the split was on LF alone, so the CR would
        // otherwise stay in the last field.
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (linha.trimmed().isEmpty())
            continue;
        // Lines that do not parse are skipped: a damaged cache only costs a download.
        try {
            if (linha.indexOf(QLatin1Char('|')) == 2) {
                TZUDaIBGEUF uf;
                uf.setAsString(linha);
                // SalvarCidades writes a state line only together with towns of that state, so
                // finding one means they are in the cache.
                uf.CidadesCarregadas = true;
                m_listaUFs.Add(uf);
            } else {
                TZUDaIBGECidade c;
                c.setAsString(linha);
                c.MunicipioIdx = ChaveBusca(c.Municipio);
                m_listaCidades.Add(c);
            }
        } catch (const EZUDaIBGEException&) {
            continue;
        }
    }
}

// Makes sure the full state list is in memory. It runs before each town load, and costs nothing
// once 27 states are present.
void TZUDaIBGE::ObterUFs()
{
    if (!m_cacheLido)
        CarregarCache();
    // A cache saved after loading a few states lists just those, so a shorter list is completed by
    // a download.
    if (m_listaUFs.Count() >= 27)
        return;
    // Only states whose towns are really in the table keep the mark after the download.
    QStringList lembradas;
    for (qsizetype i = 0; i < m_listaUFs.Count(); ++i)
        if (m_listaUFs[i].CidadesCarregadas)
            lembradas.append(m_listaUFs[i].UF);
    m_listaUFs.Clear();
    m_listaUFs.AddFromJSonStr(baixar(QStringLiteral("/api/v1/localidades/estados/"), true));
    for (qsizetype i = 0; i < m_listaUFs.Count(); ++i)
        m_listaUFs[i].CidadesCarregadas = lembradas.contains(m_listaUFs[i].UF);
}

// Loads the towns of one state unless they are already marked as loaded. The download comes before
// any change to the town list, so a failure leaves both the list and the mark as they were.
void TZUDaIBGE::ObterCidades(int codUF)
{
    ObterUFs();
    const int i = m_listaUFs.Find(codUF);
    if (i < 0)
        throw EZUDaIBGEException(QStringLiteral("Código da UF: %1 inválido").arg(codUF));
    if (m_listaUFs[i].CidadesCarregadas)
        return;
    const QString json =
        baixar(QStringLiteral("/api/v1/localidades/estados/%1/municipios").arg(codUF, 2, 10, QLatin1Char('0')), false);
    m_listaCidades.AddFromJSonStr(json, m_ignorarCaixaEAcentos);
    m_listaUFs[m_listaUFs.Find(codUF)].CidadesCarregadas = true;
    SalvarCache();
}

void TZUDaIBGE::ObterCidades(const QString& uf)
{
    // The states are needed to turn the abbreviation into a code; the overload called below checks
    // the list again for completeness.
    if (m_listaUFs.Count() == 0)
        ObterUFs();
    const int cod = m_listaUFs.UFToCodUF(uf);
    if (cod <= 0)
        throw EZUDaIBGEException(QStringLiteral("UF: %1 inválida").arg(uf));
    ObterCidades(cod);
}

// One request for the whole country, made as soon as a single state still lacks its towns.
void TZUDaIBGE::ObterCidades()
{
    ObterUFs();
    bool todas = true;
    for (qsizetype i = 0; i < m_listaUFs.Count(); ++i)
        todas = todas && m_listaUFs[i].CidadesCarregadas;
    if (todas)
        return;
    // The reply brings all towns, so rows loaded earlier state by state would otherwise appear
    // twice.
    m_listaCidades.Clear();
    // A failed download leaves the table empty; no state may then claim its towns are loaded.
    for (qsizetype i = 0; i < m_listaUFs.Count(); ++i)
        m_listaUFs[i].CidadesCarregadas = false;
    m_listaCidades.AddFromJSonStr(baixar(QStringLiteral("/api/v1/localidades/municipios"), false),
                                  m_ignorarCaixaEAcentos);
    for (qsizetype i = 0; i < m_listaUFs.Count(); ++i)
        m_listaUFs[i].CidadesCarregadas = true;
    SalvarCache();
}

int TZUDaIBGE::UFToCodUF(const QString& uf)
{
    // Loads the states only when there are none, so an abbreviation missing from a shorter list
    // gives -1 without a download.
    if (m_listaUFs.Count() == 0)
        ObterUFs();
    return m_listaUFs.UFToCodUF(uf);
}

// An unknown state prefix throws in ObterCidades, while an unknown town in a valid state returns
// 0.
int TZUDaIBGE::BuscarPorCodigo(int codMun)
{
    m_cidadesEncontradas.Clear();
    if (codMun == 0)
        throw EZUDaIBGEException(QStringLiteral("Código do Município deve ser informado"));
    // Only the state of the town has to be loaded: 3550308 gives 35.
    ObterCidades(QString::number(codMun).left(2).toInt());
    const int i = m_listaCidades.Find(codMun, true);
    if (i >= 0)
        m_cidadesEncontradas.Copy(m_listaCidades[i]);
    // Also called when nothing was found, but not when the search ended in an exception.
    if (OnBuscaEfetuada)
        OnBuscaEfetuada(*this);
    return int(m_cidadesEncontradas.Count());
}

int TZUDaIBGE::BuscarPorcUF(int cUF)
{
    m_cidadesEncontradas.Clear();
    ObterCidades(cUF);
    // For state 35 this starts at 3500000. Find has sorted by code, so the towns of the state
    // stand together and the loop may stop at the first other state.
    int i = m_listaCidades.Find(cUF * 100000, false);
    if (i >= 0)
        for (; i < m_listaCidades.Count() && m_listaCidades[i].CodUF == cUF; ++i)
            m_cidadesEncontradas.Copy(m_listaCidades[i]);
    if (OnBuscaEfetuada)
        OnBuscaEfetuada(*this);
    return int(m_cidadesEncontradas.Count());
}

int TZUDaIBGE::BuscarPorUF(const QString& uf)
{
    // An unknown abbreviation becomes -1, which ObterCidades rejects with an exception.
    return BuscarPorcUF(UFToCodUF(uf.trimmed()));
}

// Finds a whole name, or with exata false each name that begins with the given text. Naming a
// state limits the load to its towns; without one the whole country is loaded.
int TZUDaIBGE::BuscarPorNome(const QString& cidade, const QString& uf, bool exata)
{
    // Emptied before the arguments are checked, so a rejected search does not leave the previous
    // result in place.
    m_cidadesEncontradas.Clear();
    if (cidade.trimmed().isEmpty())
        throw EZUDaIBGEException(QStringLiteral("Nome do Município deve ser informado"));
    int codUF = 0;
    if (!uf.trimmed().isEmpty()) {
        codUF = UFToCodUF(uf.trimmed());
        if (codUF < 0)
            throw EZUDaIBGEException(QStringLiteral("UF %1 não encontrada").arg(uf));
        ObterCidades(codUF);
    } else {
        ObterCidades();
    }
    const QString chave = ChaveBusca(cidade);
    int i = m_listaCidades.Find(chave, exata);
    if (i >= 0) {
        for (; i < m_listaCidades.Count(); ++i) {
            const TZUDaIBGECidade& c = m_listaCidades[i];
            // Rows are sorted by key, so equal keys, and keys sharing a prefix, are neighbours;
            // the first mismatch ends the search.
            if (exata ? c.MunicipioIdx != chave : !c.MunicipioIdx.startsWith(chave))
                break;
            if (codUF == 0 || c.CodUF == codUF) {
                m_cidadesEncontradas.Copy(c);
                // An exact search gives at most one town. Without a state that is the first of any
                // namesakes; with one, namesakes elsewhere are passed over until the state fits.
                if (exata)
                    break;
            }
        }
    }
    if (OnBuscaEfetuada)
        OnBuscaEfetuada(*this);
    return int(m_cidadesEncontradas.Count());
}

// Works on the states already in memory, so call ObterUFs first. The codes go into the path as
// "11|12|" and so on, and the result is not written to the cache here.
void TZUDaIBGE::ObterEstatisticasUF()
{
    QString ids;
    for (qsizetype i = 0; i < m_listaUFs.Count(); ++i)
        ids += QStringLiteral("%1|").arg(m_listaUFs[i].CodUF, 2, 10, QLatin1Char('0'));
    m_listaUFs.ParseJSonStat(
        baixar(QStringLiteral("/api/v1/pesquisas/indicadores/48980|48985/resultados/") + ids, true));
}

// Takes town codes joined by bars. Figures go only to towns already in the table, so these must be
// loaded beforehand.
void TZUDaIBGE::ObterEstatisticasCidades(const QString& listaMunicipios)
{
    m_listaCidades.ParseJSonStat(
        baixar(QStringLiteral("/api/v1/pesquisas/indicadores/29167|29171/resultados/") + listaMunicipios, true));
    SalvarCache();
}

void TZUDaIBGE::ObterEstatisticasCidade(int codMunicipio)
{
    ObterEstatisticasCidades(QString::number(codMunicipio));
}

// Loads the state's towns if needed, then asks for their figures in batches of 25 to keep each URL
// short; 60 towns make requests of 25, 25 and 10.
void TZUDaIBGE::ObterEstatisticasCidadesUF(int codUF)
{
    ObterCidades(codUF);
    // Codes are gathered first, because storing the figures may re-sort m_listaCidades while the
    // requests run.
    QList<int> codigos;
    for (qsizetype i = 0; i < m_listaCidades.Count(); ++i)
        if (m_listaCidades[i].CodUF == codUF)
            codigos.append(m_listaCidades[i].CodMunicipio);
    std::sort(codigos.begin(), codigos.end());
    {
        // The per-request saves reach only a handler; the path comes back also after an error.
        struct Restaurar {
            QString& alvo;
            QString valor;
            ~Restaurar() { alvo = valor; }
        } restaurar{m_cacheArquivo, m_cacheArquivo};
        // With an empty path, SalvarCache inside each batch skips the file, which is not rewritten
        // for every 25 towns.
        m_cacheArquivo.clear();
        QString lista;
        int n = 0;
        for (const int c : std::as_const(codigos)) {
            lista += QString::number(c) + QLatin1Char('|');
            if (++n == 25) {
                ObterEstatisticasCidades(lista);
                lista.clear();
                n = 0;
            }
        }
        // The last batch, when the number of towns is not a multiple of 25.
        if (!lista.isEmpty())
            ObterEstatisticasCidades(lista);
    }
    // Stands outside the block so that the path is restored by now; this is the single write to
    // the file. A failed batch leaves by exception and does not reach it.
    SalvarCache();
}

void TZUDaIBGE::ObterEstatisticasCidadesUF(const QString& uf)
{
    const int cod = m_listaUFs.UFToCodUF(uf);
    // An unknown abbreviation, or a state list not yet loaded, is passed over silently.
    if (cod > 0)
        ObterEstatisticasCidadesUF(cod);
}

// Writes each state's line followed by its towns. States without towns in memory are left out,
// which CarregarCache relies on when it marks each state it reads as loaded.
void TZUDaIBGE::SalvarCidades(QStringList& linhas)
{
    // Code order brings the towns of a state together, so a change of CodUF marks the start of the
    // next state and its line is written once.
    m_listaCidades.SortByCodMunicipio();
    linhas.clear();
    int ufAtual = -1;
    for (qsizetype i = 0; i < m_listaCidades.Count(); ++i) {
        const TZUDaIBGECidade& c = m_listaCidades[i];
        if (c.CodUF != ufAtual) {
            ufAtual = c.CodUF;
            const int u = m_listaUFs.Find(ufAtual);
            if (u >= 0)
                linhas.append(m_listaUFs[u].AsString());
        }
        linhas.append(c.AsString());
    }
}

void TZUDaIBGE::SalvarCidades(QIODevice& stream)
{
    QStringList linhas;
    SalvarCidades(linhas);
    QString texto;
    for (const QString& l : std::as_const(linhas))
        texto += l + QStringLiteral("\r\n");
    // Same code page as CarregarCache expects when it reads the file through DeCodePage.
    stream.write(ParaCodePage(texto));
}

void TZUDaIBGE::SalvarCidades(const QString& arquivoIn, bool overwrite)
{
    const QString arquivo = arquivoIn.trimmed();
    if (arquivo.isEmpty())
        throw EZUDaIBGEException(QStringLiteral("Nome do Arquivo não informado"));
    // Checked before the file is opened; SalvarCache passes true, since replacing the old cache is
    // its purpose.
    if (!overwrite && QFile::exists(arquivo))
        throw EZUDaIBGEException(QStringLiteral("Arquivo %1 já existente").arg(arquivo));
    // Written aside and renamed, so a failure never leaves half a cache.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw EZUDaIBGEException(QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo));
    SalvarCidades(f);
    // Only the commit puts the new file in place; leaving earlier keeps the existing one.
    if (!f.commit())
        throw EZUDaIBGEException(QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo));
}

// Offers the lines to OnGravarCache, and writes the file unless the handler reports them as dealt
// with. Without a path or a handler it returns quietly, even when the tables are empty.
void TZUDaIBGE::SalvarCache()
{
    const QString path = m_cacheArquivo.isEmpty() ? QString() : CacheArquivo();
    if (path.isEmpty() && !OnGravarCache)
        return;
    // Refuses to save empty tables, which would replace a good cache with nothing.
    if (m_listaUFs.Count() == 0)
        throw EZUDaIBGEException(QStringLiteral("Tabelas de UF não está na memória"));
    if (m_listaCidades.Count() == 0)
        throw EZUDaIBGEException(QStringLiteral("Tabelas de Cidades não está na memória"));
    QStringList linhas;
    SalvarCidades(linhas);
    bool tratado = false;
    if (OnGravarCache)
        OnGravarCache(linhas, tratado);
    if (!tratado && !path.isEmpty())
        SalvarCidades(path, true);
}

} // namespace kiv::fiscal
