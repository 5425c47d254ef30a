/*
 * Runs the ticked import routines, each in a transaction of its own, and supplies the context they
 * write through. The entry point walks the box table in order; for each ticked routine it builds a
 * fresh context, opens the transaction, takes a lock, dispatches, commits and only then shows the
 * collected row errors. The context's insert and update note which row they are about to write,
 * the savepoint wrapper uses that note to name a refused row, and the summary lists the refusals
 * and empties the list. A failure that ends a routine leaves here as ErroImportacao and stops the
 * run, while routines committed before it stay.
 */
#include "conf-tool/importa/ImportaKiv.h"

#include <QScopeGuard>
#include <utility>

#include "conf-tool/RotinasConf.h"
#include "conf-tool/importa/Contexto.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "shell/Gravacao.h"

#include <array>

namespace kiv::conf_tool::importa {

using platform::db::Connection;
using platform::db::Params;

namespace {

// The order here is the order of execution, whatever order the boxes were ticked in, so moving an
// entry changes which rows a later routine finds already imported. The fourth value is the
// progress text sent before the routine starts; an empty one sends nothing. The first entry also
// serves as the fallback of caixa().
constexpr std::array kCaixas = {
    CaixaImportacao{Rotina::Empresa, u"Empresa", u"Cadastro", {}},
    CaixaImportacao{Rotina::ClassificacaoFiscal, u"Classificação Fiscal", u"Tabelas", {}},
    CaixaImportacao{Rotina::IcmInterno, u"ICMS Interno", u"Tabelas", {}},
    CaixaImportacao{Rotina::IcmExterno, u"ICMS Externo", u"Tabelas", {}},
    CaixaImportacao{Rotina::MovimentoEstoque, u"Movimento Estoque (CFOP)", u"Tabelas", {}},
    CaixaImportacao{Rotina::MensagemNF, u"Mensagem NF", u"Tabelas", {}},
    CaixaImportacao{Rotina::MensagemFechamento, u"Mensagem fechamento", u"Tabelas", {}, true},
    CaixaImportacao{Rotina::MensagemServicos, u"Mensagem servicos", u"Tabelas", {}, true},
    CaixaImportacao{Rotina::Segmento, u"Segmento Mercado", u"Tabelas", {}},
    CaixaImportacao{Rotina::Condicao, u"Condicao Pgto", u"Tabelas", {}},
    CaixaImportacao{Rotina::Localizacao, u"Localizacao", u"Tabelas", {}},
    CaixaImportacao{Rotina::TiposTitulo, u"Tipos Titulo", u"Tabelas", {}},
    CaixaImportacao{Rotina::PlanoDespesas, u"Plano de despesas", u"Tabelas", {}},
    CaixaImportacao{Rotina::Operacoes, u"Operações de cobrança", u"Tabelas", {}},
    CaixaImportacao{Rotina::Modalidade, u"Modalidades", u"Tabelas", {}},
    CaixaImportacao{Rotina::Despesas, u"Despesas Financeiras", u"Tabelas", {}, true},
    CaixaImportacao{Rotina::Banco, u"Banco", u"Tabelas", {}},
    CaixaImportacao{Rotina::Vendedores, u"Vendedores / Representante", u"Cadastro", {}},
    CaixaImportacao{Rotina::Transportadoras, u"Transportadoras", u"Cadastro", {}},
    CaixaImportacao{Rotina::Fornecedores, u"Fornecedores", u"Cadastro", u"Importando fornecedores"},
    CaixaImportacao{Rotina::Clientes, u"Clientes", u"Cadastro", {}},
    CaixaImportacao{Rotina::Cartao, u"Cartão Crédito", u"Tabelas", {}},
    CaixaImportacao{Rotina::Produtos, u"Produtos", u"Cadastro", {}},
    CaixaImportacao{Rotina::CodBarras, u"Cod Barras", u"Cadastro", u"Importando cod barras"},
    CaixaImportacao{Rotina::Servicos, u"Servicos", u"Cadastro", {}, true},
    CaixaImportacao{Rotina::EstoqueMovimentacao, u"Estoque", u"Materiais", {}},
    CaixaImportacao{Rotina::Pedidos1, u"Pedidos (parte 1)", u"Atendimento", {}},
    CaixaImportacao{Rotina::Pedidos2, u"Pedidos (parte 2)", u"Atendimento", {}},
    CaixaImportacao{Rotina::StatusOS, u"Status da OS", u"OS", {}},
    CaixaImportacao{Rotina::MensagemGarantiaOS, u"Mensagem de Garantia da OS", u"OS", {}},
    CaixaImportacao{Rotina::CodigoTributacaoMunicipal, u"Codigo de Tributação Municipal", u"OS", {}},
    CaixaImportacao{Rotina::ItemListaServicos, u"Item da Lista de Serviços", u"OS", {}},
    CaixaImportacao{Rotina::GruposServicos, u"Grupos de Servicos e Servicos", u"OS", {}},
    CaixaImportacao{Rotina::Tecnicos, u"Técnicos", u"OS", {}},
    CaixaImportacao{Rotina::TudoOS, u"Tudo", u"OS", u"Importando OS"},
    CaixaImportacao{Rotina::OS, u"OS", u"OS", {}},
    CaixaImportacao{Rotina::OSServicos, u"OS Serviços", u"OS", {}},
    CaixaImportacao{Rotina::ContasReceber, u"Contas Receber", u"Financeiro", {}},
    CaixaImportacao{Rotina::ContasPagar, u"Contas Pagar", u"Financeiro", {}},
    CaixaImportacao{Rotina::Cheques, u"cheques", u"Financeiro", {}},
    CaixaImportacao{Rotina::Vales, u"Vales", u"Financeiro", {}},
    CaixaImportacao{Rotina::Caixa, u"Caixa", u"Caixa", u"Importando caixa"},
};

// Each routine of the OS group calls preparaOS before its own work, also when it runs alone. The
// bool arguments depend on how the routine was reached: impStatusOS gets true from its own box and
// false from TudoOS, while the item list and the service groups get false from their own boxes and
// true from TudoOS.
void chama(Contexto& c)
{
    switch (c.rotina) {
    case Rotina::Empresa: impEmpresa(c); break;
    case Rotina::ClassificacaoFiscal: impClassificacaoFiscal(c); break;
    case Rotina::IcmInterno: impIcmInterno(c); break;
    case Rotina::IcmExterno: impIcmExterno(c); break;
    case Rotina::MovimentoEstoque: impMovimentoEstoque(c); break;
    case Rotina::MensagemNF: impMensagemNF(c); break;
    case Rotina::MensagemFechamento: impMensagemFechamento(c); break;
    case Rotina::MensagemServicos: impMensagemServicos(c); break;
    case Rotina::Segmento: impSegmento(c); break;
    case Rotina::Condicao: impCondicao(c); break;
    case Rotina::Localizacao: impLocalizacao(c); break;
    case Rotina::TiposTitulo: impTiposTitulo(c); break;
    case Rotina::PlanoDespesas: impPlanoDespesas(c); break;
    case Rotina::Operacoes: impOperacoes(c); break;
    case Rotina::Modalidade: impModalidade(c); break;
    case Rotina::Despesas: impDespesas(c); break;
    case Rotina::Banco: impBanco(c); break;
    case Rotina::Vendedores: impVendedores(c); break;
    case Rotina::Transportadoras: impTransportadoras(c); break;
    case Rotina::Fornecedores: impFornecedores(c); break;
    case Rotina::Clientes: impClientes(c); break;
    case Rotina::Cartao: impCartao(c); break;
    case Rotina::Produtos: impProdutos(c); break;
    case Rotina::CodBarras: impCodBarras(c); break;
    case Rotina::Servicos: impServicos(c); break;
    case Rotina::EstoqueMovimentacao: impEstoqueMovimentacao(c); break;
    case Rotina::Pedidos1: impPedidos1(c); break;
    case Rotina::Pedidos2: impPedidos2(c); break;
    case Rotina::StatusOS: preparaOS(c); impStatusOS(c, true); break;
    case Rotina::MensagemGarantiaOS: preparaOS(c); impMensagemGarantiaOS(c); break;
    case Rotina::CodigoTributacaoMunicipal: preparaOS(c); impCodigoTributacaoMunicipal(c); break;
    case Rotina::ItemListaServicos: preparaOS(c); impItemListaServicos(c, false); break;
    case Rotina::GruposServicos: preparaOS(c); impGruposServicos(c, false); break;
    case Rotina::Tecnicos: preparaOS(c); impTecnicos(c); break;
    // The whole group shares one context and one transaction: legacy tables opened by one step are
    // reused by the next, and an error that ends a late step such as impOSServicos leaves nothing
    // of the earlier steps committed either.
    case Rotina::TudoOS:
        preparaOS(c);
        impStatusOS(c, false);
        impMensagemGarantiaOS(c);
        impCodigoTributacaoMunicipal(c);
        impItemListaServicos(c, true);
        impGruposServicos(c, true);
        impTecnicos(c);
        impOS(c);
        impOSServicos(c);
        break;
    case Rotina::OS: preparaOS(c); impOS(c); break;
    case Rotina::OSServicos: preparaOS(c); impOSServicos(c); break;
    case Rotina::ContasReceber: impContasReceber(c); break;
    case Rotina::ContasPagar: impContasPagar(c); break;
    case Rotina::Cheques: impCheques(c); break;
    case Rotina::Vales: impVales(c); break;
    case Rotina::Caixa: impCaixa(c); break;
    }
}

} // namespace

std::span<const CaixaImportacao> caixasImportacao() { return kCaixas; }

// Looks the routine up by value, not by position, so the table may be reordered freely as far as
// this goes. A routine without an entry gets the first one, which keeps the returned reference
// valid.
const CaixaImportacao& caixa(Rotina rotina)
{
    for (const CaixaImportacao& c : kCaixas)
        if (c.rotina == rotina)
            return c;
    return kCaixas.front();
}

// what() carries "routine: message" as UTF-8 for handlers that know only std::exception; the two
// parts are also kept apart for those that show them separately.
ErroImportacao::ErroImportacao(const QString& rotina, const QString& mensagem)
    : std::runtime_error(QStringLiteral("%1: %2").arg(rotina, mensagem).toStdString()), m_rotina(rotina),
      m_mensagem(mensagem)
{
}

Importacao::Importacao(Connection& conexao, OpcoesImportacao opcoes, SaidaImportacao saida)
    : m_conn(conexao), m_opcoes(std::move(opcoes)), m_saida(std::move(saida))
{
}

// The set has no order of its own, so the table is walked and the set only asked. An exception
// leaves the loop at once: the ticked routines further down do not start.
void Importacao::executa(const QSet<Rotina>& marcadas)
{
    for (const CaixaImportacao& c : kCaixas) {
        if (!marcadas.contains(c.rotina))
            continue;
        if (!c.progresso.isEmpty())
            m_saida.progresso(c.progresso.toString());
        executa(c.rotina);
    }
}

// Turns whatever a routine raises into one error type carrying the box caption. ErroImportacao
// must be caught first: it is a std::runtime_error, and the last handler would otherwise wrap it
// again and lose its own caption.
void Importacao::executa(Rotina rotina)
{
    try {
        roda(rotina);
    } catch (const ErroImportacao&) {
        throw;
    } catch (const ErroDbf& e) {
        throw ErroImportacao(caixa(rotina).legenda.toString(), e.mensagem());
    } catch (const std::exception& e) {
        throw ErroImportacao(caixa(rotina).legenda.toString(), shell::mensagemErro(e));
    }
}

void Importacao::roda(Rotina rotina)
{
    // A new context for each routine means the table cache, the refused rows and the row counter
    // start empty. It holds references to the options, the output and the hook, so it must not
    // outlive this object.
    Contexto c(m_conn, m_opcoes, m_saida, aposLinha, rotina);
    // Must be open before the lock is asked for: a transaction-level advisory lock lasts until the
    // transaction ends, and without one it would be gone after its own statement. The second lock
    // key is the routine's number, so different routines do not block one another.
    platform::db::Transaction tx(m_conn);
    // Two workstations running the same import would both find a row missing and both add it: one waits
    // for nothing and is told instead.
    if (!m_conn.selectValue(QStringLiteral("select pg_try_advisory_xact_lock(:classe, :rotina)"),
                            Params{{QStringLiteral("classe"), 0x4B49},
                                   {QStringLiteral("rotina"), static_cast<int>(rotina)}})
             .toBool())
        throw ErroImportacao(caixa(rotina).legenda.toString(),
                             QStringLiteral("Outra estação está fazendo esta importação agora. Tente de novo quando ela terminar."));
    chama(c);
    tx.commit();
    // Shown after the commit, so the transaction and its lock are not held while the user reads.
    // When the routine fails as a whole, this point is not reached and only the raised error is
    // seen.
    if (!c.errosNaCaixa().isEmpty())
        m_saida.erros(caixa(rotina).legenda.toString(), c.errosNaCaixa());
}

// Reads the company with the lowest id, the same row gravaAutoNumera writes. With no company the
// result is an empty string.
QString autoNumera(Connection& conexao)
{
    return conexao.selectValue(QStringLiteral("select autonumera from empresa order by id_empresa limit 1")).toString();
}

// With an empty company table the subquery gives null, no row matches and nothing is written.
void gravaAutoNumera(Connection& conexao, const QString& valor)
{
    conexao.execSql(QStringLiteral("update empresa set autonumera = :v where id_empresa = (select min(id_empresa) from empresa)"),
                    Params{{QStringLiteral("v"), valor}});
}

// --- the context ---

Contexto::Contexto(Connection& conexao, const OpcoesImportacao& opcoes, const SaidaImportacao& saida,
                   const std::function<void(Rotina, int)>& aposLinha, Rotina r)
    : conn(conexao), op(opcoes), rotina(r), m_saida(saida), m_aposLinha(aposLinha)
{
}

// The returned reference stays valid as long as the context: the hash holds shared pointers, so
// its growth moves the pointers and not the tables.
const TabelaDbf& Contexto::tabela(const QString& nome)
{
    // The lookup creates an empty entry for a new name. If opening the file throws, that entry
    // stays null and the next call tries again.
    auto& t = m_tabelas[nome];
    if (!t)
        t = std::make_shared<TabelaDbf>(TabelaDbf::abre(op.pasta, nome));
    return *t;
}

std::vector<int> Contexto::daEmpresa(const TabelaDbf& t) const
{
    // The column is resolved once, before the loop, so the rows are then read by position.
    const int f = t.exige(u"fempre");
    std::vector<int> linhas;
    // The comparison is on exact text, with no trimming and no numeric reading: a company "1" does
    // not match a stored "01". The numbers collected are row positions in this table, to be passed
    // to its readers.
    for (int i = 0; i < t.linhas(); ++i)
        if (t.valor(i, f).toString() == op.empresa)
            linhas.push_back(i);
    return linhas;
}

// The two totals are the caller's own figures; the refused count comes from the list kept by
// protegida and is not derived from them.
void Contexto::resumo(const QString& titulo, qint64 total, qint64 importado)
{
    log(titulo);
    log(QStringLiteral("Total: %1").arg(total));
    log(QStringLiteral("Total importado: %1").arg(importado));
    // every row refused since the last summary, with its table, key and reason
    if (!m_recusadas.isEmpty()) {
        log(QStringLiteral("Total recusado: %1").arg(m_recusadas.size()));
        for (const QString& r : std::as_const(m_recusadas))
            log(QStringLiteral("  ") + r);
        // Emptied so that a routine with several summaries lists each refusal under one of them
        // only.
        m_recusadas.clear();
    }
    log(QString());
}

bool Contexto::protegida(const std::function<void()>& linha, const std::function<void(const QString&)>& naFalha)
{
    // After a failed statement PostgreSQL rejects everything else in the transaction until it is
    // rolled back to a savepoint. This one is what lets the routine continue with the next row.
    platform::db::Savepoint sp(conn);
    // The row is what its first write names (a nested row keeps the outer one's afterwards).
    const QString tabelaFora = std::exchange(m_alvoTabela, QString());
    // Clearing both fields lets the first write inside this row set them, since alvo() ignores
    // later writes while a table is noted.
    const QString chaveFora = std::exchange(m_alvoChave, QString());
    // Runs on every way out, including the rethrows, but only after the refusal text below has
    // been built from the inner row's table and key.
    const auto volta = qScopeGuard([&] {
        m_alvoTabela = tabelaFora;
        m_alvoChave = chaveFora;
    });
    try {
        linha();
        sp.commit();
        return true;
    } catch (const ErroDbf&) {
        sp.rollback();
        throw; // a table or field the old files lack ends the run
    } catch (const ErroImportacao&) {
        // This also covers an exception from the progress hook, which linhaGravada turns into
        // ErroImportacao: a stop asked for there ends the routine and is not listed as a refused
        // row.
        sp.rollback();
        throw;
    } catch (const std::exception& e) {
        // Comes before the callback, so naFalha may run statements of its own; they belong to the
        // enclosing transaction and are not undone with the row.
        sp.rollback();
        const QString motivo = shell::mensagemErro(e);
        // Where it was going and under which key: the last row the routine tried to write.
        const QString recusa = QStringLiteral("%1, chave %2: %3")
                                   .arg(m_alvoTabela.isEmpty() ? caixa(rotina).legenda.toString() : m_alvoTabela,
                                        m_alvoChave.isEmpty() ? QStringLiteral("(sem código)") : m_alvoChave, motivo);
        m_recusadas << recusa;
        log(QStringLiteral("Recusado: ") + recusa);
        if (naFalha)
            naFalha(motivo);
    }
    return false;
}

// Notes the row about to be written, for the refusal message. The first write wins, so child rows
// written later in the same protected block are reported under their parent. With columns nome =
// "A" and cod_ant = "15" an insert is noted as 15; without cod_ant it is noted as A; an update
// with id 7 is noted as 7.
void Contexto::alvo(const QString& tabela, const Colunas& colunas, const QVariant& chave)
{
    if (!m_alvoTabela.isEmpty())
        return;
    m_alvoTabela = tabela;
    m_alvoChave = chave.toString();
    if (!chave.isNull())
        return;
    // the old code names the row; else its first value does
    for (const auto& [coluna, valor] : colunas)
        if (coluna == u"cod_ant") {
            // An old code that is present but empty still ends the search; protegida then prints
            // "(sem código)" for it.
            m_alvoChave = valor.toString();
            return;
        }
    if (!colunas.empty())
        m_alvoChave = colunas.front().second.toString();
}

// The final false makes the given number the next one handed out. With a highest row of 40 and a
// sequence that last gave 35, the choice is between 1, 41 and 36, so the next number is 41. An
// empty table counts as 0 and offers 1. PostgreSQL does not undo setval on rollback, so a failed
// routine can leave a gap in the numbering.
void Contexto::avancaSequencia(const QString& sequencia, const QString& tabela, const QString& coluna, qint64 minimo)
{
    // The next number after the highest row, never before where the numbering already stood.
    conn.execSql(QStringLiteral("select setval('%1', greatest(:minimo, (select coalesce(max(%3), 0) + 1 from %2),"
                                " (select case when is_called then last_value + 1 else last_value end from %1)), false)")
                     .arg(sequencia, tabela, coluna),
                 Params{{QStringLiteral("minimo"), minimo}});
}

void Contexto::linhaGravada()
{
    // Counts successful writes, inserts and updates alike, including those a savepoint undoes
    // afterwards, so it can exceed the rows finally stored.
    ++m_linhas;
    if (!m_aposLinha)
        return;
    try {
        m_aposLinha(rotina, m_linhas);
    } catch (const std::exception& e) {
        // What stops the run between two rows is no row's fault: it ends the routine.
        throw ErroImportacao(caixa(rotina).legenda.toString(), QString::fromUtf8(e.what()));
    }
}

QVariant Contexto::valor(const QString& sql, const Params& p) { return conn.selectValue(sql, p); }

// Column names go into the statement text and values are bound as v0, v1 and so on. For table t,
// columns a and b and key id the text is "insert into t (a, b) values (:v0, :v1) returning id".
// The key of the new row is returned, or a null value when no key column was named.
QVariant Contexto::insere(const QString& tabela, const Colunas& colunas, const QString& chave)
{
    QStringList nomes, marcas;
    Params p;
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        nomes << colunas[i].first;
        const QString n = QStringLiteral("v%1").arg(i);
        marcas << QLatin1Char(':') + n;
        p.add(n).setValue(colunas[i].second);
    }
    // Noted before the statement runs, because a refused insert must already be able to say where
    // it was going.
    alvo(tabela, colunas);
    // SQL has no form for an empty column list, so a row without columns is written with its
    // defaults.
    QString sql = colunas.empty() ? QStringLiteral("insert into %1 default values").arg(tabela)
                                  : QStringLiteral("insert into %1 (%2) values (%3)")
                                        .arg(tabela, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    QVariant id;
    if (chave.isEmpty())
        conn.execSql(sql, p);
    else
        id = conn.selectValue(sql + QStringLiteral(" returning ") + chave, p);
    linhaGravada();
    return id;
}

// Without columns there is nothing to set, and the call neither writes nor counts a row. An id
// that matches no row, a null one included, raises no error here and is still counted as a write.
void Contexto::atualiza(const QString& tabela, const QString& chave, const QVariant& id, const Colunas& colunas)
{
    if (colunas.empty())
        return;
    alvo(tabela, colunas, id);
    QStringList sets;
    Params p;
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        const QString n = QStringLiteral("v%1").arg(i);
        sets << QStringLiteral("%1 = :%2").arg(colunas[i].first, n);
        p.add(n).setValue(colunas[i].second);
    }
    p.add(QStringLiteral("chave")).setValue(id);
    conn.execSql(QStringLiteral("update %1 set %2 where %3 = :chave").arg(tabela, sets.join(QStringLiteral(", ")), chave), p);
    linhaGravada();
}

