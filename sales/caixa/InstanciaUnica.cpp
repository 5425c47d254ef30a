#include "sales/caixa/InstanciaUnica.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace kiv::sales::caixa {

InstanciaUnica::InstanciaUnica(const QString& arquivo)
{
    m_fd = ::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd >= 0)
        (void)::flock(m_fd, LOCK_SH);
}

InstanciaUnica::~InstanciaUnica()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool InstanciaUnica::unica()
{
    // Without the file nothing can be told: refuse, as a second instance would be.
    if (m_fd < 0)
        return false;
    const bool so = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    (void)::flock(m_fd, LOCK_SH);
    return so;
}

InstanciaUnica& InstanciaUnica::doProcesso(const QString& pastaPrograma)
{
    static std::unique_ptr<InstanciaUnica> instancia;
    if (!instancia) {
        instancia = std::make_unique<InstanciaUnica>(pastaPrograma + QStringLiteral("kiv_instancia.lock"));
        // A program folder the user cannot write (an installation owned by the administrator) takes
        // the lock in the temporary folder, under a name of that program folder.
        if (!instancia->valida()) {
            const QByteArray marca =
                QCryptographicHash::hash(QFile::encodeName(pastaPrograma), QCryptographicHash::Sha256).toHex().left(16);
            instancia = std::make_unique<InstanciaUnica>(
                QDir::tempPath() + QStringLiteral("/kiv_instancia_") + QString::fromLatin1(marca) + QStringLiteral(".lock"));
        }
    }
    return *instancia;
}

} // namespace kiv::sales::caixa
