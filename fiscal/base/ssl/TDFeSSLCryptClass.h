// Certificate and crypto back-end base of the facade, with the certificate data record.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "platform/crypto/Certificate.h"
#include "platform/crypto/PrivateKey.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace kiv::fiscal {

// A forward declaration is enough, as the class below holds only a reference to the facade.
class TDFeSSL;

// Plain data read from one certificate. RazaoSocial, CNPJ and Certificadora are derived when the
// matching name is set, so a value assigned by hand must come after the setter or it is
// overwritten.
class TDadosCertificado {
public:
    TDadosCertificado() { Clear(); }
    void Clear();

    QString ThumbPrint;
    QString Certificadora;
    // Can hold a CPF instead when the certificate gives no CNPJ, and is empty when neither is
    // found.
    QString CNPJ;
    // PreencherDe stores both validity dates in local time.
    QDateTime DataVenc;
    // GarantirDadosCertificado tests this field to decide whether the record still has to be
    // loaded, so a back-end that fills the record must set it.
    QString NumeroSerie;
    QString RazaoSocial;
    TSSLTipoCertificado Tipo = TSSLTipoCertificado::tpcDesconhecido;
    QString DERBase64;
    QDateTime DataInicioValidade;

    [[nodiscard]] const QString& SubjectName() const { return m_subjectName; }
    void setSubjectName(const QString& value);  // also sets RazaoSocial and CNPJ
    [[nodiscard]] const QString& IssuerName() const { return m_issuerName; }
    void setIssuerName(const QString& value);   // also sets Certificadora

private:
    QString m_subjectName;
    QString m_issuerName;
};

// Owning list of certificate records.
class TListaCertificados {
public:
    TDadosCertificado& New();
    int Add(std::unique_ptr<TDadosCertificado> obj);
    [[nodiscard]] int Count() const { return int(m_items.size()); }
    // The index is range-checked by at(), which throws std::out_of_range.
    [[nodiscard]] TDadosCertificado& Objects(int i) const { return *m_items.at(i); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TDadosCertificado>> m_items;
};

// Name, CNPJ and authority read from distinguished names.
QString RazaoSocialDoSubjectName(const QString& subject);
QString CNPJDoSubjectName(const QString& subject);
QString CertificadoraDoIssuerName(const QString& issuer);

// Holds the loading sequence and the certificate record. A working back-end overrides at least
// CarregarCertificadoDeDadosPFX or CarregarCertificadoDeNumeroSerie, depending on the sources it
// supports, and PreencherDadosCertificado; what it does not override throws or returns an empty
// value.
class TDFeSSLCryptClass {
public:
    explicit TDFeSSLCryptClass(TDFeSSL& ssl);
    virtual ~TDFeSSLCryptClass();
    TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
    TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

    [[nodiscard]] virtual QString ClassName() const { return QStringLiteral("TDFeSSLCryptClass"); }

    [[nodiscard]] virtual QByteArray CertPFXData();
    virtual void CarregarCertificadoDoArquivo();
    virtual void CarregarCertificadoDaURL();
    virtual void CarregarCertificadoDeDadosPFX();
    virtual void CarregarCertificadoDeNumeroSerie();
    // Called after each load to fill the record. While it stays empty, as here, the Cert getters
    // return blank values and the holder check of the URL route has no CNPJ to compare.
    virtual void PreencherDadosCertificado() {}
    virtual void Clear();
    [[nodiscard]] virtual QString Versao() { return {}; }
    [[nodiscard]] virtual QByteArray CalcHash(const QByteArray& data, TSSLDgst digest, bool assina);
    [[nodiscard]] virtual bool ValidarHash(const QByteArray& data, TSSLDgst digest, const QByteArray& hash,
                                           bool assinado);
    // An override should also call this version, which empties the record and the list and drops
    // the read mark that makes the next use load again.
    virtual void DescarregarCertificado();
    virtual QString SelecionarCertificado();
    virtual void LerCertificadosStore();
    virtual bool CarregarCertificadoPublico(const QString& dadosX509Base64);

    // What the signer and the TLS layer use: the loaded certificate and its key (null when none).
    [[nodiscard]] virtual platform::crypto::Certificate Certificado() const { return {}; }
    [[nodiscard]] virtual platform::crypto::PrivateKey ChavePrivada() const { return {}; }
    [[nodiscard]] virtual QList<platform::crypto::Certificate> Cadeia() const { return {}; }

    // Loads unconditionally, dropping what was loaded before; the next two methods do so only when
    // needed.
    void CarregarCertificado();
    void CarregarSeNecessario();
    void GarantirDadosCertificado();

    [[nodiscard]] bool CertificadoLido() const { return m_certificadoLido; }
    [[nodiscard]] QString CertNumeroSerie();
    [[nodiscard]] QString CertIssuerName();
    [[nodiscard]] QString CertCertificadora();
    [[nodiscard]] QDateTime CertDataVenc();
    [[nodiscard]] QString CertSubjectName();
    [[nodiscard]] QString CertRazaoSocial();
    [[nodiscard]] QString CertCNPJ();
    [[nodiscard]] TSSLTipoCertificado CertTipo();
    // Gives the record as it stands, without loading anything, unlike the Cert getters.
    [[nodiscard]] TDadosCertificado& DadosCertificado() { return m_dados; }
    [[nodiscard]] TListaCertificados& ListaCertificados() { return m_lista; }

protected:
    [[noreturn]] void Recusar(const QString& operacao, const char* como = " não suportado em: ") const;
    // For back-ends that obtain a certificate outside CarregarCertificado; otherwise the next
    // CarregarSeNecessario would load again.
    void setCertificadoLido(bool lido) { m_certificadoLido = lido; }
    // Fills the record from an X.509 certificate (serial, names, dates, DER, thumbprint).
    void PreencherDe(const platform::crypto::Certificate& cert, TDadosCertificado& dados,
                     TSSLTipoCertificado tipo) const;

    // Not owned: the facade must outlive this object.
    TDFeSSL& m_ssl;

private:
    TDadosCertificado m_dados;
    TListaCertificados m_lista;
    bool m_certificadoLido = false;
};

} // namespace kiv::fiscal
