// What the tests of one bank client share: the component set to speak to the fake bank in
// production (its authority trusted, no shop certificate, every line logged to "ws.log" in a
// folder of the test), the log as written, and the message of what a call raised.
#pragma once

#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <exception>
#include <functional>

namespace kiv::finance::boleto::testing {

inline QString mensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaBoleto& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

class ClienteWSTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        TZUDaWebService& ws = b.Configuracoes().WebService;
        ws.ArquivoCA = FakeBankApi::caFile();
        ws.UseCertificateHTTP = false;
        ws.TimeOut = 4000;
        ws.Ambiente = TTipoAmbienteWS::tawsProducao;
        TZUDaArquivos& a = b.Configuracoes().Arquivos;
        a.LogNivel = TNivelLog::logParanoico;
        a.PathGravarRegistro = pasta.path();
        a.NomeArquivoLog = QStringLiteral("ws.log");
    }
    [[nodiscard]] QString log() const
    {
        QFile f(pasta.filePath(QStringLiteral("ws.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // None of the secrets in the log; and when the fake was spoken to, the exchanges were logged.
    void conferirLog(const QStringList& segredos) const
    {
        const QString texto = log();
        for (const QString& s : segredos)
            EXPECT_FALSE(!s.isEmpty() && texto.contains(s)) << s.toStdString();
        if (!fake.pedidos().isEmpty()) {
            EXPECT_TRUE(texto.contains(QStringLiteral("Comando Enviar: ")));
        }
    }
    TZUDaBoletoRetornoWS& retorno(int i = 0) { return b.ListadeBoletos().Objects(i).RetornoWeb; }
    void operacao(TOperacao op) { b.Configuracoes().WebService.Operacao = op; }

    QTemporaryDir pasta;
    TZUDaBoleto b;
    FakeBankApi fake;
};

} // namespace kiv::finance::boleto::testing
