// The service-invoice record: what a new one holds, what Clear resets and what it keeps, its lists, and
// the public link of an issued note.
#include "fiscal/nfse/TNFSe.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal::nfse;
using kiv::platform::Decimal;

namespace {

TEST(TNFSe, ANewRecord)
{
    const TNFSe n;
    // Code that fills a record relies on these values for whatever it leaves unset, so changing a
    // default changes the invoices of callers that never touch the field.
    EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no1);
    EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snNao);
    EXPECT_EQ(n.OptanteMEISimei, TnfseSimNao::snNao);
    EXPECT_EQ(n.IncentivadorCultural, TnfseSimNao::snNao);
    EXPECT_EQ(n.EmpreitadaGlobal, TEmpreitadaGlobal::EgOutros);
    EXPECT_EQ(n.Tomador.TomadorExterior, TnfseSimNao::snNao);
    EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
    EXPECT_EQ(n.Servico.Valores.tpRetPisCofins, TtpRetPisCofins::trpcNaoRetido);
    EXPECT_EQ(n.Servico.Valores.totTrib.indTotTrib, TindTotTrib::indSim);
    EXPECT_EQ(n.Servico.Valores.tribMun.tpBM, TtpBM::tbNenhum);
    EXPECT_EQ(n.LogradouLocalPrestacaoServico, TLogradouroLocalPrestacaoServico::llpTomador);
    // First members that mean something.
    EXPECT_EQ(n.Servico.Valores.RetidoPis, TnfseSimNao::snSim);
    EXPECT_EQ(n.Servico.Valores.RetidoCpp, TnfseSimNao::snSim);
    EXPECT_EQ(n.IBSCBS.indFinal, TindFinal::ifSim);
    EXPECT_EQ(n.IBSCBS.OperExterior, kiv::fiscal::TIndicador::tiSim);
    EXPECT_EQ(n.IBSCBS.ConsumoPessoal, kiv::fiscal::TIndicador::tiSim);
    EXPECT_EQ(n.IBSCBS.IndOpeOne, kiv::fiscal::TIndicador::tiSim);
    EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
    EXPECT_EQ(n.IdentificacaoRps.Tipo, TTipoRPS::trRPS);
    // An unset date is an invalid QDateTime, which keeps "no date yet" apart from any real day.
    EXPECT_FALSE(n.DataEmissao.isValid());
    EXPECT_TRUE(n.Servico.Valores.ValorServicos.isZero());
    EXPECT_EQ(n.Situacao, 0);
    EXPECT_TRUE(n.Numero.isEmpty());
    EXPECT_FALSE(n.Servico.PrestadoEmViasPublicas);
    EXPECT_EQ(n.Servico.ItemServico.Count(), 0);
    EXPECT_EQ(n.Servico.Deducao.Count(), 0);
    EXPECT_EQ(n.Servico.Imposto.Count(), 0);
    EXPECT_EQ(n.Servico.infoCompl.gItemPed.Count(), 0);
    EXPECT_EQ(n.Quartos.Count(), 0);
    EXPECT_EQ(n.Despesa.Count(), 0);
    EXPECT_EQ(n.Genericos.Count(), 0);
    EXPECT_EQ(n.email.Count(), 0);
    EXPECT_EQ(n.CondicaoPagamento.Parcelas.Count(), 0);
    EXPECT_EQ(n.Servico.Valores.DocDeducao.Count(), 0);
    EXPECT_EQ(n.IBSCBS.gRefNFSe.Count(), 0);
    EXPECT_EQ(n.IBSCBS.valores.gReeRepRes.documentos.Count(), 0);
}

TEST(TNFSe, ANewServiceItem)
{
    TNFSe n;
    const TItemServicoCollectionItem& item = n.Servico.ItemServico.New();
    EXPECT_EQ(item.Unidade, "UN");
    // An item starts as retained, while the totals of a new record start as stNormal. The two
    // defaults differ, so an item's value cannot be assumed to follow the one in Valores.
    EXPECT_EQ(item.IssRetido, TnfseSituacaoTributaria::stRetencao);
    EXPECT_EQ(item.RetidoCSLL, TnfseSimNao::snSim);
    EXPECT_EQ(item.RetidoIRRF, TnfseSimNao::snSim);
    EXPECT_EQ(item.DadosDeducao.TipoDeducao, TTipoDeducao::tdNenhum);
}

