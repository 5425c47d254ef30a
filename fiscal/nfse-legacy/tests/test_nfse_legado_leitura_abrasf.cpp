// The ABRASF readers, case by case: how each provider of the two generations deviates in the RPS and the
// NFS-e it reads, and how the frame finds the provider of a document that names none.
#include "XmlTeste.h"

#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

using P = TnfseProvedor;
using teste::dia;

// What one reading leaves behind, gathered so that a test can check it after the reader is gone. A
// helper that returns a value cannot use gtest's ASSERT macros, so failure travels out in ok and
// erro and each caller decides whether it ends the test.
struct Lido {
    bool ok = false;
    QString erro;
    // The provider as it stands after the reading, which differs from the one asked for when the
    // reader had to find it itself.
    P provedor = P::proNenhum;
    TNFSe n;
};

// Runs one document through a fresh record and a fresh reader. Passing proNenhum as provedor makes
// the reader look for the provider in the document, with conf as the fallback and cidades as the
// folder holding the town configuration. With a real provedor, as in the case tables, the last
// three arguments can stay at their defaults.
Lido le(const QString& xml, P provedor, P conf = P::proNenhum, const QString& cidades = QString(),
        const std::function<void(TNFSe&)>& antes = {})
{
    Lido l;
    // Runs before the reader touches the record, so a value planted here shows afterwards whether
    // the reading overwrote it or left it alone. An empty function must be skipped, because
    // calling an empty std::function throws.
    if (antes)
        antes(l.n);
    // The reader is built over l.n and fills that record in place, so the result is already in l
    // when LerXml returns.
    TNFSeR r(l.n);
    r.Leitor.setArquivo(xml);
    r.Provedor = provedor;
    r.ProvedorConf = conf;
    r.PathIniCidades = cidades;
    l.ok = r.LerXml();
    // The message and the provider are taken only after LerXml, since it is the call that sets the
    // one and may settle the other.
    l.erro = r.Erro();
    l.provedor = r.Provedor;
    return l;
}

// Wraps a fragment as a version 1 NFS-e, in which the groups lie directly inside InfNfse. The
// number 1 is there already, so a fragment gives only what its case is about.
QString nfse1(const char* dentro)
{
    return QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>1</Numero>") + QString::fromUtf8(dentro)
           + QStringLiteral("</InfNfse></Nfse></CompNfse>");
}

// Wraps fragments as a version 2 NFS-e: dentro goes directly in InfNfse, and declaracao goes in
// the nested declaration that this generation adds. Cases about the declaration alone pass an
// empty dentro.
QString nfse2(const char* dentro, const char* declaracao = nullptr)
{
    QString x = QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>1</Numero>") + QString::fromUtf8(dentro);
    // A null declaracao leaves the whole group out rather than writing it empty. The case that
    // finds the service and customer one level up depends on that absence.
    if (declaracao)
        x += QStringLiteral("<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>") + QString::fromUtf8(declaracao)
             + QStringLiteral("</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>");
    return x + QStringLiteral("</InfNfse></Nfse></CompNfse>");
}

// Wraps a fragment as a version 1 RPS, whose content lies in InfRps.
QString rps1(const char* dentro)
{
    return QStringLiteral("<Rps><InfRps>") + QString::fromUtf8(dentro) + QStringLiteral("</InfRps></Rps>");
}

// Wraps a fragment as a version 2 RPS, whose content lies in the declaration inside Rps. The case
// with the declaration as the root element writes its own XML instead.
QString rps2(const char* declaracao)
{
    return QStringLiteral("<Rps><InfDeclaracaoPrestacaoServico>") + QString::fromUtf8(declaracao)
           + QStringLiteral("</InfDeclaracaoPrestacaoServico></Rps>");
}

// One row of a table: a document, the provider it is read as, and the checks on the resulting
// record.
struct Caso {
    const char* nome;
    P provedor;
    QString xml;
    // Receives the row's name as well as the record and streams it into each check, because all
    // the rows share one test and a bare failure would not tell which of them broke.
    std::function<void(const TNFSe&, const char*)> confere;
};

// Reads and checks each row with its provider given outright, so the search for a provider plays
// no part here. It must return void, as ASSERT_TRUE needs.
void roda(const std::vector<Caso>& casos)
{
    for (const Caso& c : casos) {
        const Lido l = le(c.xml, c.provedor);
        // A failed reading leaves this function at once, so the later rows do not run, though the
        // test that called it goes on after the call. A failed ASSERT inside a row's own lambda
        // leaves only that lambda, and the next row still runs.
        ASSERT_TRUE(l.ok) << c.nome << ": " << l.erro.toStdString();
        c.confere(l.n, c.nome);
    }
}

