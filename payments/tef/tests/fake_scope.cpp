// A stand-in for the Scope client library with its entry points, scripted by the tests through the
// FakeScope_ calls: return codes per entry point, the statuses of the collection loop, the records
// and buffers the library fills, and a record of calls.
#include "payments/tef/scope/ScopeLibC.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string& chamadas()
{
    static std::string s;
    return s;
}

std::map<std::string, int>& retornos()
{
    static std::map<std::string, int> m;
    return m;
}

std::map<std::string, std::deque<int>>& filas()
{
    static std::map<std::string, std::deque<int>> m;
    return m;
}

std::map<std::string, std::vector<char>>& buffers()
{
    static std::map<std::string, std::vector<char>> m;
    return m;
}

std::deque<int>& statuses()
{
    static std::deque<int> d;
    return d;
}

std::map<std::pair<int, unsigned>, std::string>& campos()
{
    static std::map<std::pair<int, unsigned>, std::string> m;
    return m;
}

unsigned char& desfez()
{
    static unsigned char d = 0;
    return d;
}

int registrar(const char* funcao, const std::string& argumentos = std::string())
{
    chamadas() += std::string(funcao) + "(" + argumentos + ");";
    auto& fila = filas()[funcao];
    if (!fila.empty()) {
        const int r = fila.front();
        fila.pop_front();
        return r;
    }
    const auto it = retornos().find(funcao);
    return it == retornos().end() ? 0 : it->second;
}

// Copies the scripted bytes of `nome` (zero-filled to `tamanho`).
void preencher(const std::string& nome, void* destino, std::size_t tamanho)
{
    std::memset(destino, 0, tamanho);
    const auto it = buffers().find(nome);
    if (it != buffers().end())
        std::memcpy(destino, it->second.data(), std::min(tamanho, it->second.size()));
}

std::string texto(const char* t)
{
    return t ? std::string(t) : std::string("(null)");
}

std::string n(long long v)
{
    return std::to_string(v);
}

} // namespace

// scripting
FAKE_EXPORT void FakeScope_Limpar()
{
    chamadas().clear();
    retornos().clear();
    filas().clear();
    buffers().clear();
    statuses().clear();
    campos().clear();
    desfez() = 0;
}
FAKE_EXPORT void FakeScope_LimparChamadas()
{
    chamadas().clear();
}
FAKE_EXPORT const char* FakeScope_Chamadas()
{
    return chamadas().c_str();
}
FAKE_EXPORT void FakeScope_Retorno(const char* funcao, int codigo)
{
    retornos()[funcao] = codigo;
}
FAKE_EXPORT void FakeScope_Fila(const char* funcao, int codigo)
{
    filas()[funcao].push_back(codigo);
}
FAKE_EXPORT void FakeScope_Buffer(const char* nome, const void* dados, int tamanho)
{
    const auto* p = static_cast<const char*>(dados);
    buffers()[nome] = std::vector<char>(p, p + tamanho);
}
// The statuses ScopeStatus answers in turn; once used up it answers FF3A, which ends the loop.
FAKE_EXPORT void FakeScope_Status(int status)
{
    statuses().push_back(status);
}
FAKE_EXPORT void FakeScope_Campo(int mascara, unsigned bit, const char* valor)
{
    campos()[{mascara, bit}] = valor;
}
FAKE_EXPORT void FakeScope_Desfez(unsigned char valor)
{
    desfez() = valor;
}

