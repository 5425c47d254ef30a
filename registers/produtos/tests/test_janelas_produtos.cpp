// The product windows on a real PostgreSQL, opened through the program's window registry: a session
// of the product register (new, checks, save, edit, delete refusals, code exit, stock-row rights
// and deposit moves, photos), the copy dialog, the quick register, the supplier-code dialog, the
// image viewer and the shelf label's PDF.
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/db/Transaction.h"
#include "registers/produtos/CodigosProduto.h"
#include "registers/produtos/ui/JanelasFichaEstoque.h"
#include "registers/produtos/ui/JanelasProdutos.h"
#include "registers/produtos/ui/TfrmCad_Fornecedores_Itens_Estoque.h"
#include "registers/produtos/ui/TfrmCad_Prod_Temp.h"
#include "registers/produtos/ui/TfrmCad_Produtos.h"
#include "registers/produtos/ui/TfrmCatalogo_Imagens.h"
#include "registers/produtos/ui/TfrmCopia_Cad_Produto.h"
#include "registers/produtos/ui/TfrmEtiqueta_Gondola.h"
#include "shell/Globals.h"
#include "shell/ui/MenuJanelas.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/TesteCadastro.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kiv::registers::produtos;
using namespace kiv::registers::produtos::ui;
using kiv::platform::db::DatasetState;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::testing::DialogKind;
using kiv::shell::ui::CadastroContext;

namespace {

// The fixed clock given to the windows. It makes derived values predictable: the photo name starts
// with 300626140509120, the temporary code is TMP300626140509 and a new stock row is dated
// 30/06/2026.
const QDateTime kAgora(QDate(2026, 6, 30), QTime(14, 5, 9, 120));

// A fixture that registers the windows of both areas in a window registry over a seeded database.
// A test fetches a window by class name, queues the answers to the dialogs to come, calls the
// handlers directly, and then checks the recorded dialogs, the datasets and the tables. Replaced
// services stand for the clock, the photo folder, the file picker and the program launcher.
class JanelasProdutos : public kiv::shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override
    {
        // The delete test expects this same description in the log's tabela column.
        abreBanco(QStringLiteral("produtos_janelas"),
                  "insert into programas (codigo, descricao) values ('A0500', 'CADASTRO DE PRODUTOS')");
        sql("insert into empresa (razaosocial, uf, regime_icms, regime_fed) values ('LOJA', 'SP', '3', 'NORMAL')");
        sql("insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'CAIXA', 'CX'), (2, 'UNIDADE', 'UN')");
        sql("insert into icminterno (codigo, descricao, aliquota) values (1, 'DEZOITO', 18), (2, 'ISENTO', 0)");
        sql("insert into codsituacaotrib (codigo, descricao, simples) values ('000', 'TRIBUTADA', 'NAO'),"
            " ('060', 'ST', 'NAO'), ('102', 'SIMPLES', 'SIM')");
        sql("insert into classificacao_fiscal (codigo, classificacao, descricao) values (1, '84713012', 'NOTEBOOK')");
        sql("insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'FERRAGENS'), (2, 'ELETRICA')");
        // Brand 4 is inactive, so the copy dialog must offer three. Rows with explicit codes do
        // not advance the sequence; setval moves it to 4, and the next brand created gets 5.
        sql("insert into marca (codigo, marca, ativo) values (1, 'TRAMONTINA', 'SIM'), (2, 'VONDER', 'SIM'),"
            " (3, 'STANLEY', 'SIM'), (4, 'ANTIGA', 'NAO');"
            "select setval('marca_codigo_seq', 4)");
        sql("insert into fornecedores (codigo, razao_social, fantasia) values (1, 'DISTRIBUIDORA SUL LTDA', 'SUL'),"
            " (2, 'ATACADO NORTE SA', 'NORTE')");
        ASSERT_TRUE(fotos.isValid());
        // The context without a way to open other windows; contexto below adds that to each copy.
        const CadastroContext base {dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}};
        ServicosProdutos servicos;
        servicos.agora = [] { return kAgora; };
        // Both lambdas read the fixture's members when called, so a test may set escolhida after
        // SetUp and before the click that picks the photo.
        servicos.pastaFotos = [this]() -> QString { return fotos.path() + QLatin1Char('/'); };
        servicos.escolheFoto = [this](QWidget*) { return escolhida; };
        // Records the path and reports success, so no process is started.
        servicos.iniciaPrograma = [this](const QString& caminho) {
            iniciados << caminho;
            return true;
        };
        const auto registra = [this](const QString& classe, kiv::shell::ui::MenuJanelas::Fabrica f) {
            janelas.registra(classe, std::move(f));
        };
        // Builds one context per call. base is captured by value because the registered factories
        // outlive SetUp. janela notes the class name before fetching the window, so pedidos holds
        // what the windows themselves asked for; a test that calls janelas.instancia directly adds
        // nothing to it.
        const auto contexto = [this, base] {
                CadastroContext c = base;
                c.janela = [this](const QString& classe) {
                    pedidos << classe;
                    return janelas.instancia(classe);
                };
                return c;
        };
        // The area's two registrations, as the program makes them.
        registraJanelasProdutos(registra, contexto, servicos);
        // The stock sheet shares the clock and the photo folder with the product windows.
        ServicosFichaEstoque estoque;
        estoque.agora = servicos.agora;
        estoque.pastaFotos = servicos.pastaFotos;
        registraJanelasFichaEstoque(registra, contexto, estoque);
    }

    // The modal window the next handler opens: `vista` runs on it once it shows, then it closes.
    void aoAbrir(std::function<void(QWidget&)> vista)
    {
        // A zero timer fires once an event loop runs, which is the modal window's own loop started
        // by the handler. So this must be called before the handler, once per expected window.
        // vista is copied because it runs after this method has returned.
        QTimer::singleShot(0, [this, vista] {
            QWidget* w = QApplication::activeModalWidget();
            // "none" is recorded when no modal window is up, so a comparison with the expected
            // class name fails clearly.
            abertas << (w ? w->metaObject()->className() : "none");
            if (!w)
                return;
            if (vista)
                vista(*w);
            // Left as a user leaves a register: what it was editing is dropped first.
            if (auto* cadastro = dynamic_cast<kiv::shell::ui::TfrmCad_Modelo*>(w); cadastro && cadastro->tabela()
                && cadastro->tabela()->isEditing())
                cadastro->tabela()->cancel();
            // Ending the window lets the handler return from its modal loop, after which the test
            // continues. A BaseWindow ends through its modal result, and other widgets are closed.
            if (auto* b = dynamic_cast<kiv::platform::ui::BaseWindow*>(w))
                b->setModalResult(kiv::platform::ui::ModalResult::Cancel);
            else
                w->close();
        });
    }
    void TearDown() override
    {
        // The windows hold queries on the database's connections: they go first.
        janelasPtr.reset();
        fechaBanco();
    }

    // Replaces the whole access table for user 1. Each argument holds four quoted values in the
    // order acesso, inclui, altera, exclui, so "'SIM', 'NAO', 'NAO', 'NAO'" lets the user in but
    // not change anything. Programs other than these three get no row, which the group register's
    // refusal relies on. The rights are reopened afterwards so that the new rows count.
    void direitos(const char* a0550 = "'SIM', 'SIM', 'SIM', 'SIM'", const char* r3100 = "'SIM', 'SIM', 'SIM', 'SIM'")
    {
        sql(QStringLiteral("delete from acesso; insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui)"
                           " values (1, 'A0500', 'SIM', 'SIM', 'SIM', 'SIM'), (1, 'A0550', %1), (1, 'R3100', %2)")
                .arg(QString::fromLatin1(a0550), QString::fromLatin1(r3100)));
        banco->abreAcessos();
    }

    // Grants full rights, fetches the product register and runs its opening step directly. Rows
    // and globals that the opening should see must be in place before this call. The dialogs are
    // cleared at the end, so a test starts with none recorded.
    TfrmCad_Produtos& abre()
    {
        direitos();
        auto* w = dynamic_cast<TfrmCad_Produtos*>(janelas.instancia(QStringLiteral("TfrmCad_Produtos")));
        EXPECT_NE(w, nullptr);
        w->FormShow();
        dialogs.clear();
        return *w;
    }

    // A product with one stock row per brand given (estoque 3, cost 10, retail 20).
    void produto(int id, const char* codigo, const char* descricao, std::initializer_list<int> marcas = {},
                 const char* cst = "000")
    {
        // Fills the fields that saving insists on, so a product made here can be edited and saved
        // without further input. The id goes in first; the three texts follow in one call, which
        // keeps a percent sign in one of them from being taken as a placeholder.
        sql(QStringLiteral("insert into produtos (id_produto, codigo_produto, descricao, codigo_grupo1, ncm,"
                           " tabela_sit_tributaria, tabela_icm, unidade_entrada, unidade_saida, multiplo_entrada,"
                           " gera_nf, paga_comissao, local_estoque) values (%1, '%2', '%3', 1, '84713012', '%4', 1, 2, 2,"
                           " 1, 'SIM', 'SIM', 'LOJA')")
                .arg(id)
                .arg(QString::fromLatin1(codigo), QString::fromUtf8(descricao), QString::fromLatin1(cst)));
        // With no brands the product has no stock row. atualizado_site gets a date on purpose:
        // tests that expect an action to empty it can tell the difference.
        for (int m : marcas)
            sql(QStringLiteral("insert into estoque (codigo, codigo_marca, estoque, est_deposito, preco_custo, preco_varejo,"
                               " ativo, site, atualizado_site, tipo_produto, origem) values (%1, %2, 3, 0, 10, 20, 'SIM',"
                               " 'NAO', '2026-01-01', 'NORMAL', '0')")
                    .arg(id)
                    .arg(m));
        // Explicit ids leave the sequence behind, and a product created later by a window would
        // collide with them. Taking the maximum also works when ids come in falling order, as with
        // 57 and then 3.
        sql("select setval('produtos_id_produto_seq', (select max(id_produto) from produtos))");
    }

    // The alerts and messages shown, as "title|text" ("|text" for a plain message).
    QStringList avisos() const
    {
        // Questions and input prompts are left out, so a test that answers Yes still compares only
        // what the user was told. The title of a plain message is dropped.
        QStringList out;
        for (const auto& c : dialogs.calls())
            if (c.kind == DialogKind::Alert || c.kind == DialogKind::Message)
                out << (c.kind == DialogKind::Alert ? c.title : QString()) + QLatin1Char('|') + c.text;
        return out;
    }

    // Describes the stock query's pending row as its state followed by the listed fields, joined
    // by single spaces. An empty field therefore shows as two spaces in a row, or as a trailing
    // one at the end. Called while the stock sheet is open, since the row is cancelled when the
    // window closes.
    QString estadoEstoque()
    {
        auto& q = dm->DMExtra->qryEstoque;
        if (q.state() != DatasetState::Insert && q.state() != DatasetState::Edit)
            return QStringLiteral("not editing");
        QStringList v {q.state() == DatasetState::Insert ? QStringLiteral("insert") : QStringLiteral("edit")};
        for (const char* c : {"codigo", "codigo_marca", "estoque", "tipo_produto", "comprar", "origem", "site",
                              "tributa_ipi", "situ_trib_especial", "st_especial", "ativo", "data_cadastro"})
            v << q.fieldByName(QString::fromLatin1(c)).asString().trimmed();
        return v.join(QLatin1Char(' '));
    }

    // The query the register itself edits, so its state shows whether the window is inserting,
    // editing or browsing.
    kiv::platform::db::Query& produtos() { return dm->dmgeral->qryProdutos; }
    // Writes into the current record as if typed; used after btnNovoClick or btnModificarClick has
    // put the query in an editing state.
    void campo(const char* nome, const QVariant& v) { produtos().fieldByName(QString::fromLatin1(nome)).setValue(v); }

    std::unique_ptr<kiv::shell::ui::MenuJanelas> janelasPtr = std::make_unique<kiv::shell::ui::MenuJanelas>();
    // Refers into janelasPtr, so it must not be used once TearDown has reset the pointer.
    kiv::shell::ui::MenuJanelas& janelas = *janelasPtr;
    // Class names the windows asked the registry for, in order.
    QStringList pedidos;
    QStringList abertas;   // class names of the modal windows that showed
    // The row as estadoEstoque saw it while the stock sheet was open.
    QString estoquePreparado;
    QStringList iniciados;
    QTemporaryDir fotos;
    // The path the file picker returns, set by the test before the click.
    QString escolhida;
};

