// A seller or supplier written without its window: the register's checks refuse, by the field's
// caption, and write nothing; a sound record starts with the register's defaults.
#include "registers/partes/NovosCadastros.h"
#include "registers/partes/tests/PartesTeste.h"
#include "shell/Tdmgeral.h"

#include <gtest/gtest.h>
#include <functional>

namespace kiv::registers::partes::teste {
namespace {

class NovosCadastrosTest : public PartesTeste {};

TEST_F(NovosCadastrosTest, VendedorRecusadoNaoGravaNada)
{
    auto& conn = dm->dmgeral->UniConnection1;
    struct Caso {
        Vendedor v;
        const char* erro;
    };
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
    EXPECT_EQ(value("select count(*) from vendedores"), QStringLiteral("0"));

    const auto novo = criaVendedor(conn, {QStringLiteral("João"), QStringLiteral("529.982.247-25"),
                                          QStringLiteral("(11)3333-4444"), QStringLiteral("BALCÃO")});
    ASSERT_EQ(novo.erro, QString());
    EXPECT_EQ(value(QStringLiteral("select nome || ' ' || cpf || ' ' || trim(telefone) || ' ' || ativo || ' ' || origem"
                                   " || ' ' || cad_cliente || ' ' || (data_cadastro = current_date)"
                                   " from vendedores where codigo = %1").arg(novo.codigo)),
              QStringLiteral("JOÃO 52998224725 1133334444 SIM BALCÃO SIM true"));
}

TEST_F(NovosCadastrosTest, FornecedorRecusadoNaoGravaNada)
{
    auto& conn = dm->dmgeral->UniConnection1;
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
        std::function<void(Fornecedor&)> muda;
        const char* erro;
    };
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
        Fornecedor f = base;
        c.muda(f);
        EXPECT_EQ(criaFornecedor(conn, f).erro, QString::fromUtf8(c.erro));
    }
    EXPECT_EQ(value("select count(*) from fornecedores"), QStringLiteral("0"));

    const auto novo = criaFornecedor(conn, base);
    ASSERT_EQ(novo.erro, QString());
    EXPECT_EQ(value(QStringLiteral("select razao_social || '|' || cgc || '|' || cep || '|' || telefone1 || '|' || ativo"
                                   " || '|' || contribuinte || '|' || tipo_fornecedor from fornecedores where codigo = %1")
                        .arg(novo.codigo)),
              QStringLiteral("ATACADO CENTRAL LTDA|11444777000161|01001000|1133334444|SIM|SIM|JURIDICA"));
}

} // namespace
} // namespace kiv::registers::partes::teste
