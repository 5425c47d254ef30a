// A new record of the older generation: its defaults and its lists.
#include "fiscal/nfse-legacy/pnfsNFSe.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal::nfselegado;

namespace {

TEST(NFSeLegadoRegistro, NewRecordDefaults)
{
    const TNFSe n;
    EXPECT_EQ(n.NaturezaOperacao, TnfseNaturezaOperacao::no1);
    // These flags start at "no" on purpose, unlike the group below it, so both groups are pinned
    // separately.
    for (TnfseSimNao sn : {n.OptanteSimplesNacional, n.OptanteMEISimei, n.IncentivadorCultural, n.Cancelada})
        EXPECT_EQ(sn, TnfseSimNao::snNao);
    for (TnfseSimNao sn : {n.Producao, n.DeducaoMateriais, n.Tomador.AtualizaTomador, n.Tomador.TomadorExterior})
        EXPECT_EQ(sn, TnfseSimNao::snSim) << "these start as the type's first value";
    EXPECT_EQ(n.EmpreitadaGlobal, TnfseTEmpreitadaGlobal::EgOutros);
    EXPECT_EQ(n.ModeloNFSe, "55");
    EXPECT_EQ(n.Status, TnfseStatusRPS::srNormal);
    EXPECT_EQ(n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retNenhum);
    EXPECT_EQ(n.IdentificacaoRps.Tipo, TnfseTipoRPS::trRPS);
    EXPECT_EQ(n.RpsSubstituido.Tipo, TnfseTipoRPS::trRPS);
    EXPECT_TRUE(n.RpsSubstituido.Numero.isEmpty());
    EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
    EXPECT_TRUE(n.Servico.Valores.ValorServicos.isZero());
    // Zero is the starting value of the day count used for dates, and stands for a date not yet
    // given.
    EXPECT_EQ(n.DataEmissao, 0.0);
    EXPECT_EQ(n.NfseCancelamento.DataHora, 0.0);
    EXPECT_TRUE(n.NfseCancelamento.Pedido.IdentificacaoNfse.Numero.isEmpty());
    // Counts cannot be negative, so a sum of zero proves that all seven lists are empty.
    EXPECT_EQ(n.Servico.ItemServico.Count() + n.Servico.Deducao.Count() + n.CondicaoPagamento.Parcelas.Count() +
                  n.email.Count() + n.Despesa.Count() + n.AssinaComChaveParams.Count() + n.Quartos.Count(),
              0);
}

TEST(NFSeLegadoRegistro, ListItemsStartWithTheirDefaults)
{
    TNFSe n;
    // New() appends an item and returns a reference to it, so the description set here lands in
    // the list itself.
    for (int i = 0; i < 3; ++i)
        n.Servico.ItemServico.New().Descricao = QString::number(i);
    // The reference is read before anything more is appended to this list; keep it that way when
    // adding checks.
    auto& item = n.Servico.ItemServico.New();
    EXPECT_EQ(item.Unidade, "UN");
    EXPECT_EQ(item.Tributavel, TnfseSimNao::snSim);
    EXPECT_EQ(item.TipoUnidade, TUnidade::tuHora);
    EXPECT_TRUE(item.ValorTotal.isZero());
    EXPECT_EQ(n.Servico.ItemServico.Count(), 4);
    // Positions start at zero: index 2 is the third item added, whose text is "2", and the
    // untouched item makes the fourth.
    EXPECT_EQ(n.Servico.ItemServico.Items(2).Descricao, "2");

    n.CondicaoPagamento.Parcelas.New();
    n.CondicaoPagamento.Parcelas.New();
    // Adding instalments does not update QtdParcela, so code that needs the real number has to ask
    // the list.
    EXPECT_EQ(n.CondicaoPagamento.QtdParcela, 0) << "the count of instalments stays as set";
    EXPECT_EQ(n.CondicaoPagamento.Parcelas.Count(), 2);
}

} // namespace
