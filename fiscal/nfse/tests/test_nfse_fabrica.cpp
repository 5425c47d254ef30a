// The provider factory against the selection table as written down for the layouts: one class, a class
// per version, or an own-API class beside those for the flag off; a version not listed gives nothing.
#include "fiscal/nfse/providers/TZUDaNFSeXProviderManager.h"

#include "fiscal/base/tests/ImprimeQString.h"
#include "fiscal/nfse/TZUDaNFSeX.h"

#include <set>
#include <QStringList>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse {
namespace {

// Provider (without "pro") = class (without "TZUDaNFSeProvider"), whatever the version and the flag.
const char* const kUmaClasse[] = {
    "PadraoNacional=PadraoNacional", "Adm=Adm201", "ADPM=ADPM203", "AEG=AEG202", "Agape=Agape200", "Agili=Agili",
    "Aspec=Aspec", "AssessorPublico=AssessorPublico", "Asten=Asten202", "Bauhaus=Bauhaus", "BHISS=BHISS", "BWSistemas=BWSistemas200",
    "Centi=Centi202", "CIGA=CIGA", "Conam=Conam", "Contass=Contass", "CTA=CTA200", "CTAConsult=CTAConsult",
    "DataSmart=DataSmart202", "DeISS=DeISS203", "Desenvolve=Desenvolve203", "eGoverneISS=eGoverneISS", "eISS=eISS", "Elmar=Elmar202",
    "EloTech=EloTech203", "Equiplano=Equiplano", "eReceita=eReceita202", "Fisco=Fisco203", "FISSLex=FISSLex", "Futurize=Futurize202",
    "GeisWeb=GeisWeb", "geNFe=geNFe", "GestaoISS=GestaoISS202", "Ginfes=Ginfes", "Giss=Giss204", "GovBR=GovBr",
    "Governa=Governa", "HM2=HM2203", "Horus=Horus", "iiBrasil=iiBrasil204", "Intertec=Intertec", "Isaneto=Isaneto203",
    "ISSBarueri=ISSBarueri", "ISSCamacari=ISSCamacari201", "ISSCambe=ISSCambe", "ISSCuritiba=ISSCuritiba", "ISSe=ISSe201", "ISSFortaleza=ISSFortaleza",
    "ISSGoiania=ISSGoiania200", "ISSIntel=ISSIntel", "ISSJoinville=ISSJoinville204", "ISSLegal=ISSLegal203", "ISSLencois=ISSLencois", "ISSMap=ISSMap",
    "ISSNatal=ISSNatal", "ISSPortoVelho=ISSPortoVelho200", "ISSRecife=ISSRecife", "ISSRio=ISSRio", "ISSSalvador=ISSSalvador", "ISSSaoPaulo=ISSSaoPaulo",
    "ISSSJP=ISSSJP", "ISSVitoria=ISSVitoria200", "Kalana=Kalana", "Lexsom=Lexsom", "Libre=Libre204", "Link3=Link3200",
    "MegaSoft=MegaSoft200", "MetropolisWeb=MetropolisWeb", "Mitra=Mitra200", "NEAInformatica=NEAInformatica200", "NFEletronica=NFEletronica", "NFSeBrasil=NFSeBrasil",
    "NotaInteligente=NotaInteligente200", "Prescon=Prescon", "Prodata=Prodata201", "PRODAUB=PRODAUB204", "Publica=Publica", "PublicSoft=PublicSoft203",
    "SafeWeb=SafeWeb200", "SH3=SH3200", "Siam=Siam200", "SiapNet=SiapNet200", "Siappa=Siappa", "SiapSistemas=SiapSistemas203",
    "Siat=Siat", "Sigep=Sigep200", "SigISSWeb=SigISSWeb", "Simple=Simple", "Sintese=Sintese204", "SisPMJP=SisPMJP202",
    "Sistemas4R=4R200", "Smart4=Smart4", "SoftPlan=SoftPlan", "SSInformatica=SSInformatica203", "SysISS=SysISS202", "SystemPro=SystemPro201",
    "TaxTecnologia=TaxTecnologia204", "TcheInfo=TcheInfo204", "Tecnos=Tecnos201", "Thema=Thema", "Tributus=Tributus204", "Virtual=Virtual202",
    "XTRTecnologia=XTRTecnologia",
};

// A row of the expected selection: the provider's name, then the class suffixes with the flag on
// and with it off. A column is read in one of three ways: "=" copies the flag-off column, a bare
// suffix stands for whatever version is asked, and a space-separated list names the versions it
// serves. A version absent from a list must get no class.
struct PorVersao {
    const char* provedor;
    const char* apiLigada; // "=": as with the flag off
    const char* apiDesligada; // one class, or "veNNN:Class" items
};
// The providers whose class depends on the version or on the flag; those with a single class sit
// in kUmaClasse. Fiorilli is the one row with a version list under the flag, so its own-API
// classes serve 1.00 and 1.01 and the other versions get nothing, while Tinus repeats one class
// for 1.00 and 1.01.
const PorVersao kPorVersao[] = {
    {"Abaco", "=", "ve100:Abaco ve101:Abaco101 ve204:Abaco204"},
    {"ABase", "ABaseAPIPropria", "ABase201"},
    {"Actcon", "=", "ve201:Actcon201 ve202:Actcon202"},
    {"Betha", "BethaAPIPropria", "ve100:Betha ve202:Betha202"},
    {"Citta", "CittaAPIPropria", "Citta203"},
    {"Coplan", "CoplanAPIPropria", "Coplan201"},
    {"DBSeller", "DBSellerAPIPropria", "ve100:DBSeller ve204:DBSeller204"},
    {"Digifred", "DigifredAPIPropria", "Digifred200"},
    {"DSF", "DSFAPIPropria", "ve100:DSF ve200:DSF200 ve203:DSF203"},
    {"EL", "ELAPIPropria", "ve100:EL ve204:EL204"},
    {"Etherium", "=", "ve203:Etherium203 ve204:Etherium204"},
    {"Facundo", "=", "ve100:Facundo ve101:Facundo101"},
    {"FGMaiss", "=", "ve100:FGMaiss ve101:FGMaiss101"},
    {"fintelISS", "=", "ve200:fintelISS200 ve202:fintelISS202 ve204:fintelISS204"},
    {"Fiorilli", "ve100:FiorilliAPIPropria ve101:FiorilliAPIPropria101", "Fiorilli200"},
    {"Giap", "=", "ve100:Giap ve101:Giap101"},
    {"GovDigital", "=", "ve200:GovDigital200 ve201:GovDigital201"},
    {"Infisc", "InfiscAPIPropria", "ve100:Infisc ve101:Infisc101 ve201:Infisc201 ve203:Infisc203"},
    {"IPM", "=", "ve100:IPM ve101:IPM101 ve204:IPM204"},
    {"ISSCampinas", "=", "ve100:ISSCampinas ve203:ISSCampinas203"},
    {"ISSDigital", "ISSDigitalAPIPropria", "ISSDigital200"},
    {"ISSDSF", "=", "ve100:ISSDSF ve203:ISSDSF203"},
    {"ISSNet", "ISSNetAPIPropria", "ve100:ISSNet ve204:ISSNet204"},
    {"ModernizacaoPublica", "ModernizacaoPublicaAPIPropria", "ModernizacaoPublica202"},
    {"PriMax", "=", "ve100:PriMax ve101:PriMax101"},
    {"Pronim", "PronimAPIPropria", "ve100:Pronim ve202:Pronim202 ve203:Pronim203"},
    {"RLZ", "RLZAPIPropria", "ve100:RLZ ve203:RLZ203"},
    {"Sam", "=", "ve100:Sam ve101:Sam101"},
    {"Saatri", "=", "ve201:Saatri201 ve203:Saatri203"},
    {"SigCorp", "=", "ve203:SigCorp203 ve204:SigCorp204"},
    {"SigISS", "=", "ve100:SigISS ve101:SigISS101 ve103:SigISS103"},
    {"SilTecnologia", "SilTecnologiaAPIPropria", "ve100:SilTecnologia ve203:SilTecnologia203"},
    {"SimplISS", "SimplISSAPIPropria", "ve100:SimplISS ve203:SimplISS203"},
    {"SmarAPD", "=", "ve100:SmarAPD ve203:SmarAPD203 ve204:SmarAPD204"},
    {"SpeedGov", "SpeedGovAPIPropria", "SpeedGov"},
    {"Sudoeste", "=", "ve202:Sudoeste202 ve302:Sudoeste302"},
    {"Tinus", "=", "ve100:Tinus ve101:Tinus ve102:Tinus102 ve203:Tinus203"},
    {"Tiplan", "TiplanAPIPropria", "ve100:Tiplan ve203:Tiplan203"},
    {"VersaTecnologia", "=", "ve200:VersaTecnologia200 ve201:VersaTecnologia201 ve202:VersaTecnologia202 ve204:VersaTecnologia204"},
    {"WebFisco", "=", "ve100:WebFisco ve101:WebFisco101"},
    {"WebISS", "=", "ve100:WebISS ve202:WebISS202"},
};

// The versions tried against the rows, unlisted ones included, since a selection that wrongly
// falls back to a neighbouring version shows up just there. A version missing from this array goes
// unchecked by the loops below.
constexpr TVersaoNFSe kVersoes[] = {TVersaoNFSe::ve100, TVersaoNFSe::ve101, TVersaoNFSe::ve102, TVersaoNFSe::ve103,
                                    TVersaoNFSe::ve200, TVersaoNFSe::ve201, TVersaoNFSe::ve202, TVersaoNFSe::ve203,
                                    TVersaoNFSe::ve204, TVersaoNFSe::ve302};

// The class of a column for a version: "" when the column lists none for it.
QString daColuna(const QString& coluna, TVersaoNFSe v)
{
    // Without a colon the column is one suffix, good for whatever version is asked.
    if (!coluna.contains(QLatin1Char(':')))
        return coluna;
    for (const QString& item : coluna.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList partes = item.split(QLatin1Char(':'));
        bool ok = false;
        // The number is cut out of the tag: "ve204" gives "2" and "04", joined as "2.04" for
        // StrToVersaoNFSe. The call sets ok before && reads it, so a tag that does not parse
        // matches nothing, even if the value returned happens to equal v.
        if (StrToVersaoNFSe(ok, partes[0].mid(2, 1) + QLatin1Char('.') + partes[0].mid(3)) == v && ok)
            return partes[1];
    }
    return {};
}

// Asks the factory for its row and gives the class name, or a null QString when there is no row. A
// null QString compares equal to "", so the tests can state "no class" either way.
QString classe(TnfseProvedor p, TVersaoNFSe v, bool api)
{
    const LinhaFabricaProvedor* l = TZUDaNFSeXProviderManager::Linha(p, v, api);
    return l ? QString::fromLatin1(l->classe) : QString();
}

TEST(FabricaDeProvedores, UmaClassePorValor)
{
    for (const char* par : kUmaClasse) {
        // The two halves may differ: "Sistemas4R=4R200" looks up Sistemas4R and expects
        // TZUDaNFSeProvider4R200.
        const QStringList s = QString::fromLatin1(par).split(QLatin1Char('='));
        SCOPED_TRACE(par);
        const TnfseProvedor p = StrToProvedor(s[0]);
        // Stops at a name that resolves to no provider, so that a typing slip in the table is not
        // mistaken for a class missing from the factory.
        ASSERT_NE(p, TnfseProvedor::proNenhum);
        // Ten versions by two flag values: twenty lookups per pair, all expecting the same class.
        for (const TVersaoNFSe v : kVersoes)
            for (const bool api : {false, true})
                EXPECT_EQ(classe(p, v, api), QStringLiteral("TZUDaNFSeProvider") + s[1]);
    }
}

TEST(FabricaDeProvedores, ClassesPorVersaoEPelaApiPropria)
{
    for (const PorVersao& e : kPorVersao) {
        SCOPED_TRACE(e.provedor);
        const TnfseProvedor p = StrToProvedor(QString::fromLatin1(e.provedor));
        ASSERT_NE(p, TnfseProvedor::proNenhum);
        const QString ligada = QString::fromLatin1(e.apiLigada);
        const QString desligada = QString::fromLatin1(e.apiDesligada);
        for (const TVersaoNFSe v : kVersoes) {
            SCOPED_TRACE(VersaoNFSeToStr(v).toStdString());
            const QString off = daColuna(desligada, v);
            // "=" takes the flag-off answer already worked out for this version, an empty one
            // included. For Betha at 2.03 the off column gives "" and the on column
            // BethaAPIPropria; for Abaco at 2.03 both are empty.
            const QString on = ligada == u"=" ? off : daColuna(ligada, v);
            // An empty suffix has to expect an empty name; with the prefix added it would expect a
            // class called plain TZUDaNFSeProvider.
            EXPECT_EQ(classe(p, v, false), off.isEmpty() ? QString() : QStringLiteral("TZUDaNFSeProvider") + off);
            EXPECT_EQ(classe(p, v, true), on.isEmpty() ? QString() : QStringLiteral("TZUDaNFSeProvider") + on);
        }
    }
}

TEST(FabricaDeProvedores, TodoValorTemSuaEntrada)
{
    // The providers with at least one row. A set, because a provider may have a row per version.
    std::set<TnfseProvedor> vistos;
    for (const LinhaFabricaProvedor& l : TZUDaNFSeXProviderManager::Tabela())
        vistos.insert(l.provedor);
    EXPECT_FALSE(vistos.count(TnfseProvedor::proNenhum));
// KIV_NFSE_PROVEDORES applies this macro to its enumerators, so a provider added to that list
// without a factory row fails here, and #m prints its name. The comparison leaves out proNenhum,
// which must have no row.
#define KIV_TESTE_PROVEDOR(m)                                                                                 \
    if (TnfseProvedor::m != TnfseProvedor::proNenhum)                                                         \
        EXPECT_TRUE(vistos.count(TnfseProvedor::m)) << #m;
    KIV_NFSE_PROVEDORES(KIV_TESTE_PROVEDOR)
#undef KIV_TESTE_PROVEDOR
}

// Answers spelled out by hand, independent of the column reader above, so that a mistake in
// daColuna cannot hide a wrong selection.
TEST(FabricaDeProvedores, CasosDaSelecao)
{
    using P = TnfseProvedor;
    using V = TVersaoNFSe;
    EXPECT_EQ(classe(P::proPadraoNacional, V::ve101, true), "TZUDaNFSeProviderPadraoNacional");
    EXPECT_EQ(classe(P::proBetha, V::ve203, true), "TZUDaNFSeProviderBethaAPIPropria");
    // Same provider and version as the line above, now with the flag off: that column lists 1.00
    // and 2.02, so 2.03 finds no class and does not borrow the one of 2.02.
    EXPECT_EQ(classe(P::proBetha, V::ve203, false), "");
    EXPECT_EQ(classe(P::proTinus, V::ve100, false), classe(P::proTinus, V::ve101, false));
    // Under the flag this provider has classes for 1.00 and 1.01 alone, and the selection must not
    // drop back to its flag-off class.
    EXPECT_EQ(classe(P::proFiorilli, V::ve200, true), "");
    EXPECT_EQ(classe(P::proFiorilli, V::ve101, true), "TZUDaNFSeProviderFiorilliAPIPropria101");
    // A bare suffix holds up to the highest version tried, 3.02.
    EXPECT_EQ(classe(P::proFiorilli, V::ve302, false), "TZUDaNFSeProviderFiorilli200");
    EXPECT_EQ(classe(P::proActcon, V::ve100, false), "");
    EXPECT_EQ(classe(P::proNenhum, V::ve100, false), "");
}

// Choosing a combination without a row is a quiet outcome: SetProvedor leaves Provider() null
// instead of throwing, and GetProvider answers the same when asked directly. Code using the
// component therefore has to test the pointer.
TEST(FabricaDeProvedores, SemClasseNaoHaProvedorNemErro)
{
    TZUDaNFSeX nfse;
    nfse.SetProvedor(TnfseProvedor::proActcon, TVersaoNFSe::ve100, false);
    EXPECT_EQ(nfse.Provider(), nullptr);
    EXPECT_EQ(TZUDaNFSeXProviderManager::GetProvider(nfse), nullptr);
    nfse.SetProvedor(TnfseProvedor::proNenhum, TVersaoNFSe::ve100, false);
    EXPECT_EQ(nfse.Provider(), nullptr);
}

} // namespace
} // namespace kiv::fiscal::nfse
