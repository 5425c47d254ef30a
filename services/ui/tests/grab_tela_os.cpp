// Offscreen picture of the service-order screen for the documentation: tela_os_screens <folder>
#include "platform/ui/testing/FakeDialogService.h"
#include "services/ui/JanelasOficina.h"
#include "services/ui/TfrmOS.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QMap>

using namespace kiv;
using namespace kiv::shell::ui::testing;

// Seeds one service order with its customer, vehicle, parts and services, opens the service-order
// screen through the workshop's window registry and saves a picture of it as os.png. The registry
// hands over factories by class name; the one for TfrmOS builds the dialog from a context made at
// that moment out of the data modules. User, login and access rights are therefore prepared before
// the factory is called.
int main(int argc, char** argv)
{
    // Must run before QApplication exists, as Qt settles on its platform plugin during
    // construction.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir pasta = pastaDestino(argc, argv);
    shell::testing::BancoTeste banco(QStringLiteral("telaos"));
    // The user gets the rights first, then logs in, and abreAcessos() follows once the rights are
    // there to be read.
    banco.usuarioComTodosOsAcessos();
    banco.abreLogin();
    banco.abreAcessos();
    // The figures add up by hand: services 80 + 100 = 180 with no discount; the part costs 40 less
    // 5 percent = 38, times 2 = 76; 180 + 76 = 256 for the whole order. Service ids are left to
    // the database, so the event at the end selects its id from os_servicos, where item_os = 1
    // matches one row.
    banco.sql("insert into clientes (id_cliente, nome, ativo) values (1, 'AUTO PECAS SILVA', 'SIM');"
              "insert into veiculos (id_veiculo, placa, modelo, fabricante, cor, ano, id_cliente, ativo) values"
              " (1, 'ABC1D23', 'GOL 1.6', 'VW', 'PRATA', '2019/2020', 1, 'SIM');"
              "insert into vendedores (codigo, nome, ativo) values (1, 'PEDRO', 'SIM');"
              "insert into tecnicos (codigo, nome, ativo) values (1, 'CARLOS', 'SIM');"
              "insert into condicaopag (codigo, descricao, parcelas, ativo) values (1, 'A VISTA', 0, 'SIM');"
              "insert into modalidadepag (codigo, descricao, titulos, ativo) values (1, 'DINHEIRO', 'NAO', 'SIM');"
              "insert into os_status (id_os_status, descricao, ativo, ordem) values (17, 'ORCAMENTO', 'SIM', 1),"
              " (19, 'EM SERVICO', 'SIM', 3);"
              "insert into marca (codigo, marca) values (1, 'BOSCH');"
              "insert into produtos (id_produto, codigo_produto, descricao) values (10, 'FO-118', 'FILTRO DE OLEO');"
              "insert into pedidos (num_pedido, situacao, total_liquido) values (501, 'ATENDIDO', 76);"
              "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco_original,"
              " desconto, preco, total) values (501, 1, 10, 1, 2, 40, 5, 38, 76);"
              "insert into os (id_os, id_cliente, id_veiculo, data_os, previsao_entrega, id_vendedor, id_condicao_pagto,"
              " id_modalidadepag, id_os_status, situacao, kilometragem, bruto, desconto, liquido, total_pecas,"
              " liquido_geral, num_pedido_pecas, ocorrencia) values (1041, 1, 1, current_date, current_date + 1, 1, 1, 1,"
              " 19, 'ABERTA', 48210, 180, 0, 180, 76, 256, 501, 'BARULHO NA SUSPENSAO DIANTEIRA');"
              "insert into os_servicos (id_os, item_os, id_servico, descricao, lado, quantidade, preco, box, id_tecnico,"
              " status) values (1041, 1, 1, 'TROCA DE OLEO E FILTRO', '', 1, 80, '2', 1, 'APROVADO'),"
              " (1041, 2, 2, 'ALINHAMENTO E BALANCEAMENTO', 'DIAN', 1, 100, '3', 1, 'APROVADO');"
              "insert into os_eventos (id_os_servico, item_os, evento, data, horas)"
              " select id_os_servico, item_os, 'INICIO', current_date, '08:30' from os_servicos where item_os = 1");
    // Outlives the dialog, being declared before it; the context built below is given this same
    // object.
    platform::ui::testing::FakeDialogService dialogs;
    auto& dm = *banco.dm;
    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    // The first callback collects the factories in the map. The second builds a fresh context on
    // each call and captures by reference, so the data modules and the dialog service must still
    // be alive when a factory runs.
    services::ui::registraJanelasOficina(
        [&](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) { fabricas.insert(classe, f); },
        [&] { return shell::ui::CadastroContext {dialogs, *dm.dmgeral, *dm.DMSeparado, *dm.DMExtra, {}, {}, {}}; });
    // value() returns an empty std::function for a class that was not registered, and calling that
    // throws std::bad_function_call. A renamed class thus stops the program here and leaves no
    // picture.
    auto janela = fabricas.value(QStringLiteral("TfrmOS"))();
    janela->resize(1180, 720);
    janela->show();
    gravaComBarra(*janela, pasta.filePath(QStringLiteral("os.png")), "os.png");
    return 0;
}
