// The authority's rejection rules checked before sending: one row per rule that fails, and the text they give.
#include "fiscal/mdfe/document/tests/MDFeFixtures.h"

#include "fiscal/base/tests/ImprimeQString.h"
#include "fiscal/mdfe/document/TMDFeXmlWriter.h"
#include "fiscal/mdfe/regras/TMDFeValidarRegras.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::mdfe;
using namespace kiv::fiscal::mdfe::testing;

namespace {

// The screen's manifest with its key, checked as the web services of RS in homologation would see it.
QString erros(const std::function<void(TMDFe&, TMDFeValidarRegras&)>& mudar)
{
    TMDFe m;
    PreencherRodoviarioTela(m);
    // Writing the XML puts the key in the record; without it rule 666 would fail in every case. It
    // comes before `mudar`, so a case can clear the key or alter fields and nothing rebuilds it.
    TMDFeXmlWriter(m).GerarXml();
    TMDFeValidarRegras r(m);
    r.Ambiente = TZUDaTipoAmbiente::taHomologacao;
    r.CodigoUF = 43;
    r.UF = QStringLiteral("RS");
    // The change runs last, over both the record and the settings, so a case can override the
    // defaults above.
    mudar(m, r);
    const bool ok = r.Validar();
    // Checked for each case: the result is true exactly when the text is empty.
    EXPECT_EQ(ok, r.Erros.isEmpty());
    return r.Erros;
}

// The whole text expected when a single rule fails. Comparing all of it also proves that no other
// rule failed along with the one meant.
QString so(const char* regra, int numero)
{
    return QStringLiteral("Erro(s) nas Regras de negócios do Manifesto: ") + QString::number(numero)
           + QStringLiteral("\r\n") + QString::fromUtf8(regra) + QStringLiteral("\r\n");
}

} // namespace

TEST(MDFeRegras, EachRuleAndItsText)
{
    struct Caso {
        const char* nome;
        std::function<void(TMDFe&, TMDFeValidarRegras&)> mudar;
        const char* regra;  // null: passes
        // The number in the heading, 15 in the fixture; a case that changes nMDF gives its own.
        int numero = 15;
    };
    const Caso casos[] = {
        {"a sound manifest", [](TMDFe&, TMDFeValidarRegras&) {}, nullptr},
        {"another state's web service", [](TMDFe&, TMDFeValidarRegras& r) {
             // CodigoUF stays 43, so rule 226 keeps quiet and 247 stands alone.
             r.UF = QStringLiteral("SP");
         }, "247-Rejeição: Sigla da UF do Emitente difere da UF do Web Service"},
        {"production document in homologation", [](TMDFe& m, TMDFeValidarRegras&) {
             m.Ide.tpAmb = TZUDaTipoAmbiente::taProducao;
         }, "252-Rejeição: Tipo do ambiente do MDF-e difere do ambiente do Web Service"},
        {"no key at all", [](TMDFe& m, TMDFeValidarRegras&) { m.infMDFe.Id.clear(); },
         "666-Rejeição: Ano da chave de acesso é inferior a 2012"},
        {"CT-e in a globalised carrier's manifest", [](TMDFe& m, TMDFeValidarRegras&) {
             m.Ide.tpEmit = TTpEmitenteMDFe::teTranspCTeGlobalizado;
             // The fixture's trip leaves RS for another state. Ending it in RS keeps rule 541 from
             // failing beside 540.
             m.Ide.UFFim = QStringLiteral("RS");
             m.infDoc.infMunDescarga.first().infNFe.Clear();
             m.infDoc.infMunDescarga.first().infCTe.New().chCTe = QString::fromLatin1(kChaveCTe);
         }, "540-Rejeição: Não deve ser informado Conhecimento de Transporte para tipo de emitente Prestador Serviço de "
            "Transporte que emitirá CTe Globalizado"},
        {"globalised carrier between states", [](TMDFe& m, TMDFeValidarRegras&) {
             // The fixture carries no CT-e, so 540 holds and the trip between states is enough to
             // break 541.
             m.Ide.tpEmit = TTpEmitenteMDFe::teTranspCTeGlobalizado;
         }, "541-Rejeição: Tipo de emitente inválido para operações interestaduais ou com exterior"},
        {"NF-e for a carrier", [](TMDFe& m, TMDFeValidarRegras&) {
             // The fixture's first municipality already has an NF-e, so changing the issuer type
             // is enough.
             m.Ide.tpEmit = TTpEmitenteMDFe::teTransportadora;
         }, "638-Rejeição: Não deve ser informada Nota Fiscal para tipo de emitente Prestador Serviço de Transporte"},
        {"CT-e for own cargo", [](TMDFe& m, TMDFeValidarRegras&) {
             // The fixture's issuer type is own cargo. Its NF-e may stay, as rule 638 looks at
             // carriers only.
             m.infDoc.infMunDescarga.first().infCTe.New().chCTe = QString::fromLatin1(kChaveCTe);
         }, "639-Rejeição: Não deve ser informado Conhecimento de Transporte Eletrônico para tipo de emitente "
            "Transporte de Carga Própria"},
        {"only the first municipality counts", [](TMDFe& m, TMDFeValidarRegras&) {
             // The same CT-e as in the case before, but in the second municipality, where the
             // rules do not look.
             m.infDoc.infMunDescarga[1].infCTe.New().chCTe = QString::fromLatin1(kChaveCTe);
         }, nullptr},
        {"issuer outside the authorising state", [](TMDFe&, TMDFeValidarRegras& r) {
             // The reverse of the 247 case: UF stays RS and only the numeric code differs.
             r.CodigoUF = 35;
         }, "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"},
        {"carrier type on own cargo with own vehicle", [](TMDFe& m, TMDFeValidarRegras&) {
             // The fixture already meets the other conditions of 458: layout 3.00, road, own
             // cargo, and a vehicle with no other owner.
             m.Ide.tpTransp = TTransportadorMDFe::ttTAC;
         }, "458-Rejeição: Tipo de transportador (tpTransp) não deve ser preenchido"},
        {"carrier type, layout 1.00", [](TMDFe& m, TMDFeValidarRegras& r) {
             m.Ide.tpTransp = TTransportadorMDFe::ttTAC;
             // The same carrier type passes here, because rule 458 applies to layout 3.00 alone.
             r.VersaoDF = TVersaoMDFe::ve100;
         }, nullptr},
        {"numeric code equal to the number", [](TMDFe& m, TMDFeValidarRegras&) {
             // Both are set to 1, since the code is refused for being equal to the number; the
             // heading then shows 1 as well.
             m.Ide.nMDF = 1;
             m.Ide.cMDF = 1;
         }, "897-Rejeição: Código numérico em formato inválido ", 1},
        {"a forbidden sequence", [](TMDFe& m, TMDFeValidarRegras&) { m.Ide.cMDF = 34567890; },
         "897-Rejeição: Código numérico em formato inválido "},
        {"own cargo between states", [](TMDFe&, TMDFeValidarRegras&) {}, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A null `regra` expects an empty text, without even the heading.
        EXPECT_EQ(erros(c.mudar), c.regra ? so(c.regra, c.numero) : QString());
    }
}
