#include "shell/CentralDb.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/DbError.h"
#include "platform/db/MySqlConnection.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kiv::shell {

CentralSettings leConfiguracaoCentral(const platform::IniFile& ini, const platform::crypto::SecretProtector& protector)
{
    const QString section = QString::fromLatin1(CentralSettings::kSection);
    CentralSettings s;
    s.servidor = ini.readString(section, u"SERVIDOR").trimmed();
    s.porta = ini.readInteger(section, u"PORTA", 3306);
    static const QRegularExpression withPort(QStringLiteral("^([^:]+):(\\d{1,5})$"));
    if (const auto m = withPort.match(s.servidor); m.hasMatch()) {
        s.servidor = m.captured(1);
        s.porta = m.captured(2).toInt();
    }
    s.usuario = ini.readString(section, u"USUARIO");
    s.senha = protector.unprotect(ini.readString(section, u"SENHA"));
    s.banco = ini.readString(section, u"BANCO");
    if (const QString ca = ini.readString(section, u"CERTIFICADO_CA").trimmed(); !ca.isEmpty())
        s.certificadoCa = QFileInfo(ini.path()).absoluteDir().filePath(ca);
    return s;
}

bool conectaCentral(platform::db::MySqlConnection& connection, const CentralSettings& settings)
{
    connection.disconnect();
    if (!settings.configurado())
        return false;
    connection.setServer(settings.servidor);
    connection.setPort(settings.porta);
    connection.setUsername(settings.usuario);
    connection.setPassword(settings.senha);
    connection.setDatabase(settings.banco);
    connection.setConnectTimeout(settings.timeoutSegundos);
    // Its rows change the structure and run data commands: only a verified server is spoken to.
    if (settings.certificadoCa.trimmed().isEmpty())
        throw platform::db::ConnectionError(QStringLiteral("Certificado da central não configurado ([CENTRAL] CERTIFICADO_CA)"));
    connection.setTlsCa(settings.certificadoCa);
    connection.connect();
    return true;
}

QString abreCentral(platform::db::MySqlConnection& connection, const QString& programFolder)
{
    if (connection.isConnected())
        return {};
    const platform::crypto::SecretProtector protector(programFolder);
    const CentralSettings central =
        leConfiguracaoCentral(platform::IniFile(programFolder + QStringLiteral("conf.ini")), protector);
    if (!central.configurado())
        return QString::fromUtf8(kCentralNaoConfigurado);
    (void)conectaCentral(connection, central);
    return {};
}

QString CentralLogRow::erro() const
{
    const QString sep = QStringLiteral(" - \r\n");
    return usuario + sep + janela + sep + controle + sep + mensagem;
}

bool gravaLogKiv(platform::db::MySqlConnection& connection, const CentralLogRow& row)
{
    if (!connection.isConnected())
        return false;
    connection.execSql(QStringLiteral("insert into log_kiv (cnpj, empresa, data, erro) values (:cnpj, :empresa, :data, :erro)"),
                       {{QStringLiteral("cnpj"), row.cnpj},
                        {QStringLiteral("empresa"), row.empresa.left(120)},
                        {QStringLiteral("data"), row.data},
                        {QStringLiteral("erro"), row.erro()}});
    return true;
}

} // namespace kiv::shell
