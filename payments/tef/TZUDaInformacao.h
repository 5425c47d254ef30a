// A numbered field's value with its typed readings and writings.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace kiv::payments::tef {

class TZUDaInformacao {
public:
    TZUDaInformacao() = default;
    explicit TZUDaInformacao(QString valor) : m_valor(std::move(valor)) {}

    [[nodiscard]] const QString& AsString() const { return m_valor; }
    void setAsString(const QString& valor) { m_valor = valor; }

    // Not a number reads as 0.
    [[nodiscard]] qint64 AsInteger() const;
    // Amounts travel as cents with or without separators: "4750" and "47,50" both read 47.50.
    [[nodiscard]] platform::Decimal AsFloat() const;
    // An amount as AsFloat reads it: digits in cents, with a sign or separators; empty is none.
    [[nodiscard]] bool EhValor() const;
    // An invalid value reads as a null date/time. Six-digit dates and the time stamp take the
    // century or year of `hoje`.
    [[nodiscard]] QDate AsDate(QDate hoje = QDate::currentDate()) const;
    [[nodiscard]] QTime AsTime() const;
    [[nodiscard]] QDateTime AsTimeStamp(QDate hoje = QDate::currentDate()) const;
    [[nodiscard]] QDateTime AsTimeStampSQL() const;

    void setAsInteger(qint64 valor) { m_valor = QString::number(valor); }
    // Zero writes an empty value.
    void setAsFloat(const platform::Decimal& valor);
    void setAsDate(QDate data);
    void setAsTime(QTime hora);
    void setAsTimeStampSQL(const QDateTime& momento);

private:
    [[nodiscard]] QString digitos() const;
    QString m_valor;
};

} // namespace kiv::payments::tef
