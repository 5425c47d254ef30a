// The invoice rules without a database: item taxes, sharing of freight, prices, CST and CFOP,
// numbering, instalments, failure texts and payment codes, against the worked examples.
#include "invoicing/CarregaNfe.h"
#include "invoicing/CstCfop.h"
#include "invoicing/ImpostosItem.h"
#include "invoicing/NumeracaoNf.h"

#include <gtest/gtest.h>

using namespace kiv::invoicing;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::platform {
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.toString().toStdString(); }
}

namespace {

Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }

// A same-state customer NF-e of a normal-regime company, ICMS charged, nothing else.
ContextoImpostos contexto()
{
    ContextoImpostos c;
    c.ufEmpresa = QStringLiteral("SP");
    c.ufDestino = QStringLiteral("SP");
    c.consumidorFinal = QStringLiteral("NAO");
    c.finnfe = QStringLiteral("NORMAL");
    c.indfinal = QStringLiteral("0");
    c.regimeIcms = QStringLiteral("3");
    return c;
}

ConfiguracaoItem configuracao()
{
    ConfiguracaoItem g;
    g.descricao = QStringLiteral("PARAFUSO");
    g.tributaIcm = QStringLiteral("SIM");
    g.csIcms = QStringLiteral("SIM");
    return g;
}

ItemImposto item(const char* vprod, const char* qtrib = "1")
{
    ItemImposto it;
    it.id = 1;
    it.cst = QStringLiteral("00");
    it.cfop = QStringLiteral("5102");
    it.vprod = d(vprod);
    it.qtrib = d(qtrib);
    return it;
}

struct CasoImposto {
    const char* nome;
    std::function<void(ContextoImpostos&, ConfiguracaoItem&, ItemImposto&, Rateio&)> prepara;
    std::function<void(const ItemImposto&, const TotaisNf&)> confere;
};

} // namespace

