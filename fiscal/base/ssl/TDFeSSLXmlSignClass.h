// XML-signer back-end base of the facade and the steps its signers share.
#pragma once

#include "fiscal/base/DFeEnums.h"

#include <QByteArray>
#include <QString>

namespace kiv::platform::crypto {
// Declared here only because a pointer to it is passed, so includers of this header do not pull in
// the crypto headers.
struct XmlCanonicalSpan;
}

namespace kiv::fiscal {

class TDFeSSL;

// Each signer works on behalf of one facade, which it reaches by reference and does not own. The
// facade must therefore outlive the signer.
class TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignClass(TDFeSSL& ssl) : m_ssl(ssl) {}
    // Virtual, so deleting a back-end through a pointer to this base runs the derived destructor.
    virtual ~TDFeSSLXmlSignClass() = default;
    TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass&) = delete;
    TDFeSSLXmlSignClass& operator=(const TDFeSSLXmlSignClass&) = delete;

    [[nodiscard]] virtual QString ClassName() const { return QStringLiteral("TDFeSSLXmlSignClass"); }

    virtual QString Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                            const QString& SignatureNode, const QString& SelectionNamespaces,
                            const QString& IdSignature, const QString& IdAttr, const QString& IdSignatureValue);
    // The same over the document's UTF-8 bytes, with what their writer vouches for (null: nothing); here through
    // the text entry, for a signer that has no other.
    virtual QByteArray AssinarBytes(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                                    const QString& SignatureNode, const QString& SelectionNamespaces,
                                    const QString& IdSignature, const QString& IdAttr, const QString& IdSignatureValue,
                                    const platform::crypto::XmlCanonicalSpan* trecho);
    // MsgErro is an output. The libxml2 signer empties it on entry and fills it when it returns
    // false.
    virtual bool Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro);
    // The result speaks of the signature. The libxml2 signer reports the chain of trust through
    // the facade instead, so a caller that needs trust must read it there.
    virtual bool VerificarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement,
                                     const QString& SignatureNode, const QString& SelectionNamespaces,
                                     const QString& IdSignature, const QString& IdAttr);

protected:
    [[nodiscard]] QString InserirModeloAssinatura(const QString& xml, bool comCertificado, const QString& docElement,
                                                  const QString& IdSignature, const QString& IdAttr,
                                                  const QString& IdSignatureValue) const;
    // Static like LerAlgoritmoAssinatura: both work from their arguments and cannot read the
    // facade's settings through m_ssl.
    [[nodiscard]] static QString NormalizarXmlAssinado(const QString& xml, const QString& certificadoDER64);
    [[nodiscard]] static TSSLDgst LerAlgoritmoAssinatura(const QString& xml);

    TDFeSSL& m_ssl;
};

} // namespace kiv::fiscal
