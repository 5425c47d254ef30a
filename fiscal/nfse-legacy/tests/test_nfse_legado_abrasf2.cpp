// The ABRASF version 2 RPS: the whole declaration for a plain provider, then the providers' bends.
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

using teste::bemFormado;
using teste::Escrita;

using teste::dia;

// Builds on the shared invoice and adds what version 2 writes. The amount of 150 is whole on
// purpose, so that the cases on dropped decimals can tell 150 from 150.00; the ISS of 7.50 is 5
// percent of it.
TNFSe nota()
{
    TNFSe n = teste::notaAbrasf();
    n.Competencia = "2024-03-01T00:00:00";
    n.Servico.Valores.ValorServicos = Moeda::parse(u"150");
    n.Servico.Valores.ValorIss = Moeda::parse(u"7.50");
    // The punctuation shows which providers keep the code as typed, 01.01-00, and which write only
    // its digits, 010100.
    n.Servico.CodigoTributacaoMunicipio = "01.01-00";
    n.Servico.MunicipioIncidencia = 3550308;
    // Two more pieces of access data that must stay out of the documents. Key begins like
    // ChaveAcesso, so one searched text covers both; Auth needs its own entry in semSegredos.
    n.Prestador.Key = "CHAVE-SECRETA-5";
    n.Prestador.Auth = "AUTH-SECRETA-6";
    // The provider's own name and address are absent from the plain document, but some towns want
    // them, as the Tecnos checks further down show.
    n.PrestadorServico.RazaoSocial = "Oficina Modelo de Servicos Gerais Ltda";
    n.PrestadorServico.Endereco.UF = "SP";
    n.PrestadorServico.Endereco.CodigoMunicipio = "3550308";
    n.Tomador.Endereco.Bairro = "Centro";
    return n;
}

// Sets only the namespace and the name of the identifier attribute. Prefixo4 stays empty, so
// documents use the default namespace unless a case asks for a prefix.
Escrita escreve(TNFSe& n, P provedor, const std::function<void(TNFSeWClass&)>& ajusta = {})
{
    return teste::escreve(n, provedor, [&](TNFSeWClass& c) {
        // This address already ends in the schema file, so it is used whole; cases that need a
        // schema part added replace it with a shorter one.
        c.URL = "http://www.abrasf.org.br/nfse.xsd";
        c.Identificador = "Id";
        if (ajusta)
            ajusta(c);
    });
}

// The case's name is part of the failure text because this check runs for every row of the tables,
// where the found value alone would not tell which provider wrote it.
void semSegredos(const QString& xml, const char* caso)
{
    for (const char* s : {"SENHA-SECRETA", "TOKEN-SECRETO", "FRASE-SECRETA", "CHAVE-SECRETA", "AUTH-SECRETA"})
        EXPECT_FALSE(xml.contains(QLatin1String(s))) << caso << ": " << s;
}

// Fixes the complete text for a provider without bends. The other tests look only for fragments,
// so this is the place where the order of all the groups is held.
TEST(NFSeLegadoAbrasf2, PlainProviderWholeDocument)
{
    TNFSe n = nota();
    const Escrita e = escreve(n, P::proABRASFv2);
    // Here the Id sits on the inner Rps and has the prefix rps, while the declaration has none.
    // IssRetido comes after the Valores group, not inside it, and the CNAE and municipal tax code
    // are reduced to digits.
    const QString esperado = QStringLiteral(
        "<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><InfDeclaracaoPrestacaoServico>"
        "<Rps Id=\"rps12S1\"><IdentificacaoRps><Numero>12</Numero><Serie>S1</Serie><Tipo>1</Tipo></IdentificacaoRps>"
        "<DataEmissao>2024-03-05T14:30:15</DataEmissao><Status>1</Status></Rps>"
        "<Competencia>2024-03-01T00:00:00</Competencia>"
        "<Servico><Valores><ValorServicos>150.00</ValorServicos><ValorIss>7.50</ValorIss>"
        "<Aliquota>5.0000</Aliquota></Valores><IssRetido>2</IssRetido>"
        "<ItemListaServico>01.01</ItemListaServico><CodigoCnae>6201501</CodigoCnae>"
        "<CodigoTributacaoMunicipio>010100</CodigoTributacaoMunicipio>"
        "<Discriminacao>Analise &amp; projeto &lt;fase 1&gt;</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio>"
        "<ExigibilidadeISS>1</ExigibilidadeISS><MunicipioIncidencia>3550308</MunicipioIncidencia></Servico>"
        "<Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>998877</InscricaoMunicipal>"
        "</Prestador><Tomador><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador>"
        "<RazaoSocial>Maria D&#39;Avila</RazaoSocial><Endereco><Endereco>Rua A</Endereco><Numero>10</Numero>"
        "<Bairro>Centro</Bairro><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf><Cep>01001000</Cep></Endereco>"
        "<Contato><Email>maria@example.com</Email></Contato></Tomador>"
        "<OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
        "</InfDeclaracaoPrestacaoServico></Rps>");
    EXPECT_EQ(e.xml, esperado);
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    EXPECT_TRUE(bemFormado(e.xml));
    // The record keeps the bare 12S1 although the document says rps12S1; the prefix belongs to the
    // written attribute only. The file name 121.xml agrees with the digits of the bare form.
    EXPECT_EQ(n.InfID.ID, "12S1");
    TNFSeW w(n);
    w.SetLayOutXML(TLayOutXML::loABRASFv2);
    EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), "121.xml");
}

