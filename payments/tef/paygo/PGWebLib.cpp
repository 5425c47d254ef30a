/*
 * Loads the PayGo library from a full path and binds its functions by name into a PGWebLib table.
 * Required functions must be present or the load is undone with an exception; optional ones may be
 * absent and then stay null. The table is built in a local copy and published together with
 * m_carregada at the end, so a failed load leaves the previous state in place. descarregar
 * reverses this, after which another path can be loaded.
 */
#include "payments/tef/paygo/PGWebLib.h"

#include "payments/tef/paygo/TZUDaTEFPGWebAPI.h"

#include <QFileInfo>

namespace kiv::payments::tef::paygo {

namespace {

// One row per function: its exported name, whether the load fails without it, and the code that
// stores its address.
struct Entrada {
    const char* nome;
    bool obrigatorio;
    void (*atribuir)(PGWebLib&, QFunctionPointer);
};

// The member of PGWebLib must have the exported name exactly, since the same word is used for
// both. Its declared signature is taken on trust by the cast.
#define KIV_ENTRADA(nome, obrigatorio)                                                                      \
    Entrada{#nome, obrigatorio, [](PGWebLib& l, QFunctionPointer p) {                                         \
                l.nome = reinterpret_cast<decltype(l.nome)>(p);                                             \
            }}

// Code that calls a function marked false must first test its pointer for null.
const Entrada kEntradas[] = {
    KIV_ENTRADA(PW_iInit, true),
    KIV_ENTRADA(PW_iGetResult, true),
    KIV_ENTRADA(PW_iNewTransac, true),
    KIV_ENTRADA(PW_iAddParam, true),
    KIV_ENTRADA(PW_iExecTransac, true),
    KIV_ENTRADA(PW_iConfirmation, true),
    KIV_ENTRADA(PW_iIdleProc, true),
    KIV_ENTRADA(PW_iGetOperations, true),
    KIV_ENTRADA(PW_iPPEventLoop, true),
    KIV_ENTRADA(PW_iPPAbort, true),
    KIV_ENTRADA(PW_iPPGetCard, true),
    KIV_ENTRADA(PW_iPPGetPIN, true),
    KIV_ENTRADA(PW_iPPGetData, true),
    KIV_ENTRADA(PW_iPPGoOnChip, true),
    KIV_ENTRADA(PW_iPPFinishChip, true),
    KIV_ENTRADA(PW_iPPConfirmData, true),
    KIV_ENTRADA(PW_iPPGenericCMD, true),
    KIV_ENTRADA(PW_iPPDisplay, true),
    KIV_ENTRADA(PW_iPPGetUserData, true),
    KIV_ENTRADA(PW_iPPWaitEvent, true),
    KIV_ENTRADA(PW_iPPRemoveCard, true),
    KIV_ENTRADA(PW_iTransactionInquiry, true),
    KIV_ENTRADA(PW_iPPGetPINBlock, false),
    KIV_ENTRADA(PW_iWaitConfirmation, false),
    KIV_ENTRADA(PW_iPPKeepDisplayImage, false),
    KIV_ENTRADA(PW_iPPCommTest, false),
    KIV_ENTRADA(PW_iPPDataConfirmation, false),
    KIV_ENTRADA(PW_iPPTestKey, false),
    KIV_ENTRADA(PW_iGetOperationsEx, false),
    KIV_ENTRADA(PW_End, false),
    KIV_ENTRADA(PW_iPPLoadImage, false),
    KIV_ENTRADA(PW_iPPListImages, false),
    KIV_ENTRADA(PW_iPPDeleteImage, false),
    KIV_ENTRADA(PW_iPPDisplayLoadedImage, false),
    KIV_ENTRADA(PW_iPPEndDisplayImage, false),
    KIV_ENTRADA(PW_iPPSetIdleImage, false),
    KIV_ENTRADA(PW_iPPStartMenu, false),
    KIV_ENTRADA(PW_iPPAddMenuOption, false),
    KIV_ENTRADA(PW_iPPShowMenu, false),
    KIV_ENTRADA(PW_iPPEndMenu, false),
    KIV_ENTRADA(PW_iSetEnvironment, false),
};

#undef KIV_ENTRADA

} // namespace

void PGWebLibCarregada::carregar(const QString& caminho, const std::function<void(const QString&)>& log)
{
    // A second call does nothing, even with another path; descarregar has to come first.
    if (m_carregada)
        return;
    // Only a full path: a bare name would let the system's search order pick up any file.
    if (!QFileInfo(caminho).isAbsolute() || !QFileInfo(caminho).isFile())
        throw EZUDaTEFPayGoWeb(QStringLiteral("Biblioteca não encontrada: %1").arg(caminho));
    m_lib.setFileName(caminho);
    if (!m_lib.load())
        throw EZUDaTEFPayGoWeb(QStringLiteral("Erro ao carregar a biblioteca: %1 (%2)").arg(caminho, m_lib.errorString()));
    // Filled apart from m_funcoes, so callers never see a table that is only partly bound.
    PGWebLib f;
    for (const Entrada& e : kEntradas) {
        // Called without a test, so the caller must pass a usable log function; an empty one would
        // throw.
        log(QStringLiteral("   ") + QString::fromLatin1(e.nome));
        const QFunctionPointer p = m_lib.resolve(e.nome);
        if (!p && e.obrigatorio) {
            // Unloaded before throwing, because m_carregada is still false and descarregar would
            // return without doing it.
            m_lib.unload();
            throw EZUDaTEFPayGoWeb(QStringLiteral("Erro ao carregar método: %1 da biblioteca: %2")
                                       .arg(QString::fromLatin1(e.nome), caminho));
        }
        if (!p)
            log(QStringLiteral("     Método não obrigatório: %1 não encontrado na biblioteca: %2")
                    .arg(QString::fromLatin1(e.nome), caminho));
        // Also runs for an absent optional function, storing null in its member.
        e.atribuir(f, p);
    }
    m_funcoes = f;
    m_carregada = true;
}

void PGWebLibCarregada::descarregar()
{
    if (!m_carregada)
        return;
    m_lib.unload();
    // Resets the pointers to unloaded code; copies of them taken earlier must no longer be called.
    m_funcoes = PGWebLib();
    m_carregada = false;
}

} // namespace kiv::payments::tef::paygo
