// The invoice builder, its checks, numbering, instalments and the NF-e document against a real
// PostgreSQL with the shipped structure.
#include "fiscal/nfe/document/TNFe.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "invoicing/CarregaNfe.h"
#include "invoicing/GeraNfSaida.h"
#include "invoicing/NumeracaoNf.h"
#include "invoicing/ValidaNfSaida.h"
#include "invoicing/telas/FaturamentoBalcao.h"
#include "platform/crypto/XmlSchemaValidator.h"
#include "platform/db/Connection.h"
#include "shell/testing/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ctime>
#include <thread>

using namespace kiv::invoicing;
using kiv::platform::db::Connection;
using kiv::shell::testing::BancoTeste;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

class AvisosGravados final : public AvisosFaturamento {
public:
    void alerta(const QString& titulo, const QString& m) override { vistos << titulo + QStringLiteral(": ") + m; }
    void mensagem(const QString& t) override { vistos << t; }
    QStringList vistos;
};

// Schema errors of an unsigned document: the signature the transmission adds is stood in for by a
// well-formed dummy, as the schema wants one.
QString errosDeEsquema(kiv::fiscal::nfe::TNFe& nfe)
{
    kiv::fiscal::nfe::TNFeXmlWriter w(nfe);
    w.TimeZoneConf.setModoDeteccao(kiv::fiscal::TTimeZoneModoDeteccao::tzPCN);
    w.GerarXml();
    QByteArray xml = w.Xml();
    if (!xml.contains("<infNFe"))
        return QStringLiteral("sem infNFe");
    xml.insert(xml.lastIndexOf("</NFe>"),
               "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
               "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
               "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
               "<Reference URI=\"#NFe0\"><Transforms>"
               "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
               "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
               "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
               "<DigestValue>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</DigestValue></Reference></SignedInfo>"
               "<SignatureValue>AAAA</SignatureValue><KeyInfo><X509Data><X509Certificate>AAAA</X509Certificate>"
               "</X509Data></KeyInfo></Signature>");
    static const kiv::platform::crypto::XmlSchemaValidator xsd(
        qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/schemas/nfe/PL_010_V1.30/nfe_v4.00.xsd"));
    const auto check = xsd.validate(xml);
    return check.valid ? QString() : check.message + QLatin1Char('\n') + QString::fromUtf8(xml);
}

class FaturamentoTest : public ::testing::Test {
public:
    void SetUp() override
    {
        b = std::make_unique<BancoTeste>(QStringLiteral("fatura"));
        b->sql("insert into empresa (razaosocial, fantasia, cnpj, inscest, endereco, numero, bairro, cidade, uf, cep,"
               " id_uf_ibge, id_municipio_ibge, regime_icms, regime_fed, telefone1, frete_compoe_nf, destaca_ipi_nota,"
               " nfe_inicial, nfce_inicial)"
               " values ('LOJA EXEMPLO LTDA', 'LOJA EXEMPLO', '11222333000181', '111111110110', 'RUA DAS FLORES', '100',"
               " 'CENTRO', 'SAO PAULO', 'SP', '01001000', '35', '3550308', '3', 'NORMAL', '1133334444', 'SIM', 'NAO', 0, 0);"
               "insert into usuarios (idusuario, nome) values (1, 'ANA');"
               "insert into marca (codigo, marca) values (1, 'ACME');"
               "insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN');"
               "insert into codsituacaotrib (codigo, descricao, icms, st) values ('00', 'TRIBUTADA', 'SIM', 'NAO'),"
               " ('60', 'ST ANTERIOR', 'NAO', 'NAO');"
               "insert into icminterno (codigo, descricao, aliquota) values (1, 'INTERNA 18', 18);"
               "insert into classificacao_fiscal (codigo, classificacao, descricao, cest, saida_cst_ipi, saida_cst_pis,"
               " saida_aliq_pis, saida_cst_cofins, saida_aliq_cofins, imposto_federal, imposto_estadual, imposto_municipal,"
               " imposto_importado) values (1, '73181500', 'PARAFUSOS', '1007800', '53', '01', 1.65, '01', 7.6, 13.45, 18, 0, 0);"
               "insert into movimentoestoque (codigo, descricao, tributaicm, tributaipi, trib_piscofins) values"
               " ('5102', 'VENDA DE MERCADORIA', 'SIM', 'NAO', 'SIM'), ('5405', 'VENDA COM ST', 'NAO', 'NAO', 'SIM');"
               "insert into produtos (id_produto, codigo_produto, descricao, ncm, tabela_sit_tributaria, tabela_icm,"
               " unidade_saida, gera_nf) values (10, 'P10', 'PARAFUSO SEXTAVADO', '73181500', '00', 1, 1, 'SIM'),"
               " (11, 'P11', 'PORCA', '73181500', '60', 1, 1, 'SIM'), (12, 'P12', 'ARRUELA', '99999999', '00', 1, 1, 'SIM');"
               "insert into estoque (codigo, codigo_marca, origem, tipo_produto, tributa_ipi, situ_trib_especial) values"
               " (10, 1, '0', 'REVENDA', 'NAO', 'NAO'), (11, 1, '0', 'REVENDA', 'NAO', 'NAO'), (12, 1, '0', 'REVENDA', 'NAO', 'NAO');"
               "insert into vendedores (codigo, nome) values (3, 'JOAO');"
               "insert into clientes (id_cliente, nome, tipo_cliente, cpf, endereco, numero, bairro, cidade, uf, cep,"
               " codigo_municipio_ibge, consumidor_final, dest_desc_nfe, subs_tributario, optante_simples, indicador_ie,"
               " inscricao, ativo) values (5, 'MARIA DA SILVA', 'FISICA', '52998224725', 'AVENIDA BRASIL', '2000', 'JARDIM',"
               " 'CAMPINAS', 'SP', '13010000', '3509502', 'NAO', 'SIM', 'NAO', 'NAO', 'NAO CONTRIBUINTE', 'ISENTO', 'SIM');"
               "insert into condicaopag (codigo, descricao, parcelas, percprimparc, diasprimparc, diasdemaisparc, ativo) values"
               " (4, '2X', 2, 50, 30, 30, 'SIM'), (1, 'A VISTA', 0, 100, 0, 0, 'SIM');"
               "insert into modalidadepag (codigo, descricao, ativo) values (1, 'DINHEIRO', 'SIM'), (2, 'A PRAZO', 'SIM');"
               "insert into pedidos (num_pedido, codigo_cliente, codigo_cond_pag, codigo_vendedor, valor_frete, perc_desconto)"
               " values (40, 5, 4, 3, 0, 0), (41, 5, 1, 3, 0, 0), (42, 5, 1, 3, 0, 0);"
               "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida,"
               " preco, preco_original) values (40, 1, 10, 1, 2, 0, 50, 50), (40, 2, 11, 1, 1, 0, 30, 30),"
               " (41, 1, 10, 1, 1, 0, 99.99, 99.99), (42, 1, 12, 1, 1, 0, 10, 10);"
               "insert into caixa (id_caixa, num_pedido, troco) values (7, 41, 0);"
               "insert into caixa_modalidades (id_caixa, valor, id_modalidade_pagamento) values (7, 100, 1);");
        conn = estacao();
    }

    std::unique_ptr<Connection> estacao() { return kiv::shell::testing::conexaoTeste(b->db); }

    // The NF-e header and item rows the invoice screen makes for order 40.
    int notaDoPedido40()
    {
        b->sql("insert into nf_saida (num_pedido, modelo, natop, finnfe, tipo_faturamento, id_condicao_pagamento,"
               " id_modalidade_pagamento, modfrete, vfrete, vseg, voutro, qvol, nvol, esp, data_duplicata, indpres)"
               " values (40, '55', '5102', 'NORMAL', 'CLIENTE', 4, 2, 'Frete por conta do remetente', 10, 0, 0, 1, '001/001',"
               " 'CAIXA', '2026-03-01', 'Operação presencial');"
               "insert into nf_saida_itens (id_nf_saida, id_produto, id_marca) select max(id_nf_saida), 10, 1 from nf_saida;"
               "insert into nf_saida_itens (id_nf_saida, id_produto, id_marca) select max(id_nf_saida), 11, 1 from nf_saida;");
        return b->value("select max(id_nf_saida) from nf_saida").toInt();
    }

    int gera(const char* pedido, const char* tipo)
    {
        PedidoFaturamento p;
        p.pedidos = {QString::fromLatin1(pedido)};
        p.tipo = QString::fromLatin1(tipo);
        p.tipoFaturamento = QStringLiteral("CLIENTE");
        p.idUsuario = 1;
        p.hoje = QDate(2026, 3, 1);
        return gera_nf_saida_pedido(*conn, p, ConfiguracaoFaturamento {}, EntradasTela {}, avisos);
    }

    QString valor(const QString& sql) { return b->value(sql.toUtf8().constData()); }

    std::unique_ptr<BancoTeste> b;
    std::unique_ptr<Connection> conn;
    AvisosGravados avisos;
};

TEST_F(FaturamentoTest, NotaDoPedidoComImpostosFreteEParcelas)
{
    const int id = notaDoPedido40();
    ASSERT_EQ(gera("40", "NFE"), id) << avisos.vistos.join(QLatin1Char('|')).toStdString();
    const auto item = [&](int produto, const char* coluna) {
        return valor(QStringLiteral("select %1 from nf_saida_itens where id_nf_saida = %2 and id_produto = %3")
                         .arg(QString::fromLatin1(coluna))
                         .arg(id)
                         .arg(produto));
    };
    EXPECT_EQ(item(10, "cfop"), QStringLiteral("5102"));
    EXPECT_EQ(item(11, "cfop"), QStringLiteral("5405"));
    EXPECT_EQ(item(10, "vprod"), QStringLiteral("100.00"));
    EXPECT_EQ(item(10, "vfrete"), QStringLiteral("7.69"));
    EXPECT_EQ(item(11, "vfrete"), QStringLiteral("2.31"));
    EXPECT_EQ(item(10, "vbc"), QStringLiteral("107.69"));
    EXPECT_EQ(item(10, "vicms"), QStringLiteral("19.38"));
    EXPECT_EQ(item(11, "vbc"), QStringLiteral("0.00"));         // CST 60 with a CFOP that does not charge ICMS
    EXPECT_EQ(item(10, "p_vpis"), QStringLiteral("1.33"));      // 1.65 % of 100.00 - 19.38
    EXPECT_EQ(item(10, "cest"), QStringLiteral("1007800"));
    EXPECT_EQ(item(10, "cean"), QStringLiteral("SEM GTIN"));
    EXPECT_EQ(item(10, "vtottrib"), QStringLiteral("31.45"));
    const auto cab = [&](const char* coluna) {
        return valor(QStringLiteral("select %1 from nf_saida where id_nf_saida = %2").arg(QString::fromLatin1(coluna)).arg(id));
    };
    EXPECT_EQ(cab("vprod"), QStringLiteral("130.00"));
    EXPECT_EQ(cab("vfrete"), QStringLiteral("10.00"));
    EXPECT_EQ(cab("vbc"), QStringLiteral("107.69"));
    EXPECT_EQ(cab("vicms"), QStringLiteral("19.38"));
    EXPECT_EQ(cab("vnf"), QStringLiteral("140.00"));
    EXPECT_EQ(cab("indpag"), QStringLiteral("1"));
    EXPECT_EQ(cab("indpres"), QStringLiteral("1"));
    EXPECT_EQ(cab("tpamb"), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) || ' ' || sum(valor) from nf_saida_modalidades where id_nf_saida = %1").arg(id)),
              QStringLiteral("1 140.00"));

    gera_faturas_nf_saida(*conn, id);
    EXPECT_EQ(valor(QStringLiteral("select string_agg(ndup || '=' || vdup || '@' || dvenc, ' ' order by dvenc) from nf_saida_faturas"
                                   " where id_nf_saida = %1").arg(id)),
              QStringLiteral("%1-1=70.00@2026-03-31 %1-2=70.00@2026-04-30").arg(id));

    // Built again, the same rows are completed: no second item or payment row.
    ASSERT_EQ(gera("40", "NFE"), id);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida_itens where id_nf_saida = %1").arg(id)), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida_modalidades where id_nf_saida = %1").arg(id)), QStringLiteral("1"));
}

