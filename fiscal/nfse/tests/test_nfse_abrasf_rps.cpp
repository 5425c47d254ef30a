// The ABRASF version 2 RPS writer and reader: hand-written golden documents from the layout's element
// tables, the occurrence switches, the versions' differences, escaping, the alerts of missing values, a
// write-read round trip, the reader's alternative names and nestings, and an emission through the local
// municipal server that sends the writer's RPS and reads the reply with the reader.
#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"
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
using testing::Transporte;

// The hand-written goldens spell this address out again instead of using the constant, so a wrong
// value here can't make them agree with a wrong writer. The tree check uses it for its root and
// the emission test for the server's reply.
const QString kNs = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

// A SOAP 1.1 client that sends the synchronous batch message as it receives it: no wrapper element
// is added around it, so the server's recorded message can be parsed and walked straight from its
// root.
class Cliente : public TZUDaNFSeXWebserviceSoap11 {
public:
    using TZUDaNFSeXWebserviceSoap11::TZUDaNFSeXWebserviceSoap11;
    QString RecepcionarSincrono(const QString&, const QString& m) override
    {
        FPMsgOrig = m;
        return Executar(QStringLiteral("urn:nfse"), m, {}, {});
    }
};

// A city that keeps the layout's own writer and reader.
class Cidade : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    // The base runs first and the test's setting comes after it, so a default set by the base
    // can't turn validation back on. With the order reversed, the emission could come to depend on
    // schemas that this test doesn't provide.
    void Configuracao() override
    {
        TZUDaNFSeProviderABRASFv2::Configuracao();
        FConfigSchemas.Validar = false;
    }
    // Makes a new client for each method asked for. The URL is looked up by method in the
    // configuration, which Ambiente has pointed at the local server, so no address is fixed here.
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo m) override
    {
        return std::make_unique<Cliente>(&Componente(), m, GetWebServiceURL(m), QStringLiteral("POST"));
    }
};

// Replaces the choice of provider: whatever layout the municipal table names for the city, the
// component gets a Cidade. That is why Ambiente can register the city under another layout's name
// and still test the ABRASF version 2 classes.
class Componente : public TZUDaNFSeX {
protected:
    std::shared_ptr<IZUDaNFSeXProvider> CriarProvider() override { return TZUDaNFSeXProvider::Criar<Cidade>(this); }
};

// A municipal layout: the base's Configuracao, then its own changes.
class Layout : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    // One test's change to the switches, applied on top of the base layout. Left empty it changes
    // nothing, and the class defaults are what gets written.
    std::function<void(Layout&)> ajuste;
    // The base sets its defaults first, then ajuste changes them, so a test names just the
    // switches it cares about. Since ajuste is assigned after construction, it can take effect
    // only because this method runs later, during the writing. The version's own switches are
    // applied after it: a case in RegrasDeOcorrencia sets NrOcorrCodigoMunicInterm to 1 here and
    // still loses it under 2.02.
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // Calling an empty std::function throws std::bad_function_call, and most tests that write
        // pass no change at all.
        if (ajuste)
            ajuste(*this);
    }
};

// Parses the decimal from its text, so dec("0.65") is not rounded through a double. Comparisons go
// by value: the tests hold dec("100") equal to what was read from "100.00".
Decimal dec(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }

// The smallest record: RPS 12 series A, dates, provider, value and service.
TNFSe minimo()
{
    TNFSe n;
    n.IdentificacaoRps.Numero = QStringLiteral("12");
    n.IdentificacaoRps.Serie = QStringLiteral("A");
    // The time of 10:00 is there to be dropped: the RPS golden shows the date alone, 2025-03-05,
    // while the INI round trip expects the time to come back.
    n.DataEmissao = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
    n.Competencia = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    n.Prestador.IdentificacaoPrestador.CpfCnpj = QStringLiteral("11222333000181");
    n.Servico.Valores.ValorServicos = dec("100");
    // Given without its dot on purpose; the writer puts it in, so the golden has 01.07.
    n.Servico.ItemListaServico = QStringLiteral("0107");
    n.Servico.Discriminacao = QStringLiteral("Manutencao");
    n.Servico.CodigoMunicipio = QStringLiteral("3106200");
    return n;
}

// Everything one test needs: a temporary folder, the local server and a component configured to
// talk to it. Members are destroyed in reverse order, so the component goes first, while the
// server and the folder it was pointed at still exist. Keep nfse declared last.
struct Ambiente {
    QTemporaryDir pasta;
    FakeServidorMunicipal servidor;
    Componente nfse;
    // Points the paths into the temporary folder, names the issuer and then selects the city. The
    // issuer's CNPJ is the same one minimo gives the provider, so the record and the configuration
    // agree.
    Ambiente()
    {
        TConfiguracoesNFSe& c = nfse.Configuracoes();
        c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("salvar")));
        c.Arquivos().PathGer = pasta.filePath(QStringLiteral("nfse"));
        c.Geral().Emitente.CNPJ = QStringLiteral("11222333000181");
        c.Geral().Emitente.InscMun = QStringLiteral("998877");
        // With the follow-up query off, an emission is a single exchange with the server.
        // EmissaoPeloServidor prepares just one reply and counts one request.
        c.Geral().ConsultaLoteAposEnvio = false;
        // The table with the row for 3106200 is handed over before that code is selected below, so
        // the row is already there when the city is chosen. The layout name in the row has no say
        // in the provider, because Componente makes its own.
        servidor.configurar(nfse, servidor.tabelaMunicipio(3106200, QStringLiteral("Belo Horizonte"), QStringLiteral("MG"),
                                                            QStringLiteral("Ginfes")));
        c.Geral().SetCodigoMunicipio(3106200);
    }
    // The writer and the reader share this one provider. A change made through it, such as a line
    // break marker or a cleared namespace, therefore stays in force for every later write and read
    // with the same Ambiente. Tests that need a clean configuration create a new one.
    IZUDaNFSeXProvider& provedor() { return *nfse.Provider(); }

    // Text and alerts come back together because the writer that holds them ends with escrever.
    struct Saida {
        QString xml;
        QStringList alertas;
    };
    // Writes the record through a Layout and returns the text with the alerts. The record is taken
    // by non-const reference because writing changes it: InfID.ID and a missing DataEmissaoRps are
    // filled in, and tests look at them afterwards. An exception from the writer passes through to
    // the caller.
    Saida escrever(TNFSe& n, const std::function<void(Layout&)>& ajuste = {}, TVersaoNFSe versao = TVersaoNFSe::ve200)
    {
        Layout w(n, provedor());
        // The change and the version have to be in place before GerarXml, which is where both are
        // applied.
        w.ajuste = ajuste;
        w.VersaoNFSe = versao;
        w.GerarXml();
        return {QString::fromUtf8(w.Document().toXml()), w.ListaDeAlertas()};
    }
    // Reads into a fresh record, so whatever a test finds in it came from the text or from the
    // reader's defaults and derived values. Exceptions are left to the caller; Falhas relies on
    // that.
    TNFSe ler(const QString& xml)
    {
        TNFSe n;
        TNFSeR_ABRASFv2 r(n, provedor());
        r.Arquivo = xml;
        r.LerXml();
        return n;
    }
};

// The text at a path of local names under the declaration; nullopt when an element is missing.
std::optional<QString> em(const QString& xml, const QString& caminho)
{
    // The path starts below the declaration, not at the root: "Servico/Valores/ValorPis" is looked
    // up inside InfDeclaracaoPrestacaoServico. Names are matched without their namespace.
    const XmlDocument d = XmlDocument::parse(xml);
    XmlNode n = d.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    for (const QString& p : caminho.split(QLatin1Char('/'))) {
        n = n.childByLocalName(p);
        // Stopping at the first missing step keeps two results apart: nullopt for an element that
        // was left out, and an empty string for one that was written empty. The occurrence cases
        // test the first, the alerts test the second.
        if (!n)
            return std::nullopt;
    }
    return n.text();
}

// The local names of a group's children, in order.
QString filhos(const QString& xml, const QString& caminho)
{
    // Gives a group's child names as one string, so a single comparison checks presence, absence
    // and order together. An empty path lists the children of the declaration itself.
    const XmlDocument d = XmlDocument::parse(xml);
    XmlNode n = d.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    if (!caminho.isEmpty())
        for (const QString& p : caminho.split(QLatin1Char('/')))
            n = n.childByLocalName(p);
    QStringList l;
    for (const XmlNode& c : n.childElements())
        l << c.localName();
    return l.join(QLatin1Char(' '));
}

// Written by hand from the layout's element order: the class defaults over the smallest record.
const char* const kGoldenMinimo =
    "<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><InfDeclaracaoPrestacaoServico Id=\"Dec_12A\">"
    "<Rps><IdentificacaoRps><Numero>12</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
    "<DataEmissao>2025-03-05</DataEmissao><Status>1</Status></Rps>"
    "<Competencia>2025-03-01</Competencia>"
    "<Servico><Valores><ValorServicos>100.00</ValorServicos></Valores><IssRetido>2</IssRetido>"
    "<ResponsavelRetencao>1</ResponsavelRetencao><ItemListaServico>01.07</ItemListaServico>"
    "<Discriminacao>Manutencao</Discriminacao><CodigoMunicipio>3106200</CodigoMunicipio>"
    "<ExigibilidadeISS>1</ExigibilidadeISS></Servico>"
    "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></Prestador>"
    "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
    "</InfDeclaracaoPrestacaoServico></Rps>";

