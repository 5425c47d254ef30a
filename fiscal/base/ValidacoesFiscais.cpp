/*
 * Formats and checks the codes and numbers used in fiscal documents, and looks municipalities up
 * by code or name. Most checks work on the text alone, by length, digits, a fixed table or a check
 * digit computed by the helpers in the unnamed namespace. The year-bound checks take the current
 * year as an argument and fall back on the system clock. The look-ups go through one shared
 * TZUDaIBGE object, whose cache file is pointed at the requested folder before each search.
 */
#include "fiscal/base/ValidacoesFiscais.h"

#include "fiscal/base/CampoXml_p.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/FiscalAuxiliar.h"
#include "fiscal/base/TZUDaValidador.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/base/lookups/TZUDaIBGE.h"
#include "platform/text/Digits.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <memory>

namespace kiv::fiscal {

namespace {

// Also decides which first two digits a municipality code may have, so a change here reaches
// ValidarCodigoMunicipio, CorrigirCodigoMunicipio and the look-up by code.
constexpr std::array<int, 29> kCodigosUF{12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15, 25,
                                         41, 26, 22, 33, 24, 43, 11, 14, 42, 35, 28, 17, 90, 91};
// The first 27 follow the order of kCodigosUF, but the tails differ, so the two lists cannot be
// paired by index throughout.
constexpr std::array<const char*, 28> kSiglasUF{"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA",
                                                "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI", "RJ", "RN",
                                                "RS", "RO", "RR", "SC", "SP", "SE", "TO", "EX"};
// Official municipality codes that do not satisfy the check digit.
constexpr std::array<int, 9> kExcecoesMunicipio{2201919, 2202251, 2201988, 2611533, 3117836,
                                                3152131, 4305871, 5203939, 5203962};

// The size in the type must follow the list: a larger one would fill the rest with zeros and make
// item 0 valid. The numbering has gaps, such as 301, 714 and 1707, which are refused.
constexpr std::array<int, 193> kItensListaServico{
    101,  102,  103,  104,  105,  106,  107,  108,  201,  302,  303,  304,  305,  401,  402,  403,  404,
    405,  406,  407,  408,  409,  410,  411,  412,  413,  414,  415,  416,  417,  418,  419,  420,  421,
    422,  423,  501,  502,  503,  504,  505,  506,  507,  508,  509,  601,  602,  603,  604,  605,  701,
    702,  703,  704,  705,  706,  707,  708,  709,  710,  711,  712,  713,  716,  717,  718,  719,  720,
    721,  722,  801,  802,  901,  902,  903,  1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
    1101, 1102, 1103, 1104, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211, 1212, 1213,
    1214, 1215, 1216, 1217, 1302, 1303, 1304, 1305, 1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409,
    1410, 1411, 1412, 1413, 1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508, 1509, 1510, 1511, 1512, 1513,
    1514, 1515, 1516, 1517, 1518, 1601, 1701, 1702, 1703, 1704, 1705, 1706, 1708, 1709, 1710, 1711, 1712,
    1713, 1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721, 1722, 1723, 1724, 1801, 1901, 2001, 2002, 2003,
    2101, 2201, 2301, 2401, 2501, 2502, 2503, 2504, 2601, 2701, 2801, 2901, 3001, 3101, 3201, 3301, 3401,
    3501, 3601, 3701, 3801, 3901, 4001};

// Central Bank country table; a few codes break the check digit and stand by the list alone.
constexpr std::array<int, 254> kPaises{
    9946, 132,  7560, 175,  230,  370,  400,  418,  434,  477,  531,  590,  639,  647,  655,  698,  728,  736,
    779,  809,  9950, 817,  833,  850,  876,  884,  2291, 906,  973,  990,  981,  1015, 1058, 1082, 1112, 310,
    1155, 1198, 1279, 1457, 1414, 1490, 1511, 1546, 1376, 1538, 7889, 1589, 1600, 1635, 5118, 7412, 1651, 1694,
    1732, 1775, 8885, 1830, 1872, 1902, 1937, 1961, 1988, 1953, 1996, 2003, 2321, 7838, 2356, 2402, 6874, 2445,
    2399, 2437, 2470, 2461, 2453, 2496, 2518, 7544, 2534, 2550, 2593, 8702, 2674, 2712, 1619, 2755, 2810, 2852,
    2895, 2917, 2933, 2976, 3018, 3050, 3093, 3131, 3174, 1504, 3379, 3255, 3298, 3344, 3310, 3417, 3450, 3514,
    3557, 3573, 3611, 3654, 3727, 3697, 3751, 3794, 3832, 3867, 3913, 3999, 1508, 3964, 4030, 4111, 4200, 4235,
    4260, 4278, 4316, 4340, 4383, 4405, 4421, 4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 3595,
    4723, 4740, 4766, 4774, 4855, 4880, 4885, 4936, 930,  4995, 4901, 5053, 4944, 4952, 4979, 4985, 5010, 5070,
    5088, 5177, 5215, 5258, 5282, 5312, 5355, 5380, 5428, 5487, 5568, 9970, 5665, 5738, 5754, 5780, 5800, 5452,
    5762, 5860, 5894, 5932, 5991, 6033, 6114, 6076, 9903, 6238, 6254, 6289, 6408, 6475, 6602, 6700, 6750, 6769,
    6858, 6781, 6777, 6904, 6912, 6971, 7102, 7153, 6955, 6980, 6998, 699,  7005, 7200, 7056, 7285, 7358, 7370,
    7315, 7447, 7480, 7501, 7595, 7600, 7641, 7676, 7706, 7722, 7765, 7803, 7919, 7820, 7951, 8001, 8109, 8052,
    8150, 8206, 8230, 8249, 8273, 8281, 8311, 8338, 8451, 8478, 5517, 8486, 8508, 8583, 8630, 8664, 8737, 8907,
    6653, 8958};

// Searches linearly, so the tables need no sorting, and kPaises has none.
template <typename A>
bool contem(const A& a, int v)
{
    return std::find(a.begin(), a.end(), v) != a.end();
}

// Weights run from the rightmost digit leftwards, starting at primeiro and returning to it after
// ultimo. With weights 2 to 9, "12" gives 2*2 + 1*3 = 7 and the digit 11 - 7 = 4. Remainders 0 and
// 1 would give 11 and 10, which do not fit one digit, so they become 0. The text must hold digits
// only.
int digitoModulo11Pesos(const QString& digitos, int primeiro, int ultimo)
{
    int soma = 0;
    int peso = primeiro;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos[i].unicode() - 48) * peso;
        peso = peso == ultimo ? primeiro : peso + 1;
    }
    const int r = soma % 11;
    return (r == 0 || r == 1) ? 0 : 11 - r;
}

