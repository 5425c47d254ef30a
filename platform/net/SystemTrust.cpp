#include "SystemTrust.h"

#include <QFile>
#include <curl/curl.h>
#include <openssl/x509.h>

namespace kiv::platform::net {

void applyTrust(CURL* handle, const QString& caFile, const QString& caDirectory)
{
    QByteArray file = QFile::encodeName(caFile);
    QByteArray dir = QFile::encodeName(caDirectory);
    // libcurl names its built-in bundle itself and so never reads these variables as OpenSSL does.
    if (file.isEmpty() && dir.isEmpty()) {
        file = qgetenv(X509_get_default_cert_file_env());
        dir = qgetenv(X509_get_default_cert_dir_env());
    }
    // libcurl copies string options.
    if (!file.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, file.constData());
    if (!dir.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAPATH, dir.constData());
}

} // namespace kiv::platform::net