// The full record of the round trip and of the second golden.
TNFSe completo()
{
    // Starts from the smallest record and fills in the optional groups, so a difference between
    // the two goldens comes from a value set here.
    TNFSe n = minimo();
    TValores& v = n.Servico.Valores;
    // The deduction is written and read back but enters neither of the derived totals checked
    // later: the net is 84 and the note's total is 97, both worked out from the full 100.
    v.ValorDeducoes = dec("10");
    // The five federal amounts, from PIS to CSLL, add up to the 8.15 expected in
    // RetencoesFederais: 0.65 + 3 + 1.5 + 2 + 1. OutrasRetencoes stays out of that sum and is
    // subtracted separately. Changing one of these means working the expected totals out again.
    v.ValorPis = dec("0.65");
    v.ValorCofins = dec("3");
    v.ValorInss = dec("1.5");
    v.ValorIr = dec("2");
    v.ValorCsll = dec("1");
    v.OutrasRetencoes = dec("0.35");
    v.ValorIss = dec("4.5");
    v.Aliquota = dec("5");
    v.DescontoIncondicionado = dec("2");
    v.DescontoCondicionado = dec("1");
    // Withholding decides where the ISS ends up when the document is read: the 4.5 is found in
    // ValorIssRetido, and ValorIss becomes zero.
    v.IssRetido = TnfseSituacaoTributaria::stRetencao;
    n.Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtIntermediario;
    // Punctuated on purpose, like the CEP and the telephone below: the writer keeps just the
    // digits, so 4520-0/01 goes out as 4520001.
    n.Servico.CodigoCnae = QStringLiteral("4520-0/01");
    n.Servico.CodigoTributacaoMunicipio = QStringLiteral("452000101");
    // Holds both characters that XML text must escape, with < and & expected as entities in the
    // golden and as plain characters after reading.
    n.Servico.Discriminacao = QStringLiteral("Troca de oleo < 5L & filtro");
    n.Servico.MunicipioIncidencia = 3106200;
    n.Servico.NumeroProcesso = QStringLiteral("P-77");
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = QStringLiteral("998877");
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj = QStringLiteral("12345678909");
    t.IdentificacaoTomador.InscricaoMunicipal = QStringLiteral("5544");
    t.RazaoSocial = QStringLiteral("Oficina <Alfa> & Filhos");
    t.Endereco.Endereco = QStringLiteral("Rua Um");
    t.Endereco.Numero = QStringLiteral("10");
    t.Endereco.Complemento = QStringLiteral("Sala 2");
    t.Endereco.Bairro = QStringLiteral("Centro");
    t.Endereco.CodigoMunicipio = QStringLiteral("3106200");
    // A home state, so the address is written as an ordinary Endereco; "EX" is what leads to the
    // address abroad in the version tests.
    t.Endereco.UF = QStringLiteral("MG");
    t.Endereco.CEP = QStringLiteral("30110-000");
    t.Contato.Telefone = QStringLiteral("(31) 3333-4444");
    t.Contato.Email = QStringLiteral("a@b.com");
    // Fourteen digits, so the writer puts it under Cnpj, while the customer's eleven digits above
    // go under Cpf. The record has one field for both kinds.
    n.Intermediario.Identificacao.CpfCnpj = QStringLiteral("99888777000166");
    n.Intermediario.Identificacao.InscricaoMunicipal = QStringLiteral("321");
    n.Intermediario.RazaoSocial = QStringLiteral("Corretora");
    n.ConstrucaoCivil.CodigoObra = QStringLiteral("OB1");
    n.ConstrucaoCivil.Art = QStringLiteral("ART9");
    n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresaMunicipal;
    n.OptanteSimplesNacional = TnfseSimNao::snSim;
    n.IncentivadorCultural = TnfseSimNao::snNao;
    // No type is given for the replaced RPS; its default comes out as Tipo 1, the same as for the
    // RPS itself.
    n.RpsSubstituido.Numero = QStringLiteral("11");
    n.RpsSubstituido.Serie = QStringLiteral("A");
    return n;
}

// The text expected for completo, byte for byte. Amounts carry two decimals and the rate four (5
// becomes 5.0000), codes lose their punctuation, and the replaced RPS sits inside the Rps group
// after Status. The same text is then fed to the reader, so an edit here changes what both halves
// of the test demand.
const char* const kGoldenCompleto =
    "<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><InfDeclaracaoPrestacaoServico Id=\"Dec_12A\">"
    "<Rps><IdentificacaoRps><Numero>12</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
    "<DataEmissao>2025-03-05</DataEmissao><Status>1</Status>"
    "<RpsSubstituido><Numero>11</Numero><Serie>A</Serie><Tipo>1</Tipo></RpsSubstituido></Rps>"
    "<Competencia>2025-03-01</Competencia>"
    "<Servico><Valores><ValorServicos>100.00</ValorServicos><ValorDeducoes>10.00</ValorDeducoes>"
    "<ValorPis>0.65</ValorPis><ValorCofins>3.00</ValorCofins><ValorInss>1.50</ValorInss><ValorIr>2.00</ValorIr>"
    "<ValorCsll>1.00</ValorCsll><OutrasRetencoes>0.35</OutrasRetencoes><ValorIss>4.50</ValorIss>"
    "<Aliquota>5.0000</Aliquota><DescontoIncondicionado>2.00</DescontoIncondicionado>"
    "<DescontoCondicionado>1.00</DescontoCondicionado></Valores>"
    "<IssRetido>1</IssRetido><ResponsavelRetencao>2</ResponsavelRetencao><ItemListaServico>01.07</ItemListaServico>"
    "<CodigoCnae>4520001</CodigoCnae><CodigoTributacaoMunicipio>452000101</CodigoTributacaoMunicipio>"
    "<Discriminacao>Troca de oleo &lt; 5L &amp; filtro</Discriminacao><CodigoMunicipio>3106200</CodigoMunicipio>"
    "<ExigibilidadeISS>1</ExigibilidadeISS><MunicipioIncidencia>3106200</MunicipioIncidencia>"
    "<NumeroProcesso>P-77</NumeroProcesso></Servico>"
    "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>998877</InscricaoMunicipal>"
    "</Prestador>"
    "<Tomador><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
    "<InscricaoMunicipal>5544</InscricaoMunicipal></IdentificacaoTomador>"
    "<RazaoSocial>Oficina &lt;Alfa&gt; &amp; Filhos</RazaoSocial>"
    "<Endereco><Endereco>Rua Um</Endereco><Numero>10</Numero><Complemento>Sala 2</Complemento>"
    "<Bairro>Centro</Bairro><CodigoMunicipio>3106200</CodigoMunicipio><Uf>MG</Uf><Cep>30110000</Cep></Endereco>"
    "<Contato><Telefone>3133334444</Telefone><Email>a@b.com</Email></Contato></Tomador>"
    "<Intermediario><IdentificacaoIntermediario><CpfCnpj><Cnpj>99888777000166</Cnpj></CpfCnpj>"
    "<InscricaoMunicipal>321</InscricaoMunicipal></IdentificacaoIntermediario><RazaoSocial>Corretora</RazaoSocial>"
    "</Intermediario>"
    "<ConstrucaoCivil><CodigoObra>OB1</CodigoObra><Art>ART9</Art></ConstrucaoCivil>"
    "<RegimeEspecialTributacao>1</RegimeEspecialTributacao>"
    "<OptanteSimplesNacional>1</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
    "</InfDeclaracaoPrestacaoServico></Rps>";

