// The program's window registry on a test database with a small shop for the point of sale:
// user 1 holds every code, an open register, the PDV's seller, products with barcodes and a scale
// label key, modalities and conditions; the receipts go to the preview, which closes by itself.
#pragma once

#include "app/JanelasPrograma.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "sales/caixa/RegistroCaixa.h"
#include "sales/pdv/ui/TfrmPDV.h"
#include "shell/DataModules.h"
#include "shell/MenuPrincipal.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <memory>

namespace kiv::sales::pdv::testing {

using ui::TfrmPDV;

// Seeds a small shop in a test database and brings the program up around it, so that a test starts
// with a logged-in user and an open register. The constructor inserts the rows first, then opens
// the login, the rights and the windows' context, registers the windows and opens the register.
// The context's callbacks report back here: releases asked for are noted and refused, and the
// overlay is read from a field. A timer closes receipt previews from inside their own modal loop.
// Tests change rows through the database before calling pdv(), which shows the screen and lets its
// opening logic read them.
struct ProgramaPdv {
    shell::testing::BancoTeste banco {QStringLiteral("pdvjanelas")};
    platform::ui::testing::FakeDialogService dialogs;
    // Reads the folder of banco in its initializer, so it has to stay declared after it.
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    shell::ui::MenuJanelas janelas;
    // Built in the constructor body because it needs the data module. Its callbacks capture this
    // object, so the object must stay where it was built.
    std::unique_ptr<programa::ContextoJanelas> contexto;
    // Each entry is code/column, such as P0100/master.
    QStringList liberacoesPedidas;   // the supervisor releases asked for
    shell::ui::TfrmLoading* loading = nullptr;   // the program's busy overlay, when a test puts one in place
    int previas = 0;                 // receipts shown
    QTimer fechaPrevias;