// Reads through the routine's own connection, so it includes rows the routine has written but not
// yet committed, as well as those there before it.
qint64 Contexto::conta(const QString& tabela)
{
    return conn.selectValue(QStringLiteral("select count(*) from %1").arg(tabela)).toLongLong();
}

// Ordering by the key makes repeated old codes resolve to the lowest key on each call, not to
// whichever row the database finds first.
QVariant Contexto::porCodAnt(const QString& tabela, const QString& chave, const QString& cod)
{
    return conn.selectValue(QStringLiteral("select %2 from %1 where cod_ant = :cod order by %2 limit 1").arg(tabela, chave),
                            Params{{QStringLiteral("cod"), cod}});
}

// The query selects the constant 1, so a null result can only mean that no row matched.
bool Contexto::existeCodAnt(const QString& tabela, const QString& cod)
{
    return !conn.selectValue(QStringLiteral("select 1 from %1 where cod_ant = :cod limit 1").arg(tabela),
                             Params{{QStringLiteral("cod"), cod}})
                .isNull();
}

// --- value rules ---

QString regraS(const QString& valor) { return valor.trimmed() == u"S" ? QStringLiteral("SIM") : QStringLiteral("NAO"); }
// No trimming here, unlike regraS: "S " gives "NAO" from this one and "SIM" from the other, so the
// two are not interchangeable.
QString flagS(const QString& valor) { return valor == u"S" ? QStringLiteral("SIM") : QStringLiteral("NAO"); }

