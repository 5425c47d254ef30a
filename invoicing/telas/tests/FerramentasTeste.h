// The program's registry over a throwaway database, with the first user holding every right, the program's own
// fiscal components pointed at the local authority, and the document folder in the settings.
#pragma once

#include "app/JanelasPrograma.h"
#include "fiscal/base/tests/ImprimeQString.h"
#include "fiscal/nfe/testing/FakeSefaz.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/ConfiguraComponentes.h"
#include "shell/MenuPrincipal.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace kiv::invoicing::telas::testing {

// One instance serves one test and must stay where it was built, since the preview callback and
// the permission lambda keep addresses inside it. `banco` is declared first because the protector
// is built from its folder; being first, it is also destroyed last, after the components and
// windows that work on it.
struct Programa {
    shell::testing::BancoTeste banco;
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    fiscal::nfe::testing::FakeSefaz sefaz;
    shell::ComponentesPrograma componentes;
    shell::ui::MenuJanelas janelas;
    std::unique_ptr<programa::ContextoJanelas> contexto;
    QString dfe;           // the document folder, ending with "/"
    int impressoes = 0;    // DANFCe previews asked for

    explicit Programa(const QString& nome) : banco(nome)
    {
        // The rights are written before the login and access data are opened, so that what is
        // opened already includes them.
        banco.usuarioComTodosOsAcessos();
        banco.abreLogin();
        banco.abreAcessos();
        banco.dm->DMExtra->qryProgramas.open();
        // The company's regime is '1', so a new invoice made over this database starts with
        // deferral NAO.
        banco.sql("insert into empresa (razaosocial, fantasia, cnpj, uf, regime_icms, fatura_sem_caixa) values"
                  " ('LOJA MODELO LTDA', 'LOJA MODELO', '11222333000181', 'SP', '1', 'NAO')");
        dfe = banco.dir.path() + QStringLiteral("/dfe/");
        // mkpath also creates the missing parent, so the document folder exists before the
        // settings point to it.
        QDir().mkpath(dfe + QStringLiteral("nfce"));
        QDir().mkpath(dfe + QStringLiteral("nfe"));
        platform::IniFile conf(banco.dir.path() + QStringLiteral("/conf.ini"));
        conf.writeString(u"GERAL", u"CAMINHO_DFE", dfe);
        conf.writeString(u"NFCE", u"AMBIENTE", u"1");
        conf.save();
        sefaz.configurar(*componentes.ZUDaNFe1);
        // Set after configurar, so this environment is the one that stands whatever that call has
        // chosen.
        componentes.ZUDaNFe1->Configuracoes().WebServices().Ambiente = fiscal::TZUDaTipoAmbiente::taHomologacao;
        // The component's waits return at once, so a test that goes through them spends no time.
        componentes.ZUDaNFe1->Aguardar = [](int) {};
        // KIV_SOURCE_DIR has to be set for the run: when it is missing the path begins at
        // "/resources" and the schemas are not found. The report templates and fixtures depend on
        // it too.
        componentes.ZUDaNFe1->Configuracoes().Arquivos().setPathSchemas(
            qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/schemas/nfe/PL_010_V1.30/"));
        // A preview is counted instead of opened, so a test can assert how many were asked for
        // without a window appearing.
        componentes.danfce->Saida().previsualizar = [this](platform::report::ReportDocument&, const QString&) {
            ++impressoes;
        };
        componentes.danfce->PastaModelos() = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources");
        // The lambda below captures the object this reference is bound to, not the local name, so
        // it stays usable after the constructor for as long as `banco` lives.
        auto& dm = *banco.dm->dmgeral;
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas {
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(),
            [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
            {}, {}, {}, {}, {}});
        // The components are attached before the windows are registered, because registration
        // receives this same context.
        contexto->componentes = &componentes;
        programa::registraJanelasPrograma(janelas, *contexto);
    }

    // A template delivered beside the program, copied from the sources.
    void copiaModelo(const char* relativo)
    {
        // The relative path is kept under the program's folder and its subfolders are created.
        // QFile::copy does not overwrite, so copying the same template twice in one test fails the
        // expectation.
        const QString destino = banco.dir.path() + QLatin1Char('/') + QString::fromLatin1(relativo);
        QDir().mkpath(QFileInfo(destino).path());
        EXPECT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/")
                                    + QString::fromLatin1(relativo),
                                destino))
            << relativo;
    }
    platform::db::Connection& conn() { return banco.dm->dmgeral->UniConnection1; }
    void sql(const char* texto) { banco.sql(texto); }
    QString valor(const char* texto) { return banco.value(texto); }
    // Rows of a select as "a|b|c", in order.
    QStringList linhas(const char* texto)
    {
        // Values are trimmed before joining, so a padded "AB  " and a 3 give "AB|3"; a select
        // without rows gives an empty list.
        platform::db::Query q(conn(), QString::fromUtf8(texto));
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next()) {
            QStringList c;
            for (int i = 0; i < q.fieldCount(); ++i)
                c << q.field(i).asString().trimmed();
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    template <class T>
    T& janela(const char* classe)
    {
        auto* w = dynamic_cast<T*>(janelas.instancia(QString::fromLatin1(classe)));
        EXPECT_TRUE(w) << classe;
        return *w;
    }
};

