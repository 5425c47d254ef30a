// The WebFisco record: its 129 fixed slots, the login of each environment, and what it refuses.
#include "fiscal/nfse-legacy/pnfsNFSeW_WebFisco.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

using teste::Escrita;

// The record uses xsi:type and may use ns1 without declaring either. The xsd in "xsd:string" needs
// no declaration to parse, because it stands inside an attribute value.
const QString kEnvelope = QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:ns1=\"urn:w\"");

// The provider's town and the town of incidence are equal here, which is what makes loc a typed
// 0000. The password is all digits because this layout refuses any other.
TNFSe nota()
{
    TNFSe n = teste::notaAbrasf();
    n.Prestador.Usuario = 123456;
    n.Prestador.Senha = "654321";
    n.Tomador.Endereco.Bairro = "Centro";
    n.Tomador.Endereco.xMunicipio = "Sao Paulo";
    n.Tomador.Endereco.CEP = "01001000"; // this layout takes the code as stored
    n.PrestadorServico.Endereco.CodigoMunicipio = "3550308";
    n.Servico.MunicipioIncidencia = 3550308;
    auto& i = n.Servico.ItemServico.New();
    i.Descricao = "Revisao";
    i.ValorUnitario = Moeda::parse(u"100.5");
    return n;
}

// The test account is filled in for both environments, but its values are expected in the document
// only under taHomologacao.
Escrita escreve(TNFSe& n, TZUDaTipoAmbiente ambiente = TZUDaTipoAmbiente::taProducao, const QString& prefixo = {})
{
    return teste::escreve(n, P::proWebFisco, [&](TNFSeWClass& c) {
        c.Ambiente = ambiente;
        c.Prefixo4 = prefixo;
        // The cast holds only because proWebFisco is passed above; with another provider the
        // writer would be a different class and the access undefined.
        auto& w = static_cast<TNFSeW_WebFisco&>(c);
        w.ContaTeste = {QStringLiteral("000111"), QStringLiteral("000222"), QStringLiteral("11.111.111/0001-11"),
                        QStringLiteral("22.222.222/0001-22"), QStringLiteral("999999")};
    });
}

// Lists the names of the record's slots in order, without their prefix. A parse error also ends
// the loop, so a broken document gives a short list and fails the size checks.
QStringList filhos(const QString& xml)
{
    QXmlStreamReader r(QStringLiteral("<e %1>").arg(kEnvelope) + xml + QStringLiteral("</e>"));
    QStringList nomes;
    int nivel = 0;
    while (!r.atEnd()) {
        r.readNext();
        // The level rises only on a start tag, thanks to the short circuit. The wrapper is level
        // 1, EnvNfe level 2 and the slots level 3, so anything nested deeper is not counted.
        if (r.isStartElement() && ++nivel == 3)
            nomes << r.name().toString();
        if (r.isEndElement())
            --nivel;
    }
    return nomes;
}

TEST(NFSeLegadoWebFisco, PlainRecordPassesWithEveryFixedSlot)
{
    TNFSe n = nota();
    const Escrita e = escreve(n);
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    const QStringList nomes = filhos(e.xml);
    // ASSERT rather than EXPECT: the checks below address slots by position and call last(), which
    // must not run on an empty list.
    ASSERT_EQ(nomes.size(), 129);
    EXPECT_EQ(nomes.mid(0, 6).join(','), "usuario,pass,prf,usr,ctr,cnpj");
    EXPECT_EQ(nomes.mid(19, 3).join(','), "f1n,f1d,f1v");
    EXPECT_EQ(nomes.mid(46, 3).join(','), "loc,ret,txt");
    EXPECT_EQ(nomes.last(), "itemsav5");
    // Slots without a value are still written, typed and empty, because the layout is positional.
    // That includes pass, whose value is deliberately absent.
    for (const char* s : {"<EnvNfe><usuario xsi:type=\"xsd:string\">123456</usuario>",
                          "<pass xsi:type=\"xsd:string\"></pass><prf xsi:type=\"xsd:string\"></prf>",
                          "<usr xsi:type=\"xsd:string\">12.345.678/0001-95</usr>",
                          "<dat xsi:type=\"xsd:string\">05/03/2024</dat>",
                          "<val1 xsi:type=\"xsd:string\">100.50</val1>",
                          "<loc xsi:type=\"xsd:string\">0000</loc><ret xsi:type=\"xsd:string\">NAO</ret>",
                          "<f1n xsi:type=\"xsd:string\"></f1n>", "<ssdtini xsi:type=\"xsd:string\"></ssdtini>"})
        EXPECT_TRUE(e.xml.contains(QLatin1String(s))) << s;
    EXPECT_FALSE(e.xml.contains("654321")) << "the password stays out of the document";
}

