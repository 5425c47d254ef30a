/*
 * Drives the bank collection code against a test database: drawing boleto numbers, reading and
 * applying return files, undoing them, writing remittances, splitting titles and creating bank
 * accounts. Small builders compose 400-column records, fixtures() turns them into one return file
 * per account, and processa() runs a file through reading, checking and applying. The tests share
 * the titles 101 to 106 of accounts 1 to 3, and expected numbers such as 13 or 15 rely on those
 * rows being in their starting state. Refusals are mostly checked by comparing a snapshot from
 * titulos() before and after. The last tests put two connections or a failing disk against the
 * same titles to check that work is done once or not at all.
 */
#include "finance/cobranca/DesmembramentoTitulos.h"
#include "finance/cobranca/NumeracaoBoletos.h"
#include "finance/cobranca/RemessaBoletos.h"
#include "finance/cobranca/RetornoBoletos.h"
#include "sales/caixa/GravadorCaixa.h"
#include "finance/boleto/TZUDaBanco.h"
#include "finance/cobranca/BoletosTitulo.h"
#include "finance/cobranca/ContasBancarias.h"
#include "finance/cobranca/tests/BaseCobranca.h"

#include "finance/boleto/EZUDaBoleto.h"

#include "platform/testing/FileFaults.h"
#include "platform/db/Transaction.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

using namespace kiv::finance::cobranca;
using kiv::finance::cobranca::testes::BaseCobranca;
using kiv::platform::Decimal;

namespace {

// A 400-column line with the given texts at their columns (counted from 1).
QString linha400(const std::map<int, QString>& campos)
{
    // The record starts as 400 blanks, so a column that no field names is read as blank and not as
    // missing.
    QString l(400, QLatin1Char(' '));
    // Columns count from 1 and QString from 0, hence the minus one: {109, "06"} lands on indices
    // 108 and 109. As many characters are replaced as the text has, so the record stays 400 long
    // as long as the field ends by column 400; a longer one would make the line grow.
    for (const auto& [coluna, texto] : campos)
        l.replace(coluna - 1, texto.size(), texto);
    return l;
}

// The header names the beneficiary where the bank's layout has it (agency, account, beneficiary code).
QString cabecalho(const char* banco, const char* nome, const std::map<int, QString>& beneficiario)
{
    std::map<int, QString> campos = beneficiario;
    // std::map::insert keeps a key that is already there, so a beneficiary field placed at column
    // 1, 77, 80 or 395 would win over the common one. The layouts used here place theirs at 27,
    // 31, 32 and 150, clear of those four.
    campos.insert({{1, QStringLiteral("02RETORNO01COBRANCA")}, {77, QString::fromLatin1(banco)},
                   {80, QString::fromLatin1(nome)}, {395, QStringLiteral("000001")}});
    return linha400(campos);
}

// A detail line of occurrence `codigo` on date 05/01/27 for document `doc` with value in cents, and the
// nosso número at the layout's column.
QString detalhe(const QString& codigo, const QString& doc, qint64 centavos, std::pair<int, QString> nosso,
                const QString& motivo = {}, int seq = 2)
{
    // The value is written in cents without a separator, filled with zeros to 13 digits: 50125
    // becomes 0000000050125 in columns 153 to 165 and is read back as 501.25. An empty motivo
    // leaves column 383 blank. Passing another seq changes columns 395 to 400 and so the file's
    // bytes, which is how a test gets a file that has not been processed yet.
    return linha400({{1, QStringLiteral("1")},
                     nosso,
                     {109, codigo},
                     {111, QStringLiteral("050127")},
                     {117, doc},
                     {153, QString::number(centavos).rightJustified(13, QLatin1Char('0'))},
                     {383, motivo},
                     {395, QString::number(seq).rightJustified(6, QLatin1Char('0'))}});
}

// Each record ends in CR LF, the last one too. Latin-1 gives one byte per character, so a column
// in the text is the same column in the bytes; UTF-8 would shift the fields behind an accented
// letter.
QByteArray arquivo(const QStringList& linhas) { return linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"; }

// One fixture per bank account of the base: the program reads them by the same columns; each bank's layout
// places the beneficiary and the nosso número where its own reader looks.
struct Fixture {
    const char* nome;
    // processa() configures the boleto component for this account before it checks the content, so
    // an account that does not match the header makes the file be refused.
    int banco;   // the account, bancos.codigo
    QByteArray conteudo;
};

// These three give the column and the zero-filled width of the nosso número for accounts 1, 2 and
// 3: columns 71 to 80, 48 to 56 and 63 to 72. bb("15") gives 0000000015 at column 71. A number in
// another account's column does not count as the title's own, and the line is then refused.
std::pair<int, QString> bb(const char* n) { return {71, QString::fromLatin1(n).rightJustified(10, QLatin1Char('0'))}; }
std::pair<int, QString> sicredi(const char* n) { return {48, QString::fromLatin1(n).rightJustified(9, QLatin1Char('0'))}; }
std::pair<int, QString> banrisul(const char* n) { return {63, QString::fromLatin1(n).rightJustified(10, QLatin1Char('0'))}; }

// Tests pick entries by position, at(0) for account 1 and at(1) for account 2, so the order is
// part of the contract. Besides plain settlements the lines hold the awkward cases: title 106 is
// already paid, document 0000000999 has no title, ABC is no number, and code 77 is unknown.
// Details keep the default sequence 000002 and the trailer has 000009, so the sequence column is
// not consecutive here.
QList<Fixture> fixtures()
{
    const QString trailer = linha400({{1, QStringLiteral("9201")}, {395, QStringLiteral("000009")}});
    return {
        {"BancoDoBrasil", 1,
         arquivo({cabecalho("001", "BANCO DO BRASIL", {{27, QStringLiteral("1234")}, {32, QStringLiteral("00056789")},
                                                       {150, QStringLiteral("1234567")}}),
                  detalhe(QStringLiteral("06"), QStringLiteral("0000000105"), 50125, bb("15")),
                  detalhe(QStringLiteral("02"), QStringLiteral("0000000106"), 60000, bb("16")), trailer})},
        {"Sicredi", 2,
         arquivo({cabecalho("748", "SICREDI", {{27, QStringLiteral("45")}}),
                  detalhe(QStringLiteral("02"), QStringLiteral("0000000101"), 10000, sicredi("11")),
                  detalhe(QStringLiteral("03"), QStringLiteral("0000000102"), 20000, sicredi("12"), QStringLiteral("09")),
                  detalhe(QStringLiteral("44"), QStringLiteral("0000000101"), 0, sicredi("11")),
                  detalhe(QStringLiteral("06"), QStringLiteral("0000000999"), 100, sicredi("99")), trailer})},
        {"Banrisul", 3,
         arquivo({cabecalho("041", "BANRISUL", {{27, QStringLiteral("0100")}, {31, QStringLiteral("0876543")}}),
                  detalhe(QStringLiteral("10"), QStringLiteral("0000000103"), 30000, banrisul("13")),
                  detalhe(QStringLiteral("06"), QStringLiteral("0000000104"), 40010, banrisul("14")),
                  detalhe(QStringLiteral("77"), QStringLiteral("0000000103"), 0, banrisul("13")),
                  detalhe(QStringLiteral("02"), QStringLiteral("ABC"), 0, banrisul("1")), trailer})},
    };
}

// Adds to the base fixture what applying a return needs: options for an open cash register, a log
// collector and the writer of cash rows. The two processa() overloads differ in who reads the
// file; a test that needs the ArquivoRetorno afterwards, for its hash or its lines, reads it
// itself and passes it in.
class Cobranca : public BaseCobranca {
protected:
    // Builds a new object on every call, so a test may change its copy (drop the register, switch
    // the modality, confirm a low value) without touching the next call. The log callback captures
    // this and caixa is passed as a pointer to the member, so the options must not outlive the
    // fixture.
    OpcoesRetorno opcoes()
    {
        OpcoesRetorno o;
        o.num_caixa = 7;
        o.id_modalidade = 1;
        o.id_usuario = 1;
        o.usuario = QStringLiteral("ANA");
        // Table and description are joined with a bar into one string, so an expectation can match
        // both at once, as in "RETORNO BOLETO|Duplicidade de pagamento no titulo T106".
        o.registraLog = [this](const QString& tabela, const QString& descricao) { logs << tabela + QLatin1Char('|') + descricao; };
        o.caixa = &caixa;
        return o;
    }
    // The file checked in its account's layout, then applied.
    ResultadoRetorno processa(const Fixture& f, const ArquivoRetorno& a, const OpcoesRetorno& o)
    {
        // The component is shared by everything that uses fin, and confereRetorno() checks the
        // content with the layout it is set to. Without this call first, the file would be checked
        // against the account of the previous run.
        fin->configura_boleto(f.banco);
        return processaRetorno(conn, a, confereRetorno(fin->ZUDaBoleto1, f.banco, a.conteudo), o);
    }
    ResultadoRetorno processa(const Fixture& f, const OpcoesRetorno& o)
    {
        // The file name is the fixture's own, and reading takes place on every call. A second call
        // with the same fixture therefore has the same hash and comes back as JaProcessado unless
        // the first was undone or refused as a whole.
        return processa(f, leRetorno(conn, QString::fromLatin1(f.nome), f.conteudo), o);
    }
    // Entries pile up over every file a test processes; a test that wants the entries of one file
    // clears the list first.
    QStringList logs;
    // The cash register's own writer of its rows, as the program hands it down.
    kiv::sales::caixa::GravadorCaixa caixa;
};

TEST_F(Cobranca, NumerosDeBoletoContamPorBanco)
{
    // Bank 3's titles carry 13 and 14: its next number follows them; bank 2 follows 12.
    EXPECT_EQ(proximoNossoNumero(conn, 3), 15);
    // No title was saved with 15 in between, so the draw itself advances the counter: a number
    // taken and then not used is not handed out again by the next call.
    EXPECT_EQ(proximoNossoNumero(conn, 3), 16);
    EXPECT_EQ(proximoNossoNumero(conn, 2), 13);
    // An account without numbered titles starts at 1.
    sql(QStringLiteral("insert into bancos (codigo, banco) values (9, 'SICREDI')"));
    EXPECT_EQ(proximoNossoNumero(conn, 9), 1);
    // Remittance sequences count per bank too.
    EXPECT_EQ(proximaRemessa(conn, 2), 1);
    // Account 3 still starts at 1 although account 2 has just drawn its first, and the line below
    // gives account 2 its 2.
    EXPECT_EQ(proximaRemessa(conn, 3), 1);
    EXPECT_EQ(proximaRemessa(conn, 2), 2);
}

// Two threads, each on its own connection, draw from account 2 at once. If the counter were read
// and written without holding it against the other transaction, both would sometimes see the same
// value and the set below would come out smaller than 80.
TEST_F(Cobranca, DuasConexoesNuncaTomamOMesmoNumero)
{
    constexpr int kPorConexao = 40;
    QList<qint64> a, b;
    const auto toma = [this](QList<qint64>& numeros) {
        // The connection is opened inside the thread that uses it, so each thread has its own
        // session and its own transactions; a shared one would put both draws into the same
        // transaction and test nothing about concurrency.
        kiv::platform::db::Connection c;
        kiv::shell::testing::conectaTeste(c, db);
        for (int i = 0; i < kPorConexao; ++i) {
            // Each inside a transaction, as the boleto window takes it.
            c.startTransaction();
            // Each thread appends to its own list, a or b, so no mutex is needed; the lists are
            // read after both joins.
            numeros << proximoNossoNumero(c, 2);
            c.commit();
        }
    };
    std::thread t1([&] { toma(a); });
    std::thread t2([&] { toma(b); });
    t1.join();
    t2.join();
    QSet<qint64> todos;
    for (qint64 n : a + b)
        todos.insert(n);
    // The three checks together prove a range without gaps or repeats: 80 distinct values whose
    // smallest is 13 and whose largest is 12 + 80 = 92 can only be 13 to 92. Which thread got
    // which number is left open.
    EXPECT_EQ(todos.size(), 2 * kPorConexao);
    EXPECT_EQ(*std::min_element(todos.begin(), todos.end()), 13);
    EXPECT_EQ(*std::max_element(todos.begin(), todos.end()), 12 + 2 * kPorConexao);
}

// Reading alone is tested here: leRetorno() looks up titles and translates codes but applies
// nothing. The second fixture has an accepted entry, a rejected one with a reason, a code without
// effect on the title and a document that has no title.
TEST_F(Cobranca, LeituraDoRetornoPelasColunas)
{
    const ArquivoRetorno a = leRetorno(conn, QStringLiteral("SICREDI.RET"), fixtures().at(1).conteudo);
    ASSERT_EQ(a.linhas.size(), 4);  // header and trailer skipped
    EXPECT_EQ(a.linhas[0].documento, QStringLiteral("T101"));
    EXPECT_EQ(a.linhas[0].cliente, QStringLiteral("MARIA"));
    EXPECT_EQ(a.linhas[0].retorno, QStringLiteral("Entrada aceita"));
    EXPECT_EQ(a.linhas[0].motivo, QString());
    EXPECT_EQ(a.linhas[0].valor, Decimal::parse(u"100.00"));
    // The date field is day, month and two-digit year: 050127 is 5 January 2027.
    EXPECT_EQ(a.linhas[0].data_pagamento, QDate(2027, 1, 5));
    EXPECT_EQ(a.linhas[1].retorno, QStringLiteral("Entrada rejeitada"));
    // The reason comes from the 09 at column 383. The first line has blanks there and so an empty
    // reason.
    EXPECT_EQ(a.linhas[1].motivo, QStringLiteral("Nosso Número duplicado"));
    EXPECT_EQ(a.linhas[2].retorno, QStringLiteral("Manutenção mensal"));
    // No such title: only the document number.
    EXPECT_EQ(a.linhas[3].id_contas_receber, 0);
    EXPECT_EQ(a.linhas[3].documento, QStringLiteral("0000000999"));
    // The hash has the length of a SHA-256 digest in hexadecimal. It is the key under which a
    // processed file is later recognised and undone.
    EXPECT_EQ(a.hash.size(), 64);
}

// Runs each account's file through a full cycle: apply, try twice more, undo. Since the undo must
// bring back the exact snapshot, the next fixture in the loop starts from the same titles as the
// first; if one undo failed, the later rounds would be reported as failing too.
TEST_F(Cobranca, RetornoDeCadaBancoAplicaTudoUmaVezEODesfazerVoltaExatamente)
{
    for (const Fixture& f : fixtures()) {
        SCOPED_TRACE(f.nome);
        const QString antes = titulos();
        // Titles and cash rows are checked apart, because titulos() is the snapshot of the titles
        // while a settlement also writes to caixa. For the register it is the number of rows that
        // must come back.
        const QString caixasAntes = valor(QStringLiteral("select count(*) from caixa"));
        const ArquivoRetorno a = leRetorno(conn, QString::fromLatin1(f.nome) + QStringLiteral(".RET"), f.conteudo);
        logs.clear();
        const ResultadoRetorno r = processa(f, a, opcoes());
        ASSERT_EQ(r.situacao, SituacaoRetorno::Processado) << r.mensagem.toStdString();
        const QString depois = titulos();

        // The same content again, under its name or another, changes nothing.
        for (const QString& nome : {a.nome, QStringLiteral("copia.ret")}) {
            // The copy has another name and the same bytes, and its hash must already be known:
            // recognition goes by content, so renaming a file does not let its payments be applied
            // twice.
            const ArquivoRetorno outra = leRetorno(conn, nome, f.conteudo);
            EXPECT_TRUE(retornoJaProcessado(conn, outra.hash));
            EXPECT_EQ(processa(f, outra, opcoes()).situacao, SituacaoRetorno::JaProcessado);
            EXPECT_EQ(titulos(), depois);
        }

        // The undo is asked for by hash and gets the cash register's writer, because the entries
        // made for the settlements have to go together with the changes to the titles.
        const ResultadoDesfazer d = desfazRetorno(conn, a.hash, &caixa);
        EXPECT_EQ(d.situacao, SituacaoDesfazer::Desfeito) << d.mensagem.toStdString();
        EXPECT_EQ(titulos(), antes);
        EXPECT_EQ(valor(QStringLiteral("select count(*) from caixa")), caixasAntes);
        EXPECT_EQ(valor(QStringLiteral("select count(*) from boletos_log where nome_arquivo = 'BB240.RET'")), QStringLiteral("0"));
        // After the undo the hash is free again, so the same file could be applied once more.
        EXPECT_FALSE(retornoJaProcessado(conn, a.hash));
    }
}

// Applies the three files one after the other and then checks the final state of all six titles,
// so that lines which come after an earlier one for the same title, such as 44 after 02 on title
// 101, show that they changed nothing.
TEST_F(Cobranca, CadaOcorrenciaMudaOTituloComoATabelaDiz)
{
    for (const Fixture& f : fixtures())
        (void)processa(f, opcoes());
    const struct {
        int id;
        const char* boleto;
        // The columns are read as text, and an empty string stands for a null column: title 102
        // was rejected and has no paid value at all, while 101 has 0.00. QString treats null and
        // empty as equal, so the comparison accepts it.
        const char* valorPago;
        const char* pagamento;
    } casos[] = {
        {101, "ACEITO", "0.00", ""},             // 02, then 44 changes nothing
        {102, "REJEITADO", "", ""},              // 03
        {103, "BAIXADO", "0.00", ""},            // 10, then an unknown code changes nothing
        {104, "PAGO", "400.10", "2027-01-05"},   // 06
        {105, "PAGO", "501.25", "2027-01-05"},   // 06
        {106, "ACEITO", "600.00", ""},           // already paid: untouched
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        const QString w = QStringLiteral(" from contas_receber where id_contas_receber=%1").arg(c.id);
        EXPECT_EQ(valor(QStringLiteral("select boleto") + w), QString::fromLatin1(c.boleto));
        EXPECT_EQ(valor(QStringLiteral("select valor_pago") + w), QString::fromLatin1(c.valorPago));
        EXPECT_EQ(valor(QStringLiteral("select data_pagamento") + w), QString::fromLatin1(c.pagamento));
    }
    // Two dates are kept apart. data_pagamento is the one in the file, 2027-01-05, while
    // data_liquidacao is the day on which the return was applied, hence current_date.
    EXPECT_EQ(valor(QStringLiteral("select data_liquidacao = current_date from contas_receber where id_contas_receber=104")),
              QStringLiteral("t"));
    // A cash entry per settlement, with its modality row of the same value.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(c.id_contas_receber || ':' || c.num_caixa || ':' || c.total || ':' ||"
                                   " m.valor || ':' || m.id_modalidade_pagamento, ',' order by c.id_contas_receber)"
                                   " from caixa c join caixa_modalidades m on m.id_caixa=c.id_caixa"
                                   " where c.tipo_registro='RECEBIMENTO'")),
              QStringLiteral("104:7:400.10:400.10:1,105:7:501.25:501.25:1"));
    // Title 106 is paid already although its boleto status is ACEITO, so the status does not tell
    // whether a title is paid. The second settlement leaves the title alone but must leave a trace
    // in the log.
    EXPECT_TRUE(logs.contains(QStringLiteral("RETORNO BOLETO|Duplicidade de pagamento no titulo T106")));
    // One row for each file, not for each line: three files with ten detail lines between them
    // give 3.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from boletos_log where tipo='RETORNO'")), QStringLiteral("3"));
}

