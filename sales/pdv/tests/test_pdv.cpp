// The point of sale's engine driven by key scripts against a real PostgreSQL with the shipped
// structure: code and label reading, the sale in memory, the closing and the rows it writes.
#include "finance/liquidacao/ValesFinanceiro.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/testing/PgFaultProxy.h"
#include "sales/caixa/RegistroCaixa.h"
#include "sales/pdv/LeituraCodigo.h"
#include "sales/pdv/VendaPdv.h"
#include "shell/testing/ConexaoTeste.h"

#include <QMap>
#include <gtest/gtest.h>
#include <memory>

using namespace kiv::sales::pdv;
using kiv::platform::Decimal;
using kiv::platform::db::Connection;
using kiv::testing::PgFaultProxy;

// gtest finds PrintTo by argument-dependent lookup, so the overload has to sit in the namespace
// QString belongs to. The two Qt macros open and close that namespace when Qt is built inside one
// and expand to nothing otherwise. Failed comparisons then show the text in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Expected amounts are written with a decimal point and compared as Decimal, so no binary rounding
// enters a check such as 0.3125 against 0.312.
Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }

// Pins how the length and the leading 2 decide the type of a code. In 2005678012503 the 2 marks a
// label, 005678 is the product key, 01250 is the price 12.50 and the last digit is not part of
// either. Codes without the label form become a key padded with zeros to 18 characters.
TEST(LeituraCodigoPdv, TabelaDeCodigos)
{
    // One row of the table: the typed code and the four results expected for it. chave is empty
    // for an invalid code, and valor is 0 wherever the code carries no price.
    struct Caso {
        const char* codigo;
        TipoCodigo tipo;
        const char* chave;
        const char* valor;
        bool livre;
    };
    // The rows sit on both sides of the limits: 12 against 11 characters for a label, 7 against 8
    // digits for Ean8, and 19 digits, one more than the 18-character key holds. 0007891000 and
    // 7891000 must give the same key, or a product would be found under one spelling and missed
    // under the other.
    const Caso casos[] = {
        {"2005678012503", TipoCodigo::Etiqueta, "005678", "12.50", false},
        {"2000000004509", TipoCodigo::Etiqueta, "000000", "4.50", true},
        {"200567801250", TipoCodigo::Etiqueta, "005678", "12.50", false},   // 12 characters are enough
        {"20056780125", TipoCodigo::Outro, "000000020056780125", "0", false}, // 11: a plain barcode
        {"7891000", TipoCodigo::Outro, "000000000007891000", "0", false},
        {"0007891000", TipoCodigo::Outro, "000000000007891000", "0", false},
        {"78910001", TipoCodigo::Ean8, "000000000078910001", "0", false},
        {"7891234567895", TipoCodigo::Ean13, "000007891234567895", "0", false},
        {"17891234567892", TipoCodigo::Gtin14, "000017891234567892", "0", false},
        {"789100A", TipoCodigo::Invalido, "", "0", false},
        {"", TipoCodigo::Invalido, "", "0", false},
        {"1234567890123456789", TipoCodigo::Invalido, "", "0", false},
    };
    // The code is streamed into each check because a failure inside the loop would otherwise not
    // tell which row it came from.
    for (const auto& c : casos) {
        const auto l = leCodigo(QString::fromLatin1(c.codigo));
        EXPECT_EQ(l.tipo, c.tipo) << c.codigo;
        EXPECT_EQ(l.chave, QString::fromLatin1(c.chave)) << c.codigo;
        EXPECT_EQ(l.valor, d(c.valor)) << c.codigo;
        EXPECT_EQ(l.livre, c.livre) << c.codigo;
    }
}

// Covers the limit of 23 hours since the register was opened, from the opening day and time and
// the current day and time.
TEST(LeituraCodigoPdv, PerguntaDas23Horas)
{
    const QDate hoje(2026, 3, 10);
    const QDate ontem = hoje.addDays(-1);
    // From 22:00 to 20:30 the next day is 22 h 30 min, still under the limit; the next check, at
    // 21:00, is exactly 23 hours and already counts.
    EXPECT_FALSE(abertoHa23Horas(ontem, QTime(22, 0), hoje, QTime(20, 30)));
    EXPECT_TRUE(abertoHa23Horas(ontem, QTime(22, 0), hoje, QTime(21, 0)));
    // Here 23 h 54 min have gone by, yet the answer is false: a register opened on the current day
    // does not raise the question.
    EXPECT_FALSE(abertoHa23Horas(hoje, QTime(0, 5), hoje, QTime(23, 59)));
    // From 00:30 yesterday to 23:45 today is 47 h 15 min. A calculation on the clock times alone
    // would see 23 h 15 min, and for the 22:00 opening above it would even be negative, so the
    // days have to count too.
    EXPECT_TRUE(abertoHa23Horas(ontem, QTime(0, 30), hoje, QTime(23, 45)));  // no wrap past midnight
}

// Fixture for the engine tests. It seeds a small shop, opens the register and fills a ServicosPdv
// whose callbacks answer from lists and record what the engine says. A test changes s or the
// seeded rows first, builds the engine with pdv(), sends keys, and then compares the engine's
// state with the rows in the database.
class PdvTest : public kiv::shell::testing::ConexaoTeste {
public:
    // The seeded numbers are used as plain literals throughout the tests. Products 10, 20 and 40
    // cost 65, 40 and 10 at retail and product 30 has price 0; stock starts at 10 for each.
    // Payment 1 is cash, 2 card, 3 voucher, 5 credit sale. Changing one of these values moves the
    // expected totals of many tests.
    void SetUp() override
    {
        criaBanco(QStringLiteral("pdv"));
        // The defaults matter as much as the data: the service fee is off, selling without an
        // invoice is allowed and customer 1 is the default customer. Tests that need something
        // else update the row before or during the sale.
        sql("insert into empresa (razaosocial, fantasia, uf, tipo_titulo_default, codigoclientedefault, taxa, vende_sem_nota,"
            " geratitapgvenda) values ('LOJA KIV LTDA', 'LOJA KIV', 'SP', 1, 1, 'NAO', 'SIM', 'SIM');"
            "insert into usuarios (idusuario, nome) values (1, 'ANA');"
            "insert into modalidadepag (codigo, descricao, caixa, estoque, titulos, cheque, controla_recebiveis,"
            " tipo_modalidade, tef, ativo, id_tipo_titulo, id_operacao_cobranca, id_localizacao_titulo) values"
            " (1, 'DINHEIRO', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'NORMAL', 'NAO', 'SIM', null, null, null),"
            " (2, 'CARTAO CREDITO', 'SIM', 'SIM', 'NAO', 'NAO', 'SIM', 'NORMAL', 'SIM', 'SIM', 1, 1, 1),"
            " (3, 'VALE', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'VALE', 'NAO', 'SIM', null, null, null),"
            " (5, 'CREDIARIO', 'SIM', 'SIM', 'SIM', 'NAO', 'NAO', 'NORMAL', 'NAO', 'SIM', null, null, null),"
            " (6, 'PIX', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'PIX', 'NAO', 'SIM', null, null, null);"
            "insert into condicaopag (codigo, descricao, parcelas, diasprimparc, diasdemaisparc, cobranca, ativo) values"
            " (1, 'A VISTA', 0, 0, 0, 'NAO', 'SIM'), (3, '3X', 3, 30, 30, 'SIM', 'SIM');"
            "insert into vendedores (codigo, nome, ativo) values (3, 'JOAO', 'SIM');"
            "insert into clientes (id_cliente, nome, ativo) values (1, 'CONSUMIDOR', 'SIM'), (5, 'MARIA', 'SIM'),"
            " (9, 'OPERADORA', 'SIM');"
            "insert into localizatitulo (codigo, descricao, dias) values (1, 'CARTEIRA', 0);"
            "insert into tipostitulo (codigo, descricao, soma_credito) values (1, 'DUPLICATA', 'SIM');"
            "insert into clientes_valor_credito (id_cliente, limite, localizacao, id_operacao_cobranca, prazo_inatividade,"
            " num_max_dias) values (5, 1000, 1, 1, 0, 0);"
            "insert into planocontadespesa (codigo, descricao) values ('00001', 'DESPESAS GERAIS');"
            "insert into marca (codigo, marca) values (1, 'ACME');"
            "insert into produtos (id_produto, codigo_produto, descricao, codigo_grupo1) values"
            " (10, 'P10', 'PARAFUSO', 1), (20, 'P20', 'QUEIJO', 1), (30, 'P30', 'DIVERSOS', 1), (40, 'P40', 'LAPIS', 1);"
            "insert into estoque (codigo, codigo_marca, estoque, estoque_oferta, preco_varejo, preco_atacado, preco_custo,"
            " qtde_desconto, desconto_varejo, desconto_atacado, ativo) values"
            " (10, 1, 10, 0, 65, 60, 30, 0, 0, 0, 'SIM'), (20, 1, 10, 0, 40, 40, 20, 0, 0, 0, 'SIM'),"
            " (30, 1, 10, 0, 0, 0, 0, 0, 0, 0, 'SIM'), (40, 1, 10, 0, 10, 10, 5, 0, 0, 0, 'SIM');"
            "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values"
            " (10, 1, '7891000'), (20, 1, '005678'), (30, 1, '0'), (40, 1, '0000789200');");
        // Sales are refused while the register is closed, so it is opened here for user 1 with an
        // opening amount of zero. The ASSERT stops the setup early, since nothing after it would
        // make sense without an open register.
        const auto r = kiv::sales::caixa::abreCaixa(*conn, 1, Decimal());
        ASSERT_EQ(r.erro, QString());

        // The callbacks stand in for the windows and devices of the register. By default the
        // questions and the supervisor's release are answered with yes, so a test has to override
        // them only when the answer or its timing is what it checks.
        s.conn = conn.get();
        s.idUsuario = 1;
        s.alerta = [this](const QString& t) { alertas << t; };
        s.confirma = [](const QString&) { return true; };
        // Prompts take their answers from respostas in the order they were queued. An empty list
        // returns nullopt, as when no text is given, so a prompt that a test did not expect does
        // not hang; the answer must be queued before the key that asks.
        s.texto = [this](const QString&, const QString&, const QString&) -> std::optional<QString> {
            if (respostas.isEmpty())
                return std::nullopt;
            return respostas.takeFirst();
        };
        s.liberacao = [](const QString&, const QString&) { return true; };
        s.imprimeComprovanteVenda = [this](int n) { comprovantes << n; };
        s.gravaLog = [this](const QString& t) { logs << t; };
    }

