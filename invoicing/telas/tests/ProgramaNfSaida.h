// The outgoing-invoice screen's program over a throwaway database with the shipped structure: the company, two
// customers, products, payment lists and orders, the logged user with his rights on the screen's program.
#pragma once

#include "app/JanelasPrograma.h"
#include "invoicing/telas/ui/TfrmNF_Saida.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/ConfiguraComponentes.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"

#include <QStringList>
#include <memory>

namespace kiv::invoicing::telas::testing {

// The company, a customer in another city of the same state, two products, payment lists and orders:
// 40 (two lines, two instalments), 41 (passed the cash desk with mode 1 and condition 1), 42 (freight and a
// carrier), 43 (freight only), 44 (nothing to invoice), 45 (of another customer).
inline constexpr const char* kCadastros =
    "insert into empresa (razaosocial, fantasia, cnpj, inscest, endereco, numero, bairro, cidade, uf, cep,"
    " id_uf_ibge, id_municipio_ibge, regime_icms, regime_fed, telefone1, frete_compoe_nf, destaca_ipi_nota,"
    " nfe_inicial, nfce_inicial) values ('LOJA EXEMPLO LTDA', 'LOJA EXEMPLO', '11222333000181', '111111110110',"
    " 'RUA DAS FLORES', '100', 'CENTRO', 'SAO PAULO', 'SP', '01001000', '35', '3550308', '3', 'NORMAL', '1133334444',"
    " 'SIM', 'NAO', 0, 0);"
    "insert into usuarios (idusuario, nome) values (1, 'ANA');"
    "insert into marca (codigo, marca) values (1, 'ACME');"
    "insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN');"
    "insert into codsituacaotrib (codigo, descricao, icms, st) values ('00', 'TRIBUTADA', 'SIM', 'NAO'),"
    " ('60', 'ST ANTERIOR', 'NAO', 'NAO');"
    "insert into icminterno (codigo, descricao, aliquota) values (1, 'INTERNA 18', 18);"
    "insert into classificacao_fiscal (codigo, classificacao, descricao, cest, saida_cst_ipi, saida_cst_pis,"
    " saida_aliq_pis, saida_cst_cofins, saida_aliq_cofins, imposto_federal, imposto_estadual, imposto_municipal,"
    " imposto_importado) values (1, '73181500', 'PARAFUSOS', '1007800', '53', '01', 1.65, '01', 7.6, 13.45, 18, 0, 0);"
    "insert into movimentoestoque (codigo, descricao, tributaicm, tributaipi, trib_piscofins) values"
    " ('5102', 'VENDA DE MERCADORIA', 'SIM', 'NAO', 'SIM'), ('6102', 'VENDA FORA DO ESTADO', 'SIM', 'NAO', 'SIM');"
    "insert into produtos (id_produto, codigo_produto, descricao, ncm, tabela_sit_tributaria, tabela_icm,"
    " unidade_saida, gera_nf, peso_bruto, peso_liquido) values"
    " (10, 'P10', 'PARAFUSO SEXTAVADO', '73181500', '00', 1, 1, 'SIM', 1.5, 1.25),"
    " (11, 'P11', 'PORCA', '73181500', '60', 1, 1, 'SIM', 0.5, 0.25),"
    " (12, 'P12', 'BRINDE', '73181500', '00', 1, 1, 'NAO', 1, 1);"
    "insert into estoque (codigo, codigo_marca, origem, tipo_produto, tributa_ipi, situ_trib_especial) values"
    " (10, 1, '0', 'REVENDA', 'NAO', 'NAO'), (11, 1, '0', 'REVENDA', 'NAO', 'NAO'), (12, 1, '0', 'REVENDA', 'NAO', 'NAO');"
    "insert into vendedores (codigo, nome) values (3, 'JOAO');"
    "insert into clientes (id_cliente, nome, tipo_cliente, cpf, endereco, numero, bairro, cidade, uf, cep,"
    " codigo_municipio_ibge, consumidor_final, dest_desc_nfe, subs_tributario, optante_simples, indicador_ie,"
    " inscricao, ativo) values (5, 'MARIA DA SILVA', 'FISICA', '52998224725', 'AVENIDA BRASIL', '2000', 'JARDIM',"
    " 'CAMPINAS', 'SP', '13010000', '3509502', 'NAO', 'SIM', 'NAO', 'NAO', 'NAO CONTRIBUINTE', 'ISENTO', 'SIM'),"
    " (6, 'JOSE DE SOUZA', 'FISICA', '11144477735', 'RUA B', '1', 'CENTRO', 'CURITIBA', 'PR', '80010000', '4106902',"
    " 'NAO', 'SIM', 'NAO', 'NAO', 'NAO CONTRIBUINTE', 'ISENTO', 'SIM');"
    "insert into condicaopag (codigo, descricao, parcelas, percprimparc, diasprimparc, diasdemaisparc, ativo) values"
    " (4, '2X', 2, 50, 30, 30, 'SIM'), (1, 'A VISTA', 0, 100, 0, 0, 'SIM');"
    "insert into modalidadepag (codigo, descricao, ativo) values (1, 'DINHEIRO', 'SIM'), (2, 'A PRAZO', 'SIM'),"
    " (3, 'SEM PAGAMENTO', 'SIM'), (7, 'OUTROS', 'SIM');"
    "insert into transportadoras (codigo, razao_social) values (9, 'TRANSPORTES RAPIDOS');"
    "insert into pedidos (num_pedido, codigo_cliente, codigo_cond_pag, codigo_modalidade, codigo_vendedor, valor_frete,"
    " perc_desconto, situacao, total_liquido, data_pedido, codigo_transportadora) values"
    " (40, 5, 4, 2, 3, 0, 0, 'ATENDIDO', 130, '2026-02-10', 0), (41, 5, 4, 2, 3, 0, 0, 'ATENDIDO', 99.99, '2026-02-11', 0),"
    " (42, 5, 4, 2, 3, 12.5, 0, 'ATENDIDO', 60, '2026-02-12', 9), (43, 5, 4, 2, 3, 7.5, 0, 'ATENDIDO', 60, '2026-02-13', 0),"
    " (44, 5, 4, 2, 3, 0, 0, 'ATENDIDO', 0, '2026-02-14', 0), (45, 6, 4, 2, 3, 0, 0, 'ATENDIDO', 50, '2026-02-15', 0);"
    "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida,"
    " preco, preco_original) values (40, 1, 10, 1, 2, 0, 50, 50), (40, 2, 11, 1, 1, 0, 30, 30),"
    " (40, 3, 10, 1, 1, 1, 50, 50), (40, 4, 12, 1, 1, 0, 0, 0), (41, 1, 10, 1, 1, 0, 99.99, 99.99),"
    " (42, 1, 10, 1, 1, 0, 60, 60), (43, 1, 10, 1, 1, 0, 60, 60), (45, 1, 10, 1, 1, 0, 50, 50);"
    "insert into caixa (id_caixa, num_pedido, troco) values (7, 41, 0);"
    "insert into caixa_modalidades (id_caixa, valor, id_modalidade_pagamento, id_prazo_pagamento) values"
    " (7, 50, 2, 4), (7, 49.99, 1, 1);"
    "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master) values"
    " (1, 'N0100', 'SIM', 'SIM', 'SIM', 'NAO', 'NAO');";

// Builds a running program around the outgoing-invoice screen: a throwaway database is filled and
// logged in, a context ties it to recorded dialogs and a permission check, and the window registry
// is filled from that context. Constructing the object does all of this; tela() then takes the
// screen from the registry and runs its show-time logic. Callers drive the returned window, queue
// dialog answers beforehand, and check the outcome through valor(), conn or textos(). The parts
// refer to one another by reference or address, so the object must outlive its use of the window.
struct Programa {
    // The body runs once every member is initialised, so prepara() can already use the database,
    // the dialogs and the registry.
    explicit Programa(const QString& prefixo = QStringLiteral("nf_saida")) : banco(prefixo) { prepara(); }
    // Must stay the first member: protector reads banco.dir and conn goes through banco.dm while
    // they are being initialised, and members are built in declaration order. It is also destroyed
    // last, after the members that refer to its modules.
    shell::testing::BancoTeste banco;
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    shell::ComponentesPrograma componentes;
    shell::ui::MenuJanelas janelas;
    // Null until prepara() builds it. The registry is handed *contexto, so do not reset or replace
    // it afterwards.
    std::unique_ptr<programa::ContextoJanelas> contexto;
    // An alias of the module's own connection, not a second one: a transaction opened through conn
    // is opened on the module's connection.
    platform::db::Connection& conn = banco.dm->dmgeral->UniConnection1;