TEST(ImpostosItem, ExemplosTrabalhados)
{
    const QList<CasoImposto> casos = {
        {"interestadual 12 % com frete na base",
         [](ContextoImpostos& c, ConfiguracaoItem& g, ItemImposto&, Rateio& r) {
             c.ufDestino = QStringLiteral("RJ");
             c.freteCompoe = true;
             g.aliquotaInterestadual = d("12");
             r.frete = d("100.00");
         },
         [](const ItemImposto& it, const TotaisNf& t) {
             EXPECT_EQ(it.vfrete, d("100.00"));
             EXPECT_EQ(it.vbc, d("1100.00"));
             EXPECT_EQ(it.vicms, d("132.00"));
             EXPECT_EQ(t.bc, d("1100.00"));
         }},
        {"interestadual com redução de 20 % de um CST 20",
         [](ContextoImpostos& c, ConfiguracaoItem& g, ItemImposto& it, Rateio& r) {
             it.cst = QStringLiteral("20");
             c.ufDestino = QStringLiteral("RJ");
             c.freteCompoe = true;
             g.aliquotaInterestadual = d("12");
             r.frete = d("100.00");
             it.predbc = d("20");
         },
         [](const ItemImposto& it, const TotaisNf&) {
             EXPECT_EQ(it.vbc, d("880.00"));
             EXPECT_EQ(it.vicms, d("105.60"));
         }},
        {"base reduzida em centavos, a mesma no item e no total",
         [](ContextoImpostos&, ConfiguracaoItem& g, ItemImposto& it, Rateio&) {
             it.cst = QStringLiteral("20");
             it.vprod = d("107.69");
             it.predbc = d("20");
             g.aliquotaInterna = d("18");
         },
         [](const ItemImposto& it, const TotaisNf& t) {
             EXPECT_EQ(it.vbc, d("86.15"));
             EXPECT_EQ(t.bc, d("86.15"));
             EXPECT_EQ(it.vicms, d("15.51"));
         }},
        {"NFC-e a consumidor de outro estado usa a alíquota interna",
         [](ContextoImpostos& c, ConfiguracaoItem& g, ItemImposto&, Rateio&) {
             c.nfce = true;
             c.ufDestino = QStringLiteral("RJ");
             g.aliquotaInterestadual = d("12");
             g.aliquotaInterna = d("18");
         },
         [](const ItemImposto& it, const TotaisNf&) {
             EXPECT_EQ(it.picms, d("18"));
             EXPECT_EQ(it.vicms, d("180.00"));
         }},
        {"alíquota zero não deixa base antiga nos totais",
         [](ContextoImpostos&, ConfiguracaoItem&, ItemImposto& it, Rateio&) { it.vbc = d("500.00"); },
         [](const ItemImposto& it, const TotaisNf& t) {
             EXPECT_EQ(it.vbc, d("0"));
             EXPECT_EQ(t.bc, d("0"));
             EXPECT_EQ(t.icms, d("0"));
         }},
        {"Simples Nacional em nota normal não destaca ICMS e guarda o crédito",
         [](ContextoImpostos& c, ConfiguracaoItem& g, ItemImposto& it, Rateio&) {
             it.cst = QStringLiteral("101");
             c.regimeIcms = QStringLiteral("1");
             c.aliqIcmsSimples = d("2.56");
             g.aliquotaInterna = d("18");
         },
         [](const ItemImposto& it, const TotaisNf& t) {
             EXPECT_EQ(it.vbc, d("0"));
             EXPECT_EQ(it.vicms, d("0"));
             EXPECT_EQ(it.picms, d("0"));
             EXPECT_EQ(t.bc, d("0"));
             EXPECT_EQ(t.icms, d("0"));
             EXPECT_EQ(it.pcredsn, d("2.56"));
             EXPECT_EQ(it.vcredicmss, d("25.60"));
         }},
        {"DIFAL a consumidor final de outro estado",
         [](ContextoImpostos& c, ConfiguracaoItem& g, ItemImposto& it, Rateio&) {
             c.ufDestino = QStringLiteral("MG");
             c.indfinal = QStringLiteral("1");
             c.naoContribuinte = true;
             g.aliquotaInterestadual = d("12");
             g.aliquotaInternaDestino = d("18");
             it.vprod = d("500.00");
         },
         [](const ItemImposto& it, const TotaisNf& t) {
             EXPECT_EQ(it.vbc, d("500.00"));
             EXPECT_EQ(it.vicmsufdest, d("30.00"));
             EXPECT_EQ(it.vicmsufremet, d("0"));
             EXPECT_EQ(it.picmsinterpart, d("100"));
             EXPECT_EQ(t.difalDestino, d("30.00"));
         }},
        {"tributos aproximados 18, 0, 13.45 e 0 sobre 200.00",
         [](ContextoImpostos&, ConfiguracaoItem& g, ItemImposto& it, Rateio&) {
             it.vprod = d("200.00");
             g.impEstadual = d("18");
             g.impFederal = d("13.45");
         },
         [](const ItemImposto& it, const TotaisNf& t) {
             EXPECT_EQ(it.vtottrib, d("62.90"));
             EXPECT_EQ(t.aproximado, d("62.90"));
         }},
        {"PIS 1.65 % fora o ICMS",
         [](ContextoImpostos&, ConfiguracaoItem& g, ItemImposto& it, Rateio&) {
             it.vprod = d("100.00");
             g.aliquotaInterna = d("18");
             g.tribPisCofins = QStringLiteral("SIM");
             g.saidaAliqPis = d("1.65");
             g.saidaCstPis = QStringLiteral("01");
         },
         [](const ItemImposto& it, const TotaisNf& t) {
             EXPECT_EQ(it.vicms, d("18.00"));
             EXPECT_EQ(it.p_vbc, d("82.00"));
             EXPECT_EQ(it.p_vpis, d("1.35"));
             EXPECT_EQ(it.p_cst, QStringLiteral("01"));
             EXPECT_EQ(t.pis, d("1.35"));
         }},
        {"ST próprio com IPI e margem de 40 %",
         [](ContextoImpostos& c, ConfiguracaoItem& g, ItemImposto& it, Rateio&) {
             it.vprod = d("100.00");
             it.cst = QStringLiteral("10");
             c.subsTributarioCliente = QStringLiteral("SIM");
             c.mva = QStringLiteral("SIM");
             g.aliquotaInterna = d("12");
             g.tributaIpi = QStringLiteral("SIM");
             g.tributaIpiEstoque = QStringLiteral("SIM");
             g.saidaCstIpi = QStringLiteral("50");
             g.saidaAliqIpi = d("10");
             g.substTributario = QStringLiteral("SIM");
             g.tribIcmsSubsTrib = QStringLiteral("NORMAL");
             g.csSt = QStringLiteral("SIM");
             g.saidaOriginal = d("40");
             g.aliquotaInternaDestino = d("18");
         },
         [](const ItemImposto& it, const TotaisNf& t) {
             EXPECT_EQ(it.vicms, d("12.00"));
             EXPECT_EQ(it.i_vipi, d("10.00"));
             EXPECT_EQ(it.pmvast, d("40"));
             EXPECT_EQ(it.vbcst, d("154.00"));
             EXPECT_EQ(it.vicmsst, d("15.72"));
             EXPECT_EQ(t.st, d("15.72"));
             EXPECT_EQ(t.ipi, d("10.00"));
         }},
        {"diferimento: ICMS da operação = diferido + devido",
         [](ContextoImpostos& c, ConfiguracaoItem& g, ItemImposto& it, Rateio&) {
             c.diferimento = QStringLiteral("SIM");
             it.vprod = d("100.00");
             g.situTribEspecial = QStringLiteral("SIM");
             g.cfDiferimento = QStringLiteral("SIM");
             g.cstDiferido = QStringLiteral("51");
             g.aliquotaInterna = d("18");
             g.pDiferido = d("33.33");
         },
         [](const ItemImposto& it, const TotaisNf& t) {
             EXPECT_EQ(it.cst, QStringLiteral("51"));
             EXPECT_EQ(it.pdif, d("33.33"));
             EXPECT_EQ(it.vicms, d("12.00"));
             EXPECT_EQ(it.vicmsop, d("18.00"));
             EXPECT_EQ(it.vicmsdif, d("6.00"));
             EXPECT_EQ(t.icms, d("12.00"));
         }},
        {"diferimento com alíquota fixa em 5202 de mercadoria em situação especial",
         [](ContextoImpostos& c, ConfiguracaoItem& g, ItemImposto& it, Rateio&) {
             c.diferimento = QStringLiteral("SIM");
             c.aliquotaDiferimentoFixa = d("12");
             it.vprod = d("100.00");
             it.cfop = QStringLiteral("5202");
             g.aliquotaInterna = d("18");
             g.origemSituTribEspecial = QStringLiteral("SIM");
         },
         [](const ItemImposto& it, const TotaisNf& t) {
             EXPECT_EQ(it.vbc, d("100.00"));
             EXPECT_EQ(it.picms, d("12"));
             EXPECT_EQ(it.vicms, d("12.00"));
             EXPECT_EQ(t.icms, d("12.00"));
             EXPECT_EQ(t.bc, d("100.00"));
         }},
        {"devolução ao fornecedor sem destaque: IPI devolvido",
         [](ContextoImpostos& c, ConfiguracaoItem& g, ItemImposto& it, Rateio&) {
             c.cliente = false;
             c.finnfe = QStringLiteral("DEVOLUCAO");
             it.vprod = d("200.00");
             g.aliquotaInterna = d("18");
             g.tributaIpi = QStringLiteral("SIM");
             g.saidaAliqIpi = d("5");
         },
         [](const ItemImposto& it, const TotaisNf& t) {
             EXPECT_EQ(it.vipidevol, d("10.00"));
             EXPECT_EQ(it.i_vipi, d("0"));
             EXPECT_EQ(t.ipi, d("10.00"));
             EXPECT_EQ(it.vtottrib, d("0"));   // approximate taxes are for customers only
         }},
        {"ST retido da compra: base por unidade vezes a quantidade",
         [](ContextoImpostos&, ConfiguracaoItem& g, ItemImposto& it, Rateio&) {
             it.cst = QStringLiteral("60");
             it.qtrib = d("3");
             g.ultimaCompra = CompraAnterior {d("100.00"), d("18"), d("0"), d("0"), d("0"), d("10")};
         },
         [](const ItemImposto& it, const TotaisNf&) {
             EXPECT_EQ(it.vbcstret, d("30.00"));
             EXPECT_EQ(it.pst, d("18"));
             EXPECT_EQ(it.vicmsstret, d("5.40"));
         }},
        {"ST retido da compra pelas colunas de retido",
         [](ContextoImpostos&, ConfiguracaoItem& g, ItemImposto& it, Rateio&) {
             it.cst = QStringLiteral("500");
             it.qtrib = d("3");
             g.ultimaCompra = CompraAnterior {d("0"), d("0"), d("18"), d("50.00"), d("9.00"), d("10")};
         },
         [](const ItemImposto& it, const TotaisNf&) {
             EXPECT_EQ(it.vbcstret, d("15.00"));
             EXPECT_EQ(it.pst, d("18"));
             EXPECT_EQ(it.vicmsstret, d("2.70"));
         }},
        {"ST retido do movimento de estoque: a alíquota não vem do valor",
         [](ContextoImpostos&, ConfiguracaoItem& g, ItemImposto& it, Rateio&) {
             it.cst = QStringLiteral("60");
             it.qtrib = d("2");
             g.aliquotaInterna = d("18");
             g.primeiroMovimentoNF = MovimentoNF {d("36.00"), d("4")};
         },
         [](const ItemImposto& it, const TotaisNf&) {
             EXPECT_EQ(it.pst, d("18"));
             EXPECT_EQ(it.vicmsstret, d("18.00"));
             EXPECT_EQ(it.vbcstret, d("100.00"));
         }},
    };
    for (const CasoImposto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ContextoImpostos c = contexto();
        ConfiguracaoItem g = configuracao();
        ItemImposto it = item("1000.00");
        Rateio r;
        caso.prepara(c, g, it, r);
        TotaisNf t;
        t.produtos = it.vprod;
        QList<ItemImposto> itens {it};
        rateiaDespesas(r, t.produtos, itens);
        it = itens.first();
        QStringList avisos;
        calculaImpostosItem(c, g, it, t, avisos);
        caso.confere(it, t);
    }
}

