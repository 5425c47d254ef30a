// MDF-e documents read into the record and written again with the writer as the program sets it (the
// workstation's zone): the same document comes out, on a UTC workstation and on a Manaus one. Road
// manifests, an authorised one with its protocol, one written in another state's offset, and events.
#include "MDFeFixtures.h"

#include "fiscal/base/tests/FormaCanonica.h"
#include "fiscal/mdfe/document/TMDFeXmlReader.h"
#include "fiscal/mdfe/document/TMDFeXmlWriter.h"
#include "fiscal/mdfe/webservices/TEventoMDFe.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::mdfe;
using namespace kiv::fiscal::mdfe::testing;
using kiv::fiscal::testing::FormaCanonica;
using kiv::fiscal::testing::FusoDaEstacao;

namespace {

// A document as another program issued it: the offset its state's clock had.
QString documento(TMDFe& m, const char* fuso)
{
    // The manual mode pins the offset to the given text, so the original comes out the same
    // whatever zone the workstation has. The writer works on m itself and leaves the Id there.
    TMDFeXmlWriter w(m);
    w.TimeZoneConf.setModoDeteccao(TTimeZoneModoDeteccao::tzManual);
    w.TimeZoneConf.setTimeZoneStr(QString::fromLatin1(fuso));
    w.GerarXml();
    return QString::fromUtf8(w.Xml());
}

// The writer gets no zone setting here, unlike in documento, so the offset of the original has to
// come back without being asked for.
QString lidoEEscrito(const QString& xml)
{
    TMDFe m;
    TMDFeXmlReader r(&m);
    r.Arquivo = xml;
    r.LerXml();
    TMDFeXmlWriter w(m);
    w.GerarXml();
    return QString::fromUtf8(w.Xml());
}

// Fixed signature fields put the signature group into the comparison too; nothing is signed or
// verified.
void assinado(TMDFe& m)
{
    m.signature.DigestValue = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    m.signature.SignatureValue = QStringLiteral("AAAA");
    m.signature.X509Certificate = QStringLiteral("AAAA");
}

// Authorised: the protocol of its key, with the authority's time.
void autorizado(TMDFe& m)
{
    PreencherRodoviarioCompleto(m);
    assinado(m);
    // Late evening on purpose: 23:30 at -03:00 is already 02:30 of 16 March in UTC, so a
    // conversion through another zone would show up as a changed date.
    m.Ide.dhIniViagem = QDateTime(QDate(2026, 3, 15), QTime(23, 30));
    TProcMDFe& p = m.procMDFe;
    p.tpAmb = TZUDaTipoAmbiente::taProducao;
    p.verAplic = QStringLiteral("RS20260301");
    p.chDFe = QString::fromLatin1(kChaveManifesto);
    p.dhRecbto = QDateTime(QDate(2026, 3, 15), QTime(10, 21, 4));
    p.nProt = QStringLiteral("943260000012345");
    p.digVal = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    p.cStat = 100;
    p.xMotivo = QStringLiteral("Autorizado o uso do MDF-e");
}

// The filler is a plain function pointer, so the lambdas in kCasos must not capture anything.
struct Caso {
    const char* nome;
    void (*preencher)(TMDFe&);
    const char* fuso;
};

// The last two road cases share one filler and differ only in the offset, so a failure in just one
// of them points at the offset handling.
const Caso kCasos[] = {
    {"road, as the screen fills it", [](TMDFe& m) { PreencherRodoviarioTela(m); assinado(m); }, "-03:00"},
    {"road, every group", [](TMDFe& m) { PreencherRodoviarioCompleto(m); assinado(m); }, "-03:00"},
    {"authorised, with its protocol", autorizado, "-03:00"},
    {"written in another state's offset", autorizado, "-04:00"},
    {"rail, with the train's time", [](TMDFe& m) { PreencherFerroviario(m); assinado(m); }, "-03:00"},
};

// The parameter is the zone name of the workstation being imitated.
class MDFeIdaVolta : public ::testing::TestWithParam<const char*> {};

TEST_P(MDFeIdaVolta, OManifestoVoltaComoEra)
{
    // It needs a name to live until the test ends; an unnamed temporary would be gone before the
    // first document is written.
    const FusoDaEstacao fuso(GetParam());
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        TMDFe m;
        c.preencher(m);
        const QString original = documento(m, c.fuso);
        const QString escrito = lidoEEscrito(original);
        EXPECT_EQ(FormaCanonica(escrito), FormaCanonica(original));
        // The key, its numeric code and digit stay those of the authorised document.
        TMDFe relido;
        TMDFeXmlReader r(&relido);
        r.Arquivo = escrito;
        r.LerXml();
        // This holds for each case because the fillers share the data the key is made of; a new
        // filler in kCasos has to keep it that way.
        EXPECT_EQ(relido.infMDFe.Id, QStringLiteral("MDFe") + QString::fromLatin1(kChaveManifesto));
        EXPECT_EQ(relido.Ide.cMDF, m.Ide.cMDF);
        EXPECT_EQ(relido.Ide.cDV, m.Ide.cDV);
    }
}

