/*
 * Copies standard tables from the central MySQL database into the local one, and loads the public
 * tables from a folder. CopiaTabelasPadrao::executa walks the ticked entries of kTabelas, and
 * copia sends each to the routine of its rule. They all read central rows through le, which can
 * repeat a read on a lost link, and write new ones through shell::CopiaPadrao, which recognises a
 * row by the entry's key columns. Three tables need more than that: customers get companion rows,
 * classifications are also refreshed, and grid layouts can be narrowed to one grid. Each routine
 * reports progress through avisa and returns its counts.
 */
#include "conf-tool/TabelasPadrao.h"

#include "platform/db/Connection.h"
#include "platform/db/MySqlConnection.h"
#include "platform/db/MySqlQuery.h"
#include "platform/decimal/Decimal.h"
#include "platform/schema/ReferenceData.h"
#include "shell/CopiaPadrao.h"

#include <QDir>

#include <optional>

namespace kiv::conf_tool {

using platform::Decimal;
using platform::db::MySqlQuery;
using platform::db::Params;
using platform::db::Repeat;
using shell::LinhaPadrao;

namespace {

// executa takes positions in this array, so its order is both the meaning of a position and the
// order of the copies. The names with a leading underscore are the central tables and the next
// ones their local counterparts. The one or two columns after them form the key passed to
// CopiaPadrao, and the last field picks the routine in copia.
constexpr TabelaPadrao kTabelas[] = {
    {u"chkAnp", u"ANP", u"anp", u"_anp", u"anp", u"descricao", {}, RegraPadrao::Padrao},
    {u"chkCartao_credito", u"Cartão Crédito", u"cartao_credito", u"_cartao_credito", u"cartao_credito", u"cartao", {},
     RegraPadrao::Padrao},
    {u"chkCep", u"Cep", u"Cep", u"_cep", u"cep", u"cep", {}, RegraPadrao::Padrao},
    {u"chkCFOP", u"CFOP", u"CFOP", u"_movimentoestoque", u"movimentoestoque", u"codigo", {}, RegraPadrao::Padrao},
    {u"chkClientes", u"Clientes", u"Clientes", u"_clientes", u"clientes", u"nome", {}, RegraPadrao::Clientes},
    {u"chkCondicao_pag", u"Condição Pag", u"Condicao_pag", u"_condicaopag", u"condicaopag", u"descricao", {},
     RegraPadrao::Padrao},
    {u"chkCST", u"CST", u"CST", u"_codsituacaotrib", u"codsituacaotrib", u"descricao", {}, RegraPadrao::Padrao},
    {u"chkGrupo_Produto", u"Grupo Produto", u"Grupo_produto", u"_nivel_grupo1", u"nivel_grupo1", u"grupo1", {},
     RegraPadrao::Padrao},
    {u"chkHist_Contato", u"Histórico Contato", u"Tipo_Hist_contato", u"_tipo_historico", u"tipo_historico", u"tipo",
     {}, RegraPadrao::Padrao},
    {u"chkICM_Externo", u"ICMExterno", u"ICM_Externo", u"_icmexterno", u"icmexterno", u"uforigem", u"ufdestino",
     RegraPadrao::Padrao},
    {u"chkICM_Interno", u"ICM Interno", u"ICM_Interno", u"_icminterno", u"icminterno", u"descricao", {},
     RegraPadrao::Padrao},
    {u"chk_Item_servico", u"Item Serviço", u"Item_lista_servico", u"_item_lista_servico", u"item_lista_servico",
     u"descricao", {}, RegraPadrao::Padrao},
    {u"chkLocaliza_titulo", u"Localiza Título", u"Localiza_titulo", u"_localizatitulo", u"localizatitulo",
     u"descricao", {}, RegraPadrao::Padrao},
    {u"chkMarca", u"Marca", u"Marca", u"_marca", u"marca", u"marca", {}, RegraPadrao::Padrao},
    {u"chkModalidade_Pag", u"Modalidade Pag", u"modalidade_pag", u"_modalidadepag", u"modalidadepag", u"descricao", {},
     RegraPadrao::Padrao},
    {u"chkModalidade_reembolso", u"Modalidade Reembolso", u"Modalidade_reembolso", u"_modalidade_reembolco",
     u"modalidade_reembolco", u"descricao", {}, RegraPadrao::Padrao},
    {u"chkMotivo_Devolucao", u"Motivo Devolução", u"Motivo_devolucao", u"_motivodevolucao", u"motivodevolucao",
     u"descricao", {}, RegraPadrao::Padrao},
    {u"chkMsg_fechamento", u"Msg Fechamento", u"msg_fechamento", u"_msgfechaorc", u"msgfechaorc", u"descricao1", {},
     RegraPadrao::Padrao},
    {u"chkMsg_NF", u"Msg Tipo Histórico", u"msg_NF", u"_msg_nota_fiscal", u"msg_nota_fiscal", u"mensagem", {},
     RegraPadrao::Padrao},
    {u"chkNCM", u"NCM", u"NCM", u"_classificacao_fiscal", u"classificacao_fiscal", u"classificacao", {},
     RegraPadrao::Ncm},
    {u"chkOperacao_Cobranca", u"Operação Padrão", u"Operacao_Cobranca", u"_operacaocobranca", u"operacaocobranca",
     u"descricao", {}, RegraPadrao::Padrao},
    {u"chkPlano_Contas", u"Plano de Contas", u"Plano_Contas", u"_planocontadespesa", u"planocontadespesa",
     u"descricao", {}, RegraPadrao::Padrao},
    {u"chkProgramas", u"Programas", u"Programas", u"_programas", u"programas", u"codigo", {}, RegraPadrao::Padrao},
    {u"chkStatus_Cliente", u"Status Cliente", u"Status_cliente", u"_statuscliente", u"statuscliente", u"descricao",
     {}, RegraPadrao::Padrao},
    {u"chkstatus_os", u"Status OS", u"status_os", u"_os_status", u"os_status", u"descricao", {}, RegraPadrao::Padrao},
    {u"chkTelas", u"Telas", u"Telas", u"_telas", u"telas", u"tabela", u"campo", RegraPadrao::Telas},
    {u"chkTipos_Titulo", u"Tipos Título", u"Tipos_Titulo", u"_tipostitulo", u"tipostitulo", u"descricao", {},
     RegraPadrao::Padrao},
    {u"chkTransportadora", u"Transportadora", u"Transportadora", u"_transportadoras", u"transportadoras",
     u"razao_social", {}, RegraPadrao::Padrao},
    {u"chkTrib_mun", u"Tributação Município", u"Trib_mun", u"_codigo_trib_mun", u"codigo_trib_mun", u"descricao", {},
     RegraPadrao::Padrao},
    {u"chkUnidade_prod", u"Unidade Prod", u"Unidade_Prod", u"_unidadeprod", u"unidadeprod", u"descricao", {},
     RegraPadrao::Padrao},
    {u"chkClasstrib", u"Classtrib", u"classtrib", u"_cclasstribs", u"cclasstribs", u"cclasstrib", {},
     RegraPadrao::Padrao},
};

// One column for most tables and two where one alone repeats: icmexterno needs origin and
// destination, and telas needs the grid and its field.
QStringList chaves(const TabelaPadrao& t)
{
    QStringList out {t.chave1.toString()};
    if (!t.chave2.isEmpty())
        out << t.chave2.toString();
    return out;
}

// A table name cannot be a bound parameter, so it is joined into the text.
QString selectCentral(const TabelaPadrao& t)
{
    // the name comes from the table above, never from outside
    return QStringLiteral("select * from ") + t.central.toString();
}

// The output taxes of a new classification by the company's federal regime; IPI in every case.
struct SaidaRegime {
    // Both rates are empty for a regime that is not recognised, and ncm tests only `pis`; a branch
    // that sets one must set the other, as `cofins` is read without a check of its own.
    std::optional<Decimal> pis, cofins;
    QString cstPis, cstCofins;
};
// The text must match exactly, including capitals. "LUCRO PRESUMIDO" gives 0.65 and 3.0 with code
// "01"; any other text than the three gives empty rates, and the new row then gets no output PIS
// or COFINS fields from here.
SaidaRegime saidaDoRegime(const QString& regime)
{
    if (regime == u"SIMPLES")
        return {Decimal(0), Decimal(0), QStringLiteral("49"), QStringLiteral("49")};
    if (regime == u"LUCRO PRESUMIDO")
        return {Decimal::parse(u"0.65"), Decimal::parse(u"3.0"), QStringLiteral("01"), QStringLiteral("01")};
    if (regime == u"LUCRO GERAL")
        return {Decimal::parse(u"1.65"), Decimal::parse(u"7.6"), QStringLiteral("01"), QStringLiteral("01")};
    return {};
}

// Tells a column the central table lacks from one that is there but null. Without this test a
// missing column could be written as an empty value over a local one.
bool temColuna(const LinhaPadrao& linha, const QString& coluna)
{
    for (const auto& [nome, valor] : linha)
        if (nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A LIKE prefix that matches the text itself, whatever wildcard it holds.
QString prefixoLike(const QString& texto)
{
    // The backslash is doubled first; done last, it would also double the ones just put before "%"
    // and "_". For example "27_1" becomes "27\_1%", which matches only texts that begin with 27_1.
    QString r = texto;
    r.replace(u'\\', QLatin1String("\\\\"));
    r.replace(u'%', QLatin1String("\\%"));
    r.replace(u'_', QLatin1String("\\_"));
    return r + u'%';
}

// These columns are taken from the central row only when a classification is new; later runs leave
// them as the company has set them.
const char* const kColunasNovaNcm[] = {"classificacao",       "aliquota_importacao", "mod_det_bc_st",
                                       "entrada_aliq_ipi",    "entrada_aliq_pis",    "entrada_aliq_cofins",
                                       "entrada_cst_ipi",     "entrada_cst_pis",     "entrada_cst_cofins"};
// These are taken on every run, for new and existing classifications alike. The names also go
// straight into the text of the update, so they must be valid column names of the local table.
const char* const kColunasRenovadasNcm[] = {"imposto_municipal", "cest",            "descricao",
                                            "imposto_estadual",  "imposto_federal", "imposto_importado"};

} // namespace

// Returns an empty text on success and otherwise the message to show. The folder is tested first
// so that a missing one is named in the message instead of appearing as a load error.
QString carregaTabelasPublicas(platform::db::Connection& local, const QString& pastaPrograma)
{
    const QString pasta = QDir(pastaPrograma).filePath(QStringLiteral("schema/data"));
    if (!QDir(pasta).exists())
        return QStringLiteral("Pasta das tabelas públicas não encontrada: ") + QDir::toNativeSeparators(pasta);
    const auto r = platform::schema::loadReferenceData(local.native(), pasta);
    return r.ok() ? QString() : QStringLiteral("Tabelas públicas não carregadas: ") + r.error;
}

std::span<const TabelaPadrao> tabelasPadrao()
{
    return kTabelas;
}

CopiaTabelasPadrao::CopiaTabelasPadrao(platform::db::Connection& local, platform::db::MySqlConnection& central,
                                       QString regimeFed)
    : m_local(local), m_central(central), m_regimeFed(std::move(regimeFed))
{
}

// leCentral is an optional hook around the read; without it the read runs once, directly. A hook
// may run the read again, which is why each one passed here closes its query before opening it.
void CopiaTabelasPadrao::le(const std::function<void()>& leitura)
{
    if (leCentral)
        leCentral(leitura);
    else
        leitura();
}

// Reports every hundredth row and the end: 250 rows give 100, 200 and 250. An empty table still
// reports 0, because the final call passes `fim`.
void CopiaTabelasPadrao::avisa(const QString& tabela, int linhas, bool fim)
{
    if (progresso && (fim || linhas % 100 == 0))
        progresso(tabela, linhas);
}

// Copies in the order of kTabelas, whatever the order of `marcadas`; a repeated position is copied
// once and an unknown one is ignored. An exception ends the run, and no list is returned.
QList<PassoCopiado> CopiaTabelasPadrao::executa(const QList<int>& marcadas)
{
    QList<PassoCopiado> feitos;
    for (int i = 0; i < int(std::size(kTabelas)); ++i)
        if (marcadas.contains(i))
            feitos.append(copia(kTabelas[i]));
    return feitos;
}

PassoCopiado CopiaTabelasPadrao::copia(const TabelaPadrao& t)
{
    // Every rule has its case and there is no default, so a compiler that warns about unhandled
    // enum values can point out a new rule that is missing here.
    switch (t.regra) {
    case RegraPadrao::Clientes: return clientes(t);
    case RegraPadrao::Ncm: return ncm(t);
    case RegraPadrao::Telas: return telas(t);
    case RegraPadrao::Padrao: break;
    }
    return padrao(t, selectCentral(t));
}

// The plain copy, also used by telas. `sqlCentral` must contain :tabela when `parametro` is given,
// since the value is bound under that name.
PassoCopiado CopiaTabelasPadrao::padrao(const TabelaPadrao& t, const QString& sqlCentral,
                                        const std::optional<QString>& parametro)
{
    MySqlQuery q(m_central, sqlCentral);
    if (parametro)
        q.setParam(QStringLiteral("tabela"), *parametro);
    // Only the opening goes through le. The rows are walked outside it, so a repeated read cannot
    // copy rows a second time.
    le([&q] {
        q.close();
        q.open();
    });
    shell::CopiaPadrao copia(m_local, t.local.toString(), chaves(t));
    int linhas = 0;
    // The counter is of rows read, not of rows inserted, so progress moves on even when all of
    // them already exist locally. The inserted and existing counts come from the copier.
    for (q.first(); !q.eof(); q.next()) {
        (void)copia.copia(shell::linhaPadrao(q));
        avisa(t.local.toString(), ++linhas, false);
    }
    avisa(t.local.toString(), linhas, true);
    return {t.local.toString(), copia.inseridas(), copia.existentes()};
}

// The same walk as padrao, with a further step for each customer that was really inserted.
PassoCopiado CopiaTabelasPadrao::clientes(const TabelaPadrao& t)
{
    MySqlQuery q(m_central, selectCentral(t));
    le([&q] {
        q.close();
        q.open();
    });
    shell::CopiaPadrao copia(m_local, t.local.toString(), chaves(t));
    int linhas = 0;
    for (q.first(); !q.eof(); q.next()) {
        const auto nova = copia.copia(shell::linhaPadrao(q));
        // The copier gives a value only for an inserted row, so existing customers get no
        // companion rows from this run.
        if (nova) {
            // Every new customer gets his own billing and credit rows, as a customer registered by hand.
            const QString id = nova->value(QStringLiteral("id_cliente"));
            // The id is taken from the row returned by the insert. A companion row that is already
            // there is kept, thanks to "on conflict do nothing". The table names are fixed here,
            // so they can be joined into the statement.
            for (const char* tabela : {"clientes_cobranca", "clientes_credito", "clientes_valor_credito"})
                m_local.execSql(QStringLiteral("insert into %1 (id_cliente) values (:id) on conflict do nothing")
                                    .arg(QString::fromLatin1(tabela)),
                                {{QStringLiteral("id"), id.toInt()}});
        }
        avisa(t.local.toString(), ++linhas, false);
    }
    avisa(t.local.toString(), linhas, true);
    return {t.local.toString(), copia.inseridas(), copia.existentes()};
}

// Runs in two passes. The first inserts new classifications with taxes chosen by the company's
// regime and refreshes six columns of the existing ones; the second sets the monophasic taxes. The
// second must come last, so that it also covers rows just inserted and overrides the rates of the
// regime.
PassoCopiado CopiaTabelasPadrao::ncm(const TabelaPadrao& t)
{
    MySqlQuery q(m_central, selectCentral(t));
    le([&q] {
        q.close();
        q.open();
    });
    // Checks the table and its key column before anything is written.
    shell::CopiaPadrao copia(m_local, t.local.toString(), chaves(t));
    const SaidaRegime saida = saidaDoRegime(m_regimeFed);
    // Counted here and not by the copier, because existing rows are updated directly and never
    // reach it.
    PassoCopiado passo {t.local.toString(), 0, 0};
    int linhas = 0;
    for (q.first(); !q.eof(); q.next()) {
        const LinhaPadrao central = shell::linhaPadrao(q);
        const QVariant classificacao = shell::valorDe(central, QStringLiteral("classificacao"));
        // If the classification is stored more than once, the lowest `codigo` is taken and only
        // that row is refreshed.
        const QVariant codigo = m_local.selectValue(
            QStringLiteral("select codigo from classificacao_fiscal where classificacao= :classificacao order by codigo limit 1"),
            {{QStringLiteral("classificacao"), classificacao}});
        // Holds just the columns the central table really has. The same list feeds the update of
        // an existing row and the end of a new one.
        LinhaPadrao renovadas;
        for (const char* c : kColunasRenovadasNcm)
            if (temColuna(central, QString::fromLatin1(c)))
                renovadas.append({QString::fromLatin1(c), shell::valorDe(central, QString::fromLatin1(c))});
        if (!codigo.isNull()) {
            // With no column to set, the update would have an empty "set" list and be rejected, so
            // it is skipped; the row still counts as existing.
            if (!renovadas.isEmpty()) {
                QStringList sets;
                Params p;
                for (const auto& [nome, valor] : renovadas) {
                    // Column and parameter share a name: cest and descricao give "cest = :cest,
                    // descricao = :descricao". The values are bound, and the key is added after
                    // them.
                    sets << nome + QStringLiteral(" = :") + nome;
                    p.add(nome).setValue(valor);
                }
                p.add(QStringLiteral("codigo")).setValue(codigo);
                m_local.execSql(QStringLiteral("update classificacao_fiscal set %1 where codigo = :codigo")
                                    .arg(sets.join(QStringLiteral(", "))),
                                p);
            }
            ++passo.existentes;
        } else {
            LinhaPadrao nova;
            for (const char* c : kColunasNovaNcm)
                if (temColuna(central, QString::fromLatin1(c)))
                    nova.append({QString::fromLatin1(c), shell::valorDe(central, QString::fromLatin1(c))});
            // Stands for all four output fields, as saidaDoRegime fills them together. Under
            // "SIMPLES" the rate is 0 but present, so the fields are written; only an unknown
            // regime skips them.
            if (saida.pis) {
                nova.append({QStringLiteral("saida_aliq_pis"), QVariant::fromValue(*saida.pis)});
                nova.append({QStringLiteral("saida_aliq_cofins"), QVariant::fromValue(*saida.cofins)});
                nova.append({QStringLiteral("saida_cst_pis"), saida.cstPis});
                nova.append({QStringLiteral("saida_cst_cofins"), saida.cstCofins});
            }
            // Outside the test above, so IPI is set for a new row under every regime, even an
            // unknown one.
            nova.append({QStringLiteral("saida_aliq_ipi"), QVariant::fromValue(Decimal(0))});
            nova.append({QStringLiteral("saida_cst_ipi"), QStringLiteral("53")});
            nova.append(renovadas);
            (void)copia.copia(nova);
            ++passo.inseridas;
        }
        avisa(t.local.toString(), ++linhas, false);
    }
    avisa(t.local.toString(), linhas, true);

    // The monophasic prefixes, on every run: rows copied or edited earlier are set right too.
    MySqlQuery mono(m_central, QStringLiteral("select * from _classificacao_fiscal_monofasicos"));
    // A second read of the central database, protected in the same way as the first.
    le([&mono] {
        mono.close();
        mono.open();
    });
    for (mono.first(); !mono.eof(); mono.next()) {
        const QString prefixo = mono.fieldByName(QStringLiteral("ncm")).asString().trimmed();
        // a blank prefix would make every classification monophasic
        if (prefixo.isEmpty())
            continue;
        // Touches every local classification that begins with the prefix, whether or not this run
        // copied it. With prefix 2710, a row 27101259 inserted under "LUCRO GERAL" with 1.65 and
        // 7.6 ends with 0 and 0 and code 04. These updates are not part of the counts returned.
        m_local.execSql(QStringLiteral("update classificacao_fiscal set saida_aliq_pis = 0, saida_aliq_cofins = 0,\n"
                                       "saida_cst_pis = '04', saida_cst_cofins = '04'\n"
                                       "where classificacao like :classificacao escape '\\'"),
                        {{QStringLiteral("classificacao"), prefixoLike(prefixo)}});
    }
    return passo;
}

// Reads the names of the grids that have central layouts, lets the caller choose, and hands the
// copy itself to padrao.
PassoCopiado CopiaTabelasPadrao::telas(const TabelaPadrao& t)
{
    MySqlQuery filtro(m_central, QStringLiteral("SELECT DISTINCT(tabela) as filtro FROM _telas"));
    le([&filtro] {
        filtro.close();
        filtro.open();
    });
    QStringList filtros;
    for (filtro.first(); !filtro.eof(); filtro.next())
        filtros << filtro.fieldByName(QStringLiteral("filtro")).asString();
    // Without a chooser, the default FiltroTelas decides. The choice is made after the names are
    // read and before anything is written.
    const FiltroTelas escolha = escolheTelas ? escolheTelas(filtros) : FiltroTelas {};
    switch (escolha.escolha) {
    // Cancelling writes nothing and returns zero counts, so the table still has its entry in the
    // list from executa and the other tables go on.
    case EscolhaTelas::Cancelar: return {t.local.toString(), 0, 0};
    case EscolhaTelas::Todos: return padrao(t, selectCentral(t));
    case EscolhaTelas::Filtrar: break;
    }
    // The chosen name is bound as a parameter, unlike the table names of kTabelas, because it
    // comes from the caller. Blanks around it are removed first.
    return padrao(t, QStringLiteral("select * from _telas where tabela= :tabela"),
                  std::optional<QString>(escolha.filtro.trimmed()));
}

} // namespace kiv::conf_tool