// One row of a table: a provider, optional changes to the record and to the writer, and the
// fragments that must and must not appear. It stands outside the tests because several of them
// share confereCasos.
struct Caso {
    const char* nome;
    P provedor;
    std::function<void(TNFSe&)> prepara;
    std::function<void(TNFSeWClass&)> ajusta;
    std::vector<const char*> contem;
    std::vector<const char*> naoContem;
};

// Runs the rows in order. The checks do not stop the test, so one failing provider still lets the
// remaining rows report.
void confereCasos(std::initializer_list<Caso> casos)
{
    for (const Caso& c : casos) {
        // A new record for each row keeps the changes of prepara, and the identifier stored by
        // generating, away from the next row.
        TNFSe n = nota();
        if (c.prepara)
            c.prepara(n);
        const Escrita e = escreve(n, c.provedor, c.ajusta);
        teste::confere(e, c.nome, c.contem, c.naoContem);
        // Runs for every row, so a new case for any provider also proves that the access data stay
        // out, without stating it in its own fragments.
        semSegredos(e.xml, c.nome);
    }
}

// Covers where the root, the declaration and the inner Rps put their namespace and Id, which is
// where the providers differ most.
TEST(NFSeLegadoAbrasf2, DocumentFrameAndIdentifiers)
{
    // The identifiers are built from parts of the record. For ISSDigital with lot L-7, the
    // declaration's Id is the CNPJ 12345678000195, the registration 998877, the lot's digit 7 and
    // the number 12 in a row, and the inner Rps has 7 and 12, giving 712. For iiBrasil in 3550704,
    // only the digits of 12S1 remain: 121.
    confereCasos({
        {"prefixed body, bare root prefix", P::proABRASFv2, {}, [](TNFSeWClass& c) { c.Prefixo4 = "ns4:"; },
         {"<Rps xmlns:ns4=\"http://www.abrasf.org.br/nfse.xsd\"><ns4:InfDeclaracaoPrestacaoServico>",
          "</ns4:InfDeclaracaoPrestacaoServico></Rps>"},
         {}},
        {"schema part from the send schema, with a slash", P::proDigifred, {},
         [](TNFSeWClass& c) {
             // An address without a schema file, so that the slash placed between it and envio.xsd
             // can be seen in urn:ns/envio.xsd.
             c.URL = "urn:ns";
             c.ServicoEnviar = "envio.xsd";
         },
         {"<Rps xmlns=\"urn:ns/envio.xsd\"><InfDeclaracaoPrestacaoServico Id=\"rps12S1\"><Rps><IdentificacaoRps>",
          "<DataEmissao>2024-03-05T14:30:15</DataEmissao>", "<Competencia>2024-03-01T00:00:00</Competencia>"},
         {}},
        {"ISSDigital with a lot: the root holds the RPS number, the declaration the ABRASF namespace",
         P::proISSDigital, [](TNFSe& n) { n.NumeroLote = "L-7"; }, {},
         {"<Rps Id=\"A-12\"><InfDeclaracaoPrestacaoServico Id=\"12345678000195998877712\" "
          "xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Rps Id=\"712\">",
          "<Producao>1</Producao>"},
         {"<Rps xmlns"}},
        {"ISSDigital without a lot: the namespace on the root", P::proISSDigital, {}, {},
         {"<Rps xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"}, {}},
        {"ISSDigital: its access data never enter the document", P::proISSDigital, {}, {},
         {"<Senha/>", "<FraseSecreta/>"}, {}},
        {"Asten's token and Adm's key and auth likewise", P::proAsten, {}, {}, {"<Token/>"}, {}},
        {"Adm", P::proAdm, [](TNFSe& n) { n.Prestador.RequestId = "req-1"; }, {},
         {"<Key/><Auth/><RequestId>req-1</RequestId>", "<NaturezaOperacao>1</NaturezaOperacao>",
          "<OptanteSimplesNacional>1</OptanteSimplesNacional><IncentivadorCultural>1</IncentivadorCultural>",
          "<TomadorServico>"},
         {"IncentivoFiscal"}},
        {"Tecnos: 16-digit number, declaration inside its own group", P::ProTecnos, {}, {},
         {"<tcDeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id=\"1123456780001950000000000000001\" "
          "xmlns=\"http://www.abrasf.org.br/nfse.xsd\">",
          "<Servico><tcDadosServico><Valores><BaseCalculoCRS>0.00</BaseCalculoCRS>",
          "</tcDadosServico></Servico>", "</InfDeclaracaoPrestacaoServico></tcDeclaracaoPrestacaoServico></Rps>",
          "<TipoNota>1</TipoNota><SiglaUF>SP</SiglaUF><IdCidade>3550308</IdCidade>"},
         {}},
        {"Tiplan: bare root, namespace before the Id", P::proTiplanv2, {}, {},
         {"<Rps><InfDeclaracaoPrestacaoServico xmlns=\"http://www.abrasf.org.br/nfse.xsd\" Id=\"12S1\"><Rps>"}, {}},
        {"Saatri: declaration named by the CNPJ", P::proSaatri, {}, {},
         {"<InfDeclaracaoPrestacaoServico Id=\"Declaracao_12345678000195\"><Rps Id=\"RPS12S11\">"}, {}},
        {"Virtual: empty identifiers", P::proVirtual, {}, {},
         {"<InfDeclaracaoPrestacaoServico Id=\"\"><Rps Id=\"\">"}, {}},
        {"SmarAPD and the dec-prefixed ones", P::proSmarAPDv23, {}, {},
         {"<InfDeclaracaoPrestacaoServico Id=\"declaracao_12S1\">"}, {}},
        {"dec prefix", P::proSigCorp, {}, {}, {"<InfDeclaracaoPrestacaoServico Id=\"dec12S1\">"}, {}},
        {"Friburgo: the declaration identified by the RPS's number", P::proFriburgo, {}, {},
         {"<InfDeclaracaoPrestacaoServico Id=\"12\"><Rps Id=\"rps12S1\"><IdentificacaoRps><Numero>12</Numero>"}, {}},
        {"iiBrasil in 3550704: the digits of the id, a bare root", P::proiiBrasilv2,
         [](TNFSe& n) { n.Servico.CodigoMunicipio = "3550704"; }, {},
         {"<Rps><InfDeclaracaoPrestacaoServico Id=\"121\">",
          "<RegimeEspecialTributacao>1</RegimeEspecialTributacao><OptanteSimplesNacional>1</OptanteSimplesNacional>"},
         {}},
        {"Siap Sistemas: the Id element", P::proSiapSistemas, {}, {},
         {"<InfDeclaracaoPrestacaoServico Id=\"12S1\"><Id>12S1</Id><Rps>"}, {}},
        {"no inner Rps group for an RPS of no type", P::proSiapSistemas,
         [](TNFSe& n) { n.IdentificacaoRps.Tipo = TnfseTipoRPS::trNone; }, {},
         {"<Id>12S1</Id><Competencia>"}, {"IdentificacaoRps", "DataEmissao", "Status"}},
        {"no attribute name: bare groups, still XML", P::proWebISSv2, {}, [](TNFSeWClass& c) { c.Identificador.clear(); },
         {"<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps>"}, {"=\"12S1\""}},
        {"Sigep: its status and type codes pass their sizes", P::proSigep, {}, {},
         {"<Status>CO</Status>", "<Tipo>R1</Tipo>", "<ExigibilidadeISS>01</ExigibilidadeISS>"},
         {"<Serie>", "Competencia", "OptanteSimplesNacional"}},
        {"replaced RPS", P::proABRASFv2,
         [](TNFSe& n) {
             // The letter must fall away as it does for the RPS's own number: N7 is written as 7.
             // The type 1 in the result comes from the record's default.
             n.RpsSubstituido.Numero = "N7";
             n.RpsSubstituido.Serie = "B";
         },
         {}, {"<Status>1</Status><RpsSubstituido><Numero>7</Numero><Serie>B</Serie><Tipo>1</Tipo></RpsSubstituido></Rps>"},
         {}},
        {"iiBrasil rooms", P::proiiBrasilv2,
         [](TNFSe& n) {
             // New() adds the room and returns it by reference; a copy taken with plain auto would
             // leave the room in the list empty.
             auto& q = n.Quartos.New();
             q.CodigoInternoQuarto = 101;
             q.QtdHospedes = 2;
             // Given at midnight and written as a date alone, 2024-03-01. The rate per day of 50
             // gets two decimals, while the counts of guests and days stay whole.
             q.CheckIn = dia(2024, 3, 1);
             q.QtdDiarias = 3;
             q.ValorDiaria = Moeda(50);
         },
         {},
         {"<Quartos><Quarto><CodigoInternoQuarto>101</CodigoInternoQuarto><QtdHospedes>2</QtdHospedes>"
          "<CheckIn>2024-03-01</CheckIn><QtdDiaria>3</QtdDiaria><ValorDiaria>50.00</ValorDiaria></Quarto></Quartos>",
          "<AtualizaTomador>1</AtualizaTomador><TomadorExterior>1</TomadorExterior>"},
         {}},
    });
}

