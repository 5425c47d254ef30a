// The document reader: an RPS written by the ABRASF writers reads back into the record, a stored NFS-e of
// each ABRASF generation loads (provider found from the municipal configuration), and what goes wrong
// becomes a failed reading with its reason, never an exception.
#include "XmlTeste.h"

#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

using P = TnfseProvedor;
using teste::dia;

// What a reading leaves behind, copied out because the reader itself lives only inside le().
struct Leitura {
    bool ok = false;
    QString erro;
    TnfseProvedor provedor = P::proNenhum;
};

// Runs one reading into n. With proNenhum the reader looks up the provider in the configuration
// kept in pastaCidades; with another provider the folder may stay empty.
Leitura le(TNFSe& n, const QString& xml, P provedor, const QString& pastaCidades = QString())
{
    TNFSeR r(n);
    r.Leitor.setArquivo(xml);
    r.Provedor = provedor;
    r.PathIniCidades = pastaCidades;
    Leitura l;
    l.ok = r.LerXml();
    l.erro = r.Erro();
    // Taken after LerXml(), since the reader replaces proNenhum with the provider it found.
    l.provedor = r.Provedor;
    return l;
}

// Record for the round trip. It adds to notaAbrasf() the fields that confereIda compares, so a
// field added to that check needs a value here, or the comparison may pass on two empty values.
TNFSe notaCompleta()
{
    TNFSe n = teste::notaAbrasf();
    // In the forms the writers send (digits, no accents), so that they come back as they went.
    n.IdentificacaoRps.Numero = "12";
    n.Servico.CodigoCnae = "6201501";
    // Holds an apostrophe, an ampersand and angle brackets, so the name survives only if writing
    // escapes them and reading undoes it.
    n.Tomador.RazaoSocial = "Maria D'Avila & Filhos <ME>";
    n.Servico.Valores.ValorPis = Moeda::parse(u"1.10");
    n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
    n.Servico.CodigoTributacaoMunicipio = "010101";
    n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "55443";
    n.Tomador.Contato.Telefone = "1133334444";
    n.Prestador.Cnpj = "12345678000195";
    n.PrestadorServico.IdentificacaoPrestador.Cnpj = "12345678000195";
    n.PrestadorServico.Endereco.UF = "SP";
    n.OptanteSimplesNacional = TnfseSimNao::snSim;
    n.Competencia = "2024-03-01";
    return n;
}

// Compares the record sent (a) with the one read back (b). Most fields must be equal; those the
// reader rebuilds or completes are held against a fixed value or just against being empty. The
// caso text tells which generation failed.
void confereIda(const TNFSe& a, const TNFSe& b, const char* caso)
{
    EXPECT_EQ(b.IdentificacaoRps.Numero, a.IdentificacaoRps.Numero) << caso;
    EXPECT_EQ(b.IdentificacaoRps.Serie, a.IdentificacaoRps.Serie) << caso;
    // Number 12 followed by series S1.
    EXPECT_EQ(b.InfID.ID, "12S1") << caso << ": the Id is rebuilt from the number's digits and the series";
    EXPECT_EQ(b.Servico.Discriminacao, a.Servico.Discriminacao) << caso;
    // A fixed value rather than the one in a, because the reader puts the item code into its own
    // form; ServiceItemForms shows how that varies by provider.
    EXPECT_EQ(b.Servico.ItemListaServico, "01.01") << caso;
    // The description is filled in on reading. Its wording belongs to the service list, so just
    // its presence is checked.
    EXPECT_FALSE(b.Servico.xItemListaServico.isEmpty()) << caso;
    EXPECT_EQ(b.Servico.CodigoCnae, a.Servico.CodigoCnae) << caso;
    EXPECT_EQ(b.Servico.Valores.ValorServicos, a.Servico.Valores.ValorServicos) << caso;
    EXPECT_EQ(b.Servico.Valores.ValorIss, a.Servico.Valores.ValorIss) << caso;
    EXPECT_EQ(b.Servico.Valores.ValorPis, a.Servico.Valores.ValorPis) << caso;
    EXPECT_EQ(b.Servico.Valores.IssRetido, a.Servico.Valores.IssRetido) << caso;
    EXPECT_DOUBLE_EQ(b.Servico.Valores.Aliquota, a.Servico.Valores.Aliquota) << caso;
    EXPECT_EQ(b.Tomador.RazaoSocial, a.Tomador.RazaoSocial) << caso;
    EXPECT_EQ(b.Tomador.Endereco.Endereco, a.Tomador.Endereco.Endereco) << caso << ": the street inside the address group";
    EXPECT_EQ(b.Tomador.Endereco.CodigoMunicipio, a.Tomador.Endereco.CodigoMunicipio) << caso;
    // As with the service item, the town's name is completed by the reader and its wording is not
    // fixed here.
    EXPECT_FALSE(b.Tomador.Endereco.xMunicipio.isEmpty()) << caso;
    EXPECT_EQ(b.Tomador.Contato.Email, a.Tomador.Contato.Email) << caso;
    EXPECT_EQ(b.Tomador.IdentificacaoTomador.InscricaoMunicipal, a.Tomador.IdentificacaoTomador.InscricaoMunicipal)
        << caso;
    EXPECT_EQ(b.OptanteSimplesNacional, TnfseSimNao::snSim) << caso;
    EXPECT_EQ(b.Prestador.InscricaoMunicipal, a.Prestador.InscricaoMunicipal) << caso;
    EXPECT_FALSE(b.Prestador.Cnpj.isEmpty()) << caso;
}

