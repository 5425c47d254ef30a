// The ISSDSF RPS: its digest with fixed vectors (accented ones included), the TOM codes and the forms.
#include "fiscal/nfse-legacy/pnfsNFSeW_ISSDSF.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using teste::Escrita;

namespace {

// Base RPS for the digest and the document tests. Its values feed the fixed text in DigestVectors,
// so changing a number, date, amount, CNAE or customer document here also changes the expected
// hashes.
TNFSe nota()
{
    TNFSe n;
    n.IdentificacaoRps.Numero = "45";
    n.IdentificacaoRps.Serie = "A";
    // Dates are held as days since 30 December 1899, the TDateTime convention. A whole number of
    // days is midnight, hence T00:00:00 in the document.
    n.DataEmissaoRps = QDate(1899, 12, 30).daysTo(QDate(2024, 3, 5));
    n.Prestador.InscricaoMunicipal = "12345";
    // A recognisable value, so that the Document test can prove the password does not reach the
    // XML.
    n.Prestador.Senha = "SENHA-SECRETA-1";
    n.Servico.Tributacao = TTributacao::ttTributavel;
    n.Servico.Valores.ValorServicos = Moeda(1000);
    // The digest takes the digits alone, 6201501, and pads them to ten: 0006201501.
    n.Servico.CodigoCnae = "6201-5/01";
    n.Servico.CodigoMunicipio = "3509502";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
    n.Tomador.RazaoSocial = "Jose";
    // An IBGE code, which the document must replace by the TOM code 7107 and the name Sao
    // Paulo/SP.
    n.Tomador.Endereco.CodigoMunicipio = "3550308";
    // Split on writing into the area code 11 and the number 987654321, without punctuation.
    n.Tomador.Contato.Telefone = "(11) 98765-4321";
    return n;
}

Escrita escreve(TNFSe& n, TnfseProvedor p = TnfseProvedor::proIssDSF)
{
    return teste::escreve(n, p, [](TNFSeWClass& c) { c.Identificador = "Id"; });
}

TEST(NFSeLegadoISSDSF, DigestVectors)
{
    TNFSe n = nota();
    // Starts as true so that the check for false below proves the call clears the flag when
    // everything fits.
    bool longo = true;
    // Fixed-width fields joined without separators: registration in 11, series in 5 padded with
    // spaces, number in 12, date in 8, and so on, 94 characters in all. Amounts are in cents, so
    // 1000 becomes 000000000100000.
    const QString resumo = TNFSeW_ISSDSF::TextoAssinatura(n, &longo);
    EXPECT_EQ(resumo, "00000012345" "A    " "000000000045" "20240305" "T " "N" "N" "000000000100000"
                      "000000000000000" "0006201501" "00012345678909");
    EXPECT_FALSE(longo);
    EXPECT_EQ(TNFSeW_ISSDSF::Assinatura(resumo), "6088f52eeaf62538851a8b9b97ae62801c021809");
    // An accented series is hashed in Windows-1252 (one byte for "Ç"), not in UTF-8.
    n.IdentificacaoRps.Serie = QString::fromUtf8("Ç");
    EXPECT_EQ(TNFSeW_ISSDSF::Assinatura(TNFSeW_ISSDSF::TextoAssinatura(n)), "bebc272139f37ecbfc3723462c9ea7ae6f44d856");

    TNFSe s = nota();
    // The substitution case adds one character less than the base record: 93 against 94.
    s.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stSubstituicao;
    EXPECT_EQ(TNFSeW_ISSDSF::TextoAssinatura(s).size(), 93);
    s = nota();
    // The first amount is services less deductions: 1000 - 1500 = -500, written as 50000 cents
    // without the sign. The second is the deductions, 150000 cents.
    s.Servico.Valores.ValorDeducoes = Moeda(1500);
    EXPECT_TRUE(TNFSeW_ISSDSF::TextoAssinatura(s).contains("000000000050000" "000000000150000"))
        << "a negative difference enters without its sign";
    // Each change is one character over its field: 12 digits for 11, 13 for 12, and 6 letters for
    // 5.
    for (auto muda : std::initializer_list<std::function<void(TNFSe&)>>{
             [](TNFSe& x) { x.Prestador.InscricaoMunicipal = "123456789012"; },
             [](TNFSe& x) { x.IdentificacaoRps.Numero = "1234567890123"; },
             [](TNFSe& x) { x.IdentificacaoRps.Serie = "ABCDEF"; }}) {
        TNFSe x = nota();
        muda(x);
        // Reset before the call, so that true afterwards can come from this call and not from the
        // one before.
        longo = false;
        EXPECT_TRUE(TNFSeW_ISSDSF::TextoAssinatura(x, &longo).isEmpty()) << "refused, never cut";
        EXPECT_TRUE(longo);
        // The same refusal seen through the writer: the result is not ok and an alert names
        // Assinatura.
        const Escrita e = escreve(x);
        EXPECT_FALSE(e.ok) << "a digest of a cut value does not pass";
        EXPECT_TRUE(e.alertas.join('\n').contains("Assinatura"));
    }
}

TEST(NFSeLegadoISSDSF, Document)
{
    TNFSe n = nota();
    const Escrita e = escreve(n);
    teste::confere(e, "plain RPS",
                   {"<RPS Id=\"rps:45\"><Assinatura>6088f52eeaf62538851a8b9b97ae62801c021809</Assinatura>",
                    "<SerieRPS>A</SerieRPS><NumeroRPS>45</NumeroRPS><DataEmissaoRPS>2024-03-05T00:00:00</DataEmissaoRPS>"
                    "<SituacaoRPS>N</SituacaoRPS><SeriePrestacao>99</SeriePrestacao>",
                    "<CPFCNPJTomador>12345678909</CPFCNPJTomador>", "<DocTomadorEstrangeiro/>",
                    "<CidadeTomador>7107</CidadeTomador><CidadeTomadorDescricao>Sao Paulo/SP</CidadeTomadorDescricao>",
                    "<TipoRecolhimento>A</TipoRecolhimento>", "<MunicipioPrestacaoDescricao>Campinas/SP",
                    "<DDDTomador>11</DDDTomador><TelefoneTomador>987654321</TelefoneTomador>",
                    "<Tributacao>T</Tributacao>"},
                   {"CodigoServico", "Deducoes", "Itens", "MotCancelamento", "SENHA-SECRETA", "SerieRPSSubstituido"});
    // Writing also stores the identifier in the record, without the "rps:" prefix that the
    // document's Id carries.
    EXPECT_EQ(n.InfID.ID, "45");

    TNFSe c = nota();
    c.Servico.ItemListaServico = "07.02";
    c.Status = TnfseStatusRPS::srCancelado;
    // Two ways of having no municipality: empty for the customer and not a number for the service.
    // Both must end as an empty tag.
    c.Tomador.Endereco.CodigoMunicipio = "";
    c.Servico.CodigoMunicipio = "abc";
    // Declared outside the assertion because the result is checked after it.
    Escrita ec;
    ASSERT_NO_THROW(ec = escreve(c, TnfseProvedor::proCTA)) << "an unreadable municipality is not found";
    teste::confere(ec, "proCTA, cancelled, no municipality",
                   {"<CodigoServico>0702</CodigoServico>", "<SituacaoRPS>C</SituacaoRPS>", "<MotCancelamento/>",
                    "<CidadeTomador/>", "<MunicipioPrestacao/>"},
                   {"DocTomadorEstrangeiro"});
    // The document is still produced, but it is reported as not ok, with the reason in the alerts.
    EXPECT_FALSE(ec.ok);
    EXPECT_TRUE(ec.alertas.join('\n').contains("Nenhum valor informado"));
}

} // namespace
