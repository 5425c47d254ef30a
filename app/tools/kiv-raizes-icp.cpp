// Installs the ICP-Brasil chains the ITI publishes (its .zip of .crt/.cer files, or a folder of them) where the
// supplier-invoice import looks for its trusted authorities: the folder [NFE] CERTIFICADOS_CONFIAVEIS of the
// program folder's "conf.ini" names, else "icp-brasil" beside the program. Only certification authorities'
// certificates go in; every other file is listed with the reason.
//   kiv-raizes-icp <arquivo.zip | pasta> [--pasta pasta-do-programa]
#include "fiscal/base/RaizesIcp.h"
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <iostream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString origem;
    QString pasta = QCoreApplication::applicationDirPath();
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--pasta") && i + 1 < args.size())
            pasta = args.at(++i);
        else if (origem.isEmpty())
            origem = args.at(i);
    }
    if (origem.isEmpty()) {
        std::cerr << "uso: kiv-raizes-icp <arquivo.zip | pasta> [--pasta pasta-do-programa]\n";
        return 2;
    }
    const QString destino = kiv::fiscal::certificadosConfiaveis(
        pasta, kiv::platform::IniFile(QDir(pasta).filePath(QStringLiteral("conf.ini")))
                   .readString(u"NFE", QString::fromLatin1(kiv::fiscal::kEntradaCertificadosConfiaveis)));
    const kiv::fiscal::InstalacaoRaizes r = kiv::fiscal::instalaRaizesIcp(origem, destino);
    std::cout << r.relatorio().toStdString() << '\n';
    if (!r.ok())
        return 1;
    std::cout << "Certificados instalados em " << destino.toStdString() << '\n';
    return 0;
}
