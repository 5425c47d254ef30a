// The screen's edits of a manifest and of its registers: absurd input refused with nothing written, a copy that
// another workstation changed, deleted or sent since it was read refused, and the keys taken with their invoice.
#include "invoicing/mdfe/CadastrosMdfe.h"
#include "invoicing/mdfe/ManifestoMdfe.h"
#include "platform/db/Connection.h"
#include "shell/Gravacao.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>

using namespace kiv::invoicing::mdfe;
using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::shell::testing::BancoTeste;

// GoogleTest finds PrintTo through the namespace of its argument, so the overload has to sit where
// QString lives, which these macros open when Qt is built with a namespace. With it a failed
// comparison shows the text in quotes; without it the string would go through the generic printer
// and be hard to read.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// An access key is 43 digits and a modulus 11 check digit, with the document model at digits 21
// and 22, here 55. The weighted sum of the first 43 digits is 287, which leaves 1 when divided by
// 11, and a remainder of 0 or 1 gives check digit 0.
const QString kChave55 = QStringLiteral("43240111222333000181550010000000011000000010");
// Model 65, number 2: the weighted sum is 300, the remainder 3, so the check digit is 11 - 3 = 8.
// The key is well formed, which leaves its model as the reason to refuse it.
const QString kChave65 = QStringLiteral("43240111222333000181650010000000021000000028");

// Each test gets its own BancoTeste and two connections to it: conn plays the window under test,
// outra the other workstation.
class ManifestoMdfeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        b = std::make_unique<BancoTeste>(QStringLiteral("mdfetela"));
        // The rows hang together by id: invoice 1 belongs to order 800, the order to client 5, and
        // the client gives the city that a key brings along. The company's state is in lower case,
        // yet the first test expects RS. Vehicle and driver get no id here; the tests count on the
        // new database handing out 1 to both. The keys in the last insert must stay equal to
        // kChave55 and kChave65.
        b->sql("insert into empresa (razaosocial, cnpj, uf) values ('EMPRESA TESTE LTDA', '11222333000181', 'rs');"
               "insert into mdfe_veiculos (placa, renavan, tara, capkg, capm3, tprod, tpcar, uf)"
               " values ('ABC1D23', '12345678901', 8000, 12000, 90, '01', '02', 'RS');"
               "insert into mdfe_condutores (nome, cpf) values ('JOAO DA SILVA', '52998224725');"
               "insert into clientes (id_cliente, nome, cidade, codigo_municipio_ibge) values (5, 'MARIA', 'São Paulo', '3550308');"
               "insert into pedidos (num_pedido, codigo_cliente) values (800, 5);"
               "insert into nf_saida (id_nf_saida, modelo, num_pedido, pesol, vnf) values (1, '55', 800, 1250.5, 3000.25),"
               " (2, '65', 800, 1, 10);"
               "insert into nf_saida_envios (id_nf_saida, status, chave) values (1, 'AUTORIZADA', '43240111222333000181550010000000011000000010'),"
               " (2, 'AUTORIZADA', '43240111222333000181650010000000021000000028')");
        conn = kiv::shell::testing::conexaoTeste(b->db);
        outra = kiv::shell::testing::conexaoTeste(b->db);
    }

    // Table and column names go in as text because SQL binds parameters for values, not for names;
    // the id is bound. The result stands for the version a window holds from the moment it read
    // the record.
    QString versao(Connection& c, const char* tabela, const char* chave, int id)
    {
        return c.selectValue(QStringLiteral("select %1 from %2 where %3 = :id")
                                 .arg(kiv::shell::versaoRegistro(), QLatin1String(tabela), QLatin1String(chave)),
                             Params {{QStringLiteral("id"), id}})
            .toString();
    }
    QString linhas(const char* sql) { return b->value(sql); }

    // Members are destroyed in reverse order of declaration, so with b first both connections go
    // before the database object they were opened on.
    std::unique_ptr<BancoTeste> b;
    std::unique_ptr<Connection> conn, outra;
};

