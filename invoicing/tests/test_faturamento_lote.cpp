// The invoice builder reads its sources and writes its rows a whole invoice at a time: for orders that go
// through every tax rule, its rows, totals, payments and messages are those the builder that worked item by
// item gave on the same database.
#include "invoicing/GeraNfSaida.h"
#include "invoicing/tests/GeraNfSaidaPorItem.h"
#include "platform/db/Connection.h"
#include "shell/testing/BancoTeste.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace kiv::invoicing;
using kiv::platform::db::Connection;
using kiv::shell::testing::BancoTeste;

namespace {

class Avisos final : public AvisosFaturamento {
public:
    void alerta(const QString& titulo, const QString& m) override { vistos << titulo + QStringLiteral(": ") + m; }
    void mensagem(const QString& t) override { vistos << t; }
    QStringList vistos;
};

// A shop in SP with rules of every kind: taxed, with substitution, reduced base, exempt, Simples codes, IPI,
// PIS and COFINS, deferral, fuel; products with barcodes, purchases with retained ST and NF movements; an
// in-state and an interstate customer, a supplier with a warranty.
const char* const kLoja =
    "insert into empresa (razaosocial, fantasia, cnpj, inscest, endereco, numero, bairro, cidade, uf, cep, id_uf_ibge,"
    " id_municipio_ibge, regime_icms, regime_fed, telefone1, frete_compoe_nf, seguro_compoe, despesa_compoe_nf,"
    " destaca_ipi_nota, aliqicms, nfe_inicial, nfce_inicial)"
    " values ('LOJA EXEMPLO LTDA', 'LOJA EXEMPLO', '11222333000181', '111111110110', 'RUA DAS FLORES', '100', 'CENTRO',"
    " 'SAO PAULO', 'SP', '01001000', '35', '3550308', '3', 'NORMAL', '1133334444', 'SIM', 'SIM', 'NAO', 'SIM', 2.5, 0, 0);"
    "insert into usuarios (idusuario, nome) values (1, 'ANA');"
    "insert into marca (codigo, marca) values (1, 'ACME'), (2, 'BETA');"
    "insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN'), (2, 'LITRO', 'LT');"
    "insert into codsituacaotrib (codigo, descricao, icms, st) values ('00', 'TRIBUTADA', 'SIM', 'NAO'),"
    " ('10', 'COM ST', 'SIM', 'SIM'), ('20', 'REDUCAO', 'SIM', 'NAO'), ('40', 'ISENTA', 'NAO', 'NAO'),"
    " ('60', 'ST ANTERIOR', 'NAO', 'NAO'), ('500', 'SN ST', 'NAO', 'NAO'), ('102', 'SN', 'NAO', 'NAO'),"
    " ('51', 'DIFERIDA', 'SIM', 'NAO');"
    "insert into icminterno (codigo, descricao, aliquota, p_red_base, p_diferido, cst_diferido, mensagem_diferido)"
    " values (1, 'INTERNA 18', 18, 0, 0, null, null), (2, 'INTERNA 12', 12, 0, 0, null, null),"
    " (3, 'DIFERIDA', 18, 10, 33.33, '51', 'ICMS DIFERIDO CONFORME RICMS'), (4, 'ZERO', 0, 0, 0, null, null);"
    "insert into reducao (codigo, descricao, rd_sai_no_estado, rd_sai_fr_estado) values (1, 'RED', 33.33, 20);"
    // An older database whose repeated NCM (5 and 6) keeps the structure update from making its key.
    "drop index classificacao_fiscal_ncm_unico;"
    "insert into classificacao_fiscal (codigo, classificacao, descricao, cest, saida_cst_ipi, saida_aliq_ipi, saida_cst_pis,"
    " saida_aliq_pis, saida_cst_cofins, saida_aliq_cofins, imposto_federal, imposto_estadual, imposto_municipal,"
    " imposto_importado, diferimento) values"
    " (1, '73181500', 'PARAFUSOS', '1007800', '53', 0, '01', 1.65, '01', 7.6, 13.45, 18, 0, 0, 'NAO'),"
    " (2, '87083090', 'FREIOS', '0100100', '50', 5, '01', 1.65, '01', 7.6, 15.2, 12, 0, 3, 'SIM'),"
    " (3, '40111000', 'PNEUS', null, '99', 0, '04', 0, '04', 0, 10, 18, 1, 0, 'NAO'),"
    " (4, '27101932', 'OLEO', '0600500', '50', 10, '01', 2.1, '01', 9.65, 8, 25, 0, 0, 'NAO'),"
    " (5, '11111111', 'DUPLICADA A', null, '53', 0, '01', 0, '01', 0, 0, 0, 0, 0, 'NAO'),"
    " (6, '11111111', 'DUPLICADA B', null, '53', 0, '01', 0, '01', 0, 0, 0, 0, 0, 'NAO');"
    "insert into classificacao_fiscal_uf (classificacao_fiscal, uf, saida_original, saida_12, saida_7, saida_4) values"
    " (2, 'RJ', 40, 55.5, 60, 65), (4, 'RJ', 30, 44.1, 50, 52), (1, 'SP', 35, 0, 0, 0);"
    "insert into icmexterno (uforigem, ufdestino, substtributario, aliquota_interna) values ('SP', 'SP', 'SIM', 18),"
    " ('SP', 'RJ', 'SIM', 20);"
    "insert into icmexterno_origem (uforigem, ufdestino, origem, aliquota) values ('SP', 'RJ', '0', 12),"
    " ('SP', 'RJ', '1', 4), ('SP', 'SP', '0', 18), ('SP', 'RJ', '2', 7);"
    "insert into movimentoestoque (codigo, descricao, tributaicm, tributaipi, trib_piscofins, trib_icms_subs_trib) values"
    " ('5102', 'VENDA DE MERCADORIA', 'SIM', 'SIM', 'SIM', 'NORMAL'), ('5405', 'VENDA COM ST', 'NAO', 'NAO', 'SIM', 'NORMAL'),"
    " ('6102', 'VENDA FORA', 'SIM', 'SIM', 'SIM', 'NORMAL'), ('6404', 'VENDA FORA ST', 'SIM', 'NAO', 'SIM', 'NORMAL'),"
    " ('5202', 'DEVOLUCAO', 'SIM', 'SIM', 'NAO', 'SIMPLES'), ('5949', 'OUTRA', 'SIM', 'NAO', 'NAO', 'NAO'),"
    " ('5101', 'PRODUCAO', 'SIM', 'SIM', 'SIM', 'NORMAL'), ('5656', 'COMBUSTIVEL', 'NAO', 'NAO', 'SIM', 'NORMAL'),"
    " ('6656', 'COMBUSTIVEL FORA', 'NAO', 'NAO', 'SIM', 'NORMAL');"
    "insert into cclasstribs (cclasstrib, descricao, ibs, cbs, predibs, predcbs) values ('000001', 'INTEGRAL', 0.1, 0.9, 0, 0),"
    " ('200032', 'REDUZIDA', 0.1, 0.9, 60, 60);"
    "insert into produtos (id_produto, codigo_produto, descricao, ncm, tabela_sit_tributaria, tabela_icm, unidade_saida,"
    " gera_nf, tabela_red_base_calc, cclasstrib) values"
    " (10, 'P10', 'PARAFUSO SEXTAVADO', '73181500', '00', 1, 1, 'SIM', null, '000001'),"
    " (11, 'P11', 'PORCA', '73181500', '60', 1, 1, 'SIM', null, '000001'),"
    " (12, 'P12', 'ARRUELA SEM NCM', '99999999', '00', 1, 1, 'SIM', null, null),"
    " (13, 'P13', 'PASTILHA DE FREIO', '87083090', '10', 1, 1, 'SIM', null, '200032'),"
    " (14, 'P14', 'DISCO DE FREIO', '87083090', '20', 2, 1, 'SIM', 1, '000001'),"
    " (15, 'P15', 'PNEU ARO 14', '40111000', '40', 4, 1, 'SIM', null, null),"
    " (16, 'P16', 'OLEO DIESEL', '27101932', '60', 1, 2, 'SIM', null, '000001'),"
    " (17, 'P17', 'KIT REVISAO', '73181500', '500', 3, 1, 'SIM', null, null),"
    " (18, 'P18', 'BRINDE', '73181500', '00', 1, 1, 'NAO', null, null),"
    " (19, 'P19', 'TAMPA PRODUZIDA', '87083090', '102', 3, 1, 'SIM', null, null),"
    " (20, 'P20', 'DUPLICADA', '11111111', '00', 1, 1, 'SIM', null, null);"
    "insert into estoque (codigo, codigo_marca, origem, tipo_produto, tributa_ipi, situ_trib_especial) values"
    " (10, 1, '0', 'REVENDA', 'NAO', 'NAO'), (11, 1, '0', 'REVENDA', 'NAO', 'NAO'), (12, 1, '0', 'REVENDA', 'NAO', 'NAO'),"
    " (13, 1, '1', 'REVENDA', 'SIM', 'NAO'), (13, 2, '0', 'REVENDA', 'SIM', 'NAO'), (14, 1, '0', 'REVENDA', 'SIM', 'SIM'),"
    " (15, 1, '2', 'REVENDA', 'NAO', 'NAO'), (16, 1, '0', 'COMBUSTÍVEL', 'NAO', 'NAO'),"
    " (17, 1, '0', 'REVENDA', 'NAO', 'SIM'), (18, 1, '0', 'REVENDA', 'NAO', 'NAO'),"
    " (19, 1, '0', 'PRODUÇÃO PRÓPRIA', 'SIM', 'SIM'), (20, 1, '0', 'REVENDA', 'NAO', 'NAO');"
    "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values (10, 1, '7891234567895'),"
    " (13, 1, '7890000000017'), (13, 1, '7890000000024'), (14, 1, '1234567890123'), (16, 1, '789100031550');"
    "insert into nf_entrada (id_nf_entrada, data_emissao, status) values (1, '2026-01-10', 'FECHADA'), (2, '2026-02-10', 'FECHADA'),"
    " (3, null, 'FECHADA');"
    "insert into nf_entrada_itens (id_nf_entrada, id_produto, id_marca, cfop, qtrib, vbcst, picmsst, pst, vbcstret, vicmssret)"
    " values (1, 11, 1, '5405', 10, 150, 18, 0, 0, 0), (2, 11, 1, '5405', 4, 66.66, 18, 0, 0, 0),"
    " (2, 16, 1, '5656', 100, 0, 0, 18, 333.33, 59.99), (3, 17, 1, '5915', 1, 99, 18, 0, 0, 0),"
    " (1, 17, 1, '5405', 3, 0, 0, 0, 0, 0);"
    "insert into estoque_movimentacao (id_produto, codigo_marca, tipo_dcto, qtde, subst_tributaria) values"
    " (17, 1, 'NF', 3, 7.77), (15, 1, 'PE', 1, 1);"
    "insert into vendedores (codigo, nome) values (3, 'JOAO');"
    "insert into clientes (id_cliente, nome, tipo_cliente, cpf, cgc, endereco, numero, bairro, cidade, uf, cep,"
    " codigo_municipio_ibge, consumidor_final, dest_desc_nfe, subs_tributario, optante_simples, indicador_ie, inscricao,"
    " mva, ativo) values"
    " (5, 'MARIA DA SILVA', 'FISICA', '52998224725', null, 'AVENIDA BRASIL', '2000', 'JARDIM', 'CAMPINAS', 'SP', '13010000',"
    " '3509502', 'NAO', 'SIM', 'NAO', 'NAO', 'NAO CONTRIBUINTE', 'ISENTO', 'NAO', 'SIM'),"
    " (6, 'OFICINA RIO LTDA', 'JURIDICA', null, '99888777000100', 'RUA DO RIO', '10', 'CENTRO', 'RIO DE JANEIRO', 'RJ',"
    " '20010000', '3304557', 'NAO', 'NAO', 'SIM', 'NAO', 'CONTRIBUINTE', '12345678', 'SIM', 'SIM'),"
    " (7, 'CONSUMIDOR FINAL SP', 'FISICA', '11144477735', null, 'RUA A', '1', 'B', 'SANTOS', 'SP', '11010000', '3548500',"
    " 'SIM', 'SIM', 'NAO', 'NAO', 'NAO CONTRIBUINTE', 'ISENTO', 'NAO', 'SIM');"
    "insert into fornecedores (codigo, razao_social, cgc, inscricao, uf, mva) values (8, 'FORNECEDOR SA', '55444333000122',"
    " '998877665544', 'SP', 'SIM');"
    "insert into condicaopag (codigo, descricao, parcelas, percprimparc, diasprimparc, diasdemaisparc, ativo) values"
    " (4, '2X', 2, 50, 30, 30, 'SIM'), (1, 'A VISTA', 0, 100, 0, 0, 'SIM');"
    "insert into modalidadepag (codigo, descricao, ativo) values (1, 'DINHEIRO', 'SIM'), (2, 'A PRAZO', 'SIM');"
    "insert into transportadoras (codigo, cgc) values (1, '11222333000181');";

// An order of every rule: skipped items (no invoice, all returned), a product twice, discounts, additional texts.
QString pedido(int numero, int cliente, const char* frete)
{
    return QStringLiteral(
               "insert into pedidos (num_pedido, codigo_cliente, codigo_cond_pag, codigo_vendedor, valor_frete, perc_desconto)"
               " values (%1, %2, 4, 3, %3, 2.5);"
               "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida,"
               " preco, preco_original, inf_adicionais) values"
               " (%1, 1, 10, 1, 3, 0, 33.33, 35, 'LOTE 7'), (%1, 2, 11, 1, 2.5, 0.5, 12.1, 12.1, null),"
               " (%1, 3, 13, 1, 1, 0, 89.9, 99.9, ' COR PRETA '), (%1, 4, 13, 2, 2, 0, 91, 91, null),"
               " (%1, 5, 14, 1, 4, 0, 150.55, 150.55, null), (%1, 6, 15, 1, 1, 0, 420, 400, null),"
               " (%1, 7, 16, 1, 37.5, 0, 5.789, 5.789, null), (%1, 8, 17, 1, 1, 0, 250, 250, null),"
               " (%1, 9, 18, 1, 1, 0, 0.01, 0.01, null), (%1, 10, 10, 1, 1, 1, 33.33, 35, null),"
               " (%1, 11, 19, 1, 7, 0, 3.33, 3.33, null), (%1, 12, 10, 1, 2, 0, 34, 35, 'OUTRO LOTE');")
        .arg(numero)
        .arg(cliente)
        .arg(QString::fromLatin1(frete));
}

struct Cenario {
    const char* nome;
    QString preparo;                 // statements run on both databases before the build
    QStringList pedidos;
    const char* tipo = "NFE";
    const char* faturamento = "CLIENTE";
    bool reforma = false;
    EntradasTela telas;
    bool grava = true;               // the build saves an invoice
};

class FaturamentoEmLote : public ::testing::Test {
protected:
    struct Lado {
        std::unique_ptr<BancoTeste> banco;
        std::unique_ptr<Connection> conn;
        Avisos avisos;
        int id = 0;
    };

