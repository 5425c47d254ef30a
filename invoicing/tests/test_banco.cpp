// The invoice builder, its checks, numbering, instalments and the NF-e document against a real
// PostgreSQL with the shipped structure.
#include "fiscal/nfe/document/TNFe.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "invoicing/CarregaNfe.h"
#include "invoicing/CstCfop.h"
#include "invoicing/GeraNfSaida.h"
#include "invoicing/Linhas.h"
#include "invoicing/NumeracaoNf.h"
#include "invoicing/ValidaNfSaida.h"
#include "invoicing/telas/FaturamentoBalcao.h"
#include "platform/crypto/XmlSchemaValidator.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/testing/PgFaultProxy.h"
#include "platform/testing/PgTestServer.h"
#include "sales/caixa/RegistroCaixa.h"
#include "shell/RelogioEmpresa.h"
#include "shell/testing/RelogioEstacao.h"
#include "shell/testing/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <ctime>
#include <thread>

using namespace kiv::invoicing;
using kiv::platform::db::Connection;
using kiv::shell::testing::BancoTeste;

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload has to sit in the
// namespace QString lives in, which these macros open when Qt was built with one. With it a failed
// comparison shows both texts in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Stands in for the screen's message boxes: the builder and the loader report through this
// interface, and the tests read afterwards what was said, in order. An alert is kept with its
// title in front, so title "Alerta" and text "Pedido não passou pelo caixa" give "Alerta: Pedido
// não passou pelo caixa"; a plain message is kept as it came.
class AvisosGravados final : public AvisosFaturamento {
public:
    void alerta(const QString& titulo, const QString& m) override { vistos << titulo + QStringLiteral(": ") + m; }
    void mensagem(const QString& t) override { vistos << t; }
    // Grows through the whole test. A test that checks for one case's notice clears it first,
    // otherwise a notice from an earlier step could satisfy the check.
    QStringList vistos;
};

// Writes the loaded record as XML through the production writer. The tests use it to check the
// document against the schema and to read the figures back as they are written, after the writer's
// own rounding and choice of groups.
QByteArray xmlDaNota(kiv::fiscal::nfe::TNFe& nfe)
{
    kiv::fiscal::nfe::TNFeXmlWriter w(nfe);
    // The time zone mode is set before GerarXml, because that call writes the document and Xml()
    // just hands over the result.
    w.TimeZoneConf.setModoDeteccao(kiv::fiscal::TTimeZoneModoDeteccao::tzPCN);
    w.GerarXml();
    return w.Xml();
}

// Schema errors of an unsigned document: the signature the transmission adds is stood in for by a
// well-formed dummy, as the schema wants one.
QString errosDeEsquema(kiv::fiscal::nfe::TNFe& nfe)
{
    QByteArray xml = xmlDaNota(nfe);
    // A document the writer left without its main element is reported in words. The callers
    // compare the result with an empty text, so this fails them with a readable reason rather than
    // a long list of schema errors.
    if (!xml.contains("<infNFe"))
        return QStringLiteral("sem infNFe");
    // The dummy goes right before the last closing tag, since the schema wants the signature after
    // infNFe. Its values have the form of real ones and nothing more: the schema checks structure
    // and types, not whether a digest or a signature matches the content.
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
    // Static, so the schema is loaded once, on the first call, and shared by the later ones. The
    // path is built from KIV_SOURCE_DIR at that moment, so the variable has to be set before the
    // first document is checked.
    static const kiv::platform::crypto::XmlSchemaValidator xsd(
        qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/schemas/nfe/PL_010_V1.30/nfe_v4.00.xsd"));
    const auto check = xsd.validate(xml);
    // Empty means valid. Otherwise the validator's message is followed by the whole document, so
    // the failed comparison prints the error together with the XML it speaks of.
    return check.valid ? QString() : check.message + QLatin1Char('\n') + QString::fromUtf8(xml);
}

// Gives each test a database of its own with a small shop in it and two ways into it. The member b
// plays the outside observer, which prepares rows and reads results, while conn is the session the
// code under test works on. As they are separate sessions, what a test reads through b is what
// conn has committed.
class FaturamentoTest : public ::testing::Test {
public:
    // Three orders lead the builder down different roads. Order 40 has two items and no cash
    // entry, which suits an NF-e and makes an NFC-e be refused. Order 41 was paid at the cash
    // desk, so an NFC-e can be made. Order 42 sells a product whose NCM, 99999999, is not among
    // the fiscal classifications.
    void SetUp() override
    {
        b = std::make_unique<BancoTeste>(QStringLiteral("fatura"));
        // The expected figures of the tests rest on these rows: ICMS at 18 %, PIS at 1.65 %,
        // freight that enters the invoice total, and product 11 under code 60, whose tax was
        // withheld earlier. Changing a rate or a price here changes amounts asserted far below.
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
        // Opened after the rows are in, so the session under test starts on a shop that is
        // complete.
        conn = estacao();
    }

    // Each call opens one more session on the same database, which serves as a second workstation
    // in the concurrency test and as a freshly opened session in the time zone test.
    std::unique_ptr<Connection> estacao() { return kiv::shell::testing::conexaoTeste(b->db); }

    // The NF-e header and item rows the invoice screen makes for order 40.
    int notaDoPedido40()
    {
        // Only what a user chooses is filled in: the item rows name a product and a brand, and the
        // amounts, the CFOP and the NCM are left for the builder. The freight of 10 and the date
        // 2026-03-01 feed the apportionment and the due dates checked later.
        b->sql("insert into nf_saida (num_pedido, modelo, natop, finnfe, tipo_faturamento, id_condicao_pagamento,"
               " id_modalidade_pagamento, modfrete, vfrete, vseg, voutro, qvol, nvol, esp, data_duplicata, indpres)"
               " values (40, '55', '5102', 'NORMAL', 'CLIENTE', 4, 2, 'Frete por conta do remetente', 10, 0, 0, 1, '001/001',"
               " 'CAIXA', '2026-03-01', 'Operação presencial');"
               "insert into nf_saida_itens (id_nf_saida, id_produto, id_marca) select max(id_nf_saida), 10, 1 from nf_saida;"
               "insert into nf_saida_itens (id_nf_saida, id_produto, id_marca) select max(id_nf_saida), 11, 1 from nf_saida;");
        // The highest id is the row just inserted, as nothing else makes invoices between the two
        // statements. The item inserts above rely on the same thing to find their header.
        return b->value("select max(id_nf_saida) from nf_saida").toInt();
    }

    // Runs the builder on conn for one order with a fixed day and user and with default settings,
    // so the results don't depend on the date of the run. It returns the invoice's id, or 0 when
    // the build was refused, in which case the reason is in avisos.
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

    // Reads through b and not through conn, so it shows committed rows. Rows that conn wrote in a
    // transaction still open are invisible here, which the test of the caller's transaction makes
    // use of.
    QString valor(const QString& sql) { return b->value(sql.toUtf8().constData()); }

    std::unique_ptr<BancoTeste> b;
    std::unique_ptr<Connection> conn;
    AvisosGravados avisos;
};

// The invoicing rows read by the database layer's rule: a repeated name keeps the last column, a null is an
// empty text; names are looked up in any case.
TEST(LinhasDaNota, NomeRepetidoENulo)
{
    BancoTeste b(QStringLiteral("linhas"));
    // Columns a and d come twice with different values. In the first row d is 5 and then null, so
    // the rule that the last column wins has to give null, not the 5 that came first; in the
    // second row a goes from null to 4 and d from null to 6.
    const QList<Linha> ls = linhas(b.admin(), QStringLiteral("select 1 as a, null::int as b, 2 as a, 'X' as c, 5 as d, null::int as d"
                                                             " union all select null, 3, 4, null, null, 6"));
    ASSERT_EQ(ls.size(), 2);
    struct Caso { int linha; const char* coluna; const char* texto; bool vazio; };
    // The capital C and D check the lookup in any case against columns named in lower case. A
    // column that is not in the query, "ausente", reads like a null one: empty text, and vazio
    // true.
    const Caso casos[] = {
        {0, "a", "2", false}, {0, "b", "", true}, {0, "C", "X", false}, {0, "d", "", true}, {0, "ausente", "", true},
        {1, "a", "4", false}, {1, "b", "3", false}, {1, "c", "", true}, {1, "D", "6", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.linha) + c.coluna);
        const Linha& l = ls.at(c.linha);
        EXPECT_EQ(l.bruto(QString::fromLatin1(c.coluna)), QString::fromLatin1(c.texto));
        EXPECT_EQ(l.vazio(QString::fromLatin1(c.coluna)), c.vazio);
    }
    // A null read as a number gives 0, so a caller that must tell null from zero has to ask vazio.
    EXPECT_EQ(ls.at(0).inteiro(QStringLiteral("d")), 0);
    // With no row at all primeira still gives a line to read from, in which the column counts as
    // empty. Callers can therefore read a field without first testing for a result.
    EXPECT_TRUE(primeira(b.admin(), QStringLiteral("select 1 as a where false")).vazio(QStringLiteral("a")));
}

// Follows one NF-e from the rows the screen made to completed items, header totals, the payment
// row and the instalments, with each amount worked out from the shop's rates.
TEST_F(FaturamentoTest, NotaDoPedidoComImpostosFreteEParcelas)
{
    const int id = notaDoPedido40();
    // The same id has to come back: for an NF-e the builder completes the header that exists and
    // makes no second one. The assertion stops the test here, as the checks below read that row.
    ASSERT_EQ(gera("40", "NFE"), id) << avisos.vistos.join(QLatin1Char('|')).toStdString();
    // Reads one column of the item with the given product. It works because each product appears
    // once in this invoice; a repeated product would match several rows.
    const auto item = [&](int produto, const char* coluna) {
        return valor(QStringLiteral("select %1 from nf_saida_itens where id_nf_saida = %2 and id_produto = %3")
                         .arg(QString::fromLatin1(coluna))
                         .arg(id)
                         .arg(produto));
    };
    EXPECT_EQ(item(10, "cfop"), QStringLiteral("5102"));
    // The header's operation is 5102, but product 11 has situation code 60, so its item moves to
    // the CFOP for goods whose ICMS was withheld before. Each item gets its own CFOP instead of a
    // copy of the header's.
    EXPECT_EQ(item(11, "cfop"), QStringLiteral("5405"));
    EXPECT_EQ(item(10, "vprod"), QStringLiteral("100.00"));
    // The freight of 10.00 is shared by value: 10 × 100 / 130 is 7.69 for the first item and 10 ×
    // 30 / 130 is 2.31 for the second, which add up to 10.00 again.
    EXPECT_EQ(item(10, "vfrete"), QStringLiteral("7.69"));
    EXPECT_EQ(item(11, "vfrete"), QStringLiteral("2.31"));
    // The base is the goods with their share of the freight, 100.00 + 7.69, and 18 % of 107.69 is
    // 19.38 after rounding to cents.
    EXPECT_EQ(item(10, "vbc"), QStringLiteral("107.69"));
    EXPECT_EQ(item(10, "vicms"), QStringLiteral("19.38"));
    EXPECT_EQ(item(11, "vbc"), QStringLiteral("0.00"));         // CST 60 with a CFOP that does not charge ICMS
    EXPECT_EQ(item(10, "p_vpis"), QStringLiteral("1.46"));      // 1.65 % of 100.00 + 7.69 freight - 19.38
    EXPECT_EQ(item(10, "cest"), QStringLiteral("1007800"));
    EXPECT_EQ(item(10, "cean"), QStringLiteral("SEM GTIN"));
    // The approximate tax burden is taken on the goods without freight: 13.45 % federal plus 18 %
    // state is 31.45 % of 100.00.
    EXPECT_EQ(item(10, "vtottrib"), QStringLiteral("31.45"));
    const auto cab = [&](const char* coluna) {
        return valor(QStringLiteral("select %1 from nf_saida where id_nf_saida = %2").arg(QString::fromLatin1(coluna)).arg(id));
    };
    EXPECT_EQ(cab("vprod"), QStringLiteral("130.00"));
    EXPECT_EQ(cab("vfrete"), QStringLiteral("10.00"));
    // The header's base equals the first item's alone, because the item under code 60 adds nothing
    // to it, although its goods and freight are in the invoice total of 140.00.
    EXPECT_EQ(cab("vbc"), QStringLiteral("107.69"));
    EXPECT_EQ(cab("vicms"), QStringLiteral("19.38"));
    EXPECT_EQ(cab("vnf"), QStringLiteral("140.00"));
    // The payment condition of order 40 has two instalments, which gives 1 here; a condition
    // without instalments gives 0 in the test with repeated items.
    EXPECT_EQ(cab("indpag"), QStringLiteral("1"));
    EXPECT_EQ(cab("indpres"), QStringLiteral("1"));
    EXPECT_EQ(cab("tpamb"), QStringLiteral("2"));
    // One payment row carries the whole 140.00, freight included, and not just the goods' 130.00.
    EXPECT_EQ(valor(QStringLiteral("select count(*) || ' ' || sum(valor) from nf_saida_modalidades where id_nf_saida = %1").arg(id)),
              QStringLiteral("1 140.00"));

    // The instalments are made by a call of their own, after the build, since they divide the
    // total the build has just worked out.
    gera_faturas_nf_saida(*conn, id);
    // Half of 140.00 is 70.00 each. The first falls due 30 days after 2026-03-01, on 2026-03-31,
    // and the second 30 days later, on 2026-04-30. The number of each is the invoice's id, a dash
    // and its position.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(ndup || '=' || vdup || '@' || dvenc, ' ' order by dvenc) from nf_saida_faturas"
                                   " where id_nf_saida = %1").arg(id)),
              QStringLiteral("%1-1=70.00@2026-03-31 %1-2=70.00@2026-04-30").arg(id));

    // Built again, the same rows are completed: no second item or payment row.
    ASSERT_EQ(gera("40", "NFE"), id);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida_itens where id_nf_saida = %1").arg(id)), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida_modalidades where id_nf_saida = %1").arg(id)), QStringLiteral("1"));
}