// the library
FAKE_EXPORT std::int32_t ScopeOpen(const char* modo, const char* empresa, const char* filial, const char* pdv)
{
    return registrar("ScopeOpen", texto(modo) + "," + texto(empresa) + "," + texto(filial) + "," + texto(pdv));
}
FAKE_EXPORT std::int32_t ScopeClose() { return registrar("ScopeClose"); }
FAKE_EXPORT std::int32_t ScopeVersao(char* b, std::int32_t tam)
{
    preencher("ScopeVersao", b, static_cast<std::size_t>(tam));
    return registrar("ScopeVersao", n(tam));
}
FAKE_EXPORT std::int32_t ScopeCompraCartaoCredito(const char* valor, const char* p2)
{
    return registrar("ScopeCompraCartaoCredito", texto(valor) + "," + texto(p2));
}
FAKE_EXPORT std::int32_t ScopeAbreSessaoTEF() { return registrar("ScopeAbreSessaoTEF"); }
FAKE_EXPORT std::int32_t ScopeSetAplColeta() { return registrar("ScopeSetAplColeta"); }
FAKE_EXPORT std::int32_t ScopeStatus()
{
    registrar("ScopeStatus");
    if (statuses().empty())
        return 65338;
    const int s = statuses().front();
    statuses().pop_front();
    return s;
}
FAKE_EXPORT std::int32_t ScopeStartLog() { return registrar("ScopeStartLog"); }
FAKE_EXPORT std::int32_t ScopeStopLog() { return registrar("ScopeStopLog"); }
FAKE_EXPORT std::int32_t ScopeGetParam(std::uint16_t codigo, void* rec)
{
    preencher("ScopeGetParam" + n(codigo), rec, sizeof(Param_Coleta));
    return registrar("ScopeGetParam", n(codigo));
}
#ifndef FAKE_SEM_RESUMEPARAM
FAKE_EXPORT std::int32_t ScopeGetParamExt(std::uint16_t codigo, void* rec)
{
    preencher("ScopeGetParamExt" + n(codigo), rec, sizeof(TParam_Coleta_Ext));
    return registrar("ScopeGetParamExt", n(codigo));
}
FAKE_EXPORT std::int32_t ScopeResumeParam(std::int32_t codigo, const char* dados, std::uint16_t param, std::int32_t acao)
{
    return registrar("ScopeResumeParam", n(codigo) + "," + texto(dados) + "," + n(param) + "," + n(acao));
}
#endif
FAKE_EXPORT std::int32_t ScopeGetLastMsg(void* rec)
{
    preencher("ScopeGetLastMsg", rec, sizeof(Coleta_Msg));
    return registrar("ScopeGetLastMsg");
}
FAKE_EXPORT std::int32_t ScopeGetCheque(void* rec)
{
    preencher("ScopeGetCheque", rec, sizeof(ScopeCheque));
    return registrar("ScopeGetCheque");
}
FAKE_EXPORT std::int32_t ScopeGetCupomEx(std::int32_t t1, char* cab, std::int32_t t2, char* cli, std::int32_t t3,
                                         char* loja, std::int32_t t4, char* red, std::uint8_t* linhas)
{
    preencher("Cabecalho", cab, static_cast<std::size_t>(t1));
    preencher("CupomCliente", cli, static_cast<std::size_t>(t2));
    preencher("CupomLoja", loja, static_cast<std::size_t>(t3));
    preencher("CupomReduzido", red, static_cast<std::size_t>(t4));
    preencher("LinhasReduzido", linhas, 1);
    return registrar("ScopeGetCupomEx");
}
FAKE_EXPORT std::int32_t ScopeFechaSessaoTEF(std::uint8_t confirmar, std::uint8_t* desfeita)
{
    const int r = registrar("ScopeFechaSessaoTEF", n(confirmar) + "," + n(*desfeita));
    *desfeita = desfez();
    return r;
}
FAKE_EXPORT std::int32_t ScopeConsultaCDC(const char* a, const char* b)
{
    return registrar("ScopeConsultaCDC", texto(a) + "," + texto(b));
}
FAKE_EXPORT std::int32_t ScopeCompraCartaoDebito(const char* valor) { return registrar("ScopeCompraCartaoDebito", texto(valor)); }
FAKE_EXPORT std::int32_t ScopeConsultaCheque(const char* valor) { return registrar("ScopeConsultaCheque", texto(valor)); }
FAKE_EXPORT std::int32_t ScopeCancelamento(const char* valor, const char* p2)
{
    return registrar("ScopeCancelamento", texto(valor) + "," + texto(p2));
}
FAKE_EXPORT std::int32_t ScopeReimpressaoOffLine() { return registrar("ScopeReimpressaoOffLine"); }
FAKE_EXPORT std::int32_t ScopeResumoVendas() { return registrar("ScopeResumoVendas"); }
FAKE_EXPORT std::int32_t ScopeObtemCampoExt() { return registrar("ScopeObtemCampoExt"); }
FAKE_EXPORT std::int32_t ScopeObtemCampoExt2() { return registrar("ScopeObtemCampoExt2"); }
FAKE_EXPORT std::int32_t ScopeObtemCampoExt3(std::int32_t, std::uint32_t m1, std::uint32_t m2, std::uint32_t m3,
                                             std::uint32_t m4, std::int32_t, char* b)
{
    const std::uint32_t m[4] = {m1, m2, m3, m4};
    for (int i = 0; i < 4; ++i)
        if (m[i] != 0) {
            const auto it = campos().find({i + 1, m[i]});
            if (it != campos().end())
                std::strcpy(b, it->second.c_str());
        }
    return 0;
}
FAKE_EXPORT std::int32_t ScopeObtemHandle(std::int32_t tipo)
{
    const int r = registrar("ScopeObtemHandle", n(tipo));
    return r != 0 ? r : 70000 + tipo;
}
FAKE_EXPORT std::int32_t ScopePagamento() { return registrar("ScopePagamento"); }
FAKE_EXPORT std::int32_t ScopePagamentoConta(std::uint16_t p) { return registrar("ScopePagamentoConta", n(p)); }
FAKE_EXPORT std::int32_t ScopeCarteiraVirtualEx() { return registrar("ScopeCarteiraVirtualEx"); }
FAKE_EXPORT std::int32_t ScopeCarteiraVirtualEx2(const char* valor, std::uint16_t a, std::uint16_t b, std::uint16_t c)
{
    return registrar("ScopeCarteiraVirtualEx2", texto(valor) + "," + n(a) + "," + n(b) + "," + n(c));
}
FAKE_EXPORT std::int32_t ScopeRecargaCelular() { return registrar("ScopeRecargaCelular"); }
FAKE_EXPORT std::int32_t ScopePreAutorizacaoCredito(const char* valor, const char* p2)
{
    return registrar("ScopePreAutorizacaoCredito", texto(valor) + "," + texto(p2));
}
FAKE_EXPORT std::int32_t ScopeRecuperaOperadorasRecCel(std::int32_t tipo, char* b, std::int32_t tam)
{
    preencher("ScopeRecuperaOperadorasRecCel", b, static_cast<std::size_t>(tam));
    return registrar("ScopeRecuperaOperadorasRecCel", n(tipo) + "," + n(tam));
}
FAKE_EXPORT std::int32_t ScopeRecuperaValoresRecCel(std::uint8_t tipo, char* b, std::int32_t tam)
{
    preencher("ScopeRecuperaValoresRecCel", b, static_cast<std::size_t>(tam));
    return registrar("ScopeRecuperaValoresRecCel", n(tipo) + "," + n(tam));
}
FAKE_EXPORT std::int32_t ScopeConfigura(std::int32_t p, std::int32_t v) { return registrar("ScopeConfigura", n(p) + "," + n(v)); }
FAKE_EXPORT std::int32_t ScopeValidaInterfacePP(std::uint8_t i) { return registrar("ScopeValidaInterfacePP", n(i)); }
FAKE_EXPORT std::int32_t ScopeConsultaPP(std::uint8_t* config, std::uint8_t* exclusivo, std::uint8_t* porta)
{
    std::uint8_t v[3] = {0, 0, 0};
    preencher("ScopeConsultaPP", v, 3);
    *config = v[0];
    *exclusivo = v[1];
    *porta = v[2];
    return registrar("ScopeConsultaPP");
}
FAKE_EXPORT std::int32_t ScopeMenuRecuperaItens(std::uint8_t tipo, char* b, std::uint16_t tam)
{
    preencher("ScopeMenuRecuperaItens", b, tam);
    return registrar("ScopeMenuRecuperaItens", n(tipo) + "," + n(tam));
}
FAKE_EXPORT std::int32_t ScopeMenuSelecionaItem(std::uint8_t item) { return registrar("ScopeMenuSelecionaItem", n(item)); }
FAKE_EXPORT std::int32_t ScopePPOpen(std::uint8_t porta) { return registrar("ScopePPOpen", n(porta)); }
FAKE_EXPORT std::int32_t ScopePPOpenSecure(std::uint16_t flag, const char* porta)
{
    return registrar("ScopePPOpenSecure", n(flag) + "," + texto(porta));
}
FAKE_EXPORT std::int32_t ScopePPClose(const char* t) { return registrar("ScopePPClose", texto(t)); }
FAKE_EXPORT std::int32_t ScopePPGetCOMPort(char* b)
{
    preencher("ScopePPGetCOMPort", b, 48);
    return registrar("ScopePPGetCOMPort");
}
FAKE_EXPORT std::int32_t ScopePPStartGetData(std::uint16_t tipo, std::uint16_t mi, std::uint16_t ma)
{
    return registrar("ScopePPStartGetData", n(tipo) + "," + n(mi) + "," + n(ma));
}
FAKE_EXPORT std::int32_t ScopePPGetData(std::uint16_t tam, char* b)
{
    preencher("ScopePPGetData", b, tam);
    return registrar("ScopePPGetData");
}
FAKE_EXPORT std::int32_t ScopePPAbort() { return registrar("ScopePPAbort"); }
FAKE_EXPORT std::int32_t ScopePPStartOptionMenu(const char* titulo, const char* lista)
{
    return registrar("ScopePPStartOptionMenu", texto(titulo) + "," + texto(lista));
}
FAKE_EXPORT std::int32_t ScopePPOptionMenu(char* b)
{
    preencher("ScopePPOptionMenu", b, 10);
    return registrar("ScopePPOptionMenu");
}
FAKE_EXPORT std::int32_t ScopePPDisplay(const char* t) { return registrar("ScopePPDisplay", texto(t)); }
FAKE_EXPORT std::int32_t ScopeMenu(std::int32_t p) { return registrar("ScopeMenu", n(p)); }
FAKE_EXPORT std::int32_t ScopeObtemConsultaValeGas(char* b)
{
    preencher("ScopeObtemConsultaValeGas", b, 100);
    return registrar("ScopeObtemConsultaValeGas");
}
FAKE_EXPORT std::int32_t ScopePPMMFileList(char* b, std::int32_t* tam)
{
    preencher("ScopePPMMFileList", b, 2048);
    *tam = static_cast<std::int32_t>(std::strlen(b));
    return registrar("ScopePPMMFileList");
}
FAKE_EXPORT std::int32_t ScopePPMMFileLoad(void* rec)
{
    buffers()["ultimaCarga"] = std::vector<char>(static_cast<char*>(rec), static_cast<char*>(rec) + sizeof(ScopeCargaImagem));
    return registrar("ScopePPMMFileLoad");
}
FAKE_EXPORT const void* FakeScope_UltimaCarga()
{
    return buffers()["ultimaCarga"].data();
}
FAKE_EXPORT std::int32_t ScopePPMMDisplayImage(const char* nome) { return registrar("ScopePPMMDisplayImage", texto(nome)); }
FAKE_EXPORT std::int32_t ScopePPMMFileDelete(const char* nome) { return registrar("ScopePPMMFileDelete", texto(nome)); }
FAKE_EXPORT std::int32_t ScopePPGetInfoEx(std::int32_t a, std::int32_t tam, char* b)
{
    preencher("ScopePPGetInfoEx", b, static_cast<std::size_t>(tam));
    return registrar("ScopePPGetInfoEx", n(a) + "," + n(tam));
}
