/*
 * Interprets member tables at run time: one generic record stores, checks, copies and converts its
 * values by looking up each member's description. Values sit in a vector parallel to the table, so
 * the same index reaches a member's rule and its value. Writing goes from WriteToJSon through the
 * table's own writer, or the default loop, to one switch over the member kind, and nested objects
 * and lists repeat that path; reading mirrors it, after a Clear. Setters apply the table's rules,
 * while JSON reading stores what arrives without them. INI loading passes through IniSource to the
 * loader named in the table.
 */
#include "payments/pix/TZUDaPIXSchema.h"

#include "payments/pix/ZUDaPIXUtil.h"
#include "platform/ini/IniString.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/text/Numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace kiv::payments::pix {

namespace {

QString key(const char* s) { return QString::fromLatin1(s); }

// The zero date-time of the wire: a date read as it counts as not set.
const QDate kDataZero(1899, 12, 30);

// Strict reading: a number or dotted text is rounded to four places, so "12.34567" becomes
// 12.3457. Text that does not parse raises, while an absent key, null or any other JSON type gives
// zero, whatever the member's emptyNumber is.
platform::Decimal lerValorEstrito(const QJsonValue& v)
{
    if (v.isDouble())
        return platform::Decimal::fromDouble(v.toDouble(), 4);
    if (v.isString()) {
        const auto d = platform::Decimal::tryParse(v.toString(), QLatin1Char('.'));
        if (!d)
            throw EZUDaPixException(QStringLiteral("Valor inválido recebido do provedor PIX: \"%1\"").arg(v.toString()));
        return d->round(4);
    }
    return {};
}

// Amounts typed by people at the provider: "10,50" and "1.000,50" count too.
platform::Decimal lerValorTolerante(const QJsonValue& v)
{
    // Only text gets the lenient treatment; numbers, null and absent values follow the strict
    // path.
    if (!v.isString())
        return lerValorEstrito(v);
    QString s = v.toString().trimmed();
    s.replace(u',', u'.');
    // The last separator is taken as the decimal one and the earlier ones as grouping: "1.000,50"
    // becomes "1.000.50", then "1000" plus ".50". A lone separator is therefore decimal, and
    // "1.000" reads as 1.
    const qsizetype ultimo = s.lastIndexOf(u'.');
    if (ultimo >= 0)
        s = s.left(ultimo).remove(u'.') + s.mid(ultimo);
    const auto d = platform::Decimal::tryParse(s, QLatin1Char('.'));
    // Unlike the strict reader, unreadable text gives zero here and raises nothing.
    return d ? d->round(4) : platform::Decimal();
}

// The caller chooses the fallback because zero can be a real value: readMember passes -1 for
// IspbText and 0 for plain integers.
qint64 lerInteiro(const QJsonValue& v, qint64 seInvalido)
{
    if (v.isDouble())
        return v.toInteger();
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : seInvalido;
    }
    return seInvalido;
}

// Accepts the number 1 as well, since BooleanAsInt members are written that way. Text such as
// "true" counts as false.
bool lerBooleano(const QJsonValue& v)
{
    if (v.isBool())
        return v.toBool();
    return v.isDouble() && v.toInteger() == 1;
}

} // namespace

// Walks the parent chain comparing addresses. A table derives from itself, and a null parent ends
// the walk.
bool SchemaDef::derivesFrom(const SchemaDef& other) const
{
    for (const SchemaDef* d = this; d; d = d->parent)
        if (d == &other)
            return true;
    return false;
}

QString PIXDateTimeToStr(const QDateTime& dt, int bias)
{
    QString s = dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // An unknown offset (-1) is written like one that is not kept: inventing a one-minute zone helps nobody.
    if (bias <= 0)
        return s + u'Z';
    // The bias is above zero here, so the sign is always minus: 210 gives 210 / 60 = 3 and 210 %
    // 60 = 30, written "-03:30". The clock time is printed as held, never shifted by the bias.
    return s + QStringLiteral("-%1:%2").arg(bias / 60, 2, 10, QLatin1Char('0')).arg(bias % 60, 2, 10, QLatin1Char('0'));
}