TEST_F(JanelasProdutos, NovoProdutoTemOsPadroesEEscondeAsPaginasDeOutrosDados)
{
    auto& w = abre();
    w.btnNovoClick();
    ASSERT_EQ(produtos().state(), DatasetState::Insert);
    // Each entry is "field=value" and is split at the sign in the loop below.
    const QStringList esperados {"tabela_icm=2", "unidade_entrada=2", "unidade_saida=2", "paga_comissao=SIM",
                                 "peso_liquido=1", "peso_bruto=1", "multiplo_entrada=1", "local_estoque=LOJA",
                                 "gera_nf=SIM"};
    for (const QString& e : esperados) {
        const QString nome = e.section(QLatin1Char('='), 0, 0);
        // The pattern strips a decimal part made only of zeros, so "1,00" compares equal to "1",
        // while a value such as "1,50" would be kept and fail.
        EXPECT_EQ(produtos().fieldByName(nome).asString().trimmed().remove(QRegularExpression(QStringLiteral("[.,]0+$"))),
                  e.section(QLatin1Char('='), 1))
            << nome.toStdString();
    }
    EXPECT_FALSE(w.cbbGeraNF->isEnabled());
    EXPECT_TRUE(w.edtDescricao->isEnabled());
    // Copying and adding stock rows need a saved product, so both buttons stay off during the
    // insert.
    EXPECT_FALSE(w.btnCopia->isEnabled());
    EXPECT_FALSE(w.btnNovoEstoque->isEnabled());
    for (QWidget* escondida : {w.tsFornecedores, w.tsSimilares, w.tsGeral})
        EXPECT_FALSE(w.pgcOpcoes->isTabVisible(w.pgcOpcoes->indexOf(escondida)));
}

TEST_F(JanelasProdutos, NumeracaoAutomaticaPropoeOMaiorCodigoMaisUm)
{
    // The order must be numeric: as text, '9' would come after '10'. 'A1' is not a number and does
    // not count, so the proposal is 10 + 1 = 11.
    sql("update empresa set autonumera = 'SIM';"
        "insert into produtos (id_produto, codigo_produto, descricao) values (1, '7', 'A'), (2, '10', 'B'), (3, '9', 'C'),"
        " (4, 'A1', 'D')");
    auto& w = abre();
    w.btnNovoClick();
    ASSERT_EQ(produtos().state(), DatasetState::Insert);
    EXPECT_EQ(produtos().fieldByName(QStringLiteral("codigo_produto")).asString(), QStringLiteral("11"));
    EXPECT_EQ(produtos().fieldByName(QStringLiteral("codigo_reduzido")).asString(), QStringLiteral("11"));
}