TEST(ImpostosItem, TotaisDaDevolucaoSemDestaqueDeIpi)
{
    ContextoImpostos c = contexto();
    c.cliente = false;
    c.finnfe = QStringLiteral("DEVOLUCAO");
    TotaisNf t;
    t.produtos = d("200.00");
    t.ipi = d("10.00");
    const TotaisCabecalho h = totaisCabecalho(c, Rateio {}, t, QString());
    ASSERT_TRUE(h.vipidevol);
    EXPECT_EQ(*h.vipidevol, d("10.00"));
    EXPECT_FALSE(h.vipi);
    EXPECT_FALSE(h.vdesc);
    EXPECT_EQ(h.vnf, d("210.00"));
}

TEST(ImpostosItem, ItemDeOrigemNaoLocalizadoAvisaESegue)
{
    ContextoImpostos c = contexto();
    c.diferimento = QStringLiteral("SIM");
    ConfiguracaoItem g = configuracao();
    g.aliquotaInterna = d("18");
    g.origemEncontrada = false;
    ItemImposto it = item("100.00");
    it.cfop = QStringLiteral("5949");
    TotaisNf t;
    t.produtos = it.vprod;
    QStringList avisos;
    calculaImpostosItem(c, g, it, t, avisos);
    EXPECT_EQ(avisos, QStringList {QStringLiteral("Erro ao localizar item. Erro 1528")});
    EXPECT_EQ(it.vicms, d("18.00"));
}

