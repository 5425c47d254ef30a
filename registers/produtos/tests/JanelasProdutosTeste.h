// The program's own window registry and rights over a test database with a small catalogue:
// the windows of the stock area are reached by class name, as the program reaches them.
#pragma once

#include "app/JanelasPrograma.h"
#include "platform/crypto/SecretProtector.h"
#include "shell/MenuPrincipal.h"
#include "shell/ui/MenuJanelas.h"
#include "shell/uPermissoes.h"
#include "shell/ui/testing/TesteCadastro.h"

#include <QDateTime>
#include <memory>

namespace kiv::registers::produtos::testing {

class JanelasProdutosTeste : public kiv::shell::ui::testing::TesteCadastro {
protected:
    void abreJanelas(const QString& prefixo)
    {
        abreBanco(prefixo);
        (void)shell::garanteProgramas(dm->dmgeral->UniConnection1);
        direitos(true, true);
        dm->DMExtra->qryProgramas.close();
        dm->DMExtra->qryProgramas.open();
        auto& geral = *dm->dmgeral;
        protector = std::make_unique<platform::crypto::SecretProtector>(banco->dir.path() + QLatin1Char('/'));
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas{
            *dm, dialogs, *protector, banco->dir.path() + QLatin1Char('/'), banco->dir.path(),
            [&geral](const QString& codigo, const QString& coluna) {
                return shell::tem_permissao(geral.qryPermissao, codigo, coluna);
            },
            {}, {}, {}, {}, {}});
        janelas = std::make_unique<shell::ui::MenuJanelas>();
        programa::registraJanelasPrograma(*janelas, *contexto);
    }
    void fechaJanelas()
    {
        janelas.reset();
        contexto.reset();
        fechaBanco();
    }

    // User 1's rights on the stock sheet ("A0550") and on the product register ("A0500").
    void direitos(bool master, bool altera, bool produtos = true)
    {
        const auto sim = [](bool b) { return b ? QStringLiteral("SIM") : QStringLiteral("NAO"); };
        sql(QStringLiteral("delete from acesso; insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui,"
                           " master) values (1, 'A0550', 'SIM', 'SIM', '%1', 'SIM', '%2'),"
                           " (1, 'A0500', '%3', 'SIM', 'SIM', 'SIM', 'SIM')")
                .arg(sim(altera), sim(master), sim(produtos)));
        banco->abreAcessos();
    }

    void abreEmpresa()
    {
        auto& e = dm->dmgeral->qryEmpresa;
        e.close();
        e.setSql(QStringLiteral("select * from empresa"));
        e.open();
    }

    template <class T>
    T* janela(const char* classe)
    {
        return dynamic_cast<T*>(janelas->instancia(QString::fromLatin1(classe)));
    }

    // The alerts and messages shown, as "title|text" ("|text" for a plain message).
    QStringList avisos() const
    {
        QStringList out;
        for (const auto& c : dialogs.calls())
            if (c.kind == platform::ui::testing::DialogKind::Alert || c.kind == platform::ui::testing::DialogKind::Message)
                out << (c.kind == platform::ui::testing::DialogKind::Alert ? c.title : QString()) + QLatin1Char('|')
                        + c.text;
        return out;
    }

    std::unique_ptr<platform::crypto::SecretProtector> protector;
    std::unique_ptr<programa::ContextoJanelas> contexto;
    std::unique_ptr<shell::ui::MenuJanelas> janelas;
};

} // namespace kiv::registers::produtos::testing