    void prepara()
    {
        banco.sql(kCadastros);
        banco.abreLogin();
        banco.abreAcessos();
        // A reference, so the lambda below captures the object held by banco and not a local; it
        // stays valid when called after prepara() has returned.
        auto& modules = *banco.dm;
        // The rights as the program reads them: the logged user's rows.
        const auto temPermissao = [&modules](const QString& codigo, const QString& coluna) {
            // For N0100 the seeded row holds SIM in acesso, inclui and altera, and NAO in exclui
            // and master.
            return shell::tem_permissao(modules.dmgeral->qryPermissao, codigo, coluna);
        };
        // The values are matched by position: the folder goes in twice, first with a trailing
        // slash and then without, and the empty braces leave the remaining entries at their
        // defaults.
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas {
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(), temPermissao, {}, {}, {},
            {}, {}});
        // Set before the registration, so the context is complete when the registry receives it.
        contexto->componentes = &componentes;
        programa::registraJanelasPrograma(janelas, *contexto);
    }
    // The UTF-8 buffer is a temporary that lasts only until the call ends, which is long enough
    // for banco to read it.
    void sql(const QString& texto) { banco.sql(texto.toUtf8().constData()); }
    QString valor(const QString& texto) { return banco.value(texto.toUtf8().constData()); }
    ui::TfrmNF_Saida& tela()
    {
        auto* w = dynamic_cast<ui::TfrmNF_Saida*>(janelas.instancia(QStringLiteral("TfrmNF_Saida")));
        // Called directly, so the opening logic runs without the window being shown. It runs again
        // on every tela() call; keep the returned reference to avoid repeating it.
        w->FormShow();
        return *w;
    }
    QStringList textos() const
    {
        // Lists the texts in call order since construction, without titles; the fixture never
        // clears them, so an empty list means no dialog was raised at all.
        QStringList r;
        for (const auto& c : dialogs.calls())
            r << c.text;
        return r;
    }
};

} // namespace kiv::invoicing::telas::testing