// A document of the fixtures with another number, date and model; wrapped with its authorisation when `cStat` is
// given. Returns the access key; the file is written as the key + "-nfe.xml" into `pasta`.
inline QString escreveDocumento(const QString& pasta, const char* fixture, int nnf, const QString& dhEmi,
                                int cStat = 0, const QString& nome = {})
{
    QFile f(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/fiscal/nfe/document/tests/data/")
            + QString::fromLatin1(fixture));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fixture;
    QString xml = QString::fromUtf8(f.readAll());
    // The searched text is 7 characters long, so the index lands on the first of the key's 44
    // digits. The fixture must contain that attribute.
    const qsizetype i = xml.indexOf(QLatin1String("Id=\"NFe")) + 7;
    const QString chaveOriginal = xml.mid(i, 44);
    // The number fills positions 25 to 33 of the key, zero-padded: 123 becomes 000000123. With the
    // 25 digits before it and the 9 after it that makes 43, leaving room for the check digit; a
    // number of more than nine digits would break this length.
    QString chave = chaveOriginal.left(25) + QStringLiteral("%1").arg(nnf, 9, 10, QLatin1Char('0')) + chaveOriginal.mid(34, 9);
    // The key's check digit: modulo 11 with weights 2 to 9 from the right.
    int soma = 0;
    // `k` counts from the last of the 43 digits: weights run 2 to 9 for k = 0 to 7, then start at
    // 2 again for k = 8.
    for (int k = 0, peso = 2; k < 43; ++k, peso = peso == 9 ? 2 : peso + 1)
        soma += chave.at(42 - k).digitValue() * peso;
    // A remainder of 0 or 1 would give 11 or 10, which is not a single digit, so both become 0; a
    // remainder of 5 gives 6.
    const int dv = 11 - soma % 11 >= 10 ? 0 : 11 - soma % 11;
    chave += QString::number(dv);
    // Every occurrence of the old key is replaced, so other places in the document that quote it
    // stay in step with the Id.
    xml.replace(chaveOriginal, chave);
    static const QRegularExpression digito(QStringLiteral("<cDV>\\d</cDV>"));
    // The check digit also has a field of its own, which must agree with the last digit of the
    // key.
    xml.replace(digito, QStringLiteral("<cDV>%1</cDV>").arg(dv));
    static const QRegularExpression numero(QStringLiteral("<nNF>\\d+</nNF>"));
    static const QRegularExpression emissao(QStringLiteral("<dhEmi>[^<]*</dhEmi>"));
    xml.replace(numero, QStringLiteral("<nNF>%1</nNF>").arg(nnf));
    xml.replace(emissao, QStringLiteral("<dhEmi>") + dhEmi + QStringLiteral("</dhEmi>"));
    // With 0 the document stays bare, as before sending. Otherwise document and protocol are
    // wrapped together under the new key; the protocol's text is the same whatever the code.
    if (cStat)
        xml = QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">") + xml
              + fiscal::nfe::testing::FakeSefaz::protNFe(chave, cStat, QStringLiteral("Autorizado o uso da NF-e"),
                                                         QStringLiteral("135260000012345"), QStringLiteral("abc="))
              + QStringLiteral("</nfeProc>");
    // The folder and name are simply joined, so `pasta` must end with "/". A given `nome` replaces
    // the whole file name, while the key is still what is returned; an existing file is
    // overwritten.
    QFile out(pasta + (nome.isEmpty() ? chave + QStringLiteral("-nfe.xml") : nome));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(xml.toUtf8());
    return chave;
}

} // namespace kiv::invoicing::telas::testing
