#pragma once

// What the tests of the REST bank clients share: the message of a failed step, a dispatcher
// that makes one client whatever the bank type (for a bank whose layout stands in), and the
// check that a log holds none of the secrets.

#include "finance/boleto/ws/TBoletoWS.h"

#include <QFile>
#include <QStringList>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace kiv::finance::boleto::testing {

inline QString mensagemDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

template <typename W, typename R>
class DespachoCom : public TBoletoWS {
public:
    using TBoletoWS::TBoletoWS;

protected:
    void CriarCliente(const TBoletoWSBanco*) override
    {
        FBoletoWSClass = std::make_unique<W>(*this);
        FRetornoBanco = std::make_unique<R>(Boleto());
    }
};

// None of the secrets in the log file; when something was sent, the exchanges were logged.
inline void VerificarLog(const QString& arquivo, const QStringList& segredos, bool houveEnvio)
{
    QFile f(arquivo);
    const QString log = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    for (const QString& s : segredos)
        if (!s.isEmpty()) {
            EXPECT_FALSE(log.contains(s)) << s.toStdString();
        }
    if (houveEnvio) {
        EXPECT_TRUE(log.contains(QStringLiteral("Comando Enviar: "))) << "the exchanges were logged";
    }
}

} // namespace kiv::finance::boleto::testing
