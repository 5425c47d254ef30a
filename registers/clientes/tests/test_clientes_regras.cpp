// The customer register's rules without a window: the ordered save chain, the limit-raise dates
// and the field-exit checks.
#include "registers/clientes/ClientesRegras.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

using namespace kiv::registers::clientes;

namespace {

// A natural person that passes every step.
Ficha fichaValida()
{
    // Each test takes its own copy by value, so a case may overwrite fields without affecting the
    // next one. The base must pass the whole chain: a field that failed here would stop the save
    // early and hide the rule a case is after.
    Ficha f;
    // The CPF ends in correct check digits: the first nine digits weighted 10 down to 2 sum to
    // 295, 295 mod 11 is 9 and 11 - 9 gives 2; with that 2 included, weights 11 down to 2 sum to
    // 347, whose remainder 6 gives 5. The personal reference phone holds nothing but its mask,
    // which has to count as empty and is harmless while no reference is named. A limit of zero
    // asks for neither location nor collection operation.
    f.texto = {{QStringLiteral("clientes.tipo_cliente"), QStringLiteral("FISICA")},
               {QStringLiteral("clientes.nome"), QStringLiteral("MARIA DA SILVA")},
               {QStringLiteral("clientes.cep"), QStringLiteral("01310100")},
               {QStringLiteral("clientes.endereco"), QStringLiteral("AV PAULISTA")},
               {QStringLiteral("clientes.numero"), QStringLiteral("1000")},
               {QStringLiteral("clientes.bairro"), QStringLiteral("BELA VISTA")},
               {QStringLiteral("clientes.cidade"), QStringLiteral("SAO PAULO")},
               {QStringLiteral("clientes.uf"), QStringLiteral("SP")},
               {QStringLiteral("clientes.telefone1"), QStringLiteral("1133334444")},
               {QStringLiteral("clientes.cpf"), QStringLiteral("52998224725")},
               {QStringLiteral("clientes.ativo"), QStringLiteral("SIM")},
               {QStringLiteral("credito.telefonep1"), QStringLiteral("(  )    -    ")},
               {QStringLiteral("valor.limite"), QStringLiteral("0")}};
    // The status already stored, as opposed to the edited one in clientes.ativo. With SIM here, a
    // case that writes NAO to the edited field is a real inactivation.
    f.ativoGravado = QStringLiteral("SIM");
    return f;
}

// One row is a set of edits to the valid record plus the answers of the two outside questions. The
// expected stop is a field and a message together, because several fields share the same message
// and the text alone would not show which step refused.
struct CasoCadeia {
    const char* nome;
    std::vector<std::pair<const char*, const char*>> campos; // changes to the valid record
    // Drives the limit callback: true makes it return a warning even though the record itself is
    // valid.
    bool limiteRecusado = false;
    // The answer given when the chain asks for open receivables. It matters only in a case that
    // also sets the status to NAO.
    bool contasAbertas = false;
    const char* campo;    // the field that stops the save; "" when it passes
    const char* mensagem;
};

} // namespace