TEST(NFSeLegadoWebFisco, Forms)
{
    const teste::Caso casos[] = {
        {"another town: its code, untyped", [](TNFSe& n) { n.Servico.MunicipioIncidencia = 3509502; },
         {"<loc>3550308</loc>"}, {}},
        {"withheld: SIM untyped", [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; },
         {"<ret>SIM</ret>"}, {}},
        {"Simples Nacional",
         [](TNFSe& n) {
             // The start date is left unset in this case, so it prints as day zero, 30/12/1899;
             // without Simples Nacional the same slot is empty.
             n.OptanteSimplesNacional = TnfseSimNao::snSim;
             n.Prestador.ValorReceitaBruta = Moeda(1000);
         },
         {"<sssrecbr xsi:type=\"xsd:string\">1000.00</sssrecbr>", "<ssdtini xsi:type=\"xsd:string\">30/12/1899"},
         {}},
    };
    for (const auto& c : casos) {
        TNFSe n = nota();
        c.prepara(n);
        teste::confere(escreve(n), c.nome, c.contem, c.naoContem, kEnvelope);
    }
    // This variable hides the namespace of the same name for ordinary use, but a name before :: is
    // looked up among namespaces and types only, so teste::bemFormado below still resolves.
    TNFSe teste = nota();
    const Escrita t = escreve(teste, TZUDaTipoAmbiente::taHomologacao, QStringLiteral("ns1:"));
    // In the test environment the login comes from ContaTeste: 000222 is written as the number
    // 222, and prf, empty in production, holds a zeroed CNPJ. The prefix goes on the slots as well
    // as on the root.
    for (const char* s : {"<ns1:EnvNfe><ns1:usuario xsi:type=\"xsd:string\">222</ns1:usuario>",
                          "<ns1:pass xsi:type=\"xsd:string\"></ns1:pass>",
                          "<ns1:prf xsi:type=\"xsd:string\">00.000.000/0000-00</ns1:prf>",
                          "<ns1:usr xsi:type=\"xsd:string\">22.222.222/0001-22</ns1:usr>"})
        EXPECT_TRUE(t.xml.contains(QLatin1String(s))) << s << "\n" << t.xml.toStdString();
    EXPECT_FALSE(t.xml.contains("999999")) << "nor the test password";
    EXPECT_TRUE(teste::bemFormado(QStringLiteral("<e %1>").arg(kEnvelope) + t.xml + QStringLiteral("</e>")));
}

TEST(NFSeLegadoWebFisco, RefusesWhatTheTownCannotTake)
{
    TNFSe n = nota();
    // The password is checked although it is never written, so the refusal has to show in the
    // alerts.
    n.Prestador.Senha = "abc123";
    const Escrita e = escreve(n);
    EXPECT_FALSE(e.ok) << "a password that is no number is refused, not sent as 0";
    EXPECT_TRUE(e.alertas.join('\n').contains(QString::fromUtf8("Conteúdo inválido")));

    TNFSe semItens = nota();
    semItens.Servico.ItemServico.Clear();
    const Escrita s = escreve(semItens);
    EXPECT_FALSE(s.ok);
    // Refusal does not cut the output short: without items the slots are still all there, and only
    // the alert marks the record as bad.
    EXPECT_EQ(filhos(s.xml).size(), 129) << "the record is still written whole";
}

} // namespace
