// The vehicles and drivers that manifests use: the checks of a save and the save itself. The register windows
// show the answer and focus the field it names.
#pragma once

#include <QString>
#include <QStringList>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::mdfe {

using platform::db::Connection;

// The plate as the manifest carries it: without dashes and blanks, in capitals ("abc-1d23" gives "ABC1D23").
[[nodiscard]] QString normalizaPlaca(const QString& placa);
// Whether a normalised plate is one the manifest's layout takes (ABC1234, ABC1D23 and the older forms).
[[nodiscard]] bool placaValida(const QString& placa);
// The refusal of a plate that the layout does not take.
inline constexpr const char* kPlacaInvalida = "Placa inválida: use 7 letras e números, como ABC1234 ou ABC1D23";

// Wheel-type codes "00".."06" and body-type codes "00".."05" as the tables store them.
[[nodiscard]] const QStringList& codigosRodado();
[[nodiscard]] const QStringList& codigosCarroceria();

struct Veiculo {
    int id = 0;  // 0: a new vehicle
    QString versao;  // shell::versaoRegistro() read with the row being changed
    QString placa, renavan, tara, capkg, capm3, tprod, tpcar, uf;
};

struct Condutor {
    int id = 0;
    QString versao;
    QString nome, cpf;
};

// A refused save: the alert's text and the field to focus ("Placa", "CPF", ...). Empty texto: saved.
struct Recusa {
    QString texto;
    QString campo;
};

// The register's checks in its order, the values trimmed and upper-cased as they are stored; nothing written.
[[nodiscard]] Recusa confereVeiculo(Connection& conn, Veiculo& v);
[[nodiscard]] Recusa confereCondutor(Connection& conn, Condutor& c);

// The checks again, then inserts or updates; the new row's id goes back into `v.id`. A change of a row that another
// workstation changed or deleted since it was read throws shell::RegistroAlterado.
[[nodiscard]] Recusa gravaVeiculo(Connection& conn, Veiculo& v);
[[nodiscard]] Recusa gravaCondutor(Connection& conn, Condutor& c);

} // namespace kiv::invoicing::mdfe
