// The send-batch request data: the LoteRps batches of the ABRASF kind and the own layouts' batches.
#include "fiscal/nfse-legacy/pnfsNFSeG.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

// The generators paste this note list into the batch unchanged, so an expected string can be built
// by concatenating kRps between the opening and closing tags.
const QString kRps = QStringLiteral("<Rps><Numero>12</Numero></Rps>");
// A batch is a fragment: it may use the ns3 and ns4 prefixes without declaring them and may have
// several siblings at its top, as the proAgili one does. This opening tag, closed with </e> by the
// checks, gives the parser one root and both declarations.
const QString kEnvelope = QStringLiteral("<e xmlns:ns3=\"urn:3\" xmlns:ns4=\"urn:4\">");

// Builds a request from fixed values, lets the case change them, then generates the batch. The
// order matters: ajusta runs last before the generation, so it can override what was set here,
// including the version derived from the provider. A caller that passes saida keeps the object and
// can look at its alerts and generator state afterwards.
QString lote(P provedor, const std::function<void(TNFSeG&)>& ajusta = {}, TNFSeG* saida = nullptr)
{
    TNFSeG local;
    // Binding to the local object when saida is null keeps a single code path below; the local one
    // dies with the call, so only a passed object can be inspected.
    TNFSeG& g = saida ? *saida : local;
    g.Provedor = provedor;
    // Version 2 providers get another batch shape, for example the CpfCnpj group, so the version
    // has to follow the provider instead of keeping one value for the whole table.
    g.VersaoNFSe = pnfsConversao::ProvedorToVersaoNFSe(provedor);
    g.Identificador = "Id";
    g.SetCNPJ("12345678000195");
    g.IM = "998877";
    g.NumeroLote = "7";
    g.QtdeNotas = 1;
    g.Notas = kRps;
    g.RazaoSocial = "Oficina Modelo de Servicos";
    g.CodMunicipio = 3550308;
    // An empty std::function tests as false; calling it would throw std::bad_function_call, and
    // table rows written with {} rely on this check.
    if (ajusta)
        ajusta(g);
    return g.Gera_DadosMsgEnviarLote();
}

