// The MDF-e component pointed at the local national authoriser, with the manifests and checks the tests share.
#pragma once

#include "fiscal/base/tests/ImprimeQString.h"
#include "fiscal/mdfe/document/tests/MDFeFixtures.h"
#include "fiscal/mdfe/webservices/TManifestos.h"
#include "fiscal/mdfe/webservices/TMDFeWebServices.h"
#include "fiscal/mdfe/webservices/TZUDaMDFe.h"
#include "fiscal/nfe/testing/FakeSefazMDFe.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace kiv::fiscal::mdfe::testing {

using nfe::testing::FakeSefazMDFe;
using nfe::testing::PedidoSefaz;

// The message of the error the call raises; "<nada>" when it raises none.
QString Falha(const std::function<void()>& f);
QString LerTexto(const QString& caminho);

class ComponenteMDFeTeste : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    FakeSefazMDFe sefaz;
    TZUDaMDFe mdfe;
    QStringList log;

    void SetUp() override;
    // A manifest of the fixtures, in homologation, added to the list.
    TManifesto& Carregar(void (*preencher)(TMDFe&) = PreencherRodoviarioTela);
    // The screen's manifest sent and authorised; its key.
    QString Autorizar();
    // A closing event of the loaded manifest, as the screen adds it.
    void EventoEncerramento(const QString& chave, const QString& nProt);
};

} // namespace kiv::fiscal::mdfe::testing