    void prepara(Lado& l, const QString& preparo)
    {
        l.banco = std::make_unique<BancoTeste>(QStringLiteral("lote"));
        l.banco->sql(kLoja);
        l.banco->sql(preparo.toUtf8().constData());
        l.conn = kiv::shell::testing::conexaoTeste(l.banco->db);
    }

    // Every row the build writes, as JSON text in key order (the clock's columns left out).
    static QString linhas(BancoTeste& b)
    {
        const char* const tabelas[][2] = {{"nf_saida", "id_nf_saida"}, {"nf_saida_itens", "id_nf_saida_itens"},
                                          {"nf_saida_modalidades", "id_nf_saida_modalidade"},
                                          {"nf_saida_pedidos", "id_nf_saida, num_pedido"},
                                          {"nf_saida_devolucao", "id_nf_saida_devolucao"}};
        QString tudo;
        for (const auto& t : tabelas)
            tudo += QString::fromLatin1(t[0]) + QLatin1Char('\n')
                  + b.value(QStringLiteral("select coalesce(string_agg((to_jsonb(t) - 'hsaient' - 'data_hora')::text, E'\\n'"
                                           " order by %2), '') from %1 t")
                                .arg(QString::fromLatin1(t[0]), QString::fromLatin1(t[1]))
                                .toUtf8()
                                .constData())
                  + QLatin1Char('\n');
        return tudo;
    }