// Reads fields by fixed position, so the separators between them are not checked. Missing time
// fields count as zero, which lets a plain "2024-01-15" read as midnight.
QDateTime StrToPIXDateTime(const QString& text, int* bias)
{
    const QString t = text.trimmed();
    const auto parte = [&](int pos, int len) { return platform::intOrZero(t.mid(pos, len)); };
    // Only a fraction after the seconds' dot is milliseconds: ".5" is 500, and "+02:30" is no fraction at all.
    QString ms;
    // In "2024-01-15T10:20:30.5-03:00" the three characters after the dot are "5-0"; the loop
    // stops at the minus, leaving "5", which is then padded to "500".
    if (t.mid(19, 1) == u".")
        for (QChar c : t.mid(20, 3)) {
            if (c < u'0' || c > u'9')
                break;
            ms += c;
        }
    ms = ms.leftJustified(3, u'0');
    const QDate d(parte(0, 4), parte(5, 2), parte(8, 2));
    const QTime h(parte(11, 2), parte(14, 2), parte(17, 2), ms.toInt());
    // Callers that do not need the offset may pass null. Otherwise -1 stands until a zone is
    // recognised, so an unknown offset stays distinct from Z, which is 0.
    if (bias) {
        *bias = -1;
        if (t.endsWith(u'Z', Qt::CaseInsensitive)) {
            *bias = 0;
        } else if (t.size() >= 16) {
            // At least 16 characters are guaranteed here, so the indexing below stays within the
            // six taken. "-03:00" gives 3 * 60 + 0 = 180, and "+02:00" gives -120, because the
            // bias is what must be added to reach UTC.
            const QString s = t.right(6);
            if ((s[0] == u'+' || s[0] == u'-') && s[3] == u':') {
                const int minutos = s.mid(1, 2).toInt() * 60 + s.mid(4, 2).toInt();
                *bias = s[0] == u'+' ? -minutos : minutos;
            }
        }
    }
    // The bias may already have been set when the date proves invalid, so callers should test the
    // returned date first.
    if (!d.isValid())
        return {};
    // UTC is only a carrier that keeps daylight-saving rules from moving the clock time. The value
    // holds the time as written, and the real zone lives in the bias.
    return QDateTime(d, h.isValid() ? h : QTime(0, 0), Qt::UTC);
}

// ---- TZUDaPIXSchema

TZUDaPIXSchema::TZUDaPIXSchema(const SchemaDef& def, const QString& ObjectName)
    : m_def(&def), m_objectName(ObjectName), m_values(def.members.size())
{
    // Nested objects are built at once and recursively, so a table must not contain itself through
    // Object members, or construction would never end. Lists start without items and may refer
    // back to their own table. Both kinds need a non-null nested table.
    for (size_t i = 0; i < def.members.size(); ++i) {
        const MemberDef& m = def.members[i];
        if (m.kind == MemberKind::Object)
            m_values[i].object = std::make_unique<TZUDaPIXSchema>(*m.nested, key(m.json));
        else if (m.kind == MemberKind::Array)
            m_values[i].array = std::make_unique<TZUDaPIXSchemaArray>(*m.nested, key(m.json), m.size);
    }
    // Puts in the table's start values, such as -1 where that means unset, which Value's own
    // defaults do not know.
    Clear();
}

TZUDaPIXSchema::~TZUDaPIXSchema() = default;

// Looks up the property name, not the JSON key, comparing case-sensitively and taking the first
// match.
int TZUDaPIXSchema::indexOf(const char* name) const
{
    for (size_t i = 0; i < m_def->members.size(); ++i)
        if (qstrcmp(m_def->members[i].name, name) == 0)
            return static_cast<int>(i);
    throw EZUDaPixException(QStringLiteral("Propriedade %1 não existe na Classe %2").arg(key(name), ClassName()));
}

