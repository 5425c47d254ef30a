// The service invoice's row: the tax computation, the save's checks (absurd input, stale window, authorised
// notes), the copy of a cancelled note and the RPS numbers across workstations.
#include "invoicing/nfse/ImpostosNfse.h"
#include "invoicing/nfse/NotasServico.h"
#include "invoicing/nfse/NovaNfse.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/schema/DdlParser.h"
#include "platform/schema/SchemaApplier.h"
#include "shell/Gravacao.h"
#include "shell/testing/BancoTeste.h"

#include <QElapsedTimer>
#include <QSet>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>

using namespace kiv::invoicing::nfse;
using kiv::platform::Decimal;
using kiv::platform::db::Connection;
using kiv::shell::testing::BancoTeste;

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// QString itself; the two Qt macros open that namespace even when Qt was built inside a custom
// one. Without it a failed comparison would not show the two strings as quoted, readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Takes the dotted form, "1500.30". The texts of the form in the tests below use the comma, and
// those go to the save unparsed.
Decimal d(const char* t) { return Decimal::parse(QString::fromLatin1(t)); }

// Each amount is total x rate / 100, rounded on its own to two places. For 1500.30: COFINS at 3 %
// is 45.009, so 45.01; PIS at 0.65 % is 9.75195, so 9.75; IRPJ at 1.5 % is 22.5045, so 22.50;
// ISSQN at 2 % is 30.006, so 30.01.
TEST(ImpostoNfse, CadaValorEhTaxaVezesTotalArredondadoComMeiosParaCima)
{
    // The six rates and the six expected amounts follow the same order: csll, cofins, pis, irpj,
    // issqn, inss. They are all plain strings, so two values swapped in a row still compile and
    // only show as a wrong amount.
    struct Caso {
        const char* total;
        const char *csll, *cofins, *pis, *irpj, *issqn, *inss;
        const char *vCsll, *vCofins, *vPis, *vIr, *vIssqn, *vInss;
    };
    // The 0.50 row puts every tax on an exact half cent: 1 % gives 0.005, which becomes 0.01, and
    // 11 % gives 0.055, which becomes 0.06. The zero row checks that a total of nothing gives 0.00
    // whatever the rates are.
    const Caso casos[] = {
        // the profile and total of the screen's own example
        {"1500.30", "1", "3", "0.65", "1.5", "2", "0", "15.00", "45.01", "9.75", "22.50", "30.01", "0.00"},
        // a half cent goes up (1.005 -> 1.01, where the invoices' even rounding would give 1.00)
        {"100.50", "1", "0", "0", "0", "0", "0", "1.01", "0.00", "0.00", "0.00", "0.00", "0.00"},
        {"0.50", "1", "1", "1", "1", "1", "11", "0.01", "0.01", "0.01", "0.01", "0.01", "0.06"},
        {"0", "1", "3", "0.65", "1.5", "2", "11", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.total);
        PerfilTributacao p;
        p.csll = d(c.csll);
        p.cofins = d(c.cofins);
        p.pis = d(c.pis);
        p.irpj = d(c.irpj);
        p.issqn = d(c.issqn);
        p.inss = d(c.inss);
        const ImpostosNota n = calcula_imposto_nfse(p, d(c.total));
        EXPECT_EQ(n.csll, d(c.vCsll));
        EXPECT_EQ(n.cofins, d(c.vCofins));
        EXPECT_EQ(n.pis, d(c.vPis));
        EXPECT_EQ(n.ir, d(c.vIr));
        EXPECT_EQ(n.issqn, d(c.vIssqn));
        EXPECT_EQ(n.inss, d(c.vInss));
        // The result also carries the rates that were used, so that a note keeps them beside its
        // amounts. Two change their names on the way: irpj becomes pir, and issqn becomes
        // aliquota.
        EXPECT_EQ(n.pcsll, p.csll);
        EXPECT_EQ(n.pcofins, p.cofins);
        EXPECT_EQ(n.ppis, p.pis);
        EXPECT_EQ(n.pir, p.irpj);
        EXPECT_EQ(n.aliquota, p.issqn);
        EXPECT_EQ(n.pinss, p.inss);
    }
}

// Fixture for the tests on stored notes. `b` seeds and inspects the tables with plain SQL, while
// `conn` is the connection handed to the code under test, so an expectation read through `b` sees
// what another session would see.
class NotasServico : public ::testing::Test {
protected:
    // The start number 100 makes the first RPS 101, which the numbering tests count from. Profile
    // 1 has the rates of the 1500.30 example above, so the copy test can expect the same amounts.
    void SetUp() override
    {
        b = std::make_unique<BancoTeste>(QStringLiteral("nfse_notas"));
        b->sql("insert into empresa (razaosocial, cnpj, nfse_inicial) values ('OFICINA', '11222333000181', 100);"
               "insert into trib_nfse (id_trib_nfse, nome, irpj, csll, pis, cofins, issqn, inss)"
               " values (1, 'PADRAO', 1.5, 1, 0.65, 3, 2, 0);");
        conn = kiv::shell::testing::conexaoTeste(b->db);
    }

    // A set of fields that saves, written as the form holds it: Brazilian number format
    // ("1.500,30" is stored as 1500.30) and labels instead of codes. Tests replace or add single
    // keys, so if one of these values stops being valid the refusal cases would fail for the wrong
    // field.
    CamposNota validos() const
    {
        return {{QStringLiteral("cliente_nome"), QStringLiteral("JOAO")},
                {QStringLiteral("descricao"), QStringLiteral("TROCA DE OLEO")},
                {QStringLiteral("total_servicos"), QStringLiteral("1.500,30")},
                {QStringLiteral("issqn"), QStringLiteral("30,01")},
                {QStringLiteral("aliquota"), QStringLiteral("2")},
                {QStringLiteral("natureza_operacao"), QStringLiteral("Tributação no município")},
                {QStringLiteral("ref_nbs"), QStringLiteral("115013000")},
                {QStringLiteral("ref_cclasstrib"), QStringLiteral("000001")}};
    }

