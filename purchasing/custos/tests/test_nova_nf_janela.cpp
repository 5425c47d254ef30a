// "XML Sefaz" of the new-invoice dialog end to end: the program's registry and NF-e component
// against the local tax authority, the download by key, and the import into a new invoice.
#include "fiscal/nfe/document/tests/NFeFixtures.h"
#include "fiscal/nfe/testing/FakeSefaz.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "platform/ini/IniFile.h"
#include "purchasing/custos/ui/TfrmNF_Entrada_Novo.h"
#include "purchasing/custos/tests/ProgramaCustos.h"
#include "shell/ConfiguraComponentes.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

// gtest looks for PrintTo in the namespace of the argument's type, so the overload has to sit
// where QString does: the Qt macros open that namespace when Qt was built with one and expand to
// nothing otherwise. Without it a failed comparison would not show the strings as plain quoted
// text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace kiv;
using namespace kiv::purchasing::custos;
using namespace kiv::purchasing::custos::ui;
using kiv::fiscal::nfe::testing::FakeSefaz;

namespace {

// Runs one window through two attempts with the same key. The document is signed with the very
// component the program is given, so its key, signature and environment agree with what the window
// later downloads. The first click has to end in a stored invoice with items, the second in a
// refusal that leaves the table as it was.
TEST(NovaNotaSefaz, BaixaPelaChaveEImportaNaNotaNova)
{
    shell::ComponentesPrograma componentes;
    FakeSefaz sefaz;
    sefaz.configurar(*componentes.ZUDaNFe1);
    auto& nfe = *componentes.ZUDaNFe1;
    nfe.Configuracoes().WebServices().setUF(QStringLiteral("SP"));
    nfe.Configuracoes().WebServices().Ambiente = fiscal::TZUDaTipoAmbiente::taHomologacao;
    // KIV_SOURCE_DIR must be set: with an empty value the schema path would start at the root of
    // the file system.
    nfe.Configuracoes().Arquivos().setPathSchemas(qEnvironmentVariable("KIV_SOURCE_DIR")
                                                  + QStringLiteral("/resources/schemas/nfe/PL_010_V1.30/"));
    nfe.Configuracoes().Geral().Salvar = false;
    // A wait that returns at once, so pauses the component asks for through this hook cost the
    // test no time.
    nfe.Aguardar = [](int) {};

    purchasing::custos::testing::ProgramaCustos p(&componentes);
    // The update has no where clause, so it reaches whatever company rows the fixture holds. Both
    // statements must run before the window works, because the import is meant to find these
    // settings and movement codes in place.
    p.banco.sql("update empresa set confere_entrada_nf = 'NAO', atualiza_cp_entrada = 'NAO', tipo_entrada = 'SIMPLES',"
                " icms_entrada = 'SIM', ipi_entrada = 'SIM', st_entrada = 'SIM', piscofins_entrada = 'SIM';"
                "insert into movimentoestoque (codigo, descricao, estoque, informapreco, informaforn) values"
                " ('1403', 'COMPRA ST', 'SIM', 'SIM', 'SIM'), ('2102', 'COMPRA FORA', 'SIM', 'SIM', 'SIM'),"
                " ('2403', 'COMPRA FORA ST', 'SIM', 'SIM', 'SIM')");
    // The folder goes into conf.ini under the section and key that the windows' pastaDownloadNfe
    // reads, and save() must come before the click that needs it. The check for the downloaded
    // file further down looks in this same folder.
    const QString download = p.banco.dir.filePath(QStringLiteral("download"));
    platform::IniFile ini(p.banco.dir.filePath(QStringLiteral("conf.ini")));
    ini.writeString(u"NFE", u"CAMINHO_DOWNLOAD", download);
    ini.save();

    // The supplier's authorised document as the distribution service hands it out.
    nfe.NotasFiscais().Clear();
    auto& n = nfe.NotasFiscais().Add();
    fiscal::nfe::testing::NormalComSTeIPI(n.NFe);
    // Set before Assinar, since the signature covers the content and a later change would break
    // it. It also has to agree with the component's environment and with the tpAmb of 2 in the
    // protocol below.
    n.NFe.Ide.tpAmb = fiscal::TZUDaTipoAmbiente::taHomologacao;
    n.Assinar();
    // n refers to an entry of the component's list, so the key and the text are copied out before
    // Clear empties that list.
    const QString chave = n.NumID();
    QString documento = n.XMLOriginal();
    // An XML declaration may stand only at the very start of a document, and this text is about to
    // be placed inside nfeProc. indexOf finds the closing mark and the 2 added steps over its two
    // characters.
    if (documento.startsWith(QLatin1String("<?xml")))
        documento = documento.mid(documento.indexOf(QLatin1String("?>")) + 2);
    nfe.NotasFiscais().Clear();
    const QByteArray proc = ("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + documento
                             + "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>" + chave
                             + "</chNFe><dhRecbto>2026-03-15T10:31:00-03:00</dhRecbto><nProt>135260000000010</nProt>"
                               "<digVal>ZGln</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                               "</infProt></protNFe></nfeProc>")
                                .toUtf8();
    // Sets one reply for each of the two services and is called before each click. It captures by
    // reference, so chave and proc must stay alive until the last call.
    const auto responde = [&sefaz, &chave, &proc] {
        sefaz.responder(QStringLiteral("RecepcaoEvento"),
                        FakeSefaz::retEnvEvento(128, QStringLiteral("Lote de evento processado"),
                                                FakeSefaz::retEvento(chave, QStringLiteral("210210"), 1, 135,
                                                                     QStringLiteral("Evento registrado"),
                                                                     QStringLiteral("891260000000001"), 91)));
        sefaz.responder(QStringLiteral("NFeDistribuicaoDFe"),
                        FakeSefaz::retDistDFeInt(138, QStringLiteral("Documento localizado"), QStringLiteral("1"),
                                                 QStringLiteral("1"),
                                                 FakeSefaz::docZip(QStringLiteral("1"), QStringLiteral("procNFe_v4.00.xsd"), proc)));
    };

    auto* w = p.janela<TfrmNF_Entrada_Novo>("TfrmNF_Entrada_Novo");
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->edtChave->setText(chave);
    responde();
    for (int i = 0; i < 4; ++i)
        p.dialogs.answer(platform::ui::DialogButton::Ok);   // supplier and carrier registered on consent
    // The answers are queued beforehand because the questions come up inside this call, which
    // returns only once the attempt is over.
    w->btnOkClick();
    // Fatal on purpose: without an accepted dialog there is no invoice id for the queries below.
    // The message lists the texts of the dialogs shown, which tell where the import stopped.
    ASSERT_EQ(w->result(), QDialog::Accepted) << p.dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFile::exists(QDir(download).filePath(chave + QStringLiteral("-nfe.xml"))));
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("RecepcaoEvento")).last().valor(QStringLiteral("tpEvento")), QStringLiteral("210210"));
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("NFeDistribuicaoDFe")).last().valor(QStringLiteral("chNFe")), chave);
    const QString id = QString::number(w->idNfEntrada());
    // concat_ws skips nulls, so a null column shortens the string and fails the comparison just as
    // a wrong value does. The two conditions come out as t when hora_saida is filled and the
    // stored xml contains the key.
    EXPECT_EQ(p.banco.value(("select concat_ws('|', status, tipo_entrada, analise, hora_saida is not null,"
                             " position('" + chave + "' in xml) > 0) from nf_entrada where id_nf_entrada = " + id)
                                .toUtf8()
                                .constData()),
              QStringLiteral("ENTRADA|XML|NAO|t|t"));
    EXPECT_NE(p.banco.value(("select count(*) from nf_entrada_itens where id_nf_entrada = " + id).toUtf8().constData()),
              QStringLiteral("0"));

    // The same key again: downloaded again, then refused, and nothing new.
    w->setResult(QDialog::Rejected);
    w->show();
    QApplication::processEvents();
    w->edtChave->setText(chave);
    responde();
    w->btnOkClick();
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Esta nota já deu entrada"));
    // Counts the whole table, so it relies on the first import being the only source of invoices
    // in this database.
    EXPECT_EQ(p.banco.value("select count(*) from nf_entrada"), QStringLiteral("1"));
}