int anoDeDoisDigitos(int anoAtual)
{
    // Zero or a negative year means today's; 2024 becomes 24, to compare with the two-digit years
    // inside the numbers.
    return (anoAtual > 0 ? anoAtual : QDate::currentDate().year()) % 100;
}

// Check digit of the first six digits: weights 1 2 1 2 1 2, products of two digits summed.
int digitoMunicipio(const QString& seis)
{
    static const int pesos[6] = {1, 2, 1, 2, 1, 2};
    int soma = 0;
    for (int i = 0; i < 6; ++i) {
        int p = (seis[i].unicode() - 48) * pesos[i];
        // For 355030 the products are 3, 10, 5, 0, 3, 0; the 10 counts as 1 + 0, the sum is 12,
        // and 10 - 2 gives the digit 8, hence 3550308.
        if (p >= 10)
            p = p / 10 + p % 10;
        soma += p;
    }
    const int r = soma % 10;
    return r == 0 ? 0 : 10 - r;
}

} // namespace

QString FormatarNumeroDocumento(const QString& numero)
{
    // Pads to nine characters and cuts a longer number at its right end: "12345" gives
    // "000.012.345", "1234567890" gives "123.456.789".
    const QString s = numero.trimmed().rightJustified(9, QLatin1Char('0'), true);
    return s.mid(0, 3) + QLatin1Char('.') + s.mid(3, 3) + QLatin1Char('.') + s.mid(6, 3);
}

QString FormatarNumeroNFSe(const QString& numero)
{
    // The dot falls after the fourth of fifteen characters, so a short number shows zeros there:
    // "12" becomes "0000.00000000012".
    const QString s = numero.trimmed().rightJustified(15, QLatin1Char('0'), true);
    return s.left(4) + QLatin1Char('.') + s.mid(4, 11);
}

QString AjustarNumeroLogradouro(bool ajustar, const QString& numero)
{
    const QString s = numero.trimmed();
    // Only purely numeric values are padded, to three digits: "7" becomes "007", while "7A" is
    // just trimmed.
    if (ajustar && ApenasDigitos(s)) {
        if (s.size() == 1)
            return QStringLiteral("00") + s;
        if (s.size() == 2)
            return QStringLiteral("0") + s;
    }
    return s;
}

bool ValidarNRE(const QString& nre, int anoAtual)
{
    // An empty number or twelve zeros counts as not given, and passes.
    if (nre.isEmpty() || nre == QLatin1String("000000000000"))
        return true;
    if (nre.size() != 12 || !ApenasDigitos(nre))
        return false;
    const int cy = anoDeDoisDigitos(anoAtual);
    const int yy = nre.left(2).toInt();
    const int q = nre.mid(9, 3).toInt();
    // The year may be one off either way, so with 2024 the first two digits may be 23 to 25; the
    // last three digits must not be 000.
    return yy >= cy - 1 && yy <= cy + 1 && q >= 1 && q <= 999;
}