// What the writers write, the readers read: one plain provider of each ABRASF generation.
TEST(NFSeLegadoLeitura, RpsWrittenAndReadBack)
{
    // Both generations go through the same record and the same checks; what differs between them
    // is handled at the end of the loop.
    for (P provedor : {P::proABRASFv1, P::proABRASFv2}) {
        const char* caso = provedor == P::proABRASFv1 ? "ABRASF v1" : "ABRASF v2";
        TNFSe a = notaCompleta();
        const teste::Escrita e = teste::escreve(a, provedor, [](TNFSeWClass& c) {
            c.URL = "http://www.abrasf.org.br/nfse.xsd";
            c.Identificador = "Id";
        });
        ASSERT_TRUE(teste::bemFormado(e.xml)) << caso;
        // A blank record, so whatever confereIda finds in it was put there by the reader.
        TNFSe b;
        const Leitura l = le(b, e.xml, provedor);
        // On failure the message carries the reader's reason and the whole XML, since the document
        // exists nowhere else.
        ASSERT_TRUE(l.ok) << caso << ": " << l.erro.toStdString() << "\n" << e.xml.toStdString();
        confereIda(a, b, caso);
        if (provedor == P::proABRASFv1) {
            EXPECT_DOUBLE_EQ(b.DataEmissao, a.DataEmissao) << caso << ": date and time";
        } else {
            EXPECT_DOUBLE_EQ(b.DataEmissao, dia(2024, 3, 5)) << caso << ": the declaration's date has no time";
            // Compared for v2 alone, where the declaration has its own Competencia.
            EXPECT_EQ(b.Competencia, a.Competencia) << caso;
        }
    }
}

