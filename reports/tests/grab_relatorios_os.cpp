// Pictures of the first page of service-order reports for the documentation:
// relatorios_os_screens <folder>
#include "reports/RelatoriosOs.h"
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

// Seeds a test database with two closed service orders, runs three service-order reports over the
// last seven days and saves the first page of each as a PNG. The three runs share one connection
// and one filter, and each goes from query to result, to a built report, to laid-out pages, to an
// image in the target folder. A report that throws is named on stderr and counted, and the next
// one still runs. That count is the exit code, so 0 means that no report threw.
int main(int argc, char** argv)
{
    // Has to run before the QGuiApplication below, because Qt picks its platform plugin while that
    // object is being constructed.
    kiv::shell::ui::testing::usaOffscreen();
    QGuiApplication app(argc, argv);
    const QDir pasta = kiv::shell::ui::testing::pastaDestino(argc, argv);
    kiv::shell::testing::BancoTeste banco(QStringLiteral("relatorios_os_telas"));
    // The figures of order 101 agree with each other, so change them together. Its approved
    // services are 180 + 180 = 360 gross, less 5 % = 342 net; the rejected 450 is left out. Its
    // parts are 280 less 4 % = 268.80, and 342 + 268.80 = 610.80 overall. Product 99 is the
    // company's id_produto_os, and its line in sales order 501 carries the same 342 of services.
    // Order 102 leaves the insurer, the control number and both parts orders null, so the reports
    // also meet empty columns.
    banco.sql("insert into empresa (fantasia, id_produto_os) values ('Auto Center Boa Vista', 99);"
              "insert into clientes (id_cliente, nome, endereco, numero, bairro, cidade, uf, cep, cpf, telefone1, email, ativo) values"
              " (1, 'MARCOS ANTONIO PEREIRA', 'RUA DAS PALMEIRAS', '120', 'CENTRO', 'AMERICANA', 'SP', '13465000', '12345678901',"
              " '19934561234', 'marcos@correio.com.br', 'SIM'),"
              " (2, 'TRANSPORTES RIO CLARO LTDA', 'AV. BRASIL', '2500', 'DISTRITO', 'RIO CLARO', 'SP', '13500000', null,"
              " '1935342000', null, 'SIM');"
              "update clientes set cgc = '12345678000190' where id_cliente = 2;"
              "insert into vendedores (codigo, nome, ativo) values (1, 'PAULO ROBERTO', 'SIM');"
              "insert into seguradoras (id_seguradora, nome, ativo) values (1, 'SEGURADORA PAULISTA', 'SIM');"
              "insert into condicaopag (codigo, descricao, ativo) values (1, '30/60 DIAS', 'SIM');"
              "insert into veiculos (id_veiculo, placa, modelo, ano, cor, fabricante, ativo, id_cliente) values"
              " (1, 'FGH2B34', 'ONIX LT 1.0', '2021/2022', 'PRATA', 'CHEVROLET', 'SIM', 1),"
              " (2, 'RCL9A01', 'ACCELO 1016', '2019/2019', 'BRANCO', 'MERCEDES', 'SIM', 2);"
              "insert into os_status (id_os_status, descricao, ativo) values (1, 'EM SERVICO', 'SIM'), (2, 'ENTREGUE', 'SIM');"
              "insert into tecnicos (codigo, nome, ativo) values (1, 'JOAO CARLOS', 'SIM'), (2, 'RENATO SILVA', 'SIM');"
              "insert into grupos_servicos (id_grupos_servicos, descricao, ativo) values (1, 'MECANICA', 'SIM');"
              "insert into servicos (codigo, descricao, custo, horas, minutos, id_grupos_servicos, ativo) values"
              " (1, 'TROCA DE PASTILHAS DIANTEIRAS', 40, 1, 0, 1, 'SIM'), (2, 'ALINHAMENTO E BALANCEAMENTO', 0, 0, 45, 1, 'SIM'),"
              " (3, 'REVISAO DOS 40 MIL KM', 120, 3, 0, 1, 'SIM');"
              "insert into os (id_os, situacao, id_cliente, id_veiculo, id_vendedor, id_seguradora, id_condicao_pagto, id_os_status,"
              " data_os, previsao_entrega, data_fechamento, kilometragem, numero_controle, desconto, bruto, liquido, total_pecas,"
              " desconto_produto, liquido_geral, num_pedido_pecas, num_pedido_consumo, ocorrencia, laudo_tecnico) values"
              " (101, 'FECHADA', 1, 1, 1, 1, 1, 2, current_date - 3, current_date - 1, current_date - 1, 40210, 'SIN-4471', 5,"
              " 360, 342, 268.80, 11.20, 610.80, 501, 502, 'Barulho ao frear e volante puxando para a direita.',"
              " 'Pastilhas dianteiras no limite; alinhamento fora do padrão.'),"
              " (102, 'FECHADA', 2, 2, 1, null, 1, 2, current_date - 2, current_date, current_date, 182300, null, 0,"
              " 480, 480, 0, 0, 480, null, null, 'Revisão programada.', null);"
              "insert into os_servicos (id_os_servico, id_os, item_os, id_servico, descricao, lado, quantidade, preco, id_tecnico, status)"
              " values (1, 101, 1, 1, 'TROCA DE PASTILHAS DIANTEIRAS', 'AMB', 1, 180, 1, 'APROVADO'),"
              " (2, 101, 2, 2, 'ALINHAMENTO E BALANCEAMENTO', null, 1, 180, 2, 'APROVADO'),"
              " (3, 101, 3, 3, 'REVISAO DOS 40 MIL KM', null, 1, 450, 1, 'REJEITADO'),"
              " (4, 102, 1, 3, 'REVISAO DOS 40 MIL KM', null, 1, 480, 1, 'APROVADO');"
              "insert into os_eventos (id_os_servico, evento, data, horas) values"
              " (1, 'INICIO', current_date - 2, '08:10'), (1, 'FINALIZADO', current_date - 2, '09:25'),"
              " (2, 'INICIO', current_date - 2, '10:00'), (2, 'FINALIZADO', current_date - 2, '10:50');"
              "insert into produtos (id_produto, codigo_produto, descricao) values"
              " (1, '10231', 'PASTILHA DE FREIO DIANTEIRA'), (2, '20410', 'FLUIDO DE FREIO DOT4 500ML'), (99, 'OS', 'SERVIÇOS');"
              "insert into marca (codigo, marca) values (1, 'COBREQ');"
              "insert into pedidos (num_pedido, data_pedido, total_liquido) values (501, current_date - 1, 268.80),"
              " (502, current_date - 1, 32.00);"
              "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, preco_original, desconto,"
              " total) values (501, 1, 1, 1, 1, 268.80, 280, 4, 268.80), (501, 2, 99, 1, 1, 342, 342, 0, 342),"
              " (502, 1, 2, 1, 1, 32, 32, 0, 32);"
              "insert into estoque_movimentacao (id_produto, codigo_marca, qtde, num_documento, data, codigo_movimento_estoque, preco_custo)"
              " values (1, 1, 1, '501', current_date - 1, '5102', 142.50), (2, 1, 1, '502', current_date - 1, '5102', 14.90)");
    // A reference reached through banco, so banco has to outlive the report runs below.
    auto& conn = banco.dm->dmgeral->UniConnection1;
    FiltroOs f;
    // The seeded dates count back from current_date by at most three days, so both orders fall
    // inside this window on whatever day the program runs.
    f.inicio = QDate::currentDate().addDays(-7);
    f.fim = QDate::currentDate();
    f.fechamento = true;
    f.fantasia = QStringLiteral("Auto Center Boa Vista");
    int erros = 0;
    // Captures by reference: the calls below reuse the same connection and filter and add to the
    // same error count.
    auto grava = [&](RelatorioOs tipo, const char* nome) {
        try {
            const ResultadoOs r = relatorioOs(conn, tipo, f);
            auto rep = kiv::reports::ui::montaRelatorio(r.relatorio, QString());
            // The pages must be laid out before the export can draw page index 0, the first one.
            rep.prepare();
            kiv::platform::report::exportPng(rep, 0, pasta.filePath(QLatin1String(nome)), 80);
        } catch (const std::exception& e) {
            // Catching inside the lambda keeps one failing report from stopping the others. An
            // exception thrown while the database is being seeded is outside this try and ends the
            // program.
            std::fprintf(stderr, "%s: %s\n", nome, e.what());
            ++erros;
        }
    };
    grava(RelatorioOs::Geradas, "relatorio-os-ficha.png");
    grava(RelatorioOs::Rentabilidade, "relatorio-os-rentabilidade.png");
    grava(RelatorioOs::Tecnicos, "relatorio-os-tecnicos.png");
    return erros;
}
