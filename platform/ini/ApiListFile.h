// "api.xml": the online-store API accounts of the workstation, as a client-dataset data packet.
#pragma once

#include "platform/ini/DataPacket.h"

#include <QList>
#include <QString>

namespace kiv::platform {

// A row of the store-API list. Token and FTP password are kept as the file holds them
// (protected or plain).
struct ApiAccount {
    int id = 0;
    QString url;
    QString token;
    QString caminho;
    QString login;
    QString preco_padrao;
    QString ftp_host;
    QString ftp_usuario;
    QString ftp_senha;
    QString ftp_caminho;
    QString atu_pedidos;
    QString atu_produtos;
    QString atu_clientes;

    friend bool operator==(const ApiAccount&, const ApiAccount&) = default;
};

class ApiListFile {
public:
    // The list's fields: "id" (integer), "url" (200), "token" (250), "caminho" (80), "login" (80),
    // "preco_padrao" (20), "ftp_host" (80), "ftp_usuario" (80), "ftp_senha" (80), "ftp_caminho" (200),
    // "atu_pedidos", "atu_produtos", "atu_clientes" (3 each).
    [[nodiscard]] static QList<DataPacketField> fields();

    // Fields the packet lacks read as empty; an "id" that is no integer reads as 0.
    [[nodiscard]] static QList<ApiAccount> fromPacket(const DataPacket& packet);
    [[nodiscard]] static DataPacket toPacket(const QList<ApiAccount>& rows);

    // A missing file is an empty list; a file that is no data packet raises IniError.
    [[nodiscard]] static QList<ApiAccount> read(const QString& path);
    static void write(const QString& path, const QList<ApiAccount>& rows);
};

} // namespace kiv::platform