// A Ginfes query response with the NFS-e inside an envelope. It uses two namespace prefixes, so
// tags must be found whatever their prefix. Some values are deliberately not in their final form:
// a CNPJ and a CPF with punctuation, a bare item "7", character references in the description, no
// net value, and a customer address without its state.
const char* const kNFSeV1 = R"(<?xml version="1.0" encoding="UTF-8"?>
<ns3:ConsultarNfseRpsResposta xmlns:ns3="http://www.ginfes.com.br/servico_consultar_nfse_rps_resposta_v03.xsd" xmlns:ns4="http://www.ginfes.com.br/tipos_v03.xsd">
<ns3:CompNfse><ns4:Nfse><ns4:InfNfse Id="nfse77">
<ns4:Numero>77</ns4:Numero><ns4:CodigoVerificacao>AB12-CD</ns4:CodigoVerificacao>
<ns4:DataEmissao>2024-03-06T09:15:00</ns4:DataEmissao>
<ns4:IdentificacaoRps><ns4:Numero>12</ns4:Numero><ns4:Serie>S1</ns4:Serie><ns4:Tipo>1</ns4:Tipo></ns4:IdentificacaoRps>
<ns4:DataEmissaoRps>2024-03-05</ns4:DataEmissaoRps><ns4:NaturezaOperacao>1</ns4:NaturezaOperacao>
<ns4:OptanteSimplesNacional>2</ns4:OptanteSimplesNacional><ns4:IncentivadorCultural>2</ns4:IncentivadorCultural>
<ns4:Competencia>2024-03-01T00:00:00</ns4:Competencia>
<ns4:Servico><ns4:Valores><ns4:ValorServicos>1000.00</ns4:ValorServicos><ns4:IssRetido>2</ns4:IssRetido>
<ns4:DescontoIncondicionado>100</ns4:DescontoIncondicionado><ns4:ValorPis>10.00</ns4:ValorPis><ns4:Aliquota>0.05</ns4:Aliquota>
</ns4:Valores><ns4:ItemListaServico>7</ns4:ItemListaServico><ns4:Discriminacao>Conserto &amp; revis&#227;o &lt;motor&gt;</ns4:Discriminacao>
<ns4:CodigoMunicipio>3550308</ns4:CodigoMunicipio></ns4:Servico>
<ns4:PrestadorServico><ns4:IdentificacaoPrestador><ns4:Cnpj>12.345.678/0001-95</ns4:Cnpj><ns4:InscricaoMunicipal>998877</ns4:InscricaoMunicipal></ns4:IdentificacaoPrestador>
<ns4:RazaoSocial>Oficina Modelo Ltda</ns4:RazaoSocial><ns4:Endereco><ns4:Endereco>Rua do Prestador</ns4:Endereco><ns4:Numero>5</ns4:Numero>
<ns4:CodigoMunicipio>3550308</ns4:CodigoMunicipio><ns4:Uf>SP</ns4:Uf><ns4:Cep>01001000</ns4:Cep></ns4:Endereco>
<ns4:Contato><ns4:Telefone>1133330000</ns4:Telefone></ns4:Contato></ns4:PrestadorServico>
<ns4:TomadorServico><ns4:IdentificacaoTomador><ns4:CpfCnpj><ns4:Cpf>123.456.789-09</ns4:Cpf></ns4:CpfCnpj></ns4:IdentificacaoTomador>
<ns4:RazaoSocial>Maria D'Avila</ns4:RazaoSocial><ns4:Endereco><ns4:Endereco>Rua B</ns4:Endereco><ns4:CodigoMunicipio>3304557</ns4:CodigoMunicipio></ns4:Endereco>
<ns4:Contato><ns4:Email>maria@example.com</ns4:Email></ns4:Contato></ns4:TomadorServico>
<ns4:OrgaoGerador><ns4:CodigoMunicipio>3550308</ns4:CodigoMunicipio><ns4:Uf>SP</ns4:Uf></ns4:OrgaoGerador>
</ns4:InfNfse></ns4:Nfse></ns3:CompNfse></ns3:ConsultarNfseRpsResposta>)";

// An ABRASF v2 NFS-e with a default namespace. The RPS data sits in a declaration nested in
// InfNfse, so Numero, DataEmissao and CodigoMunicipio occur at several levels with different
// meanings. A cancellation block follows the Nfse element, outside it.
const char* const kNFSeV2 = R"(<CompNfse xmlns="http://www.abrasf.org.br/nfse.xsd"><Nfse versao="2.02"><InfNfse Id="n2024">
<Numero>2024</Numero><CodigoVerificacao>XYZ9</CodigoVerificacao><DataEmissao>2024-04-10T11:00:00</DataEmissao>
<ValoresNfse><BaseCalculo>500.00</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>10.00</ValorIss><ValorLiquidoNfse>500.00</ValorLiquidoNfse></ValoresNfse>
<PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>998877</InscricaoMunicipal></IdentificacaoPrestador>
<RazaoSocial>Oficina Modelo Ltda</RazaoSocial><Endereco><Endereco>Rua do Prestador</Endereco><CodigoMunicipio>3136702</CodigoMunicipio><Uf>MG</Uf><Cep>36000000</Cep></Endereco></PrestadorServico>
<OrgaoGerador><CodigoMunicipio>3136702</CodigoMunicipio><Uf>MG</Uf></OrgaoGerador>
<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico Id="rps31">
<Rps><IdentificacaoRps><Numero>31</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-04-09</DataEmissao><Status>1</Status></Rps>
<Competencia>2024-04-01</Competencia>
<Servico><Valores><ValorServicos>500.00</ValorServicos><ValorIss>10.00</ValorIss><Aliquota>2.00</Aliquota></Valores>
<IssRetido>2</IssRetido><ItemListaServico>14.01</ItemListaServico><Discriminacao>Troca de &#243;leo</Discriminacao>
<CodigoMunicipio>3136702</CodigoMunicipio><ExigibilidadeISS>1</ExigibilidadeISS><MunicipioIncidencia>3136702</MunicipioIncidencia></Servico>
<Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>998877</InscricaoMunicipal></Prestador>
<Tomador><IdentificacaoTomador><CpfCnpj><Cnpj>98765432000110</Cnpj></CpfCnpj></IdentificacaoTomador><RazaoSocial>Cliente SA</RazaoSocial>
<Endereco><Endereco>Av. C</Endereco><Numero>100</Numero><CodigoMunicipio>3136702</CodigoMunicipio><Uf>MG</Uf><Cep>36010000</Cep></Endereco>
<Contato><Email>compras@cliente.test</Email></Contato></Tomador>
<OptanteSimplesNacional>1</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>
</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>
<NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>
<DataHora>2024-04-12T08:00:00</DataHora></Confirmacao></NfseCancelamento></CompNfse>)";

