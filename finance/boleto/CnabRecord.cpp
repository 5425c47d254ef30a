/*
 * Turns a table of fields into fixed-width lines and reads such lines back. The constructor
 * refuses a table that does not add up, then builds an index from names to fields. Writing appends
 * the fields in table order; reading keeps the line, checks its numeric fields and leaves each
 * value to be cut out when asked for by name. A read result points back to its record, and the
 * record only views its table, so the table must outlive the record and the record its results.
 * The free functions at the end split, join and resize lines.
 */
#include "CnabRecord.h"

#include <cstring>

namespace kiv::finance::boleto {

namespace {

QString problemText(const QString& name, CnabLayoutProblem p)
{
    // The index is 0-based and the message counts from 1. BadLength and Empty carry field -1, so
    // their messages do not use this prefix.
    const QString where = QStringLiteral("Registro %1, campo %2: ").arg(name).arg(p.field + 1);
    switch (p.check) {
    case CnabLayoutCheck::Ok: return {};
    case CnabLayoutCheck::BadLength: return QStringLiteral("Registro %1: tamanho deve ser 240, 400 ou 710").arg(name);
    case CnabLayoutCheck::Empty: return QStringLiteral("Registro %1: sem campos").arg(name);
    case CnabLayoutCheck::BadWidth: return where + QStringLiteral("largura inválida");
    case CnabLayoutCheck::Gap: return where + QStringLiteral("lacuna antes do campo");
    case CnabLayoutCheck::Overlap: return where + QStringLiteral("sobrepõe o anterior");
    case CnabLayoutCheck::WrongTotal: return where + QStringLiteral("não termina no fim do registro");
    case CnabLayoutCheck::LongConstant: return where + QStringLiteral("constante maior que o campo");
    }
    return {};
}

QString fieldName(const CnabField& f) { return QString::fromUtf8(f.source.data(), qsizetype(f.source.size())); }

// True for an empty text as well, which is what lets a value that was not given be written as
// zeros.
bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// FNV-1a over the characters of a name (names are ASCII, so Latin-1 and UTF-16 give the same).
constexpr quint32 kFnvInicio = 2166136261u;
// The product wraps modulo 2^32, which is well defined for unsigned numbers.
constexpr quint32 mistura(quint32 h, quint32 c) { return (h ^ c) * 16777619u; }

// The index is built with this overload and searched with the other two, so all three must give
// the same hash for the same name. The cast to unsigned char keeps a signed char from changing it.
quint32 hashNome(std::string_view nome)
{
    quint32 h = kFnvInicio;
    for (const char c : nome)
        h = mistura(h, static_cast<unsigned char>(c));
    return h;
}

quint32 hashNome(QLatin1String nome)
{
    return hashNome(std::string_view(nome.data(), size_t(nome.size())));
}

quint32 hashNome(QStringView nome)
{
    quint32 h = kFnvInicio;
    for (const QChar c : nome)
        h = mistura(h, c.unicode());
    return h;
}

bool mesmoNome(std::string_view campo, QStringView nome)
{
    if (qsizetype(campo.size()) != nome.size())
        return false;
    for (qsizetype i = 0; i < nome.size(); ++i)
        if (char16_t(static_cast<unsigned char>(campo[size_t(i)])) != nome[i].unicode())
            return false;
    return true;
}

bool mesmoNome(std::string_view campo, QLatin1String nome)
{
    return qsizetype(campo.size()) == nome.size() && std::memcmp(campo.data(), nome.data(), campo.size()) == 0;
}

} // namespace

CnabRecord::CnabRecord(QString name, std::span<const CnabField> fields, int length)
    : m_name(std::move(name)), m_fields(fields), m_length(length)
{
    // Checked before anything else uses the table: write() and the views rely on fields that are
    // contiguous, start at 1 and end at the record's length.
    const CnabLayoutProblem p = checkCnabLayout(fields, length);
    if (p.check != CnabLayoutCheck::Ok)
        throw CnabLayoutError(problemText(m_name, p).toStdString());
    indexa();
}

void CnabRecord::indexa()
{
    // A power of two, so that a mask can stand for the modulo, and at least twice the fields, so
    // that free slots remain and every probe ends. 30 fields need 60, which gives 64 slots.
    size_t tamanho = 8;
    while (tamanho < m_fields.size() * 2)
        tamanho *= 2;
    m_indice.assign(tamanho, -1);
    m_hashes.resize(m_fields.size());
    m_mesmoNome.assign(m_fields.size(), -1);
    m_indexado.assign(m_fields.size(), 0);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const CnabField& f = m_fields[i];
        m_hashes[i] = hashNome(f.source);
        // A constant's source is the text to write, not a name, so it must not be found by a
        // lookup.
        if (f.fill == CnabFill::NumericConst || f.fill == CnabFill::AlphaConst)
            continue;
        for (size_t k = m_hashes[i] & (tamanho - 1);; k = (k + 1) & (tamanho - 1)) {
            const int j = m_indice[k];
            if (j < 0) {
                m_indice[k] = int(i);
                m_indexado[i] = 1;
                break;
            }
            // With fields 3 and 9 of one name, the slot ends up holding 9, m_mesmoNome[9] is 3,
            // and only 9 stays marked in m_indexado.
            if (m_hashes[size_t(j)] == m_hashes[i] && m_fields[size_t(j)].source == f.source) {
                // the later field of a name is the one read; the earlier stands in when the later is left out
                m_mesmoNome[i] = j;
                m_indice[k] = int(i);
                m_indexado[size_t(j)] = 0;
                m_indexado[i] = 1;
                break;
            }
        }
    }
}

