// The ABRASF version 1 RPS writer and reader: a hand-written golden from the layout's element tables,
// the occurrence switches, the alerts, a write-read round trip and the reader's alternative names,
// nestings and second pass.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"
#include "platform/ini/IniFile.h"
#include "platform/xml/XmlDocument.h"

#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::FakeServidorMunicipal;

// A concrete city provider is needed so that the writer and reader have an IZUDaNFSeXProvider to
// take their settings from. It inherits the constructors and changes one thing, the web service
// client.
class Cidade : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    // Returns null for every method. That is enough here because the tests only build and parse
    // text; a test that sends something needs a real client in its place.
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo) override { return nullptr; }
};

class Componente : public TZUDaNFSeX {
protected:
    // Makes the component work with Cidade, so the provider that Ambiente::provedor() hands out is
    // the one without a client.
    std::shared_ptr<IZUDaNFSeXProvider> CriarProvider() override { return TZUDaNFSeXProvider::Criar<Cidade>(this); }
};

// The real version 1 writer with a hook, so that a test case can change occurrence switches
// without a class of its own for each combination.
class Layout : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    // Must be assigned after construction and before the writer runs. An empty function means the
    // layout keeps its own settings.
    std::function<void(Layout&)> ajuste;
    void Configuracao() override
    {
        // The base goes first so that the hook has the last word. In the opposite order, any
        // switch the base sets would overwrite the value a case asked for.
        TNFSeW_ABRASFv1::Configuracao();
        if (ajuste)
            ajuste(*this);
    }
};

// Parses amounts from text, so expected values such as 93.5 or 0.05 don't pass through a binary
// double before they are compared.
Decimal dec(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }

// The smallest record that the golden test expects to be written without an alert. The golden text
// also depends on what is left unset here: Tipo, NaturezaOperacao, Status and the yes/no fields
// come out with the record's defaults. Changing a value here means changing kGolden too, and it
// shifts the cases that build on this record.
TNFSe minimo()
{
    TNFSe n;
    n.IdentificacaoRps.Numero = QStringLiteral("12");
    n.IdentificacaoRps.Serie = QStringLiteral("A");
    n.DataEmissao = QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9));
    n.Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("11222333000181");
    n.Servico.Valores.ValorServicos = dec("100");
    // Given without a dot; the writer formats it, so 0107 appears as 01.07 in the golden text.
    n.Servico.ItemListaServico = QStringLiteral("0107");
    n.Servico.Discriminacao = QStringLiteral("Manutencao");
    n.Servico.CodigoMunicipio = QStringLiteral("3106200");
    return n;
}

// One complete setup per test or case: a temporary folder, a fake city server and a configured
// component. Members are destroyed in reverse order of declaration, so the component goes before
// the server and folder it was configured with; keep that order when adding members.
struct Ambiente {
    QTemporaryDir pasta;
    FakeServidorMunicipal servidor;
    Componente nfse;
    Ambiente()
    {
        TConfiguracoesNFSe& c = nfse.Configuracoes();
        c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
        // The table entry and the code selected below must name the same municipality, 3106200.
        // The table is handed over first, then the code is set.
        servidor.configurar(nfse, servidor.tabelaMunicipio(3106200, QStringLiteral("Belo Horizonte"), QStringLiteral("MG"),
                                                            QStringLiteral("Ginfes")));
        c.Geral().SetCodigoMunicipio(3106200);
    }
    // Dereferences without a check, so it relies on the constructor having selected the
    // municipality. The reference is valid only as long as this Ambiente lives.
    IZUDaNFSeXProvider& provedor() { return *nfse.Provider(); }
    struct Saida {
        QString xml;
        QStringList alertas;
    };
    // Takes the record by non-const reference because writing changes it: the golden test finds
    // the generated Id in the record afterwards. The results are returned as values, since the
    // writer is local and ends with the call.
    Saida escrever(TNFSe& n, const std::function<void(Layout&)>& ajuste = {})
    {
        Layout w(n, provedor());
        w.ajuste = ajuste;
        w.GerarXml();
        return {QString::fromUtf8(w.Document().toXml()), w.ListaDeAlertas()};
    }
    // Reads into a fresh record, so a value found there comes from the text, the reader's own
    // derivations or the record's defaults, and not from the record that was written.
    TNFSe ler(const QString& xml)
    {
        TNFSe n;
        TNFSeR_ABRASFv1 r(n, provedor());
        r.Arquivo = xml;
        r.LerXml();
        return n;
    }
};

