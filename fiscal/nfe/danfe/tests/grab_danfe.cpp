// Pictures of a DANFE and a DANFCe printed from the fixture documents, for the documentation:
// fiscal_nfe_danfe_screens <source folder> <folder>
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "fiscal/nfe/document/TNFeXmlReader.h"
#include "fiscal/nfe/webservices/TNFeWebServices.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "platform/report/ReportExport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;

namespace {

// Reads one NF-e fixture from the source tree. The reader is given the address of the local
// document and fills it during LerXml, so the document is complete before it is returned by value.
TNFe le(const QString& fonte, const QString& fixture)
{
    QFile f(fonte + QStringLiteral("/fiscal/nfe/document/tests/data/") + fixture + QStringLiteral(".xml"));
    // qFatal ends the process, so a wrong source folder stops the run here, before the picture
    // that needs this fixture is written.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("sem %s", qPrintable(fixture));
    TNFe nfe;
    TNFeXmlReader r(&nfe);
    r.Arquivo = QString::fromUtf8(f.readAll());
    r.LerXml();
    return nfe;
}

// A template because the two printer classes are used through the same accessors. PastaModelos()
// and FastFile() return references, and both must be set before PrepareReport, which loads the
// template and leaves the pages in the engine for exportPng: page index 0, at 110 dpi.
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
    // Qt chooses its platform plugin while QGuiApplication is constructed, so this must come
    // first. With offscreen the pictures can be made on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // argc counts the program name too, so two arguments make 3.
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
    {
        // A correction letter of the DANFE's document, and a voided range.
        TZUDaNFe componente;
        componente.NotasFiscais().Add().NFe = le(fonte, QStringLiteral("nfe_normal_st_ipi"));
        // The 44-digit key is state 35, year and month 2603, the 14-digit CNPJ, model 55, series
        // 001, number 000001234, emission type 1, an eight-digit code and check digit 5.
        const QString chave = QStringLiteral("35260311222333000181550010000012341123456785");
        auto& ev = componente.EventoNFe().New();
        ev.InfEvento.chNFe = chave;
        // The event identifier is ID, the event type 110110, the key and the sequence in two
        // digits, so it has to change together with nSeqEvento below.
        ev.InfEvento.id = QStringLiteral("ID110110") + chave + QStringLiteral("01");
        ev.InfEvento.tpEvento = TZUDaTipoEvento::teCCe;
        ev.InfEvento.nSeqEvento = 1;
        ev.InfEvento.versaoEvento = QStringLiteral("1.00");
        ev.InfEvento.tpAmb = TZUDaTipoAmbiente::taProducao;
        ev.InfEvento.dhEvento = QDateTime(QDate(2026, 3, 16), QTime(9, 15));
        ev.InfEvento.detEvento.xCorrecao = QStringLiteral("O PESO BRUTO DO VOLUME E 4,200 KG");
        ev.InfEvento.detEvento.setxCondUso({});
        ev.RetInfEvento.cStat = 135;
        ev.RetInfEvento.xMotivo = QStringLiteral("Evento registrado e vinculado a NF-e");
        ev.RetInfEvento.nProt = QStringLiteral("135260000123456");
        ev.RetInfEvento.dhRegEvento = QDateTime(QDate(2026, 3, 16), QTime(9, 15, 7));
        auto& inut = componente.WebServices().Inutilizacao;
        // The voiding identifier repeats the fields set below: state 35, year 26, the CNPJ, model
        // 55, series 001, then 000000010 and 000000020 for the range 10 to 20.
        inut.ID = QStringLiteral("ID35261122233300018155001000000010000000020");
        inut.CNPJ = QStringLiteral("11222333000181");
        inut.Modelo = 55;
        inut.Serie = 1;
        inut.Ano = 26;
        inut.NumeroInicial = 10;
        inut.NumeroFinal = 20;
        inut.setJustificativa(QStringLiteral("NUMERACAO PULADA POR FALHA NO SISTEMA"));
        inut.Protocolo = QStringLiteral("135260000000777");
        inut.cStat = 102;
        inut.xMotivo = QStringLiteral("Inutilizacao de numero homologado");
        inut.cUF = 35;
        inut.TpAmb = TZUDaTipoAmbiente::taProducao;
        inut.dhRecbto = QDateTime(QDate(2026, 3, 16), QTime(10, 0));
        TZUDaNFeDANFEFR p;
        p.Sistema = QStringLiteral("KIV");
        p.PastaModelos() = fonte + QStringLiteral("/resources");
        p.FastFileEvento() = QStringLiteral("dfe/DANFeEvento.fr3");
        p.FastFileInutilizacao() = QStringLiteral("dfe/DANFeInutilizacao.fr3");
        p.SetZUDaNFe(&componente);
        p.Engine().PrepareReportEvento(nullptr);
        // The picture has to be written before the next preparation, because UltimoPreparado()
        // gives the pages of the latest one and the voiding report then takes their place.
        kiv::platform::report::exportPng(p.Engine().UltimoPreparado(), 0, pasta.filePath(QStringLiteral("danfe-evento.png")), 90);
        p.Engine().PrepareReportInutilizacao();
        kiv::platform::report::exportPng(p.Engine().UltimoPreparado(), 0,
                                         pasta.filePath(QStringLiteral("danfe-inutilizacao.png")), 90);
    }
    return 0;
}
