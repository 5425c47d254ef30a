// The Assessor Publico "NOTA" element: a flat upper-case record and its list of service lines.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_AssesorPublico : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

protected:
    const char* NomeClasse() const override { return "TNFSeW_AssesorPublico"; }

private:
    void GerarNota();
    void GerarServicos();
    void Texto(const char* tag, const QString& valor, int min = 1);
    void Valor(TZUDaTipoCampo tipo, const char* tag, const QVariant& valor);
};

} // namespace kiv::fiscal::nfselegado