    // Parses the query's text into a Decimal, for comparisons where the number of decimals printed
    // by the column must not matter: 8.9380 from the database has to equal a computed 8.938.
    Decimal dv(const char* text) { return Decimal::parse(v(text)); }

    // Builds an engine from the current s and gives it seller 3, the one seeded above. Overrides
    // of s belong before this call. A second call on the same database acts as a restart of the
    // program, which the kept-sale tests rely on.
    std::unique_ptr<VendaPdv> pdv()
    {
        auto p = std::make_unique<VendaPdv>(s);
        p->defineVendedor(3);
        return p;
    }
    // Digits only fill the code being typed; it is Enter that reads it. The two are separate steps
    // in the engine, which is why some tests type without scanning.
    static void escaneia(VendaPdv& p, const char* codigo)
    {
        p.digita(QString::fromLatin1(codigo));
        p.tecla(Tecla::Enter);
    }

    // The service set handed to the engines, followed by the lists its callbacks fill or consume.
    // Tests that reuse alertas clear it between steps, because the checks compare the whole list.
    ServicosPdv s;
    QStringList alertas, respostas, logs;
    QList<int> comprovantes;
};

// Scan, label, F5, F10, F4, F6, then F11 and one cash line that covers the sale with change.
TEST_F(PdvTest, RoteiroDeTeclasGravaAVenda)
{
    // The scale reports a weight together with a product, so F10 needs no typed code: 0.75 of
    // product 20 at 40.00 gives the line of 30.00.
    s.balanca = [] { return LeituraBalanca {d("0.75"), 20}; };
    // The 2 picks the line by its number at the moment F6 is pressed. By then F4 has removed item
    // 1 and renumbered the rest, so number 2 is the pencil line. false makes 1.50 an amount off
    // the unit price and not a percentage.
    s.descontoItem = [](const ItemVenda&) { return DescontoItem {2, false, d("1.50")}; };
    auto p = pdv();

    escaneia(*p, "0007891000");               // same product as 7891000
    escaneia(*p, "2005678012503");            // 12,50 of the 40,00 product: 0,3125 -> 0,312 (half to even)
    respostas << QStringLiteral("2.5");
    p->tecla(Tecla::F5);
    escaneia(*p, "789200");                   // stored with leading zeros
    p->tecla(Tecla::F10);                     // 0,750 kg of the 40,00 product
    escaneia(*p, "2000000004509");            // free-price label: quantity 1, price 4,50
    p->digita(QStringLiteral("12a3"));        // letters are ignored: "123" is not found
    p->tecla(Tecla::Enter);
    ASSERT_EQ(alertas, QStringList {QStringLiteral("Produto não encontrado")});

    ASSERT_EQ(p->itens().size(), 5);
    EXPECT_EQ(p->itens().at(0).idProduto, 10);
    EXPECT_EQ(p->itens().at(1).qtde, d("0.312"));
    // The total is computed again from the rounded quantity, 0.312 x 40.00 = 12.48, so it is 2
    // cents below the 12.50 printed on the label. The receipt, the order and the cash row all
    // follow this figure.
    EXPECT_EQ(p->itens().at(1).total, d("12.48"));
    EXPECT_EQ(p->itens().at(2).qtde, d("2.5"));
    EXPECT_EQ(p->itens().at(2).total, d("25"));
    EXPECT_EQ(p->itens().at(3).qtde, d("0.75"));
    EXPECT_EQ(p->itens().at(3).total, d("30"));
    EXPECT_EQ(p->itens().at(4).preco, d("4.50"));
    EXPECT_EQ(p->itens().at(4).qtde, d("1"));
    // The quantity given by F5 served one item only. If it stayed pending, the labels and scans
    // after it would be multiplied by 2.5.
    EXPECT_EQ(p->qtdePendente(), d("1"));

    respostas << QStringLiteral("1");         // F4: remove item 1 (65,00); the rest renumbered 1..4
    p->tecla(Tecla::F4);
    ASSERT_EQ(p->itens().size(), 4);
    // The number on the line is its position, from 1 without gaps. It is what the operator types
    // at F4, and it is written as item_pedido.
    EXPECT_EQ(p->itens().at(0).contador, 1);
    EXPECT_EQ(p->itens().at(3).contador, 4);
    respostas << QStringLiteral("0");         // item 0 does nothing
    p->tecla(Tecla::F4);
    EXPECT_EQ(p->itens().size(), 4);

    // F6 on the lapis line (2,5 x 10,00): 1,50 off a unit: 8,50 x 2,5 = 21,25, discount 15 %.
    p->tecla(Tecla::F6);
    EXPECT_EQ(p->itens().at(1).total, d("21.25"));
    EXPECT_EQ(*p->itens().at(1).desconto, d("15"));
    // 12.48 + 21.25 + 30.00 + 4.50 = 68.23, the amount the closing asks for below, as no fee
    // applies.
    EXPECT_EQ(p->total(), d("12.48") + d("21.25") + d("30") + d("4.50"));

    p->tecla(Tecla::F11);
    ASSERT_TRUE(p->fechando());
    EXPECT_EQ(p->aPagar(), d("68.23"));
    // The line covers the 68.23, so adding it also confirms and saves the sale; no separate
    // confirma() is needed. That is why fechando() is false on the next line.
    p->adicionaLinha(1, QStringLiteral("100,00"));
    EXPECT_FALSE(p->fechando()) << alertas.join(QLatin1Char('|')).toStdString();
    // The order number outlives the sale: the items are already cleared for the next customer
    // while numPedidoGravado() still names the order just written.
    const int ped = p->numPedidoGravado();
    ASSERT_GT(ped, 0);
    EXPECT_TRUE(p->itens().isEmpty());
    EXPECT_EQ(comprovantes, QList<int> {ped}) << "fiscal switch off: the plain receipt";

    // The gross total keeps the list prices, 12.48 + 25.00 + 30.00 + 4.50 = 71.98, and the item
    // discount of 3.75 brings it to 68.23. Customer 1 is the company's default and condition 1 is
    // used since the payment line named none.
    EXPECT_EQ(v("select origem || ' ' || situacao || ' ' || tipo_venda || ' ' || total_bruto || ' ' || desconto_produtos"
                " || ' ' || total_liquido || ' ' || codigo_cliente || ' ' || codigo_vendedor || ' ' || codigo_cond_pag from pedidos"),
              QStringLiteral("PDV ATENDIDO VENDA 71.98 3.75 68.23 1 3 1"));
    // The discounted line stores the reduced price 8.50 beside the original 10.00 and the 15 %, so
    // the discount can be read from the item alone. The item numbers are the ones after the
    // removal.
    EXPECT_EQ(v("select string_agg(item_pedido || ':' || id_produto || ':' || quantidade::numeric(15,3) || ':'"
                " || preco::numeric(15,2) || ':' || preco_original::numeric(15,2) || ':' || total || ':' || desconto::numeric(15,2),"
                " ' ' order by item_pedido) from itens_pedido"),
              QStringLiteral("1:20:0.312:40.00:40.00:12.48:0.00 2:40:2.500:8.50:10.00:21.25:15.00 3:20:0.750:40.00:40.00:30.00:0.00"
                             " 4:30:1.000:4.50:4.50:4.50:0.00"));
    // The cash row separates the sale from the money handed over: 100.00 received less 68.23
    // leaves 31.77, given back in payment type 1.
    EXPECT_EQ(v("select total || ' ' || total_recebido || ' ' || troco || ' ' || id_modalidade_troco from caixa"
                " where tipo_registro = 'VENDA'"),
              QStringLiteral("68.23 100.00 31.77 1"));
    // The payment row keeps the full 100.00 received; the change is recorded on the cash row and
    // not taken off here.
    EXPECT_EQ(v("select string_agg(m.valor || ':' || m.id_modalidade_pagamento || ':' || m.id_prazo_pagamento, ' ')"
                " from caixa_modalidades m join caixa c using (id_caixa) where c.num_pedido is not null"),
              QStringLiteral("100.00:1:1"));
    // Product 20 was sold twice in this sale, by label and by weight, and both quantities must
    // leave its stock: 10 - 0.312 - 0.75 = 8.938.
    EXPECT_EQ(dv("select sum(estoque) from estoque where codigo = 20"), d("10") - d("0.312") - d("0.75"));
    EXPECT_EQ(v("select count(*) from caixa where tipo_registro = 'TAXA'"), QStringLiteral("0"));

    p->adicionaLinha(1, QStringLiteral("100,00"));   // the saved sale cannot be saved again
    EXPECT_FALSE(p->confirma());
    EXPECT_EQ(v("select count(*) from pedidos"), QStringLiteral("1"));
}