TEST_F(FaturamentoTest, ItensRepetidosEDevolvidosDaNfe)
{
    b->sql("insert into pedidos (num_pedido, codigo_cliente, codigo_cond_pag, valor_frete, perc_desconto) values (44, 5, 1, 0, 0);"
           "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida, preco,"
           " preco_original) values (44, 1, 10, 1, 1, 0, 10, 10), (44, 2, 10, 1, 2, 0, 20, 20), (44, 3, 11, 1, 1, 1, 30, 30);"
           "insert into nf_saida (num_pedido, modelo, natop, finnfe, tipo_faturamento, id_condicao_pagamento, modfrete, vfrete,"
           " vseg, voutro) values (44, '55', '5102', 'NORMAL', 'CLIENTE', 1, 'Sem ocorrência de transporte', 0, 0, 0);"
           "insert into nf_saida_itens (id_nf_saida, id_produto, id_marca) select max(id_nf_saida), 10, 1 from nf_saida;"
           "insert into nf_saida_itens (id_nf_saida, id_produto, id_marca) select max(id_nf_saida), 10, 1 from nf_saida;");
    const int id = b->value("select max(id_nf_saida) from nf_saida").toInt();
    ASSERT_EQ(gera("44", "NFE"), id);
    EXPECT_TRUE(avisos.vistos.isEmpty()) << avisos.vistos.join(QLatin1Char('|')).toStdString();
    // Each order line fills its own row; the returned line gives none.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(id_produto || ':' || vprod, ' ' order by id_nf_saida_itens) from nf_saida_itens"
                                   " where id_nf_saida = %1").arg(id)),
              QStringLiteral("10:10.00 10:40.00"));
    EXPECT_EQ(valor(QStringLiteral("select indpag || ' ' || vnf from nf_saida where id_nf_saida = %1").arg(id)), QStringLiteral("0 50.00"));
}

