// The company settings' rules apart from the window: the save checks in their order, the checks on
// leaving a box, the regime's name, and the save of the one company row with its version check.
#pragma once

#include <QString>

namespace kiv::platform::db {
class Connection;
class Dataset;
class Query;
}

namespace kiv::conf_tool {

// The first save check the row fails, in the order the window runs them; empty when it passes them all
// (the question "Deseja realmente salvar?" comes next).
[[nodiscard]] QString confereGravacaoEmpresa(platform::db::Connection& conn, const platform::db::Dataset& empresa);

// "CNPJ": fourteen zeros pass unchecked; otherwise both check digits.
[[nodiscard]] bool cnpjEmpresaValido(const QString& cnpj);

struct InscricaoEstadual {
    bool valida = false;
    QString valor;   // what the row keeps: "NAO CONTRIBUINTE" is written "NÃO CONTRIBUINTE"
};
// "Insc. Estadual" of the state `uf`: fourteen zeros and "NÃO CONTRIBUINTE" pass, "ISENTO" is valid.
[[nodiscard]] InscricaoEstadual confereInscricaoEstadual(const QString& ie, const QString& uf);

// "Termine de digitar o <qual>" for a phone started and not finished (fewer than ten digits); empty otherwise.
[[nodiscard]] QString confereTelefone(const QString& digitos, const QString& qual);

// "Simples Nacional" for "1" ... "MEI" for "4"; empty for any other code.
[[nodiscard]] QString nomeRegime(const QString& codigo);

// The version of the stored company row `id` (it changes with every write); empty when there is none.
[[nodiscard]] QString versaoEmpresa(platform::db::Connection& conn, int id);

// Stores the company row being edited in `empresa` through the shell's save, after locking the stored row
// and finding it as it was when the edit began (`versao`); otherwise nothing is stored and the message
// says why.
[[nodiscard]] QString gravaEmpresa(platform::db::Connection& conn, platform::db::Query& empresa, const QString& versao);

} // namespace kiv::conf_tool
