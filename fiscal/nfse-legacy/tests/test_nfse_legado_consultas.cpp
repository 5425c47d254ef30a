// The batch-situation, NFS-e address and batch query data.
#include "fiscal/nfse-legacy/pnfsNFSeG.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

// Root and prefix declarations for the wrapped fragments; the queries tested here need only ns3
// and ns4.
const QString kEnvelope = QStringLiteral("<e xmlns:ns3=\"urn:3\" xmlns:ns4=\"urn:4\">");

// Selects which of the three generator methods consulta() calls, so one table and one loop can
// cover them.
enum class Consulta { Situacao, Url, Lote };

// Pass saida to inspect the generator after the call, for example its alerts; without it a local
// one is used and lost on return. Defaults are written into the caller's object too, and ajusta
// runs last, so its changes override them.
QString consulta(Consulta tipo, P provedor, const std::function<void(TNFSeG&)>& ajusta = {}, TNFSeG* saida = nullptr)
{
    TNFSeG local;
    TNFSeG& g = saida ? *saida : local;
    g.Provedor = provedor;
    g.VersaoNFSe = pnfsConversao::ProvedorToVersaoNFSe(provedor);
    g.Identificador = "Id";
    g.SetCNPJ("12345678000195");
    g.IM = "998877";
    g.NumeroLote = "7";
    g.Protocolo = "PR-1";
    g.NumeroNFSe = "501";
    g.CodMunicipio = 3550308;
    if (ajusta)
        ajusta(g);
    switch (tipo) {
    case Consulta::Situacao: return g.Gera_DadosMsgConsSitLote();
    case Consulta::Url: return g.Gera_DadosMsgConsURLNFSe();
    case Consulta::Lote: return g.Gera_DadosMsgConsLote();
    }
    // Reached only with a value outside the three enumerators, since each case returns.
    return {};
}

