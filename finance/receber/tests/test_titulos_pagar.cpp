/*
 * Checks what gera_titulos_pagar stores and what dataDigitada makes of a typed date. The first
 * test writes one payable per case to a real database, reads the row back by the returned id and
 * compares it as one line of text. The second needs no database: it compares the returned date and
 * the warnings collected through a callback.
 */
#include "finance/receber/DatasTitulo.h"
#include "finance/receber/TitulosPagar.h"
#include "platform/db/Connection.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>

using kiv::finance::receber::gera_titulos_pagar;
using kiv::finance::receber::PadroesTitulo;
using kiv::finance::receber::TituloPagar;
using kiv::platform::Decimal;

namespace {

TEST(TitulosPagar, CodigosPadraoPlanoDoFornecedorEFilialDaNota)
{
    kiv::platform::db::Connection conn;
    kiv::shell::testing::conectaTeste(conn, kiv::shell::testing::bancoComEstrutura(QStringLiteral("pagar")));
    // Supplier 7 has an expense account and 99 has no row at all; invoice 40 belongs to branch 3
    // and invoice 41 has a null branch.
    conn.execSql(QStringLiteral("insert into fornecedores (codigo, plano_de_contas) values (7, '31001');"
                                "insert into nf_entrada (id_nf_entrada, id_filial) values (40, 3), (41, null)"));
    const auto linha = [&conn](int id) {
        const auto r = conn.exec(QStringLiteral("select localizacao, operacao_cobranca, codigo_tipo_titulo,"
                                                " planocontadespesa, id_filial, status, valor from contas_pagar"
                                                " where id_contas_pagar=%1").arg(id),
                                 {}, kiv::platform::db::Repeat::Never);
        QStringList l;
        // A null prints as "-", so the double blank expected for supplier 99 means an empty
        // account, not a null one.
        for (int c = 0; c < r.columns(); ++c)
            l << (r.isNull(0, c) ? QStringLiteral("-") : r.text(0, c));
        return l.join(QLatin1Char(' '));
    };
    const PadroesTitulo padroes{2, 3, 4};
    const struct {
        int fornecedor;
        int codigos;
        const char* plano;
        int nf;
        int filial;
        const char* esperado;
    } casos[] = {
        {7, 0, "", 0, 0, "2 3 4 31001 1 NORMAL 150.75"},
        {7, -1, "", 0, 0, "2 3 4 31001 1 NORMAL 150.75"},
        {7, 5, "22002", 0, 0, "5 5 5 22002 1 NORMAL 150.75"},
        {99, 5, "", 0, 0, "5 5 5  1 NORMAL 150.75"},
        // The invoice's branch, not always the first one.
        {7, 5, "", 40, 0, "5 5 5 31001 3 NORMAL 150.75"},
        {7, 5, "", 40, 2, "5 5 5 31001 3 NORMAL 150.75"},
        {7, 5, "", 41, 2, "5 5 5 31001 2 NORMAL 150.75"},
        {7, 5, "", 0, 2, "5 5 5 31001 2 NORMAL 150.75"},
    };
    int n = 0;
    for (const auto& c : casos) {
        TituloPagar t;
        // each case its own instalment: a title number exists once per supplier and type
        t.titulo = QStringLiteral("123-%1/9").arg(++n);
        t.idFornecedor = c.fornecedor;
        t.valor = Decimal::parse(u"150.75");
        t.emissao = QDate(2026, 12, 1);
        t.vencimento = QDate(2027, 1, 1);
        // Both 0 and -1 count as no code and take the defaults 2, 3 and 4, while 5 is stored as
        // given.
        t.localizacao = t.operacaoCobranca = t.tipoTitulo = c.codigos;
        // A given account wins over the supplier's: 22002 is kept although supplier 7 has 31001.
        t.planoContaDespesa = QString::fromLatin1(c.plano);
        // The invoice's branch wins over idFilial (40 gives 3 even with 2), a null one falls back
        // to idFilial (41 gives 2), and with neither the row gets 1.
        t.idNfEntrada = c.nf;
        t.idFilial = c.filial;
        EXPECT_EQ(linha(gera_titulos_pagar(conn, t, padroes)).toStdString(), c.esperado);
    }
}

TEST(DatasTitulo, MascaraVaziaMantemDataInvalidaAvisa)
{
    const QDate atual(2027, 1, 15);
    const struct {
        const char* texto;
        QDate esperado;
        bool aviso;
    } casos[] = {
        {"  /  /    ", atual, false},
        {"31/02/2026", atual, true},
        {"15/  /2026", atual, true},
        {"01/03/2027", QDate(2027, 3, 1), false},
    };
    for (const auto& c : casos) {
        QStringList avisos;
        const QDate d = kiv::finance::receber::dataDigitada(QString::fromLatin1(c.texto), atual, QStringLiteral("Vencimento"),
                                                            [&avisos](const QString& m) { avisos << m; });
        EXPECT_EQ(d, c.esperado) << c.texto;
        // An untouched mask keeps the current date silently; a half-filled or impossible date
        // keeps it too, but warns once.
        EXPECT_EQ(avisos, c.aviso ? QStringList{QStringLiteral("O campo Vencimento: \"%1\" não é uma data (dia/mês/ano).")
                                                    .arg(QString::fromLatin1(c.texto).trimmed())}
                                  : QStringList()) << c.texto;
    }
}

} // namespace