int TZUDaPIXSchema::indexOf(const char* name, MemberKind kind) const
{
    const int i = indexOf(name);
    const MemberKind k = m_def->members[i].kind;
    const bool texto = kind == MemberKind::Text;
    const bool numero = kind == MemberKind::Integer;
    const bool data = kind == MemberKind::DateTime;
    const bool booleano = kind == MemberKind::Boolean;
    // One accessor serves related kinds: integer() also reaches IspbText, dateTime() reaches
    // DateTimeZ and Date, and boolean() reaches BooleanAsInt. Any other mismatch raises, so a
    // wrong accessor cannot silently return an unused field of Value.
    const bool aceita = k == kind || (numero && k == MemberKind::IspbText) ||
                        (data && (k == MemberKind::DateTimeZ || k == MemberKind::Date)) ||
                        (booleano && k == MemberKind::BooleanAsInt);
    if (!aceita || (texto && k != MemberKind::Text))
        throw EZUDaPixException(QStringLiteral("Propriedade %1 da Classe %2 não é desse tipo").arg(key(name), ClassName()));
    return i;
}

// Restores the values that memberEmpty compares against. Nested objects are cleared in place, so
// references obtained from object() stay valid, while list items are destroyed and references to
// them are not. The object name and the IsBacen flag are kept.
void TZUDaPIXSchema::Clear()
{
    for (size_t i = 0; i < m_values.size(); ++i) {
        const MemberDef& m = m_def->members[i];
        Value& v = m_values[i];
        v.text.clear();
        v.number = m.emptyNumber;
        v.amount = platform::Decimal(m.emptyNumber);
        v.flag = (m.kind == MemberKind::Boolean || m.kind == MemberKind::BooleanAsInt) && m.emptyNumber != 0;
        v.dateTime = QDateTime();
        v.bias = -1;
        if (v.object)
            v.object->Clear();
        if (v.array)
            v.array->Clear();
    }
}

// Empty means equal to the value after Clear, not equal to zero: with an emptyNumber of -1, a
// stored 0 counts as filled.
bool TZUDaPIXSchema::memberEmpty(int i) const
{
    const MemberDef& m = m_def->members[i];
    const Value& v = m_values[i];
    switch (m.kind) {
    case MemberKind::Text: return v.text.isEmpty();
    case MemberKind::Integer:
    case MemberKind::IspbText:
    case MemberKind::Enumeration: return v.number == m.emptyNumber;
    case MemberKind::Amount: return v.amount == platform::Decimal(m.emptyNumber);
    case MemberKind::Boolean:
    case MemberKind::BooleanAsInt: return v.flag == (m.emptyNumber != 0);
    case MemberKind::DateTime:
    case MemberKind::DateTimeZ:
    // The zero date is a valid QDateTime, so it needs its own test to count as unset.
    case MemberKind::Date: return !v.dateTime.isValid() || v.dateTime.date() == kDataZero;
    case MemberKind::Object: return v.object->IsEmpty();
    case MemberKind::Array: return v.array->IsEmpty();
    }
    return true;
}

// Decides whether WriteToJSon produces anything at all. Members with countsForEmpty off never
// influence the answer.
bool TZUDaPIXSchema::IsEmpty() const
{
    if (m_def->neverEmpty)
        return false;
    for (size_t i = 0; i < m_values.size(); ++i) {
        if (!m_def->members[i].countsForEmpty)
            continue;
        const bool vazio = memberEmpty(static_cast<int>(i));
        // In the normal mode the first filled member settles it and returns false; with
        // emptyUnlessAll the first empty member settles it and returns true.
        if (m_def->emptyUnlessAll ? vazio : !vazio)
            return m_def->emptyUnlessAll;
    }
    // Reaching the end means no member was decisive: all counted ones were empty in the normal
    // mode, or all were filled under emptyUnlessAll.
    return !m_def->emptyUnlessAll;
}

