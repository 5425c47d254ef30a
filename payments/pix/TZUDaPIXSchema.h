// Base of the PIX API records: each record class is a table of members over one generic object.
#pragma once

#include "payments/pix/EZUDaPixException.h"
#include "payments/pix/ZUDaPIXEnums.h"
#include "platform/decimal/Decimal.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <span>
#include <vector>

namespace kiv::payments::pix {

class TZUDaPIXSchema;
class TZUDaPIXSchemaArray;
class IniSource;
struct SchemaDef;

enum class MemberKind {
    Text,
    Integer,       // 64-bit JSON number; a numeric string is read too
    Amount,        // four places, written as a two-place string
    Boolean,       // JSON true/false
    BooleanAsInt,  // written as the integer 1 (or 1/0 when written always); emptyNumber 1: true after Clear
    IspbText,      // integer written as 8 digits; unreadable or absent is -1
    DateTime,      // with its zone offset kept beside it
    DateTimeZ,     // always with the suffix Z; written always as "" when unset (emptyNumber 1: the zero date-time)
    Date,          // yyyy-MM-dd
    Enumeration,
    Object,
    Array,
};

enum class Written {
    Always,
    NotEmpty,     // text not empty, number/amount/date not 0, enumeration not its first member, object not empty
    NotNegative,  // number or amount of 0 or more (unset is -1)
    Positive,     // number or amount above 0
};

// Cleans or checks a value a caller sets; raises EZUDaPixException with the check's message.
using TextRule = QString (*)(const QString& value, bool isBacen);
using NumberRule = qint64 (*)(qint64 value);

struct MemberDef {
    const char* name;  // property name
    const char* json;  // JSON key
    MemberKind kind;
    Written written = Written::NotEmpty;
    int size = 0;                        // longest text kept; most items of a list (0: no limit)
    TextRule textRule = nullptr;
    NumberRule numberRule = nullptr;
    const EnumTexts* enumeration = nullptr;
    const SchemaDef* nested = nullptr;   // object, or item of a list
    qint64 emptyNumber = 0;              // the value after Clear (-1 where unset is -1)
    bool countsForEmpty = true;
    bool lenientAmount = false;          // "10,50", "1.000,50" read as amounts
    bool dateOnly = false;               // the setter keeps the date and drops the time
    bool amountOrObject = false;         // object read from a bare amount too: it goes to the object's "valor"
    bool checkUnchanged = false;         // the setter's rule runs even when the value is the one held
};

// Where a class writes or reads other than member by member in table order.
using SchemaWriter = void (*)(const TZUDaPIXSchema& self, QJsonObject& target);
using SchemaReader = void (*)(TZUDaPIXSchema& self, QJsonObject& source);
using SchemaIniLoader = void (*)(TZUDaPIXSchema& self, const IniSource& ini);

struct SchemaDef {
    const char* className;
    std::vector<MemberDef> members;      // in writing order
    const SchemaDef* parent = nullptr;   // for AssignSchema: a record of a derived class is accepted
    bool firstObjectOnly = false;        // writes only its first non-empty object (withdrawal or change)
    bool neverEmpty = false;             // always written, even with nothing set
    bool emptyUnlessAll = false;         // empty as soon as one counted member is empty
    bool assignThroughSetters = false;   // Assign sends checked texts through their rules
    SchemaWriter writer = nullptr;
    SchemaReader reader = nullptr;
    SchemaIniLoader iniLoader = nullptr; // LoadFromIni; classes without one load nothing
    [[nodiscard]] bool derivesFrom(const SchemaDef& other) const;
};

// Date-time texts of the API: offset in minutes to add to local time for UTC (180 for -03:00; -1 none).
[[nodiscard]] QString PIXDateTimeToStr(const QDateTime& dt, int bias);
[[nodiscard]] QDateTime StrToPIXDateTime(const QString& text, int* bias);

class TZUDaPIXSchema {
public:
    explicit TZUDaPIXSchema(const SchemaDef& def, const QString& ObjectName = {});
    virtual ~TZUDaPIXSchema();
    TZUDaPIXSchema(const TZUDaPIXSchema&) = delete;
    TZUDaPIXSchema& operator=(const TZUDaPIXSchema&) = delete;

    [[nodiscard]] const SchemaDef& def() const { return *m_def; }
    [[nodiscard]] QString ClassName() const { return QString::fromLatin1(m_def->className); }
    [[nodiscard]] const QString& ObjectName() const { return m_objectName; }
    [[nodiscard]] bool IsBacen() const { return m_isBacen; }
    void SetIsBacen(bool v) { m_isBacen = v; }

    void Clear();
    [[nodiscard]] bool IsEmpty() const;
    // Same class only; AssignSchema copies from a record of this class or a derived one and ignores others.
    void Assign(const TZUDaPIXSchema& Source);
    void AssignSchema(const TZUDaPIXSchema& Source);

    void WriteToJSon(QJsonObject& AJSon) const;
    void ReadFromJSon(QJsonObject& AJSon);
    [[nodiscard]] QString AsJSON() const;
    void SetAsJSON(const QString& json);
    // INI text (it holds "[", "]" and "=") or the name of an INI file; the object is not cleared first.
    bool LoadFromIni(const QString& aIniStr);

