/*
 * Renders boletos through a report template. Data is copied from the linked component into three
 * in-memory tables, Banco, Cedente and Titulo; preparar loads the template, fills and binds the
 * tables, sets margins and logos and builds the pages. Imprimir then sends the prepared report
 * where Filtro says: print or preview callback, PDF, HTML or JPEG, while the stream overload
 * writes PDF only. The base class's checks must run before preparar, because the filling code
 * dereferences the component without testing it.
 */
#include "TZUDaBoletoFCFR.h"

#include "TZUDaBanco.h"
#include "TZUDaBoleto.h"
#include "banks/TZUDaBancoBanestes.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/TemplateLocator.h"
#include "platform/text/Parts.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace kiv::finance::boleto {

namespace {

using platform::report::MemoryDataSource;
using platform::report::Report;
using platform::report::ReportTemplate;

// An invalid date becomes an empty variant, so the report gets no value rather than a bad date.
QVariant dataOuNulo(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
QVariant dataOuNulo(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); }
QVariant decimal(const Currency& v) { return QVariant::fromValue(v); }

// Column names for rows added by position in preencherDados: a name inserted, removed or moved
// here needs the same change in the matching addRow call, or values land under the wrong column.
const QStringList kCamposBanco{QStringLiteral("Numero"), QStringLiteral("Digito"), QStringLiteral("Nome"),
                               QStringLiteral("DirLogo"), QStringLiteral("OrientacoesBanco"), QStringLiteral("CIP")};

const QStringList kCamposCedente{
    QStringLiteral("Nome"), QStringLiteral("CodigoCedente"), QStringLiteral("CodigoTransmissao"), QStringLiteral("Agencia"),
    QStringLiteral("AgenciaDigito"), QStringLiteral("Conta"), QStringLiteral("ContaDigito"), QStringLiteral("Modalidade"),
    QStringLiteral("Convenio"), QStringLiteral("ResponEmissao"), QStringLiteral("CNPJCPF"), QStringLiteral("TipoInscricao"),
    QStringLiteral("Logradouro"), QStringLiteral("NumeroRes"), QStringLiteral("Complemento"), QStringLiteral("Bairro"),
    QStringLiteral("Cidade"), QStringLiteral("UF"), QStringLiteral("CEP"), QStringLiteral("Telefone"),
    QStringLiteral("Endereco")};

// The payer's columns run Complemento then Numero, the guarantor's Numero then Complemento; the
// row built in preencherDados follows both orders.
const QStringList kCamposTitulo{
    QStringLiteral("NossoNum"), QStringLiteral("CodCedente"), QStringLiteral("CodBarras"), QStringLiteral("LinhaDigitavel"),
    QStringLiteral("TipoDoc"), QStringLiteral("Vencimento"), QStringLiteral("DataDocumento"), QStringLiteral("NumeroDocumento"),
    QStringLiteral("TotalParcelas"), QStringLiteral("Parcela"), QStringLiteral("EspecieDoc"), QStringLiteral("EspecieMod"),
    QStringLiteral("UsoBanco"), QStringLiteral("Aceite"), QStringLiteral("DataProcessamento"), QStringLiteral("NossoNumero"),
    QStringLiteral("Carteira"), QStringLiteral("ValorDocumento"), QStringLiteral("LocalPagamento"),
    QStringLiteral("ValorMoraJuros"), QStringLiteral("ValorDesconto"), QStringLiteral("ValorAbatimento"),
    QStringLiteral("DataMoraJuros"), QStringLiteral("DataDesconto"), QStringLiteral("DataAbatimento"),
    QStringLiteral("DataProtesto"), QStringLiteral("PercentualMulta"), QStringLiteral("Mensagem"),
    QStringLiteral("OcorrenciaOriginal"), QStringLiteral("Instrucao1"), QStringLiteral("Instrucao2"),
    QStringLiteral("Instrucao3"), QStringLiteral("TextoLivre"), QStringLiteral("Asbace"), QStringLiteral("EMV"),
    QStringLiteral("ArquivoLogoEmp"), QStringLiteral("Sacado_NomeSacado"), QStringLiteral("Sacado_CNPJCPF"),
    QStringLiteral("Sacado_Logradouro"), QStringLiteral("Sacado_Complemento"), QStringLiteral("Sacado_Numero"),
    QStringLiteral("Sacado_Bairro"), QStringLiteral("Sacado_Cidade"), QStringLiteral("Sacado_UF"),
    QStringLiteral("Sacado_CEP"), QStringLiteral("Sacado_Fone"), QStringLiteral("Sacado_Avalista"),
    QStringLiteral("Sacado_Avalista_Nome"), QStringLiteral("Sacado_Avalista_CNPJCPF"),
    QStringLiteral("Sacado_Avalista_Logradouro"), QStringLiteral("Sacado_Avalista_Numero"),
    QStringLiteral("Sacado_Avalista_Complemento"), QStringLiteral("Sacado_Avalista_Bairro"),
    QStringLiteral("Sacado_Avalista_Cidade"), QStringLiteral("Sacado_Avalista_UF"), QStringLiteral("Sacado_Avalista_CEP"),
    QStringLiteral("Sacado_Endereco")};

// Text cut to the dataset field's size.
QString ate(const QString& s, int n) { return s.left(n); }

// The beneficiary's address on one line, with only the parts it has.
QString enderecoCedente(const TZUDaCedente& c)
{
    using platform::joinFilled;
    // Nested joins keep the separators apart: "Rua A", "10" and "Sala 2" give "Rua A, 10 Sala 2",
    // and without a number the comma goes too.
    const QString rua = joinFilled({joinFilled({c.Logradouro, c.NumeroRes}, QStringLiteral(", ")), c.Complemento},
                                   QStringLiteral(" "));
    const QString cidade = joinFilled({c.Cidade, c.UF}, QStringLiteral("/"));
    // The label is added only to a filled postal code; otherwise "CEP: " alone would count as a
    // filled part and be printed.
    const QString cep = c.CEP.trimmed().isEmpty() ? QString() : QStringLiteral("CEP: ") + c.CEP.trimmed();
    return joinFilled({rua, c.Bairro, cidade, cep}, QStringLiteral(" - "));
}

// The payer's address on one line in the slip's order, with only the parts it has (no ", - - -" for a payer without one).
QString enderecoSacado(const TZUDaSacado& s)
{
    using platform::joinFilled;
    const QString rua = joinFilled({joinFilled({s.Logradouro, s.Numero}, QStringLiteral(", ")), s.Complemento},
                                   QStringLiteral(" "));
    // Here the postal code precedes the city and carries no label, unlike in the beneficiary's
    // line.
    return joinFilled({rua, s.Bairro, s.CEP, joinFilled({s.Cidade, s.UF}, QStringLiteral("/"))}, QStringLiteral(" - "));
}

} // namespace