TEST_F(FaturamentoTest, NfceDoCaixaEFalhasQueNaoDeixamNada)
{
    const int primeira = gera("41", "NFCE");
    ASSERT_GT(primeira, 0) << avisos.vistos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("select modelo || ' ' || natop || ' ' || indpag || ' ' || vnf from nf_saida where id_nf_saida = %1")
                        .arg(primeira)),
              QStringLiteral("65 5102 9 99.99"));
    // The cash entry paid 100.00 without change: the payment is brought to the invoice total.
    EXPECT_EQ(valor(QStringLiteral("select valor from nf_saida_modalidades where id_nf_saida = %1").arg(primeira)), QStringLiteral("99.99"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida_pedidos where id_nf_saida = %1 and num_pedido = 41").arg(primeira)),
              QStringLiteral("1"));
    const int segunda = gera("41", "NFCE");
    EXPECT_GT(segunda, primeira);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida_itens where id_nf_saida = %1").arg(primeira)), QStringLiteral("1"));

    // The cash entry also paid the labour, which the NFC-e does not carry: payments take the goods' share.
    b->sql("update empresa set id_produto_os = 13;"
           "insert into produtos (id_produto, codigo_produto, descricao, ncm, tabela_sit_tributaria, tabela_icm, unidade_saida,"
           " gera_nf) values (13, 'MO', 'MAO DE OBRA', '73181500', '00', 1, 1, 'NAO');"
           "insert into pedidos (num_pedido, codigo_cliente, codigo_cond_pag, valor_frete, perc_desconto) values (43, 5, 1, 0, 0);"
           "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida, preco,"
           " preco_original) values (43, 1, 10, 1, 1, 0, 150, 150), (43, 2, 13, 1, 1, 0, 50, 50);"
           "insert into caixa (id_caixa, num_pedido, troco) values (8, 43, 0);"
           "insert into caixa_modalidades (id_caixa, valor, id_modalidade_pagamento) values (8, 120, 1), (8, 80, 2);");
    const int comMaoDeObra = gera("43", "NFCE");
    ASSERT_GT(comMaoDeObra, 0);
    EXPECT_EQ(valor(QStringLiteral("select string_agg(valor::text, ' ' order by id_nf_saida_modalidade) from nf_saida_modalidades"
                                   " where id_nf_saida = %1").arg(comMaoDeObra)),
              QStringLiteral("90.00 60.00"));

    // Each payment row in cents, the last taking what is left: the rows less the change are the total exactly.
    struct Centavos {
        int pedido;
        const char* pagamentos;  // the cash entry's rows
        const char* troco;
        const char* esperado;
    };
    const Centavos centavos[] = {
        {46, "(%1, 10, 1), (%1, 10, 2), (%1, 10, 1)", "0", "6.67 6.67 6.66 troco 0.00"},
        {47, "(%1, 15, 1), (%1, 20, 2)", "5", "10.00 13.33 troco 3.33"},
    };
    for (const Centavos& c : centavos) {
        SCOPED_TRACE(c.pedido);
        const QByteArray dados = QStringLiteral("insert into pedidos (num_pedido, codigo_cliente, codigo_cond_pag, valor_frete, perc_desconto)"
                              " values (%1, 5, 1, 0, 0);"
                              "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade,"
                              " quantidade_devolvida, preco, preco_original) values (%1, 1, 10, 1, 1, 0, 20, 20),"
                              " (%1, 2, 13, 1, 1, 0, 10, 10);"
                              "insert into caixa (id_caixa, num_pedido, troco) values (%1, %1, %2);"
                              "insert into caixa_modalidades (id_caixa, valor, id_modalidade_pagamento) values ")
                                     .arg(c.pedido)
                                     .arg(QLatin1String(c.troco))
                                     .toUtf8()
               + QString::fromLatin1(c.pagamentos).arg(c.pedido).toUtf8() + ";";
        b->sql(dados.constData());
        const int id = gera(QByteArray::number(c.pedido).constData(), "NFCE");
        ASSERT_GT(id, 0) << avisos.vistos.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(valor(QStringLiteral("select vnf from nf_saida where id_nf_saida = %1").arg(id)), QStringLiteral("20.00"));
        EXPECT_EQ(valor(QStringLiteral("select string_agg(valor::text, ' ' order by id_nf_saida_modalidade) || ' troco '"
                                       " || (select troco from nf_saida where id_nf_saida = %1) from nf_saida_modalidades"
                                       " where id_nf_saida = %1").arg(id)),
                  QString::fromLatin1(c.esperado));
    }

    const QString antes = valor(QStringLiteral("select count(*) from nf_saida"));
    struct Caso {
        const char* nome;
        const char* pedido;
        const char* aviso;
    };
    const Caso casos[] = {
        {"pedido sem caixa", "40", "Alerta: Pedido não passou pelo caixa"},
        {"NCM sem cadastro", "42", "NCM não cadastrado no produto: P12"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        avisos.vistos.clear();
        EXPECT_EQ(gera(c.pedido, "NFCE"), 0);
        EXPECT_TRUE(avisos.vistos.contains(QString::fromUtf8(c.aviso))) << avisos.vistos.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida")), antes);
    }
}

TEST_F(FaturamentoTest, ChecagensAntesDaEmissao)
{
    notaDoPedido40();
    ASSERT_EQ(gera("40", "NFE"), b->value("select max(id_nf_saida) from nf_saida").toInt());
    {
        const ValidacaoNf v = valida_nf_saida(*conn, 40, QStringLiteral("NFE"), QStringLiteral("CLIENTE"));
        EXPECT_TRUE(v.ok) << v.mensagem().toStdString();
    }
    struct Caso {
        const char* quebra;   // run inside a transaction that is rolled back
        const char* linha;    // the line expected; empty: no line at all
    };
    const Caso casos[] = {
        {"update nf_saida set modfrete = 'Sem ocorrência de transporte', id_transportadora = 1",
         "Nota sem ocorrência de frete não pode ter transportadora."},
        {"update empresa set endereco = ' RUA '", "Endereço da empresa inválido."},
        {"update empresa set cidade = 'SP'", "Cidade da empresa inválida."},
        {"update empresa set bairro = 'CE'", "Bairro da empresa inválido: informe ao menos 3 letras."},
        {"update empresa set cep = '01001-000'", "CEP da empresa inválido."},
        {"update empresa set uf = 'S'", "UF da empresa inválido."},
        {"update empresa set inscest = '111111110111'", "IE da empresa inválida."},
        {"update empresa set inscest = 'NAO CONTRIBUINTE'", ""},
        {"update empresa set cnpj = '11222333000182'", "Campo CPF/ CNPJ da empresa inválido"},
        {"update empresa set id_uf_ibge = null", "Código da UF no IBGE da empresa inválido."},
        {"update empresa set id_municipio_ibge = null", "Código do município no IBGE da empresa inválido."},
        {"update empresa set regime_icms = '5'", "Regime do ICMS da empresa inválido."},
        {"update empresa set regime_icms = null", "Regime do ICMS da empresa inválido."},
        {"update clientes set nome = 'ANA'", "Nome do cliente inválido."},
        {"update clientes set endereco = 'RUA'", "Endereço do cliente inválido."},
        {"update clientes set bairro = 'JD'", "Bairro do cliente inválido: informe ao menos 3 letras no cadastro do cliente."},
        {"update clientes set cidade = 'BH'", "Cidade do cliente inválido."},
        {"update clientes set cep = '1301'", "CEP do cliente inválida."},
        {"update clientes set cpf = '52998224726'", "Campo CPF/ CNPJ do cliente inválido"},
        {"update clientes set codigo_municipio_ibge = null", "Código do município no IBGE do cliente inválido."},
        {"update clientes set subs_tributario = null", "Campo substituto tributátio do cliente inválido."},
        {"update clientes set dest_desc_nfe = null", "Campo destaca desconto do cliente inválido."},
        {"update clientes set optante_simples = null", "Campo optante do simples do cliente inválido."},
        {"update produtos set gera_nf = null where id_produto = 10", "Código do produto inválido do produtoPARAFUSO SEXTAVADOP10"},
        {"update produtos set tabela_icm = null where id_produto = 10", "Aliquota do ICMS inválida no produtoPARAFUSO SEXTAVADOP10"},
        {"update produtos set ncm = '11111111' where id_produto = 10", "NCM do produto inválido do produtoPARAFUSO SEXTAVADOP10"},
        {"update classificacao_fiscal set cest = null", "CEST do produto PORCAP11 inválido."},
        {"update produtos set unidade_saida = null where id_produto = 10", "Unidade do produto inválido.PARAFUSO SEXTAVADOP10"},
        {"update classificacao_fiscal set saida_cst_ipi = '00'", "CST do ipi na saida inválidoPORCAP11"},
        {"update classificacao_fiscal set saida_cst_pis = '10'", "CST do pis na saida inválidoPARAFUSO SEXTAVADOP10"},
        {"update classificacao_fiscal set saida_cst_cofins = null", "CST do cofins na saida inválidoPORCAP11"},
        {"update classificacao_fiscal set saida_cst_ipi = '00', saida_cst_pis = null; update empresa set regime_fed = 'SIMPLES'", ""},
        {"update estoque set origem = null where codigo = 10", "Origem do produto inválida.PARAFUSO SEXTAVADO"},
        {"update produtos set tabela_sit_tributaria = null where id_produto = 10", "CST do produto inválidaPARAFUSO SEXTAVADOP10"},
        {"delete from nf_saida_itens",
         "Essa nota precisa ter pelo menos 1 item, verifique se os itens não estão devolvidos ou se no cadastro de produto os itens "
         "não estão marcados para não aparecer na nota."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quebra);
        conn->startTransaction();
        conn->execSql(QString::fromUtf8(c.quebra));
        QString alerta;
        const ValidacaoNf v = valida_nf_saida(*conn, 40, QStringLiteral("NFE"), QStringLiteral("CLIENTE"), {},
                                              [&alerta](const QString& t, const QString& m) { alerta = t + QLatin1Char('|') + m; });
        conn->rollback();
        if (*c.linha == 0) {
            EXPECT_TRUE(v.ok) << v.mensagem().toStdString();
            EXPECT_TRUE(alerta.isEmpty());
            continue;
        }
        EXPECT_FALSE(v.ok);
        EXPECT_TRUE(v.linhas.contains(QString::fromUtf8(c.linha))) << v.mensagem().toStdString();
        EXPECT_EQ(alerta, QStringLiteral("Alerta|") + v.mensagem());
        EXPECT_TRUE(v.mensagem().endsWith(QStringLiteral("\r\n")));
    }
}

TEST_F(FaturamentoTest, ChecagensDeNfceSoComClienteIdentificado)
{
    const int id = gera("41", "NFCE");
    ASSERT_GT(id, 0);
    b->sql("update clientes set nome = 'ANA', cep = '1'");
    EXPECT_TRUE(valida_nf_saida(*conn, 41, QStringLiteral("NFCE"), QStringLiteral("CLIENTE")).ok);
    b->sql(QStringLiteral("update nf_saida set cpfcnpj = '52998224725' where id_nf_saida = %1").arg(id).toUtf8().constData());
    const ValidacaoNf v = valida_nf_saida(*conn, 41, QStringLiteral("NFCE"), QStringLiteral("CLIENTE"));
    EXPECT_EQ(v.linhas, (QStringList {QStringLiteral("Nome do cliente inválido."), QStringLiteral("CEP do cliente inválida.")}));
}

// One counter per model and series, started after the highest number the model used: numbers are never given
// twice, voided numbers stay out, and a number comes back only when it is given back.
TEST_F(FaturamentoTest, NumeracaoPorContador)
{
    b->sql("insert into nf_saida (id_nf_saida, modelo) values (901, '55'), (902, '65');"
           "insert into nf_saida_envios (id_nf_saida, status, nnf) values (901, 'AUTORIZADA', 101), (901, 'ERRO', 100),"
           " (901, 'AUTORIZADA', 99), (901, 'AUTORIZADA', 97), (901, 'AJUSTE', 96), (902, 'AUTORIZADA', 98);");
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 102);
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFCE")), 99);

    // Voided numbers ahead of the counter are stepped over.
    registraNumerosInutilizados(*conn, QStringLiteral("NFE"), 1, 102, 103);
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 104);

    // An invoice that already went out keeps its number; a new one takes the next, and keeps it.
    EXPECT_EQ(reservaNumeroNf(*conn, 901, QStringLiteral("NFE")), 101);
    b->sql("insert into nf_saida (id_nf_saida, modelo, serie) values (903, '55', '001'), (905, '55', '002')");
    EXPECT_EQ(reservaNumeroNf(*conn, 903, QStringLiteral("NFE")), 104);
    EXPECT_EQ(reservaNumeroNf(*conn, 903, QStringLiteral("NFE")), 104);
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 105);
    // Another series counts on its own.
    EXPECT_EQ(reservaNumeroNf(*conn, 905, QStringLiteral("NFE")), 1);
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE"), 2), 2);

    // A deleted invoice's number stays taken until it is given back, then it is the next one given out.
    b->sql("delete from nf_saida where id_nf_saida = 903; insert into nf_saida (id_nf_saida, modelo) values (904, '55')");
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 105);
    const struct {
        const char* nome;
        int numero;
        Liberacao esperada;
    } liberacoes[] = {
        {"a transmission row names it", 101, Liberacao::EmUso},
        {"voided", 102, Liberacao::Inutilizado},
        {"never given out", 500, Liberacao::NaoDado},
        {"its invoice is gone", 104, Liberacao::Liberado},
        {"given back already", 104, Liberacao::JaLivre},
    };
    for (const auto& l : liberacoes)
        EXPECT_EQ(liberaNumero(*conn, QStringLiteral("55"), 1, l.numero), l.esperada) << l.nome;
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 104);
    EXPECT_EQ(reservaNumeroNf(*conn, 904, QStringLiteral("NFE")), 104);
    EXPECT_EQ(liberaNumero(*conn, QStringLiteral("55"), 1, 104), Liberacao::EmUso) << "invoice 904 holds it now";
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 105);

    // A number taken in a transaction that is rolled back goes back to the counter.
    b->sql("insert into nf_saida (id_nf_saida, modelo) values (906, '55')");
    conn->startTransaction();
    EXPECT_EQ(reservaNumeroNf(*conn, 906, QStringLiteral("NFE")), 105);
    conn->rollback();
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 105);

    // The company's first number moves the counter forward, never back.
    b->sql("update empresa set nfe_inicial = 1000");
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 1001);
    EXPECT_EQ(reservaNumeroNf(*conn, 906, QStringLiteral("NFE")), 1001);
    b->sql("update empresa set nfe_inicial = 500");
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 1002);
}