bool ValidarNDraw(const QString& nDraw, int anoAtual)
{
    QString d = platform::digitsOf(nDraw);
    // The eleven-digit form carries two extra digits in front, which are dropped without being
    // checked.
    if (d.size() == 11)
        d = d.mid(2, 9);
    if (d.size() != 9)
        return false;
    const int cy = anoDeDoisDigitos(anoAtual);
    const int yy = d.left(2).toInt();
    if (yy < cy - 2 || yy > cy + 2)
        return false;
    // For 2024, "240000013" passes: 1*2 + 4*8 + 2*9 = 52, remainder 8, and 11 - 8 = 3 is the ninth
    // digit.
    return d[8].unicode() - 48 == digitoModulo11Pesos(d.left(8), 2, 9);
}

bool ValidarNRECOPI(const QString& nRecopi)
{
    const QString d = platform::digitsOf(nRecopi);
    if (d.size() != 20)
        return false;
    // The second check digit covers the first one too. As the last weight equals the number of
    // digits, the weights never wrap round.
    return d[18].unicode() - 48 == digitoModulo11Pesos(d.left(18), 1, 18) &&
           d[19].unicode() - 48 == digitoModulo11Pesos(d.left(19), 1, 19);
}

bool ValidarNVE(const QString& nve)
{
    if (nve.size() != 6)
        return false;
    for (int i = 0; i < 2; ++i) {
        const QChar c = nve[i];
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    }
    // Two letters of either case and then four digits, as in "AB1234".
    return ApenasDigitos(nve.mid(2));
}

bool ValidarAAMM(const QString& aamm)
{
    if (aamm.size() != 4 || !ApenasDigitos(aamm))
        return false;
    // Only the month is limited; any two digits pass as the year, so "2412" is accepted and "2413"
    // is not.
    const int mes = aamm.mid(2, 2).toInt();
    return mes >= 1 && mes <= 12;
}

bool ValidarItemListaServico(int item)
{
    return contem(kItensListaServico, item);
}

// Answers 1 for a listed country, 0 for an unlisted code whose check digit fits, and -1 for
// neither. Compare the result explicitly, since 0 is an acceptance and -1 would count as true.
int ValidarCodigoPais(int codigo)
{
    // Only the last four digits count, without the sign, and shorter codes are padded so that the
    // four positions below exist.
    const QString k = QString::number(qAbs(codigo)).rightJustified(4, QLatin1Char('0')).right(4);
    if (contem(kPaises, k.toInt()))
        return 1;
    const int k1 = k[0].unicode() - 48, k2 = k[1].unicode() - 48, k3 = k[2].unicode() - 48,
              k4 = k[3].unicode() - 48;
    // The unlisted 1007 gives 4*1 = 4 and 11 - 4 = 7, its last digit, so it is answered with 0.
    const int r = (4 * k1 + 3 * k2 + 2 * k3) % 11;
    if (((r == 0 || r == 1) && k4 == 0) || k4 == 11 - r)
        return 0;
    return -1;
}

bool ValidarCodigoUF(int codigo)
{
    return contem(kCodigosUF, codigo);
}

bool ValidarSiglaUF(const QString& sigla)
{
    // The comparison is exact, so "sp" or a padded "SP " is refused.
    for (const char* s : kSiglasUF)
        if (sigla == QLatin1String(s))
            return true;
    return false;
}

bool ValidarModeloNFReferenciada(int modelo, double versao)
{
    // Model 2 is accepted only from layout version 4.0 on.
    if (versao >= 4.0)
        return modelo == 1 || modelo == 2;
    return modelo == 1;
}

bool ValidarCodigoMunicipio(int codigo)
{
    if (codigo == 9999999)
        return true;
    const QString s = QString::number(codigo);
    // These must come before the check digit test, which they would fail. A code sharing the first
    // six digits is refused even if its digit fits: 2201911 satisfies the arithmetic, yet only
    // 2201919 is valid.
    for (const int e : kExcecoesMunicipio)
        if (s.left(6) == QString::number(e).left(6))
            return codigo == e;
    // The length test comes first so that the seventh digit read below exists.
    if (s.size() != 7 || !ValidarCodigoUF(s.left(2).toInt()) || s.mid(2, 4) == QLatin1String("0000"))
        return false;
    return s[6].unicode() - 48 == digitoMunicipio(s.left(6));
}

