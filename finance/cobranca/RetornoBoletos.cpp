/*
 * Reads a bank's return file of 400-column records, lists its lines with the titles they name,
 * applies them to contas_receber and can undo that. A listing starts in leRetorno: leDe passes the
 * bytes once through FonteRetorno, which hashes and copies them while listaLinhas parses, and
 * buscaTitulos then fetches the titles in bulk. confereRetorno reads the same file through the
 * account's own layout and keeps each document's nosso número, which processaRetorno needs before
 * it changes a title. The two liquidacoes functions name the settlements to be confirmed
 * beforehand, whose answers arrive in OpcoesRetorno. The file's hash ties everything together: it
 * stops a second processing and is the key by which desfazRetorno finds what to restore.
 */
#include "finance/cobranca/RetornoBoletos.h"

#include "finance/cobranca/RemessaBoletos.h"

#include "finance/cobranca/SqlCobranca_p.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorRetorno.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/receber/TDMFinanceiro.h"
#include "platform/concurrency/BoundedHandoff.h"
#include "platform/db/DbError.h"
#include "platform/db/ResultRows.h"
#include "platform/db/Transaction.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <charconv>
#include <vector>

#include <openssl/evp.h>

namespace kiv::finance::cobranca {

using namespace detalhe;
using platform::Decimal;
using platform::db::Connection;
using receber::TDMFinanceiro;

namespace {

// Columns count from 1, as bank layouts number them: coluna(l, 109, 2) is the characters at
// indexes 108 and 109. A line that ends early gives a shorter or empty view, so callers check the
// size or trim.
QStringView coluna(QStringView l, int inicio, int tamanho) { return l.mid(inicio - 1, tamanho); }

// DDMMYY with the century of this system's files.
QDate dataRetorno(QStringView t)
{
    // Plain digits are converted by hand: "050324" gives par(4)=24, par(2)=3, par(0)=5, which is 5
    // March 2024. Digits that form no real date, such as "000000", give an invalid QDate, which
    // processaRetorno stores as null.
    if (t.size() == 6 && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        const auto par = [t](int i) { return (t[i].unicode() - u'0') * 10 + (t[i + 1].unicode() - u'0'); };
        return QDate(2000 + par(4), par(2), par(0));
    }
    // Other six-character texts go through toInt, which also takes a blank-padded part such as "
    // 5"; a part that is no number gives an invalid date.
    bool ok1 = false, ok2 = false, ok3 = false;
    const int d = t.mid(0, 2).toInt(&ok1), m = t.mid(2, 2).toInt(&ok2), a = t.mid(4, 2).toInt(&ok3);
    if (t.size() != 6 || !ok1 || !ok2 || !ok3)
        return {};
    return QDate(2000 + a, m, d);
}

// Thirteen digits, the last two the cents; anything else (blanks, a sign, letters) is no value.
std::optional<Decimal> valorRetorno(QStringView l)
{
    // Columns 153 to 165. A line cut before column 165 gives fewer than thirteen characters and so
    // no value, instead of a smaller amount read from what is left.
    const QStringView campo = coluna(l, 153, 13);
    if (campo.size() != 13)
        return std::nullopt;
    // Thirteen digits reach at most 9,999,999,999,999, which fits a qint64, so the loop needs no
    // overflow check.
    qint64 centavos = 0;
    for (const QChar c : campo) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        centavos = centavos * 10 + (c.unicode() - u'0');
    }
    // "0000000012345" becomes 12345 with two decimal places, that is 123.45.
    return Decimal::fromParts(centavos, 2);
}

// A CNAB 240 file: records of 240 columns (the header may have lost its trailing blanks, or carry more), the
// header's record type "0" at column 8. A 400 header ends in its sequence number, so it is never that short.
bool layout240(QStringView primeira)
{
    // The view is this function's own, so trimming it leaves the caller's text alone. The '\r'
    // goes too, because leDe cuts the line at '\n' only.
    while (!primeira.isEmpty() && (primeira.back() == u' ' || primeira.back() == u'\r'))
        primeira.chop(1);
    return primeira.size() > 7 && primeira.size() <= 240 && primeira.at(7) == u'0'
        && !primeira.startsWith(QLatin1String("02RETORNO"));
}

// Binds an empty text as SQL null, so that a date or amount that was empty before a return is
// written back as null and not as an empty string.
QVariant nulo(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// The same as a number when it is one of up to 18 plain digits (-1: no digits, as numero() gives "");
// none otherwise.
std::optional<qint64> numeroCurto(const QString& texto)
{
    qint64 v = 0;
    int digitos = 0;
    for (const QChar c : texto) {
        if (c >= u'0' && c <= u'9') {
            v = v * 10 + (c.unicode() - u'0');
            // Leading zeros keep v at 0 and are not counted: "0000000105" has three digits here.
            // Characters that are no digits are passed over, so "12-3" reads as 123.
            if (v > 0 && ++digitos > 18)
                return std::nullopt;
        } else if (c.isDigit()) {
            return std::nullopt;   // a digit of another script: kept as text
        }
    }
    // All zeros count as no number, as numero() also has it. Zero itself is never returned, which
    // leaves it free to mark an unused entry in the NossosNumeros table.
    return v == 0 ? -1 : v;
}

// Digits without leading zeros: "0000000105" and "105" are the same number.
QString numero(const QString& texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    while (d.size() > 1 && d.startsWith(u'0'))
        d.remove(0, 1);
    // The loop above leaves one digit standing, so "000" arrives here as "0" and is turned into
    // the empty text that means no number.
    return d == QLatin1String("0") ? QString() : d;
}

} // namespace

namespace {

// Where a number starts its search in a flat table: numbers made in sequence (documents, titles, customers) come in
// about their order, and near numbers in near entries keep the table's reads in the processor's cache.
size_t vizinho(qint64 numero)
{
    // Numbers below 65536 come out unchanged, so 100 and 101 start side by side; larger ones have
    // their high bits mixed into the low ones. The result is not limited to the table: callers
    // mask it with the table size minus one, which must therefore be a power of two.
    const quint64 v = quint64(numero);
    return size_t(v ^ (v >> 16) ^ (v >> 32));
}

} // namespace

// Finds the document's entry or claims a free one, stepping forward from its start slot until
// either turns up. The document must be above zero, since zero marks a free entry. The reference
// holds only until the next call, which may move the table.
ConferenciaRetorno::NossosNumeros::Numero& ConferenciaRetorno::NossosNumeros::entrada(qint64 documento)
{
    // Keeps the table at most half full, so the search below always meets a free entry and ends.
    // With 512 of 1024 entries used, the next call doubles the table to 2048, even when its
    // document is already there. The first call finds an empty vector and makes the 1024.
    if ((m_usados + 1) * 2 > m_numeros.size()) {
        std::vector<Numero> antiga(std::max<size_t>(1024, m_numeros.size() * 2));
        antiga.swap(m_numeros);
        m_usados = 0;
        // Each old entry is placed again through this same function, because its slot depends on
        // the table size. These inner calls cannot grow the table again, as it now has twice the
        // room, and they count m_usados up from zero.
        for (const Numero& n : antiga)
            if (n.documento != 0)
                entrada(n.documento) = n;
    }
    const size_t mascara = m_numeros.size() - 1;
    for (size_t k = vizinho(documento) & mascara;; k = (k + 1) & mascara) {
        Numero& n = m_numeros[k];
        if (n.documento == documento)
            return n;
        if (n.documento == 0) {
            n.documento = documento;
            ++m_usados;
            return n;
        }
    }
}

// The search of entrada without the claiming. The first free entry proves the document absent,
// which holds because entries are never removed one by one.
const ConferenciaRetorno::NossosNumeros::Numero* ConferenciaRetorno::NossosNumeros::acha(qint64 documento) const
{
    // An empty vector would give a mask of all ones and an index outside the table.
    if (m_numeros.empty())
        return nullptr;
    const size_t mascara = m_numeros.size() - 1;
    for (size_t k = vizinho(documento) & mascara;; k = (k + 1) & mascara) {
        const Numero& n = m_numeros[k];
        if (n.documento == documento)
            return &n;
        if (n.documento == 0)
            return nullptr;
    }
}

// Keeps the numbers in one of two forms: the flat table while they are all short, or m_textos once
// one is not. A non-empty m_textos is itself the sign of the second form, which valor() also goes
// by.
void ConferenciaRetorno::NossosNumeros::insere(const QString& documento, const QString& nossoNumero)
{
    const auto chave = numeroCurto(documento);
    const auto valor = numeroCurto(nossoNumero);
    if (chave && *chave < 0)
        return;   // no document number
    if (chave && valor && m_textos.isEmpty()) {
        // a document's first number stays (a number read is never 0: a new entry is)
        Numero& n = entrada(*chave);
        // A document first read without a nosso número holds -1 here, not 0, so a later line for
        // the same document does not fill it in either.
        if (n.nossoNumero == 0)
            n.nossoNumero = *valor;
        return;
    }
    // a number too long for the short form: every entry as text from here on
    if (m_textos.isEmpty())
        for (const Numero& n : m_numeros)
            if (n.documento != 0)
                m_textos.insert(QString::number(n.documento), n.nossoNumero < 0 ? QString() : QString::number(n.nossoNumero));
    // The table has been carried over to m_textos and is emptied, so that the two forms never hold
    // entries side by side.
    m_numeros.clear();
    m_usados = 0;
    // The text form follows the same rules: leading zeros dropped, a document without a number
    // ignored, and the first number read for a document kept.
    const QString chaveTexto = numero(documento);
    if (!chaveTexto.isEmpty() && !m_textos.contains(chaveTexto))
        m_textos.insert(chaveTexto, numero(nossoNumero));
}

// No value means the file does not name the document; an empty text means it names it without a
// nosso número. confere refuses both.
std::optional<QString> ConferenciaRetorno::NossosNumeros::valor(const QString& documento) const
{
    if (m_textos.isEmpty()) {
        const auto chave = numeroCurto(documento);
        // A document without digits gives -1 and is not searched for, and one too long for the
        // short form cannot be in the table, so both end as not found.
        const Numero* n = chave && *chave > 0 ? acha(*chave) : nullptr;
        if (!n)
            return std::nullopt;
        return n->nossoNumero < 0 ? QString() : QString::number(n->nossoNumero);
    }
    const auto i = m_textos.constFind(numero(documento));
    return i == m_textos.cend() ? std::nullopt : std::optional<QString>(*i);
}

// Tells whether the file's nosso número for this document is the one kept on the title. The file
// must give a number: a blank is a mismatch and not a wildcard. Without `formas` the two are
// compared by their digits alone, so "0014" and "14" agree.
bool ConferenciaRetorno::confere(const QString& numeroDocumento, const QString& nossoNumeroTitulo) const
{
    const std::optional<QString> lido = nossoNumero.valor(numeroDocumento);
    if (!lido || lido->isEmpty())
        return false;
    const QStringList aceitas = formas ? formas(nossoNumeroTitulo) : QStringList {numero(nossoNumeroTitulo)};
    return aceitas.contains(*lido);
}

ConferenciaRetorno confereRetorno(boleto::TZUDaBoleto& boleto, int idBanco, const QByteArray& conteudo)
{
    // QBuffer wants a byte array it could write to, hence the non-const copy. It shares its data
    // with `conteudo`, so the bytes themselves are not duplicated.
    QByteArray copia = conteudo;
    QBuffer origem(&copia);
    origem.open(QIODevice::ReadOnly);
    return confereRetorno(boleto, idBanco, origem);
}

ConferenciaRetorno confereRetorno(boleto::TZUDaBoleto& boleto, int idBanco, const ArquivoRetorno& arquivo)
{
    // A copy that cannot be opened throws EZUDaBoleto from here to the caller; only errors met
    // while reading the titles end up in `erro`.
    const std::unique_ptr<QIODevice> origem = arquivo.abre();
    return confereRetorno(boleto, idBanco, *origem);
}

ConferenciaRetorno confereRetorno(boleto::TZUDaBoleto& boleto, int idBanco, QIODevice& origem)
{
    ConferenciaRetorno c;
    c.id_banco = idBanco;
    // The file must name the account's own beneficiary, not replace it. Read a batch of titles at a time
    // through the account's layout: only each document's nosso número is kept.
    const bool leCedente = boleto.LeCedenteRetorno;
    boleto.LeCedenteRetorno = false;
    QString carteira;
    bool primeiro = true;
    try {
        // The function runs once per batch, with ListadeBoletos holding that batch's titles, so
        // whatever is needed later has to be taken out here.
        boleto.LerRetornoEmLotes(origem, [&] {
            const boleto::TListadeBoletos& lista = boleto.ListadeBoletos();
            // The carteira comes from the file's first title and serves later to write every
            // stored number in the bank's layout.
            if (primeiro && lista.Count() > 0) {
                carteira = lista.Objects(0).Carteira;
                primeiro = false;
            }
            for (int i = 0; i < lista.Count(); ++i) {
                const boleto::TZUDaTitulo& t = lista.Objects(i);
                // The number is filed under both names the title goes by, so confere finds it
                // whichever of them the listed line carries. When both are equal one entry is
                // enough.
                c.nossoNumero.insere(t.NumeroDocumento, t.NossoNumero);
                if (t.SeuNumero != t.NumeroDocumento)
                    c.nossoNumero.insere(t.SeuNumero, t.NossoNumero);
            }
        });
    } catch (const boleto::EZUDaBoleto& e) {
        // A file the layout refuses leaves the numbers read so far in place but no `formas`.
        // processaRetorno looks at `erro` first and stops there.
        c.erro = e.message();
    }
    // Put back after a good reading and after a refused one, since the component belongs to the
    // caller.
    boleto.LeCedenteRetorno = leCedente;
    if (!c.erro.isEmpty())
        return c;
    boleto::TZUDaBoleto* componente = &boleto;
    // Gives the forms in which a stored number may appear in the file: its own digits, and the
    // digits of the field as the account's layout writes it. The function keeps a bare pointer to
    // the component, so `boleto` must outlive the returned ConferenciaRetorno and every copy of
    // it.
    c.formas = [componente, carteira](const QString& guardado) {
        QStringList formas {numero(guardado)};
        try {
            boleto::TZUDaTitulo t(componente);
            t.setCarteira(carteira);
            t.setNossoNumero(guardado);
            formas << numero(componente->Banco().BancoClass().MontarCampoNossoNumero(t));
        } catch (const boleto::EZUDaBoleto&) {
            // a number the layout cannot write is only compared as kept
        }
        return formas;
    };
    return c;
}

// The settlements ("06") of 0,00 on known titles, for the user to confirm; processaRetorno leaves
// them unapplied unless liquidaValorZero is set. An unreadable amount is also held as a default
// Decimal, so valorInvalido has to be tested to tell the two apart.
QStringList liquidacoesSemValor(const ArquivoRetorno& arquivo)
{
    QStringList documentos;
    for (const LinhaRetorno& l : arquivo.linhas)
        if (l.id_contas_receber && l.ocorrencia == QLatin1String("06") && !l.valorInvalido && l.valor.isZero())
            documentos << l.documento;
    return documentos;
}

namespace {

// A settlement below what the title asks (above 0,00, which is asked apart).
bool abaixoDoValor(const LinhaRetorno& l, const std::optional<Decimal>& valor)
{
    // 99.90 paid on a title of 100.00 is below; 100.00 on 100.00 is not. A title with no value has
    // nothing to compare with and never counts as below.
    return l.ocorrencia == QLatin1String("06") && !l.valorInvalido && l.valor.sign() > 0 && valor && l.valor < *valor;
}

// The same test against a row read from contas_receber, whose value arrives as text; one that does
// not parse counts as no value.
bool abaixoDoValor(const LinhaRetorno& l, const detalhe::Linha& titulo)
{
    return abaixoDoValor(l, Decimal::tryParse(titulo.value(QStringLiteral("valor"))));
}

} // namespace

namespace {

// Titles are looked up many in one statement, its rows fetched a part at a time so what is held stays small.
constexpr int kIdsPorConsulta = 100000;
// Also the mark of the last fetch: buscaTitulos stops at the first part with fewer rows than this.
constexpr int kLinhasPorBusca = 20000;

// The ids as a PostgreSQL array literal, bound as a parameter.
QString listaDeIds(const QList<int>& ids, qsizetype inicio, qsizetype fim)
{
    // An int takes at most eleven characters, as in -2147483648, and its comma makes twelve; the
    // two extra bytes are the braces. Ids 104 and 105 give {104,105}.
    QByteArray t;
    t.reserve((fim - inicio) * 12 + 2);
    t += '{';
    char numero[16];
    for (qsizetype i = inicio; i < fim; ++i) {
        if (i > inicio)
            t += ',';
        const auto ate = std::to_chars(numero, numero + sizeof numero, ids[i]).ptr;
        t.append(numero, ate - numero);
    }
    t += '}';
    return QString::fromLatin1(t);
}

// The titles of these ids (`de` names contas_receber as cr, and what it joins), each row handed to `linha`.
using LinhaDeTitulo = std::function<void(const platform::db::PgResult& r, int linha)>;
// `linha` runs on the worker thread, one row at a time, so what it writes must not be touched by
// the caller until this function returns. Rows come in no set order, and an id without a title
// gives no row.
void buscaTitulos(Connection& conexao, const QString& colunas, const QString& de, const QList<int>& ids, const LinhaDeTitulo& linha)
{
    if (ids.isEmpty())
        return;
    // Each part's rows are taken in on a thread of their own while the next part is fetched.
    platform::BoundedHandoff<platform::db::PgResult> partes(2, [&linha](platform::db::PgResult& r) {
        for (int i = 0; i < r.rows(); ++i)
            linha(r, i);
    });
    // 250,000 ids take three rounds: two of 100,000 and one of 50,000.
    for (qsizetype inicio = 0; inicio < ids.size(); inicio += kIdsPorConsulta) {
        // A cursor declared without hold lives only inside a transaction, so each round's declare,
        // fetches and close stand within this unit.
        platform::db::Savepoint unidade(conexao);
        conexao.execSql(QStringLiteral("declare titulos_retorno no scroll cursor for select ") + colunas + QStringLiteral(" from ")
                            + de + QStringLiteral(" where cr.id_contas_receber = any(cast(:ids as integer[]))"),
                        parametros({{"ids", listaDeIds(ids, inicio, std::min(ids.size(), inicio + kIdsPorConsulta))}}));
        for (;;) {
            // Never repeated, because a fetch moves the cursor: a second try would begin after the
            // rows the first one took.
            platform::db::PgResult t = conexao.exec(
                QStringLiteral("fetch forward %1 from titulos_retorno").arg(kLinhasPorBusca), {}, platform::db::Repeat::Never);
            // Taken before the rows are moved away. When the rows are an exact multiple of the
            // fetch size, one more fetch returns none and ends the loop.
            const bool ultima = t.rows() < kLinhasPorBusca;
            partes.push(std::move(t));
            if (ultima)
                break;
        }
        conexao.execSql(QStringLiteral("close titulos_retorno"));
        unidade.commit();
    }
    // Waits until the worker has handed over the last rows, so callers can use the results as soon
    // as this function returns.
    partes.close();
}

// Lines that name the same title, chained from the first: where each id's lines are. A flat table by id, since a
// file of many titles looks each up once per line and once per row found.
class LinhasPorTitulo {
public:
    // The size is a power of two, as the mask needs, and at least twice the lines expected: for
    // 100 lines it goes from 16 up to 256. A low estimate does no harm, since insere grows the
    // table.
    explicit LinhasPorTitulo(qsizetype quantas)
    {
        qsizetype n = 16;
        while (n < quantas * 2)
            n *= 2;
        m_tabela.resize(size_t(n));
        m_mascara = size_t(n - 1);
        m_seguinte.reserve(quantas);
    }
    // Lines are known by the order of these calls: the first is 0, the next 1. Callers keep a list
    // of their own in step with it, and the number `cada` hands back is an index into that list.
    void insere(int id)
    {
        const qsizetype i = m_seguinte.size();
        m_seguinte << -1;
        // Growth comes before procura, because moving the table would leave the reference `e`
        // pointing at the old one.
        if (m_ids.size() * 2 >= qsizetype(m_tabela.size()))
            cresce();
        Entrada& e = procura(id);
        // A free entry is told by primeira and not by the id, so any id can be stored, 0 included.
        if (e.primeira < 0) {
            e = {id, i, i};
            m_ids << id;
        } else {
            // Links the line after the last one of its id, which keeps file order. For ids 7, 9, 7
            // the entry of 7 has primeira 0 and ultima 2, and m_seguinte holds 2, -1, -1.
            m_seguinte[e.ultima] = i;
            e.ultima = i;
        }
    }
    // Each line (in insertion order) of this id.
    template <typename F>
    void cada(int id, F f) const
    {
        // procura changes nothing; it merely returns a reference that could be written through,
        // hence the cast. An id never inserted lands on a free entry with primeira at -1, and the
        // loop does not run.
        for (qsizetype i = const_cast<LinhasPorTitulo*>(this)->procura(id).primeira; i >= 0; i = m_seguinte[i])
            f(i);
    }
    [[nodiscard]] const QList<int>& ids() const { return m_ids; }  // each once

private:
    struct Entrada {
        int id = 0;
        qsizetype primeira = -1, ultima = -1;
    };
    // Returns the id's entry or the free one where it belongs; the caller tells them apart by
    // primeira. The loop ends because insere keeps part of the table free.
    Entrada& procura(int id)
    {
        for (size_t k = vizinho(id) & m_mascara;; k = (k + 1) & m_mascara)
            if (m_tabela[k].primeira < 0 || m_tabela[k].id == id)
                return m_tabela[k];
    }
    // The line chains are indexes into m_seguinte and not into the table, so only the entries have
    // to be placed again.
    void cresce()
    {
        std::vector<Entrada> antiga(m_tabela.size() * 2);
        antiga.swap(m_tabela);
        m_mascara = m_tabela.size() - 1;
        for (const Entrada& e : antiga)
            if (e.primeira >= 0)
                procura(e.id) = e;
    }