// The answer to the COMMIT of the invoice's making lost: asked about at once on a new session, so the invoice made
// comes back as made; one that did not commit comes back as an error and is made whole on the next press.
TEST_F(FaturamentoTest, ConfirmacaoPerdidaDevolveANotaFeita)
{
    using kiv::testing::PgFaultProxy;
    // The two cuts look the same to the client, which loses its connection around the COMMIT, but
    // leave different data behind. The builder has to find out which of them happened.
    for (const auto corte : {PgFaultProxy::Cut::AfterCommit, PgFaultProxy::Cut::BeforeCommit}) {
        const bool gravada = corte == PgFaultProxy::Cut::AfterCommit;
        SCOPED_TRACE(gravada ? "gravada" : "não gravada");
        // Items go first, then headers, so each pass starts without invoices and the counts at the
        // end speak of this pass alone.
        b->sql("delete from nf_saida_itens; delete from nf_saida");
        // The header is made through b, whose session does not pass the proxy, so the one COMMIT
        // that gets cut belongs to the builder.
        const int id = notaDoPedido40();
        PgFaultProxy proxy(kiv::testing::PgTestServer::instance().port());
        // Replaces the session under test by one that reaches the server through the proxy. The
        // valor checks still go straight to the server and are not disturbed by the cut.
        conn = kiv::shell::testing::conexaoTestePela(b->db, proxy.port());
        proxy.cutNextCommit(corte);
        // With the COMMIT done, the lost answer must not surface as an error: the id comes back as
        // in an ordinary build. With the COMMIT not done, the caller gets TransactionLostError and
        // nothing has been written.
        if (gravada)
            EXPECT_EQ(gera("40", "NFE"), id);
        else
            EXPECT_THROW((void)gera("40", "NFE"), kiv::platform::db::TransactionLostError);
        // Confirms that the fault took place. Had the proxy let everything through, the first case
        // would pass without testing anything.
        EXPECT_EQ(proxy.commitsCut(), 1);
        // The proxy cuts just one COMMIT, so the retry goes through on the same connection object,
        // which shows that it is usable again after the loss.
        if (!gravada)
            EXPECT_EQ(gera("40", "NFE"), id) << "made on the next press";
        // The screen's rows have no NCM until the builder fills it, so "2 2" says both things at
        // once: there are still two items, and both are complete. A half-made invoice would show a
        // smaller second number.
        EXPECT_EQ(valor(QStringLiteral("select count(*) || ' ' || count(ncm) from nf_saida_itens where id_nf_saida = %1").arg(id)),
                  QStringLiteral("2 2"));
    }
}

// An order may list a product on several lines at different prices, and a line may have been
// returned in full. The test checks that rows are paired line by line and not by product alone.
TEST_F(FaturamentoTest, ItensRepetidosEDevolvidosDaNfe)
{
    // The order has product 10 twice, 1 at 10 and 2 at 20, and product 11 with its single unit
    // returned. The invoice gets two rows for product 10 that are identical until the build, so
    // nothing but their order can tell them apart.
    b->sql("insert into pedidos (num_pedido, codigo_cliente, codigo_cond_pag, valor_frete, perc_desconto) values (44, 5, 1, 0, 0);"
           "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida, preco,"
           " preco_original) values (44, 1, 10, 1, 1, 0, 10, 10), (44, 2, 10, 1, 2, 0, 20, 20), (44, 3, 11, 1, 1, 1, 30, 30);"
           "insert into nf_saida (num_pedido, modelo, natop, finnfe, tipo_faturamento, id_condicao_pagamento, modfrete, vfrete,"
           " vseg, voutro) values (44, '55', '5102', 'NORMAL', 'CLIENTE', 1, 'Sem ocorrência de transporte', 0, 0, 0);"
           "insert into nf_saida_itens (id_nf_saida, id_produto, id_marca) select max(id_nf_saida), 10, 1 from nf_saida;"
           "insert into nf_saida_itens (id_nf_saida, id_produto, id_marca) select max(id_nf_saida), 10, 1 from nf_saida;");
    const int id = b->value("select max(id_nf_saida) from nf_saida").toInt();
    ASSERT_EQ(gera("44", "NFE"), id);
    // A repeated product and a returned line are ordinary cases, so the build has to finish
    // without any notice to the user.
    EXPECT_TRUE(avisos.vistos.isEmpty()) << avisos.vistos.join(QLatin1Char('|')).toStdString();
    // Each order line fills its own row; the returned line gives none.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(id_produto || ':' || vprod, ' ' order by id_nf_saida_itens) from nf_saida_itens"
                                   " where id_nf_saida = %1").arg(id)),
              QStringLiteral("10:10.00 10:40.00"));
    // The total is 10.00 + 40.00; the returned 30.00 stays out. The condition here has no
    // instalments, hence 0 in front.
    EXPECT_EQ(valor(QStringLiteral("select indpag || ' ' || vnf from nf_saida where id_nf_saida = %1").arg(id)), QStringLiteral("0 50.00"));
}

