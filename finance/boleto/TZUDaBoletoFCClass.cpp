/*
 * Holds what the boleto printers share: the two-way link to the component, the logo lookup, the
 * output name and the export calls. An export sets the filter, turns preview and setup off and
 * calls the virtual Imprimir, which here only checks that there is something to print, so the
 * pages must come from an override. The settings an export touches are put back afterwards. The
 * stored output name serves the file exports; the stream ones don't use it.
 */
#include "TZUDaBoletoFCClass.h"

#include "EZUDaBoleto.h"
#include "TZUDaBoleto.h"
#include "platform/text/Digits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kiv::finance::boleto {

namespace {

// Only the last suffix is replaced: "jan.v2.pdf" with ".html" gives "jan.v2.html", while "boleto",
// having no dot, just gains the extension. An empty extension strips the suffix.
QString comExtensao(const QString& nome, const char* extensao)
{
    const QFileInfo f(nome);
    const QString base = f.completeSuffix().isEmpty() ? nome : nome.left(nome.size() - f.suffix().size() - 1);
    return base + QLatin1String(extensao);
}

} // namespace

TZUDaBoletoFCClass::TZUDaBoletoFCClass() : PastaPrograma(QCoreApplication::applicationDirPath()) {}

TZUDaBoletoFCClass::~TZUDaBoletoFCClass()
{
    // The component may have been given another printer since, and that link must stay as it is.
    if (m_boleto && m_boleto->ZUDaBoletoFC() == this)
        m_boleto->setZUDaBoletoFC(nullptr);
}

void TZUDaBoletoFCClass::setZUDaBoleto(TZUDaBoleto* boleto)
{
    if (boleto == m_boleto)
        return;
    TZUDaBoleto* anterior = m_boleto;
    // The new pointer is stored before either component is told, so a call back into this setter
    // with the same pointer returns at the first test instead of recursing.
    m_boleto = boleto;
    if (anterior && anterior->ZUDaBoletoFC() == this)
        anterior->setZUDaBoletoFC(nullptr);
    if (m_boleto && m_boleto->ZUDaBoletoFC() != this)
        m_boleto->setZUDaBoletoFC(this);
}

QString TZUDaBoletoFCClass::DirLogo()
{
    // Built on first read and then kept, so a later change of PastaPrograma doesn't move a default
    // already in use.
    if (m_dirLogo.isEmpty())
        m_dirLogo = QDir(PastaPrograma).filePath(QStringLiteral("Logos"));
    return m_dirLogo;
}

void TZUDaBoletoFCClass::setDirLogo(const QString& v)
{
    QString d = v.trimmed();
    while (d.endsWith(QLatin1Char('/')) || d.endsWith(QLatin1Char('\\')))
        d.chop(1);
    m_dirLogo = d;
}

QString TZUDaBoletoFCClass::ArquivoLogo()
{
    // Without a component the number is 0 and the name "000"; bank 1 gives "001". The .bmp path is
    // returned unchecked, so callers must test that the file exists.
    const int numero = m_boleto ? m_boleto->Banco().Numero() : 0;
    const QString base = QDir(DirLogo()).filePath(QString::number(numero).rightJustified(3, QLatin1Char('0')));
    const QString png = base + QStringLiteral(".png");
    return QFileInfo::exists(png) ? png : base + QStringLiteral(".bmp");
}

void TZUDaBoletoFCClass::CarregaLogo(QImage& PictureLogo, int NumeroBanco)
{
    // The callback replaces the file lookup altogether. NumeroBanco reaches only the callback; the
    // file is chosen by the linked component's bank, and the image is left untouched when that
    // file doesn't exist.
    if (OnObterLogo) {
        OnObterLogo(PictureLogo, NumeroBanco);
        return;
    }
    const QString arquivo = ArquivoLogo();
    if (QFileInfo::exists(arquivo))
        PictureLogo.load(arquivo);
}

QString TZUDaBoletoFCClass::NomeArquivo()
{
    // The full path is cached until setNomeArquivo clears it. A bare "jan.pdf" lands in
    // PastaPrograma, and "out/", a folder without a file name, becomes "out/boleto".
    if (m_caminhoCompleto.isEmpty()) {
        const QFileInfo f(m_nomeArquivo);
        const QString pasta = m_nomeArquivo.contains(QLatin1Char('/')) || m_nomeArquivo.contains(QLatin1Char('\\'))
                                  ? f.path()
                                  : PastaPrograma;
        const QString arquivo = f.fileName().isEmpty() ? QStringLiteral("boleto") : f.fileName();
        m_caminhoCompleto = QDir(pasta).filePath(arquivo).trimmed();
    }
    return m_caminhoCompleto;
}

void TZUDaBoletoFCClass::setNomeArquivo(const QString& v)
{
    m_nomeArquivo = v.trimmed();
    m_caminhoCompleto.clear();
}

QString TZUDaBoletoFCClass::NomeArquivoPdfIndividual(const QString& nome, int indice) const
{
    QString digitos;
    // An index outside the list leaves the digits empty, so "jan.pdf" becomes "jan_.pdf"; with
    // document number "12/3" it becomes "jan_123.pdf".
    if (m_boleto && indice >= 0 && indice < m_boleto->ListadeBoletos().Count())
        digitos = platform::digitsOf(m_boleto->ListadeBoletos().Objects(indice).NumeroDocumento);
    if (nome.isEmpty())
        return QDir(PastaPrograma).filePath(digitos + QStringLiteral(".pdf"));
    return comExtensao(nome, "") + QLatin1Char('_') + digitos + QStringLiteral(".pdf");
}