TEST_F(FaturamentoTest, DuasEstacoesNumerandoAoMesmoTempo)
{
    b->sql("insert into nf_saida (id_nf_saida, modelo) select g, '55' from generate_series(1000, 1039) g");
    auto outra = estacao();
    QList<int> deUma, daOutra;
    const auto numera = [](Connection* c, int primeiro, QList<int>* numeros) {
        for (int id = primeiro; id < primeiro + 20; ++id)
            numeros->append(reservaNumeroNf(*c, id, QStringLiteral("NFE")));
    };
    std::thread a(numera, conn.get(), 1000, &deUma);
    std::thread bb(numera, outra.get(), 1020, &daOutra);
    a.join();
    bb.join();
    QSet<int> todos;
    for (int n : deUma + daOutra)
        todos.insert(n);
    EXPECT_EQ(todos.size(), 40);
    EXPECT_EQ(*std::min_element(todos.begin(), todos.end()), 1);
    EXPECT_EQ(*std::max_element(todos.begin(), todos.end()), 40);
}

TEST_F(FaturamentoTest, DocumentoDaNotaValidoNoEsquema)
{
    const int id = notaDoPedido40();
    ASSERT_EQ(gera("40", "NFE"), id);
    gera_faturas_nf_saida(*conn, id);
    b->sql("insert into clientes_contatos (id_cliente, nome, setor, email) values (5, 'MARIA', 'NFE', 'Maria@Exemplo.com.br');"
           "insert into nf_saida_pedidos (id_nf_saida, num_pedido) select max(id_nf_saida), 40 from nf_saida;");
    kiv::fiscal::nfe::TNFe nfe;
    const CargaNfe carga = carrega_nfe_nf_saida(*conn, id, ConfiguracaoFaturamento {}, nfe, avisos);
    ASSERT_TRUE(carga.carregada) << avisos.vistos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(carga.nNF, 1);
    EXPECT_EQ(nfe.Ide.nNF, 1);
    EXPECT_NE(nfe.Ide.cNF, id + 1);
    {
        // A number already sent keeps its send's code on a reload, so the access key stays the same.
        b->sql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, nnf, chave) values (%1, 1, "
                              "'43250311222333000181550010000000011876543210')").arg(id).toStdString().c_str());
        kiv::fiscal::nfe::TNFe outra;
        ASSERT_TRUE(carrega_nfe_nf_saida(*conn, id, ConfiguracaoFaturamento {}, outra, avisos).carregada);
        EXPECT_EQ(outra.Ide.nNF, 1);
        EXPECT_EQ(outra.Ide.cNF, 87654321);
    }
    EXPECT_EQ(nfe.Ide.natOp, QStringLiteral("VENDA DE MERCADORIA"));
    EXPECT_EQ(nfe.Dest.Email, QStringLiteral("maria@exemplo.com.br"));
    ASSERT_EQ(nfe.Det.size(), 2);
    EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CST, kiv::fiscal::TCSTIcms::cst00);
    ASSERT_EQ(nfe.Cobr.Dup.size(), 2);
    EXPECT_EQ(nfe.Cobr.Dup[0].nDup, QStringLiteral("001"));
    EXPECT_EQ(nfe.pag.size(), 1);
    EXPECT_TRUE(nfe.InfAdic.infCpl.startsWith(
        QStringLiteral(" Valor aproximado dos tributos: federais R$ 17,49 ,estaduais R$ 23,40 e municipais R$ 0,00 Fonte: IBPT. ")))
        << nfe.InfAdic.infCpl.toStdString();
    EXPECT_TRUE(nfe.InfAdic.infCpl.contains(QStringLiteral(" Vendedor: JOAO ")));
    EXPECT_TRUE(nfe.InfAdic.infCpl.contains(QStringLiteral(" REFERENTE AO(s) PEDIDO(s)  40")));
    EXPECT_TRUE(nfe.InfAdic.infCpl.contains(QStringLiteral("MERCADORIA DESTINADA A NAO CONTRIBUINTE")));

    // Loaded again, the invoice keeps its number.
    kiv::fiscal::nfe::TNFe denovo;
    EXPECT_EQ(carrega_nfe_nf_saida(*conn, id, ConfiguracaoFaturamento {}, denovo, avisos).nNF, 1);

    EXPECT_EQ(errosDeEsquema(nfe), QString());
}

