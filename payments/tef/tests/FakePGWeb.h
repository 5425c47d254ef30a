// The stand-in PayGo Web library copied into a program folder under the vendor's file name, with
// its scripting calls.
#pragma once

#include "payments/tef/paygo/PGWebLibC.h"
#include "payments/tef/paygo/TZUDaTEFPGWebAPI.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

struct Programa {
    explicit Programa(const char* origem = KIV_FAKE_PGWEBLIB)
    {
        biblioteca = dir.filePath(QStringLiteral("PGWebLib.dll"));
        EXPECT_TRUE(QFile::copy(QString::fromLocal8Bit(origem), biblioteca));
        controle.setFileName(biblioteca);
        // Kept mapped for the whole run: a later copy may reuse the file's inode, and the system
        // then hands back this same loaded library.
        controle.setLoadHints(QLibrary::PreventUnloadHint);
        // A failed load marks the test as failed but does not stop the constructor; the pointers
        // resolved below are then null.
        EXPECT_TRUE(controle.load()) << controle.errorString().toStdString();
        limpar = reinterpret_cast<void (*)()>(controle.resolve("FakePGWeb_Limpar"));
        retorno = reinterpret_cast<void (*)(const char*, short)>(controle.resolve("FakePGWeb_Retorno"));
        info = reinterpret_cast<void (*)(unsigned short, const char*)>(controle.resolve("FakePGWeb_Info"));
        chamadas = reinterpret_cast<const char* (*)()>(controle.resolve("FakePGWeb_Chamadas"));
        texto = reinterpret_cast<void (*)(const char*, const char*)>(controle.resolve("FakePGWeb_Texto"));
        fila = reinterpret_cast<void (*)(const char*, short)>(controle.resolve("FakePGWeb_Fila"));
        passo = reinterpret_cast<void (*)(short, const PW_GetData*, short)>(controle.resolve("FakePGWeb_Passo"));
        limparChamadas = reinterpret_cast<void (*)()>(controle.resolve("FakePGWeb_LimparChamadas"));
        // The library stays mapped between tests, so what an earlier Programa scripted could still
        // be there; hence the clearing call at each construction.
        if (limpar)
            limpar();
    }
    // The closing slash lets a file name be appended directly.
    QString pasta() const { return dir.path() + QLatin1Char('/'); }
    // The text is copied into a QString, so later library calls do not change a result already
    // taken.
    QString lidas() const { return QString::fromLatin1(chamadas()); }
    // One answer of the execute call that asks for these captures.
    void pedir(const std::vector<PW_GetData>& capturas)
    {
        passo(-2497, capturas.data(), static_cast<short>(capturas.size()));
    }
    // A step without captures: a null list with a count of 0, so only codigo matters.
    void terminar(short codigo) { passo(codigo, nullptr, 0); }

    // Declared first and so destroyed last; its destructor removes the folder together with the
    // copied library.
    QTemporaryDir dir;
    QString biblioteca;
    QLibrary controle;
    void (*limpar)() = nullptr;
    void (*retorno)(const char*, short) = nullptr;
    void (*info)(unsigned short, const char*) = nullptr;
    const char* (*chamadas)() = nullptr;
    void (*texto)(const char*, const char*) = nullptr;
    void (*fila)(const char*, short) = nullptr;
    void (*passo)(short, const PW_GetData*, short) = nullptr;
    void (*limparChamadas)() = nullptr;
};

// A capture record as the library fills it.
inline PW_GetData captura(unsigned char tipo, unsigned short info, const char* prompt = "")
{
    PW_GetData d;
    // Zeroing gives an empty menu (bNumOpcoesMenu is 0) and ends the prompt, since strncpy below
    // leaves the last byte untouched.
    std::memset(&d, 0, sizeof d);
    d.bTipoDeDado = tipo;
    d.wIdentificador = info;
    std::strncpy(d.szPrompt, prompt, sizeof d.szPrompt - 1);
    return d;
}

// Appends one menu entry at the index held in bNumOpcoesMenu, then raises it: on a fresh record
// the first call fills row 0 and leaves the count at 1. The record must come zeroed, as captura
// returns it, and the caller must stay within the rows of the arrays.
inline void opcao(PW_GetData& d, const char* texto, const char* valor)
{
    std::strncpy(d.vszTextoMenu[d.bNumOpcoesMenu], texto, 40);
    std::strncpy(d.vszValorMenu[d.bNumOpcoesMenu], valor, 255);
    ++d.bNumOpcoesMenu;
}

// The handlers leave their reference parameters as the caller set them, and Aguardar returns at
// once so that no test really waits. A test replaces just the handlers it wants to observe, after
// this call.
inline void atribuirEventos(kiv::payments::tef::paygo::TZUDaTEFPGWebAPI& api)
{
    using namespace kiv::payments::tef::paygo;
    api.OnObtemCampo = [](const TZUDaTEFPGWebAPIDefinicaoCampo&, QString&, bool&, bool&) {};
    api.OnExibeMenu = [](const QString&, const QStringList&, int&, bool&) {};
    api.OnExibeMensagem = [](const QString&, TZUDaTEFPGWebAPITerminalMensagem, int) {};
    api.OnAguardaPinPad = [](TZUDaTEFPGWebAPIOperacaoPinPad, bool&) {};
    api.Aguardar = [](int) {};
}

// Catches Erro and types derived from it; other exceptions pass through to the test. An empty
// result means that f did not throw, or threw an error with an empty message.
template <class Erro = kiv::payments::tef::EZUDaTEFErro>
QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Erro& e) {
        return e.mensagem();
    }
    return QString();
}