TEST(TNFSe, ClearResetsTheNoteAndKeepsTheParties)
{
    // The fields that Clear resets get a value other than their default first. Otherwise a check
    // after Clear would pass even if Clear had skipped the field.
    TNFSe n;
    n.Prestador.RazaoSocial = "Oficina Exemplo";
    n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
    n.Tomador.RazaoSocial = "Cliente";
    n.Tomador.Endereco.CodigoMunicipio = "3550308";
    n.Servico.Discriminacao = "Troca de oleo";
    n.Servico.Valores.ValorServicos = Decimal::parse(u"150.00");
    n.IBSCBS.cIndOp = "123456";
    n.IBSCBS.finNFSe = TfinNFSe::fnfsDebito;
    n.IdentificacaoRps.Numero = "41";
    n.IdentificacaoRps.Serie = "A";
    n.IdentificacaoRps.Tipo = TTipoRPS::trCupom;
    n.RpsSubstituido.Numero = "40";
    n.RpsSubstituido.Serie = "B";
    n.RpsSubstituido.Tipo = TTipoRPS::trNone;
    n.Numero = "2025000001";
    n.CodigoVerificacao = "AB12";
    n.NomeArq = "nota.xml";
    n.NfseSubstituida = "9";
    n.NfseSubstituidora = "10";
    n.OutrasInformacoes = "x";
    n.InformacoesComplementares = "y";
    n.ModeloNFSe = "56";
    n.verAplic = "1.0";
    n.DataEmissao = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
    // Qt turns an invalid time next to a valid date into midnight, so this is a valid date and
    // time, and its loss after Clear can be seen.
    n.Competencia = QDateTime(QDate(2025, 3, 1), QTime());
    n.ValorCredito = Decimal(5);
    n.NfseCancelamento.DataHora = QDateTime(QDate(2025, 3, 6), QTime(9, 0));
    n.NfseCancelamento.Pedido.CodigoCancelamento = "2";
    n.NaturezaOperacao = TnfseNaturezaOperacao::no511;
    n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retCooperativa;
    n.OptanteSimplesNacional = TnfseSimNao::snSim;
    n.OptanteMEISimei = TnfseSimNao::snSim;
    n.IncentivadorCultural = TnfseSimNao::snSim;
    n.StatusRps = TStatusRPS::srCancelado;
    n.SituacaoNfse = TStatusNFSe::snCancelado;
    n.TipoEmissao = TTipoEmissao::teContigenciaNFSe;
    n.EmpreitadaGlobal = TEmpreitadaGlobal::EgConstrucaoCivil;
    n.Canhoto = TnfseCanhoto::tcRodape;
    n.LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpPrestador;
    n.OptanteSN = TOptanteSN::osnOptanteMEI;
    n.RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisSN;
    n.Producao = TnfseSimNao::snNao;
    n.Situacao = 3;
    n.Link = "https://x";
    // Twelve lists get one item each. Clear is expected to empty seven of them, from the service
    // items to Genericos, and to leave the other five as they are.
    n.Servico.ItemServico.New().Descricao = "Mao de obra";
    n.Servico.Deducao.New();
    n.CondicaoPagamento.Parcelas.New();
    n.Quartos.New();
    n.email.New().emailCC = "a@b.c";
    n.Despesa.New();
    n.Genericos.New();
    n.Servico.Imposto.New();
    n.Servico.infoCompl.gItemPed.New();
    n.Servico.Valores.DocDeducao.New();
    n.IBSCBS.gRefNFSe.New();
    n.IBSCBS.valores.gReeRepRes.documentos.New();

    n.Clear();

    // Reset.
    EXPECT_TRUE(n.Numero.isEmpty());
    EXPECT_TRUE(n.CodigoVerificacao.isEmpty());
    EXPECT_TRUE(n.NomeArq.isEmpty());
    EXPECT_TRUE(n.NfseSubstituida.isEmpty());
    EXPECT_TRUE(n.NfseSubstituidora.isEmpty());
    EXPECT_TRUE(n.OutrasInformacoes.isEmpty());
    EXPECT_TRUE(n.InformacoesComplementares.isEmpty());
    EXPECT_TRUE(n.ModeloNFSe.isEmpty());
    EXPECT_TRUE(n.verAplic.isEmpty());
    EXPECT_TRUE(n.RpsSubstituido.Numero.isEmpty());
    EXPECT_TRUE(n.RpsSubstituido.Serie.isEmpty());
    // The replaced RPS is reset as a whole: number and series are emptied, and the type returns to
    // its default rather than staying at trNone.
    EXPECT_EQ(n.RpsSubstituido.Tipo, TTipoRPS::trRPS);
    // Of the RPS's own identification only the type is reset. Its number and series, 41 and A,
    // survive and are checked with the kept fields.
    EXPECT_EQ(n.IdentificacaoRps.Tipo, TTipoRPS::trRPS);
    EXPECT_FALSE(n.DataEmissao.isValid());
    EXPECT_FALSE(n.Competencia.isValid());
    EXPECT_TRUE(n.ValorCredito.isZero());
    // The cancellation is reset only in part: the date goes, while the code in its Pedido stays at
    // 2.
    EXPECT_FALSE(n.NfseCancelamento.DataHora.isValid());
    EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no1);
    EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retNenhum);
    EXPECT_EQ(n.OptanteSimplesNacional, TnfseSimNao::snNao);
    EXPECT_EQ(n.OptanteMEISimei, TnfseSimNao::snNao);
    EXPECT_EQ(n.IncentivadorCultural, TnfseSimNao::snNao);
    EXPECT_EQ(n.StatusRps, TStatusRPS::srNormal);
    EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snNormal);
    EXPECT_EQ(n.TipoEmissao, TTipoEmissao::teNormalNFSe);
    EXPECT_EQ(n.EmpreitadaGlobal, TEmpreitadaGlobal::EgOutros);
    EXPECT_EQ(n.Canhoto, TnfseCanhoto::tcNenhum);
    EXPECT_EQ(n.LogradouLocalPrestacaoServico, TLogradouroLocalPrestacaoServico::llpTomador);
    EXPECT_EQ(n.OptanteSN, TOptanteSN::osnNaoOptante);
    EXPECT_EQ(n.RegimeApuracaoSN, TRegimeApuracaoSN::raFederaisMunicipalpeloSN);
    EXPECT_EQ(n.Servico.ItemServico.Count(), 0);
    EXPECT_EQ(n.Servico.Deducao.Count(), 0);
    EXPECT_EQ(n.CondicaoPagamento.Parcelas.Count(), 0);
    EXPECT_EQ(n.Quartos.Count(), 0);
    EXPECT_EQ(n.email.Count(), 0);
    EXPECT_EQ(n.Despesa.Count(), 0);
    EXPECT_EQ(n.Genericos.Count(), 0);

    // Kept.
    EXPECT_EQ(n.Prestador.RazaoSocial, "Oficina Exemplo");
    EXPECT_EQ(n.Prestador.IdentificacaoPrestador.CpfCnpj, "12345678000195");
    EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente");
    EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "3550308");
    EXPECT_EQ(n.Servico.Discriminacao, "Troca de oleo");
    // The comparison is by value, so 150 matches the amount parsed from 150.00 despite the
    // different number of decimals.
    EXPECT_EQ(n.Servico.Valores.ValorServicos, Decimal::parse(u"150"));
    EXPECT_EQ(n.IBSCBS.cIndOp, "123456");
    EXPECT_EQ(n.IBSCBS.finNFSe, TfinNFSe::fnfsDebito);
    EXPECT_EQ(n.IdentificacaoRps.Numero, "41");
    EXPECT_EQ(n.IdentificacaoRps.Serie, "A");
    EXPECT_EQ(n.NfseCancelamento.Pedido.CodigoCancelamento, "2");
    EXPECT_EQ(n.Producao, TnfseSimNao::snNao);
    // Situacao and Link describe the note just cleared but stay, so a record filled again after
    // Clear still shows the old ones until they are overwritten.
    EXPECT_EQ(n.Situacao, 3);
    EXPECT_EQ(n.Link, "https://x");
    // These five lists keep their items through Clear. On a reused record, New adds to what is
    // already there instead of starting from an empty list.
    EXPECT_EQ(n.Servico.Imposto.Count(), 1);
    EXPECT_EQ(n.Servico.infoCompl.gItemPed.Count(), 1);
    EXPECT_EQ(n.Servico.Valores.DocDeducao.Count(), 1);
    EXPECT_EQ(n.IBSCBS.gRefNFSe.Count(), 1);
    EXPECT_EQ(n.IBSCBS.valores.gReeRepRes.documentos.Count(), 1);
}