// The invoice's instant is the server's when it is loaded to be sent, at the offset of the company's state: a row
// made the day before lends it no date, and a workstation whose clock reads two hours ahead or behind (its zone
// moved) none of its time or offset.
TEST_F(FaturamentoTest, DhEmiEOInstanteDoServidorNoFusoDoEstado)
{
    const int id = notaDoPedido40();
    ASSERT_EQ(gera("40", "NFE"), id);
    b->sql(QStringLiteral("update nf_saida set demi = current_date - 1 where id_nf_saida = %1").arg(id).toUtf8().constData());
    const struct {
        const char* uf;
        int cUF;
        int fuso;              // seconds from UTC
        const char* estacao;   // the workstation's zone
    } casos[] = {
        {"SP", 35, -3 * 3600, "<-01>1"},  // two hours ahead of the state's clock
        {"SP", 35, -3 * 3600, "<-05>5"},  // two hours behind
        {"AM", 13, -4 * 3600, "<-02>2"},
        {"AC", 12, -5 * 3600, "<-07>7"},
    };
    const QByteArray zona = qgetenv("TZ");
    const auto servidor = [this] {
        return b->value("select (extract(epoch from clock_timestamp()) * 1000)::bigint").toLongLong();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.estacao);
        const QString empresa = QStringLiteral("update empresa set uf = '%1', id_uf_ibge = '%2'").arg(QLatin1String(c.uf)).arg(c.cUF);
        b->sql(empresa.toUtf8().constData());
        qputenv("TZ", c.estacao);
        ::tzset();
        const qint64 antes = servidor();
        kiv::fiscal::nfe::TNFe nfe;
        const bool carregada = carrega_nfe_nf_saida(*conn, id, ConfiguracaoFaturamento {}, nfe, avisos).carregada;
        const qint64 depois = servidor();
        qputenv("TZ", zona);
        ::tzset();
        ASSERT_TRUE(carregada) << avisos.vistos.join(QLatin1Char('|')).toStdString();
        const QDateTime& dhEmi = nfe.Ide.dEmi;
        EXPECT_EQ(dhEmi.offsetFromUtc(), c.fuso);
        EXPECT_GE(dhEmi.toMSecsSinceEpoch(), antes);
        EXPECT_LE(dhEmi.toMSecsSinceEpoch(), depois);
        EXPECT_EQ(dhEmi.date(), QDateTime::fromMSecsSinceEpoch(depois, Qt::UTC).addSecs(c.fuso).date());
    }
}

