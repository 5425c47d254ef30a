#include "shell/ConfiguraComponentes.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/MemDataset.h"
#include "platform/ini/CertificateListFile.h"

#include <QFile>

namespace kiv::shell {

std::optional<CertificadoComponentes> carrega_certificados(platform::db::MemDataset& cds, const QString& arquivo,
                                                           const QDate& hoje,
                                                           const platform::crypto::SecretProtector& protector)
{
    if (!cds.isActive())
        cds.createDataset();
    cds.emptyDataset();
    if (!QFile::exists(arquivo))
        return std::nullopt;
    const QList<platform::CertificateEntry> linhas = platform::CertificateListFile::read(arquivo, hoje);
    const auto texto = [](const QString& s) { return s.left(255); };
    for (const platform::CertificateEntry& e : linhas) {
        cds.append();
        cds.fieldByName(QStringLiteral("certificado")).setAsString(texto(e.certificado));
        cds.fieldByName(QStringLiteral("senha")).setAsString(texto(e.senha));   // kept as the file holds it
        cds.fieldByName(QStringLiteral("nome")).setAsString(texto(e.nome));
        cds.fieldByName(QStringLiteral("validade")).setAsDate(e.validade);
        cds.fieldByName(QStringLiteral("url")).setAsString(texto(e.url));
        cds.fieldByName(QStringLiteral("caminho")).setAsString(texto(e.caminho));
        cds.post();
    }
    if (linhas.isEmpty())
        return std::nullopt;
    const platform::CertificateEntry& ultimo = linhas.last();
    return CertificadoComponentes {ultimo.url.left(255), ultimo.caminho.left(255),
                                   protector.unprotect(ultimo.senha.left(255)), ultimo.certificado.left(255)};
}

ConfiguracaoEmail configura_email(const ValoresEmail& v, const platform::crypto::SecretProtector& protector)
{
    ConfiguracaoEmail c;
    c.host = v.edtSMPTHost;
    c.porta = v.edtSMPTPorta.trimmed().toInt();
    c.usuario = v.edtSMPTUsuario;
    c.senha = protector.unprotect(v.edtSMTPSenha);
    c.remetente = v.edtEmail;
    c.nomeRemetente = v.edtEmail;
    c.ssl = v.cbbsmtpSSL == u"SIM";
    c.tls = v.cbbsmtpTLS == u"SIM";
    for (int i = 0; i < int(std::size(kTiposSslEmail)); ++i)
        if (v.cbbSmtpSSL_Type == QLatin1String(kTiposSslEmail[i]))
            c.tipoSsl = i;
    return c;
}

int margem_componente(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace kiv::shell