// An NFC-e is made from scratch out of an order the cash desk has received, with its payments
// taken from the cash entry. The test covers how those payments are fitted to the invoice, and
// that a refused build leaves no row.
TEST_F(FaturamentoTest, NfceDoCaixaEFalhasQueNaoDeixamNada)
{
    // No header was prepared for order 41. For an NFC-e the builder inserts the header and the
    // items itself, with model 65 and operation 5102.
    const int primeira = gera("41", "NFCE");
    ASSERT_GT(primeira, 0) << avisos.vistos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("select modelo || ' ' || natop || ' ' || indpag || ' ' || vnf from nf_saida where id_nf_saida = %1")
                        .arg(primeira)),
              QStringLiteral("65 5102 9 99.99"));
    // The cash entry paid 100.00 without change: the payment is brought to the invoice total.
    EXPECT_EQ(valor(QStringLiteral("select valor from nf_saida_modalidades where id_nf_saida = %1").arg(primeira)), QStringLiteral("99.99"));
    // The invoice is also linked to its order in a table of its own, besides what the header says.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida_pedidos where id_nf_saida = %1 and num_pedido = 41").arg(primeira)),
              QStringLiteral("1"));
    // A second build of the same order gives a new invoice, unlike an NF-e, whose header is
    // reused. The item count below shows that the first invoice was not added to.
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
    // The goods are 150 of the 200 paid, so each payment keeps three quarters: 120 becomes 90.00
    // and 80 becomes 60.00, which together are the 150.00 of the invoice.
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
    // In both orders the goods are 20 of 30. Three payments of 10 give 6.67, 6.67 and the 6.66
    // that is left. In order 47 the change of 5 shrinks as well, to 3.33, so 10.00 + 13.33 - 3.33
    // is 20.00. The two cash payments of order 46 stay separate rows.
    const Centavos centavos[] = {
        {46, "(%1, 10, 1), (%1, 10, 2), (%1, 10, 1)", "0", "6.67 6.67 6.66 troco 0.00"},
        {47, "(%1, 15, 1), (%1, 20, 2)", "5", "10.00 13.33 troco 3.33"},
    };
    for (const Centavos& c : centavos) {
        SCOPED_TRACE(c.pedido);
        // The cash entry takes the order's number as its id, which keeps it clear of entries 7 and
        // 8 used above. The same number fills every row of the payments, so one table line
        // describes a whole case.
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

    // Counted before the refused builds and compared after each, so a header left behind by a
    // build that gave up halfway would show.
    const QString antes = valor(QStringLiteral("select count(*) from nf_saida"));
    struct Caso {
        const char* nome;
        const char* pedido;
        const char* aviso;
    };
    // Order 40 has no cash entry, and order 42 has one neither but sells a product with an
    // unregistered NCM, so each case expects its own notice among those recorded.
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

// Breaks a valid invoice in one place at a time and expects the matching line of the check. Cases
// with an empty text are values at the edge that must still pass.
TEST_F(FaturamentoTest, ChecagensAntesDaEmissao)
{
    notaDoPedido40();
    ASSERT_EQ(gera("40", "NFE"), b->value("select max(id_nf_saida) from nf_saida").toInt());
    {
        // The untouched invoice has to pass first. If it did not, a line found in a later case
        // could come from the shop's data and not from the change under test.
        const ValidacaoNf v = valida_nf_saida(*conn, 40, QStringLiteral("NFE"), QStringLiteral("CLIENTE"));
        EXPECT_TRUE(v.ok) << v.mensagem().toStdString();
    }
    struct Caso {
        const char* quebra;   // run inside a transaction that is rolled back
        const char* linha;    // the line expected; empty: no line at all
    };
    // Changing just the last digit of the CNPJ, the CPF or the state registration has to be
    // noticed, so their check digits are verified and not the length alone. One letter is too
    // short for a district, while two, as in "SÉ", are enough. A postcode with a hyphen is
    // refused. The IPI code refused for a company under the normal regime passes once the regime
    // is SIMPLES, together with a missing PIS code.
    const Caso casos[] = {
        {"update nf_saida set modfrete = 'Sem ocorrência de transporte', id_transportadora = 1",
         "Nota sem ocorrência de frete não pode ter transportadora."},
        {"update empresa set endereco = ' RUA '", "Endereço da empresa inválido."},
        {"update empresa set cidade = 'SP'", "Cidade da empresa inválida."},
        {"update empresa set bairro = 'C'", "Bairro da empresa inválido: informe ao menos 2 letras."},
        {"update empresa set bairro = 'SÉ'", ""},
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
        {"update clientes set bairro = 'J'", "Bairro do cliente inválido: informe ao menos 2 letras no cadastro do cliente."},
        {"update clientes set bairro = 'SÉ'", ""},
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
        // The change is made in a transaction on conn and the check runs on the same session, so
        // it sees the change before anything is committed. The rollback then gives the next case
        // the valid invoice again.
        conn->startTransaction();
        conn->execSql(QString::fromUtf8(c.quebra));
        // Catches the alert as title and text. Staying empty means that the callback was not
        // called with anything to show.
        QString alerta;
        const ValidacaoNf v = valida_nf_saida(*conn, 40, QStringLiteral("NFE"), QStringLiteral("CLIENTE"), {},
                                              [&alerta](const QString& t, const QString& m) { alerta = t + QLatin1Char('|') + m; });
        conn->rollback();
        // For the values that pass, the check has to be silent as well: valid, and no alert
        // raised.
        if (*c.linha == 0) {
            EXPECT_TRUE(v.ok) << v.mensagem().toStdString();
            EXPECT_TRUE(alerta.isEmpty());
            continue;
        }
        EXPECT_FALSE(v.ok);
        // The expected line is looked for among all the lines, because one change may upset more
        // than one rule. It is compared whole, so wording and spacing have to agree exactly with
        // the check's own.
        EXPECT_TRUE(v.linhas.contains(QString::fromUtf8(c.linha))) << v.mensagem().toStdString();
        // The user gets one alert with the complete list, not just the first problem found. Each
        // line ends with a line break, the last one included.
        EXPECT_EQ(alerta, QStringLiteral("Alerta|") + v.mensagem());
        EXPECT_TRUE(v.mensagem().endsWith(QStringLiteral("\r\n")));
    }
}

// An NFC-e may go to a buyer who gave no CPF or CNPJ. The customer's register then has no part in
// the document, and its errors must not hold up the sale.
TEST_F(FaturamentoTest, ChecagensDeNfceSoComClienteIdentificado)
{
    const int id = gera("41", "NFCE");
    ASSERT_GT(id, 0);
    // Spoils two fields at once: a name of three letters and a postcode of one digit. Both stay
    // wrong for the whole test, and only the invoice's buyer document changes.
    b->sql("update clientes set nome = 'ANA', cep = '1'");
    EXPECT_TRUE(valida_nf_saida(*conn, 41, QStringLiteral("NFCE"), QStringLiteral("CLIENTE")).ok);
    // The CPF on the invoice is what makes the customer count as identified. The same register
    // that passed a moment ago now yields both lines, and the comparison fixes their order and
    // allows no others.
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
    // The highest number on an authorised transmission of model 55 is 101, so the next is 102;
    // model 65 went up to 98 and continues at 99. Asking for the next number does not take it, as
    // the repeated readings below show.
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 102);
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFCE")), 99);

    // Voided numbers ahead of the counter are stepped over.
    registraNumerosInutilizados(*conn, QStringLiteral("NFE"), 1, 102, 103);
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 104);

    // An invoice that already went out keeps its number; a new one takes the next, and keeps it.
    EXPECT_EQ(reservaNumeroNf(*conn, 901, QStringLiteral("NFE")), 101);
    // Series are stored as texts with zeros in front, while the counter functions take them as
    // numbers. Invoice 903 belongs to series 1, the one read when no series is named, and 905 to
    // series 2.
    b->sql("insert into nf_saida (id_nf_saida, modelo, serie) values (903, '55', '001'), (905, '55', '002')");
    EXPECT_EQ(reservaNumeroNf(*conn, 903, QStringLiteral("NFE")), 104);
    // The second call for the same invoice gives the same 104. A load repeated after a failure
    // therefore uses up no further number.
    EXPECT_EQ(reservaNumeroNf(*conn, 903, QStringLiteral("NFE")), 104);
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 105);
    // Another series counts on its own.
    EXPECT_EQ(reservaNumeroNf(*conn, 905, QStringLiteral("NFE")), 1);
    // Series 2 has given out its 1 and stands at 2, while series 1 stands at 105: neither moves
    // the other.
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE"), 2), 2);

    // A deleted invoice's number stays taken until it is given back, then it is the next one given out.
    b->sql("delete from nf_saida where id_nf_saida = 903; insert into nf_saida (id_nf_saida, modelo) values (904, '55')");
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 105);
    // The order of the entries matters, because each call acts on the state left by the one
    // before. The first release of 104 succeeds, as its invoice was deleted, and the second finds
    // the number free already.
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
    // The returned 104 is offered before the counter's own 105, which closes the gap. Once invoice
    // 904 has taken it, the next number is 105 again.
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 104);
    EXPECT_EQ(reservaNumeroNf(*conn, 904, QStringLiteral("NFE")), 104);
    EXPECT_EQ(liberaNumero(*conn, QStringLiteral("55"), 1, 104), Liberacao::EmUso) << "invoice 904 holds it now";
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 105);

    // A number taken in a transaction that is rolled back goes back to the counter.
    b->sql("insert into nf_saida (id_nf_saida, modelo) values (906, '55')");
    conn->startTransaction();
    // Taken inside the transaction, 105 is undone by the rollback together with the invoice's
    // claim to it. A plain database sequence would not step back like this and would leave a gap.
    EXPECT_EQ(reservaNumeroNf(*conn, 906, QStringLiteral("NFE")), 105);
    conn->rollback();
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 105);

    // The company's first number moves the counter forward, never back.
    b->sql("update empresa set nfe_inicial = 1000");
    // The setting holds the last number already used elsewhere, so 1000 makes 1001 the next.
    // Lowering it to 500 afterwards has no effect, as the counter has passed it: after 1001 comes
    // 1002.
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 1001);
    EXPECT_EQ(reservaNumeroNf(*conn, 906, QStringLiteral("NFE")), 1001);
    b->sql("update empresa set nfe_inicial = 500");
    EXPECT_EQ(proximo_numero_nf(*conn, QStringLiteral("NFE")), 1002);
}

// Two sessions number twenty invoices each at the same time. A counter read and written without a
// lock would give both of them the same number now and then.
TEST_F(FaturamentoTest, DuasEstacoesNumerandoAoMesmoTempo)
{
    // The headers exist beforehand, because a number is reserved for an invoice by its id. The ids
    // 1000 to 1019 go to one thread and 1020 to 1039 to the other, so the two compete for the
    // counter and not for an invoice.
    b->sql("insert into nf_saida (id_nf_saida, modelo) select g, '55' from generate_series(1000, 1039) g");
    auto outra = estacao();
    QList<int> deUma, daOutra;
    const auto numera = [](Connection* c, int primeiro, QList<int>* numeros) {
        for (int id = primeiro; id < primeiro + 20; ++id)
            numeros->append(reservaNumeroNf(*c, id, QStringLiteral("NFE")));
    };
    // Each thread has its own connection and its own list, so they share nothing on the client's
    // side. The lists are read after both joins, when no thread writes to them any more.
    std::thread a(numera, conn.get(), 1000, &deUma);
    std::thread bb(numera, outra.get(), 1020, &daOutra);
    a.join();
    bb.join();
    QSet<int> todos;
    for (int n : deUma + daOutra)
        todos.insert(n);
    // Forty different numbers from 1 to 40 mean that none was given twice and none was skipped.
    EXPECT_EQ(todos.size(), 40);
    EXPECT_EQ(*std::min_element(todos.begin(), todos.end()), 1);
    EXPECT_EQ(*std::max_element(todos.begin(), todos.end()), 40);
}

// Goes from the rows in the database to the filled record and on to XML that the official schema
// accepts, with the instalments made before the load so that they reach the document.
TEST_F(FaturamentoTest, DocumentoDaNotaValidoNoEsquema)
{
    const int id = notaDoPedido40();
    ASSERT_EQ(gera("40", "NFE"), id);
    gera_faturas_nf_saida(*conn, id);
    // The address is stored with capitals and comes out in lower case below. The link to the order
    // is inserted by hand here and feeds the sentence about the orders in the additional
    // information.
    b->sql("insert into clientes_contatos (id_cliente, nome, setor, email) values (5, 'MARIA', 'NFE', 'Maria@Exemplo.com.br');"
           "insert into nf_saida_pedidos (id_nf_saida, num_pedido) select max(id_nf_saida), 40 from nf_saida;");
    kiv::fiscal::nfe::TNFe nfe;
    const CargaNfe carga = carrega_nfe_nf_saida(*conn, id, ConfiguracaoFaturamento {}, nfe, avisos);
    ASSERT_TRUE(carga.carregada) << avisos.vistos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(carga.nNF, 1);
    EXPECT_EQ(nfe.Ide.nNF, 1);
    // The random-looking code inside the access key must not be derivable from the row's id by
    // adding one.
    EXPECT_NE(nfe.Ide.cNF, id + 1);
    {
        // A number already sent keeps its send's code on a reload, so the access key stays the same.
        b->sql(QStringLiteral("insert into nf_saida_envios (id_nf_saida, nnf, chave) values (%1, 1, "
                              "'43250311222333000181550010000000011876543210')").arg(id).toStdString().c_str());
        kiv::fiscal::nfe::TNFe outra;
        ASSERT_TRUE(carrega_nfe_nf_saida(*conn, id, ConfiguracaoFaturamento {}, outra, avisos).carregada);
        EXPECT_EQ(outra.Ide.nNF, 1);
        // The eight digits before the key's last one are the code, here 87654321. Reading them
        // back from the stored key matters because a new code would give another key for a number
        // that was already sent.
        EXPECT_EQ(outra.Ide.cNF, 87654321);
    }
    EXPECT_EQ(nfe.Ide.natOp, QStringLiteral("VENDA DE MERCADORIA"));
    EXPECT_EQ(nfe.Dest.Email, QStringLiteral("maria@exemplo.com.br"));
    ASSERT_EQ(nfe.Det.size(), 2);
    // The situation code stored as the text "00" has become the typed value the writer uses to
    // pick the ICMS group.
    EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CST, kiv::fiscal::TCSTIcms::cst00);
    ASSERT_EQ(nfe.Cobr.Dup.size(), 2);
    // In the document the instalments are numbered from 001 within the invoice, while the table
    // keeps them as the invoice's id and a position.
    EXPECT_EQ(nfe.Cobr.Dup[0].nDup, QStringLiteral("001"));
    EXPECT_EQ(nfe.pag.size(), 1);
    // The sums are taken over all goods, 130.00: 13.45 % of that is 17.485, shown as 17,49, and 18
    // % is 23,40. The city's rate is zero and is still printed.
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
    // Puts yesterday in the row's issue date, so a loader that copied it into the document would
    // be caught by the comparisons with the server's clock.
    b->sql(QStringLiteral("update nf_saida set demi = current_date - 1 where id_nf_saida = %1").arg(id).toUtf8().constData());
    // The zone texts follow the POSIX form, in which the number counts hours west of Greenwich:
    // "<-01>1" is a clock one hour behind UTC, and so two hours ahead of São Paulo's three.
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
    // Kept so that it can be put back, since the zone belongs to the whole process and would
    // otherwise leak into the tests that run after this one.
    const QByteArray zona = qgetenv("TZ");
    // Asks for clock_timestamp, which runs on, and not for now(), which stands still within a
    // transaction. The result is in milliseconds, like the value it is compared with.
    const auto servidor = [this] {
        return b->value("select (extract(epoch from clock_timestamp()) * 1000)::bigint").toLongLong();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.uf) + " " + c.estacao);
        const QString empresa = QStringLiteral("update empresa set uf = '%1', id_uf_ibge = '%2'").arg(QLatin1String(c.uf)).arg(c.cUF);
        b->sql(empresa.toUtf8().constData());
        // The zone is changed before the load, and tzset makes the C library read it anew; without
        // that call the old zone could stay in force.
        qputenv("TZ", c.estacao);
        ::tzset();
        // The server's clock is read right before and right after the load. The issue instant has
        // to lie between the two, which proves its source without expecting an exact time.
        const qint64 antes = servidor();
        kiv::fiscal::nfe::TNFe nfe;
        const bool carregada = carrega_nfe_nf_saida(*conn, id, ConfiguracaoFaturamento {}, nfe, avisos).carregada;
        const qint64 depois = servidor();
        // The zone goes back before the first assertion, because a failed ASSERT leaves the test
        // at once and would skip it.
        qputenv("TZ", zona);
        ::tzset();
        ASSERT_TRUE(carregada) << avisos.vistos.join(QLatin1Char('|')).toStdString();
        const QDateTime& dhEmi = nfe.Ide.dEmi;
        EXPECT_EQ(dhEmi.offsetFromUtc(), c.fuso);
        EXPECT_GE(dhEmi.toMSecsSinceEpoch(), antes);
        EXPECT_LE(dhEmi.toMSecsSinceEpoch(), depois);
        // Works out the calendar day at the state's offset from the server's instant. Instant and
        // offset could both be right while the date was still formed in the workstation's zone.
        EXPECT_EQ(dhEmi.date(), QDateTime::fromMSecsSinceEpoch(depois, Qt::UTC).addSecs(c.fuso).date());
    }
}