// "Deseja realmente salvar?" is asked before the numbering lock is taken: another workstation
// saves a new product meanwhile without waiting, and the code it took is replaced by the next one.
TEST_F(JanelasProdutos, PerguntaAbertaNaoPrendeANumeracao)
{
    // The highest code is 10, so the form proposes 11 when the new product is started.
    sql("update empresa set autonumera = 'SIM';"
        "insert into produtos (id_produto, codigo_produto, descricao) values (100, '10', 'B')");
    auto& w = abre();
    w.btnNovoClick();
    ASSERT_EQ(produtos().fieldByName(QStringLiteral("codigo_produto")).asString(), QStringLiteral("11"));
    campo("codigo_grupo1", 1);
    campo("descricao", QStringLiteral("MARTELO UNHA"));
    campo("ncm", QStringLiteral("84713012"));
    campo("tabela_sit_tributaria", QStringLiteral("000"));
    QString outraEstacao;
    // Starts as true, so the later check also fails if the question was never asked and the hook
    // never ran.
    bool emTransacao = true;
    // The hook runs while the question is open. Other questions are let through untouched.
    dialogs.whileAsking = [&](const QString& pergunta) {
        if (pergunta != QLatin1String("Deseja realmente salvar?"))
            return;
        emTransacao = dm->dmgeral->UniConnection1.inTransaction();
        // A second connection plays the other workstation. The hook runs inside the first one's
        // save, so waiting for a lock held there could never end; the two-second timeout turns
        // such a wait into an error.
        auto outra = kiv::shell::testing::conexaoTeste(banco->db);
        outra->execSql(QStringLiteral("set lock_timeout = '2s'"));
        // Taking the number and inserting the product share one transaction, which is committed
        // before the question is answered.
        kiv::platform::db::Transaction tx(*outra);
        outraEstacao = kiv::registers::produtos::proximoCodigoProduto(*outra);
        outra->execSql(QStringLiteral("insert into produtos (id_produto, codigo_produto, descricao) values (50, :c, 'OUTRA')"),
                       {{QStringLiteral("c"), outraEstacao}});
        tx.commit();
    };
    dialogs.answer(DialogButton::Yes);
    aoAbrir([](QWidget&) {});   // the stock sheet the new product asks for
    w.btnSalvarClick();
    // The hook refers to local variables of this test, so it is removed before they go out of
    // scope.
    dialogs.whileAsking = {};
    EXPECT_FALSE(emTransacao);
    // The proposed 11 was not saved yet, so the other workstation gets it too. The final list
    // shows this product moved on to 12.
    EXPECT_EQ(outraEstacao, QStringLiteral("11"));
    ASSERT_EQ(produtos().state(), DatasetState::Browse);
    EXPECT_EQ(value("select string_agg(codigo_produto || ' ' || descricao, ', ' order by codigo_produto) from produtos"),
              QStringLiteral("10 B, 11 OUTRA, 12 MARTELO UNHA"));
}

TEST_F(JanelasProdutos, AbreNoProdutoPedidoUmaVezEContaOsCaracteres)
{
    produto(57, "900", "SERROTE");
    produto(3, "100", "ALICATE");
    // The product to open on is passed through a global, which must be set before the register
    // opens.
    kiv::shell::globals().codigo_localizar = QStringLiteral("57");
    auto& w = abre();
    EXPECT_EQ(w.produtoAtual(), 57);
    // The request is used once. The second FormShow finds it empty and lands on code 100, which
    // belongs to product 3, although its id is not what decides.
    EXPECT_TRUE(kiv::shell::globals().codigo_localizar.isEmpty());
    w.FormShow();
    EXPECT_EQ(w.produtoAtual(), 3);   // first in code order

    struct Caso {
        int tamanho;
        const char* contador;
        bool vermelho;
    };
    // The limit lies between 50 and 51: fifty characters are still shown normally and the
    // fifty-first turns the counter red. An empty text shows a bare "0".
    for (const Caso c : {Caso {0, "0", false}, Caso {50, "50 caracteres", false}, Caso {51, "51 caracteres", true}}) {
        SCOPED_TRACE(c.tamanho);
        w.edtDescricao->setText(QString(c.tamanho, QLatin1Char('A')));
        w.edtDescricaoChange();
        EXPECT_EQ(w.lblContador->text(), QString::fromLatin1(c.contador));
        EXPECT_EQ(w.lblContador->styleSheet().contains(QStringLiteral("red")), c.vermelho);
    }
}

TEST_F(JanelasProdutos, JanelasDeOutrasAreasSaoPedidasPeloNome)
{
    produto(1, "500", "MARTELO", {1, 2});
    auto& w = abre();
    ASSERT_TRUE(w.qryEstoque_Grade.locate(QStringLiteral("codigo_marca"), 2));
    // Windows of the area: they show over the register.
    struct Aberta {
        // Holding handlers as member pointers lets one loop drive several buttons of the same
        // window.
        void (TfrmCad_Produtos::*acao)();
        const char* classe;
    };
    const Aberta abertasCasos[] = {
        {&TfrmCad_Produtos::btnConsultaClick, "TfrmConsulta_Produtos"},
        {&TfrmCad_Produtos::btnSimilaresClick, "TfrmConversoes"},
        {&TfrmCad_Produtos::btnModificarEstoqueClick, "TfrmCad_Estoque"},
    };
    for (const Aberta& c : abertasCasos) {
        SCOPED_TRACE(c.classe);
        // The row is selected again in each round, so the check does not depend on what the
        // previous window did to the grid.
        ASSERT_TRUE(w.qryEstoque_Grade.locate(QStringLiteral("codigo_marca"), 2));
        pedidos.clear();
        abertas.clear();
        // Queued before the action, because the handler does not return until the window is
        // closed. The last round opens the stock sheet, so that is the state left in
        // estoquePreparado.
        aoAbrir([this](QWidget&) { estoquePreparado = estadoEstoque(); });
        (w.*c.acao)();
        // One request by bare class name, and one modal window whose meta-object name carries the
        // namespace.
        EXPECT_EQ(pedidos, QStringList {QString::fromLatin1(c.classe)});
        EXPECT_EQ(abertas, QStringList {QStringLiteral("kiv::registers::produtos::ui::") + QString::fromLatin1(c.classe)});
    }
    // The stock sheet got the selected row in change state.
    EXPECT_EQ(estoquePreparado, QStringLiteral("edit 1 2 3 NORMAL  0 NAO    SIM "));
    // Closing the sheet cancels the edit, so the shared stock query is not left holding it.
    EXPECT_NE(dm->DMExtra->qryEstoque.state(), DatasetState::Edit);

    // Windows of areas not in this version say so.
    for (void (TfrmCad_Produtos::*acao)() : {&TfrmCad_Produtos::btnSincClick, &TfrmCad_Produtos::btnMarketplaceClick}) {
        dialogs.clear();
        (w.*acao)();
        EXPECT_EQ(avisos(), QStringList {QStringLiteral("|Esta tela não está disponível nesta versão do sistema.")});
    }
}

