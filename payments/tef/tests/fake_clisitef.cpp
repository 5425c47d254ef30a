// A stand-in for the SiTef interactive client library with the same entry points, scripted by the
// tests through the FakeSiTef_ calls: the commands each continued call hands over per function,
// fixed return codes, and a record of every call with what the program sent.
#include <cstring>
#include <deque>
#include <map>
#include <string>

// Holds the whole script and record in one Estado object, which FakeSiTef_Limpar replaces in a
// single assignment. Starting a function stores its number, and that number picks the queue of
// steps that the continued calls then consume, so the start must come before them. Once a queue is
// empty, the continued call returns that function's final code. The other entry points record
// their arguments and answer with a scripted or a fixed value.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Passo {
    int retorno;
    int comando;
    int tipoCampo;
    short minimo, maximo;
    std::string texto;
};

struct Estado {
    std::string chamadas;
    std::map<std::string, int> retornos;
    std::map<int, std::deque<Passo>> passos;
    // Return code by function number once its steps have run out; a function without an entry ends
    // with 0.
    std::map<int, int> finais;
    std::map<std::string, std::string> textos;
    // Number of the last function started. It stays -1 until a start, so a continued call made
    // earlier looks for steps and a final code under -1.
    int funcao = -1;
};

Estado& e()
{
    static Estado s;
    return s;
}

// Makes a null argument show up as "(null)" in the record, since building a std::string from a
// null pointer is undefined.
std::string t(const char* s)
{
    return s ? std::string(s) : std::string("(null)");
}

void registrar(const std::string& chamada)
{
    e().chamadas += chamada + ";";
}

// Looks the code up by the entry point's full exported name, which differs from the shortened name
// some calls have in the record.
int retorno(const char* nome, int padrao)
{
    const auto it = e().retornos.find(nome);
    return it == e().retornos.end() ? padrao : it->second;
}

// Cuts the text to tamanho - 1 characters and terminates it. strncpy also fills the unused rest
// with zeros, so the destination must really have tamanho bytes even for a short text, and tamanho
// must be at least 1.
void copiar(const std::string& texto, char* destino, std::size_t tamanho)
{
    std::strncpy(destino, texto.c_str(), tamanho - 1);
    destino[tamanho - 1] = '\0';
}

} // namespace

FAKE_EXPORT void FakeSiTef_Limpar()
{
    e() = Estado();
}

FAKE_EXPORT void FakeSiTef_LimparChamadas()
{
    e().chamadas.clear();
}

// The pointer is into the live record; copy the text before the next recorded call or clear.
FAKE_EXPORT const char* FakeSiTef_Chamadas()
{
    return e().chamadas.c_str();
}

// Takes effect only for entry points that end in retorno(). Those with a literal 0, such as the
// pin pad message calls, ignore it.
FAKE_EXPORT void FakeSiTef_Retorno(const char* entrada, int valor)
{
    e().retornos[entrada] = valor;
}

// Two entry points read these texts: EnviaRecebeSiTefDireto and ObtemDadoPinPadDiretoEx.
FAKE_EXPORT void FakeSiTef_Texto(const char* entrada, const char* texto)
{
    e().textos[entrada] = texto;
}

// One answer of a continued call of function `funcao`; when they run out, the call returns `final`.
FAKE_EXPORT void FakeSiTef_Passo(int funcao, int retorno, int comando, int tipoCampo, short minimo, short maximo,
                                 const char* texto)
{
    e().passos[funcao].push_back(Passo{retorno, comando, tipoCampo, minimo, maximo, texto});
}

FAKE_EXPORT void FakeSiTef_Final(int funcao, int retorno)
{
    e().finais[funcao] = retorno;
}

FAKE_EXPORT int ConfiguraIntSiTefInterativoEx(const char* ip, const char* loja, const char* terminal, short resultado,
                                              const char* parametros)
{
    registrar("Configura(" + t(ip) + "," + t(loja) + "," + t(terminal) + "," + std::to_string(resultado) + ","
              + t(parametros) + ")");
    return retorno("ConfiguraIntSiTefInterativoEx", 0);
}

FAKE_EXPORT int IniciaFuncaoSiTefInterativo(int modalidade, const char* valor, const char* cupom, const char* data,
                                            const char* hora, const char* operador, const char* param)
{
    registrar("Inicia(" + std::to_string(modalidade) + "," + t(valor) + "," + t(cupom) + "," + t(data) + ","
              + t(hora) + "," + t(operador) + "," + t(param) + ")");
    // Stored whatever code is returned below, so a start scripted to fail still changes which
    // queue the continued calls use.
    e().funcao = modalidade;
    return retorno("IniciaFuncaoSiTefInterativo", 10000);
}

FAKE_EXPORT int ContinuaFuncaoSiTefInterativo(int* comando, int* tipoCampo, short* minimo, short* maximo, char* buffer,
                                              int tamanho, int navegacao)
{
    // The buffer carries the program's answer to the previous command, so it is recorded before
    // the next step overwrites it. It must hold a terminated string, even on the first call.
    registrar("Continua(" + std::string(buffer) + "," + std::to_string(navegacao) + ")");
    auto& fila = e().passos[e().funcao];
    if (fila.empty()) {
        // At the end only the buffer is emptied; the command, field type and length limits keep
        // what the caller had in them.
        buffer[0] = '\0';
        const auto it = e().finais.find(e().funcao);
        return it == e().finais.end() ? 0 : it->second;
    }
    // Taken as a copy because pop_front destroys the queued element while its fields are still
    // needed.
    const Passo p = fila.front();
    fila.pop_front();
    *comando = p.comando;
    *tipoCampo = p.tipoCampo;
    *minimo = p.minimo;
    *maximo = p.maximo;
    copiar(p.texto, buffer, static_cast<std::size_t>(tamanho));
    return p.retorno;
}