template <typename Nome>
int CnabRecord::campo(Nome nome) const
{
    const quint32 h = hashNome(nome);
    const size_t mascara = m_indice.size() - 1;
    // Must probe in the same order as indexa(). A free slot proves the name is not there, and its
    // -1 is the answer.
    for (size_t k = h & mascara;; k = (k + 1) & mascara) {
        const int j = m_indice[k];
        if (j < 0 || (m_hashes[size_t(j)] == h && mesmoNome(m_fields[size_t(j)].source, nome)))
            return j;
    }
}

int CnabRecord::campoLiteral(QLatin1String nome) const
{
    // A hint only: taken when the field it names has that name and is the one the name finds, so a record or a
    // name at an address another had before is still read right.
    struct Lembrado {
        const void* nome;
        int campo;
    };
    // initial-exec: the library is loaded with the program, so its thread storage is reached without a call
    [[gnu::tls_model("initial-exec")]] thread_local Lembrado lembrados[256] = {};
    const size_t k = ((reinterpret_cast<quintptr>(nome.data()) >> 2) ^ (reinterpret_cast<quintptr>(this) >> 5)) & 255;
    Lembrado& l = lembrados[k];
    // The range test comes first because the entry may come from a record with more fields.
    // m_indexado then rules out constants and the earlier fields of a repeated name.
    if (l.nome == nome.data() && size_t(l.campo) < m_fields.size() && m_indexado[size_t(l.campo)]
        && mesmoNome(m_fields[size_t(l.campo)].source, nome))
        return l.campo;
    const int c = campo(nome);
    // A name that is not found is not remembered and is probed again each time.
    if (c >= 0)
        l = {nome.data(), c};
    return c;
}

// Steps back through the earlier fields of the same name while the line's text for them is not
// numeric. Each step goes to a lower index, so it ends at a readable field or at -1.
int CnabLidos::lido(int campo) const
{
    while (campo >= 0 && m_ausentes.contains(campo))
        campo = m_registro->m_mesmoNome[size_t(campo)];
    return campo;
}

QStringView CnabLidos::vistaDe(int campo) const
{
    if (campo < 0)
        return {};
    const CnabField& f = m_registro->m_fields[size_t(campo)];
    // Positions are 1-based, hence the -1. The view points into m_linha and must not be kept
    // longer than that text.
    QStringView texto = QStringView(m_linha).mid(f.first - 1, f.width);
    // Only the right side is trimmed: the left blanks of BlankPadded and the left zeros of
    // ZeroText stay in the value.
    if (f.fill != CnabFill::Numeric)
        while (!texto.isEmpty() && texto.back() == u' ')
            texto.chop(1);
    return texto;
}

bool CnabLidos::contains(QStringView nome) const
{
    return m_registro && lido(m_registro->campo(nome)) >= 0;
}

QStringView CnabLidos::vista(QStringView nome) const
{
    return m_registro ? vistaDe(lido(m_registro->campo(nome))) : QStringView();
}

QStringView CnabLidos::vista(QLatin1String nome) const
{
    return m_registro ? vistaDe(lido(m_registro->campoLiteral(nome))) : QStringView();
}