TEST(NFSeLegadoLote, LoteRpsBatches)
{
    // The whole string is compared here, which fixes the order of the fields as well as their
    // content. The batch element takes Prefixo3 while its children take Prefixo4, so swapping the
    // two shows up at once.
    EXPECT_EQ(lote(P::proGINFES, [](TNFSeG& g) {
                  g.Prefixo3 = "ns3:";
                  g.Prefixo4 = "ns4:";
              }),
              QStringLiteral("<ns3:LoteRps Id=\"7\"><ns4:NumeroLote>7</ns4:NumeroLote><ns4:Cnpj>12345678000195</ns4:Cnpj>"
                             "<ns4:InscricaoMunicipal>998877</ns4:InscricaoMunicipal><ns4:QuantidadeRps>1"
                             "</ns4:QuantidadeRps><ns4:ListaRps>") +
                  kRps + QStringLiteral("</ns4:ListaRps></ns3:LoteRps>"));
    // Each row changes only what its provider treats specially. The fragments in contem must all
    // appear and those in naoContem must not; they are long enough to fix neighbouring tags. For
    // proEL, NumeroRps "12" becomes the fifteen-digit Id 000000000000012, and the fourteen-digit
    // CNPJ gives the indicator 2.
    const struct {
        const char* nome;
        P provedor;
        std::function<void(TNFSeG&)> ajusta;
        std::vector<const char*> contem;
        std::vector<const char*> naoContem;
    } casos[] = {
        {"Betha: no prefix on the batch, no registration when empty", P::proBetha,
         [](TNFSeG& g) {
             // The prefix is set on purpose: only then does its absence from the batch show that
             // this provider ignores it there.
             g.Prefixo3 = "ns3:";
             g.IM.clear();
         },
         {"<LoteRps Id=\"7\"><NumeroLote>7</NumeroLote><Cnpj>"}, {"InscricaoMunicipal", "ns3:"}},
        {"version 2: the CpfCnpj group, the version", P::proWebISSv2, [](TNFSeG& g) { g.VersaoDados = "2.00"; },
         {"<LoteRps Id=\"Lote123456780001959988777\" versao=\"2.00\">", "<CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"},
         {}},
        {"Coplan: version before the identifier", P::proCoplan, [](TNFSeG& g) { g.VersaoDados = "2.01"; },
         {"<LoteRps versao=\"2.01\" Id=\"7\">"}, {}},
        {"Siap Sistemas: a Cnpj group, no identifier", P::proSiapSistemas, {},
         {"<LoteRps><NumeroLote>7</NumeroLote><Cnpj><Cnpj>12345678000195</Cnpj></Cnpj>"}, {}},
        {"Adm", P::proAdm,
         [](TNFSeG& g) {
             // These values go into elements that proAdm adds to the batch. The same row expects
             // the CNPJ with its punctuation, 12.345.678/0001-95, although it was given as bare
             // digits.
             g.Key = "chave-1";
             g.Auth = "auth-12";
             g.RequestId = "req-123";
             g.Resposta = 1;
         },
         {"<Cnpj>12.345.678/0001-95</Cnpj>", "<RequestId>req-123</RequestId><QuantidadeRps>1</QuantidadeRps>"
                                              "<Resposta>1</Resposta>"},
         {}},
        {"Sigep credentials", P::proSigep,
         [](TNFSeG& g) {
             // The three credentials travel inside the batch itself for this provider, each under
             // its own tag, with the access key written as chavePrivada.
             g.UserWeb = "u";
             g.SenhaWeb = "senha-longa";
             g.ChaveAcessoPrefeitura = "chave";
         },
         {"<credenciais><usuario>u</usuario><senha>senha-longa</senha><chavePrivada>chave</chavePrivada></credenciais>"},
         {}},
        {"Elotech requester", P::proElotech, [](TNFSeG& g) { g.SenhaWeb = "s"; },
         {"<IdentificacaoRequerente><CpfCnpj>", "<Homologa>false</Homologa></IdentificacaoRequerente><LoteRps>"}, {}},
        {"Joinville: the issuer's group", P::proISSJoinville, [](TNFSeG& g) { g.IM.clear(); },
         {"<Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj></Prestador><QuantidadeRps>"}, {"InscricaoMunicipal"}},
        {"Giss: the registration even empty", P::proGiss, [](TNFSeG& g) { g.IM.clear(); },
         {"<Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal/></Prestador>"}, {}},
        {"Agili 1.00: three siblings", P::proAgili, [](TNFSeG& g) { g.SetCNPJPrefeitura("11.222.333/0001-44"); },
         {"<UnidadeGestora>11222333000144</UnidadeGestora><LoteRps><NumeroLote>7</NumeroLote><IdentificacaoPrestador>",
          "</LoteRps><Versao>1.00</Versao>"},
         {}},
        {"EL", P::proEL, [](TNFSeG& g) { g.NumeroRps = "12"; },
         {"<LoteRps><Id>000000000000012</Id><NumeroLote>7</NumeroLote>", "<IndicacaoCpfCnpj>2</IndicacaoCpfCnpj>",
          "<ListaRps>"},
         {}},
        {"NFSeBrasil: the municipality on the batch", P::proNFSeBrasil, {},
         {"<LoteRps codMunicipio=\"3550308\" Id=\"7\">"}, {}},
    };
    // The row's name goes into each message, because a failure inside the loop would otherwise not
    // tell which provider caused it.
    for (const auto& c : casos) {
        const QString xml = lote(c.provedor, c.ajusta);
        for (const char* s : c.contem)
            EXPECT_TRUE(xml.contains(QString::fromUtf8(s))) << c.nome << ": " << s << "\n" << xml.toStdString();
        for (const char* s : c.naoContem)
            EXPECT_FALSE(xml.contains(QString::fromUtf8(s))) << c.nome << ": " << s;
        // Fragments can match in a text whose tags do not close, so the batch is also parsed as a
        // whole inside the envelope.
        EXPECT_TRUE(teste::bemFormado(kEnvelope + xml + QStringLiteral("</e>"))) << c.nome;
    }
    // With proNenhum the returned text is empty although the generator's buffer was filled.
    // Passing the object in is what makes the second fact visible, since the result alone cannot
    // tell "not written" from "not returned".
    TNFSeG g;
    EXPECT_TRUE(lote(P::proNenhum, {}, &g).isEmpty());
    EXPECT_FALSE(g.Gerador.ArquivoFormatoXML.isEmpty()) << "the batch was written all the same";
}