TEST(TNFSe, CnpjIsTheSameValueAsCpfCnpj)
{
    TIdentificacao id;
    // Cnpj() gives access to the CpfCnpj field itself, so there is one stored value under two
    // names. Writing through either replaces the other, and a record cannot hold a CPF and a CNPJ
    // at the same time.
    id.Cnpj() = "12345678000195";
    EXPECT_EQ(id.CpfCnpj, "12345678000195");
    id.CpfCnpj = "12345678909";
    EXPECT_EQ(id.Cnpj(), "12345678909");
}

// Rooms are only ever made with New.
template <typename L>
constexpr bool kTemAdd = requires(L l) { l.Add(); };
// kTemAdd is true only for a type on which l.Add() compiles, so giving the room list an Add stops
// the build instead of failing a test.
static_assert(!kTemAdd<TQuartoCollection>);
// The positive case shows that the probe can tell the difference; a mistyped expression would be
// false for both lists, and the assertion above would pass for the wrong reason.
static_assert(kTemAdd<TDespesaCollection>);

TEST(TNFSe, ListsOwnTheirItems)
{
    TNFSe n;
    TItemServicoCollectionItem& primeiro = n.Servico.ItemServico.New();
    // A hundred additions would make a plain vector of items reallocate and leave primeiro
    // dangling. The list has to keep each item at its address, because callers hold on to the
    // references that New and Add return.
    for (int i = 0; i < 100; ++i)
        n.Servico.ItemServico.Add().Descricao = QString::number(i);
    primeiro.Descricao = "primeiro"; // the reference New gave still points at its item
    EXPECT_EQ(n.Servico.ItemServico.Items(0).Descricao, "primeiro");
    EXPECT_EQ(n.Servico.ItemServico.Count(), 101);
    // With 101 items the valid indexes run from 0 to 100, so 101 is the first one past the end. A
    // negative index throws as well instead of wrapping round.
    EXPECT_THROW((void)n.Servico.ItemServico.Items(101), std::out_of_range);
    EXPECT_THROW((void)n.Servico.ItemServico.Items(-1), std::out_of_range);

    // Writing the service's item list copies the items; the copy does not share them.
    TDadosServico outro;
    // Changing the copy's first item and then reading the original shows that the items were
    // duplicated; shared pointers would have changed both lists.
    outro.ItemServico = n.Servico.ItemServico;
    outro.ItemServico.Items(0).Descricao = "copia";
    EXPECT_EQ(n.Servico.ItemServico.Items(0).Descricao, "primeiro");
    EXPECT_EQ(outro.ItemServico.Count(), 101);

    // The copy is taken before Clear, so its 101 items survive only if copying the record copied
    // the list as well.
    const TNFSe copia = n;
    n.Clear();
    EXPECT_EQ(copia.Servico.ItemServico.Count(), 101);

    int vistos = 0;
    for (const auto& item : copia.Servico.ItemServico)
        vistos += item.Unidade == "UN";
    EXPECT_EQ(vistos, 101);
}