TEST_F(FaturamentoTest, NfceDeClienteSemMunicipioNaoFicaMeioFeita)
{
    const int id = gera("41", "NFCE");
    ASSERT_GT(id, 0);
    b->sql("update clientes set codigo_municipio_ibge = null");
    b->sql(QStringLiteral("update nf_saida set cpfcnpj = '52998224725' where id_nf_saida = %1").arg(id).toUtf8().constData());
    kiv::fiscal::nfe::TNFe nfe;
    nfe.Ide.nNF = 77;
    const CargaNfe carga = carrega_nfe_nf_saida(*conn, id, ConfiguracaoFaturamento {}, nfe, avisos);
    EXPECT_FALSE(carga.carregada);
    EXPECT_TRUE(avisos.vistos.contains(QStringLiteral("Alerta: Código do município do IBGE inválido no cliente")));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida_numeracao")), QStringLiteral("0"));   // no number taken
    EXPECT_EQ(nfe.Ide.nNF, 77);   // the caller's record is left as it was
    EXPECT_EQ(carrega_nfe_nf_saida(*conn, 999999, ConfiguracaoFaturamento {}, nfe, avisos).carregada, false);
    EXPECT_TRUE(avisos.vistos.contains(QStringLiteral("Alerta: Número de nota não encontrado")));
}

