// A stand-in for the PayGo Web client library with the same entry points, scripted by the tests
// through the FakePGWeb_ calls: return codes per entry point, result fields, and a record of calls.
#include "payments/tef/paygo/PGWebLibC.h"

#include <cstring>
#include <map>
#include <string>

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

std::string& chamadas()
{
    static std::string s;
    return s;
}

short registrar(const char* funcao, const std::string& argumentos = std::string())
{
    chamadas() += std::string(funcao) + "(" + argumentos + ");";
    const auto it = retornos().find(funcao);
    return it == retornos().end() ? kOk : it->second;
}

} // namespace

FAKE_EXPORT void FakePGWeb_Limpar()
{
    retornos().clear();
    infos().clear();
    chamadas().clear();
}

FAKE_EXPORT void FakePGWeb_Retorno(const char* funcao, short retorno)
{
    retornos()[funcao] = retorno;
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

FAKE_EXPORT short PW_iGetResult(unsigned short iInfo, char* pszData, unsigned int ulDataSize)
{
    const short r = registrar("PW_iGetResult", std::to_string(iInfo));
    if (r != kOk)
        return r;
    const auto it = infos().find(iInfo);
    if (it == infos().end())
        return kNoData;
    std::strncpy(pszData, it->second.c_str(), ulDataSize - 1);
    pszData[ulDataSize - 1] = '\0';
    return kOk;
}

FAKE_EXPORT short PW_iNewTransac(unsigned char bOper) { return registrar("PW_iNewTransac", std::to_string(bOper)); }
FAKE_EXPORT short PW_iAddParam(unsigned short iParam, const char* pszValue)
{
    return registrar("PW_iAddParam", std::to_string(iParam) + "," + pszValue);
}
FAKE_EXPORT short PW_iExecTransac(PW_GetData[], short*) { return registrar("PW_iExecTransac"); }
FAKE_EXPORT short PW_iConfirmation(unsigned int ulResult, const char*, const char*, const char*, const char*,
                                   const char*)
{
    return registrar("PW_iConfirmation", std::to_string(ulResult));
}
#ifndef FAKE_SEM_IDLEPROC
FAKE_EXPORT short PW_iIdleProc(void) { return registrar("PW_iIdleProc"); }
#endif
FAKE_EXPORT short PW_iGetOperations(unsigned char, void*, short*) { return registrar("PW_iGetOperations"); }
FAKE_EXPORT short PW_iPPEventLoop(char* pszDisplay, unsigned int)
{
    pszDisplay[0] = '\0';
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
FAKE_EXPORT short PW_iPPGetUserData(unsigned short, unsigned char, unsigned char, short, char* pszData)
{
    pszData[0] = '\0';
    return registrar("PW_iPPGetUserData");
}
FAKE_EXPORT short PW_iPPWaitEvent(unsigned int*) { return registrar("PW_iPPWaitEvent"); }
FAKE_EXPORT short PW_iPPRemoveCard(void) { return registrar("PW_iPPRemoveCard"); }
FAKE_EXPORT short PW_iTransactionInquiry(const char*, char*, unsigned int) { return registrar("PW_iTransactionInquiry"); }
FAKE_EXPORT short PW_End(void) { return registrar("PW_End"); }
FAKE_EXPORT short PW_iPPSetIdleImage(const char* pszMsg, const char* pszName)
{
    return registrar("PW_iPPSetIdleImage", std::string(pszMsg) + "," + pszName);
}