TEST(ImpostosItem, AlertaDeAliquotaInvalidaNaoPara)
{
    ContextoImpostos c = contexto();
    ConfiguracaoItem g = configuracao();
    ItemImposto it = item("10.00");
    TotaisNf t;
    t.produtos = it.vprod;
    QStringList avisos;
    calculaImpostosItem(c, g, it, t, avisos);
    EXPECT_EQ(avisos, QStringList {QStringLiteral("Produto com aliquota de ICMS inválida: PARAFUSO")});

    // A code with no ICMS of its own has no rate to miss, whatever its operation says.
    for (const char* cst : {"40", "41", "60", "500"}) {
        ItemImposto semIcms = item("10.00");
        semIcms.cst = QString::fromLatin1(cst);
        QStringList nenhum;
        calculaImpostosItem(c, configuracao(), semIcms, t, nenhum);
        EXPECT_TRUE(nenhum.isEmpty()) << cst;
    }
}

// Shared before the taxes, on an NFC-e too: the last item takes the cents the sharing leaves.
TEST(ImpostosItem, FreteRateadoComSobraNoUltimo)
{
    struct Caso {
        const char* nome;
        Rateio rateio;
        QList<const char*> produtos;
        QList<const char*> esperado;   // freight/insurance/other of each item
    };
    const QList<Caso> casos = {
        {"10.00 sobre três itens iguais", {d("10.00"), d("0.05"), d("1.00")}, {"100.00", "100.00", "100.00"},
         {"3.33/0.02/0.33", "3.33/0.02/0.33", "3.34/0.01/0.34"}},
        {"12.00 sobre 10.00 e 20.00", {d("12.00"), Decimal(), Decimal()}, {"10.00", "20.00"}, {"4.00/0.00/0.00", "8.00/0.00/0.00"}},
        {"sem produtos, todo no último", {d("5.00"), Decimal(), Decimal()}, {"0", "0"}, {"0.00/0.00/0.00", "5.00/0.00/0.00"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QList<ItemImposto> itens;
        Decimal produtos;
        for (const char* p : caso.produtos) {
            itens << item(p);
            produtos = produtos + d(p);
        }
        rateiaDespesas(caso.rateio, produtos, itens);
        for (qsizetype i = 0; i < itens.size(); ++i) {
            const ItemImposto& it = itens.at(i);
            const QStringList esperado = QString::fromLatin1(caso.esperado.at(i)).split(QLatin1Char('/'));
            EXPECT_EQ(it.vfrete, Decimal::parse(esperado.at(0))) << i;
            EXPECT_EQ(it.vseg, Decimal::parse(esperado.at(1))) << i;
            EXPECT_EQ(it.voutro, Decimal::parse(esperado.at(2))) << i;
        }
    }
}

TEST(PrecoItem, DescontoDestacadoOuEmbutido)
{
    const PrecoItem destacado = precoItemCliente(d("9.00"), d("10.00"), d("10"), d("3"), true);
    EXPECT_EQ(destacado.vuncom, d("10.00"));
    EXPECT_EQ(destacado.vdesc, d("5.70"));
    EXPECT_EQ(destacado.vprod, d("30.00"));
    const PrecoItem embutido = precoItemCliente(d("9.00"), d("10.00"), d("10"), d("3"), false);
    EXPECT_EQ(embutido.vuncom, d("8.10"));
    EXPECT_EQ(embutido.vdesc, d("0"));
    EXPECT_EQ(embutido.vprod, d("24.30"));
}

TEST(PrecoItem, DescontoDoCabecalhoIgualASomaDosItens)
{
    // Three items whose unrounded discounts each end in half a cent.
    TotaisNf t;
    Decimal somaItens;
    for (int i = 0; i < 3; ++i) {
        const PrecoItem p = precoItemCliente(d("3.33"), d("3.34"), d("0.5"), d("3"), true);
        somaItens = somaItens + p.vdesc;
        t.desconto = t.desconto + p.vdesc.round(2, kiv::platform::RoundingMode::Abnt);
        t.produtos = t.produtos + p.vprod;
    }
    ContextoImpostos c = contexto();
    const TotaisCabecalho h = totaisCabecalho(c, Rateio {}, t, QStringLiteral("SIM"));
    ASSERT_TRUE(h.vdesc);
    EXPECT_EQ(*h.vdesc, somaItens);
    EXPECT_EQ(h.vnf, t.produtos - somaItens);
}

TEST(CstCfop, TabelaDeEscolha)
{
    struct Caso {
        const char* nome;
        bool nfce;
        const char* operacao;
        const char* cstProduto;
        const char* tipo;
        bool interestadual;
        const char* inscricao;
        const char* consumidorFinal;
        const char* substTributario;   // of the pair of states
        const char* saida12;
        const char* cst;               // expected
        const char* cfop;              // expected
    };
    const Caso casos[] = {
        {"NFC-e, CST 60", true, "5102", "60", "", false, "", "SIM", "SIM", "0", "60", "5405"},
        {"NFC-e, CSOSN 102", true, "5102", "102", "", false, "", "SIM", "SIM", "0", "102", "5102"},
        {"NFC-e, CSOSN 102 de produção própria", true, "5102", "102", "PRODUÇÃO PRÓPRIA", false, "", "SIM", "SIM", "0", "102", "5101"},
        {"NFC-e, CSOSN 101 vira 102", true, "5102", "101", "", false, "", "SIM", "SIM", "0", "102", "5102"},
        {"NF-e 6108 a isento", false, "6108", "00", "", true, "ISENTO", "NAO", "SIM", "0", "00", "6108"},
        {"NF-e 6108 a não contribuinte", false, "6108", "00", "", true, "NAO CONTRIBUINTE", "NAO", "SIM", "0", "00", "6108"},
        {"NF-e 6108 a contribuinte", false, "6108", "00", "", true, "123456789", "NAO", "SIM", "0", "00", "6102"},
        {"devolução 5202 de CST 60", false, "5202", "60", "", false, "123", "NAO", "SIM", "0", "60", "5411"},
        {"devolução 5202 de CST 00", false, "5202", "00", "", false, "123", "NAO", "SIM", "0", "00", "5202"},
        {"5949 fica", false, "5949", "00", "", false, "123", "NAO", "SIM", "0", "00", "5949"},
        {"5915 fica", false, "5915", "60", "", false, "123", "NAO", "SIM", "0", "60", "5915"},
        {"interestadual sem ST e sem margem: 60 vira 00", false, "6102", "60", "", true, "123", "NAO", "NAO", "0", "00", "6102"},
        {"interestadual sem ST e sem margem: 500 vira 102", false, "6102", "500", "", true, "123", "NAO", "NAO", "0", "102", "6102"},
        {"interestadual com margem: 60 fica e vai a 6404", false, "6102", "60", "", true, "123", "NAO", "NAO", "35", "60", "6404"},
        {"mesmo estado, 60", false, "5102", "60", "", false, "123", "NAO", "SIM", "0", "60", "5405"},
        {"mesmo estado, 60, combustível a revenda", false, "5102", "60", "COMBUSTÍVEL", false, "123", "NAO", "SIM", "0", "60", "5655"},
        {"mesmo estado, 60, combustível a consumidor", false, "5102", "60", "COMBUSTÍVEL", false, "123", "SIM", "SIM", "0", "60", "5656"},
        {"10 de produção própria", false, "5102", "10", "PRODUÇÃO PRÓPRIA", false, "123", "NAO", "SIM", "0", "10", "5401"},
        {"30 de revenda", false, "5102", "30", "", false, "123", "NAO", "SIM", "0", "30", "5403"},
        {"NFC-e, 10 de revenda", true, "5102", "10", "", false, "", "SIM", "SIM", "0", "10", "5405"},
        {"NFC-e, 30 de revenda", true, "5102", "30", "", false, "", "SIM", "SIM", "0", "30", "5405"},
        {"NFC-e, 70", true, "5102", "70", "", false, "", "SIM", "SIM", "0", "70", "5405"},
        {"NFC-e, CSOSN 201", true, "5102", "201", "", false, "", "SIM", "SIM", "0", "201", "5405"},
        {"NFC-e, 10 de combustível", true, "5102", "10", "COMBUSTÍVEL", false, "", "SIM", "SIM", "0", "10", "5656"},
        {"NFC-e, 10 de produção própria não tem CFOP de NFC-e", true, "5102", "10", "PRODUÇÃO PRÓPRIA", false, "", "SIM",
         "SIM", "0", "10", "5401"},
        {"NFC-e a cliente de outro estado fica dentro do estado", true, "5102", "60", "", true, "", "SIM", "SIM", "0", "60", "5405"},
        {"CST fora da tabela fica com a operação", false, "5102", "99", "", false, "123", "NAO", "SIM", "0", "99", "5102"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EntradaCst ec;
        ec.nfce = c.nfce;
        ec.interestadual = c.interestadual;
        ec.substTributario = QString::fromLatin1(c.substTributario);
        ec.aliquotaInterestadual = d("12");
        ec.saida12 = d(c.saida12);
        ec.consumidorFinal = QString::fromLatin1(c.consumidorFinal);
        const QString cst = ajustaCst(ec, QString::fromLatin1(c.cstProduto));
        EXPECT_EQ(cst, QString::fromLatin1(c.cst));
        EntradaCfop ef;
        ef.nfce = c.nfce;
        ef.operacao = QString::fromLatin1(c.operacao);
        ef.cstProduto = QString::fromLatin1(c.cstProduto);
        // The situation-code register knows these codes, not "99".
        ef.codigo = cst == QLatin1String("99") ? QString() : cst;
        ef.tipoProduto = QString::fromUtf8(c.tipo);
        ef.consumidorFinal = QString::fromLatin1(c.consumidorFinal);
        ef.interestadual = c.interestadual;
        ef.inscricaoDestino = QString::fromLatin1(c.inscricao);
        EXPECT_EQ(escolheCfop(ef), QString::fromLatin1(c.cfop));
        if (c.nfce) {
            EXPECT_EQ(recusaItemNfce(escolheCfop(ef), QStringLiteral("P1"), QStringLiteral("TAMPA")).isEmpty(),
                      QString::fromLatin1(c.cfop) != QLatin1String("5401"));
        }
    }
    EXPECT_EQ(recusaItemNfce(QStringLiteral("5401"), QStringLiteral("P1"), QStringLiteral("TAMPA")),
              QStringLiteral("O item P1 - TAMPA não pode sair em NFC-e: o CFOP 5401 não é aceito na NFC-e. Emita uma NF-e para ele."));
}

// The first digit says where the goods go, whatever the operation's; the rest is the operation's and the code's.
TEST(CstCfop, PrimeiroDigitoPeloDestino)
{
    struct Caso {
        const char* operacao;
        const char* codigo;
        bool interestadual;
        bool exterior;
        const char* cfop;
    };
    const Caso casos[] = {
        {"5102", "00", true, false, "6102"},  {"6102", "00", false, false, "5102"}, {"5102", "00", true, true, "7102"},
        {"5102", "60", true, false, "6404"},  {"6102", "60", false, false, "5405"}, {"5202", "00", true, false, "6202"},
        {"5949", "00", true, false, "6949"},  {"5102", "99", true, false, "6102"}, {"1202", "00", true, false, "2202"},
    };
    for (const Caso& c : casos) {
        EntradaCfop ef;
        ef.operacao = QString::fromLatin1(c.operacao);
        ef.codigo = QString::fromLatin1(c.codigo) == QLatin1String("99") ? QString() : QString::fromLatin1(c.codigo);
        ef.cstProduto = ef.codigo;
        ef.consumidorFinal = QStringLiteral("NAO");
        ef.interestadual = c.interestadual;
        ef.exterior = c.exterior;
        ef.inscricaoDestino = QStringLiteral("123");
        EXPECT_EQ(escolheCfop(ef), QString::fromLatin1(c.cfop)) << c.operacao << " " << c.codigo;
    }
}

TEST(CstCfop, CstForcadoNoCabecalhoPulaTudo)
{
    EntradaCst ec;
    ec.cstDiferenciado = QStringLiteral("41");
    ec.interestadual = true;
    ec.substTributario = QStringLiteral("NAO");
    EXPECT_EQ(ajustaCst(ec, QStringLiteral("41")), QStringLiteral("41"));
    EntradaCfop ef;
    ef.operacao = QStringLiteral("6102");
    ef.cstDiferenciado = QStringLiteral("41");
    ef.codigo = QStringLiteral("60");
    ef.interestadual = true;
    EXPECT_EQ(escolheCfop(ef), QStringLiteral("6102"));
}

TEST(Numeracao, SerieDoTextoDaNota)
{
    const std::pair<const char*, int> casos[] = {{"001", 1}, {" 2 ", 2}, {"", 1}, {"A", 1}, {"1A", 1}, {"999", 999}};
    for (const auto& [texto, serie] : casos)
        EXPECT_EQ(serieNumeracao(QString::fromLatin1(texto)), serie) << texto;
    EXPECT_EQ(serieNumeracao(QString()), 1);
}

TEST(Parcelas, PelaCondicaoDePagamento)
{
    const QDate base(2026, 3, 1);
    const auto a = calculaParcelas(57, d("1000.00"), base, 3, d("40"), 30, 30);
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0].vdup, d("400.00"));
    EXPECT_EQ(a[1].vdup, d("300.00"));
    EXPECT_EQ(a[2].vdup, d("300.00"));
    EXPECT_EQ(a[0].dvenc, base.addDays(30));
    EXPECT_EQ(a[1].dvenc, base.addDays(60));
    EXPECT_EQ(a[2].dvenc, base.addDays(90));
    EXPECT_EQ(a[0].ndup, QStringLiteral("57-1"));
    EXPECT_EQ(a[2].ndup, QStringLiteral("57-3"));

    const auto b = calculaParcelas(57, d("100.00"), base, 4, d("0"), 0, 30);
    ASSERT_EQ(b.size(), 4);
    EXPECT_EQ(b[0].vdup, d("0.00"));
    EXPECT_EQ(b[1].vdup, d("33.34"));
    EXPECT_EQ(b[2].vdup, d("33.33"));
    EXPECT_EQ(b[3].vdup, d("33.33"));

    const auto c = calculaParcelas(57, d("100.00"), base, 1, d("100"), 10, 0);
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].vdup, d("100.00"));
    EXPECT_TRUE(calculaParcelas(57, d("100.00"), base, 0, d("100"), 0, 0).isEmpty());
}

