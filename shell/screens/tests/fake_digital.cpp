// Stand-in for the fingerprint reader library in tests, with the same entry points. What each
// capture returns comes from KIV_FAKE_DIGITAL: items split by ';', "T:<template>" for a finger,
// "E:<code>" for a failure; with nothing left a capture times out. KIV_FAKE_DIGITAL_INIT is the
// code Init answers (0 by default). Templates "X#n" are all of finger X.
#include <cstdlib>
#include <cstring>
#include <string>

// C linkage keeps the names unmangled so they can be looked up by name, and default visibility
// exports them even when the build hides symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// These counters last as long as the library stays loaded, so one test's values reach the next
// unless fake_digital_reset is called.
int g_inits = 0;
int g_terminates = 0;
int g_vivos = 0;      // library-owned blocks not freed yet
int g_abertos = 0;    // Init without its Terminate
std::size_t g_pos = 0;
constexpr int kTempoEsgotado = -2;

// Allocates with malloc to pair with the free in CIDBIO_FreeString; the extra byte takes the
// terminating zero.
char* copia(const std::string& s)
{
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    std::memcpy(p, s.c_str(), s.size() + 1);
    ++g_vivos;
    return p;
}

// Reads the variable on every call but keeps its place between calls. With "T:A#1;E:-2" the first
// call gives "T:A#1" and moves to 6, the second gives "E:-2" and moves to 11, past the end at 10,
// and the third gives an empty item.
std::string proximo()
{
    const char* env = std::getenv("KIV_FAKE_DIGITAL");
    const std::string script = env ? env : "";
    if (g_pos >= script.size())
        return {};
    std::size_t fim = script.find(';', g_pos);
    if (fim == std::string::npos)
        fim = script.size();
    std::string item = script.substr(g_pos, fim - g_pos);
    g_pos = fim + 1;
    return item;
}

// "A#1" and "A#2" both give "A"; without a '#' the whole text is the finger.
std::string dedo(const char* t)
{
    const std::string s = t ? t : "";
    return s.substr(0, s.find('#'));
}

} // namespace

// Clears the counts without freeing blocks, so a block from before the reset that is freed later
// takes g_vivos below zero.
FAKE_EXPORT void fake_digital_reset()
{
    g_inits = g_terminates = g_vivos = g_abertos = 0;
    g_pos = 0;
}

FAKE_EXPORT void fake_digital_estado(int* inits, int* terminates, int* vivos)
{
    *inits = g_inits;
    *terminates = g_terminates;
    *vivos = g_vivos;
}

// Counts as an open session whatever code it answers.
FAKE_EXPORT int CIDBIO_Init()
{
    ++g_inits;
    ++g_abertos;
    const char* env = std::getenv("KIV_FAKE_DIGITAL_INIT");
    return env ? std::atoi(env) : 0;
}

FAKE_EXPORT int CIDBIO_Terminate()
{
    ++g_terminates;
    --g_abertos;
    return 0;
}

FAKE_EXPORT int CIDBIO_CaptureImageAndTemplate(char** t, unsigned char** imageBuf, unsigned int* width,
                                                unsigned int* height, int* quality)
{
    *t = nullptr;
    *imageBuf = nullptr;
    *width = *height = 0;
    *quality = 0;
    // Refused before the script is read, so no item is used up.
    if (g_abertos <= 0)
        return -1;
    const std::string item = proximo();
    if (item.rfind("T:", 0) == 0) {
        *t = copia(item.substr(2));
        *width = 4;
        *height = 2;
        *imageBuf = static_cast<unsigned char*>(std::calloc(8, 1));
        // The image is a second block beside the template, so a capture needs both free calls to
        // bring the count back.
        ++g_vivos;
        *quality = 80;
        return 0;
    }
    if (item.rfind("E:", 0) == 0)
        return std::atoi(item.c_str() + 2);
    return kTempoEsgotado;
}

// Answers 0 with score 90 for the same finger, 1 with score 0 for different ones and -4 for a null
// or empty template.
FAKE_EXPORT int CIDBIO_MatchTemplates(const char* t1, const char* t2, int* score)
{
    *score = 0;
    if (g_abertos <= 0)
        return -1;
    if (!t1 || !t2 || !*t1 || !*t2)
        return -4;
    if (dedo(t1) != dedo(t2))
        return 1;
    *score = 90;
    return 0;
}

// A message is a counted block that the caller must free with CIDBIO_FreeString; an unknown code
// gives -1 and a null pointer.
FAKE_EXPORT int CIDBIO_GetErrorMessage(int code, char** message)
{
    *message = nullptr;
    switch (code) {
    case -1: *message = copia("leitor não conectado"); return 0;
    case -2: *message = copia("tempo esgotado"); return 0;
    case -4: *message = copia("modelo inválido"); return 0;
    default: return -1;
    }
}

FAKE_EXPORT int CIDBIO_FreeString(char* s)
{
    if (s) {
        std::free(s);
        --g_vivos;
    }
    return 0;
}

FAKE_EXPORT int CIDBIO_FreeByteArray(unsigned char* b)
{
    if (b) {
        std::free(b);
        --g_vivos;
    }
    return 0;
}

FAKE_EXPORT int CIDBIO_FreeIDArray(long long* ids)
{
    if (ids) {
        std::free(ids);
        --g_vivos;
    }
    return 0;
}