// Follows a slash-separated path below InfRps and keeps two outcomes apart: nullopt when an
// element on the path is absent, an empty string when it exists without text. The occurrence cases
// depend on that difference, since "left out" and "written empty" are separate rules.
std::optional<QString> em(const QString& xml, const QString& caminho)
{
    const XmlDocument d = XmlDocument::parse(xml);
    XmlNode n = d.root().childByLocalName(QStringLiteral("InfRps"));
    for (const QString& p : caminho.split(QLatin1Char('/'))) {
        n = n.childByLocalName(p);
        if (!n)
            return std::nullopt;
    }
    return n.text();
}

// Lists the names of the child elements in document order as one string. A single comparison then
// proves order, presence and the absence of extra elements. Unlike em, it does not stop at a
// missing step, so pass a path that exists.
QString filhos(const QString& xml, const QString& caminho)
{
    const XmlDocument d = XmlDocument::parse(xml);
    XmlNode n = d.root().childByLocalName(QStringLiteral("InfRps"));
    for (const QString& p : caminho.split(QLatin1Char('/')))
        n = n.childByLocalName(p);
    QStringList l;
    for (const XmlNode& c : n.childElements())
        l << c.localName();
    return l.join(QLatin1Char(' '));
}

// Written by hand from the layout's element order.
const char* const kGolden =
    "<Rps xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"><InfRps Id=\"Rps_12A\">"
    "<IdentificacaoRps><Numero>12</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
    "<DataEmissao>2025-03-05T14:07:09</DataEmissao><NaturezaOperacao>1</NaturezaOperacao>"
    "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivadorCultural>2</IncentivadorCultural>"
    "<Status>1</Status>"
    "<Servico><Valores><ValorServicos>100.00</ValorServicos><IssRetido>2</IssRetido></Valores>"
    "<ItemListaServico>01.07</ItemListaServico><Discriminacao>Manutencao</Discriminacao>"
    "<CodigoMunicipio>3106200</CodigoMunicipio></Servico>"
    "<Prestador><Cnpj>11222333000181</Cnpj></Prestador>"
    "</InfRps></Rps>";