    std::vector<Entrada> m_tabela;
    size_t m_mascara = 0;
    // For each line, the next one with the same id, or -1 at the end of the chain.
    QList<qsizetype> m_seguinte;
    // In order of first appearance; this is the list given to buscaTitulos, so a title named on
    // several lines is asked for once.
    QList<int> m_ids;
};

} // namespace

// Names the settlements paid below their title's value, with both amounts, for the user to confirm
// before processaRetorno is called with liquidaValorMenor. This is a preview: processaRetorno
// compares again with the value it reads under lock.
QStringList liquidacoesAbaixoDoValor(Connection& conexao, const ArquivoRetorno& arquivo)
{
    // The settlements' titles as listed; those listed without their value in one look-up, each line then asked
    // about in the file's order.
    QList<qsizetype> linhas, posicoes;   // the lines looked up, and where their asks go
    // Holds one place for each settlement of a known title, empty when there is nothing to ask.
    // The places keep file order even though looked-up rows arrive in another.
    QList<QString> perguntas;
    for (qsizetype i = 0; i < arquivo.linhas.size(); ++i) {
        const LinhaRetorno& l = arquivo.linhas[i];
        if (!l.id_contas_receber || l.ocorrencia != QLatin1String("06"))
            continue;
        // listaLinhas already stores the value for the settlements whose title it finds, so just
        // the lines listed without it need a query.
        if (!l.valorTituloLido) {
            linhas << i;
            posicoes << perguntas.size();
            perguntas.emplaceBack();
        } else if (abaixoDoValor(l, l.valorTitulo)) {
            // abaixoDoValor is true only when the title has a value, which is what allows
            // valorTitulo to be dereferenced here.
            perguntas << QStringLiteral("%1 (%2 de %3)")
                             .arg(l.documento.trimmed(), l.valor.format(u"#,##0.00"), l.valorTitulo->format(u"#,##0.00"));
        } else {
            perguntas.emplaceBack();
        }
    }
    // Filled in the order of `linhas`, so the k handed back below is an index into both `linhas`
    // and `posicoes`.
    LinhasPorTitulo porTitulo(linhas.size());
    for (const qsizetype i : linhas)
        porTitulo.insere(arquivo.linhas[i].id_contas_receber);
    buscaTitulos(conexao, QStringLiteral("cr.id_contas_receber, cr.titulo, cr.valor"), QStringLiteral("contas_receber as cr"),
                 porTitulo.ids(), [&](const platform::db::PgResult& r, int linha) {
                     const std::optional<Decimal> valor = platform::db::decimalCell(r, linha, 2);
                     porTitulo.cada(int(platform::db::integerCell(r, linha, 0).value_or(0)), [&](qsizetype k) {
                         const LinhaRetorno& l = arquivo.linhas[linhas[k]];
                         if (abaixoDoValor(l, valor))
                             perguntas[posicoes[k]] = QStringLiteral("%1 (%2 de %3)")
                                                .arg(r.text(linha, 1).trimmed(), l.valor.format(u"#,##0.00"), valor->format(u"#,##0.00"));
                     });
                 });
    // Drops the places left empty, so that just the real questions remain.
    QStringList r;
    for (const QString& p : perguntas)
        if (!p.isEmpty())
            r << p;
    return r;
}

// Opens a new reader at the start of the file on each call, from the private copy when there is
// one and otherwise from the bytes in memory. The caller owns the device.
std::unique_ptr<QIODevice> ArquivoRetorno::abre() const
{
    std::unique_ptr<QIODevice> d;
    if (copia) {
        // Opened by name through a QFile of its own, so readers do not share a position. The
        // temporary file is deleted when the last ArquivoRetorno holding `copia` goes.
        d = std::make_unique<QFile>(copia->fileName());
    } else {
        auto b = std::make_unique<QBuffer>();
        b->setData(conteudo);
        d = std::move(b);
    }
    if (!d->open(QIODevice::ReadOnly))
        throw boleto::EZUDaBoleto(QStringLiteral("A cópia do arquivo de retorno não pôde ser lida: ") + d->errorString());
    return d;
}

// Brings the whole file into memory; processaRetorno uses it to store the file in its log row.
QByteArray ArquivoRetorno::bytes() const
{
    return copia ? abre()->readAll() : conteudo;
}

namespace {

// The file read once, a block at a time: its SHA-256 taken on the way, and its bytes kept aside in a private copy
// so that what is processed later is what was listed (in memory, as a whole, only when no copy can be made).
// The hash and the copy are made on a thread of their own while the lines are read, a few blocks behind them.
class FonteRetorno final : public QIODevice {
public:
    // `origem` is held by reference and must outlive this object. `guarda` asks for the private
    // copy; without it the bytes are only hashed and passed on.
    FonteRetorno(QIODevice& origem, bool guarda)
        : m_origem(origem), m_hash(EVP_MD_CTX_new(), &EVP_MD_CTX_free),
          m_blocos(kBlocosNaFila, [this](std::vector<char>& bloco) { guardaBloco(bloco); })
    {
        // The worker exists by now but has no block to work on until readData runs, so the hash
        // and the copy can be set up here without a lock.
        EVP_DigestInit_ex(m_hash.get(), EVP_sha256(), nullptr);
        if (guarda) {
            m_copia = std::make_shared<QTemporaryFile>();
            if (!m_copia->open())
                m_copia.reset();
            m_memoria = !m_copia;
        }
        open(QIODevice::ReadOnly);
    }
    FonteRetorno(const FonteRetorno&) = delete;
    FonteRetorno& operator=(const FonteRetorno&) = delete;