// Requires the very same table, since values are copied by index. Nested objects and lists are
// copied deeply, so the two records share nothing afterwards.
void TZUDaPIXSchema::Assign(const TZUDaPIXSchema& Source)
{
    if (Source.m_def != m_def)
        throw EZUDaPixException(QStringLiteral("Método %1 não implementado para Classe %2")
                                    .arg(QStringLiteral("Assign"), ClassName()));
    // IsBacen stays: it belongs to this object, not to its values.
    for (size_t i = 0; i < m_values.size(); ++i) {
        Value& v = m_values[i];
        const Value& s = Source.m_values[i];
        const MemberDef& m = m_def->members[i];
        // The rule runs with this object's IsBacen flag, not the source's. It may raise midway,
        // leaving the earlier members already copied. Empty texts skip it, so an unset member does
        // not fail its check.
        v.text = m_def->assignThroughSetters && m.textRule && !s.text.isEmpty() ? m.textRule(s.text, m_isBacen) : s.text;
        v.number = s.number;
        v.amount = s.amount;
        v.flag = s.flag;
        v.dateTime = s.dateTime;
        v.bias = s.bias;
        if (v.object)
            v.object->Assign(*s.object);
        if (v.array)
            v.array->Assign(*s.array);
    }
}

void TZUDaPIXSchema::AssignSchema(const TZUDaPIXSchema& Source)
{
    if (Source.m_def == m_def)
        Assign(Source);
}

void TZUDaPIXSchema::writeMember(int i, QJsonObject& o) const
{
    const MemberDef& m = m_def->members[i];
    const Value& v = m_values[i];
    const QString k = key(m.json);
    const bool sempre = m.written == Written::Always;
    switch (m.kind) {
    case MemberKind::Text:
        if (sempre || !v.text.isEmpty())
            o.insert(k, v.text);
        break;
    // NotEmpty compares with 0 and not with emptyNumber, so a member whose unset value is -1 needs
    // NotNegative or Positive to stay out of the JSON while unset.
    case MemberKind::Integer:
        if (sempre || (m.written == Written::NotEmpty  ? v.number != 0
                       : m.written == Written::Positive ? v.number > 0
                                                        : v.number >= 0))
            o.insert(k, v.number);
        break;
    case MemberKind::Amount:
        if (sempre || (m.written == Written::NotEmpty  ? !v.amount.isZero()
                       : m.written == Written::Positive ? !v.amount.isZero() && !v.amount.isNegative()
                                                        : !v.amount.isNegative()))
            o.insert(k, FormatarValorPix(v.amount));
        break;
    case MemberKind::Boolean:
        if (sempre || v.flag)
            o.insert(k, v.flag);
        break;
    case MemberKind::BooleanAsInt:
        if (sempre || v.flag)
            o.insert(k, v.flag ? 1 : 0);
        break;
    // Zero is a real code, written "00000000", and 208 becomes "00000208". Only a negative number
    // means unset, and it is left out even when the table says Always.
    case MemberKind::IspbText:
        if (v.number >= 0)
            o.insert(k, QStringLiteral("%1").arg(v.number, 8, 10, QLatin1Char('0')));
        break;
    case MemberKind::DateTime:
        if (v.dateTime.isValid())
            o.insert(k, PIXDateTimeToStr(v.dateTime, v.bias));
        else if (sempre)
            o.insert(k, QStringLiteral("1899-12-30T00:00:00.000Z"));
        break;
    // Passes a bias of 0 so that the suffix is Z whatever offset was stored. For this kind
    // emptyNumber is no start value but selects the text written for an unset date.
    case MemberKind::DateTimeZ:
        if (v.dateTime.isValid())
            o.insert(k, PIXDateTimeToStr(v.dateTime, 0));
        else if (sempre)
            o.insert(k, m.emptyNumber == 1 ? QStringLiteral("1899-12-30T00:00:00.000Z") : QString());
        break;
    // An unset date of this kind is left out even under Always.
    case MemberKind::Date:
        if (v.dateTime.isValid())
            o.insert(k, v.dateTime.date().toString(QStringLiteral("yyyy-MM-dd")));
        break;
    case MemberKind::Enumeration:
        if (sempre || v.number != 0)
            o.insert(k, enumText(*m.enumeration, static_cast<int>(v.number)));
        break;
    // Nested values receive the parent's object and insert themselves under their own key. They
    // decide by their own IsEmpty, so the member's Written setting has no effect on them.
    case MemberKind::Object: v.object->WriteToJSon(o); break;
    case MemberKind::Array: v.array->WriteToJSon(o); break;
    }
}