TZUDaBoletoFCFR::TZUDaBoletoFCFR()
    : PastaModelos(PastaPrograma), m_banco(kCamposBanco), m_cedente(kCamposCedente), m_titulo(kCamposTitulo)
{
}

TZUDaBoletoFCFR::~TZUDaBoletoFCFR() = default;

// Returns true for a template read from a file and false for one given as text in FastReportFile
// itself; preparar uses the answer to decide whether it may keep the report.
bool TZUDaBoletoFCFR::CarregaFastReportFile()
{
    const QString arquivo = FastReportFile.trimmed();
    if (arquivo.isEmpty())
        throw EZUDaBoletoFCFR(QStringLiteral("Caminho ou o arquivo de impressão do boleto não assinalado."));
    // Anything containing ".fr3", in upper or lower case, is taken as a path. An absolute path
    // must exist as given, while a relative one is looked up from PastaModelos.
    if (arquivo.toUpper().contains(QLatin1String(".FR3"))) {
        const QString caminho = QDir::isAbsolutePath(arquivo) ? (QFileInfo::exists(arquivo) ? arquivo : QString())
                                                              : platform::report::TemplateLocator(PastaModelos).find(arquivo);
        if (caminho.isEmpty())
            throw EZUDaBoletoFCFR(QStringLiteral("Caminho do arquivo de impressão do boleto \"%1\" inválido.").arg(arquivo));
        // The new report replaces the old one only once loading has succeeded, so an exception
        // here leaves m_report as it was.
        m_report = std::make_unique<Report>(ReportTemplate::load(caminho));
        return true;
    }
    m_report = std::make_unique<Report>(ReportTemplate::parse(FastReportFile));
    return false;
}