// Covers the three sources of the competence, which are text kept as typed, text read as a date
// and the issue date when nothing was typed, and the towns that want a date without its time.
TEST(NFSeLegadoAbrasf2, CompetenceAndIssueDateForms)
{
    // The record's competence is text, not a date, so providers can treat it differently:
    // ISSDigital writes even 03/2024 x unchanged, while WebISS reads 01/03/2024 day first and
    // writes 2024-03-01.
    confereCasos({
        {"typed text kept as it is", P::proISSDigital, [](TNFSe& n) { n.Competencia = "03/2024 x"; }, {},
         {"<Competencia>03/2024 x</Competencia>"}, {}},
        {"text read as a date in a fixed form", P::proWebISSv2, [](TNFSe& n) { n.Competencia = "01/03/2024"; }, {},
         {"<Competencia>2024-03-01</Competencia>"}, {}},
        {"with its time", P::proDigifred, [](TNFSe& n) { n.Competencia = "2024-03-01T10:00:00"; }, {},
         {"<Competencia>2024-03-01T10:00:00</Competencia>"}, {}},
        {"none typed: the issue date", P::proCenti, [](TNFSe& n) { n.Competencia.clear(); }, {},
         {"<Competencia>2024-03-05T14:30:15</Competencia>"}, {}},
        {"Goiania writes none", P::proGoiania, {}, {}, {}, {"Competencia", "IssRetido"}},
        {"fintelISS outside its town: items first, then the competence", P::profintelISS,
         [](TNFSe& n) {
             // With no competence typed, the issue date takes its place, which lets the row check
             // both the value and its position after the list of services.
             n.Competencia.clear();
             // The item's amount of 10 differs from the invoice's 150, so the row can tell that
             // the service group was written from the item and not from the invoice's totals.
             auto& i = n.Servico.ItemServico.New();
             i.ValorServicos = Moeda(10);
             // The break mark is replaced inside the items too, not only in the invoice's main
             // description.
             i.Discriminacao = "a;b";
         },
         [](TNFSeWClass& c) { c.QuebradeLinha = "|"; },
         {"<ListaServicos><Servico><Valores><ValorServicos>10.00</ValorServicos>",
          "<Discriminacao>a|b</Discriminacao>",
          "</ListaServicos><Competencia>2024-03-05T14:30:15</Competencia><Prestador>",
          "<ValoresServico><ValorPis>0.00</ValorPis>", "<TomadorServico>"},
         {"<Servico><Valores><ValorServicos>150.00"}},
        {"fintelISS in 3136702: a date of ten characters", P::profintelISS,
         [](TNFSe& n) { n.Servico.CodigoMunicipio = "3136702"; }, {},
         {"<DataEmissao>2024-03-05</DataEmissao>", "<Competencia>2024-03-01</Competencia>"}, {"ListaServicos"}},
        {"Actconv202 outside 3101508 likewise", P::proActconv202, {}, {}, {"<DataEmissao>2024-03-05</DataEmissao>"},
         {}},
        {"Actconv202 in 3101508 with its time", P::proActconv202,
         [](TNFSe& n) { n.Servico.CodigoMunicipio = "3101508"; }, {},
         {"<DataEmissao>2024-03-05T14:30:15</DataEmissao>"}, {}},
    });
    // Those sized for ten characters pass; one that cannot be read is named, never raised.
    for (P p : {P::profintelISS, P::proActconv202}) {
        // Both providers need a record of their own, since generating changes it.
        TNFSe n = nota();
        // One town serves both: it is the one where fintelISS writes the short date, and for
        // Actconv202 it is simply a town other than 3101508.
        n.Servico.CodigoMunicipio = "3136702";
        const Escrita e = escreve(n, p);
        // The alerts are printed on failure because the return value alone does not say which
        // element was refused.
        EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    }
    TNFSe n = nota();
    // No date can be read from this word. The result is false and an alert that quotes the text,
    // and the document still shows what was typed so that the user can find it.
    n.Competencia = "marco";
    const Escrita e = escreve(n, P::proWebISSv2);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.alertas.join('\n').contains(QString::fromUtf8("Conteúdo inválido [marco]")));
    EXPECT_TRUE(e.xml.contains("<Competencia>marco</Competencia>"));
}

