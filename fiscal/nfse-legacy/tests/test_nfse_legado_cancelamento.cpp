// The cancellation request data: the ABRASF-style bodies and their wrapping, the own layouts, and every
// provider's output well-formed with credentials full of markup characters.
#include "fiscal/nfse-legacy/pnfsNFSeG.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

// Gives the cases a common start that they then change. The numbers differ on purpose: 501 is the
// NFS-e, 12 the RPS and 7 the lot, so a layout that writes the wrong one is caught by the expected
// text. Credentials, notes and prefixes are left unset, and a case that needs them sets them
// itself.
void preenche(TNFSeG& g, P provedor)
{
    g.Provedor = provedor;
    g.VersaoNFSe = pnfsConversao::ProvedorToVersaoNFSe(provedor);
    g.Identificador = "Id";
    g.IdCanc = "C1";
    // Passed with punctuation; SetCNPJ keeps the digits, which is why most expected texts show
    // 12345678000195.
    g.SetCNPJ("12.345.678/0001-95");
    g.IM = "998877";
    g.NumeroNFSe = "501";
    g.SerieNFSe = "A";
    g.NumeroRps = "12";
    g.SerieRps = "S1";
    g.NumeroLote = "7";
    g.CodigoCanc = "1";
    g.MotivoCanc = "Erro na emissao";
    g.CodMunicipio = 3550308;
}

// Builds a new TNFSeG for each call, so no alert or value carries over between cases. The
// adjustment runs after preenche and therefore wins over the common values.
QString cancela(P provedor, const std::function<void(TNFSeG&)>& ajusta = {})
{
    TNFSeG g;
    preenche(g, provedor);
    // Calling an empty std::function throws, and the default argument is an empty one.
    if (ajusta)
        ajusta(g);
    return g.Gera_DadosMsgCancelarNFSe();
}

