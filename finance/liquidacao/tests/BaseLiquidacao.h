// A small shop for the settlement tests: user 1 with every right, one customer, modalities of every
// kind, an open cash register, charges, three open titles and vouchers in each state.
#pragma once

#include "finance/liquidacao/Liquidacao.h"
#include "sales/caixa/GravadorCaixa.h"
#include "shell/MenuPrincipal.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"

#include <gtest/gtest.h>

namespace kiv::finance::liquidacao::testing {

// fromUtf8 keeps the accents of the source literals, so they compare equal to messages such as
// "Vale não encontrado".
inline QString s(const char* t) { return QString::fromUtf8(t); }
// The amount goes from text to Decimal without passing through a double, so 0.05 or 70.01 is
// compared as the exact value written.
inline platform::Decimal d(const char* t) { return platform::Decimal::parse(QString::fromLatin1(t)); }

// gtest builds a new fixture object for each test and runs SetUp on it, so lists and counters kept
// by a derived fixture start empty in each test.
class BaseLiquidacao : public ::testing::Test {
protected:
    shell::testing::BancoTeste banco {QStringLiteral("liquidacao")};

    // Rights and rows are written first and abreAcessos comes last: the permission query answers
    // from what it read when opened, so a test that changes acesso afterwards has to call
    // abreAcessos again.
    void SetUp() override
    {
        banco.usuarioComTodosOsAcessos();
        // Due dates hang on current_date, so T10 stays 10 days late, T11 5 days late and T12 due
        // in 20 days whenever the tests run. Voucher 50 is open, 51 deleted, 52 has order and date
        // of use, 53 the order alone, 54 the date alone. The setval calls move both sequences past
        // the fixed ids, so generated rows start at 101 and cannot collide with them.
        banco.sql("insert into empresa (razaosocial, fantasia, cnpj, inscest, endereco, numero, complemento, bairro, cidade, uf,"
                  " liquidacao_gera_caixa, dias_tolerancia_liquidacao_titulo)"
                  " values ('LOJA LTDA', 'LOJA KIV', '11222333000181', '123456789', 'RUA A', '10', 'SALA 2', 'CENTRO',"
                  " 'PORTO ALEGRE', 'RS', 'SIM', 5);"
                  "insert into clientes (id_cliente, nome, ativo) values (5, 'MARIA DA SILVA', 'SIM'), (6, 'JOSE SOUZA', 'SIM');"
                  "insert into modalidadepag (codigo, descricao, ativo, tipo_modalidade, cheque, caixa, operacao) values"
                  " (1, 'DINHEIRO', 'SIM', 'NORMAL', 'NAO', 'SIM', 'E'),"
                  " (2, 'CHEQUE', 'SIM', 'NORMAL', 'SIM', 'SIM', 'E'),"
                  " (3, 'VALE', 'SIM', 'VALE', 'NAO', 'NAO', 'E'),"
                  " (4, 'CREDITO', 'SIM', 'CREDITO', 'NAO', 'NAO', 'E');"
                  "insert into localizatitulo (codigo, descricao, dias) values (1, 'BANCO', 0), (2, 'Carteira', 0);"
                  "insert into tipostitulo (codigo, descricao) values (1, 'DUPLICATA'), (7, 'CHEQUE PRE DATADO');"
                  "insert into operacaocobranca (codigo, descricao) values (1, 'SIMPLES'), (3, 'CARTEIRA');"
                  "insert into despesafinanc (multa, juros) values (2, 0.05);"
                  "insert into caixa (tipo_registro, data, hora_abertura, num_caixa, id_usuario, total)"
                  " values ('ABERTURA', current_date, '08:00', 1, 1, 100);"
                  "insert into contas_receber (id_contas_receber, id_cliente, codigo_tipo_titulo, titulo, data_emissao,"
                  " data_vencimento, valor, localizacao, operacao_cobranca, status, id_nf_saida) values"
                  " (10, 5, 1, 'T10', current_date - 40, current_date - 10, 100.00, 1, 1, 'NORMAL', null),"
                  " (11, 5, 1, 'T11', current_date - 40, current_date - 5, 300.00, 1, 1, 'NORMAL', null),"
                  " (12, 5, 1, 'T12', current_date - 40, current_date + 20, 100.00, 1, 1, 'NORMAL', 77);"
                  "insert into vale (num_vale, codigo_seguranca, valor, data, obs, sequencia, tipo, deletado) values"
                  " (50, '4455', 30.00, current_date, 'DEVOLUCAO', 1, 'VALE', 'NAO'),"
                  " (51, '5566', 40.00, current_date, '', 1, 'VALE', 'SIM');"
                  "insert into vale (num_vale, codigo_seguranca, valor, data, sequencia, num_pedido_utilizado, data_utilizado)"
                  " values (52, '6677', 25.00, current_date, 1, 900, current_date),"
                  " (53, '7788', 25.00, current_date, 1, 901, null),"
                  " (54, '8899', 25.00, current_date, 1, null, current_date);"
                  "select setval('contas_receber_id_contas_receber_seq', 100), setval('vale_num_vale_seq', 100)");
        banco.abreLogin();
        banco.abreAcessos();
    }

    platform::db::Connection& conn() { return banco.dm->dmgeral->UniConnection1; }
    // The cash register's own writer of its rows, as the program hands it down.
    sales::caixa::GravadorCaixa caixa;

    // Each call gives a separate settlement over the same connection, so two calls in one test
    // stand for two windows opened on the same titles.
    LiquidacaoReceber nova()
    {
        auto& dm = *banco.dm->dmgeral;
        // The callback holds the data module by reference and looks at qryPermissao when asked, so
        // rights reopened after this call count too. The settlement must not outlive the fixture.
        return LiquidacaoReceber(
            conn(), 1, [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
            caixa);
    }

    // Fields as the window leaves them after its refreshes: net = titles + charges - discount.
    static CamposLiquidacao campos(const LiquidacaoReceber& l, const char* multa = "0", const char* juros = "0",
                                   const char* despesa = "0", const char* desconto = "0")
    {
        // Call it after the titles are marked and the payments added, because totals are read now.
        // Titles of 400 with interest of 8 give a net of 408; payments of 204 then make a partial
        // settlement.
        CamposLiquidacao c;
        c.multa = d(multa);
        c.juros = d(juros);
        c.despesa = d(despesa);
        c.desconto = d(desconto);
        c.liquido = l.totalTitulos() + c.multa + c.juros + c.despesa - c.desconto;
        for (const auto& p : l.pagamentos())
            c.recebido += p.valor;
        // The date travels as text, as typed in the window, and the settlement itself parses and
        // refuses it.
        c.dataPagamento = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        c.peloVencimento = true;
        // Matches the register opened in SetUp; 0 would be refused while the company makes cash
        // entries.
        c.numCaixa = 1;
        return c;
    }

    // A voucher number of 0 with an empty code marks a payment made without a voucher.
    static PagamentoLiquidacao pagamento(int modalidade, const char* valor, int vale = 0, const char* codigo = "")
    {
        return {modalidade, QString(), d(valor), vale, QString::fromLatin1(codigo)};
    }

    QString valor(const char* sql) { return banco.value(sql); }
    // toInt gives 0 for text that is not a number, so pass a statement that returns one count.
    int conta(const char* sql) { return banco.value(sql).toInt(); }
};

} // namespace kiv::finance::liquidacao::testing