// Stores what the JSON holds without text rules, number rules or the length limit, so a reply is
// not refused for breaking a check meant for input.
void TZUDaPIXSchema::readMember(int i, QJsonObject& o)
{
    const MemberDef& m = m_def->members[i];
    Value& v = m_values[i];
    const QJsonValue j = o.value(key(m.json));
    switch (m.kind) {
    case MemberKind::Text: v.text = j.isString() ? j.toString() : QString(); break;
    case MemberKind::Integer: v.number = lerInteiro(j, 0); break;
    case MemberKind::IspbText: v.number = lerInteiro(j, -1); break;
    case MemberKind::Amount: v.amount = m.lenientAmount ? lerValorTolerante(j) : lerValorEstrito(j); break;
    case MemberKind::Boolean:
    case MemberKind::BooleanAsInt: v.flag = lerBooleano(j); break;
    case MemberKind::DateTime:
    case MemberKind::DateTimeZ:
    case MemberKind::Date:
        // An absent or blank date leaves the current value alone, unlike the other scalar kinds,
        // which are overwritten. ReadFromJSon clears beforehand; a direct readMember by name does
        // not.
        if (j.isString() && !j.toString().trimmed().isEmpty())
            v.dateTime = StrToPIXDateTime(j.toString(), &v.bias);
        break;
    case MemberKind::Enumeration: v.number = enumOrdinal(*m.enumeration, j.toString()); break;
    case MemberKind::Object:
        // With "multa":"10,50" in place of an object, the amount 10.50 goes into the nested
        // record's "valor". The nested table must therefore have an Amount member of that name, or
        // setAmount raises.
        if (m.amountOrObject && !j.isObject() && !j.isUndefined() && !j.isNull()) {
            v.object->Clear();
            v.object->setAmount("valor", lerValorTolerante(j));
        } else {
            v.object->ReadFromJSon(o);
        }
        break;
    case MemberKind::Array: v.array->ReadFromJSon(o); break;
    }
}

void TZUDaPIXSchema::writeMembers(QJsonObject& alvo) const
{
    for (size_t i = 0; i < m_values.size(); ++i) {
        // Empty objects are passed over, and the first filled one ends the whole loop. Plain
        // members placed after it in such a table would not be written, so they belong before the
        // objects.
        if (m_def->firstObjectOnly && m_def->members[i].kind == MemberKind::Object) {
            if (m_values[i].object->IsEmpty())
                continue;
            writeMember(static_cast<int>(i), alvo);
            break;
        }
        writeMember(static_cast<int>(i), alvo);
    }
}

void TZUDaPIXSchema::readMembers(QJsonObject& alvo)
{
    for (size_t i = 0; i < m_values.size(); ++i)
        readMember(static_cast<int>(i), alvo);
}

void TZUDaPIXSchema::writeMember(const char* name, QJsonObject& target) const { writeMember(indexOf(name), target); }
void TZUDaPIXSchema::readMember(const char* name, QJsonObject& source) { readMember(indexOf(name), source); }

// A custom writer replaces the default loop entirely. It may call writeMembers or writeMember,
// which do not come back here, but calling WriteToJSon on the same record would recurse without
// end.
void TZUDaPIXSchema::writeContents(QJsonObject& o) const
{
    if (m_def->writer)
        m_def->writer(*this, o);
    else
        writeMembers(o);
}

// The same split applies to reading; the record has already been cleared when a custom reader runs
// from ReadFromJSon.
void TZUDaPIXSchema::readContents(QJsonObject& o)
{
    if (m_def->reader)
        m_def->reader(*this, o);
    else
        readMembers(o);
}

void TZUDaPIXSchema::WriteToJSon(QJsonObject& AJSon) const
{
    if (IsEmpty())
        return;
    // Without a name the members go straight into the caller's object, as list items and unnamed
    // root records need.
    if (m_objectName.isEmpty()) {
        writeContents(AJSon);
        return;
    }
    // Starts from what is already under this name, so keys put there earlier survive unless a
    // member overwrites them. It is a copy, which is why it must be inserted back afterwards.
    QJsonObject alvo = AJSon.value(m_objectName).toObject();
    writeContents(alvo);
    AJSon.insert(m_objectName, alvo);
}