// The change is on the screen before the closing's question; a receipt no printer takes leaves the
// sale saved and says why, once, instead of an unexpected error.
TEST_F(PdvTest, TrocoAntesDaPerguntaEComprovanteSemImpressora)
{
    // The callbacks need the engine, but they must be in s before the engine is built. The pointer
    // bridges this: it is filled right after pdv(), before any key can lead to mostraTotais
    // reading the change.
    VendaPdv* atual = nullptr;
    QStringList ordem;
    Decimal trocoNaTela;
    // Both callbacks write to the same list, so the comparison below proves their order and also
    // that each ran exactly once.
    s.mostraTotais = [&] {
        ordem << QStringLiteral("totais");
        trocoNaTela = atual->troco();
    };
    s.confirma = [&](const QString& pergunta) {
        ordem << pergunta;
        return true;
    };
    // The printer fails after the sale is saved. The exception must not escape from adicionaLinha;
    // its text has to arrive in comprovanteNaoImpresso along with the order number.
    s.imprimeComprovanteVenda = [](int) { throw std::runtime_error("Impressora \"BOBINA\" não encontrada"); };
    QStringList naoImpressos;
    s.comprovanteNaoImpresso = [&](int n, const QString& motivo) { naoImpressos << QString::number(n) + u' ' + motivo; };
    auto p = pdv();
    atual = p.get();
    escaneia(*p, "7891000");
    p->tecla(Tecla::F11);
    p->adicionaLinha(1, QStringLiteral("100,00"));
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("totais"), QStringLiteral("Confirma o lançamento?")}));
    // 100.00 paid for a product of 65.00. Had the totals been shown after the question, the
    // operator would confirm without having seen the 35.00 to hand back.
    EXPECT_EQ(trocoNaTela, d("35"));
    const int ped = p->numPedidoGravado();
    ASSERT_GT(ped, 0) << alertas.join(u'|').toStdString();
    EXPECT_FALSE(p->fechando());
    EXPECT_EQ(naoImpressos, QStringList{QString::number(ped) + QStringLiteral(" Impressora \"BOBINA\" não encontrada")});
    // The printing problem has its own callback, so nothing may also appear as an ordinary alert,
    // or the cashier would get two messages for one event.
    EXPECT_TRUE(alertas.isEmpty()) << alertas.join(u'|').toStdString();
    EXPECT_EQ(v("select troco from caixa where tipo_registro = 'VENDA'"), QStringLiteral("35.00"));
}

// What the PDV's typed numbers accept: the quantity (F5), the price of a product without one and a
// payment line; a refused text adds nothing.
TEST_F(PdvTest, EntradasAbsurdasDoPdv)
{
    auto p = pdv();
    // A typed text and the message it must cause. A null message marks the accepted text, which
    // the loop turns into an empty list of alerts.
    struct Caso {
        const char* texto;
        const char* alerta;   // nullptr: taken
    };
    // The same rules apply to the three inputs with different limits. 99999999999999 has 14
    // digits, past the 11 a quantity may have and also past the 13 of a payment value used further
    // down.
    const Caso quantidades[] = {{"-2", "O campo Quantidade não pode ser negativo."},
                                {"0", "O campo Quantidade precisa ser maior que zero."},
                                {"1,23456", "O campo Quantidade aceita no máximo 4 casas decimais."},
                                {"99999999999999", "O campo Quantidade aceita no máximo 11 dígitos antes da vírgula."},
                                {"2,5", nullptr}};
    for (const Caso& c : quantidades) {
        SCOPED_TRACE(c.texto);
        alertas.clear();
        respostas << QString::fromLatin1(c.texto);
        p->tecla(Tecla::F5);
        EXPECT_EQ(alertas, c.alerta ? QStringList{QString::fromUtf8(c.alerta)} : QStringList());
        // After a refusal the next quantity is 1 and not the refused number; after 2,5 it is 2.5,
        // which shows that the comma is read as the decimal mark.
        EXPECT_EQ(p->qtdePendente(), c.alerta ? d("1") : d("2.5"));
    }
    const Caso precos[] = {{"-1", "O campo Preço não pode ser negativo."},
                           {"1e3", "Valor inválido"},
                           {"4,12345", "O campo Preço aceita no máximo 4 casas decimais."}};
    for (const Caso& c : precos) {
        SCOPED_TRACE(c.texto);
        alertas.clear();
        respostas << QString::fromLatin1(c.texto);
        // Code 0 is product 30, whose retail price is 0, so the scan asks for a price and takes
        // the queued text. A refused price must not leave a line without a price in the sale.
        escaneia(*p, "0");
        EXPECT_EQ(alertas, QStringList{QString::fromUtf8(c.alerta)});
        EXPECT_EQ(p->itens().size(), 0);
    }
    escaneia(*p, "7891000");
    p->tecla(Tecla::F11);
    // 1e3 is refused here as well, with a different message from the price prompt. Exponent
    // notation would otherwise turn a short typing slip into a payment of 1000.
    const Caso linhas[] = {{"-5", "O campo Valor não pode ser negativo."},
                           {"1e3", "Número inválido"},
                           {"10,999", "O campo Valor aceita no máximo 2 casas decimais."},
                           {"99999999999999", "O campo Valor aceita no máximo 13 dígitos antes da vírgula."}};
    for (const Caso& c : linhas) {
        SCOPED_TRACE(c.texto);
        alertas.clear();
        p->adicionaLinha(1, QString::fromLatin1(c.texto));
        EXPECT_EQ(alertas, QStringList{QString::fromUtf8(c.alerta)});
        // A refused line must not stay in the list, since the sale is confirmed once its lines
        // cover the amount to pay.
        EXPECT_TRUE(p->linhas().isEmpty());
    }
    EXPECT_EQ(v("select count(*) from pedidos"), QStringLiteral("0"));
}

// The register closed at another station while the sale is being closed: the save is refused and
// writes nothing; reopened there, the same sale goes through.
TEST_F(PdvTest, CaixaFechadoEmOutraEstacao)
{
    // A second connection plays the other station. The engine learns of the change only from the
    // database, so a state of the register remembered from the first scan would let the sale
    // through.
    auto outra = conecta();
    auto p = pdv();
    escaneia(*p, "7891000");
    p->tecla(Tecla::F11);
    (void)outra->exec(QStringLiteral("update caixa set hora_fechamento = localtime(0) where hora_abertura is not null"), {},
                      kiv::platform::db::Repeat::Never);
    p->adicionaLinha(1, QStringLiteral("65,00"));
    EXPECT_EQ(alertas, QStringList{QStringLiteral("Caixa não está aberto")});
    // The closing stays open and the payment line is kept. This is what allows confirma() below to
    // save the same sale without typing the 65,00 again.
    EXPECT_TRUE(p->fechando());
    EXPECT_EQ(v("select count(*) from pedidos"), QStringLiteral("0"));
    EXPECT_EQ(v("select count(*) from caixa where tipo_registro = 'VENDA'"), QStringLiteral("0"));
    (void)outra->exec(QStringLiteral("update caixa set hora_fechamento = null"), {}, kiv::platform::db::Repeat::Never);
    alertas.clear();
    EXPECT_TRUE(p->confirma()) << alertas.join(u'|').toStdString();
    EXPECT_EQ(v("select count(*) from pedidos"), QStringLiteral("1"));
}

// Collects the refusals of the selling keys: nothing to act on, texts that are not numbers,
// weights that cannot be sold and a closed register. In each case the message is checked together
// with the state that must not change.
TEST_F(PdvTest, RecusasDasTeclas)
{
    auto p = pdv();
    struct Caso {
        Tecla tecla;
        const char* alerta;
    };
    // With no item in the sale, F4, F6 and F11 stop with their own message before any prompt, so
    // no answers are queued for them.
    const Caso vazias[] = {{Tecla::F4, "Nenhum produto para ser excluido."},
                           {Tecla::F6, "Nenhum produto para dar desconto."},
                           {Tecla::F11, "Nenhuma venda iniciada"}};
    for (const auto& c : vazias) {
        alertas.clear();
        p->tecla(c.tecla);
        EXPECT_EQ(alertas, QStringList {QString::fromUtf8(c.alerta)});
    }
    respostas << QStringLiteral("abc");       // F5 not a number: the next quantity is 1
    p->tecla(Tecla::F5);
    EXPECT_EQ(p->qtdePendente(), d("1"));

    // A product without a retail price asks for one; a bad text adds nothing.
    alertas.clear();
    respostas << QStringLiteral("x");
    escaneia(*p, "0");
    EXPECT_TRUE(p->itens().isEmpty());
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Valor inválido")});

    // F10 sells only a weight: zero and a status code that came through add nothing and leave the quantity at 1.
    for (const char* peso : {"0", "-1", "-9"}) {
        alertas.clear();
        // peso is captured by value because the callback outlives this statement, and a new engine
        // is built for each weight so that it works with the callback just set.
        s.balanca = [peso] { return LeituraBalanca {d(peso), 20}; };
        // Inside this block the name v is the engine and hides the fixture's query helper, so a
        // database check belongs after the loop.
        auto v = pdv();
        v->tecla(Tecla::F10);
        EXPECT_TRUE(v->itens().isEmpty()) << peso;
        // Zero and a negative weight get different messages: with zero the cashier can put the
        // product on the scale, while a negative number is a state of the scale and not a weight.
        EXPECT_EQ(alertas, QStringList {QString::fromUtf8(d(peso).isZero() ? "Peso zero: coloque o produto na balança"
                                                                            : "A balança não informou um peso válido")});
        EXPECT_EQ(v->qtdePendente(), d("1"));
    }

    // A closed register stops the keys that sell.
    escaneia(*p, "789200");
    // The register is closed behind the engine's back, after one item went in. The item already
    // there must stay; only new ones are stopped.
    sql("update caixa set hora_fechamento = localtime(0)");
    alertas.clear();
    escaneia(*p, "789200");
    p->tecla(Tecla::F10);
    // The scan and F10 word the same refusal differently. The list holds both in the order of the
    // keys, so changing either text breaks this check.
    EXPECT_EQ(alertas, (QStringList {QStringLiteral("Caixa não está aberto"), QStringLiteral("O caixa não está aberto")}));
    EXPECT_EQ(p->itens().size(), 1);

    // Ctrl+F11 follows the company's setting.
    EXPECT_FALSE(p->conectado());
    p->tecla(Tecla::CtrlF11);
    EXPECT_TRUE(p->conectado());
    // The setting changes after the engine was built, so the key must follow the company's current
    // row. Once selling without an invoice is not allowed, the switch can no longer be turned off,
    // which is why it is still on after the second press.
    sql("update empresa set vende_sem_nota = 'NAO'");
    p->tecla(Tecla::CtrlF11);
    EXPECT_TRUE(p->conectado());
}

