#pragma once

// The FEBRABAN rules of the barcode and the typeable line, written out here from the published
// rule so that the tests judge the layouts with a calculation of their own; and a way to write
// an expected CNAB record from a bank table, field by field.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace febraban {

// Weights 2, 1, 2, 1... from the right; a product over 9 adds its two digits.
inline int modulo10(const QString& digitos)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        int p = (digitos.at(i).unicode() - '0') * peso;
        soma += p > 9 ? p / 10 + p % 10 : p;
        peso = peso == 2 ? 1 : 2;
    }
    const int d = 10 - soma % 10;
    return d == 10 ? 0 : d;
}

// Weights 2 to 9 from the right, cycling; the remainder of the sum by 11.
inline int resto11(const QString& digitos, int pesoMaximo = 9)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += (digitos.at(i).unicode() - '0') * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    return soma % 11;
}

// The general digit of the barcode: 11 minus the remainder, 1 in place of 0, 10 and 11.
inline int digitoGeral(const QString& codigo43)
{
    const int d = 11 - resto11(codigo43);
    return d == 0 || d >= 10 ? 1 : d;
}

// The due-date factor of the cycle that began on 22/02/2025 (factor 1000).
inline QString fator(const QDate& vencimento)
{
    return QString::number(QDate(2025, 2, 22).daysTo(vencimento) + 1000).rightJustified(4, QLatin1Char('0'));
}

// The 47 digits of the typeable line of a barcode.
inline QString linhaDigitavel(const QString& barras)
{
    const QString c1 = barras.left(4) + barras.mid(19, 5);
    const QString c2 = barras.mid(24, 10);
    const QString c3 = barras.mid(34, 10);
    return c1 + QString::number(modulo10(c1)) + c2 + QString::number(modulo10(c2)) + c3
        + QString::number(modulo10(c3)) + barras.mid(4, 1) + barras.mid(5, 14);
}

// A barcode built by the rule from its parts, the value in cents.
inline QString codigoDeBarras(const QString& banco, const QDate& vencimento, const QString& centavos,
                              const QString& campoLivre)
{
    const QString sem = banco + QLatin1Char('9') + fator(vencimento) + centavos.rightJustified(10, QLatin1Char('0')) + campoLivre;
    return sem.left(4) + QString::number(digitoGeral(sem)) + sem.mid(4);
}

// Checks a barcode and its line against the rule: 44 digits whose general digit is right, and
// a line of 47 digits whose three field digits are right.
inline void conferir(const QString& barras, const QString& linha)
{
    ASSERT_EQ(barras.size(), 44) << barras.toStdString();
    const QString sem = barras.left(4) + barras.mid(5);
    EXPECT_EQ(barras.mid(4, 1), QString::number(digitoGeral(sem))) << barras.toStdString();
    QString digitos;
    for (const QChar c : linha)
        if (c.isDigit())
            digitos += c;
    ASSERT_EQ(digitos.size(), 47) << linha.toStdString();
    EXPECT_EQ(digitos, linhaDigitavel(barras));
    EXPECT_EQ(digitos.mid(9, 1), QString::number(modulo10(digitos.left(9))));
    EXPECT_EQ(digitos.mid(20, 1), QString::number(modulo10(digitos.mid(10, 10))));
    EXPECT_EQ(digitos.mid(31, 1), QString::number(modulo10(digitos.mid(21, 10))));
}

// An expected record: blanks, with the given texts at 1-based positions.
inline QString registro(int tamanho, std::initializer_list<std::pair<int, QString>> campos)
{
    QString l(tamanho, QLatin1Char(' '));
    for (const auto& [pos, texto] : campos) {
        EXPECT_LE(pos - 1 + texto.size(), tamanho) << "field at " << pos << " runs past the record";
        l.replace(pos - 1, texto.size(), texto);
    }
    return l;
}

inline QString zeros(int n) { return QString(n, QLatin1Char('0')); }
inline QString num(qlonglong v, int n) { return QString::number(v).rightJustified(n, QLatin1Char('0')); }
inline QString txt(const char* v, int n) { return QString::fromUtf8(v).leftJustified(n, QLatin1Char(' ')); }

// The file as the bank receives it: every record in the code page, CR LF after each.
inline QByteArray arquivo(const QStringList& linhas)
{
    QByteArray out;
    for (const QString& l : linhas)
        out += l.toLatin1() + "\r\n";
    return out;
}

// Compares two files record by record, so a difference names its line and position.
inline void mesmoArquivo(const QByteArray& obtido, const QByteArray& esperado)
{
    const QList<QByteArray> a = obtido.split('\n');
    const QList<QByteArray> b = esperado.split('\n');
    ASSERT_EQ(a.size(), b.size()) << "records";
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        qsizetype p = 0;
        while (p < a[i].size() && p < b[i].size() && a[i][p] == b[i][p])
            ++p;
        ADD_FAILURE() << "line " << i + 1 << ", position " << p + 1 << ":\n  got      " << a[i].mid(p, 40).constData()
                      << "\n  expected " << b[i].mid(p, 40).constData();
    }
    EXPECT_EQ(obtido, esperado);
}

} // namespace febraban