    // The rest of the file, for its hash and its copy; waits for the blocks read to be hashed and copied.
    void termina()
    {
        // Reads on to the end even when the listing stopped early, so the hash covers the whole
        // file. It has to run before hash() and copia(), which use what the worker writes.
        std::vector<char> bloco(64 * 1024);
        while (read(bloco.data(), qint64(bloco.size())) > 0) {
        }
        m_blocos.close();
    }
    [[nodiscard]] QString hash()
    {
        // The digest can be finished only once, so this is called a single time. It gives 64
        // lowercase hexadecimal digits, the form kept in hash_arquivo.
        unsigned char d[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        EVP_DigestFinal_ex(m_hash.get(), d, &n);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(d), int(n)).toHex());
    }
    // The copy, written whole and closed; throws when it could not be.
    [[nodiscard]] std::shared_ptr<QTemporaryFile> copia()
    {
        // The flush brings out write errors still hidden in the file's buffer. The result is null
        // when no copy was asked for or none could be created; leDe then looks to bytes().
        if (m_copia && (m_falhou || !m_copia->flush()))
            throw boleto::EZUDaBoleto(QStringLiteral("Não foi possível guardar uma cópia do arquivo de retorno: ")
                                      + m_copia->errorString());
        // Closing keeps the file on disk under its name, where ArquivoRetorno::abre opens it
        // again.
        if (m_copia)
            m_copia->close();
        return m_copia;
    }
    // Filled only when a copy was wanted and the temporary file could not be opened.
    [[nodiscard]] const QByteArray& bytes() const { return m_bytes; }

