// Pictures of the first page of each management report for the documentation:
// relatorios_screens <folder>
#include "reports/ProdutosVendedor.h"
#include "reports/RelatoriosCadastros.h"
#include "reports/RelatoriosPedidos.h"
#include "reports/ui/JanelaRelatorio.h"

#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QGuiApplication>
#include <cstdio>

using namespace kiv::reports;

// Fills a test database with a small invented shop and sends each report through `grava`. A
// failure in building, preparing or exporting one is counted and the next still gets its turn. The
// count is the exit status, so 0 means that no picture failed.
int main(int argc, char** argv)
{
    // Must come before the application object, because Qt picks its platform plugin while
    // constructing it.
    kiv::shell::ui::testing::usaOffscreen();
    QGuiApplication app(argc, argv);
    const QDir pasta = kiv::shell::ui::testing::pastaDestino(argc, argv);
    // Owns the database that `conn` refers to further down, so it has to live until the last
    // report is drawn.
    kiv::shell::testing::BancoTeste banco(QStringLiteral("relatorios_telas"));
    // Rows that others refer to come first: sellers before customers, products before stock,
    // orders before their items. The amounts agree with each other, so keep them in step when
    // editing: order 1021 has 120 x 7.90 = 948.00 and 125 x 1.20 = 150.00, together 1098.00, less
    // 18.00 gives 1080.00; order 1022 has 2 x 39.90 = 79.80. The 5 pieces marked as returned in
    // order 1021 are the 5 of the return. Orders and the return use current_date, so that filters
    // for today find them.
    banco.sql("insert into empresa (fantasia, mascara_qtd) values ('FERRAGENS BOA VISTA', '#####0.000');"
              "insert into usuarios (idusuario, nome) values (1, 'ANA');"
              "insert into vendedores (codigo, nome, ativo, telefone, cidade, email, data_cadastro) values"
              " (1, 'VERA LUCIA', 'SIM', '1934551020', 'AMERICANA', 'vera@boavista.com.br', '2024-03-01'),"
              " (2, 'VITOR HUGO', 'SIM', '1934551021', 'AMERICANA', 'vitor@boavista.com.br', '2025-06-15');"
              "insert into representacoes (codigo, razao_social, ativo, telefone1, cidade, uf, email, data_cadastro, tipo) values"
              " (1, 'REPRESENTACOES OESTE LTDA', 'SIM', '1934552000', 'SANTA BÁRBARA D''OESTE', 'SP', 'oeste@rep.com.br', '2023-02-01', 'JURIDICA');"
              "insert into segmercado (codigo, descricao) values (1, 'CONSTRUÇÃO');"
              "insert into clientes (id_cliente, nome, cidade, uf, ativo, vendedor, segmento, tipo_cliente, telefone1, data_cadastro,"
              " endereco, numero, bairro, cgc) values"
              " (1, 'CONSTRUTORA HORIZONTE LTDA', 'AMERICANA', 'SP', 'SIM', 1, 1, 'JURIDICA', '1934067788', '2024-05-10',"
              " 'AV. BRASIL ', '1200', 'CENTRO', '12.345.678/0001-90'),"
              " (2, 'MARIA APARECIDA SOUZA', 'SANTA BÁRBARA D''OESTE', 'SP', 'SIM', 2, null, 'FISICA', '19998123344',"
              " '2025-01-20', 'RUA DAS FLORES ', '45', 'JARDIM EUROPA', null);"
              "insert into clientes_valor_credito (id_cliente, limite) values (1, 15000);"
              "insert into clientes_credito (id_cliente, nome_pai, nome_mae, empresa, cargo_empresa) values"
              " (2, 'JOSE SOUZA', 'ANTONIA SOUZA', 'TECELAGEM AMERICANA', 'SUPERVISORA');"
              "insert into clientes_contatos (id_cliente, nome, telefone, data_nascimento) values"
              " (1, 'ROBERTO ALVES', '19997001122', '1978-01-27'), (2, 'MARIA APARECIDA SOUZA', '19998123344', '1985-02-03');"
              "insert into marca (codigo, marca, ativo) values (1, 'TIGRE', 'SIM'), (2, 'VONDER', 'SIM');"
              "insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN'), (2, 'METRO', 'M');"
              "insert into produtos (id_produto, codigo_produto, descricao, unidade_saida, local_estoque, tabela_sit_tributaria, ncm) values"
              " (1, '7891', 'CANO PVC SOLDÁVEL 25MM', 2, 'LOJA', '00', '39172300'),"
              " (2, '7892', 'JOELHO 90 SOLDÁVEL 25MM', 1, 'LOJA', '00', '39174000'),"
              " (3, '8801', 'ALICATE UNIVERSAL 8\"', 1, 'DEPOSITO', '00', '82032000');"
              "insert into estoque (codigo, codigo_marca, estoque, preco_custo, preco_varejo, preco_atacado, desconto_varejo,"
              " desconto_atacado, ativo, site) values"
              " (1, 1, 120, 4.10, 7.90, 6.90, 0, 0, 'SIM', 'SIM'), (2, 1, 300, 0.55, 1.20, 0.99, 5, 0, 'SIM', 'NAO'),"
              " (3, 2, 18, 21.40, 39.90, 34.90, 0, 3, 'SIM', 'SIM');"
              "insert into pedidos (num_pedido, data_pedido, hora_pedido, codigo_cliente, codigo_vendedor, codigo_representante, situacao,"
              " tipo_venda, origem, total_bruto, desconto, total_liquido) values"
              " (1021, current_date, '09:12', 1, 1, 1, 'ATENDIDO', 'VENDA', 'BALCÃO', 1098.00, 18.00, 1080.00),"
              " (1022, current_date, '10:40', 2, 2, null, 'ATENDIDO', 'VENDA', 'PDV', 79.80, 0, 79.80);"
              "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida, preco,"
              " desconto, total) values"
              " (1021, 1, 1, 1, 120, 0, 7.90, 0, 948.00), (1021, 2, 2, 1, 125, 5, 1.20, 0, 150.00),"
              " (1022, 1, 3, 2, 2, 0, 39.90, 0, 79.80);"
              "insert into motivodevolucao (codigo, descricao) values (1, 'DEFEITO');"
              "insert into modalidade_reembolco (codigo, descricao) values (1, 'VALE');"
              "insert into pedido_devolucao (num_pedido, sequencia, data, modalidade_reembolso, usuario) values (1021, 1, current_date, 1, 1);"
              "insert into itens_pedido_devolucao (num_pedido, sequencia, id_produto, codigo_marca, qtd_devolvida, preco_unitario,"
              " motivo_devolucao) values (1021, 1, 2, 1, 5, 1.20, 1)");
    auto& conn = banco.dm->dmgeral->UniConnection1;
    // The current directory is used only when the variable is unset; one that is set but empty
    // gives "/resources".
    const QString recursos = qEnvironmentVariable("KIV_SOURCE_DIR", QStringLiteral(".")) + QStringLiteral("/resources");
    const QString fantasia = QStringLiteral("FERRAGENS BOA VISTA");
    // Has to be the same day as the current_date of the inserted rows, or the reports limited to
    // today find nothing.
    const QDate hoje = QDate::currentDate();
    int erros = 0;
    // The pages exist only after prepare(), so it comes before the export, which takes the page at
    // index 0. An error is written with the picture's file name, to tell which report failed.
    auto grava = [&](const Relatorio& r, const char* nome) {
        try {
            auto rep = kiv::reports::ui::montaRelatorio(r, recursos);
            rep.prepare();
            kiv::platform::report::exportPng(rep, 0, pasta.filePath(QLatin1String(nome)), 80);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", nome, e.what());
            ++erros;
        }
    };
    // Only the shop's name is set; the other fields keep the filter's defaults.
    FiltroPedidos p;
    p.fantasia = fantasia;
    grava(relatorioPedidos(conn, p), "relatorio-pedidos.png");
    FiltroDevolucao d;
    // Both ends on the same day make a one-day range, the day of the inserted return.
    d.inicio = d.fim = hoje;
    // The same mask as in the inserted company row; it is passed by hand because the filter is
    // filled here and not by a window.
    d.mascaraQtd = QStringLiteral("#####0.000");
    d.fantasia = fantasia;
    grava(relatorioDevolucao(conn, d), "relatorio-devolucoes.png");
    FiltroClientes c;
    c.tipo = QStringLiteral("COMPLETO");
    c.fantasia = fantasia;
    grava(relatorioClientes(conn, c), "relatorio-clientes.png");
    FiltroAniversariantes a;
    // The two contacts' birthdays, 27 January and 3 February, fall inside this range whatever the
    // current year, and the range crosses the end of a month.
    a.inicio = QDate(hoje.year(), 1, 25);
    a.fim = QDate(hoje.year(), 2, 5);
    a.fantasia = fantasia;
    grava(relatorioAniversariantes(conn, a), "relatorio-aniversariantes.png");
    FiltroProdutos pr;
    pr.tipo = QStringLiteral("COMPLETO");
    pr.fantasia = fantasia;
    grava(relatorioProdutos(conn, pr), "relatorio-produtos.png");
    grava(relatorioProdutosCst00(conn, fantasia), "relatorio-produtos-cst-00.png");
    for (const Cadastro& cad : cadastros()) {
        // Only two of the registers are pictured. The choice of file name below relies on this: a
        // third table let through here would get the representatives' name and overwrite their
        // picture.
        if (cad.tabela != QLatin1String("representacoes") && cad.tabela != QLatin1String("vendedores"))
            continue;
        FiltroCadastro f;
        // Takes the register's first order; the list must not be empty, as first() requires an
        // element.
        f.ordem = cad.ordens.first();
        f.fantasia = fantasia;
        grava(relatorioCadastro(conn, cad, f), cad.tabela == QLatin1String("vendedores") ? "relatorio-vendedores.png"
                                                                                          : "relatorio-representantes.png");
    }
    FiltroProdutosVendedor v;
    // Again a single day, the one on which both orders were placed.
    v.inicio = v.fim = hoje;
    v.fantasia = fantasia;
    // Done in two steps: the rows are read first and the report is then built from them. Both take
    // the same filter, so the report is described by the period its rows were read for.
    grava(relatorioProdutosVendedor(produtosVendedor(conn, v), v), "relatorio-produtos-vendedor.png");
    // Raised only inside `grava`, once for each picture that could not be made.
    return erros;
}
