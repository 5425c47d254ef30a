#pragma once

// The base of the boleto printers: print settings, output file naming, the bank logo and the
// print and export operations over the linked boleto component. The rendering is a subclass's.

#include "BoletoEnums.h"

#include <QImage>
#include <QIODevice>
#include <QString>

#include <functional>

namespace kiv::finance::boleto {

class TZUDaBoleto;

class TZUDaBoletoFCClass {
public:
    TZUDaBoletoFCClass();
    virtual ~TZUDaBoletoFCClass();
    TZUDaBoletoFCClass(const TZUDaBoletoFCClass&) = delete;
    TZUDaBoletoFCClass& operator=(const TZUDaBoletoFCClass&) = delete;

    // Links both ways: the component's printer becomes this one.
    [[nodiscard]] TZUDaBoleto* ZUDaBoleto() const { return m_boleto; }
    void setZUDaBoleto(TZUDaBoleto* boleto);

    // Supplies the bank's logo instead of the logo file.
    std::function<void(QImage& PictureLogo, int NumeroBanco)> OnObterLogo;
    TZUDaBolLayOut LayOut = TZUDaBolLayOut::lPadrao;
    bool MostrarPreview = true;
    bool MostrarSetup = true;
    bool MostrarProgresso = true;
    [[nodiscard]] int NumCopias() const { return m_numCopias; }
    void setNumCopias(int v) { m_numCopias = v < 0 ? 0 : v; }
    TZUDaBoletoFCFiltro Filtro = TZUDaBoletoFCFiltro::fiNenhum;
    QString SoftwareHouse;
    QString PrinterName;
    bool CalcularNomeArquivoPDFIndividual = true;
    QString PdfSenha;
    bool AlterarEscalaPadrao = false;
    int NovaEscala = 96;
    QString TituloPreview;
    double MargemInferior = 0, MargemSuperior = 0, MargemEsquerda = 0, MargemDireita = 0;
    // The one title to print; -1 prints them all.
    int IndiceImprimirIndividual = -1;
    // The program's own folder, under which the logos and default output names go.
    QString PastaPrograma;

    // Trimmed, without trailing separators; empty reads as the program folder's "Logos".
    [[nodiscard]] QString DirLogo();
    void setDirLogo(const QString& v);
    // The selected bank's logo: NNN.png when it exists, else NNN.bmp.
    [[nodiscard]] QString ArquivoLogo();
    // The event's logo, or the logo file's when there is no event.
    void CarregaLogo(QImage& PictureLogo, int NumeroBanco);

    // The full output path: the folder given (the program's when none) and the file given
    // ("boleto" when none).
    [[nodiscard]] QString NomeArquivo();
    void setNomeArquivo(const QString& v);
    // The name without its extension, "_", the digits of the title's document number, ".pdf".
    [[nodiscard]] QString NomeArquivoPdfIndividual(const QString& nome, int indice) const;

    // Checks only; the printers render.
    virtual void Imprimir();
    virtual void Imprimir(QIODevice* AStream);
    // The PDF's full name. Settings changed for the export are restored, also on failure.
    virtual QString GerarPDF();
    virtual QString GerarPDF(int AIndex);
    virtual void GerarPDF(QIODevice& AStream);
    virtual void GerarPDF(int AIndex, QIODevice& AStream);
    virtual void GerarHTML();
    virtual void GerarJPG();

private:
    void exportar(TZUDaBoletoFCFiltro filtro, const char* extensao);

    TZUDaBoleto* m_boleto = nullptr;
    int m_numCopias = 1;
    QString m_dirLogo;
    QString m_nomeArquivo;
    QString m_caminhoCompleto;
};

} // namespace kiv::finance::boleto