// Covers the providers whose batch is not the usual LoteRps group: headers with totals, login
// blocks, numbered registers, or XML carried as escaped text inside another element, as
// proAssessorPublico does in Webxml.
TEST(NFSeLegadoLote, OwnLayoutBatches)
{
    // The rows carry no name of their own; the loop takes it from the provider. proCONAM therefore
    // appears twice under the same name, and the fragment in the message tells its rows apart.
    const struct {
        P provedor;
        std::function<void(TNFSeG&)> ajusta;
        std::vector<const char*> contem;
    } casos[] = {
        {P::proCTA, [](TNFSeG& g) { g.ChaveAcessoPrefeitura = QString(32, QLatin1Char('k')); },
         {"<Cabecalho><TokenEnvio>kkkk", "<RazaoSocialRemetente>Oficina Modelo de Servicos</RazaoSocialRemetente>",
          "<MetodoEnvio>WS</MetodoEnvio></Cabecalho><Lote Id=\"7\"><Rps>"}},
        {P::proIssDSF, {}, {"<Lote Id=\"lote7\"><Rps>"}},
        {P::proSP, [](TNFSeG& g) { g.ValorTotalServicos = Moeda(150); },
         {"<Cabecalho xmlns=\"\"><CPFCNPJRemetente><CNPJ>12345678000195</CNPJ></CPFCNPJRemetente><transacao>false",
          "<ValorTotalServicos>150</ValorTotalServicos>", "</Cabecalho><Rps>"}},
        {P::proEquiplano, [](TNFSeG& g) { g.CodMunicipio = 4104659; },
         {"<lote><nrLote>7</nrLote><qtRps>1</qtRps>", "<idEntidade>141</idEntidade></prestador><listaRps><Rps>"}},
        {P::proCONAM, [](TNFSeG& g) {
             // The ampersand and the less-than sign are there to be escaped: u&1 must come out as
             // u&amp;1 and s<2 as s&lt;2, or the login block would no longer parse.
             g.UserWeb = "u&1";
             g.SenhaWeb = "s<2";
             g.ExigibilidadeISS = TnfseExigibilidadeISS::exiISSFixo;
             g.OptanteSimples = TnfseSimNao::snNao;
         },
         {"<Login><CodigoUsuario>u&amp;1</CodigoUsuario><CodigoContribuinte>s&lt;2</CodigoContribuinte></Login>",
          "<Reg20><Rps>", "<Reg90><QtdRegNormal>1</QtdRegNormal><ValorNFS>0,00</ValorNFS>"}},
        {P::proCONAM, [](TNFSeG& g) { g.OptanteSimples = TnfseSimNao::snSim; },
         {"<TipoTrib>4</TipoTrib><DtAdeSN>30/12/1899</DtAdeSN>"}},
        {P::proInfisc, {}, {"<envioLote versao=\"1.0\"><CNPJ>12345678000195</CNPJ><dhTrans>"}},
        {P::proGoverna, [](TNFSeG& g) { g.CodMunicipio = 3104007; }, {"<LoteRps><CodCadBic>998877</CodCadBic><VrsArq>4"}},
        {P::proAssessorPublico, {},
         {"<Nfse.Execute xmlns=\"nfse\"><Operacao>1</Operacao>", "<Webxml>&lt;NFSE&gt;&lt;IDENTIFICACAO&gt;"}},
        {P::proGeisWeb, {}, {"<CnpjCpf>12345678000195</CnpjCpf><NumeroLote>7</NumeroLote><Rps>"}},
    };
    for (const auto& c : casos) {
        const QString xml = lote(c.provedor, c.ajusta);
        // The provider's own text form serves as the label in the failure messages.
        const std::string nome = pnfsConversao::ProvedorToStr(c.provedor).toStdString();
        for (const char* s : c.contem)
            EXPECT_TRUE(xml.contains(QString::fromUtf8(s))) << nome << ": " << s << "\n" << xml.toStdString();
        EXPECT_TRUE(teste::bemFormado(kEnvelope + xml + QStringLiteral("</e>"))) << nome;
    }
    // proSMARAPD puts nothing around the notes, so the batch equals the note list exactly.
    EXPECT_EQ(lote(P::proSMARAPD), kRps);
    TNFSeG plain;
    // The generator records alerts on the object, so the object is kept and searched. The
    // 32-character key matches the one in the table above; the check itself looks only at alerts
    // that name RazaoSocialRemetente.
    lote(P::proCTA, [](TNFSeG& g) { g.ChaveAcessoPrefeitura = QString(32, QLatin1Char('k')); }, &plain);
    EXPECT_TRUE(plain.Gerador.ListaDeAlertas.filter("RazaoSocialRemetente").isEmpty()) << "a real company name fits";
}

