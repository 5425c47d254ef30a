// The local search of the look-ups: a typed text matched literally against columns of the rows
// already loaded, so that quotes or wildcard signs in the text have no meaning of their own.
#pragma once

#include <QString>
#include <QStringList>

namespace kiv::platform::db {
class Dataset;
}

namespace kiv::registers::consultas {

enum class Comparacao {
    Contem,   // the value holds the text anywhere; a null value never matches
    Igual,    // the value is the text
};

// One group of columns: a row passes when any of them matches.
struct CriterioPesquisa {
    QStringList campos;
    Comparacao comparacao = Comparacao::Contem;
    bool maiusculas = false;   // the value is upper-cased before it is compared
};

// Rebuilds the dataset's local filter from the criteria (a row passes when any criterion
// matches) and switches it on. A column the dataset does not have raises the dataset's error.
void filtraLocal(platform::db::Dataset& dataset, const QList<CriterioPesquisa>& criterios, const QString& texto);

// Switches the local filter off.
void semFiltro(platform::db::Dataset& dataset);

} // namespace kiv::registers::consultas
