// How the NFS-e INI forms and requests read and write their values: tolerant numbers and dates, the
// strict dates, and the Brazilian texts the writers produce.
#pragma once

#include "platform/decimal/Decimal.h"
#include "platform/ini/IniFile.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace kiv::fiscal::nfse::ini {

using platform::Decimal;
using platform::IniFile;

// "." and "," both mark the decimals; when several appear, the last one does and the others are
// dropped. Empty or unreadable: zero.
[[nodiscard]] Decimal DecimalTolerante(const QString& texto);
[[nodiscard]] Decimal LerDecimal(const IniFile& ini, QStringView secao, QStringView chave);

// A date, or a date and time, in the shop's short form: day/month/year, then hh:mm[:ss]. Day zero of
// the stored dates reads as "no date" (a null QDateTime); none for text that is not such a date.
[[nodiscard]] std::optional<QDateTime> DataCurta(const QString& texto);
// "0" or empty: no date; any other text must be a date (raises otherwise).
[[nodiscard]] QDateTime LerDataComoTexto(const IniFile& ini, QStringView secao, QStringView chave);
// Missing or unreadable: no date.
[[nodiscard]] QDateTime LerDataDireta(const IniFile& ini, QStringView secao, QStringView chave);
// Missing or unreadable: `padrao`.
[[nodiscard]] QDateTime LerDataEstrita(const IniFile& ini, QStringView secao, QStringView chave,
                                       const QDateTime& padrao);
// Tolerant: "0" or empty no date; a trailing zone ("Z", "+hh:mm", "-hh:mm") is dropped; "-", "." and
// "/" all separate the date's parts; year first (ISO) or day first; unreadable gives no date.
[[nodiscard]] QDateTime DataTolerante(const QString& texto);

// The writers' texts: decimals with "," and at most 15 significant digits, dates dd/MM/yyyy, date-times
// with the time unless it is exactly midnight.
[[nodiscard]] QString TextoDecimal(const Decimal& valor);
[[nodiscard]] QString TextoData(const QDateTime& valor);
[[nodiscard]] QString TextoDataHora(const QDateTime& valor);

} // namespace kiv::fiscal::nfse::ini