class LinkNFSe : public ::testing::Test {
protected:
    void SetUp() override
    {
        nota.Numero = "123";
        // The hyphen and the dot are there for the placeholder that keeps only letters and digits;
        // a plain code would give the same text for both placeholders.
        nota.CodigoVerificacao = "AB-12.cd";
        nota.ChaveAcesso = "35250312345678000195";
        // The net value is the only amount set, so it is what the %ValorServico% placeholder has
        // to show.
        nota.Servico.Valores.ValorLiquidoNfse = Decimal::parse(u"1500.50");
        nota.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        nota.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "998877";
        nota.infNFSe.ID = "NFS3550308";
        // The time is not midnight, so the date tests can show that it does not reach the link.
        nota.DataEmissao = QDateTime(QDate(2025, 3, 5), QTime(16, 45, 10));
        parametros.ProLinkURL = "https://prod/?n=%NumeroNFSe%&c=%CodVerif%";
        parametros.HomLinkURL = "https://hom/?n=%NumeroNFSe%";
    }
    TNFSe nota;
    TLinkNFSeParam parametros;
};

TEST_F(LinkNFSe, NoParametersNoLink)
{
    // A null pointer is accepted and gives an empty link, so a caller without parameters needs no
    // check of its own.
    EXPECT_EQ(nota.LinkNFSe(nullptr), "");
}