// The length is judged after signs and spaces are out. 33334444 has 8 characters and becomes
// 5133334444; 5133334444 has 10 and stays as it is.
QString telefone(const QString& valor)
{
    QString t = StripSigns(valor).trimmed();
    t.remove(QLatin1Char(' '));
    return t.size() > 8 ? t : QStringLiteral("51") + t;
}

// Only the first dot goes: "5.102.1" would become "5102.1". Text without a dot is returned
// unchanged.
QString semPrimeiroPonto(const QString& valor)
{
    QString s = valor;
    const qsizetype i = s.indexOf(QLatin1Char('.'));
    if (i >= 0)
        s.remove(i, 1);
    return s;
}

// A logical value is handed on as the letter T or F; the other kinds pass through with their own
// type, null included.
QVariant comoEsta(const TabelaDbf& t, int linha, QStringView campo)
{
    const QVariant& v = t.valor(linha, campo);
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    return v;
}

// Text is read with a dot as the decimal sign, whatever the machine's locale. Dates, logical
// values and nulls give no number.
std::optional<Decimal> numero(const TabelaDbf& t, int linha, QStringView campo)
{
    const QVariant& v = t.valor(linha, campo);
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    if (v.metaType().id() == QMetaType::QString)
        return Decimal::tryParse(v.toString().trimmed(), QLatin1Char('.'));
    return std::nullopt;
}

