// One program instance per workstation for opening and closing a register: every instance holds
// a shared lock on a file of the program folder for its whole run; the check asks for the lock
// exclusively for a moment, which only succeeds while no other instance holds its share.
#pragma once

#include <QString>

namespace kiv::sales::caixa {

class InstanciaUnica {
public:
    explicit InstanciaUnica(const QString& arquivo);
    ~InstanciaUnica();
    InstanciaUnica(const InstanciaUnica&) = delete;
    InstanciaUnica& operator=(const InstanciaUnica&) = delete;

    // True when this is the only instance holding the file.
    [[nodiscard]] bool unica();
    // False when the file could not be opened.
    [[nodiscard]] bool valida() const { return m_fd >= 0; }

    // The process's guard on "<pasta>kiv_instancia.lock" (in the temporary folder when the program
    // folder cannot be written), taken on first use.
    static InstanciaUnica& doProcesso(const QString& pastaPrograma);

private:
    int m_fd = -1;
};

} // namespace kiv::sales::caixa
