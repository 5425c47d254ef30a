// The program's window registry on a test database with a few receivable titles: user 1 ("ANA")
// with the receivables rights the test gives, two customers, the title look-ups and a company.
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

namespace kiv::finance::receber::testing {

// Builds the program's windows over a real test database, ready to use once the constructor
// returns. Its steps depend on one another: rights and look-up rows are written, the login and the
// datasets are opened on them, and the window registry is filled from a context tied to those
// datasets. A test then takes windows from janelas, scripts answers in dialogs and may call
// direitos to change user 1's rights. banco is declared before protector because protector's
// initialiser reads its folder.
struct ProgramaReceber {
    shell::testing::BancoTeste banco {QStringLiteral("receber_ui")};
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    shell::ui::MenuJanelas janelas;
    std::unique_ptr<programa::ContextoJanelas> contexto;

    ProgramaReceber()
    {
        banco.usuarioComTodosOsAcessos();
        banco.sql("insert into empresa (razaosocial, fantasia, uf, mascara_valor_entrada, cr_localizacao, cr_tipo_titulo,"
                  " cr_operacao_cobranca, liquidacao_gera_caixa) values ('LOJA LTDA', 'LOJA', 'RS', '###,##0.00', 1, 1, 1, 'NAO');"
                  "insert into clientes (id_cliente, nome, ativo) values (1, 'MARIA DA SILVA', 'SIM'),"
                  " (2, 'FERRAGENS O''BRIEN', 'SIM');"
                  "insert into tipostitulo (codigo, descricao, ativo) values (1, 'DUPLICATA', 'SIM'), (2, 'CHEQUE PRE DATADO', 'SIM');"
                  "insert into localizatitulo (codigo, descricao, dias, ativo) values (1, 'CARTEIRA', 0, 'SIM'),"
                  " (2, 'BANCO', 3, 'SIM');"
                  "insert into operacaocobranca (codigo, descricao, ativo) values (1, 'SIMPLES', 'SIM');"
                  "insert into modalidadepag (codigo, descricao, ativo) values (6, 'DINHEIRO', 'SIM')");
        banco.abreLogin();
        banco.abreAcessos();
        banco.dm->DMExtra->qryProgramas.open();
        auto& dm = *banco.dm->dmgeral;
        // Closing first makes open() run the query again, so the dataset holds the company row
        // inserted above even if it was already open.
        dm.qryEmpresa.close();
        dm.qryEmpresa.open();
        // The permission callback looks in qryPermissao at the moment of the question, so rights
        // changed later through direitos count for windows registered here.
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas {
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(),
            [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
            {}, {}, {}, {}, {}});
        programa::registraJanelasPrograma(janelas, *contexto);
    }

    // User 1's receivables flags, as the rights screen would leave them.
    void direitos(const char* inclui, const char* altera, const char* exclui, const char* master)
    {
        // The byte array made by toUtf8 lives until the end of this full statement, so its pointer
        // stays valid during the call.
        banco.sql(QStringLiteral("update acesso set inclui = '%1', altera = '%2', exclui = '%3', master = '%4'"
                                 " where usuarioid = 1 and programa = 'F0100'")
                      .arg(QLatin1String(inclui), QLatin1String(altera), QLatin1String(exclui), QLatin1String(master))
                      .toUtf8()
                      .constData());
        banco.abreAcessos();
    }
};

} // namespace kiv::finance::receber::testing
