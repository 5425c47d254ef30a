// Process-wide values of the main program.
#pragma once

#include <QString>

namespace kiv::shell {

struct Globals {
    QString versao;            // program version, from "VERSAO" of "GERAL"
    QString caminho_sistema;   // program folder with its trailing separator
    QString codigo_localizar;  // key of the record a register is to open at
    void clear()
    {
        versao.clear();
        caminho_sistema.clear();
        codigo_localizar.clear();
    }
};

Globals& globals();

} // namespace kiv::shell
