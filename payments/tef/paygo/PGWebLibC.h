/* The C calls of the PayGo Web client library, as this program uses them: every call returns a
   16-bit PWRET_ code unless noted; texts are zero-terminated 8-bit strings. */
#ifndef KIV_PGWEBLIBC_H
#define KIV_PGWEBLIBC_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One capture the library asks for: 12500 bytes, every field at its natural alignment. */
typedef struct {
    /* The fields follow the library's binary record, so their order, types and array sizes are
       part of the interface; the asserts at the end of the header pin the offsets. */
    unsigned short wIdentificador;
    unsigned char bTipoDeDado;
    char szPrompt[84];
    /* At most 40 options can be described, the number of rows in the two arrays that follow. */
    unsigned char bNumOpcoesMenu;
    /* Starts at byte 88 and takes 40 rows of 41 bytes, each with room for 40 characters and the
       closing zero. */
    char vszTextoMenu[40][41];
    /* Each row holds up to 255 characters and the closing zero; the whole block is 10240 bytes
       long. */
    char vszValorMenu[40][256];
    char szMascaraDeCaptura[41];
    unsigned char bTiposEntradaPermitidos;
    unsigned char bTamanhoMinimo;
    unsigned char bTamanhoMaximo;
    unsigned int ulValorMinimo;
    unsigned int ulValorMaximo;
    unsigned char bOcultarDadosDigitados;
    unsigned char bValidacaoDado;
    unsigned char bAceitaNulo;
    char szValorInicial[41];
    unsigned char bTeclasDeAtalho;
    char szMsgValidacao[84];
    char szMsgConfirmacao[84];
    char szMsgDadoMaior[84];
    char szMsgDadoMenor[84];
    unsigned char bCapturarDataVencCartao;
    unsigned int ulTipoEntradaCartao;
    unsigned char bItemInicial;
    unsigned char bNumeroCapturas;
    char szMsgPrevia[84];
    unsigned char bTipoEntradaCodigoBarras;
    unsigned char bOmiteMsgAlerta;
    unsigned char bIniciaPelaEsquerda;
    unsigned char bNotificarCancelamento;
    unsigned char bAlinhaPelaDireita;
} PW_GetData;

/* One operation the library offers: 65 bytes, packed. */
#pragma pack(push, 1)
typedef struct {
    /* One byte, three texts of 21 bytes and one last byte make 65; packing keeps the records
       adjacent in the array that ObterOperacoes passes. */
    unsigned char bOperType;
    char szOperName[21];
    char szAuthSyst[21];
    char szValue[21];
    unsigned char fAuthPreferential;
} TPW_OperationsEx;
#pragma pack(pop)

typedef short (*PW_iInit_t)(const char* pszWorkingDir);
/* ulDataSize is the capacity of pszData; ObterInfo passes 10240. */
typedef short (*PW_iGetResult_t)(unsigned short iInfo, char* pszData, unsigned int ulDataSize);
typedef short (*PW_iNewTransac_t)(unsigned char bOper);
typedef short (*PW_iAddParam_t)(unsigned short iParam, const char* pszValue);
typedef short (*PW_iExecTransac_t)(PW_GetData vstParam[], short* piNumParam);
typedef short (*PW_iConfirmation_t)(unsigned int ulResult, const char* pszReqNum, const char* pszLocRef,
                                    const char* pszExtRef, const char* pszVirtMerch, const char* pszAuthSyst);
typedef short (*PW_iIdleProc_t)(void);
typedef short (*PW_iGetOperations_t)(unsigned char bOperType, void* vstOperations, short* piNumOperations);
typedef short (*PW_iPPEventLoop_t)(char* pszDisplay, unsigned int ulDisplaySize);
typedef short (*PW_iPPAbort_t)(void);
/* One shape shared by the pin-pad calls that take only an index, such as PW_iPPGetCard,
   PW_iPPGetPIN and PW_iPPGoOnChip. */
typedef short (*PW_iPPIndice_t)(unsigned short usIndex);
typedef short (*PW_iPPDisplay_t)(const char* pszMsg);
/* No buffer size is passed, so pszData must already have room for bMaxLen characters and the
   closing zero. */
typedef short (*PW_iPPGetUserData_t)(unsigned short uiMessageId, unsigned char bMinLen, unsigned char bMaxLen,
                                     short iToutSec, char* pszData);
typedef short (*PW_iPPWaitEvent_t)(unsigned int* pulEvent);
typedef short (*PW_iPPRemoveCard_t)(void);
typedef short (*PW_iTransactionInquiry_t)(const char* pszXmlRequest, char* pszXmlResponse, unsigned int ulXmlResponseLen);
typedef short (*PW_iPPCommTest_t)(char* pszDisplay, unsigned int ulDisplaySize, unsigned char* pbConnected);
/* iStructSize tells the library the record size, 65 for TPW_OperationsEx; piNumOperations goes in
   holding the capacity of the array. */
typedef short (*PW_iGetOperationsEx_t)(unsigned char bOperType, void* vstOperations, short* piNumOperations,
                                       short iStructSize);
typedef short (*PW_End_t)(void);
typedef short (*PW_iPPLoadImage_t)(const char* pszPath, const char* pszName);
typedef short (*PW_iPPListImages_t)(char* pszList, unsigned int ulSize);
typedef short (*PW_iPPDeleteImage_t)(const char* pszName);
typedef short (*PW_iPPDisplayLoadedImage_t)(const char* pszName, unsigned short usTimeOutSec, unsigned char bWaitKey);
typedef short (*PW_iPPEndDisplayImage_t)(void);
typedef short (*PW_iPPSetIdleImage_t)(const char* pszMsg, const char* pszName);
typedef short (*PW_iPPStartMenu_t)(const char* pszTitle, unsigned short usTimeOutSec);
typedef short (*PW_iPPAddMenuOption_t)(const char* pszOption);
typedef short (*PW_iPPShowMenu_t)(unsigned short* piSelOption);
typedef short (*PW_iPPEndMenu_t)(void);
typedef short (*PW_iSetEnvironment_t)(unsigned short usEnvironment);

#ifdef __cplusplus
}
/* The last field sits at 12498, so the data ends at 12499 and one byte of tail padding brings the
   size to a multiple of four. */
static_assert(sizeof(PW_GetData) == 12500, "capture record layout");
static_assert(sizeof(TPW_OperationsEx) == 65, "operation record layout");
static_assert(offsetof(PW_GetData, vszValorMenu) == 1728, "capture record layout");
/* 1728 + 10240 + 41 and three single bytes give 12012, already a multiple of four, so no padding
   precedes the integer. */
static_assert(offsetof(PW_GetData, ulValorMinimo) == 12012, "capture record layout");
/* The byte field before it ends at 12402, and two padding bytes move the integer to 12404. */
static_assert(offsetof(PW_GetData, ulTipoEntradaCartao) == 12404, "capture record layout");
static_assert(offsetof(PW_GetData, bAlinhaPelaDireita) == 12498, "capture record layout");
#endif

#endif