TEST(RpsABRASFv2, GoldenERoundTrip)
{
    Ambiente a;
    {
        // The small record has a block of its own so that its names don't clash with those of the
        // full one below.
        TNFSe n = minimo();
        const Ambiente::Saida s = a.escrever(n);
        // Comparing whole strings also fixes the element order, the namespace and the absence of
        // white space, which a lookup field by field would miss.
        EXPECT_EQ(s.xml, QString::fromUtf8(kGoldenMinimo));
        EXPECT_TRUE(s.alertas.isEmpty()) << s.alertas.join(QLatin1Char('\n')).toStdString();
        // Two identifiers are at work: the declaration's attribute in the text is Dec_12A, while
        // the record is left with the one made for the Rps group, Rps_12A. Both are a prefix
        // followed by number and series.
        EXPECT_EQ(n.InfID.ID, QStringLiteral("Rps_12A"));
        EXPECT_EQ(n.DataEmissaoRps, n.DataEmissao); // a zero RPS date takes the emission date
    }
    TNFSe n = completo();
    const Ambiente::Saida s = a.escrever(n);
    EXPECT_EQ(s.xml, QString::fromUtf8(kGoldenCompleto));

    // The golden read back, field by field.
    const TNFSe r = a.ler(QString::fromUtf8(kGoldenCompleto));
    EXPECT_EQ(r.tpXML, TtpXML::txmlRPS);
    EXPECT_EQ(r.IdentificacaoRps.Numero, QStringLiteral("12"));
    EXPECT_EQ(r.IdentificacaoRps.Serie, QStringLiteral("A"));
    // The value-initialised type is what the text's Tipo 1 reads back as, so the code in the XML
    // is one more than the enumerator's zero.
    EXPECT_EQ(r.IdentificacaoRps.Tipo, TTipoRPS{});
    EXPECT_EQ(r.DataEmissaoRps.date(), QDate(2025, 3, 5));
    EXPECT_FALSE(r.DataEmissao.isValid()); // only an NFS-e gives the emission date
    EXPECT_EQ(r.StatusRps, TStatusRPS::srNormal);
    EXPECT_EQ(r.RpsSubstituido.Numero, QStringLiteral("11"));
    EXPECT_EQ(r.Competencia.date(), QDate(2025, 3, 1));
    const TValores& v = r.Servico.Valores;
    EXPECT_EQ(v.ValorServicos, dec("100"));
    EXPECT_EQ(v.ValorDeducoes, dec("10"));
    EXPECT_EQ(v.ValorPis, dec("0.65"));
    EXPECT_EQ(v.ValorCofins, dec("3"));
    EXPECT_EQ(v.ValorInss, dec("1.5"));
    EXPECT_EQ(v.ValorIr, dec("2"));
    EXPECT_EQ(v.ValorCsll, dec("1"));
    EXPECT_EQ(v.OutrasRetencoes, dec("0.35"));
    EXPECT_EQ(v.Aliquota, dec("5"));
    EXPECT_EQ(v.IssRetido, TnfseSituacaoTributaria::stRetencao);
    // withheld: the ISS moves to ValorIssRetido; net 100 - 8.15 - 0.35 - 4.5 - 2 - 1
    EXPECT_EQ(v.ValorIssRetido, dec("4.5"));
    // The text says 4.50, but with IssRetido at 1 the amount has been moved, not copied, so it
    // isn't counted in both fields.
    EXPECT_EQ(v.ValorIss, dec("0"));
    EXPECT_EQ(v.RetencoesFederais, dec("8.15"));
    EXPECT_EQ(v.ValorLiquidoNfse, dec("84"));
    // The note's total takes off the two discounts alone: 100 - 2 - 1 = 97. Withheld taxes lower
    // the net, not this total.
    EXPECT_EQ(v.ValorTotalNotaFiscal, dec("97"));
    // A text derived from IssRetido; no element of the golden carries it.
    EXPECT_EQ(r.TipoRecolhimento, QStringLiteral("1 - Sim"));
    EXPECT_EQ(r.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtIntermediario);
    EXPECT_EQ(r.Servico.ItemListaServico, QStringLiteral("01.07"));
    EXPECT_EQ(r.Servico.CodigoCnae, QStringLiteral("4520001"));
    EXPECT_EQ(r.Servico.CodigoTributacaoMunicipio, QStringLiteral("452000101"));
    EXPECT_EQ(r.Servico.Discriminacao, QStringLiteral("Troca de oleo < 5L & filtro"));
    EXPECT_EQ(r.Servico.CodigoMunicipio, QStringLiteral("3106200"));
    EXPECT_EQ(r.Servico.MunicipioIncidencia, 3106200);
    EXPECT_EQ(r.Servico.NumeroProcesso, QStringLiteral("P-77"));
    EXPECT_EQ(r.Prestador.IdentificacaoPrestador.CpfCnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(r.Prestador.IdentificacaoPrestador.InscricaoMunicipal, QStringLiteral("998877"));
    EXPECT_EQ(r.Tomador.IdentificacaoTomador.CpfCnpj, QStringLiteral("12345678909"));
    EXPECT_EQ(r.Tomador.IdentificacaoTomador.InscricaoMunicipal, QStringLiteral("5544"));
    EXPECT_EQ(r.Tomador.RazaoSocial, QStringLiteral("Oficina <Alfa> & Filhos"));
    EXPECT_EQ(r.Tomador.Endereco.Endereco, QStringLiteral("Rua Um"));
    EXPECT_EQ(r.Tomador.Endereco.Numero, QStringLiteral("10"));
    EXPECT_EQ(r.Tomador.Endereco.Complemento, QStringLiteral("Sala 2"));
    EXPECT_EQ(r.Tomador.Endereco.Bairro, QStringLiteral("Centro"));
    EXPECT_EQ(r.Tomador.Endereco.UF, QStringLiteral("MG"));
    EXPECT_EQ(r.Tomador.Endereco.CEP, QStringLiteral("30110000"));
    EXPECT_EQ(r.Tomador.Contato.Telefone, QStringLiteral("3133334444"));
    EXPECT_EQ(r.Tomador.Contato.Email, QStringLiteral("a@b.com"));
    EXPECT_EQ(r.Intermediario.Identificacao.CpfCnpj, QStringLiteral("99888777000166"));
    EXPECT_EQ(r.Intermediario.Identificacao.InscricaoMunicipal, QStringLiteral("321"));
    EXPECT_EQ(r.Intermediario.RazaoSocial, QStringLiteral("Corretora"));
    EXPECT_EQ(r.ConstrucaoCivil.CodigoObra, QStringLiteral("OB1"));
    EXPECT_EQ(r.ConstrucaoCivil.Art, QStringLiteral("ART9"));
    EXPECT_EQ(r.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retMicroempresaMunicipal);
    EXPECT_EQ(r.OptanteSimplesNacional, TnfseSimNao::snSim);
    EXPECT_EQ(r.IncentivadorCultural, TnfseSimNao::snNao);
    // The golden has no NaturezaOperacao element, as it is switched off by default, so the reader
    // leaves the field at its "none" value.
    EXPECT_EQ(r.NaturezaOperacao, TnfseNaturezaOperacao::noNenhum);
}

// The RPS check on the tree its text was written from judges what a reader of the text would: a control
// character (which XML refuses) has the text read and refused as a reader refuses it; a line end in CDATA
// is read as a reader reads it (one line feed); other values are judged in the tree as in the text.
TEST(RpsABRASF, CriticaNaArvoreDoEscritorComoNoTextoLido)
{
    // Each row is one element under Prestador. The last two show why CDATA matters. In CDATA the
    // pair CR LF is read as one line feed, so 1998 + 1 + 1 = 2000 characters and the text passes.
    // Written as ordinary text, the CR goes out as a character reference and survives reading, so
    // 1998 + 2 + 1 = 2001 and it is refused.
    const struct {
        const char* caso;
        const char* elemento;
        QString valor;
        bool cdata;
        const char* recusa; // what the refusal says; null: nothing refused
    } casos[] = {
        {"whole", "Cnpj", QStringLiteral("11222333000181"), false, nullptr},
        {"a digit short", "Cnpj", QStringLiteral("1122233300018"), false,
         "O campo Prestador/Cnpj (\"1122233300018\") deve ter 14 dígitos."},
        {"control character in a description", "Discriminacao", QStringLiteral("Troca de \x01óleo"), false,
         "XML inválido"},
        {"control character in a CNPJ", "Cnpj", QStringLiteral("1122233300018\x02"), false, "XML inválido"},
        {"2000 characters once the line end is read", "Discriminacao",
         QString(1998, u'x') + QStringLiteral("\r\ny"), true, nullptr},
        {"2001 characters with a line end written as a reference", "Discriminacao",
         QString(1998, u'x') + QStringLiteral("\r\ny"), false, "ter no máximo 2000 caracteres"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new document for each row, built node by node like a writer's, so the check gets a
        // tree that has not been through a parser. A value such as a control character can exist
        // in it even though no reader would accept its text.
        XmlDocument escrito;
        XmlNode raiz = escrito.createElement(QStringLiteral("Rps"), kNs);
        escrito.setRoot(raiz);
        XmlNode inf = escrito.createElement(QStringLiteral("InfRps"));
        raiz.appendChild(inf);
        XmlNode prestador = escrito.createElement(QStringLiteral("Prestador"));
        inf.appendChild(prestador);
        XmlNode campo = escrito.createElement(QString::fromLatin1(c.elemento));
        // The two calls serialise a line end differently, and that difference is what separates
        // the last two rows.
        if (c.cdata)
            campo.setCData(c.valor);
        else
            campo.setText(c.valor);
        prestador.appendChild(campo);
        // The text has to come from this same tree, because the check takes both and treats them
        // as one document.
        const QString texto = QString::fromUtf8(escrito.toXml());

        // Handed to the check as the place for a tree read from the text. Nothing is asserted
        // about it here; the errors are what count.
        XmlDocument lido;
        const QStringList erros = CriticarRpsABRASF(escrito, texto, 150, {}, false, &lido);
        // A null recusa means that the value must pass, so the row ends here, before erros[0] is
        // touched.
        if (!c.recusa) {
            EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
            continue;
        }
        // Exactly one refusal: a control character in a CNPJ must not be reported as bad XML and
        // as a wrong length too. The assertion also guards the index below, and when it fails it
        // ends the whole test, not just this row.
        ASSERT_EQ(erros.size(), 1) << erros.join(u'\n').toStdString();
        EXPECT_TRUE(erros[0].contains(QString::fromUtf8(c.recusa))) << erros[0].toStdString();
    }
}

TEST(RpsABRASFv2, RegrasDeOcorrencia)
{
    using Aj = std::function<void(Layout&)>;
    using Rec = std::function<void(TNFSe&)>;
    // A row changes the layout, the record or both, picks a version and names one path with the
    // text expected there. The switches work like this: -1 leaves the element out even when it has
    // a value, 1 writes it even when zero, and 0 generally writes it when there is something to
    // write. ValorCargaTributaria differs: under 0 its zero is still written, as "0".
    struct Caso {
        const char* nome;
        Aj ajuste;
        Rec registro;
        TVersaoNFSe versao;
        const char* caminho;
        // The rate rows show the conversions. 0.05 is taken for a fraction and becomes 5.0000; 5
        // with DivAliq100 becomes 0.0500; 5 with the two-decimal format becomes 5.00. In the
        // number row, RPS-0012 loses its letters and dash but keeps its leading zeros.
        std::optional<QString> esperado; // nullopt: left out
    } casos[] = {
        {"ValorPis 0 sob 0 fica fora", {}, {}, TVersaoNFSe::ve200, "Servico/Valores/ValorPis", std::nullopt},
        {"ValorPis 0 sob 1 é 0.00", [](Layout& w) { w.NrOcorrValorPis = 1; }, {}, TVersaoNFSe::ve200,
         "Servico/Valores/ValorPis", QStringLiteral("0.00")},
        {"ValorPis com valor sob -1 fica fora", [](Layout& w) { w.NrOcorrValorPis = -1; },
         [](TNFSe& n) { n.Servico.Valores.ValorPis = dec("3"); }, TVersaoNFSe::ve200, "Servico/Valores/ValorPis",
         std::nullopt},
        {"ValorServicos 0 é 0.00", {}, [](TNFSe& n) { n.Servico.Valores.ValorServicos = Decimal(); }, TVersaoNFSe::ve200,
         "Servico/Valores/ValorServicos", QStringLiteral("0.00")},
        {"Serie desligada", [](Layout& w) { w.NrOcorrSerieRPS = -1; }, {}, TVersaoNFSe::ve200,
         "Rps/IdentificacaoRps/Serie", std::nullopt},
        {"NaturezaOperacao ligada", [](Layout& w) { w.NrOcorrNaturezaOperacao = 1; }, {}, TVersaoNFSe::ve200,
         "NaturezaOperacao", QStringLiteral("1")},
        {"NaturezaOperacao padrão", {}, {}, TVersaoNFSe::ve200, "NaturezaOperacao", std::nullopt},
        {"Id do elemento ligado", [](Layout& w) { w.NrOcorrID = 1; }, {}, TVersaoNFSe::ve200, "Id",
         QStringLiteral("Dec_12A")},
        {"carga tributária com ponto", [](Layout& w) { w.NrOcorrPercCargaTrib = 0; },
         [](TNFSe& n) { n.PercentualCargaTributaria = dec("13.45"); }, TVersaoNFSe::ve200, "PercentualCargaTributaria",
         QStringLiteral("13.45")},
        {"carga tributária zero é 0 sob 0", [](Layout& w) { w.NrOcorrValorCargaTrib = 0; }, {}, TVersaoNFSe::ve200,
         "ValorCargaTributaria", QStringLiteral("0")},
        {"Aliquota fração", {}, [](TNFSe& n) { n.Servico.Valores.Aliquota = dec("0.05"); }, TVersaoNFSe::ve200,
         "Servico/Valores/Aliquota", QStringLiteral("5.0000")},
        {"Aliquota dividida por 100", [](Layout& w) { w.DivAliq100 = true; },
         [](TNFSe& n) { n.Servico.Valores.Aliquota = dec("5"); }, TVersaoNFSe::ve200, "Servico/Valores/Aliquota",
         QStringLiteral("0.0500")},
        {"Aliquota com duas casas", [](Layout& w) { w.FormatoAliq = TZUDaTipoCampo::tcDe2; },
         [](TNFSe& n) { n.Servico.Valores.Aliquota = dec("5"); }, TVersaoNFSe::ve200, "Servico/Valores/Aliquota",
         QStringLiteral("5.00")},
        {"RPS com letras", {}, [](TNFSe& n) { n.IdentificacaoRps.Numero = QStringLiteral("RPS-0012"); },
         TVersaoNFSe::ve200, "Rps/IdentificacaoRps/Numero", QStringLiteral("0012")},
        {"sem Rps com GerarTagRps falso", [](Layout& w) { w.GerarTagRps = false; }, {}, TVersaoNFSe::ve200, "Rps",
         std::nullopt},
        {"Servico só com Valores", [](Layout& w) { w.GerarTagServicos = false; }, {}, TVersaoNFSe::ve200,
         "Servico/Discriminacao", std::nullopt},
        {"tomador só com nome", {}, [](TNFSe& n) { n.Tomador.RazaoSocial = QStringLiteral("Ana"); }, TVersaoNFSe::ve200,
         "Tomador/IdentificacaoTomador", std::nullopt},
        {"nome do grupo do tomador", [](Layout& w) { w.TagTomador = QStringLiteral("TomadorServico"); },
         [](TNFSe& n) { n.Tomador.RazaoSocial = QStringLiteral("Ana"); }, TVersaoNFSe::ve200,
         "TomadorServico/RazaoSocial", QStringLiteral("Ana")},
        {"município 9999999 leva o país", {},
         [](TNFSe& n) {
             // The state is not "EX" here, so the address stays in the ordinary Endereco group; it
             // is the municipality code that brings CodigoPais into it.
             n.Tomador.RazaoSocial = QStringLiteral("Ana");
             n.Tomador.Endereco.CodigoMunicipio = QStringLiteral("9999999");
             n.Tomador.Endereco.CodigoPais = 1600;
         },
         TVersaoNFSe::ve200, "Tomador/Endereco/CodigoPais", QStringLiteral("1600")},
        {"só a ART", {}, [](TNFSe& n) { n.ConstrucaoCivil.Art = QStringLiteral("A1"); }, TVersaoNFSe::ve200,
         "ConstrucaoCivil/Art", QStringLiteral("A1")},
        {"só a obra", {}, [](TNFSe& n) { n.ConstrucaoCivil.CodigoObra = QStringLiteral("O1"); }, TVersaoNFSe::ve200,
         "ConstrucaoCivil/CodigoObra", QStringLiteral("O1")},
        {"quebra de linha da cidade", [](Layout&) {},
         [](TNFSe& n) { n.Servico.Discriminacao = QStringLiteral("a;b"); }, TVersaoNFSe::ve200, "Servico/Discriminacao",
         QStringLiteral("a|b")},
        {"intermediário sem município em 2.02", {},
         [](TNFSe& n) {
             n.Intermediario.RazaoSocial = QStringLiteral("X");
             // The same value is set in the next row too: 2.02 leaves the element out and 2.03
             // writes it, with no change to the layout in either.
             n.Intermediario.CodigoMunicipio = QStringLiteral("3106200");
         },
         TVersaoNFSe::ve202, "Intermediario/CodigoMunicipio", std::nullopt},
        {"intermediário com município em 2.03", {},
         [](TNFSe& n) {
             n.Intermediario.RazaoSocial = QStringLiteral("X");
             n.Intermediario.CodigoMunicipio = QStringLiteral("3106200");
         },
         TVersaoNFSe::ve203, "Intermediario/CodigoMunicipio", QStringLiteral("3106200")},
        // a layout's own value for the version's switches is replaced
        {"versão vence a Configuracao", [](Layout& w) { w.NrOcorrCodigoMunicInterm = 1; },
         [](TNFSe& n) {
             // The layout asks for the element and version 2.02 still removes it, so a municipal
             // layout can't set this switch in Configuracao and expect it to last.
             n.Intermediario.RazaoSocial = QStringLiteral("X");
             n.Intermediario.CodigoMunicipio = QStringLiteral("3106200");
         },
         TVersaoNFSe::ve202, "Intermediario/CodigoMunicipio", std::nullopt},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // A new environment for each row, so no row sees what an earlier one left in the provider.
        Ambiente a;
        // The marker that replaces ";" in the description: "a;b" is expected as "a|b". It must be
        // set before the writing; the other rows have no ";" in the values they check.
        a.provedor().ConfigGeral().QuebradeLinha = QStringLiteral("|");
        TNFSe n = minimo();
        // Rows that need no change to the record leave this function empty, and calling it would
        // throw.
        if (k.registro)
            k.registro(n);
        const QString xml = a.escrever(n, k.ajuste, k.versao).xml;
        // Compares optionals, so an element that was written empty fails a row that expects it to
        // be left out.
        EXPECT_EQ(em(xml, QString::fromLatin1(k.caminho)), k.esperado) << xml.toStdString();
    }
}

TEST(RpsABRASFv2, LugaresDoParEOrdem)
{
    Ambiente a;
    TNFSe n = minimo();
    // Gives the writer a CodigoNbs to put between the two places, so the move shows in the order
    // of the names.
    n.Servico.CodigoNBS = QStringLiteral("123456789");
    // Discriminacao and CodigoMunicipio moved to their second places, after CodigoNbs
    const QString xml = a.escrever(n, [](Layout& w) {
        // Each place has its own switch. The first places are turned off as the second ones are
        // turned on, which moves the elements instead of asking for them twice.
        w.NrOcorrDiscriminacao_1 = w.NrOcorrCodigoMunic_1 = -1;
        w.NrOcorrDiscriminacao_2 = w.NrOcorrCodigoMunic_2 = 1;
    }).xml;
    EXPECT_EQ(filhos(xml, QStringLiteral("Servico")),
              QStringLiteral("Valores IssRetido ResponsavelRetencao ItemListaServico CodigoNbs Discriminacao "
                             "CodigoMunicipio ExigibilidadeISS"));
    // GerarTagRps off: no Rps group, the Id keeps its declaration form
    TNFSe m = minimo();
    // The text is not needed, just what the writing leaves in the record. Normally the Rps group
    // replaces the identifier with Rps_12A; without the group, the declaration's Dec_12A remains.
    a.escrever(m, [](Layout& w) { w.GerarTagRps = false; });
    EXPECT_EQ(m.InfID.ID, QStringLiteral("Dec_12A"));
}

TEST(RpsABRASFv2, TomadorNoExteriorPorVersao)
{
    // Builds a customer with "EX" as the state and a foreign tax number but no CPF or CNPJ, so the
    // country code and the version decide the rest. A new record is made for each row because
    // writing changes it.
    auto registro = [](int pais) {
        TNFSe n = minimo();
        n.Tomador.RazaoSocial = QStringLiteral("Globex");
        n.Tomador.IdentificacaoTomador.Nif = QStringLiteral("N-55");
        n.Tomador.Endereco.UF = QStringLiteral("EX");
        n.Tomador.Endereco.CodigoPais = pais;
        n.Tomador.Endereco.Endereco = QStringLiteral("1 Main St");
        return n;
    };
    // The country comes last with a default of 1600, so a row gives it only when it departs from
    // that. An address counts as abroad when the state is "EX" and the country is neither 0 nor
    // 1058, and just version 2.04 has a group of its own for it. Version 2.02 has no NifTomador
    // either.
    struct Caso {
        TVersaoNFSe versao;
        const char* grupo;
        int pais = 1600;
    } casos[] = {
        {TVersaoNFSe::ve204, "NifTomador RazaoSocial EnderecoExterior"},
        {TVersaoNFSe::ve203, "NifTomador RazaoSocial Endereco"},
        {TVersaoNFSe::ve202, "RazaoSocial Endereco"},
        // a country left unset is no country abroad: the address is written whole
        {TVersaoNFSe::ve204, "NifTomador RazaoSocial Endereco", 0},
        {TVersaoNFSe::ve204, "NifTomador RazaoSocial Endereco", 1058},
    };
    Ambiente a;
    for (const Caso& k : casos) {
        TNFSe n = registro(k.pais);
        const QString xml = a.escrever(n, {}, k.versao).xml;
        EXPECT_EQ(filhos(xml, QStringLiteral("Tomador")), QString::fromLatin1(k.grupo)) << xml.toStdString();
        // With country 0 or 1058 the street has to appear in the ordinary address group, even
        // though the state still says "EX".
        if (k.pais != 1600)
            EXPECT_EQ(em(xml, QStringLiteral("Tomador/Endereco/Endereco")), QStringLiteral("1 Main St")) << k.pais;
        if (k.versao == TVersaoNFSe::ve204 && k.pais == 1600) {
            EXPECT_EQ(em(xml, QStringLiteral("Tomador/EnderecoExterior/CodigoPais")), QStringLiteral("1600"));
            // The group abroad holds the address as one text, taken from the street field, and the
            // reader puts it back into that same field.
            EXPECT_EQ(em(xml, QStringLiteral("Tomador/EnderecoExterior/EnderecoCompletoExterior")),
                      QStringLiteral("1 Main St"));
            // read back: the abroad address sets "EX"
            const TNFSe r = a.ler(xml);
            EXPECT_EQ(r.Tomador.IdentificacaoTomador.Nif, QStringLiteral("N-55"));
            EXPECT_EQ(r.Tomador.Endereco.Endereco, QStringLiteral("1 Main St"));
            EXPECT_EQ(r.Tomador.Endereco.CodigoPais, 1600);
            EXPECT_EQ(r.Tomador.Endereco.UF, QStringLiteral("EX"));
        }
    }
}

TEST(RpsABRASFv2, AlertasDeValoresFaltando)
{
    Ambiente a;
    TNFSe n = minimo();
    // A null date, two cleared texts and an oversized rate: four faults that the writer reports
    // without stopping.
    n.Competencia = QDateTime();
    n.Servico.Discriminacao.clear();
    n.Servico.CodigoMunicipio.clear();
    // 12 is written as 12.0000, one character longer than the 5.0000 of the full record. The alert
    // complains of the size, but the value is not cut.
    n.Servico.Valores.Aliquota = dec("12");
    const Ambiente::Saida s = a.escrever(n);
    // still written, empty
    EXPECT_EQ(em(s.xml, QStringLiteral("Competencia")), QString());
    // An empty string, not nullopt: the element has to be present. In Qt a null QString equals an
    // empty one, so this holds for either kind of empty text.
    EXPECT_EQ(em(s.xml, QStringLiteral("Servico/Discriminacao")), QString());
    EXPECT_EQ(em(s.xml, QStringLiteral("Servico/Valores/Aliquota")), QStringLiteral("12.0000"));
    // Joined so that each message can be looked for on its own; the order of the alerts and the
    // presence of others don't matter. A message gives the field's number, its element, the
    // description in brackets and the complaint. Competencia has no description, so its brackets
    // are empty.
    const QString todos = s.alertas.join(QLatin1Char('\n'));
    for (const char* trecho : {"ID:#4/Competencia() - Nenhum valor informado",
                               "ID:#32/Discriminacao(Discriminação do Serviço) - Nenhum valor informado",
                               "ID:#33/CodigoMunicipio(Código IBGE do município) - Nenhum valor informado",
                               "ID:#25/Aliquota(Alíquota) - Tamanho maior que o máximo permitido"})
        EXPECT_TRUE(todos.contains(QString::fromUtf8(trecho))) << trecho << "\n" << todos.toStdString();

    // A layout with an RPS namespace but none configured.
    a.provedor().ConfigMsgDados().XmlRps.xmlns.clear();
    TNFSe m = minimo();
    // Unlike the missing values above, an empty namespace stops the writing. Reaching ADD_FAILURE
    // means that nothing was thrown.
    try {
        a.escrever(m);
        ADD_FAILURE() << "sem exceção";
    } catch (const EZUDaException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Erro Namespace não pode ser vazio ou nulo"));
    }
    // ... which a layout without one switches off
    const QString xml = a.escrever(m, [](Layout& w) { w.GerarNSRps = false; }).xml;
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<Rps><InfDeclaracaoPrestacaoServico"))) << xml.toStdString();
}

// An NFS-e as a municipality returns it, with a declaration whose body is `decl`.
QString nfse(const QString& inf, const QString& decl = {}, const QString& depois = {})
{
    // The three parts go to different levels: inf among the NFS-e's own fields, decl into the
    // declaration's body and depois after Nfse, where cancellation and substitution belong. One
    // arg call with three values replaces the markers in a single pass, so a "%2" inside an
    // inserted text would not be filled in by mistake.
    return QStringLiteral("<CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse><InfNfse Id=\"N1\">"
                          "<Numero>301</Numero><CodigoVerificacao>V1</CodigoVerificacao>"
                          "<DataEmissao>2025-03-05T10:00:00</DataEmissao>%1<DeclaracaoPrestacaoServico>"
                          "<InfDeclaracaoPrestacaoServico>%2</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>"
                          "</InfNfse></Nfse>%3</CompNfse>")
        .arg(inf, decl, depois);
}

TEST(NFSeABRASFv2Leitor, NomesENinhos)
{
    using Conf = std::function<void(const TNFSe&)>;
    // A template with two places: %1 for further amounts inside Valores, %2 for elements that
    // follow it within Servico. ValorServicos is fixed at 100.00, which the net and total rows
    // count on.
    const QString valores = QStringLiteral("<Servico><Valores><ValorServicos>100.00</ValorServicos>%1</Valores>%2</Servico>");
    // Each row is a whole document and a function that checks the record read from it. The net
    // rows compare the given amount with the computed one, 100 - 5 = 95: a lower one (90) is kept,
    // and a higher (100) or missing one becomes 95.
    struct Caso {
        const char* nome;
        QString xml;
        Conf confere;
    } casos[] = {
        {"raiz Nfse", QStringLiteral("<Nfse><InfNfse><Numero>301</Numero></InfNfse></Nfse>"),
         [](const TNFSe& n) { EXPECT_EQ(n.Numero, QStringLiteral("301")); }},
        {"raiz CompNfse, com Id e chave", nfse({}),
         [](const TNFSe& n) {
             EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
             EXPECT_EQ(n.Numero, QStringLiteral("301"));
             EXPECT_EQ(n.infNFSe.ID, QStringLiteral("N1"));
             // The Id attribute serves twice, as the note's identifier and as its access key.
             EXPECT_EQ(n.ChaveAcesso, QStringLiteral("N1"));
             EXPECT_EQ(n.DataEmissao, QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
         }},
        {"raiz InfNfse nada lê", QStringLiteral("<InfNfse><Numero>301</Numero></InfNfse>"),
         [](const TNFSe& n) { EXPECT_TRUE(n.Numero.isEmpty()); }},
        {"prefixos quaisquer nos grupos",
         QStringLiteral("<ns2:CompNfse xmlns:ns2=\"urn:x\"><ns2:Nfse><ns2:InfNfse><q:Numero xmlns:q=\"urn:q\">9</q:Numero>"
                        "</ns2:InfNfse></ns2:Nfse></ns2:CompNfse>"),
         [](const TNFSe& n) {
             // The ns2 prefix is among those removed before the kind is decided, so this is an
             // NFS-e. The next row has the same structure under the prefix x and is taken for an
             // RPS.
             EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
             EXPECT_EQ(n.Numero, QStringLiteral("9"));
         }},
        // the kind is decided with only the fixed prefixes removed
        {"prefixo fora da lista é RPS",
         QStringLiteral("<x:CompNfse xmlns:x=\"urn:x\"><x:Nfse><x:InfNfse><x:Numero>9</x:Numero></x:InfNfse></x:Nfse>"
                        "</x:CompNfse>"),
         [](const TNFSe& n) { EXPECT_EQ(n.tpXML, TtpXML::txmlRPS); }},
        {"letra trocada não acha", QStringLiteral("<Nfse><InfNfse><numero>9</numero></InfNfse></Nfse>"),
         [](const TNFSe& n) { EXPECT_TRUE(n.Numero.isEmpty()); }},
        {"Rps no lugar da declaração, TomadorServico, Cnpj",
         QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>1</Numero><Rps><Rps><IdentificacaoRps><Numero>7</Numero>"
                        "</IdentificacaoRps></Rps><TomadorServico><RazaoSocial>Ana &amp; Cia</RazaoSocial>"
                        "<IdentificacaoTomador><CpfCnpj><Cnpj>99888777000166</Cnpj></CpfCnpj></IdentificacaoTomador>"
                        "<Endereco><Logradouro>Rua Dois</Logradouro></Endereco></TomadorServico>"
                        "<Prestador><IdentificacaoPrestador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
                        "</IdentificacaoPrestador></Prestador></Rps></InfNfse></Nfse></CompNfse>"),
         [](const TNFSe& n) {
             // The outer Rps stands in for the declaration and the inner one holds the
             // identification, so the 7 is found one level further down than the element's name
             // suggests. The same row covers TomadorServico for Tomador and Logradouro for the
             // street.
             EXPECT_EQ(n.IdentificacaoRps.Numero, QStringLiteral("7"));
             EXPECT_EQ(n.Tomador.RazaoSocial, QStringLiteral("Ana & Cia"));
             EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, QStringLiteral("99888777000166"));
             EXPECT_EQ(n.Tomador.Endereco.Endereco, QStringLiteral("Rua Dois"));
             EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, QStringLiteral("12345678909"));
         }},
        {"NumeroRps quando a declaração não tem", nfse(QStringLiteral("<NumeroRps>55</NumeroRps>")),
         [](const TNFSe& n) { EXPECT_EQ(n.IdentificacaoRps.Numero, QStringLiteral("55")); }},
        {"DataFatoGerador zero", nfse({}, QStringLiteral("<DataFatoGerador>1899-12-30</DataFatoGerador>")),
         [](const TNFSe& n) { EXPECT_FALSE(n.DataFatoGerador.isValid()); }},
        {"DataFatoGerador", nfse({}, QStringLiteral("<DataFatoGerador>2024-05-10</DataFatoGerador>")),
         [](const TNFSe& n) { EXPECT_EQ(n.DataFatoGerador.date(), QDate(2024, 5, 10)); }},
        {"ResponsavelRetencao ausente", nfse({}, valores.arg(QString(), QString())),
         [](const TNFSe& n) { EXPECT_EQ(n.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtNenhum); }},
        {"ResponsavelRetencao 1", nfse({}, valores.arg(QString(), QStringLiteral("<ResponsavelRetencao>1</ResponsavelRetencao>"))),
         [](const TNFSe& n) { EXPECT_EQ(n.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtTomador); }},
        {"ResponsavelRetencao 2", nfse({}, valores.arg(QString(), QStringLiteral("<ResponsavelRetencao>2</ResponsavelRetencao>"))),
         [](const TNFSe& n) { EXPECT_EQ(n.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtIntermediario); }},
        {"ISS retido", nfse({}, valores.arg(QStringLiteral("<ValorIss>50.00</ValorIss>"), QStringLiteral("<IssRetido>1</IssRetido>"))),
         [](const TNFSe& n) {
             EXPECT_EQ(n.Servico.Valores.ValorIssRetido, dec("50"));
             // The move empties the source: the 50 must not stay in both fields.
             EXPECT_EQ(n.Servico.Valores.ValorIss, dec("0"));
         }},
        {"ISS não retido", nfse({}, valores.arg(QStringLiteral("<ValorIss>50.00</ValorIss>"), QStringLiteral("<IssRetido>2</IssRetido>"))),
         [](const TNFSe& n) {
             EXPECT_EQ(n.Servico.Valores.ValorIssRetido, dec("0"));
             EXPECT_EQ(n.Servico.Valores.ValorIss, dec("50"));
         }},
        // computed net 95 (100 - 5 of INSS)
        {"líquido menor fica", nfse({}, valores.arg(QStringLiteral("<ValorInss>5.00</ValorInss><ValorLiquidoNfse>90.00</ValorLiquidoNfse>"), QString())),
         [](const TNFSe& n) { EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, dec("90")); }},
        {"líquido maior vira o calculado", nfse({}, valores.arg(QStringLiteral("<ValorInss>5.00</ValorInss><ValorLiquidoNfse>100.00</ValorLiquidoNfse>"), QString())),
         [](const TNFSe& n) { EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, dec("95")); }},
        {"líquido ausente", nfse({}, valores.arg(QStringLiteral("<ValorInss>5.00</ValorInss>"), QString())),
         [](const TNFSe& n) { EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, dec("95")); }},
        {"alíquota fração", nfse({}, valores.arg(QStringLiteral("<Aliquota>0.05</Aliquota>"), QString())),
         [](const TNFSe& n) { EXPECT_EQ(n.Servico.Valores.Aliquota, dec("5")); }},
        {"ValoresNfse com bruto da declaração",
         nfse(QStringLiteral("<ValoresNfse><BaseCalculo>80.00</BaseCalculo><ValorLiquidoNfse>70.00</ValorLiquidoNfse>"
                             "</ValoresNfse>"), valores.arg(QStringLiteral("<BaseCalculo>1.00</BaseCalculo>"), QString())),
         [](const TNFSe& n) {
             EXPECT_EQ(n.ValoresNfse.BaseCalculo, dec("80"));
             // The 80 given for the note replaces the declaration's 1.00, while the gross amount
             // is still the declaration's 100, as ValoresNfse has none. The net of 70 is kept,
             // being below what the amounts would give.
             EXPECT_EQ(n.Servico.Valores.BaseCalculo, dec("80"));
             EXPECT_EQ(n.Servico.Valores.ValorServicos, dec("100"));
             EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, dec("70"));
         }},
        {"exterior 1058 mantém UF", nfse({}, QStringLiteral("<Tomador><RazaoSocial>A</RazaoSocial><Endereco><Uf>SP</Uf></Endereco>"
                                                           "<EnderecoExterior><CodigoPais>1058</CodigoPais></EnderecoExterior></Tomador>")),
         [](const TNFSe& n) { EXPECT_EQ(n.Tomador.Endereco.UF, QStringLiteral("SP")); }},
        {"exterior 249 é EX", nfse({}, QStringLiteral("<Tomador><RazaoSocial>A</RazaoSocial><Endereco><Uf>SP</Uf></Endereco>"
                                                     "<EnderecoExterior><CodigoPais>249</CodigoPais></EnderecoExterior></Tomador>")),
         [](const TNFSe& n) { EXPECT_EQ(n.Tomador.Endereco.UF, QStringLiteral("EX")); }},
        {"dois serviços na lista",
         nfse({}, QStringLiteral("<ListaServicos><Servico><Valores><ValorServicos>10.00</ValorServicos></Valores>"
                                 "<ItemListaServico>0101</ItemListaServico><CodigoTributacaoMunicipio>A</CodigoTributacaoMunicipio>"
                                 "<Discriminacao>um</Discriminacao></Servico><Servico><Valores><ValorServicos>20.00</ValorServicos>"
                                 "</Valores><CodigoTributacaoMunicipio>B</CodigoTributacaoMunicipio><Discriminacao>dois|x</Discriminacao>"
                                 "</Servico></ListaServicos>")),
         [](const TNFSe& n) {
             // Guards the two indexes below. Inside a lambda a failed assertion leaves just the
             // lambda, so the remaining rows still run.
             ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
             // An item has no unit price or total of its own in this list; both are taken from its
             // ValorServicos.
             EXPECT_EQ(n.Servico.ItemServico[0].ValorUnitario, dec("10"));
             EXPECT_EQ(n.Servico.ItemServico[1].ValorTotal, dec("20"));
             // The reader turns the city's marker back into a line end, so "dois|x" becomes two
             // lines.
             EXPECT_EQ(n.Servico.ItemServico[1].Descricao, QStringLiteral("dois\r\nx"));
             // The note has one field for this code and the list has two, A and then B: the last
             // one read stays.
             EXPECT_EQ(n.Servico.CodigoTributacaoMunicipio, QStringLiteral("B"));
         }},
        // the derived values run once for the whole list: a withheld ISS is moved once, not zeroed
        {"ISS retido de uma lista de dois",
         nfse(QStringLiteral("<ValoresNfse><ValorIss>50.00</ValorIss></ValoresNfse>"),
              QStringLiteral("<ListaServicos><Servico><IssRetido>1</IssRetido></Servico><Servico><IssRetido>1</IssRetido>"
                             "</Servico></ListaServicos>")),
         [](const TNFSe& n) {
             // Each of the two services says it is withheld. A second move would find ValorIss
             // already at 0 and put that 0 over the 50.
             EXPECT_EQ(n.Servico.Valores.ValorIssRetido, dec("50"));
             EXPECT_EQ(n.Servico.Valores.ValorIss, dec("0"));
         }},
        {"cancelamento sem DataHora própria",
         nfse({}, {}, QStringLiteral("<NfseCancelamento><Confirmacao Id=\"C1\"><Pedido><InfPedidoCancelamento>"
                                     "<IdentificacaoNfse><Numero>301</Numero><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
                                     "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>"
                                     "</Pedido><InfConfirmacaoCancelamento><Sucesso>1</Sucesso>"
                                     "<DataHora>2025-03-06T08:00:00</DataHora></InfConfirmacaoCancelamento></Confirmacao>"
                                     "</NfseCancelamento>")),
         [](const TNFSe& n) {
             EXPECT_EQ(n.NfseCancelamento.ID, QStringLiteral("C1"));
             EXPECT_EQ(n.NfseCancelamento.Pedido.IdentificacaoNfse.Cnpj, QStringLiteral("11222333000181"));
             EXPECT_EQ(n.NfseCancelamento.Pedido.CodigoCancelamento, QStringLiteral("1"));
             EXPECT_TRUE(n.NfseCancelamento.Sucesso); // "1" is true
             // The date is there, but one level down in InfConfirmacaoCancelamento, and it is not
             // taken from that place. The note counts as cancelled all the same, so don't use the
             // date to tell whether it is.
             EXPECT_FALSE(n.NfseCancelamento.DataHora.isValid());
             EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
         }},
        {"substituição vence o cancelamento",
         nfse({}, {}, QStringLiteral("<NfseCancelamento><Confirmacao><DataHora>2025-03-06T08:00:00</DataHora></Confirmacao>"
                                     "</NfseCancelamento><NfseSubstituicao><SubstituicaoNfse><NfseSubstituidora>302"
                                     "</NfseSubstituidora></SubstituicaoNfse></NfseSubstituicao>")),
         [](const TNFSe& n) {
             EXPECT_EQ(n.NfseSubstituidora, QStringLiteral("302"));
             // Both groups are present. Whichever way the reader is rearranged, the substitution
             // has to be the one that decides the status.
             EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snSubstituido);
         }},
        {"informações com br", nfse({}, QStringLiteral("<OutrasInformacoes>a&lt;br&gt;b|c</OutrasInformacoes>")),
         [](const TNFSe& n) { EXPECT_EQ(n.OutrasInformacoes, QStringLiteral("a\r\nb\r\nc")); }},
        // an escaped note in a well-formed RPS stays text and does not change the document's kind
        {"RPS que cita o fim de InfNfse segue RPS",
         QStringLiteral("<Rps><InfDeclaracaoPrestacaoServico><OutrasInformacoes>&lt;/InfNfse&gt;</OutrasInformacoes>"
                        "</InfDeclaracaoPrestacaoServico></Rps>"),
         [](const TNFSe& n) {
             EXPECT_EQ(n.tpXML, TtpXML::txmlRPS);
             EXPECT_EQ(n.OutrasInformacoes, QStringLiteral("</InfNfse>"));
         }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Ambiente a;
        // Needed by the rows with "dois|x" and "b|c"; without the marker their bars would have no
        // reason to become line ends.
        a.provedor().ConfigGeral().QuebradeLinha = QStringLiteral("|");
        k.confere(a.ler(k.xml));
    }
}