// Covers the amounts, the codes and the order of elements inside the service group, where one
// record must come out in many forms.
TEST(NFSeLegadoAbrasf2, ServiceGroup)
{
    // Pronim drops the decimals only from whole amounts: 150 is written as 150 and an empty amount
    // as 0, but 150.25 and 7.50 keep theirs. The list item 01.01 likewise becomes 1.01 for Vitoria
    // and 0101 for Betha.
    confereCasos({
        {"Pronim: whole amounts without decimals", P::proPronimv2,
         [](TNFSe& n) { n.Servico.Valores.ValorDeducoes = Moeda::parse(u"150.25"); }, {},
         {"<ValorServicos>150</ValorServicos><ValorDeducoes>150.25</ValorDeducoes><ValorPis>0</ValorPis>",
          "<ValorIss>7.50</ValorIss><Aliquota>5</Aliquota><DescontoIncondicionado>0</DescontoIncondicionado>"},
         {}},
        {"Pronim: no rate, none written", P::proPronimv2, [](TNFSe& n) { n.Servico.Valores.Aliquota = 0; }, {}, {},
         {"<Aliquota>"}},
        {"Pronim under the Simples: the rate required", P::proPronimv2,
         [](TNFSe& n) {
             // The pair to the row above: a rate of zero is normally left out by Pronim, but under
             // the Simples the element must be there, so it is written as 0.
             n.OptanteSimplesNacional = TnfseSimNao::snSim;
             n.Servico.Valores.Aliquota = 0;
         },
         {}, {"<Aliquota>0</Aliquota>"}, {}},
        {"SimplISS: its retention block and totals", P::proSimplISSv2, {}, {},
         {"<ValorServicos>150.00</ValorServicos><ValorDeducoes>0.00</ValorDeducoes><ValorPis>0.00</ValorPis>",
          "<ValorCsll>0.00</ValorCsll><OutrasRetencoes>0.00</OutrasRetencoes><ValTotTributos>0.00</ValTotTributos>"
          "<ValorIss>7.50</ValorIss><Aliquota>5.00</Aliquota>",
          "<CodigoTributacaoMunicipio>01.01-00</CodigoTributacaoMunicipio>"},
         {}},
        {"Vitoria: the list item without its leading zero", P::proVitoria, {}, {},
         {"<ItemListaServico>1.01</ItemListaServico>", "<ValorPis>0.00</ValorPis>"}, {}},
        {"ISSJoinville keeps an item without the zero", P::proISSJoinville,
         [](TNFSe& n) { n.Servico.ItemListaServico = "1.01"; }, {}, {"<ItemListaServico>1.01</ItemListaServico>"}, {}},
        {"Betha: the item's digits", P::proBethav2, {}, {}, {"<ItemListaServico>0101</ItemListaServico>"}, {}},
        {"Abaco: the country only for an export", P::proAbacov2, [](TNFSe& n) { n.Servico.CodigoPais = 1058; }, {}, {},
         {"<CodigoPais>"}},
        {"Abaco export", P::proAbacov2,
         [](TNFSe& n) {
             // Uses the same country as the row before, so the export setting on the next line is
             // the only difference that makes the element appear.
             n.Servico.CodigoPais = 1058;
             n.Servico.ExigibilidadeISS = TnfseExigibilidadeISS::exiExportacao;
         },
         {}, {"<CodigoPais>1058</CodigoPais>"}, {}},
        {"Elotech: description first, the items inside", P::proElotech,
         [](TNFSe& n) {
             // The item states no CNAE of its own, yet the document has 6201-5/01, the service's
             // code as typed. The quantity 2 becomes 2.00, and the total of 150 is written as the
             // net value because there is no discount.
             auto& i = n.Servico.ItemServico.New();
             i.ItemListaServico = "01.01";
             i.Descricao = "Horas";
             i.Quantidade = Moeda(2);
             i.ValorTotal = Moeda(150);
         },
         {},
         {"<Discriminacao>Analise &amp; projeto &lt;fase 1&gt;</Discriminacao>"
          "<CodigoTributacaoMunicipio>01.01-00</CodigoTributacaoMunicipio><CodigoMunicipio>3550308</CodigoMunicipio>",
          "<ListaItensServico><ItemServico><ItemListaServico>01.01</ItemListaServico><CodigoCnae>6201-5/01</CodigoCnae>"
          "<Descricao>Horas</Descricao><Tributavel>1</Tributavel><Quantidade>2.00</Quantidade>"
          "<ValorDesconto>0.00</ValorDesconto><ValorLiquido>150.00</ValorLiquido></ItemServico></ListaItensServico>"
          "</Servico>"},
         {"<CodigoCnae>6201501", "OptanteSimplesNacional"}},
        {"MegaSoft: municipality before code and description", P::proMegaSoft, {}, {},
         {"<CodigoMunicipio>3550308</CodigoMunicipio><CodigoTributacaoMunicipio>01.01-00</CodigoTributacaoMunicipio>"
          "<Discriminacao>"},
         {"ItemListaServico", "ExigibilidadeISS", "MunicipioIncidencia", "<Contato>", "<Uf>", "<Serie>"}},
        {"withheld ISS: who withholds", P::proABRASFv2,
         [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; }, {},
         {"<IssRetido>1</IssRetido><ResponsavelRetencao>1</ResponsavelRetencao>"}, {}},
        {"SystemPro: one service group per item, straight in the declaration", P::proSystemPro,
         [](TNFSe& n) {
             // Two items are needed to show that the service group is repeated; the descriptions
             // differ so that each group can be found. The absence of ListaServicos proves that no
             // list element wraps them.
             n.Servico.ItemServico.New().Discriminacao = "Um";
             n.Servico.ItemServico.New().Discriminacao = "Dois";
         },
         {},
         {"</Competencia><Servico><Valores>", "<Discriminacao>Um</Discriminacao>", "<Discriminacao>Dois</Discriminacao>",
          "<BaseCalculo>0.00</BaseCalculo><ValorPis>0.00</ValorPis>"},
         {"ListaServicos"}},
    });
}