// Runs the chain once per row and compares the first refusal. Rows with two faults, such as name
// and phone both empty, pin the order of the steps, so moving a step can break a row whose own
// rule has not changed.
TEST(ClientesRegras, CadeiaDeGravacaoParaNoPrimeiroCampoQueFalha)
{
    // The general text used by the employer, spouse and reference fields, which do not name
    // themselves in the message; the fields that do are built by the lambda below.
    const char* kObrig = "O preenchimento deste campo é obrigatório";
    // Returns a bare pointer because the table stores const char*. The static deque owns the
    // strings beyond the call, and its push_back does not move the earlier elements. In a
    // std::vector a reallocation could move the short strings, leaving earlier pointers dangling.
    const auto obrig = [](const char* rotulo) {
        static std::deque<std::string> textos;   // the texts stay where they are
        textos.push_back(std::string("O preenchimento do campo \"") + rotulo + "\" é obrigatório");
        return textos.back().c_str();
    };
    // Blocks are checked once begun: a billing CEP makes the billing UF required, an employer's
    // name makes its CEP required, and a named reference needs a phone. CPF 52998224724 differs
    // from the valid one in its last digit, while eleven zeros mean no document and pass. The
    // malformed limits also lack a location, so their number message must win over the location
    // message. "100.00" with a point is a valid amount, "10,005" has one decimal too many, and
    // 12345678901234 has 14 digits against the 13 allowed.
    const std::vector<CasoCadeia> casos = {
        {"tudo certo", {}, false, false, "", ""},
        {"nome vazio", {{"clientes.nome", "   "}}, false, false, "clientes.nome", obrig("Nome/ Razão Social")},
        {"cep só com a máscara", {{"clientes.cep", "     -   "}}, false, false, "clientes.cep", obrig("Cep")},
        {"nome e fone vazios: o nome primeiro", {{"clientes.nome", ""}, {"clientes.telefone1", ""}}, false, false,
         "clientes.nome", obrig("Nome/ Razão Social")},
        {"fone 1 vazio", {{"clientes.telefone1", ""}}, false, false, "clientes.telefone1", obrig("Fone 1")},
        {"cpf inválido", {{"clientes.cpf", "52998224724"}}, false, false, "clientes.cpf", "Número do CPF inválido"},
        {"cpf vazio", {{"clientes.cpf", ""}}, false, false, "clientes.cpf", "Número do CPF inválido"},
        {"cpf sem documento passa", {{"clientes.cpf", "00000000000"}}, false, false, "", ""},
        {"cnpj inválido", {{"clientes.tipo_cliente", "JURIDICA"}, {"clientes.cgc", "11222333000182"}}, false, false,
         "clientes.cgc", "Número do CNPJ inválido"},
        {"inscrição inválida", {{"clientes.tipo_cliente", "JURIDICA"}, {"clientes.cgc", "11222333000181"},
                                {"clientes.inscricao", "123"}},
         false, false, "clientes.inscricao", "Número da incrição estadual inválido"},
        {"não contribuinte passa", {{"clientes.tipo_cliente", "JURIDICA"}, {"clientes.cgc", "11222333000181"},
                                    {"clientes.inscricao", "NÃO CONTRIBUINTE"}},
         false, false, "", ""},
        {"cobrança com cep e sem UF", {{"cobranca.cep", "01310100"}, {"cobranca.endereco", "RUA A"},
                                       {"cobranca.numero", "1"}, {"cobranca.bairro", "B"}, {"cobranca.cidade", "C"}},
         false, false, "cobranca.uf", obrig("UF de cobrança")},
        {"cobrança sem cep não é vista", {{"cobranca.endereco", ""}}, false, false, "", ""},
        {"só a empresa do empregador", {{"credito.empresa", "ACME"}}, false, false, "credito.cep_empresa", kObrig},
        {"cpf do cônjuge inválido", {{"credito.nome_conjuge", "JOAO"}, {"credito.cpf_conjuge", "11111111112"}}, false,
         false, "credito.cpf_conjuge", "Número do CPF inválido"},
        {"empresa do cônjuge sem cep", {{"credito.empresa_conjuge", "ACME"}}, false, false, "credito.cep_conjuge", kObrig},
        {"referência pessoal sem telefone", {{"credito.referenciap1", "PEDRO"}}, false, false, "credito.telefonep1",
         kObrig},
        {"referência comercial 2 sem telefone", {{"credito.referencia2", "LOJA X"}}, false, false,
         "credito.telefone_r2", kObrig},
        {"limite sem localização", {{"valor.limite", "100.00"}}, false, false, "valor.localizacao",
         "Este cliente precisa ter uma localizção de título"},
        {"limite sem operação", {{"valor.limite", "100.00"}, {"valor.localizacao", "1"}}, false, false,
         "valor.id_operacao_cobranca", "Este cliente precisa ter uma operação de cobrança"},
        {"limite negativo", {{"valor.limite", "-10,00"}}, false, false, "valor.limite",
         "O campo Limite de Crédito não pode ser negativo."},
        {"limite com três casas", {{"valor.limite", "10,005"}}, false, false, "valor.limite",
         "O campo Limite de Crédito aceita no máximo 2 casas decimais."},
        {"limite além da coluna", {{"valor.limite", "12345678901234"}}, false, false, "valor.limite",
         "O campo Limite de Crédito aceita no máximo 13 dígitos antes da vírgula."},
        {"limite com expoente", {{"valor.limite", "1e3"}}, false, false, "valor.limite",
         "O campo Limite de Crédito: \"1e3\" não é um número: use algarismos, a vírgula para os decimais e o ponto "
         "para os milhares."},
        {"limite em letras", {{"valor.limite", "mil"}}, false, false, "valor.limite",
         "O campo Limite de Crédito: \"mil\" não é um número: use algarismos, a vírgula para os decimais e o ponto "
         "para os milhares."},
        {"dias com fração", {{"valor.num_max_dias", "1,5"}}, false, false, "valor.num_max_dias",
         "O campo LiquidaTítulos Abertos em … Dias não aceita casas decimais."},
        {"desconto acima de 100 %", {{"valor.desconto_produto", "150"}}, false, false, "valor.desconto_produto",
         "O campo Desconto Especial de Produtos não pode passar de 100%."},
        {"salário negativo", {{"credito.salario_empresa", "-1"}}, false, false, "credito.salario_empresa",
         "O campo Salário não pode ser negativo."},
        {"zeros passam", {{"valor.limite", "0"}, {"valor.num_max_dias", "0"}, {"valor.desconto_servico", "0"}}, false,
         false, "", ""},
        {"aumento de limite recusado", {}, true, false, "valor.limite", "recusado"},
        {"inativar com contas em aberto", {{"clientes.ativo", "NAO"}}, false, true, "clientes.ativo",
         "Cliente com contas a receber em aberto não pode ser inativado"},
        {"inativar sem contas em aberto", {{"clientes.ativo", "NAO"}}, false, false, "", ""},
    };
    // Everything is rebuilt inside the loop: the record, the flag and the callbacks. Nothing set
    // by one row is left for the next.
    for (const CasoCadeia& c : casos) {
        SCOPED_TRACE(c.nome);
        Ficha f = fichaValida();
        // The subscript replaces a field the valid record has and adds one it lacks, such as
        // credito.empresa, so a row lists only its differences. The texts go through fromUtf8
        // because the table holds accented words like "NÃO CONTRIBUINTE".
        for (const auto& [campo, valor] : c.campos)
            f.texto[QString::fromUtf8(campo)] = QString::fromUtf8(valor);
        // Set by the receivables callback, to tell whether the chain asked at all, which the
        // returned warning alone cannot show.
        bool perguntouContas = false;
        ConsultasGravacao consultas;
        // The limit rule is handed in as a function, so the chain runs here without a database.
        // The warning's parts are title, message and field, in that order, and the chain has to
        // pass them on as they are: the refused row expects "recusado" at valor.limite.
        consultas.regraLimite = [&]() -> std::optional<Aviso> {
            if (c.limiteRecusado)
                return Aviso{QStringLiteral("Alerta"), QStringLiteral("recusado"), QStringLiteral("valor.limite")};
            return std::nullopt;
        };
        // Captures the flag and the row by reference, which holds because both outlive the chain
        // call in the same iteration.
        consultas.contasEmAberto = [&] {
            perguntouContas = true;
            return c.contasAbertas;
        };
        const std::optional<Aviso> a = cadeiaGravacao(f, consultas);
        // An empty field name marks a record that should pass. The streamed text is shown on
        // failure and names the field and message that stopped it; the continue avoids reading a
        // warning that is not there.
        if (*c.campo == 0) {
            EXPECT_FALSE(a.has_value()) << (a ? a->campo.toStdString() + " " + a->mensagem.toStdString() : "");
            continue;
        }
        // ASSERT rather than EXPECT, because the lines below dereference the optional. It leaves
        // the whole test, so the rows after a missing warning are not run.
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->campo, QString::fromUtf8(c.campo));
        EXPECT_EQ(a->mensagem, QString::fromUtf8(c.mensagem));
        // The title is compared for the inactivation refusal alone; in the other rows field and
        // message are enough.
        if (QString::fromUtf8(c.campo) == u"clientes.ativo") {
            EXPECT_EQ(a->titulo, QStringLiteral("Atenção"));
        }
        // Only a change of `ativo` to "NAO" asks for open receivables.
        EXPECT_EQ(perguntouContas, f[QStringLiteral("clientes.ativo")] == u"NAO" && !c.limiteRecusado);
    }
}

