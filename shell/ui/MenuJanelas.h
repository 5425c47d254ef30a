// The windows the menu opens, by window class name or program code: each area registers the
// factory of its windows; an entry whose window is not registered says it is not available.
#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kiv::shell::ui {

class MenuJanelas {
public:
    using Fabrica = std::function<std::unique_ptr<QDialog>()>;

    MenuJanelas() = default;
    ~MenuJanelas();
    MenuJanelas(const MenuJanelas&) = delete;
    MenuJanelas& operator=(const MenuJanelas&) = delete;

    void registra(const QString& nome, Fabrica fabrica);
    // A window that lives for the whole run, owned by its creator.
    void registraInstancia(const QString& nome, QDialog* janela);
    [[nodiscard]] bool registrada(const QString& nome) const;
    // Every name registered, in no particular order.
    [[nodiscard]] QStringList nomes() const;
    // The kept instance, created on first use; nullptr when nothing is registered under the name.
    [[nodiscard]] QDialog* instancia(const QString& nome);
    // A new window that the caller frees when it closes.
    [[nodiscard]] std::unique_ptr<QDialog> nova(const QString& nome) const;

private:
    QHash<QString, Fabrica> m_fabricas;
    struct Instancia {
        QPointer<QDialog> janela; // a window whose owner freed it is gone from here too
        bool propria = false;
    };
    QHash<QString, Instancia> m_instancias;
};

} // namespace kiv::shell::ui
