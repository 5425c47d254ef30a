// A seller, supplier or customer written without its window: the register's checks refuse, by the field's
// caption, and write nothing; a sound record starts with the register's defaults.
#include "registers/partes/NovosCadastros.h"
#include "registers/partes/PartesRegras.h"
#include "registers/partes/tests/PartesTeste.h"
#include "shell/Tdmgeral.h"

#include <gtest/gtest.h>
#include <functional>

namespace kiv::registers::partes::teste {
namespace {

// Drives the creation and document checks of sellers, suppliers and customers against a database
// connection and reads the stored rows back with SQL. The creation tests go in a fixed order:
// refused records first, then a count that must still be zero, then one sound record whose code
// leads to the row to compare. The document tests seed suppliers and compare the ordered list of
// refusals and questions. The counts rely on tables that start empty, so a row inserted earlier in
// a test would break them.
class NovosCadastrosTest : public PartesTeste {};

// A refusal is known by the text in erro, and success by an empty erro together with a codigo that
// finds the row. The zero count has to come before the sound seller is created.
TEST_F(NovosCadastrosTest, VendedorRecusadoNaoGravaNada)
{
    auto& conn = dm->dmgeral->UniConnection1;
    struct Caso {
        Vendedor v;
        // Kept as UTF-8 bytes and turned into a QString by fromUtf8 at the comparison, which the
        // accented letters need.
        const char* erro;
    };
    // Each row breaks one rule. Two spaces count as an empty name, 41 letters pass the limit of 40
    // by one, and the digits 123.456.789 call for the ending 09, so 00 fails. The last row also
    // has a blank CPF yet gets the origin message, so a blank CPF must not be refused ahead of it.
    const Caso casos[] = {
        {{QStringLiteral("  "), {}, {}, QStringLiteral("BALCÃO")}, "O campo Nome é obrigatório"},
        {{QString(41, u'A'), {}, {}, QStringLiteral("BALCÃO")}, "O campo Nome aceita no máximo 40 caracteres."},
        {{QStringLiteral("ANA"), QStringLiteral("123.456.789-00"), {}, QStringLiteral("BALCÃO")}, "Campo CPF inválido"},
        {{QStringLiteral("ANA"), {}, {}, QString()}, "Campo origem inválido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.erro);
        EXPECT_EQ(criaVendedor(conn, c.v).erro, QString::fromUtf8(c.erro));
    }
    // Counted once after the loop, so a single refused seller that left a row behind is enough to
    // fail it.
    EXPECT_EQ(value("select count(*) from vendedores"), QStringLiteral("0"));

    // Typed in mixed case and with masks on purpose, so that the stored row shows what creation
    // normalises.
    const auto novo = criaVendedor(conn, {QStringLiteral("João"), QStringLiteral("529.982.247-25"),
                                          QStringLiteral("(11)3333-4444"), QStringLiteral("BALCÃO")});
    // ASSERT ends the test here on failure, since the query below needs the codigo of a seller
    // that was really written.
    ASSERT_EQ(novo.erro, QString());
    // The columns are joined into one text, and in SQL a null part makes the whole result null, so
    // a missing default fails too. João must come back as JOÃO, and CPF and phone as digits alone.
    // ativo, cad_cliente and the date were not given above, so they show the defaults. The date
    // comparison yields the text true.
    EXPECT_EQ(value(QStringLiteral("select nome || ' ' || cpf || ' ' || trim(telefone) || ' ' || ativo || ' ' || origem"
                                   " || ' ' || cad_cliente || ' ' || (data_cadastro = current_date)"
                                   " from vendedores where codigo = %1").arg(novo.codigo)),
              QStringLiteral("JOÃO 52998224725 1133334444 SIM BALCÃO SIM true"));
}

// Works from one sound supplier and spoils a copy of it for each case, so the expected message can
// only come from that change. The untouched base is then stored to prove that it was sound.
TEST_F(NovosCadastrosTest, FornecedorRecusadoNaoGravaNada)
{
    auto& conn = dm->dmgeral->UniConnection1;
    // tipo is not set here, and the stored row must still say JURIDICA, so the struct or the
    // creation supplies that value. This is also why the CNPJ is the document judged in the cases
    // that leave tipo alone.
    Fornecedor base;
    base.razaoSocial = QStringLiteral("Atacado Central Ltda");
    base.fantasia = QStringLiteral("Atacado Central");
    base.cnpj = QStringLiteral("11.444.777/0001-61");
    base.cep = QStringLiteral("01001-000");
    base.endereco = QStringLiteral("Rua Um");
    base.numero = QStringLiteral("10");
    base.bairro = QStringLiteral("Centro");
    base.cidade = QStringLiteral("São Paulo");
    base.uf = QStringLiteral("SP");
    base.telefone1 = QStringLiteral("(11)3333-4444");
    struct Caso {
        // Receives the copy by reference and edits it in place. A case may change two fields when
        // the rule depends on both, as with tipo and cpf.
        std::function<void(Fornecedor&)> muda;
        const char* erro;
    };
    // A mask with nothing typed, such as _____-___, counts as empty. Switching tipo to FISICA
    // moves the check to the CPF, so 111 is refused although the CNPJ is still valid. The CNPJ
    // ending 62 differs from the valid 61 only in its last check digit, and 1234567 is one
    // character over the limit of 6.
    const Caso casos[] = {
        {[](Fornecedor& f) { f.razaoSocial.clear(); }, "O campo Razão social é obrigatório"},
        {[](Fornecedor& f) { f.cep = QStringLiteral("_____-___"); }, "O campo CEP é obrigatório"},
        {[](Fornecedor& f) { f.telefone1 = QStringLiteral("(__)____-____"); }, "O campo Telefone 1 é obrigatório"},
        {[](Fornecedor& f) { f.tipo = QStringLiteral("OUTRA"); }, "Tipo de fornecedor inválido"},
        {[](Fornecedor& f) { f.cnpj = QStringLiteral("11.444.777/0001-62"); }, "Campo CNPJ inválido"},
        {[](Fornecedor& f) { f.tipo = QStringLiteral("FISICA"); f.cpf = QStringLiteral("111"); }, "Número do CPF inválido"},
        {[](Fornecedor& f) { f.numero = QStringLiteral("1234567"); }, "O campo Número aceita no máximo 6 caracteres."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.erro);
        // A fresh copy for each case keeps one change from leaking into the next.
        Fornecedor f = base;
        c.muda(f);
        EXPECT_EQ(criaFornecedor(conn, f).erro, QString::fromUtf8(c.erro));
    }
    EXPECT_EQ(value("select count(*) from fornecedores"), QStringLiteral("0"));

    const auto novo = criaFornecedor(conn, base);
    ASSERT_EQ(novo.erro, QString());
    // contribuinte and ativo come out as SIM without being given. The CNPJ, held in column cgc,
    // the CEP and the phone lose their punctuation: 01001-000 is stored as 01001000.
    EXPECT_EQ(value(QStringLiteral("select razao_social || '|' || cgc || '|' || cep || '|' || telefone1 || '|' || ativo"
                                   " || '|' || contribuinte || '|' || tipo_fornecedor from fornecedores where codigo = %1")
                        .arg(novo.codigo)),
              QStringLiteral("ATACADO CENTRAL LTDA|11444777000161|01001000|1133334444|SIM|SIM|JURIDICA"));
}

// Follows the supplier test's pattern, but a refusal here must also name the offending column, and
// creation takes extra column values and opens companion rows.
TEST_F(NovosCadastrosTest, ClienteRecusadoNaoGravaNada)
{
    auto& conn = dm->dmgeral->UniConnection1;
    Cliente base;
    base.nome = QStringLiteral("Maria da Silva");
    base.cpf = QStringLiteral("529.982.247-25");
    base.cep = QStringLiteral("01001-000");
    base.endereco = QStringLiteral("Rua das Flores");
    base.numero = QStringLiteral("12");
    base.bairro = QStringLiteral("Centro");
    base.cidade = QStringLiteral("São Paulo");
    base.uf = QStringLiteral("SP");
    base.telefone1 = QStringLiteral("(11)3333-4444");
    base.municipioIbge = QStringLiteral("3550308");
    // Builds the customer's wording for a missing field, which quotes the caption and differs from
    // the supplier's. The caption must match letter for letter, including the space in "Nome/
    // Razão Social".
    const auto vazio = [](const char* rotulo) {
        return QStringLiteral("O preenchimento do campo \"%1\" é obrigatório").arg(QString::fromUtf8(rotulo));
    };
    struct Caso {
        std::function<void(Cliente&)> muda;
        QString erro;
        // Table and column joined by a dot, as returned in r.campo next to the message.
        const char* campo;
    };
    // An empty name and one of 66 letters name the same column but call the field differently in
    // their messages. With tipo JURIDICA the sound CPF no longer counts and the CNPJ is judged,
    // reported under clientes.cgc. The CPF ending 24 misses the valid 25 by one.
    const Caso casos[] = {
        {[](Cliente& c) { c.nome = QStringLiteral("  "); }, vazio("Nome/ Razão Social"), "clientes.nome"},
        {[](Cliente& c) { c.cep = QStringLiteral("_____-___"); }, vazio("Cep"), "clientes.cep"},
        {[](Cliente& c) { c.telefone1 = QStringLiteral("(__)____-____"); }, vazio("Fone 1"), "clientes.telefone1"},
        {[](Cliente& c) { c.cpf = QStringLiteral("529.982.247-24"); }, QStringLiteral("Número do CPF inválido"), "clientes.cpf"},
        {[](Cliente& c) { c.tipo = QStringLiteral("JURIDICA"); c.cnpj = QStringLiteral("11.444.777/0001-62"); },
         QStringLiteral("Número do CNPJ inválido"), "clientes.cgc"},
        {[](Cliente& c) { c.tipo = QStringLiteral("OUTRO"); }, QStringLiteral("Tipo de cliente inválido"), "clientes.tipo_cliente"},
        {[](Cliente& c) { c.nome = QString(66, u'A'); }, QStringLiteral("O campo Nome aceita no máximo 65 caracteres."), "clientes.nome"},
        {[](Cliente& c) { c.numero = QStringLiteral("1234567"); }, QStringLiteral("O campo Número aceita no máximo 6 caracteres."),
         "clientes.numero"},
    };
    for (const Caso& c : casos) {
        // The column is added to the trace because the message alone may not tell which field was
        // being tried.
        SCOPED_TRACE(c.erro.toStdString() + " " + c.campo);
        Cliente cliente = base;
        c.muda(cliente);
        const auto r = criaCliente(conn, cliente);
        EXPECT_EQ(r.erro, c.erro);
        EXPECT_EQ(r.campo, QString::fromLatin1(c.campo));
    }
    EXPECT_EQ(value("select count(*) from clientes"), QStringLiteral("0"));
    // The third argument maps column names to extra values. The base is sound, so the unknown name
    // is the only reason to refuse, and the message repeats it.
    EXPECT_EQ(criaCliente(conn, base, {{QStringLiteral("nao_existe"), 1}}).erro, QStringLiteral("Campo desconhecido: nao_existe"));

    // email is passed through the extra values and must land in the same row as the customer's own
    // fields.
    const auto novo = criaCliente(conn, base, {{QStringLiteral("email"), QStringLiteral("maria@exemplo.com.br")}});
    ASSERT_EQ(novo.erro, QString());
    // trim keeps any padding in cpf, cep and telefone1 out of the comparison. FISICA, both SIM
    // values and today's date were not given by the test, while the municipality code must pass
    // through unchanged.
    EXPECT_EQ(value(QStringLiteral("select nome || '|' || trim(cpf) || '|' || trim(cep) || '|' || cidade || '|' || uf || '|'"
                                   " || codigo_municipio_ibge || '|' || trim(telefone1) || '|' || tipo_cliente || '|' || ativo"
                                   " || '|' || consumidor_final || '|' || email || '|' || (data_cadastro = current_date)"
                                   " from clientes where id_cliente = %1")
                        .arg(novo.codigo)),
              QStringLiteral("MARIA DA SILVA|52998224725|01001000|SÃO PAULO|SP|3550308|1133334444|FISICA|SIM|SIM|"
                             "maria@exemplo.com.br|true"));
    // the rows the register opens beside every customer
    EXPECT_EQ(value(QStringLiteral("select (select count(*) from clientes_cobranca where id_cliente = %1)"
                                   " + (select count(*) from clientes_credito where id_cliente = %1)"
                                   " + (select count(*) from clientes_valor_credito where id_cliente = %1)")
                        .arg(novo.codigo)),
              QStringLiteral("3"));
}

} // namespace
} // namespace kiv::registers::partes::teste

namespace kiv::registers::partes::teste {
namespace {

// Adds nothing to the shared base, but gives these tests a suite name of their own. Each test
// seeds the rows it needs.
class DocumentosFornecedorTest : public PartesTeste {};

// The supplier register's save checks of the documents, in their order: a refusal stops, a question
// lets the user save all the same; another supplier holding the document is found, active or not, but
// never the supplier being changed.
TEST_F(DocumentosFornecedorTest, NaOrdemDoCadastro)
{
    auto& conn = dm->dmgeral->UniConnection1;
    // The documents are stored as bare digits while the cases type them with masks, so a match
    // proves that punctuation is dropped before the search. Supplier 1 is active and supplier 2 is
    // not, which selects between the two wordings of the duplicate question.
    sql("insert into fornecedores (codigo, razao_social, cpf, cgc, ativo) values"
        " (1, 'ATIVO', '52998224725', '11444777000161', 'SIM'), (2, 'INATIVO', '39053344705', '11222333000181', 'NAO')");
    // A CPF of all zeros passes as having none, while an empty one is refused. Two cases type
    // 529.982.247-25: with codigo 0 it belongs to another supplier and raises a question, with
    // codigo 1 it is the supplier's own and raises nothing. A wrong CNPJ hides the wrong
    // registration behind it, but a duplicate CNPJ is only a question, so the registration is
    // still judged and a second question follows.
    const struct {
        const char* caso;
        // Chooses the document to judge: the cases with true leave the CNPJ empty and expect no
        // complaint about it.
        bool fisica;
        const char* cpf;
        const char* cnpj;
        const char* inscricao;
        const char* uf;
        // The supplier being changed, left out of the duplicate search; 0 stands for one not yet
        // stored and excludes neither seeded row.
        int codigo;
        QStringList esperado;   // "texto|campo|R" for a refusal, "texto|campo|?" for a question
    } casos[] = {
        {"no CPF", true, "000.000.000-00", "", "", "SP", 0, {}},
        {"CPF of nobody else", true, "111.444.777-35", "", "", "SP", 0, {}},
        {"wrong CPF", true, "111.444.777-36", "", "", "SP", 0, {QStringLiteral("Número do CPF inválido|cpf|R")}},
        {"empty CPF", true, "", "", "", "SP", 0, {QStringLiteral("Número do CPF inválido|cpf|R")}},
        {"CPF of an active one", true, "529.982.247-25", "", "", "SP", 0,
         {QStringLiteral("CPF já cadastrado em outro fornecedor.|cpf|?")}},
        {"CPF of an inactive one", true, "390.533.447-05", "", "", "SP", 0,
         {QStringLiteral("CPF já cadastrado (fornecedor INATIVO).|cpf|?")}},
        {"its own CPF", true, "529.982.247-25", "", "", "SP", 1, {}},
        {"wrong CNPJ stops before the registration", false, "", "11.444.777/0001-62", "110042490115", "SP", 0,
         {QStringLiteral("Campo CNPJ inválido|cgc|R")}},
        {"CNPJ of another and a wrong registration: two questions", false, "", "11.444.777/0001-61", "110042490115", "SP", 0,
         {QStringLiteral("CNPJ já cadastrado em outro fornecedor.|cgc|?"),
          QStringLiteral("Inscrição estadual inválida para a UF SP.|inscricao|?")}},
        {"no CNPJ, sound registration", false, "", "00.000.000/0000-00", "110.042.490.114", "SP", 0, {}},
        {"registration without a state is not judged", false, "", "", "110042490115", "", 0,
         {QStringLiteral("Campo CNPJ inválido|cgc|R")}},
        {"typed without the accent", false, "", "00000000000000", "NAO CONTRIBUINTE", "SP", 0, {}},
        {"exempt", false, "", "00000000000000", "ISENTO", "", 0, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QStringList vistos;
        for (const AvisoDocumento& a :
             confereDocumentosFornecedor(conn, c.fisica, QString::fromUtf8(c.cpf), QString::fromUtf8(c.cnpj),
                                         QString::fromUtf8(c.inscricao), QString::fromUtf8(c.uf), c.codigo))
            vistos << a.texto + u'|' + a.campo + u'|' + (a.recusa ? u'R' : u'?');
        // List equality covers order and length, so an extra notice fails as much as a missing
        // one, and an empty expectation means complete silence.
        EXPECT_EQ(vistos, c.esperado);
    }
    // leaving the field: the same verdicts on the registration alone
    EXPECT_EQ(saidaInscricaoFornecedor(QStringLiteral("110042490115"), QString()),
              QStringLiteral("Informe a UF (aba Endereço e contato) para validar a inscrição estadual"));
    // The same number as in the check above, now with a state: the answer changes from asking for
    // the UF to judging the digits. The valid number ends in 114, so 115 fails.
    EXPECT_EQ(saidaInscricaoFornecedor(QStringLiteral("110042490115"), QStringLiteral("SP")),
              QStringLiteral("Campo inscrição estadual inválido para a UF SP"));
    // A supplier outside the tax needs no state, and an empty text means there is nothing to tell
    // the user.
    EXPECT_EQ(saidaInscricaoFornecedor(QStringLiteral("NAO CONTRIBUINTE"), QString()), QString());
    // Outer spaces go and the missing accent is put back, which is why the unaccented form is
    // accepted in the cases above.
    EXPECT_EQ(inscricaoDigitada(QStringLiteral(" NAO CONTRIBUINTE ")), QStringLiteral("NÃO CONTRIBUINTE"));
    // The first text names the column to search. One that is not a known column name finds
    // nothing, even with two suppliers in the table.
    EXPECT_FALSE(fornecedorDuplicado(conn, QStringLiteral("cpf or true"), QStringLiteral("x"), 0).existe)
        << "only the register's own columns";
}

// Covers the fourth argument of criaCliente, which maps a companion table to the column values for
// its row. Refusals come first and the zero count after them, as in the other creation tests.
TEST_F(DocumentosFornecedorTest, ClienteComAsLinhasDaJanela)
{
    auto& conn = dm->dmgeral->UniConnection1;
    // The 2 in the text expected at the end is this code; the test passes no status of its own.
    sql("insert into statuscliente (codigo, descricao) values (2, 'NORMAL')");
    // Complete enough to be accepted as it stands, even without a municipality code, so the
    // refusals below can only come from the companion rows.
    Cliente c;
    c.nome = QStringLiteral("Ana Souza");
    c.cpf = QStringLiteral("529.982.247-25");
    c.cep = QStringLiteral("01310-100");
    c.endereco = QStringLiteral("Avenida Paulista");
    c.numero = QStringLiteral("1000");
    c.bairro = QStringLiteral("Bela Vista");
    c.cidade = QStringLiteral("São Paulo");
    c.uf = QStringLiteral("SP");
    c.telefone1 = QStringLiteral("(11)3333-4444");
    // an unknown row or column of the window's rows writes nothing
    EXPECT_EQ(criaCliente(conn, c, {}, {{QStringLiteral("clientes_contatos"), {{QStringLiteral("nome"), QStringLiteral("X")}}}}).erro,
              QStringLiteral("Campo desconhecido: clientes_contatos"));
    // Here the table is a known one and only the column is wrong, so the message names the column
    // rather than the table.
    EXPECT_EQ(criaCliente(conn, c, {}, {{QStringLiteral("clientes_credito"), {{QStringLiteral("nao_existe"), 1}}}}).erro,
              QStringLiteral("Campo desconhecido: nao_existe"));
    // The customer itself was sound in both attempts, so a zero here shows that a bad companion
    // row also keeps the main row from being written.
    EXPECT_EQ(value("select count(*) from clientes"), QStringLiteral("0"));
    // the window's values over the defaults; what it leaves null keeps them
    const auto novo = criaCliente(conn, c, {},
                                  {{QStringLiteral("clientes_credito"),
                                    {{QStringLiteral("sexo"), QStringLiteral("F")}, {QStringLiteral("estado_civil"), QVariant()}}},
                                   {QStringLiteral("clientes_valor_credito"), {{QStringLiteral("num_max_dias"), 30}}}});
    ASSERT_EQ(novo.erro, QString());
    // CASADO is the default that survived the null estado_civil, F and 30 are the values passed,
    // and 2 is the default status. The final 1 is a clientes_cobranca row, opened although no
    // values were given for it. arg replaces both occurrences of %1 with the same code.
    EXPECT_EQ(value(QStringLiteral("select trim(c.estado_civil) || '/' || c.sexo || '/' || v.num_max_dias || '/' || v.status"
                                   " || '/' || (select count(*) from clientes_cobranca where id_cliente = %1)"
                                   " from clientes_credito c join clientes_valor_credito v using (id_cliente)"
                                   " where id_cliente = %1")
                        .arg(novo.codigo)),
              QStringLiteral("CASADO/F/30/2/1"));
}

} // namespace
} // namespace kiv::registers::partes::teste
