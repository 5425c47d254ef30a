// The PayGo Web client library loaded at run time: its entry points looked up by name, the
// required ones refusing a library that lacks them.
#pragma once

#include "payments/tef/paygo/PGWebLibC.h"

#include <QLibrary>
#include <QString>

#include <functional>

namespace kiv::payments::tef::paygo {

struct PGWebLib {
    PW_iInit_t PW_iInit = nullptr;
    PW_iGetResult_t PW_iGetResult = nullptr;
    PW_iNewTransac_t PW_iNewTransac = nullptr;
    PW_iAddParam_t PW_iAddParam = nullptr;
    PW_iExecTransac_t PW_iExecTransac = nullptr;
    PW_iConfirmation_t PW_iConfirmation = nullptr;
    PW_iIdleProc_t PW_iIdleProc = nullptr;
    PW_iGetOperations_t PW_iGetOperations = nullptr;
    PW_iPPEventLoop_t PW_iPPEventLoop = nullptr;
    PW_iPPAbort_t PW_iPPAbort = nullptr;
    PW_iPPIndice_t PW_iPPGetCard = nullptr;
    PW_iPPIndice_t PW_iPPGetPIN = nullptr;
    PW_iPPIndice_t PW_iPPGetData = nullptr;
    PW_iPPIndice_t PW_iPPGoOnChip = nullptr;
    PW_iPPIndice_t PW_iPPFinishChip = nullptr;
    PW_iPPIndice_t PW_iPPConfirmData = nullptr;
    PW_iPPIndice_t PW_iPPGenericCMD = nullptr;
    PW_iPPDisplay_t PW_iPPDisplay = nullptr;
    PW_iPPGetUserData_t PW_iPPGetUserData = nullptr;
    PW_iPPWaitEvent_t PW_iPPWaitEvent = nullptr;
    PW_iPPRemoveCard_t PW_iPPRemoveCard = nullptr;
    PW_iTransactionInquiry_t PW_iTransactionInquiry = nullptr;
    void* PW_iPPGetPINBlock = nullptr;
    void* PW_iWaitConfirmation = nullptr;
    void* PW_iPPKeepDisplayImage = nullptr;
    PW_iPPCommTest_t PW_iPPCommTest = nullptr;
    PW_iPPIndice_t PW_iPPDataConfirmation = nullptr;
    PW_iPPIndice_t PW_iPPTestKey = nullptr;
    PW_iGetOperationsEx_t PW_iGetOperationsEx = nullptr;
    PW_End_t PW_End = nullptr;
    PW_iPPLoadImage_t PW_iPPLoadImage = nullptr;
    PW_iPPListImages_t PW_iPPListImages = nullptr;
    PW_iPPDeleteImage_t PW_iPPDeleteImage = nullptr;
    PW_iPPDisplayLoadedImage_t PW_iPPDisplayLoadedImage = nullptr;
    PW_iPPEndDisplayImage_t PW_iPPEndDisplayImage = nullptr;
    PW_iPPSetIdleImage_t PW_iPPSetIdleImage = nullptr;
    PW_iPPStartMenu_t PW_iPPStartMenu = nullptr;
    PW_iPPAddMenuOption_t PW_iPPAddMenuOption = nullptr;
    PW_iPPShowMenu_t PW_iPPShowMenu = nullptr;
    PW_iPPEndMenu_t PW_iPPEndMenu = nullptr;
    PW_iSetEnvironment_t PW_iSetEnvironment = nullptr;
};

// Loads the library file `caminho` (which must be a full path) and looks up every entry point in
// table order, logging each; raises EZUDaTEFPayGoWeb when the file cannot be loaded or lacks a
// required entry point.
class PGWebLibCarregada {
public:
    PGWebLibCarregada() = default;
    ~PGWebLibCarregada() { descarregar(); }
    PGWebLibCarregada(const PGWebLibCarregada&) = delete;
    PGWebLibCarregada& operator=(const PGWebLibCarregada&) = delete;

    void carregar(const QString& caminho, const std::function<void(const QString&)>& log);
    void descarregar();
    [[nodiscard]] bool carregada() const { return m_carregada; }
    [[nodiscard]] const PGWebLib& funcoes() const { return m_funcoes; }

private:
    QLibrary m_lib;
    PGWebLib m_funcoes;
    bool m_carregada = false;
};

} // namespace kiv::payments::tef::paygo