TEST_F(PdvTest, DescontoDeItemRecusadoNoValorDoItem)
{
    // The callback returns this variable by reference capture, so each assignment changes what the
    // next F6 receives without building a new engine.
    DescontoItem pedido {0, false, d("10")};
    s.descontoItem = [&](const ItemVenda&) { return pedido; };
    auto p = pdv();
    respostas << QStringLiteral("2");
    p->tecla(Tecla::F5);
    escaneia(*p, "789200");
    // Both requests take the whole value: 10 off a unit price of 10 and 100 %. The limit itself is
    // therefore already refused, although the message speaks of a discount greater than the item.
    for (const DescontoItem& recusado : {DescontoItem {0, false, d("10")}, DescontoItem {0, true, d("100")}}) {
        pedido = recusado;
        alertas.clear();
        p->tecla(Tecla::F6);
        EXPECT_EQ(alertas, QStringList {QStringLiteral("Atenção desconto não pode ser maior que valor do item")});
    }
    pedido = DescontoItem {0, true, d("20")};
    p->tecla(Tecla::F6);
    // Two units at 10.00 less 20 % give 16.00.
    EXPECT_EQ(p->itens().first().total, d("16"));
    EXPECT_EQ(p->total(), d("16"));
    // The discount works from the original price of 10.00: (10.00 - 1.50) x 2 = 17.00. Applied on
    // top of the earlier 8.00 it would give 13.00.
    pedido = DescontoItem {0, false, d("1.50")};   // a second discount replaces the first
    p->tecla(Tecla::F6);
    EXPECT_EQ(p->total(), d("17"));
}

// Service fee of 10 %: fee rows, the first line less the fee, the order's message; F2 and F6
// refused once a line exists.
TEST_F(PdvTest, TaxaDeServico)
{
    sql("update empresa set taxa = 'SIM'");
    auto p = pdv();
    respostas << QStringLiteral("5");
    p->tecla(Tecla::F5);
    escaneia(*p, "789200");                   // 50,00
    p->tecla(Tecla::F11);
    // The fee is 10 % of the 50.00 sold and is added to what the customer pays, so 55.00 is due
    // while the sale itself remains 50.00.
    EXPECT_EQ(p->taxa(), d("5"));
    EXPECT_EQ(p->aPagar(), d("55"));
    // 20 of 55 leaves the closing open. From here on the amount to pay must not change, because
    // the line was entered against it; removing the fee and giving a discount are both refused.
    p->adicionaLinha(1, QStringLiteral("20"));
    EXPECT_FALSE(p->retiraTaxa());
    EXPECT_FALSE(p->descontoTotal(false, d("1")));
    EXPECT_EQ(alertas, (QStringList {QStringLiteral("Não é possível zerar a taxa após adicionar uma modalidade."),
                                     QStringLiteral("Não é possível dar desconto após adicionar uma modalidade.")}));
    p->adicionaLinha(1, QStringLiteral("35"));
    ASSERT_GT(p->numPedidoGravado(), 0);
    // The order holds the sale without the fee. The fee appears in its message, while the money
    // for it goes into a cash row of its own.
    EXPECT_EQ(v("select total_liquido || ' ' || mensagem from pedidos"),
              QStringLiteral("50.00 Pedido gerado no caixa com taxa de serviço de 5,00"));
    EXPECT_EQ(v("select total || ' ' || total_recebido from caixa where tipo_registro = 'VENDA'"), QStringLiteral("50.00 55.00"));
    // The fee comes out of the first payment line: 20.00 - 5.00 = 15.00. Together with 35.00 this
    // gives the 50.00 of the sale, and the missing 5.00 is on the TAXA row checked next, so the
    // two rows add up to the 55.00 received.
    EXPECT_EQ(v("select string_agg(m.valor::text, ' ' order by m.id_caixa_modalidades) from caixa_modalidades m"
                " join caixa c using (id_caixa) where c.tipo_registro = 'VENDA'"),
              QStringLiteral("15.00 35.00"));
    EXPECT_EQ(v("select c.total || ' ' || m.valor || ' ' || m.id_modalidade_pagamento from caixa c join caixa_modalidades m"
                " using (id_caixa) where c.tipo_registro = 'TAXA'"),
              QStringLiteral("5.00 5.00 1"));
}

TEST_F(PdvTest, DescontoTotalPercentualRecalculaATaxa)
{
    sql("update empresa set taxa = 'SIM'");
    auto p = pdv();
    respostas << QStringLiteral("12");
    p->tecla(Tecla::F5);
    escaneia(*p, "789200");                   // 120,00
    p->tecla(Tecla::F11);
    ASSERT_TRUE(p->descontoTotal(true, d("10")));
    // The discount comes first and the fee follows the reduced value: 120.00 less 12.00 is 108.00,
    // and 10 % of that is 10.80. Kept from before the discount, the fee would still be 12.00.
    EXPECT_EQ(p->taxa(), d("10.80"));
    EXPECT_EQ(p->aPagar(), d("118.80"));
    p->adicionaLinha(1, QStringLiteral("118,80"));
    // The order records the discount as an amount and as a percentage, and its net total of 108.00
    // leaves out the fee.
    EXPECT_EQ(v("select desconto || ' ' || perc_desconto || ' ' || total_liquido from pedidos"),
              QStringLiteral("12.00 10.0000 108.00"));
}

// The total discount within 0–100 % or the sale's value, and a voucher within its value and never
// giving cash back: each refused with its message, the sale unchanged and nothing written.
TEST_F(PdvTest, DescontoTotalEValeDentroDosLimites)
{
    // One request for a discount on the whole sale, as a percentage or an amount, with the refusal
    // expected for it.
    struct Desconto {
        bool percentual;
        const char* valor;
        const char* recusa;   // nullptr: applied
    };
    // The sale is worth 10.00. Unlike the discount of a single item, the limit itself is allowed
    // here: 10.00 or 100 % brings the amount to pay down to zero.
    for (const Desconto& c : {Desconto {false, "1000", "O campo Desconto não pode passar de 10,00."},
                              Desconto {true, "1000", "O campo Desconto não pode passar de 100%."},
                              Desconto {false, "-10", "O campo Desconto não pode ser negativo."},
                              Desconto {true, "-10", "O campo Desconto não pode ser negativo."},
                              Desconto {false, "10", nullptr}, Desconto {true, "100", nullptr}}) {
        SCOPED_TRACE(std::string(c.valor) + (c.percentual ? " %" : ""));
        auto p = pdv();
        escaneia(*p, "789200");                   // 10,00
        p->tecla(Tecla::F11);
        alertas.clear();
        EXPECT_EQ(p->descontoTotal(c.percentual, d(c.valor)), c.recusa == nullptr);
        EXPECT_EQ(alertas.join(QLatin1Char('|')), c.recusa ? QString::fromUtf8(c.recusa) : QString());
        EXPECT_EQ(p->aPagar(), c.recusa ? d("10") : d("0"));
        // The closing was left unfinished, so its sale is still kept in this table. Removing it
        // lets the next case start with no kept sale.
        sql("delete from pdv_venda_aberta");
    }

    // Voucher 80 is worth less than the sale of 10.00 and voucher 81 is worth more, which leads to
    // the two different refusals below.
    sql("insert into vale (num_vale, codigo_seguranca, sequencia, valor, data) values (80, '5050', 1, 5, current_date),"
        " (81, '5151', 1, 15, current_date)");
    struct Vale {
        int numero;
        const char* codigo;
        const char* linha;
        const char* recusa;
    };
    // Voucher 80 is typed as 10 while it holds 5.00. Voucher 81 is typed at its full 15, but 5.00
    // of that would have to come back as cash, since payment type 1, used for the change, is cash
    // in this setup.
    for (const Vale& c : {Vale {80, "5050", "10", "O campo Valor não pode passar do valor do vale (5,00)."},
                          Vale {81, "5151", "15",
                                "O vale não dá troco em dinheiro: o valor dos vales passa do que falta pagar."}}) {
        SCOPED_TRACE(c.numero);
        // The engine asks for the voucher through this callback and gets its number and security
        // code as a pair. c is captured by reference, which holds because the engine is gone
        // before the loop moves on.
        s.resgataVale = [&c](const LinhaPdv&) {
            return std::optional<std::pair<int, QString>>({c.numero, QString::fromLatin1(c.codigo)});
        };
        auto p = pdv();
        escaneia(*p, "789200");                   // 10,00
        p->tecla(Tecla::F11);
        alertas.clear();
        p->adicionaLinha(3, QString::fromLatin1(c.linha));
        EXPECT_EQ(p->numPedidoGravado(), 0);
        // value(0) returns an empty string on an empty list, so a missing alert shows as a failed
        // comparison instead of stopping the test program.
        EXPECT_EQ(alertas.value(0), QString::fromUtf8(c.recusa));
        EXPECT_EQ(v("select count(*) from pedidos"), QStringLiteral("0"));
        // A voucher counts as spent through its order or its date of use, so both columns must
        // still be empty after a refused sale.
        EXPECT_EQ(v("select count(*) from vale where num_pedido_utilizado is not null or data_utilizado is not null"),
                  QStringLiteral("0"));
        sql("delete from pdv_venda_aberta");
    }
}

