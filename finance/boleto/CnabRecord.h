#pragma once

// One CNAB record described once, as a table of fields; the writer and the reader both work
// from it, so a position is never written in two places.

#include "EZUDaBoleto.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>
#include <stdexcept>
#include <string_view>

namespace kiv::finance::boleto {

enum class CnabFill {
    Numeric,      // digits only, zero-padded on the left
    Alpha,        // text, blank-filled on the right and cut to the width
    NumericConst, // source is the literal digits written
    AlphaConst,   // source is the literal text written
    ZeroText,     // a code of any characters, zero-padded on the left; too long throws
    BlankPadded,  // text, blank-padded on the left and cut to the width
};

struct CnabField {
    int first = 0; // 1-based position, as the bank manuals give it
    int width = 0;
    CnabFill fill = CnabFill::Alpha;
    std::string_view source; // value name, or the literal of a constant
};

enum class CnabLayoutCheck { Ok, BadLength, Empty, BadWidth, Gap, Overlap, WrongTotal, LongConstant };

struct CnabLayoutProblem {
    CnabLayoutCheck check = CnabLayoutCheck::Ok;
    int field = -1; // index of the offending field
};

// A constant's length in characters ("COBRANÇA" is eight).
constexpr int caracteresUtf8(std::string_view texto)
{
    int n = 0;
    for (const char c : texto)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

// constexpr so that each bank's tables can be proven whole at compile time.
constexpr CnabLayoutProblem checkCnabLayout(std::span<const CnabField> fields, int length)
{
    // 240 and 400, and the 710-character detail some banks extend the 400 one to.
    if (length != 240 && length != 400 && length != 710)
        return {CnabLayoutCheck::BadLength, -1};
    if (fields.empty())
        return {CnabLayoutCheck::Empty, -1};
    int next = 1;
    for (int i = 0; i < int(fields.size()); ++i) {
        const CnabField& f = fields[size_t(i)];
        if (f.width <= 0)
            return {CnabLayoutCheck::BadWidth, i};
        if (f.first > next)
            return {CnabLayoutCheck::Gap, i};
        if (f.first < next)
            return {CnabLayoutCheck::Overlap, i};
        if ((f.fill == CnabFill::NumericConst || f.fill == CnabFill::AlphaConst)
            && caracteresUtf8(f.source) > f.width)
            return {CnabLayoutCheck::LongConstant, i};
        next = f.first + f.width;
    }
    if (next != length + 1)
        return {CnabLayoutCheck::WrongTotal, int(fields.size()) - 1};
    return {};
}

// A table that does not add up: a fault of the program, found when the record is built.
class CnabLayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value that does not fit its field. Cutting it would send the bank another number (120
// protest days as 12), so the record is refused; the message names the record and the field.
class ECnabCampo : public EZUDaBoleto {
public:
    using EZUDaBoleto::EZUDaBoleto;
};

using CnabValues = QHash<QString, QString>;

class CnabRecord;

// The fields of one line as its record reads them, looked up by name: a text field without its blanks on the
// right, a numeric field as written; a numeric field that is not all digits is left out (its fault is among the
// read's errors). The values are views of the line, made into text only when asked for, so that reading a line
// costs no more than the fields its reader takes.
class CnabLidos {
public:
    [[nodiscard]] QString value(QStringView nome) const { return vista(nome).toString(); }
    [[nodiscard]] QString value(QLatin1String nome) const { return vista(nome).toString(); }
    [[nodiscard]] bool contains(QStringView nome) const;
    // Empty when the line has no such field.
    [[nodiscard]] QStringView vista(QStringView nome) const;
    [[nodiscard]] QStringView vista(QLatin1String nome) const;

private:
    friend class CnabRecord;
    // The field read under that name, or -1.
    [[nodiscard]] int lido(int campo) const;
    [[nodiscard]] QStringView vistaDe(int campo) const;

    const CnabRecord* m_registro = nullptr;  // none: a line that could not be read, no fields
    QString m_linha;                         // as long as the record
    QList<int> m_ausentes;                   // numeric fields that are not all digits
};

class CnabRecord {
public:
    // Throws CnabLayoutError when the table has a gap, an overlap or the wrong total.
    CnabRecord(QString name, std::span<const CnabField> fields, int length);

    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] int length() const { return m_length; }

    // One line without its terminator. A numeric value that is not all digits, or a number or
    // code longer than its field, throws ECnabCampo; free text is cut to its field.
    [[nodiscard]] QString write(const CnabValues& values) const;

    struct Read {
        CnabLidos values;
        QStringList errors; // empty when the line was read whole
    };
    // Lines may arrive right-trimmed; the missing tail reads as blanks.
    [[nodiscard]] Read read(QStringView line) const;
    [[nodiscard]] Read read(const QString& line) const;

private:
    friend class CnabLidos;
    // The last field of that name that is not a constant, or -1.
    template <typename Nome>
    [[nodiscard]] int campo(Nome nome) const;
    // The same for a name the readers pass as a literal: remembered per thread by where the name is.
    [[nodiscard]] int campoLiteral(QLatin1String nome) const;
    void indexa();

    QString m_name;
    std::span<const CnabField> m_fields;
    int m_length;
    // Names to fields: open addressing by a hash of the name's characters, each slot a field or -1.
    std::vector<int> m_indice;
    std::vector<quint32> m_hashes;    // of each field's name
    std::vector<int> m_mesmoNome;     // per field, the previous field of its name, or -1
    std::vector<char> m_indexado;     // per field, whether it is the one its name finds
};

// The file text: every line followed by CR LF.
[[nodiscard]] QString cnabFileText(const QStringList& lines);
// Splits a file on CR LF or LF, dropping the empty tail.
[[nodiscard]] QStringList cnabFileLines(const QString& text);
// A return line cut to its record's `length` when all it has past it is blanks or CR (a file padded
// or saved with an extra CR); any other line as it is, for its length to be refused.
[[nodiscard]] QString linhaRetornoNoTamanho(const QString& line, int length);
[[nodiscard]] bool soBrancosAlem(QStringView line, int length);
// The same, and a shorter line that is not empty padded with blanks to the record (a CR at its end dropped):
// what a file whose trailing blanks were trimmed had.
[[nodiscard]] QString linhaRetornoNoRegistro(const QString& line, int length);

struct CnabLineRead {
    int line = 0; // 1-based
    const CnabRecord* record = nullptr;
    CnabRecord::Read read;
};

// Reads every line with the record the picker chooses for it; a faulty line is reported with
// its own errors and the following lines are still read.
template <typename Picker>
QList<CnabLineRead> readCnabFile(const QStringList& lines, Picker pick)
{
    QList<CnabLineRead> out;
    out.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        CnabLineRead r;
        r.line = i + 1;
        r.record = pick(QStringView(lines[i]));
        if (r.record)
            r.read = r.record->read(lines[i]);
        else
            r.read.errors << QStringLiteral("Linha %1: tipo de registro desconhecido").arg(i + 1);
        out << std::move(r);
    }
    return out;
}

} // namespace kiv::finance::boleto