    [[nodiscard]] bool isSequential() const override { return true; }

protected:
    // Qt calls this for bytes it does not yet hold in its own buffer, so the header that leDe
    // peeks at is hashed and copied once, not twice.
    qint64 readData(char* data, qint64 maximo) override
    {
        const qint64 n = m_origem.read(data, maximo);
        if (n <= 0)
            return n;
        if (m_memoria)
            m_bytes.append(data, n);
        // The block gets its own bytes, because `data` belongs to the reader and may be
        // overwritten before the worker reaches it.
        m_blocos.push(std::vector<char>(data, data + n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Blocks read and not yet hashed and copied: a few, so what is held stays small.
    static constexpr std::size_t kBlocosNaFila = 8;

    void guardaBloco(const std::vector<char>& bloco)
    {
        EVP_DigestUpdate(m_hash.get(), bloco.data(), bloco.size());
        // After the first short write nothing more goes to the copy, but hashing goes on. The
        // failure is kept in m_falhou and raised later by copia() on the calling thread.
        if (m_copia && !m_falhou && m_copia->write(bloco.data(), qint64(bloco.size())) != qint64(bloco.size()))
            m_falhou = true;
    }

    QIODevice& m_origem;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> m_hash;
    std::shared_ptr<QTemporaryFile> m_copia;
    bool m_falhou = false;
    bool m_memoria = false;
    QByteArray m_bytes;
    platform::BoundedHandoff<std::vector<char>> m_blocos;   // last: its worker uses what is above
};

// The document's number as a title id, as QString::toInt reads it; most are up to nine plain digits, read here.
int idDoDocumento(const QString& documento, bool& ok)
{
    // Nine digits reach at most 999,999,999, which fits an int, so this path cannot overflow.
    if (!documento.isEmpty() && documento.size() <= 9) {
        int v = 0;
        qsizetype i = 0;
        // The subtraction is unsigned, so a character below '0' wraps round to a huge number and
        // the one test against 9 turns away both sides.
        for (unsigned d; i < documento.size() && (d = unsigned(documento[i].unicode()) - u'0') <= 9; ++i)
            v = v * 10 + int(d);
        if (i == documento.size()) {
            ok = true;
            return v;
        }
    }
    // Takes the full ten-character field too: "0000000105" gives 105, while "9999999999" is beyond
    // an int and sets ok to false, so that no title is looked up.
    return documento.toInt(&ok);
}

// A code of up to two characters as one number, for the texts kept per code.
quint32 chaveCodigo(QStringView codigo)
{
    // The first character goes in the upper half, the second in the lower and the length in the
    // top two bits: "06" gives 0x80300036 and "6" gives 0x40360000. Longer texts would all share
    // one key, so this serves only fields of two columns.
    return codigo.size() > 2 ? 0xFFFFFFFFu
                             : (codigo.size() > 0 ? quint32(codigo[0].unicode()) << 16 : 0u)
                                   | (codigo.size() > 1 ? codigo[1].unicode() : 0u) | (quint32(codigo.size()) << 30);
}

// Each customer's name made once and shared by the lines of its titles: a flat table by id, looked up once per row
// found.
class NomesPorCliente {
public:
    // The size must stay a power of two for the mask in procura; cresce keeps it so by doubling.
    NomesPorCliente() : m_tabela(1024) {}
    // The name of this customer, from the row's column the first time it is seen.
    const QString& nome(int cliente, const platform::db::PgResult& r, int linha, int coluna)
    {
        if (m_usadas * 2 >= m_tabela.size())
            cresce();
        Entrada& e = procura(cliente);
        if (!e.usada) {
            // Only the first row of a customer makes the text; later lines hold the same QString
            // data. The returned reference is good until the next call, which may move the table,
            // so listaLinhas copies it at once.
            e = {cliente, true, r.text(linha, coluna)};
            ++m_usadas;
        }
        return e.nome;
    }

private:
    struct Entrada {
        int cliente = 0;
        bool usada = false;
        QString nome;
    };
    // Free entries are told by `usada`, so an id of 0 is as good as any other. The table is kept
    // at most about half full, which ends the search.
    Entrada& procura(int cliente)
    {
        const size_t mascara = m_tabela.size() - 1;
        for (size_t k = vizinho(cliente) & mascara;; k = (k + 1) & mascara)
            if (!m_tabela[k].usada || m_tabela[k].cliente == cliente)
                return m_tabela[k];
    }
    void cresce()
    {
        std::vector<Entrada> antiga(m_tabela.size() * 2);
        antiga.swap(m_tabela);
        for (Entrada& e : antiga)
            if (e.usada)
                procura(e.cliente) = std::move(e);
    }

    std::vector<Entrada> m_tabela;
    size_t m_usadas = 0;
};

// The list's lines from the device, then their titles looked up; a line that cannot be read (one longer by data)
// leaves no line listed and says why.
void listaLinhas(Connection& conexao, QIODevice& origem, qint64 tamanho, ArquivoRetorno& a)
{
    // A record is 400 columns plus two line-end characters, so 4,020,000 bytes reserve room for
    // 10,001 lines. A size of 0 stands for unknown, and the list then grows as it goes.
    if (tamanho > 0)
        a.linhas.reserve(qsizetype(tamanho / 402) + 1);
    // What many lines share is made once: each code's text, each customer's name.
    struct Ocorrencia {
        QString codigo, retorno;
    };
    QHash<quint32, Ocorrencia> ocorrencias;
    QHash<quint32, QString> rejeicoes;
    // Kept in step with porTitulo: each line is added to both at the same point, so the k-th
    // insertion there is pendentes[k] here.
    QList<qsizetype> pendentes;   // lines whose title is looked up
    LinhasPorTitulo porTitulo(a.linhas.capacity());

    boleto::LinhasRetorno registros(origem, 400);
    while (registros.proxima()) {
        const QString& l = registros.texto();
        if (l.startsWith(QLatin1String("02RETORNO01COBRANCA")))
            continue;
        // The occurrence code is in columns 109 and 110. A line without one is not listed.
        const QStringView codigo = coluna(l, 109, 2).trimmed();
        if (codigo.isEmpty())
            continue;
        LinhaRetorno& r = a.linhas.emplaceBack();
        auto o = ocorrencias.constFind(chaveCodigo(codigo));
        if (o == ocorrencias.cend()) {
            const QString c = codigo.toString();
            o = ocorrencias.insert(chaveCodigo(codigo), {c, TDMFinanceiro::descricao_ocorrencia_retorno(c)});
        }
        r.ocorrencia = o->codigo;
        r.retorno = o->retorno;
        // Columns 117 to 126. numeroDocumento stays as the file has it, because confere looks it
        // up later, while `documento` is what is shown and becomes the title's own number once
        // that is found.
        r.numeroDocumento = coluna(l, 117, 10).trimmed().toString();
        r.documento = r.numeroDocumento;
        // Columns 383 and 384 hold the rejection code; they are read for every outcome except an
        // accepted entry, whose `motivo` stays empty.
        if (r.retorno != QLatin1String("Entrada aceita")) {
            const QStringView rejeicao = coluna(l, 383, 2).trimmed();
            auto m = rejeicoes.constFind(chaveCodigo(rejeicao));
            if (m == rejeicoes.cend())
                m = rejeicoes.insert(chaveCodigo(rejeicao), TDMFinanceiro::descricao_rejeicao_retorno(rejeicao.toString()));
            r.motivo = *m;
        }
        bool numero = false;
        const int id = idDoDocumento(r.numeroDocumento, numero);
        // Blanks, ten zeros and texts that are no number cannot name a title. Such lines stay in
        // the list with id_contas_receber at 0 and are reported by processaRetorno as not found.
        if (!r.numeroDocumento.isEmpty() && r.numeroDocumento != QLatin1String("0000000000") && numero) {
            // the line's value and date, kept for when its title is found
            const std::optional<Decimal> valor = valorRetorno(l);
            r.valor = valor.value_or(Decimal());
            r.valorInvalido = !valor;
            r.data_pagamento = dataRetorno(coluna(l, 111, 6));
            pendentes << a.linhas.size() - 1;
            porTitulo.insere(id);
        }
    }

    NomesPorCliente nomes;
    // From here until buscaTitulos returns, the worker thread alone writes to a.linhas and
    // `nomes`. The left join keeps titles whose customer is missing, which would otherwise look
    // like titles not found.
    buscaTitulos(conexao,
                 QStringLiteral("cr.id_contas_receber, cr.titulo, cr.data_vencimento, cr.data_emissao, c.nome, cr.id_cliente, cr.valor"),
                 QStringLiteral("contas_receber as cr left join clientes as c on c.id_cliente=cr.id_cliente"), porTitulo.ids(),
                 [&](const platform::db::PgResult& t, int linha) {
                     const int id = int(platform::db::integerCell(t, linha, 0).value_or(0));
                     const QString titulo = t.text(linha, 1);
                     const QDate vencimento = platform::db::dateCell(t, linha, 2);
                     const QDate emissao = platform::db::dateCell(t, linha, 3);
                     const std::optional<qint64> cliente = platform::db::integerCell(t, linha, 5);
                     const QString nome = cliente ? nomes.nome(int(*cliente), t, linha, 4) : t.text(linha, 4);
                     // the value only for settlements, which are asked about when below it
                     std::optional<std::optional<Decimal>> valor;
                     // One title may be named by several lines, for example an accepted entry and
                     // a settlement, and each of them receives the row's data.
                     porTitulo.cada(id, [&](qsizetype k) {
                         LinhaRetorno& l = a.linhas[pendentes[k]];
                         l.id_contas_receber = id;
                         l.cliente = nome;
                         l.documento = titulo;
                         l.vencimento = vencimento;
                         l.emissao = emissao;
                         if (l.ocorrencia == QLatin1String("06")) {
                             // The outer optional tells whether the cell has been read, the inner
                             // one whether it held a value. It is thus parsed once per row, and
                             // not at all for titles without a settlement.
                             if (!valor)
                                 valor = platform::db::decimalCell(t, linha, 6);
                             l.valorTituloLido = true;
                             l.valorTitulo = *valor;
                         }
                         // Only a settlement takes the line's value: there a value that is no number refuses the line.
                         if (l.valorInvalido && l.ocorrencia == QLatin1String("06"))
                             l.motivo = kRetornoValorInvalido;
                     });
                 });
    // No such title: the line's own value and date are not shown.
    for (const qsizetype i : pendentes) {
        // An id still at 0 means that no row came back for the line.
        LinhaRetorno& l = a.linhas[i];
        if (l.id_contas_receber)
            continue;
        l.valor = Decimal();
        l.valorInvalido = false;
        l.data_pagamento = QDate();
    }
}

// Lists the file and leaves in the result all that later steps need: lines, hash, and the copy or
// bytes. A file refused with `erro` still gets its hash, but has no lines.
ArquivoRetorno leDe(Connection& conexao, const QString& nome, QIODevice& origem, bool guarda)
{
    ArquivoRetorno a;
    a.nome = nome;
    // What is left to read, taken before the first line is peeked (which reads ahead of it).
    const qint64 tamanho = origem.isSequential() ? 0 : origem.size() - origem.pos();
    FonteRetorno fonte(origem, guarda);
    // Peeking leaves the bytes to be read again by listaLinhas. 1024 bytes are enough to judge the
    // first line, and a file with no '\n' among them is judged on all of them.
    QByteArray primeira = fonte.peek(1024);
    primeira = primeira.left(primeira.indexOf('\n') < 0 ? primeira.size() : primeira.indexOf('\n'));
    if (layout240(QString::fromLatin1(primeira))) {
        a.erro = kRetorno240;
    } else {
        try {
            listaLinhas(conexao, fonte, tamanho, a);
        } catch (const boleto::EZUDaBoleto& e) {
            // a line longer by data: nothing of the file is listed
            a.linhas.clear();
            a.erro = e.message();
        }
    }
    // Must come before hash() and copia(): it reads what the listing left over and waits for the
    // worker.
    fonte.termina();
    a.hash = fonte.hash();
    try {
        // Without a whole copy the lines are dropped too, since processing could no longer be done
        // on the same bytes that were listed.
        a.copia = fonte.copia();
    } catch (const boleto::EZUDaBoleto& e) {
        a.linhas.clear();
        a.erro = e.message();
    }
    // No copy could be created, so the bytes gathered during the reading take its place.
    if (guarda && !a.copia)
        a.conteudo = fonte.bytes();
    return a;
}

} // namespace

ArquivoRetorno leRetorno(Connection& conexao, const QString& nome, QIODevice& origem)
{
    return leDe(conexao, nome, origem, true);
}

// The caller already has the bytes, so no temporary file is made and `conteudo` itself is kept.
ArquivoRetorno leRetorno(Connection& conexao, const QString& nome, const QByteArray& conteudo)
{
    QByteArray copia = conteudo;
    QBuffer origem(&copia);
    origem.open(QIODevice::ReadOnly);
    ArquivoRetorno a = leDe(conexao, nome, origem, false);
    a.conteudo = conteudo;
    return a;
}

// Lists the kept file again, with its titles looked up anew, so changes made to them since the
// last listing show. The result shares the same copy and bytes and does not read the original
// file.
ArquivoRetorno leRetorno(Connection& conexao, const ArquivoRetorno& arquivo)
{
    const std::unique_ptr<QIODevice> origem = arquivo.abre();
    ArquivoRetorno a = leDe(conexao, arquivo.nome, *origem, false);
    a.conteudo = arquivo.conteudo;
    a.copia = arquivo.copia;
    return a;
}

// The cash registers opened on that day and not yet closed, in order of number. The opening time
// is cut to hours and minutes: "08:30:00" gives "08:30".
QList<CaixaAberto> caixasAbertos(Connection& conexao, const QDate& data)
{
    QList<CaixaAberto> r;
    for (const Linha& l : linhas(conexao,
                                 QStringLiteral("select num_caixa, id_usuario, nome, data,hora_abertura from caixa"
                                                " left join usuarios as u on u.idusuario=caixa.id_usuario"
                                                " where hora_abertura is not null and hora_fechamento is null"
                                                " and data= :data order by num_caixa"),
                                 parametros({{"data", data}})))
        r << CaixaAberto{l.value(QStringLiteral("num_caixa")).toInt(), l.value(QStringLiteral("id_usuario")).toInt(),
                         l.value(QStringLiteral("nome")), l.value(QStringLiteral("hora_abertura")).left(5)};
    return r;
}

// Without a company row, or with anything but "SIM", settlements make no cash entry.
bool liquidacaoGeraCaixa(Connection& conexao)
{
    const Linha e = linha(conexao, QStringLiteral("select liquidacao_gera_caixa from empresa limit 1")).value_or(Linha());
    return e.value(QStringLiteral("liquidacao_gera_caixa")) == QLatin1String("SIM");
}

// A quick answer for the user. The one that counts is given by the insert in processaRetorno,
// since another station may log the file in between.
bool retornoJaProcessado(Connection& conexao, const QString& hash)
{
    return linha(conexao, QStringLiteral("select 1 from boletos_log where hash_arquivo= :hash"),
                 parametros({{"hash", hash}}))
        .has_value();
}

// Applies the listed lines in one transaction. The refusals that concern the whole file come first
// and write nothing; after that each line stands alone, and one that fails a check or a statement
// is reported while the others go on.
ResultadoRetorno processaRetorno(Connection& conexao, const ArquivoRetorno& arquivo, const ConferenciaRetorno& conferencia,
                                 const OpcoesRetorno& opcoes)
{
    ResultadoRetorno res;
    if (!arquivo.erro.isEmpty()) {
        res.situacao = SituacaoRetorno::OutraConta;
        res.mensagem = arquivo.erro;
        return res;
    }
    if (!conferencia.erro.isEmpty()) {
        res.situacao = SituacaoRetorno::OutraConta;
        res.mensagem = conferencia.erro;
        return res;
    }
    if (retornoJaProcessado(conexao, arquivo.hash)) {
        res.situacao = SituacaoRetorno::JaProcessado;
        return res;
    }
    const bool geraCaixa = liquidacaoGeraCaixa(conexao);
    // Checked before anything is written: when settlements go to the cash register, one must be
    // chosen. The dereference of num_caixa further down relies on this.
    if (geraCaixa && !opcoes.num_caixa) {
        res.situacao = SituacaoRetorno::CaixaFechado;
        return res;
    }
    const Linha modalidade = linha(conexao, QStringLiteral("select codigo, caixa from modalidadepag where codigo= :codigo"),
                                   parametros({{"codigo", opcoes.id_modalidade}}))
                                 .value_or(Linha());
    // A cash entry needs both the company's setting and a payment method marked for cash; an
    // unknown method gives an empty row and therefore no entry.
    const bool lancaCaixa = geraCaixa && modalidade.value(QStringLiteral("caixa")) == QLatin1String("SIM");

    platform::db::Transaction tx(conexao);
    // The log row first, so the changes can name it; its unique hash also stops a second
    // workstation processing the same file at the same time.
    const auto log = linha(conexao,
                           QStringLiteral("insert into boletos_log (data, hora, usuario, obs, status, tipo, arquivo,"
                                          " nome_arquivo, hash_arquivo) values (current_date, localtime(0), :usuario, '', '',"
                                          " 'RETORNO', :arquivo, :nome, :hash) on conflict (hash_arquivo) do nothing"
                                          " returning id_boleto_log"),
                           parametros({{"usuario", opcoes.usuario.left(40)},
                                       {"arquivo", QString::fromLatin1(arquivo.bytes())},
                                       {"nome", arquivo.nome.left(60)},
                                       {"hash", arquivo.hash}}));
    // No row back from the insert means the hash is already there: another station logged the file
    // after the check above.
    if (!log) {
        tx.rollback();
        res.situacao = SituacaoRetorno::JaProcessado;
        return res;
    }
    res.id_boleto_log = log->value(QStringLiteral("id_boleto_log")).toInt();

    for (const LinhaRetorno& l : arquivo.linhas) {
        const QString id = l.id_contas_receber ? QString::number(l.id_contas_receber) : l.numeroDocumento;
        // In PostgreSQL a failed statement blocks the whole transaction until it is rolled back to
        // a savepoint. One per line lets a bad line be undone without losing those before it, and
        // every way out of the loop body releases it or rolls back to it.
        conexao.execSql(QStringLiteral("savepoint linha_retorno"));
        try {
            // The row is locked, so the checks below and the update work on the same values even
            // if another station has the title open.
            const auto t = l.id_contas_receber
                               ? linha(conexao,
                                       QStringLiteral("select * from contas_receber where id_contas_receber= :id for update"),
                                       parametros({{"id", l.id_contas_receber}}))
                               : std::nullopt;
            if (!t) {
                res.relatorio << QStringLiteral("id_contas_receber ") + id + QStringLiteral(" não encontrado");
                conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
                continue;
            }
            const QString titulo = t->value(QStringLiteral("titulo"));
            // A line of another account, or that names another nosso número, changes nothing.
            if (t->value(QStringLiteral("id_banco")).toInt() != conferencia.id_banco
                || !conferencia.confere(l.numeroDocumento, t->value(QStringLiteral("numero_no_banco")))) {
                res.relatorio << QStringLiteral("Titulo ") + titulo
                                     + QStringLiteral(": banco ou nosso número do retorno não conferem; não alterado");
                conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
                continue;
            }
            // Comes before the occurrence code is looked at, so any line for a title already paid,
            // not just a second settlement, is reported in `pagos` and changes nothing.
            const auto pago = Decimal::tryParse(t->value(QStringLiteral("valor_pago")));
            if (pago && pago->sign() > 0) {
                if (opcoes.registraLog)
                    opcoes.registraLog(QStringLiteral("RETORNO BOLETO"),
                                       QStringLiteral("Duplicidade de pagamento no titulo ") + titulo);
                res.pagos << QStringLiteral("Titulo ") + titulo + QStringLiteral("já foi pago");
                conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
                continue;
            }
            // Only a settlement uses the amount, so a registration or a write-off with an
            // unreadable one still goes through.
            if (l.valorInvalido && l.ocorrencia == QLatin1String("06")) {
                res.relatorio << QStringLiteral("Titulo ") + titulo + QStringLiteral(": ") + kRetornoValorInvalido;
                conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
                continue;
            }
            if (l.ocorrencia == QLatin1String("06") && l.valor.isZero() && !opcoes.liquidaValorZero) {
                res.relatorio << QStringLiteral("Titulo ") + titulo
                                     + QStringLiteral(": liquidação de 0,00 não confirmada; não alterado");
                conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
                continue;
            }
            // Compared with the value in the locked row and not the one listed, so a title whose
            // value was raised since the listing is still caught.
            if (abaixoDoValor(l, *t) && !opcoes.liquidaValorMenor) {
                res.relatorio << QStringLiteral("Titulo ") + titulo
                                     + QStringLiteral(": liquidação de %1, abaixo do valor do título (%2), não confirmada; não alterado")
                                           .arg(l.valor.format(u"#,##0.00"),
                                                Decimal::tryParse(t->value(QStringLiteral("valor")))->format(u"#,##0.00"));
                conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
                continue;
            }
            QString boleto;
            bool liquida = false;
            const QString antes = t->value(QStringLiteral("boleto"));
            if (l.ocorrencia == QLatin1String("02"))
                // A registration confirmed late leaves a write-off under way as it is.
                boleto = antes == kBoletoBaixar || antes == kBoletoBaixaEnviada ? antes : QStringLiteral("ACEITO");
            else if (l.ocorrencia == QLatin1String("03"))
                boleto = QStringLiteral("REJEITADO");
            else if (l.ocorrencia == QLatin1String("06")) {
                boleto = QStringLiteral("PAGO");
                liquida = true;
            } else if (l.ocorrencia == QLatin1String("10"))
                boleto = QStringLiteral("BAIXADO");
            // Occurrences other than 02, 03, 06 and 10 leave the title as it is and add nothing to
            // the report.
            if (boleto.isEmpty()) {
                conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
                continue;
            }
            // The values come back as the server stored them, and these are what desfazRetorno
            // later compares with the title. A settlement whose date could not be read is stored
            // with a null data_pagamento.
            const auto depois = linha(
                conexao,
                liquida ? QStringLiteral("update contas_receber set boleto= :boleto, valor_pago= :valor, data_pagamento= :pagamento,"
                                         " data_liquidacao= current_date where id_contas_receber= :id"
                                         " returning boleto, valor_pago, data_pagamento, data_liquidacao")
                        : QStringLiteral("update contas_receber set boleto= :boleto where id_contas_receber= :id"
                                         " returning boleto, valor_pago, data_pagamento, data_liquidacao"),
                liquida ? parametros({{"boleto", boleto},
                                      {"valor", l.valor.toString()},
                                      {"pagamento", l.data_pagamento.isValid() ? QVariant(l.data_pagamento) : QVariant()},
                                      {"id", l.id_contas_receber}})
                        : parametros({{"boleto", boleto}, {"id", l.id_contas_receber}}));
            QVariant idCaixa;
            // opcoes.caixa has to be given whenever this can hold. Its entry uses the same
            // connection, so it belongs to this line's savepoint.
            if (liquida && lancaCaixa) {
                liquidacao::LancamentoCaixa lc;
                lc.tipoRegistro = QStringLiteral("RECEBIMENTO");
                lc.idContasReceber = l.id_contas_receber;
                lc.operacao = QStringLiteral("+");
                lc.numCaixa = *opcoes.num_caixa;
                lc.idCliente = t->value(QStringLiteral("id_cliente")).toInt();
                lc.dataDoServidor = true;
                lc.idUsuario = opcoes.id_usuario;
                lc.total = l.valor.toString();
                lc.totalRecebido = l.valor.toString();
                lc.pagamentos.append({modalidade.value(QStringLiteral("codigo")).toInt(), l.valor.toString()});
                idCaixa = opcoes.caixa->lanca(conexao, lc);
            }
            // Keeps the four fields as they were and as they became. desfazRetorno restores from
            // the first set and uses the second to see whether the title was touched since;
            // idCaixa stays null when no cash entry was made.
            conexao.execSql(
                QStringLiteral("insert into boletos_retorno_aplicado (id_boleto_log, id_contas_receber, boleto_antes,"
                               " valor_pago_antes, data_pagamento_antes, data_liquidacao_antes, boleto_depois, valor_pago_depois,"
                               " data_pagamento_depois, data_liquidacao_depois, id_caixa) values (:log, :id, :b0, :v0, :p0, :l0,"
                               " :b1, :v1, :p1, :l1, :caixa)"),
                parametros({{"log", res.id_boleto_log},
                            {"id", l.id_contas_receber},
                            {"b0", nulo(t->value(QStringLiteral("boleto")))},
                            {"v0", nulo(t->value(QStringLiteral("valor_pago")))},
                            {"p0", nulo(t->value(QStringLiteral("data_pagamento")))},
                            {"l0", nulo(t->value(QStringLiteral("data_liquidacao")))},
                            {"b1", nulo(depois->value(QStringLiteral("boleto")))},
                            {"v1", nulo(depois->value(QStringLiteral("valor_pago")))},
                            {"p1", nulo(depois->value(QStringLiteral("data_pagamento")))},
                            {"l1", nulo(depois->value(QStringLiteral("data_liquidacao")))},
                            {"caixa", idCaixa}}));
            conexao.execSql(QStringLiteral("release savepoint linha_retorno"));
        } catch (const platform::db::DbError&) {
            // Takes back everything this line did, the title's update included, and makes the
            // transaction usable again. Exceptions other than DbError leave the function before
            // the commit.
            conexao.execSql(QStringLiteral("rollback to savepoint linha_retorno"));
            res.relatorio << QStringLiteral("Erro no registro (id_contas_receber) ") + id;
        }
    }
    // The log row is saved even when no title changed, so the file counts as processed from here
    // on.
    tx.commit();
    return res;
}

// Puts back every title a file changed, or none. A first pass checks all the applied rows and a
// second one writes, so a refusal is returned before any change. `lancamentos` may be null when no
// applied line has a cash entry.
ResultadoDesfazer desfazRetorno(Connection& conexao, const QString& hash, liquidacao::LancamentosCaixa* lancamentos)
{
    ResultadoDesfazer res;
    platform::db::Transaction tx(conexao);
    // The lock makes a second station undoing the same file wait, and it then finds no row.
    const auto log = linha(conexao,
                           QStringLiteral("select id_boleto_log from boletos_log where hash_arquivo= :hash and tipo='RETORNO'"
                                          " for update"),
                           parametros({{"hash", hash}}));
    if (!log) {
        res.situacao = SituacaoDesfazer::NaoProcessado;
        res.mensagem = QStringLiteral("Este arquivo não deu entrada");
        return res;
    }
    const int idLog = log->value(QStringLiteral("id_boleto_log")).toInt();
    // Reads the title's present values beside the recorded ones and locks the titles until the
    // end. Only cr is named in the lock, because PostgreSQL does not lock the optional side of an
    // outer join.
    const QList<Linha> aplicados = linhas(
        conexao,
        QStringLiteral("select a.*, cr.titulo, cr.boleto, cr.valor_pago, cr.data_pagamento, cr.data_liquidacao, cx.data as data_caixa"
                       " from boletos_retorno_aplicado as a"
                       " join contas_receber as cr on cr.id_contas_receber=a.id_contas_receber"
                       " left join caixa as cx on cx.id_caixa=a.id_caixa"
                       " where a.id_boleto_log= :log order by a.id_boleto_retorno_aplicado desc for update of cr"),
        parametros({{"log", idLog}}));
    for (const Linha& a : aplicados) {
        const auto igual = [&a](const char* atual, const char* depois) {
            return a.value(QString::fromLatin1(atual)) == a.value(QString::fromLatin1(depois));
        };
        // Amounts are compared as numbers, so 100.0 and 100.00 agree. Two missing amounts are
        // equal; one missing and one present are not.
        const auto valorIgual = [&a] {
            const auto x = Decimal::tryParse(a.value(QStringLiteral("valor_pago")));
            const auto y = Decimal::tryParse(a.value(QStringLiteral("valor_pago_depois")));
            return (!x && !y) || (x && y && *x == *y);
        };
        // A single title edited since the processing refuses the whole file, because restoring it
        // would overwrite the later change.
        if (!igual("boleto", "boleto_depois") || !valorIgual() || !igual("data_pagamento", "data_pagamento_depois")
            || !igual("data_liquidacao", "data_liquidacao_depois")) {
            res.situacao = SituacaoDesfazer::TituloAlterado;
            res.mensagem = QStringLiteral("O título ") + a.value(QStringLiteral("titulo"))
                           + QStringLiteral(" foi alterado depois do processamento do arquivo; nada foi desfeito");
            return res;
        }
        if (!a.value(QStringLiteral("id_caixa")).isEmpty()) {
            const QDate dia = QDate::fromString(a.value(QStringLiteral("data_caixa")), Qt::ISODate);
            // A cash entry that no longer exists gives no date through the left join and is
            // refused in the same way as a closed day.
            if (!dia.isValid() || caixasAbertos(conexao, dia).isEmpty()) {
                res.situacao = SituacaoDesfazer::CaixaFechado;
                res.mensagem = QStringLiteral("Nã0 é possível desfazer um arquivo de um caixa que já tenha sido fechado");
                return res;
            }
        }
    }
    for (const Linha& a : aplicados) {
        conexao.execSql(QStringLiteral("update contas_receber set boleto= :b, valor_pago= :v, data_pagamento= :p,"
                                       " data_liquidacao= :l where id_contas_receber= :id"),
                        parametros({{"b", nulo(a.value(QStringLiteral("boleto_antes")))},
                                    {"v", nulo(a.value(QStringLiteral("valor_pago_antes")))},
                                    {"p", nulo(a.value(QStringLiteral("data_pagamento_antes")))},
                                    {"l", nulo(a.value(QStringLiteral("data_liquidacao_antes")))},
                                    {"id", a.value(QStringLiteral("id_contas_receber")).toInt()}}));
        const QString caixa = a.value(QStringLiteral("id_caixa"));
        if (!caixa.isEmpty()) {
            // Thrown before the commit, so the titles already written in this pass are not saved.
            if (!lancamentos)
                throw std::runtime_error("O caixa não está disponível para desfazer seus lançamentos");
            lancamentos->apaga(conexao, caixa.toInt());
        }
    }
    // The applied rows carry the log's id and go first. Removing the log row then frees the hash,
    // and the same file can be processed again.
    conexao.execSql(QStringLiteral("delete from boletos_retorno_aplicado where id_boleto_log= :log"),
                    parametros({{"log", idLog}}));
    conexao.execSql(QStringLiteral("delete from boletos_log where id_boleto_log= :log"), parametros({{"log", idLog}}));
    tx.commit();
    return res;
}

} // namespace kiv::finance::cobranca
