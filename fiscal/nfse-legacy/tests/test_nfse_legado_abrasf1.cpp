// The writer frame and the ABRASF version 1 RPS: the whole document for a plain provider, then each bend.
#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

using teste::bemFormado;

using teste::dia;

TNFSe nota() { return teste::notaAbrasf(); }

using teste::Escrita;

// Hides the shared helper of the same name with one that first gives the writer this file's usual
// settings. The case's own ajusta runs last, so it can override any of them, as the cases that
// clear Prefixo4 do.
Escrita escreve(TNFSe& n, P provedor, const std::function<void(TNFSeWClass&)>& ajusta = {})
{
    return teste::escreve(n, provedor, [&](TNFSeWClass& c) {
        c.Prefixo4 = "ns4:";
        c.URL = "http://www.abrasf.org.br/nfse";
        c.DefTipos = "tipos.xsd";
        c.Identificador = "Id";
        if (ajusta)
            ajusta(c);
    });
}

// Looks for the access data that notaAbrasf puts in the provider's record. The searched texts
// leave out the final number of each value, so even a value cut short at its end would be found.
void semSegredos(const QString& xml)
{
    for (const char* s : {"SENHA-SECRETA", "TOKEN-SECRETO", "FRASE-SECRETA", "CHAVE-SECRETA"})
        EXPECT_FALSE(xml.contains(QLatin1String(s))) << s;
}

// Follows one TNFSeW through changes of layout: no writer, a kept writer, a fresh writer and
// finally the state after Clear. The steps depend on each other, since each one starts from the
// layout the previous one left.
TEST(NFSeLegadoEscritor, FrameAndFactory)
{
    TNFSe n;
    TNFSeW w(n);
    EXPECT_EQ(w.LayOutXML(), TLayOutXML::loNone);
    // Both layouts must behave alike: generating and asking for the file name raise the exception,
    // while NFSeWClass() itself can still be called.
    for (TLayOutXML l : {TLayOutXML::loNone, TLayOutXML::loElotech}) {
        w.SetLayOutXML(l);
        // Caught by hand because EXPECT_THROW alone would not let the message be compared.
        // ADD_FAILURE covers the case where nothing is raised.
        try {
            w.GerarXml();
            ADD_FAILURE() << "a layout without a writer generated";
        } catch (const EZUDaException& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8("TNFSeWClass.GerarXml, não implementado"));
        }
        EXPECT_THROW(w.NFSeWClass().ObterNomeArquivo(), EZUDaException);
    }
    w.SetLayOutXML(TLayOutXML::loABRASFv1);
    // The address is kept to prove that setting the same layout again does not build another
    // writer, and the URL to prove that its settings survive.
    TNFSeWClass* primeiro = &w.NFSeWClass();
    primeiro->URL = "urn:a";
    w.SetLayOutXML(TLayOutXML::loABRASFv1);
    EXPECT_EQ(&w.NFSeWClass(), primeiro) << "the same family keeps its writer and settings";
    EXPECT_EQ(w.NFSeWClass().URL, "urn:a");
    // Going through loNone drops the ABRASF writer, so primeiro must not be used from here on; the
    // checks below ask for the writer again.
    w.SetLayOutXML(TLayOutXML::loNone);
    w.SetLayOutXML(TLayOutXML::loABRASFv1);
    EXPECT_EQ(w.NFSeWClass().URL, "") << "another family in between: a fresh writer";
    EXPECT_EQ(w.NFSeWClass().NFSe, &n);
    // After Clear the writer no longer points at the record, while w itself can still be asked for
    // its layout.
    w.Clear();
    EXPECT_EQ(w.LayOutXML(), TLayOutXML::loNone);
    EXPECT_EQ(w.NFSeWClass().NFSe, nullptr);
}

