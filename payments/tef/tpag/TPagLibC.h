// The TPag library's entry points, callbacks and records (natural alignment, the C calling
// convention), shared by the binding and the tests' stand-in.
#pragma once

#include <cstdint>

extern "C" {

// Crosses the library boundary by pointer, so field order and the size of bool are part of the
// binary contract.
struct TPagPOSConfig {
    bool posHasStripeReader;
    bool posHasPrinter;
    bool posHasDisplay;
};

struct TPagRequestData {
    const char* title;
    const char* data;
    const char* extra;
};

using TPagMessageProcess_t = void (*)(std::int32_t codigo, const char* texto);
using TPagMessageError_t = void (*)(std::int32_t codigo, const char* texto);
using TPagMessageSuccess_t = void (*)(const char* texto);
using TPagAbortProcess_t = std::int32_t (*)();
using TPagMenuProcess_t = std::int32_t (*)(std::uint32_t opcao, const char** itens, std::int32_t quantidade);
using TPagRequestProcess_t = std::int32_t (*)(std::int32_t opcoes, TPagRequestData* dados);

// Order is the contract here too: messageProcess and messageError have the same signature, so
// swapping them would compile and merely deliver each message to the wrong handler.
struct TPagCallbackDmSDK {
    TPagMessageProcess_t messageProcess;
    TPagMessageError_t messageError;
    TPagMessageSuccess_t messageSuccess;
    TPagAbortProcess_t AbortProcess;
    TPagMenuProcess_t menuProcess;
    TPagRequestProcess_t requestProcess;
};

// Passed by value. The client fills amount in hundredths, so 12.34 travels as 1234.
struct TPagTransactionParams {
    std::int64_t amount;
    std::uint32_t creditType;
    std::uint32_t cardType;
    std::uint32_t transactionType;
    std::int32_t installment;
    std::int32_t isTyped;
};

// Also passed by value. Only the first statusSize and readCardTypeSize entries count, and neither
// size may exceed 8. The client writes dates as milliseconds since 1970, with 0 for a date that is
// not valid.
struct TPagTransactionFilter {
    std::int64_t startDate;
    std::int64_t endDate;
    std::int32_t statusSize;
    std::uint32_t status[8];
    std::int32_t readCardTypeSize;
    std::uint32_t readCardType[8];
};

// The texts are bare pointers into memory released with the list through
// TPagFreeTransactionPartialList_t; copy them out before that call.
struct TPagTransactionPartial {
    const char* nsuRequest;
    std::int64_t amount;
    const char* typeTransaction;
    std::int32_t installments;
    std::uint32_t transactionStatus;
    std::int64_t date;
    const char* nsuResponse;
    std::uint32_t reasonUndo;
    const char* transactionReceipt;
    const char* brand;
    std::int32_t authentication;
    std::uint32_t entryMode;
    const char* merchantCode;
    const char* nsuAcquirer;
    const char* authAcquirer;
    bool printReceipt;
    const char* panMasked;
};

// The parameters hold 28 bytes of fields, padded to 32 by the 8-byte alignment of amount; the
// filter is 8 + 8 + 4 + 32 + 4 + 32 = 88 with no padding. A changed field or a packing option that
// alters either size stops the build instead of shifting arguments.
static_assert(sizeof(TPagTransactionParams) == 32 && sizeof(TPagTransactionFilter) == 88);

using TPagConfiguration_t = std::int32_t (*)(TPagPOSConfig*, TPagCallbackDmSDK*);
using TPagInitialization_t = std::int32_t (*)(const char*);
using TPagTransaction_t = std::int32_t (*)(TPagTransactionParams);
using TPagCancellation_t = std::int32_t (*)(const char*, std::uint32_t);
using TPagSemArgs_t = std::int32_t (*)();
using TPagListTransactionsStore_t = TPagTransactionPartial* (*)(TPagTransactionFilter, std::int32_t*, std::int32_t*);
using TPagLastTransactionStore_t = TPagTransactionPartial* (*)(std::uint32_t, std::int32_t*);
using TPagFreeTransactionPartialList_t = void (*)(TPagTransactionPartial*, std::int32_t);
using TPagLastReceipt_t = const char* (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t*);

} // extern "C"
