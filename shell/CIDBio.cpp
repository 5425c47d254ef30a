#include "shell/CIDBio.h"

namespace kiv::shell {

namespace {

// Library texts are in the system's 8-bit code page.
QString takeString(char* s, int (*freeString)(char*))
{
    if (!s)
        return QString();
    QString out = QString::fromLocal8Bit(s);
    freeString(s);
    return out;
}

} // namespace

CIDBio::CIDBio(QString biblioteca) : m_library(std::move(biblioteca)) {}

CIDBio::~CIDBio()
{
    if (m_carregada)
        m_library.unload();
}

bool CIDBio::carrega()
{
    if (m_tentou)
        return m_carregada;
    m_tentou = true;
    if (!m_library.load()) {
        m_erroCarga = m_library.errorString();
        return false;
    }
    const auto bind = [this](const char* name, auto& fn) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(m_library.resolve(name));
        if (!fn && m_erroCarga.isEmpty())
            m_erroCarga = QStringLiteral("função %1 ausente em %2").arg(QString::fromLatin1(name), m_library.fileName());
        return fn != nullptr;
    };
    bool ok = bind("CIDBIO_Init", m_init);
    ok = bind("CIDBIO_Terminate", m_terminate) && ok;
    ok = bind("CIDBIO_CaptureImageAndTemplate", m_capture) && ok;
    ok = bind("CIDBIO_MatchTemplates", m_match) && ok;
    ok = bind("CIDBIO_GetErrorMessage", m_errorMessage) && ok;
    ok = bind("CIDBIO_FreeString", m_freeString) && ok;
    ok = bind("CIDBIO_FreeByteArray", m_freeBytes) && ok;
    ok = bind("CIDBIO_FreeIDArray", m_freeIds) && ok;
    if (!ok) {
        m_library.unload();
        return false;
    }
    m_carregada = true;
    return true;
}

int CIDBio::Init()
{
    return carrega() ? m_init() : kBibliotecaAusente;
}

int CIDBio::Terminate()
{
    return m_carregada ? m_terminate() : kBibliotecaAusente;
}

int CIDBio::CaptureImageAndTemplate(QString& t, QByteArray& imageBuf, int& width, int& height, int& quality)
{
    t.clear();
    imageBuf.clear();
    width = height = quality = 0;
    if (!carrega())
        return kBibliotecaAusente;
    char* tmpl = nullptr;
    unsigned char* image = nullptr;
    unsigned int w = 0;
    unsigned int h = 0;
    int q = 0;
    const int code = m_capture(&tmpl, &image, &w, &h, &q);
    t = takeString(tmpl, m_freeString);
    if (image) {
        imageBuf = QByteArray(reinterpret_cast<const char*>(image), static_cast<qsizetype>(w) * static_cast<qsizetype>(h));
        m_freeBytes(image);
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    quality = q;
    return code;
}

int CIDBio::MatchTemplates(const QString& t1, const QString& t2, int& score)
{
    score = 0;
    if (!carrega())
        return kBibliotecaAusente;
    const QByteArray a = t1.toLocal8Bit();
    const QByteArray b = t2.toLocal8Bit();
    return m_match(a.constData(), b.constData(), &score);
}

int CIDBio::GetErrorMessage(int code, QString& message)
{
    message.clear();
    if (!carrega()) {
        if (code != kBibliotecaAusente)
            return kBibliotecaAusente;
        message = m_erroCarga;
        return 0;
    }
    char* text = nullptr;
    const int result = m_errorMessage(code, &text);
    QString copied = takeString(text, m_freeString);
    if (result >= 0)
        message = copied;
    return result;
}

} // namespace kiv::shell