// Puts markup characters into the free-text fields for each provider in turn and parses the
// result. It asks only for well-formed output, so a provider that returns nothing passes too: the
// envelope around an empty text is still a valid document.
TEST(NFSeLegadoLote, EveryProviderEscapesWhatItWrites)
{
    // Holds the five characters XML has predefined entities for, with letters between them so that
    // none can merge with its neighbour into something valid.
    const QString marcas = QStringLiteral("a&b<c>d\"e'f");
    // The cast relies on the provider enumeration running without gaps from 0 to kTotalProvedores
    // - 1. A provider added within that range is covered here without touching the test.
    for (int i = 0; i < kTotalProvedores; ++i) {
        const auto provedor = static_cast<P>(i);
        const QString xml = lote(provedor, [&](TNFSeG& g) {
            // The prefixes stay real ones, since they become part of tag names; they must match
            // those kEnvelope declares or the parser would reject the batch for an unrelated
            // reason.
            g.Prefixo3 = "ns3:";
            g.Prefixo4 = "ns4:";
            g.NumeroLote = marcas;
            g.IM = marcas;
            g.UserWeb = marcas;
            g.SenhaWeb = marcas;
            g.ChaveAcessoPrefeitura = marcas;
            g.RazaoSocial = marcas;
            g.VersaoXML = marcas;
            g.VersaoDados = marcas;
            g.Key = marcas;
            g.Auth = marcas;
            g.RequestId = marcas;
        });
        EXPECT_TRUE(teste::bemFormado(kEnvelope + xml + QStringLiteral("</e>")))
            << pnfsConversao::ProvedorToStr(provedor).toStdString() << "\n" << xml.toStdString();
        // A second request serves the generate, open-session and close-session texts. It is filled
        // directly and not through lote(), so fields such as the CNPJ and the company name stay at
        // their defaults.
        TNFSeG outros;
        outros.Provedor = provedor;
        outros.Prefixo3 = "ns3:";
        outros.Prefixo4 = "ns4:";
        // Going through pointers changes the members themselves; iterating over the values would
        // change only copies. HashIdent is in the list because closing a session writes it.
        for (QString* v : {&outros.NumeroLote, &outros.IM, &outros.UserWeb, &outros.SenhaWeb,
                           &outros.ChaveAcessoPrefeitura, &outros.HashIdent, &outros.VersaoDados})
            *v = marcas;
        // The notes are markup by contract and are pasted as they are, so they must hold valid XML
        // here and not the special characters.
        outros.Notas = kRps;
        // The three texts are generated before the loop body runs. An empty one passes, as it does
        // for the batch above.
        for (const QString& x : {outros.Gera_DadosMsgGerarNFSe(), outros.Gera_DadosMsgAbrirSessao(),
                                 outros.Gera_DadosMsgFecharSessao()})
            EXPECT_TRUE(teste::bemFormado(kEnvelope + x + QStringLiteral("</e>")))
                << pnfsConversao::ProvedorToStr(provedor).toStdString() << "\n" << x.toStdString();
    }
}

} // namespace

