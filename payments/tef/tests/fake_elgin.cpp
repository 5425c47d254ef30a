// A stand-in for the Elgin TEF library with the same functions, scripted by the tests through the
// FakeElgin_ calls: the JSON answers each function gives in turn (a collection request, then the
// next, then the final answer), and a record of every call with what the program sent.
#include <deque>
#include <map>
#include <string>

// Sends each library function through responder, which records the call, picks the JSON answer and
// returns a pointer to it. Answers queued for a function are used once and in order; after that
// its default repeats, and a function without a default gets a generic answer. All of it sits in
// one Estado object that FakeElgin_Limpar resets, so tests should call that before queueing their
// answers.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Estado {
    std::string chamadas;
    std::map<std::string, std::deque<std::string>> respostas;
    std::map<std::string, std::string> padroes;
    // Owns the text of the last answer. Every library function returns a pointer into it, so an
    // answer is valid only until the next library call.
    std::string ultima;
};

Estado& e()
{
    static Estado s;
    return s;
}

std::string t(const char* s)
{
    return s ? std::string(s) : std::string("(null)");
}

const char* responder(const std::string& funcao, const std::string& argumentos)
{
    // Each call ends in a line break, not a semicolon. A call with code 3, data {} and nova 1 is
    // recorded as RealizarPagamentoTEF(3|{}|1).
    e().chamadas += funcao + "(" + argumentos + ")\n";
    auto& fila = e().respostas[funcao];
    if (!fila.empty()) {
        // Copied out before pop_front, which destroys the queued string that the returned pointer
        // would otherwise refer to.
        e().ultima = fila.front();
        fila.pop_front();
    } else {
        const auto it = e().padroes.find(funcao);
        // A function with neither a queued answer nor a default gets this JSON with retorno "1"
        // and no other field.
        e().ultima = it != e().padroes.end() ? it->second : std::string("{\"tef\":{\"retorno\":\"1\"}}");
    }
    return e().ultima.c_str();
}

} // namespace

FAKE_EXPORT void FakeElgin_Limpar()
{
    e() = Estado();
    // Put back on every reset, so starting an operation also yields a sequencial. Before the first
    // reset this default does not exist and the generic answer is given instead.
    e().padroes["IniciarOperacaoTEF"] = "{\"tef\":{\"retorno\":\"1\",\"sequencial\":\"41\"}}";
}

FAKE_EXPORT void FakeElgin_LimparChamadas()
{
    e().chamadas.clear();
}

FAKE_EXPORT const char* FakeElgin_Chamadas()
{
    return e().chamadas.c_str();
}

FAKE_EXPORT void FakeElgin_Resposta(const char* funcao, const char* json)
{
    e().respostas[funcao].push_back(json);
}

// Replaces the function's default, which is not used up by calls and comes into play only while
// its queue is empty.
FAKE_EXPORT void FakeElgin_Padrao(const char* funcao, const char* json)
{
    e().padroes[funcao] = json;
}

FAKE_EXPORT const char* SetClientTCP(const char* ip, int porta)
{
    return responder("SetClientTCP", t(ip) + "|" + std::to_string(porta));
}

FAKE_EXPORT const char* ConfigurarDadosPDV(const char* textoPinpad, const char* versaoAC, const char* nome,
                                           const char* loja, const char* ponto)
{
    return responder("ConfigurarDadosPDV", t(textoPinpad) + "|" + t(versaoAC) + "|" + t(nome) + "|" + t(loja) + "|" + t(ponto));
}

FAKE_EXPORT const char* IniciarOperacaoTEF(const char* dados)
{
    return responder("IniciarOperacaoTEF", t(dados));
}

#ifndef FAKE_SEM_RECUPERAR
// Defining FAKE_SEM_RECUPERAR builds the library without this symbol.
FAKE_EXPORT const char* RecuperarOperacaoTEF(const char* dados)
{
    return responder("RecuperarOperacaoTEF", t(dados));
}
#endif

FAKE_EXPORT const char* RealizarPagamentoTEF(int codigo, const char* dados, int nova)
{
    return responder("RealizarPagamentoTEF", std::to_string(codigo) + "|" + t(dados) + "|" + std::to_string(nova));
}

FAKE_EXPORT const char* RealizarPixTEF(const char* dados, int nova)
{
    return responder("RealizarPixTEF", t(dados) + "|" + std::to_string(nova));
}

FAKE_EXPORT const char* RealizarAdmTEF(int codigo, const char* dados, int nova)
{
    return responder("RealizarAdmTEF", std::to_string(codigo) + "|" + t(dados) + "|" + std::to_string(nova));
}

FAKE_EXPORT const char* ConfirmarOperacaoTEF(int id, int acao)
{
    return responder("ConfirmarOperacaoTEF", std::to_string(id) + "|" + std::to_string(acao));
}

FAKE_EXPORT const char* FinalizarOperacaoTEF(int id)
{
    return responder("FinalizarOperacaoTEF", std::to_string(id));
}

FAKE_EXPORT const char* RealizarColetaPinPad(int tipo, int confirmar)
{
    return responder("RealizarColetaPinPad", std::to_string(tipo) + "|" + std::to_string(confirmar));
}

FAKE_EXPORT const char* ConfirmarCapturaPinPad(int tipo, const char* dados)
{
    return responder("ConfirmarCapturaPinPad", std::to_string(tipo) + "|" + t(dados));
}