// A card line in 3 instalments and a credit-sale line on 3X (30 + 30 days): titles split with the
// first taking the difference, card titles 30/60/90 days, credit-sale titles 60/90/120 days.
TEST_F(PdvTest, CartaoECrediarioGeramTitulos)
{
    int cobrancas = 0;
    // The card line is given 3 instalments and customer 9, the card operator. The titles of this
    // line are owed by the operator and not by the buyer.
    s.escolheCartao = [](const LinhaPdv&) { return std::optional<std::pair<int, int>>({3, 9}); };
    s.cobra = [&](const LinhaPdv&, bool pix) {
        ++cobrancas;
        EXPECT_FALSE(pix);
        // The fields are set by position, and the customer's slip comes before the shop's. The
        // check on tef_comprovante and tef_comprovante_cli below would catch the two being
        // swapped.
        return Cobranca {true, QStringLiteral("123456"), QStringLiteral("A1"), QStringLiteral("VIA CLIENTE"),
                         QStringLiteral("VIA LOJA"), QString(), QStringLiteral("MERCADO PAGO")};
    };
    auto p = pdv();
    respostas << QStringLiteral("20");
    p->tecla(Tecla::F5);
    escaneia(*p, "789200");                   // 200,00
    p->tecla(Tecla::F11);
    p->adicionaLinha(2, QStringLiteral("100"));
    // The last two arguments are the condition, 3X, and the customer, 5. The line completes the
    // 200.00 and starts the save; its customer also becomes the order's, in place of default
    // customer 1.
    p->adicionaLinha(5, QStringLiteral("100"), 3, 5);
    ASSERT_GT(p->numPedidoGravado(), 0) << alertas.join(QLatin1Char('|')).toStdString();
    // Of the two lines only the card goes through cobra. The credit-sale line produces titles
    // without a charge.
    EXPECT_EQ(cobrancas, 1);
    const int ped = p->numPedidoGravado();
    // Title numbers carry the order number padded to 9 digits: order 7 gives 000000007-001/003.
    const QString numero = QString::number(ped).rightJustified(9, QLatin1Char('0'));
    EXPECT_EQ(v("select codigo_cliente from pedidos"), QStringLiteral("5")) << "the credit-sale customer wins";
    EXPECT_EQ(v("select tef_nsu || ' ' || tef_autorizacao || ' ' || tef_comprovante || ' ' || tef_comprovante_cli || ' '"
                " || tef_bandeira || ' ' || tef_cnpj from caixa_modalidades where id_modalidade_pagamento = 2"),
              QStringLiteral("123456 A1 VIA LOJA VIA CLIENTE MERCADO PAGO 10573521000191"));
    // 100.00 in three parts is 33.33 each with one cent left over, which the first title takes.
    // Both lines use the same title numbers, so it is the customer that tells them apart; sorting
    // by customer in descending order puts the operator's titles first.
    EXPECT_EQ(v("select string_agg(titulo || ' ' || id_cliente || ' ' || valor || ' ' || (data_vencimento - current_date), ', '"
                " order by id_cliente desc, titulo) from contas_receber"),
              QStringLiteral("%1-001/003 9 33.34 30, %1-002/003 9 33.33 60, %1-003/003 9 33.33 90, "
                             "%1-001/003 5 33.34 60, %1-002/003 5 33.33 90, %1-003/003 5 33.33 120")
                  .arg(numero));
}

// A refused second card line: the confirmation stops before anything is written; the next one
// charges only that line again.
TEST_F(PdvTest, SegundaCobrancaRecusadaCobraSoElaDeNovo)
{
    // With control of receivables switched off the card line goes through without escolheCartao,
    // which this test leaves unset. The test is then about the charges alone.
    sql("update modalidadepag set controla_recebiveis = 'NAO' where codigo = 2");
    QList<Decimal> cobradas;
    bool recusa = true;
    s.cobra = [&](const LinhaPdv& l, bool) {
        cobradas << l.valor;
        Cobranca c;
        // Only the line of 30 is refused, and only while recusa is true. The flag is captured by
        // reference, so clearing it later lets the same callback approve.
        c.aprovada = !(recusa && l.valor == d("30"));
        return c;
    };
    auto p = pdv();
    respostas << QStringLiteral("5");
    p->tecla(Tecla::F5);
    escaneia(*p, "789200");                   // 50,00
    p->tecla(Tecla::F11);
    p->adicionaLinha(2, QStringLiteral("20"));
    p->adicionaLinha(2, QStringLiteral("30"));
    EXPECT_EQ(p->numPedidoGravado(), 0);
    EXPECT_TRUE(alertas.contains(QStringLiteral("Não foi processado todos os pagamentos do TEF")));
    EXPECT_EQ(v("select count(*) from pedidos"), QStringLiteral("0"));
    // The approval stays on the line itself. This mark is what tells the next confirmation which
    // charges are already done.
    EXPECT_EQ(p->linhas().at(0).okTef, QStringLiteral("SIM"));
    EXPECT_EQ(p->linhas().at(1).okTef, QStringLiteral("NAO"));
    recusa = false;
    ASSERT_TRUE(p->confirma());
    // 20 appears once and 30 twice: the refused attempt and the repeated one. A second 20 would
    // mean that the customer paid the first line twice.
    EXPECT_EQ(cobradas, (QList<Decimal> {d("20"), d("30"), d("30")}));
}

TEST_F(PdvTest, TrocoEmValeEVendaSemPagamento)
{
    // Change is given back in payment type 1, as the first scenario shows with
    // id_modalidade_troco. Turning that type into a voucher makes the change come out as a new
    // voucher, and paying with a voucher worth more than the sale becomes acceptable.
    sql("update modalidadepag set tipo_modalidade = 'VALE' where codigo = 1");
    QList<int> impressos;
    s.imprimeVale = [&](int n, int seq) { impressos << n << seq; };
    auto p = pdv();
    escaneia(*p, "789200");                   // 10,00
    p->tecla(Tecla::F11);
    // A sale without a payment line must not be saved even when confirma() is called directly and
    // not through adicionaLinha.
    EXPECT_FALSE(p->confirma()) << "no payment line";
    EXPECT_EQ(alertas.last(), QStringLiteral("Informe a modalidade de pagamento"));
    EXPECT_EQ(v("select count(*) from pedidos"), QStringLiteral("0"));
    s.resgataVale = nullptr;
    sql("insert into vale (num_vale, codigo_seguranca, sequencia, valor, data) values (77, '4242', 1, 15, current_date)");
    // p2 gets a copy of the services with a voucher callback of its own, while s keeps none. As
    // this bypasses pdv(), the seller has to be set by hand on the next line.
    auto p2 = std::make_unique<VendaPdv>([&] {
        ServicosPdv s2 = s;
        s2.resgataVale = [](const LinhaPdv&) { return std::optional<std::pair<int, QString>>({77, QStringLiteral("4242")}); };
        return s2;
    }());
    p2->defineVendedor(3);
    escaneia(*p2, "789200");
    p2->tecla(Tecla::F11);
    p2->adicionaLinha(3, QStringLiteral("15"));   // the voucher of 15,00: 5,00 back as a new voucher
    ASSERT_GT(p2->numPedidoGravado(), 0) << alertas.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(v("select num_pedido_utilizado from vale where num_vale = 77"), QString::number(p2->numPedidoGravado()));
    EXPECT_EQ(v("select valor || ' ' || sequencia || ' ' || obs from vale where num_vale <> 77"),
              QStringLiteral("5.00 1 VALE GERADO NO PDV"));
    // The callback appends a number and a sequence, so two entries mean that exactly one voucher
    // was printed.
    ASSERT_EQ(impressos.size(), 2);
    EXPECT_EQ(impressos.at(1), 1);

    // The same voucher again: the whole sale is rolled back and logged.
    escaneia(*p2, "789200");
    p2->tecla(Tecla::F11);
    alertas.clear();
    p2->adicionaLinha(3, QStringLiteral("15"));
    EXPECT_EQ(v("select count(*) from pedidos"), QStringLiteral("1"));
    // The failure happens inside the save, after the line was accepted, so the order written on
    // the way must disappear with it. The cashier sees one message, and the log receives the same
    // text.
    ASSERT_EQ(alertas.size(), 1);
    EXPECT_TRUE(alertas.first().endsWith(QStringLiteral("cancelado no pdv")));
    EXPECT_EQ(logs.last(), alertas.first());
    EXPECT_TRUE(p2->fechando()) << "the lines stay for another try";
}

// Without the company's default title type the sale is not closed, and the message says where in the
// configuration program to set it.
TEST_F(PdvTest, EmpresaSemTipoDeTituloDizOndeAjustar)
{
    // The setup gives the company title type 1. Here it is cleared, although the sale is paid in
    // cash: the check does not depend on the payment type.
    sql("update empresa set tipo_titulo_default = null");
    auto p = pdv();
    escaneia(*p, "789200");
    p->tecla(Tecla::F11);
    p->adicionaLinha(1, QStringLiteral("10"));
    EXPECT_EQ(alertas.last(), QStringLiteral("Empresa sem tipo de título padrão, ajuste no configurador (Kiv_Conf, menu "
                                             "Parâmetros > Gerais, página Vendas > Parâmetros do Pedido, campo Tipo Título Padrão)."));
    EXPECT_EQ(v("select count(*) from pedidos"), QStringLiteral("0"));
}

// A voucher spent in a settlement (date of use, no order) pays no PDV sale: the sale is refused
// and nothing is written.
TEST_F(PdvTest, ValeGastoNaLiquidacaoRecusadoNoPdv)
{
    sql("insert into vale (num_vale, codigo_seguranca, sequencia, valor, data) values (78, '4343', 1, 10, current_date)");
    // Spends the voucher through the finance module's own function instead of an update, so the
    // test follows whatever that function writes. The date is the server's, like the voucher's
    // own.
    ASSERT_TRUE(kiv::finance::liquidacao::utilizaVale(*conn, 78, QStringLiteral("4343"), QStringLiteral(" | liquidação"),
                                                      conn->selectValue(QStringLiteral("select current_date")).toDate()));
    // The voucher is worth exactly the sale of 10.00, so neither the limit on its value nor the
    // change can be the reason for the refusal; only its earlier use is left.
    s.resgataVale = [](const LinhaPdv&) { return std::optional<std::pair<int, QString>>({78, QStringLiteral("4343")}); };
    auto p = pdv();
    escaneia(*p, "789200");                   // 10,00
    p->tecla(Tecla::F11);
    alertas.clear();
    p->adicionaLinha(3, QStringLiteral("10"));
    EXPECT_EQ(p->numPedidoGravado(), 0);
    EXPECT_EQ(v("select count(*) from pedidos"), QStringLiteral("0"));
    ASSERT_EQ(alertas.size(), 1);
    EXPECT_TRUE(alertas.first().endsWith(QStringLiteral("cancelado no pdv")));
    // The settlement did not link an order to the voucher, and the refused sale must not leave one
    // behind. coalesce turns the expected null into a text that can be compared.
    EXPECT_EQ(v("select coalesce(num_pedido_utilizado::text, 'sem pedido') from vale where num_vale = 78"), QStringLiteral("sem pedido"));
}

