// The stand-in Scope library copied into a program folder, with its scripting calls and the
// records the tests script it with.
#pragma once

#include "payments/tef/scope/ScopeLibC.h"
#include "payments/tef/scope/TZUDaTEFScopeAPI.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <ostream>

// Failure messages show texts as they are.
inline std::ostream& operator<<(std::ostream& os, const QString& s)
{
    // toStdString gives UTF-8, so accented letters survive in the output.
    return os << s.toStdString();
}

struct ScopeFalso {
    explicit ScopeFalso(const char* origem = KIV_FAKE_SCOPE)
    {
        // QFile::copy does not create folders, so vendor has to exist before the copy.
        QDir().mkpath(dir.filePath(QStringLiteral("vendor")));
        biblioteca = dir.filePath(QStringLiteral("vendor/scopeapi.dll"));
        EXPECT_TRUE(QFile::copy(QString::fromLocal8Bit(origem), biblioteca));
        controle.setFileName(biblioteca);
        // Kept mapped for the whole run, so that no later copy reuses the file and its state.
        controle.setLoadHints(QLibrary::PreventUnloadHint);
        EXPECT_TRUE(controle.load()) << controle.errorString().toStdString();
        // The casts below must match the signatures the library exports, since resolve returns an
        // untyped pointer; a symbol that is not found gives null.
        const auto r = [this](const char* n) { return controle.resolve(n); };
        limpar = reinterpret_cast<void (*)()>(r("FakeScope_Limpar"));
        limparChamadas = reinterpret_cast<void (*)()>(r("FakeScope_LimparChamadas"));
        chamadas = reinterpret_cast<const char* (*)()>(r("FakeScope_Chamadas"));
        retorno = reinterpret_cast<void (*)(const char*, int)>(r("FakeScope_Retorno"));
        fila = reinterpret_cast<void (*)(const char*, int)>(r("FakeScope_Fila"));
        buffer = reinterpret_cast<void (*)(const char*, const void*, int)>(r("FakeScope_Buffer"));
        status = reinterpret_cast<void (*)(int)>(r("FakeScope_Status"));
        campo = reinterpret_cast<void (*)(int, unsigned, const char*)>(r("FakeScope_Campo"));
        desfez = reinterpret_cast<void (*)(unsigned char)>(r("FakeScope_Desfez"));
        ultimaCarga = reinterpret_cast<const void* (*)()>(r("FakeScope_UltimaCarga"));
        // State kept by a library that stays mapped would otherwise carry over from an earlier
        // test.
        if (limpar)
            limpar();
    }
    // This is the program folder, the parent of vendor, not the folder that holds the library.
    [[nodiscard]] QString pasta() const { return dir.path() + QLatin1Char('/'); }
    [[nodiscard]] QString lidas() const { return QString::fromLatin1(chamadas()); }
    // Hands the values over one by one in list order: {1, 2} becomes status(1), then status(2).
    void statuses(std::initializer_list<int> s)
    {
        for (int x : s)
            status(x);
    }
    // The size goes along, so zero bytes inside the text are kept; the closing zero is not
    // counted.
    void texto(const char* nome, const QByteArray& t) { buffer(nome, t.constData(), static_cast<int>(t.size())); }
    // Passes the bytes of r exactly as they lie in memory, so R must be a plain record with the
    // layout the library's caller expects. Given a pointer, it would send the pointer itself and
    // not what it points to.
    template <class R>
    void registro(const char* nome, const R& r)
    {
        buffer(nome, &r, static_cast<int>(sizeof r));
    }
    // The description the library gives for a collection step.
    void param(int codigo, int formato, const char* op1, const char* cl1 = "", int bandeira = 0)
    {
        Param_Coleta p;
        // Fields not set below stay zero, and the texts stay terminated because strncpy stops one
        // byte short of each array.
        std::memset(&p, 0, sizeof p);
        // Both numbers are cut to 16 bits, so they must lie between 0 and 65535.
        p.FormatoDado = static_cast<std::uint16_t>(formato);
        p.Bandeira = static_cast<std::uint16_t>(bandeira);
        std::strncpy(p.MsgOp1, op1, sizeof p.MsgOp1 - 1);
        std::strncpy(p.MsgCl1, cl1, sizeof p.MsgCl1 - 1);
        // The step code is part of the name: codigo 5 is registered as "ScopeGetParam5", so each
        // step can have its own description.
        registro(("ScopeGetParam" + std::to_string(codigo)).c_str(), p);
    }
    void mensagens(const char* op1, const char* cl1)
    {
        Coleta_Msg m;
        std::memset(&m, 0, sizeof m);
        std::strncpy(m.Op1, op1, sizeof m.Op1 - 1);
        std::strncpy(m.Cl1, cl1, sizeof m.Cl1 - 1);
        registro("ScopeGetLastMsg", m);
    }

    QTemporaryDir dir;
    QString biblioteca;
    QLibrary controle;
    void (*limpar)() = nullptr;
    void (*limparChamadas)() = nullptr;
    const char* (*chamadas)() = nullptr;
    void (*retorno)(const char*, int) = nullptr;
    void (*fila)(const char*, int) = nullptr;
    void (*buffer)(const char*, const void*, int) = nullptr;
    void (*status)(int) = nullptr;
    void (*campo)(int, unsigned, const char*) = nullptr;
    void (*desfez)(unsigned char) = nullptr;
    const void* (*ultimaCarga)() = nullptr;
};

// Lists the files under pasta, subfolders included, whose bytes contain texto, so a test can check
// what was or was not written to disk. Files that cannot be opened are skipped, hidden ones are
// not visited, and an empty texto matches each file that opens.
inline QStringList arquivosCom(const QString& pasta, const QByteArray& texto)
{
    QStringList r;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(texto))
            r << f.fileName();
    }
    return r;
}

// Erro has no default here, so the caller names the expected type; an exception of an unrelated
// type leaves the function. Without a throw the result is empty.
template <class Erro>
QString erroScope(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Erro& e) {
        return e.mensagem();
    }
    return QString();
}
