// The fingerprint reader's vendor library, loaded by name on first use and bound to the calls the
// program makes. Every library-owned result is copied and freed with the library's own function.
#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QString>

namespace kiv::shell {

// The library's base name; the platform adds its suffix (".dll", ".so").
inline constexpr const char* kBibliotecaDigitalPadrao = "libcidbio";

class CIDBio {
public:
    // `biblioteca`: a base name or a path.
    explicit CIDBio(QString biblioteca = QString::fromLatin1(kBibliotecaDigitalPadrao));
    ~CIDBio();
    CIDBio(const CIDBio&) = delete;
    CIDBio& operator=(const CIDBio&) = delete;

    // The library's codes are negative for errors; these are ours, for a library that is missing.
    static constexpr int kBibliotecaAusente = -1000;

    // Loads and binds on first call; false (with the loader's reason) when the library or one of
    // its functions is missing.
    bool carrega();
    [[nodiscard]] const QString& erroCarga() const { return m_erroCarga; }

    int Init();
    int Terminate();
    // Template, image (width × height bytes), width, height and quality of one capture.
    int CaptureImageAndTemplate(QString& t, QByteArray& imageBuf, int& width, int& height, int& quality);
    int MatchTemplates(const QString& t1, const QString& t2, int& score);
    // The library's text for `code`; empty when it has none (or when the library is missing).
    int GetErrorMessage(int code, QString& message);

private:
    using FnVoid = int (*)();
    using FnCapture = int (*)(char** t, unsigned char** imageBuf, unsigned int* width, unsigned int* height, int* quality);
    using FnMatch = int (*)(const char* t1, const char* t2, int* score);
    using FnError = int (*)(int code, char** message);
    using FnFreeString = int (*)(char* s);
    using FnFreeBytes = int (*)(unsigned char* b);
    using FnFreeIds = int (*)(long long* ids);

    QLibrary m_library;
    bool m_tentou = false;
    bool m_carregada = false;
    QString m_erroCarga;
    FnVoid m_init = nullptr;
    FnVoid m_terminate = nullptr;
    FnCapture m_capture = nullptr;
    FnMatch m_match = nullptr;
    FnError m_errorMessage = nullptr;
    FnFreeString m_freeString = nullptr;
    FnFreeBytes m_freeBytes = nullptr;
    FnFreeIds m_freeIds = nullptr;
};

} // namespace kiv::shell