// Two parts. The bare record must match the golden text character by character; then a filled
// record is written and read back, and the expected values include those the reader derives or
// normalises, so the result is deliberately not identical to the input.
TEST(RpsABRASFv1, GoldenERoundTrip)
{
    Ambiente a;
    TNFSe n = minimo();
    const Ambiente::Saida s = a.escrever(n);
    EXPECT_EQ(s.xml, QString::fromUtf8(kGolden));
    EXPECT_TRUE(s.alertas.isEmpty()) << s.alertas.join(QLatin1Char('\n')).toStdString();
    // The Id is stored in the record as a side effect of writing, built from number 12 and series
    // A.
    EXPECT_EQ(n.InfID.ID, QStringLiteral("Rps_12A"));
    EXPECT_FALSE(n.DataEmissaoRps.isValid()); // this layout leaves the RPS date alone

    TNFSe c = minimo();
    c.Servico.Valores.ValorPis = dec("1.5");
    c.Servico.Valores.ValorIss = dec("5");
    // Marks the ISS as retained while ValorIssRetido stays unset, so the reader has to derive the
    // retained amount itself.
    c.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
    // Set as the fraction 0.05 but expected back as the percentage 5.
    c.Servico.Valores.Aliquota = dec("0.05");
    // The characters < and & check escaping in both directions: as entities in the text, and as
    // the original characters once read.
    c.Servico.Discriminacao = QStringLiteral("Filtro < 5L & oleo");
    c.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("12345678909");
    c.Tomador.RazaoSocial = QStringLiteral("Ana <A>");
    c.Tomador.Endereco.Endereco = QStringLiteral("Rua Um");
    c.Tomador.Endereco.CodigoMunicipio = QStringLiteral("3106200");
    c.Tomador.Endereco.UF = QStringLiteral("MG");
    // The hyphen is dropped along the way, so 30110-000 is expected back as 30110000.
    c.Tomador.Endereco.CEP = QStringLiteral("30110-000");
    c.Intermediario.RazaoSocial = QStringLiteral("Corretora");
    c.Intermediario.Identificacao.CpfCnpj = QStringLiteral("99888777000166");
    // The work code must be present for Art to survive: a record with Art alone gets no
    // ConstrucaoCivil element at all, as a case in the next test shows.
    c.ConstrucaoCivil.CodigoObra = QStringLiteral("OB1");
    c.ConstrucaoCivil.Art = QStringLiteral("ART9");
    c.StatusRps = TStatusRPS::srCancelado;
    const QString xml = a.escrever(c).xml;
    EXPECT_TRUE(xml.contains(QStringLiteral("<Discriminacao>Filtro &lt; 5L &amp; oleo</Discriminacao>"))) << xml.toStdString();
    const TNFSe r = a.ler(xml);
    EXPECT_EQ(r.tpXML, TtpXML::txmlRPS);
    EXPECT_EQ(r.IdentificacaoRps.Numero, QStringLiteral("12"));
    EXPECT_EQ(r.DataEmissao, QDateTime(QDate(2025, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(r.NaturezaOperacao, TnfseNaturezaOperacao::no1);
    EXPECT_EQ(r.StatusRps, TStatusRPS::srCancelado);
    EXPECT_EQ(r.SituacaoNfse, TStatusNFSe::snNormal); // a cancelled RPS status changes nothing here
    EXPECT_EQ(r.Servico.Discriminacao, QStringLiteral("Filtro < 5L & oleo"));
    EXPECT_EQ(r.Servico.Valores.ValorServicos, dec("100"));
    EXPECT_EQ(r.Servico.Valores.Aliquota, dec("5"));
    EXPECT_EQ(r.Servico.Valores.ValorIss, dec("5"));
    // Not set in the input. Because IssRetido says retained, the reader fills it from ValorIss, 5,
    // and leaves ValorIss in place.
    EXPECT_EQ(r.Servico.Valores.ValorIssRetido, dec("5")); // the ISS stays where it is
    // Derived from the amounts: 100 - 1.5 PIS - 5 retained ISS = 93.5.
    EXPECT_EQ(r.Servico.Valores.ValorLiquidoNfse, dec("93.5"));
    // Not set in the input either; it comes out equal to the service's CodigoMunicipio, as a
    // number.
    EXPECT_EQ(r.Servico.MunicipioIncidencia, 3106200);
    EXPECT_EQ(r.Prestador.IdentificacaoPrestador.CpfCnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(r.Tomador.IdentificacaoTomador.CpfCnpj, QStringLiteral("12345678909"));
    EXPECT_EQ(r.Tomador.RazaoSocial, QStringLiteral("Ana <A>"));
    EXPECT_EQ(r.Tomador.Endereco.CEP, QStringLiteral("30110000"));
    EXPECT_EQ(r.Intermediario.RazaoSocial, QStringLiteral("Corretora"));
    EXPECT_EQ(r.Intermediario.Identificacao.CpfCnpj, QStringLiteral("99888777000166"));
    EXPECT_EQ(r.ConstrucaoCivil.Art, QStringLiteral("ART9"));
}

TEST(RpsABRASFv1, RegrasDeOcorrencia)
{
    using Aj = std::function<void(Layout&)>;
    using Rec = std::function<void(TNFSe&)>;
    // One row per rule. The adjustment changes the layout, the record function changes minimo(),
    // and either may be empty. For the expected value, nullopt demands that the element is absent
    // and QString() that it is present but empty. A null alert text means the alerts are not
    // checked, not that there must be none.
    struct Caso {
        const char* nome;
        Aj ajuste;
        Rec registro;
        const char* caminho;
        std::optional<QString> esperado;
        const char* alerta; // text an expected alert contains, or null
    } casos[] = {
        {"regime nenhum mesmo sob 1", [](Layout& w) { w.NrOcorrRegimeEspecialTributacao = 1; }, {},
         "RegimeEspecialTributacao", std::nullopt, nullptr},
        {"NaturezaOperacao desligada", [](Layout& w) { w.NrOcorrNaturezaOperacao = -1; }, {}, "NaturezaOperacao",
         std::nullopt, nullptr},
        {"CPF do prestador em Cnpj", {},
         [](TNFSe& n) { n.Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("12345678909"); }, "Prestador/Cnpj",
         QStringLiteral("12345678909"), "Tamanho menor que o mínimo permitido"},
        {"tomador vazio fica fora", {}, {}, "Tomador", std::nullopt, nullptr},
        {"tomador vazio pedido", [](Layout& w) { w.GerarTagTomadorMesmoVazia = true; }, {}, "Tomador", QString(), nullptr},
        {"9999999 leva o país depois da UF", {},
         [](TNFSe& n) {
             // An empty Tomador is left out of the XML, so the case has to fill something in it
             // before there is an address to look at.
             n.Tomador.RazaoSocial = QStringLiteral("A");
             n.Tomador.Endereco.CodigoMunicipio = QStringLiteral("9999999");
             n.Tomador.Endereco.UF = QStringLiteral("EX");
             // The code is written with four digits, so 249 becomes 0249.
             n.Tomador.Endereco.CodigoPais = 249;
         },
         "Tomador/Endereco/CodigoPais", QStringLiteral("0249"), nullptr},
        {"país sempre sob 1, também 0", [](Layout& w) { w.NrOcorrCodigoPaisTomador = 1; },
         [](TNFSe& n) {
             n.Tomador.RazaoSocial = QStringLiteral("A");
             // The municipality code is not 9999999 and CodigoPais stays 0, so it is the switch
             // set to 1 that forces the element out, as 0000.
             n.Tomador.Endereco.UF = QStringLiteral("MG");
         },
         "Tomador/Endereco/CodigoPais", QStringLiteral("0000"), nullptr},
        {"intermediário sem documento", {}, [](TNFSe& n) { n.Intermediario.RazaoSocial = QStringLiteral("X"); },
         "IntermediarioServico/CpfCnpj/Cpf", QString(), "ID:#1/Cpf(CPF) - Nenhum valor informado"},
        {"ART sem obra não se escreve", {}, [](TNFSe& n) { n.ConstrucaoCivil.Art = QStringLiteral("A1"); },
         "ConstrucaoCivil", std::nullopt, nullptr},
        {"ISS retido zero fica fora", {}, {}, "Servico/Valores/ValorIssRetido", std::nullopt, nullptr},
        {"emissão zero", {}, [](TNFSe& n) { n.DataEmissao = QDateTime(); }, "DataEmissao", QString(),
         "ID:#4/DataEmissao(Data e Hora de Emissão) - Nenhum valor informado"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // A new setup for each row keeps configuration and record changes from leaking into the
        // next one.
        Ambiente a;
        TNFSe n = minimo();
        if (k.registro)
            k.registro(n);
        const Ambiente::Saida s = a.escrever(n, k.ajuste);
        // The path names are plain ASCII, so Latin-1 is enough here. The whole XML is printed on
        // failure because the path alone doesn't show where an element went instead.
        EXPECT_EQ(em(s.xml, QString::fromLatin1(k.caminho)), k.esperado) << s.xml.toStdString();
        if (k.alerta) {
            // Read as UTF-8 because the alert texts have accents, as in "mínimo"; Latin-1 would
            // garble them and the search would fail. Joining the list lets the text match in
            // whichever alert carries it.
            EXPECT_TRUE(s.alertas.join(QLatin1Char('\n')).contains(QString::fromUtf8(k.alerta)))
                << s.alertas.join(QLatin1Char('\n')).toStdString();
        }
    }
    // the second place of ValorIssRetido, after ValorLiquidoNfse, 0.00 when zero
    Ambiente a;
    TNFSe n = minimo();
    // Gives ValorLiquidoNfse a value so that the element is written and the position after it can
    // be checked.
    n.Servico.Valores.ValorLiquidoNfse = dec("100");
    const QString xml = a.escrever(n, [](Layout& w) {
        // -1 switches the first place off and 1 forces the second, even for zero. With the default
        // switches a zero amount is left out, as the table above checks.
        w.NrOcorrValorISSRetido_1 = -1;
        w.NrOcorrValorISSRetido_2 = 1;
    }).xml;
    // Comparing the full list also proves that ValorIssRetido appears once, and not in both
    // places.
    EXPECT_EQ(filhos(xml, QStringLiteral("Servico/Valores")),
              QStringLiteral("ValorServicos IssRetido ValorLiquidoNfse ValorIssRetido"));
    EXPECT_EQ(em(xml, QStringLiteral("Servico/Valores/ValorIssRetido")), QStringLiteral("0.00"));
}

// Feeds hand-written XML to the reader, mostly in shapes the writer doesn't produce: other element
// names, other nestings, and amounts or document numbers that need correcting.
TEST(NFSeABRASFv1Leitor, NomesENinhos)
{
    using Conf = std::function<void(const TNFSe&)>;
    // A provider block with the document number left open as %1. Where a case places it matters:
    // inside InfNfse it stops the second pass, outside it is what the second pass has to find.
    const QString prest = QStringLiteral("<PrestadorServico><IdentificacaoPrestador><Cnpj>%1</Cnpj></IdentificacaoPrestador>"
                                         "<RazaoSocial>P &amp; F</RazaoSocial></PrestadorServico>");
    // Puts the provider inside the body, so cases built with it are read without the second pass.
    // The document number can be replaced to test its length: 11 digits stay as they are, 12 get
    // two leading zeros to reach 14, and 15 lose the last digit.
    auto corpo = [&](const QString& dentro, const QString& cnpj = QStringLiteral("11222333000181")) {
        return QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>301</Numero>%1%2</InfNfse></Nfse></CompNfse>")
            .arg(prest.arg(cnpj), dentro);
    };
    // Each row carries its own checks, since the cases look at different fields. In the row with a
    // given net value of 90, the reader recalculates 100 - 5 INSS = 95 and the given figure is
    // discarded.
    struct Caso {
        const char* nome;
        QString xml;
        Conf confere;
    } casos[] = {
        {"tcCompNfse e CancelamentoNfse",
         QStringLiteral("<Raiz><tcCompNfse><Nfse><InfNfse><Numero>5</Numero></InfNfse></Nfse><CancelamentoNfse>"
                        "<Confirmacao><Datahora>2025-03-06T08:00:00</Datahora></Confirmacao></CancelamentoNfse>"
                        "</tcCompNfse></Raiz>"),
         [](const TNFSe& n) {
             // The note sits under an extra root and a prefixed name, tcCompNfse, and must still
             // be found.
             EXPECT_EQ(n.Numero, QStringLiteral("5"));
             EXPECT_EQ(n.NfseCancelamento.DataHora, QDateTime(QDate(2025, 3, 6), QTime(8, 0)));
             // A cancellation block changes the note's status. A cancelled RPS status, by
             // contrast, leaves it normal, as the round trip test checks.
             EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
         }},
        {"IdentificacaoNfse como corpo", QStringLiteral("<CompNfse><Nfse><IdentificacaoNfse><Numero>6</Numero>"
                                                        "</IdentificacaoNfse></Nfse></CompNfse>"),
         [](const TNFSe& n) { EXPECT_EQ(n.Numero, QStringLiteral("6")); }},
        {"segunda passada fora do corpo",
         QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>7</Numero></InfNfse>") + prest.arg(QStringLiteral("11222333000181"))
             + QStringLiteral("<OutrasInformacoes>fora</OutrasInformacoes></Nfse></CompNfse>"),
         [](const TNFSe& n) {
             // Both the provider and OutrasInformacoes stand beside InfNfse, not in it, so they
             // show that the second pass reads the parent's other children. The next case has the
             // provider in the body, and there the same outside text must stay unread.
             EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, QStringLiteral("11222333000181"));
             EXPECT_EQ(n.Prestador.RazaoSocial, QStringLiteral("P & F"));
             EXPECT_EQ(n.OutrasInformacoes, QStringLiteral("fora"));
         }},
        {"sem segunda passada com o prestador no corpo",
         QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>7</Numero>") + prest.arg(QStringLiteral("11222333000181"))
             + QStringLiteral("</InfNfse><OutrasInformacoes>fora</OutrasInformacoes></Nfse></CompNfse>"),
         [](const TNFSe& n) { EXPECT_TRUE(n.OutrasInformacoes.isEmpty()); }},
        {"Cnpj de 11 fica", corpo({}, QStringLiteral("12345678909")),
         [](const TNFSe& n) { EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, QStringLiteral("12345678909")); }},
        {"Cnpj de 12 ganha zeros", corpo({}, QStringLiteral("123456789012")),
         [](const TNFSe& n) { EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, QStringLiteral("00123456789012")); }},
        {"Cnpj de 15 cortado", corpo({}, QStringLiteral("123456789012345")),
         [](const TNFSe& n) { EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, QStringLiteral("12345678901234")); }},
        {"líquido dado 90 vira o calculado",
         corpo(QStringLiteral("<Servico><Valores><ValorServicos>100.00</ValorServicos><ValorInss>5.00</ValorInss>"
                              "<ValorLiquidoNfse>90.00</ValorLiquidoNfse><IssRetido>2</IssRetido></Valores></Servico>")),
         [](const TNFSe& n) { EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, dec("95")); }},
        {"ISS retido sem ValorIssRetido",
         corpo(QStringLiteral("<Servico><Valores><ValorServicos>100.00</ValorServicos><ValorIss>50.00</ValorIss>"
                              "<IssRetido>1</IssRetido></Valores><CodigoMunicipio>3106200</CodigoMunicipio></Servico>")),
         [](const TNFSe& n) {
             // The input has ValorIss 50 and IssRetido 1 but no ValorIssRetido, so the retained
             // amount is taken from the ISS, which keeps its own value.
             EXPECT_EQ(n.Servico.Valores.ValorIssRetido, dec("50"));
             EXPECT_EQ(n.Servico.Valores.ValorIss, dec("50"));
             // This text is nowhere in the XML; the reader sets it.
             EXPECT_EQ(n.TipoRecolhimento, QStringLiteral("1 - Sim"));
         }},
        {"endereço com nomes alternativos",
         corpo(QStringLiteral("<TomadorServico><RazaoSocial>T</RazaoSocial><Endereco><EnderecoDescricao>Rua X"
                              "</EnderecoDescricao><Cidade>3106200</Cidade><Estado>MG</Estado></Endereco></TomadorServico>")),
         [](const TNFSe& n) {
             // EnderecoDescricao, Cidade and Estado are accepted in place of Endereco,
             // CodigoMunicipio and UF.
             EXPECT_EQ(n.Tomador.Endereco.Endereco, QStringLiteral("Rua X"));
             EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, QStringLiteral("3106200"));
             EXPECT_EQ(n.Tomador.Endereco.UF, QStringLiteral("MG"));
         }},
        {"RPS sem InfRps", QStringLiteral("<Rps><Outra/></Rps>"),
         [](const TNFSe& n) {
             // The kind of document is recognised from the Rps element, even without InfRps. The
             // record then simply keeps its empty number, and reading does not fail.
             EXPECT_EQ(n.tpXML, TtpXML::txmlRPS);
             EXPECT_TRUE(n.IdentificacaoRps.Numero.isEmpty());
         }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Ambiente a;
        k.confere(a.ler(k.xml));
    }
}