TEST(NFSeABRASFv2Leitor, Falhas)
{
    Ambiente a;
    // An empty text is refused before there is anything to parse. A code outside the enumeration,
    // 77, stops the reading with its name and value in the message and does not fall back to a
    // default.
    struct Caso {
        QString xml;
        const char* mensagem;
    } casos[] = {
        {QString(), "Arquivo xml não carregado."},
        {nfse({}, QStringLiteral("<NaturezaOperacao>77</NaturezaOperacao>")),
         "Valor string inválido para TnfseNaturezaOperacao: 77"},
    };
    for (const Caso& k : casos) {
        // The line after the call is reached only when nothing was thrown, and then it reports the
        // message that was missed. An exception of another type isn't caught here and fails the
        // test as well.
        try {
            (void)a.ler(k.xml);
            ADD_FAILURE() << k.mensagem;
        } catch (const EZUDaException& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(k.mensagem));
        }
    }
}

// The emission sends the writer's RPS and reads the returned NFS-e with the reader.
TEST(NFSeABRASFv2Leitor, EmissaoPeloServidor)
{
    Ambiente a;
    // A reference to the record inside the component's list, so the assignment below fills the
    // very note that is going to be sent. Without the & the test would fill a copy and send an
    // empty note.
    TNFSe& n = a.nfse.NotasFiscais().New().NFSe();
    n = completo();
    // The reply has to be registered before Emitir, which calls the server. It names RPS 12 of
    // series A, the one sent, and its customer is deliberately shorter than the one in the record,
    // so the two can be told apart afterwards.
    a.servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                         QStringLiteral("<EnviarLoteRpsSincronoResposta xmlns=\"%1\"><Protocolo>P-1</Protocolo><ListaNfse>%2"
                                        "</ListaNfse></EnviarLoteRpsSincronoResposta>")
                             .arg(kNs, nfse(QStringLiteral("<ValoresNfse><ValorLiquidoNfse>84.00</ValorLiquidoNfse></ValoresNfse>"),
                                            QStringLiteral("<Rps><IdentificacaoRps><Numero>12</Numero><Serie>A</Serie>"
                                                           "</IdentificacaoRps></Rps><Tomador><RazaoSocial>Oficina &lt;Alfa&gt;"
                                                           "</RazaoSocial></Tomador>"))));
    // The synchronous mode is what leads to RecepcionarSincrono, the one operation that has a
    // client method and a prepared reply.
    a.nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteSincrono, false);
    const TNFSeEmiteResponse& e = a.nfse.WebService().Emite;
    // Erros[0] is evaluated only when the assertion fails, that is, when the list has something in
    // it.
    ASSERT_TRUE(e.Erros.isEmpty()) << e.Erros[0].Descricao.toStdString();
    const QList<testing::PedidoMunicipal> p = a.servidor.pedidos(QStringLiteral("RecepcionarSincrono"));
    // Shows that nothing else was sent to this operation, and guards p[0] below.
    ASSERT_EQ(p.size(), 1);
    const XmlDocument d = XmlDocument::parse(p[0].mensagem);
    // In the message sent, the writer's Rps sits inside the batch, so the walk goes through
    // LoteRps and ListaRps before it reaches the declaration that the goldens start with.
    const XmlNode inf = d.root()
                            .childByLocalName(QStringLiteral("LoteRps"))
                            .childByLocalName(QStringLiteral("ListaRps"))
                            .childByLocalName(QStringLiteral("Rps"))
                            .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // A missing attribute becomes an empty string, so the comparison fails with a readable message
    // and no empty optional is dereferenced.
    EXPECT_EQ(inf.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("Dec_12A"));
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("Discriminacao")).text(),
              QStringLiteral("Troca de oleo < 5L & filtro"));
    EXPECT_EQ(e.NumeroNota, QStringLiteral("301"));
    // Fetched from the list again, since the reading of the reply may have changed the item since
    // n was taken.
    const TNFSe& lida = a.nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(lida.Numero, QStringLiteral("301"));
    EXPECT_EQ(lida.CodigoVerificacao, QStringLiteral("V1"));
    // The record was sent with "Oficina <Alfa> & Filhos"; the shorter name proves that this value
    // came from the reply and is not left over from completo.
    EXPECT_EQ(lida.Tomador.RazaoSocial, QStringLiteral("Oficina <Alfa>"));
    EXPECT_EQ(lida.ValoresNfse.ValorLiquidoNfse, dec("84"));
}

