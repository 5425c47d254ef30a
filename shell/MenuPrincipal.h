// The main menu as data: every entry with its place in the tree, program code and what it opens.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::shell {

inline constexpr QStringView kAcessoNegado = u"Acesso negado para seu usuário!";
inline constexpr QStringView kTelaIndisponivel = u"Esta tela não está disponível nesta versão do sistema.";

enum class Acao {
    Janela,          // right check, then the window, kept for the run
    RelatorioTabela, // right check, then the plain list of one reference table
    Especial,        // a command with work of its own
    Nada,            // the entry exists and does nothing
};

struct ItemMenu {
    QStringView menu;     // top-level caption, without its trailing blanks
    QStringView caminho;  // captions under the top level, joined by " > "
    QStringView item;     // component name; the handler is item + "Click"
    QStringView codigo;   // program code tested on `acesso`; empty: every logged user
    QStringView janela;   // window class opened (registry key)
    Acao acao = Acao::Janela;
    bool libera = false;  // created anew at each click and freed when it closes
    bool semDono = false; // shown modally without the main window as owner
};

// Top-level captions in menu order, as shown (each followed by five blanks).
[[nodiscard]] QStringList menusPrincipais();
[[nodiscard]] std::span<const ItemMenu> itensMenu();
[[nodiscard]] const ItemMenu* itemMenu(QStringView item);
[[nodiscard]] QStringList caminhoItem(const ItemMenu& item);

// A program code that windows or commands check beyond the menu's entries.
struct ProgramaJanela {
    QStringView codigo;
    QStringView descricao;
};
[[nodiscard]] std::span<const ProgramaJanela> programasJanelas();

// The FTP export jobs' window ("Extras" > "FTP"): a code of its own, not the brand register's.
inline constexpr const char* kCodigoExportacaoFtp = "Y0500";

// Every program code the programs check: the menu's, the windows' and the configuration tool's, each once.
[[nodiscard]] QStringList codigosPrograma();

// Inserts into `programas` every code the programs check that is missing (description: the
// caption of the code's first menu entry, or the window's, cut to the column's 30 characters),
// through the database's function where the set-up made it (the table is the owner role's then).
// With `concedeNovos` the codes new to a database that had codes go to the users who hold every
// right on every earlier code (the set-up's step). Returns how many were inserted.
int garanteProgramas(platform::db::Connection& connection, bool concedeNovos = false);

} // namespace kiv::shell