TEST_F(FaturamentoTest, NfceComClienteIdentificadoValidaNoEsquema)
{
    b->sql("insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values (10, 1, '7891234567895')");
    const int id = gera("41", "NFCE");
    ASSERT_GT(id, 0);
    EXPECT_EQ(valor(QStringLiteral("select cean || ' ' || ceantrib from nf_saida_itens where id_nf_saida = %1").arg(id)),
              QStringLiteral("7891234567895 7891234567895"));
    b->sql(QStringLiteral("update nf_saida set cpfcnpj = '52998224725' where id_nf_saida = %1").arg(id).toUtf8().constData());
    kiv::fiscal::nfe::TNFe nfe;
    const CargaNfe carga = carrega_nfe_nf_saida(*conn, id, ConfiguracaoFaturamento {}, nfe, avisos);
    ASSERT_TRUE(carga.carregada);
    EXPECT_TRUE(carga.nfce);
    EXPECT_TRUE(carga.homologacao);
    EXPECT_EQ(nfe.Ide.modelo, 65);
    EXPECT_EQ(nfe.Dest.xNome, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(nfe.Dest.indIEDest, kiv::fiscal::TindIEDest::inNaoContribuinte);
    ASSERT_EQ(nfe.pag.size(), 1);
    EXPECT_EQ(nfe.pag[0].tPag, kiv::fiscal::nfe::TpcnFormaPagamento::fpDinheiro);
    EXPECT_TRUE(nfe.Cobr.Dup.isEmpty());
    EXPECT_EQ(errosDeEsquema(nfe), QString());
}

TEST_F(FaturamentoTest, DevolucaoAoFornecedor)
{
    b->sql("insert into fornecedores (codigo, razao_social, cgc, inscricao, endereco, numero, bairro, cidade, uf, cep,"
           " codigo_municipio_ibge, mva) values (8, 'DISTRIBUIDORA ABC LTDA', '11444777000161', 'ISENTO', 'RUA DO PORTO', '5',"
           " 'CENTRO', 'CAMPINAS', 'SP', '13010000', '3509502', 'NAO');"
           "insert into garantias (id_garantia, id_fornecedor, tipo) values (30, 8, 'DEVOLUÇÃO');"
           "insert into itens_garantia (id_garantia, sequencia, id_produto, codigo_marca, quantidade, preco, perc, chave) values"
           " (30, 1, 10, 1, 2, 40, 100, '35260311444777000161550010000012341000012340');"
           "insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec) values (10, 1, 8, 'ABC-10');"
           "insert into movimentoestoque (codigo, descricao, tributaicm, tributaipi, trib_piscofins) values"
           " ('5202', 'DEVOLUCAO DE COMPRA', 'SIM', 'NAO', 'NAO');"
           "insert into modalidadepag (codigo, descricao, ativo) values (3, 'SEM PAGAMENTO', 'SIM');"
           "insert into nf_saida (num_pedido_devolucao, modelo, natop, finnfe, tipo_faturamento, id_condicao_pagamento,"
           " id_modalidade_pagamento, modfrete, vfrete, vseg, voutro, qvol, esp) values (30, '55', '5202', 'DEVOLUCAO',"
           " 'FORNECEDOR', 1, 3, 'Sem ocorrência de transporte', 0, 0, 0, 1, 'CAIXA');"
           "insert into nf_saida_itens (id_nf_saida, id_produto, id_marca) select max(id_nf_saida), 10, 1 from nf_saida;");
    const int id = b->value("select max(id_nf_saida) from nf_saida").toInt();
    PedidoFaturamento p;
    p.pedidos = {QStringLiteral("30")};
    p.tipo = QStringLiteral("NFE");
    p.tipoFaturamento = QStringLiteral("FORNECEDOR");
    p.hoje = QDate(2026, 3, 1);
    ASSERT_EQ(gera_nf_saida_pedido(*conn, p, ConfiguracaoFaturamento {}, EntradasTela {}, avisos), id)
        << avisos.vistos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("select cfop || ' ' || pdevol || ' ' || vprod from nf_saida_itens where id_nf_saida = %1").arg(id)),
              QStringLiteral("5202 100.0000 80.00"));
    EXPECT_EQ(valor(QStringLiteral("select string_agg(chave, ',') from nf_saida_devolucao where id_nf_saida = %1").arg(id)),
              QStringLiteral("35260311444777000161550010000012341000012340"));
    EXPECT_EQ(valor(QStringLiteral("select vnf || ' ' || coalesce(vdesc::text, '-') from nf_saida where id_nf_saida = %1").arg(id)),
              QStringLiteral("80.00 -"));

    const QStringList chaves = {QStringLiteral("35260311444777000161550010000012341000012340")};
    EXPECT_TRUE(valida_nf_saida(*conn, 30, QStringLiteral("NFE"), QStringLiteral("FORNECEDOR"), chaves).ok);
    EXPECT_EQ(valida_nf_saida(*conn, 30, QStringLiteral("NFE"), QStringLiteral("FORNECEDOR")).linhas,
              QStringList {QStringLiteral("Devolução sem informação da chave da nota de compra.")});
    b->sql("update fornecedores set cgc = '11444777000162', razao_social = 'ABC'");
    EXPECT_EQ(valida_nf_saida(*conn, 30, QStringLiteral("NFE"), QStringLiteral("FORNECEDOR"), chaves).linhas,
              (QStringList {QStringLiteral("Nome do fornecedor inválido."), QStringLiteral("Campo CNPJ do fornecedor inválido")}));
    b->sql("update fornecedores set cgc = '11444777000161', razao_social = 'DISTRIBUIDORA ABC LTDA'");

    kiv::fiscal::nfe::TNFe nfe;
    ASSERT_TRUE(carrega_nfe_nf_saida(*conn, id, ConfiguracaoFaturamento {}, nfe, avisos).carregada);
    EXPECT_EQ(nfe.Ide.finNFe, kiv::fiscal::nfe::TpcnFinalidadeNFe::fnDevolucao);
    ASSERT_EQ(nfe.Ide.NFref.size(), 1);
    EXPECT_EQ(nfe.Ide.NFref[0].refNFe, QStringLiteral("35260311444777000161550010000012341000012340"));
    EXPECT_EQ(nfe.Dest.CNPJCPF, QStringLiteral("11444777000161"));
    EXPECT_EQ(nfe.Dest.indIEDest, kiv::fiscal::TindIEDest::inIsento);
    ASSERT_EQ(nfe.Det.size(), 1);
    EXPECT_EQ(nfe.Det[0].Prod.cProd, QStringLiteral("ABC-10"));
    EXPECT_TRUE(nfe.InfAdic.infCpl.contains(QStringLiteral(" REFERENTE A GARANTIA/ DEVOLUÇÃO: 30")));
    ASSERT_EQ(nfe.pag.size(), 1);
    EXPECT_EQ(nfe.pag[0].tPag, kiv::fiscal::nfe::TpcnFormaPagamento::fpSemPagamento);
    EXPECT_EQ(errosDeEsquema(nfe), QString());
}

