// The RPS element of the ISSDSF layout, with its content digest.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_ISSDSF : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

    [[nodiscard]] const QString& Situacao() const { return m_situacao; }
    [[nodiscard]] const QString& TipoRecolhimento() const { return m_tipoRecolhimento; }
    // The 94-character summary the digest is taken of (93 when the ISS is under substitution); empty when a
    // piece does not fit its width, as `longo` then tells.
    static QString TextoAssinatura(const TNFSe& n, bool* longo = nullptr);
    // Lower-case hexadecimal SHA-1 of the summary in Windows-1252.
    static QString Assinatura(const QString& texto);

protected:
    const char* NomeClasse() const override { return "TNFSeW_ISSDSF"; }
    // The Siat layout is this one with a few elements of its own.
    [[nodiscard]] virtual bool Siat() const { return false; }

private:
    QString m_situacao;
    QString m_tipoRecolhimento;
};

// The Siat RPS: the ISSDSF element with the foreign document always, the issuer's name as given and unit
// values with four decimals.
class TNFSeW_Siat : public TNFSeW_ISSDSF {
public:
    using TNFSeW_ISSDSF::TNFSeW_ISSDSF;

protected:
    const char* NomeClasse() const override { return "TNFSeW_Siat"; }
    [[nodiscard]] bool Siat() const override { return true; }
};

} // namespace kiv::fiscal::nfselegado