void TZUDaBoletoFCClass::Imprimir()
{
    if (!m_boleto)
        throw EZUDaBoleto(QStringLiteral("Componente não está associado a ZUDaBoleto"));
    if (m_boleto->ListadeBoletos().Count() == 0)
        throw EZUDaBoleto(QStringLiteral("Lista de Boletos está vazia"));
}

void TZUDaBoletoFCClass::Imprimir(QIODevice* AStream)
{
    if (!m_boleto)
        throw EZUDaBoleto(QStringLiteral("Componente não está associado a ZUDaBoleto"));
    if (!AStream)
        throw EZUDaBoleto(QStringLiteral("Stream não pode ser nulo"));
    if (m_boleto->ListadeBoletos().Count() == 0)
        throw EZUDaBoleto(QStringLiteral("Lista de Boletos está vazia"));
}

QString TZUDaBoletoFCClass::GerarPDF()
{
    if (NomeArquivo().isEmpty())
        throw EZUDaBoleto(QStringLiteral("NomeArquivo não especificado"));
    if (!m_boleto)
        throw EZUDaBoleto(QStringLiteral("Componente não está associado a ZUDaBoleto"));
    // The destructor puts the settings back on every way out, including an exception from
    // Imprimir.
    struct Restaurar {
        TZUDaBoletoFCClass& p;
        TZUDaBoletoFCFiltro filtro;
        bool preview, setup;
        QString impressora;
        ~Restaurar()
        {
            p.Filtro = filtro;
            p.MostrarPreview = preview;
            p.MostrarSetup = setup;
            p.PrinterName = impressora;
        }
    } restaurar{*this, Filtro, MostrarPreview, MostrarSetup, PrinterName};
    const QString lembrado = NomeArquivo();
    Filtro = TZUDaBoletoFCFiltro::fiPDF;
    MostrarPreview = false;
    MostrarSetup = false;
    PrinterName.clear();
    const bool individual = IndiceImprimirIndividual >= 0 && CalcularNomeArquivoPDFIndividual;
    if (m_boleto->ListadeBoletos().Count() == 0)
        throw EZUDaBoleto(QStringLiteral("Lista de Boletos está vazia"));
    // A per-title name is temporary: lembrado goes back afterwards, or the next title would build
    // on "jan_123.pdf" and get "jan_123_456.pdf". Otherwise the name with its .pdf extension stays
    // stored.
    setNomeArquivo(individual ? NomeArquivoPdfIndividual(lembrado, IndiceImprimirIndividual) : comExtensao(lembrado, ".pdf"));
    QString resultado;
    try {
        Imprimir();
        // Read before the remembered name is restored, since the caller needs the path used for
        // this export.
        resultado = NomeArquivo();
    } catch (...) {
        if (individual)
            setNomeArquivo(lembrado);
        throw;
    }
    if (individual)
        setNomeArquivo(lembrado);
    return resultado;
}

QString TZUDaBoletoFCClass::GerarPDF(int AIndex)
{
    const int anterior = IndiceImprimirIndividual;
    // GerarPDF() reads the index from this member, so it is set for one call and put back on both
    // paths; a negative index selects all titles.
    IndiceImprimirIndividual = AIndex;
    try {
        const QString nome = GerarPDF();
        IndiceImprimirIndividual = anterior;
        return nome;
    } catch (...) {
        IndiceImprimirIndividual = anterior;
        throw;
    }
}

void TZUDaBoletoFCClass::GerarPDF(QIODevice& AStream)
{
    if (!m_boleto)
        throw EZUDaBoleto(QStringLiteral("Componente não está associado a ZUDaBoleto"));
    struct Restaurar {
        TZUDaBoletoFCClass& p;
        TZUDaBoletoFCFiltro filtro;
        bool preview, setup;
        ~Restaurar()
        {
            p.Filtro = filtro;
            p.MostrarPreview = preview;
            p.MostrarSetup = setup;
        }
    } restaurar{*this, Filtro, MostrarPreview, MostrarSetup};
    Filtro = TZUDaBoletoFCFiltro::fiPDF;
    MostrarPreview = false;
    MostrarSetup = false;
    Imprimir(&AStream);
}

void TZUDaBoletoFCClass::GerarPDF(int AIndex, QIODevice& AStream)
{
    const int anterior = IndiceImprimirIndividual;
    IndiceImprimirIndividual = AIndex;
    try {
        GerarPDF(AStream);
    } catch (...) {
        IndiceImprimirIndividual = anterior;
        throw;
    }
    IndiceImprimirIndividual = anterior;
}

void TZUDaBoletoFCClass::exportar(TZUDaBoletoFCFiltro filtro, const char* extensao)
{
    if (NomeArquivo().isEmpty())
        throw EZUDaBoleto(QStringLiteral("NomeArquivo não especificado"));
    // This name change outlives the export: only the four settings held by the guard below are
    // restored.
    setNomeArquivo(comExtensao(NomeArquivo(), extensao));
    struct Restaurar {
        TZUDaBoletoFCClass& p;
        TZUDaBoletoFCFiltro filtro;
        bool preview, setup;
        QString impressora;
        ~Restaurar()
        {
            p.Filtro = filtro;
            p.MostrarPreview = preview;
            p.MostrarSetup = setup;
            p.PrinterName = impressora;
        }
    } restaurar{*this, Filtro, MostrarPreview, MostrarSetup, PrinterName};
    Filtro = filtro;
    MostrarPreview = false;
    MostrarSetup = false;
    PrinterName.clear();
    Imprimir();
}

void TZUDaBoletoFCClass::GerarHTML() { exportar(TZUDaBoletoFCFiltro::fiHTML, ".html"); }

void TZUDaBoletoFCClass::GerarJPG() { exportar(TZUDaBoletoFCFiltro::fiJPG, ".jpg"); }

} // namespace kiv::finance::boleto