// Events as the authority keeps them: read and written again, the same document.
TEST_P(MDFeIdaVolta, OEventoVoltaComoEra)
{
    const FusoDaEstacao fuso(GetParam());
    struct CasoEvento {
        const char* nome;
        TZUDaTipoEvento tipo;
        const char* fuso;
    } casos[] = {
        {"closing", TZUDaTipoEvento::teEncerramento, "-03:00"},
        {"cancellation", TZUDaTipoEvento::teCancelamento, "-03:00"},
        {"closing written in another state's offset", TZUDaTipoEvento::teEncerramento, "-04:00"},
    };
    for (const CasoEvento& c : casos) {
        SCOPED_TRACE(c.nome);
        TEventoMDFe emitido;
        emitido.TimeZoneConf.setModoDeteccao(TTimeZoneModoDeteccao::tzManual);
        emitido.TimeZoneConf.setTimeZoneStr(QString::fromLatin1(c.fuso));
        // A reference into the event's own collection, so the assignments below fill emitido in
        // place.
        TInfEventoCollectionItem& item = emitido.New();
        TInfEvento& e = item.InfEvento;
        e.tpEvento = c.tipo;
        e.tpAmb = TZUDaTipoAmbiente::taHomologacao;
        e.chMDFe = QString::fromLatin1(kChaveManifesto);
        e.CNPJCPF = QStringLiteral("11222333000181");
        e.setcOrgao(43);
        e.nSeqEvento = 1;
        // 23:40:15 at -03:00 is 02:40:15 of 17 March in UTC, which makes a zone shift visible in
        // the date.
        e.dhEvento = QDateTime(QDate(2026, 3, 16), QTime(23, 40, 15));
        // Both event types get the same details: dtEnc, cUF and cMun belong to a closing, xJust to
        // a cancellation.
        e.detEvento.nProt = QStringLiteral("943260000012345");
        e.detEvento.dtEnc = QDateTime(QDate(2026, 3, 16), QTime(0, 0));
        e.detEvento.cUF = 35;
        e.detEvento.cMun = 3550308;
        e.detEvento.xJust = QStringLiteral("Manifesto emitido com dados errados");
        item.signature.DigestValue = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
        item.signature.SignatureValue = QStringLiteral("AAAA");
        item.signature.X509Certificate = QStringLiteral("AAAA");
        emitido.GerarXml();
        const QString original = emitido.XmlEnvio;

        TEventoMDFe lido;
        ASSERT_TRUE(lido.LerXMLFromString(original));
        ASSERT_EQ(lido.Evento.size(), 1);
        // No zone is set on lido, so the offset must follow from what was read.
        lido.GerarXml();
        EXPECT_EQ(FormaCanonica(lido.XmlEnvio), FormaCanonica(original));
    }
}

INSTANTIATE_TEST_SUITE_P(Estacoes, MDFeIdaVolta, ::testing::Values("UTC", "America/Manaus"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             // Test names take only letters, digits and underscores, so the slash
                             // in the zone name rules it out. A third value would need a name of
                             // its own here.
                             return i.index == 0 ? std::string("UTC") : std::string("Manaus");
                         });

} // namespace