    void compara(const Cenario& c)
    {
        SCOPED_TRACE(c.nome);
        Lado antes, agora;
        prepara(antes, c.preparo);
        prepara(agora, c.preparo);
        PedidoFaturamento p;
        p.pedidos = c.pedidos;
        p.tipo = QString::fromLatin1(c.tipo);
        p.tipoFaturamento = QString::fromLatin1(c.faturamento);
        p.documento = QStringLiteral("52998224725");
        p.idUsuario = 1;
        p.hoje = QDate(2026, 3, 1);
        ConfiguracaoFaturamento cfg;
        cfg.reforma = c.reforma;
        cfg.serieNfce = QStringLiteral("002");
        cfg.aliquotaDiferimentoFixa = kiv::platform::Decimal(12);
        antes.id = kiv::invoicing::testing::gera_nf_saida_pedido_por_item(*antes.conn, p, cfg, c.telas, antes.avisos);
        agora.id = gera_nf_saida_pedido(*agora.conn, p, cfg, c.telas, agora.avisos);
        EXPECT_EQ(agora.id, antes.id);
        EXPECT_EQ(antes.id > 0, c.grava) << antes.avisos.vistos.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(agora.avisos.vistos.join(QLatin1Char('\n')).toStdString(),
                  antes.avisos.vistos.join(QLatin1Char('\n')).toStdString());
        const QString esperado = linhas(*antes.banco);
        EXPECT_EQ(linhas(*agora.banco).toStdString(), esperado.toStdString());
        if (antes.id > 0)
            EXPECT_TRUE(esperado.contains(QLatin1String("\"vicms\""))) << "the builds wrote item rows";
    }
};

TEST_F(FaturamentoEmLote, RowsAsTheItemByItemBuildWroteThem)
{
    // The invoice screen's NF-e header with item rows made beforehand: some taken by the order's items, one
    // left over (its product is not on the order), a product the order has twice with one row only.
    const QString telaNfe = QStringLiteral(
        "insert into nf_saida (id_nf_saida, num_pedido, modelo, natop, finnfe, tipo_faturamento, id_condicao_pagamento,"
        " id_modalidade_pagamento, modfrete, vfrete, vseg, voutro, data_duplicata, indpres, cst_diferenciado, diferimento)"
        " values (500, %1, '55', '%2', 'NORMAL', 'CLIENTE', 4, 2, 'Frete por conta do remetente', 17.77, 3.33, 1.11,"
        " '2026-03-01', 'Operação presencial', %3, %4);"
        "insert into nf_saida_itens (id_nf_saida, id_produto, id_marca, vbc, predbc, pmvast) values"
        " (500, 13, 2, 999, 0, 0), (500, 10, 1, 1, 0, 0), (500, 16, 1, 0, 0, 0), (500, 15, 1, 5, 10, 0),"
        " (500, 99, 1, 7, 0, 0);"
        "select setval('nf_saida_id_nf_saida_seq', 600); select setval('nf_saida_itens_id_nf_saida_itens_seq', 700);");
    const Cenario casos[] = {
        {"NF-e to a customer in the state, screen rows claimed and one left over",
         pedido(40, 5, "0") + telaNfe.arg(40).arg(QStringLiteral("5102")).arg(QStringLiteral("null"), QStringLiteral("null")),
         {QStringLiteral("40")}},
        {"NF-e to a contributor in another state under substitution, with an MVA",
         pedido(41, 6, "0") + telaNfe.arg(41).arg(QStringLiteral("6102")).arg(QStringLiteral("null"), QStringLiteral("null")),
         {QStringLiteral("41")}},
        {"NF-e to a final consumer, the header forcing CST 41",
         pedido(42, 7, "0") + telaNfe.arg(42).arg(QStringLiteral("5102")).arg(QStringLiteral("'41'"), QStringLiteral("null")),
         {QStringLiteral("42")}},
        {"NF-e under deferral with the tax reform's columns",
         pedido(43, 5, "0") + telaNfe.arg(43).arg(QStringLiteral("5202")).arg(QStringLiteral("null"), QStringLiteral("'SIM'")),
         {QStringLiteral("43")}, "NFE", "CLIENTE", true},
        {"NF-e of two orders, the header made by the build",
         pedido(44, 5, "0") + pedido(45, 5, "0") + QStringLiteral("select setval('nf_saida_itens_id_nf_saida_itens_seq', 900);"),
         {QStringLiteral("44"), QStringLiteral("45")}},
        {"NFC-e at the cash desk with freight and the labour share",
         pedido(46, 5, "12.5")
             + QStringLiteral("update empresa set id_produto_os = 19;"
                              "insert into caixa (id_caixa, num_pedido, troco) values (7, 46, 3.5);"
                              "insert into caixa_modalidades (id_caixa, valor, id_modalidade_pagamento, tef_nsu) values"
                              " (7, 800, 1, null), (7, 1000.57, 2, '123456');"),
         {QStringLiteral("46")}, "NFCE", "CLIENTE", false, EntradasTela {3, std::nullopt, std::nullopt, std::nullopt}},
        {"return to a supplier, keys repeated out of order",
         QStringLiteral("insert into garantias (id_garantia, id_fornecedor) values (30, 8);"
                        "insert into itens_garantia (id_garantia, id_produto, codigo_marca, sequencia, quantidade, preco, perc,"
                        " chave) values (30, 13, 1, 1, 2, 80.5, 100, 'K1'), (30, 14, 1, 2, 1, 99, 0, 'K1'),"
                        " (30, 16, 1, 3, 10, 4.1, 50, 'K2'), (30, 10, 1, 4, 5, 1.99, 100, 'K1');"
                        "insert into nf_saida (id_nf_saida, num_pedido_devolucao, modelo, natop, finnfe, tipo_faturamento,"
                        " vfrete) values (500, 30, '55', '5202', 'DEVOLUCAO', 'FORNECEDOR', 9.99);"),
         {QStringLiteral("30")}, "NFE", "FORNECEDOR"},
        {"an NCM not registered stops the build at its item",
         pedido(47, 5, "0") + QStringLiteral("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca,"
                                             " quantidade, quantidade_devolvida, preco, preco_original) values"
                                             " (47, 13, 12, 1, 1, 0, 1, 1), (47, 14, 20, 1, 1, 0, 1, 1);"),
         {QStringLiteral("47")}, "NFE", "CLIENTE", false, {}, false},
        {"an NCM registered twice stops the build",
         pedido(48, 5, "0") + QStringLiteral("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca,"
                                             " quantidade, quantidade_devolvida, preco, preco_original) values"
                                             " (48, 13, 20, 1, 1, 0, 1, 1);"),
         {QStringLiteral("48")}, "NFE", "CLIENTE", false, {}, false},
    };
    for (const Cenario& c : casos)
        compara(c);
}

} // namespace