// A workstation on another day than the company's state (its zone three hours past the state's midnight, or three
// before it) opens the register and issues a note: once the company's state is read, as the login does, every
// session works in its zone, so the register's day, the note's date and dhEmi are the state's, dhEmi at its offset.
TEST_F(FaturamentoTest, CaixaENotaNoDiaDoEstadoComAEstacaoEmOutroDia)
{
    const int id = notaDoPedido40();
    ASSERT_EQ(gera("40", "NFE"), id);
    kiv::shell::testing::EstacaoEmOutroDia relogio;
    const struct {
        const char* uf;
        int cUF;
        const char* zona;
        int fuso;  // seconds from UTC
    } casos[] = {
        {"SP", 35, "America/Sao_Paulo", -3 * 3600},
        {"AC", 12, "America/Rio_Branco", -5 * 3600},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uf);
        // The second pass needs a register that is not open yet, so the one opened by the first
        // pass is deleted. Entry 7 stays, as it belongs to order 41's sale.
        b->sql(QStringLiteral("update empresa set uf = '%1', id_uf_ibge = '%2'; delete from caixa where id_caixa <> 7")
                   .arg(QLatin1String(c.uf))
                   .arg(c.cUF)
                   .toUtf8()
                   .constData());
        // Moves the workstation's zone relative to the state's offset, so that its calendar shows
        // another day than the state's at this very moment.
        relogio.mudaPara(c.fuso);
        // The day to expect comes from the server and the state's named zone, so it depends
        // neither on the workstation nor on the code under test.
        const QDate diaDoEstado = QDate::fromString(
            valor(QStringLiteral("select (now() at time zone '%1')::date").arg(QLatin1String(c.zona))), Qt::ISODate);
        // If both days were the same, everything below would pass even with the workstation's date
        // in use, so the test stops here in that case.
        ASSERT_NE(QDate::currentDate(), diaDoEstado) << "the workstation is on another day";

        // Takes away the zone set by the pass before. The session opened next then starts in the
        // workstation's zone, which the following line confirms.
        ASSERT_TRUE(Connection::setProgramTimeZone({}));
        const auto sessao = estacao();  // opened before the company is read: in the workstation's zone
        ASSERT_EQ(sessao->selectValue(QStringLiteral("show timezone")).toByteArray(), qgetenv("TZ"));

        // This is the step under test. The session was opened before it and has to change its zone
        // as well, so the register below is opened on the old session on purpose.
        ASSERT_TRUE(kiv::shell::usa_fuso_da_uf(QString::fromLatin1(c.uf)));
        const auto aberto = kiv::sales::caixa::abreCaixa(*sessao, 1, kiv::platform::Decimal());
        ASSERT_EQ(aberto.erro, QString());
        EXPECT_EQ(aberto.caixa.data, diaDoEstado);
        EXPECT_EQ(kiv::shell::hoje_servidor(*sessao), diaDoEstado);  // the note's date, as the cash desk passes it
        EXPECT_EQ(kiv::shell::hoje_servidor(*estacao()), diaDoEstado);  // a session opened after
        kiv::fiscal::nfe::TNFe nfe;
        // The note is loaded on that same older session, where a zone left unchanged would put the
        // workstation's day into the document.
        ASSERT_TRUE(carrega_nfe_nf_saida(*sessao, id, ConfiguracaoFaturamento {}, nfe, avisos).carregada)
            << avisos.vistos.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(nfe.Ide.dEmi.date(), diaDoEstado);
        EXPECT_EQ(nfe.Ide.dEmi.offsetFromUtc(), c.fuso);
    }
}

// A load that fails must leave no trace: no number used up, and the caller's record as it was. The
// missing city code counts because the CPF on the invoice identifies the buyer.
TEST_F(FaturamentoTest, NfceDeClienteSemMunicipioNaoFicaMeioFeita)
{
    const int id = gera("41", "NFCE");
    ASSERT_GT(id, 0);
    b->sql("update clientes set codigo_municipio_ibge = null");
    b->sql(QStringLiteral("update nf_saida set cpfcnpj = '52998224725' where id_nf_saida = %1").arg(id).toUtf8().constData());
    kiv::fiscal::nfe::TNFe nfe;
    // A marker: had the loader written into the record before it was sure of success, the 77 would
    // be gone afterwards.
    nfe.Ide.nNF = 77;
    const CargaNfe carga = carrega_nfe_nf_saida(*conn, id, ConfiguracaoFaturamento {}, nfe, avisos);
    EXPECT_FALSE(carga.carregada);
    EXPECT_TRUE(avisos.vistos.contains(QStringLiteral("Alerta: Código do município do IBGE inválido no cliente")));
    // The customer is checked before a number is reserved, so a refused document leaves no gap in
    // the numbering.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida_numeracao")), QStringLiteral("0"));   // no number taken
    EXPECT_EQ(nfe.Ide.nNF, 77);   // the caller's record is left as it was
    // An id without an invoice is a plain refusal with its own notice, not an exception.
    EXPECT_EQ(carrega_nfe_nf_saida(*conn, 999999, ConfiguracaoFaturamento {}, nfe, avisos).carregada, false);
    EXPECT_TRUE(avisos.vistos.contains(QStringLiteral("Alerta: Número de nota não encontrado")));
}

