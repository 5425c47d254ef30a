// The tax tables, document messages and finance registers of the old system.
#include "conf-tool/importa/Contexto.h"
#include "platform/db/Connection.h"

#include <QDateTime>

namespace kiv::conf_tool::importa {

using platform::db::Params;

// Copies the old system's tax tables, document messages and finance registers into the new
// database. The registers are add-only: a row is looked up by its natural key or its old code and
// inserted only when missing, so a second run leaves later edits alone. The closing and warranty
// messages differ, as they overwrite the first row of their table. Order matters between some
// routines: the margins per state are built from the classifications already stored, and a card
// finds its customer by old code. Where a summary is given, it sets the rows read against the size
// of the target table.
void impClassificacaoFiscal(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv197"));
    for (int i = 0; i < t.linhas(); ++i) {
        const QString ncm = s(t, i, u"fclasf");
        // Since each insert is visible to the next check, a classification repeated in the old
        // file is stored once, with the values of its first row.
        if (!c.valor(QStringLiteral("select 1 from classificacao_fiscal where classificacao = :n"), Params{{QStringLiteral("n"), ncm}}).isNull())
            continue;
        Colunas col{{QStringLiteral("classificacao"), ncm}};
        // One legacy percentage yields several columns, which the helper returns as ready pairs of
        // name and value.
        for (auto& p : parcelasDaCarga(numero(t, i, u"fperci")))
            col.push_back(p);
        // The entry side starts at 0 for rates and situation codes alike, and only the exit side
        // takes the old values. ajusteNcm fills both sides when it creates a classification.
        for (const char* zero : {"entrada_aliq_ipi", "entrada_cst_ipi", "entrada_cst_pis", "entrada_aliq_pis",
                                 "entrada_aliq_cofins", "entrada_cst_cofins"})
            col.push_back({QString::fromLatin1(zero), 0});
        // The old table has one situation code for PIS and COFINS, so fcstpi goes to both exit
        // columns.
        col.insert(col.end(), {{QStringLiteral("saida_aliq_ipi"), v(t, i, u"faliqt")},
                               {QStringLiteral("saida_cst_ipi"), v(t, i, u"fcstip")},
                               {QStringLiteral("saida_aliq_pis"), v(t, i, u"falqpi")},
                               {QStringLiteral("saida_cst_pis"), v(t, i, u"fcstpi")},
                               {QStringLiteral("saida_aliq_cofins"), v(t, i, u"falqco")},
                               {QStringLiteral("saida_cst_cofins"), v(t, i, u"fcstpi")},
                               {QStringLiteral("cest"), v(t, i, u"fcestp")},
                               {QStringLiteral("aliquota_importacao"), 0},
                               {QStringLiteral("mod_det_bc_st"), QStringLiteral("4")}});
        c.insere(QStringLiteral("classificacao_fiscal"), col);
    }
    c.resumo(QStringLiteral("classificacao:"), t.linhas(), c.conta(QStringLiteral("classificacao_fiscal")));
}

// The old rate code is stored as the description, and impProdutos finds the rate by comparing its
// fcodtr with that text. Changing a description afterwards breaks the link for products imported
// later.
void impIcmInterno(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv188"));
    for (int i = 0; i < t.linhas(); ++i) {
        const QString cod = s(t, i, u"fcodig");
        if (!c.valor(QStringLiteral("select 1 from icminterno where descricao = :d"), Params{{QStringLiteral("d"), cod}}).isNull())
            continue;
        c.insere(QStringLiteral("icminterno"), {{QStringLiteral("aliquota"), v(t, i, u"faliqt")}, {QStringLiteral("descricao"), cod}});
    }
    c.resumo(QStringLiteral("icm interno:"), t.linhas(), c.conta(QStringLiteral("icminterno")));
}

// Works in two passes over the same table: first the rate from the company's state to each other
// state, then the margins for each state and classification. impClassificacaoFiscal has to come
// first, because the second pass can only make rows for classifications that exist. Running it
// again adds rows for those registered since.
void impIcmExterno(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv125"));
    // The state of the company with the lowest id is the origin of every rate in this table.
    const QString origem = c.valor(QStringLiteral("select uf from empresa order by id_empresa limit 1")).toString();
    for (int i = 0; i < t.linhas(); ++i) {
        const QString destino = s(t, i, u"festad");
        if (!c.valor(QStringLiteral("select 1 from icmexterno where uforigem = :o and ufdestino = :d"),
                     Params{{QStringLiteral("o"), origem}, {QStringLiteral("d"), destino}})
                 .isNull())
            continue;
        c.insere(QStringLiteral("icmexterno"), {{QStringLiteral("uforigem"), origem},
                                                {QStringLiteral("ufdestino"), destino},
                                                {QStringLiteral("substtributario"), flagS(s(t, i, u"fsubst"))},
                                                {QStringLiteral("aliquota_interna"), v(t, i, u"ficmin")},
                                                {QStringLiteral("incentivo"), QStringLiteral("NAO")}});
    }
    // One row per state and classification, added only where it is missing. The old system kept one
    // margin per state; each of the table's rate columns gets it.
    for (int i = 0; i < t.linhas(); ++i) {
        // A separate loop, so that a state skipped above because its rate was already there still
        // gets margins for new classifications.
        const QVariant saida = v(t, i, u"fmvasa");
        // A single statement covers all classifications for one state: with 100 of them and no
        // margins yet, it adds 100 rows. A margin of 40 in fmvasa goes to saida_original, saida_4,
        // saida_7 and saida_12, while fmvasi goes to saida_perc_simples. The casts give the
        // parameter a definite text type, which PostgreSQL cannot infer from its place in the
        // select list. The not exists test leaves margins already stored untouched.
        c.conn.execSql(QStringLiteral(
                           "insert into classificacao_fiscal_uf (uf, classificacao_fiscal, saida_original, saida_4,"
                           " saida_7, saida_12, saida_perc_simples)"
                           " select cast(:uf as varchar), f.codigo, :s, :s, :s, :s, :ss from classificacao_fiscal f"
                           " where not exists (select 1 from classificacao_fiscal_uf u where u.uf = cast(:uf as varchar)"
                           " and u.classificacao_fiscal = f.codigo) order by f.codigo"),
                       Params{{QStringLiteral("uf"), s(t, i, u"festad")},
                              {QStringLiteral("s"), saida},
                              {QStringLiteral("ss"), v(t, i, u"fmvasi")}});
        // Reported once per state, however many rows the statement added.
        c.linhaGravada();
    }
    c.resumo(QStringLiteral("icm externo:"), t.linhas(), c.conta(QStringLiteral("classificacao_fiscal_uf")));
}

// The code itself is the key, so there is no cod_ant here. It must pass through the same
// semPrimeiroPonto as in impEstoqueMovimentacao, or the movements would refer to codes that are
// not in this table.
void impMovimentoEstoque(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv115"));
    for (int i = 0; i < t.linhas(); ++i) {
        const QString codigo = semPrimeiroPonto(s(t, i, u"fcodig"));
        if (!c.valor(QStringLiteral("select 1 from movimentoestoque where codigo = :c"), Params{{QStringLiteral("c"), codigo}}).isNull())
            continue;
        c.insere(QStringLiteral("movimentoestoque"),
                 {{QStringLiteral("codigo"), codigo},
                  {QStringLiteral("descricao"), v(t, i, u"fdescr")},
                  {QStringLiteral("tipodoc"), v(t, i, u"ftipod")},
                  {QStringLiteral("tributaicm"), flagS(s(t, i, u"ftricm"))},
                  {QStringLiteral("tributaipi"), flagS(s(t, i, u"ftripi"))},
                  {QStringLiteral("estoque"), flagS(s(t, i, u"festoq"))},
                  {QStringLiteral("informaqtd"), flagS(s(t, i, u"fqtdmo"))},
                  {QStringLiteral("informapreco"), flagS(s(t, i, u"fprcus"))},
                  {QStringLiteral("informacusto"), flagS(s(t, i, u"fctmed"))},
                  {QStringLiteral("informaforn"), flagS(s(t, i, u"fforne"))},
                  {QStringLiteral("alteracustom"), flagS(s(t, i, u"faltcm"))},
                  {QStringLiteral("implantacao"), flagS(s(t, i, u"fimpla"))},
                  {QStringLiteral("trib_icms_subs_trib"), flagS(s(t, i, u"fsubst"))},
                  {QStringLiteral("trib_piscofins"), flagS(s(t, i, u"ftrpis"))}});
    }
    c.resumo(QStringLiteral("movimento estoque:"), t.linhas(), c.conta(QStringLiteral("movimentoestoque")));
}

// The old table is read as a single record: only its first row counts, and it can give up to four
// separate messages.
void impMensagemNF(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv199"));
    if (t.linhas() == 0)
        return;
    // The two description fields are halves of one message and are joined with a space, so
    // "Mercadoria" and "entregue" become "Mercadoria entregue". The three remark fields that
    // follow are messages of their own, taken only when filled.
    QStringList mensagens{s(t, 0, u"fdesc1") + QLatin1Char(' ') + s(t, 0, u"fdesc2")};
    for (QStringView campo : {u"fobser", u"fobse2", u"fobse3"})
        if (!s(t, 0, campo).isEmpty())
            mensagens << s(t, 0, campo);
    // Checked one at a time against the table, so two fields with the same text give one row. The
    // whole text is the key: a message edited in the new system no longer matches, and the old
    // wording is added again beside it.
    for (const QString& m : mensagens)
        if (c.valor(QStringLiteral("select 1 from msg_nota_fiscal where mensagem = :m"), Params{{QStringLiteral("m"), m}}).isNull())
            c.insere(QStringLiteral("msg_nota_fiscal"), {{QStringLiteral("mensagem"), m}});
}

// Keeps a single row: the one with the lowest codigo is overwritten, or a first one is created. An
// edit made in the new system is therefore replaced on each run.
void impMensagemFechamento(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv183"));
    // With no legacy row the text stays null, and that null is what gets stored.
    const QVariant mensagem = t.linhas() > 0 ? v(t, 0, u"fmensag") : QVariant();
    const QVariant id = c.valor(QStringLiteral("select codigo from msgfechaorc order by codigo limit 1"));
    if (id.isNull())
        c.insere(QStringLiteral("msgfechaorc"), {{QStringLiteral("descricao1"), mensagem}});
    else
        c.atualiza(QStringLiteral("msgfechaorc"), QStringLiteral("codigo"), id, {{QStringLiteral("descricao1"), mensagem}});
}

void impMensagemServicos(Contexto& c)
{
    // The warranty register keeps one text; the old four lines go into it, one per line.
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv191"));
    QStringList linhas;
    // Blank lines are kept so that the layout survives: "A", "", "C", "" becomes "A", an empty
    // line, "C" and a final line break.
    if (t.linhas() > 0)
        for (QStringView campo : {u"fmens1", u"fmens2", u"fmens3", u"fmens4"})
            linhas << s(t, 0, campo);
    const QVariant mensagem = linhas.isEmpty() ? QVariant() : QVariant(linhas.join(QLatin1Char('\n')));
    const QVariant id = c.valor(QStringLiteral("select id_msggarantiaos from msggarantiaos order by id_msggarantiaos limit 1"));
    // Only a new row is marked active. An update changes the text alone and leaves the ativo
    // chosen in the new system.
    if (id.isNull())
        c.insere(QStringLiteral("msggarantiaos"), {{QStringLiteral("mensagem"), mensagem}, {QStringLiteral("ativo"), QStringLiteral("SIM")}});
    else
        c.atualiza(QStringLiteral("msggarantiaos"), QStringLiteral("id_msggarantiaos"), id, {{QStringLiteral("mensagem"), mensagem}});
}

// The same legacy table is read again by impPlanoDespesas, which takes from it only the types tied
// to an expense group.
void impTiposTitulo(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv170"));
    for (int i = 0; i < t.linhas(); ++i) {
        const QString cod = s(t, i, u"fcodig");
        if (c.existeCodAnt(QStringLiteral("tipostitulo"), cod))
            continue;
        c.insere(QStringLiteral("tipostitulo"), {{QStringLiteral("cod_ant"), cod},
                                                 {QStringLiteral("descricao"), v(t, i, u"fdescr")},
                                                 {QStringLiteral("ativo"), QStringLiteral("SIM")},
                                                 {QStringLiteral("soma_credito"), QStringLiteral("SIM")}});
    }
    c.resumo(QStringLiteral("tipo titulo:"), t.linhas(), c.conta(QStringLiteral("tipostitulo")));
}

// Builds one chart of accounts from two old tables: the groups first, then the title types that
// belong to a group. The link between them lies in the code alone, as both passes start it with
// the group's code.
void impPlanoDespesas(Contexto& c)
{
    // Existence is tested on the composed code and not on cod_ant, because cod_ant holds group
    // codes from one pass and type codes from the other, and the two may coincide.
    const auto conta = [&](const QString& codigo, const Colunas& col) {
        if (c.valor(QStringLiteral("select 1 from planocontadespesa where codigo = :c"), Params{{QStringLiteral("c"), codigo}}).isNull())
            c.insere(QStringLiteral("planocontadespesa"), col);
    };
    const TabelaDbf& grupos = c.tabela(QStringLiteral("dkiv178"));
    for (int i = 0; i < grupos.linhas(); ++i) {
        // Group "12" becomes account "12000". The three processing flags are off for a group, and
        // its type is set to FIXA.
        const QString codigo = s(grupos, i, u"fcodig") + QStringLiteral("000");
        conta(codigo, {{QStringLiteral("codigo"), codigo},
                       {QStringLiteral("cod_ant"), s(grupos, i, u"fcodig")},
                       {QStringLiteral("descricao"), v(grupos, i, u"fdescr")},
                       {QStringLiteral("desp_proc_mov_caixa"), QStringLiteral("NAO")},
                       {QStringLiteral("desp_proc_extra_caixa"), QStringLiteral("NAO")},
                       {QStringLiteral("desp_proc_contas_pagar"), QStringLiteral("NAO")},
                       {QStringLiteral("tipo_despesa"), QStringLiteral("FIXA")}});
    }
    const TabelaDbf& tipos = c.tabela(QStringLiteral("dkiv170"));
    for (int i = 0; i < tipos.linhas(); ++i) {
        // A type without an expense group is no expense account and has no prefix to build a code
        // from.
        if (tipos.valor(i, u"fdespe").isNull() || s(tipos, i, u"fdespe").isEmpty())
            continue;
        // Group, a zero, then the type: group "12" and type "34" give "12034", which sorts just
        // after its group account "12000".
        const QString codigo = s(tipos, i, u"fdespe") + QLatin1Char('0') + s(tipos, i, u"fcodig");
        conta(codigo, {{QStringLiteral("codigo"), codigo},
                       {QStringLiteral("cod_ant"), s(tipos, i, u"fcodig")},
                       {QStringLiteral("descricao"), v(tipos, i, u"fdescr")},
                       {QStringLiteral("desp_proc_mov_caixa"), flagS(s(tipos, i, u"fcaixa"))},
                       {QStringLiteral("desp_proc_extra_caixa"), flagS(s(tipos, i, u"fextra"))},
                       {QStringLiteral("desp_proc_contas_pagar"), flagS(s(tipos, i, u"fpagar"))},
                       {QStringLiteral("tipo_despesa"), v(tipos, i, u"ftipod")}});
    }
    c.resumo(QStringLiteral("plano conta despesa:"), tipos.linhas(), c.conta(QStringLiteral("planocontadespesa")));
}

// Only the description comes over; an operation already known by its old code is left as it is,
// including one switched off in the new system.
void impOperacoes(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv190"));
    for (int i = 0; i < t.linhas(); ++i) {
        const QString cod = s(t, i, u"fcodig");
        if (c.existeCodAnt(QStringLiteral("operacaocobranca"), cod))
            continue;
        c.insere(QStringLiteral("operacaocobranca"), {{QStringLiteral("cod_ant"), cod},
                                                      {QStringLiteral("descricao"), v(t, i, u"fdescr")},
                                                      {QStringLiteral("ativo"), QStringLiteral("SIM")}});
    }
    c.resumo(QStringLiteral("operacao cobranca:"), t.linhas(), c.conta(QStringLiteral("operacaocobranca")));
}

// The mode's behaviour comes over as a row of flags, each read from its own one-letter field
// through flagS. A mode already imported is skipped whole, so flags changed in the new system stay
// changed.
void impModalidade(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv182"));
    for (int i = 0; i < t.linhas(); ++i) {
        const QString cod = s(t, i, u"fcodig");
        if (c.existeCodAnt(QStringLiteral("modalidadepag"), cod))
            continue;
        c.insere(QStringLiteral("modalidadepag"),
                 {{QStringLiteral("cod_ant"), cod},
                  {QStringLiteral("descricao"), v(t, i, u"fdescr")},
                  {QStringLiteral("operacao"), v(t, i, u"ftipoo")},
                  {QStringLiteral("cheque"), flagS(s(t, i, u"fccheq"))},
                  {QStringLiteral("caixa"), flagS(s(t, i, u"fgcaix"))},
                  {QStringLiteral("estoque"), flagS(s(t, i, u"fbesto"))},
                  {QStringLiteral("titulos"), flagS(s(t, i, u"fgtitu"))},
                  {QStringLiteral("pagacomissao"), flagS(s(t, i, u"fpagco"))},
                  {QStringLiteral("emite_rec_vinculado"), flagS(s(t, i, u"fvincu"))},
                  {QStringLiteral("permite_desc"), flagS(s(t, i, u"fdesco"))},
                  {QStringLiteral("controla_recebiveis"), flagS(s(t, i, u"fcontr"))},
                  {QStringLiteral("desc_normal"), semNulo(numero(t, i, u"fdescn"))},
                  {QStringLiteral("desc_especial"), semNulo(numero(t, i, u"fdesce"))},
                  {QStringLiteral("ativo"), QStringLiteral("SIM")}});
    }
    c.resumo(QStringLiteral("modalidade:"), t.linhas(), c.conta(QStringLiteral("modalidadepag")));
}

void impDespesas(Contexto&)
{
    // The financial-expense register holds one row of fine and daily interest; the old table's
    // percentage per period has no place in it, so nothing is brought over (its box stays disabled).
}

// Opening balance and limit are copied only when the account is created. A later run does not
// bring the balance up to date.
void impBanco(Contexto& c)
{
    // An account is known again by its bank, branch and account number.
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv240"));
    for (int i = 0; i < t.linhas(); ++i) {
        // The key reads the same three legacy fields that the list below stores in cod_banco,
        // agencia and conta. Those entries must stay in step with this key, or the next run would
        // not recognise the account.
        const Params chave{{QStringLiteral("b"), s(t, i, u"fbanco")}, {QStringLiteral("a"), s(t, i, u"fagenc")},
                           {QStringLiteral("c"), s(t, i, u"fconta")}};
        if (!c.valor(QStringLiteral("select 1 from bancos where cod_banco = :b and agencia = :a and conta = :c"), chave).isNull())
            continue;
        Colunas col;
        // Pairs each target column with its legacy field. A further plain copy needs just one more
        // pair here; a value that has to be converted needs its own line after the loop.
        const std::pair<const char*, const char16_t*> campos[] = {
            {"cod_banco", u"fbanco"},    {"agencia", u"fagenc"},    {"banco", u"fnomeb"},
            {"nome_agencia", u"fnomea"}, {"endereco", u"fender"},   {"contato", u"fctato"},
            {"contato_cargo", u"fcargo"}, {"conta", u"fconta"},     {"limite", u"flimit"},
            {"instrucao1", u"finst1"},   {"instrucao2", u"finst2"}, {"conta_digito", u"fdigct"},
            {"saldo", u"fsaldo"},        {"local", u"flocal"},      {"tipo", u"fnomba"},
            {"agencia_digito", u"fdigit"}, {"cedente", u"fceden"},  {"carteira", u"fcarte"},
            {"multa", u"fmulta"},        {"juros", u"fjuros"}};
        for (const auto& [coluna, campo] : campos)
            col.push_back({QString::fromLatin1(coluna), v(t, i, QStringView(campo))});
        c.insere(QStringLiteral("bancos"), col);
    }
    c.resumo(QStringLiteral("bancos:"), t.linhas(), c.conta(QStringLiteral("bancos")));
}

// Run it after the customers are imported, since the card's customer is looked up by old code when
// the card is created, and an existing card is not revisited.
void impCartao(Contexto& c)
{
    const TabelaDbf& t = c.tabela(QStringLiteral("dkiv194"));
    int importados = 0;
    for (int i = 0; i < t.linhas(); ++i) {
        const QString cod = s(t, i, u"fcodig");
        if (c.existeCodAnt(QStringLiteral("cartao_credito"), cod))
            continue;
        // A card that fails is logged with its code and the loop goes on with the next one.
        const bool ok = c.protegida(
            [&] {
                Colunas col{{QStringLiteral("cod_ant"), cod}, {QStringLiteral("cartao"), v(t, i, u"fdescr")}};
                // The twelve instalment slots are separate fields, numbered with two digits in the
                // old table and without padding in the new one: for n = 3, fpar03 goes to
                // aceita_parc3 and fper03 to taxa3.
                for (int n = 1; n <= 12; ++n) {
                    const QString par = QStringLiteral("fpar%1").arg(n, 2, 10, QLatin1Char('0'));
                    const QString per = QStringLiteral("fper%1").arg(n, 2, 10, QLatin1Char('0'));
                    col.push_back({QStringLiteral("aceita_parc%1").arg(n), flagS(s(t, i, par))});
                    col.push_back({QStringLiteral("taxa%1").arg(n), v(t, i, per)});
                }
                // The customer by its old code (not by digits of a generated id, which belong to this database).
                col.push_back({QStringLiteral("id_cliente"),
                               c.porCodAnt(QStringLiteral("clientes"), QStringLiteral("id_cliente"), s(t, i, u"fclien"))});
                c.insere(QStringLiteral("cartao_credito"), col);
            },
            [&](const QString& erro) { c.log(QStringLiteral("erro no cartao: %1 - %2").arg(cod, erro)); });
        importados += ok;
    }
    c.resumo(QStringLiteral("cartao credito:"), t.linhas(), c.conta(QStringLiteral("cartao_credito")));
}

} // namespace kiv::conf_tool::importa
