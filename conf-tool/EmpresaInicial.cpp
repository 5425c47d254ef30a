/*
 * Prepares a database for its first use: one company, then the rows its default columns point to,
 * such as customer, title type, payment method and expense account. The company comes first
 * because later steps update it by id, and each referenced row is found or created before its id
 * is stored. Each step adds only what is missing, so running it again on a prepared database keeps
 * what the shop has changed. The input is checked only when there is no company yet, before the
 * transaction starts.
 */
#include "conf-tool/EmpresaInicial.h"

#include "conf-tool/EmpresaRegras.h"
#include "platform/db/Connection.h"
#include "shell/Gravacao.h"
#include "platform/text/Digits.h"

#include <stdexcept>

namespace kiv::conf_tool {

using platform::db::Connection;
using platform::db::Params;

namespace {

// The row of `tabela` described by `descricao`, created when the table has none of that name.
int garanteLinha(Connection& c, const QString& busca, const QString& insere, const Params& p)
{
    // A search that finds no row yields a null, which toInt() turns into 0, and only then does the
    // insert run; its "returning" clause supplies the new id. Both statements receive the same
    // parameters, so `p` has to cover the names used by either of them.
    if (const int id = c.selectValue(busca, p).toInt(); id > 0)
        return id;
    return c.selectValue(insere, p).toInt();
}

// Sets the company's column only where it still names nothing.
void padrao(Connection& c, int idEmpresa, const char* coluna, const QVariant& valor)
{
    // A column name cannot be a bound parameter, so it is placed into the text and must come from
    // literals in the code, as all callers here do; the value itself is bound. A column holding
    // null or 0 takes the new id, while one holding 3 stays at 3.
    c.execSql(QStringLiteral("update empresa set %1 = :v where id_empresa = :id and (%1 is null or %1 = 0)")
                  .arg(QString::fromLatin1(coluna)),
              {{QStringLiteral("v"), valor}, {QStringLiteral("id"), idEmpresa}});
}

} // namespace

// Returns the first reason found, or an empty text when the data can be used. It writes nothing,
// so a form can call it ahead of criaEmpresaInicial(), which repeats the check itself.
QString confereEmpresaInicial(Connection& conn, const DadosEmpresaInicial& dados)
{
    if (dados.razaoSocial.trimmed().isEmpty())
        return QStringLiteral("Informe a razão social da empresa.");
    // Measured after trimming, as the name is stored: 65 characters pass and 66 are refused.
    if (dados.razaoSocial.trimmed().size() > 65)
        return QStringLiteral("A razão social tem no máximo 65 caracteres.");
    // Only the digits count, so the number may be typed with its dots, slash and dash.
    const QString cnpj = platform::digitsOf(dados.cnpj);
    if (cnpj.size() != 14 || !cnpjEmpresaValido(cnpj))
        return QStringLiteral("CNPJ inválido: informe os 14 dígitos do CNPJ da empresa.");
    // With no matching row the selected value is null, which marks the state as unknown. The
    // insert later looks up its IBGE code by the same trimmed, upper-case form.
    if (conn.selectValue(QStringLiteral("select 1 from uf_ibge where sigla = :uf"),
                         {{QStringLiteral("uf"), dados.uf.trimmed().toUpper()}})
            .isNull())
        return QStringLiteral("UF inválida: informe a sigla do estado (SP, MG, RS...).");
    static const QStringList regimes {QStringLiteral("SIMPLES"), QStringLiteral("LUCRO PRESUMIDO"),
                                      QStringLiteral("LUCRO GERAL")};
    // Case and outer spaces are ignored, so " simples " is accepted; the insert applies the same
    // normalisation before storing it.
    if (!regimes.contains(dados.regimeFed.trimmed().toUpper()))
        return QStringLiteral("Regime inválido: informe SIMPLES, LUCRO PRESUMIDO ou LUCRO GERAL.");
    return {};
}

EmpresaInicial criaEmpresaInicial(Connection& conn, const DadosEmpresaInicial& dados)
{
    const bool temEmpresa = !conn.selectValue(QStringLiteral("select 1 from empresa limit 1")).isNull();
    // With a company already there `dados` is neither checked nor used, so a caller who only wants
    // missing defaults filled in may pass it empty. The exception carries the message meant for
    // the user.
    if (!temEmpresa)
        if (const QString motivo = confereEmpresaInicial(conn, dados); !motivo.isEmpty())
            throw std::runtime_error(motivo.toStdString());
    return shell::gravaEmTransacao(conn, [&] {
        EmpresaInicial r;
        // The company with the lowest id is the one completed. "for update" locks its row, so a
        // second run on the same company waits here instead of filling the defaults side by side.
        // An empty table has no row to lock and gives 0.
        r.idEmpresa = conn.selectValue(QStringLiteral("select id_empresa from empresa order by id_empresa limit 1 for update")).toInt();
        if (r.idEmpresa == 0) {
            const QString razao = dados.razaoSocial.trimmed().toUpper();
            const QString regime = dados.regimeFed.trimmed().toUpper();
            const QString uf = dados.uf.trimmed().toUpper();
            // The trade name starts out equal to the company name, and the state is stored both as
            // its abbreviation and as its IBGE code. A regime of "SIMPLES" gives the ICMS code
            // "1"; "LUCRO PRESUMIDO" and "LUCRO GERAL" both give "3".
            r.idEmpresa = conn.selectValue(
                QStringLiteral("insert into empresa (razaosocial, fantasia, cnpj, uf, id_uf_ibge, regime_fed, regime_icms,"
                               " datacad, mascara_qtd, mascara_valor_entrada)"
                               " values (:razao, :fantasia, :cnpj, :uf, (select codigo from uf_ibge where sigla = :uf),"
                               " :regime, :icms, current_date, '###,##0.000', '###,##0.00') returning id_empresa"),
                {{QStringLiteral("razao"), razao},
                 {QStringLiteral("fantasia"), razao},
                 {QStringLiteral("cnpj"), platform::digitsOf(dados.cnpj)},
                 {QStringLiteral("uf"), uf},
                 {QStringLiteral("regime"), regime},
                 // the ICMS regime's code: "1" Simples Nacional, "3" Regime Normal
                 {QStringLiteral("icms"), regime == u"SIMPLES" ? QStringLiteral("1") : QStringLiteral("3")}})
                              .toInt();
            r.criada = true;
        }
        // Name, CNPJ and state are read back from the table instead of taken from `dados`, because
        // for a company that already existed the typed data may be empty or different. The steps
        // below use these stored values.
        const QString razao = conn.selectValue(QStringLiteral("select razaosocial from empresa where id_empresa = :id"),
                                               {{QStringLiteral("id"), r.idEmpresa}})
                                  .toString();
        const QString cnpj = conn.selectValue(QStringLiteral("select cnpj from empresa where id_empresa = :id"),
                                              {{QStringLiteral("id"), r.idEmpresa}})
                                 .toString();
        const QString uf = conn.selectValue(QStringLiteral("select uf from empresa where id_empresa = :id"),
                                            {{QStringLiteral("id"), r.idEmpresa}})
                               .toString();

        // Only an empty table gets branch 1. The name is cut to 40 characters here, since the
        // company's may have up to 65.
        conn.execSql(QStringLiteral("insert into filiais (id_filial, filial) select 1, left(:nome, 40)"
                                    " where not exists (select 1 from filiais)"),
                     {{QStringLiteral("nome"), razao}});

        // The customer of a sale to nobody in particular, with the rows every customer has.
        const int cliente = garanteLinha(
            conn,
            QStringLiteral("select id_cliente from clientes where id_cliente = (select codigoclientedefault from empresa"
                           " where id_empresa = :id) or nome = 'CONSUMIDOR' order by id_cliente limit 1"),
            QStringLiteral("insert into clientes (nome, tipo_cliente, uf, ativo, data_cadastro)"
                           " values ('CONSUMIDOR', 'FISICA', :uf, 'SIM', current_date) returning id_cliente"),
            {{QStringLiteral("id"), r.idEmpresa}, {QStringLiteral("uf"), uf}});
        // Each table is tested on its own, so a customer who was already there but lacks one of
        // the three rows gets just that one.
        for (const char* tabela : {"clientes_cobranca", "clientes_credito", "clientes_valor_credito"})
            conn.execSql(QStringLiteral("insert into %1 (id_cliente) select :c where not exists"
                                        " (select 1 from %1 where id_cliente = :c)")
                             .arg(QString::fromLatin1(tabela)),
                         {{QStringLiteral("c"), cliente}});
        // The search above also accepts the company's current default customer, and in that case
        // this call changes nothing.
        padrao(conn, r.idEmpresa, "codigoclientedefault", cliente);

        const Params nada;
        // With several rows of this description the lowest code is taken, so repeated runs settle
        // on the same one.
        const int tipo = garanteLinha(
            conn, QStringLiteral("select codigo from tipostitulo where trim(descricao) = 'CARTEIRA' order by codigo limit 1"),
            QStringLiteral("insert into tipostitulo (descricao, soma_credito, gera_boleto, ativo)"
                           " values ('CARTEIRA', 'SIM', 'NAO', 'SIM') returning codigo"),
            nada);
        const int local = garanteLinha(
            conn, QStringLiteral("select codigo from localizatitulo where descricao = 'CARTEIRA' order by codigo limit 1"),
            QStringLiteral("insert into localizatitulo (descricao, dias, ativo) values ('CARTEIRA', 0, 'SIM') returning codigo"),
            nada);
        const int operacao = garanteLinha(
            conn, QStringLiteral("select codigo from operacaocobranca where descricao = 'SIMPLES' order by codigo limit 1"),
            QStringLiteral("insert into operacaocobranca (descricao, ativo) values ('SIMPLES', 'SIM') returning codigo"),
            nada);
        // One title type serves the general default as well as the "cr_" and "cp_" columns. Each
        // column is tested separately, so one already set by the shop does not stop the others
        // from being filled.
        for (const char* c : {"tipo_titulo_default", "cr_tipo_titulo", "cp_tipo_titulo"})
            padrao(conn, r.idEmpresa, c, tipo);
        for (const char* c : {"cr_localizacao", "cp_localizacao"})
            padrao(conn, r.idEmpresa, c, local);
        for (const char* c : {"cr_operacao_cobranca", "cp_operacao_cobranca"})
            padrao(conn, r.idEmpresa, c, operacao);

        // Has to follow the three rows above, whose ids go into the new payment method. When
        // "DINHEIRO" already exists it is used as it stands and those ids are not written to it.
        const int dinheiro = garanteLinha(
            conn, QStringLiteral("select codigo from modalidadepag where trim(descricao) = 'DINHEIRO' order by codigo limit 1"),
            QStringLiteral("insert into modalidadepag (descricao, operacao, caixa, cheque, estoque, titulos, pagacomissao,"
                           " emite_rec_vinculado, permite_desc, controla_recebiveis, desc_normal, desc_especial,"
                           " id_operacao_cobranca, id_tipo_titulo, id_localizacao_titulo, tipo_modalidade, ativo, minimo,"
                           " tef, nfe_balcao)"
                           " values ('DINHEIRO', '+', 'SIM', 'NAO', 'SIM', 'NAO', 'SIM', 'NAO', 'SIM', 'NAO', 0, 0,"
                           " :op, :tipo, :local, 'NORMAL', 'SIM', 0, 'NAO', 'SIM') returning codigo"),
            {{QStringLiteral("op"), operacao}, {QStringLiteral("tipo"), tipo}, {QStringLiteral("local"), local}});
        for (const char* c : {"codigo_modalidade_avista", "modalidade_pagamento_default"})
            padrao(conn, r.idEmpresa, c, dinheiro);
        // The new condition puts 100 percent in the first payment after 0 days and leaves nothing
        // for later ones.
        const int avista = garanteLinha(
            conn, QStringLiteral("select codigo from condicaopag where trim(descricao) = 'A VISTA' order by codigo limit 1"),
            QStringLiteral("insert into condicaopag (descricao, parcelas, percprimparc, diasprimparc, percdemaisparc,"
                           " diasdemaisparc, desconto, acrescimo, cobranca, perm_desconto, ativo)"
                           " values ('A VISTA', 0, 100, 0, 0, 0, 0, 0, 'NAO', 'SIM', 'SIM') returning codigo"),
            nada);
        padrao(conn, r.idEmpresa, "condicao_pagamento_default", avista);

        // Added only while the table has no account at all; a shop with its own chart of accounts
        // gets no extra one.
        conn.execSql(QStringLiteral("insert into planocontadespesa (codigo, descricao, desp_proc_mov_caixa,"
                                    " desp_proc_extra_caixa, desp_proc_contas_pagar, tipo_despesa)"
                                    " select '00001', 'DESPESAS GERAIS', 'SIM', 'SIM', 'SIM', 'FIXA'"
                                    " where not exists (select 1 from planocontadespesa)"));
        // padrao() does not fit here because the code is a text: null, empty and blank all count
        // as unset. The minimum is a text comparison too, in which "00001" comes before "00010".
        conn.execSql(QStringLiteral("update empresa set planocontadespesa = (select min(codigo) from planocontadespesa)"
                                    " where id_empresa = :id and coalesce(trim(planocontadespesa), '') = ''"),
                     {{QStringLiteral("id"), r.idEmpresa}});

        // A closed service order sells its services as one item of this product; its code is not a number, so the
        // shop's own products still start at 1. It is changed in "Parâmetros" > "Gerais", "Parâmetros" > "OS".
        conn.execSql(QStringLiteral("insert into produtos (codigo_produto, descricao, descricao_reduzida)"
                                    " select 'SERVICO', 'SERVIÇO', 'SERVIÇO'"
                                    " where not exists (select 1 from produtos where btrim(codigo_produto) = 'SERVICO')"));
        // Must run after the insert above, otherwise the subquery could find no product and store
        // null. A null or 0 counts as unset, so a product the shop has chosen is kept.
        conn.execSql(QStringLiteral("update empresa set id_produto_os = (select min(id_produto) from produtos"
                                    " where btrim(codigo_produto) = 'SERVICO')"
                                    " where id_empresa = :id and coalesce(id_produto_os, 0) = 0"),
                     {{QStringLiteral("id"), r.idEmpresa}});

        // A new product takes the next code unless the shop says otherwise.
        conn.execSql(QStringLiteral("update empresa set autonumera = 'SIM' where id_empresa = :id and coalesce(trim(autonumera), '') = ''"),
                     {{QStringLiteral("id"), r.idEmpresa}});

        // The first user sells: the orders and the PDV take the seller linked to the user who logs in.
        conn.execSql(QStringLiteral("insert into vendedores (nome, nome_de_usuario, cpf, data_cadastro, perc_pago_faturamento,"
                                    " perc_pago_liquidacao, cad_cliente, cad_produto, interno, ativo, origem)"
                                    " select left(trim(u.nome), 40), u.idusuario, '00000000000', current_date, 0, 0, 'SIM', 'NAO',"
                                    " 'SIM', 'SIM', 'BALCÃO' from usuarios u"
                                    " where u.idusuario = (select min(idusuario) from usuarios)"
                                    " and not exists (select 1 from vendedores v where v.nome_de_usuario = u.idusuario)"));

        // The PDV and the invoices name the shop itself as carrier by its CNPJ.
        conn.execSql(QStringLiteral("insert into transportadoras (razao_social, nome_fantasia, cgc, uf, ativo, data_cadastro)"
                                    " select left(:razao, 40), left(:razao, 40), :cnpj::text, :uf::text, 'SIM', current_date"
                                    " where :cnpj::text <> '' and not exists"
                                    " (select 1 from transportadoras where cgc = :cnpj::text)"),
                     {{QStringLiteral("razao"), razao}, {QStringLiteral("cnpj"), cnpj}, {QStringLiteral("uf"), uf}});
        // `criada` is true only when this call inserted the company. Steps that had nothing to
        // work on, such as the seller when "usuarios" is empty or the carrier when the CNPJ is
        // blank, are made up for by a later run.
        return r;
    });
}

} // namespace kiv::conf_tool
