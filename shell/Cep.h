// The postal-code table `cep`, keyed by the masked code "99.999-999": one look-up and one fill for every
// window that takes an address from a postal code.
#pragma once

#include <QString>
#include <optional>

namespace kiv::platform::db {
class Connection;
class Dataset;
class Query;
}

namespace kiv::shell {

// The key of the table for eight digits: "01310100" gives "01.310-100".
[[nodiscard]] QString chaveCep(const QString& digitos);
// The eight digits of a key: "01.310-100" gives "01310100".
[[nodiscard]] QString digitosDaChave(const QString& chave);

// Opens `q`, on its own connection, on the row of the postal code `digitos`; empty when the table
// has none.
void abreCep(platform::db::Query& q, const QString& digitos);

// Where a record keeps its address; an empty name is not filled.
struct CamposEndereco {
    QString cep = QStringLiteral("cep");
    QString endereco = QStringLiteral("endereco");
    QString bairro = QStringLiteral("bairro");
    QString cidade = QStringLiteral("cidade");
    QString uf = QStringLiteral("uf");
};

// How the table's values reach the record: as stored; without outer spaces; without outer spaces and cut to
// the size of a field shorter than the table's column. The windows differ here, each as it always did.
enum class ValorCep { ComoGuardado, Aparado, AparadoNoTamanho };

// The street, district, city and state of the current row of `linha` (a row of the table `cep`) into
// `destino`; the postal code is not touched.
void copiaEndereco(const platform::db::Dataset& linha, platform::db::Dataset& destino, const CamposEndereco& campos,
                   ValorCep modo);
// The row the postal-code look-up window left current in `qryCep`: its code (as digits), street, district and
// city; the state stays the one the record has. False, changing nothing, when the window left no row.
[[nodiscard]] bool copiaCepConsultado(const platform::db::Dataset& qryCep, platform::db::Dataset& destino, CamposEndereco campos,
                        ValorCep modo);

// Looks the postal code `digitos` up on `conn` and fills the street, district, city and state; false, changing
// nothing, when the table does not have it.
bool preencheEndereco(platform::db::Connection& conn, const QString& digitos, platform::db::Dataset& destino,
                      const CamposEndereco& campos, ValorCep modo);

// The street, district, city and state of the postal code `digitos` without outer spaces, for a window that
// fills plain edits; none when the table does not have it.
struct EnderecoCep {
    QString endereco;
    QString bairro;
    QString cidade;
    QString uf;
};
[[nodiscard]] std::optional<EnderecoCep> enderecoDoCep(platform::db::Connection& conn, const QString& digitos);

} // namespace kiv::shell
