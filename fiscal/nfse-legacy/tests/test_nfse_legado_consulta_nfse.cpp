// The NFS-e query data: by RPS, and by number, period, customer or intermediary.
#include "fiscal/nfse-legacy/pnfsNFSeG.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

using teste::dia;

// The generators return fragments with several top-level elements and, in some cases, prefixed
// names. The wrapper gives them a single root and declares ns3, ns4 and xsi; without it the
// well-formedness check would fail on correct fragments. WebFisco's xsi:type attributes are what
// need xsi here.
const QString kEnvelope = QStringLiteral("<e xmlns:ns3=\"urn:3\" xmlns:ns4=\"urn:4\" "
                                         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");

// Gives both queries the same starting data. The values differ from one another (12 for the RPS,
// 501 for the NFS-e, 998877 for the registration), so an expected fragment also shows which field
// it was filled from. The version is derived from the provider, so the two stay consistent in each
// case.
void preenche(TNFSeG& g, P provedor)
{
    g.Provedor = provedor;
    g.VersaoNFSe = pnfsConversao::ProvedorToVersaoNFSe(provedor);
    g.Identificador = "Id";
    g.SetCNPJ("12345678000195");
    g.IM = "998877";
    g.NumeroRps = "12";
    g.SerieRps = "S1";
    g.TipoRps = "1";
    g.NumeroNFSe = "501";
    g.CodMunicipio = 3550308;
}

// The adjustment runs after the defaults, so what it sets or clears wins. An empty std::function
// is tested first because calling one throws. The generator dies with the call, so a test that
// needs its alerts has to build its own.
QString porRps(P provedor, const std::function<void(TNFSeG&)>& ajusta = {})
{
    TNFSeG g;
    preenche(g, provedor);
    if (ajusta)
        ajusta(g);
    return g.Gera_DadosMsgConsNFSeRPS();
}

// Same preparation as porRps, but for the query by number, period or party; the default number 501
// is present unless the adjustment clears it.
QString nfse(P provedor, const std::function<void(TNFSeG&)>& ajusta = {})
{
    TNFSeG g;
    preenche(g, provedor);
    if (ajusta)
        ajusta(g);
    return g.Gera_DadosMsgConsNFSe();
}

TEST(NFSeLegadoConsultaNFSe, ByRps)
{
    // No prefix is set, so the tags come out bare. Comparing the full text also proves that
    // nothing surrounds the two blocks.
    EXPECT_EQ(porRps(P::proGINFES), "<IdentificacaoRps><Numero>12</Numero><Serie>S1</Serie><Tipo>1</Tipo>"
                                    "</IdentificacaoRps><Prestador><Cnpj>12345678000195</Cnpj>"
                                    "<InscricaoMunicipal>998877</InscricaoMunicipal></Prestador>");
    // Rows are checked by fragments rather than by full text. Agili maps the RPS type 1 to -2, and
    // IPM takes its city from CodMunicipioTOM (8179), not from the CodMunicipio that preenche
    // sets. The Governa row leaves out its last list, which is then empty, and its literals with
    // no comma between them join into one fragment.
    const struct {
        const char* nome;
        P provedor;
        std::function<void(TNFSeG&)> ajusta;
        std::vector<const char*> contem;
        std::vector<const char*> naoContem;
    } casos[] = {
        {"MegaSoft: the number only", P::proMegaSoft, {}, {"<IdentificacaoRps><Numero>12</Numero></IdentificacaoRps>"},
         {"<Serie>"}},
        {"Agili: its own type code", P::proAgili, {}, {"<Tipo>-2</Tipo>", "<Versao>1.00</Versao>"}, {}},
        {"Asten's token", P::proAsten, [](TNFSeG& g) { g.ChaveAcessoPrefeitura = "tok"; }, {"<Token>tok</Token>"}, {}},
        {"Equiplano", P::proEquiplano, {}, {"<rps><nrRps>12</nrRps><nrEmissorRps>1</nrEmissorRps></rps><prestador>"}, {}},
        {"Governa", P::proGoverna, [](TNFSeG& g) { g.CodVerificacaoRPS = "AB"; },
         {"<ConsultaRps><CodCadBic>998877</CodCadBic><VrsArq>1</VrsArq>", "<InfConsultaRPS><NumRPS>12</NumRPS>"
                                                                          "<CodVer>AB</CodVer></InfConsultaRPS>"}},
        {"SP", P::proSP, {}, {"<Detalhe xmlns=\"\"><ChaveRPS><InscricaoPrestador>998877</InscricaoPrestador>"}, {}},
        {"IPM", P::proIPM, [](TNFSeG& g) { g.CodMunicipioTOM = 8179; }, {"<consulta_rps><cidade>8179</cidade>"}, {}},
        {"DSF header and batch", P::proSiat, {}, {"<Cabecalho><CodCidade>7107</CodCidade>", "<Lote Id=\"lote\"></Lote>"}, {}},
    };
    for (const auto& c : casos) {
        const QString xml = porRps(c.provedor, c.ajusta);
        for (const char* s : c.contem)
            EXPECT_TRUE(xml.contains(QString::fromUtf8(s))) << c.nome << ": " << s << "\n" << xml.toStdString();
        for (const char* s : c.naoContem)
            EXPECT_FALSE(xml.contains(QString::fromUtf8(s))) << c.nome << ": " << s;
        // Fragment searches cannot notice an unclosed or crossed tag elsewhere in the text, so the
        // whole result is parsed as well.
        EXPECT_TRUE(teste::bemFormado(kEnvelope + xml + QStringLiteral("</e>"))) << c.nome;
    }
    // For these providers the RPS query has no data and the result is an empty string, so a caller
    // has to expect that.
    for (P vazio : {P::proInfisc, P::proNFSeBrasil, P::proSiam, P::proABRASFv2})
        EXPECT_TRUE(porRps(vazio).isEmpty()) << pnfsConversao::ProvedorToStr(vazio).toStdString();
    // Built by hand because the alerts must be read after the call. Type 1 becomes -2 for Agili,
    // but 0 has no counterpart: the tag is left empty and an alert is raised.
    TNFSeG sem;
    preenche(sem, P::proAgili);
    sem.TipoRps = "0";
    sem.Gera_DadosMsgConsNFSeRPS();
    EXPECT_TRUE(sem.Gerador.ArquivoFormatoXML.contains("<Tipo/>"));
    EXPECT_TRUE(sem.PossuiAlertas());
}

TEST(NFSeLegadoConsultaNFSe, ByNumberPeriodAndParties)
{
    const struct {
        const char* nome;
        P provedor;
        std::function<void(TNFSeG&)> ajusta;
        std::vector<const char*> contem;
        std::vector<const char*> naoContem;
    } casos[] = {
        {"a number", P::proGINFES, {}, {"</Prestador><NumeroNfse>501</NumeroNfse>"}, {"PeriodoEmissao", "Pagina"}},
        {"a period alone, paged", P::proFiorilli,
         [](TNFSeG& g) {
             // The number is cleared so that the dates select the period form. Pagina is set to 2
             // here and follows the period; the row above never sets it and expects no Pagina tag.
             g.NumeroNFSe.clear();
             g.DataInicial = dia(2024, 3, 1);
             g.DataFinal = dia(2024, 3, 31);
             g.Pagina = 2;
         },
         {"</Prestador><PeriodoEmissao><DataInicial>2024-03-01</DataInicial><DataFinal>2024-03-31</DataFinal>"
          "</PeriodoEmissao><Pagina>2</Pagina>"},
         {"NumeroNfse"}},
        {"WebISS 2: a range, never a period", P::proWebISSv2,
         [](TNFSeG& g) {
             // Dates are filled in although the number 501 is still present, to show that they are
             // ignored. The single number serves as both ends of the range.
             g.DataInicial = dia(2024, 3, 1);
             g.DataFinal = dia(2024, 3, 31);
         },
         {"<Faixa><NumeroNfseInicial>501</NumeroNfseInicial><NumeroNfseFinal>501</NumeroNfseFinal></Faixa>"},
         {"PeriodoEmissao"}},
        {"the customer by registration alone", P::proGINFES, [](TNFSeG& g) { g.IMTomador = "55"; },
         {"<Tomador><CpfCnpj><Cpf/></CpfCnpj><InscricaoMunicipal>55</InscricaoMunicipal></Tomador>"}, {}},
        {"the intermediary needs name and document", P::proGINFES, [](TNFSeG& g) { g.NomeInter = "Agencia"; }, {},
         {"IntermediarioServico"}},
        {"the intermediary", P::proGINFES,
         [](TNFSeG& g) {
             // The row above gives only the name and expects no block at all. With a document of
             // 14 digits added, the block appears and the document goes under Cnpj.
             g.NomeInter = "Agencia";
             g.SetCNPJInter("11222333000144");
         },
         {"<IntermediarioServico><RazaoSocial>Agencia</RazaoSocial><Cnpj>11222333000144</Cnpj>"}, {}},
        {"Equiplano by number", P::proEquiplano, {}, {"</prestador><nrNfse>501</nrNfse>"}, {"periodoEmissao"}},
        {"Infisc without dates", P::proInfisc, {}, {"<notaInicial>501</notaInicial><notaFinal>501</notaFinal>"},
         {"emissaoInicial", "serieNotaFiscal"}},
        {"SigISS: the number's digits", P::proSigIss, [](TNFSeG& g) { g.NumeroNFSe = "NF-501"; },
         {"<ConsultarNotaPrestador><DadosPrestador>", "<nota>501</nota>"}, {}},
        {"WebFisco typed fields", P::proWebFisco, [](TNFSeG& g) { g.UserWeb = "12"; },
         {"<usuario xsi:type=\"xsd:string\">12</usuario>"}, {"<obs"}},
        {"NFSeBrasil takes the default body", P::proNFSeBrasil, {}, {"<NumeroNfse>501</NumeroNfse>"}, {}},
        {"GeisWeb", P::proGeisWeb, [](TNFSeG& g) { g.Pagina = 1; }, {"<Pagina>1</Pagina></Consulta>"}, {}},
    };
    for (const auto& c : casos) {
        const QString xml = nfse(c.provedor, c.ajusta);
        // The failing fragment is reported with the case name and the whole XML, since the loop
        // shares one assertion line among all rows.
        for (const char* s : c.contem)
            EXPECT_TRUE(xml.contains(QString::fromUtf8(s))) << c.nome << ": " << s << "\n" << xml.toStdString();
        for (const char* s : c.naoContem)
            EXPECT_FALSE(xml.contains(QString::fromUtf8(s))) << c.nome << ": " << s;
        EXPECT_TRUE(teste::bemFormado(kEnvelope + xml + QStringLiteral("</e>"))) << c.nome;
    }
    // Siam has no data for this query either. The WebFisco generator that follows is kept in a
    // local variable because nfse() would discard its alerts along with it.
    EXPECT_TRUE(nfse(P::proSiam).isEmpty());
    TNFSeG web;
    preenche(web, P::proWebFisco);
    web.SenhaWeb = "abc";
    web.Gera_DadosMsgConsNFSe();
    EXPECT_TRUE(web.PossuiAlertas()) << "a password that is no number is refused";
}

TEST(NFSeLegadoConsultaNFSe, EveryProviderEscapesWhatItWrites)
{
    // Holds the five characters XML reserves, so a field written without escaping breaks the parse
    // of the wrapped text.
    const QString marcas = QStringLiteral("a&b<c>d\"e'f");
    // The cast relies on the providers being numbered from 0 to kTotalProvedores - 1 without gaps;
    // a provider added within that range is covered without a change here.
    for (int i = 0; i < kTotalProvedores; ++i) {
        const auto provedor = static_cast<P>(i);
        const auto ajusta = [&](TNFSeG& g) {
            // The prefixes must be the ones kEnvelope declares, otherwise prefixed tags would fail
            // for a reason unrelated to escaping.
            g.Prefixo3 = "ns3:";
            g.Prefixo4 = "ns4:";
            // Pointers to the members let one loop overwrite them all; a new text field reaches
            // this test only if it is added to the list.
            for (QString* v : {&g.IM, &g.NumeroRps, &g.SerieRps, &g.NumeroNFSe, &g.SerieNFSe, &g.UserWeb, &g.SenhaWeb,
                               &g.ChaveAcessoPrefeitura, &g.FraseSecreta, &g.RazaoSocial, &g.VersaoXML, &g.IMTomador,
                               &g.NomeInter, &g.IMInter, &g.CodVerificacaoRPS, &g.Key, &g.Auth, &g.RequestId})
                *v = marcas;
            // The intermediary block needs both name and document, so the document is set too;
            // otherwise the marked name and registration would never be written.
            g.SetCNPJInter("11222333000144");
        };
        // Only well-formedness is asserted, so a provider that returns an empty string passes, the
        // envelope alone being valid.
        for (const QString& xml : {porRps(provedor, ajusta), nfse(provedor, ajusta)})
            EXPECT_TRUE(teste::bemFormado(kEnvelope + xml + QStringLiteral("</e>")))
                << pnfsConversao::ProvedorToStr(provedor).toStdString() << "\n" << xml.toStdString();
    }
}

} // namespace