TEST_F(JanelasProdutos, GravarConfereOsCamposNaOrdemEParaNoPrimeiro)
{
    produto(1, "500", "MARTELO");
    struct Caso {
        const char* nome;
        // Each case empties a single field, so the alert can only come from that one.
        const char* vazio;          // the field emptied, "" for none
        const char* codigo;
        const char* esperado;
    };
    // The first case repeats the group and code of the product already stored. The others use the
    // free code 501, so the duplicate check lets them reach the field checks.
    const Caso casos[] = {
        {"same groups and code", "", "500", "Este produto já deu entrada"},
        {"code", "codigo_produto", "501", "O campo Código é obrigatório"},
        {"description", "descricao", "501", "O campo Descrição é obrigatório"},
        {"ICMS rule", "tabela_icm", "501",
         "O campo % Icms Interno é obrigatório (as alíquotas ficam em Arquivos > Tabelas > Tributário > Alíquota de ICMS Interna)"},
        {"NCM", "ncm", "501", "O campo Código NCM/SH é obrigatório"},
        {"tax situation", "tabela_sit_tributaria", "501", "O campo CST do ICMS é obrigatório"},
        {"entry unit", "unidade_entrada", "501", "O campo Unid. Entrada é obrigatório"},
        {"exit unit", "unidade_saida", "501", "O campo Unid. Saída é obrigatório"},
        {"entry multiple", "multiplo_entrada", "501", "O campo Múltiplo Entrada é obrigatório"},
    };
    auto& w = abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The new record's defaults fill the ICMS rule, both units and the entry multiple; the
        // remaining required fields are set below. Without both, an earlier check would answer for
        // a later one.
        w.btnNovoClick();
        campo("codigo_grupo1", 1);
        campo("codigo_produto", QString::fromLatin1(c.codigo));
        campo("descricao", QStringLiteral("MARTELO UNHA"));
        campo("ncm", QStringLiteral("84713012"));
        campo("tabela_sit_tributaria", QStringLiteral("000"));
        if (*c.vazio)
            produtos().fieldByName(QString::fromLatin1(c.vazio)).clear();
        dialogs.clear();
        w.btnSalvarClick();
        EXPECT_EQ(avisos(), QStringList {QStringLiteral("Alerta|") + QString::fromUtf8(c.esperado)});
        // A refused save leaves the record open, with its values, for the user to correct.
        EXPECT_EQ(produtos().state(), DatasetState::Insert);
        // Drops the refused insert so the next round starts from a fresh record.
        w.CancelaAcoes();
    }
    // Only the product put in at the start is there; no refused case was stored.
    EXPECT_EQ(value("select count(*) from produtos"), QStringLiteral("1"));
}

TEST_F(JanelasProdutos, GravarUmProdutoSemFichaPedeAFichaDeEstoqueNoCadastroDeEstoque)
{
    auto& w = abre();
    w.btnNovoClick();
    campo("codigo_grupo1", 2);
    campo("codigo_produto", QStringLiteral("700"));
    campo("descricao", QStringLiteral("FITA ISOLANTE"));
    campo("ncm", QStringLiteral("84713012"));
    campo("tabela_sit_tributaria", QStringLiteral("102"));
    dialogs.answer(DialogButton::Yes);   // "Deseja realmente salvar?"
    // Prepared before saving, because the save itself opens the stock sheet and waits for it.
    aoAbrir([this](QWidget&) { estoquePreparado = estadoEstoque(); });
    w.btnSalvarClick();
    ASSERT_EQ(produtos().state(), DatasetState::Browse);
    // The test never set gera_nf or unidade_saida; SIM and 2 are the defaults of a new product
    // carried into the table.
    EXPECT_EQ(value("select codigo_produto || ' ' || descricao || ' ' || gera_nf || ' ' || unidade_saida from produtos"),
              QStringLiteral("700 FITA ISOLANTE SIM 2"));
    const QString id = value("select id_produto from produtos where codigo_produto = '700'");
    // The stock sheet opens on a new row of the product, asked for by class name.
    EXPECT_TRUE(pedidos.contains(QStringLiteral("TfrmCad_Estoque")));
    EXPECT_EQ(abertas, QStringList {QStringLiteral("kiv::registers::produtos::ui::TfrmCad_Estoque")});
    // The double space after the product id is the brand, still empty for the user to choose. The
    // quantity starts at 0, and the last value is the fixed clock's date.
    EXPECT_EQ(estoquePreparado, QStringLiteral("insert %1  0 NORMAL SIM 0 SIM NAO SIM NAO SIM 30/06/2026").arg(id));
    // Left without saving: nothing is left half-made.
    EXPECT_NE(dm->DMExtra->qryEstoque.state(), DatasetState::Insert);
    // The sheet was cancelled, so the product is saved but has no stock row.
    EXPECT_EQ(value("select count(*) from estoque"), QStringLiteral("0"));
    // The pages hidden during the insert come back once the product is saved.
    for (QWidget* pagina : {w.tsFornecedores, w.tsSimilares, w.tsGeral})
        EXPECT_TRUE(w.pgcOpcoes->isTabVisible(w.pgcOpcoes->indexOf(pagina)));
    EXPECT_TRUE(w.btnCopia->isEnabled());
}

TEST_F(JanelasProdutos, ModificarGravaEEsvaziaAtualizadoSite)
{
    produto(1, "500", "MARTELO", {1, 2});
    auto& w = abre();
    w.btnModificarClick();
    ASSERT_EQ(produtos().state(), DatasetState::Edit);
    // Editing keeps the similar-items page, unlike an insert, while the other two pages are
    // hidden.
    EXPECT_TRUE(w.pgcOpcoes->isTabVisible(w.pgcOpcoes->indexOf(w.tsSimilares)));
    EXPECT_FALSE(w.pgcOpcoes->isTabVisible(w.pgcOpcoes->indexOf(w.tsFornecedores)));
    EXPECT_FALSE(w.pgcOpcoes->isTabVisible(w.pgcOpcoes->indexOf(w.tsGeral)));
    // The group register takes its own right.
    w.btnGruposClick();
    // abre() gives no access row for the group register, so full rights on products do not open
    // it.
    EXPECT_EQ(avisos(), QStringList {QStringLiteral("|Acesso negado para seu usuário!")});
    EXPECT_TRUE(pedidos.isEmpty());
    campo("descricao", QStringLiteral("MARTELO DE BORRACHA"));
    dialogs.answer(DialogButton::Yes);
    w.btnSalvarClick();
    EXPECT_EQ(value("select descricao from produtos where id_produto = 1"), QStringLiteral("MARTELO DE BORRACHA"));
    // Both stock rows started with a date. Saving the product empties it on each of them, not only
    // on the selected one.
    EXPECT_EQ(value("select count(*) from estoque where atualizado_site is not null"), QStringLiteral("0"));
    EXPECT_TRUE(pedidos.isEmpty());   // it has stock rows: no new one is started
}

TEST_F(JanelasProdutos, ExcluirRecusaProdutoComFichaOuMovimentacaoEGravaOLog)
{
    produto(1, "500", "MARTELO", {1});
    produto(2, "501", "SERROTE");
    produto(3, "502", "ALICATE");
    // Product 2 has a movement but no stock row, so it passes the first check and is refused by
    // the second. Product 3 has neither and can go.
    sql("insert into estoque_movimentacao (id_produto, codigo_marca, qtde) values (2, 1, 1)");
    auto& w = abre();
    struct Caso {
        int id;
        const char* aviso;
    };
    for (const Caso c : {Caso {1, "Alerta|Produto com ficha de estoque não pode ser deletado"},
                         Caso {2, "Alerta|Produto com movimentação não pode ser deletado"}}) {
        SCOPED_TRACE(c.id);
        // The register deletes the query's current record, so each case is positioned first.
        ASSERT_TRUE(produtos().locate(QStringLiteral("id_produto"), c.id));
        dialogs.clear();
        w.btnExcluirClick();
        EXPECT_EQ(avisos(), QStringList {QString::fromUtf8(c.aviso)});
    }
    ASSERT_TRUE(produtos().locate(QStringLiteral("id_produto"), 3));
    dialogs.clear();
    // This question is confirmed with Ok, not with the Yes that saving takes.
    dialogs.answer(DialogButton::Ok);   // "Deseja realmente deletar?"
    w.btnExcluirClick();
    EXPECT_EQ(avisos(), QStringList {QStringLiteral("|Produto excluído com sucesso")});
    EXPECT_EQ(value("select string_agg(id_produto::text, ',' order by id_produto) from produtos"), QStringLiteral("1,2"));
    // The delete leaves one log row naming the user, the register and the id of the removed
    // product.
    EXPECT_EQ(value("select tipo || '|' || usuario || '|' || tabela || '|' || descricao || '|' || motivo from logs"),
              QStringLiteral("ALERTA|ANA|CADASTRO DE PRODUTOS|EXCLUIDO O REGISTRO 3 - 1 - |EXCLUSÃO"));
}