TEST_F(ManifestoMdfeTest, NewManifestTakesTheCompanysStateAndKeysTheirInvoice)
{
    const int id = novoManifesto(*conn);
    // A null operand makes a whole SQL concatenation null, so the missing vehicle needs the
    // coalesce. RSRS- reads as start RS, end RS, no vehicle.
    EXPECT_EQ(linhas("select ufini || uffim || coalesce(id_mdfe_veiculo::text, '-') from mdfe"), QStringLiteral("RSRS-"));
    ASSERT_TRUE(adicionaChave(*conn, id, kChave55).feito);
    // A key no invoice of ours carries goes in with nothing beside it.
    const QString estranha = QStringLiteral("35240111444777000161550010000004561000004560");
    ASSERT_TRUE(adicionaChave(*conn, id, estranha).feito);
    // The first key leads to invoice 1: the city comes from its client, the weight 1250.5 from
    // pesol, shown with four decimals, and the value 3000.25 from vnf. The four dashes are the
    // nulls of the unknown key; without the coalesces its row would turn null and string_agg would
    // skip it, hiding whether it went in.
    EXPECT_EQ(linhas("select string_agg(coalesce(cod_mun_ibge::text, '-') || ' ' || coalesce(municipio, '-') || ' '"
                     " || coalesce(qcarga::text, '-') || ' ' || coalesce(vcarga::text, '-'), '; ' order by id_mdfe_nfe) from mdfe_nfe"),
              QStringLiteral("3550308 São Paulo 1250.5000 3000.25; - - - -"));
    // The same key may go into another manifest.
    EXPECT_TRUE(adicionaChave(*conn, novoManifesto(*conn), kChave55).feito);
}