TEST_F(LinkNFSe, EnvironmentPicksTheTemplate)
{
    // The environment is left at its default here, which selects ProLinkURL; 1 selects HomLinkURL.
    // The second template has no code placeholder, so nothing is added for it.
    EXPECT_EQ(nota.LinkNFSe(&parametros), "https://prod/?n=123&c=AB-12.cd");
    parametros.Ambiente = 1;
    EXPECT_EQ(nota.LinkNFSe(&parametros), "https://hom/?n=123");
}

TEST_F(LinkNFSe, ACallersValueWinsOverTheRecords)
{
    parametros.NumNFSe = "999";
    // Values are chosen one by one: the number comes from the parameters, while the code, which
    // they leave empty, still comes from the note.
    EXPECT_EQ(nota.LinkNFSe(&parametros), "https://prod/?n=999&c=AB-12.cd");
}

TEST_F(LinkNFSe, EveryPlaceholder)
{
    parametros.xMunicipio = QString::fromUtf8("São José");
    // CodVerif appears twice to show that every occurrence is replaced, and the lower-case %cnpj%
    // shows that names are case sensitive and unknown ones stay in the text. The amount 1500.50
    // comes out as 1500,5, with a decimal comma and no trailing zero. In the city name, São José,
    // the space and the accented letters are dropped rather than converted, and the rest is
    // lower-cased: sojos.
    parametros.ProLinkURL = "%CodVerif%|%CodVerifSoAlfanum%|%NumeroNFSe%|%ChaveAcesso%|%ValorServico%|%Cnpj%|"
                            "%CnpjComMascara%|%InscMunic%|%xMunicipio%|%ID%|%CodVerif%|%cnpj%";
    EXPECT_EQ(nota.LinkNFSe(&parametros),
              "AB-12.cd|AB12cd|123|35250312345678000195|1500,5|12345678000195|12.345.678/0001-95|998877|sojos|"
              "NFS3550308|AB-12.cd|%cnpj%");
}

TEST_F(LinkNFSe, CpfMask)
{
    nota.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678909";
    parametros.ProLinkURL = "%CnpjComMascara%";
    // The mask follows the length: 11 digits take the CPF form and 14 the CNPJ form of the test
    // above. Three digits fit neither and come out unchanged.
    EXPECT_EQ(nota.LinkNFSe(&parametros), "123.456.789-09");
    nota.Prestador.IdentificacaoPrestador.CpfCnpj = "123";
    EXPECT_EQ(nota.LinkNFSe(&parametros), "123");
}

TEST_F(LinkNFSe, IssueDatePlaceholder)
{
    // Format letters work in either case, and an empty format falls back to day/month/year. DD
    // pads to two digits and D does not, so the same day gives 05 or 5. The hours and minutes
    // print as 00:00 although the note was issued at 16:45, because only the date is used. A
    // placeholder without its closing percent sign is left as it stands.
    const std::pair<const char*, const char*> casos[] = {
        {"d=%DataEmissao:YYYY-MM-DD%", "d=2025-03-05"},
        {"d=%DataEmissao:yyyy-mm-dd%", "d=2025-03-05"},
        {"d=%DataEmissao:%", "d=05/03/2025"},
        {"%DataEmissao:DDMMYY%-%DataEmissao:DDMMYY%", "050325-050325"},
        {"%DataEmissao:D/M/YYYY hh:nn%", "5/3/2025 00:00"},
        {"d=%DataEmissao:YYYY", "d=%DataEmissao:YYYY"},
        {"sem data", "sem data"},
    };
    for (const auto& [modelo, esperado] : casos) {
        SCOPED_TRACE(modelo);
        parametros.ProLinkURL = QString::fromLatin1(modelo);
        EXPECT_EQ(nota.LinkNFSe(&parametros), QString::fromLatin1(esperado));
    }
}

} // namespace
