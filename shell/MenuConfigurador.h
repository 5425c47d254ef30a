// The configuration tool's menu as data: each entry with the program code it checks and whether the
// administrator password is asked after it; the set-up puts these codes in `programas` with the main menu's.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>

namespace kiv::shell {

// The tool's own code: without "SIM" in its "ACESSO" nobody logs in to the tool.
inline constexpr QStringView kProgramaConfigurador = u"Y0050";

struct ItemConfigurador {
    QStringView menu;       // top-level caption
    QStringView item;       // the entry's caption
    QStringView nome;       // component name; the handler is nome + "Click"
    QStringView codigo;     // program code whose "ACESSO" the entry needs
    QStringView descricao;  // the code's description in `programas`
    QStringView janela;     // window class it opens
    bool senha = false;     // the administrator password is asked after the right
    bool modal = true;
    QStringView atalho;     // key sequence text, empty for none
};

[[nodiscard]] QStringList menusConfigurador();
[[nodiscard]] std::span<const ItemConfigurador> itensConfigurador();
[[nodiscard]] const ItemConfigurador* itemConfigurador(QStringView nome);

} // namespace kiv::shell
