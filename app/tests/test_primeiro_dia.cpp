// A shop's first day on a new database, through the routines the windows and the run script call and
// no statement of its own: the structure's public tables, the company from the set-up's answers, a
// product whose CST and NCM are picked from those tables, the PDV's opening check and the cash register.
#include "conf-tool/EmpresaInicial.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/schema/ReferenceData.h"
#include "sales/caixa/RegistroCaixa.h"
#include "sales/pdv/CadastroRapidoPdv.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/screens/ComandosMenu.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>

using namespace kiv;

TEST(PrimeiroDia, DaInstalacaoAoCaixaSemCadastroManual)
{
    shell::testing::BancoTeste banco(QStringLiteral("primeiro_dia"));
    // what kiv-estrutura loads beside the structure
    const auto dados = platform::schema::loadReferenceData(
        banco.conn, qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema/data"));
    ASSERT_TRUE(dados.ok()) << dados.error.toStdString();
    banco.usuarioComTodosOsAcessos();
    banco.abreLogin();
    auto& dm = *banco.dm->dmgeral;
    auto& conn = dm.UniConnection1;

    // The answers of the first run.
    const auto empresa = conf_tool::criaEmpresaInicial(
        conn, {QStringLiteral("Mercadinho Bom Preço"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("SP"),
               QStringLiteral("SIMPLES")});
    ASSERT_TRUE(empresa.criada);
    // kiv-primeira-empresa loads the tables again, for the taxes that follow the new company's regime
    ASSERT_TRUE(platform::schema::loadReferenceData(banco.conn, qEnvironmentVariable("KIV_SOURCE_DIR")
                                                                    + QStringLiteral("/schema/data"))
                    .ok());
    dm.qryEmpresa.open();
    EXPECT_EQ(dm.qryEmpresa.fieldByName(QStringLiteral("razaosocial")).asString(), QStringLiteral("MERCADINHO BOM PREÇO"));

    // The CST and the NCM as the product register's lists offer them.
    dm.qryCodigo_Situacao_Tributaria.open();
    ASSERT_TRUE(dm.qryCodigo_Situacao_Tributaria.locate(QStringLiteral("descricao"),
                                                        QStringLiteral("TRIBUTADA SEM PERMISSÃO DE CRÉDITO")));
    const QString cst = dm.qryCodigo_Situacao_Tributaria.fieldByName(QStringLiteral("codigo")).asString().trimmed();
    EXPECT_EQ(cst, QStringLiteral("102"));
    EXPECT_EQ(dm.qryCodigo_Situacao_Tributaria.fieldByName(QStringLiteral("simples")).asString(), QStringLiteral("SIM"));
    dm.qryClassificacao_Fiscal.open();
    platform::db::LocateOptions comeco;
    comeco.partialKey = true;   // the column is fixed-width
    ASSERT_TRUE(dm.qryClassificacao_Fiscal.locate(QStringLiteral("classificacao"), QStringLiteral("22021000"), comeco));
    const QString ncm = dm.qryClassificacao_Fiscal.fieldByName(QStringLiteral("classificacao")).asString().trimmed();
    // a Simples shop's output PIS and COFINS
    EXPECT_EQ(dm.qryClassificacao_Fiscal.fieldByName(QStringLiteral("saida_cst_pis")).asString(), QStringLiteral("49"));

    const auto produto = sales::pdv::gravaProdutoRapido(
        conn, {QStringLiteral("7891000100103"), QStringLiteral("AGUA MINERAL 500ML"), QStringLiteral("2,50"), 0, 0, cst, ncm});
    ASSERT_EQ(produto.erro, QString());
    EXPECT_GT(produto.idProduto, 0);

    // The PDV opens: the carrier with the shop's CNPJ and the default customer are there.
    QStringList alertas;
    EXPECT_TRUE(shell::confereAberturaPdv(dm, *banco.dm->DMExtra,
                                                   [&](const QString&, const QString& texto) { alertas << texto; }))
        << alertas.join(u'\n').toStdString();

    // The cash register opens and finds its cash payment method.
    const auto caixa = sales::caixa::abreCaixa(conn, 1, platform::Decimal(0));
    EXPECT_EQ(caixa.erro, QString());
    EXPECT_GT(caixa.caixa.idCaixa, 0);
    EXPECT_GT(sales::caixa::modalidadeDinheiro(conn), 0);
}