// An approved charge with a chosen NSU. Tests give different NSUs to different moments and then
// read from tef_nsu which of the charges ended up in the database.
Cobranca aprovada(const char* nsu)
{
    Cobranca c;
    c.aprovada = true;
    c.nsu = QString::fromLatin1(nsu);
    c.autorizacao = QStringLiteral("AUT");
    c.bandeira = QStringLiteral("VISA");
    return c;
}

// The program dies after the card approval and before the save: the restart offers the sale
// back with the approved charge, which is recorded with the sale and never charged twice.
TEST_F(PdvTest, VendaInterrompidaEOferecidaDeNovo)
{
    sql("update modalidadepag set controla_recebiveis = 'NAO' where codigo = 2");
    QList<Decimal> cobradas;
    s.cobra = [&](const LinhaPdv& l, bool) {
        cobradas << l.valor;
        // The exception stands for the program dying during the second charge. At that point the
        // first card line is approved and no order has been written.
        if (l.valor == d("30"))
            throw std::runtime_error("queda");
        return aprovada("777");
    };
    {
        auto p = pdv();
        respostas << QStringLiteral("5");
        p->tecla(Tecla::F5);
        escaneia(*p, "789200");               // 50,00
        p->tecla(Tecla::F11);
        p->adicionaLinha(2, QStringLiteral("20"));
        // The exception has to leave the engine, and the end of this block then destroys it. What
        // the next engine knows about the sale can therefore only come from the database.
        EXPECT_THROW(p->adicionaLinha(2, QStringLiteral("30")), std::runtime_error);
    }
    EXPECT_EQ(v("select count(*) from pedidos"), QStringLiteral("0"));

    s.cobra = [&](const LinhaPdv& l, bool) {
        cobradas << l.valor;
        return aprovada("888");
    };
    auto p = pdv();
    // The new engine finds the sale kept for the station, with its item, its total and both
    // payment lines. The line of 30 was kept too, although its charge did not finish.
    ASSERT_TRUE(p->retomaVendaAberta());
    ASSERT_EQ(p->itens().size(), 1);
    EXPECT_EQ(p->total(), d("50"));
    ASSERT_EQ(p->linhas().size(), 2);
    EXPECT_EQ(p->linhas().at(0).okTef, QStringLiteral("SIM"));
    ASSERT_TRUE(p->confirma()) << alertas.join(QLatin1Char('|')).toStdString();
    // The 20 was charged once, before the stop. The 30 appears twice, for the attempt that was cut
    // short and the one made after the restart.
    EXPECT_EQ(cobradas, (QList<Decimal> {d("20"), d("30"), d("30")}));
    // 777 comes from the callback of the first engine and 888 from the second. Finding 777 on the
    // 20.00 line proves that the approval was stored before the stop and not requested again.
    EXPECT_EQ(v("select string_agg(valor || ':' || tef_nsu, ' ' order by id_caixa_modalidades) from caixa_modalidades"),
              QStringLiteral("20.00:777 30.00:888"));
    EXPECT_FALSE(pdv()->retomaVendaAberta()) << "kept no longer once saved";
    // The station's next sale is kept as it is scanned, and let go when its only item goes.
    escaneia(*p, "789200");
    EXPECT_EQ(v("select count(*) from pdv_venda_aberta_itens"), QStringLiteral("1"));
    respostas << QStringLiteral("1");
    p->tecla(Tecla::F4);
    // Removing the last item leaves nothing to offer at a restart, so the kept sale's row goes as
    // well.
    EXPECT_EQ(v("select count(*) from pdv_venda_aberta"), QStringLiteral("0"));
}

// A sale that fails after a charge was approved keeps the charge; dropping the sale undoes it
// first, and a charge that cannot be undone keeps the sale.
TEST_F(PdvTest, VendaDescartadaDesfazACobranca)
{
    sql("update modalidadepag set controla_recebiveis = 'NAO' where codigo = 2");
    s.cobra = [](const LinhaPdv&, bool) { return aprovada("777"); };
    // Returns no voucher, which makes the save fail after the card line has been approved. This is
    // the way the test gets a charge without a sale.
    s.resgataVale = [](const LinhaPdv&) { return std::optional<std::pair<int, QString>>(); };
    QStringList desfeitas;
    bool desfaz = false;
    // Records the NSU of each charge it is asked to undo and answers with the flag, so one
    // callback plays both the failing and the working reversal.
    s.desfazCobranca = [&](const LinhaPdv& l) {
        desfeitas << l.nsu;
        return desfaz;
    };
    {
        auto p = pdv();
        respostas << QStringLiteral("5");
        p->tecla(Tecla::F5);
        escaneia(*p, "789200");
        p->tecla(Tecla::F11);
        p->adicionaLinha(2, QStringLiteral("20"));
        p->adicionaLinha(3, QStringLiteral("30"));   // no voucher given: the save is rolled back
        EXPECT_EQ(p->numPedidoGravado(), 0);
        // F8 drops the sale, but the reversal has to succeed first. Letting the sale go here would
        // leave the customer charged with nothing in the program pointing to it.
        p->tecla(Tecla::F8);
        EXPECT_EQ(p->itens().size(), 1) << "the charge could not be undone: the sale stays";
    }
    auto p = pdv();
    // The same rule holds after a restart, when the kept sale is dropped without being taken up:
    // the row stays while the reversal fails.
    EXPECT_FALSE(p->descartaVendaAberta());
    EXPECT_EQ(v("select count(*) from pdv_venda_aberta"), QStringLiteral("1"));
    desfaz = true;
    EXPECT_TRUE(p->descartaVendaAberta());
    // Three attempts on the same charge: F8, the failed discard and the successful one. A failed
    // reversal is tried again and not marked as done.
    EXPECT_EQ(desfeitas, (QStringList {QStringLiteral("777"), QStringLiteral("777"), QStringLiteral("777")}));
    EXPECT_EQ(v("select count(*) from pdv_venda_aberta"), QStringLiteral("0"));
    EXPECT_EQ(v("select count(*) from pedidos"), QStringLiteral("0"));
}

// Stands in for the invoice module and records the calls. id is what geraNfSaidaPedido returns: 0
// means that no invoice was made, and another number is the invoice to be transmitted. The engine
// receives it as a plain pointer, so the object has to outlive the engine.
class NotaDupla : public NotaPdv {
public:
    int id = 0;
    QList<std::pair<int, QString>> geradas;
    QList<int> transmitidas;
    int geraNfSaidaPedido(int numPedido, const QString& documento) override
    {
        geradas.append({numPedido, documento});
        return id;
    }
    void transmiteNfce(int idNfSaida) override { transmitidas << idNfSaida; }
};

TEST_F(PdvTest, NfceSoComOInterruptorConectado)
{
    NotaDupla nota;
    s.nota = &nota;
    for (const int id : {0, 44}) {
        nota.id = id;
        alertas.clear();
        auto p = pdv();
        // The switch is turned on before the sale; with it on, the save asks for an invoice where
        // the other tests print the plain receipt.
        p->defineConectado(true);
        escaneia(*p, "789200");
        p->tecla(Tecla::F11);
        p->defineCliente(5, QStringLiteral("12345678909"));
        p->adicionaLinha(1, QStringLiteral("10"));
        ASSERT_GT(p->numPedidoGravado(), 0);
        // The invoice is requested for the order just saved and with the document typed for the
        // customer at the closing.
        EXPECT_EQ(nota.geradas.last(), std::make_pair(p->numPedidoGravado(), QStringLiteral("12345678909")));
        if (id == 0) {
            EXPECT_EQ(alertas, QStringList {QStringLiteral("Erro ao salvar a nota")}) << "the sale stays saved";
        } else {
            // The list holds 44 alone although two sales were made, so nothing was transmitted for
            // the first one, where the id was 0.
            EXPECT_EQ(nota.transmitidas, QList<int> {44});
        }
    }
    EXPECT_EQ(v("select count(*) from pedidos where codigo_cliente = 5"), QStringLiteral("2"));
    EXPECT_TRUE(comprovantes.isEmpty());
}

// A hundred million units fit the quantity column: typed at F5 they are sold and the sale is recorded whole.
TEST_F(PdvTest, QuantidadeGrandeGravaInteira)
{
    auto p = pdv();
    // With several dots the text is read as thousands, so this is 99999999 units, while 2.5 in the
    // key script above is two and a half. At 65.00 each that makes 6499999935.00. The seeded stock
    // of 10 does not stop the sale.
    respostas << QStringLiteral("99.999.999");
    p->tecla(Tecla::F5);
    escaneia(*p, "7891000");
    ASSERT_EQ(p->itens().size(), 1);
    p->tecla(Tecla::F11);
    p->adicionaLinha(1, QStringLiteral("6.499.999.935,00"));
    ASSERT_GT(p->numPedidoGravado(), 0) << alertas.join(u'|').toStdString();
    EXPECT_EQ(v("select quantidade || '|' || total from itens_pedido"), QStringLiteral("99999999.0000|6499999935.00"));
    EXPECT_EQ(v("select total_liquido from pedidos"), QStringLiteral("6499999935.00"));
}