void TZUDaPIXSchema::ReadFromJSon(QJsonObject& AJSon)
{
    Clear();
    if (m_objectName.isEmpty()) {
        readContents(AJSon);
        return;
    }
    // An absent object reads as an empty one, and is added so, as the reply's readers expect.
    QJsonObject alvo = AJSon.value(m_objectName).toObject();
    readContents(alvo);
    AJSon.insert(m_objectName, alvo);
}

// An empty record gives "{}". QJsonObject keeps its keys sorted, so the table's order does not
// show in the text.
QString TZUDaPIXSchema::AsJSON() const
{
    QJsonObject o;
    WriteToJSon(o);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

namespace {
QJsonObject parseObject(const QString& json)
{
    // Blank text counts as an empty object, so setting it simply clears the record. Malformed JSON
    // and a root that is not an object both raise.
    const QString t = json.trimmed().isEmpty() ? QStringLiteral("{}") : json;
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(t.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError)
        throw EZUDaPixException(erro.errorString());
    if (!doc.isObject())
        throw EZUDaPixException(QStringLiteral("JSON não é um objeto"));
    return doc.object();
}
} // namespace

// Clears before parsing, so a parse error leaves the record empty instead of holding its old
// values. A named record expects its content under that name, the same shape AsJSON produces.
void TZUDaPIXSchema::SetAsJSON(const QString& json)
{
    Clear();
    QJsonObject o = parseObject(json);
    ReadFromJSon(o);
}

QString TZUDaPIXSchema::text(const char* name) const { return m_values[indexOf(name, MemberKind::Text)].text; }

void TZUDaPIXSchema::setText(const char* name, const QString& value)
{
    const int i = indexOf(name, MemberKind::Text);
    const MemberDef& m = m_def->members[i];
    // Setting the value already held skips the rule, unless the table asks for the check every
    // time.
    if (m_values[i].text == value && !m.checkUnchanged)
        return;
    // The rule sees the full text and the cut to size comes after it. If the rule raises, the old
    // value stays.
    QString v = m.textRule ? m.textRule(value, m_isBacen) : value;
    if (m.size > 0)
        v = v.left(m.size);
    m_values[i].text = v;
}

void TZUDaPIXSchema::setTextRaw(const char* name, const QString& value)
{
    m_values[indexOf(name, MemberKind::Text)].text = value;
}

qint64 TZUDaPIXSchema::integer(const char* name) const { return m_values[indexOf(name, MemberKind::Integer)].number; }

void TZUDaPIXSchema::setInteger(const char* name, qint64 value)
{
    const int i = indexOf(name, MemberKind::Integer);
    // An unset -1 can be set to -1 again without meeting a rule that might refuse it.
    if (m_values[i].number == value)
        return;
    const MemberDef& m = m_def->members[i];
    m_values[i].number = m.numberRule ? m.numberRule(value) : value;
}

platform::Decimal TZUDaPIXSchema::amount(const char* name) const
{
    return m_values[indexOf(name, MemberKind::Amount)].amount;
}

void TZUDaPIXSchema::setAmount(const char* name, const platform::Decimal& value)
{
    // Keeps the same four places as the JSON readers.
    m_values[indexOf(name, MemberKind::Amount)].amount = value.round(4);
}

bool TZUDaPIXSchema::boolean(const char* name) const { return m_values[indexOf(name, MemberKind::Boolean)].flag; }
void TZUDaPIXSchema::setBoolean(const char* name, bool value) { m_values[indexOf(name, MemberKind::Boolean)].flag = value; }

QDateTime TZUDaPIXSchema::dateTime(const char* name) const
{
    return m_values[indexOf(name, MemberKind::DateTime)].dateTime;
}
int TZUDaPIXSchema::bias(const char* name) const { return m_values[indexOf(name, MemberKind::DateTime)].bias; }
void TZUDaPIXSchema::setDateTime(const char* name, const QDateTime& value, int b)
{
    const int i = indexOf(name, MemberKind::DateTime);
    Value& v = m_values[i];
    const QTime hora = m_def->members[i].dateOnly ? QTime(0, 0) : value.time();
    // Relabels the clock time as UTC without converting it: 10:00 local stays 10:00, and the bias
    // alone records the zone. An invalid input unsets the member.
    v.dateTime = value.isValid() ? QDateTime(value.date(), hora, Qt::UTC) : QDateTime();
    v.bias = b;
}

int TZUDaPIXSchema::ordinal(const char* name) const
{
    return static_cast<int>(m_values[indexOf(name, MemberKind::Enumeration)].number);
}
void TZUDaPIXSchema::setOrdinal(const char* name, int value)
{
    const int i = indexOf(name, MemberKind::Enumeration);
    const int n = static_cast<int>(m_def->members[i].enumeration->texts.size());
    // An ordinal outside the enumeration's texts falls back to 0, its first member, so writing
    // cannot look up a missing text.
    m_values[i].number = (value >= 0 && value < n) ? value : 0;
}

TZUDaPIXSchema& TZUDaPIXSchema::object(const char* name) { return *m_values[indexOf(name, MemberKind::Object)].object; }
const TZUDaPIXSchema& TZUDaPIXSchema::object(const char* name) const
{
    return *m_values[indexOf(name, MemberKind::Object)].object;
}
TZUDaPIXSchemaArray& TZUDaPIXSchema::array(const char* name) { return *m_values[indexOf(name, MemberKind::Array)].array; }
const TZUDaPIXSchemaArray& TZUDaPIXSchema::array(const char* name) const
{
    return *m_values[indexOf(name, MemberKind::Array)].array;
}

bool TZUDaPIXSchema::LoadFromIni(const QString& aIniStr)
{
    // The source is opened before the loader is looked up, so a bad INI raises even for a class
    // that loads nothing and would return false.
    const IniSource ini(aIniStr);
    if (!m_def->iniLoader)
        return false;
    m_def->iniLoader(*this, ini);
    return true;
}

// ---- INI input

struct IniSource::Dados {
    platform::IniFile ini;
};

IniSource::IniSource(const QString& aIniStr)
{
    try {
        m_dados = std::make_unique<Dados>(Dados{platform::iniDe(aIniStr)});
    } catch (const platform::IniError& e) {
        // Converted so that callers handle a single exception type for the whole API.
        throw EZUDaPixException(e.message());
    }
}

// Defined here because unique_ptr needs the complete Dados type to destroy it.
IniSource::~IniSource() = default;

bool IniSource::sectionExists(const QString& section) const { return m_dados->ini.sectionExists(section); }

QString IniSource::text(const QString& section, const QString& key) const
{
    return m_dados->ini.readString(section, key);
}

qint64 IniSource::integer(const QString& section, const QString& key, qint64 defaultValue) const
{
    bool ok = false;
    const qint64 n = m_dados->ini.readString(section, key).trimmed().toLongLong(&ok);
    // A missing, blank or malformed number gives the default instead of raising.
    return ok ? n : defaultValue;
}

platform::Decimal IniSource::decimal(const QString& section, const QString& key) const
{
    const QString t = m_dados->ini.readString(section, key).trimmed();
    // Typed amounts use the lenient reader, so "1.000,50" is accepted, and blank or unreadable
    // text gives zero.
    return t.isEmpty() ? platform::Decimal() : lerValorTolerante(QJsonValue(t));
}

bool IniSource::boolean(const QString& section, const QString& key, bool defaultValue) const
{
    const QString t = m_dados->ini.readString(section, key).trimmed();
    // The words are tested first, in any case; every other text, including a blank one, is left to
    // readBool and the default.
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    return m_dados->ini.readBool(section, key, defaultValue);
}

// Dates are typed the workstation's way ("dd/mm/yyyy", time optional) or as the API writes them.
QDateTime IniSource::dateTime(const QString& section, const QString& key) const
{
    const QString t = m_dados->ini.readString(section, key).trimmed();
    if (t.isEmpty() || t == u"0")
        return {};
    // Each format must match the whole text: "15/03/2024 08:30" fails the first and matches the
    // second, giving 08:30:00.
    for (const char* formato : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(formato));
        if (d.isValid())
            return QDateTime(d.date(), d.time(), Qt::UTC);
    }
    int bias = -1;
    // The offset is read and dropped, so a text ending in "-03:00" gives its clock time unshifted.
    return StrToPIXDateTime(t, &bias);
}