// A blank text becomes a null that still has the date type, so it is bound as a missing date and
// not as an empty string.
QVariant data(const TabelaDbf& t, int linha, QStringView campo)
{
    const QVariant& v = t.valor(linha, campo);
    if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return QVariant(QMetaType::fromType<QDate>());
    return v;
}

QVariant semNulo(const std::optional<Decimal>& d) { return QVariant::fromValue(d.value_or(Decimal(0))); }

Decimal centavos(const Decimal& d) { return d.round(2); }

// The factors add up to 1, so the shares add up to the burden: 10 gives 4.7, 3.4 and 1.9. They are
// parsed from text to stay exact decimals, and nothing is rounded here. A missing burden gives
// three zeros.
Colunas parcelasDaCarga(const std::optional<Decimal>& carga)
{
    const Decimal c = carga.value_or(Decimal(0));
    return {{QStringLiteral("imposto_estadual"), QVariant::fromValue(c * Decimal::parse(u"0.47"))},
            {QStringLiteral("imposto_importado"), QVariant::fromValue(c * Decimal::parse(u"0.34"))},
            {QStringLiteral("imposto_federal"), QVariant::fromValue(c * Decimal::parse(u"0.19"))}};
}

// First means the lowest brand code among the product's stock rows. PostgreSQL sorts nulls last,
// so a row without a brand is chosen only when no other row has one.
QVariant marcaDoEstoque(Contexto& c, const QVariant& produto)
{
    return c.valor(QStringLiteral("select codigo_marca from estoque where codigo = :p order by codigo_marca limit 1"),
                   Params{{QStringLiteral("p"), produto}});
}

} // namespace kiv::conf_tool::importa
