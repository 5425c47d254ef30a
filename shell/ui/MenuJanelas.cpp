/*
 * Keeps two tables under the same names: factories that build windows, and windows already built
 * or handed in. instancia returns the kept window and falls back on nova when there is none; nova
 * builds a fresh one and keeps no trace of it.
 */
#include "shell/ui/MenuJanelas.h"

namespace kiv::shell::ui {

MenuJanelas::~MenuJanelas()
{
    // Windows from registraInstancia belong to their creator and are left alone; a window already
    // freed elsewhere reads as null.
    for (const Instancia& i : std::as_const(m_instancias)) {
        if (i.propria && i.janela)
            delete i.janela.data();
    }
}

void MenuJanelas::registra(const QString& nome, Fabrica fabrica)
{
    m_fabricas.insert(nome, std::move(fabrica));
    // The window built by the former factory is dropped, so the next instancia uses the new one.
    // Pointers to it obtained earlier become invalid.
    if (auto it = m_instancias.find(nome); it != m_instancias.end()) {
        if (it->propria && it->janela)
            delete it->janela.data();
        m_instancias.erase(it);
    }
}

void MenuJanelas::registraInstancia(const QString& nome, QDialog* janela)
{
    // The empty factory makes the name known while nova returns null for it, so a window its owner
    // has freed is not rebuilt.
    m_fabricas.insert(nome, {});
    m_instancias.insert(nome, Instancia {janela, false});
}

QStringList MenuJanelas::nomes() const
{
    QStringList out = m_fabricas.keys();
    for (auto i = m_instancias.cbegin(); i != m_instancias.cend(); ++i)
        if (!m_fabricas.contains(i.key()))
            out << i.key();
    return out;
}

bool MenuJanelas::registrada(const QString& nome) const
{
    return !nome.isEmpty() && (m_fabricas.contains(nome) || m_instancias.contains(nome));
}

QDialog* MenuJanelas::instancia(const QString& nome)
{
    if (auto it = m_instancias.constFind(nome); it != m_instancias.constEnd() && it->janela)
        return it->janela.data();
    auto janela = nova(nome);
    if (!janela)
        return nullptr;
    QDialog* p = janela.release();
    m_instancias.insert(nome, Instancia {p, true});
    return p;
}

std::unique_ptr<QDialog> MenuJanelas::nova(const QString& nome) const
{
    auto it = m_fabricas.constFind(nome);
    // Calling an empty std::function would throw, so it counts as no factory.
    if (it == m_fabricas.constEnd() || !*it)
        return nullptr;
    return (*it)();
}

} // namespace kiv::shell::ui
