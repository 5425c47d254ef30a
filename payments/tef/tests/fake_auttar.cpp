// A stand-in for the CTFClient library with the same six functions, scripted by the tests through
// the FakeAuttar_ calls: the result codes, the commands the continuation hands back one by one,
// and a record of every call with what it received.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>

// Keeps the script and the call record in function-local statics, so both last from one test to
// the next until FakeAuttar_Limpar empties them. Starting and finishing calls add their arguments
// to the record and then take a result code by function name, while each continuation consumes one
// queued step and writes it over the caller's own buffers. A script therefore has to be queued
// before the continuation that should receive it.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Passo {
    std::string resultado, comando, subCampo, buffer, display;
};

std::map<std::string, std::string>& retornos()
{
    static std::map<std::string, std::string> m;
    return m;
}

std::deque<Passo>& passos()
{
    static std::deque<Passo> d;
    return d;
}

std::string& chamadas()
{
    static std::string s;
    return s;
}

// Copies the code scripted for this function name, or the default when there is none. The copy has
// no bound, so res needs room for the whole code and its terminator.
void resultado(const char* funcao, char* res, const char* padrao)
{
    const auto it = retornos().find(funcao);
    std::strcpy(res, it == retornos().end() ? padrao : it->second.c_str());
}

} // namespace

FAKE_EXPORT void FakeAuttar_Limpar()
{
    retornos().clear();
    passos().clear();
    chamadas().clear();
}

FAKE_EXPORT void FakeAuttar_Retorno(const char* funcao, const char* codigo)
{
    retornos()[funcao] = codigo;
}

FAKE_EXPORT void FakeAuttar_Passo(const char* res, const char* cmd, const char* sub, const char* buffer, const char* display)
{
    passos().push_back(Passo{res, cmd, sub, buffer, display});
}

// The pointer refers to the live record, so copy the text before another recorded call or a clear
// changes it.
FAKE_EXPORT const char* FakeAuttar_Chamadas()
{
    return chamadas().c_str();
}

FAKE_EXPORT void FakeAuttar_LimparChamadas()
{
    chamadas().clear();
}

FAKE_EXPORT void iniciaClientCTF(char* res, char* terminal, char* versao, char* nome, char* modo, char* conexao,
                                 char* cripto, char* log, char* interativo, char* parametros)
{
    chamadas() += std::string("iniciaClientCTF(") + terminal + "|" + versao + "|" + nome + "|" + modo + "|" + conexao
                  + "|" + cripto + "|" + log + "|" + interativo + "|" + parametros + ");";
    resultado("iniciaClientCTF", res, "00");
}

FAKE_EXPORT void iniciaTransacaoCTFext(char* res, char* operacao, char* valor, char* documento, char* data,
                                       char* numTransacao, char* dados)
{
    chamadas() += std::string("iniciaTransacaoCTFext(") + operacao + "|" + valor + "|" + documento + "|" + data + "|"
                  + numTransacao + "|" + dados + ");";
    resultado("iniciaTransacaoCTFext", res, "00");
}

FAKE_EXPORT void continuaTransacaoCTF(char* res, char* comando, char* subCampo, char* buffer, char* tamanho,
                                      char* display)
{
    // The input is read by the length given as text in tamanho, not up to a terminator, and is
    // recorded before the step below overwrites the same buffers.
    const int tam = std::atoi(tamanho);
    chamadas() += std::string("continua(") + comando + "|" + subCampo + "|" + std::string(buffer, static_cast<std::size_t>(tam))
                  + "|" + display + ");";
    // With the queue empty, the continuation hands back this step: result and command "00", an
    // empty buffer and display "0".
    Passo p{"00", "00", "0000", "", "0"};
    if (!passos().empty()) {
        p = passos().front();
        passos().pop_front();
    }
    std::strcpy(res, p.resultado.c_str());
    std::strcpy(comando, p.comando.c_str());
    std::strcpy(subCampo, p.subCampo.c_str());
    std::strcpy(buffer, p.buffer.c_str());
    // Six bytes hold five digits and the terminator: a step buffer of "ABC" sets tamanho to
    // "00003".
    std::snprintf(tamanho, 6, "%05d", static_cast<int>(p.buffer.size()));
    std::strcpy(display, p.display.c_str());
}

FAKE_EXPORT void finalizaTransacaoCTFext(char* res, char* confirma, char* numTransacao, char* data, char* dados)
{
    chamadas() += std::string("finalizaTransacaoCTFext(") + confirma + "|" + numTransacao + "|" + data + "|" + dados + ");";
    resultado("finalizaTransacaoCTFext", res, "00");
}

// Not recorded, and a code set through FakeAuttar_Retorno has no effect here.
FAKE_EXPORT void iniciaTransacaoCTF(char* res)
{
    std::strcpy(res, "00");
}

#ifndef FAKE_SEM_FINALIZA
FAKE_EXPORT void finalizaTransacaoCTF(char* res)
{
    std::strcpy(res, "00");
}
#endif
