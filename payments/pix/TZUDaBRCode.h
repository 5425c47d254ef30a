// The BR Code: EMV tag-length-value fields, the payload with its templates and CRC, static and dynamic codes.
#pragma once

#include "payments/pix/EZUDaPixException.h"
#include "payments/pix/ZUDaPIXUtil.h"
#include "platform/decimal/Decimal.h"

#include <QString>
#include <map>

namespace kiv::payments::pix {

// One field: id, length and value.
// Names and cities as BR Codes carry them: plain ASCII, accents dropped.
[[nodiscard]] QString TextoSimplesPix(const QString& s);

class TZUDaTLV {
public:
    TZUDaTLV() = default;

    [[nodiscard]] int T() const { return m_t; }
    void SetT(int t) { m_t = t; }
    [[nodiscard]] const QString& V() const { return m_v; }
    void SetV(const QString& v);
    [[nodiscard]] int L() const { return static_cast<int>(m_v.size()); }

    [[nodiscard]] QString AsString() const;
    // Raises "String TLV inválida" (and leaves the field cleared) on a malformed text.
    void SetAsString(const QString& texto);

    void Clear();
    void Assign(const TZUDaTLV& Source) { *this = Source; }

private:
    int m_t = 0;
    QString m_v;
};

// Fields with unique ids 0-99; an empty value is no field.
class TZUDaEMVList {
public:
    TZUDaEMVList() = default;
    virtual ~TZUDaEMVList() = default;

    [[nodiscard]] QString GetValueID(int AId) const;
    void SetValueID(int AId, const QString& AValue);

    [[nodiscard]] virtual QString AsString();
    virtual void SetAsString(const QString& texto);

    [[nodiscard]] bool isEmpty() const { return m_fields.empty(); }
    void clearFields() { m_fields.clear(); }

protected:
    // Ascending id, each value trimmed and cut to 99.
    [[nodiscard]] QString listText() const;

private:
    std::map<int, QString> m_fields;
};

class TZUDaBRCode : public TZUDaEMVList {
public:
    TZUDaBRCode();
    ~TZUDaBRCode() override = default;
    TZUDaBRCode(const TZUDaBRCode&) = delete;
    TZUDaBRCode& operator=(const TZUDaBRCode&) = delete;

    // Checks the required fields, writes the templates and returns the payload with its CRC.
    [[nodiscard]] QString AsString() override;
    // Reads a payload into the top level and the four templates.
    void SetAsString(const QString& texto) override;

    virtual void Clear();
    virtual void AddDefaultValues();
    // Soft error when the txid is not acceptable to this kind of code; the plain code checks nothing.
    virtual void ValidateTxID(const QString& aTxID);

    void Assign(const TZUDaBRCode& Source);
    // Payload with field 63 recomputed over the fields in id order (also stored in field 63).
    [[nodiscard]] QString ComputeCRC();
    void ValidateCRC();

    [[nodiscard]] TZUDaEMVList& MerchantAccountInformation() { return m_merchantAccountInformation; }
    [[nodiscard]] TZUDaEMVList& MerchantAccountOtherInformation() { return m_merchantAccountOtherInformation; }
    [[nodiscard]] TZUDaEMVList& AdditionalDataField() { return m_additionalDataField; }
    [[nodiscard]] TZUDaEMVList& UnreservedTemplates() { return m_unreservedTemplates; }

    [[nodiscard]] bool IgnoreErrors() const { return m_ignoreErrors; }
    void SetIgnoreErrors(bool v) { m_ignoreErrors = v; }

    [[nodiscard]] int PayloadFormatIndicator() const;
    void SetPayloadFormatIndicator(int v);
    [[nodiscard]] int PointOfInformationMethod() const;
    void SetPointOfInformationMethod(int v);
    [[nodiscard]] QString MerchantAccountInformationCards() const { return GetValueID(14); }
    void SetMerchantAccountInformationCards(const QString& v);
    [[nodiscard]] QString PixKey() const;
    void SetPixKey(const QString& v);
    [[nodiscard]] TZUDaPIXTipoChave PixKeyType() const;
    [[nodiscard]] QString AdditionalInfo() const;
    void SetAdditionalInfo(const QString& v);
    [[nodiscard]] qint64 pss() const;
    void Setpss(qint64 v);
    [[nodiscard]] QString URL() const;
    void SetURL(const QString& v);
    [[nodiscard]] int MerchantCategoryCode() const;
    // Hard error outside 0 and 100-9999, whatever IgnoreErrors says.
    void SetMerchantCategoryCode(int v);
    [[nodiscard]] int TransactionCurrency() const;
    void SetTransactionCurrency(int v);
    [[nodiscard]] platform::Decimal TransactionAmount() const;
    void SetTransactionAmount(const platform::Decimal& v);
    [[nodiscard]] QString CountryCode() const { return GetValueID(58); }
    void SetCountryCode(const QString& v);
    [[nodiscard]] QString MerchantName() const { return GetValueID(59); }
    void SetMerchantName(const QString& v);
    [[nodiscard]] QString MerchantCity() const { return GetValueID(60); }
    void SetMerchantCity(const QString& v);
    [[nodiscard]] QString PostalCode() const { return GetValueID(61); }
    void SetPostalCode(const QString& v);
    [[nodiscard]] QString TxId() const;
    void SetTxId(const QString& v);
    [[nodiscard]] QString ArbitraryInformation() const;
    void SetArbitraryInformation(const QString& v);
    [[nodiscard]] QString CRC16() const { return GetValueID(63); }
    void SetCRC16(const QString& v);

protected:
    // Raises unless IgnoreErrors is set.
    void softError(const QString& message) const;
    void checkRequired(bool present, const QString& name) const;

private:
    TZUDaEMVList m_merchantAccountInformation;       // 26
    TZUDaEMVList m_merchantAccountOtherInformation;  // 27
    TZUDaEMVList m_additionalDataField;              // 62
    TZUDaEMVList m_unreservedTemplates;              // 80
    bool m_ignoreErrors = false;
};

// Static code: carries the receiver's PIX key.
class TZUDaPIXQRCodeEstatico : public TZUDaBRCode {
public:
    TZUDaPIXQRCodeEstatico() { Clear(); }
    [[nodiscard]] QString AsString() override;
    using TZUDaBRCode::SetAsString;
    void ValidateTxID(const QString& aTxID) override;
};

// Dynamic code: carries the payload location of a charge.
class TZUDaPIXQRCodeDinamico : public TZUDaBRCode {
public:
    TZUDaPIXQRCodeDinamico() { Clear(); }
    [[nodiscard]] QString AsString() override;
    using TZUDaBRCode::SetAsString;
    void AddDefaultValues() override;
    void ValidateTxID(const QString& aTxID) override;
};

} // namespace kiv::payments::pix