// ---- the INI form ----

const QDateTime kAgora(QDate(2025, 4, 1), QTime(9, 30, 0));

// Puts the sections one by one into the same IniFile and returns its text. The methods are called
// directly, so a section added to the writer has to be added here to be tested. A section with
// nothing to say may leave itself out, as the cancellation does without a date or a reason.
QString iniDe(Ambiente& a, TNFSe& n)
{
    Layout w(n, a.provedor());
    // Replaces the clock with a fixed moment, so a record without dates gives a result that can be
    // compared exactly.
    w.Agora = [] { return kAgora; };
    platform::IniFile ini;
    w.GerarINIIdentificacaoNFSe(ini);
    w.GerarINIIdentificacaoRps(ini);
    w.GerarINIRpsSubstituido(ini);
    w.GerarININFSeCancelamento(ini);
    w.GerarINIDadosPrestador(ini);
    w.GerarINIDadosTomador(ini);
    w.GerarINIDadosIntermediario(ini);
    w.GerarINIConstrucaoCivil(ini);
    w.GerarINIDadosServico(ini);
    w.GerarINIListaServico(ini);
    w.GerarINIValores(ini);
    w.GerarINIOrgaoGerador(ini);
    return ini.toText();
}

// The counterpart of iniDe. Arquivo is given the INI text itself, but a text that doesn't look
// like one may be taken for a file name, as the last rows of CasosDoFormulario show.
TNFSe lerIni(Ambiente& a, const QString& texto)
{
    TNFSe n;
    TNFSeR_ABRASFv2 r(n, a.provedor());
    r.Arquivo = texto;
    r.LerIni();
    return n;
}

