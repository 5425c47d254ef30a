// The IPM request document: flat lower-case elements under "nfse", decimal commas, no namespace.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_IPM : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

    [[nodiscard]] const QString& Situacao() const { return m_situacao; }
    [[nodiscard]] const QString& TipoRecolhimento() const { return m_tipoRecolhimento; }
    bool Homologacao = false;

protected:
    const char* NomeClasse() const override { return "TNFSeW_IPM"; }

private:
    void GerarRps();
    void GerarNf();
    void GerarTomador();
    void GerarItens();
    void GerarFormaPagamento();
    QString m_situacao;
    QString m_tipoRecolhimento;
};

} // namespace kiv::fiscal::nfselegado