TEST_F(Cobranca, RetornoRelataTitulosQueNaoExistemEPagos)
{
    // An unknown document does not stop the file: it goes into relatorio and the other lines are
    // still applied.
    const ResultadoRetorno s = processa(fixtures().at(1), opcoes());
    EXPECT_TRUE(s.relatorio.contains(QStringLiteral("id_contas_receber 0000000999 não encontrado")));
    // A title that was paid before goes into its own list, pagos, and not into relatorio.
    const ResultadoRetorno b = processa(fixtures().at(0), opcoes());
    EXPECT_EQ(b.pagos, QStringList{QStringLiteral("Titulo T106já foi pago")});
}

TEST_F(Cobranca, RetornoSemCaixaAbertoOuComModalidadeSemCaixa)
{
    OpcoesRetorno o = opcoes();
    // num_caixa is optional, and an empty one means that no register is open. The whole file is
    // refused before it is marked as processed, which is why the same ArquivoRetorno can be
    // applied further down.
    o.num_caixa.reset();
    const ArquivoRetorno a = leRetorno(conn, QStringLiteral("b"), fixtures().at(0).conteudo);
    EXPECT_EQ(processa(fixtures().at(0), a, o).situacao, SituacaoRetorno::CaixaFechado);
    EXPECT_FALSE(retornoJaProcessado(conn, a.hash));
    // A modality that does not go to the register settles without a cash entry.
    o = opcoes();
    // The same file goes through with no cash row, and title 105 is still PAGO: the modality
    // decides about the register, not about the settlement.
    o.id_modalidade = 2;
    EXPECT_EQ(processa(fixtures().at(0), a, o).situacao, SituacaoRetorno::Processado);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from caixa where tipo_registro='RECEBIMENTO'")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("select boleto from contas_receber where id_contas_receber=105")), QStringLiteral("PAGO"));
}

// The undo has three ways to refuse, tried in turn on one file: its hash was not processed, its
// register has been closed since, or a title it settled has been changed. After each refusal the
// titles must be as they were.
TEST_F(Cobranca, DesfazerRecusaCaixaFechadoTituloMexidoEArquivoNaoProcessado)
{
    const ArquivoRetorno a = leRetorno(conn, QStringLiteral("b"), fixtures().at(0).conteudo);
    EXPECT_EQ(desfazRetorno(conn, a.hash, &caixa).situacao, SituacaoDesfazer::NaoProcessado);
    EXPECT_EQ(valor(QStringLiteral("select boleto from contas_receber where id_contas_receber=106")), QStringLiteral("ACEITO"));

    ASSERT_EQ(processa(fixtures().at(0), a, opcoes()).situacao, SituacaoRetorno::Processado);
    const QString depois = titulos();
    // Sets a closing time on register 7, the one opcoes() gives, so the cash entries of the return
    // belong to a closed register.
    sql(QStringLiteral("update caixa set hora_fechamento='18:00' where num_caixa=7"));
    const ResultadoDesfazer fechado = desfazRetorno(conn, a.hash, &caixa);
    EXPECT_EQ(fechado.situacao, SituacaoDesfazer::CaixaFechado);
    EXPECT_EQ(fechado.mensagem, QStringLiteral("Nã0 é possível desfazer um arquivo de um caixa que já tenha sido fechado"));
    EXPECT_EQ(titulos(), depois);

    // The register is open again, so the changed title is now the one reason left to refuse. Title
    // 105 was PAGO with 501.25; with another status and value the undo cannot tell what it would
    // overwrite.
    sql(QStringLiteral("update caixa set hora_fechamento=null where num_caixa=7;"
                       "update contas_receber set valor_pago=0, boleto='ACEITO' where id_contas_receber=105"));
    const QString mexido = titulos();
    EXPECT_EQ(desfazRetorno(conn, a.hash, &caixa).situacao, SituacaoDesfazer::TituloAlterado);
    EXPECT_EQ(titulos(), mexido);
    // A refused undo keeps the file's mark. Without it the same return could be applied a second
    // time on top of its first effects.
    EXPECT_TRUE(retornoJaProcessado(conn, a.hash));
}