// Compares the text in full, so a change in element order, number format or escaping shows up here
// even when the fragment checks of the other tests would miss it.
TEST(NFSeLegadoAbrasf1, PlainProviderWholeDocument)
{
    TNFSe n = nota();
    const Escrita e = escreve(n, P::proABRASFv1);
    // Shows the conversions from the record: the number A-12 becomes 12 and, joined with the
    // series S1, gives the Id 12S1; the CNAE 6201-5/01 becomes 6201501; the rate 5 gets four
    // decimals; the accent in D'Ávila is dropped and its apostrophe escaped.
    const QString esperado = QStringLiteral(
        "<Rps xmlns:ns4=\"http://www.abrasf.org.br/nfse/tipos.xsd\"><ns4:InfRps Id=\"12S1\">"
        "<ns4:IdentificacaoRps><ns4:Numero>12</ns4:Numero><ns4:Serie>S1</ns4:Serie><ns4:Tipo>1</ns4:Tipo>"
        "</ns4:IdentificacaoRps><ns4:DataEmissao>2024-03-05T14:30:15</ns4:DataEmissao>"
        "<ns4:NaturezaOperacao>1</ns4:NaturezaOperacao><ns4:OptanteSimplesNacional>2</ns4:OptanteSimplesNacional>"
        "<ns4:IncentivadorCultural>2</ns4:IncentivadorCultural><ns4:Status>1</ns4:Status>"
        "<ns4:Servico><ns4:Valores><ns4:ValorServicos>100.50</ns4:ValorServicos><ns4:IssRetido>2</ns4:IssRetido>"
        "<ns4:ValorIss>5.03</ns4:ValorIss><ns4:BaseCalculo>100.50</ns4:BaseCalculo>"
        "<ns4:Aliquota>5.0000</ns4:Aliquota></ns4:Valores><ns4:ItemListaServico>01.01</ns4:ItemListaServico>"
        "<ns4:CodigoCnae>6201501</ns4:CodigoCnae>"
        "<ns4:Discriminacao>Analise &amp; projeto &lt;fase 1&gt;</ns4:Discriminacao>"
        "<ns4:CodigoMunicipio>3550308</ns4:CodigoMunicipio></ns4:Servico>"
        "<ns4:Prestador><ns4:Cnpj>12345678000195</ns4:Cnpj><ns4:InscricaoMunicipal>998877</ns4:InscricaoMunicipal>"
        "</ns4:Prestador><ns4:Tomador><ns4:IdentificacaoTomador><ns4:CpfCnpj><ns4:Cpf>12345678909</ns4:Cpf>"
        "</ns4:CpfCnpj></ns4:IdentificacaoTomador><ns4:RazaoSocial>Maria D&#39;Avila</ns4:RazaoSocial>"
        "<ns4:Endereco><ns4:Endereco>Rua A</ns4:Endereco><ns4:Numero>10</ns4:Numero>"
        "<ns4:CodigoMunicipio>3550308</ns4:CodigoMunicipio><ns4:Uf>SP</ns4:Uf><ns4:Cep>01001000</ns4:Cep>"
        "</ns4:Endereco><ns4:Contato><ns4:Email>maria@example.com</ns4:Email></ns4:Contato></ns4:Tomador>"
        "</ns4:InfRps></Rps>");
    EXPECT_EQ(e.xml, esperado);
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    EXPECT_TRUE(bemFormado(e.xml));
    semSegredos(e.xml);
    // Generating also stores the identifier in the record, which is why n is passed by reference
    // and not as a constant.
    EXPECT_EQ(n.InfID.ID, "12S1");
    // A second writer on the same record, which generates nothing itself, still finds the name:
    // 121 is what remains of the stored 12S1 when only its digits are kept.
    TNFSeW w(n);
    w.SetLayOutXML(TLayOutXML::loABRASFv1);
    EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), "121.xml");
}