    ProgramaPdv()
    {
        // Appended, so what the settings file already holds stays. The test without a printer
        // replaces the exact text PREVIEW=0, so a change here must be made there too.
        QFile ini(banco.dir.path() + QStringLiteral("/conf.ini"));
        if (ini.open(QIODevice::Append))
            ini.write("[NFCE]\r\nPREVIEW=0\r\n");
        ini.close();
        banco.usuarioComTodosOsAcessos();
        // The tests count on these numbers. QUEIJO costs 40 under barcode 005678, so a label worth
        // 12,50 gives 12.50 / 40 = 0.3125, kept as 0.312. The barcodes differ in leading zeros on
        // purpose. The sequences are moved past the codes inserted by hand: the next product gets
        // 101, which is why tests look for new ones with id_produto > 100.
        banco.sql("insert into empresa (razaosocial, fantasia, cnpj, uf, tipo_titulo_default, codigoclientedefault, taxa,"
                  " vende_sem_nota, geratitapgvenda, titulo_barra_venda) values ('LOJA KIV LTDA', 'LOJA KIV', '11222333000181',"
                  " 'SP', 1, 1, 'NAO', 'SIM', 'SIM', 'NAO');"
                  "insert into modalidadepag (codigo, descricao, caixa, estoque, titulos, cheque, controla_recebiveis,"
                  " tipo_modalidade, tef, ativo) values"
                  " (1, 'DINHEIRO', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'NORMAL', 'NAO', 'SIM'),"
                  " (2, 'CARTAO DEBITO', 'SIM', 'SIM', 'NAO', 'NAO', 'NAO', 'NORMAL', 'SIM', 'SIM'),"
                  " (5, 'CREDIARIO', 'SIM', 'SIM', 'SIM', 'NAO', 'NAO', 'NORMAL', 'NAO', 'SIM');"
                  "insert into condicaopag (codigo, descricao, parcelas, diasprimparc, diasdemaisparc, cobranca, ativo) values"
                  " (1, 'A VISTA', 0, 0, 0, 'NAO', 'SIM'), (3, '3X', 3, 30, 30, 'SIM', 'SIM');"
                  "insert into vendedores (codigo, nome, ativo, nome_de_usuario) values (3, 'JOAO', 'SIM', 1);"
                  "insert into clientes (id_cliente, nome, ativo) values (1, 'CONSUMIDOR', 'SIM'), (5, 'MARIA', 'SIM');"
                  "insert into localizatitulo (codigo, descricao, dias) values (1, 'CARTEIRA', 0);"
                  "insert into tipostitulo (codigo, descricao, soma_credito) values (1, 'DUPLICATA', 'SIM');"
                  "insert into operacaocobranca (codigo, descricao) values (1, 'CARTEIRA');"
                  "insert into clientes_valor_credito (id_cliente, limite, localizacao, id_operacao_cobranca, prazo_inatividade,"
                  " num_max_dias) values (5, 1000, 1, 1, 0, 0);"
                  "insert into marca (codigo, marca) values (1, 'ACME');"
                  "insert into produtos (id_produto, codigo_produto, descricao, codigo_grupo1) values"
                  " (10, 'P10', 'PARAFUSO', 1), (20, '7', 'QUEIJO', 1), (40, 'P40', 'LAPIS', 1);"
                  "insert into estoque (codigo, codigo_marca, estoque, estoque_oferta, preco_varejo, preco_atacado, preco_custo,"
                  " qtde_desconto, desconto_varejo, desconto_atacado, ativo) values"
                  " (10, 1, 10, 0, 65, 60, 30, 0, 0, 0, 'SIM'), (20, 1, 10, 0, 40, 40, 20, 0, 0, 0, 'SIM'),"
                  " (40, 1, 10, 0, 10, 10, 5, 0, 0, 0, 'SIM');"
                  "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values"
                  " (10, 1, '7891000'), (20, 1, '005678'), (40, 1, '0000789200');"
                  "select setval('produtos_id_produto_seq', 100); select setval('marca_codigo_seq', 1);");
        banco.abreLogin();
        // A test that changes the table acesso afterwards calls this again so that the new rights
        // count.
        banco.abreAcessos();
        banco.dm->DMExtra->qryProgramas.open();
        auto& dm = *banco.dm->dmgeral;
        // The values are matched to the fields by position, so a field added in the middle of the
        // struct shifts those after it.
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas {
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(),
            [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
            [this](const shell::PedidoLiberacao& p) -> platform::db::Dataset* {
                // Noted before the refusal: the null returned stands for a supervisor who releases
                // nothing.
                liberacoesPedidas << p.codigo + QLatin1Char('/') + p.coluna;
                return nullptr;
            },
            [this] { return loading; }, {}, {}, {}});
        programa::registraJanelasPrograma(janelas, *contexto);
        const auto r = sales::caixa::abreCaixa(conn(), 1, platform::Decimal());
        // Thrown, since a test on a closed register would fail later and far from the cause.
        if (!r.erro.isEmpty())
            throw std::runtime_error(r.erro.toStdString());
        // With interval 0 it fires whenever an event loop is idle, including the nested loop of a
        // modal preview that would otherwise block the test.
        fechaPrevias.setInterval(0);
        QObject::connect(&fechaPrevias, &QTimer::timeout, [this] {
            // Other modal windows fail the cast and are left to the test's own timers.
            if (auto* p = dynamic_cast<platform::report::ReportPreview*>(QApplication::activeModalWidget())) {
                ++previas;
                p->close();
            }
        });
        fechaPrevias.start();
    }

    platform::db::Connection& conn() { return banco.dm->dmgeral->UniConnection1; }
    QString v(const char* sql) { return banco.value(sql); }

    // The PDV as the menu opens it, showing.
    TfrmPDV& pdv()
    {
        // Null both for an unregistered name and for a window of another type.
        auto* w = dynamic_cast<TfrmPDV*>(janelas.instancia(QStringLiteral("TfrmPDV")));
        if (!w)
            throw std::runtime_error("TfrmPDV is not registered");
        // A second call returns the window already showing, without running its opening again.
        if (!w->isVisible()) {
            w->show();
            QApplication::processEvents();
        }
        return *w;
    }
};

} // namespace kiv::sales::pdv::testing
