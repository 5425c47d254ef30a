/*
 * Gives a test its own PostgreSQL database with seeded purchasing rows, and plays the user's part
 * while invoices are imported and saved. SetUp has to run first, since the helpers work through
 * m_conn and m_nfe. arquivoNfe writes a signed file, importa feeds it to the import, and cabecalho
 * and grade read the stored rows back. The two dialog builders answer from the fixture's fields
 * and record what was asked, and TearDown checks part of that record.
 */
#include "purchasing/tests/BancoCompras.h"

#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfe/document/tests/NFeFixtures.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "platform/testing/PgTestServer.h"
#include "shell/testing/BancoTeste.h"

#include <QFile>
#include <libpq-fe.h>

namespace kiv::purchasing::testing {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::Repeat;
using kiv::testing::PgTestServer;

void BancoCompras::SetUp()
{
    // The name must be stored before conecta runs, because conecta reads the database to open from
    // m_banco.
    m_banco = kiv::shell::testing::bancoComEstrutura(QStringLiteral("compras"));
    m_conn = conecta();
    m_sefaz.configurar(m_nfe);
    // Product 10 is active with 5 on hand, product 11 inactive with none, so both cases are at
    // hand. The markups fit price over cost: 100 to 180 is 80 percent, and 30 to 50 is 66.67, held
    // as 66. Movement type 1910 has NAO in the three flags where the other types have SIM.
    sql(QStringLiteral(
        "insert into empresa (razaosocial, uf, confere_entrada_nf, atualiza_cp_entrada, tipo_entrada, icms_entrada,"
        " ipi_entrada, st_entrada, piscofins_entrada, aliqpispasep, aliqcofins, cp_localizacao, cp_operacao_cobranca,"
        " cp_tipo_titulo, planocontadespesa) values ('LOJA', 'SP', 'NAO', 'SIM', 'SIMPLES', 'SIM', 'SIM', 'SIM', 'SIM',"
        " 0, 0, 1, 2, 3, '1.01');"
        "insert into movimentoestoque (codigo, descricao, estoque, informapreco, informaforn) values"
        " ('1102', 'COMPRA', 'SIM', 'SIM', 'SIM'), ('1403', 'COMPRA ST', 'SIM', 'SIM', 'SIM'),"
        " ('2102', 'COMPRA FORA', 'SIM', 'SIM', 'SIM'), ('2403', 'COMPRA FORA ST', 'SIM', 'SIM', 'SIM'),"
        " ('1910', 'BONIFICACAO', 'NAO', 'NAO', 'NAO');"
        "insert into marca (codigo, marca) values (1, 'ACME');"
        "insert into produtos (id_produto, codigo_produto, descricao, multiplo_entrada) values"
        " (10, '10', 'PASTILHA', 1), (11, '11', 'FLUIDO', 1);"
        "insert into estoque (codigo, codigo_marca, estoque, preco_custo, custo_medio, preco_varejo, preco_atacado,"
        " preco_site, markup_varejo, markup_atacado, ativo, atualizado_site) values"
        " (10, 1, 5, 100, 90, 180, 170, 175, 80, 70, 'SIM', current_date),"
        " (11, 1, 0, 30, 30, 50, 45, 48, 66, 50, 'NAO', current_date);"));
}

void BancoCompras::TearDown()
{
    // Every question of an import or a save is answered before its transaction opens.
    EXPECT_TRUE(perguntasDentroDaTransacao.isEmpty()) << perguntasDentroDaTransacao.join(u'\n').toStdString();
    // PostgreSQL refuses a plain drop of a database while a session is connected to it, so the
    // connection goes first. Connections a test opened through conecta must be gone by now too.
    m_conn.reset();
    PgTestServer::instance().dropDatabase(m_banco);
}

std::unique_ptr<Connection> BancoCompras::conecta() const
{
    auto& pg = PgTestServer::instance();
    auto c = std::make_unique<Connection>();
    c->setServer(pg.host());
    c->setPort(pg.port());
    c->setUsername(pg.user());
    c->setDatabase(m_banco);
    c->connect();
    return c;
}

void BancoCompras::sql(const QString& script)
{
    // A failing script marks the test as failed but lets it run on, with the script's text printed
    // beside the error.
    try {
        m_conn->execSql(script);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << "\n" << script.toStdString();
    }
}

QString BancoCompras::valor(const QString& consulta)
{
    const auto r = m_conn->exec(consulta, {}, Repeat::IfSafe);
    // No row and a NULL in the first column both come back as a null QString, so a caller can't
    // tell them apart.
    return r.rows() > 0 && !r.isNull(0, 0) ? r.text(0, 0) : QString();
}

QString BancoCompras::linhas(const QString& consulta)
{
    // Rows keep the order the query gives them, so an exact comparison of several rows needs an
    // "order by". Rows (10, 1) and (11, 1) become "10|1" and "11|1" on two lines; no rows give an
    // empty string.
    const auto r = m_conn->exec(consulta, {}, Repeat::IfSafe);
    QStringList todas;
    for (int i = 0; i < r.rows(); ++i) {
        QStringList l;
        for (int c = 0; c < r.columns(); ++c)
            l << r.text(i, c);
        todas << l.join(u'|');
    }
    return todas.join(u'\n');
}

QString BancoCompras::arquivoNfe(const QString& nome, const std::function<void(fiscal::nfe::TNFe&)>& ajusta)
{
    m_nfe.NotasFiscais().Clear();
    auto& n = m_nfe.NotasFiscais().Add();
    fiscal::nfe::testing::NormalComSTeIPI(n.NFe);
    n.NFe.Ide.tpAmb = fiscal::TZUDaTipoAmbiente::taHomologacao;
    // Runs after the defaults, so a test can override even tpAmb, and before Assinar, because a
    // later change would no longer match the signature.
    if (ajusta)
        ajusta(n.NFe);
    n.Assinar();
    const QString caminho = m_pasta.filePath(nome);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << caminho.toStdString();
    f.write(n.XMLOriginal().toUtf8());
    f.close();
    m_nfe.NotasFiscais().Clear();
    return caminho;
}

ResultadoImportacao BancoCompras::importa(const QString& arquivo, const QString& difal)
{
    // empresa() reads the company again for each import, so a setting changed through sql counts
    // from the next call.
    return importa_xml_nf_entrada(*m_conn, m_nfe, empresa(),
                                  ImportacaoXml{arquivo, QStringLiteral("XML"), difal, fiscal::testing::pki().caFile},
                                  dialogosImportacao());
}

Registro BancoCompras::cabecalho(int id)
{
    // "select *" leaves out system columns, so xmin is named here; PostgreSQL gives the row a new
    // one when another transaction updates it. An unknown id yields a default Registro.
    return carrega(*m_conn, QStringLiteral("select *, xmin::text as kiv_versao from nf_entrada where id_nf_entrada = :id"),
                   Params{{QStringLiteral("id"), id}})
        .value(0);
}

QList<ItemGrade> BancoCompras::grade(int id)
{
    QList<ItemGrade> itens;
    for (const Registro& r : carrega(*m_conn,
                                     QStringLiteral("select * from nf_entrada_itens where id_nf_entrada = :id"
                                                    " order by id_nf_entrada_itens"),
                                     Params{{QStringLiteral("id"), id}}))
        itens << ItemGrade{r, 1, {}};
    return itens;
}

DialogosImportacao BancoCompras::dialogosImportacao()
{
    return {[this](const QString& p) {
                perguntas << p;
                // Only a transaction on m_conn is noticed; work done over another connection from
                // conecta would not show up here.
                if (m_conn->inTransaction())
                    perguntasDentroDaTransacao << p;
                return !recusar.contains(p);
            },
            [this](const QString& titulo, const QString& m) { alertas << titulo + QStringLiteral(": ") + m; }};
}

DialogosGravacao BancoCompras::dialogosGravacao()
{
    DialogosGravacao d;
    d.alerta = [this](const QString& titulo, const QString& m) { alertas << titulo + QStringLiteral(": ") + m; };
    // Shared by the three question callbacks, which copy it because this local is gone once the
    // function returns.
    const auto pergunta = [this](const QString& p) {
        perguntas << p;
        if (m_conn->inTransaction())
            perguntasDentroDaTransacao << p;
    };
    d.confirma = [this, pergunta](const QString& p) {
        pergunta(p);
        // The action runs after the question is recorded and before the answer goes back, so the
        // save carries on against data that has just changed.
        if (const auto f = aoPerguntar.find(p); f != aoPerguntar.end())
            f.value()();
        return !recusar.contains(p);
    };
    d.naoVinculado = [this, pergunta](const QString& p, ItemGrade&) {
        pergunta(p);
        return respostaVinculo;
    };
    // The member is looked up when the question comes, so a test may replace dialogoPagar after
    // building these callbacks.
    d.dialogoPagar = [this, pergunta] {
        pergunta(QStringLiteral("contas a pagar"));
        return dialogoPagar();
    };
    d.log = [this](const LogNf& l) { logs << l; };
    return d;
}

} // namespace kiv::purchasing::testing