// A record is out of date when the last attended sale is more than the term ago and no credit
// history entry falls within the term. Both limits count as within: against 30 June 2026, 90 days
// back is 1 April and still current, while 91 days back is 31 March and out of date.
TEST(ClientesRegras, CadastroDefasadoNosLimitesDoPrazo)
{
    // A fixed day passed in as today keeps the results independent of the clock.
    const QDate hoje(2026, 6, 30);
    struct Caso {
        const char* nome;
        int diasVenda;      // -1: no attended sale
        int diasHistorico;  // -1: no credit history
        int prazo;
        bool defasado;
    };
    // The 120-day sale is past the 90-day term by itself, so in the history rows the history
    // decides: 90 days old rescues the record, 91 does not. With a term of zero or less even a
    // 400-day-old sale is accepted, and without a sale there is nothing to measure from.
    const Caso casos[] = {
        {"venda há 120 dias, sem histórico", 120, -1, 90, true},
        {"venda há exatamente o prazo", 90, -1, 90, false},
        {"venda um dia além do prazo", 91, -1, 90, true},
        {"histórico recente", 120, 30, 90, false},
        {"histórico no limite do prazo", 120, 90, 90, false},
        {"histórico também antigo", 120, 91, 90, true},
        {"prazo zero desliga a regra", 400, -1, 0, false},
        {"prazo negativo desliga a regra", 400, -1, -5, false},
        {"sem venda atendida", -1, -1, 90, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::optional<QDate> venda;
        std::optional<QDate> historico;
        // -1 leaves the optional empty, which is different from a date of today, the meaning of 0
        // days.
        if (c.diasVenda >= 0)
            venda = hoje.addDays(-c.diasVenda);
        if (c.diasHistorico >= 0)
            historico = hoje.addDays(-c.diasHistorico);
        EXPECT_EQ(cadastroDefasado(venda, historico, c.prazo, hoje), c.defasado);
    }
}

TEST(ClientesRegras, SaidaDosCampos)
{
    struct Caso {
        const char* nome;
        std::optional<Aviso> aviso;
        const char* mensagem; // "" when accepted
    };
    // The checks run while this table is built, before any trace is set, and the loop only
    // compares the stored results. The wording differs from the save chain: an invalid CPF reads
    // "Campo CPF inválido" here. The flag of saidaTelefone says whether the phone is required, so
    // an unfinished first phone gets the same text as an empty one, while the second may be empty
    // but not half typed. All-zero documents and an all-zero CEP are accepted, yet 00000001 is
    // outside the CEP ranges.
    const Caso casos[] = {
        {"cpf vazio de pessoa física", saidaCpf(QString(), QStringLiteral("FISICA")), "Campo com preenchimento obrigatório"},
        {"cpf inválido", saidaCpf(QStringLiteral("12345678900"), QStringLiteral("FISICA")), "Campo CPF inválido"},
        {"cpf sem documento", saidaCpf(QStringLiteral("00000000000"), QStringLiteral("FISICA")), ""},
        {"cpf de pessoa jurídica não é julgado", saidaCpf(QStringLiteral("123"), QStringLiteral("JURIDICA")), ""},
        {"cnpj inválido", saidaCnpj(QStringLiteral("11222333000182")), "Campo CNPJ inválido"},
        {"cnpj sem documento", saidaCnpj(QStringLiteral("00000000000000")), ""},
        {"inscrição vazia", saidaInscricao(QString(), QStringLiteral("SP")), "Campo inscrição estadual inválido"},
        {"não contribuinte", saidaInscricao(QStringLiteral("NÃO CONTRIBUINTE"), QStringLiteral("SP")), ""},
        {"cep vazio", saidaCep(QStringLiteral("        ")), "O preenchimento do campo \"Cep\" é obrigatório"},
        {"cep fora das faixas", saidaCep(QStringLiteral("00000001")), "Campo CEP inválido"},
        {"cep de zeros não é julgado", saidaCep(QStringLiteral("00000000")), ""},
        {"fone 1 vazio", saidaTelefone(QString(), true), "O preenchimento do campo \"Fone 1\" é obrigatório"},
        {"fone 1 incompleto", saidaTelefone(QStringLiteral("113333"), true), "O preenchimento do campo \"Fone 1\" é obrigatório"},
        {"fone 1 fixo", saidaTelefone(QStringLiteral("1133334444"), true), ""},
        {"fone 1 celular", saidaTelefone(QStringLiteral("11933334444"), true), ""},
        {"fone 2 vazio", saidaTelefone(QString(), false), ""},
        {"fone 2 incompleto", saidaTelefone(QStringLiteral("(11)3333-"), false), "Telefone incompleto: informe o DDD e o número"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (*c.mensagem == 0) {
            EXPECT_FALSE(c.aviso.has_value());
        } else {
            // Stops before the dereference below when an expected warning is missing.
            ASSERT_TRUE(c.aviso.has_value());
            EXPECT_EQ(c.aviso->mensagem, QString::fromUtf8(c.mensagem));
        }
    }
}

TEST(ClientesRegras, PesquisaDaGradeEDescontos)
{
    // The entry picks the column and the kind of binding. Names and cities get LIKE patterns from
    // the trimmed text, " MAR " becoming "MAR%" or "%MAR%", while a code must be a whole number
    // and is bound as the integer 12. "12A" and "1 or 1=1" are refused with a message instead of
    // being searched.
    const struct {
        const char* coluna;
        const char* texto;
        bool inicia;
        QVariant valor;      // what :texto is bound to
        const char* erro;
    } casos[] = {
        {"NOME", " MAR ", true, QStringLiteral("MAR%"), ""},
        {"NOME", "MAR", false, QStringLiteral("%MAR%"), ""},
        {"CIDADE", "SAO", true, QStringLiteral("%SAO%"), ""},   // only the name matches from the start
        {"CODIGO", "12", false, 12, ""},
        {"CODIGO", "12A", false, QVariant(), "Apenas números nesse tipo de Pesquisa"},
        {"CODIGO", "1 or 1=1", false, QVariant(), "Apenas números nesse tipo de Pesquisa"},
        {"NOME' or '1", "X", false, QStringLiteral("%X%"), ""},   // an unknown entry searches the name
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        const ConsultaClientes r = consultaClientes(QString::fromUtf8(c.coluna), QString::fromUtf8(c.texto), c.inicia, true);
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro));
        // A refused search has no bound value worth comparing; the empty QVariant in those rows is
        // a filler.
        if (!r.erro.isEmpty())
            continue;
        EXPECT_EQ(r.texto, c.valor);
        // The last argument was true, which binds NAO and so lists inactive customers. The check
        // after the loop passes false and expects SIM.
        EXPECT_EQ(r.ativo, QStringLiteral("NAO"));
        // Takes the entry's first four characters and adds a quote: for "NOME' or '1" that is
        // "NOME'", which would appear in the statement if the entry were pasted into it.
        EXPECT_FALSE(r.sql.contains(QString::fromUtf8(c.coluna).left(4) + u'\'')) << "the entry never reaches the statement";
    }
    EXPECT_EQ(consultaClientes(QStringLiteral("NOME"), QStringLiteral("A"), true, false).ativo, QStringLiteral("SIM"));

    // A discount is a whole percentage from 0 to 100, both ends included, and empty is accepted. A
    // percent sign after a space is tolerated, and so is a fraction of zero: "10,0" is valid where
    // "10,5" is not.
    const std::pair<const char*, bool> descontos[] = {{"", true},     {"0", true},   {"100", true}, {"10 %", true},
                                                      {"10,0", true}, {"101", false}, {"-1", false}, {"10,5", false},
                                                      {"dez", false}};
    for (const auto& [texto, valido] : descontos)
        EXPECT_EQ(descontoInteiroValido(QString::fromUtf8(texto)), valido) << texto;
}