    int contagem() { return b->value("select count(*) from nf_servico").toInt(); }

    // Members are destroyed in reverse order, so `conn` closes before the test database object
    // goes. Keep `conn` declared after `b`.
    std::unique_ptr<BancoTeste> b;
    std::unique_ptr<Connection> conn;
};

// Each case spoils one field of a valid set and expects a refusal that names that field, with the
// table still empty. The same set saves unspoiled at the end, which shows that the refusals came
// from the replaced value alone.
TEST_F(NotasServico, GravarRecusaEntradaAbsurdaComAMensagemESemGravar)
{
    struct Caso {
        const char* coluna;
        QString texto;
        const char* mensagem;  // a part of the message
    };
    // Some cases depend on the rest of the valid set: deductions of 2000 are a good number by
    // themselves, but exceed the total of 1500.30. Others are texts a general number parser would
    // take, such as "1e3", or have more decimals than the field accepts, such as "10,123" and
    // "0,123456".
    const Caso casos[] = {
        {"ref_nbs", QString(), "Campo NBS obrigatório"},
        {"ref_cclasstrib", QStringLiteral(" "), "Campo Cclasstrib obrigatório"},
        {"total_servicos", QStringLiteral("-10"), "Tot. Serviço"},
        {"total_servicos", QStringLiteral("0"), "Tot. Serviço"},
        {"total_servicos", QStringLiteral("1e3"), "Tot. Serviço"},
        {"total_servicos", QStringLiteral("abc"), "Tot. Serviço"},
        {"total_servicos", QStringLiteral("99999999999999,00"), "Tot. Serviço"},
        {"total_servicos", QStringLiteral("10,123"), "Tot. Serviço"},
        {"issqn", QStringLiteral("-1"), "Val ISSQN"},
        {"deducoes", QStringLiteral("2000"), "Val Deduções"},
        {"aliquota", QStringLiteral("101"), "aliquota"},
        {"ppis", QStringLiteral("0,123456"), "ppis"},
        {"cliente_uf", QStringLiteral("RSX"), "UF"},
        {"natureza_operacao", QStringLiteral("Qualquer"), "Natureza da Operação"},
        {"incentivador", QStringLiteral("TALVEZ"), "Incentivador"},
        {"id_trib_nfse", QStringLiteral("x1"), "Tributação"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " = " + c.texto.toStdString());
        EdicaoNota e;
        e.campos = validos();
        // insert replaces the value of a key that is already there and adds the key otherwise, so
        // the same line serves fields of the valid set (issqn) and fields outside it (deducoes,
        // cliente_uf).
        e.campos.insert(QString::fromLatin1(c.coluna), c.texto);
        try {
            (void)gravaNotaServico(*conn, e);
            ADD_FAILURE() << "gravou";
        } catch (const kiv::shell::GravacaoRecusada& r) {
            // Only the refusal type is caught. A database error that got past the checks would
            // leave the loop as a different exception and fail the test, instead of passing for a
            // refusal.
            EXPECT_TRUE(r.mensagem().contains(QString::fromUtf8(c.mensagem))) << r.mensagem().toStdString();
        }
        // Checked after every case, since a refusal thrown after the insert would still show the
        // right message. It can expect 0 because no earlier case has saved anything.
        EXPECT_EQ(contagem(), 0);
    }
    EdicaoNota e;
    e.campos = validos();
    const int id = gravaNotaServico(*conn, e);
    // Reads the stored row back: the comma texts have become numbers with two decimals, and a new
    // note starts as NAO TRANSMITIDA although the fields gave no status.
    EXPECT_EQ(b->value("select status || ' ' || total_servicos || ' ' || issqn from nf_servico"),
              QStringLiteral("NAO TRANSMITIDA 1500.30 30.01"));
    EXPECT_GT(id, 0);
}