// Nothing is placed by position: each field adds exactly its width, and the checked table makes
// that land on f.first, which serves only the messages.
QString CnabRecord::write(const CnabValues& values) const
{
    QString line;
    line.reserve(m_length);
    for (const CnabField& f : m_fields) {
        const QString src = fieldName(f);
        switch (f.fill) {
        case CnabFill::Numeric:
        case CnabFill::NumericConst: {
            const QString v = f.fill == CnabFill::Numeric ? values.value(src) : src;
            // A bad constant is the table's fault, not the value's, hence CnabLayoutError rather
            // than ECnabCampo.
            if (f.fill == CnabFill::NumericConst && (!allDigits(v) || v.size() > f.width))
                throw CnabLayoutError(QStringLiteral("Registro %1, posição %2: constante \"%3\" inválida")
                                          .arg(m_name).arg(f.first).arg(v).toStdString());
            if (!allDigits(v))
                throw ECnabCampo(QStringLiteral("%1, campo %2 (posição %3): \"%4\" não é numérico")
                                     .arg(m_name, src).arg(f.first).arg(v));
            if (v.size() > f.width)
                throw ECnabCampo(QStringLiteral("%1, campo %2 (posição %3): \"%4\" não cabe em %5 dígitos")
                                     .arg(m_name, src).arg(f.first).arg(v).arg(f.width));
            // "12" in a field of 4 gives "0012"; a missing value gives "0000".
            line += v.rightJustified(f.width, QLatin1Char('0'));
            break;
        }
        case CnabFill::ZeroText: {
            const QString v = values.value(src);
            if (v.size() > f.width)
                throw ECnabCampo(QStringLiteral("%1, campo %2 (posição %3): \"%4\" não cabe em %5 caracteres")
                                     .arg(m_name, src).arg(f.first).arg(v).arg(f.width));
            line += v.rightJustified(f.width, QLatin1Char('0'));
            break;
        }
        case CnabFill::BlankPadded:
            // Cut first, then padded: in a field of 5, "ABCDEFG" gives "ABCDE", and "AB" gets
            // three blanks before it.
            line += values.value(src).left(f.width).rightJustified(f.width, QLatin1Char(' '));
            break;
        case CnabFill::Alpha:
        case CnabFill::AlphaConst: {
            const QString v = f.fill == CnabFill::Alpha ? values.value(src) : src;
            // The last argument cuts a longer text to the width; without it the following fields
            // would shift.
            line += v.leftJustified(f.width, QLatin1Char(' '), true);
            break;
        }
        }
    }
    return line;
}

CnabRecord::Read CnabRecord::read(QStringView line) const
{
    return read(line.toString());
}

CnabRecord::Read CnabRecord::read(const QString& line) const
{
    Read r;
    // The values are returned without a record, so every lookup on them comes back empty.
    if (line.size() > m_length) {
        r.errors << QStringLiteral("Registro %1: linha com %2 caracteres, esperados %3")
                        .arg(m_name).arg(line.size()).arg(m_length);
        return r;
    }
    r.values.m_registro = this;
    r.values.m_linha = line.size() == m_length ? line : line.leftJustified(m_length, QLatin1Char(' '));
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const CnabField& f = m_fields[i];
        if (f.fill != CnabFill::Numeric)
            continue;
        // Blanks are not digits, so a numeric field left blank, or lost with a trimmed tail, is
        // reported too.
        const QStringView text = QStringView(r.values.m_linha).mid(f.first - 1, f.width);
        if (!allDigits(text)) {
            r.errors << QStringLiteral("Registro %1, posição %2 (%3): \"%4\" não é numérico")
                            .arg(m_name).arg(f.first).arg(fieldName(f), text.toString());
            // Keeps the field's index so that lido() passes over it.
            r.values.m_ausentes.append(int(i));
        }
    }
    return r;
}

QString cnabFileText(const QStringList& lines)
{
    QString out;
    for (const QString& l : lines)
        out += l + QStringLiteral("\r\n");
    return out;
}

QStringList cnabFileLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // The CR goes before the empty tail is dropped, so that a last line of just CR counts as
    // empty. Empty lines in the middle stay, which keeps the line numbers right.
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Also true for a line no longer than the length, as there is nothing past it to look at.
bool soBrancosAlem(QStringView line, int length)
{
    for (qsizetype i = length; i < line.size(); ++i)
        if (line[i] != u' ' && line[i] != u'\r')
            return false;
    return true;
}

QString linhaRetornoNoTamanho(const QString& line, int length)
{
    // For a length of 400, a line of 402 ending in two blanks is cut to 400; with a letter at 401
    // it keeps its 402.
    return line.size() > length && soBrancosAlem(line, length) ? line.left(length) : line;
}

QString linhaRetornoNoRegistro(const QString& line, int length)
{
    if (line.size() >= length)
        return linhaRetornoNoTamanho(line, length);
    // "ABC" and a CR become "ABC" and 397 blanks for a length of 400. A line of nothing but CRs
    // comes back empty instead of as a blank record.
    qsizetype n = line.size();
    while (n > 0 && line.at(n - 1) == QLatin1Char('\r'))
        --n;
    return n == 0 ? QString() : line.left(n).leftJustified(length);
}

} // namespace kiv::finance::boleto