TEST_F(FaturamentoTest, NoComponenteUmDocumentoComSeuArquivo)
{
    QTemporaryDir pasta;
    kiv::fiscal::nfe::TZUDaNFe componente;
    componente.Configuracoes().Arquivos().PathNFe = pasta.filePath(QStringLiteral("nfe"));
    componente.NotasFiscais().Add();   // a document left from an earlier issue

    const int nfe = notaDoPedido40();
    ASSERT_EQ(gera("40", "NFE"), nfe);
    ConfiguracaoFaturamento cfg;
    cfg.caminhoDfe = pasta.path() + QLatin1Char('/');
    const CargaNfe a = carregaNfeNoComponente(*conn, nfe, cfg, componente, avisos);
    ASSERT_TRUE(a.carregada);
    ASSERT_EQ(componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(componente.Configuracoes().WebServices().UF(), QStringLiteral("SP"));
    const QString chave = componente.NotasFiscais().Items(0).NumID();
    ASSERT_EQ(chave.size(), 44);
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("nfe/")) + chave + QStringLiteral("-nfe.xml")));

    const int nfce = gera("41", "NFCE");
    ASSERT_GT(nfce, 0);
    const CargaNfe b2 = carregaNfeNoComponente(*conn, nfce, cfg, componente, avisos);
    ASSERT_TRUE(b2.carregada);
    EXPECT_EQ(componente.Configuracoes().WebServices().Ambiente, kiv::fiscal::TZUDaTipoAmbiente::taHomologacao);
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("nfce/")) + componente.NotasFiscais().Items(0).NumID()
                              + QStringLiteral("-nfe.xml")));

    // One that cannot be filled leaves nothing to send; a missing invoice leaves the component alone.
    b->sql("update clientes set cep = null");
    b->sql(QStringLiteral("update nf_saida set cpfcnpj = '52998224725' where id_nf_saida = %1").arg(nfce).toUtf8().constData());
    EXPECT_FALSE(carregaNfeNoComponente(*conn, nfce, cfg, componente, avisos).carregada);
    EXPECT_EQ(componente.NotasFiscais().Count(), 0);
    componente.NotasFiscais().Add();
    EXPECT_FALSE(carregaNfeNoComponente(*conn, 999999, cfg, componente, avisos).encontrada);
    EXPECT_EQ(componente.NotasFiscais().Count(), 1);
}

TEST_F(FaturamentoTest, NaTransacaoDoChamadorSoDesfazOQueFez)
{
    conn->startTransaction();
    conn->execSql(QStringLiteral("update clientes set telefone1 = '1999' where id_cliente = 5"));
    EXPECT_EQ(gera("42", "NFCE"), 0);   // the NCM fails: only the build is undone
    ASSERT_TRUE(conn->inTransaction());
    EXPECT_EQ(conn->selectValue(QStringLiteral("select trim(telefone1) from clientes where id_cliente = 5")).toString(), QStringLiteral("1999"));
    const int id = gera("41", "NFCE");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(conn->inTransaction());
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida where id_nf_saida = %1").arg(id)), QStringLiteral("0"));   // not yet committed
    conn->commit();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida where id_nf_saida = %1").arg(id)), QStringLiteral("1"));
}

// What the sales counter sees: the members of its interface, each a step of the invoice's road.
TEST_F(FaturamentoTest, PelaInterfaceDoBalcao)
{
    using kiv::invoicing::telas::FaturamentoBalcao;
    using kiv::invoicing::telas::RoteiroNfe;
    kiv::fiscal::nfe::TZUDaNFe componente;
    QTemporaryDir pasta;
    // Every notice records whether a transaction was open while it was shown.
    struct AvisosNaTransacao final : AvisosFaturamento {
        Connection* conn = nullptr;
        QStringList vistos;
        void alerta(const QString&, const QString& m) override { mensagem(m); }
        void mensagem(const QString& t) override
        {
            vistos << t + (conn->inTransaction() ? QStringLiteral(" [open transaction]") : QString());
        }
    } vistos;
    vistos.conn = conn.get();
    FaturamentoBalcao::Ambiente amb;
    amb.idUsuario = [] { return 1; };
    amb.hoje = [] { return QDate(2026, 3, 1); };
    amb.telas = [] {
        EntradasTela t;
        t.presencaCaixa = 4;
        return t;
    };
    amb.configuracao = [&pasta] {
        ConfiguracaoFaturamento c;
        c.caminhoDfe = pasta.path() + QLatin1Char('/');
        c.serieNfce = QStringLiteral("002");
        return c;
    };
    amb.componente = &componente;
    QList<int> enviadas;
    amb.transmissao = [&enviadas](const RoteiroNfe::Envio& e) { enviadas << e.idNfSaida; };
    FaturamentoBalcao servico(*conn, amb, vistos);
    kiv::sales::FaturamentoPedidos& balcao = servico;

    // A refused build says why once its transaction has ended.
    EXPECT_EQ(balcao.geraNfSaidaPedido({QStringLiteral("42")}, QStringLiteral("NFCE"), QStringLiteral("CLIENTE"), {}), 0);
    ASSERT_FALSE(vistos.vistos.isEmpty());
    EXPECT_FALSE(vistos.vistos.join(QLatin1Char('|')).contains(QLatin1String("[open transaction]"))) << vistos.vistos.join(QLatin1Char('|')).toStdString();
    vistos.vistos.clear();

    const int id = balcao.geraNfSaidaPedido({QStringLiteral("41")}, QStringLiteral("NFCE"), QStringLiteral("CLIENTE"),
                                            QStringLiteral("52998224725"));
    ASSERT_GT(id, 0) << vistos.vistos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("select cpfcnpj || ' ' || indpres || ' ' || serie || ' ' || id_usuario from nf_saida"
                                   " where id_nf_saida = %1").arg(id)),
              QStringLiteral("52998224725 4 002 1"));
    const int nnf = balcao.carregaNfeNfSaida(id);
    EXPECT_EQ(nnf, 1);
    EXPECT_TRUE(servico.documentoCompleto());
    EXPECT_EQ(servico.documento().Dest.CNPJCPF, QStringLiteral("52998224725"));
    EXPECT_EQ(servico.documento().Ide.serie, 2);
    ASSERT_EQ(componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(componente.NotasFiscais().Items(0).NFe.Ide.cNF, servico.documento().Ide.cNF);
    balcao.registraEnvio(id, nnf);
    EXPECT_EQ(valor(QStringLiteral("select string_agg(nnf::text, ',') from nf_saida_envios where id_nf_saida = %1").arg(id)),
              QStringLiteral("1"));
    balcao.transmiteNfe();
    EXPECT_EQ(enviadas, QList<int> {id});
    b->sql(QStringLiteral("insert into contas_receber (id_nf_saida, valor, valor_pago) values (%1, 10, 0), (%1, 10, 10)")
               .arg(id)
               .toUtf8()
               .constData());
    EXPECT_EQ(balcao.titulosAbertos().size(), 1);

    // A document that cannot be filled is not sent.
    b->sql("update clientes set cep = null");
    EXPECT_EQ(balcao.carregaNfeNfSaida(id), 0);
    EXPECT_FALSE(servico.documentoCompleto());
    EXPECT_EQ(componente.NotasFiscais().Count(), 0);
    balcao.transmiteNfe();
    EXPECT_EQ(enviadas, QList<int> {id});
}

} // namespace
