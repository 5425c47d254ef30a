// The tool's windows by class name: each made on first use with the main window as owner, and kept.
#pragma once

#include "platform/ui/RefusedInput.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace kiv::conf_tool::ui {

struct ContextoConf;

class JanelasConf {
public:
    // Fills the context's `janela` with this registry.
    explicit JanelasConf(ContextoConf& contexto);
    ~JanelasConf();
    JanelasConf(const JanelasConf&) = delete;
    JanelasConf& operator=(const JanelasConf&) = delete;

    void setDono(QWidget* dono) { m_dono = dono; }
    // The window, made now when it is not there yet; null for a class the tool does not have.
    [[nodiscard]] QDialog* janela(const QString& classe);
    [[nodiscard]] bool existe(const QString& classe) const { return m_janelas.contains(classe); }
    // Every class the tool has, in no particular order.
    [[nodiscard]] QStringList nomes() const { return m_fabricas.keys(); }

private:
    ContextoConf& m_ctx;
    // A key a box refuses is said, naming the box.
    platform::ui::RefusedInputSaid m_recusas;
    QPointer<QWidget> m_dono;
    QHash<QString, std::function<QDialog*(QWidget* dono)>> m_fabricas;
    QHash<QString, QPointer<QDialog>> m_janelas;
    QList<QPointer<QDialog>> m_semDono;
};

} // namespace kiv::conf_tool::ui
