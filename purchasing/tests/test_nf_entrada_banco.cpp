// Incoming invoices against a real database: import of a supplier's file, save and stock posting,
// payable titles, recovery step by step, refusals, and two workstations posting at once.
#include "purchasing/ConfirmaEntradaNf.h"
#include "purchasing/RecuperaNfEntrada.h"
#include "purchasing/tests/BancoCompras.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfe/document/TNFe.h"
#include "fiscal/nfe/document/tests/NFeFixtures.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "platform/crypto/XmlSigner.h"
#include "platform/crypto/testing/TestPki.h"
#include "platform/db/Transaction.h"
#include "purchasing/LeituraXmlNfEntrada.h"
#include "shell/Gravacao.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace kiv::purchasing;
using namespace kiv::purchasing::testing;
using kiv::platform::Decimal;
using kiv::platform::db::Params;

namespace {

const QString kChave = QStringLiteral("NFe");

// Starts each test from supplier 7, its code P001 linked to product 10, and carrier 3, on top of
// what BancoCompras seeds. importaEPosta runs the whole path from file to posted stock, while
// janela stops at the edited copies in memory so that a test can change the database before saving
// them. Stock begins at 5 for product 10 and 0 for product 11, the figures the expectations count
// from.
class NfEntradaBanco : public BancoCompras {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the base must be called by hand, and
        // before the inserts, which rely on the database it prepares.
        BancoCompras::SetUp();
        // The supplier registered; its P001 is our product 10.
        sql(QStringLiteral("insert into fornecedores (codigo, razao_social, cgc, uf, ativo)"
                           " values (7, 'OFICINA EXEMPLO', '11222333000181', 'SP', 'SIM');"
                           "insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec)"
                           " values (10, 1, 7, 'P001');"
                           "insert into transportadoras (codigo, razao_social, cgc) values (3, 'RAPIDOS', '12345678000195')"));
    }

    // Imported, P002 linked to product 11 in the grid, saved with the stock entry; `ajusta` types into the grid first.
    int importaEPosta(const std::function<void(QList<ItemGrade>&)>& ajusta = {})
    {
        // The checks in this helper are EXPECT and not ASSERT because it returns a value: the
        // ASSERT macros return void and would not compile here. A failed step therefore still runs
        // on to the end, and its message carries the alerts collected so far.
        const auto r = importa(arquivoNfe(QStringLiteral("1234.xml")));
        EXPECT_TRUE(r.ok) << alertas.join(u'\n').toStdString();
        Registro nf = cabecalho(r.idNfEntrada);
        // The save refuses an invoice with no data_saida. This date is also the one that later
        // shows up in the ledger rows and in data_ultima_compra, so changing it changes those
        // expectations.
        nf.set(QStringLiteral("data_saida"), QDate(2026, 3, 16));
        auto itens = grade(r.idNfEntrada);
        // Item 1 is P002, which no supplier code links to a product. Product and brand are set
        // together, as the grid would do; without a link the save raises the question about
        // registering the product.
        itens[1].item.set(QStringLiteral("id_produto"), 11);
        itens[1].item.set(QStringLiteral("id_marca"), 1);
        // Becomes the preco_varejo of product 11 when the invoice is posted; product 10 has no
        // price typed and stays at 180.
        itens[1].precoVenda = Decimal(55);
        // An empty std::function throws when called, hence the test. It runs after the standard
        // edits, so a caller can override the link or the price as well as add to them.
        if (ajusta)
            ajusta(itens);
        const auto g = gravaNfEntrada(*m_conn, empresa(), nf, itens, {}, UsuarioNf{4, QStringLiteral("ANA")},
                                      dialogosGravacao());
        EXPECT_TRUE(g.gravada) << alertas.join(u'\n').toStdString();
        EXPECT_TRUE(g.postada);
        return r.idNfEntrada;
    }

    QString estoque(int produto)
    {
        // The cast to float8 drops the trailing zeros of the numeric column, so expectations can
        // say 7 whatever the column's scale. Other queries here cast for the same reason.
        return valor(QStringLiteral("select estoque::float8::text from estoque where codigo = %1").arg(produto));
    }

    // The imported invoice as a window holds it once its item P002 is linked to product 11.
    std::pair<Registro, QList<ItemGrade>> janela(int id)
    {
        // Header and items are separate copies, taken at this moment. Nothing is saved or locked,
        // so whatever another connection does afterwards makes them stale, which is what the tests
        // with two workstations depend on.
        Registro nf = cabecalho(id);
        nf.set(QStringLiteral("data_saida"), QDate(2026, 3, 16));
        auto itens = grade(id);
        itens[1].item.set(QStringLiteral("id_produto"), 11);
        itens[1].item.set(QStringLiteral("id_marca"), 1);
        return {nf, itens};
    }
};

TEST_F(NfEntradaBanco, ImportWritesTheInvoiceItsItemsAndInstalments)
{
    const auto r = importa(arquivoNfe(QStringLiteral("1234.xml")));
    ASSERT_TRUE(r.ok) << alertas.join(u'\n').toStdString();
    // Supplier and carrier are found by their CNPJ, 11222333000181 and 12345678000195, so the
    // import has nothing to ask. A question here would mean that one of the lookups failed.
    EXPECT_TRUE(perguntas.isEmpty()) << perguntas.join(u'\n').toStdString();

    // The totals agree with each other: products 2 × 150 + 40 = 340, less discount 4, plus IPI 30,
    // plus ST 47.95, gives 413.95. The key is stored with its NFe prefix, so its length is 3 + 44
    // = 47, and the signed XML is kept with the row.
    EXPECT_EQ(linhas(QStringLiteral(
                  "select numero_nf, serie, mod, id_fornecedor, transportadora, status, tipo_entrada, natop, data_emissao,"
                  " vprod::float8, vdesc::float8, vipi::float8, vst::float8, vnf::float8, frete_nota, qvol, esp,"
                  " pesob::float8, nfat, difal, length(chave), left(chave, 3), xml like '%<Signature%'"
                  " from nf_entrada")),
              QStringLiteral("1234|1|55|7|3|ENTRADA|XML|1403|2026-03-15|340|4|30|47.95|413.95|NAO|2|CAIXA|4|1234|Nenhum|47|NFe|t"));
    // P001 linked by the supplier's code; P002 waits for the grid.
    EXPECT_EQ(linhas(QStringLiteral(
                  "select codigo_prod_fornec, coalesce(id_produto::text, '-'), cfop, qcom::float8, valor_real::float8,"
                  " qtde_real::float8, qtde_conferida::float8, cst, vicmsst::float8, i_vipi::float8, vdesc::float8,"
                  " difal::float8 from nf_entrada_itens order by id_nf_entrada_itens")),
              QStringLiteral("P001|10|1403|2|150|2|2|10|47.95|30|0|0\n"
                             "P002|-|1102|1|40|1|1|00|0|0|4|0"));
    // The file carries a single instalment for the full total; its number 001 is later appended to
    // the invoice number to name the payable title.
    EXPECT_EQ(linhas(QStringLiteral("select ndup, dvenc, vdup::float8 from nf_entrada_faturas")),
              QStringLiteral("001|2026-04-15|413.95"));
    // Both NCMs are registered now.
    EXPECT_EQ(linhas(QStringLiteral("select trim(classificacao) from classificacao_fiscal order by 1")),
              QStringLiteral("38190000\n87083090"));
}

TEST_F(NfEntradaBanco, ConferenceLeavesTheCountedQuantityEmpty)
{
    // The setting must be on before the import, which decides there what to put in qtde_conferida.
    // With it off the column is filled with the invoice quantities, 2 and 1; with it on both items
    // stay null until somebody counts them.
    sql(QStringLiteral("update empresa set confere_entrada_nf = 'SIM'"));
    ASSERT_TRUE(importa(arquivoNfe(QStringLiteral("1234.xml"))).ok);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_entrada_itens where qtde_conferida is null")),
              QStringLiteral("2"));
}

TEST_F(NfEntradaBanco, UnregisteredSupplierAndCarrierAreAskedFor)
{
    // Both registrations go before the import, so the two lookups fail and each raises its
    // question. Questions not listed in recusar are answered yes, which is why the records are
    // then created.
    sql(QStringLiteral("delete from fornecedores; delete from transportadoras"));
    ASSERT_TRUE(importa(arquivoNfe(QStringLiteral("1234.xml"))).ok);
    // The whole list is compared, so the order counts too: the supplier is asked about first, then
    // the carrier, and nothing else is asked.
    EXPECT_EQ(perguntas, (QStringList{QStringLiteral("Fornecedor não cadastrado, deseja adicionar?"),
                                      QStringLiteral("Transportadora não cadastrada, deseja adicionar?")}));
    // Everything here comes from the invoice's emitter data. The inscricao column returns padded
    // with blanks and is not trimmed, so the expected text has to carry the same blanks before the
    // separator.
    EXPECT_EQ(linhas(QStringLiteral("select cgc, razao_social, endereco, cidade, uf, cep, inscricao, ativo from fornecedores")),
              QStringLiteral("11222333000181|OFICINA EXEMPLO LTDA|RUA DAS FLORES|SAO PAULO|SP|01001000|111111111119"
                             "        |SIM"));
    EXPECT_EQ(linhas(QStringLiteral("select trim(cgc), razao_social, cidade, uf from transportadoras")),
              QStringLiteral("12345678000195|TRANSPORTES RAPIDOS LTDA|SAO PAULO|SP"));
    // The subquery works as a single value only because the import has just created the one
    // supplier in the table. It shows that the invoice points at the new record and not at the old
    // code 7.
    EXPECT_EQ(valor(QStringLiteral("select id_fornecedor = (select codigo from fornecedores) from nf_entrada")),
              QStringLiteral("t"));
}