// A title changes only for a line of its own account that names its nosso número; a settlement at 0,00 only
// when the operator said so.
TEST_F(Cobranca, RetornoComNossoNumeroOuBancoErradoNaoMexeNoTitulo)
{
    const QString trailer = linha400({{1, QStringLiteral("9201")}, {395, QStringLiteral("000009")}});
    const QString cabecalhoBB = cabecalho("001", "BANCO DO BRASIL", {{27, QStringLiteral("1234")}, {32, QStringLiteral("00056789")},
                                                                      {150, QStringLiteral("1234567")}});
    // Builds a file for account 1 with one detail line between a valid header and trailer, so that
    // a refusal can come from that line alone.
    const auto bbComLinha = [&](const char* nome, const QString& detalheBB) {
        return Fixture {nome, 1, arquivo({cabecalhoBB, detalheBB, trailer})};
    };
    const QString antes = titulos();
    // The entries at positions 3 and 4, the settlements at 0,00 and 0,01, are used again by index
    // after the loop. Insert new cases behind them, or change those indices too.
    const struct {
        const char* nome;
        Fixture arquivo;
        const char* relato;
    } casos[] = {
        {"another nosso número", bbComLinha("outro_nosso", detalhe(QStringLiteral("06"), QStringLiteral("0000000105"), 50125, bb("77"))),
         "Titulo T105: banco ou nosso número do retorno não conferem; não alterado"},
        {"no nosso número", bbComLinha("sem_nosso", detalhe(QStringLiteral("06"), QStringLiteral("0000000105"), 50125, {71, QString()})),
         "Titulo T105: banco ou nosso número do retorno não conferem; não alterado"},
        {"a title of another account, its own nosso número",
         bbComLinha("outra_conta", detalhe(QStringLiteral("06"), QStringLiteral("0000000101"), 10000, bb("11"))),
         "Titulo T101: banco ou nosso número do retorno não conferem; não alterado"},
        {"settled at 0,00 unasked", bbComLinha("zero", detalhe(QStringLiteral("06"), QStringLiteral("0000000105"), 0, bb("15"))),
         "Titulo T105: liquidação de 0,00 não confirmada; não alterado"},
        {"settled at 0,01 of 500,00 unasked", bbComLinha("menor", detalhe(QStringLiteral("06"), QStringLiteral("0000000105"), 1, bb("15"))),
         "Titulo T105: liquidação de 0,01, abaixo do valor do título (500,00), não confirmada; não alterado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoRetorno r = processa(c.arquivo, opcoes());
        // The file counts as processed even though its single line was refused. Its hash is
        // therefore taken, and a later attempt with the operator's confirmation needs a file with
        // different bytes.
        ASSERT_EQ(r.situacao, SituacaoRetorno::Processado);
        EXPECT_EQ(r.relatorio, QStringList {QString::fromUtf8(c.relato)});
        EXPECT_EQ(titulos(), antes);
    }
    // These two functions find the lines to ask the operator about, from the file as read. They
    // split the cases between them: 0,00 is listed by the first and 0,01 of 500,00 by the second,
    // so no line is asked about twice.
    EXPECT_EQ(liquidacoesSemValor(leRetorno(conn, QStringLiteral("z"), casos[3].arquivo.conteudo)),
              QStringList {QStringLiteral("T105")});
    EXPECT_EQ(liquidacoesAbaixoDoValor(conn, leRetorno(conn, QStringLiteral("m"), casos[4].arquivo.conteudo)),
              QStringList {QStringLiteral("T105 (0,01 de 500,00)")});
    EXPECT_TRUE(liquidacoesAbaixoDoValor(conn, leRetorno(conn, QStringLiteral("z"), casos[3].arquivo.conteudo)).isEmpty())
        << "0,00 is asked apart";
    EXPECT_TRUE(liquidacoesAbaixoDoValor(conn, leRetorno(conn, QStringLiteral("b"), fixtures().at(0).conteudo)).isEmpty())
        << "interest on top is no question";
    // A list that does not carry its titles' values has them looked up: the same asks.
    ArquivoRetorno semValores = leRetorno(conn, QStringLiteral("m"), casos[4].arquivo.conteudo);
    // Clears both the value and the flag that says it was read, which leaves the lines as they
    // would be without the titles' values; the function then has to get 500,00 from the database.
    for (LinhaRetorno& l : semValores.linhas) {
        l.valorTituloLido = false;
        l.valorTitulo.reset();
    }
    EXPECT_EQ(liquidacoesAbaixoDoValor(conn, semValores), QStringList {QStringLiteral("T105 (0,01 de 500,00)")});

    // Checked for another account, or changed in its header, the file is refused whole.
    const Fixture sicredi = fixtures().at(1);
    // The content has the header of account 2 but is checked for account 1. The refusal is for the
    // whole file and comes before a line is applied.
    const ResultadoRetorno outroBanco = processa(Fixture {"como_bb", 1, sicredi.conteudo}, opcoes());
    EXPECT_EQ(outroBanco.situacao, SituacaoRetorno::OutraConta);
    EXPECT_EQ(outroBanco.mensagem, QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
    QByteArray outroBeneficiario = sicredi.conteudo;
    // Offset 26 is column 27, where this header has the beneficiary code 45. Five bytes replace
    // five, so the record keeps its 400 columns and the refusal comes from the code and not from a
    // wrong length.
    outroBeneficiario.replace(26, 5, "99999");
    EXPECT_EQ(processa(Fixture {"outro_beneficiario", 2, outroBeneficiario}, opcoes()).situacao, SituacaoRetorno::OutraConta);
    EXPECT_EQ(titulos(), antes);

    // Confirmed, the settlement at 0,00 goes ahead.
    OpcoesRetorno sim = opcoes();
    sim.liquidaValorZero = true;
    // (another file: the one above counts as processed)
    const ResultadoRetorno confirmado = processa(
        Fixture {"zero_sim", 1,
                 arquivo({cabecalhoBB, detalhe(QStringLiteral("06"), QStringLiteral("0000000105"), 0, bb("15"), {}, 3), trailer})},
        sim);
    EXPECT_EQ(confirmado.situacao, SituacaoRetorno::Processado);
    EXPECT_TRUE(confirmado.relatorio.isEmpty());
    EXPECT_EQ(valor(QStringLiteral("select boleto || valor_pago from contas_receber where id_contas_receber=105")),
              QStringLiteral("PAGO0.00"));

    // Confirmed, so does one below the title's value; the zero confirmation alone is not that.
    sql(QStringLiteral("update contas_receber set boleto='REMESSA', valor_pago=0 where id_contas_receber=105"));
    // Sequence 4 here and 5 in the next file make each one new content. With the same bytes the
    // second attempt would end as JaProcessado, because the first was processed with its line
    // refused.
    const Fixture menor {"menor_sim", 1,
                         arquivo({cabecalhoBB, detalhe(QStringLiteral("06"), QStringLiteral("0000000105"), 1, bb("15"), {}, 4), trailer})};
    EXPECT_EQ(processa(menor, sim).relatorio,
              QStringList {QStringLiteral("Titulo T105: liquidação de 0,01, abaixo do valor do título (500,00), não confirmada; "
                                          "não alterado")});
    // The two confirmations are separate switches: liquidaValorZero did not let 0,01 through, and
    // with this one the title becomes PAGO with 0.01.
    sim.liquidaValorMenor = true;
    const Fixture menor2 {"menor_sim2", 1,
                          arquivo({cabecalhoBB, detalhe(QStringLiteral("06"), QStringLiteral("0000000105"), 1, bb("15"), {}, 5), trailer})};
    EXPECT_TRUE(processa(menor2, sim).relatorio.isEmpty());
    EXPECT_EQ(valor(QStringLiteral("select boleto || valor_pago from contas_receber where id_contas_receber=105")),
              QStringLiteral("PAGO0.01"));
}

// A settlement whose value is no number is listed as refused and changes nothing (never a payment of
// 0,00), the bank's reader naming the line and the field; a CNAB 240 file is refused whole with its message,
// nothing read as junk rows; so is a file with a line longer by data, while one that lost its trailing blanks is read.
TEST_F(Cobranca, RetornoComValorQueNaoENumeroOuLayout240)
{
    const QString trailer = linha400({{1, QStringLiteral("9201")}, {395, QStringLiteral("000009")}});
    const QString cabecalhoBB = cabecalho("001", "BANCO DO BRASIL", {{27, QStringLiteral("1234")}, {32, QStringLiteral("00056789")},
                                                                      {150, QStringLiteral("1234567")}});
    const QString antes = titulos();
    // The bank's own reader, which checks the file before it is applied, refuses the whole file for a
    // value it cannot read; blanks it takes, and the line is refused by the program's list.
    const struct {
        const char* nome;
        const char* valor;   // columns 153-165
        // Tells which of two layers refuses. When true, the bank's reader rejects the whole file;
        // when false, the file is processed and its line is listed as refused. The titles stay the
        // same either way.
        bool arquivoRecusado;
    } valores[] = {{"letters", "00000000ABC12", true}, {"blanks", "             ", false}, {"a sign", "-000000050125", true},
                   {"a comma", "000000501,25 ", true}};
    // Raised before each use, so the files carry the sequences 11 to 14, apart from the 2 to 5 of
    // other tests.
    int seq = 10;
    for (const auto& c : valores) {
        SCOPED_TRACE(c.nome);
        QString l = detalhe(QStringLiteral("06"), QStringLiteral("0000000105"), 0, bb("15"), {}, ++seq);
        // Offset 152 is column 153. Each text of the table has exactly 13 characters, blanks
        // included, so the fields behind it stay in their columns and the value is the only thing
        // wrong with the line.
        l.replace(152, 13, QString::fromLatin1(c.valor));
        const Fixture f {c.nome, 1, arquivo({cabecalhoBB, l, trailer})};
        const ArquivoRetorno a = leRetorno(conn, QString::fromLatin1(c.nome), f.conteudo);
        ASSERT_EQ(a.linhas.size(), 1);
        // leRetorno() still returns the line, marked and with a reason, so that the operator can
        // see it in the list even when the bank's reader later refuses the file.
        EXPECT_TRUE(a.linhas[0].valorInvalido);
        EXPECT_EQ(a.linhas[0].motivo, QStringLiteral("Valor inválido no arquivo: linha recusada"));
        // An unreadable value is not the same as 0,00. If it were listed here, the operator would
        // be asked to confirm a settlement at zero for a value nobody could read.
        EXPECT_TRUE(liquidacoesSemValor(a).isEmpty());
        const ResultadoRetorno r = processa(f, a, opcoes());
        if (c.arquivoRecusado) {
            EXPECT_EQ(r.situacao, SituacaoRetorno::OutraConta);
            EXPECT_TRUE(r.mensagem.contains(QStringLiteral("linhas que não puderam ser lidas"))) << r.mensagem.toStdString();
            EXPECT_TRUE(r.mensagem.contains(QStringLiteral("Linha 2: campo ValorDocumento não numérico"))) << r.mensagem.toStdString();
        } else {
            EXPECT_EQ(r.situacao, SituacaoRetorno::Processado) << r.mensagem.toStdString();
            EXPECT_EQ(r.relatorio, QStringList {QStringLiteral("Titulo T105: Valor inválido no arquivo: linha recusada")});
        }
        EXPECT_EQ(titulos(), antes);
    }

    // A BB return in CNAB 240: header, batch header, segments T and U, trailers, each of 240 columns.
    const auto registro = [](const char* inicio) { return QString::fromLatin1(inicio).leftJustified(240, QLatin1Char(' ')); };
    const QByteArray cnab240 = arquivo({registro("00100000         2112223330001810000000000123456789"),
                                        registro("00100011T01  040 2011222333000181"),
                                        registro("0010001300001T 0600000000000000056789 00000000150000000105"),
                                        registro("0010001300002U 06000000000000000000000000000000000000000000000000050125"),
                                        registro("00100015         000004"), registro("00199999         000001000006")});
    const ArquivoRetorno a = leRetorno(conn, QStringLiteral("BB240.RET"), cnab240);
    EXPECT_TRUE(a.linhas.isEmpty());
    EXPECT_EQ(a.erro,
              QStringLiteral("Este arquivo está no layout CNAB 240, que esta tela não lê. Peça ao banco o retorno de 400 posições."));
    // The message set by the reader has to reach the operator unchanged, so a is handed over with
    // its erro and the result repeats it instead of naming a bank or a field.
    const ResultadoRetorno r = processa(Fixture {"BB240", 1, cnab240}, a, opcoes());
    EXPECT_EQ(r.situacao, SituacaoRetorno::OutraConta);
    EXPECT_EQ(r.mensagem, a.erro);
    EXPECT_EQ(titulos(), antes);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from boletos_log where nome_arquivo = 'BB240.RET'")), QStringLiteral("0"));

    // Read a line at a time: blanks past a record are padding, and so are the blanks a line lost; a line longer by
    // data names itself and nothing of the file is listed.
    const QString cabeca = cabecalho("041", "BANRISUL", {});
    // The last field starts at 153 and has 13 digits, so it ends at 165. That is why left(165)
    // below cuts blanks and no data. The record has no nosso número and no sequence, which is
    // enough for reading but would not be for applying.
    const QString d = linha400({{1, QStringLiteral("1")}, {109, QStringLiteral("06")}, {111, QStringLiteral("050127")},
                                {117, QStringLiteral("0000000104")}, {153, QStringLiteral("0000000040010")}});
    const struct {
        const char* nome;
        QString linha;
        // An empty text means that the line must be read; otherwise it is the exact message. The
        // last case has the 400 columns of the record plus a blank and an X, which gives the 402
        // in the message, while three blanks past the end are accepted.
        const char* erro;
    } linhas[] = {
        {"blanks past the record", d + QStringLiteral("   "), ""},
        {"without its trailing blanks", d.left(165), ""},
        {"without its trailing blanks, a CR after them", d.left(165) + QLatin1Char('\r'), ""},
        {"data past the record", d + QStringLiteral(" X"), "Linha 2: 402 caracteres, o registro tem 400"},
    };
    for (const auto& c : linhas) {
        SCOPED_TRACE(c.nome);
        const ArquivoRetorno a = leRetorno(conn, QStringLiteral("p"), arquivo({cabeca, c.linha, trailer.trimmed()}));
        EXPECT_EQ(a.erro, QString::fromUtf8(c.erro));
        // Tests the first character, so it is true for a case that expects an error. Such a file
        // must give no lines at all, not even the ones before the bad one.
        if (*c.erro) {
            EXPECT_TRUE(a.linhas.isEmpty());
            continue;
        }
        ASSERT_EQ(a.linhas.size(), 1);
        // The shortened lines must give the same title, value and date as the full one, which
        // shows that the missing blanks are treated as if they were there.
        EXPECT_EQ(a.linhas.at(0).id_contas_receber, 104);
        EXPECT_EQ(a.linhas.at(0).valor, Decimal::parse(u"400.10"));
        EXPECT_EQ(a.linhas.at(0).data_pagamento, QDate(2027, 1, 5));
        EXPECT_FALSE(a.linhas.at(0).valorInvalido);
    }
}

TEST_F(Cobranca, ListaDeBoletosPeloFiltro)
{
    // Takes the number from title 104 and makes it GERADO, so the list has one title that was
    // generated but has no nosso número.
    sql(QStringLiteral("update contas_receber set boleto='GERADO', numero_no_banco=null where id_contas_receber=104"));
    const struct {
        const char* status;
        // The order counts as well as the set: the titles with the numbers 11, 12, 13 and 15 come
        // in that order and 104, which now has none, comes last.
        const char* ids;
    } casos[] = {
        {"TODOS", "101,102,103,105,104"},  // 106 is paid; 104 has no number
        {"CONFIRMADOS", "101,102,103,105,104"},
        {"GERADOS", "103,104"},
        {"COM REMESSA", "101,102,105"},
        {"SEM REMESSA", "103,104"},
        {"REJEITADOS", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.status);
        FiltroBoletos f;
        // Both ends of the range are the same day, so the day itself must be included at either
        // end.
        f.emissaoInicial = f.emissaoFinal = QDate(2026, 12, 1);
        f.status = QString::fromLatin1(c.status);
        QStringList ids;
        for (const LinhaBoleto& l : filtraBoletos(conn, f))
            ids << QString::number(l.id_contas_receber);
        EXPECT_EQ(ids.join(QLatin1Char(',')), QString::fromLatin1(c.ids));
    }
    FiltroBoletos f;
    f.emissaoInicial = f.emissaoFinal = QDate(2026, 12, 1);
    f.status = QStringLiteral("GERADOS");
    const auto l = filtraBoletos(conn, f);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].ok, QStringLiteral("SIM"));  // a number and "GERADO"
    EXPECT_EQ(l[1].ok, QStringLiteral("NAO"));  // no number
}