TEST_F(ManifestoMdfeTest, AbsurdInputIsRefusedAndWritesNothing)
{
    const int id = novoManifesto(*conn);
    ASSERT_TRUE(adicionaChave(*conn, id, kChave55).feito);
    // Read once, after the first key is in. The refused saves below use it and so does the good
    // save at the end, so the test also expects that neither a refusal nor an added route state
    // makes this version stale.
    const QString versaoLida = versao(*conn, "mdfe", "id_mdfe", id);
    struct Caso {
        const char* nome;
        // Kept as a call and run inside the loop, so the tables can be checked right after each
        // refusal.
        std::function<Resposta()> chamada;
        QString texto;
        // Expected true for a wrong document model and for the manifest's own fields, false for a
        // malformed or repeated key and for a bad route state.
        bool alerta;
    };
    // The cases that use this spoil one argument and keep the other three good, so the expected
    // text can be traced to that argument.
    const auto grava = [&](const char* ini, const char* fim, int veiculo, int condutor) {
        return gravaManifesto(*conn, DadosManifesto {id, versaoLida, veiculo, condutor, QString::fromUtf8(ini), QString::fromUtf8(fim)});
    };
    // Wrong shape and wrong check digit share this text. The key ending in 8 fails because its
    // digit has to be 0. In the swapped key a 1 moves from weight 3 to weight 4: the sum goes from
    // 287 to 288, the remainder from 1 to 2, and the digit would have to be 9 instead of 0.
    const QString invalida = QStringLiteral("Chave inválida");
    // Forty-four zeros satisfy the modulus 11 sum, since 0 calls for digit 0, so refusing them
    // takes a rule beyond the check digit. Forty-four nines fail it: sum 2061, remainder 4, digit
    // 7. The CT-e key has a correct digit (sum 301, remainder 4, digit 7), so it gets past that
    // check and is refused for its model 57. The repeated key is the one added before the table.
    const Caso casos[] = {
        {"empty key", [&] { return adicionaChave(*conn, id, {}); }, invalida, false},
        {"43 digits", [&] { return adicionaChave(*conn, id, kChave55.left(43)); }, invalida, false},
        {"45 digits", [&] { return adicionaChave(*conn, id, kChave55 + QLatin1Char('1')); }, invalida, false},
        {"a letter", [&] { return adicionaChave(*conn, id, kChave55.left(43) + QLatin1Char('A')); }, invalida, false},
        {"negative", [&] { return adicionaChave(*conn, id, QLatin1Char('-') + kChave55.left(43)); }, invalida, false},
        {"exponent", [&] { return adicionaChave(*conn, id, QStringLiteral("1e3")); }, invalida, false},
        {"wrong check digit", [&] { return adicionaChave(*conn, id, kChave55.left(43) + QLatin1Char('8')); }, invalida, false},
        {"two digits swapped", [&] { return adicionaChave(*conn, id, QStringLiteral("43240111222333000181550010000000101000000010")); },
         invalida, false},
        {"44 zeros", [&] { return adicionaChave(*conn, id, QString(44, QLatin1Char('0'))); }, invalida, false},
        {"44 nines", [&] { return adicionaChave(*conn, id, QString(44, QLatin1Char('9'))); }, invalida, false},
        {"CT-e key", [&] { return adicionaChave(*conn, id, QStringLiteral("43240111222333000181570010000000011000000017")); },
         QStringLiteral("Somente notas modelo 55 podem ser adicionadas"), true},
        {"repeated key", [&] { return adicionaChave(*conn, id, kChave55); }, QStringLiteral("Chave já utilizada"), false},
        {"NFC-e key", [&] { return adicionaChave(*conn, id, kChave65); }, QStringLiteral("Somente notas modelo 55 podem ser adicionadas"), true},
        {"empty route state", [&] { return adicionaPercurso(*conn, id, {}); }, QStringLiteral("UF inválida"), false},
        {"route state XX", [&] { return adicionaPercurso(*conn, id, QStringLiteral("XX")); }, QStringLiteral("UF inválida"), false},
        {"route state 1e3", [&] { return adicionaPercurso(*conn, id, QStringLiteral("1e3")); }, QStringLiteral("UF inválida"), false},
        {"start state XX", [&] { return grava("XX", "SP", 1, 1); }, QStringLiteral("UF Ini inválida"), true},
        {"end state empty", [&] { return grava("RS", "", 1, 1); }, QStringLiteral("UF Fim inválida"), true},
        {"end state -1", [&] { return grava("RS", "-1", 1, 1); }, QStringLiteral("UF Fim inválida"), true},
        {"vehicle gone", [&] { return grava("RS", "SP", 99, 1); }, QStringLiteral("Veículo não encontrado"), true},
        {"driver gone", [&] { return grava("RS", "SP", 1, -1); }, QStringLiteral("Condutor não encontrado"), true},
    };
    for (const Caso& c : casos) {
        // Puts the case's name into a failure message; the checks are EXPECT, so one failing case
        // does not stop the others.
        SCOPED_TRACE(c.nome);
        const Resposta r = c.chamada();
        EXPECT_FALSE(r.feito);
        EXPECT_EQ(r.texto, c.texto);
        EXPECT_EQ(r.alerta, c.alerta);
        // The one key is the one added before the loop; a 2 here would mean that a refused key got
        // in.
        EXPECT_EQ(linhas("select count(*) from mdfe_nfe"), QStringLiteral("1"));
        EXPECT_EQ(linhas("select count(*) from mdfe_percurso"), QStringLiteral("0"));
        EXPECT_EQ(linhas("select ufini || uffim || coalesce(id_mdfe_veiculo::text, '-') from mdfe"), QStringLiteral("RSRS-"));
    }
    // Lower case is the state all the same.
    EXPECT_TRUE(adicionaPercurso(*conn, id, QStringLiteral(" sc ")).feito);
    EXPECT_TRUE(grava("rs", "sp", 1, 1).feito);
    // Vehicle and driver are both set by now, so no coalesce is needed: RS, SP, vehicle 1, driver
    // 1.
    EXPECT_EQ(linhas("select ufini || uffim || id_mdfe_veiculo || id_mdfe_condutor from mdfe"), QStringLiteral("RSSP11"));
    EXPECT_EQ(linhas("select uf from mdfe_percurso"), QStringLiteral("SC"));
}