TEST(IniABRASFv2, IdaEVolta)
{
    Ambiente a;
    // Needed on both sides: the writer puts the marker in place of line ends, and the reader turns
    // it back in OutrasInformacoes.
    a.provedor().ConfigGeral().QuebradeLinha = QStringLiteral("|");
    TNFSe n = completo();
    // For an RPS the reader skips the IdentificacaoNFSe section, so without this the number and
    // the verification code set below would not come back.
    n.tpXML = TtpXML::txmlNFSe;
    n.Numero = QStringLiteral("301");
    n.CodigoVerificacao = QStringLiteral("V1");
    n.SituacaoNfse = TStatusNFSe::snCancelado;
    // Above a thousand on purpose: the form must hold 2345.67, with a dot for the decimals and no
    // thousands separator.
    n.Servico.Valores.ValorServicos = dec("2345.67");
    // Mixes CR LF with a lone LF, as both have to become a single marker.
    n.Servico.Discriminacao = QStringLiteral("linha 1\r\nlinha 2\nlinha 3");
    n.OutrasInformacoes = QStringLiteral("a\r\nb\nc");
    // The reader takes snSim when the key is absent, so only snNao shows that the value really
    // made the trip.
    n.Tomador.AtualizaTomador = TnfseSimNao::snNao;
    n.OrgaoGerador.Uf = QStringLiteral("MG");
    n.OrgaoGerador.CodigoMunicipio = QStringLiteral("3106200");
    for (const char* d : {"um", "dois", "tres"}) {
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Descricao = QString::fromLatin1(d);
        i.Quantidade = dec("2");
        i.ValorUnitario = dec("1.5");
    }
    const QString texto = iniDe(a, n);
    const platform::IniFile ini = platform::IniFile::fromText(texto);
    // what the form holds, checked against the section tables
    EXPECT_EQ(ini.readString(u"IdentificacaoNFSe", u"TipoXML"), QStringLiteral("NFSE"));
    EXPECT_EQ(ini.readString(u"Valores", u"ValorServicos"), QStringLiteral("2345.67"));
    // a lone LF goes as the marker too: left in the value it would start a line of its own
    EXPECT_EQ(ini.readString(u"IdentificacaoRps", u"OutrasInformacoes"), QStringLiteral("a|b|c"));
    EXPECT_EQ(ini.readString(u"Servico", u"Discriminacao"), QStringLiteral("linha 1|linha 2|linha 3"));
    // Items are numbered from 001 with three digits. The reader depends on the run being unbroken:
    // with 001 and 003 alone it takes one item.
    EXPECT_TRUE(ini.sectionExists(u"Itens003"));
    EXPECT_FALSE(ini.sectionExists(u"Itens004"));
    EXPECT_FALSE(ini.sectionExists(u"NFSeCancelamento")); // no date and no reason
    EXPECT_EQ(ini.readString(u"Servico", u"ResponsavelRetencao"), QStringLiteral("2"));

    const TNFSe r = lerIni(a, texto);
    EXPECT_EQ(r.tpXML, TtpXML::txmlNFSe);
    EXPECT_EQ(r.Numero, QStringLiteral("301"));
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("V1"));
    // The status survives although there is no cancellation section, so the two are stored apart.
    EXPECT_EQ(r.SituacaoNfse, TStatusNFSe::snCancelado);
    EXPECT_EQ(r.IdentificacaoRps.Numero, QStringLiteral("12"));
    EXPECT_EQ(r.IdentificacaoRps.Serie, QStringLiteral("A"));
    // Compared whole, with its time of 10:00, unlike the RPS text, which keeps just the date.
    EXPECT_EQ(r.DataEmissao, n.DataEmissao);
    EXPECT_EQ(r.Competencia.date(), QDate(2025, 3, 1));
    EXPECT_EQ(r.RpsSubstituido.Numero, QStringLiteral("11"));
    EXPECT_EQ(r.Prestador.IdentificacaoPrestador.CpfCnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(r.OptanteSimplesNacional, TnfseSimNao::snSim);
    EXPECT_EQ(r.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retMicroempresaMunicipal);
    EXPECT_EQ(r.Tomador.RazaoSocial, QStringLiteral("Oficina <Alfa> & Filhos"));
    EXPECT_EQ(r.Tomador.Endereco.Endereco, QStringLiteral("Rua Um"));
    EXPECT_EQ(r.Tomador.AtualizaTomador, TnfseSimNao::snNao);
    EXPECT_EQ(r.Intermediario.Identificacao.CpfCnpj, QStringLiteral("99888777000166"));
    EXPECT_EQ(r.ConstrucaoCivil.Art, QStringLiteral("ART9"));
    EXPECT_EQ(r.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtIntermediario);
    EXPECT_EQ(r.Servico.CodigoTributacaoMunicipio, QStringLiteral("452000101"));
    EXPECT_EQ(r.Servico.Discriminacao, QStringLiteral("linha 1|linha 2|linha 3")); // the form keeps the marker
    EXPECT_EQ(r.Servico.Valores.ValorServicos, dec("2345.67"));
    EXPECT_EQ(r.Servico.Valores.ValorPis, dec("0.65"));
    EXPECT_EQ(r.Servico.Valores.Aliquota, dec("5"));
    EXPECT_EQ(r.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stRetencao);
    // Guards the index 2 used below.
    ASSERT_EQ(r.Servico.ItemServico.Count(), 3);
    EXPECT_EQ(r.Servico.ItemServico[2].Descricao, QStringLiteral("tres"));
    EXPECT_EQ(r.Servico.ItemServico[2].ValorUnitario, dec("1.5"));
    EXPECT_EQ(r.OrgaoGerador.Uf, QStringLiteral("MG"));
    // Not the text that was put in: the lone LF comes back as CR LF, because the marker no longer
    // says which of the two it replaced.
    EXPECT_EQ(r.OutrasInformacoes, QStringLiteral("a\r\nb\r\nc"));
}