void TZUDaBoletoFCFR::preencherDados()
{
    TZUDaBoleto& b = *ZUDaBoleto();
    TZUDaBanco& banco = b.Banco();
    TZUDaBancoClass& layout = banco.BancoClass();
    const TZUDaCedente& c = b.Cedente();
    // The tables are members and outlast a print, so rows from the previous run must go first.
    m_banco.clear();
    m_cedente.clear();
    m_titulo.clear();

    // Values follow the order of kCamposBanco. Bank 1 is written "001", and a check digit of 10 or
    // more, which wouldn't fit in one character, becomes "X".
    m_banco.addRow({QString::number(banco.Numero()).rightJustified(3, QLatin1Char('0')),
                    banco.Digito() > 9 ? QStringLiteral("X") : QString::number(banco.Digito()), ate(banco.Nome(), 100),
                    ate(DirLogo(), 254), ate(banco.OrientacoesBanco().join(QStringLiteral("\r\n")), 254), ate(banco.CIP, 3)});

    const int total = b.ListadeBoletos().Count();
    // The layout builds the beneficiary code from a title, and this table has a single row, so the
    // first title supplies it even when another one is selected for printing.
    const QString codigoCedente = total > 0 ? layout.MontarCampoCodigoCedente(b.ListadeBoletos().Objects(0)) : QString();
    m_cedente.addRow({ate(c.Nome, 100), ate(codigoCedente, 20), ate(c.CodigoTransmissao, 20), ate(c.Agencia(), 5),
                      ate(c.AgenciaDigito, 2), ate(c.Conta(), 20), ate(c.ContaDigito, 2), ate(c.Modalidade, 20),
                      ate(c.Convenio, 20), int(c.ResponEmissao), ate(c.CNPJCPF(), 18), int(c.TipoInscricao),
                      ate(c.Logradouro, 100), ate(c.NumeroRes, 10), ate(c.Complemento, 100), ate(c.Bairro, 100),
                      ate(c.Cidade, 100), ate(c.UF, 2), ate(c.CEP, 9), ate(c.Telefone, 15), enderecoCedente(c)});

    const QString tipoDoc = c.TipoInscricao == TZUDaPessoa::pFisica    ? QStringLiteral("CPF: ")
                            : c.TipoInscricao == TZUDaPessoa::pJuridica ? QStringLiteral("CNPJ: ")
                                                                       : QStringLiteral("DOC.: ");
    for (int i = 0; i < total; ++i) {
        // A negative index keeps every title; index 2 keeps only the third. An index past the end
        // matches none and leaves the title table empty.
        if (IndiceImprimirIndividual >= 0 && i != IndiceImprimirIndividual)
            continue;
        TZUDaTitulo& t = b.ListadeBoletos().Objects(i);
        // The standard messages are added to this copy, not to the list stored in the title.
        QStringList mensagem = t.Mensagem;
        b.AdicionarMensagensPadroes(t, mensagem);
        const QString codBarras = layout.MontarCodigoBarras(t);
        const auto* banestes = dynamic_cast<const TZUDaBancoBanestes*>(&layout);
        const QString linha = layout.MontarLinhaDigitavel(codBarras, t);
        const TZUDaSacado& s = t.Sacado;
        const TZUDaSacadoAvalista& a = s.SacadoAvalista;
        // Values go by position, in the order of kCamposTitulo. Text over its limit is cut
        // silently: a 25-character NumeroDocumento keeps its first 20.
        m_titulo.addRow({ate(layout.MontarCampoNossoNumero(t), 100), ate(layout.MontarCampoCodigoCedente(t), 100),
                         ate(codBarras, 100), ate(linha, 100), tipoDoc, dataOuNulo(t.Vencimento()),
                         dataOuNulo(t.DataDocumento), ate(t.NumeroDocumento, 20), t.TotalParcelas(), t.Parcela(),
                         ate(t.EspecieDoc, 10), ate(t.EspecieMod, 10), ate(t.UsoBanco, 4),
                         ate(layout.DefineAceiteSimNao(t), 3), dataOuNulo(t.DataProcessamento), ate(t.NossoNumero, 20),
                         ate(layout.MontarCampoCarteira(t), 20), decimal(t.ValorDocumento()), ate(t.LocalPagamento, 100),
                         decimal(t.ValorMoraJuros), decimal(t.ValorDesconto),
                         decimal(t.ValorAbatimento), dataOuNulo(t.DataMoraJuros), dataOuNulo(t.DataDesconto),
                         dataOuNulo(t.DataAbatimento), dataOuNulo(t.DataProtesto()), decimal(t.PercentualMulta),
                         ate(mensagem.join(QStringLiteral("\r\n")), 600), int(t.OcorrenciaOriginal.Tipo),
                         ate(t.Instrucao1, 300), ate(t.Instrucao2, 300), ate(t.Instrucao3, 300), ate(t.TextoLivre, 2000),
                         // Only Banestes (021) prints an ASBACE key.
                         banestes ? banestes->CalcularCampoASBACE(t) : QString(), ate(t.GetQrCode().emv, 500), ate(t.ArquivoLogoEmp, 300), ate(s.NomeSacado, 100),
                         ate(s.CNPJCPF, 18), ate(s.Logradouro, 100), ate(s.Complemento, 100), ate(s.Numero, 10),
                         ate(s.Bairro, 100), ate(s.Cidade, 100), ate(s.UF, 2), ate(s.CEP, 9), ate(s.Fone, 100),
                         ate(s.Avalista(), 100), ate(a.NomeAvalista, 100), ate(a.CNPJCPF, 18), ate(a.Logradouro, 100),
                         ate(a.Numero, 10), ate(a.Complemento, 100), ate(a.Bairro, 100), ate(a.Cidade, 100), ate(a.UF, 2),
                         ate(a.CEP, 9), enderecoSacado(s)});
    }
}