TEST(ClientesRegras, SaidaDoLimiteEEnderecoDeEntrega)
{
    // The three purchase bands that are cleared whenever the customer ends up without a limit.
    const QStringList faixas{QStringLiteral("valor_compra1"), QStringLiteral("valor_compra2"), QStringLiteral("valor_compra3")};
    const struct {
        const char* digitado;
        bool zero;
        bool aPrazo;
        const char* aviso;   // "" none
        QStringList limpa;
    } casos[] = {
        {" ", true, true, "Este campo não pode estar vazio", {}},
        {"500,00", false, false, "Este cliente  não pode ter limite de crédito", faixas},
        {"0", true, false, "", faixas + QStringList{QStringLiteral("localizacao")}},
        {"500,00", false, true, "", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        const SaidaLimite s = saidaLimite(QString::fromUtf8(c.digitado), c.zero, c.aPrazo);
        EXPECT_EQ(s.aviso ? s.aviso->mensagem : QString(), QString::fromUtf8(c.aviso));
        EXPECT_EQ(s.limpa, c.limpa);
    }
    // CEPs compare by digits and the other parts without outer spaces, so "01310-100" with "1000 "
    // matches 01310100 with "1000". A blank third part equals a missing one, but a missing one
    // does not match "AP 1", and an empty list matches nothing.
    const QList<EnderecoEntrega> entregas{{QStringLiteral("01310-100"), QStringLiteral("1000 "), QStringLiteral("AP 1")},
                                          {QStringLiteral("01001000"), QStringLiteral("10"), QString()}};
    EXPECT_TRUE(enderecoJaEntrega(entregas, {QStringLiteral("01310100"), QStringLiteral("1000"), QStringLiteral("AP 1")}));
    EXPECT_TRUE(enderecoJaEntrega(entregas, {QStringLiteral("01001000"), QStringLiteral("10"), QStringLiteral(" ")}));
    EXPECT_FALSE(enderecoJaEntrega(entregas, {QStringLiteral("01310100"), QStringLiteral("1000"), QString()}));
    EXPECT_FALSE(enderecoJaEntrega({}, {QStringLiteral("01310100"), QStringLiteral("1000"), QString()}));
}

// What an NF-e still lacks, shown under the register: a district of two letters ("SÉ") is a district.
TEST(ClientesRegras, FaltasParaNfeAceitamBairroDeDuasLetras)
{
    const struct {
        const char* bairro;
        QStringList faltas;
    } casos[] = {
        {"SÉ", {}},
        {"BELA VISTA", {}},
        {"S", {QStringLiteral("Bairro (ao menos 2 letras)")}},
        {" ", {QStringLiteral("Bairro (ao menos 2 letras)")}},
    };
    for (const auto& c : casos) {
        Ficha f = fichaValida();
        // Decoding as UTF-8 matters: "SÉ" is three bytes but two letters. Read as Latin-1 it would
        // have three characters and no longer test the two-letter limit.
        f.texto[QStringLiteral("clientes.bairro")] = QString::fromUtf8(c.bairro);
        // The valid record has no municipality code. Setting it leaves the district as the one
        // possible gap, so the first two rows can expect an empty list.
        f.texto[QStringLiteral("clientes.codigo_municipio_ibge")] = QStringLiteral("3550308");
        EXPECT_EQ(faltasParaNfe(f), c.faltas) << c.bairro;
    }
}