TEST(NFSeLegadoConsultas, ByProvider)
{
    // Different prefixes show which level each belongs to: ns3 goes on Prestador and Protocolo,
    // ns4 on the elements inside Prestador.
    EXPECT_EQ(consulta(Consulta::Situacao, P::proGINFES, [](TNFSeG& g) {
                  g.Prefixo3 = "ns3:";
                  g.Prefixo4 = "ns4:";
              }),
              "<ns3:Prestador><ns4:Cnpj>12345678000195</ns4:Cnpj><ns4:InscricaoMunicipal>998877</ns4:InscricaoMunicipal>"
              "</ns3:Prestador><ns3:Protocolo>PR-1</ns3:Protocolo>");
    // Publica's Id joins Ass_, the CNPJ and the registration: Ass_ + 12345678000195 + 998877. When
    // Identificador is cleared the whole attribute goes, which is why that row forbids any =" in
    // the text. CTA puts the protocol PR-1 in NumeroLote although the batch number is 7, and IPM
    // with no protocol turns to a search with empty fields.
    const struct {
        const char* nome;
        Consulta tipo;
        P provedor;
        std::function<void(TNFSeG&)> ajusta;
        std::vector<const char*> contem;
        std::vector<const char*> naoContem;
    } casos[] = {
        {"Publica's Id", Consulta::Situacao, P::proPublica, {}, {"<Prestador Id=\"Ass_12345678000195998877\">"}, {}},
        {"Publica without an attribute name", Consulta::Situacao, P::proPublica,
         [](TNFSeG& g) { g.Identificador.clear(); }, {"<Prestador><Cnpj>"}, {"=\""}},
        {"SimplISS: the namespace on both", Consulta::Situacao, P::proSimplISS,
         [](TNFSeG& g) { g.NameSpaceDad = "xmlns=\"urn:s\""; },
         {"<Prestador xmlns=\"urn:s\">", "<Protocolo xmlns=\"urn:s\">PR-1</Protocolo>"}, {}},
        {"EL", Consulta::Situacao, P::proEL, {}, {"<numeroProtocolo>PR-1</numeroProtocolo>"}, {}},
        {"CONAM", Consulta::Situacao, P::proCONAM, [](TNFSeG& g) { g.UserWeb = "u&1"; },
         {"<Sdt_consultaprotocoloin xmlns=\"NFe\"><Protocolo>PR-1</Protocolo><Login><CodigoUsuario>u&amp;1</CodigoUsuario>"},
         {}},
        {"SP header", Consulta::Situacao, P::proSP, {},
         {"<NumeroLote>7</NumeroLote><InscricaoPrestador>998877</InscricaoPrestador></Cabecalho>"}, {}},
        {"Bethav2 in the address query without a registration", Consulta::Url, P::proBethav2,
         [](TNFSeG& g) { g.IM.clear(); }, {"</CpfCnpj></Prestador><Numero>501</Numero>"}, {"InscricaoMunicipal"}},
        {"CTA sends its protocol as the batch number", Consulta::Lote, P::proCTA, {},
         {"<NumeroLote>PR-1</NumeroLote></Cabecalho>"}, {}},
        {"Agili 1.00", Consulta::Lote, P::proAgili, {}, {"<IdentificacaoPrestador><ChaveDigital/>", "<Versao>1.00</Versao>"},
         {}},
        {"SMARAPD receipt, escaped", Consulta::Lote, P::proSMARAPD, [](TNFSeG& g) { g.Protocolo = "a<b"; },
         {"<recibo><codrecibo>a&lt;b</codrecibo></recibo>"}, {}},
        {"IPM search", Consulta::Lote, P::proIPM, [](TNFSeG& g) { g.Protocolo.clear(); },
         {"<nfse><pesquisa><numero/><serie/><cadastro/></pesquisa></nfse>"}, {"codigo_autenticidade"}},
        {"ISSDigital: its password and phrase", Consulta::Lote, P::proISSDigital,
         [](TNFSeG& g) {
             // Both values differ from each other and from the defaults, so swapped tags would be
             // caught; the fragment also fixes their place at the end of Prestador, before
             // Protocolo.
             g.SenhaWeb = "senha1";
             g.FraseSecreta = "frase-secreta";
         },
         {"<Senha>senha1</Senha><FraseSecreta>frase-secreta</FraseSecreta></Prestador><Protocolo>"}, {}},
        {"Tecnos: its company name", Consulta::Lote, P::ProTecnos, [](TNFSeG& g) { g.RazaoSocial = "Oficina"; },
         {"<RazaoSocial>Oficina</RazaoSocial>"}, {}},
        {"Siam answers the batch query", Consulta::Lote, P::proSiam, {}, {"<Protocolo>PR-1</Protocolo>"}, {}},
        {"GeisWeb", Consulta::Lote, P::proGeisWeb, {}, {"<Consulta><CnpjCpfPrestador>12345678000195</CnpjCpfPrestador>"},
         {}},
    };
    for (const auto& c : casos) {
        const QString xml = consulta(c.tipo, c.provedor, c.ajusta);
        for (const char* s : c.contem)
            EXPECT_TRUE(xml.contains(QString::fromUtf8(s))) << c.nome << ": " << s << "\n" << xml.toStdString();
        for (const char* s : c.naoContem)
            EXPECT_FALSE(xml.contains(QString::fromUtf8(s))) << c.nome << ": " << s;
        // Parsing the wrapped result covers the parts of the text that no fragment mentions.
        EXPECT_TRUE(teste::bemFormado(kEnvelope + xml + QStringLiteral("</e>"))) << c.nome;
    }
    // The generator is passed in so that its alerts can be read: for IssDSF an empty result is a
    // normal outcome and raises none.
    TNFSeG dsf;
    EXPECT_TRUE(consulta(Consulta::Situacao, P::proIssDSF, {}, &dsf).isEmpty());
    EXPECT_FALSE(dsf.PossuiAlertas());
    // Siam is empty for the situation and address queries, yet the table above has it answering
    // the batch query, so emptiness depends on the pair of query and provider, not on the provider
    // alone.
    EXPECT_TRUE(consulta(Consulta::Situacao, P::proSiam).isEmpty());
    EXPECT_TRUE(consulta(Consulta::Url, P::proSiam).isEmpty());
    EXPECT_TRUE(consulta(Consulta::Lote, P::proInfisc).isEmpty());
}

TEST(NFSeLegadoConsultas, EveryProviderEscapesWhatItWrites)
{
    const QString marcas = QStringLiteral("a&b<c>d\"e'f");
    // All three queries run for each provider, because a provider may write a field in one query
    // and not in another.
    for (Consulta tipo : {Consulta::Situacao, Consulta::Url, Consulta::Lote}) {
        for (int i = 0; i < kTotalProvedores; ++i) {
            const auto provedor = static_cast<P>(i);
            // The lambda runs after the defaults, so the marked text replaces values such as 7 and
            // PR-1. The CNPJ keeps its digits, as it is set through a method and is not in the
            // list.
            const QString xml = consulta(tipo, provedor, [&](TNFSeG& g) {
                g.Prefixo3 = "ns3:";
                g.Prefixo4 = "ns4:";
                for (QString* v : {&g.IM, &g.NumeroLote, &g.Protocolo, &g.NumeroNFSe, &g.UserWeb, &g.SenhaWeb,
                                   &g.ChaveAcessoPrefeitura, &g.FraseSecreta, &g.RazaoSocial, &g.VersaoXML,
                                   &g.CodigoTribMun, &g.Key, &g.Auth, &g.RequestId, &g.VersaoDados})
                    *v = marcas;
            });
            // The query is printed as a number because a scoped enum has no stream output of its
            // own.
            EXPECT_TRUE(teste::bemFormado(kEnvelope + xml + QStringLiteral("</e>")))
                << int(tipo) << " " << pnfsConversao::ProvedorToStr(provedor).toStdString() << "\n" << xml.toStdString();
        }
    }
}

} // namespace
