#include "finance/boleto/TZUDaOcorrencias.h"
#include "finance/boleto/TZUDaTitulo.h"

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;

// Configuration files store these by ordinal: a shifted member breaks every saved setting.
TEST(BoletoEnums, OrdinaisGravados)
{
    struct Caso { int ordinal; int esperado; const char* nome; };
    const Caso casos[] = {
        {int(TZUDaTipoCobranca::cobNenhum), 0, "cobNenhum"},
        {int(TZUDaTipoCobranca::cobBancoDoBrasil), 1, "cobBancoDoBrasil"},
        {int(TZUDaTipoCobranca::cobSicred), 8, "cobSicred"},
        {int(TZUDaTipoCobranca::cobBanrisul), 10, "cobBanrisul"},
        {int(TZUDaTipoCobranca::cobPenseBankAPI), 45, "cobPenseBankAPI"},
        {int(TZUDaTipoCobranca::cobBancoAsaas), 65, "cobBancoAsaas"},
        {int(TZUDaTipoOcorrencia::toRemessaRegistrar), 0, "toRemessaRegistrar"},
        {int(TZUDaTipoOcorrencia::toRemessaHibrido), 90, "toRemessaHibrido"},
        {int(TZUDaTipoOcorrencia::toRetornoAbatimentoCancelado), 91, "toRetornoAbatimentoCancelado"},
        {int(TZUDaTipoOcorrencia::toRetornoLiquidado), 205, "toRetornoLiquidado"},
        {int(TZUDaTipoOcorrencia::toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo), 301,
         "toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo"},
        {int(TZUDaTipoOcorrencia::toTipoOcorrenciaNenhum), 302, "toTipoOcorrenciaNenhum"},
        {int(TZUDaTipoOcorrencia::toRetornoConfRecPedidoNegativacao), 303, "toRetornoConfRecPedidoNegativacao"},
        {int(TZUDaTipoOcorrencia::toRetornoConfirmacaoInstrucaoAnuencia), 345,
         "toRetornoConfirmacaoInstrucaoAnuencia"},
        {int(TZUDaCodigoNegativacao::cnNaoProtestar), 3, "cnNaoProtestar"},
        {int(TZUDaTipoDesconto::tdCancelamentoDesconto), 7, "tdCancelamentoDesconto"},
        {int(TZUDaBolLayOut::lCarneA5), 10, "lCarneA5"},
        {int(TZUDaLayoutRemessa::c240), 1, "c240"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.ordinal, c.esperado);
    }
    static_assert(sizeof(TZUDaTipoOcorrencia) == 2, "more than 256 members need 16 bits");
}

TEST(TZUDaTitulo, ValoresIniciais)
{
    const TZUDaTitulo t;
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(t.Aceite, TZUDaAceiteTitulo::atNao);
    EXPECT_EQ(t.CodigoMoraJuros, TZUDaCodigoJuros::cjIsento);
    EXPECT_EQ(t.CodigoMulta, TZUDaCodigoMulta::cmValorFixo);
    EXPECT_EQ(t.CodigoNegativacao, TZUDaCodigoNegativacao::cnNaoProtestar);
    EXPECT_EQ(t.CodigoGeracao, QStringLiteral("2"));
    EXPECT_EQ(t.Parcela(), 1);
    EXPECT_EQ(t.TotalParcelas(), 1);
    EXPECT_EQ(t.TipoImpressao, TZUDaTipoImpressao::tipNormal);
    EXPECT_EQ(t.TipoPagamento, TTipo_Pagamento::tpNao_Aceita_Valor_Divergente);
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, TZUDaTipoOcorrencia::toRemessaRegistrar);
    EXPECT_FALSE(t.Vencimento().isValid());
    EXPECT_TRUE(t.DataProcessamento.isValid());
    EXPECT_EQ(t.Sacado.Pessoa, TZUDaPessoa::pFisica);
}

TEST(TZUDaTitulo, NotasFiscaisGuardamEnderecoAoCrescer)
{
    TZUDaTitulo t;
    TZUDaDadosNFe& primeira = t.CriarNFeNaLista();
    primeira.NumNFe = QStringLiteral("123");
    for (int i = 0; i < 20; ++i)
        t.CriarNFeNaLista();
    EXPECT_EQ(primeira.NumNFe, QStringLiteral("123"));
    EXPECT_EQ(&t.ListaDadosNFe.Objects(0), &primeira);
}