// Optimistic locking: the window keeps the version of the row it read, and a save or delete is
// refused when the row has another version by then or is gone. The second half uses a current
// version, so that the status is the only reason left to refuse.
TEST_F(NotasServico, JanelaVelhaOuNotaFechadaNaoGrava)
{
    // In `outraEstacao`, %1 stands for the id of the note made for the case. `exclusao` selects
    // whether the stale window tries to delete the note or to save it.
    struct Caso {
        const char* nome;
        const char* outraEstacao;  // what another workstation did after the window read the row
        const char* mensagem;
        bool exclusao;
    };
    // In the "autorizada" case both reasons to refuse hold, an old version and a closed status,
    // and the message expected is the one about the other station. So the version has to be judged
    // before the status.
    const Caso casos[] = {
        {"alterada", "update nf_servico set obs = 'OUTRA' where id_nf_servico = %1", "alterado em outra estação", false},
        {"autorizada", "update nf_servico set status = 'AUTORIZADA' where id_nf_servico = %1", "alterado em outra estação", false},
        {"excluída", "delete from nf_servico where id_nf_servico = %1", "alterado em outra estação", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // (the last case's authorised note cleared past the database's guard, as only maintenance can)
        b->sql("set session_replication_role = replica; delete from nf_servico; set session_replication_role = origin");
        // An EdicaoNota with only its fields filled is a new note; the one built further down also
        // has the id and the version read, which makes it an edit of that row.
        EdicaoNota nova;
        nova.campos = validos();
        const int idCaso = gravaNotaServico(*conn, nova);
        // versaoRegistro() gives an SQL expression, selected here from the row just as a window
        // would on opening it. It must be read before the other station's statement runs, or the
        // version would be current and nothing would be refused.
        const QString lida = conn->selectValue(QStringLiteral("select ") + kiv::shell::versaoRegistro() +
                                                   QStringLiteral(" from nf_servico where id_nf_servico = :id"),
                                               {{QStringLiteral("id"), idCaso}})
                                 .toString();
        auto outra = kiv::shell::testing::conexaoTeste(b->db);
        outra->execSql(QString::fromLatin1(c.outraEstacao).arg(idCaso));
        // A picture of the table after the other station's change, compared again after the
        // refusal. string_agg over no rows gives null, so coalesce turns the deleted case into an
        // empty text that compares equal.
        const QString antes = b->value("select coalesce(string_agg(obs || status, ','), '') from nf_servico");
        try {
            // For a deletion the refusal thrown here jumps straight to the catch, and the save
            // below is not reached.
            if (c.exclusao)
                excluiNotaServico(*conn, idCaso, lida);
            EdicaoNota m {idCaso, lida, validos()};
            m.campos.insert(QStringLiteral("obs"), QStringLiteral("MINHA"));
            (void)gravaNotaServico(*conn, m);
            ADD_FAILURE() << "gravou";
        } catch (const kiv::shell::GravacaoRecusada& r) {
            EXPECT_TRUE(r.mensagem().contains(QString::fromUtf8(c.mensagem))) << r.mensagem().toStdString();
        }
        EXPECT_EQ(b->value("select coalesce(string_agg(obs || status, ','), '') from nf_servico"), antes);
    }

    // An authorised note read as such is refused by its status, and is not deleted either.
    b->sql("set session_replication_role = replica; delete from nf_servico; set session_replication_role = origin");
    EdicaoNota nova;
    nova.campos = validos();
    const int idAut = gravaNotaServico(*conn, nova);
    b->sql("update nf_servico set status = 'AUTORIZADA'");
    // Read after the status changed, unlike in the loop above. With a current version the
    // stale-window check lets the note through, and the refusal has to come from the status.
    const QString v = conn->selectValue(QStringLiteral("select ") + kiv::shell::versaoRegistro() +
                                            QStringLiteral(" from nf_servico"))
                          .toString();
    EdicaoNota m {idAut, v, validos()};
    try {
        (void)gravaNotaServico(*conn, m);
        ADD_FAILURE();
    } catch (const kiv::shell::GravacaoRecusada& r) {
        EXPECT_EQ(r.mensagem(), QStringLiteral("Nota autorizada não pode ser modificada"));
    }
    // Deleting an authorised note has a message of its own, different from the one for changing
    // it. The count afterwards shows that the row is still there.
    try {
        excluiNotaServico(*conn, idAut, v);
        ADD_FAILURE();
    } catch (const kiv::shell::GravacaoRecusada& r) {
        EXPECT_EQ(r.mensagem(), QStringLiteral("Essa nota não pode ser excluida"));
    }
    EXPECT_EQ(contagem(), 1);
}

// The copy takes the order, description, total and customer of the cancelled note, starts as NAO
// TRANSMITIDA and has its taxes computed again from the profile passed in.
TEST_F(NotasServico, CopiaDeNotaCanceladaSemNumeroComImpostosDoPerfil)
{
    // The cancelled note stores 99 for csll and ppis, values its profile cannot give. The copy
    // showing 15.00 and 0.6500 proves that they were computed from the profile and not carried
    // over.
    b->sql("insert into nf_servico (id_nf_servico, id_os, descricao, total_servicos, status, rps, numero, chave,"
           " data_emissao, cliente_nome, id_condicao_pagamento, id_trib_nfse, ref_nbs, csll, ppis)"
           " values (5, 9, 'SERVICO', 1500.30, 'CANCELADA', 150, '77', 'CHAVE', '2026-01-02', 'JOAO', 3, 1, '1', 99, 99),"
           " (6, 8, 'SERVICO', 10, 'AUTORIZADA', 151, '78', 'CHAVE2', '2026-01-02', 'JOAO', 3, 1, '1', 0, 0)");
    // Dereferenced without a check because SetUp has inserted profile 1.
    const PerfilTributacao perfil = *lePerfil(*conn, 1);
    try {
        (void)copiaNotaServico(*conn, 6, perfil);
        ADD_FAILURE();
    } catch (const kiv::shell::GravacaoRecusada& r) {
        EXPECT_EQ(r.mensagem(), QStringLiteral("Somente notas canceladas podem ser copiadas"));
    }
    const int nova = copiaNotaServico(*conn, 5, perfil);
    // concat_ws skips nulls, so a column missing from the expected text is null in the copy.
    // Twenty columns are selected and thirteen values expected: rps, numero, chave, data_emissao,
    // id_condicao_pagamento, id_trib_nfse and ref_nbs are the seven left empty. An empty string in
    // one of them would show as an extra "|".
    EXPECT_EQ(b->value(QStringLiteral("select concat_ws('|', id_os, descricao, total_servicos, status, rps, numero, chave,"
                                      " data_emissao, cliente_nome, id_condicao_pagamento, id_trib_nfse, ref_nbs, csll,"
                                      " pcsll, cofins, pis, ppis, ir, issqn, inss)"
                                      " from nf_servico where id_nf_servico = %1")
                           .arg(nova)
                           .toUtf8()
                           .constData()),
              QStringLiteral("9|SERVICO|1500.30|NAO TRANSMITIDA|JOAO|15.00|1.0000|45.01|9.75|0.6500|22.50|30.01|0.00"));
}

// First the look at the next number, which changes nothing, then the two ways of taking one:
// incrementaNumeracaoRps burns a number, and numeroRpsDaNota ties one to a note.
TEST_F(NotasServico, NumerosDeRps)
{
    struct Caso {
        const char* nome;
        const char* linhas;
        int inicial;
        int esperado;
    };
    // The next number is one more than the larger of the start number and the highest RPS stored.
    // With 150 and 90 stored and a start of 100 that is 151; with no note it is 101; with a start
    // of 0 and only an RPS of 0 it is 1.
    const Caso casos[] = {
        {"nenhuma nota depois do início", "", 100, 101},
        {"a maior acima do início", "insert into nf_servico (rps) values (150), (90)", 100, 151},
        {"início zero e só zeros", "insert into nf_servico (rps, descricao) values (0, 'A')", 0, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The two numbering tables are emptied along with the notes, so that a number taken
        // earlier does not carry over into the next case.
        b->sql("delete from nf_servico; delete from numeracao_documentos; delete from nf_servico_numeracao");
        b->sql(QStringLiteral("update empresa set nfse_inicial = %1").arg(c.inicial).toUtf8().constData());
        if (*c.linhas)
            b->sql(c.linhas);
        EXPECT_EQ(proximo_rps(*conn), c.esperado);
        EXPECT_EQ(proximo_rps(*conn), c.esperado) << "a look reserves nothing";
    }

    // "Inc. Num." takes the next number out of use; a note's generation keeps its number until the authority
    // answered for it.
    b->sql("delete from nf_servico; delete from numeracao_documentos; update empresa set nfse_inicial = 100;"
           "insert into nf_servico (id_nf_servico, rps) values (1, 120); insert into nf_servico (id_nf_servico) values (2)");
    // 120 is the highest number stored and is above the start of 100, so 121 is taken. It is kept
    // as a row of nf_servico, described as AJUSTE and dated today, and later numbers therefore
    // count from it.
    EXPECT_EQ(incrementaNumeracaoRps(*conn), 121);
    EXPECT_EQ(b->value("select descricao || ' ' || data_emissao::date from nf_servico where rps = 121"),
              QStringLiteral("AJUSTE ") + b->value("select current_date"));
    // Note 2 has no number yet and gets the one after the adjustment. The second call finds the
    // number tied to the note and returns it again instead of taking 123.
    EXPECT_EQ(numeroRpsDaNota(*conn, 2), 122);
    EXPECT_EQ(numeroRpsDaNota(*conn, 2), 122) << "generated again before sending";
    // Puts the note by hand into the state of one being sent: the status in its own row and the
    // DPS identifier in its numbering row. The next calls must leave both the number and that
    // identifier as they are.
    b->sql("update nf_servico set status = 'EM TRANSMISSAO' where id_nf_servico = 2;"
           "update nf_servico_numeracao set id_dps = 'DPS355030821122233300018100001000000000000122' where id_nf_servico = 2");
    EXPECT_EQ(numeroRpsDaNota(*conn, 2), 122) << "sent with no answer: the authority may hold it, so the same RPS and DPS again";
    EXPECT_EQ(b->value("select id_dps from nf_servico_numeracao where id_nf_servico = 2"),
              QStringLiteral("DPS355030821122233300018100001000000000000122"));
    // Unties the number from the note, so the next call takes a fresh one: 122 stays used and 123
    // follows.
    marcaRpsEnviado(*conn, 2);
    EXPECT_EQ(numeroRpsDaNota(*conn, 2), 123) << "a number the authority refused is not sent again";
}

// Forty notes are numbered from eight threads, and the result must be exactly 101 to 140. Forty
// different values with 101 as the lowest and 140 as the highest leave room for neither a repeat
// nor a gap.
TEST_F(NotasServico, OitoEstacoesTiramNumerosSemRepetir)
{
    b->sql("insert into nf_servico (id_nf_servico) select g from generate_series(1, 40) g");
    std::mutex m;
    QList<int> numeros;
    std::vector<std::thread> estacoes;
    for (int e = 0; e < 8; ++e)
        estacoes.emplace_back([&, e] {
            // Each thread opens its own connection, as a real station does; one database
            // connection cannot run statements from several threads at once.
            auto c = kiv::shell::testing::conexaoTeste(b->db);
            for (int i = 0; i < 5; ++i) {
                // Gives each station five notes of its own: station 0 takes ids 1 to 5 and station
                // 7 takes 36 to 40. No two threads ask for the same note, so an equal number could
                // only come from the numbering itself.
                const int n = numeroRpsDaNota(*c, e * 5 + i + 1);
                // Guards the shared list only. It is locked after the number was obtained, so the
                // database calls of the stations do overlap; locking earlier would put them in a
                // row and the test would prove nothing.
                std::lock_guard l(m);
                numeros << n;
            }
        });
    for (auto& t : estacoes)
        t.join();
    // Fatal on purpose: first() and last() below must not be called on an empty list.
    ASSERT_EQ(numeros.size(), 40);
    EXPECT_EQ(QSet<int>(numeros.begin(), numeros.end()).size(), 40);
    std::sort(numeros.begin(), numeros.end());
    EXPECT_EQ(numeros.first(), 101);
    EXPECT_EQ(numeros.last(), 140);
}

// A database holding two live notes of one order from before the key: the structure update still runs, names
// the order, and makes the key once the shop cancelled one of them. Notes of no order (0) are not repeats.
TEST_F(NotasServico, BancoComDuasNotasVivasDeUmaOsAtualizaEAsLista)
{
    // The test schema already has the unique key, so it must be dropped before the repeated rows
    // can go in. Only order 9 is a real repeat: order 8 has one cancelled note beside the live
    // one, and the other pairs have order 0 or no order at all.
    b->sql("drop index nf_servico_os_viva_unica;"
           "insert into nf_servico (id_nf_servico, id_os, status) values (1, 9, 'NAO TRANSMITIDA'), (2, 9, 'AUTORIZADA'),"
           " (3, 0, 'AUTORIZADA'), (4, 0, 'AUTORIZADA'), (5, 8, 'CANCELADA'), (6, 8, 'AUTORIZADA'), (7, null, null),"
           " (8, null, null)");
    namespace sc = kiv::platform::schema;
    // Reads the real table definitions from the source tree, so KIV_SOURCE_DIR must point to its
    // root when the tests run.
    const sc::SchemaModel estrutura = sc::DdlParser::fromFolder(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema"));
    // Counts the key in PostgreSQL's index catalogue: "0" while it is missing and "1" once it is
    // made.
    const auto chave = [this] {
        return b->value("select count(*) from pg_indexes where indexname = 'nf_servico_os_viva_unica'");
    };
    const sc::ApplyResult antes = sc::SchemaApplier(b->conn).apply(estrutura);
    // A conflict in the data is not a failure of the update: ok() stays true and the key that
    // could not be made is listed in `conflicts`. The assertion after this one is fatal because
    // the lines below index the first entry.
    EXPECT_TRUE(antes.ok());
    ASSERT_EQ(antes.conflicts.size(), 1);
    EXPECT_TRUE(antes.conflicts[0].message.contains(QStringLiteral("nf_servico_os_viva_unica"))) << antes.conflicts[0].message.toStdString();
    EXPECT_TRUE(antes.conflicts[0].message.contains(QStringLiteral("(9) em 2 linhas"))) << antes.conflicts[0].message.toStdString();
    EXPECT_EQ(chave(), QStringLiteral("0"));

    // Leaves note 2 as the only live one of order 9. Applying the same structure again then makes
    // the key, with no other step needed.
    b->sql("update nf_servico set status = 'CANCELADA' where id_nf_servico = 1");
    const sc::ApplyResult depois = sc::SchemaApplier(b->conn).apply(estrutura);
    EXPECT_TRUE(depois.ok());
    EXPECT_TRUE(depois.conflicts.isEmpty());
    EXPECT_EQ(chave(), QStringLiteral("1"));
    // Note 2 is still live, so a second live note of order 9 now breaks the key and the insert
    // throws.
    EXPECT_THROW(b->sql("insert into nf_servico (id_os, status) values (9, 'NAO TRANSMITIDA')"), std::exception);
}

} // namespace

namespace {

// Fixture for the way from an order, a customer or typed data to the fields of a new note, and
// from there to the save.
class NovaNota : public ::testing::Test {
protected:
    void SetUp() override
    {
        b = std::make_unique<BancoTeste>(QStringLiteral("nfse_nova"));
        // The orders cover the branches of the look-up: 10 is closed and not billed, 11 is open,
        // 12 has only a cancelled note and 13 an authorised one. Customer 7 is a person with a tax
        // profile and a message; customer 8 is a company with neither and with no state
        // registration. The services of order 10, 80 and 1250.50, add up to its net total of
        // 1330.50.
        b->sql("insert into empresa (razaosocial, id_municipio_ibge, nfse_reg_esp_trib) values ('OFICINA', 4314902, 'MEI');"
               "insert into trib_nfse (id_trib_nfse, nome, irpj, csll, pis, cofins, issqn, inss)"
               " values (1, 'PADRAO', 1.5, 1, 0.65, 3, 2, 0);"
               "insert into clientes (id_cliente, nome, tipo_cliente, cpf, cgc, cep, endereco, cidade, uf, codigo_municipio_ibge,"
               " id_trib_nfse, id_mensagem_nfse, inscricao, ativo)"
               " values (7, 'MARIA DA SILVA', 'FISICA', '123.456.789-09', '', '90020-000', 'RUA A', 'PORTO ALEGRE', 'RS',"
               " '4314902', 1, 3, 'ISENTO', 'SIM'),"
               " (8, 'EMPRESA X LTDA', 'JURIDICA', '', '11222333000181', '', 'RUA B', 'CANOAS', 'RS', '4304606', null, null, '', 'SIM');"
               "insert into veiculos (id_veiculo, placa, modelo) values (4, 'ABC1D23', 'GOL 1.0');"
               "insert into os (id_os, id_cliente, id_veiculo, situacao, kilometragem, numero_controle, liquido)"
               " values (10, 7, 4, 'FECHADA', 45000, '', 1330.50), (11, 7, 4, 'ABERTA', 0, '', 10),"
               " (12, 8, 4, 'FECHADA', 1, 'SIN-77', 50), (13, 8, 4, 'FECHADA', 1, '', 50);"
               "insert into os_servicos (id_os, descricao, preco) values (10, 'ALINHAMENTO', 80), (10, 'MOTOR', 1250.5);"
               "insert into nf_servico (id_os, status) values (12, 'CANCELADA'), (13, 'AUTORIZADA')");
        conn = kiv::shell::testing::conexaoTeste(b->db);
    }

    std::unique_ptr<BancoTeste> b;
    std::unique_ptr<Connection> conn;
};

TEST_F(NovaNota, OrigensERecusas)
{
    struct Recusa {
        OrigemNota origem;
        const char* os;
        int cliente;
        const char* mensagem;
    };
    // The order number arrives as text, so empty, "1x" and an order that does not exist ("99") are
    // three separate refusals. The messages are compared whole here, not by a part as in the
    // save's test.
    const Recusa recusas[] = {
        {OrigemNota::Os, "", 0, "Selecione uma OS"},
        {OrigemNota::Os, "13", 0, "OS já lançada para geração da NFS-e."},
        {OrigemNota::Os, "11", 0, "Somente OS fechada pode fazer nota"},
        {OrigemNota::Os, "99", 0, "OS não encontrada"},
        {OrigemNota::Os, "1x", 0, "Número de OS inválido"},
        {OrigemNota::Cliente, "", 0, "Selecione um cliente"},
    };
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.mensagem);
        PedidoNovaNota p;
        p.origem = r.origem;
        p.os = QString::fromLatin1(r.os);
        p.idCliente = r.cliente;
        try {
            (void)novaNotaServico(*conn, p);
            ADD_FAILURE();
        } catch (const kiv::shell::GravacaoRecusada& e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(r.mensagem));
        }
    }

    // A closed order: its vehicle, number and services in the description, its customer, its net total, the
    // customer's profile proposed and the taxes computed.
    EXPECT_EQ(perfilDaOs(*conn, QStringLiteral("10")), 1);
    EXPECT_EQ(perfilDaOs(*conn, QString()), 0);
    PedidoNovaNota p;
    p.os = QStringLiteral("10");
    p.idTribNfse = perfilDaOs(*conn, p.os);
    p.idCodigoTribMun = 2;
    const CamposNota c = novaNotaServico(*conn, p);
    // Lines end in CR LF, the last one included. Order 10 has an empty control number, and it
    // leaves no blank line between the order number and the services.
    EXPECT_EQ(c.value(QStringLiteral("descricao")),
              QStringLiteral("GOL 1.0 - Placa: ABC1D23 - KM: 45000\r\nNº OS: 10\r\nALINHAMENTO R$ 80,00\r\nMOTOR R$ 1.250,50\r\n"));
    EXPECT_EQ(c.value(QStringLiteral("id_os")), QStringLiteral("10"));
    EXPECT_EQ(c.value(QStringLiteral("cliente_nome")), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(c.value(QStringLiteral("cliente_identificacao")), QStringLiteral("CPF"));
    EXPECT_EQ(c.value(QStringLiteral("cliente_documento")), QStringLiteral("123.456.789-09"));
    // The customer's "90020-000" loses its hyphen, while the CPF just above keeps its punctuation.
    EXPECT_EQ(c.value(QStringLiteral("cliente_cep")), QStringLiteral("90020000"));
    EXPECT_EQ(c.value(QStringLiteral("cliente_inscricao_estadual")), QStringLiteral("ISENTO"));
    EXPECT_EQ(c.value(QStringLiteral("id_msg_nfse")), QStringLiteral("3"));
    // Unlike the prices in the description, the total has no thousands separator: 1330,50 and not
    // 1.330,50.
    EXPECT_EQ(c.value(QStringLiteral("total_servicos")), QStringLiteral("1330,50"));
    EXPECT_EQ(c.value(QStringLiteral("regime_tributacao")), QStringLiteral("MEI Simples Nacional"));
    EXPECT_EQ(c.value(QStringLiteral("natureza_operacao")), QStringLiteral("Tributação no município"));
    EXPECT_EQ(c.value(QStringLiteral("id_codigo_trib_mun")), QStringLiteral("2"));
    // A half cent that shows the rounding: 39.915 goes up to 39,92. ISSQN at 2 % is exactly 26.61
    // and needs none.
    EXPECT_EQ(c.value(QStringLiteral("cofins")), QStringLiteral("39,92"));   // 3 % of 1330.50 = 39.915
    EXPECT_EQ(c.value(QStringLiteral("issqn")), QStringLiteral("26,61"));
    // The CST and the classification are filled only when `reforma` is set, as the request for
    // order 12 does further down.
    EXPECT_FALSE(c.contains(QStringLiteral("ref_cst")));
    // ... and it saves as a new note once the user gives NBS and classification.
    EdicaoNota e;
    // The proposed fields go to the save unchanged apart from the two added codes, so their text
    // format has to be one that the save can parse: "39,92" comes back from the table as 39.92.
    e.campos = c;
    e.campos.insert(QStringLiteral("ref_nbs"), QStringLiteral("115013000"));
    e.campos.insert(QStringLiteral("ref_cclasstrib"), QStringLiteral("000001"));
    const int id = gravaNotaServico(*conn, e);
    EXPECT_EQ(b->value(QStringLiteral("select concat_ws('|', id_os, status, total_servicos, cofins, id_trib_nfse) from nf_servico"
                                      " where id_nf_servico = %1").arg(id).toUtf8().constData()),
              QStringLiteral("10|NAO TRANSMITIDA|1330.50|39.92|1"));

    // An order with only cancelled notes is billed again; its control number is a line of its own.
    p.os = QStringLiteral("12");
    // The request is used again, so it still holds the profile and the municipal code set for
    // order 10; only the order and this switch change.
    p.reforma = true;
    const CamposNota outra = novaNotaServico(*conn, p);
    EXPECT_TRUE(outra.value(QStringLiteral("descricao")).contains(QStringLiteral("Nº OS: 12\r\nSIN-77\r\n")));
    EXPECT_EQ(outra.value(QStringLiteral("cliente_identificacao")), QStringLiteral("CNPJ"));
    EXPECT_EQ(outra.value(QStringLiteral("cliente_documento")), QStringLiteral("11222333000181"));
    EXPECT_EQ(outra.value(QStringLiteral("ref_cst")), QStringLiteral("000"));
    EXPECT_EQ(outra.value(QStringLiteral("ref_cclasstrib")), QStringLiteral("000001"));

    // A customer: no description or total; a typed customer whose kind does not fit is stored without one.
    PedidoNovaNota porCliente;
    porCliente.origem = OrigemNota::Cliente;
    porCliente.idCliente = 8;
    const CamposNota pc = novaNotaServico(*conn, porCliente);
    EXPECT_EQ(pc.value(QStringLiteral("id_cliente")), QStringLiteral("8"));
    EXPECT_FALSE(pc.contains(QStringLiteral("descricao")));
    // Customer 8 has an empty state registration, and the key is then left out altogether instead
    // of being present with an empty text.
    EXPECT_FALSE(pc.contains(QStringLiteral("cliente_inscricao_estadual")));
    PedidoNovaNota livre;
    livre.origem = OrigemNota::Livre;
    livre.livre = {{QStringLiteral("cliente_nome"), QStringLiteral("AVULSO")},
                   {QStringLiteral("cliente_identificacao"), QStringLiteral("NÃO INFORMADO")}};
    const CamposNota l = novaNotaServico(*conn, livre);
    EXPECT_EQ(l.value(QStringLiteral("cliente_nome")), QStringLiteral("AVULSO"));
    // value() gives an empty string both for a missing key and for an empty one, so this accepts
    // either. What counts is that "NÃO INFORMADO" does not reach the note.
    EXPECT_EQ(l.value(QStringLiteral("cliente_identificacao")), QString());
    EXPECT_FALSE(l.contains(QStringLiteral("id_cliente")));
}

// Runs `acao(i)` for each of `n` stations, each on its own connection: all at once, or one after the other.
// Returns what each was told ("" when it saved).
template <class F>
QStringList estacoes(const QString& banco, int n, bool juntas, F acao)
{
    // The connections are opened before any thread starts, so the time to connect does not spread
    // out the moment at which the stations act.
    std::vector<std::unique_ptr<Connection>> conexoes;
    for (int i = 0; i < n; ++i)
        conexoes.push_back(kiv::shell::testing::conexaoTeste(banco));
    // Has its final size from the start, and each station writes only its own position, so the
    // threads need no lock. A "?" left in the result means that a station never finished.
    QStringList ditos(n, QStringLiteral("?"));
    // Turns a refusal or an error into text. This matters inside the threads, where an exception
    // that escaped would end the whole test program; a database error is told apart from a refusal
    // by its text.
    const auto roda = [&](int i) {
        try {
            acao(*conexoes[size_t(i)], i);
            ditos[i] = QString();
        } catch (const kiv::shell::GravacaoRecusada& r) {
            ditos[i] = r.mensagem();
        } catch (const std::exception& e) {
            ditos[i] = QString::fromUtf8(e.what());
        }
    };
    if (!juntas) {
        for (int i = 0; i < n; ++i)
            roda(i);
        return ditos;
    }
    // Holds each thread until all `n` have arrived and then lets them go together, so the saves
    // really compete. With fewer than `n` arrivals it would wait for ever.
    std::latch largada(n);
    std::vector<std::thread> t;
    for (int i = 0; i < n; ++i)
        t.emplace_back([&, i] {
            largada.arrive_and_wait();
            roda(i);
        });
    // The threads use the latch, the connections and the results by reference, so they must have
    // ended before this function returns.
    for (auto& x : t)
        x.join();
    return ditos;
}

// Windows that each passed the order's look-up ("NFSe Novo") before any pressed "Gravar": one note of the order
// is saved, the others are told what the look-up says and write nothing.
TEST_F(NovaNota, UmaNotaVivaPorOsEntreJanelasEEstacoes)
{
    struct Caso {
        const char* nome;
        int estacoes;
        bool juntas;
    };
    const Caso casos[] = {
        {"duas janelas gravam uma depois da outra", 2, false},
        {"oito estações gravam ao mesmo tempo", 8, true},
    };
    PedidoNovaNota pedido;
    pedido.os = QStringLiteral("10");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears the order's notes, or the look-up for the next case would already refuse it as
        // billed.
        b->sql("delete from nf_servico where id_os = 10");
        // All the windows are filled before the first save. If each were filled just before its
        // own save, the second would be stopped by the look-up and the check made while saving
        // would never be tried.
        std::vector<EdicaoNota> janelas;
        for (int i = 0; i < c.estacoes; ++i) {
            EdicaoNota e;
            e.campos = novaNotaServico(*conn, pedido);
            e.campos.insert(QStringLiteral("ref_nbs"), QStringLiteral("115013000"));
            e.campos.insert(QStringLiteral("ref_cclasstrib"), QStringLiteral("000001"));
            janelas.push_back(e);
        }
        const QStringList ditos = estacoes(b->db, c.estacoes, c.juntas,
                                           [&](Connection& cn, int i) { (void)gravaNotaServico(cn, janelas[size_t(i)]); });
        // An empty text stands for a save that went through, so exactly one station saved. The
        // others, 1 of 2 or 7 of 8, must have the message of the look-up; a raw database error
        // would break the second count.
        EXPECT_EQ(ditos.count(QString()), 1) << ditos.join(u'|').toStdString();
        EXPECT_EQ(ditos.count(kOsJaLancada), c.estacoes - 1) << ditos.join(u'|').toStdString();
        EXPECT_EQ(b->value("select count(*) from nf_servico where id_os = 10"), QStringLiteral("1"));
    }

    // Its note cancelled, the order is billed again.
    b->sql("update nf_servico set status = 'CANCELADA' where id_os = 10");
    EdicaoNota e;
    e.campos = novaNotaServico(*conn, pedido);
    e.campos.insert(QStringLiteral("ref_nbs"), QStringLiteral("115013000"));
    e.campos.insert(QStringLiteral("ref_cclasstrib"), QStringLiteral("000001"));
    EXPECT_GT(gravaNotaServico(*conn, e), 0);
    EXPECT_EQ(b->value("select count(*) from nf_servico where id_os = 10 and status <> 'CANCELADA'"), QStringLiteral("1"));
}