TEST(NFSeLegadoAbrasf1, ProviderBends)
{
    // Unlike the shared teste::Caso, this row also carries the provider and a change to the
    // writer's settings, because most bends depend on one of them.
    struct Caso {
        const char* nome;
        P provedor;
        std::function<void(TNFSe&)> prepara;
        std::function<void(TNFSeWClass&)> ajusta;
        std::vector<const char*> contem;
        std::vector<const char*> naoContem;
    };
    // An empty {} in place of a function means no change. The expected fragments show the same
    // record taking different forms: the rate 5 is 5.0000 for Recife but 0.0500 for Thema, and the
    // item 01.01 becomes 0101 for Recife.
    const Caso casos[] = {
        {"no prefix: the default namespace", P::proABRASFv1, {}, [](TNFSeWClass& c) { c.Prefixo4.clear(); },
         {"<Rps xmlns=\"http://www.abrasf.org.br/nfse/tipos.xsd\"><InfRps Id=\"12S1\">"}, {"ns4:"}},
        {"Betha: bare root, cash payment", P::proBetha, {}, [](TNFSeWClass& c) { c.Prefixo4.clear(); },
         {"<Rps><InfRps", "<CondicaoPagamento><Condicao>A_VISTA</Condicao></CondicaoPagamento>"}, {"xmlns"}},
        {"Recife: rps Id, rate as stated and required", P::proRecife, {}, {},
         {"Id=\"rps12\"", "<ns4:ValorDeducoes>0.00</ns4:ValorDeducoes>", "<ns4:Aliquota>5.0000</ns4:Aliquota>",
          "<ns4:ItemListaServico>0101</ns4:ItemListaServico>"},
         {}},
        {"Thema: the rate as a fraction", P::proThema, {}, {}, {"<ns4:Aliquota>0.0500</ns4:Aliquota>"}, {}},
        {"WebISS: no schema file in the namespace", P::proWebISS, {}, {},
         {"xmlns:ns4=\"http://www.abrasf.org.br/nfse\""}, {"tipos.xsd"}},
        {"BHISS: the send schema, a slash between", P::proBHISS, {},
         [](TNFSeWClass& c) { c.ServicoEnviar = "envio.xsd"; }, {"xmlns:ns4=\"http://www.abrasf.org.br/nfse/envio.xsd\""},
         {}},
        {"ISSNet: its own municipality tags", P::proISSNet, {}, {},
         {"<ns4:MunicipioPrestacaoServico>3550308</ns4:MunicipioPrestacaoServico>",
          "<ns4:Prestador><ns4:CpfCnpj><ns4:Cnpj>12345678000195</ns4:Cnpj></ns4:CpfCnpj>",
          "<ns4:Cidade>3550308</ns4:Cidade><ns4:Estado>SP</ns4:Estado>"},
         {"<ns4:CodigoMunicipio>"}},
        {"customer with nothing: an empty element", P::proABRASFv1, [](TNFSe& n) { n.Tomador = TDadosTomador(); }, {},
         {"<ns4:Tomador/>"}, {}},
        {"customer with a name only", P::proABRASFv1,
         [](TNFSe& n) {
             // Replaces the customer completely, so that the name is the only value left and no
             // identification group may appear.
             n.Tomador = TDadosTomador();
             n.Tomador.RazaoSocial = "Joao";
         },
         {}, {"<ns4:Tomador><ns4:RazaoSocial>Joao</ns4:RazaoSocial></ns4:Tomador>"}, {"IdentificacaoTomador"}},
        {"customer abroad: no identification", P::proABRASFv1, [](TNFSe& n) { n.Tomador.Endereco.UF = "EX"; }, {}, {},
         {"IdentificacaoTomador"}},
        {"substituted RPS", P::proABRASFv1,
         [](TNFSe& n) {
             n.RpsSubstituido.Numero = "N7";
             n.RpsSubstituido.Serie = "B";
         },
         {},
         {"<ns4:RpsSubstituido><ns4:Numero>7</ns4:Numero><ns4:Serie>B</ns4:Serie><ns4:Tipo>1</ns4:Tipo>"
          "</ns4:RpsSubstituido>"},
         {}},
        {"Rio de Janeiro: line-break text as written, the text still escaped", P::proABRASFv1,
         [](TNFSe& n) {
             // The semicolon marks a line break and is replaced by QuebradeLinha, whose character
             // references must reach the document unescaped. The closing tag in the text must be
             // escaped all the same, or it would end the element early.
             n.PrestadorServico.Endereco.CodigoMunicipio = "3304557";
             n.Servico.Discriminacao = "a;b</Discriminacao><x>";
         },
         [](TNFSeWClass& c) { c.QuebradeLinha = "&#xD;&#xA;"; },
         {"<ns4:Discriminacao>a&#xD;&#xA;b&lt;/Discriminacao&gt;&lt;x&gt;</ns4:Discriminacao>"}, {"<x>"}},
        {"another line-break text elsewhere", P::proABRASFv1, [](TNFSe& n) { n.Servico.Discriminacao = "a;b"; },
         [](TNFSeWClass& c) { c.QuebradeLinha = "|"; }, {"<ns4:Discriminacao>a|b</ns4:Discriminacao>"}, {}},
        {"Publica: instalments with numeric codes", P::proPublica,
         [](TNFSe& n) {
             // One instalment paid by debit card, to check that the condition is written as the
             // code 4 and the due date without a time.
             n.CondicaoPagamento.QtdParcela = 1;
             auto& p = n.CondicaoPagamento.Parcelas.New();
             p.Condicao = TnfseCondicaoPagamento::cpCartaoDebito;
             p.Parcela = 1;
             p.Valor = Moeda(50);
             p.DataVencimento = dia(2024, 4, 5);
         },
         {},
         {"<ns4:CondicaoPagamento><ns4:Parcelas><ns4:Condicao>4</ns4:Condicao><ns4:Parcela>1</ns4:Parcela>"
          "<ns4:Valor>50.00</ns4:Valor><ns4:DataVencimento>2024-04-05</ns4:DataVencimento></ns4:Parcelas>"},
         {"CodigoCnae"}},
    };
    for (const Caso& c : casos) {
        // Each row starts from a new record, because both prepara and the generation itself change
        // it.
        TNFSe n = nota();
        if (c.prepara)
            c.prepara(n);
        const Escrita e = escreve(n, c.provedor, c.ajusta);
        teste::confere(e, c.nome, c.contem, c.naoContem);
        semSegredos(e.xml);
    }
}