TEST(TZUDaTitulo, ValorArredondadoAoCentavoPar)
{
    struct Caso { const char* valor; const char* esperado; };
    const Caso casos[] = {
        {"10.125", "10.12"}, {"10.135", "10.14"}, {"10.1251", "10.13"}, {"10.1249", "10.12"},
        {"10.125000001", "10.12"}, // within the tolerance: still a tie
        {"-10.135", "-10.14"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        TZUDaTitulo t;
        t.setValorDocumento(Currency::parse(QString::fromLatin1(c.valor)));
        EXPECT_EQ(t.ValorDocumento(), Currency::parse(QString::fromLatin1(c.esperado)));
    }
}

// 2024-03-01 is a Friday.
TEST(TZUDaTitulo, ProtestoEmDiasCorridosOuUteis)
{
    TZUDaTitulo t;
    t.setVencimento(QDate(2024, 3, 1));
    t.setDiasDeProtesto(3);
    EXPECT_EQ(t.DataProtesto(), QDate(2024, 3, 4));
    t.setTipoDiasProtesto(TZUDaTipoDiasIntrucao::diUteis);
    EXPECT_EQ(t.DataProtesto(), QDate(2024, 3, 6));
    t.setDataProtesto(QDate(2024, 3, 11));
    EXPECT_EQ(t.DiasDeProtesto(), 6);
    // A date on a Saturday moves to the Monday when counting working days.
    t.setDataProtesto(QDate(2024, 3, 9));
    EXPECT_EQ(t.DataProtesto(), QDate(2024, 3, 11));
    // Once a date is there, a new due date keeps it and recounts the days.
    t.setDiasDeProtesto(2);
    EXPECT_EQ(t.DataProtesto(), QDate(2024, 3, 5));
    t.setVencimento(QDate(2024, 3, 4));
    EXPECT_EQ(t.DataProtesto(), QDate(2024, 3, 5));
    EXPECT_EQ(t.DiasDeProtesto(), 1);
    t.setDiasDeProtesto(0);
    EXPECT_FALSE(t.DataProtesto().isValid());
    EXPECT_EQ(t.DiasDeProtesto(), 0);
}

TEST(TZUDaTitulo, NegativacaoSegueAsMesmasRegras)
{
    TZUDaTitulo t;
    t.setDiasDeNegativacao(3); // no due date yet: nothing to count from
    EXPECT_FALSE(t.DataNegativacao().isValid());
    t.setTipoDiasNegativacao(TZUDaTipoDiasIntrucao::diUteis);
    t.setVencimento(QDate(2024, 3, 1));
    EXPECT_EQ(t.DataNegativacao(), QDate(2024, 3, 6));
    EXPECT_FALSE(t.DataProtesto().isValid());
}

TEST(TZUDaOcorrencias, Descricoes)
{
    struct Caso { TZUDaTipoOcorrencia tipo; const char16_t* texto; };
    const Caso casos[] = {
        {TZUDaTipoOcorrencia::toRemessaConcederAbatimento, u"Remessa Conceder Abatimento"},
        {TZUDaTipoOcorrencia::toRetornoLiquidadoOnLine, u"Retorno Liquidado On Line"},
        {TZUDaTipoOcorrencia::toTipoOcorrenciaNenhum, u"Tipo Ocorrencia Nenhum"},
        {TZUDaTipoOcorrencia::toRemessaAlterarSeuNumero, u"Remessa Alterar SeuNumero"},
        {TZUDaTipoOcorrencia::toRemessaTransfCessaoCreditoIDProd10, u"Remessa Transf Cessao Credito ID Prod10"},
        {TZUDaTipoOcorrencia::toRemessaHibrido, u"Remessa Boleto Hibrido"},
        {TZUDaTipoOcorrencia::toRetornoIOFInvalido, u"Retorno IOF Invalido"},
        {TZUDaTipoOcorrencia::toRetornoConfRecPedidoNegativacao,
         u"Retorno Confirmação de Recebimento de Pedido de Negativação"},
        {TZUDaTipoOcorrencia::toRetornoConfirmacaoInstrucaoAnuencia, u"Retorno Confirmação Instrução Anuência"},
    };
    for (const auto& c : casos) {
        const QString esperado = QString::fromUtf16(c.texto);
        SCOPED_TRACE(esperado.toStdString());
        EXPECT_EQ(DescricaoTipoOcorrencia(c.tipo), esperado);
    }
}

TEST(TZUDaOcorrencias, ListasDeRemessaERetorno)
{
    const auto remessa = OcorrenciasRemessa();
    ASSERT_EQ(remessa.size(), 91u);
    EXPECT_EQ(remessa.front().Tipo, TZUDaTipoOcorrencia::toRemessaRegistrar);
    EXPECT_EQ(remessa.back().Tipo, TZUDaTipoOcorrencia::toRemessaHibrido);
    EXPECT_EQ(remessa.back().Descricao, QStringLiteral("Remessa Boleto Hibrido"));

    const auto retorno = OcorrenciasRetorno();
    ASSERT_EQ(retorno.size(), 254u);
    EXPECT_EQ(retorno.front().Tipo, TZUDaTipoOcorrencia::toRetornoAbatimentoCancelado);
    EXPECT_EQ(retorno.back().Tipo, TZUDaTipoOcorrencia::toRetornoConfirmacaoInstrucaoAnuencia);
    for (const auto& r : retorno)
        EXPECT_NE(r.Tipo, TZUDaTipoOcorrencia::toTipoOcorrenciaNenhum);
}