// Wraps a fragment so that it can be parsed alone: some bodies have several top-level elements,
// and others use the ns3, ns4, rgm or xsi prefixes without declaring them. Callers add the closing
// tag. The xsd prefix is not needed here, as it appears just inside attribute values, which a
// parser does not check for prefixes.
const QString kEnvelope =
    QStringLiteral("<e xmlns:ns3=\"urn:3\" xmlns:ns4=\"urn:4\" xmlns:rgm=\"urn:r\" "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");

// The first check compares a whole body, with Prefixo3 on the outer Pedido and Prefixo4 on what is
// inside it. The table then looks at the parts in which each provider departs from that form, and
// the last loop at providers that return no body.
TEST(NFSeLegadoCancelamento, AbrasfBodiesAndWrapping)
{
    EXPECT_EQ(cancela(P::proGovBR, [](TNFSeG& g) {
                  g.Prefixo3 = "ns3:";
                  g.Prefixo4 = "ns4:";
              }),
              QStringLiteral("<ns3:Pedido><ns4:InfPedidoCancelamento Id=\"C1\"><ns4:IdentificacaoNfse>"
                             "<ns4:Numero>501</ns4:Numero><ns4:Cnpj>12345678000195</ns4:Cnpj>"
                             "<ns4:InscricaoMunicipal>998877</ns4:InscricaoMunicipal>"
                             "<ns4:CodigoMunicipio>3550308</ns4:CodigoMunicipio></ns4:IdentificacaoNfse>"
                             "<ns4:CodigoCancelamento>1</ns4:CodigoCancelamento></ns4:InfPedidoCancelamento>"
                             "</ns3:Pedido>"));
    // The order of the texts in a row does not matter, since each is looked for on its own. An
    // order that counts has to stand inside one text, as Centi's Id before the Numero does.
    const struct {
        const char* nome;
        P provedor;
        // Left empty when the values from preenche are enough for the case.
        std::function<void(TNFSeG&)> ajusta;
        std::vector<const char*> contem;
        // Parts that must be absent even where a value was supplied: Sigep must leave out
        // CodigoMunicipio although preenche sets 3550308.
        std::vector<const char*> naoContem;
    } casos[] = {
        {"version 2: the CpfCnpj group", P::proWebISSv2, {},
         {"<Pedido><InfPedidoCancelamento Id=\"C1\">", "<CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"}, {}},
        {"the configured namespace on the request, kept apart", P::proRJ,
         [](TNFSeG& g) { g.NameSpaceDad = "xmlns=\"urn:rj\""; }, {"<Pedido xmlns=\"urn:rj\"><InfPedidoCancelamento"}, {}},
        {"Betha without a registration", P::proBetha, [](TNFSeG& g) { g.IM.clear(); }, {}, {"InscricaoMunicipal"}},
        {"Sigep: credentials, two-character code, its description", P::proSigep,
         [](TNFSeG& g) {
             // Two characters with the leading zero, and the expected element shows 02, so the
             // code must go through as text and not as a number.
             g.CodigoCanc = "02";
             g.UserWeb = "usuario";
             g.SenhaWeb = "s";
             g.ChaveAcessoPrefeitura = "k";
             g.CodVerificacaoRPS = "AB";
         },
         {"<credenciais><usuario>usuario</usuario><senha>s</senha><chavePrivada>k</chavePrivada></credenciais><Pedido>",
          "<CodigoVerificacao>AB</CodigoVerificacao>", "<CodigoCancelamento>02</CodigoCancelamento>",
          "<DescricaoCancelamento>Erro na emissao</DescricaoCancelamento>"},
         {"CodigoMunicipio"}},
        {"Centi: its Id first", P::proCenti, {}, {"<IdentificacaoNfse><Id>C1</Id><Numero>501</Numero>"}, {}},
        {"ISSNet: its reason", P::proISSNet, {}, {"<MotivoCancelamentoNfse>Erro na emissao</MotivoCancelamentoNfse>"},
         {}},
        {"Fiorilli: the ABRASF namespace", P::proFiorilli, {},
         {"<InfPedidoCancelamento  Id=\"C1\" xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"}, {}},
        {"Agili 1.00", P::proAgili, [](TNFSeG& g) { g.ChaveAcessoPrefeitura = "K"; },
         {"<PedidoCancelamento><IdentificacaoNfse><Numero>501</Numero><IdentificacaoPrestador><ChaveDigital>K"
          "</ChaveDigital><CpfCnpj>",
          "<JustificativaCancelamento>Erro na emissao</JustificativaCancelamento><Versao>1.00</Versao>"
          "</PedidoCancelamento>"},
         {}},
        {"Agili 2.00", P::proAgiliv2, {},
         {"<IdentificacaoNfse><Numero>501</Numero><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
          "<InscricaoMunicipal>998877</InscricaoMunicipal></IdentificacaoNfse><CodigoCancelamento>1"
          "</CodigoCancelamento></PedidoCancelamento>"},
         {"IdentificacaoPrestador", "Versao"}},
        {"Curitiba", P::proIssCuritiba, {},
         {"<Pedido><InfPedidoCancelamento><IdentificacaoNfse><Cnpj>12345678000195</Cnpj>"}, {}},
        {"Adm: the punctuated CNPJ and its credentials", P::proAdm,
         [](TNFSeG& g) {
             // The three values are expected side by side in the order Key, Auth, RequestId. This
             // row also expects the CNPJ with its punctuation, although CNPJ() gives bare digits.
             g.Key = "chave-1";
             g.Auth = "auth-12";
             g.RequestId = "req-123";
         },
         {"<Pedido><InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse>",
          "<Cnpj>12.345.678/0001-95</Cnpj>", "<Key>chave-1</Key><Auth>auth-12</Auth><RequestId>req-123</RequestId>"},
         {}},
        {"no attribute name: bare tags", P::proGovBR, [](TNFSeG& g) { g.Identificador.clear(); },
         {"<Pedido><InfPedidoCancelamento><IdentificacaoNfse>"}, {}},
    };
    for (const auto& c : casos) {
        const QString xml = cancela(c.provedor, c.ajusta);
        for (const char* s : c.contem)
            EXPECT_TRUE(xml.contains(QString::fromUtf8(s))) << c.nome << ": " << s << "\n" << xml.toStdString();
        for (const char* s : c.naoContem)
            EXPECT_FALSE(xml.contains(QString::fromUtf8(s))) << c.nome << ": " << s;
        EXPECT_TRUE(teste::bemFormado(kEnvelope + xml + QStringLiteral("</e>"))) << c.nome;
    }
    // These providers return an empty text. With the registration emptied the alert must still be
    // there, so a caller cannot take an empty result to mean that nothing was wrong with the data.
    for (P semServico : {P::proNenhum, P::proABRASFv1, P::proABRASFv2, P::proSiam}) {
        TNFSeG g;
        preenche(g, semServico);
        g.IM.clear();
        EXPECT_TRUE(g.Gera_DadosMsgCancelarNFSe().isEmpty());
        EXPECT_TRUE(g.PossuiAlertas()) << "the discarded body's alerts still count";
    }
}

// Covers the providers whose body is not the ABRASF Pedido, with the conversions each makes. City
// 3550308 comes out as 7107 for CTA, IssDSF and IPM, and 4102307 as entity 23 for Equiplano.
// NFSeBrasil writes the RPS number 12 where others write the NFS-e number 501.
TEST(NFSeLegadoCancelamento, OwnLayouts)
{
    // Amounts are expected without padding: CONAM writes 12.50 as 12.5 and 100 as 100.
    // AssessorPublico carries its inner XML escaped as text, so its tags are looked for as
    // entities.
    const struct {
        P provedor;
        std::function<void(TNFSeG&)> ajusta;
        std::vector<const char*> contem;
    } casos[] = {
        {P::proGINFES, {}, {"<Prestador><Cnpj>12345678000195</Cnpj><InscricaoMunicipal>998877</InscricaoMunicipal>"
                            "</Prestador><NumeroNfse>501</NumeroNfse>"}},
        {P::proCTA, [](TNFSeG& g) { g.Notas = "<Nota Id=\"nota:501\"/>"; },
         {"<Cabecalho><TokenEnvio/><CodCidade>7107</CodCidade>", "</Cabecalho><Lote Id=\"7\"><Nota Id=\"nota:501\"/>"
                                                                 "</Lote>"}},
        {P::proIssDSF, {}, {"<Cabecalho><CodCidade>7107</CodCidade>", "<Lote Id=\"lote7\"></Lote>"}},
        {P::proEquiplano, [](TNFSeG& g) { g.CodMunicipio = 4102307; },
         {"<prestador><nrInscricaoMunicipal>998877</nrInscricaoMunicipal><cnpj>12345678000195</cnpj>"
          "<idEntidade>23</idEntidade></prestador><nrNfse>501</nrNfse>"}},
        {P::proEL, {}, {"<identificacaoPrestador>12345678000195</identificacaoPrestador><numeroNfse>501</numeroNfse>"}},
        {P::proEgoverneISS, [](TNFSeG& g) { g.ChaveAcessoPrefeitura = "K"; },
         {"<rgm:ChaveAutenticacao>K</rgm:ChaveAutenticacao><rgm:Homologacao>false</rgm:Homologacao>"}},
        {P::proNFSeBrasil, {}, {"<Pedido><InfPedidoCancelamento Id=\"C1\">12</InfPedidoCancelamento></Pedido>"}},
        {P::proCONAM, [](TNFSeG& g) { g.ValorNota = Moeda::parse(u"12.50"); },
         {"<Sdt_cancelanfe xmlns=\"NFe\"><Login>", "<ValorNota>12.5</ValorNota>", "<PodeCancelarGuia>S</PodeCancelarGuia>"}},
        {P::proCONAM, [](TNFSeG& g) { g.ValorNota = Moeda(100); }, {"<ValorNota>100</ValorNota>"}},
        {P::proGoverna, [](TNFSeG& g) { g.CodMunicipio = 3104007; }, {"<LoteCancelamento><CodCadBic>998877</CodCadBic>"
                                                                      "<VrsArq>4</VrsArq>"}},
        {P::proSP, [](TNFSeG& g) { g.AssinaturaCan = "YXNz"; },
         {"<Cabecalho xmlns=\"\"><CPFCNPJRemetente><CNPJ>12345678000195</CNPJ></CPFCNPJRemetente>"
          "<transacao>false</transacao></Cabecalho><Detalhe xmlns=\"\"><ChaveNFe><InscricaoPrestador>998877",
          "<AssinaturaCancelamento>YXNz</AssinaturaCancelamento></Detalhe>"}},
        {P::proSMARAPD, [](TNFSeG& g) { g.MotivoCanc = "a < b & c"; },
         {"<nfd><inscricaomunicipalemissor>998877</inscricaomunicipalemissor><numeronf>501</numeronf>"
          "<motivocancelamento>a &lt; b &amp; c</motivocancelamento><datacancelamento>"}},
        {P::proIPM, {}, {"<solicitacao_cancelamento><prestador><cpfcnpj>12345678000195</cpfcnpj><cidade>7107</cidade>",
                         "<observacao>Erro na emissao</observacao>"}},
        {P::proGiap, {}, {"<cancelaNota><numeroNota>501</numeroNota><codigoMotivo>1</codigoMotivo></cancelaNota>"}},
        {P::proAssessorPublico, {},
         {"<Nfse.Execute xmlns=\"nfse\"><Operacao>2</Operacao>",
          "<Webxml>&lt;NFSE&gt;&lt;IDENTIFICACAO&gt;&lt;INSCRICAO&gt;998877&lt;/INSCRICAO&gt;"}},
        {P::proWebFisco, [](TNFSeG& g) {
             // This layout writes the user as a number, so 000123 is expected as 123 without its
             // leading zeros.
             g.UserWeb = "000123";
             g.SenhaWeb = "654321";
         },
         {"<usuario xsi:type=\"xsd:string\">123</usuario><pass xsi:type=\"xsd:string\">654321</pass>"}},
        {P::proGeisWeb, {}, {"<CnpjCpf>12345678000195</CnpjCpf><Cancela><CnpjCpfPrestador>"}},
    };
    for (const auto& c : casos) {
        const QString xml = cancela(c.provedor, c.ajusta);
        // The rows have no label, so the provider's name stands in. CONAM has two rows, and the
        // missing text tells which of them failed.
        const std::string nome = pnfsConversao::ProvedorToStr(c.provedor).toStdString();
        for (const char* s : c.contem)
            EXPECT_TRUE(xml.contains(QString::fromUtf8(s))) << nome << ": " << s << "\n" << xml.toStdString();
        EXPECT_TRUE(teste::bemFormado(kEnvelope + xml + QStringLiteral("</e>"))) << nome;
    }
    // The other common values are all set, so the empty result comes from Notas, which preenche
    // leaves out.
    TNFSeG sig;
    preenche(sig, P::proSigIss);
    EXPECT_TRUE(sig.Gera_DadosMsgCancelarNFSe().isEmpty()) << "SigISS without its note: nothing";
    TNFSeG web;
    preenche(web, P::proWebFisco);
    web.SenhaWeb = "abc";
    // The text is not needed; the call is made because the alerts are read after it.
    web.Gera_DadosMsgCancelarNFSe();
    EXPECT_TRUE(web.PossuiAlertas()) << "a password that is no number is refused";
}

// Every provider: with credentials, reasons and identifiers full of markup characters, the data part
// stays well-formed (the values escaped in their context).
TEST(NFSeLegadoCancelamento, EveryProviderEscapesWhatItWrites)
{
    // Holds the five characters XML has entities for. Both kinds of quote matter because some
    // values, such as IdCanc, are written inside attributes.
    const QString marcas = QStringLiteral("a&b<c>d\"e'f");
    // The cast relies on the provider enumerators running from 0 to kTotalProvedores - 1 without
    // gaps. A provider that returns nothing passes too, as an empty envelope is well-formed.
    for (int i = 0; i < kTotalProvedores; ++i) {
        const auto provedor = static_cast<P>(i);
        const QString xml = cancela(provedor, [&](TNFSeG& g) {
            // The prefixes become part of tag names, so they stay plain and match the ones
            // kEnvelope declares.
            g.Prefixo3 = "ns3:";
            g.Prefixo4 = "ns4:";
            g.IdCanc = marcas;
            g.MotivoCanc = marcas;
            g.UserWeb = marcas;
            g.SenhaWeb = marcas;
            g.ChaveAcessoPrefeitura = marcas;
            g.IM = marcas;
            g.NumeroNFSe = marcas;
            g.NumeroRps = marcas;
            g.Key = marcas;
            g.Auth = marcas;
            g.RequestId = marcas;
            g.AssinaturaCan = marcas;
            g.VersaoDados = marcas;
        });
        // Asks for well-formedness alone: a layout may leave a value out or raise an alert for it,
        // but may not let it break the markup.
        EXPECT_TRUE(teste::bemFormado(kEnvelope + xml + QStringLiteral("</e>")))
            << pnfsConversao::ProvedorToStr(provedor).toStdString() << "\n" << xml.toStdString();
    }
}

// Checks the setters and the entity lookup first, then the lot identifier that generating the
// request leaves behind.
TEST(NFSeLegadoCancelamento, FrameAttributesAndSetters)
{
    TNFSeG g;
    g.SetCNPJ("12.345.678/0001-95");
    EXPECT_EQ(g.CNPJ(), "12345678000195");
    // Without a digit in the input the stored value is empty; no error is raised.
    g.SetCNPJTomador("sem digitos");
    EXPECT_EQ(g.CNPJTomador(), "");
    EXPECT_EQ(TNFSeG::CodMunicipioToIdEntidade(4127700), "136");
    // A city without an entity gives an empty text, not an exception, so the Equiplano case above
    // needs a city code of its own.
    EXPECT_EQ(TNFSeG::CodMunicipioToIdEntidade(3550308), "");

    // IdLote is read after the request is generated, because that is when it gets its value; the
    // text itself is dropped. The default RPS number and series repeat those of preenche.
    const auto idLote = [](P provedor, const char* lote, const char* rps = "12", const char* serie = "S1") {
        TNFSeG x;
        preenche(x, provedor);
        x.NumeroLote = QLatin1String(lote);
        x.NumeroRps = QLatin1String(rps);
        x.SerieRps = QLatin1String(serie);
        x.Gera_DadosMsgCancelarNFSe();
        return x.IdLote();
    };
    EXPECT_EQ(idLote(P::proIssDSF, "7"), "lote7");
    // Lote, then the CNPJ 12345678000195, the registration 998877 and the lot 7, run together
    // without separators.
    EXPECT_EQ(idLote(P::proWebISS, "7"), "Lote123456780001959988777");
    EXPECT_EQ(idLote(P::proAbaco, "7"), "7");
    EXPECT_EQ(idLote(P::proSaatri, "7"), "Lote_7_12345678000195");
    // A lot that is no number still gives an identifier, ending in fifteen zeros and a 1.
    EXPECT_TRUE(idLote(P::ProTecnos, "x").endsWith("0000000000000001"));
    // The RPS number loses its hyphen, becomes 12, is filled with zeros on the left and is
    // followed by the series, fifteen characters in all. The next case has sixteen digits, already
    // longer than that.
    EXPECT_EQ(idLote(P::proEL, "7", "1-2", "A"), "00000000000012A");
    EXPECT_EQ(idLote(P::proEL, "7", "1234567890123456", "A"), "1234567890123456A") << "kept whole, never cut";
}

} // namespace