// Writes the INI sections one by one, checks key names that belong to this form, then reads the
// text back. The expected differences matter as much as the values that survive: the line break
// and Nif do not come back as they were.
TEST(IniABRASFv1, IdaEVoltaEDiferencas)
{
    Ambiente a;
    // The configured line break mark. It is why the description "a\nb" is expected back as "a|b"
    // and not with a real line break.
    a.provedor().ConfigGeral().QuebradeLinha = QStringLiteral("|");
    TNFSe n = minimo();
    n.Servico.CodigoServicoNacional = QStringLiteral("010701");
    n.Servico.Discriminacao = QStringLiteral("a\nb");
    n.Servico.Valores.ValorServicos = dec("2345.67");
    n.Servico.Valores.ValorIssRetido = dec("3");
    n.Tomador.RazaoSocial = QStringLiteral("Ana");
    // Set on purpose so that its absence after reading proves that the form doesn't carry it, and
    // not that the input was empty.
    n.Tomador.IdentificacaoTomador.Nif = QStringLiteral("N1");
    n.TipoRecolhimento = QStringLiteral("2 - Nao");
    // The writer gets a copy with one service item, and n stays untouched as the reference for the
    // comparisons below. The copy must outlive the writer that is built on it.
    TNFSe item = n;
    item.Servico.ItemServico.New().Descricao = QStringLiteral("x");
    Layout w(item, a.provedor());
    // A fixed clock keeps the output independent of when the test runs. It differs from the
    // record's issue date, so reading back 5 March shows that the record's date was used and not
    // the clock.
    w.Agora = [] { return QDateTime(QDate(2025, 4, 1), QTime(9, 0)); };
    platform::IniFile ini;
    // These calls fill the same ini, each adding its part. The reader below sees just what was
    // added here, so dropping a call drops its values from the checks.
    w.GerarINIIdentificacaoNFSe(ini);
    w.GerarINIIdentificacaoRps(ini);
    w.GerarINIDadosPrestador(ini);
    w.GerarINIDadosTomador(ini);
    w.GerarINIDadosServico(ini);
    w.GerarINIListaServico(ini);
    w.GerarINIValores(ini);
    // The national service code is stored under cTribNac. The following checks make sure that the
    // other key names are not written as well.
    EXPECT_EQ(ini.readString(u"Servico", u"cTribNac"), QStringLiteral("010701"));
    EXPECT_FALSE(ini.valueExists(u"Servico", u"CodigoServicoNacional"));
    EXPECT_FALSE(ini.valueExists(u"Tomador", u"AtualizaTomador"));
    EXPECT_FALSE(ini.valueExists(u"Servico", u"ResponsavelRetencao"));
    EXPECT_EQ(ini.readString(u"Valores", u"ValorServicos"), QStringLiteral("2345.67"));
    // the form has no "RegimeApuracaoSN": the record keeps its value
    TNFSe r;
    r.RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisMunicipalforaSN;
    TNFSeR_ABRASFv1 leitor(r, a.provedor());
    // Goes through the text form, so the reader parses what a saved file would hold and not the
    // object in memory.
    leitor.Arquivo = ini.toText();
    leitor.LerIni();
    EXPECT_EQ(r.IdentificacaoRps.Numero, QStringLiteral("12"));
    EXPECT_EQ(r.DataEmissao, n.DataEmissao);
    EXPECT_EQ(r.TipoRecolhimento, QStringLiteral("2 - Nao"));
    EXPECT_EQ(r.Servico.CodigoServicoNacional, QStringLiteral("010701"));
    EXPECT_EQ(r.Servico.Discriminacao, QStringLiteral("a|b"));
    EXPECT_EQ(r.Servico.Valores.ValorServicos, dec("2345.67"));
    EXPECT_EQ(r.Servico.Valores.ValorIssRetido, dec("3"));
    // The single item added to the copy comes back once; n itself has none.
    EXPECT_EQ(r.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(r.Tomador.RazaoSocial, QStringLiteral("Ana"));
    EXPECT_TRUE(r.Tomador.IdentificacaoTomador.Nif.isEmpty()); // not a key of this form
    EXPECT_EQ(r.RegimeApuracaoSN, TRegimeApuracaoSN::raFederaisMunicipalforaSN);
}

} // namespace
} // namespace kiv::fiscal::nfse