    // Member by member in table order: what a class's own writer or reader starts from.
    void writeMembers(QJsonObject& target) const;
    void readMembers(QJsonObject& source);
    void writeMember(const char* name, QJsonObject& target) const;
    void readMember(const char* name, QJsonObject& source);
    // Stores a text as given: no check, no cut (INI loads that bypass the setter).
    void setTextRaw(const char* name, const QString& value);

    // Values by property name; a name the class lacks raises.
    [[nodiscard]] QString text(const char* name) const;
    void setText(const char* name, const QString& value);
    [[nodiscard]] qint64 integer(const char* name) const;
    void setInteger(const char* name, qint64 value);
    [[nodiscard]] platform::Decimal amount(const char* name) const;
    void setAmount(const char* name, const platform::Decimal& value);
    [[nodiscard]] bool boolean(const char* name) const;
    void setBoolean(const char* name, bool value);
    [[nodiscard]] QDateTime dateTime(const char* name) const;
    [[nodiscard]] int bias(const char* name) const;
    void setDateTime(const char* name, const QDateTime& value, int bias = -1);
    [[nodiscard]] int ordinal(const char* name) const;
    void setOrdinal(const char* name, int value);
    [[nodiscard]] TZUDaPIXSchema& object(const char* name);
    [[nodiscard]] const TZUDaPIXSchema& object(const char* name) const;
    [[nodiscard]] TZUDaPIXSchemaArray& array(const char* name);
    [[nodiscard]] const TZUDaPIXSchemaArray& array(const char* name) const;

private:
    struct Value {
        QString text;
        qint64 number = 0;
        platform::Decimal amount;
        bool flag = false;
        QDateTime dateTime;
        int bias = -1;
        std::unique_ptr<TZUDaPIXSchema> object;
        std::unique_ptr<TZUDaPIXSchemaArray> array;
    };
    [[nodiscard]] int indexOf(const char* name, MemberKind kind) const;
    [[nodiscard]] int indexOf(const char* name) const;
    [[nodiscard]] bool memberEmpty(int i) const;
    void writeMember(int i, QJsonObject& o) const;
    void readMember(int i, QJsonObject& o);
    void writeContents(QJsonObject& o) const;
    void readContents(QJsonObject& o);

    const SchemaDef* m_def;
    QString m_objectName;
    bool m_isBacen = false;
    std::vector<Value> m_values;
};

class TZUDaPIXSchemaArray {
public:
    TZUDaPIXSchemaArray(const SchemaDef& itemDef, const QString& ArrayName, int maxItems = 0);

    [[nodiscard]] const QString& ArrayName() const { return m_arrayName; }
    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }
    [[nodiscard]] TZUDaPIXSchema& operator[](int i) { return *m_items.at(i); }
    [[nodiscard]] const TZUDaPIXSchema& operator[](int i) const { return *m_items.at(i); }

    void Clear() { m_items.clear(); }
    [[nodiscard]] bool IsEmpty() const { return m_items.empty(); }
    // A new empty item appended (refused past the list's limit).
    TZUDaPIXSchema& New();
    void Insert(int Index);
    void Assign(const TZUDaPIXSchemaArray& Source);

    void WriteToJSon(QJsonObject& AJSon) const;
    void ReadFromJSon(QJsonObject& AJSon);
    [[nodiscard]] QString AsJSON() const;
    void SetAsJSON(const QString& json);

private:
    const SchemaDef* m_itemDef;
    QString m_arrayName;
    int m_maxItems;
    std::vector<std::unique_ptr<TZUDaPIXSchema>> m_items;
};

// One class of the API: its table, under the class's own name.
template <const SchemaDef& Def>
class TZUDaPIXSchemaOf : public TZUDaPIXSchema {
public:
    explicit TZUDaPIXSchemaOf(const QString& ObjectName = {}) : TZUDaPIXSchema(Def, ObjectName) {}
};

// The INI a LoadFromIni reads, with the number readers the loaders share.
class IniSource {
public:
    explicit IniSource(const QString& aIniStr);
    ~IniSource();
    [[nodiscard]] bool sectionExists(const QString& section) const;
    [[nodiscard]] QString text(const QString& section, const QString& key) const;
    [[nodiscard]] qint64 integer(const QString& section, const QString& key, qint64 defaultValue = 0) const;
    [[nodiscard]] platform::Decimal decimal(const QString& section, const QString& key) const;
    [[nodiscard]] bool boolean(const QString& section, const QString& key, bool defaultValue = false) const;
    [[nodiscard]] QDateTime dateTime(const QString& section, const QString& key) const;

private:
    struct Dados;
    std::unique_ptr<Dados> m_dados;
};

// The "infoAdicionais001", "infoAdicionais002" ... sections, one item each, through the setters.
void LoadInfoAdicionaisFromIni(TZUDaPIXSchemaArray& infoAdicionais, const IniSource& ini);

extern const SchemaDef kPaginacao;
using TZUDaPIXPaginacao = TZUDaPIXSchemaOf<kPaginacao>;

} // namespace kiv::payments::pix