// Only records the call: the current function and any steps left in its queue stay as they are.
FAKE_EXPORT void FinalizaFuncaoSiTefInterativo(short confirma, const char* cupom, const char* data, const char* hora,
                                               const char* param)
{
    registrar("Finaliza(" + std::to_string(confirma) + "," + t(cupom) + "," + t(data) + "," + t(hora) + "," + t(param)
              + ")");
}

FAKE_EXPORT int EscreveMensagemPermanentePinPad(const char* mensagem)
{
    registrar("Permanente(" + t(mensagem) + ")");
    return 0;
}

FAKE_EXPORT int EscreveMensagemPinPad(const char* mensagem)
{
    registrar("Mensagem(" + t(mensagem) + ")");
    return 0;
}

FAKE_EXPORT int ObtemQuantidadeTransacoesPendentes(const char* data, const char* cupom)
{
    registrar("Pendentes(" + t(data) + "," + t(cupom) + ")");
    return retorno("ObtemQuantidadeTransacoesPendentes", 0);
}

FAKE_EXPORT int ValidaCampoCodigoEmBarras(const char* dados, short* tipo)
{
    registrar("ValidaCodigo(" + t(dados) + ")");
    *tipo = 1;
    return 0;
}

FAKE_EXPORT int EnviaRecebeSiTefDireto(short rede, short funcao, short offset, const char* tx, short tamTx, char* rx,
                                       short tamRx, short* codigo, short espera, const char* cupom, const char* data,
                                       const char* hora, const char* operador, short tipo)
{
    // The date and time are recorded by length, so the record is the same whenever the test runs:
    // an eight-character date appears as 8. Both pointers must be valid, because strlen does not
    // go through the null check in t().
    registrar("Direto(" + std::to_string(rede) + "," + std::to_string(funcao) + "," + std::to_string(offset) + ","
              + t(tx) + "," + std::to_string(tamTx) + "," + std::to_string(tamRx) + "," + std::to_string(espera) + ","
              + t(cupom) + "," + std::to_string(std::strlen(data)) + "," + std::to_string(std::strlen(hora)) + ","
              + t(operador) + "," + std::to_string(tipo) + ")");
    *codigo = 0;
    const std::string resposta = e().textos["EnviaRecebeSiTefDireto"];
    copiar(resposta, rx, static_cast<std::size_t>(tamRx));
    // Unless a code is scripted, the result is the full length of the text, even when the copy was
    // cut. A text of 10 characters with tamRx 5 puts 4 characters in rx and returns 10.
    return retorno("EnviaRecebeSiTefDireto", static_cast<int>(resposta.size()));
}

FAKE_EXPORT int VerificaPresencaPinPad()
{
    registrar("VerificaPresenca()");
    return retorno("VerificaPresencaPinPad", 1);
}

#ifndef FAKE_SEM_OBTEMVERSAO
// Defining FAKE_SEM_OBTEMVERSAO builds the library without this symbol. Both buffers need 64
// bytes, and the first text ends in two spaces that a caller has to trim before comparing.
FAKE_EXPORT int ObtemVersao(char* versao, char* versaoI)
{
    registrar("ObtemVersao()");
    copiar("7.0.117.1  ", versao, 64);
    copiar("7.0.117.2", versaoI, 64);
    return retorno("ObtemVersao", 0);
}
#endif

#ifndef FAKE_SEM_OPCIONAIS
// Defining FAKE_SEM_OPCIONAIS leaves out this function and the four after it, which gives a
// library where looking them up by name fails.
FAKE_EXPORT int KeepAlivePinPad()
{
    registrar("KeepAlive()");
    return retorno("KeepAlivePinPad", 1);
}

FAKE_EXPORT int ObtemDadoPinPadDiretoEx(const char* chave, const char* identificador, const char* entrada, char* saida)
{
    registrar("DadoDireto(" + t(chave) + "," + t(identificador) + "," + t(entrada) + ")");
    // The output gets at most 22 characters plus the terminator, and all 23 bytes are written.
    // Without a scripted text it becomes an empty string.
    copiar(e().textos["ObtemDadoPinPadDiretoEx"], saida, 23);
    return retorno("ObtemDadoPinPadDiretoEx", 0);
}

FAKE_EXPORT int LeDigitoPinPad(const char* mensagem, char* saida)
{
    registrar("LeDigito(" + t(mensagem) + ")");
    copiar("7", saida, 6);
    return 0;
}

FAKE_EXPORT int LeSimNaoPinPad(const char* mensagem)
{
    registrar("LeSimNao(" + t(mensagem) + ")");
    return 0;
}

FAKE_EXPORT int ObtemInformacoesPinPad(char* saida)
{
    registrar("Informacoes()");
    // Zero-fills the rest, so saida must have the full 1025 bytes although the text is short.
    copiar("PINPAD FAKE", saida, 1025);
    return 0;
}
#endif