// Shared by printing, exporting and PreparedReport. In ModoThread a template loaded from a file is
// kept, so a later change to FastReportFile isn't picked up; template text is parsed again each
// time because m_doArquivo is false for it.
void TZUDaBoletoFCFR::preparar()
{
    // Unattended, a template read from a file is read once; otherwise at every print.
    if (!ModoThread || !m_report || !m_doArquivo)
        m_doArquivo = CarregaFastReportFile();
    Report& r = *m_report;
    preencherDados();
    r.setDataSource(QStringLiteral("Banco"), &m_banco);
    r.setDataSource(QStringLiteral("Cedente"), &m_cedente);
    r.setDataSource(QStringLiteral("Titulo"), &m_titulo);
    r.setMargins(QMarginsF(MargemEsquerda, MargemSuperior, MargemDireita, MargemInferior));
    QImage logo;
    CarregaLogo(logo, ZUDaBoleto()->Banco().Numero());
    for (const char* nome : {"Logo_1", "Logo_2", "Logo_3"})
        if (r.hasObject(QLatin1String(nome)))
            r.setPicture(QLatin1String(nome), logo);
    // The PIX code of a hybrid boleto shows only with its text.
    if (r.hasObject(QStringLiteral("ImgEmvQrcode")))
        r.onBeforePrint(QStringLiteral("ImgEmvQrcode"), [](platform::report::PrintedObject& o) {
            o.visible = !o.text.trimmed().isEmpty();
        });
    // This must come last: data, margins, pictures and the print handler all have to be in place
    // when the pages are built.
    r.prepare();
}

Report& TZUDaBoletoFCFR::PreparedReport()
{
    // The mandatory-data check is skipped without a component, so that the base check below
    // reports the missing link.
    if (ZUDaBoleto())
        ZUDaBoleto()->ChecarDadosObrigatorios();
    // The qualified call runs only the base checks; an unqualified one would reach the override
    // and print or export.
    TZUDaBoletoFCClass::Imprimir();
    preparar();
    // The reference holds until the next preparation, which may replace the report.
    return *m_report;
}

