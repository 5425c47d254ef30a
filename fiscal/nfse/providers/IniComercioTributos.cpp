/*
 * Moves three groups of a note between the INI file and the note's structures, with one reader and
 * one writer per side. The readers go through Secao, which turns text into amounts, integers and
 * codes and throws on a code its conversion refuses; the writers go through Escrita, which turns
 * values into text. Both sides name the keys by literals, so a key renamed or added on one side
 * must be changed on the other.
 */
#include "fiscal/nfse/providers/IniComercioTributos.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"

namespace kiv::fiscal::nfse {

using platform::IniFile;

namespace {

// Holds a reference and a bare pointer, so it must not outlive the file or the name; here it lives
// within one reader call and is given a literal.
struct Secao {
    const IniFile& ini;
    const char* nome;

    [[nodiscard]] QString texto(const char* chave, const char* padrao = "") const
    {
        return ini.readString(QString::fromLatin1(nome), QString::fromLatin1(chave), QString::fromLatin1(padrao));
    }
    // Empty is zero; the decimals after "." or "," (as the INI writers put them); a value that is no number stops
    // the reading rather than read as zero.
    [[nodiscard]] Decimal decimal(const char* chave) const
    {
        QString s = texto(chave).trimmed();
        // "1234,56" becomes "1234.56" before parsing. Thousands marks are not removed: "1.234,56"
        // would become "1.234.56".
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        return s.isEmpty() ? Decimal() : Decimal::parse(s, QLatin1Char('.'));
    }
    // An absent key reads as 0, and so does text that is no integer, since toInt reports failure
    // only through a flag not asked for here. Leading zeros are lost: "0220" gives 220.
    [[nodiscard]] int inteiro(const char* chave) const { return texto(chave, "0").toInt(); }
    // A code outside its list stops the reading, as the layout's conversions do.
    template <class F>
    auto codigo(F conversao, const char* chave, const char* padrao, const char* tipo) const
    {
        // The default goes through the same conversion as a value from the file, so it too must be
        // a code the conversion accepts. `tipo` serves only the error message.
        bool ok = false;
        const QString s = texto(chave, padrao);
        const auto v = conversao(ok, s);
        if (!ok)
            throw EZUDaException(QStringLiteral("Valor string inválido para %1: %2").arg(QLatin1String(tipo), s));
        return v;
    }
};

// The amount and integer overloads make the text and hand it to the QString one, the single place
// that writes.
struct Escrita {
    IniFile& ini;
    const char* nome;
    void operator()(const char* chave, const QString& valor) const
    {
        ini.writeString(QString::fromLatin1(nome), QString::fromLatin1(chave), valor);
    }
    void operator()(const char* chave, const Decimal& valor) const { (*this)(chave, ini::TextoDecimal(valor)); }
    void operator()(const char* chave, int valor) const { (*this)(chave, QString::number(valor)); }
};

} // namespace

void LerIniComercioExterior(const IniFile& Ini, TComExterior& c)
{
    // Without the section `c` keeps what it had. With it, all the fields below are overwritten, an
    // absent key giving its default. A throw midway leaves the earlier fields already changed.
    if (!Ini.sectionExists(u"ComercioExterior"))
        return;
    const Secao s{Ini, "ComercioExterior"};
    c.mdPrestacao = s.codigo(StrTomdPrestacao, "mdPrestacao", "0", "TmdPrestacao");
    c.vincPrest = s.codigo(StrTovincPrest, "vincPrest", "0", "TvincPrest");
    c.tpMoeda = s.inteiro("tpMoeda");
    c.vServMoeda = s.decimal("vServMoeda");
    c.mecAFComexP = s.codigo(StrTomecAFComexP, "mecAFComexP", "00", "TmecAFComexP");
    c.mecAFComexT = s.codigo(StrTomecAFComexT, "mecAFComexT", "00", "TmecAFComexT");
    c.movTempBens = s.codigo(StrToMovTempBens, "movTempBens", "0", "TMovTempBens");
    c.nDI = s.texto("nDI");
    c.nRE = s.texto("nRE");
    c.mdic = s.inteiro("mdic");
}

void LerIniTributosFederaisETotais(const IniFile& Ini, TValores& v)
{
    // The two sections are tested apart: a file with only "totTrib" leaves `tribFed` as it was.
    if (Ini.sectionExists(u"tribFederal")) {
        TtribFed& f = v.tribFed;
        const Secao s{Ini, "tribFederal"};
        // No default code is named for this key or for "tpRetPisCofins": when absent, the
        // conversion receives empty text and decides.
        f.CST = s.codigo(StrToCST, "CST", "", "TCST");
        f.vBCPisCofins = s.decimal("vBCPisCofins");
        f.pAliqPis = s.decimal("pAliqPis");
        f.pAliqCofins = s.decimal("pAliqCofins");
        f.vPis = s.decimal("vPis");
        f.vCofins = s.decimal("vCofins");
        f.tpRetPisCofins = s.codigo(StrTotpRetPisCofins, "tpRetPisCofins", "", "TtpRetPisCofins");
        f.vRetCP = s.decimal("vRetCP");
        f.vRetIRRF = s.decimal("vRetIRRF");
        f.vRetCSLL = s.decimal("vRetCSLL");
    }
    if (Ini.sectionExists(u"totTrib")) {
        TtotTrib& t = v.totTrib;
        const Secao s{Ini, "totTrib"};
        t.indTotTrib = s.codigo(StrToindTotTrib, "indTotTrib", "0", "TindTotTrib");
        t.pTotTribSN = s.decimal("pTotTribSN");
        t.vTotTribFed = s.decimal("vTotTribFed");
        t.vTotTribEst = s.decimal("vTotTribEst");
        t.vTotTribMun = s.decimal("vTotTribMun");
        t.pTotTribFed = s.decimal("pTotTribFed");
        t.pTotTribEst = s.decimal("pTotTribEst");
        t.pTotTribMun = s.decimal("pTotTribMun");
    }
}

void GerarIniComercioExterior(IniFile& Ini, const TComExterior& c)
{
    // Written without a condition, even for default values, so reading the file back finds the
    // section and replaces the fields.
    const Escrita w{Ini, "ComercioExterior"};
    w("mdPrestacao", mdPrestacaoToStr(c.mdPrestacao));
    w("vincPrest", vincPrestToStr(c.vincPrest));
    w("mecAFComexP", mecAFComexPToStr(c.mecAFComexP));
    w("mecAFComexT", mecAFComexTToStr(c.mecAFComexT));
    w("movTempBens", MovTempBensToStr(c.movTempBens));
    w("tpMoeda", c.tpMoeda);
    w("mdic", c.mdic);
    w("vServMoeda", c.vServMoeda);
    w("nDI", c.nDI);
    w("nRE", c.nRE);
}

void GerarIniTributosFederaisETotais(IniFile& Ini, const TValores& v)
{
    const TtribFed& f = v.tribFed;
    const Escrita w{Ini, "tribFederal"};
    w("CST", CSTToStr(f.CST));
    w("tpRetPisCofins", tpRetPisCofinsToStr(f.tpRetPisCofins));
    w("vBCPisCofins", f.vBCPisCofins);
    w("pAliqPis", f.pAliqPis);
    w("pAliqCofins", f.pAliqCofins);
    w("vPis", f.vPis);
    w("vCofins", f.vCofins);
    w("vRetCP", f.vRetCP);
    w("vRetIRRF", f.vRetIRRF);
    w("vRetCSLL", f.vRetCSLL);
    const TtotTrib& t = v.totTrib;
    // A second writer, since each is tied to one section: a total written through `w` would land
    // in "tribFederal", where the reader doesn't look for it.
    const Escrita z{Ini, "totTrib"};
    z("indTotTrib", indTotTribToStr(t.indTotTrib));
    z("pTotTribSN", t.pTotTribSN);
    z("vTotTribFed", t.vTotTribFed);
    z("vTotTribEst", t.vTotTribEst);
    z("vTotTribMun", t.vTotTribMun);
    z("pTotTribFed", t.pTotTribFed);
    z("pTotTribEst", t.pTotTribEst);
    z("pTotTribMun", t.pTotTribMun);
}

} // namespace kiv::fiscal::nfse
