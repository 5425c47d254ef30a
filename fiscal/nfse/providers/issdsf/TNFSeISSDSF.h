// The ISSDSF RPS ("RPS", one element per field, its digest of eleven key fields in "Assinatura") and its
// reader for the RPS and for the "Nota" records the services return.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"

namespace kiv::fiscal::nfse {

class TNFSeW_ISSDSF : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;

    // The text of "Assinatura": the eleven pieces joined (`situacao` the RPS's situation code); empty when a
    // piece does not fit its width, `longa` then naming it.
    [[nodiscard]] static QString TextoAssinatura(const TNFSe& n, const QString& tributacao, const QString& situacao,
                                                 QString* longa = nullptr);
    // The RPS's situation code in the text.
    [[nodiscard]] static QString Situacao(const TNFSe& n);
    // SHA-1 of the text's Windows-1252 bytes, in 40 lower-case hexadecimal digits; a digest the town
    // mandates, not a security measure.
    [[nodiscard]] static QString Sha1Hex(const QString& texto);

protected:
    // The text of a deduction's type.
    [[nodiscard]] virtual QString TextoTipoDeducao(TTipoDeducao t) const;

    QString FPSituacao;
    QString FPTipoRecolhimento;
};

class TNFSeR_ISSDSF : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

    bool LerXml() override;
    bool LerXmlNfse(const XmlNode& no);
    bool LerXmlRps(const XmlNode& no);

protected:
    void LerDeducoes(const XmlNode& no);
    void LerItens(const XmlNode& no);
    // A text of the layout whose line-break marker becomes CR LF.
    [[nodiscard]] QString ComQuebras(const QString& texto) const;
    void LerTelefone(const XmlNode& no, const char* ddd, const char* numero, QString& telefone);

private:
    // The layout's shared element lists read from one element.
    struct Leitura;
};

} // namespace kiv::fiscal::nfse
