/*
 * Checks and saves receivable titles entered by hand: instalment runs, cheques taken at the cash
 * desk, edits, recovery of settled titles and exclusion. Window input is checked first without the
 * database; the title saves then run through grava, which turns an exception inside the
 * transaction into a message in a Desfecho. Edits, recovery and exclusion lock the title's row and
 * test its state again, because another workstation may have changed it. Where a boleto is
 * registered, the bank is called before that transaction, as a rollback cannot undo what the bank
 * accepted. Log entries are written only after a successful save.
 */
#include "finance/receber/TitulosManuais.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/receber/BoletoBanco.h"

#include "platform/db/Connection.h"
#include "platform/db/RowValues.h"
#include "platform/db/SqlParams.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"

#include <QSet>

namespace kiv::finance::receber {

using platform::Decimal;
using platform::db::Params;
using platform::db::Repeat;
using platform::db::cellDecimal;
using platform::db::cellText;
using platform::db::keyOrNull;

namespace {

// An invalid date is stored as NULL.
QVariant data(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// A title without a value is logged as empty text, not as zero.
QString valorLog(const std::optional<Decimal>& v) { return v ? v->format(u"##0.00") : QString(); }

// Adds the cheque parameters that the insert and the update have in common. chq_status is not
// among them because it differs: new titles start it blank and an edit keeps the title's own. Each
// caller must add it, or the statement lacks a parameter.
void colunasCheque(Params& p, const DadosCheque& c)
{
    p.add(QStringLiteral("chq_banco")).setValue(c.banco);
    p.add(QStringLiteral("chq_agencia")).setValue(c.agencia);
    p.add(QStringLiteral("chq_cpfcnpj")).setValue(c.cpfcnpj);
    p.add(QStringLiteral("chq_emitente")).setValue(c.emitente);
    p.add(QStringLiteral("chq_endereco")).setValue(c.endereco);
    p.add(QStringLiteral("chq_numero")).setValue(c.numero);
    p.add(QStringLiteral("chq_complemento")).setValue(c.complemento);
    p.add(QStringLiteral("chq_cidade")).setValue(c.cidade);
    p.add(QStringLiteral("chq_uf")).setValue(c.uf);
    p.add(QStringLiteral("chq_cep")).setValue(c.cep);
    p.add(QStringLiteral("chq_fone")).setValue(c.fone);
}

// Shared by gravaParcelas and gravaCheque, so both must supply every named parameter. A new title
// starts as 'NORMAL' with an empty boleto status, which is one of the two states excluiTitulo
// accepts. The new id comes back as the single result cell.
const QString kInsereTitulo = QStringLiteral(
    "insert into contas_receber (id_cliente, codigo_tipo_titulo, titulo, data_emissao, data_vencimento, valor,"
    " localizacao, operacao_cobranca, status, impresso, boleto, obs, chq_banco, chq_agencia, chq_cpfcnpj, chq_emitente,"
    " chq_endereco, chq_numero, chq_complemento, chq_cidade, chq_uf, chq_cep, chq_fone, chq_status)"
    " values (:id_cliente, :tipo, :titulo, :emissao, :vencimento, :valor, :localizacao, :operacao, 'NORMAL', :impresso, '',"
    " :obs, :chq_banco, :chq_agencia, :chq_cpfcnpj, :chq_emitente, :chq_endereco, :chq_numero, :chq_complemento,"
    " :chq_cidade, :chq_uf, :chq_cep, :chq_fone, :chq_status) returning id_contas_receber");

// Two workstations typing the same title of a customer and type wait for each other here, so the
// duplicate check and the insert see one another.
void travaTitulosCliente(platform::db::Connection& conn, int idCliente, int tipo)
{
    (void)conn.exec(QStringLiteral("select pg_advisory_xact_lock(hashtext(:chave))"),
                    {{QStringLiteral("chave"), QStringLiteral("contas_receber/%1/%2").arg(idCliente).arg(tipo)}}, Repeat::Never);
}

// A refusal from inside a save: rolls its transaction back and reaches the window as it stands.
[[noreturn]] void recusa(const QString& mensagem) { throw shell::GravacaoRecusada(mensagem); }

// One save in one short transaction; a refusal, a stale window or a database error comes back as
// the message for the user, with nothing written.
template <class F>
Desfecho grava(platform::db::Connection& conn, F&& escrita)
{
    // Callers test `feito` and do not need a try block of their own for the save. Work done
    // outside `escrita`, such as a bank step, is not covered by the rollback.
    try {
        shell::gravaEmTransacao(conn, escrita);
    } catch (const std::exception& e) {
        return {false, shell::mensagemErro(e)};
    }
    return {true, {}};
}

// A title's value as the column holds it: above zero, two places.
std::optional<QString> confereValorTitulo(const Decimal& valor)
{
    return shell::checaValor(shell::TipoValor::ValorTitulo, QStringLiteral("Valor"), valor);
}

} // namespace

// The number in a text, or nullopt when the text cannot be read as one; callers that need a number
// choose their own default.
std::optional<Decimal> leValor(const QString& texto)
{
    return shell::leNumero(texto, true).valor;
}

// Returns the first problem found, as the message and the name of the control it belongs to, or
// nullopt when the title can be saved. The order of the tests therefore decides what the user sees
// first. The value is taken from the typed text and not from `t.valor`.
std::optional<Falha> checaNovoTitulo(const TituloReceber& t, const QString& valorTexto)
{
    // Messages hold accented letters and are read as UTF-8; control names are plain ASCII.
    const auto falha = [](const char* m, const char* c) { return Falha {QString::fromUtf8(m), QString::fromLatin1(c)}; };
    if (t.idCliente <= 0)
        return falha("Campo cliente é obrigatório", "dblkcbbCliente");
    if (t.tipo <= 0)
        return falha("Campo tipo de título é obrigatório", "dblkcbbTipo");
    if (t.titulo.trimmed().isEmpty())
        return falha("Campo título é obrigatório", "edtTitulo");
    if (!t.vencimento.isValid())
        return falha("Campo vencimento é obrigatório", "edtVencimento");
    // Tested before the number is read, so a blank field is reported as missing and not as a bad
    // number.
    if (valorTexto.trimmed().isEmpty())
        return falha("Campo valor é obrigatório", "edtValor");
    const auto lido = shell::leNumero(valorTexto, true);
    // From here on the value is known to exist, which the dereferences below depend on.
    if (!lido.ok())
        return Falha {QStringLiteral("O campo Valor: ") + lido.motivo, QStringLiteral("edtValor")};
    if (*lido.valor <= Decimal(0))
        return falha("Campo valor tem que ser maior que 0", "edtValor");
    // The limits of the column come after the test for zero, so zero and negative values get the
    // more specific message.
    if (const auto m = confereValorTitulo(*lido.valor))
        return Falha {*m, QStringLiteral("edtValor")};
    if (t.localizacao <= 0)
        return falha("Campo localização é obrigatório", "dblkcbbLocalizacao");
    if (t.operacao <= 0)
        return falha("Campo operação é obrigatório", "dblkcbbOperacao");
    if (t.obs.trimmed().isEmpty())
        return falha("Campo Observação obrigatório", "mmoObs");
    // The cheque fields are required only when the title is marked as a cheque. The complement is
    // the one address field left out of the table, so it may stay blank.
    if (t.cheque) {
        // The entries refer to the strings of `t` without copying them, so the table must not
        // outlive this call.
        const struct {
            const QString& valor;
            const char* mensagem;
            const char* campo;
        } cheque[] = {
            {t.chq.banco, "Campo banco é obrigatório", "edtBanco"},
            {t.chq.agencia, "Campo agência é obrigatório", "edtAgencia"},
            {t.chq.cpfcnpj, "Campo CPF/CNPJ é obrigatório", "edtCpfCnpj"},
            {t.chq.emitente, "Campo emitente é obrigatório", "edtEmitente"},
            {t.chq.endereco, "Campo endereço é obrigatório", "edtEndereco"},
            {t.chq.numero, "Campo número é obrigatório", "edtNumero"},
            {t.chq.cidade, "Campo cidade é obrigatório", "edtCidade"},
            {t.chq.uf, "Campo UF é obrigatório", "cbbUf"},
            {t.chq.cep, "Campo CEP é obrigatório", "edtCep"},
            {t.chq.fone, "Campo fone é obrigatório", "edtFone"},
        };
        // Walks the table in its written order and stops at the first blank; text made only of
        // spaces counts as blank.
        for (const auto& c : cheque)
            if (c.valor.trimmed().isEmpty())
                return falha(c.mensagem, c.campo);
    }
    // A new title may lack an emission date, and then the comparison is skipped. Falling due on
    // the day of emission is accepted.
    if (t.emissao.isValid() && t.vencimento < t.emissao)
        return falha("O vencimento precisa ser igual ou maior que a emissão.", "edtVencimento");
    return std::nullopt;
}

// Builds the run in memory and writes nothing. Number 500 due 31/01/2024 with three instalments
// gives 500-1 on 31/01, 500-2 on 29/02 and 500-3 on 31/03. Each instalment carries the whole
// `valor`; it is not divided. A single one still gets the suffix -1, and a quantity of 0 or less
// gives an empty list.
QList<Parcela> geraParcelas(const QString& numero, const Decimal& valor, const QDate& vencimento, int quantidade)
{
    QList<Parcela> out;
    // Months are added to the first due date and not to the previous instalment; otherwise the
    // shorter day of February would stick for the rest of the run.
    for (int i = 1; i <= quantidade; ++i)
        out.append({numero + QLatin1Char('-') + QString::number(i), vencimento.addMonths(i - 1), valor});
    return out;
}

// Returns the first number that appears a second time in the run. The comparison is exact, so case
// and spaces make a difference.
std::optional<QString> tituloRepetido(const QList<Parcela>& parcelas)
{
    QSet<QString> vistos;
    for (const Parcela& p : parcelas) {
        if (vistos.contains(p.titulo))
            return p.titulo;
        vistos.insert(p.titulo);
    }
    return std::nullopt;
}

// Tells whether the customer already has a title of this type and number. There is no test on
// status, so an excluded title still occupies its number. `exceto` leaves out one id, which lets
// an edited title keep its own number.
bool tituloExiste(platform::db::Connection& conn, int idCliente, int tipo, const QString& titulo, int exceto)
{
    const auto r = conn.exec(QStringLiteral("select 1 from contas_receber\nwhere id_cliente= :id_cliente\n"
                                            "and codigo_tipo_titulo= :codigo_tipo_titulo\nand titulo= :titulo\n"
                                            "and id_contas_receber <> :exceto limit 1"),
                             {{QStringLiteral("id_cliente"), idCliente},
                              {QStringLiteral("codigo_tipo_titulo"), tipo},
                              {QStringLiteral("titulo"), titulo},
                              {QStringLiteral("exceto"), exceto}},
                             Repeat::IfSafe);
    return r.rows() > 0;
}

// Saves a whole run or nothing. On success `ids` holds the new ids in the order of `parcelas`; on
// refusal it is empty and `mensagem` says why.
GravacaoParcelas gravaParcelas(platform::db::Connection& conn, bool podeIncluir, const TituloReceber& t,
                               const QList<Parcela>& parcelas)
{
    GravacaoParcelas g;
    if (!podeIncluir) {
        g.mensagem = QStringLiteral("Acesso negado para seu usuário!");
        return g;
    }
    // An empty run is not an error: it comes back with neither ids nor a message.
    if (parcelas.isEmpty())
        return g;
    // Repeats inside the run must be caught here. The look-up in the database happens before the
    // first insert, so it would not see two equal numbers of the same run.
    if (tituloRepetido(parcelas)) {
        g.mensagem = QStringLiteral("Esse título já existe!");
        return g;
    }
    // The instalments' values may have been edited one by one: each is bounded before anything is written.
    for (const Parcela& p : parcelas) {
        if (const auto m = confereValorTitulo(p.valor)) {
            g.mensagem = *m;
            return g;
        }
    }
    const Desfecho d = grava(conn, [&] {
    // Starts from an empty list whenever the work runs, so ids of an attempt that was not kept
    // cannot mix with the new ones.
    g.ids.clear();
    // Must come before the duplicate check. The lock lasts until the transaction ends, so a second
    // workstation checks only once this run is committed or rolled back.
    travaTitulosCliente(conn, t.idCliente, t.tipo);
    // All numbers are checked before the first insert.
    for (const Parcela& p : parcelas)
        if (tituloExiste(conn, t.idCliente, t.tipo, p.titulo))
            recusa(QStringLiteral("Esse título já existe!")); // none of the run is written
    for (const Parcela& p : parcelas) {
        // Customer, type, emission, placement, operation and remarks are the same for the run;
        // number, due date and value belong to the instalment.
        Params q {{QStringLiteral("id_cliente"), t.idCliente},
                  {QStringLiteral("tipo"), t.tipo},
                  {QStringLiteral("titulo"), p.titulo},
                  {QStringLiteral("emissao"), data(t.emissao)},
                  {QStringLiteral("vencimento"), data(p.vencimento)},
                  {QStringLiteral("valor"), QVariant::fromValue(p.valor)},
                  {QStringLiteral("localizacao"), keyOrNull(t.localizacao)},
                  {QStringLiteral("operacao"), keyOrNull(t.operacao)},
                  {QStringLiteral("impresso"), QStringLiteral("NAO")},
                  {QStringLiteral("obs"), t.obs}};
        // If the title is not marked as a cheque, blank cheque data is stored even when `t.chq`
        // was filled in.
        colunasCheque(q, t.cheque ? t.chq : DadosCheque {});
        q.add(QStringLiteral("chq_status")).setValue(QString(QLatin1String("")));
        const auto r = conn.exec(kInsereTitulo, q, Repeat::Never);
        // The insert returns just the new id, in row 0 and column 0.
        g.ids.append(r.text(0, 0).toInt());
    }
    });
    // The ids collected before the failure belong to rows that were rolled back, so they must not
    // reach the caller.
    if (!d.feito) {
        g.ids.clear();
        g.mensagem = d.mensagem;
    }
    return g;
}

// Fetches the cheque data of the newest title with the same document, to fill in a new cheque. The
// document must match exactly as it was stored; nullopt means there is no earlier cheque.
std::optional<DadosCheque> chequeAnterior(platform::db::Connection& conn, const QString& cpfcnpj)
{
    const auto r = conn.exec(QStringLiteral("select chq_fone, chq_cep, chq_cpfcnpj, chq_banco, chq_agencia, chq_emitente,"
                                            " chq_endereco, chq_numero, chq_complemento, chq_cidade, chq_uf"
                                            " from contas_receber where chq_cpfcnpj= :chq_cpfcnpj"
                                            " order by id_contas_receber desc limit 1"),
                             {{QStringLiteral("chq_cpfcnpj"), cpfcnpj}}, Repeat::IfSafe);
    if (r.rows() == 0)
        return std::nullopt;
    DadosCheque c;
    // The cells are read by position, so this order must follow the select list above.
    c.fone = cellText(r, 0, 0);
    c.cep = cellText(r, 0, 1);
    c.cpfcnpj = cellText(r, 0, 2);
    c.banco = cellText(r, 0, 3);
    c.agencia = cellText(r, 0, 4);
    c.emitente = cellText(r, 0, 5);
    c.endereco = cellText(r, 0, 6);
    c.numero = cellText(r, 0, 7);
    c.complemento = cellText(r, 0, 8);
    c.cidade = cellText(r, 0, 9);
    c.uf = cellText(r, 0, 10);
    return c;
}

// Returns the first reason to refuse the cheque, or an empty text when it can be saved. With
// 100.00 left to pay, a cheque of 100.00 passes and one of 100.01 does not.
QString confereCheque(const ChequeCaixa& c, const Decimal& restante)
{
    if (c.valor > restante)
        return QStringLiteral("Valor do cheque maior que o valor indicado no caixa");
    if (c.valor <= Decimal(0))
        return QStringLiteral("Valor do cheque precisa ser maior que zero.");
    // The same column limits as for titles typed by hand, since the cheque becomes a title.
    if (const auto m = shell::checaValor(shell::TipoValor::ValorTitulo, QStringLiteral("Valor"), c.valor))
        return *m;
    if (c.idCliente <= 0)
        return QStringLiteral("Escolha um cliente.");
    if (c.numero.trimmed().isEmpty())
        return QStringLiteral("Digite o número do cheque");
    return {};
}

// Records one cheque as a title and returns what is left to pay. The insert is a single statement
// with no call to grava, so a database error reaches the caller as an exception and not as a
// message.
GravacaoCheque gravaCheque(platform::db::Connection& conn, const ChequeCaixa& c, const Decimal& restante)
{
    GravacaoCheque g;
    // Set before the check, so a refused cheque gives back the amount unchanged.
    g.restante = restante;
    g.mensagem = confereCheque(c, restante);
    if (!g.mensagem.isEmpty())
        return g;
    // The cheque's number serves as the title number. Unlike an instalment, which is stored with
    // 'NAO', the printed mark stays NULL here.
    Params q {{QStringLiteral("id_cliente"), c.idCliente},
              {QStringLiteral("tipo"), keyOrNull(c.tipo)},
              {QStringLiteral("titulo"), c.numero},
              {QStringLiteral("emissao"), data(c.emissao)},
              {QStringLiteral("vencimento"), data(c.vencimento)},
              {QStringLiteral("valor"), QVariant::fromValue(c.valor)},
              {QStringLiteral("localizacao"), keyOrNull(c.localizacao)},
              {QStringLiteral("operacao"), keyOrNull(c.operacao)},
              {QStringLiteral("impresso"), QVariant()},
              {QStringLiteral("obs"), c.obs}};
    colunasCheque(q, c.chq);
    q.add(QStringLiteral("chq_status")).setValue(QString(QLatin1String("")));
    const auto r = conn.exec(kInsereTitulo, q, Repeat::Never);
    g.id = r.text(0, 0).toInt();
    // With 500.00 to pay, a cheque of 200.00 leaves 300.00, which the caller can pass in with the
    // next cheque.
    g.restante = restante - c.valor;
    return g;
}

// Loads a title for editing together with the version of its row, which gravaEdicao later compares
// to notice changes by others.
TituloReceber leTitulo(platform::db::Connection& conn, int id)
{
    // The cells below are read by position: 0 to 8 are the title, 9 to 20 the cheque and 21 the
    // version. A column added in the middle shifts all that follow.
    const auto r = conn.exec(QStringLiteral("select id_cliente, codigo_tipo_titulo, titulo, data_emissao, data_vencimento, valor,"
                                            " localizacao, operacao_cobranca, obs, chq_banco, chq_agencia, chq_cpfcnpj,"
                                            " chq_emitente, chq_endereco, chq_numero, chq_complemento, chq_cidade, chq_uf,"
                                            " chq_cep, chq_fone, chq_status, ")
                                 + shell::versaoRegistro() + QStringLiteral(" from contas_receber where id_contas_receber= :id"),
                             {{QStringLiteral("id"), id}}, Repeat::IfSafe);
    TituloReceber t;
    // An unknown id gives a default title, not an error.
    if (r.rows() == 0)
        return t;
    t.idCliente = cellText(r, 0, 0).toInt();
    t.tipo = cellText(r, 0, 1).toInt();
    t.titulo = cellText(r, 0, 2);
    t.emissao = QDate::fromString(cellText(r, 0, 3), Qt::ISODate);
    t.vencimento = QDate::fromString(cellText(r, 0, 4), Qt::ISODate);
    // A NULL value stays unset, which checaEdicao reports as missing and not as zero.
    if (!r.isNull(0, 5))
        t.valor = cellDecimal(r, 0, 5);
    t.localizacao = cellText(r, 0, 6).toInt();
    t.operacao = cellText(r, 0, 7).toInt();
    t.obs = r.isNull(0, 8) ? QString() : r.text(0, 8);
    // The order of these pointers must match the twelve chq_ columns of the select; the loop pairs
    // entry i with column 9 + i.
    QString* cheque[] = {&t.chq.banco, &t.chq.agencia, &t.chq.cpfcnpj, &t.chq.emitente, &t.chq.endereco, &t.chq.numero,
                         &t.chq.complemento, &t.chq.cidade, &t.chq.uf, &t.chq.cep, &t.chq.fone, &t.chq.status};
    for (int i = 0; i < 12; ++i)
        *cheque[i] = cellText(r, 0, 9 + i);
    t.versao = cellText(r, 0, 21);
    return t;
}

// The check for a title being edited. It differs from the one for a new title: the value arrives
// already parsed, the emission date is required, and neither the remarks nor the cheque fields
// have to be filled in.
std::optional<Falha> checaEdicao(const TituloReceber& t)
{
    const auto falha = [](const char* m, const char* c) { return Falha {QString::fromUtf8(m), QString::fromLatin1(c)}; };
    if (t.idCliente <= 0)
        return falha("Campo cliente é obrigatório", "dblkcbbCliente");
    if (t.tipo <= 0)
        return falha("Campo tipo de título é obrigatório", "dblkcbbTipo");
    if (t.titulo.trimmed().isEmpty())
        return falha("Campo título é obrigatório", "edtTitulo");
    if (!t.emissao.isValid())
        return falha("Campo vencimento é obrigatório", "edtEmissao");
    if (!t.vencimento.isValid())
        return falha("Campo vencimento é obrigatório", "edtVencimento");
    // Must precede the comparisons below, which dereference the value.
    if (!t.valor)
        return falha("Campo valor é obrigatório", "edtValor");
    if (*t.valor <= Decimal(0))
        return falha("Campo valor precisa ser maior que 0", "edtValor");
    if (const auto m = confereValorTitulo(*t.valor))
        return Falha {*m, QStringLiteral("edtValor")};
    if (t.localizacao <= 0)
        return falha("Campo localização é obrigatório", "dblkcbbLocalizacao");
    if (t.operacao <= 0)
        return falha("Campo operação é obrigatório", "dblkcbbOperacao");
    // Both dates are known to be valid by now, so no further test is needed; equal dates pass.
    if (t.vencimento < t.emissao)
        return falha("O vencimento precisa ser igual ou maior que a emissão.", "edtVencimento");
    return std::nullopt;
}

// Builds the log text under the title's new number. Value and due date are the only changes
// spelled out, for example \" VENCIMENTO DE 10/05/2024 PARA 20/05/2024\"; a change to any other
// field leaves just the opening words.
QString textoLogAlteracao(const TituloReceber& antes, const TituloReceber& depois)
{
    QString s = QStringLiteral("ALTERADO TITULO ") + depois.titulo;
    if (antes.valor != depois.valor)
        s += QStringLiteral(" VALOR DE ") + valorLog(antes.valor) + QStringLiteral(" PARA ") + valorLog(depois.valor);
    if (antes.vencimento != depois.vencimento)
        s += QStringLiteral(" VENCIMENTO DE ") + antes.vencimento.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral(" PARA ") + depois.vencimento.toString(QStringLiteral("dd/MM/yyyy"));
    return s;
}

namespace {

// Used in two places: when the number, type or customer of a registered title is changed, and when
// a title turns out to have a bank number during the save.
const QString kNoBanco = QStringLiteral("Esse título não pode ser alterarado pois o mesmo já se encontra cadastrado em um banco.");

// A registered boleto's new due date and value go to the bank before the title is saved; the
// title takes each when the bank has it. Returns the refusal, if any.
std::optional<QString> alteraNoBanco(platform::db::Connection& conn, TDMFinanceiro& fin, int id, const TituloReceber& antes,
                                     const TituloReceber& depois)
{
    // Only due date and value are passed on to the bank. A change to what identifies the title is
    // refused before any call is made.
    if (antes.titulo != depois.titulo || antes.tipo != depois.tipo || antes.idCliente != depois.idCliente)
        return kNoBanco;
    // xmin is the PostgreSQL system column with the transaction that wrote the current row
    // version, so it differs after another user's update.
    const QString versao = conn.selectValue(QStringLiteral("select xmin::text from contas_receber where id_contas_receber = :id"),
                                            {{QStringLiteral("id"), id}})
                               .toString();
    // A stale window must be stopped here, before the bank is told anything. An empty version
    // skips the comparison.
    if (!antes.versao.isEmpty() && versao != antes.versao)
        return shell::kRegistroAlterado;
    // A cleared value is not treated as a change to send; there must be a new one.
    const bool valorMudou = antes.valor != depois.valor && depois.valor;
    try {
        // Whether the bank can change a value is asked before the due date is sent, so this
        // refusal leaves both untouched at the bank.
        if (valorMudou) {
            const int banco = conn.selectValue(QStringLiteral("select id_banco from contas_receber where id_contas_receber = :id"),
                                               {{QStringLiteral("id"), id}})
                                  .toInt();
            if (!bancoAlteraValor(fin, banco))
                return QStringLiteral("O banco deste título não altera o valor de um boleto registrado: baixe o boleto e gere"
                                      " outro com o novo valor.");
        }
        // Two separate steps: if the value fails after the due date went through, the due date
        // remains changed.
        if (antes.vencimento != depois.vencimento)
            executaPassoBanco(conn, fin, id, PassoBanco::Vencimento, depois.vencimento);
        if (valorMudou)
            executaPassoBanco(conn, fin, id, PassoBanco::Valor, {}, depois.valor);
    } catch (const boleto::EZUDaBoleto& e) {
        // Only boleto errors become a refusal text; any other exception goes on to the caller of
        // gravaEdicao.
        return e.message();
    }
    return std::nullopt;
}

} // namespace

// Saves an edited title. Permission and field checks come first, then the bank steps for a
// registered boleto, then one transaction that locks the row, tests its state and updates it.
// `antes` is the title as the window loaded it, and it decides what has changed.
Desfecho gravaEdicao(platform::db::Connection& conn, bool podeAlterar, int id, const TituloReceber& antes,
                     const TituloReceber& depois, const GravaLog& log, TDMFinanceiro* financeiro)
{
    if (!podeAlterar)
        return {false, QStringLiteral("Acesso negado para seu usuário!")};
    if (const auto falha = checaEdicao(depois))
        return {false, falha->mensagem};
    // Without a finance module no bank step is possible, so a title that has a bank number is
    // refused inside the transaction.
    const bool noBanco = financeiro && boletoRegistradoNoBanco(conn, id);
    if (noBanco) {
        // A refusal by the bank ends the save before the transaction begins.
        if (const auto recusa = alteraNoBanco(conn, *financeiro, id, antes, depois))
            return {false, *recusa};
    }
    const Desfecho d = grava(conn, [&] {
    // Settled or sent to the bank since the window opened: the change would overwrite that.
    const auto r = shell::travaDocumento(conn, QStringLiteral("contas_receber"), QStringLiteral("id_contas_receber"), id);
    // A title with any amount paid can no longer be edited. A blank or unreadable amount counts as
    // zero.
    if (!leValor(r.value(QStringLiteral("valor_pago"))).value_or(Decimal(0)).isZero())
        recusa(QStringLiteral("Esse título não pode ser alterado."));
    // Skipped when the bank steps have just run, because such a title is expected to have a bank
    // number.
    if (!noBanco && !r.value(QStringLiteral("numero_no_banco")).trimmed().isEmpty())
        recusa(kNoBanco);
    // An excluded title is reported as a changed record, so the window's copy counts as out of
    // date.
    if (r.value(QStringLiteral("status")).trimmed() == QLatin1String("EXCLUIDO"))
        throw shell::RegistroAlterado();
    // The bank's steps wrote the title already (checked against the window's copy before them).
    if (!noBanco)
        shell::confereVersao(r, antes.versao);
    // Number, type and customer together are what tituloExiste compares, so the duplicate check is
    // needed only when one of them changes.
    const bool chaveMudou = antes.titulo != depois.titulo || antes.tipo != depois.tipo || antes.idCliente != depois.idCliente;
    if (chaveMudou) {
        // The lock is for the new customer and type, the group in which the number must be free.
        travaTitulosCliente(conn, depois.idCliente, depois.tipo);
        // Passing the title's own id keeps it from being found as its own duplicate.
        if (tituloExiste(conn, depois.idCliente, depois.tipo, depois.titulo, id))
            recusa(QStringLiteral("Esse título já existe!"));
    }
    // Due date and value are written even when the bank steps ran; they hold the same new values
    // those steps were given.
    Params q {{QStringLiteral("id"), id},
              {QStringLiteral("id_cliente"), depois.idCliente},
              {QStringLiteral("tipo"), depois.tipo},
              {QStringLiteral("titulo"), depois.titulo},
              {QStringLiteral("emissao"), data(depois.emissao)},
              {QStringLiteral("vencimento"), data(depois.vencimento)},
              {QStringLiteral("valor"), depois.valor ? QVariant::fromValue(*depois.valor) : QVariant()},
              {QStringLiteral("localizacao"), keyOrNull(depois.localizacao)},
              {QStringLiteral("operacao"), keyOrNull(depois.operacao)},
              {QStringLiteral("obs"), depois.obs}};
    // The cheque data is written as it stands in `depois`, whether or not the title is marked as a
    // cheque.
    colunasCheque(q, depois.chq);
    q.add(QStringLiteral("chq_status")).setValue(depois.chq.status);
    (void)conn.exec(QStringLiteral("update contas_receber set id_cliente= :id_cliente, codigo_tipo_titulo= :tipo, titulo= :titulo,"
                                   " data_emissao= :emissao, data_vencimento= :vencimento, valor= :valor,"
                                   " localizacao= :localizacao, operacao_cobranca= :operacao, obs= :obs,"
                                   " chq_banco= :chq_banco, chq_agencia= :chq_agencia, chq_cpfcnpj= :chq_cpfcnpj,"
                                   " chq_emitente= :chq_emitente, chq_endereco= :chq_endereco, chq_numero= :chq_numero,"
                                   " chq_complemento= :chq_complemento, chq_cidade= :chq_cidade, chq_uf= :chq_uf,"
                                   " chq_cep= :chq_cep, chq_fone= :chq_fone, chq_status= :chq_status"
                                   " where id_contas_receber= :id"),
                    q, Repeat::Never);
    });
    // Logged after the transaction has succeeded, so a refused edit leaves no entry. An empty
    // `log` is allowed.
    if (d.feito && log)
        log(QStringLiteral("CONTAS_RECEBER"), textoLogAlteracao(antes, depois), QStringLiteral("ALTERAÇÃO"));
    return d;
}

// Tells whether an order has an invoice whose sending is in the given status. The condition on
// ne.status discards invoices with no sending at all, in spite of the left join.
bool pedidoComNota(platform::db::Connection& conn, int numPedido, const QString& status)
{
    // A title without an order answers false without a query.
    if (numPedido <= 0)
        return false;
    const auto r = conn.exec(QStringLiteral("select 1 from nf_saida_pedidos as np\n"
                                            "left join nf_saida_envios as ne on ne.id_nf_saida = np.id_nf_saida\n"
                                            "where num_pedido = :np and ne.status = :status limit 1"),
                             {{QStringLiteral("np"), numPedido}, {QStringLiteral("status"), status}}, Repeat::IfSafe);
    return r.rows() > 0;
}

// Reopens a settled title by clearing its payment fields and deleting its settlement rows. Both
// happen in one transaction, so the title cannot be left open with settlements still attached.
Desfecho recuperaTitulo(platform::db::Connection& conn, bool liberado, int id, const GravaLog& log)
{
    if (!liberado)
        return {false, QStringLiteral("Sem permissão para seu usuário")};
    // Declared outside the lambda because the log entry needs the number after the transaction has
    // ended.
    QString titulo;
    const Desfecho d = grava(conn, [&] {
    // Read again under the row lock: a second "Recupera" of the same title finds it open and stops.
    const auto r = shell::travaDocumento(conn, QStringLiteral("contas_receber"), QStringLiteral("id_contas_receber"), id);
    // The refusal needs both conditions, a normal status and nothing paid; a blank or unreadable
    // amount counts as nothing paid.
    if (r.value(QStringLiteral("status")).trimmed() == QLatin1String("NORMAL")
        && leValor(r.value(QStringLiteral("valor_pago"))).value_or(Decimal(0)).isZero())
        recusa(QStringLiteral("Título não foi pago"));
    titulo = r.value(QStringLiteral("titulo")).trimmed();
    (void)conn.exec(QStringLiteral("update contas_receber set data_liquidacao= null, data_pagamento= null, valor_pago= null"
                                   " where id_contas_receber= :id"),
                    {{QStringLiteral("id"), id}}, Repeat::Never);
    (void)conn.exec(QStringLiteral("delete from contas_receber_liquidacao where id_contas_receber= :id_contas_receber"),
                    {{QStringLiteral("id_contas_receber"), id}}, Repeat::Never);
    });
    if (d.feito && log)
        log(QStringLiteral("CONTAS_RECEBER"), QStringLiteral("REGISTRO ") + titulo + QStringLiteral(" RECUPERADO"),
            QStringLiteral("RECUPERAÇÃO DE PEDIDO"));
    return d;
}

// Excludes a title by marking it: the row stays, with its status set to 'EXCLUIDO' and the reason
// added to the remarks. A registered boleto is cancelled at the bank first, and the state of the
// title is then tested under the row lock.
Desfecho excluiTitulo(platform::db::Connection& conn, bool podeExcluir, bool liberadoBaixado, int id, const QString& motivo,
                      const GravaLog& log, TDMFinanceiro* financeiro)
{
    if (!podeExcluir)
        return {false, QStringLiteral("Acesso negado para seu usuário!")};
    // The reason is required because it goes into both the remarks and the log.
    if (motivo.trimmed().isEmpty())
        return {false, QStringLiteral("Para excluir um titulo precisa haver um motivo")};
    // A boleto the customer could still pay is cancelled at the bank first.
    if (financeiro && boletoRegistradoNoBanco(conn, id)) {
        // This permission is tested before the cancellation, since a later refusal could not take
        // the bank's step back.
        if (!liberadoBaixado)
            return {false, QStringLiteral("Usuário sem permissão de excluir título gerado ")};
        try {
            executaPassoBanco(conn, *financeiro, id, PassoBanco::Cancelamento);
        } catch (const boleto::EZUDaBoleto& e) {
            // If the bank refuses, the exclusion stops here and the transaction does not start.
            return {false, e.message()};
        }
    }
    QString titulo;
    const Desfecho d = grava(conn, [&] {
    // Gone or excluded at another desk: said so, not as a change to reload.
    if (conn.selectValue(QStringLiteral("select 1 from contas_receber where id_contas_receber = :id"), {{QStringLiteral("id"), id}})
            .isNull())
        recusa(QStringLiteral("O título foi excluído em outra estação."));
    // The tests from here on use the locked row, so another workstation cannot settle or exclude
    // the title between the test and the update.
    const auto r = shell::travaDocumento(conn, QStringLiteral("contas_receber"), QStringLiteral("id_contas_receber"), id);
    // A settlement date blocks the exclusion.
    if (!r.value(QStringLiteral("data_liquidacao")).isEmpty())
        recusa(QStringLiteral("Somente títulos não liquidados podem ser excluidos"));
    if (r.value(QStringLiteral("status")).trimmed() == QLatin1String("EXCLUIDO"))
        recusa(QStringLiteral("O título %1 já foi excluído em outra estação.").arg(r.value(QStringLiteral("titulo")).trimmed()));
    // An empty boleto status may be excluded, \"BAIXADO\" needs the extra permission, and any
    // other, such as \"GERADO\", is refused. After a cancellation at the bank, the status read
    // here must therefore be one of the first two.
    const QString boleto = r.value(QStringLiteral("boleto")).trimmed();
    if (boleto == QLatin1String("BAIXADO") && !liberadoBaixado)
        recusa(QStringLiteral("Usuário sem permissão de excluir título gerado "));
    if (!boleto.isEmpty() && boleto != QLatin1String("BAIXADO"))
        recusa(QStringLiteral("Somente títulos com situação vazia podem ser excluidos"));
    // Taken from the locked row and kept for the log entry.
    titulo = r.value(QStringLiteral("titulo")).trimmed();
    // The remarks column holds 250 characters; a long reason is cut there rather than refused.
    (void)conn.exec(QStringLiteral("update contas_receber set status= :status,"
                                   " obs= left(coalesce(obs, '') || ' ' || :motivo, 250)"
                                   " where id_contas_receber= :id"),
                    {{QStringLiteral("status"), QStringLiteral("EXCLUIDO")}, {QStringLiteral("motivo"), motivo},
                     {QStringLiteral("id"), id}},
                    Repeat::Never);
    });
    // The log text is cut to 250 characters as a whole, so a long reason loses its end while the
    // title number in front is kept.
    if (d.feito && log)
        log(QStringLiteral("CONTAS RECEBER"),
            QString(QStringLiteral("TITULO ") + titulo + QStringLiteral(" FOI EXCLUIDO MOTIVO ") + motivo).left(250), QString());
    return d;
}

} // namespace kiv::finance::receber