// The round trips of a sale's closing (the payment line through the save) do not grow with its items: the
// order, its items, the stock and the ledger go in set-based statements. A statement sent per item fails here.
TEST_F(PdvTest, IdasDaVendaNaoCrescemComOsItens)
{
    // Sells the given number of items, alternating two products, and returns how many statements
    // went to the server from the payment line to the end of the save. Scans and F11 are left out,
    // because their number may grow with the items.
    const auto idas = [&](int itens) -> qint64 {
        auto p = pdv();
        for (int i = 0; i < itens; ++i)
            escaneia(*p, i % 2 ? "789200" : "7891000");
        p->tecla(Tecla::F11);
        const quint64 antes = conn->statementCount();
        // Pays exactly what is due, so no change is involved and the sales differ only in their
        // number of items.
        p->adicionaLinha(1, p->aPagar().toString(QLatin1Char(',')));
        const quint64 depois = conn->statementCount();
        EXPECT_GT(p->numPedidoGravado(), 0) << alertas.join(u'|').toStdString();
        return static_cast<qint64>(depois - antes);
    };
    // The session's first saves prepare their statements (one product's stock has a statement of its own).
    (void)idas(1);
    (void)idas(2);
    // The payment line, the kept sale, the checks before the question, then the save: its BEGIN, the register's and
    // the kept sale's locks, the order with its items, the cash row with its payments, the condition, the mark, the
    // stock (its rows locked in order, then changed with the ledger) and the COMMIT.
    constexpr qint64 kIdasVenda = 15;
    // 3 and 8 items repeat the two products, so this covers more lines as well as more units of
    // one product.
    for (const int n : {2, 3, 8})
        EXPECT_EQ(idas(n), kIdasVenda) << n << " items";
    // One product alone: its stock in one statement.
    EXPECT_EQ(idas(1), kIdasVenda - 1);
    // The six sales had 1, 2, 2, 3, 8 and 1 items, 17 in total. The ledger has one movement for
    // each item and not for each product, and there is one payment row per sale.
    EXPECT_EQ(v("select count(*) || ' ' || sum(quantidade) from itens_pedido"), QStringLiteral("17 17.0000"));
    EXPECT_EQ(v("select count(*) from estoque_movimentacao"), QStringLiteral("17"));
    EXPECT_EQ(v("select count(*) from caixa_modalidades"), QStringLiteral("6"));
}

// The answer to the sale's COMMIT lost: the save asks the server before it writes again, so the cashier's
// second press leaves one order, one cash sale, the stock taken once and one NFC-e.
struct CasoConfirmacao {
    const char* nome;
    PgFaultProxy::Cut corte;
    bool servidorFora;       // the server cannot be asked right after the loss
    bool gravaNaPrimeira;    // the first press ends with the sale saved
};

class PdvConfirmacaoPerdida : public PdvTest, public ::testing::WithParamInterface<CasoConfirmacao> {};

TEST_P(PdvConfirmacaoPerdida, SegundoToqueGravaUmaVez)
{
    const CasoConfirmacao& k = GetParam();
    // The proxy sits between the engine and the server. The engine gets a connection through it,
    // while the fixture's own conn stays direct, so the checks are not affected by the cut.
    PgFaultProxy proxy(kiv::testing::PgTestServer::instance().port());
    auto caixa = kiv::shell::testing::conexaoTestePela(db, proxy.port());
    // Declared before the engine, like the connection, so that both still exist when the engine is
    // destroyed.
    NotaDupla nota;
    nota.id = 44;
    s.conn = caixa.get();
    s.nota = &nota;
    auto p = pdv();
    p->defineConectado(true);
    escaneia(*p, "789200");                   // 10,00
    p->tecla(Tecla::F11);
    // Armed only now, so that the COMMIT it cuts belongs to the payment and the save and not to
    // the scan before them.
    proxy.cutNextCommit(k.corte);
    proxy.refuseConnections(k.servidorFora);
    p->adicionaLinha(1, QStringLiteral("10"));
    // The server can be reached again before the second press, which then finds out what became of
    // the first one.
    proxy.refuseConnections(false);
    // Proves that the fault really happened. Without this check the test would also pass if no
    // COMMIT had been cut.
    EXPECT_EQ(proxy.commitsCut(), 1);
    // Two cases end up here: the commit did not reach the server, or it did but the server could
    // not be asked. The engine shows the same thing in both, an unsaved sale and no invoice, since
    // it must not announce an order it cannot confirm.
    if (!k.gravaNaPrimeira) {
        EXPECT_EQ(p->numPedidoGravado(), 0);
        EXPECT_EQ(p->itens().size(), 1) << "the sale stays on the screen";
        EXPECT_EQ(nota.geradas.size(), 0);
        // In the case where the order was already committed, this press has to recognise it.
        // Writing the sale again would give a second number, caught by the next query.
        ASSERT_TRUE(p->confirma()) << alertas.join(u'|').toStdString();
    }
    const int pedido = p->numPedidoGravado();
    ASSERT_GT(pedido, 0) << alertas.join(u'|').toStdString();
    EXPECT_EQ(v("select string_agg(num_pedido::text, ',') from pedidos"), QString::number(pedido));
    EXPECT_EQ(v("select count(*) from itens_pedido"), QStringLiteral("1"));
    EXPECT_EQ(v("select count(*) from caixa where tipo_registro = 'VENDA'"), QStringLiteral("1"));
    // One unit of product 40 was sold, so 10 becomes 9; a sale written twice would show 8.
    EXPECT_EQ(v("select estoque from estoque where codigo = 40"), QStringLiteral("9.0000"));
    ASSERT_EQ(nota.geradas.size(), 1);
    EXPECT_EQ(nota.geradas.first().first, pedido);
    // The mark that an NFC-e is still due must be gone once the invoice was requested, or the next
    // start would offer it again.
    EXPECT_EQ(v("select count(*) from pdv_nfce_pendentes"), QStringLiteral("0"));
    EXPECT_EQ(v("select count(*) from pdv_venda_aberta"), QStringLiteral("0"));
    EXPECT_TRUE(p->itens().isEmpty()) << "the next sale starts";
}

// With the commit done and the server reachable, the first press already recovers by itself; the
// other two need the second press. The last argument turns nome into the end of the test's name,
// for which gtest takes letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cortes, PdvConfirmacaoPerdida,
    ::testing::Values(CasoConfirmacao {"GravadaRespostaPerdida", PgFaultProxy::Cut::AfterCommit, false, true},
                      CasoConfirmacao {"NaoGravada", PgFaultProxy::Cut::BeforeCommit, false, false},
                      CasoConfirmacao {"GravadaServidorForaAoPerguntar", PgFaultProxy::Cut::AfterCommit, true, false}),
    [](const auto& info) { return std::string(info.param.nome); });

// A kept sale with an approved card line, taken up at a second station and finished at both: one sale, the card
// line booked once and never charged or undone again, and the station that lost it told by whom (and the order).
struct CasoDuasEstacoes {
    const char* nome;
    enum { BDepoisA, AAntesDeB, ACancela } ordem;
    const char* mensagem;    // %1: B's order
};

class PdvDuasEstacoes : public PdvTest, public ::testing::WithParamInterface<CasoDuasEstacoes> {};