void LoadInfoAdicionaisFromIni(TZUDaPIXSchemaArray& infoAdicionais, const IniSource& ini)
{
    // Numbering must be continuous from 001: with sections 001, 002 and 004, only two items are
    // loaded. Items are added to those already in the list, and New raises once its limit is
    // reached.
    for (int n = 1;; ++n) {
        const QString secao = QStringLiteral("infoAdicionais%1").arg(n, 3, 10, QLatin1Char('0'));
        if (!ini.sectionExists(secao))
            return;
        TZUDaPIXSchema& item = infoAdicionais.New();
        item.setText("nome", ini.text(secao, QStringLiteral("nome")));
        item.setText("valor", ini.text(secao, QStringLiteral("valor")));
    }
}

// ---- TZUDaPIXSchemaArray

TZUDaPIXSchemaArray::TZUDaPIXSchemaArray(const SchemaDef& itemDef, const QString& ArrayName, int maxItems)
    : m_itemDef(&itemDef), m_arrayName(ArrayName), m_maxItems(maxItems)
{
}

// The item is held through a pointer, so the returned reference survives later growth of the list,
// until Clear or the list's destruction.
TZUDaPIXSchema& TZUDaPIXSchemaArray::New()
{
    if (m_maxItems > 0 && Count() >= m_maxItems)
        throw EZUDaPixException(QStringLiteral("Limite de %1 atingido (%2)").arg(m_arrayName).arg(m_maxItems));
    m_items.push_back(std::make_unique<TZUDaPIXSchema>(*m_itemDef));
    return *m_items.back();
}