TEST(IniABRASFv2, CasosDoFormulario)
{
    Ambiente a;
    {
        // zero dates take the moment of writing; a reason alone gives the cancellation section
        TNFSe n = minimo();
        // Clears both dates at once, so both have to be filled from the fixed clock.
        n.DataEmissao = n.Competencia = QDateTime();
        n.MotivoCancelamento = QStringLiteral("erro");
        const platform::IniFile ini = platform::IniFile::fromText(iniDe(a, n));
        const TNFSe r = lerIni(a, ini.toText());
        EXPECT_EQ(r.DataEmissao, kAgora);
        EXPECT_EQ(r.Competencia.date(), kAgora.date());
        EXPECT_TRUE(ini.sectionExists(u"NFSeCancelamento"));
        // The section is there because of the reason, but the missing date must not be replaced by
        // the moment of writing, as the two above are.
        EXPECT_FALSE(r.NfseCancelamento.DataHora.isValid());
    }
    using Conf = std::function<void(const TNFSe&)>;
    // The texts are written by hand, so they can hold what the writer would not produce: a gap in
    // the item numbers, absent keys, or an amount as 2.345,67, which is read as 2345.67. When
    // cClassTrib and CClassTribReg are both given, the second one wins.
    struct Caso {
        const char* nome;
        const char* texto;
        Conf confere;
    } casos[] = {
        {"RPS salta a seção", "[IdentificacaoNFSe]\nTipoXML=RPS\nNumero=9\n[IdentificacaoRps]\nNumero=1\n",
         [](const TNFSe& n) {
             EXPECT_EQ(n.tpXML, TtpXML::txmlRPS);
             // The section says Numero=9, but TipoXML=RPS makes the reader pass over it.
             EXPECT_TRUE(n.Numero.isEmpty());
         }},
        {"sem IdentificacaoRps zera", "[Prestador]\nCNPJ=1\n",
         [](const TNFSe& n) {
             EXPECT_TRUE(n.IdentificacaoRps.Numero.isEmpty());
             EXPECT_EQ(n.IdentificacaoRps.Tipo, TTipoRPS{});
             EXPECT_EQ(n.StatusRps, TStatusRPS::srNormal);
             EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::noNenhum);
         }},
        {"itens 1 e 3 dão um", "[Itens001]\nDescricao=a\n[Itens003]\nDescricao=c\n",
         [](const TNFSe& n) { EXPECT_EQ(n.Servico.ItemServico.Count(), 1); }},
        {"padrões das chaves ausentes", "[Servico]\nCodigoMunicipio=3106200\n[Tomador]\nRazaoSocial=A\n",
         [](const TNFSe& n) {
             EXPECT_EQ(n.Servico.ExigibilidadeISS, TnfseExigibilidadeISS{});
             EXPECT_EQ(n.Tomador.AtualizaTomador, TnfseSimNao::snSim);
             EXPECT_EQ(n.Tomador.TomadorExterior, TnfseSimNao::snNao);
             // The key for the place of service is absent, so the service's own CodigoMunicipio is
             // used for it.
             EXPECT_EQ(n.Servico.CodigoMunicipioLocalPrestacao, 3106200);
         }},
        {"valor com vírgula", "[Valores]\nValorServicos=2.345,67\n",
         [](const TNFSe& n) { EXPECT_EQ(n.Servico.Valores.ValorServicos, dec("2345.67")); }},
        {"CClassTribReg vence", "[Servico]\ncClassTrib=1\nCClassTribReg=2\n",
         [](const TNFSe& n) { EXPECT_EQ(n.Servico.cClassTrib, QStringLiteral("2")); }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // One environment serves all the rows, because lerIni reads into a new record and the rows
        // change nothing in the provider.
        k.confere(lerIni(a, QString::fromUtf8(k.texto)));
    }
    // Three ways to be refused, each with its own message: a text with no INI form is taken for a
    // file name that doesn't exist, an XML text is not an INI, and a code outside the enumeration
    // stops the reading. Naming std::pair turns literals of different lengths into the same pair
    // of pointers, which the list needs to compile.
    for (const auto& [texto, mensagem] :
         {std::pair{"nada disso", "Arquivo: nada disso não encontrado."},
          std::pair{"<Rps/>", "String INI informada não é válida."},
          std::pair{"[IdentificacaoRps]\nNaturezaOperacao=77\n", "Valor string inválido para TnfseNaturezaOperacao: 77"}}) {
        try {
            (void)lerIni(a, QString::fromUtf8(texto));
            ADD_FAILURE() << mensagem;
        } catch (const std::exception& e) {
            // Compares the bytes of what() with the UTF-8 literal, so accented letters must match
            // as well.
            EXPECT_STREQ(e.what(), mensagem);
        }
    }
}

} // namespace
} // namespace kiv::fiscal::nfse
