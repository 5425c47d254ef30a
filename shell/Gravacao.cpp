/*
 * Supports a save that runs in a database transaction: settings for its start, a row lock that
 * detects changes made since the row was read, a wait before a repeated run, and the text shown
 * when it fails. A reader selects the row's version through versaoRegistro and later hands that
 * text to travaDocumento, which locks the row and compares. The functions in detalhe serve the
 * loop that repeats a save after a conflict. The labels and constraint sentences are registered
 * once per process, and preparoTransacao sees to that before it returns its SQL.
 */
#include "shell/Gravacao.h"

#include "platform/db/DbMessages.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace kiv::shell {

namespace {

Q_LOGGING_CATEGORY(lcGravacao, "kiv.gravacao")

QString nomeVerificado(const QString& nome)
{
    // One letter or underscore and up to 62 more characters make 63, the longest name PostgreSQL
    // keeps by default. Capitals are refused, so a name means the same column quoted or not.
    static const QRegularExpression valido(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    if (!valido.match(nome).hasMatch())
        throw std::invalid_argument("travaDocumento: nome de tabela ou coluna inválido");
    return nome;
}

} // namespace

// Builds the select-list item that reads a row's version: with alias "p" it starts "p.xmin::text
// as", with none "xmin::text as". PostgreSQL gives a row a new xmin whenever a transaction updates
// it, so no version column has to be maintained. The alias enters the SQL unquoted, hence the
// check of its name.
QString versaoRegistro(const QString& alias)
{
    return (alias.isEmpty() ? QString() : nomeVerificado(alias) + QLatin1Char('.'))
        + QStringLiteral("xmin::text as ") + kColunaVersao;
}

// Locks the row until the transaction ends and returns it as it stands now, version included. Work
// from this row rather than from the values read earlier. If the row was read at version 7001 and
// another station's update left it at 7015, RegistroAlterado is thrown. An update by this same
// transaction also changes xmin, so a second call with the old versaoLida would be refused too.
platform::db::TextRow travaDocumento(platform::db::Connection& c, const QString& tabela, const QString& chave,
                                     const QVariant& id, const QString& versaoLida)
{
    // The names cannot be bound as parameters, so they are checked and quoted into the text; the
    // id is bound. "for update" makes other writers of this row wait, which keeps the version just
    // compared true until the commit.
    const QString sql = QStringLiteral("select *, xmin::text as %1 from %2 where %3 = :id for update")
                            .arg(kColunaVersao, c.quoteIdentifier(nomeVerificado(tabela)),
                                 c.quoteIdentifier(nomeVerificado(chave)));
    platform::db::Params p;
    p.add(QStringLiteral("id")).setValue(id);
    const auto linhas = platform::db::textRows(c, sql, p);
    // A row that is gone counts as changed by someone else: there is nothing left to lock.
    if (linhas.isEmpty())
        throw RegistroAlterado();
    confereVersao(linhas.first(), versaoLida);
    return linhas.first();
}

// An empty versaoLida skips the check, for a caller that wants the lock without having read a
// version before.
void confereVersao(const platform::db::TextRow& linha, const QString& versaoLida)
{
    if (!versaoLida.isEmpty() && linha.value(kColunaVersao) != versaoLida)
        throw RegistroAlterado();
}

namespace detalhe {

// Returns the SQL without running it. The third argument of set_config makes a setting local to
// the transaction, so the text has to run inside every transaction that needs it, before its first
// lock.
QString preparoTransacao(platform::db::Connection& c)
{
    registraRotulosBanco();
    // A save waits for another workstation's short save, never for a forgotten one, and no longer than
    // a customer at the counter bears. A deadlock is looked for after a tenth of a second instead of
    // the server's second, so the save that lost it runs again at once: a session may set that only
    // with the right to (the program's role gets the same value at its login from the set-up).
    static const QString comDireito = QStringLiteral(
        "select set_config('lock_timeout', '5s', true), case when has_parameter_privilege('deadlock_timeout', 'SET')"
        " then set_config('deadlock_timeout', '100ms', true) end");
    // has_parameter_privilege came with PostgreSQL 15, so older servers are asked whether the
    // session is a superuser. In both texts the case avoids a set_config without the right to it,
    // an error that would abort the transaction.
    static const QString antigo = QStringLiteral(
        "select set_config('lock_timeout', '5s', true), case when current_setting('is_superuser') = 'on'"
        " then set_config('deadlock_timeout', '100ms', true) end");
    return c.serverVersion() >= 150000 ? comDireito : antigo;
}

bool conflito(const platform::db::DbError& erro) { return platform::db::isRetryable(erro); }

// vez counts from 1, the run that just failed; a lower value would make the shift negative. Run 1
// gives ate = 5 and a wait of 0.5 to 5.5 ms, and from run 5 on the limit stays at 80 ms. The
// random part keeps two stations that collided from colliding again in step.
void esperaAleatoria(int vez)
{
    // Up to 5, 10, 20, 40 ms: far below what a save at the counter may take, long enough for the
    // other station to finish the save it was in.
    const int ate = 5 << std::min(vez - 1, 4);
    std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(ate * 1000) + 500));
}

