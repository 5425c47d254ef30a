// The ISSMap RPS ("rps", each value but the access key AES-encrypted) and its reader of the town's NFS-e
// ("NOTA") and RPS documents, whose values are plain; the cipher the RPS and the cancellation letter share.
#pragma once

#include "fiscal/nfse/TNFSeWClass.h"
#include "fiscal/nfse/providers/TNFSeRNota.h"

#include <QByteArray>

namespace kiv::fiscal::nfse {

// The town's AES in ECB mode: a key of up to 32 bytes (cut there) completed with zero bytes to 16, 24 or 32
// (AES-128, -192, -256 by its length). Kept because the service asks for it, not as a protection.
class TCifraISSMap {
public:
    explicit TCifraISSMap(const QString& chave);
    // The value's Latin-1 bytes, every block of them, the last one completed with zero bytes, in Base64; the
    // empty text for an empty value.
    [[nodiscard]] QString Criptografar(const QString& texto) const;
    // A number with two decimals and a point ("1500.50", ".00"); empty when not above 0 unless `sempre`.
    [[nodiscard]] QString CriptografarValor(const Decimal& valor, bool sempre) const;
    [[nodiscard]] QString CriptografarDataHora(const QDateTime& d) const;
    [[nodiscard]] const QByteArray& Chave() const { return FChave; }

private:
    QByteArray FChave;
};

class TNFSeW_ISSMap : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;
};

class TNFSeR_ISSMap : public TNFSeRNota {
public:
    using TNFSeRNota::TNFSeRNota;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& no);
    bool LerXmlRps(const XmlNode& no);

private:
    void LerCancelamento(const XmlNode& no);
};

} // namespace kiv::fiscal::nfse