TEST(TraduzErroSefaz, PrimeiraRegraQueCasa)
{
    const std::pair<const char*, const char*> casos[] = {
        {"Erro 12002 ao conectar", "Falha na conexão com a sefaz verifique sua internet."},
        {"Connection Time Out", "A Sefaz não respondeu no tempo de espera da conexão."},
        {"12007 host", "Falha na conexão com a sefaz verifique sua internet."},
        {"12186 sem chave privada", "Falha ao assinar, verifique configurações de SSL."},
        {"canal 12175", "Falha ao assinar, verifique configurações de SSL."},
        {"Rejeição: Duplicidade de NF-e 12002", "Duplicidade de nota, incremente a numeração e tente re-emitir a NF."},
        {"Rejeição: outra", "Rejeição: outra"},
        {"DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !",
         "Nenhum certificado digital configurado nesta"
         " estação: cadastre-o em Extras > Configurações Locais, aba \"Certificados\"."},
    };
    for (const auto& [falha, esperado] : casos)
        EXPECT_EQ(traduz_erro_sefaz(QString::fromUtf8(falha)), QString::fromUtf8(esperado)) << falha;
}

TEST(FormaPagamento, PelaDescricaoDaModalidade)
{
    const std::tuple<const char*, const char*, bool> casos[] = {
        {"CARTAO CREDITO", "03", true}, {"CRÉDITO", "99", false}, {"BANRICOMPRAS", "04", false},
        {"CREDITO LOJA", "03", true},  {"PIX", "17", true},       {"DINHEIRO", "01", false},
        {"SEM PAGAMENTO", "90", false}, {"VALE REFEICAO", "11", false},
    };
    for (const auto& [descricao, codigo, naoIntegrado] : casos) {
        const FormaPagamento f = formaPagamentoDaDescricao(QString::fromUtf8(descricao));
        EXPECT_EQ(f.tPag, QString::fromLatin1(codigo)) << descricao;
        EXPECT_EQ(f.naoIntegrado, naoIntegrado) << descricao;
    }
}

TEST(Numeracao, CodigoNumericoAleatorioDeOitoDigitos)
{
    QSet<int> vistos;
    for (int i = 0; i < 20; ++i) {
        const int c = codigoNumericoAleatorio(12345678);
        EXPECT_GE(c, 10000000);
        EXPECT_LT(c, 100000000);
        EXPECT_NE(c, 12345678);
        vistos.insert(c);
    }
    EXPECT_GT(vistos.size(), 1);
}