// Recomputes the seventh digit from the first six and ignores whatever followed them: "355030" and
// "3550300" both give "3550308". A short code or an unknown state returns the text "Codigo
// Invalido", which callers must test for, while non-digits raise EConvertError.
QString CorrigirCodigoMunicipio(const QString& codigo)
{
    if (codigo == QLatin1String("9999999"))
        return codigo;
    const QString seis = codigo.left(6);
    for (const int e : kExcecoesMunicipio)
        if (seis.size() == 6 && seis == QString::number(e).left(6))
            return QString::number(e);
    if (codigo.size() < 6)
        return QStringLiteral("Codigo Invalido");
    // Must precede the arithmetic below, which turns characters into numbers without checking
    // them.
    if (!ApenasDigitos(seis))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(seis));
    if (!ValidarCodigoUF(seis.left(2).toInt()) || seis.mid(2, 4) == QLatin1String("0000"))
        return QStringLiteral("Codigo Invalido");
    return seis + QString::number(digitoMunicipio(seis));
}

bool ValidarSUFRAMA(const QString& suframa)
{
    const QString d = platform::digitsOf(suframa);
    if (d.size() < 9)
        return false;
    int s = 0;
    // Weights go from 9 down to 2 over the first eight digits: "200100009" sums 2*9 + 1*6 = 24,
    // remainder 2, and 11 - 2 = 9 matches. Digits after the ninth are ignored.
    for (int i = 0; i < 8; ++i)
        s += (9 - i) * (d[i].unicode() - 48);
    int v = 11 - (s % 11);
    if (v > 9)
        v = 0;
    return d[8].unicode() - 48 == v;
}

// The validators called here return a text that is empty when the value is valid, so these
// wrappers suit callers that need only yes or no.
bool CNPJValido(const QString& numero) { return ValidarCNPJ(numero).isEmpty(); }
bool CPFValido(const QString& numero) { return ValidarCPF(numero).isEmpty(); }
bool CNPJouCPFValido(const QString& numero) { return ValidarCNPJouCPF(numero).isEmpty(); }
bool IEValida(const QString& ie, const QString& uf) { return ValidarIE(ie, uf).isEmpty(); }
bool GTINValido(const QString& gtin) { return ValidarGTIN(gtin).isEmpty(); }
bool PrefixoGTINValido(const QString& gtin) { return ValidarPrefixoGTIN(gtin).isEmpty(); }

bool ApenasDigitos(const QString& texto) { return SomenteDigitos(texto); }

// Creates the look-up object on the first call and returns the same one from then on. The cache
// folder is set again each time, so the latest caller's folder applies to everyone holding the
// reference.
TZUDaIBGE& ObterIBGECompartilhado(const QString& pastaCache)
{
    static std::unique_ptr<TZUDaIBGE> instancia;
    if (!instancia)
        instancia = std::make_unique<TZUDaIBGE>();
    QString pasta = pastaCache.trimmed();
    if (pasta.isEmpty())
        pasta = QCoreApplication::applicationDirPath();
    // Keeps the file name the object already has and changes just its folder; the fixed name
    // serves only when there is none.
    QString nome = QFileInfo(instancia->CacheArquivo()).fileName();
    if (nome.isEmpty())
        nome = QStringLiteral("ZUDaIBGE.txt");
    instancia->setCacheArquivo(QDir(pasta).filePath(nome));
    return *instancia;
}

void ObterUFMunicipioPorCodigo(int codigo, QString& uf, const QString& pastaCache, QString& municipio,
                               bool gerarErro)
{
    uf.clear();
    municipio.clear();
    // An unknown state prefix ends here with both values empty and no error, even when gerarErro
    // is set.
    if (!ValidarCodigoUF(QString::number(codigo).left(2).toInt()))
        return;
    try {
        TZUDaIBGE& ibge = ObterIBGECompartilhado(pastaCache);
        if (ibge.BuscarPorCodigo(codigo) > 0) {
            uf = ibge.Cidades().at(0).UF;
            municipio = ibge.Cidades().at(0).Municipio;
        }
    } catch (const std::exception& e) {
        // The caller chose: raise the look-up's message, or leave both values empty.
        if (gerarErro) {
            // The project's own exceptions carry their message as a QString, so it is taken
            // directly; others go through what(), read as UTF-8.
            const auto* z = dynamic_cast<const EZUDaException*>(&e);
            throw ZADOdUVuDuriduvor(z ? z->message() : QString::fromUtf8(e.what()));
        }
    }
}

// Takes the first match and returns 0 when there is none. Unlike the look-up by code, it lets
// exceptions from the search reach the caller.
int ObterCodigoMunicipioPorNome(const QString& municipio, const QString& uf, const QString& pastaCache)
{
    TZUDaIBGE& ibge = ObterIBGECompartilhado(pastaCache);
    if (ibge.BuscarPorNome(municipio, uf, false) > 0)
        return ibge.Cidades().at(0).CodMunicipio;
    return 0;
}

} // namespace kiv::fiscal
