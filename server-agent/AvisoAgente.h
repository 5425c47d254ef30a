// How the agent tells its user. On a desktop: one box at a time (a box already open is not covered by another,
// however many checks come meanwhile). Without one (the systemd service, on an offscreen display): each line goes
// to the error output, which the service's journal keeps. In both, every line also goes to "kiv-servidor.log" in
// the agent's folder, with its date and time.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace kiv::server_agent {

class AvisoAgente {
public:
    // Opens a box with the text that stays until the user closes it, then calls `fechou`; it must not wait.
    using Caixa = std::function<void(const QString& texto, std::function<void()> fechou)>;

    AvisoAgente(QString pastaAgente, bool temDesktop, Caixa caixa);

    void operator()(const QString& texto);

    // Whether the program runs on a screen someone sees (not the offscreen or minimal platforms).
    [[nodiscard]] static bool desktop();
    [[nodiscard]] QString arquivoLog() const;

    std::function<QDateTime()> relogio = [] { return QDateTime::currentDateTime(); };
    // Where a line goes without a desktop (the error output: the journal under systemd).
    std::function<void(const QString& linha)> journal;

private:
    QString m_pasta;
    bool m_desktop;
    Caixa m_caixa;
    std::shared_ptr<bool> m_caixaAberta = std::make_shared<bool>(false);
};

} // namespace kiv::server_agent
