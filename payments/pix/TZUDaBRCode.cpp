/*
 * Builds and reads the text of a PIX QR code: a run of fields, each with a two-digit id, a
 * two-digit length and the value. The outer list holds the plain fields, while the key, location
 * and transaction id sit in four inner lists. AsString folds those lists into fields 26, 27, 62
 * and 80 and closes with the checksum; SetAsString splits them again but does not check the sum,
 * which is left to ValidateCRC. Until AsString has run, the outer fields may lag behind the inner
 * lists.
 */
#include "payments/pix/TZUDaBRCode.h"

#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

namespace kiv::payments::pix {

namespace {

// Ids and lengths have two digits each, so 99 bounds both.
constexpr int kMaxTamanho = 99;
const QString kGui = QStringLiteral("br.gov.bcb.pix");
const QString kOutro = QStringLiteral("br.com.other");

bool doisDigitos(QStringView s, int& valor)
{
    // isDigit also accepts the digits of other scripts, which would give wrong numbers below; the
    // comparison with '9' keeps them out. A slice cut short by the end of the text fails on its
    // size.
    if (s.size() != 2 || !s[0].isDigit() || !s[1].isDigit() || s[0].unicode() > '9' || s[1].unicode() > '9')
        return false;
    valor = (s[0].unicode() - '0') * 10 + (s[1].unicode() - '0');
    return true;
}

// Pads but does not cut: zeros(7, 2) is "07", zeros(123, 2) stays "123".
QString zeros(qint64 v, int largura) { return QStringLiteral("%1").arg(v, largura, 10, QLatin1Char('0')); }

// For example, tlv(5, "***") gives "0503***".
QString tlv(int id, const QString& valor) { return zeros(id, 2) + zeros(valor.size(), 2) + valor; }

} // namespace

// Names and cities travel as plain ASCII: accents dropped, anything else unprintable becomes a blank.
QString TextoSimplesPix(const QString& s)
{
    QString out;
    // Form D splits an accented letter into the letter and its mark, so dropping the marks turns
    // "São" into "Sao".
    for (QChar c : s.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        out += (c.unicode() >= 32 && c.unicode() <= 126) ? c : QChar(u' ');
    }
    return out;
}

// ---- TZUDaTLV

void TZUDaTLV::SetV(const QString& v)
{
    // A longer value is cut to 99 characters here, whereas TZUDaEMVList::SetValueID refuses it.
    if (v != m_v)
        m_v = v.left(kMaxTamanho);
}

QString TZUDaTLV::AsString() const { return tlv(m_t, m_v); }

void TZUDaTLV::SetAsString(const QString& texto)
{
    Clear();
    int id = 0;
    int tamanho = 0;
    const QStringView s(texto);
    // The text must be exactly one field: "0503***" passes, while one character more or less is
    // refused. The object was cleared before, so it is empty after a failure.
    if (!doisDigitos(s.mid(0, 2), id) || !doisDigitos(s.mid(2, 2), tamanho) || s.mid(4).size() != tamanho)
        throw EZUDaPixException(QStringLiteral("String TLV inválida"));
    m_t = id;
    m_v = s.mid(4).toString();
}

void TZUDaTLV::Clear()
{
    m_t = 0;
    m_v.clear();
}

// ---- TZUDaEMVList

QString TZUDaEMVList::GetValueID(int AId) const
{
    // An id without a field gives an empty text, on which the getters and the required-field
    // checks rely.
    if (AId > kMaxTamanho)
        throw EZUDaPixException(QStringLiteral("O ID máximo para EMV é 99"));
    const auto it = m_fields.find(AId);
    return it == m_fields.end() ? QString() : it->second;
}

void TZUDaEMVList::SetValueID(int AId, const QString& AValue)
{
    if (AId > kMaxTamanho)
        throw EZUDaPixException(QStringLiteral("O ID máximo para EMV é 99"));
    if (AValue.size() > kMaxTamanho)
        throw EZUDaPixException(QStringLiteral("O tamanho máximo para conteúdo EMV é 99"));
    // Setting an empty value removes the field; this is how the callers take one out.
    if (AValue.isEmpty())
        m_fields.erase(AId);
    else
        m_fields[AId] = AValue;
}

QString TZUDaEMVList::listText() const
{
    QString out;
    for (const auto& [id, valor] : m_fields) {
        if (id < 0 || id > kMaxTamanho)
            continue;
        // The value is trimmed before its length is counted, and one made only of blanks is left
        // out although it is stored.
        const QString v = valor.trimmed().left(kMaxTamanho);
        if (!v.isEmpty())
            out += tlv(id, v);
    }
    return out;
}

QString TZUDaEMVList::AsString() { return listText(); }

void TZUDaEMVList::SetAsString(const QString& texto)
{
    m_fields.clear();
    const QString s = texto.trimmed();
    const QStringView v(s);
    qsizetype pos = 0;  // 0-based; the loop runs while the 1-based position is below the length
    // For "000201" the first pass reads id 0, length 2 and value "01", then moves on by 2 + 4 to
    // position 6 and ends. An empty text never enters the loop and leaves the list empty, and an
    // id that comes twice keeps its last value.
    while (pos + 1 < s.size()) {
        int id = 0;
        int tamanho = 0;
        if (!doisDigitos(v.mid(pos, 2), id) || !doisDigitos(v.mid(pos + 2, 2), tamanho) || tamanho < 1)
            throw EZUDaPixException(QStringLiteral("String EMV inválida"));
        SetValueID(id, v.mid(pos + 4, tamanho).toString());
        pos += tamanho + 4;
    }
}

// ---- TZUDaBRCode

TZUDaBRCode::TZUDaBRCode() { Clear(); }

void TZUDaBRCode::softError(const QString& message) const
{
    // With m_ignoreErrors set the caller simply carries on, so code after a soft error must cope
    // with the faulty value.
    if (!m_ignoreErrors)
        throw EZUDaPixException(message);
}

void TZUDaBRCode::checkRequired(bool present, const QString& name) const
{
    if (!present)
        softError(QStringLiteral("Campo obrigatório, não informado: %1").arg(name));
}

void TZUDaBRCode::Clear()
{
    clearFields();
    m_merchantAccountInformation.clearFields();
    m_merchantAccountOtherInformation.clearFields();
    m_additionalDataField.clearFields();
    m_unreservedTemplates.clearFields();
    // Comes last, since the clearing above would wipe the defaults again.
    AddDefaultValues();
}

void TZUDaBRCode::AddDefaultValues()
{
    SetPayloadFormatIndicator(1);
    SetMerchantCategoryCode(0);
    SetTransactionCurrency(986);
    SetCountryCode(QStringLiteral("BR"));
    // Gives the additional data list a field from the start, so that field 62 is written even when
    // no transaction id is set.
    SetTxId(QStringLiteral("***"));
}

void TZUDaBRCode::ValidateTxID(const QString&) {}

void TZUDaBRCode::Assign(const TZUDaBRCode& Source)
{
    // The outer fields alone would not do: the key, location and transaction id live in the inner
    // lists until AsString folds them in.
    TZUDaEMVList::operator=(Source);
    m_ignoreErrors = Source.m_ignoreErrors;
    m_merchantAccountInformation = Source.m_merchantAccountInformation;
    m_merchantAccountOtherInformation = Source.m_merchantAccountOtherInformation;
    m_additionalDataField = Source.m_additionalDataField;
    m_unreservedTemplates = Source.m_unreservedTemplates;
}

QString TZUDaBRCode::ComputeCRC()
{
    // The old checksum goes first so that it is not summed itself. The sum covers the text with
    // its own "6304" at the end, and is appended there even when field 80, with its greater id, is
    // present.
    SetValueID(63, {});
    const QString texto = listText() + QStringLiteral("6304");
    const QString crc = CRC16BRCode(texto);
    SetValueID(63, crc);
    return texto + crc;
}

void TZUDaBRCode::ValidateCRC()
{
    // Read before the recomputation, which overwrites field 63. The sum is made over the outer
    // fields as they were read, not over templates built anew.
    const QString recebido = GetValueID(63).trimmed();
    (void)ComputeCRC();
    if (recebido != GetValueID(63).trimmed())
        softError(QStringLiteral("CRC inválido"));
}

QString TZUDaBRCode::AsString()
{
    checkRequired(PayloadFormatIndicator() != 0, QStringLiteral("PayloadFormatIndicator"));
    // Tests the stored text and not the number, because the default "0000" is valid but reads as
    // 0, just like a missing field.
    checkRequired(!GetValueID(52).isEmpty(), QStringLiteral("MerchantCategoryCode"));
    checkRequired(TransactionCurrency() != 0, QStringLiteral("TransactionCurrency"));
    checkRequired(!CountryCode().isEmpty(), QStringLiteral("CountryCode"));
    checkRequired(!MerchantName().isEmpty(), QStringLiteral("MerchantName"));
    checkRequired(!MerchantCity().isEmpty(), QStringLiteral("MerchantCity"));

    if (m_merchantAccountInformation.isEmpty()) {
        SetValueID(26, {});
    } else {
        // Written only now and not as a default: the list would otherwise never be empty, and a
        // template without a key or location would go out.
        m_merchantAccountInformation.SetValueID(0, kGui);
        QString t = m_merchantAccountInformation.AsString();
        // The free text gives way so that the key or location still fits the template.
        if (t.size() > kMaxTamanho) {
            // With a key of 36 characters and a text of 50 the template has 18 + 40 + 54 = 112
            // characters, 13 too many, so the text is cut to 37 and the template comes to 99. If
            // it is still too long, SetValueID below throws.
            const QString info = AdditionalInfo();
            SetAdditionalInfo(info.left(info.size() - (t.size() - kMaxTamanho)));
            t = m_merchantAccountInformation.AsString();
        }
        SetValueID(26, t);
    }
    // Folds an inner list into its outer field, or removes that field so that none is left from an
    // earlier call. With the default transaction id, field 62 holds "0503***" and is written as
    // "62070503***".
    const auto template_ = [this](TZUDaEMVList& lista, int id, const QString* gui) {
        if (lista.isEmpty()) {
            SetValueID(id, {});
            return;
        }
        if (gui)
            lista.SetValueID(0, *gui);
        SetValueID(id, lista.AsString());
    };
    template_(m_merchantAccountOtherInformation, 27, &kOutro);
    template_(m_additionalDataField, 62, nullptr);
    template_(m_unreservedTemplates, 80, &kOutro);
    return ComputeCRC();
}

void TZUDaBRCode::SetAsString(const QString& texto)
{
    // Emptied before the parse, so nothing of the former code remains in them if the text is
    // refused. The defaults are not added: a field absent from the text stays absent.
    m_merchantAccountInformation.clearFields();
    m_merchantAccountOtherInformation.clearFields();
    m_additionalDataField.clearFields();
    m_unreservedTemplates.clearFields();
    TZUDaEMVList::SetAsString(texto);
    // A missing template gives an empty text, which simply leaves its list empty.
    m_merchantAccountInformation.SetAsString(GetValueID(26));
    m_merchantAccountOtherInformation.SetAsString(GetValueID(27));
    m_additionalDataField.SetAsString(GetValueID(62));
    m_unreservedTemplates.SetAsString(GetValueID(80));
}

int TZUDaBRCode::PayloadFormatIndicator() const { return platform::intOrZero(GetValueID(0)); }
void TZUDaBRCode::SetPayloadFormatIndicator(int v) { SetValueID(0, zeros(v, 2)); }
int TZUDaBRCode::PointOfInformationMethod() const { return platform::intOrZero(GetValueID(1)); }
void TZUDaBRCode::SetPointOfInformationMethod(int v) { SetValueID(1, zeros(v, 2)); }
void TZUDaBRCode::SetMerchantAccountInformationCards(const QString& v) { SetValueID(14, v.left(14)); }

QString TZUDaBRCode::PixKey() const { return m_merchantAccountInformation.GetValueID(1); }
void TZUDaBRCode::SetPixKey(const QString& v)
{
    // The untrimmed key is checked but the trimmed one is stored; when errors are ignored, a
    // refused key is stored as well.
    const QString msg = ValidarChavePix(v);
    if (!msg.isEmpty())
        softError(msg);
    m_merchantAccountInformation.SetValueID(1, v.trimmed());
}
TZUDaPIXTipoChave TZUDaBRCode::PixKeyType() const { return IdentificarTipoChavePix(PixKey()); }

QString TZUDaBRCode::AdditionalInfo() const { return m_merchantAccountInformation.GetValueID(2); }
void TZUDaBRCode::SetAdditionalInfo(const QString& v) { m_merchantAccountInformation.SetValueID(2, v.trimmed()); }

qint64 TZUDaBRCode::pss() const
{
    return platform::longOrZero(m_merchantAccountInformation.GetValueID(3));
}
void TZUDaBRCode::Setpss(qint64 v)
{
    // Zero or less removes the field; other values are padded to eight digits, so 1234 becomes
    // "00001234".
    if (v <= 0) {
        m_merchantAccountInformation.SetValueID(3, {});
        return;
    }
    const QString msg = ValidarCodigoISPB(v);
    if (!msg.isEmpty())
        softError(msg);
    m_merchantAccountInformation.SetValueID(3, zeros(v, 8));
}

QString TZUDaBRCode::URL() const { return m_merchantAccountInformation.GetValueID(25); }
void TZUDaBRCode::SetURL(const QString& v)
{
    QString u = v.trimmed();
    // The location is kept without its scheme, whose eight characters are cut only when written in
    // small letters.
    if (u.startsWith(QLatin1String("https://")))
        u = u.mid(8);
    m_merchantAccountInformation.SetValueID(25, u);
}

int TZUDaBRCode::MerchantCategoryCode() const { return platform::intOrZero(GetValueID(52)); }
void TZUDaBRCode::SetMerchantCategoryCode(int v)
{
    // Zero is let through as the default "0000", 1 to 99 are refused, and 742 is stored as "0742".
    // This error is thrown even when soft errors are ignored.
    if (v != 0 && (v < 100 || v > 9999))
        throw EZUDaPixException(QStringLiteral("MCC fora da Faixa, 0100-9999"));
    SetValueID(52, zeros(v, 4));
}

int TZUDaBRCode::TransactionCurrency() const { return platform::intOrZero(GetValueID(53)); }
void TZUDaBRCode::SetTransactionCurrency(int v) { SetValueID(53, zeros(v, 3)); }

platform::Decimal TZUDaBRCode::TransactionAmount() const
{
    // A missing or unreadable amount gives zero.
    const auto v = platform::Decimal::tryParse(GetValueID(54).trimmed());
    return v ? v->round(4) : platform::Decimal();
}
void TZUDaBRCode::SetTransactionAmount(const platform::Decimal& v)
{
    // Zero or a negative amount removes the field, so the code then carries no amount.
    SetValueID(54, v.sign() > 0 ? FormatarValorPix(v) : QString());
}

// Pads or cuts to two characters, so "bra" becomes "BR".
void TZUDaBRCode::SetCountryCode(const QString& v) { SetValueID(58, v.leftJustified(2, u' ', true).toUpper()); }
// The cut comes before the accents are dropped; a composed letter such as "ã" counts as one
// character both times.
void TZUDaBRCode::SetMerchantName(const QString& v) { SetValueID(59, TextoSimplesPix(v.trimmed().left(25))); }
void TZUDaBRCode::SetMerchantCity(const QString& v) { SetValueID(60, TextoSimplesPix(v.trimmed().left(15))); }
void TZUDaBRCode::SetPostalCode(const QString& v)
{
    QString d = platform::digitsOf(v);
    SetValueID(61, d);
}

QString TZUDaBRCode::TxId() const { return m_additionalDataField.GetValueID(5); }
void TZUDaBRCode::SetTxId(const QString& v)
{
    const QString t = v.trimmed();
    // Blank and "***" both mean no transaction id and skip the validation, which is meant for real
    // ids.
    if (t.isEmpty() || t == u"***") {
        m_additionalDataField.SetValueID(5, QStringLiteral("***"));
        return;
    }
    ValidateTxID(t);
    m_additionalDataField.SetValueID(5, t);
}

QString TZUDaBRCode::ArbitraryInformation() const { return m_unreservedTemplates.GetValueID(1); }
void TZUDaBRCode::SetArbitraryInformation(const QString& v) { m_unreservedTemplates.SetValueID(1, v.trimmed()); }

void TZUDaBRCode::SetCRC16(const QString& v) { SetValueID(63, v.rightJustified(4, u'0')); }

// ---- variants

QString TZUDaPIXQRCodeEstatico::AsString()
{
    // Checked here because the base leaves field 26 out without complaint when its list is empty.
    checkRequired(!PixKey().isEmpty(), QStringLiteral("PixKey"));
    return TZUDaBRCode::AsString();
}

void TZUDaPIXQRCodeEstatico::ValidateTxID(const QString& aTxID)
{
    // Hands over the limits 25 and 0, where the dynamic code uses 35 and 26; an id accepted for
    // one kind need not suit the other.
    const QString msg = ValidarTxIdPix(aTxID, 25, 0);
    if (!msg.isEmpty())
        softError(msg);
}

QString TZUDaPIXQRCodeDinamico::AsString()
{
    // A dynamic code needs the location and not the key, so only the location is required.
    checkRequired(!URL().isEmpty(), QStringLiteral("URL"));
    return TZUDaBRCode::AsString();
}

void TZUDaPIXQRCodeDinamico::AddDefaultValues()
{
    TZUDaBRCode::AddDefaultValues();
    // Added after the common defaults, which leave field 1 unset.
    SetPointOfInformationMethod(12);
}

void TZUDaPIXQRCodeDinamico::ValidateTxID(const QString& aTxID)
{
    const QString msg = ValidarTxIdPix(aTxID, 35, 26);
    if (!msg.isEmpty())
        softError(msg);
}

} // namespace kiv::payments::pix
