// The login and supervisor windows over a throwaway database, the fake dialogs and the fake reader.
#pragma once

#include "platform/crypto/PasswordHash.h"
#include "platform/db/Query.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/CIDBio.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"

#include <QLibrary>
#include <gtest/gtest.h>
#include <memory>

namespace kiv::shell::screens::testing {

// The fake reader library's own counters, to see every Init closed and every block freed.
struct EstadoLeitor {
    int inits = 0;
    int terminates = 0;
    int vivos = 0;
};

inline QString bibliotecaFalsa()
{
    return QStringLiteral(KIV_FAKE_DIGITAL_LIB);
}

inline void reiniciaLeitor(const char* roteiro, const char* init = nullptr)
{
    qputenv("KIV_FAKE_DIGITAL", roteiro);
    if (init)
        qputenv("KIV_FAKE_DIGITAL_INIT", init);
    else
        qunsetenv("KIV_FAKE_DIGITAL_INIT");
    QLibrary lib(bibliotecaFalsa());
    auto reset = reinterpret_cast<void (*)()>(lib.resolve("fake_digital_reset"));
    ASSERT_TRUE(reset) << lib.errorString().toStdString();
    reset();
}

inline EstadoLeitor estadoLeitor()
{
    QLibrary lib(bibliotecaFalsa());
    auto estado = reinterpret_cast<void (*)(int*, int*, int*)>(lib.resolve("fake_digital_estado"));
    EstadoLeitor e;
    if (estado)
        estado(&e.inits, &e.terminates, &e.vivos);
    return e;
}

// Users: ANA (1, "segredo", finger ANA), BIA (2, inactive, finger BIA), CAIO (3, "caio", no
// finger), CHEFE (4, "chefe", finger CHEFE, master on B0100 and L0100), BETO (5, "beto", no master).
class BaseLoginTest : public ::testing::Test {
protected:
    // One hash per password for the whole run: a hash of today's count takes a good part of a second.
    static QString hashDe(const char* senha)
    {
        static QHash<QByteArray, QString> feitos;
        auto it = feitos.find(senha);
        if (it == feitos.end())
            it = feitos.insert(senha, platform::crypto::hashPassword(QString::fromUtf8(senha)));
        return *it;
    }
    void SetUp() override
    {
        banco = std::make_unique<kiv::shell::testing::BancoTeste>(QStringLiteral("login"));
        struct Usuario {
            int id;
            const char* nome;
            const char* senha;
            const char* ativo;
            const char* digital;
        };
        const Usuario usuarios[] = {
            {1, "ANA", "segredo", "SIM", "ANA#1"}, {2, "BIA", "bia", "NAO", "BIA#1"}, {3, "CAIO", "caio", "SIM", nullptr},
            {4, "CHEFE", "chefe", "SIM", "CHEFE#1"}, {5, "BETO", "beto", "SIM", nullptr}};
        // as the set-up keeps them: the program's login writes no password hash
        platform::db::Query ins(banco->admin(),
                                QStringLiteral("insert into usuarios (idusuario, nome, senha, ativo, digital, operador_caixa)"
                                               " values (:id, :nome, :senha, :ativo, :digital, 'NAO')"));
        for (const Usuario& u : usuarios) {
            ins.setParam(QStringLiteral("id"), u.id);
            ins.setParam(QStringLiteral("nome"), QString::fromUtf8(u.nome));
            ins.setParam(QStringLiteral("senha"), hashDe(u.senha));
            ins.setParam(QStringLiteral("ativo"), QString::fromUtf8(u.ativo));
            ins.setParam(QStringLiteral("digital"), u.digital ? QVariant(QString::fromUtf8(u.digital)) : QVariant());
            ins.execSql();
        }
        banco->sql("insert into programas (codigo, descricao) values ('B0100', 'PEDIDOS'), ('L0100', 'LOGIN');"
                   "insert into acesso (usuarioid, programa, acesso, master) values (1, 'A0100', 'SIM', 'NAO'),"
                   " (4, 'B0100', 'SIM', 'SIM'), (4, 'L0100', 'SIM', 'SIM'), (5, 'B0100', 'SIM', 'NAO');"
                   "insert into empresa (razaosocial, dias_pedido_caixa) values ('LOJA', 0);");
        reiniciaLeitor("");
    }
    void TearDown() override
    {
        dm().tmr1.stop();
        const EstadoLeitor e = estadoLeitor();
        EXPECT_EQ(e.inits, e.terminates);
        EXPECT_EQ(e.vivos, 0);
    }

    Tdmgeral& dm() { return *banco->dm->dmgeral; }
    // The waits that wrong passwords typed on purpose earned have passed (the workstation's and the database's).
    void passaTempo()
    {
        banco->sql("update tentativas_senha set ultima_falha = ultima_falha - interval '1 hour';"
                   "update kiv_direitos.tentativas set ultima_falha = ultima_falha - interval '1 hour'");
    }

    std::unique_ptr<kiv::shell::testing::BancoTeste> banco;
    platform::ui::testing::FakeDialogService dialogs;
    bool login_efetuado = false;
    QString tipo = QStringLiteral("SENHA");
    CIDBio leitor {bibliotecaFalsa()};
};

} // namespace kiv::shell::screens::testing
