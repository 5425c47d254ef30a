/*
 * Reads and writes the payable titles in contas_pagar: the filtered list and its totals, deletion,
 * undoing a payment, settlement, new titles, edits and grouping. The list comes from
 * consultaContasPagar, which builds SQL and parameters, and carregaTitulos, which runs them. The
 * confere functions return a message for the window before anything is written, while the writing
 * functions refuse by throwing Recusa. Deletion, edit and settlement lock the row and test it
 * again inside the transaction, since the list on screen may be old; the version read with the
 * list serves that test. Log rows are written after the change has gone through.
 */
#include "finance/pagar/ContasPagar.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ResultRows.h"
#include "platform/db/Transaction.h"
#include "shell/Gravacao.h"
#include "shell/Logs.h"
#include "shell/Valores.h"

#include <QHash>
#include <QSet>

namespace kiv::finance::pagar {

using platform::db::Connection;
using platform::db::Params;
using platform::db::PgResult;
using platform::db::Repeat;
using platform::db::keyOrNull;

namespace {

const QString kComponente = QStringLiteral("contas_pagar");

// Null becomes an empty string, so callers test only for emptiness.
QString texto(const PgResult& r, int l, int c)
{
    return r.isNull(l, c) ? QString() : r.text(l, c);
}

// Null or blank becomes zero, so a title never paid and one with zero paid look the same to the
// isZero tests further on. The point is the decimal sign of the database's text, whatever the
// user's locale.
Decimal decimal(const PgResult& r, int l, int c)
{
    const QString t = texto(r, l, c).trimmed();
    return t.isEmpty() ? Decimal() : Decimal::parse(t, QLatin1Char('.'));
}

// A null column gives an invalid QDate, as with the payment date of an open title.
QDate data(const PgResult& r, int l, int c)
{
    return QDate::fromString(texto(r, l, c), Qt::ISODate);
}

// Writes over the separate connection, outside the transaction of the change itself, so callers
// log only after the change succeeded. Without that connection there is no log row. The text is
// cut at 250 characters.
void log(const Autor& autor, const QString& descricao)
{
    if (autor.separado)
        shell::gravaLog(*autor.separado, autor.usuario,
                        {QStringLiteral("CONTAS PAGAR"), descricao.left(250), QString(), QStringLiteral("ALERTA")});
}

// One save in one short transaction (shell::gravaEmTransacao); what refuses it reaches the window
// as a Recusa with the user's text: a stale window, the database's key, a value its column cannot hold.
template <class F>
void grava(Connection& conn, F&& escrita)
{
    try {
        shell::gravaEmTransacao(conn, escrita);
    } catch (const shell::GravacaoRecusada& e) {
        throw Recusa(e.mensagem());
    } catch (const platform::db::DbError& e) {
        // Only an error that carries a text for the user becomes a Recusa. Others go on with their
        // own type, so a technical failure is not taken for a refusal.
        if (!e.translated())
            throw;
        throw Recusa(e.message());
    }
}

// Throws where confereValor would return a message. Callers run it before opening the transaction,
// so one bad amount stops the whole save before its first row.
void confereParcela(const Decimal& valor)
{
    if (const auto m = shell::checaValor(shell::TipoValor::ValorTitulo, QStringLiteral("Valor"), valor))
        throw Recusa(*m);
}

} // namespace

// Empty when the text cannot be read as a number; the reason is dropped. Use confereValor where
// the user must be told why.
std::optional<Decimal> leValor(const QString& t)
{
    return shell::leNumero(t).valor;
}

// Tests in order: blank, unreadable, not above zero, outside what a title's value may be. The
// first failure supplies the message, and valor is set only when all four pass, so callers test
// valor. Both "0" and "-5" give the maiorQueZero text, which each caller words itself.
ValorDigitado confereValor(const QString& texto, const QString& maiorQueZero)
{
    if (texto.trimmed().isEmpty())
        return {std::nullopt, QStringLiteral("Campo valor é obrigatório")};
    const auto lido = shell::leNumero(texto, true);
    if (!lido.ok())
        return {std::nullopt, QStringLiteral("O campo Valor: ") + lido.motivo};
    if (!(*lido.valor > Decimal()))
        return {std::nullopt, maiorQueZero};
    if (const auto m = shell::checaValor(shell::TipoValor::ValorTitulo, QStringLiteral("Valor"), *lido.valor))
        return {std::nullopt, *m};
    return {lido.valor, {}};
}

// An empty mask falls back to thousands separators and two decimals.
QString formataValor(const Decimal& v, const QString& mascara)
{
    return v.format(mascara.isEmpty() ? QStringLiteral("###,##0.00") : mascara);
}

// --- the list ---

Consulta consultaContasPagar(const FiltroContasPagar& f)
{
    // Each filter adds its condition and its parameter together, so the SQL has no name left
    // without a value. Keep the two in the same branch when adding a filter.
    Consulta c;
    auto& p = c.params;
    QStringList l;
    // The aliases are the names carregaTitulos looks up. They come after cp.*, so an alias equal
    // to a column of the table wins there. The left joins keep a title whose bank, type or other
    // code is empty.
    l << QStringLiteral("select cp.*, f.razao_social as fornecedor, t.descricao as tipo, o.descricao as operacao,"
                        " l.descricao as localizacao_nome, p.descricao as planoconta, b.banco, ")
             + shell::versaoRegistro(QStringLiteral("cp"))
      << QStringLiteral("from contas_pagar as cp")
      << QStringLiteral("left join fornecedores as f on f.codigo= cp.id_fornecedor")
      << QStringLiteral("left join tipostitulo as t on t.codigo= cp.codigo_tipo_titulo")
      << QStringLiteral("left join operacaocobranca as o on o.codigo= cp.operacao_cobranca")
      << QStringLiteral("left join localizatitulo as l on l.codigo= cp.localizacao")
      << QStringLiteral("left join planocontadespesa as p on p.codigo= cp.planocontadespesa")
      << QStringLiteral("left join bancos as b on b.codigo= cp.id_banco_pagamento");
    // The same parameter serves both lists: only deleted titles, or all but those. SQL comparison
    // leaves a row with a null status out of both.
    l << (f.excluidos ? QStringLiteral("where cp.status= :status") : QStringLiteral("where cp.status<> :status"));
    p.add(QStringLiteral("status")).setValue(QStringLiteral("EXCLUIDO"));
    l << QStringLiteral("and cp.id_filial= :id_filial");
    p.add(QStringLiteral("id_filial")).setValue(f.idFilial);
    if (f.abertos)
        l << QStringLiteral("and data_pagamento is null");
    // Both ends are included. With the issue period on, it adds "and cp.data_emissao>= :dataei and
    // cp.data_emissao<= :dataef". Only names fixed in the calls below enter the SQL text; the
    // dates travel as parameters.
    const auto periodo = [&](bool on, const char* coluna, const char* a, const char* b, const QDate& i, const QDate& fim) {
        if (!on)
            return;
        l << QStringLiteral("and cp.%1>= :%2 and cp.%1<= :%3")
                 .arg(QLatin1String(coluna), QLatin1String(a), QLatin1String(b));
        p.add(QLatin1String(a)).setAsDate(i);
        p.add(QLatin1String(b)).setAsDate(fim);
    };
    periodo(f.porEmissao, "data_emissao", "dataei", "dataef", f.emissaoIni, f.emissaoFim);
    periodo(f.porVencimento, "data_vencimento", "datavi", "datavf", f.vencimentoIni, f.vencimentoFim);
    periodo(f.porPagamento, "data_pagamento", "datapi", "datapf", f.pagamentoIni, f.pagamentoFim);
    // Zero or a negative code means nothing was chosen and adds no condition.
    const auto chave = [&](int v, const char* linha, const char* nome) {
        if (v > 0) {
            l << QLatin1String(linha);
            p.add(QLatin1String(nome)).setValue(v);
        }
    };
    chave(f.fornecedor, "and cp.id_fornecedor= :id_fornecedor", "id_fornecedor");
    chave(f.tipo, "and codigo_tipo_titulo= :tipo", "tipo");
    chave(f.banco, "and id_banco_pagamento= :id_banco_pagamento", "id_banco_pagamento");
    chave(f.localizacao, "and localizacao= :localizacao", "localizacao");
    chave(f.operacao, "and operacao_cobranca= :operacao", "operacao");
    // The plan is kept as text but must read as a positive number to count: "" and "0" both mean
    // no filter. The parameter is sent as text.
    if (f.plano.trimmed().toInt() > 0) {
        l << QStringLiteral("and cp.planocontadespesa = :planocontadespesa");
        p.add(QStringLiteral("planocontadespesa")).setValue(f.plano.trimmed());
    }
    if (!f.titulo.isEmpty()) {
        // The typed text is a value: its quotes and signs are matched as they are.
        l << QStringLiteral("and titulo like :titulo");
        p.add(QStringLiteral("titulo")).setValue(QString(QLatin1Char('%') + f.titulo + QLatin1Char('%')));
    }
    // The first active period decides the order, so with issue and payment both on the list runs
    // by issue date. Without a period the due date is used. The id at the end keeps titles with
    // equal date and supplier in a fixed order.
    const QString ordem = f.porEmissao      ? QStringLiteral("cp.data_emissao")
                          : f.porVencimento ? QStringLiteral("cp.data_vencimento")
                          : f.porPagamento  ? QStringLiteral("cp.data_pagamento")
                                            : QStringLiteral("cp.data_vencimento");
    l << QStringLiteral("order by ") + ordem + QStringLiteral(", f.razao_social, cp.id_contas_pagar");
    c.sql = l.join(QLatin1Char('\n'));
    return c;
}

// Runs the query and reads its columns by name, so their position in the select does not matter.
QList<TituloPagar> carregaTitulos(Connection& conn, const Consulta& c)
{
    const auto r = conn.exec(c.sql, c.params, Repeat::IfSafe, kComponente);
    // A repeated name keeps the last position inserted, which is how the aliases of the joined
    // tables prevail over cp.*.
    QHash<QString, int> col;
    const QList<platform::db::ResultColumn> colunas = platform::db::resultColumns(r);
    for (int i = 0; i < colunas.size(); ++i)
        col.insert(colunas.at(i).name, i);
    QList<TituloPagar> lista;
    for (int i = 0; i < r.rows(); ++i) {
        TituloPagar t;
        // A name missing from the map yields 0, the first column, without any error. Change the
        // names here and in consultaContasPagar together.
        const auto s = [&](const char* n) { return texto(r, i, col.value(QLatin1String(n))).trimmed(); };
        const auto d = [&](const char* n) { return decimal(r, i, col.value(QLatin1String(n))); };
        const auto dt = [&](const char* n) { return data(r, i, col.value(QLatin1String(n))); };
        t.id = s("id_contas_pagar").toInt();
        // Carried back by deletion, edit and settlement, which compare it with the locked row to
        // notice a change made in between.
        t.versao = s("kiv_versao");
        t.idFornecedor = s("id_fornecedor").toInt();
        t.fornecedor = s("fornecedor");
        t.tipo = s("tipo");
        t.titulo = s("titulo");
        t.operacao = s("operacao");
        t.localizacao = s("localizacao_nome");
        t.planoconta = s("planoconta");
        t.banco = s("banco");
        t.status = s("status");
        // Read without trimming, unlike the other texts, so the notes keep their spaces.
        t.obs = texto(r, i, col.value(QStringLiteral("obs")));
        t.emissao = dt("data_emissao");
        t.vencimento = dt("data_vencimento");
        t.pagamento = dt("data_pagamento");
        t.liquidacao = dt("data_liquidacao");
        t.valor = d("valor");
        t.multa = d("multa");
        t.juros = d("juros");
        t.desconto = d("desconto_titulo");
        t.valorPago = d("valor_pago");
        lista << t;
    }
    return lista;
}

// Titles of zero or negative value count in none of the totals; paid ones do count, unless
// semPagamento removed them first. A title due today is not yet overdue: on the 10th, 100 due on
// the 9th and 50 due on the 10th give 100 overdue, 50 to fall due and 150 in all.
TotaisPagar calculaTotais(const QList<TituloPagar>& lista, const QDate& hoje)
{
    TotaisPagar t;
    for (const auto& x : lista) {
        if (!(x.valor > Decimal()))
            continue;
        if (hoje > x.vencimento)
            t.vencidos += x.valor;
        else
            t.aVencer += x.valor;
        t.geral += x.valor;
    }
    return t;
}

// Late means due before today with nothing paid. A partial payment already ends it, and a title
// without a due date is not late.
bool emAtraso(const TituloPagar& t, const QDate& hoje)
{
    return t.vencimento.isValid() && t.vencimento < hoje && t.valorPago.isZero();
}

// An empty amount paid was loaded as zero, so it passes here too.
QList<TituloPagar> semPagamento(const QList<TituloPagar>& lista)
{
    QList<TituloPagar> r;
    for (const auto& t : lista)
        if (t.valorPago.isZero())
            r << t;
    return r;
}

// Marks the title as deleted and keeps the row, with the reason added to its notes.
// gravaAgrupamento, by contrast, removes the rows it replaces.
void excluiTitulo(Connection& conn, const Autor& autor, int id, const QString& motivo, const QString& versaoLida)
{
    if (motivo.isEmpty())
        throw Recusa(QStringLiteral("Para excluir um título precisa haver um motivo"));
    // Filled from the locked row and declared outside the lambda because the log is written after
    // the transaction has ended.
    QString titulo;
    grava(conn, [&] {
        // Decided from the row under its lock: a title settled at another desk meanwhile stays.
        const auto r = shell::travaDocumento(conn, QStringLiteral("contas_pagar"), QStringLiteral("id_contas_pagar"), id);
        // Any trace of payment blocks the deletion: either date, or an amount other than zero.
        // This comes before the version test so that the user gets the precise reason instead of a
        // general notice of a changed record.
        if (!r.value(QStringLiteral("data_liquidacao")).isEmpty() || !r.value(QStringLiteral("data_pagamento")).isEmpty()
            || !leValor(r.value(QStringLiteral("valor_pago"))).value_or(Decimal()).isZero())
            throw Recusa(QStringLiteral("Somente títulos não liquidados podem ser excluidos"));
        if (r.value(QStringLiteral("status")).trimmed() == QLatin1String("EXCLUIDO"))
            throw shell::RegistroAlterado();
        shell::confereVersao(r, versaoLida);
        titulo = r.value(QStringLiteral("titulo")).trimmed();
        // Coalesce is needed because joining text to a null gives null and would lose the reason.
        // The cut keeps the beginning: with 250 characters of old notes only " EXCL" still fits.
        Params u {{QStringLiteral("id"), id}, {QStringLiteral("motivo"), QString(QStringLiteral(" EXCLUIDO - ") + motivo)}};
        (void)conn.exec(QStringLiteral("update contas_pagar set status= 'EXCLUIDO', obs= left(coalesce(obs, '') || :motivo, 255)"
                                       " where id_contas_pagar= :id"),
                        u, Repeat::Never, kComponente);
    });
    log(autor, QStringLiteral("TITULO ") + titulo + QStringLiteral(" FOI EXCLUIDO MOTIVO ") + motivo);
}

// Clears the amount paid and the two dates, which are what marks a title as paid, so it can be
// edited, deleted or settled again. Interest, fine, discount and bank stay as they were. The
// permission is decided by the caller and enforced here. A single statement needs no transaction
// around it.
void recuperaTitulo(Connection& conn, const Autor& autor, int id, bool temDireito)
{
    if (!temDireito)
        throw Recusa(QStringLiteral("Acesso negado para seu usuário!"));
    const Params p {{QStringLiteral("id"), id}};
    const auto r = conn.exec(QStringLiteral("update contas_pagar set valor_pago= null, data_liquidacao= null, data_pagamento= null"
                                            " where id_contas_pagar= :id returning titulo"),
                             p, Repeat::Never, kComponente);
    // An id that matches no row changes nothing, and then nothing is logged.
    if (r.rows())
        log(autor, QStringLiteral("TITULO ") + texto(r, 0, 0).trimmed() + QStringLiteral(" FOI RECUPERADO (PAGAMENTO DESFEITO)"));
}

// --- settlement ---

Decimal totalMarcado(const QList<TituloLiquidacao>& titulos)
{
    // Sums the face values of the marked titles only. This is also the base for the shares in
    // partilha.
    Decimal s;
    for (const auto& t : titulos)
        if (t.liquida)
            s += t.valor;
    return s;
}

// What the payment must at least cover. With 100 and 50 marked, a fine of 3, interest of 2 and a
// discount of 5, it gives 150.
Decimal liquidoEsperado(const QList<TituloLiquidacao>& titulos, const ValoresLiquidacao& v)
{
    return totalMarcado(titulos) + v.multa + v.juros - v.desconto;
}

// Splits the payment, interest, fine and discount over the marked titles in proportion to their
// value. Each share is rounded to cents, and the last title takes the difference so that the parts
// add up to the amounts entered.
QList<Partilha> partilha(const QList<TituloLiquidacao>& titulos, const ValoresLiquidacao& v)
{
    QList<Partilha> r;
    const Decimal soma = totalMarcado(titulos);
    // Avoids dividing by zero. The empty result makes liquida write nothing and return no ids.
    if (soma.isZero())
        return r;
    Decimal pago, juros, multa, desconto;
    // Multiplies before dividing, so the share is rounded once, at the end.
    const auto parte = [&](const Decimal& total, const Decimal& valor) {
        return Decimal::divide(total * valor, soma, 2, platform::RoundingMode::HalfEven);
    };
    for (const auto& t : titulos) {
        if (!t.liquida)
            continue;
        Partilha p;
        p.id = t.id;
        p.valorPago = parte(v.totalLiquido, t.valor);
        p.juros = parte(v.juros, t.valor);
        p.multa = parte(v.multa, t.valor);
        p.desconto = parte(v.desconto, t.valor);
        pago += p.valorPago;
        juros += p.juros;
        multa += p.multa;
        desconto += p.desconto;
        r << p;
    }
    // A sum other than zero proves that at least one title is marked, so last() exists. Three
    // equal titles sharing 100.00 get 33.33, 33.33 and 33.34. The difference can also be negative:
    // six equal titles get 16.67 five times and then 16.65.
    auto& ultimo = r.last();
    ultimo.valorPago += v.totalLiquido - pago;
    ultimo.juros += v.juros - juros;
    ultimo.multa += v.multa - multa;
    ultimo.desconto += v.desconto - desconto;
    return r;
}

// Returns the first obstacle, or an empty result when the settlement may go on. The second field
// is true only for the refusals caused by different suppliers.
Conferencia confereLiquidacao(const QList<TituloLiquidacao>& titulos, const ValoresLiquidacao& v, const QDateTime& agora)
{
    // Today is accepted; a later or missing date is not.
    if (!v.pagamento.isValid() || v.pagamento > agora.date())
        return {QStringLiteral("Data de pagamento não pode ser maior que a data atual."), false};
    if (!(v.totalLiquido > Decimal()))
        return {QStringLiteral("Total pago precisa ser maior do que 0."), false};
    // Compared in cents, so digits beyond the second decimal do not refuse a payment. Paying more
    // than expected passes this test.
    if (v.totalLiquido.round(2) < liquidoEsperado(titulos, v).round(2))
        return {QStringLiteral("Total pago precisa ser igual ou maior que valor da despesa"), false};
    if (totalMarcado(titulos).isZero())
        return {QStringLiteral("Nenhum título para ser liquidado"), false};
    if (!titulos.isEmpty()) {
        const int primeiro = titulos.first().idFornecedor;
        for (const auto& t : titulos) {
            if (t.idFornecedor == primeiro)
                continue;
            if (v.multa > Decimal() || v.juros > Decimal())
                return {QStringLiteral("Para liquidar contas de fornecedores diferentes não pode haver juros e/ou multa"), true};
            // With more than one supplier the total must equal the marked sum exactly, neither
            // below nor above. partilha then gives each title its own value, and no supplier bears
            // part of another's discount.
            if (v.totalLiquido != totalMarcado(titulos))
                return {QStringLiteral("Para liquidar contas de fornecedores diferentes não pode haver desconto"), true};
        }
    }
    return {};
}

// Settles the marked titles in one transaction and returns their ids. A refusal at the third title
// also undoes the first two, as the shares only make sense together.
QList<int> liquida(Connection& conn, const QList<TituloLiquidacao>& titulos, const ValoresLiquidacao& v)
{
    const auto partes = partilha(titulos, v);
    // The titles as the window read them, by id, since a Partilha carries only the id and the
    // amounts.
    QHash<int, TituloLiquidacao> lidos;
    for (const auto& t : titulos)
        lidos.insert(t.id, t);
    return shell::gravaEmTransacao(conn, [&] {
        QList<int> ids;
        for (const auto& p : partes) {
            // The title as it stands now, under its lock: one deleted or changed since the window read
            // it is not settled at the window's value, and one paid meanwhile is not paid twice.
            const auto& lido = lidos[p.id];
            platform::db::TextRow atual;
            // This transaction does not go through grava, which returns no value, so the stale
            // record is turned into a Recusa here.
            try {
                atual = shell::travaDocumento(conn, QStringLiteral("contas_pagar"), QStringLiteral("id_contas_pagar"), p.id,
                                              lido.versao);
            } catch (const shell::RegistroAlterado&) {
                throw Recusa(shell::kRegistroAlterado);
            }
            // An amount that cannot be read, or zero, counts as not paid.
            const auto pago = Decimal::tryParse(atual.value(QStringLiteral("valor_pago")));
            if (pago && !pago->isZero())
                throw Recusa(QStringLiteral("Esse título já foi liquidado."));
            const auto valor = Decimal::tryParse(atual.value(QStringLiteral("valor")));
            // The shares were worked out from the window's values, so a different value in the row
            // would make them wrong. Only a title in NORMAL status can be settled.
            if (atual.value(QStringLiteral("status")).trimmed() != QLatin1String("NORMAL") || !valor || *valor != lido.valor)
                throw Recusa(shell::kRegistroAlterado);
            Params q;
            q.add(QStringLiteral("id")).setValue(p.id);
            q.add(QStringLiteral("juros")).setAsDecimal(p.juros);
            q.add(QStringLiteral("multa")).setAsDecimal(p.multa);
            q.add(QStringLiteral("desconto")).setAsDecimal(p.desconto);
            q.add(QStringLiteral("pago")).setAsDecimal(p.valorPago);
            q.add(QStringLiteral("pagamento")).setAsDate(v.pagamento);
            // With no bank chosen the parameter is null and coalesce keeps the bank already on the
            // title. The cast gives the null a type.
            q.add(QStringLiteral("banco")).setValue(keyOrNull(v.banco));
            // data_liquidacao is the database's own date on the day of posting, while
            // data_pagamento is the date the user entered and may be earlier.
            conn.exec(QStringLiteral("update contas_pagar set juros= :juros, multa= :multa, desconto_titulo= :desconto,"
                                     " valor_pago= :pago, data_liquidacao= current_date, data_pagamento= :pagamento,"
                                     " id_banco_pagamento= coalesce(cast(:banco as integer), id_banco_pagamento)"
                                     " where id_contas_pagar= :id"),
                      q, Repeat::Never, kComponente);
            ids << p.id;
        }
        return ids;
    });
}

// --- new titles ---

QList<Parcela> parcelasNovoTitulo(const QString& numero, const Decimal& valor, int n, const QDate& vencimento)
{
    // Repeats the full value on each instalment; it is not divided. Number "NF123" in three
    // instalments gives NF123-001/003 to NF123-003/003, one month apart.
    QList<Parcela> r;
    QDate venc = vencimento;
    for (int i = 1; i <= n; ++i) {
        // Steps from the previous date, and addMonths falls back to the last day of a shorter
        // month: 31 January is followed by 28 February and then 28 March in a common year.
        if (i > 1)
            venc = venc.addMonths(1);
        // The number is joined outside arg, so a percent sign typed in it is not taken for a
        // placeholder. The suffix has 8 characters, so a number longer than 9 loses the end of it
        // to the limit of 17.
        r << Parcela {QString(numero + QStringLiteral("-%1/%2").arg(i, 3, 10, QLatin1Char('0')).arg(n, 3, 10, QLatin1Char('0'))).left(17),
                      venc, valor};
    }
    return r;
}

namespace {
// A title is identified by supplier, type and number; the branch plays no part. With soNormal,
// titles in other statuses are ignored.
bool existe(Connection& conn, int fornecedor, int tipo, const QString& titulo, bool soNormal)
{
    Params p {{QStringLiteral("id_fornecedor"), fornecedor}, {QStringLiteral("codigo_tipo_titulo"), tipo},
              {QStringLiteral("titulo"), titulo}};
    QString sql = QStringLiteral("select 1 from contas_pagar where id_fornecedor= :id_fornecedor"
                                 " and codigo_tipo_titulo= :codigo_tipo_titulo and titulo= :titulo");
    if (soNormal) {
        sql += QStringLiteral(" and status= :status");
        p.add(QStringLiteral("status")).setValue(QStringLiteral("NORMAL"));
    }
    return conn.exec(sql, p, Repeat::IfSafe, kComponente).rows() > 0;
}
} // namespace

// Used for new titles: a number held only by a deleted title can be taken again.
bool existeNormal(Connection& conn, int fornecedor, int tipo, const QString& titulo)
{
    return existe(conn, fornecedor, tipo, titulo, true);
}

// The stricter test, for expenses, edits and grouping: a deleted title still holds its number.
bool existeQualquer(Connection& conn, int fornecedor, int tipo, const QString& titulo)
{
    return existe(conn, fornecedor, tipo, titulo, false);
}

// Finds the first number that occurs twice within the new instalments, which the database tests
// cannot see because none of them is stored yet. Cutting to 17 characters can cause this: a
// 14-character number leaves room only for "-00", the same for the first nine. Empty means all
// differ.
QString numeroRepetido(const QList<Parcela>& parcelas)
{
    QSet<QString> vistos;
    for (const auto& p : parcelas) {
        if (vistos.contains(p.titulo))
            return p.titulo;
        vistos.insert(p.titulo);
    }
    return {};
}

// Tests all instalments first, amounts and then numbers, and inserts them in one transaction, so
// either the whole series is stored or none of it.
void adiciona(Connection& conn, const NovoTitulo& t, const QList<Parcela>& parcelas)
{
    for (const auto& p : parcelas)
        confereParcela(p.valor);
    for (const auto& p : parcelas)
        if (existeNormal(conn, t.idFornecedor, t.tipo, p.titulo))
            throw Recusa(QStringLiteral("Esse título já existe!"));
    grava(conn, [&] {
        for (const auto& p : parcelas) {
            Params q;
            q.add(QStringLiteral("digitacao")).setAsDate(t.digitacao);
            q.add(QStringLiteral("fornecedor")).setValue(t.idFornecedor);
            q.add(QStringLiteral("tipo")).setValue(t.tipo);
            q.add(QStringLiteral("titulo")).setValue(p.titulo);
            q.add(QStringLiteral("emissao")).setAsDate(t.emissao);
            q.add(QStringLiteral("vencimento")).setAsDate(p.vencimento);
            q.add(QStringLiteral("valor")).setAsDecimal(p.valor);
            // Place and operation are optional here and go in as null when not chosen; gravaEdicao
            // binds them directly because confereEdicao demands both.
            q.add(QStringLiteral("local")).setValue(keyOrNull(t.localizacao));
            q.add(QStringLiteral("operacao")).setValue(keyOrNull(t.operacao));
            q.add(QStringLiteral("plano")).setValue(t.plano);
            q.add(QStringLiteral("obs")).setValue(t.obs);
            q.add(QStringLiteral("filial")).setValue(t.idFilial);
            (void)conn.exec(QStringLiteral("insert into contas_pagar (data_digitacao, id_fornecedor, codigo_tipo_titulo, titulo,"
                                           " data_emissao, data_vencimento, valor, localizacao, operacao_cobranca,"
                                           " planocontadespesa, status, impresso, obs, id_filial) values (:digitacao, :fornecedor,"
                                           " :tipo, :titulo, :emissao, :vencimento, :valor, :local, :operacao, :plano, 'NORMAL',"
                                           " 'NAO', :obs, :filial)"),
                            q, Repeat::Never, kComponente);
        }
    });
}

// Stores an expense that is already paid: the one entry date fills issue, due date, payment and
// settlement, and the amount paid equals the value. It therefore never appears among the open
// titles.
void gravaDespesa(Connection& conn, const Despesa& d)
{
    confereParcela(d.valor);
    if (existeQualquer(conn, d.idFornecedor, d.tipo, d.titulo))
        throw Recusa(QStringLiteral("Esse título já existe!"));
    Params q;
    q.add(QStringLiteral("fornecedor")).setValue(d.idFornecedor);
    q.add(QStringLiteral("tipo")).setValue(d.tipo);
    q.add(QStringLiteral("titulo")).setValue(d.titulo);
    q.add(QStringLiteral("data")).setAsDate(d.lancamento);
    q.add(QStringLiteral("valor")).setAsDecimal(d.valor);
    q.add(QStringLiteral("local")).setValue(keyOrNull(d.localizacao));
    q.add(QStringLiteral("plano")).setValue(d.plano);
    q.add(QStringLiteral("operacao")).setValue(keyOrNull(d.operacao));
    q.add(QStringLiteral("obs")).setValue(d.obs);
    q.add(QStringLiteral("filial")).setValue(d.idFilial);
    grava(conn, [&] {
        (void)conn.exec(QStringLiteral("insert into contas_pagar (id_fornecedor, codigo_tipo_titulo, titulo, data_emissao,"
                                       " data_vencimento, data_pagamento, data_liquidacao, valor, valor_pago, localizacao,"
                                       " planocontadespesa, operacao_cobranca, status, impresso, obs, id_filial) values"
                                       " (:fornecedor, :tipo, :titulo, :data, :data, :data, :data, :valor, :valor, :local, :plano,"
                                       " :operacao, 'NORMAL', 'NAO', :obs, :filial)"),
                        q, Repeat::Never, kComponente);
    });
}

// Returns the message of the first field that fails, or an empty text. The database is asked last,
// once the fields are known to be filled in.
QString confereEdicao(Connection& conn, const EdicaoTitulo& e, int fornecedorAntes, int tipoAntes, const QString& tituloAntes)
{
    if (e.idFornecedor <= 0)
        return QStringLiteral("Campo fornecedor é obrigatório");
    if (e.tipo <= 0)
        return QStringLiteral("Campo tipo de título é obrigatório");
    if (e.titulo.trimmed().isEmpty())
        return QStringLiteral("Campo título é obrigatório");
    if (!e.emissao.isValid())
        return QStringLiteral("Campo emissão é obrigatório");
    if (!e.vencimento.isValid())
        return QStringLiteral("Campo vencimento é obrigatório");
    if (const auto v = confereValor(e.valorTexto, QStringLiteral("Campo valor precisa ser maior que 0")); !v.valor)
        return v.mensagem;
    if (e.localizacao <= 0)
        return QStringLiteral("Campo localização é obrigatório");
    if (e.operacao <= 0)
        return QStringLiteral("Campo operação é obrigatório");
    // A due date equal to the issue date is allowed.
    if (e.vencimento < e.emissao)
        return QStringLiteral("O vencimento precisa ser igual ou maior que a emissão.");
    // Searched only when supplier, type or number changed; otherwise the title would find its own
    // row and could never be saved.
    if ((e.titulo != tituloAntes || e.tipo != tipoAntes || e.idFornecedor != fornecedorAntes)
        && existeQualquer(conn, e.idFornecedor, e.tipo, e.titulo))
        return QStringLiteral("Esse título já existe!");
    return {};
}

void gravaEdicao(Connection& conn, const EdicaoTitulo& e)
{
    // The edit carries the amount as typed, so it is read again here with the same rules and
    // wording as confereEdicao, and the save does not depend on that call.
    const auto valor = confereValor(e.valorTexto, QStringLiteral("Campo valor precisa ser maior que 0"));
    if (!valor.valor)
        throw Recusa(valor.mensagem);
    Params q;
    q.add(QStringLiteral("id")).setValue(e.id);
    q.add(QStringLiteral("fornecedor")).setValue(e.idFornecedor);
    q.add(QStringLiteral("tipo")).setValue(e.tipo);
    q.add(QStringLiteral("titulo")).setValue(e.titulo);
    q.add(QStringLiteral("emissao")).setAsDate(e.emissao);
    q.add(QStringLiteral("vencimento")).setAsDate(e.vencimento);
    q.add(QStringLiteral("valor")).setAsDecimal(*valor.valor);
    q.add(QStringLiteral("local")).setValue(e.localizacao);
    q.add(QStringLiteral("operacao")).setValue(e.operacao);
    q.add(QStringLiteral("plano")).setValue(e.plano);
    q.add(QStringLiteral("obs")).setValue(e.obs);
    grava(conn, [&] {
        // A title paid or deleted at another desk since the window loaded it is not written over.
        const auto r = shell::travaDocumento(conn, QStringLiteral("contas_pagar"), QStringLiteral("id_contas_pagar"), e.id);
        // Same order as in excluiTitulo: payment, status, then version, so that the most precise
        // reason reaches the user.
        if (!r.value(QStringLiteral("data_liquidacao")).isEmpty() || !r.value(QStringLiteral("data_pagamento")).isEmpty()
            || !leValor(r.value(QStringLiteral("valor_pago"))).value_or(Decimal()).isZero())
            throw Recusa(QStringLiteral("Esse título não pode ser alterado."));
        if (r.value(QStringLiteral("status")).trimmed() == QLatin1String("EXCLUIDO"))
            throw shell::RegistroAlterado();
        shell::confereVersao(r, e.versao);
        (void)conn.exec(QStringLiteral("update contas_pagar set id_fornecedor= :fornecedor, codigo_tipo_titulo= :tipo, titulo= :titulo,"
                                       " data_emissao= :emissao, data_vencimento= :vencimento, valor= :valor, localizacao= :local,"
                                       " operacao_cobranca= :operacao, planocontadespesa= :plano, obs= :obs"
                                       " where id_contas_pagar= :id"),
                        q, Repeat::Never, kComponente);
    });
}

// --- grouping ---

QList<NovaParcela> geraAgrupamento(const Decimal& total, const Decimal& desconto, int n, const QDate& emissao)
{
    // Proposes n equal instalments of the total less the discount, numbered 001/003, 002/003 and
    // so on, and due 30, 60, 90 days after issue. These are fixed steps of days, unlike the
    // calendar months of parcelasNovoTitulo.
    QList<NovaParcela> r;
    // Guards both the division by n and the last() below.
    if (n <= 0)
        return r;
    const Decimal liquido = total - desconto;
    const Decimal parte = Decimal::divide(liquido, Decimal(n), 2, platform::RoundingMode::HalfEven);
    Decimal soma;
    for (int i = 1; i <= n; ++i) {
        r << NovaParcela {QStringLiteral("%1/%2").arg(i, 3, 10, QLatin1Char('0')).arg(n, 3, 10, QLatin1Char('0')), emissao,
                          emissao.addDays(30 * i), parte};
        soma += parte;
    }
    // The last instalment absorbs the rounding: 1000.00 in three gives 333.33, 333.33 and 333.34.
    r.last().valor += liquido - soma;
    return r;
}

// First looks at the new numbers among themselves, without the database, and then at each one in
// the table. The titles being grouped are still stored at that point, so under the same supplier
// and type their numbers cannot be reused.
QString confereAgrupamento(Connection& conn, const Agrupamento& a, const QList<NovaParcela>& novos)
{
    QSet<QString> vistos;
    for (const auto& n : novos) {
        if (n.titulo.trimmed().isEmpty())
            return QStringLiteral("Preencha o número dos títulos.");
        if (vistos.contains(n.titulo))
            return QStringLiteral("Esse título já existe!");
        vistos.insert(n.titulo);
    }
    Decimal soma;
    for (const auto& n : novos) {
        soma += n.valor;
        if (existeQualquer(conn, a.idFornecedor, a.tipo, n.titulo))
            return QStringLiteral("Esse título já existe!");
    }
    // The new titles must add up to the total less the discount, to the cent; otherwise the
    // grouping would create or lose debt.
    if ((a.total - a.desconto).round(2) != soma.round(2))
        return QStringLiteral("Valor lançado é diferente do valor apurado.");
    return {};
}

// Replaces the marked old titles with the new ones in a single transaction and returns the numbers
// of those replaced. Titles without ok are left alone.
QStringList gravaAgrupamento(Connection& conn, const Autor& autor, const Agrupamento& a, const QList<TituloAgrupado>& antigos,
                             const QList<NovaParcela>& novos)
{
    QStringList agrupados;
    QString texto;
    for (const auto& t : antigos)
        if (t.ok) {
            agrupados << t.titulo;
            texto += t.titulo + QLatin1Char(' ');
        }
    // Tested before the transaction, so a bad amount stops the grouping before any row is touched.
    for (const auto& n : novos)
        confereParcela(n.valor);
    grava(conn, [&] {
        for (const auto& n : novos) {
            Params q;
            q.add(QStringLiteral("fornecedor")).setValue(a.idFornecedor);
            q.add(QStringLiteral("tipo")).setValue(a.tipo);
            q.add(QStringLiteral("local")).setValue(keyOrNull(a.localizacao));
            q.add(QStringLiteral("operacao")).setValue(keyOrNull(a.operacao));
            q.add(QStringLiteral("plano")).setValue(a.plano);
            q.add(QStringLiteral("titulo")).setValue(n.titulo);
            q.add(QStringLiteral("emissao")).setAsDate(n.emissao);
            q.add(QStringLiteral("vencimento")).setAsDate(n.vencimento);
            q.add(QStringLiteral("valor")).setAsDecimal(n.valor);
            // The notes name the replaced titles, whose rows disappear below. The text is cut at
            // 255 characters, so a long list loses its end; the log still gets a row for each
            // title when its connection is there.
            q.add(QStringLiteral("obs")).setValue(
                QString(QStringLiteral("REFERENTE AO AGRUPAMENTO DOS SEGUINTES TITULOS: ") + texto).left(255));
            q.add(QStringLiteral("filial")).setValue(a.idFilial);
            (void)conn.exec(QStringLiteral("insert into contas_pagar (id_fornecedor, codigo_tipo_titulo, localizacao,"
                                           " operacao_cobranca, planocontadespesa, titulo, data_emissao, data_vencimento,"
                                           " valor, status, impresso, obs, id_filial) values (:fornecedor, :tipo, :local,"
                                           " :operacao, :plano, :titulo, :emissao, :vencimento, :valor, 'NORMAL', 'NAO',"
                                           " :obs, :filial)"),
                            q, Repeat::Never, kComponente);
        }
        for (const auto& t : antigos) {
            if (!t.ok)
                continue;
            // Only an open title goes: one paid meanwhile stops the whole grouping.
            const auto r = conn.exec(QStringLiteral("delete from contas_pagar where id_contas_pagar= :id"
                                                    " and (valor_pago is null or valor_pago = 0) returning id_contas_pagar"),
                                     Params {{QStringLiteral("id"), t.id}}, Repeat::Never, kComponente);
            // No row returned means the title was paid or is already gone. The exception also
            // undoes the new titles inserted above, so the debt is not counted twice.
            if (!r.rows())
                throw Recusa(QStringLiteral("Esse título já foi liquidado."));
        }
    });
    // The log rows go on the second connection once the grouping stands.
    for (const auto& t : antigos)
        if (t.ok)
            log(autor, QStringLiteral("TITULO ") + t.titulo + QStringLiteral(" FOI EXCLUIDO PARA AGRUPAMENTO"));
    return agrupados;
}

} // namespace kiv::finance::pagar