// "XML Local": the invoice keeps the text whose signature the import checked, not the file as it stands when
// the questions are answered (here replaced by another signed invoice while the first question is open).
TEST(NovaNotaXmlLocal, GuardaOTextoQueFoiVerificado)
{
    shell::ComponentesPrograma componentes;
    FakeSefaz sefaz;
    sefaz.configurar(*componentes.ZUDaNFe1);
    auto& nfe = *componentes.ZUDaNFe1;
    nfe.Configuracoes().WebServices().Ambiente = fiscal::TZUDaTipoAmbiente::taHomologacao;
    purchasing::custos::testing::ProgramaCustos p(&componentes);
    p.banco.sql("update empresa set confere_entrada_nf = 'NAO', atualiza_cp_entrada = 'NAO', tipo_entrada = 'SIMPLES';"
                "insert into movimentoestoque (codigo, descricao, estoque, informapreco, informaforn) values"
                " ('1403', 'COMPRA ST', 'SIM', 'SIM', 'SIM'), ('2102', 'COMPRA FORA', 'SIM', 'SIM', 'SIM'),"
                " ('2403', 'COMPRA FORA ST', 'SIM', 'SIM', 'SIM')");
    // Signs the same sample under a given number. The number is part of the access key, so 1234
    // and 4321 give two different keys. The pair is built before the second Clear because n
    // belongs to the list being emptied.
    const auto assinada = [&nfe](int numero) {
        nfe.NotasFiscais().Clear();
        auto& n = nfe.NotasFiscais().Add();
        fiscal::nfe::testing::NormalComSTeIPI(n.NFe);
        n.NFe.Ide.tpAmb = fiscal::TZUDaTipoAmbiente::taHomologacao;
        n.NFe.Ide.nNF = numero;
        n.Assinar();
        const std::pair<QString, QString> r {n.NumID(), n.XMLOriginal()};
        nfe.NotasFiscais().Clear();
        return r;
    };
    const auto [chave, texto] = assinada(1234);
    const auto [outraChave, outroTexto] = assinada(4321);
    const QString caminho = p.banco.dir.filePath(QStringLiteral("fornecedor.xml"));
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this lambda.
    // Truncate keeps the tail of a longer earlier text from remaining behind a shorter one.
    const auto grava = [&caminho](const QString& t) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(t.toUtf8());
    };
    grava(texto);
    bool trocado = false;
    // Called while a question is open. The flag limits the swap to the first question and later
    // proves that one was asked at all.
    p.dialogs.whileAsking = [&](const QString&) {
        if (!trocado)
            grava(outroTexto);
        trocado = true;
    };

    auto* w = p.janela<TfrmNF_Entrada_Novo>("TfrmNF_Entrada_Novo");
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    w->rbXml_Local->setChecked(true);
    w->edtCaminho->setText(caminho);
    for (int i = 0; i < 4; ++i)
        p.dialogs.answer(platform::ui::DialogButton::Ok);
    w->btnOkClick();
    ASSERT_EQ(w->result(), QDialog::Accepted) << p.dialogs.texts().join(QLatin1Char('\n')).toStdString();
    // If no question had come up, the file would never have been replaced and the comparison below
    // would prove nothing.
    ASSERT_TRUE(trocado);
    const QString id = QString::number(w->idNfEntrada());
    // Expected is t, f, 1234: the first key is in the stored text, the second is not. Had the file
    // been read again after the question, the first two would have come out as f and t.
    EXPECT_EQ(p.banco.value(("select concat_ws('|', position('" + chave + "' in xml) > 0, position('" + outraChave
                             + "' in xml) > 0, numero_nf) from nf_entrada where id_nf_entrada = " + id)
                                .toUtf8()
                                .constData()),
              QStringLiteral("t|f|1234"));
}

} // namespace
