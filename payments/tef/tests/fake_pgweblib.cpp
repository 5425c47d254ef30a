// A stand-in for the PayGo Web client library with the same entry points, scripted by the tests
// through the FakePGWeb_ calls: return codes per entry point, result fields, and a record of calls.
#include "payments/tef/paygo/PGWebLibC.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr short kOk = 0;
constexpr short kNoData = -2496;

std::map<std::string, short>& retornos()
{
    static std::map<std::string, short> m;
    return m;
}

std::map<unsigned short, std::string>& infos()
{
    static std::map<unsigned short, std::string> m;
    return m;
}

std::map<std::string, std::string>& textos()
{
    static std::map<std::string, std::string> m;
    return m;
}

void copiar(const char* funcao, char* destino, unsigned int tamanho)
{
    const std::string t = textos()[funcao];
    std::strncpy(destino, t.c_str(), tamanho - 1);
    destino[tamanho - 1] = '\0';
}

std::string& chamadas()
{
    static std::string s;
    return s;
}

// Answers used once each, in order, before the fixed answer of the entry point.
std::map<std::string, std::deque<short>>& filas()
{
    static std::map<std::string, std::deque<short>> m;
    return m;
}

// One answer of PW_iExecTransac: its code and the captures it asks for.
struct Passo {
    short retorno;
    std::vector<PW_GetData> capturas;
};

std::deque<Passo>& passos()
{
    static std::deque<Passo> d;
    return d;
}

unsigned char& operacaoAtual()
{
    static unsigned char op = 0;
    return op;
}

short registrar(const char* funcao, const std::string& argumentos = std::string())
{
    chamadas() += std::string(funcao) + "(" + argumentos + ");";
    auto& fila = filas()[funcao];
    if (!fila.empty()) {
        const short r = fila.front();
        fila.pop_front();
        return r;
    }
    const auto it = retornos().find(funcao);
    return it == retornos().end() ? kOk : it->second;
}

} // namespace

FAKE_EXPORT void FakePGWeb_Limpar()
{
    retornos().clear();
    infos().clear();
    textos().clear();
    chamadas().clear();
    filas().clear();
    passos().clear();
}

FAKE_EXPORT void FakePGWeb_Fila(const char* funcao, short retorno)
{
    filas()[funcao].push_back(retorno);
}

FAKE_EXPORT void FakePGWeb_Passo(short retorno, const PW_GetData* capturas, short quantidade)
{
    passos().push_back(Passo{retorno, std::vector<PW_GetData>(capturas, capturas + quantidade)});
}

// Only the calls since the last read.
FAKE_EXPORT void FakePGWeb_LimparChamadas()
{
    chamadas().clear();
}

FAKE_EXPORT void FakePGWeb_Retorno(const char* funcao, short retorno)
{
    retornos()[funcao] = retorno;
}

// What an entry point writes into its output buffer (for PW_iPPShowMenu: the selection number).
FAKE_EXPORT void FakePGWeb_Texto(const char* funcao, const char* texto)
{
    textos()[funcao] = texto;
}

FAKE_EXPORT void FakePGWeb_Info(unsigned short info, const char* valor)
{
    infos()[info] = valor;
}

FAKE_EXPORT const char* FakePGWeb_Chamadas()
{
    return chamadas().c_str();
}

FAKE_EXPORT short PW_iInit(const char* pszWorkingDir) { return registrar("PW_iInit", pszWorkingDir); }

// Reads are not recorded as calls; the version transaction answers the library's own version.
FAKE_EXPORT short PW_iGetResult(unsigned short iInfo, char* pszData, unsigned int ulDataSize)
{
    const auto r = retornos().find("PW_iGetResult");
    if (r != retornos().end() && r->second != kOk)
        return r->second;
    if (operacaoAtual() == 252 && iInfo == 66) {
        const std::string v = textos().count("versao") ? textos()["versao"] : std::string("0004.0000.0100.0000");
        std::strncpy(pszData, v.c_str(), ulDataSize - 1);
        pszData[ulDataSize - 1] = '\0';
        return kOk;
    }
    const auto it = infos().find(iInfo);
    if (it == infos().end())
        return kNoData;
    std::strncpy(pszData, it->second.c_str(), ulDataSize - 1);
    pszData[ulDataSize - 1] = '\0';
    return kOk;
}