namespace {

// Covers the requests beside the ordinary batch. Many providers have no such operation, and the
// generator answers that with an empty text.
TEST(NFSeLegadoGerar, GenerateSynchronousSubstitutionAndSessions)
{
    // Differs from lote() in leaving VersaoNFSe at its default, so the results below depend on the
    // provider and not on a version derived from it.
    const auto gerar = [](P provedor, const QString& notas = kRps) {
        TNFSeG g;
        g.Provedor = provedor;
        g.Identificador = "Id";
        g.VersaoDados = "2.00";
        g.SetCNPJ("12345678000195");
        g.IM = "998877";
        g.NumeroLote = "7";
        g.QtdeNotas = 1;
        g.Notas = notas;
        return g.Gera_DadosMsgGerarNFSe();
    };
    // Three outcomes are possible here: nothing for a provider without the operation, the bare
    // note, or a complete batch around it.
    EXPECT_TRUE(gerar(P::proGINFES).isEmpty());
    EXPECT_EQ(gerar(P::proWebISSv2), kRps);
    EXPECT_EQ(gerar(P::proAgiliv2), kRps);
    EXPECT_EQ(gerar(P::proBHISS), QStringLiteral("<LoteRps Id=\"7\" versao=\"2.00\"><NumeroLote>7</NumeroLote>"
                                                 "<Cnpj>12345678000195</Cnpj><InscricaoMunicipal>998877"
                                                 "</InscricaoMunicipal><QuantidadeRps>1</QuantidadeRps><ListaRps>") +
                                      kRps + QStringLiteral("</ListaRps></LoteRps>"));
    // The identifier is the word Lote followed by the CNPJ, the registration and the batch number:
    // Lote + 12345678000195 + 998877 + 7.
    EXPECT_TRUE(gerar(P::proWebISS).startsWith("<LoteRps Id=\"Lote123456780001959988777\"><NumeroLote>"))
        << "no version attribute for WebISS";
    // Siap Sistemas: only the first RPS becomes the batch, found by its markup, not by a text a description holds.
    const QString dois = QStringLiteral("<Rps><InfDeclaracao><Discriminacao>&lt;Rps&gt;Servico&lt;/Rps&gt;</Discriminacao>"
                                        "<Servico/></InfDeclaracao></Rps><Rps><InfDeclaracao/></Rps>");
    // The first Rps element is renamed to LoteRps, the escaped Rps inside the description stays,
    // and the second Rps follows untouched. Replacing the text everywhere, or matching unescaped
    // content, would break one of these three.
    EXPECT_EQ(gerar(P::proSiapSistemas, dois),
              QStringLiteral("<LoteRps><InfDeclaracao><Discriminacao>&lt;Rps&gt;Servico&lt;/Rps&gt;</Discriminacao>"
                             "<Servico/></InfDeclaracao></LoteRps><Rps><InfDeclaracao/></Rps>"));

    // The synchronous request must be the same text as the ordinary batch, so lote() supplies the
    // expected side. The lambda repeats its values by hand; a field changed in one place has to be
    // changed in the other.
    EXPECT_EQ(lote(P::proWebISSv2), [] {
        TNFSeG g;
        g.Provedor = P::proWebISSv2;
        g.VersaoNFSe = TVersaoNFSe::ve200;
        g.Identificador = "Id";
        g.SetCNPJ("12345678000195");
        g.IM = "998877";
        g.NumeroLote = "7";
        g.QtdeNotas = 1;
        g.Notas = kRps;
        g.RazaoSocial = "Oficina Modelo de Servicos";
        g.CodMunicipio = 3550308;
        return g.Gera_DadosMsgEnviarSincrono();
    }());
    // Having no synchronous request gives an empty text, even though the same provider does build
    // a batch for the generate operation.
    TNFSeG webiss;
    webiss.Provedor = P::proWebISS;
    EXPECT_TRUE(webiss.Gera_DadosMsgEnviarSincrono().isEmpty());
    TNFSeG nenhum;
    EXPECT_TRUE(nenhum.Gera_DadosMsgSubstituirNFSe().isEmpty());

    // The password holds an ampersand, so the comparison covers its escaping along with the order
    // of the two fields.
    TNFSeG abre;
    abre.Provedor = P::proEL;
    abre.SetCNPJ("12345678000195");
    abre.SenhaWeb = "s&nha";
    EXPECT_EQ(abre.Gera_DadosMsgAbrirSessao(),
              "<autenticarContribuinte><identificacaoPrestador>12345678000195</identificacaoPrestador>"
              "<senha>s&amp;nha</senha></autenticarContribuinte>");
    // No session was opened, so the identifier is empty. The element is still written, in its
    // self-closing form, and the omission is reported as an alert instead of stopping the
    // generation.
    TNFSeG fecha;
    fecha.Provedor = P::proEL;
    EXPECT_EQ(fecha.Gera_DadosMsgFecharSessao(), "<finalizarSessao><hashIdentificador/></finalizarSessao>");
    EXPECT_TRUE(fecha.PossuiAlertas()) << "an empty session id is named";
    // A provider without sessions gives an empty text, which lets a caller decide from the result
    // whether there is anything to send.
    TNFSeG outro;
    outro.Provedor = P::proWebISSv2;
    EXPECT_TRUE(outro.Gera_DadosMsgAbrirSessao().isEmpty());
}

} // namespace
