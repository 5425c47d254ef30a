// The photographs of a service order: rows of os_imagens naming a file of the workstation's photo folder.
#pragma once

#include <QList>
#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::services::os {

struct LinhaFoto {
    int idOsImagem = 0;
    QString imagem;
};

[[nodiscard]] QList<LinhaFoto> fotosDaOS(platform::db::Connection& conn, int idOs);
// Stored at once, apart from the order's save; the new row's id.
int insereFoto(platform::db::Connection& conn, int idOs, const QString& imagem);
// The row only: the file stays in the folder.
void apagaFoto(platform::db::Connection& conn, int idOsImagem);

} // namespace kiv::services::os
