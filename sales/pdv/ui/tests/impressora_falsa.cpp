// A stand-in for a printer maker's USB library: it keeps what it was sent and answers what the
// test set, through the same functions the hooks bind by name.
#include <cstring>
#include <map>
#include <string>

#if defined(_WIN32)
// Plays the printer library for the hook tests: it records what the hook sends and answers with
// codes chosen beforehand. The test drives it through the KivFake functions, while the hook calls
// the maker's functions, one of two sets picked by KIV_FALSA_ELGIN when compiling. Both sides meet
// in the globals below, which live as long as the library stays loaded, so KivFake_Limpa has to
// run before each scenario.
#define EXPORTA extern "C" __declspec(dllexport)
#define CHAMADA __stdcall
#else
#define EXPORTA extern "C" __attribute__((visibility("default")))
#define CHAMADA
#endif

namespace {

std::string g_enviado;   // the bytes written, in order
std::string g_porta;     // the last port opened, as Latin-1
std::string g_modelo;    // the model the printer object was created with
std::map<std::string, int> g_respostas;
std::string g_leitura;   // what a read gives
std::string g_textos[3]; // model name, serial number, slip status

// The default is the maker's own success code, 0 in the first set and 1 for most calls of the
// second, so a test sets only the failures it wants.
int resposta(const char* funcao, int padrao)
{
    // Looked up with find, as the index operator would insert a 0 and turn a default of 1 into a
    // failure.
    const auto i = g_respostas.find(funcao);
    return i == g_respostas.end() ? padrao : i->second;
}

// Writes no terminator: bytes past the text keep what the caller's buffer held.
void copia(char* destino, const std::string& texto, size_t tamanho)
{
    std::memcpy(destino, texto.data(), texto.size() < tamanho ? texto.size() : tamanho);
}

} // namespace

// ---- the test's side

EXPORTA void KivFake_Limpa()
{
    g_enviado.clear();
    g_porta.clear();
    g_modelo.clear();
    g_respostas.clear();
    g_leitura.clear();
    for (auto& t : g_textos)
        t.clear();
}
EXPORTA void KivFake_Responde(const char* funcao, int valor) { g_respostas[funcao] = valor; }
// Takes a length, so a zero byte inside the reading survives.
EXPORTA void KivFake_Leitura(const char* dados, int tamanho) { g_leitura.assign(dados, static_cast<size_t>(tamanho)); }
EXPORTA void KivFake_Texto(int qual, const char* texto) { g_textos[qual] = texto; }
// Returns the whole size even when less is copied; a null destination just asks for it.
EXPORTA int KivFake_Enviado(char* destino, int capacidade)
{
    const int n = static_cast<int>(g_enviado.size());
    if (destino)
        std::memcpy(destino, g_enviado.data(), static_cast<size_t>(n < capacidade ? n : capacidade));
    return n;
}
// The pointer is valid only until the port changes, so callers copy it at once.
EXPORTA const char* KivFake_Porta() { return g_porta.c_str(); }
EXPORTA const char* KivFake_Modelo() { return g_modelo.c_str(); }

#if defined(KIV_FALSA_ELGIN)

namespace {
// Keeps the low byte of each unit, exact up to U+00FF; null gives an empty text.
std::string latin1(const char16_t* t)
{
    std::string s;
    for (; t && *t; ++t)
        s.push_back(static_cast<char>(*t));
    return s;
}
// Its address serves as the printer handle; the other functions ignore the handle they get.
int g_objeto = 0;
} // namespace

EXPORTA int PrtPrinterCreatorW(void** handle, const char16_t* modelo)
{
    g_modelo = latin1(modelo);
    const int r = resposta("PrtPrinterCreatorW", 0);
    *handle = r == 0 ? &g_objeto : nullptr;
    return r;
}
EXPORTA int PrtPortOpenW(void*, const char16_t* porta)
{
    // Recorded even when the opening is then refused.
    g_porta = latin1(porta);
    return resposta("PrtPortOpenW", 0);
}
EXPORTA int PrtPortClose(void*) { return resposta("PrtPortClose", 0); }
// One entry for both directions, chosen by which pointers are given. A reading is not used up: the
// next call gives it again.
EXPORTA int PrtDirectIO(void*, const unsigned char* escreve, int tamanho, unsigned char* leitura, int capacidade, int* lidos)
{
    if (escreve)
        g_enviado.append(reinterpret_cast<const char*>(escreve), static_cast<size_t>(tamanho));
    if (leitura && lidos) {
        const int n = static_cast<int>(g_leitura.size()) < capacidade ? static_cast<int>(g_leitura.size()) : capacidade;
        std::memcpy(leitura, g_leitura.data(), static_cast<size_t>(n));
        *lidos = n;
    }
    return 0;
}

#else

EXPORTA int CHAMADA IniciaPorta(const char* porta)
{
    g_porta = porta;
    return resposta("IniciaPorta", 1);
}
EXPORTA int CHAMADA FechaPorta() { return resposta("FechaPorta", 1); }
EXPORTA int CHAMADA ComandoTX(const char* dados, int tamanho)
{
    const int r = resposta("ComandoTX", 1);
    // A refused send leaves no trace in the record.
    if (r == 1)
        g_enviado.append(dados, static_cast<size_t>(tamanho));
    return r;
}
EXPORTA int CHAMADA Le_Status() { return resposta("Le_Status", 0); }
EXPORTA int CHAMADA Le_Status_Gaveta() { return resposta("Le_Status_Gaveta", 0); }
EXPORTA int CHAMADA Le_Status_Slip(char* buffer)
{
    copia(buffer, g_textos[2], 4);
    return resposta("Le_Status_Slip", 1);
}
EXPORTA int CHAMADA LeModelo(char* buffer)
{
    copia(buffer, g_textos[0], 32);
    return resposta("LeModelo", 1);
}
EXPORTA int CHAMADA LeNumeroSerie(char* buffer)
{
    copia(buffer, g_textos[1], 32);
    return resposta("LeNumeroSerie", 1);
}
EXPORTA int CHAMADA LeMICR() { return 1; }

#endif