TEST_F(FaturamentoTest, NfceComClienteIdentificadoValidaNoEsquema)
{
    // With a barcode registered for this product and brand, the item gets it both as the sales
    // code and as the taxable unit's code. Without one the item says "SEM GTIN", as in the first
    // invoice test.
    b->sql("insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values (10, 1, '7891234567895')");
    const int id = gera("41", "NFCE");
    ASSERT_GT(id, 0);
    EXPECT_EQ(valor(QStringLiteral("select cean || ' ' || ceantrib from nf_saida_itens where id_nf_saida = %1").arg(id)),
              QStringLiteral("7891234567895 7891234567895"));
    // Order 41 was invoiced without a buyer's document. Adding the CPF afterwards makes the loader
    // fill in the recipient from the customer's register.
    b->sql(QStringLiteral("update nf_saida set cpfcnpj = '52998224725' where id_nf_saida = %1").arg(id).toUtf8().constData());
    kiv::fiscal::nfe::TNFe nfe;
    const CargaNfe carga = carrega_nfe_nf_saida(*conn, id, ConfiguracaoFaturamento {}, nfe, avisos);
    ASSERT_TRUE(carga.carregada);
    EXPECT_TRUE(carga.nfce);
    // Nothing here chooses an environment, so the document is one for the test environment.
    EXPECT_TRUE(carga.homologacao);
    EXPECT_EQ(nfe.Ide.modelo, 65);
    EXPECT_EQ(nfe.Dest.xNome, QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(nfe.Dest.indIEDest, kiv::fiscal::TindIEDest::inNaoContribuinte);
    ASSERT_EQ(nfe.pag.size(), 1);
    // The payment type comes from the cash entry, which was paid in the modality DINHEIRO. The
    // order has no instalments, and the document carries no duplicates.
    EXPECT_EQ(nfe.pag[0].tPag, kiv::fiscal::nfe::TpcnFormaPagamento::fpDinheiro);
    EXPECT_TRUE(nfe.Cobr.Dup.isEmpty());
    EXPECT_EQ(errosDeEsquema(nfe), QString());
}

// A return to a supplier takes its lines from a warranty record and its recipient from the
// suppliers' register. It also has to name the purchase invoice it undoes, by its access key.
TEST_F(FaturamentoTest, DevolucaoAoFornecedor)
{
    // The warranty record holds 2 units at 40 with the purchase's key, and the supplier has its
    // own code for the product. The header prepared as on the screen points to that record by its
    // return number and not by an order number.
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
    // Filled by hand because gera() is tied to the type CLIENTE. The number 30 in the list is the
    // warranty record's id here, and the type FORNECEDOR is what makes the builder read it that
    // way.
    PedidoFaturamento p;
    p.pedidos = {QStringLiteral("30")};
    p.tipo = QStringLiteral("NFE");
    p.tipoFaturamento = QStringLiteral("FORNECEDOR");
    p.hoje = QDate(2026, 3, 1);
    ASSERT_EQ(gera_nf_saida_pedido(*conn, p, ConfiguracaoFaturamento {}, EntradasTela {}, avisos), id)
        << avisos.vistos.join(QLatin1Char('|')).toStdString();
    // The goods are 2 × 40, or 80.00, returned in full, so the returned share is 100. The CFOP
    // 5202 is the header's.
    EXPECT_EQ(valor(QStringLiteral("select cfop || ' ' || pdevol || ' ' || vprod from nf_saida_itens where id_nf_saida = %1").arg(id)),
              QStringLiteral("5202 100.0000 80.00"));
    EXPECT_EQ(valor(QStringLiteral("select string_agg(chave, ',') from nf_saida_devolucao where id_nf_saida = %1").arg(id)),
              QStringLiteral("35260311444777000161550010000012341000012340"));
    // The discount stays null, shown as a dash, instead of becoming 0.00.
    EXPECT_EQ(valor(QStringLiteral("select vnf || ' ' || coalesce(vdesc::text, '-') from nf_saida where id_nf_saida = %1").arg(id)),
              QStringLiteral("80.00 -"));

    const QStringList chaves = {QStringLiteral("35260311444777000161550010000012341000012340")};
    EXPECT_TRUE(valida_nf_saida(*conn, 30, QStringLiteral("NFE"), QStringLiteral("FORNECEDOR"), chaves).ok);
    // The keys are passed in by the caller. Without them the check refuses the invoice with this
    // single line, even though the build stored the key in the table.
    EXPECT_EQ(valida_nf_saida(*conn, 30, QStringLiteral("NFE"), QStringLiteral("FORNECEDOR")).linhas,
              QStringList {QStringLiteral("Devolução sem informação da chave da nota de compra.")});
    b->sql("update fornecedores set cgc = '11444777000162', razao_social = 'ABC'");
    EXPECT_EQ(valida_nf_saida(*conn, 30, QStringLiteral("NFE"), QStringLiteral("FORNECEDOR"), chaves).linhas,
              (QStringList {QStringLiteral("Nome do fornecedor inválido."), QStringLiteral("Campo CNPJ do fornecedor inválido")}));
    // Puts the supplier's data right again, because the load below fills the recipient from it.
    b->sql("update fornecedores set cgc = '11444777000161', razao_social = 'DISTRIBUIDORA ABC LTDA'");

    kiv::fiscal::nfe::TNFe nfe;
    ASSERT_TRUE(carrega_nfe_nf_saida(*conn, id, ConfiguracaoFaturamento {}, nfe, avisos).carregada);
    EXPECT_EQ(nfe.Ide.finNFe, kiv::fiscal::nfe::TpcnFinalidadeNFe::fnDevolucao);
    // The stored key becomes the document's reference to the purchase invoice.
    ASSERT_EQ(nfe.Ide.NFref.size(), 1);
    EXPECT_EQ(nfe.Ide.NFref[0].refNFe, QStringLiteral("35260311444777000161550010000012341000012340"));
    EXPECT_EQ(nfe.Dest.CNPJCPF, QStringLiteral("11444777000161"));
    EXPECT_EQ(nfe.Dest.indIEDest, kiv::fiscal::TindIEDest::inIsento);
    ASSERT_EQ(nfe.Det.size(), 1);
    // The supplier reads the return, so the item goes out under the code that supplier knows it
    // by, ABC-10, and not under the shop's P10.
    EXPECT_EQ(nfe.Det[0].Prod.cProd, QStringLiteral("ABC-10"));
    EXPECT_TRUE(nfe.InfAdic.infCpl.contains(QStringLiteral(" REFERENTE A GARANTIA/ DEVOLUÇÃO: 30")));
    ASSERT_EQ(nfe.pag.size(), 1);
    // A return is not paid for, and the modality SEM PAGAMENTO turns into the document's type for
    // no payment.
    EXPECT_EQ(nfe.pag[0].tPag, kiv::fiscal::nfe::TpcnFormaPagamento::fpSemPagamento);
    EXPECT_EQ(errosDeEsquema(nfe), QString());
}

// The component holds the list of documents that the next transmission works on. The test checks
// that a load leaves exactly the one just loaded there, with its file written, or none when the
// load failed.
TEST_F(FaturamentoTest, NoComponenteUmDocumentoComSeuArquivo)
{
    QTemporaryDir pasta;
    kiv::fiscal::nfe::TZUDaNFe componente;
    componente.Configuracoes().Arquivos().PathNFe = pasta.filePath(QStringLiteral("nfe"));
    componente.NotasFiscais().Add();   // a document left from an earlier issue

    const int nfe = notaDoPedido40();
    ASSERT_EQ(gera("40", "NFE"), nfe);
    ConfiguracaoFaturamento cfg;
    // The slash at the end is part of the setting; the file checks below expect the folders nfe
    // and nfce right beneath it.
    cfg.caminhoDfe = pasta.path() + QLatin1Char('/');
    const CargaNfe a = carregaNfeNoComponente(*conn, nfe, cfg, componente, avisos);
    ASSERT_TRUE(a.carregada);
    // The count is one, although an empty document was in the list before: the load replaces the
    // list and does not add to it.
    ASSERT_EQ(componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(componente.Configuracoes().WebServices().UF(), QStringLiteral("SP"));
    const QString chave = componente.NotasFiscais().Items(0).NumID();
    ASSERT_EQ(chave.size(), 44);
    // The access key has its 44 digits by now, so it is formed during the load, and the file is
    // named after it.
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("nfe/")) + chave + QStringLiteral("-nfe.xml")));

    const int nfce = gera("41", "NFCE");
    ASSERT_GT(nfce, 0);
    const CargaNfe b2 = carregaNfeNoComponente(*conn, nfce, cfg, componente, avisos);
    ASSERT_TRUE(b2.carregada);
    // The component is reused for a different model. The load has to set the environment and the
    // folder again, or the NFC-e's file would land beside the NF-e's.
    EXPECT_EQ(componente.Configuracoes().WebServices().Ambiente, kiv::fiscal::TZUDaTipoAmbiente::taHomologacao);
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("nfce/")) + componente.NotasFiscais().Items(0).NumID()
                              + QStringLiteral("-nfe.xml")));

    // One that cannot be filled leaves nothing to send; a missing invoice leaves the component alone.
    b->sql("update clientes set cep = null");
    b->sql(QStringLiteral("update nf_saida set cpfcnpj = '52998224725' where id_nf_saida = %1").arg(nfce).toUtf8().constData());
    // The missing postcode makes the load fail after the invoice was found. The list is empty
    // then, so the NFC-e loaded before cannot be sent by mistake in its place.
    EXPECT_FALSE(carregaNfeNoComponente(*conn, nfce, cfg, componente, avisos).carregada);
    EXPECT_EQ(componente.NotasFiscais().Count(), 0);
    componente.NotasFiscais().Add();
    // Here the invoice does not exist at all. The result says not found, and the document put into
    // the list on the line above is still there.
    EXPECT_FALSE(carregaNfeNoComponente(*conn, 999999, cfg, componente, avisos).encontrada);
    EXPECT_EQ(componente.NotasFiscais().Count(), 1);
}

// A caller may build an invoice as part of a larger transaction. The builder then must neither
// commit nor roll back what the caller did.
TEST_F(FaturamentoTest, NaTransacaoDoChamadorSoDesfazOQueFez)
{
    conn->startTransaction();
    conn->execSql(QStringLiteral("update clientes set telefone1 = '1999' where id_cliente = 5"));
    EXPECT_EQ(gera("42", "NFCE"), 0);   // the NCM fails: only the build is undone
    ASSERT_TRUE(conn->inTransaction());
    // Read on conn itself, because the change is not committed and b could not see it. It shows
    // that the failed build left the caller's own update in place.
    EXPECT_EQ(conn->selectValue(QStringLiteral("select trim(telefone1) from clientes where id_cliente = 5")).toString(), QStringLiteral("1999"));
    const int id = gera("41", "NFCE");
    ASSERT_GT(id, 0);
    ASSERT_TRUE(conn->inTransaction());
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida where id_nf_saida = %1").arg(id)), QStringLiteral("0"));   // not yet committed
    // The commit is the caller's to make. The two counts through the other session, 0 before and 1
    // after, show that the builder did not do it.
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
            // Marks the text itself, so one search over all the notices tells whether any was
            // shown too early. A message box shown inside a transaction would hold its locks for
            // as long as the user takes to answer.
            vistos << t + (conn->inTransaction() ? QStringLiteral(" [open transaction]") : QString());
        }
    } vistos;
    vistos.conn = conn.get();
    // The service gets its surroundings as functions, so user, date, entries and settings are
    // asked for when needed. The values are unlike the defaults, such as series 002 and presence
    // 4, so that they can be recognised in the stored invoice.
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
    // The calls that the sales module makes go through its own interface. The concrete service is
    // used beside it for reading the loaded document.
    kiv::sales::FaturamentoPedidos& balcao = servico;

    // A refused build says why once its transaction has ended.
    EXPECT_EQ(balcao.geraNfSaidaPedido({QStringLiteral("42")}, QStringLiteral("NFCE"), QStringLiteral("CLIENTE"), {}), 0);
    ASSERT_FALSE(vistos.vistos.isEmpty());
    EXPECT_FALSE(vistos.vistos.join(QLatin1Char('|')).contains(QLatin1String("[open transaction]"))) << vistos.vistos.join(QLatin1Char('|')).toStdString();
    vistos.vistos.clear();

    const int id = balcao.geraNfSaidaPedido({QStringLiteral("41")}, QStringLiteral("NFCE"), QStringLiteral("CLIENTE"),
                                            QStringLiteral("52998224725"));
    ASSERT_GT(id, 0) << vistos.vistos.join(QLatin1Char('|')).toStdString();
    // One value from each source: the CPF from the call, the presence from the screens' entries,
    // the series from the settings and the user from the surroundings.
    EXPECT_EQ(valor(QStringLiteral("select cpfcnpj || ' ' || indpres || ' ' || serie || ' ' || id_usuario from nf_saida"
                                   " where id_nf_saida = %1").arg(id)),
              QStringLiteral("52998224725 4 002 1"));
    // Series 2 has no invoice yet, so its first number is 1. The load also leaves the document in
    // the service and in the component, which the next checks read.
    const int nnf = balcao.carregaNfeNfSaida(id);
    EXPECT_EQ(nnf, 1);
    EXPECT_TRUE(servico.documentoCompleto());
    EXPECT_EQ(servico.documento().Dest.CNPJCPF, QStringLiteral("52998224725"));
    EXPECT_EQ(servico.documento().Ide.serie, 2);
    ASSERT_EQ(componente.NotasFiscais().Count(), 1);
    // The same code in both places shows that the component holds the very document the service
    // keeps. Two separate fillings could differ in it and would give two access keys.
    EXPECT_EQ(componente.NotasFiscais().Items(0).NFe.Ide.cNF, servico.documento().Ide.cNF);
    balcao.registraEnvio(id, nnf);
    EXPECT_EQ(valor(QStringLiteral("select string_agg(nnf::text, ',') from nf_saida_envios where id_nf_saida = %1").arg(id)),
              QStringLiteral("1"));
    // No id is passed: the service sends the invoice it loaded last, so carregaNfeNfSaida has to
    // come first.
    balcao.transmiteNfe();
    EXPECT_EQ(enviadas, QList<int> {id});
    // Two titles of 10 on the same invoice, one unpaid and one paid in full. The list of open ones
    // has to hold the first alone.
    b->sql(QStringLiteral("insert into contas_receber (id_nf_saida, valor, valor_pago) values (%1, 10, 0), (%1, 10, 10)")
               .arg(id)
               .toUtf8()
               .constData());
    EXPECT_EQ(balcao.titulosAbertos().size(), 1);

    // A document that cannot be filled is not sent.
    b->sql("update clientes set cep = null");
    // The failed load gives 0 as the number and clears the earlier document from the component.
    EXPECT_EQ(balcao.carregaNfeNfSaida(id), 0);
    EXPECT_FALSE(servico.documentoCompleto());
    EXPECT_EQ(componente.NotasFiscais().Count(), 0);
    balcao.transmiteNfe();
    // The list has not grown: after a load that failed, the request to transmit does nothing, and
    // the earlier invoice is not sent a second time.
    EXPECT_EQ(enviadas, QList<int> {id});
}

// What the written document says: the header's fields, and per item its CFOP, charges and the fields of
// its ICMS group ("ICMS" names the group), IPI, PIS and share of the destination.
struct NotaEscrita {
    QHash<QString, QString> ide;    // ide and dest
    QHash<QString, QString> total;  // ICMSTot
    QList<QHash<QString, QString>> itens;
};