// Writes the report that preparar has already built; a null destino means the file named by
// NomeArquivo().
void TZUDaBoletoFCFR::exportarPdf(QIODevice* destino)
{
    platform::report::PdfOptions o;
    o.author = SoftwareHouse;
    o.creator = SoftwareHouse;
    o.title = QStringLiteral("Boleto");
    o.subject = QStringLiteral("Boleto");
    o.keywords = QStringLiteral("Boleto");
    o.background = IncorporarBackgroundPdf;
    o.embedFonts = IncorporarFontesPdf;
    // The owner password is a random one of the export's own, never the user's.
    o.userPassword = PdfSenha;
    if (destino)
        platform::report::exportPdf(*m_report, *destino, o);
    else
        platform::report::exportPdf(*m_report, NomeArquivo(), o);
}

void TZUDaBoletoFCFR::Imprimir()
{
    TZUDaBoletoFCClass::Imprimir();
    preparar();
    Report& r = *m_report;
    switch (Filtro) {
    case TZUDaBoletoFCFiltro::fiPDF: exportarPdf(nullptr); break;
    case TZUDaBoletoFCFiltro::fiNenhum:
        // ModoThread wins over MostrarPreview and also suppresses the setup dialog, so an
        // unattended run goes straight to the print callback. A callback that isn't assigned is an
        // error.
        if (!MostrarPreview || ModoThread) {
            if (!ImprimirRelatorio)
                throw EZUDaBoleto(QStringLiteral("Impressão de boletos não configurada"));
            ImprimirRelatorio(r, Impressora, NumCopias(), MostrarSetup && !ModoThread);
        } else {
            if (!Previsualizar)
                throw EZUDaBoleto(QStringLiteral("Visualização de boletos não configurada"));
            Previsualizar(r, TituloPreview);
        }
        break;
    case TZUDaBoletoFCFiltro::fiHTML: {
        // The pages as pictures inside one page of HTML.
        QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Boleto</title></head><body>\n");
        // Each picture is embedded as base64, so the HTML needs no companion files. The page
        // number in the text starts at 1 although p starts at 0.
        for (int p = 0; p < r.pageCount(); ++p) {
            QBuffer png;
            png.open(QIODevice::WriteOnly);
            platform::report::renderImage(r, p, 110).save(&png, "PNG");
            html += QStringLiteral("<p><img alt=\"Página %1\" src=\"data:image/png;base64,%2\"></p>\n")
                        .arg(p + 1)
                        .arg(QString::fromLatin1(png.data().toBase64()));
        }
        html += QStringLiteral("</body></html>\n");
        QSaveFile f(NomeArquivo());
        // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
        // write leaves an earlier file intact.
        if (!f.open(QIODevice::WriteOnly) || f.write(html.toUtf8()) < 0 || !f.commit())
            throw EZUDaBoleto(QStringLiteral("Não foi possível gravar \"%1\"").arg(NomeArquivo()));
        break;
    }
    case TZUDaBoletoFCFiltro::fiJPG: {
        // One file a page, in grey, at 160 dpi: the first under the output name, the others numbered.
        const QString nome = NomeArquivo();
        // Three pages under "jan.jpg" become "jan.jpg", "jan_2.jpg" and "jan_3.jpg"; without
        // removing the extension the second would be "jan.jpg_2.jpg".
        const QString base = nome.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ? nome.left(nome.size() - 4) : nome;
        for (int p = 0; p < r.pageCount(); ++p) {
            const QString arquivo = p == 0 ? nome : QStringLiteral("%1_%2.jpg").arg(base).arg(p + 1);
            const QImage img = platform::report::renderImage(r, p, 160).convertToFormat(QImage::Format_Grayscale8);
            // The format is given explicitly, so the name's extension doesn't decide it. Pages
            // already written stay on disk when a later one fails.
            if (!img.save(arquivo, "JPG", 100))
                throw EZUDaBoleto(QStringLiteral("Não foi possível gravar \"%1\"").arg(arquivo));
        }
        break;
    }
    }
}

void TZUDaBoletoFCFR::Imprimir(QIODevice* AStream)
{
    TZUDaBoletoFCClass::Imprimir(AStream);
    // Filtro reads fiPDF while the report is prepared and written, and the caller's value returns
    // on success and on failure alike.
    const TZUDaBoletoFCFiltro filtro = Filtro;
    Filtro = TZUDaBoletoFCFiltro::fiPDF;
    try {
        preparar();
        exportarPdf(AStream);
    } catch (...) {
        Filtro = filtro;
        throw;
    }
    Filtro = filtro;
}

} // namespace kiv::finance::boleto