TEST_F(ManifestoMdfeTest, AStaleWindowIsRefusedAndWritesNothing)
{
    struct Caso {
        const char* nome;
        // Runs between this window's reading of the version and its own edit, which is what makes
        // the copy stale.
        std::function<void(int id)> naOutra;
        std::function<Resposta(int id, const QString& versao)> nesta;
        QString texto;  // empty: the window's copy is refused as changed
    };
    // The connection is an argument so that both workstations save through the same routine, each
    // with the version it passes.
    const auto grava = [&](Connection& c, int id, const QString& v) {
        return gravaManifesto(c, DadosManifesto {id, v, 1, 1, QStringLiteral("RS"), QStringLiteral("SP")});
    };
    // The first four cases leave the text empty and expect RegistroAlterado; the other five expect
    // an answer, worded differently for editing and for deleting. No key gets into a manifest in
    // this test, so the key 1 that removeChave names does not exist, and the text expected there
    // speaks of the manifest's state.
    const Caso casos[] = {
        {"saved elsewhere", [&](int id) { (void)grava(*outra, id, versao(*outra, "mdfe", "id_mdfe", id)); },
         [&](int id, const QString& v) { return grava(*conn, id, v); }, {}},
        {"deleted elsewhere then saved", [&](int id) { (void)excluiManifesto(*outra, id, {}); },
         [&](int id, const QString& v) { return grava(*conn, id, v); }, {}},
        {"deleted elsewhere then a key added", [&](int id) { (void)excluiManifesto(*outra, id, {}); },
         [&](int id, const QString&) { return adicionaChave(*conn, id, kChave55); }, {}},
        {"saved elsewhere then deleted here", [&](int id) { (void)grava(*outra, id, versao(*outra, "mdfe", "id_mdfe", id)); },
         [&](int id, const QString& v) { return excluiManifesto(*conn, id, v); }, {}},
        // Sent elsewhere: nothing of an authorised manifest changes, whatever the window holds.
        {"authorised elsewhere then a key added",
         [&](int id) { outra->execSql(QStringLiteral("insert into mdfe_envios (id_mdfe, numero, status) values (:id, 5, 'AUTORIZADA')"), Params {{QStringLiteral("id"), id}}); },
         [&](int id, const QString&) { return adicionaChave(*conn, id, kChave55); }, QStringLiteral("Esse MDF-e não é possivel editar")},
        {"authorised elsewhere then a state added",
         [&](int id) { outra->execSql(QStringLiteral("insert into mdfe_autorizacoes_pendentes (id_mdfe, numero, chave) values (:id, 5, 'x')"), Params {{QStringLiteral("id"), id}}); },
         [&](int id, const QString&) { return adicionaPercurso(*conn, id, QStringLiteral("SC")); }, QStringLiteral("Esse MDF-e não é possivel editar")},
        // Sent elsewhere and not answered yet: the authority may hold what went, so it stays as it went.
        {"under way elsewhere then a key removed",
         [&](int id) { outra->execSql(QStringLiteral("insert into mdfe_transmissoes (id_mdfe, operacao, numero, chave) values (:id, 'ENVIO', 5, 'x')"), Params {{QStringLiteral("id"), id}}); },
         [&](int id, const QString&) { return removeChave(*conn, id, 1); }, QStringLiteral("Esse MDF-e não é possivel editar")},
        {"under way elsewhere then deleted",
         [&](int id) { outra->execSql(QStringLiteral("insert into mdfe_transmissoes (id_mdfe, operacao, numero, chave) values (:id, 'ENVIO', 5, 'x')"), Params {{QStringLiteral("id"), id}}); },
         [&](int id, const QString& v) { return excluiManifesto(*conn, id, v); }, QStringLiteral("MDF não pode ser deletado")},
        // (written as the closing writes it, with its event's answer, which the database asks of the login)
        {"closed elsewhere then deleted",
         [&](int id) { b->sql(QStringLiteral("insert into mdfe_envios (id_mdfe, status) values (%1, 'FINALIZADA')").arg(id).toUtf8().constData()); },
         [&](int id, const QString& v) { return excluiManifesto(*conn, id, v); }, QStringLiteral("MDF não pode ser deletado")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = novoManifesto(*conn);
        const QString lida = versao(*conn, "mdfe", "id_mdfe", id);
        c.naOutra(id);
        // Manifests of earlier cases stay in the table, so the check compares with a snapshot
        // instead of fixed counts. It is taken after the other workstation's change, which must
        // survive. In the first case it reads "1 RSSP", then "0" keys and "0" route states: "1
        // RSSP00".
        const QString antes = linhas("select count(*) || ' ' || coalesce(string_agg(ufini || uffim, ','), '') from mdfe")
            + linhas("select count(*) from mdfe_nfe") + linhas("select count(*) from mdfe_percurso");
        if (c.texto.isEmpty()) {
            EXPECT_THROW((void)c.nesta(id, lida), kiv::shell::RegistroAlterado);
        } else {
            const Resposta r = c.nesta(id, lida);
            EXPECT_FALSE(r.feito);
            EXPECT_EQ(r.texto, c.texto);
        }
        EXPECT_EQ(linhas("select count(*) || ' ' || coalesce(string_agg(ufini || uffim, ','), '') from mdfe")
                      + linhas("select count(*) from mdfe_nfe") + linhas("select count(*) from mdfe_percurso"),
                  antes);
    }
}

TEST_F(ManifestoMdfeTest, AStaleRegisterWindowIsRefused)
{
    struct Caso {
        const char* nome;
        const char* naOutra;
    };
    const Caso casos[] = {
        {"changed elsewhere", "update mdfe_veiculos set tara = 9000; update mdfe_condutores set nome = 'JOSE'"},
        {"deleted elsewhere", "delete from mdfe_veiculos; delete from mdfe_condutores"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Deleting rows does not rewind the id sequences, so the rows come back with id 1 written
        // out; the second case would otherwise look for ids that are gone.
        b->sql("delete from mdfe_veiculos; delete from mdfe_condutores;"
               "insert into mdfe_veiculos (id_mdfe_veiculo, placa, renavan, tara, capkg, capm3, tprod, tpcar, uf)"
               " values (1, 'ABC1D23', '12345678901', 8000, 12000, 90, '01', '02', 'RS');"
               "insert into mdfe_condutores (id_mdfe_condutor, nome, cpf) values (1, 'JOAO DA SILVA', '52998224725')");
        // The version has to be read before the other workstation writes, or it would be current.
        // The fields hold values that should pass the register's checks, because a refused field
        // comes back as an answer and not as the exception awaited below.
        Veiculo v {1, versao(*conn, "mdfe_veiculos", "id_mdfe_veiculo", 1), QStringLiteral("ABC1D23"), QStringLiteral("1"),
                   QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("00"), QStringLiteral("00"),
                   QStringLiteral("SP")};
        Condutor d {1, versao(*conn, "mdfe_condutores", "id_mdfe_condutor", 1), QStringLiteral("MARIA"), QStringLiteral("52998224725")};
        outra->execSql(QString::fromUtf8(c.naOutra));
        // After the first case's change this holds the state RS and the name JOSE; a stale save
        // that got through would show SP or MARIA. After the second both tables are empty and the
        // coalesces make it an empty text.
        const QString antes = linhas("select coalesce(string_agg(tara::text || uf, ','), '') from mdfe_veiculos")
            + linhas("select coalesce(string_agg(nome, ','), '') from mdfe_condutores");
        EXPECT_THROW((void)gravaVeiculo(*conn, v), kiv::shell::RegistroAlterado);
        EXPECT_THROW((void)gravaCondutor(*conn, d), kiv::shell::RegistroAlterado);
        EXPECT_EQ(linhas("select coalesce(string_agg(tara::text || uf, ','), '') from mdfe_veiculos")
                      + linhas("select coalesce(string_agg(nome, ','), '') from mdfe_condutores"),
                  antes);
    }
}

} // namespace