// "Copia" of a cancelled note: one live copy per order however many stations press it, none while the order
// holds a live note already.
TEST_F(NovaNota, CopiaDeNotaCanceladaUmaVezPorOs)
{
    // The ids are given by hand, which does not move the sequence. setval puts it at 23, so the
    // copies start at 24: they do not collide with these rows, and "greater than 23" picks out
    // just the copies.
    b->sql("insert into nf_servico (id_nf_servico, id_os, descricao, total_servicos, status) values"
           " (20, 10, 'SERVICO', 100, 'CANCELADA'), (21, 13, 'SERVICO', 50, 'CANCELADA'), (22, 0, 'AVULSA', 5, 'CANCELADA'),"
           " (23, 0, 'AVULSA', 5, 'AUTORIZADA'); select setval('nf_servico_id_nf_servico_seq', 23)");
    const PerfilTributacao perfil = *lePerfil(*conn, 1);
    struct Caso {
        const char* nome;
        int nota;
        int os;
        int estacoes;
        bool juntas;
        int copias;
    };
    // `copias` is how many stations succeed; the rest must be told that the order is already
    // billed. Order 13 has its authorised note from SetUp, so even a single copy is refused. Note
    // 22 has order 0, which is no order, and both of its copies are made although an authorised
    // note with order 0 exists.
    const Caso casos[] = {
        {"duas cópias, uma depois da outra", 20, 10, 2, false, 1},
        {"oito estações copiam ao mesmo tempo", 20, 10, 8, true, 1},
        {"a OS já tem nota autorizada", 21, 13, 1, false, 0},
        {"nota sem OS", 22, 0, 2, false, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes the copies of the case before and keeps the four source notes.
        b->sql("delete from nf_servico where id_nf_servico > 23");
        const QStringList ditos =
            estacoes(b->db, c.estacoes, c.juntas, [&](Connection& cn, int) { (void)copiaNotaServico(cn, c.nota, perfil); });
        EXPECT_EQ(ditos.count(QString()), c.copias) << ditos.join(u'|').toStdString();
        EXPECT_EQ(ditos.count(kOsJaLancada), c.estacoes - c.copias) << ditos.join(u'|').toStdString();
        EXPECT_EQ(b->value("select count(*) from nf_servico where id_nf_servico > 23").toInt(), c.copias);
    }
}

// A note of an order with no row to lock (a number typed on a free note) saved while another station's note of
// that order is being written: the database's key refuses it, with the look-up's message.
TEST_F(NovaNota, ChaveDaOsRecusaComAMensagemDaConsulta)
{
    auto outra = kiv::shell::testing::conexaoTeste(b->db);
    // Asked before the thread starts, because from then on `conn` is busy in it. The id lets `b`
    // watch that session from outside.
    const int pid = conn->selectValue(QStringLiteral("select pg_backend_pid()")).toInt();
    EdicaoNota e;
    e.campos = {{QStringLiteral("id_os"), QStringLiteral("99")},
                {QStringLiteral("ref_nbs"), QStringLiteral("115013000")},
                {QStringLiteral("ref_cclasstrib"), QStringLiteral("000001")}};
    // Written by the thread and read only after join(), so it needs no lock. If it still holds
    // "?", the save ended in neither of the two expected ways.
    QString dito = QStringLiteral("?");
    {
        // The insert stays uncommitted, so the look-up of the other session cannot see it and lets
        // the save go on. The save's own insert then meets the same key value and PostgreSQL makes
        // it wait until this transaction ends.
        kiv::platform::db::Transaction tx(*outra);
        outra->execSql(QStringLiteral("insert into nf_servico (id_os, status) values (99, 'NAO TRANSMITIDA')"));
        std::thread estacao([&] {
            try {
                (void)gravaNotaServico(*conn, e);
                dito = QStringLiteral("gravou");
            } catch (const kiv::shell::GravacaoRecusada& r) {
                dito = r.mensagem();
            }
        });
        // The station waits on the other's note, past its own look-up, before that note is committed.
        const QByteArray espera = QStringLiteral("select count(*) from pg_stat_activity where pid = %1 and wait_event_type = 'Lock'")
                                      .arg(pid)
                                      .toUtf8();
        QElapsedTimer prazo;
        prazo.start();
        // Polls until PostgreSQL reports the session as waiting on a lock, which shows that it is
        // past its look-up. After 20 seconds the test goes on regardless, so a save that never
        // blocks cannot hang it.
        while (b->value(espera.constData()) != QLatin1String("1") && prazo.elapsed() < 20000) {
        }
        // Commit comes before join(): the thread is waiting for this transaction, and joining
        // first would leave the two waiting for each other. Once it is committed the waiting
        // insert fails as a duplicate, and the save reports that as kOsJaLancada.
        tx.commit();
        estacao.join();
    }
    EXPECT_EQ(dito, kOsJaLancada);
    // The one row is that of the other station; the refused save left nothing behind.
    EXPECT_EQ(b->value("select count(*) from nf_servico where id_os = 99"), QStringLiteral("1"));
}

} // namespace
