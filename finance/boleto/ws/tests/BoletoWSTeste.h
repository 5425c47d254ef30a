#pragma once

// What the bank clients' tests share: the message of a failed call, the header lines a client
// chose, a route answered by one reply from now on, and readable QString failures.

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(QStringLiteral(" | ")).toStdString(); }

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

// The header lines a client chooses, in the order sent (the transport's own left out).
inline QStringList linhas(const RecordedRequest& r)
{
    static const QList<QByteArray> transporte{"host", "content-length", "connection", "user-agent", "accept-encoding"};
    QStringList l;
    for (const auto& [nome, valor] : r.headers)
        if (!transporte.contains(nome.toLower()))
            l << QString::fromUtf8(nome + ": " + valor);
    return l;
}

// This answer alone from now on (a queued one would wait behind the earlier ones).
inline std::function<ScriptedReply(const RecordedRequest&)> so(const ScriptedReply& r)
{
    return [r](const RecordedRequest&) { return r; };
}

// The title's nosso número as the bank's layout prints it, in digits.
inline QString nossoImpresso(const TZUDaBoleto& b, const TZUDaTitulo& t)
{
    QString d;
    for (const QChar c : b.Banco().BancoClass().MontarCampoNossoNumero(t))
        if (c.isDigit())
            d += c;
    return d;
}

} // namespace kiv::finance::boleto::testing