// What every NFS-e shares, and the forms some providers give it.
TEST(NFSeLegadoLeituraAbrasf, CommonFieldsOfTheNFSeByProvider)
{
    // Several rows write the same instant, 5 March 2024 at 10:20:30, in different notations, so
    // one expected value shows that each is understood. Elotech gets the same text as
    // VersaTecnologia but keeps only midnight of that day. The competence rows put the same value
    // in the note and in the declaration, so they fix its format and not which of the two is used.
    // Sigep's row carries two links to show that UrlNfse wins over LinkNota.
    roda({
        {"NFSeBrasil: day-first dates", P::proNFSeBrasil,
         nfse1("<DataEmissao>05/03/2024 10:20:30</DataEmissao><DataEmissaoRps>04/03/2024</DataEmissaoRps>"
               "<NumeroRps>88</NumeroRps>"),
         [](const TNFSe& n, const char* c) {
             // The text 05/03/2024 is 5 March here. A day above 12 would hide nothing, but this
             // one would become 3 May if day and month were swapped, so the check catches it.
             EXPECT_DOUBLE_EQ(n.DataEmissao, dia(2024, 3, 5, 10, 20, 30)) << c;
             EXPECT_DOUBLE_EQ(n.DataEmissaoRps, dia(2024, 3, 4)) << c;
             EXPECT_EQ(n.IdentificacaoRps.Numero, "88") << c;
             // The single NumeroRps fills both the RPS number and the Id. With no series in the
             // document, the Id is the bare number.
             EXPECT_EQ(n.InfID.ID, "88") << c;
         }},
        {"SigCorp: month first when the text has an M, its link", P::proSigCorp,
         nfse2("<DataEmissao>03/05/2024 10:20:30 AM</DataEmissao><LinkNota>http://n/1</LinkNota>"),
         [](const TNFSe& n, const char* c) {
             // The text is 03/05/2024 with AM, and the M makes the first part the month: 5 March,
             // not 3 May.
             EXPECT_DOUBLE_EQ(n.DataEmissao, dia(2024, 3, 5, 10, 20, 30)) << c;
             EXPECT_EQ(n.Link, "http://n/1") << c;
         }},
        {"Adm: a dashed date and time", P::proAdm, nfse2("<DataEmissao>2024-03-05 - 10:20:30</DataEmissao>"),
         [](const TNFSe& n, const char* c) { EXPECT_DOUBLE_EQ(n.DataEmissao, dia(2024, 3, 5, 10, 20, 30)) << c; }},
        {"Elotech: the date alone", P::proElotech, nfse2("<DataEmissao>2024-03-05T10:20:30</DataEmissao>"),
         [](const TNFSe& n, const char* c) { EXPECT_DOUBLE_EQ(n.DataEmissao, dia(2024, 3, 5)) << c; }},
        {"VersaTecnologia: the issue is also the receipt", P::proVersaTecnologia,
         nfse2("<DataEmissao>2024-03-05T10:20:30</DataEmissao>"),
         [](const TNFSe& n, const char* c) { EXPECT_DOUBLE_EQ(n.dhRecebimento, dia(2024, 3, 5, 10, 20, 30)) << c; }},
        {"Tecnos: the competence as date and time in a fixed form", P::ProTecnos,
         nfse2("<Competencia>2024-03-01T00:00:00</Competencia>", "<Competencia>2024-03-01T00:00:00</Competencia>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.Competencia, "01/03/2024 00:00:00") << c; }},
        {"SimplISS 2: the competence as a date", P::proSimplISSv2,
         nfse2("<Competencia>2024-03-01</Competencia>", "<Competencia>2024-03-01</Competencia>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.Competencia, "01/03/2024") << c; }},
        {"Publica's link", P::proPublica, nfse1("<LinkVisualizacaoNfse>http://p/1</LinkVisualizacaoNfse>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.Link, "http://p/1") << c; }},
        {"Sigep's link", P::proSigep, nfse2("<UrlNfse>http://s/1</UrlNfse><LinkNota>x</LinkNota>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.Link, "http://s/1") << c; }},
        {"the replaced note from its other name", P::proABRASFv1, nfse1("<NfseSubstituta>55</NfseSubstituta>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.NfseSubstituida, "55") << c; }},
        {"ISSNet reads no replaced note", P::proISSNet, nfse1("<NfseSubstituida>55</NfseSubstituida>"),
         [](const TNFSe& n, const char* c) { EXPECT_TRUE(n.NfseSubstituida.isEmpty()) << c; }},
        {"ABase: the note's status, cancelled by it", P::proABase,
         nfse2("", "<DataEmissao>2024-03-04</DataEmissao><Status>2</Status><IdentificacaoRps><Numero>9</Numero>"
                   "</IdentificacaoRps>"),
         [](const TNFSe& n, const char* c) {
             // The declaration's Status 2 gives both the cancelled status and the cancelled flag,
             // although the document has no cancellation block.
             EXPECT_EQ(n.Status, TnfseStatusRPS::srCancelado) << c;
             EXPECT_EQ(n.Cancelada, TnfseSimNao::snSim) << c;
             EXPECT_DOUBLE_EQ(n.DataEmissaoRps, dia(2024, 3, 4)) << c << ": from the declaration, it has no RPS group";
             EXPECT_EQ(n.IdentificacaoRps.Numero, "9") << c;
         }},
        {"Vitoria's cultural incentive", P::proVitoria, nfse2("<IncentivoFiscal>1</IncentivoFiscal>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.IncentivadorCultural, TnfseSimNao::snSim) << c; }},
    });

    // A blank RPS date leaves what the record held.
    const Lido zero = le(nfse1("<DataEmissaoRps>0000-00-00</DataEmissaoRps>"), P::proABRASFv1, P::proNenhum, {},
                         [](TNFSe& n) { n.DataEmissaoRps = dia(2020, 1, 2); });
    ASSERT_TRUE(zero.ok) << zero.erro.toStdString();
    // The planted date, 2 January 2020, is what tells a field left alone from one reset to zero.
    // On a fresh record the two could look the same.
    EXPECT_DOUBLE_EQ(zero.n.DataEmissaoRps, dia(2020, 1, 2));

    // Betha's and ISSIntel's cancellation block counts only with a date; anyone else's by being there.
    for (const auto& [p, cancelada] : {std::pair{P::proBetha, TnfseSimNao::snNao}, std::pair{P::proABRASFv1, TnfseSimNao::snSim}}) {
        const Lido l = le(QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>1</Numero></InfNfse></Nfse>"
                                         "<NfseCancelamento><Confirmacao/></NfseCancelamento></CompNfse>"),
                          p);
        ASSERT_TRUE(l.ok) << l.erro.toStdString();
        EXPECT_EQ(l.n.Cancelada, cancelada) << pnfsConversao::ProvedorToStr(p).toStdString();
    }
}

// Deviations of the first generation, with both kinds of document in one table: nfse1 for the note
// and rps1 for the RPS. A provider may treat the two differently, as the two SimplISS rows show,
// so a rule proved for one kind says nothing about the other.
TEST(NFSeLegadoLeituraAbrasf, Version1RpsAndNFSe)
{
    // In the two rate rows the document sends 0.05 and the record must hold 5, so the record keeps
    // percentages whatever form the provider uses. WebISS is checked on the note and Ginfes on the
    // RPS.
    roda({
        {"addresses: a short code padded, an empty one zeros, the street of its own element", P::proABRASFv1,
         nfse1("<PrestadorServico><Endereco><Endereco>Rua P</Endereco><CodigoMunicipio>35503</CodigoMunicipio></Endereco>"
               "</PrestadorServico><TomadorServico><Endereco><EnderecoDescricao>Rua T</EnderecoDescricao></Endereco>"
               "<IdentificacaoTomador><CpfCnpj>123.456.789-09</CpfCnpj></IdentificacaoTomador></TomadorServico>"),
         [](const TNFSe& n, const char* c) {
             // The zeros go after the two state digits, not in front: 35503 splits into 35 and
             // 503, 503 becomes 00503, and the whole is 3500503.
             EXPECT_EQ(n.PrestadorServico.Endereco.CodigoMunicipio, "3500503") << c;
             EXPECT_EQ(n.PrestadorServico.Endereco.Endereco, "Rua P") << c;
             // The customer's address has no town code at all. The same padding then has no state
             // digits to keep and yields five zeros, and the town's name is the one looked up for
             // code 0.
             EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "00000") << c;
             EXPECT_EQ(n.Tomador.Endereco.xMunicipio, pnfsConversao::CodIBGEToCidade(0)) << c;
             EXPECT_EQ(n.Tomador.Endereco.Endereco, "Rua T") << c;
             // The number stands directly in CpfCnpj, with no Cpf or Cnpj element inside it, and
             // its dots and dash are dropped.
             EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909") << c << ": a bare number's digits";
         }},
        {"WebISS NFS-e: the rate as a fraction", P::proWebISS,
         nfse1("<Servico><Valores><Aliquota>0.05</Aliquota></Valores></Servico>"),
         [](const TNFSe& n, const char* c) { EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5) << c; }},
        {"Ginfes RPS: the rate as a fraction", P::proGINFES,
         rps1("<Servico><Valores><Aliquota>0.05</Aliquota></Valores></Servico>"),
         [](const TNFSe& n, const char* c) { EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5) << c; }},
        {"SimplISS NFS-e: each item's total is quantity times price", P::proSimplISS,
         nfse1("<Servico><ItensServico><Descricao>a</Descricao><Quantidade>2</Quantidade><ValorUnitario>10.50</ValorUnitario>"
               "<ValorTotal>99</ValorTotal></ItensServico><ItensServico><Descricao>b</Descricao><Quantidade>3</Quantidade>"
               "<ValorUnitario>1</ValorUnitario></ItensServico></Servico>"),
         [](const TNFSe& n, const char* c) {
             // The count must be an ASSERT, because the lines below index the items and would
             // reach past the end of a shorter list.
             ASSERT_EQ(n.Servico.ItemServico.Count(), 2) << c;
             // 2 times 10.50 is 21, so the 99 sent in the document is ignored. The second item
             // sends no total and gets 3 times 1.
             EXPECT_EQ(n.Servico.ItemServico[0].ValorTotal, Moeda(21)) << c;
             EXPECT_EQ(n.Servico.ItemServico[1].ValorTotal, Moeda(3)) << c;
         }},
        {"SimplISS RPS: the total sent, else quantity times price", P::proSimplISS,
         rps1("<Servico><ItensServico><Quantidade>2</Quantidade><ValorUnitario>10</ValorUnitario><ValorTotal>7</ValorTotal>"
              "</ItensServico><ItensServico><Quantidade>3</Quantidade><ValorUnitario>2</ValorUnitario></ItensServico></Servico>"),
         [](const TNFSe& n, const char* c) {
             ASSERT_EQ(n.Servico.ItemServico.Count(), 2) << c;
             // Here the total sent wins: 7 stays, although 2 times 10 would be 20. Only the second
             // item, which sends none, is computed as 3 times 2.
             EXPECT_EQ(n.Servico.ItemServico[0].ValorTotal, Moeda(7)) << c;
             EXPECT_EQ(n.Servico.ItemServico[1].ValorTotal, Moeda(6)) << c;
         }},
        {"Betha: the payment condition and its instalments", P::proBetha,
         nfse1("<CondicaoPagamento><Condicao>A_PRAZO</Condicao><QtdParcela>2</QtdParcela>"
               "<Parcelas><Parcela>1</Parcela><DataVencimento>2024-04-01T00:00:00</DataVencimento><Valor>50</Valor></Parcelas>"
               "<Parcelas><Parcela>2</Parcela><DataVencimento>2024-05-01T00:00:00</DataVencimento><Valor>60</Valor></Parcelas>"
               "</CondicaoPagamento>"),
         [](const TNFSe& n, const char* c) {
             EXPECT_EQ(n.CondicaoPagamento.Condicao, TnfseCondicaoPagamento::cpAPrazo) << c;
             EXPECT_EQ(n.CondicaoPagamento.QtdParcela, 2) << c;
             ASSERT_EQ(n.CondicaoPagamento.Parcelas.Count(), 2) << c;
             // The second instalment is the one checked, since it shows that each Parcelas group
             // gives an entry of its own and that the first one's values are not repeated.
             EXPECT_EQ(n.CondicaoPagamento.Parcelas[1].Parcela, 2) << c;
             EXPECT_DOUBLE_EQ(n.CondicaoPagamento.Parcelas[1].DataVencimento, dia(2024, 5, 1)) << c;
             EXPECT_EQ(n.CondicaoPagamento.Parcelas[1].Valor, Moeda(60)) << c;
         }},
        {"RPS: its Id rebuilt from the number's digits and the series", P::proABRASFv1,
         rps1("<IdentificacaoRps><Numero>RPS-12</Numero><Serie>A</Serie></IdentificacaoRps>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.InfID.ID, "12A") << c; }},
    });
}

// Deviations of the second generation's RPS. The table gives each provider outright, while the
// service list at the end leaves it open, because that reading depends on where the search for the
// provider stops.
TEST(NFSeLegadoLeituraAbrasf, Version2Rps)
{
    roda({
        {"the declaration at the top of the document", P::proABRASFv2,
         QStringLiteral("<InfDeclaracaoPrestacaoServico><Competencia>2024-03</Competencia><Rps><IdentificacaoRps>"
                        "<Numero>5</Numero><Serie>B</Serie></IdentificacaoRps><DataEmissao>2024-03-05</DataEmissao></Rps>"
                        "<Servico><Valores><ValorServicos>200</ValorServicos></Valores><Discriminacao>d</Discriminacao></Servico>"
                        "<Prestador><Cnpj>111</Cnpj><InscricaoMunicipal>9</InscricaoMunicipal></Prestador>"
                        "<Tomador><RazaoSocial>T</RazaoSocial><IdentificacaoTomador><CpfCnpj><Cpf>222</Cpf></CpfCnpj>"
                        "</IdentificacaoTomador><Contato><Email>t@x</Email></Contato></Tomador>"
                        "</InfDeclaracaoPrestacaoServico>"),
         [](const TNFSe& n, const char* c) {
             // A competence in this form is kept as written, without being turned into a date. The
             // Adm rows below show the provider that rewrites it.
             EXPECT_EQ(n.Competencia, "2024-03") << c;
             EXPECT_EQ(n.IdentificacaoRps.Numero, "5") << c;
             EXPECT_EQ(n.InfID.ID, "5B") << c;
             EXPECT_DOUBLE_EQ(n.DataEmissaoRps, dia(2024, 3, 5)) << c;
             EXPECT_EQ(n.Servico.Valores.ValorServicos, Moeda(200)) << c;
             // The document sends neither a tax base nor deductions, so the base comes out equal
             // to the value of the services, 200.
             EXPECT_EQ(n.Servico.Valores.BaseCalculo, Moeda(200)) << c;
             // The provider's Cnpj lies directly under Prestador here. The iiBrasil, Digifred and
             // last rows cover the nested CpfCnpj group, where a CPF is taken for the first two
             // but not for plain ABRASFv2.
             EXPECT_EQ(n.Prestador.Cnpj, "111") << c;
             EXPECT_EQ(n.Prestador.InscricaoMunicipal, "9") << c;
             EXPECT_EQ(n.Tomador.RazaoSocial, "T") << c;
             EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "222") << c;
             EXPECT_EQ(n.Tomador.Contato.Email, "t@x") << c;
         }},
        {"Adm: the competence named by its month", P::proAdm, rps2("<Competencia>2024-03-05</Competencia>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.Competencia, QString::fromUtf8("março/2024")) << c; }},
        {"Adm: a competence that is no date stays", P::proAdm, rps2("<Competencia>03/2024</Competencia>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.Competencia, "03/2024") << c; }},
        {"SigCorp: the ISS withheld is the ISS", P::proSigCorp,
         rps2("<Servico><IssRetido>1</IssRetido><Valores><ValorServicos>1000</ValorServicos><ValorIss>50</ValorIss>"
              "</Valores></Servico>"),
         [](const TNFSe& n, const char* c) {
             // IssRetido is 1 and no withheld amount is sent, so the ISS of 50 becomes the
             // withheld one. The net value then drops by it: 1000 less 50 is 950.
             EXPECT_EQ(n.Servico.Valores.ValorIssRetido, Moeda(50)) << c;
             EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, Moeda(950)) << c;
         }},
        {"SigCorp: nothing withheld whatever the document says", P::proSigCorp,
         rps2("<Servico><IssRetido>2</IssRetido><Valores><ValorServicos>1000</ValorServicos><ValorIss>50</ValorIss>"
              "<ValorIssRetido>30</ValorIssRetido></Valores></Servico>"),
         [](const TNFSe& n, const char* c) {
             // IssRetido is 2, which overrides the 30 the document sends as withheld. The net
             // value therefore stays at the full 1000.
             EXPECT_EQ(n.Servico.Valores.ValorIssRetido, Moeda()) << c;
             EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, Moeda(1000)) << c;
         }},
        {"the customer's town from its IBGE code", P::proABRASFv2,
         rps2("<Tomador><Endereco><CodigoMunicipioIBGE>3550308</CodigoMunicipioIBGE></Endereco></Tomador>"),
         [](const TNFSe& n, const char* c) {
             EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "3550308") << c;
             EXPECT_EQ(n.Tomador.Endereco.xMunicipio, pnfsConversao::CodIBGEToCidade(3550308)) << c;
             // The line above compares the name with the same lookup the record's name is expected
             // to match, so it would pass if both were empty. This check rules that out.
             EXPECT_FALSE(n.Tomador.Endereco.xMunicipio.isEmpty()) << c;
         }},
        {"iiBrasil 2: the provider's CPF from its group", P::proiiBrasilv2,
         rps2("<Prestador><CpfCnpj><Cpf>111</Cpf></CpfCnpj></Prestador>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.Prestador.Cnpj, "111") << c; }},
        {"Digifred: the provider's CPF from its group", P::proDigifred,
         rps2("<Prestador><CpfCnpj><Cpf>111</Cpf></CpfCnpj></Prestador>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.Prestador.Cnpj, "111") << c; }},
        {"others: the provider's CNPJ only", P::proABRASFv2, rps2("<Prestador><CpfCnpj><Cpf>111</Cpf></CpfCnpj></Prestador>"),
         [](const TNFSe& n, const char* c) { EXPECT_TRUE(n.Prestador.Cnpj.isEmpty()) << c; }},
    });

    // The flat service list lies in the group the provider's search left: at most ten of its services.
    QTemporaryDir pasta;
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("Cidades.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Lists one town only. The document below names 9999999, which is not in it, so the lookup
    // finds nothing and the configured provider has to be used.
    f.write("[3550308]\nProvedor=ABRASFv2\n");
    // Closing writes out what QFile still holds in its buffer. Without it the reader could open a
    // file that is still empty.
    f.close();
    QString servicos;
    // Eleven services, one more than the limit, so the count of ten below proves a cut and not
    // merely that everything was read.
    for (int i = 1; i <= 11; ++i)
        servicos += QStringLiteral("<Servico><Discriminacao>s%1</Discriminacao></Servico>").arg(i);
    // The services are nested in an outer Servico that also holds the town code. The provider is
    // proNenhum on purpose: giving it outright would skip the search whose final position this
    // reading relies on.
    const Lido lista = le(QStringLiteral("<Rps><Servico><CodigoMunicipio>9999999</CodigoMunicipio><ListaServicos>"
                                         "<ItemListaServico>0701</ItemListaServico></ListaServicos>")
                              + servicos + QStringLiteral("</Servico></Rps>"),
                          P::proNenhum, P::proABRASFv2, pasta.path());
    ASSERT_TRUE(lista.ok) << lista.erro.toStdString();
    EXPECT_EQ(lista.provedor, P::proABRASFv2) << "a town the configuration does not list: the configured provider";
    // The code arrives as 0701 and is stored with a dot after the second digit.
    EXPECT_EQ(lista.n.Servico.ItemListaServico, "07.01");
    EXPECT_EQ(lista.n.Servico.ItemServico.Count(), 10);
}

// Deviations of the second generation's note. Its values can come from the note itself, from the
// declaration nested in it or from both, so many rows fill only the part they are about.
TEST(NFSeLegadoLeituraAbrasf, Version2NFSe)
{
    // The two SigCorp competences, 202403 and 20243, must give the same text: the first four
    // digits are the year, and what remains is the month, padded to two digits.
    roda({
        {"no declaration: the groups one level up", P::proABRASFv2,
         nfse2("<Servico><Discriminacao>d</Discriminacao><Valores><ValorServicos>10</ValorServicos></Valores></Servico>"
               "<Tomador><RazaoSocial>T</RazaoSocial></Tomador>"),
         [](const TNFSe& n, const char* c) {
             EXPECT_EQ(n.Servico.Discriminacao, "d") << c;
             EXPECT_EQ(n.Servico.Valores.ValorServicos, Moeda(10)) << c;
             EXPECT_EQ(n.Tomador.RazaoSocial, "T") << c;
             // Without an RPS group or a declaration there is no date to take, so the field stays
             // at zero. Status and cancellation likewise come out as normal and not cancelled.
             EXPECT_DOUBLE_EQ(n.DataEmissaoRps, 0) << c << ": no RPS group";
             EXPECT_EQ(n.Status, TnfseStatusRPS::srNormal) << c;
             EXPECT_EQ(n.Cancelada, TnfseSimNao::snNao) << c;
         }},
        {"SigCorp: competence 202403", P::proSigCorp, nfse2("", "<Competencia>202403</Competencia>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.Competencia, "2024/03") << c; }},
        {"SigCorp: competence 20243", P::proSigCorp, nfse2("", "<Competencia>20243</Competencia>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.Competencia, "2024/03") << c; }},
        {"Adm: NAO", P::proAdm, nfse2("", "<OptanteSimplesNacional>NAO</OptanteSimplesNacional>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snNao) << c; }},
        {"Adm: sim", P::proAdm, nfse2("", "<OptanteSimplesNacional>sim</OptanteSimplesNacional>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snSim) << c; }},
        {"Adm: 0", P::proAdm, nfse2("", "<OptanteSimplesNacional>0</OptanteSimplesNacional>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snSim) << c; }},
        {"Goiania: the withheld ISS from the rate", P::proGoiania,
         nfse2("", "<Servico><IssRetido>1</IssRetido><Valores><ValorServicos>1000</ValorServicos><Aliquota>5</Aliquota>"
                   "<ValorIss>50</ValorIss></Valores></Servico>"),
         [](const TNFSe& n, const char* c) {
             // 5 per cent of 1000 is 50, which goes to the withheld ISS. The ISS of the note
             // itself is emptied, so the amount is not held twice, and the net value is 1000 less
             // 50.
             EXPECT_EQ(n.Servico.Valores.ValorIssRetido, Moeda(50)) << c;
             EXPECT_EQ(n.Servico.Valores.ValorIss, Moeda()) << c;
             EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, Moeda(950)) << c;
         }},
        {"WebISS 2: the NFS-e's ISS kept", P::proWebISSv2,
         nfse2("<ValoresNfse><ValorIss>30</ValorIss></ValoresNfse>",
               "<Servico><IssRetido>2</IssRetido><Valores><ValorServicos>600</ValorServicos></Valores></Servico>"),
         [](const TNFSe& n, const char* c) {
             // The 30 comes from ValoresNfse, on the note, while the flag that says whose it is
             // comes from the declaration. With IssRetido 2 it stays as the ISS.
             EXPECT_EQ(n.Servico.Valores.ValorIss, Moeda(30)) << c;
             EXPECT_EQ(n.Servico.Valores.ValorIssRetido, Moeda()) << c;
         }},
        {"WebISS 2: the NFS-e's ISS withheld", P::proWebISSv2,
         nfse2("<ValoresNfse><ValorIss>30</ValorIss></ValoresNfse>",
               "<Servico><IssRetido>1</IssRetido><Valores><ValorServicos>600</ValorServicos></Valores></Servico>"),
         [](const TNFSe& n, const char* c) {
             // Same document but for IssRetido 1: the 30 moves to the withheld ISS and the plain
             // ISS is left empty.
             EXPECT_EQ(n.Servico.Valores.ValorIssRetido, Moeda(30)) << c;
             EXPECT_EQ(n.Servico.Valores.ValorIss, Moeda()) << c;
         }},
        {"SystemPro: one item per service group, the taxes summed", P::proSystemPro,
         nfse2("", "<Servico><Discriminacao>a</Discriminacao><Valores><ValorServicos>10</ValorServicos><ValorPis>1</ValorPis>"
                   "</Valores></Servico><Servico><Discriminacao>b</Discriminacao><Valores><ValorServicos>20</ValorServicos>"
                   "<ValorPis>2</ValorPis></Valores></Servico><Servico><Discriminacao>c</Discriminacao><Valores>"
                   "<ValorServicos>30</ValorServicos><ValorPis>3</ValorPis><ValorIr>4</ValorIr></Valores></Servico>"),
         [](const TNFSe& n, const char* c) {
             ASSERT_EQ(n.Servico.ItemServico.Count(), 3) << c;
             // The document sends no quantity, so each service group counts as one unit and its
             // total is its own service value.
             for (const auto& i : n.Servico.ItemServico)
                 EXPECT_EQ(i.Quantidade, Moeda(1)) << c;
             EXPECT_EQ(n.Servico.ItemServico[2].Descricao, "c") << c;
             EXPECT_EQ(n.Servico.ItemServico[2].ValorTotal, Moeda(30)) << c;
             // The taxes are added across the groups: 1, 2 and 3 give 6. Only the last group has a
             // ValorIr, so that sum is its 4 alone.
             EXPECT_EQ(n.Servico.Valores.ValorPis, Moeda(6)) << c;
             EXPECT_EQ(n.Servico.Valores.ValorIr, Moeda(4)) << c;
         }},
        {"MegaSoft: the item from the town's code", P::proMegaSoft,
         nfse2("", "<Servico><ItemListaServico>1401</ItemListaServico><CodigoTributacaoMunicipio>0702</CodigoTributacaoMunicipio>"
                   "</Servico>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.Servico.ItemListaServico, "07.02") << c; }},
        {"a provider's town code 0 stays as written", P::proABRASFv2,
         nfse2("<PrestadorServico><Endereco><CodigoMunicipio>0</CodigoMunicipio></Endereco></PrestadorServico>"),
         [](const TNFSe& n, const char* c) {
             // A code of 0 is not padded, unlike the missing code in the version 1 address, which
             // became 00000. The name is still looked up for code 0.
             EXPECT_EQ(n.PrestadorServico.Endereco.CodigoMunicipio, "0") << c;
             EXPECT_EQ(n.PrestadorServico.Endereco.xMunicipio, pnfsConversao::CodIBGEToCidade(0)) << c;
         }},
        {"a provider's short town code padded in its own address group", P::proABRASFv2,
         nfse2("<EnderecoPrestadorServico><CodigoMunicipio>35503</CodigoMunicipio></EnderecoPrestadorServico>"),
         [](const TNFSe& n, const char* c) { EXPECT_EQ(n.PrestadorServico.Endereco.CodigoMunicipio, "3500503") << c; }},
    });
}

// A document that names no provider: the town it names, else its own elements, else the configured one.
TEST(NFSeLegadoLeituraAbrasf, ProviderOfADocumentThatNamesNone)
{
    // Each document is a skeleton with just enough elements to be recognised. Keep the last row in
    // its place: the check after the loop takes it by its index, 4, and a row added before it
    // would shift that. Rows two and three show that IPM needs both elements, and that their being
    // there is enough even when they are empty.
    const struct {
        const char* nome;
        const char* xml;
        P esperado;
    } casos[] = {
        {"IPM's number and series", "<nfse><nf><numero_nfse>5</numero_nfse><serie_nfse>1</serie_nfse></nf></nfse>", P::proIPM},
        {"a number alone is not IPM's", "<nfse><nf><numero_nfse>5</numero_nfse></nf></nfse>", P::proEquiplano},
        {"an empty number and series are still IPM's", "<nfse><numero_nfse/><serie_nfse/></nfse>", P::proIPM},
        {"Equiplano's note", "<nfs><nrNfs>5</nrNfs></nfs>", P::proEquiplano},
        {"an NFS-e of no such kind: the configured provider", "<CompNfse><Nfse><InfNfse><Numero>1</Numero></InfNfse></Nfse></CompNfse>",
         P::proGINFES},
    };
    for (const auto& c : casos) {
        const Lido l = le(QString::fromUtf8(c.xml), P::proNenhum, P::proGINFES);
        // Only the provider is checked, not ok, since these skeletons are meant to identify a
        // layout and not to be a complete note.
        EXPECT_EQ(l.provedor, c.esperado) << c.nome;
    }
    // Nothing found and nothing configured: no layout, no reading.
    const Lido nada = le(QString::fromUtf8(casos[4].xml), P::proNenhum);
    // The same document that fell back to Ginfes in the loop now has no configured provider
    // either, so LerXml must return false with a message instead of guessing a layout.
    EXPECT_FALSE(nada.ok);
    EXPECT_TRUE(nada.erro.contains(QString::fromUtf8("Não há leitor"))) << nada.erro.toStdString();
}

// The town a document names, in the order each frame looks for it; a code the configuration does not list, or a
// TOM code that is none, finds nothing and the search goes on.
TEST(NFSeLegadoLeituraAbrasf, ProviderOfTheTownADocumentNames)
{
    QTemporaryDir pasta;
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("Cidades.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three towns with three different providers, so the result tells which town was found. None
    // of them maps to proSP, the fallback used below.
    f.write("[3550308]\nProvedor=Ginfes\n\n[3136702]\nProvedor=ABRASFv2\n\n[4205407]\nProvedor=Infisc\n");
    f.close();
    // The header row gives 7107, a TOM code, and expects Ginfes, so it must be turned into 3550308
    // before the configuration is asked. In the last row both towns are listed, with different
    // providers, which makes ABRASFv2 proof that the generating body is asked before the service.
    const struct {
        const char* nome;
        const char* xml;
        P esperado;
    } casos[] = {
        {"RPS: the generating body", "<Rps><OrgaoGerador><CodigoMunicipio>3550308</CodigoMunicipio></OrgaoGerador></Rps>", P::proGINFES},
        {"RPS: the service's town", "<Rps><Servico><CodigoMunicipio>3136702</CodigoMunicipio></Servico></Rps>", P::proABRASFv2},
        {"RPS: the provider's town by name when its code has no digit",
         "<Rps><PrestadorServico><CodigoMunicipio>-</CodigoMunicipio><Cidade>3136702</Cidade></PrestadorServico></Rps>",
         P::proABRASFv2},
        {"RPS: the header's TOM code", "<Rps><Cabecalho><CodCidade>7107</CodCidade></Cabecalho></Rps>", P::proGINFES},
        {"RPS: a TOM code that is none", "<Rps><Cabecalho><CodCidade>abc</CodCidade></Cabecalho></Rps>", P::proSP},
        {"RPS: a town not listed", "<Rps><Servico><CodigoMunicipio>9999999</CodigoMunicipio></Servico></Rps>", P::proSP},
        {"RPS: the code read without its blanks",
         "<Rps><Servico><CodigoMunicipio> 3550308</CodigoMunicipio></Servico></Rps>", P::proGINFES},
        {"NFS-e: the issuer's town", "<NFS-e><infNFSe versao=\"1\"><emit><cMun>4205407</cMun></emit></infNFSe></NFS-e>",
         P::proInfisc},
        {"NFS-e: the generating body before the service",
         "<CompNfse><Nfse><InfNfse><OrgaoGerador><CodigoMunicipio>3136702</CodigoMunicipio></OrgaoGerador><Servico>"
         "<CodigoMunicipio>3550308</CodigoMunicipio></Servico></InfNfse></Nfse></CompNfse>",
         P::proABRASFv2},
    };
    for (const auto& c : casos) {
        // With proSP as the configured provider, that result can only mean that no town was found.
        // Any other one must have come from the configuration file.
        const Lido l = le(QString::fromUtf8(c.xml), P::proNenhum, P::proSP, pasta.path());
        EXPECT_EQ(l.provedor, c.esperado) << c.nome << ": " << l.erro.toStdString();
    }
}

} // namespace
} // namespace kiv::fiscal::nfselegado
