// The company of a new database, asked on the terminal at the first run (or read from KIV_EMPRESA_RAZAO,
// KIV_EMPRESA_CNPJ, KIV_EMPRESA_UF and KIV_EMPRESA_REGIME), written with its branch and the defaults the
// cash desk and the PDV need through the configuration tool's routine. A database that has its company
// only gets the defaults it still lacks.
#include "conf-tool/EmpresaInicial.h"
#include "platform/db/Connection.h"
#include "platform/db/LocalZone.h"
#include "platform/schema/ReferenceData.h"
#include "shell/Gravacao.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <cstdlib>
#include <iostream>
#include <libpq-fe.h>
#include <string>
#include <unistd.h>

namespace {

// Takes the answer from the environment first, then from the terminal. With neither it returns an
// empty string, which is also what end of input gives. A typed answer is trimmed, while one from
// the environment is returned as it stands.
QString pergunta(const char* variavel, const char* texto)
{
    // A variable that is set but empty counts as unset here, so the question still goes to the
    // terminal.
    if (const char* v = std::getenv(variavel); v && *v)
        return QString::fromUtf8(v);
    if (!::isatty(STDIN_FILENO))
        return {};
    std::cerr << texto << std::flush;
    std::string linha;
    std::getline(std::cin, linha);
    return QString::fromUtf8(linha.c_str()).trimmed();
}

} // namespace

// Exits with 2 when no connection string is given, and with 1 when the connection fails, the
// environment's answers are refused or an exception is caught. Otherwise it exits with 0, even
// when there was no terminal to ask on.
int main(int argc, char** argv)
{
    kiv::platform::db::readLocalZoneOnce();
    QCoreApplication app(argc, argv);
    std::string conninfo;
    QString pasta = QCoreApplication::applicationDirPath();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, without its value, is ignored: a lone --conninfo leaves the string
        // empty and ends in the usage text.
        if (arg == "--conninfo" && i + 1 < argc)
            conninfo = argv[++i];
        else if (arg == "--pasta" && i + 1 < argc)
            pasta = QString::fromLocal8Bit(argv[++i]);
    }
    if (conninfo.empty()) {
        std::cerr << "uso: kiv-primeira-empresa --conninfo \"host=... dbname=...\" [--pasta pasta-do-programa]\n";
        return 2;
    }
    // libpq parses the string here, so the parts read back below include the defaults it filled
    // in, such as the port. The handle needs PQfinish even when connecting failed.
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::cerr << "kiv-primeira-empresa: " << PQerrorMessage(c);
        PQfinish(c);
        return 1;
    }
    kiv::platform::db::Connection db;
    int codigo = 0;
    try {
        db.setServer(QString::fromUtf8(PQhost(c)));
        db.setPort(QString::fromUtf8(PQport(c)).toInt());
        db.setUsername(QString::fromUtf8(PQuser(c)));
        db.setPassword(QString::fromUtf8(PQpass(c)));
        db.setDatabase(QString::fromUtf8(PQdb(c)));
        // The texts libpq returned belong to this handle, so it is closed only after each has been
        // converted to a QString.
        PQfinish(c);
        db.connect();
        kiv::conf_tool::DadosEmpresaInicial dados;
        // No row comes back as null, which means the table is empty.
        const bool semEmpresa = db.selectValue(QStringLiteral("select 1 from empresa limit 1")).isNull();
        if (semEmpresa && !::isatty(STDIN_FILENO) && !std::getenv("KIV_EMPRESA_CNPJ")) {
            std::cerr << "Sem terminal para perguntar os dados da empresa: informe-os no Kiv_Conf, \"Empresa\","
                         " ou rode scripts/run.sh num terminal.\n";
            return 0;
        }
        if (semEmpresa) {
            std::cerr << "Dados da empresa (gravados uma vez; depois ajuste-os no Kiv_Conf, \"Empresa\"):\n";
            // A refused answer brings all four questions again, not just the one at fault.
            for (;;) {
                dados.razaoSocial = pergunta("KIV_EMPRESA_RAZAO", "  Razão social: ");
                dados.cnpj = pergunta("KIV_EMPRESA_CNPJ", "  CNPJ: ");
                dados.uf = pergunta("KIV_EMPRESA_UF", "  UF (sigla do estado): ");
                dados.regimeFed = pergunta("KIV_EMPRESA_REGIME", "  Regime federal (SIMPLES, LUCRO PRESUMIDO, LUCRO GERAL): ");
                const QString motivo = kiv::conf_tool::confereEmpresaInicial(db, dados);
                if (motivo.isEmpty())
                    break;
                std::cerr << "  " << motivo.toStdString() << '\n';
                // The environment would give the same refused value each round, and the loop would
                // never end.
                if (std::getenv("KIV_EMPRESA_CNPJ"))
                    return 1; // answers from the environment are not asked again
            }
        }
        // Also runs when the company already exists, with dados left unfilled.
        const auto r = kiv::conf_tool::criaEmpresaInicial(db, dados);
        if (r.criada) {
            // The taxes that follow the company's regime, now that it has one.
            const auto ref = kiv::platform::schema::loadReferenceData(db.native(), QDir(pasta).filePath(QStringLiteral("schema/data")));
            // A failure here is only reported: the company is already created, and the exit code
            // stays 0.
            if (!ref.ok())
                std::cerr << "kiv-primeira-empresa: " << ref.error.toStdString() << '\n';
            std::cerr << "Empresa, filial, cliente CONSUMIDOR, tipo de título, modalidade DINHEIRO e transportadora"
                         " da própria empresa criados.\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "kiv-primeira-empresa: " << kiv::shell::mensagemErro(e).toStdString() << '\n';
        codigo = 1;
    }
    return codigo;
}
