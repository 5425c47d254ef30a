#include "purchasing/LeituraXmlNfEntrada.h"

#include "purchasing/ImportaXmlNfEntrada.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/EZUDaException.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/TrustStore.h"
#include "platform/crypto/XmlSignatureVerifier.h"
#include "platform/xml/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kiv::purchasing {

namespace crypto = platform::crypto;

namespace {

XmlNfEntrada recusa(const QString& motivo)
{
    XmlNfEntrada r;
    r.motivo = motivo;
    return r;
}

// The authorities of the setting; false when it names none.
bool carregaAutoridades(const QString& certificados, crypto::TrustStore& confianca)
{
    if (certificados.isEmpty())
        return false;
    const QFileInfo info(certificados);
    QStringList arquivos;
    if (info.isFile())
        arquivos << info.absoluteFilePath();
    else if (info.isDir())
        for (const QFileInfo& f : QDir(certificados).entryInfoList(
                 {QStringLiteral("*.pem"), QStringLiteral("*.crt"), QStringLiteral("*.cer"), QStringLiteral("*.der")},
                 QDir::Files | QDir::Readable, QDir::Name))
            arquivos << f.absoluteFilePath();
    bool alguma = false;
    for (const QString& arquivo : arquivos) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // An authority's certificate is a few kilobytes; a bundle a few hundred.
        const QByteArray dados = f.read(4 * 1024 * 1024);
        if (dados.contains("-----BEGIN CERTIFICATE-----"))
            confianca.addFile(arquivo);
        else
            confianca.addCertificate(crypto::Certificate::fromDer(dados));
        alguma = true;
    }
    return alguma;
}

// The emitter's CNPJ (or CPF) of the signed infNFe; empty when it names none.
QString documentoEmitente(const QByteArray& infNFe)
{
    try {
        const auto doc = platform::xml::XmlDocument::parse(infNFe);
        const auto emit = doc.root().childByLocalName(QByteArrayView("emit"));
        if (emit.isNull())
            return {};
        for (const char* campo : {"CNPJ", "CPF"})
            if (const auto n = emit.childByLocalName(QByteArrayView(campo)); !n.isNull())
                return n.text().trimmed().toUpper();
    } catch (const platform::xml::XmlError&) {
    }
    return {};
}

// Why the signer is not the emitter, or empty when it is. An e-CNPJ carries its holder's CNPJ in the
// ICP-Brasil other name; a branch signs with the certificate of any establishment of its company, so the
// root (first eight characters) is what must agree. A person's e-CPF carries the CPF after the birth date.
QString assinanteNaoEmitente(const crypto::Certificate& assinante, const QString& emitente)
{
    const QString cnpj = assinante.cnpjFromOtherName().toUpper();
    const QString cpf = assinante.cpfFromOtherName();
    const bool confere = emitente.size() == 11 ? !cpf.isEmpty() && cpf == emitente
                                               : emitente.size() == 14 && cnpj.size() == 14 && cnpj.left(8) == emitente.left(8);
    if (confere)
        return {};
    return kAssinanteOutroEmitente.arg(!cnpj.isEmpty() ? cnpj : !cpf.isEmpty() ? cpf : kSemDocumento,
                                       emitente.isEmpty() ? kSemDocumento : emitente);
}

} // namespace

XmlNfEntrada leXmlNfEntrada(const QString& caminho, const QString& certificados)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return recusa(QStringLiteral("Arquivo não encontrado: ") + caminho);
    // Sized before a byte is held; decoded as its declaration says, or refused.
    if (f.size() > fiscal::kTamanhoMaximoXml)
        return recusa(QStringLiteral("Arquivo XML maior que o tamanho permitido (%1 bytes): \"%2\"")
                          .arg(fiscal::kTamanhoMaximoXml)
                          .arg(caminho));
    const QByteArray bytes = fiscal::LerBytesXml(f);
    XmlNfEntrada r;
    try {
        r.xml = fiscal::DecodificarXml(bytes);
    } catch (const fiscal::EZUDaException& e) {
        return recusa(e.message());
    }
    const platform::xml::MarkupCounts contagem =
        platform::xml::scanMarkup(QByteArrayView(bytes), platform::xml::ParseOptions::kMaxAttributes);
    if (contagem.crowdedAt >= 0 || contagem.elements > platform::xml::ParseOptions().maxElements)
        return recusa(QStringLiteral("O arquivo não contém uma NF-e: %1").arg(caminho));

    crypto::XmlVerifyOptions o;
    o.infElement = QStringLiteral("infNFe");
    o.docElement = QStringLiteral("NFe");
    o.refuseHiddenMarkup = true;
    bool temAutoridades = false;
    try {
        temAutoridades = carregaAutoridades(certificados, o.trust);
    } catch (const crypto::CryptoError& e) {
        return recusa(QStringLiteral("Certificados confiáveis (%1) ilegíveis: %2").arg(certificados, e.message()));
    }
    crypto::XmlVerification v;
    try {
        v = crypto::XmlSignatureVerifier::verify(bytes, o);
    } catch (const crypto::CryptoError& e) {
        return recusa(kAssinaturaInvalida + e.message());
    }
    if (!v.signatureValid)
        return recusa(kAssinaturaInvalida + v.error);
    r.nfe = QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">") + QString::fromUtf8(v.signedElement)
            + QStringLiteral("</NFe>");
    if (temAutoridades && !v.chainTrusted)
        return recusa(kAssinanteNaoConfiavel.arg(v.signer.subjectName(), v.chainError));
    // Whoever holds a certificate under a trusted root could otherwise sign an invoice in any supplier's name.
    if (const QString outro = assinanteNaoEmitente(v.signer, documentoEmitente(v.signedElement)); !outro.isEmpty())
        return recusa(outro);
    r.situacao = temAutoridades ? XmlNfEntrada::Situacao::Verificada : XmlNfEntrada::Situacao::SemRaizes;
    return r;
}

} // namespace kiv::purchasing