TEST_P(PdvDuasEstacoes, UmaVendaEOPerdedorSabePorQuem)
{
    const CasoDuasEstacoes& k = GetParam();
    sql("update modalidadepag set controla_recebiveis = 'NAO' where codigo = 2");
    QList<Decimal> cobradas;
    QStringList desfeitas;
    bool queda = true;
    s.cobra = [&](const LinhaPdv& l, bool) {
        cobradas << l.valor;
        // Interrupts A during its second charge, which leaves one approved line of 20 and one open
        // line of 30 in the kept sale.
        if (queda && l.valor == d("30"))
            throw std::runtime_error("queda");
        return aprovada("777");
    };
    s.desfazCobranca = [&](const LinhaPdv& l) {
        desfeitas << l.nsu;
        return true;
    };
    // The two stations share the callbacks for charging, so cobradas and desfeitas count for both.
    // Station A gets an alert list of its own, because the test is about which station is told
    // what.
    ServicosPdv sa = s;
    sa.estacao = QStringLiteral("CAIXA-A");
    QStringList alertasA;
    sa.alerta = [&](const QString& t) { alertasA << t; };
    auto segunda = conecta();
    ServicosPdv sb = s;
    // The station name and a separate connection are what make the second engine another register;
    // its name has to appear in A's message.
    sb.estacao = QStringLiteral("CAIXA-B");
    sb.conn = segunda.get();
    VendaPdv a(sa);
    a.defineVendedor(3);
    respostas << QStringLiteral("5");
    a.tecla(Tecla::F5);
    escaneia(a, "789200");                   // 50,00
    a.tecla(Tecla::F11);
    a.adicionaLinha(2, QStringLiteral("20"));
    EXPECT_THROW(a.adicionaLinha(2, QStringLiteral("30")), std::runtime_error);   // the card 20 approved, kept
    queda = false;

    VendaPdv b(sb);
    b.defineVendedor(3);
    ASSERT_TRUE(b.retomaVendaAberta());
    // B works on the same sale and not on a copy, which is what later lets the database decide
    // that it is saved once.
    EXPECT_EQ(b.idVenda(), a.idVenda());
    ASSERT_EQ(b.linhas().size(), 2);
    // In every branch B saves the sale and A does not. A's attempt may come before or after, and
    // A's cancelling counts as an attempt on a sale it no longer holds.
    switch (k.ordem) {
    case CasoDuasEstacoes::BDepoisA:
        ASSERT_TRUE(b.confirma()) << alertas.join(u'|').toStdString();
        EXPECT_FALSE(a.confirma());
        break;
    case CasoDuasEstacoes::AAntesDeB:
        EXPECT_FALSE(a.confirma());
        ASSERT_TRUE(b.confirma()) << alertas.join(u'|').toStdString();
        break;
    case CasoDuasEstacoes::ACancela:
        a.tecla(Tecla::F8);
        ASSERT_TRUE(b.confirma()) << alertas.join(u'|').toStdString();
        break;
    }
    const int pedido = b.numPedidoGravado();
    ASSERT_GT(pedido, 0);
    // Only the first message has a place for the order number. On the other two arg() finds no
    // marker and returns the text unchanged, so one line serves the three cases.
    EXPECT_EQ(alertasA, QStringList {QString::fromUtf8(k.mensagem).arg(pedido)});
    EXPECT_TRUE(a.itens().isEmpty() && a.linhas().isEmpty()) << "the sale left the station that lost it";
    EXPECT_EQ(v("select string_agg(num_pedido::text, ',') from pedidos"), QString::number(pedido));
    EXPECT_EQ(v("select count(*) from caixa where tipo_registro = 'VENDA'"), QStringLiteral("1"));
    EXPECT_EQ(v("select string_agg(valor || ':' || tef_nsu, ' ' order by valor) from caixa_modalidades"),
              QStringLiteral("20.00:777 30.00:777"));
    // Five units were sold, so 10 becomes 5 however many times the two stations tried.
    EXPECT_EQ(v("select estoque from estoque where codigo = 40"), QStringLiteral("5.0000"));
    EXPECT_EQ(cobradas, (QList<Decimal> {d("20"), d("30"), d("30")})) << "the line charged at B only, once";
    // A must not reverse the approved 20 when it loses the sale, not even on F8: the charge went
    // along with the sale and is part of what B records.
    EXPECT_TRUE(desfeitas.isEmpty()) << "B's charges are B's";
    EXPECT_EQ(v("select count(*) from pdv_venda_aberta"), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    Ordens, PdvDuasEstacoes,
    ::testing::Values(
        CasoDuasEstacoes {"BFinalizaPrimeiro", CasoDuasEstacoes::BDepoisA, "Esta venda já foi finalizada na estação CAIXA-B: pedido %1."},
        CasoDuasEstacoes {"ATentaAntesDeB", CasoDuasEstacoes::AAntesDeB,
                          "Esta venda foi retomada na estação CAIXA-B e deve ser finalizada lá; ela sai desta tela."},
        CasoDuasEstacoes {"ACancelaDepoisDaRetomada", CasoDuasEstacoes::ACancela,
                          "Esta venda foi retomada na estação CAIXA-B e deve ser finalizada lá; ela sai desta tela."}),
    [](const auto& info) { return std::string(info.param.nome); });

// B takes the kept sale up while A's card is being charged: A's charge, which B never saw, is undone at A, and B
// charges and saves the sale on its own.
TEST_F(PdvTest, CobrancaDeUmaVendaRetomadaNoMeioEDesfeita)
{
    sql("update modalidadepag set controla_recebiveis = 'NAO' where codigo = 2");
    QStringList desfeitas;
    auto segunda = conecta();
    // b and sb are declared before the callback that captures them by reference. The callback
    // builds B from sb during A's charge, at the moment the takeover has to happen.
    std::unique_ptr<VendaPdv> b;
    ServicosPdv sb;
    s.cobra = [&](const LinhaPdv&, bool) {
        // An empty b means that the call comes from A: B takes the sale up, and A's charge is then
        // approved as 111. When B charges later, b is set and the answer is 222.
        if (b)
            return aprovada("222");
        b = std::make_unique<VendaPdv>(sb);
        b->defineVendedor(3);
        EXPECT_TRUE(b->retomaVendaAberta());
        return aprovada("111");
    };
    s.desfazCobranca = [&](const LinhaPdv& l) {
        desfeitas << l.nsu;
        return true;
    };
    // The copy is made after both callbacks are set, so that B has them too, and before s becomes
    // station A. In another order B would lack a callback or share A's name.
    sb = s;
    sb.estacao = QStringLiteral("CAIXA-B");
    sb.conn = segunda.get();
    s.estacao = QStringLiteral("CAIXA-A");
    VendaPdv a(s);
    a.defineVendedor(3);
    escaneia(a, "789200");
    a.tecla(Tecla::F11);
    // The 10 covers the sale, so this call runs the charge, B's takeover inside it and A's attempt
    // to go on, all before it returns.
    a.adicionaLinha(2, QStringLiteral("10"));
    EXPECT_EQ(a.numPedidoGravado(), 0);
    // This differs from the two-station cases above: B took the sale up before the approval
    // existed, so nobody but A knows of 111 and A has to undo it.
    EXPECT_EQ(desfeitas, QStringList {QStringLiteral("111")});
    EXPECT_TRUE(alertas.contains(QStringLiteral("Esta venda foi retomada na estação CAIXA-B e deve ser finalizada lá; ela sai desta tela.")))
        << alertas.join(u'|').toStdString();
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->confirma()) << alertas.join(u'|').toStdString();
    // Only B's own charge is on record; 111 here would mean a payment booked after it was
    // reversed.
    EXPECT_EQ(v("select string_agg(tef_nsu, ',') from caixa_modalidades"), QStringLiteral("222"));
    EXPECT_EQ(v("select count(*) from pedidos"), QStringLiteral("1"));
}

// The database restarts while a sale is open: the scan that met the outage leaves no digits behind, and the next
// scan finds its product and the sale goes on to be saved whole.
TEST_F(PdvTest, BancoReiniciadoComVendaAberta)
{
    auto p = pdv();
    escaneia(*p, "789200");
    ASSERT_EQ(p->itens().size(), 1);
    // The function passed to restart() presses Enter during the outage, so the scan fails with
    // ConnectionError. The result tells whether the server could be restarted at all; if not, the
    // test is skipped.
    const bool reiniciado = kiv::testing::PgTestServer::instance().restart([&] {
        p->digita(QStringLiteral("7891000"));
        EXPECT_THROW(p->tecla(Tecla::Enter), kiv::platform::db::ConnectionError);
        EXPECT_EQ(p->codigo(), QString()) << "the failed digits do not stay for the next scan";
    });
    if (!reiniciado)
        GTEST_SKIP() << "the test server is not this process's own";
    // The same engine goes on after the outage. The first item is still in the sale, and digits
    // left over from the failed scan would have been joined to this code.
    escaneia(*p, "7891000");
    ASSERT_EQ(p->itens().size(), 2) << alertas.join(u'|').toStdString();
    EXPECT_EQ(p->itens().last().idProduto, 10);
    EXPECT_TRUE(alertas.isEmpty()) << alertas.join(u'|').toStdString();
    p->tecla(Tecla::F11);
    // 10.00 + 65.00, the item from before the restart and the one after it.
    p->adicionaLinha(1, QStringLiteral("75"));
    ASSERT_GT(p->numPedidoGravado(), 0) << alertas.join(u'|').toStdString();
    EXPECT_EQ(v("select string_agg(id_produto::text, ',' order by item_pedido) from itens_pedido"), QStringLiteral("40,10"));
}

// The program stops between the sale's commit and its NFC-e: the next start of that station offers the sale by its
// order and issues the NFC-e of the one accepted; another station's, or one whose invoice row was made, is not offered.
TEST_F(PdvTest, VendaSemNfceOferecidaNaProximaAbertura)
{
    // Throws where the invoice would be made. The sale is already committed by then, which is the
    // moment the test needs the program to stop.
    class NotaInterrompida final : public NotaPdv {
    public:
        int geraNfSaidaPedido(int, const QString&) override { throw std::runtime_error("programa encerrado"); }
        void transmiteNfce(int) override {}
    } interrompida;
    QMap<QString, int> pedidos;
    // Each station leaves one saved sale with its NFC-e still due. The three engines use one
    // connection and differ by their station name.
    for (const char* estacao : {"CAIXA-A", "CAIXA-B", "CAIXA-C"}) {
        ServicosPdv e = s;
        e.estacao = QString::fromLatin1(estacao);
        e.nota = &interrompida;
        VendaPdv p(e);
        p.defineVendedor(3);
        p.defineConectado(true);
        escaneia(p, "789200");
        p.tecla(Tecla::F11);
        p.defineCliente(5, QStringLiteral("12345678909"));
        EXPECT_THROW(p.adicionaLinha(1, QStringLiteral("10")), std::runtime_error);
        // The order is read from the database because the call ended in an exception; the highest
        // number belongs to the sale just written.
        pedidos[QString::fromLatin1(estacao)] = v("select max(num_pedido) from pedidos").toInt();
    }
    ASSERT_EQ(v("select count(*) from pdv_nfce_pendentes"), QStringLiteral("3"));
    // C's invoice row was made before the stop: from there it is the invoice windows'.
    sql(QStringLiteral("insert into nf_saida (num_pedido, modelo) values (%1, '65')").arg(pedidos.value(QStringLiteral("CAIXA-C"))));

    NotaDupla nota;
    nota.id = 44;
    QStringList perguntas;
    bool aceita = false;
    // Plays the start of the program at a station. The answer comes from aceita, and each question
    // is recorded, so the test can tell an offer that was declined from one that was not made.
    const auto abre = [&](const char* estacao) {
        ofereceNfcePendentes(*conn, nota, QString::fromLatin1(estacao), [&](const QString& q) {
            perguntas << q;
            return aceita;
        }, [&](const QString& t) { alertas << t; });
    };
    // No question may appear for the last two calls: by then A's invoice has been issued, and C's
    // already exists.
    abre("CAIXA-A");   // the operator says no: asked again next time
    aceita = true;
    abre("CAIXA-A");
    abre("CAIXA-A");
    abre("CAIXA-C");
    const QString pergunta = QStringLiteral("A venda do pedido %1 foi gravada no PDV sem a NFC-e (o sistema foi fechado antes de"
                                            " emiti-la). Deseja emitir a NFC-e agora?")
                                 .arg(pedidos.value(QStringLiteral("CAIXA-A")));
    // The two questions are A's declined offer and the repeated one. Their text names the order,
    // so an offer for another station's sale would also fail here.
    EXPECT_EQ(perguntas, (QStringList {pergunta, pergunta}));
    // The document typed at the sale was stored with the pending mark, since the engine that knew
    // it is gone when the invoice is finally requested.
    EXPECT_EQ(nota.geradas, (QList<std::pair<int, QString>> {{pedidos.value(QStringLiteral("CAIXA-A")), QStringLiteral("12345678909")}}));
    EXPECT_EQ(nota.transmitidas, QList<int> {44});
    // A's mark went with the invoice and C's went without a question because of its nf_saida row.
    // B's stays until that station starts.
    EXPECT_EQ(v("select string_agg(estacao, ',') from pdv_nfce_pendentes"), QStringLiteral("CAIXA-B"));
}

} // namespace