namespace {
// Atomic, so the wait can be replaced while another thread is about to use it.
std::atomic<EsperaRepeticao> g_espera {&esperaAleatoria};
}

// A null pointer puts the random wait back, so g_espera never holds null and can be called
// unchecked.
void defineEsperaRepeticao(EsperaRepeticao espera) { g_espera.store(espera ? espera : &esperaAleatoria); }

void esperaAntesDeRepetir(int vez)
{
    qCInfo(lcGravacao) << "save run again after a conflict with another station, run" << vez + 1;
    g_espera.load()(vez);
}

} // namespace detalhe

// Turns a failure into the sentence for the user, trying the specific types first. A refused save
// brings its own message.
QString mensagemErro(const std::exception& erro)
{
    if (const auto* r = dynamic_cast<const GravacaoRecusada*>(&erro))
        return r->mensagem();
    if (const auto* db = dynamic_cast<const platform::db::DbError*>(&erro)) {
        // Without an SQLSTATE there is no server error code to look up, so the message is shown as
        // it is. An untranslated server error goes to the log with its code and text, and the user
        // gets a general sentence.
        if (db->translated() || db->sqlState().isEmpty())
            return db->message();
        // A server error the table does not know is the program's fault, not the user's input.
        qCWarning(lcGravacao).noquote() << db->sqlState() << db->serverMessage();
        return QStringLiteral("Erro no banco de dados; nada foi gravado. Contate o suporte.");
    }
    // Other exceptions carry UTF-8 text, such as the one nomeVerificado throws.
    return QString::fromUtf8(erro.what());
}