// Sends four titles of two accounts in one call. The outcome must be one file per account, each
// with its own sequence, its own log row and its name on the titles it contains.
TEST_F(Cobranca, RemessaDeDoisBancosFazDoisArquivosComSuasSequencias)
{
    const QString pasta = dir.filePath(QStringLiteral("remessa"));
    // The ids are given mixed on purpose. With 0 for the account, each title goes by its own: 101
    // and 102 into the file of account 2, 103 and 104 into that of account 3.
    const ResultadoRemessa r = geraRemessas(conn, *fin, {101, 103, 102, 104}, 0, pasta, QStringLiteral("ANA"));
    ASSERT_EQ(r.situacao, SituacaoRemessa::Gerada) << r.detalhe.toStdString();
    ASSERT_EQ(r.arquivos.size(), 2);
    EXPECT_EQ(r.arquivos[0].id_banco, 2);
    EXPECT_EQ(r.arquivos[0].titulos, (QList<int>{101, 102}));
    EXPECT_EQ(r.arquivos[1].id_banco, 3);
    EXPECT_EQ(r.arquivos[1].titulos, (QList<int>{103, 104}));
    for (const RemessaGerada& g : r.arquivos) {
        SCOPED_TRACE(g.id_banco);
        EXPECT_EQ(g.sequencia, 1);
        QFile f(g.arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Splitting at the line feed leaves the CR at the end of each record and an empty piece
        // after the last one; the loop skips the empty piece and chops the CR before it measures
        // 400.
        const QList<QByteArray> linhas = f.readAll().split('\n');
        // header, two titles' records, trailer: every line 400 columns
        ASSERT_GE(linhas.size(), 4);
        for (QByteArray l : linhas) {
            if (l.isEmpty())
                continue;
            l.chop(1);
            EXPECT_EQ(l.size(), 400);
        }
        const QString nome = QFileInfo(g.arquivo).fileName();
        for (int id : g.titulos) {
            // The title stores the bare file name and not the path, so the comparison uses
            // fileName().
            EXPECT_EQ(valor(QStringLiteral("select boleto || '|' || remessa from contas_receber where id_contas_receber=%1").arg(id)),
                      QStringLiteral("REMESSA|") + nome);
        }
        EXPECT_EQ(valor(QStringLiteral("select tipo || '|' || sequencia from boletos_log where id_banco=%1").arg(g.id_banco)),
                  QStringLiteral("REMESSA|1"));
        // The log row holds the content of the file and not just its name; the first 20 characters
        // are enough to show that each row has the header of its own bank.
        EXPECT_EQ(valor(QStringLiteral("select arquivo from boletos_log where id_banco=%1").arg(g.id_banco)).left(20),
                  QString::fromLatin1(linhas.first().left(20)));
    }
    // The next file of bank 2 carries its own next number; bank 3's stays where it was.
    const ResultadoRemessa r2 = geraRemessas(conn, *fin, {101}, 0, pasta, QStringLiteral("ANA"));
    ASSERT_EQ(r2.arquivos.size(), 1);
    EXPECT_EQ(r2.arquivos[0].sequencia, 2);
    // The second file was for account 2 alone, so its counter went to 2 while this one remains at
    // 1.
    EXPECT_EQ(valor(QStringLiteral("select ultima_remessa from boletos_contadores where id_banco=3")), QStringLiteral("1"));
}

// An account may choose the CNAB 240 remittance where its bank writes one; the file follows it.
TEST_F(Cobranca, RemessaCnab240PelaConta)
{
    const struct {
        const char* banco;
        const char* tipo;
        // confereTipoBoleto() returns the error text, so an empty answer means accepted. CNAB_240
        // depends on the bank, while CNAB_600 is refused for a bank that accepts the other three.
        bool aceito;
    } tipos[] = {
        {"SICREDI", "CNAB_240", true},     {"Banco do Brasil", "CNAB_240", true}, {"BANRISUL", "CNAB_240", true},
        {"VOTORANTIM", "CNAB_240", false}, {"SOFISA", "CNAB_240", false},         {"SICREDI", "CNAB_400", true},
        {"SICREDI", "API", true},          {"SICREDI", "CNAB_600", false},
    };
    for (const auto& t : tipos) {
        SCOPED_TRACE(std::string(t.banco) + " " + t.tipo);
        EXPECT_EQ(confereTipoBoleto(QString::fromLatin1(t.banco), QString::fromLatin1(t.tipo)).isEmpty(), t.aceito);
    }
    for (const auto& b : kiv::finance::boleto::BancosSelecionaveis())
        (void)kiv::finance::boleto::BancoTemRemessa240(b.tipo);  // every layout answers

    // Only account 2 is switched. The same call then has to write 240 columns for it and still 400
    // for account 3, which shows that the layout is chosen again for each file.
    sql(QStringLiteral("update bancos set tipo_boleto='CNAB_240' where codigo=2"));
    const ResultadoRemessa r = geraRemessas(conn, *fin, {101, 103}, 0, dir.filePath(QStringLiteral("remessa")), {});
    ASSERT_EQ(r.situacao, SituacaoRemessa::Gerada) << r.detalhe.toStdString();
    ASSERT_EQ(r.arquivos.size(), 2);
    for (const RemessaGerada& g : r.arquivos) {
        SCOPED_TRACE(g.id_banco);
        QFile f(g.arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = f.readAll().split('\n');
        ASSERT_GE(linhas.size(), 4);
        for (QByteArray l : linhas) {
            if (l.isEmpty())
                continue;
            l.chop(1);
            EXPECT_EQ(l.size(), g.id_banco == 2 ? 240 : 400);
        }
    }
}

// Checks what geraRemessas() puts into the boleto component from the account and the title, and
// then the same kind of data as bytes in a file.
TEST_F(Cobranca, TituloDaRemessaLevaValoresDaConta)
{
    // Value and bank fee add up to the boleto's amount: 1000.00 + 3.50 = 1003.50. Interest of 3 %
    // a month is 0,1 % a day, which makes 1.00 after rounding. Protest comes five days after the
    // date the interest counts from: 2027-01-30 gives 2027-02-04.
    sql(QStringLiteral("update bancos set juros=3, multa=2, dias_protesto=5 where codigo=3;"
                       "update contas_receber set valor=1000.00, despesa_bancaria=3.50 where id_contas_receber=103"));
    const ResultadoRemessa r = geraRemessas(conn, *fin, {103}, 0, dir.filePath(QStringLiteral("remessa")), {});
    ASSERT_EQ(r.situacao, SituacaoRemessa::Gerada) << r.detalhe.toStdString();
    ASSERT_EQ(fin->ZUDaBoleto1.ListadeBoletos().Count(), 1);
    // The component still holds the titles of the last file written, which is how the test can
    // look at them. The reference points into that list, and the next geraRemessas() fills it
    // again, so t must not be used after that call.
    const kiv::finance::boleto::TZUDaTitulo& t = fin->ZUDaBoleto1.ListadeBoletos().Objects(0);
    EXPECT_EQ(t.ValorDocumento(), Decimal::parse(u"1003.50"));
    EXPECT_EQ(t.ValorMoraJuros, kiv::platform::Decimal::parse(u"1.00"));
    EXPECT_EQ(t.PercentualMulta, kiv::platform::Decimal::parse(u"2.0"));
    EXPECT_EQ(t.DataProtesto(), QDate(2027, 2, 4));
    EXPECT_EQ(t.DataMoraJuros, QDate(2027, 1, 30));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("103"));
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("DM"));
    // Without protest days, no protest date.
    sql(QStringLiteral("update bancos set dias_protesto=0 where codigo=3"));
    ASSERT_EQ(geraRemessas(conn, *fin, {103}, 0, dir.filePath(QStringLiteral("remessa")), {}).situacao, SituacaoRemessa::Gerada);
    EXPECT_FALSE(fin->ZUDaBoleto1.ListadeBoletos().Objects(0).DataProtesto().isValid());

    // Sicredi's CNAB 400 detail: the interest kind "A" (an amount) at 19 and the amount per day at 161-173 (the
    // account's 6 % a month on 100,00 is 0,20 a day); an exempt title wrote no interest at all.
    const ResultadoRemessa s = geraRemessas(conn, *fin, {101}, 0, dir.filePath(QStringLiteral("sicredi")), {});
    ASSERT_EQ(s.situacao, SituacaoRemessa::Gerada) << s.detalhe.toStdString();
    ASSERT_EQ(s.arquivos.size(), 1);
    QFile f(s.arquivos[0].arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_GE(linhas.size(), 2);
    // Index 1 is the first detail, behind the header. mid() counts from 0, so 18 is column 19 and
    // 160 is column 161; 0,20 a day is 20 cents, filled up to 13 digits.
    EXPECT_EQ(linhas[1].mid(18, 1), QByteArray("A"));
    EXPECT_EQ(linhas[1].mid(160, 13), QByteArray("0000000000020")) << linhas[1].constData();
}

TEST_F(Cobranca, RemessaRecusas)
{
    const QString pasta = dir.filePath(QStringLiteral("remessa"));
    EXPECT_EQ(geraRemessas(conn, *fin, {}, 2, pasta, {}).mensagem, QStringLiteral("Nenhum boleto para gerar remessa"));
    // With the account argument at 0 and none on the title either, there is nothing to choose a
    // layout by, and the user is asked for a bank.
    sql(QStringLiteral("update contas_receber set id_banco=null where id_contas_receber=101"));
    EXPECT_EQ(geraRemessas(conn, *fin, {101}, 0, pasta, {}).mensagem, QStringLiteral("Escolha um banco"));
    // A bank the program does not serve stops before any file or mark.
    sql(QStringLiteral("insert into bancos (codigo, banco) values (8, 'BANCO SEM BOLETO');"
                       "update contas_receber set id_banco=8 where id_contas_receber=102"));
    // This refusal comes as an exception and not as a situacao. The title had the status REMESSA
    // before the call, so finding it there afterwards means that nothing was changed.
    EXPECT_THROW((void)geraRemessas(conn, *fin, {102}, 0, pasta, {}), kiv::finance::boleto::EZUDaBoleto);
    EXPECT_EQ(valor(QStringLiteral("select boleto from contas_receber where id_contas_receber=102")), QStringLiteral("REMESSA"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from boletos_log where nome_arquivo = 'BB240.RET'")), QStringLiteral("0"));
}

// A remittance on a full disk, or killed while its file is written, leaves no file, no log row and no marked
// title; "Gerar" again then makes one file, whose row carries its name and digest.
TEST_F(Cobranca, RemessaCortadaNaoDeixaArquivoEONovoGerarFazUm)
{
    const QString pasta = dir.filePath(QStringLiteral("remessa"));
    const QString antes = titulos();
    // Hidden entries and folders are listed too, so a temporary file left behind by a cut write
    // would show up under whatever name it was given.
    const auto arquivos = [&] { return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    // Looks at the four places that a remittance touches: the folder, the log, the counter and the
    // titles. The coalesce covers a counter table without rows, and 0 shows that the sequence
    // drawn for the failed file was given back.
    const auto nadaGravado = [&] {
        EXPECT_EQ(arquivos(), QStringList());
        EXPECT_EQ(valor(QStringLiteral("select count(*) from boletos_log where tipo='REMESSA'")), QStringLiteral("0"));
        EXPECT_EQ(valor(QStringLiteral("select coalesce(max(ultima_remessa), 0) from boletos_contadores")), QStringLiteral("0"));
        EXPECT_EQ(titulos(), antes);
    };
    {
        SCOPED_TRACE("full disk");
        ResultadoRemessa r;
        {
            const kiv::platform::testing::FullDisk cheio(500);
            r = geraRemessas(conn, *fin, {101, 102}, 0, pasta, QStringLiteral("ANA"));
        }
        EXPECT_EQ(r.situacao, SituacaoRemessa::ErroArquivo);
        EXPECT_TRUE(r.detalhe.startsWith(QStringLiteral("Não foi possível gravar "))) << r.detalhe.toStdString();
        nadaGravado();
    }
    {
        SCOPED_TRACE("killed while writing");
        // The work that gets killed has its own connection and its own module, so the fixture's
        // conn remains usable for the checks that follow.
        EXPECT_TRUE(kiv::platform::testing::killedWhileWriting(500, [&] {
            kiv::platform::db::Connection outra;
            kiv::shell::testing::conectaTeste(outra, db);
            kiv::finance::receber::TDMFinanceiro f(outra, segredos.get());
            (void)geraRemessas(outra, f, {101, 102}, 0, pasta, QStringLiteral("ANA"));
        }));
        nadaGravado();
    }
    const ResultadoRemessa r = geraRemessas(conn, *fin, {101, 102}, 0, pasta, QStringLiteral("ANA"));
    ASSERT_EQ(r.situacao, SituacaoRemessa::Gerada) << r.detalhe.toStdString();
    EXPECT_EQ(r.avisos, QStringList());
    ASSERT_EQ(r.arquivos.size(), 1);
    // The sequence is 1 and the name is the first of the day: neither of the two failed attempts
    // used up a number or a file name.
    EXPECT_EQ(r.arquivos[0].sequencia, 1);
    EXPECT_EQ(arquivos(), QStringList{remessaDoDia(1)});
    QFile f(r.arquivos[0].arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The status between the two bars is empty, which is how a finished remittance looks; GRAVANDO
    // marks one whose file is not yet confirmed. The digest is calculated again from the bytes on
    // disk.
    EXPECT_EQ(valor(QStringLiteral("select nome_arquivo || '|' || status || '|' || hash_arquivo from boletos_log"
                                   " where tipo='REMESSA'")),
              remessaDoDia(1) + QStringLiteral("||")
                  + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(conferePastaRemessa(conn, pasta), QStringList());
}

// What a cut save left is named at start and before the next remittance: a row committed whose file never got its
// name, a file no row stands for. A row whose file is there with its digest is only settled.
TEST_F(Cobranca, RemessaSemArquivoOuArquivoSemRemessaSaoApontados)
{
    const QString pasta = dir.filePath(QStringLiteral("remessa"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    // An ASSERT inside a lambda leaves the lambda and not the test. The file is closed when f goes
    // out of scope, so the bytes are on disk before the folder is checked.
    const auto grava = [&](const QString& nome, const QByteArray& bytes) {
        QFile f(QDir(pasta).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const auto hash = [](const QByteArray& b) {
        return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
    };
    grava(remessaDoDia(1), "nomeada antes do fim");  // killed after the name
    grava(remessaDoDia(2), "de uma gravacao morta");  // no row: an older program's cut save
    grava(QStringLiteral("antiga.rem"), "sem digesto");  // a row of before the digests, by its name
    // Three rows for three outcomes. The first is GRAVANDO and its file exists with the right
    // digest, so it is settled. The second is GRAVANDO for a name that is not in the folder, so it
    // is reported. The third is an older row without a digest, and its name alone is enough to
    // account for the file.
    sql(QStringLiteral("insert into boletos_log (data, tipo, status, nome_arquivo, hash_arquivo, sequencia) values"
                       " (current_date, 'REMESSA', 'GRAVANDO', '%3', '%1', 1),"
                       " (current_date, 'REMESSA', 'GRAVANDO', '%4', '%2', 3),"
                       " ('2026-01-02', 'REMESSA', '', 'antiga.rem', null, 2)")
            .arg(hash("nomeada antes do fim"), hash("nunca nomeada"), remessaDoDia(1), remessaDoDia(3)));
    const QString dia = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Rows without a file are listed before files without a row, and the comparison is with this
    // exact order.
    const QStringList esperado{
        QStringLiteral("A remessa %1 (sequência 3, de %2) foi gravada sem o seu arquivo em %3").arg(remessaDoDia(3), dia, pasta),
        QStringLiteral("O arquivo %1 não é de nenhuma remessa gravada: não o envie ao banco")
            .arg(QDir(pasta).filePath(remessaDoDia(2)))};
    EXPECT_EQ(conferePastaRemessa(conn, pasta), esperado);
    // The check writes as well as reads: the row that was GRAVANDO now has an empty status, so it
    // is no longer looked at as unfinished.
    EXPECT_EQ(valor(QStringLiteral("select status from boletos_log where nome_arquivo='%1'").arg(remessaDoDia(1))), QString());
    // Before the next remittance the same lines reach the window, and that remittance is still made.
    const ResultadoRemessa r = geraRemessas(conn, *fin, {101}, 0, pasta, QStringLiteral("ANA"));
    // Reporting does not resolve anything, so the same two messages come back on the second check,
    // this time through avisos, and the remittance goes on regardless.
    EXPECT_EQ(r.avisos, esperado);
    ASSERT_EQ(r.arquivos.size(), 1);
    // The day's first three names are on disk or in the log: the next free one.
    EXPECT_EQ(QFileInfo(r.arquivos[0].arquivo).fileName(), remessaDoDia(4));
}

// A plain TEST without the fixture, because calculaParcelas() works from its arguments and needs
// no database.
TEST(Desmembramento, Parcelas)
{
    const struct {
        const char* nome;
        const char* total;
        const char* desconto;
        // Number of instalments, percentage of the first one, days to the first and days between
        // the others. The first takes its percentage and the rest is shared equally: 33.34 % of
        // 1000.00 is 333.40, and the remaining 666.60 makes two of 333.30. With 10 % of 100.00 and
        // four instalments it is 10.00 and three times 30.00.
        CondicaoParcelamento condicao;
        QStringList valores;
        QList<int> dias;
    } casos[] = {
        {"tres de mil", "1000.00", "0", {3, Decimal::parse(u"33.34"), 30, 30}, {"333.40", "333.30", "333.30"}, {30, 60, 90}},
        {"tres de cem", "100.00", "0", {3, Decimal::parse(u"33.34"), 30, 30}, {"33.34", "33.33", "33.33"}, {30, 60, 90}},
        {"metade", "300.00", "0", {2, Decimal::parse(u"50"), 30, 30}, {"150.00", "150.00"}, {30, 60}},
        {"uma", "300.00", "20.00", {1, Decimal::parse(u"100"), 10, 0}, {"280.00"}, {10}},
        {"resto na segunda", "100.00", "0", {4, Decimal::parse(u"10"), 0, 15}, {"10.00", "30.00", "30.00", "30.00"}, {0, 15, 30, 45}},
        {"sete", "100.00", "0", {3, Decimal::parse(u"0"), 0, 30}, {"0.00", "50.00", "50.00"}, {0, 30, 60}},
        {"nenhuma", "100.00", "0", {0, Decimal(), 0, 0}, {}, {}},
    };
    const QDate emissao(2027, 1, 1);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The discount comes off before the split, so 300.00 less 20.00 gives a single instalment
        // of 280.00. A count of zero gives an empty list and no error.
        const auto p = calculaParcelas(Decimal::parse(QString::fromLatin1(c.total)), Decimal::parse(QString::fromLatin1(c.desconto)),
                                       emissao, c.condicao, QStringLiteral("DUPLICATA"));
        // Stops the case when the sizes differ, because the loop below indexes valores and dias by
        // the position in p.
        ASSERT_EQ(p.size(), c.valores.size());
        for (int i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].valor, Decimal::parse(c.valores[i]));
            EXPECT_EQ(p[i].vencimento, emissao.addDays(c.dias[i]));
            EXPECT_EQ(p[i].emissao, emissao);
        }
    }
}

TEST_F(Cobranca, DesmembramentoRecusasNaoGravamNada)
{
    sql(QStringLiteral("update contas_receber set boleto=null where id_contas_receber in (101, 102);"
                       "insert into contas_receber (id_contas_receber, id_cliente, codigo_tipo_titulo, titulo, valor, status)"
                       " values (120, 1, 1, 'JA-EXISTE', 10, 'NORMAL')"));
    // Returns a new, valid request for every case, so that each refusal is caused by the one thing
    // its muda changes and nothing carries over.
    const auto base = [] {
        Desmembramento d;
        d.id_cliente = 1;
        d.codigo_tipo_titulo = 1;
        d.localizacao = 1;
        d.operacao_cobranca = 1;
        d.antigos = {101, 102};
        d.numerosAntigos = {QStringLiteral("T101"), QStringLiteral("T102")};
        d.novos = {{QStringLiteral("N1"), QDate(2027, 1, 1), QDate(2027, 2, 1), Decimal::parse(u"150"), {}},
                   {QStringLiteral("N2"), QDate(2027, 1, 1), QDate(2027, 3, 1), Decimal::parse(u"150"), {}}};
        return d;
    };
    const struct {
        const char* nome;
        // A std::function and not a plain function pointer, because one case captures the fixture
        // to change a title in the database.
        std::function<void(Desmembramento&)> muda;
        const char* mensagem;
    } casos[] = {
        {"sem parcelas", [](Desmembramento& d) { d.novos.clear(); }, "Sem agrupamentos encontrados verifique a tela"},
        {"numero vazio", [](Desmembramento& d) { d.novos[1].titulo = QStringLiteral(" "); }, "Preencha o número dos títulos."},
        {"numero repetido", [](Desmembramento& d) { d.novos[1].titulo = QStringLiteral("N1"); }, "Esse título já existe!"},
        {"numero existente", [](Desmembramento& d) { d.novos[1].titulo = QStringLiteral("JA-EXISTE"); }, "Esse título já existe!"},
        {"titulo de outro cliente", [](Desmembramento& d) { d.antigos << 105; d.numerosAntigos << QStringLiteral("T105"); },
         "O título T105 já foi pago ou mudou; nada foi gravado"},
        {"boleto em remessa", [this](Desmembramento&) { sql(QStringLiteral("update contas_receber set boleto='REMESSA' where id_contas_receber=102")); },
         "O título T102 tem boleto ativo no banco; baixe o boleto antes de desmembrar"},
        {"desconto sem liberacao", [](Desmembramento& d) { d.desconto = Decimal::parse(u"5"); }, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Desmembramento d = base();
        c.muda(d);
        // Taken after muda, because the case with the boleto in a remittance updates a row itself.
        // An earlier snapshot would differ for that reason and hide whether salvaDesmembramento()
        // wrote anything.
        const QString antes = titulos();
        QStringList logs;
        // The third argument stands for the release of a discount and here says no. It matters for
        // the last case, which is refused without a message, since the refusal was the user's own
        // choice.
        const auto r = salvaDesmembramento(conn, d, [] { return false; },
                                           [&logs](const QString& t, const QString& x) { logs << t + x; });
        EXPECT_FALSE(r.salvo);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(titulos(), antes);
        EXPECT_TRUE(logs.isEmpty());
        // Takes back the REMESSA status that one case sets on title 102; left in place, it would
        // refuse the cases that follow for the wrong reason.
        sql(QStringLiteral("update contas_receber set boleto=null where id_contas_receber=102"));
    }
}

TEST_F(Cobranca, DesmembramentoTrocaOsTitulosEmUmaTransacao)
{
    // A rejected boleto does not block the split, while one in a remittance does, as the test of
    // the refusals shows.
    sql(QStringLiteral("update contas_receber set boleto='REJEITADO' where id_contas_receber in (101, 102)"));
    Desmembramento d;
    d.id_cliente = 1;
    d.codigo_tipo_titulo = 2;
    d.localizacao = 3;
    d.operacao_cobranca = 4;
    d.desconto = Decimal::parse(u"10");
    d.antigos = {101, 102};
    d.numerosAntigos = {QStringLiteral("T101"), QStringLiteral("T102")};
    // The discount is taken off here and is also kept in d: 300 less 10 is 290, so two halves of
    // 145.00. From 1 January, 30 days lead to 31 January and 60 days to 2 March. The numbers of
    // the new titles are filled in afterwards, because saving refuses an empty one.
    d.novos = calculaParcelas(Decimal::parse(u"300"), d.desconto, QDate(2027, 1, 1), {2, Decimal::parse(u"50"), 30, 30}, {});
    d.novos[0].titulo = QStringLiteral("N1");
    d.novos[1].titulo = QStringLiteral("N2");
    QStringList logs;
    int liberacoes = 0;
    const auto r = salvaDesmembramento(conn, d, [&] { ++liberacoes; return true; },
                                       [&logs](const QString& t, const QString& x) { logs << t + QLatin1Char('|') + x; });
    ASSERT_TRUE(r.salvo) << r.mensagem.toStdString();
    // The release is asked for once for the whole operation, not once for each title or
    // instalment.
    EXPECT_EQ(liberacoes, 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from contas_receber where id_contas_receber in (101, 102)")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("select string_agg(titulo || ':' || valor || ':' || data_vencimento || ':' || codigo_tipo_titulo"
                                   " || ':' || localizacao || ':' || operacao_cobranca || ':' || status || ':' || impresso, ','"
                                   " order by titulo) from contas_receber where titulo like 'N%'")),
              QStringLiteral("N1:145.00:2027-01-31:2:3:4:NORMAL:NAO,N2:145.00:2027-03-02:2:3:4:NORMAL:NAO"));
    EXPECT_EQ(valor(QStringLiteral("select obs from contas_receber where titulo='N1'")),
              QStringLiteral("REFERENTE AO AGRUPAMENTO DOS SEGUINTES TITULOS: T101 T102 "));
    // The order is fixed: the discount first, then the titles created, then the titles removed.
    EXPECT_EQ(logs, (QStringList{QStringLiteral("CONTAS_RECEBER|Desmembramento de títulos com desconto dos títulos: N1 N2 "),
                                 QStringLiteral("CONTAS RECEBER|TITULO N1 GERADO PARA AGRUPAMENTO"),
                                 QStringLiteral("CONTAS RECEBER|TITULO N2 GERADO PARA AGRUPAMENTO"),
                                 QStringLiteral("CONTAS RECEBER|TITULO T101 FOI EXCLUIDO PARA AGRUPAMENTO"),
                                 QStringLiteral("CONTAS RECEBER|TITULO T102 FOI EXCLUIDO PARA AGRUPAMENTO")}));
}

// "VAZIO" empties a boleto the bank does not hold; one sent in a remittance or confirmed by a return is
// set for its write-off instead (the bank could still take its payment).
TEST_F(Cobranca, StatusVazioLimpaOsTitulosEGravaUmLogCada)
{
    QStringList logs;
    const QStringList avisos = alteraStatusBoletos(conn, {101, 103, 104}, QStringLiteral("VAZIO"),
                        [&logs](const QString& t, const QString& d, const QString& m) { logs << t + '|' + d + '|' + m; });
    // Status, number and fee are joined without a separator, so BAIXAR110.00 is BAIXAR, number 11
    // and fee 0.00. Title 103 was GERADO and loses both status and number, shown as two dashes,
    // while the other two keep their numbers because the bank still knows them by these.
    EXPECT_EQ(valor(QStringLiteral("select string_agg(coalesce(boleto, '-') || coalesce(numero_no_banco, '-') || despesa_bancaria, ','"
                                   " order by id_contas_receber) from contas_receber where id_contas_receber in (101, 103, 104)")),
              QStringLiteral("BAIXAR110.00,--0.00,BAIXAR140.00"));
    ASSERT_EQ(logs.size(), 3);
    EXPECT_EQ(logs[0], QStringLiteral("BOLETOS|BOLETO T101 ALTERADO DE REMESSA PARA BAIXAR|Mudança de status de boleto"));
    EXPECT_EQ(logs[1], QStringLiteral("BOLETOS|BOLETO T103 ALTERADO DE GERADO PARA VAZIO|Mudança de status de boleto"));
    // One notice for each of the two boletos that were turned into a write-off; the one that was
    // simply emptied gives none.
    EXPECT_EQ(avisos.size(), 2);
}

// A boleto a remittance account's bank may hold (sent in a file, or confirmed by a return), changed by
// hand and then "Gerar": the change becomes its write-off in the next file, "Gerar" keeps the number
// until the bank's return confirms the write-off (or rejects the registration), and only then draws a new one.
TEST_F(Cobranca, BoletoNoBancoPorRemessaSoDaLugarAOutroDepoisDoRetorno)
{
    struct Caso {
        const char* nome;
        int id;
        int conta;
        const char* antes;         // the boleto's status
        const char* numero;        // its nosso número
        const char* mudanca;       // the hand change
        // Kept as a QString and turned back into Latin-1 when it is used, which restores the same
        // bytes, since it was made from them the same way.
        QString arquivoRetorno;    // the return confirming the end of it at the bank
        const char* depoisDoRetorno;
    };
    const QString trailer = linha400({{1, QStringLiteral("9201")}, {395, QStringLiteral("000009")}});
    const Caso casos[] = {
        {"ACEITO to VAZIO, written off by the return", 104, 3, "ACEITO", "14", "VAZIO",
         QString::fromLatin1(arquivo({cabecalho("041", "BANRISUL", {{27, QStringLiteral("0100")}, {31, QStringLiteral("0876543")}}),
                                      detalhe(QStringLiteral("10"), QStringLiteral("0000000104"), 40000, banrisul("14")), trailer})),
         "BAIXADO"},
        {"REMESSA to GERADO, rejected by the return", 101, 2, "REMESSA", "11", "GERADO",
         QString::fromLatin1(arquivo({cabecalho("748", "SICREDI", {{27, QStringLiteral("45")}}),
                                      detalhe(QStringLiteral("03"), QStringLiteral("0000000101"), 10000, sicredi("11"),
                                              QStringLiteral("09")),
                                      trailer})),
         "REJEITADO"},
    };
    const QString pasta = dir.filePath(QStringLiteral("remessa"));
    // The component takes the time from this function, so the fixed moment of 4 January 2027 keeps
    // the generated boletos independent of the day on which the test runs.
    fin->ZUDaBoleto1.Relogio = [] { return QDateTime(QDate(2027, 1, 4), QTime(9, 0)); };
    // Turns the refusal into a value: an empty string means that the boleto was generated or
    // printed again, otherwise it is the message of the exception.
    const auto gera = [this](int id, int conta) -> QString {
        try {
            geraBoletoTitulo(conn, *fin, id, conta, Decimal(), {});
        } catch (const kiv::finance::boleto::EZUDaBoleto& e) {
            return e.message();
        }
        return {};
    };
    const auto boleto = [this](int id) {
        return valor(QStringLiteral("select boleto || '|' || numero_no_banco from contas_receber where id_contas_receber=%1").arg(id));
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString titulo = QStringLiteral("T%1").arg(c.id);
        const QString nome = QStringLiteral("O boleto nº %1 do título %2").arg(QLatin1String(c.numero), titulo);
        const QString antes = QString::fromLatin1(c.antes) + u'|' + QLatin1String(c.numero);
        // The wording follows how the bank came to know the boleto: ACEITO was confirmed by a
        // return, REMESSA was sent and not answered yet. The following messages are composed from
        // nome and this part.
        const QString noBanco = qstrcmp(c.antes, "ACEITO") == 0 ? QStringLiteral(" (aceito pelo banco)")
                                                                : QStringLiteral(" (enviado ao banco em remessa)");
        // Printed again as it is, never numbered anew; at another account refused, naming it.
        EXPECT_EQ(gera(c.id, c.conta), QString());
        EXPECT_EQ(boleto(c.id), antes);
        EXPECT_EQ(gera(c.id, c.conta == 2 ? 3 : 2),
                  nome + noBanco + QStringLiteral(" pode ser pago no banco: peça a baixa dele em \"Alterar Status\" e gere outro"
                                                  " quando o retorno do banco a confirmar."));
        EXPECT_EQ(boleto(c.id), antes);

        // The hand change is the write-off of the next file.
        const QStringList avisos = alteraStatusBoletos(conn, {c.id}, QString::fromLatin1(c.mudanca), {});
        ASSERT_EQ(avisos.size(), 1);
        EXPECT_TRUE(avisos[0].startsWith(nome + noBanco + QStringLiteral(" pode ser pago no banco: a baixa vai na próxima remessa")))
            << avisos[0].toStdString();
        // Neither VAZIO nor GERADO is stored as asked for. Both become BAIXAR with the old number,
        // because the bank could still take a payment on it.
        EXPECT_EQ(boleto(c.id), QStringLiteral("BAIXAR|") + QLatin1String(c.numero));
        const QString aindaVale = QStringLiteral(" ainda vale no banco: gere outro quando o retorno do banco confirmar a baixa.");
        EXPECT_EQ(gera(c.id, c.conta), nome + QStringLiteral(" (com a baixa pedida para a próxima remessa)") + aindaVale);

        // The title has to be in the list and marked SIM while it is BAIXAR, or the user could not
        // choose it for the remittance that carries the write-off.
        const auto lista = filtraBoletos(conn, FiltroBoletos{false, {}, {}, false, {}, {}, QStringLiteral("TODOS")});
        const auto linha = std::find_if(lista.begin(), lista.end(), [&c](const LinhaBoleto& l) { return l.id_contas_receber == c.id; });
        ASSERT_NE(linha, lista.end());
        EXPECT_EQ(linha->ok, QStringLiteral("SIM"));
        const ResultadoRemessa r = geraRemessas(conn, *fin, {c.id}, 0, pasta, QStringLiteral("ANA"));
        ASSERT_EQ(r.situacao, SituacaoRemessa::Gerada) << r.detalhe.toStdString();
        ASSERT_EQ(r.arquivos.size(), 1);
        QFile f(r.arquivos[0].arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = f.readAll().split('\n');
        ASSERT_GE(linhas.size(), 3);
        // The detail's command: "02", the write-off, of that nosso número.
        EXPECT_EQ(linhas[1].mid(108, 2), QByteArray("02"));
        EXPECT_EQ(boleto(c.id), QStringLiteral("BAIXA ENVIADA|") + QLatin1String(c.numero));
        EXPECT_EQ(gera(c.id, c.conta), nome + QStringLiteral(" (com a baixa enviada ao banco, sem retorno ainda)") + aindaVale);
        // With the write-off at the bank a change by hand is refused with an exception.
        // ADD_FAILURE covers the other outcome, since a call that simply returned would otherwise
        // pass unnoticed.
        try {
            (void)alteraStatusBoletos(conn, {c.id}, QStringLiteral("VAZIO"), {});
            ADD_FAILURE() << "changed by hand while its write-off is at the bank";
        } catch (const kiv::finance::boleto::EZUDaBoleto& e) {
            EXPECT_EQ(e.message(), nome + QStringLiteral(" (com a baixa enviada ao banco, sem retorno ainda): a situação muda pelo"
                                                        " retorno do banco."));
        }

        // The bank's return ends it there: only now a new number.
        const Fixture retorno{c.nome, c.conta, c.arquivoRetorno.toLatin1()};
        (void)processa(retorno, opcoes());
        // The return ends the old boleto but leaves its number on the title. The next gera() call
        // then succeeds and replaces it, which the last two checks show: the status is GERADO and
        // the number is no longer the old one.
        EXPECT_EQ(boleto(c.id), QString::fromLatin1(c.depoisDoRetorno) + u'|' + QLatin1String(c.numero));
        EXPECT_EQ(gera(c.id, c.conta), QString());
        const QString novo = boleto(c.id);
        EXPECT_TRUE(novo.startsWith(QStringLiteral("GERADO|"))) << novo.toStdString();
        EXPECT_NE(novo, QStringLiteral("GERADO|") + QLatin1String(c.numero));
    }
}

// A second workstation: its own connection and collection module.
struct Estacao {
    kiv::platform::db::Connection conn;
    // Declared after conn because it is built on it: members are destroyed in reverse order, so
    // the module goes before the connection it uses.
    std::unique_ptr<kiv::finance::receber::TDMFinanceiro> fin;
    // The process id of this connection on the database server, by which esperaAsDuas() finds the
    // station among the active sessions.
    int pid = 0;
};

// Adds what is needed to make two stations collide on purpose: the test holds a lock through
// admin, both stations run into it, and the wait below makes sure of that before the lock is let
// go. Without this the threads might run one after the other and the test would pass without a
// conflict.
class CobrancaDuasEstacoes : public Cobranca {
protected:
    std::unique_ptr<Estacao> estacao()
    {
        // The station lives on the heap, so its conn keeps the same address when the pointer is
        // returned to the test; fin was built with that connection.
        auto e = std::make_unique<Estacao>();
        kiv::shell::testing::conectaTeste(e->conn, db);
        e->fin = std::make_unique<kiv::finance::receber::TDMFinanceiro>(e->conn, segredos.get());
        e->pid = e->conn.selectValue(QStringLiteral("select pg_backend_pid()")).toInt();
        return e;
    }
    // Until both stations wait on a lock the test holds (within 20 s).
    void esperaAsDuas(const Estacao& a, const Estacao& b)
    {
        const QString espera = QStringLiteral("select count(*) from pg_stat_activity where pid in (%1, %2) and wait_event_type = 'Lock'")
                                   .arg(a.pid)
                                   .arg(b.pid);
        QElapsedTimer prazo;
        prazo.start();
        // Asks the server again and again until both process ids are waiting on a lock. The query
        // runs on admin, which holds the lock and is therefore not blocked by it.
        while (admin->selectValue(espera).toInt() != 2 && prazo.elapsed() < 20000) {
        }
        // A missed meeting is reported but does not end the test, so the caller still gets to
        // release its lock and join its threads.
        EXPECT_LT(prazo.elapsed(), 20000) << "the stations never met at the lock";
    }
    // Here the second part is the remittance's file name and not the nosso número; a null status
    // is shown as VAZIO and a null file name as empty.
    QString boleto(int id)
    {
        return valor(QStringLiteral("select coalesce(boleto, 'VAZIO') || '|' || coalesce(remessa, '') from contas_receber"
                                    " where id_contas_receber=%1")
                         .arg(id));
    }
    QString remessas() { return valor(QStringLiteral("select count(*) from boletos_log where tipo='REMESSA'")); }
};

// Two stations press "Gerar" on the remittance of the same titles at the same moment (a registration and a
// write-off): the titles go in one file, the other station is told whose file took them; a list read before
// another station's file leaves the title out too.
TEST_F(CobrancaDuasEstacoes, OMesmoTituloVaiEmUmaRemessaSo)
{
    const QString pasta = dir.filePath(QStringLiteral("remessa"));
    // Title 103 is still to be registered and 104 now waits for its write-off, so one file
    // contains both kinds and the losing station gets a different message for each.
    sql(QStringLiteral("update contas_receber set boleto='BAIXAR' where id_contas_receber=104"));
    const auto a = estacao();
    const auto b = estacao();
    ResultadoRemessa ra, rb;
    {
        // Both read the titles, then meet at the lock the remittances take.
        admin->execSql(QStringLiteral("select pg_advisory_lock(hashtext('boletos.remessa'))"));
        // An exception that leaves a thread's function ends the whole program, so it is caught
        // here and its text is kept for the failure message below.
        const auto gera = [&](Estacao& e, ResultadoRemessa& r, const QString& usuario) {
            try {
                r = geraRemessas(e.conn, *e.fin, {103, 104}, 0, pasta, usuario);
            } catch (const std::exception& x) {
                r.mensagem = QString::fromUtf8(x.what());
            }
        };
        std::thread ta([&] { gera(*a, ra, QStringLiteral("ANA")); });
        std::thread tb([&] { gera(*b, rb, QStringLiteral("BIA")); });
        esperaAsDuas(*a, *b);
        // Such a lock belongs to the session that took it, so the release has to go through admin
        // too. It also has to come before the joins, because both threads are waiting for it.
        admin->execSql(QStringLiteral("select pg_advisory_unlock(hashtext('boletos.remessa'))"));
        ta.join();
        tb.join();
    }
    // Which station gets the lock first is up to the server, so the winner is worked out from the
    // results. If neither succeeded, the ASSERT on ganhou fails and shows the detail.
    const bool daA = ra.situacao == SituacaoRemessa::Gerada;
    const ResultadoRemessa& ganhou = daA ? ra : rb;
    const ResultadoRemessa& perdeu = daA ? rb : ra;
    ASSERT_EQ(ganhou.situacao, SituacaoRemessa::Gerada) << ganhou.detalhe.toStdString();
    ASSERT_EQ(ganhou.arquivos.size(), 1);
    EXPECT_EQ(ganhou.arquivos[0].titulos, (QList<int>{103, 104}));
    const QString nome = QFileInfo(ganhou.arquivos[0].arquivo).fileName();
    EXPECT_EQ(perdeu.situacao, SituacaoRemessa::NenhumBoleto) << perdeu.mensagem.toStdString();
    EXPECT_EQ(perdeu.avisos,
              (QStringList{QStringLiteral("O título T103 ficou fora desta remessa: já foi incluído na remessa %1 depois de a lista ser lida.").arg(nome),
                           QStringLiteral("O título T104 ficou fora desta remessa: a baixa do boleto nº 14 já foi enviada ao banco"
                                          " na remessa %1.")
                               .arg(nome)}));
    EXPECT_EQ(remessas(), QStringLiteral("1"));
    EXPECT_EQ(boleto(103), QStringLiteral("REMESSA|") + nome);
    EXPECT_EQ(boleto(104), QStringLiteral("BAIXA ENVIADA|") + nome);
    // The losing station did not use up a sequence: one file and a counter at 1.
    EXPECT_EQ(valor(QStringLiteral("select ultima_remessa from boletos_contadores where id_banco=3")), QStringLiteral("1"));

    // A list read before that file, "Gerar" after it: the title stays out; the list read again sends it again.
    sql(QStringLiteral("update contas_receber set boleto='GERADO', remessa=null where id_contas_receber=103"));
    // What the station saw when it read its list: for each title the remittance it was in, here
    // none. geraRemessas() compares this with the current row, and since title 103 has meanwhile
    // got a file name, it is left out.
    const QHash<int, QString> antes{{103, QString()}};
    ASSERT_EQ(geraRemessas(a->conn, *a->fin, {103}, 0, pasta, QStringLiteral("ANA")).situacao, SituacaoRemessa::Gerada);
    const QString primeira = boleto(103).section(u'|', 1);
    const ResultadoRemessa velha = geraRemessas(b->conn, *b->fin, {103}, 0, pasta, QStringLiteral("BIA"), nullptr, &antes);
    EXPECT_EQ(velha.situacao, SituacaoRemessa::NenhumBoleto);
    EXPECT_EQ(velha.avisos, QStringList{QStringLiteral("O título T103 ficou fora desta remessa: já foi incluído na"
                                                       " remessa %1 depois de a lista ser lida.").arg(primeira)});
    // The second file is the one from the first station; the late attempt added no row, and the
    // title still names that file.
    EXPECT_EQ(remessas(), QStringLiteral("2"));
    EXPECT_EQ(boleto(103), QStringLiteral("REMESSA|") + primeira);
}

// Two stations ask the write-off of the same confirmed boleto at once: one "BAIXAR", one log line, the other told;
// a remittance cut off on a full disk leaves it to do, the next sends the write-off once, and a third sends nothing.
TEST_F(CobrancaDuasEstacoes, BaixaPedidaEmDuasEstacoesVaiUmaVez)
{
    const QString pasta = dir.filePath(QStringLiteral("remessa"));
    const auto a = estacao();
    const auto b = estacao();
    // Guards the three lists that both threads write to. The callback locks it while
    // alteraStatusBoletos() is running and the lines after the call lock it again, one after the
    // other, so the plain mutex is not taken twice by one thread.
    std::mutex m;
    QStringList logs, avisos, recusas;
    const auto altera = [&](Estacao& e) {
        try {
            const QStringList r = alteraStatusBoletos(e.conn, {104}, QStringLiteral("VAZIO"),
                                                      [&](const QString&, const QString& d, const QString&) {
                                                          std::lock_guard l(m);
                                                          logs << d;
                                                      });
            std::lock_guard l(m);
            avisos << r;
        } catch (const kiv::finance::boleto::EZUDaBoleto& x) {
            std::lock_guard l(m);
            recusas << x.message();
        }
    };
    {
        // Both read ACEITO, then wait on the title's row the test holds.
        kiv::platform::db::Transaction tx(*admin);
        admin->execSql(QStringLiteral("select 1 from contas_receber where id_contas_receber=104 for update"));
        std::thread ta([&] { altera(*a); });
        std::thread tb([&] { altera(*b); });
        esperaAsDuas(*a, *b);
        // Ends the transaction and with it the row lock. One station then changes the row; the
        // other finds BAIXAR where it had read ACEITO, and it has to refuse instead of writing
        // over it.
        tx.commit();
        ta.join();
        tb.join();
    }
    EXPECT_EQ(logs, QStringList{QStringLiteral("BOLETO T104 ALTERADO DE ACEITO PARA BAIXAR")});
    // One notice and one refusal: each station got an answer, and just one of them made the
    // change.
    EXPECT_EQ(avisos.size(), 1);
    EXPECT_EQ(recusas, QStringList{QStringLiteral("O boleto do título T104 mudou de ACEITO para BAIXAR em outra estação enquanto"
                                                  " era alterado; confira-o e altere de novo se ainda for preciso.")});
    EXPECT_EQ(boleto(104), QStringLiteral("BAIXAR|"));

    {
        const kiv::platform::testing::FullDisk cheio(500);
        EXPECT_EQ(geraRemessas(conn, *fin, {104}, 0, pasta, QStringLiteral("ANA")).situacao, SituacaoRemessa::ErroArquivo);
    }
    // The failed remittance leaves the request as it was, with no file name on the title, so the
    // next remittance picks it up.
    EXPECT_EQ(boleto(104), QStringLiteral("BAIXAR|"));
    EXPECT_EQ(remessas(), QStringLiteral("0"));
    const ResultadoRemessa r = geraRemessas(conn, *fin, {104}, 0, pasta, QStringLiteral("ANA"));
    ASSERT_EQ(r.situacao, SituacaoRemessa::Gerada) << r.detalhe.toStdString();
    // value(0) gives an empty entry when the list is empty, so a missing file shows up as a failed
    // open and not as an access outside the list.
    QFile f(r.arquivos.value(0).arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().split('\n').value(1).mid(108, 2), QByteArray("02"));
    EXPECT_TRUE(boleto(104).startsWith(QStringLiteral("BAIXA ENVIADA|")));
    // The other station's list still shows it "BAIXAR": nothing goes a second time.
    const ResultadoRemessa de_novo = geraRemessas(b->conn, *b->fin, {104}, 0, pasta, QStringLiteral("BIA"));
    EXPECT_EQ(de_novo.situacao, SituacaoRemessa::NenhumBoleto);
    EXPECT_EQ(remessas(), QStringLiteral("1"));
    EXPECT_TRUE(boleto(104).startsWith(QStringLiteral("BAIXA ENVIADA|")));
}

// Careless amounts on a title, for its registration and for its write-off: the remittance stops naming the title
// and the amount before any file, log row, sequence or mark; the largest amount a boleto carries goes.
TEST_F(Cobranca, ValoresDescuidadosParamARemessaAntesDeTudo)
{
    const QString pasta = dir.filePath(QStringLiteral("remessa"));
    const QString corrija = QStringLiteral(" Corrija o título antes de gerar a remessa.");
    const struct {
        const char* valor;
        const char* despesa;
        QString mensagem;
    } casos[] = {
        {"-5.00", "0", QStringLiteral("O título T103 tem o valor de boleto R$ -5,00: um boleto precisa de valor maior que zero.") + corrija},
        {"0", "0", QStringLiteral("O título T103 tem o valor de boleto R$ 0,00: um boleto precisa de valor maior que zero.") + corrija},
        {"100.00", "-100.00", QStringLiteral("O título T103 tem o valor de boleto R$ 0,00: um boleto precisa de valor maior que zero.") + corrija},
        {"100000000.00", "0", QStringLiteral("O título T103 tem o valor de boleto R$ 100.000.000,00, acima do limite de R$ 99.999.999,99"
                                             " de um boleto.") + corrija},
        // Value and fee each within numeric(15,2), their sum beyond it.
        {"9999999999999.99", "1.00", QStringLiteral("O título T103 tem o valor de boleto R$ 10.000.000.000.000,99, acima do limite de"
                                                    " R$ 99.999.999,99 de um boleto.") + corrija},
        {"null", "0", QStringLiteral("O título T103 está sem valor (\"\"): informe o valor do título antes de gerar a remessa.")},
    };
    // A write-off carries the amount as well, so each value is tried for both kinds of record.
    for (const char* situacao : {"GERADO", "BAIXAR"}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(situacao) + " " + c.valor + " + " + c.despesa);
            // Value and fee go into the statement without quotes, so the text null of the last
            // case becomes an SQL null and not a string. The snapshot has to be taken after this
            // update.
            sql(QStringLiteral("update contas_receber set boleto='%1', valor=%2, despesa_bancaria=%3 where id_contas_receber=103")
                    .arg(QLatin1String(situacao), QLatin1String(c.valor), QLatin1String(c.despesa)));
            const QString antes = titulos();
            // Title 101 is in order and belongs to account 2. It is sent along to show that one
            // bad amount stops the files of the other accounts too, and that the amounts are
            // checked before the first file is written.
            const ResultadoRemessa r = geraRemessas(conn, *fin, {101, 103}, 0, pasta, QStringLiteral("ANA"));
            EXPECT_EQ(r.situacao, SituacaoRemessa::ValorRecusado);
            EXPECT_EQ(r.mensagem, c.mensagem);
            EXPECT_EQ(titulos(), antes);
            EXPECT_EQ(valor(QStringLiteral("select count(*) from boletos_log")), QStringLiteral("0"));
            EXPECT_EQ(valor(QStringLiteral("select coalesce(max(ultima_remessa), 0) from boletos_contadores")), QStringLiteral("0"));
            EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList());
        }
    }
    // 99999999.00 + 0.99 is exactly the limit of 99.999.999,99. The limit itself is allowed and
    // holds for the sum, not for the value alone.
    sql(QStringLiteral("update contas_receber set boleto='GERADO', valor=99999999.00, despesa_bancaria=0.99 where id_contas_receber=103"));
    const ResultadoRemessa r = geraRemessas(conn, *fin, {103}, 0, pasta, QStringLiteral("ANA"));
    ASSERT_EQ(r.situacao, SituacaoRemessa::Gerada) << r.mensagem.toStdString() << r.detalhe.toStdString();
    EXPECT_EQ(fin->ZUDaBoleto1.ListadeBoletos().Objects(0).ValorDocumento(), Decimal::parse(u"99999999.99"));
}

} // namespace

// A bank account written without the register's window: each refusal its message and no row; a sound
// account configures its boleto layout.
TEST_F(BaseCobranca, ContaBancariaRecusadaNaoGravaNada)
{
    // Whole rows as text, in the order of their codes, so a new account or a change in whatever
    // column of an existing one would show in the comparison.
    const QString antes = valor(QStringLiteral("select string_agg(b::text, E'\\n' order by codigo) from bancos as b"));
    ContaBancaria base;
    base.banco = QStringLiteral("Banco do Brasil");
    base.codBanco = QStringLiteral("001");
    base.agencia = QStringLiteral("1234");
    base.agenciaDigito = QStringLiteral("3");
    base.conta = QStringLiteral("56789");
    base.contaDigito = QStringLiteral("0");
    base.convenio = QStringLiteral("1234567");
    base.carteira = QStringLiteral("17");
    struct Caso {
        // The lambdas capture nothing, so they fit a plain function pointer. Each one spoils a
        // single field of a copy of base, which is itself valid, as its creation at the end
        // proves.
        void (*muda)(ContaBancaria&);
        const char* erro;
    };
    const Caso casos[] = {
        {[](ContaBancaria& c) { c.banco = QStringLiteral("   "); }, "O campo Banco é obrigatório"},
        {[](ContaBancaria& c) { c.banco = QString(41, u'B'); }, "O campo Banco aceita no máximo 40 caracteres."},
        {[](ContaBancaria& c) { c.codBanco = QStringLiteral("00001"); }, "O campo Cod. Bco. aceita no máximo 4 caracteres."},
        {[](ContaBancaria& c) { c.agencia = QStringLiteral("123456"); }, "O campo Agência aceita no máximo 5 caracteres."},
        {[](ContaBancaria& c) { c.agenciaDigito = QStringLiteral("123"); }, "O campo DV aceita no máximo 2 caracteres."},
        {[](ContaBancaria& c) { c.conta = QString(16, u'9'); }, "O campo Conta aceita no máximo 15 caracteres."},
        {[](ContaBancaria& c) { c.contaDigito = QStringLiteral("123"); }, "O campo DV aceita no máximo 2 caracteres."},
        {[](ContaBancaria& c) { c.carteira = QStringLiteral("123456"); }, "O campo Carteira aceita no máximo 5 caracteres."},
        {[](ContaBancaria& c) { c.tipoBoleto = QStringLiteral("CNAB_600"); }, "Tipo Boleto inválido"},
        {[](ContaBancaria& c) { c.convenio = QStringLiteral("12345678"); },
         "O convênio \"12345678\" do Banco do Brasil tem 8 dígitos; o banco usa convênios de 4 a 7 dígitos."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.erro);
        ContaBancaria conta = base;
        c.muda(conta);
        EXPECT_EQ(criaContaBancaria(conn, conta).erro, QString::fromUtf8(c.erro));
    }
    // The extra fields go by column name, and an unknown one refuses the whole account. The first
    // name is refused with the same message as one that does not exist, so a secret cannot be
    // stored in clear by this route.
    EXPECT_EQ(criaContaBancaria(conn, base, {{QStringLiteral("api_clientsecret"), QStringLiteral("claro")}}).erro,
              QStringLiteral("Campo desconhecido: api_clientsecret"));
    EXPECT_EQ(criaContaBancaria(conn, base, {{QStringLiteral("nao_existe"), 1}}).erro, QStringLiteral("Campo desconhecido: nao_existe"));
    EXPECT_EQ(valor(QStringLiteral("select string_agg(b::text, E'\\n' order by codigo) from bancos as b")), antes);

    // the fixture's accounts took their codes by hand
    (void)valor(QStringLiteral("select setval('bancos_codigo_seq', 3)"));
    const auto nova = criaContaBancaria(conn, base, {{QStringLiteral("multa"), 2}});
    ASSERT_EQ(nova.erro, QString()) << nova.erro.toStdString();
    // The stored row shows what is done on the way: the bank's name is in capitals, the boleto
    // type is CNAB_400 although base sets none, and the extra field arrives as 2.0000.
    EXPECT_EQ(valor(QStringLiteral("select banco || '|' || cod_banco || '|' || agencia || '-' || agencia_digito || '|' || conta || '-'"
                                   " || conta_digito || '|' || carteira || '|' || tipo_boleto || '|' || multa::text from bancos"
                                   " where codigo = %1")
                        .arg(nova.codigo)),
              QStringLiteral("BANCO DO BRASIL|001|1234-3|56789-0|17|CNAB_400|2.0000"));
    // Throws, and so fails the test, if the new account's data did not suit the layout of its
    // bank.
    fin->configura_boleto(nova.codigo);
}
