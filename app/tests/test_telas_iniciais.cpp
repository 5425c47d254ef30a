// The grid layouts a new database starts with, on the windows that read them: every seeded row
// names a field of its window's list, so a first-use shop sees columns to choose from.
#include "app/JanelasPrograma.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/schema/ReferenceData.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_Geracao2.h"
#include "registers/clientes/ui/TfrmCad_Clientes.h"
#include "registers/consultas/ui/JanelaConsulta.h"
#include "registers/estoque/ui/TfrmManutencao_Precos.h"
#include "registers/produtos/ui/TfrmCad_Produtos.h"
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"
#include "reports/ui/TfrmRel_Pedidos.h"
#include "store-sync/ui/TfrmVarnel.h"
#include "sales/ui/TfrmTela_Atendimento.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/TfrmConsulta_Produtos_2.h"
#include "shell/uPermissoes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QHeaderView>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace kiv;

namespace {

// The program as app/main.cpp sets it up, on a database built by the structure files with their
// reference data, where user 1 holds every program code.
struct Programa {
    shell::testing::BancoTeste banco {QStringLiteral("telas_iniciais")};
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    shell::ui::MenuJanelas janelas;
    QStringList erros;
    std::unique_ptr<programa::ContextoJanelas> contexto;

    Programa()
    {
        const auto dados = platform::schema::loadReferenceData(
            banco.conn, qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/schema/data"));
        if (!dados.ok() || dados.scripts.isEmpty())
            throw std::runtime_error(dados.error.toStdString());
        banco.usuarioComTodosOsAcessos();
        // One product in one brand, one customer's order: what a shop has on its first day.
        banco.sql("insert into empresa (fantasia, uf, mascara_qtd, mascara_valor_entrada)"
                  " values ('LOJA', 'SP', '###,##0.000', '###,##0.00');"
                  "insert into marca (codigo, marca, ativo) values (1, 'ACME', 'SIM');"
                  "insert into fornecedores (codigo, razao_social, fantasia, ativo) values (1, 'FERRAGENS SUL LTDA', 'FERRASUL', 'SIM');"
                  "insert into produtos (id_produto, codigo_produto, descricao, unidade_entrada, unidade_saida, local_estoque)"
                  " select 1, 'P100', 'PARAFUSO SEXTAVADO', u.codigo, u.codigo, 'LOJA' from unidadeprod u where u.abreviatura = 'UN';"
                  "insert into estoque (codigo, codigo_marca, ativo, comprar, estoque, est_minimo, preco_custo, preco_varejo,"
                  " preco_atacado, desconto_varejo, desconto_atacado, markup_varejo, markup_atacado, disposicao,"
                  " data_ultima_compra, qtd_comprada, codigo_fornec_ult_compra)"
                  " values (1, 1, 'SIM', 'SIM', 2.5, 10, 60, 1234.5, 1000, 10, 5, 50, 30, 'A1', '2026-11-02', 5, 1);"
                  "insert into clientes (id_cliente, nome, ativo) values (1, 'ANA SILVA', 'SIM');"
                  "insert into vendedores (codigo, nome, ativo) values (7, 'PEDRO', 'SIM');"
                  "insert into pedidos (num_pedido, situacao, data_pedido, hora_pedido, codigo_cliente, codigo_vendedor,"
                  " total_liquido, tipo_venda, origem)"
                  " values (20, 'ATENDIDO', current_date, '10:30', 1, 7, 150.5, 'VAREJO', 'BALCÃO')");
        banco.abreLogin();
        banco.abreAcessos();
        banco.dm->DMExtra->qryProgramas.open();
        auto& dm = *banco.dm->dmgeral;
        dm.qryEmpresa.close();
        dm.qryEmpresa.open();
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas {
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(),
            [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
            {}, {}, {}, {}, {}});
        programa::registraJanelasPrograma(janelas, *contexto);
        platform::ui::setUnhandledErrorHandler([this](QObject*, const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    }
    ~Programa() { platform::ui::setUnhandledErrorHandler({}); }

    template <class T>
    T* abre(const char* classe)
    {
        auto* w = dynamic_cast<T*>(janelas.instancia(QString::fromLatin1(classe)));
        if (w) {
            w->show();
            QApplication::processEvents();
        }
        return w;
    }
};

// A grid as the user sees it: the shown columns in screen order, with the field each shows when
// the grid says so, and the texts of its first row.
struct Grade {
    QStringList campos;    // empty when the grid does not name its fields
    QStringList titulos;
    QStringList primeiraLinha;
    bool ordemPropria = false;   // the window keeps its list's own column order
    bool semTitulos = false;     // the window leaves the field names as titles
    bool preenchida = false;     // the fixture fills every shown column of the first row
};

Grade deDbGrid(const platform::ui::DbGrid& g)
{
    Grade out;
    const auto* m = g.model();
    for (int i = 0; i < g.columns().size(); ++i) {
        const auto& c = g.columns().at(i);
        if (!c.visible || g.isColumnHidden(i))
            continue;
        out.campos << c.fieldName.toLower();
        out.titulos << m->headerData(i, Qt::Horizontal).toString();
        if (m->rowCount() > 0)
            out.primeiraLinha << m->data(m->index(0, i)).toString().trimmed();
    }
    return out;
}

Grade deTabela(const QTableWidget& t, bool celulas)
{
    Grade out;
    const auto* h = t.horizontalHeader();
    out.preenchida = celulas;
    for (int v = 0; v < t.columnCount(); ++v) {
        const int c = h->logicalIndex(v);
        if (t.isColumnHidden(c))
            continue;
        out.titulos << t.horizontalHeaderItem(c)->text();
        if (celulas && t.rowCount() > 0)
            out.primeiraLinha << (t.item(0, c) ? t.item(0, c)->text().trimmed() : QString());
    }
    return out;
}

struct Layout {
    QStringList campos;
    QStringList titulos;
};

Layout seeded(shell::testing::BancoTeste& b, const QString& tabela)
{
    Layout l;
    const QByteArray sql = QStringLiteral("select string_agg(lower(trim(campo)), '|' order by posicao, id_tela)"
                                          " from telas where tabela = '%1'")
                               .arg(tabela)
                               .toUtf8();
    l.campos = b.value(sql.constData()).split(QLatin1Char('|'));
    const QByteArray sqlTitulos = QStringLiteral("select string_agg(campo_exibicao, '|' order by posicao, id_tela)"
                                                 " from telas where tabela = '%1'")
                                      .arg(tabela)
                                      .toUtf8();
    l.titulos = b.value(sqlTitulos.constData()).split(QLatin1Char('|'));
    return l;
}

QStringList ordenados(QStringList l)
{
    l.sort();
    return l;
}

// How each window that reads a layout key is opened and its grid read, as the program reaches it.
struct Leitor {
    const char* tabela;
    const char* janela;
    std::function<Grade(Programa&)> le;
};

Grade consultaProdutos(Programa& p, const char* origem)
{
    auto* w = p.abre<registers::produtos::ui::TfrmConsulta_Produtos>("TfrmConsulta_Produtos");
    if (!w)
        return {};
    w->hide();
    w->tela_origem = QString::fromLatin1(origem);
    w->show();
    QApplication::processEvents();
    // A search needs some filter.
    w->edtPesquisa->setText(QStringLiteral("PARAFUSO"));
    w->btnPesquisaClick();
    Grade g = deDbGrid(*w->dbgrdProdutos);
    g.preenchida = true;
    w->hide();
    return g;
}

std::vector<Leitor> leitores()
{
    const auto consulta = [](const char* classe, bool ordemPropria = false, bool semTitulos = false) {
        return [classe, ordemPropria, semTitulos](Programa& p) {
            auto* w = p.abre<registers::consultas::ui::JanelaConsulta>(classe);
            if (!w)
                return Grade {};
            Grade g = deDbGrid(*w->dbgrd1);
            g.ordemPropria = ordemPropria;
            g.semTitulos = semTitulos;
            w->hide();
            return g;
        };
    };
    return {
        {"CLIENTES", "TfrmCad_Clientes",
         [](Programa& p) {
             auto* w = p.abre<registers::clientes::ui::TfrmCad_Clientes>("TfrmCad_Clientes");
             Grade g = w ? deDbGrid(*w->dbgrdDBGrd1) : Grade {};
             if (w)
                 w->hide();
             return g;
         }},
        {"CLIENTES_CONSULTA", "TfrmConsulta_Clientes", consulta("TfrmConsulta_Clientes")},
        // The sellers' look-up applies titles but keeps its query's column order.
        {"VENDEDORES", "TfrmConsulta_Vendedores", consulta("TfrmConsulta_Vendedores", true)},
        // The representatives' look-up shows and places the columns but keeps the field names as titles.
        // The representatives' look-up places and shows the columns but keeps the field names as titles.
        {"REPRESENTACOES", "TfrmConsulta_Representantes", consulta("TfrmConsulta_Representantes", false, true)},
        {"FORNECEDORES", "TfrmConsulta_fornecedor", consulta("TfrmConsulta_fornecedor")},
        {"TRANSPORTADORAS", "TfrmConsulta_Transportadoras", consulta("TfrmConsulta_Transportadoras")},
        {"PRODUTOS_VENDA", "TfrmConsulta_Produtos", [](Programa& p) { return consultaProdutos(p, "PRODUTOS_VENDA"); }},
        {"PRODUTOS_COMPRA", "TfrmConsulta_Produtos", [](Programa& p) { return consultaProdutos(p, "PRODUTOS_COMPRA"); }},
        {"PRODUTOS", "TfrmConsulta_Produtos", [](Programa& p) { return consultaProdutos(p, "PRODUTOS"); }},
        {"PRODUTOS_COMPRA", "TfrmConsulta_Produtos_2",
         [](Programa& p) {
             auto* w = p.abre<shell::ui::TfrmConsulta_Produtos_2>("TfrmConsulta_Produtos_2");
             if (!w)
                 return Grade {};
             w->btnPesquisaClick();
             Grade g = deDbGrid(*w->dbgrdProdutos);
             g.preenchida = true;
             w->hide();
             return g;
         }},
        {"PRODUTOS", "TfrmCad_Produtos",
         [](Programa& p) {
             auto* w = p.abre<registers::produtos::ui::TfrmCad_Produtos>("TfrmCad_Produtos");
             if (!w)
                 return Grade {};
             w->btnPesquisaClick();
             Grade g = deDbGrid(*w->grdPesquisa);
             g.preenchida = true;
             w->hide();
             return g;
         }},
        // These two grids show an empty column for a field their list lacks: the first row tells.
        {"ATENDIMENTO_GRADE", "TfrmTela_Atendimento",
         [](Programa& p) {
             auto* w = p.abre<sales::ui::TfrmTela_Atendimento>("TfrmTela_Atendimento");
             if (!w)
                 return Grade {};
             w->carregaGrade();
             Grade g = deTabela(*w->grdLista, true);
             w->hide();
             return g;
         }},
        {"MANUTENCAO_PRECOS", "TfrmManutencao_Precos",
         [](Programa& p) {
             auto* w = p.abre<registers::estoque::ui::TfrmManutencao_Precos>("TfrmManutencao_Precos");
             if (!w)
                 return Grade {};
             w->btn3Click();
             Grade g = deTabela(*w->dbgrd1, true);
             w->hide();
             return g;
         }},
        // This one skips a field it does not know: the titles tell.
        {"OC_GERACAO_PRODUTO", "TfrmOrdem_Compra_Geracao2",
         [](Programa& p) {
             auto* w = p.abre<purchasing::pedidos::ui::TfrmOrdem_Compra_Geracao2>("TfrmOrdem_Compra_Geracao2");
             Grade g = w ? deTabela(*w->dbgrd3, false) : Grade {};
             if (w)
                 w->hide();
             return g;
         }},
    };
}

} // namespace

// Every key the reference data seeds is read by a window listed here, and on each of them the
// grid shows exactly the seeded rows: no row names a field the window's list lacks.
TEST(TelasIniciais, EverySeededRowNamesAFieldOfTheWindowThatReadsIt)
{
    Programa p;
    const QStringList chaves = p.banco.value("select string_agg(distinct tabela, '|') from telas").split(QLatin1Char('|'));
    const auto lista = leitores();
    for (const QString& chave : chaves) {
        SCOPED_TRACE(chave.toStdString());
        EXPECT_TRUE(std::any_of(lista.begin(), lista.end(), [&](const Leitor& l) { return chave == QLatin1String(l.tabela); }))
            << "seeded for no window this test opens";
    }
    for (const Leitor& l : lista) {
        SCOPED_TRACE(std::string(l.tabela) + " in " + l.janela);
        const Layout esperado = seeded(p.banco, QString::fromLatin1(l.tabela));
        ASSERT_TRUE(chaves.contains(QString::fromLatin1(l.tabela))) << "a window of a first-use shop with no column";
        const Grade g = l.le(p);
        if (g.campos.isEmpty()) {
            EXPECT_EQ(g.titulos, esperado.titulos);
        } else if (g.ordemPropria) {
            EXPECT_EQ(ordenados(g.campos), ordenados(esperado.campos));
        } else {
            EXPECT_EQ(g.campos, esperado.campos);
            if (!g.semTitulos) {
                EXPECT_EQ(g.titulos, esperado.titulos);
            }
        }
        if (g.preenchida) {
            EXPECT_EQ(g.primeiraLinha.size(), esperado.titulos.size()) << "no row listed";
        }
        for (int i = 0; g.preenchida && i < g.primeiraLinha.size(); ++i) {
            EXPECT_FALSE(g.primeiraLinha[i].isEmpty()) << "blank column " << g.titulos.value(i).toStdString();
        }
    }
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// The product look-up of a new shop, opened by each kind of screen: after "Pesquisa" the product
// is listed with the columns a seller or buyer chooses by, formatted as money and quantities.
TEST(TelasIniciais, ProductLookUpListsTheProductInEachOpenersLayout)
{
    Programa p;
    struct Caso {
        const char* origem;
        QStringList titulos;
        QStringList linha;
    };
    const Caso casos[] = {
        {"PRODUTOS_VENDA",
         {"Código", "Descrição", "Marca", "Un.", "Estoque", "Preço Varejo", "Preço Atacado", "Disposição"},
         {"P100", "PARAFUSO SEXTAVADO", "ACME", "UN", "2,5", "1.234,50", "1.000,00", "A1"}},
        {"PRODUTOS_COMPRA",
         {"Código", "Descrição", "Marca", "Un.", "Estoque", "Est. Mínimo", "Preço Custo", "Preço Varejo", "Últ. Compra",
          "Últ. Fornecedor"},
         {"P100", "PARAFUSO SEXTAVADO", "ACME", "UN", "2,5", "10", "60,00", "1.234,50", "02/11/2026", "FERRASUL"}},
        {"PRODUTOS",
         {"Código", "Descrição", "Marca", "Estoque", "Preço Custo", "Preço Varejo", "Preço Atacado"},
         {"P100", "PARAFUSO SEXTAVADO", "ACME", "2,5", "60,00", "1.234,50", "1.000,00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.origem);
        const Grade g = consultaProdutos(p, c.origem);
        EXPECT_EQ(g.titulos, c.titulos);
        EXPECT_EQ(g.primeiraLinha, c.linha);
    }
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// The customer register's store button runs the program's store push: without a store-API row it warns
// and says why, and never reports success.
TEST(TelasIniciais, BotaoDaLojaDoCadastroDeClientesUsaOEnvioDoPrograma)
{
    Programa p;
    auto* w = p.abre<registers::clientes::ui::TfrmCad_Clientes>("TfrmCad_Clientes");
    ASSERT_NE(w, nullptr);
    auto& clientes = p.banco.dm->dmgeral->qryClientes;
    if (!clientes.isActive() || clientes.isEmpty()) {
        clientes.close();
        clientes.setSql(QStringLiteral("select * from clientes where id_cliente = 1"));
        clientes.open();
    }
    ASSERT_FALSE(clientes.isEmpty());
    p.dialogs.answer(platform::ui::DialogButton::No);
    w->btn17Click();
    const QStringList textos = p.dialogs.texts();
    EXPECT_TRUE(textos.contains(QStringLiteral("Nenhuma API configurada"))) << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(textos.last(), QStringLiteral("API não configurada"));
    EXPECT_FALSE(textos.contains(QStringLiteral("Atualizado com sucesso")));
    w->hide();
}

// The look-up buttons of the orders report open the program's look-ups and take the row each was left on
// (the sellers' look-up forgets its row unless one is chosen).
TEST(TelasIniciais, BotoesDeConsultaDoRelatorioDePedidos)
{
    Programa p;
    auto* w = p.abre<reports::ui::TfrmRel_Pedidos>("TfrmRel_Pedidos");
    ASSERT_NE(w, nullptr);
    struct Caso {
        const char* botao;
        const char* escolhe;  // the look-up's button that chooses the row; "": closed
        std::function<QString()> lido;
        QString esperado;
    };
    const Caso casos[] = {
        {"btnVendedor", "btn2", [w] { return w->cbbVendedor->currentText(); }, QStringLiteral("PEDRO")},
        {"btnCliente", "", [w] { return w->cbbCliente->currentText(); }, QStringLiteral("ANA SILVA")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.botao);
        bool aberta = false;
        QTimer::singleShot(0, [&aberta, &c] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                aberta = true;
                auto* escolhe = *c.escolhe ? modal->findChild<QPushButton*>(QLatin1String(c.escolhe)) : nullptr;
                if (escolhe)
                    escolhe->click();
                else
                    modal->close();
            }
        });
        auto* b = w->findChild<QPushButton*>(QLatin1String(c.botao));
        ASSERT_NE(b, nullptr);
        b->click();
        EXPECT_TRUE(aberta);
        EXPECT_EQ(c.lido(), c.esperado);
    }
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
    w->hide();
}

// The store list's "Cadastro" opens the program's product register on the listed product.
TEST(TelasIniciais, CadastroDaListaDaLojaAbreNoProduto)
{
    Programa p;
    p.banco.sql("insert into produtos (id_produto, codigo_produto, descricao, local_estoque) values (2, 'P200', 'PORCA', 'LOJA');"
                "insert into estoque (codigo, codigo_marca, ativo, site) values (2, 1, 'SIM', 'SIM')");
    auto* w = p.abre<store_sync::ui::TfrmVarnel>("TfrmVarnel");
    ASSERT_NE(w, nullptr);
    w->chk1->setChecked(false);
    w->edt1->setText(QStringLiteral("P200"));
    w->btn1->click();
    ASSERT_EQ(w->qryProdutos.recordCount(), 1);
    int mostrado = 0;
    QTimer::singleShot(0, [&p, &mostrado] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            mostrado = p.banco.dm->dmgeral->qryProdutos.fieldByName(QStringLiteral("id_produto")).asInteger();
            modal->close();
        }
    });
    w->btnCadastro->click();
    EXPECT_EQ(mostrado, 2);
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
    w->hide();
}
