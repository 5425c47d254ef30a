// The program's window registry on a test database: user 1 holds every right; a company, brands,
// a supplier, movement types and a product in stock.
#pragma once

#include "app/JanelasPrograma.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/DataModules.h"
#include "shell/MenuPrincipal.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"

#include <memory>

namespace kiv::purchasing::custos::testing {

// banco is declared first because members are initialised in declaration order and protector reads
// banco.dir. contexto is a pointer because it can be built only in the constructor body, once the
// rows are inserted and the data modules are open.
struct ProgramaCustos {
    shell::testing::BancoTeste banco {QStringLiteral("custos_janelas")};
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    shell::ui::MenuJanelas janelas;
    std::unique_ptr<programa::ContextoJanelas> contexto;

    // `componentes`: the program's configured fiscal components (a set of the registry's own when none).
    explicit ProgramaCustos(shell::ComponentesPrograma* componentes = nullptr)
    {
        // User 1 has to exist before the grants below, which are written for that id.
        banco.sql("insert into usuarios (idusuario, nome, ativo) values (1, 'ANA', 'SIM')");
        (void)shell::garanteProgramas(banco.dm->dmgeral->UniConnection1);
        // The grants are selected from programas, so a program code missing from that table at
        // this point gets no access row. The product is inserted with an explicit id, which does
        // not advance its sequence; setval puts it at 10, so the next generated id is 11.
        banco.sql("insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master) "
                  "select 1, codigo, 'SIM', 'SIM', 'SIM', 'SIM', 'SIM' from programas;"
                  "insert into empresa (razaosocial, fantasia, cnpj, uf, regime_icms, mascara_valor_entrada)"
                  " values ('LOJA EXEMPLO LTDA', 'LOJA EXEMPLO', '99888777000100', 'SP', '3', '#,##0.00');"
                  "insert into marca (codigo, marca) values (1, 'ACME'), (2, 'FORTE');"
                  "insert into fornecedores (codigo, razao_social, fantasia, ativo) values"
                  " (44, 'DISTRIBUIDORA SUL LTDA', 'DIST SUL', 'SIM'), (45, 'ATACADO NORTE SA', 'NORTE', 'SIM');"
                  "insert into movimentoestoque (codigo, descricao, informapreco) values"
                  " ('1102', 'COMPRA PARA COMERCIALIZACAO', 'SIM'), ('1949', 'OUTRA ENTRADA', 'NAO'),"
                  " ('8000', 'AJUSTE', 'NAO');"
                  "insert into icminterno (codigo, descricao, aliquota) values (1, '18%', 18), (2, '12%', 12);"
                  "insert into cclasstribs (cclasstrib, descricao) values ('000001', 'TRIBUTACAO INTEGRAL');"
                  "insert into produtos (id_produto, codigo_produto, descricao, multiplo_entrada) values"
                  " (10, '10', 'PARAFUSO SEXTAVADO 1/4', 12);"
                  "insert into estoque (codigo, codigo_marca, estoque, preco_custo, preco_varejo) values (10, 1, 5, 1.5, 3.2);"
                  "select setval('produtos_id_produto_seq', 10);");
        // These come after the inserts, so whatever they read already includes user 1 and the
        // rights.
        banco.abreLogin();
        banco.abreAcessos();
        banco.dm->DMExtra->qryProgramas.open();
        auto& dm = *banco.dm->dmgeral;
        // The permission lambda captures dm by reference. That refers to the data module itself
        // and not to the local name, so it stays valid after the constructor returns, for as long
        // as banco lives. Rights are looked up in qryPermissao at each call.
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas {
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(),
            [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
            {}, {}, {}, {}, {}, {}, componentes});
        programa::registraJanelasPrograma(janelas, *contexto);
    }

    template <class T>
    T* janela(const char* classe)
    {
        // The cast gives null when the instance is not a T, so a caller that asks with the wrong
        // type gets no window.
        return dynamic_cast<T*>(janelas.instancia(QString::fromLatin1(classe)));
    }
};

} // namespace kiv::purchasing::custos::testing
