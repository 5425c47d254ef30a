#pragma once

// What the SOAP bank tests share: the component set for the fake bank (its authority, production,
// a log at the debug level in a folder of the test), one send, the message of a failure, and the
// grep of the log for the secrets the test used.

#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace kiv::finance::boleto::testing {

inline QString mensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        if (const auto* b = dynamic_cast<const EZUDaBoleto*>(&e))
            return b->message();
        return QString::fromUtf8(e.what());
    }
    return {};
}

class BoletoWSSoapTeste : public ::testing::Test {
protected:
    void prepararComponente(TZUDaTipoCobranca banco)
    {
        b.Banco().setTipoCobranca(banco);
        TZUDaWebService& ws = b.Configuracoes().WebService;
        ws.ArquivoCA = FakeBankApi::caFile();
        ws.UseCertificateHTTP = false;
        ws.TimeOut = 4000;
        ws.Ambiente = TTipoAmbienteWS::tawsProducao;
        b.Configuracoes().Arquivos.LogNivel = TNivelLog::logParanoico;
        b.Configuracoes().Arquivos.PathGravarRegistro = pasta.path();
    }
    void conferirLog(const QStringList& segredos)
    {
        QFile f(pasta.filePath(QStringLiteral("ArqBoletoWS.log")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(f.readAll());
        for (const QString& s : segredos)
            EXPECT_FALSE(log.contains(s)) << s.toStdString();
    }
    TZUDaTitulo& titulo() { return b.ListadeBoletos().Objects(0); }
    bool enviar()
    {
        TBoletoWS ws(b);
        return ws.Enviar();
    }

    QTemporaryDir pasta;
    TZUDaBoleto b;
    FakeBankApi fake;
};

} // namespace kiv::finance::boleto::testing
