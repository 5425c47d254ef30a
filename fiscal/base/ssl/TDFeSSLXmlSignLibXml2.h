// XML signer over libxml2: enveloped XMLDSig with the facade's certificate and key, signature check with the chain
// of trust reported apart, and XML Schema validation.
#pragma once

#include "fiscal/base/ssl/TDFeSSLXmlSignClass.h"

namespace kiv::fiscal {

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
public:
    using TDFeSSLXmlSignClass::TDFeSSLXmlSignClass;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignLibXml2"); }

    QString Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                    const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
                    const QString& IdAttr, const QString& IdSignatureValue) override;
    QByteArray AssinarBytes(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                            const QString& SignatureNode, const QString& SelectionNamespaces,
                            const QString& IdSignature, const QString& IdAttr,
                            const QString& IdSignatureValue,
                            const platform::crypto::XmlCanonicalSpan* trecho) override;
    bool Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro) override;
    bool VerificarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement,
                             const QString& SignatureNode, const QString& SelectionNamespaces,
                             const QString& IdSignature, const QString& IdAttr) override;
};

// The MSXML choice selects the same signer here.
class TDFeSSLXmlSignMsXml : public TDFeSSLXmlSignLibXml2 {
public:
    using TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TDFeSSLXmlSignMsXml"); }
};

} // namespace kiv::fiscal