// Covers the customer, the intermediary and the construction site: what their groups are called,
// when they are left out, and which parts they hold for a customer abroad.
TEST(NFSeLegadoAbrasf2, PartyGroups)
{
    // Assigning a new TDadosTomador clears all the customer's fields at once, including the nested
    // address and contact, which clearing the name alone would not do.
    const auto semTomador = [](TNFSe& n) { n.Tomador = TDadosTomador(); };
    // The row without a customer checks both spellings: the empty element must be there, and an
    // opening tag must not, which would mean that a group with contents was written. Giss differs
    // by leaving out the element altogether.
    confereCasos({
        {"no customer: one empty element", P::proABRASFv2, semTomador, {}, {"<Tomador/>"}, {"<Tomador>"}},
        {"no customer, named otherwise", P::proVersaTecnologia, semTomador, {}, {"<TomadorServico/>"}, {}},
        {"no customer for Giss: nothing", P::proGiss, semTomador, {}, {}, {"Tomador"}},
        {"customer abroad: no identification, a normal address", P::proABRASFv2,
         [](TNFSe& n) { n.Tomador.Endereco.UF = "EX"; }, {}, {"<Endereco><Endereco>Rua A</Endereco>"},
         {"IdentificacaoTomador"}},
        {"customer abroad for ISSJoinville: NIF and foreign address", P::proISSJoinville,
         [](TNFSe& n) {
             // UF EX marks the customer as foreign. It removes the CPF that the shared invoice
             // carries, and for this provider the NIF and the foreign address take the place of
             // the usual groups.
             n.Tomador.Endereco.UF = "EX";
             n.Tomador.Endereco.CodigoPais = 1600;
             n.Tomador.NifTomador = "NIF-9";
         },
         {},
         {"<TomadorServico><NifTomador>NIF-9</NifTomador><RazaoSocial>",
          "<EnderecoExterior><CodigoPais>1600</CodigoPais><EnderecoCompletoExterior>Rua A</EnderecoCompletoExterior>"},
         {"IdentificacaoTomador", "<Endereco>"}},
        {"a punctuated CNPJ counts by its digits", P::proABRASFv2,
         [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "12.345.678/0001-95"; }, {},
         {"<Cnpj>12345678000195</Cnpj>"}, {}},
        {"Actcon 2.01 names the customer TomadorServico", P::proActconv2, {},
         [](TNFSeWClass& c) { c.VersaoDados = "2.01"; }, {"<TomadorServico>"}, {}},
        {"Actcon in another version: Tomador", P::proActconv2, {}, [](TNFSeWClass& c) { c.VersaoDados = "2.02"; },
         {"<Tomador>"}, {"TomadorServico"}},
        {"Sigep: street type, area code", P::proSigep,
         [](TNFSe& n) {
             // The street type is written in an element of its own, with the street's name beside
             // it as Logradouro.
             n.Tomador.Endereco.TipoLogradouro = "Rua";
             // The telephone keeps the area code among its digits, so (11) 5555-0000 gives
             // 1155550000, and the area code is written once more by itself.
             n.Tomador.Contato.DDD = "11";
             n.Tomador.Contato.Telefone = "(11) 5555-0000";
         },
         {},
         {"<TipoLogradouro>Rua</TipoLogradouro><Logradouro>Rua A</Logradouro>",
          "<Telefone>1155550000</Telefone><Ddd>11</Ddd>"},
         {}},
        {"Coplan: the state registration", P::proCoplan,
         [](TNFSe& n) { n.Tomador.IdentificacaoTomador.InscricaoEstadual = "IE1"; }, {},
         {"<InscricaoEstadual>IE1</InscricaoEstadual>"}, {}},
        {"intermediary", P::proABRASFv2,
         [](TNFSe& n) {
             // Given without punctuation, so this row tests only the group; the customer row above
             // covers a CNPJ with punctuation.
             n.IntermediarioServico.CpfCnpj = "12345678000195";
             n.IntermediarioServico.RazaoSocial = "Agencia";
         },
         {},
         {"<Intermediario><IdentificacaoIntermediario><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
          "</IdentificacaoIntermediario><RazaoSocial>Agencia</RazaoSocial></Intermediario>"},
         {}},
        {"construction site", P::proABRASFv2,
         [](TNFSe& n) {
             // The shared invoice has no construction data, and the plain document above
             // accordingly has no such group; these two values make it appear.
             n.ConstrucaoCivil.CodigoObra = "OB1";
             n.ConstrucaoCivil.Art = "ART1";
         },
         {}, {"<ConstrucaoCivil><CodigoObra>OB1</CodigoObra><Art>ART1</Art></ConstrucaoCivil>"}, {}},
    });
}