// Writes a small municipal configuration into the folder: one section per IBGE town code, naming
// the provider, town and state. The towns are those that issued the two stored documents. The
// function returns void because ASSERT_TRUE requires it.
void gravaCidades(const QTemporaryDir& pasta)
{
    // The file is closed when f goes out of scope, so its content is on disk before a reader opens
    // it.
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("Cidades.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[3550308]\nProvedor=Ginfes\nNome=Sao Paulo\nUF=SP\n\n[3136702]\nProvedor=ABRASFv2\nNome=Juiz de Fora\nUF=MG\n");
}

// A stored NFS-e of each generation, its provider found from the town that issued it.
TEST(NFSeLegadoLeitura, StoredNFSeOfEachGenerationLoads)
{
    // The folder is deleted with this object, so it must live until both readings are done.
    QTemporaryDir pasta;
    gravaCidades(pasta);

    TNFSe v1;
    // proNenhum forces the lookup: the document's issuing town 3550308 leads to the section that
    // says Ginfes.
    Leitura l = le(v1, QString::fromUtf8(kNFSeV1), P::proNenhum, pasta.path());
    ASSERT_TRUE(l.ok) << l.erro.toStdString();
    EXPECT_EQ(l.provedor, P::proGINFES);
    EXPECT_EQ(v1.InfID.ID, "nfse77") << "the Id of the NFS-e is kept";
    EXPECT_EQ(v1.Numero, "77");
    EXPECT_EQ(v1.CodigoVerificacao, "AB12-CD");
    EXPECT_DOUBLE_EQ(v1.DataEmissao, dia(2024, 3, 6, 9, 15));
    // The RPS date is a field of its own, a day before the NFS-e date checked above.
    EXPECT_DOUBLE_EQ(v1.DataEmissaoRps, dia(2024, 3, 5));
    EXPECT_EQ(v1.IdentificacaoRps.Numero, "12");
    // The character reference and the escaped ampersand and brackets come back as plain text.
    EXPECT_EQ(v1.Servico.Discriminacao, QString::fromUtf8("Conserto & revisão <motor>"));
    EXPECT_EQ(v1.Servico.ItemListaServico, "07.01") << "a bare group number is its first item";
    // The document has no net value. Services 1000 less the unconditional discount 100 and PIS 10
    // give 890; ISS is not taken off, as IssRetido is 2 (not withheld).
    EXPECT_EQ(v1.Servico.Valores.ValorLiquidoNfse, Moeda(890)) << "net value worked out";
    // 1000 less the discount of 100; PIS does not reduce the base.
    EXPECT_EQ(v1.Servico.Valores.BaseCalculo, Moeda(900));
    EXPECT_DOUBLE_EQ(v1.Servico.Valores.Aliquota, 0.05) << "Ginfes's NFS-e keeps its rate as written";
    // Stored as digits alone, though the document has 12.345.678/0001-95. The customer's CPF below
    // is treated the same way.
    EXPECT_EQ(v1.PrestadorServico.IdentificacaoPrestador.Cnpj, "12345678000195");
    // The street has the same tag name as the group around it, so the inner Endereco must be the
    // one read.
    EXPECT_EQ(v1.PrestadorServico.Endereco.Endereco, "Rua do Prestador");
    EXPECT_EQ(v1.PrestadorServico.Contato.Telefone, "1133330000");
    EXPECT_EQ(v1.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
    EXPECT_EQ(v1.Tomador.Endereco.UF, "RJ") << "the customer's state from its own municipality, not the provider's";
    EXPECT_EQ(v1.Tomador.Contato.Email, "maria@example.com");
    EXPECT_EQ(v1.OrgaoGerador.Uf, "SP");
    // The document has no cancellation block.
    EXPECT_EQ(v1.Cancelada, TnfseSimNao::snNao);

    // A second record, so nothing from the Ginfes document can satisfy the checks below.
    TNFSe v2;
    l = le(v2, QString::fromUtf8(kNFSeV2), P::proNenhum, pasta.path());
    ASSERT_TRUE(l.ok) << l.erro.toStdString();
    // Found through section 3136702, the town in OrgaoGerador.
    EXPECT_EQ(l.provedor, P::proABRASFv2);
    // The NFS-e number, not the 31 of the RPS nested further down under the same tag name.
    EXPECT_EQ(v2.Numero, "2024");
    EXPECT_EQ(v2.CodigoVerificacao, "XYZ9");
    // From the ValoresNfse block, which is kept apart from the declaration's own Valores.
    EXPECT_EQ(v2.ValoresNfse.ValorIss, Moeda(10));
    EXPECT_EQ(v2.IdentificacaoRps.Numero, "31") << "the declaration is read a level down";
    EXPECT_EQ(v2.IdentificacaoRps.Serie, "A");
    // The date inside the Rps group, 9 April; the NFS-e itself is dated 10 April.
    EXPECT_DOUBLE_EQ(v2.DataEmissaoRps, dia(2024, 4, 9));
    EXPECT_EQ(v2.Competencia, "2024-04-01");
    EXPECT_EQ(v2.Servico.ItemListaServico, "14.01");
    EXPECT_EQ(v2.Servico.Discriminacao, QString::fromUtf8("Troca de óleo"));
    EXPECT_EQ(v2.Servico.Valores.ValorServicos, Moeda(500));
    EXPECT_EQ(v2.Servico.MunicipioIncidencia, 3136702);
    EXPECT_EQ(v2.Prestador.Cnpj, "12345678000195");
    EXPECT_EQ(v2.Tomador.IdentificacaoTomador.CpfCnpj, "98765432000110");
    EXPECT_EQ(v2.Tomador.RazaoSocial, "Cliente SA");
    EXPECT_EQ(v2.Tomador.Contato.Email, "compras@cliente.test");
    EXPECT_EQ(v2.OptanteSimplesNacional, TnfseSimNao::snSim);
    EXPECT_EQ(v2.Cancelada, TnfseSimNao::snSim) << "the cancellation block marks it cancelled";
    // The Rps group in the document says Status 1, so the cancellation block must prevail over it.
    EXPECT_EQ(v2.Status, TnfseStatusRPS::srCancelado);
    EXPECT_DOUBLE_EQ(v2.NfseCancelamento.DataHora, dia(2024, 4, 12, 8));
}

// A configured provider reads without the municipal configuration; what goes wrong is a failed reading
// with its reason, never an exception.
TEST(NFSeLegadoLeitura, FaultsAreAFailedReadingWithItsReason)
{
    // An existing folder with no Cidades.ini in it, to make the lookup fail for that reason alone.
    QTemporaryDir vazia;
    // Each row pairs an input with a part of the expected reason. One row uses proNenhum and so
    // needs the folder; the others name a provider, so their failure comes from the document or
    // from the lack of a reader for that layout.
    const struct {
        const char* nome;
        QString xml;
        P provedor;
        QString pasta;
        const char* erro;
    } casos[] = {
        {"not a document", QStringLiteral("<CompNfse><Nfse>"), P::proGINFES, {}, "Documento inválido"},
        {"empty", QString(), P::proGINFES, {}, "Documento vazio"},
        {"neither RPS nor NFS-e", QStringLiteral("<Lote><Item/></Lote>"), P::proGINFES, {}, "não é um RPS nem uma NFS-e"},
        {"no municipal configuration", QString::fromUtf8(kNFSeV1), P::proNenhum, vazia.path(),
         "Arquivo de Parâmetro não encontrado"},
        {"a date that is none", QStringLiteral("<Nfse><InfNfse><Numero>1</Numero><DataEmissao>2024-xx-01</DataEmissao></InfNfse></Nfse>"),
         P::proABRASFv1, {}, "Tag <DataEmissao> com conteúdo inválido"},
        {"a layout without reader", QString::fromUtf8(kNFSeV1), P::proWebFisco, {}, "Não há leitor de NFS-e"},
    };
    for (const auto& c : casos) {
        TNFSe n;
        const Leitura l = le(n, c.xml, c.provedor, c.pasta);
        EXPECT_FALSE(l.ok) << c.nome;
        // The reasons have accents, so the literals are decoded as UTF-8 before the comparison.
        EXPECT_TRUE(l.erro.contains(QString::fromUtf8(c.erro))) << c.nome << ": " << l.erro.toStdString();
    }
    // With the provider configured the file is never opened.
    TNFSe n;
    // The same document and folder failed above with proNenhum; naming the provider is the one
    // difference.
    const Leitura l = le(n, QString::fromUtf8(kNFSeV1), P::proGINFES, vazia.path());
    EXPECT_TRUE(l.ok) << l.erro.toStdString();
}

// What tells an NFS-e from an RPS is the document's elements, not text inside it.
TEST(NFSeLegadoLeitura, KindOfDocumentByItsElements)
{
    // The description holds an escaped <Nfse>. A search of the raw or decoded text could take this
    // for an NFS-e; a look at the elements finds Rps alone.
    TNFSe rps;
    EXPECT_TRUE(le(rps, QStringLiteral("<Rps><InfRps><IdentificacaoRps><Numero>9</Numero></IdentificacaoRps>"
                                       "<Servico><Discriminacao>troca da &lt;Nfse&gt; antiga</Discriminacao></Servico></InfRps></Rps>"),
                   P::proABRASFv1)
                    .ok);
    EXPECT_EQ(rps.IdentificacaoRps.Numero, "9") << "read as an RPS: the escaped text names no element";
    // The NFS-e number stays empty: the 9 belongs to the RPS and must not land here as well.
    EXPECT_TRUE(rps.Numero.isEmpty());
    TNFSe sem;
    // Missing content is not a fault here: the reading succeeds and leaves the record without a
    // number.
    EXPECT_TRUE(le(sem, QStringLiteral("<Rps><Outro/></Rps>"), P::proABRASFv1).ok) << "an RPS without InfRps reads nothing";
    EXPECT_TRUE(sem.IdentificacaoRps.Numero.isEmpty());
}

// Shows how the service item is put into the form of each provider. A bare group number is
// completed with item 01, and the provider decides on leading zeros and the dot.
TEST(NFSeLegadoLeitura, ServiceItemForms)
{
    // Group "1" becomes 01.01 in the plain form, 101 for Abaco, 0101 for RJ and 1.01 for BHISS. A
    // complete 14.05 is left as it is, 99 becomes 99.01, and an empty tag counts as group zero,
    // giving 00.01.
    const struct {
        P provedor;
        const char* item;
        const char* esperado;
    } casos[] = {
        {P::proABRASFv1, "1", "01.01"},   {P::proAbaco, "1", "101"},    {P::proRJ, "1", "0101"},
        {P::proBHISS, "1", "1.01"},       {P::proABRASFv1, "14.05", "14.05"}, {P::proABRASFv1, "99", "99.01"},
        {P::proABRASFv1, "", "00.01"},
    };
    for (const auto& c : casos) {
        TNFSe n;
        // The smallest RPS that reaches the service item. The other tags are absent, so the
        // reading must also succeed without them.
        const QString xml = QStringLiteral("<Rps><InfRps><Servico><ItemListaServico>%1</ItemListaServico></Servico></InfRps></Rps>")
                                .arg(QLatin1String(c.item));
        ASSERT_TRUE(le(n, xml, c.provedor).ok);
        EXPECT_EQ(n.Servico.ItemListaServico, QLatin1String(c.esperado)) << c.item;
    }
}

} // namespace
} // namespace kiv::fiscal::nfselegado
