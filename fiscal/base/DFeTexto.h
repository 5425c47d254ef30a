// Text, number and date helpers of the fiscal-document layer.
#pragma once

#include "fiscal/base/EZUDaException.h"
#include "platform/decimal/Decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <QString>

#include <optional>

namespace kiv::fiscal {

// A value that cannot become a date, time or number where one is required.
class EConvertError : public EZUDaException {
public:
    using EZUDaException::EZUDaException;
};

// Accented letters become plain letters; anything else outside printable ASCII other than
// backspace, line feed and carriage return becomes a blank.
QString RemoverAcentos(const QString& text);

// The Windows single-byte code page of the stored files; characters it lacks become "?".
QByteArray ParaCodePage(const QString& text);
QString DeCodePage(const QByteArray& bytes);
// Text as it comes back after a trip through the code page.
QString NoCodePage(const QString& text);

// Bytes of a text file: a byte-order mark chooses the encoding, else the code page.
QString DecodificarArquivoTexto(const QByteArray& bytes);

// Decimal text with "." or ","; with several separators only the last one counts (9.876,54).
std::optional<platform::Decimal> LerDecimalFlexivel(const QString& text);

// Date-times read from documents are naive clock times: they are held as Qt::UTC so that no
// time-zone rule (a missing midnight in old daylight-saving changes) can move them.
QDateTime DataHora(const QDate& date, const QTime& time = QTime(0, 0));

enum class OrdemData { AnoMesDia, DiaMesAno, MesDiaAno };
// ISO 8601 forms (date alone, or with "T"/blank and a time; fractions are dropped), "-" or "/"
// between fields in the given order, six digits as year and month, eight as year, month and day.
// A time with "Z" or an offset keeps it: the clock time as written in a zone of that offset, so the
// value is written back as read; without one the value is a naive clock time (DataHora). A year
// "0000" gives a null date-time; an unreadable text raises EConvertError.
QDateTime LerDataHora(const QString& text, OrdemData ordem);

// The offset (seconds east of UTC) a date-time carries of its own: read with one, or made in a zone;
// none for the naive clock times and the workstation's local time.
std::optional<int> FusoProprio(const QDateTime& dt);
// "-03:00" for -10800.
QString TextoFuso(int segundos);
// A naive clock time placed in the offset `fuso` ("-04:00"), the zone of the document's state; a
// value that has its own offset, a zero date or an unreadable offset stays as it is.
QDateTime NoFuso(const QDateTime& dt, const QString& fuso);

// "Zero date" of the records: a null or invalid date-time.
inline bool DataVazia(const QDateTime& dt) { return !dt.isValid() || !dt.date().isValid(); }

} // namespace kiv::fiscal

namespace kiv::fiscal {
// Largest XML file or stream the readers take; checked before anything is decoded.
inline constexpr qsizetype kTamanhoMaximoXml = 32 * 1024 * 1024;

// Bytes of an XML file or stream: a byte-order mark chooses the encoding, else the declared one.
// A file declared UTF-8 with a byte that is not UTF-8 raises EZUDaException naming the position;
// one that declares nothing is UTF-8 when valid and the code page otherwise. Files larger than
// kTamanhoMaximoXml raise EZUDaException.
QString DecodificarXml(const QByteArray& bytes);

// The rest of a file or stream, at most kTamanhoMaximoXml + 1 bytes (so that DecodificarXml
// refuses a longer one), read in pieces: nothing of the size of the limit is set aside first.
QByteArray LerBytesXml(QIODevice& device);
} // namespace kiv::fiscal