// Towns whose size tables would fail every plain document: a valid one passes.
TEST(NFSeLegadoAbrasf2, PlainDocumentsPassWhereTheTownsWantEmptyElements)
{
    {
        // Tecnos gets the plain record unchanged. The missing values must come out as empty
        // elements and still raise no alert, which is what makes the document pass.
        TNFSe n = nota();
        const Escrita e = escreve(n, P::ProTecnos);
        EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
        // The provider's name is in this list because nota() supplies it; the empty elements stand
        // for data that the record does not have.
        for (const char* s : {"<ConstrucaoCivil><CodigoObra/><Art/></ConstrucaoCivil>", "<NumeroProcesso/>",
                              "<Complemento/>", "<Contato><Telefone/><Email>maria@example.com</Email></Contato>",
                              "<RazaoSocial>Oficina Modelo de Servicos Gerais Ltda</RazaoSocial>"})
            EXPECT_TRUE(e.xml.contains(QLatin1String(s))) << s;
    }
    {
        TNFSe n = nota();
        n.Competencia = "2024-03-01"; // this town takes the text as typed, ten characters
        // An intermediary identified by a CPF, to show that this town gets both elements: the Cpf
        // filled with its eleven digits and the Cnpj empty beside it.
        n.IntermediarioServico.CpfCnpj = "123.456.789-09";
        n.IntermediarioServico.InscricaoMunicipal = "55";
        n.IntermediarioServico.RazaoSocial = "Agencia";
        const Escrita e = escreve(n, P::proVirtual);
        EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
        EXPECT_TRUE(e.xml.contains("<CpfCnpj><Cpf>12345678909</Cpf><Cnpj/></CpfCnpj>"));
        // This provider writes empty identifiers, and the record keeps the empty one. A file name
        // built from it has nothing before the extension, so a caller cannot rely on the name to
        // tell documents apart.
        EXPECT_EQ(n.InfID.ID, "");
        TNFSeW w(n);
        w.SetLayOutXML(TLayOutXML::loABRASFv2);
        EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), ".xml");
    }
    // Only the absence of alerts is checked here, on the unchanged record; the fragments of these
    // providers are covered by the tables above.
    for (P p : {P::proSigep, P::proABRASFv2, P::proWebISSv2, P::proGiss, P::proElotech}) {
        TNFSe n = nota();
        const Escrita e = escreve(n, p);
        // Names the provider in the failure text, since the loop would otherwise not show which of
        // them refused the record.
        EXPECT_TRUE(e.ok) << pnfsConversao::ProvedorToStr(p).toStdString() << ": "
                          << e.alertas.join('\n').toStdString();
    }
}

// Uses one writer for two providers in turn, because dropping the decimals is a setting of the
// shared generator that could stay in force after the first document.
TEST(NFSeLegadoAbrasf2, WholeAmountsOnlyInTheDocumentThatAskedForThem)
{
    TNFSe n = nota();
    TNFSeW w(n);
    w.SetLayOutXML(TLayOutXML::loABRASFv2);
    TNFSeWClass& c = w.NFSeWClass();
    c.Provedor = P::proPronimv2;
    // The first document must succeed and really use whole amounts, or the second check would
    // prove nothing.
    ASSERT_TRUE(w.GerarXml());
    EXPECT_TRUE(c.Gerador.ArquivoFormatoXML.contains("<ValorServicos>150</ValorServicos>"));
    // Only the provider changes; the layout is not set again, so writer and generator are the same
    // objects as before. The amount must go back from 150 to 150.00.
    c.Provedor = P::proABRASFv2;
    w.GerarXml();
    EXPECT_TRUE(c.Gerador.ArquivoFormatoXML.contains("<ValorServicos>150.00</ValorServicos>"));
}

} // namespace
