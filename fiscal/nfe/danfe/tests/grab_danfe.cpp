// Pictures of a DANFE and a DANFCe printed from the fixture documents, for the documentation:
// fiscal_nfe_danfe_screens <source folder> <folder>
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "fiscal/nfe/document/TNFeXmlReader.h"
#include "platform/report/ReportExport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

using namespace kiv::fiscal::nfe;

namespace {

TNFe le(const QString& fonte, const QString& fixture)
{
    QFile f(fonte + QStringLiteral("/fiscal/nfe/document/tests/data/") + fixture + QStringLiteral(".xml"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("sem %s", qPrintable(fixture));
    TNFe nfe;
    TNFeXmlReader r(&nfe);
    r.Arquivo = QString::fromUtf8(f.readAll());
    r.LerXml();
    return nfe;
}

template <typename P>
void grava(P& p, const TNFe& nfe, const QString& modelo, const QString& fonte, const QString& png)
{
    p.Sistema = QStringLiteral("KIV");
    p.PastaModelos() = fonte + QStringLiteral("/resources");
    p.FastFile() = modelo;
    p.Engine().PrepareReport(&nfe);
    kiv::platform::report::exportPng(p.Engine().UltimoPreparado(), 0, png, 110);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3)
        qFatal("uso: fiscal_nfe_danfe_screens <fonte> <pasta>");
    const QString fonte = QString::fromLocal8Bit(argv[1]);
    const QDir pasta(QString::fromLocal8Bit(argv[2]));
    {
        TZUDaNFeDANFEFR p;
        const TNFe nfe = le(fonte, QStringLiteral("nfe_normal_st_ipi"));
        grava(p, nfe, QStringLiteral("dfe\\DANFeRetrato.fr3"), fonte, pasta.filePath(QStringLiteral("danfe-nfe.png")));
    }
    {
        TZUDaNFeDANFCEFR p;
        const TNFe nfe = le(fonte, QStringLiteral("nfce_simples_troco"));
        grava(p, nfe, QStringLiteral("dfe\\DANFeNFCe.fr3"), fonte, pasta.filePath(QStringLiteral("danfce-nfce.png")));
    }
    return 0;
}