FAKE_EXPORT short PW_iNewTransac(unsigned char bOper)
{
    const short r = registrar("PW_iNewTransac", std::to_string(bOper));
    if (r == kOk)
        operacaoAtual() = bOper;
    return r;
}
FAKE_EXPORT short PW_iAddParam(unsigned short iParam, const char* pszValue)
{
    return registrar("PW_iAddParam", std::to_string(iParam) + "," + pszValue);
}
FAKE_EXPORT short PW_iExecTransac(PW_GetData vstParam[], short* piNumParam)
{
    if (passos().empty()) {
        *piNumParam = 0;
        return registrar("PW_iExecTransac");
    }
    chamadas() += "PW_iExecTransac();";
    const Passo p = passos().front();
    passos().pop_front();
    for (std::size_t i = 0; i < p.capturas.size(); ++i)
        vstParam[i] = p.capturas[i];
    *piNumParam = static_cast<short>(p.capturas.size());
    return p.retorno;
}
FAKE_EXPORT short PW_iConfirmation(unsigned int ulResult, const char* pszReqNum, const char* pszLocRef,
                                   const char* pszExtRef, const char* pszVirtMerch, const char* pszAuthSyst)
{
    return registrar("PW_iConfirmation", std::to_string(ulResult) + "," + pszReqNum + "," + pszLocRef + ","
                                             + pszExtRef + "," + pszVirtMerch + "," + pszAuthSyst);
}
#ifndef FAKE_SEM_IDLEPROC
FAKE_EXPORT short PW_iIdleProc(void) { return registrar("PW_iIdleProc"); }
#endif
FAKE_EXPORT short PW_iGetOperations(unsigned char, void*, short*) { return registrar("PW_iGetOperations"); }
FAKE_EXPORT short PW_iPPEventLoop(char* pszDisplay, unsigned int ulDisplaySize)
{
    copiar("PW_iPPEventLoop", pszDisplay, ulDisplaySize);
    return registrar("PW_iPPEventLoop");
}
FAKE_EXPORT short PW_iPPAbort(void) { return registrar("PW_iPPAbort"); }
FAKE_EXPORT short PW_iPPGetCard(unsigned short i) { return registrar("PW_iPPGetCard", std::to_string(i)); }
FAKE_EXPORT short PW_iPPGetPIN(unsigned short i) { return registrar("PW_iPPGetPIN", std::to_string(i)); }
FAKE_EXPORT short PW_iPPGetData(unsigned short i) { return registrar("PW_iPPGetData", std::to_string(i)); }
FAKE_EXPORT short PW_iPPGoOnChip(unsigned short i) { return registrar("PW_iPPGoOnChip", std::to_string(i)); }
FAKE_EXPORT short PW_iPPFinishChip(unsigned short i) { return registrar("PW_iPPFinishChip", std::to_string(i)); }
FAKE_EXPORT short PW_iPPConfirmData(unsigned short i) { return registrar("PW_iPPConfirmData", std::to_string(i)); }
FAKE_EXPORT short PW_iPPGenericCMD(unsigned short i) { return registrar("PW_iPPGenericCMD", std::to_string(i)); }
FAKE_EXPORT short PW_iPPDisplay(const char* pszMsg) { return registrar("PW_iPPDisplay", pszMsg); }
FAKE_EXPORT short PW_iPPGetUserData(unsigned short id, unsigned char minLen, unsigned char maxLen, short tout,
                                    char* pszData)
{
    copiar("PW_iPPGetUserData", pszData, static_cast<unsigned int>(maxLen) + 1);
    return registrar("PW_iPPGetUserData", std::to_string(id) + "," + std::to_string(minLen) + ","
                                              + std::to_string(maxLen) + "," + std::to_string(tout));
}
FAKE_EXPORT short PW_iPPCommTest(char* pszDisplay, unsigned int ulDisplaySize, unsigned char* pbConnected)
{
    // Answers "nothing yet" once with a message, then a connected pin-pad.
    static bool primeira = true;
    const short r = registrar("PW_iPPCommTest");
    if (r != kOk)
        return r;
    if (primeira && !textos()["PW_iPPCommTest"].empty()) {
        primeira = false;
        copiar("PW_iPPCommTest", pszDisplay, ulDisplaySize);
        return -2493; // PWRET_NOTHING
    }
    pszDisplay[0] = '\0';
    *pbConnected = 1;
    return kOk;
}
FAKE_EXPORT short PW_iPPLoadImage(const char* pszPath, const char* pszName)
{
    return registrar("PW_iPPLoadImage", std::string(pszPath) + "," + pszName);
}
FAKE_EXPORT short PW_iPPListImages(char* pszList, unsigned int ulSize)
{
    copiar("PW_iPPListImages", pszList, ulSize);
    return registrar("PW_iPPListImages");
}
FAKE_EXPORT short PW_iPPDeleteImage(const char* pszName) { return registrar("PW_iPPDeleteImage", pszName); }
FAKE_EXPORT short PW_iPPDisplayLoadedImage(const char* pszName, unsigned short usTimeOutSec, unsigned char bWaitKey)
{
    return registrar("PW_iPPDisplayLoadedImage",
                     std::string(pszName) + "," + std::to_string(usTimeOutSec) + "," + std::to_string(bWaitKey));
}
FAKE_EXPORT short PW_iPPEndDisplayImage(void) { return registrar("PW_iPPEndDisplayImage"); }
FAKE_EXPORT short PW_iPPStartMenu(const char* pszTitle, unsigned short usTimeOutSec)
{
    return registrar("PW_iPPStartMenu", std::string(pszTitle) + "," + std::to_string(usTimeOutSec));
}
FAKE_EXPORT short PW_iPPAddMenuOption(const char* pszOption) { return registrar("PW_iPPAddMenuOption", pszOption); }
FAKE_EXPORT short PW_iPPShowMenu(unsigned short* piSelOption)
{
    *piSelOption = static_cast<unsigned short>(std::atoi(textos()["PW_iPPShowMenu"].c_str()));
    return registrar("PW_iPPShowMenu");
}
FAKE_EXPORT short PW_iPPEndMenu(void) { return registrar("PW_iPPEndMenu"); }
FAKE_EXPORT short PW_iPPWaitEvent(unsigned int*) { return registrar("PW_iPPWaitEvent"); }
FAKE_EXPORT short PW_iPPRemoveCard(void) { return registrar("PW_iPPRemoveCard"); }
FAKE_EXPORT short PW_iTransactionInquiry(const char*, char*, unsigned int) { return registrar("PW_iTransactionInquiry"); }
FAKE_EXPORT short PW_End(void)
{
    operacaoAtual() = 0;
    return registrar("PW_End");
}
FAKE_EXPORT short PW_iPPDataConfirmation(unsigned short i) { return registrar("PW_iPPDataConfirmation", std::to_string(i)); }
FAKE_EXPORT short PW_iPPTestKey(unsigned short i) { return registrar("PW_iPPTestKey", std::to_string(i)); }
FAKE_EXPORT short PW_iPPSetIdleImage(const char* pszMsg, const char* pszName)
{
    return registrar("PW_iPPSetIdleImage", std::string(pszMsg) + "," + pszName);
}