void registraRotulosBanco()
{
    static std::once_flag uma;
    // Threads that arrive during the first registration wait for it to finish, so none goes on
    // with half the labels; later calls return at once.
    std::call_once(uma, [] {
        using namespace platform::db;
        // The records as the shop calls them.
        setTableLabel(QStringLiteral("contas_pagar"), QStringLiteral("título a pagar"));
        setTableLabel(QStringLiteral("contas_receber"), QStringLiteral("título a receber"));
        setTableLabel(QStringLiteral("nf_entrada"), QStringLiteral("nota de entrada"));
        setTableLabel(QStringLiteral("nf_entrada_itens"), QStringLiteral("item da nota de entrada"));
        setTableLabel(QStringLiteral("pedido_devolucao"), QStringLiteral("devolução"));
        setTableLabel(QStringLiteral("itens_pedido_devolucao"), QStringLiteral("item da devolução"));
        setTableLabel(QStringLiteral("vale"), QStringLiteral("vale"));
        setTableLabel(QStringLiteral("ordem_compra"), QStringLiteral("ordem de compra"));
        setTableLabel(QStringLiteral("itens_ordem_compra"), QStringLiteral("item da ordem de compra"));
        setTableLabel(QStringLiteral("pedidos"), QStringLiteral("pedido"));
        setTableLabel(QStringLiteral("itens_pedido"), QStringLiteral("item do pedido"));
        setTableLabel(QStringLiteral("estoque"), QStringLiteral("estoque do produto"));
        setTableLabel(QStringLiteral("produtos"), QStringLiteral("produto"));
        setTableLabel(QStringLiteral("clientes"), QStringLiteral("cliente"));
        setTableLabel(QStringLiteral("fornecedores"), QStringLiteral("fornecedor"));
        // The columns a user types into.
        for (const auto& [coluna, rotulo] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"valor", "Valor"},
                 {"valor_pago", "Valor Pago"},
                 {"titulo", "Nº do Título"},
                 {"quantidade", "Quantidade"},
                 {"qtde", "Quantidade"},
                 {"qtd_devolvida", "Quantidade devolvida"},
                 {"qtde_conferida", "Quantidade conferida"},
                 {"preco", "Preço"},
                 {"preco_unitario", "Preço unitário"},
                 {"desconto", "Desconto"},
                 {"frete", "Frete"},
                 {"obs", "OBS"},
                 {"numero_nf", "Número NF"},
                 {"serie", "Série"},
             })
            setColumnLabel(QString::fromUtf8(coluna), QString::fromUtf8(rotulo));
        // What exists once: each key's own sentence.
        setConstraintMessage(QStringLiteral("contas_pagar_titulo_unico"), QStringLiteral("Esse título já existe!"));
        // The same sentence serves payables and receivables, since both are generated from a note
        // and may have been generated elsewhere first.
        setConstraintMessage(QStringLiteral("contas_pagar_nf_titulo_unico"),
                             QStringLiteral("Os títulos dessa nota já foram gerados em outra estação."));
        setConstraintMessage(QStringLiteral("documento_fiscal_autorizado"),
                             QStringLiteral("Documento fiscal autorizado: só o cancelamento, a carta de correção e o "
                                            "encerramento o alteram. Nada foi gravado."));
        setConstraintMessage(QStringLiteral("contas_receber_nf_titulo_unico"),
                             QStringLiteral("Os títulos dessa nota já foram gerados em outra estação."));
        // A note can collide by its number or by its key; either way the user reads the same
        // sentence.
        setConstraintMessage(QStringLiteral("nf_entrada_numero_unico"), QStringLiteral("Esta nota já deu entrada"));
        setConstraintMessage(QStringLiteral("nf_entrada_chave_unica"), QStringLiteral("Esta nota já deu entrada"));
        // Unlike the other sentences, this one asks the user to save again.
        setConstraintMessage(QStringLiteral("pedido_devolucao_sequencia_unica"),
                             QStringLiteral("Outra devolução desse pedido foi gravada com a mesma sequência; grave de novo."));
        setConstraintMessage(QStringLiteral("vale_devolucao_unico"),
                             QStringLiteral("O vale dessa devolução já foi gerado."));
        setConstraintMessage(QStringLiteral("veiculos_placa_unica"),
                             QStringLiteral("Já existe um veiculo cadastrado com essa placa"));
        setConstraintMessage(QStringLiteral("contas_receber_nosso_numero_unico"),
                             QStringLiteral("Esse nosso número já foi usado em outro boleto do mesmo banco."));
        setConstraintMessage(QStringLiteral("classificacao_fiscal_ncm_unico"), QStringLiteral("NCM já cadastrado"));
        setConstraintMessage(QStringLiteral("codigo_trib_mun_codigo_unico"), QStringLiteral("Código já cadastrado"));
        setConstraintMessage(QStringLiteral("item_lista_servico_codigo_unico"), QStringLiteral("Código já cadastrado"));
        setConstraintMessage(QStringLiteral("nf_servico_os_viva_unica"), QStringLiteral("OS já lançada para geração da NFS-e."));
        setConstraintMessage(QStringLiteral("nf_servico_rps_unico"),
                             QStringLiteral("Esse número de RPS já foi usado por outra nota."));
        setConstraintMessage(QStringLiteral("os_numero_controle_unico"),
                             QStringLiteral("Esse nº de Controle/Sinistro já está cadastrado em outra OS desse cliente"));
    });
}

} // namespace kiv::shell
