// The component pointed at the local authority, with the documents and checks the service tests share.
#pragma once

#include "fiscal/base/tests/ImprimeQString.h"
#include "fiscal/nfe/testing/FakeSefaz.h"
#include "fiscal/nfe/webservices/TNFeWebServices.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace kiv::fiscal::nfe::testing {

// Errors of a text against an official schema of the project; empty when valid.
QString ErrosContraEsquema(const QString& xml, const QString& esquema);
// Files below a folder whose names end so, found at any depth.
QStringList ArquivosTerminadosEm(const QString& pasta, const QString& fim);
QString LerTexto(const QString& caminho);
// The message of the component error the call raises; "<nada>" when it raises none.
QString Falha(const std::function<void()>& f);

class ComponenteNFeTeste : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    FakeSefaz sefaz;
    TZUDaNFe nfe;
    QStringList log;
    QList<int> esperas;

    void SetUp() override;
    // A document of the fixtures, in homologation, added to the list.
    NotaFiscal& Carregar(const std::function<void(TNFe&)>& preencher);
};

} // namespace kiv::fiscal::nfe::testing