// Walks the XML once and keeps the names of the open elements as a path. A field's meaning comes
// from its parents on that path, because names such as vBC occur under ICMS, IPI and PIS alike.
NotaEscrita leNota(const QByteArray& xml)
{
    NotaEscrita n;
    QXmlStreamReader r(xml);
    QStringList caminho;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            caminho << r.name().toString();
            // Each det opens a new item, and what follows goes to the last one. The element right
            // below ICMS is the group the writer chose, for example ICMS20, and its name is kept
            // under "ICMS".
            if (caminho.last() == QLatin1String("det"))
                n.itens.append(QHash<QString, QString>());
            else if (caminho.size() >= 2 && caminho.at(caminho.size() - 2) == QLatin1String("ICMS") && caminho.contains(QLatin1String("det")))
                n.itens.last()[QStringLiteral("ICMS")] = caminho.last();
        } else if (r.isEndElement()) {
            // Pushing on each start and popping on each end keeps the path right, including for
            // elements without any text.
            caminho.removeLast();
        } else if (r.isCharacters() && !r.isWhitespace() && caminho.size() >= 2) {
            const qsizetype k = caminho.size();
            const QString campo = caminho.last();
            const QString pai = caminho.at(k - 2);
            const QString texto = r.text().toString();
            // Only direct children of ide and dest are taken, which leaves out the address. Both
            // go into one map, so the tests can ask for idDest and indIEDest in the same way.
            if (pai == QLatin1String("ide") || pai == QLatin1String("dest"))
                n.ide[campo] = texto;
            else if (pai == QLatin1String("ICMSTot"))
                n.total[campo] = texto;
            else if (caminho.contains(QLatin1String("det"))) {
                // The prefix keeps equal names apart. On the path det, imposto, ICMS, ICMS20, vBC
                // the third name from the end is ICMS, so the value is stored as "ICMS.vBC"
                // whichever group it is in, while fields of prod keep their bare names.
                auto& it = n.itens.last();
                if (pai == QLatin1String("prod"))
                    it[campo] = texto;
                else if (k >= 3 && caminho.at(k - 3) == QLatin1String("ICMS"))
                    it[QStringLiteral("ICMS.") + campo] = texto;
                else if (pai == QLatin1String("IPITrib"))
                    it[QStringLiteral("IPI.") + campo] = texto;
                else if (pai == QLatin1String("PISAliq"))
                    it[QStringLiteral("PIS.") + campo] = texto;
                else if (pai == QLatin1String("ICMSUFDest"))
                    it[QStringLiteral("UFDest.") + campo] = texto;
            }
        }
    }
    return n;
}

// An item as one line: CFOP, charges, ICMS group and the amounts it carries, IPI base/value, PIS base, the
// destination's share.
QString resumoItem(const QHash<QString, QString>& it)
{
    // The line holds just the fields the document has, in a fixed order. An expected text thus
    // also states what must be absent: "5102 ICMS40 PIS=50.00" fails if the writer adds an ICMS
    // base to an exempt item.
    QStringList p {it.value(QStringLiteral("CFOP"))};
    for (const char* c : {"vFrete", "vSeg", "vOutro", "vDesc"})
        if (it.contains(QLatin1String(c)))
            p << QLatin1String(c) + QLatin1Char('=') + it.value(QLatin1String(c));
    p << it.value(QStringLiteral("ICMS"));
    // Starts with the reduction and the base and ends with the credit, in the order the expected
    // texts are written in. The names not present in the item's group are passed over.
    for (const char* c : {"pRedBC", "vBC", "vICMSOp", "pDif", "vICMSDif", "vICMS", "vBCST", "vICMSST", "vCredICMSSN"})
        if (it.contains(QStringLiteral("ICMS.") + QLatin1String(c)))
            p << QLatin1String(c) + QLatin1Char('=') + it.value(QStringLiteral("ICMS.") + QLatin1String(c));
    if (it.contains(QStringLiteral("IPI.vIPI")))
        p << QStringLiteral("IPI=") + it.value(QStringLiteral("IPI.vBC")) + QLatin1Char('/') + it.value(QStringLiteral("IPI.vIPI"));
    // The PIS base stands for COFINS too, which is not read. It is there when the item has the
    // group taxed by a rate.
    if (it.contains(QStringLiteral("PIS.vBC")))
        p << QStringLiteral("PIS=") + it.value(QStringLiteral("PIS.vBC"));
    if (it.contains(QStringLiteral("UFDest.vICMSUFDest")))
        p << QStringLiteral("UFDest=") + it.value(QStringLiteral("UFDest.vICMSUFDest"));
    return p.join(QLatin1Char(' '));
}

// The registers of a shop whose products cover every ICMS code, with the flags the reference data gives
// the situation codes; customers in the state and in RJ, contributor or not.
const char* const kLojaDeImpostos =
    "insert into codsituacaotrib (codigo, descricao, simples, icms, st) values ('10', 'COM ST', 'NAO', 'SIM', 'SIM'),"
    " ('20', 'REDUCAO', 'NAO', 'SIM', 'NAO'), ('40', 'ISENTA', 'NAO', 'NAO', 'NAO'), ('41', 'NAO TRIBUTADA', 'NAO', 'NAO', 'NAO'),"
    " ('51', 'DIFERIMENTO', 'NAO', 'NAO', 'NAO'), ('70', 'REDUCAO COM ST', 'NAO', 'SIM', 'SIM'), ('90', 'OUTRAS', 'NAO', 'SIM', 'NAO'),"
    " ('101', 'SN COM CREDITO', 'SIM', 'NAO', 'NAO'), ('102', 'SN SEM CREDITO', 'SIM', 'NAO', 'NAO'),"
    " ('201', 'SN COM CREDITO E ST', 'SIM', 'NAO', 'SIM'), ('202', 'SN SEM CREDITO COM ST', 'SIM', 'NAO', 'SIM'),"
    " ('500', 'SN ST ANTERIOR', 'SIM', 'NAO', 'NAO'), ('900', 'SN OUTROS', 'SIM', 'SIM', 'NAO');"
    "insert into icminterno (codigo, descricao, aliquota, p_red_base, p_diferido, cst_diferido, mensagem_diferido) values"
    " (3, 'DIFERIDA', 18, 20, 33.33, '51', 'ICMS DIFERIDO'), (4, 'ZERO', 0, 0, 0, null, null);"
    "insert into reducao (codigo, descricao, rd_sai_no_estado, rd_sai_fr_estado) values (1, 'RED 20', 20, 20), (2, 'RED 10', 10, 10);"
    "insert into classificacao_fiscal (codigo, classificacao, descricao, saida_cst_ipi, saida_aliq_ipi, saida_cst_pis,"
    " saida_aliq_pis, saida_cst_cofins, saida_aliq_cofins, imposto_federal, imposto_estadual, imposto_municipal,"
    " imposto_importado, diferimento) values (2, '84713012', 'COMPUTADORES', '50', 10, '01', 1.65, '01', 7.6, 0, 0, 0, 0, 'SIM');"
    "insert into classificacao_fiscal_uf (classificacao_fiscal, uf, saida_original, saida_12, saida_7, saida_4) values"
    " (1, 'SP', 40, 0, 0, 0), (1, 'RJ', 0, 0, 0, 0);"
    "insert into icmexterno (uforigem, ufdestino, substtributario, aliquota_interna) values ('SP', 'SP', 'SIM', 18),"
    " ('SP', 'RJ', 'NAO', 20);"
    "insert into icmexterno_origem (uforigem, ufdestino, origem, aliquota) values ('SP', 'RJ', '0', 12), ('SP', 'SP', '0', 18);"
    "insert into movimentoestoque (codigo, descricao, tributaicm, tributaipi, trib_piscofins, trib_icms_subs_trib) values"
    " ('5101', 'VENDA DE PRODUCAO', 'SIM', 'SIM', 'SIM', 'NAO'), ('5401', 'VENDA DE PRODUCAO COM ST', 'SIM', 'SIM', 'SIM', 'NORMAL'),"
    " ('5403', 'VENDA COM ST SUBSTITUTO', 'SIM', 'NAO', 'SIM', 'NORMAL'), ('6102', 'VENDA FORA DO ESTADO', 'SIM', 'NAO', 'SIM', 'NAO'),"
    " ('6108', 'VENDA A NAO CONTRIBUINTE FORA DO ESTADO', 'SIM', 'NAO', 'SIM', 'NAO'),"
    " ('6404', 'VENDA FORA COM ST RETIDO', 'NAO', 'NAO', 'SIM', 'NAO');"
    "insert into produtos (id_produto, codigo_produto, descricao, ncm, tabela_sit_tributaria, tabela_icm, unidade_saida, gera_nf,"
    " tabela_red_base_calc) values (20, 'C00', 'CST 00', '73181500', '00', 1, 1, 'SIM', null),"
    " (21, 'C10', 'CST 10', '73181500', '10', 1, 1, 'SIM', null), (22, 'C20', 'CST 20', '73181500', '20', 1, 1, 'SIM', 1),"
    " (23, 'C40', 'CST 40', '73181500', '40', 1, 1, 'SIM', null), (24, 'C41', 'CST 41', '73181500', '41', 1, 1, 'SIM', null),"
    " (25, 'C51', 'DIFERIDO', '84713012', '00', 3, 1, 'SIM', 2), (26, 'C60', 'CST 60', '73181500', '60', 1, 1, 'SIM', null),"
    " (27, 'C60Z', 'CST 60 SEM ALIQUOTA', '73181500', '60', 4, 1, 'SIM', null),"
    " (28, 'C70', 'CST 70', '73181500', '70', 1, 1, 'SIM', 1), (29, 'C90', 'CST 90', '73181500', '90', 1, 1, 'SIM', 1),"
    " (30, 'C00R', 'CST 00 COM REDUCAO', '73181500', '00', 1, 1, 'SIM', 1),"
    " (31, 'S101', 'CSOSN 101', '73181500', '101', 1, 1, 'SIM', null), (32, 'S102', 'CSOSN 102', '73181500', '102', 1, 1, 'SIM', null),"
    " (33, 'S201', 'CSOSN 201', '73181500', '201', 1, 1, 'SIM', null), (34, 'S202', 'CSOSN 202', '73181500', '202', 1, 1, 'SIM', null),"
    " (35, 'S500', 'CSOSN 500', '73181500', '500', 1, 1, 'SIM', null), (36, 'S900', 'CSOSN 900', '73181500', '900', 1, 1, 'SIM', 1),"
    " (37, 'IPI', 'COM IPI', '84713012', '00', 1, 1, 'SIM', null),"
    " (38, 'C10P', 'CST 10 PRODUZIDO', '73181500', '10', 1, 1, 'SIM', null);"
    "insert into estoque (codigo, codigo_marca, origem, tipo_produto, tributa_ipi, situ_trib_especial)"
    " select g, 1, '0', case g when 38 then 'PRODUÇÃO PRÓPRIA' else 'REVENDA' end, case g when 37 then 'SIM' else 'NAO' end,"
    " case g when 25 then 'SIM' else 'NAO' end from generate_series(20, 38) g;"
    "insert into clientes (id_cliente, nome, tipo_cliente, cpf, cgc, endereco, numero, bairro, cidade, uf, cep,"
    " codigo_municipio_ibge, consumidor_final, dest_desc_nfe, subs_tributario, optante_simples, indicador_ie, inscricao, mva, ativo)"
    " values (6, 'OFICINA RIO LTDA', 'JURIDICA', null, '11444777000161', 'RUA DO RIO', '10', 'CENTRO', 'RIO DE JANEIRO', 'RJ',"
    " '20010000', '3304557', 'NAO', 'SIM', 'NAO', 'NAO', 'CONTRIBUINTE', '12345678', 'NAO', 'SIM'),"
    " (7, 'CLINICA RIO LTDA', 'JURIDICA', null, '33000167000101', 'RUA DO RIO', '20', 'CENTRO', 'RIO DE JANEIRO', 'RJ',"
    " '20010000', '3304557', 'SIM', 'SIM', 'NAO', 'NAO', 'CONTRIBUINTE', '87654321', 'NAO', 'SIM'),"
    " (8, 'JOSE DO RIO', 'FISICA', '11144477735', null, 'RUA DO RIO', '30', 'CENTRO', 'RIO DE JANEIRO', 'RJ', '20010000',"
    " '3304557', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO CONTRIBUINTE', 'NAO CONTRIBUINTE', 'NAO', 'SIM');";