void TZUDaPIXSchemaArray::Insert(int Index)
{
    // The position is clamped: a negative index inserts at the front, and one past the end
    // appends.
    m_items.insert(m_items.begin() + qBound(0, Index, Count()), std::make_unique<TZUDaPIXSchema>(*m_itemDef));
}

void TZUDaPIXSchemaArray::Assign(const TZUDaPIXSchemaArray& Source)
{
    // The list is emptied before copying, so Source has to be a different list.
    Clear();
    for (const auto& item : Source.m_items)
        New().AssignSchema(*item);
}

void TZUDaPIXSchemaArray::WriteToJSon(QJsonObject& AJSon) const
{
    if (IsEmpty())
        return;
    QJsonArray a;
    for (const auto& item : m_items) {
        QJsonObject o;
        item->WriteToJSon(o);
        // An empty item still adds {}, which keeps the item count and positions the same when read
        // back.
        a.append(o);
    }
    AJSon.insert(m_arrayName, a);
}

void TZUDaPIXSchemaArray::ReadFromJSon(QJsonObject& AJSon)
{
    Clear();
    const QJsonArray a = AJSon.value(m_arrayName).toArray();
    for (const QJsonValue& v : a) {
        // Each element is read from a copy, so AJSon stays unchanged. An element that is not an
        // object becomes a blank item.
        QJsonObject o = v.toObject();
        New().ReadFromJSon(o);
    }
}

QString TZUDaPIXSchemaArray::AsJSON() const
{
    QJsonObject o;
    WriteToJSon(o);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Expects an object holding the list under its name, such as {"recs":[...]}; a bare array raises,
// with the list already cleared.
void TZUDaPIXSchemaArray::SetAsJSON(const QString& json)
{
    Clear();
    QJsonObject o = parseObject(json);
    ReadFromJSon(o);
}

// ---- pagination of every query

const SchemaDef kPaginacao{"TZUDaPIXPaginacao",
                           {
                               {"itensPorPagina", "itensPorPagina", MemberKind::Integer, Written::Always},
                               {"paginaAtual", "paginaAtual", MemberKind::Integer, Written::Always},
                               {"quantidadeDePaginas", "quantidadeDePaginas", MemberKind::Integer, Written::Always},
                               {"quantidadeTotalDeItens", "quantidadeTotalDeItens", MemberKind::Integer, Written::Always},
                           }};

} // namespace kiv::payments::pix