TEST_F(NfEntradaBanco, RepeatedInvoicesAreRefusedInEveryForm)
{
    // Each case imports the file once, alters what is stored, and imports it again. The third case
    // clears the key, leaving supplier, number and series to match, with series 001 counted equal
    // to the file's 1. The fourth leaves only the key, since neither the stored row nor the new
    // import has a supplier.
    struct Caso {
        const char* nome;
        const char* antes;   // what already stands
        // Deletes the supplier after the first import and declines to register it in the second,
        // so the second import has no supplier to compare by.
        bool recusaFornecedor;
    } casos[] = {
        {"the same file again", nullptr, false},
        {"a key stored bare, without its prefix", "update nf_entrada set chave = substr(chave, 4)", false},
        {"the same supplier, number and series under another key", "update nf_entrada set chave = null, serie = '001'",
         false},
        {"the key again after the supplier was declined", "update nf_entrada set id_fornecedor = 0", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // All cases share one fixture, so the tables are emptied at the start of each. Suppliers
        // are not restored: the last case deletes them, and a case added after it would begin with
        // the supplier unregistered.
        sql(QStringLiteral("delete from nf_entrada; delete from nf_entrada_itens; delete from nf_entrada_faturas;"
                           "delete from classificacao_fiscal"));
        ASSERT_TRUE(importa(arquivoNfe(QStringLiteral("1234.xml"))).ok);
        if (c.antes)
            sql(QString::fromLatin1(c.antes));
        if (c.recusaFornecedor) {
            sql(QStringLiteral("delete from fornecedores"));
            recusar << QStringLiteral("Fornecedor não cadastrado, deseja adicionar?");
        }
        // The first import and the preparation may have left messages; from here the list holds
        // only what the second import says.
        alertas.clear();
        const auto segunda = importa(arquivoNfe(QStringLiteral("1234.xml")));
        EXPECT_FALSE(segunda.ok);
        EXPECT_EQ(alertas, QStringList{QStringLiteral("Alerta: Esta nota já deu entrada")});
        // One invoice and two items, as after the first import: the refused repeat neither added
        // rows nor replaced the ones that stood.
        EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_entrada")), QStringLiteral("1"));
        EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_entrada_itens")), QStringLiteral("2"));
        // A refusal left in the list would decline the supplier question of a following case.
        recusar.clear();
    }
}

TEST_F(NfEntradaBanco, AFileWhoseSignatureFailsIsRefusedWithTheReason)
{
    const QString caminho = arquivoNfe(QStringLiteral("1234.xml"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray texto = f.readAll();
    f.close();
    // Only the total inside the signed infNFe changes, while the signature and its digest stay as
    // they were. The recomputed digest of infNFe then differs from the one recorded, and this is
    // the reason expected in the alert.
    texto.replace("<vNF>413.95</vNF>", "<vNF>313.95</vNF>");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
    f.close();

    EXPECT_FALSE(importa(caminho).ok);
    ASSERT_EQ(alertas.size(), 1);
    EXPECT_EQ(alertas[0], QStringLiteral("Alerta: ") + kAssinaturaInvalida
                              + QStringLiteral("DigestValue não confere. Conteúdo de \"infNFe\" foi alterado"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_entrada")), QStringLiteral("0"));
    // A good import also registers the NCMs it meets. None here shows that the signature is
    // checked before that first write, and not just before the invoice is stored.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from classificacao_fiscal")), QStringLiteral("0"));
}

TEST_F(NfEntradaBanco, InterstatePurchaseGetsPresumedStAndDifal)
{
    // The shop in RS buys from SP: RS → SP has no ST, SP → RS has, internal rate 18; rate by origin 12,
    // margin 40 on the NCM of P002.
    sql(QStringLiteral("update empresa set uf = 'RS';"
                       "insert into icmexterno (uforigem, ufdestino, substtributario, aliquota_interna) values"
                       " ('RS', 'SP', 'NAO', 18), ('SP', 'RS', 'SIM', 18), ('RS', 'RS', 'NAO', 17);"
                       "insert into icmexterno_origem (uforigem, ufdestino, origem, aliquota) values ('SP', 'RS', '0', 12);"
                       "insert into classificacao_fiscal (codigo, classificacao) values (50, '38190000');"
                       "insert into classificacao_fiscal_uf (classificacao_fiscal, uf, saida_12, saida_7, saida_4)"
                       " values (50, 'RS', 40, 30, 20);"
                       "insert into movimentoestoque (codigo, descricao, estoque, informapreco, informaforn)"
                       " values ('6102', 'X', 'NAO', 'NAO', 'NAO')"));
    // Edits the second item before the file is signed, so the signature covers the changed values.
    // Base 100 at 12 % gives ICMS 12, and IPI is 25 % of 40 = 10; both enter the calculation
    // expected below. CFOP 6102 needs the movement type inserted above.
    const auto interestadual = [](kiv::fiscal::nfe::TNFe& nfe) {
        auto& b = nfe.Det.Items(1);
        b.Prod.CFOP = QStringLiteral("6102");
        b.Imposto.ICMS.vBC = Decimal(100);
        b.Imposto.ICMS.pICMS = Decimal(12);
        b.Imposto.ICMS.vICMS = Decimal(12);
        b.Imposto.IPI.CST = kiv::fiscal::nfe::TpcnCstIpi::ipi50;
        b.Imposto.IPI.vBC = Decimal(40);
        b.Imposto.IPI.pIPI = Decimal(25);
        b.Imposto.IPI.vIPI = Decimal(10);
    };
    // The second argument is the DIFAL choice. With 12 % chosen and P002 at that ICMS rate, the
    // import presumes the item's ST, turns its CST into 10 and stores CFOP 2403 in place of 6102.
    const auto r = importa(arquivoNfe(QStringLiteral("sp.xml"), interestadual), QStringLiteral("12%"));
    ASSERT_TRUE(r.ok) << alertas.join(u'\n').toStdString();
    // (100 + 10) × 1.40 = 154.00; 18 % of it 27.72 less the 12 of ICMS; DIFAL (18 − 12) % of 100.
    EXPECT_EQ(linhas(QStringLiteral("select cst, cfop, pmvast::float8, vbcst::float8, picmsst::float8, vicmsst::float8,"
                                    " difal::float8 from nf_entrada_itens where codigo_prod_fornec = 'P002'")),
              QStringLiteral("10|2403|40|154|18|15.72|6"));
    // The item that came with its ST keeps it and gets no DIFAL.
    EXPECT_EQ(linhas(QStringLiteral("select cst, cfop, vicmsst::float8, difal::float8 from nf_entrada_itens"
                                    " where codigo_prod_fornec = 'P001'")),
              QStringLiteral("10|1403|47.95|0"));
    // Once ST is presumed, the header's vst holds the 15.72 worked out for P002, not the 47.95
    // that came with P001 nor the sum of both.
    EXPECT_EQ(valor(QStringLiteral("select vst::float8 from nf_entrada")), QStringLiteral("15.72"));

    // A "4%" choice needs the RS → RS row even when no item is at 4 %.
    sql(QStringLiteral("delete from nf_entrada; delete from nf_entrada_itens; delete from nf_entrada_faturas;"
                       "delete from icmexterno where uforigem = 'RS' and ufdestino = 'RS'"));
    // The invoice tables were emptied just above because the same invoice would otherwise count as
    // already entered. Clearing the alerts leaves the rate message as the only one to compare.
    alertas.clear();
    EXPECT_FALSE(importa(arquivoNfe(QStringLiteral("sp.xml"), interestadual), QStringLiteral("4%")).ok);
    EXPECT_EQ(alertas, QStringList{QStringLiteral(
                           "Alerta: Não foi encontrada uma aliquota no ICMS externo do RS para o RS")});
    // The lookup of the rate row happens before the invoice is stored, or its failure takes the
    // rows back; either way a refused import leaves no header behind.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_entrada")), QStringLiteral("0"));
}

TEST_F(NfEntradaBanco, SavePostsStockLedgerPricesAndTitles)
{
    const int id = importaEPosta();
    // Stock 5 plus the 2 units of P001 gives 7, and 0 plus the 1 unit of P002 gives 1. The status
    // moves from ENTRADA to LIBERADA along with it.
    EXPECT_EQ(estoque(10), QStringLiteral("7"));
    EXPECT_EQ(estoque(11), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("select status from nf_entrada")), QStringLiteral("LIBERADA"));
    // The only question from import to posting is the stock entry: supplier and carrier were
    // known, the signature was verified and both items were linked before the save.
    EXPECT_EQ(perguntas, (QStringList{QStringLiteral("Deseja dar entrada dessa nota no estoque.")}));

    // Cost with IPI and ST counted: 150 + 30/2 + 47.95/2 = 188.975, to the even cent 188.98.
    EXPECT_EQ(linhas(QStringLiteral("select codigo, preco_custo::float8, preco_varejo::float8, ativo,"
                                    " atualizado_site is null, data_ultima_compra, qtd_comprada::float8,"
                                    " preco_compra::float8, codigo_fornec_ult_compra from estoque order by codigo")),
              QStringLiteral("10|188.98|180|SIM|t|2026-03-16|2|150|7\n"
                             "11|36|55|SIM|t|2026-03-16|1|40|7"));
    // Charges are recorded per unit: IPI 30 / 2 = 15, ST 47.95 / 2 = 23.975, and the discount of
    // P002 is 4 / 1 = 4. That same discount gives product 11 its cost of 40 − 4 = 36 above. The
    // user and supplier codes come from the save's arguments and the header.
    EXPECT_EQ(linhas(QStringLiteral(
                  "select id_produto, tipo_dcto, num_documento, codigo_movimento_estoque, data, qtde::float8,"
                  " preco::float8, preco_custo::float8, desconto::float8, ipi::float8, subst_tributaria::float8,"
                  " frete::float8, analise, id_usuario, trim(codigo_situacao_trib), codigo_fornecedor,"
                  " preco_custo_anterior::float8, custo_medio_anterior::float8, preco_varejo_anterior::float8,"
                  " hora is not null, id_nf_entrada = %1 from estoque_movimentacao order by id_produto")
                         .arg(id)),
              // the prices as the save has just set them, the posting coming after
              QStringLiteral("10|NF|1234|1403|2026-03-16|2|150|150|0|15|23.975|0|NAO|4|10|7|188.98|90|180|t|t\n"
                             "11|NF|1234|1102|2026-03-16|1|40|40|4|0|0|0|NAO|4|00|7|36|30|55|t|t"));
    // Each ledger row says what it moved on hand.
    EXPECT_EQ(linhas(QStringLiteral("select id_produto, variacao_estoque::float8 from estoque_movimentacao order by id_produto")),
              QStringLiteral("10|2\n11|1"));
    // The title's number is the invoice number followed by the instalment, 1234 and 001. Value and
    // due date are the instalment's, the issue date is the invoice's, and id_nf_entrada is what
    // lets recovery and deletion find the title again.
    EXPECT_EQ(linhas(QStringLiteral("select titulo, id_fornecedor, valor::float8, data_emissao, data_vencimento,"
                                    " localizacao, operacao_cobranca, codigo_tipo_titulo, planocontadespesa, documento,"
                                    " id_nf_entrada = %1, status from contas_pagar")
                         .arg(id)),
              QStringLiteral("1234001|7|413.95|2026-03-15|2026-04-15|1|2|3|1.01|1234|t|NORMAL"));
}

TEST_F(NfEntradaBanco, FreightIsSpreadByValueOnSave)
{
    const auto r = importa(arquivoNfe(QStringLiteral("frete.xml"), [](kiv::fiscal::nfe::TNFe& nfe) {
        nfe.Total.ICMSTot.vFrete = Decimal(34);
    }));
    ASSERT_TRUE(r.ok);
    Registro nf = cabecalho(r.idNfEntrada);
    nf.set(QStringLiteral("data_saida"), QDate(2026, 3, 16));
    // The header's freight is what the save shares out. At 34 over products worth 340, each item
    // takes a tenth of its own value.
    nf.set(QStringLiteral("vfrete"), Decimal(34));
    auto itens = grade(r.idNfEntrada);
    // Declining the stock question still saves the invoice, so the spread can be checked alone.
    // P002 is unlinked here, and without a stock entry that does not stop the save.
    recusar << QStringLiteral("Deseja dar entrada dessa nota no estoque.");
    ASSERT_TRUE(gravaNfEntrada(*m_conn, empresa(), nf, itens, {}, {}, dialogosGravacao()).gravada);
    // 300 and 40 of 340: 30.00 and 4.00.
    EXPECT_EQ(linhas(QStringLiteral("select vfrete::float8 from nf_entrada_itens order by id_nf_entrada_itens")),
              QStringLiteral("30\n4"));
    // Saved but not posted: the status stays at ENTRADA and product 10 keeps its 5 units, so the
    // invoice can be posted by a later save.
    EXPECT_EQ(valor(QStringLiteral("select status from nf_entrada")), QStringLiteral("ENTRADA"));
    EXPECT_EQ(estoque(10), QStringLiteral("5"));
}

TEST_F(NfEntradaBanco, UnlinkedItemsAndFailedTitlesLeaveNothing)
{
    const auto r = importa(arquivoNfe(QStringLiteral("1234.xml")));
    ASSERT_TRUE(r.ok);
    Registro nf = cabecalho(r.idNfEntrada);
    nf.set(QStringLiteral("data_saida"), QDate(2026, 3, 16));

    // P002 unlinked, answered "Cancelar" with "Cancelar Todos": the question comes and stops the save.
    auto itens = grade(r.idNfEntrada);
    ASSERT_FALSE(gravaNfEntrada(*m_conn, empresa(), nf, itens, {}, {}, dialogosGravacao()).gravada);
    // value(0) returns an empty string when no question was asked, so the test fails with a
    // readable difference where an index would run out of range.
    EXPECT_EQ(perguntas.value(0), QStringLiteral("Produto P002 não vinculado no KIV, deseja cadastrar o produto?"));
    EXPECT_EQ(alertas, QStringList{QStringLiteral("Atenção: Vincule todos os itens antes de dar entrada na nota")});

    // Titles that cannot be made take the stock entry back with them.
    sql(QStringLiteral("update empresa set cp_tipo_titulo = 0"));
    alertas.clear();
    // The grid is read again after the refused save, and this time P002 is linked, so the only
    // obstacle left is the title type set to 0.
    itens = grade(r.idNfEntrada);
    itens[1].item.set(QStringLiteral("id_produto"), 11);
    itens[1].item.set(QStringLiteral("id_marca"), 1);
    EXPECT_FALSE(gravaNfEntrada(*m_conn, empresa(), nf, itens, {}, {}, dialogosGravacao()).gravada);
    // The titles fail after stock, ledger and prices have been worked on, and all of it belongs to
    // one transaction. The checks that follow look at each part in turn: stock still 5, one
    // invoice still in ENTRADA, no ledger row, no title.
    EXPECT_EQ(alertas, QStringList{QStringLiteral("Alerta: Ocorrreu um erro ao gerar o contas a pagar ") + kParametrosPagar});
    EXPECT_EQ(estoque(10), QStringLiteral("5"));
    // Joins the status and the number of invoices into one text, so ENTRADA1 confirms both at
    // once; a second invoice or another status would change the string.
    EXPECT_EQ(valor(QStringLiteral("select status || count(*) from nf_entrada group by status")),
              QStringLiteral("ENTRADA1"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from estoque_movimentacao")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from contas_pagar")), QStringLiteral("0"));
    // The cost was 100 before the save and posting would have made it 188.98. Finding 100 shows
    // that the price update was rolled back together with the stock.
    EXPECT_EQ(valor(QStringLiteral("select preco_custo::float8 from estoque where codigo = 10")), QStringLiteral("100"));

    // Declined titles write the log row and none.
    sql(QStringLiteral("update empresa set atualiza_cp_entrada = 'PERGUNTA'"));
    alertas.clear();
    // The same header and items are used again after the refused save. A header that no longer
    // matched its row would be refused as changed, so this success also shows that the failed
    // attempt left the row as it was.
    ASSERT_TRUE(gravaNfEntrada(*m_conn, empresa(), nf, itens, {}, {}, dialogosGravacao()).gravada);
    // ASSERT, because the lines below index the first entry; with an empty list they would read
    // out of range.
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs[0].descricao,
              QStringLiteral("NOTA DE ENTRADA 1234NÃO GEROU MOVIMENTO NO CONTAS A PAGAR POR ESCOLHA DO USUÁRIO"));
    EXPECT_EQ(logs[0].motivo, QStringLiteral("FATURAS DA NOTA"));
    EXPECT_EQ(logs[0].tabela, QStringLiteral("NF_ENTRADA"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from contas_pagar")), QStringLiteral("0"));
    // Declining the titles affects only the titles: the 2 units still enter, 5 + 2 = 7.
    EXPECT_EQ(estoque(10), QStringLiteral("7"));
}

// The unlinked item's questions left with "Cancelar": the invoice is kept without its stock entry, and the user is
// told which items stayed out of stock.
TEST_F(NfEntradaBanco, AnInvoiceSavedWithUnlinkedItemsSaysWhatStayedOutOfStock)
{
    const auto r = importa(arquivoNfe(QStringLiteral("1234.xml")));
    ASSERT_TRUE(r.ok);
    Registro nf = cabecalho(r.idNfEntrada);
    nf.set(QStringLiteral("data_saida"), QDate(2026, 3, 16));
    auto itens = grade(r.idNfEntrada);
    // Selects the answer that keeps the invoice and gives up only the stock entry. The fixture's
    // usual answer, seen in the previous test, stops the whole save.
    respostaVinculo = QStringLiteral("2");
    const ResultadoGravacao g = gravaNfEntrada(*m_conn, empresa(), nf, itens, {}, {}, dialogosGravacao());
    ASSERT_TRUE(g.gravada) << alertas.join(u'|').toStdString();
    // gravada and postada are separate results: the first says that the invoice was stored, the
    // second that it reached the stock. A caller that looks at gravada alone would take this
    // invoice for posted.
    EXPECT_FALSE(g.postada);
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Atenção: Nota gravada sem entrada no estoque: o item P002 não está vinculado"
                                                   " a um produto do KIV. Vincule-o e grave a nota de novo para dar a entrada.")});
    EXPECT_EQ(valor(QStringLiteral("select count(*) from estoque_movimentacao")), QStringLiteral("0"));
    // P001 is linked and could have entered, yet its stock stays at 5: one unlinked item keeps the
    // whole invoice out, so that a later save can post it complete.
    EXPECT_EQ(estoque(10), QStringLiteral("5"));
}

// Walks an invoice back from LIBERADA to CONFERIDA to ENTRADA, one call for each step, then from
// GUARDADA to LIBERADA. Invoices 900 and 901 give product 10 an older history: 900 is dated later,
// so after recovery the last purchase becomes its 3 units at 99 from supplier 9. The two ledger
// rows numbered 1234 are there to catch a deletion made by document number alone.
TEST_F(NfEntradaBanco, RecoveryStepsBackOneStatusAtATime)
{
    // An earlier purchase of product 10 and an order of the same number that are not this invoice's.
    sql(QStringLiteral("insert into nf_entrada (id_nf_entrada, numero_nf, data_emissao, id_fornecedor, status)"
                       " values (900, 77, '2024-05-10', 9, 'LIBERADA'), (901, 76, '2024-03-01', 8, 'LIBERADA');"
                       "insert into nf_entrada_itens (id_nf_entrada, id_produto, id_marca, qtde_real, valor_real)"
                       " values (900, 10, 1, 3, 99), (901, 10, 1, 4, 95);"
                       "insert into estoque_movimentacao (id_produto, codigo_marca, qtde, tipo_dcto, num_documento)"
                       " values (10, 1, 1, 'PE', '1234'), (10, 1, 3, 'NF', '1234')"));
    const int id = importaEPosta();
    // One call is one step back, decided by the status the row has at that moment, so the order of
    // the calls below is part of the test.
    const auto recupera = [&] {
        return recuperaNfEntrada(*m_conn, id, UsuarioNf{4, QStringLiteral("ANA")}, dialogosGravacao());
    };

    // A paid title holds the invoice where it is.
    sql(QStringLiteral("update contas_pagar set data_pagamento = '2026-04-01' where id_nf_entrada is not null"));
    // A single paid title refuses the step entirely: stock remains at 7 and the titles stay. The
    // payment date is cleared afterwards so that the same invoice can go on.
    EXPECT_FALSE(recupera());
    EXPECT_EQ(alertas, QStringList{QStringLiteral("Atenção: ") + kTitulosPagos});
    EXPECT_EQ(estoque(10), QStringLiteral("7"));
    sql(QStringLiteral("update contas_pagar set data_pagamento = null"));

    // Leaving LIBERADA is the step that undoes the posting: stock returns from 7 to 5 and from 1
    // to 0, the ledger rows and unpaid titles of this invoice go, and the last purchase is worked
    // out again from the other invoices.
    ASSERT_TRUE(recupera());
    EXPECT_EQ(estoque(10), QStringLiteral("5"));
    EXPECT_EQ(estoque(11), QStringLiteral("0"));
    EXPECT_EQ(linhas(QStringLiteral("select status, analise from nf_entrada where id_nf_entrada = %1").arg(id)),
              QStringLiteral("CONFERIDA|NAO"));
    // Only this invoice's rows went: the order and the other "NF" row of the same number stay.
    EXPECT_EQ(linhas(QStringLiteral("select tipo_dcto, qtde::float8 from estoque_movimentacao order by tipo_dcto")),
              QStringLiteral("NF|3\nPE|1"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from contas_pagar")), QStringLiteral("0"));
    // The last purchase is the latest other invoice; none left for product 11.
    EXPECT_EQ(linhas(QStringLiteral("select data_ultima_compra, qtd_comprada::float8, preco_compra::float8,"
                                    " codigo_fornec_ult_compra from estoque order by codigo")),
              QStringLiteral("2024-05-10|3|99|9\n|0|0|"));

    // From CONFERIDA to ENTRADA the status moves back; the stock was already returned by the step
    // before and must not be taken out twice.
    ASSERT_TRUE(recupera());
    EXPECT_EQ(valor(QStringLiteral("select status from nf_entrada where id_nf_entrada = %1").arg(id)),
              QStringLiteral("ENTRADA"));
    alertas.clear();
    // ENTRADA is the lowest status, so a further call is refused with a message and writes no log
    // entry.
    EXPECT_FALSE(recupera());
    EXPECT_EQ(alertas, QStringList{QStringLiteral("Atenção: Somente notas conferidas podem ser recuperadas")});

    // No call shown here leads to GUARDADA, so the status is set directly. Recovering from it goes
    // to LIBERADA and leaves the stock at 5: this step posts nothing.
    sql(QStringLiteral("update nf_entrada set status = 'GUARDADA' where id_nf_entrada = %1").arg(id));
    ASSERT_TRUE(recupera());
    EXPECT_EQ(valor(QStringLiteral("select status from nf_entrada where id_nf_entrada = %1").arg(id)),
              QStringLiteral("LIBERADA"));
    EXPECT_EQ(estoque(10), QStringLiteral("5"));

    // Three entries for three successful steps, in order; the two refused calls add none. The
    // comparison is exact, including the blank that ends the last text.
    QStringList descricoes;
    for (const auto& l : logs) {
        EXPECT_EQ(l.motivo, QStringLiteral("RECUPERAÇÃO DE NOTA"));
        EXPECT_EQ(l.tipo, QStringLiteral("ALERTA"));
        descricoes << l.descricao;
    }
    EXPECT_EQ(descricoes, (QStringList{QStringLiteral("NOTA DE ENTRADA 1234 RECUPERADA DE LIBERADA PARA CONFERIDA"),
                                       QStringLiteral("NOTA DE ENTRADA 1234 RECUPERADA DE CONFERIDA PARA ENTRADA"),
                                       QStringLiteral("NOTA DE ENTRADA 1234 RECUPERADA DE GUARDADA PARA LIBERADA ")}));
}

TEST_F(NfEntradaBanco, DeleteTakesTheUnpaidTitlesAlong)
{
    const auto r = importa(arquivoNfe(QStringLiteral("1234.xml")));
    ASSERT_TRUE(r.ok);
    // Puts the invoice in CONFERIDA and gives it a title with no payment date, the kind that a
    // deletion may take along.
    sql(QStringLiteral("update nf_entrada set status = 'CONFERIDA';"
                       "insert into contas_pagar (titulo, id_nf_entrada, valor) values ('1234001', %1, 10)")
            .arg(r.idNfEntrada));
    sql(QStringLiteral("update empresa set confere_entrada_nf = 'SIM'"));
    // Whether CONFERIDA blocks the deletion depends on the company's setting: with conference on
    // the same invoice is refused, with it off it may go. empresa() is called again each time,
    // after the setting has changed.
    EXPECT_FALSE(excluiNfEntrada(*m_conn, empresa(), r.idNfEntrada, dialogosGravacao()));
    EXPECT_EQ(alertas, QStringList{QStringLiteral("Atenção: Só pode excluir notas que não foram conferidas")});
    sql(QStringLiteral("update empresa set confere_entrada_nf = 'NAO'"));
    ASSERT_TRUE(excluiNfEntrada(*m_conn, empresa(), r.idNfEntrada, dialogosGravacao()));
    // Adds the rows left in the four tables into one number. Zero means that header, items,
    // instalments and the title all went, with none left behind pointing to a deleted invoice.
    EXPECT_EQ(valor(QStringLiteral("select (select count(*) from nf_entrada) + (select count(*) from nf_entrada_itens)"
                                   " + (select count(*) from nf_entrada_faturas) + (select count(*) from contas_pagar)")),
              QStringLiteral("0"));
}

// Each of two invoices has 20 items of product 10, one unit each, and both are posted at the same
// time. The total must be 5 + 2 × 20 = 45; if a posting read the stock and wrote back a sum
// without regard to the other, units would vanish from it.
TEST_F(NfEntradaBanco, TwoWorkstationsPostingTheSameProductLoseNothing)
{
    sql(QStringLiteral("insert into nf_entrada (id_nf_entrada, numero_nf, data_saida, status) values"
                       " (501, 1, '2026-03-16', 'ENTRADA'), (502, 2, '2026-03-16', 'ENTRADA');"
                       "insert into nf_entrada_itens (id_nf_entrada, id_produto, id_marca, cfop, qtde_conferida, valor_real)"
                       " select n, 10, 1, '1102', 1, 10 from generate_series(501, 502) as n, generate_series(1, 20)"));
    std::vector<std::thread> postos;
    for (int nf : {501, 502})
        postos.emplace_back([this, nf] {
            // Each thread opens its own connection: one connection cannot run two transactions at
            // once, and sharing it would put both postings into the same one.
            auto c = conecta();
            kiv::platform::db::Transaction tx(*c);
            confirma_entrada_nf(*c, nf, 1);
            // Without the commit the transaction would be rolled back when it goes out of scope,
            // and the invoice's 20 units with it.
            tx.commit();
        });
    // Both threads must have finished before the stock is read, and a std::thread destroyed while
    // still joinable ends the program.
    for (auto& p : postos)
        p.join();
    EXPECT_EQ(estoque(10), QStringLiteral("45"));
    // The ledger must agree with the stock: 40 rows for 40 units, so no movement was lost or
    // written twice.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from estoque_movimentacao where tipo_dcto = 'NF'")), QStringLiteral("40"));
}

TEST_F(NfEntradaBanco, ChecksStopTheSaveBeforeAnythingIsWritten)
{
    const auto r = importa(arquivoNfe(QStringLiteral("1234.xml")));
    ASSERT_TRUE(r.ok);
    // Each case breaks one thing in an otherwise acceptable invoice through muda. foco names the
    // header field the window should go to; it is empty when the fault lies in the items. The CFOP
    // cases cover an outgoing code, an empty one, and 1556, which has the form of an incoming code
    // but no movement type registered.
    struct Caso {
        const char* nome;
        std::function<void(Registro&, QList<ItemGrade>&)> muda;
        const char* titulo;
        const char* mensagem;
        const char* foco;
    } casos[] = {
        {"no entry date", [](Registro& nf, QList<ItemGrade>&) { nf.set(QStringLiteral("data_saida"), QVariant()); },
         "Campo Obrigatório", "Campo data de entrada é obrigatório", "data_saida"},
        {"no supplier", [](Registro& nf, QList<ItemGrade>&) { nf.set(QStringLiteral("id_fornecedor"), 0); },
         "Campo Obrigatório", "Campo forncedor é obrigatório", "id_fornecedor"},
        {"an adjustment whose movement type names the supplier",
         [](Registro& nf, QList<ItemGrade>&) {
             // An adjustment may do without a supplier, except when the movement type of its CFOP
             // asks for one. Here it does, so the supplier is still required; the end of the test
             // switches that requirement off.
             nf.set(QStringLiteral("id_fornecedor"), 0);
             nf.set(QStringLiteral("natop"), QStringLiteral("AJUSTE"));
         },
         "Campo Obrigatório", "Campo forncedor é obrigatório", "id_fornecedor"},
        {"no number", [](Registro& nf, QList<ItemGrade>&) { nf.set(QStringLiteral("numero_nf"), QString()); },
         "Campo Obrigatório", "Campo numero da nota é obrigatório", "numero_nf"},
        {"no issue date", [](Registro& nf, QList<ItemGrade>&) { nf.set(QStringLiteral("data_emissao"), QVariant()); },
         "Campo Obrigatório", "Data é obriatória", "data_emissao"},
        {"no freight", [](Registro& nf, QList<ItemGrade>&) { nf.set(QStringLiteral("vfrete"), QVariant()); },
         "Campo Obrigatório", "Frete é obriatório", "vfrete"},
        {"no total", [](Registro& nf, QList<ItemGrade>&) { nf.set(QStringLiteral("vnf"), QVariant()); },
         "Campo Obrigatório", "Valor total é obriatório", "vnf"},
        {"no items", [](Registro&, QList<ItemGrade>& itens) { itens.clear(); }, "Atenção",
         "Tem que ter no mínimo um item para se dar entrada", ""},
        {"an outgoing CFOP", [](Registro&, QList<ItemGrade>& itens) { itens[1].item.set(QStringLiteral("cfop"), QStringLiteral("5102")); },
         "Atenção", "CFOP Inválido", ""},
        {"an empty CFOP", [](Registro&, QList<ItemGrade>& itens) { itens[0].item.set(QStringLiteral("cfop"), QString()); },
         "Atenção", "CFOP Inválido", ""},
        {"a CFOP without movement type",
         [](Registro&, QList<ItemGrade>& itens) { itens[0].item.set(QStringLiteral("cfop"), QStringLiteral("1556")); },
         "Atenção", "CFOP ñão cadastrado no KIV: 1556", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Header and grid are read anew for each case, so the change made by one does not reach
        // the next.
        Registro nf = cabecalho(r.idNfEntrada);
        nf.set(QStringLiteral("data_saida"), QDate(2026, 3, 16));
        auto itens = grade(r.idNfEntrada);
        c.muda(nf, itens);
        const auto falha = checaGravacao(*m_conn, nf, itens);
        // ASSERT, because the result is empty when nothing is wrong and the lines below
        // dereference it.
        ASSERT_TRUE(falha);
        EXPECT_EQ(falha->titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(falha->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(falha->foco, QString::fromLatin1(c.foco));
    }
    // A supplier on an adjustment is dropped without a word.
    Registro ajuste = cabecalho(r.idNfEntrada);
    ajuste.set(QStringLiteral("data_saida"), QDate(2026, 3, 16));
    ajuste.set(QStringLiteral("natop"), QStringLiteral("AJUSTE"));
    // With no movement type asking for a supplier, the adjustment passes the check. checaGravacao
    // works on the header it is given and empties id_fornecedor there, so a caller has to save
    // that same object.
    sql(QStringLiteral("update movimentoestoque set informaforn = 'NAO'"));
    EXPECT_FALSE(checaGravacao(*m_conn, ajuste, grade(r.idNfEntrada)));
    EXPECT_TRUE(ajuste.nulo(QStringLiteral("id_fornecedor")));
}

TEST_F(NfEntradaBanco, SavingAgainAddsNoTitlesAndCompleteEntryKeepsPrices)
{
    // With this entry type, the price of 999 typed below does not reach product 10: it ends with
    // the cost of 100 and the retail price of 180 it had at the start.
    sql(QStringLiteral("update empresa set tipo_entrada = 'COMPLETA'"));
    const auto r = importa(arquivoNfe(QStringLiteral("1234.xml")));
    ASSERT_TRUE(r.ok);
    // Keeps the invoice in ENTRADA, so that it can be saved a second time. Titles are generated
    // even without the stock entry.
    recusar << QStringLiteral("Deseja dar entrada dessa nota no estoque.");
    for (int vez = 0; vez < 2; ++vez) {
        // The first save changes the stored row, so the second pass must start from a fresh
        // header; the old copy would be refused as changed by someone else.
        Registro nf = cabecalho(r.idNfEntrada);
        nf.set(QStringLiteral("data_saida"), QDate(2026, 3, 16));
        auto itens = grade(r.idNfEntrada);
        itens[0].precoVenda = Decimal(999);
        ASSERT_TRUE(gravaNfEntrada(*m_conn, empresa(), nf, itens, {}, {}, dialogosGravacao()).gravada);
    }
    // The second save finds the instalment's title already there. Two rows here would mean the
    // same debt payable twice.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from contas_pagar")), QStringLiteral("1"));
    EXPECT_EQ(linhas(QStringLiteral("select preco_custo::float8, preco_varejo::float8, atualizado_site is null"
                                    " from estoque where codigo = 10")),
              QStringLiteral("100|180|t"));
}

// A genuine signed invoice and a forge of it: the file forms that could pass one off as the other.
class NfEntradaForjada : public NfEntradaBanco {
protected:
    // An XML declaration is allowed only at the very start of a document, so it has to go before
    // the text is placed inside another element. The parameter is taken by value, which lets
    // remove work on its own copy.
    static QString semDeclaracao(QString xml) { return xml.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>"))); }
    QString texto(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Writes into the test's folder and replaces a file of the same name, so the loops can reuse
    // nota.xml. A failed open is reported with ADD_FAILURE, since the function has to return a
    // value and ASSERT cannot be used.
    QString grava(const QString& nome, const QString& conteudo)
    {
        const QString caminho = m_pasta.filePath(nome);
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ADD_FAILURE() << "cannot write " << caminho.toStdString();
        f.write(conteudo.toUtf8());
        return caminho;
    }
    // The same invoice for 1,00, as its writer makes it, unsigned; another number gives it another key.
    QString forjada(int numero = 0)
    {
        // The invoice is built in the same component that importaCom hands to the import. The list
        // is emptied before, so that the XML comes from this invoice alone, and again after, so
        // that the import does not find it there.
        m_nfe.NotasFiscais().Clear();
        auto& n = m_nfe.NotasFiscais().Add();
        kiv::fiscal::nfe::testing::NormalComSTeIPI(n.NFe);
        n.NFe.Ide.tpAmb = kiv::fiscal::TZUDaTipoAmbiente::taHomologacao;
        n.NFe.Total.ICMSTot.vNF = Decimal::parse(QStringLiteral("1.00"));
        // Zero keeps the fixture's own number, and with it the key of the genuine invoice; 4321,
        // used below, gives an invoice with a different key.
        if (numero)
            n.NFe.Ide.nNF = numero;
        // The text is taken before the list is cleared, because n refers to an element of that
        // list.
        const QString xml = semDeclaracao(n.GerarXML());
        m_nfe.NotasFiscais().Clear();
        return xml;
    }
    // Lets each case choose its own authorities: a certificate file, a folder, or an empty string
    // for none.
    ResultadoImportacao importaCom(const QString& caminho, const QString& certificados)
    {
        return importa_xml_nf_entrada(*m_conn, m_nfe, empresa(),
                                      ImportacaoXml{caminho, QStringLiteral("XML"), QStringLiteral("Nenhum"), certificados},
                                      dialogosImportacao());
    }
};

TEST_F(NfEntradaForjada, OnlyTheSignedInvoiceOfATrustedSignerIsTakenIn)
{
    const QString genuina = semDeclaracao(texto(arquivoNfe(QStringLiteral("genuina.xml"))));
    const QString forja = forjada();
    const QString declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    const QString proc = QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">");

    // Signed with a certificate of its own making, whose holder claims the supplier's name.
    kiv::platform::crypto::testing::TestCa propria(QStringLiteral("EMPRESA TESTE LTDA:11222333000181"));
    // The signer is told which element is the document and which one inside it is signed; the
    // signature covers infNFe, the part that holds the total.
    kiv::platform::crypto::XmlSignOptions assinatura;
    assinatura.docElement = QStringLiteral("NFe");
    assinatura.infElement = QStringLiteral("infNFe");
    const QString autoAssinada = QString::fromUtf8(
        kiv::platform::crypto::XmlSigner(propria.certificate(), propria.key()).sign(forja.toUtf8(), assinatura));
    QString alterada = genuina;
    // Signature and digest stay those of 413.95 while the text now says 1.00.
    alterada.replace(QStringLiteral("<vNF>413.95</vNF>"), QStringLiteral("<vNF>1.00</vNF>"));

    // In the first two cases the genuine invoice sits in a comment or processing instruction: a
    // search through the text would meet it first, while the XML tree holds only the forged one.
    // Such a file is refused rather than read in two ways. The genuine invoice comes last, so that
    // each refusal before it can expect an empty table.
    const struct {
        const char* nome;
        QString conteudo;
        const char* motivo;   // the refusal's text holds this; empty: imported
    } casos[] = {
        {"genuine inside a comment, the forge after it", declaracao + QStringLiteral("<!--") + genuina + QStringLiteral("-->")
                                                             + proc + forja + QStringLiteral("</nfeProc>"),
         "fora da sua árvore"},
        {"genuine inside a processing instruction", declaracao + QStringLiteral("<?nfe ") + genuina + QStringLiteral("?>")
                                                        + proc + forja + QStringLiteral("</nfeProc>"),
         "fora da sua árvore"},
        {"a second NFe beside the genuine one", declaracao + proc + genuina + forjada(4321) + QStringLiteral("</nfeProc>"),
         "Mais de um elemento infNFe"},
        {"signed by a certificate of its own", declaracao + autoAssinada, "não é de uma autoridade confiável"},
        {"changed after it was signed", declaracao + alterada, "DigestValue não confere"},
        {"the genuine invoice", declaracao + genuina, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        alertas.clear();
        const ResultadoImportacao r = importaCom(grava(QStringLiteral("nota.xml"), c.conteudo),
                                                 kiv::fiscal::testing::pki().caFile);
        const QString motivo = QString::fromUtf8(c.motivo);
        // An empty motivo is the mark of an accepted file, so this one line checks both outcomes.
        EXPECT_EQ(r.ok, motivo.isEmpty()) << alertas.join(u'\n').toStdString();
        if (!motivo.isEmpty()) {
            ASSERT_EQ(alertas.size(), 1);
            EXPECT_TRUE(alertas[0].contains(motivo)) << alertas[0].toStdString();
            EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_entrada")), QStringLiteral("0"));
        }
    }
    // After all the cases the table holds a single row, with the genuine total and marked as
    // verified.
    EXPECT_EQ(linhas(QStringLiteral("select vnf, xml_verificado from nf_entrada")), QStringLiteral("413.95|SIM"));
    // With an authority given, a signature is either verified or refused; the user is not asked to
    // accept an unverified one.
    EXPECT_TRUE(perguntas.filter(QStringLiteral("não verificada")).isEmpty());
}

// Only the emitter signs its invoice: a certificate under a trusted root whose ICP-Brasil CNPJ (the other name
// 2.16.76.1.3.3) is another company's signs nothing in the supplier's name; a branch of the same company may.
TEST_F(NfEntradaForjada, TheSignerMustBeTheEmitterOrABranchOfItsCompany)
{
    using kiv::platform::crypto::testing::CertificateProfile;
    using kiv::platform::crypto::testing::IssuedCertificate;
    const auto& pki = kiv::fiscal::testing::pki();
    // Issues a certificate from the test authority, so that chain is good in each case and only
    // the identity differs. The extension is added only when outroNome has text, which gives
    // soNoNome a certificate with no document number outside its name.
    const auto certificado = [&](const QString& cn, const QString& outroNome) {
        CertificateProfile p;
        p.subject = {{QStringLiteral("C"), QStringLiteral("BR")},
                     {QStringLiteral("O"), QStringLiteral("ICP-Brasil")},
                     {QStringLiteral("CN"), cn}};
        if (!outroNome.isEmpty())
            p.extensions = {{QStringLiteral("subjectAltName"), outroNome}};
        return pki.ca.issue(p);
    };
    const IssuedCertificate outraEmpresa = certificado(QStringLiteral("OUTRA EMPRESA LTDA:99888777000100"),
                                                       QStringLiteral("otherName:2.16.76.1.3.3;OCTETSTRING:99888777000100"));
    // A CNPJ's first eight digits identify the company and the next four the establishment.
    // 11222333 0002 62 and 11222333 0001 81 share the company, so this branch may sign for the
    // supplier; 99888777 does not.
    const IssuedCertificate filial = certificado(QStringLiteral("EMPRESA TESTE LTDA:11222333000262"),
                                                 QStringLiteral("otherName:2.16.76.1.3.3;UTF8:11222333000262"));
    // The supplier's CNPJ in the name only, as anyone may write it in a request.
    const IssuedCertificate soNoNome = certificado(QStringLiteral("EMPRESA TESTE LTDA:11222333000181"), QString());
    // In ICP-Brasil this other name describes a person: eight digits of birth date, then the
    // eleven of the CPF. The refusal must quote 12345678909, taken from after the date, beside the
    // supplier's CNPJ.
    const IssuedCertificate pessoa = certificado(
        QStringLiteral("FULANO DE TAL:12345678909"),
        QStringLiteral("otherName:2.16.76.1.3.1;OCTETSTRING:010119801234567890900000000000000000000000000000"));
    // A root of its own that repeats the supplier's name and number; nothing links it to the
    // authority passed to the import.
    kiv::platform::crypto::testing::TestCa propria(QStringLiteral("EMPRESA TESTE LTDA:11222333000181"));

    kiv::platform::crypto::XmlSignOptions opcoes;
    opcoes.docElement = QStringLiteral("NFe");
    opcoes.infElement = QStringLiteral("infNFe");
    const QString declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // Signs the 1,00 invoice properly with the given certificate, so the digest and signature
    // match and only the signer can be the cause of a refusal. The declaration is removed and put
    // back so that the file has exactly one.
    const auto assinada = [&](const kiv::platform::crypto::Certificate& c,
                              const kiv::platform::crypto::PrivateKey& k) -> QString {
        return declaracao
               + semDeclaracao(QString::fromUtf8(kiv::platform::crypto::XmlSigner(c, k).sign(forjada().toUtf8(), opcoes)));
    };
    // The genuine signed infNFe moved inside the signature, the forge in its place under the same Id.
    QString embrulhada = semDeclaracao(texto(arquivoNfe(QStringLiteral("genuina.xml"))));
    {
        const qsizetype ini = embrulhada.indexOf(QStringLiteral("<infNFe"));
        // The 9 is the length of the closing tag, so the slice from ini to fim includes it and can
        // be cut and pasted as a whole element.
        const qsizetype fim = embrulhada.indexOf(QStringLiteral("</infNFe>")) + 9;
        const QString genuino = embrulhada.mid(ini, fim - ini);
        QString forjado = genuino;
        forjado.replace(QStringLiteral("<vNF>413.95</vNF>"), QStringLiteral("<vNF>1.00</vNF>"));
        // The changed element takes the original's place and keeps its Id. The original is then
        // put in an Object inside the signature, so two elements answer to the Id that the
        // signature refers to, and the import refuses the repeated Id without choosing between
        // them.
        embrulhada.replace(ini, fim - ini, forjado);
        embrulhada.replace(QStringLiteral("</Signature>"),
                           QStringLiteral("<Object>") + genuino + QStringLiteral("</Object></Signature>"));
        embrulhada.prepend(declaracao);
    }

    const struct {
        const char* nome;
        QString conteudo;
        QString certificados;   // the trusted authorities; empty: none installed
        QStringList motivo;     // the refusal holds each; empty: imported, verified or not as the authorities say
    } casos[] = {
        {"signed by another company under the trusted root", assinada(outraEmpresa.certificate, outraEmpresa.key),
         pki.caFile, {QStringLiteral("99888777000100"), QStringLiteral("11222333000181")}},
        {"the same, with no authority installed", assinada(outraEmpresa.certificate, outraEmpresa.key), QString(),
         {QStringLiteral("99888777000100"), QStringLiteral("11222333000181")}},
        {"the supplier's CNPJ only in the certificate's name", assinada(soNoNome.certificate, soNoNome.key), pki.caFile,
         {kSemDocumento, QStringLiteral("11222333000181")}},
        {"a person's certificate", assinada(pessoa.certificate, pessoa.key), pki.caFile,
         {QStringLiteral("12345678909"), QStringLiteral("11222333000181")}},
        {"self-signed with the supplier's CNPJ", assinada(propria.certificate(), propria.key()), pki.caFile,
         {QStringLiteral("não é de uma autoridade confiável")}},
        {"a wrapped signature", embrulhada, pki.caFile, {QStringLiteral("Id referenciado não encontrado ou repetido")}},
        {"a branch of the supplier's company", assinada(filial.certificate, filial.key), pki.caFile, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one invoice number and key, so an accepted file would make the next one
        // count as already entered.
        sql(QStringLiteral("delete from nf_entrada_itens; delete from nf_entrada_faturas; delete from nf_entrada"));
        alertas.clear();
        perguntas.clear();
        const ResultadoImportacao r = importaCom(grava(QStringLiteral("nota.xml"), c.conteudo), c.certificados);
        EXPECT_EQ(r.ok, c.motivo.isEmpty()) << alertas.join(u'\n').toStdString();
        if (c.motivo.isEmpty()) {
            // Only the branch's file gets here. Its total is 1.00 because that is what was really
            // signed, and the mark SIM records that signer and chain were both verified.
            EXPECT_EQ(linhas(QStringLiteral("select vnf, xml_verificado from nf_entrada")), QStringLiteral("1.00|SIM"));
            continue;
        }
        ASSERT_EQ(alertas.size(), 1);
        for (const QString& m : c.motivo)
            EXPECT_TRUE(alertas[0].contains(m)) << alertas[0].toStdString();
        // Matters most in the case with no authority, where an unverified invoice could be offered
        // to the user: a signer that is not the emitter is refused before that question is asked.
        EXPECT_TRUE(perguntas.filter(QStringLiteral("não verificada")).isEmpty()) << "refused before any question";
        EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_entrada")), QStringLiteral("0"));
    }
}

TEST_F(NfEntradaForjada, WithoutTrustedAuthoritiesTheUserMayImportItAsNotVerified)
{
    const QString caminho = arquivoNfe(QStringLiteral("1234.xml"));
    // Cancel: nothing written.
    recusar << kPerguntaNaoVerificada;
    // An empty path means that no authority can confirm the signer, so the decision goes to the
    // user. Declining ends the import with nothing stored.
    EXPECT_FALSE(importaCom(caminho, QString()).ok);
    EXPECT_EQ(perguntas, QStringList {kPerguntaNaoVerificada});
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_entrada")), QStringLiteral("0"));
    // An empty folder names no authority either; OK imports it, marked.
    recusar.clear();
    perguntas.clear();
    const QString vazia = m_pasta.filePath(QStringLiteral("icp-brasil"));
    // The folder exists but holds no certificate. The import treats it like an empty path: it asks
    // again and, when accepted, stores the invoice with xml_verificado set to NAO.
    ASSERT_TRUE(QDir().mkpath(vazia));
    ASSERT_TRUE(importaCom(caminho, vazia).ok) << alertas.join(u'\n').toStdString();
    EXPECT_EQ(perguntas.first(), kPerguntaNaoVerificada);
    EXPECT_EQ(valor(QStringLiteral("select xml_verificado from nf_entrada")), QStringLiteral("NAO"));

    // The authority as a DER file in the folder: the same invoice is verified without a question.
    sql(QStringLiteral("delete from nf_entrada_itens; delete from nf_entrada_faturas; delete from nf_entrada"));
    // The same folder is used once more, now with the authority's certificate in binary DER form.
    // It is read again at each import, so the new file takes effect with no other step.
    QFile der(QDir(vazia).filePath(QStringLiteral("ac-teste.cer")));
    ASSERT_TRUE(der.open(QIODevice::WriteOnly));
    der.write(kiv::fiscal::testing::pki().ca.certificate().der());
    der.close();
    perguntas.clear();
    ASSERT_TRUE(importaCom(caminho, vazia).ok) << alertas.join(u'\n').toStdString();
    EXPECT_TRUE(perguntas.filter(QStringLiteral("não verificada")).isEmpty());
    EXPECT_EQ(valor(QStringLiteral("select xml_verificado from nf_entrada")), QStringLiteral("SIM"));
    // The configured path wins when there is one; when it is empty the folder icp-brasil under the
    // program's directory is used.
    EXPECT_EQ(certificadosConfiaveis(QStringLiteral("/opt/kiv"), QString()), QStringLiteral("/opt/kiv/icp-brasil"));
    EXPECT_EQ(certificadosConfiaveis(QStringLiteral("/opt/kiv"), QStringLiteral("/etc/icp/raizes.pem")),
              QStringLiteral("/etc/icp/raizes.pem"));
}

TEST_F(NfEntradaForjada, AFileIsSizedAndItsEncodingCheckedBeforeItIsParsed)
{
    // Declared UTF-8 with a byte that is not; and one byte over the limit, refused by its size alone.
    const QString ruim = grava(QStringLiteral("ruim.xml"), QString());
    // Reopened to write raw bytes, since grava encodes its text as UTF-8 and could not produce the
    // invalid byte.
    QFile f(ruim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The declaration takes 38 bytes and the opening tag 5, so the invalid byte is number 44,
    // counting from 1, which is the position the message must give.
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe>\xff</NFe>");
    f.close();
    EXPECT_EQ(leXmlNfEntrada(ruim, QString()).motivo, QStringLiteral("XML em UTF-8 com byte inválido na posição 44"));
    const QString grande = m_pasta.filePath(QStringLiteral("grande.xml"));
    QFile g(grande);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // Sets the length without writing any content, so the file holds no XML at all. The message
    // about size can therefore come only from the size check, made before any parsing.
    ASSERT_TRUE(g.resize(kiv::fiscal::kTamanhoMaximoXml + 1));
    g.close();
    EXPECT_TRUE(leXmlNfEntrada(grande, QString()).motivo.startsWith(QStringLiteral("Arquivo XML maior que o tamanho")));
}

TEST_F(NfEntradaBanco, AnInvoiceWithItsProtocolImportsAlike)
{
    const QString nfe = arquivoNfe(QStringLiteral("1234.xml"));
    QFile f(nfe);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString texto = QString::fromUtf8(f.readAll());
    f.close();
    texto.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>")));
    // The key is taken from the Id attribute, without its prefix, because the protocol has to name
    // the same 44 digits as the invoice. The size check stops the test if the pattern found
    // nothing.
    const QString chave = QRegularExpression(QStringLiteral("Id=\"NFe(\\d{44})\"")).match(texto).captured(1);
    ASSERT_EQ(chave.size(), 44);
    // Builds the form in which an authorised invoice is distributed: the NFe and its protocol side
    // by side in nfeProc. The signed NFe text goes in unchanged apart from its declaration, so the
    // signature still holds.
    const QString proc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                        "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">")
                         + texto
                         + kiv::fiscal::nfe::testing::FakeSefaz::protNFe(chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                                        QStringLiteral("135260000000001"), QStringLiteral("x"))
                         + QStringLiteral("</nfeProc>");
    const QString caminho = m_pasta.filePath(QStringLiteral("proc.xml"));
    QFile saida(caminho);
    ASSERT_TRUE(saida.open(QIODevice::WriteOnly));
    saida.write(proc.toUtf8());
    saida.close();
    ASSERT_TRUE(importa(caminho).ok) << alertas.join(u'\n').toStdString();
    // The stored key has the NFe prefix, so the comparison starts at the fourth character.
    EXPECT_EQ(valor(QStringLiteral("select substr(chave, 4) from nf_entrada")), chave);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_entrada_itens")), QStringLiteral("2"));
}

// Two connections: a window reads the invoice, another workstation moves it, the window saves.
// Each row: the refusal with the shared message, and the stock, ledger, titles and status as the
// other workstation left them.
TEST_F(NfEntradaBanco, AStaleWindowIsRefusedAndDecidesNothing)
{
    // outraEstacao runs between the window's reading and its saving. The remaining fields are what
    // that other workstation alone should leave behind, so any extra unit, movement or title comes
    // from the stale save.
    struct Caso {
        const char* nome;
        std::function<void(int id)> outraEstacao;
        const char* estoque10;
        const char* movimentos;
        const char* status;
        const char* titulos;
    } casos[] = {
        {"both workstations hold the same ENTRADA invoice",
         [this](int id) {
             // The other workstation reads the invoice for itself and posts it, 5 + 2 = 7. If the
             // stale window posted as well, the stock would reach 9 and the ledger 4 rows.
             auto [nf, itens] = janela(id);
             auto outra = conecta();
             ASSERT_TRUE(gravaNfEntrada(*outra, empresa(), nf, itens, {}, UsuarioNf{5, QStringLiteral("BIA")},
                                        dialogosGravacao())
                             .postada);
         },
         "7", "2", "LIBERADA", "1"},
        {"the conference released it while the window stood open",
         [this](int id) {
             // Only the status and the conference number are set here, without a posting, so stock
             // and ledger must stay untouched. The window still shows ENTRADA, and a save based on
             // that would post a released invoice.
             auto outra = conecta();
             outra->execSql(QStringLiteral("update nf_entrada set status = 'LIBERADA', id_conferencia = 3 where id_nf_entrada = :id"),
                            Params{{QStringLiteral("id"), id}});
         },
         "5", "0", "LIBERADA", "0"},
        {"only its header changed elsewhere",
         [this](int id) {
             // The status is still ENTRADA, so comparing the status would not be enough: any
             // change to the header since it was read has to refuse the save, or the new qvol
             // would be overwritten.
             auto outra = conecta();
             outra->execSql(QStringLiteral("update nf_entrada set qvol = '9' where id_nf_entrada = :id"),
                            Params{{QStringLiteral("id"), id}});
         },
         "5", "0", "ENTRADA", "0"},
        {"deleted elsewhere",
         [this](int id) {
             // With the row gone there is no status to read, and the expected text is empty. The
             // save must not bring the invoice back.
             auto outra = conecta();
             for (const char* tabela : {"nf_entrada_itens", "nf_entrada_faturas", "nf_entrada"})
                 outra->execSql(QStringLiteral("delete from %1 where id_nf_entrada = :id").arg(QLatin1String(tabela)),
                                Params{{QStringLiteral("id"), id}});
         },
         "5", "0", "", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so invoices, ledger and titles are emptied and the two
        // stocks set back to 5 and 0 before each.
        sql(QStringLiteral("delete from nf_entrada; delete from nf_entrada_itens; delete from nf_entrada_faturas;"
                           "delete from estoque_movimentacao; delete from contas_pagar; update estoque set estoque = 5"
                           " where codigo = 10; update estoque set estoque = 0 where codigo = 11"));
        const auto r = importa(arquivoNfe(QStringLiteral("1234.xml")));
        ASSERT_TRUE(r.ok) << alertas.join(u'\n').toStdString();
        auto [nf, itens] = janela(r.idNfEntrada);   // the window reads it
        c.outraEstacao(r.idNfEntrada);
        alertas.clear();
        const auto g = gravaNfEntrada(*m_conn, empresa(), nf, itens, {}, UsuarioNf{4, QStringLiteral("ANA")}, dialogosGravacao());
        EXPECT_FALSE(g.gravada);
        EXPECT_FALSE(g.postada);
        // Tells the window to read the invoice again; without it the user could only repeat a save
        // that will be refused each time.
        EXPECT_TRUE(g.recarregar);
        EXPECT_EQ(alertas, QStringList{QStringLiteral("Atenção: ") + kiv::shell::kRegistroAlterado});
        EXPECT_EQ(estoque(10), QString::fromLatin1(c.estoque10));
        EXPECT_EQ(valor(QStringLiteral("select count(*) from estoque_movimentacao")), QString::fromLatin1(c.movimentos));
        EXPECT_EQ(valor(QStringLiteral("select status from nf_entrada")), QString::fromLatin1(c.status));
        EXPECT_EQ(valor(QStringLiteral("select count(*) from contas_pagar")), QString::fromLatin1(c.titulos));
        // the window keeps what it had, to be reloaded
        EXPECT_EQ(nf.texto(QStringLiteral("status")).trimmed(), QStringLiteral("ENTRADA"));
    }
}

// Recovery and deletion decide on the row under its lock, after the question: an invoice moved by
// another workstation while the question stood open stays as it is.
TEST_F(NfEntradaBanco, DeleteAndRecoveryCheckTheStatusInsideTheirTransaction)
{
    const auto r = importa(arquivoNfe(QStringLiteral("1234.xml")));
    ASSERT_TRUE(r.ok);
    const Params id{{QStringLiteral("id"), r.idNfEntrada}};
    // With conference on, an invoice in CONFERIDA may not be deleted, which is what turns the
    // change made below into a refusal.
    sql(QStringLiteral("update empresa set confere_entrada_nf = 'SIM'"));
    // The action runs while the question is open, after any first look at the status. It uses a
    // separate connection, as another workstation would; if the delete held the row locked at this
    // point, this update would wait for it.
    aoPerguntar[QStringLiteral("Deseja realmente deletar esta nota com todos os produtos?")] = [&] {
        conecta()->execSql(QStringLiteral("update nf_entrada set status = 'CONFERIDA' where id_nf_entrada = :id"), id);
    };
    EXPECT_FALSE(excluiNfEntrada(*m_conn, empresa(), r.idNfEntrada, dialogosGravacao()));
    EXPECT_EQ(alertas.value(0), QStringLiteral("Atenção: Só pode excluir notas que não foram conferidas"));
    // Both items are still there: the refusal came before the deletion touched the detail rows.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from nf_entrada_itens")), QStringLiteral("2"));

    alertas.clear();
    // The invoice is now in CONFERIDA, from where recovery is allowed, so the question does get
    // asked. The other workstation then takes the step to ENTRADA itself, and the recovery must
    // not act on a status it no longer has.
    aoPerguntar.clear();
    aoPerguntar[QStringLiteral("Deseja realmente recuperar esta nota com todos os produtos?")] = [&] {
        conecta()->execSql(QStringLiteral("update nf_entrada set status = 'ENTRADA' where id_nf_entrada = :id"), id);
    };
    EXPECT_FALSE(recuperaNfEntrada(*m_conn, r.idNfEntrada, UsuarioNf{4, QStringLiteral("ANA")}, dialogosGravacao()));
    EXPECT_EQ(alertas, QStringList{QStringLiteral("Atenção: ") + kiv::shell::kRegistroAlterado});
    EXPECT_EQ(valor(QStringLiteral("select status from nf_entrada")), QStringLiteral("ENTRADA"));
    // The log entry belongs to a completed recovery, so a refused one leaves none.
    EXPECT_TRUE(logs.isEmpty());
}

// What a buyer types into the grid or the header is bounded before anything is written.
TEST_F(NfEntradaBanco, AbsurdInputIsRefusedByName)
{
    const auto r = importa(arquivoNfe(QStringLiteral("1234.xml")));
    ASSERT_TRUE(r.ok);
    // Each case exceeds one limit: below zero, a multiple of zero, five decimals where four fit,
    // and 14 digits before the comma where 13 fit. For an item the message must name the column
    // and the supplier's code, so the buyer can find the line.
    struct Caso {
        const char* nome;
        std::function<void(Registro&, QList<ItemGrade>&)> muda;
        const char* mensagem;
    } casos[] = {
        {"a counted -50 (stock 5 would become -45)",
         [](Registro&, QList<ItemGrade>& i) { i[0].item.set(QStringLiteral("qtde_conferida"), Decimal(-50)); },
         "O campo Qtde Conferida do item P001 não pode ser negativo."},
        {"a negative real price",
         [](Registro&, QList<ItemGrade>& i) { i[1].item.set(QStringLiteral("valor_real"), Decimal::parse(u"-1")); },
         "O campo Preço Real do item P002 não pode ser negativo."},
        {"a multiple of zero", [](Registro&, QList<ItemGrade>& i) { i[0].multiplo = Decimal(); },
         "O campo Múltiplo do item P001 precisa ser maior que zero."},
        {"a count with five places",
         [](Registro&, QList<ItemGrade>& i) { i[0].item.set(QStringLiteral("qtde_conferida"), Decimal::parse(u"1.00001")); },
         "O campo Qtde Conferida do item P001 aceita no máximo 4 casas decimais."},
        {"a freight beyond its column",
         [](Registro& nf, QList<ItemGrade>&) { nf.set(QStringLiteral("vfrete"), Decimal::parse(u"99999999999999")); },
         "O campo Valor Frete aceita no máximo 13 dígitos antes da vírgula."},
        {"a negative discount", [](Registro& nf, QList<ItemGrade>&) { nf.set(QStringLiteral("vdesc"), Decimal(-5)); },
         "O campo Valor Desconto não pode ser negativo."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto [nf, itens] = janela(r.idNfEntrada);
        c.muda(nf, itens);
        const auto falha = checaGravacao(*m_conn, nf, itens);
        ASSERT_TRUE(falha);
        EXPECT_EQ(falha->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(estoque(10), QStringLiteral("5"));
    }
    // At the field: the shop's format, and refusals named as the grid names the column.
    struct Digitado {
        const char* coluna;
        const char* texto;
        // Says which way the row goes: with a value the text is accepted and mensagem is not
        // looked at, without one only the message is compared. The point is read by context:
        // decimal in 10.50, thousands in 1.234,56 where the comma marks the decimals.
        const char* valor;     // nullptr: refused
        const char* mensagem;
    } digitados[] = {
        {"qtde_conferida", "2,5", "2.5", nullptr},
        {"qtde_conferida", "-50", nullptr, "O campo Qtde Conferida não pode ser negativo."},
        {"vuncom", "10.50", "10.50", nullptr},
        {"vuncom", "1e3", nullptr,
         "O campo Preço: \"1e3\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares."},
        {"preco_venda", "abc", nullptr,
         "O campo Preço Venda: \"abc\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares."},
        {"qtde_conferida", "1,00005", nullptr, "O campo Qtde Conferida aceita no máximo 4 casas decimais."},
        {"vfrete", "1.234,56", "1234.56", nullptr},
    };
    for (const Digitado& d : digitados) {
        SCOPED_TRACE(d.texto);
        const auto v = leValorDigitado(QString::fromLatin1(d.coluna), QString::fromUtf8(d.texto));
        // value_or gives a number that no row expects, so a text refused by mistake fails the
        // comparison instead of reading an empty optional.
        if (d.valor)
            EXPECT_EQ(v.valor.value_or(Decimal(-999)), Decimal::parse(QString::fromLatin1(d.valor), QLatin1Char('.')));
        else
            EXPECT_EQ(v.mensagem, QString::fromUtf8(d.mensagem));
    }
}

// The stock question stands open with nothing locked: another workstation sells the same product
// meanwhile without waiting for the buyer's answer, and the invoice posts on top of that sale.
TEST_F(NfEntradaBanco, AQuestionOpenHoldsNoLock)
{
    const auto r = importa(arquivoNfe(QStringLiteral("1234.xml")));
    ASSERT_TRUE(r.ok);
    auto [nf, itens] = janela(r.idNfEntrada);
    itens[0].precoVenda = Decimal(200);
    // Set only at the end of the sale. If the question were never asked, or the sale failed
    // halfway, it would stay false and the test would say so.
    bool vendeu = false;
    aoPerguntar[QStringLiteral("Deseja dar entrada dessa nota no estoque.")] = [&] {
        auto caixa = conecta();
        // a lock held by the open save would fail this at once instead of selling
        caixa->execSql(QStringLiteral("set lock_timeout = '2s'"));
        kiv::platform::db::Transaction venda(*caixa);
        caixa->execSql(QStringLiteral("select 1 from estoque where codigo = 10 and codigo_marca = 1 for update nowait"));
        // Changes the stock and the retail price after the window has read both, so the posting
        // meets figures different from those it was prepared with.
        caixa->execSql(QStringLiteral("update estoque set estoque = estoque - 1, preco_varejo = 190 where codigo = 10"));
        venda.commit();
        vendeu = true;
    };
    const auto g = gravaNfEntrada(*m_conn, empresa(), nf, itens, {}, UsuarioNf{4, QStringLiteral("ANA")}, dialogosGravacao());
    EXPECT_TRUE(vendeu);
    EXPECT_TRUE(g.postada) << alertas.join(u'\n').toStdString();
    // The posting adds to the stock it finds at that time. Writing a total based on the 5 read
    // earlier would give 7 and lose the sale.
    EXPECT_EQ(estoque(10), QStringLiteral("6"));   // 5 − 1 sold + 2 entered
}

// Eight workstations import the same supplier file at the same moment, the supplier and the
// carrier not yet registered: one invoice, one supplier, one carrier; the others are told.
TEST_F(NfEntradaBanco, EightSimultaneousImportsGiveOneInvoice)
{
    sql(QStringLiteral("delete from fornecedores; delete from transportadoras; delete from fornec_itens_estoque"));
    const QString arquivo = arquivoNfe(QStringLiteral("1234.xml"));
    constexpr int kPostos = 8;
    // Guards prontos, avisos and importadas, which all the threads change. It is not recursive, so
    // a thread must not hold it while calling something that takes it again.
    std::mutex guarda;
    std::condition_variable chegou;
    int prontos = 0;
    QStringList avisos;
    int importadas = 0;
    // One component for each thread, since an import loads the invoice into the component it is
    // given. They are all created and configured before the first thread starts.
    std::vector<std::unique_ptr<kiv::fiscal::nfe::TZUDaNFe>> componentes;
    for (int i = 0; i < kPostos; ++i) {
        componentes.push_back(std::make_unique<kiv::fiscal::nfe::TZUDaNFe>());
        m_sefaz.configurar(*componentes.back());
    }
    const EmpresaEntrada e = empresa();
    std::vector<std::thread> postos;
    for (int i = 0; i < kPostos; ++i)
        postos.emplace_back([&, i] {
            auto c = conecta();
            DialogosImportacao d;
            // The supplier question serves as the meeting point: each thread waits there until all
            // eight have arrived, so all of them have looked for the invoice and found none. Other
            // questions, such as the carrier's, are answered at once.
            d.confirma = [&](const QString& p) {
                // every workstation has read "not entered yet" before any of them writes
                if (p.startsWith(QStringLiteral("Fornecedor"))) {
                    // A unique_lock, because wait_for has to release the mutex while it waits;
                    // otherwise no other thread could announce its arrival.
                    std::unique_lock g(guarda);
                    ++prontos;
                    chegou.notify_all();
                    // bounded, so a workstation that failed before its question cannot hang the others
                    chegou.wait_for(g, std::chrono::minutes(1), [&] { return prontos == kPostos; });
                }
                return true;
            };
            d.alerta = [&](const QString&, const QString& m) {
                std::lock_guard g(guarda);
                avisos << m;
            };
            const auto r = importa_xml_nf_entrada(*c, *componentes[size_t(i)], e,
                                                  ImportacaoXml{arquivo, QStringLiteral("XML"), QStringLiteral("Nenhum")}, d);
            // Taken only after the import has returned. Held during the import, it would block the
            // same thread in confirma or alerta, which lock this mutex themselves.
            std::lock_guard g(guarda);
            importadas += r.ok ? 1 : 0;
        });
    for (auto& p : postos)
        p.join();
    EXPECT_EQ(importadas, 1);
    // The seven that lose the race each get the same single message as for an ordinary repeated
    // invoice, not a database error.
    EXPECT_EQ(avisos, QStringList(kPostos - 1, kNotaJaEntrou));
    // The losers had also agreed to register supplier and carrier; one of each shows that their
    // registrations did not remain.
    EXPECT_EQ(linhas(QStringLiteral("select (select count(*) from nf_entrada), (select count(*) from nf_entrada_itens),"
                                    " (select count(*) from nf_entrada_faturas), (select count(*) from fornecedores),"
                                    " (select count(*) from transportadoras)")),
              QStringLiteral("1|2|1|1|1"));
}

// A hundred million units counted fit the quantity column: the invoice saves and posts them.
TEST_F(NfEntradaBanco, QuantidadeGrandeGravaEPosta)
{
    // Two points and no comma are read as thousands, giving 99999999. The ASSERT below has to come
    // before the lambda that dereferences the value.
    const auto lido = leValorDigitado(QStringLiteral("qtde_conferida"), QStringLiteral("99.999.999"));
    ASSERT_TRUE(lido.valor) << lido.mensagem.toStdString();
    (void)importaEPosta([&lido](QList<ItemGrade>& itens) { itens[0].item.set(QStringLiteral("qtde_conferida"), *lido.valor); });
    // The counted quantity enters the stock and not the 2 units of the invoice: 5 + 99999999 =
    // 100000004.
    EXPECT_EQ(estoque(10), QStringLiteral("100000004"));
}

} // namespace