// Documents through the builder, the loader and the writer, each against figures worked by hand from the law:
// the ICMS base is the goods less the discount with the charges that enter it (and the IPI for a final
// consumer), reduced only where the code's group shows the reduction; PIS and COFINS on the revenue less the
// ICMS carried; IPI on the goods with the charges less the discount. The header is the sum of what the items'
// groups carry, the CFOP's first digit follows the destination, and only an NF-e to a final consumer of
// another state who is no contributor carries the destination's share.
TEST_F(FaturamentoTest, DocumentosComOsImpostosDaLei)
{
    // Committed once through b, so every document of the table starts from the same registers. The
    // changes a single document needs are made later, inside its own transaction.
    b->sql(kLojaDeImpostos);
    // Under this regime the items carry a credit in place of the ICMS: 2.56 % of 100.00 is 2.56.
    // As no ICMS is carried, nothing is taken off the PIS base, which stays at 100.00.
    const char* const simples = "update empresa set regime_icms = '1', aliqicms = 2.56, regime_fed = 'SIMPLES';";
    // Makes customer 5 one from whom the tax is collected in advance. With the margin of 40 % the
    // base is 100.00 × 1.40, or 140.00, and 18 % of it is 25.20. Less the item's own ICMS of 18.00
    // that leaves 7.20; under code 70 the own ICMS is 14.40, which leaves 10.80.
    const char* const substituto = "update clientes set subs_tributario = 'SIM', mva = 'SIM' where id_cliente = 5;";
    // Lets insurance and other charges enter the total beside the freight. In the case with a
    // discount, 3 × 21.50 is 64.50; less 7.53, which is the gap to 3 × 18.99, and plus 8.50, 2.78
    // and 1.00 it comes to 69.25.
    const char* const todasCompoem = "update empresa set seguro_compoe = 'SIM', despesa_compoe_nf = 'SIM';";
    struct Documento {
        const char* nome;
        const char* tipo;
        int cliente;
        const char* itens;     // (linha, produto, quantidade, preço, preço original) of order 90's lines
        const char* cargas;    // NF-e: freight, insurance, other; NFC-e: the order's freight
        QString preparo;       // the row's own changes
        QStringList esperado;  // each item as the document writes it; none: not listed one by one
        const char* totais;    // the header's vBC vICMS vST vICMSUFDest vNF
        // The operation chosen on the NF-e's header. Most documents leave it at 5102, and the
        // item's CFOP may still come out different, as with 5403, 5405 or 6102.
        const char* natop = "5102";
    };
    // Some sums behind the rows. Deferral: 100.00 reduced by 20 % is 80.00, its ICMS 14.40, of
    // which 33.33 % or 4.80 is deferred and 9.60 stays. Destination's share: 20 % less 12 % of
    // 100.00 is 8.00. Leftovers: a freight of 10.00 over three equal items is 3.33, 3.33 and 3.34.
    // With 500 items the freight of 10.50 gives 0.02 to each of 499, 9.98 in all, and 0.52 to the
    // last.
    const Documento documentos[] = {
        {"CST 00", "NFE", 5, "(1, 20, 1, 100, 100)", "0, 0, 0", {}, {"5102 ICMS00 vBC=100.00 vICMS=18.00 PIS=82.00"},
         "100.00 18.00 0.00 0.00 100.00"},
        {"CST 10 com ST sobre o valor da operação", "NFE", 5, "(1, 21, 1, 100, 100)", "0, 0, 0", substituto,
         {"5403 ICMS10 vBC=100.00 vICMS=18.00 vBCST=140.00 vICMSST=7.20 PIS=82.00"}, "100.00 18.00 7.20 0.00 107.20"},
        {"CST 20 com redução", "NFE", 5, "(1, 22, 1, 100, 100)", "0, 0, 0", {},
         {"5102 ICMS20 pRedBC=20.0000 vBC=80.00 vICMS=14.40 PIS=85.60"}, "80.00 14.40 0.00 0.00 100.00"},
        {"CST 40 ao lado de CST 00", "NFE", 5, "(1, 23, 1, 50, 50), (2, 20, 1, 30, 30)", "0, 0, 0", {},
         {"5102 ICMS40 PIS=50.00", "5102 ICMS00 vBC=30.00 vICMS=5.40 PIS=24.60"}, "30.00 5.40 0.00 0.00 80.00"},
        {"CST 41", "NFE", 5, "(1, 24, 1, 100, 100)", "0, 0, 0", {}, {"5102 ICMS40 PIS=100.00"}, "0.00 0.00 0.00 0.00 100.00"},
        {"CST 51 com a redução do diferimento antes dele", "NFE", 5, "(1, 25, 1, 100, 100)", "0, 0, 0",
         QStringLiteral("update nf_saida set diferimento = 'SIM' where num_pedido = 90;"),
         {"5102 ICMS51 pRedBC=20.0000 vBC=80.00 vICMSOp=14.40 pDif=33.3300 vICMSDif=4.80 vICMS=9.60 PIS=90.40"},
         "80.00 9.60 0.00 0.00 100.00"},
        {"CST 60 com e sem alíquota, com o CFOP marcado como tributado", "NFE", 5, "(1, 26, 1, 40, 40), (2, 27, 1, 60, 60)", "0, 0, 0",
         QStringLiteral("update movimentoestoque set tributaicm = 'SIM' where codigo = '5405';"),
         {"5405 ICMS60 PIS=40.00", "5405 ICMS60 PIS=60.00"}, "0.00 0.00 0.00 0.00 100.00"},
        {"CST 70: a redução no ICMS, o ST sobre o valor da operação", "NFE", 5, "(1, 28, 1, 100, 100)", "0, 0, 0",
         QString::fromLatin1(substituto) + QStringLiteral("update movimentoestoque set trib_icms_subs_trib = 'NORMAL' where codigo = '5102';"),
         {"5102 ICMS70 pRedBC=20.0000 vBC=80.00 vICMS=14.40 vBCST=140.00 vICMSST=10.80 PIS=85.60"}, "80.00 14.40 10.80 0.00 110.80"},
        {"CST 90 com redução", "NFE", 5, "(1, 29, 1, 100, 100)", "0, 0, 0", {},
         {"5102 ICMS90 pRedBC=20.0000 vBC=80.00 vICMS=14.40 PIS=85.60"}, "80.00 14.40 0.00 0.00 100.00"},
        {"produto com redução vendido como CST 00", "NFE", 5, "(1, 30, 1, 100, 100)", "0, 0, 0", {},
         {"5102 ICMS00 vBC=100.00 vICMS=18.00 PIS=82.00"}, "100.00 18.00 0.00 0.00 100.00"},
        {"CSOSN 101", "NFE", 5, "(1, 31, 1, 100, 100)", "0, 0, 0", simples, {"5102 ICMSSN101 vCredICMSSN=2.56 PIS=100.00"},
         "0.00 0.00 0.00 0.00 100.00"},
        {"CSOSN 102", "NFE", 5, "(1, 32, 1, 100, 100)", "0, 0, 0", simples, {"5102 ICMSSN102 PIS=100.00"}, "0.00 0.00 0.00 0.00 100.00"},
        {"CSOSN 201", "NFE", 5, "(1, 33, 1, 100, 100)", "0, 0, 0",
         QString::fromLatin1(simples) + QString::fromLatin1(substituto)
             + QStringLiteral("update movimentoestoque set trib_icms_subs_trib = 'SIMPLES' where codigo = '5102';"),
         {"5102 ICMSSN201 vBCST=140.00 vICMSST=7.20 vCredICMSSN=2.56 PIS=100.00"}, "0.00 0.00 7.20 0.00 107.20"},
        {"CSOSN 202", "NFE", 5, "(1, 34, 1, 100, 100)", "0, 0, 0",
         QString::fromLatin1(simples) + QString::fromLatin1(substituto)
             + QStringLiteral("update movimentoestoque set trib_icms_subs_trib = 'SIMPLES' where codigo = '5102';"),
         {"5102 ICMSSN202 vBCST=140.00 vICMSST=7.20 PIS=100.00"}, "0.00 0.00 7.20 0.00 107.20"},
        {"CSOSN 500", "NFE", 5, "(1, 35, 1, 100, 100)", "0, 0, 0", simples, {"5405 ICMSSN500 PIS=100.00"}, "0.00 0.00 0.00 0.00 100.00"},
        {"CSOSN 900 com redução", "NFE", 5, "(1, 36, 1, 100, 100)", "0, 0, 0", simples, {"5102 ICMSSN900 vCredICMSSN=2.56 PIS=100.00"},
         "0.00 0.00 0.00 0.00 100.00"},
        {"interestadual a contribuinte, operação 5102, frete na base", "NFE", 6, "(1, 20, 1, 1000, 1000)", "100, 0, 0", {},
         {"6102 vFrete=100.00 ICMS00 vBC=1100.00 vICMS=132.00 PIS=968.00"}, "1100.00 132.00 0.00 0.00 1100.00"},
        {"interestadual a consumidor final com IE", "NFE", 7, "(1, 20, 1, 100, 100)", "0, 0, 0", {},
         {"6102 ICMS00 vBC=100.00 vICMS=12.00 PIS=88.00"}, "100.00 12.00 0.00 0.00 100.00"},
        {"interestadual a consumidor final sem IE", "NFE", 8, "(1, 20, 1, 100, 100)", "0, 0, 0", {},
         {"6108 ICMS00 vBC=100.00 vICMS=12.00 PIS=88.00 UFDest=8.00"}, "100.00 12.00 0.00 8.00 100.00", "6108"},
        {"NFC-e a cliente de outro estado", "NFCE", 8, "(1, 20, 1, 100, 100)", "0", {},
         {"5102 ICMS00 vBC=100.00 vICMS=18.00 PIS=82.00"}, "100.00 18.00 0.00 0.00 100.00"},
        {"NFC-e de CST 10 e 60 de revenda", "NFCE", 5, "(1, 21, 1, 100, 100), (2, 26, 1, 50, 50)", "0", {},
         {"5405 ICMS10 vBC=100.00 vICMS=18.00 vBCST=0.00 vICMSST=0.00 PIS=82.00", "5405 ICMS60 PIS=50.00"},
         "100.00 18.00 0.00 0.00 150.00"},
        {"IPI a consumidor final entra na base do ICMS", "NFE", 5, "(1, 37, 1, 100, 100)", "0, 0, 0",
         QStringLiteral("update clientes set consumidor_final = 'SIM' where id_cliente = 5;"
                        "update movimentoestoque set tributaipi = 'SIM' where codigo = '5102';"),
         {"5102 ICMS00 vBC=110.00 vICMS=19.80 IPI=100.00/10.00 PIS=80.20"}, "110.00 19.80 0.00 0.00 110.00"},
        {"desconto com frete, seguro e outras: 3 × 21,50 com 7,53 de desconto", "NFE", 5, "(1, 20, 3, 18.99, 21.50)", "8.50, 2.78, 1.00",
         todasCompoem, {"5102 vFrete=8.50 vSeg=2.78 vOutro=1.00 vDesc=7.53 ICMS00 vBC=69.25 vICMS=12.46 PIS=56.79"},
         "69.25 12.46 0.00 0.00 69.25"},
        {"sobras do rateio no último item, antes dos impostos", "NFE", 5, "(1, 20, 1, 100, 100), (2, 20, 1, 100, 100), (3, 20, 1, 100, 100)",
         "10.00, 0.05, 1.00", todasCompoem,
         {"5102 vFrete=3.33 vSeg=0.02 vOutro=0.33 ICMS00 vBC=103.68 vICMS=18.66 PIS=85.02",
          "5102 vFrete=3.33 vSeg=0.02 vOutro=0.33 ICMS00 vBC=103.68 vICMS=18.66 PIS=85.02",
          "5102 vFrete=3.34 vSeg=0.01 vOutro=0.34 ICMS00 vBC=103.69 vICMS=18.66 PIS=85.03"},
         "311.05 55.98 0.00 0.00 311.05"},
        {"NFC-e com frete: 10,00 e 20,00 com 12,00", "NFCE", 5, "(1, 20, 1, 10, 10), (2, 20, 1, 20, 20)", "12", {},
         {"5102 vFrete=4.00 ICMS00 vBC=14.00 vICMS=2.52 PIS=11.48", "5102 vFrete=8.00 ICMS00 vBC=28.00 vICMS=5.04 PIS=22.96"},
         "42.00 7.56 0.00 0.00 42.00"},
        // 499 items of 2.01 (0.36 each) and the last of 1.99 + 0.52
        {"500 itens", "NFE", 5, nullptr, "10.50, 0, 0", {}, {}, "1005.50 180.09 0.00 0.00 1005.50"},
    };
    for (const Documento& doc : documentos) {
        SCOPED_TRACE(doc.nome);
        const bool nfce = QLatin1String(doc.tipo) == QLatin1String("NFCE");
        // The order is number 90 in every case, which the rollback makes possible. The freight is
        // written on the order for an NFC-e alone; an NF-e takes its charges from the header the
        // screen made, and the order's stays 0.
        QString sql = QStringLiteral("insert into pedidos (num_pedido, codigo_cliente, codigo_cond_pag, codigo_vendedor, valor_frete,"
                                     " perc_desconto) values (90, %1, 1, 3, %2, 0);")
                          .arg(doc.cliente)
                          .arg(nfce ? QString::fromLatin1(doc.cargas) : QStringLiteral("0"));
        // A case without an item list stands for the large order: 500 lines of product 20 at 1.99,
        // numbered from 1.
        if (doc.itens)
            sql += QStringLiteral("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade,"
                                  " quantidade_devolvida, preco, preco_original) select 90, t.n, t.p, 1, t.q, 0, t.pr, t.po"
                                  " from (values %1) t(n, p, q, pr, po);")
                       .arg(QString::fromLatin1(doc.itens));
        else
            sql += QStringLiteral("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade,"
                                  " quantidade_devolvida, preco, preco_original) select 90, g, 20, 1, 1, 0, 1.99, 1.99"
                                  " from generate_series(1, 500) g;");
        // The two models need different groundwork. An NFC-e is refused without a cash entry, so
        // one of 10000 is made, more than any of these totals. An NF-e needs the header and the
        // item rows, inserted in the order of the lines so that they match the expected texts.
        if (nfce)
            sql += QStringLiteral("insert into caixa (id_caixa, num_pedido, troco) values (90, 90, 0);"
                                  "insert into caixa_modalidades (id_caixa, valor, id_modalidade_pagamento) values (90, 10000, 1);");
        else
            sql += QStringLiteral("insert into nf_saida (num_pedido, modelo, natop, finnfe, tipo_faturamento, id_condicao_pagamento,"
                                  " id_modalidade_pagamento, modfrete, vfrete, vseg, voutro, indpres) values (90, '55', '%1', 'NORMAL',"
                                  " 'CLIENTE', 1, 1, 'Frete por conta do remetente', %2, 'Operação presencial');"
                                  "insert into nf_saida_itens (id_nf_saida, id_produto, id_marca) select (select max(id_nf_saida)"
                                  " from nf_saida), id_produto, codigo_marca from itens_pedido where num_pedido = 90 order by item_pedido;")
                       .arg(QString::fromLatin1(doc.natop), QString::fromLatin1(doc.cargas));
        conn->startTransaction();
        // The case's own changes come last, because some of them update the invoice header that
        // the statements before have just inserted.
        conn->execSql(sql + doc.preparo);
        PedidoFaturamento p;
        p.pedidos = {QStringLiteral("90")};
        p.tipo = QString::fromLatin1(doc.tipo);
        p.tipoFaturamento = QStringLiteral("CLIENTE");
        // An NFC-e has to be told the buyer's document for the recipient to appear in it, and
        // whichever of CPF and CNPJ the customer has is used. An NF-e finds its customer through
        // the order, so it gets none.
        p.documento = nfce ? conn->selectValue(QStringLiteral("select coalesce(cpf, cgc) from clientes where id_cliente = %1")
                                                   .arg(doc.cliente))
                                 .toString()
                                 .trimmed()
                           : QString();
        p.idUsuario = 1;
        p.hoje = QDate(2026, 3, 1);
        avisos.vistos.clear();
        const int id = gera_nf_saida_pedido(*conn, p, ConfiguracaoFaturamento {}, EntradasTela {}, avisos);
        kiv::fiscal::nfe::TNFe nfe;
        // Loaded while the transaction is still open, as the invoice's rows exist nowhere else.
        // The load is skipped when the build gave no invoice.
        const bool carregada = id > 0 && carrega_nfe_nf_saida(*conn, id, ConfiguracaoFaturamento {}, nfe, avisos).carregada;
        // Everything needed is in the record by now. Rolling back before the assertions also
        // returns the number taken and undoes the changes to the company, the customer and the
        // operations.
        conn->rollback();
        ASSERT_TRUE(carregada) << avisos.vistos.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(avisos.vistos.isEmpty()) << avisos.vistos.join(QLatin1Char('|')).toStdString();

        // The figures are read from the written XML and not from the record, so what is checked is
        // what the authority would receive.
        const NotaEscrita n = leNota(xmlDaNota(nfe));
        QStringList itens;
        // The items' amounts are added up here and later compared with the header. Decimals keep
        // the cents exact, where sums of 500 binary fractions might not.
        kiv::platform::Decimal bc, icms, bcst, st, ufDest, frete, desconto;
        const auto soma = [](kiv::platform::Decimal& s, const QHash<QString, QString>& it, const char* campo) {
            s = s + kiv::platform::Decimal::parse(it.value(QLatin1String(campo), QStringLiteral("0")));
        };
        // The first digit follows the destination: idDest 1 gives 5, within the state, and 2 gives
        // 6, another state. An NFC-e has 5 whatever the customer's address says.
        const QChar digito = n.ide.value(QStringLiteral("mod")) == QLatin1String("65") ? QLatin1Char('5')
                                                                                      : QChar(char16_t(u'4' + n.ide.value(QStringLiteral("idDest")).toInt()));
        // All four conditions must hold: model 55, another state, a final consumer, and a
        // recipient who is no contributor, indicator 9. Customer 7 is a final consumer in RJ but a
        // contributor, so that document has no share.
        const bool partilha = n.ide.value(QStringLiteral("mod")) == QLatin1String("55") && n.ide.value(QStringLiteral("idDest")) == QLatin1String("2")
                           && n.ide.value(QStringLiteral("indFinal")) == QLatin1String("1")
                           && n.ide.value(QStringLiteral("indIEDest")) == QLatin1String("9");
        for (const auto& it : n.itens) {
            itens << resumoItem(it);
            soma(bc, it, "ICMS.vBC");
            soma(icms, it, "ICMS.vICMS");
            soma(bcst, it, "ICMS.vBCST");
            soma(st, it, "ICMS.vICMSST");
            soma(ufDest, it, "UFDest.vICMSUFDest");
            soma(frete, it, "vFrete");
            soma(desconto, it, "vDesc");
            EXPECT_EQ(it.value(QStringLiteral("CFOP")).at(0), digito) << resumoItem(it).toStdString();
            // Asks the program's own rule which CFOPs an NFC-e may carry, the same rule that stops
            // the build at the end of this test.
            if (n.ide.value(QStringLiteral("mod")) == QLatin1String("65")) {
                EXPECT_TRUE(cfopDaNfce(it.value(QStringLiteral("CFOP")))) << resumoItem(it).toStdString();
            }
            // Checks one direction: an item with a share must belong to such a document. That the
            // share is there when it is due is left to the expected item texts and totals.
            if (it.contains(QStringLiteral("UFDest.vICMSUFDest"))) {
                EXPECT_TRUE(partilha) << resumoItem(it).toStdString();
            }
        }
        // Joined into one text, so that a failure shows all items side by side. The large order is
        // checked by its item count and its totals.
        if (!doc.esperado.isEmpty()) {
            EXPECT_EQ(itens.join(QLatin1Char('\n')).toStdString(), doc.esperado.join(QLatin1Char('\n')).toStdString());
        } else {
            EXPECT_EQ(itens.size(), 500);
        }
        // A total missing from the document reads as 0.00, which lets it be compared with a sum
        // over items that do not carry the field either.
        const auto texto = [&n](const char* campo) { return n.total.value(QLatin1String(campo), QStringLiteral("0.00")); };
        const auto total = [&texto](const char* campo) { return kiv::platform::Decimal::parse(texto(campo)); };
        // These compare the document with itself, header against items, and hold for any rates.
        // The totals written in the table then fix the amounts.
        EXPECT_EQ(total("vBC"), bc);
        EXPECT_EQ(total("vICMS"), icms);
        EXPECT_EQ(total("vBCST"), bcst);
        EXPECT_EQ(total("vST"), st);
        EXPECT_EQ(total("vICMSUFDest"), ufDest);
        EXPECT_EQ(total("vFrete"), frete);
        EXPECT_EQ(total("vDesc"), desconto);
        // Built in the order of the table's text: vBC, vICMS, vST, vICMSUFDest, vNF.
        QStringList cabecalho;
        for (const char* c : {"vBC", "vICMS", "vST", "vICMSUFDest", "vNF"})
            cabecalho << texto(c);
        EXPECT_EQ(cabecalho.join(QLatin1Char(' ')), QString::fromLatin1(doc.totais));
        EXPECT_EQ(errosDeEsquema(nfe), QString());
    }

    // An item no NFC-e can carry stops the build before anything is signed, naming it.
    b->sql("insert into pedidos (num_pedido, codigo_cliente, codigo_cond_pag, valor_frete, perc_desconto) values (91, 5, 1, 0, 0);"
           "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida, preco,"
           " preco_original) values (91, 1, 20, 1, 1, 0, 10, 10), (91, 2, 38, 1, 1, 0, 10, 10);"
           "insert into caixa (id_caixa, num_pedido, troco) values (91, 91, 0);"
           "insert into caixa_modalidades (id_caixa, valor, id_modalidade_pagamento) values (91, 20, 1);");
    // Drops the notices of the documents above, as the comparison below is with the whole list.
    avisos.vistos.clear();
    const QString antes = valor(QStringLiteral("select count(*) from nf_saida"));
    // Product 20 could go out alone, but product 38 is the shop's own production under code 10,
    // which leads to CFOP 5401. One such item stops the whole invoice and is not left out
    // silently.
    EXPECT_EQ(gera("91", "NFCE"), 0);
    // Exactly one notice, which names the item by code and description, gives the CFOP and says
    // what to issue in its place.
    EXPECT_EQ(avisos.vistos, QStringList {QStringLiteral("O item C10P - CST 10 PRODUZIDO não pode sair em NFC-e: o CFOP 5401 não é aceito"
                                                         " na NFC-e. Emita uma NF-e para ele.")});
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_saida")), antes);
}

} // namespace