TEST_F(JanelasProdutos, CodigoRepetidoAvisaEOfereceIrAoProduto)
{
    produto(1, "500", "MARTELO", {1});
    produto(2, "600", "SERROTE");
    auto& w = abre();
    ASSERT_TRUE(produtos().locate(QStringLiteral("id_produto"), 2));
    w.btnModificarClick();
    // Its own code: nothing to say.
    w.edtCodigoExit();
    EXPECT_TRUE(dialogs.calls().isEmpty());
    w.edtCodigo->setText(QStringLiteral("500"));
    // The answer No keeps the user in the edit; only the alert and the question were shown.
    dialogs.answer(DialogButton::No);
    w.edtCodigoExit();
    EXPECT_EQ(avisos(), QStringList {QStringLiteral("Alerta|Este código já existe em um produto ativo")});
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseja ir a ficha de cadastro do produto?"));
    EXPECT_EQ(produtos().state(), DatasetState::Edit);
    dialogs.clear();
    dialogs.answer(DialogButton::Yes);
    w.edtCodigoExit();
    // The answer Yes gives up the edit and moves the register to product 1, the owner of the code.
    EXPECT_EQ(produtos().state(), DatasetState::Browse);
    EXPECT_EQ(w.produtoAtual(), 1);
}

TEST_F(JanelasProdutos, AcoesDaFichaDeEstoquePedemSeuDireitoEMovemODeposito)
{
    produto(1, "500", "MARTELO", {1});
    auto& w = abre();
    // Access to the stock register without the rights to include, change or delete.
    direitos("'SIM', 'NAO', 'NAO', 'NAO'");
    // The buttons follow the register's rights; each action asks its own.
    EXPECT_TRUE(w.btnNovoEstoque->isEnabled());
    w.btnNovoEstoqueClick();
    w.btnExcluirEstoqueClick();
    w.EnviarparaDepsito1Click();
    // Each of the three handlers refuses once, and none gets as far as asking for a window.
    EXPECT_EQ(avisos(), QStringList(3, QStringLiteral("Alerta|Sem permissão para o seu usuário")));
    EXPECT_TRUE(pedidos.isEmpty());

    direitos();
    struct Caso {
        void (TfrmCad_Produtos::*acao)();
        const char* qtde;
        const char* aviso;     // "" for none
        const char* depois;    // estoque est_deposito, and the ledger rows
    };
    // The cases run in order on the same stock row, each starting from the balance the previous
    // one left. Sending 2 turns 3 and 0 into 1 and 2, and bringing 2 back restores 3 and 0.
    // Sending zero writes nothing, whereas an adjustment to zero still adds a ledger row.
    const Caso casos[] = {
        {&TfrmCad_Produtos::EnviarparaDepsito1Click, "5", "Quantidade maior que a atual em estoque.", "3 0 |"},
        {&TfrmCad_Produtos::EnviarparaDepsito1Click, "0", "", "3 0 |"},
        {&TfrmCad_Produtos::EnviarparaDepsito1Click, "2", "", "1 2 |PE 5152 2"},
        {&TfrmCad_Produtos::TrazerdoDepsito1Click, "3", "Quantidade maior que a atual em depósito.", "1 2 |PE 5152 2"},
        {&TfrmCad_Produtos::TrazerdoDepsito1Click, "2", "", "3 0 |PE 5152 2,DV 1152 2"},
        {&TfrmCad_Produtos::AcertoDepsito1Click, "0", "", "3 0 |PE 5152 2,DV 1152 2,DV 1152 0"},
        // Absurd input: refused by name, or outside the action's range, and nothing is written.
        {&TfrmCad_Produtos::EnviarparaDepsito1Click, "1e3", "O campo Qtd: ", "3 0 |PE 5152 2,DV 1152 2,DV 1152 0"},
        {&TfrmCad_Produtos::EnviarparaDepsito1Click, "dois", "O campo Qtd: ", "3 0 |PE 5152 2,DV 1152 2,DV 1152 0"},
        {&TfrmCad_Produtos::EnviarparaDepsito1Click, "-2", "", "3 0 |PE 5152 2,DV 1152 2,DV 1152 0"},
        {&TfrmCad_Produtos::AcertoDepsito1Click, "123456789012", "O campo Qtd aceita no máximo 11 dígitos antes da vírgula.",
         "3 0 |PE 5152 2,DV 1152 2,DV 1152 0"},
        // A whole number: "1,9" sends one unit, and never through a binary fraction.
        {&TfrmCad_Produtos::EnviarparaDepsito1Click, "1,9", "", "2 1 |PE 5152 2,DV 1152 2,DV 1152 0,PE 5152 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.qtde) + " " + c.depois);
        dialogs.clear();
        // The quantity is queued as typed text, so parsing and refusal are tested along with the
        // movement.
        dialogs.answerInput(QString::fromLatin1(c.qtde));
        (w.*c.acao)();
        EXPECT_EQ(dialogs.calls().first().text, QStringLiteral("  Qtd:"));
        const QStringList mostrados = avisos();
        // Only the start of the alert is compared, because the text after "O campo Qtd: " is not
        // fixed by the table.
        if (*c.aviso) {
            ASSERT_EQ(mostrados.size(), 1);
            EXPECT_TRUE(mostrados.first().startsWith(QStringLiteral("Alerta|") + QString::fromUtf8(c.aviso)))
                << mostrados.first().toStdString();
        } else {
            EXPECT_TRUE(mostrados.isEmpty()) << mostrados.join(u'\n').toStdString();
        }
        // Puts the balances and the whole ledger into one string, so one comparison shows both
        // what changed and what did not. It relies on there being a single stock row. The coalesce
        // keeps an empty ledger from making the whole text null.
        EXPECT_EQ(value("select trunc(estoque)::text || ' ' || trunc(est_deposito)::text || ' |' || coalesce((select"
                        " string_agg(trim(tipo_dcto) || ' ' || trim(codigo_movimento_estoque) || ' ' || trunc(qtde)::text,"
                        " ',' order by id_estoque_movimentacao) from estoque_movimentacao), '') from estoque"),
                  QString::fromLatin1(c.depois));
    }
}

TEST_F(JanelasProdutos, ExcluirFichaDeEstoqueRecusaItemComPedido)
{
    produto(1, "500", "MARTELO", {1, 2});
    // The order covers brand 1 only, so the row of brand 2 may still be deleted.
    sql("insert into itens_pedido (num_pedido, id_produto, codigo_marca, quantidade) values (10, 1, 1, 1)");
    // Belongs to the row that is deleted, to show that its barcodes go with it.
    sql("insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values (1, 2, '7890000000017')");
    auto& w = abre();
    ASSERT_TRUE(w.qryEstoque_Grade.locate(QStringLiteral("codigo_marca"), 1));
    w.btnExcluirEstoqueClick();
    EXPECT_EQ(avisos(), QStringList {QStringLiteral(
                            "Alerta|Não é possivel deletar essa ficha de estoque pois esse item possui movimentação gerada")});
    ASSERT_TRUE(w.qryEstoque_Grade.locate(QStringLiteral("codigo_marca"), 2));
    dialogs.answer(DialogButton::Ok);
    w.btnExcluirEstoqueClick();
    EXPECT_EQ(value("select string_agg(codigo_marca::text, ',') from estoque"), QStringLiteral("1"));
    EXPECT_EQ(value("select count(*) from produtos_codigo_barras"), QStringLiteral("0"));
}

TEST_F(JanelasProdutos, FotoSoEmEdicaoEArquivoInvalidoAvisaSemApagarNada)
{
    produto(1, "500", "MARTELO", {1});
    auto& w = abre();
    // The register is only browsing here, so the photo is refused before a file is picked.
    w.btnAdicionaFotoClick();
    EXPECT_EQ(avisos(), QStringList {QStringLiteral("Atenção|Somente no modo de modificação ou inserção")});

    // A file picked inside the photo folder that is not a picture at all.
    escolhida = fotos.filePath(QStringLiteral("estragada.jpg"));
    QFile f(escolhida);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto não é uma imagem");
    f.close();
    w.btnModificarClick();
    dialogs.clear();
    w.btnAdicionaFotoClick();
    // The file is reported as invalid, but it is still attached: the following checks find its row
    // and its copy in the folder.
    EXPECT_EQ(avisos(), QStringList {QStringLiteral("|Imagem inválida, escolha outra")});
    const QString nome = value("select imagem from produtos_imagem where id_produto = 1");
    // The name starts with the clock as day, month, two-digit year, hour, minute, second and
    // milliseconds: 30 06 26 14 05 09 120. The extension of estragada.jpg comes out in upper case.
    EXPECT_EQ(nome, QStringLiteral("300626140509120") + QStringLiteral("1.JPG"));
    EXPECT_TRUE(QFile::exists(fotos.filePath(nome)));
    // The picked file already lay in the photo folder. It is copied under the new name, not moved.
    EXPECT_TRUE(QFile::exists(escolhida));

    // Deleting the photo takes the row only.
    dialogs.clear();
    dialogs.answer(DialogButton::Ok);
    w.btnExcluiFotoClick();
    EXPECT_EQ(value("select count(*) from produtos_imagem"), QStringLiteral("0"));
    EXPECT_TRUE(QFile::exists(fotos.filePath(nome)));

    // The navigator's delete needs no edit, only its question.
    sql(QStringLiteral("insert into produtos_imagem (id_produto, imagem) values (1, '%1'), (1, '%1')").arg(nome));
    // Answers the question raised by cancelling the edit started further up.
    dialogs.answer(DialogButton::Yes);
    w.btnCancelaClick();
    // The rows were inserted behind the window's back, so it has to read them again.
    w.atualiza();
    dialogs.clear();
    dialogs.answer(DialogButton::No);
    w.btnFotoNavExcluiClick();
    // The answer No leaves both rows in place.
    EXPECT_EQ(value("select count(*) from produtos_imagem"), QStringLiteral("2"));
    dialogs.answer(DialogButton::Yes);
    w.btnFotoNavExcluiClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Excluir registro?"));
    EXPECT_EQ(value("select count(*) from produtos_imagem"), QStringLiteral("1"));
    // The file stays even though a row naming it was deleted.
    EXPECT_TRUE(QFile::exists(fotos.filePath(nome)));
}

TEST_F(JanelasProdutos, VarnelSoParaFichaDoSite)
{
    produto(1, "500", "MARTELO", {1, 2});
    // produto() creates stock rows with site at NAO; only brand 2 is switched on.
    sql("update estoque set site = 'SIM' where codigo_marca = 2");
    auto& w = abre();
    ASSERT_TRUE(w.qryEstoque_Grade.locate(QStringLiteral("codigo_marca"), 1));
    w.btnVarnelClick();
    EXPECT_EQ(avisos(), QStringList {QStringLiteral("Alerta|Este produto não está habilitado para atualizar no site")});
    EXPECT_TRUE(iniciados.isEmpty());
    ASSERT_TRUE(w.qryEstoque_Grade.locate(QStringLiteral("codigo_marca"), 2));
    w.btnVarnelClick();
    ASSERT_EQ(iniciados.size(), 1);
    // Only the end of the path is compared, so the folder the program runs from does not matter.
    EXPECT_TRUE(iniciados.first().endsWith(QStringLiteral("bin/varnel.exe")));
    // The date is emptied on both stock rows, though only the row of brand 2 was selected.
    EXPECT_EQ(value("select count(*) from estoque where atualizado_site is not null"), QStringLiteral("0"));
}

TEST_F(JanelasProdutos, PesquisaDaGradeMostraSoAsColunasDeTelas)
{
    produto(1, "500", "MARTELO", {1});
    produto(2, "600", "SERROTE", {1});
    // The rows are inserted in the opposite order to posicao, so the expected titles show that the
    // column order follows posicao. Fields not listed here must be hidden.
    sql("insert into telas (tela, tabela, campo, campo_exibicao, largura, posicao) values"
        " ('PRODUTOS', 'PRODUTOS', 'descricao', 'Descrição', 30, 1), ('PRODUTOS', 'PRODUTOS', 'codigo_produto', 'Código', 10, 0)");
    auto& w = abre();
    // An empty search brings every product.
    w.btnPesquisaClick();
    EXPECT_EQ(w.qryPesquisa_Grade.recordCount(), 2);
    // Lower-case and partial text still finds SERROTE.
    w.edtPesqDescricao->setText(QStringLiteral("serr"));
    w.btnPesquisaClick();
    ASSERT_EQ(w.qryPesquisa_Grade.recordCount(), 1);
    QStringList visiveis;
    for (const auto& c : w.grdPesquisa->columns())
        if (c.visible)
            visiveis << c.title;
    EXPECT_EQ(visiveis, (QStringList {QStringLiteral("Código"), QStringLiteral("Descrição")}));
    // A double click on the result takes the register to that product.
    w.grdPesquisaDblClick();
    EXPECT_EQ(w.produtoAtual(), 2);
}

TEST_F(JanelasProdutos, CopiaZeraAsFichasECompartilhaAsFotos)
{
    produto(1, "500", "MARTELO", {1, 2, 3}, "060");
    sql("insert into produtos_imagem (id_produto, imagem) values (1, 'a.JPG'), (1, 'b.JPG')");
    auto& copia = *dynamic_cast<TfrmCopia_Cad_Produto*>(janelas.instancia(QStringLiteral("TfrmCopia_Cad_Produto")));
    // The source product and brand are given before FormShow, which prepares the dialog from them.
    copia.setOrigem(1, 2);
    copia.FormShow();
    EXPECT_TRUE(copia.edtCodigo->isEnabled());
    EXPECT_EQ(copia.qryMarcas.recordCount(), 3);   // active brands only
    // The code field is still empty, which is the first refusal. The second click uses the
    // source's own code and is refused as a duplicate.
    copia.btnCopiarClick();
    copia.edtCodigo->setText(QStringLiteral("500"));
    copia.btnCopiarClick();
    EXPECT_EQ(avisos(), (QStringList {QStringLiteral("Alerta|Precisa de um código do produto"),
                                      QStringLiteral("Alerta|Este código já existe em um produto")}));
    EXPECT_EQ(value("select count(*) from produtos"), QStringLiteral("1"));

    // Typed in lower case; the stored code is upper case.
    copia.edtCodigo->setText(QStringLiteral("m500b"));
    dialogs.answer(DialogButton::Yes);   // "Deseja clonar as imagens?"
    copia.btnCopiarClick();
    EXPECT_EQ(copia.modalResult(), kiv::platform::ui::ModalResult::Ok);
    const QString novo = QString::number(copia.novoProduto());
    EXPECT_EQ(value(QStringLiteral("select codigo_produto || ' ' || tabela_sit_tributaria from produtos where id_produto = %1")
                        .arg(novo)),
              QStringLiteral("M500B 060"));
    // Without a brand chosen, the copy gets a row for each brand of the source. Quantity and price
    // start at zero, although the source rows hold 3 and 20.
    EXPECT_EQ(value(QStringLiteral("select string_agg(codigo_marca || ':' || trunc(estoque) || ':' || trunc(preco_varejo),"
                                   " ',' order by codigo_marca) from estoque where codigo = %1")
                        .arg(novo)),
              QStringLiteral("1:0:0,2:0:0,3:0:0"));
    // The new rows carry the same file names, so both products point to the same pictures.
    EXPECT_EQ(value(QStringLiteral("select string_agg(imagem, ',' order by imagem) from produtos_imagem where id_produto = %1")
                        .arg(novo)),
              QStringLiteral("a.JPG,b.JPG"));

    // Opened again for a second copy, this time limited to brand 3 and with the pictures declined.
    copia.FormShow();
    copia.edtCodigo->setText(QStringLiteral("M500C"));
    copia.cbbMarca->setKeyValue(3);
    dialogs.answer(DialogButton::No);
    copia.btnCopiarClick();
    const QString outro = QString::number(copia.novoProduto());
    EXPECT_EQ(value(QStringLiteral("select string_agg(codigo_marca::text, ',') from estoque where codigo = %1").arg(outro)),
              QStringLiteral("3"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from produtos_imagem where id_produto = %1").arg(outro)),
              QStringLiteral("0"));
}

TEST_F(JanelasProdutos, CadastroRapidoGravaOProdutoTemporario)
{
    auto& temp = *dynamic_cast<TfrmCad_Prod_Temp*>(janelas.instancia(QStringLiteral("TfrmCad_Prod_Temp")));
    temp.FormShow();
    EXPECT_EQ(temp.edtPreco->text(), QStringLiteral("0,00"));
    // A description with the price still at zero is refused, and so is a price without a
    // description; both give the same message.
    temp.edtDescricao->setText(QStringLiteral("PARAFUSO AVULSO"));
    temp.btnGravarClick();
    temp.edtDescricao->clear();
    temp.edtPreco->setText(QStringLiteral("12,5"));
    temp.btnGravarClick();
    EXPECT_EQ(avisos(), QStringList(2, QStringLiteral("|Descrição e/ou valor invalido(s)")));
    // Leaving the field rewrites the price with two decimals, "12,5" becoming "12,50".
    temp.edtPrecoExit();
    EXPECT_EQ(temp.edtPreco->text(), QStringLiteral("12,50"));
    temp.edtDescricao->setText(QStringLiteral("PARAFUSO AVULSO"));
    temp.btnGravarClick();
    // The price serves as both retail and wholesale, and the cost is half of it: 12.50 x 0.5 =
    // 6.25. The code is TMP followed by the clock down to the second, and the short code is its
    // first seven characters. The brand DIVERSOS.OS was not seeded, so the save had to create it.
    EXPECT_EQ(value("select p.codigo_produto || ' ' || p.codigo_reduzido || ' ' || p.tabela_sit_tributaria || ' '"
                    " || e.preco_varejo::numeric(15,2) || ' ' || e.preco_atacado::numeric(15,2) || ' '"
                    " || e.preco_custo::numeric(15,2) || ' ' || trunc(e.markup_varejo) || ' ' || trim(m.marca)"
                    " from produtos p join estoque e on e.codigo = p.id_produto join marca m on m.codigo = e.codigo_marca"),
              QStringLiteral("TMP300626140509 TMP3006 00 12.50 12.50 6.25 50 DIVERSOS.OS"));
    dialogs.clear();
    // The same description is refused even with another price.
    temp.FormShow();
    temp.edtDescricao->setText(QStringLiteral("PARAFUSO AVULSO"));
    temp.edtPreco->setText(QStringLiteral("3"));
    temp.btnGravarClick();
    EXPECT_EQ(avisos(), QStringList {QStringLiteral("|Já existe um produto com essa descrição")});
}

TEST_F(JanelasProdutos, CodigoDoFornecedorRepetidoERecusado)
{
    produto(1, "500", "MARTELO", {1, 2});
    // The stored code that the first case collides with. That case differs only in letter case, so
    // the comparison must ignore it.
    sql("insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec)"
        " values (1, 1, 1, 'SUL-77')");
    auto& w = abre();
    auto& q = dm->DMExtra->qryFornecedores_Itens_Estoque;
    auto& dlg = *dynamic_cast<TfrmCad_Fornecedores_Itens_Estoque*>(
        janelas.instancia(QStringLiteral("TfrmCad_Fornecedores_Itens_Estoque")));
    struct Caso {
        int marca;
        int fornecedor;
        const char* codigo;
        bool aceito;
    };
    const Caso casos[] = {
        {1, 1, "sul-77", false},   // same supplier, product and brand
        {1, 2, "SUL-77", true},    // another supplier
        {2, 1, "SUL-77", true},    // another brand of the product
    };
    for (const Caso& c : casos) {
        // Encodes the case in one number: 21 is supplier 2 with brand 1.
        SCOPED_TRACE(c.fornecedor * 10 + c.marca);
        ASSERT_TRUE(w.qryEstoque_Grade.locate(QStringLiteral("codigo_marca"), c.marca));
        // What the register's "&Novo" prepares before it opens the dialog.
        q.close();
        q.setSql(QStringLiteral("select * from fornec_itens_estoque where codigo = 1 and codigo_marca = :m"));
        q.setParam(QStringLiteral("m"), c.marca);
        q.open();
        q.append();
        q.fieldByName(QStringLiteral("codigo")).setAsInteger(1);
        q.fieldByName(QStringLiteral("codigo_marca")).setAsInteger(c.marca);
        dlg.FormShow();
        // Set after FormShow, as the user picks the supplier in the open dialog.
        q.fieldByName(QStringLiteral("codigo_fornecedor")).setAsInteger(c.fornecedor);
        dlg.edtCodigoFornecedor->setText(QString::fromLatin1(c.codigo));
        dialogs.clear();
        // Only an accepted code reaches the question, so an answer is queued only for those cases.
        if (c.aceito)
            dialogs.answer(DialogButton::Yes);
        dlg.btnSalvarClick();
        EXPECT_EQ(avisos(), c.aceito ? QStringList() : QStringList {QStringLiteral("Alerta|Já existe esse código com esse fornecedor")});
        // A refused save leaves the query editing; it is cancelled so the next round can reopen
        // it.
        if (q.isEditing())
            q.cancel();
    }
    // The seeded row and the two accepted ones; the refused code left no trace.
    EXPECT_EQ(value("select string_agg(codigo_marca || '/' || codigo_fornecedor || '/' || trim(codigo_prod_fornec), ','"
                    " order by codigo_marca, codigo_fornecedor) from fornec_itens_estoque"),
              QStringLiteral("1/1/SUL-77,1/2/SUL-77,2/1/SUL-77"));
    dialogs.clear();
    w.btnModificarFornecedorClick();
    EXPECT_EQ(avisos(), QStringList {QStringLiteral("Alerta|Para modificar exclua o item e o adicione novamente")});

    // The page's "Exc&luir" takes the selected row of the selected stock row only.
    ASSERT_TRUE(w.qryEstoque_Grade.locate(QStringLiteral("codigo_marca"), 1));
    // The links were saved through the dialog's query, so the register's supplier page is read
    // again before a row is looked up.
    w.atualiza();
    ASSERT_TRUE(w.qryFornecedores_Itens.locate(QStringLiteral("codigo_fornecedor"), 2));
    dialogs.answer(DialogButton::Ok);
    w.btnExcluirFornecedorClick();
    // Only supplier 2 of brand 1 is gone. The row of brand 2 with the same code is untouched.
    EXPECT_EQ(value("select string_agg(codigo_marca || '/' || codigo_fornecedor, ',' order by codigo_marca,"
                    " codigo_fornecedor) from fornec_itens_estoque"),
              QStringLiteral("1/1,2/1"));
}

TEST_F(JanelasProdutos, ExcluirSimilarTiraSoALinhaEscolhida)
{
    produto(1, "500", "MARTELO", {1});
    produto(2, "600", "MARTELO B", {2});
    // Product 1 is linked to product 2 and to a code without a product. The third row is the link
    // back from product 2, which the list of product 1 must not show.
    sql("insert into convert_itens_estoque (id_convert_itens_estoque, id_produto, id_marca, codigo_produto,"
        " id_produto_conversao, id_marca_conversao) values (1, 1, 1, null, 2, 2), (2, 1, 1, 'XZ-9', null, 3),"
        " (3, 2, 2, null, 1, 1)");
    auto& w = abre();
    ASSERT_EQ(w.qrySimilares.recordCount(), 2);
    EXPECT_EQ(w.qrySimilares.fieldByName(QStringLiteral("codigo")).asString(), QStringLiteral("600"));
    // A link to a registered product is available; a bare code is not, as the next row shows.
    EXPECT_EQ(w.qrySimilares.fieldByName(QStringLiteral("disponivel")).asString(), QStringLiteral("SIM"));
    w.qrySimilares.next();
    EXPECT_EQ(w.qrySimilares.fieldByName(QStringLiteral("codigo")).asString(), QStringLiteral("XZ-9"));
    EXPECT_EQ(w.qrySimilares.fieldByName(QStringLiteral("disponivel")).asString(), QStringLiteral("NAO"));
    dialogs.answer(DialogButton::Ok);
    // The cursor is on XZ-9 after next(), so that row is the one deleted. The link to product 2
    // and the one back from it stay.
    w.btnExcluirSimilarClick();
    EXPECT_EQ(value("select string_agg(id_convert_itens_estoque::text, ',' order by 1) from convert_itens_estoque"),
              QStringLiteral("1,3"));
}

TEST_F(JanelasProdutos, VisualizadorMostraAsFotosEAvisaArquivoInvalido)
{
    produto(1, "500", "MARTELO");
    // One real picture and one text file with a picture's name, so that only the file's content
    // makes the difference.
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(fotos.filePath(QStringLiteral("boa.PNG")), "PNG"));
    QFile ruim(fotos.filePath(QStringLiteral("ruim.JPG")));
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
    ruim.write("not a jpeg");
    ruim.close();
    // Three rows in the order the buttons will visit them: a good picture, an empty name and a
    // broken file.
    sql("insert into produtos_imagem (id_produto, imagem) values (1, 'boa.PNG'), (1, ''), (1, 'ruim.JPG')");
    auto& v = *dynamic_cast<TfrmCatalogo_Imagens*>(janelas.instancia(QStringLiteral("TfrmCatalogo_Imagens")));
    // Without photos there is nothing to show, and abre says so by returning false.
    EXPECT_FALSE(v.abre(2));
    ASSERT_TRUE(v.abre(1));
    v.FormShow();
    EXPECT_FALSE(v.imgFoto->pixmap().isNull());
    v.btnProximo->click();
    // A row with no file name clears the picture without reporting an error.
    EXPECT_TRUE(v.imgFoto->pixmap().isNull());
    EXPECT_TRUE(errors.isEmpty());
    v.btnUltimo->click();
    // The broken file is reported through errors, and the picture area stays empty.
    EXPECT_EQ(errors, QStringList {QStringLiteral("Imagem inválida, escolha outra")});
    EXPECT_TRUE(v.imgFoto->pixmap().isNull());
}

// Returns the text of a PDF as pdftotext prints it to its standard output, keeping the page
// layout. The tool must be on the path; if it cannot run, the result is an empty string and the
// callers' counts fail. The wait is limited to thirty seconds.
QString textoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(JanelasProdutos, EtiquetaUmaPorCodigoDeBarrasComTextoNoPdf)
{
    produto(1, "500", "MARTELO UNHA 27MM", {1, 2});
    sql("update estoque set preco_varejo = 39.9 where codigo = 1 and codigo_marca = 1");
    // Two barcodes on the chosen stock row mean two labels.
    sql("insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values (1, 1, '7891112223334'),"
        " (1, 1, '7895556667778')");
    sql("insert into fornec_itens_estoque (codigo, codigo_marca, codigo_fornecedor, codigo_prod_fornec)"
        " values (1, 1, 1, 'SUL-77')");
    // A temporary folder stands in for the program's folder, holding only the standard template.
    // Caminho_sistema must point to it before a label is printed, and KIV_SOURCE_DIR must name the
    // source tree.
    QTemporaryDir pasta;
    ASSERT_TRUE(QDir().mkpath(pasta.filePath(QStringLiteral("relatorios/tabelas"))));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/tabelas/etiqueta_prod.fr3"),
                            pasta.filePath(QStringLiteral("relatorios/tabelas/etiqueta_prod.fr3"))));
    kiv::shell::globals().caminho_sistema = pasta.path() + QLatin1Char('/');
    auto& w = abre();
    auto& etiqueta = *dynamic_cast<TfrmEtiqueta_Gondola*>(janelas.instancia(QStringLiteral("TfrmEtiqueta_Gondola")));
    const QString pdf = pasta.filePath(QStringLiteral("etiqueta.pdf"));
    // Takes the place of showing the report: it is written to a PDF that the test can read back.
    etiqueta.mostraRelatorio = [&pdf](kiv::platform::report::Report& r) { kiv::platform::report::exportPdf(r, pdf); };

    // Generating without a product chosen must stop with a message.
    etiqueta.FormShow();
    etiqueta.btnGerarClick();
    EXPECT_EQ(avisos(), QStringList {QStringLiteral("|Selecione um produto antes")});

    // The register's "Etiqueta" prints the selected stock row without showing the window.
    ASSERT_TRUE(w.qryEstoque_Grade.locate(QStringLiteral("codigo_marca"), 1));
    w.btnEtiquetaClick();
    EXPECT_FALSE(etiqueta.isVisible());
    EXPECT_EQ(etiqueta.edtMarca->text(), QStringLiteral("TRAMONTINA"));
    const QString texto = textoPdf(pdf);
    // Description, code, price and supplier code repeat on both labels, while each barcode appears
    // once. The price 39.9 is printed as 39,90.
    EXPECT_EQ(texto.count(QStringLiteral("MARTELO UNHA 27MM")), 2) << texto.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("Cód: 500")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("R$ 39,90")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("SUL-77")), 2);
    EXPECT_EQ(texto.count(QStringLiteral("7891112223334")), 1);
    EXPECT_EQ(texto.count(QStringLiteral("7895556667778")), 1);

    // A customised template is used in place of the standard one.
    ASSERT_TRUE(QDir().mkpath(pasta.filePath(QStringLiteral("relatorios/personalizados"))));
    QFile proprio(pasta.filePath(QStringLiteral("relatorios/personalizados/etiqueta_prod.fr3")));
    ASSERT_TRUE(proprio.open(QIODevice::WriteOnly));
    // A minimal template with a text of its own, which proves which file was used.
    proprio.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><report><page width=\"80\" height=\"20\"/>"
                  "<masterData dataset=\"frxDBRel_Tabelas\" height=\"8\"><text x=\"0\" y=\"0\" w=\"70\" h=\"6\">"
                  "PROPRIA [codigo_produto]</text></masterData></report>");
    proprio.close();
    w.btnEtiquetaClick();
    // The customised template still prints once per barcode.
    EXPECT_EQ(textoPdf(pdf).count(QStringLiteral("PROPRIA 500")), 2);

    // Takes away the rights on R3100 while the product and stock registers keep theirs.
    direitos("'SIM', 'SIM', 'SIM', 'SIM'", "'NAO', 'NAO', 'NAO', 'NAO'");
    dialogs.clear();
    // The earlier PDF is removed, so finding none afterwards proves that nothing was printed.
    QFile::remove(pdf);
    w.btnEtiquetaClick();
    EXPECT_EQ(avisos(), QStringList {QStringLiteral("|Acesso negado para seu usuário!")});
    EXPECT_FALSE(QFile::exists(pdf));
    // The folder is a global and would otherwise still name the temporary one in later tests of
    // the same run.
    kiv::shell::globals().caminho_sistema.clear();
}

} // namespace
