// A new database's company: the row, its branch and the registers the cash desk, the PDV and the
// payables start from (the customer "CONSUMIDOR", the default title type, location and collection
// operation, the cash payment method and condition, an expense account, the carrier with the shop's
// own CNPJ). What
// exists already is kept, so running it again changes nothing.
#pragma once

#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::conf_tool {

struct DadosEmpresaInicial {
    QString razaoSocial;
    QString cnpj;       // digits or formatted
    QString uf;         // the state's two letters
    QString regimeFed;  // "SIMPLES", "LUCRO PRESUMIDO" or "LUCRO GERAL"
};

// The first answer that cannot be stored, as the question names it; empty when all can.
[[nodiscard]] QString confereEmpresaInicial(platform::db::Connection& conn, const DadosEmpresaInicial& dados);

struct EmpresaInicial {
    bool criada = false;  // false: the database had its company already
    int idEmpresa = 0;
};

// In one transaction. The company row is written only when the database has none; the defaults are
// filled in where the company row names none. Raises on a refused answer (confereEmpresaInicial's text).
EmpresaInicial criaEmpresaInicial(platform::db::Connection& conn, const DadosEmpresaInicial& dados);

} // namespace kiv::conf_tool
