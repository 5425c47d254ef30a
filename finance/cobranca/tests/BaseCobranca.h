// The database of the collection tests: a company, customers, three bank accounts and open titles.
#pragma once

#include "finance/receber/TDMFinanceiro.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "shell/ChaveSite.h"
#include "shell/testing/BancoTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace kiv::finance::cobranca::testes {

// Fixture for the collection tests. GoogleTest builds a new object for each test, so SetUp
// prepares the database again and no test sees rows changed by another. Code under test works
// through conn, while the fixture's rows are written through admin.
class BaseCobranca : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database has to exist before either connection can be opened on it.
        db = shell::testing::bancoComEstrutura(QStringLiteral("cobranca"));
        shell::testing::conectaTeste(conn, db);
        admin = shell::testing::conexaoSuperusuario(db);
        // Needed before the inserts, which store the account's secrets in protected form, and
        // before fin, which receives its raw pointer.
        segredos = std::make_unique<platform::crypto::SecretProtector>(dir.path() + QLatin1Char('/'));
        (void)shell::garanteChaveSite(conn, *segredos);
        // Customers and accounts go in before the titles that name them, and since sql() cuts the
        // text at semicolons, no literal here may contain one. Account 1 works through the bank's
        // API, accounts 2 and 3 through CNAB_400. The boleto numbers matter to the tests: with 15
        // and 16 taken at account 1 they expect 17 next, and after 11 and 12 at account 2 they
        // expect 13. Title 106 already has its full 600.00 paid.
        sql(QStringLiteral(
                "insert into empresa (razaosocial, fantasia, cnpj, endereco, numero, bairro, cidade, uf, cep,"
                " liquidacao_gera_caixa) values ('LOJA LTDA', 'LOJA', '11222333000181', 'RUA A', '10', 'CENTRO',"
                " 'PORTO ALEGRE', 'RS', '90000-000', 'SIM');"
                "insert into usuarios (idusuario, nome) values (1, 'ANA');"
                "insert into clientes (id_cliente, nome, cgc, cpf, endereco, numero, bairro, cidade, uf, cep) values"
                " (1, 'MARIA', '', '123.456.789-09', 'RUA B', '5', 'BAIRRO', 'CANOAS', 'RS', '92000-000'),"
                " (2, 'FERRO SA', '22.333.444/0001-55', '', 'RUA C', '7', 'BAIRRO', 'CANOAS', 'RS', '92000-000');"
                "insert into bancos (codigo, banco, cod_banco, agencia, agencia_digito, conta, conta_digito, convenio,"
                " cedente, carteira, especie_dcto, multa, juros, dias_protesto, dias_negativacao, tipo_boleto, ambiente,"
                " local, api_clientid, api_clientsecret, api_keyuser, modalidade, api_scope) values"
                " (1, 'Banco do Brasil', '001', '1234', '3', '56789', '0', '1234567', '999', '17', 'DM', 2, 3, 6, 0,"
                " 'API', 'SANDBOX', 'Pagável em qualquer banco', 'cli', :segredo, :chave, '19', 'cobrancas.boletos-requisicao'),"
                " (2, 'SICREDI', '748', '0100', '5', '12345', '1', '', '45', '1', 'DMI', 1, 6, 0, 0, 'CNAB_400', '',"
                " '', '', '', '', '', ''),"
                " (3, 'Banrisul', '041', '0100', '6', '876543210', '1', '', '0876543', '1', 'DM', 0, 0, 0, 0, 'CNAB_400',"
                " '', '', '', '', '', '', '');"
                "insert into modalidadepag (codigo, descricao, caixa, ativo) values (1, 'BOLETO', 'SIM', 'SIM'),"
                " (2, 'DEPOSITO', 'NAO', 'SIM');"
                "insert into caixa (num_caixa, id_usuario, data, hora_abertura, tipo_registro) values"
                " (7, 1, current_date, '08:00', 'ABERTURA');"
                "insert into contas_receber (id_contas_receber, id_cliente, titulo, valor, despesa_bancaria,"
                " data_emissao, data_vencimento, status, boleto, numero_no_banco, id_banco, valor_pago) values"
                " (101, 1, 'T101', 100.00, 0, '2026-12-01', '2027-01-10', 'NORMAL', 'REMESSA', '11', 2, 0),"
                " (102, 1, 'T102', 200.00, 0, '2026-12-01', '2027-01-20', 'NORMAL', 'REMESSA', '12', 2, null),"
                " (103, 2, 'T103', 300.00, 0, '2026-12-01', '2027-01-30', 'NORMAL', 'GERADO', '13', 3, 0),"
                " (104, 2, 'T104', 400.00, 0, '2026-12-01', '2027-02-10', 'NORMAL', 'ACEITO', '14', 3, 0),"
                " (105, 2, 'T105', 500.00, 0, '2026-12-01', '2027-02-20', 'NORMAL', 'REMESSA', '15', 1, 0),"
                " (106, 1, 'T106', 600.00, 0, '2026-12-01', '2027-03-01', 'NORMAL', 'ACEITO', '16', 1, 600.00);"),
            segredos->protect(QStringLiteral("s3gr3d0"), platform::crypto::SecretKind::DatabaseValue),
            segredos->protect(QStringLiteral("app-key"), platform::crypto::SecretKind::DatabaseValue));
        // Built last, because it takes the open connection and the protector.
        fin = std::make_unique<receber::TDMFinanceiro>(conn, segredos.get());
    }

    // The test's own rows.
    void sql(const QString& texto, const QString& segredo = {}, const QString& chave = {})
    {
        // A plain split that knows nothing of quotes, so a semicolon inside a literal would break
        // the command. The empty piece after a closing semicolon is skipped.
        for (const QString& comando : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            platform::db::Params p;
            // Each piece is run on its own, so a parameter is added just to the command that
            // mentions it; the other inserts run without any.
            if (comando.contains(QLatin1String(":segredo")))
                p.add(QStringLiteral("segredo")).setValue(segredo);
            if (comando.contains(QLatin1String(":chave")))
                p.add(QStringLiteral("chave")).setValue(chave);
            admin->execSql(comando, p);
        }
    }
    QString valor(const QString& texto)
    {
        // Reads the first column of the first row. No row and a null both come back as an empty
        // string, so a test that must tell them apart has to do so in its SQL.
        const auto r = conn.exec(texto, {}, platform::db::Repeat::Never);
        return r.rows() && !r.isNull(0, 0) ? r.text(0, 0) : QString();
    }
    // The shop's day by the server's clock, in the company's state's zone (RS).
    QDate diaDaLoja()
    {
        return QDate::fromString(valor(QStringLiteral("select (now() at time zone 'America/Sao_Paulo')::date")), Qt::ISODate);
    }
    // The n-th remittance file name of the shop's day.
    QString remessaDoDia(int n)
    {
        // Day, month and a number padded to two digits: on 5 January, n = 3 gives cb050103.rem.
        return QStringLiteral("cb%1%2.rem").arg(diaDaLoja().toString(QStringLiteral("ddMM"))).arg(n, 2, 10, QLatin1Char('0'));
    }
    // Every column of every title, for comparing the table before and after.
    QString titulos() { return valor(QStringLiteral("select string_agg(cr::text, E'\\n' order by id_contas_receber) from contas_receber as cr")); }

    // Members are destroyed in reverse order, so fin goes before the protector and the connection
    // it was given, and the folder goes last. Keep that order when adding members.
    QTemporaryDir dir;
    QString db;
    platform::db::Connection conn;                     // the program's login
    std::unique_ptr<platform::db::Connection> admin;   // the test's own rows, as the superuser
    std::unique_ptr<platform::crypto::SecretProtector> segredos;
    std::unique_ptr<receber::TDMFinanceiro> fin;
};

} // namespace kiv::finance::cobranca::testes