// A rule that is not met makes GerarXml return false and adds an alert, but the value is still
// written and the document stays well-formed.
TEST(NFSeLegadoAbrasf1, AlertsKeepTheText)
{
    TNFSe n = nota();
    // The value 51 has two characters, one more than this element accepts, which gives the size
    // alert.
    n.NaturezaOperacao = TnfseNaturezaOperacao::no51;
    // An intermediary with a name but no CPF or CNPJ gets an empty Cpf element and the alert for a
    // missing value.
    n.IntermediarioServico.RazaoSocial = "Intermediario";
    const Escrita e = escreve(n, P::proABRASFv1);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.xml.contains("<ns4:NaturezaOperacao>51</ns4:NaturezaOperacao>"));
    EXPECT_TRUE(e.xml.contains("<ns4:CpfCnpj><ns4:Cpf/></ns4:CpfCnpj>"));
    EXPECT_TRUE(e.alertas.join('\n').contains(QString::fromUtf8("Tamanho maior que o máximo permitido [51]")));
    EXPECT_TRUE(e.alertas.join('\n').contains("Nenhum valor informado"));
    EXPECT_TRUE(bemFormado(e.xml));

    TNFSe s = nota();
    // Eleven items are one more than the limit of 10 named in the alert.
    for (int i = 0; i < 11; ++i)
        s.Servico.ItemServico.New().Descricao = "Item";
    const Escrita simpl = escreve(s, P::proSimplISS);
    EXPECT_EQ(simpl.xml.count("<ns4:ItensServico>"), 11) << "every item is written, then the alert";
    EXPECT_TRUE(simpl.alertas.join('\n').contains(QString::fromUtf8("Máximo 10")));
    EXPECT_TRUE(simpl.xml.contains("<ns4:ItemListaServico>1.01</ns4:ItemListaServico>"));
}

// Generates twice with one writer and expects the same text, so neither the writer's own choices
// nor changed generator options may leak from one document into the next.
TEST(NFSeLegadoAbrasf1, EveryDocumentStartsFromTheCallersSettings)
{
    TNFSe n = nota();
    TNFSeW w(n);
    w.SetLayOutXML(TLayOutXML::loABRASFv1);
    TNFSeWClass& c = w.NFSeWClass();
    // BHISS takes the schema from ServicoEnviar instead of DefTipos, so it is a provider where the
    // writer could overwrite the caller's DefTipos while it works.
    c.Provedor = P::proBHISS;
    c.URL = "urn:n";
    c.DefTipos = "tipos.xsd";
    c.ServicoEnviar = "envio.xsd";
    ASSERT_TRUE(w.GerarXml());
    const QString primeiro = c.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(c.DefTipos, "tipos.xsd") << "the writer's own choice stays in its document";
    // With these options left in force, 100.50 would get a comma as its decimal sign. The second
    // run must set its own options before writing.
    c.Gerador.Opcoes.DecimalChar = QLatin1Char(','); // what a previous writer may have left
    c.Gerador.Opcoes.SuprimirDecimais = true;
    ASSERT_TRUE(w.GerarXml());
    EXPECT_EQ(c.Gerador.ArquivoFormatoXML, primeiro) << "written once, with the same options";
    EXPECT_TRUE(primeiro.contains("<ValorServicos>100.50</ValorServicos>"));
}

} // namespace
