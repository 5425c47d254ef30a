// The product look-up driven through its window over 100,000 products with real names: every prefix of a
// sample of names, and of the first two words of each, typed into "Descrição" key by key, each key timed until its rows are on the grid (p50/p95),
// side by side with the bare statement of that key (libpq, the same text and parameters, prepared as the window's), with the search
// on Enter and with the panel read once typing pauses; then the same names typed at full speed; and stock postings per second on one connection and on
// four at once. With --planos, the plans (EXPLAIN ANALYZE, BUFFERS) of each sample's slowest bare statements.
#include "app/JanelasPrograma.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/db/LocalZone.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "registers/produtos/PesquisaProdutos.h"
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"
#include "shell/DataModules.h"
#include "shell/MenuPrincipal.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"

#include <libpq-fe.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <memory>
#include <thread>
#include <vector>

using namespace kiv;
using namespace kiv::registers::produtos;
using kiv::registers::produtos::ui::TfrmConsulta_Produtos;
using kiv::platform::db::Connection;
using kiv::platform::db::Transaction;

namespace {

constexpr int kProdutos = 100000;
constexpr int kNomes = 24;        // names typed, every prefix of each
constexpr int kPostagens = 2000;

// Descriptions as an auto-parts shop writes them: part, position, maker, vehicle, engine and a code.
void semeia(shell::testing::BancoTeste& banco)
{
    banco.sql(QStringLiteral(
                  "insert into empresa (razaosocial, uf, ordem_preferencial_impressao) values ('LOJA', 'SP', 'DESCRICAO');"
                  "insert into marca (codigo, marca, ativo) select b, 'MARCA ' || b, 'SIM' from generate_series(1, 10) b;"
                  "create temporary table vocab (parte text[], posicao text[], fabricante text[], veiculo text[], motor text[]);"
                  "insert into vocab values ("
                  " array['PASTILHA DE FREIO','DISCO DE FREIO','AMORTECEDOR','FILTRO DE OLEO','FILTRO DE AR',"
                  "  'FILTRO DE COMBUSTIVEL','VELA DE IGNICAO','CORREIA DENTADA','CORREIA DO ALTERNADOR','BOMBA DAGUA',"
                  "  'BOMBA DE COMBUSTIVEL','KIT EMBREAGEM','ROLAMENTO DE RODA','CUBO DE RODA','PIVO DE SUSPENSAO',"
                  "  'BIELETA','TERMINAL DE DIRECAO','BARRA AXIAL','COXIM DO MOTOR','JUNTA DO CABECOTE','RETENTOR',"
                  "  'SENSOR DE ROTACAO','SONDA LAMBDA','BOBINA DE IGNICAO','CABO DE VELA','RADIADOR',"
                  "  'VALVULA TERMOSTATICA','RESERVATORIO DE AGUA','LAMPADA H4','PALHETA LIMPADOR','RETROVISOR',"
                  "  'FAROL','LANTERNA TRASEIRA','PARACHOQUE','GRADE DO RADIADOR','CABO DE EMBREAGEM','CILINDRO MESTRE',"
                  "  'FLEXIVEL DE FREIO','SAPATA DE FREIO','TAMBOR DE FREIO','MOLA DA SUSPENSAO','BATENTE',"
                  "  'JUNTA HOMOCINETICA','COIFA','SEMI EIXO','TENSOR DA CORREIA','POLIA DO VIRABREQUIM','ALTERNADOR',"
                  "  'MOTOR DE PARTIDA','RELE DE SETA'],"
                  " array['DIANTEIRO','TRASEIRO','DIREITO','ESQUERDO','SUPERIOR','INFERIOR','LD','LE'],"
                  " array['COBREQ','BOSCH','NAKATA','MONROE','COFAP','FRAS-LE','TRW','SKF','GATES','DAYCO','MAHLE',"
                  "  'TECFIL','NGK','MARELLI','VALEO','SABO','URBA','VIEMAR','AXIOS','METAL LEVE'],"
                  " array['GOL','PALIO','UNO','CELTA','CORSA','FIESTA','KA','ONIX','HB20','CIVIC','COROLLA','FOX','POLO',"
                  "  'SAVEIRO','STRADA','SIENA','SANDERO','LOGAN','CLIO','208','C3','S10','HILUX','RANGER','AMAROK',"
                  "  'TORO','COMPASS','RENEGADE','SPIN','COBALT','PRISMA','VOYAGE','GOLF','JETTA','ECOSPORT','DUSTER',"
                  "  'KWID','MOBI','ARGO','CRONOS'],"
                  " array['1.0','1.4','1.6','1.8','2.0','2.8 DIESEL','1.0 TURBO','1.3']);"
                  "insert into produtos (id_produto, codigo_produto, descricao, aplicacao, ncm, tabela_sit_tributaria)"
                  " select i, 'P' || i,"
                  "  parte[1 + abs(hashint4(i)) % 50] || ' ' || posicao[1 + abs(hashint4(i + 7)) % 8] || ' '"
                  "   || fabricante[1 + abs(hashint4(i + 11)) % 20] || ' ' || veiculo[1 + abs(hashint4(i + 13)) % 40] || ' '"
                  "   || motor[1 + abs(hashint4(i + 17)) % 8] || ' N' || (1000 + i % 9000),"
                  "  veiculo[1 + abs(hashint4(i + 19)) % 40] || ' ' || (2005 + i % 18) || ' A ' || (2010 + i % 14),"
                  "  '87083090', '060'"
                  " from generate_series(1, %1) i, vocab;"
                  "insert into estoque (codigo, codigo_marca, ativo, estoque, est_minimo, preco_custo, preco_varejo,"
                  " preco_atacado, desconto_varejo, desconto_atacado)"
                  " select id_produto, 1 + id_produto % 10, case when id_produto % 20 = 0 then 'NAO' else 'SIM' end,"
                  "  id_produto % 7, 2, 10, 15 + id_produto % 90, 14, case when id_produto % 9 = 0 then 5 else 0 end, 0"
                  " from produtos;"
                  "insert into produtos_imagem (id_produto, imagem) select id_produto, id_produto || '.jpg' from produtos"
                  " where id_produto % 5 = 0;"
                  "insert into telas (tabela, campo, campo_exibicao, largura, posicao) values"
                  " ('PRODUTOS_VENDA', 'codigo_produto', 'Código', 8, 0), ('PRODUTOS_VENDA', 'descricao', 'Descrição', 40, 1),"
                  " ('PRODUTOS_VENDA', 'marca', 'Marca', 10, 2), ('PRODUTOS_VENDA', 'estoque', 'Estoque', 8, 3),"
                  " ('PRODUTOS_VENDA', 'preco_varejo', 'Varejo', 8, 4), ('PRODUTOS_VENDA', 'preco_liquido_varejo', 'Liquido', 8, 5),"
                  " ('PRODUTOS_VENDA', 'imagens', 'Foto', 3, 6);")
                  .arg(kProdutos)
                  .toUtf8()
                  .constData());
    // as autovacuum leaves a shop's tables
    banco.sql("vacuum analyze");
}

double percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// The statement of one key as the bare runs send it: prepared once per text as the window's are (under names of
// its own, so the two never share a plan), with the parameters bound as the program binds them.
struct Preparada {
    std::string nome;
    std::vector<QByteArray> valores;
};

Preparada prepara(PGconn* conn, const ComandoSql& c)
{
    static std::map<QByteArray, std::string> preparadas;
    const auto parsed = platform::db::parseSql(c.sql);
    Preparada r;
    for (const QString& nome : parsed.names)
        r.valores.push_back(c.params.find(nome)->value().toString().toUtf8());
    auto nome = preparadas.find(parsed.text);
    if (nome == preparadas.end()) {
        const std::string novo = "bare_" + std::to_string(preparadas.size() + 1);
        PQclear(PQprepare(conn, novo.c_str(), parsed.text.constData(), int(r.valores.size()), nullptr));
        nome = preparadas.emplace(parsed.text, novo).first;
    }
    r.nome = nome->second;
    return r;
}

// The statement of one key through bare libpq.
double bare(PGconn* conn, const ComandoSql& c)
{
    const Preparada p = prepara(conn, c);
    std::vector<const char*> ponteiros;
    for (const QByteArray& v : p.valores)
        ponteiros.push_back(v.constData());
    QElapsedTimer t;
    t.start();
    PGresult* r = PQexecPrepared(conn, p.nome.c_str(), int(ponteiros.size()), ponteiros.data(), nullptr, nullptr, 0);
    const int linhas = PQntuples(r);
    for (int i = 0; i < linhas; ++i)
        for (int col = 0; col < PQnfields(r); ++col)
            (void)PQgetvalue(r, i, col);
    PQclear(r);
    return ms(t);
}

// The plan the prepared statement of a key runs, with its times and buffers.
void imprimePlano(PGconn* conn, const ComandoSql& c)
{
    const Preparada p = prepara(conn, c);
    std::string sql = "explain (analyze, buffers) execute " + p.nome + "(";
    for (size_t i = 0; i < p.valores.size(); ++i) {
        char* literal = PQescapeLiteral(conn, p.valores[i].constData(), size_t(p.valores[i].size()));
        sql += (i ? ", " : "") + std::string(literal);
        PQfreemem(literal);
    }
    sql += ")";
    PGresult* r = PQexec(conn, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        std::printf("    %s", PQresultErrorMessage(r));
    for (int i = 0; i < PQntuples(r); ++i)
        std::printf("    %s\n", PQgetvalue(r, i, 0));
    PQclear(r);
}

struct Programa {
    shell::testing::BancoTeste banco {QStringLiteral("bench_produtos")};
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    shell::ui::MenuJanelas janelas;
    std::unique_ptr<programa::ContextoJanelas> contexto;

    Programa()
    {
        banco.usuarioComTodosOsAcessos();
        semeia(banco);
        banco.abreLogin();
        banco.abreAcessos();
        banco.dm->DMExtra->qryProgramas.open();
        auto& dm = *banco.dm->dmgeral;
        dm.qryEmpresa.close();
        dm.qryEmpresa.setSql(QStringLiteral("select * from empresa"));
        dm.qryEmpresa.open();
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas {
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(),
            [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
            {}, {}, {}, {}, {}});
        programa::registraJanelasPrograma(janelas, *contexto);
    }
    Connection& conn() { return banco.dm->dmgeral->UniConnection1; }
};

// One key of a sample: its text, its time through the window and bare, the rows it showed, and its statement.
struct Tecla {
    QString texto;
    double janela = 0, semJanela = 0;
    int linhas = 0;
    ComandoSql comando;
};

bool g_planos = false;   // --planos: the plans of the slowest keys

// Each key until the rows of its text are on the grid; then the slowest keys, and with --planos the plans of the
// slowest statements as the server ran them.
void porTecla(Programa& p, TfrmConsulta_Produtos& w, const QStringList& nomes, const char* amostra)
{
    std::vector<Tecla> registro;
    auto& conn = p.conn();
    std::vector<double> digitando, semJanela, comEnter, painel, aposTecla, aposEnter;
    bool depoisEnter = false;
    int teclas = 0;
    const QStringList colunas = {QStringLiteral("codigo_produto"), QStringLiteral("descricao"), QStringLiteral("marca"),
                                 QStringLiteral("estoque"), QStringLiteral("preco_varejo"),
                                 QStringLiteral("preco_liquido_varejo"), QStringLiteral("imagens")};
    for (const QString& nome : nomes) {
        w.edtPesquisa->clear();
        std::optional<FiltroPesquisa> antes;
        std::optional<InicioTela> inicio;
        for (const QChar ch : nome) {
            QElapsedTimer t;
            t.start();
            QTest::keyClick(w.edtPesquisa, ch.toLatin1());
            while (conn.asyncPending())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            digitando.push_back(ms(t));
            (depoisEnter ? aposEnter : aposTecla).push_back(digitando.back());
            depoisEnter = false;
            ++teclas;
            // the statement the window sent for the key (starting where the text before it found its first row),
            // bare, and the search on Enter
            const FiltroPesquisa f = w.filtro();
            if (!antes || !continuaTexto(*antes, f))
                inicio.reset();
            const ComandoSql comando = consultaTela(f, OrdemPesquisa::Descricao, colunas, w.linhasDaTela(), inicio);
            semJanela.push_back(bare(conn.native(), comando));
            const auto& cds = w.cdsPesquisa_Produto;
            registro.push_back({f.pesquisa, digitando.back(), semJanela.back(), cds.recordCount(), comando});
            inicio.reset();
            if (cds.recordCount() > 0)
                inicio = InicioTela {cds.valueAt(0, cds.fieldByName(QStringLiteral("descricao")).index()),
                                     cds.valueAt(0, cds.fieldByName(QStringLiteral("id_produto")).index()).toInt()};
            antes = f;
            if (teclas % 4 == 2) {
                // the user pauses: the panel of the first row is read
                QElapsedTimer d;
                d.start();
                w.tmrDetalhe.trigger();
                painel.push_back(ms(d));
            }
            if (teclas % 4 == 0) {
                QElapsedTimer e;
                e.start();
                w.btnPesquisaClick();
                comEnter.push_back(ms(e));
                p.dialogs.clear();
                depoisEnter = true;
            }
        }
    }
    std::printf("look-up through the window, %d products, %d %s typed key by key (%d keys, ms)\n", kProdutos,
                int(nomes.size()), amostra, teclas);
    std::printf("  %-44s %8s %8s\n", "", "p50", "p95");
    std::printf("  %-44s %8.2f %8.2f   (goal p95 <= 20 ms)\n", "each key until its rows are on the grid",
                percentil(digitando, 0.5), percentil(digitando, 0.95));
    std::printf("  %-44s %8.2f %8.2f\n", "  the keys typed after a key", percentil(aposTecla, 0.5),
                percentil(aposTecla, 0.95));
    std::printf("  %-44s %8.2f %8.2f\n", "  the keys typed after the search on Enter", percentil(aposEnter, 0.5),
                percentil(aposEnter, 0.95));
    std::printf("  %-44s %8.2f %8.2f\n", "  bare libpq, the key's statement", percentil(semJanela, 0.5),
                percentil(semJanela, 0.95));
    // each key against its own bare statement, run right after it under the same load
    std::vector<double> razao;
    for (size_t i = 0; i < digitando.size(); ++i)
        razao.push_back(digitando[i] / semJanela[i]);
    std::printf("  %-44s %8.2f %8.2f\n", "  ratio key / bare statement, in turn", percentil(razao, 0.5),
                percentil(razao, 0.95));
    std::printf("  %-44s %8.2f %8.2f   (every 4th key, %d runs)\n", "the search on Enter (1,000 rows, every column)",
                percentil(comEnter, 0.5), percentil(comEnter, 0.95), int(comEnter.size()));
    std::printf("  %-44s %8.2f %8.2f   (every 4th key, %d runs)\n", "the panel once typing pauses",
                percentil(painel, 0.5), percentil(painel, 0.95), int(painel.size()));
    // the keys past the p95, slowest first: where the time goes
    std::vector<const Tecla*> lentas;
    for (const Tecla& t : registro)
        lentas.push_back(&t);
    std::sort(lentas.begin(), lentas.end(), [](const Tecla* a, const Tecla* b) { return a->janela > b->janela; });
    lentas.resize(std::min<size_t>(lentas.size(), std::max<size_t>(5, registro.size() / 20)));
    std::printf("  the slowest keys (window ms, bare ms, rows shown):\n");
    for (const Tecla* t : lentas)
        std::printf("    %-28s %8.2f %8.2f %5d\n", ("\"" + t->texto + "\"").toUtf8().constData(), t->janela,
                    t->semJanela, t->linhas);
    if (g_planos) {
        lentas.clear();
        for (const Tecla& t : registro)
            lentas.push_back(&t);
        std::sort(lentas.begin(), lentas.end(), [](const Tecla* a, const Tecla* b) { return a->semJanela > b->semJanela; });
        for (size_t i = 0; i < std::min<size_t>(lentas.size(), 10); ++i) {
            std::printf("  plan of \"%s\" (bare %.2f ms):\n", lentas[i]->texto.toUtf8().constData(), lentas[i]->semJanela);
            imprimePlano(conn.native(), lentas[i]->comando);
        }
    }
    std::printf("\n");
}

// The names typed at full speed: every key at once, only the last text's rows wanted.
void digitacaoRapida(Programa& p, TfrmConsulta_Produtos& w, const QStringList& nomes)
{
    auto& conn = p.conn();
    std::vector<double> tempos;
    for (const QString& nome : nomes) {
        w.edtPesquisa->clear();
        QElapsedTimer t;
        t.start();
        for (const QChar ch : nome) {
            QTest::keyClick(w.edtPesquisa, ch.toLatin1());
            QCoreApplication::processEvents();
        }
        while (conn.asyncPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        tempos.push_back(ms(t) / nome.size());
    }
    std::printf("  %-44s %8.2f %8.2f   (newer keys cancel the read in flight)\n\n", "typed at full speed, per key",
                percentil(tempos, 0.5), percentil(tempos, 0.95));
}

double postagensPorSegundo(Programa& p, int estacoes)
{
    std::vector<std::unique_ptr<Connection>> conns;
    for (int i = 0; i < estacoes; ++i)
        conns.push_back(shell::testing::conexaoTeste(p.banco.db));
    std::atomic<int> falhas {0};
    QElapsedTimer t;
    t.start();
    std::vector<std::thread> threads;
    for (int e = 0; e < estacoes; ++e) {
        threads.emplace_back([&falhas, conn = conns[static_cast<size_t>(e)].get(), e] {
            QRandomGenerator rnd(static_cast<quint32>(e + 1));
            try {
                for (int i = 0; i < kPostagens; ++i) {
                    MovimentoEstoque m;
                    // one in ten postings on the same busy item, the rest spread over the catalogue
                    m.idProduto = i % 10 == 0 ? 10 : 1 + static_cast<int>(rnd.bounded(kProdutos));
                    m.codigoMarca = 1 + m.idProduto % 10;
                    m.codigoMovimento = QStringLiteral("5102");
                    m.tipoDcto = QStringLiteral("PE");
                    m.numDocumento = QString::number(i);
                    m.qtde = 1;
                    m.preco = 10;
                    Transaction tx(*conn);
                    movimenta_estoque(*conn, m);
                    tx.commit();
                }
            } catch (const std::exception& ex) {
                std::fprintf(stderr, "posting failed: %s\n", ex.what());
                ++falhas;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    const double s = static_cast<double>(t.nsecsElapsed()) / 1e9;
    return falhas ? 0.0 : estacoes * kPostagens / s;
}

} // namespace

int main(int argc, char** argv)
{
    platform::db::readLocalZoneOnce();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_planos = QCoreApplication::arguments().contains(QStringLiteral("--planos"));
    QElapsedTimer carga;
    carga.start();
    Programa p;
    std::printf("catalogue of %d products loaded in %.1f s\n\n", kProdutos, static_cast<double>(carga.elapsed()) / 1000.0);

    auto* w = dynamic_cast<TfrmConsulta_Produtos*>(p.janelas.instancia(QStringLiteral("TfrmConsulta_Produtos")));
    if (!w) {
        std::fprintf(stderr, "TfrmConsulta_Produtos is not registered\n");
        return 1;
    }
    w->resize(1240, 720);
    w->show();
    QApplication::processEvents();
    w->FormShow();
    // real names of the catalogue, spread over it
    QStringList nomes;
    const auto amostra = p.conn().exec(QStringLiteral("select descricao from produtos where id_produto % %1 = 3 order by id_produto limit %2")
                                           .arg(kProdutos / kNomes)
                                           .arg(kNomes),
                                       {}, platform::db::Repeat::IfSafe);
    for (int i = 0; i < amostra.rows(); ++i)
        nomes << amostra.text(i, 0);
    porTecla(p, *w, nomes, "whole names");
    // What a counter types most: the first two words of a name ("PASTILHA DE"), whose prefixes match many rows.
    QStringList curtos;
    for (const QString& n : std::as_const(nomes))
        curtos << n.section(QLatin1Char(' '), 0, 1);
    porTecla(p, *w, curtos, "first two words of the names");
    digitacaoRapida(p, *w, nomes);
    w->hide();

    std::printf("stock postings (each in its own transaction, %d per connection)\n", kPostagens);
    std::printf("  one connection:   %8.0f postings/s\n", postagensPorSegundo(p, 1));
    std::printf("  four connections: %8.0f postings/s\n", postagensPorSegundo(p, 4));
    return 0;
}
